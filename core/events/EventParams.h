#pragma once
// The parameter bag of every event: text keys, values of any type.
// Which keys and value types an event carries is fixed per event id by its sender
// (event 0 carries "time" as a float). boost::any access is by exact type.

#include <string>
#include <unordered_map>

#include <boost/any.hpp>

using EventParams = std::unordered_map<std::string, boost::any>;
