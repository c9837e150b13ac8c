#include "gui/GuiUnits.h"
#include "modules/login/pages/Authentication.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIFilledRect.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"

#ifndef QM_STAFF_ACCESS_CODE
#define QM_STAFF_ACCESS_CODE ""
#endif

namespace Modules::Login::Page::Authentication {

namespace {

std::string& staffAccessCode() {
    static std::string code = QM_STAFF_ACCESS_CODE;
    return code;
}

}  // namespace

const std::string& getStaffAccessCode() {
    return staffAccessCode();
}

void setStaffAccessCode(const std::string& code) {
    staffAccessCode() = code;
}

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Авторизация")) {
    build();
}

Frame::~Frame() {
    Model::getInstance()->removeListener(BusEvent::kEnterReleased, this);
}

// ---- building -------------------------------------------------------------------------------------

void Frame::build() {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x11);
    const int inner = getInnerWidth();
    const int editWidth = getEditWidth();

    auto emailRow = createEmailField(inner, editWidth, localize("e-mail"), m_emailEdit);
    auto passwordRow = createPasswordField(inner, editWidth, localize("Ваш пароль"), m_passwordEdit);
    m_emailEdit->setNextEdit(m_passwordEdit);

    auto signIn = createYellowButton(getButtonWidth(), localize("Войти в игру"), Gui::getLargeFontPath());
    signIn->setAction([this] { login(); });
    m_signInButton = signIn;

    // The failure panel: the message over the retry and re-authenticate buttons.
    m_failurePanel = GUIFrame::create(inner, 0);
    m_failurePanel->setLayout(kLayoutVertical, Gui::Units::S(20.f));
    m_failurePanel->setLayoutAlign(3);
    auto buttons = GUIFrame::create(m_failurePanel->getInnerWidth(), 0);
    buttons->setLayout(kLayoutVertical, Gui::Units::S(100.f));
    buttons->setLayoutAlign(3);
    buttons->setAutoHeight(true);
    auto reauthenticate =
        createLightYellowTextButton(localize("Авторизоваться заново"), [this] { setReauthenticate(true); });
    auto retry = createLightGreenTextButton(localize("Попробовать войти еще раз"), [this] {
        if (m_host) m_host->start(false);
    });
    retry->setAutoWidth(false);
    retry->setWidth(buttons->getInnerWidth());
    buttons->addChild(reauthenticate);
    buttons->addChild(retry);
    m_retryButton = retry;
    m_reauthenticateButton = reauthenticate;
    auto message = GUILabel::create(
        localize("Не получилось войти сохраненном аккаунтом. Проверьте соединение с интернетом и попробуйте "
                 "войти еще раз."),
        Gui::getLargeFontPath(), m_failurePanel->getInnerWidth(), 1, false);
    message->setColor(Gui::getNamedColor("standart"));
    m_failurePanel->addChild(buttons);
    m_failurePanel->addChild(message);

    m_forgotRow = GUIFrame::create(inner, 0);
    m_forgotRow->setLayout(kLayoutVertical, Gui::Units::S(20.f));
    m_forgotRow->setLayoutAlign(3);
    m_forgotRow->setAutoHeight(true);
    m_forgotRow->addChild(createLightYellowTextButton(localize("Забыли пароль?"), [this] {
        if (m_host) m_host->showGetResetPage();
    }));

    m_spacer = GUIFrame::create();
    m_separator = createSeparator(inner);

    Detail::FrameBase* host = m_host;
    ButtonSpec quick{true, localize("Быстрый старт"),
                     [host] {
                         if (host) host->showGuestKindSelectPage();
                     },
                     true};
    ButtonSpec account{true, localize("Новый аккаунт"),
                       [host] {
                           if (host) host->showCreateAccountPage();
                       },
                       false};
    const ButtonBar bar = createButtonBar(inner, quick, account, false);

    addChild(bar.bar);
    addChild(m_separator);
    addChild(m_spacer);
    addChild(m_forgotRow);
    addChild(m_failurePanel);
    addChild(signIn);
    addChild(passwordRow);
    addChild(emailRow);

    m_failureModeListeners.emplace_back([this](bool on) { m_failurePanel->setVisible(on); });
    m_failureModeListeners.emplace_back([this](bool on) {
        if (on) Gui::fillRemainingHeight(m_failurePanel);
    });
    m_failureModeListeners.emplace_back([this](bool on) { fitContent(on); });

    for (const std::shared_ptr<GUIWidget>& widget : std::vector<std::shared_ptr<GUIWidget>>{
             bar.bar, m_separator, m_spacer, m_forgotRow, signIn, passwordRow, emailRow}) {
        std::weak_ptr<GUIWidget> weak = widget;
        m_loginModeListeners.emplace_back([weak](bool on) {
            if (auto shown = weak.lock()) shown->setVisible(on);
        });
    }

    buildHiddenPanel();
    updateState();
    Model::getInstance()->addListener(BusEvent::kEnterReleased, this);
}

