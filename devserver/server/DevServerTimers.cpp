/*
 * Runs the server's timed work in two loops that share stopMutex and stopCond: one sweeps and
 * checkpoints about every second, the other sleeps until the next due moment. A timer run holds
 * the state lock and goes through the connected characters, then the clans, then the queued duels.
 * Steps lower a shared "earliest" to their next due time, where 0 means nothing is planned, and
 * the loop sleeps by it. Character steps that must be saved change memory, save, and only then
 * queue their message; a refused save is undone, ends the run and is tried again later.
 */
#include "devserver/server/DevServerImpl.h"

#include "devserver/server/SeaBattle.h"
#include "devserver/server/StateDatabase.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm::devserver {

namespace {

// The seconds between two checkpoints of the store's write-ahead log.
constexpr unsigned kCheckpointTicks = 60;

// The seconds after which a timer's step that the store refused comes again.
constexpr double kRefusedStepRetrySeconds = 5.0;

// What the timer runs for every connected character after ripening its garden, in this order.
constexpr DevServer::Impl::CharacterTimerStep kCharacterTimerSteps[] = {
    &DevServer::Impl::challengeDueFarmPoints,  // the challenges to garden points
    &DevServer::Impl::finishDueCreations,      // the creations
    &DevServer::Impl::sendDueResults,          // the fight results held for their time
    &DevServer::Impl::passDueTurn,             // the turn clock of a fight of two players
    &DevServer::Impl::runSeaBattle,            // the sea battle
    &DevServer::Impl::sendDueFarmAttacks,      // the raider's attacks on garden points
    &DevServer::Impl::finishDueDockWork,       // the dock's building and upgrades
    &DevServer::Impl::expireDueShipBuffs,      // the ships' buffs
    &DevServer::Impl::finishDueDiceGame,       // the dice game
    &DevServer::Impl::advanceDueVoyages,       // the ship voyages
};

// What the timer runs for the clans, after the characters.
constexpr DevServer::Impl::ClanTimerStep kClanTimerSteps[] = {
    &DevServer::Impl::finishDueVotes,         // the leader votes
    &DevServer::Impl::finishDueDissolutions,  // the dissolutions
};

}  // namespace

void DevServer::Impl::checkpointStore() {
    // The checkpoint runs under state, so no step writes to the store meanwhile. A failed one is
    // only logged; the next try comes 60 ticks later.
    std::lock_guard<std::mutex> lock(state);
    if (store.database() && !store.database()->checkpoint())
        log("store checkpoint not made: " + store.database()->lastError());
}

void DevServer::Impl::housekeeping() {
    std::unique_lock<std::mutex> stopLock(stopMutex);
    for (unsigned tick = 1; !stopping; ++tick) {
        // The wait has no condition of its own, so a wakeRipener call also ends it and a tick can
        // be shorter than a second.
        stopCond.wait_for(stopLock, 1s);
        if (stopping) break;
        // Released for the sweep, so that a stop or a wake need not wait until the work is done.
        stopLock.unlock();
        expire();
        if (tick % kCheckpointTicks == 0) checkpointStore();
#if defined(__GLIBC__)
        // What a flood left free in the heap goes back to the system.
        if (tick % 10 == 0) malloc_trim(0);
#endif
        stopLock.lock();
    }
}

void DevServer::Impl::runTimer() {
    std::unique_lock<std::mutex> stopLock(stopMutex);
    while (!stopping) {
        // Cleared before the run, not after it: a wake that arrives during the run then survives
        // to the test below and starts another run at once.
        ripenWake = false;
        // Must be free during the run, since a step can reach wakeRipener, which locks stopMutex
        // on this same thread.
        stopLock.unlock();
        const double next = runDueTimerSteps();
        stopLock.lock();
        if (stopping || ripenWake) continue;
        // The floor keeps an overdue moment from spinning the loop: next = 1000.005 at 1000 waits
        // 0.02 s, not 0.005. With nothing planned the loop still looks again after 60 s.
        const double wait = next > 0 ? std::max(0.02, next - nowSeconds()) : 60.0;
        stopCond.wait_for(stopLock, std::chrono::duration<double>(wait),
                          [this] { return stopping || ripenWake; });
    }
}

