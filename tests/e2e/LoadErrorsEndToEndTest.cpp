// A table the development server cannot serve during the game load after a sign-in through the
// login frame: the load-error alert lists it; "Повторить" asks for it once more and the world is
// entered once it is there; "Отмена" starts over on a fresh Loading page with the saved login.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/pages/Users.h"
#include "tests/e2e/EndToEndFixture.h"

namespace qm::test {
namespace load_errors_e2e {
namespace {

constexpr const char* kTable = "areaBots.amf";

class LoadErrors : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        if (HasFatalFailure()) return;
        // The double again, on a copy of its content without one table.
        namespace fs = std::filesystem;
        const fs::path served =
            fs::path(DevServerProcess::executable()).parent_path() / "devserver" / "content";
        fs::copy(served, content.path(), fs::copy_options::recursive);
        fs::rename(fs::path(content.path()) / "data" / kTable, fs::path(aside.path()) / kTable);
        ASSERT_EQ(server.stop(), 0) << server.stderrText();
        ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--content=" + content.path()}))
            << server.stderrText();
        const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
        setShardDirectoryHosts(host, host);
    }

    /// A new account and character through the login frame, up to the load-error alert.
    void signInUntilTheAlert() {
        openLobby();
        if (HasFatalFailure()) return;
        auto login = loginFrame();
        login->sendCreateAccountRequest("missing@example.org", "secret-pass-5", "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
        login->sendCreateUserRequest("Ждущий", 1, 1, "local");
        ASSERT_TRUE(framesUntil([this] {
            return !alerts.empty() && alerts.back().rfind("Ошибка загрузки: ", 0) == 0;
        })) << testing::PrintToString(alerts);
        EXPECT_NE(alerts.back().find(std::string(kTable) + "?ux="), std::string::npos) << alerts.back();
    }
    std::size_t tableRequests() const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            n += line.rfind("http GET ", 0) == 0 && line.find(std::string("/") + kTable) != std::string::npos;
        return n;
    }
    void press(const std::string& caption) {
        for (const auto& button : lastButtons)
            if (button.text == caption && button.callback) {
                button.callback();
                return;
            }
        ADD_FAILURE() << "no button " << caption;
    }

    TempDir content;
    TempDir aside;
};

TEST_F(LoadErrors, RetryAsksForTheTableOnceMoreAndEntersTheWorld) {
    signInUntilTheAlert();
    if (HasFatalFailure()) return;
    std::filesystem::rename(std::filesystem::path(aside.path()) / kTable,
                            std::filesystem::path(content.path()) / "data" / kTable);
    const std::size_t before = tableRequests();
    press("Повторить");
    ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
    EXPECT_EQ(tableRequests(), before + 1);
}

TEST_F(LoadErrors, CancelStartsOverOnAFreshLoadingPageWithTheSavedLogin) {
    signInUntilTheAlert();
    if (HasFatalFailure()) return;
    auto login = loginFrame();
    const auto old = login->getLoadingPage();
    press("Отмена");
    EXPECT_NE(login->getLoadingPage(), old);
    EXPECT_EQ(old->getParentFrame(), nullptr);
    ASSERT_TRUE(framesUntil([&login] {
        return login->getTopPage().get() ==
               static_cast<Modules::Login::Page::PageBase*>(login->getUsersPage().get());
    }));
    EXPECT_FALSE(reachedState(4));
}

}  // namespace
}  // namespace load_errors_e2e
}  // namespace qm::test
