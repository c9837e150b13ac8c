#pragma once
// The login screen of the lobby and the host of its fourteen pages: the page stack, the sign-in
// state the pages share, the account requests (one at a time) and their replies, the saved login
// and the start-up decision.

#include <deque>
#include <memory>
#include <functional>
#include <string>
#include <system_error>

#include "gui/GUIFrame.h"
#include "modules/login/FrameBase.h"
#include "protocol/account/Account.h"

class GUILabel;
class LoadViewInterface;
namespace core {
class Amf;
}
namespace Varnok::Login::Event {
struct ActionLogin;
struct ActionEnter;
}  // namespace Varnok::Login::Event
namespace Gui::Default::Button::Detail {
class ButtonWithTextImplFrame;
}

namespace Modules::Login {

namespace Page {
class PageBase;
namespace Loading {
class Frame;
}
namespace Authentication {
class Frame;
}
namespace Users {
class Frame;
}
namespace KindSelect {
class Frame;
}
namespace CreateUser {
class Frame;
}
namespace CreateAccount {
class Frame;
}
namespace Guest {
class Frame;
}
namespace GuestRegistration {
class Frame;
}
namespace Shards {
class Frame;
}
namespace GetReset {
class Frame;
}
namespace ConfirmReset {
class Frame;
}
namespace Manage {
class Frame;
}
namespace GameSettings {
class Frame;
}
namespace Merge {
class Frame;
}
}  // namespace Page

/// The login screen's line when the settings folder could not be made: the folder, why, and
/// whether the settings are kept in the game's own folder instead (`keptInGameFolder`); "" when
/// the folder could be made (error 0).
std::string settingsFolderNotice(const std::string& folder, int error, bool keptInGameFolder);

class Frame : public GUIFrame, public Detail::FrameBase {
public:
    /// registerGuest: the current guest character has to register (the Guest page goes on to the
    /// GuestRegistration page).
    explicit Frame(bool registerGuest);
    ~Frame() override;

    // ---- the host interface ----
    bool isRussianLanguage() override;
    void sendLoginRequest(const std::string& email, const std::string& password) override;
    void sendEnterRequest(const std::string& shardCode) override;
    void sendEnterUserRequest(int userId, const std::string& shardCode) override;
    void sendAdminEnterRequest(const std::string& nick, const std::string& login, const std::string& password,
                               const std::string& shardCode) override;
    void sendCreateUserRequest(const std::string& nick, int kind, int gender,
                               const std::string& shardCode) override;
    void sendCreateAccountRequest(const std::string& email, const std::string& password,
                                  const std::string& shardCode) override;
    void sendCreateGuestRequest(int kind, int gender, const std::string& shardCode) override;
    void sendRegisterGuestRequest(const std::string& nick, const std::string& email,
                                  const std::string& password, const std::string& shardCode) override;
    void sendMergeAccountRequest(const std::string& email, const std::string& password,
                                 const std::string& shardCode) override;
    void sendGetUsersRequest(const std::string& email, const std::string& password,
                             const std::string& shardCode) override;
    void sendChangePasswordRequest(const std::string& oldPassword, const std::string& newPassword,
                                   const std::string& shardCode) override;
    void sendGetResetCodeRequest(const std::string& email, const std::string& shardCode) override;
    void sendConfirmResetCodeRequest(const std::string& resetCode, const std::string& newPassword,
                                     const std::string& shardCode) override;
    void showAuthenticationPage(bool savedLoginFailed) override;
    void start(bool hidePage) override;
    void showUsersPage() override;
    void showKindSelectPage() override;
    void createCharacter() override;
    void showCreateAccountPage() override;
    void showGuestKindSelectPage() override;
    void showGuestPage() override;
    void showGuestRegistrationPage() override;
    void showShardsPage() override;
    void showGetResetPage() override;
    void showConfirmResetPage() override;
    void showManagePage() override;
    void showGameSettingsPage() override;
    void showMergePage() override;
    bool goBack() override;
    void openUrl(const std::string& url) override;
    void logout() override;
    void showServerError(const boost::optional<std::string>& message) override;
    Varnok::Login::Account& getAccount() override { return m_account; }
    void setAccount(const Varnok::Login::Account& account) override;
    bool isShardTest() override;
    bool setShardTest(bool on) override;
    std::pair<float, float> getPageSize() override;
    const std::string& getShardCode() const override { return m_shardCode; }
    void setShardCode(const std::string& code) override;
    const std::string& getUserNick() const override { return m_userNick; }
    void setUserNick(const std::string& nick) override;
    const std::string& getRegistrationEmail() const override { return m_registrationEmail; }
    void setRegistrationEmail(const std::string& email) override;
    const std::string& getRegistrationPassword() const override { return m_registrationPassword; }
    void setRegistrationPassword(const std::string& password) override;
    int getKind() const override { return m_kind; }
    void setKind(int kind) override { m_kind = kind; }
    int getGender() const override { return m_gender; }
    void setGender(int gender) override { m_gender = gender; }
    bool isGuestMode() const override { return m_guestMode; }
    void setGuestMode(bool on) override { m_guestMode = on; }
    void setMergePassword(const std::string& password) override;

