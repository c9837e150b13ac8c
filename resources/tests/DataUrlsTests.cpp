// Table and file URLs from the server configuration, and dotted client versions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/optional/optional_io.hpp>

#include "core/amf/Amf.h"
#include "resources/ClientVersion.h"
#include "resources/DataUrls.h"

namespace {

// Builds a configuration whose "templates" has exactly two members: "areas" with the given stamp,
// and "nulled", which is present but has no stamp to read. The URL test relies on that count to
// show that its look-ups add nothing.
core::Amf configWith(const core::Amf& stamp) {
    core::Amf config;
    config["settings"]["pathAmfObjects"] = "https://h/data/";
    config["templates"]["areas"]["mtime"] = stamp;
    config["templates"]["nulled"] = core::Amf(core::AmfKind::Null);
    return config;
}

TEST(DataUrlsTest, TableUrlsFollowTheListedStamp) {
    const boost::optional<std::string> none;
    // Without force, a missing or zero stamp gives no URL; with force it gives ux=0. The number
    // 1712, the text "1712" and 1712.9 all end as ux=1712.
    struct Case {
        core::Amf stamp;
        const char* key;
        bool force;
        boost::optional<std::string> url;
    } cases[] = {
        {core::Amf(1712), "areas", false, std::string("https://h/data/areas.amf?ux=1712")},
        {core::Amf(1712), "areas", true, std::string("https://h/data/areas.amf?ux=1712")},
        {core::Amf("1712"), "areas", false, std::string("https://h/data/areas.amf?ux=1712")},
        {core::Amf(1712.9), "areas", false, std::string("https://h/data/areas.amf?ux=1712")},
        {core::Amf(0), "areas", false, none},
        {core::Amf(0), "areas", true, std::string("https://h/data/areas.amf?ux=0")},
        {core::Amf(1712), "levels", false, none},  // not listed
        {core::Amf(1712), "levels", true, std::string("https://h/data/levels.amf?ux=0")},
        {core::Amf(1712), "nulled", false, none},
    };
    for (const Case& c : cases) {
        const core::Amf config = configWith(c.stamp);
        EXPECT_EQ(makeTableUrl(config, c.key, c.force), c.url) << c.key << " " << c.stamp.toString();
        // Const look-ups: nothing was added to the configuration.
        EXPECT_EQ(config.get("templates").members().size(), 2u);
    }
    // With no configuration there is no base either, and the forced URL is just the file name and
    // a zero stamp.
    EXPECT_EQ(makeTableUrl(core::Amf(), "areas", true), boost::optional<std::string>("areas.amf?ux=0"));
}

TEST(DataUrlsTest, FileUrlsFollowTheSwfTree) {
    core::Amf config;
    config["swf"]["games"]["dice.swf"]["mtime"] = 17;
    // "games//x.swf" splits into "games", "" and "x.swf", so a double slash steps through a member
    // with an empty name.
    config["swf"]["games"][""]["x.swf"]["mtime"] = 3;
    EXPECT_EQ(makeFileUrl(config, "https://s/", "games/dice.swf"), "https://s/games/dice.swf?ux=17");
    EXPECT_EQ(makeFileUrl(config, "https://s/", "games//x.swf"), "https://s/games//x.swf?ux=3");
    EXPECT_EQ(makeFileUrl(config, "https://s/", "games/other.swf"), "https://s/games/other.swf?ux=0");
    EXPECT_EQ(makeFileUrl(config, "", "a/b/c"), "a/b/c?ux=0");
    // Still "dice.swf" and the empty name: asking for other.swf added no member.
    EXPECT_EQ(config.get("swf").get("games").members().size(), 2u);
}

TEST(ClientVersionTest, ComparesComponentsOverTheShorterVersion) {
    // Components compare as numbers: in 3.8.9 against 3.10.0, 8 is less than 10, so the answer is
    // false. Only the positions both versions have count, so 3.8 and 3.8.9 satisfy each other, and
    // a version with no readable component, such as "abc" or "", passes against anything.
    struct Case {
        const char* a;
        const char* b;
        bool atLeast;
    } cases[] = {
        {"3.8.9", "3.10.0", false}, {"3.8.9", "3.8", true},     {"3.8", "3.8.9", true},
        {"3.8.9", "abc", true},     {"3.08.9", "3.8.9", true},  {"3..8", "3.8", true},
        {"3.8.9", "3.9", false},    {"3.8.9", "3.8.10", false}, {"3.8.10", "3.8.9", true},
        {"", "3.9", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isVersionAtLeast(c.a, c.b), c.atLeast) << c.a << " vs " << c.b;

    // " 9b" gives 9, "-2" gives -2 and "+4" gives 4. "x", the empty part and the number too large
    // for an int are dropped and leave no zero behind.
    EXPECT_EQ(splitVersion(" 9b.-2.x.+4..99999999999"), (std::vector<int>{9, -2, 4}));
    EXPECT_TRUE(splitVersion("").empty());
}

}  // namespace
