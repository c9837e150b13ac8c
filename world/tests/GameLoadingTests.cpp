// The game load after sign-in: the steps of the stage, the data-file list URLs, the hold of the
// game start, cancel, retry and resume.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/any.hpp>

#include "engine/cache/ImageService.h"
#include "engine/gl/tests/GLTestContext.h"
#include "tests/support/world/LocalShardDirectory.h"
#include "core/amf/Amf.h"
#include "tests/support/world/EnterReply.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/session/SessionDescriptor.h"
#include "resources/AmfLoader.h"
#include "resources/CompareDataFilesLoader.h"
#include "resources/ConfigLoader.h"
#include "resources/DataFilesLoader.h"
#include "resources/EnterDataLookup.h"
#include "resources/ForegroundFilesLoader.h"
#include "resources/GuiParticlesPreloader.h"
#include "resources/LoadController.h"
#include "resources/LoadViewInterface.h"
#include "resources/LocaleAtlasPreloader.h"
#include "resources/ResourceManager.h"
#include "resources/SettingsLoader.h"
#include "world/World.h"

#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestCertificates.h"

using namespace std::chrono_literals;

namespace {

// Runs the game load that follows sign-in against servers on the local machine. The fixture brings
// up the main screen, gives it a view that draws nothing and records the steps of each stage
// through LoadController's start observer. The cases then set a session, start the loading and
// drive frames by hand with World::update and Model::flush until the awaited state is reached or
// 20 seconds have passed. World, the command sender and the resource look-up are shared by the
// whole process, so each case has to put back what it changes.
class NoView : public LoadViewInterface {
public:
    void showStep(const std::string&, std::size_t, const boost::optional<std::size_t>&, bool,
                  const boost::optional<std::string>&, const boost::optional<std::string>&) override {}
    void showProgress(std::size_t, const boost::optional<std::size_t>&) override {}
};

/// A session descriptor with the language and, when given, the game server's port.
void setSession(const std::string& lang, int port = 0, const std::string& domain = std::string(),
                const std::string& config = std::string()) {
    // An empty domain or config leaves the value that enterReply supplies.
    core::Amf reply = qm::test::enterReply(lang, port);
    if (!domain.empty()) reply["game_domain"].setString(domain);
    if (!config.empty()) reply["config"].setString(config);
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
}

/// The particle files of the first game loading of a process, from the shipped ones.
void copyShippedParticles(const qm::test::TempRoots& roots, const std::string& shippedRoot) {
    // The callers read the resource path before they create TempRoots, because resources are
    // looked up under the temporary root from then on. The particle step would not find its files
    // there without this copy.
    for (const char* file : {"static/data/particles/qmr_fx.ptc", "static/data/particles/qmr_fx.png"}) {
        std::ifstream in(shippedRoot + "/" + file, std::ios::binary);
        roots.writeResource(
            file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

/// A session on `gameServer` whose configuration, settings, version table and empty data-file list
/// `files` serves under "/<prefix>/"; the version table requires a newer client, so the loading
/// ends with the update alert (and keeps a held start held).
void serveLoadRequiringNewerClient(qm::test::HttpTestServer& files, qm::test::FramedTcpTestServer& gameServer,
                                   const std::string& prefix) {
    // The downloads have to accept the test server's certificate, so its CA must be set before the
    // first request.
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    core::Amf reply(core::AmfKind::Array);
    reply["status"] = 1;
    reply["host"].setString(qm::test::FramedTcpTestServer::host());
    reply["port"] = gameServer.port();
    // Using the current language keeps the locale atlas step out of the stage.
    reply["lang"].setString(getCurrentLanguage());
    reply["game_domain"].setString(files.url("/"));
    reply["config"].setString(prefix + "/Config.amf?ux=7");
    CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
    // From here on resource paths are resolved with the session's data. The look-up outlives this
    // function, so the callers remove it at their end.
    installEnterDataLookup();
    core::Amf config;
    config["settings"]["pathAmfObjects"].setString(prefix + "/data/");
    // The mtime of a table ends up in its request as the "ux" value, so mobileVersions is asked
    // for with "?ux=4". The data-file list has no entry here and is therefore requested with stamp
    // 0.
    config["templates"]["settings"]["mtime"] = 3;
    config["templates"]["mobileVersions"]["mtime"] = 4;
    // Files are registered without a query, and the server matches them although the requests
    // carry "?ux=".
    files.addFile("/" + prefix + "/Config.amf", qm::test::encodeAmf(config));
    core::Amf settings;
    settings["downloadAllCounter"] = 1;
    files.addFile("/" + prefix + "/data/settings.amf", qm::test::encodeAmf(settings));
    // The minimum of 99.0 lies above the running client's version, which is what leads to the
    // update alert.
    core::Amf versions;
    versions["clientMin"].setString("99.0");
    versions["clientCurrent"].setString("99.0");
    files.addFile("/" + prefix + "/data/mobileVersions.amf", qm::test::encodeAmf(versions));
    files.addFile("/" + prefix + "/data/dataFiles.amf", qm::test::encodeAmf(core::Amf(core::AmfKind::Array)));
}

class GameLoading : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    std::unique_ptr<qm::test::LocalShardDirectory> shardDirectory;

    // Each case starts with a finished main screen, a view for the loading page and no recorded
    // steps. A failed ASSERT here keeps the body of the case from running.
    void SetUp() override {
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        MainThreadQueue::getInstance();
        // The lobby's shard directory is fetched from this machine only.
        shardDirectory = std::make_unique<qm::test::LocalShardDirectory>();
        Varnok::Network::NetworkManager::getInstance();
        // Both switches are set explicitly, so a value stored by an earlier case can't change how
        // this one loads.
        LocalSettings::setTcpDisabled(false);
        LocalSettings::setUseBackgroundDownloader(false);
        // The observer copies the steps into shared pointers, so a case can still inspect them
        // after the stage is cancelled. It captures this and must be removed before the fixture
        // goes away.
        LoadController::setStartObserver(
            [this](const std::weak_ptr<LoadViewInterface>& view, const LoadController::Items& items) {
                m_view = view;
                m_items.assign(items.begin(), items.end());
            });
        // The first stage reads the atlases and then makes the main screen; the login module
        // gives it its loading page.
        world->start(nullptr);
        // One round is what a frame does: update advances the stage and flush delivers the bus
        // events it posted. The main screen appears once the first stage has read its atlases,
        // hence the wait.
        ASSERT_TRUE(qm::test::pumpUntil(
            [this] {
                world->update(0.f);
                Model::getInstance()->flush();
            },
            [this] { return world->getMainGUI() != nullptr; }, 20s, 2ms));
        world->getMainGUI()->setLoadView(m_loadView);
    }
    // The loading is cancelled before the hold is lifted, so lifting it can't start the game. The
    // main screen goes while the GL context still exists, and the client is disconnected before
    // its sender is destroyed.
    void TearDown() override {
        world->cancelGameLoading();
        world->setHoldGameStart(false);
        LoadController::setStartObserver(nullptr);
        world->setMainGUI(nullptr);
        if (auto client = CommandSender::getInstance()->getGameClient()) client->disconnect();
        CommandSender::destroyInstance();
        // The condition is never true, so this drains for the full 20 ms. It takes late results of
        // other threads now instead of leaving them to the next case.
        qm::test::pumpUntil(
            qm::test::drainMainThreadAndBus, [] { return false; }, 20ms, 5ms);
    }

    /// The captions of the last stage's steps.
    std::vector<std::string> captions() const {
        std::vector<std::string> list;
        for (const auto& item : m_items) list.push_back(item->getCaption());
        return list;
    }
    template <class Item>
    std::shared_ptr<Item> step(std::size_t index) const {
        // The result is null both past the end and for a step of another type, so one check covers
        // position and type.
        return index < m_items.size() ? std::dynamic_pointer_cast<Item>(m_items[index]) : nullptr;
    }
    /// The URL the nth data-file list step asks for ("" for none).
    std::string listUrl(std::size_t nth) const {
        std::shared_ptr<DataFilesLoader> loader;
        // nth counts down over the list steps alone. With nth = 1 the first one compares 1 with 0
        // and lowers it, and the second one matches.
        for (const auto& item : m_items)
            if (auto list = std::dynamic_pointer_cast<DataFilesLoader>(item))
                if (nth-- == 0) {
                    loader = list;
                    break;
                }
        // This text differs from the empty string, so a stage without the step can't be taken for
        // a step that asks for nothing.
        if (!loader) return "no list step";
        // The requests exist only after start, so the step is really started here. A case that
        // uses this has to cancel the loading afterwards.
        loader->start();
        return loader->getTotalFiles() == 0 ? std::string() : loader->getRequests().begin()->name;
    }
    /// The server configuration naming the data-file list "lists/dataFiles.amf?ux=" + stamp.
    void setListStamp(int stamp) {
        // A stamp of 5 gives "lists/" + "dataFiles.amf" + "?ux=5". The configuration stays in
        // World until a case replaces it.
        core::Amf config;
        config["settings"]["pathAmfObjects"].setString("lists/");
        config["templates"]["dataFiles"]["mtime"] = stamp;
        world->setServerConfig(std::move(config));
    }
    int gameEntries(const qm::test::BusRecorder& bus) const {
        // Main screen state 4 is the one counted as entering the game. The comparison adds 1 or 0
        // for each recorded event.
        int entries = 0;
        for (const auto& params : bus.of(BusEvent::kMainScreenState))
            entries += boost::any_cast<int>(params.at("state")) == 4;
        return entries;
    }

    World* const world = World::getInstance();
    std::shared_ptr<NoView> m_loadView = std::make_shared<NoView>();
    std::weak_ptr<LoadViewInterface> m_view;
    std::vector<std::shared_ptr<LoadItemInterface>> m_items;
};

// The first half holds only while no earlier case of the process has started a game loading,
// because the GUI particle step belongs to the first call alone.
TEST_F(GameLoading, StepsOfTheStage) {
    const std::string current = getCurrentLanguage();
    const std::string other = current == "de" ? "ja" : "de";

    // The first call of the process; a language outside the client languages is the current one.
    setSession("../x");
    world->startGameLoading();
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"Отступает Изначальный Хаос", "Отступает Изначальный Хаос",
                                        "Разгораются светила", "Образуется твердь", "Появляется вода",
                                        "Раскрываются небеса", "Мир обновляется", "Мир наполняется светом"}));
    EXPECT_TRUE(step<GuiParticlesPreloader>(0));
    EXPECT_TRUE(step<ConfigLoader>(1));
    auto settings = step<SettingsLoader>(2);
    ASSERT_TRUE(settings);
    // The comparison is queued after the current list, and it is the settings step's own.
    auto comparison = step<CompareDataFilesLoader>(5);
    ASSERT_TRUE(comparison);
    // These checks compare the objects themselves. The settings step must refer to the queued
    // comparison, and the comparison must read the very targets that the two list steps fill, or
    // it would work on lists that nobody loads.
    EXPECT_EQ(settings->getCompareStep(), comparison);
    EXPECT_EQ(comparison->getCachedList(), step<DataFilesLoader>(3)->getTarget());
    EXPECT_EQ(comparison->getCurrentList(), step<DataFilesLoader>(4)->getTarget());
    EXPECT_TRUE(step<AmfLoader>(6));
    EXPECT_TRUE(step<ForegroundFilesLoader>(7));
    EXPECT_EQ(m_view.lock(), m_loadView);

