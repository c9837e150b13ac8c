/*
 * Builds the strings that show one chat message, as rich text for a tab or as a plain line.
 * formatChatMessageLine picks the sender element, then calls formatChatRecipients and
 * formatChatMessageText for the rest. Sender and recipients are compared with the player's own
 * nick from World, so the user record must exist by then. formatChatMessageText may change the
 * message it gets, while formatChatMessagePlain only reads it and takes the text to show from the
 * caller.
 */
#include "user/ChatLines.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "gui/NamedColors.h"
#include "gui/richtext/MarkupText.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint32_t kOwnNickColor = 0x003800;
constexpr std::uint32_t kKindOneColor = 0x7E3B30;  // also the system speaker
constexpr std::uint32_t kOtherKindColor = 0x42567D;
constexpr const char* kDefaultTextColor = "#000000";
constexpr const char* kRedTextColor = "#EE0000";
constexpr const char* kWarningTextColor = "#B10000";
constexpr std::uint8_t kChatChannelTextColorField = 3;

const std::string& playerNick() {
    return World::getInstance()->getUserVO()->getData().name;
}

std::string namedColor(const char* name) {
    return Utils::colorToString(Utils::colorToInt(Gui::getNamedColor(name)), 1);
}

std::string systemSpeakerName() {
    return Utils::localizeText("Глас Небесный");
}

std::string joinRecipientNicks(const std::map<int, std::string>& recipients) {
    std::string out;
    for (const auto& entry : recipients) {
        if (!out.empty()) out += ", ";
        out += chatEntryNick(entry.second);
    }
    return out;
}

}  // namespace

std::string chatEntryNick(const std::string& entry) {
    const std::size_t colon = entry.find(':');
    return colon == std::string::npos ? entry : entry.substr(0, colon);
}

bool isChatEntryFor(const std::string& entry, const std::string& nick) {
    return chatEntryNick(entry) == nick;
}

bool isSystemChatMessage(const ChatMessage& message) {
    return !message.getSystem().empty();
}

bool isPrivateChatMessage(const ChatMessage& message) {
    return message.getChannel() == 1 && !isSystemChatMessage(message);
}

std::string chatKindColor(int kind) {
    return Utils::colorToString(kind == 1 ? kKindOneColor : kOtherKindColor, 1);
}

std::string formatChatMessageText(const std::shared_ptr<ChatMessage>& message) {
    ChatMessage& m = *message;
    std::string color = kDefaultTextColor;
    if (const ChatChannel* channel = World::getInstance()->getChatChannel(m.getChannel()))
        color = channel->m_fields.getString(kChatChannelTextColorField);
    bool starred = false;
    std::string text = m.getMsg();
    if (!text.empty() && text[0] == '*') {
        starred = true;
        if (text.size() > 1 && text[1] == '#') {
            // Example: "*#00FF00Hi" gives the colour "#00FF00" (7 characters from index 1) and the
            // text "Hi" from index 8. With 8 characters or fewer no text is left.
            color = text.substr(1, 7);
            text = text.size() > 8 ? text.substr(8) : std::string();
        } else {
            // The star is cut from the stored text below, so this flag is what keeps the message
            // red when it is formatted again.
            m.setRed(true);
            text.erase(0, 1);
        }
        Utils::trim(text);
        m.setMsg(text);
    }
    // Later choices win: red replaces the colour of the channel or the prefix, and the warning
    // colour below replaces red.
    if (m.getRed()) color = kRedTextColor;
    // A system text keeps its own markup, a player's text is rewritten. This comes before the bold
    // and font tags are added, so those are not rewritten with it.
    const std::string shown = isSystemChatMessage(m) ? m.getMsg() : RichText::markupMessage(m.getMsg());
    std::string content;
    if (m.getWarning()) {
        content = "<b>" + shown + "</b>";
        color = kWarningTextColor;
    } else if (starred) {
        content = "<b>" + shown + "</b>";
    } else {
        content = shown;
    }
    return "<font color=" + Utils::colorToString(Utils::parseColor(color), 2) + ">" + content + "</font>";
}

