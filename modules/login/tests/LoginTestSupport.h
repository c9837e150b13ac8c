#pragma once
// The login frame's test fixture: a local account endpoint (recording every request) as the one
// shard of the directory, a main screen whose alerts are recorded, and frames made as the lobby
// makes them; the test process's GL context current (CurrentTestGL).

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/PageBase.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "net/manager/NetworkManager.h"
#include "protocol/account/LoginRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/world/AccountState.h"
#include "tests/support/world/PictureReads.h"
#include "world/World.h"

namespace qm::test {

inline std::string actionOf(const HttpRequest& request) {
    const std::string prefix = "action=";
    if (request.query.compare(0, prefix.size(), prefix) != 0) return std::string();
    return request.query.substr(prefix.size(), request.query.find('&') - prefix.size());
}

/// A shard of the directory.
inline core::Amf shardEntry(const std::string& code, const std::string& gameDomain) {
    core::Amf s;
    s["code"].setString(code);
    s["game_domain"].setString(gameDomain);
    s["info_domain"].setString("127.0.0.1");
    return s;
}

/// The desktop shell's launch token (nothing else of the shell).
class TokenShell : public Platform::Shell {
public:
    std::string& launchToken() override { return token; }
    const std::string& launchLanguage() const override { return language; }
    void setCursor(int) override {}
    void requestQuit() override {}

    std::string token;
    std::string language;
};

struct RecordedAlert {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool exclusive = false;
    bool closeOnButton = false;
};

/// Serves each request of the server by its action with the reply set for it in `replies`
/// (guarded by `mutex`: the server answers on its own thread), a 404 page for the rest.
inline void serveRepliesByAction(HttpTestServer& server, std::mutex& mutex,
                                 const std::map<std::string, HttpReply>& replies) {
    server.setHandler([&mutex, &replies](const HttpRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = replies.find(actionOf(request));
        return it == replies.end() ? HttpReply::errorPage(404) : it->second;
    });
}

/// A main screen alert observer that records every alert in `alerts` and, when given, the
/// alert's buttons themselves in `buttonLists`.
inline MainGUI::AlertObserver alertRecorder(
    std::vector<RecordedAlert>& alerts,
    std::vector<std::list<GUIAlertButtonWithTag>>* buttonLists = nullptr) {
    return [&alerts, buttonLists](const std::string& title, const std::string& text,
                                  const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                  bool closeOnButton) {
        RecordedAlert alert{title, text, {}, exclusive, closeOnButton};
        for (const auto& b : buttons) alert.buttons.push_back(b.text + "/" + b.style);
        alerts.push_back(alert);
        if (buttonLists) buttonLists->push_back(buttons);
    };
}

class LoginFrameFixture : public ::testing::Test {
    CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    void SetUp() override {
        resetAccountState();
        std::remove(Modules::Login::Frame::savedLoginPath().c_str());
        Platform::setShell(&shell);
        // The screen's pictures are not read here (the recorder over the world's services); the game
        // loading is only counted.
        World::getInstance();
        qm::test::recordPictureReads([](const std::string&) {});
        Modules::Login::Frame::setGameLoading(
            {[this] { ++gameLoadStarts; }, [] { return false; }, [] {}, [] {}});
        Varnok::Network::NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
        server = std::make_unique<HttpTestServer>();
        serveRepliesByAction(*server, mutex, replies);
        deliverDirectory(directory(false));
        mainGUI = std::make_shared<MainGUI>();
        World::getInstance()->setMainGUI(mainGUI);
        MainGUI::setAlertObserver(alertRecorder(alerts));
    }
    void TearDown() override {
        frames.clear();
        server.reset();
        World::getInstance()->setMainGUI(nullptr);
        Platform::setShell(nullptr);
        qm::test::recordPictureReads(nullptr);
        Modules::Login::Frame::setGameLoading({});
        resetAccountState();
        std::remove(Modules::Login::Frame::savedLoginPath().c_str());
    }

    /// The directory with the one shard "s1" at the local endpoint ("t1" in the test directory).
    core::Amf directory(bool test) const {
        core::Amf dir;
        const std::string code = test ? "t1" : "s1";
        dir["shards"]["en"][code] = shardEntry(code, "127.0.0.1:" + std::to_string(server->port()));
        dir["shardForLang"]["*"].setString(code);
        return dir;
    }

    /// A frame as the lobby makes it: created, initialised, sized, set up (which starts).
    std::shared_ptr<Modules::Login::Frame> makeFrame(bool registerGuest = false) {
        auto frame = std::make_shared<Modules::Login::Frame>(registerGuest);
        frame->init();
        frame->setSize(800, 600);
        frame->setupWidgets();
        frames.push_back(frame);
        return frame;
    }

    void reply(const std::string& action, const core::Amf& value) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[action] = amfReply(value);
    }

    /// Waits until the frame's request has its answer (the busy indicator is hidden again).
    bool waitIdle(const Modules::Login::Frame& frame) {
        return pumpBusUntil([&] { return !frame.getBusyIndicator()->isVisible(); });
    }

    /// Every log record's source and message.
    std::string allLogText() const {
        std::string all;
        for (const auto& record : bus.records(""))
            all += *record->getSource() + "\n" + record->getMessage() + "\n";
        return all;
    }

    BusRecorder bus{{BusEvent::kAccountLogin, BusEvent::kAccountEnter, BusEvent::kAccountNoAdditionalData,
                     BusEvent::kNetworkFailure, BusEvent::kLogRecord, BusEvent::kKindChanged}};
    TokenShell shell;
    int gameLoadStarts = 0;
    std::unique_ptr<HttpTestServer> server;
    std::shared_ptr<MainGUI> mainGUI;
    std::vector<std::shared_ptr<Modules::Login::Frame>> frames;
    std::vector<RecordedAlert> alerts;
    std::mutex mutex;
    std::map<std::string, HttpReply> replies;
};

}  // namespace qm::test
