#pragma once
// The double's fight: the player against one lone monster of the fight location, against the
// pack one member after another, or against another player (each keeping its own copy of the
// fight, turn by turn on the turn clock), round by round, decided from the fight facts and the
// fight's own state, never from the client's numbers. The player regains mana after every round.
// The fight lives with the character in memory (one at a time, never in its account file) and is
// gone when the double restarts. The rules work on a command call: a refused command changes nothing.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/AreaFightFacts.h"

namespace qm::devserver {

struct CommandCall;
struct Character;
struct SessionState;

/// An effect on a fighter of the double's fight, from the fight facts alone.
struct DevEffect {
    int id = 0;
    int itemTplId = 0;  // 0: an effect without a template
    std::string type;
};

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
    int botTplId = 0;   // 0 for the player
    std::string title;  // a bot's
    int hit = 0;        // a bot's bite
    /// The effects it carries, in id order; a fighter's entries list them as "effects".
    std::vector<DevEffect> effects;
    int stand = 0;      // the "stands" record it fights in; 0 none
    bool guarded = false;  // its defence stance halves the next blow at it
};

/// The character's fight; without an id there is none.
struct DevFight {
    std::string id;
    int areaId = 0;
    double started = 0;  // server time of its start
    std::string monsterTitle;
    int round = 0;
    int turnTeam = 0;  // the team whose turn it is
    DevFighter player;
    /// The bots: the lone monster, or the pack's members in the facts' order.
    std::vector<DevFighter> monsters;
    int opponent = 0;  // the index of the bot the player fights
    bool pack = false;
    // The rewards of a won fight against the bots (the attacked monster's facts).
    int exp = devcontent::kLoneMonster.exp;
    int money = devcontent::kLoneMonster.money;
    int observedId = 0;  // a waiting pack member the player watches; 0 none
    int playerDmg = 0;
    int killed = 0;
    std::map<int, int> lockedGroups;  // spell group -> the round from which it may be cast again
    int monsterStunnedRound = 0;      // the round whose answer the stunned monster skips; 0 none
    int stunEffectId = 0;             // the stun's effect id while it lasts
    int shieldEffectId = 0;           // the shield's effect id on the player while it lasts
    int shieldDropRound = 0;          // the round from which the shield is gone
    int nextEffectId = 0;
    std::set<std::string> potionsUsed;  // keys of the belt items drunk in this fight
    bool troll = false;        // against the Тролль: the player's death leaves it waiting
    bool resurrected = false;  // the personal resurrection was cast in this fight
    int graphPoint = 0;        // the player's point of the fight graph (the Тролль's fight); 0 none
    // A fight of two players: each keeps its own copy, the other player as its one opponent
    // (no template); the assault it started with (0: none). Every step is made on both copies;
    // the turn runs out at turnEnds (server time), and who lets it run out loses it.
    bool pvp = false;
    int peerUid = 0;
    int assaultId = 0;
    double turnEnds = 0;
    int idleTurns = 0;   // turns in a row that ran out unplayed (both copies count them)
    core::Amf peerLook;  // the other player's "kind", "gender", "outward" and "parts"

    bool active() const { return !id.empty(); }
    /// The bot the player fights (an active fight has one).
    DevFighter& monster() { return monsters.at(opponent); }
    const DevFighter& monster() const { return monsters.at(opponent); }
};

/// A finished fight's results waiting for their time: the events from "fightResults" on, sent
/// when due to the online session or at the next entry.
struct DevFightResults {
    std::string fightId;
    double due = 0;
    std::vector<core::Amf> events;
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
extern const char* const kNoSuchTarget;
extern const char* const kNobodyToObserve;
extern const char* const kNoGraphPoints;
extern const char* const kNoHealth;
extern const char* const kTargetNoHealth;
extern const char* const kBadGraphMove;
extern const char* const kNoDragon;
extern const char* const kBadAttack;
extern const char* const kNoResurrection;
extern const char* const kNoSuchAssault;
extern const char* const kNoAssaultItem;
}  // namespace fighttext