    // Later calls: no GUI particles; a new language adds its locale atlas once, at the end.
    setSession(other);
    // Without the particle step each index drops by one, so the configuration moves from 1 to 0
    // and the foreground files from 7 to 6. The atlas of the new language brings the count back to
    // 8.
    world->startGameLoading();
    ASSERT_EQ(m_items.size(), 8u);
    EXPECT_TRUE(step<ConfigLoader>(0));
    EXPECT_TRUE(step<ForegroundFilesLoader>(6));
    auto atlas = step<LocaleAtlasPreloader>(7);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getLanguage(), other);
    EXPECT_EQ(atlas->getCaption(), "Зарождается жизнь");

    // The language is unchanged and its atlas was already queued by the call before, so 7 steps
    // remain.
    world->startGameLoading();
    EXPECT_EQ(m_items.size(), 7u);
    EXPECT_TRUE(step<AmfLoader>(5));
}

// The order of the rows matters: the current language has to come first, while its atlas is still
// pinned. The second row then switches the language and expects exactly one pin fewer.
TEST_F(GameLoading, TheGameLoadedInAnotherLanguageLeavesTheFirstLocaleAtlasUnpinned) {
    const std::string current = getCurrentLanguage();
    const std::string first = LocaleAtlasPreloader::texturePath(current);
    ASSERT_TRUE(Image::getCachedTexture(first)) << "the first stage read the atlas of " << current;
    struct Case {
        std::string session;
        std::size_t unpinned;
    };
    qm::test::FramedTcpTestServer server;  // the game server the entered world connects to
    // The same language keeps its atlas pinned; another one lets the first stage's atlas go.
    for (const Case& c : {Case{current, 0}, Case{current == "de" ? "ja" : "de", 1}}) {
        SCOPED_TRACE(c.session);
        // The count is taken anew for each row, so pins from other sources cancel out.
        const std::size_t pinned = Image::pinnedCount();
        setSession(c.session, server.port());
        // The stage is started so that the session's language is taken over, then cancelled at
        // once. onGameLoaded is called directly, so nothing has to be downloaded.
        world->startGameLoading();
        world->cancelGameLoading();
        world->onGameLoaded();
        EXPECT_EQ(Image::pinnedCount(), pinned - c.unpinned);
    }
    // Unpinning doesn't remove the texture as long as something still refers to it.
    EXPECT_TRUE(Image::getCachedTexture(first)) << "its frames still hold it";
}