// Notes that a save was refused, which ends the current run, and plans the next try. For a whole
// step the time is kept under a key that timerStepWaits looks up; otherwise the caller must keep
// the returned time itself.
double DevServer::Impl::retryRefusedStep(double now, double& earliest, bool wholeStep) {
    const double retry = now + serverClock().span(kRefusedStepRetrySeconds);
    if (earliest == 0 || retry < earliest) earliest = retry;
    timerStepRefused = true;
    if (!wholeStep) return retry;
    // A fight's key is shared by both fighters. Other steps use the character and the step's
    // index, so dock work of character 42, at index 6, waits under "42:6".
    const std::string key = !timerStepFight.empty()
                                ? "fight " + timerStepFight
                                : std::to_string(timerStepUid) + ":" + std::to_string(timerStepIndex);
    timerStepRetries[key] = retry;
    return retry;
}

// Being in the table is enough to wait, because the run has already removed the retries that are
// due. The waiting time still lowers earliest, so the loop wakes up for it.
bool DevServer::Impl::timerStepWaits(const std::string& key, double& earliest) const {
    const auto it = timerStepRetries.find(key);
    if (it == timerStepRetries.end()) return false;
    if (earliest == 0 || it->second < earliest) earliest = it->second;
    return true;
}

// Makes one pass over all due work and returns the moment of the next, or 0 if there is none. One
// reading of the clock serves the whole pass, so its steps agree on what is due.
double DevServer::Impl::runDueTimerSteps() {
    const double now = nowSeconds();
    double earliest = 0;
    Outcome out;
    {
        std::unique_lock<std::mutex> lock(state);
        // The retries that have come are tried at this run like any due step.
        for (auto it = timerStepRetries.begin(); it != timerStepRetries.end();)
            it = it->second <= now ? timerStepRetries.erase(it) : std::next(it);
        timerStepRefused = false;
        timerStepFight.clear();
        const auto waits = [&](int uid, int index) {
            return !timerStepRetries.empty() &&
                   timerStepWaits(std::to_string(uid) + ":" + std::to_string(index), earliest);
        };
        // The loop walks online itself, so a step must not remove the entry it is called for.
        for (const auto& [uid, session] : online) {
            // A refusal ends the pass, and the next one follows after about 0.02 s. The refused
            // step is then held back by its own retry time, so the steps behind it get their turn.
            if (timerStepRefused) break;
            std::shared_ptr<Session> to = session.lock();
            Character* c = to ? store.character(uid) : nullptr;
            if (!c) continue;
            timerStepUid = uid;
            // Index -1 stands for ripening, which comes before the table of steps; the table's own
            // indexes start at 0.
            timerStepIndex = -1;
            // While ripening waits for its retry or has just been refused, the character's other
            // steps are left out as well.
            if (waits(uid, -1) || !ripenDueFarmPoints(*c, to, now, out, earliest)) continue;
            for (std::size_t i = 0; i < std::size(kCharacterTimerSteps) && !timerStepRefused; ++i) {
                timerStepIndex = static_cast<int>(i);
                if (!waits(uid, timerStepIndex)) (this->*kCharacterTimerSteps[i])(*c, to, now, out, earliest);
            }
        }
        if (!timerStepRefused)
            for (ClanTimerStep step : kClanTimerSteps) (this->*step)(now, out, earliest);
        // The duels' start is a step of its own, with a retry of its own.
        if (!timerStepRefused) {
            timerStepFight.clear();
            // No character has a part in this key, so "0:-2" holds back the duels' start alone.
            timerStepUid = 0;
            timerStepIndex = -2;
            if (!waits(0, -2)) startDueDuels(now, out, earliest);
        }
        // The steps after a refused one come at the next run, a moment later.
        if (timerStepRefused) earliest = now;
        // The messages of all steps leave together here, after state is released.
        carryOut(lock, out);
    }
    return earliest;
}

