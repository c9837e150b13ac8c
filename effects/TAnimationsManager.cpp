/*
 * Shares one manager that can be dropped and made anew, and counts its updates and clears.
 */
#include "effects/TAnimationsManager.h"

namespace {

std::shared_ptr<TAnimationsManager>& sharedInstance() {
    static std::shared_ptr<TAnimationsManager> instance;
    return instance;
}

}  // namespace

std::shared_ptr<TAnimationsManager> TAnimationsManager::getInstance() {
    auto& instance = sharedInstance();
    if (!instance) instance = std::make_shared<TAnimationsManager>();
    return instance;
}

void TAnimationsManager::destroyInstance() {
    // Callers still holding the old pointer keep that manager alive, apart from the next one.
    sharedInstance().reset();
}

void TAnimationsManager::update() {
    ++m_updates;
}

void TAnimationsManager::clear() {
    ++m_clears;
}
