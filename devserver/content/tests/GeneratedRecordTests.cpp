// The generated tables' records and the references between them.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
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
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using namespace generated;

// Checks that the generated tables fit together: ids used by one table exist in the table they
// point to, and the rows agree with the constants of qm::devcontent. This test gathers the ids of
// each target table into sets, runs a list of rules over them, and then follows the links that are
// text, files or bit masks and so cannot be written as a rule. The later tests each take one
// subject and follow it from its settings through its records to its pictures. Tables are read
// from the generated files and nothing is changed, so the tests do not depend on their order.
TEST(GeneratedContent, ReferencesBetweenTablesHold) {
    // idsOf turns a table into the set of its ids. The sets must live as long as the rules below,
    // which keep pointers to them.
    const std::set<int> areas = idsOf(load("data/areas.amf"));
    const std::set<int> bots = idsOf(load("data/botTpls.amf"));
    const std::set<int> npcs = idsOf(load("data/npcs.amf"));
    const std::set<int> items = idsOf(load("data/itemTpls.amf"));
    const std::set<int> kinds = idsOf(load("data/itemKinds.amf"));
    const std::set<int> slots = idsOf(load("data/slots.amf"));
    const std::set<int> subtypes = idsOf(load("data/itemSubtypes.amf"));
    const std::set<int> types = idsOf(load("data/itemTypes.amf"));
    const std::set<int> categories = idsOf(load("data/itemCategories.amf"));
    const std::set<int> qualities = idsOf(load("data/qualities.amf"));
    const std::set<int> trends = idsOf(load("data/trends.amf"));
    const std::set<int> enchantGroups = idsOf(load("data/enchantSlotGroups.amf"));
    const std::set<int> farms = idsOf(load("data/farms.amf"));
    const std::set<int> farmPointTypes = idsOf(load("data/farmPointTypes.amf"));
    const std::set<int> profs = idsOf(load("data/profs.amf"));
    const std::set<int> recipes = idsOf(load("data/recipes.amf"));
    const std::set<int> areaObjects = idsOf(load("data/areaObjects.amf"));
    const std::set<int> farmResources = idsOf(load("data/farmResources.amf"));
    // The gathering farms (the ordinary farm first), the contested ones, the mine, the pond and the
    // garden.
    ASSERT_EQ(farms.size(), std::size(qm::devcontent::kGatherFarms) + std::size(qm::devcontent::kContestedFarms) + 3);
    // Each count is 0 or 1, so a sum of 3 means that the mine, the pond and the garden are all
    // present.
    EXPECT_EQ(farms.count(qm::devcontent::kMinerFarmId) + farms.count(qm::devcontent::kPondNetFarmId) +
                  farms.count(qm::devcontent::kGardenFarmId),
              3u);
    const std::set<int> lookGroups = idsOf(load("data/lookGroups.amf"));
    const std::set<int> linkConfirmations = idsOf(load("data/areaLinkConfirmations.amf"));
    const std::set<int> offerGroups = idsOf(load("data/npcItemGroups.amf"));
    const std::set<int> subareas = idsOf(load("data/subareas.amf"));
    const std::set<int> preloaders = idsOf(load("data/areaPreloaders.amf"));
    // A fixed number: a new location has to be entered here, and most likely in the list of
    // locations without bots further down as well.
    ASSERT_EQ(areas.size(), 10u);  // the ring, the mill, the sea, the two sea battles, the port, the capital
    // The generated templates, the pack's, the Тролль's, the dragon choice's kinds at each of
    // their three levels and the two dragonform bodies of each trend.
    ASSERT_EQ(bots.size(), 3u + std::size(qm::devcontent::kPackMembers) + 1u +
                               std::size(qm::devcontent::kDragonKinds) * (1u + std::size(qm::devcontent::kDragonHigherRanks)) +
                               2u * std::size(qm::devcontent::kTrends));
    // The table must have exactly as many rows as the facts have NPCs.
    ASSERT_EQ(npcs.size(), qm::devcontent::kNpcs.size());

    // One reference to check: the member of the table must hold an id found in the target set.
    // When zeroAllowed is set, 0 stands for "no reference" and is skipped; otherwise 0 has to be
    // found like any other id, and so fails unless a row has the id 0.
    struct Rule {
        const char* table;
        const char* member;
        const std::set<int>* target;
        bool zeroAllowed;
    };
    // The order of the rows has no effect, and a table may appear several times, once per member.
    // A new reference between tables needs only a new row here, and a set of ids above if its
    // target is new.
    const Rule rules[] = {
        {"areaLinks", "fromId", &areas, false},
        {"areaLinks", "toId", &areas, true},
        {"areaLinks", "npcId", &npcs, true},
        {"areaBots", "areaId", &areas, false},
        {"areaBots", "botTplId", &bots, false},
        {"npcItems", "npcId", &npcs, false},
        {"npcItems", "itemTplId", &items, false},
        {"tasks", "npc", &npcs, false},
        {"taskGoals", "areaId", &areas, false},
        {"itemTpls", "kindId", &kinds, false},
        {"itemTpls", "slotId", &slots, true},
        {"itemKinds", "subtypeId", &subtypes, false},
        {"itemKinds", "categoryId", &categories, false},
        {"itemSubtypes", "typeId", &types, false},
        {"itemTpls", "quality", &qualities, false},
        // A template of no class (trend 0) may be recommended to one.
        {"itemTpls", "trend", &trends, true},
        {"itemTpls", "recomendedTrend", &trends, true},
        {"itemTpls", "enchantSlotGroupId", &enchantGroups, true},
        {"farmPoints", "farmId", &farms, false},
        {"farmPoints", "areaId", &areas, false},
        {"farmPoints", "farmPointTypeId", &farmPointTypes, false},
        {"farmPoints", "resourceId", &farmResources, false},
        {"farmSeeds", "farmId", &farms, false},
        {"farmSeeds", "resourceTplId", &items, false},
        {"farmSeeds", "itemTplId", &items, false},
        {"farmImproves", "farmId", &farms, false},
        {"farmImproves", "itemTplId", &items, false},
        {"farmResources", "farmId", &farms, false},
        {"farmResources", "itemTplId", &items, false},
        {"farms", "profId", &profs, true},  // the contested farms have none (below)
        {"profs", "maxActivePointsFarmId", &farms, true},  // the crafting professions have none
        {"recipes", "profId", &profs, false},
        {"recipes", "itemTplId", &items, false},
        {"recipes", "activatorTplId", &items, false},
        {"recipeIngredients", "recipeId", &recipes, false},
        {"recipeIngredients", "itemTplId", &items, false},
        {"looks", "lookGroupId", &lookGroups, false},
        {"areaLinks", "areaLinkConfirmationId", &linkConfirmations, true},
        {"areaLinkConfirmations", "npcId", &npcs, false},
        {"npcItems", "npcItemGroupId", &offerGroups, true},  // 0: sold without a group
        {"subareas", "areaId", &areas, false},
        {"areaLinks", "subAreaId", &subareas, true},
        {"areas", "preloader", &preloaders, true},
    };
    // The teleport item of the settings is a template.
    EXPECT_EQ(items.count(load("data/settings.amf").get("teleportItemTplId").toInt()), 1u);
    // Fighters: every part bit a slot dresses is named in "partMask" and has its "parts" row.
    const core::Amf enumTable = load("data/enum.amf");
    const core::Amf& partMask = enumTable.get("partMask");
    // The part bits are held in two tables, the names in the enum and the rows in "parts". Both
    // are gathered into sets and compared as wholes, so a bit missing on either side fails.
    std::set<int> partBits;
    for (auto it = partMask.membersBegin(); it != partMask.membersEnd(); ++it)
        partBits.insert(it->second.toInt());
    std::set<int> partCodes;
    const core::Amf parts = load("data/parts.amf");
    for (auto it = parts.membersBegin(); it != parts.membersEnd(); ++it)
        partCodes.insert(it->second.get("code").toInt());
    // Two empty sets would be equal, so this line keeps the comparison below from passing on
    // tables without content.
    EXPECT_FALSE(partBits.empty());
    EXPECT_EQ(partCodes, partBits);
    const core::Amf slotRows = load("data/slots.amf");
    // Runs through single bits, 1, 2, 4 and so on up to 1 << 27. A slot may dress several parts at
    // once: a mask of 5 would ask for bits 1 and 4.
    for (auto it = slotRows.membersBegin(); it != slotRows.membersEnd(); ++it)
        for (int bit = 1; bit < (1 << 28); bit <<= 1) {
            if ((it->second.get("parts").toInt() & bit) != 0) {
                EXPECT_EQ(partBits.count(bit), 1u) << it->first;
            }
        }
    // ... and every "skeletons" row names a served skeleton file.
    const core::Amf skeletons = load("data/skeletons.amf");
    // Holds the number of skeletons at two, so that the loop below cannot pass by having nothing
    // to look at.
    EXPECT_EQ(skeletons.members().size(), 2u);
    for (auto it = skeletons.membersBegin(); it != skeletons.membersEnd(); ++it) {
        const std::string file = it->second.get("fileAndroid").toString();
        // Only a least size is asked for, which rules out an empty or cut-off file without fixing
        // its content.
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + file).size(), 512u) << file;
    }
    // ... every "arenaAndroid" a served arena archive holding the atlas, its frame list and
    // "arena.xml"; the arena's intro sound is the test tone, installed.
    int arenas = 0;
    const core::Amf arenaAreas = load("data/areas.amf");
    for (auto it = arenaAreas.membersBegin(); it != arenaAreas.membersEnd(); ++it) {
        // Most locations need no arena, so a row without the key is passed over. The counter at
        // the end makes sure that the loop did check some.
        if (!it->second.hasKey("arenaAndroid")) continue;
        const std::string file = it->second.get("arenaAndroid").toString();
        EXPECT_EQ(file, qm::devcontent::arenaArchivePath(std::atoi(it->first.c_str())));
        const std::string tar = readBytes(bin() + "/devserver/content/" + file);
        std::set<std::string> members;
        // Walks the tar archive by hand, one member per pass. It stops at a block that starts with
        // a zero byte, which marks the end of an archive, or when fewer than 512 bytes are left
        // for a header.
        for (std::size_t at = 0; at + 512 <= tar.size() && tar[at] != '\0';) {
            // The name is the first field of the header and ends at a zero byte. Reading from
            // c_str() stays within the string even at its end, because a terminating zero follows
            // the last character.
            const std::string name(tar.c_str() + at);
            // The member's size stands at offset 124 of the header as octal text in a field of 12
            // characters, hence the base 8. strtoul stops at the space or zero that ends the
            // digits.
            const std::size_t size = std::strtoul(tar.substr(at + 124, 12).c_str(), nullptr, 8);
            // A name that fills its field of 100 characters has no zero byte after it and would
            // run on into the next field, so it is cut to 100.
            members.insert(name.substr(0, 100));
            // Skips the header and the data, which is padded to whole blocks of 512. A member of
            // 1000 bytes takes (1000 + 511) / 512 = 2 blocks, so the walk moves on by 512 + 1024 =
            // 1536 bytes.
            at += 512 + (size + 511) / 512 * 512;
        }
        EXPECT_EQ(members, (std::set<std::string>{"./arena.c4bpp.pvr.ccz", "./arena.c4bpp.pvr.plist", "./arena.xml"}))
            << file;
        ++arenas;
    }
    EXPECT_EQ(arenas, 2);
    // The whole files are compared, not just their sizes. The sound's path starts at the
    // installation and not in the content folder.
    EXPECT_EQ(readBytes(bin() + "/" + qm::devcontent::kArenaIntroSoundPath), readBytes(bin() + "/sounds/test_tone.ogg"));
    for (const Rule& rule : rules) {
        const core::Amf table = load(std::string("data/") + rule.table + ".amf");
        // A rule over an empty table would pass without checking anything, so every table named in
        // the rules must have rows.
        EXPECT_FALSE(table.members().empty()) << rule.table;
        for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) {
            const int ref = it->second.get(rule.member).toInt();
            // Zero is skipped only where the rule allows it. In "areaLinks" a toId of 0 passes,
            // while a fromId of 0 goes on to the lookup.
            if (ref == 0 && rule.zeroAllowed) continue;
            EXPECT_EQ(rule.target->count(ref), 1u)
                << rule.table << " " << it->first << " " << rule.member << " " << ref;
        }
    }
    // Text references: each location's "zones" names a served zone file (an AMF3 object whose
    // "masks" hold AMF3-encoded zones inside the back picture), and each roaming bot's "zone" a
    // zone of its location's file.
    const core::Amf areaRows = load("data/areas.amf");
    // Zone names by location, filled while the zone files are checked and read afterwards for the
    // roaming bots. The files therefore have to be gone through first.
    std::map<int, std::set<std::string>> zoneNames;
    for (auto it = areaRows.membersBegin(); it != areaRows.membersEnd(); ++it) {
        const std::string path = it->second.get("zones").toString();
        // The path is compared with the one the facts build for this location's id before the file
        // is loaded, so a row pointing to another location's zones is caught here.
        ASSERT_EQ(path, qm::devcontent::zoneFilePath(std::atoi(it->first.c_str()))) << it->first;
        const core::Amf file = load(path);
        const core::Amf& masks = file.get("masks");
        ASSERT_EQ(masks.size(), 2) << path;
        for (int i = 0; i < masks.size(); ++i) {
            // Each mask is a byte array holding an AMF message of its own, so the file is decoded
            // in two steps: load decodes the outer object, and the decode below the inner zone.
            ASSERT_EQ(masks.get(i).kind, core::AmfKind::ByteArray) << path;
            core::Amf bytes = masks.get(i);
            core::Amf zone;
            // A result above 0 is taken as success. The fields of an undecoded zone would tell
            // nothing, so the test ends here otherwise.
            ASSERT_GT(zone.decode(bytes.getByteArray()), 0) << path;
            // The zone is a square grid with n cells a side, written as one string of n * n
            // characters. For n = 5 "fills" must have 25 characters.
            const int n = zone.get("subdivs").toInt();
            const std::string fills = zone.get("fills").toString();
            EXPECT_TRUE(n >= 4 && n <= 6) << path;
            EXPECT_EQ(fills.size(), static_cast<std::size_t>(n * n)) << path;
            // No character other than 0 and 1 may occur. The next line also asks for at least one
            // 0, so a grid of nothing but 1 is refused.
            EXPECT_EQ(fills.find_first_not_of("01"), std::string::npos) << fills;
            EXPECT_NE(fills.find('0'), std::string::npos) << fills;
            EXPECT_GE(zone.get("x").toInt(), 0);
            EXPECT_GE(zone.get("y").toInt(), 0);
            // The position is checked to be at least 0 above, and here the far edge must not pass
            // the back picture. An edge that lies exactly on the border is still allowed.
            EXPECT_LE(zone.get("x").toInt() + zone.get("width").toInt(), qm::devcontent::kAreaBackWidth);
            EXPECT_LE(zone.get("y").toInt() + zone.get("height").toInt(), qm::devcontent::kAreaBackHeight);
            zoneNames[std::atoi(it->first.c_str())].insert(zone.get("name").toString());
        }
    }
    const core::Amf areaBots = load("data/areaBots.amf");
    std::map<int, int> roaming;
    for (auto it = areaBots.membersBegin(); it != areaBots.membersEnd(); ++it) {
        const std::string zone = it->second.get("zone").toString();
        // A bot without a zone does not roam, so it is neither looked up nor counted.
        if (zone.empty()) continue;
        const int area = it->second.get("areaId").toInt();
        // For a location without a zone file operator[] makes an empty set, so the count is 0 and
        // the check fails with a message instead of throwing.
        EXPECT_EQ(zoneNames[area].count(zone), 1u) << it->first << " " << zone;
        // Counted per location for the check of the numbers below.
        ++roaming[area];
    }
    // Two or three on each location of the ring, the fight location's pack and its Тролль
    // besides; none at the mill, at the sea location, at the two sea battles, at the port and in
    // the ancient capital.
    const std::set<int> botless = {qm::devcontent::millAreaId(), qm::devcontent::seaAreaId(),
                                   qm::devcontent::kSeaBattleAreaId, qm::devcontent::kSeaRaidAreaId,
                                   qm::devcontent::kPortAreaId, qm::devcontent::capitalAreaId()};
    for (int area : areas) {
        if (botless.count(area)) continue;
        // The fight location has four bots more than the others: three of the pack and the Тролль.
        // It must therefore have 2 + 4 = 6 or 3 + 4 = 7, where the other locations of the ring
        // have 2 or 3.
        const int pack = area == qm::devcontent::kFightAreaId ? 3 + 1 : 0;
        EXPECT_TRUE(roaming[area] == 2 + pack || roaming[area] == 3 + pack) << area;
    }
    // A location that never had a bot counted has no entry in the map; operator[] then creates one
    // with 0, which is the value expected.
    for (int area : botless) EXPECT_EQ(roaming[area], 0) << area;
    // Looks the facts' bots up by id, so a bot that the facts know but the table lacks or places
    // elsewhere is found. The loop above cannot see that, since it starts from the table.
    for (const auto& bot : qm::devcontent::kRoamingBots) {
        const core::Amf& row = areaBots.get(std::to_string(bot.id));
        EXPECT_EQ(row.get("areaId").toInt(), bot.areaId) << "the double's bots are the generated ones";
        EXPECT_EQ(row.get("zone").toString(), bot.zone);
    }

    // The quest marks: the "questStatus" names, the quest giver's sign on its link (an area
    // object), and the first quest's goal pointing at that link with the "talk" icon.
    const core::Amf& questStatus = enumTable.get("questStatus");
    // "none" has to be 0, apart from the other two states, which are compared with the facts'
    // constants.
    EXPECT_EQ(questStatus.get("none").toInt(), 0);
    EXPECT_EQ(questStatus.get("availableTalk").toInt(), qm::devcontent::kQuestStatusAvailableTalk);
    EXPECT_EQ(questStatus.get("inFight").toInt(), qm::devcontent::kQuestStatusInFight);
    // The NPC's link comes after two links for each of the kAreaCount locations, so its id is
    // found by adding the NPC's id to that block. A change to how link ids are given out must be
    // repeated here.
    const int questLink = 2 * qm::devcontent::kAreaCount + qm::devcontent::kQuestNpcId;
    const core::Amf linkRows = load("data/areaLinks.amf");
    const core::Amf& giver = linkRows.get(std::to_string(questLink));
    EXPECT_EQ(giver.get("npcId").toInt(), qm::devcontent::kQuestNpcId);
    // The link's client data is a piece of text, so the sign is looked for as a part of it; the
    // rest of the text is left free.
    EXPECT_NE(giver.get("clientData")
                  .toString()
                  .find("type: swf, src: " + std::to_string(qm::devcontent::kQuestSignObjectId)),
              std::string::npos);
    EXPECT_TRUE(load("data/areaObjects.amf").hasKey(std::to_string(qm::devcontent::kQuestSignObjectId)));
    // Compared as a whole string, spaces included, because it is built from the link id computed
    // above. If the goal pointed at another link the mark would appear in the wrong place.
    EXPECT_EQ(load("data/taskGoals.amf").get("1").get("hilights").toString(),
              "{type: areaLink, src: " + std::to_string(questLink) + ", status: talk}");

    // The two factions name two different NPCs, and the "picture" of each is a PNG served from the
    // content folder (not from the installation's "static" tree).
    const core::Amf factions = load("data/kinds.amf");
    const core::Amf npcRows = load("data/npcs.amf");
    std::set<int> factionNpcs;
    for (auto it = factions.membersBegin(); it != factions.membersEnd(); ++it) {
        const int npc = it->second.get("npcId").toInt();
        // The NPC's row is read a few lines below for its picture, so an unknown id ends the test
        // first.
        ASSERT_EQ(npcs.count(npc), 1u) << "kinds " << it->first << " npcId " << npc;
        factionNpcs.insert(npc);
        const std::string picture = npcRows.get(std::to_string(npc)).get("picture").toString();
        ASSERT_FALSE(picture.empty()) << "npcs " << npc;
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
    // A set holds an NPC once, so the size is 2 only if the factions name two different ones. It
    // also fails if there are more factions with further NPCs.
    EXPECT_EQ(factionNpcs.size(), 2u);
    // Each location has a way out and a way in, but the sea location, which has no link at all,
    // and the sea battle, which has only the way in from the first location (the battle's end
    // takes the character back).
    const core::Amf links = load("data/areaLinks.amf");
    for (int area : areas) {
        // "out" asks for a link from here that leads to a location, "in" for one that leads here,
        // and "any" for one that starts here at all. A link with toId 0, such as an NPC's, sets
        // "any" but not "out".
        bool out = false, in = false, any = false;
        for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
            out = out || (it->second.get("fromId").toInt() == area && it->second.get("toId").toInt() != 0);
            in = in || it->second.get("toId").toInt() == area;
            any = any || it->second.get("fromId").toInt() == area;
        }
        // The sea battles are tested with !any and not just !out, so they may not have an NPC's or
        // a chest's link either. The other locations may have such links as long as a way in and a
        // way out exist.
        if (area == qm::devcontent::seaAreaId())
            EXPECT_FALSE(out || in || any) << area;
        else if (qm::devcontent::isSeaBattleArea(area))
            EXPECT_TRUE(in && !out && !any) << area;
        else
            EXPECT_TRUE(out && in) << area;
    }
    // Only the gathering farms (the ordinary one first) have a profession; the mine, the pond and
    // the garden are the herbalist's.
    const core::Amf farmRows = load("data/farms.amf");
    for (auto it = farmRows.membersBegin(); it != farmRows.membersEnd(); ++it) {
        // Stays 0 when neither loop below knows the farm, which is what a contested farm must
        // have.
        int prof = 0;
        // The expected profession is taken from the facts and then compared once for each row. A
        // gathering farm brings its own profId, the mine, the pond and the garden share
        // kFarmProfId.
        for (const qm::devcontent::GatherFarmFacts& farm : qm::devcontent::kGatherFarms)
            if (farm.id == std::atoi(it->first.c_str())) prof = farm.profId;
        for (int farm : {qm::devcontent::kMinerFarmId, qm::devcontent::kPondNetFarmId, qm::devcontent::kGardenFarmId})
            if (farm == std::atoi(it->first.c_str())) prof = qm::devcontent::kFarmProfId;
        EXPECT_EQ(it->second.get("profId").toInt(), prof) << it->first;
    }
    EXPECT_EQ(areas.count(qm::devcontent::kStartAreaId), 1u);
    // The starting kit lists template ids, and each of them must be served.
    for (int tpl : qm::devcontent::kStartKit) EXPECT_EQ(items.count(tpl), 1u) << tpl;
    // The generated ids are to run from 1 without a gap; the tests that walk this range and index
    // kItems with id - 1 rely on it.
    for (int tpl = 1; tpl <= qm::devcontent::kGeneratedItemTpls; ++tpl)
        EXPECT_EQ(items.count(tpl), 1u) << tpl;
    // The enchant slot group names two slots of "enchantSlots".
    const core::Amf enchantSlots = load("data/enchantSlots.amf");
    const core::Amf slotGroups = load("data/enchantSlotGroups.amf");
    const core::Amf& slotGroup = slotGroups.get("1").get("slots");
    // Exactly two slots are expected. The values of the group, not its keys, are the keys of
    // "enchantSlots".
    ASSERT_EQ(slotGroup.members().size(), 2u);
    for (auto it = slotGroup.membersBegin(); it != slotGroup.membersEnd(); ++it)
        EXPECT_TRUE(enchantSlots.hasKey(it->second.toString())) << it->second.toString();
    EXPECT_EQ(idsOf(load("data/tasks.amf")).count(qm::devcontent::kFirstQuestId), 1u);
    // The offers the double sells are the generated ones, at the same price.
    const core::Amf offers = load("data/npcItems.amf");
    // Raised before its first use, so the first offer of the facts is looked up as "1". The place
    // in kShopOffers thus decides the id, and the order of that array has to match the generated
    // rows.
    int offerId = 0;
    for (const qm::devcontent::ShopOffer& sold : qm::devcontent::kShopOffers) {
        const core::Amf& offer = offers.get(std::to_string(++offerId));
        EXPECT_EQ(offer.get("npcId").toInt(), sold.npcId) << offerId;
        EXPECT_EQ(offer.get("itemTplId").toInt(), sold.itemTplId) << offerId;
        EXPECT_EQ(offer.get("price").toInt(), sold.price) << offerId;
        EXPECT_EQ(offer.get("moneyType").toInt(), sold.moneyType) << offerId;
    }
    // The offer group the double counts purchases in, with the limit the client checks.
    const core::Amf groups = load("data/npcItemGroups.amf");
    const core::Amf& group = groups.get(std::to_string(qm::devcontent::kShopGroupId));
    // If the two limits differed, the client would offer a purchase that the double refuses, or
    // stop before the limit is reached.
    EXPECT_EQ(group.get("maxCnt").toInt(), qm::devcontent::kShopGroupMaxCnt);
    // Each language's translation has a file of its own; Russian needs none.
    EXPECT_TRUE(load("ru/data/translation.amf").members().empty());
    // Only a least number is asked for, so further strings can be translated without changing the
    // test.
    EXPECT_GE(load("en/data/translation.amf").members().size(), 7u);
}

