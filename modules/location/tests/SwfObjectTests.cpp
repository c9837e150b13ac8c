// SWF objects and statues on the location map, drawn from movies made by the content's SWF
// writer: the description keys, the clip and selector set-up, the two hit tests, reloading, the
// shared definition of one file and the statue's construction view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/hittest/AlphaTestNode.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/StatueObject.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "tests/support/SwfWriter.h"

namespace qm::test {
namespace {

using cocos2d::CCPoint;
using MainScreen::WindowCallRecorder;
using qm::devcontent::ObjectMovieLook;

// Fixture for objects whose "src:" names a row of the area object table, which in turn names a
// movie. configure() only reads the description, and activate() looks for the movie: a registered
// one gives a clip at once, another leaves the object waiting for the resource event. Rows 1 to 4
// can be shown at once, while row 5 is left unregistered for the loading tests.
class SwfObjectTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        gameswf::player::set_use_separate_thread(false);
        manager = TAnimationsManager::getInstance();
        // The sizes sit around the limit of 80 for a small object: both sides well below it, both
        // just below it, and one side below with the other far above.
        define("swf/objects/sign.swf", ObjectMovieLook{60, 50});
        define("swf/objects/square.swf", ObjectMovieLook{79, 79});
        define("swf/objects/tall.swf", ObjectMovieLook{79, 200});
        AmfLongMap<AreaObject> objects;
        objects[1] = AreaObject(object({{"swf", "swf/objects/sign.swf"}}));
        objects[2] = AreaObject(object({{"swf", "swf/objects/square.swf"}}));
        objects[3] = AreaObject(object({{"swf", "swf/objects/tall.swf"}}));
        // Only the mobile path is registered, so a clip for this row proves which of the two keys
        // was used.
        objects[4] =
            AreaObject(object({{"swf", "swf/objects/missing.swf"}, {"swfMobile", "swf/objects/sign.swf"}}));
        objects[5] = AreaObject(object({{"swf", "swf/objects/shared.swf"}}));
        store(&World::setAreaObjects, std::move(objects));
        map = makeAreaMap();
    }
    void TearDown() override {
        // Map and definitions are released before the manager, and the thread switch is restored
        // because it is static.
        map.reset();
        definitions.clear();
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }
    // A failed ASSERT leaves only this helper, not SetUp, so the remaining movies are still
    // defined and the test still runs.
    void define(const std::string& path, const ObjectMovieLook& look) {
        const auto bytes = qm::devcontent::swfAreaObjectMovie(look);
        auto definition = defineMovie(*manager, bytes, path);
        ASSERT_NE(definition, nullptr);
        definitions.push_back(definition);
    }
    // Reads the description without loading a movie, which is enough for tests of the keys.
    std::shared_ptr<SwfObject2> configured(const std::string& description) {
        auto object = std::make_shared<SwfObject2>(map.get());
        object->configure(description);
        return object;
    }
    // Activation comes after configure, since the movie is found through the "src:" of the
    // description. The clip may still be null afterwards if the file is not registered.
    std::shared_ptr<SwfObject2> loaded(const std::string& description) {
        auto object = configured(description);
        object->activate();
        return object;
    }
    // Counts the content node's children other than the clip. With no clip, each child counts.
    static int holders(const SwfObject2& object) {
        int count = 0;
        for (const auto& child : object.getContentNode()->getChildren())
            if (child != object.getClip()) ++count;
        return count;
    }

    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::shared_ptr<TSWFDefinition>> definitions;
    std::shared_ptr<AreaMap> map;
};

