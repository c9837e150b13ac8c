// The gathering objects: labels with their fallbacks and seed pictures, icons, the contested
// points' rows, groups and their points, the miner regions and the bus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/hittest/AlphaTestNode.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/location/ClanWarObject.h"
#include "modules/location/FarmGroupObject.h"
#include "modules/location/FarmGroupPointObject.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/MinerFarmObject.h"
#include "modules/location/tests/FarmTestSupport.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/professions/GUIProfAlt.h"

namespace qm::test {
namespace {

using core::Amf;
using MainScreen::WindowCallRecorder;

// Checks how farm points, contested clan points, point groups and miner regions turn world tables,
// player records and the clock into picture labels, status icons, click actions and bus refreshes.
// The fixture stores one farm, two points and one profession, then builds the map that the objects
// are made on. A test changes a table or a record, calls an update method on the object and reads
// the result. Window calls are counted through the recorder, outgoing commands are read from sent,
// and time is moved by assigning now. The clan war tests build on the same fixture with another
// farm code and two sets of clan records.
class FarmObjectsTest : public FarmTest {
protected:
    /// The window calls, recorded while attached.
    WindowCallRecorder callRecorder;
    // These ids tie the tables together: the points and the seed name kFarmId, the farm names
    // kProf, and the group tests store kGroup and put points into it.
    static constexpr int kFarmId = 10, kPoint = 5, kSeed = 4, kProf = 2, kGroup = 30;

    // The base fixture comes first because the tables and the map are set on top of it. Derived
    // fixtures may store a table again afterwards to replace these defaults.
    void SetUp() override {
        FarmTest::SetUp();
        storeFarm(object({}));
        store(&World::setFarmPoints,
              table<FarmPoint>(
                  {object({{"id", kPoint}, {"areaId", kPlayerArea}, {"farmId", kFarmId}, {"place", 1}}),
                   object({{"id", 6}, {"areaId", kPlayerArea}, {"farmId", kFarmId}, {"place", 2}})}));
        // maxActivePointsFarmId leads from the profession to farm 10, whose maxActivePointsCnt of
        // 2 is the number of slots the planting tests fill.
        store(
            &World::setProfs,
            table<Prof>({object({{"id", kProf}, {"title", "Рыболов"}, {"maxActivePointsFarmId", kFarmId}})}));
        map = makeAreaMap();
        callRecorder.attach();
    }
    // Undoes SetUp in reverse: the recorder is detached and the map released while the base
    // fixture still stands.
    void TearDown() override {
        callRecorder.detach();
        map.reset();
        FarmTest::TearDown();
    }

    /// The farm with the status icons and the fields given.
    void storeFarm(Amf fields) {
        // Each status icon has its own name, so a test can tell from getStatusIcon() which farm
        // field was chosen.
        Amf farm = object({{"id", kFarmId},
                           {"code", kFarmId},
                           {"profId", kProf},
                           {"maxActivePointsCnt", 2},
                           {"netStatusIcon", "net"},
                           {"seedStatusIcon", "seed"},
                           {"waterStatusIcon", "water"},
                           {"readyStatusIcon", "ready"},
                           {"deadStatusIcon", "dead"}});
        // A given field replaces the default of the same name or is added. The record is built
        // anew on each call, so a needNet from an earlier call is gone after
        // storeFarm(object({})).
        for (const auto& member : fields.members()) farm[member.first] = member.second;
        store(&World::setFarms, table<Farm>({farm}));
    }
    // The duration is in the same seconds as now and processTime; the growth test derives its 15
    // percent mark from it.
    void storeSeed(double duration, const std::string& clientData = std::string()) {
        store(
            &World::setFarmSeeds,
            table<FarmSeed>({object(
                {{"id", kSeed}, {"farmId", kFarmId}, {"duration", duration}, {"clientData", clientData}})}));
    }
    /// The player may plant: the farming profession is active and a slot is free.
    void allowPlanting() { user()->getData().m_activeFarmProf = kProf; }

