/*
 * Keeps a mutex-guarded vector of calls; runAll() and clear() swap it into a local vector under
 * the lock, then run or destroy the calls with the lock released, so a call may itself use this
 * list.
 */
#include "modules/login/DeferredCalls.h"

#include <exception>
#include <string>

#include "core/log/Logger.h"

namespace {

void logError(const std::string& message) {
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "DeferredCalls", message);
}

}  // namespace

DeferredCalls* DeferredCalls::getInstance() {
    static DeferredCalls instance;
    return &instance;
}

void DeferredCalls::add(std::function<void()> call) {
    if (!call) {
        logError("an empty call was not queued");
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void DeferredCalls::runAll() {
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_calls);
    }
    for (auto& call : taken) {
        try {
            call();
        } catch (const std::exception& e) {
            logError(std::string("a deferred call failed: ") + e.what());
        } catch (...) {
            logError("a deferred call failed");
        }
    }
}

void DeferredCalls::clear() {
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The local vector is declared outside the block, so the calls are destroyed after the
        // unlock; a captured object whose destructor calls add() would otherwise lock m_mutex
        // twice on one thread.
        taken.swap(m_calls);
    }
}

std::size_t DeferredCalls::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}
