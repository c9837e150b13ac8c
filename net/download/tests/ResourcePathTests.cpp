#include "net/download/ResourcePath.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct EnterData {
    explicit EnterData(std::map<std::string, std::string> values) {
        ResourcePath::setEnterDataLookup([values](const std::string& key) {
            auto it = values.find(key);
            return it == values.end() ? std::string() : it->second;
        });
    }
    ~EnterData() { ResourcePath::setEnterDataLookup(nullptr); }
};

}  // namespace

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
        EXPECT_EQ(ResourcePath::selectUrlBase("shared/images/u/clan/7.png"), "https://g.example/");
    }
}

TEST(ResourcePath, SplitsAndJoinsTexts) {
    EnterData enter(std::map<std::string, std::string>{{"game_domain", "https://g.example/"}});
    ResourcePath remote("data/a?b.amf?ux=5");
    EXPECT_EQ(remote.path, "data/a?b.amf");
    EXPECT_EQ(remote.query, "ux=5");
    EXPECT_EQ(remote.getUrl(), "data/a?b.amf?ux=5");
    EXPECT_EQ(remote.getFullUrl(), "https://g.example/data/a?b.amf?ux=5");
    EXPECT_FALSE(remote.isLocal());

    ResourcePath trailing("data/x.amf?");
    EXPECT_EQ(trailing.query, "");
    EXPECT_EQ(trailing.getUrl(), "data/x.amf");

    ResourcePath local("static/a&b&ux=1");
    EXPECT_TRUE(local.isLocal());
    EXPECT_EQ(local.path, "static/a&b");
    EXPECT_EQ(local.query, "ux=1");
    EXPECT_EQ(local.getFullUrl(), "static/a&b&ux=1");
    EXPECT_EQ(local.withoutQuery().getUrl(), "static/a&b");

    EXPECT_TRUE(ResourcePath().isEmpty());
    EXPECT_FALSE(ResourcePath("", "", "lw").isEmpty());
}
