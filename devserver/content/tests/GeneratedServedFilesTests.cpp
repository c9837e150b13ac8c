// The served pictures, archives and movies of the generated content: ranks, looks, fashions, the
// locations' movies and pictures, the main location screen, the world maps and the sub-locations.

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
#include <zlib.h>
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using namespace generated;

// Ranks 1 and 2 and every title have a big picture, served from the content folder (not from the
// installation's "static" tree); rank 3 has none.
TEST(GeneratedContent, RanksAndTitlesCarryTheirServedPictures) {
    const core::Amf ranks = load("data/ranks.amf");
    const core::Amf titles = load("data/ranks2.amf");
    // Both tables must hold exactly these three ids. The asserts end the test on a mismatch,
    // because the lookups by fixed id below depend on the rows being there.
    ASSERT_EQ(idsOf(ranks), (std::set<int>{1, 2, 3}));
    ASSERT_EQ(idsOf(titles), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(ranks.get("3").get("bigIcon").toString(), "");
    // Collects the two rank pictures here and the three titles' pictures in the loop below, so the
    // last loop puts five paths through the same checks.
    std::vector<std::string> pictures = {ranks.get("1").get("bigIcon").toString(),
                                         ranks.get("2").get("bigIcon").toString()};
    // Starting at -1 lets the first title ask for 0 honor. The comparison is strict, so two titles
    // with equal honor fail, as does a row out of ascending order.
    int lastHonor = -1;
    for (const char* id : {"1", "2", "3"}) {
        const core::Amf& title = titles.get(id);
        EXPECT_FALSE(title.get("title").toString().empty()) << id;
        EXPECT_GT(title.get("honor").toInt(), lastHonor) << id;
        lastHonor = title.get("honor").toInt();
        pictures.push_back(title.get("bigIcon").toString());
    }
    for (const std::string& picture : pictures) {
        ASSERT_FALSE(picture.empty());
        // rfind with position 0 can match at the very start and nowhere else, so a result other
        // than 0 (npos included) means that the path does not begin with "static".
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        // A PNG file opens with one non-text byte followed by the letters, hence offset 1. For an
        // empty string substr(1, 3) throws std::out_of_range, which GoogleTest also reports as a
        // failure.
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
}

// Every look names its group and a served archive holding the atlas and its frame list (the
// ustar member names sit at offset 0 of each 512-byte header); the new characters' looks, hair
// colour and skin tint are facts of the tables.
TEST(GeneratedContent, LooksNameTheirGroupsAndServedArchives) {
    const core::Amf looks = load("data/looks.amf");
    const core::Amf groupRows = load("data/lookGroups.amf");
    const std::set<int> groups = idsOf(groupRows);
    const core::Amf tints = load("data/skinTints.amf");
    // idsOf gives a set, so an id used in both fact tables would count once and leave the total
    // short of the sum. Equality also rules out rows that neither table accounts for.
    ASSERT_EQ(idsOf(looks).size(), std::size(qm::devcontent::kStartLooks) + std::size(qm::devcontent::kSaleLooks));
    // The exact set of groups is settled here; the loop over the looks then uses it to test that a
    // row's lookGroupId refers to an existing group.
    EXPECT_EQ(groups, (std::set<int>{qm::devcontent::kHairLookGroupId, qm::devcontent::kHelmetLookGroupId}));
    EXPECT_TRUE(groupRows.get(std::to_string(qm::devcontent::kHairLookGroupId)).get("painted").toBool());
    for (auto it = groupRows.membersBegin(); it != groupRows.membersEnd(); ++it) {
        const std::string tab = it->second.get("pictureMobile").toString();
        // A floor on the size shows that the tab picture is there and has content. The format is
        // not examined.
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + tab).size(), 8u) << tab;
    }
    EXPECT_EQ(idsOf(tints).size(), 3u);
    EXPECT_EQ(idsOf(tints).count(qm::devcontent::kStartSkinTintId), 1u);
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("hairColorPrice").toInt(), qm::devcontent::kHairColorPrice);
    EXPECT_EQ(settings.get("skinTintPrice").toInt(), qm::devcontent::kSkinTintPrice);
    // Sale entries wrap the common look facts together with a gender and a cost. Flattening both
    // tables into one vector lets the archive checks run once for both; the two extra fields are
    // compared in the separate loop at the end.
    std::vector<qm::devcontent::LookFacts> all(std::begin(qm::devcontent::kStartLooks),
                                               std::end(qm::devcontent::kStartLooks));
    for (const auto& sale : qm::devcontent::kSaleLooks) all.push_back(sale.look);
    for (const auto& look : all) {
        const core::Amf& row = looks.get(std::to_string(look.id));
        EXPECT_EQ(groups.count(row.get("lookGroupId").toInt()), 1u) << look.id;
        const std::string picture = row.get("picture").toString();
        ASSERT_FALSE(picture.empty()) << look.id;
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + picture).size(), 8u) << picture;
        const std::string archive = row.get("swfMobile").toString();
        EXPECT_EQ(archive, look.archive);
        EXPECT_NE(archive.rfind("static", 0), 0u) << archive;
        const std::string bytes = readBytes(bin() + "/devserver/content/" + archive);
        // 1024 bytes are two tar blocks of 512, room for one header and one block of data. The
        // assert also guards the offset comparison that follows.
        ASSERT_GE(bytes.size(), 1024u) << archive;
        // The literal has 15 characters, and the explicit length 16 takes in its terminating zero.
        // A first member whose longer name merely starts with these characters therefore fails.
        EXPECT_EQ(bytes.compare(0, 16, std::string("./atlas.pvr.ccz", 16)), 0) << archive;
        // This and the next searches run over the raw bytes of the whole archive, so the position
        // of the frame list among the members is free. They work because a plain tar stores its
        // members without compressing them.
        EXPECT_NE(bytes.find("./atlas.pvr.plist"), std::string::npos) << archive;
        EXPECT_NE(bytes.find("CCZ!"), std::string::npos) << archive;
        // Cuts the file name without folder and extension. For "x/abc.tar" the slash is at 1 and
        // ".tar" at 5, so three characters are taken from position 2: "abc". With no slash, npos +
        // 1 wraps to 0 and the length becomes the position of ".tar", so the result is still
        // right. The frame names below are built from this stem.
        const std::string stem =
            archive.substr(archive.rfind('/') + 1, archive.find(".tar") - archive.rfind('/') - 1);
        EXPECT_NE(bytes.find(stem + "_head_02.png"), std::string::npos) << archive;  // the avatar's
        EXPECT_NE(bytes.find(stem + "_head_01.png"), std::string::npos) << archive;  // the figure's
    }
    for (const auto& sale : qm::devcontent::kSaleLooks) {
        const core::Amf& row = looks.get(std::to_string(sale.look.id));
        EXPECT_EQ(row.get("gender").toInt(), sale.gender) << sale.look.id;
        EXPECT_EQ(row.get("cost").toInt(), sale.cost) << sale.look.id;
    }
}

