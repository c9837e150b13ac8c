// The location against the development server: the signed-in player sees the location drawn from
// the generated back movie with the buttons of its links; clicks on a button and on a region of
// the picture walk between locations, the double records each walk, and the place is kept across
// a restart of the double. The drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "gui/GUISprite.h"
#include "modules/location/SwfObject2.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/nodes/CCTouch.h"
#include "engine/textures/CCImage.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "protocol/account/LoginRecords.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/location/AreaMap.h"
#include "modules/location/BotObject2.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/ActionPointer.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "devserver/content/LocationScreenContent.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/GUITopIndicators.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace location_e2e {
namespace {

/// The "morok" field of an "areas" record.
constexpr int kAreaMorokField = 12;

/// The back pictures' flat colours, by location.
constexpr Rgb kAreaColour[] = {
    {devcontent::kLocationColours[0][0], devcontent::kLocationColours[0][1], devcontent::kLocationColours[0][2]},
    {devcontent::kLocationColours[1][0], devcontent::kLocationColours[1][1], devcontent::kLocationColours[1][2]},
    {devcontent::kLocationColours[2][0], devcontent::kLocationColours[2][1], devcontent::kLocationColours[2][2]},
    {devcontent::kLocationColours[3][0], devcontent::kLocationColours[3][1], devcontent::kLocationColours[3][2]}};

/// The location screen, with the music the client plays.
class LocationEndToEnd : public EndToEndOnLocation {
protected:
    LocationEndToEnd() : EndToEndOnLocation("location", "location_") {
        stepsLimit = std::chrono::seconds(20);
    }

    void SetUp() override {
        EndToEndOnLocation::SetUp();
        if (HasFatalFailure()) return;
        MusicPlayer::setObserver([this](const std::string& op, const std::string& path, bool loop) {
            if (op == "play") played.push_back(path + (loop ? "1" : "0"));
        });
    }
    void TearDown() override {
        MusicPlayer::setObserver(nullptr);
        EndToEndOnLocation::TearDown();
    }

    /// A point of the picture (x right, y down from its top-left) in the window (y up).
    cocos2d::CCPoint onScreen(float x, float y) const { return map()->nodeToWorld(cocos2d::CCPoint(x, -y)); }

    /// The picture's colour at a point of the open sky, and a green button face at every link.
    void expectLocation(int areaId, const std::string& name) {
        auto image = shoot(name);
        ASSERT_TRUE(image);
        const Rgb sky = pixel(*image, onScreen(200.f, 100.f));
        // A location in fog ("morok") is drawn through its shader: the colour moved toward its
        // grey by 0.66, then tinted (127, 127, 223).
        const Area* record = World::getInstance()->getArea(areaId);
        const bool fog = record && record->m_fields.getBool(kAreaMorokField);
        Rgb want = kAreaColour[areaId - 1];
        if (fog) {
            const double grey = 0.299 * want.r + 0.587 * want.g + 0.114 * want.b;
            const auto toward = [grey](int c, int tint) {
                return static_cast<int>(std::lround((c + 0.66 * (grey - c)) * tint / 255.0));
            };
            want = {toward(want.r, 127), toward(want.g, 127), toward(want.b, 223)};
        }
        EXPECT_TRUE(near(sky, want)) << name << ": " << sky.r << "," << sky.g << "," << sky.b;
        for (const auto& object : map()->getButtons()) {
            auto button = std::dynamic_pointer_cast<GUIAreaButton>(object);
            ASSERT_TRUE(button);
            // A sub-location's buttons are drawn in its window, not on the location.
            if (button->getLayer() != 0) continue;
            const auto& face = button->getButton();
            const cocos2d::CCPoint at = map()->nodeToWorld(
                cocos2d::CCPoint(button->getPosition().x + 6.f,
                                 button->getPosition().y - static_cast<float>(face->getHeight()) / 2.f));
            const Rgb p = pixel(*image, at);
            // In fog the (dark) face stands apart from the fogged sky.
            if (fog)
                EXPECT_GT(std::abs((p.r + p.g + p.b) - (sky.r + sky.g + sky.b)), 60)
                    << name << " link " << button->getLinkId() << ": " << p.r << "," << p.g << "," << p.b;
            else
                EXPECT_TRUE(p.g > p.r + 20 && p.g > p.b + 20)
                    << name << " link " << button->getLinkId() << ": " << p.r << "," << p.g << "," << p.b;
        }
    }
    std::string state() const {
        auto a = area();
        if (!a) return "no area";
        return "area " + std::to_string(a->getAreaId()) + " ready " + std::to_string(a->isMapReady()) +
               " front " + std::to_string(a->isFrontReady()) + " buttons " +
               std::to_string(a->getMap()->getButtons().size()) + " player " +
               std::to_string(World::getInstance()->getUserVO()->getAreaId()) + " links " +
               std::to_string(World::getInstance()->getUserVO()->getAreaLinks().size()) + " ";
    }
    std::vector<std::string> swfLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.find("swf") != std::string::npos || line.find("cmd") != std::string::npos)
                out.push_back(line);
        return out;
    }
    /// Walks the link by a click at the point and waits until the destination is shown.
    void walk(int linkId, const cocos2d::CCPoint& at, int to) {
        const std::size_t before = countLines("cmd processLink");
        click(at);
        ASSERT_TRUE(stepsUntil([&] { return countLines("cmd processLink") > before; }));
        ASSERT_TRUE(server.waitForLine("link " + std::to_string(linkId)));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(stepsUntil([&] { return shows(to); }, std::chrono::seconds(5)))
            << testing::PrintToString(server.lines());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }

    /// The music files played ("path" + loop).
    std::vector<std::string> played;
};

