// The world: translation and locale, entering the game, touch routing and particle requests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gl/tests/GLTestContext.h"
#include "tests/support/world/LocalShardDirectory.h"
#include "core/amf/Amf.h"
#include "tests/support/world/EnterReply.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/MD5.h"
#include "effects/particles/MagicEmitter.h"
#include "effects/particles/ParticlesEffects.h"
#include "effects/particles/engine/MagicParticles.h"
#include "tests/support/TestParticles.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/GameLoadLog.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/main_screen/MainGUI.h"
#include "net/manager/NetworkManager.h"
#include "modules/service/log/LogWindow.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/ResourceManager.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempDataHome.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The directory is made after the base set-up because its path is built on path(). GoogleTest
// takes ownership of the registered object, runs this once before the first case and deletes it at
// the end, so g_dataHome must not be deleted by hand.
class DataHome : public qm::test::TempDataHome {
public:
    void SetUp() override {
        TempDataHome::SetUp();
        std::filesystem::create_directories(path() + "/Varnok/settings");
    }
};
::testing::Environment* const g_dataHome = ::testing::AddGlobalTestEnvironment(new DataHome);

const std::string kSource = "Вход в игру";
const std::string kEmptySource = "Пустой перевод";

// The keys are hex digests of the source texts, the form in which World::translate() looks them
// up, so a case can list readable pairs. If a source text is listed twice, the later translation
// wins.
AmfMap<std::string> tableOf(std::initializer_list<std::pair<const std::string, std::string>> texts) {
    AmfMap<std::string> table;
    for (const auto& entry : texts) table[md5Hex(entry.first)] = entry.second;
    return table;
}

// Goes through the same parsing of an enter reply as a session does, instead of filling the
// descriptor's fields directly. The port is that of the case's own test server, which must outlive
// the connection made with it.
std::unique_ptr<SessionDescriptor> descriptor(const std::string& lang, int port) {
    core::Amf reply = qm::test::enterReply(lang, port);
    return SessionDescriptor::fromReply(reply);
}

// The world, the settings and the command sender are singletons shared by all cases, so each case
// is bracketed by startAnew() in both SetUp() and TearDown(). Members are destroyed in reverse
// order, which is why the GL context comes first: it outlives everything declared after it.
class WorldTest : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    std::unique_ptr<qm::test::LocalShardDirectory> shardDirectory;

    void SetUp() override {
        auto director = cocos2d::CCDirector::getInstance();
        // The touch cases depend on this height: a window y is turned into 720 - y.
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        director->setOrientation(0);
        // The lobby's shard directory is fetched from this machine only.
        shardDirectory = std::make_unique<qm::test::LocalShardDirectory>();
        // The returned objects are not used here; the calls make sure both singletons exist before
        // the world is reset and used.
        MainThreadQueue::getInstance();
        Varnok::Network::NetworkManager::getInstance();
        // These settings are global, so they are written for every case instead of relying on what
        // an earlier one left behind.
        LocalSettings::setTcpDisabled(false);
        LocalSettings::setTcpTemporaryDisabledTime(false);
        LocalSettings::setUseBackgroundDownloader(false);
        startAnew();
    }
    void TearDown() override {
        // A connection opened by the case is closed before the world is reset. The client may be
        // missing, since many cases never open one.
        if (auto client = CommandSender::getInstance()->getGameClient()) client->disconnect();
        startAnew();
        // The condition is never true, so this runs for its whole 20 ms and delivers what the
        // disconnect and the reset have queued. Otherwise that work could run during the next
        // case.
        qm::test::pumpUntil(
            qm::test::drainMainThreadAndBus, [] { return false; }, std::chrono::milliseconds(20),
            std::chrono::milliseconds(5));
    }

    /// The world as a new process has it, whatever an earlier case left: no session, screen, load
    /// stage or restart, no translation and none recorded, the background downloader as new.
    static void startAnew() {
        // Removing a file that does not exist is not an error, so this also works before anything
        // was recorded. A record left over would break the case that expects readTranslationsMap()
        // to be empty.
        std::filesystem::remove(ResourceManager::getInstance()->getTranslationsSettingsPath());
        World::getInstance()->resetForTests();
        Varnok::Network::BackgroundDownloader::getInstance()->resetForTests();
    }

    /// The frames as the running client has them until the first stage (the atlases read from
    /// the resource root) ends and makes the screen.
    World* startedWorld() {
        World* world = World::getInstance();
        world->start(nullptr);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // timeout of 20 seconds the caller therefore still gets the world, but without a screen,
        // and has to check getMainGUI() itself if it dereferences it.
        EXPECT_TRUE(qm::test::pumpUntil(
            [world] {
                world->update(0.f);
                Model::getInstance()->flush();  // the screen's first state
            },
            [world] { return world->getMainGUI() != nullptr; }, std::chrono::seconds(20),
            std::chrono::milliseconds(2)));
        return world;
    }
};