TEST_F(GameLoading, TheListPathIsTheForcedDataFilesTable) {
    setListStamp(5);
    EXPECT_EQ(dataFilesListPath().getUrl(), "lists/dataFiles.amf?ux=5");
    EXPECT_EQ(world->getDataFilesPath().getUrl(), "lists/dataFiles.amf?ux=5");
    // Without a configuration the folder prefix is gone as well as the stamp.
    world->setServerConfig(core::Amf());
    EXPECT_EQ(dataFilesListPath().getUrl(), "dataFiles.amf?ux=0");  // forced: stamp 0
}

// With nothing cached the first list step has no URL and requests nothing, while the second asks
// for the version that the server names.
TEST_F(GameLoading, DataFileListUrlsWithAnEmptyCache) {
    setSession("en");
    setListStamp(5);
    EXPECT_EQ(world->getCachedDataFilesUrl(), "");
    EXPECT_EQ(world->getCurrentDataFilesUrl(), "lists/dataFiles.amf?ux=5");
    world->startGameLoading();
    EXPECT_EQ(listUrl(0), "");
    EXPECT_EQ(listUrl(1), "lists/dataFiles.amf?ux=5");
    // listUrl has started both list steps, so the loading is stopped before the configuration is
    // taken away.
    world->cancelGameLoading();
    world->setServerConfig(core::Amf());
}