    // Builds a new object over the stored record of kPoint, with a picture that lacks the labels
    // listed in without. Tables that the object takes its template from must be stored before this
    // call.
    std::shared_ptr<FarmPointObject> point(const std::vector<std::string>& without = {}) {
        auto subject = std::make_shared<FarmPointObject>(map.get(), world->getFarmPoint(kPoint));
        subject->setClip(farmClip(without));
        return subject;
    }
    /// The times the window's operation was called.
    int calls(const std::string& cls, const std::string& op) const {
        // The count runs from the attach in SetUp and is not reset between steps, so a later check
        // in the same test includes the earlier calls.
        int count = 0;
        for (const auto& call : callRecorder.calls())
            if (call.cls == cls && call.op == op) ++count;
        return count;
    }
    // Must run before a test uses a window from gui, such as getProfAlt(), or expects a click to
    // open one.
    void openWindows() {
        gui->rebuildRegistry();
        gui->refreshHud();
    }

    std::shared_ptr<AreaMap> map;
};

// A label the picture has is returned unchanged; a missing one is replaced step by step. From
// "grow1" the steps are "grow", "net" and "empty", and the first one present wins.
TEST_F(FarmObjectsTest, MissingLabelsFallBackThroughTheTable) {
    EXPECT_EQ(point({"grow1"})->resolveLabel("grow1"), "grow");
    // Neither "grow1" nor "grow", and the picture has no "net": "empty".
    EXPECT_EQ(point({"grow1", "grow"})->resolveLabel("grow1"), "empty");
    EXPECT_EQ(point()->resolveLabel("dead"), "dead");
    EXPECT_EQ(point({"dead"})->resolveLabel("dead"), "empty");
    EXPECT_EQ(FarmPointObject::fallbackLabel("ready"), "");
}

TEST_F(FarmObjectsTest, APictureWithoutAnyFallbackRestartsAndHidesTheIcon) {
    allowPlanting();
    // With "net" missing too, no step of the chain is in the picture. The search still ends, and
    // the result is a label that the picture does not have, which the caller has to cope with.
    auto subject = point({"grow1", "grow", "empty"});
    EXPECT_EQ(subject->resolveLabel("grow1"), "empty") << "after four passes";
    // Gets the icon shown and animating first; otherwise the two checks after updateAnimation()
    // would hold without it having done anything.
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "seed");
    ASSERT_TRUE(subject->getActionIcon()->isAnimating());
    subject->updateAnimation();  // no record: "empty", which the picture lacks
    EXPECT_FALSE(subject->getActionIcon()->isAnimating());
    EXPECT_FALSE(subject->getActionIcon()->isVisible());
    EXPECT_EQ(subject->getClip()->getState(), 0) << "restarted";
}

// The mark is counted back from the end: processTime 10600 less the duration of 600 puts the start
// at 10000, and 15 percent of 600 is 90, so the plant turns grown at 10090.
TEST_F(FarmObjectsTest, AGrowingPlantTurnsGrownAtFifteenPercentOfItsTime) {
    storeSeed(600);
    playerPoint(kPoint, object({{"state", kGrow}, {"seedId", kSeed}, {"processTime", 10600}}));
    auto subject = point();
    // 89 seconds after the start, one short of the mark, so the label is still "grow" and a
    // countdown covers the rest.
    now = 10089;
    subject->updateAnimation();
    EXPECT_EQ(subject->getClip()->getLabel(), "grow");
    EXPECT_TRUE(subject->getGrowCountdown().isRunning());
    now = 10090;
    // The frame time is zero, so it is the clock reaching 10090 that ends the countdown, not time
    // added up from frames.
    subject->update(0.f);  // the countdown ends and the animation is refreshed
    EXPECT_EQ(subject->getClip()->getLabel(), "grow1");

    // A picture without "grow1" keeps "grow" the whole time.
    auto plain = point({"grow1"});
    // The clock still stands at the mark, so "grow1" is wanted here and falls back to "grow".
    plain->updateAnimation();
    EXPECT_EQ(plain->getClip()->getLabel(), "grow");
}

TEST_F(FarmObjectsTest, SeedPicturesReloadOnlyForAnotherPicture) {
    auto subject = point();
    // Entries are split by # and hold a picture id followed by one or more labels. 12/grow/grow1
    // gives both labels picture 12, x and 0 are not accepted as ids, and 14/ready replaces the
    // earlier 13/ready.
    subject->readSeedViews("{type: swf, src: 12/grow/grow1#13/ready#x/dead#0/empty#14/ready}");
    const std::map<std::string, int> views{{"grow", 12}, {"grow1", 12}, {"ready", 14}};
    EXPECT_EQ(subject->getStateViews(), views) << "later entries win; bad ids are skipped";
    // Makes 12 the current picture, so "grow1", which is mapped to 12, resolves without a reload.
    subject->setPictureId(12);
    EXPECT_EQ(subject->resolveLabel("grow1"), "grow1");
    EXPECT_EQ(subject->getPictureReloads(), 0);
    // "ready" is mapped to 14 while 12 is current, so resolving it asks for a reload. The picture
    // id changes at once, before the new clip is set.
    EXPECT_EQ(subject->resolveLabel("ready"), "ready");
    EXPECT_EQ(subject->getPictureReloads(), 1);
    EXPECT_EQ(subject->getPictureId(), 14);
    subject->setClip(farmClip());  // the new picture arrived
    // The id is already 14, so asking again must not reload; otherwise each refresh of a ripe
    // point would start another load.
    EXPECT_EQ(subject->resolveLabel("ready"), "ready");
    EXPECT_EQ(subject->getPictureReloads(), 1);

    // Another description type is not read.
    auto other = point();
    // The src part is well formed here, so the type alone is what keeps the views empty.
    other->readSeedViews("{type: map, src: 12/grow}");
    EXPECT_TRUE(other->getStateViews().empty());
}

TEST_F(FarmObjectsTest, AnEmptyPointShowsAnIconOnlyWhenThePlayerCanPlant) {
    auto subject = point();
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "") << "no profession: no change";
    allowPlanting();
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "seed");
    // The farm is stored again after the object was made, and the next update follows it: with
    // needNet the net icon takes the place of the seed icon.
    storeFarm(object({{"needNet", true}}));
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "net");
    // Both slots taken: no change.
    storeFarm(object({}));
    // Two active records, for points 6 and 7, use up the farm's limit of 2, while the point under
    // test has no record of its own.
    playerPoint(6, object({{"state", kGrow}}))->setActive(true);
    playerPoint(7, object({{"state", kGrow}}))->setActive(true);
    // An update that finds nothing to show leaves the icon as it was, so the one from the earlier
    // step has to be cleared by hand for the check to mean anything.
    subject->setStatusIcon("");
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "");
}

