/*
 * Gathers the event headers and the test fixtures behind one include, and gives tests a helper
 * that sends a set of members through the server event factory.
 */
#pragma once
#include "protocol/events/AccountEvents.h"
#include "protocol/events/ClanEvents.h"
#include "protocol/events/EventFactory.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/FightEvents.h"
#include "protocol/events/ModerationEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/PartyEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/ShipEvents.h"
#include "protocol/events/TradeEvents.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "protocol/events/tests/Fixtures.h"

#include <memory>
#include <stdexcept>

namespace qm::test {

/// The server event of that "evt" built by the factory from the members (with a "seq").
inline std::shared_ptr<BaseEvent> serverEvent(const char* evt, core::Amf members) {
    // Both assignments replace whatever the caller passed under these names.
    members["evt"] = core::Amf(evt);
    members["seq"] = core::Amf(4);
    std::shared_ptr<BaseEvent> event = createServerEvent(members);
    // Throwing here ends the test before a caller can dereference a null event.
    if (!event) throw std::runtime_error("no event");
    return event;
}

}  // namespace qm::test