TEST_F(LocationEndToEnd, ThePlayerWalksBetweenLocationsByButtonsAndRegions) {
    enterAsNewPlayer("walker@example.org", "secret-pass-7", "Путник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui && gui->getAreaMap());
    const int start = devcontent::kStartAreaId;

    // 1. The first location with its picture and buttons.
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << state() << testing::PrintToString(swfLines());
    EXPECT_EQ(gui->getCurrentAreaId(), start);
    std::set<int> buttons;
    for (const auto& object : map()->getButtons()) buttons.insert(object->getLinkId());
    const int n = devcontent::kAreaCount;
    EXPECT_EQ(buttons, (std::set<int>{1, 8, devcontent::tiringLinkId(n), devcontent::storeLinkId(n),
                                      devcontent::yardLinkId(n), devcontent::yardKeeperLinkId(n),
                                      devcontent::areaItemsLinkId(n), devcontent::freeWalkLinkId(n),
                                      devcontent::millLinkId(n), devcontent::confirmedLinkId(n),
                                      devcontent::askingLinkId(n), devcontent::houseLinkId(1, n),
                                      devcontent::houseLinkId(2, n), devcontent::houseLinkId(3, n),
                                      devcontent::seaBattleLinkId(n), devcontent::seaRaidLinkId(n),
                                      devcontent::portLinkId(n),
                                      devcontent::clanExchangerLinkId(n),
                                      devcontent::miniGameLinkId(n), devcontent::diceTableLinkId(n),
                                      devcontent::dressRoomLinkId(n), devcontent::classSelectionLinkId(n),
                                      devcontent::capitalLinkId(n)}));
    expectLocation(start, "1_start");
    EXPECT_EQ(countLines("http GET /swf/areas/back_1.swf"), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(countLines("http GET /swf/areas/front_1.swf"), 1u);
    for (const std::string& line : server.lines())
        if (line.find("/swf/areas/") != std::string::npos) {
            EXPECT_NE(line.find(" 200 "), std::string::npos) << line;
        }

    // The location screen's own parts: the flag of the player's kind over the shading of the map
    // clip, and the location's intro played from the double's file.
    ASSERT_TRUE(stepsUntil([&] { return area()->getFlag()->isReady() && !played.empty(); }))
        << testing::PrintToString(played) << testing::PrintToString(server.lines());
    EXPECT_NE(played.front().find("intro.wav"), std::string::npos) << played.front();
    EXPECT_EQ(played.front().back(), '0') << "the intro plays once";
    EXPECT_EQ(countLines("http GET /sounds/areas/intro.wav"), 1u);
    EXPECT_EQ(countLines("http GET /sounds/areas/ambient_1.wav"), 1u);
    ASSERT_TRUE(area()->getBackSprite());
    EXPECT_TRUE(area()->getBackSprite()->isVisible());
    for (int i = 0; i < 5; ++i) step();  // the flag shows its first frame
    {
        auto image = shoot("1_flag");
        ASSERT_TRUE(image);
        const int kind = world->getUserVO()->getKind();
        const Rgb flag = pixel(*image, area()->getMapLayer()->nodeToWorld(cocos2d::CCPoint(620.f, 160.f)));
        const Rgb want = kind == 1 ? Rgb{200, 40, 40} : Rgb{40, 70, 200};
        EXPECT_TRUE(near(flag, want)) << "kind " << kind << ": " << flag.r << "," << flag.g << "," << flag.b;
    }

    // 2. The button of the link to the next location.
    walk(1, buttonOf(1), 2);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(server.waitForLine("cmd processLink seq"));
    for (const auto& object : map()->getButtons()) {
        EXPECT_NE(object->getLinkId(), 1);
        EXPECT_NE(object->getLinkId(), 8);
    }
    expectLocation(2, "2_next");

    // 3. Back, then a click beside the region (inside its box) sends nothing, and one inside it
    // walks across the ring.
    walk(2, buttonOf(2), start);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& object : map()->getRazmapObjects())
            if (!object->isInactive()) return true;
        return false;
    }));
    const std::size_t walks = countLines("cmd processLink");
    click(onScreen(345.f, 145.f));
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(countLines("cmd processLink"), walks);
    walk(devcontent::crossLinkId(devcontent::kAreaCount), onScreen(480.f, 230.f),
         devcontent::kCrossLinkToArea);
    if (HasFatalFailure()) return;
    expectLocation(devcontent::kCrossLinkToArea, "3_across");

    // 4. No alert, no refusal.
    expectNoAlertAndNoErrorLine();

    // 5. The double restarts on its folder; signing in again finds the character where it walked.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = world->getUserVO()->getId();
    signInAgain("walker@example.org", "secret-pass-7", uid);
    if (HasFatalFailure()) return;
    EXPECT_EQ(world->getUserVO()->getAreaId(), devcontent::kCrossLinkToArea);
    ASSERT_TRUE(stepsUntil([&] { return shows(devcontent::kCrossLinkToArea); }));
    EXPECT_EQ(world->getMainGUI()->getCurrentAreaId(), devcontent::kCrossLinkToArea);
}

// ---------------------------------------------------------------------------------------------
// The roaming bots of each location and the quest giver's sign.

/// The walking grid of a generated zone: n x n cells turned by 45 degrees into the diamond that
/// fills the zone's rectangle (map y up, zone y down).
struct ZoneGrid {
    explicit ZoneGrid(const devcontent::ZoneFacts& zone)
        : n(zone.subdivs),
          centreX(static_cast<float>(zone.width / 2 + zone.x)),
          centreY(static_cast<float>(zone.height / 2 + zone.y)),
          halfWidth(static_cast<float>(zone.width) / 2.f),
          halfHeight(static_cast<float>(zone.height) / 2.f) {
        const float m = static_cast<float>(std::min(zone.width, zone.height));
        side = std::sqrt(m * m * 0.5f);
        stretchX = static_cast<float>(std::max(zone.width, zone.height)) / m;
    }
    cocos2d::CCPoint cell(int c, int r) const {
        const float step = side / static_cast<float>(n);
        const float x = c * step + step / 2.f - side / 2.f;
        const float y = r * step + step / 2.f - side / 2.f;
        const float a = -45.f * 0.017453292f;
        return cocos2d::CCPoint((std::cos(a) * x - std::sin(a) * y) * stretchX + centreX,
                                std::sin(a) * x + std::cos(a) * y - centreY);
    }
    /// The cell whose centre is the point, or (-1, -1).
    std::pair<int, int> cellAt(const cocos2d::CCPoint& p) const {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const cocos2d::CCPoint at = cell(c, r);
                if (std::abs(at.x - p.x) < 0.5f && std::abs(at.y - p.y) < 0.5f) return {c, r};
            }
        return {-1, -1};
    }
    bool inside(const cocos2d::CCPoint& p) const {
        return std::abs(p.x - centreX) / halfWidth + std::abs(-p.y - centreY) / halfHeight <= 1.01f;
    }
    int n;
    float centreX, centreY, halfWidth, halfHeight, side = 0.f, stretchX = 1.f;
};

