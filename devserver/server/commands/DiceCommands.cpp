// The dice table of the first location: "processLink" of its link seats the character (the stake
// taken) with the two bots; "makeDiceRoll" rolls three faces for the character, then once for each
// bot still playing. The game ends when the character has stopped, or at its end time on the
// server's timer; the bots play their own game to its end either way (a player who stops rolling
// does not stop them), then the highest scores not above the maximum share the fund. Games live in
// memory; their stakes are stored, and go back to the players when the double starts again.

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "devserver/content/MiniGameFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"

namespace qm::devserver {

namespace {

namespace dc = devcontent;

constexpr const char* kNoStake = "Недостаточно денег";
constexpr const char* kAlreadyPlaying = "Вы уже играете";
constexpr const char* kNotPlaying = "Вы не играете в кости";
constexpr const char* kMayNotRoll = "Ваш ход окончен";

/// Bots sit under ids of their own, after the character in id order.
constexpr int kDiceBotIdBase = 95901;

int rollFace(DiceGames& games) {
    return std::uniform_int_distribution<int>(1, dc::kDicePlanes)(games.faces);
}

core::Amf seatRecord(const DiceSeat& seat, bool mayRoll) {
    core::Amf p(core::AmfKind::Array);
    p["id"] = seat.id;
    p["nick"] = seat.nick;
    p["score"] = seat.score;
    p["looser"] = seat.looser;
    p["winner"] = seat.winner;
    p["prize"] = seat.prize;
    p["bot"] = seat.bot;
    if (mayRoll) {
        core::Amf dices(core::AmfKind::Array);
        for (int i = 0; i < dc::kDiceMaxDices; ++i) dices[std::to_string(i)] = dc::kDicePlanes;
        p["nextRollDices"] = std::move(dices);
    }
    return p;
}

core::Amf gameRecord(const DiceGame& game, double finished) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "diceInfo";
    info["id"] = game.id;
    info["tplId"] = dc::kDiceTplId;
    info["started"] = game.started;
    if (finished > 0) info["finished"] = finished;
    info["fund"] = game.fund;
    core::Amf players(core::AmfKind::Array);
    for (const DiceSeat& seat : game.seats)
        players[std::to_string(seat.id)] = seatRecord(seat, finished <= 0 && !seat.bot && !seat.stopped());
    info["players"] = std::move(players);
    return info;
}

/// One roll of the seat: three faces, the score grown, a score above the maximum loses.
core::Amf rollSeat(DiceGames& games, DiceSeat& seat) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "diceRollInfo";
    evt["nick"] = seat.nick;
    core::Amf roll(core::AmfKind::Array);
    for (int i = 0; i < dc::kDiceMaxDices; ++i) {
        const int face = rollFace(games);
        roll[std::to_string(i)] = face;
        seat.score += face;
    }
    ++seat.rolls;
    if (seat.score > dc::kDiceMaxScore) seat.looser = true;
    evt["roll"] = std::move(roll);
    evt["score"] = seat.score;
    evt["looser"] = seat.looser;
    return evt;
}

/// The end: the bots still playing roll until they stop; the highest scores not above the maximum win and share the fund (the remainder to
/// the first in id order); the record and the character's money follow.
void finishGame(DiceGames& games, DiceGame& game, Character& c, double now, std::vector<core::Amf>& events) {
    for (DiceSeat& seat : game.seats)
        while (seat.bot && !seat.stopped()) events.push_back(rollSeat(games, seat));
    int best = -1;
    for (const DiceSeat& seat : game.seats)
        if (!seat.looser && seat.score <= dc::kDiceMaxScore) best = std::max(best, seat.score);
    std::vector<DiceSeat*> winners;
    for (DiceSeat& seat : game.seats)
        if (best >= 0 && !seat.looser && seat.score == best) winners.push_back(&seat);
    if (!winners.empty()) {
        const int share = game.fund / static_cast<int>(winners.size());
        const int remainder = game.fund - share * static_cast<int>(winners.size());
        for (DiceSeat* seat : winners) {
            seat->winner = true;
            seat->prize = share;
        }
        winners.front()->prize += remainder;
    }
    events.push_back(gameRecord(game, now));
    for (const DiceSeat& seat : game.seats)
        if (!seat.bot && seat.winner) {
            c.gameMoney += seat.prize;
            events.push_back(moneyInfoEvent(c));
        }
}

}  // namespace