// Returns false only if the save was refused. A garden with nothing to ripen returns true, and the
// character's other steps go on.
bool DevServer::Impl::ripenDueFarmPoints(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                                         double& earliest) {
    double next = 0;
    // Serves twice: as the state to go back to, and as the base from which farmPointChanges finds
    // what is different.
    const core::Amf before = c.farmPoints;
    if (ripenFarmPoints(c, now, next)) {
        std::vector<core::Amf> events = {farmPointsEvent(c)};
        for (core::Amf& evt : farmPointChanges(c, before)) events.push_back(std::move(evt));
        const auto unripe = [&] { c.farmPoints = before; };
        if (!keepTimerStep(c, to, now, events, unripe, "farm ripening", "farm ripened", out, earliest)) return false;
    }
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
    return true;
}

void DevServer::Impl::challengeDueFarmPoints(Character& c, const std::shared_ptr<Session>& to, double now,
                                             Outcome& out, double& earliest) {
    double challengeNext = 0;
    const core::Amf unchallenged = c.farmPoints;
    std::vector<core::Amf> challenges;
    const auto unchallenge = [&] { c.farmPoints = unchallenged; };
    if (challengeFarmPoints(c, now, challengeNext, challenges))
        keepTimerStep(c, to, now, challenges, unchallenge, "farm challenge", "farm point challenged", out, earliest);
    // Unlike in ripening, the next challenge counts here even after a refused save; the retry
    // time, if it is sooner, still wins.
    if (challengeNext > 0 && (earliest == 0 || challengeNext < earliest)) earliest = challengeNext;
}

// Saves the account before the message is queued, so a player never hears of a change the store
// does not have. On a refusal the undo has already run, nothing is sent, and false is returned.
// The texts "what" and "done" only name the step in the log, for failure and success.
bool DevServer::Impl::keepTimerStep(Character& c, const std::shared_ptr<Session>& to, double now,
                                    std::vector<core::Amf>& events, const std::function<void()>& undo, const char* what,
                                    const char* done, Outcome& out, double& earliest) {
    if (!storeOrUndo(c, undo)) {
        log(std::string(what) + " of " + std::to_string(c.uid) + " not stored");
        retryRefusedStep(now, earliest);
        return false;
    }
    sendInOneMessage(out, to, events, now);
    log(std::string(done) + " for " + std::to_string(c.uid));
    return true;
}

void DevServer::Impl::finishDueCreations(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                        double& earliest) {
    // A first look that changes nothing, so the whole character is copied only when something is
    // due. With ends at 990 and 1040 and now at 1000, the first sets due and the second lowers
    // earliest to 1040.
    bool due = false;
    for (const auto& [key, record] : c.recipes.members()) {
        const double end = record.get("process").toDouble();
        if (end <= 0) continue;
        if (end <= now) due = true;
        else if (earliest == 0 || end < earliest) earliest = end;
    }
    if (!due) return;
    // The whole character is kept, since finishing a recipe is given all of it to change, not just
    // the recipes.
    const Character before = c;
    std::vector<core::Amf> events;
    double next = 0;
    finishDueRecipes(c, now, next, events);
    const auto undo = [&] { c = before; };
    keepTimerStep(c, to, now, events, undo, "creation", "creation finished", out, earliest);
}

void DevServer::Impl::finishDueDockWork(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                       double& earliest) {
    const double finish = dockWorkFinish(c.dock);
    // A finish of 0 or less means no work is under way, and must not reach earliest as if it were
    // a time.
    if (finish <= 0) return;
    if (finish > now) {
        if (earliest == 0 || finish < earliest) earliest = finish;
        return;
    }
    // Keeping the dock is enough, because settleDockWork is given nothing else of the character.
    const core::Amf before = c.dock;
    std::vector<core::Amf> events;
    if (!settleDockWork(c.dock, now, events)) return;
    const auto undo = [&] { c.dock = before; };
    keepTimerStep(c, to, now, events, undo, "dock work", "dock work finished", out, earliest);
}

void DevServer::Impl::expireDueShipBuffs(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                        double& earliest) {
    const double end = shipBuffsExpiry(c.dock);
    if (end <= 0) return;
    if (end > now) {
        if (earliest == 0 || end < earliest) earliest = end;
        return;
    }
    const core::Amf before = c.dock;
    std::vector<core::Amf> events;
    if (!expireShipBuffs(c.dock, now, events)) return;
    const auto undo = [&] { c.dock = before; };
    if (!keepTimerStep(c, to, now, events, undo, "ship buffs", "ship buffs expired", out, earliest)) return;
    // Read again because other buffs may still be running. This comes only after a stored save: an
    // undone one puts the old expiry back, which lies in the past.
    const double next = shipBuffsExpiry(c.dock);
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
}

