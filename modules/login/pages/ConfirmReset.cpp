#include "modules/login/pages/ConfirmReset.h"

#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "game/account/CrossShard.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

namespace Modules::Login::Page::ConfirmReset {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Смена пароля")) {
    setupWidgets();
}

void Frame::setupWidgets() {
    setLayout(kLayoutVertical, static_cast<int>(scaleToScreen(20.f)));
    setLayoutAlign(0x14);
    const int inner = getInnerWidth();

    auto codeRow = createResetCodeField(inner, getEditWidth(), m_codeEdit);
    auto passwordRow = createPasswordField(inner, getEditWidth(), localize("Ваш пароль"), m_passwordEdit);
    // Enter in the code box goes on to the password box.
    m_codeEdit->setNextEdit(m_passwordEdit);

    m_spacer = GUIFrame::create();
    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec next{true, localize("Далее"), [this] { confirm(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, next, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_spacer);
    addChild(passwordRow);
    addChild(codeRow);
    Gui::fillRemainingHeight(m_spacer);
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_spacer) Gui::fillRemainingHeight(m_spacer);
}

void Frame::confirm() {
    if (!m_host || !m_codeEdit || !m_passwordEdit) return;
    m_host->sendConfirmResetCodeRequest(m_codeEdit->getText(), m_passwordEdit->getText(),
                                        getShardList().getSelectedCode());
}

}  // namespace Modules::Login::Page::ConfirmReset
