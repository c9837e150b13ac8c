#pragma once
// The login module's list of calls deferred to a later frame.

#include <functional>
#include <vector>

class DeferredCalls {
public:
    static DeferredCalls* getInstance();

    void add(std::function<void()> call) { m_calls.push_back(std::move(call)); }
    /// Drops the pending calls without running them.
    void clear() { m_calls.clear(); }
    std::size_t size() const { return m_calls.size(); }

private:
    DeferredCalls() = default;

    std::vector<std::function<void()>> m_calls;
};
