#include "game/account/tests/AccountTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/platform/LaunchArguments.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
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

void deliverDirectory(const core::Amf& directory, bool testDirectory) {
    EventParams params;
    params["url"] = getShardDirectoryAddress(testDirectory);
    params["success"] = true;
    params["amfData"] = std::make_shared<core::Amf>(directory);
    Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
    Model::getInstance()->flush();
}

void resetAccountState() {
    qm::test::drainMainThreadAndBus();
    ScriptClient::destroyInstance();
    CrossShard::getInstance()->reset();
    setShardDirectorySource(false);
    setLaunchArguments("", "", "");
    MainGUI::setAlertObserver(nullptr);
}

}  // namespace qm::test