// The fashions and their backgrounds carry the facts' order, gender, uniqueness and price, with
// served pictures of the design size and icons; none has a portrait of its own.
TEST(GeneratedContent, FashionsCarryTheirFactsAndServedPictures) {
    namespace dc = qm::devcontent;
    const core::Amf fashions = load("data/fashionTpls.amf");
    const core::Amf backgrounds = load("data/fashionBgTpls.amf");
    // The loops below go from the facts to the rows and would not notice a surplus row; the equal
    // counts do.
    ASSERT_EQ(idsOf(fashions).size(), std::size(dc::kFashions));
    ASSERT_EQ(idsOf(backgrounds).size(), std::size(dc::kFashionBgs));
    // Checks one served PNG against an exact pixel size. An ASSERT inside this lambda returns from
    // the lambda alone, so the test goes on to the next picture. The 24 bytes it asks for are the
    // signature (8), the chunk length and type (4 + 4), the width (4) and the height (4).
    const auto served = [](const std::string& path, int width, int height) {
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        ASSERT_GE(bytes.size(), 24u) << path;
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << path;
        // Reads a big-endian 32-bit number. The casts to unsigned char matter where char is
        // signed: a byte of 0x80 or more would otherwise be extended with ones and spoil the
        // higher bits. The bytes 00 00 00 30 give 48.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        // The first PNG chunk holds the dimensions: the width at offset 16, the height at offset
        // 20.
        EXPECT_EQ(be32(16), width) << path;
        EXPECT_EQ(be32(20), height) << path;
    };
    for (const dc::FashionFacts& f : dc::kFashions) {
        const core::Amf& row = fashions.get(std::to_string(f.id));
        EXPECT_EQ(row.get("title").toString(), f.title);
        EXPECT_EQ(row.get("order").toInt(), f.order);
        EXPECT_EQ(row.get("gender").toInt(), f.gender);
        EXPECT_EQ(row.get("unique").toBool(), f.unique);
        EXPECT_EQ(row.get("price").toInt(), f.price);
        EXPECT_EQ(row.get("moneyType").toInt(), f.moneyType);
        EXPECT_TRUE(row.get("avatar").toString().empty()) << f.id;
        served(row.get("picture").toString(), dc::kFashionPictureWidth, dc::kFashionPictureHeight);
        served(row.get("icon").toString(), 48, 48);
    }
    for (const dc::FashionBgFacts& b : dc::kFashionBgs) {
        const core::Amf& row = backgrounds.get(std::to_string(b.id));
        EXPECT_EQ(row.get("title").toString(), b.title);
        EXPECT_EQ(row.get("unique").toBool(), b.unique);
        EXPECT_EQ(row.get("price").toInt(), b.price);
        served(row.get("picture").toString(), dc::kFashionPictureWidth, dc::kFashionPictureHeight);
        served(row.get("icon").toString(), 48, 48);
    }
    // The dress room's link: no destination, the module in its client data.
    const core::Amf link = load("data/areaLinks.amf").get(std::to_string(dc::dressRoomLinkId(dc::kAreaCount)));
    EXPECT_EQ(link.get("title").toString(), "Цирюльня");
    EXPECT_EQ(link.get("fromId").toInt(), dc::kStartAreaId);
    // A toId of 0 stands for no destination. The links test below relies on the same value to
    // leave such links out of its count of moving ones.
    EXPECT_EQ(link.get("toId").toInt(), 0);
    EXPECT_NE(link.get("clientData").toString().find("module: dressroom"), std::string::npos);
    // The class selection's hall likewise.
    const core::Amf hall =
        load("data/areaLinks.amf").get(std::to_string(dc::classSelectionLinkId(dc::kAreaCount)));
    EXPECT_EQ(hall.get("title").toString(), "Зал классов");
    EXPECT_EQ(hall.get("fromId").toInt(), dc::kStartAreaId);
    EXPECT_EQ(hall.get("toId").toInt(), 0);
    EXPECT_NE(hall.get("clientData").toString().find("module: selectclass"), std::string::npos);
}

