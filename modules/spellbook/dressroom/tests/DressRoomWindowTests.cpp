// The dress room window: its tabs and their order, the tab shown at the first and the next
// openings, the fashion tab in place of the content row, the tab strip's reports, the refusal of
// a transformed player, and what closing releases.

#include <gtest/gtest.h>

#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUITab.h"
#include "core/thread/MainThreadQueue.h"
#include "gui/GUIMoney.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/spellbook/dressroom/GUIDressRoom.h"
#include "modules/spellbook/dressroom/GUIFashionViewer.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "modules/spellbook/dressroom/tests/DressRoomTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "user/UserLooks.h"

namespace {

using qm::test::DressRoomTest;

// Drives one window through opening, tab switches and closing, and reads the outcome through its
// getters. The window holds content while it is open: opening builds the strip, the caption and
// the panels, and closing sets their getters back to null, so a test has to open it before it
// touches any of them. Tab presses are handed straight to the window's event handler, while the
// fashion preselection, the preview's price and the window events arrive over the bus and need a
// flush before they can be checked.
class DressRoomWindowTest : public DressRoomTest {
protected:
    // Group 9 gets a look in SetUp but no LookGroup record, which is the case that must not
    // produce a tab.
    static constexpr int kBeard = 3, kNoRecordGroup = 9;

    void SetUp() override {
        // The base fixture goes first; the looks, groups and fashions set below build on its world
        // and user.
        DressRoomTest::SetUp();
        // A third group with the hair's order (after it: id order), and looks of a group without
        // record.
        std::vector<LookRow> looks = defaultLooks();
        looks.push_back({31, kBeard, 1, 0, kGame, 1, true});
        looks.push_back({91, kNoRecordGroup, 1, 0, kGame, 1, true});
        setLooks(looks);
        AmfLongMap<LookGroup> groups;
        groups[kHair] = LookGroup(qm::test::object({{"id", kHair}, {"title", "Причёска"}, {"order", 1}}));
        groups[kHelmet] = LookGroup(qm::test::object({{"id", kHelmet}, {"title", "Шлем"}, {"order", 0}}));
        groups[kBeard] = LookGroup(qm::test::object({{"id", kBeard}, {"title", "Борода"}, {"order", 1}}));
        // Replaces the whole table, so the groups with a record are exactly hair, helmet and
        // beard.
        store(&World::setLookGroups, std::move(groups));
        setFashions(defaultFashions(), defaultFashionBgs());
        // Wears and owns fashion 1 with background 1. The fashion tab test relies on this pair
        // when it expects id 1 in the preview.
        wearFashion(1, 1, {1}, {1});
        room = make<GUIDressRoom>();
        gui->addChild(room, 10.f, 0);
        // Tests start from a closed window with no content and call open() themselves.
        room->close();
    }
    // The window is closed and taken out of the gui while the base fixture still stands, and the
    // last reference held here goes before the base tears down. The null check covers a SetUp that
    // ended before the window was made.
    void TearDown() override {
        if (room) {
            room->close();
            gui->removeChild(room, false);
        }
        room.reset();
        DressRoomTest::TearDown();
    }

    // Tags in strip order, so a comparison checks the order of the tabs as well as their presence.
    std::vector<int> tabTags() const {
        std::vector<int> out;
        for (const auto& tab : room->getTabs()->getTabs()) out.push_back(tab->getTag());
        return out;
    }
    // Hands the window the report the strip would send, with the tab's tag in point.y; the signed
    // 16-bit cast keeps the negative tags -1 to -3 intact. The strip itself is not touched, so its
    // selected tab does not follow this call.
    void pressTab(int tag, int code = GUITabPanel::kUiTabSelected) {
        UiEventPoint point;
        point.y = static_cast<std::int16_t>(tag);
        room->onWidgetEvent(room->getTabs().get(), GUIDressRoom::kTabsEventId, code, point);
    }
    /// The tags of the looks list's visible pages.
    std::vector<int> visiblePages() const {
        // Returns every visible page, so two pages showing at once would fail a comparison with
        // one tag. Children that are not widgets are skipped.
        std::vector<int> out;
        for (const auto& node : room->getLooksList()->getChildren())
            if (auto* page = dynamic_cast<GUIWidget*>(node.get()); page && page->isVisible())
                out.push_back(page->getTag());
        return out;
    }
    // Integer halves can be off by one pixel, hence the tolerance of 1 where this is compared.
    int titleCentre() const { return room->getTitleText()->getLeft() + room->getTitleText()->getWidth() / 2; }

