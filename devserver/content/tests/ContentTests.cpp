// The generated content, read back from the build's folders (bin/devserver/content and the
// installation files under bin/static/data), and the generator's stamp rules on a folder of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include <boost/any.hpp>
#include <nlohmann/json.hpp>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "core/utils/Plist.h"
#include "effects/particles/engine/PtcFile.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::test {
namespace {

using qm::devcontent::kLanguages;

// Generated files are looked up from the folder the platform layer reports for the executable, not
// from the working directory. The result is joined as bin() + "/devserver/content/" + path, so
// each caller supplies the leading slash itself.
std::string bin() {
    return Platform::getExecutableFolder();
}

// A file that can't be opened gives an empty string here and no failure of its own, because
// nothing reaches the output stream. The callers therefore have to check something of the result:
// a minimum size, a signature or that it isn't empty. Binary mode keeps archive and picture bytes
// unaltered, so offsets into the string are offsets into the file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Loads a table by its path under the content folder. The check is an EXPECT because GoogleTest's
// ASSERT macros need a function returning void; after a failed load the test goes on with whatever
// the value holds, so the first failure to look at is the one naming the relative path.
core::Amf load(const std::string& relative) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(bin() + "/devserver/content/" + relative)) << relative;
    return value;
}

// Tables are keyed by the decimal text of an id. This turns the keys into integers so that tables
// can be compared as sets, whatever order their members are stored in. A key that doesn't start
// with a number would become 0 and show up as an unexpected id in the comparisons.
std::set<int> idsOf(const core::Amf& table) {
    std::set<int> ids;
    for (auto it = table.membersBegin(); it != table.membersEnd(); ++it)
        ids.insert(std::atoi(it->first.c_str()));
    return ids;
}

// For each language this follows the path a client would take: from Config.amf to the template
// list with its stamps, to the settings, and then to each table's file on disk. The language trace
// tells which of the configurations a failure belongs to.
TEST(GeneratedContent, EveryConfigurationListsEveryTableWithAStampAndARelativePath) {
    const std::size_t keys = qm::devcontent::tableKeys().size();
    // The number of keys is pinned, so a table added to or dropped from tableKeys() has to be
    // matched by a change here. It is an ASSERT because the member count below is derived from it.
    ASSERT_EQ(keys, 184u);
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const core::Amf config = load(std::string(lang) + "/Config.amf");
        const core::Amf& templates = config.get("templates");
        // The template list holds one entry beyond the keyed tables: for 184 keys it must have 185
        // members. The loop that follows covers that extra entry as well, so it needs a positive
        // stamp too.
        EXPECT_EQ(templates.members().size(), keys + 1);
        for (auto it = templates.membersBegin(); it != templates.membersEnd(); ++it)
            EXPECT_GT(it->second.get("mtime").toInt(), 0) << it->first;
        // The path must stay relative and end in a slash, "ru/data/" for Russian, because it is
        // compared whole with the language code and "/data/".
        const std::string path = config.get("settings").get("pathAmfObjects").toString();
        EXPECT_EQ(path, std::string(lang) + "/data/");
        // The chat languages are keyed by their position in kLanguages, starting from "0".
        // Reordering that array changes the ids, not only the order of this check.
        EXPECT_EQ(config.get("settings").get("langs").members().size(), 5u);
        // The chat languages: id to code, the codes of the generated flags.
        for (std::size_t i = 0; i < std::size(qm::devcontent::kLanguages); ++i)
            EXPECT_EQ(config.get("settings").get("langs").get(std::to_string(i)).toString(),
                      qm::devcontent::kLanguages[i]);
        // Every table the configuration names is on disk.
        for (const auto& key : qm::devcontent::tableKeys()) {
            // The file name depends on both the key and the language, so the lookup is repeated
            // inside the language loop. Only the presence of the file is checked here; the
            // contents are left to the tests of the single tables.
            struct stat st;
            EXPECT_EQ(
                ::stat((bin() + "/devserver/content/" + qm::devcontent::tableFile(key.key, lang)).c_str(),
                       &st),
                0)
                << key.key;
        }
    }
    // The version texts are fixed values here, so raising a client version in the generator has to
    // be accompanied by a change of these lines.
    const core::Amf versions = load("data/mobileVersions.amf");
    EXPECT_EQ(versions.get("clientMin").toString(), "3.8.0");
    EXPECT_EQ(versions.get("clientCurrent").toString(), "3.8.9");
    EXPECT_EQ(load("data/settings.amf").get("downloadAllCounter").toInt(), 1);
    // The key itself must be missing. Reading the value and comparing it with an empty text would
    // not tell an absent key from one that is present and empty.
    EXPECT_FALSE(load("data/settings.amf").hasKey("promoVideoDesktop"));
}

// Ranks 1 and 2 and every title have a big picture, served from the content folder (not from the
// installation's "static" tree); rank 3 has none.
TEST(GeneratedContent, RanksAndTitlesCarryTheirServedPictures) {
    const core::Amf ranks = load("data/ranks.amf");
    const core::Amf titles = load("data/ranks2.amf");
    ASSERT_EQ(idsOf(ranks), (std::set<int>{1, 2, 3}));
    ASSERT_EQ(idsOf(titles), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(ranks.get("3").get("bigIcon").toString(), "");
    // The big pictures of ranks 1 and 2 and of the titles are gathered in one list, so that a
    // single loop below applies the same checks to both tables. Rank 3 is left out because its
    // picture is required to be empty just above.
    std::vector<std::string> pictures = {ranks.get("1").get("bigIcon").toString(),
                                         ranks.get("2").get("bigIcon").toString()};
    // Starting at -1 lets the first title have an honor of 0 and still pass the strict comparison.
    // From then on each title needs more honor than the one before: 0, 100, 300 passes, while 0,
    // 100, 100 fails at id 3.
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
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test: the result is 0 for a path beginning with "static" and npos for any
        // other, even one that has "static" further on.
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        // A PNG file starts with the byte 0x89 followed by the letters "PNG", which is why the
        // signature is read from offset 1. The same three characters are used for pictures
        // throughout these tests.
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
    // The row count has to equal the starting looks and the looks on sale together, so a look
    // written without facts fails here. The loop over the merged facts below then finds the
    // opposite case, facts without a row.
    ASSERT_EQ(idsOf(looks).size(), std::size(qm::devcontent::kStartLooks) + std::size(qm::devcontent::kSaleLooks));
    EXPECT_EQ(groups, (std::set<int>{qm::devcontent::kHairLookGroupId, qm::devcontent::kHelmetLookGroupId}));
    EXPECT_TRUE(groupRows.get(std::to_string(qm::devcontent::kHairLookGroupId)).get("painted").toBool());
    for (auto it = groupRows.membersBegin(); it != groupRows.membersEnd(); ++it) {
        const std::string tab = it->second.get("pictureMobile").toString();
        // Eight bytes is the length of the PNG signature. The check only tells a served file from
        // a missing one, which reads as empty; the picture itself isn't decoded.
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + tab).size(), 8u) << tab;
    }
    EXPECT_EQ(idsOf(tints).size(), 3u);
    EXPECT_EQ(idsOf(tints).count(qm::devcontent::kStartSkinTintId), 1u);
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("hairColorPrice").toInt(), qm::devcontent::kHairColorPrice);
    EXPECT_EQ(settings.get("skinTintPrice").toInt(), qm::devcontent::kSkinTintPrice);
    // The looks on sale wrap the same LookFacts with a gender and a cost. Unwrapping them into one
    // list lets the archive and picture checks run once for both kinds, and the sale's own fields
    // get a short loop of their own at the end.
    std::vector<qm::devcontent::LookFacts> all(std::begin(qm::devcontent::kStartLooks),
                                               std::end(qm::devcontent::kStartLooks));
    for (const auto& sale : qm::devcontent::kSaleLooks) all.push_back(sale.look);
    for (const auto& look : all) {
        const core::Amf& row = looks.get(std::to_string(look.id));
        // The group is checked through the set of written group ids, so a look can't point at a
        // group that has no row. The groups themselves were pinned to the hair and the helmet
        // group above.
        EXPECT_EQ(groups.count(row.get("lookGroupId").toInt()), 1u) << look.id;
        const std::string picture = row.get("picture").toString();
        ASSERT_FALSE(picture.empty()) << look.id;
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + picture).size(), 8u) << picture;
        const std::string archive = row.get("swfMobile").toString();
        EXPECT_EQ(archive, look.archive);
        EXPECT_NE(archive.rfind("static", 0), 0u) << archive;
        const std::string bytes = readBytes(bin() + "/devserver/content/" + archive);
        // Two 512-byte blocks are the least an archive with one non-empty member takes: the header
        // and a block of data. The ASSERT also keeps the comparison at offset 0 below from running
        // on an empty string.
        ASSERT_GE(bytes.size(), 1024u) << archive;
        // The name has 15 characters, and the explicit length of 16 brings the terminating zero
        // into the comparison. That way a longer first member such as "./atlas.pvr.ccz.bak"
        // doesn't pass.
        EXPECT_EQ(bytes.compare(0, 16, std::string("./atlas.pvr.ccz", 16)), 0) << archive;
        // The rest is searched for anywhere in the archive. This works because ustar stores its
        // members uncompressed, so the member's name and the text of the frame list appear as they
        // are; "CCZ!" is the marker at the start of the packed texture.
        EXPECT_NE(bytes.find("./atlas.pvr.plist"), std::string::npos) << archive;
        EXPECT_NE(bytes.find("CCZ!"), std::string::npos) << archive;
        // The stem is the file name without folder and ".tar", and the frames are named after it.
        // For "looks/h1.tar" the slash is at 5 and ".tar" at 8, so the text starts at 6 and is 8 -
        // 5 - 1 = 2 characters long: "h1", which leads to the frame "h1_head_01.png".
        const std::string stem =
            archive.substr(archive.rfind('/') + 1, archive.find(".tar") - archive.rfind('/') - 1);
        EXPECT_NE(bytes.find(stem + "_head_02.png"), std::string::npos) << archive;  // the avatar's
        EXPECT_NE(bytes.find(stem + "_head_01.png"), std::string::npos) << archive;  // the figure's
    }
    // Gender and cost exist only in the facts of the looks on sale, so they can't be checked in
    // the merged loop above, where those wrappers have been stripped.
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
    ASSERT_EQ(idsOf(fashions).size(), std::size(dc::kFashions));
    ASSERT_EQ(idsOf(backgrounds).size(), std::size(dc::kFashionBgs));
    // This checks one served picture against an exact size. The ASSERT inside returns from the
    // lambda and not from the test, so after a missing picture the loops go on to the next fashion
    // and report that as well.
    const auto served = [](const std::string& path, int width, int height) {
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        // Twenty-four bytes reach just to the end of the PNG's width and height: 8 of signature, 4
        // of chunk length, 4 of chunk type "IHDR" and two numbers of 4 bytes. A shorter file would
        // make the reads below run past the end.
        ASSERT_GE(bytes.size(), 24u) << path;
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << path;
        // PNG numbers are big-endian. Each byte is made unsigned before shifting, since a plain
        // char may be signed and a byte above 127 would then spread its sign over the higher bits.
        // The bytes 00 00 01 2C give 256 + 44 = 300.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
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
        // The avatar has to be empty for each fashion. Should a fashion ever get a portrait of its
        // own, this is the line that will object.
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
    // A destination of 0 stands for a link that moves nobody. The test of the links below skips
    // such rows when it counts the ways between locations.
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

// The locations are checked first for their two movies, then the links against areaLinkFacts(),
// the same facts the double uses to walk a character. The last part pins the grouping that the
// links bar shows.
TEST(GeneratedContent, LocationMoviesAndLinksAreServed) {
    const core::Amf areas = load("data/areas.amf");
    // Four locations in a ring, the mill linked to the first, the sea location, the sea battle,
    // the fire raid, the port and the ancient capital.
    ASSERT_EQ(idsOf(areas).size(), 10u);
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        for (const char* field : {"areaBack", "areaFrontSwf"}) {
            const std::string path = it->second.get(field).toString();
            ASSERT_FALSE(path.empty()) << it->first << " " << field;
            // The path must be relative and must not climb out of the content folder. The test
            // prepends that folder itself, so an absolute path or one with ".." would name a file
            // outside what is served.
            EXPECT_TRUE(path[0] != '/' && path.find("..") == std::string::npos) << path;
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            ASSERT_GE(bytes.size(), 8u) << path;
            // "FWS" marks an uncompressed Flash movie and "CWS" one whose body is packed with
            // zlib; both are accepted here. Tests that search for symbol names inside a movie need
            // the uncompressed form. Eight bytes is the length of the header both share.
            EXPECT_TRUE(bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS") << path;
        }
    }
    // Every link that moves a character is the one the double walks; those with objects carry a
    // button or a region.
    const core::Amf links = load("data/areaLinks.amf");
    // Counts the links that have a destination. The total is pinned after the loop, so a new way
    // between locations needs the number there changed as well.
    int moving = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const int id = std::atoi(it->first.c_str());
        // The facts are looked up for each id found in the table, so a written link is compared
        // with them even if it has no destination. Only after that are the links without one left
        // out.
        const auto facts = qm::devcontent::areaLinkFacts(id);
        EXPECT_EQ(it->second.get("fromId").toInt(), facts.fromId) << id;
        EXPECT_EQ(it->second.get("toId").toInt(), facts.toId) << id;
        if (facts.toId == 0) continue;
        ++moving;
        // Every way is paid but the free walk of the first location and the ways to the sea battles.
        const bool free = id == qm::devcontent::freeWalkLinkId(qm::devcontent::kAreaCount) ||
                          id == qm::devcontent::seaBattleLinkId(qm::devcontent::kAreaCount) ||
                          id == qm::devcontent::seaRaidLinkId(qm::devcontent::kAreaCount);
        EXPECT_EQ(it->second.get("agilAmount").toInt(), facts.agilAmount) << id;
        // The bought room's paid way has no button: the room's panel offers it.
        if (id == qm::devcontent::boughtRoomLinkId(qm::devcontent::kAreaCount)) {
            // This link has already been counted as a moving one, so the early continue below
            // doesn't take it out of the total. It merely skips the general price and the demand
            // for a button or a region.
            EXPECT_EQ(it->second.get("cost").toInt(), qm::devcontent::kBoughtRoomLinkCost);
            continue;
        }
        // A way costs either nothing or 20: the three free links are recognised by ids computed
        // from the number of ring locations, and the rest, apart from the bought room's way
        // handled above, must carry the full price.
        EXPECT_EQ(it->second.get("cost").toInt(), free ? 0 : 20) << id;
        const std::string data = it->second.get("clientData").toString();
        EXPECT_TRUE(data.find("type: button") != std::string::npos ||
                    data.find("type: map") != std::string::npos)
            << id << " " << data;
    }
    EXPECT_EQ(moving, 22);  // with the ways to the port and the ancient capital and back
    // The links bar's grouping: ways to locations, the NPCs, the store; the ring's directions.
    struct Row {
        // One expected row of the links bar: the link's id, the group it is listed in and the icon
        // of its direction. An empty icon text means the link must have none.
        int id;
        const char* group;
        const char* locIcon;
    };
    const int areaCount = qm::devcontent::kAreaCount;
    // Most ids are computed, because the links' numbering depends on the number of ring locations:
    // the portal's row is at 2 * areaCount and the row of the first NPC right after it. Literal
    // ids would go wrong as soon as the ring grew.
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
    // Links 1 and 2 must share one order value. Only their equality matters here, so the value can
    // change in the generator as long as it changes for both.
    EXPECT_EQ(links.get("1").get("order").toInt(), links.get("2").get("order").toInt());
    EXPECT_EQ(links.get(std::to_string(qm::devcontent::tiringLinkId(areaCount))).get("agilAmount").toInt(),
              150);
    EXPECT_EQ(load("data/settings.amf").get("changeAreaDelay").toInt(), 3);
}

// Covers the map placement of the two location kinds, then the farm: its picture, the codes that
// tell it from the contested farms, the seed and the improvement, and the offer that sells the
// improvement.
TEST(GeneratedContent, EachKindHasOneMapLocationAndTheFarmPictureIsServed) {
    const core::Amf areas = load("data/areas.amf");
    std::map<int, int> placedByKind;
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        const int kind = it->second.get("kind").toInt();
        // A location counts as placed only when both coordinates differ from 0, so a point lying
        // exactly on the left or the top edge of the map would be taken for no point at all.
        const bool placed =
            it->second.get("mapPosX").toDouble() != 0 && it->second.get("mapPosY").toDouble() != 0;
        // A kind's location is placed; a placed location may have no kind.
        if (kind != 0) EXPECT_TRUE(placed) << it->first;
        // Counting by kind and comparing the whole map afterwards catches three cases at once: a
        // kind without a location, a kind with two, and a kind value other than 1 and 2.
        if (kind != 0) ++placedByKind[kind];
    }
    EXPECT_EQ(placedByKind, (std::map<int, int>{{1, 1}, {2, 1}}));
    const core::Amf objects = load("data/areaObjects.amf");
    // Without rows the loop below would check nothing and pass, so an empty table has to fail
    // first.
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
        // The inequalities are meant for the ordinary farm alone. A contested farm has to equal
        // one of the kinds, which the loop after this one checks.
        if (id != qm::devcontent::kFarmId) continue;
        for (auto kind = farmKinds.membersBegin(); kind != farmKinds.membersEnd(); ++kind) {
            // The farm's kind can be read from its code or from its id, so neither may equal any
            // value of the "farm" group. If one of them did, the ordinary farm would be taken for
            // a contested one under that reading.
            EXPECT_NE(it->second.get("code").toInt(), kind->second.toInt());
            EXPECT_NE(id, kind->second.toInt());
        }
    }
    for (const qm::devcontent::ContestedFarmFacts& facts : qm::devcontent::kContestedFarms) {
        const core::Amf& farm = farms.get(std::to_string(facts.id));
        EXPECT_EQ(farm.get("id").toInt(), facts.id);
        EXPECT_EQ(farm.get("code").toInt(), facts.id);
    }
    EXPECT_EQ(farmKinds.get("clanWar").toInt(), qm::devcontent::kFarmCodeClanWar);
    EXPECT_EQ(farmKinds.get("sidians").toInt(), qm::devcontent::kFarmCodeSidians);
    // The seed, the improvement and the harvest the double works with: a seed is its own item,
    // not its harvest; the improvement lasts what the double counts, and its item's offer is the
    // price the double takes.
    namespace dc = qm::devcontent;
    const core::Amf seed = load("data/farmSeeds.amf").get(std::to_string(dc::kFarmSeedId));
    EXPECT_EQ(seed.get("itemTplId").toInt(), dc::kFarmSeedItemTpl);
    EXPECT_EQ(seed.get("resourceTplId").toInt(), dc::kFarmSeedResourceTpl);
    // The seed and its harvest must be two templates. If they were the same, planting would use up
    // the very item that harvesting gives back.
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
    int improveOffers = 0;
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
        // Offers are found by what they sell and not by id, so the count after the loop can tell a
        // missing offer from a doubled one. Each hit is compared with farmImproveOffer(), the
        // offer that the double charges for.
        if (it->second.get("itemTplId").toInt() != dc::kFarmImproveItemTpl) continue;
        ++improveOffers;
        EXPECT_EQ(it->second.get("npcId").toInt(), settings.get("globalStoreNpc").toInt());
        EXPECT_EQ(it->second.get("price").toInt(), dc::farmImproveOffer()->price);
        EXPECT_EQ(it->second.get("moneyType").toInt(), dc::farmImproveOffer()->moneyType);
    }
    EXPECT_EQ(improveOffers, 1);
    const core::Amf tpls = load("data/itemTpls.amf");
    // Both farm items are put on the location from the bag, so they have to be stacked templates,
    // and each needs a picture that is served.
    for (int tpl : {dc::kFarmSeedItemTpl, dc::kFarmImproveItemTpl}) {
        EXPECT_TRUE(tpls.get(std::to_string(tpl)).get("stacked").toBool()) << tpl;
        EXPECT_EQ(
            readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(tpl)).get("picture").toString())
                .substr(1, 3),
            "PNG")
            << tpl;
    }
    // Only the potion offers automatic use, as the double's facts say.
    for (int tpl = 1; tpl <= dc::kGeneratedItemTpls; ++tpl)
        EXPECT_EQ(tpls.get(std::to_string(tpl)).get("autoUseGroupId").toInt(),
                  dc::itemFacts(tpl).autoUseGroupId)
            << tpl;
}

// Follows the movies named by bots and objects to served files, and then reads the links' client
// data as text to find the blocks that draw a movie or a bot.
TEST(GeneratedContent, LocationPicturesAndBotMoviesAreServed) {
    // Tells whether a path names a served movie. The path is judged first, so an empty, absolute
    // or climbing one is refused before anything is read; an unreadable file fails on its size. It
    // returns a bool, which lets the caller add the id of the bot or object to the message.
    const auto isMovie = [](const std::string& path) {
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return false;
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        return bytes.size() >= 8 && (bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS");
    };
    const core::Amf bots = load("data/botTpls.amf");
    ASSERT_FALSE(idsOf(bots).empty());
    for (auto it = bots.membersBegin(); it != bots.membersEnd(); ++it)
        EXPECT_TRUE(isMovie(it->second.get("areaSwf").toString())) << "bot " << it->first;
    const core::Amf objects = load("data/areaObjects.amf");
    for (const auto& facts : qm::devcontent::kAreaObjects)
        EXPECT_TRUE(objects.hasKey(std::to_string(facts.id))) << facts.name;
    for (auto it = objects.membersBegin(); it != objects.membersEnd(); ++it)
        EXPECT_TRUE(isMovie(it->second.get("swf").toString())) << "object " << it->first;

    // Every SWF block names a picture; every location has its portal; the NPCs stand as bots.
    const core::Amf links = load("data/areaLinks.amf");
    std::set<int> portals;
    int npcBots = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const std::string data = it->second.get("clientData").toString();
        // Walks through all "{type: swf" blocks of one link. The next search starts one character
        // after the last hit, so the loop moves on even though the block itself isn't parsed, and
        // it ends when find() returns npos.
        for (std::size_t at = data.find("{type: swf"); at != std::string::npos;
             at = data.find("{type: swf", at + 1)) {
            const std::size_t src = data.find("src: ", at);
            ASSERT_NE(src, std::string::npos) << data;
            // The 5 is the length of "src: ", so the conversion starts at the first digit and
            // stops at the first character that isn't one. From "{type: swf, src: 12, x: 3}" it
            // reads 12.
            const int id = std::atoi(data.c_str() + src + 5);
            EXPECT_EQ(objects.hasKey(std::to_string(id)), true) << it->first << " " << data;
            // Portals are collected by the location the link starts from. A set is enough, since
            // the comparison below asks which locations have a portal and not how many blocks draw
            // it.
            if (id == qm::devcontent::kPortalObjectId) portals.insert(it->second.get("fromId").toInt());
        }
        // A link drawn as a bot must name the NPC it stands for; otherwise the figure on the
        // location would have nobody behind it. The count is compared with the facts after the
        // loop.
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

// Goes from each location's row to its sounds and its front movie, then to the overlay of the
// first location, to the special flags of locations 3 and 4 and to the installed flag archives.
TEST(GeneratedContent, TheMainLocationScreenFindsItsClipsSoundsAndFlags) {
    const core::Amf areas = load("data/areas.amf");
    for (auto it = areas.membersBegin(); it != areas.membersEnd(); ++it) {
        const core::Amf& area = it->second;
        const std::string sub = area.get("subAreaId").toString();
        EXPECT_EQ(sub, "main") << it->first;
        for (const char* field : {"soundIntroDesktop", "soundAmbientDesktop"}) {
            const std::string path = area.get(field).toString();
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            // Forty-four bytes is the size of a plain WAVE header: 12 for RIFF, 24 for the format
            // chunk and 8 for the start of the data chunk. The two marks sit at offsets 0 and 8,
            // with the RIFF size between them.
            ASSERT_GE(bytes.size(), 44u) << it->first << " " << path;
            EXPECT_EQ(bytes.substr(0, 4), "RIFF") << path;
            EXPECT_EQ(bytes.substr(8, 4), "WAVE") << path;
        }
        // The front movie (written uncompressed) names the clips "maps" and the sub-area.
        // The sea battle's front movie holds the scene's clips instead.
        if (qm::devcontent::isSeaBattleArea(std::atoi(it->first.c_str()))) continue;
        const std::string front =
            readBytes(bin() + "/devserver/content/" + area.get("areaFrontSwf").toString());
        // Symbol names in a movie are zero-terminated. Searching with the zero included requires
        // the name to end there, so "mapsOld" wouldn't do for "maps". The text can be found at all
        // only because this movie isn't compressed.
        EXPECT_NE(front.find(std::string("maps") + '\0'), std::string::npos) << it->first;
        EXPECT_NE(front.find(sub + '\0'), std::string::npos) << it->first;
    }
    // The overlay of the first location names an "areaObjects" record whose movie is served.
    const std::string data = areas.get("1").get("clientData").toString();
    // The overlay is found by the same kind of text as the link blocks: "src: " and an object's
    // id. The id is then resolved through the objects' table to a movie, which closes the path
    // from the location to the file.
    const std::string src = "src: " + std::to_string(qm::devcontent::kAreaOverlayObjectId);
    EXPECT_NE(data.find(src), std::string::npos) << data;
    const core::Amf objects = load("data/areaObjects.amf");
    const std::string movie =
        objects.get(std::to_string(qm::devcontent::kAreaOverlayObjectId)).get("swf").toString();
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + movie).substr(0, 3), "FWS") << movie;
    EXPECT_TRUE(areas.get("3").get("morok").toBool());
    EXPECT_TRUE(areas.get("4").get("flashlight").toBool());
    EXPECT_TRUE(areas.get("4").get("hideFlag").toBool());
    // A flag archive per player kind, installed: a ustar whose first member is the atlas.
    for (int kind : qm::devcontent::kFlagKinds) {
        // These archives are installed beside the executable and not in the content folder, which
        // is why the path is joined to bin() directly.
        const std::string tar = readBytes(bin() + "/" + qm::devcontent::flagArchivePath(kind));
        ASSERT_GE(tar.size(), 1024u) << kind;
        // A ustar header carries its magic word at offset 257. The 1024 bytes asked for above make
        // sure the header is complete before it is read.
        EXPECT_EQ(tar.substr(257, 5), "ustar") << kind;
        EXPECT_NE(tar.find("atlas.plist"), std::string::npos) << kind;
        // The frame's number follows the kind without a separator: for kind 1 the name is
        // "flag10004.png". The frame list is uncompressed text inside the archive, so a plain
        // search finds it.
        EXPECT_NE(tar.find("flag" + std::to_string(kind) + "0004.png"), std::string::npos) << kind;
    }
}

