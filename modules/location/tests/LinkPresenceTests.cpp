// Which objects a link set puts on the map and takes off it, the layers' activation, the sweep,
// and the location screen's reaction to the player's location and link set.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/swf/TSWFLoader.h"
#include "gui/GUILabel.h"
#include "modules/location/BotObject2.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "records/FieldReaders.h"

namespace qm::test {
namespace {

/// Records what the map does to it.
class Probe : public MapObject {
public:
    // Sets link id and layer directly, with no link description behind it. Tests can so place a
    // probe in any of the map's lists and choose the layer it answers to.
    Probe(AreaMap* map, int linkId, int layer) : MapObject(kSwf, map) {
        m_linkId = linkId;
        m_layer = layer;
    }
    // The base call keeps the object's real state in step with the map; the counter is added on
    // top.
    void activate() override {
        MapObject::activate();
        ++activations;
    }
    void deactivate() override {
        MapObject::deactivate();
        ++deactivations;
    }
    // Leaves the base version out on purpose of counting alone, so a probe never enters a real
    // respawn wait.
    void startRespawn() override { ++respawns; }
    void update(float dt) override {
        MapObject::update(dt);
        ++updates;
    }
    int activations = 0;
    int deactivations = 0;
    int respawns = 0;
    int updates = 0;
};

class LinkPresenceTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        map = makeAreaMap();
    }
    // The map goes before the base fixture, while the world and GL it was built on are still
    // there.
    void TearDown() override {
        map.reset();
        LocationTest::TearDown();
    }
    // With removed false it lists the links of live objects, with true those marked as removed but
    // not yet swept. The order of the list is kept, which the ordering test needs.
    std::vector<int> linksOf(const AreaMap::ObjectList& list, bool removed = false) const {
        std::vector<int> out;
        for (const auto& object : list)
            if (object->isRemoved() == removed) out.push_back(object->getLinkId());
        return out;
    }
    // Objects marked as removed are counted until a sweep erases them, so this number falls at the
    // sweep and not at applyLinks.
    std::size_t total() const {
        return map->getBots().size() + map->getSwfObjects().size() + map->getRazmapObjects().size() +
               map->getButtons().size() + map->getFarmObjects().size();
    }

    std::shared_ptr<AreaMap> map;
};

