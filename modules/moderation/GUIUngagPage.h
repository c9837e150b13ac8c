#pragma once
// The staff's ungag form: a nick and a reason, "unsetGag" for the nick.

#include <string>

#include "modules/moderation/ModerationForm.h"

/// The moderation form without a chooser; a send under way keeps waiting when the page is
/// hidden, so that its success is still shown.
class GUIUngagPage : public GUIModerationForm {
public:
    GUIUngagPage();

    /// "unsetGag" when nick and reason are there, else "Введите данные".
    void sendUngag();

    /// The nick the name field shows when the page is built (cleared after a successful ungag);
    /// also written into the field when it exists.
    void setNick(const std::string& nick) override;

protected:
    bool hasChooser() const override { return false; }
    bool waitsWhenCleared() const override { return true; }
    void onSend() override { sendUngag(); }
    /// "C пользователя "…" снят кляп" with the field's nick (the preset one once the page is
    /// hidden), and the nick cleared.
    void onSendSucceeded() override;
};