// Rows of records whose keys the client's readers fix: each generated record holds only keys of
// its table's field list, and the named keys.
TEST(GeneratedContent, RecordsUseTheKeysAndCodesTheClientReads) {
    // The catalog is read from a file whose path comes in as a macro from the build. Without it
    // there are no field lists to compare with, so a failure to load ends the test and prints the
    // reader's message.
    qm::devcontent::FieldCatalog fields;
    std::string error;
    ASSERT_TRUE(fields.load(QM_CONTENT_FIELDS_FILE, error)) << error;
    // A table together with the keys that each of its records must have. Keys that are known but
    // not listed here may be missing from a record.
    struct Row {
        const char* table;
        std::vector<std::string> required;
    };
    const Row rows[] = {
        {"npcItems", {"id", "npcId", "itemTplId", "price", "moneyType", "npcItemGroupId"}},
        {"kinds", {"title", "code"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        const std::vector<qm::devcontent::FieldRow>* list = fields.rows(row.table);
        ASSERT_NE(list, nullptr);
        // The keys of the table's field list. They are put into a set because each key of each
        // record is looked up in it.
        std::set<std::string> known;
        for (const auto& f : *list) known.insert(f.key);
        const core::Amf table = load(std::string("data/") + row.table + ".amf");
        ASSERT_FALSE(table.members().empty());
        for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) {
            // Works in both directions: a key of the record outside the list fails here, and a
            // required key that the record lacks fails in the loop below. A misspelt key would
            // usually trip both.
            for (const auto& [key, value] : it->second.members())
                EXPECT_EQ(known.count(key), 1u) << it->first << " has the unknown key " << key;
            for (const std::string& key : row.required)
                EXPECT_TRUE(it->second.hasKey(key)) << it->first << " " << key;
        }
    }
    // The item kinds as they were written before they moved beside the templates.
    const core::Amf itemKinds = load("data/itemKinds.amf");
    // The place in this array is the kind's id: "Мечи" is 1 and "Эликсиры" is 4. The ids are fixed
    // because the templates refer to them by number.
    const struct {
        const char* title;
        int category;
    } kindsBefore[] = {{"Мечи", 1}, {"Нагрудники", 1}, {"Шлемы", 1}, {"Эликсиры", 2}};
    // Then the mark items' kind, the arrows' kind, the unique item's kind, the healer's kit's and
    // the curse scrolls' and machinoids' kinds, the two kinds of level 2's items, the
    // enchantments' kind, the ship buffs' two, the ship equipment's, and the other kinds of the
    // item facts (the axes', the wands', the scrolls', the amulets', the materials', ...).
    EXPECT_EQ(itemKinds.members().size(),
              std::size(kindsBefore) + 12 + std::size(qm::devcontent::kExtraItemKinds));
    // The mark kind is looked up by its constant; its number does not follow from the array above.
    EXPECT_EQ(itemKinds.get(std::to_string(qm::devcontent::kMarkItemKindId)).get("title").toString(), "Метки");
    for (int id = 1; id <= static_cast<int>(std::size(kindsBefore)); ++id) {
        const core::Amf& kind = itemKinds.get(std::to_string(id));
        EXPECT_EQ(kind.get("title").toString(), kindsBefore[id - 1].title);
        EXPECT_EQ(kind.get("categoryId").toInt(), kindsBefore[id - 1].category);
        // For these first four kinds the subtype has the same number as the kind, so kind 3,
        // "Шлемы", is in subtype 3. That does not hold for kinds in general, as the axes and the
        // wands also belong to subtype 1.
        EXPECT_EQ(kind.get("subtypeId").toInt(), id);
        // The group a reputation rank's rewards of the kind are shown under.
        EXPECT_EQ(kind.get("groupId").toInt(), qm::devcontent::reputationItemGroupOfKind(id));
    }

    // Every offer is in its generated group; only the limited one and the spell book's are hidden.
    const core::Amf offers = load("data/npcItems.amf");
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
        const int id = it->second.get("id").toInt();
        // The group is worked out from the offer's id by shopOfferGroup, the function the facts
        // provide, and 0 is a valid answer for an offer without a group.
        EXPECT_EQ(it->second.get("npcItemGroupId").toInt(), qm::devcontent::shopOfferGroup(id)) << it->first;
        // Compares two booleans, so it works both ways: the limited offer and the book's offers
        // must be hidden, and an offer that is neither must not be.
        EXPECT_EQ(it->second.get("hidden").toBool(),
                  id == qm::devcontent::kLimitedShopOfferId || qm::devcontent::bookShopOffer(id) != nullptr)
            << it->first;
    }
    EXPECT_EQ(load("data/npcItemGroups.amf").get(std::to_string(qm::devcontent::kLimitedShopGroupId)).get("maxCnt").toInt(),
              qm::devcontent::kLimitedShopGroupMaxCnt);

    // The faction codes by kind value, in "kinds" and in the "enum" group "kind".
    const core::Amf kinds = load("data/kinds.amf");
    // The number and the code are held twice in opposite directions: "kinds" leads from 1 to
    // "sadar", the enum from "sadar" to 1. The size check below keeps further codes out of the
    // enum.
    EXPECT_EQ(kinds.get("1").get("code").toString(), "sadar");
    EXPECT_EQ(kinds.get("2").get("code").toString(), "valor");
    const core::Amf kindEnum = load("data/enum.amf").get("kind");
    EXPECT_EQ(kindEnum.members().size(), 2u);
    EXPECT_EQ(kindEnum.get("sadar").toInt(), 1);
    EXPECT_EQ(kindEnum.get("valor").toInt(), 2);
}

