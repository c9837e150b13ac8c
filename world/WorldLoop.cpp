// The world's start, frame and shutdown as the shell and the root scene drive them.

#include "world/World.h"

#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "core/tasks/BackgroundTasks.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Hooks.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/nodes/CCTouch.h"
#include "engine/platform/Platform.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "resources/ResourceManager.h"

void World::start(const std::shared_ptr<MainLayer>& mainLayer) {
    m_mainLayer = mainLayer;
}

void World::update(float dt) {
    tickServices(dt);
    Varnok::Network::BackgroundDownloader::getInstance()->tick(dt);
}

void World::tickServices(float dt) {
    MainThreadQueue::getInstance()->drain();
    CommandSender::getInstance()->update(dt);
    ResourceManager::getInstance()->update();
    BackgroundTasks::getInstance()->update(dt);
    Model::getInstance()->flush();
    Updater::getInstance()->update(dt);
    MusicPlayer::getInstance()->update(dt);
}

void World::shutdown() {
    MusicPlayer::getInstance()->stopMusic(true);
    MusicPlayer::getInstance()->stopAllEffects();
    BackgroundTasks::destroyInstance();
    m_mainLayer.reset();
}

void World::onTouchesBegan(const std::set<std::shared_ptr<cocos2d::CCTouch>>&) {}

void World::onTouchesMoved(const std::set<std::shared_ptr<cocos2d::CCTouch>>&) {}

void World::onTouchesEnded(const std::set<std::shared_ptr<cocos2d::CCTouch>>&) {}

void World::onTouchHover(const std::shared_ptr<cocos2d::CCTouch>&) {}

void World::onTouchWheel(const std::shared_ptr<cocos2d::CCTouch>&) {}

std::string World::translate(const std::string& text) const {
    return text;
}

std::string World::getLocalePath(const std::string& fileName) const {
    return "static/data/locale_" + getCurrentLanguage() + "/" + fileName;
}
