#pragma once
// Watches the game connection while the player is in the game and walks the player through
// its failures. The world creates one and replaces it on every restart. Main thread only.
//
// For now it only records the failures the game clients hand it; the dialogs, the re-entry
// and the TCP-to-HTTP fallback join it here.

#include <system_error>

#include "core/events/EventListener.h"

class ConnectionKeeper : public EventListener {
public:
    ConnectionKeeper() = default;
    ~ConnectionKeeper() override = default;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// A failure of the game connection (session error, ping time-out); the game clients call
    /// it on the main thread, once per failure.
    virtual void onNetworkError(const std::error_condition& condition);
};
