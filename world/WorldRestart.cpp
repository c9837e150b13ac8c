// The world's side of the connection life cycle: ending text input, restarting the game and
// (for tests) starting anew.

#include "world/World.h"

#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/particles/ParticlesEffects.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/platform/CacheRoot.h"
#include "game/script/ScriptClient.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIArea.h"
#include "modules/location/GUIMainArea.h"
#include "modules/login/DeferredCalls.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TutorialManager.h"
#include "modules/service/log/LogWindow.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"

void World::endTextInput() {
    cocos2d::CCIMEDispatcher::getInstance()->detachCurrentDelegate();
}

// m_startMode and m_loadState are untouched by resetSession, so both are set here, before
// onLoadStageFinished, which gets no argument telling it which stage ended. The main screen object
// is kept and reused; it may not exist yet, hence the null check.
void World::restart() {
    Varnok::Network::BackgroundDownloader::getInstance()->setPaused(true);
    if (m_mainGUI) m_mainGUI->setState(0);
    resetSession();
    m_startMode = 1;
    m_loadState = kLoadLobby;
    onLoadStageFinished();
}

void World::resetSession() {
    initCacheRoot();
    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->reset();
    TutorialManager::getInstance()->stop();
    DeferredCalls::getInstance()->clear();
    ScriptClient::destroyInstance();
    ResourceManager::getInstance()->reset();
    // The old keeper unsubscribes as it goes; the new one starts from state 0.
    m_connectionKeeper.reset();
    // Assignment alone would construct the new keeper before releasing the old one, so for a
    // moment both would exist; the separate reset above avoids that overlap when this is the last
    // reference.
    m_connectionKeeper = std::make_shared<ConnectionKeeper>();
    CommandSender::destroyInstance();
    BinaryBattleManager::getInstance()->clear();
    SkeletonDecorationManager::getInstance()->clear();
    SkeletonAnimationManager::getInstance()->clear();
    SeaFightModel::getInstance()->reset();
    TAnimationsManager::getInstance()->clear();
    m_timezoneOffset = 0;
    m_logoTime = 0.f;
    m_holdGameStart = false;
    m_userVO.reset();
    // The session's settings records and the indexes over the tables; the other records and the
    // static tables stay until the next load replaces them.
    m_data.settings = Settings();
    m_data.dragonSettings = DragonSettings();
    m_data.seaFightSettings = SeaFightSettings();
    m_data.fightSettings = FightSettings();
    // setAreaBots only inserts into this index, so without the clear the pairs of this session's
    // tables would carry over into the next one.
    m_data.m_areaBotTplIds.clear();
    // Both offer indexes go together. With them empty findNpcItems falls back to scanning the
    // table, but findRealMoneyNpcItem finds nothing until indexNpcItems runs.
    m_data.m_npcItemIndex.clear();
    m_data.m_npcItemsByTpl.clear();
    m_itemTplsBySlot.clear();
    m_itemTplsByEnchantSlot.clear();
    // The links themselves stay, but findAreaPath looks only here for outgoing links: until
    // setAreaLinks runs again, a route between two different areas comes back as 0 with an empty
    // path.
    m_data.m_areaLinksByArea.clear();
    m_data.m_slotsByMask.clear();
    m_serverConfig = core::Amf();
    m_langs.clear();
    m_previousLanguage = std::nullopt;
    if (m_mainGUI)
        if (auto area = m_mainGUI->getAreaMap()) area->stopAreaSounds(false);
}

void World::resetForTests() {
    // Must come before the drops below, since resetSession still uses m_mainGUI to stop the area
    // sounds.
    resetSession();
    if (m_mainGUI) m_mainGUI->setState(MainGUI::kStateTornDown);
    // Detaches the node before letting go of it: a cocos2d parent retains its children, so reset
    // alone would leave the node in the scene.
    const auto drop = [](auto& node) {
        if (node && node->getParent()) node->getParent()->removeChild(node);
        node.reset();
    };
    drop(m_mainGUI);
    drop(m_logWindow);
    drop(m_particlesEffects);
    m_mainLayer.reset();
    m_startLoader.reset();
    m_gameLoader.reset();
    m_loadState = kLoadStart;
    m_startMode = 0;
    m_undrawnTexturesTime = 0.f;
    m_languageOverride = std::nullopt;
    m_language.clear();
    m_pendingTranslation = std::nullopt;
    m_translation.clear();
    // Follows the clearing of m_pendingTranslation and m_translation; the other way round,
    // anything it stores in them would be wiped.
    readStoredTranslation();
    m_touchPoint = cocos2d::CCPoint();
    m_clickReleaseSerial = std::nullopt;
    m_clickEndUpdate = std::nullopt;
}