TEST_F(SwfObjectTest, DescriptionKeys) {
    struct Row {
        const char* description;
        float scaleX, scaleY;
    };
    // Mirroring touches x only: scale 0.5 with mirror -1 gives x = 0.5 * -1 = -0.5 and y = 0.5. A
    // scale of 0 counts as not given and leaves 1, so an object cannot be shrunk to nothing this
    // way.
    for (const Row& row : {Row{"scale: 0.5, mirror: -1", -0.5f, 0.5f}, Row{"mirror: -1", -1.f, 1.f},
                           Row{"scale: 2", 2.f, 2.f}, Row{"scale: 0", 1.f, 1.f}}) {
        auto object = configured(row.description);
        EXPECT_FLOAT_EQ(object->getScaleX(), row.scaleX) << row.description;
        EXPECT_FLOAT_EQ(object->getScaleY(), row.scaleY) << row.description;
    }
    // One object is configured twice here, because the rule is about keeping a rotation set
    // earlier, which a fresh object could not show.
    auto turned = std::make_shared<SwfObject2>(map.get());
    turned->setRotation(30.f);
    turned->configure("rotate: 0");
    EXPECT_FLOAT_EQ(turned->getRotation(), 30.f) << "rotate: 0 keeps the rotation";
    turned->configure("rotate: 15");
    EXPECT_FLOAT_EQ(turned->getRotation(), 15.f);

    // One coordinate alone makes no focus point; both keys are needed.
    EXPECT_FALSE(configured("focusPointX: 5")->hasFocusPoint());
    EXPECT_FALSE(configured("focusPointY: 5")->hasFocusPoint());
    auto focused = configured("focusPointX: 5, focusPointY: 7");
    ASSERT_TRUE(focused->hasFocusPoint());
    EXPECT_TRUE((focused->getFocusPoint()).equals(CCPoint(5.f, 7.f))) << "not negated";

    // The flags differ in how they read numbers: "underBots: 2" does not set its flag, while
    // "fight: 2" does.
    EXPECT_FALSE(configured("underBots: 2")->isUnderBots());
    EXPECT_TRUE(configured("underBots: 1")->isUnderBots());
    EXPECT_TRUE(configured("fight: 2")->isFightSlot());
    EXPECT_FALSE(configured("fight: 0")->isBattlegroundSlot());
    EXPECT_EQ(configured("kind: 2")->getTeam(), 2);

    auto placed = configured("x: 100, y: 50, label: idle, src: 3, magic: 4, enabled: 0, noFog: 1");
    // The description's y grows downwards and the map's grows upwards, so y: 50 becomes -50. The
    // focus point above is taken without this change of sign.
    EXPECT_TRUE((placed->getPosition()).equals(CCPoint(100.f, -50.f)));
    EXPECT_EQ(placed->getLabel(), "idle");
    EXPECT_EQ(placed->getAreaObjectId(), 3);
    EXPECT_EQ(placed->getMagicItemTplId(), 4);
    EXPECT_FALSE(placed->isEnabled());
    EXPECT_TRUE(placed->isNoFog());
    // A second configure is not a patch: leaving out the coordinates moves the object to the
    // origin, so a caller has to pass the full description again.
    placed->configure("label: idle");
    EXPECT_TRUE((placed->getPosition()).equals(CCPoint(0.f, 0.f)))
        << "\"x:\" and \"y:\" are read when absent";
}

