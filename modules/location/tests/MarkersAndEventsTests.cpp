// The map objects' markers (quest statuses, follow icons of the current goal, rings, the slot's
// player) and the map's bus events: zone files, the server's roaming bots, statues and the
// battleground slots that the location's users fill.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "gui/GUISprite.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/StatueObject.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/ActionPointer.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "user/BgVO.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"

namespace qm::test {
namespace {

// The tests put this area on the same zone file as the player's area, and the third area on a
// different one. All three ids must differ.
constexpr int kOtherArea = 8;
constexpr int kThirdArea = 9;
constexpr int kTalk = 1;
// The number itself turns up in the expectations: an object whose link is in this status gets the
// fight id "2".
constexpr int kInFight = 2;
const char* const kZones = "zones/shared.amf";
const char* const kOtherZones = "zones/other.amf";

/// An SWF object or a bot on a link, filed in its map list directly (no description needed).
template <class Base>
class Linked : public Base {
public:
    // Sets the inherited link id without initFromLink(), so no link is looked up and no
    // description is read. The id is all that the map's status and goal code needs to match these
    // objects.
    Linked(AreaMap* map, int linkId) : Base(map) { this->m_linkId = linkId; }
};

class MarkersTest : public LocationTest {
protected:
    // The base fixture comes first because the map and the stored tables need its world. The
    // statuses are stored under their names, so the numbers used in the tests must agree with this
    // table.
    void SetUp() override {
        LocationTest::SetUp();
        map = makeAreaMap();
        AmfMap<AmfMap<int>> enums;
        enums["questStatus"]["none"] = 0;
        enums["questStatus"]["availableTalk"] = kTalk;
        enums["questStatus"]["inFight"] = kInFight;
        store(&World::setEnum, std::move(enums));
    }
    void TearDown() override {
        // The map goes before the base fixture takes the world down, because destroying its
        // objects still detaches icons and tooltips.
        map.reset();
        LocationTest::TearDown();
    }

    // The map's list and the returned pointer share the object. The pointer keeps the concrete
    // type, so a test can call members that the list's base type does not offer.
    template <class Base>
    std::shared_ptr<Linked<Base>> file(AreaMap::ObjectList& list, int linkId) {
        auto object = std::make_shared<Linked<Base>>(map.get(), linkId);
        list.push_back(object);
        return object;
    }
    /// Areas (id, zones file) and "areaBots" (id, area, bot template, zone).
    void storeAreas(std::initializer_list<std::pair<int, std::string>> rows) {
        AmfLongMap<Area> areas;
        for (const auto& row : rows)
            areas[row.first] = Area(object({{"id", row.first}, {"zones", row.second}}));
        store(&World::setAreas, std::move(areas));
    }
    void storeAreaBots(std::initializer_list<std::tuple<int, int, int, std::string>> rows) {
        // Each row ties a bot to an area, to the template that goals refer to, and to a zone by
        // its name in the area's file. The client data is left empty, so nothing in it affects the
        // result.
        AmfLongMap<AreaBot> bots;
        for (const auto& row : rows)
            bots[std::get<0>(row)] = AreaBot(object({{"id", std::get<0>(row)},
                                                     {"areaId", std::get<1>(row)},
                                                     {"botTplId", std::get<2>(row)},
                                                     {"zone", std::get<3>(row)},
                                                     {"clientData", ""}}));
        store(&World::setAreaBots, std::move(bots));
    }
    /// Event 281 with server bots (server id, "areaBots" id, fight id).
    void botsArrive(std::initializer_list<std::tuple<int, int, std::string>> rows) {
        // The event carries this exact container type under "bots". A value of another type is
        // ignored by the map, so changing the type here would make the tests see no bots at all.
        AmfLongMap<AreaBotInfo> bots;
        for (const auto& row : rows)
            bots[std::get<0>(row)] = AreaBotInfo(object({{"id", std::get<0>(row)},
                                                         {"areaBotId", std::get<1>(row)},
                                                         {"fightId", std::get<2>(row)},
                                                         {"npc", 0}}));
        map->onEvent(BusEvent::kAreaBots, nullptr, {{"bots", bots}});
    }
    /// A zone file with the zones (name, subdivs); each has one empty cell.
    static std::shared_ptr<cocos2d::CCData> zoneFile(
        std::initializer_list<std::pair<std::string, int>> zones) {
        // Encoding happens twice: each zone is a record encoded to bytes of its own, and those
        // byte arrays are the entries of "masks" in the outer file, which is encoded in turn.
        core::Amf file = object({});
        core::Amf& masks = file["masks"];
        masks.setKind(core::AmfKind::Array);
        for (const auto& zone : zones) {
            // The fill text holds one character per cell, row count squared: subdivs 4 gives 16
            // characters, a "0" followed by fifteen "1". Subdivs 0 gives an empty text, which is
            // why the first cell is written only after the check.
            std::string fills(static_cast<std::size_t>(zone.second * zone.second), '1');
            if (!fills.empty()) fills[0] = '0';
            core::Amf record = object({{"name", zone.first},
                                       {"x", 10},
                                       {"y", 20},
                                       {"width", 200},
                                       {"height", 100},
                                       {"subdivs", zone.second},
                                       {"color", 0},
                                       {"fills", fills}});
            core::Amf bytes;
            bytes.getByteArray() = record.encodeToVector();
            masks.append(bytes);
        }
        const std::vector<std::uint8_t> encoded = file.encodeToVector();
        // The encoded bytes live in a local vector, so the returned data needs its own copy of
        // them.
        return cocos2d::CCData::createWithCopy(encoded.data(), encoded.size());
    }
    void fileArrives(const std::string& url, bool success, const std::shared_ptr<cocos2d::CCData>& data) {
        map->onEvent(BusEvent::kResourceDataRead, nullptr,
                     {{"url", url}, {"success", success}, {"data", data}});
    }
    // The map's list holds base pointers, so each one is cast and anything that is not such a bot
    // is left out. The returned pointers keep the bots alive and in list order, which lets a test
    // check them after later events.
    std::vector<std::shared_ptr<BotObject2>> bots() const {
        std::vector<std::shared_ptr<BotObject2>> out;
        for (const auto& object : map->getBots())
            if (auto bot = std::dynamic_pointer_cast<BotObject2>(object)) out.push_back(bot);
        return out;
    }
    /// A goal whose template (area, hilights) is stored as task goal 1.
    GoalVO goal(int areaId, const std::string& hilights) {
        // Every call stores its template under id 1, so the goal made last decides what that id
        // means. A test should apply a goal before it makes the next one.
        AmfLongMap<TaskGoal> goals;
        goals[1] = TaskGoal(object({{"id", 1}, {"areaId", areaId}, {"hilights", hilights}}));
        store(&World::setTaskGoals, std::move(goals));
        PropertyBag record;
        // Field 0 of the record is the template id, which links the goal to the template stored
        // above.
        record[0] = 1;
        return GoalVO(record);
    }

