#pragma once
// The display fixture of the login screen and its pages: the generated GUI atlas on a 1120 x 720
// screen with its main screen, a local account endpoint (recording every request) as the shard
// "s1" of the directory, recorded alerts and recorded browser URLs.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modules/login/tests/LoginTestSupport.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace qm::test {

class LoginScreenTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        resetAccountState();
        setLaunchArguments("", "", "");
        std::remove(Modules::Login::Frame::savedLoginPath().c_str());
        Platform::setShell(&shell);
        Varnok::Network::NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
        server = std::make_unique<HttpTestServer>();
        serveRepliesByAction(*server, mutex, replies);
        deliverDirectory(directory("127.0.0.1:" + std::to_string(server->port())));
        MainGUI::setAlertObserver(alertRecorder(alerts, &alertButtons));
        // The world's load operations are recorded, not run.
        Modules::Login::Frame::setGameLoading({[this] { loadCalls.push_back("start"); },
                                               [this] {
                                                   loadCalls.push_back("retry");
                                                   return retryPossible;
                                               },
                                               [this] { loadCalls.push_back("resume"); },
                                               [this] { loadCalls.push_back("cancel"); }});
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
    }
    void TearDown() override {
        frames.clear();
        Modules::Login::Frame::setGameLoading({});
        Platform::setUrlOpener(nullptr);
        MainGUI::setAlertObserver(nullptr);
        server.reset();
        Platform::setShell(nullptr);
        setLaunchArguments("", "", "");
        resetAccountState();
        std::remove(Modules::Login::Frame::savedLoginPath().c_str());
        MainScreenToolkitTest::TearDown();
    }

    /// The directory with the one shard "s1" at the local endpoint and its info domain.
    core::Amf directory(const std::string& infoDomain) const {
        core::Amf dir;
        core::Amf shard = shardEntry("s1", "127.0.0.1:" + std::to_string(server->port()));
        shard["info_domain"].setString(infoDomain);
        shard["nick"].setString("First");
        dir["shards"]["en"]["s1"] = shard;
        dir["shardForLang"]["*"].setString("s1");
        return dir;
    }

    /// A frame as the lobby makes it: created, initialised, set up (which starts).
    std::shared_ptr<Modules::Login::Frame> makeFrame() {
        auto frame = std::make_shared<Modules::Login::Frame>(false);
        frame->init();
        frame->setupWidgets();
        frames.push_back(frame);
        return frame;
    }

    void reply(const std::string& action, const core::Amf& value) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[action] = amfReply(value);
    }

    /// Runs a button's click action.
    static void click(const std::shared_ptr<GUIWidget>& widget) {
        auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(widget);
        if (button && button->getAction()) {
            button->getAction()();
            return;
        }
        auto text = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetTextButton>(widget);
        ASSERT_TRUE(text && text->getAction());
        text->getAction()();
    }

    /// Records of category 1 whose source is the given one.
    int countLogRecords(const std::string& source) const {
        int count = 0;
        for (const auto& record : bus.records(""))
            if (*record->getSource() == source) ++count;
        return count;
    }

    BusRecorder bus{BusEvent::kLogRecord};
    TokenShell shell;
    std::unique_ptr<HttpTestServer> server;
    std::vector<std::shared_ptr<Modules::Login::Frame>> frames;
    std::vector<RecordedAlert> alerts;
    std::vector<std::list<GUIAlertButtonWithTag>> alertButtons;
    std::vector<std::string> loadCalls;
    bool retryPossible = true;
    std::vector<std::string> urls;
    std::mutex mutex;
    std::map<std::string, HttpReply> replies;
};

}  // namespace qm::test
