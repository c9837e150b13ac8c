// The writable folder and the locale of every login test: a temporary folder, English; the test
// thread is the main thread.

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/thread/MainThreadQueue.h"
#include "tests/support/TempDataHome.h"

namespace {

class LoginEnvironment : public qm::test::TempDataHome {
public:
    void SetUp() override {
        TempDataHome::SetUp();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_US.UTF-8", 1);
        MainThreadQueue::getInstance();
    }
};

[[maybe_unused]] const auto* g_environment = ::testing::AddGlobalTestEnvironment(new LoginEnvironment);

}  // namespace
