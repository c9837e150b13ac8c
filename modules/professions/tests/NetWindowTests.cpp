// The net window: the nets of a point in quality order with the locks of the player's rank and
// the task pointer, the bag's nets and pages, a broken net's card, an intact net sent with the
// window closed, and the reply taken up only with its own seq.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "engine/cache/GetParam.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/professions/farm/NetWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

// Runs a GUINetWindow for one point of a farm that needs a net. The fixture stores three net
// templates and a reputation; a test puts nets in the user's bag, calls setup and then clicks
// cells or posts bus events. A click on an intact net sends the command and closes the window,
// while the bag remembers the seq of that request. The reply with this seq then makes or updates
// the user's record of the point and announces the change. A new setup forgets the awaited seq, so
// the order of click, setup and reply matters.
class NetWindow : public ProfessionsTest {
protected:
    static constexpr int kPond = 30, kPoint = 71, kRep = 40;
    static constexpr int kNetA = 801, kNetB = 802, kNetC = 803;

    void SetUp() override {
        ProfessionsTest::SetUp();
        AmfLongMap<Prof> profs;
        profs[kHerbalist] = Prof(object(
            {{"id", kHerbalist}, {"title", "Травник"}, {"type", "farm"}, {"order", 1}, {"reputationId", kRep}}));
        store(&World::setProfs, std::move(profs));
        storeHerbalistReputation(kRep);
        // Enough for a rank that opens nets of quality 1 but not of quality 2. The key repeats
        // kRep.
        user()->getData().m_attrs["rep40"] = 150;
        AmfLongMap<Farm> farms;
        farms[kPond] = Farm(object({{"id", kPond}, {"code", kPond}, {"profId", kHerbalist}, {"needNet", true},
                                    {"netWindowCaption", "Заводь"}}));
        store(&World::setFarms, std::move(farms));
        AmfLongMap<FarmPoint> points;
        points[kPoint] = FarmPoint(object({{"id", kPoint}, {"areaId", 1}, {"farmId", kPond}, {"farmPointTypeId", 3}}));
        store(&World::setFarmPoints, std::move(points));
        AmfLongMap<FarmNet> nets;
        int id = 61;
        // In an assignment C++17 evaluates the right side first, so each record gets the id before
        // the increment, equal to its key: 61, 62, 63. The nets carry point type 0 and are still
        // offered at the point of type 3.
        for (int tpl : {kNetA, kNetB, kNetC})
            nets[id++] = FarmNet(object({{"id", id}, {"farmId", kPond}, {"itemTplId", tpl}, {"farmPointTypeId", 0}}));
        store(&World::setFarmNets, std::move(nets));
        AmfLongMap<ItemTpl> tpls = world->getItemTpls();
        // The net with the lowest id has the highest quality, so sorting by id and sorting by
        // quality give different rows.
        for (const auto& [tpl, title, quality] : std::vector<std::tuple<int, const char*, int>>{
                 {kNetA, "Шёлковая сеть", 2}, {kNetB, "Льняная сеть", 1}, {kNetC, "Пеньковая сеть", 1}})
            tpls[tpl] = ItemTpl(object({{"id", tpl}, {"title", title}, {"quality", quality}, {"picture", "test_white.png"}}));
        world->setItemTpls(std::move(tpls));
        window = std::make_shared<GUINetWindow>();
        window->init();
        gui->addChild(window);
    }
    void TearDown() override {
        auto& d = user()->getData();
        d.m_farmPoints.clear();
        d.m_attrs.clear();
        if (window) window->close();
        window.reset();
        ProfessionsTest::TearDown();
    }
    const FarmPoint* point() const { return world->getFarmPoint(kPoint); }
    // Puts a single net in the bag. Durability 0 makes it a broken one, which can be looked at but
    // not set.
    static void holdNet(const std::string& id, int tpl, int durability) {
        user()->getBag().addItem(ItemData(object(
            {{"id", id}, {"itemTplId", tpl}, {"durability", durability}, {"place", object({{"bag", 1}})}})));
    }
    std::vector<std::shared_ptr<GUINetCell>> cells() const {
        std::vector<std::shared_ptr<GUINetCell>> out;
        for (const auto& child : window->getLine()->getCellRow()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUINetCell>(child)) out.push_back(cell);
        // Children keep adding order within equal orders: the row lists them as added.
        return out;
    }
    // Passes the click straight to the bag's handler with the cell as its sender, then flushes.
    // The index counts cells of the grid, not nets by id.
    void clickBagCell(int index) {
        auto cell = window->getBag()->getGrid()->getCellAt(index);
        ASSERT_TRUE(cell);
        window->getBag()->onWidgetEvent(cell.get(), -17, GUIWidget::kUiClicked, {});
        flush();
    }