const devcontent::ZoneFacts& zoneNamed(const std::string& name) {
    for (const auto& zone : devcontent::kZones)
        if (name == zone.name) return zone;
    ADD_FAILURE() << "no zone " << name;
    return devcontent::kZones[0];
}

class RoamingBotsEndToEnd : public LocationEndToEnd {
protected:
    /// The server ids of the location's roaming bots, from the facts the double hands out.
    static std::set<int> botIdsOf(int areaId) {
        std::set<int> ids;
        for (const auto& bot : devcontent::kRoamingBots)
            if (bot.areaId == areaId) ids.insert(devcontent::kServerBotIdBase + bot.id);
        return ids;
    }
    /// The server ids of the bots on the map, present (not removed).
    std::set<int> botIdsOnMap() const {
        std::set<int> ids;
        for (const auto& object : map()->getBots())
            if (auto bot = std::dynamic_pointer_cast<BotObject2>(object);
                bot && !bot->isRemoved() && bot->getBotId())
                ids.insert(bot->getBotId());
        return ids;
    }
    std::vector<std::shared_ptr<BotObject2>> roaming() const {
        std::vector<std::shared_ptr<BotObject2>> out;
        for (const auto& object : map()->getBots())
            if (auto bot = std::dynamic_pointer_cast<BotObject2>(object); bot && bot->getBotId())
                out.push_back(bot);
        return out;
    }
    std::size_t lineIndex(const std::string& part) const {
        const auto lines = server.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return i;
        return lines.size();
    }
    /// The window point of a bot's body: its figure's body point (on the torso, clear of the gap
    /// between a person's legs) placed as the body is drawn, scaled to its zone and facing its way.
    cocos2d::CCPoint bodyPoint(const BotObject2& bot) const {
        const devcontent::BotMovieFacts& movie =
            devcontent::kBotMovies[devcontent::botTplMovie(bot.getBotTplId())];
        const devcontent::BotBodyBox box = devcontent::botBodyBox(movie.figure);
        const auto [u, v] = devcontent::figureBodyPoint(movie.figure);
        // The body stands on the content node's origin, centred in x and drawn upwards.
        const cocos2d::CCPoint inFigure(static_cast<float>((u - 0.5) * box.width),
                                        static_cast<float>((1.0 - v) * box.height));
        return map()->nodeToWorld(bot.getContentNode()->nodeToWorld(inFigure));
    }
    /// Bots placed in a walkable zone of the location's file (and with their visuals, drawn).
    void expectBotsInTheirZones(int areaId, const std::string& shot) {
        const auto bots = roaming();
        ASSERT_EQ(bots.size(), botIdsOf(areaId).size());
        const auto image = shoot(shot);
        ASSERT_TRUE(image);
        for (const auto& bot : bots) {
            EXPECT_EQ(bot->getAreaId(), areaId);
            EXPECT_TRUE(bot->getZone().valid) << bot->getBotId() << " " << bot->getZoneName();
            // Positions and bodies come with the bots' visuals: checked where the clips exist.
            if (!bot->getClip()) continue;
            const ZoneGrid grid(zoneNamed(bot->getZoneName()));
            EXPECT_TRUE(grid.inside(bot->getPosition())) << bot->getBotId();
            const Rgb body = pixel(*image, bodyPoint(*bot));
            EXPECT_FALSE(near(body, kAreaColour[areaId - 1])) << bot->getBotId() << " shows its body";
        }
    }
};

