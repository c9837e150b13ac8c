/*
 * Hands out one shared manager, built on the first call.
 */
#include "effects/BinaryBattleManager.h"

BinaryBattleManager* BinaryBattleManager::getInstance() {
    static BinaryBattleManager instance;
    return &instance;
}
