// The miner window and its rows: the rows' tabs from the point records, rows moving between tabs
// at their group position with the tabs following, the events the window ignores; each row's
// texts, buttons and holder by the records, the actions' commands and windows, the countdown.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/professions/farm/MinerWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"
#include "user/UserFarmPointVO.h"

namespace qm::test {
namespace {

using Gui::Units::S;
using MainScreen::WindowCallRecorder;

// Tests a GUIMinerWindow on hand-built data. The fixture stores one farm, a group of three points
// and a group without points. A test then writes UserFarmPointVO records into the user's own or
// area map, calls setup and reads back the tabs, the rows and the commands collected in `sent`.
// Records go in before setup; a later change is brought to the window by a posted bus event and a
// flush. The user's data and the Model are shared by the tests, so TearDown empties what was
// written.
class MinerWindow : public ProfessionsTest {
protected:
    /// The window calls, recorded while attached.
    WindowCallRecorder callRecorder;
    // kFree and kSecond yield kOre of quality 0, kDeep yields kNugget of quality 2, so kDeep is
    // the point the player's mastery can fall short of. The group's order of the points is kFree,
    // kSecond, kDeep.
    static constexpr int kMine = 20, kGroup = 5, kFree = 31, kSecond = 32, kDeep = 33, kOre = 41, kNugget = 42;
    static constexpr int kOreItem = 701, kNuggetItem = 702, kPickItem = 703, kPick = 51, kBot = 77, kRep = 40;

    void SetUp() override {
        ProfessionsTest::SetUp();
        AmfLongMap<Prof> profs;
        profs[kHerbalist] = Prof(object(
            {{"id", kHerbalist}, {"title", "Травник"}, {"type", "farm"}, {"order", 1}, {"reputationId", kRep}}));
        store(&World::setProfs, std::move(profs));
        storeHerbalistReputation(kRep);
        // The key repeats the value of kRep and has to change with it. At 497 the ore points are
        // within reach and kDeep is 3 short, which is the number the row text is checked for.
        user()->getData().m_attrs["rep40"] = 497;
        AmfLongMap<Farm> farms;
        farms[kMine] = Farm(object({{"id", kMine}, {"code", kMine}, {"profId", kHerbalist}, {"attackBotTplId", kBot}}));
        store(&World::setFarms, std::move(farms));
        // No stored point names kGroup + 1, so it serves as the empty group.
        AmfLongMap<FarmPointGroup> groups;
        groups[kGroup] = FarmPointGroup(object({{"id", kGroup}, {"title", "Рудная жила"}, {"farmId", kMine}}));
        groups[kGroup + 1] = FarmPointGroup(object({{"id", kGroup + 1}, {"title", "Пустая жила"}, {"farmId", kMine}}));
        store(&World::setFarmPointGroups, std::move(groups));
        AmfLongMap<FarmPoint> points;
        for (const auto& [id, resource] : std::vector<std::pair<int, int>>{{kFree, kOre}, {kSecond, kOre}, {kDeep, kNugget}})
            points[id] = FarmPoint(object({{"id", id},
                                           {"areaId", 1},
                                           {"farmId", kMine},
                                           {"farmPointGroupId", kGroup},
                                           {"resourceId", resource}}));
        // This point has the same farm and ore but names no group, so it gets no row and its
        // events concern no row of the window.
        points[99] = FarmPoint(object({{"id", 99}, {"farmId", kMine}, {"resourceId", kOre}}));
        store(&World::setFarmPoints, std::move(points));
        AmfLongMap<FarmResource> resources;
        resources[kOre] = FarmResource(object({{"id", kOre}, {"farmId", kMine}, {"itemTplId", kOreItem}, {"quality", 0}}));
        resources[kNugget] =
            FarmResource(object({{"id", kNugget}, {"farmId", kMine}, {"itemTplId", kNuggetItem}, {"quality", 2}}));
        store(&World::setFarmResources, std::move(resources));
        AmfLongMap<FarmSeed> seeds;
        seeds[kPick] = FarmSeed(object({{"id", kPick}, {"farmId", kMine}, {"itemTplId", kPickItem}, {"quality", 0}}));
        store(&World::setFarmSeeds, std::move(seeds));
        AmfLongMap<BotTpl> bots;
        bots[kBot] = BotTpl(object({{"id", kBot}, {"title", "Тролль"}, {"level", 12}}));
        store(&World::setBotTpls, std::move(bots));
        // The fixture's templates are copied and added to, because setItemTpls replaces the whole
        // map.
        AmfLongMap<ItemTpl> tpls = world->getItemTpls();
        for (const auto& [id, title] : std::vector<std::pair<int, const char*>>{
                 {kOreItem, "Бурая руда"}, {kNuggetItem, "Самородок"}, {kPickItem, "Кирка"}})
            tpls[id] = ItemTpl(object({{"id", id}, {"title", title}, {"quality", 1}, {"picture", "test_white.png"}}));
        world->setItemTpls(std::move(tpls));
        user()->getData().name = "Тестер";
        // The countdown runs on the same clock the tests add their seconds to, so a process time
        // of now + 5400 shows as exactly that duration. TearDown takes the function out again.
        Utils::setServerTimeFunction([] { return getServerTime(); });
        callRecorder.attach();
        gui->rebuildRegistry();
        gui->refreshHud();
        // Drops the calls recorded while the registry and the HUD were built, so a test sees those
        // made after this point.
        callRecorder.clear();
        window = std::make_shared<GUIMinerWindow>();
        window->init();
        gui->addChild(window);
        // Several tests expect exactly one command, so anything sent while the window was made
        // must not count.
        sent.clear();
    }
    // The user's maps are emptied first, then the window is closed and released before the base
    // fixture takes down what it was added to.
    void TearDown() override {
        auto& d = user()->getData();
        d.m_farmPoints.clear();
        d.m_areaFarmPoints.clear();
        d.m_attrs.clear();
        d.name.clear();
        if (window) window->close();
        window.reset();
        callRecorder.clear();
        callRecorder.detach();
        Utils::setServerTimeFunction(nullptr);
        ProfessionsTest::TearDown();
    }

