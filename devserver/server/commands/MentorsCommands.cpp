// The mentors ("Хранители мудрости") of the double, kept in memory: the group of --mentor (the
// first is the leader), the open questions (tickets) with their lifetime from the facts, and the
// leader's invitations. Every refusal checks the members' kinds first and changes nothing. Log
// notes name the command's ticket or nick and never a text. A mentor's answer reaches the asker
// as a private chat line from the mentor: at once when the asker is online, else kept with the
// asker's character and sent at its next entry.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {

namespace {

const char* const kMentorsEmptyQuestion = "Пустой вопрос";
const char* const kMentorsLongQuestion = "Слишком длинный вопрос";
const char* const kMentorsNoRights = "Недостаточно прав";
const char* const kMentorsNoTicket = "Тикет не найден";
const char* const kMentorsBadAnswer = "Неверный ответ";
const char* const kMentorsEmptyAnswer = "Пустой ответ";
const char* const kMentorsLongAnswer = "Слишком длинный ответ";
const char* const kMentorsOffline = "Игрок не в сети";
const char* const kMentorsAlready = "Уже хранитель";
const char* const kMentorsNotMember = "Игрок не хранитель";
const char* const kMentorsLeaderStays = "Нельзя удалить лидера";
const char* const kMentorsNoRequest = "Приглашение не найдено";
const char* const kMentorsBadArgument = "Неверные данные";
const char* const kMentorsTooManyQuestions = "Слишком много открытых вопросов";
/// The open questions one character may have at a time: the tickets live in memory.
constexpr int kMentorsOpenQuestions = 5;
// Counted in bytes, and a code of exactly 16 bytes still passes.
constexpr std::size_t kMentorsLangBytes = 16;

// Compares the nick exactly, byte for byte. This list is the only test of membership, so every
// rights check here depends on it.
bool memberNick(const MentorsState& mentors, const std::string& nick) {
    const auto& m = mentors.members;
    return std::find(m.begin(), m.end(), nick) != m.end();
}

core::Amf memberRecord(const SessionState& session, const Character& c, bool online) {
    core::Amf record = publicRecord(session, c, online);
    record["leader"] = c.nick == session.mentors.leader;
    // The names the user model reads a single member by.
    record["m_leader"] = c.nick == session.mentors.leader;
    record["m_mentor"] = true;
    record["m_level"] = c.level;
    record["m_kind"] = c.kind;
    record["m_online"] = online;
    return record;
}

// Builds the group keyed by uid, so a nick that can't be resolved to a character is left out.
// Without a directory only self can appear.
core::Amf membersMap(const SessionState& session, const PlayerDirectory* players, const Character* self) {
    core::Amf members(core::AmfKind::Array);
    for (const std::string& nick : session.mentors.members) {
        // The caller's own character is taken from self and not looked up, so the record shows the
        // object the command is working on.
        const Character* c = self && self->nick == nick ? self : players ? players->findByNick(nick) : nullptr;
        if (!c) continue;
        // Self counts as online even if the directory doesn't list it or there is no directory.
        const bool online = (self && c->uid == self->uid) || (players && players->isOnline(c->uid));
        members[std::to_string(c->uid)] = memberRecord(session, *c, online);
    }
    return members;
}

core::Amf mentorsEvent(const char* name) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = name;
    return evt;
}

// Serves both the announcement of a new ticket and the replay of open ones to a mentor who joins
// or enters, so both have the same shape.
core::Amf ticketEvent(const MentorsTicket& ticket) {
    core::Amf evt = mentorsEvent("mentorsTicketAdded");
    evt["id"] = ticket.id;
    evt["user"] = ticket.user;
    evt["reporter"] = ticket.reporter;
    evt["lang"] = ticket.lang;
    evt["msg"] = ticket.msg;
    evt["time"] = ticket.time;
    evt["key"] = ticket.key;
    return evt;
}

/// The event goes to every mentor online (the caller through its own events).
void tellMentors(CommandCall& call, const core::Amf& evt) {
    // The list is read at the moment of the call, so commands that change the membership must
    // choose whether to tell before or after the change.
    for (const std::string& nick : call.session.mentors.members) {
        if (nick == call.character.nick) {
            call.events.push_back(evt);
            continue;
        }
        const Character* c = call.players.findByNick(nick);
        // Offline mentors are skipped and nothing is queued for them; mentorsTicketEvents can list
        // the open tickets for them later.
        if (c && call.players.isOnline(c->uid)) call.othersEvents.push_back({c->uid, evt});
    }
}