TEST_F(GameLoading, DataFileListUrlsWithACachedList) {
    qm::test::TempRoots roots;
    qm::test::HttpTestServer server;
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    setSession("en", 0, server.url("/"));
    installEnterDataLookup();
    // The content is no real list. This case looks at cached names and URLs alone, so the data is
    // not decoded.
    server.addFile("/lists/dataFiles.amf", "LIST");
    auto manager = ResourceManager::getInstance();
    manager->read("lists/dataFiles.amf?ux=5", getDefaultLoadParams());
    // The three calls pass a download on: the queue takes what other threads finished, the manager
    // completes its operations, and the flush delivers the resulting events.
    ASSERT_TRUE(qm::test::pumpUntil(
        [&] {
            MainThreadQueue::getInstance()->drain();
            manager->update();
            Model::getInstance()->flush();
        },
        [&] { return manager->hasCachedFile("lists/dataFiles.amf?ux=5", true); }, 20s, 2ms));

    setListStamp(5);
    EXPECT_EQ(world->getCachedDataFilesUrl(), "lists/dataFiles.amf?ux=5");
    EXPECT_EQ(world->getCurrentDataFilesUrl(), "");  // the cache holds this very version

    // A newer stamp makes the two URLs differ: the old list is still read from the cache while the
    // new one is downloaded, which gives the comparison its two sides.
    setListStamp(6);
    EXPECT_EQ(world->getCachedDataFilesUrl(), "lists/dataFiles.amf?ux=5");
    EXPECT_EQ(world->getCurrentDataFilesUrl(), "lists/dataFiles.amf?ux=6");

    world->setServerConfig(core::Amf());
    // The entry is removed so that no later case finds a cached list. The empty-cache case depends
    // on that.
    manager->removeFromCache(ResourcePath("lists/dataFiles.amf?ux=5"));
    ResourcePath::setEnterDataLookup(nullptr);
}

