/*
 * Filters the server data arriving on the Model bus and posts two cases back to the same bus as
 * events of their own, keeping no state between calls.
 */
#include "world/WorldServerEvents.h"

#include <memory>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/sender/ConnectionKeeper.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/Replies.h"

WorldServerEvents::WorldServerEvents() {
    Model::getInstance()->addListener(BusEvent::kServerData, this);
}

WorldServerEvents::~WorldServerEvents() {
    removeFromAllDispatchers();
}

void WorldServerEvents::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != BusEvent::kServerData) return;
    const auto it = params.find("evt");
    if (it == params.end()) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a shared_ptr to a derived event type would be dropped here too.
    const auto* event = boost::any_cast<std::shared_ptr<BaseEvent>>(&it->second);
    if (!event || !*event) return;
    if ((*event)->getType() == NewLogin::kType) {
        Model::getInstance()->post(BusEvent::kSignedInElsewhere, EventParams());
    } else if ((*event)->getType() == EnterReply::kType) {
        if (auto reply = std::dynamic_pointer_cast<EnterReply>(*event)) {
            EventParams out;
            out["event"] = reply;
            Model::getInstance()->post(BusEvent::kEnterReply, out);
        }
    }
}
