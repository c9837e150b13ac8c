// The world's start, frame, start-up states, game entry and shutdown as the shell drives them.

#include "world/World.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/log/Logger.h"
#include "core/props/ParamAccess.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/ParticlesEffects.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/cache/ImageService.h"
#include "engine/director/CCGLView.h"
#include "engine/nodes/CCNode.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/GameLoadLog.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "game/script/ScriptClient.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/login/DeferredCalls.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/service/log/LogWindow.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/Replies.h"
#include "resources/GuiAtlasPreloader.h"
#include "resources/LoadController.h"
#include "resources/LocaleAtlasPreloader.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"

namespace {

constexpr float kLogoBackgroundSeconds = 1.f;  // the login background stays this long under the logo
constexpr float kParticlesZ = 1.f;
constexpr float kMainGUIZ = 0.f;
constexpr float kLogWindowZ = 99.f;

// The main screen's states (MainGUI::setState).
constexpr int kScreenTeardown = 0;
constexpr int kScreenCreated = 1;
constexpr int kScreenLobby = 2;
constexpr int kScreenWorld = 4;

constexpr int kLoginBackgroundMode = 1;

// How often the picture-file textures that no draw asked for are given back.
constexpr float kUndrawnTexturesSeconds = 20.f;

/// Hands the free pages inside the heap back to the system: glibc gives back only the free end
/// of its heap, and a long session's opened and closed windows leave free pages between the
/// blocks still in use.
void returnFreedHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

void World::start(const std::shared_ptr<MainLayer>& mainLayer) {
    m_mainLayer = mainLayer;
    setupParticles();
    m_language = getCurrentLanguage();
    LoadController::Items items;
    items.push_back(std::make_shared<GuiAtlasPreloader>());
    items.push_back(std::make_shared<LocaleAtlasPreloader>(m_language));
    m_startLoader = std::make_unique<LoadController>();
    m_startLoader->start(std::weak_ptr<LoadViewInterface>(), std::move(items));
    CommandsManager::getInstance();
}

void World::setupParticles() {
    if (m_particleDevice) return;
    const cocos2d::CCSize size = getMainLayerSize();
    m_particleDevice =
        std::make_unique<MP_Device_WRAP>(static_cast<int>(size.width), static_cast<int>(size.height));
    m_particleDevice->create();
    MP_Manager::getInstance().configure(m_particleDevice.get());
}

void World::update(float dt) {
    ++m_updates;
    tickServices(dt);
    updateStartupState(dt);
    if (m_startLoader && m_startLoader->isIdle()) {
        m_startLoader.reset();
        onLoadStageFinished();
    }
    if (m_gameLoader && m_gameLoader->isIdle() && !m_holdGameStart) {
        m_gameLoader.reset();
        onGameLoaded();
    }
    Image::uploadDecodedTextures();
    Image::removeUnusedTextures();
    // Glyph atlases drawn only by windows closed since give their storage back (a window opened
    // again reads them anew), and so does the heap what the closed windows freed.
    m_undrawnTexturesTime += dt;
    if (m_undrawnTexturesTime >= kUndrawnTexturesSeconds) {
        m_undrawnTexturesTime = 0.f;
        Image::releaseUndrawnTextures();
        returnFreedHeap();
    }
}

void World::tickServices(float dt) {
    MainThreadQueue::getInstance()->drain();
    CommandSender::getInstance()->update(dt);
    ResourceManager::getInstance()->update();
    BackgroundTasks::getInstance()->update(dt);
    Model::getInstance()->flush();
    Updater::getInstance()->update(dt);
    CommandsManager::getInstance()->update(dt);
    MusicPlayer::getInstance()->update(dt);
    TAnimationsManager::getInstance()->update();
    Varnok::Network::BackgroundDownloader::getInstance()->tick(dt);
}

bool World::serviceBetweenFrames() {
    // What the main thread queued or posted during the frame waits for the next one, and so
    // does everything queued after it: a bus event already queued is one of the main thread's
    // (other threads reach the bus through the queue), delivered after the next frame's ticks.
    if (Model::getInstance()->queuedCount() != 0) return false;
    MainThreadQueue* queue = MainThreadQueue::getInstance();
    const std::shared_ptr<ResourceManager> resources = ResourceManager::getInstance();
    const bool tasks = queue->holdsOnlyOtherThreadsTasks();
    if (!tasks && (queue->hasPending() || !resources->hasFinishedOperations())) return false;
    if (tasks) queue->drain();
    resources->update();
    Model::getInstance()->flush();
    return true;
}

void World::updateStartupState(float dt) {
    cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
    switch (m_loadState) {
        case kLoadLogo:
            m_logoTime += dt;
            if (!view->isLogoPlaying()) {
                // The desktop plays no background video: the lobby stands on the still picture.
                if (m_mainGUI) m_mainGUI->showLoginBackground(true, kLoginBackgroundMode);
                MusicPlayer::getInstance()->stopMusic(true);
                m_loadState = kLoadToLobby;
                removeLoginBackground();
            } else if (m_logoTime >= kLogoBackgroundSeconds) {
                removeLoginBackground();
            }
            break;
        case kLoadToLobby:
            if (!view->isBackgroundVideoPlaying() && m_mainGUI && !m_startLoader) {
                m_mainGUI->setState(kScreenLobby);
                m_loadState = kLoadLobby;
            }
            break;
        case kLoadWorldEntered:
            view->removeBackground();
            MusicPlayer::getInstance()->stopMusic(true);
            m_loadState = kLoadInGame;
            break;
        default:
            break;
    }
}

void World::onLoadStageFinished() {
    if (m_startMode == 0) {
        if (m_loadState == kLoadStart) {
            m_loadState = kLoadLogo;
            cocos2d::CCGLView::getInstance()->playLogo();
        }
        if (!m_particlesEffects) {
            m_particlesEffects = ParticlesEffects::create();
            addToMainLayer(m_particlesEffects, kParticlesZ);
        }
        if (!m_mainGUI) {
            m_mainGUI = MainGUI::create();
            addToMainLayer(m_mainGUI, kMainGUIZ);
        }
        const cocos2d::CCRect margins = cocos2d::CCApplication::getScreenMargins();
        if (margins.x > 0.f || margins.y > 0.f || margins.width > 0.f || margins.height > 0.f)
            updateScreenMargins();
        m_mainGUI->setState(kScreenCreated);
    } else {
        // A restart before the first stage made the main screen has none to switch.
        if (m_mainGUI) m_mainGUI->showLoginBackground(true, kLoginBackgroundMode);
        MusicPlayer::getInstance()->stopMusic(true);
        if (m_mainGUI) m_mainGUI->setState(kScreenLobby);
    }
    if (!m_logWindow) {
        const cocos2d::CCSize size = getMainLayerSize();
        m_logWindow = std::make_shared<Modules::Log::Window>(m_logRecords, static_cast<int>(size.width),
                                                             static_cast<int>(size.height));
        addToMainLayer(m_logWindow, kLogWindowZ);
    }
}

void World::onGameLoaded() {
    if (m_pendingTranslation) {
        m_translation = std::move(*m_pendingTranslation);
        m_pendingTranslation = std::nullopt;
    }
    GameLoadLog::setGameLoadCount(GameLoadLog::getGameLoadCount() + 1);
    if (CommandSender::getInstance()->getSession())
        m_languageOverride = getSessionLanguage();
    else
        m_languageOverride = std::nullopt;
    rebuildShardList(m_languageOverride ? boost::optional<std::string>(*m_languageOverride) : boost::none);
    ResourceManager::getInstance()->saveCacheIndex();
    m_loadState = kLoadWorldEntered;
    const int kind = m_userVO ? m_userVO->getKind() : -1;
    m_userVO = std::make_unique<UserVO>();
    if (kind > 0) m_userVO->setKind(kind);
    indexNpcItems();
    // The first stage's atlas of the language replaced: its frames are the new language's now,
    // so it lives only while something drawn with it does.
    if (m_previousLanguage && *m_previousLanguage != m_language)
        Image::unpin(LocaleAtlasPreloader::texturePath(*m_previousLanguage));
    m_previousLanguage = std::nullopt;
    if (m_mainGUI) m_mainGUI->setState(kScreenWorld);
    CommandSender::getInstance()->connectGameServer();
    if (m_connectionKeeper) m_connectionKeeper->start();
    MobilePaymentCatalogue::getInstance()->reload();
}

void World::shutdown() {
    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->reset();
    TutorialManager::getInstance()->stop();
    DeferredCalls::getInstance()->clear();
    ScriptClient::destroyInstance();
    ResourceManager::getInstance()->reset();
    m_connectionKeeper.reset();
    CommandSender::destroyInstance();
    BinaryBattleManager::getInstance()->clear();
    SkeletonAnimationManager::getInstance()->clear();
    SkeletonDecorationManager::getInstance()->clear();
    SeaFightModel::getInstance()->reset();
    TAnimationsManager::getInstance()->clear();
    m_userVO.reset();
    MusicPlayer::getInstance()->stopMusic(true);
    MusicPlayer::getInstance()->stopAllEffects();
    BackgroundTasks::destroyInstance();
    m_mainLayer.reset();
}

void World::closeLogoVideo() {
    cocos2d::CCGLView::getInstance()->removeLogo();
    removeLoginBackground();
}

// ---- bus events ------------------------------------------------------------------------------

void World::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId == BusEvent::kServerData) {
        if (auto event = getEventParam(params, "evt", nullptr)) onEnterReply(event);
    } else if (eventId == BusEvent::kPlayScreenEffect) {
        onParticleRequest(params);
    }
}

