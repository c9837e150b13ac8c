// The war of --clan_war as the clan attacks fight it: who fights for which side, the two clans'
// scores kept in the double's clan state, and the settling of a finished clan attack, which may
// end the war. Every value comes from the clan facts and the clan state, none from the client.

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

namespace facts = devcontent;

/// The war's record in the double's clan state: {"score": {clan id: score}, "winner": clan id}.
const core::Amf& warView(const ClanStore& clans) {
    // A static empty array, because the function returns a reference and needs an object that
    // outlives the call when the double's clan has no state yet.
    static const core::Amf kNone(core::AmfKind::Array);
    const core::Amf* own = clans.stateOf(facts::kDevClanId);
    return own ? own->get("war") : kNone;
}

// The score a clan has until one is stored for it. Any id other than the two sides gives 0.
int startScore(int clanId) {
    return clanId == facts::kDevClanId ? facts::kWarOwnScore : clanId == facts::kWarEnemyClanId ? facts::kWarEnemyScore : 0;
}

/// The clan as the user model reads an opposing clan ("winner" of "clanWarFinished").
core::Amf warClanRecord(const ClanStore& clans, int clanId) {
    core::Amf clan(core::AmfKind::Array);
    clan["id"] = clanId;
    const bool own = clanId == facts::kDevClanId;
    clan["title"] = std::string(own ? facts::kDevClanTitle : facts::kWarEnemyTitle);
    clan["kind"] = own ? facts::kDevClanKind : facts::kWarEnemyKind;
    clan["level"] = own ? facts::kDevClanLevel : facts::kWarEnemyLevel;
    clan["emblemId"] = own ? facts::kWarOwnEmblemId : facts::kWarEnemyEmblemId;
    // Read from the stored war when the record is built, so a new score must be written before
    // this is called.
    clan["score"] = clanWarScore(clans, clanId);
    return clan;
}

/// Sends the event to every online member of the double's clan (the caller through its own events).
void toOwnClan(CommandCall& call, const core::Amf& event) {
    // The caller's event goes into its own reply events, and other members get theirs through
    // othersEvents only while online. An offline member gets nothing, and nothing is queued here
    // for later.
    for (int uid : call.clans.memberUids(facts::kDevClanId, &call.players, &call.character)) {
        if (uid == call.character.uid)
            call.events.push_back(event);
        else if (call.players.isOnline(uid))
            call.othersEvents.emplace_back(uid, event);
    }
}

}  // namespace

// Returns the id of the clan the character fights for, or 0 for no side, which is also the answer
// whenever no war is configured.
int warSideOf(const CommandCall& call, const Character& character) {
    if (call.clanWar.empty()) return 0;
    // The enemy list is matched by nick and comes before membership, so a listed nick fights for
    // the enemy even if the character belongs to the double's clan.
    if (std::find(call.warEnemies.begin(), call.warEnemies.end(), character.nick) != call.warEnemies.end())
        return facts::kWarEnemyClanId;
    if (call.clans.membershipOf(character).clanId == facts::kDevClanId) return facts::kDevClanId;
    return 0;
}

// The clan others see on a character: the enemy clan for a listed enemy while the war is
// undecided, otherwise the clan of the real membership. Without either, the result stays a default
// Amf and not an empty array.
core::Amf publicClanOf(const CommandCall& call, const Character& character) {
    core::Amf clan;
    if (warSideOf(call, character) == facts::kWarEnemyClanId && clanWarOn(call)) {
        clan = core::Amf(core::AmfKind::Array);
        clan["id"] = facts::kWarEnemyClanId;
        clan["title"] = std::string(facts::kWarEnemyTitle);
        clan["kind"] = facts::kWarEnemyKind;
        clan["level"] = facts::kWarEnemyLevel;
        clan["emblemId"] = facts::kWarEnemyEmblemId;
        return clan;
    }
    if (call.clans.membershipOf(character).clanId == 0) return clan;
    const core::Amf record = call.clans.clanRecord(call.session, character, call.now);
    clan = core::Amf(core::AmfKind::Array);
    // Only these five fields are passed on; whatever else clanRecord holds for members stays out,
    // and a field it lacks is left unset.
    for (const char* key : {"id", "title", "level", "kind", "emblemId"})
        if (!record.get(key).isUndefined()) clan[key] = record.get(key);
    return clan;
}

