#include "gui/GuiUnits.h"
#include "modules/login/pages/GetReset.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

namespace Modules::Login::Page::GetReset {

namespace {

}  // namespace

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Восстановление пароля")) {
    setupWidgets();
}

void Frame::setupWidgets() {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    const int inner = getInnerWidth();

    m_descriptionFrame = GUIFrame::create(inner, 0);
    m_descriptionFrame->setLayout(kLayoutVertical, 0);
    m_descriptionFrame->setLayoutAlign(0x14);
    m_descriptionFrame->setAutoHeight(true);
    m_descriptionLabel = GUILabel::create(
        localize("Введите е-mail, указанный при регистрации, и нажмите кнопку \"Выслать код\", чтобы "
                 "отправить письмо с кодом смены пароля. Получив письмо с кодом, нажмите кнопку \"ввести "
                 "код\", введите полученный код и новый пароль в соответствующих полях и нажмите "
                 "\"Далее\"."),
        Gui::getLargeFontPath(), m_descriptionFrame->getInnerWidth(), 0, false);
    m_descriptionLabel->setColor(Gui::getNamedColor("standart"));
    m_descriptionFrame->addChild(m_descriptionLabel);

    auto emailRow = createEmailField(inner, getEditWidth(), localize("e-mail"), m_emailEdit);
    auto send = createYellowButton(getButtonWidth(), localize("Выслать код"), Gui::getLargeFontPath());
    send->setAction([this] { requestCode(); });

    m_spacer = GUIFrame::create();
    Detail::FrameBase* host = m_host;
    ButtonSpec back{true, localize("Назад"),
                    [host] {
                        if (host) host->goBack();
                    },
                    false};
    ButtonSpec enterCode{true, localize("Ввести код"),
                         [host] {
                             if (host) host->showConfirmResetPage();
                         },
                         false};
    const ButtonBar bar = createButtonBar(inner, back, enterCode, false);

    addChild(bar.bar);
    addChild(createSeparator(inner));
    addChild(m_spacer);
    addChild(m_descriptionFrame);
    addChild(createSeparator(inner));
    addChild(send);
    addChild(emailRow);

    fitDescription();
}

void Frame::relayout() {
    PageBase::relayout();
    if (!m_spacer) return;  // not built yet
    m_spacer->setVisible(true);
    m_descriptionFrame->removeAllChildren(true);
    if (GUIFrame* parent = m_descriptionLabel->getParentFrame())
        parent->removeChild(m_descriptionLabel, false);
    m_descriptionFrame->setAutoHeight(true);
    m_descriptionFrame->addChild(m_descriptionLabel);
    fitDescription();
}

void Frame::fitDescription() {
    Gui::fillRemainingHeight(m_spacer);
    if (m_spacer->getHeight() >= 1) return;
    m_spacer->setVisible(false);
    m_descriptionFrame->setAutoHeight(false);
    Gui::fillRemainingHeight(m_descriptionFrame);
    m_descriptionFrame->removeAllChildren(true);
    auto list = GUIListPanel::create(false, false);
    list->setSize(m_descriptionFrame->getInnerWidth(), m_descriptionFrame->getInnerHeight());
    list->addItem(m_descriptionLabel);
    m_descriptionFrame->addChild(list);
}

std::string Frame::getEmail() const {
    return m_emailEdit ? m_emailEdit->getText() : std::string();
}

void Frame::setEmail(const std::string& email) {
    if (m_emailEdit) m_emailEdit->setText(email);
}

void Frame::requestCode() {
    if (!m_host) return;
    m_host->sendGetResetCodeRequest(getEmail(), getShardList().getSelectedCode());
    // The desktop has no on-screen keyboard to close.
}

}  // namespace Modules::Login::Page::GetReset
