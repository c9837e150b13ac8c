// The farm seed window and its cells: the window's width by the columns, the offers of a point in
// quality and title order, the locks by the player's rank, the net row with "Снять" and its
// reply, the resource left on a lighthouse point, the running improvement's label; the cells' use
// and buy buttons, sowing with and without the attack question, the improvement's reply.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/GuiUnits.h"
#include "gui/GUILabel.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/professions/farm/FarmRequireItemCell.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "user/ClanVO.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Drives the farm seed window and its cells against a small world of two farms, three points,
// three seeds and two fertilisers. A test changes the tables or the player's records, calls
// setup() with a point, and then reads the cells, labels and size of the page on show. Clicks are
// judged by the commands collected in the sent list and by the alerts, and server replies are
// posted on the bus with the sequence number the widget waits for. As setup() reads the state,
// changes to the tables have to come before it, and flush() has to run before the effect of a
// reply is checked.
class FarmSeedWindow : public ProfessionsTest {
protected:
    static constexpr int kFarm = 10, kLighthouseFarm = 11, kPoint = 1, kOtherTypePoint = 2, kLighthousePoint = 3;
    // These names do not follow the titles given below: kRose is titled "Ромашка" and kDaisy
    // "Роза". The window sorts by title, so expected orders must be worked out from the titles.
    static constexpr int kRose = 601, kDaisy = 602, kTulip = 603, kDung = 611, kRichDung = 612;