    std::shared_ptr<AreaMap> map;
};

// ---------------------------------------------------------------------------------------------
// Quest statuses

TEST_F(MarkersTest, ALinkStatusReachesItsBotAndItsSwfObjectThroughBothBlocks) {
    // Link 5 describes both a bot and an SWF object, so one status has to reach two lists. Link 6
    // is there to catch a status that spreads to other links.
    storeLinks(
        {{5, kPlayerArea, 0, "{type: bot, src: 3}{type: swf, src: 4}"}, {6, kPlayerArea, 0, "{type: swf}"}});
    auto bot = file<BotObject2>(map->getBots(), 5);
    auto swf = file<SwfObject2>(map->getSwfObjects(), 5);
    auto other = file<SwfObject2>(map->getSwfObjects(), 6);

    // For this status both objects take the status number as their fight id, here "2".
    map->updateLinkQuestStatus(5, kInFight);
    EXPECT_EQ(bot->getFightId(), "2");
    EXPECT_EQ(swf->getFightId(), "2");
    ASSERT_TRUE(swf->getFightIcon());
    EXPECT_EQ(other->getFightId(), "") << "another link";

    // Going straight from inFight to availableTalk shows where the two kinds differ: the SWF
    // object swaps its fight for the talk icon, while the bot ignores the change.
    map->updateLinkQuestStatus(5, kTalk);
    EXPECT_EQ(swf->getQuestIcon(), "talk");
    EXPECT_TRUE(swf->getActionIcon()->isAnimating());
    EXPECT_EQ(swf->getFightId(), "") << "a status other than inFight clears an SWF object's fight";
    EXPECT_EQ(bot->getQuestIcon(), "") << "a bot never gets a talk icon from a status";
    EXPECT_EQ(bot->getFightId(), "2") << "a bot keeps its fight for a non-zero status";

    // Status 0 is the one that resets both kinds, so a bot that was in a fight needs it before its
    // fight ends.
    map->updateLinkQuestStatus(5, 0);
    EXPECT_EQ(swf->getQuestIcon(), "") << "the talk icon goes with availableTalk";
    EXPECT_FALSE(swf->getActionIcon()->isAnimating());
    EXPECT_EQ(bot->getFightId(), "") << "status 0 clears the bot's fight";

    map->updateLinkQuestStatus(99, kTalk);  // no such link: nothing
    EXPECT_EQ(swf->getQuestIcon(), "");
}

TEST_F(MarkersTest, EachKeptLinkOfASetReachesOnlyItsOwnObjects) {
    storeLinks({{3, kPlayerArea, 0, "{type: bot, src: 3}{type: swf}"},
                {5, kPlayerArea, 0, "{type: swf}"},
                {7, kPlayerArea, 0, "{type: bot, src: 3}{type: swf}"},
                {9, kPlayerArea, 0, "{type: swf}"}});
    // Status 0 first makes the links known to the map, so the second call treats them as kept and
    // updates objects instead of making them. The objects below are filed after this call for the
    // same reason.
    map->applyLinks({{3, 0}, {5, 0}, {7, 0}});
    // Objects filed out of link order, and one of a link outside the set.
    std::vector<std::pair<int, std::shared_ptr<SwfObject2>>> swfs;
    // The order is mixed and link 3 appears twice, so a search that expects sorted links, or that
    // stops at the first match, would leave an object without its status. Link 9 is stored but not
    // in the set.
    for (int link : {7, 3, 9, 5, 3}) swfs.emplace_back(link, file<SwfObject2>(map->getSwfObjects(), link));
    std::vector<std::pair<int, std::shared_ptr<BotObject2>>> bots;
    for (int link : {7, 5, 3}) bots.emplace_back(link, file<BotObject2>(map->getBots(), link));

    map->applyLinks({{3, kInFight}, {5, kInFight}, {7, kTalk}});
    // For each link, the first text is the expected fight id and the second the expected quest
    // icon.
    const std::map<int, std::pair<std::string, std::string>> expected{
        {3, {"2", ""}}, {5, {"2", ""}}, {7, {"", "talk"}}, {9, {"", ""}}};
    for (const auto& [link, swf] : swfs) {
        EXPECT_EQ(swf->getFightId(), expected.at(link).first) << "link " << link;
        EXPECT_EQ(swf->getQuestIcon(), expected.at(link).second) << "link " << link;
    }
    // Link 5 has no "bot" block: its bot keeps no status.
    for (const auto& [link, bot] : bots)
        EXPECT_EQ(bot->getFightId(), link == 3 ? "2" : "") << "link " << link;
}

TEST_F(MarkersTest, NewObjectsTakeTheirLinksStatusWhenTheyAreMade) {
    storeLinks({{5, kPlayerArea, 0, "{type: bot, src: 3}{type: swf, src: 4}"}});
    // The object does not exist before this call, so its icon proves that a link's status is
    // applied after its objects are made, not just to those already there.
    map->applyLinks({{5, kTalk}});
    ASSERT_EQ(map->getSwfObjects().size(), 1u);
    EXPECT_EQ(map->getSwfObjects().front()->getQuestIcon(), "talk");
    map->applyLinks({{5, kInFight}});  // kept link: its status again
    EXPECT_EQ(std::dynamic_pointer_cast<SwfObject2>(map->getSwfObjects().front())->getFightId(), "2");
    EXPECT_EQ(map->getSwfObjects().front()->getQuestIcon(), "");
}

TEST_F(MarkersTest, AnEmptyFollowIconUntracksAndGivesTheActionIconBackToTheStatus) {
    auto swf = file<SwfObject2>(map->getSwfObjects(), 5);
    // The status icon is set first and hidden by the follow icon. Clearing the follow icon must
    // bring it back, although nobody sets it again.
    swf->setStatusIcon("attack");
    swf->setFollowIcon("talk", 3.f, 4.f);
    EXPECT_TRUE(swf->isTracked());
    EXPECT_EQ(swf->getFollowIconOffset().x, 3.f);
    EXPECT_EQ(swf->getFollowIconOffset().y, -4.f);
    swf->setFollowIcon("", 0.f, 0.f);
    EXPECT_FALSE(swf->isTracked());
    EXPECT_EQ(swf->getFollowIcon(), "");
    EXPECT_TRUE(swf->getActionIcon()->isAnimating()) << "the status icon shows again";
    EXPECT_EQ(swf->getActionIcon()->getParent(), map.get());
}

TEST_F(MarkersTest, RingsAndTooltips) {
    // The kind is compared exactly: "elite" and "boss" give a ring, while other spellings and an
    // empty kind give none.
    const struct {
        const char* kind;
        bool ring;
    } cases[] = {{"elite", true}, {"boss", true}, {"Elite", false}, {"BOSS", false}, {"", false}};
    for (const auto& c : cases) {
        MapObject object(MapObject::kBot, map.get());
        object.setRing(c.kind);
        EXPECT_EQ(object.getRing() != nullptr, c.ring) << c.kind;
    }
    auto slot = file<SwfObject2>(map->getSwfObjects(), 0);
    // Setting the player also fills the tooltip: its text becomes the nick, and the slot reports a
    // tooltip without being told to.
    slot->setPlayerRecord(BaseUser(object({{"id", 42}, {"nick", "Ратибор"}})));
    EXPECT_EQ(slot->getPlayerRecordId(), 42);
    EXPECT_EQ(boost::any_cast<std::string>(slot->getTooltipParams().at("text")), "Ратибор");
    EXPECT_TRUE(slot->hasTooltip());
    slot->setHasTooltip(false);
    EXPECT_FALSE(slot->hasTooltip());
    // The string is spelled out because any_cast matches the exact stored type; a bare literal
    // would be stored as characters and the cast below would throw.
    EventParams params{{"type", std::string("farm")}};
    slot->setTooltipParams(params);
    EXPECT_EQ(boost::any_cast<std::string>(slot->getTooltipParams().at("type")), "farm");
}

// ---------------------------------------------------------------------------------------------
// Goals

TEST_F(MarkersTest, BotTargetsFollowOnlyOnTheGoalsAreaLinkTargetsEverywhere) {
    storeAreas({{kPlayerArea, kZones}});
    // The two bots share an area and a zone and differ in their template, 3 and 4, which is what a
    // goal's bot target names.
    storeAreaBots({{1, kPlayerArea, 3, "z"}, {2, kPlayerArea, 4, "z"}});
    map->setArea(kPlayerArea);
    botsArrive({{101, 1, ""}, {102, 2, ""}});
    // The region and the SWF object share link 5, so a single link target has to mark both of
    // them. The object on link 6 must stay unmarked.
    auto region = file<RazmapObject2>(map->getRazmapObjects(), 5);
    auto swf = file<SwfObject2>(map->getSwfObjects(), 5);
    auto elsewhere = file<SwfObject2>(map->getSwfObjects(), 6);
    const std::string hilights =
        "{type: bot, src: 3, status: attack}{type: areaLink, src: 5, status: talk, "
        "iconX: 4, iconY: 6}";
    // Area 0 means that the goal is not tied to an area. The order matters: the bot already
    // follows when the last case runs, so that case also proves that applying a goal takes away
    // the icons of the one before.
    const struct {
        int goalArea;
        bool botFollows;
    } cases[] = {{0, true}, {kPlayerArea, true}, {kOtherArea, false}};
    for (const auto& c : cases) {
        map->applyGoal(goal(c.goalArea, hilights));
        const auto all = bots();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0]->getFollowIcon(), c.botFollows ? "attack" : "") << c.goalArea;
        EXPECT_EQ(all[0]->isTracked(), c.botFollows) << c.goalArea;
        EXPECT_EQ(all[1]->getFollowIcon(), "") << "another template";
        EXPECT_EQ(swf->getFollowIcon(), "talk") << c.goalArea;
        EXPECT_EQ(region->getFollowIcon(), "talk") << c.goalArea;
        EXPECT_EQ(swf->getFollowIconOffset().x, 4.f);
        EXPECT_EQ(swf->getFollowIconOffset().y, -6.f);
        EXPECT_EQ(elsewhere->getFollowIcon(), "");
    }
    // A default goal has no template and therefore no targets, which makes it the way to clear the
    // markers.
    map->applyGoal(GoalVO());
    EXPECT_EQ(swf->getFollowIcon(), "") << "an empty goal clears every follow icon";
    EXPECT_FALSE(swf->isTracked());
    EXPECT_EQ(map->getCurrentGoal().getTemplate(), nullptr);
}

