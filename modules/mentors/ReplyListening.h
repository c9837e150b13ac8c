#pragma once
// The mentors' pages and the question form wait for the reply to their last command.

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"

namespace Mentors {

/// Subscribes `listener` to the command replies (`on`) or unsubscribes it; `listening` holds
/// whether it is subscribed, so that each way happens once.
inline void listenForReply(EventListener* listener, bool& listening, bool on) {
    if (on == listening) return;
    listening = on;
    if (on)
        Model::getInstance()->addListener(BusEvent::kCommandReply, listener);
    else
        Model::getInstance()->removeListener(BusEvent::kCommandReply, listener);
}

}  // namespace Mentors
