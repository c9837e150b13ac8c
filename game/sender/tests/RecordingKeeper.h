#pragma once
// A connection keeper that only records the network errors it is told about.

#include <system_error>
#include <vector>

#include "game/sender/ConnectionKeeper.h"

class RecordingKeeper : public ConnectionKeeper {
public:
    void onNetworkError(const std::error_condition& condition) override { errors.push_back(condition); }
    std::vector<std::error_condition> errors;
};