TEST_F(MarkersTest, ANewServerBotThatIsAGoalTargetGetsItsFollowIcon) {
    storeAreas({{kPlayerArea, kZones}});
    storeAreaBots({{1, kPlayerArea, 3, "z"}});
    map->setArea(kPlayerArea);
    // The goal is applied while the map has no bots. The icon can therefore come only from the
    // arrival of the bot, which has to check the current goal by itself.
    map->applyGoal(goal(0, "{type: bot, src: 3, status: attack}"));
    botsArrive({{101, 1, ""}});
    ASSERT_EQ(bots().size(), 1u);
    EXPECT_EQ(bots()[0]->getFollowIcon(), "attack");
}

TEST_F(MarkersTest, TaskTargetsFollowTheFirstUnfinishedTasksUnreachedGoal) {
    // Both goals point to link 5 but carry different icons, so the icon on that one object tells
    // which task was followed.
    AmfLongMap<TaskGoal> goals;
    goals[1] =
        TaskGoal(object({{"id", 1}, {"taskId", 1}, {"hilights", "{type: areaLink, src: 5, status: a}"}}));
    goals[2] =
        TaskGoal(object({{"id", 2}, {"taskId", 2}, {"hilights", "{type: areaLink, src: 5, status: b}"}}));
    store(&World::setTaskGoals, std::move(goals));
    // Task, goal and template share one id. Field 2 of the goal record says whether the goal is
    // reached, and it is wrapped in an optional because the record is read back by its exact type.
    const auto task = [](int id, bool finished, bool reached) {
        PropertyBag goalRecord;
        goalRecord[0] = id;
        goalRecord[2] = boost::optional<bool>(reached);
        TaskVO t;
        t.setTaskId(id);
        t.setFinished(finished);
        t.setFollowedGoalId(id);
        t.setGoals({{id, GoalVO(goalRecord)}});
        return t;
    };
    auto area = std::make_shared<GUIMainArea>(map);
    area->init();
    auto swf = file<SwfObject2>(map->getSwfObjects(), 5);
    // A reference into the user's own data, so assigning to it below changes what
    // updateTaskTargets() reads.
    std::map<int, TaskVO>& tasks = world->getUserVO()->getData().m_tasks;
    const struct {
        bool firstFinished;
        bool firstReached;
        const char* icon;
    } cases[] = {{false, false, "a"}, {true, false, "b"}, {false, true, ""}};
    // In the first case task 1 is open and gives "a". When it is finished, task 2 takes over with
    // "b". When task 1 is unfinished but its goal is reached, the icon is empty: the search stops
    // at the first unfinished task and does not go on to task 2.
    for (const auto& c : cases) {
        tasks = {{1, task(1, c.firstFinished, c.firstReached)}, {2, task(2, false, false)}};
        area->updateTaskTargets();
        EXPECT_EQ(swf->getFollowIcon(), c.icon) << c.firstFinished << c.firstReached;
    }
    // The tasks belong to the user and not to the map, so destroying the map would not remove
    // them.
    tasks.clear();
}