// Follows the teleport scroll from the settings to its template and its only offer, then the two
// buttons that ask before they lead on, and last the pictures of NPCs and locations with their
// exact sizes.
TEST(GeneratedContent, TeleportsAndConfirmedLinksHaveTheirRecordsAndPictures) {
    namespace dc = qm::devcontent;
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("globalStoreNpc").toInt(), dc::kShopNpcId);
    EXPECT_EQ(settings.get("minTeleportLevel").toInt(), 1);
    EXPECT_EQ(settings.get("teleportItemTplId").toInt(), dc::kTeleportItemTpl);
    // The list has to be there and be empty. Checking only for no members would not tell an empty
    // list from a missing one.
    EXPECT_TRUE(settings.get("noTeleportItemTpls").isArray());
    EXPECT_TRUE(settings.get("noTeleportItemTpls").members().empty());

    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf& scroll = tpls.get(std::to_string(dc::kTeleportItemTpl));
    EXPECT_EQ(scroll.get("title").toString(), "Свиток перемещения");
    EXPECT_TRUE(scroll.get("stacked").toBool());
    // The template's price in real money equals the price of the store's offer further down. Both
    // are written out as 5, so a new price has to be entered in both places.
    EXPECT_EQ(scroll.get("realPrice").toInt(), 5);
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + scroll.get("picture").toString()).substr(1, 3),
              "PNG");
    // The double stacks exactly the templates the generator calls stacked.
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id)
        EXPECT_EQ(tpls.get(std::to_string(id)).get("stacked").toBool(), dc::itemStacked(id)) << id;

    // One real-money offer of the scroll at the store.
    const core::Amf offers = load("data/npcItems.amf");
    // The table is made up of the store's offers and the book's and nothing else. An offer from
    // another source would break the total.
    EXPECT_EQ(offers.members().size(), std::size(dc::kShopOffers) + std::size(dc::kBookShopOffers));
    int scrollOffers = 0;
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
        // The offers are searched by the item they sell and not by id, so a second offer of the
        // scroll anywhere in the table raises the counter and fails below.
        if (it->second.get("itemTplId").toInt() != dc::kTeleportItemTpl) continue;
        ++scrollOffers;
        EXPECT_EQ(it->second.get("npcId").toInt(), settings.get("globalStoreNpc").toInt());
        EXPECT_EQ(it->second.get("moneyType").toInt(), 2);
        EXPECT_EQ(it->second.get("price").toInt(), 5);
    }
    EXPECT_EQ(scrollOffers, 1);

    const core::Amf confirmations = load("data/areaLinkConfirmations.amf");
    const core::Amf& confirmation = confirmations.get(std::to_string(dc::kLinkConfirmationId));
    EXPECT_EQ(confirmation.get("npcId").toInt(), dc::kQuestNpcId);
    EXPECT_FALSE(confirmation.get("description").toString().empty());
    const core::Amf links = load("data/areaLinks.amf");
    // The link ids come from functions that take the number of locations, so they move when
    // locations are added. Writing the numbers here would tie the test to one size of the world.
    const core::Amf& confirmed = links.get(std::to_string(dc::confirmedLinkId(dc::kAreaCount)));
    EXPECT_EQ(confirmed.get("areaLinkConfirmationId").toInt(), dc::kLinkConfirmationId);
    EXPECT_EQ(confirmed.get("toId").toInt(), 2);
    // Client data is compared as a whole string, so a change of the button's place or colour in
    // the generator has to be repeated here.
    EXPECT_EQ(confirmed.get("clientData").toString(), "{type: button, buttonType: DarkGreen, x: 80, y: 360}");
    const core::Amf& asking = links.get(std::to_string(dc::askingLinkId(dc::kAreaCount)));
    // This button asks with a text of its own in "confirmText", whereas the one above names a
    // confirmation record that brings an NPC and a description.
    EXPECT_FALSE(asking.get("confirmText").toString().empty());
    EXPECT_EQ(asking.get("toId").toInt(), 4);
    EXPECT_EQ(asking.get("clientData").toString(), "{type: button, buttonType: DarkGreen, x: 650, y: 360}");

    // Every NPC has a served picture (the faction NPCs their figures); every location its map picture.
    const core::Amf npcs = load("data/npcs.amf");
    for (auto it = npcs.membersBegin(); it != npcs.membersEnd(); ++it) {
        const std::string picture = it->second.get("picture").toString();
        bool faction = false;
        // An NPC of a faction shows its figure, all others the picture named after their id. The
        // flag is set only when both the NPC and the picture fit, so a faction's NPC with another
        // faction's figure gets no pass here.
        for (const auto& figure : dc::kFactionNpcs)
            if (figure.npcId == std::atoi(it->first.c_str())) faction = picture == figure.picture;
        EXPECT_TRUE(faction || picture == dc::npcPicturePath(std::atoi(it->first.c_str()))) << picture;
        // pngSize gives width and height, so these pictures must be upright, 160 wide and 320
        // high. The locations' map pictures below are 460 by 200.
        EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + picture)), std::make_pair(160, 320))
            << picture;
    }
    const core::Amf areas = load("data/areas.amf");
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        const std::string picture = it->second.get("pictureMapMobile").toString();
        EXPECT_EQ(picture, dc::areaPicturePath(std::atoi(it->first.c_str())));
        EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + picture)), std::make_pair(460, 200))
            << picture;
    }
}

