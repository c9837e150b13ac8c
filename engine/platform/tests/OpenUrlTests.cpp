/*
 * Checks which addresses may leave the program and how a failed opening comes back. One test swaps
 * in a recording opener, another lets the real code run an xdg-open script from a temporary
 * folder, and the last covers the payment handler. Failures travel through the main thread queue,
 * so a test sees them only after draining it. The installed handlers capture locals by reference
 * and must be cleared before the test returns.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlFailure.h"

namespace {

TEST(PlatformOpenUrl, OnlyHttpAndHttpsReachTheBrowser) {
    std::vector<std::string> opened;
    Platform::setUrlOpener([&](const std::string& url) { opened.push_back(url); });

    const char* accepted[] = {"https://game.example/pay?x=1", "http://game.example/"};
    // The scheme has to stand at the very start and match in full: a leading space, a missing
    // scheme and "httpx" are all refused.
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://host/x",
                             "game.example/news",
                             " https://game.example",
                             "--help",
                             "httpx://host"};
    for (const char* url : accepted) Platform::openUrl(url);
    for (const char* url : refused) Platform::openUrl(url);
    Platform::setUrlOpener(nullptr);

    EXPECT_EQ(opened, (std::vector<std::string>{accepted[0], accepted[1]}));
}

// The desktop's opener is looked up on PATH: the test's own folder holds none, one that fails
// (xdg-open's 3: no browser) or one that works; each run leaves its mark file.
TEST(PlatformOpenUrl, AnAddressTheDesktopCannotOpenIsReportedOnTheMainThread) {
    char folder[] = "/tmp/qm_opener_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string opener = dir + "/xdg-open";
    const std::string mark = dir + "/ran";
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    // PATH holds only the test's folder, so no real browser can start. The script still runs
    // because it names /bin/sh in full and uses only shell built-ins.
    setenv("PATH", dir.c_str(), 1);
    std::vector<std::string> failed;
    Platform::setUrlFailureHandler([&](const std::string& url) { failed.push_back(url); });
    auto writeOpener = [&](int status) {
        // The temporary stream closes before chmod and before the script is run; Linux refuses to
        // execute a file still open for writing.
        std::ofstream(opener) << "#!/bin/sh\n: > " << mark << "\nexit " << status << "\n";
        chmod(opener.c_str(), 0755);
    };
    // Waits up to 500 rounds of 10 ms, about 5 seconds, and stops early once the condition holds.
    // The last drain picks up a report queued during the final sleep.
    auto drainUntil = [&](const std::function<bool()>& done, int rounds = 500) {
        for (int i = 0; i < rounds && !done(); ++i) {
            MainThreadQueue::getInstance()->drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        MainThreadQueue::getInstance()->drain();
        return done();
    };
    auto ran = [&] { return access(mark.c_str(), F_OK) == 0; };

    // No opener exists yet. Even this failure is queued rather than reported inside openUrl, so
    // the list is still empty on the next line.
    Platform::openUrl("https://game.example/forum/index.html");
    EXPECT_TRUE(failed.empty()) << "reported on the main thread only";
    EXPECT_TRUE(drainUntil([&] { return failed.size() == 1; }));

    writeOpener(3);
    Platform::openUrl("https://game.example/ratings/index.html");
    EXPECT_TRUE(drainUntil([&] { return failed.size() == 2; }));
    EXPECT_TRUE(ran());

    writeOpener(0);
    // The failing run left its mark, which must go before ran() can prove that the new script was
    // started.
    unlink(mark.c_str());
    Platform::openUrl("https://game.example/info/profile.html");
    EXPECT_TRUE(drainUntil(ran));
    // The opener's end is reaped in the background: give a report the time it would take.
    drainUntil([&] { return failed.size() > 2; }, 40);

    // Restored before the final comparison, together with the handler, so a mismatch cannot leave
    // them changed for other tests.
    setenv("PATH", oldPath.c_str(), 1);
    Platform::setUrlFailureHandler(nullptr);
    EXPECT_EQ(failed, (std::vector<std::string>{"https://game.example/forum/index.html",
                                                "https://game.example/ratings/index.html"}));
    // rmdir removes only an empty folder, so both files go first.
    unlink(opener.c_str());
    unlink(mark.c_str());
    rmdir(folder);
}

TEST(PlatformOpenUrl, PaymentProductsGoToTheInstalledHandler) {
    Platform::requestPaymentProducts();  // nothing installed: no effect
    int calls = 0;
    Platform::setPaymentProductsHandler([&] { ++calls; });
    Platform::requestPaymentProducts();
    Platform::setPaymentProductsHandler(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Platform::getDeviceType(), "desktop");
}

}  // namespace
