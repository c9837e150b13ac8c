/*
 * Hands out one shared manager, built on the first call.
 */
#include "effects/SkeletonAnimationManager.h"

SkeletonAnimationManager* SkeletonAnimationManager::getInstance() {
    static SkeletonAnimationManager instance;
    return &instance;
}
