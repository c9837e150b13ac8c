// The client against the development server, with no other address: the lobby, a new account and
// character, the whole game load of the generated content and the game connection; then the same
// player again after a server restart, from the cache and over the HTTPS channel.

#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/WorldFacts.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/LocalSettings.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/login/pages/Users.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "game/sender/GameClient.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/events/Replies.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/LoadViewInterface.h"
#include "resources/ResourceManager.h"
#include "tests/support/BusRecorder.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempDataHome.h"
#include "user/UserVO.h"
#include "world/World.h"

using namespace std::chrono_literals;

namespace qm::test {
namespace client_e2e {
namespace {

// The client's settings and cache live in a folder of the test's own.
const ::testing::Environment* const kDataHome = ::testing::AddGlobalTestEnvironment(new TempDataHome);

TEST_F(EndToEnd, ANewPlayerReachesTheWorldOnTheGeneratedContent) {
    World* world = World::getInstance();

    // 1. The lobby on the generated installation files, and the shard directory of the double.
    openLobby();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CrossShard::getInstance()->getShardData());
    EXPECT_EQ(ShardList(false, std::string("ru")).getShards().count("local"), 1u);

    // 2. A new account, then a character, through the login frame: the session names the
    // double's game server, and the accepted enter starts the game load by itself.
    auto loginScreen = loginFrame();
    ASSERT_TRUE(loginScreen);
    loginScreen->sendCreateAccountRequest("hero@example.org", "secret-pass-1", "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    const std::size_t before = server.lines().size();
    loginScreen->sendCreateUserRequest("Велислав", 1, 1, "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    auto enter = lastRecord<Varnok::Login::Event::ActionEnter>(BusEvent::kAccountEnter);
    ASSERT_TRUE(enter);
    ASSERT_TRUE(enter->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus))
        << testing::PrintToString(server.lines());
    const auto& session = CommandSender::getInstance()->getSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->getString(SessionDescriptor::Host), "127.0.0.1");
    EXPECT_EQ(session->getInt(SessionDescriptor::Port), server.tcpPort());

    // 3. The game load: configuration, settings, the data-file list and its files, and each table
    // once, all from the double.
    ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
    const std::vector<std::string> fetched = requests(before);
    auto countOf = [&fetched](const std::string& prefix) {
        std::size_t n = 0;
        for (const std::string& line : fetched) n += line.rfind("http GET " + prefix, 0) == 0;
        return n;
    };
    for (const std::string& line : fetched) EXPECT_NE(line.find(" 200 "), std::string::npos) << line;
    EXPECT_EQ(countOf("/ru/Config.amf?ux="), 1u);
    EXPECT_EQ(countOf("/ru/data/dataFiles.amf?ux="), 1u);
    EXPECT_EQ(countOf("/files/area_"), 4u);
    for (const auto& key : qm::devcontent::tableKeys()) {
        const std::size_t n = countOf(std::string("/ru/data/") + key.key + ".amf?ux=");
        if (std::string(key.key) == "settings")
            EXPECT_TRUE(n == 1 || n == 2) << key.key << " " << n;
        else
            EXPECT_EQ(n, 1u) << key.key;
    }
    EXPECT_EQ(world->getTemplateTitle("areas", qm::devcontent::kStartAreaId), "Туманная гавань");