// ---- translation and locale ------------------------------------------------------------------

TEST_F(WorldTest, TranslateLooksTheDigestUp) {
    World* world = World::getInstance();
    // With an empty second argument the table takes effect at once, even without a session. The
    // named table further down behaves differently.
    world->setTranslation(tableOf({{kSource, "Enter"}, {kEmptySource, ""}}), "");
    struct Case {
        std::string text;
        std::string expected;
    };
    // The third case shows that a known text with an empty translation gives an empty string,
    // while the fourth, whose digest is not in the table, comes back unchanged.
    const Case cases[] = {{"", ""}, {kSource, "Enter"}, {kEmptySource, ""}, {"Неизвестно", "Неизвестно"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(world->translate(c.text), c.expected);
        // The call is repeated with a temporary, so that both an lvalue and an rvalue argument are
        // covered.
        EXPECT_EQ(world->translate(std::string(c.text)), c.expected);
    }

    // A downloaded table without a session waits and is recorded nowhere.
    world->setTranslation(tableOf({{kSource, "Eintreten"}}), "t.amf?ux=1");
    // The first table stays in use: "Enter" rather than "Eintreten".
    EXPECT_EQ(world->translate(kSource), "Enter");
    EXPECT_TRUE(ResourceManager::getInstance()->readTranslationsMap().empty());
}

TEST_F(WorldTest, ServerConfigKeepsTheOffsetAndTheLanguages) {
    World* world = World::getInstance();
    core::Amf config(core::AmfKind::Array);
    config["settings"]["timezoneOffset"] = 10800;
    config["settings"]["langs"]["de"].setString("Deutsch");
    // The configuration is moved into the world, so config must not be read after this line.
    world->setServerConfig(std::move(config));
    EXPECT_EQ(world->getTimezoneOffset(), 10800);
    ASSERT_EQ(world->getLangs().size(), 1u);
    EXPECT_EQ(world->getLangs().at("de"), "Deutsch");

    // A configuration without the members keeps what was read before.
    core::Amf bare(core::AmfKind::Array);
    bare["settings"]["other"] = 1;
    world->setServerConfig(std::move(bare));
    EXPECT_EQ(world->getTimezoneOffset(), 10800);
    // The stored configuration is replaced as a whole even though the offset, which was read from
    // the previous one, stays at 10800.
    EXPECT_TRUE(world->getServerConfig().get("settings").hasKey("other"));

    // Unlike a configuration without the members, a session reset does clear the offset and the
    // languages.
    world->resetSession();
    EXPECT_EQ(world->getTimezoneOffset(), 0);
    EXPECT_TRUE(world->getLangs().empty());
}

// ---- entering the game -----------------------------------------------------------------------

TEST_F(WorldTest, GameLoadedEntersTheWorldAndOpensTheGameConnection) {
    qm::test::FramedTcpTestServer server;
    World* world = startedWorld();
    // The session has to be set before the translation: its language "de" is the key under which
    // the table's name is recorded.
    CommandSender::getInstance()->setSession(descriptor("de", server.port()));
    world->setTranslation(tableOf({{kSource, "Eintreten"}}), "t.amf?ux=1");
    EXPECT_EQ(ResourceManager::getInstance()->readTranslationsMap().at("de"), "t.amf?ux=1");
    UserVO* oldPlayer = world->getUserVO();
    // The kind serves as a marker that must survive entering the world. It is read back through
    // getUserVO() afterwards, not through oldPlayer, so the check also holds if the player object
    // is replaced.
    oldPlayer->setKind(3);
    // The counter is compared with its earlier value, because startAnew() does not set it back.
    const int loads = GameLoadLog::getGameLoadCount();
    // Created after startedWorld(), which already flushed the screen's first state, so the count
    // below covers only the change made by entering the game.
    qm::test::BusRecorder bus({BusEvent::kMainScreenState});

    world->onGameLoaded();
    EXPECT_EQ(world->translate(kSource), "Eintreten");
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), loads + 1);
    EXPECT_EQ(world->getLocalePath("a.png"), "static/data/locale_de/a.png");
    EXPECT_EQ(world->getUserVO()->getKind(), 3);
    EXPECT_EQ(world->getLoadState(), World::kLoadWorldEntered);
    EXPECT_EQ(world->getConnectionKeeper()->getState(), ConnectionKeeper::kConnected);

    // Entering takes two steps: onGameLoaded() stops at kLoadWorldEntered, and the next frame
    // moves on to kLoadInGame and reports state 4 exactly once.
    world->update(0.f);
    ASSERT_EQ(bus.count(BusEvent::kMainScreenState), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kMainScreenState)[0].at("state")), 4);
    EXPECT_EQ(world->getLoadState(), World::kLoadInGame);

    // The frame arrives over a real socket, so it has to be waited for. ASSERT keeps the next line
    // from indexing an empty list.
    ASSERT_TRUE(qm::test::pumpUntil(
        qm::test::drainMainThreadAndBus, [&] { return !server.frames().empty(); }, std::chrono::seconds(10),
        std::chrono::milliseconds(5)));
    EXPECT_EQ(qm::test::decodeAmf(server.frames()[0]).get("cmd").toString(), "enter");
}