void DevServer::Impl::advanceDueVoyages(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                       double& earliest) {
    const core::Amf before = c.dock;
    std::vector<core::Amf> events;
    double next = 0;
    const bool changed = advanceShipVoyages(sessionState, c, now, events, next);
    // Taken before the test for a change, since a voyage still under way has a next moment even
    // when nothing happened now.
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
    if (!changed) return;
    const auto undo = [&] { c.dock = before; };
    keepTimerStep(c, to, now, events, undo, "voyage", "voyage step", out, earliest);
}

void DevServer::Impl::finishDueDiceGame(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                       double& earliest) {
    const double end = diceGameEnd(sessionState, c.uid);
    if (end <= 0) return;
    if (end > now) {
        if (earliest == 0 || end < earliest) earliest = end;
        return;
    }
    const Character before = c;
    // The character's copy does not cover the game, which lives in sessionState, so its state is
    // captured separately before the game is finished.
    const std::function<void()> undoGames = diceStateSnapshot(sessionState);
    std::vector<core::Amf> events;
    // The full name is needed: inside this method the plain one would find the member function,
    // not the free one.
    if (!qm::devserver::finishDueDiceGame(sessionState, c, now, events)) return;
    // The winnings and the end of the stake's row are stored together, or the game runs on.
    const auto undo = [&] {
        c = before;
        undoGames();
    };
    keepTimerStep(c, to, now, events, undo, "dice game", "dice game finished", out, earliest);
}

void DevServer::Impl::sendDueFarmAttacks(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                        double& earliest) {
    std::vector<core::Amf> events;
    takeDueFarmAttacks(sessionState, c, now, events, earliest);
    if (events.empty()) return;
    // Sending moves the events out of the vector it is given, and the log lines below still need
    // their ids.
    std::vector<core::Amf> sent = events;
    sendInOneMessage(out, to, sent, now);
    for (const core::Amf& e : events)
        log("farm point " + std::to_string(e.get("id").toInt()) + " of " + std::to_string(c.uid) + " attacked");
}

void DevServer::Impl::runSeaBattle(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out, double& earliest) {
    // A battle that is over still passes here while spent shells wait to be taken from the bag.
    if (!c.seaBattle.active && c.seaBattle.spentAt <= 0) return;
    std::vector<core::Amf> events;
    std::vector<std::string> lines;
    // A step is stored before it is sent (the end of the battle, "bgFinish", with the award and the
    // way back); one the database refuses is undone whole, sends nothing and comes again later.
    const Character before = c.seaBattle.active ? c : Character();
    const bool stepped = runDueSeaBattle(sessionState, c, now, events, lines, earliest);
    // The step's log lines are dropped along with it on a refusal, as they are written only at the
    // end of the method.
    if ((stepped || !events.empty()) && !store.saveAccount(c.accountId)) {
        log("sea battle step of " + std::to_string(c.uid) + " not stored");
        c = before;
        retryRefusedStep(now, earliest);
        return;
    }
    // The spent shells leave the bag only with a stored save; else the bag stays and they
    // are taken again a little later.
    const core::Amf itemsBefore = c.items;
    const SeaBattle battleBefore = c.seaBattle;
    std::vector<core::Amf> shellEvents;
    if (takeSpentSeaShells(c, now, shellEvents, lines, earliest)) {
        if (store.saveAccount(c.accountId)) {
            for (auto& e : shellEvents) events.push_back(std::move(e));
        } else {
            c.items = itemsBefore;
            c.seaBattle.spentShells = battleBefore.spentShells;
            // The retry time is kept in spentAt, not in the retry table, where it would hold back
            // the whole sea battle and not just its shells.
            c.seaBattle.spentAt = retryRefusedStep(now, earliest, false);
            lines.push_back("sea battle's spent shells of " + std::to_string(c.uid) + " not stored");
        }
    }
    for (const std::string& line : lines) log(line);
    if (!events.empty()) sendInOneMessage(out, to, events, now);
}

