/*
 * Pins how ResourcePath picks a base for a path, splits and rejoins its query, and maps local
 * paths to files. The base depends on a process-wide lookup of enter data, which the tests install
 * through a scoped helper that clears it again. The last test also swaps the resource root and the
 * cache-root hook, and resets both before it ends.
 */
#include "net/download/ResourcePath.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/utils/Hooks.h"

namespace {

// Installs a fake lookup for one scope. A second live instance would replace the first one's
// lookup, and the first destructor to run would clear it for both, so keep one per block.
struct EnterData {
    explicit EnterData(std::map<std::string, std::string> values) {
        // Captured by copy, so the lookup owns its map; an absent key reads as an empty string.
        ResourcePath::setEnterDataLookup([values](const std::string& key) {
            auto it = values.find(key);
            return it == values.end() ? std::string() : it->second;
        });
    }
    ~EnterData() { ResourcePath::setEnterDataLookup(nullptr); }
};

}  // namespace

// The match on "static" is a case-sensitive prefix test that needs no slash, so "staticfoo/x" is
// local too, while a leading slash sends "/static/x" to the game domain.
TEST(ResourcePath, BaseSelection) {
    EXPECT_EQ(ResourcePath::selectUrlBase("static"), "ld");
    EXPECT_EQ(ResourcePath::selectUrlBase("staticfoo/x"), "ld");
    EXPECT_EQ(ResourcePath::selectUrlBase("Static/x"), "");  // no enter data
    {
        EnterData enter({{"game_domain", "https://g.example/"}, {"info_domain", "https://i.example/"}});
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"/static/x", "https://g.example/"},
            {"shared/images/u/clan/7.png", "https://i.example/"},
            {"/shared/images/u/clan/7.png", "https://i.example/"},
            {"/shared/images/x.png", "https://i.example/"},
            {"shared/images/x.png", "https://g.example/"},
            {"static/gui.png", "ld"},
        };
        for (const auto& c : cases) EXPECT_EQ(ResourcePath::selectUrlBase(c.first), c.second) << c.first;
    }
    {
        EnterData enter(std::map<std::string, std::string>{{"game_domain", "https://g.example/"}});
        // With no info_domain, a path that would use it falls back to game_domain.
        EXPECT_EQ(ResourcePath::selectUrlBase("shared/images/u/clan/7.png"), "https://g.example/");
    }
}

TEST(ResourcePath, SplitsAndJoinsTexts) {
    EnterData enter(std::map<std::string, std::string>{{"game_domain", "https://g.example/"}});
    // The last '?' starts the query, so the earlier one stays in the path.
    ResourcePath remote("data/a?b.amf?ux=5");
    EXPECT_EQ(remote.path, "data/a?b.amf");
    EXPECT_EQ(remote.query, "ux=5");
    EXPECT_EQ(remote.getUrl(), "data/a?b.amf?ux=5");
    EXPECT_EQ(remote.getFullUrl(), "https://g.example/data/a?b.amf?ux=5");
    EXPECT_FALSE(remote.isLocal());

    ResourcePath trailing("data/x.amf?");
    EXPECT_EQ(trailing.query, "");
    EXPECT_EQ(trailing.getUrl(), "data/x.amf");

    // Local paths split at the last '&' instead, and getFullUrl() puts no base in front.
    ResourcePath local("static/a&b&ux=1");
    EXPECT_TRUE(local.isLocal());
    EXPECT_EQ(local.path, "static/a&b");
    EXPECT_EQ(local.query, "ux=1");
    EXPECT_EQ(local.getFullUrl(), "static/a&b&ux=1");
    EXPECT_EQ(local.withoutQuery().getUrl(), "static/a&b");

    EXPECT_TRUE(ResourcePath().isEmpty());
    // A base alone is enough to make a path nonempty.
    EXPECT_FALSE(ResourcePath("", "", "lw").isEmpty());
}

TEST(ResourcePath, LocalPathsStayUnderTheirRoots) {
    // Saved because the root is process-wide; a failing EXPECT_EQ does not leave the test, so the
    // restore at the end still runs.
    const std::string oldRoot = Platform::getResourcePath();
    Platform::setResourcePath("/opt/qm");
    Utils::setCacheRootFunction([] { return std::string("/home/u/.local/share/Varnok/"); });
    EnterData enter(std::map<std::string, std::string>{{"game_domain", "https://g.example/"}});
    struct Case {
        ResourcePath path;
        std::string expected;
    };
    // The explicit length 9 in the last row keeps the NUL byte inside the path; a plain literal
    // would end at "cache/a".
    const std::vector<Case> cases = {
        {ResourcePath("static/a&b&ux=1"), "/opt/qm/static/a&b&ux=1"},  // joined again with "&"
        {ResourcePath("static/data/x.png"), "/opt/qm/static/data/x.png"},
        {ResourcePath("cache/h/a.png", "ux=5", "lw"), "/home/u/.local/share/Varnok/cache/h/a.png&ux=5"},
        {ResourcePath("cache/h/a.png", "", "lw"), "/home/u/.local/share/Varnok/cache/h/a.png"},
        {ResourcePath("data/x.amf?ux=1"), ""},  // remote
        {ResourcePath("x", "", ""), ""},
        {ResourcePath("static/../../etc/passwd"), ""},  // leaves the resource root
        {ResourcePath("/etc/passwd", "", "ld"), ""},
        {ResourcePath("cache/../../x", "", "lw"), ""},
        {ResourcePath("/etc/passwd", "", "lw"), ""},
        {ResourcePath(std::string("cache/a\0b", 9), "", "lw"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.path.getLocalPath(), c.expected) << c.path.getUrl();

    Utils::setCacheRootFunction(nullptr);  // no cache root: nothing under it
    EXPECT_EQ(ResourcePath("cache/h/a.png", "", "lw").getLocalPath(), "");
    Platform::setResourcePath(oldRoot);
}