TEST_F(RoamingBotsEndToEnd, EachLocationsRoamingBotsArriveAfterItsUserInfoAndWalkTheirZones) {
    enterAsNewPlayer("rover@example.org", "secret-pass-8", "Бродяга");
    if (HasFatalFailure()) return;
    const int start = devcontent::kStartAreaId;
    const std::string firstZones = devcontent::zoneFilePath(start);

    // 1. The zone file is read once, the bots follow the "userInfo" and stand in their zones.
    ASSERT_TRUE(stepsUntil([&] {
        if (!shows(start) || botIdsOnMap() != botIdsOf(start)) return false;
        const auto& files = map()->getZoneFiles();
        const auto file = files.find(firstZones);
        return file != files.end() && !file->second.empty();
    })) << state()
        << testing::PrintToString(server.lines());
    EXPECT_EQ(countLines("http GET /" + firstZones), 1u) << testing::PrintToString(server.lines());
    EXPECT_LT(lineIndex("cmd enter seq"), lineIndex("areaBots area 1 bots 3"));
    expectBotsInTheirZones(start, "bots_1");

    // 2. Read a walking step apart, every bot stands on its zone's grid and one has moved to a
    // neighbour.
    bool visuals = true;
    for (const auto& bot : roaming()) visuals = visuals && bot->getClip();
    if (visuals) {
        // Each bot's cell is read where it stands on a cell centre (at the end of a step), and
        // again where it next stands on one at least a walking step of game time later (each
        // tick advances the game by 1/30 s, however long it takes). The bots walk on beats of
        // their own (each starts as its clip and zone arrive), so that they seldom all stand on
        // cell centres in the same frame. A step later every bot stands on the next cell of its
        // walk, or where it was when it paused.
        struct Reading {
            int frame = -1;
            std::pair<int, int> cell{-1, -1};
        };
        std::map<int, Reading> before;
        std::map<int, Reading> after;
        int frame = 0;
        const auto readCells = [&] {
            ++frame;
            for (const auto& bot : roaming()) {
                const ZoneGrid grid(zoneNamed(bot->getZoneName()));
                const std::pair<int, int> cell = grid.cellAt(bot->getPosition());
                if (cell.first < 0) continue;
                Reading& first = before[bot->getBotId()];
                if (first.frame < 0) {
                    first = {frame, cell};
                    continue;
                }
                const int stepFrames = static_cast<int>(std::lround(bot->getStepDuration() * 30.f));
                Reading& second = after[bot->getBotId()];
                if (second.frame < 0 && frame >= first.frame + stepFrames) second = {frame, cell};
            }
        };
        const auto read = [](const std::map<int, Reading>& readings) {
            return std::count_if(readings.begin(), readings.end(),
                                 [](const auto& entry) { return entry.second.frame >= 0; });
        };
        const auto allRead = [&](const std::map<int, Reading>& readings) {
            for (const auto& bot : roaming()) {
                const auto found = readings.find(bot->getBotId());
                if (found == readings.end() || found->second.frame < 0) return false;
            }
            return true;
        };
        // Bounded by game time, not by the wall: both readings come within two steps of each
        // bot's walk; four of the slowest bot's are allowed.
        float longestStep = 0.f;
        for (const auto& bot : roaming()) longestStep = std::max(longestStep, bot->getStepDuration());
        const int frameLimit = 4 * static_cast<int>(std::lround(longestStep * 30.f));
        while (!(allRead(before) && allRead(after)) && frame < frameLimit) {
            step();
            readCells();
        }
        ASSERT_TRUE(allRead(before) && allRead(after))
            << "within " << frameLimit << " ticks, bots read on a cell centre: " << read(before)
            << " and a step later: " << read(after);
        bool moved = false;
        for (const auto& entry : after) {
            const auto& was = before[entry.first].cell;
            const auto& now = entry.second.cell;
            const int cells = std::abs(was.first - now.first) + std::abs(was.second - now.second);
            EXPECT_LE(cells, 1) << entry.first << " walks one cell a step";
            moved = moved || cells == 1;
        }
        EXPECT_TRUE(moved);
    }

    // 3. The quest giver's sign shows the talk icon, and its objects follow the goal.
    const int questLink = 2 * devcontent::kAreaCount + devcontent::kQuestNpcId;
    std::shared_ptr<MapObject> sign;
    for (const auto& object : map()->getSwfObjects())
        if (object->getLinkId() == questLink) sign = object;
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->getQuestIcon(), "talk");
    EXPECT_TRUE(sign->getActionIcon()->isVisible());
    EXPECT_TRUE(sign->getActionIcon()->isAnimating());
    EXPECT_EQ(sign->getActionIcon()->getParent(), map().get());
    // Following the quest's goal (the task list's choice) points its link's objects out.
    World::getInstance()->getUserVO()->setTargetTaskGoal(devcontent::questGoalId(devcontent::kFirstQuestId),
                                                         false);
    ASSERT_TRUE(stepsUntil([&] { return sign->getFollowIcon() == "talk"; }));
    EXPECT_TRUE(sign->isTracked());
    EXPECT_TRUE(sign->getActionIcon()->isAnimating());

    // 4. The next location: the first one's bots go, its own arrive with its zone file.
    walk(1, buttonOf(1), 2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        const auto file = map()->getZoneFiles().find(devcontent::zoneFilePath(2));
        return botIdsOnMap() == botIdsOf(2) && file != map()->getZoneFiles().end() && !file->second.empty();
    })) << testing::PrintToString(botIdsOnMap());
    EXPECT_EQ(countLines("http GET /" + devcontent::zoneFilePath(2)), 1u);
    EXPECT_LT(lineIndex("link 1"), lineIndex("areaBots area 2 bots 2"));
    expectBotsInTheirZones(2, "bots_2");

    // 5. No alert, no refusal.
    expectNoAlertAndNoErrorLine();
}

// The top panel of a new player: drawn across the top of the window, the first location's title,
// the character's money and experience; a walk changes the title; the experience indicator opens
// the double's help page; nothing went wrong on the way.
/// A widget's box in window coordinates: left, bottom, right, top.
std::array<float, 4> boxOnScreen(GUIWidget& widget) {
    const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The camera moves the location while the chat is open (a map object's camera request, as the
// player's figure makes on a walk), then the chat closes by its "−": the location fills the
// location frame again as before, with no empty band above or below it, without the pointer
// moving.
TEST_F(LocationEndToEnd, TheLocationFillsItsFrameAgainWhenTheChatClosesAfterTheCameraMoved) {
    enterAsNewPlayer("chatcamera@example.org", "secret-pass-41", "Оператор");
    if (HasFatalFailure()) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(stepsUntil([&] { return shows(devcontent::kStartAreaId) && area()->isCameraArrived(); }));
    for (int i = 0; i < 10; ++i) step();
    auto* frame = dynamic_cast<GUIFrame*>(area()->getParent());
    ASSERT_TRUE(frame);
    const std::array<float, 4> before = boxOnScreen(*area());
    const std::array<float, 4> frameBefore = boxOnScreen(*frame);

    // Return opens the chat; the camera is asked to the location's lowest point.
    Model::getInstance()->dispatch(BusEvent::kEnterPressed, EventParams());
    ASSERT_TRUE(stepsUntil([&] { return gui->getChatPanel() && gui->getChatPanel()->isOpen(); }));
    for (int i = 0; i < 5; ++i) step();
    area()->focusOn(cocos2d::CCPoint(0.f, -100000.f));
    ASSERT_TRUE(stepsUntil([&] { return area()->isCameraArrived(); }));

    // The chat's "−" closes it.
    auto minimize = gui->getChatPanel()->getMinimizeButton();
    ASSERT_TRUE(minimize);
    click(minimize->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return !gui->getChatPanel()->isOpen(); }));
    for (int i = 0; i < 5; ++i) step();
    const std::array<float, 4> after = boxOnScreen(*area());
    const std::array<float, 4> frameAfter = boxOnScreen(*frame);
    EXPECT_EQ(frameAfter, frameBefore) << "the location frame did not come back";
    // As tall as it was, the location covers what it covered of the frame before.
    EXPECT_FLOAT_EQ(after[3] - after[1], before[3] - before[1]);
    EXPECT_GE(after[3], std::min(before[3], frameAfter[3])) << "an empty band above the location";
    EXPECT_LE(after[1], std::max(before[1], frameAfter[1] + static_cast<float>(frame->getPaddingBottom())))
        << "an empty band below the location";
}