// Walks the generated templates once, applying the checks that hold for each of them and counting
// the special ones: paid in real money, two-handed, enchantable, charged, limited in time, with an
// effect, and drinkable. The counts after the loop make sure each variety is present.
TEST(GeneratedContent, ItemTemplatesCarryWhatTheCellsAndTheCardRead) {
    const core::Amf tpls = load("data/itemTpls.amf");
    const int doubleHand = load("data/enum.amf").get("weaponType").get("doubleHand").toInt();
    // A value of 0 would match templates whose weapon type reads as 0, and the loop would then
    // count ordinary items as two-handed.
    ASSERT_NE(doubleHand, 0);
    int realPriced = 0, twoHanded = 0, enchantable = 0, charged = 0, timed = 0, effects = 0, potions = 0;
    for (int id = 1; id <= qm::devcontent::kGeneratedItemTpls; ++id) {
        const core::Amf& t = tpls.get(std::to_string(id));
        for (const char* key : {"title", "picture", "description"})
            EXPECT_FALSE(t.get(key).toString().empty()) << id << " " << key;
        for (const char* key : {"quality", "level", "weight", "kindId", "trend"})
            EXPECT_NE(t.get(key).toInt(), 0) << id << " " << key;
        // Comparing the two conditions for inequality is an "exactly one of them": a template has
        // either a price or a real price. Both set or both missing make the two sides equal and
        // fail.
        EXPECT_NE(t.get("price").toInt() != 0, t.get("realPrice").toInt() != 0) << id;
        realPriced += t.get("realPrice").toInt() != 0 ? 1 : 0;
        const std::string picture = t.get("picture").toString();
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
        // Something that can be worn needs characteristics and a durability above 0. Templates
        // without a slot, such as potions, are free of both demands.
        if (t.get("slotId").toInt() != 0) {
            EXPECT_FALSE(t.get("skills").members().empty()) << id;
            EXPECT_GT(t.get("maxDurability").toInt(), 0) << id;
        }
        // The two-handed weapon needs a second picture, "wPicture", besides the one shown in the
        // bag. It is looked for only on this weapon type.
        if (t.get("weaponType").toInt() == doubleHand) {
            ++twoHanded;
            const std::string weapon = t.get("wPicture").toString();
            EXPECT_EQ(readBytes(bin() + "/devserver/content/" + weapon).substr(1, 3), "PNG") << weapon;
        }
        enchantable += t.get("enchantSlotGroupId").toInt() != 0 ? 1 : 0;
        charged += t.get("maxCharge").toInt() == 10 ? 1 : 0;
        timed += t.get("validity").toDouble() > 0 ? 1 : 0;
        effects += t.get("effectDescription").toString().empty() ? 0 : 1;
        // A potion is recognised by its three flags together and not by its kind: usable, usable
        // in a fight and allowed on the belt. Each must weigh 1.
        if (t.get("usable").toBool() && t.get("fightUsable").toBool() && t.get("toBelt").toBool()) {
            ++potions;
            EXPECT_EQ(t.get("weight").toInt(), 1);
        }
    }
    EXPECT_EQ(realPriced, 1);
    EXPECT_EQ(twoHanded, 1);
    EXPECT_EQ(enchantable, 2);  // the helmet and the two-handed weapon
    EXPECT_EQ(charged, 1);
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(potions, 2);
    // An upper bound on the generated block. Other templates have fixed ids of their own, so the
    // block can't grow without limit; the uniqueness of all the ids is checked in the test of the
    // item facts.
    EXPECT_LE(qm::devcontent::kGeneratedItemTpls, 30);
    const core::Amf qualities = load("data/qualities.amf");
    for (const char* quality : {"1", "2"})
        EXPECT_FALSE(qualities.get(quality).get("color").toString().empty()) << quality;
}

// The card's kind row reads the template's kind title; the store's tab is the kind's subtype,
// titled for every kind it holds; the auction's tree files the kind under its category.
TEST(GeneratedContent, TheTemplatesKindsNameWhatTheyAre) {
    namespace dc = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf kinds = load("data/itemKinds.amf");
    const core::Amf subtypes = load("data/itemSubtypes.amf");
    const core::Amf types = load("data/itemTypes.amf");
    // One expected chain for a template's title: the kind's title, the kind's subtype, the
    // subtype's tab title, the title of the subtype's type and the auction's category. The loop
    // below follows the same chain through the written tables.
    const struct {
        const char* title;
        const char* kind;
        int subtypeId;
        const char* tab;
        const char* type;
        int categoryId;
    } cases[] = {
        {"Ученический меч", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Палаш стражника", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Клинок зари", "Мечи", 1, "Оружие", "Оружие", 1},
        {"Двуручная секира", "Секиры", 1, "Оружие", "Оружие", 1},
        {"Жезл молний", "Жезлы", 1, "Оружие", "Оружие", 1},
        {"Стёганая куртка", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Кольчуга", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Латы сумрака", "Нагрудники", 2, "Нагрудники", "Доспехи", 1},
        {"Кожаный шлем", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Шлем с бармицей", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Венец ветров", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Шлем стихий", "Шлемы", 3, "Шлемы", "Доспехи", 1},
        {"Кристальный оберег", "Обереги", dc::kAmuletSubtypeId, "Обереги и кольца", "Доспехи", 1},
        {"Малое зелье здоровья", "Эликсиры", 4, "Зелья и свитки", "Зелья", 2},
        {"Большое зелье здоровья", "Эликсиры", 4, "Зелья и свитки", "Зелья", 2},
        {"Свиток удачи", "Свитки", 4, "Зелья и свитки", "Зелья", 2},
    };
    // Collects the titles that were really found among the templates. The comparison of its size
    // after the loop fails when a template was renamed, which would otherwise only make its row of
    // the table go unused.
    std::set<std::string> seen;
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id) {
        const core::Amf& tpl = tpls.get(std::to_string(id));
        for (const auto& c : cases) {
            if (tpl.get("title").toString() != c.title) continue;
            SCOPED_TRACE(c.title);
            seen.insert(c.title);
            const int kindId = tpl.get("kindId").toInt();
            // Template ids start at 1 and the facts' array at 0, hence the id - 1. Template 1 is
            // compared with kItems[0].
            EXPECT_EQ(kindId, dc::kItems[id - 1].kind);
            const core::Amf& kind = kinds.get(std::to_string(kindId));
            EXPECT_EQ(kind.get("title").toString(), c.kind);
            EXPECT_EQ(kind.get("subtypeId").toInt(), c.subtypeId);
            EXPECT_EQ(kind.get("categoryId").toInt(), c.categoryId);
            // The double's auction filters the category by its own facts.
            EXPECT_EQ(dc::itemKindCategory(kindId), c.categoryId);
            const core::Amf& subtype = subtypes.get(std::to_string(c.subtypeId));
            ASSERT_TRUE(subtypes.hasKey(std::to_string(c.subtypeId)));
            EXPECT_EQ(subtype.get("title").toString(), c.tab);
            // This is the last step of the chain: the subtype gives the type's id and the type
            // gives the title. "Шлемы", for instance, is the tab of subtype 3, and its type is
            // titled "Доспехи".
            EXPECT_EQ(types.get(std::to_string(subtype.get("typeId").toInt())).get("title").toString(), c.type);
            const std::string picture = subtype.get("bigPicture").toString();
            EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
        }
    }
    EXPECT_EQ(seen.size(), std::size(cases));

    // Every other template whose title names a thing is of the kind of that thing: the first word
    // of the table that starts a word of the title (upper case) names the words ("|" between
    // them) one of which its kind's title holds (a militia sword is of the militia's weapons). The
    // elixirs' kind, which every template once had, is left to what one drinks.
    const struct {
        // The start of a word in the title, in upper case. Being a start and not a whole word, it
        // also covers longer forms that begin with the same letters.
        const char* word;
        // Parts of the expected kind's title in upper case, separated by "|" when more than one
        // kind will do. It is enough that one of them occurs anywhere in the title.
        const char* kind;
    } named[] = {
        {"СХЕМА", "СХЕМ"},         {"ПОВОДЬЯ", "УПРЯЖ"},     {"СЕДЛО", "УПРЯЖ"},
        {"ЗНАК", "ЗНАК"},          {"ЗЕЛЬЕ", "ЭЛИКСИР"},     {"ЭЛИКСИР", "ЭЛИКСИР"},
        {"НАСТОЙ", "ЭЛИКСИР"},     {"СВИТОК", "СВИТ"},       {"ШЛЕМ", "ШЛЕМ|ДОСПЕХ"},
        {"ВЕНЕЦ", "ШЛЕМ"},         {"МЕЧ", "МЕЧ|ОРУЖИЕ"},    {"КЛИНОК", "МЕЧ|УНИКАЛЬН"},
        {"ПАЛАШ", "МЕЧ"},          {"СЕКИРА", "СЕКИР"},      {"ЖЕЗЛ", "ЖЕЗЛ"},
        {"КИНЖАЛ", "КИНЖАЛ"},      {"ПОСОХ", "ПОСОХ"},       {"ПЕРСТЕНЬ", "КОЛЬЦ"},
        {"ОБЕРЕГ", "ОБЕРЕГ"},      {"КУРТКА", "НАГРУДНИК"},  {"КОЛЬЧУГА", "НАГРУДНИК"},
        {"ЛАТЫ", "НАГРУДНИК"},     {"ЯЙЦО", "ЯЙЦ"},          {"РУДА", "МАТЕРИАЛ"},
        {"САМОРОДОК", "МАТЕРИАЛ"}, {"СЛИТОК", "МАТЕРИАЛ"},   {"ТРАВА", "МАТЕРИАЛ"},
        {"ШКУРА", "МАТЕРИАЛ"},     {"ЭССЕНЦИЯ", "МАТЕРИАЛ"}, {"ДОСКИ", "МАТЕРИАЛ"},
        {"ПАРУСИНА", "МАТЕРИАЛ"},  {"СЕМЕНА", "СЕМЕН"},      {"УДОБРЕНИЕ", "УДОБРЕН"},
        {"СЕТЬ", "СЕТ"},           {"СЕРП", "ИНСТРУМЕНТ"},   {"КИРКА", "ИНСТРУМЕНТ"},
        {"ЛОПАТА", "ИНСТРУМЕНТ"},  {"БОРОНА", "ИНСТРУМЕНТ"}, {"НОЖ", "ИНСТРУМЕНТ"},
        {"ПЕЧАТЬ", "ПЕЧАТ"},       {"МОНЕТА", "МОНЕТ"},      {"ЖЕТОН", "ЖЕТОН"},
        {"КУБОК", "ТРОФЕ"},        {"ТРОФЕЙ", "ТРОФЕ"},      {"ВЕНОК", "ТРОФЕ"},
        {"ШКАТУЛКА", "ЛАРЦ"},      {"ЛАРЕЦ", "ЛАРЦ"},        {"СУНДУК", "ЛАРЦ"},
        {"КЛЮЧ", "КЛЮЧ"},          {"ЗАМОК", "ЗАМК"},        {"МЕШОК", "СУМК"},
        {"РУНА", "РУН"},           {"ГРАМОТА", "ГРАМОТ"},    {"МАСЛО", "МАСЛ"},
        {"КУПОН", "КУПОН"},        {"ЗНАМЯ", "ЗНАМ"},        {"СТРЕЛЫ", "СТРЕЛ"},
        {"КАРТЕЧЬ", "СНАРЯД"},     {"ИДОЛ", "ДИКОВИН"},      {"ПЁРЫШКО", "ДИКОВИН"},
        {"ОКУНЬ", "УЛОВ"},         {"ЩУКА", "УЛОВ"},         {"КАРАСЬ", "УЛОВ"},
        {"ОСЁТР", "УЛОВ"},         {"МЯСО", "УЛОВ"},         {"ТУША", "МАТЕРИАЛ"},
        {"КЛЫК", "МАТЕРИАЛ"},      {"ШТАНДАРТ", "ЗНАМ"},     {"РАНА", "ЭФФЕКТ"},
        {"ПОРЧА", "ЭФФЕКТ"},       {"ТЫКВА", "МАТЕРИАЛ"},    {"КРАЮХА", "ПРОВИАНТ"},
        {"ОЛЕНИНА", "ПРОВИАНТ"},   {"ПИРОГ", "ПРОВИАНТ"},
    };
    // The words of a title in upper case ("Чудо-удобрение" holds "УДОБРЕНИЕ").
    const auto words = [](const std::string& title) {
        std::vector<std::string> out;
        std::string word;
        // The space added at the end acts as one more separator, so the last word is stored by the
        // same branch as the others. The loop goes byte by byte, which is fine for UTF-8 text: the
        // separators are ASCII and can't occur inside a multi-byte letter.
        for (const char c : Utils::toUpper(title) + " ") {
            if (c == ' ' || c == ':' || c == '-' || c == ',') {
                // Two separators in a row, as in a comma followed by a space, would give an empty
                // word. Leaving those out matters little for the search but keeps the list to real
                // words.
                if (!word.empty()) out.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return out;
    };
    const std::set<std::string> drinks = {"ЗЕЛЬЕ", "ЭЛИКСИР", "НАСТОЙ"};
    // Counts the templates that some word of the table applied to. Without it, a change in how
    // titles are split or upper-cased could leave nothing matched and the test would still pass.
    int checked = 0;
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) {
        const std::string title = it->second.get("title").toString();
        const int kindId = it->second.get("kindId").toInt();
        SCOPED_TRACE(it->first + " " + title);
        // The kind has to exist before its title is read. The ASSERT ends the whole test at the
        // first template with an unknown kind, and the trace above names that template.
        ASSERT_TRUE(kinds.hasKey(std::to_string(kindId))) << "no such kind " << kindId;
        const core::Amf& kind = kinds.get(std::to_string(kindId));
        const std::string kindTitle = Utils::toUpper(kind.get("title").toString());
        ASSERT_TRUE(subtypes.hasKey(std::to_string(kind.get("subtypeId").toInt())));
        const std::vector<std::string> titleWords = words(title);
        // Tells whether any word of the title begins with the given text. A word shorter than the
        // text can't match, because compare() then sees two different lengths. The same lambda
        // serves the naming table and the check of the drinks.
        const auto starts = [&titleWords](const std::string& stem) {
            return std::any_of(titleWords.begin(), titleWords.end(), [&stem](const std::string& w) {
                return w.compare(0, stem.size(), stem) == 0;
            });
        };
        // The table is searched in order and the first word found decides, so the order of its
        // rows matters for titles that hold two of its words.
        for (const auto& n : named) {
            if (!starts(n.word)) continue;
            ++checked;
            bool holds = false;
            // A bar is added at the end so that the last alternative is cut off in the same way as
            // the others. "МЕЧ|ОРУЖИЕ" becomes "МЕЧ|ОРУЖИЕ|", and the loop below tries "МЕЧ" first
            // and then "ОРУЖИЕ".
            std::string alternatives = std::string(n.kind) + "|";
            for (std::size_t from = 0, bar; (bar = alternatives.find('|', from)) != std::string::npos;
                 from = bar + 1)
                holds = holds || kindTitle.find(alternatives.substr(from, bar - from)) != std::string::npos;
            EXPECT_TRUE(holds) << "named " << n.word << ", of the kind " << kindTitle;
            // Leaves the table after the first match, which also keeps the count at no more than
            // one per template.
            break;
        }
        // The reverse of the table's check: whatever is filed under the elixirs must have a word
        // for a drink in its title. Together the two find a template that was given the elixirs'
        // kind by default.
        if (kindId == dc::kElixirKindId)
            EXPECT_TRUE(std::any_of(drinks.begin(), drinks.end(), starts)) << "of the elixirs' kind";
    }
    // A floor and not an exact number, so templates can be added without touching it. It only
    // makes sure that the table applies to a good part of the templates.
    EXPECT_GE(checked, 100) << "the table names the templates' things";

    // The double's category lookup (its auction filters) reads the kinds' rows the tables carry.
    for (const dc::ExtraItemKindSpec& extra : dc::kExtraItemKinds) {
        SCOPED_TRACE(extra.title);
        const core::Amf& kind = kinds.get(std::to_string(extra.id));
        EXPECT_EQ(kind.get("title").toString(), extra.title);
        EXPECT_EQ(kind.get("subtypeId").toInt(), extra.subtypeId);
        // The category is compared with itemKindCategory(), which answers the double's filter, and
        // not with a literal. A kind added to the table but unknown to that function would be
        // shown in one category and filtered in another.
        EXPECT_EQ(kind.get("categoryId").toInt(), dc::itemKindCategory(extra.id));
    }
    for (const dc::ExtraItemSubtypeSpec& extra : dc::kExtraItemSubtypes) {
        SCOPED_TRACE(extra.title);
        const core::Amf& subtype = subtypes.get(std::to_string(extra.id));
        EXPECT_EQ(subtype.get("title").toString(), extra.title);
        EXPECT_EQ(subtype.get("order").toInt(), dc::itemSubtypeOrder(extra.id));
        EXPECT_TRUE(types.hasKey(std::to_string(subtype.get("typeId").toInt())));
        const std::string picture = subtype.get("bigPicture").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
}

// The double reads each served template's kind and weightlessness from the same writers as the
// served table: every served id, and no other, with the table's "kindId" and "noWeight".
TEST(GeneratedContent, TheDoublesServedTemplateFactsAreTheServedTable) {
    namespace dc = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    // The highest served id. It sets the end of the scan below, which looks for ids that the facts
    // know but the table doesn't have.
    int last = 0;
    for (const auto& [id, tpl] : tpls.members()) {
        SCOPED_TRACE(id + " " + tpl.get("title").toString());
        const int tplId = std::atoi(id.c_str());
        last = std::max(last, tplId);
        const dc::ServedItemTemplate* facts = dc::servedItemTemplate(tplId);
        // The pointer is used in the next lines, so a missing fact has to end the test here. The
        // trace names the id and the title.
        ASSERT_NE(facts, nullptr);
        EXPECT_EQ(facts->kindId, tpl.get("kindId").toInt());
        EXPECT_EQ(dc::itemTemplateKind(tplId), tpl.get("kindId").toInt());
        EXPECT_EQ(facts->noWeight, tpl.get("noWeight").toBool());
    }
    ASSERT_GT(last, dc::kGeneratedItemTpls);
    // The scan starts at -1 and ends one past the highest id, so it includes a negative id, zero,
    // the gaps between the blocks and the first id after the last template. For each one that
    // isn't served the facts must answer with no template and with kind 0.
    for (int tplId = -1; tplId <= last + 1; ++tplId) {
        if (tpls.hasKey(std::to_string(tplId))) continue;
        EXPECT_EQ(dc::servedItemTemplate(tplId), nullptr) << tplId;
        EXPECT_EQ(dc::itemTemplateKind(tplId), 0) << tplId;
    }
}

// The worn part files the facts name (the tests dress figures by them) are the served templates'
// "packMobile", for every served id.
TEST(GeneratedContent, TheWornPartFilesOfTheFactsAreTheServedTemplates) {
    // The comparison runs over the served table, so it also includes templates that dress nothing:
    // for those, too, the facts' path and the served text have to be the same.
    const core::Amf tpls = load("data/itemTpls.amf");
    for (const auto& [id, tpl] : tpls.members())
        EXPECT_EQ(qm::devcontent::itemPack(std::atoi(id.c_str())).path, tpl.get("packMobile").toString())
            << id << " " << tpl.get("title").toString();
}

// Compares the settings and the special templates of the item card with the constants they are
// written from, and then makes sure that none of the template ids those constants name collide.
TEST(GeneratedContent, TheItemCardsSettingsAndTemplatesComeFromTheItemFacts) {
    namespace dc = qm::devcontent;
    const core::Amf settings = load("data/settings.amf");
    EXPECT_DOUBLE_EQ(settings.get("refundRate").toDouble(), dc::kRefundRate);
    EXPECT_DOUBLE_EQ(settings.get("brokenItemMult").toDouble(), dc::kBrokenItemMult);
    EXPECT_EQ(settings.get("noValueItemsAttr").toString(), dc::kNoValueItemsAttr);
    EXPECT_EQ(settings.get("mixTrendAttr").toString(), dc::kMixTrendAttr);
    EXPECT_EQ(settings.get("levelCap").toInt(), 10);
    const core::Amf tpls = load("data/itemTpls.amf");
    EXPECT_TRUE(tpls.get(std::to_string(dc::kHiddenPriceTpl)).get("hidePrice").toBool());
    // The hidden price must still be a real one. With a price of 0, the flag that hides it would
    // make no difference on the card.
    EXPECT_NE(tpls.get(std::to_string(dc::kHiddenPriceTpl)).get("price").toInt(), 0);
    EXPECT_EQ(tpls.get(std::to_string(dc::kRecommendedTpl)).get("recomendedTrend").toInt(), dc::kRecommendedTrend);
    // "bindOnEquip" is an item's flag: no template carries it; the double's facts name the
    // template whose items it binds.
    EXPECT_TRUE(tpls.hasKey(std::to_string(dc::kBindOnEquipTpl)));
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it)
        EXPECT_FALSE(it->second.hasKey("bindOnEquip")) << it->first;
    // One template that binds and one that doesn't are asked, so a function that gave the same
    // answer for each template would fail on one of the two lines.
    EXPECT_TRUE(dc::bindsOnEquip(dc::kBindOnEquipTpl));
    EXPECT_FALSE(dc::bindsOnEquip(dc::kHiddenPriceTpl));
    EXPECT_TRUE(tpls.get(std::to_string(dc::kNoWeightTpl)).get("noWeight").toBool());
    // The template's full durability has to be above the starting one, or the item would not come
    // out damaged for a new character.
    EXPECT_GT(tpls.get(std::to_string(dc::kDamagedStartTpl)).get("maxDurability").toInt(), dc::kDamagedStartDurability);
    EXPECT_EQ(tpls.get(std::to_string(dc::kChargedTpl)).get("maxCharge").toInt(), dc::kChargedMaxCharge);
    EXPECT_DOUBLE_EQ(tpls.get(std::to_string(dc::kValidityTpl)).get("validity").toDouble(), dc::kValiditySeconds);
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id)
        EXPECT_EQ(tpls.get(std::to_string(id)).get("title").toString(), dc::kItems[id - 1].title) << id;
    // Every template id the facts name is one template of its own.
    std::vector<int> ids;
    // Gathers the ids of the generated block, the named templates and the whole fight block into
    // one list. A vector is used and not a set, because a set would silently swallow the
    // duplicates this is looking for.
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id) ids.push_back(id);
    for (int id : {dc::kStartBuffItemTpl, dc::kTeleportItemTpl, dc::kBagBoostItemTpl, dc::kFarmSeedItemTpl,
                   dc::kFarmImproveItemTpl, dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl,
                   dc::kNoWeightTpl})
        ids.push_back(id);
    for (int id = dc::kFightItemTplFirst; id <= dc::kFightItemTplLast; ++id) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids stand next to each other, so a search for equal neighbours finds
    // any duplicate: 3, 7, 7, 9 stops at the first 7, while a list without repeats gives the end.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (int id : {dc::kStartBuffItemTpl, dc::kTeleportItemTpl, dc::kBagBoostItemTpl, dc::kFarmSeedItemTpl,
                   dc::kFarmImproveItemTpl, dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl})
        EXPECT_TRUE(tpls.hasKey(std::to_string(id))) << id;
    for (int id : {dc::kHiddenPriceTpl, dc::kRecommendedTpl, dc::kBindOnEquipTpl})
        EXPECT_EQ(
            readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(id)).get("picture").toString()).substr(1, 3),
            "PNG")
            << id;
}