void DevServer::Impl::passDueTurn(Character& c, const std::shared_ptr<Session>&, double now, Outcome& out,
                                  double& earliest) {
    const DevFight& f = c.fight;
    if (!f.active() || !f.pvp || f.turnEnds <= 0) return;
    if (f.turnEnds > now) {
        if (earliest == 0 || f.turnEnds < earliest) earliest = f.turnEnds;
        return;
    }
    // Copied, because f refers to the character's live fight, which the command below may change
    // or end.
    const std::string fightId = f.id;
    // Once a run for the fight, whichever of its fighters' steps comes first.
    if (timerStepWaits("fight " + fightId, earliest)) return;
    // The one whose clock ran out loses the turn, and that may be the peer. If the peer is not in
    // the store or is by now in another fight, the command runs for this character instead.
    int uid = f.turnTeam == f.player.team ? c.uid : f.peerUid;
    const Character* onTurn = store.character(uid);
    if (!onTurn || onTurn->fight.id != fightId) uid = c.uid;
    const core::Amf msg(core::AmfKind::Array);
    // The lost turn goes through the same CommandRun as the duels' start, with an empty message in
    // place of a player's.
    CommandRun run(*this, *store.character(uid), msg, now);
    run.run([](CommandCall& call) {
        loseTurn(call);
        return true;
    });
    CommandCall& call = run.call;
    if (!call.ok) {
        log("turn of " + std::to_string(uid) + " in fight " + fightId + " not passed: " + call.error);
        // Set only around this call, so the retry is filed under the fight and the other fighter's
        // step waits for it too. Left set, it would give later refusals the wrong key.
        timerStepFight = fightId;
        retryRefusedStep(now, earliest);
        timerStepFight.clear();
        return;
    }
    for (const std::string& line : call.logLines) log(line);
    // Looked up afresh: the fight may have ended, and if it goes on, the new turn's clock is the
    // next moment to wake for.
    if (const Character* after = store.character(uid);
        after && after->fight.active() && after->fight.turnEnds > 0 &&
        (earliest == 0 || after->fight.turnEnds < earliest))
        earliest = after->fight.turnEnds;
    // Gathers the events by listener, so that each gets one message with the events in order.
    std::map<int, std::vector<core::Amf>> heard;
    for (auto& e : call.events) heard[uid].push_back(std::move(e));
    for (auto& [to, e] : call.othersEvents) heard[to].push_back(std::move(e));
    deliverEvents(heard, now, out);
}

// Starts duels until no pair is left. A successful start must therefore take its pair out of what
// dueDuelPair offers, or the loop would not end.
void DevServer::Impl::startDueDuels(double now, Outcome& out, double& earliest) {
    for (auto pair = dueDuelPair(sessionState, players, now); pair.first != 0;
         pair = dueDuelPair(sessionState, players, now)) {
        const core::Amf msg(core::AmfKind::Array);
        CommandRun run(*this, *store.character(pair.first), msg, now);
        const int peer = pair.second;
        if (!run.run([peer](CommandCall& call) { return startQueuedDuel(call, peer); }) || !run.call.ok) {
            log("duel of " + std::to_string(pair.first) + " and " + std::to_string(peer) + " not started: " +
                run.call.error);
            retryRefusedStep(now, earliest);
            // Leaves before moveDuelStart, so the start time is not moved on while a pair is still
            // waiting for its retry.
            return;
        }
        for (const std::string& line : run.call.logLines) log(line);
        // The turn clock of the fight just started.
        if (const Character* c = store.character(pair.first);
            c && c->fight.turnEnds > 0 && (earliest == 0 || c->fight.turnEnds < earliest))
            earliest = c->fight.turnEnds;
        std::map<int, std::vector<core::Amf>> heard;
        for (auto& e : run.call.events) heard[pair.first].push_back(std::move(e));
        for (auto& [to, e] : run.call.othersEvents) heard[to].push_back(std::move(e));
        deliverEvents(heard, now, out);
    }
    const double next = moveDuelStart(sessionState, now);
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
}

