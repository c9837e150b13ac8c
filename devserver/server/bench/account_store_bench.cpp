// The account store's cost against its size: the time of the account requests "createGuest" (a
// new account and character, saved to disk before the reply) and "login" (a password check and a
// new cookie, saved) with 10 and with 10,000 accounts in the store. Prints the mean of each;
// times nothing as a test.

#include <stdlib.h>

#include <chrono>
#include <limits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using Form = std::vector<std::pair<std::string, std::string>>;
using qm::devserver::AccountEndpoint;
using qm::devserver::AccountStore;

struct Bench {
    std::mutex state;
    AccountStore store;
    std::unique_ptr<AccountEndpoint> endpoint;

    bool open(const std::string& dir) {
        std::string error;
        if (!store.load(dir, error)) {
            std::fprintf(stderr, "account store bench: %s\n", error.c_str());
            return false;
        }
        endpoint = std::make_unique<AccountEndpoint>(
            store, qm::devserver::EndpointSettings{},
            [](int) { return std::make_pair(std::string("k"), std::string("c")); },
            [](const std::string&) { return true; });
        // The store is measured at its size, past the guests a running server keeps.
        endpoint->setGuestAccountsBound(std::numeric_limits<std::size_t>::max());
        return true;
    }
    bool call(const std::string& action, const Form& form) {
        std::unique_lock<std::mutex> lock(state);
        const double now = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                                   std::chrono::system_clock::now().time_since_epoch())
                                                   .count());
        return endpoint->handle(action, form, {}, now, lock).get("status").toBool();
    }
};

/// Milliseconds per call of `times` calls.
template <class F>
double meanMs(int times, F&& f) {
    const auto begin = Clock::now();
    for (int i = 0; i < times; ++i)
        if (!f()) {
            std::fprintf(stderr, "account store bench: a request failed\n");
            std::exit(1);
        }
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / times;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/qm_bench_store_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const std::string root = made;
    const Form guest = {{"kind", "1"}, {"gender", "2"}};
    const Form login = {{"email", "bench@example.ru"}, {"password", "bench-pass-1"}};
    int status = 0;
    for (int size : {10, 10000}) {
        const std::string dir = root + "/store" + std::to_string(size);
        std::filesystem::create_directories(dir);
        Bench bench;
        if (!bench.open(dir)) return 1;
        const auto filling = Clock::now();
        if (!bench.call("createAccount", login)) status = 1;
        for (int i = 1; i < size; ++i)
            if (!bench.call("createGuest", guest)) status = 1;
        const double filled = std::chrono::duration<double>(Clock::now() - filling).count();
        const double guestMs = meanMs(50, [&] { return bench.call("createGuest", guest); });
        const double loginMs = meanMs(10, [&] { return bench.call("login", login); });
        std::printf("account store, %5d accounts (filled in %.1f s): createGuest %.2f ms, login %.2f ms\n",
                    size, filled, guestMs, loginMs);
    }
    std::filesystem::remove_all(root);
    return status;
}