// Loads the id sets of the tables that others refer to, lists the references as rules, and checks
// them in one loop. Between the two come the references that don't fit a rule, such as bit masks,
// archive members, names inside text and the links in and out of each location.
TEST(GeneratedContent, ReferencesBetweenTablesHold) {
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
    EXPECT_EQ(farms.count(qm::devcontent::kMinerFarmId) + farms.count(qm::devcontent::kPondNetFarmId) +
                  farms.count(qm::devcontent::kGardenFarmId),
              3u);
    const std::set<int> lookGroups = idsOf(load("data/lookGroups.amf"));
    const std::set<int> linkConfirmations = idsOf(load("data/areaLinkConfirmations.amf"));
    const std::set<int> offerGroups = idsOf(load("data/npcItemGroups.amf"));
    const std::set<int> subareas = idsOf(load("data/subareas.amf"));
    const std::set<int> preloaders = idsOf(load("data/areaPreloaders.amf"));
    // The locations, bots and NPCs are counted before the rules run. A table that lost rows
    // together with their references would satisfy every rule, and these numbers are what would
    // show it.
    ASSERT_EQ(areas.size(), 10u);  // the ring, the mill, the sea, the two sea battles, the port, the capital
    // The generated templates, the pack's, the Тролль's, the dragon choice's kinds at each of
    // their three levels and the two dragonform bodies of each trend.
    ASSERT_EQ(bots.size(), 3u + std::size(qm::devcontent::kPackMembers) + 1u +
                               std::size(qm::devcontent::kDragonKinds) * (1u + std::size(qm::devcontent::kDragonHigherRanks)) +
                               2u * std::size(qm::devcontent::kTrends));
    ASSERT_EQ(npcs.size(), qm::devcontent::kNpcs.size());

    // One reference between two tables: each row's member of the named table must hold an id of
    // the target set. The target is a pointer to one of the sets above, so several rules can share
    // it without copying.
    struct Rule {
        const char* table;
        const char* member;
        const std::set<int>* target;
        // Says whether 0 stands for "refers to nothing". Where it is false, 0 is looked up like
        // any other id and fails unless the target has such a row.
        bool zeroAllowed;
    };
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
    // The bits named in "partMask" and the codes of the "parts" rows are collected separately and
    // compared as sets. The equality works both ways: a named bit without a row fails, and so does
    // a row whose code has no name.
    std::set<int> partBits;
    for (auto it = partMask.membersBegin(); it != partMask.membersEnd(); ++it)
        partBits.insert(it->second.toInt());
    std::set<int> partCodes;
    const core::Amf parts = load("data/parts.amf");
    for (auto it = parts.membersBegin(); it != parts.membersEnd(); ++it)
        partCodes.insert(it->second.get("code").toInt());
    EXPECT_FALSE(partBits.empty());
    EXPECT_EQ(partCodes, partBits);
    const core::Amf slotRows = load("data/slots.amf");
    for (auto it = slotRows.membersBegin(); it != slotRows.membersEnd(); ++it)
        for (int bit = 1; bit < (1 << 28); bit <<= 1) {
            // The slot's parts are one number with a bit for each part, taken apart here from bit
            // 1 up to bit 1 << 27. A value of 5 asks for the bits 1 and 4, and each must be known
            // to "partMask".
            if ((it->second.get("parts").toInt() & bit) != 0) {
                EXPECT_EQ(partBits.count(bit), 1u) << it->first;
            }
        }
    // ... and every "skeletons" row names a served skeleton file.
    const core::Amf skeletons = load("data/skeletons.amf");
    EXPECT_EQ(skeletons.members().size(), 2u);
    for (auto it = skeletons.membersBegin(); it != skeletons.membersEnd(); ++it) {
        const std::string file = it->second.get("fileAndroid").toString();
        // One ustar header takes 512 bytes, so a smaller file can't be an archive with a member. A
        // missing file reads as 0 bytes and fails the same way.
        EXPECT_GE(readBytes(bin() + "/devserver/content/" + file).size(), 512u) << file;
    }
    // ... every "arenaAndroid" a served arena archive holding the atlas, its frame list and
    // "arena.xml"; the arena's intro sound is the test tone, installed.
    int arenas = 0;
    const core::Amf arenaAreas = load("data/areas.amf");
    for (auto it = arenaAreas.membersBegin(); it != arenaAreas.membersEnd(); ++it) {
        // Most locations have no arena, so the ones without the key are skipped. The count after
        // the loop makes sure that exactly two do have one.
        if (!it->second.hasKey("arenaAndroid")) continue;
        const std::string file = it->second.get("arenaAndroid").toString();
        EXPECT_EQ(file, qm::devcontent::arenaArchivePath(std::atoi(it->first.c_str())));
        const std::string tar = readBytes(bin() + "/devserver/content/" + file);
        std::set<std::string> members;
        // Walks the archive from header to header. A zero byte where a name should start marks the
        // closing blocks, and the size condition ends the walk on an archive that has none.
        for (std::size_t at = 0; at + 512 <= tar.size() && tar[at] != '\0';) {
            const std::string name(tar.c_str() + at);
            // In a ustar header the member's size is octal text of up to 12 bytes at offset 124,
            // so it is converted with base 8. "00000001234" means 668 bytes.
            const std::size_t size = std::strtoul(tar.substr(at + 124, 12).c_str(), nullptr, 8);
            // The name field is 100 bytes long. A name that fills it has no terminating zero, and
            // the text read from it would run on into the next field, so it is cut at 100.
            members.insert(name.substr(0, 100));
            // Data is padded to whole blocks of 512 bytes. A member of 700 bytes takes 512 for the
            // header and 1024 for the data, so the next header is 1536 bytes further on.
            at += 512 + (size + 511) / 512 * 512;
        }
        EXPECT_EQ(members, (std::set<std::string>{"./arena.c4bpp.pvr.ccz", "./arena.c4bpp.pvr.plist", "./arena.xml"}))
            << file;
        ++arenas;
    }
    EXPECT_EQ(arenas, 2);
    // The intro sound is compared byte for byte with the installed test tone, so a copy that was
    // cut short or taken from another file is noticed.
    EXPECT_EQ(readBytes(bin() + "/" + qm::devcontent::kArenaIntroSoundPath), readBytes(bin() + "/sounds/test_tone.ogg"));
    for (const Rule& rule : rules) {
        const core::Amf table = load(std::string("data/") + rule.table + ".amf");
        // A rule over an empty table would pass without having looked at a single reference.
        EXPECT_FALSE(table.members().empty()) << rule.table;
        for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) {
            const int ref = it->second.get(rule.member).toInt();
            if (ref == 0 && rule.zeroAllowed) continue;
            // The message is built as table, row, member and id, since the same line reports for
            // all of the rules. "itemTpls 12 slotId 99" says where to look without a debugger.
            EXPECT_EQ(rule.target->count(ref), 1u)
                << rule.table << " " << it->first << " " << rule.member << " " << ref;
        }
    }
    // Text references: each location's "zones" names a served zone file (an AMF3 object whose
    // "masks" hold AMF3-encoded zones inside the back picture), and each roaming bot's "zone" a
    // zone of its location's file.
    const core::Amf areaRows = load("data/areas.amf");
    // Collects the zone names by location while the zone files are checked. The roaming bots are
    // compared with it afterwards, so this loop has to run before theirs.
    std::map<int, std::set<std::string>> zoneNames;
    for (auto it = areaRows.membersBegin(); it != areaRows.membersEnd(); ++it) {
        const std::string path = it->second.get("zones").toString();
        ASSERT_EQ(path, qm::devcontent::zoneFilePath(std::atoi(it->first.c_str()))) << it->first;
        const core::Amf file = load(path);
        const core::Amf& masks = file.get("masks");
        // Each location has two masks. The ASSERT keeps the loop below from reading fewer and
        // passing.
        ASSERT_EQ(masks.size(), 2) << path;
        for (int i = 0; i < masks.size(); ++i) {
            // A mask is a byte array that holds an AMF value of its own, so it takes a second
            // decoding. The kind is checked first, as the bytes can only be taken from a value of
            // that kind.
            ASSERT_EQ(masks.get(i).kind, core::AmfKind::ByteArray) << path;
            core::Amf bytes = masks.get(i);
            core::Amf zone;
            ASSERT_GT(zone.decode(bytes.getByteArray()), 0) << path;
            // A zone is a square grid with n cells to a side, written as one text of n * n digits.
            // With n = 5 the text has 25 characters, each "0" or "1", and at least one must be
            // "0".
            const int n = zone.get("subdivs").toInt();
            const std::string fills = zone.get("fills").toString();
            EXPECT_TRUE(n >= 4 && n <= 6) << path;
            EXPECT_EQ(fills.size(), static_cast<std::size_t>(n * n)) << path;
            EXPECT_EQ(fills.find_first_not_of("01"), std::string::npos) << fills;
            EXPECT_NE(fills.find('0'), std::string::npos) << fills;
            EXPECT_GE(zone.get("x").toInt(), 0);
            EXPECT_GE(zone.get("y").toInt(), 0);
            // The zone's far edge is its origin plus its size, and it may reach the edge of the
            // back picture but not pass it. The origin was checked against 0 just above, so the
            // whole zone lies on the picture.
            EXPECT_LE(zone.get("x").toInt() + zone.get("width").toInt(), qm::devcontent::kAreaBackWidth);
            EXPECT_LE(zone.get("y").toInt() + zone.get("height").toInt(), qm::devcontent::kAreaBackHeight);
            zoneNames[std::atoi(it->first.c_str())].insert(zone.get("name").toString());
        }
    }
    const core::Amf areaBots = load("data/areaBots.amf");
    std::map<int, int> roaming;
    for (auto it = areaBots.membersBegin(); it != areaBots.membersEnd(); ++it) {
        const std::string zone = it->second.get("zone").toString();
        if (zone.empty()) continue;
        const int area = it->second.get("areaId").toInt();
        // The zone must be one of the names found in the file of the bot's own location; the same
        // name in another location's file doesn't count. A location without an entry gets an empty
        // set here, so the count is 0 and the check fails.
        EXPECT_EQ(zoneNames[area].count(zone), 1u) << it->first << " " << zone;
        // Only bots with a zone get this far, so this is the number of roaming bots of a location
        // and not of all its bots.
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
        // The fight location has four bots more than the others, the three of the pack and the
        // Тролль. It must therefore have 6 or 7, and any other location of the ring 2 or 3.
        const int pack = area == qm::devcontent::kFightAreaId ? 3 + 1 : 0;
        EXPECT_TRUE(roaming[area] == 2 + pack || roaming[area] == 3 + pack) << area;
    }
    // Reading a location that was never counted gives 0 from the map, which is just what these
    // locations should have.
    for (int area : botless) EXPECT_EQ(roaming[area], 0) << area;
    // The loop runs over the double's facts, so a bot the double knows but the table lacks is
    // found as well. The references above started from the table and couldn't show that.
    for (const auto& bot : qm::devcontent::kRoamingBots) {
        const core::Amf& row = areaBots.get(std::to_string(bot.id));
        EXPECT_EQ(row.get("areaId").toInt(), bot.areaId) << "the double's bots are the generated ones";
        EXPECT_EQ(row.get("zone").toString(), bot.zone);
    }

    // The quest marks: the "questStatus" names, the quest giver's sign on its link (an area
    // object), and the first quest's goal pointing at that link with the "talk" icon.
    const core::Amf& questStatus = enumTable.get("questStatus");
    EXPECT_EQ(questStatus.get("none").toInt(), 0);
    EXPECT_EQ(questStatus.get("availableTalk").toInt(), qm::devcontent::kQuestStatusAvailableTalk);
    EXPECT_EQ(questStatus.get("inFight").toInt(), qm::devcontent::kQuestStatusInFight);
    // The links of the NPCs are numbered after the ring's links, at 2 * kAreaCount plus the NPC's
    // id. The goal's highlight text below is built from the same number, which ties the quest to
    // the link of its giver.
    const int questLink = 2 * qm::devcontent::kAreaCount + qm::devcontent::kQuestNpcId;
    const core::Amf linkRows = load("data/areaLinks.amf");
    const core::Amf& giver = linkRows.get(std::to_string(questLink));
    EXPECT_EQ(giver.get("npcId").toInt(), qm::devcontent::kQuestNpcId);
    EXPECT_NE(giver.get("clientData")
                  .toString()
                  .find("type: swf, src: " + std::to_string(qm::devcontent::kQuestSignObjectId)),
              std::string::npos);
    EXPECT_TRUE(load("data/areaObjects.amf").hasKey(std::to_string(qm::devcontent::kQuestSignObjectId)));
    // The text is compared whole, spaces included, since the client data is a notation that is
    // read from this string. The goal must point at the giver's link and use the "talk" status.
    EXPECT_EQ(load("data/taskGoals.amf").get("1").get("hilights").toString(),
              "{type: areaLink, src: " + std::to_string(questLink) + ", status: talk}");

    // The two factions name two different NPCs, and the "picture" of each is a PNG served from the
    // content folder (not from the installation's "static" tree).
    const core::Amf factions = load("data/kinds.amf");
    const core::Amf npcRows = load("data/npcs.amf");
    // A set of the NPC ids: its size of 2 after the loop shows that the two factions don't share
    // one NPC.
    std::set<int> factionNpcs;
    for (auto it = factions.membersBegin(); it != factions.membersEnd(); ++it) {
        const int npc = it->second.get("npcId").toInt();
        ASSERT_EQ(npcs.count(npc), 1u) << "kinds " << it->first << " npcId " << npc;
        factionNpcs.insert(npc);
        const std::string picture = npcRows.get(std::to_string(npc)).get("picture").toString();
        ASSERT_FALSE(picture.empty()) << "npcs " << npc;
        EXPECT_NE(picture.rfind("static", 0), 0u) << picture;
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
    EXPECT_EQ(factionNpcs.size(), 2u);
    // Each location has a way out and a way in, but the sea location, which has no link at all,
    // and the sea battle, which has only the way in from the first location (the battle's end
    // takes the character back).
    const core::Amf links = load("data/areaLinks.amf");
    // For each location the links are reduced to three answers: whether a way leads out, whether
    // one leads in, and whether any link starts there at all. The last differs from the first by
    // the links that have no destination, such as those opening a module.
    for (int area : areas) {
        bool out = false, in = false, any = false;
        for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
            // A link with destination 0 opens something in place and moves nobody, so it doesn't
            // count as a way out.
            out = out || (it->second.get("fromId").toInt() == area && it->second.get("toId").toInt() != 0);
            in = in || it->second.get("toId").toInt() == area;
            any = any || it->second.get("fromId").toInt() == area;
        }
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
        // The default of 0 is what a contested farm keeps, since neither of the two loops below
        // finds it. A gathering farm takes the profession from its facts, and the three special
        // farms take the herbalist's.
        int prof = 0;
        for (const qm::devcontent::GatherFarmFacts& farm : qm::devcontent::kGatherFarms)
            if (farm.id == std::atoi(it->first.c_str())) prof = farm.profId;
        for (int farm : {qm::devcontent::kMinerFarmId, qm::devcontent::kPondNetFarmId, qm::devcontent::kGardenFarmId})
            if (farm == std::atoi(it->first.c_str())) prof = qm::devcontent::kFarmProfId;
        EXPECT_EQ(it->second.get("profId").toInt(), prof) << it->first;
    }
    EXPECT_EQ(areas.count(qm::devcontent::kStartAreaId), 1u);
    for (int tpl : qm::devcontent::kStartKit) EXPECT_EQ(items.count(tpl), 1u) << tpl;
    for (int tpl = 1; tpl <= qm::devcontent::kGeneratedItemTpls; ++tpl)
        EXPECT_EQ(items.count(tpl), 1u) << tpl;
    // The enchant slot group names two slots of "enchantSlots".
    const core::Amf enchantSlots = load("data/enchantSlots.amf");
    const core::Amf slotGroups = load("data/enchantSlotGroups.amf");
    // The slots of the group are references by text, and each has to be a key of "enchantSlots".
    // The fixed count of two makes sure the loop has something to check.
    const core::Amf& slotGroup = slotGroups.get("1").get("slots");
    ASSERT_EQ(slotGroup.members().size(), 2u);
    for (auto it = slotGroup.membersBegin(); it != slotGroup.membersEnd(); ++it)
        EXPECT_TRUE(enchantSlots.hasKey(it->second.toString())) << it->second.toString();
    EXPECT_EQ(idsOf(load("data/tasks.amf")).count(qm::devcontent::kFirstQuestId), 1u);
    // The offers the double sells are the generated ones, at the same price.
    const core::Amf offers = load("data/npcItems.amf");
    int offerId = 0;
    for (const qm::devcontent::ShopOffer& sold : qm::devcontent::kShopOffers) {
        // The offers have no id in the facts; an offer's id is its position in kShopOffers,
        // counted from 1. The counter is raised before use, so the first entry is compared with
        // row "1". Inserting an entry in the middle of the array therefore renumbers all those
        // after it.
        const core::Amf& offer = offers.get(std::to_string(++offerId));
        EXPECT_EQ(offer.get("npcId").toInt(), sold.npcId) << offerId;
        EXPECT_EQ(offer.get("itemTplId").toInt(), sold.itemTplId) << offerId;
        EXPECT_EQ(offer.get("price").toInt(), sold.price) << offerId;
        EXPECT_EQ(offer.get("moneyType").toInt(), sold.moneyType) << offerId;
    }
    // The offer group the double counts purchases in, with the limit the client checks.
    const core::Amf groups = load("data/npcItemGroups.amf");
    const core::Amf& group = groups.get(std::to_string(qm::devcontent::kShopGroupId));
    // The limit is the same constant for both sides: the double counts purchases against it, and
    // the client reads it from this row to stop a purchase early.
    EXPECT_EQ(group.get("maxCnt").toInt(), qm::devcontent::kShopGroupMaxCnt);
    // Each language's translation has a file of its own; Russian needs none.
    EXPECT_TRUE(load("ru/data/translation.amf").members().empty());
    EXPECT_GE(load("en/data/translation.amf").members().size(), 7u);
}

// The double's fight: the spells' templates, their groups, the lone monsters' templates and the
// named constants are written from the facts the double decides the fight with; every item
// template id names one template, in the large world too.
TEST(GeneratedContent, TheFightsSpellsGroupsMonstersAndConstantsComeFromTheDoublesFacts) {
    namespace facts = qm::devcontent;
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf spellGroups = load("data/spellGroups.amf");
    // Each fight spell is a template in the items' table. The loop compares the fields the fight
    // depends on with the facts, and then follows the spell's group to a written row.
    for (const facts::FightSpellFact& spell : facts::kFightSpells) {
        SCOPED_TRACE(spell.title);
        const core::Amf& t = tpls.get(std::to_string(spell.itemTplId));
        EXPECT_EQ(t.get("title").toString(), spell.title);
        EXPECT_EQ(t.get("level").toInt(), 1);
        EXPECT_EQ(t.get("spellDmgType").toInt(), facts::kDmgTypePhysical);
        EXPECT_EQ(t.get("spellTargetType").toInt(), facts::kSpellTargetOpp);
        // The value's kind is compared, not its reading as a bool, so the flag has to be written
        // as a true AMF boolean. A number 1 would fail here.
        EXPECT_EQ(t.get("spellFinishTurn").kind, core::AmfKind::True);
        EXPECT_EQ(t.get("spellAnim").toString(), "attack_1/#wound_1:0/");
        const core::Amf& group = t.get("spellGroup");
        // The group is a one-member table with the group's id as key and the number of rounds as
        // value. The count makes sure that the spell belongs to a single group.
        ASSERT_EQ(group.members().size(), 1u);
        EXPECT_EQ(group.get(std::to_string(spell.groupId)).toInt(), spell.groupRounds);
        EXPECT_TRUE(spellGroups.hasKey(std::to_string(spell.groupId)));
    }
    // The starting belt's potions are cast at the player in the potions' group and end the turn.
    for (const facts::BeltStack& stack : facts::kStartBelt) {
        SCOPED_TRACE(stack.itemTplId);
        const core::Amf& t = tpls.get(std::to_string(stack.itemTplId));
        EXPECT_TRUE(facts::isFightPotion(stack.itemTplId));
        EXPECT_TRUE(t.get("fightUsable").toBool());
        EXPECT_EQ(t.get("spellTargetType").toInt(), facts::kSpellTargetSelf);
        EXPECT_EQ(t.get("spellFinishTurn").kind, core::AmfKind::True);
        // The key must be there and its text empty, which takes two checks: the comparison with an
        // empty text alone might also pass on a template without the key.
        EXPECT_TRUE(t.hasKey("spellAnim"));
        EXPECT_EQ(t.get("spellAnim").toString(), "");
        const core::Amf& group = t.get("spellGroup");
        ASSERT_EQ(group.members().size(), 1u);
        EXPECT_EQ(group.get(std::to_string(facts::kPotionSpellGroupId)).toInt(), facts::kPotionGroupRounds);
        EXPECT_TRUE(spellGroups.hasKey(std::to_string(facts::kPotionSpellGroupId)));
    }
    // A literal check beside the ones against the facts: the stun spell is in group 2 for 3
    // rounds. Changing the fact therefore needs a deliberate change here too.
    EXPECT_EQ(tpls.get(std::to_string(facts::kStunSpell.itemTplId)).get("spellGroup").get("2").toInt(), 3);
    for (const facts::SpellGroupFact& group : facts::kSpellGroups)
        EXPECT_EQ(spellGroups.get(std::to_string(group.id)).get("title").toString(), group.title) << group.id;
    EXPECT_EQ(spellGroups.members().size(), std::size(facts::kSpellGroups));
    // Every lone monster's template, under the title the double gives the fight.
    const core::Amf bots = load("data/botTpls.amf");
    int lone = 0;
    for (const facts::RoamingBotFacts& bot : facts::kRoamingBots) {
        // The double's ids for bots on the server start at kServerBotIdBase, so the generated
        // bot's id is added to it before asking. The bots of other locations and of the pack
        // aren't lone monsters and are left out.
        if (!facts::loneMonster(facts::kServerBotIdBase + bot.id, facts::kFightAreaId)) continue;
        ++lone;
        EXPECT_EQ(bots.get(std::to_string(bot.botTplId)).get("title").toString(),
                  facts::botTplTitle(bot.botTplId))
            << bot.id;
    }
    EXPECT_EQ(lone, 4);  // the three generated monsters and the Тролль
    // Every pack member's template and roaming bot of the fight location, from the same facts.
    const core::Amf areaBots = load("data/areaBots.amf");
    for (const facts::PackMemberFacts& member : facts::kPackMembers) {
        SCOPED_TRACE(member.title);
        const core::Amf& tpl = bots.get(std::to_string(member.botTplId));
        EXPECT_EQ(tpl.get("title").toString(), member.title);
        EXPECT_EQ(tpl.get("title").toString(), facts::botTplTitle(member.botTplId));
        EXPECT_EQ(tpl.get("level").toInt(), facts::kPackLevel);
        EXPECT_EQ(tpl.get("kind").getKind(), core::AmfKind::Integer);
        EXPECT_EQ(tpl.get("kind").toInt(), member.kind);
        EXPECT_FALSE(tpl.get("areaSwf").toString().empty());
        EXPECT_EQ(tpl.get("fightPreloader").toString(), "male");
        // Each member fights in the body of its movie's beast.
        const facts::BotMovieFacts& movie = facts::kBotMovies[facts::kPackBotMovieFirst + (&member - facts::kPackMembers)];
        // The movie is picked by the member's place in kPackMembers, counted on from
        // kPackBotMovieFirst. The two arrays must therefore keep the same order; swapping two
        // members in one of them gives a wolf the bear's movie.
        EXPECT_EQ(tpl.get("areaSwf").toString(), facts::botMoviePath(movie.name));
        EXPECT_EQ(tpl.get("fightSwfMobile").toString(), facts::beastBodyPath(movie.name));
        const facts::RoamingBotFacts* roaming = facts::packRoamingBot(member.botTplId);
        // The roaming bot is looked up from the member's template. It is used through a pointer
        // below, so a member that roams nowhere has to end the test here.
        ASSERT_TRUE(roaming);
        const core::Amf& row = areaBots.get(std::to_string(roaming->id));
        EXPECT_EQ(row.get("areaId").toInt(), facts::kFightAreaId);
        EXPECT_EQ(row.get("botTplId").toInt(), member.botTplId);
        EXPECT_EQ(row.get("cloneCnt").toInt(), 1);
        // Asked by its server id, the bot must lead back to the very same record, and the line
        // after it requires that it isn't also a lone monster. A bot belonging to both groups
        // would start two kinds of fight.
        EXPECT_EQ(facts::packBot(facts::kServerBotIdBase + roaming->id, facts::kFightAreaId), roaming);
        EXPECT_FALSE(facts::loneMonster(facts::kServerBotIdBase + roaming->id, facts::kFightAreaId));
    }
    const core::Amf consts = load("data/fightConst.amf");
    // The constants are filed under a group and a key. Each is compared by value, and the count of
    // the groups below shows when a group was added that the facts don't mention.
    for (const facts::FightConstFact& c : facts::kFightConsts)
        EXPECT_EQ(consts.get(c.group).get(c.key).toInt(), c.value) << c.group << " " << c.key;
    EXPECT_EQ(consts.members().size(), 6u);

    // The bear's starting effect: its template with a served picture, in the fight block.
    {
        const core::Amf& skin = tpls.get(std::to_string(facts::kStoneSkinItemTpl));
        EXPECT_EQ(skin.get("title").toString(), "Каменная кожа");
        EXPECT_EQ(skin.get("picture").toString(), "files/items/9120.png");
        EXPECT_EQ(readBytes(bin() + "/devserver/content/files/items/9120.png").substr(1, 3), "PNG");
        EXPECT_TRUE(facts::inFightItemTplBlock(facts::kStoneSkinItemTpl));
        const facts::PackMemberFacts* bear = facts::packMember(facts::kPackBotTplBear);
        ASSERT_TRUE(bear);
        // The bear starts with two effects, but only the first names a template. The second, with
        // template 0, is an effect without an item and has nothing to look up here.
        ASSERT_EQ(bear->effectCount, 2);
        EXPECT_EQ(bear->effects[0].itemTplId, facts::kStoneSkinItemTpl);
        EXPECT_EQ(bear->effects[1].itemTplId, 0);
    }
    // One id, one template: each record carries its key as its id, and in the large world, whose
    // repeats run on past it, the fight block holds the fight's templates alone.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it)
        ASSERT_EQ(std::to_string(it->second.get("id").toInt()), it->first);
    // The large world must have templates beyond the fight block; otherwise its repeats would end
    // before the block and the scan below couldn't show that they leave it out.
    ASSERT_GT(qm::devcontent::itemTemplateCount(true), facts::kFightItemTplLast);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large world" : "world");
        // The range goes one id past the block at either end. Inside, an id has a template only if
        // a fight fact names it; just outside, the large world is expected to have a repeat.
        for (int id = facts::kFightItemTplFirst - 1; id <= facts::kFightItemTplLast + 1; ++id) {
            const core::Amf t = qm::devcontent::itemTemplateAt(id, large);
            // Holds the title that the facts give to this id, and stays empty if none does. The
            // bar's spells, the stone skin and the resurrection are added because their ids lie in
            // the same block.
            std::string spell;
            for (const facts::FightSpellFact& fact : facts::kFightSpells)
                if (fact.itemTplId == id) spell = fact.title;
            if (id == facts::kStoneSkinItemTpl) spell = facts::kStoneSkinTitle;
            // The spells bar's block lies inside the fight block.
            for (const facts::BookSpellFact& fact : facts::kBarSpells)
                if (fact.itemTplId == id) spell = fact.title;
            if (id == facts::kResurrectItemTpl) spell = facts::kResurrectTitle;
            const bool repeat = large && !facts::inFightItemTplBlock(id);
            // Both sides are conditions, so this is an "if and only if". For an id inside the
            // block that no fact names, both worlds must have no template; for the id before the
            // block, the ordinary world has none and the large world has one.
            EXPECT_EQ(!t.isUndefined(), repeat || !spell.empty()) << id;
            if (!t.isUndefined()) EXPECT_EQ(t.get("id").toInt(), id);
            if (!spell.empty()) EXPECT_EQ(t.get("title").toString(), spell) << id;
        }
        const int last = qm::devcontent::itemTemplateCount(large);
        // The last template must carry the id that equals the count, which shows that
        // itemTemplateCount() gives the highest id and isn't off by one.
        EXPECT_EQ(qm::devcontent::itemTemplateAt(last, large).get("id").toInt(), last);
    }
}

// The spells bar's book: each spell's template with its served picture and group, each "spells"
// row naming a template, the stances' types among "standType", the sword granting its spell, and
// the bar's template ids held by those templates alone, in the large world too.
TEST(GeneratedContent, TheBarsSpellsRowsAndStancesReferToEachOther) {
    namespace facts = qm::devcontent;
    const std::string root = bin() + "/devserver/content/";
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf groups = load("data/spellGroups.amf");
    for (const facts::BookSpellFact& spell : facts::kBarSpells) {
        SCOPED_TRACE(spell.title);
        const core::Amf& t = tpls.get(std::to_string(spell.itemTplId));
        EXPECT_EQ(t.get("title").toString(), spell.title);
        EXPECT_EQ(t.get("level").toInt(), spell.level);
        EXPECT_EQ(t.get("spellManaCost").toInt(), spell.mana);
        EXPECT_EQ(t.get("spellTargetType").toInt(), spell.targetType);
        EXPECT_EQ(t.get("spellFinishTurn").toBool(), spell.finishTurn);
        // The group's id is the key and the rounds are the value, as with the fight's spells
        // above. The next line makes sure the group has a row of its own.
        EXPECT_EQ(t.get("spellGroup").get(std::to_string(spell.groupId)).toInt(), spell.groupRounds);
        EXPECT_TRUE(groups.hasKey(std::to_string(spell.groupId)));
        const std::string picture = t.get("pictureSpell").toString();
        // The path comes from spellPicturePath() and is compared before the file is read, so the
        // picture has to be the spell's own and not merely some picture that exists.
        EXPECT_EQ(picture, facts::spellPicturePath(spell.itemTplId));
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG");
    }
    // The fight's spells are cells of the bar too, clicked on their pictures; their tooltips show
    // the mana the double takes for them.
    for (const facts::FightSpellFact& spell : facts::kFightSpells) {
        EXPECT_EQ(tpls.get(std::to_string(spell.itemTplId)).get("spellManaCost").toInt(), spell.mana) << spell.title;
        const std::string picture = tpls.get(std::to_string(spell.itemTplId)).get("pictureSpell").toString();
        EXPECT_EQ(picture, facts::spellPicturePath(spell.itemTplId)) << spell.title;
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG") << spell.title;
    }
    EXPECT_EQ(tpls.get(std::to_string(facts::kSpellItemTpl)).get("spells").get("0").toInt(), facts::kSpellItemSpell);
    const core::Amf spells = load("data/spells.amf");
    // Collects the templates that the "spells" rows name. The set is compared whole after the
    // loop, so a row with an unknown spell fails as well as a spell that lost its row.
    std::set<int> listedTpls;
    for (auto it = spells.membersBegin(); it != spells.membersEnd(); ++it) {
        const int tpl = it->second.get("itemTplId").toInt();
        if (tpl == 0) continue;  // the generated rows 1-4 name no template
        EXPECT_TRUE(tpls.hasKey(std::to_string(tpl))) << it->first;
        // Only the spell book's chains name a first spell.
        bool chained = false;
        // A row belongs to a chain if it is either the chain's own spell row or one of the higher
        // ranks. Both lists are searched by the row's id; the flag stays false for any other row,
        // which must then have no first spell.
        for (const facts::BookChainFacts& chain : facts::kBookChains) chained |= chain.spellRowId == std::atoi(it->first.c_str());
        for (const facts::ChainSpellFacts& spell : facts::kHigherRankSpells) chained |= spell.id == std::atoi(it->first.c_str());
        if (!chained) EXPECT_EQ(it->second.get("firstSpellId").toInt(), 0) << it->first;
        listedTpls.insert(tpl);
    }
    EXPECT_EQ(listedTpls, (std::set<int>{9001, 9002, 9101, 9102, 9103, 9104, facts::kMeteorSpell,
                                         facts::kShieldRank2Spell, facts::kCurseRank3Spell}));
    for (const char* key : {"1", "2", "3", "4"}) EXPECT_EQ(spells.get(key).get("itemTplId").toInt(), 0) << key;
    const core::Amf stands = load("data/stands.amf");
    const core::Amf standTypes = load("data/fightConst.amf").get("standType");
    // The values of "standType" without their names. The stances refer to a type by its value, so
    // a set is all the lookup needs.
    std::set<int> typeValues;
    for (auto it = standTypes.membersBegin(); it != standTypes.membersEnd(); ++it) typeValues.insert(it->second.toInt());
    EXPECT_EQ(stands.members().size(), std::size(facts::kStands));
    for (const facts::StandFact& stand : facts::kStands) {
        const core::Amf& row = stands.get(std::to_string(stand.id));
        EXPECT_EQ(row.get("title").toString(), stand.title);
        EXPECT_EQ(typeValues.count(row.get("type").toInt()), 1u) << stand.id;
        EXPECT_FALSE(row.get("bonus").toString().empty());
    }
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large world" : "world");
        for (int id = facts::kBarSpellTplFirst - 1; id <= facts::kBarSpellTplLast + 1; ++id) {
            const core::Amf t = qm::devcontent::itemTemplateAt(id, large);
            bool spell = false;
            for (const facts::BookSpellFact& fact : facts::kBarSpells) spell = spell || fact.itemTplId == id;
            // The resurrection isn't one of the bar's facts, but its template may fall in the
            // scanned range, so it is accepted beside them.
            spell = spell || id == facts::kResurrectItemTpl;
            // The block lies inside the fight block, whose ids are the fight's alone.
            const bool repeat = large && !facts::inBarSpellTplBlock(id) && !facts::inFightItemTplBlock(id);
            // The same "if and only if" as for the fight block: a template exists exactly where a
            // fact names it or, in the large world, where the id is outside both blocks.
            EXPECT_EQ(!t.isUndefined(), repeat || spell) << id;
            if (!t.isUndefined()) EXPECT_EQ(t.get("id").toInt(), id);
        }
    }
}