void DevServer::Impl::deliverEvents(std::map<int, std::vector<core::Amf>>& heard, double now, Outcome& out) {
    for (auto& [uid, events] : heard) {
        // Results are held before the look at online, so a listener who is away keeps them for
        // later, while the other events are lost to that listener. The wake is needed because the
        // loop does not yet know the new due time.
        if (Character* c = store.character(uid); c && holdFightResults(*c, events, now)) wakeRipener();
        // Holding the results may have taken every event there was.
        if (events.empty()) continue;
        const auto it = online.find(uid);
        if (it == online.end()) continue;
        std::shared_ptr<Session> session = it->second.lock();
        if (session) sendInOneMessage(out, session, events, now);
    }
}

// Runs only for connected characters, so results that came due during an absence go out at the
// first run after the return.
void DevServer::Impl::sendDueResults(Character& c, const std::shared_ptr<Session>& to, double now, Outcome& out,
                    double& earliest) {
    for (auto it = c.pendingResults.begin(); it != c.pendingResults.end();) {
        if (it->due > now) {
            if (earliest == 0 || it->due < earliest) earliest = it->due;
            ++it;
            continue;
        }
        sendInOneMessage(out, to, it->events, now);
        log("fight " + it->fightId + " results sent");
        it = c.pendingResults.erase(it);
    }
}

// Cuts the list at the first "fightResults" and holds all from there on, which keeps their order.
// Of A, fightResults, B, only A is left to send now, and B waits with the results. Returns false
// if there was nothing to hold.
bool DevServer::Impl::holdFightResults(Character& c, std::vector<core::Amf>& events, double now) const {
    const auto first = std::find_if(events.begin(), events.end(), [](const core::Amf& e) {
        return e.get("evt").toString() == "fightResults";
    });
    if (first == events.end()) return false;
    DevFightResults held;
    held.fightId = first->get("fightId").toString();
    held.due = now + serverClock().span(options.resultsDelay);
    // Moved out before the erase below, which makes first invalid.
    held.events.assign(std::make_move_iterator(first), std::make_move_iterator(events.end()));
    events.erase(first, events.end());
    c.pendingResults.push_back(std::move(held));
    return true;
}

void DevServer::Impl::wakeRipener() {
    {
        // The flag is set under the mutex, so it cannot slip in between runTimer's test and its
        // sleep and go unnoticed.
        std::lock_guard<std::mutex> lock(stopMutex);
        ripenWake = true;
    }
    stopCond.notify_all();
}

void DevServer::Impl::finishDueVotes(double now, Outcome& out, double& earliest) {
    double next = 0;
    for (int clanId : clans.votesDue(now, next)) {
        clans.beginChange();
        // The pointers leader and best point into this list, so it must stay as it is until the
        // result is logged.
        const std::vector<ClanMember> members = clans.membersOf(clanId, &players);
        const ClanMember* leader = nullptr;
        const ClanMember* best = nullptr;
        int bestShare = -1;
        for (const ClanMember& m : members) {
            if (m.membership.leader) leader = &m;
            const int share = ClanStore::voteAuthority(members, m.nick);
            // Only a larger share replaces the best one, so among equals the first in the list is
            // kept.
            if (share > bestShare) {
                bestShare = share;
                best = &m;
            }
        }
        // A tie goes to the sitting leader: with shares of 40 for another member, 40 for the
        // leader and 20 for a third, the leader stays. The same holds if nobody voted and all
        // shares are equal.
        if (leader && ClanStore::voteAuthority(members, leader->nick) >= bestShare) best = leader;
        for (const ClanMember& m : members) {
            ClanMembership changed = m.membership;
            // Votes are cleared for every member, whoever wins, so that none counts in a later
            // vote.
            changed.vote = "";
            if (best && &m == best) {
                changed.leader = true;
                changed.roleId = "";
            } else if (changed.leader) {
                changed.leader = false;
                changed.roleId = "member";
            }
            clans.setMemberState(m, changed);
        }
        ClanVote vote = clans.voteOf(clanId);
        vote.started = false;
        vote.endTime = now;
        clans.setVote(clanId, vote);
        if (!clans.commitChange()) {
            log("clan " + std::to_string(clanId) + " vote result not stored");
            continue;
        }
        // Read again so that the records show the new roles. The old pointers belong to the
        // earlier list, so the two leaders are found by nick.
        const std::vector<ClanMember> after = clans.membersOf(clanId, &players);
        core::Amf result(core::AmfKind::Array);
        result["evt"] = "clanLeaderVoteResult";
        for (const ClanMember& m : after) {
            if (leader && m.nick == leader->nick) result["oldLeader"] = clans.memberRecordOf(sessionState, m, after, &players);
            if (best && m.nick == best->nick) result["newLeader"] = clans.memberRecordOf(sessionState, m, after, &players);
        }
        // A clan that had no leader names the new one in both places.
        if (!result.hasKey("oldLeader")) result["oldLeader"] = result.get("newLeader");
        // Encoded once, as every member gets the same message.
        const std::string body = encode(eventMessage(std::move(result), now));
        for (const ClanMember& m : after) {
            if (m.uid == 0) continue;
            const auto it = online.find(m.uid);
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
        }
        log("clan " + std::to_string(clanId) + " leader vote: " + (best ? best->nick : std::string("-")) + " leads");
    }
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
}