    void SetUp() override {
        ProfessionsTest::SetUp();
        // Maps an enum's name to its entries and their numbers. The lighthouse farm below has code
        // 2 and so matches "lighthouse", while the ordinary farm's code 10 matches none of the
        // three farm entries.
        AmfMap<AmfMap<int>> enums;
        enums["farmPointState"]["grow"] = 1;
        enums["farmPointState"]["ready"] = 2;
        enums["farm"]["clanWar"] = 1;
        enums["farm"]["lighthouse"] = 2;
        enums["farm"]["sidians"] = 3;
        store(&World::setEnum, std::move(enums));
        setFarms(true, "Удобрено");
        AmfLongMap<FarmPoint> points;
        points[kPoint] = FarmPoint(object({{"id", kPoint}, {"farmId", kFarm}, {"farmPointTypeId", 1}}));
        points[kOtherTypePoint] = FarmPoint(object({{"id", kOtherTypePoint}, {"farmId", kFarm}, {"farmPointTypeId", 2}}));
        points[kLighthousePoint] =
            FarmPoint(object({{"id", kLighthousePoint}, {"farmId", kLighthouseFarm}, {"farmPointTypeId", 1}}));
        store(&World::setFarmPoints, std::move(points));
        // The last number is the point type a seed suits: tulip 0, rose 1, daisy 2. The tulip is
        // the first row but has the highest template quality, so an order taken from row ids would
        // show up in the tests.
        setSeeds({{1, kTulip, 0}, {2, kRose, 1}, {3, kDaisy, 2}});
        AmfLongMap<FarmImprove> improves;
        improves[1] = FarmImprove(object({{"id", 1}, {"farmId", kFarm}, {"itemTplId", kDung}, {"quality", 0}}));
        improves[2] = FarmImprove(object({{"id", 2}, {"farmId", kFarm}, {"itemTplId", kRichDung}, {"quality", 2}}));
        store(&World::setFarmImproves, std::move(improves));
        AmfLongMap<ItemTpl> tpls = World::getInstance()->getItemTpls();
        for (const auto& [id, title, quality] : std::vector<std::tuple<int, const char*, int>>{
                 {kRose, "Ромашка", 1}, {kDaisy, "Роза", 1}, {kTulip, "Тюльпан", 2}, {kDung, "Навоз", 0},
                 {kRichDung, "Чудо-навоз", 2}})
            tpls[id] = ItemTpl(object({{"id", id}, {"title", title}, {"quality", quality}, {"picture", "test_white.png"}}));
        world->setItemTpls(std::move(tpls));
        window = std::make_shared<GUIFarmSeedWindow>();
        window->init();
        gui->addChild(window);
    }
    // The player's records are cleared here so that they do not reach the next test, and the
    // window is released before the base class takes down what it was built on.
    void TearDown() override {
        auto& d = user()->getData();
        d.m_farmPoints.clear();
        d.m_areaFarmPoints.clear();
        window.reset();
        ProfessionsTest::TearDown();
    }
    // Replaces the whole farm table, so the lighthouse farm is written again each time. Tests call
    // it a second time to switch the improvement page off or to change its title; an open window
    // has to be set up again afterwards.
    void setFarms(bool improvement, const char* improveTitle) {
        AmfLongMap<Farm> farms;
        farms[kFarm] = Farm(object({{"id", kFarm},
                                    {"code", kFarm},
                                    {"improvement", improvement},
                                    {"improvementDuration", 3600.0},
                                    {"seedWindowDescription", "Что посадить?"},
                                    {"improveWindowDescription", "Чем удобрить?"},
                                    {"currentImproveTitle", improveTitle}}));
        farms[kLighthouseFarm] = Farm(object({{"id", kLighthouseFarm}, {"code", 2}}));
        store(&World::setFarms, std::move(farms));
    }
    struct SeedRow {
        int id, tpl, type;
    };
    // Replaces the whole seed table. The rows all have quality 0, so the order on show comes from
    // the quality and title of the item templates.
    void setSeeds(const std::vector<SeedRow>& rows) {
        AmfLongMap<FarmSeed> seeds;
        for (const SeedRow& row : rows)
            seeds[row.id] = FarmSeed(object(
                {{"id", row.id}, {"farmId", kFarm}, {"itemTplId", row.tpl}, {"quality", 0}, {"farmPointTypeId", row.type}}));
        store(&World::setFarmSeeds, std::move(seeds));
    }
    // Sets neither a quantity nor an improvement; tests that need them add them to the returned
    // record.
    static std::shared_ptr<UserFarmPointVO> record(int id, int state) {
        auto r = std::make_shared<UserFarmPointVO>();
        r->setId(id);
        r->setState(state);
        return r;
    }
    /// The cells of the page on show.
    std::vector<std::shared_ptr<GUIFarmRequireItemCell>> cells() const {
        std::vector<std::shared_ptr<GUIFarmRequireItemCell>> out;
        const auto& sheet = window->getSheet();
        // Before the first setup, or without a page, the answer is an empty list, so tests that
        // index into it rely on the window being set up first.
        if (!sheet || !sheet->getCurrentPage()) return out;
        std::shared_ptr<GUIFrame> line;
        // The two page types are tried in turn, as each has a line of its own. On a page of
        // another type the line stays null and the list is empty.
        if (auto seeds = std::dynamic_pointer_cast<GUISeedPage>(sheet->getCurrentPage())) line = seeds->getLine();
        if (auto improves = std::dynamic_pointer_cast<GUIImprovePage>(sheet->getCurrentPage())) line = improves->getLine();
        if (!line) return out;
        for (const auto& child : line->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUIFarmRequireItemCell>(child)) out.push_back(cell);
        return out;
    }
    std::vector<int> cellItems() const {
        std::vector<int> out;
        for (const auto& cell : cells()) out.push_back(cell->getItemCell()->getItemId());
        return out;
    }
    std::vector<bool> cellLocks() const {
        std::vector<bool> out;
        for (const auto& cell : cells()) out.push_back(cell->isLocked());
        return out;
    }
    // Page 0 holds the seeds and page 1 the fertilisers. Page 1 exists just when the farm allows
    // improvement, so the window must have been set up with such a farm.
    void showImproveTab() {
        window->getSheet()->selectPage(window->getSheet()->getPage(1));
    }
    std::string label() const { return window->getDescriptionLabel()->getText(); }

    std::shared_ptr<GUIFarmSeedWindow> window;
};