    std::shared_ptr<GUIDressRoom> room;
};

TEST_F(DressRoomWindowTest, TabsFollowTheGroupsOrderThenTheColourAndFashionTabs) {
    EXPECT_EQ(room->getName(), "dressroom");
    EXPECT_EQ(room->getKind(), 2);
    EXPECT_TRUE(room->hasFlags(GUIWidget::kFlagExclusive));
    EXPECT_EQ(room->getTabs(), nullptr) << "closed, the window holds no content";
    ASSERT_TRUE(room->open());
    ASSERT_TRUE(room->isOpen());
    // The helmet has order 0 and leads; hair and beard share order 1 and fall back to their ids.
    // The fixed tabs follow: -1 is the hair colour, -2 the skin tone and -3 the fashions.
    EXPECT_EQ(tabTags(), (std::vector<int>{kHelmet, kHair, kBeard, -1, -2, -3}))
        << "by order, equal orders in id order; a group without record has no tab";
    EXPECT_EQ(room->getCurrentTab(), kHelmet);
    EXPECT_EQ(room->getTitleText()->getText(), "Шлем");
    EXPECT_EQ(visiblePages(), (std::vector<int>{kHelmet}));
    EXPECT_TRUE(room->getContent()->isVisible());
    EXPECT_FALSE(room->getFashionViewer()->isVisible());
    EXPECT_TRUE(room->getPreviewTitle()->isVisible());
    EXPECT_EQ(room->getPreviewTitle()->getText(), "Просмотр");
    const int cw = room->getCaptionPanel()->getWidth();
    const int lw = room->getLookContainer()->getWidth();
    // The preview takes the right lw pixels of the caption and the list the rest. With cw 600 and
    // lw 200 the list's title is centred at 200 and the preview's at 500.
    EXPECT_NEAR(titleCentre(), (cw - lw) / 2, 1) << "the title stands over the list";
    EXPECT_NEAR(room->getPreviewTitle()->getLeft() + room->getPreviewTitle()->getWidth() / 2, cw - lw / 2, 1);
    ASSERT_NE(room->getTabs()->getSelectedTab(), nullptr);
    EXPECT_EQ(room->getTabs()->getSelectedTab()->getTag(), kHelmet);
    // Seen from the top: the tab strip, the caption panel, the content row.
    EXPECT_GT(room->getTabs()->getBottom(), room->getCaptionPanel()->getBottom());
    EXPECT_GT(room->getCaptionPanel()->getBottom(), room->getContent()->getBottom());
}

// A group's picture taller than the tab strip (a 64-pixel cell frame here) is drawn smaller, inside
// its tab and the strip; one that fits keeps its natural size.
TEST_F(DressRoomWindowTest, AGroupsPictureStaysInsideTheTabStrip) {
    // Swaps the records before the window opens, since the tabs are built then. Without the beard
    // the strip starts with helmet (order 0) and hair (order 1), which the indexes 0 and 1 below
    // rely on.
    AmfLongMap<LookGroup> groups;
    groups[kHair] = LookGroup(qm::test::object(
        {{"id", kHair}, {"title", "Причёска"}, {"order", 1}, {"pictureMobile", "static/data/gui/cellFrameBig.png"}}));
    groups[kHelmet] = LookGroup(
        qm::test::object({{"id", kHelmet}, {"title", "Шлем"}, {"order", 0}, {"pictureMobile", "test_white.png"}}));
    store(&World::setLookGroups, std::move(groups));
    ASSERT_TRUE(room->open());
    const auto& strip = room->getTabs();
    ASSERT_GE(strip->getTabs().size(), 2u);
    const auto& helmet = strip->getTabs()[0];
    const auto& hair = strip->getTabs()[1];
    ASSERT_EQ(hair->getTag(), kHair);
    // The height left for a picture: the strip less the tab's own top and bottom padding.
    const int inner = strip->getHeight() - hair->getPaddingTop() - hair->getPaddingBottom();
    // Guards the test itself: were the strip high enough for the frame's natural size, the checks
    // below would pass without any scaling.
    ASSERT_LT(inner, GUISprite::create("static/data/gui/cellFrameBig.png")->getHeight()) << "the case needs a taller picture";
    for (const auto& tab : {helmet, hair}) {
        ASSERT_NE(tab->getContent(), nullptr);
        const GUIWidget& icon = *tab->getContent();
        EXPECT_LE(icon.getHeight(), inner) << "tab " << tab->getTag();
        // Heights grow upwards, so the icon's top may reach the lower edge of the top padding and
        // no further.
        EXPECT_LE(icon.getTop(), tab->getHeight() - tab->getPaddingTop()) << "tab " << tab->getTag();
    }
    // One pixel is left for rounding; a picture shrunk further than needed fails here.
    EXPECT_GE(hair->getContent()->getHeight(), inner - 1) << "drawn as large as the tab allows";
    auto* white = dynamic_cast<GUISprite*>(helmet->getContent().get());
    ASSERT_NE(white, nullptr);
    // Compared with a fresh sprite of the same picture, which shows that small pictures are not
    // enlarged to fill the tab either.
    EXPECT_EQ(white->getHeight(), GUISprite::create("test_white.png")->getHeight()) << "a small picture keeps its size";
}

TEST_F(DressRoomWindowTest, TheTabShownLastSurvivesClosing) {
    ASSERT_TRUE(room->open());
    pressTab(-2);
    EXPECT_EQ(room->getCurrentTab(), -2);
    EXPECT_EQ(visiblePages(), (std::vector<int>{GUILooksList::kSkinPageTag}));
    EXPECT_EQ(room->getTitleText()->getText(), "Оттенок кожи");
    room->close();
    ASSERT_TRUE(room->open());
    EXPECT_EQ(room->getCurrentTab(), -2);
    EXPECT_EQ(visiblePages(), (std::vector<int>{GUILooksList::kSkinPageTag}));
    EXPECT_EQ(room->getTitleText()->getText(), "Оттенок кожи");
    // Closing dropped the old strip and pressTab never selected anything in it, so this selection
    // comes from the tab the window remembered.
    EXPECT_EQ(room->getTabs()->getSelectedTab()->getTag(), -2);

    // Only the strip's report of another tab switches: its repeat and other senders do nothing.
    pressTab(-1, GUITabPanel::kUiSelectedTabPressed);
    EXPECT_EQ(room->getCurrentTab(), -2);
    UiEventPoint point;
    point.y = -1;
    room->onWidgetEvent(room->getContent().get(), GUIDressRoom::kTabsEventId, GUITabPanel::kUiTabSelected, point);
    EXPECT_EQ(room->getCurrentTab(), -2);
    // The same tag with the right code and sender does switch, so the two refusals above were not
    // due to the tag.
    pressTab(-1);
    EXPECT_EQ(room->getTitleText()->getText(), "Цвет волос");
    EXPECT_EQ(visiblePages(), (std::vector<int>{GUILooksList::kHairPageTag}));
}

TEST_F(DressRoomWindowTest, TheFashionTabTakesTheWholeContentAreaAndAnotherTabBringsTheRowBack) {
    ASSERT_TRUE(room->open());
    pressTab(-3);
    // The strip posts its preselected pair on the bus; the preview has no fashion to show until
    // that event is delivered.
    flush();
    EXPECT_FALSE(room->getContent()->isVisible());
    EXPECT_FALSE(room->getPreviewTitle()->isVisible());
    auto viewer = room->getFashionViewer();
    EXPECT_TRUE(viewer->isVisible());
    // The hidden content row keeps its size and place, so it can serve as the measure for the
    // viewer that stands in for it.
    EXPECT_EQ(viewer->getWidth(), room->getContent()->getWidth());
    EXPECT_EQ(viewer->getHeight(), room->getContent()->getHeight());
    EXPECT_EQ(viewer->getTop(), room->getContent()->getTop());
    EXPECT_EQ(room->getTitleText()->getText(), "Образы");
    // With the preview's title hidden, the fashion title is centred over the whole caption, not
    // over the list's part.
    EXPECT_NEAR(titleCentre(), room->getCaptionPanel()->getWidth() / 2, 1);
    EXPECT_EQ(viewer->getPictureViewer()->getFashionId(), 1) << "the strip's preselection reached the preview";

    pressTab(kHair);
    EXPECT_TRUE(room->getContent()->isVisible());
    EXPECT_TRUE(room->getPreviewTitle()->isVisible());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(viewer->getPictureViewer()->getFashionId(), 0) << "hidden, the viewer lets its pictures go";
    EXPECT_EQ(room->getTitleText()->getText(), "Причёска");
    EXPECT_NEAR(titleCentre(), (room->getCaptionPanel()->getWidth() - room->getLookContainer()->getWidth()) / 2, 1);
}

TEST_F(DressRoomWindowTest, ATransformedPlayerIsRefusedAtEveryRequestAndTheWindowNeverShows) {
    qm::test::BusRecorder bus{BusEvent::kWindowOpened, BusEvent::kWindowClosed};
    // A bot template id other than 0 marks the player as transformed.
    user()->getData().m_botTplId = 7;
    // Two requests in a row show that the refusal is repeated with its alert each time and leaves
    // no half-open window behind.
    for (int i = 0; i < 2; ++i) {
        room->open();
        EXPECT_FALSE(room->isOpen());
        EXPECT_EQ(room->getTabs(), nullptr);
    }
    flush();
    EXPECT_EQ(alerts, (std::vector<std::string>(2, "Цирюльня|В перевоплощенном состоянии, цирюльня не доступна")));
    // A refused opening posts neither event, so listeners never see a close without an open.
    EXPECT_EQ(bus.count(BusEvent::kWindowOpened), 0u);
    EXPECT_EQ(bus.count(BusEvent::kWindowClosed), 0u);
    // The same window object opens once the id is back to 0, so the refusal leaves no lasting
    // state.
    user()->getData().m_botTplId = 0;
    EXPECT_TRUE(room->open());
    EXPECT_TRUE(room->isOpen());
    flush();
    EXPECT_EQ(bus.count(BusEvent::kWindowOpened), 1u);
}

TEST_F(DressRoomWindowTest, ClosingDropsTheChoicesAndTheContentAndTheNextOpeningStartsFromTheCurrentLooks) {
    ASSERT_TRUE(room->open());
    // Opening fills the edited looks from those the player wears, 11 and 21.
    EXPECT_EQ(edited().getLookIds(), (std::list<int>{11, 21}));
    auto list = room->getLooksList();
    // Clicks the cell with tag 13 by sending the list the event that cell would report.
    list->onWidgetEvent(
        [&]() -> GUIWidget* {
            for (const auto& c : list->getCells())
                if (c->getTag() == 13) return c.get();
            return nullptr;
        }(),
        GUILooksList::kCellEventId, GUIWidget::kUiClicked, {});
    flush();
    EXPECT_TRUE(edited().hasLook(13));
    EXPECT_EQ(room->getLookContainer()->getGameCost()->getMoney(), 25) << "the preview follows the bus";
    std::weak_ptr<GUILooksList> weakList = list;
    std::weak_ptr<GUIMiniFashionViewer> weakViewer = room->getFashionViewer();
    // The local strong reference has to go before closing, or weakList could not expire.
    list.reset();
    room->close();
    EXPECT_TRUE(edited().getLookIds().empty());
    EXPECT_EQ(room->getTabs(), nullptr);
    EXPECT_EQ(room->getCaptionPanel(), nullptr);
    EXPECT_EQ(room->getContent(), nullptr);
    EXPECT_EQ(room->getFashionViewer(), nullptr);
    EXPECT_EQ(room->getLookContainer(), nullptr);
    EXPECT_EQ(room->getLooksList(), nullptr);
    // Queued tasks may still hold widgets, so expiry is checked after the queue has run.
    MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(weakList.expired());
    EXPECT_TRUE(weakViewer.expired());

    ASSERT_TRUE(room->open());
    // Look 13 was never bought, so it is gone and the cost is back to 0.
    EXPECT_EQ(edited().getLookIds(), (std::list<int>{11, 21}));
    EXPECT_EQ(room->getLookContainer()->getGameCost()->getMoney(), 0);
}

}  // namespace
