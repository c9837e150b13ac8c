/*
 * Hands out the one CommandsManager, built on the first call.
 */
#include "modules/fight/CommandsManager.h"

CommandsManager* CommandsManager::getInstance() {
    static CommandsManager instance;
    return &instance;
}
