#pragma once
// The double's sea battle: a character entering a sea location starts one, kept in memory with
// the character (a restart forgets it). Its steps run on the double's one timer: the waiting
// phase, the state, four rounds whose fires, damage, holes and hull points the double computes
// from its own facts, the bot captain's recommendations, then the battleground's end, the
// results with the award the facts give for a won or a lost battle (SeaFacts.h) and the way back
// to the location the character came from. The crew's orders are the
// sea-fight commands (commands/SeaFightCommands.cpp).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;
struct SessionState;

struct SeaBattle {
    bool active = false;
    int id = 0;
    int tplId = 0;
    int roleId = 0;      // the player's crew role ("bgRoles")
    int returnArea = 0;  // where the character goes when the battle is over
    bool started = false;  // the waiting phase is over
    int round = 0;         // the round being fought (1..4)
    double phaseEnd = 0;   // the waiting phase's end
    double scoreAt = 0;    // the waiting phase's next "seaScore" tick (0: none)
    int score = 0;         // the "seaScore" sent so far
    double roundEnd = 0;   // the current round's end
    double recommendAt = 0;  // the bot captain's recommendation (0: none due)
    double finishAt = 0;     // "bgFinish" (0: not yet)
    double resultsAt = 0;    // "processResults" and the way back (0: not yet)
    double playbackEnd = 0;  // when the client has played every round sent so far back
    int winner = 0;
    std::map<int, int> hp;                     // team -> hull points
    std::map<int, std::map<int, int>> holes;  // team -> hole -> state
    // This round's orders.
    std::set<std::string> ordered;  // "fire", "shield", "turn", "repair"
    int firePart = 0;
    int fireAmmo = 0;
    std::vector<int> shieldParts;  // the player's own ship
    int turnWay = 0;
    std::map<int, std::pair<int, int>> recommendations;  // teammate id -> (part, ammo)
    // Real shells: the battle's count of each shell, taken from the bag at the battle's start,
    // and the shells fired, which leave the bag once the battle is over.
    std::map<int, int> shells;       // ammunition id -> shells left in this battle
    std::map<int, int> spentShells;  // ammunition id -> shells fired
    double spentAt = 0;              // when the spent shells leave the bag (0: not due)
};

/// The holes as the log writes them: "1:5=1,6=2;2:8=1" (teams without holes left out; "-" for
/// none).
std::string seaHolesText(const std::map<int, std::map<int, int>>& holes);

/// The role id of a --sea_role value; 0 for an unknown value.
int seaRoleId(const std::string& role);

/// Starts the character's battle on the sea location it stands on: the battleground's waiting
/// phase. The events go to the player now.
void startSeaBattle(SessionState& session, Character& c, const std::string& role, int returnArea, double now,
                    std::vector<core::Amf>& events, std::vector<std::string>& logLines);

/// Runs the battle's due steps: their events for the player, the log lines, and the character's
/// area when the battle ends. The earliest step still to come lowers `earliest` (0: none).
/// True when the character changed in a way the store keeps (the award and the way back, which
/// the caller stores together or not at all).
bool runDueSeaBattle(const SessionState& session, Character& c, double now, std::vector<core::Amf>& events,
                     std::vector<std::string>& logLines, double& earliest);

/// The spent shells leave the bag this long after the last round, and not before the client has
/// played the last round back.
constexpr double kSeaSpentShellsDelay = 20.0;

/// The spent shells of a finished battle, once due, leave the bag: their "itemInfo" or "itemDrop"
/// events. True when the bag changed; the time still to come lowers `earliest`.
bool takeSpentSeaShells(Character& c, double now, std::vector<core::Amf>& events, std::vector<std::string>& logLines,
                        double& earliest);

/// The "seaFightState" of the battle as it stands.
core::Amf seaFightStateEvent(const Character& c, double now);

/// The player's team and teammate index (1) and the bot crew's ids.
constexpr int kSeaPlayerTeam = 1;
constexpr int kSeaEnemyTeam = 2;
constexpr int kSeaPlayerTeammateId = 1;

}  // namespace qm::devserver