// A ticket past its lifetime counts as closed even while it is still stored, so callers needn't
// wait for expireMentors. The bound is strict: with a lifetime of 100, a ticket from 1000 is open
// at 1099 and closed at 1100, the same moment at which expireMentors drops it.
bool ticketOpen(const MentorsState& mentors, int id, double now) {
    const auto it = mentors.tickets.find(id);
    return it != mentors.tickets.end() && it->second.time + devcontent::kMentorsTicketTtl > now;
}

// Shared by a player's own question and one passed on by staff. It checks nothing itself, so
// limits and refusals are up to the callers.
int openTicket(CommandCall& call, const Character& author, const Character* reporter, const std::string& lang,
               const std::string& msg) {
    MentorsTicket ticket;
    ticket.id = call.session.mentors.nextTicketId++;
    ticket.user = publicRecord(call.session, author, true);
    // An empty array marks a question asked by the author in person; addTicket relies on this when
    // it counts open questions.
    ticket.reporter =
        reporter ? publicRecord(call.session, *reporter, true) : core::Amf(core::AmfKind::Array);
    ticket.lang = lang;
    ticket.msg = msg;
    ticket.time = call.now;
    // Joins ticket and author: ticket 7 of uid 42 gets t7-42.
    ticket.key = "t" + std::to_string(ticket.id) + "-" + std::to_string(author.uid);
    tellMentors(call, ticketEvent(ticket));
    call.session.mentors.tickets[ticket.id] = ticket;
    return ticket.id;
}

// On false the call has already been failed, so the caller just returns. The nick is written only
// on success.
bool readNickMember(CommandCall& call, std::string& nick) {
    const core::Amf& value = call.msg.get("nick");
    if (!value.isString() || value.toString().empty()) {
        call.fail(kMentorsBadArgument);
        return false;
    }
    nick = value.toString();
    return true;
}

void addTicket(CommandCall& call) {
    const core::Amf& msg = call.msg.get("msg");
    const core::Amf& lang = call.msg.get("lang");
    // A language is a short code: a longer text would ride along with the ticket to every mentor.
    if (!msg.isString() || !(lang.isString() || lang.isUndefined()) ||
        (lang.isString() && lang.toString().size() > kMentorsLangBytes))
        return call.fail(kMentorsBadArgument);
    const std::string text = msg.toString();
    if (text.empty()) return call.fail(kMentorsEmptyQuestion);
    // The limit is in bytes, so a Cyrillic text, at two bytes a letter in UTF-8, reaches it with
    // half as many letters as a Latin one.
    if (text.size() > static_cast<std::size_t>(devcontent::kMentorsQuestionBytes)) return call.fail(kMentorsLongQuestion);
    // The question may contain line breaks; the language code may not.
    if (!isShownText(text, "\n") || (lang.isString() && !isShownText(lang.toString())))
        return call.fail(kMentorsBadArgument);
    if (const char* gagged = gagRefusal(call.character, call.now)) return call.fail(gagged);
    int open = 0;
    // Counts the caller's own unexpired questions. Tickets that staff opened for the character
    // have a reporter and don't use up the allowance. With five open the next is refused, until
    // one is closed or runs out.
    for (const auto& [id, ticket] : call.session.mentors.tickets)
        if (ticketOpen(call.session.mentors, id, call.now) && ticket.reporter.members().empty() &&
            ticket.user.get("id").toInt() == call.character.uid)
            ++open;
    if (open >= kMentorsOpenQuestions) return call.fail(kMentorsTooManyQuestions);
    const int id = openTicket(call, call.character, nullptr, lang.isString() ? lang.toString() : std::string(), text);
    call.note = "ticket " + std::to_string(id);
}

/// The answer as the private line from the mentor to the asker: to the asker's session when it is
/// online, else into the asker's kept answers, stored with the command. How it went, for the log:
/// "delivered" or "kept".
const char* deliverAnswer(CommandCall& call, const MentorsTicket& ticket, const std::string& answer) {
    const int askerUid = ticket.user.get("id").toInt();
    const core::Amf line = mentorAnswerLine(call.character.nick, ticket.user.get("nick").toString(), answer,
                                            "mentors-" + std::to_string(ticket.id), call.now);
    // The caller's own events travel in call.events, so a mentor who answers a personal question
    // is handled before the online check.
    if (askerUid == call.character.uid) {
        call.events.push_back(line);
        return "delivered";
    }
    if (call.players.isOnline(askerUid)) {
        call.othersEvents.push_back({askerUid, line});
        return "delivered";
    }
    // The change runs later, on the asker's character, so the line is captured by value: the local
    // one is gone by then.
    call.othersChanges.emplace_back(askerUid, [line](Character& asker) {
        // Takes the lowest free number as key: with 0 and 1 present the answer goes under 2. The
        // search runs inside the change, so it sees the answers stored by then. takeMentorAnswers
        // depends on these keys being decimal numbers.
        int key = 0;
        while (asker.mentorAnswers.hasKey(std::to_string(key))) ++key;
        asker.mentorAnswers[std::to_string(key)] = line;
    });
    return "kept";
}

