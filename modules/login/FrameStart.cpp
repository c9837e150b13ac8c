// Where the login screen begins (launch token, launch identity, saved login or the form), the
// switch to the test-shard directory, and sign-out.

#include "engine/platform/LaunchArguments.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Authentication.h"

namespace Modules::Login {

namespace {

/// Runs `fn` on the frame while it is alive.
std::function<void()> whileAlive(GUIWidget& widget, std::function<void(Frame&)> fn) {
    std::weak_ptr<GUIWidget> weak;
    try {
        weak = widget.getSharedPtr();
    } catch (const std::bad_weak_ptr&) {}
    return [weak, fn = std::move(fn)] {
        if (auto frame = std::dynamic_pointer_cast<Frame>(weak.lock())) fn(*frame);
    };
}

/// The completion at once when that directory is already here, else when it arrives.
void withDirectory(bool testDirectory, std::function<void()> done) {
    CrossShard* shards = CrossShard::getInstance();
    if (testDirectory ? shards->getSecondShardData() : shards->getShardData()) {
        done();
    } else if (testDirectory) {
        shards->loadSecond(std::move(done));
    } else {
        shards->load(std::move(done));
    }
}

}  // namespace

void Frame::start(bool hidePage) {
    bool tokenUsed = false;
    const std::string token = Platform::getLaunchToken();
    if (!token.empty()) {
        if (isShardTest()) {
            // A token is for the main directory: leave the test shards (this answers at once),
            // then decide again so the token is used.
            setShardTest(false);
            if (!isShardTest()) start(hidePage);
            return;
        }
        runRequest([this, token, hidePage] {
            ScriptClient::getInstance()->checkCrossProjectToken(token);
            if (m_authenticationPage) m_authenticationPage->setPageHidden(hidePage);
            showAuthenticationPage(true);
        });
        Platform::clearLaunchToken();
        tokenUsed = true;
    }

    if (!getLaunchGameDomain().empty() && !getLaunchUser().empty()) {
        Varnok::Network::Http::CookieSet launch;
        launch.insert({"user", getLaunchUser()});
        if (!getLaunchAccount().empty()) launch.insert({"account", getLaunchAccount()});
        m_account.mergeCookies(launch);
        runRequest([this, hidePage] {
            ScriptClient::getInstance()->enterUser(m_account.cookieSet, currentShardCode());
            // The form stays under a refused enter, as on the other start-up paths.
            if (m_authenticationPage) m_authenticationPage->setPageHidden(hidePage);
            showAuthenticationPage(true);
        });
        return;
    }
    if (tokenUsed) return;

    if (restoreSavedLogin()) {
        const std::string code = m_account.guestShardCode ? *m_account.guestShardCode : currentShardCode();
        const ShardList::Shards& shards = getShardList().getShards();
        if (shards.find(code) != shards.end()) {
            runRequest([this, code, hidePage] {
                ScriptClient::getInstance()->getUsersWithCookies(m_account.cookieSet, code);
                if (m_authenticationPage) m_authenticationPage->setPageHidden(hidePage);
                showAuthenticationPage(true);
            });
        } else {
            // The saved shard is gone from the directory: the player signs in by hand.
            showAuthenticationPage(false);
        }
        m_startPending = false;
        return;
    }
    showAuthenticationPage(false);
}

bool Frame::setShardTest(bool on) {
    if (!on || getShardDirectorySource()) {
        setShardDirectorySource(on);
        setShardCode(currentShardCode());
        if (m_authenticationPage) m_authenticationPage->refreshShardButtons();
        return true;
    }
    withDirectory(true, whileAlive(*this, [](Frame& frame) {
                      setShardDirectorySource(true);
                      frame.setShardCode(frame.currentShardCode());
                      if (frame.m_authenticationPage) frame.m_authenticationPage->refreshShardButtons();
                      if (frame.m_startPending) frame.start(true);
                  }));
    return false;
}

void Frame::logout() {
    auto done = whileAlive(*this, [](Frame& frame) {
        frame.m_account = Varnok::Login::Account();
        frame.removeSavedLogin();
        frame.showAuthenticationPage(false);
    });
    withDirectory(isShardTest(), std::move(done));
}

}  // namespace Modules::Login
