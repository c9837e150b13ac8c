// The content tooltip kinds: instances ("instIds" as an array or an id-keyed object), farm
// points, the ship card kept up to date by the events about its own ship, and the simple cell
// card with its quality-coloured title; all four through the manager's factory.

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/map/GUIInstAltFrame.h"
#include "modules/professions/GUIProfAlt.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "modules/tooltips/GUIContentAlts.h"
#include "modules/tooltips/GameTooltips.h"

using namespace qm::test;

namespace {

// The recorder is attached after the base set-up and detached before the base tear-down, so it is
// active only while the base fixture is in place.
class ContentAltTest : public ItemCellTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        ItemCellTest::SetUp();
        callRecorder.attach();
    }
    void TearDown() override {
        callRecorder.detach();
        ItemCellTest::TearDown();
    }
};

// Each value goes through two paths, the static reader and a whole tooltip made by the factory,
// and both must give the same ids in the same order.
TEST_F(ContentAltTest, InstanceIdsFromArrayOrObject) {
    core::Amf array(core::AmfKind::Array);
    array.append(core::Amf(12));
    array.append(core::Amf(7));
    // The keys are written out of order on purpose: "1" holds 7 and "0" holds 12, and the expected
    // list is 12, 7. The order of the ids therefore comes from the keys and not from the order of
    // writing.
    const core::Amf members = object({{"1", 7}, {"0", 12}});
    struct Case {
        const char* what;
        core::Amf value;
        std::list<int> ids;
    };
    // A missing value and a plain number both give an empty list. A key that is not a number drops
    // just its own entry: of "x" with 3 and "2" with 9, only 9 is left.
    const Case cases[] = {
        {"array", array, {12, 7}},
        {"object", members, {12, 7}},
        {"missing", core::Amf(), {}},
        {"not a list", core::Amf(5), {}},
        {"object with a bad key", object({{"x", 3}, {"2", 9}}), {9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUIInstAlt::readInstIds(c.value), c.ids) << c.what;
        auto alt = std::dynamic_pointer_cast<GUIInstAlt>(
            Tooltips::createAlt(EventParams{{"type", std::string("inst")}, {"instIds", c.value}}));
        ASSERT_TRUE(alt) << c.what;
        EXPECT_EQ(alt->getInstFrame()->getIds(), c.ids) << c.what;
    }
    // No bag value at all: an empty list.
    auto bare = std::dynamic_pointer_cast<GUIInstAlt>(
        Tooltips::createAlt(EventParams{{"type", std::string("inst")}}));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->getInstFrame()->getIds().empty());
    // From the top: the heading, the separator, the instances.
    ASSERT_EQ(bare->getChildCount(), 3);
    // The vertical frame stacks upwards from its first child, so the heading is the last of the
    // three children, index 2.
    auto heading = std::dynamic_pointer_cast<GUILabel>(bare->getChildAt(2));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->getStoredText(), "Инстансы");
    EXPECT_GT(heading->getBottom(), bare->getInstFrame()->getTop());
}

TEST_F(ContentAltTest, FarmPointsAreHandedOn) {
    AmfLongMap<FarmPoint> points;
    // Both points carry their own id and share farm 1, so the tooltip finds a stored point for
    // each id it is handed.
    for (int id : {3, 4}) points[id] = FarmPoint(object({{"id", id}, {"farmId", 1}}));
    store(&World::setFarmPoints, std::move(points));
    // The points as each caller gives them: a list, the location's farm objects a vector, the
    // map's markers an AMF array.
    core::Amf array(core::AmfKind::Array);
    for (int id : {3, 4}) array.append(core::Amf(id));
    // The bag value is a boost::any, which yields its content only for the exact type it holds, so
    // each of these container types needs its own case.
    const std::pair<const char*, boost::any> forms[] = {
        {"list", std::list<int>{3, 4}}, {"vector", std::vector<int>{3, 4}}, {"amf", array}};
    for (const auto& [form, ids] : forms) {
        // Cleared for each form, so that the calls counted below belong to this tooltip alone.
        callRecorder.clear();
        auto alt = Tooltips::createAlt(EventParams{{"type", std::string("profArea")}, {"farmPointIds", ids}});
        ASSERT_TRUE(std::dynamic_pointer_cast<GUIProfessionAlt>(alt)) << form;
        // One farm point tooltip per point.
        ASSERT_EQ(alt->getChildCount(), 2) << form;
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(std::dynamic_pointer_cast<GUIProfAlt>(alt->getChildAt(i))) << form;
        std::vector<std::string> fills;
        for (const auto& call : callRecorder.calls())
            if (call.op == "fillFarmPointsAlt") fills.push_back(call.args);
        // Exactly one fill call with the argument "2": both points are handed over together, not
        // in one call per point.
        EXPECT_EQ(fills, (std::vector<std::string>{"2"})) << form;
    }
}