// Goes from the starting dragon's id to its template and on to the file of its avatar. The price
// of a new name is checked against the facts along the way.
TEST(GeneratedContent, TheStartingDragonHasItsTemplateAvatarAndRenamePrice) {
    namespace dc = qm::devcontent;
    EXPECT_EQ(load("data/dragonSettings.amf").get("renamePrice").toInt(), dc::kDragonRenamePrice);
    // Held by value, because the loaded table is a temporary that is gone at the end of this
    // statement.
    const core::Amf dragon = load("data/botTpls.amf").get(std::to_string(dc::kStartDragonBotTplId));
    EXPECT_EQ(dragon.get("title").toString(), dc::kStartDragonTitle);
    const std::string avatar = dragon.get("avatar").toString();
    EXPECT_EQ(avatar, dc::dragonAvatarPath(dc::kStartDragonBotTplId));
    const std::string png = readBytes(bin() + "/devserver/content/" + avatar);
    // The escape takes only hexadecimal digits, and P is none, so the literal is the byte 0x89
    // followed by "PNG", four characters in all.
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
}

// Parties: the manual template a player leads, the crew template the seaport names, the crew's
// roles in order with served pictures; the clan tax.
TEST(GeneratedContent, PartyTemplatesRolesSeaportAndClanSettingsHold) {
    namespace dc = qm::devcontent;
    const core::Amf templates = load("data/partyTpls.amf");
    // The whole set is compared, so a third template fails as well as a missing one.
    ASSERT_EQ(idsOf(templates), (std::set<int>{dc::kManualPartyTplId, dc::kCrewPartyTplId}));
    const core::Amf& manual = templates.get(std::to_string(dc::kManualPartyTplId));
    EXPECT_TRUE(manual.get("manualMode").toBool());
    EXPECT_EQ(manual.get("maxUserCnt").toInt(), 5);
    EXPECT_FALSE(templates.get(std::to_string(dc::kCrewPartyTplId)).get("manualMode").toBool());
    // The crew's template is taken from the seaport's settings and used below for the roles. The
    // roles are thus tied to the template that the port really names and not merely to the
    // constant.
    const int crew = load("data/seaportSettings.amf").get("partyTplId").toInt();
    EXPECT_TRUE(templates.hasKey(std::to_string(crew)));

    const core::Amf roles = load("data/partyRoles.amf");
    ASSERT_EQ(idsOf(roles), (std::set<int>{1, 2}));
    // Two roles with the same place would leave only one entry here, so the size check after the
    // loop demands different places without fixing their numbers.
    std::set<int> orders;
    for (const auto& [id, role] : roles.members()) {
        EXPECT_EQ(role.get("partyTplId").toInt(), crew) << id;
        orders.insert(role.get("order").toInt());
        const std::string picture = role.get("iconMobile").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
    EXPECT_EQ(orders.size(), 2u);

    const core::Amf clan = load("data/clanSettings.amf");
    // Amount, interval and level are compared with the constants of the facts; the interval is
    // read as a double and compared with a tolerance of a few units in the last place.
    EXPECT_EQ(clan.get("taxAmount").toInt(), dc::kClanTaxAmount);
    EXPECT_DOUBLE_EQ(clan.get("taxInterval").toDouble(), dc::kClanTaxInterval);
    EXPECT_EQ(clan.get("minUndissolveableLevel").toInt(), dc::kClanMinUndissolveableLevel);
}

// Gathers the skill codes that the templates use and follows each into its record and its group.
// The settings' healer kind and dragon group are checked against the same data, and the starting
// gift against its type and picture.
TEST(GeneratedContent, SkillsGroupsTheHealersKindAndTheStartingGiftHold) {
    const core::Amf skills = load("data/skills.amf");
    const core::Amf groups = load("data/skillGroups.amf");
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf settings = load("data/settings.amf");
    // Every skill code of a template has its record, in a group that has a title.
    std::set<std::string> codes;
    for (auto it = items.membersBegin(); it != items.membersEnd(); ++it) {
        // The skills are an array keyed by code, so the code is s->first and the value is not
        // needed here.
        const core::Amf& own = it->second.get("skills");
        for (auto s = own.membersBegin(); s != own.membersEnd(); ++s) codes.insert(s->first);
        // Only the healer's kit is of the healer's kind.
        EXPECT_EQ(it->second.get("kindId").toInt() == settings.get("healerItemKindId").toInt(),
                  it->first == std::to_string(qm::devcontent::kHealerKitItemTpl))
            << it->first;
    }
    // The enchant window's metas add two of the characteristics.
    EXPECT_EQ(codes, (std::set<std::string>{"Защита", "Сила", "intuition", "strength"}));
    // Groups in use, gathered from the skills below. The dragon's group of the settings has to be
    // one of them.
    std::set<int> groupIds;
    for (const std::string& code : codes) {
        const core::Amf& skill = skills.get(code);
        // Without the record its group id could not be read, so the test ends and names the code.
        ASSERT_TRUE(skill.isArray()) << code;
        EXPECT_TRUE(skill.get("visibility").toBool()) << code;
        groupIds.insert(skill.get("groupId").toInt());
        EXPECT_FALSE(groups.get(std::to_string(skill.get("groupId").toInt())).get("title").toString().empty());
    }
    // Four codes fall into three groups, so two of the codes must share one.
    EXPECT_EQ(groupIds.size(), 3u);
    EXPECT_TRUE(skills.get("Защита").get("percent").toBool());
    // The templates hold whole percents ("Защита" 6 reads "6.00 %").
    EXPECT_EQ(skills.get("Защита").get("showK").toDouble(), 1.0);
    EXPECT_EQ(skills.get("Сила").get("showRange").toDouble(), 0.2);
    const core::Amf& dragon = settings.get("dragonCharGroup");
    // The next line reads the first member, which exists only if the array is not empty, so the
    // size has to be asserted before it.
    ASSERT_EQ(dragon.members().size(), 1u);
    EXPECT_EQ(groupIds.count(dragon.membersBegin()->second.toInt()), 1u);
    // Were the setting 0, the comparison in the first loop would take templates without a kind for
    // the healer's. This makes sure that it had a real kind to compare with.
    EXPECT_NE(settings.get("healerItemKindId").toInt(), 0);
    // The starting gift's template, its type and its served picture.
    const core::Amf gift = load("data/giftTpls.amf").get(std::to_string(devcontent::kStartGiftTplId));
    ASSERT_TRUE(gift.isArray());
    EXPECT_EQ(gift.get("picture").toString(), devcontent::kStartGiftPicture);
    // The gift's type is a reference that no rule of the first test covers, so it is followed
    // here.
    EXPECT_TRUE(load("data/giftTypes.amf").get(std::to_string(gift.get("giftType").toInt())).isArray());
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + devcontent::kStartGiftPicture).substr(1, 3), "PNG");
}