TEST_F(FarmSeedWindow, TheWidthFollowsTheColumns) {
    setFarms(false, "");
    setSeeds({{1, kTulip, 0}, {2, kRose, 0}});
    window->setup(world->getFarmPoint(kPoint));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSheet()->getPageCount(), 1);
    // Two seeds still give a window four columns wide. With n columns there are n cells of 168
    // units and n + 1 gaps of 48: 5 * 48 + 4 * 168 = 912 units before scaling. Cell and gap are
    // scaled first and the sum is cut to an integer once, so the expected value has to be computed
    // the same way.
    EXPECT_EQ(window->getWidth(), static_cast<int>(S(48.f) * 5 + 4 * S(168.f)));
    window->close();
    setFarms(true, "");
    AmfLongMap<FarmImprove> improves;
    // All nine rows name the same item, so columns are counted by rows and not by different items.
    for (int id = 1; id <= 9; ++id)
        improves[id] = FarmImprove(object({{"id", id}, {"farmId", kFarm}, {"itemTplId", kDung}, {"quality", 0}}));
    world->setFarmImproves(std::move(improves));
    window->setup(world->getFarmPoint(kPoint));
    EXPECT_EQ(window->getSheet()->getPageCount(), 2);
    // The page with more columns sets the width: two seeds against nine fertilisers gives 10 * 48
    // + 9 * 168 = 1992 units before scaling.
    EXPECT_EQ(window->getWidth(), static_cast<int>(S(48.f) * 10 + 9 * S(168.f)));
}

TEST_F(FarmSeedWindow, OffersComeByQualityThenTitleBytesForThePointsType) {
    window->setup(world->getFarmPoint(kPoint));
    // Tulip (type 0) suits every point; daisy (type 2) not this one. Rose "Ромашка" and daisy
    // "Роза" share quality 1: "Роза" first; the tulip's quality 2 last.
    EXPECT_EQ(cellItems(), (std::vector<int>{kRose, kTulip}));
    window->close();
    window->setup(world->getFarmPoint(kOtherTypePoint));
    // Here the point's type is 2, so the daisy takes the rose's place, while the tulip of type 0
    // is offered again.
    EXPECT_EQ(cellItems(), (std::vector<int>{kDaisy, kTulip}));
    EXPECT_EQ(label(), "Что посадить?");
}

TEST_F(FarmSeedWindow, WithoutARankNoSeedIsLockedAndEveryFertiliserIs) {
    window->setup(world->getFarmPoint(kPoint));
    EXPECT_EQ(cellLocks(), (std::vector<bool>{false, false}));
    showImproveTab();
    // Dung has quality 0 just like the seeds, yet it is locked: having no rank at all shuts out
    // fertilisers of any quality.
    EXPECT_EQ(cellLocks(), (std::vector<bool>{true, true}));
    for (const auto& cell : cells()) EXPECT_FALSE(cell->getActionButton()->isVisible());
    cells()[0]->clickItem();
    // A locked cell still shows its item's details. The fallback "?" tells a missing place apart
    // from one that is present and empty, and the latter is expected.
    EXPECT_EQ(getParam<std::string>(gui->getLastItemInfo(), "place", "?"), "");
}

TEST_F(FarmSeedWindow, ASeedHeldOnlyOutsideTheBagOffersTheBuyButton) {
    // Both holdings must be in place before setup(), which builds the cells. The rose lies in the
    // chest and does not count as held; the tulip does, with its three pieces.
    hold(kRose, 2, "chest");
    hold(kTulip, 3);
    window->setup(world->getFarmPoint(kPoint));
    auto c = cells();
    // Stops the test before the indexing below if a cell is missing. Cell 0 is the rose and cell 1
    // the tulip.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_FALSE(c[0]->holdsItem());
    EXPECT_TRUE(std::dynamic_pointer_cast<Gui::Item::VariantButton::VariantButtonFrame>(c[0]->getActionButton()));
    EXPECT_TRUE(c[1]->holdsItem());
    EXPECT_TRUE(std::dynamic_pointer_cast<GUIFarmUseButton>(c[1]->getActionButton()));
    EXPECT_EQ(c[1]->getItemCell()->getCount(), 3);
}

