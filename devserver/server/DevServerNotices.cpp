/*
 * Builds the notices a player or their neighbours, friends, mentors, clan and capital team
 * receive, and queues the encoded text in Outcome::deliveries with log text beside it. Recipients
 * other than the player concerned are found through `online`, whose weak pointers are locked
 * first, so a uid without a live session is passed over. The one-time notices store the character
 * before anything is queued, and a failed store undoes the change. leftTheGame ties the departure
 * notices together and needs the character to still hold the area being left.
 */
#include "devserver/server/DevServerImpl.h"

#include "devserver/content/CapitalFacts.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {

void DevServer::Impl::sendWelcomeNotice(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now) {
    if (!options.welcomeNotice || c.welcomeNoticed) return;
    // The flag is set before storing so that the stored record already carries it. If storing
    // fails, the lambda clears it again and nothing is queued, so a later call tries once more.
    c.welcomeNoticed = true;
    if (!storeOrUndo(c, [&c] { c.welcomeNoticed = false; })) return;
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "notification";
    evt["notificationId"] = devcontent::kWelcomeNoticeId;
    evt["description"] = devcontent::welcomeNoticeDescription();
    out.deliveries.push_back({self, encode(eventMessage(std::move(evt), now))});
    out.moreLogLines.push_back("notification " + std::to_string(devcontent::kWelcomeNoticeId) + " welcome (" +
                               self->label() + ")");
}

void DevServer::Impl::sendMentorAnswers(Outcome& out, const std::shared_ptr<Session>& self, Character& c, double now) {
    if (c.mentorAnswers.members().empty()) return;
    // This copy has to be made before takeMentorAnswers works on the character, because the undo
    // below puts it back whole when the store fails.
    const core::Amf kept = c.mentorAnswers;
    std::vector<core::Amf> lines = takeMentorAnswers(c);
    if (!storeOrUndo(c, [&] { c.mentorAnswers = kept; })) {
        log("mentors' answers of " + std::to_string(c.uid) + " not stored; kept for the next entry");
        return;
    }
    // The count is read before sendInOneMessage gets the vector, so the log line doesn't depend on
    // what that call leaves in it.
    const std::size_t count = lines.size();
    sendInOneMessage(out, self, lines, now);
    out.moreLogLines.push_back("mentors' answers " + std::to_string(count) + " delivered (" + self->label() +
                               ")");
}

void DevServer::Impl::sendAreaLists(Outcome& out, const std::shared_ptr<Session>& self, int areaId, double now) {
    // Each message is paired with the member of its first event that holds the list; the loop
    // below uses that name for counting and logging.
    std::pair<core::Amf, const char*> lists[] = {{areaBotsMessage(areaId, now), "bots"},
                                                 {areaItemsMessage(areaId, now), "items"}};
    lists[1].first["events"].append(nearbyEvent(areaId));
    // The points of other players on the location ride there too.
    lists[1].first["events"].append(areaFarmPointsEvent(areaId, now));
    // The statue of the location with its holders rides in the items' message too.
    const bool statue = areaId == devcontent::kStatueAreaId;
    // Extra events go behind the items event. For the statue's area three are appended in all:
    // chatUsers, the farm points and statuesInfo.
    if (statue) lists[1].first["events"].append(statuesEvent());
    for (const auto& [message, member] : lists) {
        out.deliveries.push_back({self, encode(message)});
        // Index 0 is still the list the message was built for, because the additions above were
        // appended after it. Putting an event in front would make the logged name and count wrong.
        const core::Amf& evt = message.get("events").get(0);
        const core::Amf& list = evt.get(member);
        const auto count = std::distance(list.membersBegin(), list.membersEnd());
        out.moreLogLines.push_back(evt.get("evt").toString() + " area " + std::to_string(areaId) + " " +
                                   member + " " + std::to_string(count) + " (" + self->label() + ")");
    }
    if (statue) out.moreLogLines.push_back("statuesInfo area " + std::to_string(areaId) + " (" + self->label() + ")");
}

