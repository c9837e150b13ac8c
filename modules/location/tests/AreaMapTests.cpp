// The area map: the factory over link descriptions, activation and its queue order, the
// area-change wait, the gathering objects' reconciliation, look-ups, picking, tints and the
// drawing order (pixels read back from a render texture).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "modules/location/ClanWarObject.h"
#include "modules/location/FarmGroupObject.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/MinerFarmObject.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/ActionPointer.h"

namespace qm::test {
namespace {

using cocos2d::ccColor3B;
using cocos2d::CCPoint;
using Colour = std::vector<float>;

class AreaMapTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        map = makeAreaMap();
    }
    // The map listens to the model's events, so it goes before the base fixture is taken down.
    void TearDown() override {
        map.reset();
        LocationTest::TearDown();
    }
    void storeDelay(int seconds) {
        store(&World::setSettings, Settings(object({{"changeAreaDelay", seconds}})));
    }
    // Makes an object by hand, without filing it in a list of the map. The description is applied
    // whether or not the link exists. The object is given a plain pointer to the map, so it must
    // not be used after the map is reset; a test's local objects are gone before TearDown does
    // that.
    template <class T>
    std::shared_ptr<T> linked(int linkId, const std::string& description = "") {
        auto object = std::make_shared<T>(map.get());
        // Without a link the object is only configured.
        if (!object->initFromLink(linkId, description)) object->configure(description);
        return object;
    }
    // The link ids in queue order. Two objects made from one link give the same number twice,
    // which tests use to count them.
    std::vector<int> queueLinks() const {
        std::vector<int> out;
        for (const auto& object : map->getActivationQueue()) out.push_back(object->getLinkId());
        return out;
    }

    std::shared_ptr<AreaMap> map;
};

TEST_F(AreaMapTest, DescriptionsBecomeObjectsInTheirLists) {
    // The rows try the forms of a description: a bare one, two blocks, letter case and spaces,
    // types for other lists, another layer, and an empty one. Link 3 yields a single object, as
    // "SWF" in capitals is not taken while " swf " with spaces is. The statue of link 4 goes into
    // none of the lists checked below.
    storeLinks({{1, kPlayerArea, 0, "type: swf, x: 1"},
                {2, kPlayerArea, 0, "{type: bot, src: 1}{type: swf}"},
                {3, kPlayerArea, 0, "{type: SWF}{type:  swf }"},
                {4, kPlayerArea, 0, "{type: statue}{type: map, sub: 1}{type: button}"},
                {5, kPlayerArea, 0, "{type: swf, sub: 2}"},
                {6, kPlayerArea, 0, ""}});
    // Link 99 is not in the table and is passed over without stopping the rest.
    map->createObjectsForLinks({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {99, 0}});

    std::vector<int> swf;
    for (const auto& object : map->getSwfObjects()) {
        swf.push_back(object->getLinkId());
        EXPECT_NE(std::dynamic_pointer_cast<SwfObject2>(object), nullptr);
    }
    // Link 3 stands here once although it has two blocks, and the two of link 2 are split between
    // this list and the bots.
    EXPECT_EQ(swf, (std::vector<int>{1, 2, 3, 5}));
    ASSERT_EQ(map->getBots().size(), 1u);
    EXPECT_EQ(map->getBots().front()->getLinkId(), 2) << "both blocks of a link carry its id";
    EXPECT_EQ(map->getBots().front()->getKind(), MapObject::kBot);
    ASSERT_EQ(map->getRazmapObjects().size(), 1u);
    // The layer comes from "sub", and 1 sets this region apart from the objects of layer 0.
    EXPECT_EQ(map->getRazmapObjects().front()->getLayer(), 1);
    EXPECT_EQ(map->getButtons().size(), 1u);
    EXPECT_TRUE(map->getFarmObjects().empty());
    // Link 2 gives two entries, its bot and its SWF object. Link 5 is missing because it lies on
    // layer 1, and the region and the button of link 4 because of their kind.
    EXPECT_EQ(queueLinks(), (std::vector<int>{1, 2, 2, 3})) << "only SWF objects and bots of layer 0";
    EXPECT_TRUE(map->isActivationPending());

    // Even a frame of zero length empties the queue, so activation hangs on the frame and not on
    // the time passed.
    map->update(0.f);
    EXPECT_TRUE(map->getActivationQueue().empty());
    EXPECT_FALSE(map->isActivationPending());
    // Layer 0 asked its SWF objects to load (they have no picture here); layer 1 stays inactive.
    for (const auto& object : map->getSwfObjects())
        if (object->getLayer() != 0) EXPECT_TRUE(object->isInactive()) << object->getLinkId();
}