// Answers a ticket with a prepared text, an edited prepared text or the mentor's own words. All
// checks come before deliverAnswer, since from there on events and changes are queued.
void closeTicket(CommandCall& call) {
    const core::Amf& idValue = call.msg.get("id");
    const core::Amf& msg = call.msg.get("msg");
    const core::Amf& answerValue = call.msg.get("answerId");
    int id = 0;
    // Stays -1 when answerId is absent, which means an answer in the mentor's own words. An
    // explicit -1 is treated the same way.
    int answerId = -1;
    if (!commandWholeNumber(idValue, id) || !(msg.isString() || msg.isUndefined()) ||
        (msg.isString() && !isShownText(msg.toString(), "\n")) ||
        !(answerValue.isUndefined() || commandWholeNumber(answerValue, answerId)))
        return call.fail(kMentorsBadArgument);
    // Rights come before the ticket lookup, so a non-member gets the same refusal whether or not
    // the ticket exists.
    if (!memberNick(call.session.mentors, call.character.nick)) return call.fail(kMentorsNoRights);
    if (!ticketOpen(call.session.mentors, id, call.now)) return call.fail(kMentorsNoTicket);
    const devcontent::MentorAnswerFacts* prepared = answerId != -1 ? devcontent::findMentorAnswer(answerId) : nullptr;
    if (answerId != -1 && !prepared) return call.fail(kMentorsBadAnswer);
    // A prepared answer stands by its id unless its text was edited; an own answer needs its text.
    const std::string text = msg.isString() ? msg.toString() : std::string();
    if (answerId == -1 && text.empty()) return call.fail(kMentorsEmptyAnswer);
    // With a prepared answer, an empty text or one equal to the prepared text counts as prepared;
    // any other text replaces it. Without one, the text is always the mentor's own.
    const bool ownText = !prepared || (!text.empty() && text != prepared->answer);
    if (ownText && text.size() > static_cast<std::size_t>(devcontent::kMentorsQuestionBytes))
        return call.fail(kMentorsLongAnswer);
    // The length and gag checks cover only the mentor's own words, so a gagged mentor can still
    // send an unedited prepared answer.
    if (ownText)
        if (const char* gagged = gagRefusal(call.character, call.now)) return call.fail(gagged);
    // ticketOpen has found this id above, so at() doesn't throw. The reference holds because the
    // erase waits until after this handler.
    const MentorsTicket& ticket = call.session.mentors.tickets.at(id);
    const std::string answer = ownText ? text : std::string(prepared->answer);
    const std::string delivery = deliverAnswer(call, ticket, answer);
    // The ticket goes once the answer is kept.
    call.onKept.push_back([&tickets = call.session.mentors.tickets, id] { tickets.erase(id); });
    core::Amf evt = mentorsEvent("mentorsTicketClosed");
    evt["id"] = id;
    tellMentors(call, evt);
    call.note = "ticket " + std::to_string(id);
    if (!prepared)
        call.note += ", own answer";
    else
        call.note += ", prepared answer " + std::to_string(answerId) +
                     (!text.empty() && text != prepared->answer ? " edited" : "");
    call.note += ", answer " + delivery;
}

// Only the leader invites, and only someone online, because the invitation is an event that isn't
// kept for later.
void sendRequest(CommandCall& call) {
    std::string nick;
    if (!readNickMember(call, nick)) return;
    if (call.character.nick != call.session.mentors.leader) return call.fail(kMentorsNoRights);
    const Character* target = call.players.findByNick(nick);
    if (!target || !call.players.isOnline(target->uid)) return call.fail(kMentorsOffline);
    if (memberNick(call.session.mentors, target->nick)) return call.fail(kMentorsAlready);
    MentorsInvitation request{call.session.mentors.nextRequestId++,
                              call.now + devcontent::kMentorsRequestSeconds};
    // Keyed by the invited uid, so there is one invitation per character: a second one replaces
    // the first and starts its time anew.
    call.session.mentors.requests[target->uid] = request;
    core::Amf evt = mentorsEvent("mentorsRequest");
    evt["id"] = std::to_string(request.id);
    evt["nick"] = call.character.nick;
    // This is the time the invitation lasts, in seconds, while the stored expires is the moment it
    // ends.
    evt["expireTime"] = static_cast<double>(devcontent::kMentorsRequestSeconds);
    evt["members"] = membersMap(call.session, &call.players, &call.character);
    call.othersEvents.push_back({target->uid, evt});
    call.note = "group mentors to " + target->nick;
}

