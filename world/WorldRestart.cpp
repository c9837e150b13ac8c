// The world's side of the connection life cycle: ending text input and restarting the game.

#include "world/World.h"

#include "engine/ime/CCIMEDispatcher.h"
#include "game/script/ScriptClient.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/fight/CommandsManager.h"
#include "modules/fight/FightModel.h"
#include "modules/quests/TutorialManager.h"
#include "modules/sea/SeaFightModel.h"
#include "resources/ResourceManager.h"

void World::endTextInput() {
    cocos2d::CCIMEDispatcher::getInstance()->detachCurrentDelegate();
}

void World::restart() {
    Varnok::Network::BackgroundDownloader::getInstance()->setPaused(true);
    CommandsManager::getInstance()->clear();
    FightModel::getInstance()->reset();
    TutorialManager::getInstance()->stop();
    ResourceManager::getInstance()->reset();
    SeaFightModel::getInstance()->reset();
    CommandSender::destroyInstance();
    ScriptClient::destroyInstance();
    // The old keeper unsubscribes as it goes; the new one starts from state 0.
    m_connectionKeeper = std::make_shared<ConnectionKeeper>();
}
