// The fight with a lone monster: "attackBot" starts it and the fight's requests drive it (the
// rules in DevFight). The sea-fight requests are refused as unsupported, so that they end no
// session.

#include <string>

#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

void addFightCommands(CommandTable& table) {
    table.add("attackBot", attackBot);
    table.add("fightReady", fightReady);
    table.add("castSpell", castSpell);
    table.add("completeTurn", completeTurn);
    table.add("fightSetTarget", fightSetTarget);
    table.add("fightSetObserve", fightSetObserve);
    table.add("fightChangePoint", fightChangePoint);
    table.add("fightSwitchToDragon", fightWithoutDragon);
    table.add("summonDragon", fightWithoutDragon);
    table.add("fightUnbind", fightUnbind);
    for (const char* name :
         {"seaFightRecommend", "seaFightRepair", "seaFightSetFire", "seaFightSetShield", "seaFightSetTurn"})
        table.add(name,
                  [text = std::string(kUnsupportedCommand) + name](CommandCall& call) { call.fail(text); });
}

}  // namespace qm::devserver
