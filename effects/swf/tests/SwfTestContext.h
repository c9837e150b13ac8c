#pragma once
// Shared set-up of the SWF player tests: a GL context with the director, the animation manager,
// movies parsed inline, the loader's reads recorded instead of sent, and a frame driver (bus
// flush, manager tick, loader updates, node update and visit) that reads pixels back.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFLoader.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "tests/support/SwfWriter.h"

namespace swfplay {

using namespace swftest;
using RGBA = std::array<int, 4>;

inline std::shared_ptr<cocos2d::CCData> dataOf(const Bytes& bytes) {
    return cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
}

inline bool near(const RGBA& p, const RGBA& c, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - c[i]) > tolerance) return false;
    return true;
}

class SwfTestContext : public qm::test::DirectorTestContext {
protected:
    void SetUp() override {
        DirectorTestContext::SetUp();
        gameswf::player::set_use_separate_thread(false);
        TSWFLoader::setReadHook([this](const std::string& path) { reads.push_back(path); });
        manager = TAnimationsManager::getInstance();
    }
    void TearDown() override {
        TSWFLoader::setReadHook(nullptr);
        manager.reset();
        TAnimationsManager::destroyInstance();
        gameswf::player::set_use_separate_thread(true);
        DirectorTestContext::TearDown();
    }

    /// A parsed, prepared definition of the bytes, entered in the cache under the URL.
    std::shared_ptr<TSWFDefinition> define(const Bytes& bytes, const std::string& url = "swf/t.swf") {
        auto definition = manager->getDefinition(dataOf(bytes), url);
        definition->prepare();
        return definition;
    }

    /// The resource manager's completion event for a read.
    static void deliver(const std::string& url, const Bytes* bytes, bool success = true) {
        EventParams params;
        params["url"] = url;
        params["success"] = success;
        if (bytes) params["data"] = dataOf(*bytes);
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
    }

    /// One frame: the bus, the manager, the loaders, then the nodes drawn over the clear colour.
    void frame(const std::vector<TSWFLoader*>& loaders = {},
               const std::vector<std::shared_ptr<TSWFPlayer>>& nodes = {}, float dt = 1.f / 31,
               const std::array<float, 3>& clear = {0, 0, 0}) {
        Model::getInstance()->flush();
        manager->update();
        for (TSWFLoader* loader : loaders) loader->update();
        glClearColor(clear[0], clear[1], clear[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const auto& node : nodes) {
            node->update(dt);
            node->visit();
        }
    }

    /// A node at the window's centre.
    static std::shared_ptr<TSWFPlayer> centred(std::shared_ptr<TSWFPlayer> player) {
        if (player) player->setPosition(cocos2d::CCPoint(kWidth / 2.f, kHeight / 2.f));
        return player;
    }

    std::shared_ptr<TAnimationsManager> manager;
    std::vector<std::string> reads;
};

}  // namespace swfplay
