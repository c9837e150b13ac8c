// The world's side of the connection life cycle: ending text input and restarting the game.

#include "world/World.h"

#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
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
#include "modules/sea/fight/SeaFightModel.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"

void World::endTextInput() {
    cocos2d::CCIMEDispatcher::getInstance()->detachCurrentDelegate();
}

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
    m_data.m_areaBotTplIds.clear();
    m_data.m_npcItemIndex.clear();
    m_data.m_npcItemsByTpl.clear();
    m_itemTplsBySlot.clear();
    m_itemTplsByEnchantSlot.clear();
    m_data.m_areaLinksByArea.clear();
    m_data.m_slotsByMask.clear();
    m_serverConfig = core::Amf();
    m_langs.clear();
    m_previousLanguage = std::nullopt;
    if (m_mainGUI)
        if (auto area = m_mainGUI->getAreaMap()) area->stopAreaSounds(false);
}
