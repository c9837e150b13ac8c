// The awards frame and the process results window: the heading, the rows and their order of
// building, item cells that follow the bag, money and honor rows, the gains of repeated
// gatherings adding up in one window, results held back during a fight or the dice game, the
// ribbons by result, the damaged items of a later gathering, the list's height bound and the
// ribbon as the only drag handle.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIHonor.h"
#include "gui/GuiUnits.h"
#include "gui/cells/GUICell.h"
#include "gui/tests/DrawnContrast.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight_screen/GUINegativeAwards.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/professions/AwardsFrame.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "protocol/events/WorldEvents.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Checks how results turn into rows, first in GUIAwardsFrame alone and then in the
// GUIProcessResults window fed by bus events. Results are built as server fields and passed
// through ProcessResultsEvent, so both get them in the form that event produces. The frame adds up
// what it is filled with and shows item cells against the bag, so a test has to put the stacks
// there itself. The window decides whether a result joins the one being shown, replaces it or
// waits until the player is free.
class ResultsTest : public ProfessionsTest {
protected:
    void SetUp() override {
        ProfessionsTest::SetUp();
        // farmExp is the only attribute known here; gains of any other name have no title to show.
        AmfMap<Attr> attrs;
        attrs["farmExp"] = Attr(object({{"title", "Опыт фермера"}}));
        store(&World::setAttrs, std::move(attrs));
        AmfLongMap<BgTpl> bgs;
        // Battleground 3 has different pictures for victory and defeat, which lets a test tell
        // which one was chosen.
        bgs[3] = BgTpl(object({{"id", 3}, {"winnerResultIcon", "test_white.png"}, {"defeatResultIcon", "test_black.png"}}));
        store(&World::setBgTpls, std::move(bgs));
    }
    void TearDown() override {
        user()->getData().m_bag.clear();
        ProfessionsTest::TearDown();
    }
    // Runs the raw fields through the protocol event instead of building the PropertyBag by hand.
    static PropertyBag data(core::Amf fields) { return ProcessResultsEvent(fields).getResults(); }
    // Gains are keyed by the stack's id in the bag, not by the item template, so the id must be
    // one given to holdStack if a cell is to appear.
    static PropertyBag gathering(int exp, const std::string& item, int count, int farmExp) {
        return data(object({{"type", "farmPointGather"},
                            {"exp", exp},
                            {"dropItems", object({{item, count}})},
                            {"attrs", object({{"farmExp", farmExp}})}}));
    }
    /// Puts a stack of the herb in the bag under that id.
    static void holdStack(const std::string& id, int count) {
        // The stack's size is the number stored under "bag" in its place, which is what caps the
        // count in a cell.
        user()->getBag().addItem(
            ItemData(object({{"id", id}, {"itemTplId", kHerb}, {"place", object({{"bag", count}})}})));
    }
    /// The counts of the filled cells, in cell order.
    static std::vector<int> cellCounts(const std::shared_ptr<GUIItemCells>& cells) {
        std::vector<int> out;
        if (!cells) return out;
        // The loop ends at the first index for which the grid gives no cell; empty cells are
        // skipped, not counted as 0.
        for (int i = 0; auto cell = cells->getCellAt(i); ++i)
            if (!cell->isEmpty()) out.push_back(cell->getCount());
        return out;
    }
    /// The rows of the frame (the heading left out).
    static int rows(const GUIAwardsFrame& frame) { return frame.getChildCount() - 1; }
};

