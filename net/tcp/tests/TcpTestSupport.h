#pragma once
// Pieces shared by the TCP transport tests: the network thread, a main-thread pump and a
// handler that records what its sessions report.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/amf/Amf.h"
#include "core/thread/MainThreadQueue.h"
#include "net/manager/NetworkManager.h"
#include "net/session/Session.h"
#include "net/session/SessionHandler.h"

namespace tcptest {

using namespace std::chrono_literals;

inline void startNetwork()
{
    MainThreadQueue::getInstance();  // the test thread is the main thread
    Varnok::Network::NetworkManager::getInstance();
}

/// Drains the main-thread queue until pred() holds; false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = 10s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MainThreadQueue::getInstance()->drain();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
}

/// Drains the main-thread queue for a while.
inline void pumpFor(std::chrono::milliseconds duration)
{
    pumpUntil([] { return false; }, duration);
}

struct Outcome {
    std::string kind;  // "open", "amf", "error"
    std::shared_ptr<core::Amf> value;
    std::error_condition condition;
};

class RecordingHandler : public Varnok::Network::AmfSessionHandler {
public:
    void onOpen(const std::shared_ptr<Varnok::Network::Session>&, const std::error_condition& c) override
    {
        add({"open", nullptr, c});
    }
    void onError(const std::shared_ptr<Varnok::Network::Session>&, const std::error_condition& c) override
    {
        add({"error", nullptr, c});
    }
    void onAmf(const std::shared_ptr<core::Amf>& v, const std::shared_ptr<Varnok::Network::Session>&,
               const std::error_condition& c) override
    {
        add({"amf", v, c});
    }

    std::vector<Outcome> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcomes;
    }
    std::vector<Outcome> of(const std::string& kind) const
    {
        std::vector<Outcome> out;
        for (auto& o : all())
            if (o.kind == kind)
                out.push_back(o);
        return out;
    }
    bool waitFor(const std::string& kind, std::size_t n, std::chrono::milliseconds timeout = 10s) const
    {
        return pumpUntil([&] { return of(kind).size() >= n; }, timeout);
    }

private:
    void add(Outcome o)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcomes.push_back(std::move(o));
    }
    mutable std::mutex m_mutex;
    std::vector<Outcome> m_outcomes;
};

inline bool isCondition(const std::error_condition& c, const char* category, int value)
{
    return c.value() == value && std::string(c.category().name()) == category;
}

}  // namespace tcptest
