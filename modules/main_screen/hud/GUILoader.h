#pragma once
// The please-wait loader: a turning gear, optionally a message with a countdown to an end time in
// server time, optionally an abort button, and with a message a dark veil over the whole screen.
// The main screen owns one ("main_gear") and drives it through showLoader and hideLoader.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrameButton;
class GUILabel;
class GUISimpleGear;

/// The message and the countdown under the gear. The countdown refreshes once a second; when the
/// end time has come it shows "(еще чуть-чуть)" and runs its time-out callback once (hiding the
/// loader through the main screen first).
class GUILoaderTimer : public GUIFrame {
public:
    GUILoaderTimer();
    ~GUILoaderTimer() override;

    static std::shared_ptr<GUILoaderTimer> create();
    void init() override;

    void start(const std::string& message, double endTime);
    void setTimeoutCallback(const std::function<void()>& callback);
    /// While visible: the countdown, refreshed once a second.
    void update(float dt) override;

    double getEndTime() const { return m_endTime; }
    const std::shared_ptr<GUILabel>& getTextLabel() const { return m_textLabel; }
    const std::shared_ptr<GUILabel>& getCountdownLabel() const { return m_countdownLabel; }
    bool hasTimeoutCallback() const { return static_cast<bool>(m_onTimeout); }

private:
    double m_endTime = 0.0;
    std::shared_ptr<GUILabel> m_textLabel;
    std::shared_ptr<GUILabel> m_countdownLabel;
    std::function<void()> m_onTimeout;
    float m_tickLeft = 1.f;
};

class GUILoader : public MainScreen::RecordableFrame {
public:
    explicit GUILoader(const std::string& name);
    ~GUILoader() override;

    static std::shared_ptr<GUILoader> create(const std::string& name);
    void init() override;

    /// Opens the loader afresh (closing it first when open). message: shown with the countdown to
    /// endTime (server seconds) and the veil; empty, the gear alone. abortable: an abort button
    /// "Прервать" that interrupts the action, closes the loader and runs the callback; without it
    /// the loader lets clicks through. The callback is also the countdown's time-out.
    void show(const std::string& message, double endTime, bool abortable,
              const std::function<void()>& callback);

    /// With a message: the veil first, then the frame.
    void visit() override;
    /// Drops the abort button.
    void onClose() override;

    const std::shared_ptr<GUISimpleGear>& getGear() const { return m_gear; }
    const std::shared_ptr<GUILoaderTimer>& getTimer() const { return m_timer; }
    const std::shared_ptr<GUIFrameButton>& getAbortButton() const { return m_abortButton; }
    bool hasText() const { return m_hasText; }

    /// The veil's time: 0.525 black while open.
    static constexpr float kVeilTime = 0.0625f;

private:
    static void onAbort(const std::weak_ptr<GUILoader>& loader, const std::function<void()>& callback);

    std::shared_ptr<GUISimpleGear> m_gear;
    std::shared_ptr<GUILoaderTimer> m_timer;
    std::shared_ptr<GUIFrameButton> m_abortButton;
    bool m_hasText = false;
};
