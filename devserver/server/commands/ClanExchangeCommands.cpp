// The clan money exchanger: "clanExchangeMoney" puts coins or reals of a member up for exchange
// (matched at once against the other members' open deposits of the other currency, oldest
// first, one hundredth of a real for the clan's rate in coins) or takes the rest back, and
// "clanSetExchangeRate" lets the leader set the rate within the clan settings' bounds. A deposit
// keeps the rate it was opened at and meets only deposits of that rate, so nobody trades at a
// rate it was not shown. A refusal changes nothing.

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kExchangeNoClan = "Вы не состоите в клане";
const char* const kExchangeBadSum = "Неверная сумма";
const char* const kExchangeShort = "Недостаточно денег";
const char* const kExchangeTakeFirst = "Сначала заберите вклад";
const char* const kExchangeNoDeposit = "Вклад не найден";
const char* const kExchangeNoRights = "Недостаточно прав";
const char* const kExchangeBadRate = "Неверный курс";
constexpr int kExchangeGame = 1;
constexpr int kExchangeReal = 2;

bool exchangeMembership(CommandCall& call, ClanMembership& me) {
    me = call.clans.membershipOf(call.character);
    if (me.clanId == 0) {
        call.fail(kExchangeNoClan);
        return false;
    }
    return true;
}

/// What a command moves to the other members: nick to (coins, hundredths).
using ExchangeMoves = std::map<std::string, std::pair<long long, long long>>;

/// Puts the money moved to other characters into the call, then tells every member its deposit
/// and the rate ("clanInfo") and every moved character its money ("userInfo").
void exchangeTell(CommandCall& call, int clanId, const ExchangeMoves& moves, bool callerMoneyMoved) {
    const core::Amf exchange = call.clans.exchangeOf(clanId);
    const int rate = exchange.get("rate").toInt();
    for (const ClanMember& member : call.clans.membersOf(clanId, &call.players, &call.character)) {
        core::Amf info(core::AmfKind::Array);
        info["evt"] = "clanInfo";
        info["exchangeRate"] = rate;
        info["moneyExchange"] = call.clans.exchangeRecordOf(clanId, member.nick);
        if (member.nick == call.character.nick) {
            if (callerMoneyMoved) call.events.push_back(moneyInfoEvent(call.character));
            call.events.push_back(info);
            continue;
        }
        if (member.uid <= 0) continue;
        const auto moved = moves.find(member.nick);
        if (moved != moves.end()) {
            const long long coins = moved->second.first;
            const long long reals = moved->second.second;
            call.othersChanges.emplace_back(member.uid, [coins, reals](Character& other) {
                other.gameMoney = static_cast<int>(std::min<long long>(INT_MAX, other.gameMoney + coins));
                other.realMoney = static_cast<int>(std::min<long long>(INT_MAX, other.realMoney + reals));
            });
        }
        if (!call.players.isOnline(member.uid)) continue;
        if (moved != moves.end())
            if (const Character* other = call.players.findByUid(member.uid)) {
                Character after = *other;
                after.gameMoney = static_cast<int>(std::min<long long>(INT_MAX, after.gameMoney + moved->second.first));
                after.realMoney = static_cast<int>(std::min<long long>(INT_MAX, after.realMoney + moved->second.second));
                call.othersEvents.emplace_back(member.uid, moneyInfoEvent(after));
            }
        call.othersEvents.emplace_back(member.uid, info);
    }
}

/// The rate a deposit was opened at (files of older versions: the clan's rate).
long long depositRate(const core::Amf& deposit, long long clanRate) {
    return deposit.hasKey("rate") ? deposit.get("rate").toInt() : clanRate;
}

/// The open deposits of the other currency at that rate held by members of the clan, oldest first
/// (a deposit left by one who is no member any more has nobody to pay).
std::vector<std::string> exchangeCounterparts(const core::Amf& deposits, const std::string& nick, int moneyType,
                                              long long rate, long long clanRate,
                                              const std::set<std::string>& members) {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& [other, deposit] : deposits.members())
        if (other != nick && members.count(other) && deposit.get("moneyType").toInt() != moneyType &&
            deposit.get("amount").toInt() > 0 && depositRate(deposit, clanRate) == rate)
            found.emplace_back(deposit.get("order").toInt(), other);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& entry : found) out.push_back(entry.second);
    return out;
}