TEST_F(GameLoading, TheWorldIsEnteredOnceTheHoldIsReleased) {
    // This has to be read before TempRoots is created, as the particles are copied from the
    // shipped root.
    const std::string shippedRoot = Platform::getResourcePath();
    qm::test::TempRoots roots;
    copyShippedParticles(roots, shippedRoot);
    qm::test::HttpTestServer files;
    qm::test::FramedTcpTestServer gameServer;
    serveLoadRequiringNewerClient(files, gameServer, "hold");
    qm::test::BusRecorder bus({BusEvent::kMainScreenState});
    const auto frame = [&] {
        world->update(0.f);
        Model::getInstance()->flush();
    };

    bool updateAlert = false;
    // The observer writes to a local variable, so it is removed again before the case ends.
    MainGUI::setAlertObserver([&](const std::string&, const std::string&,
                                  const std::list<GUIAlertButtonWithTag>&, bool,
                                  bool) { updateAlert = true; });
    world->startGameLoading();
    ASSERT_TRUE(qm::test::pumpUntil(
        frame, [&] { return updateAlert; }, 20s, 2ms));
    EXPECT_TRUE(world->isGameStartHeld());
    // Twenty further frames give a start that ignores the hold the chance to show itself.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(gameEntries(bus), 0);

    world->setHoldGameStart(false);  // what the alert's "later" button does
    ASSERT_TRUE(qm::test::pumpUntil(
        frame, [&] { return gameEntries(bus) > 0; }, 20s, 2ms));
    // The extra frames after the first entry would reveal a second one.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(gameEntries(bus), 1);

    MainGUI::setAlertObserver(nullptr);
    // World outlives the case, so the configuration and the version table that asks for 99.0 are
    // cleared for the next one.
    world->setServerConfig(core::Amf());
    world->setMobileVersions({});
    ResourcePath::setEnterDataLookup(nullptr);
}