TEST_F(ResultsTest, TheAwardsHeadingAndRows) {
    // A result with only a type: no gain at all changes the heading and leaves it without rows.
    auto nothing = std::make_shared<GUIAwardsFrame>(data(object({{"type", "x"}})), 400);
    nothing->init();
    EXPECT_EQ(nothing->getHeading(), "Вы ничего не получили");
    EXPECT_EQ(rows(*nothing), 0);

    auto exp = std::make_shared<GUIAwardsFrame>(data(object({{"exp", 10}})), 400);
    exp->init();
    EXPECT_EQ(exp->getHeading(), "Вы получили");
    EXPECT_EQ(rows(*exp), 1);

    // An unknown attribute gets no label; a known one "title +value".
    auto attrs = std::make_shared<GUIAwardsFrame>(data(object({{"attrs", object({{"farmExp", 5}, {"nope", 2}})}})), 400);
    attrs->init();
    ASSERT_EQ(rows(*attrs), 1);
    std::vector<std::string> labels;
    // The labels lie one level down, inside the row frames, so each child frame is opened in turn.
    for (const auto& frame : attrs->getChildren())
        if (auto row = std::dynamic_pointer_cast<GUIFrame>(frame))
            for (const auto& child : row->getChildren())
                if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) labels.push_back(label->getStoredText());
    EXPECT_EQ(labels, (std::vector<std::string>{"Опыт фермера +5"}));

    struct MoneyCase {
        int coins, real;
        int rows, parts;
    };
    // Key "1" is game money and "2" is real money. Two zeros make no row; 5 and 3 share a single
    // row with two parts.
    for (const MoneyCase& c : {MoneyCase{0, 0, 0, 0}, MoneyCase{5, 0, 1, 1}, MoneyCase{5, 3, 1, 2}}) {
        // Names the failing case by its amounts: 0, 50 or 53.
        SCOPED_TRACE(c.coins * 10 + c.real);
        auto frame = std::make_shared<GUIAwardsFrame>(
            data(object({{"money", object({{"1", c.coins}, {"2", c.real}})}})), 400);
        frame->init();
        ASSERT_EQ(rows(*frame), c.rows);
        if (c.rows) {
            // The rows come before the heading among the children, so index 0 is the first row.
            auto row = std::dynamic_pointer_cast<GUIFrame>(frame->getChildAt(0));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->getChildCount(), c.parts);
        }
    }
}

// The awarded money (a sea battle's, a gathering's) reads on the row's light face: every figure,
// game money and real, measured on the drawing against what lies under it.
TEST_F(ResultsTest, TheAwardedMoneyReadsOnItsRow) {
    auto frame = std::make_shared<GUIAwardsFrame>(data(object({{"money", object({{"1", 120}, {"2", 150}})}})), 400);
    frame->init();
    // The figures are measured where they are drawn, so the layout has to be settled before the
    // check.
    frame->updateLayout();
    auto row = std::dynamic_pointer_cast<GUIFrame>(frame->getChildAt(0));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->getChildCount(), 2);
    for (const auto& child : row->getChildren()) {
        auto money = std::dynamic_pointer_cast<GUIMoney>(child);
        ASSERT_TRUE(money);
        expectFiguresReadable(*frame, *money, frame->getWidth(), frame->getHeight(),
                              money->isRealMode() ? "real money" : "game money");
    }
}

TEST_F(ResultsTest, DroppedItemsAddUpAndFollowTheBag) {
    holdStack("h1", 5);
    auto frame = std::make_shared<GUIAwardsFrame>(gathering(10, "h1", 3, 5), 400);
    frame->init();
    EXPECT_EQ(cellCounts(frame->getItemCells()), (std::vector<int>{3}));
    // The true asks the frame to add to what it holds: 3 and 2 make 5, which the bag's stack of 5
    // just covers.
    frame->fill(gathering(10, "h1", 2, 5), true, 400);
    EXPECT_EQ(cellCounts(frame->getItemCells()), (std::vector<int>{5}));
    EXPECT_EQ(frame->getExp(), 20);
    EXPECT_EQ(frame->getAttrGains().at("farmExp"), 10);
    // Two used: three shown; all gone from the bag: no cell.
    user()->getBag().findItem("h1");
    user()->getBag().removeItem("h1");
    // The same id comes back with a smaller stack. The frame still has 5 gained, but a cell shows
    // no more than the bag holds, so the count falls to 3.
    holdStack("h1", 3);
    frame->updateItemCells();
    EXPECT_EQ(cellCounts(frame->getItemCells()), (std::vector<int>{3}));
    user()->getBag().removeItem("h1");
    frame->updateItemCells();
    EXPECT_TRUE(cellCounts(frame->getItemCells()).empty());

    // Honor is the last result's, not a sum.
    auto honor = std::make_shared<GUIAwardsFrame>(data(object({{"honor", 7}})), 400);
    honor->init();
    // Filled in adding mode like the items above, yet honor is replaced: 7 and then 5 must show 5.
    // Neither a kept 7 nor a sum of 12 would pass the two checks below.
    honor->fill(data(object({{"honor", 5}})), true, 400);
    ASSERT_EQ(rows(*honor), 1);
    auto row = std::dynamic_pointer_cast<GUIFrame>(honor->getChildAt(0));
    auto shown = std::dynamic_pointer_cast<GUIHonor>(row->getChildAt(0));
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->getLabel()->getStoredText().find('5'), std::string::npos);
    EXPECT_EQ(shown->getLabel()->getStoredText().find('7'), std::string::npos);
}

