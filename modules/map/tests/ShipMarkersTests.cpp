// The ships of the dock on the world map: route curves and the route text, placing a marker from
// its voyage, the fan of idle ships sharing a spot, the crew ship's image and the marker's click.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "modules/map/ShipMarkers.h"
#include "modules/map/tests/MapTestSupport.h"
#include "records/UserRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

// "Север": one curve, one control. "Озеро": two curves, the second with two controls.
const char* const kRoutes = R"({
  "1": {"id": 1, "title": "Север", "color": 255,
        "pathCollection": [{"startPoint": {"x": 0, "y": 0}, "finishPoint": {"x": 100, "y": 0},
                            "curvePoints": [{"x": 50, "y": 100}]}]},
  "2": {"id": 2, "title": "Озеро", "color": 0,
        "pathCollection": [{"startPoint": {"x": 100, "y": 200}, "finishPoint": {"x": 300, "y": 200},
                            "curvePoints": [{"x": 200, "y": 300}]},
                           {"startPoint": {"x": 300, "y": 200}, "finishPoint": {"x": 500, "y": 200},
                            "curvePoints": [{"x": 350, "y": 100}, {"x": 450, "y": 100}]}]}
})";

// Route text counts y from the top edge and the layer from the bottom, so expected() subtracts y
// from this height.
constexpr int kMapHeight = 1000;
// These three numbers mean something only through the name table SetUp puts into the seaport
// settings; a test that uses another state needs an entry there too.
constexpr int kIdle = 0;
constexpr int kRepairing = 2;
constexpr int kSailing = 3;

// Gives each test a world with one map, two named routes and the area links between their ends,
// plus an empty marker layer. A test fills the dock with addShip, sets now if a voyage depends on
// it, and then calls setMap, which builds and places the markers from the dock.
class ShipMarkersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // setScale changes the size of the shared director, so the size found here is kept for
        // TearDown to put back.
        m_winSize = cocos2d::CCDirector::getInstance()->getWinSize();
        setScale(1.f);
        qm::test::recordPictureReads([](const std::string&) {});
        // Voyages are measured against the now field, so a test moves time by assigning it. The
        // lambda holds this, so it has to be taken off before the fixture goes away.
        GUIShipIcon::setClock([this] { return now; });
        SeaportSettings seaport(object({{"mapId", 3}}));
        AmfMap<int> states;
        states["Idle"] = kIdle;
        states["Constructing"] = 1;
        states["Repairing"] = kRepairing;
        states["Sailing"] = kSailing;
        seaport.m_fields[4] = states;
        store(&World::setSeaportSettings, std::move(seaport));
        AmfLongMap<Map> maps;
        maps[7] = Map(object({{"id", 7}, {"width", 800}, {"height", kMapHeight}, {"seaRoutesJson", kRoutes}}));
        store(&World::setMaps, std::move(maps));
        // 10 <-> 11 on "Север" (leaving 11 runs it backwards), 20 <-> 21 on "Озеро".
        AmfLongMap<AreaLink> links;
        // The layer finds a ship's route through the link from its previous area to its current
        // one. Links 5 and 6 exist but carry an empty route title, which gives a voyage with
        // nothing to draw it along.
        const struct {
            int id, from, to;
            const char* route;
            bool reverse;
        } rows[] = {{1, 10, 11, "Север", false}, {2, 11, 10, "Север", true}, {3, 20, 21, "Озеро", false},
                    {4, 21, 20, "Озеро", true}, {5, 10, 30, "", false}, {6, 30, 10, "", false}};
        for (const auto& r : rows)
            links[r.id] = AreaLink(object({{"id", r.id}, {"fromId", r.from}, {"toId", r.to}, {"shipRoute", r.route},
                                           {"reverseRoute", r.reverse}}));
        store(&World::setAreaLinks, std::move(links));
        layer = GUIShipAnimation::create();
        gui->addChild(layer);
    }
    void TearDown() override {
        gui->removeChild(layer, true);
        layer.reset();
        // The dock belongs to the shared user, so ships left here would show up in the next test's
        // layer.
        user().m_dock.clear();
        GUIShipIcon::setClock(nullptr);
        qm::test::recordPictureReads(nullptr);
        cocos2d::CCDirector::getInstance()->setWinSize(m_winSize);
        resetScreenScaleFactor();
        MapTest::TearDown();
    }

    // start, finish and pause are on the same scale as now, and a pause of 0 means the voyage is
    // not paused. A second call with the same id replaces the ship. Markers look their ship up
    // again in update, so a test may change the dock entry after setMap.
    void addShip(const std::string& id, int tplId, int state, int prevArea, int area, double start = 0,
                 double finish = 0, double pause = 0) {
        ShipVO ship;
        ship.setId(id);
        ship.setShipTplId(tplId);
        ship.setState(state);
        ship.setPrevAreaTplId(prevArea);
        ship.setAreaTplId(area);
        ship.setStateStart(start);
        ship.setStateFinish(finish);
        ship.setPauseTime(pause);
        user().m_dock.getShips()[id] = ship;
    }
    /// A window of the design size times the factor (over the screen fraction): scaleToScreen
    /// multiplies by the factor.
    static void setScale(float factor) {
        const float k = factor / LocalSettings::getScreenScaleFraction();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(2499.2f * k, 1548.8f * k));
        // The reset has to follow the new window size, so that the next scaleToScreen works from
        // it.
        resetScreenScaleFactor();
    }
    // Screen units per map unit. At scale 1 and zoom 1 it is 2, so the map 800 wide becomes a
    // layer 1600 wide.
    float s() const { return scaleToScreen(2.f) * layer->getZoom(); }
    /// The marker's anchor: centre of its bottom edge.
    static std::pair<int, int> anchor(const GUIShipIcon& icon) {
        return {icon.getLeft() + icon.getWidth() / 2, icon.getBottom()};
    }
    // Turns a point of the route text into the anchor a marker should have, cut to whole units. At
    // scale 1 and zoom 1 the point (50, 50) gives (100, 1900), since 2 * (1000 - 50) = 1900.
    std::pair<int, int> expected(float x, float y) const {
        return {static_cast<int>(s() * x), static_cast<int>(s() * (kMapHeight - y))};
    }

    double now = 0.0;
    std::shared_ptr<GUIShipAnimation> layer;
    cocos2d::CCSize m_winSize;
};

