#pragma once
// A session handler that records what its sessions report, for the transport tests. Header-only:
// it needs the transport library, which only the tests that include it link.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/amf/Amf.h"
#include "net/session/Session.h"
#include "net/session/SessionHandler.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test {

struct SessionOutcome {
    std::string kind;  // "open", "amf", "complete", "error"
    std::shared_ptr<core::Amf> value;
    std::error_condition condition;
};

/// Records every notification, in order; safe to read from the test thread.
class RecordingSessionHandler : public Varnok::Network::AmfSessionHandler {
public:
    void onOpen(const std::shared_ptr<Varnok::Network::Session>&, const std::error_condition& c) override {
        add({"open", nullptr, c});
    }
    void onComplete(const std::shared_ptr<Varnok::Network::Session>&) override {
        add({"complete", nullptr, {}});
    }
    void onError(const std::shared_ptr<Varnok::Network::Session>&, const std::error_condition& c) override {
        add({"error", nullptr, c});
    }
    void onAmf(const std::shared_ptr<core::Amf>& v, const std::shared_ptr<Varnok::Network::Session>&,
               const std::error_condition& c) override {
        add({"amf", v, c});
    }

    std::vector<SessionOutcome> all() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcomes;
    }
    std::vector<SessionOutcome> of(const std::string& kind) const {
        std::vector<SessionOutcome> out;
        for (auto& o : all())
            if (o.kind == kind) out.push_back(o);
        return out;
    }
    /// Drains the main-thread queue until `n` outcomes of the kind have come; false after the
    /// time-out.
    bool waitFor(const std::string& kind, std::size_t n,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        return pumpUntil(
            drainMainThread, [&] { return of(kind).size() >= n; }, timeout, std::chrono::milliseconds(2));
    }

private:
    void add(SessionOutcome o) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcomes.push_back(std::move(o));
    }
    mutable std::mutex m_mutex;
    std::vector<SessionOutcome> m_outcomes;
};

/// True when the condition has the value in the named category.
inline bool isCondition(const std::error_condition& c, const char* category, int value) {
    return c.value() == value && std::string(c.category().name()) == category;
}

}  // namespace qm::test
