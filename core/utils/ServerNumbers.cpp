#include "core/utils/ServerNumbers.h"

#include <cerrno>
#include <cstdlib>

namespace Utils {

double serverDouble(double value) {
    if (std::isnan(value)) return 0.0;
    if (value > kServerDoubleLimit) return kServerDoubleLimit;
    if (value < -kServerDoubleLimit) return -kServerDoubleLimit;
    return value;
}

int serverInt(double value) {
    return serverInteger<int>(value);
}

int textInt(const std::string& text) {
    errno = 0;
    // Out of range, strtoll gives the bound of its own range, which clamps to int's.
    return clampedInteger<int>(std::strtoll(text.c_str(), nullptr, 10));
}

int secondsUntil(double moment, double now) {
    return serverInt(moment - now);
}

double growingValue(double now, double t0, double t1, double full) {
    if (!(full > 0.0)) return 0.0;
    if (full > kServerDoubleLimit) full = kServerDoubleLimit;
    if (!(now > t0)) return 0.0;
    if (!(now < t1)) return full;
    // t0 < now < t1: the share lies in (0, 1) unless the span overflows (an infinite moment).
    const double value = (now - t0) / (t1 - t0) * full;
    if (!(value >= 0.0)) return 0.0;
    return value < full ? value : full;
}

}  // namespace Utils