TEST_F(WorldTest, SessionLanguageOutsideTheClientLanguagesFallsBackToTheCurrentOne) {
    qm::test::FramedTcpTestServer server;
    World* world = startedWorld();
    EXPECT_EQ(world->getSessionLanguage(), "");  // no descriptor
    // The language becomes part of a directory name in getLocalePath(), so only known ones are
    // accepted. The three values stand for a path fragment, a well-formed code outside the
    // client's languages, and no language at all.
    for (const char* lang : {"../x", "fr", ""}) {
        SCOPED_TRACE(lang);
        CommandSender::getInstance()->setSession(descriptor(lang, server.port()));
        EXPECT_EQ(world->getSessionLanguage(), getCurrentLanguage());
        world->setTranslation(tableOf({{kSource, "x"}}), "t.amf?ux=2");
        for (const auto& entry : ResourceManager::getInstance()->readTranslationsMap())
            EXPECT_EQ(entry.first, getCurrentLanguage());
    }
    world->onGameLoaded();
    EXPECT_EQ(world->getLocalePath("a.png"), "static/data/locale_" + getCurrentLanguage() + "/a.png");
}

TEST_F(WorldTest, RestartBeforeTheScreenExistsSkipsTheScreen) {
    World* world = World::getInstance();
    qm::test::BusRecorder bus({BusEvent::kMainScreenState});
    world->restart();
    // Delivers anything restart() may have queued; without it the count of zero would prove
    // nothing.
    Model::getInstance()->flush();
    EXPECT_FALSE(world->getMainGUI());
    EXPECT_EQ(bus.count(BusEvent::kMainScreenState), 0u);
    EXPECT_EQ(world->getLoadState(), World::kLoadLobby);
    EXPECT_TRUE(world->getConnectionKeeper());
}