    // ---- the frame itself ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Runs the deferred calls, then the widget update.
    void update(float dt) override;
    /// Draws the frame; the kWarmUpFrame-th time also warms the drawing states up, while the
    /// page idles, so that the sign-in does not build them in its own frames.
    void visit() override;
    static constexpr int kWarmUpFrame = 30;
    /// Builds the page area and the fourteen pages, then runs the start-up decision.
    void setupWidgets();
    /// Shows the page on top of the stack (a deeper page is pushed again).
    void showPage(const std::shared_ptr<Page::PageBase>& page);
    /// The busy guard: the frame turns non-interactive; `fn` runs only when no request is in flight.
    void runRequest(const std::function<void()>& fn);
    /// A reply or a network failure arrived: interactive again, the busy indicator hidden.
    void endRequest();
    void setLoadingPage(const std::shared_ptr<Page::Loading::Frame>& page);
    /// The Loading page as the game load's view; empty before it exists.
    std::shared_ptr<LoadViewInterface> getLoadView() const;
    /// Opens a page of the current shard's site ("http://" info domain + path).
    void openSiteUrl(const std::string& path);
    /// A text link to a page of the site.
    std::shared_ptr<Gui::Default::Button::Detail::ButtonWithTextImplFrame> createLinkButton(
        int width, const std::string& text, const std::string& path, const std::string& tileset = "");
    /// Shows the top page's title.
    void updateTitle();

    // ---- sign-in completion and load errors ----
    /// The world's load operations the frame runs; tests record them. An empty member runs the
    /// world's own operation.
    struct GameLoading {
        std::function<void()> start;
        std::function<bool()> retry;
        std::function<void()> resume;
        std::function<void()> cancel;
    };
    static void setGameLoading(GameLoading operations);
    /// "Отмена" and "OK" of the load-error alert: a fresh Loading page, then the start-up again.
    void cancelLoading();
    /// The failed files listed in the load-error alert, newest first (at most 5).
    const std::deque<std::string>& getFailedUrls() const { return m_failedUrls; }
    /// "\nОписание ошибки: <message>\nКод ошибки: (<category>, <value>)".
    static std::string describeError(const std::error_condition& error);

    // ---- the saved login ----
    /// Reads "settings/authentication.amf" into the account; true when it can be used now.
    bool restoreSavedLogin();
    void saveLogin();
    void removeSavedLogin();
    /// The saved login's path under the writable folder.
    static std::string savedLoginPath();