// Goes through the locations' movies first, then through the links twice: once against
// areaLinkFacts for origin, destination and price, once for the grouping and pictures of the links
// bar. A new location or link has to be matched by the fixed counts here.
TEST(GeneratedContent, LocationMoviesAndLinksAreServed) {
    const core::Amf areas = load("data/areas.amf");
    // Four locations in a ring, the mill linked to the first, the sea location, the sea battle,
    // the fire raid, the port and the ancient capital.
    ASSERT_EQ(idsOf(areas).size(), 10u);
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        for (const char* field : {"areaBack", "areaFrontSwf"}) {
            const std::string path = it->second.get(field).toString();
            ASSERT_FALSE(path.empty()) << it->first << " " << field;
            // Paths are relative to the content folder: no leading slash and no step to a parent.
            // The assert above has already ruled out an empty path, so path[0] is a real
            // character.
            EXPECT_TRUE(path[0] != '/' && path.find("..") == std::string::npos) << path;
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            // Eight bytes are the fixed start of an SWF file: three for the signature, one for the
            // version and four for the length.
            ASSERT_GE(bytes.size(), 8u) << path;
            // FWS marks an uncompressed movie and CWS one packed with zlib; either is accepted,
            // any other signature fails.
            EXPECT_TRUE(bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS") << path;
        }
    }
    // Every link that moves a character is the one the double walks; those with objects carry a
    // button or a region.
    const core::Amf links = load("data/areaLinks.amf");
    int moving = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const int id = std::atoi(it->first.c_str());
        // The facts are derived from the id alone, so the written table and the facts must agree
        // link by link. If one side changes without the other, the origin or the destination
        // differs here.
        const auto facts = qm::devcontent::areaLinkFacts(id);
        EXPECT_EQ(it->second.get("fromId").toInt(), facts.fromId) << id;
        EXPECT_EQ(it->second.get("toId").toInt(), facts.toId) << id;
        // Links without a destination have had both ends compared by now. The price and button
        // rules below concern movement, so they are skipped.
        if (facts.toId == 0) continue;
        // Counted before the bought room's early exit further down, so that way is part of the
        // total of 22.
        ++moving;
        // Every way is paid but the free walk of the first location and the ways to the sea battles.
        const bool free = id == qm::devcontent::freeWalkLinkId(qm::devcontent::kAreaCount) ||
                          id == qm::devcontent::seaBattleLinkId(qm::devcontent::kAreaCount) ||
                          id == qm::devcontent::seaRaidLinkId(qm::devcontent::kAreaCount);
        // Compared for free and paid ways alike: being free concerns the cost and leaves
        // agilAmount to the facts.
        EXPECT_EQ(it->second.get("agilAmount").toInt(), facts.agilAmount) << id;
        // The bought room's paid way has no button: the room's panel offers it.
        if (id == qm::devcontent::boughtRoomLinkId(qm::devcontent::kAreaCount)) {
            // This way has a price of its own instead of the common 20, and the continue also
            // passes over the button check, which it could not meet.
            EXPECT_EQ(it->second.get("cost").toInt(), qm::devcontent::kBoughtRoomLinkCost);
            continue;
        }
        EXPECT_EQ(it->second.get("cost").toInt(), free ? 0 : 20) << id;
        const std::string data = it->second.get("clientData").toString();
        // clientData is searched as plain text, so the single space after the colon is part of
        // what the content has to write.
        EXPECT_TRUE(data.find("type: button") != std::string::npos ||
                    data.find("type: map") != std::string::npos)
            << id << " " << data;
    }
    EXPECT_EQ(moving, 22);  // with the ways to the port and the ancient capital and back
    // The links bar's grouping: ways to locations, the NPCs, the store; the ring's directions.
    struct Row {
        int id;
        const char* group;
        const char* locIcon;
    };
    const int areaCount = qm::devcontent::kAreaCount;
    // The ids follow from the number of ring locations. With four of them, 2 * areaCount is 8, the
    // way with the portal picture, and 9 is an NPC's link. An empty third column demands an empty
    // locIcon.
    const Row rows[] = {{1, "location", "r"},
                        {2 * areaCount, "location", "portal"},
                        {2 * areaCount + 1, "npc", ""},
                        {qm::devcontent::tiringLinkId(areaCount), "location", "zoom"},
                        {qm::devcontent::storeLinkId(areaCount), "store", ""},
                        {qm::devcontent::millLinkId(areaCount), "location", "r"},
                        {qm::devcontent::millBackLinkId(areaCount), "location", "l"}};
    for (const Row& row : rows) {
        const core::Amf& link = links.get(std::to_string(row.id));
        EXPECT_EQ(link.get("group").toString(), row.group) << row.id;
        EXPECT_EQ(link.get("locIcon").toString(), row.locIcon) << row.id;
    }
    // Every way to a location has its picture on the links bar ("arr" + locIcon without one).
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it)
        if (it->second.get("group").toString() == "location")
            EXPECT_FALSE(it->second.get("locIcon").toString().empty()) << it->first;
    // Links 1 and 2 share one order value, so order alone does not rank one before the other.
    EXPECT_EQ(links.get("1").get("order").toInt(), links.get("2").get("order").toInt());
    EXPECT_EQ(links.get(std::to_string(qm::devcontent::tiringLinkId(areaCount))).get("agilAmount").toInt(),
              150);
    EXPECT_EQ(load("data/settings.amf").get("changeAreaDelay").toInt(), 3);
}

