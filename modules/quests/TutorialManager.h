#pragma once
// The tutorial manager: runs one tutorial at a time. Main thread only.

#include <string>
#include <utility>
#include <vector>

class TutorialManager {
public:
    static TutorialManager* getInstance();

    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    /// Ends the running tutorial.
    void stop() { m_running = false; }
    /// Whether the tutorial pad is on screen.
    bool isPadShown() const { return m_padShown; }
    void setPadShown(bool shown) { m_padShown = shown; }

    /// Whether the saved user setting marks the tutorial as done (none are saved yet).
    bool isTutorialDone(const std::string& /*name*/) const { return false; }
    /// Whether the named tutorial may start now: not while another one runs.
    bool canStartTutorial(const std::string& /*name*/) const { return !m_running; }
    /// Starts the named tutorial; forced skips the level and done checks. Only recorded so far.
    void startTutorial(const std::string& name, bool forced) { m_startRequests.emplace_back(name, forced); }
    /// Every startTutorial call, oldest first.
    const std::vector<std::pair<std::string, bool>>& getStartRequests() const { return m_startRequests; }
    void clearStartRequests() { m_startRequests.clear(); }

private:
    TutorialManager() = default;

    bool m_running = false;
    bool m_padShown = false;
    std::vector<std::pair<std::string, bool>> m_startRequests;
};