TEST_F(FarmObjectsTest, TheOpenTooltipWindowOfThePointIsRebuiltInPlace) {
    openWindows();
    allowPlanting();
    auto subject = point();
    const auto& alt = gui->getProfAlt();
    ASSERT_TRUE(alt);
    alt->open();
    // The window is open but set to point 6, so an update of point 5 must leave its content
    // unbuilt.
    alt->setFarmPointId(6);
    subject->updateActionIcon();
    EXPECT_FALSE(alt->getHeader()) << "another point's window";
    alt->setFarmPointId(kPoint);
    // A ripe point's tooltip is rebuilt, not shown again: showing would gather without a click.
    playerPoint(kPoint, object({{"state", kReady}}));
    // Drops earlier commands, so the check below covers this one update.
    sent.clear();
    subject->updateActionIcon();
    EXPECT_TRUE(alt->getHeader());
    EXPECT_TRUE(alt->isOpen());
    EXPECT_EQ(calls("GUIProfAlt", "showFor"), 0);
    EXPECT_TRUE(sent.empty());
    alt->close();
}

// An unwatered plant on a farm with watering gets no icon before wateringTime. A countdown is
// started instead, and its end sets the icon.
TEST_F(FarmObjectsTest, TheWaterIconComesWithTheWateringTime) {
    storeFarm(object({{"watering", true}}));
    playerPoint(kPoint, object({{"state", kGrow}, {"watered", false}, {"wateringTime", 1030}}));
    auto subject = point();
    subject->updateActionIcon();
    EXPECT_EQ(subject->getStatusIcon(), "");
    EXPECT_TRUE(subject->getWaterCountdown().isRunning());
    // Exactly at wateringTime the wait is over; the zero frame time below again leaves the clock
    // to decide.
    now = 1030;
    subject->update(0.f);
    EXPECT_EQ(subject->getStatusIcon(), "water");
    // Ready and dead points take their icons.
    for (const auto& [state, icon] : {std::make_pair(kReady, "ready"), std::make_pair(kDead, "dead")}) {
        // The new record replaces the growing one for the same point, and the same object must
        // follow it from state to state.
        playerPoint(kPoint, object({{"state", state}}));
        subject->updateActionIcon();
        EXPECT_EQ(subject->getStatusIcon(), icon);
    }
}

