#include "devserver/server/Health.h"

#include <algorithm>
#include <cmath>

#include "devserver/content/HealthFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"

namespace qm::devserver {

int healthAt(const Character& c, double now) {
    const int max = devcontent::kMaxHp;
    if (c.hpT0 >= now) return 0;
    if (now > c.hpT1) return max;
    return static_cast<int>((now - c.hpT0) * max / (c.hpT1 - c.hpT0));
}

HealthTimes healthTimesFor(int hp, double now) {
    const int max = devcontent::kMaxHp;
    hp = std::clamp(hp, 0, max);
    // Full: a pair long past (the client reads 0 at "hpT0" itself, so not now).
    if (hp == max) return {};
    const double fill = serverClock().span(devcontent::kHealthFillSeconds);
    // A hundredth of a point more, so that the truncating reading gives `hp` at once.
    const double t0 = now - fill * (hp + 0.01) / max;
    return {t0, t0 + fill};
}

bool setHealth(Character& c, int hp, double now) {
    const HealthTimes times = healthTimesFor(hp, now);
    if (times.t0 == c.hpT0 && times.t1 == c.hpT1) return false;
    c.hpT0 = times.t0;
    c.hpT1 = times.t1;
    return true;
}

void addHealthFields(core::Amf& info, const Character& c, double now) {
    const HealthTimes times = c.hpT1 > now ? HealthTimes{c.hpT0, c.hpT1} : HealthTimes{};
    info["hpT0"] = times.t0;
    info["hpT1"] = times.t1;
}

core::Amf healthInfoEvent(const Character& c, double now) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    addHealthFields(info, c, now);
    return info;
}

}  // namespace qm::devserver