core::Amf DevServer::Impl::statuesEvent() {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "statuesInfo";
    // Holders are nested as statues, then the statue id, then the holder's key. Two holders with
    // the same key would share one record, the later overwriting the earlier.
    core::Amf& history = evt["statues"][std::to_string(devcontent::kStatueId)];
    for (const devcontent::StatueHolderFacts& holder : devcontent::kStatueHolders) {
        core::Amf& record = history[std::to_string(holder.key)];
        record["createTime"] = holder.createTime;
        record["viewId"] = devcontent::kStatueViewId;
        core::Amf& chat = record["chatData"];
        chat["nick"] = std::string(holder.nick);
        chat["level"] = holder.level;
        chat["kind"] = holder.kind;
    }
    return evt;
}

// Returns locked sessions, so each one stays alive while the caller walks the result, even if its
// last other owner lets go. Entries with a dead session, no stored character or another area are
// left out.
std::vector<std::pair<int, std::shared_ptr<Session>>> DevServer::Impl::onlineIn(int areaId) {
    std::vector<std::pair<int, std::shared_ptr<Session>>> out;
    for (const auto& [uid, weak] : online) {
        auto session = weak.lock();
        const Character* c = session ? store.character(uid) : nullptr;
        if (c && c->areaId == areaId) out.emplace_back(uid, std::move(session));
    }
    return out;
}

core::Amf DevServer::Impl::nearbyEvent(int areaId) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "chatUsers";
    core::Amf& users = evt["users"];
    // Setting the kind explicitly keeps `users` an array even when nobody is online in the area
    // and the loop adds nothing.
    users.setKind(core::AmfKind::Array);
    // The unchecked dereference in the loop relies on onlineIn having just found a character for
    // each uid it returned.
    for (const auto& [uid, session] : onlineIn(areaId))
        users[std::to_string(uid)] = publicRecord(sessionState, *store.character(uid), true);
    return evt;
}

// Recipients are picked by areaId, not by who.areaId, so a caller can name an area other than the
// character's current one. The character itself is never told.
void DevServer::Impl::sendNearbyChange(Outcome& out, const Character& who, int areaId, bool arrived, double now) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "chatUsersDiff";
    // Both members are present in either case and one stays empty. An arrival puts the full public
    // record in usersIn; a departure needs only the id, so uid 7 leaving gives usersOut {"7": 7}.
    evt["usersIn"].setKind(core::AmfKind::Array);
    evt["usersOut"].setKind(core::AmfKind::Array);
    if (arrived)
        evt["usersIn"][std::to_string(who.uid)] = publicRecord(sessionState, who, true);
    else
        evt["usersOut"][std::to_string(who.uid)] = who.uid;
    // The text is the same for everybody, so it is encoded once before the loop.
    const std::string body = encode(eventMessage(std::move(evt), now));
    for (const auto& [uid, session] : onlineIn(areaId))
        if (uid != who.uid) out.deliveries.push_back({session, body});
}

void DevServer::Impl::capitalMoved(Outcome& out, const std::shared_ptr<Session>& self, const Character& who, bool arrived,
                  double now) {
    // join and leave both return the team concerned, and 0 means there is no team to tell, so
    // neither a message nor a log line follows. The membership changes first, so the lists built
    // below already reflect it.
    const int team = arrived ? capital.join(who.uid) : capital.leave(who.uid);
    if (team == 0) return;
    // A member without a stored character yields an undefined value instead of a null dereference.
    const auto recordOf = [this](int uid) {
        const Character* c = store.character(uid);
        return c ? publicRecord(sessionState, *c, true) : core::Amf();
    };
    // `self` is null when the player has left the game altogether, as in leftTheGame; then only
    // the team mates are told.
    if (self)
        out.deliveries.push_back(
            {self, encode(eventMessage(arrived ? capitalBgInfo(capital, who.uid, recordOf) : capitalBgFinish(), now))});
    int told = 0;
    for (int mate : capital.members(team)) {
        if (mate == who.uid) continue;
        const auto it = online.find(mate);
        const auto session = it == online.end() ? nullptr : it->second.lock();
        if (!session) continue;
        // Encoded anew for each mate, because capitalBgInfo is given the uid of the one who will
        // read it.
        out.deliveries.push_back({session, encode(eventMessage(capitalBgInfo(capital, mate, recordOf), now))});
        ++told;
    }
    out.moreLogLines.push_back(std::string("capital ") + (arrived ? "joined " : "left ") + std::to_string(who.uid) +
                               " team " + std::to_string(team) + " members " +
                               std::to_string(capital.members(team).size()) + " told " + std::to_string(told));
}