// Covers more than its name says: besides the map kinds and the served object movies it ties the
// farm tables, the global store's offer and the automatic-use groups to the facts.
TEST(GeneratedContent, EachKindHasOneMapLocationAndTheFarmPictureIsServed) {
    const core::Amf areas = load("data/areas.amf");
    // Counts locations by kind. Kind 0 means no kind and is not entered, so the exact comparison
    // below sees real kinds alone.
    std::map<int, int> placedByKind;
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        const int kind = it->second.get("kind").toInt();
        // Both coordinates have to differ from 0, which makes 0 the mark of an unplaced location:
        // a point such as (0, 30) counts as unplaced.
        const bool placed =
            it->second.get("mapPosX").toDouble() != 0 && it->second.get("mapPosY").toDouble() != 0;
        // A kind's location is placed; a placed location may have no kind.
        if (kind != 0) EXPECT_TRUE(placed) << it->first;
        if (kind != 0) ++placedByKind[kind];
    }
    // One location of kind 1 and one of kind 2. A second location of either kind fails, and so
    // does the first location of a third kind.
    EXPECT_EQ(placedByKind, (std::map<int, int>{{1, 1}, {2, 1}}));
    const core::Amf objects = load("data/areaObjects.amf");
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(objects.members().empty());
    for (auto it = objects.membersBegin(); it != objects.membersEnd(); ++it) {
        const std::string path = it->second.get("swf").toString();
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        ASSERT_GE(bytes.size(), 8u) << path;
        EXPECT_TRUE(bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS") << path;
    }
    // The ordinary farm is ordinary under both readings of a farm kind; each contested farm is
    // its kind under both.
    const core::Amf farmKinds = load("data/enum.amf").get("farm");
    const core::Amf farms = load("data/farms.amf");
    for (auto it = farms.membersBegin(); it != farms.membersEnd(); ++it) {
        const int id = std::atoi(it->first.c_str());
        if (id != qm::devcontent::kFarmId) continue;
        for (auto kind = farmKinds.membersBegin(); kind != farmKinds.membersEnd(); ++kind) {
            // Each value of the farm enum is tried against the row's code and against its id, so a
            // new kind whose value equals either of them fails here.
            EXPECT_NE(it->second.get("code").toInt(), kind->second.toInt());
            EXPECT_NE(id, kind->second.toInt());
        }
    }
    for (const qm::devcontent::ContestedFarmFacts& facts : qm::devcontent::kContestedFarms) {
        const core::Amf& farm = farms.get(std::to_string(facts.id));
        // The row is found by its key; its id field and its code must both repeat that key, which
        // makes the two readings of a contested farm agree.
        EXPECT_EQ(farm.get("id").toInt(), facts.id);
        EXPECT_EQ(farm.get("code").toInt(), facts.id);
    }
    // Ties the names in the served enum to the constants, so that a renumbering on one side shows
    // up.
    EXPECT_EQ(farmKinds.get("clanWar").toInt(), qm::devcontent::kFarmCodeClanWar);
    EXPECT_EQ(farmKinds.get("sidians").toInt(), qm::devcontent::kFarmCodeSidians);
    // The seed, the improvement and the harvest the double works with: a seed is its own item,
    // not its harvest; the improvement lasts what the double counts, and its item's offer is the
    // price the double takes.
    namespace dc = qm::devcontent;
    const core::Amf seed = load("data/farmSeeds.amf").get(std::to_string(dc::kFarmSeedId));
    EXPECT_EQ(seed.get("itemTplId").toInt(), dc::kFarmSeedItemTpl);
    EXPECT_EQ(seed.get("resourceTplId").toInt(), dc::kFarmSeedResourceTpl);
    EXPECT_NE(seed.get("itemTplId").toInt(), seed.get("resourceTplId").toInt());
    const core::Amf improve = load("data/farmImproves.amf").get(std::to_string(dc::kFarmImproveId));
    EXPECT_EQ(improve.get("farmId").toInt(), dc::kFarmId);
    EXPECT_EQ(improve.get("itemTplId").toInt(), dc::kFarmImproveItemTpl);
    EXPECT_EQ(improve.get("farmPointTypeId").toInt(), 0);
    const core::Amf& farm = farms.get(std::to_string(dc::kFarmId));
    EXPECT_TRUE(farm.get("improvement").toBool());
    EXPECT_EQ(farm.get("improvementDuration").toDouble(), dc::kFarmImproveSeconds);
    const core::Amf offers = load("data/npcItems.amf");
    const core::Amf settings = load("data/settings.amf");
    // The count matters as much as the comparisons in the loop: with no matching offer the loop
    // body would check nothing, and with a second one the price would be ambiguous. Exactly one is
    // demanded after the loop.
    int improveOffers = 0;
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
        if (it->second.get("itemTplId").toInt() != dc::kFarmImproveItemTpl) continue;
        ++improveOffers;
        EXPECT_EQ(it->second.get("npcId").toInt(), settings.get("globalStoreNpc").toInt());
        EXPECT_EQ(it->second.get("price").toInt(), dc::farmImproveOffer()->price);
        EXPECT_EQ(it->second.get("moneyType").toInt(), dc::farmImproveOffer()->moneyType);
    }
    EXPECT_EQ(improveOffers, 1);
    const core::Amf tpls = load("data/itemTpls.amf");
    for (int tpl : {dc::kFarmSeedItemTpl, dc::kFarmImproveItemTpl}) {
        EXPECT_TRUE(tpls.get(std::to_string(tpl)).get("stacked").toBool()) << tpl;
        EXPECT_EQ(
            readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(tpl)).get("picture").toString())
                .substr(1, 3),
            "PNG")
            << tpl;
    }
    // Only the potion offers automatic use.
    for (int tpl = 1; tpl <= dc::kGeneratedItemTpls; ++tpl)
        EXPECT_EQ(tpls.get(std::to_string(tpl)).get("autoUseGroupId").toInt(),
                  tpl == dc::kPotionItemTpl ? dc::kPotionAutoUseGroupId : 0)
            << tpl;
}