// The client tutorials: exactly the records new characters get marked done (each "code" its
// name), the introduction's chain and tips, the pad's darkening and the frames the pad draws.
TEST(GeneratedContent, TutorialsChainTheIntroductionAndAreAllListedAsDone) {
    namespace dc = qm::devcontent;
    const core::Amf tutorials = load("data/clientTutorials.amf");
    std::set<std::string> names;
    for (auto it = tutorials.membersBegin(); it != tutorials.membersEnd(); ++it) {
        names.insert(it->first);
        // The key of the row and its "code" must be the same, because other records refer to a
        // tutorial by its key.
        EXPECT_EQ(it->second.get("code").toString(), it->first);
    }
    // Three sources make up the expected names: the tutorials, the clan's help topics and the
    // reputations' topic. They are joined in a set, so the order plays no part, and the comparison
    // below fails for a name that is on one side only.
    std::set<std::string> listed(std::begin(dc::kClientTutorialNames), std::end(dc::kClientTutorialNames));
    listed.insert(std::begin(dc::kClanHelpTopics), std::end(dc::kClanHelpTopics));
    listed.insert(dc::kReputationsHelpTopic);
    EXPECT_EQ(names, listed);
    const core::Amf& intro = tutorials.get(dc::kIntroTutorial);
    // The introduction leads on to the bag's tutorial by name. Both names come from the facts, so
    // renaming a record without the facts breaks the chain here.
    EXPECT_EQ(intro.get("nextTutorialId").toString(), dc::kIntroBagTutorial);
    EXPECT_TRUE(intro.get("showTapText").toBool());
    EXPECT_EQ(intro.get("moduleParams").toString(), dc::kIntroModuleParams);
    EXPECT_EQ(tutorials.get(dc::kIntroBagTutorial).get("moduleParams").toString(), dc::kIntroBagModuleParams);
    // The introduction's task: hidden, its one goal asks for the introduction.
    const core::Amf task = load("data/tasks.amf").get(std::to_string(dc::kIntroTaskId));
    EXPECT_TRUE(task.get("hiddenInTaskList").toBool());
    // The goal refers back to its task by "taskId", so the two records must be changed together.
    const core::Amf goal = load("data/taskGoals.amf").get(std::to_string(dc::kIntroGoalId));
    EXPECT_EQ(goal.get("taskId").toInt(), dc::kIntroTaskId);
    EXPECT_EQ(goal.get("mobileClientData").toString(), dc::kIntroGoalClientData);
    EXPECT_TRUE(tutorials.get(dc::kIntroAdminTutorial).get("admin").toBool());
    EXPECT_EQ(tutorials.get(dc::kIntroHighTutorial).get("minLevel").toInt(), dc::kIntroHighMinLevel);
    const core::Amf tips = load("data/clientTutorialTips.amf");
    // The tips are tied to the introduction in two ways: this one names the target it points at,
    // the next one the tutorial it belongs to.
    EXPECT_EQ(tips.get(dc::kIntroTip).get("targetCode").toString(), dc::kIntroTipTarget);
    EXPECT_EQ(tips.get(dc::kIntroArrowTip).get("tutorialId").toString(), dc::kIntroTutorial);
    EXPECT_DOUBLE_EQ(load("data/settings.amf").get("tutorialBackground").toDouble(), dc::kTutorialBackground);
    // The frames come from the installation's own atlas and not from the content folder, so this
    // part of the test needs the installed "static" tree.
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* frame : {"static/data/gui/tutorial/tutorialHero.png", "static/data/gui/tutorial/tutorial_circle.png",
                              "static/data/gui/tutorial/tutorial_shape_C.png", "static/data/gui/tutorial/tutorial_arrow.png",
                              "static/data/gui/tilesets/tutorial/tutorial_panel_TL.png", "static/data/gui/cells/deck_glow.png"})
        EXPECT_EQ(gui.count(frame), 1u) << frame;
}

