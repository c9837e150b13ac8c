#pragma once
// The window "actionDialog": a server-described action to confirm. It shows the server's question,
// the player the action concerns, a name field when the server asks for a name and, for an item's
// action, the box "Больше не показывать для данного предмета". Apply checks the price named in the
// client data ("real:" first, then "money:") against the player's balance, shows the bank alert
// when it is short, and otherwise sends "processAction". An action applied with the box ticked is
// applied at once the next time, without the window. Main thread only.

#include <memory>
#include <set>
#include <string>

#include "core/events/EventParams.h"
#include "gui/GUIWindow2.h"
#include "gui/CheckBox.h"

class GUIChatUser;
class GUICustomRichTextView;
class GUIFrame;
class GUIRichTextEdit;
class PropertyBag;

class GUIActionDialog : public GUIWindow2 {
public:
    GUIActionDialog();
    ~GUIActionDialog() override;

    /// Fills the dialog from the server's action request (the ActionDialog record under "data")
    /// and opens it; an area-link confirmation goes to the main screen instead, and a suppressed
    /// action is applied at once.
    void setup(const EventParams& params);
    /// The Apply action: the price check, then "processAction" (or the bank alert).
    void apply();
    /// Empties the dialog.
    void reset();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIFrame>& getButtonBar() const { return m_buttonBar; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIWidget>& getApplyButton() const { return m_applyButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUICustomRichTextView>& getText() const { return m_text; }
    const std::shared_ptr<GUIChatUser>& getConfirmUser() const { return m_confirmUser; }
    const std::shared_ptr<GUIFrame>& getNickRow() const { return m_nickRow; }
    const std::shared_ptr<GUIRichTextEdit>& getNickEdit() const { return m_nickEdit; }
    const std::shared_ptr<GUIFrame>& getCheckRow() const { return m_checkRow; }
    const std::shared_ptr<Gui::Default::CheckBox>& getNeverShowCheckBox() const { return m_neverShowCheckBox; }
    const std::string& getToken() const { return m_token; }
    const std::string& getClientData() const { return m_clientData; }
    /// The question as shown (trimmed, its first letter upper-cased).
    const std::string& getQuestion() const { return m_question; }
    const std::set<std::string>& getSuppressedActions() const { return m_suppressedActions; }

private:
    /// Closes through the main screen (closeModule), or directly without one.
    void closeDialog();

    std::shared_ptr<GUIFrame> m_buttonBar;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIWidget> m_applyButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUICustomRichTextView> m_text;
    std::shared_ptr<GUIChatUser> m_confirmUser;
    std::shared_ptr<GUIFrame> m_nickRow;
    std::shared_ptr<GUIRichTextEdit> m_nickEdit;
    std::shared_ptr<GUIFrame> m_checkRow;
    std::shared_ptr<Gui::Default::CheckBox> m_neverShowCheckBox;
    std::string m_token;
    std::string m_clientData;
    std::string m_question;
    /// The "clientData" of the actions applied with the box ticked; kept in memory only.
    std::set<std::string> m_suppressedActions;
    /// Set by Apply just before closing: only then does a ticked box suppress the action.
    bool m_applied = false;
};