// Fixture for contested points, whose look depends on two records for the same point: the player's
// clan's own and the area's, which stands for the other side. The records are set separately, so a
// test can combine any two states.
class ClanWarObjectTest : public FarmObjectsTest {
protected:
    void SetUp() override {
        FarmObjectsTest::SetUp();
        // Has to follow the base SetUp, which stores the farm with its plain code and would
        // otherwise overwrite this one.
        storeFarm(object({{"code", kLighthouseCode}}));
        openWindows();
    }
    // Sets the other side's record for kPoint, replacing the one before. The object picks it up at
    // its next updateState().
    void areaRecord(Amf record) {
        user()->getData().m_clan.getClanAreaFarmPoints()[kPoint] =
            std::make_shared<UserFarmPointVO>(FarmPointRecordOf(record), kPoint);
    }
    // Sets the own clan's record for kPoint. Where it has a state, it decides the label ahead of
    // the area record, as the table of rows below shows.
    void ownRecord(Amf record) {
        user()->getData().m_clan.getClanFarmPoints()[kPoint] =
            std::make_shared<UserFarmPointVO>(FarmPointRecordOf(record), kPoint);
    }
    std::shared_ptr<ClanWarObject> contested() {
        auto subject = std::make_shared<ClanWarObject>(map.get(), world->getFarmPoint(kPoint));
        subject->setClip(farmClip());
        return subject;
    }
};

TEST_F(ClanWarObjectTest, TheOtherSidesFightIsAttacked) {
    // A record that names both a fight and a defending team lets the click send the attack at
    // once, with no assaultId and no dialog.
    areaRecord(object({{"state", kGrow}, {"fightId", "f7"}, {"teamDefender", 2}}));
    auto subject = contested();
    subject->updateState();
    EXPECT_EQ(subject->getStateLabel(), "fight");
    EXPECT_EQ(subject->getStatusIcon(), "attack");
    EXPECT_EQ(subject->getAction(), ClanWarObject::kAttack);
    subject->onClick(cocos2d::CCPoint());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "attack");
    EXPECT_EQ(sent[0].get("fightId").toString(), "f7");
    EXPECT_EQ(sent[0].get("team").toInt(), 0);
    EXPECT_FALSE(sent[0].hasKey("assaultId"));

    // Without a defending team the attack dialog's choice carries the assault.
    areaRecord(object({{"state", kOccupied}, {"fightId", "f8"}}));
    // The fight f8 has no defending team, so the click opens the dialog, and the attack command
    // waits for the choice. Commands pile up in sent: the first attack, the assault request, then
    // the attack.
    subject->updateState();
    subject->onClick(cocos2d::CCPoint());
    // The dialog asks for the usable assaults.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("cmd").toString(), "assault");
    const auto& handler = gui->getAttackUserDialog()->getChoiceHandler();
    ASSERT_TRUE(handler);
    // Calls the handler directly in place of a choice in the dialog; the 44 must come back as the
    // assaultId of the command.
    handler(44);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].get("fightId").toString(), "f8");
    EXPECT_EQ(sent[2].get("assaultId").toInt(), 44);
}

TEST_F(ClanWarObjectTest, TheRowsOfBothSidesGiveLabelIconAndAction) {
    struct Row {
        // The states of the own and the area record; 0 means that side has nothing on the point.
        int mine, theirs;
        const char* label;
        const char* icon;
        int action;
    };
    // The own state leads and the other side only refines it: ready against dead gives
    // "ready_dead", but own dead against growing stays "dead" without an icon. With 0 on the own
    // side the other side decides. The 0/0 row shows the seed icon although no farming profession
    // is active, unlike a plain point.
    const Row rows[] = {{kGrow, 0, "grow", "", 0},
                        {kReady, kDead, "ready_dead", "ready", 2},
                        {kReady, kOccupied, "ready_oppGrow", "ready", 2},
                        {kReady, 0, "ready", "ready", 2},
                        {kDead, kGrow, "dead", "", 0},
                        {0, kDead, "dead", "", 0},
                        {0, kGrow, "oppGrow", "attack", 3},
                        {0, 0, "empty", "seed", 3}};
    auto subject = contested();
    for (const Row& row : rows) {
        ownRecord(object({{"state", row.mine}}));
        areaRecord(object({{"state", row.theirs}}));
        // One object serves all the rows, so an icon left from the row before could be taken for
        // this row's.
        subject->setStatusIcon("");
        subject->updateState();
        EXPECT_EQ(subject->getStateLabel(), row.label) << row.mine << "/" << row.theirs;
        EXPECT_EQ(subject->getStatusIcon(), row.icon) << row.mine << "/" << row.theirs;
        EXPECT_EQ(subject->getAction(), row.action) << row.mine << "/" << row.theirs;
    }
    // The other side growing without a fight: the click opens the farm-seed window.
    subject->onClick(cocos2d::CCPoint());
    // The object still holds the last row, 0/0 with action 3. The 0/kGrow row has the same action,
    // and neither has a fightId.
    EXPECT_EQ(calls("GUIFarmSeedWindow", "setup"), 1);
}

