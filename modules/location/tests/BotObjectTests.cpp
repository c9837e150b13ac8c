// Bots on the location map, drawn from bot movies made by the content's SWF writer: their
// descriptions and server entries, respawn, the zone grid and its walk (replayed with a fixed
// random sequence), zones that cannot be walked, facing, level colours and the drawn look.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Random.h"
#include "effects/fighters/FighterReads.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/sprites/CCTextureAtlas.h"
#include "engine/sprites/tests/SpriteTestSupport.h"
#include "engine/textures/CCImage.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/location/BotZone.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "records/AreaRecords.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "tests/support/SwfWriter.h"

namespace qm::test {
namespace {

using cocos2d::CCPoint;
using qm::devcontent::BotMovieLook;

// Tests bots from their creation to their pixels. The fixture stores templates, areas, area bots
// and one link, registers generated movies and makes a map; helpers then build a bot either from a
// link's description or from a server entry. A roaming bot gets its clip through activate and its
// start cell through placeInZone, and update moves it between cells. Walks draw on the shared
// random sequence, so tests that compare them seed it first. The drawing tests add bots to the
// map's list, render it to a small image and read single pixels back.
AreaZone zoneRecord(const std::string& name, int x, int y, int width, int height, int subdivs,
                    const std::string& fills) {
    return AreaZone(object({{"name", name},
                            {"x", x},
                            {"y", y},
                            {"width", width},
                            {"height", height},
                            {"subdivs", subdivs},
                            {"fills", fills}}));
}

class BotTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        gameswf::player::set_use_separate_thread(false);
        manager = TAnimationsManager::getInstance();
        define("swf/bots/full.swf", look);
        // A copy that differs in one flag, so a bot with this movie fails on the missing upper
        // idle and on nothing else.
        BotMovieLook noUp = look;
        noUp.idleUp = false;
        define("swf/bots/noup.swf", noUp);
        AmfLongMap<BotTpl> tpls;
        tpls[1] = BotTpl(object(
            {{"id", 1}, {"title", "Волк"}, {"level", 3}, {"speed", 1.0}, {"areaSwf", "swf/bots/full.swf"}}));
        tpls[2] = BotTpl(object(
            {{"id", 2}, {"title", "Упырь"}, {"level", 1}, {"speed", 1.0}, {"areaSwf", "swf/bots/noup.swf"}}));
        // The one template with a speed of 2 and with noRespawn, used to check the shorter step
        // and the bot that stays when a respawn is asked for.
        tpls[3] = BotTpl(object({{"id", 3},
                                 {"title", "Страж"},
                                 {"level", 2},
                                 {"speed", 2.0},
                                 {"noRespawn", true},
                                 {"areaSwf", "swf/bots/full.swf"}}));
        // Its main movie path is not registered while the mobile one is, so a clip on this bot
        // proves which path was taken. The speed of 0 and the hidden level are edge cases of their
        // own.
        tpls[4] = BotTpl(object({{"id", 4},
                                 {"title", "Тень"},
                                 {"level", 1},
                                 {"speed", 0.0},
                                 {"areaSwf", "swf/bots/missing.swf"},
                                 {"areaSwfMobile", "swf/bots/full.swf"},
                                 {"hideLevel", true}}));
        store(&World::setBotTpls, std::move(tpls));
        AmfLongMap<Area> areas;
        // Server bots take their zone file's path from the area, and applyZoneFile matches bots by
        // it.
        areas[kPlayerArea] = Area(object({{"id", kPlayerArea}, {"zones", "zones/7.amf"}}));
        store(&World::setAreas, std::move(areas));
        AmfLongMap<AreaBot> areaBots;
        areaBots[1] = AreaBot(object({{"id", 1}, {"areaId", kPlayerArea}, {"botTplId", 3}, {"zone", "z"}}));
        // Entries 2 and 3 differ from 4 in the client data alone: "left" names no known direction,
        // while "TOP" does.
        areaBots[2] = AreaBot(object({{"id", 2},
                                      {"areaId", kPlayerArea},
                                      {"botTplId", 1},
                                      {"zone", "z"},
                                      {"clientData", "freezeDirection: left"}}));
        areaBots[3] = AreaBot(object({{"id", 3},
                                      {"areaId", kPlayerArea},
                                      {"botTplId", 1},
                                      {"zone", "z"},
                                      {"clientData", "freezeDirection: TOP"}}));
        areaBots[4] = AreaBot(object({{"id", 4}, {"areaId", kPlayerArea}, {"botTplId", 1}, {"zone", "z"}}));
        store(&World::setAreaBots, std::move(areaBots));
        // Link 1 is the one linkBot uses; other ids, such as 99, make initFromLink fail.
        storeLinks({{1, kPlayerArea, 0, ""}});
        map = makeAreaMap();
        // Level colours depend on the bot's level minus this one, so a bot of level 3 counts as
        // one above.
        world->getUserVO()->getData().m_level = 2;
    }
    void TearDown() override {
        world->getUserVO()->getData().m_level = 0;
        // The map goes before the definitions and the manager, since its bots may still hold clips
        // made from them.
        map.reset();
        definitions.clear();
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        LocationTest::TearDown();
    }
    void define(const std::string& path, const BotMovieLook& movie) {
        const auto bytes = qm::devcontent::swfBotMovie(movie);
        auto definition = defineMovie(*manager, bytes, path);
        // A fatal assertion needs a void function, so the definition is kept in the list and not
        // returned.
        ASSERT_NE(definition, nullptr);
        definitions.push_back(definition);
    }
    // The bot is tied to the map but not put in its list; a test that needs the map to reach the
    // bot adds it itself.
    std::shared_ptr<BotObject2> linkBot(const std::string& description) {
        auto bot = std::make_shared<BotObject2>(map.get());
        EXPECT_TRUE(bot->initFromLink(1, description)) << description;
        return bot;
    }
    // id is the bot's own number, while areaBotId picks the stored record that gives its template,
    // area, zone and client data.
    std::shared_ptr<BotObject2> serverBot(int id, int areaBotId) {
        auto bot = std::make_shared<BotObject2>(map.get());
        AreaBotInfo info;
        info.setId(id);
        info.setAreaBotId(areaBotId);
        EXPECT_TRUE(bot->initFromServer(info));
        return bot;
    }
    /// A roaming bot with its clip, placed in the zone.
    std::shared_ptr<BotObject2> walker(const AreaZone& zone) {
        auto bot = linkBot("src: 1, zone: " + zone.getName());
        // The clip is made before the bot is placed, so it can show its idle pose as soon as it
        // stands in the zone.
        bot->activate();
        EXPECT_NE(bot->getClip(), nullptr);
        bot->placeInZone({{zone.getName(), zone}});
        return bot;
    }

