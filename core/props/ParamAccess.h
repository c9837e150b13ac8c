#pragma once
// Access to event parameters and the text view of an AMF value.

#include <map>
#include <memory>
#include <string>

#include "core/events/EventParams.h"

namespace core {
class Amf;
}
class BaseEvent;

/// The server event stored under the key (bus event 19 carries it under "evt"); the default
/// when the key is absent, holds nothing or holds another type. Never throws.
std::shared_ptr<BaseEvent> getEventParam(const EventParams& params, const std::string& key,
                                         std::shared_ptr<BaseEvent> defaultValue);

/// Texts of an AMF value: with elements, each element under its decimal index (members then
/// ignored); otherwise each member under its key; any other value gives an empty map.
/// Values are core::Amf::toString of each entry.
std::map<std::string, std::string> amfToStringMap(const core::Amf& value);
