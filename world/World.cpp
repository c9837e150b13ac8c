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
      m_serverEvents(std::make_unique<WorldServerEvents>()) {}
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

void World::setSettings(Settings& settings) {
    m_data.settings = std::move(settings);
}

void World::setAreaLinks(AmfLongMap<AreaLink>& areaLinks) {
    m_data.areaLinks = std::move(areaLinks);
}

const AreaLink* World::getAreaLink(int id) const {
    auto it = m_data.areaLinks.find(id);
    return it == m_data.areaLinks.end() ? nullptr : &it->second;
}

void World::setEnum(AmfMap<AmfMap<int>>& table) {
    m_data.enumTable = std::move(table);
}

int World::getEnumValue(const std::string& group, const std::string& name) const {
    auto groupIt = m_data.enumTable.find(group);
    if (groupIt == m_data.enumTable.end()) return 0;
    auto it = groupIt->second.find(name);
    return it == groupIt->second.end() ? 0 : it->second;
}

void World::setMobilePayments(AmfMap<Payment>& table) {
    m_data.mobilePayments = std::move(table);
}