    // Starts with the 24 x 40 body and the 60 x 50 selector that the hit test and the pixel tests
    // count with; the final flag gives the movie an upper idle.
    BotMovieLook look{24, 40, 60, 50, 120, 60, 160, true};
    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::shared_ptr<TSWFDefinition>> definitions;
    std::shared_ptr<AreaMap> map;
};

// ---------------------------------------------------------------------------------------------
// Construction and respawn

TEST_F(BotTest, LinkDescriptions) {
    struct Row {
        const char* description;
        bool isStatic;
        int direction;
    };
    // An empty zone counts as none, so the first bot is static and its sector sets the direction.
    // An unknown sector such as "up" falls back to 6, and a bot with a real zone ignores its
    // sector and gets 6 as well.
    for (const Row& row :
         {Row{"src: 1, zone: , sector: bl", true, 7}, Row{"src: 1, sector: tl", true, 5},
          Row{"src: 1, sector: tr", true, 4}, Row{"src: 1, sector: br", true, 6},
          Row{"src: 1, sector: up", true, 6}, Row{"src: 1, zone: z, sector: bl", false, 6}}) {
        auto bot = linkBot(row.description);
        EXPECT_EQ(bot->isStatic(), row.isStatic) << row.description;
        EXPECT_EQ(bot->getDirection(), row.direction) << row.description;
        EXPECT_EQ(bot->getNpc(), row.isStatic ? 1 : 0) << row.description;
    }
    auto placed = linkBot("src: 1, x: 40, y: 30, scale: 2, mirror: -1, level: 2, hideHP: 1, status: talk");
    // Descriptions count y downwards and the scene counts it upwards, so y: 30 becomes -30.
    EXPECT_TRUE((placed->getPosition()).equals(CCPoint(40.f, -30.f)));
    EXPECT_FLOAT_EQ(placed->getScaleValue(), 2.f);
    EXPECT_FLOAT_EQ(placed->getMirror(), -1.f);
    // The description's level 2 overrides the 3 of template 1, yet the tooltip checked below still
    // shows 3 in its brackets.
    EXPECT_EQ(placed->getLevel(), 2);
    EXPECT_EQ(placed->getHideHp(), 1);
    EXPECT_EQ(placed->getStatusIcon(), "talk");
    EXPECT_EQ(placed->getBotTplId(), 1);
    EXPECT_EQ(placed->getHideCount(), 1) << "hidden until its clip arrives";
    EXPECT_EQ(boost::any_cast<std::string>(placed->getTooltipParams().at("text")), "link 1 [3]");
    // A step takes 2 seconds divided by the speed: 2 at speed 1, and 1 at speed 2 in the server
    // test.
    EXPECT_FLOAT_EQ(placed->getStepDuration(), 2.f);

    auto bare = std::make_shared<BotObject2>(map.get());
    EXPECT_FALSE(bare->initFromLink(1, "zone: z")) << "no \"src:\"";
    EXPECT_FALSE(bare->initFromLink(99, "src: 1")) << "no link";
}

TEST_F(BotTest, RespawnWaitsBetweenTheDescriptionsTimes) {
    struct Row {
        const char* description;
        bool hides;
    };
    // The times are read from keys followed by a space; with a colon they are not found. Equal
    // times, as in the 10 and 10 row, leave no interval and do not hide the bot either.
    for (const Row& row :
         {Row{"src: 1, minRespawnTime 10, maxRespawnTime 10", false},
          Row{"src: 1, minRespawnTime 2, maxRespawnTime 4", true},
          Row{"src: 1, minRespawnTime: 2, maxRespawnTime: 4", false}, Row{"src: 1", false}}) {
        auto bot = linkBot(row.description);
        // The count already stands at 1 because the clip has not been loaded, so the checks
        // compare with this value and not with zero.
        const int before = bot->getHideCount();
        bot->startRespawn();
        EXPECT_EQ(bot->getHideCount(), before + (row.hides ? 1 : 0)) << row.description;
        EXPECT_EQ(bot->isRespawning(), row.hides) << row.description;
        if (!row.hides) continue;
        // Respawn follows the test clock, not the time passed to update. After 1.5 s the minimum
        // of 2 is not reached; after 3 more the total of 4.5 lies past the maximum of 4, so the
        // result does not depend on the drawn delay.
        now += 1.5;
        bot->update(0.1f);
        EXPECT_EQ(bot->getHideCount(), before + 1) << "not before the minimum";
        now += 3.0;
        bot->update(0.1f);
        EXPECT_EQ(bot->getHideCount(), before) << "shown again after the maximum";
    }
    // Area bot 1 leads to template 3, which sets noRespawn.
    auto keeper = serverBot(11, 1);
    const int before = keeper->getHideCount();
    keeper->startRespawn();
    EXPECT_EQ(keeper->getHideCount(), before) << "\"noRespawn\" never hides";
    // Area bot 4 leads to template 1, which has no such flag, and there is no description to give
    // times, so default ones apply.
    auto roamer = serverBot(12, 4);
    roamer->startRespawn();
    EXPECT_TRUE(roamer->isRespawning()) << "7 to 15 seconds without a link";
}