TEST_F(LocationEndToEnd, TheTopPanelShowsTheLocationMoneyAndProgressAndFollowsAWalk) {
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    enterAsNewPlayer("toppanel@example.org", "secret-pass-9", "Верхний");
    if (HasFatalFailure()) return Platform::setUrlOpener(nullptr);
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui && gui->getTopPanel());
    auto top = gui->getTopPanel();
    const int start = devcontent::kStartAreaId;
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << state();
    auto title = [world](int areaId) {
        const auto* area = world->getArea(areaId);
        return area ? area->m_fields.getString(25) : std::string("<no area>");
    };

    // 1. The panel across the top: the top bar's tileset colour above the indicators' bars and
    // the bank button's colour at the top right (its plate, in a corner beside its plus).
    auto avatar = top->getPersPanel()->getAvatar();
    ASSERT_TRUE(stepsUntil([&] { return avatar->isShown(); }));
    auto image = shoot("top_panel");
    ASSERT_TRUE(image);
    for (const float x : {kWidth * 0.2f, kWidth * 0.4f, kWidth * 0.55f}) {
        const Rgb p = pixel(*image, cocos2d::CCPoint(x, kHeight - 2.f));
        EXPECT_TRUE(near(p, {90, 60, 30})) << x << ": " << p.r << "," << p.g << "," << p.b;
    }
    const auto& bankButton = top->getBankButton();
    const cocos2d::CCPoint bankCentre = bankButton->getCenterInMainGui();
    const Rgb bank = pixel(*image, cocos2d::CCPoint(bankCentre.x + bankButton->getWidth() * 0.3f,
                                                    bankCentre.y + bankButton->getHeight() * 0.3f));
    EXPECT_TRUE(near(bank, {230, 190, 40})) << bank.r << "," << bank.g << "," << bank.b;
    EXPECT_FALSE(title(start).empty());
    EXPECT_EQ(top->getArea()->getLocationLabel()->getText(), title(start));
    EXPECT_EQ(top->getMoney()->getDisplay()->getMoney(), devcontent::kStartGameMoney);
    EXPECT_EQ(top->getIndicators()->getExp()->getCaption(), "0/100");

    // 2. A walk: the new location's title.
    walk(1, buttonOf(1), 2);
    if (HasFatalFailure()) return Platform::setUrlOpener(nullptr);
    ASSERT_TRUE(stepsUntil([&] { return top->getArea()->getLocationLabel()->getText() == title(2); }))
        << top->getArea()->getLocationLabel()->getText();

    // 3. A click on the experience indicator opens the help page on the double's info domain.
    click(top->getIndicators()->getExp()->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://127.0.0.1:" + std::to_string(server.httpsPort()) +
                                                "/help/levels"}));

    // 4. No alert and no refused command.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    Platform::setUrlOpener(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Pictures and bots of the location

/// The SWF object of the link showing the area object; null while there is none.
std::shared_ptr<SwfObject2> pictureOf(const AreaMap& map, int linkId, int areaObjectId) {
    for (const auto& object : map.getSwfObjects()) {
        auto swf = std::dynamic_pointer_cast<SwfObject2>(object);
        if (swf && swf->getLinkId() == linkId && swf->getAreaObjectId() == areaObjectId) return swf;
    }
    return nullptr;
}