// Follows references between tables: a link's client data names object ids as text, the ids must
// exist in "areaObjects", and the movies of those objects must be served.
TEST(GeneratedContent, LocationPicturesAndBotMoviesAreServed) {
    // Returns a bool instead of asserting, so that the caller's message can name the bot or the
    // object. Empty, absolute and parent-stepping paths are refused before any file is read.
    const auto isMovie = [](const std::string& path) {
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return false;
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        return bytes.size() >= 8 && (bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS");
    };
    const core::Amf bots = load("data/botTpls.amf");
    // Guards the loop below against passing over an empty table.
    ASSERT_FALSE(idsOf(bots).empty());
    for (auto it = bots.membersBegin(); it != bots.membersEnd(); ++it)
        EXPECT_TRUE(isMovie(it->second.get("areaSwf").toString())) << "bot " << it->first;
    const core::Amf objects = load("data/areaObjects.amf");
    // The two loops look in different directions: this one asks that each fact has its row, the
    // next takes the rows of the table itself, those without an entry in kAreaObjects included.
    for (const auto& facts : qm::devcontent::kAreaObjects)
        EXPECT_TRUE(objects.hasKey(std::to_string(facts.id))) << facts.name;
    for (auto it = objects.membersBegin(); it != objects.membersEnd(); ++it)
        EXPECT_TRUE(isMovie(it->second.get("swf").toString())) << "object " << it->first;

    // Every SWF block names a picture; every location has its portal; the NPCs stand as bots.
    const core::Amf links = load("data/areaLinks.amf");
    // A set of origins: two portal pictures in one location count once, and the exact comparison
    // below fails if a location outside 1 to 4 has one.
    std::set<int> portals;
    int npcBots = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const std::string data = it->second.get("clientData").toString();
        // One link may hold several picture blocks. Resuming the search at at + 1 steps past the
        // block just handled; resuming at at would find it again for ever.
        for (std::size_t at = data.find("{type: swf"); at != std::string::npos;
             at = data.find("{type: swf", at + 1)) {
            const std::size_t src = data.find("src: ", at);
            ASSERT_NE(src, std::string::npos) << data;
            // The 5 is the length of "src: ", so atoi starts at the first digit and stops at the
            // first character that is not one: "src: 12," gives 12.
            const int id = std::atoi(data.c_str() + src + 5);
            EXPECT_EQ(objects.hasKey(std::to_string(id)), true) << it->first << " " << data;
            if (id == qm::devcontent::kPortalObjectId) portals.insert(it->second.get("fromId").toInt());
        }
        // Stands outside the block loop, so it counts links and not blocks: a link with two bots
        // adds one. The text must have src directly after the type to match.
        if (data.find("{type: bot, src: ") != std::string::npos) {
            ++npcBots;
            EXPECT_NE(it->second.get("npcId").toInt(), 0) << it->first;
        }
    }
    EXPECT_EQ(portals, (std::set<int>{1, 2, 3, 4}));
    // The three NPCs' links and the merchant's.
    EXPECT_EQ(npcBots, qm::devcontent::kNpcLinkCount + 1);
    const core::Amf npcs = load("data/npcs.amf");
    for (auto it = npcs.membersBegin(); it != npcs.membersEnd(); ++it)
        EXPECT_TRUE(it->second.get("showRing").toBool()) << "npc " << it->first;
}