TEST_F(BotTest, ServerEntries) {
    auto bot = serverBot(11, 1);
    EXPECT_EQ(bot->getBotId(), 11);
    EXPECT_EQ(bot->getAreaId(), kPlayerArea);
    EXPECT_EQ(bot->getZonesFilePath(), "zones/7.amf");
    EXPECT_EQ(bot->getZoneName(), "z");
    EXPECT_FALSE(bot->isStatic());
    EXPECT_FLOAT_EQ(bot->getStepDuration(), 1.f) << "speed 2";
    EXPECT_TRUE(bot->isOnPlayerArea());

    auto frozen = serverBot(12, 2);
    // Having the freeze key is enough to make the bot static; an unknown value leaves the
    // direction at its default of 6.
    EXPECT_TRUE(frozen->isStatic()) << "\"left\" is not a direction but freezes";
    EXPECT_EQ(frozen->getDirection(), 6);
    auto top = serverBot(13, 3);
    EXPECT_TRUE(top->isStatic());
    EXPECT_EQ(top->getDirection(), 5);

    auto missing = std::make_shared<BotObject2>(map.get());
    AreaBotInfo info;
    // No area bot 99 is stored, so there is no template or area to build from and the call reports
    // failure.
    info.setAreaBotId(99);
    EXPECT_FALSE(missing->initFromServer(info));
}

// ---------------------------------------------------------------------------------------------
// Zones

TEST_F(BotTest, ZoneGrid) {
    BotZone zone;
    zone.assign(zoneRecord("z", 100, 50, 400, 200, 4, std::string(16, '1')));
    ASSERT_TRUE(zone.valid);
    // 400 pixels divided by 4 columns give the 100-pixel cell that this factor belongs to.
    EXPECT_NEAR(zone.sizeFactor, 0.938f, 0.0005f) << "100-pixel cells";
    EXPECT_EQ(zone.columns, 4);
    EXPECT_EQ(zone.rotation, -45);
    // Width over height, 400 / 200. It turns the square grid into the wide diamond the positions
    // below lie on.
    EXPECT_FLOAT_EQ(zone.stretchX, 2.f);

    struct Row {
        // The zone's rectangle, with n as the cells per side.
        int x, y, width, height, n;
        // The cell a step leaves and the one it enters; t below is the part of the way covered,
        // from 0 to 1.
        int c, r, c2, r2;
        float t;
        float px, py;
    };
    // Worked out by hand from the grid's definition (a square turned by -45 degrees).
    const Row rows[] = {
        {100, 50, 400, 200, 4, 0, 0, 0, 0, 0.f, 150.f, -150.f},
        {100, 50, 400, 200, 4, 3, 3, 3, 3, 1.f, 450.f, -150.f},
        {100, 50, 400, 200, 4, 1, 2, 2, 2, 0.5f, 325.f, -137.5f},
        {100, 50, 400, 200, 4, 0, 3, 0, 2, 0.25f, 287.5f, -81.25f},
        {0, 0, 300, 300, 3, 1, 1, 1, 1, 0.f, 150.f, -150.f},
        {0, 0, 300, 300, 3, 2, 0, 2, 1, 0.5f, 175.f, -225.f},
        // A zone file may set x to the largest int: the centre lies past it, as a float.
        {INT_MAX, 0, 100, 100, 1, 0, 0, 0, 0, 0.f, 2147483648.f, -50.f},
    };
    for (const Row& row : rows) {
        BotZone grid;
        grid.assign(
            zoneRecord("z", row.x, row.y, row.width, row.height, row.n, std::string(row.n * row.n, '1')));
        // A cell's x is the centre plus (c + r - (n - 1)) * width / 2n, and its y is minus the
        // centre's plus (r - c) * height / 2n. In the third row cell (1, 2) is (300, -125) and
        // cell (2, 2) is (350, -150), so half way between them lies (325, -137.5).
        const CCPoint p = grid.cellPosition(row.c, row.r, row.c2, row.r2, row.t);
        EXPECT_NEAR(p.x, row.px, 0.01f) << row.c << "," << row.r << " to " << row.c2 << "," << row.r2;
        EXPECT_NEAR(p.y, row.py, 0.01f) << row.c << "," << row.r << " to " << row.c2 << "," << row.r2;
    }

    // That zone as a zone file's mask gives it: x 2147483647.0 as a double, read as INT_MAX. (The
    // record starts at the second byte: a leading 01 alone would decode as null, no zone.)
    const std::string hex =
        "010a0b01096e616d6506037a0f7375626469767304010b66696c6c730603310b776964746804640d686569676874"
        "046403780541dfffffffc000000379040001";
    core::Amf mask;
    // Each pair of hex digits becomes one byte. Starting at index 2 leaves out the first pair.
    for (std::size_t i = 2; i + 1 < hex.size(); i += 2)
        mask.getByteArray().push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    core::Amf file = object({});
    // The kind is set to an array before the mask is appended, because the reader expects a list
    // of masks.
    file["masks"].setKind(core::AmfKind::Array);
    file["masks"].append(mask);
    const AreaZoneMap zones = readAreaZoneMap(file);
    ASSERT_EQ(zones.count("z"), 1u);
    EXPECT_EQ(zones.at("z").getX(), INT_MAX);
    BotZone far;
    far.assign(zones.at("z"));
    ASSERT_TRUE(far.valid);
    // The centre is 2147483647 + 50, which does not fit an int. As a float it rounds to
    // 2147483648, since floats of that size are 256 apart.
    EXPECT_FLOAT_EQ(far.cellPosition(0, 0, 0, 0, 0.f).x, 2147483648.f);
}

