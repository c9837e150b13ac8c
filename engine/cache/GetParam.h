#pragma once
// Typed look-ups in parameter bags and parsed property-list dictionaries (both are string-keyed
// maps of boost::any). A missing key or a value of another type gives the default; nothing throws.

#include <memory>
#include <string>
#include <utility>

#include "core/events/EventParams.h"

template <class T>
T getParam(const EventParams& bag, const std::string& key, T defaultValue) {
    auto it = bag.find(key);
    if (it == bag.end()) return defaultValue;
    if (const T* value = boost::any_cast<T>(&it->second)) return *value;
    return defaultValue;
}

/// The same on a shared dictionary; a null dictionary gives the default.
template <class T>
T getParam(const std::shared_ptr<EventParams>& dict, const std::string& key, T defaultValue) {
    if (!dict) return defaultValue;
    return getParam<T>(*dict, key, std::move(defaultValue));
}
