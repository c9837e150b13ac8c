/*
 * Supplies the ungag command to the shared moderation form: it checks nick and reason, sends,
 * hands the sequence number to startWaiting() and reports success by name.
 */
#include "modules/moderation/GUIUngagPage.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/richtext/GUIRichTextEdit.h"

GUIUngagPage::GUIUngagPage() : GUIModerationForm(localize("Снять кляп")) {}

void GUIUngagPage::setNick(const std::string& nick) {
    GUIModerationForm::setNick(nick);
    if (m_nameEdit) m_nameEdit->setText(nick);
}

void GUIUngagPage::sendUngag() {
    const std::string nick = nickText();
    const std::string reason = reasonText();
    if (nick.empty() || reason.empty()) {
        supportAlert(localize("Введите данные"));
        return;
    }
    startWaiting(ScriptClient::unsetGag(nick, reason));
}

void GUIUngagPage::onSendSucceeded() {
    // Taken before the field and m_nick are emptied below. With the page hidden there is no field,
    // so m_nick serves.
    const std::string nick = m_nameEdit ? m_nameEdit->getText() : m_nick;
    // The Latin "C" of this text is the translation key's own.
    supportAlert(formatString(localize("C пользователя \"%s\" снят кляп"), nick));
    if (m_nameEdit) m_nameEdit->setText(std::string());
    m_nick.clear();
}