// ---------------------------------------------------------------------------------------------
// Zone files and server bots

TEST_F(MarkersTest, BotsOfOneZoneFileWaitForItAndArePlacedWhenItArrives) {
    storeAreas({{kPlayerArea, kZones}});
    // All three zones are in the same file, so the bots wait for a single download.
    storeAreaBots({{1, kPlayerArea, 3, "north"}, {2, kPlayerArea, 4, "south"}, {3, kPlayerArea, 4, "flat"}});
    map->setArea(kPlayerArea);
    botsArrive({{101, 1, ""}, {102, 2, ""}, {103, 3, ""}});
    ASSERT_EQ(bots().size(), 3u);
    // The empty entry made for the file marks it as requested, which keeps the second and third
    // bot from asking for it again.
    EXPECT_EQ(map->getZoneFiles().size(), 1u) << "one entry: one request";
    EXPECT_TRUE(map->getZoneFiles().at(kZones).empty());

    fileArrives("zones/unknown.amf", true, zoneFile({{"north", 4}}));
    EXPECT_TRUE(map->getZoneFiles().at(kZones).empty()) << "not a file of the map";
    // The data is valid here and only the success flag is false, so it must be the flag that stops
    // the file from being read.
    fileArrives(kZones, false, zoneFile({{"north", 4}}));
    EXPECT_TRUE(map->getZoneFiles().at(kZones).empty()) << "a failed download leaves the empty entry";
    EXPECT_FALSE(bots()[0]->getZone().valid);

    // All three zones are filed, even the one without cells, but a bot gets a valid zone only if
    // there is somewhere to place it.
    fileArrives(kZones, true, zoneFile({{"north", 4}, {"south", 5}, {"flat", 0}}));
    EXPECT_EQ(map->getZoneFiles().at(kZones).size(), 3u);
    EXPECT_TRUE(bots()[0]->getZone().valid);
    EXPECT_TRUE(bots()[1]->getZone().valid);
    EXPECT_FALSE(bots()[2]->getZone().valid) << "a zone of subdivs 0 leaves its bot standing";
}