TEST_F(BotTest, ZonesThatCannotBeWalkedLeaveTheBotStanding) {
    struct Row {
        const char* what;
        AreaZone zone;
    };
    // Each row breaks one condition: a positive number of cells per side, one fill character for
    // each cell (4 x 4 needs 16), at least one walkable cell, and a rectangle with an area. The
    // last is an empty record.
    const Row rows[] = {
        {"subdivs 0", zoneRecord("z", 0, 0, 400, 400, 0, "")},
        {"subdivs -3", zoneRecord("z", 0, 0, 400, 400, -3, "111111111")},
        {"15 cells for 4 x 4", zoneRecord("z", 0, 0, 400, 400, 4, std::string(15, '1'))},
        {"no walkable cell", zoneRecord("z", 0, 0, 400, 400, 4, std::string(16, '0'))},
        {"no area", zoneRecord("z", 0, 0, 0, 400, 4, std::string(16, '1'))},
        {"undecodable bytes", AreaZone()},
    };
    for (const Row& row : rows) {
        auto bot = linkBot("src: 1, zone: z");
        // A place that no cell of these zones was chosen to match, so that any move would show.
        bot->setPosition(CCPoint(33.f, -44.f));
        bot->activate();
        AreaZone zone = row.zone;
        // The empty record has no name. Giving it one makes the lookup succeed, so it is the
        // zone's content that gets rejected.
        zone.setName("z");
        bot->placeInZone({{"z", zone}});
        EXPECT_FALSE(bot->getZone().valid) << row.what;
        // Ten seconds are enough for several steps of 2 s, so a bot that walked at all would have
        // left its place.
        for (int i = 0; i < 10; ++i) bot->update(1.f);
        EXPECT_TRUE((bot->getPosition()).equals(CCPoint(33.f, -44.f))) << row.what;
        EXPECT_EQ(bot->getDirection(), 6) << row.what;
        ASSERT_NE(bot->getClip(), nullptr);
        EXPECT_EQ(bot->getClip()->getSymbolName(), "idledown") << row.what;
    }
    std::string fills(16, '0');
    // Fills run row by row: index 6 is 1 * 4 + 2, so the sole walkable cell is column 2, row 1,
    // and the bot has to start there.
    fills[6] = '1';
    auto bot = walker(zoneRecord("z", 0, 0, 400, 400, 4, fills));
    EXPECT_TRUE(bot->getZone().valid);
    EXPECT_EQ(bot->getCellColumn(), 2);
    EXPECT_EQ(bot->getCellRow(), 1);
    EXPECT_TRUE((bot->getPosition()).equals(bot->getZone().cellPosition(2, 1, 2, 1, 1.f)));
}

TEST_F(BotTest, TheWalkVisitsWalkableNeighboursAndPausesForOneStep) {
    // 5 x 5 with a blocked cross in the middle.
    const std::string fills =
        "11111"
        "11011"
        "10001"
        "11011"
        "11111";
    const AreaZone zone = zoneRecord("z", 0, 0, 500, 500, 5, fills);
    const auto walk = [&] {
        // Seeded inside the lambda and before the bot is placed, so both calls see the same
        // sequence from its beginning.
        Utils::srand(1234);
        auto bot = walker(zone);
        std::vector<std::pair<std::array<int, 2>, std::array<int, 2>>> steps;
        // Frames of a step each: every frame starts a step.
        const float dt = bot->getStepDuration();
        for (int i = 0; i < 200; ++i) {
            // Read before update: a step time that has reached the duration means the coming
            // update starts the next step, and the cells are then read after it.
            const bool stepping = bot->getStepTime() >= bot->getStepDuration();
            bot->update(dt);
            if (stepping)
                steps.push_back(
                    {{bot->getCellColumn(), bot->getCellRow()}, {bot->getNextColumn(), bot->getNextRow()}});
        }
        return steps;
    };
    const auto steps = walk();
    ASSERT_EQ(steps.size(), 200u);
    BotZone grid;
    grid.assign(zone);
    int pauses = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& [at, next] = steps[i];
        EXPECT_TRUE(grid.isWalkable(at[0], at[1])) << "step " << i;
        EXPECT_TRUE(grid.isWalkable(next[0], next[1])) << "step " << i;
        // Distance along columns plus rows, so 1 is a side neighbour, a diagonal move would give
        // 2, and 0 is a pause.
        const int distance = std::abs(at[0] - next[0]) + std::abs(at[1] - next[1]);
        EXPECT_LE(distance, 1) << "step " << i;
        if (distance == 0) {
            ++pauses;
            // The next entry is read below, so a pause must not be the last recorded step. With
            // this seed it is not.
            ASSERT_LT(i + 1, steps.size());
            EXPECT_NE(steps[i + 1].first, steps[i + 1].second) << "a pause lasts one step (" << i << ")";
        }
        // Each step has to start in the cell the one before it was heading for.
        if (i > 0) EXPECT_EQ(at, steps[i - 1].second) << "the walk is continuous (" << i << ")";
    }
    // Wide bounds for 200 steps: pauses must occur, but stay a small share of the walk.
    EXPECT_GT(pauses, 5);
    EXPECT_LT(pauses, 40);
    // Running the walk again with the same seed shows that it depends on nothing left over from
    // the first bot.
    EXPECT_EQ(walk(), steps) << "the same sequence replays the same walk";
}

