// Lazy sprites of pictures that exist nowhere, read through the real resource manager: installed
// files missing from the disk and downloads the server answers with 404, several sprites per
// path, some destroyed before the answer and some loading again from their failure.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "gui/GUILazySprite.h"
#include "gui/WidgetServices.h"
#include "net/curl/CurlClient.h"
#include "net/download/ResourcePath.h"
#include "net/manager/NetworkManager.h"
#include "resources/ResourceManager.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempRoots.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/TestCertificates.h"

namespace {

using namespace std::chrono_literals;

/// The image results of one sprite; on its first failure it may load another path.
struct Watcher : EventListener {
    std::shared_ptr<GUILazySprite> sprite;
    std::string reloadPath;
    std::vector<bool> results;
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        if (id != GUISprite::kImageChangedEvent) return;
        results.push_back(boost::any_cast<bool>(params.at("success")));
        if (!results.back() && !reloadPath.empty()) {
            const std::string path = std::move(reloadPath);
            reloadPath.clear();
            sprite->load(path, 0.f);
        }
    }
};

/// Pictures read by the resource manager, as the game installs them.
struct ResourceManagerPictureSource : WidgetServices {
    void readPicture(const std::string& path) override {
        ResourceManager::getInstance()->read(path, ResourcesNeedData(ResourcesNeedData::Yes{}));
    }
};

class LazySpriteMissingPictureTest : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        previousServices = WidgetServices::set(std::make_shared<ResourceManagerPictureSource>());
        MainThreadQueue::getInstance();
        cocos2d::CCTextureCache::purge();
        cocos2d::CCSpriteFrameCache::purge();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        Model::getInstance()->flush();
        Varnok::Network::NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
        const std::string base = server.url("/");
        ResourcePath::setEnterDataLookup([base](const std::string&) { return base; });
    }
    void TearDown() override {
        watchers.clear();
        qm::test::drainMainThreadAndBus();
        ResourcePath::setEnterDataLookup(nullptr);
        WidgetServices::set(previousServices);
        DirectorTestContext::TearDown();
    }
    std::shared_ptr<WidgetServices> previousServices;
    static void frame() {
        MainThreadQueue::getInstance()->drain();
        ResourceManager::getInstance()->update();
        Model::getInstance()->flush();
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return qm::test::pumpUntil([] { frame(); }, done, 20s, 2ms);
    }
    Watcher& watch(const std::string& path, const std::string& reload = std::string()) {
        auto watcher = std::make_unique<Watcher>();
        watcher->sprite = std::make_shared<GUILazySprite>();
        watcher->sprite->init();
        watcher->reloadPath = reload;
        watcher->sprite->addListener(GUISprite::kImageChangedEvent, watcher.get());
        EXPECT_FALSE(watcher->sprite->load(path, 0.f)) << path;
        watchers.push_back(std::move(watcher));
        return *watchers.back();
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }

    qm::test::TempRoots roots;
    qm::test::HttpTestServer server;
    qm::test::BusRecorder bus{BusEvent::kLogRecord};
    std::vector<std::unique_ptr<Watcher>> watchers;
};

TEST_F(LazySpriteMissingPictureTest, EverySpriteEndsEmptyOnceWhateverHappensMeanwhile) {
    const std::vector<std::string> paths = {"gui/none_a.png?ux=1", "gui/none_b.png?ux=2",
                                            "static/data/gui/none_c.png", "static/data/gui/none_d.png"};
    // Four sprites per path; every other one loads a missing picture again from its failure
    // (the same path, or an installed one), every fourth is destroyed before the answer.
    for (int i = 0; i < 16; ++i) {
        const std::string& path = paths[i % 4];
        watch(path, i % 2 ? (i % 4 < 2 ? path : std::string("static/data/gui/none_e.png")) : std::string());
    }
    for (int i = 0; i < 16; i += 4) {
        watchers[i]->sprite->removeListener(GUISprite::kImageChangedEvent, watchers[i].get());
        watchers[i]->sprite.reset();
    }
    auto settled = [&] {
        for (const auto& w : watchers) {
            if (!w->sprite) continue;
            const bool reloads = !w->reloadPath.empty() || w->results.size() > 1;
            if (w->results.size() < (reloads ? 2u : 1u)) return false;
        }
        return true;
    };
    ASSERT_TRUE(pumpUntil(settled));
    qm::test::pumpUntil([] { frame(); }, [] { return false; }, 300ms, 5ms);

    for (std::size_t i = 0; i < watchers.size(); ++i) {
        const Watcher& w = *watchers[i];
        if (!w.sprite) continue;
        const std::vector<bool> expected(i % 2 ? 2 : 1, false);
        EXPECT_EQ(w.results, expected) << i;
        EXPECT_EQ(w.sprite->getSprite(), nullptr) << i;
        EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceDataRead, w.sprite.get())) << i;
    }
    // One transfer per missing URL (the reloads of "b" share a second one), one error record
    // for each transfer; the installed files log nothing here.
    EXPECT_EQ(requestsFor("/gui/none_a.png"), 1u);
    EXPECT_EQ(requestsFor("/gui/none_b.png"), 2u);
    EXPECT_EQ(bus.records("error_condition: ").size(), 3u);
}

}  // namespace
