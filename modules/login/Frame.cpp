#include "modules/login/Frame.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/login/DeferredCalls.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/ConfirmReset.h"
#include "modules/login/pages/CreateAccount.h"
#include "modules/login/pages/CreateUser.h"
#include "modules/login/pages/GameSettings.h"
#include "modules/login/pages/GetReset.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/GuestRegistration.h"
#include "modules/login/pages/KindSelect.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/pages/Manage.h"
#include "modules/login/pages/Merge.h"
#include "modules/login/pages/Shards.h"
#include "modules/login/pages/Users.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace Modules::Login {

using Gui::Units::S;

Frame::Frame(bool registerGuest) : m_registerGuest(registerGuest) {
    setShardCode(getShardList().getSelectedCode());
    Model* model = Model::getInstance();
    for (int id : {BusEvent::kAccountLogin, BusEvent::kAccountEnter, BusEvent::kAccountNoAdditionalData,
                   BusEvent::kNetworkFailure, BusEvent::kLoadItemFailed})
        model->addListener(id, this);
}

Frame::~Frame() = default;

// ---- the host: state ------------------------------------------------------------------------------

bool Frame::isRussianLanguage() {
    return getDeviceLanguage() == "ru";
}

void Frame::setAccount(const Varnok::Login::Account& account) {
    if (&account != &m_account) m_account = account;
}

void Frame::setShardCode(const std::string& code) {
    if (&code != &m_shardCode) m_shardCode = code;
}

void Frame::setUserNick(const std::string& nick) {
    if (&nick != &m_userNick) m_userNick = nick;
}

void Frame::setRegistrationEmail(const std::string& email) {
    if (&email != &m_registrationEmail) m_registrationEmail = email;
}

void Frame::setRegistrationPassword(const std::string& password) {
    if (&password != &m_registrationPassword) m_registrationPassword = password;
}

void Frame::setMergePassword(const std::string& password) {
    if (&password != &m_mergePassword) m_mergePassword = password;
}

bool Frame::isShardTest() {
    return getShardDirectorySource();
}

std::pair<float, float> Frame::getPageSize() {
    if (!m_pageArea) return {0.f, 0.f};
    return {static_cast<float>(m_pageArea->getInnerWidth()),
            static_cast<float>(m_pageArea->getInnerHeight())};
}

const std::string& Frame::currentShardCode() const {
    return getShardList().getSelectedCode();
}

// ---- pages ----------------------------------------------------------------------------------------

std::shared_ptr<Page::PageBase> Frame::getTopPage() const {
    return m_pageStack.empty() ? nullptr : m_pageStack.back();
}

bool Frame::isTop(const std::shared_ptr<Page::PageBase>& page) const {
    return page && !m_pageStack.empty() && m_pageStack.back() == page;
}

void Frame::showPage(const std::shared_ptr<Page::PageBase>& page) {
    if (!page || isTop(page)) return;
    if (!m_pageStack.empty()) m_pageStack.back()->setVisible(false);
    page->setVisible(true);
    page->setInteractive(true);
    m_pageStack.push_back(page);
    updateTitle();
}

bool Frame::goBack() {
    const std::shared_ptr<Page::PageBase> top = getTopPage();
    if (top && (top == m_authenticationPage || top == m_usersPage || top == m_guestPage)) return false;
    if (top && top == m_loadingPage) return true;
    if (m_pageStack.size() < 2) return false;
    top->setVisible(false);
    m_pageStack.pop_back();
    m_pageStack.back()->setVisible(true);
    updateTitle();
    return true;
}

void Frame::updateTitle() {
    if (m_pageStack.empty()) return;
    if (m_titleLabel) m_titleLabel->setText(m_pageStack.back()->getTitle());
    Platform::closeOnScreenKeyboard();
}

void Frame::showAuthenticationPage(bool savedLoginFailed) {
    if (m_authenticationPage) m_authenticationPage->setSavedLoginFailed(savedLoginFailed);
    showPage(m_authenticationPage);
}

void Frame::showUsersPage() {
    if (m_usersPage) m_usersPage->refresh();
    showPage(m_usersPage);
}

void Frame::showKindSelectPage() {
    showPage(m_kindSelectPage);
}

void Frame::createCharacter() {
    if (m_guestMode) {
        sendCreateGuestRequest(m_kind, m_gender,
                               m_account.guestShardCode ? *m_account.guestShardCode : currentShardCode());
        return;
    }
    if (m_createUserPage) m_createUserPage->setupWidgets();
    showPage(m_createUserPage);
}

void Frame::showCreateAccountPage() {
    m_guestMode = false;
    showPage(m_createAccountPage);
}

void Frame::showGuestKindSelectPage() {
    m_guestMode = true;
    showKindSelectPage();
}

void Frame::showGuestPage() {
    if (m_guestPage) m_guestPage->setupWidgets();
    showPage(m_guestPage);
    if (m_registerGuest) showGuestRegistrationPage();
}

void Frame::showGuestRegistrationPage() {
    if (m_guestRegistrationPage) m_guestRegistrationPage->setupWidgets();
    showPage(m_guestRegistrationPage);
}

void Frame::showShardsPage() {
    if (m_shardsPage) m_shardsPage->rebuild();
    showPage(m_shardsPage);
}

void Frame::showGetResetPage() {
    showPage(m_getResetPage);
}

void Frame::showConfirmResetPage() {
    showPage(m_confirmResetPage);
}

