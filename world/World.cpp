#include "world/World.h"

#include <utility>

#include "core/tasks/BackgroundTasks.h"
#include "game/sender/ConnectionKeeper.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/WorldServerEvents.h"

World* World::getInstance() {
    static World* instance = new World();
    return instance;
}

World::World()
    : m_connectionKeeper(std::make_shared<ConnectionKeeper>()),
      m_serverEvents(std::make_unique<WorldServerEvents>()) {
    installExpressionServices();
}
World::~World() {
    // First of all: stop the background worker (when no one else holds it) before the records go.
    BackgroundTasks::destroyInstance();
}

UserVO* World::getUserVO() {
    if (!m_userVO) m_userVO = std::make_unique<UserVO>();
    return m_userVO.get();
}

void World::setConnectionKeeper(std::shared_ptr<ConnectionKeeper> keeper) {
    if (keeper) m_connectionKeeper = std::move(keeper);
}