TEST_F(LocationEndToEnd, PicturesAndBotsStandHoverAndThePortalWalksAfterTheWait) {
    namespace dc = devcontent;
    enterAsNewPlayer("portal@example.org", "secret-pass-8", "Странник");
    if (HasFatalFailure()) return;
    const int start = dc::kStartAreaId;
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << state();

    // 1. The pictures and the NPC bots arrive and stand at their places (the location's roaming
    // bots, with server ids, walk their zones).
    const auto npcBots = [&] {
        std::vector<std::shared_ptr<BotObject2>> out;
        for (const auto& object : map()->getBots())
            if (auto bot = std::dynamic_pointer_cast<BotObject2>(object); bot && bot->getBotId() == 0)
                out.push_back(bot);
        return out;
    };
    const auto loaded = [&] {
        const auto bots = npcBots();
        // The three NPCs' bots and the merchant's.
        if (bots.size() != std::size(dc::kNpcBotPlaces) + 1) return false;
        for (const auto& bot : bots)
            if (!bot->getClip() || bot->getCurrentSequence() != 7 || !bot->isVisible()) return false;
        for (const auto& object : map()->getSwfObjects()) {
            auto swf = std::dynamic_pointer_cast<SwfObject2>(object);
            if (!swf || !swf->getClip()) return false;
        }
        return true;
    };
    ASSERT_TRUE(stepsUntil(loaded)) << state() << testing::PrintToString(server.lines());
    const int firstNpcLink = 2 * dc::kAreaCount + 1;
    ASSERT_TRUE(pictureOf(*map(), firstNpcLink + 1, dc::kHouseObjectId));
    ASSERT_TRUE(pictureOf(*map(), 1, dc::kPortalObjectId));
    EXPECT_TRUE(pictureOf(*map(), firstNpcLink + dc::kRugNpc - 1, dc::kRugObjectId)->isUnderBots());
    auto image = shoot("objects_1_start");
    ASSERT_TRUE(image);
    const dc::AreaObjectFacts& house = dc::kAreaObjects[dc::kHouseObjectId - 1];
    const Rgb houseAt =
        pixel(*image, onScreen(static_cast<float>(dc::kHousePlace.x), dc::kHousePlace.y - 20.f));
    EXPECT_TRUE(near(houseAt, {house.r, house.g, house.b}))
        << houseAt.r << "," << houseAt.g << "," << houseAt.b;
    const dc::BotMovieFacts& npcMovie = dc::kBotMovies[dc::kNpcBotTpl - 1];
    const dc::BotBodyBox npcBox = dc::botBodyBox(npcMovie.figure);
    // A point of the figure's unit box over the bot's feet, mirrored across.
    const auto mirrored = [&](const dc::Placement& at, std::pair<double, double> unit) {
        return onScreen(static_cast<float>(at.x - (unit.first - 0.5) * npcBox.width),
                        static_cast<float>(at.y - (1.0 - unit.second) * npcBox.height));
    };
    for (const dc::Placement& at : dc::kNpcBotPlaces) {
        // Facing bottom-left: mirrored, the light face on the head's left half; the body below.
        const Rgb body = pixel(*image, mirrored(at, dc::figureBodyPoint(npcMovie.figure)));
        EXPECT_TRUE(near(body, {npcMovie.r, npcMovie.g, npcMovie.b}))
            << at.x << ": " << body.r << "," << body.g << "," << body.b;
        const Rgb face = pixel(*image, mirrored(at, dc::figureFacePoint(npcMovie.figure)));
        EXPECT_TRUE(near(face, {dc::kBotFaceShade, dc::kBotFaceShade, dc::kBotFaceShade}))
            << at.x << ": " << face.r << "," << face.g << "," << face.b;
        // Left of the middle: the rug under the bots belongs to NPC 3's link, whose quest mark
        // (its daily quest is available) sits on the rug's centre.
        const Rgb ring = pixel(*image, onScreen(static_cast<float>(at.x) - 9.f, at.y + 6.f));
        EXPECT_TRUE(near(ring, {240, 210, 80}))
            << "the NPC ring under " << at.x << ": " << ring.r << "," << ring.g << "," << ring.b;
    }
    // Each movie is asked for once, also where objects share it.
    for (const char* path : {"/swf/bots/upyr.swf", "/swf/objects/sign.swf", "/swf/objects/house.swf",
                             "/swf/objects/portal.swf", "/swf/objects/rug.swf"})
        EXPECT_EQ(countLines(std::string("http GET ") + path), 1u)
            << path << testing::PrintToString(swfLines());

    // 2. The pointer over an NPC bot shows its selector; moved away it hides.
    auto npc = npcBots().front();
    ASSERT_TRUE(npc);
    const cocos2d::CCPoint feet = map()->nodeToWorld(npc->getPosition());
    // Above the rug: the pictures are picked before the bots.
    hover(cocos2d::CCPoint(feet.x, feet.y + 25.f));
    EXPECT_TRUE(npc->isHovered());
    EXPECT_TRUE(npc->getSelector()->isVisible());
    shoot("objects_2_hover");
    hover(onScreen(200.f, 60.f));
    EXPECT_FALSE(npc->isHovered());
    EXPECT_FALSE(npc->getSelector()->isVisible());

    // 3. The portal walks to the next location; there its portal waits for the area change delay.
    const cocos2d::CCPoint portal =
        onScreen(static_cast<float>(dc::kPortalPlace.x), dc::kPortalPlace.y - 50.f);
    EXPECT_EQ(map()->pick(portal, true), pictureOf(*map(), 1, dc::kPortalObjectId)) << "the portal's mask";
    walk(1, portal, 2);
    if (HasFatalFailure()) return;
    const int nextLink = 3;
    ASSERT_TRUE(stepsUntil([&] {
        auto p = pictureOf(*map(), nextLink, dc::kPortalObjectId);
        return p && p->getMask();
    }));
    auto next = pictureOf(*map(), nextLink, dc::kPortalObjectId);
    EXPECT_TRUE(next->isLocked()) << "built while the wait runs";
    EXPECT_TRUE(map()->isAreaChangeDelayRunning());
    const std::size_t walks = countLines("cmd processLink");
    click(portal);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(countLines("cmd processLink"), walks) << "within the 3 s wait";
    ASSERT_TRUE(stepsUntil([&] { return !next->isLocked(); }, std::chrono::seconds(6)));
    shoot("objects_3_next");
    walk(nextLink, portal, 3);
    if (HasFatalFailure()) return;
    EXPECT_EQ(countLines("cmd processLink"), walks + 1);

    // 4. No alert, no refusal.
    expectNoAlertAndNoErrorLine();
}

// ---------------------------------------------------------------------------------------------
// The location screen's own parts: shading, flag, overlay, border, camera, music, zoom, fog and
// flashlight, and how a walk switches them.