// The first location's yard, the mill and its preloader, the backpack boost and the items lying
// on the first location: each record names what exists and each movie or picture is served.

// The spell book's schools, ranks and chains: every chain's first and next spells are "spells"
// rows of its school, every rank's cost is an item template, the schools' mastery attributes are
// distinct, and a new character has nothing to learn at the first sign-in (no unstarted chain
// begins at level 1, no started chain's next rank is within the starting mastery).
TEST(GeneratedContent, SpellBookChainsRanksAndStartAttributes) {
    namespace facts = qm::devcontent;
    const core::Amf spells = load("data/spells.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf ranks = load("data/spellRanks.amf");
    const core::Amf dmgTypes = load("data/dmgTypes.amf");
    // Takes each school's mastery attribute once. insert() reports whether the value was new, so
    // the second school with the same attribute fails right where it is added.
    std::set<std::string> attrs;
    for (auto it = dmgTypes.membersBegin(); it != dmgTypes.membersEnd(); ++it) {
        const std::string attr = it->second.get("attr").toString();
        EXPECT_FALSE(attr.empty()) << it->first;
        EXPECT_TRUE(attrs.insert(attr).second) << attr;
        EXPECT_FALSE(it->second.get("title").toString().empty()) << it->first;
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + it->second.get("classIcon").toString()).empty())
            << it->first;
    }
    EXPECT_EQ(dmgTypes.get("1").get("title").toString(), "Огонь");
    // "trends" is a bit mask of the classes a school is for. A result other than 0 means that the
    // starting class is among them, whichever other classes are.
    EXPECT_NE(dmgTypes.get("1").get("trends").toInt() & facts::kStartTrend, 0);
    // Finds the level of a rank by searching the rows, because the table is keyed by id and not by
    // rank. An unknown rank gives -1, which then fails the "greater than" comparisons below.
    auto rankLevel = [&ranks](int rank) {
        for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it)
            if (it->second.get("rank").toInt() == rank) return it->second.get("level").toInt();
        return -1;
    };
    auto rankAttr = [&ranks](int rank) {
        for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it)
            if (it->second.get("rank").toInt() == rank) return it->second.get("attr").toInt();
        return -1;
    };
    std::map<std::string, int> start;
    for (const facts::StartAttrFacts& attr : facts::kStartAttrs) start[attr.name] = attr.value;
    const std::set<int> book(std::begin(facts::kStartBook), std::end(facts::kStartBook));
    // The first spells of the chains that the starting book has already begun. A chain is known by
    // its first spell's id, so this set tells the started chains from the others.
    std::set<int> chainsOfBook;
    for (int id : book) chainsOfBook.insert(spells.get(std::to_string(id)).get("firstSpellId").toInt());
    for (auto it = spells.membersBegin(); it != spells.membersEnd(); ++it) {
        const core::Amf& spell = it->second;
        const int first = spell.get("firstSpellId").toInt();
        // A spell without a first spell belongs to no chain, so none of the chain checks apply to
        // it.
        if (first == 0) continue;
        SCOPED_TRACE(it->first);
        const int school = spell.get("dmgType").toInt();
        // First and next spell are followed within the same school, and the next spell must name
        // the same first one. For a chain 1, 2, 3 that means 1 and 2 each point one step on and
        // all three name 1 as the first.
        ASSERT_TRUE(spells.hasKey(std::to_string(first)));
        EXPECT_EQ(spells.get(std::to_string(first)).get("dmgType").toInt(), school);
        const int next = spell.get("nextSpellId").toInt();
        if (next != 0) {
            ASSERT_TRUE(spells.hasKey(std::to_string(next)));
            EXPECT_EQ(spells.get(std::to_string(next)).get("dmgType").toInt(), school);
            EXPECT_EQ(spells.get(std::to_string(next)).get("firstSpellId").toInt(), first);
        }
        // The cost is a table from an item template's id to a count, so the key is checked against
        // the templates and the count must be above 0.
        for (const auto& [key, count] : spell.get("upgradeCost").members()) {
            EXPECT_TRUE(tpls.hasKey(key)) << key;
            EXPECT_GT(count.toInt(), 0) << key;
        }
        EXPECT_TRUE(tpls.hasKey(std::to_string(spell.get("itemTplId").toInt())));
        const std::string attr = dmgTypes.get(std::to_string(school)).get("attr").toString();
        // The start value is looked up with count() first, because reading a missing key through
        // the brackets would add it to the map. A school without a starting attribute has a
        // mastery of 0.
        const int mastery = start.count(attr) ? start[attr] : 0;
        // Only the first spell of a chain the character hasn't begun is of interest, hence the
        // comparison of the row's id with its first spell. If its rank were open at level 1, a new
        // character would have something to learn at once.
        if (!chainsOfBook.count(first) && std::atoi(it->first.c_str()) == first) {
            EXPECT_GT(rankLevel(spell.get("rank").toInt()), 1) << "an unstarted chain begins at level 1";
        }
        // For a spell in the starting book, the next rank has to ask for more mastery than the
        // character starts with. With a starting mastery of 10, a next rank that needs 10 would
        // already be open and fails here.
        if (book.count(std::atoi(it->first.c_str())) && next != 0) {
            const int nextRank = spells.get(std::to_string(next)).get("rank").toInt();
            EXPECT_GT(rankAttr(nextRank), mastery) << "the next rank is within the starting mastery";
        }
    }
    EXPECT_TRUE(tpls.get(std::to_string(facts::kFireRuneItemTpl)).get("stacked").toBool());
    // The global store sells the rune, school 1's mastery scroll and the class items; the classes
    // carry their cards' facts and name their offers.
    const core::Amf offers = load("data/npcItems.amf");
    const int storeNpc = load("data/settings.amf").get("globalStoreNpc").toInt();
    for (const auto& entry : facts::kBookShopOffers) {
        const core::Amf& offer = offers.get(std::to_string(entry.id));
        EXPECT_EQ(offer.get("itemTplId").toInt(), entry.offer.itemTplId) << entry.id;
        EXPECT_EQ(offer.get("npcId").toInt(), storeNpc) << entry.id;
        EXPECT_EQ(offer.get("moneyType").toInt(), 1) << entry.id;
        // The book's offers are sold through the spell and class windows, so they are marked
        // hidden to keep them out of the store's own list, though they belong to the same NPC.
        EXPECT_TRUE(offer.get("hidden").toBool()) << entry.id << " is out of the store's list";
        EXPECT_TRUE(tpls.hasKey(std::to_string(entry.offer.itemTplId))) << entry.id;
    }
    EXPECT_EQ(offers.get(std::to_string(facts::kFireRuneOfferId)).get("price").toInt(), facts::kFireRunePrice);
    const core::Amf& fire = dmgTypes.get(std::to_string(facts::kDmgTypePhysical));
    EXPECT_EQ(fire.get("growUpItem").toInt(), facts::kFireMasteryOfferId);
    EXPECT_EQ(fire.get("upItemCapacity").toInt(), 50);
    EXPECT_EQ(offers.get(std::to_string(facts::kFireMasteryOfferId)).get("price").toInt(), 5);
    const core::Amf trends = load("data/trends.amf");
    // A class ties three tables together: its own row names an offer, the template has to be of
    // the class, and the schools come from the facts. Each is compared by the class's id.
    for (const auto& c : facts::kClasses) {
        const core::Amf& row = trends.get(std::to_string(c.trendId));
        EXPECT_EQ(row.get("itemId").toInt(), c.offerId);
        EXPECT_EQ(tpls.get(std::to_string(c.itemTplId)).get("trend").toInt(), c.trendId);
        EXPECT_EQ(row.get("spellDmgType").toInt(), c.mainSchool);
        // A class without a second school has 0 in the facts and must have an empty table in the
        // row; otherwise the table has exactly one entry.
        EXPECT_EQ(row.get("secondarySpellDmgTypes").members().size(), c.secondarySchool ? 1u : 0u);
        EXPECT_FALSE(row.get("equipment").members().empty());
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + row.get("classLogo").toString()).substr(1, 3), "PNG");
    }
    const core::Amf urls = load("data/urls.amf");
    for (const char* code : {"info_magic", "info_class", "physical"})
        EXPECT_FALSE(urls.get(code).get("url").toString().empty()) << code;
    EXPECT_EQ(load("data/dragonformSettings.amf").get("attr").toString(), facts::kDragonformAttr);
}

// Covers what surrounds the first location: the yard inside it, the mill beyond the ring with its
// preloader, the backpack boost sold at the store, and the items lying on the ground. Each part
// goes from the record to the file or the other record it names.
TEST(GeneratedContent, TheYardTheMillItsPreloaderTheBoostAndTheLyingItemsHold) {
    namespace dc = qm::devcontent;
    const std::string root = bin() + "/devserver/content/";
    // Reads only the first three bytes' worth of the result, so a missing file gives an empty text
    // and the answer false. Both the plain and the packed form of a movie are accepted.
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
    const auto link = [&](int id) { return links.get(std::to_string(id)); };
    const int n = dc::kAreaCount;
    EXPECT_EQ(link(dc::yardLinkId(n)).get("subAreaId").toInt(), dc::kYardSubAreaId);
    EXPECT_EQ(link(dc::yardLinkId(n)).get("title").toString(), "Во двор");
    // The keeper's button is tied to the yard by the text "sub: 1" in its client data, whereas the
    // yard's own link uses the "subAreaId" member. The two forms have to name the same sub-area.
    EXPECT_NE(link(dc::yardKeeperLinkId(n)).get("clientData").toString().find("sub: 1"), std::string::npos);
    EXPECT_NE(link(dc::areaItemsLinkId(n)).get("clientData").toString().find("component: areaItems"),
              std::string::npos);
    EXPECT_EQ(link(dc::freeWalkLinkId(n)).get("toId").toInt(), 2);
    // The ids from the yard's link to the mill's way back are taken as one unbroken run. A link
    // inserted between them has to be a button as well.
    for (int id = dc::yardLinkId(n); id <= dc::millBackLinkId(n); ++id)
        EXPECT_NE(link(id).get("clientData").toString().find("type: button"), std::string::npos) << id;

    // The mill: outside the ring, no kind, no bots, its own movies, the preloader.
    const core::Amf mill = load("data/areas.amf").get(std::to_string(dc::millAreaId()));
    EXPECT_EQ(mill.get("title").toString(), "Мельница");
    EXPECT_EQ(mill.get("kind").toInt(), 0);
    EXPECT_EQ(mill.get("preloader").toInt(), dc::kMillPreloaderId);
    EXPECT_TRUE(isSwf(mill.get("areaBack").toString()));
    EXPECT_TRUE(isSwf(mill.get("areaFrontSwf").toString()));
    EXPECT_GE(readBytes(root + mill.get("soundAmbientDesktop").toString()).size(), 44u);
    const core::Amf areaBots = load("data/areaBots.amf");
    // Neither the mill nor the sea location may have a bot of any sort. This is wider than the
    // test of the references, which counts only the bots that have a zone.
    for (auto it = areaBots.membersBegin(); it != areaBots.membersEnd(); ++it) {
        EXPECT_NE(it->second.get("areaId").toInt(), dc::millAreaId()) << it->first;
        EXPECT_NE(it->second.get("areaId").toInt(), dc::seaAreaId()) << it->first;
    }
    const core::Amf preloader = load("data/areaPreloaders.amf").get(std::to_string(dc::kMillPreloaderId));
    EXPECT_EQ(preloader.get("swf").toString(), "swf/preloaders/preloader_1.swf");
    EXPECT_TRUE(isSwf(dc::kPreloaderMoviePath));
    EXPECT_TRUE(preloader.get("captions").hasKey("0") && preloader.get("captions").hasKey("1"));

    // The boost: settings field 68 names a usable template sold at the global store for real money.
    const core::Amf settings = load("data/settings.amf");
    const int boost = settings.get("bagBoostItemTplId").toInt();
    ASSERT_EQ(boost, dc::kBagBoostItemTpl);
    const core::Amf tpls = load("data/itemTpls.amf");
    EXPECT_EQ(tpls.get(std::to_string(boost)).get("title").toString(), "Походный мешок");
    EXPECT_TRUE(tpls.get(std::to_string(boost)).get("usable").toBool());
    EXPECT_EQ(readBytes(root + tpls.get(std::to_string(boost)).get("picture").toString()).substr(1, 3),
              "PNG");
    const core::Amf offers = load("data/npcItems.amf");
    // Counts the offers that sell the boost, found by template and not by id. Exactly one is
    // allowed, and it must be at the store and cost real money, which is money type 2.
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
    std::vector<int> lyingTypes;
    // For each lying item three steps lead to its type: the template gives the kind, the kind the
    // subtype, and the subtype the type. The types are kept in the order of the facts, so the
    // comparison below also checks that order.
    for (const dc::AreaItemFacts& item : dc::kAreaItems) {
        const core::Amf& tpl = tpls.get(std::to_string(item.itemTplId));
        ASSERT_TRUE(tpl.isArray()) << item.id;
        const int subtype = kinds.get(std::to_string(tpl.get("kindId").toInt())).get("subtypeId").toInt();
        lyingTypes.push_back(subtypes.get(std::to_string(subtype)).get("typeId").toInt());
    }
    EXPECT_EQ(lyingTypes, (std::vector<int>(std::begin(dc::kAreaItemTypes), std::end(dc::kAreaItemTypes))));
    for (auto it = types.membersBegin(); it != types.membersEnd(); ++it) {
        const std::string picture = it->second.get("bigPicture").toString();
        EXPECT_EQ(picture, dc::itemTypePicturePath(std::atoi(it->first.c_str())));
        EXPECT_EQ(readBytes(root + picture).substr(1, 3), "PNG") << picture;
    }
}

// Rows of records whose keys the client's readers fix: each generated record holds only keys of
// its table's field list, and the named keys.
TEST(GeneratedContent, RecordsUseTheKeysAndCodesTheClientReads) {
    // The catalogue of fields is read from the generator's own field file. It tells which keys a
    // table's records may have, so the test needs no list of its own for the unknown ones.
    qm::devcontent::FieldCatalog fields;
    std::string error;
    ASSERT_TRUE(fields.load(QM_CONTENT_FIELDS_FILE, error)) << error;
    struct Row {
        const char* table;
        // The keys that each record of the table must have. They are a part of the catalogue's
        // list; the other keys of the list may be missing from a record.
        std::vector<std::string> required;
    };
    const Row rows[] = {
        {"npcItems", {"id", "npcId", "itemTplId", "price", "moneyType", "npcItemGroupId"}},
        {"kinds", {"title", "code"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        const std::vector<qm::devcontent::FieldRow>* list = fields.rows(row.table);
        // A table without an entry in the catalogue gives no list. The pointer is read in the next
        // lines, so this has to stop the test.
        ASSERT_NE(list, nullptr);
        std::set<std::string> known;
        for (const auto& f : *list) known.insert(f.key);
        const core::Amf table = load(std::string("data/") + row.table + ".amf");
        ASSERT_FALSE(table.members().empty());
        for (auto it = table.membersBegin(); it != table.membersEnd(); ++it) {
            // The check runs from the record to the catalogue: a misspelt key, which a client
            // would simply never read, is reported with its row. The loop after it looks the other
            // way, for keys that should be there and aren't.
            for (const auto& [key, value] : it->second.members())
                EXPECT_EQ(known.count(key), 1u) << it->first << " has the unknown key " << key;
            for (const std::string& key : row.required)
                EXPECT_TRUE(it->second.hasKey(key)) << it->first << " " << key;
        }
    }
    // The item kinds as they were written before they moved beside the templates.
    const core::Amf itemKinds = load("data/itemKinds.amf");
    // The first four kinds with the title and category they must keep. Their ids are their
    // positions counted from 1, since other tables and the facts refer to them by number.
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
    EXPECT_EQ(itemKinds.get(std::to_string(qm::devcontent::kMarkItemKindId)).get("title").toString(), "Метки");
    for (int id = 1; id <= static_cast<int>(std::size(kindsBefore)); ++id) {
        const core::Amf& kind = itemKinds.get(std::to_string(id));
        EXPECT_EQ(kind.get("title").toString(), kindsBefore[id - 1].title);
        EXPECT_EQ(kind.get("categoryId").toInt(), kindsBefore[id - 1].category);
        // For these four kinds, the subtype has the same number as the kind. The later kinds are
        // free of that rule and carry a subtype in their facts.
        EXPECT_EQ(kind.get("subtypeId").toInt(), id);
        // The group a reputation rank's rewards of the kind are shown under.
        EXPECT_EQ(kind.get("groupId").toInt(), qm::devcontent::reputationItemGroupOfKind(id));
    }

    // Every offer is in its generated group; only the limited one and the spell book's are hidden.
    const core::Amf offers = load("data/npcItems.amf");
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
        const int id = it->second.get("id").toInt();
        EXPECT_EQ(it->second.get("npcItemGroupId").toInt(), qm::devcontent::shopOfferGroup(id)) << it->first;
        // Equality of two conditions: an offer must be hidden if it is the limited one or one of
        // the spell book's, and must not be hidden otherwise.
        EXPECT_EQ(it->second.get("hidden").toBool(),
                  id == qm::devcontent::kLimitedShopOfferId || qm::devcontent::bookShopOffer(id) != nullptr)
            << it->first;
    }
    EXPECT_EQ(load("data/npcItemGroups.amf").get(std::to_string(qm::devcontent::kLimitedShopGroupId)).get("maxCnt").toInt(),
              qm::devcontent::kLimitedShopGroupMaxCnt);

    // The faction codes by kind value, in "kinds" and in the "enum" group "kind".
    const core::Amf kinds = load("data/kinds.amf");
    EXPECT_EQ(kinds.get("1").get("code").toString(), "sadar");
    EXPECT_EQ(kinds.get("2").get("code").toString(), "valor");
    const core::Amf kindEnum = load("data/enum.amf").get("kind");
    // The count of two goes with the two lookups below it: together they fix the whole group, so a
    // third faction can't appear unnoticed.
    EXPECT_EQ(kindEnum.members().size(), 2u);
    EXPECT_EQ(kindEnum.get("sadar").toInt(), 1);
    EXPECT_EQ(kindEnum.get("valor").toInt(), 2);
}

// The regular members of a ustar archive by name (names up to 100 bytes, octal sizes).
std::map<std::string, std::string> tarMembers(const std::string& bytes) {
    std::map<std::string, std::string> members;
    std::size_t at = 0;
    while (at + 512 <= bytes.size()) {
        // Cuts the name at its first zero byte: the 100-byte field is padded with zeros, and
        // c_str() hands over only the text before them. The names are kept as stored, so an
        // archive written with "./" before its members needs it in the lookup too.
        const std::string name = bytes.substr(at, 100).c_str();
        // An archive ends with blocks of zeros, whose name reads as empty.
        if (name.empty()) break;
        const std::size_t size = std::strtoul(bytes.substr(at + 124, 12).c_str(), nullptr, 8);
        // A member whose data would run past the end is left out and the reading stops, so a
        // truncated archive shows as a missing member and not as one with half its data.
        if (at + 512 + size > bytes.size()) break;
        members[name] = bytes.substr(at + 512, size);
        // Advances over the header and the data rounded up to whole blocks. A member of 0 bytes
        // takes 512, one of 512 takes 1024 and one of 513 takes 1536.
        at += 512 + (size + 511) / 512 * 512;
    }
    return members;
}

// The frame names of a member holding a sprite-frame property list.
std::set<std::string> frameNames(const std::string& plist) {
    std::set<std::string> names;
    const Utils::PlistDictPtr dict =
        Utils::parsePlist(cocos2d::CCData::createWithCopy(plist.data(), plist.size()));
    // Text that isn't a property list, or one without frames, gives an empty set. The callers
    // compare the set with the names they expect, so that shows as a failed comparison there.
    if (!dict || !dict->count("frames")) return names;
    // The entries are held as boost::any, and the cast must name the exact type that was stored.
    // Should "frames" be something other than a dictionary, the cast throws and the test ends with
    // that message.
    for (const auto& entry : *boost::any_cast<Utils::PlistDictPtr>(dict->at("frames")))
        names.insert(entry.first);
    return names;
}

// A new character of either gender wearing the starting kit assembles from the generated files
// as the client's body manager assembles it: the kit names no body file, so the skeleton row is
// the one of weapon type 0 and the default body of the gender dresses the "body" slot's parts.
TEST(GeneratedContent, ANewCharacterWithTheStartingKitAssemblesFromTheGeneratedBodies) {
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    const int bodySlot = enums.get("slotMask").get("body").toInt();
    // The weapon types of the kit's items are combined bit by bit. With a kit in which no item
    // sets one, the result is 0, and the skeleton is looked up by that value below.
    int weaponTypes = 0;
    // The kit's sword and jacket dress the figure from served part files of their own ("weapon1",
    // "body"); nothing else of the kit has one.
    std::map<std::string, std::string> kitPacks;
    for (int tpl : qm::devcontent::kStartKit) {
        const core::Amf& item = items.get(std::to_string(tpl));
        for (const char* field : {"pack", "fPack", "fPackMobile"})
            EXPECT_EQ(item.get(field).toString(), "") << tpl << " " << field;
        if (!item.get("packMobile").toString().empty())
            kitPacks[item.get("packMobile").toString()] = qm::devcontent::itemPack(tpl).part;
        // Besides the part files, the kit's items may not name other packs: the loop above
        // requires the three other pack fields to be empty, as they would take the figure down
        // another path.
        weaponTypes |= item.get("weaponType").toInt();
    }
    // The files are keyed by path, so a count of 2 means two different files. If the sword and the
    // jacket named the same one, there would be a single entry.
    EXPECT_EQ(kitPacks.size(), 2u);
    std::set<std::string> kitParts;
    for (const auto& [path, part] : kitPacks) {
        kitParts.insert(part);
        const auto pack = tarMembers(readBytes(bin() + "/devserver/content/" + path));
        ASSERT_EQ(pack.count("atlas.pvr.plist"), 1u) << path;
        // The stem is the text between the last slash and the last dot. For "packs/w1.tar" with
        // the slash at 5 and the dot at 8 it is "w1", and the one frame must be
        // "w1_weapon1_00.png" if the part is "weapon1".
        const std::string stem = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
        EXPECT_EQ(frameNames(pack.at("atlas.pvr.plist")), std::set<std::string>{stem + "_" + part + "_00.png"});
    }
    EXPECT_EQ(kitParts, (std::set<std::string>{"body", "weapon1"}));
    // The first weapon slot values of the client (2, 4 and 7) are no body or head slot.
    for (const char* slot : {"body", "head"})
        for (int weapon : {2, 4, 7}) EXPECT_NE(enums.get("slotMask").get(slot).toInt(), weapon) << slot;
    // The body slot is found by its mask and not by its id. If no slot has that mask, the value
    // stays 0 and the ASSERT below stops the test, because no part would be checked further down.
    int bodyParts = 0;
    for (auto it = slots.membersBegin(); it != slots.membersEnd(); ++it)
        if (it->second.get("mask").toInt() == bodySlot) bodyParts = it->second.get("parts").toInt();
    ASSERT_NE(bodyParts, 0);

    for (int gender : {qm::devcontent::kMale, qm::devcontent::kFemale}) {
        SCOPED_TRACE(gender);
        std::string file;
        const core::Amf skeletons = load("data/skeletons.amf");
        // Takes the first row of this gender and weapon type; the loop's own condition ends it
        // once a file is found. If none fits, the name stays empty and the next check stops the
        // test.
        for (auto it = skeletons.membersBegin(); it != skeletons.membersEnd() && file.empty(); ++it)
            if (it->second.get("gender").toInt() == gender && it->second.get("type").toInt() == weaponTypes)
                file = it->second.get("fileAndroid").toString();
        ASSERT_FALSE(file.empty());
        const auto skeleton = tarMembers(readBytes(bin() + "/devserver/content/" + file));
        // The three members the body manager needs: the animations, the texture and the frame
        // list. A member that is there but empty is as bad as a missing one, so both are refused.
        for (const char* member : {"actions.baf", "skin.pvr.ccz", "skin.pvr.plist"})
            EXPECT_FALSE(skeleton.count(member) == 0 || skeleton.at(member).empty()) << member;
        // An archive without the animations gives an empty text here, so the searches below fail
        // one by one and the test doesn't end in an exception.
        const std::string baf = skeleton.count("actions.baf") ? skeleton.at("actions.baf") : "";
        for (const char* action : {"idle", "attack_1"})
            EXPECT_NE(baf.find(action), std::string::npos) << action;
        EXPECT_NE(baf.find("weapon1"), std::string::npos);
        // The skeleton brings only the head's picture. The images of the body come from the
        // default body's archive, which is read next.
        EXPECT_EQ(frameNames(skeleton.count("skin.pvr.plist") ? skeleton.at("skin.pvr.plist") : ""),
                  std::set<std::string>{"skin_head.png"});

        const std::string bodyPath = qm::devcontent::defaultBodyPath(gender);
        // The default bodies are installed beside the executable, unlike the skeletons and the
        // item packs, which are served from the content folder.
        const auto body = tarMembers(readBytes(bin() + "/" + bodyPath));
        ASSERT_EQ(body.count("atlas.pvr.plist"), 1u) << bodyPath;
        EXPECT_FALSE(body.count("atlas.pvr.ccz") == 0 || body.at("atlas.pvr.ccz").empty());
        // Each part of the body slot finds its images: stem + "_" + part name + "_NN.png".
        const std::string stem =
            bodyPath.substr(bodyPath.rfind('/') + 1, bodyPath.rfind('.') - bodyPath.rfind('/') - 1);
        const std::set<std::string> frames = frameNames(body.at("atlas.pvr.plist"));
        const core::Amf& partMask = enums.get("partMask");
        for (auto it = partMask.membersBegin(); it != partMask.membersEnd(); ++it) {
            // Skips the parts that the body slot doesn't dress. The part's bit comes from
            // "partMask", whose keys are the names used in the frames and in the animation, so one
            // entry serves for both checks below.
            if ((bodyParts & it->second.toInt()) == 0) continue;
            EXPECT_EQ(frames.count(stem + "_" + it->first + "_00.png"), 1u) << it->first;
            EXPECT_NE(baf.find(it->first), std::string::npos) << it->first;  // a part of the animation
        }
    }
}

/// The RGBA picture of a served atlas texture ("CCZ!" over a version 2 PVR of RGBA8888, rows top
/// first) and its width; empty when it does not read.
std::vector<unsigned char> atlasPixels(const std::string& ccz, int& width) {
    // The width is an output, so it is cleared first: on any early return the caller gets 0
    // together with the empty picture and not what the variable held before.
    width = 0;
    // A CCZ file starts with a 16-byte header, and the packed data follows it. Anything shorter or
    // without the marker can't be read.
    if (ccz.size() < 16 || ccz.compare(0, 4, "CCZ!") != 0) return {};
    uLongf length = 0;
    // The unpacked length stands in the header's last four bytes, highest byte first. It sets the
    // size of the buffer that zlib unpacks into.
    for (int i = 12; i < 16; ++i) length = (length << 8) | static_cast<unsigned char>(ccz[i]);
    std::vector<unsigned char> pvr(length);
    // zlib updates the length to the number of bytes it really wrote. The 52 bytes asked for are
    // the header of a version 2 PVR; with fewer there would be no width to read and no pixels
    // after it.
    if (uncompress(pvr.data(), &length, reinterpret_cast<const Bytef*>(ccz.data() + 16), ccz.size() - 16) != Z_OK ||
        length < 52)
        return {};
    // The PVR header is little-endian, in contrast to the CCZ header around it. The bytes 00 02 00
    // 00 make 512.
    const auto le32 = [&pvr](std::size_t at) {
        return static_cast<int>(pvr[at] | pvr[at + 1] << 8 | pvr[at + 2] << 16 | pvr[at + 3] << 24);
    };
    // The version 2 header holds its own length at offset 0, the height at 4 and the width at 8.
    // Only the width is needed, to step from one row of pixels to the next.
    width = le32(8);
    return std::vector<unsigned char>(pvr.begin() + 52, pvr.begin() + static_cast<std::ptrdiff_t>(length));
}

/// The ink mask (opaque or not) of the width x height frame at the top left of an atlas.
std::vector<unsigned char> frameMask(const std::vector<unsigned char>& rgba, int atlasWidth, int width, int height) {
    std::vector<unsigned char> mask(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The position of the alpha byte: four bytes to a pixel, with alpha as the last. In an
            // atlas 64 pixels wide, the pixel x = 2, y = 1 is number 66 and its alpha byte is at
            // 267.
            const std::size_t at = (static_cast<std::size_t>(y) * atlasWidth + x) * 4 + 3;
            // A position past the end of the picture is left at 0, so a texture that is too small
            // gives a mask with missing ink and fails the comparison. Any alpha above 0 becomes
            // 255, which makes the masks comparable with plain equality.
            if (at < rgba.size() && rgba[at] != 0) mask[static_cast<std::size_t>(y) * width + x] = 255;
        }
    return mask;
}

// The fighters are drawn in their kinds' silhouettes: the served beast bodies (a wolf's, a bear's),
// the dragon's and the default bodies read back from their textures hold the kinds' outlines in their movies'
// colours, and resampled to one box the kinds' masks differ, not only their colours.
TEST(GeneratedContent, TheFightersBodiesCarryTheirKindsSilhouettes) {
    namespace dc = qm::devcontent;
    constexpr int kSide = 32;
    // A mask resampled to the common box (nearest pixel).
    const auto resampled = [](const std::vector<unsigned char>& mask, int width, int height) {
        std::vector<unsigned char> out(kSide * kSide, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                out[static_cast<std::size_t>(y) * kSide + x] =
                    mask[static_cast<std::size_t>(y * height / kSide) * width + x * width / kSide];
        return out;
    };
    // One mask for each kind of figure. Several movies may show the same kind in different
    // colours; they write the same entry again, so the map grows by kinds and not by movies.
    std::map<dc::FigureKind, std::vector<unsigned char>> kinds;
    for (const dc::BotMovieFacts& movie : dc::kBotMovies) {
        // People have no beast body. Their outline is taken from the default bodies further down.
        if (movie.figure == dc::FigureKind::Person) continue;
        SCOPED_TRACE(movie.name);
        const auto body = tarMembers(readBytes(bin() + "/devserver/content/" + dc::beastBodyPath(movie.name)));
        ASSERT_EQ(body.count("skin.pvr.ccz"), 1u);
        EXPECT_NE(body.count("actions.baf") ? body.at("actions.baf").find("attack_1") : std::string::npos,
                  std::string::npos);
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("skin.pvr.ccz"), width);
        ASSERT_GT(width, 0);
        const dc::BeastBodyBox box = dc::beastBodyBox(movie.figure);
        const std::vector<unsigned char> mask = frameMask(rgba, width, box.width, box.height);
        // The mask read back from the served texture must equal the coverage that the figure code
        // draws at the same size. This compares the outline alone; the colour is checked at a
        // single point below.
        EXPECT_EQ(mask, dc::figureCoverage(movie.figure, box.width, box.height));
        const auto [u, v] = dc::figureBodyPoint(movie.figure);
        // The figure gives a point on its body as fractions of the box. They are scaled to a pixel
        // of the frame, while the row step uses the atlas width, because the frame is only the top
        // left corner of the atlas.
        const std::size_t at = (static_cast<std::size_t>(v * box.height) * width + static_cast<std::size_t>(u * box.width)) * 4;
        EXPECT_EQ((std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2]}), (std::vector<int>{movie.r, movie.g, movie.b}));
        // Bodies of different size can't be compared pixel by pixel, so each mask is brought to
        // the common 32 x 32 box before it is kept for the comparison of the kinds.
        kinds[movie.figure] = resampled(mask, box.width, box.height);
    }
    for (int gender : {dc::kMale, dc::kFemale}) {
        const auto body = tarMembers(readBytes(bin() + "/" + dc::defaultBodyPath(gender)));
        ASSERT_EQ(body.count("atlas.pvr.ccz"), 1u) << gender;
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("atlas.pvr.ccz"), width);
        const std::vector<unsigned char> mask = frameMask(rgba, width, dc::kBodyWidth, dc::kBodyHeight);
        EXPECT_EQ(mask, dc::figureCoverage(dc::FigureKind::PersonBody, dc::kBodyWidth, dc::kBodyHeight)) << gender;
        kinds[dc::FigureKind::PersonBody] = resampled(mask, dc::kBodyWidth, dc::kBodyHeight);
    }
    {
        const auto body = tarMembers(readBytes(bin() + "/devserver/content/" + dc::dragonBodyPath(dc::kStartDragonBotTplId)));
        ASSERT_EQ(body.count("skin.pvr.ccz"), 1u) << "the dragon";
        int width = 0;
        const std::vector<unsigned char> rgba = atlasPixels(body.at("skin.pvr.ccz"), width);
        const std::vector<unsigned char> mask = frameMask(rgba, width, dc::kDragonBodyWidth, dc::kDragonBodyHeight);
        EXPECT_EQ(mask, dc::figureCoverage(dc::FigureKind::Dragon, dc::kDragonBodyWidth, dc::kDragonBodyHeight));
        kinds[dc::FigureKind::Dragon] = resampled(mask, dc::kDragonBodyWidth, dc::kDragonBodyHeight);
    }
    ASSERT_EQ(kinds.size(), 4u) << "a person, a wolf, a bear and a dragon";
    for (const auto& [a, maskA] : kinds)
        for (const auto& [b, maskB] : kinds) {
            // Takes each pair of different kinds once. For the four kinds that makes six
            // comparisons.
            if (a >= b) continue;
            // Two masks are compared by what they share against what they cover together. With 500
            // pixels covered by either, fewer than 350 may be covered by both. Two recoloured
            // copies of one outline would share all their pixels and fail.
            int both = 0, either = 0;
            for (std::size_t i = 0; i < maskA.size(); ++i) {
                both += maskA[i] != 0 && maskB[i] != 0;
                either += maskA[i] != 0 || maskB[i] != 0;
            }
            EXPECT_LT(both, either * 7 / 10) << static_cast<int>(a) << " and " << static_cast<int>(b);
        }
}

