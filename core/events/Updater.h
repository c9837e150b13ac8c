#pragma once
// The dispatcher of the per-frame time event 0 {"time": float seconds}.

#include "core/events/EventDispatcher.h"
#include "core/events/EventListener.h"

class Updater : public EventDispatcher {
public:
    /// The frame-time dispatcher, created on first call.
    static Updater* getInstance();

    Updater() = default;

    /// Dispatches event 0 with {"time": dt} (a float) at once.
    void update(float dt);
};