void DevServer::Impl::endTradeOf(Outcome& out, int uid, double now) {
    Character* c = store.character(uid);
    if (!c) return;
    // No client request stands behind this command, so it runs with an empty message.
    const core::Amf msg(core::AmfKind::Array);
    CommandRun run(*this, *c, msg, now);
    if (!run.run(endTradeOnLeave)) return;
    const CommandCall& call = run.call;
    out.moreLogLines.push_back("trade of " + std::to_string(uid) + " " + printable(call.note) +
                               (call.ok ? "" : " (not stored: " + call.error + ")"));
    // Events are grouped by recipient, so each gets one message. Events for 5, 8 and 5 become two
    // notices, and the one for 5 holds both of its events in their original order.
    std::map<int, core::Amf> notices;
    for (auto& [to, e] : call.othersEvents) {
        core::Amf& notice = notices[to];
        // operator[] has just created an undefined value for a new recipient, so the envelope with
        // its time is made only for the first event.
        if (notice.isUndefined()) {
            notice = core::Amf(core::AmfKind::Array);
            notice["time"] = now;
        }
        notice["events"].append(e);
    }
    for (auto& [to, notice] : notices) {
        const auto it = online.find(to);
        if (it == online.end()) continue;
        if (auto session = it->second.lock()) out.deliveries.push_back({session, encode(notice)});
    }
}

// The trade is ended before the others hear of the departure. The area notice and the capital
// check both read c->areaId, so this must run before the area is changed or cleared.
void DevServer::Impl::leftTheGame(Outcome& out, int uid, double now) {
    const Character* c = store.character(uid);
    if (!c) return;
    endTradeOf(out, uid, now);
    sendNearbyChange(out, *c, c->areaId, false, now);
    if (c->areaId == devcontent::kCapitalAreaId) capitalMoved(out, nullptr, *c, false, now);
    onCharacterLeft(out, uid, now);
}

void DevServer::Impl::tellFriends(Outcome& out, const Character& who, bool arrived, double now) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = arrived ? "friendOnline" : "friendOffline";
    evt["nick"] = who.nick;
    const std::string body = encode(eventMessage(std::move(evt), now));
    // Goes by the character's own friends list; someone who lists this character without being on
    // that list is not told.
    for (int uid : who.friends) {
        const auto it = online.find(uid);
        if (it == online.end()) continue;
        if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
    }
}

void DevServer::Impl::onCharacterLeft(Outcome& out, int uid, double now) {
    if (const Character* c = store.character(uid)) {
        tellFriends(out, *c, false, now);
        tellClan(out, *c, false, now);
        tellMentors(out, *c, false, now);
    }
}

void DevServer::Impl::tellMentors(Outcome& out, const Character& who, bool arrived, double now) {
    const std::vector<std::string> nicks = mentorsToTell(sessionState, who);
    if (nicks.empty()) return;
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = arrived ? "mentorsMemberOnline" : "mentorsMemberOffline";
    evt["nick"] = who.nick;
    const std::string body = encode(eventMessage(std::move(evt), now));
    for (const std::string& nick : nicks) {
        const Character* c = players.findByNick(nick);
        // An unknown nick is turned into online.end(), so one check below covers both no such
        // player and not online.
        const auto it = c ? online.find(c->uid) : online.end();
        if (it == online.end()) continue;
        if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
    }
}

void DevServer::Impl::tellClan(Outcome& out, const Character& who, bool arrived, double now) {
    // Clan id 0 stands for no clan, and then there is nobody to tell.
    const int clanId = clans.membershipOf(who).clanId;
    if (clanId == 0) return;
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = arrived ? "clanMemberOnline" : "clanMemberOffline";
    evt["nick"] = who.nick;
    evt["clanId"] = clanId;
    // Only the online event carries the area; the offline one leaves the member out.
    if (arrived) evt["areaId"] = who.areaId;
    const std::string body = encode(eventMessage(std::move(evt), now));
    for (int uid : clans.memberUids(clanId, &players, &who)) {
        if (uid == who.uid) continue;
        const auto it = online.find(uid);
        if (it == online.end()) continue;
        if (auto session = it->second.lock()) out.deliveries.push_back({session, body});
    }
}

}  // namespace qm::devserver
