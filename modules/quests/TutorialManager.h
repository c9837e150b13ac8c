#pragma once
// The tutorial manager: runs one tutorial at a time. Main thread only.

class TutorialManager {
public:
    static TutorialManager* getInstance();

    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    /// Ends the running tutorial.
    void stop() { m_running = false; }

private:
    TutorialManager() = default;

    bool m_running = false;
};