// Checks what the location screen looks up by name: sounds by their path, clips by their names
// inside the front movie, the overlay by its object id and the flag pictures by their frame names.
TEST(GeneratedContent, TheMainLocationScreenFindsItsClipsSoundsAndFlags) {
    const core::Amf areas = load("data/areas.amf");
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        const core::Amf& area = it->second;
        const std::string sub = area.get("subAreaId").toString();
        // The same string is used again below as the clip name to find in the front movie, so the
        // row and the movie have to change together.
        EXPECT_EQ(sub, "main") << it->first;
        for (const char* field : {"soundIntroDesktop", "soundAmbientDesktop"}) {
            const std::string path = area.get(field).toString();
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            // 44 bytes are the usual WAV header: 12 for RIFF and WAVE, 24 for the format chunk and
            // 8 for the head of the data chunk. It also makes the two offset reads below valid.
            ASSERT_GE(bytes.size(), 44u) << it->first << " " << path;
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << path;
            // The four bytes between the two marks hold the chunk size, hence offset 8.
            EXPECT_EQ(bytes.substr(8, 4), "WAVE") << path;
        }
        // The front movie (written uncompressed) names the clips "maps" and the sub-area.
        // The sea battle's front movie holds the scene's clips instead.
        if (qm::devcontent::isSeaBattleArea(std::atoi(it->first.c_str()))) continue;
        const std::string front =
            readBytes(bin() + "/devserver/content/" + area.get("areaFrontSwf").toString());
        // SWF strings end in a zero byte. Searching with that byte included keeps a longer name
        // that begins with "maps" from matching.
        EXPECT_NE(front.find(std::string("maps") + '\0'), std::string::npos) << it->first;
        EXPECT_NE(front.find(sub + '\0'), std::string::npos) << it->first;
    }
    // The overlay of the first location names an "areaObjects" record whose movie is served.
    const std::string data = areas.get("1").get("clientData").toString();
    const std::string src = "src: " + std::to_string(qm::devcontent::kAreaOverlayObjectId);
    EXPECT_NE(data.find(src), std::string::npos) << data;
    const core::Amf objects = load("data/areaObjects.amf");
    const std::string movie =
        objects.get(std::to_string(qm::devcontent::kAreaOverlayObjectId)).get("swf").toString();
    // Stricter than the movie checks that also take CWS: the overlay has to be written
    // uncompressed.
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + movie).substr(0, 3), "FWS") << movie;
    EXPECT_TRUE(areas.get("3").get("morok").toBool());
    EXPECT_TRUE(areas.get("4").get("flashlight").toBool());
    EXPECT_TRUE(areas.get("4").get("hideFlag").toBool());
    // A flag archive per player kind, installed: a ustar whose first member is the atlas.
    for (int kind : qm::devcontent::kFlagKinds) {
        // Read from bin() directly and not from the content folder beneath it, unlike the pictures
        // and movies above.
        const std::string tar = readBytes(bin() + "/" + qm::devcontent::flagArchivePath(kind));
        ASSERT_GE(tar.size(), 1024u) << kind;
        // The ustar mark sits at offset 257 of the 512-byte header; the size assert above makes
        // the read valid.
        EXPECT_EQ(tar.substr(257, 5), "ustar") << kind;
        EXPECT_NE(tar.find("atlas.plist"), std::string::npos) << kind;
        // The kind and the frame number are joined without a separator: kind 1 gives
        // "flag10004.png".
        EXPECT_NE(tar.find("flag" + std::to_string(kind) + "0004.png"), std::string::npos) << kind;
    }
}