TEST_F(FarmSeedWindow, SowingAsksOnlyWhenAnotherCropGrows) {
    struct Case {
        const char* what;
        // These are record states, 1 being "grow" in the enum above, and -1 means that no record
        // is stored. The point's own map is the player's, the other one the area's.
        int own, other;
        bool asks;
    };
    const Case cases[] = {{"an empty point", -1, -1, false},
                          {"the player's own crop in both maps", 1, 1, false},
                          {"another's crop", -1, 1, true}};
    for (const Case& c : cases) {
        auto& d = user()->getData();
        d.m_farmPoints.clear();
        d.m_areaFarmPoints.clear();
        if (c.own >= 0) d.m_farmPoints[kPoint] = record(kPoint, c.own);
        if (c.other >= 0) d.m_areaFarmPoints[kPoint] = record(kPoint, c.other);
        sent.clear();
        alerts.clear();
        window->setup(world->getFarmPoint(kPoint));
        cells()[0]->clickAction();
        if (!c.asks) {
            ASSERT_EQ(sent.size(), 1u) << c.what;
            EXPECT_EQ(sent[0].get("cmd").toString(), "startFarming") << c.what;
            EXPECT_EQ(sent[0].get("seedCnt").toInt(), 1) << c.what;
            EXPECT_FALSE(sent[0].get("attack").toBool()) << c.what;
            // The queued work has to run before the window's state is read.
            flush();
            EXPECT_FALSE(window->isOpen()) << c.what;
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].text, "Место добычи уже занято. Хотите атаковать?");
        // The command must wait for the answer; sending it along with the question would start the
        // attack unasked.
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(alerts[0].buttons.back().callback);  // "Нет" has no action: the window stays
        flush();
        EXPECT_TRUE(window->isOpen());
        // The first button is the agreement. It sends the same sowing command, this time with the
        // attack flag set, and then the window closes.
        alerts[0].buttons.front().callback();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].get("attack").toBool());
        flush();
        EXPECT_FALSE(window->isOpen());
    }
}

TEST_F(FarmSeedWindow, AnImprovementIsRecordedOnlyWhenTheServerAgreed) {
    // A rank of quality 2 would unlock both; the cell's click is tested unlocked.
    window->setup(world->getFarmPoint(kPoint));
    showImproveTab();
    // The refusal comes first, so that a record written too early, on the click itself, is
    // noticed.
    for (bool status : {false, true}) {
        auto cell = std::make_shared<GUIFarmRequireItemCell>(world->getFarmPoint(kPoint), kDung, 1, true);
        cell->init();
        sent.clear();
        cell->clickAction();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].get("cmd").toString(), "improveFarmPoint");
        // Read after the click, because the number belongs to the request just sent. The cell must
        // stay alive until flush() for the reply to reach it.
        const int seq = cell->getAwaitedSeq();
        Model::getInstance()->post(BusEvent::kImproveFarmPointReply, {{"seq", seq}, {"status", status}});
        flush();
        auto held = user()->findFarmPoint(kPoint);
        // A refusal passes when there is no record or when its improvement is not 1; an agreement
        // needs the record with improvement 1, the row of the dung.
        EXPECT_EQ(held && held->getImproveId() == 1, status) << status;
        user()->getData().m_farmPoints.clear();
    }
}

TEST_F(FarmSeedWindow, ARunningImprovementCountsDownInTheLabelWithTheTitleAsAnArgument) {
    // The title contains "%d" on purpose. If it were used as the format string, the placeholder
    // would be replaced or would upset the arguments after it; the label must show it unchanged.
    setFarms(true, "Удобрено на 100%d");
    auto held = record(kPoint, 0);
    held->setImproveId(2);
    held->setImproveTime(1000.0 + 65);
    user()->getData().m_farmPoints[kPoint] = held;
    window->setup(world->getFarmPoint(kPoint));
    EXPECT_EQ(label(), "Что посадить?");
    showImproveTab();
    // Checks that the label starts with this text. Improvement 2 leads to template 612 and its
    // title "Чудо-навоз"; what follows the bracket is the remaining time, which is not pinned down
    // here.
    EXPECT_EQ(label().rfind("Удобрено на 100%d: Чудо-навоз (", 0), 0u) << label();
    // Going to the seeds and back shows that the label follows the page: the countdown must not
    // write over the seed text, and it has to return with its tab.
    window->getSheet()->selectPage(window->getSheet()->getPage(0));
    EXPECT_EQ(label(), "Что посадить?");
    showImproveTab();
    EXPECT_NE(label().find("Чудо-навоз"), std::string::npos);
}