TEST_F(BotTest, TheWalkTakesItsStepsOnTimeWhateverTheFrameLength) {
    // 40 s of frames of one length each (binary fractions, so that the sums are exact): a step
    // of 2 s starts at 0, 2, ... 38 s, whichever frame it falls in, and the walk's cells are
    // those of the shortest frames. The frame that ends a step counts its time, and the time
    // past the step's end is the next step's.
    const AreaZone zone = zoneRecord("z", 0, 0, 600, 600, 6, std::string(36, '1'));
    struct Walk {
        std::vector<std::array<int, 4>> steps;
        // Time counted in the last step once all frames have run, used to see whether any time was
        // lost or gained.
        float stepTime = 0.f;
        // Counts frames that began a step with the bot away from the centre of its cell.
        int offCentre = 0;
    };
    const auto walk = [&](float dt) {
        Utils::srand(77);
        auto bot = walker(zone);
        EXPECT_FLOAT_EQ(bot->getStepDuration(), 2.f);
        Walk out;
        // The frame lengths all divide 40 exactly: 1/64 s gives 2560 frames, 0.625 s gives 64 and
        // 1.25 s gives 32.
        const int frames = static_cast<int>(40.f / dt);
        for (int i = 0; i < frames; ++i) {
            // Taken before the update, because the update itself changes the step time.
            const bool stepping = bot->getStepTime() >= bot->getStepDuration();
            bot->update(dt);
            if (stepping) {
                out.steps.push_back(
                    {bot->getCellColumn(), bot->getCellRow(), bot->getNextColumn(), bot->getNextRow()});
                // The frame that ends a step shows the bot on the centre of the cell it reached.
                if (!bot->getPosition().equals(bot->getZone().cellPosition(
                        bot->getCellColumn(), bot->getCellRow(), bot->getNextColumn(), bot->getNextRow(), 0.f)))
                    ++out.offCentre;
            }
        }
        out.stepTime = bot->getStepTime();
        return out;
    };
    const Walk reference = walk(1.f / 64.f);
    // 40 seconds divided into steps of 2 s make 20.
    ASSERT_EQ(reference.steps.size(), 20u);
    EXPECT_EQ(reference.offCentre, 0);
    // The last step started at 38 s; the frames after it count up to 40 s.
    EXPECT_FLOAT_EQ(reference.stepTime, 2.f);
    // 0.625 and 1.25 do not divide 2 s evenly, so their steps end inside a frame. Dropping the
    // remainder would delay each later step, and the list of cells would fall short of the
    // reference.
    for (const float dt : {1.f / 16.f, 0.25f, 0.625f, 1.25f}) {
        const Walk w = walk(dt);
        EXPECT_EQ(w.steps, reference.steps) << "frames of " << dt << " s";
        EXPECT_FLOAT_EQ(w.stepTime, reference.stepTime) << "frames of " << dt << " s";
        EXPECT_EQ(w.offCentre, 0) << "frames of " << dt << " s";
    }
    // A frame longer than a step takes one step and keeps less than a step's time for the next.
    Utils::srand(77);
    auto stalled = walker(zone);
    // A short frame first, to get the walk going, so that the 5 s frame falls in a running step.
    stalled->update(1.f / 64.f);
    // 5 s would cover two whole steps and more. One is taken, and the leftover is cut below a
    // step's length, so the bot does not rush through cells after a stall.
    stalled->update(5.f);
    stalled->update(1.f / 64.f);
    EXPECT_GE(stalled->getStepTime(), 0.f);
    EXPECT_LT(stalled->getStepTime(), stalled->getStepDuration());
}

TEST_F(BotTest, ABoxedInBotStandsAndAFightingBotKeepsItsPlace) {
    // The walk of the free bot follows the process's random sequence: a known one, in which it
    // leaves its start (another could bring it back there after its eight steps).
    Utils::srand(2);
    // Character 4 of the 3 x 3 grid is the centre cell. It is walkable, but none of its neighbours
    // are, so the bot can be placed and has nowhere to go.
    auto boxed = walker(zoneRecord("z", 0, 0, 300, 300, 3, "000010000"));
    const CCPoint at = boxed->getPosition();
    for (int i = 0; i < 6; ++i) boxed->update(1.f);
    // 6 is the downward idle, as the symbol name on the next line confirms.
    EXPECT_EQ(boxed->getCurrentSequence(), 6);
    EXPECT_EQ(boxed->getClip()->getSymbolName(), "idledown");
    EXPECT_TRUE((boxed->getPosition()).equals(at));

    const AreaZone open = zoneRecord("z", 0, 0, 400, 400, 4, std::string(16, '1'));
    auto fighter = walker(open);
    // A second bot in the same zone without a fight: its movement shows that the first one stands
    // still because of the fight and not because of the zone.
    auto other = walker(open);
    fighter->setFightId("fight-1");
    const CCPoint kept = fighter->getPosition();
    const CCPoint start = other->getPosition();
    for (int i = 0; i < 8; ++i) {
        fighter->update(1.f);
        other->update(1.f);
    }
    EXPECT_TRUE((fighter->getPosition()).equals(kept));
    EXPECT_EQ(fighter->getCurrentSequence(), 6);
    EXPECT_FALSE((other->getPosition()).equals(start));
    // The icon's sprite comes and goes with the fight id; an empty id removes it.
    EXPECT_TRUE(fighter->getFightIcon()->getSprite() != nullptr);
    fighter->setFightId("");
    EXPECT_EQ(fighter->getFightIcon()->getSprite(), nullptr);
    // Three seconds are longer than one step of 2 s, which gives the bot time to leave its cell
    // with the seed set above.
    fighter->update(1.f);
    fighter->update(1.f);
    fighter->update(1.f);
    EXPECT_FALSE((fighter->getPosition()).equals(kept)) << "walks again after the fight";
}

TEST_F(BotTest, ASmallSelectorHitsInACircle) {
    auto bot = linkBot("src: 1, x: 100, y: 100");
    bot->activate();
    ASSERT_NE(bot->getSelectorNode(), nullptr);
    EXPECT_TRUE(bot->isSmall());
    // The 60 x 50 selector spans x 70 .. 130 and y -120 .. -70 around the feet at (100, -100).
    const CCPoint centre(100.f, -95.f);
    // The centre is the middle of the selector: x 100, and y halfway between -120 and -70.
    EXPECT_TRUE(bot->hitTest(centre));
    // 39 pixels away is a hit and 41 a miss, which puts the radius at about 40, wider than the
    // selector's half width of 30.
    EXPECT_TRUE(bot->hitTest(CCPoint(centre.x + 39.f, centre.y)));
    EXPECT_FALSE(bot->hitTest(CCPoint(centre.x + 41.f, centre.y)));
    EXPECT_TRUE(bot->hitTest(CCPoint(100.f, -60.f))) << "above its rectangle, within the circle";
    EXPECT_TRUE(bot->hitTest(CCPoint(135.f, -95.f))) << "beside its rectangle, within the circle";
    // 45 pixels from the centre, so outside the circle as well as the rectangle.
    EXPECT_FALSE(bot->hitTest(CCPoint(100.f, -140.f)));
}

