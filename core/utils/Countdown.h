#pragma once
// A countdown towards a moment of the server clock; the owner drives it once per frame.

#include <functional>

namespace Utils {

class Countdown {
public:
    Countdown() = default;

    void setOnTick(std::function<void(int)> fn) { m_onTick = std::move(fn); }
    void setOnFinished(std::function<void()> fn) { m_onFinished = std::move(fn); }

    /// Starts towards the end moment (server-clock seconds); calls nothing.
    void start(double end);
    /// Stops without calling anything.
    void stop();
    bool isRunning() const { return m_end > 0; }
    int getSecondsLeft() const { return m_secondsLeft; }

    /// Reports each whole second left (rounded up) below the last one, then the end once.
    void update();

private:
    std::function<void(int)> m_onTick;
    std::function<void()> m_onFinished;
    double m_end = 0;
    int m_secondsLeft = 0;
};

}  // namespace Utils
