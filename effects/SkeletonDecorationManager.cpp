/*
 * Hands out one shared manager, built on the first call.
 */
#include "effects/SkeletonDecorationManager.h"

SkeletonDecorationManager* SkeletonDecorationManager::getInstance() {
    static SkeletonDecorationManager instance;
    return &instance;
}