TEST_F(BotTest, ZoneFilesPlaceTheBotsOfTheirArea) {
    auto bot = serverBot(11, 1);
    // A marker position, which stays unless a zone file really places the bot.
    bot->setPosition(CCPoint(5.f, 5.f));
    map->getBots().push_back(bot);
    // The path is the right one, but the zone the bot asks for is not in the file. The file is
    // recorded all the same.
    map->applyZoneFile("zones/7.amf",
                       {{"other", zoneRecord("other", 0, 0, 400, 400, 4, std::string(16, '1'))}});
    EXPECT_TRUE((bot->getPosition()).equals(CCPoint(5.f, 5.f))) << "a file without its zone";
    EXPECT_EQ(map->getZoneFiles().count("zones/7.amf"), 1u);
    map->applyZoneFile("zones/8.amf", {{"z", zoneRecord("z", 0, 0, 400, 400, 4, std::string(16, '1'))}});
    EXPECT_TRUE((bot->getPosition()).equals(CCPoint(5.f, 5.f))) << "another area's file";
    // Applying the same path again has to work, as its first content did not hold the bot's zone.
    map->applyZoneFile("zones/7.amf", {{"z", zoneRecord("z", 0, 0, 400, 400, 4, std::string(16, '1'))}});
    EXPECT_TRUE(bot->getZone().valid);
    EXPECT_NEAR(bot->getZoneScale(), 0.938f, 0.0005f);
    // All cells are open, so the bot starts in the first one, column 0 and row 0.
    EXPECT_TRUE((bot->getPosition()).equals(bot->getZone().cellPosition(0, 0, 0, 0, 1.f)));
}

// ---------------------------------------------------------------------------------------------
// Facing, level and loading

TEST_F(BotTest, Facing) {
    // Replaces the fixture's templates by a plain pair. The lambda is called on the spot because
    // store takes a finished table.
    store(&World::setBotTpls, [] {
        AmfLongMap<BotTpl> tpls;
        tpls[2] = BotTpl(object({{"id", 2}, {"level", 1}, {"areaSwf", "swf/bots/noup.swf"}}));
        tpls[1] = BotTpl(object({{"id", 1}, {"level", 1}, {"areaSwf", "swf/bots/full.swf"}}));
        return tpls;
    }());
    auto noUp = linkBot("src: 2, x: 10, y: 10");
    noUp->activate();
    ASSERT_NE(noUp->getClip(), nullptr);
    // An odd scale that facing code would not produce by itself, so that keeping it shows the
    // content was left untouched.
    noUp->getContentNode()->setScaleX(3.f);
    // This direction needs the upper idle, which the movie lacks. The request is dropped: the
    // sequence stays at -1 and the scale is not changed.
    noUp->setDirection(4);
    EXPECT_EQ(noUp->getCurrentSequence(), -1);
    EXPECT_FLOAT_EQ(noUp->getContentNode()->getScaleX(), 3.f);

    auto bot = linkBot("src: 1, x: 10, y: 10");
    bot->activate();
    bot->raiseHideCount();
    // The qualified call goes past the bot's own handling of the hide count and forces it visible
    // while the count is raised. The next directions then show which of them apply the count
    // again.
    bot->MapObject::setVisible(true);
    bot->setDirection(0);
    EXPECT_EQ(bot->getCurrentSequence(), 0);
    EXPECT_TRUE(bot->isVisible()) << "direction 0 leaves the visibility";
    bot->setDirection(1);
    EXPECT_FALSE(bot->isVisible()) << "direction 1 applies the hide count";
    // Direction 1 is drawn by flipping the content, which shows as a negative horizontal scale.
    EXPECT_LT(bot->getContentNode()->getScaleX(), 0.f);

    auto mirrored = linkBot("src: 1, zone: z, mirror: -1");
    EXPECT_FLOAT_EQ(mirrored->getMirror(), 1.f) << "a roaming bot reads no placement keys";
    // A static bot does read the mirror key. Its -1 and the flip of direction 1 multiply to a
    // positive scale, while direction 2 has no flip and leaves the mirror alone.
    auto still = linkBot("src: 1, mirror: -1");
    still->activate();
    still->setDirection(1);
    EXPECT_GT(still->getContentNode()->getScaleX(), 0.f) << "the two flips cancel";
    still->setDirection(2);
    EXPECT_LT(still->getContentNode()->getScaleX(), 0.f);
    EXPECT_EQ(still->getClip()->getSymbolName(), "movedown");
}

TEST_F(BotTest, LevelColours) {
    // Level 3 against the player's 2 is a difference of 1, the yellow in the table below.
    auto above = linkBot("src: 1, level: 3");
    EXPECT_TRUE(above->getLevelLabel()->isVisible());
    EXPECT_EQ(above->getLevelLabel()->getText(), "3");
    const auto colour = above->getLevelLabel()->getColor();
    EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({0xFF, 0xD8, 0x01}));
    // Template 4 hides its level, so the bot reports 0 although the template says 1, and a level
    // of 0 leaves the label invisible.
    auto hidden = linkBot("src: 4");
    EXPECT_EQ(hidden->getLevel(), 0);
    EXPECT_FALSE(hidden->getLevelLabel()->isVisible());
    auto none = linkBot("src: 1, level: 0");
    EXPECT_FALSE(none->getLevelLabel()->isVisible());

    struct Row {
        int difference;
        std::vector<int> rgb;
    };
    // Colours go by the bot's level minus the player's. 3 and 9 share one red, so larger
    // differences add no new colour.
    for (const Row& row :
         {Row{-1, {0xC9, 0xC9, 0xC9}}, Row{0, {0xA1, 0xD3, 0x1A}}, Row{1, {0xFF, 0xD8, 0x01}},
          Row{2, {0xFF, 0x7E, 0x00}}, Row{3, {0xFF, 0x00, 0x00}}, Row{9, {0xFF, 0x00, 0x00}}}) {
        const auto c = BotObject2::levelColour(row.difference);
        EXPECT_EQ(std::vector<int>({c.r, c.g, c.b}), row.rgb) << row.difference;
    }

    auto orange = linkBot("src: 1, level: 4");
    // The refresh goes through the map's list, so the bot has to be in it to be recoloured.
    map->getBots().push_back(orange);
    auto c = orange->getLevelLabel()->getColor();
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b}), std::vector<int>({0xFF, 0x7E, 0x00}));
    // Raising the player to 3 brings the difference from 4 - 2 = 2 down to 1, so orange turns
    // yellow. The label keeps its old colour until the refresh.
    world->getUserVO()->getData().m_level = 3;
    map->refreshLevelColours();
    c = orange->getLevelLabel()->getColor();
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b}), std::vector<int>({0xFF, 0xD8, 0x01}));
}

