/*
 * Builds the login screen and switches its pages. setupWidgets() creates the widgets and pages and
 * then calls start(); from there the show methods push pages onto m_pageStack, whose back is the
 * current page, and goBack() pops them. Bus events registered in the constructor arrive in
 * onEvent(), which hands them to the reply handlers. runRequest() and endRequest() bracket an
 * account request, with the busy indicator's visibility as the in-flight flag. The setters keep
 * the state the pages share, such as the account, the shard code and the guest mode.
 */
#include "modules/login/Frame.h"

#include <boost/any.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCDrawWarmUp.h"
#include "game/account/CrossShard.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "core/log/Logger.h"
#include "engine/platform/LaunchArguments.h"
#include "gui/GUILazySprite.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIWebWindow.h"
#include "modules/login/DeferredCalls.h"
#include "modules/login/LoginWidgets.h"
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

// The checks run from the general to the particular: error 0 gives no text, an empty folder gives
// the HOME text whatever the error is, and only then does the errno pick a reason. EROFS with a
// folder and keptInGameFolder true, for instance, gives the read-only reason followed by the "kept
// in the game folder" sentence.
std::string settingsFolderNotice(const std::string& folder, int error, bool keptInGameFolder) {
    if (error == 0) return std::string();
    const std::string kept = keptInGameFolder ? "Настройки сохраняются в папке игры."
                                              : "Настройки и вход не сохранятся.";
    if (folder.empty()) return "Не задана домашняя папка (HOME). " + kept;
    std::string reason;
    switch (error) {
        case EACCES:
        case EPERM: reason = "нет прав на запись"; break;
        case EROFS: reason = "диск только для чтения"; break;
        case ENOTDIR: reason = "в пути файл, а не папка"; break;
        case ENOENT: reason = "путь не найден"; break;
        case ENOSPC:
        case EDQUOT: reason = "нет места на диске"; break;
        // Other codes take the C library's own text, so its language follows the process locale.
        // It is copied into the string at once, as strerror may reuse its buffer.
        default: reason = std::strerror(error); break;
    }
    return "Не удалось создать папку настроек «" + folder + "»: " + reason + ". " + kept;
}


using Gui::Units::S;

Frame::Frame(bool registerGuest) : m_registerGuest(registerGuest) {
    // m_shardCode starts as a copy of the list's selection and changes only through setShardCode()
    // here; currentShardCode() reads the list itself, so the two can differ later.
    setShardCode(getShardList().getSelectedCode());
    Model* model = Model::getInstance();
    // These ids match the cases in onEvent(); a new reply needs an entry in both places.
    for (int id : {BusEvent::kAccountLogin, BusEvent::kAccountEnter, BusEvent::kAccountNoAdditionalData,
                   BusEvent::kNetworkFailure, BusEvent::kLoadItemFailed})
        model->addListener(id, this);
}

Frame::~Frame() = default;

// ---- the host: state ------------------------------------------------------------------------------

bool Frame::isRussianLanguage() {
    return getDeviceLanguage() == "ru";
}

// A page may hand back the very reference getAccount() gave it; the address check turns that into
// a no-op. The string setters below follow the same pattern.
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

// The result is {0, 0} until setupWidgets() has created the page area, so a caller must not divide
// by it unchecked.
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
    // An empty stack gives a null pointer, which goBack() tests for.
    return m_pageStack.empty() ? nullptr : m_pageStack.back();
}

bool Frame::isTop(const std::shared_ptr<Page::PageBase>& page) const {
    return page && !m_pageStack.empty() && m_pageStack.back() == page;
}

// Moves forward by pushing: the old top is hidden but stays on the stack for goBack(). A page that
// is already deeper gets a second entry, so showing A over [A, B] gives [A, B, A], and one step
// back reaches B. A null page, or the one already on top, changes nothing.
void Frame::showPage(const std::shared_ptr<Page::PageBase>& page) {
    if (!page || isTop(page)) return;
    if (!m_pageStack.empty()) m_pageStack.back()->setVisible(false);
    page->setVisible(true);
    page->setInteractive(true);
    m_pageStack.push_back(page);
    updateTitle();
}

