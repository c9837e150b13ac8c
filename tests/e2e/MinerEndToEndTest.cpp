// The mine and the nets against the double: the mine object opens the miner window on its
// deposits; mining with the pick, "Рудокоп"'s challenge and its defence, the ore taken at
// ripening; the net window of the fishing point, a net set and taken off, a broken net's card.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/WorldFacts.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/MinerFarmObject.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/farm/FarmRequireItemCell.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/farm/MinerWindow.h"
#include "modules/professions/farm/NetWindow.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace miner_e2e {
namespace {

namespace dc = qm::devcontent;

// Helpers for reading the miner window and pressing its rows. Rows are looked up by farm point id
// because a point changes tabs as its state changes: deposit, in progress, mined and deposit
// again.
class MinerEndToEnd : public EndToEndOnLocation {
protected:
    MinerEndToEnd() : EndToEndOnLocation("miner", "miner_") { stepsLimit = std::chrono::seconds(30); }
    // The test acquires nothing itself, yet it needs a pick in the seed window and two nets in the
    // bag; this start argument selects the player's outfit.
    std::vector<std::string> extraServerArguments() const override { return {"--kit=farming"}; }

    // Looks through the lists of all three tabs, also those the sheet is not showing, and gives
    // null when no row has the point. `row(...)->getTab()` then tells which state the window has
    // put the point in.
    static std::shared_ptr<GUIMinerListItem> row(const GUIMinerWindow& miner, int pointId) {
        for (int tab = 0; tab < 3; ++tab) {
            const auto& list = miner.getPage(tab)->getList();
            for (int i = 0; i < list->getItemCount(); ++i)
                if (auto r = std::dynamic_pointer_cast<GUIMinerListItem>(list->getItemAt(i)))
                    if (r->getFarmPointId() == pointId) return r;
        }
        return nullptr;
    }
    static std::string current(const GUIMinerWindow& miner) {
        auto page = std::dynamic_pointer_cast<GUIMinerPage>(miner.getSheet()->getCurrentPage());
        return page ? page->getTitle() : "";
    }
    // Titles of the tabs now in the sheet, from first to last. Comparing the whole vector checks
    // the order and also that no empty tab is shown. Every page has to be a `GUIMinerPage`, as the
    // cast is not tested.
    static std::vector<std::string> tabs(const GUIMinerWindow& miner) {
        std::vector<std::string> titles;
        for (int i = 0; i < miner.getSheet()->getPageCount(); ++i)
            titles.push_back(std::dynamic_pointer_cast<GUIMinerPage>(miner.getSheet()->getPage(i))->getTitle());
        return titles;
    }
    /// Frames enough for the windows' opening and closing fades, then the picture.
    void settledShot(const std::string& name) {
        for (int i = 0; i < 20; ++i) step();
        shoot(name);
    }
    // Hands the row the event its action button would send, without touch routing and without
    // running a frame. What the press means depends on the row's current action, so callers check
    // `getAction()` or the tab first and wait for the effect afterwards.
    static void press(const std::shared_ptr<GUIMinerListItem>& r) {
        r->onWidgetEvent(r->getActionButton().get(), GUIMinerListItem::kUiAction, GUIWidget::kUiClicked, {});
    }
    // Counts by item template within the place "bag" only.
    static int bagCount(int itemTplId) {
        return World::getInstance()->getUserVO()->getBag().countByTemplate(itemTplId, "bag");
    }
};

// A single point goes through its whole cycle, then the same player sets and removes a net at the
// fishing point. Each step starts from the state left by the one before, and server effects are
// awaited both in the double's log and in the client's data.
TEST_F(MinerEndToEnd, ThePlayerMinesDefendsAndTakesTheOreThenSetsANet) {
    enterAsNewPlayer("miner@example.org", "miner-pass-61", "Рудознатец");
    // A fatal failure in the entering helper does not stop the test by itself.
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));

    // 1. The mine object of the first location opens the window on the deposits.
    std::shared_ptr<MinerFarmObject> mine;
    // Two things arrive independently: the mine object on the map and the record of the point that
    // is already worked. Opening the window before the second would show that deposit without its
    // holder.
    ASSERT_TRUE(stepsUntil([&] {
        auto m = area() ? map() : nullptr;
        if (!m) return false;
        for (const auto& object : m->getFarmObjects())
            if (auto m = std::dynamic_pointer_cast<MinerFarmObject>(object))
                if (m->getTag() == dc::kMinerGroupId) mine = m;
        return mine && user->findAreaFarmPoint(dc::kMinerWorkedPointId) != nullptr;
    })) << testing::PrintToString(server.lines());
    // Calls the object's click handler directly, so the picking of objects on the map plays no
    // part here.
    mine->onClick(cocos2d::CCPoint(0.f, 0.f));
    auto miner = window<GUIMinerWindow>("minerWindow");
    ASSERT_TRUE(miner && miner->isOpen());
    EXPECT_EQ(miner->getSuperTitleLabel()->getText(), Utils::toUpper(std::string(dc::kMinerGroupTitle)));
    // Nothing is being mined and nothing is ready, so the deposits are the only tab.
    EXPECT_EQ(tabs(*miner), std::vector<std::string>{"Месторождения"});
    auto free = row(*miner, dc::kMinerFreePointId);
    auto worked = row(*miner, dc::kMinerWorkedPointId);
    auto deep = row(*miner, dc::kMinerDeepPointId);
    ASSERT_TRUE(free && worked && deep);
    // The three deposits cover the three cases of a row: a free one can be mined, one held by
    // another miner can be attacked, and one beyond the player's mastery has no button but a text
    // saying what is lacking.
    EXPECT_EQ(free->getAction(), MinerRowAction::StartMining);
    EXPECT_EQ(worked->getHolder().m_fields.getString(2), dc::kMinerNick);
    EXPECT_TRUE(worked->getInfoButton());
    EXPECT_TRUE(worked->getCountdownLabel());
    EXPECT_EQ(worked->getAction(), MinerRowAction::Attack);
    EXPECT_FALSE(deep->getActionButton());
    // Compared up to the colour tag only, so the amount that follows it is left open.
    EXPECT_EQ(deep->getMasteryText().rfind("Не хватает мастерства: <font color=#B03336>", 0), 0u)
        << deep->getMasteryText();
    settledShot("01_deposits");

    // 2. "Начать добычу" opens the seed window; the pick's "Исп." starts mining point 1.
    press(free);
    auto seeds = window<GUIFarmSeedWindow>("farmSeedWindow");
    ASSERT_TRUE(seeds && seeds->isOpen());
    auto seedPage = std::dynamic_pointer_cast<GUISeedPage>(seeds->getSheet()->getCurrentPage());
    ASSERT_TRUE(seedPage);
    // The pick is taken as the first cell of the line; the check after it stops the test if that
    // cell is of another kind or empty.
    auto pick = std::dynamic_pointer_cast<GUIFarmRequireItemCell>(seedPage->getLine()->getChildren().front());
    ASSERT_TRUE(pick && pick->holdsItem());
    settledShot("01b_tool_choice");
    // The choice lies on the window's own panel, as wide as the page, below the mine's rows:
    // none of the mine's rows lies under the window.
    const auto box = [](GUIWidget& w) {
        // Converting both corners rather than adding the size to one keeps the result right when a
        // parent node is scaled.
        const cocos2d::CCPoint a = w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b = w.nodeToWorld(cocos2d::CCPoint(static_cast<float>(w.getWidth()), static_cast<float>(w.getHeight())));
        return cocos2d::CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    GUIFrame* panel = seedPage->getLine()->getParentFrame();
    ASSERT_TRUE(panel);
    // The panel may be narrower than the page by 48 units on each side, scaled as the interface
    // is, and no more.
    EXPECT_GE(box(*panel).width, box(*seedPage).width - 2.f * static_cast<float>(Gui::Units::S(48.f)))
        << "the panel hugs the cells";
    const auto overlap = [](const cocos2d::CCRect& a, const cocos2d::CCRect& b) {
        // Strict comparisons, so rectangles that only touch do not overlap: a row from 100 to 140
        // and a window from 140 upward give 140 < 140, which is false.
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    };
    cocos2d::CCRect choice = box(*seeds);
    // The title rises above the window's own rectangle. World y grows upward, so a greater height
    // extends the box over the title and the rows must stay clear of that too.
    choice.height += static_cast<float>(seeds->getSuperTitleRise());
    auto list = std::dynamic_pointer_cast<GUIMinerPage>(miner->getSheet()->getCurrentPage())->getList();
    for (int i = 0; i < list->getItemCount(); ++i) {
        const cocos2d::CCRect r = box(*list->getItemAt(i));
        EXPECT_FALSE(overlap(r, choice)) << "row " << i << " lies under the tool choice";
    }
    pick->clickAction();
    // The double logs the command before the client has necessarily taken in the new state, so the
    // wait asks for both the line and the row's move to the other tab.
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd startFarming") == 1 && row(*miner, dc::kMinerFreePointId)->getTab() == kMinerTabInProgress; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd startFarming").find(" ok "), std::string::npos) << lastLineOf("cmd startFarming");
    EXPECT_NE(lastLineOf("cmd startFarming").find("point " + std::to_string(dc::kMinerFreePointId)), std::string::npos);
    EXPECT_EQ(tabs(*miner), (std::vector<std::string>{"Добывается", "Месторождения"}));
    // Fetched again after the move between tabs, since the row held so far belongs to the earlier
    // state of the lists.
    free = row(*miner, dc::kMinerFreePointId);
    ASSERT_TRUE(free->getCountdownLabel());
    const std::string first = free->getCountdownLabel()->getText();
    // A text that differs from the first reading proves that the countdown runs and is not merely
    // drawn once.
    ASSERT_TRUE(stepsUntil([&] { return free->getCountdownLabel() && free->getCountdownLabel()->getText() != first; }));

    // 3. The challenge: "Рудокоп" and "Защитить добычу"; the defence ends it.
    ASSERT_TRUE(stepsUntil([&] { return free->getAction() == MinerRowAction::Defend; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(free->getHolder().m_fields.getString(2), dc::kMinerNick);
    // Needed for the picture only: `press` reaches the row whichever tab is in front.
    miner->getSheet()->selectPage(miner->getPage(kMinerTabInProgress));
    settledShot("02_challenged");
    press(free);
    // Both parts matter: one command has gone out, and the row offers no further action once the
    // challenge is over.
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd attack") == 1 && free->getAction() == MinerRowAction::None; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd attack").find(" ok "), std::string::npos) << lastLineOf("cmd attack");
    // The defence goes out as an `attack` command too. The fight id built from the player and the
    // point, with team 0, shows that it joined the fight over this very deposit.
    EXPECT_NE(lastLineOf("cmd attack").find("fight " + dc::minerFightId(user->getId(), dc::kMinerFreePointId) + " team 0"),
              std::string::npos)
        << lastLineOf("cmd attack");
    EXPECT_EQ(lastLineOf("cmd attack").find("assault"), std::string::npos);

    // 4. Ripening: "Добыто" with the ore; "Забрать" puts it in the bag.
    ASSERT_TRUE(stepsUntil([&] { return row(*miner, dc::kMinerFreePointId)->getTab() == kMinerTabMined; }))
        << testing::PrintToString(server.lines());
    free = row(*miner, dc::kMinerFreePointId);
    EXPECT_EQ(free->getMinedText(), "Вы добыли: Бурая руда (" + std::to_string(dc::kMinerOreCount) + " шт.)");
    EXPECT_EQ(tabs(*miner), (std::vector<std::string>{"Добыто", "Месторождения"}));
    settledShot("03_mined");
    press(free);
    // Equality with the ore count also means that the bag held none of this ore before and that it
    // was not added twice.
    ASSERT_TRUE(stepsUntil([&] { return bagCount(dc::kMinerOreItemTpl) == dc::kMinerOreCount; }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd gatherFarmPoint").find(" ok "), std::string::npos) << lastLineOf("cmd gatherFarmPoint");
    // The bag and the point may be updated separately, so the return to the deposits is awaited on
    // its own.
    ASSERT_TRUE(stepsUntil([&] { return row(*miner, dc::kMinerFreePointId)->getTab() == kMinerTabDeposits; }));
    EXPECT_EQ(tabs(*miner), std::vector<std::string>{"Месторождения"});
    miner->close();

    // 5. The net window of the fishing point: its caption, the nets by quality, the bag's two.
    const FarmPoint* pond = World::getInstance()->getFarmPoint(dc::kPondNetPointId);
    ASSERT_TRUE(pond);
    gui()->openNetWindow(*pond);
    auto nets = window<GUINetWindow>("netWindow");
    ASSERT_TRUE(nets && nets->isOpen());
    EXPECT_EQ(nets->getTitleLabel()->getText(), Utils::toUpper(std::string(dc::kPondNetCaption)));
    std::vector<int> shown;
    std::vector<bool> locked;
    // The row may hold other children than net cells, which the cast passes over. `shown` and
    // `locked` are filled together, so the same index in both means the same net.
    for (const auto& child : nets->getLine()->getCellRow()->getChildren())
        if (auto cell = std::dynamic_pointer_cast<GUINetCell>(child)) {
            shown.push_back(cell->getItemId());
            locked.push_back(cell->isLocked());
        }
    EXPECT_EQ(shown, (std::vector<int>{dc::kFlaxNetItemTpl, dc::kHempNetItemTpl, dc::kSilkNetItemTpl}));
    // The third net, the silk one, is the only locked choice.
    EXPECT_EQ(locked, (std::vector<bool>{false, false, true}));
    auto grid = nets->getBag()->getGrid();
    std::shared_ptr<GUIItemCell> intact, broken;
    for (int i = 0; i < 14; ++i)
        if (auto cell = grid->getCellAt(i)) {
            // The two nets are told apart by their template: here the flax one is whole and the
            // hemp one is broken.
            if (cell->getItemData().getItemTplId() == dc::kFlaxNetItemTpl) intact = cell;
            if (cell->getItemData().getItemTplId() == dc::kHempNetItemTpl) broken = cell;
        }
    ASSERT_TRUE(intact && broken);
    settledShot("04_nets");
    // The broken net shows its card and sends nothing.
    const std::size_t before = countOf("cmd setNetOnFarmPoint");
    nets->getBag()->onWidgetEvent(broken.get(), -17, GUIWidget::kUiClicked, {});
    // The "?" is returned when the card's parameters hold no place, so a missing card does not
    // pass for one from the bag.
    EXPECT_EQ(getParam<std::string>(gui()->getLastItemInfo(), "place", "?"), "bag");
    EXPECT_TRUE(nets->isOpen());
    // The intact one is set and the window closes.
    const std::string netId = intact->getItemData().getId();
    nets->getBag()->onWidgetEvent(intact.get(), -17, GUIWidget::kUiClicked, {});
    // The window closes on the click itself, without waiting for the server's answer.
    EXPECT_FALSE(nets->isOpen());
    ASSERT_TRUE(stepsUntil([&] {
        // The user's record of the point appears only with the net set on it, so it is tested for
        // null on each poll before its net id is compared.
        auto r = user->findFarmPoint(dc::kPondNetPointId);
        return countOf("cmd setNetOnFarmPoint") == before + 1 && r && r->getNetItemId() == netId;
    })) << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd setNetOnFarmPoint").find(" ok "), std::string::npos) << lastLineOf("cmd setNetOnFarmPoint");
    EXPECT_NE(lastLineOf("cmd setNetOnFarmPoint").find("item " + netId), std::string::npos);

    // The seed window of the point shows the net; "Снять" takes it off.
    gui()->openFarmSeedWindow(*pond);
    auto seeds2 = window<GUIFarmSeedWindow>("farmSeedWindow");
    ASSERT_TRUE(seeds2 && seeds2->isOpen());
    ASSERT_TRUE(seeds2->getNetFrame()->isVisible());
    ASSERT_TRUE(seeds2->getNetFrame()->getText());
    settledShot("05_net_set");
    const std::string text = seeds2->getNetFrame()->getText()->getText();
    EXPECT_NE(text.find("Установлено: "), std::string::npos) << text;
    // The net has just been set and not yet used, so its durability is still full.
    EXPECT_NE(text.find("Прочность: 10/10"), std::string::npos) << text;
    seeds2->getNetFrame()->onWidgetEvent(seeds2->getNetFrame()->getRemoveButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(seeds2->isOpen());
    // Removal is recognised by the point's record being gone from the user altogether, not by a
    // record with an empty net id.
    ASSERT_TRUE(stepsUntil([&] { return countOf("cmd setNetOnFarmPoint") == before + 2 && !user->findFarmPoint(dc::kPondNetPointId); }))
        << testing::PrintToString(server.lines());
    EXPECT_NE(lastLineOf("cmd setNetOnFarmPoint").find(" ok "), std::string::npos) << lastLineOf("cmd setNetOnFarmPoint");
    // Setting and removing share one command; the removal is the form that names no item.
    EXPECT_EQ(lastLineOf("cmd setNetOnFarmPoint").find("item"), std::string::npos);
}

}  // namespace
}  // namespace miner_e2e
}  // namespace qm::test