TEST(SeaRouteCurveTest, CurvesEvaluateAndReverse) {
    // One control makes a quadratic curve. At the half the weights are 0.25, 0.5 and 0.25, so x is
    // 0.5 * 50 + 0.25 * 100 = 50 and y is 0.5 * 100 = 50.
    SeaRouteCurve one{{0, 0}, {100, 0}, {{50, 100}}};
    SeaPoint p = one.evaluate(0.5f);
    EXPECT_FLOAT_EQ(p.x, 50.f);
    EXPECT_FLOAT_EQ(p.y, 50.f);
    p = one.evaluate(0.f);
    EXPECT_FLOAT_EQ(p.x, 0.f);

    // Two controls: at the half the chain passes the midpoint of the controls.
    SeaRouteCurve two{{0, 0}, {400, 0}, {{100, 100}, {300, 300}}};
    p = two.evaluate(0.5f);
    EXPECT_FLOAT_EQ(p.x, 200.f);
    EXPECT_FLOAT_EQ(p.y, 200.f);
    // Quarter way: the first segment (A, P0, midpoint) at its half.
    p = two.evaluate(0.25f);
    // The midpoint (200, 200) serves as the end of the first segment, so the sum is 50 + 50 = 100
    // on both axes.
    EXPECT_FLOAT_EQ(p.x, 0.25f * 0 + 0.5f * 100 + 0.25f * 200);
    EXPECT_FLOAT_EQ(p.y, 0.5f * 100 + 0.25f * 200);

    SeaRoute route;
    route.curves = {one, two};
    // Reversing turns round three things: the order of the curves, the ends of each curve and the
    // order of its controls. If one were missed, the chain would break or bend the wrong way. A
    // second call restores the route.
    route.reverse();
    EXPECT_TRUE(route.reversed);
    ASSERT_EQ(route.curves.size(), 2u);
    EXPECT_FLOAT_EQ(route.curves[0].start.x, 400.f);
    EXPECT_FLOAT_EQ(route.curves[0].finish.x, 0.f);
    EXPECT_FLOAT_EQ(route.curves[0].controls[0].x, 300.f);
    EXPECT_FLOAT_EQ(route.curves[1].start.x, 100.f);
    route.reverse();
    EXPECT_FALSE(route.reversed);
    EXPECT_FLOAT_EQ(route.curves[0].start.x, 0.f);
}