void Frame::buildHiddenPanel() {
    const int inner = getInnerWidth();
    m_hiddenPanel = GUIFilledRect::create(cocos2d::ccColor3B{191, 191, 191}, 191);
    m_hiddenPanel->setIgnoreInput(false);
    m_hiddenPanel->setLayout(kLayoutVertical, 0);
    m_hiddenPanel->setLayoutAlign(0x14);
    m_hiddenPanel->setAutoWidth(true);
    m_hiddenPanel->setAutoHeight(true);

    m_shardGrid = GUIFrame::create();
    m_shardGrid->setLayout(kLayoutGrid, 0);
    m_shardGrid->setLayoutAlign(0x14);
    m_shardGrid->setAutoHeight(true);

    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(0x14);
    auto topRow = GUIFrame::createAutoSized();
    topRow->setLayout(kLayoutHorizontal, 0);
    topRow->setLayoutAlign(0x14);

    m_testShardCheckBox = createYellowCheckBox("Test shard");
    if (m_host && m_host->isShardTest()) m_testShardCheckBox->setChecked(true);
    {
        std::weak_ptr<GUIWidget> weakBox = m_testShardCheckBox;
        const std::function<void()> own = m_testShardCheckBox->getAction();
        m_testShardCheckBox->setAction([this, own, weakBox] {
            if (own) own();
            auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(weakBox.lock());
            if (!box) return;
            if (m_host) m_host->setShardTest(box->isChecked());
            rebuildShardButtons();
        });
    }

    m_adminFields = GUIFrame::create(inner, 0);
    m_adminFields->setLayout(kLayoutVertical, 0);
    m_adminFields->setLayoutAlign(0x14);
    m_adminFields->setAutoHeight(true);
    m_adminFields->setPadding(0, Gui::Units::S(10.f), 0, Gui::Units::S(10.f));

    m_adminCheckBox = createGreenCheckBox("Admin login");
    {
        const std::function<void()> own = m_adminCheckBox->getAction();
        m_adminCheckBox->setAction([this, own] {
            if (own) own();
            applyAdminMode();
        });
    }
    applyAdminMode();

    const int fieldsWidth = m_adminFields->getInnerWidth();
    const int editWidth = getEditWidth();
    auto uidRow = createLabelledField(fieldsWidth, editWidth, "Other user ID", u"UID", 0, m_adminUidEdit);
    auto loginRow = createLabelledField(fieldsWidth, editWidth, "Admin login", u"login", 0, m_adminLoginEdit);
    auto passwordRow = createPasswordField(fieldsWidth, editWidth, "Admin password", m_adminPasswordEdit);

    auto buttonFrame = GUIFrame::create(fieldsWidth, 0);
    buttonFrame->setLayout(kLayoutVertical, 0);
    buttonFrame->setLayoutAlign(0x11);
    buttonFrame->setAutoHeight(true);
    auto adminSignIn =
        createYellowButton(getButtonWidth(), localize("Войти в игру"), Gui::getLargeFontPath());
    adminSignIn->setAction([this] { sendAdminEnter(); });
    m_adminSignInButton = adminSignIn;
    buttonFrame->addChild(adminSignIn);

    column->addChild(m_adminCheckBox);
    column->addChild(m_testShardCheckBox);
    topRow->addChild(column);
    topRow->addChild(m_shardGrid);
    m_shardGrid->setWidth(std::max(0, inner - column->getWidth()));

    m_adminFields->addChild(buttonFrame);
    m_adminFields->addChild(uidRow);
    m_adminFields->addChild(passwordRow);
    m_adminFields->addChild(loginRow);
    m_hiddenPanel->addChild(m_adminFields);
    m_hiddenPanel->addChild(topRow);

    const int boxWidth = std::max(m_adminCheckBox->getWidth(), m_testShardCheckBox->getWidth());
    for (const auto& box : {m_adminCheckBox, m_testShardCheckBox}) {
        box->setAutoWidth(false);
        box->setWidth(boxWidth);
    }

    m_hiddenPanel->setLayoutIgnored(true);
    m_hiddenPanel->setPosition(0, getInnerHeight(), 0x14);
    m_hiddenPanel->setVisible(m_host && m_host->isShardTest());
    addChild(m_hiddenPanel);

    m_shardListCallback = [this] { rebuildShardButtons(); };
    rebuildShardButtons();
}

void Frame::applyAdminMode() {
    const bool on = m_adminCheckBox && m_adminCheckBox->isChecked();
    if (m_adminFields) m_adminFields->setVisible(on);
    if (m_shardGrid) m_shardGrid->setVisible(on);
}

