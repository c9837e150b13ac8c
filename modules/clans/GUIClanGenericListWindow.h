#pragma once
// The clan list window. Placeholder panel: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include <functional>

class BaseUser;

class GUIClanGenericListWindow : public MainScreen::LeastPanel {
public:
    GUIClanGenericListWindow() : LeastPanel("GUIClanGenericListWindow", "GUIClanGenericListWindow") {}

    /// The rank picker (title "Звания") for the member.
    void setupRankChoice(const std::shared_ptr<BaseUser>& /*member*/, const std::string& first,
                         const std::string& second) {
        logCall("setupRankChoice", first + "," + second);
    }
    /// The leader picker (title "Лидер"); the callback receives the chosen one.
    void setupLeaderChoice(const std::string& text, std::function<void(const std::string&)> /*callback*/) {
        logCall("setupLeaderChoice", text);
    }
};