TEST(SeaRouteTextTest, TheTextGivesRoutesOrNone) {
    const auto routes = SeaRoute::parseAll(kRoutes);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].title, "Север");
    EXPECT_EQ(routes[0].color, 255);
    ASSERT_EQ(routes[1].curves.size(), 2u);
    EXPECT_EQ(routes[1].curves[1].controls.size(), 2u);
    EXPECT_FLOAT_EQ(routes[1].curves[1].controls[1].x, 450.f);

    // The levels are counted by nesting: the outer object, the route, pathCollection, the curve,
    // curvePoints and the point make six, and the brackets in "n" add three here and two in the
    // next text. Eight is the deepest that still parses.
    std::string deep = R"({"a": {"title": "Г", "pathCollection": [{"startPoint": {"x": 1}, "finishPoint": {"x": 2},
        "curvePoints": [{"x": 3, "y": 4, "n": [[[ ]]]}]}]}})";  // 9 levels
    std::string eight = R"({"a": {"title": "Г", "pathCollection": [{"startPoint": {"x": 1}, "finishPoint": {"x": 2},
        "curvePoints": [{"x": 3, "y": 4, "n": [[ ]]}]}]}})";
    // The order of the rows matters, because the last one is parsed again below by its index, 6.
    const struct {
        const char* what;
        std::string text;
        std::size_t routes;
    } cases[] = {
        {"not JSON", "{\"a\": ", 0},
        {"top-level array", "[{\"title\": \"x\"}]", 0},
        {"nine levels", deep, 0},
        {"eight levels", eight, 1},
        {"empty", "", 0},
        {"curve without controls: its route has no curve left",
         R"({"a": {"title": "x", "pathCollection": [{"startPoint": {}, "finishPoint": {}, "curvePoints": []}]}})", 0},
        {"one curve without controls, one with",
         R"({"a": {"title": "x", "pathCollection": [{"curvePoints": []}, {"curvePoints": [{"x": "7", "y": 2}]}]}})", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(SeaRoute::parseAll(c.text).size(), c.routes) << c.what;
    // A coordinate that is not a number counts as 0; a missing one too.
    const auto mixed = SeaRoute::parseAll(cases[6].text);
    ASSERT_EQ(mixed.size(), 1u);
    // The curve without controls is dropped, while its route lives on with the other one.
    ASSERT_EQ(mixed[0].curves.size(), 1u);
    EXPECT_FLOAT_EQ(mixed[0].curves[0].controls[0].x, 0.f);
    EXPECT_FLOAT_EQ(mixed[0].curves[0].controls[0].y, 2.f);
    // Replacing the seven characters of the nested brackets with a plain number brings the text
    // back to six levels, so it parses and the missing start y can be checked.
    EXPECT_FLOAT_EQ(SeaRoute::parseAll(deep.replace(deep.find("[[[ ]]]"), 7, "1"))[0].curves[0].start.y, 0.f);
}

TEST_F(ShipMarkersTest, MarkersFollowTheirVoyageOrRestAtTheEnd) {
    // At now = 150 the voyage is (150 - 100) / (200 - 100) = 0.5 done, which on this curve is the
    // point (50, 50).
    addShip("a", 4, kSailing, 10, 11, 100, 200);   // "Север" forwards
    addShip("b", 5, kIdle, 21, 20);                // "Озеро" backwards, resting
    addShip("c", 6, kRepairing, 10, 11);
    addShip("d", 6, kSailing, 10, 30, 0, 10);      // no route between 10 and 30
    // The clock is set before setMap because the anchors are checked right after it, with no
    // update in between.
    now = 150;
    layer->setMap(7, 1.f);
    EXPECT_EQ(layer->getWidth(), static_cast<int>(scaleToScreen(1600.f)));
    EXPECT_EQ(layer->getRoutes().size(), 2u);
    // Ships that cannot be shown still get a marker; it is only invisible, as c and d are below.
    ASSERT_EQ(layer->getChildCount(), 4);
    GUIShipIcon* a = layer->findIcon("a");
    GUIShipIcon* b = layer->findIcon("b");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isMoving());
    EXPECT_EQ(anchor(*a), expected(50, 50));
    EXPECT_FALSE(a->isFlipX());
    // b runs "Озеро" reversed: at 0.99 it lies near the first curve's start, heading left.
    EXPECT_TRUE(b->getRoute().reversed);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->isFlipX());
    // This is a copy, so reversing it leaves the layer's own route as it was.
    SeaRoute reversed = layer->getRoutes().at("Озеро");
    reversed.reverse();
    // An idle ship rests at 0.99 of its route rather than at the very end. Each of the two curves
    // takes half of the way, so 0.99 falls on the second at 2 * 0.99 - 1 = 0.98, near (104,
    // 203.9).
    const SeaPoint end = reversed.curves[1].evaluate(static_cast<float>(2 * 0.99 - 1));
    EXPECT_EQ(anchor(*b), expected(end.x, end.y));
    EXPECT_FALSE(layer->findIcon("c")->isVisible());
    EXPECT_FALSE(layer->findIcon("d")->isVisible());

    // The frame follows the clock.
    now = 175;
    // The frame time passed is 0, yet the marker moves: its place comes from the clock and not
    // from adding up frames. Here (175 - 100) / 100 gives 0.75.
    a->update(0.f);
    const SeaPoint q = layer->getRoutes().at("Север").curves[0].evaluate(0.75f);
    EXPECT_EQ(anchor(*a), expected(q.x, q.y));
    // A pause freezes it; a voyage of no length counts as done, and a done voyage does not move it.
    user().m_dock.getShips()["a"].setPauseTime(125);
    // The pause time stands in for the clock, so the progress is (125 - 100) / 100 = 0.25 although
    // now is 175.
    a->update(0.f);
    const SeaPoint r = layer->getRoutes().at("Север").curves[0].evaluate(0.25f);
    EXPECT_EQ(anchor(*a), expected(r.x, r.y));
    user().m_dock.getShips()["a"].setPauseTime(0);
    user().m_dock.getShips()["a"].setStateStart(300);
    user().m_dock.getShips()["a"].setStateFinish(300);
    // With start equal to finish the share of the way would be a division by zero, so the answer
    // is fixed at 1.
    EXPECT_DOUBLE_EQ(a->voyageProgress(), 1.0);
    a->update(0.f);
    EXPECT_EQ(anchor(*a), expected(r.x, r.y));
    // Past its finish the marker stays; a ship unknown to the dock gives 0.
    user().m_dock.getShips()["a"].setStateFinish(400);
    now = 900;
    a->update(0.f);
    EXPECT_EQ(anchor(*a), expected(r.x, r.y));
    EXPECT_TRUE(a->isVisible());
}