/// "attackBot" {"id"}: a fight with the lone monster of that server id on the character's
/// location, or with the whole pack when the id is one of its members (that member first, the
/// others waiting in the facts' order, each with its starting effects); its "fightState" follows
/// the reply.
void attackBot(CommandCall& call);
/// Starts a fight of the caller (team 1) and the target (team 2), "assaultId" in its state when
/// not 0: the caller's "fightState" follows the reply, the target's goes to the target.
void startPlayerFight(CommandCall& call, const Character& target, int assaultId);
/// "attack" on a fight of the double's list ("fightList") on the character's location that is
/// not closed: the character joins it on the team (0: the side against its monsters) and fights
/// the other side's members one after another, each as the lone monster fights; its
/// "fightState" follows the reply. False, with nothing done, when no such fight is listed there.
bool joinAreaFight(CommandCall& call, const std::string& fightId, int team, int assaultId);
/// The fight ids of a listed fight's members are this base plus their listed id.
constexpr int kListedFighterIdBase = 200000;
/// "fightReady": the player is ready.
void fightReady(CommandCall& call);
/// "castSpell" {"srcType", "srcId", "targetId"}: a book spell (a whole "srcId": the book's or the
/// spell of an item the player wears) at the target its target type names, or a belt potion (a
/// text "srcId", the item's key) at the player and, after a spell that ends the turn while both
/// live, the opponent's answer and the next round: the player's mana, the waiting members' state
/// words, the round and the turn, and after a member's death the next member as the new opponent.
/// The last bot's death ends the fight with the rewards stored, the player's with the bots' win.
/// With "srcType" "personal": a stance's attack id offered for this turn at the opponent (its
/// damage and stand, then the opponent's answer), or the resurrection ("srcId" -1) at the dead
/// player, once per fight.
/// In a fight of two players the same casts are made on both copies, with the other player in the
/// monster's place: only on the caster's turn, its events heard by both, its defence halving the
/// other's next blow and a stun making the other skip its next turn; a cast that ends the turn
/// starts the other's, with its mana regained and the turn clock anew. The other's death ends the
/// fight for both, the winner paid from the facts (experience, money, honour), each keeping the
/// health the fight left it.
void castSpell(CommandCall& call);
/// "completeTurn": the player passes; the monster answers (in a fight of two players the other
/// player's turn starts).
void completeTurn(CommandCall& call);
/// Turns in a row that run out unplayed before a fight of two players ends for both, without a
/// winner or an award.
constexpr int kPlayerFightIdleTurns = 6;
/// A fight of two players whose turn clock ran out: the character whose turn it was loses it, and
/// the other's turn starts (the call's character is the one that lost it); after
/// kPlayerFightIdleTurns such turns in a row the fight ends for both. A character whose other copy
/// is gone leaves the fight without rewards.
void loseTurn(CommandCall& call);
/// "fightSetTarget" {"persId", "team"}: 0 drops that side's target; a fighter of the fight on
/// that team follows as "trgNew".
void fightSetTarget(CommandCall& call);
/// "fightSetObserve" {"persId"}: a living pack member that waits ("obsNew" follows), or 0
/// (nobody).
void fightSetObserve(CommandCall& call);
/// "fightChangePoint" {"fightGraphLinkId"}: in the Тролль's fight a link of the graph that starts
/// at the player's point moves the player to its end; any other link is refused, as is the
/// command in a fight without a graph.
/// "fightChangePoint", "fightSwitchToDragon", "summonDragon": refused, this fight has neither
/// graph points nor dragons.
void fightChangePoint(CommandCall& call);
void fightWithoutDragon(CommandCall& call);
/// "fightUnbind": the player flees; the fight ends without rewards (a fight of two players for
/// both, the other winning).
void fightUnbind(CommandCall& call);

/// A fight of two players the character's account file names but that the double no longer runs
/// (a restart cut it off): its end, without a winner or an award ("fightFinish", then
/// "fightResults"), and the record dropped. Nothing for a character without one, or in a fight.
std::vector<core::Amf> endCutOffPlayerFight(Character& character);
/// The "fightState" event of the character's fight as it stands; at `now` (server time) a fight of
/// two players tells the turn's time left on its clock.
core::Amf fightStateEvent(const SessionState& session, const Character& character, double now = 0);
/// Whether a pack fight's state names its tutorial in "vars" (the run's --tutorials; off until
/// set), so the client's fight screen starts it.
void setPackTutorialNamed(SessionState& session, bool on);

}  // namespace qm::devserver
