/*
 * Counts places taken in a sliding window and divides them among the connections asking. A caller
 * asks mayTake(), which notes the ask but no outcome, and then reports took() or refused(). The
 * times passed in must not run backwards, since aging only looks at the front of each queue.
 */
#include "devserver/server/MinuteShares.h"

#include <algorithm>

namespace qm::devserver {

MinuteShares::MinuteShares(std::size_t perWindow, double windowSeconds, std::size_t perConnection)
    : m_perWindow(perWindow), m_window(windowSeconds), m_perConnection(perConnection) {}

void MinuteShares::forget(double now) {
    const double since = now - m_window;
    while (!m_taken.empty() && m_taken.front() <= since) m_taken.pop_front();
    while (!m_asks.empty() && m_asks.front().first <= since) {
        const auto found = m_askers.find(m_asks.front().second);
        m_asks.pop_front();
        if (found == m_askers.end() || found->second.lastAsk > since) continue;
        m_askers.erase(found);
    }
    // What each asker still holds ages as it asks (asker()).
}

MinuteShares::Asker& MinuteShares::asker(int client, double now) {
    auto [it, added] = m_askers.try_emplace(client);
    Asker& a = it->second;
    // One entry a second at most per asker keeps the queue as short as the askers are few.
    if (added || now - a.lastAsk >= 1) m_asks.emplace_back(now, client);
    a.lastAsk = std::max(a.lastAsk, now);
    const double since = now - m_window;
    while (!a.taken.empty() && a.taken.front() <= since) a.taken.pop_front();
    while (!a.refused.empty() && a.refused.front() <= since) a.refused.pop_front();
    return a;
}

std::size_t MinuteShares::made(double now) {
    forget(now);
    return m_taken.size();
}

std::size_t MinuteShares::share(int client, double now) {
    forget(now);
    // A caller not yet known is counted as one more asker without being added. With 10 places, 3
    // askers get 3 each; 20 askers would get 0, so it is raised to 1.
    const std::size_t askers = m_askers.size() + (m_askers.count(client) ? 0 : 1);
    std::size_t fair = std::max<std::size_t>(1, m_perWindow / askers);
    if (m_perConnection > 0) fair = std::min(fair, m_perConnection);
    return fair;
}

bool MinuteShares::mayTake(int client, double now) {
    forget(now);
    if (client == 0) return true;
    const std::size_t fair = share(client, now);
    const Asker& a = asker(client, now);
    // The 30th refusal still lets the connection ask; the 31st shuts it out until enough of them
    // age.
    return a.refused.size() <= kFreeRefusals && a.taken.size() < fair;
}

void MinuteShares::took(int client, double now) {
    forget(now);
    m_taken.push_back(now);
    // Client 0 fills a place in the total but has no share of its own.
    if (client != 0) asker(client, now).taken.push_back(now);
}

void MinuteShares::refused(int client, double now) {
    forget(now);
    if (client == 0) return;
    Asker& a = asker(client, now);
    a.refused.push_back(now);
    // 31 entries suffice to show that the limit is passed, so a flood cannot grow the queue.
    if (a.refused.size() > kFreeRefusals + 1) a.refused.pop_front();
}

}  // namespace qm::devserver
