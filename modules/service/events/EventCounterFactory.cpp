/*
 * Picks the counter class from the type text of the template and returns it already initialised,
 * so callers handle each kind through the base pointer. A null template or an unknown type gives
 * null, which the caller must check.
 */
#include "modules/service/events/EventCounterParts.h"
#include "modules/service/events/GUIBalanceEventCounter.h"
#include "modules/service/events/GUIProgressEventCounter.h"
#include "modules/service/events/GUITextEventCounter.h"
#include "modules/service/events/GUITimeEventCounter.h"

using namespace EventCounterParts;

namespace {

template <class T>
std::shared_ptr<GUIBaseEventCounter> make(int eventId, const EventCounter* tpl, int width) {
    auto counter = std::make_shared<T>(eventId, tpl, width);
    // init() runs after construction has finished, so a counter is never handed out before its
    // setup has run. A new type needs its own line in the chain below.
    counter->init();
    return counter;
}
}  // namespace

std::shared_ptr<GUIBaseEventCounter> createEventCounter(int eventId, const EventCounter* tpl, int width) {
    if (!tpl) return nullptr;
    const std::string& type = tpl->m_fields.getString(kCounterType);
    if (type == "progress") return make<GUIProgressEventCounter>(eventId, tpl, width);
    if (type == "balance") return make<GUIBalanceEventCounter>(eventId, tpl, width);
    if (type == "text") return make<GUITextEventCounter>(eventId, tpl, width);
    if (type == "timer") return make<GUITimeEventCounter>(eventId, tpl, width);
    return nullptr;
}
