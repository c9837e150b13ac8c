// "sendChatMessage": a line of the player in a chat channel, answered by the "chatMessage"
// event that carries it back to the sender, and heard by the players online the channel reaches:
// the location's players on "area", everybody on "trade" and "partySearch", the named recipients
// on "user". Which channels a character may use the double decides from its own facts. A private
// recipient that no character is, or that is not online, is named to the sender by a system line
// of the private channel; a private line that nobody heard is not carried back as sent.
// Every delivered line carries a key unique within the run; the double remembers the last lines
// each character was sent, so that a complaint ("complain") or a staff member's ticket
// ("addMentorsTicketFromChat") names a line the character really received from that sender.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/utils/Format.h"

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

const char* const kChatEmpty = "Пустое сообщение";
const char* const kChatTooLong = "Слишком длинное сообщение";
const char* const kChatBadText = "Недопустимые символы в сообщении";
const char* const kChatBadChannel = "Неверный канал чата";
const char* const kChatBadRecipients = "Неверные адресаты";
const char* const kChatBadLang = "Неверный язык";
const char* const kChatGagged = "На Вас наложен кляп";
// The system lines about a private recipient who cannot hear the line (the nick as typed).
const char* const kChatNoSuchNick = "Персонаж «%s» не найден. Сообщение не доставлено.";
const char* const kChatNickAway = "Персонаж «%s» сейчас не в игре. Сообщение не доставлено.";

constexpr std::size_t kChatMessageBytes = 200;  // what the chat panel lets through
constexpr std::size_t kChatRecipientBytes = 32;
constexpr int kChatRecipients = 10;

/// The shown-text check of every player's text, the tab allowed in a chat line.
bool chatTextIsClean(const std::string& s) {
    return isShownText(s, "\t");
}

/// The channel may carry the character's lines: a known channel the character's state opens.
/// Party and raid lines come from inside the group; clans, fights and mentors are not kept by
/// the double: those channels stay closed.
bool chatChannelOpen(const SessionState& session, const Character& character, int channel) {
    const devcontent::ChatChannelFacts* facts = devcontent::chatChannelFacts(channel);
    if (!facts) return false;
    const std::string name = facts->name;
    if (name == "user" || name == "area") return true;
    if (name == "trade") return character.level >= devcontent::kTradeMinLevel;
    if (name == "partySearch") return character.level >= devcontent::kPartyMinLevel;
    if (name == "party" || name == "raid")
        return characterGroup(session, character.uid, name == "raid") != nullptr;
    return false;
}

/// The nick of a recipient entry: the part before its first ":".
std::string chatEntryNick(const std::string& entry) { return entry.substr(0, entry.find(':')); }

bool chatLangKnown(const std::string& lang) {
    for (const char* known : devcontent::kLanguages)
        if (lang == known) return true;
    return false;
}

/// The "to" list as sent: an array of nicks; each becomes a member of the event's "to".
bool chatReadRecipients(const core::Amf& to, core::Amf& out) {
    if (to.isUndefined() || to.isNull()) return true;
    if (!to.isArray()) return false;
    const int count = to.size();
    if (count > kChatRecipients) return false;
    for (int i = 0; i < count; ++i) {
        const core::Amf& nick = to.get(i);
        if (!nick.isString()) return false;
        const std::string text = nick.toString();
        if (text.empty() || text.size() > kChatRecipientBytes || !chatTextIsClean(text) ||
            text.find('\t') != std::string::npos)
            return false;
        out.append(core::Amf(text));
    }
    return true;
}

// ---- delivered lines, complaints and tickets ----

const char* const kComplaintRefused = "Жалоба отклонена";
const char* const kComplaintBad = "Неверная жалоба";
const char* const kTicketNotFound = "Тикет не найден";
const char* const kNoRights = "Недостаточно прав";
const char* const kLineNotFound = "Сообщение не найдено";
const char* const kComplaintNotStored = "Не удалось сохранить жалобу";
const char* const kComplaintRepeated = "Жалоба уже отправлена";
const char* const kTicketRepeated = "Тикет уже создан";
// complaints.log is bounded: at this size, once the complaint that reached it is kept, it becomes
// complaints.log.1 (the older one dropped).
constexpr off_t kComplaintsLogBytes = 1024 * 1024;

constexpr std::size_t kRememberedLines = 200;

// The flood limit: a line is refused while ten earlier lines of the character, of its account or
// of its connection are less than five seconds old. The chat panel holds back a fourth line within
// five seconds of its own frame clock, which need not run with the server's: the double's limit
// leaves it room and still bounds a forged client.
constexpr std::size_t kChatBurstLines = 10;
constexpr double kChatBurstSeconds = 5.0;
const char* const kChatFlood = "Вы пытаетесь отправлять сообщения слишком часто.";

