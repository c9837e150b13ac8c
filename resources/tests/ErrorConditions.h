#pragma once
// The error condition a resource failure carries, compared by category name and value.

#include <string>
#include <system_error>

namespace qm::test {

inline bool isCondition(const std::error_condition& c, const char* category, int value) {
    return std::string(c.category().name()) == category && c.value() == value;
}

}  // namespace qm::test
