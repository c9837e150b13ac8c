// The generated sea content: routes, the contested farms, the sea battle location and the ids it names.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using namespace generated;

// ---- the world map's sea routes, instances and statue ----
TEST(GeneratedContent, SeaRoutesInstancesAndTheStatueHold) {
    namespace dc = qm::devcontent;
    // An empty file counts as missing here: `stat` must succeed and the size must be above zero,
    // so a picture written with no bytes fails the check.
    const auto fileExists = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    };
    // The route text of map 1 reads back into the route facts.
    const core::Amf maps = load("data/maps.amf");
    // The routes sit as JSON text inside one string field of the AMF row, so they are decoded
    // twice, first by `load` and then by the JSON parser. Malformed text makes `parse` throw,
    // which fails the test.
    const std::string text = maps.get(std::to_string(dc::kMainMapId)).get("seaRoutesJson").toString();
    const nlohmann::json routes = nlohmann::json::parse(text);
    ASSERT_TRUE(routes.is_object());
    // The facts are matched one way below, from fact to route. Comparing the sizes first catches a
    // surplus route that no fact would look for.
    ASSERT_EQ(routes.size(), std::size(dc::kSeaRoutes));
    for (const dc::SeaRouteFacts& facts : dc::kSeaRoutes) {
        // Routes are found by title, not by their key in the object. The pointer aims into
        // `routes`, which lives until the end of the test, so it stays valid after the loop.
        const nlohmann::json* found = nullptr;
        for (const auto& route : routes)
            if (route.value("title", "") == facts.title) found = &route;
        // An ASSERT leaves the whole test function, not just this pass of the loop. It is needed
        // here because the next lines dereference `found`.
        ASSERT_TRUE(found) << facts.title;
        EXPECT_EQ((*found)["id"], facts.id);
        const auto& curves = (*found)["pathCollection"];
        // The loop below indexes `curves` by the count from the facts, so the two counts must
        // agree before it starts.
        ASSERT_EQ(curves.size(), static_cast<std::size_t>(facts.curveCount)) << facts.title;
        for (int c = 0; c < facts.curveCount; ++c) {
            const auto& curve = curves[static_cast<std::size_t>(c)];
            // The ends of a curve are sampled by one coordinate each, x for the start and y for
            // the finish. The control points are compared on both axes.
            EXPECT_EQ(curve["startPoint"]["x"], facts.curves[c].start.x);
            EXPECT_EQ(curve["finishPoint"]["y"], facts.curves[c].finish.y);
            ASSERT_EQ(curve["curvePoints"].size(), static_cast<std::size_t>(facts.curves[c].controlCount));
            for (int k = 0; k < facts.curves[c].controlCount; ++k) {
                EXPECT_EQ(curve["curvePoints"][static_cast<std::size_t>(k)]["x"], facts.curves[c].controls[k].x);
                EXPECT_EQ(curve["curvePoints"][static_cast<std::size_t>(k)]["y"], facts.curves[c].controls[k].y);
            }
        }
    }
    // Each route runs on a pair of links, one of them backwards.
    const core::Amf links = load("data/areaLinks.amf");
    for (const dc::SeaRouteFacts& facts : dc::kSeaRoutes) {
        int forward = 0, backward = 0;
        // Links are keyed by id, so the rows are scanned for the route's title. The conditional
        // picks which counter to raise: one plain and one reversed link give 1 and 1, while two
        // plain links give 2 and 0 and fail both checks.
        for (auto it = links.membersBegin(); it != links.membersEnd(); ++it)
            if (it->second.get("shipRoute").toString() == facts.title)
                ++(it->second.get("reverseRoute").toBool() ? backward : forward);
        EXPECT_EQ(forward, 1) << facts.title;
        EXPECT_EQ(backward, 1) << facts.title;
    }

    // Every boss of an instance is a bot; each instance has its location with a served picture.
    const std::set<int> bots = idsOf(load("data/botTpls.amf"));
    const core::Amf instances = load("data/instanceTpls.amf");
    const core::Amf areas = load("data/areas.amf");
    for (const dc::InstanceFacts& facts : dc::kInstances) {
        const core::Amf& tpl = instances.get(std::to_string(facts.id));
        EXPECT_EQ(tpl.get("title").toString(), facts.title);
        EXPECT_EQ(tpl.get("minLevel").toInt(), facts.minLevel);
        const core::Amf& bosses = tpl.get("instanceBoss");
        // The bosses are stored as members keyed by bot id. Their number comes from walking the
        // iterators, and the loop below reads the id from the key, so "12" is looked up as bot 12.
        EXPECT_EQ(std::distance(bosses.membersBegin(), bosses.membersEnd()), facts.bossCount);
        for (auto it = bosses.membersBegin(); it != bosses.membersEnd(); ++it)
            EXPECT_TRUE(bots.count(std::atoi(it->first.c_str()))) << it->first;
        // The two tables must agree in both directions: the facts lead from the instance to its
        // area, and the area's row must name the same instance back.
        const core::Amf& area = areas.get(std::to_string(facts.areaId));
        EXPECT_EQ(area.get("instanceTplId").toInt(), facts.id);
        EXPECT_TRUE(fileExists(bin() + "/devserver/content/" + area.get("pictureMapMobile").toString()));
    }

    // Every statue view names a statue; the statue's picture is served.
    const std::set<int> statues = idsOf(load("data/statues.amf"));
    const core::Amf views = load("data/statueViews.amf");
    // Without this check an empty table would pass, since the loop over the views would simply run
    // zero times.
    ASSERT_NE(views.membersBegin(), views.membersEnd());
    for (auto it = views.membersBegin(); it != views.membersEnd(); ++it) {
        EXPECT_TRUE(statues.count(it->second.get("statueId").toInt())) << it->first;
        EXPECT_TRUE(fileExists(bin() + "/devserver/content/" + it->second.get("picture").toString()));
    }
    EXPECT_EQ(load("data/statues.amf").get(std::to_string(dc::kStatueId)).get("description").toString(),
              dc::kStatueDescription);
}

