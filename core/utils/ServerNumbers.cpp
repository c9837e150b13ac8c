#include "core/utils/ServerNumbers.h"

#include <climits>
#include <cmath>

namespace Utils {

int serverInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int secondsUntil(double moment, double now) {
    return serverInt(moment - now);
}

}  // namespace Utils