// Follows several small features from their rows to their files: the yard and its links, the mill
// with its preloader, the bag boost with its offer, and the items lying in the location.
TEST(GeneratedContent, TheYardTheMillItsPreloaderTheBoostAndTheLyingItemsHold) {
    namespace dc = qm::devcontent;
    const std::string root = bin() + "/devserver/content/";
    // Taking the first three characters is valid on a short or empty string as well, so such a
    // file gives false here instead of an exception.
    const auto isSwf = [&](const std::string& path) {
        const std::string head = readBytes(root + path).substr(0, 3);
        return head == "FWS" || head == "CWS";
    };
    const core::Amf yard = load("data/subareas.amf").get(std::to_string(dc::kYardSubAreaId));
    EXPECT_EQ(yard.get("areaId").toInt(), dc::kStartAreaId);
    EXPECT_EQ(yard.get("size").toString(), "480,270");
    EXPECT_FALSE(yard.get("title").toString().empty());
    EXPECT_FALSE(yard.get("description").toString().empty());
    EXPECT_EQ(yard.get("areaBack").toString(), "swf/subareas/back_1.swf");
    EXPECT_TRUE(isSwf(dc::kYardMoviePath));

    const core::Amf links = load("data/areaLinks.amf");
    // The return type is plain auto, so each call gives a copy of the row and not a reference into
    // the table. The chained reads below finish within the same expression.
    const auto link = [&](int id) { return links.get(std::to_string(id)); };
    const int n = dc::kAreaCount;
    EXPECT_EQ(link(dc::yardLinkId(n)).get("subAreaId").toInt(), dc::kYardSubAreaId);
    EXPECT_EQ(link(dc::yardLinkId(n)).get("title").toString(), "Во двор");
    EXPECT_NE(link(dc::yardKeeperLinkId(n)).get("clientData").toString().find("sub: 1"), std::string::npos);
    EXPECT_NE(link(dc::areaItemsLinkId(n)).get("clientData").toString().find("component: areaItems"),
              std::string::npos);
    EXPECT_EQ(link(dc::freeWalkLinkId(n)).get("toId").toInt(), 2);
    // Walks a contiguous range of ids. A link added between the yard's and the mill's way back
    // falls under the same rule and needs a button.
    for (int id = dc::yardLinkId(n); id <= dc::millBackLinkId(n); ++id)
        EXPECT_NE(link(id).get("clientData").toString().find("type: button"), std::string::npos) << id;

    // The mill: outside the ring, no kind, no bots, its own movies, the preloader.
    const core::Amf mill = load("data/areas.amf").get(std::to_string(dc::millAreaId()));
    EXPECT_EQ(mill.get("title").toString(), "Мельница");
    // Kind 0 is what allows the mill to stay off the map: the test of the map kinds demands a
    // point for any other kind, while the world map test expects the mill to have none.
    EXPECT_EQ(mill.get("kind").toInt(), 0);
    EXPECT_EQ(mill.get("preloader").toInt(), dc::kMillPreloaderId);
    EXPECT_TRUE(isSwf(mill.get("areaBack").toString()));
    EXPECT_TRUE(isSwf(mill.get("areaFrontSwf").toString()));
    EXPECT_GE(readBytes(root + mill.get("soundAmbientDesktop").toString()).size(), 44u);
    const core::Amf areaBots = load("data/areaBots.amf");
    for (auto it = areaBots.membersBegin(); it != areaBots.membersEnd(); ++it) {
        EXPECT_NE(it->second.get("areaId").toInt(), dc::millAreaId()) << it->first;
        EXPECT_NE(it->second.get("areaId").toInt(), dc::seaAreaId()) << it->first;
    }
    const core::Amf preloader = load("data/areaPreloaders.amf").get(std::to_string(dc::kMillPreloaderId));
    EXPECT_EQ(preloader.get("swf").toString(), "swf/preloaders/preloader_1.swf");
    EXPECT_TRUE(isSwf(dc::kPreloaderMoviePath));
    // The captions are looked up by the text keys "0" and "1", so at least two must be present.
    EXPECT_TRUE(preloader.get("captions").hasKey("0") && preloader.get("captions").hasKey("1"));

    // The boost: settings field 68 names a usable template sold at the global store for real money.
    const core::Amf settings = load("data/settings.amf");
    // This id leads from the settings to the template and on to the store's offer, so a wrong
    // value ends the test before the lookups that depend on it.
    const int boost = settings.get("bagBoostItemTplId").toInt();
    ASSERT_EQ(boost, dc::kBagBoostItemTpl);
    const core::Amf tpls = load("data/itemTpls.amf");
    EXPECT_EQ(tpls.get(std::to_string(boost)).get("title").toString(), "Походный мешок");
    EXPECT_TRUE(tpls.get(std::to_string(boost)).get("usable").toBool());
    EXPECT_EQ(readBytes(root + tpls.get(std::to_string(boost)).get("picture").toString()).substr(1, 3),
              "PNG");
    const core::Amf offers = load("data/npcItems.amf");
    // As with the farm improvement, the count proves that the checks inside the loop have run, and
    // that they ran for a single offer.
    int boostOffers = 0;
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it)
        if (it->second.get("itemTplId").toInt() == boost) {
            ++boostOffers;
            EXPECT_EQ(it->second.get("npcId").toInt(), settings.get("globalStoreNpc").toInt());
            EXPECT_EQ(it->second.get("moneyType").toInt(), 2);
        }
    EXPECT_EQ(boostOffers, 1);
    // The starting bag (one of each generated template and the boost) fits the default size, so
    // that only a smaller --bag_size overloads a new character.
    EXPECT_LE(dc::kGeneratedItemTpls + 1, dc::kDefaultBagSize);

    // The lying items: generated templates of the two item types, whose big pictures are served.
    const core::Amf kinds = load("data/itemKinds.amf");
    const core::Amf subtypes = load("data/itemSubtypes.amf");
    const core::Amf types = load("data/itemTypes.amf");
    // Collects the type of each lying item in the order of kAreaItems. Comparing vectors keeps
    // that order, so kAreaItemTypes must list the types item by item, not merely hold the same
    // values.
    std::vector<int> lyingTypes;
    for (const dc::AreaItemFacts& item : dc::kAreaItems) {
        const core::Amf& tpl = tpls.get(std::to_string(item.itemTplId));
        // The template must be a proper row before its kind is followed.
        ASSERT_TRUE(tpl.isArray()) << item.id;
        // A template does not name its type directly: its kindId leads to a kind, the kind to a
        // subtype and the subtype to the type.
        const int subtype = kinds.get(std::to_string(tpl.get("kindId").toInt())).get("subtypeId").toInt();
        lyingTypes.push_back(subtypes.get(std::to_string(subtype)).get("typeId").toInt());
    }
    EXPECT_EQ(lyingTypes, (std::vector<int>(std::begin(dc::kAreaItemTypes), std::end(dc::kAreaItemTypes))));
    // Goes over all the item types of the table, not just those of the lying items, so a newly
    // added type needs its big picture too.
    for (auto it = types.membersBegin(); it != types.membersEnd(); ++it) {
        const std::string picture = it->second.get("bigPicture").toString();
        EXPECT_EQ(picture, dc::itemTypePicturePath(std::atoi(it->first.c_str())));
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG") << picture;
    }
}