    // Builds a bare record. As an own record, state 1 is mining in progress and state 2 is
    // finished. Owner, pretender, fight and products are left unset, and the tests add what they
    // need; the process time is cut to whole seconds.
    static std::shared_ptr<UserFarmPointVO> record(int id, int state, double processTime = 0) {
        auto r = std::make_shared<UserFarmPointVO>();
        r->setId(id);
        r->setState(state);
        r->setProcessTime(static_cast<int>(processTime));
        r->setSeedId(kPick);
        return r;
    }
    // Everyone made here has the same id and level, so people can be told apart by nick only.
    static BaseUser person(const std::string& nick) {
        return BaseUser(object({{"id", 5}, {"nick", nick}, {"level", 4}}));
    }
    // The map shares the record with the test, so a later setState on the test's pointer changes
    // what the window finds. A second record with the same id takes the place of the first.
    static void own(const std::shared_ptr<UserFarmPointVO>& r) { user()->getData().m_farmPoints[r->getId()] = r; }
    static void area(const std::shared_ptr<UserFarmPointVO>& r) { user()->getData().m_areaFarmPoints[r->getId()] = r; }

    /// The farm point ids of the page's rows, top to bottom.
    std::vector<int> rowsOf(int tab) const {
        // The ids are sorted by the group order in the window's index, so the result tells which
        // rows a tab has but not how they lie on the page. An id that is missing from the index
        // makes `at` throw.
        std::vector<int> ids;
        auto page = window->getPage(tab);
        const auto& list = page->getList();
        for (int i = 0; i < list->getItemCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<GUIMinerListItem>(list->getItemAt(i))) ids.push_back(row->getFarmPointId());
        std::sort(ids.begin(), ids.end(), [&](int a, int b) {
            return window->getIndex().at(a).order < window->getIndex().at(b).order;
        });
        return ids;
    }
    /// The tabs in the sheet, in tab order.
    std::vector<std::string> tabs() const {
        std::vector<std::string> titles;
        const auto& sheet = window->getSheet();
        for (int i = 0; i < sheet->getPageCount(); ++i)
            titles.push_back(std::dynamic_pointer_cast<GUIMinerPage>(sheet->getPage(i))->getTitle());
        return titles;
    }
    // Gives an empty title when the sheet has no current page, as with a group without points.
    std::string current() const {
        auto page = std::dynamic_pointer_cast<GUIMinerPage>(window->getSheet()->getCurrentPage());
        return page ? page->getTitle() : "";
    }
    // Searches all three pages, including those whose tab is not in the sheet at the moment. An id
    // without a row gives null.
    std::shared_ptr<GUIMinerListItem> row(int id) const {
        for (int tab = 0; tab < 3; ++tab) {
            const auto& list = window->getPage(tab)->getList();
            for (int i = 0; i < list->getItemCount(); ++i)
                if (auto r = std::dynamic_pointer_cast<GUIMinerListItem>(list->getItemAt(i)))
                    if (r->getFarmPointId() == id) return r;
        }
        return nullptr;
    }
    // Hands the row the click its button would report, then flushes so that queued events are
    // delivered before the test goes on. The ASSERT ends this helper only, not the test that
    // called it.
    void click(const std::shared_ptr<GUIMinerListItem>& r) {
        ASSERT_TRUE(r->getActionButton());
        r->onWidgetEvent(r->getActionButton().get(), GUIMinerListItem::kUiAction, GUIWidget::kUiClicked, {});
        flush();
    }
    // The id travels as an int. The flush delivers the event at once, so the caller can check the
    // window on its next line.
    void post(int event, int id) {
        Model::getInstance()->post(event, {{"id", id}});
        flush();
    }

