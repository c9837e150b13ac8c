#pragma once
// The login page "Авторизация": e-mail and password, the ways to recovery, a new account and a
// quick guest start, the retry panel after a failed saved login, and the staff panel (test-shard
// switch and administrator sign-in) shown by the access code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/CheckBox.h"
#include "modules/login/pages/PageBase.h"

class GUIFilledRect;
class GUIRichTextEdit;
class GUISeparator;

namespace Modules::Login::Page::Authentication {

/// The staff access code (the build setting QM_STAFF_ACCESS_CODE); empty: no text matches.
const std::string& getStaffAccessCode();
/// Replaces the code (tests).
void setStaffAccessCode(const std::string& code);

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    ~Frame() override;

    void setSavedLoginFailed(bool failed);
    void setReauthenticate(bool on);
    /// Hides the page in place (while a start-up request is in flight).
    void setPageHidden(bool hidden);
    /// The shard directory changed: the staff panel's shard buttons are built again.
    void refreshShardButtons();

    void relayout() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The sign-in button and Return: the access code toggles the staff panel, anything else signs in.
    void login();

    bool isSavedLoginFailed() const { return m_savedLoginFailed; }
    bool isReauthenticate() const { return m_reauthenticate; }
    bool isPageHidden() const { return m_pageHidden; }
    bool isFailureState() const { return m_savedLoginFailed && !m_reauthenticate; }

    // ---- what tests read ----
    const std::shared_ptr<GUIRichTextEdit>& getEmailEdit() const { return m_emailEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getPasswordEdit() const { return m_passwordEdit; }
    const std::shared_ptr<GUIFrame>& getFailurePanel() const { return m_failurePanel; }
    const std::shared_ptr<GUIFrame>& getForgotRow() const { return m_forgotRow; }
    const std::shared_ptr<GUIFrame>& getSpacer() const { return m_spacer; }
    const std::shared_ptr<GUISeparator>& getSeparator() const { return m_separator; }
    const std::shared_ptr<GUIFilledRect>& getHiddenPanel() const { return m_hiddenPanel; }
    const std::shared_ptr<Gui::Default::CheckBox>& getTestShardCheckBox() const {
        return m_testShardCheckBox;
    }
    const std::shared_ptr<Gui::Default::CheckBox>& getAdminCheckBox() const { return m_adminCheckBox; }
    const std::shared_ptr<GUIFrame>& getShardGrid() const { return m_shardGrid; }
    const std::shared_ptr<GUIFrame>& getAdminFields() const { return m_adminFields; }
    const std::shared_ptr<GUIRichTextEdit>& getAdminUidEdit() const { return m_adminUidEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getAdminLoginEdit() const { return m_adminLoginEdit; }
    const std::shared_ptr<GUIRichTextEdit>& getAdminPasswordEdit() const { return m_adminPasswordEdit; }
    const std::shared_ptr<GUIWidget>& getSignInButton() const { return m_signInButton; }
    const std::shared_ptr<GUIWidget>& getAdminSignInButton() const { return m_adminSignInButton; }
    const std::shared_ptr<GUIWidget>& getRetryButton() const { return m_retryButton; }
    const std::shared_ptr<GUIWidget>& getReauthenticateButton() const { return m_reauthenticateButton; }
    const std::string& getSelectedShardCode() const { return *m_selectedShard; }

private:
    void build();
    void updateState();
    /// Makes the form fit the page height (a failure-mode listener).
    void fitContent(bool failureMode);
    void buildHiddenPanel();
    void rebuildShardButtons();
    void applyAdminMode();
    void sendAdminEnter();
    void setSpacing(int spacing);

    bool m_savedLoginFailed = false;
    bool m_reauthenticate = true;
    bool m_pageHidden = false;
    std::shared_ptr<GUIRichTextEdit> m_emailEdit;
    std::shared_ptr<GUIRichTextEdit> m_passwordEdit;
    std::shared_ptr<GUIFrame> m_failurePanel;
    std::shared_ptr<GUIFrame> m_forgotRow;
    std::shared_ptr<GUIFrame> m_spacer;
    std::shared_ptr<GUISeparator> m_separator;
    std::shared_ptr<GUIFilledRect> m_hiddenPanel;
    std::shared_ptr<Gui::Default::CheckBox> m_testShardCheckBox;
    std::function<void()> m_shardListCallback;
    std::vector<std::function<void(bool)>> m_failureModeListeners;
    std::vector<std::function<void(bool)>> m_loginModeListeners;

    std::shared_ptr<Gui::Default::CheckBox> m_adminCheckBox;
    std::shared_ptr<GUIFrame> m_shardGrid;
    std::shared_ptr<GUIFrame> m_adminFields;
    std::shared_ptr<GUIRichTextEdit> m_adminUidEdit;
    std::shared_ptr<GUIRichTextEdit> m_adminLoginEdit;
    std::shared_ptr<GUIRichTextEdit> m_adminPasswordEdit;
    std::shared_ptr<GUIWidget> m_signInButton;
    std::shared_ptr<GUIWidget> m_adminSignInButton;
    std::shared_ptr<GUIWidget> m_retryButton;
    std::shared_ptr<GUIWidget> m_reauthenticateButton;
    std::shared_ptr<std::string> m_selectedShard = std::make_shared<std::string>();
};

}  // namespace Modules::Login::Page::Authentication