TEST_F(BotTest, LoadingReleasingAndTheMobileMovie) {
    auto bot = linkBot("src: 4");
    bot->activate();
    ASSERT_NE(bot->getDefinition(), nullptr);
    // Loading the clip takes back the one hide the bot was created with.
    EXPECT_EQ(bot->getHideCount(), 0);
    EXPECT_EQ(bot->getDefinition()->getName(), "swf/bots/full.swf");
    // Loading again while the clips exist reports false and does nothing new.
    EXPECT_FALSE(bot->loadClip()) << "its clips exist";
    EXPECT_TRUE(bot->getClip()->wholeBitmapFills);
    // Without this rule the step length, 2 divided by the speed, would be a division by zero.
    EXPECT_FLOAT_EQ(bot->getStepDuration(), 2.f) << "a speed of 0 counts as 1";
    // Deactivating drops the clips and the selector and hides the bot. The second activate has to
    // bring the hide count back to 0, so the two calls must balance.
    bot->deactivate();
    EXPECT_EQ(bot->getClip(), nullptr);
    EXPECT_EQ(bot->getSelectorClip(), nullptr);
    EXPECT_EQ(bot->getSelectorNode(), nullptr);
    EXPECT_EQ(bot->getCurrentSequence(), -1);
    EXPECT_FALSE(bot->isVisible());
    bot->activate();
    EXPECT_NE(bot->getClip(), nullptr);
    EXPECT_TRUE(bot->isVisible());
    EXPECT_EQ(bot->getHideCount(), 0);
}

TEST_F(BotTest, ASpellSentAtTheBotPlaysItsEffectThenTheBotRespawns) {
    AmfLongMap<ItemTpl> items;
    // The spell's effect is found through this item's view name, which the reader is later asked
    // for.
    items[50] = ItemTpl(object({{"id", 50}, {"spellView1Desktop", "fx/spell"}}));
    store(&World::setItemTpls, std::move(items));
    // The effect's archive read is held: an answer from the disk would race the checks.
    std::vector<std::string> reads;
    FighterReads::setReader([&reads](const std::string& path) { reads.push_back(path); });
    // Resets the reader in a destructor, so it is also restored when a failed assertion leaves the
    // test early. It matters because the reader refers to a local list.
    struct RestoreReader {
        ~RestoreReader() { FighterReads::setReader(nullptr); }
    } restoreReader;
    auto bot = serverBot(11, 4);
    bot->activate();
    const int before = bot->getHideCount();
    Model* bus = Model::getInstance();
    // Each of these three events differs from the valid one in a single field: the bot, the area
    // or the spell.
    bus->post(BusEvent::kSpellOnBot, {{"botId", 12}, {"areaId", kPlayerArea}, {"spellItemTplId", 50}});
    bus->post(BusEvent::kSpellOnBot, {{"botId", 11}, {"areaId", kPlayerArea + 1}, {"spellItemTplId", 50}});
    bus->post(BusEvent::kSpellOnBot, {{"botId", 11}, {"areaId", kPlayerArea}, {"spellItemTplId", 0}});
    bus->flush();
    EXPECT_EQ(bot->getEffectSprite(), nullptr) << "another bot, another area or no spell";
    bus->post(BusEvent::kSpellOnBot, {{"botId", 11}, {"areaId", kPlayerArea}, {"spellItemTplId", 50}});
    bus->flush();
    const auto effect = bot->getEffectSprite();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying());
    // The name stays pending because the held read gives no answer, but the effect already counts
    // as playing.
    EXPECT_EQ(effect->getPendingName(), "fx/spell");
    EXPECT_EQ(reads, std::vector<std::string>({"fx/spell"}));
    // The respawn waits for the end of the effect, so the bot stays visible while it is hit.
    EXPECT_FALSE(bot->isRespawning());

    // The effect's frames, as its archive would give them: three, then the end.
    auto texture = std::make_shared<qm::test::FakeTexture>(64, 64);
    auto frames = std::make_shared<EventParams>();
    // Builds the frames spell0001.png to spell0003.png, each an 8 x 8 rectangle at x 10, 20 and
    // 30, which fit inside the 64 x 64 texture.
    for (int i = 1; i <= 3; ++i) {
        auto f = std::make_shared<EventParams>();
        (*f)["frame"] = std::string("{{" + std::to_string(i * 10) + ",0},{8,8}}");
        (*frames)["spell000" + std::to_string(i) + ".png"] = f;
    }
    auto meta = std::make_shared<EventParams>();
    (*meta)["format"] = std::string("1");
    auto description = std::make_shared<EventParams>();
    (*description)["frames"] = frames;
    (*description)["metadata"] = meta;
    // The frames must be in the cache before the sequence is set by their common prefix.
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    effect->setFrameSequence("spell");
    effect->setFrameRate(10.f);
    effect->play(false, 0.f);
    // Three frames at 10 per second last 0.3 s, and five updates of 0.1 s run past that end, which
    // is what sets off the respawn.
    for (int i = 0; i < 5; ++i) effect->update(0.1f);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(bot->isRespawning()) << "the bot vanishes when the effect has played";
    EXPECT_EQ(bot->getHideCount(), before + 1);
    // The cache is shared by the process, so the made-up frames are removed for later tests.
    cocos2d::CCSpriteFrameCache::purge();
}

// ---------------------------------------------------------------------------------------------
// Pixels

