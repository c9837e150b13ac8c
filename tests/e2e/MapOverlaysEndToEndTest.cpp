// The share bonus window, the statue window, the instance popup and the ship layer against the
// development server: with --bonus=killedBots the killed-bots window opens after entering with its
// served picture and "Забрать награду" collects the money once; the first location's statue opens
// its window with the view's picture, the date and both holders; the popup of the generated
// instances lists their pictures and bosses; two ships fed into the dock stand where the generated
// routes put them. The drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIBonusInfoWindow.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/location/StatueObject.h"
#include "modules/map/InstanceTooltips.h"
#include "modules/map/ShipMarkers.h"
#include "modules/map/StatueWindow.h"
#include "records/UserRecords.h"
#include "tests/e2e/LocationScreenFixture.h"

namespace qm::test {
namespace map_overlays_e2e {
namespace {

namespace dc = devcontent;

class MapOverlaysEndToEnd : public EndToEndOnLocation {
protected:
    MapOverlaysEndToEnd() : EndToEndOnLocation("overlays", "overlays_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--bonus=killedBots"}; }

    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz) m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        EndToEndOnLocation::SetUp();
    }
    void TearDown() override {
        EndToEndOnLocation::TearDown();
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::vector<std::shared_ptr<GUIBonusInfoWindow>> bonusWindows() const {
        std::vector<std::shared_ptr<GUIBonusInfoWindow>> out;
        for (const auto& child : gui()->getChildren())
            if (auto w = std::dynamic_pointer_cast<GUIBonusInfoWindow>(child)) out.push_back(w);
        return out;
    }
    std::size_t fetched(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            n += line.rfind("http GET ", 0) == 0 && line.find(path) != std::string::npos;
        return n;
    }
    std::shared_ptr<StatueObject> statue() const {
        if (!area() || !map()) return nullptr;
        for (const auto& object : map()->getSwfObjects())
            if (auto s = std::dynamic_pointer_cast<StatueObject>(object)) return s;
        return nullptr;
    }

    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(MapOverlaysEndToEnd, BonusStatueInstancesAndShipsShowWhatTheDoubleServes) {
    enterAsNewPlayer("overlays@example.org", "overlay-pass-5", "Мореход");
    if (HasFatalFailure()) return;
    UserVO* player = user();

    // 1. The killed-bots window opens by itself with its picture; the button collects it once.
    const dc::ShareBonusFacts* bonus = dc::findShareBonus("killedBots");
    ASSERT_TRUE(bonus);
    std::shared_ptr<GUIBonusInfoWindow> bots, users;
    for (const auto& w : bonusWindows()) (w->getVariant() == 0 ? bots : users) = w;
    ASSERT_TRUE(bots && users);
    ASSERT_TRUE(stepsUntil([&] { return bots->isOpen() && fetched(bonus->picture) > 0; }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(users->isOpen());
    for (int i = 0; i < 10; ++i) step();
    shoot("1_bonus");
    const int before = player->getMoney();
    bots->collect();
    ASSERT_TRUE(stepsUntil([&] { return player->getMoney() == before + bonus->money; }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(bots->isOpen());
    EXPECT_EQ(commandsWith("cmd getBonus").size(), 1u);
    for (const std::string& line : commandsWith("cmd getBonus")) EXPECT_NE(line.find(" ok"), std::string::npos) << line;
    EXPECT_FALSE(users->isOpen());

    // 2. The statue of the first location: a click opens its window with both holders.
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && statue(); }))
        << testing::PrintToString(server.lines());
    // The pointer on a pixel of the statue's movie, as a player clicks it.
    for (int i = 0; i < 10; ++i) step();
    cocos2d::CCPoint onStatue(-1.f, -1.f);
    const cocos2d::CCPoint base = statue()->getPosition();
    for (int dy = 0; dy <= 80 && onStatue.x < 0; dy += 4)
        for (int dx = -40; dx <= 40 && onStatue.x < 0; dx += 4)
            if (statue()->hitTest(cocos2d::CCPoint(base.x + dx, base.y + dy)))
                onStatue = cocos2d::CCPoint(base.x + dx, base.y + dy);
    ASSERT_GE(onStatue.x, 0.f) << "no pixel of the statue near " << base.x << "," << base.y;
    click(map()->nodeToWorld(onStatue));
    std::shared_ptr<Modules::Statue::Window> statueWindow;
    ASSERT_TRUE(stepsUntil([&] {
        statueWindow = window<Modules::Statue::Window>("statueWindow");
        return statueWindow && statueWindow->isOpen();
    }));
    ASSERT_TRUE(stepsUntil([&] { return fetched(dc::statuePicturePath()) > 0; }));
    EXPECT_EQ(statueWindow->getCaptionText(),
              "Статуя героя, воздвигнута <font color=#1b455d>" +
                  Modules::Statue::formatStatueDate(dc::kStatueHolders[0].createTime) + "</font>");
    EXPECT_EQ(Modules::Statue::formatStatueDate(dc::kStatueHolders[0].createTime), "01.01.26");
    EXPECT_EQ(statueWindow->getHolderLine()->getUser().m_fields.getString(GUIChatUser::kNickField),
              dc::kStatueHolders[0].nick);
    bool earlier = false;
    for (const auto& row : statueWindow->getHistoryList()->getChildren())
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(row))
            for (const auto& part : frame->getChildren())
                if (auto u = std::dynamic_pointer_cast<GUIChatUser>(part))
                    earlier = earlier || u->getUser().m_fields.getString(GUIChatUser::kNickField) == dc::kStatueHolders[1].nick;
    EXPECT_TRUE(earlier);
    for (int i = 0; i < 10; ++i) step();
    shoot("2_statue");
    statueWindow->close();

    // 3. The instance popup of the generated instances.
    std::vector<int> ids(std::begin(dc::kInstanceTplIds), std::end(dc::kInstanceTplIds));
    auto popup = std::make_shared<GUIMiniInstAlt>(ids);
    popup->init();
    const auto& rows = popup->getFrame()->getChildren();
    ASSERT_EQ(rows.size(), std::size(dc::kInstances));
    ASSERT_TRUE(stepsUntil([&] {
        for (const dc::InstanceFacts& facts : dc::kInstances)
            if (fetched(dc::areaPicturePath(facts.areaId)) == 0) return false;
        return true;
    })) << testing::PrintToString(server.lines());
    World* world = World::getInstance();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const dc::InstanceFacts& facts = dc::kInstances[i];
        std::string bosses;
        for (int b = 0; b < facts.bossCount; ++b) {
            const BotTpl* bot = world->getBotTpl(facts.bosses[b]);
            ASSERT_TRUE(bot);
            bosses += (b ? ", " : "") + bot->m_fields.getString(1) + " [" + std::to_string(bot->m_fields.getInt(4)) + "]";
        }
        bool found = false;
        auto row = std::dynamic_pointer_cast<GUIFrame>(rows[i]);
        ASSERT_TRUE(row);
        for (const auto& part : row->getChildren())
            if (auto column = std::dynamic_pointer_cast<GUIFrame>(part))
                for (const auto& line : column->getChildren())
                    if (auto text = std::dynamic_pointer_cast<GUIRichTextView>(line))
                        found = found || text->getText() == "<b>Здесь обитают: </b>" + bosses;
        EXPECT_TRUE(found) << facts.title;
    }

    // 4. Two ships in the dock: one sailing the north route at half its voyage, one idle at the
    // end of the lake route; the layer over map 1 places them from the route facts.
    AmfMap<int> states;
    for (const auto& entry : world->getSeaportSettings().m_fields.getIntMap<AmfMap<int>>(4)) states[entry.first] = entry.second;
    ASSERT_TRUE(states.count("Sailing") && states.count("Idle")) << "the seaport's ship states";
    auto& ships = player->getData().m_dock.getShips();
    const double now = getServerTime();
    ShipVO sailing;
    sailing.setId("north");
    sailing.setShipTplId(1);
    sailing.setState(states["Sailing"]);
    sailing.setPrevAreaTplId(1);
    sailing.setAreaTplId(2);
    sailing.setStateStart(now - 500.0);
    sailing.setStateFinish(now + 500.0);
    sailing.setPauseTime(now);
    ShipVO idle;
    idle.setId("lake");
    idle.setShipTplId(1);
    idle.setState(states["Idle"]);
    idle.setPrevAreaTplId(2);
    idle.setAreaTplId(3);
    ships["north"] = sailing;
    ships["lake"] = idle;
    auto layer = GUIShipAnimation::create();
    gui()->addChild(layer);
    layer->setMap(dc::kMainMapId, 1.f);
    const float s = scaleToScreen(2.f);
    const int height = dc::kMaps[0].height;
    const auto expect = [&](const GUIShipIcon& icon, const dc::SeaCurveFacts& curve, float u) {
        // The route facts' own curve: one control a quadratic Bézier, two the midpoint chain.
        float ax = curve.start.x, ay = curve.start.y, cx = curve.controls[0].x, cy = curve.controls[0].y;
        float bx = curve.finish.x, by = curve.finish.y;
        if (curve.controlCount == 2) {
            const int k = u < 0.5f ? 0 : 1;
            cx = curve.controls[k].x;
            cy = curve.controls[k].y;
            const float mx = (curve.controls[0].x + curve.controls[1].x) / 2.f;
            const float my = (curve.controls[0].y + curve.controls[1].y) / 2.f;
            if (k == 0) bx = mx, by = my; else ax = mx, ay = my;
            u = (u - k / 2.f) * 2.f;
        }
        const float x = ax + 2 * u * (1 - u) * (cx - ax) + u * u * (bx - ax);
        const float y = ay + 2 * u * (1 - u) * (cy - ay) + u * u * (by - ay);
        EXPECT_EQ(icon.getLeft() + icon.getWidth() / 2, static_cast<int>(s * x)) << icon.getShipId();
        EXPECT_EQ(icon.getBottom(), static_cast<int>(s * (height - y))) << icon.getShipId();
    };
    GUIShipIcon* north = layer->findIcon("north");
    GUIShipIcon* lake = layer->findIcon("lake");
    ASSERT_TRUE(north && lake);
    EXPECT_TRUE(north->isVisible() && lake->isVisible());
    expect(*north, dc::kSeaRoutes[0].curves[0], 0.5f);
    expect(*lake, dc::kSeaRoutes[1].curves[1], static_cast<float>(2 * 0.99 - 1));
    gui()->removeChild(layer, true);
    ships.clear();

    // 5. No alert, no refused command.
    for (int i = 0; i < 5; ++i) step();
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace map_overlays_e2e
}  // namespace qm::test