// Scores are keyed by the clan id as decimal text. Until the first settled attack nothing is
// stored, so the start score answers instead.
int clanWarScore(const ClanStore& clans, int clanId) {
    const core::Amf& score = warView(clans).get("score").get(std::to_string(clanId));
    return score.isUndefined() ? startScore(clanId) : score.toInt();
}

// Gives 0 while no winner is stored, which the two checks below take as an undecided war.
int clanWarWinner(const ClanStore& clans) {
    return warView(clans).get("winner").toInt();
}

// True for any configured war without a winner, whatever its stage; clanWarRunning also demands
// the stage "started", and only then can attacks change the score.
bool clanWarOn(const CommandCall& call) {
    return !call.clanWar.empty() && clanWarWinner(call.clans) == 0;
}

bool clanWarRunning(const CommandCall& call) {
    return call.clanWar == "started" && clanWarWinner(call.clans) == 0;
}

// Adds the attack's points to the winner's side, tells the double's clan, and closes the war if
// the win score is reached. It returns without any change unless the attack is a known one, the
// war is running and both fighters are on opposite sides.
void settleClanAssault(CommandCall& call, int assaultId, int winnerUid, int loserUid) {
    if (!facts::clanAssaultFacts(assaultId) || !clanWarRunning(call)) return;
    auto characterOf = [&](int uid) -> const Character* {
        // The caller is taken from the call itself, so its side is judged by the character this
        // command works on; only the opponent is looked up in the store.
        if (uid == call.character.uid) return &call.character;
        return call.players.findByUid(uid);
    };
    const Character* winner = characterOf(winnerUid);
    const Character* loser = characterOf(loserUid);
    if (!winner || !loser) return;
    const int side = warSideOf(call, *winner);
    const int other = warSideOf(call, *loser);
    if (side == 0 || other == 0 || side == other) return;
    core::Amf* own = call.clans.stateRef(facts::kDevClanId);
    if (!own) return;
    const int gained = clanWarScore(call.clans, side) + facts::kClanAssaultScore;
    const int kept = clanWarScore(call.clans, other);
    core::Amf& war = (*own)["war"];
    war["score"][std::to_string(side)] = gained;
    // The loser's score does not drop, but it is stored too: after the first attack both sides
    // have an entry, and clanWarScore no longer falls back to the start score for either.
    war["score"][std::to_string(other)] = kept;

    core::Amf updated(core::AmfKind::Array);
    updated["evt"] = "clanWarScoreUpdated";
    updated["score"][std::to_string(side)] = gained;
    updated["score"][std::to_string(other)] = kept;
    toOwnClan(call, updated);
    call.logLines.push_back("clan war score " + std::to_string(side) + " " + std::to_string(gained) + " " +
                            std::to_string(other) + " " + std::to_string(kept));

    // The higher of the two clan levels sets the win score for both sides. A result of 0 or less
    // means no score can end the war.
    const int winScore = facts::warWinScore(std::max(facts::kDevClanLevel, facts::kWarEnemyLevel));
    if (winScore <= 0 || gained < winScore) return;
    // Storing the winner turns clanWarRunning false, so later attacks return at the first check
    // and the war cannot be won twice.
    war["winner"] = side;
    core::Amf finished(core::AmfKind::Array);
    finished["evt"] = "clanWarFinished";
    finished["winner"] = warClanRecord(call.clans, side);
    finished["alliancer"] = 0;
    // Sent after the score update, so clients see the deciding score before the end of the war.
    toOwnClan(call, finished);
    call.logLines.push_back("clan war won by " + std::to_string(side));
}

}  // namespace qm::devserver