TEST_F(AreaMapTest, ActivationQueueSortsGatheringFirstThenByLink) {
    auto noLink = linked<SwfObject2>(0);
    auto nine = linked<SwfObject2>(9);
    auto farmA = std::make_shared<FarmPointObject>(map.get(), nullptr);
    auto three = linked<BotObject2>(3);
    auto five = linked<SwfObject2>(5);
    auto farmB = std::make_shared<FarmPointObject>(map.get(), nullptr);
    auto upstairs = linked<SwfObject2>(1, "sub: 1");
    // The objects are offered out of order, with the ninth link twice and one object of layer 1.
    // The element type is spelled out because the objects are of different classes.
    for (const std::shared_ptr<MapObject>& object :
         std::vector<std::shared_ptr<MapObject>>{noLink, nine, farmA, three, five, farmB, upstairs, nine})
        map->queueActivation(object);
    map->sortActivationQueue();
    // Gathering objects come first and keep the order in which they were queued; the others follow
    // by link id, where no link counts as 0: 0, 3, 5, 9. The repeated object stands once and the
    // one of layer 1 is not taken.
    const std::vector<std::shared_ptr<MapObject>> expected{farmA, farmB, noLink, three, five, nine};
    EXPECT_EQ(std::vector<std::shared_ptr<MapObject>>(map->getActivationQueue().begin(),
                                                      map->getActivationQueue().end()),
              expected);
}

TEST_F(AreaMapTest, AreaChangeWaitLocksLinksToOtherAreasUntilItEnds) {
    storeDelay(3);
    // The third value is the area the link leads to: 9 for link 1, while 0 means that it stays in
    // the area. Only the first two links get objects now; the third is kept for the time of the
    // wait.
    storeLinks({{1, kPlayerArea, 9, "type: swf"},
                {2, kPlayerArea, 0, "type: swf"},
                {3, kPlayerArea, 0, "type: swf"}});
    map->createObjectsForLinks({{1, 0}, {2, 0}});
    map->startAreaChangeDelay();
    // The clock of the fixture stands at 1000, and the delay of 3 seconds is added to it.
    EXPECT_EQ(map->getAreaChangeDelayEnd(), 1003.0);
    const auto one = map->findObjectByLink(1);
    const auto two = map->findObjectByLink(2);
    EXPECT_TRUE(one->isLocked());
    EXPECT_FALSE(two->isLocked());

    // An object made while the wait runs is locked at once, whatever its link leads to, unlike
    // link 2, which existed when the wait began.
    map->createObjectFromDescription(3, 0);
    const auto three = map->findObjectByLink(3);
    EXPECT_TRUE(three->isLocked()) << "made during the wait, though it stays in the area";

    // The end is judged by this clock, not by the frame times: at 1002.5 the lock holds, at 1003.5
    // it is off, although the two updates add up to only one second.
    now = 1002.5;
    map->update(0.5f);
    EXPECT_TRUE(one->isLocked());
    now = 1003.5;
    map->update(0.5f);
    EXPECT_FALSE(one->isLocked());
    EXPECT_FALSE(three->isLocked());
    EXPECT_FALSE(map->isAreaChangeDelayRunning());

    // This adds a second object for link 3, so the newest is read from the end of the list; a
    // look-up by link could give the older one.
    map->createObjectFromDescription(3, 0);
    EXPECT_FALSE(map->getSwfObjects().back()->isLocked());
}

