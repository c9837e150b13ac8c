// The world's side of the connection life cycle: ending text input and restarting the game.

#include "world/World.h"

#include "engine/ime/CCIMEDispatcher.h"
#include "modules/fight/CommandsManager.h"
#include "modules/fight/FightModel.h"
#include "modules/quests/TutorialManager.h"
#include "modules/sea/SeaFightModel.h"
#include "net/sender/BackgroundDownloader.h"
#include "net/sender/CommandSender.h"
#include "net/sender/ConnectionKeeper.h"
#include "protocol/script/ScriptClient.h"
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
