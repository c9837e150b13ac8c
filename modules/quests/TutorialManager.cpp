#include "modules/quests/TutorialManager.h"

TutorialManager* TutorialManager::getInstance() {
    static TutorialManager instance;
    return &instance;
}
