#pragma once
// Builds typed server events and replies from the AMF objects the game server sends.

#include <memory>
#include <string>

#include "protocol/events/BaseEvent.h"

/// Deepest accepted nesting of "events" collections inside one message (the message's own
/// "events" is level 1).
constexpr int kMaxEventNesting = 32;

/// The event of one event object, chosen by its "evt" name (exact match); empty when the object
/// has no "evt" or the name is unknown.
std::shared_ptr<BaseEvent> createServerEvent(const core::Amf& event);

/// The events of an "events" collection in ascending key order (dense positions, or members
/// whose names are decimal integers), each stamped with the server time and its key; nested
/// "events" become the event's sub-events. Never null. Collections nested deeper than
/// kMaxEventNesting levels are not built (the event keeps no sub-events).
BaseEventListPtr parseServerEvents(const core::Amf& events, double serverTime);

/// The reply to a command, chosen by the command name (CommonReply for any other name), built
/// from the whole response; its "evt" is the command name. Never empty.
std::shared_ptr<BaseEvent> createReply(const std::string& command, const core::Amf& response);

/// The nesting depth of an "events" collection (0 when it holds no entry), counted up to
/// limit + 1 at most.
int eventNestingDepth(const core::Amf& events, int limit = kMaxEventNesting);
