// The character window against the development server: the portrait opens it with the paper doll
// and the bag (type tabs, the repair tab, the weight text); the all-items filter and the folded
// side are stored on the double and come back after its restart; a repair removes the repair tab;
// an overfull bag shows its count in red.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/ItemFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/CheckBox.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/inventory/GUIAllItemsTabSettingsPanel.h"
#include "modules/inventory/GUIBag.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "records/ItemTpl.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace bag_e2e {
namespace {

namespace dc = qm::devcontent;

// The first test enters with this account twice, before and after the server restart, so both
// sign-ins must use the same pair for the stored settings to be found again.
constexpr const char* kEmail = "bag@example.org";
constexpr const char* kPassword = "bag-pass-41";
// An item type id, as typeOf returns it; the settings panel's type boxes carry the same number as
// their tag.
constexpr int kPotionsType = 3;

// Drives the character window by posting widget events and ticking the client, and reads results
// from the widgets, the user model and the server's log.
class BagEndToEnd : public EndToEnd {
protected:
    static std::shared_ptr<MainGUI> gui() { return World::getInstance()->getMainGUI(); }
    // Null until the main GUI and its window exist, so it can be polled from the first tick on.
    static std::shared_ptr<GUIPersWindow> window() { return gui() ? gui()->getPersWindow() : nullptr; }
    // Keeps the order of the tab strip, so a comparison checks the order as well as the set of
    // tabs.
    static std::vector<int> tabTags(const GUIBag& bag) {
        std::vector<int> out;
        for (const auto& tab : bag.getTabs()->getTabs()) out.push_back(tab->getTag());
        return out;
    }
    /// The portrait of the top panel, clicked.
    void clickPortrait() {
        // The event goes to the main GUI with the portrait as its source, so no screen coordinates
        // are involved. A failed ASSERT leaves only this helper; callers have to check
        // HasFatalFailure() before they use window().
        auto panel = gui()->getPersPanel();
        ASSERT_TRUE(panel && panel->getAvatar());
        gui()->onWidgetEvent(panel->getAvatar().get(), GUIPersPanel::kAvatarClickId, GUIWidget::kUiClicked,
                             UiEventPoint{});
        ASSERT_TRUE(ticksUntil([] { return window() && window()->isOpen(); }));
    }
    // The callers take from as the count of log lines just before the click that should store the
    // key.
    bool storedOnTheDouble(const std::string& key, std::size_t from) {
        return ticksUntil([&] { return storedCustomData(key, from); });
    }
    /// The item type id of a template, as the bag resolves it; -1 without one.
    static int typeOf(int itemTplId) {
        // Template, kind, subtype and type are looked up in turn, each by an id held in the one
        // before; a missing link ends in -1, which matches neither type the tests ask for.
        World* world = World::getInstance();
        const ItemTpl* tpl = world->getItemTpl(itemTplId);
        const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
        const ItemSubType* subtype = kind ? world->getItemSubType(kind->m_fields.getInt(2)) : nullptr;
        return subtype ? subtype->getTypeId() : -1;
    }
    // Looks at the items in the bag's cells, that is after tab and filter, not at everything the
    // user owns.
    static bool showsType(const GUIBag& bag, int type) {
        for (const ItemData& item : bag.getCells()->getItems())
            if (typeOf(item.getItemTplId()) == type) return true;
        return false;
    }
    // Ticks five times first so that late alerts and replies still count. The word "fault" fails
    // on any log line, " error" only on command lines.
    void expectNoFaults() {
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        for (const std::string& line : server.lines()) {
            EXPECT_EQ(line.find("fault"), std::string::npos) << line;
            if (line.rfind("cmd ", 0) == 0) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        }
    }
};

TEST_F(BagEndToEnd, PortraitOpensTheWindowFilterAndFoldedSideAreStoredAndARepairRemovesTheRepairTab) {
    // Taken before entering, so the picture requests sent while the world loads count in step 1
    // too.
    const std::size_t start = server.lines().size();
    enterAsNewPlayer(kEmail, kPassword, "Кладовщик");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    const int uid = user->getId();

    // 1. The portrait: the user info on the left, the bag on the right with the kit's types.
    clickPortrait();
    if (HasFatalFailure()) return;
    auto persWindow = window();
    auto bag = persWindow->getBag();
    ASSERT_TRUE(bag && bag->isOpen());
    ASSERT_TRUE(persWindow->getUserInfo()->isOpen());
    // The two sides may touch but not overlap.
    EXPECT_GE(bag->getLeft(), persWindow->getUserInfo()->getRight());
    tick();
    // The repair tab is there because the starting kit holds a damaged item, the one step 5
    // repairs.
    EXPECT_EQ(tabTags(*bag), (std::vector<int>{GUIBag::kAllItemsTab, 1, 2, 3, GUIBag::kRepairTab}));
    EXPECT_EQ(bag->getTitleText(), "Все предметы");
    const int used = user->getBag().countOccupied("bag");
    EXPECT_EQ(bag->getWeightText()->getText(), GUIBag::weightText(used, 30));
    EXPECT_TRUE(ticksUntil([&] {
        const std::vector<std::string> got = requests(start);
        return std::any_of(got.begin(), got.end(), [](const std::string& line) {
            return line.find(dc::itemTypePicturePath(1)) != std::string::npos;
        });
    })) << "the type pictures come from the double";
    // Without potions on the page beforehand, their absence after the filter would prove nothing.
    ASSERT_TRUE(showsType(*bag, kPotionsType));

    // 2. The gear, potions unticked, "Сохранить": stored as "bagClient", the potions leave the page.
    bag->onWidgetEvent(bag->getSettingsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    auto panel = bag->getSettingsPanel();
    ASSERT_TRUE(panel->isOpen());
    for (const auto& box : panel->getTypeBoxes())
        if (box->getTag() == kPotionsType) panel->onWidgetEvent(box.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    std::size_t from = server.lines().size();
    panel->onWidgetEvent(panel->getSaveButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(storedOnTheDouble("bagClient", from)) << testing::PrintToString(server.lines());
    // A bag still being rebuilt could lack potions for that reason alone, so the built state is
    // required together with their absence.
    ASSERT_TRUE(ticksUntil([&] { return bag->isBuilt() && !showsType(*bag, kPotionsType); }));
    // The filter must hide the unticked type only, not empty the page.
    EXPECT_TRUE(showsType(*bag, 1));

    // 3. "Персонаж" folds the user info; stored as "globalSettings".
    from = server.lines().size();
    // Folding must keep the window's right edge in place, so the edge is noted before the click.
    const int right = persWindow->getRight();
    auto switchButton = bag->getSwitchButton();
    switchButton->onWidgetEvent(switchButton.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(ticksUntil([&] { return !persWindow->getUserInfo()->isOpen(); }));
    EXPECT_EQ(persWindow->getRight(), right);
    ASSERT_TRUE(storedOnTheDouble("globalSettings", from)) << testing::PrintToString(server.lines());
    persWindow->close();

    // 4. The double restarts on its folder: the folded side and the filter come back.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    // The port is read again after the start, as the restarted server may listen on another one;
    // the hosts must be set before signing in.
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(kEmail, kPassword, uid);
    if (HasFatalFailure()) return;
    // The user, window and bag are fetched anew, so the checks below see the new session and not
    // objects kept from before the restart.
    user = World::getInstance()->getUserVO();
    clickPortrait();
    if (HasFatalFailure()) return;
    persWindow = window();
    bag = persWindow->getBag();
    tick();
    EXPECT_FALSE(persWindow->getUserInfo()->isOpen());
    ASSERT_TRUE(bag->isOpen());
    EXPECT_FALSE(showsType(*bag, kPotionsType));
    EXPECT_TRUE(showsType(*bag, 1));

    // 5. The damaged item repaired: the cost taken, one rebuild, no repair tab any more.
    const ItemData* damaged = nullptr;
    for (const auto& entry : user->getBag().getItems())
        if (entry.second.getItemTplId() == dc::kDamagedStartTpl && entry.second.getPlace("bag") > 0)
            damaged = &entry.second;
    ASSERT_TRUE(damaged);
    // The pointer refers to an entry of the user's bag, which the repair changes; only the copied
    // id is used from here on.
    const std::string damagedId = damaged->getId();
    // The second value of the event point carries the tag of the selected tab. Standing on the
    // repair tab makes its removal force a change of tab.
    bag->onWidgetEvent(bag->getTabs().get(), GUIBag::kTabsEventId, GUITabPanel::kUiTabSelected,
                       UiEventPoint{0, GUIBag::kRepairTab, 0.f});
    ASSERT_EQ(bag->getTab(), GUIBag::kRepairTab);
    const int money = user->getMoney();
    const int rebuilds = bag->getRebuildCount();
    // Read right before the command is sent, so that the answer can be matched to this very
    // repair.
    const int seq = getNextCommandSeq();
    ScriptClient::repairItem(damagedId);
    EXPECT_TRUE(answered("repairItem", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(ticksUntil([&] { return user->getMoney() == money - dc::kRepairCost; }));
    ASSERT_TRUE(ticksUntil([&] { return bag->getTabs()->indexOfTag(GUIBag::kRepairTab) < 0; }));
    // At least one more rebuild is required; further ones do not fail the test.
    EXPECT_GE(bag->getRebuildCount(), rebuilds + 1);
    // The selected tab is gone, so the bag has to fall back to all items.
    EXPECT_EQ(bag->getTab(), GUIBag::kAllItemsTab);

    expectNoFaults();
}

// Reuses the helpers with a bag of one place, which the starting kit overfills.
class OverfullBagEndToEnd : public BagEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--bag_size=1"}; }
};

TEST_F(OverfullBagEndToEnd, TheWeightTextShowsTheCountInRed) {
    enterAsNewPlayer("overfull@example.org", "bag-pass-42", "Барахольщик");
    if (HasFatalFailure()) return;
    clickPortrait();
    if (HasFatalFailure()) return;
    auto bag = window()->getBag();
    tick();
    const int used = World::getInstance()->getUserVO()->getBag().countOccupied("bag");
    // The red text needs more used than the limit of 1; with less the next check would be about
    // another case.
    ASSERT_GT(used, 1);
    // Spelled out rather than built with GUIBag::weightText, so the colour markup itself is
    // checked: 5 used would read 5/1 with 0xFF0000.
    EXPECT_EQ(bag->getWeightText()->getText(),
              "Вес<b>: {sys " + std::to_string(used) + "/1, 0xFF0000}</b>");
    expectNoFaults();
}

}  // namespace
}  // namespace bag_e2e
}  // namespace qm::test
