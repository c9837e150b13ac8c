#pragma once
// The chat message window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class ChatMessage;

class GUIChatMessageWindow : public MainScreen::LeastWindow {
public:
    GUIChatMessageWindow() : LeastWindow("GUIChatMessageWindow", "GUIChatMessageWindow") {}

    void setMessage(const std::shared_ptr<ChatMessage>& /*message*/) { logCall("setMessage"); }
};