TEST_F(SwfObjectTest, SelectorBelowEightyHitsInACircleOtherwiseThroughTheMask) {
    for (const char* description :
         {"src: 1, x: 200, y: 300, label: idle", "src: 2, x: 200, y: 300, label: idle"}) {
        auto object = loaded(description);
        ASSERT_NE(object->getClip(), nullptr) << description;
        EXPECT_FALSE(object->isInactive());
        EXPECT_TRUE(object->isSmall()) << description;
        EXPECT_NE(object->getSelectorNode(), nullptr);
        EXPECT_EQ(object->getMask(), nullptr);
        // The box stands on the object's point: centred in x, upwards.
        const float half = object->getSelectorNode()->getContentSize().height / 2.f;
        const CCPoint centre(200.f, -300.f + half);
        EXPECT_TRUE(object->hitTest(centre)) << description;
        // Both movies hit at 39 and miss at 41, so the radius is about 40 whatever the size of the
        // box. For the 60 wide movie the circle even reaches past the box, whose half width is 30.
        EXPECT_TRUE(object->hitTest(CCPoint(centre.x + 39.f, centre.y))) << description;
        EXPECT_FALSE(object->hitTest(CCPoint(centre.x + 41.f, centre.y))) << description;
    }
    // 79 x 79: its lower corner lies in the box but outside the circle.
    auto square = loaded("src: 2, x: 200, y: 300, label: idle");
    // From the centre (200, -260.5) this point is 38 across and 37.5 down, a distance of about 53,
    // well past the radius. The box itself spans x 160.5 to 239.5 and y -300 to -221.
    EXPECT_FALSE(square->hitTest(CCPoint(162.f, -298.f)));

    auto tall = loaded("src: 3, x: 200, y: 300, label: idle");
    ASSERT_NE(tall->getClip(), nullptr);
    // Width 79 is under the limit but height 200 is not, so one large side is enough to switch
    // from the circle to the mask.
    EXPECT_FALSE(tall->isSmall());
    ASSERT_NE(tall->getMask(), nullptr);
    EXPECT_EQ(tall->getSelectorNode(), nullptr);
    EXPECT_EQ(tall->getMask()->getMaskWidth(), 79);
    EXPECT_EQ(tall->getMask()->getMaskHeight(), 200);
    EXPECT_TRUE(tall->hitTest(CCPoint(200.f, -200.f)));
    EXPECT_TRUE(tall->hitTest(CCPoint(165.f, -290.f))) << "the shape's lower corner";
    // The box spans x 160.5 to 239.5 and y -300 to -100, so this point is inside it and only the
    // mask can reject it.
    EXPECT_FALSE(tall->hitTest(CCPoint(163.f, -102.f))) << "the cut upper corner of the box";
    // Past the right edge at 239.5, so it lies outside the box altogether.
    EXPECT_FALSE(tall->hitTest(CCPoint(260.f, -200.f)));
}

TEST_F(SwfObjectTest, NoHitWhileLockedDisabledHiddenOrDelayed) {
    // "y:" first: keys are found anywhere in the block, also inside "animDelay:".
    auto object = loaded("x: 0, y: 0, src: 1, label: idle, animDelay: 1500");
    ASSERT_NE(object->getClip(), nullptr);
    // Half the sign's height of 50 above its point, the centre of the hit circle.
    const CCPoint centre(0.f, 25.f);
    EXPECT_EQ(object->getClip()->getAnimation()->getClip()->get_current_frame(), 0)
        << "a delayed clip starts at its first frame";
    EXPECT_FALSE(object->hitTest(centre));
    object->update(1.0f);
    EXPECT_FALSE(object->hitTest(centre)) << "1 s of 1.5 s";
    // The delay is given in milliseconds and update takes seconds: 1.0 + 0.6 = 1.6 passes the 1.5
    // of the description.
    object->update(0.6f);
    EXPECT_TRUE(object->hitTest(centre));
    object->setLocked(true);
    EXPECT_FALSE(object->hitTest(centre));
    // Each obstacle is lifted before the next is set, so every miss has a single cause.
    object->setLocked(false);
    object->setHidden(true);
    EXPECT_FALSE(object->hitTest(centre));
    object->setHidden(false);
    // The position keys are absent and so read as 0, which is where the object already stood. The
    // centre stays valid and "enabled: 0" is what blocks the hit.
    object->configure("src: 1, label: idle, enabled: 0");
    EXPECT_FALSE(object->hitTest(centre));
}