std::vector<std::string> chatSenders(const CommandCall& call) {
    std::vector<std::string> senders = {"u" + std::to_string(call.character.uid)};
    if (call.character.accountId != 0) senders.push_back("a" + std::to_string(call.character.accountId));
    if (!call.connection.empty()) senders.push_back("c" + call.connection);
    return senders;
}

/// Whether the sender's line now stays within the flood limit; the times outside the window
/// (past it, or ahead of a clock set back) are forgotten, and so is a sender with none left.
bool chatWithinFloodLimit(ChatDeliveries& deliveries, const std::vector<std::string>& senders, double now) {
    bool within = true;
    auto& all = deliveries.sentTimes;
    auto outside = [now](double t) { return t <= now - kChatBurstSeconds || t > now; };
    if (all.size() >= deliveries.nextSweep) {
        // Senders that went quiet (connections long closed among them) are forgotten.
        for (auto it = all.begin(); it != all.end();)
            it = std::all_of(it->second.begin(), it->second.end(), outside) ? all.erase(it) : std::next(it);
        deliveries.nextSweep = std::max<std::size_t>(1024, 2 * all.size());
    }
    for (const std::string& sender : senders) {
        auto it = all.find(sender);
        if (it == all.end()) continue;
        std::deque<double>& times = it->second;
        times.erase(std::remove_if(times.begin(), times.end(), outside), times.end());
        if (times.empty())
            all.erase(it);
        else
            within = within && times.size() < kChatBurstLines;
    }
    return within;
}

std::string chatNextKey(ChatDeliveries& deliveries, int senderUid) {
    return std::to_string(senderUid) + "-" + std::to_string(++deliveries.counter);
}

void chatRemember(ChatDeliveries& deliveries, int uid, DeliveredLine line) {
    std::deque<DeliveredLine>& lines = deliveries.byUid[uid];
    lines.push_back(std::move(line));
    while (lines.size() > kRememberedLines) lines.pop_front();
}

DeliveredLine* chatDelivered(ChatDeliveries& deliveries, int uid, const std::string& key) {
    auto it = deliveries.byUid.find(uid);
    if (it == deliveries.byUid.end()) return nullptr;
    for (DeliveredLine& line : it->second)
        if (line.key == key) return &line;
    return nullptr;
}

/// A chat line as a complaint or a ticket names it: "from", "msg", "key", "lang" texts, "msgTime"
/// a number, "channel" an integer and "to" an array of texts.
bool chatLineFieldsWellFormed(const core::Amf& msg) {
    for (const char* text : {"from", "msg", "key", "lang"})
        if (!msg.get(text).isString()) return false;
    const core::Amf& time = msg.get("msgTime");
    if (time.getKind() != core::AmfKind::Integer && time.getKind() != core::AmfKind::Double) return false;
    if (msg.get("channel").getKind() != core::AmfKind::Integer) return false;
    const core::Amf& to = msg.get("to");
    if (!to.isArray()) return false;
    for (int i = 0; i < to.size(); ++i)
        if (!to.get(i).isString()) return false;
    return true;
}

/// The delivered line the command names: its key was delivered to the caller by "from".
DeliveredLine* chatNamedLine(const CommandCall& call) {
    DeliveredLine* line =
        chatDelivered(call.session.deliveries, call.character.uid, call.msg.get("key").toString());
    return line && line->from == call.msg.get("from").toString() ? line : nullptr;
}

/// The record of a named line, kept by the double in complaints.log of the data folder (owner-only)
/// once the command is kept: only its key, the caller and the sender go in.
void chatRecord(CommandCall& call, const char* what, const DeliveredLine& line) {
    if (call.dataDir.empty()) return call.fail(kComplaintNotStored);
    const std::string record = std::string(what) + " " + line.key + " by " + std::to_string(call.character.uid) +
                               " about " + line.from;
    call.fileLines.push_back({call.dataDir + "/complaints.log", record, kComplaintsLogBytes, kComplaintNotStored});
    call.note = line.key;
}

bool chatIsModerator(const CommandCall& call, const std::string& nick) {
    return hasStaffAccess(&call.moderators, &call.access, nick, "gameModerator") ||
           hasStaffAccess(&call.moderators, &call.access, nick, "gameSuperModerator");
}