class BotDrawTest : public BotTest {
protected:
    std::array<int, 3> pixelAt(int x, int y) const {
        // Tests count y from the bottom, while the image stores its top row first: y 8 is row 64 -
        // 1 - 8 = 55. A pixel takes four bytes, and the alpha is left out of the result.
        const unsigned char* p =
            image->getData() + (static_cast<std::size_t>(kSize - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    void render() {
        auto rt = cocos2d::CCRenderTexture::create("", kSize, kSize, false);
        ASSERT_NE(rt, nullptr);
        map->renderContentTo(rt, cocos2d::CCRect(0, 0, kSize, kSize));
        // A fresh image each time, so one saved from an earlier render is not overwritten.
        image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    }
    // Puts the bot in the map's list, since that is what gets drawn, and loads its clip. The
    // update with a length of 0 lets it settle without any time passing.
    std::shared_ptr<BotObject2> standing(const std::string& description) {
        map->setSize(kSize, kSize);
        auto bot = linkBot(description);
        map->getBots().push_back(bot);
        bot->activate();
        bot->update(0.f);
        return bot;
    }

    static constexpr int kSize = 64;
    std::shared_ptr<cocos2d::CCImage> image;
};

TEST_F(BotDrawTest, AStaticBotFacingFiveShowsItsUpperIdleMirrored) {
    // Feet at (32, 8): the 24 x 40 body spans x 20 .. 44, y 8 .. 48; its light quarter is on the
    // right (x 38 .. 44) unless mirrored.
    auto bot = standing("src: 1, x: 32, y: -8, sector: tl");
    // Sector "tl" means direction 5, which is drawn with the upper idle.
    ASSERT_EQ(bot->getCurrentSequence(), 5);
    EXPECT_EQ(bot->getClip()->getSymbolName(), "idleup");
    render();
    std::uint8_t up[3];
    qm::devcontent::botSequenceColour(look, "idleup", up);
    const int face = qm::devcontent::kBotFaceShade;
    // A point in the middle of the body, away from the face on either side, gives the plain
    // colour.
    EXPECT_EQ(pixelAt(34, 28), (std::array<int, 3>{up[0], up[1], up[2]}));
    EXPECT_EQ(pixelAt(22, 28), (std::array<int, 3>{face, face, face})) << "the face is on the left";
    // x 42 would lie on the light quarter without the mirroring, so the plain colour here shows
    // that the face moved and was not just doubled.
    EXPECT_EQ(pixelAt(42, 28), (std::array<int, 3>{up[0], up[1], up[2]}));
}

TEST_F(BotDrawTest, TheSelectorGlowsHalfOnHoverAndFullOnSelection) {
    // A level-less bot high up, so that its selector (64 x 24 around y 6 .. 30) shows beside it.
    auto bot = standing("src: 4, x: 32, y: -24");
    // Draws again on each call, so a change of state shows. The point (32, 14) lies below the feet
    // at y 24, where the body does not cover the selector.
    const auto selectorPixel = [&] {
        render();
        return pixelAt(32, 14);
    };
    const auto background = selectorPixel();
    bot->setHovered(true);
    ASSERT_TRUE(bot->getSelector()->isVisible());
    // 128 of 255 is about half, so the hovered pixel should mix the background and the selector
    // evenly.
    EXPECT_EQ(bot->getSelector()->getOpacity(), 128);
    const auto hovered = selectorPixel();
    // The bot is still hovered here, so selection takes precedence over the half opacity.
    bot->setSelected(true);
    EXPECT_EQ(bot->getSelector()->getOpacity(), 255);
    const auto selected = selectorPixel();
    EXPECT_EQ(selected, (std::array<int, 3>{60, 230, 250}));
    EXPECT_NE(hovered, selected);
    EXPECT_NE(hovered, background);
    // Compares the blue channel with the mean of the background and 250. The 3 allows for rounding
    // and for 128 being slightly more than half.
    EXPECT_NEAR(hovered[2], (background[2] + 250) / 2, 3);
    // Both states have to be cleared before the selector disappears.
    bot->setSelected(false);
    bot->setHovered(false);
    EXPECT_FALSE(bot->getSelector()->isVisible());
}

// The layer's clips, level labels and selector sprites share draw calls, and the picture is the
// one the bots leave drawn one at a time in the same order.
TEST_F(BotDrawTest, OverlappingBotsDrawnInSharedCallsLeaveThePictureOfSingleDraws) {
    // The feet lie 10 pixels apart on both axes while the bodies are 24 x 40, so the bots overlap
    // and a wrong drawing order would change the picture.
    auto far = standing("src: 1, x: 22, y: -30");
    auto middle = standing("src: 3, x: 32, y: -20");
    auto near = standing("src: 1, x: 42, y: -10, sector: tl");
    // Brings a half-transparent selector into the middle of the stack, where blending depends on
    // what was drawn before it.
    middle->setHovered(true);
    for (const auto& bot : {far, middle, near}) ASSERT_TRUE(bot->getLevelLabel()->isVisible());
    // Both pictures start from the blending the screen draws with.
    cocos2d::CCGLState::getInstance().setBlendEnabled(true);

    // The counters run on for the whole process, so the checks use differences from these values.
    const std::uint64_t labelDraws = cocos2d::CCTextureAtlas::getDrawCallCount();
    const std::uint64_t batchDraws = cocos2d::CCDrawBatch::getInstance().getDrawCalls();
    render();
    EXPECT_EQ(cocos2d::CCTextureAtlas::getDrawCallCount(), labelDraws) << "the labels joined the shared calls";
    // Three bots with clips and labels and one selector would need more calls if each were drawn
    // by itself.
    EXPECT_LE(cocos2d::CCDrawBatch::getInstance().getDrawCalls() - batchDraws, 3u);
    // Kept aside because the second picture is stored in the same field.
    const std::shared_ptr<cocos2d::CCImage> batched = image;

    auto rt = cocos2d::CCRenderTexture::create("", kSize, kSize, false);
    ASSERT_NE(rt, nullptr);
    // The pictures are compared byte by byte, empty areas included, so this clear colour has to
    // agree with the one the map's own rendering uses.
    rt->beginWithClear(0.5f, 0.5f, 0.5f, 0.f);
    for (const auto& bot : map->getBots()) bot->visit();  // the order the layer left them in
    rt->end();
    // Visited one at a time, the three labels each cost at least one draw call, which shows that
    // the two pictures were really drawn in different ways.
    EXPECT_GE(cocos2d::CCTextureAtlas::getDrawCallCount() - labelDraws, 3u);
    image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));

    const std::size_t bytes = static_cast<std::size_t>(kSize) * kSize * 4;
    int differing = 0, covered = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        differing += batched->getData()[i] != image->getData()[i] ? 1 : 0;
        // Every fourth byte is alpha, so this counts the pixels on which something was drawn.
        covered += i % 4 == 3 && image->getData()[i] != 0 ? 1 : 0;
    }
    // Two empty pictures would be equal too. Requiring over 1000 of the 4096 pixels to be covered
    // makes the comparison mean something.
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qm::test
