// The battle queues, kept in memory while the double runs: per queue its start time and the
// characters in it (team, bid, join order, and the level and kind they joined with). Joining,
// bidding, raising and leaving; every other character online hears the queue as it sees it.
// Money taken by a bid is kept with the character; the bids are stored and come back at start.
// At the duel's start its queued players of one level group fight each other two by two.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/QueueFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"

namespace qm::devserver {

namespace {

const char* const kInFight = "Вы уже в бою";
const char* const kNoQueue = "Очередь не найдена";
const char* const kUnavailable = "Очередь недоступна";
const char* const kWrongLevel = "Ваш уровень не подходит";
const char* const kNoTeam = "Команда не найдена";
const char* const kAlreadyQueued = "Вы уже в очереди";
const char* const kBidTooLow = "Ставка слишком мала";
const char* const kQueueNoMoney = "Недостаточно денег";
// Also queueDecline's answer for an unknown queue id and for a queue that has no state yet.
const char* const kNotQueued = "Вы не в очереди";

/// The lowest level of the group holding the level; -1 when none.
int groupOf(const devcontent::QueueFacts& q, int level) {
    // Both bounds are inclusive and the first match wins: with groups 1-10 and 11-20, level 14
    // gives 11.
    for (int g = 0; g < q.groupCount; ++g)
        if (q.groups[g].lowest <= level && level <= q.groups[g].highest) return q.groups[g].lowest;
    return -1;
}

/// The key a member is counted under: an instance queue counts by the level itself (the
/// client's level group there), the others by level group.
int countKey(const devcontent::QueueFacts& q, const QueueMember& m) {
    // Uses the level stored at the join, so levelling up while queued does not move a member. With
    // a group 11-20, level 14 counts under 14 in an instance queue and under 11 elsewhere.
    return q.instanceTplId != 0 ? m.level : groupOf(q, m.level);
}

// The pointer goes into state.members, so a push_back or erase there invalidates it. Null means
// the character is not in this queue.
const QueueMember* memberOf(const QueueState& state, int uid) {
    for (const QueueMember& m : state.members)
        if (m.uid == uid) return &m;
    return nullptr;
}

/// A passed start moves on by the lead; an empty queue has none.
void moveStart(const devcontent::QueueFacts& q, QueueState& state, double now) {
    // Clearing the start here lets queueJoin give the next first member a full lead.
    if (state.members.empty()) state.startTime = 0;
    // Without a lead the loop below could not advance, and a start of 0 means none is set, so both
    // stay as they are.
    if (q.startLead <= 0 || state.startTime <= 0) return;
    // Whole leads are added until the start lies after now; one equal to now also moves. With
    // start 100, lead 60 and now 230 it goes 160, 220, 280.
    const double lead = serverClock().span(q.startLead);
    while (state.startTime <= now) state.startTime += lead;
}

// Place 1 is the highest bid, and equal bids rank by join order. Bids 50, 50 and 80 in join order
// get places 2, 3 and 1.
int placeOf(const QueueState& state, const QueueMember& me) {
    int place = 1;
    for (const QueueMember& m : state.members)
        if (m.uid != me.uid && (m.bid > me.bid || (m.bid == me.bid && m.order < me.order))) ++place;
    return place;
}

// The bid that would beat the last member still inside the top maxTeamSize. While the members do
// not exceed that size, or no size is set, the minimum bid is enough.
int stableBidOf(const devcontent::QueueFacts& q, const QueueState& state) {
    std::vector<int> bids;
    for (const QueueMember& m : state.members) bids.push_back(m.bid);
    if (static_cast<int>(bids.size()) <= q.maxTeamSize || q.maxTeamSize <= 0) return q.minBid;
    // Reverse iterators sort from highest to lowest. Bids 30, 50 and 40 with a team size of 2 and
    // a step of 5 give 40 + 5 = 45.
    std::sort(bids.rbegin(), bids.rend());
    return bids[static_cast<std::size_t>(q.maxTeamSize - 1)] + q.minBidStep;
}

// The least bid queueJoin accepts from this character: a member at 100 with a step of 10 must
// offer 110, while a newcomer, passed as null, starts at minBid.
int nextBidOf(const devcontent::QueueFacts& q, const QueueMember* me) {
    return me && me->bid > 0 ? me->bid + q.minBidStep : q.minBid;
}

/// The queue as the character sees it.
core::Amf queueView(const devcontent::QueueFacts& q, const QueueState& state, int uid) {
    // Null for a viewer outside the queue, whose team, place and bid are then sent as 0.
    const QueueMember* me = memberOf(state, uid);
    core::Amf v(core::AmfKind::Array);
    v["id"] = q.id;
    v["queueTplId"] = q.tplId;
    v["teamId"] = me ? me->team : 0;
    v["startTime"] = state.startTime;
    v["startPriority"] = q.startPriority;
    v["minLevel"] = q.groupCount > 0 ? q.groups[0].lowest : 0;
    v["place"] = me ? placeOf(state, *me) : 0;
    v["bid"] = me ? me->bid : 0;
    // Depends on the viewer: for a member who has bid this is the next raise, not the queue's own
    // minimum.
    v["minBid"] = nextBidOf(q, me);
    v["stableBid"] = stableBidOf(q, state);
    int total = 0;
    for (const QueueMember& m : state.members) total += m.bid;
    v["totalBid"] = total;
    // Dice queues report only a head count and skip the level keys, since queueJoin lets any level
    // into them.
    if (q.diceTplId != 0) {
        v["info"]["playersCnt"] = static_cast<int>(state.members.size());
        return v;
    }
    // Counts are keyed by level key, and by a second key where the queue has teams or kinds: two
    // members of team 1 and one of team 2 in group 11 give {"11": {"1": 2, "2": 1}}.
    core::Amf counts(core::AmfKind::Array);
    for (const QueueMember& m : state.members) {
        const int key = countKey(q, m);
        // A member whose level fits no group is left out of these counts, though its bid is still
        // in totalBid.
        if (key < 0) continue;
        const std::string g = std::to_string(key);
        if (devcontent::queueHasTeams(q.tplId) || q.kind) {
            const std::string sub = std::to_string(q.kind ? m.kind : m.team);
            counts[g][sub] = counts.get(g).get(sub).toInt() + 1;
        } else {
            counts[g] = counts.get(g).toInt() + 1;
        }
    }
    if (devcontent::queueHasTeams(q.tplId))
        v["teamInfo"] = counts;
    else if (q.kind)
        v["kindInfo"] = counts;
    else
        v["info"] = counts;
    return v;
}

// Takes the view by value, so the event name is added to this copy and not to the caller's object.
core::Amf queueEvent(const std::string& name, core::Amf view) {
    view["evt"] = name;
    return view;
}

/// Every other character online gets the queue as it sees it.
void tellOthers(CommandCall& call, const devcontent::QueueFacts& q, const QueueState& state) {
    for (const PlayerDirectory::OnlinePlayer& p : call.players.onlinePlayers())
        if (p.uid != call.character.uid) call.othersEvents.push_back({p.uid, queueEvent("queueInfo", queueView(q, state, p.uid))});
}

// Returns a reference so that the charge in queueJoin and the refund in queueDecline change the
// same balance, chosen by the queue's money type.
int& moneyOf(Character& c, const devcontent::QueueFacts& q) {
    return q.minBidMoneyType == 2 ? c.realMoney : c.gameMoney;
}

/// A present member must be a whole number; an absent one reads as 0.
bool optionalWhole(const core::Amf& msg, const char* key, int& out) {
    out = 0;
    if (!msg.hasKey(key)) return true;
    return commandWholeNumber(msg.get(key), out);
}

// Joins a queue, or raises the bid of a member already in a bidding one. Refusals come before
// money or members change, but a refused bid may already have created the queue's state or moved
// its start.
void queueJoin(CommandCall& call) {
    Character& c = call.character;
    int tplId = 0, team = 0, bid = 0;
    if (!commandWholeNumber(call.msg.get("queueTplId"), tplId)) return call.fail(kNoQueue);
    if (!optionalWhole(call.msg, "team", team)) return call.fail(kNoTeam);
    if (!optionalWhole(call.msg, "bid", bid)) return call.fail(kBidTooLow);
    if (c.fight.active()) return call.fail(kInFight);
    const devcontent::QueueFacts* q = devcontent::queueFactsOfTpl(tplId);
    if (!q) return call.fail(kNoQueue);
    if (q->notAvailableMobile) return call.fail(kUnavailable);
    if (q->diceTplId == 0 && groupOf(*q, c.level) < 0) return call.fail(kWrongLevel);
    const bool teams = devcontent::queueHasTeams(q->tplId);
    // An absent team was read as 0, so it is refused unless the table lists a team 0 for this
    // queue.
    if (teams) {
        bool known = false;
        for (const devcontent::QueueTeamFacts& t : devcontent::kQueueTeams) known |= t.tplId == q->tplId && t.id == team;
        if (!known) return call.fail(kNoTeam);
    } else {
        // A team sent to a queue without teams is dropped, so it is neither stored nor logged.
        team = 0;
    }
    QueueState& state = call.session.queues.byId[q->id];
    // Must run before the new member is added: an emptied queue loses its old start here, and the
    // join below then sets a fresh one.
    moveStart(*q, state, call.now);
    QueueMember* me = nullptr;
    for (QueueMember& m : state.members)
        if (m.uid == c.uid) me = &m;
    const bool bids = devcontent::queueTakesBids(*q);
    // Where no bids are taken a second join has nothing to raise and is refused; in a bidding
    // queue it is a raise.
    if (!bids) {
        if (me) return call.fail(kAlreadyQueued);
        bid = 0;
    } else {
        if (bid < nextBidOf(*q, me)) return call.fail(kBidTooLow);
        // Earlier bids are already paid, so a raise costs only the difference: going from 100 to
        // 130 takes 30.
        const int difference = bid - (me ? me->bid : 0);
        if (difference > moneyOf(c, *q)) return call.fail(kQueueNoMoney);
        moneyOf(c, *q) -= difference;
        call.changed = true;
    }
    if (me) {
        // A raise changes the bid alone; team, join order, level and kind stay as they were at the
        // first join.
        me->bid = bid;
    } else {
        // The growing order number breaks ties in placeOf and sets who is paired first in
        // dueDuelPair. The push may invalidate pointers to members, but me is null on this branch.
        state.members.push_back({c.uid, team, bid, call.session.queues.nextOrder++, c.level, c.kind});
        // Only a join that finds no start sets one; later members wait for that same start.
        if (q->startLead > 0 && state.startTime <= 0) state.startTime = call.now + serverClock().span(q->startLead);
    }
    if (bids) call.events.push_back(moneyInfoEvent(c));
    call.events.push_back(queueEvent("queueUpdated", queueView(*q, state, c.uid)));
    // Has to follow the change to the members, because each view is computed from the current
    // state.
    tellOthers(call, *q, state);
    call.logLines.push_back("queueJoin " + std::to_string(c.uid) + " " + std::to_string(tplId) + " team " +
                            std::to_string(team) + " bid " + std::to_string(bid));
}

void queueDecline(CommandCall& call) {
    Character& c = call.character;
    int id = 0;
    if (!commandWholeNumber(call.msg.get("id"), id)) return call.fail(kNoQueue);
    const devcontent::QueueFacts* q = devcontent::queueFacts(id);
    // Looks the queue up with find, so declining one that has no state does not create it.
    auto found = call.session.queues.byId.find(id);
    if (!q || found == call.session.queues.byId.end() || !memberOf(found->second, c.uid))
        return call.fail(kNotQueued);
    QueueState& state = found->second;
    // A copy, because the erase below destroys the element while its bid is still needed for the
    // refund.
    const QueueMember me = *memberOf(state, c.uid);
    state.members.erase(std::remove_if(state.members.begin(), state.members.end(),
                                       [&](const QueueMember& m) { return m.uid == c.uid; }),
                        state.members.end());
    // After the erase, so that the last member leaving clears the start time.
    moveStart(*q, state, call.now);
    // The whole bid comes back, raises included, as the member holds the sum paid so far.
    if (me.bid > 0) {
        moneyOf(c, *q) += me.bid;
        call.changed = true;
        call.events.push_back(moneyInfoEvent(c));
    }
    core::Amf declined(core::AmfKind::Array);
    declined["evt"] = "queueDeclined";
    declined["id"] = id;
    call.events.push_back(declined);
    tellOthers(call, *q, state);
    call.logLines.push_back("queueDecline " + std::to_string(c.uid) + " " + std::to_string(id));
}

// Lists every known queue, joined or not, and creates an empty state for those without one;
// queueListOf gives only the character's own.
void getQueuesInfo(CommandCall& call) {
    core::Amf& list = call.replyFields["queueList"];
    list.setKind(core::AmfKind::Array);
    for (const devcontent::QueueFacts& q : devcontent::kQueues) {
        QueueState& state = call.session.queues.byId[q.id];
        moveStart(q, state, call.now);
        list[std::to_string(q.id)] = queueView(q, state, call.character.uid);
    }
}

}  // namespace

void addQueueCommands(CommandTable& table) {
    table.add("getQueuesInfo", getQueuesInfo);
    // A join can make the duel's pair: the timer starts it when its start comes.
    table.add("queueJoin", CommandTimer::Wakes, queueJoin);
    table.add("queueDecline", queueDecline);
}

// Returns the two uids, earlier joiner first, or {0, 0} when no pair is due. It reads the start
// without moving it: calling moveDuelStart first with the same now would push a due start into the
// future and no pair would be found.
std::pair<int, int> dueDuelPair(const SessionState& session, const PlayerDirectory& players, double now) {
    const devcontent::QueueFacts* q = devcontent::queueFacts(devcontent::kDuelQueueId);
    // A missing queue and a queue without state both end up as end(), so one check covers them.
    const auto found = q ? session.queues.byId.find(q->id) : session.queues.byId.end();
    if (found == session.queues.byId.end()) return {0, 0};
    const QueueState& state = found->second;
    if (state.startTime <= 0 || state.startTime > now) return {0, 0};
    // Join order; a player away, in a fight or without health keeps its place for the next start.
    std::vector<const QueueMember*> ready;
    for (const QueueMember& m : state.members) {
        const Character* c = players.findByUid(m.uid);
        if (c && players.isOnline(m.uid) && !c->fight.active() && healthAt(*c, now) > 0) ready.push_back(&m);
    }
    std::sort(ready.begin(), ready.end(), [](const QueueMember* a, const QueueMember* b) { return a->order < b->order; });
    // The earliest joiner with any partner wins. If A, B, C and D join in that order, with A and D
    // in one group and B and C in another, the result is A and D.
    for (std::size_t i = 0; i < ready.size(); ++i)
        for (std::size_t j = i + 1; j < ready.size(); ++j)
            if (countKey(*q, *ready[i]) == countKey(*q, *ready[j])) return {ready[i]->uid, ready[j]->uid};
    return {0, 0};
}

// Checks again that both are queued and out of a fight, since that may have changed after the pair
// was picked. On false no member has been removed.
bool startQueuedDuel(CommandCall& call, int peerUid) {
    const devcontent::QueueFacts* q = devcontent::queueFacts(devcontent::kDuelQueueId);
    const Character* peer = call.players.findByUid(peerUid);
    if (!q || !peer || peer->fight.active() || call.character.fight.active()) return false;
    // The start time is left alone here, so dueDuelPair can find a further pair for the same
    // start.
    QueueState& state = call.session.queues.byId[q->id];
    if (!memberOf(state, call.character.uid) || !memberOf(state, peerUid)) return false;
    state.members.erase(std::remove_if(state.members.begin(), state.members.end(),
                                       [&](const QueueMember& m) { return m.uid == call.character.uid || m.uid == peerUid; }),
                        state.members.end());
    // Both fighters get the event that queueDecline sends, so their clients see the queue as left.
    core::Amf left(core::AmfKind::Array);
    left["evt"] = "queueDeclined";
    left["id"] = q->id;
    call.events.push_back(left);
    call.othersEvents.emplace_back(peerUid, left);
    // Runs after the removal, so the views no longer count the two; they are skipped because they
    // were told above.
    for (const PlayerDirectory::OnlinePlayer& p : call.players.onlinePlayers())
        if (p.uid != call.character.uid && p.uid != peerUid)
            call.othersEvents.push_back({p.uid, queueEvent("queueInfo", queueView(*q, state, p.uid))});
    call.logLines.push_back("queueStart " + std::to_string(q->id) + " " + std::to_string(call.character.uid) +
                            " vs " + std::to_string(peerUid));
    startPlayerFight(call, *peer, 0);
    return true;
}

// Returns the next start, or 0 when fewer than two members wait and no duel can be made. The start
// is moved on in either case.
double moveDuelStart(SessionState& session, double now) {
    const devcontent::QueueFacts* q = devcontent::queueFacts(devcontent::kDuelQueueId);
    const auto found = q ? session.queues.byId.find(q->id) : session.queues.byId.end();
    if (found == session.queues.byId.end()) return 0;
    QueueState& state = found->second;
    moveStart(*q, state, now);
    return state.members.size() >= 2 ? state.startTime : 0;
}

// Only queues the character is in, looked up with find so that no empty states appear.
core::Amf queueListOf(SessionState& session, const Character& character, double now) {
    Queues& queues = session.queues;
    core::Amf list(core::AmfKind::Array);
    for (const devcontent::QueueFacts& q : devcontent::kQueues) {
        auto found = queues.byId.find(q.id);
        if (found == queues.byId.end() || !memberOf(found->second, character.uid)) continue;
        moveStart(q, found->second, now);
        list[std::to_string(q.id)] = queueView(q, found->second, character.uid);
    }
    return list;
}

// One row per member, including those without a bid, keyed like "3/17" for uid 17 in queue 3. An
// empty queue leaves no row.
std::map<std::string, core::Amf> queueBidRows(const SessionState& session) {
    std::map<std::string, core::Amf> rows;
    for (const auto& [id, state] : session.queues.byId)
        for (const QueueMember& m : state.members) {
            core::Amf r(core::AmfKind::Array);
            r["queueId"] = id;
            r["uid"] = m.uid;
            r["team"] = m.team;
            r["bid"] = m.bid;
            // Stored as a double, which holds whole numbers exactly up to 2^53.
            r["order"] = static_cast<double>(m.order);
            r["level"] = m.level;
            r["kind"] = m.kind;
            // Repeated in each member's row, because the queue has no row of its own.
            r["startTime"] = state.startTime;
            rows[std::to_string(id) + "/" + std::to_string(m.uid)] = std::move(r);
        }
    return rows;
}

// Replaces all queues in the session with what the rows describe, so anything queued before the
// call is lost.
void restoreQueueBids(SessionState& session, const std::map<std::string, core::Amf>& rows) {
    Queues& queues = session.queues;
    queues = Queues();
    for (const auto& [key, r] : rows) {
        const int id = r.get("queueId").toInt();
        // Rows of a queue the content no longer knows are dropped along with their bids.
        if (!devcontent::queueFacts(id)) continue;
        QueueMember m{r.get("uid").toInt(), r.get("team").toInt(), r.get("bid").toInt(),
                      static_cast<long>(r.get("order").toDouble()), r.get("level").toInt(), r.get("kind").toInt()};
        QueueState& state = queues.byId[id];
        // The rows of a queue each carry its start; the latest one is kept.
        state.startTime = std::max(state.startTime, r.get("startTime").toDouble());
        state.members.push_back(m);
        // New joins must rank after the restored ones: if the highest stored order is 7, the next
        // is 8.
        queues.nextOrder = std::max(queues.nextOrder, m.order + 1);
    }
    // The rows come in text order of their keys, where "3/10" precedes "3/9", so join order has to
    // be rebuilt.
    for (auto& [id, state] : queues.byId)
        std::sort(state.members.begin(), state.members.end(),
                  [](const QueueMember& a, const QueueMember& b) { return a.order < b.order; });
}

}  // namespace qm::devserver
