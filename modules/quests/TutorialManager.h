#pragma once
// The tutorial manager: runs the records of "clientTutorials" one at a time on the main screen's
// tutorial pad, chains them through "nextTutorialId" with their start conditions and delays,
// reports their steps to the server and remembers the started ones in the player's "tutorials"
// setting. Main thread only.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventListener.h"

class ModuleAction;
struct Tutorial;

class TutorialManager : public EventListener {
public:
    /// The manager, made on first use and subscribed to the connection reset (bus 298).
    static TutorialManager* getInstance();

    /// Starts the record of that name; forced skips the level, admin and done tests, sends no
    /// "steps" and marks nothing. A running record is replaced.
    void startTutorial(const std::string& name, bool forced);
    /// Whether the record may start now: never while one runs; true for a name without a record.
    bool canStartTutorial(const std::string& name);
    /// Whether the player's "tutorials" setting marks the name as done.
    bool isTutorialDone(const std::string& name) const;
    bool isRunning() const { return !m_currentTutorial.empty(); }
    /// Whether the main screen's tutorial pad is open (or forced by setPadShown).
    bool isPadShown() const;
    /// Ends the current record and makes its "nextTutorialId" the pending one (called by the pad).
    void nextStep();
    /// Ends everything at once; sends and marks nothing.
    void stop();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::string& getCurrentTutorial() const { return m_currentTutorial; }
    const std::string& getPendingTutorial() const { return m_pendingTutorial; }
    float getPendingDelay() const { return m_pendingDelay; }

    // Test seams.
    /// true makes isRunning true as a running record would (the current name becomes a marker no
    /// record has); false clears it.
    void setRunning(bool running);
    /// Forces isPadShown true while set.
    void setPadShown(bool shown) { m_padForced = shown; }
    /// Keeps every startTutorial call (name, forced) made while it is attached, from its
    /// construction to its destruction; with none attached nothing is kept. A newer recorder
    /// receives until it is gone.
    class StartRecorder {
    public:
        StartRecorder();
        ~StartRecorder();
        StartRecorder(const StartRecorder&) = delete;
        StartRecorder& operator=(const StartRecorder&) = delete;
        /// The start requests, oldest first.
        const std::vector<std::pair<std::string, bool>>& requests() const { return m_requests; }
        void clear() { m_requests.clear(); }

    private:
        friend class TutorialManager;
        std::vector<std::pair<std::string, bool>> m_requests;
        StartRecorder* m_previous = nullptr;
    };

    /// The running marker of setRunning.
    static const char* const kRunningMarker;

private:
    TutorialManager();

    void showCurrent();
    void runActions(const std::list<ModuleAction>& actions, bool initial);
    void startPending();
    void cancelPending();
    void postBlockUI(bool on);
    void subscribeFrames();
    void unsubscribeFrames();
    bool levelAndAdminAllow(const Tutorial& record) const;

    std::string m_currentTutorial;
    std::string m_pendingTutorial;
    float m_pendingDelay = 0.f;
    bool m_pendingCanStart = false;
    bool m_padForced = false;
    bool m_framesSubscribed = false;
};