void Frame::rebuildShardButtons() {
    if (!m_shardGrid) return;
    m_shardGrid->removeAllChildren();
    m_selectedShard->clear();
    std::weak_ptr<GUIWidget> weakGrid = m_shardGrid;
    for (const auto& entry : getShardList().getShards()) {
        const Varnok::Shard::Description& shard = entry.second;
        const std::string code = shard.getString(Varnok::Shard::Description::kCode);
        const std::string caption = shard.getString(Varnok::Shard::Description::kNick) + " [" + code + "]";
        auto button = createLightYellowTextButton(caption, nullptr);
        std::weak_ptr<GUIWidget> weakButton = button;
        std::shared_ptr<std::string> selected = m_selectedShard;
        button->setAction([weakGrid, weakButton, selected, code] {
            auto grid = std::dynamic_pointer_cast<GUIFrame>(weakGrid.lock());
            auto self = weakButton.lock();
            if (grid && self) grid->selectChild(self);
            *selected = code;
        });
        m_shardGrid->addChild(button);
    }
    const auto& children = m_shardGrid->getChildren();
    if (children.empty()) return;
    if (auto first = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(children.front())) {
        const std::function<void()> action = first->getAction();
        if (action) action();
    }
}

// ---- state ----------------------------------------------------------------------------------------

void Frame::setSavedLoginFailed(bool failed) {
    if (failed == m_savedLoginFailed) return;
    m_savedLoginFailed = failed;
    updateState();
}

void Frame::setReauthenticate(bool on) {
    if (on == m_reauthenticate) return;
    m_reauthenticate = on;
    updateState();
}

void Frame::setPageHidden(bool hidden) {
    m_pageHidden = hidden;
    updateState();
}

void Frame::refreshShardButtons() {
    if (m_shardListCallback) m_shardListCallback();
}

void Frame::updateState() {
    setHidden(m_pageHidden);
    const bool failure = isFailureState();
    for (const auto& listener : m_loginModeListeners) listener(!failure);
    for (const auto& listener : m_failureModeListeners) listener(failure);
    const bool test = m_host && m_host->isShardTest();
    if (m_hiddenPanel) m_hiddenPanel->setVisible(test);
    if (m_testShardCheckBox) m_testShardCheckBox->setChecked(test);
}

void Frame::setSpacing(int spacing) {
    m_forgotRow->setLayout(m_forgotRow->getLayoutMode(), spacing);
    setLayout(getLayoutMode(), spacing);
}

void Frame::fitContent(bool failureMode) {
    setSpacing(Gui::Units::S(20.f));
    if (!failureMode) {
        m_spacer->setVisible(true);
        m_separator->setVisible(true);
    }
    const std::function<void()> steps[] = {
        [this] { m_separator->setVisible(false); },
        [this] { setSpacing(Gui::Units::S(10.f)); },
        [this] { setSpacing(Gui::Units::S(2.f)); },
        [this] { m_spacer->setVisible(false); },
    };
    for (const auto& step : steps) {
        Gui::fillRemainingHeight(m_spacer);
        if (m_spacer->getHeight() > 0) break;
        step();
    }
    Gui::fillRemainingHeight(m_spacer);
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_spacer) Gui::fillRemainingHeight(m_spacer);
    if (m_hiddenPanel) m_hiddenPanel->setPosition(0, getInnerHeight(), 0x14);
}

// ---- actions --------------------------------------------------------------------------------------

void Frame::login() {
    const std::string email = m_emailEdit ? m_emailEdit->getText() : std::string();
    const std::string password = m_passwordEdit ? m_passwordEdit->getText() : std::string();
    const std::string& code = getStaffAccessCode();
    if (code.size() == 5 && email == code) {
        if (m_hiddenPanel) m_hiddenPanel->setVisible(!m_hiddenPanel->isVisible());
        m_emailEdit->setText("");
    } else if (m_host) {
        m_host->sendLoginRequest(email, password);
    }
    Platform::closeOnScreenKeyboard();
}

void Frame::sendAdminEnter() {
    if (m_selectedShard->empty() || !m_adminUidEdit || !m_adminLoginEdit || !m_adminPasswordEdit || !m_host)
        return;
    m_host->sendAdminEnterRequest(m_adminUidEdit->getText(), m_adminLoginEdit->getText(),
                                  m_adminPasswordEdit->getText(), *m_selectedShard);
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kEnterReleased && isVisible()) {
        // The Return that moved the focus from the e-mail field to the password field ends here:
        // that stroke only moves the focus, the next one signs in.
        if (!(m_passwordEdit && m_passwordEdit->isAttached())) login();
    }
    PageBase::onEvent(eventId, sender, params);
}

}  // namespace Modules::Login::Page::Authentication
