#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addAutoUseCommands(CommandTable& table);

void addGameCommands(CommandTable& table) {
    addAutoUseCommands(table);
}

}  // namespace qm::devserver
