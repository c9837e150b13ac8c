/*
 * Builds and tears down the process-wide World and forwards main-layer calls through a replaceable
 * set of callbacks. The constructor creates services, subscribes to Model events and installs
 * hooks that reach the World again through getInstance. Main-layer methods do nothing, or return a
 * default size, until both a layer and the matching callback are present. The user model is
 * created on first request.
 */
#include "world/World.h"

#include <utility>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/props/ParamAccess.h"
#include "core/tasks/BackgroundTasks.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/ParticlesEffects.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/cache/ImageService.h"
#include "engine/nodes/CCNode.h"
#include "engine/platform/GameLoadLog.h"
#include "engine/platform/Platform.h"
#include "game/sender/ConnectionKeeper.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/log/LogWindow.h"
#include "records/UserRecords.h"
#include "resources/LoadController.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"

namespace {

constexpr std::size_t kLogRecordsCapacity = 10000;

// The function-local static is built on first use, so callbacks can be set before the World exists
// and whatever the order of static initialisation.
World::MainLayerAccess& mainLayerAccess() {
    static World::MainLayerAccess access;
    return access;
}

}  // namespace

void World::setMainLayerAccess(MainLayerAccess access) {
    mainLayerAccess() = std::move(access);
}

// The first call runs the constructor. Nothing running inside the constructor may call this,
// because re-entering the initialisation of a local static is undefined behaviour.
World* World::getInstance() {
    // Never destroyed: the shell's exit sequence calls shutdown, and the teardown order of the
    // process's other singletons must not depend on this one.
    static World* instance = new World();
    return instance;
}

World::World() : m_logRecords(std::make_shared<LogRecordsProvider>(kLogRecordsCapacity)) {
    ResourceManager::getInstance();
    m_connectionKeeper = std::make_shared<ConnectionKeeper>();
    // Rewrites the game-load log in its current form.
    GameLoadLog::setGameLoadCount(GameLoadLog::getGameLoadCount());
    readStoredTranslation();
    // Registers this object by raw pointer; the destructor's removeFromAllDispatchers is the
    // counterpart.
    Model::getInstance()->addListener(BusEvent::kServerData, this);
    Model::getInstance()->addListener(BusEvent::kPlayScreenEffect, this);
    // This hook and the lookups below find the World when they run and capture nothing. Storing
    // them during construction is fine, but they must not be invoked until the constructor has
    // returned.
    Image::setRestartWorldHook([] { World::getInstance()->restart(); });
    installExpressionServices();
    installWidgetServices();
    records::setItemTplLookup([](int id) { return World::getInstance()->getItemTpl(id); });
    records::setBotTplLookup([](int id) { return World::getInstance()->getBotTpl(id); });
}

// Releases the session's objects before the static data, and leaves the event dispatchers last.
World::~World() {
    TAnimationsManager::destroyInstance();
    BackgroundTasks::destroyInstance();
    m_connectionKeeper.reset();
    m_userVO.reset();
    m_logWindow.reset();
    if (m_mainGUI) {
        m_mainGUI->removeAllChildren();
        m_mainGUI.reset();
    }
    // Needs both the layer and its node callback, so it has to come before m_mainLayer is reset.
    if (auto* layer = m_mainLayer && mainLayerAccess().node ? mainLayerAccess().node(*m_mainLayer) : nullptr)
        layer->removeAllChildren();
    m_mainLayer.reset();
    m_logRecords.reset();
    // The device is told to destroy itself while the pointer still holds it, and the queued flag
    // is cleared along with it.
    if (m_particleDevice) {
        m_particleDevice->destroy();
        m_particleDevice.reset();
        MP_Manager::getInstance().clear();
        m_guiParticlesQueued = false;
    }
    Image::clear();
    // Replaces the static tables with empty ones, so record pointers taken from them earlier must
    // not be used after this.
    m_data = WorldStaticData();
    removeFromAllDispatchers();
}

// ---- the main layer --------------------------------------------------------------------------

void World::addToMainLayer(const std::shared_ptr<cocos2d::CCNode>& node, float z) {
    const MainLayerAccess& access = mainLayerAccess();
    if (!m_mainLayer || !access.node) return;
    if (cocos2d::CCNode* layer = access.node(*m_mainLayer)) layer->addChild(node, z);
}

void World::removeLoginBackground() {
    const MainLayerAccess& access = mainLayerAccess();
    if (m_mainLayer && access.removeLoginBackground) access.removeLoginBackground(*m_mainLayer);
}

void World::updateScreenMargins() {
    const MainLayerAccess& access = mainLayerAccess();
    if (m_mainLayer && access.updateScreenMargins) access.updateScreenMargins(*m_mainLayer);
}

cocos2d::CCSize World::getMainLayerSize() const {
    const MainLayerAccess& access = mainLayerAccess();
    const cocos2d::CCNode* layer = m_mainLayer && access.node ? access.node(*m_mainLayer) : nullptr;
    return layer ? layer->getContentSize() : cocos2d::CCSize();
}

// ---- the session -----------------------------------------------------------------------------

UserVO* World::getUserVO() {
    // Created on demand, so callers never get null, and the same object is returned until m_userVO
    // is reset.
    if (!m_userVO) m_userVO = std::make_unique<UserVO>();
    return m_userVO.get();
}

std::string World::getLogText() const {
    // An empty result can mean that there is no log window yet or that its text is empty.
    return m_logWindow ? m_logWindow->getText() : std::string();
}

void World::setConnectionKeeper(std::shared_ptr<ConnectionKeeper> keeper) {
    // A null keeper is ignored, so the one made in the constructor stays in place.
    if (keeper) m_connectionKeeper = std::move(keeper);
}