// serviceBetweenFrames returns true when it took work and false when something of the main
// thread's own is waiting, in which case it leaves everything queued. The case goes through a
// waiting task, foreign work alone, a waiting bus event and a finished resource read.
TEST_F(GameLoading, BetweenFramesOnlyOtherThreadsWorkIsTaken) {
    MainThreadQueue* queue = MainThreadQueue::getInstance();
    auto manager = ResourceManager::getInstance();
    constexpr int kEvent = 500;
    std::vector<int> delivered;
    struct Listener : EventListener {
        std::vector<int>* out = nullptr;
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            out->push_back(boost::any_cast<int>(params.at("v")));
        }
    } listener;
    listener.out = &delivered;
    Model::getInstance()->addListener(kEvent, &listener);
    const auto fromAnotherThread = [&](int value) {
        // The join guarantees that the event is queued before the next statement, so the order of
        // the entries is fixed although two threads post them.
        std::thread([&, value] { queue->postEvent(kEvent, EventParams{{"v", boost::any(value)}}); }).join();
    };
    // Work left over from SetUp is drained first, since it would change what the calls below
    // return.
    qm::test::drainMainThreadAndBus();

    // A task of the main thread's own waits for the frame, and so does what came after it.
    std::vector<int> ran;
    // The task stands ahead of the other thread's event. Taking the event now would let it
    // overtake the task, so both must wait for the frame.
    queue->post([&] { ran.push_back(1); });
    fromAnotherThread(2);
    EXPECT_FALSE(world->serviceBetweenFrames());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(delivered.empty());
    // The frame runs the task and delivers the waiting event, so 1 and 2 arrive together here.
    qm::test::drainMainThreadAndBus();  // the frame's drain and flush
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(delivered, std::vector<int>{2});

    // Another thread's work alone is taken at once, its bus events delivered.
    fromAnotherThread(3);
    EXPECT_TRUE(world->serviceBetweenFrames());
    EXPECT_EQ(delivered, (std::vector<int>{2, 3}));

    // A bus event the main thread posted since the frame's flush waits for the next frame's
    // flush, and so does what another thread hands over meanwhile: both delivered there, in order.
    Model::getInstance()->post(kEvent, EventParams{{"v", boost::any(9)}});
    fromAnotherThread(4);
    EXPECT_FALSE(world->serviceBetweenFrames());
    EXPECT_EQ(delivered, (std::vector<int>{2, 3}));
    // The main thread posted 9 before the other thread posted 4, and the delivery has to keep that
    // order.
    qm::test::drainMainThreadAndBus();
    EXPECT_EQ(delivered, (std::vector<int>{2, 3, 9, 4}));

    // So is a finished operation of the resource worker: a file of the installation read.
    qm::test::TempRoots roots;
    roots.writeResource("static/between_frames.bin", "bytes");
    qm::test::BusRecorder bus({BusEvent::kResourceDataRead});
    manager->read("static/between_frames.bin", getDefaultLoadParams());
    // The pump's step is empty on purpose: the case waits for the worker to finish without letting
    // a frame collect the result.
    ASSERT_TRUE(qm::test::pumpUntil([] {}, [&] { return manager->hasFinishedOperations(); }, 20s, 1ms));
    EXPECT_TRUE(world->serviceBetweenFrames());
    // Only the between-frames service runs, never a frame; a result finished late by an earlier
    // case may be taken first, so it is called until the file's read is delivered.
    const auto fileRead = [&] {
        // Results of other files may be among the recorded reads, so the url decides and not the
        // number of events.
        for (const EventParams& params : bus.of(BusEvent::kResourceDataRead))
            if (boost::any_cast<std::string>(params.at("url")) == "static/between_frames.bin") return true;
        return false;
    };
    EXPECT_TRUE(qm::test::pumpUntil([&] { world->serviceBetweenFrames(); }, fileRead, 20s, 1ms))
        << bus.count(BusEvent::kResourceDataRead) << " reads delivered";
    // The listener lives on this function's stack and must be removed before it returns.
    Model::getInstance()->removeListener(kEvent, &listener);
}

TEST_F(GameLoading, TheStepsFollowEachOtherBetweenFramesWithoutAFrame) {
    // The load of TheWorldIsEnteredOnceTheHoldIsReleased, driven only by what the shell does
    // between frames: each download's completion starts the next request at once.
    const std::string shippedRoot = Platform::getResourcePath();
    qm::test::TempRoots roots;
    copyShippedParticles(roots, shippedRoot);
    qm::test::HttpTestServer files;
    qm::test::FramedTcpTestServer gameServer;
    serveLoadRequiringNewerClient(files, gameServer, "between");

    bool updateAlert = false;
    MainGUI::setAlertObserver([&](const std::string&, const std::string&,
                                  const std::list<GUIAlertButtonWithTag>&, bool,
                                  bool) { updateAlert = true; });
    const std::size_t before = files.requests().size();
    world->startGameLoading();
    // waitForOtherThreads blocks for up to 50 ms until there is something to take, so the pump
    // itself needs no pause. World::update is not called here, so each step has to be started by
    // the completion of the one before.
    ASSERT_TRUE(qm::test::pumpUntil(
        [&] {
            MainThreadQueue::getInstance()->waitForOtherThreads(std::chrono::milliseconds(50));
            world->serviceBetweenFrames();
        },
        [&] { return updateAlert; }, 20s, 0ms));
    // The count is a lower bound relative to before, so further requests don't fail the case.
    EXPECT_GE(files.requests().size() - before, 4u);  // the configuration, the settings, the list, the table

    MainGUI::setAlertObserver(nullptr);
    // The loading ends held, and lifting the hold on a live stage would enter the world. It is
    // therefore cancelled first.
    world->cancelGameLoading();
    world->setHoldGameStart(false);
    world->setServerConfig(core::Amf());
    world->setMobileVersions({});
    ResourcePath::setEnterDataLookup(nullptr);
}