// The kit's sword dresses the fighter as a sword held in the hand: its served part frame is the
// sword's silhouette (the blade's lit half in the item's colour, the other in its shade), and in
// the skeleton its grip lies over the right hand at the end of the body's arm, not beside it.
TEST(GeneratedContent, TheKitsSwordIsASwordHeldInTheFightersHand) {
    namespace dc = qm::devcontent;
    int sword = 0;
    // Finds the kit's sword by the part it dresses and not by a fixed template. The starting value
    // of 0 stays if the kit has no weapon, which the check below catches.
    for (int tpl : dc::kStartKit)
        if (std::string(dc::itemPack(tpl).part) == "weapon1") sword = tpl;
    ASSERT_NE(sword, 0);
    const dc::ItemPackFacts pack = dc::itemPack(sword);
    const auto members = tarMembers(readBytes(bin() + "/devserver/content/" + pack.path));
    ASSERT_EQ(members.count("atlas.pvr.ccz"), 1u) << pack.path;
    int atlasWidth = 0;
    const std::vector<unsigned char> rgba = atlasPixels(members.at("atlas.pvr.ccz"), atlasWidth);
    ASSERT_GE(atlasWidth, dc::kWeaponWidth);
    const std::vector<unsigned char> mask = frameMask(rgba, atlasWidth, dc::kWeaponWidth, dc::kWeaponHeight);
    // The sword's outline has to be right before anything is measured on it, as all the rows and
    // columns found below are taken from this mask.
    ASSERT_EQ(mask, dc::figureCoverage(dc::FigureKind::Sword, dc::kWeaponWidth, dc::kWeaponHeight));
    const auto colourAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * atlasWidth + x) * 4;
        return std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2]};
    };
    const dc::AtlasColour shade = dc::weaponShade(pack.colour);
    // A row a third of the way down is taken for the blade, and the middle column splits it: the
    // column just left of the middle must have the item's colour and the middle one the darker
    // shade.
    const int bladeRow = dc::kWeaponHeight / 3, mid = dc::kWeaponWidth / 2;
    EXPECT_EQ(colourAt(mid - 1, bladeRow), (std::vector<int>{pack.colour.r, pack.colour.g, pack.colour.b}));
    EXPECT_EQ(colourAt(mid, bladeRow), (std::vector<int>{shade.r, shade.g, shade.b}));

    // The grip: the rows under the crossguard (the widest rows) narrower than the blade, in
    // fighter coordinates (x right of the feet, y up from them; the frame centred on its record).
    const auto widthOf = [&](const std::vector<unsigned char>& m, int w, int row, int from, int to) {
        // Gives the first and the last inked column of a row between two limits, or -1 for both if
        // the row is empty there. The same search serves the sword and the body's arm.
        int first = -1, last = -1;
        for (int x = from; x < to; ++x)
            if (m[static_cast<std::size_t>(row) * w + x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        return std::pair<int, int>{first, last};
    };
    const auto inkOf = [&](int row) {
        const auto [first, last] = widthOf(mask, dc::kWeaponWidth, row, 0, dc::kWeaponWidth);
        // The width runs from the first to the last inked column with both included, so columns 3
        // to 7 make 5. Gaps in between are counted too. An empty row gives 0.
        return first < 0 ? 0 : last - first + 1;
    };
    int guardRow = 0;
    // The widest row is the crossguard. Only a strictly wider row replaces the one found, so among
    // equal rows the topmost one stays.
    for (int row = 0; row < dc::kWeaponHeight; ++row)
        if (inkOf(row) > inkOf(guardRow)) guardRow = row;
    int gripTop = -1, gripBottom = -1;
    // Looks below the crossguard for rows that have ink but are narrower than the blade. Wide or
    // empty rows are skipped before the grip begins; after it has begun, the first such row ends
    // the search, so the pommel isn't taken for a part of the grip.
    for (int row = guardRow + 1; row < dc::kWeaponHeight; ++row) {
        if (inkOf(row) == 0 || inkOf(row) >= inkOf(bladeRow)) {
            if (gripTop >= 0) break;
            continue;
        }
        if (gripTop < 0) gripTop = row;
        gripBottom = row;
    }
    ASSERT_GE(gripTop, 0);
    const auto [gripFirst, gripLast] = widthOf(mask, dc::kWeaponWidth, gripTop, 0, dc::kWeaponWidth);
    // The frame is centred on the weapon's point in the skeleton, so its left edge is half a width
    // to the left and its top half a height up. In these coordinates y grows upwards while picture
    // rows grow downwards.
    const float left = dc::kWeaponPartX - dc::kWeaponWidth / 2.f, top = dc::kWeaponPartY + dc::kWeaponHeight / 2.f;
    const float gripLeft = left + gripFirst, gripRight = left + gripLast + 1;
    // Row r of the picture reaches from top - r down to top - r - 1. The grip therefore starts at
    // the upper edge of its first row and ends at the lower edge of its last one, which explains
    // the extra 1.
    const float gripHigh = top - gripTop, gripLow = top - gripBottom - 1;

    // The hand: the lowest ink of the body's right arm (right of the hips), the body frame's top
    // left at (-16, 96) as the skeleton places it.
    const std::vector<unsigned char> body =
        dc::figureCoverage(dc::FigureKind::PersonBody, dc::kBodyWidth, dc::kBodyHeight);
    // Only the rightmost fifth of the body's frame is searched, so that the legs and the trunk
    // don't count as ink of the arm.
    const int armFrom = dc::kBodyWidth * 4 / 5;
    int handRow = -1;
    // No early exit here: each inked row overwrites the one before, so the lowest one remains.
    // That is the end of the arm, where the hand is.
    for (int row = 0; row < dc::kBodyHeight; ++row)
        if (widthOf(body, dc::kBodyWidth, row, armFrom, dc::kBodyWidth).first >= 0) handRow = row;
    ASSERT_GE(handRow, 0);
    const auto [handFirst, handLast] = widthOf(body, dc::kBodyWidth, handRow, armFrom, dc::kBodyWidth);
    // The centre of the hand. Columns 28 to 31 cover the pixels from 28 to 32, so their middle is
    // (28 + 31 + 1) / 2 = 30 and x is -16 + 30 = 14. For a row 50, the middle of the pixel gives y
    // = 96 - 50.5 = 45.5.
    const float handX = -16.f + (handFirst + handLast + 1) / 2.f, handY = 96.f - handRow - 0.5f;
    // Sideways the hand may be one unit off the grip's edges; in height it has to lie strictly
    // within the grip's span. A sword drawn beside the hand fails on one of these four lines.
    EXPECT_GE(handX, gripLeft - 1.f);
    EXPECT_LE(handX, gripRight + 1.f);
    EXPECT_LE(handY, gripHigh);
    EXPECT_GE(handY, gripLow);
}

// The served bot movies are the figures' movies: each kind's silhouette in its box.
TEST(GeneratedContent, TheBotMoviesAreTheirKindsFigures) {
    namespace dc = qm::devcontent;
    for (const dc::BotMovieFacts& movie : dc::kBotMovies) {
        // The expected movie is built here from the same facts the generator has: the kind's box,
        // the colour and the figure. The result is compared byte for byte, so any change in how
        // the movie is written shows, even if it looks the same.
        dc::BotMovieLook look;
        look.width = dc::botBodyBox(movie.figure).width;
        look.height = dc::botBodyBox(movie.figure).height;
        look.r = movie.r;
        look.g = movie.g;
        look.b = movie.b;
        look.figure = movie.figure;
        const auto expected = dc::swfBotMovie(look);
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::botMoviePath(movie.name)),
                  std::string(expected.begin(), expected.end()))
            << movie.name;
    }
    // The beasts stand in boxes wider than tall, a person taller than wide.
    EXPECT_GT(dc::botBodyBox(dc::FigureKind::Wolf).width, dc::botBodyBox(dc::FigureKind::Wolf).height);
    EXPECT_GT(dc::botBodyBox(dc::FigureKind::Bear).width, dc::botBodyBox(dc::FigureKind::Bear).height);
    EXPECT_LT(dc::botBodyBox(dc::FigureKind::Person).width, dc::botBodyBox(dc::FigureKind::Person).height);
}

// The fight scene's files: a placeholder for every "fightPreloader" (as the body names it), the
// lone monsters drawn as tinted skeletons or beasts, the fight actions with the frame flags the scene times
// its blows by, the floating numbers' locale icons in every locale atlas, the damage types' served
// big icons and every fight sound's served file.
TEST(GeneratedContent, TheFightSceneFindsItsBodiesIconsAndSounds) {
    namespace dc = qm::devcontent;
    const core::Amf bots = load("data/botTpls.amf");
    int loneMonsters = 0;
    for (auto it = bots.membersBegin(); it != bots.membersEnd(); ++it) {
        const core::Amf& bot = it->second;
        // Only the bots that fight by themselves name a placeholder. Dragons, dragonforms and
        // other bodies in the table are passed over, and the count after the loop pins how many
        // are left.
        if (!bot.hasKey("fightPreloader")) continue;
        std::string ghost = bot.get("fightPreloader").toString();
        // The row holds a gender or a mount while the files are named for the figures, so "male"
        // is looked up as "man", "female" as "woman" and "mount" as "man_mount". Any other text is
        // used as it is.
        ghost = ghost == "male" ? "man" : ghost == "female" ? "woman" : ghost == "mount" ? "man_mount" : ghost;
        EXPECT_FALSE(readBytes(bin() + "/" + dc::ghostBodyPath(ghost)).empty()) << it->first;
        // A person is a skeleton; a beast fights in a body of its own.
        const dc::BotMovieFacts* movie = nullptr;
        // The movie is found again from the path in the row. That gives the figure's kind, which
        // decides whether the row must name a beast's body or leave the field empty.
        for (const dc::BotMovieFacts& m : dc::kBotMovies)
            if (dc::botMoviePath(m.name) == bot.get("areaSwf").toString()) movie = &m;
        ASSERT_TRUE(movie) << it->first;
        EXPECT_EQ(bot.get("fightSwfMobile").toString(),
                  movie->figure == dc::FigureKind::Person ? std::string() : dc::beastBodyPath(movie->name))
            << it->first;
        EXPECT_EQ(bot.get("tint").toString().size(), 7u) << it->first;
        EXPECT_DOUBLE_EQ(bot.get("fightSwfScale").toDouble(), 1.0);
        ++loneMonsters;
    }
    EXPECT_EQ(loneMonsters, 3 + static_cast<int>(std::size(dc::kPackMembers)) + 1);  // and the Тролль
    for (const char* name : dc::kGhostNames) {
        // Each placeholder archive is opened and must hold exactly two frames, a body and a head;
        // an additional frame fails as much as a missing one.
        const auto ghost = tarMembers(readBytes(bin() + "/" + dc::ghostBodyPath(name)));
        EXPECT_EQ(frameNames(ghost.count("skin.pvr.plist") ? ghost.at("skin.pvr.plist") : ""),
                  (std::set<std::string>{"ghost_body.png", "ghost_head.png"}))
            << name;
    }
    for (const char* path : dc::kEffectVideoPaths) {
        const auto video = tarMembers(readBytes(bin() + "/" + path));
        EXPECT_EQ(frameNames(video.count("atlas.plist") ? video.at("atlas.plist") : "").size(),
                  static_cast<std::size_t>(dc::kEffectVideoFrames))
            << path;
    }

    // The actions and the flags the scene reads: contact 0x02 and centre 0x08 of the attack, the
    // own contact 0x80 of the block and the dodge.
    struct Flag {
        // One expected frame flag: the action, the step of the animation it is set on and the bits
        // it has. "attack_1" is listed twice, since it carries two flags on different steps.
        const char* action;
        int step;
        unsigned flags;
    };
    const Flag flags[] = {{"attack_1", 8, 0x02}, {"attack_1", 5, 0x08}, {"block", 4, 0x80}, {"dodge", 3, 0x80}};
    for (const Flag& flag : flags) {
        // An action has room for two flagged steps. It is enough that one of the two has both the
        // step and the bits asked for, so their order in the facts doesn't matter.
        bool found = false;
        for (const dc::FighterActionFacts& facts : dc::fighterActions())
            if (facts.name == std::string(flag.action))
                found = (facts.flagStep == flag.step && facts.flags == flag.flags) ||
                        (facts.secondFlagStep == flag.step && facts.secondFlags == flag.flags);
        EXPECT_TRUE(found) << flag.action << " " << flag.step;
    }
    for (int gender : {dc::kMale, dc::kFemale}) {
        const std::string served = readBytes(bin() + "/devserver/content/" + dc::skeletonFilePath(gender));
        // The served file is compared whole with what the generator builds for the gender, and
        // then opened to look for the name of each action in its animations.
        EXPECT_EQ(served, dc::skeletonFile(gender)) << gender;
        const auto skeleton = tarMembers(served);
        const std::string baf = skeleton.count("actions.baf") ? skeleton.at("actions.baf") : "";
        for (const dc::FighterActionFacts& facts : dc::fighterActions())
            EXPECT_NE(baf.find(facts.name), std::string::npos) << facts.name;
    }

    for (const char* lang : kLanguages) {
        // Each language has a locale atlas of its own, and the frames' names include the language.
        // An icon added for one language only is reported for the others.
        const std::set<std::string> frames =
            frameNames(readBytes(bin() + "/static/data/atlas_locale_" + lang + ".plist"));
        for (const char* icon : {"dodge.png", "reflection.png", "block.png", "absorption.png", "mastery.png",
                                 "disorientation.png"})
            EXPECT_EQ(frames.count(std::string("static/data/locale_") + lang + "/gui/" + icon), 1u) << lang << icon;
    }
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* frame : {"static/data/gui/fight/nums/s_wminus.png", "static/data/gui/fight/nums/g4.png",
                              "static/data/gui/fight/nums/s_c9.png", "static/data/gui/fight/shield.png"})
        EXPECT_EQ(gui.count(frame), 1u) << frame;

    const core::Amf dmgTypes = load("data/dmgTypes.amf");
    EXPECT_EQ(idsOf(dmgTypes), (std::set<int>{1, 2, 3}));
    for (auto it = dmgTypes.membersBegin(); it != dmgTypes.membersEnd(); ++it) {
        EXPECT_EQ(it->second.get("code").toInt(), std::atoi(it->first.c_str()));
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + it->second.get("bigIcon").toString()).empty())
            << it->first;
    }

    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    std::set<std::string> titles;
    // Each fight sound is a copy of one test tone. Comparing the bytes shows both that the file is
    // served and that it is complete.
    const std::string tone = readBytes(QM_CONTENT_TEST_TONE_FILE);
    for (auto it = sounds.membersBegin(); it != sounds.membersEnd(); ++it) {
        titles.insert(it->second.get("title").toString());
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + it->second.get("fileDesktop").toString()), tone)
            << it->first;
    }
    for (const char* title : {"enter", "attack_voice_2_female", "attack_swing_body", "wound_3_male",
                              "attack_contact_derm_vs_body", "block_body_vs_body", "die_male"})
        EXPECT_EQ(titles.count(title), 1u) << title;
    const core::Amf packs = load("data/fightSoundsPackMobile.amf");
    const core::Amf& pack = packs.get(std::to_string(dc::kFightSoundPackId));
    int packSounds = 0;
    // A pack lists its sounds by id, and each has to be a row of the sounds' table. The counter is
    // raised in the loop's header, so it counts entries whether or not they were found.
    for (auto it = pack.get("sounds").membersBegin(); it != pack.get("sounds").membersEnd(); ++it, ++packSounds)
        EXPECT_TRUE(sounds.hasKey(std::to_string(it->second.toInt()))) << it->first;
    EXPECT_EQ(packSounds, 3);
}

// Width and height from a PNG header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // Anything too short for a size or without the signature gives 0 x 0. No real picture has that
    // size, so a missing file fails each comparison made with the result.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // The bytes are made unsigned before they are shifted and joined, highest first. A signed char
    // above 127 would otherwise fill the higher bits with ones.
    auto be = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// Parses "{{x,y},{w,h}}".
bool frameRect(const std::string& text, int (&r)[4]) {
    // The conversion counts the numbers it could read, and only all four make a rectangle. For
    // "{{3,4},{10,20}}" it returns 4 with x = 3, y = 4, a width of 10 and a height of 20; for
    // "{{3,4}}" it returns 2 and the result is false.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r[0], &r[1], &r[2], &r[3]) == 4;
}

// Reads the GUI atlas and the atlas of each language with the client's own property list reader,
// and compares the frames with the real size of the picture beside the list. The particle file is
// read with its own reader at the end.
TEST(GeneratedContent, AtlasesParseAndEveryFrameLiesInsideItsPicture) {
    std::vector<std::string> stems = {"atlas_gui"};
    for (const char* lang : kLanguages) stems.push_back(std::string("atlas_locale_") + lang);
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        const std::string plist = readBytes(bin() + "/static/data/" + stem + ".plist");
        const auto [width, height] = pngSize(readBytes(bin() + "/static/data/" + stem + ".png"));
        ASSERT_GT(width, 0);
        const Utils::PlistDictPtr dict =
            Utils::parsePlist(cocos2d::CCData::createWithCopy(plist.data(), plist.size()));
        ASSERT_TRUE(dict);
        const auto metadata = boost::any_cast<Utils::PlistDictPtr>(dict->at("metadata"));
        // The list names its texture without a folder. It has to be the picture of the same stem,
        // or the frames would be cut from another one.
        EXPECT_EQ(boost::any_cast<std::string>(metadata->at("textureFileName")), stem + ".png");
        const auto frames = boost::any_cast<Utils::PlistDictPtr>(dict->at("frames"));
        ASSERT_FALSE(frames->empty());
        for (const auto& [name, value] : *frames) {
            const auto frame = boost::any_cast<Utils::PlistDictPtr>(value);
            int r[4];
            ASSERT_TRUE(frameRect(boost::any_cast<std::string>(frame->at("frame")), r)) << name;
            // A frame needs a positive size and must lie wholly on the picture; touching the right
            // or the lower edge is allowed. On a picture 100 wide, x = 90 with a width of 10
            // passes and with 11 fails.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= width &&
                        r[1] + r[3] <= height)
                << name;
        }
        // Only the GUI atlas has a list of frames in the generator to compare with. The locale
        // atlases are checked for the frames they have, not for the ones they should have.
        if (stem == "atlas_gui") {
            for (const auto& f : qm::devcontent::guiAtlasFrames())
                EXPECT_EQ(frames->count(f.name), 1u) << f.name;
        }
    }
    {
        // The GUI particles load with the client's reader and hold the effects the client plays.
        const std::string ptc = readBytes(bin() + "/static/data/particles/qmr_fx.ptc");
        particles::PtcFile file;
        std::string error;
        // The reader gets the raw bytes and their length, and gives its reason in the error text.
        // The ASSERT is needed because the emitters' names are read from the result right after
        // it.
        ASSERT_TRUE(particles::readPtcFile(reinterpret_cast<const unsigned char*>(ptc.data()), ptc.size(),
                                           file, error))
            << error;
        std::vector<std::string> names;
        for (const auto& e : file.emitters) names.push_back(e.name);
        // The order counts too: a vector is compared, and not a set.
        EXPECT_EQ(names, (std::vector<std::string>{"tap_uni", "fight_2150ms", "userinfo_bg"}));
        EXPECT_EQ(file.atlas, "qmr_fx.png");
    }
    EXPECT_GT(pngSize(readBytes(bin() + "/static/data/particles/qmr_fx.png")).first, 0);
}