// ---- touches ---------------------------------------------------------------------------------

class TouchProbe : public EventListener {
public:
    // Several ids share one listener, so ids also shows the order in which the events arrived.
    TouchProbe() {
        for (int id : {BusEvent::kTouchesBegan, BusEvent::kTouchesMoved, BusEvent::kTouchesEnded})
            Model::getInstance()->addListener(id, this);
    }
    // One entry goes into each vector per event, so equal indexes belong together. A missing
    // "touches" parameter or one of another type throws here.
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        ids.push_back(eventId);
        sizes.push_back(boost::any_cast<cocos2d::TouchSet>(params.at("touches")).size());
    }
    std::vector<int> ids;
    std::vector<std::size_t> sizes;
};

TEST_F(WorldTest, TouchesGoToTheLogWindowFirstAndOutOnTheBusAtOnce) {
    World* world = startedWorld();
    ASSERT_TRUE(world->getMainGUI());
    ASSERT_TRUE(world->getLogWindow());
    TouchProbe probe;
    const auto touch = std::make_shared<cocos2d::CCTouch>(10.f, 0.f);

    // Window y runs downwards: the top edge is the largest GL y.
    world->onTouchesBegan({touch});
    EXPECT_EQ(world->getLastTouchPoint().x, 10.f);
    // The touch has window y 0, which gives 720 - 0 = 720.
    EXPECT_EQ(world->getLastTouchPoint().y, 720.f);
    EXPECT_EQ(world->getMainGUI()->getInputCounts().began, 1);
    // No flush comes before this check, so the event must have been sent during the call itself.
    EXPECT_EQ(probe.ids, (std::vector<int>{BusEvent::kTouchesBegan}));

    // Taken by the log window: the main screen sees nothing, the bus still does.
    world->getLogWindow()->setTakesInput(true);
    world->onTouchesEnded({touch});
    EXPECT_EQ(world->getMainGUI()->getInputCounts().ended, 0);
    EXPECT_EQ(probe.ids.back(), BusEvent::kTouchesEnded);
    // Input has to be released again, or the moved event below would not reach the main screen.
    world->getLogWindow()->setTakesInput(false);

    // An empty set keeps the point and still goes out.
    world->onTouchesMoved({});
    EXPECT_EQ(world->getLastTouchPoint().y, 720.f);
    EXPECT_EQ(world->getMainGUI()->getInputCounts().moved, 1);
    EXPECT_EQ(probe.ids.back(), BusEvent::kTouchesMoved);
    EXPECT_EQ(probe.sizes.back(), 0u);

    // Hover moves the point, the wheel does not; neither goes out on the bus.
    world->onTouchHover(std::make_shared<cocos2d::CCTouch>(30.f, 20.f));
    EXPECT_EQ(world->getLastTouchPoint().x, 30.f);
    // 720 - 20 = 700. The wheel touch below would give x 500 if it moved the point.
    EXPECT_EQ(world->getLastTouchPoint().y, 700.f);
    world->onTouchWheel(std::make_shared<cocos2d::CCTouch>(500.f, 500.f));
    EXPECT_EQ(world->getLastTouchPoint().x, 30.f);
    EXPECT_EQ(world->getMainGUI()->getInputCounts().hover, 1);
    EXPECT_EQ(world->getMainGUI()->getInputCounts().wheel, 1);
    // The three are began, ended and moved.
    EXPECT_EQ(probe.ids.size(), 3u);
}