// Checks the catacomb's plan as text, the picture of each of its codes and the kind of the mark
// item. The plan's size is worked out from the string and compared with the width and height in
// the same record.
TEST(GeneratedContent, TheCatacombItsPicturesAndTheMarkItem) {
    using namespace qm::devcontent;
    // The catacomb of the catacomb event: width x height cells once the row breaks are gone.
    const core::Amf catacomb = load("data/catacombMaps.amf").get(std::to_string(kCatacombGridId));
    EXPECT_EQ(catacomb.get("eventId").toInt(), kCatacombEventId);
    std::string stamp = catacomb.get("mapStamp").toString();
    // The row breaks have to be there before they are taken out. Otherwise the loop below would do
    // nothing and a plan on a single line would pass.
    EXPECT_NE(stamp.find("\r\n"), std::string::npos);
    // Each pass looks for the first break from the start and removes its two characters, until
    // find reports none. "BCR\r\nSVW" has 8 characters and shrinks to 6, which fits a plan of 3 by
    // 2.
    for (std::size_t at; (at = stamp.find("\r\n")) != std::string::npos;) stamp.erase(at, 2);
    EXPECT_EQ(stamp.size(), static_cast<std::size_t>(catacomb.get("width").toInt() * catacomb.get("height").toInt()));
    // Each code must occur at least once in the plan; how often it does is left open.
    for (char code : std::string("BCRSVW")) EXPECT_NE(stamp.find(code), std::string::npos) << code;
    // Every code has a served square picture of its own colour.
    const core::Amf images = load("data/catacombImages.amf");
    EXPECT_EQ(images.members().size(), std::size(kCatacombImages));
    // Holds the bytes of whole files. Two codes with the same picture would give one entry, so the
    // size shows whether the pictures differ.
    std::set<std::string> served;
    for (const CatacombImageFacts& image : kCatacombImages) {
        SCOPED_TRACE(image.code);
        const std::string path = images.get(image.code).get("picture").toString();
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        // The width and the height are given by the same constant, so a picture that is not square
        // fails.
        EXPECT_EQ(pngSize(bytes), std::make_pair(kCatacombPictureSide, kCatacombPictureSide));
        served.insert(bytes);
    }
    EXPECT_EQ(served.size(), std::size(kCatacombImages)) << "a colour each";
    // The mark template is of the setting's kind, and the only one; the help page is listed.
    const core::Amf settings = load("data/settings.amf");
    const int kind = settings.get("invisMarkItemKind").toInt();
    // The setting is compared with the constant first; the count of marks and the template's own
    // kind are then measured against the setting.
    EXPECT_EQ(kind, kMarkItemKindId);
    const core::Amf tpls = load("data/itemTpls.amf");
    int marks = 0;
    // The comparison gives 0 or 1, so the sum is the number of templates of this kind. Together
    // with the lookup below it shows that the single one is kMarkItemTpl.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) marks += it->second.get("kindId").toInt() == kind;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(tpls.get(std::to_string(kMarkItemTpl)).get("kindId").toInt(), kind);
    EXPECT_EQ(load("data/urls.amf").get("pursuit").get("url").toString(), kPursuitHelpUrl);
    EXPECT_EQ(load("data/bgPhases.amf").get("1").get("panelType").toString(), "ancientCapitalPanel");
}

// Compares the houses row by row with kHouses, then follows what points to them: links, the clan's
// settings and the bought room. The entrances of the instances and the pictures for the chat are
// checked at the end.
TEST(GeneratedContent, TheHousesInstancesAndMapPicturesFollowTheirFacts) {
    using namespace qm::devcontent;
    const core::Amf houses = load("data/houses.amf");
    // With equal sizes and each id of the facts looked up below, a house that the facts do not
    // know cannot go unnoticed.
    ASSERT_EQ(houses.members().size(), std::size(kHouses));
    for (const HouseFacts& facts : kHouses) {
        const core::Amf house = houses.get(std::to_string(facts.id));
        EXPECT_EQ(house.get("title").toString(), facts.title);
        EXPECT_EQ(house.get("areaId").toInt(), facts.areaId);
        EXPECT_EQ(house.get("chest").toString(), facts.chest);
        EXPECT_EQ(house.get("chestSize").toInt(), facts.chestSize);
        EXPECT_EQ(house.get("clan").toBool(), facts.clan);
        EXPECT_EQ(house.get("availableAlways").toBool(), facts.availableAlways);
    }
    // Each chest is a place of its own.
    std::set<std::string> chests;
    // insert reports in "second" whether the value was new, so the first house whose chest is
    // already taken is named in the message.
    for (const HouseFacts& facts : kHouses) EXPECT_TRUE(chests.insert(facts.chest).second) << facts.chest;
    // The links that open a chest name existing houses; the clan's houses are clan houses.
    const core::Amf links = load("data/areaLinks.amf");
    int houseLinks = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const int houseId = it->second.get("houseId").toInt();
        // Zero means that the link opens no chest. Only the others are counted and have to be
        // buttons.
        if (houseId == 0) continue;
        ++houseLinks;
        EXPECT_TRUE(houses.hasKey(std::to_string(houseId))) << it->first;
        EXPECT_NE(it->second.get("clientData").toString().find("type: button"), std::string::npos) << it->first;
    }
    // The exact number is taken from the facts, so a link that lost its houseId is missed here
    // even though the loop would skip it.
    EXPECT_EQ(houseLinks, kHouseLinkCount);
    // The clan's houses are listed by id in the facts, and each must carry the flag in the table.
    // The main house is a separate setting, checked below.
    for (int id : kDevClanHouseIds) EXPECT_TRUE(houses.get(std::to_string(id)).get("clan").toBool()) << id;
    const core::Amf clan = load("data/clanSettings.amf");
    EXPECT_EQ(clan.get("mainHouseId").toInt(), kDevClanMainHouseId);
    EXPECT_EQ(clan.get("limitsRealMoney").toInt(), kDevClanLimitsRealMoney);
    // The bought room shows the paid way of its location.
    EXPECT_EQ(houses.get("1").get("linkShownInBoughtRoom").toInt(), boughtRoomLinkId(kAreaCount));
    // The second house is the one that takes only certain things; its list must name a single
    // kind.
    EXPECT_EQ(houses.get("2").get("itemKinds").members().size(), 1u);
    const core::Amf instances = load("data/instanceTpls.amf");
    ASSERT_EQ(instances.members().size(), std::size(kInstanceTplIds));
    // All the instances are entered from the same location on the map.
    for (int id : kInstanceTplIds)
        EXPECT_EQ(instances.get(std::to_string(id)).get("enterLocationMap").toInt(), kInstanceEntranceAreaId);
    const core::Amf pictures = load("data/chatPictures.amf");
    ASSERT_EQ(pictures.members().size(), 3u);  // the map flag, the clan war banner, the store discount
    for (auto it = pictures.membersBegin(); it != pictures.membersEnd(); ++it) {
        const std::string path = it->second.get("urlMobile").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + path).substr(1, 3), "PNG") << path;
    }
    // The client data decides what the picture does when shown in the chat, so it is compared as a
    // whole: a place on a map here, a clan war by its id below.
    EXPECT_EQ(pictures.get("mapFlag").get("clientData").toString(), "{mapId: 1, x: 120, y: 80}");
    EXPECT_EQ(pictures.get("clanWarBanner").get("clientData").toString(), "clanWar: 1");
}

// The mounts and the dragonform: the templates, their saddles and served pictures and bodies,
// the slot enumerations with their rows and frames, and the trends' closed cycle.
TEST(GeneratedContent, MountsAndTheDragonformAreComplete) {
    namespace dc = qm::devcontent;
    const core::Amf mounts = load("data/mountTpls.amf");
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf qualities = load("data/qualities.amf");
    // Counts the distinct ids, so the table must have as many mounts as the facts. The loop then
    // looks up each mount of the facts by its id.
    ASSERT_EQ(idsOf(mounts).size(), std::size(dc::kMounts));
    for (const dc::MountFact& m : dc::kMounts) {
        const core::Amf& tpl = mounts.get(std::to_string(m.id));
        EXPECT_EQ(tpl.get("quality").toInt(), m.quality);
        EXPECT_TRUE(qualities.hasKey(std::to_string(m.quality))) << m.id;
        // The reference runs both ways: the facts name the saddle's template, and that template
        // must name the mount in "mountId". A saddle that belonged to another mount would fail
        // here.
        EXPECT_EQ(items.get(std::to_string(m.saddleItemTplId)).get("mountId").toInt(), m.id);
        // The list is a temporary array of strings that lives until the loop ends, so the
        // reference to each path stays valid. The files are only asked not to be empty, as they
        // are not all of one format.
        for (const std::string& path : {tpl.get("picture").toString(), tpl.get("maleUISwfMobile").toString(),
                                        tpl.get("femaleUISwfMobile").toString()})
            EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + path).empty()) << path;
    }
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const dc::MountSlotFact& slot : dc::kMountSlots) {
        // The mask is kept under the slot's name in the enum and under its id in the slots' table.
        // Both must equal the one in the facts.
        EXPECT_EQ(enums.get("mountSlotMask").get(slot.name).toInt(), slot.mask);
        EXPECT_EQ(slots.get(std::to_string(slot.slotId)).get("mountMask").toInt(), slot.mask);
    }
    // The frames have fixed names, so they are listed here and looked up in the installation's
    // atlas.
    for (const char* name : {"mountBag", "mountSaddle", "mountWeapon", "mountSeal", "mountCollar", "mountBridle"})
        EXPECT_EQ(frames.count(std::string("static/data/gui/userInfo/") + name + ".png"), 1u) << name;

    const core::Amf settings = load("data/dragonformSettings.amf");
    EXPECT_EQ(settings.get("attr").toString(), dc::kDragonformAttr);
    for (const dc::DragonformSlotFact& slot : dc::kDragonformSlots) {
        // The dragonform's masks live in its own settings and not in the enum as the mounts' do,
        // but the same rule holds: settings, slot row and facts must agree.
        EXPECT_EQ(settings.get("slotMask").get(slot.name).toInt(), slot.mask);
        const core::Amf& row = slots.get(std::to_string(slot.slotId));
        EXPECT_EQ(row.get("dragonFormMask").toInt(), slot.mask);
        EXPECT_EQ(frames.count(row.get("picture").toString()), 1u) << slot.name;
    }
    const core::Amf trends = load("data/trends.amf");
    const core::Amf bots = load("data/botTpls.amf");
    // The walk starts at the starting trend and follows "antiCode" from row to row, one step per
    // trend. After that many steps it must be back at the start.
    int id = dc::kStartTrend;
    for (std::size_t i = 0; i < std::size(dc::kTrends); ++i) {
        const core::Amf& trend = trends.get(std::to_string(id));
        // Each trend has two bodies, one without and one with a weapon. Both are followed through
        // the bot's template to a file, which must not be empty.
        for (const char* key : {"dragonformBotTplId", "dragonformWeaponBotTplId"}) {
            const std::string body = bots.get(std::to_string(trend.get(key).toInt())).get("fightSwfMobile").toString();
            EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + body).empty()) << body;
        }
        // The step to the next trend comes after the checks, so the first trend to be checked is
        // the starting one. The last step leads back to it, which is tested after the loop.
        id = trend.get("antiCode").toInt();
    }
    EXPECT_EQ(id, dc::kStartTrend);
    // The armour belongs to the trend opposed to the starting one, found by one step of the same
    // chain.
    EXPECT_EQ(items.get(std::to_string(dc::kDragonformArmorTplId)).get("trend").toInt(),
              trends.get(std::to_string(dc::kStartTrend)).get("antiCode").toInt());
}