// The contested farms: each farm's limit, caption and map icon (a frame of the GUI atlas); the
// clan-war point in location 2 and the two sidian points at the sea location, each yielding a
// stacked template of its own and showing the crystal of its resource.
TEST(GeneratedContent, TheContestedFarmsTheirPointsAndTheSeaLocationFollowTheirFacts) {
    using namespace qm::devcontent;
    // Frame names go into a set, so a lookup by `count` gives 1 for a known frame and 0 for an
    // unknown one.
    std::set<std::string> frames;
    for (const AtlasFrame& frame : guiAtlasFrames()) frames.insert(frame.name);
    const core::Amf farms = load("data/farms.amf");
    for (const ContestedFarmFacts& facts : kContestedFarms) {
        // The same checks run for several farms, so the trace adds the farm's id to any failure
        // message inside this pass.
        SCOPED_TRACE(facts.id);
        const core::Amf& farm = farms.get(std::to_string(facts.id));
        EXPECT_EQ(farm.get("maxActivePointsCnt").toInt(), facts.maxActivePoints);
        EXPECT_EQ(farm.get("useCntCaption").toString(), facts.useCntCaption);
        EXPECT_EQ(frames.count(farm.get("mapIcon").toString()), 1u) << farm.get("mapIcon").toString();
    }
    // The farm `kFarmId` is checked separately from the contested ones, but its map icon must come
    // from the same atlas.
    EXPECT_EQ(frames.count(farms.get(std::to_string(kFarmId)).get("mapIcon").toString()), 1u);

    const core::Amf points = load("data/farmPoints.amf");
    const core::Amf resources = load("data/farmResources.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    // Area ids are gathered per farm in the order of `kContestedPoints`. The vectors keep repeats,
    // so two points in one area stay two entries.
    std::map<int, std::vector<int>> byFarm;
    std::set<std::string> crystals;
    for (const ContestedPointFacts& facts : kContestedPoints) {
        SCOPED_TRACE(facts.id);
        const core::Amf& point = points.get(std::to_string(facts.id));
        EXPECT_EQ(point.get("farmId").toInt(), facts.farmId);
        EXPECT_EQ(point.get("clientData").toString(), "");  // nothing drawn on the location
        byFarm[facts.farmId].push_back(point.get("areaId").toInt());
        // The chain runs from point to resource to item template. Point and resource each carry a
        // farm id, and both must match the facts.
        const core::Amf& resource = resources.get(std::to_string(point.get("resourceId").toInt()));
        EXPECT_EQ(resource.get("farmId").toInt(), facts.farmId);
        const std::string crystal = resource.get("mapIconType").toString();
        EXPECT_TRUE(crystal == "blue" || crystal == "purple" || crystal == "red") << crystal;
        crystals.insert(crystal);
        const core::Amf& yield = tpls.get(std::to_string(resource.get("itemTplId").toInt()));
        EXPECT_TRUE(yield.get("stacked").toBool());
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + yield.get("picture").toString()).substr(1, 3), "PNG");
    }
    // Indexing the map creates an empty vector for a farm that gathered no points, so such a farm
    // fails the comparison instead of stopping the test.
    EXPECT_EQ(byFarm[kFarmCodeClanWar], (std::vector<int>{2}));
    EXPECT_EQ(byFarm[kFarmCodeSidians], (std::vector<int>{seaAreaId(), seaAreaId()}));
    // Each crystal was already held to one of three colours, so three distinct values mean that
    // blue, purple and red are all in use. Two resources sharing a colour with no third one would
    // give 2.
    EXPECT_EQ(crystals.size(), 3u);
    // The ordinary farm's resource shows no crystal.
    EXPECT_EQ(resources.get(std::to_string(kFarmResourceId)).get("mapIconType").toString(), "");

    // The sea location: its movies, sound, zones and picture are served like the mill's.
    const core::Amf sea = load("data/areas.amf").get(std::to_string(seaAreaId()));
    EXPECT_EQ(sea.get("title").toString(), kSeaAreaTitle);
    for (const char* field : {"areaBack", "areaFrontSwf"}) {
        // FWS opens an uncompressed SWF and CWS a zlib-compressed one; either will do here because
        // nothing inside the movie is searched.
        const std::string head = readBytes(bin() + "/devserver/content/" + sea.get(field).toString()).substr(0, 3);
        EXPECT_TRUE(head == "FWS" || head == "CWS") << field;
    }
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + sea.get("soundAmbientDesktop").toString()).substr(0, 4),
              "RIFF");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + sea.get("pictureMapMobile").toString()).substr(1, 3), "PNG");
    // The `zones` field holds the path of another AMF file, which is loaded in turn to count its
    // masks.
    EXPECT_EQ(load(sea.get("zones").toString()).get("masks").size(), 2);
}