TEST_F(ShipMarkersTest, TheSameMapAgainRebuildsWithoutReadingTheRoutes) {
    addShip("a", 4, kIdle, 10, 11);
    layer->setMap(7, 1.f);
    // getRouteLoads counts how often the route text was read, which is how the test tells a
    // rebuild of the markers from a full load.
    EXPECT_EQ(layer->getRouteLoads(), 1);
    GUIShipIcon* before = layer->findIcon("a");
    layer->setMap(7, 1.f);
    EXPECT_EQ(layer->getRouteLoads(), 1);
    EXPECT_NE(layer->findIcon("a"), before) << "rebuilt";
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kShipInfo, layer.get()));
    layer->clear();
    EXPECT_EQ(layer->getChildCount(), 0);
    EXPECT_TRUE(layer->getRoutes().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kShipInfo, layer.get()));
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kShipStateChanged, layer.get()));
    // clear also forgets which map was loaded, so the same id now reads the routes again.
    layer->setMap(7, 1.f);
    EXPECT_EQ(layer->getRouteLoads(), 2);
    // A later route of the same title replaces the earlier one.
    layer->loadRoutes(R"({"x": {"title": "Север", "pathCollection": [{"startPoint": {"x": 9}, "finishPoint": {"x": 1},
        "curvePoints": [{"x": 5}]}]}})");
    EXPECT_FLOAT_EQ(layer->getRoutes().at("Север").curves[0].start.x, 9.f);
    EXPECT_EQ(layer->getRoutes().size(), 2u);
    // Text without routes keeps what was read.
    layer->loadRoutes("[1]");
    EXPECT_EQ(layer->getRoutes().size(), 2u);
}