TEST_F(AreaMapTest, GatheringObjectsFollowTheFarmPointsShown) {
    // Ids 11 and 12 are single points and 20 to 22 are groups; 30 is in neither table, so nothing
    // can be made for it.
    AmfLongMap<FarmPoint> points;
    for (int id : {11, 12}) points[id] = FarmPoint(object({{"id", id}, {"farmId", 1}}));
    store(&World::setFarmPoints, std::move(points));
    AmfLongMap<FarmPointGroup> groups;
    for (int id : {20, 21, 22}) groups[id] = FarmPointGroup(object({{"id", id}}));
    store(&World::setFarmPointGroups, std::move(groups));

    // With several blocks the last one decides. Group 20 ends in "swf" and becomes a group object,
    // 21 has the same blocks the other way round and becomes a miner region, and 22 ends in a
    // block without a type and gets no object.
    const std::map<int, std::string> shown{{11, "type: swf"},
                                           {12, ""},
                                           {20, "{type: map}{type: swf}"},
                                           {21, "{type: swf}{type: map}"},
                                           {22, "{type: swf}{sub: 1}"},
                                           {30, "type: swf"}};
    map->syncFarmObjects(shown);
    std::vector<int> tags;
    for (const auto& object : map->getFarmObjects()) {
        tags.push_back(object->getTag());
        EXPECT_EQ(object->getKind(), MapObject::kGathering);
    }
    EXPECT_EQ(tags, (std::vector<int>{11, 12, 20, 21})) << "22: the last block has no type; 30: unknown";
    // The list follows the ids, so the first is point 11, the one two steps on is group 20 and the
    // last is group 21.
    const auto& farms = map->getFarmObjects();
    EXPECT_NE(std::dynamic_pointer_cast<FarmPointObject>(farms.front()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FarmGroupObject>(*std::next(farms.begin(), 2)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MinerFarmObject>(farms.back()), nullptr);
    EXPECT_EQ(map->getActivationQueue().size(), 3u) << "the miner region is not queued";

    map->syncFarmObjects(shown);
    EXPECT_EQ(map->getFarmObjects().size(), 4u) << "nothing new the second time";

    // Objects that are no longer shown are marked as removed but stay in the list.
    map->syncFarmObjects({});
    for (const auto& object : map->getFarmObjects()) EXPECT_TRUE(object->isRemoved()) << object->getTag();

    map->syncFarmObjects({{11, "type: swf"}});
    // The four marked objects are still there and the new one for 11 comes after them: 4 + 1. A
    // marked object does not count as present, otherwise point 11 would get no new one.
    EXPECT_EQ(map->getFarmObjects().size(), 5u) << "a removed object is replaced by a new one";
    EXPECT_FALSE(map->getFarmObjects().back()->isRemoved());
}

TEST_F(AreaMapTest, ContestedFarmPointsBecomeClanWarObjects) {
    AmfMap<AmfMap<int>> enums;
    // The farm type that marks a contested point is looked up in this enum, so the test has to
    // supply it. Point 11 has farm 4 and matches, point 12 has farm 1 and does not.
    enums["farm"]["clanWar"] = 4;
    store(&World::setEnum, std::move(enums));
    AmfLongMap<FarmPoint> points;
    points[11] = FarmPoint(object({{"id", 11}, {"farmId", 4}}));
    points[12] = FarmPoint(object({{"id", 12}, {"farmId", 1}}));
    store(&World::setFarmPoints, std::move(points));
    map->createFarmObject("type: swf", 11);
    map->createFarmObject("type: swf", 12);
    ASSERT_EQ(map->getFarmObjects().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<ClanWarObject>(map->getFarmObjects().front()), nullptr);
    // The two objects have the same description, so only the farm type of the point can have made
    // the difference.
    EXPECT_EQ(std::dynamic_pointer_cast<ClanWarObject>(map->getFarmObjects().back()), nullptr);
}

TEST_F(AreaMapTest, LookUpsAndReset) {
    // Link 1 has both a bot and an SWF object, so a look-up by its id has two candidates.
    storeLinks({{1, kPlayerArea, 0, "{type: bot, src: 1}{type: swf}"}, {2, kPlayerArea, 0, "type: swf"}});
    map->createObjectsForLinks({{1, 0}, {2, 0}});
    EXPECT_EQ(map->findObjectByLink(1), map->getBots().front()) << "bots first";
    EXPECT_EQ(map->findObjectByLink(2), map->getSwfObjects().back());
    // 0 stands for no link, so it finds nothing.
    EXPECT_EQ(map->findObjectByLink(0), nullptr);
    EXPECT_EQ(map->findObjectByLink(3), nullptr);
    EXPECT_EQ(map->findBot(0, 0), map->getBots().front());
    EXPECT_EQ(map->findBot(5, 0), nullptr);

    EXPECT_FALSE(map->getFocusPoint().has_value());
    // This object has a focus point but no link, so it must not supply the point for the map. The
    // x of 40 read below is that of link 2.
    auto unlinked = linked<SwfObject2>(0);
    unlinked->setFocusPoint(CCPoint(1, 1));
    map->addSwfObject(unlinked);
    std::static_pointer_cast<SwfObject2>(map->getSwfObjects().back())->setFocusPoint(CCPoint(1, 1));
    std::static_pointer_cast<SwfObject2>(map->findObjectByLink(2))->setFocusPoint(CCPoint(40, 50));
    ASSERT_TRUE(map->getFocusPoint().has_value());
    EXPECT_EQ(map->getFocusPoint()->x, 40.f);

    // An icon and a picked object are left on the map, so that the reset has something to clear.
    map->findObjectByLink(2)->setStatusIcon("talk");
    map->setPicked(map->findObjectByLink(2));
    EXPECT_EQ(map->getChildren().size(), 1u);
    map->setArea(kPlayerArea);  // no such area: nothing to load
    EXPECT_EQ(map->getAreaId(), kPlayerArea);
    // The same check runs over the five lists, so an object left from the old area in one of them
    // is noticed.
    for (const AreaMap::ObjectList* list : {&map->getBots(), &map->getSwfObjects(), &map->getFarmObjects(),
                                            &map->getRazmapObjects(), &map->getButtons()})
        EXPECT_TRUE(list->empty());
    // No update ran after the objects were made, so the queue was still full when the area was
    // set.
    EXPECT_TRUE(map->getActivationQueue().empty()) << "nothing of the old area is activated later";
    EXPECT_EQ(map->getPicked(), nullptr);
    EXPECT_EQ(map->getChildren().size(), 0u);
    EXPECT_TRUE(map->getZoneFiles().empty());
}

TEST_F(AreaMapTest, ListensToTheEventsOfItsObjects) {
    for (int id : {BusEvent::kResourceDataRead, BusEvent::kAreaBots, BusEvent::kAreaBotsDead,
                   BusEvent::kStatuesInfo, BusEvent::kChatUsers, BusEvent::kChatUsersDiff})
        EXPECT_TRUE(Model::getInstance()->hasListener(id, map.get())) << id;
    // Other listeners may be registered too, so the test compares the count before and after
    // instead of expecting zero.
    const std::size_t listeners = Model::getInstance()->listenerCount(BusEvent::kAreaBots);
    map.reset();
    EXPECT_EQ(Model::getInstance()->listenerCount(BusEvent::kAreaBots), listeners - 1);
}

// ---------------------------------------------------------------------------------------------
// Picking

constexpr ccColor3B kGrey{90, 90, 90};

TEST_F(AreaMapTest, ClicksTryTheIconsFirstThenTheBodiesFromTheTop) {
    // The two bodies overlap from 20 to 39 on both axes: (30, 30) lies in both, (5, 5) only in the
    // lower one.
    auto lower = solid<SwfObject2>(kGrey, 0, 0, 40, 40, map.get());
    auto upper = solid<SwfObject2>(kGrey, 20, 20, 40, 40, map.get());
    map->addSwfObject(lower);
    map->addSwfObject(upper);
    auto bot = solid<BotObject2>(kGrey, 100, 100, 10, 10, map.get());
    map->getBots().push_back(bot);
    bot->setStatusIcon("talk");
    // The icon is put far from the bot's body at (100, 100) and over the lower SWF body, so a hit
    // at (12, 12) can reach the bot only through its icon.
    bot->getActionIcon()->setPosition(10, 10, GUIWidget::kAlignDefault);

    EXPECT_EQ(map->pickAt(CCPoint(12, 12), 0, false), bot) << "the bot's icon over an SWF body";
    EXPECT_TRUE(bot->isSelected());
    EXPECT_FALSE(lower->isSelected());
    EXPECT_EQ(map->getPicked(), bot);

    // SWF objects added later lie on top, so picking goes from the end of the list. The new pick
    // also takes the pressed state from the bot.
    EXPECT_EQ(map->pickAt(CCPoint(30, 30), 0, false), upper) << "the later of two bodies";
    EXPECT_TRUE(upper->isSelected());
    EXPECT_FALSE(bot->isSelected());
    EXPECT_EQ(map->pickAt(CCPoint(5, 5), 0, false), lower);

    bot->getActionIcon()->stopAnimation();
    EXPECT_EQ(map->pickAt(CCPoint(12, 12), 0, false), lower) << "a still icon is not tried";

    // The last argument turns the call into a hover, which changes only the hovered state.
    EXPECT_EQ(map->pickAt(CCPoint(30, 30), 0, true), upper);
    EXPECT_TRUE(upper->isHovered());
    EXPECT_EQ(map->getPicked(), lower) << "hovering leaves the picked object";
    EXPECT_TRUE(lower->isSelected()) << "and the pressed states";
    EXPECT_EQ(map->pickAt(CCPoint(31, 31), 0, true), upper);
    EXPECT_TRUE(upper->isHovered());
    // A hover over nothing clears the hovered object, just as a click on empty ground clears the
    // picked one.
    EXPECT_EQ(map->pickAt(CCPoint(300, 300), 0, true), nullptr);
    EXPECT_FALSE(upper->isHovered());

    upper->setVisible(false);
    EXPECT_EQ(map->pickAt(CCPoint(30, 30), 0, false), lower) << "hidden bodies do not hit";
    upper->setVisible(true);
    // The second argument of pickAt() is the layer. With the upper body on layer 1 the same point
    // gives the lower one on layer 0 and the upper one on layer 1.
    upper->setLayer(1);
    EXPECT_EQ(map->pickAt(CCPoint(30, 30), 0, false), lower) << "nor those of another layer";
    EXPECT_EQ(map->pickAt(CCPoint(30, 30), 1, false), upper);

    EXPECT_EQ(map->pickAt(CCPoint(300, 300), 0, false), nullptr);
    // A braced list needs elements of one type, so the bot is checked separately.
    for (const auto& object : {lower, upper}) EXPECT_FALSE(object->isSelected());
    EXPECT_FALSE(bot->isSelected());
    EXPECT_EQ(map->getPicked(), nullptr) << "empty ground empties the picked object";
}

TEST_F(AreaMapTest, GatheringIconsHitOnEveryLayerAndWorldPointsAreConverted) {
    auto farm = solid<FarmPointObject>(kGrey, 0, 0, 5, 5, map.get(), nullptr);
    // The object is on layer 2 and its body is away from (52, 52), yet the click on layer 0 finds
    // it through the icon.
    farm->configure("sub: 2");
    map->getFarmObjects().push_back(farm);
    farm->setStatusIcon("talk");
    farm->getActionIcon()->setPosition(50, 50, GUIWidget::kAlignDefault);
    EXPECT_EQ(map->pickAt(CCPoint(52, 52), 0, false), farm);
    EXPECT_TRUE(farm->isSelected());

    // The group's icon lies on the same spot as that of the point, and the group was added later,
    // but the point is still the one found.
    auto group = solid<FarmGroupObject>(kGrey, 0, 0, 5, 5, map.get(), 20);
    map->getFarmObjects().push_back(group);
    group->setStatusIcon("talk");
    group->getActionIcon()->setPosition(50, 50, GUIWidget::kAlignDefault);
    EXPECT_EQ(map->pickAt(CCPoint(52, 52), 0, false), farm) << "a group hits by its points' icons only";

    auto body = solid<SwfObject2>(kGrey, 10, 10, 10, 10, map.get());
    map->addSwfObject(body);
    map->setPosition(100, 200, GUIWidget::kAlignDefault);
    // pick() takes a world point and subtracts the map's position: (115, 215) - (100, 200) = (15,
    // 15), inside the body that covers 10 to 19. pickAt() above takes points of the map itself.
    EXPECT_EQ(map->pick(CCPoint(115, 215), false), body);
}

// ---------------------------------------------------------------------------------------------
// Tints

TEST_F(AreaMapTest, TintsGreyObjectsOutsideThePlayersArea) {
    // Link 1 lies in the player's area and link 2 in the next one; this alone decides between the
    // object's own colour and grey.
    storeLinks({{1, kPlayerArea, 0, ""}, {2, kPlayerArea + 1, 0, ""}});
    const Colour grey{0.4f, 0.4f, 0.4f, 1.f};
    const Colour ghostGrey{0.4f, 0.4f, 0.4f, 0.8f};
    // The ghost colour #FF8000 as fractions, 255, 128 and 0 out of 255, with an opacity of 0.7.
    const Colour orange{1.f, 128 / 255.f, 0.f, 0.7f};
    const Colour white{1.f, 1.f, 1.f, 1.f};
    // The colour is a function and not a value, because it is read after refreshTints(), and again
    // when the player has moved.
    struct Row {
        const char* name;
        std::function<Colour()> colour;
        Colour expected;
    };
    std::vector<Row> rows;
    const auto swf = [&](int link, bool noFog) {
        auto object = solid<SwfObject2>(kGrey, 0, 0, 1, 1, map.get());
        // Without a link the object is only configured.
        if (!object->initFromLink(link, "ghost: #FF8000")) object->configure("ghost: #FF8000");
        object->setNoFog(noFog);
        // The tint is put on the clip, so an object without one would have no colour to read.
        object->giveClip();
        map->addSwfObject(object);
        // The returned function holds its own pointer to the object, which keeps the object alive
        // as long as the row.
        return [object] { return object->clipColour(); };
    };
    const auto bot = [&](int link, bool ghost, const char* description) {
        auto object = solid<BotObject2>(kGrey, 0, 0, 1, 1, map.get());
        object->initFromLink(link, description);
        object->setGhost(ghost);
        object->giveClip();
        map->getBots().push_back(object);
        return [object] { return object->clipColour(); };
    };
    const auto razmap = [&](int link) {
        auto object = solid<RazmapObject2>(kGrey, 0, 0, 1, 1, map.get());
        object->initFromLink(link, "ghost: #FF8000");
        object->giveClip();
        map->getRazmapObjects().push_back(object);
        return [object] { return object->clipColour(); };
    };
    const auto farm = [&](int link) {
        auto object = solid<FarmPointObject>(kGrey, 0, 0, 1, 1, map.get(), nullptr);
        object->initFromLink(link, "");
        object->giveClip();
        map->getFarmObjects().push_back(object);
        return [object] { return object->clipColour(); };
    };
    rows.push_back({"SWF here", swf(1, false), orange});
    rows.push_back({"SWF elsewhere", swf(2, false), grey});
    // An object without fog keeps its ghost colour even in another area.
    rows.push_back({"SWF elsewhere without fog", swf(2, true), orange});
    rows.push_back({"SWF without a link", swf(0, false), orange});
    rows.push_back({"bot here", bot(1, false, "ghost: #FF8000"), orange});
    // A ghost bot is see-through in both areas: the opacity of 0.8 stays and the area only decides
    // between white and grey.
    rows.push_back({"ghost bot here", bot(1, true, ""), {1.f, 1.f, 1.f, 0.8f}});
    rows.push_back({"bot elsewhere", bot(2, false, "ghost: #FF8000"), grey});
    rows.push_back({"ghost bot elsewhere", bot(2, true, ""), ghostGrey});
    // The region's description names a ghost colour as well, but a region does not take it: here
    // it stays white.
    rows.push_back({"region here", razmap(1), white});
    rows.push_back({"region elsewhere", razmap(2), grey});
    rows.push_back({"gathering elsewhere", farm(2), grey});
    // Filed without a clip, so that refreshTints() also meets an object it has nothing to tint on.
    auto bare = solid<RazmapObject2>(kGrey, 0, 0, 1, 1, map.get());
    bare->initFromLink(2, "");
    map->getRazmapObjects().push_back(bare);
    map->getButtons().push_back(solid<GUIAreaButton>(kGrey, 0, 0, 1, 1, map.get()));

    map->refreshTints();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Colour got = row.colour();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], row.expected[i], 1e-4) << i;
    }
    EXPECT_EQ(bare->getClip(), nullptr) << "a region without a clip keeps its colour";

    // Moving the player swaps the roles without new objects: the second row goes from grey to
    // orange and the first from orange to grey. Red alone tells them apart, 1.0 against 0.4.
    world->getUserVO()->getData().m_areaId = kPlayerArea + 1;
    map->refreshTints();
    EXPECT_NEAR(rows[1].colour()[0], 1.f, 1e-4) << "the player moved to the SWF object's area";
    EXPECT_NEAR(rows[0].colour()[0], 0.4f, 1e-4);
}