// Teleports and the links that ask first: the settings, the stacked teleport item and its real-money
// offer, the confirmation and its links, and the served NPC and location pictures.
// The global store's special offers carry their facts as the client reads them; the fair token
// is a stacked template behind badge 1; the discount's chat picture is served.
TEST(GeneratedContent, TheSpecialStoreOffersCarryTheirFields) {
    namespace dc = qm::devcontent;
    const core::Amf offers = load("data/npcItems.amf");
    const core::Amf npcs = load("data/npcs.amf");
    const int global = load("data/settings.amf").get("globalStoreNpc").toInt();
    for (int id : {dc::kSingleShopOfferId, dc::kRealShopOfferId, dc::kBestDealShopOfferId, dc::kDiscountShopOfferId,
                   dc::kMinLevelShopOfferId, dc::kBadgeShopOfferId}) {
        SCOPED_TRACE(id);
        const core::Amf& offer = offers.get(std::to_string(id));
        ASSERT_TRUE(offer.isArray());
        // These offers belong to the same array as the ordinary ones, where an offer's id is its
        // position counted from 1.
        EXPECT_EQ(offer.get("npcId").toInt(), dc::kShopOffers[id - 1].npcId);
        EXPECT_EQ(offer.get("npcId").toInt(), global);
        EXPECT_TRUE(npcs.hasKey(std::to_string(offer.get("npcId").toInt())));
    }
    EXPECT_TRUE(offers.get(std::to_string(dc::kSingleShopOfferId)).get("single").toBool());
    // The first, ordinary offer must not have the key at all. This shows that the generator writes
    // the flag for the special offer alone and not a false for the rest.
    EXPECT_FALSE(offers.get("1").hasKey("single"));
    EXPECT_EQ(offers.get(std::to_string(dc::kRealShopOfferId)).get("moneyType").toInt(), 2);
    EXPECT_EQ(offers.get(std::to_string(dc::kBestDealShopOfferId)).get("condBestDeal").get("func").toString(),
              "cond.ctrue");
    const core::Amf& discount = offers.get(std::to_string(dc::kDiscountShopOfferId));
    EXPECT_EQ(discount.get("discount").toInt(), 15);
    EXPECT_EQ(discount.get("discountBgIcon").toString(), dc::kDiscountPictureCode);
    // The condition is a small tree: "cond.ge" with two arguments, the first calling "value.level"
    // and the second holding the number 5 one level further down. It reads as "the character's
    // level is at least 5".
    const core::Amf& bound = offers.get(std::to_string(dc::kMinLevelShopOfferId)).get("condBuy");
    EXPECT_EQ(bound.get("func").toString(), "cond.ge");
    EXPECT_EQ(bound.get("a.0").get("func").toString(), "value.level");
    EXPECT_EQ(bound.get("a.1").get("a.0").toInt(), 5);
    const core::Amf& paid = offers.get(std::to_string(dc::kBadgeShopOfferId));
    EXPECT_EQ(paid.get("badge").toInt(), dc::kFairBadgeId);

    const core::Amf badges = load("data/badges.amf");
    const core::Amf& badge = badges.get(std::to_string(dc::kFairBadgeId));
    // The badge points at the token's template, and the token must be stacked both in the table
    // and for the double, because a price in badges is paid with a number of them.
    EXPECT_EQ(badge.get("itemTplId").toInt(), dc::kFairTokenItemTpl);
    EXPECT_EQ(badge.get("title").toString(), "Жетон ярмарки");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf& token = tpls.get(std::to_string(dc::kFairTokenItemTpl));
    EXPECT_EQ(token.get("title").toString(), "Жетон ярмарки");
    EXPECT_TRUE(token.get("stacked").toBool());
    EXPECT_TRUE(dc::itemStacked(dc::kFairTokenItemTpl));
    const core::Amf pictures = load("data/chatPictures.amf");
    const core::Amf& picture = pictures.get(dc::kDiscountPictureCode);
    EXPECT_EQ(picture.get("urlMobile").toString(), dc::kDiscountPicturePath);
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::kDiscountPicturePath).substr(1, 3), "PNG");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + badge.get("pictureMobile").toString()).substr(1, 3), "PNG");
}

// Goes through the settings for teleports, the scroll and its offer, the two links that ask before
// they move the character, and finally the pictures of the NPCs and the locations.
TEST(GeneratedContent, TeleportsAndConfirmedLinksHaveTheirRecordsAndPictures) {
    namespace dc = qm::devcontent;
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("globalStoreNpc").toInt(), dc::kShopNpcId);
    EXPECT_EQ(settings.get("minTeleportLevel").toInt(), 1);
    EXPECT_EQ(settings.get("teleportItemTplId").toInt(), dc::kTeleportItemTpl);
    // The value must be a table and have no members: "no template is excluded" is written as an
    // empty list. Checking the emptiness alone might also pass for a missing value.
    EXPECT_TRUE(settings.get("noTeleportItemTpls").isArray());
    EXPECT_TRUE(settings.get("noTeleportItemTpls").members().empty());

    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf& scroll = tpls.get(std::to_string(dc::kTeleportItemTpl));
    EXPECT_EQ(scroll.get("title").toString(), "Свиток перемещения");
    EXPECT_TRUE(scroll.get("stacked").toBool());
    EXPECT_EQ(scroll.get("realPrice").toInt(), 5);
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + scroll.get("picture").toString()).substr(1, 3),
              "PNG");
    // The double stacks exactly the templates the generator calls stacked.
    for (int id = 1; id <= dc::kGeneratedItemTpls; ++id)
        EXPECT_EQ(tpls.get(std::to_string(id)).get("stacked").toBool(), dc::itemStacked(id)) << id;

    // One real-money offer of the scroll at the store.
    const core::Amf offers = load("data/npcItems.amf");
    // Offers come from two arrays, the store's and the spell book's, and the total must be their
    // sum. An offer written from anywhere else shows up here.
    EXPECT_EQ(offers.members().size(), std::size(dc::kShopOffers) + std::size(dc::kBookShopOffers));
    int scrollOffers = 0;
    for (auto it = offers.membersBegin(); it != offers.membersEnd(); ++it) {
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
    const core::Amf& confirmed = links.get(std::to_string(dc::confirmedLinkId(dc::kAreaCount)));
    EXPECT_EQ(confirmed.get("areaLinkConfirmationId").toInt(), dc::kLinkConfirmationId);
    EXPECT_EQ(confirmed.get("toId").toInt(), 2);
    // The whole text is compared, since the position and the colour of the button are only given
    // there. Moving the button in the generator needs the same change here.
    EXPECT_EQ(confirmed.get("clientData").toString(), "{type: button, buttonType: DarkGreen, x: 80, y: 360}");
    const core::Amf& asking = links.get(std::to_string(dc::askingLinkId(dc::kAreaCount)));
    EXPECT_FALSE(asking.get("confirmText").toString().empty());
    EXPECT_EQ(asking.get("toId").toInt(), 4);
    EXPECT_EQ(asking.get("clientData").toString(), "{type: button, buttonType: DarkGreen, x: 650, y: 360}");

    // Every NPC has a served picture (the faction NPCs their figures); every location its map picture.
    const core::Amf npcs = load("data/npcs.amf");
    for (auto it = npcs.membersBegin(); it != npcs.membersEnd(); ++it) {
        const std::string picture = it->second.get("picture").toString();
        // An NPC's picture can come from two places. If the NPC is one of the faction figures, the
        // path given there is accepted; for the others it must be the path made from the NPC's id.
        bool faction = false;
        for (const auto& figure : dc::kFactionNpcs)
            if (figure.npcId == std::atoi(it->first.c_str())) faction = picture == figure.picture;
        EXPECT_TRUE(faction || picture == dc::npcPicturePath(std::atoi(it->first.c_str()))) << picture;
        // The size is read from the file's header, so a served picture of the wrong size fails
        // just as a missing one does, which reads as 0 x 0.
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

// Gives each test that runs the generator a new folder of its own and removes it afterwards. The
// tests can therefore write freely without touching the built content that the other tests read.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the six X in place, so the pattern has to be a writable array and not
        // a pointer to a literal. If it fails, the ASSERT in SetUp keeps GoogleTest from running
        // the test body.
        char pattern[] = "/tmp/qm_content_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

    // Options for a run that writes only under the temporary folder, while the fonts, the field
    // list and the test tone come from the build. The time is passed in, so a test decides what
    // the generator takes for "now" and the stamps can be foretold.
    qm::devcontent::GenerateOptions options(long long now) const {
        qm::devcontent::GenerateOptions o;
        o.resourceRoot = m_root + "/res";
        o.contentDir = m_root + "/content";
        o.fieldsFile = QM_CONTENT_FIELDS_FILE;
        o.font = bin() + "/fonts/DejaVuSans.ttf";
        o.cjkFont = bin() + "/fonts/wqy-microhei.ttc";
        o.testTone = QM_CONTENT_TEST_TONE_FILE;
        o.now = now;
        return o;
    }

    // The root of everything the test writes. It is set in SetUp and used for the cleanup, so a
    // test must not change it.
    std::string m_root;
};

// Runs the generator twice into the same folder with nothing changed but the clock. The
// configuration and the stamp book are compared byte by byte, and for one table the file's
// identity on disk is compared as well.
TEST_F(ContentFolder, ARunOverUnchangedContentChangesNoByteAndNoStamp) {
    std::string error;
    ASSERT_TRUE(qm::devcontent::generate(options(1000), error)) << error;
    const std::string config = readBytes(m_root + "/content/ru/Config.amf");
    const std::string stamps = readBytes(m_root + "/content/stamps.amf");
    ASSERT_FALSE(config.empty());
    struct stat before;
    ASSERT_EQ(::stat((m_root + "/content/data/areas.amf").c_str(), &before), 0);

    // The clock has moved on from 1000 to 5000. If a stamp were taken from the clock without
    // looking at the content, it would differ now and so would the configuration that lists it.
    ASSERT_TRUE(qm::devcontent::generate(options(5000), error)) << error;
    EXPECT_EQ(readBytes(m_root + "/content/ru/Config.amf"), config);
    EXPECT_EQ(readBytes(m_root + "/content/stamps.amf"), stamps);
    struct stat after;
    ASSERT_EQ(::stat((m_root + "/content/data/areas.amf").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // not rewritten
}

// Works on the stamp book directly, without the generator: two files are written and saved, then
// one of them is changed three times under different clocks while the other is written again with
// the same text.
TEST_F(ContentFolder, AChangedFileGetsALargerStampAndTheOthersKeepTheirs) {
    const std::string root = m_root + "/book";
    {
        // The book lives only inside these braces. The later ones start empty and have to get the
        // stamps from disk, as a new run of the generator would.
        qm::devcontent::StampBook book(root, 1000);
        EXPECT_EQ(book.write("data/a.amf", "one"), 1000);
        EXPECT_EQ(book.write("data/b.amf", "two"), 1000);
        std::string error;
        ASSERT_TRUE(book.save(error)) << error;
    }
    // The clock may stand still or run back: a change still gets a larger stamp.
    for (long long now : {1000LL, 900LL, 2000LL}) {
        SCOPED_TRACE(now);
        qm::devcontent::StampBook book(root, now);
        // Without loading, the book would know no earlier stamp and would take each file for a new
        // one. It has to come before the first write.
        book.load();
        const long long a = book.stampOf("data/a.amf");
        const long long changed = book.write("data/a.amf", "one, changed at " + std::to_string(now));
        // The larger of the clock and the last stamp plus one. The stamp starts at 1000: with the
        // clock still at 1000 it becomes 1001, with the clock back at 900 it becomes 1002, and at
        // 2000 it becomes 2000.
        EXPECT_EQ(changed, std::max(now, a + 1));
        // The unchanged file keeps the stamp of the very first run through all three clocks,
        // though it is handed to the book again each time.
        EXPECT_EQ(book.write("data/b.amf", "two"), 1000);
        std::string error;
        // The next pass of the loop reads what is saved here, so leaving this out would make it
        // start again from an older stamp.
        ASSERT_TRUE(book.save(error)) << error;
    }
    EXPECT_EQ(readBytes(root + "/data/a.amf"), "one, changed at 2000");
}

// Compares two worlds: the built one, whose mode is "en", and one generated here with an empty
// mode. Everything else in the options is the same.
TEST_F(ContentFolder, TheBankModeOptionPicksThePurchasePage) {
    namespace dc = qm::devcontent;
    // The built world keeps the card page; an empty mode gives the mobile page.
    EXPECT_EQ(load("data/settings.amf").get("bankMode").toString(), "en");
    qm::devcontent::GenerateOptions o = options(1000);
    o.bankMode = "";
    std::string error;
    ASSERT_TRUE(qm::devcontent::generate(o, error)) << error;
    core::Amf settings;
    ASSERT_TRUE(settings.loadFromFile(m_root + "/content/data/settings.amf"));
    // The key has to be written even when the mode is empty. The comparison below can't tell the
    // two cases apart by itself, hence the separate check.
    ASSERT_TRUE(settings.hasKey("bankMode"));
    EXPECT_EQ(settings.get("bankMode").toString(), "");
    for (const dc::PayTypeFacts& type : dc::kPayTypes) {
        SCOPED_TRACE(type.id);
        struct stat logo;
        // The logos of the payment types have to be written in the generated folder too, because
        // the page chosen by the empty mode shows them.
        EXPECT_EQ(::stat((m_root + "/content/" + dc::payTypeLogoPath(type.id)).c_str(), &logo), 0);
    }
}

// Pins the content behind the mobile purchase page: the payment types with their special flags,
// the currencies' formats, the fixed sums, and the clan exchanger with its rates and its link.
TEST(GeneratedContent, TheMobilePaymentTablesAndTheClanExchanger) {
    namespace dc = qm::devcontent;
    const core::Amf types = load("data/payTypes.amf");
    EXPECT_EQ(types.members().size(), std::size(dc::kPayTypes));
    // The types are looked up by named ids, and each one is checked for the flag that makes it
    // special, so that every variant of the page has a type to show it.
    const core::Amf a = types.get(std::to_string(dc::kPayTypeOffers));
    EXPECT_EQ(a.get("rate").toDouble(), 2.5);
    EXPECT_EQ(a.get("ante").toDouble(), 1.0);
    EXPECT_EQ(a.get("currency").toInt(), 1);
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypePhone)).get("phone").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeTerminal)).get("terminal").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeLink)).get("hideRealSelect").toBool());
    EXPECT_TRUE(types.get(std::to_string(dc::kPayTypeTest)).get("testMode").toBool());
    const core::Amf currencies = load("data/currencies.amf");
    // "%s" is the place for the amount. The sign stands before it for the first currency and after
    // it for the second, so the formats can't be replaced by a bare symbol.
    EXPECT_EQ(currencies.get("1").get("format").toString(), "$%s.");
    EXPECT_EQ(currencies.get("2").get("format").toString(), "%s руб.");
    EXPECT_EQ(load("data/urls.amf").get("money").get("url").toString(), "pay/money.php");
    const core::Amf payment = load("data/paymentSettings.amf");
    // The sums are one text separated by commas, compared whole with its closing -1.
    EXPECT_EQ(payment.get("fixPayments").toString(), "100,500,-1");
    EXPECT_EQ(payment.get("fixUserPayment").toInt(), 1000);
    EXPECT_EQ(payment.get("standartSums").get("10").toInt(), dc::kBankStandartItemSmall);
    EXPECT_EQ(payment.get("standartSums").get("50").toInt(), dc::kBankStandartItemBig);
    const core::Amf clan = load("data/clanSettings.amf");
    EXPECT_EQ(clan.get("minExchangeRate").toInt(), 100);
    EXPECT_EQ(clan.get("maxExchangeRate").toInt(), 1000);
    EXPECT_FALSE(clan.get("clanExchangerDescription").toString().empty());
    const core::Amf link = load("data/areaLinks.amf").get(std::to_string(dc::clanExchangerLinkId(dc::kAreaCount)));
    EXPECT_EQ(link.get("title").toString(), "Клановый меняла");
    EXPECT_EQ(link.get("fromId").toInt(), dc::kStartAreaId);
    EXPECT_NE(link.get("clientData").toString().find("module: clanexchanger"), std::string::npos);
}

// Breaks one input at a time and expects the run to report failure and to name the file in its
// message, so that whoever starts the generator can see which path was wrong.
TEST_F(ContentFolder, BadInputEndsTheRunWithAMessage) {
    std::string error;
    qm::devcontent::GenerateOptions o = options(1000);
    o.fieldsFile = m_root + "/missing.tsv";
    EXPECT_FALSE(qm::devcontent::generate(o, error));
    EXPECT_NE(error.find("missing.tsv"), std::string::npos) << error;

    // The options are built anew, so the wrong field list of the first case is gone. Otherwise the
    // run would end on that file and never get to the font.
    o = options(1000);
    o.font = m_root + "/no-font.ttf";
    EXPECT_FALSE(qm::devcontent::generate(o, error));
    EXPECT_NE(error.find("no-font.ttf"), std::string::npos) << error;
}

// The stances the double offers name "stands" records, the personal resurrection's template is
// written, the Тролль has its template and roams the first location, and the dragon settings'
// summon condition fails with its reason for a character without a dragon.
TEST(GeneratedContent, TheStancesTheResurrectionTheTrollAndTheSummonConditionAreWritten) {
    namespace facts = qm::devcontent;
    const core::Amf stands = load("data/stands.amf");
    // The stances are listed in the double's facts by attack, and each names a stance record.
    // Searching from the facts finds an attack whose record wasn't written.
    for (const facts::StanceAttackFact& stance : facts::kStanceAttacks)
        EXPECT_TRUE(stands.hasKey(std::to_string(stance.standId))) << stance.attackId;
    const core::Amf rise = load("data/itemTpls.amf").get(std::to_string(facts::kResurrectItemTpl));
    EXPECT_EQ(rise.get("title").toString(), facts::kResurrectTitle);
    EXPECT_EQ(rise.get("spellTargetType").toInt(), facts::kSpellTargetSelf);
    const core::Amf troll = load("data/botTpls.amf").get(std::to_string(facts::kTrollBotTplId));
    EXPECT_EQ(troll.get("title").toString(), "Тролль");
    EXPECT_EQ(troll.get("level").toInt(), facts::kTroll.level);
    // The Тролль's roaming bot has a fixed id here, row "13". Adding a bot before it in the facts
    // may move it, and then this line needs the new number.
    const core::Amf roaming = load("data/areaBots.amf").get("13");
    EXPECT_EQ(roaming.get("botTplId").toInt(), facts::kTrollBotTplId);
    EXPECT_EQ(roaming.get("areaId").toInt(), facts::kFightAreaId);
    const core::Amf condition = load("data/dragonSettings.amf").get("summonCond");
    // The condition wraps another one: "cond.err" has the question as its first argument and the
    // text to show as its second. The check goes through both, so the reason can't get lost.
    EXPECT_EQ(condition.get("func").toString(), "cond.err");
    EXPECT_EQ(condition.get("arg.0").get("func").toString(), "cond.userHasDragon");
    EXPECT_EQ(condition.get("arg.1").toString(), facts::kNoDragonSummonText);
}

// Follows the starting dragon from its template id to the title, the avatar's path and the served
// picture, and compares the price of a new name with the fact the double charges by.
TEST(GeneratedContent, TheStartingDragonHasItsTemplateAvatarAndRenamePrice) {
    namespace dc = qm::devcontent;
    EXPECT_EQ(load("data/dragonSettings.amf").get("renamePrice").toInt(), dc::kDragonRenamePrice);
    const core::Amf dragon = load("data/botTpls.amf").get(std::to_string(dc::kStartDragonBotTplId));
    EXPECT_EQ(dragon.get("title").toString(), dc::kStartDragonTitle);
    const std::string avatar = dragon.get("avatar").toString();
    EXPECT_EQ(avatar, dc::dragonAvatarPath(dc::kStartDragonBotTplId));
    const std::string png = readBytes(bin() + "/devserver/content/" + avatar);
    // The signature is compared with its first byte this time. The escape ends after "89" because
    // "P" isn't a hexadecimal digit, so the literal has exactly four characters.
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
}

// Covers what the fight screen loads besides the fighters: the links of the fight graph, the
// pack's tutorial, the warning for low health with its overlay, the music and the backdrop's tile.
TEST(GeneratedContent, TheFightScreensGraphTutorialSettingsMusicAndOverlayAreWritten) {
    namespace dc = qm::devcontent;
    // The graph's links leave points of the graph for others, and their icons are served.
    const core::Amf links = load("data/fightGraphLinks.amf");
    EXPECT_EQ(idsOf(links).size(), std::size(dc::kFightGraphLinks));
    std::set<int> points;
    // The points of the graph are the places some link starts from, taken from the facts. The rows
    // are compared with this set, and the starting point of the Тролль's fight has to be in it;
    // otherwise the fight would begin at a point without a way on.
    for (const dc::FightGraphLinkFacts& link : dc::kFightGraphLinks) points.insert(link.fromId);
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const core::Amf& link = it->second;
        EXPECT_EQ(points.count(link.get("fromId").toInt()), 1u) << it->first;
        EXPECT_GT(link.get("toId").toInt(), 0) << it->first;
        // A link must lead to another point, since one leading back to its own start would offer a
        // move that changes nothing.
        EXPECT_NE(link.get("toId").toInt(), link.get("fromId").toInt()) << it->first;
        EXPECT_FALSE(link.get("title").toString().empty());
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + link.get("icon").toString()).empty()) << it->first;
    }
    EXPECT_EQ(points.count(dc::kTrollStartPoint), 1u);
    // The pack's tutorial is a client tutorial of that name.
    const core::Amf tutorials = load("data/clientTutorials.amf");
    EXPECT_EQ(tutorials.get(dc::kPackTutorialName).get("code").toString(), dc::kPackTutorialName);
    EXPECT_EQ(load("data/fightSettings.amf").get("percentLowHpAlert").toInt(), dc::kPercentLowHpAlert);
    // The first location's fight music is served; the second names none.
    const core::Amf areas = load("data/areas.amf");
    EXPECT_EQ(areas.get("1").get("fightMusicDesktop").toString(), dc::kFirstAreaFightMusic);
    // The second location must name no music, so that the default music has a location where it is
    // used.
    EXPECT_TRUE(areas.get("2").get("fightMusicDesktop").toString().empty());
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + dc::kFirstAreaFightMusic), readBytes(QM_CONTENT_TEST_TONE_FILE));
    // The start sound and the default music are fight sounds.
    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    std::set<std::string> titles;
    for (auto it = sounds.membersBegin(); it != sounds.membersEnd(); ++it)
        titles.insert(it->second.get("title").toString());
    for (const char* title : {"battle_bg", "start_fight"}) EXPECT_EQ(titles.count(title), 1u) << title;
    // The low-health overlay is installed at its size, and the backdrop's tile is in the atlas.
    EXPECT_EQ(pngSize(readBytes(bin() + "/" + dc::kLowHpAlertPath)),
              (std::pair<int, int>{dc::kLowHpAlertWidth, dc::kLowHpAlertHeight}));
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    EXPECT_EQ(gui.count("static/data/gui/fight/tile2.png"), 1u);
}

// Parties: the manual template a player leads, the crew template the seaport names, the crew's
// roles in order with served pictures; the clan tax.
TEST(GeneratedContent, PartyTemplatesRolesSeaportAndClanSettingsHold) {
    namespace dc = qm::devcontent;
    const core::Amf templates = load("data/partyTpls.amf");
    ASSERT_EQ(idsOf(templates), (std::set<int>{dc::kManualPartyTplId, dc::kCrewPartyTplId}));
    const core::Amf& manual = templates.get(std::to_string(dc::kManualPartyTplId));
    EXPECT_TRUE(manual.get("manualMode").toBool());
    EXPECT_EQ(manual.get("maxUserCnt").toInt(), 5);
    EXPECT_FALSE(templates.get(std::to_string(dc::kCrewPartyTplId)).get("manualMode").toBool());
    // The crew's template is taken from the seaport's settings and not from the constant. The
    // roles below are compared with this value, which ties settings, template and roles together.
    const int crew = load("data/seaportSettings.amf").get("partyTplId").toInt();
    EXPECT_TRUE(templates.hasKey(std::to_string(crew)));

    const core::Amf roles = load("data/partyRoles.amf");
    ASSERT_EQ(idsOf(roles), (std::set<int>{1, 2}));
    // Collects the roles' places in the list. Two different values for two roles mean that their
    // order is definite.
    std::set<int> orders;
    for (const auto& [id, role] : roles.members()) {
        EXPECT_EQ(role.get("partyTplId").toInt(), crew) << id;
        orders.insert(role.get("order").toInt());
        const std::string picture = role.get("iconMobile").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + picture).substr(1, 3), "PNG") << picture;
    }
    EXPECT_EQ(orders.size(), 2u);

    const core::Amf clan = load("data/clanSettings.amf");
    EXPECT_EQ(clan.get("taxAmount").toInt(), dc::kClanTaxAmount);
    EXPECT_DOUBLE_EQ(clan.get("taxInterval").toDouble(), dc::kClanTaxInterval);
    EXPECT_EQ(clan.get("minUndissolveableLevel").toInt(), dc::kClanMinUndissolveableLevel);
}


// The paper doll has a cell for every generated slot: each slot's mask is a "slotMask" value,
// and the doll's frames are in the GUI atlas.
TEST(GeneratedContent, EverySlotHasASlotMaskNameAndTheDollHasItsFrames) {
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    std::set<int> values;
    const core::Amf& masks = enums.get("slotMask");
    for (auto it = masks.membersBegin(); it != masks.membersEnd(); ++it) values.insert(it->second.toInt());
    // A row with a "dragonMask" is a dragon's slot: its mask is a "dragonSlotMask" value, one
    // row per value.
    std::multiset<int> dragonRows;
    // The values that "dragonSlotMask" names. The rows are collected as a multiset beside it,
    // because a plain set would hide two rows for the same slot.
    std::set<int> dragonValues;
    const core::Amf& dragonMasks = enums.get("dragonSlotMask");
    for (auto it = dragonMasks.membersBegin(); it != dragonMasks.membersEnd(); ++it)
        dragonValues.insert(it->second.toInt());
    EXPECT_EQ(dragonValues.size(), 6u);
    int count = 0;
    // The counter is raised in the loop's header, so the rows that leave the body early with
    // continue are counted as well.
    for (auto it = slots.membersBegin(); it != slots.membersEnd(); ++it, ++count) {
        if (it->second.get("dragonMask").toInt() != 0) {
            EXPECT_EQ(dragonValues.count(it->second.get("dragonMask").toInt()), 1u) << it->first;
            dragonRows.insert(it->second.get("dragonMask").toInt());
            // A dragon's slot ends here. Its ordinary mask isn't looked at, since the dragon's
            // cells are found by their own group of names.
            continue;
        }
        // The mount's, the dragonform's and the ship's slots are named by their own masks.
        if (it->second.get("mountMask").toInt() != 0 || it->second.get("dragonFormMask").toInt() != 0 ||
            it->second.get("shipMask").toInt() != 0)
            continue;
        EXPECT_EQ(values.count(it->second.get("mask").toInt()), 1u) << it->first;
    }
    // Each named dragon slot must have exactly one row: 0 means a cell without a slot, and 2 means
    // two slots competing for the same cell.
    for (int value : dragonValues) EXPECT_EQ(dragonRows.count(value), 1u) << value;
    EXPECT_GE(count, 3);
    EXPECT_EQ(masks.get("rightHand").toInt(), 2);
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* name : {"static/data/gui/userInfo/cellLong.png", "static/data/gui/userInfo/cellSmall.png",
                             "static/data/gui/slots/smallQuestionIcon.png", "static/data/gui/slots/bigQuestionIcon.png",
                             "static/data/gui/userInfo/userInfoHall.jpg", "static/data/gui/userInfo/mountBg.jpg"})
        EXPECT_EQ(frames.count(name), 1u) << name;
}