TEST_F(GameLoading, WithoutTablesTheVersionCheckReleasesTheStart) {
    const std::string shippedRoot = Platform::getResourcePath();
    qm::test::TempRoots roots;
    copyShippedParticles(roots, shippedRoot);
    qm::test::FramedTcpTestServer server;
    qm::test::HttpTestServer files;
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    // The empty configuration names neither a folder nor a stamp, so the list is requested as
    // "dataFiles.amf?ux=0" directly below the domain.
    files.addFile("/Config.amf", qm::test::encodeAmf(core::Amf(core::AmfKind::Array)));     // no table
    files.addFile("/dataFiles.amf", qm::test::encodeAmf(core::Amf(core::AmfKind::Array)));  // the forced list
    setSession(getCurrentLanguage(), server.port(), files.url("/"), "Config.amf?ux=1");
    installEnterDataLookup();
    qm::test::BusRecorder bus({BusEvent::kMainScreenState});
    const auto frame = [&] {
        world->update(0.f);
        Model::getInstance()->flush();
    };

    // The table step holds the start; its version check (nothing to compare) releases it.
    world->startGameLoading();
    // No frame has run since the start, so the game must not have been entered yet.
    EXPECT_EQ(gameEntries(bus), 0);
    ASSERT_TRUE(qm::test::pumpUntil(
        frame, [&] { return gameEntries(bus) == 1; }, 20s, 2ms));
    EXPECT_FALSE(world->isGameStartHeld());
    // A few more frames show that the release enters the game once and not again with each frame.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(gameEntries(bus), 1);
    ResourcePath::setEnterDataLookup(nullptr);
}