void DevServer::Impl::finishDueDissolutions(double now, Outcome& out, double& earliest) {
    double next = 0;
    for (int clanId : clans.dissolutionsDue(now, next, !options.clanWar.empty())) {
        // Opens the change before the deposits are taken, so that they belong to what undoChange
        // takes back.
        clans.beginChange();
        // The open exchange deposits go back to their members with the clan, all or nothing.
        std::vector<std::pair<Character*, Character>> refunded;  // each as it was
        const core::Amf deposits = clans.takeExchangeDeposits(clanId);
        for (const auto& [nick, deposit] : deposits.members()) {
            const Character* named = players.findByNick(nick);
            Character* c = named ? store.character(named->uid) : nullptr;
            const long long left = deposit.get("amount").toInt();
            // Pays only a known character who is still in this clan and has something left. This
            // must come before dissolve, which ends the memberships it checks.
            if (!c || left <= 0 || clans.membershipOf(*c).clanId != clanId) continue;
            // The copy is made before the money is added, so a failed save can restore the old
            // purse.
            refunded.emplace_back(c, *c);
            int& purse = deposit.get("moneyType").toInt() == 2 ? c->realMoney : c->gameMoney;
            // The sum is made in long long and then capped: 2147483600 plus 100 gives 2147483700,
            // which is stored as 2147483647 instead of overflowing.
            purse = static_cast<int>(std::min<long long>(INT_MAX, purse + left));
        }
        const std::vector<int> uids = clans.dissolve(clanId, &players);
        // The refunds and the clan in one transaction.
        StateDatabase& db = *store.database();
        bool saved = db.begin();
        for (auto& [c, before] : refunded)
            if (saved && !store.saveAccount(c->accountId)) saved = false;
        // Writes the clan into the transaction already open, so the refunds and the dissolution
        // are committed together. After a first failure nothing more is written.
        saved = saved && clans.writeChange();
        if (saved) {
            saved = db.commit();
        } else {
            db.rollback();
        }
        if (!saved) {
            // Memory has to follow the store: the clan comes back and each refunded character
            // returns to its copy.
            clans.undoChange();
            for (auto& [c, before] : refunded) *c = before;
            log("clan " + std::to_string(clanId) + " dissolution not stored");
            continue;
        }
        clans.endChange();
        // Told only after the commit, so nobody hears of money that was not stored.
        for (auto& [c, before] : refunded) tellPaidMoney(c->uid, *c, now, out);
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "clanDissolved";
        const std::string body = encode(eventMessage(std::move(evt), now));
        // Uses the list that dissolve returned, since the clan can no longer be asked for its
        // members.
        for (int uid : uids) {
            const auto it = online.find(uid);
            if (it == online.end()) continue;
            if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
        }
        log("clan " + std::to_string(clanId) + " dissolved");
    }
    if (next > 0 && (earliest == 0 || next < earliest)) earliest = next;
}

}  // namespace qm::devserver