TEST_F(ShipMarkersTest, IdleShipsOnOneSpotFanOut) {
    // The angles split the full circle evenly and drop the fraction: with seven ships the step is
    // 360 / 7 = 51.43, so the third stands at 102 and the fourth at 154.
    const struct {
        int ships;
        std::vector<int> angles;
    } cases[] = {{2, {0, 180}}, {3, {0, 120, 240}}, {7, {0, 51, 102, 154, 205, 257, 308}}};
    for (const auto& c : cases) {
        user().m_dock.clear();
        // All ships share one finished voyage, so they rest on the same spot and form a single
        // group.
        for (int i = 0; i < c.ships; ++i) addShip("s" + std::to_string(i), 4, kIdle, 10, 11);
        layer->clear();
        layer->setMap(7, 1.f);
        ASSERT_EQ(layer->getGroups().size(), 1u);
        const auto spot = layer->getGroups().begin()->first;
        layer->spreadGroup(spot, true);
        std::vector<int> angles;
        for (GUIShipIcon* icon : layer->getGroups().begin()->second) {
            angles.push_back(icon->getSpreadAngle());
            // The spread state is 2 while opening, 1 while closing and 0 when the marker is at
            // rest.
            EXPECT_EQ(icon->getSpreadState(), 2);
        }
        EXPECT_EQ(angles, c.angles) << c.ships;
    }
    // The spread grows by s(2) a frame and stops at the whole full radius: 30 frames at scale 1; at a
    // scale making s(60) fractional it stops too.
    GUIShipIcon* icon = layer->getGroups().begin()->second.front();
    // At 1.01 the full radius of 60.6 counts as 60 and the step is 2.02, so 30 frames still reach
    // it. At 1.5 the steps are 3 and the radius 90.
    const struct {
        float scale;
        int radius, frames;
    } spreads[] = {{1.f, 60, 30}, {1.01f, 60, 30}, {1.5f, 90, 30}};
    for (const auto& c : spreads) {
        setScale(c.scale);
        icon->setSpread(0, 0, 2);
        int frames = 0;
        // The limit of 1000 frames turns a spread that never settles into a failed check instead
        // of an endless loop.
        while (icon->getSpreadState() != 0 && frames < 1000) {
            icon->update(1.f / 60);
            ++frames;
        }
        EXPECT_EQ(icon->getSpreadRadius(), c.radius) << c.scale;
        EXPECT_EQ(frames, c.frames) << c.scale;
        const int left = icon->getLeft();
        icon->update(1.f / 60);
        EXPECT_EQ(icon->getLeft(), left) << "still once spread at " << c.scale;
        // Closing runs back to 0.
        icon->setSpreadTarget(0, 1);
        for (int i = 0; i < 1000 && icon->getSpreadState() != 0; ++i) icon->update(1.f / 60);
        EXPECT_EQ(icon->getSpreadRadius(), 0);
    }
    setScale(1.f);

    // A lone ship does not fan out.
    user().m_dock.clear();
    addShip("lone", 4, kIdle, 10, 11);
    layer->clear();
    layer->setMap(7, 1.f);
    // The single ship does have a group of its own, so the call finds the spot; it is the group's
    // size that keeps it closed.
    layer->spreadGroup(layer->getGroups().begin()->first, true);
    EXPECT_EQ(layer->findIcon("lone")->getSpreadState(), 0);
}