// The case caches an old list with a and b, then serves a new one with b and c. The load must
// delete a, keep b without a request, and fetch c before the version table.
TEST_F(GameLoading, TheComparisonDeletesStaleFilesAndFetchesNewOnesBeforeTheTables) {
    const std::string shippedRoot = Platform::getResourcePath();
    qm::test::TempRoots roots;
    copyShippedParticles(roots, shippedRoot);
    qm::test::HttpTestServer files;
    qm::test::FramedTcpTestServer gameServer;
    Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
    setSession(getCurrentLanguage(), gameServer.port(), files.url("/"), "e2e/Config.amf?ux=7");
    installEnterDataLookup();
    auto manager = ResourceManager::getInstance();
    const auto frame = [&] {
        world->update(0.f);
        Model::getInstance()->flush();
    };
    const auto cache = [&](const std::string& path) {
        // The file is wanted in the cache but its data isn't needed by a caller, hence No. The
        // ASSERT returns from this lambda alone, not from the test.
        manager->read(path, ResourcesNeedData(ResourcesNeedData::No{}));
        ASSERT_TRUE(qm::test::pumpUntil(
            frame, [&] { return manager->hasCachedFile(path, true); }, 20s, 2ms));
    };

    // The cache holds the old list {a, b} and both files.
    core::Amf oldList;
    oldList["files"]["e2e/files/a.bin"] = 1;
    oldList["files"]["e2e/files/b.bin"] = 1;
    files.addFile("/e2e/data/dataFiles.amf", qm::test::encodeAmf(oldList));
    files.addFile("/e2e/files/a.bin", "a");
    files.addFile("/e2e/files/b.bin", "b");
    files.addFile("/e2e/files/c.bin", "c");
    files.addFile("/e2e/video/promo.ogv", "video");
    // The list is cached under stamp 1 while the old content is being served. The later
    // configuration names stamp 2, so the new content counts as another version and the old list
    // stays available for the comparison.
    cache("e2e/data/dataFiles.amf?ux=1");
    cache("e2e/files/a.bin");
    cache("e2e/files/b.bin");
    // The local path is kept now, because after the load the cache has no entry left from which to
    // get it.
    const std::string localA = manager->getCachedPath("e2e/files/a.bin");
    ASSERT_TRUE(std::filesystem::exists(localA));

    // The server's current list {b, c}, the settings (the comparison in the foreground, a
    // promotional video) and one table.
    core::Amf newList;
    newList["files"]["e2e/files/b.bin"] = 1;
    newList["files"]["e2e/files/c.bin"] = 1;
    files.addFile("/e2e/data/dataFiles.amf", qm::test::encodeAmf(newList));
    core::Amf config;
    config["settings"]["pathAmfObjects"].setString("e2e/data/");
    config["templates"]["settings"]["mtime"] = 3;
    config["templates"]["dataFiles"]["mtime"] = 2;
    config["templates"]["mobileVersions"]["mtime"] = 4;
    files.addFile("/e2e/Config.amf", qm::test::encodeAmf(config));
    core::Amf settings;
    settings["downloadAllCounter"] = 1;
    settings["promoVideoDesktop"].setString("e2e/video/promo.ogv");
    files.addFile("/e2e/data/settings.amf", qm::test::encodeAmf(settings));
    core::Amf versions;  // a newer client is required: the loading ends held, with an alert
    versions["clientMin"].setString("99.0");
    versions["clientCurrent"].setString("99.0");
    files.addFile("/e2e/data/mobileVersions.amf", qm::test::encodeAmf(versions));
    // An empty configuration makes sure that the stamps come from the Config.amf this load
    // fetches.
    world->setServerConfig(core::Amf());

    bool loaded = false;
    MainGUI::setAlertObserver([&](const std::string&, const std::string&,
                                  const std::list<GUIAlertButtonWithTag>&, bool, bool) { loaded = true; });
    // The requests that filled the cache are skipped, so b counts as requested only if the load
    // itself asks for it.
    const std::size_t before = files.requests().size();
    world->startGameLoading();
    // The alert alone isn't enough to wait for, because the promotional video is requested after
    // the version table.
    ASSERT_TRUE(qm::test::pumpUntil(
        frame, [&] { return loaded && manager->hasCachedFile("e2e/video/promo.ogv", true); }, 20s, 2ms));

    // Both the cache entry and the file on disk have to go. Checking one would not notice the
    // other being left behind.
    EXPECT_FALSE(manager->findCacheEntry(ResourcePath("e2e/files/a.bin")));
    EXPECT_FALSE(std::filesystem::exists(localA));
    EXPECT_TRUE(manager->hasCachedFile("e2e/files/c.bin", true));
    EXPECT_TRUE(manager->hasCachedFile("e2e/files/b.bin", true));
    std::vector<std::string> order;
    const auto requests = files.requests();
    for (std::size_t i = before; i < requests.size(); ++i) order.push_back(requests[i].target);
    const auto at = [&](const std::string& target) {
        // A target that was never requested gets the position order.size(), so it can't pass as
        // the smaller side of the comparisons below.
        return std::find(order.begin(), order.end(), target) - order.begin();
    };
    EXPECT_EQ(std::count(order.begin(), order.end(), "/e2e/files/b.bin"), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), "/e2e/files/c.bin"), 1);
    // Together these three lines fix the sequence: new list, changed file, version table, video.
    EXPECT_LT(at("/e2e/data/dataFiles.amf?ux=2"), at("/e2e/files/c.bin"));
    EXPECT_LT(at("/e2e/files/c.bin"), at("/e2e/data/mobileVersions.amf?ux=4"));
    EXPECT_LT(at("/e2e/data/mobileVersions.amf?ux=4"), at("/e2e/video/promo.ogv"));

    MainGUI::setAlertObserver(nullptr);
    world->setServerConfig(core::Amf());
    world->setMobileVersions({});
    // The stored settings name the promotional video, so they are replaced to keep it out of later
    // cases.
    world->setSettings(Settings());
    ResourcePath::setEnterDataLookup(nullptr);
}

// Retry reports false both before a stage exists and after one was cancelled, and resume without a
// stage must do no harm.
TEST_F(GameLoading, CancelRetryAndResume) {
    EXPECT_FALSE(world->retryGameLoading());
    world->resumeGameLoading();  // no stage: nothing happens

    qm::test::BusRecorder bus({BusEvent::kMainScreenState});
    setSession(getCurrentLanguage());
    world->startGameLoading();
    EXPECT_FALSE(world->retryGameLoading());  // the steps queued nothing: none can try again
    world->cancelGameLoading();
    // Updates after the cancel must not carry the stopped stage on into the game.
    for (int i = 0; i < 3; ++i) world->update(0.f);
    EXPECT_EQ(gameEntries(bus), 0);
    EXPECT_FALSE(world->retryGameLoading());
}

}  // namespace
