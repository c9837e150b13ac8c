// The gifts window: its tabs by "order" without the hidden types, the first tab for a player and
// the clan type for a clan, the empty-text type, the tab presses and the state kept across a
// close and a new opening.

#include "modules/service/gifts/tests/GiftsFixture.h"

#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/GUITab.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/service/gifts/GUIGiftPanel.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "modules/service/gifts/GUIGiftsWindow.h"

namespace qm::test {
namespace {

class GiftsWindowTest : public GiftsFixture {
protected:
    void SetUp() override {
        GiftsFixture::SetUp();
        window = gui->getGiftsWindow();
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        if (window && window->isOpen()) window->close();
        flush();
        window.reset();
        GiftsFixture::TearDown();
    }
    std::vector<int> tabTags() const {
        std::vector<int> out;
        for (const auto& tab : window->getTypeTabs()->getTabs()) out.push_back(tab->getTag());
        return out;
    }
    int selectedTab() const {
        const auto& tab = window->getTypeTabs()->getSelectedTab();
        return tab ? tab->getTag() : 0;
    }
    std::vector<int> cellIds() const {
        std::vector<int> out;
        for (const auto& cell : window->getList()->getCells()) out.push_back(cell->getTag());
        return out;
    }
    void pressTab(int tag) {
        window->getTypeTabs()->onWidgetEvent(window->getTypeTabs()->getTab(tag).get(), 0, GUIWidget::kUiPressed,
                                             UiEventPoint{});
        flush();
        window->getTypeTabs()->update(0.f);  // delivers the tab panel's notice to the window
        window->update(0.f);
        flush();
    }
    std::shared_ptr<GUIGiftsWindow> window;
};

TEST_F(GiftsWindowTest, OpenedForAPlayerShowsTheFirstTabByOrder) {
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    gui->openGiftsWindow("Получатель", false);
    callRecorder.detach();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getName(), "giftsWindow");
    // Equal orders keep id order (2 before 7); the hidden type and the type of unavailable
    // personal gifts get no tab; the empty-text type does.
    EXPECT_EQ(tabTags(), (std::vector<int>{kSweets, kBerries, kCharms, kClan, kRare}));
    EXPECT_EQ(window->getSelectedType(), kSweets);
    EXPECT_EQ(selectedTab(), kSweets);
    EXPECT_EQ(window->getTypeTitle()->getStoredText(), "Сладости");
    EXPECT_EQ(cellIds(), (std::vector<int>{kGingerbread, kHoney, kRose, kRoseToo, kRosary}));
    EXPECT_EQ(window->getPanel()->getRecipientEdit()->getText(), "Получатель");
    EXPECT_EQ(window->getClanType(), kClan) << "the hidden clan type is no tab";
    const auto& calls = callRecorder.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, "show");
    EXPECT_EQ(calls[0].args, "Получатель,false");
    // The layout: the list and the panel side by side, the panel a third of the width.
    EXPECT_EQ(window->getPanel()->getWidth(), window->getInnerWidth() / 3);
    EXPECT_GT(window->getList()->getWidth(), window->getPanel()->getWidth());
}

TEST_F(GiftsWindowTest, OpenedForAClanShowsTheClanTypeAndItsCaption) {
    gui->openGiftsWindow("Братство Туманной гавани", true);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSelectedType(), kClan);
    EXPECT_EQ(selectedTab(), kClan);
    EXPECT_EQ(cellIds(), std::vector<int>{kBanner});
    // Without a clan type the first tab is shown.
    window->close();
    World::getInstance()->setGiftTypes(AmfLongMap<GiftType>());
    AmfLongMap<GiftType> types;
    types[kSweets] = GiftType(object({{"id", kSweets}, {"title", "Сладости"}, {"order", 1}}));
    World::getInstance()->setGiftTypes(std::move(types));
    gui->openGiftsWindow("Братство Туманной гавани", true);
    EXPECT_EQ(window->getSelectedType(), kSweets);
}

TEST_F(GiftsWindowTest, EmptyTextTypeHasATabWithAnEmptyList) {
    gui->openGiftsWindow("Получатель", false);
    pressTab(kRare);
    EXPECT_EQ(window->getSelectedType(), kRare);
    EXPECT_EQ(window->getTypeTitle()->getStoredText(), "Редкие");
    EXPECT_TRUE(window->getList()->getCells().empty());
    pressTab(kBerries);
    EXPECT_EQ(cellIds(), (std::vector<int>{kRaspberry, kRing}));
}

TEST_F(GiftsWindowTest, PressingTheChosenTabOrOpeningAgainChangesNothing) {
    gui->openGiftsWindow("Получатель", false);
    const auto before = window->getList()->getCells();
    pressTab(kSweets);  // 328: already chosen
    EXPECT_EQ(window->getList()->getCells(), before) << "not rebuilt";
    // Opening while open with another recipient changes nothing visible.
    gui->openGiftsWindow("Гром", false);
    EXPECT_EQ(window->getPanel()->getRecipientEdit()->getText(), "Получатель");
    EXPECT_EQ(window->getList()->getCells(), before);
    EXPECT_EQ(tabTags().size(), 5u);
}

TEST_F(GiftsWindowTest, CloseForgetsTheShownTypeAndTheRecipient) {
    gui->openGiftsWindow("Получатель", false);
    pressTab(kCharms);
    EXPECT_EQ(window->getSelectedType(), kCharms);
    window->close();
    flush();
    EXPECT_EQ(window->getSelectedType(), 0);
    EXPECT_EQ(window->getRecipient(), "");
    EXPECT_EQ(window->getTypeTabs()->getTabCount(), 0);
    EXPECT_TRUE(window->getList()->getCells().empty());
    EXPECT_FALSE(window->getPanel()->getSendButton());
    gui->openGiftsWindow("Гром", false);
    EXPECT_EQ(window->getSelectedType(), kSweets) << "the first tab again";
    EXPECT_EQ(window->getPanel()->getRecipientEdit()->getText(), "Гром");
    EXPECT_EQ(tabTags().size(), 5u) << "tabs made once per opening";
}

TEST_F(GiftsWindowTest, ChoosingInTheListReachesThePanel) {
    gui->openGiftsWindow("Получатель", false);
    auto cell = *std::next(window->getList()->getCells().begin(), 1);
    press(*window->getList(), cell.get(), GUIGiftsList::kCellEventId);
    EXPECT_EQ(window->getPanel()->getGiftTplId(), kHoney);
    EXPECT_TRUE(cell->isSelected());
    press(*window->getPanel(), window->getPanel()->getClearButton().get(), 0);
    EXPECT_FALSE(cell->isSelected()) << "the list deselects on the panel's clearing";
    EXPECT_EQ(window->getPanel()->getGiftTplId(), 0);
}

}  // namespace
}  // namespace qm::test
