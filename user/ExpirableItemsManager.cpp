/*
 * Warns the player about bag items that are about to expire or ran out while offline. Timers,
 * keyed by item id, are filled by trackItem and rebuild and counted down in update. One that falls
 * below the warning interval becomes a pending notice, keyed by item template, which a later
 * update hands to the main GUI.
 */
#include "user/ExpirableItemsManager.h"

#include <algorithm>
#include <cmath>

#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kSettingsExpiryWarning = 78;  // "itemExpiredNotificationWarning"
constexpr double kMinimumWarning = 10.0;

double warningInterval() {
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    auto it = settings.find(kSettingsExpiryWarning);
    const double* value = it == settings.end() ? nullptr : core::fieldCast<double>(&it->second);
    if (!value || std::isnan(*value)) return kMinimumWarning;
    // Ten is the lower bound: a setting of 5 gives 10, a setting of 30 gives 30.
    return std::max(kMinimumWarning, *value);
}

const Bag& playerBag() {
    return World::getInstance()->getUserVO()->getBag();
}

}  // namespace

// The interval is read once, so the world's settings must be available before construction.
ExpirableItemsManager::ExpirableItemsManager() : m_warnBefore(warningInterval()) {}

ExpirableItemsManager::~ExpirableItemsManager() = default;

void ExpirableItemsManager::trackItem(const ItemData* item, bool added) {
    if (!item || item->getExpireTime() <= 0) return;
    if (added) {
        const double left = item->getExpireTime() - getServerTime();
        // Only items with at least the warning interval left get a timer.
        if (left >= m_warnBefore) m_timers[item->getId()] = left;
        return;
    }
    const int tplId = item->getItemTplId();
    // Removal undoes each stage the item may have reached: pending notice, running timer and
    // notice already on screen.
    m_pending.erase(tplId);
    m_timers.erase(item->getId());
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->removeExpiredItemNotice(tplId);
}

void ExpirableItemsManager::rebuild() {
    m_pending.clear();
    m_timers.clear();
    m_hasPending = false;
    const double now = getServerTime();
    for (const auto& entry : playerBag().getItems()) {
        const ItemData& item = entry.second;
        if (item.getExpireTime() <= 0) continue;
        const double left = item.getExpireTime() - now;
        if (left >= m_warnBefore) m_timers[item.getId()] = left;
    }
}

void ExpirableItemsManager::addExpiredOffline(const std::vector<PropertyBag>& records) {
    World* world = World::getInstance();
    for (const PropertyBag& record : records) {
        const int tplId = record.getInt(0);
        if (!world->getItemTpl(tplId)) continue;
        // Zero time left marks the item as already expired.
        m_pending[tplId] = 0;
        m_hasPending = true;
    }
}

void ExpirableItemsManager::update(float dt) {
    m_startDelay = static_cast<int>(static_cast<float>(m_startDelay) - dt);
    // Pending notices are shown before the countdown below, so an item that crosses the threshold
    // now appears at the next update at the earliest.
    if (m_startDelay < 1 && m_hasPending) {
        std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        if (gui)
            for (const auto& entry : m_pending) gui->showExpiredItemNotice(entry.first, entry.second);
        m_pending.clear();
        m_startDelay = 0;
        m_hasPending = false;
    }
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        it->second -= dt;
        if (it->second >= m_warnBefore) continue;
        const ItemData* item = playerBag().findItem(it->first);
        if (!item) continue;
        if (World::getInstance()->getItemTpl(item->getItemTplId())) {
            m_pending[item->getItemTplId()] = it->second;
            m_hasPending = true;
        }
        // Erasing invalidates the iterator, so the loop must stop here; further due items follow
        // in later updates.
        m_timers.erase(it);
        break;
    }
    GUIFrame::update(dt);
}
