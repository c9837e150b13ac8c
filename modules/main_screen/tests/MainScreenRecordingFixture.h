#pragma once
// The player's model with its main screen, whose window calls and the URLs it opens in the
// browser are recorded between startRecording and stopRecording.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {

class MainScreenRecordingFixture : public UserModelFixture {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    /// From here on: URLs and window calls recorded (the recorder emptied), no alerts so far.
    void startRecording() {
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        callRecorder.clear();
        callRecorder.attach();
        alerts.clear();
    }
    /// Stops both recordings and tears the main screen down.
    void stopRecording() {
        callRecorder.detach();
        callRecorder.clear();
        Platform::setUrlOpener(nullptr);
        gui->setState(MainGUI::kStateTornDown);
    }

    /// Every logged call but lifetime ones and those of the skipped operations, as "class op args".
    std::vector<std::string> loggedCalls(const std::vector<std::string>& skippedOps = {}) {
        std::vector<std::string> out;
        for (const MainScreen::WindowCall& call : callRecorder.calls()) {
            if (call.op == "create" || call.op == "destroy" || call.op == "construct") continue;
            if (std::find(skippedOps.begin(), skippedOps.end(), call.op) != skippedOps.end()) continue;
            out.push_back(call.cls + " " + call.op + (call.args.empty() ? "" : " " + call.args));
        }
        return out;
    }

    std::vector<std::string> urls;
};

}  // namespace qm::test