TEST_F(ClanWarObjectTest, ARunningLighthouseEventShowsGrowthAsDead) {
    // Stored before contested() is called, because the object is made from the template found at
    // that moment, and that one must carry event 8.
    store(&World::setFarmPoints,
          table<FarmPoint>({object({{"id", kPoint}, {"farmId", kFarmId}, {"eventId", 8}})}));
    // The lighthouse event is a counted one: it has a display counter.
    store(&World::setEventCounters, table<EventCounter>({object({{"id", 1}, {"eventId", 8}, {"type", "text"}})}));
    AmfLongMap<EventInfo> events;
    // The event ends 100 seconds from now; until then growth on either side is shown as "dead".
    events[8] = EventInfo(object({{"id", 8}, {"finishTime", now + 100}}));
    user()->getData().m_activeEvents.replaceAll(events);
    auto subject = contested();
    ownRecord(object({{"state", kGrow}}));
    subject->updateState();
    EXPECT_EQ(subject->getStateLabel(), "dead");
    // Empties the own record, so that the area record decides the label in the next step.
    ownRecord(object({}));
    areaRecord(object({{"state", kGrow}}));
    subject->updateState();
    EXPECT_EQ(subject->getStateLabel(), "dead");
    // Once the event is over the growth shows again.
    now += 200;
    // The clock is now 100 seconds past finishTime, yet the event is still in the list. The time,
    // not its removal, brings back "oppGrow".
    subject->updateState();
    EXPECT_EQ(subject->getStateLabel(), "oppGrow");
    user()->getData().m_activeEvents.replaceAll(AmfLongMap<EventInfo>());
}

/// Counts the refreshes the bus causes.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    // Both overrides count without calling the base class, so a bus event runs no real refresh and
    // needs no clip.
    void onFarmDataChanged() override { ++data; }
    void onFarmPointChanged() override { ++point; }
    int data = 0;
    int point = 0;
};

// The second and the contested object share point 6, so any difference between their counts comes
// from their type and not from the id.
TEST_F(FarmObjectsTest, TheBusRefreshesEveryPointOrTheOneNamed) {
    auto first = std::make_shared<Counting<FarmPointObject>>(map.get(), world->getFarmPoint(kPoint));
    auto second = std::make_shared<Counting<FarmPointObject>>(map.get(), world->getFarmPoint(6));
    auto contested = std::make_shared<Counting<ClanWarObject>>(map.get(), world->getFarmPoint(6));
    Model* bus = Model::getInstance();
    // Both events refresh the data of every plain point, whatever they carry, hence 2 for each
    // after one flush.
    bus->post(BusEvent::kFarmPointsChanged, {});
    bus->post(BusEvent::kOtherRepRankReached, {{"repRankId", 1}});
    bus->flush();
    EXPECT_EQ(first->data, 2);
    EXPECT_EQ(second->data, 2);
    // A plain point compares the id with its own, so only the first one counts. The contested one
    // refreshes although it stands for point 6.
    bus->post(BusEvent::kFarmPointChanged, {{"id", kPoint}});
    bus->flush();
    EXPECT_EQ(first->point, 1);
    EXPECT_EQ(second->point, 0);
    EXPECT_EQ(contested->point, 1) << "every 142";
    // No object here has id 99. The contested one still counts all three, 1 + 3 = 4, while the
    // first plain point stays at 1.
    for (int id :
         {BusEvent::kAreaFarmPointChanged, BusEvent::kClanInfoChanged, BusEvent::kActiveEventsChanged})
        bus->post(id, {{"id", 99}});
    bus->flush();
    EXPECT_EQ(contested->point, 4);
    EXPECT_EQ(first->point, 1);
}