TEST_F(SwfObjectTest, ReleasingAndLoadingAgainKeepsOneSelectorHolder) {
    // The tall movie is used because it takes the mask path, where a holder node stands beside the
    // clip.
    auto object = loaded("src: 3, label: idle");
    ASSERT_NE(object->getClip(), nullptr);
    EXPECT_EQ(holders(*object), 1);
    object->deactivate();
    EXPECT_TRUE(object->isInactive());
    EXPECT_EQ(object->getClip(), nullptr);
    EXPECT_EQ(object->getSelectorClip(), nullptr);
    EXPECT_EQ(object->getDefinition(), nullptr);
    // Deactivating hides through a counter, and activating again must take back exactly that one
    // hide, or the object would stay invisible.
    EXPECT_EQ(object->getHideCount(), 1);
    EXPECT_FALSE(object->isVisible());
    object->activate();
    ASSERT_NE(object->getClip(), nullptr);
    EXPECT_EQ(holders(*object), 1);
    // The clip and one holder. A holder left over from the first load would make three.
    EXPECT_EQ(object->getContentNode()->getChildren().size(), 2u);
    EXPECT_EQ(object->getHideCount(), 0);
    EXPECT_TRUE(object->isVisible());
}

TEST_F(SwfObjectTest, TheMobileMovieIsPreferred) {
    auto object = loaded("src: 4, label: idle");
    ASSERT_NE(object->getDefinition(), nullptr);
    EXPECT_EQ(object->getDefinition()->getName(), "swf/objects/sign.swf");
    EXPECT_NE(object->getClip(), nullptr);
}

TEST_F(SwfObjectTest, TwoObjectsOfOneFileShareOneDefinition) {
    auto first = loaded("src: 5, label: idle");
    auto second = loaded("src: 5, label: idle");
    // Having no clip is not an error at this stage: the object remembers the path and waits for
    // the data.
    EXPECT_EQ(first->getClip(), nullptr) << "waiting for the file";
    EXPECT_EQ(first->getSwfPath(), "swf/objects/shared.swf");
    // Taken after both objects have asked for the file but before its data arrives, so the
    // difference counts only what the data adds.
    const std::size_t before = manager->getDefinitionCount();
    const auto bytes = qm::devcontent::swfAreaObjectMovie(ObjectMovieLook{60, 50});
    EventParams params{{"url", std::string("swf/objects/shared.swf")},
                       {"success", true},
                       {"data", cocos2d::CCData::createWithCopy(bytes.data(), bytes.size())}};
    // The event is given to each object directly, without the bus. The second object receives the
    // same bytes but must end up with the first one's definition, hence a growth of one and not
    // two.
    first->onEvent(BusEvent::kResourceDataRead, nullptr, params);
    second->onEvent(BusEvent::kResourceDataRead, nullptr, params);
    ASSERT_NE(first->getDefinition(), nullptr);
    EXPECT_EQ(first->getDefinition(), second->getDefinition());
    EXPECT_EQ(manager->getDefinitionCount(), before + 1);
    // No time passes in this update, so the clips cannot depend on elapsed time.
    first->update(0.f);
    second->update(0.f);
    EXPECT_NE(first->getClip(), nullptr);
    EXPECT_NE(second->getClip(), nullptr);
    EXPECT_TRUE(first->getSwfPath().empty());

    // Neither an event nor an update follows for this one; activation alone must give the clip.
    auto third = loaded("src: 5, label: idle");
    EXPECT_NE(third->getClip(), nullptr) << "the cached definition is used at once";
}

TEST_F(SwfObjectTest, ABrokenMovieShowsNothing) {
    auto object = loaded("src: 5, label: idle");
    const std::string junk = "not a movie";
    // The read is reported as successful, so the fault can only be noticed when the bytes are
    // parsed as a movie.
    object->onEvent(BusEvent::kResourceDataRead, nullptr,
                    EventParams{{"url", std::string("swf/objects/shared.swf")},
                                {"success", true},
                                {"data", cocos2d::CCData::createWithCopy(junk.data(), junk.size())}});
    // Gives the object the same chance to make a clip that a good movie gets after its event.
    object->update(0.1f);
    EXPECT_EQ(object->getClip(), nullptr);
    EXPECT_FALSE(object->hitTest(CCPoint(0.f, 20.f)));
}