// Follows three chains of records: from a recipe up through its groups, from a crafting profession
// to its reputation and tab, and from a reputation's rank through its rewards to the group they
// are shown under.
TEST(GeneratedContent, RecipeGroupChainsEndAndProfessionsNameTheirReputationsAndTabs) {
    const core::Amf recipes = load("data/recipes.amf");
    const core::Amf groups = load("data/recipeGroups.amf");
    const core::Amf profs = load("data/profs.amf");
    const core::Amf reputations = load("data/reputations.amf");
    const core::Amf ranks = load("data/reputationRanks.amf");
    const core::Amf items = load("data/itemTpls.amf");
    // The qualities of all the products together; the recipes must cover at least three different
    // ones.
    std::set<int> qualities;
    for (auto it = recipes.membersBegin(); it != recipes.membersEnd(); ++it) {
        // Every chain of parents ends at 0 or at a group without a record, never in a loop.
        std::set<int> seen;
        int group = it->second.get("recipeGroupId").toInt();
        // The walk ends at 0 or at an id without a record, and both are allowed ends. If group 5
        // had the parent 3 and group 3 the parent 5, the second visit to 5 would fail the insert
        // below instead of going round for ever.
        while (group != 0 && groups.hasKey(std::to_string(group))) {
            ASSERT_TRUE(seen.insert(group).second) << "recipe " << it->first << " loops at group " << group;
            group = groups.get(std::to_string(group)).get("parentGroupId").toInt();
        }
        const int product = it->second.get("itemTplId").toInt();
        // The product's quality is read on the next line, so its template must exist.
        ASSERT_TRUE(items.hasKey(std::to_string(product))) << it->first;
        qualities.insert(items.get(std::to_string(product)).get("quality").toInt());
    }
    EXPECT_GE(qualities.size(), 3u);
    for (auto it = profs.membersBegin(); it != profs.membersEnd(); ++it) {
        // Only the crafting professions have this kind of tab; the gathering ones are the subject
        // of the next test.
        if (it->second.get("type").toString() != "craft") continue;
        const int reputation = it->second.get("reputationId").toInt();
        // A profession for administrators may go without a reputation, but its tab picture is
        // still checked below.
        if (!it->second.get("admin").toBool())
            EXPECT_TRUE(reputations.hasKey(std::to_string(reputation))) << "profession " << it->first;
        const std::string tab = it->second.get("tabBigPicture").toString();
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + tab).empty()) << tab;
    }
    for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it) {
        // The rewards are an array whose values, not keys, are template ids.
        const core::Amf& rewards = it->second.get("items");
        for (auto item = rewards.membersBegin(); item != rewards.membersEnd(); ++item) {
            // The one empty id is the odd rank's.
            if (item->second.toInt() == 0 && it->first == std::to_string(qm::devcontent::kOddRewardsRankId)) continue;
            EXPECT_TRUE(items.hasKey(std::to_string(item->second.toInt()))) << "rank " << it->first;
        }
    }
    // Reward items of the listed groups get cells: every kind of a rank's reward names a group
    // with a record, but the odd rank's mark.
    const core::Amf kinds = load("data/itemKinds.amf");
    const core::Amf itemGroups = load("data/itemGroups.amf");
    int grouped = 0;
    for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it) {
        const core::Amf& rewards = it->second.get("items");
        for (auto item = rewards.membersBegin(); item != rewards.membersEnd(); ++item) {
            const std::string tpl = std::to_string(item->second.toInt());
            // The loop above has already reported unknown templates, so here they are only passed
            // over. This also skips the odd rank's empty id.
            if (!items.hasKey(tpl)) continue;
            const std::string kind = std::to_string(items.get(tpl).get("kindId").toInt());
            // Follows template, kind and group, and then asks whether that group has a record. The
            // answer has to be no for the odd rank and yes for the other ranks.
            const bool named = itemGroups.hasKey(std::to_string(kinds.get(kind).get("groupId").toInt()));
            if (it->first == std::to_string(qm::devcontent::kOddRewardsRankId))
                EXPECT_FALSE(named) << "the mark's group has no record";
            else
                EXPECT_TRUE(named) << "rank " << it->first << " item " << tpl;
            grouped += named;
        }
    }
    // Shows that at least one reward did reach a group with a record, so the loop did not pass
    // merely because there were no rewards.
    EXPECT_GT(grouped, 0);
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    EXPECT_EQ(frames.count("static/data/gui/userInfo/item_info_overlay_41_41.png"), 1u);
}

// For each gathering profession compares what its reputation's ranks ask for with what its farms
// offer. The items are counted first by farm and quality, then summed over the profession's farms,
// and each rank must find at least one item of its quality.
TEST(GeneratedContent, GatheringProfessionsHaveReputationsFarmsAndItemsForEveryRankQuality) {
    const core::Amf profs = load("data/profs.amf");
    const core::Amf reputations = load("data/reputations.amf");
    const core::Amf ranks = load("data/reputationRanks.amf");
    const core::Amf farms = load("data/farms.amf");
    const core::Amf items = load("data/itemTpls.amf");
    // Farm id -> (quality -> item count) over the five farm tables; meat resources counted apart.
    std::map<int, std::map<int, int>> farmItems;
    int meat = 0;
    // The five tables have the same members "farmId", "itemTplId" and "quality", which is why one
    // loop can count them all.
    for (const char* table : {"farmTools", "farmSeeds", "farmNets", "farmImproves", "farmResources"}) {
        const core::Amf rows = load(std::string("data/") + table + ".amf");
        for (auto it = rows.membersBegin(); it != rows.membersEnd(); ++it) {
            const int item = it->second.get("itemTplId").toInt();
            EXPECT_TRUE(items.hasKey(std::to_string(item))) << table << " " << it->first;
            // operator[] starts a new farm or quality at 0, so no entry has to be made beforehand.
            ++farmItems[it->second.get("farmId").toInt()][it->second.get("quality").toInt()];
            // Only one of the farm resources may be meat; rows of the other tables do not add to
            // this number.
            if (it->second.get("farmResourceTypeId").toString() == "meat") ++meat;
        }
    }
    EXPECT_EQ(meat, 1);
    int checkedRanks = 0;
    const core::Amf collections = load("data/collections.amf");
    int withCollection = 0, withoutCollection = 0;
    for (auto it = profs.membersBegin(); it != profs.membersEnd(); ++it) {
        // Crafting professions and those for administrators are left out, so the counters below
        // speak of the ordinary gathering ones.
        if (it->second.get("type").toString() != "farm" || it->second.get("admin").toBool()) continue;
        const int id = it->second.get("id").toInt();
        // A profession's collection exists and its reward is a template; one profession has none.
        if (const int collection = it->second.get("collectionId").toInt(); collection != 0) {
            ++withCollection;
            // The collection's row is needed for its reward on the next line, so a dangling id
            // ends the test.
            ASSERT_TRUE(collections.hasKey(std::to_string(collection))) << "profession " << id;
            EXPECT_TRUE(items.hasKey(std::to_string(collections.get(std::to_string(collection)).get("targetItem").toInt())))
                << "profession " << id;
        } else {
            ++withoutCollection;
        }
        const int reputation = it->second.get("reputationId").toInt();
        ASSERT_TRUE(reputations.hasKey(std::to_string(reputation))) << "profession " << id;
        // Sums over all the farms of the profession. Two farms with 1 and 3 items of quality 2
        // give 4, and a rank of quality 2 is satisfied even if one of the farms has none.
        std::map<int, int> byQuality;
        std::set<std::string> toolCaptions;
        for (auto farm = farms.membersBegin(); farm != farms.membersEnd(); ++farm) {
            if (farm->second.get("profId").toInt() != id) continue;
            // Every farm of the profession must have all six captions, also for sections in which
            // it has no items.
            for (const char* caption : {"toolsCaption", "seedsCaption", "netsCaption", "improvesCaption",
                                        "resourcesCaption", "onlyMeatCaption"})
                EXPECT_FALSE(farm->second.get(caption).toString().empty()) << farm->first << " " << caption;
            toolCaptions.insert(farm->second.get("toolsCaption").toString());
            // The inner map is reached through operator[], so a farm without any items gives an
            // empty map and adds nothing.
            for (const auto& [quality, count] : farmItems[farm->second.get("id").toInt()]) byQuality[quality] += count;
        }
        EXPECT_FALSE(toolCaptions.empty()) << "profession " << id << " has farms";
        // The captions are gathered in a set, so the size is the number of different ones. This
        // profession must have exactly two wordings among its farms.
        if (id == qm::devcontent::kFarmProfId) EXPECT_EQ(toolCaptions.size(), 2u) << "two farms, two tool captions";
        for (auto rank = ranks.membersBegin(); rank != ranks.membersEnd(); ++rank) {
            if (rank->second.get("reputationId").toInt() != reputation) continue;
            ++checkedRanks;
            // A quality that no farm offers reads as 0 and fails, naming the profession and the
            // rank.
            EXPECT_GT(byQuality[rank->second.get("quality").toInt()], 0)
                << "profession " << id << " rank " << rank->first;
        }
    }
    // Keeps the loop above from passing with too few ranks, for instance when the reputations and
    // the ranks no longer match.
    EXPECT_GE(checkedRanks, 9);
    // Both cases must occur among the professions, one with a collection and one without, so that
    // each way of showing the page has data.
    EXPECT_GE(withCollection, 1);
    EXPECT_GE(withoutCollection, 1);
    // The page's link while nothing is shown, the free changes and the price.
    EXPECT_EQ(load("data/urls.amf").get("profs").get("url").toString(), qm::devcontent::kProfsUrl);
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("freeProfChangeCnt").toInt(), qm::devcontent::kFreeProfChangeCount);
    EXPECT_EQ(settings.get("profChangePrice").toDouble(), qm::devcontent::kProfChangePrice);
    // The clan's reputation is listed only for members and is valued by the clan's attribute.
    const core::Amf& clan = reputations.get(std::to_string(qm::devcontent::kClanReputationId));
    EXPECT_TRUE(clan.get("isClanReputation").toBool());
    EXPECT_TRUE(clan.get("notRep").toBool());
    EXPECT_EQ(clan.get("attr").toString(), qm::devcontent::kClanReputationAttr);
}

