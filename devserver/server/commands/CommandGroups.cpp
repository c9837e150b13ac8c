#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addGameCommands(CommandTable& table) {
    addUserRequestCommands(table);
}

}  // namespace qm::devserver
