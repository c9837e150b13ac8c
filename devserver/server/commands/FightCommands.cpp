// The fight with a lone monster: "attackBot" starts it and the fight's requests drive it (the
// rules in DevFight). The requests the double does not serve yet are refused as unsupported, so
// that they end no session.

#include <string>

#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addFightCommands(CommandTable& table) {
    table.add("attackBot", attackBot);
    table.add("fightReady", fightReady);
    table.add("castSpell", castSpell);
    table.add("fightUnbind", fightUnbind);
    for (const char* name : {"completeTurn", "fightSetTarget", "fightSetObserve", "fightChangePoint",
                             "fightSwitchToDragon", "summonDragon"})
        table.add(name,
                  [text = std::string(kUnsupportedCommand) + name](CommandCall& call) { call.fail(text); });
}

}  // namespace qm::devserver