// Collects the characteristics the templates really use and follows each to its record and its
// group, then looks at the group shown for dragons, at the healer's kind and at the gift a new
// character starts with.
TEST(GeneratedContent, SkillsGroupsTheHealersKindAndTheStartingGiftHold) {
    const core::Amf skills = load("data/skills.amf");
    const core::Amf groups = load("data/skillGroups.amf");
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf settings = load("data/settings.amf");
    // Every skill code of a template has its record, in a group that has a title.
    std::set<std::string> codes;
    for (auto it = items.membersBegin(); it != items.membersEnd(); ++it) {
        // The characteristics of a template are keyed by their code. The set gathers each code
        // once over all the templates, so the checks below are done per code and not per item.
        const core::Amf& own = it->second.get("skills");
        for (auto s = own.membersBegin(); s != own.membersEnd(); ++s) codes.insert(s->first);
        // Only the healer's kit is of the healer's kind.
        EXPECT_EQ(it->second.get("kindId").toInt() == settings.get("healerItemKindId").toInt(),
                  it->first == std::to_string(qm::devcontent::kHealerKitItemTpl))
            << it->first;
    }
    // The enchant window's metas add two of the characteristics.
    EXPECT_EQ(codes, (std::set<std::string>{"Защита", "Сила", "intuition", "strength"}));
    std::set<int> groupIds;
    for (const std::string& code : codes) {
        const core::Amf& skill = skills.get(code);
        ASSERT_TRUE(skill.isArray()) << code;
        EXPECT_TRUE(skill.get("visibility").toBool()) << code;
        // The groups are collected on the way. Four codes fall into three groups, so two of them
        // must share one, and the dragon's group has to be one of the three.
        groupIds.insert(skill.get("groupId").toInt());
        EXPECT_FALSE(groups.get(std::to_string(skill.get("groupId").toInt())).get("title").toString().empty());
    }
    EXPECT_EQ(groupIds.size(), 3u);
    EXPECT_TRUE(skills.get("Защита").get("percent").toBool());
    // The templates hold whole percents ("Защита" 6 reads "6.00 %").
    EXPECT_EQ(skills.get("Защита").get("showK").toDouble(), 1.0);
    EXPECT_EQ(skills.get("Сила").get("showRange").toDouble(), 0.2);
    const core::Amf& dragon = settings.get("dragonCharGroup");
    ASSERT_EQ(dragon.members().size(), 1u);
    // The setting is a table with a single entry, and its value is the group's id. The ASSERT
    // above makes it possible to read the first member without looking for its key.
    EXPECT_EQ(groupIds.count(dragon.membersBegin()->second.toInt()), 1u);
    EXPECT_NE(settings.get("healerItemKindId").toInt(), 0);
    // The starting gift's template, its type and its served picture.
    const core::Amf gift = load("data/giftTpls.amf").get(std::to_string(devcontent::kStartGiftTplId));
    ASSERT_TRUE(gift.isArray());
    EXPECT_EQ(gift.get("picture").toString(), devcontent::kStartGiftPicture);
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
        // A tutorial's key and its code are the same name. The double marks tutorials as done by
        // that name, so a difference would leave one undone.
        EXPECT_EQ(it->second.get("code").toString(), it->first);
    }
    // The list that new characters get is put together from three sources: the tutorials proper,
    // the clan's help topics and the reputations' topic. Comparing sets makes the check strict
    // both ways: a tutorial missing from the list would open for a new character, and a listed
    // name without a record would mark nothing.
    std::set<std::string> listed(std::begin(dc::kClientTutorialNames), std::end(dc::kClientTutorialNames));
    listed.insert(std::begin(dc::kClanHelpTopics), std::end(dc::kClanHelpTopics));
    listed.insert(dc::kReputationsHelpTopic);
    EXPECT_EQ(names, listed);
    const core::Amf& intro = tutorials.get(dc::kIntroTutorial);
    // The introduction names the bag's tutorial as the next one, and each has its own module
    // parameters. The two records together are the chain that the test looks for.
    EXPECT_EQ(intro.get("nextTutorialId").toString(), dc::kIntroBagTutorial);
    EXPECT_TRUE(intro.get("showTapText").toBool());
    EXPECT_EQ(intro.get("moduleParams").toString(), dc::kIntroModuleParams);
    EXPECT_EQ(tutorials.get(dc::kIntroBagTutorial).get("moduleParams").toString(), dc::kIntroBagModuleParams);
    // The introduction's task: hidden, its one goal asks for the introduction.
    const core::Amf task = load("data/tasks.amf").get(std::to_string(dc::kIntroTaskId));
    // The task that starts the introduction is hidden from the list. Its goal refers back to it by
    // id and carries the text that calls for the introduction.
    EXPECT_TRUE(task.get("hiddenInTaskList").toBool());
    const core::Amf goal = load("data/taskGoals.amf").get(std::to_string(dc::kIntroGoalId));
    EXPECT_EQ(goal.get("taskId").toInt(), dc::kIntroTaskId);
    EXPECT_EQ(goal.get("mobileClientData").toString(), dc::kIntroGoalClientData);
    EXPECT_TRUE(tutorials.get(dc::kIntroAdminTutorial).get("admin").toBool());
    EXPECT_EQ(tutorials.get(dc::kIntroHighTutorial).get("minLevel").toInt(), dc::kIntroHighMinLevel);
    const core::Amf tips = load("data/clientTutorialTips.amf");
    EXPECT_EQ(tips.get(dc::kIntroTip).get("targetCode").toString(), dc::kIntroTipTarget);
    EXPECT_EQ(tips.get(dc::kIntroArrowTip).get("tutorialId").toString(), dc::kIntroTutorial);
    EXPECT_DOUBLE_EQ(load("data/settings.amf").get("tutorialBackground").toDouble(), dc::kTutorialBackground);
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* frame : {"static/data/gui/tutorial/tutorialHero.png", "static/data/gui/tutorial/tutorial_circle.png",
                              "static/data/gui/tutorial/tutorial_shape_C.png", "static/data/gui/tutorial/tutorial_arrow.png",
                              "static/data/gui/tilesets/tutorial/tutorial_panel_TL.png", "static/data/gui/cells/deck_glow.png"})
        EXPECT_EQ(gui.count(frame), 1u) << frame;
}

}  // namespace

// ---- the world map's sea routes, instances and statue ----

TEST(GeneratedContent, SeaRoutesInstancesAndTheStatueHold) {
    namespace dc = qm::devcontent;
    // True for a file that exists and isn't empty. The structure is cleared first, though its size
    // is only read after stat() has succeeded.
    const auto fileExists = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    };
    // The route text of map 1 reads back into the route facts.
    const core::Amf maps = load("data/maps.amf");
    const std::string text = maps.get(std::to_string(dc::kMainMapId)).get("seaRoutesJson").toString();
    // The routes are stored as JSON text inside one member of the map's record. A text that isn't
    // valid JSON makes parse() throw, which GoogleTest reports as a failure of this test.
    const nlohmann::json routes = nlohmann::json::parse(text);
    ASSERT_TRUE(routes.is_object());
    ASSERT_EQ(routes.size(), std::size(dc::kSeaRoutes));
    for (const dc::SeaRouteFacts& facts : dc::kSeaRoutes) {
        // The routes are found by title, so their order in the text doesn't matter. The pointer
        // refers into the parsed object, which lives until the end of the test.
        const nlohmann::json* found = nullptr;
        for (const auto& route : routes)
            if (route.value("title", "") == facts.title) found = &route;
        ASSERT_TRUE(found) << facts.title;
        EXPECT_EQ((*found)["id"], facts.id);
        const auto& curves = (*found)["pathCollection"];
        // The number of curves has to be known to match before they are read by position; the same
        // goes for the control points of each curve below.
        ASSERT_EQ(curves.size(), static_cast<std::size_t>(facts.curveCount)) << facts.title;
        for (int c = 0; c < facts.curveCount; ++c) {
            const auto& curve = curves[static_cast<std::size_t>(c)];
            // One coordinate of the start and one of the end are compared for each curve, and both
            // coordinates for the control points between them. With the exact comparison, the
            // numbers have to come through the text unaltered.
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
        // Counts the links that use the route in each direction. They refer to it by its title, so
        // renaming a route in the facts without its links leaves both counts at 0.
        int forward = 0, backward = 0;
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
        // The bosses are keyed by the bot's id. Their number is compared with the facts first,
        // since the loop below would have nothing to object to if one were missing.
        EXPECT_EQ(std::distance(bosses.membersBegin(), bosses.membersEnd()), facts.bossCount);
        for (auto it = bosses.membersBegin(); it != bosses.membersEnd(); ++it)
            EXPECT_TRUE(bots.count(std::atoi(it->first.c_str()))) << it->first;
        const core::Amf& area = areas.get(std::to_string(facts.areaId));
        // The location has to name the instance, while the facts name the location. Both
        // directions are needed to get from the map to the instance and back.
        EXPECT_EQ(area.get("instanceTplId").toInt(), facts.id);
        EXPECT_TRUE(fileExists(bin() + "/devserver/content/" + area.get("pictureMapMobile").toString()));
    }

    // Every statue view names a statue; the statue's picture is served.
    const std::set<int> statues = idsOf(load("data/statues.amf"));
    const core::Amf views = load("data/statueViews.amf");
    // Makes sure there is at least one view; the loop after it would pass on an empty table.
    ASSERT_NE(views.membersBegin(), views.membersEnd());
    for (auto it = views.membersBegin(); it != views.membersEnd(); ++it) {
        EXPECT_TRUE(statues.count(it->second.get("statueId").toInt())) << it->first;
        EXPECT_TRUE(fileExists(bin() + "/devserver/content/" + it->second.get("picture").toString()));
    }
    EXPECT_EQ(load("data/statues.amf").get(std::to_string(dc::kStatueId)).get("description").toString(),
              dc::kStatueDescription);
}

}  // namespace qm::test

namespace qm::test {

// Checks the catacomb's cell map, the pictures of its cell codes and the item that marks a player,
// together with the help page and the panel that belong to the same event.
TEST(GeneratedContent, TheCatacombItsPicturesAndTheMarkItem) {
    using namespace qm::devcontent;
    // The catacomb of the catacomb event: width x height cells once the row breaks are gone.
    const core::Amf catacomb = load("data/catacombMaps.amf").get(std::to_string(kCatacombGridId));
    EXPECT_EQ(catacomb.get("eventId").toInt(), kCatacombEventId);
    // A copy, because the row breaks are taken out of it below. They must be there first: the
    // client's text is made of rows, and the search for "\r\n" shows that it hasn't been written
    // as a single line.
    std::string stamp = catacomb.get("mapStamp").toString();
    EXPECT_NE(stamp.find("\r\n"), std::string::npos);
    // Takes out one row break of two characters at a time until none is left. Each search starts
    // from the beginning again, so a break that comes about by joining two rows would be found
    // too.
    for (std::size_t at; (at = stamp.find("\r\n")) != std::string::npos;) stamp.erase(at, 2);
    // What remains must be one character for each cell. A map of 4 x 3 cells is stored as 12 codes
    // with two breaks between the rows, 16 characters in all, and comes down to 12.
    EXPECT_EQ(stamp.size(), static_cast<std::size_t>(catacomb.get("width").toInt() * catacomb.get("height").toInt()));
    for (char code : std::string("BCRSVW")) EXPECT_NE(stamp.find(code), std::string::npos) << code;
    // Every code has a served square picture of its own colour.
    const core::Amf images = load("data/catacombImages.amf");
    EXPECT_EQ(images.members().size(), std::size(kCatacombImages));
    // Collects the pictures' whole contents. Two codes with the same colour would give identical
    // files and a single entry, so the size of the set shows whether each code has a picture of
    // its own.
    std::set<std::string> served;
    for (const CatacombImageFacts& image : kCatacombImages) {
        SCOPED_TRACE(image.code);
        const std::string path = images.get(image.code).get("picture").toString();
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        EXPECT_EQ(pngSize(bytes), std::make_pair(kCatacombPictureSide, kCatacombPictureSide));
        served.insert(bytes);
    }
    EXPECT_EQ(served.size(), std::size(kCatacombImages)) << "a colour each";
    // The mark template is of the setting's kind, and the only one; the help page is listed.
    const core::Amf settings = load("data/settings.amf");
    const int kind = settings.get("invisMarkItemKind").toInt();
    EXPECT_EQ(kind, kMarkItemKindId);
    const core::Amf tpls = load("data/itemTpls.amf");
    int marks = 0;
    // Adds 1 for each template of the mark's kind. Exactly one is expected, as the kind is how the
    // settings point at the item.
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) marks += it->second.get("kindId").toInt() == kind;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(tpls.get(std::to_string(kMarkItemTpl)).get("kindId").toInt(), kind);
    EXPECT_EQ(load("data/urls.amf").get("pursuit").get("url").toString(), kPursuitHelpUrl);
    EXPECT_EQ(load("data/bgPhases.amf").get("1").get("panelType").toString(), "ancientCapitalPanel");
}

// Checks the maps' pictures against the maps' size, then the points of the ring's locations
// against the picture of their map, and at last the locations outside the ring.
TEST(GeneratedContent, TheWorldMapsArePlacedAndServed) {
    using namespace qm::devcontent;
    const core::Amf maps = load("data/maps.amf");
    ASSERT_EQ(maps.members().size(), std::size(kMaps));
    // Every picture and tab icon is served; the pictures are two pixels a map unit.
    for (const MapFacts& facts : kMaps) {
        SCOPED_TRACE(facts.id);
        const core::Amf map = maps.get(std::to_string(facts.id));
        EXPECT_EQ(map.get("isCatacomb").toBool(), facts.isCatacomb);
        for (const char* key : {"mapBg", "mapFg"}) {
            const std::string path = map.get(key).toString();
            // The pictures are twice the map's size in each direction. The main map's background
            // of 1600 x 1000 pixels, checked below, therefore belongs to a map of 800 x 500 units.
            EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + path)),
                      std::make_pair(2 * map.get("width").toInt(), 2 * map.get("height").toInt()))
                << path;
        }
        const std::string icon = map.get("tabIcon").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + icon).substr(1, 3), "PNG") << icon;
    }
    EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + mapBackPath(kMainMapId))), std::make_pair(1600, 1000));
    EXPECT_EQ(pngSize(readBytes(bin() + "/devserver/content/" + mapBackPath(kSecondMapId))), std::make_pair(400, 250));
    // Every ring location's point lies inside its map's picture, as the facts place it.
    const core::Amf areas = load("data/areas.amf");
    // The ring's locations have the ids from 1 to kAreaCount without gaps. The others, such as the
    // mill and the sea, are checked one by one after the loop because other rules apply to them.
    for (int id = 1; id <= kAreaCount; ++id) {
        SCOPED_TRACE(id);
        const core::Amf area = areas.get(std::to_string(id));
        const MapPointFacts point = mapPointOf(id, kAreaCount);
        EXPECT_EQ(area.get("mapId").toInt(), point.mapId);
        EXPECT_EQ(area.get("mapPosX").toDouble(), point.x);
        EXPECT_EQ(area.get("mapPosY").toDouble(), point.y);
        EXPECT_EQ(area.get("mapTitle").toString(), area.get("title").toString());
        const core::Amf map = maps.get(std::to_string(point.mapId));
        // The point must lie strictly inside. A coordinate of 0 would also count as "not placed"
        // elsewhere, so the lower limit isn't only a matter of the picture.
        EXPECT_GT(point.x, 0);
        EXPECT_GT(point.y, 0);
        EXPECT_LT(point.x, map.get("width").toInt());
        EXPECT_LT(point.y, map.get("height").toInt());
    }
    // The mill has no point; the sea location's lies inside the sea map.
    const core::Amf mill = areas.get(std::to_string(millAreaId()));
    // The mill keeps a coordinate of 0, which is the sign for a location that has no place on any
    // map.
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
    // Two constants are compared here and not two tables: the seaport opens the map by one name
    // and the sea location is placed by the other, so the two have to stay equal.
    EXPECT_EQ(kSeaportMapId, kSeaMapId);
}

// Compares the houses with their facts field by field, and then checks what refers to them: links,
// the clan's settings and the paid way. The instances' entrance and the chat pictures come last.
TEST(GeneratedContent, TheHousesInstancesAndMapPicturesFollowTheirFacts) {
    using namespace qm::devcontent;
    const core::Amf houses = load("data/houses.amf");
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
    // A chest is known by its name, and two houses with the same one would open the same store.
    // insert() says whether the name was new, so the second user of a name is the one reported.
    for (const HouseFacts& facts : kHouses) EXPECT_TRUE(chests.insert(facts.chest).second) << facts.chest;
    // The links that open a chest name existing houses; the clan's houses are clan houses.
    const core::Amf links = load("data/areaLinks.amf");
    int houseLinks = 0;
    for (auto it = links.membersBegin(); it != links.membersEnd(); ++it) {
        const int houseId = it->second.get("houseId").toInt();
        // Most links have nothing to do with a house and hold 0 there. Those that do have one are
        // counted, must name an existing house and must be drawn as a button.
        if (houseId == 0) continue;
        ++houseLinks;
        EXPECT_TRUE(houses.hasKey(std::to_string(houseId))) << it->first;
        EXPECT_NE(it->second.get("clientData").toString().find("type: button"), std::string::npos) << it->first;
    }
    EXPECT_EQ(houseLinks, kHouseLinkCount);
    for (int id : kDevClanHouseIds) EXPECT_TRUE(houses.get(std::to_string(id)).get("clan").toBool()) << id;
    const core::Amf clan = load("data/clanSettings.amf");
    EXPECT_EQ(clan.get("mainHouseId").toInt(), kDevClanMainHouseId);
    EXPECT_EQ(clan.get("limitsRealMoney").toInt(), kDevClanLimitsRealMoney);
    // The bought room shows the paid way of its location.
    EXPECT_EQ(houses.get("1").get("linkShownInBoughtRoom").toInt(), boughtRoomLinkId(kAreaCount));
    EXPECT_EQ(houses.get("2").get("itemKinds").members().size(), 1u);
    const core::Amf instances = load("data/instanceTpls.amf");
    ASSERT_EQ(instances.members().size(), std::size(kInstanceTplIds));
    for (int id : kInstanceTplIds)
        EXPECT_EQ(instances.get(std::to_string(id)).get("enterLocationMap").toInt(), kInstanceEntranceAreaId);
    const core::Amf pictures = load("data/chatPictures.amf");
    ASSERT_EQ(pictures.members().size(), 3u);  // the map flag, the clan war banner, the store discount
    for (auto it = pictures.membersBegin(); it != pictures.membersEnd(); ++it) {
        // The three pictures are used in chat messages, so each has to be a served picture. What a
        // click on one does is in its client data, checked for two of them below.
        const std::string path = it->second.get("urlMobile").toString();
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + path).substr(1, 3), "PNG") << path;
    }
    EXPECT_EQ(pictures.get("mapFlag").get("clientData").toString(), "{mapId: 1, x: 120, y: 80}");
    EXPECT_EQ(pictures.get("clanWarBanner").get("clientData").toString(), "clanWar: 1");
}

// The test movies for the movie player and the mini-games must be served uncompressed. The
// garden's movie is compared as a whole with what the generator makes now.
TEST(GeneratedContent, TheSwfPlayersMoviesAndTheMiniGamesAreServed) {
    for (const char* path : {"swf/test/labels.swf", "swf/test/shapes.swf", "swf/test/button.swf",
                             "swf/test/timeline.swf", "swf/minigames/demo.swf", "swf/minigames/garden.swf"}) {
        const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
        EXPECT_EQ(bytes.substr(0, 3), "FWS") << path;
    }
    // The movie is generated again here, and the served file must have the same bytes. A file left
    // over from an earlier build would be noticed.
    const auto garden = qm::devcontent::swfMiniGameGardenMovie();
    EXPECT_EQ(readBytes(bin() + "/devserver/content/swf/minigames/garden.swf"),
              std::string(garden.begin(), garden.end()));
}

}  // namespace qm::test

namespace qm::test {
namespace {

// The auction's quality filter: every generated quality code is named in the "enum" group
// "quality", and the four pictures of that name are in the GUI atlas.
TEST(GeneratedContent, EveryQualityCodeHasANameAndItsFourFilterPictures) {
    const core::Amf qualities = load("data/qualities.amf");
    // This group goes from name to code, whereas the quality rows have the code. The name has to
    // be searched for by its value below, as the pictures are called by it.
    const core::Amf names = load("data/enum.amf").get("quality");
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    ASSERT_FALSE(qualities.members().empty());
    for (auto it = qualities.membersBegin(); it != qualities.membersEnd(); ++it) {
        const int code = it->second.get("code").toInt();
        // Stays empty if no name has this code. That has to stop the test, because the frame names
        // put together from an empty name would only give misleading failures.
        std::string name;
        for (auto n = names.membersBegin(); n != names.membersEnd(); ++n)
            if (n->second.toInt() == code) name = n->first;
        ASSERT_FALSE(name.empty()) << "quality code " << code << " has no name";
        for (const char* prefix : {"quality_", "small_"})
            for (const char* state : {"0.png", "1.png"}) {
                // The two prefixes and two states make four names for each quality. For a name q
                // they are quality_q0.png, quality_q1.png, small_q0.png and small_q1.png.
                const std::string frame = std::string("static/data/gui/auction/") + prefix + name + state;
                EXPECT_EQ(gui.count(frame), 1u) << frame;
            }
    }
    EXPECT_EQ(gui.count("static/data/gui/auction/auction_dash.png"), 1u);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {

// The contested farms: each farm's limit, caption and map icon (a frame of the GUI atlas); the
// clan-war point in location 2 and the two sidian points at the sea location, each yielding a
// stacked template of its own and showing the crystal of its resource.
TEST(GeneratedContent, TheContestedFarmsTheirPointsAndTheSeaLocationFollowTheirFacts) {
    using namespace qm::devcontent;
    // The icons are looked up in the generator's list of frames and not in the written atlas. That
    // each frame of the list is in the atlas is shown by the test of the atlases.
    std::set<std::string> frames;
    for (const AtlasFrame& frame : guiAtlasFrames()) frames.insert(frame.name);
    const core::Amf farms = load("data/farms.amf");
    for (const ContestedFarmFacts& facts : kContestedFarms) {
        SCOPED_TRACE(facts.id);
        const core::Amf& farm = farms.get(std::to_string(facts.id));
        EXPECT_EQ(farm.get("maxActivePointsCnt").toInt(), facts.maxActivePoints);
        EXPECT_EQ(farm.get("useCntCaption").toString(), facts.useCntCaption);
        EXPECT_EQ(frames.count(farm.get("mapIcon").toString()), 1u) << farm.get("mapIcon").toString();
    }
    EXPECT_EQ(frames.count(farms.get(std::to_string(kFarmId)).get("mapIcon").toString()), 1u);

    const core::Amf points = load("data/farmPoints.amf");
    const core::Amf resources = load("data/farmResources.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    // For each farm, the locations of its points in the order of the facts. A vector keeps both
    // points of the sidian farm although they are in the same location, which a set would merge.
    std::map<int, std::vector<int>> byFarm;
    std::set<std::string> crystals;
    for (const ContestedPointFacts& facts : kContestedPoints) {
        SCOPED_TRACE(facts.id);
        const core::Amf& point = points.get(std::to_string(facts.id));
        EXPECT_EQ(point.get("farmId").toInt(), facts.farmId);
        EXPECT_EQ(point.get("clientData").toString(), "");  // nothing drawn on the location
        byFarm[facts.farmId].push_back(point.get("areaId").toInt());
        const core::Amf& resource = resources.get(std::to_string(point.get("resourceId").toInt()));
        EXPECT_EQ(resource.get("farmId").toInt(), facts.farmId);
        const std::string crystal = resource.get("mapIconType").toString();
        // The colours are the three the map can draw. The set collected here must have all of them
        // in the end, so the points can't all use the same one.
        EXPECT_TRUE(crystal == "blue" || crystal == "purple" || crystal == "red") << crystal;
        crystals.insert(crystal);
        // From the point to the resource, and from the resource to the template it yields: what a
        // player collects has to be a stacked item with a served picture.
        const core::Amf& yield = tpls.get(std::to_string(resource.get("itemTplId").toInt()));
        EXPECT_TRUE(yield.get("stacked").toBool());
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + yield.get("picture").toString()).substr(1, 3), "PNG");
    }
    EXPECT_EQ(byFarm[kFarmCodeClanWar], (std::vector<int>{2}));
    // Both sidian points are at the sea location, so its id is expected twice.
    EXPECT_EQ(byFarm[kFarmCodeSidians], (std::vector<int>{seaAreaId(), seaAreaId()}));
    EXPECT_EQ(crystals.size(), 3u);
    // The ordinary farm's resource shows no crystal.
    EXPECT_EQ(resources.get(std::to_string(kFarmResourceId)).get("mapIconType").toString(), "");

    // The sea location: its movies, sound, zones and picture are served like the mill's.
    const core::Amf sea = load("data/areas.amf").get(std::to_string(seaAreaId()));
    EXPECT_EQ(sea.get("title").toString(), kSeaAreaTitle);
    for (const char* field : {"areaBack", "areaFrontSwf"}) {
        const std::string head = readBytes(bin() + "/devserver/content/" + sea.get(field).toString()).substr(0, 3);
        EXPECT_TRUE(head == "FWS" || head == "CWS") << field;
    }
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + sea.get("soundAmbientDesktop").toString()).substr(0, 4),
              "RIFF");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + sea.get("pictureMapMobile").toString()).substr(1, 3), "PNG");
    // The zone file is read by the path in the row. It must have two masks, like the zone files of
    // the other locations.
    EXPECT_EQ(load(sea.get("zones").toString()).get("masks").size(), 2);
}

