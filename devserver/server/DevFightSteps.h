// The steps of the double's fight that its sources share: the fight events and entries, the
// monster fight's rounds and end (DevFight.cpp) and the fight of two players' end and steps
// (DevPlayerFight.cpp), for the casts (DevFightCasts.cpp). Private to devserver/server.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/server/DevFight.h"

namespace qm::devserver {

/// Fight ids: decimal texts from one counter of the running double.
std::string nextFightId(SessionState& session);

/// The entry of the opponent the player faces.
core::Amf monsterEntry(const DevFight& f);

/// An event of the fight: an array with its "evt".
core::Amf fightEvent(const char* name);

/// The player's opponent announced to it: its entry ("oppNew") and the pair it faces ("pairChange").
void announceOpponent(const DevFight& f, std::vector<core::Amf>& events);

/// The stances' attack ids offered for the player's turn: attack id -> stand.
core::Amf offeredStands();

/// A spell's cast with its one damage; "death" when the target has no hit points left.
core::Amf castEvent(int casterId, const DevFighter& target, const devcontent::FightSpellFact& spell, int damageDone);

/// The bar spell the character may cast from the book: one of the further book spells, or the
/// spell of an item it wears; null otherwise.
const devcontent::BookSpellFact* barSpell(const Character& c, int itemTplId);

/// Whether a spell of the target type is cast at the opponent.
bool targetsMonster(int targetType);

/// Whether the spell group may not be cast again yet in this round.
bool groupLocked(const DevFight& f, int groupId);

/// The damage a blow at the fighter does: halved, once, after its defence stance.
int blowAt(DevFighter& target, int damage);

/// The character's belt item of the key that is a fight potion with a unit on the belt; null
/// otherwise.
core::Amf* beltPotion(Character& c, const std::string& key);

/// The places of the belt items drunk in the fight, as the bag shows them after it.
std::vector<core::Amf> potionInfos(const Character& c, const std::set<std::string>& keys);

/// Ends the fight with the winner: its finish and the player's results (the rewards with a win;
/// "finish" false when the player fled) go to the player, then the stored places of every potion
/// drunk; the fight is gone.
void finishFight(CommandCall& call, int winnerTeam, bool fled);

/// The first living bot other than the opponent, in the facts' order; -1 when none.
int nextLivingBot(const DevFight& f);

/// The round ends: the player's mana, the waiting members' state words, the next round and the
/// player's turn; after the opponent's death the next member is announced and faced.
void nextRound(CommandCall& call);

/// The opponent's turn after the player's: a stunned opponent does nothing and its stun is
/// dropped, else it bites (the player's death ends the fight with its win); then the next round
/// and the player's turn.
void monsterAnswers(CommandCall& call, std::string line);

/// The other player's copy of the caller's fight of two players; null when that player holds
/// none of this fight.
const DevFight* peerCopy(const CommandCall& call);

/// How a fight of two players ends: to a death, by a flight, or unplayed (its turns ran out idle).
enum class PlayerFightEnd { Death, Flight, Unplayed };

/// Ends a fight of two players for both: the given team wins (0: neither). A fight fought to a
/// death pays its winner from the facts; a flight or an idle end pays nobody. The results of a
/// flight are those of a fight left ("finish" false); an idle end is over for both, without a
/// winner ("finish" true, "winnerTeam" 0). Each player keeps the health the fight left it; the
/// finish, the health and the results reach both, and neither account file names the fight any
/// more.
void finishPlayerFight(CommandCall& call, int winnerTeam, PlayerFightEnd end);

/// The caller's fight of two players whose other copy is gone: it ends for the caller alone,
/// without rewards, keeping the health it left.
void dropOrphanFight(CommandCall& call);

/// After the caller's own step in a fight of two players (its events from `first` on): the other
/// hears them and its copy takes them; the other's death ends the fight with the caller's win, a
/// step that ends the turn passes it.
void afterPlayerStep(CommandCall& call, std::size_t first, std::string line, bool killed, bool endsTurn,
                     bool played = true);

}  // namespace qm::devserver
