#include "effects/fighters/BinaryBattleManager.h"

#include <algorithm>

#include "effects/fighters/Skeleton.h"

std::shared_ptr<BinaryBattleManager> BinaryBattleManager::getInstance() {
    static const std::shared_ptr<BinaryBattleManager> instance = std::make_shared<BinaryBattleManager>();
    return instance;
}

void BinaryBattleManager::addPending(PendingSkeleton entry) {
    for (PendingSkeleton& held : m_pending) {
        if (held.skeleton == entry.skeleton) {
            held.names.splice(held.names.end(), entry.names);
            return;
        }
    }
    m_pending.push_back(std::move(entry));
}

void BinaryBattleManager::cancel(const Skeleton* skeleton) {
    const auto it = std::find_if(m_pending.begin(), m_pending.end(), [skeleton](const PendingSkeleton& p) {
        return p.skeleton.get() == skeleton;
    });
    if (it == m_pending.end()) return;
    // The element may hold the last reference: the skeleton goes after the vector is consistent.
    std::shared_ptr<Skeleton> held = std::move(it->skeleton);
    m_pending.erase(it);
}

void BinaryBattleManager::clear() {
    std::vector<PendingSkeleton> dropped;
    dropped.swap(m_pending);
}
