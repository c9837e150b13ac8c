#include "core/utils/Countdown.h"

#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"

namespace Utils {

void Countdown::start(double end) {
    m_end = end;
    m_secondsLeft = secondsUntil(end, serverTime());
}

void Countdown::stop() {
    m_secondsLeft = 0;
    m_end = 0;
}

void Countdown::update() {
    if (!(m_end > 0)) return;
    const double d = m_end - serverTime();
    if (d > 0) {
        const int whole = serverInt(d);
        const int s = whole + (whole < 2147483647 ? 1 : 0);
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