    std::shared_ptr<GUIMinerWindow> window;
};

TEST_F(MinerWindow, RowsAreSortedIntoTheTabsTheirRecordsName) {
    // Three cases in one group: an own finished point goes to the mined tab, while a point mined
    // by someone else and a point without a record both count as deposits.
    own(record(kSecond, 2));
    auto theirs = record(kDeep, 1, 9000);
    theirs->setOwner(person("Рудокоп"));
    area(theirs);
    window->setup(kGroup);
    EXPECT_TRUE(window->isOpen());
    // No own point is being mined, so the middle tab is left out of the sheet.
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Добыто", "Месторождения"}));
    EXPECT_EQ(current(), "Добыто");
    EXPECT_EQ(rowsOf(kMinerTabMined), std::vector<int>{kSecond});
    EXPECT_EQ(rowsOf(kMinerTabDeposits), (std::vector<int>{kFree, kDeep}));
    EXPECT_EQ(window->getTitleLabel()->getText(), "Добыто");
    // A group without points opens with its title and no tab.
    window->close();
    window->setup(kGroup + 1);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSheet()->getPageCount(), 0);
}

TEST_F(MinerWindow, ARowChangingItsTabMovesAndTheTabsFollow) {
    // Kept in a variable because the test later finishes the same mining by changing this record.
    auto mining = record(kFree, 1, 9000);
    own(mining);
    window->setup(kGroup);
    ASSERT_EQ(tabs(), (std::vector<std::string>{"Добывается", "Месторождения"}));
    // Leaves the tab opened by default, so the checks below can tell whether a change of tabs also
    // changes the page being shown.
    window->getSheet()->selectPage(window->getPage(kMinerTabDeposits));

    // Kept tab: rebuilt in place, nothing moves.
    auto before = row(kSecond);
    post(BusEvent::kAreaFarmPointChanged, kSecond);
    // Compares the pointers: the row object itself has to survive the refresh, not merely a row
    // with the same id.
    EXPECT_EQ(row(kSecond), before);
    EXPECT_EQ(rowsOf(kMinerTabDeposits), (std::vector<int>{kSecond, kDeep}));

    // The only row being mined is finished: it goes to "Добыто", "Добывается" goes, the page
    // shown stays.
    mining->setState(2);
    // The record changed above is the very object in the user's map, so the event needs to carry
    // no more than the id.
    post(BusEvent::kFarmPointChanged, kFree);
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Добыто", "Месторождения"}));
    EXPECT_EQ(current(), "Месторождения");
    EXPECT_EQ(rowsOf(kMinerTabMined), std::vector<int>{kFree});

    // Taken: back to the deposits at its group position.
    user()->getData().m_farmPoints.clear();
    // With no record left the point is free again. It stood on another tab in between, yet has to
    // come back ahead of kSecond and kDeep.
    post(BusEvent::kFarmPointChanged, kFree);
    EXPECT_EQ(tabs(), std::vector<std::string>{"Месторождения"});
    EXPECT_EQ(rowsOf(kMinerTabDeposits), (std::vector<int>{kFree, kSecond, kDeep}));
    auto list = window->getPage(kMinerTabDeposits)->getList();
    ASSERT_EQ(list->getItemCount(), 3);
    // Laid out top to bottom in the group's order.
    EXPECT_GT(list->getItemAt(0)->getPosition().y + 0.f, -1.f);
    // rowsOf sorts by itself and cannot prove the layout, so the real positions are read. In
    // cocos2d y grows upwards, so an earlier row has the greater y.
    std::vector<float> heights;
    for (int id : {kFree, kSecond, kDeep}) heights.push_back(row(id)->getPosition().y);
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
}

TEST_F(MinerWindow, EventsOfOtherPointsOrWhileClosedChangeNothing) {
    auto mining = record(kFree, 1, 9000);
    own(mining);
    window->setup(kGroup);
    // Finishes the mining without announcing it. If one of the events below were wrongly taken up,
    // the row would be rebuilt from this state and leave its tab.
    mining->setState(2);
    post(BusEvent::kFarmPointChanged, 99);
    post(BusEvent::kFarmPointChanged, 0);
    // The digits of kFree as a string: an id of the wrong type must not be matched to the row.
    Model::getInstance()->post(BusEvent::kFarmPointChanged, {{"id", std::string("31")}});
    flush();
    EXPECT_EQ(rowsOf(kMinerTabInProgress), std::vector<int>{kFree});
    window->close();
    post(BusEvent::kFarmPointChanged, kFree);
    // Closing empties the index, and an event for a point of the former group must not fill it
    // again.
    EXPECT_TRUE(window->getIndex().empty());
}

TEST_F(MinerWindow, RowsShowTheirTextsAndButtonsByTheRecords) {
    const double now = getServerTime();
    // 5400 seconds ahead of the fixed clock gives the 1 h 30 min that the countdown label is
    // checked for.
    auto fought = record(kSecond, 1, now + 5400);
    fought->setOwner(person("Рудокоп"));
    fought->setFightId("f-7");
    area(fought);
    window->setup(kGroup);

    // Short of mastery by 3: the number in the warning colour and no button.
    auto deep = row(kDeep);
    // The missing button is the point here: at 497 the row offers no action, only the number of
    // points still needed.
    EXPECT_FALSE(deep->getActionButton());
    EXPECT_EQ(deep->getMasteryText(), "Не хватает мастерства: <font color=#B03336>3</font>");
    // A free point within the mastery: the green start button, at least s(360) wide.
    auto free = row(kFree);
    ASSERT_TRUE(free->getActionButton());
    EXPECT_EQ(free->getAction(), MinerRowAction::StartMining);
    EXPECT_GE(free->getActionButton()->getWidth(), S(360.f));
    EXPECT_TRUE(free->getMasteryText().empty());
    EXPECT_FALSE(free->getCountdown().isRunning());

    // Another's point with a fight: the red text, joining, the holder with the info button and
    // the countdown of 1 h 30 min.
    auto other = row(kSecond);
    // State 1 alone does not move a row to the tab of running work; the point is held by somebody
    // else, so it stays a deposit.
    EXPECT_EQ(other->getTab(), kMinerTabDeposits);
    EXPECT_EQ(other->getFightText(), "За точку идет бой");
    EXPECT_EQ(other->getAction(), MinerRowAction::JoinFight);
    ASSERT_TRUE(other->getHolderLine());
    EXPECT_TRUE(other->getInfoButton());
    ASSERT_TRUE(other->getCountdownLabel());
    EXPECT_EQ(other->getCountdownLabel()->getText(), Utils::formatDuration(5400, false, 2));

    // The mend: the record replaced after the refresh; the click takes the current fight id.
    auto replaced = record(kSecond, 1, now + 5400);
    // A new object under the same id. After area(replaced) and fought.reset() neither the map nor
    // the test holds the old record, and no event announces the change, so the row has to look the
    // record up at the click to get "f-8".
    replaced->setOwner(person("Рудокоп"));
    replaced->setFightId("f-8");
    area(replaced);
    fought.reset();
    click(other);
    ASSERT_TRUE(gui->getAttackUserDialog());
    const auto handler = gui->getAttackUserDialog()->getChoiceHandler();
    ASSERT_TRUE(handler);
    // The click only opens the dialog. Other commands may have gone out by now, but "attack" must
    // wait for the choice.
    EXPECT_TRUE(sent.empty() || sent.back().get("cmd").toString() != "attack") << "sent before the choice";
    sent.clear();
    // Makes the choice in the dialog's place; the 4 has to come out as the assaultId of the
    // command.
    handler(4);
    ASSERT_EQ(sent.size(), 1u) << sent[0].get("cmd").toString();
    EXPECT_EQ(sent[0].get("cmd").toString(), "attack");
    EXPECT_EQ(sent[0].get("fightId").toString(), "f-8");
    EXPECT_EQ(sent[0].get("team").toInt(), 0);
    EXPECT_EQ(sent[0].get("assaultId").toInt(), 4);

    // The info button asks for the holder's public data.
    sent.clear();
    other->onWidgetEvent(other->getInfoButton().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_FALSE(sent.empty());
    // The last command is checked, since the click may send more than one.
    EXPECT_EQ(sent.back().get("nick").toString(), "Рудокоп");
}

TEST_F(MinerWindow, ActionsOfOwnAndOthersPoints) {
    const double now = getServerTime();
    // Own mining challenged: defend sends "attack" without an assault.
    auto mine = record(kFree, 1, now + 60);
    // The own map and the area map both get a record for kFree. The own one puts the row on the
    // tab of running work, the area one brings the pretender and the fight.
    own(mine);
    auto challenged = record(kFree, 1, now + 60);
    // The nick equals the user's name from SetUp, so the owner is the player and the row names the
    // pretender as the holder instead.
    challenged->setOwner(person("Тестер"));
    challenged->setPretender(person("Рудокоп"));
    challenged->setFightId("farm-9");
    area(challenged);
    // Another's point without a fight: attacking opens the seed window. A bot's point (no
    // owner nick): the bot's title and level.
    auto held = record(kSecond, 1, now + 60);
    held->setOwner(person("Рудокоп"));
    area(held);
    // No owner is set, so the row falls back on the bot named by the farm's attackBotTplId.
    area(record(kDeep, 1, now + 60));
    // Covers the 3 points kDeep lacks at 497. It has to be set before setup, which builds the
    // rows.
    user()->getData().m_attrs["rep40"] = 600;
    window->setup(kGroup);

    auto defended = row(kFree);
    EXPECT_EQ(defended->getTab(), kMinerTabInProgress);
    EXPECT_EQ(defended->getAction(), MinerRowAction::Defend);
    EXPECT_EQ(defended->getHolder().m_fields.getString(2), "Рудокоп");
    click(defended);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "attack");
    EXPECT_EQ(sent[0].get("fightId").toString(), "farm-9");
    // The field is absent, not zero; joining another's fight sends the chosen assault instead.
    EXPECT_TRUE(sent[0].get("assaultId").isUndefined());

    auto attacked = row(kSecond);
    EXPECT_EQ(attacked->getAction(), MinerRowAction::Attack);
    // Forgets the calls made so far, so that the seed window found below can only come from this
    // click.
    callRecorder.clear();
    click(attacked);
    bool seedWindow = false;
    // Looks for one matching call among all of them, since the click may touch other windows as
    // well.
    for (const auto& call : callRecorder.calls())
        seedWindow |= call.cls == "GUIFarmSeedWindow" && call.op == "setup";
    EXPECT_TRUE(seedWindow);

    auto bot = row(kDeep);
    EXPECT_FALSE(bot->hasHolder());
    bool botLabel = false;
    // The bot has no holder line; its text is a plain label among the direct children of the right
    // part, put together from the template's title and level 12.
    for (const auto& child : bot->getRightPart()->getChildren())
        if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) botLabel |= label->getText() == "Тролль [12]";
    EXPECT_TRUE(botLabel);
}

TEST_F(MinerWindow, AFinishedPointNamesItsProductsAndIsTaken) {
    auto done = record(kFree, 2);
    // Products are keyed by item template and hold the count. The second record below gets none:
    // its row still names the item of the point's resource, with a count of 0.
    AmfLongMap<int> products;
    products[kOreItem] = 3;
    done->setProducts(products);
    own(done);
    own(record(kSecond, 2));
    window->setup(kGroup);
    EXPECT_EQ(row(kFree)->getMinedText(), "Вы добыли: Бурая руда (3 шт.)");
    EXPECT_EQ(row(kSecond)->getMinedText(), "Вы добыли: Бурая руда (0 шт.)");
    click(row(kFree));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "gatherFarmPoint");
    EXPECT_EQ(sent[0].get("farmPointId").toInt(), kFree);
    // An ordinary taking of the products sends cleanup as false.
    EXPECT_FALSE(sent[0].get("cleanup").toBool());
}

}  // namespace
}  // namespace qm::test