// The sea battle location serves its movies; "shipTpls" names served ship and wheel movies; the
// scene's follow icons are frames of the GUI atlas.
TEST(GeneratedContent, TheSeaBattleLocationItsShipTemplatesAndIconsAreServed) {
    using namespace qm::devcontent;
    const core::Amf battle = load("data/areas.amf").get(std::to_string(kSeaBattleAreaId));
    EXPECT_EQ(battle.get("title").toString(), "Морской бой");
    EXPECT_EQ(battle.get("areaFrontSwf").toString(), "swf/areas/sea_battle.swf");
    const std::string front = readBytes(bin() + "/devserver/content/swf/areas/sea_battle.swf");
    ASSERT_EQ(front.substr(0, 3), "FWS");
    // The scene finds its parts by these names. Each is searched for with the closing zero, so
    // "bg" isn't satisfied by the longer "bg_bottom".
    for (const char* name : {"Loc", "bg", "bg_bottom", "player_hole_1", "enemy_hole_2", "ship_control",
                             "player_logo", "enemy_logo", "fire_ship", "fire_parus", "repair_hint"})
        EXPECT_NE(front.find(std::string(name) + '\0'), std::string::npos) << name;
    // A check for absence: the generated scene has only the first holes. The closing zero keeps
    // the search to this one name.
    EXPECT_EQ(front.find(std::string("player_hole_6") + '\0'), std::string::npos) << "holes 6-30 are left out";
    const std::string back = readBytes(bin() + "/devserver/content/" + battle.get("areaBack").toString());
    EXPECT_EQ(back.substr(0, 3), "FWS");
    EXPECT_EQ(readBytes(bin() + "/devserver/content/" + battle.get("soundAmbientDesktop").toString()).substr(0, 4),
              "RIFF");

    const core::Amf ships = load("data/shipTpls.amf");
    ASSERT_EQ(idsOf(ships).size(), std::size(kShipTpls));
    for (const ShipTplFacts& facts : kShipTpls) {
        SCOPED_TRACE(facts.id);
        const core::Amf& row = ships.get(std::to_string(facts.id));
        // The wheel's position is the same literal for each ship template, so giving a ship a
        // position of its own means changing this line.
        EXPECT_EQ(row.get("seafightWheelPositionX").toInt(), 80);
        EXPECT_EQ(row.get("seafightWheelPositionY").toInt(), 600);
        // The movie fields of a ship's row and the symbol the movie has to export. All three use
        // the same symbol name, so a table makes it plain which field a failure belongs to.
        const struct {
            const char* field;
            const char* symbol;
        } movies[] = {{"seafightPlayerShip", "object"}, {"seafightEnemyShip", "object"}, {"seafightWheel", "object"}};
        for (const auto& movie : movies) {
            const std::string path = row.get(movie.field).toString();
            // The path must start with the ships' folder. It is an ASSERT because reading the file
            // afterwards only makes sense for a path of the expected form.
            ASSERT_EQ(path.rfind("swf/ships/", 0), 0u) << movie.field << " " << path;
            const std::string bytes = readBytes(bin() + "/devserver/content/" + path);
            ASSERT_GE(bytes.size(), 8u) << path;
            EXPECT_EQ(bytes.substr(0, 3), "FWS") << path;
            EXPECT_NE(bytes.find(std::string(movie.symbol) + '\0'), std::string::npos) << path;
        }
    }

    const std::string plist = readBytes(bin() + "/static/data/atlas_gui.plist");
    // The atlas list is searched as text here. The "<" after the name is the start of the closing
    // tag, so the name has to end there and a longer name that begins alike doesn't count.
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
    ASSERT_EQ(idsOf(tpls), (std::set<int>{kSeaPracticeTplId, kSeaRealShellsTplId}));
    for (auto it = tpls.membersBegin(); it != tpls.membersEnd(); ++it) {
        SCOPED_TRACE(it->first);
        EXPECT_TRUE(ammo.hasKey(std::to_string(it->second.get("defaultAmmo").toInt())));
        // Only one of the two battle templates uses the player's real shells. The comparison of
        // two conditions makes sure that the flag is set there and isn't set on the practice
        // template.
        EXPECT_EQ(it->second.get("trueAmmo").toBool(), std::atoi(it->first.c_str()) == kSeaRealShellsTplId);
        const core::Amf& listed = it->second.get("ammoTplIds");
        // The shells are an ordered list read by position, and the count of three goes with the
        // ASSERT so that the loop can't run over a shorter one.
        ASSERT_EQ(listed.size(), 3);
        for (int i = 0; i < listed.size(); ++i)
            EXPECT_TRUE(ammo.hasKey(std::to_string(listed.get(i).toInt()))) << listed.get(i).toInt();
    }
    ASSERT_EQ(idsOf(ammo).size(), std::size(kSeaAmmo));
    for (const SeaAmmoFacts& facts : kSeaAmmo) {
        SCOPED_TRACE(facts.title);
        const core::Amf& row = ammo.get(std::to_string(facts.id));
        // A shell without an item is the one that isn't taken from the bag. Its row must lack the
        // key altogether and not hold a 0, and there is nothing more to check for it.
        if (facts.itemTplId == 0) {
            EXPECT_FALSE(row.hasKey("itemTplId"));
            continue;
        }
        EXPECT_EQ(row.get("itemTplId").toInt(), facts.itemTplId);
        ASSERT_TRUE(items.hasKey(std::to_string(facts.itemTplId)));
        const core::Amf& item = items.get(std::to_string(facts.itemTplId));
        // The shell's item is a template with the same title as the shell, so the battle and the
        // bag call it by one name.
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
    for (int phase : {kSeaWaitingPhaseId, kSeaBattlePhaseId}) {
        ASSERT_TRUE(phases.hasKey(std::to_string(phase))) << phase;
        const std::string attr = phases.get(std::to_string(phase)).get("attr").toString();
        // Both phases count the score in the same attribute. It is compared with the constant and
        // then looked up among the attributes, so a correct name without a record also fails.
        EXPECT_EQ(attr, kSeaScoreAttr);
        EXPECT_TRUE(attrs.hasKey(attr)) << attr;
    }
    EXPECT_EQ(phases.get(std::to_string(kSeaWaitingPhaseId)).get("panelType").toString(), "seaFightPanel");
    const core::Amf bg = load("data/bgTpls.amf").get(std::to_string(kSeaBgTplId));
    EXPECT_EQ(bg.get("title").toString(), kSeaBgTitle);
    EXPECT_EQ(bg.get("winnerResultIcon").toString(), kSeaWinnerResultIcon);
    EXPECT_EQ(bg.get("defeatResultIcon").toString(), kSeaDefeatResultIcon);

    const core::Amf sounds = load("data/fightSoundsMobile.amf");
    const std::string tone = readBytes(QM_CONTENT_TEST_TONE_FILE);
    // Sounds are found by title, and each title must occur exactly once. With none the scene would
    // be silent, and with two it wouldn't be clear which one is played.
    for (const char* title : {"seafight_hit", "seafight_miss", "seafight_shield", "seafight_shot"}) {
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
    // One way from the first location to a sea battle: the link, the location it leads to and the
    // title that both must have. The loop follows each from the link to the location's row.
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
        EXPECT_NE(link.get("clientData").toString().find("type: button"), std::string::npos);
        ASSERT_TRUE(areas.hasKey(std::to_string(way.areaId)));
        const core::Amf& area = areas.get(std::to_string(way.areaId));
        EXPECT_EQ(area.get("title").toString(), way.title);
        // Both battles use one front movie, so the location's path is compared with a constant and
        // not with a name made from the location's id.
        EXPECT_EQ(area.get("areaFrontSwf").toString(), kSeaBattleFrontMoviePath);
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + area.get("areaBack").toString()).substr(0, 3), "FWS");
    }
}

}  // namespace qm::test

namespace qm::test {
namespace {

// The mounts and the dragonform: the templates, their saddles and served pictures and bodies,
// the slot enumerations with their rows and frames, and the trends' closed cycle.
TEST(GeneratedContent, MountsAndTheDragonformAreComplete) {
    namespace dc = qm::devcontent;
    const core::Amf mounts = load("data/mountTpls.amf");
    const core::Amf items = load("data/itemTpls.amf");
    const core::Amf qualities = load("data/qualities.amf");
    ASSERT_EQ(idsOf(mounts).size(), std::size(dc::kMounts));
    for (const dc::MountFact& m : dc::kMounts) {
        const core::Amf& tpl = mounts.get(std::to_string(m.id));
        EXPECT_EQ(tpl.get("quality").toInt(), m.quality);
        EXPECT_TRUE(qualities.hasKey(std::to_string(m.quality))) << m.id;
        // The mount's facts name the saddle, and the saddle's template must name the mount in
        // return. If they disagreed, the saddle in a player's bag would call another mount.
        EXPECT_EQ(items.get(std::to_string(m.saddleItemTplId)).get("mountId").toInt(), m.id);
        for (const std::string& path : {tpl.get("picture").toString(), tpl.get("maleUISwfMobile").toString(),
                                        tpl.get("femaleUISwfMobile").toString()})
            EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + path).empty()) << path;
    }
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const dc::MountSlotFact& slot : dc::kMountSlots) {
        // A mount's slot is written in two tables: its name and mask in the enumeration, and its
        // mask in the slot's row. Both are compared with the same fact, so the two can't drift
        // apart.
        EXPECT_EQ(enums.get("mountSlotMask").get(slot.name).toInt(), slot.mask);
        EXPECT_EQ(slots.get(std::to_string(slot.slotId)).get("mountMask").toInt(), slot.mask);
    }
    for (const char* name : {"mountBag", "mountSaddle", "mountWeapon", "mountSeal", "mountCollar", "mountBridle"})
        EXPECT_EQ(frames.count(std::string("static/data/gui/userInfo/") + name + ".png"), 1u) << name;

    const core::Amf settings = load("data/dragonformSettings.amf");
    EXPECT_EQ(settings.get("attr").toString(), dc::kDragonformAttr);
    // The dragonform's slots are named in the form's own settings and not in the enumeration, but
    // the mask has to agree with the slot's row in the same way.
    for (const dc::DragonformSlotFact& slot : dc::kDragonformSlots) {
        EXPECT_EQ(settings.get("slotMask").get(slot.name).toInt(), slot.mask);
        const core::Amf& row = slots.get(std::to_string(slot.slotId));
        EXPECT_EQ(row.get("dragonFormMask").toInt(), slot.mask);
        EXPECT_EQ(frames.count(row.get("picture").toString()), 1u) << slot.name;
    }
    const core::Amf trends = load("data/trends.amf");
    const core::Amf bots = load("data/botTpls.amf");
    // Walks the classes from one to its opposite, as many steps as there are classes, and must
    // come back to the start. With three classes a, b and c that means a to b, b to c and c to a
    // again.
    int id = dc::kStartTrend;
    for (std::size_t i = 0; i < std::size(dc::kTrends); ++i) {
        const core::Amf& trend = trends.get(std::to_string(id));
        for (const char* key : {"dragonformBotTplId", "dragonformWeaponBotTplId"}) {
            // Each class has two bodies for the form, one with and one without a weapon. The row
            // names a bot's template, and that template names the file, which must be served.
            const std::string body = bots.get(std::to_string(trend.get(key).toInt())).get("fightSwfMobile").toString();
            EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + body).empty()) << body;
        }
        id = trend.get("antiCode").toInt();
    }
    EXPECT_EQ(id, dc::kStartTrend);
    // The armour is made for the class that the starting class's "antiCode" leads to, so it is
    // compared with the table and not with a fixed number.
    EXPECT_EQ(items.get(std::to_string(dc::kDragonformArmorTplId)).get("trend").toInt(),
              trends.get(std::to_string(dc::kStartTrend)).get("antiCode").toInt());
}

// Follows the recipes up their chains of groups, the crafting professions to their reputations and
// tab pictures, and the reputation ranks to the items they give and the groups those are shown in.
TEST(GeneratedContent, RecipeGroupChainsEndAndProfessionsNameTheirReputationsAndTabs) {
    const core::Amf recipes = load("data/recipes.amf");
    const core::Amf groups = load("data/recipeGroups.amf");
    const core::Amf profs = load("data/profs.amf");
    const core::Amf reputations = load("data/reputations.amf");
    const core::Amf ranks = load("data/reputationRanks.amf");
    const core::Amf items = load("data/itemTpls.amf");
    // The qualities of the items the recipes make. At least three are wanted, so that a choice by
    // quality has something to separate.
    std::set<int> qualities;
    for (auto it = recipes.membersBegin(); it != recipes.membersEnd(); ++it) {
        // Every chain of parents ends at 0 or at a group without a record, never in a loop.
        std::set<int> seen;
        // The walk starts at the recipe's own group and goes to the parent each time. The set
        // above it belongs to this one recipe, as two recipes may well share their groups.
        int group = it->second.get("recipeGroupId").toInt();
        while (group != 0 && groups.hasKey(std::to_string(group))) {
            // insert() fails for a group that has been visited already, and the ASSERT then leaves
            // the test. Without it a loop such as 4, 5, 4 would keep this while running forever. A
            // chain 4, 2, 0 ends by itself after two steps.
            ASSERT_TRUE(seen.insert(group).second) << "recipe " << it->first << " loops at group " << group;
            group = groups.get(std::to_string(group)).get("parentGroupId").toInt();
        }
        const int product = it->second.get("itemTplId").toInt();
        ASSERT_TRUE(items.hasKey(std::to_string(product))) << it->first;
        qualities.insert(items.get(std::to_string(product)).get("quality").toInt());
    }
    EXPECT_GE(qualities.size(), 3u);
    for (auto it = profs.membersBegin(); it != profs.membersEnd(); ++it) {
        // The gathering professions have other rules and a test of their own below.
        if (it->second.get("type").toString() != "craft") continue;
        const int reputation = it->second.get("reputationId").toInt();
        // A profession marked for administrators may lack a reputation, but its tab picture is
        // still required.
        if (!it->second.get("admin").toBool())
            EXPECT_TRUE(reputations.hasKey(std::to_string(reputation))) << "profession " << it->first;
        const std::string tab = it->second.get("tabBigPicture").toString();
        EXPECT_FALSE(readBytes(bin() + "/devserver/content/" + tab).empty()) << tab;
    }
    for (auto it = ranks.membersBegin(); it != ranks.membersEnd(); ++it) {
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
            // An id without a template is skipped here: the loop above has already allowed it for
            // the odd rank alone and reported it for any other.
            if (!items.hasKey(tpl)) continue;
            const std::string kind = std::to_string(items.get(tpl).get("kindId").toInt());
            // The reward's template gives the kind, and the kind gives the group. Only a group
            // with a record gets its cell, so a missing record would make the reward invisible.
            const bool named = itemGroups.hasKey(std::to_string(kinds.get(kind).get("groupId").toInt()));
            if (it->first == std::to_string(qm::devcontent::kOddRewardsRankId))
                EXPECT_FALSE(named) << "the mark's group has no record";
            else
                EXPECT_TRUE(named) << "rank " << it->first << " item " << tpl;
            // Counts the rewards whose group exists, since a bool adds 0 or 1. The check after the
            // loop makes sure that there was at least one.
            grouped += named;
        }
    }
    EXPECT_GT(grouped, 0);
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    EXPECT_EQ(frames.count("static/data/gui/userInfo/item_info_overlay_41_41.png"), 1u);
}

// Adds up how many items each farm has in each quality, and then goes through the gathering
// professions: each rank of a profession's reputation must find at least one item of its quality
// on the farms of that profession.
TEST(GeneratedContent, GatheringProfessionsHaveReputationsFarmsAndItemsForEveryRankQuality) {
    const core::Amf profs = load("data/profs.amf");
    const core::Amf reputations = load("data/reputations.amf");
    const core::Amf ranks = load("data/reputationRanks.amf");
    const core::Amf farms = load("data/farms.amf");
    const core::Amf items = load("data/itemTpls.amf");
    // Farm id -> (quality -> item count) over the five farm tables; meat resources counted apart.
    std::map<int, std::map<int, int>> farmItems;
    // Counts the resources marked as meat. Exactly one is expected, so that the view showing meat
    // alone has something to show and something to leave out.
    int meat = 0;
    for (const char* table : {"farmTools", "farmSeeds", "farmNets", "farmImproves", "farmResources"}) {
        const core::Amf rows = load(std::string("data/") + table + ".amf");
        for (auto it = rows.membersBegin(); it != rows.membersEnd(); ++it) {
            const int item = it->second.get("itemTplId").toInt();
            EXPECT_TRUE(items.hasKey(std::to_string(item))) << table << " " << it->first;
            // The brackets create missing entries with a count of 0, so a farm or a quality seen
            // for the first time starts at 1. Rows of all five tables go into the same count.
            ++farmItems[it->second.get("farmId").toInt()][it->second.get("quality").toInt()];
            if (it->second.get("farmResourceTypeId").toString() == "meat") ++meat;
        }
    }
    EXPECT_EQ(meat, 1);
    int checkedRanks = 0;
    const core::Amf collections = load("data/collections.amf");
    // Both variants have to occur among the professions, one with a collection and one without.
    // The two counters are checked after the loop.
    int withCollection = 0, withoutCollection = 0;
    for (auto it = profs.membersBegin(); it != profs.membersEnd(); ++it) {
        // Leaves out the crafting professions and the ones marked for administrators.
        if (it->second.get("type").toString() != "farm" || it->second.get("admin").toBool()) continue;
        const int id = it->second.get("id").toInt();
        // A profession's collection exists and its reward is a template; one profession has none.
        if (const int collection = it->second.get("collectionId").toInt(); collection != 0) {
            ++withCollection;
            ASSERT_TRUE(collections.hasKey(std::to_string(collection))) << "profession " << id;
            EXPECT_TRUE(items.hasKey(std::to_string(collections.get(std::to_string(collection)).get("targetItem").toInt())))
                << "profession " << id;
        } else {
            ++withoutCollection;
        }
        const int reputation = it->second.get("reputationId").toInt();
        ASSERT_TRUE(reputations.hasKey(std::to_string(reputation))) << "profession " << id;
        // The items by quality over all the farms of this profession. It is declared inside the
        // loop so that the next profession starts from nothing.
        std::map<int, int> byQuality;
        std::set<std::string> toolCaptions;
        for (auto farm = farms.membersBegin(); farm != farms.membersEnd(); ++farm) {
            if (farm->second.get("profId").toInt() != id) continue;
            for (const char* caption : {"toolsCaption", "seedsCaption", "netsCaption", "improvesCaption",
                                        "resourcesCaption", "onlyMeatCaption"})
                EXPECT_FALSE(farm->second.get(caption).toString().empty()) << farm->first << " " << caption;
            // A set of captions: two farms with the same caption count once, so a size of 2 below
            // shows that the herbalist's farms really do call their tools differently.
            toolCaptions.insert(farm->second.get("toolsCaption").toString());
            // A profession may have several farms, and their counts are added. With 2 items of
            // quality 1 on one farm and 3 on another, the profession has 5 of that quality.
            for (const auto& [quality, count] : farmItems[farm->second.get("id").toInt()]) byQuality[quality] += count;
        }
        EXPECT_FALSE(toolCaptions.empty()) << "profession " << id << " has farms";
        if (id == qm::devcontent::kFarmProfId) EXPECT_EQ(toolCaptions.size(), 2u) << "two farms, two tool captions";
        for (auto rank = ranks.membersBegin(); rank != ranks.membersEnd(); ++rank) {
            if (rank->second.get("reputationId").toInt() != reputation) continue;
            // Counts the ranks that were compared. If the reputations' ids no longer matched, no
            // rank would be checked, and the minimum of nine at the end would show it.
            ++checkedRanks;
            // The brackets give 0 for a quality that no farm has, which fails with the profession
            // and the rank in the message.
            EXPECT_GT(byQuality[rank->second.get("quality").toInt()], 0)
                << "profession " << id << " rank " << rank->first;
        }
    }
    EXPECT_GE(checkedRanks, 9);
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
    ASSERT_EQ(collections.members().size(), std::size(dc::kCollections));
    // Each collection is followed to its type, its reward, its parts and its activators. The id of
    // the collection is in the trace, so the checks inside need no message of their own about it.
    for (const auto& [id, collection] : collections.members()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(types.hasKey(std::to_string(collection.get("collectionType").toInt())));
        EXPECT_TRUE(tpls.hasKey(std::to_string(collection.get("targetItem").toInt())));
        for (const auto& [key, tpl] : collection.get("items").members()) EXPECT_TRUE(tpls.hasKey(std::to_string(tpl.toInt()))) << key;
        // The two lists are built differently: among the parts the template is the value and the
        // key is just a position, while among the activators the template is the key and the value
        // is the number needed.
        for (const auto& [tpl, count] : collection.get("activators").members()) {
            EXPECT_TRUE(tpls.hasKey(tpl));
            EXPECT_GE(count.toInt(), 1) << tpl;
        }
    }
    const core::Amf& coins = collections.get(std::to_string(dc::kOldCoinsCollectionId));
    EXPECT_EQ(coins.get("title").toString(), "Старинные монеты");
    EXPECT_EQ(coins.get("activators").get(std::to_string(dc::kSealItemTpl)).toInt(), 2);
    EXPECT_EQ(coins.get("items").get("1").toInt(), dc::kSilverCoinItemTpl);
    EXPECT_TRUE(collections.get(std::to_string(dc::kAdminCollectionId)).get("adminOnly").toBool());
    EXPECT_EQ(tpls.get(std::to_string(dc::kCoinBoxItemTpl)).get("quality").toInt(), 2);
    for (const auto& [id, type] : types.members()) {
        // A type without a reputation holds 0, which isn't looked up. Any other id must have a
        // record.
        const int rep = type.get("repId").toInt();
        if (rep != 0) EXPECT_TRUE(reputations.hasKey(std::to_string(rep))) << id;
        for (const char* key : {"bigPicture", "picture"})
            if (type.hasKey(key))
                EXPECT_EQ(readBytes(bin() + "/devserver/content/" + type.get(key).toString()).substr(1, 3), "PNG") << id;
    }
    EXPECT_EQ(types.get(std::to_string(dc::kCraftsCollectionType)).get("repId").toInt(), dc::kCraftsCollectionRepId);
    EXPECT_EQ(types.get("1").get("url").toString(), "/collections/antique");
    EXPECT_FALSE(types.get("2").hasKey("url"));
    for (int tpl : {dc::kCopperCoinItemTpl, dc::kSilverCoinItemTpl, dc::kSealItemTpl, dc::kFangItemTpl,
                    dc::kGuardSignItemTpl}) {
        SCOPED_TRACE(tpl);
        EXPECT_TRUE(tpls.get(std::to_string(tpl)).get("stacked").toBool());
        // The table and the double are asked separately whether the item is stacked. If they
        // disagreed, the double would put several single items in the bag where the client expects
        // one stack.
        EXPECT_TRUE(dc::itemStacked(tpl));
        EXPECT_EQ(readBytes(bin() + "/devserver/content/" + tpls.get(std::to_string(tpl)).get("picture").toString())
                      .substr(1, 3),
                  "PNG");
    }
    // Every offer's group exists; the coins share theirs, the seal has none.
    const core::Amf offers = load("data/npcItems.amf");
    const core::Amf groups = load("data/npcItemGroups.amf");
    for (const auto& [id, offer] : offers.members()) {
        // An offer with group 0 is sold without a limit shared with others. The remaining offers
        // must name a group that has a record.
        const int group = offer.get("npcItemGroupId").toInt();
        if (group != 0) EXPECT_TRUE(groups.hasKey(std::to_string(group))) << id;
    }
    const core::Amf& group = groups.get(std::to_string(dc::kCoinGroupId));
    EXPECT_EQ(group.get("title").toString(), "Древние монеты");
    EXPECT_EQ(group.get("maxCnt").toInt(), 3);
    // Looks up an offer by a numeric id, so that the checks below can be written on one line each.
    const auto offerOf = [&](int offerId) { return offers.get(std::to_string(offerId)); };
    EXPECT_EQ(offerOf(dc::kCopperCoinOfferId).get("npcItemGroupId").toInt(), dc::kCoinGroupId);
    EXPECT_EQ(offerOf(dc::kSilverCoinOfferId).get("npcItemGroupId").toInt(), dc::kCoinGroupId);
    EXPECT_EQ(offerOf(dc::kSealOfferId).get("npcItemGroupId").toInt(), 0);
    EXPECT_EQ(offerOf(dc::kCopperCoinOfferId).get("price").toInt(), 4);
    EXPECT_EQ(offerOf(dc::kSilverCoinOfferId).get("price").toInt(), 6);
    EXPECT_EQ(offerOf(dc::kSealOfferId).get("price").toInt(), 3);
    // The fang and the guard's sign must not be for sale anywhere. All the offers are searched,
    // because the absence can't be shown by looking at a single id.
    for (const auto& [id, offer] : offers.members())
        for (int unsold : {dc::kFangItemTpl, dc::kGuardSignItemTpl}) EXPECT_NE(offer.get("itemTplId").toInt(), unsold) << id;
    // The kit is found by its name and returned as a pointer. Its first two stacks have to be the
    // silver coin and the seal, in this order.
    const dc::KitSet* kit = dc::kitSet("collections");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->stacks[0].itemTplId, dc::kSilverCoinItemTpl);
    EXPECT_EQ(kit->stacks[1].itemTplId, dc::kSealItemTpl);
}

// The bank's content: "paymentSettings" names both payment collections, the settings pick the
// card and wallet page with the credit tab, and the bonus collection's missing part is sold.
TEST(GeneratedContent, TheBankSettingsNameThePaymentCollectionsAndTheStandInPages) {
    namespace dc = qm::devcontent;
    const core::Amf payment = load("data/paymentSettings.amf");
    EXPECT_EQ(payment.get("discountCollection").toInt(), dc::kDiscountCollectionId);
    EXPECT_EQ(payment.get("bonusCollection").toInt(), dc::kBonusCollectionId);
    EXPECT_EQ(payment.get("discountValue").toInt(), 15);
    EXPECT_EQ(payment.get("bonusItemTplId").toInt(), dc::kTreasuryChestItemTpl);
    EXPECT_EQ(payment.get("minPayment").toInt(), 500);
    // The address holds "%i" as the place of the user's number, so the text is compared with the
    // placeholder still in it.
    EXPECT_EQ(payment.get("pwUrl").toString(), "pay/wallet?uid=%i");
    EXPECT_EQ(payment.get("smsUrl").toString(), "pay/sms?uid=%i");
    const core::Amf settings = load("data/settings.amf");
    EXPECT_EQ(settings.get("bankMode").toString(), "en");
    EXPECT_EQ(settings.get("loanValidity").toDouble(), 604800.0);
    EXPECT_TRUE(settings.get("showLoanPageOnMobile").toBool());
    const core::Amf collections = load("data/collections.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    // Both payment collections are followed to their parts, with the same rule that the value and
    // not the key is the template.
    for (int id : {dc::kDiscountCollectionId, dc::kBonusCollectionId}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(collections.hasKey(std::to_string(id)));
        for (const auto& [key, tpl] : collections.get(std::to_string(id)).get("items").members())
            EXPECT_TRUE(tpls.hasKey(std::to_string(tpl.toInt()))) << key;
    }
    EXPECT_TRUE(tpls.hasKey(std::to_string(dc::kTreasuryChestItemTpl)));
    const core::Amf offer = load("data/npcItems.amf").get(std::to_string(dc::kBankPartOfferId));
    // The lock is the part that the bank's kit leaves empty below. It has to be on sale, or the
    // bonus collection couldn't be completed.
    EXPECT_EQ(offer.get("itemTplId").toInt(), dc::kTreasuryLockItemTpl);
    const dc::KitSet* kit = dc::kitSet("bank");
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->stacks[3].itemTplId, 0);  // the lock is left out
}

// The curses name written templates (the machinoid's kind listed in "mechanoidKinds", kind: kind,
// the scrolls' not); the help tables' chapters and sections name written parts and chapters.
TEST(GeneratedContent, CursesAndHelpChaptersNameWrittenRecords) {
    namespace dc = qm::devcontent;
    const core::Amf curses = load("data/curses.amf");
    const core::Amf tpls = load("data/itemTpls.amf");
    const core::Amf kinds = load("data/settings.amf").get("mechanoidKinds");
    EXPECT_EQ(curses.members().size(), std::size(dc::kCurses));
    for (const dc::CurseFacts& curse : dc::kCurses) {
        SCOPED_TRACE(curse.id);
        const core::Amf& record = curses.get(std::to_string(curse.id));
        EXPECT_EQ(record.get("itemTplId").toInt(), curse.itemTplId);
        EXPECT_EQ(record.get("order").toDouble(), curse.order);
        // The kind is read from the curse's template and not from the curse's own record, so this
        // compares the item in the bag with what the facts say about the curse.
        EXPECT_EQ(tpls.get(std::to_string(curse.itemTplId)).get("kindId").toInt(), curse.kindId);
        EXPECT_TRUE(tpls.hasKey(std::to_string(curse.buffItemTplId)));
        // Two conditions are compared: the kind must be listed if it is the machinoids' and must
        // be missing from the list otherwise.
        EXPECT_EQ(kinds.hasKey(std::to_string(curse.kindId)), curse.kindId == dc::kMachinoidKindId);
    }
    EXPECT_EQ(kinds.get(std::to_string(dc::kMachinoidKindId)).toInt(), dc::kMachinoidKindId);
    const core::Amf parts = load("data/helpParts.amf");
    const core::Amf chapters = load("data/helpChapters.amf");
    const core::Amf sections = load("data/helpSections.amf");
    EXPECT_EQ(parts.members().size(), std::size(dc::kHelpParts));
    // The help is built in three levels, sections in chapters and chapters in parts. Each level
    // only knows the one above it, so the two loops together make sure that every section can be
    // reached from a part.
    for (const auto& [id, chapter] : chapters.members())
        EXPECT_TRUE(parts.hasKey(std::to_string(chapter.get("helpPartId").toInt()))) << id;
    for (const auto& [id, section] : sections.members())
        EXPECT_TRUE(chapters.hasKey(std::to_string(section.get("helpChaptId").toInt()))) << id;
    EXPECT_EQ(chapters.get(std::to_string(dc::kHelpFightChapterId)).get("helpPartId").toInt(), dc::kHelpFightPartId);
}

}  // namespace
}  // namespace qm::test