// The result tells the caller whether the step back was dealt with here. The authentication, users
// and guest pages are roots and give false even with pages beneath them. The Loading page gives
// true without moving, so the step is swallowed while it is on top. Otherwise [A, B] becomes [A]
// and A is shown again.
bool Frame::goBack() {
    const std::shared_ptr<Page::PageBase> top = getTopPage();
    if (top && (top == m_authenticationPage || top == m_usersPage || top == m_guestPage)) return false;
    if (top && top == m_loadingPage) return true;
    // An empty stack also leaves here, so top is not null below.
    if (m_pageStack.size() < 2) return false;
    top->setVisible(false);
    m_pageStack.pop_back();
    m_pageStack.back()->setVisible(true);
    updateTitle();
    return true;
}

// Runs on each page change made by showPage() and goBack(), so a keyboard opened for a field of
// the page being left is closed with it.
void Frame::updateTitle() {
    if (m_pageStack.empty()) return;
    if (m_titleLabel) m_titleLabel->setText(m_pageStack.back()->getTitle());
    Platform::closeOnScreenKeyboard();
}

// The flag is passed on before showPage(), so it takes effect even when the page is already on top
// and showPage() returns at once. The refresh, setup and rebuild calls in the other show methods
// come first for the same reason.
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

// m_guestMode picks the path. A guest has no nick page: the request goes out at once with the
// stored kind and gender, to the account's guest shard if one is set and to the list's selected
// shard if not. Other players go on to the page that asks for the rest.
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
    // Undoes the flag set by showGuestKindSelectPage(); left on, it would make a later
    // createCharacter() send a guest request.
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
    // Registration is pushed over the guest page instead of replacing it, so goBack() from there
    // returns to the guest page. The flag is not cleared here, so while it is set each call goes
    // on to registration.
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

// The page is added hidden and appears only once it is pushed by showPage(). Null just empties the
// member, and getLoadView() then returns null as well.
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

// init() is a separate step because a shared pointer to the page can be had only after make_shared
// has finished, not inside the constructor. The page gets the host as a plain pointer, while the
// host keeps the returned shared_ptr. It starts hidden, since showPage() is what reveals pages.
template <class Page>
std::shared_ptr<Page> makePage(Detail::FrameBase* host, const std::shared_ptr<GUIFrame>& area) {
    auto page = std::make_shared<Page>(host);
    page->init();
    page->setVisible(false);
    area->addChild(page, 0.f, 0);
    return page;
}

}  // namespace

