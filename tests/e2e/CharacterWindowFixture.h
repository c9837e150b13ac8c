#pragma once
// The character window's end-to-end tests: a signed-in player on the location screen, the alerts
// it is shown recorded, and the helpers the tests drive the window with.

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/character/GUIPersWindow.h"
#include "tests/e2e/LocationScreenFixture.h"

namespace qm::test {

class CharacterWindowEndToEnd : public EndToEndOnLocation {
protected:
    CharacterWindowEndToEnd(const char* windowTitle, std::string picturePrefix)
        : EndToEndOnLocation(windowTitle, std::move(picturePrefix)) {
        stepsLimit = std::chrono::seconds(30);
    }

    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    std::shared_ptr<GUIPersWindow> persWindow() const { return gui() ? gui()->getPersWindow() : nullptr; }
    /// Whether the double answered `cmd` (with `part` in its line) after server line `from`.
    bool received(const std::string& cmd, std::size_t from, const std::string& part = "") const {
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
                lines[i].find(part) != std::string::npos)
                return true;
        return false;
    }
    /// How often the double served the file at `path`.
    int fetched(const std::string& path) const {
        int n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind("http GET /" + path, 0) == 0) ++n;
        return n;
    }
};

}  // namespace qm::test
