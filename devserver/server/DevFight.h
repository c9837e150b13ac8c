#pragma once
// The double's fight: the player against one lone monster of the fight location, round by round,
// decided from the fight facts and the fight's own state, never from the client's numbers. The
// fight lives with the character in memory (one at a time, never in its account file) and is gone
// when the double restarts. The rules work on a command call: a refused command changes nothing.

#include <map>
#include <string>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct CommandCall;
struct Character;

/// One fighter of the double's fight.
struct DevFighter {
    int id = 0;
    int team = 0;
    int level = 0;
    int hp = 0;
    int maxHp = 0;
    int mp = 0;
    int maxMp = 0;
    bool ready = false;
    int botTplId = 0;  // 0 for the player
};

/// The character's fight; without an id there is none.
struct DevFight {
    std::string id;
    int areaId = 0;
    std::string monsterTitle;
    int round = 0;
    int turnTeam = 0;  // the team whose turn it is
    DevFighter player;
    DevFighter monster;
    int playerDmg = 0;
    int killed = 0;
    std::map<int, int> lockedGroups;  // spell group -> the round from which it may be cast again

    bool active() const { return !id.empty(); }
};

namespace fighttext {
extern const char* const kAlreadyInFight;
extern const char* const kNoOpponent;
extern const char* const kNotInFight;
extern const char* const kNotYourTurn;
extern const char* const kNoSuchSpell;
extern const char* const kBadTarget;
extern const char* const kSpellNotReady;
extern const char* const kNoMana;
}  // namespace fighttext

/// "attackBot" {"id"}: a fight with the lone monster of that server id on the character's
/// location; its "fightState" follows the reply.
void attackBot(CommandCall& call);
/// "fightReady": the player is ready.
void fightReady(CommandCall& call);
/// "castSpell" {"srcType", "srcId", "targetId"}: the player's strike and, while the monster lives,
/// its answer and the next round; its death ends the fight with the rewards stored.
void castSpell(CommandCall& call);
/// "fightUnbind": the player flees; the fight ends without rewards.
void fightUnbind(CommandCall& call);

/// The "fightState" event of the character's fight as it stands.
core::Amf fightStateEvent(const Character& character);

}  // namespace qm::devserver
