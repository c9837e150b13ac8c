#pragma once
// Lists of command-queue names (the fight's command filing) are built by joining lists.

#include <list>
#include <string>

/// A new list: the names of a in order, then those of b.
inline std::list<std::string> concatQueueNames(const std::list<std::string>& a,
                                               const std::list<std::string>& b) {
    std::list<std::string> result(a);
    result.insert(result.end(), b.begin(), b.end());
    return result;
}