TEST_F(WorldTest, TouchesBeforeTheScreenExistGoOnlyToTheBus) {
    World* world = World::getInstance();
    ASSERT_FALSE(world->getMainGUI());
    TouchProbe probe;
    world->onTouchesBegan({std::make_shared<cocos2d::CCTouch>(5.f, 700.f)});
    // 720 - 700 = 20, so the point is kept even while there is no screen to receive the touch.
    EXPECT_EQ(world->getLastTouchPoint().y, 20.f);
    EXPECT_EQ(probe.ids, (std::vector<int>{BusEvent::kTouchesBegan}));
}

// ---- particle effect requests ----------------------------------------------------------------

TEST_F(WorldTest, ParticleRequestsPlayAndStopNamedEffects) {
    World* world = startedWorld();
    auto effects = world->getParticlesEffects();
    ASSERT_TRUE(effects);
    MP_Manager& manager = MP_Manager::getInstance();
    // The effect has to be loaded under the name "fx" before a request can play it.
    manager.loadFile(qm::test::ptcData(qm::test::plainFile("fx", 0).write()));
    manager.closeFiles();
    // The value types matter as much as the names: the texts are wrapped in std::string because a
    // bare literal would be stored as a character pointer, and x and y are ints while scale is a
    // float.
    Model::getInstance()->dispatch(BusEvent::kPlayScreenEffect, EventParams{{"state", std::string("play")},
                                                                            {"name", std::string("fx")},
                                                                            {"loop", true},
                                                                            {"x", 1},
                                                                            {"y", 2},
                                                                            {"scale", 1.5f}});
    // ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(effects->getEmitters().size(), 1u);
    const auto& emitter = effects->getEmitters().front();
    EXPECT_EQ(emitter->getName(), "fx");
    EXPECT_TRUE(emitter->isLoop());
    EXPECT_EQ(emitter->getState(), 1);
    EXPECT_EQ(emitter->getPosition().x, 1.f);
    EXPECT_EQ(emitter->getPosition().y, 2.f);
    EXPECT_EQ(emitter->getScale(), 1.5f);
    EXPECT_EQ(emitter->getParent(), effects.get());

    // Anything but "play" needs only the state and the name.
    Model::getInstance()->dispatch(BusEvent::kPlayScreenEffect,
                                   EventParams{{"state", std::string("stop")}, {"name", std::string("fx")}});
    EXPECT_TRUE(effects->getEmitters().empty());
}

TEST_F(WorldTest, MalformedParticleRequestsAreLoggedOnceAndIgnored) {
    World* world = startedWorld();
    auto effects = world->getParticlesEffects();
    // The same set of parameters that the case above plays successfully, so a rejection comes from
    // the change made to the copy.
    const EventParams good{{"state", std::string("play")},
                           {"name", std::string("fx")},
                           {"loop", true},
                           {"x", 1},
                           {"y", 2},
                           {"scale", 1.5f}};
    struct Case {
        const char* what;
        EventParams params;
    };
    EventParams withoutX = good;
    withoutX.erase("x");
    EventParams doubleX = good;
    // 1.0 has the right value but the wrong type: any_cast matches the exact type and does not
    // convert a double to an int.
    doubleX["x"] = 1.0;
    EventParams numericName = good;
    numericName["name"] = 7;
    EventParams noState{{"name", std::string("fx")}};
    const Case cases[] = {
        {"no x", withoutX}, {"x a double", doubleX}, {"name a number", numericName}, {"no state", noState}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each request, so the single record expected below belongs to this
        // request alone.
        qm::test::BusRecorder bus({BusEvent::kLogRecord});
        EXPECT_NO_THROW(Model::getInstance()->dispatch(BusEvent::kPlayScreenEffect, c.params));
        // A frame is run as well, to show that the rejected request left nothing behind that fails
        // or creates an emitter later.
        EXPECT_NO_THROW(world->update(0.f));
        EXPECT_TRUE(effects->getEmitters().empty());
        const auto records = bus.records("World");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->getCategory(), 1);
    }
}

}  // namespace
