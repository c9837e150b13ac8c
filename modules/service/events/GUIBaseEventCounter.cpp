/*
 * Gives a counter its own copy of the template and a vertical frame of fixed width, and looks the
 * event up afresh on each call instead of keeping a pointer to it.
 */
#include "modules/service/events/GUIBaseEventCounter.h"

#include "gui/GuiUnits.h"
#include "modules/service/events/ActiveEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

GUIBaseEventCounter::GUIBaseEventCounter(int eventId, const EventCounter* tpl, int width)
    : m_eventId(eventId), m_record(tpl ? std::optional<EventCounter>(*tpl) : std::nullopt) {
    if (m_record) m_template = &*m_record;
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(4.f));
}

GUIBaseEventCounter::~GUIBaseEventCounter() = default;

const ActiveEventVO* GUIBaseEventCounter::findEvent() const {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    // Null as well while there is no world or no player, so callers need just one check.
    return user ? user->getActiveEvents().find(m_eventId) : nullptr;
}
