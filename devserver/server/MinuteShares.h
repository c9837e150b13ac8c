#pragma once
// A minute's count of what the double makes (accounts, guests) shared out between the connections
// that ask for it, so that a few connections cannot take every place while others ask. Not
// thread-safe: the server's state lock guards it.

#include <cstddef>
#include <deque>
#include <unordered_map>

namespace qm::devserver {

class MinuteShares {
public:
    /// A connection that was refused more than this many times within the window is refused until
    /// its refusals age out (one every two seconds is asking, more is flooding).
    static constexpr std::size_t kFreeRefusals = 30;

    /// `perWindow` places within `windowSeconds` for the whole double; one connection takes at
    /// most `perConnection` of them (0: no cap of its own) and at most its fair share.
    MinuteShares(std::size_t perWindow, double windowSeconds, std::size_t perConnection);
    void setPerWindow(std::size_t count) { m_perWindow = count; }

    /// The places the double made within the window.
    std::size_t made(double now);
    /// Whether the connection (0: none, which is only counted in the double's places) may take one
    /// more place now: below its share, and not refused past kFreeRefusals within the window. Its
    /// share is the window's places divided among the connections that asked within the window
    /// (this one among them), at least one, at most the cap.
    bool mayTake(int client, double now);
    /// The share a connection asking now has.
    std::size_t share(int client, double now);
    /// Notes a place the connection took, or a refusal it got by these counts.
    void took(int client, double now);
    void refused(int client, double now);

private:
    struct Asker {
        double lastAsk = 0;
        std::deque<double> taken;    // when it took its places within the window
        std::deque<double> refused;  // its latest refusals, kFreeRefusals + 1 at most
    };
    void forget(double now);
    Asker& asker(int client, double now);

    std::size_t m_perWindow;
    double m_window;
    std::size_t m_perConnection;
    std::deque<double> m_taken;  // every place the double made within the window
    std::unordered_map<int, Asker> m_askers;
    std::deque<std::pair<double, int>> m_asks;  // when each asker asked, at most one a second each
};

}  // namespace qm::devserver
