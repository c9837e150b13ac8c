#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addGameCommands(CommandTable& table) {
    addAutoUseCommands(table);
    addUserRequestCommands(table);
    addChatCommands(table);
    addStoreCommands(table);
    addItemCommands(table);
}

}  // namespace qm::devserver