TEST_F(FarmSeedWindow, TheNetRowTakesTheNetOffAndOnlyAnAgreedReplyRemovesTheRecord) {
    user()->getData().m_farmPoints[kPoint] = std::make_shared<UserFarmPointVO>(kPoint, "net-1");
    // Measures the window at a point without a net. That point also offers two seeds, so the
    // difference in height comes from the net row.
    const int closedHeight = [&] {
        window->setup(world->getFarmPoint(kOtherTypePoint));
        const int h = window->getHeight();
        window->close();
        return h;
    }();
    window->setup(world->getFarmPoint(kPoint));
    EXPECT_TRUE(window->getNetFrame()->isVisible());
    EXPECT_GT(window->getHeight(), closedHeight);
    // The bag lacks the net: an empty cell and no text, but "Снять" works.
    EXPECT_EQ(window->getNetFrame()->getItemCell()->getItemId(), 0);
    EXPECT_EQ(window->getNetFrame()->getText()->getText(), "");
    sent.clear();
    window->getNetFrame()->removeNet();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "setNetOnFarmPoint");
    EXPECT_EQ(sent[0].get("farmPointId").toInt(), kPoint);
    // Taking a net off uses the same command as setting one. The missing item key is what makes it
    // a removal, so an empty value would not do.
    EXPECT_FALSE(sent[0].hasKey("itemId"));
    EXPECT_FALSE(window->isOpen());
    // The window closes without waiting for the reply, and the frame keeps the awaited number
    // after closing.
    const int seq = window->getNetFrame()->getAwaitedSeq();
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq}, {"status", false}});
    flush();
    EXPECT_TRUE(user()->findFarmPoint(kPoint));
    // A reopened window waits for no earlier reply.
    window->setup(world->getFarmPoint(kPoint));
    // The old number comes back with an agreement, but setup() has ended that wait, so the record
    // must survive.
    Model::getInstance()->post(BusEvent::kFarmPointNetReply, {{"seq", seq}, {"status", true}});
    flush();
    EXPECT_TRUE(user()->findFarmPoint(kPoint));
    window->getNetFrame()->removeNet();
    // The second removal has a number of its own, read after the click. Its agreed reply is the
    // one that erases the record.
    Model::getInstance()->post(BusEvent::kFarmPointNetReply,
                               {{"seq", window->getNetFrame()->getAwaitedSeq()}, {"status", true}});
    flush();
    EXPECT_FALSE(user()->findFarmPoint(kPoint));
}

TEST_F(FarmSeedWindow, TheLighthousesResourceLabelNeedsItsQuantity) {
    auto& clan = user()->getClan()->getClanFarmPoints();
    clan[kLighthousePoint] = record(kLighthousePoint, 0);
    window->setup(world->getFarmPoint(kLighthousePoint));
    // A quantity that was never set differs from zero: without one there is no label at all, while
    // zero is shown as "0".
    EXPECT_FALSE(window->getResourceLabel());
    window->close();
    // Changes the shared record in place, so it takes effect at the next setup().
    clan[kLighthousePoint]->setQuantity(0);
    window->setup(world->getFarmPoint(kLighthousePoint));
    ASSERT_TRUE(window->getResourceLabel());
    EXPECT_EQ(window->getResourceLabel()->getText(), "Количество ресурса на точке: 0");
    // The clan's points are not among the maps cleared in TearDown, so the test empties them
    // itself.
    clan.clear();
}

TEST_F(FarmSeedWindow, TheUseButtonsColours) {
    auto button = std::make_shared<GUIFarmUseButton>(100);
    button->init();
    ASSERT_TRUE(button->getBackground());
    button->setInteractive(true);
    EXPECT_EQ(button->getBackground()->getColor().r, 255);
    button->setPressed(true);
    EXPECT_EQ(button->getBackground()->getColor().r, 192);
    // The button is still pressed here, yet it takes the disabled shade 127 and not 192: being
    // disabled outranks being pressed.
    button->setInteractive(false);
    EXPECT_EQ(button->getBackground()->getColor().r, 127);
}

}  // namespace
}  // namespace qm::test