TEST_F(FarmObjectsTest, AGroupBuildsOnePointPerTemplateAfterEachLoad) {
    store(&World::setFarmPointGroups, table<FarmPointGroup>({object({{"id", kGroup}, {"farmId", kFarmId}})}));
    store(&World::setFarmPoints,
          table<FarmPoint>({object({{"id", kPoint}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}}),
                            object({{"id", 6}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}})}));
    auto group = std::make_shared<FarmGroupObject>(map.get(), kGroup);
    group->buildPoints(nullptr);
    // A second build must not add to the first: two templates give two points, not four.
    group->buildPoints(nullptr);
    ASSERT_EQ(group->getPoints().size(), 2u);
    group->activate();
    // Deactivating drops the points, so they have to be built again after the next activation.
    group->deactivate();
    EXPECT_TRUE(group->getPoints().empty());
    group->activate();
    group->buildPoints(nullptr);
    EXPECT_EQ(group->getPoints().size(), 2u);
    EXPECT_EQ(group->getPoints().front()->getTag(), kPoint);
    // Nothing hovered: a click does nothing.
    group->onClick(cocos2d::CCPoint());
    EXPECT_EQ(calls("GUIProfAlt", "showFor") + calls("GUIFarmSeedWindow", "setup"), 0);
    // The group tracks any of its points.
    group->pointAtFarmPoint(world->getFarmPoint(6));
    EXPECT_TRUE(group->isTracked());
}

/// An opaque 40 x 40 square drawn below its origin, for hit masks.
class Square : public cocos2d::CCNode {
public:
    Square() { setContentSize(cocos2d::CCSize(40.f, 40.f)); }
    // Alpha 255 keeps the square opaque, so the mask has something to hit wherever it is drawn.
    void draw() override {
        cocos2d::setBlendMode(0);
        cocos2d::setDrawColor4B(255, 255, 255, 255);
        cocos2d::drawSolidRect(0.f, -41.f, 41.f, 41.f);
    }
};

TEST_F(FarmObjectsTest, InAGroupTheFirstPointHitInListOrderWins) {
    store(&World::setFarmPointGroups, table<FarmPointGroup>({object({{"id", kGroup}, {"farmId", kFarmId}})}));
    store(&World::setFarmPoints,
          table<FarmPoint>({object({{"id", kPoint}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}}),
                            object({{"id", 6}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}})}));
    auto group = std::make_shared<FarmGroupObject>(map.get(), kGroup);
    group->buildPoints(nullptr);
    ASSERT_EQ(group->getPoints().size(), 2u);
    // Both points cover the same square; the later one would hit as well.
    for (const auto& member : group->getPoints()) {
        // The 64 x 64 mask is large enough for the square. It is added to the point as a child and
        // also named as its mask, so that the point's hitTest() uses it.
        auto mask = AlphaTestNode::create(64, 64);
        member->addChild(mask);
        ASSERT_TRUE(mask->addChild(std::make_shared<Square>()));
        member->setMask(mask);
    }
    // Shows that the last point is hit here on its own; without this, the first one winning below
    // would say nothing about order.
    EXPECT_TRUE(group->getPoints().back()->hitTest(cocos2d::CCPoint(10.f, -5.f)));
    // The point (10, -5) lies inside the square, which hangs below the origin. The group stops at
    // the first hit and marks that one alone as hovered.
    ASSERT_TRUE(group->hitTest(cocos2d::CCPoint(10.f, -5.f)));
    EXPECT_EQ(group->getHovered(), group->getPoints().front());
    EXPECT_TRUE(group->getPoints().front()->isHovered());
    EXPECT_FALSE(group->getPoints().back()->isHovered());
    // A miss clears the hovered point.
    EXPECT_FALSE(group->hitTest(cocos2d::CCPoint(200.f, -200.f)));
    EXPECT_EQ(group->getHovered(), nullptr);
}

