#include "app/AppDelegate.h"

#include <malloc.h>

#include <exception>
#include <memory>
#include <string>

#include "app/MainLayer.h"
#include "core/log/Logger.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Hooks.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "engine/cache/ImageService.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCGLState.h"
#include "engine/platform/CacheRoot.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "engine/textures/ZipUtils.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "net/manager/NetworkManager.h"
#include "resources/EnterDataLookup.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

bool AppDelegate::init() {
    MainThreadQueue::getInstance();
    return true;
}

void AppDelegate::installHooks() {
    Utils::setLocalizeFunction([](const std::string& text) { return World::getInstance()->translate(text); });
    Utils::setServerTimeFunction([] { return getServerTime(); });
    installCacheRootHook();
    installEnterDataLookup();
    getCacheRoot();  // the cache and settings folders exist before the first settings write
    Utils::setCCZInflater(&cocos2d::inflateCCZBuffer);
    setLocalePathFunction(
        [](const std::string& fileName) { return World::getInstance()->getLocalePath(fileName); });
    cocos2d::CCDirector::setSceneStartedHook([](const std::shared_ptr<cocos2d::CCScene>& scene) {
        if (auto mainLayer = std::dynamic_pointer_cast<MainLayer>(scene))
            World::getInstance()->start(mainLayer);
    });
    cocos2d::CCGLView::setMainLayerProvider(
        []() -> std::shared_ptr<cocos2d::CCNode> { return World::getInstance()->getMainLayer(); });
    AudioEffectsPlayer::setResourceReader(
        [](const std::string& url) { ResourceManager::getInstance()->read(url, nullptr); });
    AudioEffectsPlayer::setFightSoundLookup(
        [](const std::string& title) { return World::getInstance()->findFightSoundFile(title); });
    setSupportIdSources([] { return getShardNickLower(ScriptClient::getInstance()->getShardCode()); },
                        nullptr);
    Image::setRestartWorldHook([] { World::getInstance()->restart(); });
    MainGUI::installHooks();
    MainLayer::installWorldAccess();
}

bool AppDelegate::onLaunched() {
#ifdef M_MMAP_THRESHOLD
    // Large blocks (decoded pictures, the software GL's textures, the windows' buffers) are
    // mapped on their own and given back when freed. glibc would otherwise raise the threshold
    // after the first such free and keep later ones in the heap, where a long session's opened
    // and closed windows leave the resident size growing.
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
#ifdef M_TRIM_THRESHOLD
    // A fixed threshold also fixes the heap's trim point at 128 KiB: the software GL's vertex and
    // upload buffers of a frame then give the top of the heap back and fault it in again the next
    // frame (in some runs a third of the main thread's time on the main screen). A few MiB of free
    // top are kept instead.
    constexpr int kKeptTopBytes = 8 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
#endif
    installHooks();
    LocalSettings::applyScreenScale();
    try {
        Varnok::Network::NetworkManager::getInstance()->start();
    } catch (const std::exception& error) {
        Varnok::Log::Logger::getInstance()->write(
            1, "AppDelegate::onLaunched", std::string("The network thread did not start: ") + error.what());
    }

    cocos2d::loadGLEntryPoints();
    cocos2d::CCGLState::getInstance().reset();

    auto director = cocos2d::CCDirector::getInstance();
    director->setOpenGLView(cocos2d::CCGLView::getInstance());
    director->enableRetinaDisplay(true);
    director->setAnimationInterval(1.0f / 30);

    auto mainLayer = MainLayer::create();
    mainLayer->init();
    director->runScene(mainLayer);
    return true;
}

void AppDelegate::onEnterBackground() {
    ResourceManager::getInstance()->saveCacheIndex();
    cocos2d::CCDirector::getInstance()->pause();
    cocos2d::CCDirector::getInstance()->stopAnimation();
}

void AppDelegate::onEnterForeground() {
    cocos2d::CCDirector::getInstance()->startAnimation();
    cocos2d::CCDirector::getInstance()->resume();
}