TEST_F(SwfObjectTest, TrackingScrollsTheMainLocationToTheObject) {
    auto gui = std::make_shared<MainGUI>();
    gui->rebuildRegistry();
    gui->refreshHud();
    world->setMainGUI(gui);
    // This is the screen's own map, not the fixture's. The object belongs to the fixture's map,
    // yet tracking it has to move the screen's camera.
    const auto area = gui->getAreaMap();
    ASSERT_NE(area, nullptr);
    // Target and priority are recorded first, because the starting values are not what matters,
    // only that untracking leaves them alone.
    const auto target = area->getCameraTarget();
    const int priority = area->getCameraPriority();
    auto object = configured("x: 100, y: 50");
    object->setTracked(false);
    EXPECT_EQ(area->getCameraTarget(), target) << "untracking moves no camera";
    EXPECT_EQ(area->getCameraPriority(), priority);
    object->setTracked(true);
    EXPECT_TRUE(object->isTracked());
    // The camera glides to the object (the screen's focus request, the highest rank).
    EXPECT_EQ(area->getCameraPriority(), GUIMainArea::kCameraFocusOn);
    EXPECT_TRUE(area->isSmoothCamera());
    EXPECT_EQ(area->getCameraTarget().first, 100);

    // A standing bot: to the middle of its action icon.
    storeLinks({{1, kPlayerArea, 0, ""}});
    auto bot = std::make_shared<BotObject2>(map.get());
    ASSERT_TRUE(bot->initFromLink(1, "src: 9, x: 200, y: 80, status: talk"));
    bot->setTracked(true);
    // Only x is compared, with a tolerance of 1, as the target is the icon's middle and not the
    // bot's exact point.
    EXPECT_NEAR(area->getCameraTarget().first, 200, 1);
    world->setMainGUI(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Statues

class StatueTest : public SwfObjectTest {
protected:
    void SetUp() override {
        SwfObjectTest::SetUp();
        AmfLongMap<Statue> statues;
        // Statue 5 takes 600 seconds to build; statue 6 has no build time.
        statues[5] = Statue(object({{"id", 5}, {"underConstruction", 600.0}}));
        statues[6] = Statue(object({{"id", 6}, {"underConstruction", 0.0}}));
        store(&World::setStatues, std::move(statues));
        AmfLongMap<StatueView> views;
        views[1] = StatueView(
            object({{"id", 1}, {"statueId", 5}, {"clientData", "src: 1, x: 10, y: 20, label: idle"}}));
        views[2] = StatueView(object({{"id", 2},
                                      {"statueId", 5},
                                      {"clientData", "src: 3, x: 30, y: 40, label: idle"},
                                      {"underConstruction", true}}));
        // The only view of statue 6, used to offer a statue 5 object an update that is not meant
        // for it.
        views[3] = StatueView(
            object({{"id", 3}, {"statueId", 6}, {"clientData", "src: 2, x: 50, y: 60, label: idle"}}));
        store(&World::setStatueViews, std::move(views));
    }
    static StatueObject::StatueRecords data(double createTime, int viewId) {
        StatueObject::StatueRecords records;
        records[0] = StatueData(object({{"createTime", createTime}, {"viewId", viewId}}));
        return records;
    }
    // The data must be set before the state is applied, since the view and the time are taken from
    // it. The object is not activated, so no clip is loaded yet.
    std::shared_ptr<StatueObject> statue(double createTime, int viewId) {
        auto made = std::make_shared<StatueObject>(map.get());
        made->setData(data(createTime, viewId));
        made->applyConstructionState();
        return made;
    }
};

TEST_F(StatueTest, TheConstructionViewShowsUntilTheBuildTimeHasPassed) {
    // Building ends at 1000 + 600 = 1600, so at 1200 there are 400 seconds left.
    now = 1200.0;
    auto object = statue(1000.0, 1);
    EXPECT_EQ(object->getAreaObjectId(), 3) << "the construction view's description";
    EXPECT_TRUE((object->getPosition()).equals(CCPoint(30.f, -40.f)));
    EXPECT_TRUE(object->isViewCountdownRunning());
    object->activate();
    EXPECT_NE(object->getClip(), nullptr);
    // Half a second short of the end, the construction view must still be there.
    now = 1599.5;
    object->update(0.1f);
    EXPECT_EQ(object->getAreaObjectId(), 3);
    // The updates add up to only 0.2 seconds while the clock has moved on by 400, so the change of
    // view follows the clock and not the summed frame times.
    now = 1600.5;
    object->update(0.1f);
    EXPECT_EQ(object->getAreaObjectId(), 1) << "its own view after 1600";
    EXPECT_TRUE((object->getPosition()).equals(CCPoint(10.f, -20.f)));
    EXPECT_FALSE(object->isViewCountdownRunning());
    // The statue was activated before the switch, so the new view has to load by itself, with no
    // second activate().
    EXPECT_NE(object->getClip(), nullptr) << "a shown statue loads its new look";
    EXPECT_EQ(object->getHideCount(), 0);
}

TEST_F(StatueTest, AStatueBuiltBeforeItsDataArrivedStartsNoCountdown) {
    // Already past the end at 1600, so the named view is used from the start.
    now = 2000.0;
    auto object = statue(1000.0, 1);
    EXPECT_EQ(object->getAreaObjectId(), 1);
    EXPECT_FALSE(object->isViewCountdownRunning());
}

TEST_F(StatueTest, UpdatesForAnotherStatueChangeNothing) {
    now = 2000.0;
    auto object = statue(1000.0, 1);
    Model* bus = Model::getInstance();
    // View 3 belongs to statue 6, so this object must ignore the update. The post only queues it;
    // the flush delivers it.
    bus->post(BusEvent::kStatueUpdated, {{"data", data(1000.0, 3)}});
    bus->flush();
    EXPECT_EQ(object->getAreaObjectId(), 1);
    // The stored record is checked as well as the look, since a foreign view id kept here would
    // surface at the next change of state.
    EXPECT_EQ(object->getData().begin()->second.m_fields.getInt(1), 1);
    // A view of the same statue is taken.
    now = 1200.0;
    // The clock is set back before the post. Building now ends at 1100 + 600 = 1700, and 1200 is
    // before that.
    bus->post(BusEvent::kStatueUpdated, {{"data", data(1100.0, 2)}});
    bus->flush();
    ASSERT_TRUE(object->getView());
    EXPECT_EQ(object->getView()->m_fields.getInt(0), 2);  // "id": the object keeps a copy of the view
    EXPECT_EQ(object->getAreaObjectId(), 3) << "under construction again";
}

TEST_F(StatueTest, SelectingOpensTheStatueWindow) {
    WindowCallRecorder callRecorder;
    callRecorder.attach();
    auto gui = std::make_shared<MainGUI>();
    gui->rebuildRegistry();
    gui->refreshHud();
    world->setMainGUI(gui);
    // Building the screen may record calls of its own, so the list is emptied before the statue is
    // touched.
    callRecorder.clear();
    now = 2000.0;
    auto object = statue(1000.0, 1);
    // Deselecting must not call any window at all, so the whole list is checked here and not just
    // the statue window's calls.
    object->setSelected(false);
    EXPECT_TRUE(callRecorder.calls().empty());
    object->setSelected(true);
    std::vector<std::string> calls;
    // Other windows may be called during selection, so only the statue window's operations are
    // kept, in the order they came.
    for (const auto& call : callRecorder.calls())
        if (call.cls == "Modules::Statue::Window") calls.push_back(call.op);
    // The order counts: the window is filled before it is opened.
    EXPECT_EQ(calls, (std::vector<std::string>{"fill", "open"}));
    EXPECT_TRUE(object->isSelected());
    // The recorder is a local object, so it is detached before it goes out of scope.
    callRecorder.detach();
}

}  // namespace
}  // namespace qm::test