/// An accepted chat complaint reaches every other moderator online as "complaint", with the line as
/// the double delivered it (never the complainer's copy).
void chatTellStaff(CommandCall& call, const DeliveredLine& line) {
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "complaint";
    evt["author"] = call.character.nick;
    core::Amf from(core::AmfKind::Array);
    from["nick"] = line.from;
    evt["from"] = from;
    core::Amf to(core::AmfKind::Array);
    for (const auto& [uid, nick] : line.to) to[std::to_string(uid)] = nick;
    evt["to"] = to;
    evt["key"] = line.key;
    evt["lang"] = line.lang;
    evt["type"] = "chat";
    evt["channel"] = line.channel;
    evt["url"] = "";
    evt["msgTime"] = line.time;
    evt["complaintTime"] = call.now;
    evt["msg"] = line.text;
    for (const PlayerDirectory::OnlinePlayer& player : call.players.onlinePlayers())
        if (player.uid != call.character.uid && chatIsModerator(call, player.nick))
            call.othersEvents.push_back({player.uid, evt});
}

void chatComplain(CommandCall& call) {
    const core::Amf& type = call.msg.get("type");
    if (!type.isString()) return call.fail(kComplaintBad);
    if (type.toString() == "mentorTicket") {
        if (call.msg.get("id").getKind() != core::AmfKind::Integer) return call.fail(kComplaintBad);
        const int id = call.msg.get("id").toInt();
        if (!mentorsTicketOpen(call.session, id, call.now)) return call.fail(kTicketNotFound);
        call.note = "ticket " + std::to_string(id);
        return;
    }
    if (type.toString() != "chat" || !chatLineFieldsWellFormed(call.msg)) return call.fail(kComplaintBad);
    DeliveredLine* line = chatNamedLine(call);
    if (!line) return call.fail(kComplaintRefused);
    // The complaints file grows by one record per line and complainer, however often it is asked.
    if (line->complained) return call.fail(kComplaintRepeated);
    chatRecord(call, "complaint chat", *line);
    if (!call.ok) return;
    call.onKept.push_back([&deliveries = call.session.deliveries, uid = call.character.uid, key = line->key] {
        if (DeliveredLine* kept = chatDelivered(deliveries, uid, key)) kept->complained = true;
    });
    chatTellStaff(call, *line);
}

void chatTicketFromChat(CommandCall& call) {
    if (!isStaffNick(&call.moderators, call.character.nick)) return call.fail(kNoRights);
    if (!chatLineFieldsWellFormed(call.msg)) return call.fail(kComplaintBad);
    // The ticket goes to the mentors of the connection's language.
    if (!chatLangKnown(call.msg.get("lang").toString())) return call.fail(kChatBadLang);
    DeliveredLine* line = chatNamedLine(call);
    if (!line) return call.fail(kLineNotFound);
    if (line->ticketed) return call.fail(kTicketRepeated);
    chatRecord(call, "ticket chat", *line);
    if (!call.ok) return;
    call.onKept.push_back([&deliveries = call.session.deliveries, uid = call.character.uid, key = line->key] {
        if (DeliveredLine* kept = chatDelivered(deliveries, uid, key)) kept->ticketed = true;
    });
    const Character* author = call.players.findByNick(line->from);
    if (!author && line->from == call.character.nick) author = &call.character;
    if (author) {
        const int id = addMentorsTicketFromStaff(call, *author, call.msg.get("lang").toString(), line->text);
        call.note += " ticket " + std::to_string(id);
    }
}

/// A system line of the channel for the sender's own chat ("system" set, from nobody).
core::Amf chatSystemLine(const std::string& text, int channel, double now) {
    core::Amf line(core::AmfKind::Array);
    line["evt"] = "chatMessage";
    line["msg"] = text;
    line["msgTime"] = now;
    line["from"] = "";
    line["kind"] = 0;
    line["to"] = core::Amf(core::AmfKind::Array);
    line["system"] = "SYSTEM";
    line["channel"] = channel;
    return line;
}