TEST_F(FarmObjectsTest, AGroupPointPlantsOrShowsTheTooltipWithoutAPlant) {
    openWindows();
    store(&World::setFarmPointGroups, table<FarmPointGroup>({object({{"id", kGroup}, {"farmId", kFarmId}})}));
    auto member = std::make_shared<FarmGroupPointObject>(map.get(), world->getFarmPoint(kPoint));
    member->refresh();
    EXPECT_EQ(member->getPlant(), nullptr);
    // No farming profession is active yet, so the click shows the tooltip window. After
    // allowPlanting() the same click opens the seed window instead.
    member->onClick(cocos2d::CCPoint());
    EXPECT_EQ(calls("GUIProfAlt", "showFor"), 1);
    allowPlanting();
    member->onClick(cocos2d::CCPoint());
    EXPECT_EQ(calls("GUIFarmSeedWindow", "setup"), 1);
    // A growing record makes the plant, which answers the clicks; the tooltip goes.
    storeSeed(0);
    // The record's seedId has to match the seed stored just before, and the member reacts to the
    // new record at its refresh().
    playerPoint(kPoint, object({{"state", kReady}, {"seedId", kSeed}}));
    member->refresh();
    ASSERT_NE(member->getPlant(), nullptr);
    EXPECT_FALSE(member->hasTooltip());
    member->onClick(cocos2d::CCPoint());
    // The count includes the tooltip shown by the first click of this test, so 2 means one more
    // from the plant.
    EXPECT_EQ(calls("GUIProfAlt", "showFor"), 2) << "the plant's tooltip window";
    // The record goes: the plant is dropped.
    user()->getData().m_farmPoints.clear();
    // Clearing the records does not touch the member by itself; this refresh drops the plant and
    // gives the tooltip back.
    member->refresh();
    EXPECT_EQ(member->getPlant(), nullptr);
    EXPECT_TRUE(member->hasTooltip());
}

TEST_F(FarmObjectsTest, AMinerGroupWithoutMasteryReportsTheSmallestShortfall) {
    openWindows();
    store(&World::setFarmPointGroups, table<FarmPointGroup>({object({{"id", kGroup}, {"farmId", kFarmId}})}));
    // A point leads to its type, the type to a quality, and the quality to the rank that holds the
    // mastery needed.
    store(&World::setFarmPointTypes,
          table<FarmPointType>({object({{"id", 1}, {"quality", 1}}), object({{"id", 2}, {"quality", 2}})}));
    store(
        &World::setFarmPoints,
        table<FarmPoint>(
            {object(
                 {{"id", kPoint}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}, {"farmPointTypeId", 2}}),
             object(
                 {{"id", 6}, {"farmId", kFarmId}, {"farmPointGroupId", kGroup}, {"farmPointTypeId", 1}})}));
    store(&World::setProfs,
          table<Prof>({object({{"id", kProf}, {"title", "Рыболов"}, {"reputationId", 3}})}));
    store(&World::setReputations, table<Reputation>({object({{"id", 3}, {"attr", "fishRep"}})}));
    // Quality 1 needs 3 mastery and quality 2 needs 8. The player has none, so point 5 is short by
    // 8 and point 6 by 3, and the smaller is reported. The point with the larger gap is listed
    // first, so taking the first point would give 8.
    Amf ranks = object({{"1", object({{"id", 1}, {"attrValue", 3}, {"quality", 1}, {"reputationId", 3}})},
                        {"2", object({{"id", 2}, {"attrValue", 8}, {"quality", 2}, {"reputationId", 3}})}});
    store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
    auto miner = std::make_shared<MinerFarmObject>(map.get(), kGroup);
    miner->updateAvailability();
    EXPECT_FALSE(miner->isUsable());
    EXPECT_EQ(miner->getMissingMastery(), 3);
    // While the group is not usable, the click raises an alert with the shortfall and the
    // profession's title.
    miner->onClick(cocos2d::CCPoint());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Внимание");
    EXPECT_EQ(alerts[0].text, "Не хватает 3 мастерства\nпрофессии \"Рыболов\"");
    // With the mastery the miner window opens.
    user()->getData().m_attrs["fishRep"] = 3;
    miner->updateAvailability();
    EXPECT_TRUE(miner->isUsable());
    miner->onClick(cocos2d::CCPoint());
    EXPECT_EQ(calls("GUIMinerWindow", "setup"), 1);
    // Still the one alert from the first click: opening the window raised no other.
    EXPECT_EQ(alerts.size(), 1u);
}

}  // namespace
}  // namespace qm::test