TEST_F(MarkersTest, BadZoneFileEventsChangeNothing) {
    storeAreas({{kPlayerArea, kZones}});
    map->setArea(kPlayerArea);
    // In order: no parameters, a url that is a number, a success flag that is an int and not a
    // bool, no data, data of another type, and bytes that are not a zone file. The url is
    // otherwise the map's own, so a row is not dropped merely for being an unknown file.
    const std::vector<EventParams> bad = {
        {},
        {{"url", 5}, {"success", true}},
        {{"url", std::string(kZones)}, {"success", 1}, {"data", zoneFile({{"north", 4}})}},
        {{"url", std::string(kZones)}, {"success", true}},
        {{"url", std::string(kZones)}, {"success", true}, {"data", std::string("bytes")}},
        {{"url", std::string(kZones)},
         {"success", true},
         {"data", cocos2d::CCData::createWithCopy("\x0a\x0b", 2)}},
    };
    for (const EventParams& params : bad) {
        map->onEvent(BusEvent::kResourceDataRead, nullptr, params);
        // at() also checks that the entry is still there, since it would throw if a bad event had
        // removed it.
        EXPECT_TRUE(map->getZoneFiles().at(kZones).empty());
    }
}

TEST_F(MarkersTest, ServerBotsJoinByAreaOrSharedZoneFileAndUpdateTheirFight) {
    // Areas of the same file share their zones, so the second area's bots can be shown on this
    // map. The third area has a file of its own.
    storeAreas({{kPlayerArea, kZones}, {kOtherArea, kZones}, {kThirdArea, kOtherZones}});
    storeAreaBots({{1, kPlayerArea, 3, "north"}, {2, kOtherArea, 3, "north"}, {3, kThirdArea, 3, "north"}});
    map->setArea(kPlayerArea);
    // Bot 101 is of the map's own area, 102 of the area with the same file, 103 of an area with
    // another file, and 104 names template row 77, which is not stored. The first two are kept.
    botsArrive({{101, 1, "f1"}, {102, 2, ""}, {103, 3, ""}, {104, 77, ""}});
    const auto all = bots();
    ASSERT_EQ(all.size(), 2u) << "a bot of another area and file, and one without template, are dropped";
    EXPECT_EQ(all[0]->getBotId(), 101);
    EXPECT_EQ(all[1]->getBotId(), 102) << "another area on the map's zone file";
    EXPECT_EQ(all[1]->getAreaId(), kOtherArea);
    EXPECT_EQ(all[0]->getFightId(), "f1");
    EXPECT_EQ(map->getZoneFiles().size(), 1u);

    // The same server id arriving again updates the bot in place. The pointers taken above must
    // therefore see the new fight id.
    botsArrive({{101, 1, ""}});
    EXPECT_EQ(bots().size(), 2u) << "an existing bot is not made again";
    EXPECT_EQ(all[0]->getFightId(), "") << "an empty fight id clears the fight";
    botsArrive({{101, 1, "f9"}});
    EXPECT_EQ(all[0]->getFightId(), "f9");

    // The ids match bots on the map but the area does not. Both have to agree before a bot is
    // removed.
    map->onEvent(BusEvent::kAreaBotsDead, nullptr,
                 {{"areaId", kThirdArea}, {"ids", std::vector<int>{101, 102}}});
    EXPECT_FALSE(all[0]->isRemoved()) << "another area's ids remove nothing";
    EXPECT_FALSE(all[1]->isRemoved());
    // The area is right this time and the id is a plain number instead of a list, so the event is
    // dropped for its type.
    map->onEvent(BusEvent::kAreaBotsDead, nullptr, {{"areaId", kOtherArea}, {"ids", 102}});
    EXPECT_FALSE(all[1]->isRemoved()) << "ids of another type";
    map->onEvent(BusEvent::kAreaBotsDead, nullptr, {{"areaId", kOtherArea}, {"ids", std::vector<int>{102}}});
    EXPECT_TRUE(all[1]->isRemoved());
    map->onEvent(BusEvent::kAreaBots, nullptr, {{"bots", 5}});  // wrong type: nothing
    // The count is still 2 although 102 is marked removed: the mark alone does not take a bot out
    // of the list.
    EXPECT_EQ(bots().size(), 2u);
}