    // 4. The game connection: "enter" is accepted on the double's TCP port.
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kEnterReply) >= 1; }))
        << testing::PrintToString(alerts);
    auto reply = lastRecord<EnterReply>(BusEvent::kEnterReply);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->m_fields.getBool(0));
    EXPECT_EQ(world->getConnectionKeeper()->getState(), ConnectionKeeper::kConnected);
    EXPECT_TRUE(server.waitForLine("cmd enter seq 1 ok"));
    // The full state after "enter" reaches the player's model.
    ASSERT_TRUE(framesUntil([this] {
        return bus.count(BusEvent::kUserRecordReset) >= 1 && bus.count(BusEvent::kUserStateReloaded) >= 1;
    })) << testing::PrintToString(server.lines());
    const UserVO* user = world->getUserVO();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getId(), enter->m_fields.getInt(Varnok::Login::Event::ActionEnter::kCid));
    EXPECT_NE(user->getId(), 0);
    EXPECT_EQ(user->getAreaId(), qm::devcontent::kStartAreaId);
    EXPECT_TRUE(user->isMyNick("Велислав"));
    ASSERT_TRUE(user->findTask(qm::devcontent::kFirstQuestId));
    EXPECT_EQ(user->findTask(qm::devcontent::kFirstQuestId)->getTaskId(), qm::devcontent::kFirstQuestId);
    // A new character is marked as seen once.
    ASSERT_TRUE(server.waitForLine("key veryFirstLogin"));
    for (const std::string& line : server.lines()) {
        if (line.find("key veryFirstLogin") != std::string::npos) {
            EXPECT_TRUE(line.rfind("cmd storeCustomData seq ", 0) == 0 &&
                        line.find(" ok (") != std::string::npos)
                << line;
        }
    }
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_EQ(line.find("fault"), std::string::npos) << line;
    }
    const int uid = user->getId();
    // A download's cache write is handed back some frames after its answer: every file of this
    // run is in the cache before the double stops, so that the second run can be served by it.
    for (const std::string& line : requests(before)) {
        if (line.rfind("http GET /files/", 0) != 0) continue;
        const std::string target = line.substr(10, line.find(' ', 10) - 10);
        const ResourcePath file(target.substr(0, target.find('?')));
        ASSERT_TRUE(framesUntil(
            [&file] { return ResourceManager::getInstance()->findCacheEntry(file).has_value(); }, 20s))
            << line;
    }

    // Every command of this run is answered before the double stops: one still on its way is
    // dropped with the stop and not sent again, and the second run would then store once more
    // what it carried (the belts' lists the bottom panel fills in).
    ASSERT_TRUE(framesUntil([] { return CommandSender::getInstance()->getPending().empty(); }))
        << testing::PrintToString(server.lines());

    // 5. The double restarts on the same data folder and new ports; the client goes back to the
    // lobby and signs in again, this time without TCP.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    const std::size_t secondRun = server.lines().size();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    // The lobby fetches the directory again: from the double's new address.
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    world->restart();
    ASSERT_TRUE(framesUntil([this] {
        const std::vector<int> all = states();
        return std::count(all.begin(), all.end(), 2) >= 2;
    }));
    LocalSettings::setTcpDisabled(true);
    // The lobby's new login frame signs in with the saved login and shows the characters.
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
    ASSERT_TRUE(CrossShard::getInstance()->getShardData());
    ASSERT_EQ(ShardList(false, std::string("ru")).getShards().count("local"), 1u);
    loginScreen = loginFrame();
    ASSERT_TRUE(loginScreen);
    ASSERT_TRUE(framesUntil([&loginScreen] {
        return loginScreen->getTopPage().get() ==
               static_cast<Modules::Login::Page::PageBase*>(loginScreen->getUsersPage().get());
    }));
    login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    using Users = AmfLongMap<Varnok::Login::User>;
    const auto& users =
        login->m_fields.get<boost::optional<Users>>(Varnok::Login::Event::ActionLogin::kUsers);
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 1u);
    ASSERT_EQ(users->count(uid), 1u);
    EXPECT_EQ(users->at(uid).m_fields.getString(Varnok::Login::User::kNick), "Велислав");
    // 6. (below) The second load starts with the accepted enter.
    const std::size_t resets = bus.count(BusEvent::kUserStateReloaded);
    const std::size_t enterReplies = bus.count(BusEvent::kEnterReply);
    // The double's log reaches the test on a thread of its own, possibly after the client has
    // the reply: the sign-in's line is in before the reload's lines are told apart.
    ASSERT_TRUE(server.waitForLine("http POST /auth.php?action=getUsers", secondRun));
    const std::size_t beforeReload = server.lines().size();
    loginScreen->sendEnterUserRequest(uid, "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 2; }));
    enter = lastRecord<Varnok::Login::Event::ActionEnter>(BusEvent::kAccountEnter);
    ASSERT_TRUE(enter);
    ASSERT_TRUE(enter->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus));
    EXPECT_EQ(enter->m_fields.getInt(Varnok::Login::Event::ActionEnter::kCid), uid);

    // 6. The second load is served from the cache, although the URL base has a new port.
    ASSERT_TRUE(framesUntil([this] {
        const std::vector<int> all = states();
        return std::count(all.begin(), all.end(), 4) >= 2;
    })) << testing::PrintToString(alerts);
    // The game connection is the HTTPS channel: "enter" and the full state travel through it.
    ASSERT_TRUE(framesUntil([&] {
        return bus.count(BusEvent::kEnterReply) > enterReplies &&
               bus.count(BusEvent::kUserStateReloaded) > resets;
    })) << testing::PrintToString(server.lines());
    EXPECT_TRUE(lastRecord<EnterReply>(BusEvent::kEnterReply)->m_fields.getBool(0));
    EXPECT_EQ(world->getConnectionKeeper()->getState(), ConnectionKeeper::kConnected);
    EXPECT_TRUE(std::dynamic_pointer_cast<Varnok::Network::CurlGameClient>(
        CommandSender::getInstance()->getGameClient()));
    EXPECT_TRUE(server.waitForLine("cmd enter seq 1 ok (channel ", secondRun));
    user = world->getUserVO();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getId(), uid);
    EXPECT_TRUE(user->isMyNick("Велислав"));
    EXPECT_EQ(user->getAreaId(), qm::devcontent::kStartAreaId);
    for (int i = 0; i < 20; ++i) frame();
    // What the first run stored (the first-login mark, the belts' lists) came back in
    // "customData", so nothing is stored again.
    EXPECT_FALSE(server.waitForLine("cmd storeCustomData", secondRun, 1500ms)) << [&] {
        std::string stored;
        const std::vector<std::string> all = server.lines();
        for (std::size_t i = secondRun; i < all.size(); ++i)
            if (all[i].find("storeCustomData") != std::string::npos) stored += all[i] + "\n";
        return stored;
    }();
    // Only the enter and the game channel were asked for anything: the cache served every file.
    for (const std::string& line : requests(beforeReload))
        EXPECT_TRUE(line.rfind("http POST /game/", 0) == 0 ||
                    line.rfind("http POST /auth.php?action=enter&", 0) == 0)
            << line;
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    const std::vector<std::string> lines = server.lines();
    for (std::size_t i = secondRun; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("error"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("fault"), std::string::npos) << lines[i];
    }
}

}  // namespace
}  // namespace client_e2e
}  // namespace qm::test
