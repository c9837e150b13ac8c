#include "core/events/Model.h"

#include <memory>

#include "core/events/BusEventIds.h"
#include "core/events/Updater.h"
#include "core/process/TeardownTrace.h"

namespace {

// Process-wide instance holders of the bus and the frame-time dispatcher. They are constructed
// with a high init priority, so they are destroyed after every other static object and every
// function-local static: listeners that unsubscribe in their destructors at exit still find the
// bus.
struct BusHolders {
    std::shared_ptr<Model> model;
    std::shared_ptr<Updater> updater;
    BusHolders() {}  // not constexpr: forces the prioritised dynamic initialisation
};
BusHolders g_busHolders __attribute__((init_priority(101)));

}  // namespace

Model* Model::getInstance() {
    if (!g_busHolders.model) g_busHolders.model = std::make_shared<Model>();
    return g_busHolders.model.get();
}

Model::~Model() {
    Utils::traceTeardown("Model");
    m_queue.clear();
}

void Model::post(int eventId, const EventParams& params) {
    m_queue.emplace_back(eventId, params);
}

void Model::flush() {
    while (!m_queue.empty()) {
        // Taken off the queue before delivery, so a listener that throws cannot make the same
        // event come back at every later flush.
        std::pair<int, EventParams> entry = std::move(m_queue.front());
        m_queue.pop_front();
        dispatch(entry.first, entry.second);  // the virtual slot
    }
}

Updater* Updater::getInstance() {
    if (!g_busHolders.updater) g_busHolders.updater = std::make_shared<Updater>();
    return g_busHolders.updater.get();
}

void Updater::update(float dt) {
    EventParams params;
    params.emplace("time", boost::any(dt));
    dispatch(BusEvent::kFrameTime, params);
}