    // ---- what the pages and tests read ----
    std::shared_ptr<Page::PageBase> getTopPage() const;
    const std::deque<std::shared_ptr<Page::PageBase>>& getPageStack() const { return m_pageStack; }
    bool isStartPending() const { return m_startPending; }
    void setStartPending(bool pending) { m_startPending = pending; }
    const std::string& getMergePassword() const { return m_mergePassword; }
    /// The last accepted enter reply (the sign-in completion takes it over).
    const std::shared_ptr<Varnok::Login::Event::ActionEnter>& getLastEnterReply() const {
        return m_lastEnterReply;
    }
    const std::shared_ptr<GUIWidget>& getBusyIndicator() const { return m_busyIndicator; }
    const std::shared_ptr<GUIFrame>& getPageArea() const { return m_pageArea; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUIFrame>& getLinksRow() const { return m_linksRow; }
    /// The line over the pages that says the settings folder could not be made; null while it
    /// could.
    const std::shared_ptr<GUILabel>& getSettingsNotice() const { return m_settingsNotice; }
    const std::shared_ptr<GUIFrame>& getWindow() const { return m_window; }
    const std::shared_ptr<GUIWidget>& getWebWindow() const { return m_webWindow; }
    const std::shared_ptr<Page::Loading::Frame>& getLoadingPage() const { return m_loadingPage; }
    const std::shared_ptr<Page::Authentication::Frame>& getAuthenticationPage() const {
        return m_authenticationPage;
    }
    const std::shared_ptr<Page::Users::Frame>& getUsersPage() const { return m_usersPage; }
    const std::shared_ptr<Page::KindSelect::Frame>& getKindSelectPage() const { return m_kindSelectPage; }
    const std::shared_ptr<Page::CreateUser::Frame>& getCreateUserPage() const { return m_createUserPage; }
    const std::shared_ptr<Page::CreateAccount::Frame>& getCreateAccountPage() const {
        return m_createAccountPage;
    }
    const std::shared_ptr<Page::Guest::Frame>& getGuestPage() const { return m_guestPage; }
    const std::shared_ptr<Page::GuestRegistration::Frame>& getGuestRegistrationPage() const {
        return m_guestRegistrationPage;
    }
    const std::shared_ptr<Page::Shards::Frame>& getShardsPage() const { return m_shardsPage; }
    const std::shared_ptr<Page::GetReset::Frame>& getGetResetPage() const { return m_getResetPage; }
    const std::shared_ptr<Page::ConfirmReset::Frame>& getConfirmResetPage() const {
        return m_confirmResetPage;
    }
    const std::shared_ptr<Page::Manage::Frame>& getManagePage() const { return m_managePage; }
    const std::shared_ptr<Page::GameSettings::Frame>& getGameSettingsPage() const {
        return m_gameSettingsPage;
    }
    const std::shared_ptr<Page::Merge::Frame>& getMergePage() const { return m_mergePage; }

private:
    void onLoginReply(const EventParams& params);
    void onEnterReply(const EventParams& params);
    void onNoAdditionalDataReply(const EventParams& params);
    void onLoginSuccess(const Varnok::Login::Event::ActionLogin& reply);
    void onNetworkFailure(const EventParams& params);
    void onLoadItemFailed(const EventParams& params);
    void onCodeReply();
    /// Sign-in completion (a successful enter reply); it records the reply until the sign-in
    /// completion is built.
    void onEnterSuccess(const EventParams& params);
    void showInfoAlert(const std::string& text, const std::string& button);
    bool isTop(const std::shared_ptr<Page::PageBase>& page) const;
    void startCrossProjectToken(bool hidePage);
    const std::string& currentShardCode() const;

    bool m_registerGuest;
    bool m_startPending = false;
    std::shared_ptr<GUIFrame> m_panel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIFrame> m_pageArea;
    std::shared_ptr<GUIWidget> m_busyIndicator;
    std::shared_ptr<GUIWidget> m_webWindow;
    std::deque<std::shared_ptr<Page::PageBase>> m_pageStack;
    std::shared_ptr<Page::Loading::Frame> m_loadingPage;
    std::shared_ptr<Page::Authentication::Frame> m_authenticationPage;
    std::shared_ptr<Page::Users::Frame> m_usersPage;
    std::shared_ptr<Page::KindSelect::Frame> m_kindSelectPage;
    std::shared_ptr<Page::CreateUser::Frame> m_createUserPage;
    std::shared_ptr<Page::CreateAccount::Frame> m_createAccountPage;
    std::shared_ptr<Page::Guest::Frame> m_guestPage;
    std::shared_ptr<Page::GuestRegistration::Frame> m_guestRegistrationPage;
    std::shared_ptr<Page::Shards::Frame> m_shardsPage;
    std::shared_ptr<Page::GetReset::Frame> m_getResetPage;
    std::shared_ptr<Page::ConfirmReset::Frame> m_confirmResetPage;
    std::shared_ptr<Page::Manage::Frame> m_managePage;
    std::shared_ptr<Page::GameSettings::Frame> m_gameSettingsPage;
    std::shared_ptr<Page::Merge::Frame> m_mergePage;
    std::shared_ptr<GUIFrame> m_window;
    std::shared_ptr<GUIFrame> m_linksRow;
    std::shared_ptr<GUILabel> m_settingsNotice;
    Varnok::Login::Account m_account;
    std::string m_userNick;
    std::string m_registrationEmail;
    std::string m_registrationPassword;
    int m_kind = 0;
    int m_gender = 0;
    bool m_guestMode = false;
    std::string m_shardCode;
    std::string m_mergePassword;
    std::deque<std::string> m_failedUrls;
    std::shared_ptr<Varnok::Login::Event::ActionEnter> m_lastEnterReply;
    int m_framesDrawn = 0;  // up to kWarmUpFrame
};

}  // namespace Modules::Login
