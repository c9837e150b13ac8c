// The tutorial on the double: "storeSteps" keeps the reported ids per character within its bounds
// (kept across a restart) and refuses bad lists whole; a new character gets every generated
// tutorial marked done unless the run has --tutorials, which gives it the introduction's task.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/utils/Base64.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/server/tests/DevServerTestSupport.h"

using namespace std::chrono_literals;
namespace dc = qm::devcontent;

namespace {

core::Amf stepList(const std::vector<core::Amf>& ids) {
    core::Amf list(core::AmfKind::Array);
    for (const core::Amf& id : ids) list.append(id);
    return list;
}

core::Amf stepsCommand(const core::Amf& steps) {
    core::Amf args(core::AmfKind::Array);
    args["steps"] = steps;
    return args;
}

/// The reply's error text; "" for an accepted command.
std::string answer(qm::test::PeerPlayer& peer, const core::Amf& steps) {
    auto reply = peer.call("storeSteps", stepsCommand(steps));
    if (!reply) return "no reply";
    return reply->get("status").toBool() ? std::string() : reply->get("error").toString();
}

/// The double's lines that start with the text.
std::size_t countLines(const qm::test::DevServerProcess& server, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : server.lines())
        if (line.rfind(text, 0) == 0) ++n;
    return n;
}

/// The stored "tutorials" setting decoded; undefined when absent.
core::Amf tutorialsSetting(const core::Amf& userInfo) {
    const core::Amf& text = userInfo.get("customData").get("tutorials");
    if (!text.isString()) return core::Amf();
    Base64Buffer buffer;
    int length = 0;
    const unsigned char* bytes = base64Decode(buffer, text.toString().c_str(), &length);
    core::Amf value;
    if (!bytes || value.decode(bytes, length) <= 0) return core::Amf();
    return value;
}

}  // namespace

TEST(TutorialSteps, AcceptedRefusedBoundedAndKeptAcrossARestart) {
    qm::test::DevServerProcess server;
    ASSERT_TRUE(server.start({"--tutorials"})) << server.stderrText();
    qm::test::PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("steps@example.ru", "Ученик", 1, "secret77"));
    ASSERT_TRUE(peer.enter());

    EXPECT_EQ(answer(peer, stepList({"11", "12"})), "");
    EXPECT_TRUE(server.waitForLine("storeSteps " + std::to_string(peer.uid()) + " 11 12"));

    std::vector<core::Amf> tooMany(dc::kMaxStepsPerCommand + 1, core::Amf("s"));
    const struct {
        const char* name;
        core::Amf steps;
    } refusals[] = {
        {"no list", core::Amf("11")},
        {"empty", stepList({})},
        {"not a text", stepList({core::Amf(11)})},
        {"empty id", stepList({"11", ""})},
        {"too long", stepList({std::string(dc::kMaxStepBytes + 1, 'a')})},
        {"a space", stepList({"1 1"})},
        {"a slash", stepList({"../x"})},
        {"too many", stepList(tooMany)},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(answer(peer, r.steps), dc::kBadTutorialStepsText);
    }
    EXPECT_EQ(answer(peer, stepList({std::string(dc::kMaxStepBytes, 'z'), "a_b-C9"})), "");

    // Fill the set up to its bound (4 kept so far); one more new id is refused, a known one is not.
    int next = 0;
    std::size_t kept = 4;
    while (kept < dc::kMaxStoredSteps) {
        std::vector<core::Amf> ids;
        while (ids.size() < dc::kMaxStepsPerCommand && kept + ids.size() < dc::kMaxStoredSteps)
            ids.push_back(core::Amf("f" + std::to_string(next++)));
        kept += ids.size();
        ASSERT_EQ(answer(peer, stepList(ids)), "");
    }
    peer.disconnect();
    const std::string https = "--https_port=" + std::to_string(server.httpsPort());
    const std::string tcp = "--tcp_port=" + std::to_string(server.tcpPort());
    EXPECT_EQ(server.stop(), 0) << server.stderrText();

    // The same ports, so the player's connection details stay as they were.
    ASSERT_TRUE(server.start({"--tutorials", https, tcp})) << server.stderrText();
    ASSERT_TRUE(peer.enterAgain());
    const std::size_t before = countLines(server, "storeSteps ");
    EXPECT_EQ(answer(peer, stepList({"brand_new"})), dc::kBadTutorialStepsText) << "the set was kept full";
    EXPECT_EQ(answer(peer, stepList({"11", "f0"})), "");
    EXPECT_EQ(answer(peer, stepList({"f1", "brand_new"})), dc::kBadTutorialStepsText) << "refused whole";
    EXPECT_EQ(countLines(server, "storeSteps "), before + 1);
    peer.disconnect();
    EXPECT_EQ(server.stop(), 0) << server.stderrText();
}

TEST(TutorialSteps, NewCharactersSeeTheTutorialsOnlyWithTheOption) {
    for (bool option : {false, true}) {
        SCOPED_TRACE(option ? "--tutorials" : "plain");
        qm::test::DevServerProcess server;
        ASSERT_TRUE(server.start(option ? std::vector<std::string>{"--tutorials"} : std::vector<std::string>{}))
            << server.stderrText();
        qm::test::PeerPlayer peer(server);
        ASSERT_TRUE(peer.signUp(option ? "shown@example.ru" : "hidden@example.ru", "Новичок", 1, "secret77"));
        ASSERT_TRUE(peer.enter());
        // The first entry shows no custom data, so the client sees its very first login.
        EXPECT_TRUE(peer.userInfo().get("customData").members().empty());
        // Only with the option the character holds the introduction's task, its goal open.
        const core::Amf& intro = peer.userInfo().get("tasks").get("active").get(std::to_string(dc::kIntroTaskId));
        EXPECT_EQ(!intro.isUndefined(), option);
        if (option) {
            const core::Amf& goal = intro.get("goals").get(std::to_string(dc::kIntroGoalId));
            EXPECT_EQ(goal.get("taskGoalId").toInt(), dc::kIntroGoalId);
            EXPECT_FALSE(goal.get("reached").toBool());
        }
        core::Amf first(core::AmfKind::Array);
        first["key"] = "veryFirstLogin";
        first["val"] = "false";
        auto stored = peer.call("storeCustomData", first);
        ASSERT_TRUE(stored && stored->get("status").toBool());
        ASSERT_TRUE(peer.enterAgain());
        const core::Amf setting = tutorialsSetting(peer.userInfo());
        if (option) {
            EXPECT_TRUE(setting.isUndefined());
        } else {
            for (const char* name : dc::kClientTutorialNames) EXPECT_TRUE(setting.get(name).toBool()) << name;
        }
        peer.disconnect();
        EXPECT_EQ(server.stop(), 0) << server.stderrText();
    }
}
