#pragma once
// The time column of one chat line: "HH:MM" of the message in the server's zone, coloured by who
// wrote it and to whom. A click opens the message window (the chat panel handles it).

#include <memory>

#include "gui/GUILabel.h"

class ChatMessage;

class GUIChatTimeLabel : public GUILabel {
public:
    GUIChatTimeLabel(std::shared_ptr<ChatMessage> message, int width);
    ~GUIChatTimeLabel() override;

    const std::shared_ptr<ChatMessage>& getMessage() const { return m_message; }

    /// "%02i:%02i" of the message time plus the zone offset, taken as UTC.
    static std::string timeText(double msgTime, int timezoneOffset);
    /// Red for private and system lines, green for the player's own and those naming the player,
    /// the kind-1 colour, else blue.
    static cocos2d::ccColor3B colourOf(const ChatMessage& message);

private:
    std::shared_ptr<ChatMessage> m_message;
};
