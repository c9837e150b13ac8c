#include "gui/GuiUnits.h"
#include "modules/login/pages/CreateAccount.h"

#include <functional>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrameButton.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/TwoStepForm.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace Modules::Login::Page::CreateAccount {

Frame::Frame(Detail::FrameBase* host) : RegistrationPage(host, localize("Новый аккаунт")) {
    setupWidgets();
}

void Frame::setupWidgets() {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    const int inner = getInnerWidth();
    const int editWidth = getEditWidth();

    m_emailRow = createEmailField(inner, editWidth, localize("e-mail"), m_emailEdit);
    m_passwordRow = createPasswordField(inner, editWidth, localize("Ваш пароль"), m_passwordEdit);
    m_emailEdit->setNextEdit(m_passwordEdit);
    m_agreement = createTermsAgreement(inner, m_host, m_agreementCheckBox);
    m_spacer = GUIFrame::create();
    m_separator = createSeparator(inner);
    ButtonSpec back{true, localize("Назад"), [this] { this->back(); }, false};
    ButtonSpec forward{true, localize("Далее"), [this] { next(); }, false};
    const ButtonBar bar = createButtonBar(inner, back, forward, false);

    addChild(bar.bar);
    addChild(m_separator);
    addChild(m_spacer);
    addChild(m_agreement);
    addChild(m_passwordRow);
    addChild(m_emailRow);

    const std::vector<std::function<void()>> steps = {
        [this] { m_separator->setVisible(false); },
        [this] { setLayout(getLayoutMode(), Gui::Units::S(6.f)); },
        [this] { setLayout(getLayoutMode(), Gui::Units::S(2.f)); },
        [this] {
            m_separator->setVisible(true);
            setLayout(getLayoutMode(), Gui::Units::S(20.f));
            split();
        },
    };
    TwoStepForm::compactToFit(m_spacer, steps);
}

void Frame::submit() {
    if (!m_host) return;
    m_host->setRegistrationEmail(m_emailEdit->getText());
    m_host->setRegistrationPassword(m_passwordEdit->getText());
    m_host->sendCreateAccountRequest(m_host->getRegistrationEmail(), m_host->getRegistrationPassword(),
                                     getShardList().getSelectedCode());
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_spacer) Gui::fillRemainingHeight(m_spacer);
}

}  // namespace Modules::Login::Page::CreateAccount