void Frame::showManagePage() {
    showPage(m_managePage);
}

void Frame::showGameSettingsPage() {
    showPage(m_gameSettingsPage);
}

void Frame::showMergePage() {
    showPage(m_mergePage);
}

void Frame::setLoadingPage(const std::shared_ptr<Page::Loading::Frame>& page) {
    m_loadingPage = page;
    if (!page) return;
    page->setVisible(false);
    if (m_pageArea) m_pageArea->addChild(page, 0.f, 0);
}

std::shared_ptr<LoadViewInterface> Frame::getLoadView() const {
    return m_loadingPage;
}

// ---- screen ---------------------------------------------------------------------------------------

namespace {

template <class Page>
std::shared_ptr<Page> makePage(Detail::FrameBase* host, const std::shared_ptr<GUIFrame>& area) {
    auto page = std::make_shared<Page>(host);
    page->init();
    page->setVisible(false);
    area->addChild(page, 0.f, 0);
    return page;
}

}  // namespace

void Frame::setupWidgets() {
    m_pageArea = GUIFrame::create(getWidth(), getHeight());
    m_pageArea->setLayout(kLayoutVertical, 0);
    m_pageArea->setLayoutAlign(0x14);
    addChild(m_pageArea, 0.f, 0);
    if (!m_busyIndicator) {
        m_busyIndicator = GUIFrame::create(0, 0);
        m_busyIndicator->setVisible(false);
    }

    auto loading = std::make_shared<Page::Loading::Frame>(this);
    loading->init();
    setLoadingPage(loading);
    m_authenticationPage = makePage<Page::Authentication::Frame>(this, m_pageArea);
    m_usersPage = makePage<Page::Users::Frame>(this, m_pageArea);
    m_kindSelectPage = makePage<Page::KindSelect::Frame>(this, m_pageArea);
    m_createUserPage = makePage<Page::CreateUser::Frame>(this, m_pageArea);
    m_createAccountPage = makePage<Page::CreateAccount::Frame>(this, m_pageArea);
    m_guestPage = makePage<Page::Guest::Frame>(this, m_pageArea);
    m_guestRegistrationPage = makePage<Page::GuestRegistration::Frame>(this, m_pageArea);
    m_shardsPage = makePage<Page::Shards::Frame>(this, m_pageArea);
    m_getResetPage = makePage<Page::GetReset::Frame>(this, m_pageArea);
    m_confirmResetPage = makePage<Page::ConfirmReset::Frame>(this, m_pageArea);
    m_managePage = makePage<Page::Manage::Frame>(this, m_pageArea);
    m_gameSettingsPage = makePage<Page::GameSettings::Frame>(this, m_pageArea);
    m_mergePage = makePage<Page::Merge::Frame>(this, m_pageArea);

    m_startPending = true;
    start(true);
}

void Frame::update(float dt) {
    DeferredCalls::getInstance()->runAll();
    GUIFrame::update(dt);
}

void Frame::openUrl(const std::string& url) {
    Platform::openUrl(url);
}

void Frame::openSiteUrl(const std::string& path) {
    const ShardList& list = getShardList();
    const auto found = list.getShards().find(list.getSelectedCode());
    if (found == list.getShards().end()) return;
    openUrl(
        formatString("http://%s%s", found->second.getString(Varnok::Shard::Description::kInfoDomain), path));
}

std::shared_ptr<Gui::Default::Button::Detail::ButtonWithTextImplFrame> Frame::createLinkButton(
    int width, const std::string& text, const std::string& path) {
    auto label = GUILabel::create(text, "static/data/font/login_small.fnt", 0, 0, false);
    Gui::Button::TextForm form{label, false, false, width, S(20.f), 0, S(20.f), 0};
    std::weak_ptr<GUIWidget> self = getSharedPtr();
    auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, Gui::getNamedColor("sandyBrown"),
        [self, path] {
            if (auto frame = std::dynamic_pointer_cast<Frame>(self.lock())) frame->openSiteUrl(path);
        },
        "", cocos2d::ccColor3B{191, 191, 191}, form);
    return button;
}

// ---- requests: the busy guard ---------------------------------------------------------------------

void Frame::runRequest(const std::function<void()>& fn) {
    setInteractive(false);
    if (m_busyIndicator && !m_busyIndicator->isVisible()) {
        m_busyIndicator->setVisible(true);
        if (fn) fn();
    }
}

void Frame::endRequest() {
    setInteractive(true);
    if (m_busyIndicator) m_busyIndicator->setVisible(false);
}

void Frame::showServerError(const boost::optional<std::string>& message) {
    if (m_webWindow) m_webWindow->close();
    m_account.guestShardCode = boost::none;
    const std::string title = localize("Ошибка сервера");
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(title, message ? *message : title, {}, false, true, nullptr);
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A handler may start a change of the main screen that releases this frame.
    std::shared_ptr<GUIWidget> keep;
    try {
        keep = getSharedPtr();
    } catch (const std::bad_weak_ptr&) {}
    switch (eventId) {
        case BusEvent::kAccountLogin:
            onLoginReply(params);
            break;
        case BusEvent::kAccountEnter:
            onEnterReply(params);
            break;
        case BusEvent::kAccountNoAdditionalData:
            onNoAdditionalDataReply(params);
            break;
        case BusEvent::kNetworkFailure:
        case BusEvent::kLoadItemFailed:
            endRequest();
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

}  // namespace Modules::Login