// The invitation is found by the caller's uid alone; the request id in the message isn't read.
void acceptRequest(CommandCall& call) {
    const auto it = call.session.mentors.requests.find(call.character.uid);
    // An invitation ends at the very moment of expires, as in expireMentors, and a late one is
    // refused here even if it is still stored.
    if (it == call.session.mentors.requests.end() || it->second.expires <= call.now)
        return call.fail(kMentorsNoRequest);
    if (memberNick(call.session.mentors, call.character.nick)) return call.fail(kMentorsAlready);
    call.session.mentors.requests.erase(it);
    core::Amf joined = mentorsEvent("mentorsMemberInfo");
    const core::Amf record = memberRecord(call.session, call.character, true);
    // The record's fields are laid next to evt and not nested under a member of their own. A
    // record field named evt would overwrite the event name.
    for (const auto& [key, value] : record.members()) joined[key] = value;
    tellMentors(call, joined);  // the others; the newcomer is not a member yet
    // Must come before membersMap below, or the newcomers would be missing from the list they
    // receive.
    call.session.mentors.members.push_back(call.character.nick);
    core::Amf info = mentorsEvent("mentorsInfo");
    info["id"] = "mentors";
    info["members"] = membersMap(call.session, &call.players, &call.character);
    call.events.push_back(info);
    // The newcomer wasn't told when these tickets were opened, so the open ones are replayed after
    // the group info.
    for (const auto& [id, ticket] : call.session.mentors.tickets)
        if (ticketOpen(call.session.mentors, id, call.now)) call.events.push_back(ticketEvent(ticket));
    call.note = "group mentors joined";
}

void declineRequest(CommandCall& call) {
    // The erase doubles as the test: it returns 0 when nothing was stored. The expiry isn't
    // checked, so a late invitation can still be declined until expireMentors drops it.
    if (!call.session.mentors.requests.erase(call.character.uid)) return call.fail(kMentorsNoRequest);
    call.note = "group mentors declined";
}

// The new leader must already be a member, which keeps the leader inside the member list. The
// former leader stays on as an ordinary mentor.
void changeLeader(CommandCall& call) {
    std::string nick;
    if (!readNickMember(call, nick)) return;
    if (call.character.nick != call.session.mentors.leader) return call.fail(kMentorsNoRights);
    if (!memberNick(call.session.mentors, nick)) return call.fail(kMentorsNotMember);
    call.session.mentors.leader = nick;
    core::Amf evt = mentorsEvent("mentorsLeaderChanged");
    evt["nick"] = nick;
    tellMentors(call, evt);
    call.note = "group mentors leader " + nick;
}

void removeMember(CommandCall& call) {
    std::string nick;
    if (!readNickMember(call, nick)) return;
    if (call.character.nick != call.session.mentors.leader) return call.fail(kMentorsNoRights);
    if (!memberNick(call.session.mentors, nick)) return call.fail(kMentorsNotMember);
    // Leaders can't remove themselves: they must first hand over with changeLeader. Otherwise the
    // leader's nick would no longer be in the list.
    if (nick == call.session.mentors.leader) return call.fail(kMentorsLeaderStays);
    core::Amf evt = mentorsEvent("mentorsMemberRemoved");
    evt["nick"] = nick;
    // Must run before the erase, since tellMentors goes by the member list.
    tellMentors(call, evt);  // the removed one hears it too
    auto& m = call.session.mentors.members;
    m.erase(std::remove(m.begin(), m.end(), nick), m.end());
    call.note = "group mentors removed " + nick;
}

}  // namespace

core::Amf mentorAnswerLine(const std::string& mentorNick, const std::string& askerNick, const std::string& answer,
                           const std::string& key, double now) {
    core::Amf line(core::AmfKind::Array);
    line["evt"] = "chatMessage";
    line["msg"] = answer;
    line["msgTime"] = now;
    line["from"] = mentorNick;
    line["kind"] = 0;
    // The recipients are a list, here with the asker's nick as its one entry.
    line["to"] = core::Amf(core::AmfKind::Array);
    line["to"].append(core::Amf(askerNick));
    line["channel"] = devcontent::chatChannelFacts("user")->channel;
    line["key"] = key;
    return line;
}