bool DiceSeat::stopped() const {
    return looser || score >= (bot ? dc::kDiceBotStopScore : dc::kDiceMaxScore) ||
           rolls >= dc::kDiceRoundRolls;
}

void setDiceSeed(SessionState& session, unsigned seed) {
    DiceGames& games = session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    games.faces.seed(seed);
}

void seatAtDiceTable(CommandCall& call) {
    DiceGames& games = call.session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    Character& c = call.character;
    if (games.byUid.count(c.uid)) return call.fail(kAlreadyPlaying);
    if (c.gameMoney < dc::kDiceStake) return call.fail(kNoStake);
    c.gameMoney -= dc::kDiceStake;
    call.changed = true;
    DiceGame game;
    game.id = ++games.lastId;
    game.started = call.now;
    game.fund = dc::kDiceFund;
    DiceSeat own;
    own.id = c.uid;
    own.nick = c.nick;
    game.seats.push_back(own);
    for (int i = 0; i < dc::kDiceBotCount; ++i) {
        DiceSeat bot;
        bot.id = kDiceBotIdBase + i;
        bot.nick = dc::kDiceBotNicks[i];
        bot.bot = true;
        game.seats.push_back(bot);
    }
    call.events.push_back(moneyInfoEvent(c));
    call.events.push_back(gameRecord(game, 0));
    call.note += " dice game " + std::to_string(game.id);
    games.byUid[c.uid] = std::move(game);
    questDiceGamePlayed(call);
}

double diceGameEnd(const SessionState& session, int uid) {
    const DiceGames& games = session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    const auto it = games.byUid.find(uid);
    return it == games.byUid.end() ? 0 : it->second.started + dc::kDiceDuration;
}

bool finishDueDiceGame(SessionState& session, Character& c, double now, std::vector<core::Amf>& events) {
    DiceGames& games = session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    const auto it = games.byUid.find(c.uid);
    if (it == games.byUid.end() || it->second.started + dc::kDiceDuration > now) return false;
    finishGame(games, it->second, c, now, events);
    games.byUid.erase(it);
    return true;
}

void addDiceCommands(CommandTable& table) {
    table.add("makeDiceRoll", [](CommandCall& call) {
        DiceGames& games = call.session.diceGames;
        std::lock_guard<std::mutex> lock(games.mutex);
        Character& c = call.character;
        const auto it = games.byUid.find(c.uid);
        if (it == games.byUid.end() || it->second.started + dc::kDiceDuration <= call.now)
            return call.fail(kNotPlaying);
        DiceGame& game = it->second;
        DiceSeat& own = game.seats.front();
        if (own.stopped()) return call.fail(kMayNotRoll);
        call.events.push_back(rollSeat(games, own));
        for (DiceSeat& seat : game.seats)
            if (seat.bot && !seat.stopped()) call.events.push_back(rollSeat(games, seat));
        call.note += " score " + std::to_string(own.score);
        if (own.stopped()) {
            finishGame(games, game, c, call.now, call.events);
            call.changed = true;
            call.note += " finished";
            games.byUid.erase(it);
        }
    });
}

std::function<void()> diceStateSnapshot(SessionState& session) {
    DiceGames& games = session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    std::map<int, DiceGame> kept = games.byUid;
    const int last = games.lastId;
    return [&games, kept, last] {
        std::lock_guard<std::mutex> lock(games.mutex);
        games.byUid = kept;
        games.lastId = last;
    };
}

std::map<std::string, core::Amf> diceStakeRows(const SessionState& session) {
    const DiceGames& games = session.diceGames;
    std::lock_guard<std::mutex> lock(games.mutex);
    std::map<std::string, core::Amf> rows;
    for (const auto& [uid, game] : games.byUid) {
        core::Amf r(core::AmfKind::Array);
        r["uid"] = uid;
        r["stake"] = dc::kDiceStake;
        rows[std::to_string(uid)] = std::move(r);
    }
    return rows;
}

}  // namespace qm::devserver