// One link can make several objects: the two blocks of link 2 give a bot and a swf. Link 4 has an
// empty description and gives none, so four links make four objects in all.
TEST_F(LinkPresenceTest, ALinkSetCreatesKeepsAndRemovesTheObjectsOfItsLinks) {
    storeLinks({{1, kPlayerArea, 2, "type: button, x: 10, y: 20"},
                {2, kPlayerArea, 0, "{type: bot, src: 1}{type: swf}"},
                {3, kPlayerArea, 3, "type: map, src: 1"},
                {4, kPlayerArea, 0, ""}});
    // Each pair is a link id and its status.
    map->applyLinks({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_TRUE(map->areLinksApplied());
    EXPECT_EQ(linksOf(map->getButtons()), std::vector<int>{1});
    EXPECT_EQ(linksOf(map->getBots()), std::vector<int>{2});
    EXPECT_EQ(linksOf(map->getSwfObjects()), std::vector<int>{2});
    EXPECT_EQ(linksOf(map->getRazmapObjects()), std::vector<int>{3});
    const std::size_t created = total();

    // The same set again: nothing created or removed.
    map->applyLinks({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(total(), created);
    for (const auto* list :
         {&map->getButtons(), &map->getBots(), &map->getSwfObjects(), &map->getRazmapObjects()})
        EXPECT_TRUE(linksOf(*list, true).empty());

    // Removing every link marks the link objects removed and leaves gathering objects alone.
    auto farm = std::make_shared<FarmPointObject>(map.get(), nullptr);
    // Gathering objects do not come from links, so an empty link set must not mark this one. It is
    // put in the list by hand to show that.
    map->getFarmObjects().push_back(farm);
    map->applyLinks({});
    EXPECT_EQ(linksOf(map->getButtons(), true), std::vector<int>{1});
    EXPECT_EQ(linksOf(map->getBots(), true), std::vector<int>{2});
    EXPECT_EQ(linksOf(map->getSwfObjects(), true), std::vector<int>{2});
    EXPECT_EQ(linksOf(map->getRazmapObjects(), true), std::vector<int>{3});
    EXPECT_FALSE(farm->isRemoved());
    // The sweep takes them off.
    map->update(0.f);
    // The one object left is the farm point; the four link objects are gone.
    EXPECT_EQ(total(), 1u);
}

TEST_F(LinkPresenceTest, KeptLinksGetTheirStatusAgainAndTheGoalIsReapplied) {
    storeLinks({{1, kPlayerArea, 2, "type: swf"}, {2, kPlayerArea, 0, "type: swf"}});
    map->applyLinks({{1, 0}, {2, 5}});
    // Link 1 changes its status from 0 to 3 and link 2 keeps 5. The applied set takes the new
    // status, yet there are still two objects, so a change of status does not create an object
    // again.
    map->applyLinks({{1, 3}, {2, 5}});
    EXPECT_EQ(map->getAppliedLinks(), (std::map<int, int>{{1, 3}, {2, 5}}));
    EXPECT_EQ(map->getSwfObjects().size(), 2u);
}

TEST_F(LinkPresenceTest, TheSwfListIsOrderedByDescendingOrderKeepingEqualOrders) {
    AmfLongMap<AreaLink> links;
    // Links 1 to 5 get the orders 1, 3, 2, 3, 1. Sorted from the highest, links 2 and 4 (order 3)
    // come first, then 3, then 1 and 5; equal orders stay in the sequence of their ids.
    const int orders[] = {1, 3, 2, 3, 1};
    for (int id = 1; id <= 5; ++id)
        links[id] = AreaLink(object(
            {{"id", id}, {"fromId", kPlayerArea}, {"order", orders[id - 1]}, {"clientData", "type: swf"}}));
    store(&World::setAreaLinks, std::move(links));
    map->applyLinks({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_EQ(linksOf(map->getSwfObjects()), (std::vector<int>{2, 4, 3, 1, 5}));
}

// Link 1 alone passes: link 2 starts in the right area but has no description, and link 3 starts
// in area 99. The link that passes is applied with status 0.
TEST_F(LinkPresenceTest, AreaLinksSkipOtherAreasAndEmptyDescriptions) {
    storeLinks({{1, kPlayerArea, 2, "type: swf"}, {2, kPlayerArea, 0, ""}, {3, 99, 0, "type: swf"}});
    map->applyAreaLinks(kPlayerArea);
    EXPECT_EQ(map->getAppliedLinks(), (std::map<int, int>{{1, 0}}));
}

TEST_F(LinkPresenceTest, HidingAndShowingLayers) {
    auto a = std::make_shared<Probe>(map.get(), 1, 0);
    auto b = std::make_shared<Probe>(map.get(), 2, 2);
    auto c = std::make_shared<Probe>(map.get(), 3, 3);
    for (const auto& probe : {a, b, c}) map->getSwfObjects().push_back(probe);

    // Hiding a layer other than 0 touches the objects of that layer and leaves activation running.
    map->hideLayer(3);
    EXPECT_EQ(c->deactivations, 1);
    EXPECT_EQ(a->deactivations + b->deactivations, 0);
    EXPECT_FALSE(map->isActivationHeld());

    // Layer 0 stands for the whole map here: objects of all layers are deactivated, c for the
    // second time, and activation is held until a layer is shown.
    map->hideLayer(0);
    EXPECT_EQ(a->deactivations, 1);
    EXPECT_EQ(b->deactivations, 1);
    EXPECT_EQ(c->deactivations, 2);
    EXPECT_TRUE(map->isActivationHeld());
    EXPECT_EQ(map->getActivationQueue().size(), 1u) << "only layer 0 waits in the queue";

    // Showing layer 2 also lifts the hold set by hideLayer(0). That is why a can be activated at
    // the next update although layer 0 was never shown again, while c on layer 3 stays inactive.
    map->showLayer(2);
    EXPECT_EQ(b->activations, 1) << "another layer at once";
    EXPECT_EQ(a->activations, 0);
    EXPECT_FALSE(map->isActivationHeld());
    // Layer 0 through the queue at the next update; the picked one starts its respawn wait.
    map->setPicked(a);
    map->update(0.f);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(a->respawns, 1);
    EXPECT_EQ(c->activations, 0);
}

TEST_F(LinkPresenceTest, AnObjectWaitsInTheQueueOnceAndCanWaitAgainAfterEachActivation) {
    auto a = std::make_shared<Probe>(map.get(), 1, 0);
    map->getSwfObjects().push_back(a);
    for (int round = 1; round <= 2; ++round) {
        // Queued twice on purpose: a second entry would activate the object twice in one go, and
        // the count below would run ahead of the round.
        map->queueActivation(a);
        map->queueActivation(a);
        EXPECT_EQ(map->getActivationQueue().size(), 1u) << "round " << round;
        // In the second round this lifts the hold that hideLayer(0) left behind at the end of the
        // first; while it is held, the queue has to wait.
        map->showLayer(0);
        map->update(0.f);
        EXPECT_EQ(a->activations, round);
        EXPECT_TRUE(map->getActivationQueue().empty());
        map->hideLayer(0);  // hands it back to the queue
        EXPECT_EQ(map->getActivationQueue().size(), 1u) << "round " << round;
        map->removeFromQueue(a);
        EXPECT_TRUE(map->getActivationQueue().empty());
    }
}

TEST_F(LinkPresenceTest, TheSweepDropsRemovedObjectsAndUpdatesOnlyTheLayer) {
    auto kept = std::make_shared<Probe>(map.get(), 1, 0);
    auto other = std::make_shared<Probe>(map.get(), 2, 2);
    auto gone = std::make_shared<Probe>(map.get(), 3, 0);
    for (const auto& probe : {kept, other, gone}) map->getBots().push_back(probe);
    // The removed object is made known to the map in three places, the list, the queue and the
    // pick, and the sweep must clear them all. A pointer left in one of them would bring the
    // object back into use.
    map->queueActivation(gone);
    map->setPicked(gone);
    // This just marks the object; it stays in the list until the sweep.
    gone->markRemoved();
    map->sweepAll(0.1f, 0);
    EXPECT_EQ(map->getBots().size(), 2u);
    EXPECT_EQ(map->getPicked(), nullptr);
    EXPECT_TRUE(map->getActivationQueue().empty());
    // The test's own pointer keeps the object alive after the sweep, so it must no longer point to
    // the map it has left.
    EXPECT_EQ(gone->getOwner(), nullptr);
    // The second argument of sweepAll is the layer to update: kept is on layer 0 and gets one
    // update, other is on layer 2 and gets none but stays in the list.
    EXPECT_EQ(kept->updates, 1);
    EXPECT_EQ(other->updates, 0);
}

class LocationScreenTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The hook captures this and fills reads, so TearDown has to take it out before the
        // fixture is destroyed.
        TSWFLoader::setReadHook([this](const std::string& path) { reads.push_back(path); });
        AmfLongMap<Area> areas;
        // Two areas with the same picture paths: the player's own and area 8 as the place to move
        // to. Reads can so be compared by count after a move.
        for (int id : {kPlayerArea, 8}) {
            areas[id].m_fields.setInt(0, id);
            const core::Amf record =
                object({{"areaBack", "swf/back.swf"}, {"areaFrontSwf", "swf/front.swf"}});
            PropertyBag::readString(areas[id].m_fields, record, 23, "areaBack");
            records::readOptionalString(areas[id].m_fields, record, 24, "areaFrontSwf");
        }
        store(&World::setAreas, std::move(areas));
        storeLinks({{1, kPlayerArea, 8, "type: button, x: 10, y: 20"}});
        world->getUserVO()->getData().m_areaLinks = {{1, 0}};
    }
    void TearDown() override {
        // The frame is dropped first, while the areas, links and player data it reads are still in
        // place.
        frame.reset();
        world->getUserVO()->getData().m_areaLinks.clear();
        TSWFLoader::setReadHook(nullptr);
        LocationTest::TearDown();
    }
    std::vector<std::string> reads;
    std::shared_ptr<GUIMainAreaFrame> frame;
};

TEST_F(LocationScreenTest, TheFrameShowsThePlayersLocationAndWaitsForItsPictureBeforeTheLinks) {
    frame = std::make_shared<GUIMainAreaFrame>();
    frame->init();
    const auto area = frame->getArea();
    EXPECT_EQ(area->getAreaId(), kPlayerArea) << "read at the first world entry";
    EXPECT_EQ(reads, (std::vector<std::string>{"swf/back.swf", "swf/front.swf"}));
    // The player's link 1 describes a button, so an empty button list shows that the links are
    // really held back and not simply missing.
    EXPECT_TRUE(area->isRefillPending()) << "the links wait for the back movie";
    EXPECT_TRUE(area->getMap()->getButtons().empty());

    // 170 for the location shown is ignored.
    reads.clear();
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", kPlayerArea}});
    Model::getInstance()->flush();
    EXPECT_TRUE(reads.empty());
    // Another location is loaded.
    world->getUserVO()->getData().m_areaId = 8;
    // The player's record gets the new area id before the event is posted, so listeners find both
    // in agreement when flush delivers it.
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", 8}});
    Model::getInstance()->flush();
    EXPECT_EQ(area->getAreaId(), 8);
    // One read for the back picture and one for the front, counted from the clear above.
    EXPECT_EQ(reads.size(), 2u);
}

// Pausing and resuming do not add up: a second pause deactivates nothing more, and a second resume
// does not queue the probe again.
TEST_F(LocationScreenTest, PauseAndResumeHideAndShowTheObjectsOnce) {
    frame = std::make_shared<GUIMainAreaFrame>();
    frame->init();
    const auto area = frame->getArea();
    auto probe = std::make_shared<Probe>(area->getMap().get(), 1, 0);
    area->getMap()->getSwfObjects().push_back(probe);
    area->pause();
    area->pause();
    EXPECT_EQ(probe->deactivations, 1);
    area->resume();
    // The probe is on layer 0, so resume merely puts it up for activation and the map's update
    // carries it out.
    area->getMap()->update(0.f);
    area->resume();
    area->getMap()->update(0.f);
    EXPECT_EQ(probe->activations, 1);
}

TEST_F(LocationScreenTest, ALevelUpRecoloursTheBotsLevels) {
    frame = std::make_shared<GUIMainAreaFrame>();
    frame->init();
    const auto map = frame->getArea()->getMap();
    // Set before the bot gets its level, because the label's colour depends on the difference
    // between the two levels.
    world->getUserVO()->getData().m_level = 2;
    auto bot = std::make_shared<BotObject2>(map.get());
    bot->setLevel(4);
    map->getBots().push_back(bot);
    // Reads the label anew at each call, so the same lambda serves before and after the level-up.
    const auto colour = [&] {
        const auto c = bot->getLevelLabel()->getColor();
        return std::vector<int>{c.r, c.g, c.b};
    };
    // The bot is 2 levels above the player here (4 against 2). After the level-up it is 1 above (4
    // against 3), and the second colour applies.
    EXPECT_EQ(colour(), (std::vector<int>{0xFF, 0x7E, 0x00}));
    world->getUserVO()->getData().m_level = 3;
    // Changing the player's record does not recolour by itself; the event makes the screen go
    // through its bots.
    Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", 3}, {"levelUp", true}});
    Model::getInstance()->flush();
    EXPECT_EQ(colour(), (std::vector<int>{0xFF, 0xD8, 0x01}));
    // Put back by hand, since the TearDown of this fixture clears the links but not the level.
    world->getUserVO()->getData().m_level = 0;
}

}  // namespace
}  // namespace qm::test
