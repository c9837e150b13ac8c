#pragma once
// Uses of the templates behind the bus parameters (the map of names to boost::any values and the
// casts of its usual values) that most sources instantiate. Only the precompiled headers of the
// test build include this file: the instances are made once, when the header is built, and
// compiled once, into its object, instead of again in every unity batch. Nothing calls it.

#include <string>
#include <utility>

#include <boost/any.hpp>

#include "core/events/EventParams.h"

namespace core::instances {

/// The casts of a parameter to T, by value, by reference and by pointer.
template <class T>
void castParam(boost::any& value) {
    (void)boost::any_cast<T>(value);
    (void)boost::any_cast<const T&>(static_cast<const boost::any&>(value));
    (void)boost::any_cast<T>(&value);
    (void)boost::any_cast<T>(static_cast<const boost::any*>(&value));
}

inline void instantiateEventParams() {
    std::string name;
    EventParams params{{"a", 0}, {"b", std::string()}};
    params["a"] = 1;
    params[std::move(name)] = true;
    params.emplace("c", 0.0);
    params.insert({"d", 0});
    (void)params.find("a");
    (void)params.count("a");
    (void)params.at("a");
    EventParams copy(params);
    copy = params;
    copy.erase("a");
    castParam<int>(params["a"]);
    castParam<bool>(params["a"]);
    castParam<double>(params["a"]);
    castParam<std::string>(params["a"]);
}

}  // namespace core::instances