// The sea battle location serves its movies; "shipTpls" names served ship and wheel movies; the
// scene's follow icons are frames of the GUI atlas.
TEST(GeneratedContent, TheSeaBattleLocationItsShipTemplatesAndIconsAreServed) {
    using namespace qm::devcontent;
    // The row is held by value because the table returned by `load` is a temporary that is gone
    // after this statement.
    const core::Amf battle = load("data/areas.amf").get(std::to_string(kSeaBattleAreaId));
    EXPECT_EQ(battle.get("title").toString(), "Морской бой");
    EXPECT_EQ(battle.get("areaFrontSwf").toString(), "swf/areas/sea_battle.swf");
    const std::string front = readBytes(bin() + "/devserver/content/swf/areas/sea_battle.swf");
    // Only the uncompressed form is accepted, because the checks below search the raw bytes for
    // names, and compressed data would not show them.
    ASSERT_EQ(front.substr(0, 3), "FWS");
    // SWF strings end in a zero byte, and the search includes it. So "bg" is not satisfied by
    // "bg_bottom", nor "player_hole_1" by a name such as "player_hole_10".
    for (const char* name : {"Loc", "bg", "bg_bottom", "player_hole_1", "enemy_hole_2", "ship_control",
                             "player_logo", "enemy_logo", "fire_ship", "fire_parus", "repair_hint"})
        EXPECT_NE(front.find(std::string(name) + '\0'), std::string::npos) << name;
    EXPECT_EQ(front.find(std::string("player_hole_6") + '\0'), std::string::npos) << "holes 6-30 are left out";
    const std::string back = readBytes(bin() + "/devserver/content/" + battle.get("areaBack").toString());
    EXPECT_EQ(back.substr(0, 3), "FWS");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + battle.get("soundAmbientDesktop").toString()).substr(0, 4),
              "RIFF");

    const core::Amf ships = load("data/shipTpls.amf");
    // `idsOf` gives a set, so this compares distinct ids with the number of facts and catches a
    // template that has no fact.
    ASSERT_EQ(idsOf(ships).size(), std::size(kShipTpls));
    for (const ShipTplFacts& facts : kShipTpls) {
        SCOPED_TRACE(facts.id);
        const core::Amf& row = ships.get(std::to_string(facts.id));
        // The wheel position does not come from the facts: each template must carry the same pair,
        // 80 and 600.
        EXPECT_EQ(row.get("seafightWheelPositionX").toInt(), 80);
        EXPECT_EQ(row.get("seafightWheelPositionY").toInt(), 600);
        const struct {
            const char* field;
            const char* symbol;
        } movies[] = {{"seafightPlayerShip", "object"}, {"seafightEnemyShip", "object"}, {"seafightWheel", "object"}};
        for (const auto& movie : movies) {
            const std::string path = row.get(movie.field).toString();
            // `rfind` with position 0 can match only at the very start, so a result of 0 means the
            // path begins with the folder; otherwise it is `npos`.
            ASSERT_EQ(path.rfind("swf/ships/", 0), 0u) << movie.field << " " << path;
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            // Eight bytes are the fixed start of an SWF file: three of signature, one of version
            // and four of length.
            ASSERT_GE(bytes.size(), 8u) << path;
            EXPECT_EQ(bytes.substr(0, 3), "FWS") << path;
            EXPECT_NE(bytes.find(std::string(movie.symbol) + '\0'), std::string::npos) << path;
        }
    }

    const std::string plist = readBytes(bin() + "/static/data/atlas_gui.plist");
    // The plist is XML, so a name is directly followed by the "<" of its closing tag. Including it
    // keeps a longer frame name that merely begins with the icon's name from matching.
    for (const char* icon : kSeaFollowIcons) EXPECT_NE(plist.find(std::string(icon) + "<"), std::string::npos) << icon;
}