// Compares the facts with the rows and then the rows with the files: the size in map units fixes
// the pixel size of the pictures and also bounds the points of the locations.
TEST(GeneratedContent, TheWorldMapsArePlacedAndServed) {
    using namespace qm::devcontent;
    const core::Amf maps = load("data/maps.amf");
    ASSERT_EQ(maps.members().size(), std::size(kMaps));
    // Every picture and tab icon is served; the pictures are two pixels a map unit.
    for (const MapFacts& facts : kMaps) {
        // Adds the map's id to any failure message within the loop body, so the checks need not
        // repeat it.
        SCOPED_TRACE(facts.id);
        const core::Amf map = maps.get(std::to_string(facts.id));
        EXPECT_EQ(map.get("isCatacomb").toBool(), facts.isCatacomb);
        for (const char* key : {"mapBg", "mapFg"}) {
            const std::string path = map.get(key).toString();
            // The size is doubled because a map unit takes two pixels: a map of 800 by 500 units
            // needs a picture of 1600 by 1000, and the foreground must match the background
            // exactly.
            EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + path)),
                      std::make_pair(2 * map.get("width").toInt(), 2 * map.get("height").toInt()))
                << path;
        }
        const std::string icon = map.get("tabIcon").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + icon).substr(1, 3), "PNG") << icon;
    }
    // These sizes are fixed numbers, independent of the width and height in the table. At two
    // pixels a unit they correspond to 800 by 500 units here and 200 by 125 for the second map.
    EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + mapBackPath(kMainMapId))), std::make_pair(1600, 1000));
    EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + mapBackPath(kSecondMapId))), std::make_pair(400, 250));
    // Every ring location's point lies inside its map's picture, as the facts place it.
    const core::Amf areas = load("data/areas.amf");
    // Ring locations have the ids from 1 to kAreaCount. Those outside the ring follow other rules,
    // so the mill and the sea location are handled separately below.
    for (int id = 1; id <= kAreaCount; ++id) {
        SCOPED_TRACE(id);
        const core::Amf area = areas.get(std::to_string(id));
        const MapPointFacts point = mapPointOf(id, kAreaCount);
        EXPECT_EQ(area.get("mapId").toInt(), point.mapId);
        // Compared exactly, without a tolerance, so the coordinate has to come through the written
        // table unrounded.
        EXPECT_EQ(area.get("mapPosX").toDouble(), point.x);
        EXPECT_EQ(area.get("mapPosY").toDouble(), point.y);
        EXPECT_EQ(area.get("mapTitle").toString(), area.get("title").toString());
        const core::Amf map = maps.get(std::to_string(point.mapId));
        // The bounds are strict on both sides. A coordinate of 0 would also read as unplaced in
        // the test of the map kinds, and one equal to the width or height would lie on the far
        // edge.
        EXPECT_GT(point.x, 0);
        EXPECT_GT(point.y, 0);
        EXPECT_LT(point.x, map.get("width").toInt());
        EXPECT_LT(point.y, map.get("height").toInt());
    }
    // The mill has no point; the sea location's lies inside the sea map.
    const core::Amf mill = areas.get(std::to_string(millAreaId()));
    EXPECT_EQ(mill.get("mapPosX").toDouble(), 0);
    const core::Amf sea = areas.get(std::to_string(seaAreaId()));
    EXPECT_EQ(sea.get("mapId").toInt(), kSeaMapId);
    EXPECT_EQ(sea.get("mapPosX").toDouble(), kSeaAreaMapPoint.x);
    EXPECT_EQ(sea.get("mapPosY").toDouble(), kSeaAreaMapPoint.y);
    EXPECT_EQ(sea.get("mapTitle").toString(), kSeaAreaTitle);
    EXPECT_EQ(sea.get("kind").toInt(), 0);
    EXPECT_LT(kSeaAreaMapPoint.x, maps.get(std::to_string(kSeaMapId)).get("width").toInt());
    EXPECT_LT(kSeaAreaMapPoint.y, maps.get(std::to_string(kSeaMapId)).get("height").toInt());
    EXPECT_EQ(load("data/settings.amf").get("mainMapId").toInt(), kMainMapId);
    EXPECT_EQ(load("data/settings.amf").get("minLevelCatacomb").toInt(), kMinLevelCatacomb);
    EXPECT_EQ(load("data/seaportSettings.amf").get("mapId").toInt(), kSeaportMapId);
    // Together with the comparison above, this makes the seaport's settings point to the same map
    // that the sea location lies on; giving the port a map of its own would need both checks
    // changed.
    EXPECT_EQ(kSeaportMapId, kSeaMapId);
}

// Asks for uncompressed movies throughout, and compares one of them with a newly built copy.
TEST(GeneratedContent, TheSwfPlayersMoviesAndTheMiniGamesAreServed) {
    for (const char* path : {"swf/test/labels.swf", "swf/test/shapes.swf", "swf/test/button.swf",
                             "swf/test/timeline.swf", "swf/minigames/demo.swf", "swf/minigames/garden.swf"}) {
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        EXPECT_EQ(bytes.substr(0, 3), "FWS") << path;
    }
    // Builds the movie again in memory and compares it byte for byte with the served file. The
    // builder must therefore give the same bytes on each run, and after a change to it the content
    // has to be generated anew. Constructing the string from iterators keeps the zero bytes inside
    // the movie.
    const auto garden = qm::devcontent::swfMiniGameGardenMovie();
    EXPECT_EQ(readBytes(bin() + "/devserver/content/swf/minigames/garden.swf"),
              std::string(garden.begin(), garden.end()));
}

}  // namespace
}  // namespace qm::test