// The collections: every part, activator and reward is a template, every type and its reputation
// exist, the parts are stacked with served pictures, and the parts' offers name their group.
TEST(GeneratedContent, CollectionsNameTheirPartsRewardsTypesAndOfferGroups) {
    namespace dc = qm::devcontent;
    const core::Amf collections = load("data/collections.amf");
    const core::Amf types = load("data/collectionTypes.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf reputations = load("data/reputations.amf");
    // The sizes are compared here, and the loop then goes over the table itself, so each written
    // collection is checked for its references.
    ASSERT_EQ(collections.members().size(), std::size(dc::kCollections));
    for (const auto& [id, collection] : collections.members()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(types.hasKey(std::to_string(collection.get("collectionType").toInt())));
        EXPECT_TRUE(tpls.hasKey(std::to_string(collection.get("targetItem").toInt())));
        // The parts and the activators are built the other way round. In "items" the value is the
        // template's id and the key just a number; in "activators" the key is the template's id
        // and the value the number needed.
        for (const auto& [key, tpl] : collection.get("items").members()) EXPECT_TRUE(tpls.hasKey(std::to_string(tpl.toInt()))) << key;
        for (const auto& [tpl, count] : collection.get("activators").members()) {
            EXPECT_TRUE(tpls.hasKey(tpl));
            EXPECT_GE(count.toInt(), 1) << tpl;
        }
    }
    const core::Amf& coins = collections.get(std::to_string(dc::kOldCoinsCollectionId));
    EXPECT_EQ(coins.get("title").toString(), "Старинные монеты");
    // An example of an activator: the seal's id is the key and 2 the amount, so the coins need two
    // seals.
    EXPECT_EQ(coins.get("activators").get(std::to_string(dc::kSealItemTpl)).toInt(), 2);
    EXPECT_EQ(coins.get("items").get("1").toInt(), dc::kSilverCoinItemTpl);
    EXPECT_TRUE(collections.get(std::to_string(dc::kAdminCollectionId)).get("adminOnly").toBool());
    EXPECT_EQ(tpls.get(std::to_string(dc::kCoinBoxItemTpl)).get("quality").toInt(), 2);
    for (const auto& [id, type] : types.members()) {
        // Zero means that the type belongs to no reputation and is not looked up.
        const int rep = type.get("repId").toInt();
        if (rep != 0) EXPECT_TRUE(reputations.hasKey(std::to_string(rep))) << id;
        for (const char* key : {"bigPicture", "picture"})
            if (type.hasKey(key))
                EXPECT_EQ(readBytes(bin() + "/devserver/content/" + type.get(key).toString()).substr(1, 3), "PNG") << id;
    }
    EXPECT_EQ(types.get(std::to_string(dc::kCraftsCollectionType)).get("repId").toInt(), dc::kCraftsCollectionRepId);
    EXPECT_EQ(types.get("1").get("url").toString(), "/collections/antique");
    // The second type must lack the key altogether, as the counterpart to the first, which has an
    // address.
    EXPECT_FALSE(types.get("2").hasKey("url"));
    for (int tpl : {dc::kCopperCoinItemTpl, dc::kSilverCoinItemTpl, dc::kSealItemTpl, dc::kFangItemTpl,
                    dc::kGuardSignItemTpl}) {
        SCOPED_TRACE(tpl);
        EXPECT_TRUE(tpls.get(std::to_string(tpl)).get("stacked").toBool());
        // The template's flag and the answer of the facts are checked for each part, since the two
        // are kept apart.
        EXPECT_TRUE(dc::itemStacked(tpl));
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(tpl)).get("picture").toString())
                      .substr(1, 3),
                  "PNG");
    }
    // Every offer's group exists; the coins share theirs, the seal has none.
    const core::Amf offers = load("data/npcItems.amf");
    const core::Amf groups = load("data/npcItemGroups.amf");
    for (const auto& [id, offer] : offers.members()) {
        const int group = offer.get("npcItemGroupId").toInt();
        if (group != 0) EXPECT_TRUE(groups.hasKey(std::to_string(group))) << id;
    }
    const core::Amf& group = groups.get(std::to_string(dc::kCoinGroupId));
    EXPECT_EQ(group.get("title").toString(), "Древние монеты");
    // Three purchases are allowed for the group, and both coins count towards them because they
    // share it.
    EXPECT_EQ(group.get("maxCnt").toInt(), 3);
    // Returns the offer by value, so each call below gives a record of its own and does not depend
    // on a reference into the table.
    const auto offerOf = [&](int offerId) { return offers.get(std::to_string(offerId)); };
    EXPECT_EQ(offerOf(dc::kCopperCoinOfferId).get("npcItemGroupId").toInt(), dc::kCoinGroupId);
    EXPECT_EQ(offerOf(dc::kSilverCoinOfferId).get("npcItemGroupId").toInt(), dc::kCoinGroupId);
    EXPECT_EQ(offerOf(dc::kSealOfferId).get("npcItemGroupId").toInt(), 0);
    EXPECT_EQ(offerOf(dc::kCopperCoinOfferId).get("price").toInt(), 4);
    EXPECT_EQ(offerOf(dc::kSilverCoinOfferId).get("price").toInt(), 6);
    EXPECT_EQ(offerOf(dc::kSealOfferId).get("price").toInt(), 3);
    // The fang and the guard's sign must not be sold by any offer, so the whole table is searched
    // for them.
    for (const auto& [id, offer] : offers.members())
        for (int unsold : {dc::kFangItemTpl, dc::kGuardSignItemTpl}) EXPECT_NE(offer.get("itemTplId").toInt(), unsold) << id;
    const dc::KitSet* kit = dc::kitSet("collections");
    // The kit's stacks are read through the pointer below, so a missing kit must end the test. The
    // order of the two stacks is part of what is checked.
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->stacks[0].itemTplId, dc::kSilverCoinItemTpl);
    EXPECT_EQ(kit->stacks[1].itemTplId, dc::kSealItemTpl);
}

// The curses name written templates (the machinoid's kind listed in "mechanoidKinds", kind: kind,
// the scrolls' not); the help tables' chapters and sections name written parts and chapters.
TEST(GeneratedContent, CursesAndHelpChaptersNameWrittenRecords) {
    namespace dc = qm::devcontent;
    const core::Amf curses = load("data/curses.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    // Held by value, as the settings table it comes from is a temporary.
    const core::Amf kinds = load("data/settings.amf").get("mechanoidKinds");
    EXPECT_EQ(curses.members().size(), std::size(dc::kCurses));
    for (const dc::CurseFacts& curse : dc::kCurses) {
        SCOPED_TRACE(curse.id);
        const core::Amf& record = curses.get(std::to_string(curse.id));
        EXPECT_EQ(record.get("itemTplId").toInt(), curse.itemTplId);
        EXPECT_EQ(record.get("order").toDouble(), curse.order);
        EXPECT_EQ(tpls.get(std::to_string(curse.itemTplId)).get("kindId").toInt(), curse.kindId);
        EXPECT_TRUE(tpls.hasKey(std::to_string(curse.buffItemTplId)));
        // Compares two booleans, so it works in both directions: the machinoid's kind must be
        // listed, and the kind of any other curse must not be.
        EXPECT_EQ(kinds.hasKey(std::to_string(curse.kindId)), curse.kindId == dc::kMachinoidKindId);
    }
    // Key and value of the entry are both the kind's id, so it can be found by key and read by
    // value alike.
    EXPECT_EQ(kinds.get(std::to_string(dc::kMachinoidKindId)).toInt(), dc::kMachinoidKindId);
    const core::Amf parts = load("data/helpParts.amf");
    const core::Amf chapters = load("data/helpChapters.amf");
    const core::Amf sections = load("data/helpSections.amf");
    EXPECT_EQ(parts.members().size(), std::size(dc::kHelpParts));
    // The help is three levels deep. Each chapter must name a part that exists, and in the next
    // loop each section a chapter.
    for (const auto& [id, chapter] : chapters.members())
        EXPECT_TRUE(parts.hasKey(std::to_string(chapter.get("helpPartId").toInt()))) << id;
    for (const auto& [id, section] : sections.members())
        EXPECT_TRUE(chapters.hasKey(std::to_string(section.get("helpChaptId").toInt()))) << id;
    // The references above only show that some part exists; this line fixes which part the fight
    // chapter belongs to.
    EXPECT_EQ(chapters.get(std::to_string(dc::kHelpFightChapterId)).get("helpPartId").toInt(), dc::kHelpFightPartId);
}

}  // namespace
}  // namespace qm::test