TEST_F(ShipMarkersTest, ThePointerOpensTheNearestGroupAndClosesTheLastOne) {
    // Two at the end of "Север" and two at the end of "Озеро" reversed; one at the end of "Озеро".
    addShip("n1", 4, kIdle, 10, 11);
    addShip("n2", 4, kIdle, 10, 11);
    addShip("l1", 4, kIdle, 20, 21);
    addShip("l2", 4, kIdle, 20, 21);
    layer->setMap(7, 1.f);
    layer->setPosition(0, 0, 36);
    ASSERT_EQ(layer->getGroups().size(), 2u);
    // Both iterators are used across the pointer moves, which must therefore leave the groups in
    // place. After regroup they are no longer used and the groups are fetched again.
    auto first = layer->getGroups().begin();
    auto second = std::next(first);
    // A spot is in map units with y already counted from the bottom, so it is only multiplied by
    // s(), without the flip of expected(). The touch takes UI coordinates, hence the way through
    // world space and back.
    auto move = [&](const GUIShipAnimation::Spot& spot) {
        const cocos2d::CCPoint world = layer->nodeToWorld(cocos2d::CCPoint(s() * spot.first, s() * spot.second));
        auto touch = std::make_shared<cocos2d::CCTouch>();
        touch->setLocation(cocos2d::CCDirector::getInstance()->convertToUI(world, false));
        layer->onMouseMove(touch);
    };
    move(first->first);
    EXPECT_EQ(layer->getHovered(), first->first);
    EXPECT_EQ(first->second.front()->getSpreadState(), 2);
    move(second->first);
    EXPECT_EQ(first->second.front()->getSpreadState(), 1) << "closed in the same move";
    EXPECT_EQ(second->second.front()->getSpreadState(), 2);
    // A rebuild of the groups closes the hovered one.
    layer->regroup();
    // The spot (0, 0) stands for no hovered group.
    EXPECT_EQ(layer->getHovered(), (GUIShipAnimation::Spot{0.f, 0.f}));
    EXPECT_EQ(layer->getGroups().rbegin()->second.front()->getSpreadState(), 1);
}

TEST_F(ShipMarkersTest, TheCrewShipHasItsImageAndAClickOpensTheShipWindow) {
    addShip("a", 4, kIdle, 10, 11);
    addShip("b", 9, kIdle, 20, 21);
    layer->setMap(7, 1.f);
    GUIShipIcon* a = layer->findIcon("a");
    GUIShipIcon* b = layer->findIcon("b");
    EXPECT_EQ(a->getPath(), GUIShipIcon::kImage);
    EXPECT_EQ(boost::any_cast<int>(a->getAltParams().at("shipTplId")), 4);
    // The settings are copied, changed and stored again whole. The crew ship is recognised when
    // the party's template equals this setting and the party's id is the ship's, so both are set
    // before the event.
    SeaportSettings seaport = World::getInstance()->getSeaportSettings();
    seaport.m_fields.setInt(12, 77);  // the crew party template
    store(&World::setSeaportSettings, std::move(seaport));
    user().m_party.setId("a");
    user().m_party.setTplId(77);
    // Changing the image must not lose the mirroring, so the flip from before both events is
    // compared at the end.
    const bool flip = a->isFlipX();
    Model::getInstance()->dispatch(BusEvent::kPartyChanged, EventParams{});
    EXPECT_EQ(a->getPath(), GUIShipIcon::kCurrentImage);
    EXPECT_EQ(b->getPath(), GUIShipIcon::kImage);
    // The party data is still the same here; the event alone brings the plain image back.
    Model::getInstance()->dispatch(BusEvent::kPartyReset, EventParams{});
    EXPECT_EQ(a->getPath(), GUIShipIcon::kImage);
    EXPECT_EQ(a->isFlipX(), flip);

    // A press beside the markers is left to the map below.
    layer->setPosition(0, 0, 36);
    // This is the lower left corner of the layer, while the two ships rest near the far ends of
    // their routes.
    const cocos2d::CCPoint empty = layer->nodeToWorld(cocos2d::CCPoint(5.f, 5.f));
    auto touch = std::make_shared<cocos2d::CCTouch>();
    touch->setLocation(cocos2d::CCDirector::getInstance()->convertToUI(empty, false));
    EXPECT_FALSE(layer->onTouchBegan(cocos2d::TouchSet{touch}));

    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    // The click is handed straight to the layer's handler, as a marker would report it, so no
    // touch has to hit the icon.
    layer->onWidgetEvent(b, GUIShipAnimation::kMarkerTarget, GUIWidget::kUiClicked, UiEventPoint{});
    bool opened = false;
    for (const auto& call : callRecorder.calls())
        if (call.op == "show") opened = call.args == "9,b";
    callRecorder.detach();
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace qm::test
