/*
 * Registers itself with the Model singleton for chosen event ids and keeps what arrives, so that a
 * test can query it afterwards by id or, for log records, by source.
 */
#pragma once
// A listener that collects the bus events it is registered for, in order of delivery.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"

namespace qm::test {

class BusRecorder : public EventListener {
public:
    // Events delivered before construction, or with an id not listed here, are not recorded;
    // records() therefore finds nothing unless BusEvent::kLogRecord is among the ids.
    explicit BusRecorder(std::initializer_list<int> ids) {
        for (int id : ids) Model::getInstance()->addListener(id, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        events.emplace_back(eventId, params);
    }
    std::vector<EventParams> of(int id) const {
        std::vector<EventParams> out;
        for (const auto& e : events)
            if (e.first == id) out.push_back(e.second);
        return out;
    }
    std::size_t count(int id) const { return of(id).size(); }

    /// Log records (event 272) whose source starts with the text.
    std::vector<std::shared_ptr<Varnok::Log::Record>> records(const std::string& sourcePrefix) const {
        std::vector<std::shared_ptr<Varnok::Log::Record>> out;
        for (const auto& params : of(BusEvent::kLogRecord)) {
            auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
            // Compares just the first characters: the prefix "Net" accepts the source "Network",
            // while a source shorter than the prefix does not match.
            if (record->getSource()->compare(0, sourcePrefix.size(), sourcePrefix) == 0)
                out.push_back(record);
        }
        return out;
    }

    std::vector<std::pair<int, EventParams>> events;
};

}  // namespace qm::test