    std::shared_ptr<GUINetWindow> window;
};

TEST_F(NetWindow, NetsShowByQualityWithTheLocksOfTheRank) {
    window->setup(point());
    EXPECT_TRUE(window->isOpen());
    auto line = cells();
    ASSERT_EQ(line.size(), 3u);
    std::vector<int> shown;
    for (const auto& cell : line) shown.push_back(cell->getItemId());
    // Quality comes first: the two nets of quality 1 keep their id order, and kNetA with quality 2
    // goes last although its id is the lowest.
    EXPECT_EQ(shown, (std::vector<int>{kNetB, kNetC, kNetA}));
    EXPECT_EQ(window->getLine()->getOfferedNets(), (std::set<int>{kNetA, kNetB, kNetC}));
    // A rank of quality 1: only the net of quality 2 is locked.
    EXPECT_FALSE(line[0]->isLocked());
    EXPECT_FALSE(line[1]->isLocked());
    EXPECT_TRUE(line[2]->isLocked());
    // Without any rank every net is locked.
    user()->getData().m_attrs["rep40"] = 0;
    // The locks are worked out when the window is set up, so it is opened anew to take in the lost
    // reputation.
    window->close();
    window->setup(point());
    for (const auto& cell : cells()) EXPECT_TRUE(cell->isLocked());
    // A click on a net shows its card; a locked one without a place.
    window->getLine()->onWidgetEvent(cells()[2].get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_EQ(getParam<int>(gui->getLastItemInfo(), "itemTplId", 0), kNetA);
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "place", "?"), "");
}

TEST_F(NetWindow, FifteenNetsMakeTwoPagesAndADropBringsTheFirstBack) {
    // A page has 14 cells, so 15 nets are the smallest number that needs a second page.
    for (int i = 0; i < 15; ++i) holdNet("net-" + std::to_string(i), kNetB, 10);
    window->setup(point());
    auto bag = window->getBag();
    EXPECT_EQ(bag->getGrid()->getPageCount(), 2);
    bag->onWidgetEvent(bag->getPager().get(), 0, 320, UiEventPoint{0, 0, 1.f});
    EXPECT_EQ(bag->getPage(), 1);
    // The net has to leave the bag before the event is posted, because the window counts what the
    // bag holds when the event arrives. With 14 left, page 1 no longer exists and the bag has to
    // go back to page 0.
    user()->getBag().removeItem("net-14");
    Model::getInstance()->post(BusEvent::kBagItemDropped, {{"itemId", std::string("net-14")}, {"itemTplId", kNetB}});
    flush();
    EXPECT_EQ(bag->getGrid()->getPageCount(), 1);
    EXPECT_EQ(bag->getPage(), 0);
}

