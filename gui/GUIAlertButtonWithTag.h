#pragma once
// The description of one alert button. A button without its own callback reports its tag to
// the main screen (code 323).

#include <functional>
#include <string>
#include <utility>

struct GUIAlertButtonWithTag {
    GUIAlertButtonWithTag() = default;
    GUIAlertButtonWithTag(std::function<void()> callback, std::string text, std::string style, int tag,
                          int second = 0)
        : callback(std::move(callback)),
          text(std::move(text)),
          style(std::move(style)),
          tag(tag),
          second(second) {}

    std::function<void()> callback;
    std::string text;
    std::string style;  // colour style name: "Green", "Red"
    int tag = 0;
    int second = 0;
};