// The steps depend on each other: sizes are read from widgets built just before, the pages need
// the finished page area, and start() needs the pages. Moving a block up can make it read a size
// that is not set yet.
void Frame::setupWidgets() {
    // 1. The frame: the whole screen, the column at the right.
    int screenWidth = getWidth();
    int screenHeight = getHeight();
    auto gui = World::getInstance()->getMainGUI();
    // The main GUI's size is taken only when both sides are positive; otherwise the frame keeps
    // its own size instead of collapsing to zero.
    if (gui && gui->getWidth() > 0 && gui->getHeight() > 0) {
        screenWidth = gui->getWidth();
        screenHeight = gui->getHeight();
    }
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(0x28);
    setSize(screenWidth, screenHeight);
    // Taken from the size set just above, with fractions cut off: 1920x1080 gives setPadding(0,
    // 54, 48, 54). The panel below reads the inner height, so it has to come after this.
    setPadding(0, static_cast<int>(getHeight() * 0.05f), static_cast<int>(getWidth() * 0.025f),
               static_cast<int>(getHeight() * 0.05f));

    // 2.-7. The panel, the window, its header (logo row over the title) and the page area.
    m_panel = GUIFrame::create(0, getInnerHeight());
    m_panel->setLayout(kLayoutVertical, 0);
    m_panel->setLayoutAlign(0x11);
    m_panel->setAutoWidth(true);

    m_window = GUIFrame::create();
    m_window->setLayout(kLayoutVertical, 0);
    m_window->setLayoutAlign(0x14);
    // The window's width comes from its background, and the header below is made as wide as the
    // window's inner width, so this precedes the header. If the tileset is null, the window simply
    // gets no background and no width here.
    if (auto back = Tileset::create(0, "static/data/gui/login/back_window_", 8)) {
        m_window->setWidth(back->getBordersWidth());
        m_window->addDecoration(back);
    }

    auto header = GUIFrame::create(m_window->getInnerWidth(), 0);
    header->setLayout(kLayoutVertical, S(-16.f));
    header->setLayoutAlign(0x11);
    header->setAutoHeight(true);

    auto logoRow = GUIFrame::createAutoSized();
    logoRow->setLayout(kLayoutHorizontal, S(10.f));
    logoRow->setLayoutAlign(6);
    logoRow->setPadding(0, 0, 0, S(-10.f));
    auto logo = GUISprite::create("static/data/gui/login/logo.png");
    logo->setScreenScale(0.78f);
    auto logoText = GUILazySprite::create("static/data/login/logo_text.png", 0.f);
    logoText->setScreenScale(0.78f);
    logoRow->addChild(logo);
    logoRow->addChild(logoText);

    // The blank only holds the place; updateTitle() puts in the title of the page on top.
    m_titleLabel = GUILabel::create(" ", "static/data/font/login_normal.fnt", 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("sandyBrown"));
    // Vertical layouts here stack their children from the bottom up, so the title is added before
    // the logo row that stands over it. The same holds for the page area, the notice and the
    // header in the window, and for the links row and the window in the panel.
    header->addChild(m_titleLabel);
    header->addChild(logoRow);

    m_pageArea = GUIFrame::create();
    m_pageArea->setLayout(kLayoutVertical, 0);
    m_pageArea->setLayoutAlign(0x14);
    m_pageArea->setPadding(S(100.f), S(100.f), S(100.f), S(50.f));
    m_window->addChild(m_pageArea);
    // Over the pages, under the title: where the settings cannot be kept, the player is told why.
    const Platform::DataFolderProblem problem = Platform::getDataFolderProblem();
    if (problem.error != 0) {
        // The path is joined without a separator, so getWritablePath() has to end in one. access()
        // returns 0 only if that folder exists and can be written, which picks the "kept in the
        // game folder" ending; a missing folder picks the other.
        const std::string settings = Platform::getWritablePath() + "settings";
        const std::string text =
            settingsFolderNotice(problem.folder, problem.error, ::access(settings.c_str(), W_OK) == 0);
        m_settingsNotice = GUILabel::create(text, Gui::getNormalFontPath(),
                                            m_window->getInnerWidth() - S(200.f), 1, false);
        m_settingsNotice->setColor(Gui::getNamedColor("red"));
        auto row = GUIFrame::create(m_window->getInnerWidth(), 0);
        row->setLayout(kLayoutVertical, 0);
        row->setLayoutAlign(0x11);
        row->setAutoHeight(true);
        row->setPadding(S(100.f), S(10.f), S(100.f), S(20.f));
        row->addChild(m_settingsNotice);
        m_window->addChild(row);
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    m_window->addChild(header);

    // 8.-9. The links row under the window and the busy gear over it.
    m_linksRow = GUIFrame::createAutoSized();
    m_linksRow->setLayout(kLayoutHorizontal, 0);
    m_linksRow->setLayoutAlign(0x14);
    m_linksRow->setPadding(0, 0, 0, S(-40.f));
    auto gear = GUISimpleGear::create(180.f);
    // Outside the layout the gear takes no room and is placed by hand below. It has to start
    // hidden, because runRequest() takes a visible gear for a request in flight and would drop the
    // first one.
    gear->setLayoutIgnored(true);
    gear->setVisible(false);
    m_busyIndicator = gear;
    m_panel->addChild(m_linksRow);
    m_panel->addChild(m_window);
    m_panel->addChild(m_busyIndicator);

    // 10. The site links, unless the launch carries a login.
    if (!hasLaunchLogin()) {
        struct Link {
            const char* caption;
            const char* path;
            const char* tileset;
        };
        static const Link kLinks[] = {
            {"Новости", "/home/news/", "static/data/gui/tilesets/login/button_bottom_left_"},
            {"Форум", "/forum/varnok/", "static/data/gui/tilesets/login/button_bottom_center_"},
            {"Об игре", "/about/description/", "static/data/gui/tilesets/login/button_bottom_right_"},
        };
        for (const Link& link : kLinks) {
            auto button = createLinkButton(S(200.f), localizeCopy(link.caption), link.path, link.tileset);
            button->setLayoutAlign(0x11);
            button->setPadding(0, 0, 0, S(20.f));
            m_linksRow->addChild(button);
        }
    }

    // 11.-12. The gear in the middle of the window; the window and the page area take the room.
    m_busyIndicator->setPosition(m_window->getWidth() / 2, m_panel->getHeight() / 2, 3);
    // The window is stretched first, since the page area then fills what is left inside it. Both
    // calls come after the header, the notice and the links row are added; a row added later would
    // not be counted.
    Gui::fillRemainingHeight(m_window);
    Gui::fillRemainingSize(m_pageArea);

    // 13.-14. The web window: made closed and never opened here (the desktop has no web view).
    class WebWindow : public GUIWebWindow {
    public:
        WebWindow() : GUIWebWindow(localize("Портал")) {}
        ~WebWindow() override = default;
        void onOpen() override { GUIWebWindow::onOpen(); }
        void onClose() override { GUIWebWindow::onClose(); }
    };
    auto web = std::make_shared<WebWindow>();
    web->init();
    web->setLayoutIgnored(true);
    web->close();
    m_webWindow = web;
    addChild(m_panel, 0.f, 0);
    addChild(m_webWindow, 999.f, 0);

    // 15. The pages.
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

    // 16.
    m_startPending = true;
    start(true);
}

void Frame::update(float dt) {
    // The deferred calls go first, so the widget changes they make are part of this same update.
    // The list is process-wide, so calls queued by code outside this frame run here too.
    DeferredCalls::getInstance()->runAll();
    GUIFrame::update(dt);
}

void Frame::visit() {
    GUIFrame::visit();
    // Only draws of a visible frame count. With kWarmUpFrame at 30, draws 1 to 29 just raise the
    // counter, the 30th warms up, and later ones return here, so the warm-up runs once per frame
    // object and the counter stops at 30.
    if (m_framesDrawn >= kWarmUpFrame || !isVisible()) return;
    if (++m_framesDrawn == kWarmUpFrame) cocos2d::warmUpDrawStates();
}

void Frame::openUrl(const std::string& url) {
    Platform::openUrl(url);
}

// Uses the shard selected in the list at the time of the call, not m_shardCode. If the directory
// has no entry for it, nothing is opened. The path must begin with a slash, since none is put
// between it and the domain.
void Frame::openSiteUrl(const std::string& path) {
    const ShardList& list = getShardList();
    const auto found = list.getShards().find(list.getSelectedCode());
    if (found == list.getShards().end()) return;
    // The domain comes from the downloaded directory: only a host (and port) goes into the URL.
    const std::string& domain = found->second.getString(Varnok::Shard::Description::kInfoDomain);
    if (!isInfoDomain(domain)) {
        Varnok::Log::Logger::getInstance()->write(1, "Login", "site link refused: info_domain is not a host");
        return;
    }
    openUrl(formatString("http://%s%s", domain, path));
}

std::shared_ptr<Gui::Default::Button::Detail::ButtonWithTextImplFrame> Frame::createLinkButton(
    int width, const std::string& text, const std::string& path, const std::string& tileset) {
    auto label = GUILabel::create(text, "static/data/font/login_small.fnt", 0, 0, false);
    Gui::Button::TextForm form{label, false, false, width, S(20.f), 0, S(20.f), 0};
    // The frame holds the button through its links row, so a strong pointer in the callback would
    // keep both alive for good. With the weak one, a click after the frame is gone does nothing.
    // getSharedPtr() needs the frame to be owned by a shared_ptr already.
    std::weak_ptr<GUIWidget> self = getSharedPtr();
    auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, Gui::getNamedColor("sandyBrown"),
        [self, path] {
            if (auto frame = std::dynamic_pointer_cast<Frame>(self.lock())) frame->openSiteUrl(path);
        },
        tileset, cocos2d::ccColor3B{191, 191, 191}, form);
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

// Until this runs, runRequest() drops new requests, so each way a request can finish has to lead
// here.
void Frame::endRequest() {
    setInteractive(true);
    if (m_busyIndicator) m_busyIndicator->setVisible(false);
}

void Frame::showServerError(const boost::optional<std::string>& message) {
    if (m_webWindow) {
        m_webWindow->close();
        if (auto* web = dynamic_cast<GUIWebWindow*>(m_webWindow.get())) web->setViewCallback(nullptr);
    }
    // With the guest shard forgotten, the next guest character goes to the shard selected in the
    // list, see createCharacter().
    m_account.guestShardCode = boost::none;
    const std::string title = localize("Ошибка сервера");
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(title, message ? *message : title, {}, false, true, nullptr);
}

void Frame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A handler may start a change of the main screen that releases this frame.
    std::shared_ptr<GUIWidget> keep;
    // A frame that no shared_ptr owns throws here; there is then nothing to hold, and the event is
    // handled as usual.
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
            onNetworkFailure(params);
            break;
        case BusEvent::kLoadItemFailed:
            onLoadItemFailed(params);
            break;
        default:
            break;
    }
    // The base class sees the event after the handler, unknown ids included. This call still uses
    // the frame, so keep has to outlive the switch.
    GUIFrame::onEvent(eventId, sender, params);
}

}  // namespace Modules::Login
