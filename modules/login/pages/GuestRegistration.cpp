#include "gui/GuiUnits.h"
#include "modules/login/pages/GuestRegistration.h"

#include <functional>
#include <vector>

#include <boost/any.hpp>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/PageHelpers.h"
#include "modules/login/pages/TwoStepForm.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/Account.h"
#include "protocol/account/LoginRecords.h"
#include "world/World.h"

namespace Modules::Login::Page::GuestRegistration {

namespace {

using Varnok::Login::User;

}  // namespace

Frame::Frame(Detail::FrameBase* host) : RegistrationPage(host, localize("Новый аккаунт")) {}

void Frame::setupWidgets() {
    ++m_setups;
    removeAllChildren(true);
    m_emailEdit.reset();
    m_passwordEdit.reset();
    m_nameEdit.reset();
    m_agreementCheckBox.reset();
    for (auto* row : {&m_emailRow, &m_passwordRow, &m_nameRow, &m_agreement, &m_spacer}) row->reset();
    m_lowerSeparator.reset();
    m_twoStep = false;
    m_step = 0;
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    if (!m_host) return;
    const int inner = getInnerWidth();

    auto characterRow = GUIFrame::create(inner, 0);
    characterRow->setLayout(kLayoutHorizontal, 0);
    characterRow->setLayoutAlign(3);
    characterRow->setAutoHeight(true);
    const PropertyBag* character = findTrialCharacter(m_host->getAccount());
    if (!character) return;
    const cocos2d::ccColor3B colour =
        getKindColor(Helpers::fieldOr([&] { return character->getInt(User::kKind); }, 0));
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");
    characterRow->addChild(Helpers::createLabel(
        Helpers::fieldOr([&] { return character->getString(User::kNick); }, std::string()) + " ",
        Gui::getLargeFontPath(), 0, colour));
    characterRow->addChild(Helpers::createLabel(
        "(" + std::to_string(Helpers::fieldOr([&] { return character->getInt(User::kLevel); }, 0)) + ")",
        "static/data/font/large_bold.fnt", 0, colour));
    characterRow->addChild(
        Helpers::createLabel(" " + Helpers::shardName(Helpers::fieldOr(
                                       [&] { return character->getString(User::kShard); }, std::string())),
                             Gui::getLargeFontPath(), 0, standart));

    auto notice = Helpers::createLabel(
        localize("Чтобы продолжить играть Вашим персонажем далее, необходимо пройти дорегистрацию:"),
        Gui::getLargeFontPath(), inner, standart, 1);
    const int editWidth = getEditWidth();
    m_emailRow = createEmailField(inner, editWidth, localize("e-mail"), m_emailEdit);
    m_passwordRow = createPasswordField(inner, editWidth, localize("Ваш пароль"), m_passwordEdit);
    m_nameRow = createCharacterNameField(inner, editWidth, m_nameEdit);
    if (m_emailEdit && m_passwordEdit) {
        m_emailEdit->setNextEdit(m_passwordEdit);
        m_passwordEdit->setNextEdit(m_nameEdit);
    }
    m_agreement = createTermsAgreement(inner, m_host, m_agreementCheckBox);
    m_spacer = GUIFrame::create();
    m_lowerSeparator = createSeparator(inner);
    ButtonSpec back{true, localize("Назад"), [this] { this->back(); }, false};
    ButtonSpec forward{true, localize("Далее"), [this] { next(); }, true};
    const ButtonBar bar = createButtonBar(inner, back, forward, false);

    addChild(bar.bar);
    addChild(m_lowerSeparator);
    addChild(m_spacer);
    addChild(m_agreement);
    addChild(m_nameRow);
    addChild(m_passwordRow);
    addChild(m_emailRow);
    addChild(createSeparator(inner));
    addChild(notice);
    addChild(characterRow);

    const std::vector<std::function<void()>> steps = {
        [this] { m_lowerSeparator->setVisible(false); },
        [this] {
            setLayout(getLayoutMode(), Gui::Units::S(6.f));
            m_agreement->setLayout(m_agreement->getLayoutMode(), Gui::Units::S(6.f));
        },
        [this] {
            setLayout(getLayoutMode(), Gui::Units::S(20.f));
            m_agreement->setLayout(m_agreement->getLayoutMode(), Gui::Units::S(20.f));
            m_lowerSeparator->setVisible(true);
            m_nameRow->setVisible(false);
            split();
            // Return in the password field no longer moves to the hidden name field.
            if (m_passwordEdit) m_passwordEdit->setNextEdit(nullptr);
        },
    };
    TwoStepForm::compactToFit(m_spacer, steps);
}

void Frame::submit() {
    if (!m_host || !m_nameEdit) return;
    m_host->sendRegisterGuestRequest(m_nameEdit->getText(), m_emailEdit->getText(), m_passwordEdit->getText(),
                                     getShardList().getSelectedCode());
}

void Frame::relayout() {
    PageBase::relayout();
    setupWidgets();
}

}  // namespace Modules::Login::Page::GuestRegistration
