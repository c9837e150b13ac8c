#include "core/utils/Countdown.h"

#include "core/utils/Hooks.h"

namespace Utils {

namespace {
int truncateToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

void Countdown::start(double end) {
    m_end = end;
    m_secondsLeft = truncateToInt(end - serverTime());
}

void Countdown::stop() {
    m_secondsLeft = 0;
    m_end = 0;
}

void Countdown::update() {
    if (!(m_end > 0)) return;
    const double d = m_end - serverTime();
    if (d > 0) {
        const int s = truncateToInt(d) + (truncateToInt(d) < 2147483647 ? 1 : 0);
        if (s < m_secondsLeft) {
            m_secondsLeft = s;
            if (m_onTick) m_onTick(s);
        }
        if (m_secondsLeft != 0) return;
    } else {
        m_secondsLeft = 0;
        m_end = 0;
    }
    if (m_onFinished) {
        auto fn = std::move(m_onFinished);
        m_onFinished = nullptr;
        fn();
    }
}

}  // namespace Utils
