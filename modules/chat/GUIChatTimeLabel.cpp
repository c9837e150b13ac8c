/*
 * Turns a chat message into a short clock text and picks its colour, both once, while the label is
 * constructed; a later change of the message or the zone does not reach the label.
 */
#include "modules/chat/GUIChatTimeLabel.h"

#include <cstdio>
#include <ctime>

#include "core/utils/ServerNumbers.h"
#include "gui/NamedColors.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr const char* kTimeFont = "static/data/font/large.fnt";
constexpr int kPrivateChannel = 1;

}  // namespace

GUIChatTimeLabel::GUIChatTimeLabel(std::shared_ptr<ChatMessage> message, int width)
    : GUILabel(std::string(), kTimeFont, width, 0, false, false, 0.f), m_message(std::move(message)) {
    // Without a message the label stays empty.
    if (!m_message) return;
    World* world = World::getInstance();
    setText(timeText(m_message->getMsgTime(), world ? world->getTimezoneOffset() : 0));
    setColor(colourOf(*m_message));
}

GUIChatTimeLabel::~GUIChatTimeLabel() = default;

std::string GUIChatTimeLabel::timeText(double msgTime, int timezoneOffset) {
    // The offset is added in seconds before the UTC conversion, so the device's own zone plays no
    // part: 45000 plus an offset of 10800 is 55800, shown as 15:30.
    const std::time_t t = static_cast<std::time_t>(Utils::serverInt(msgTime)) + timezoneOffset;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[16];
    std::snprintf(text, sizeof text, "%02i:%02i", utc.tm_hour, utc.tm_min);
    return text;
}

cocos2d::ccColor3B GUIChatTimeLabel::colourOf(const ChatMessage& message) {
    // Tested first, so a private message written by the player is red, not green.
    if (message.getChannel() == kPrivateChannel || !message.getSystem().empty()) return Gui::getNamedColor("red");
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const std::string nick = user ? user->getNick() : std::string();
    bool mine = !nick.empty() && message.getFrom() == nick;
    // An empty nick is kept out because find would locate it in any text.
    if (!mine && !nick.empty())
        for (const auto& entry : message.getTo())
            if (entry.second.find(nick) != std::string::npos) mine = true;
    if (mine) return cocos2d::ccColor3B{0, 56, 0};
    if (message.getKind() == 1) return cocos2d::ccColor3B{126, 59, 48};
    return cocos2d::ccColor3B{66, 86, 125};
}
