#pragma once
// A character's health outside a fight, kept as the pair the client reads ("hpT0", "hpT1"):
// 0 up to T0, full ("maxHp") after T1, rising linearly between. A fight starts with the health
// of its moment and leaves the health it ended with, which then fills up on the double's clock.

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;

/// The character's health at the server time, as the client computes it from the pair.
int healthAt(const Character& c, double now);
/// The pair that leaves `hp` (limited to 0..maxHp) at `now` and fills up from there; (0, 0) for
/// full health, as an older file keeps it.
struct HealthTimes {
    double t0 = 0;
    double t1 = 0;
};
HealthTimes healthTimesFor(int hp, double now);
/// Keeps `hp` as the character's health at `now`; false when that changes nothing kept.
bool setHealth(Character& c, int hp, double now);
/// The character's pair as "hpT0" and "hpT1" of a "userInfo" (a full character: both 0).
void addHealthFields(core::Amf& info, const Character& c, double now);
/// A "userInfo" that carries only the character's health pair.
core::Amf healthInfoEvent(const Character& c, double now);

}  // namespace qm::devserver