void clanExchangeMoney(CommandCall& call) {
    ClanMembership me;
    if (!exchangeMembership(call, me)) return;
    Character& c = call.character;
    core::Amf exchange = call.clans.exchangeOf(me.clanId);
    core::Amf& deposits = exchange["deposits"];
    deposits.setKind(core::AmfKind::Array);
    const long long rate = exchange.get("rate").toInt();
    const bool hasReal = call.msg.hasKey("real");
    const bool hasGame = call.msg.hasKey("game");
    ExchangeMoves moves;

    if (!hasReal && !hasGame) {
        if (!call.msg.get("cancel").toBool()) return call.fail(kExchangeBadSum);
        const core::Amf own = deposits.get(c.nick);
        const int left = own.isArray() ? own.get("amount").toInt() : 0;
        if (!own.isArray() || own.get("myAmount").toInt() <= 0) return call.fail(kExchangeNoDeposit);
        if (own.get("moneyType").toInt() == kExchangeReal) {
            if (static_cast<long long>(c.realMoney) + left > INT_MAX) return call.fail(kExchangeBadSum);
            c.realMoney += left;
        } else {
            if (static_cast<long long>(c.gameMoney) + left > INT_MAX) return call.fail(kExchangeBadSum);
            c.gameMoney += left;
        }
        deposits.erase(c.nick);
        call.clans.setExchange(me.clanId, exchange);
        call.changed = true;
        call.note = "cancel " + std::to_string(left);
        exchangeTell(call, me.clanId, moves, true);
        return;
    }

    int amount = 0;
    if (hasReal && hasGame) return call.fail(kExchangeBadSum);
    if (!commandWholeNumber(call.msg.get(hasReal ? "real" : "game"), amount) || amount <= 0)
        return call.fail(kExchangeBadSum);
    if (rate <= 0) return call.fail(kExchangeBadRate);
    const int moneyType = hasReal ? kExchangeReal : kExchangeGame;
    if (hasReal && amount > c.realMoney) return call.fail(kExchangeShort);
    if (hasGame && amount % (rate * 100) != 0) return call.fail(kExchangeBadSum);
    if (hasGame && amount > c.gameMoney) return call.fail(kExchangeShort);
    core::Amf own = deposits.get(c.nick);
    const bool open = own.isArray() && own.get("myAmount").toInt() > 0;
    if (open && own.get("moneyType").toInt() != moneyType) return call.fail(kExchangeTakeFirst);
    // More money into an open deposit only at the rate it was opened at.
    if (open && depositRate(own, rate) != rate) return call.fail(kExchangeTakeFirst);
    if (!open) {
        own = core::Amf(core::AmfKind::Array);
        own["moneyType"] = moneyType;
        own["rate"] = static_cast<int>(rate);
        own["amount"] = 0;
        own["myAmount"] = 0;
        const int order = std::max(1, exchange.get("nextOrder").toInt());
        own["order"] = order;
        exchange["nextOrder"] = order + 1;
    }
    if (static_cast<long long>(own.get("amount").toInt()) + amount > INT_MAX ||
        static_cast<long long>(own.get("myAmount").toInt()) + amount > INT_MAX)
        return call.fail(kExchangeBadSum);
    if (hasReal)
        c.realMoney -= amount;
    else
        c.gameMoney -= amount;
    long long left = own.get("amount").toInt() + static_cast<long long>(amount);
    own["myAmount"] = own.get("myAmount").toInt() + amount;
    long long gotCoins = 0, gotReals = 0;
    std::set<std::string> members;
    for (const ClanMember& member : call.clans.membersOf(me.clanId, &call.players, &c)) members.insert(member.nick);
    for (const std::string& other : exchangeCounterparts(deposits, c.nick, moneyType, rate, rate, members)) {
        core::Amf& theirs = deposits[other];
        const long long available = theirs.get("amount").toInt();
        // Whole hundredths of a real at the rate.
        const long long hundredths = hasReal ? std::min(left, available / rate) : std::min(left / rate, available);
        if (hundredths <= 0) continue;
        const long long coins = hundredths * rate;
        auto& move = moves[other];
        if (hasReal) {
            gotCoins += coins;
            left -= hundredths;
            theirs["amount"] = static_cast<int>(available - coins);
            move.second += hundredths;
        } else {
            gotReals += hundredths;
            left -= coins;
            theirs["amount"] = static_cast<int>(available - hundredths);
            move.first += coins;
        }
        if (theirs.get("amount").toInt() <= 0) deposits.erase(other);
        if (left <= 0) break;
    }
    if (c.gameMoney + gotCoins > INT_MAX || c.realMoney + gotReals > INT_MAX) return call.fail(kExchangeBadSum);
    c.gameMoney += static_cast<int>(gotCoins);
    c.realMoney += static_cast<int>(gotReals);
    own["amount"] = static_cast<int>(left);
    if (left > 0)
        deposits[c.nick] = own;
    else
        deposits.erase(c.nick);
    call.clans.setExchange(me.clanId, exchange);
    call.changed = true;
    call.note = std::string(hasReal ? "real " : "game ") + std::to_string(amount) + " matched " +
                std::to_string(hasReal ? gotCoins : gotReals);
    exchangeTell(call, me.clanId, moves, true);
}

void clanSetExchangeRate(CommandCall& call) {
    ClanMembership me;
    if (!exchangeMembership(call, me)) return;
    if (!me.leader) return call.fail(kExchangeNoRights);
    int rate = 0;
    if (!commandWholeNumber(call.msg.get("rate"), rate) || rate < devcontent::kClanMinExchangeRate ||
        rate > devcontent::kClanMaxExchangeRate)
        return call.fail(kExchangeBadRate);
    core::Amf exchange = call.clans.exchangeOf(me.clanId);
    exchange["rate"] = rate;
    call.clans.setExchange(me.clanId, exchange);
    call.note = "rate " + std::to_string(rate);
    exchangeTell(call, me.clanId, {}, false);
}

}  // namespace

void addClanExchangeCommands(CommandTable& table) {
    table.add("clanExchangeMoney", clanExchangeMoney);
    table.add("clanSetExchangeRate", clanSetExchangeRate);
}

}  // namespace qm::devserver