// The card is filled once when it is made. After that, each case posts one event and compares the
// number of fills before and after it.
TEST_F(ContentAltTest, ShipCardRefreshesForItsOwnShipEvents) {
    AmfLongMap<ShipTpl> ships;
    ships[4] = ShipTpl(object({{"id", 4}, {"title", "Бриг"}}));
    store(&World::setShipTpls, std::move(ships));
    auto alt = std::dynamic_pointer_cast<GUIShipAlt>(Tooltips::createAlt(
        EventParams{{"type", std::string("ship")}, {"shipTplId", 4}, {"shipId", std::string("s1")}}));
    ASSERT_TRUE(alt);
    auto info = alt->getInfo();
    EXPECT_EQ(info->getTitle()->getStoredText(), "Бриг");
    // The fill made during construction already counts, so the cases below compare differences and
    // not totals.
    EXPECT_EQ(info->getSetShipCalls(), 1);
    EXPECT_EQ(alt->getWidth(), S(880.f));

    struct Case {
        int event;
        const char* shipId;
        bool refresh;
    };
    // Two conditions must both hold for a refresh: the event is one the card follows, and its ship
    // id equals the card's own "s1". The first two rows fail on the event, while "s2" and the
    // empty id fail on the ship.
    const Case cases[] = {
        {BusEvent::kShipDropped, "s1", false},     {BusEvent::kShipsDetected, "s1", false},
        {BusEvent::kShipStateChanged, "s1", true}, {BusEvent::kShipStateChanged, "s2", false},
        {BusEvent::kShipInfo, "s1", true},         {BusEvent::kShipItemChanged, "s1", true},
        {BusEvent::kShipItemDropped, "s1", true},  {BusEvent::kShipBuffAdded, "s1", true},
        {BusEvent::kShipBuffDropped, "s1", true},  {BusEvent::kShipBuffDropped, "", false},
    };
    for (const Case& c : cases) {
        const int before = info->getSetShipCalls();
        Model::getInstance()->post(c.event, EventParams{{"shipId", std::string(c.shipId)}});
        // Posted events wait in the queue until the flush, so the counter may be read only after
        // it.
        Model::getInstance()->flush();
        EXPECT_EQ(info->getSetShipCalls() - before, c.refresh ? 1 : 0) << c.event << " " << c.shipId;
    }
    // Gone tooltips hear nothing more.
    alt.reset();
    // The test holds the info block by a shared pointer of its own, so that has to go as well
    // before the last event is posted. There is nothing left to compare then; the test passes if
    // the delivery simply runs through.
    info.reset();
    Model::getInstance()->post(BusEvent::kShipInfo, EventParams{{"shipId", std::string("s1")}});
    Model::getInstance()->flush();
}

TEST_F(ContentAltTest, SimpleCellCardTitleByQuality) {
    struct Case {
        int quality;
        std::array<int, 3> colour;
    };
    // The quality's colour as deep as the tooltip's face needs.
    const auto onFace = [](const cocos2d::ccColor3B& colour) { return rgb(Gui::readableOn(colour, GUIBaseAlt::kPanelFace)); };
    // Qualities 1 and 2 have colours of their own, adjusted to be readable on the panel. Quality 9
    // has none and falls back to the title colour, which is expected unadjusted.
    const Case cases[] = {{1, onFace({0, 255, 0})}, {2, onFace({0, 0, 255})}, {9, rgb(Gui::getNamedColor("title"))}};
    for (const Case& c : cases) {
        auto alt = std::dynamic_pointer_cast<GUISimpleCellAlt>(Tooltips::createAlt(EventParams{
            {"type", std::string("simpleCell")},
            {"customData", EventParams{{"title", std::string("Медаль")}, {"quality", c.quality}}}}));
        ASSERT_TRUE(alt);
        ASSERT_TRUE(alt->getTitle());
        EXPECT_EQ(alt->getTitle()->getStoredText(), "Медаль");
        EXPECT_EQ(rgb(alt->getTitle()->getColor()), c.colour) << c.quality;
        EXPECT_EQ(alt->getWidth(), S(720.f));
    }
    // A missing bag gives an empty title and no body; the body of the bag lies below the title.
    auto bare = std::dynamic_pointer_cast<GUISimpleCellAlt>(
        Tooltips::createAlt(EventParams{{"type", std::string("simpleCell")}}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getTitle()->getStoredText(), "");
    // The title label exists even without any custom data, so the getter can be used here, and it
    // is the only child.
    EXPECT_EQ(bare->getChildCount(), 1);
    auto stars = std::dynamic_pointer_cast<GUISimpleCellAlt>(Tooltips::createAlt(
        EventParams{{"type", std::string("simpleCell")}, {"customData", EventParams{{"stars", 15}}}}));
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->getChildCount(), 2);
    // With a body present it is child 0, the lowest in the stack, and its top may touch the
    // title's bottom but not pass it.
    EXPECT_GE(stars->getTitle()->getBottom(), stars->getChildAt(0)->getTop());
}

}  // namespace
