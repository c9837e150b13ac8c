#include "game/account/tests/AccountTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/TempDataHome.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {

namespace {

// The writable folder and the locale of every test: a temporary folder, English.
class AccountEnvironment : public qm::test::TempDataHome {
public:
    void SetUp() override {
        TempDataHome::SetUp();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_US.UTF-8", 1);
        MainThreadQueue::getInstance();  // the test thread is the main thread
    }
};

[[maybe_unused]] const auto* g_environment = ::testing::AddGlobalTestEnvironment(new AccountEnvironment);

}  // namespace

}  // namespace qm::test
