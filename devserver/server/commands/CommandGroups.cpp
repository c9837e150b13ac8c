#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addGameCommands(CommandTable& table) {
    (void)table;
}

}  // namespace qm::devserver