class LocationScreenEndToEnd : public LocationEndToEnd {
protected:
    /// The centre of the location frame's inner box, in the window.
    cocos2d::CCPoint frameCentre() const {
        GUIFrame* frame = area()->getParentFrame();
        if (!frame) return cocos2d::CCPoint(-1.f, -1.f);
        return frame->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(frame->getPaddingLeft()) + frame->getInnerWidth() / 2.f,
                             static_cast<float>(frame->getPaddingBottom()) + frame->getInnerHeight() / 2.f));
    }
    /// The window point lies within the frame's inner box (clear of the panels around it).
    bool insideFrame(const cocos2d::CCPoint& window) const {
        GUIFrame* frame = area()->getParentFrame();
        if (!frame) return false;
        const cocos2d::CCPoint p = frame->worldToNode(window);
        return p.x >= frame->getPaddingLeft() + 2 &&
               p.x < frame->getPaddingLeft() + frame->getInnerWidth() - 2 &&
               p.y >= frame->getPaddingBottom() + 2 &&
               p.y < frame->getPaddingBottom() + frame->getInnerHeight() - 2;
    }
    /// The camera has settled: the frame no longer moves the area.
    bool settled() {
        if (!area()->isCameraArrived()) return false;
        const int left = area()->getLeft(), bottom = area()->getBottom();
        step();
        return area()->isCameraArrived() && area()->getLeft() == left && area()->getBottom() == bottom;
    }
    /// The map point is at the centre of the frame's inner box as far as the frame allows: an
    /// area smaller than the inner box on an axis stays centred in it; a larger one, off centre,
    /// stands with an edge at the inner box's edge.
    void expectCentred(const cocos2d::CCPoint& window, const std::string& what) {
        const cocos2d::CCPoint centre = frameCentre();
        GUIFrame* frame = area()->getParentFrame();
        ASSERT_TRUE(frame);
        const auto check = [&](float off, int at, int pad, int inner, int size, const char* axis) {
            if (size <= inner) {
                EXPECT_NEAR(at, pad + inner / 2 - size / 2, 1) << what << ": " << axis << " centred";
                return;
            }
            if (std::abs(off) <= 2.f) return;
            const bool limit = off > 0.f ? at >= pad - 1 : at <= pad + inner - size + 1;
            EXPECT_TRUE(limit) << what << ": " << axis << " off by " << off << ", the area at " << at;
        };
        check(centre.x - window.x, area()->getLeft(), frame->getPaddingLeft(), frame->getInnerWidth(),
              area()->getWidth(), "x");
        check(centre.y - window.y, area()->getBottom(), frame->getPaddingBottom(), frame->getInnerHeight(),
              area()->getHeight(), "y");
    }
    /// From the frame's inner edge towards its centre along the window line: the length of the
    /// first run of the border tileset's colour, or -1 when none lies within the area.
    int borderRun(const cocos2d::CCImage& image, cocos2d::CCPoint from, const cocos2d::CCPoint& step) const {
        for (int i = 0; i < 300; ++i, from.x += step.x, from.y += step.y) {
            if (!insideFrame(from)) continue;
            if (!near(pixel(image, from), {70, 50, 30})) continue;
            int run = 0;
            while (insideFrame(from) && near(pixel(image, from), {70, 50, 30})) {
                ++run;
                from.x += step.x;
                from.y += step.y;
            }
            return run;
        }
        return -1;
    }
    static Rgb blendShading(const Rgb& d, const Rgb& s, int alpha) {
        const double a = alpha / 255.0;
        const auto c = [a](int dc, int sc) {
            return static_cast<int>(std::lround(sc / 255.0 * dc + dc * (1.0 - a)));
        };
        return {c(d.r, s.r), c(d.g, s.g), c(d.b, s.b)};
    }
    /// Waits for the links' area change delay, then walks the link by its button.
    void walkByButton(int linkId, int to) {
        ASSERT_TRUE(stepsUntil([&] { return !map()->isAreaChangeDelayRunning(); }, std::chrono::seconds(8)));
        walk(linkId, buttonOf(linkId), to);
    }
};