std::string formatChatRecipients(const std::map<int, std::string>& recipients, bool isPrivate) {
    const std::string& me = playerNick();
    std::string out;
    for (const auto& entry : recipients) {
        if (!out.empty()) out += ", ";
        const std::string& value = entry.second;
        const std::string nick = chatEntryNick(value);
        if (isPrivate) {
            out += "{privateuser " + RichText::markupNick(nick) + ",0," + namedColor("red") + "}";
        } else if (nick != me) {
            // The last character of the whole entry, not of the nick, picks the colour: "Ann:1"
            // shows the nick Ann in "sadar", "Ann:0" in "valor".
            const bool sadar = !value.empty() && value.back() == '1';
            out +=
                "{user " + RichText::markupNick(nick) + ",0," + namedColor(sadar ? "sadar" : "valor") + "}";
        } else {
            out +=
                "{user " + RichText::markupNick(nick) + ",0," + Utils::colorToString(kOwnNickColor, 1) + "}";
        }
    }
    return out;
}

std::string formatChatMessageLine(const std::shared_ptr<ChatMessage>& message,
                                  std::set<std::string>& participants, bool& isPrivate) {
    const ChatMessage& m = *message;
    const std::string& me = playerNick();
    isPrivate = isPrivateChatMessage(m);
    const bool system = isSystemChatMessage(m);
    const bool fromMe = m.getFrom() == me;
    // A private message concerns the player without a look at the recipients. A system message
    // never does, so its recipients are collected only when the player is its sender.
    bool forMe = isPrivate;
    if (!isPrivate && !system)
        for (const auto& entry : m.getTo())
            if (isChatEntryFor(entry.second, me)) forMe = true;

    // Example: when Ann writes to the player and Bob, the set gains Ann and Bob; when the player
    // writes to Bob, it gains Bob. An ordinary message between others adds nothing, and earlier
    // entries stay.
    if (!fromMe && forMe) participants.insert(m.getFrom());
    if (fromMe || forMe)
        for (const auto& entry : m.getTo()) {
            std::string nick = chatEntryNick(entry.second);
            if (nick != me) participants.insert(std::move(nick));
        }

    const std::string from = RichText::markupNick(m.getFrom());
    std::string line;
    // The order of the tests matters: private comes before all, and a system message under the
    // player's own nick falls to the last branch and gets the own-nick colour.
    if (isPrivate) {
        line = "{privateuser " + from + ",0," + namedColor("red") + "}";
    } else if (!fromMe && system) {
        line = "<b>{user " + from + ",0," + chatKindColor(m.getKind()) + "}</b>";
        if (m.getFrom().empty())
            line += "<b>{sys " + RichText::markupNick(systemSpeakerName()) + "," +
                    Utils::colorToString(kKindOneColor, 1) + "}</b>";
    } else if (!fromMe) {
        line = "{user " + from + ",0," + chatKindColor(m.getKind()) + "}";
    } else {
        line = "{user " + from + ",0," + Utils::colorToString(kOwnNickColor, 1) + "}";
    }
    if (!m.getTo().empty()) line += " » <b>" + formatChatRecipients(m.getTo(), isPrivate) + "</b>";
    line += ": " + formatChatMessageText(message);
    return line;
}

std::string formatChatMessagePlain(const std::shared_ptr<ChatMessage>& message, const std::string& text) {
    const ChatMessage& m = *message;
    // A time that no clock can show (not finite, or some 30 million years either way: the bound
    // a reader holds a larger one at) counts as a missing one, 0.
    constexpr double kLargestTime = Utils::kServerDoubleLimit;
    double time = m.getMsgTime();
    // The negated test also catches NaN, for which every such comparison is false.
    if (!(std::fabs(time) < kLargestTime)) time = 0.0;
    // The offset is added before gmtime_r, which applies no zone itself: time 3600 with offset
    // 10800 gives 14400, shown as 04:00.
    const double shifted = time + World::getInstance()->getTimezoneOffset();
    int hour = 0;
    int minute = 0;
    // Adding the offset can push the sum past the limit, and casting a double that time_t cannot
    // hold is undefined; the clock then stays at 00:00.
    if (std::fabs(shifted) < kLargestTime) {
        const std::time_t seconds = static_cast<std::time_t>(shifted);
        std::tm parts{};
        if (gmtime_r(&seconds, &parts)) {
            hour = parts.tm_hour;
            minute = parts.tm_min;
        }
    }
    std::string line = formatString("%02i:%02i", hour, minute);
    if (!m.getFrom().empty())
        line += " " + m.getFrom();
    else if (isSystemChatMessage(m))
        line += " " + systemSpeakerName();
    if (!m.getTo().empty()) line += " »" + joinRecipientNicks(m.getTo());
    line += ": " + text;
    return line;
}