TEST_F(MarkersTest, ServerBotsAreActivatedOnceTheLinksAreApplied) {
    storeAreas({{kPlayerArea, kZones}});
    storeAreaBots({{1, kPlayerArea, 3, "north"}});
    map->setArea(kPlayerArea);
    // Even an empty set of links counts as applied. Without this call the map would still be
    // waiting for its links, and the arrival of a bot would not show a new activation.
    map->applyLinks({});
    map->update(0.f);
    // The bot arrives after the first activation is over, so it has to ask for another one, which
    // the next update carries out.
    botsArrive({{101, 1, ""}});
    EXPECT_TRUE(map->isActivationPending());
    map->update(0.f);
    // Activated (the bot itself stays inactive until its clip has loaded; this one has no template).
    EXPECT_FALSE(map->isActivationPending());
    EXPECT_EQ(bots()[0]->getHideCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Statues

TEST_F(MarkersTest, StatuesAreFiledInTheSwfListWithOrWithoutTheirView) {
    // Statue 1 refers to the stored view 3 and statue 2 to view 99, which is not stored.
    AmfLongMap<StatueView> views;
    views[3] = StatueView(object({{"id", 3}, {"statueId", 1}, {"clientData", "type: swf"}}));
    store(&World::setStatueViews, std::move(views));
    // The outer key is the statue and the inner key its record. The event is read by this exact
    // nested type, as the text sent at the end shows: it is ignored and the list stays at 2.
    AmfLongMap<AmfLongMap<StatueData>> statues;
    statues[1][0] = StatueData(object({{"createTime", 10.0}, {"viewId", 3}}));
    statues[2][0] = StatueData(object({{"createTime", 10.0}, {"viewId", 99}}));
    map->onEvent(BusEvent::kStatuesInfo, nullptr, {{"statues", statues}});
    ASSERT_EQ(map->getSwfObjects().size(), 2u);
    // The statues are filed in the order of their ids, so the front one is statue 1, with the
    // view.
    auto first = std::dynamic_pointer_cast<StatueObject>(map->getSwfObjects().front());
    auto second = std::dynamic_pointer_cast<StatueObject>(map->getSwfObjects().back());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->getView(), nullptr);
    EXPECT_EQ(second->getView(), nullptr) << "a statue without view is still filed";
    EXPECT_EQ(second->getData().size(), 1u);
    map->onEvent(BusEvent::kStatuesInfo, nullptr, {{"statues", std::string("none")}});
    EXPECT_EQ(map->getSwfObjects().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Battleground slots

class SlotsTest : public MarkersTest {
protected:
    void SetUp() override {
        MarkersTest::SetUp();
        AmfLongMap<BgPhase> phases;
        // Phase 3 gets the panel name that marks it as the ancient capital. Slots are refreshed by
        // events only in such a phase, so the phases are stored before the player enters one.
        phases[3].m_fields[3] = std::string("ancientCapitalPanel");
        store(&World::setBgPhases, std::move(phases));
        // This colour is what makes a user a flag carrier, so it must be the same text that
        // users() gives to its carriers.
        core::Amf colours = object({{"1", "#FF0000"}});
        store(&World::setSettings, Settings(object({{"flagmanChatColors", colours}})));
        enterBattleground(3);
    }
    void TearDown() override {
        // The battleground and the chat users belong to the world's user, so they are reset while
        // the world still exists, before the base fixture ends it.
        user().getData().m_battleground = BgVO();
        user().getChat().clearUsers();
        MarkersTest::TearDown();
    }
    UserVO& user() { return *world->getUserVO(); }
    /// The player on team 1 with "Ally" on the team list.
    void enterBattleground(int phaseId) {
        core::Amf team(core::AmfKind::Array);
        team.append(object({{"id", 1}, {"nick", "Ally"}}));
        // Team 1 is the player's own. Users named on the team list are not opponents and never
        // fill a slot.
        user().getData().m_battleground =
            BgVO(object({{"phaseId", phaseId}, {"tplId", 4}, {"team", 1}, {"users", team}}));
    }
    /// The location's users (nick, fight id, flag carrier), ids in list order.
    void users(std::initializer_list<std::tuple<std::string, std::string, bool>> rows) {
        // Ids count up from 1 in the order of the rows, and the map is sorted by id, so the rows
        // are written in the order in which the location lists its users.
        std::map<int, BaseUser> list;
        int id = 0;
        for (const auto& row : rows) {
            ++id;
            list[id] = BaseUser(object({{"id", id},
                                        {"nick", std::get<0>(row)},
                                        {"fightId", std::get<1>(row)},
                                        {"chatColor", std::get<2>(row) ? "#FF0000" : "#FFFFFF"}}));
        }
        user().getChat().setUsers(list);
    }
    /// A slot with flags (user, flagman, fight, flag fight) and a team.
    std::shared_ptr<SwfObject2> slot(bool oppUser, bool flagman, bool fight, bool flagFight, int team = 0) {
        // Slots are filed with link id 0, since they are matched by their flags and team and not
        // by a link.
        auto object = file<SwfObject2>(map->getSwfObjects(), 0);
        object->setBattlegroundFlags(oppUser, flagman, fight, flagFight);
        object->setTeam(team);
        return object;
    }
    static std::string nick(const SwfObject2& slot) {
        // Field 2 is the nick. An unfilled slot has no such field, so its presence is checked
        // before it is read.
        return slot.getPlayerRecord().count(2) ? slot.getPlayerRecord().getString(2) : std::string();
    }
};

TEST_F(SlotsTest, OpposingUsersFillTheUserSlotsFromTheEndOfTheList) {
    // The list is walked backwards: Cid takes the first slot, Ally is passed over as a team mate,
    // and Bob takes the second. Ann is left without a slot. The slot without flags takes no part
    // and stays visible.
    users({{"Ann", "", false}, {"Bob", "", false}, {"Ally", "", false}, {"Cid", "", false}});
    auto a = slot(true, false, false, false);
    auto b = slot(true, false, false, false);
    auto plain = slot(false, false, false, false);
    map->recomputeBattlegroundSlots();
    EXPECT_EQ(nick(*a), "Cid");
    EXPECT_EQ(nick(*b), "Bob");
    EXPECT_FALSE(a->isHidden() || b->isHidden() || plain->isHidden());
    EXPECT_FALSE(map->isBgSlotsDirty());
}

TEST_F(SlotsTest, FlagCarriersFightsShowOnlyOnFlagFightSlots) {
    // Ann carries the flag in f2, so that fight belongs to the flag fight slot even though Bob,
    // who carries nothing, is in it too. The fights left for the three plain slots are f1 and f3,
    // and the third slot is hidden.
    users({{"Ann", "f2", true}, {"Bob", "f2", false}, {"Cid", "f1", false}, {"Dan", "f3", false}});
    auto fight1 = slot(false, false, true, false);
    auto fight2 = slot(false, false, true, false);
    auto fight3 = slot(false, false, true, false);
    auto flagFight = slot(false, false, false, true);
    auto flagman = slot(false, true, false, false);
    map->recomputeBattlegroundSlots();
    EXPECT_EQ(fight1->getFightId(), "f1");
    EXPECT_EQ(fight2->getFightId(), "f3") << "the flag carrier's fight is not on a fight slot";
    EXPECT_TRUE(fight3->isHidden());
    EXPECT_EQ(flagFight->getFightId(), "f2");
    // Ann is the sole carrier and she is fighting, so the slot for a free carrier has nobody to
    // show.
    EXPECT_TRUE(flagman->isHidden()) << "no flag carrier without fight";
}

TEST_F(SlotsTest, TeamSlotsOfTheOtherTeamAreHidden) {
    users({{"Ann", "", true}, {"Bob", "", false}});
    // The player is on team 1, so the slot of team 2 is hidden. A slot with team 0, like the
    // flagman's, is not bound to a side.
    auto mine = slot(true, false, false, false, 1);
    auto theirs = slot(true, false, false, false, 2);
    auto flagman = slot(false, true, false, false);
    map->recomputeBattlegroundSlots();
    EXPECT_FALSE(mine->isHidden());
    // Ann is a flag carrier and goes to the flagman slot, which leaves Bob for the user slot
    // although the list is walked from its end.
    EXPECT_EQ(nick(*mine), "Bob");
    EXPECT_TRUE(theirs->isHidden());
    EXPECT_EQ(nick(*flagman), "Ann");
}

TEST_F(SlotsTest, UserListEventsMarkTheSlotsDirtyOnlyInTheBattlegroundAndDrawingRecomputesOnce) {
    // With no users in the location the slot starts out hidden, so a nick seen later must come
    // from a later recompute.
    auto a = slot(true, false, false, false);
    map->recomputeBattlegroundSlots();
    EXPECT_TRUE(a->isHidden());

    enterBattleground(1);  // another phase: not the ancient capital
    map->onEvent(BusEvent::kChatUsers, nullptr, {{"users", std::string()}});
    EXPECT_FALSE(map->isBgSlotsDirty());

    enterBattleground(3);
    users({{"Ann", "", false}});
    // The parameters are empty: the event only marks the slots, and the users are read from the
    // chat when the map is drawn.
    map->onEvent(BusEvent::kChatUsersDiff, nullptr, {});
    EXPECT_TRUE(map->isBgSlotsDirty());
    map->drawLayer(0);
    EXPECT_FALSE(map->isBgSlotsDirty());
    EXPECT_EQ(nick(*a), "Ann");
    // The list changes without an event, so the old nick has to stay. This shows that drawing
    // relies on the mark and does not compare the lists.
    users({{"Bob", "", false}});
    map->drawLayer(0);
    EXPECT_EQ(nick(*a), "Ann") << "not dirty: nothing recomputed";
    map->onEvent(BusEvent::kChatUsers, nullptr, {});
    map->drawLayer(0);
    EXPECT_EQ(nick(*a), "Bob");
}

}  // namespace
}  // namespace qm::test