void chatSend(CommandCall& call) {
    if (const char* gagged = gagRefusal(call.character, call.now)) return call.fail(gagged);
    const core::Amf& msgValue = call.msg.get("msg");
    const std::string text = msgValue.isString() ? msgValue.toString() : std::string();
    if (text.find_first_not_of(" \t") == std::string::npos) return call.fail(kChatEmpty);
    if (text.size() > kChatMessageBytes) return call.fail(kChatTooLong);
    if (!chatTextIsClean(text)) return call.fail(kChatBadText);
    const core::Amf& channelValue = call.msg.get("channel");
    const int channel = channelValue.toInt();
    if (channelValue.getKind() != core::AmfKind::Integer ||
        !chatChannelOpen(call.session, call.character, channel))
        return call.fail(kChatBadChannel);
    core::Amf to(core::AmfKind::Array);
    if (!chatReadRecipients(call.msg.get("to"), to)) return call.fail(kChatBadRecipients);
    const bool privateLine = std::string(devcontent::chatChannelFacts(channel)->name) == "user";
    if (privateLine && to.size() == 0) return call.fail(kChatBadRecipients);
    const core::Amf& langValue = call.msg.get("lang");
    std::string lang;
    if (!langValue.isUndefined()) {
        lang = langValue.isString() ? langValue.toString() : std::string("?");
        if (!chatLangKnown(lang)) return call.fail(kChatBadLang);
    }
    const std::vector<std::string> senders = chatSenders(call);
    if (!chatWithinFloodLimit(call.session.deliveries, senders, call.now)) return call.fail(kChatFlood);
    // The line counts against the limit, and is remembered as delivered, once the command is kept.
    call.onKept.push_back([&deliveries = call.session.deliveries, senders, now = call.now] {
        for (const std::string& sender : senders) deliveries.sentTimes[sender].push_back(now);
    });

    // The private recipients, by nick as nicks are compared (a look-alike names the same
    // character), and those who cannot hear it: no character of the nick, or one not online.
    std::map<int, std::string> toByUid;
    std::vector<std::string> unheard;
    const std::vector<PlayerDirectory::OnlinePlayer> online =
        call.players.onlinePlayers();
    for (int i = 0; i < to.size(); ++i) {
        const std::string nick = chatEntryNick(to.get(i).toString());
        const Character* r = call.players.findByNick(nick);
        // The character of the nick when it is online, else one online whose nick reads like it.
        const PlayerDirectory::OnlinePlayer* hearer = nullptr;
        for (const PlayerDirectory::OnlinePlayer& player : online)
            if (r ? player.uid == r->uid : nicksReadAlike(player.nick, nick)) hearer = &player;
        if (hearer) {
            toByUid[hearer->uid] = hearer->nick;
            continue;
        }
        if (r) toByUid[r->uid] = r->nick;
        if (!privateLine || (r && r->uid == call.character.uid) || nicksReadAlike(call.character.nick, nick)) continue;
        unheard.push_back(formatString(r ? kChatNickAway : kChatNoSuchNick, nick.c_str()));
    }
    if (privateLine && unheard.size() == static_cast<std::size_t>(to.size())) {
        for (const std::string& line : unheard) call.events.push_back(chatSystemLine(line, channel, call.now));
        call.note = "heard by 0, unheard " + std::to_string(unheard.size());
        return;
    }

    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "chatMessage";
    evt["msg"] = text;
    evt["msgTime"] = call.now;
    evt["from"] = call.character.nick;
    evt["kind"] = 0;
    evt["to"] = to;
    evt["channel"] = channel;
    if (!lang.empty()) evt["lang"] = lang;
    const std::string key = chatNextKey(call.session.deliveries, call.character.uid);
    evt["key"] = key;
    call.events.push_back(evt);
    const DeliveredLine delivered{key, call.character.nick, channel, text, call.now, lang, toByUid};
    call.onKept.push_back([&deliveries = call.session.deliveries, uid = call.character.uid, delivered] {
        chatRemember(deliveries, uid, delivered);
    });

    // Who else hears it.
    const std::string channelName = devcontent::chatChannelFacts(channel)->name;
    int heard = 0;
    for (const PlayerDirectory::OnlinePlayer& player : call.players.onlinePlayers()) {
        if (player.uid == call.character.uid) continue;
        bool hears = false;
        if (channelName == "area") {
            hears = player.areaId == call.character.areaId;
        } else if (channelName == "trade" || channelName == "partySearch") {
            hears = true;
        } else if (channelName == "party" || channelName == "raid") {
            const DevGroup* group =
                characterGroup(call.session, call.character.uid, channelName == "raid");
            hears = group && std::count(group->members.begin(), group->members.end(), player.uid);
        } else if (privateLine) {
            hears = toByUid.count(player.uid) > 0;
        }
        if (!hears) continue;
        call.othersEvents.push_back({player.uid, evt});
        call.onKept.push_back([&deliveries = call.session.deliveries, uid = player.uid, delivered] {
            chatRemember(deliveries, uid, delivered);
        });
        ++heard;
    }
    for (const std::string& line : unheard) call.events.push_back(chatSystemLine(line, channel, call.now));
    call.note = "heard by " + std::to_string(heard);
    if (!unheard.empty()) call.note += ", unheard " + std::to_string(unheard.size());
}

}  // namespace

const char* gagRefusal(const Character& character, double now) {
    return character.gagUntil > now ? kChatGagged : nullptr;
}

void addChatCommands(CommandTable& table) {
    table.add("sendChatMessage", chatSend);
    table.add("complain", chatComplain);
    table.add("addMentorsTicketFromChat", chatTicketFromChat);
}

bool isStaffNick(const std::vector<std::string>* moderators, const std::string& nick) {
    if (!moderators || nick.empty()) return false;
    const std::string wanted = Utils::toUpper(nick);
    for (const std::string& staff : *moderators)
        if (Utils::toUpper(staff) == wanted) return true;
    return false;
}

}  // namespace qm::devserver
