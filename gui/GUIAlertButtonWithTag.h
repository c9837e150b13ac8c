#pragma once
// The description of one alert button. A button without its own callback reports its tag to
// the main screen (code 323); one with a toggle callback is a check box that reports its state.

#include <functional>
#include <optional>
#include <string>
#include <utility>

struct GUIAlertButtonWithTag {
    GUIAlertButtonWithTag() = default;
    /// `second`: 0 leaves the close flag absent; a set low byte makes it present, with the
    /// value of the second byte (1: present and false, the button keeps the alert open).
    GUIAlertButtonWithTag(std::function<void()> callback, std::string text, std::string style, int tag,
                          int second = 0)
        : callback(std::move(callback)),
          text(std::move(text)),
          style(std::move(style)),
          tag(tag),
          second(second) {
        if ((second & 0xff) != 0) closeFlag = ((second >> 8) & 0xff) != 0;
    }

    /// A check-box entry: starts in `state`, reports every change to `onToggle`.
    static GUIAlertButtonWithTag makeToggle(std::function<void(bool)> onToggle, std::string text,
                                            bool state) {
        GUIAlertButtonWithTag entry(nullptr, std::move(text), "", 0);
        entry.toggleCallback = std::move(onToggle);
        entry.toggleState = state;
        return entry;
    }

    const std::optional<bool>& getCloseFlag() const { return closeFlag; }
    void setCloseFlag(bool close) { closeFlag = close; }

    std::function<void()> callback;
    std::string text;
    std::string style;  // colour style name: "Green", "Red"
    int tag = 0;
    int second = 0;
    std::function<void(bool)> toggleCallback;
    bool toggleState = false;
    /// When present, decides alone whether a callback button closes the alert.
    std::optional<bool> closeFlag;
};