TEST_F(NetWindow, TheUnopenedBagsGridHasItsFullSizeAndMakesItsCellsAtTheFirstSetup) {
    // The grid as a child of the bag, not through its getter (which makes the cells).
    std::shared_ptr<GUIItemCells> grid;
    for (const auto& child : window->getBag()->getChildren())
        if (auto cells = std::dynamic_pointer_cast<GUIItemCells>(child)) grid = cells;
    ASSERT_TRUE(grid);
    // No cell exists yet, so the size checked below must come from the grid's own measures and not
    // from its children.
    EXPECT_EQ(grid->getChildCount(), 0);
    const int width = grid->getWidth();
    const int height = grid->getHeight();
    // Seven columns and the side paddings.
    EXPECT_EQ(width, grid->getPaddingLeft() + grid->getPaddingRight() + 7 * grid->getCellWidth());

    holdNet("net-1", kNetB, 10);
    window->setup(point());
    // All 14 cells are made at once, in two rows of seven, though only one net fills a cell. The
    // size must stay as it was, or the window's layout would shift on the first opening.
    EXPECT_EQ(grid->getChildCount(), 14);
    EXPECT_EQ(grid->getWidth(), width);
    EXPECT_EQ(grid->getHeight(), height);
    EXPECT_EQ(grid->countFilledCells(), 1);
}

TEST_F(NetWindow, ABrokenNetShowsItsCardAndAnIntactOneIsSet) {
    holdNet("net-broken", kNetC, 0);
    window->setup(point());
    // The broken net is the only one in the bag, so it has to be in the first cell.
    clickBagCell(0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window->isOpen());
    // The fallback "?" would show if the card had been requested without any place.
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "place", "?"), "bag");
    EXPECT_NE(gui->getLastItemInfo().count("itemData"), 0u);

    holdNet("net-good", kNetB, 10);
    // Opened anew so that the grid takes in the net added since the last setup.
    window->close();
    window->setup(point());
    // The bag's order puts the intact one where its template sorts: find its cell.
    int index = -1;
    for (int i = 0; i < 2; ++i)
        if (auto cell = window->getBag()->getGrid()->getCellAt(i))
            if (cell->getItemData().getId() == "net-good") index = i;
    ASSERT_GE(index, 0);
    clickBagCell(index);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "setNetOnFarmPoint");
    EXPECT_EQ(sent[0].get("farmPointId").toInt(), kPoint);
    EXPECT_EQ(sent[0].get("itemId").toString(), "net-good");
    // The window does not wait for the answer: it closes with the click, and the reply is handled
    // while it is closed.
    EXPECT_FALSE(window->isOpen());

    // Another seq or a refusal change nothing; the awaited success records the net and posts 142.
    const int seq = window->getBag()->getAwaitedSeq();
    int changed = 0;
    // Counts the change events of this point only, so events about other points cannot spoil the
    // result.
    struct Counter : EventListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            if (getParam<int>(params, "id", 0) == kPoint) ++*count;
        }
    } counter(&changed);
    // The dispatcher is given the address of a local object, so the listener has to be removed
    // before the test returns.
    Model::getInstance()->addListener(BusEvent::kFarmPointChanged, &counter);
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq + 1}, {"status", true}});
    // The refusal carries the right seq and still leaves the wait open: the success posted later
    // with the same seq is accepted.
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq}, {"status", false}});
    flush();
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(user()->findFarmPoint(kPoint));
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq}, {"status", true}});
    flush();
    EXPECT_EQ(changed, 1);
    // The user had no record of this point before, so the reply itself has to create one with the
    // net's id.
    ASSERT_TRUE(user()->findFarmPoint(kPoint));
    EXPECT_EQ(user()->findFarmPoint(kPoint)->getNetItemId(), "net-good");
    Model::getInstance()->removeListener(BusEvent::kFarmPointChanged, &counter);
}

TEST_F(NetWindow, AReplyArrivingAfterAReopeningIsIgnored) {
    holdNet("net-good", kNetB, 10);
    window->setup(point());
    clickBagCell(0);
    // Taken before the reopening, which resets the awaited value to -1.
    const int seq = window->getBag()->getAwaitedSeq();
    window->setup(point());
    EXPECT_EQ(window->getBag()->getAwaitedSeq(), -1);
    // A success that would have been accepted a moment earlier. It must not make a record, since
    // the window now waits for nothing.
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq}, {"status", true}});
    flush();
    EXPECT_FALSE(user()->findFarmPoint(kPoint));
}

}  // namespace
}  // namespace qm::test