// Hands over the kept answers and empties the store, so a second call returns nothing and no
// answer is sent twice.
std::vector<core::Amf> takeMentorAnswers(Character& character) {
    // In the order they were given: by the number of their key (the keys sort as text).
    std::map<long long, core::Amf> byNumber;
    // As text, 10 sorts before 2; through the numeric map, 2 comes out before 10.
    for (const auto& [key, line] : character.mentorAnswers.members())
        byNumber.emplace(std::strtoll(key.c_str(), nullptr, 10), line);
    std::vector<core::Amf> out;
    for (auto& [number, line] : byNumber) out.push_back(std::move(line));
    character.mentorAnswers = core::Amf(core::AmfKind::Array);
    return out;
}

// Starts from a fresh state, so earlier tickets, invitations and id counters are dropped along
// with the old members. Empty and repeated nicks are skipped: A, B, A gives the members A and B
// with A as leader. An empty list leaves no leader set.
void startMentors(SessionState& session, const std::vector<std::string>& nicks) {
    MentorsState& mentors = session.mentors;
    mentors = MentorsState();
    for (const std::string& nick : nicks)
        if (!nick.empty() && !memberNick(mentors, nick)) mentors.members.push_back(nick);
    if (!mentors.members.empty()) mentors.leader = mentors.members.front();
}

bool isMentorNick(const SessionState& session, const std::string& nick) {
    return memberNick(session.mentors, nick);
}

// A character outside the group gets a default Amf, not a group with no members. The players
// pointer may be null, and then the list holds just this character.
core::Amf mentorsDataOf(const SessionState& session, const Character& character,
                        const PlayerDirectory* players) {
    if (!memberNick(session.mentors, character.nick)) return core::Amf();
    core::Amf data(core::AmfKind::Array);
    data["id"] = "mentors";
    data["members"] = membersMap(session, players, &character);
    return data;
}

// The tickets as events for one mentor, with expired ones left out; anyone else gets an empty
// list.
std::vector<core::Amf> mentorsTicketEvents(const SessionState& session, const Character& character,
                                           double now) {
    std::vector<core::Amf> out;
    if (!memberNick(session.mentors, character.nick)) return out;
    for (const auto& [id, ticket] : session.mentors.tickets)
        if (ticketOpen(session.mentors, id, now)) out.push_back(ticketEvent(ticket));
    return out;
}

// The nicks of the fellow mentors, without who. It doesn't look at who is online, so that is left
// to the caller.
std::vector<std::string> mentorsToTell(const SessionState& session, const Character& who) {
    std::vector<std::string> out;
    if (!memberNick(session.mentors, who.nick)) return out;
    for (const std::string& nick : session.mentors.members)
        if (nick != who.nick) out.push_back(nick);
    return out;
}

bool mentorsTicketOpen(const SessionState& session, int id, double now) {
    return ticketOpen(session.mentors, id, now);
}

// The author is the one who asks, and the caller is recorded as the reporter. The length, text,
// gag and open-question checks of addTicket don't run on this path, so the caller must make those
// it needs.
int addMentorsTicketFromStaff(CommandCall& call, const Character& author, const std::string& lang,
                              const std::string& msg) {
    return openTicket(call, author, &call.character, lang, msg);
}

// Returns the tickets and invitations dropped, added together: two tickets and one invitation give
// 3. It sends no events, so mentors aren't told of a ticket that ran out.
int expireMentors(SessionState& session, double now) {
    MentorsState& mentors = session.mentors;
    int dropped = 0;
    for (auto it = mentors.tickets.begin(); it != mentors.tickets.end();) {
        if (it->second.time + devcontent::kMentorsTicketTtl <= now) {
            // erase returns the next entry; stepping the erased iterator would be undefined, so
            // only the other branch advances it.
            it = mentors.tickets.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    for (auto it = mentors.requests.begin(); it != mentors.requests.end();) {
        if (it->second.expires <= now) {
            it = mentors.requests.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// The handlers are local to this file, so they can be reached by these command names only after
// this call.
void addMentorsCommands(CommandTable& table) {
    table.add("addMentorsTicket", addTicket);
    table.add("closeMentorsTicket", closeTicket);
    table.add("sendMentorsRequest", sendRequest);
    table.add("acceptMentorsRequest", acceptRequest);
    table.add("declineMentorsRequest", declineRequest);
    table.add("changeMentorsLeader", changeLeader);
    table.add("removeMentorsMember", removeMember);
}

}  // namespace qm::devserver
