#pragma once
// A counting timer label: counts down to zero or up, shown in one of the modes below. Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/GUIWidget.h"

class GUILabel;

class GUITimer : public GUIWidget {
public:
    GUITimer(const std::string& prefix, const std::string& fontPath);
    ~GUITimer() override;
    static std::shared_ptr<GUITimer> create(const std::string& prefix, const std::string& fontPath);

    void update(float dt) override;

    void start(bool countdown);
    void stop() { m_running = false; }
    void setTime(double seconds);
    /// 0 "1d, 2h" / "3h, 4m" / "5m, 6s"; 1 seconds of the minute; 2 mm:ss; 3 hh:mm:ss; 4 hh:mm.
    void setMode(int mode);
    void setTextColor(const cocos2d::ccColor3B& colour);
    void setTextOpacity(std::uint8_t opacity);

    bool isRunning() const { return m_running; }
    double getTime() const { return m_seconds; }
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    void redraw();

    bool m_running = false;
    double m_seconds = 0.0;
    int m_mode = 0;
    bool m_countdown = true;
    std::string m_prefix;
    std::string m_font;
    std::shared_ptr<GUILabel> m_label;
};