// Every id the sea battle's tables name exists: templates to shells, shells to bag items, the
// default ship, the crew roles and phases with their score attribute, the battleground, the
// sounds the scene plays, and the first location's ways to both sea locations.
TEST(GeneratedContent, EveryIdTheSeaContentNamesExists) {
    using namespace qm::devcontent;
    const core::Amf ammo = load("data/seaFightAmmo.amf");
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf tpls = load("data/seaFightTpls.amf");
    // The id set must match exactly, so adding a template to the data needs a change here too.
    ASSERT_EQ(idsOf(tpls), (std::set<int>{kSeaPracticeTplId, kSeaRealShellsTplId}));
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) {
        SCOPED_TRACE(it->first);
        EXPECT_TRUE(ammo.hasKey(std::to_string(it->second.get("defaultAmmo").toInt())));
        // The flag is checked both ways: true for `kSeaRealShellsTplId` and false for the practice
        // template.
        EXPECT_EQ(it->second.get("trueAmmo").toBool(), std::atoi(it->first.c_str()) == kSeaRealShellsTplId);
        const core::Amf& listed = it->second.get("ammoTplIds");
        // `ammoTplIds` is a list read by position, unlike the tables keyed by id, and each
        // template must offer three shells.
        ASSERT_EQ(listed.size(), 3);
        for (int i = 0; i < listed.size(); ++i)
            EXPECT_TRUE(ammo.hasKey(std::to_string(listed.get(i).toInt()))) << listed.get(i).toInt();
    }
    ASSERT_EQ(idsOf(ammo).size(), std::size(kSeaAmmo));
    for (const SeaAmmoFacts& facts : kSeaAmmo) {
        SCOPED_TRACE(facts.title);
        const core::Amf& row = ammo.get(std::to_string(facts.id));
        // A zero in the facts marks a shell with no bag item. Its row must then leave the field
        // out altogether, not store 0, and the item checks are skipped.
        if (facts.itemTplId == 0) {
            EXPECT_FALSE(row.hasKey("itemTplId"));
            continue;
        }
        EXPECT_EQ(row.get("itemTplId").toInt(), facts.itemTplId);
        ASSERT_TRUE(items.hasKey(std::to_string(facts.itemTplId)));
        const core::Amf& item = items.get(std::to_string(facts.itemTplId));
        // The shell and its bag item share one title, so renaming one means renaming the other.
        EXPECT_EQ(item.get("title").toString(), facts.title);
        EXPECT_TRUE(item.get("stacked").toBool());
    }
    EXPECT_TRUE(load("data/shipTpls.amf").hasKey(
        std::to_string(load("data/seaFightSettings.amf").get("shipTplId").toInt())));

    const core::Amf roles = load("data/bgRoles.amf");
    for (const SeaRoleFacts& role : kSeaRoles) {
        ASSERT_TRUE(roles.hasKey(std::to_string(role.id))) << role.code;
        EXPECT_EQ(roles.get(std::to_string(role.id)).get("icon").toString(), role.icon);
    }
    // The duty notice each role is told at the battle's start, gone before the battle.
    const core::Amf duty = load("data/notifications.amf").get(std::to_string(kSeaDutyNoticeId));
    EXPECT_EQ(duty.get("type").toString(), "info");
    EXPECT_EQ(duty.get("timeOut").toInt(), kSeaDutyNoticeSeconds);
    const core::Amf phases = load("data/bgPhases.amf");
    const core::Amf attrs = load("data/attrs.amf");
    // Both phases must name the same score attribute, and `attrs` is looked up by that name, not
    // by a number.
    for (int phase : {kSeaWaitingPhaseId, kSeaBattlePhaseId}) {
        ASSERT_TRUE(phases.hasKey(std::to_string(phase))) << phase;
        const std::string attr = phases.get(std::to_string(phase)).get("attr").toString();
        EXPECT_EQ(attr, kSeaScoreAttr);
        EXPECT_TRUE(attrs.hasKey(attr)) << attr;
    }
    EXPECT_EQ(phases.get(std::to_string(kSeaWaitingPhaseId)).get("panelType").toString(), "seaFightPanel");
    const core::Amf bg = load("data/bgTpls.amf").get(std::to_string(kSeaBgTplId));
    EXPECT_EQ(bg.get("title").toString(), kSeaBgTitle);
    EXPECT_EQ(bg.get("winnerResultIcon").toString(), kSeaWinnerResultIcon);
    EXPECT_EQ(bg.get("defeatResultIcon").toString(), kSeaDefeatResultIcon);

    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    // The tone file's path comes from a build macro. Each of the four sounds must serve exactly
    // these bytes, so replacing one with a different recording fails here.
    const std::string tone = readBytes(QM_CONTENT_TEST_TONE_FILE);
    for (const char* title : {"seafight_hit", "seafight_miss", "seafight_shield", "seafight_shot"}) {
        // Sounds are matched by title, which is not their key, so the scan counts matches: 0 means
        // a missing sound and 2 a duplicate title, and both fail.
        int found = 0;
        for (auto it = sounds.membersBegin(); it != sounds.membersEnd(); ++it)
            if (it->second.get("title").toString() == title) {
                ++found;
                EXPECT_EQ(readBytes(bin() + "/devserver/content/" + it->second.get("fileDesktop").toString()), tone);
            }
        EXPECT_EQ(found, 1) << title;
    }

    const core::Amf areas = load("data/areas.amf");
    const core::Amf links = load("data/areaLinks.amf");
    // Link ids are computed from `kAreaCount`, while the area ids are constants. Each row ties a
    // link to the area it must lead to and to the title both share.
    const struct {
        int linkId;
        int areaId;
        const char* title;
    } ways[] = {{seaBattleLinkId(kAreaCount), kSeaBattleAreaId, "Морской бой"},
                {seaRaidLinkId(kAreaCount), kSeaRaidAreaId, "Огненный рейд"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.title);
        const core::Amf& link = links.get(std::to_string(way.linkId));
        EXPECT_EQ(link.get("fromId").toInt(), kStartAreaId);
        EXPECT_EQ(link.get("toId").toInt(), way.areaId);
        EXPECT_EQ(link.get("title").toString(), way.title);
        // `clientData` is searched as plain text, so the spelling counts, including the single
        // space after the colon.
        EXPECT_NE(link.get("clientData").toString().find("type: button"), std::string::npos);
        ASSERT_TRUE(areas.hasKey(std::to_string(way.areaId)));
        const core::Amf& area = areas.get(std::to_string(way.areaId));
        EXPECT_EQ(area.get("title").toString(), way.title);
        // Both locations must name the same front movie, so a change to that file affects the
        // battle and the raid alike.
        EXPECT_EQ(area.get("areaFrontSwf").toString(), kSeaBattleFrontMoviePath);
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + area.get("areaBack").toString()).substr(0, 3), "FWS");
    }
}

}  // namespace
}  // namespace qm::test