// Adds the real window to the fixture and feeds it through the bus, the way results reach it in
// the game.
class ProcessResultsWindow : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // Results are held back during a fight, so the world state has to be set before a test
        // posts anything.
        gui->setState(MainGUI::kStateWorld);
        window = std::make_shared<GUIProcessResults>();
        window->init();
        gui->addChild(window);
    }
    void TearDown() override {
        window->close();
        window.reset();
        // The main GUI keeps the dice window it was given; it is taken back here so that it does
        // not reach the next test.
        gui->setDiceWindow(nullptr);
        ResultsTest::TearDown();
    }
    static void post(const PropertyBag& results) {
        Model::getInstance()->post(BusEvent::kProcessResults, {{"data", results}});
        Model::getInstance()->flush();
    }
    std::shared_ptr<GUIProcessResults> window;
};

TEST_F(ProcessResultsWindow, RepeatedGatheringsAddUpInOneWindow) {
    // Ten in the bag is more than the six gathered in all, so the stack never limits the counts.
    holdStack("h1", 10);
    post(gathering(10, "h1", 3, 5));
    ASSERT_TRUE(window->isOpen());
    auto awards = window->getAwards();
    post(gathering(10, "h1", 2, 5));
    post(gathering(10, "h1", 1, 5));
    EXPECT_EQ(window->getAwards(), awards) << "the same frame, filled again";
    EXPECT_EQ(awards->getExp(), 30);
    EXPECT_EQ(awards->getAttrGains().at("farmExp"), 15);
    // 3, 2 and 1 from the three gatherings.
    EXPECT_EQ(awards->getDroppedItems().at("h1"), 6);
    EXPECT_EQ(window->getRibbonPath(), "static/data/gui/fight/ribbonBlue.png");
    EXPECT_NE(window->getCaptionPath().find("gui/congratulationText.png"), std::string::npos);

    // A battleground result is a new window; a gathering after it too.
    post(data(object({{"type", "bg"}, {"bgTplId", 3}, {"winner", true}, {"exp", 4}})));
    EXPECT_EQ(window->getRibbonPath(), "static/data/gui/fight/ribbonGreen.png");
    EXPECT_EQ(window->getPicturePath(), "test_white.png");
    post(gathering(10, "h1", 1, 5));
    // The battleground result broke the series, so the sum starts anew at 10 instead of going on
    // from the earlier 30.
    EXPECT_EQ(window->getAwards()->getExp(), 10);
    // The close button closes.
    window->onWidgetEvent(window->getCloseButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(window->isOpen());
}

TEST_F(ProcessResultsWindow, RibbonsByResult) {
    struct Case {
        core::Amf data;
        const char* ribbon;
        const char* picture;
    };
    // A result without a winner field is neither won nor lost and gets the blue ribbon without a
    // picture. An explicit false is a defeat. An unknown battleground keeps the ribbon of its
    // result but has no picture to show.
    const Case cases[] = {
        {object({{"type", "bg"}, {"bgTplId", 3}}), "static/data/gui/fight/ribbonBlue.png", ""},
        {object({{"type", "bg"}, {"bgTplId", 3}, {"winner", false}}), "static/data/gui/fight/ribbonRed.png",
         "test_black.png"},
        {object({{"type", "bg"}, {"bgTplId", 99}, {"winner", true}}), "static/data/gui/fight/ribbonGreen.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ribbon);
        post(data(c.data));
        EXPECT_EQ(window->getRibbonPath(), c.ribbon);
        EXPECT_EQ(window->getPicturePath(), c.picture);
    }
    // Dragged by the ribbon only.
    window->updateLayout();
    auto ribbon = window->getRibbon();
    ASSERT_TRUE(ribbon);
    const cocos2d::CCPoint inRibbon = ribbon->nodeToWorld({ribbon->getWidth() / 2.f, ribbon->getHeight() / 2.f});
    // A point halfway across and 30 scaled units above the window's bottom edge, since y grows
    // upwards in cocos2d. It has to lie off the ribbon.
    const cocos2d::CCPoint inBody = window->nodeToWorld({window->getWidth() / 2.f, static_cast<float>(S(30.f))});
    EXPECT_TRUE(window->canStartDragAt(inRibbon));
    EXPECT_FALSE(window->canStartDragAt(inBody));
}

TEST_F(ProcessResultsWindow, ResultsWaitForTheFightAndTheDiceGame) {
    gui->setState(MainGUI::kStateFight);
    // Two results arrive while the fight goes on. Only one can wait, so the second takes the place
    // of the first and they are not added up.
    post(gathering(10, "h1", 1, 5));
    post(gathering(7, "h1", 1, 5));
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(window->hasPendingResult());
    // Asking too early must neither open the window nor lose the result, which is still there for
    // the next call.
    window->showPendingResult();
    EXPECT_FALSE(window->isOpen()) << "still fighting";
    gui->setState(MainGUI::kStateWorld);
    // The change of state does not show the result by itself; somebody has to call this once the
    // player is free.
    window->showPendingResult();
    ASSERT_TRUE(window->isOpen());
    // 7 and not 17.
    EXPECT_EQ(window->getAwards()->getExp(), 7) << "only the later result";
    EXPECT_FALSE(window->hasPendingResult());
    window->close();

    auto dice = std::make_shared<GUIDiceWindow>();
    dice->init();
    gui->addChild(dice);
    gui->setDiceWindow(dice);
    dice->open();
    // The state is the world again, so it is the open dice window alone that holds this result
    // back.
    post(gathering(3, "h1", 1, 5));
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(window->hasPendingResult());
    dice->close();
    // The dice window's close calls the main screen's showPendingProcessResults, which does this.
    window->showPendingResult();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getAwards()->getExp(), 3);
}

TEST_F(ProcessResultsWindow, DamagedItemsOfALaterGatheringAndTheListBound) {
    holdStack("h1", 3);
    post(gathering(10, "h1", 1, 5));
    // The first gathering broke nothing, so the frame for damaged items is not even made.
    EXPECT_FALSE(window->getDamagedFrame());
    // The type is again a gathering, so it joins the result on show; the damaged frame has to be
    // added to a window that is already open.
    PropertyBag second = data(object({{"type", "farmPointGather"}, {"damagedItems", object({{"h1", 2}})}}));
    post(second);
    ASSERT_TRUE(window->getDamagedFrame()) << "what the player broke is shown";
    EXPECT_EQ(window->getDamagedItems().at("h1"), 2);
    post(second);
    // 2 and 2. The total of the damage is not cut to the 3 pieces in the bag.
    EXPECT_EQ(window->getDamagedItems().at("h1"), 4);

    // Many attribute rows: the list stays within its bound.
    AmfMap<Attr> attrs;
    core::Amf gains = object({});
    // The attributes have to be known to the world, since a gain without a record gets no label
    // and the frame would stay short.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "a" + std::to_string(i);
        attrs[name] = Attr(object({{"title", name}}));
    }
    world->setAttrs(std::move(attrs));
    // Each known attribute is its own label in one row; many rows come from many results' kinds.
    core::Amf big = object({{"type", "x"}, {"exp", 5}, {"honor", 1}, {"honor2", 1}, {"money", object({{"1", 1}})}});
    core::Amf many = object({});
    for (int i = 0; i < 40; ++i) many["a" + std::to_string(i)] = 1;
    big["attrs"] = many;
    // Type "x" is no gathering, so the window is filled anew rather than added to.
    post(data(big));
    ASSERT_TRUE(window->getList());
    EXPECT_LE(window->getList()->getHeight(), static_cast<int>(S(640.f)));
    // Shows that the bound was really put to work: the awards alone are higher than 640 scaled
    // units, while the list around them is not.
    EXPECT_GT(window->getAwards()->getHeight(), static_cast<int>(S(640.f)));
}

}  // namespace
}  // namespace qm::test