void World::onEnterReply(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return;
    if (event->getType() == NewLogin::kType) {
        Model::getInstance()->post(BusEvent::kSignedInElsewhere, EventParams());
    } else if (event->getType() == EnterReply::kType) {
        if (auto reply = std::dynamic_pointer_cast<EnterReply>(event)) {
            EventParams out;
            out["event"] = reply;
            Model::getInstance()->post(BusEvent::kEnterReply, out);
        }
    }
}

namespace {

// The parameter of that key and type, or null (a missing key or another type).
template <class T>
const T* particleParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<T>(&it->second);
}

}  // namespace

void World::onParticleRequest(const EventParams& params) {
    const auto* state = particleParam<std::string>(params, "state");
    const auto* name = particleParam<std::string>(params, "name");
    if (state && name && *state == "play") {
        const auto* loop = particleParam<bool>(params, "loop");
        const auto* x = particleParam<int>(params, "x");
        const auto* y = particleParam<int>(params, "y");
        const auto* scale = particleParam<float>(params, "scale");
        if (loop && x && y && scale) {
            if (m_particlesEffects) m_particlesEffects->play(*name, *loop, *x, *y, *scale);
            return;
        }
    } else if (state && name) {
        if (m_particlesEffects) m_particlesEffects->stop(*name);
        return;
    }
    Varnok::Log::Logger::getInstance()->write(
        1, "World", "particle effect request ignored: a parameter is missing or of another type");
}
