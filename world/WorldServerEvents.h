#pragma once
// The world's reading of the server data (bus event 19) for the connection keeper: the server
// event of type 11 (the character entered from another computer) becomes bus event 275, the
// reply to the game-level "enter" becomes bus event 276 {"event": the EnterReply}.

#include "core/events/EventListener.h"

class WorldServerEvents : public EventListener {
public:
    /// Subscribes to bus event 19.
    WorldServerEvents();
    ~WorldServerEvents() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
};