TEST_F(LocationScreenEndToEnd, EveryLocationShowsItsPartsAndAWalkSwitchesThem) {
    namespace dc = devcontent;
    enterAsNewPlayer("screen@example.org", "secret-pass-5", "Смотритель");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    const int start = dc::kStartAreaId;
    ASSERT_TRUE(stepsUntil([&] { return shows(start) && area()->getFlag()->isReady(); })) << state();

    // 1. The tracked quest sign draws the camera to the centre of the frame's inner box.
    world->getUserVO()->setTargetTaskGoal(dc::questGoalId(dc::kFirstQuestId), false);
    const int questLink = 2 * dc::kAreaCount + dc::kQuestNpcId;
    std::shared_ptr<MapObject> sign;
    ASSERT_TRUE(stepsUntil([&] {
        for (const auto& object : map()->getSwfObjects())
            if (object->getLinkId() == questLink && object->isTracked()) sign = object;
        return sign != nullptr;
    }));
    EXPECT_EQ(area()->getCameraPriority(), GUIMainArea::kCameraFocusOn);
    ASSERT_TRUE(stepsUntil([&] { return settled(); })) << state();
    expectCentred(map()->nodeToWorld(sign->getPosition()), "the quest sign");
    for (int i = 0; i < 5; ++i) step();
    auto image = shoot("screen_1");
    ASSERT_TRUE(image);
    const Rgb back = kAreaColour[start - 1];
    const Rgb sky = pixel(*image, onScreen(200.f, 100.f));
    EXPECT_TRUE(near(sky, back)) << text(sky);
    // The shading of "Loc.maps.main.back": half the location's colour at alpha 90, blended as
    // (destination colour, one minus source alpha).
    const Rgb shade{back.r / 2, back.g / 2, back.b / 2};
    // (A point of the shaded box away from the objects: the statue stands at 300, 420.)
    const Rgb shaded = pixel(*image, onScreen(640.f, 440.f));
    EXPECT_TRUE(near(shaded, blendShading(back, shade, 90), 3))
        << text(shaded) << " want " << text(blendShading(back, shade, 90));
    // The flag's first frame at its place in the clip.
    const Rgb want = world->getUserVO()->getKind() == 1 ? Rgb{200, 40, 40} : Rgb{40, 70, 200};
    const Rgb flag = pixel(*image, area()->getMapLayer()->nodeToWorld(cocos2d::CCPoint(620.f, 160.f)));
    EXPECT_TRUE(near(flag, want)) << text(flag);
    // The overlay's band (the first colour's channels turned, alpha 200) across the top.
    ASSERT_TRUE(area()->getFrontOverlay());
    const Rgb band{back.b, back.r, back.g};
    const Rgb bandWant{static_cast<int>(std::lround((band.r * 200 + back.r * 55) / 255.0)),
                       static_cast<int>(std::lround((band.g * 200 + back.g * 55) / 255.0)),
                       static_cast<int>(std::lround((band.b * 200 + back.b * 55) / 255.0))};
    const Rgb overlay = pixel(*image, onScreen(480.f, 30.f));
    EXPECT_TRUE(near(overlay, bandWant, 10)) << text(overlay) << " want " << text(bandWant);
    // The border tileset frames the map scaleToScreen(8) outside each edge the frame shows.
    {
        GUIFrame* frame = area()->getParentFrame();
        ASSERT_TRUE(frame);
        const cocos2d::CCPoint inner0 = frame->nodeToWorld(cocos2d::CCPoint(
            static_cast<float>(frame->getPaddingLeft()), static_cast<float>(frame->getPaddingBottom())));
        const float w = static_cast<float>(frame->getInnerWidth()),
                    h = static_cast<float>(frame->getInnerHeight());
        const cocos2d::CCPoint mid = frameCentre();
        const int want = static_cast<int>(std::lround(Gui::Units::S(8.f)));
        int edges = 0;
        const std::pair<cocos2d::CCPoint, cocos2d::CCPoint> lines[] = {
            {{inner0.x + 3.f, mid.y + 7.f}, {1.f, 0.f}},
            {{inner0.x + w - 4.f, mid.y + 7.f}, {-1.f, 0.f}},
            {{mid.x + 7.f, inner0.y + 3.f}, {0.f, 1.f}},
            {{mid.x + 7.f, inner0.y + h - 4.f}, {0.f, -1.f}}};
        for (const auto& line : lines) {
            const int run = borderRun(*image, line.first, line.second);
            if (run < 0) continue;
            ++edges;
            EXPECT_NEAR(run, want, 1) << "from " << line.first.x << "," << line.first.y;
        }
        EXPECT_GE(edges, 1) << "no edge of the map inside the frame";
    }

    // 2. One GET of each sound; the intro plays once, then the ambient repeats.
    ASSERT_TRUE(stepsUntil([&] { return played.size() >= 2; }, std::chrono::seconds(10)))
        << testing::PrintToString(played);
    EXPECT_EQ(countLines("http GET /sounds/areas/intro.wav"), 1u);
    EXPECT_EQ(countLines("http GET /" + dc::areaAmbientSound(start)), 1u);
    EXPECT_NE(played[0].find("intro.wav"), std::string::npos) << played[0];
    EXPECT_EQ(played[0].back(), '0');
    EXPECT_NE(played[1].find("ambient_1.wav"), std::string::npos) << played[1];
    EXPECT_EQ(played[1].back(), '1');

    // 3. A wheel notch over the map, through the input routing: 0.2 s later the area is 1.1
    // times the map's size.
    ASSERT_NEAR(area()->getZoom(), 1.f, 1e-4f);
    const cocos2d::CCPoint over = frameCentre();
    auto pointer = std::make_shared<cocos2d::CCTouch>(over.x, static_cast<float>(kHeight) - over.y);
    world->onTouchHover(pointer);
    step();
    ASSERT_TRUE(area()->isHovered());
    pointer->setDelta(1.f);
    world->onTouchWheel(pointer);
    for (int i = 0; i < 6; ++i) step();  // 0.2 s of frames
    EXPECT_NEAR(area()->getZoom(), 1.1f, 1e-3f);
    EXPECT_NEAR(area()->getWidth(), 960 * 1.1, 1.0);
    EXPECT_NEAR(area()->getHeight(), 540 * 1.1, 1.0);

    // 4. Location 2: its "focus" point at the centre, no overlay.
    walkByButton(1, 2);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(area()->getFrontOverlay());
    ASSERT_TRUE(stepsUntil([&] { return settled(); })) << state();
    EXPECT_EQ(area()->getCameraPriority(), GUIMainArea::kCameraFocusEntry);
    expectCentred(onScreen(700.f, 300.f), "the focus entry");
    shoot("screen_2");

    // Location 3: the fog's colour of the back colour.
    walkByButton(3, 3);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 5; ++i) step();
    image = shoot("screen_3");
    ASSERT_TRUE(image);
    {
        const Rgb c = kAreaColour[2];
        const double grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        const auto fog = [grey](int v, int tint) {
            return static_cast<int>(std::lround((v + 0.66 * (grey - v)) * tint / 255.0));
        };
        const Rgb fogged{fog(c.r, 127), fog(c.g, 127), fog(c.b, 223)};
        const Rgb p = pixel(*image, onScreen(200.f, 100.f));
        EXPECT_TRUE(near(p, fogged, 3)) << text(p) << " want " << text(fogged);
    }

    // Location 4: no flag, a bright spot at the focus frame, 0.1 of the colour far from it.
    walkByButton(5, 4);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_FALSE(area()->getFlag()->isReady());
    EXPECT_FALSE(area()->getFlag()->isVisible());
    ASSERT_TRUE(area()->getFocusFrame()->isVisible());
    image = shoot("screen_4");
    ASSERT_TRUE(image);
    {
        const Rgb c = kAreaColour[3];
        const auto& focus = area()->getFocusFrame();
        const cocos2d::CCPoint spot =
            focus->nodeToWorld(cocos2d::CCPoint(focus->getWidth() / 2.f, focus->getHeight() / 2.f));
        const Rgb lit = pixel(*image, spot);
        EXPECT_TRUE(near(lit, c, 6)) << "the spot: " << text(lit);
        const Rgb tenth{static_cast<int>(std::lround(c.r * 0.1)), static_cast<int>(std::lround(c.g * 0.1)),
                        static_cast<int>(std::lround(c.b * 0.1))};
        int corners = 0;
        for (const cocos2d::CCPoint& at :
             {onScreen(20.f, 120.f), onScreen(940.f, 120.f), onScreen(20.f, 420.f), onScreen(940.f, 420.f)}) {
            const Rgb p = pixel(*image, at);
            if (p.r < 0 || at.y < 0.f) continue;
            if (!insideFrame(at)) continue;
            ++corners;
            EXPECT_TRUE(near(p, tenth, 4))
                << at.x << "," << at.y << ": " << text(p) << " want " << text(tenth);
        }
        EXPECT_GE(corners, 1);
    }

    // 5. No alert, no refusal.
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace location_e2e
}  // namespace qm::test