// ---------------------------------------------------------------------------------------------
// Drawing order

class AreaMapDrawTest : public AreaMapTest {
protected:
    // Needs a render() before it. The image is stored from the top row down with four bytes a
    // pixel, while y counts from the bottom: (1, 6) is in row 64 - 1 - 6 = 57 and starts at byte
    // (57 * 64 + 1) * 4 = 14596. The alpha byte is left out.
    std::array<int, 3> pixelAt(int x, int y) const {
        const unsigned char* p =
            image->getData() + (static_cast<std::size_t>(kSize - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Draws the current layer anew and replaces the image, so pixels read before a change of the
    // map must be compared before the next call.
    void render() {
        auto rt = cocos2d::CCRenderTexture::create("", kSize, kSize, false);
        ASSERT_NE(rt, nullptr);
        map->renderContentTo(rt, cocos2d::CCRect(0, 0, kSize, kSize));
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
    static std::array<int, 3> rgb(ccColor3B c) { return {c.r, c.g, c.b}; }

    // The map, the render texture and the row flip in pixelAt() share this size.
    static constexpr int kSize = 64;
    std::shared_ptr<cocos2d::CCImage> image;
};

TEST_F(AreaMapDrawTest, LayersAreDrawnInTheirOrderWithLowerBotsInFront) {
    map->setSize(kSize, kSize);
    // Bottom to top; object i covers x 4i .. 4i + 11, so the pixel at x = 4i + 5 shows the last
    // drawn of objects i - 1, i and i + 1.
    const ccColor3B colours[] = {{200, 0, 0},   {0, 200, 0},  {0, 0, 200},  {200, 200, 0}, {0, 200, 200},
                                 {200, 0, 200}, {100, 50, 0}, {0, 100, 50}, {50, 0, 100}};
    const auto at = [](int i) { return 4 * i; };
    auto region = solid<RazmapObject2>(colours[0], at(0), 0, 12, 12, map.get());
    auto swfUnder = solid<SwfObject2>(colours[1], at(1), 0, 12, 12, map.get());
    swfUnder->setUnderBots(true);
    auto miner = solid<MinerFarmObject>(colours[2], at(2), 0, 12, 12, map.get(), 20);
    auto farmUnder = solid<FarmPointObject>(colours[3], at(3), 0, 12, 12, map.get(), nullptr);
    farmUnder->setUnderBots(true);
    // The higher bot stands at y 2 and the lower one at 0, so the rows 12 and 13 belong to the
    // higher one alone, and the lower one has to be drawn after it.
    auto highBot = solid<BotObject2>(colours[4], at(4), 2, 12, 12, map.get());
    auto lowBot = solid<BotObject2>(colours[5], at(5), 0, 12, 12, map.get());
    auto swf = solid<SwfObject2>(colours[6], at(6), 0, 12, 12, map.get());
    auto farm = solid<FarmPointObject>(colours[7], at(7), 0, 12, 12, map.get(), nullptr);
    auto button = solid<GUIAreaButton>(colours[8], at(8), 0, 12, 12, map.get());
    // White and as large as the map, so it would cover the other objects if layer 0 drew it.
    auto upstairs = solid<SwfObject2>({255, 255, 255}, 0, 0, 64, 64, map.get());
    upstairs->setLayer(1);

    // Filed against the drawing order.
    map->getButtons().push_back(button);
    map->addSwfObject(swf);
    map->addSwfObject(upstairs);
    map->addSwfObject(swfUnder);
    // One pass of the gathering list draws the regions and the farm objects under the bots.
    map->getFarmObjects().push_back(farm);
    map->getFarmObjects().push_back(miner);
    map->getFarmObjects().push_back(farmUnder);
    // Put in with the lower bot first, so the right order can come only from the map's own
    // sorting.
    map->getBots().push_back(lowBot);
    map->getBots().push_back(highBot);
    map->getRazmapObjects().push_back(region);

    render();
    EXPECT_EQ(pixelAt(1, 6), rgb(colours[0]));
    for (int i = 1; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Column 4i + 1 lies in objects i - 2, i - 1 and i, as far as they exist, but not yet in i
        // + 1. For i = 5 it is 21, inside 12 to 23, 16 to 27 and 20 to 31, so the lower bot must
        // be drawn after both others.
        EXPECT_EQ(pixelAt(at(i) + 1, 6), rgb(colours[i])) << "over the one before";
    }
    // At the same column, row 12 is above the lower bot, which ends at row 11, and still inside
    // the higher one, which ends at 13.
    EXPECT_EQ(pixelAt(at(5) + 1, 12), rgb(colours[4])) << "above the lower bot the higher one shows";
    EXPECT_EQ(map->getBots().front(), highBot) << "the bot list is sorted by descending y";

    // Changing the layer is enough: no list is touched, and the next drawing takes the white
    // object and leaves out the nine of layer 0.
    map->setCurrentLayer(1);
    render();
    EXPECT_EQ(pixelAt(40, 40), (std::array<int, 3>{255, 255, 255})) << "layer 1 shows its own objects only";
    EXPECT_NE(pixelAt(1, 6), rgb(colours[0]));
}

}  // namespace
}  // namespace qm::test
