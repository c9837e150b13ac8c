// The login frame's account requests (each through the busy guard) and their replies.

#include <algorithm>
#include <list>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/GetReset.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/pages/Merge.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/account/LoginRecords.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Login {

namespace {

using Varnok::Login::User;
using Users = AmfLongMap<User>;
constexpr int kGuestFlag = 128;

template <class Event>
std::shared_ptr<Event> eventOf(const EventParams& params) {
    const auto found = params.find("event");
    if (found == params.end()) return nullptr;
    const auto* event = boost::any_cast<std::shared_ptr<Event>>(&found->second);
    return event ? *event : nullptr;
}

bool statusOf(const PropertyBag& bag) {
    const auto found = bag.find(0);
    if (found == bag.end()) return false;
    const bool* status = core::fieldCast<bool>(&found->second);
    return status && *status;
}

boost::optional<std::string> errorOf(const PropertyBag& bag) {
    const auto found = bag.find(1);
    if (found == bag.end()) return boost::none;
    if (const auto* text = core::fieldCast<boost::optional<std::string>>(&found->second)) return *text;
    if (const auto* text = core::fieldCast<std::string>(&found->second)) return *text;
    return boost::none;
}

const Users* usersOf(const PropertyBag& bag) {
    const auto found = bag.find(Varnok::Login::Event::ActionLogin::kUsers);
    if (found == bag.end()) return nullptr;
    if (const auto* users = core::fieldCast<boost::optional<Users>>(&found->second)) return users->get_ptr();
    return core::fieldCast<Users>(&found->second);
}

std::string decimal(int value) {
    return std::to_string(value);
}

ScriptClient* client() {
    return ScriptClient::getInstance();
}

constexpr std::size_t kFailedUrlsShown = 5;
constexpr std::size_t kUrlTailShown = 33;

Frame::GameLoading& gameLoading() {
    static Frame::GameLoading operations;
    return operations;
}

std::string stringField(const PropertyBag& bag, std::uint8_t field) {
    const auto found = bag.find(field);
    if (found == bag.end()) return std::string();
    const std::string* text = core::fieldCast<std::string>(&found->second);
    return text ? *text : std::string();
}

int intField(const PropertyBag& bag, std::uint8_t field) {
    const auto found = bag.find(field);
    if (found == bag.end()) return 0;
    const int* value = core::fieldCast<int>(&found->second);
    return value ? *value : 0;
}

std::error_condition errorConditionOf(const EventParams& params) {
    const auto found = params.find("error_condition");
    if (found == params.end()) return {};
    if (const auto* error = boost::any_cast<std::error_condition>(&found->second)) return *error;
    return {};
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------------

void Frame::sendLoginRequest(const std::string& email, const std::string& password) {
    runRequest([email, password] { client()->loginWithEmail(email, password); });
}

void Frame::sendEnterRequest(const std::string& shardCode) {
    if (!m_account.userAmfLongMap.empty())
        World::getInstance()->getUserVO()->setKind(
            m_account.userAmfLongMap.begin()->second.m_fields.getInt(User::kKind));
    runRequest([this, shardCode] { client()->enterUser(m_account.cookieSet, shardCode); });
}

void Frame::sendEnterUserRequest(int userId, const std::string& shardCode) {
    runRequest([this, userId, shardCode] { client()->enter(m_account.cookieSet, userId, shardCode); });
}

void Frame::sendAdminEnterRequest(const std::string& nick, const std::string& login,
                                  const std::string& password, const std::string& shardCode) {
    runRequest([=] { client()->adminEnter(nick, login, password, shardCode); });
}

void Frame::sendCreateUserRequest(const std::string& nick, int kind, int gender,
                                  const std::string& shardCode) {
    runRequest(
        [=] { client()->createUser(m_account.cookieSet, nick, decimal(kind), decimal(gender), shardCode); });
}

void Frame::sendCreateAccountRequest(const std::string& email, const std::string& password,
                                     const std::string& shardCode) {
    runRequest([=] { client()->createAccountWithEmail(email, password, shardCode); });
}

void Frame::sendCreateGuestRequest(int kind, int gender, const std::string& shardCode) {
    if (!m_account.guestShardCode) m_account.guestShardCode = currentShardCode();
    runRequest([=] { client()->createGuest(decimal(kind), decimal(gender), shardCode); });
}

void Frame::sendRegisterGuestRequest(const std::string& nick, const std::string& email,
                                     const std::string& password, const std::string& shardCode) {
    if (!m_account.guestShardCode) m_account.guestShardCode = currentShardCode();
    runRequest([=] { client()->registerGuest(m_account.cookieSet, nick, email, password, shardCode); });
}

void Frame::sendMergeAccountRequest(const std::string& email, const std::string& password,
                                    const std::string& shardCode) {
    runRequest([=] { client()->mergeAccount(email, password, shardCode); });
}

void Frame::sendGetUsersRequest(const std::string& email, const std::string& password,
                                const std::string& shardCode) {
    runRequest([=] { client()->getUsersWithEmail(email, password, shardCode); });
}

void Frame::sendChangePasswordRequest(const std::string& oldPassword, const std::string& newPassword,
                                      const std::string& shardCode) {
    runRequest([=] { client()->changePassword(oldPassword, newPassword, shardCode); });
}

void Frame::sendGetResetCodeRequest(const std::string& email, const std::string& shardCode) {
    runRequest([=] { client()->getResetPasswordCode(email, shardCode); });
}

void Frame::sendConfirmResetCodeRequest(const std::string& resetCode, const std::string& newPassword,
                                        const std::string& shardCode) {
    runRequest([=] { client()->confirmResetPasswordCode(resetCode, newPassword, shardCode); });
}

// ---- replies --------------------------------------------------------------------------------------

void Frame::onLoginReply(const EventParams& params) {
    const auto event = eventOf<Varnok::Login::Event::ActionLogin>(params);
    if (m_authenticationPage) m_authenticationPage->setPageHidden(false);
    if (event) {
        if (!statusOf(event->m_fields))
            showServerError(errorOf(event->m_fields));
        else
            onLoginSuccess(*event);
    }
    endRequest();
}

void Frame::onLoginSuccess(const Varnok::Login::Event::ActionLogin& reply) {
    const Users* users = usersOf(reply.m_fields);
    if (isTop(std::static_pointer_cast<Page::PageBase>(m_managePage))) {
        if (m_mergePage)
            m_mergePage->setAccounts(m_account, reply.m_email, m_mergePassword, users ? *users : Users());
        showMergePage();
        return;
    }
    if (m_authenticationPage) m_authenticationPage->setReauthenticate(true);
    if (!users) {
        showUsersPage();
        showKindSelectPage();
        saveLogin();
        return;
    }
    m_account.email = reply.m_email;
    m_account.mergeCookies(reply.m_cookieSet);
    m_account.userAmfLongMap = *users;
    if (users->empty()) {
        showUsersPage();
        showKindSelectPage();
        saveLogin();
        return;
    }
    bool guest = false;
    for (const auto& entry : *users)
        if (entry.second.m_fields.getInt(User::kFlags) & kGuestFlag) {
            guest = true;
            break;
        }
    if (guest) {
        if (!m_account.guestShardCode) m_account.guestShardCode = currentShardCode();
        showGuestPage();
    } else {
        m_account.guestShardCode = boost::none;
        showUsersPage();
    }
    saveLogin();
}

void Frame::onEnterReply(const EventParams& params) {
    const auto event = eventOf<Varnok::Login::Event::ActionEnter>(params);
    if (m_authenticationPage) m_authenticationPage->setPageHidden(false);
    if (event) {
        if (!statusOf(event->m_fields))
            showServerError(errorOf(event->m_fields));
        else
            onEnterSuccess(params);
    }
    endRequest();
}

void Frame::setGameLoading(GameLoading operations) {
    gameLoading() = std::move(operations);
}

void Frame::onEnterSuccess(const EventParams& params) {
    using Varnok::Login::Event::ActionEnter;
    m_lastEnterReply = eventOf<ActionEnter>(params);
    if (!m_lastEnterReply) return;
    const ActionEnter& reply = *m_lastEnterReply;
    // 1.-3. The account of the reply, the file cache, the saved login.
    m_account.email = stringField(reply.m_fields, ActionEnter::kEmail);
    m_account.mergeCookies(reply.m_cookieSet);
    ResourceManager::getInstance()->prepareCache();
    saveLogin();
    // 4. The Loading page: from now on it is the load view.
    showPage(m_loadingPage);
    // 5.-6. The command client's cookies; the user id unless the request chose one.
    client()->setCookieSet(m_account.cookieSet);
    if (!client()->getUserId()) client()->setUserId(intField(reply.m_fields, ActionEnter::kCid));
    // 7. The next login screen starts normally.
    if (auto gui = World::getInstance()->getMainGUI()) gui->setLoginFrameFlag(false);
    // 8. The game loading; its end leaves the lobby and tears this frame down.
    const GameLoading& loading = gameLoading();
    if (loading.start)
        loading.start();
    else
        World::getInstance()->startGameLoading();
}

std::string Frame::describeError(const std::error_condition& error) {
    return "\n" + localize("Описание ошибки") + ": " + error.message() + "\n" + localize("Код ошибки") +
           ": (" + error.category().name() + ", " + std::to_string(error.value()) + ")";
}

void Frame::onNetworkFailure(const EventParams& params) {
    const std::error_condition error = errorConditionOf(params);
    // The library's description of the failure is English: it goes to the log, and the player
    // reads the Russian lines of the alert with the error's code.
    const std::string description = describeError(error);
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "Ошибка соединения",
                                              description.substr(1));
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Ошибка соединения"), description.substr(description.rfind('\n') + 1), {},
                       false, true, nullptr);
    if (m_authenticationPage) {
        m_authenticationPage->setReauthenticate(false);
        m_authenticationPage->setPageHidden(false);
    }
    endRequest();
}

void Frame::onLoadItemFailed(const EventParams& params) {
    const GameLoading& loading = gameLoading();
    const bool retry = loading.retry ? loading.retry() : World::getInstance()->retryGameLoading();
    std::weak_ptr<GUIWidget> weak;
    try {
        weak = getSharedPtr();
    } catch (const std::bad_weak_ptr&) {}
    auto cancel = [weak] {
        if (auto frame = std::dynamic_pointer_cast<Frame>(weak.lock())) frame->cancelLoading();
    };
    std::list<GUIAlertButtonWithTag> buttons;
    if (retry) {
        buttons.push_back(GUIAlertButtonWithTag(
            [] {
                const GameLoading& ops = gameLoading();
                if (ops.resume)
                    ops.resume();
                else
                    World::getInstance()->resumeGameLoading();
            },
            localize("Повторить"), "Green", 0));
        buttons.push_back(GUIAlertButtonWithTag(cancel, localize("Отмена"), "Red", 0));
    } else {
        if (loading.cancel)
            loading.cancel();
        else
            World::getInstance()->cancelGameLoading();
        buttons.push_back(GUIAlertButtonWithTag(cancel, localize("OK"), "Green", 0));
    }

    const auto url = params.find("url");
    const std::string* failed = url == params.end() ? nullptr : boost::any_cast<std::string>(&url->second);
    if (failed && std::find(m_failedUrls.begin(), m_failedUrls.end(), *failed) == m_failedUrls.end()) {
        m_failedUrls.push_front(*failed);
        if (m_failedUrls.size() > kFailedUrlsShown) m_failedUrls.pop_back();
    }
    std::string list;
    for (auto it = m_failedUrls.rbegin(); it != m_failedUrls.rend(); ++it)
        list += "\n" + (it->size() > kUrlTailShown ? "..." + it->substr(it->size() - kUrlTailShown) : *it);
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Ошибка загрузки"),
                       describeError(errorConditionOf(params)) + "\n" +
                           localize("Не удалось загрузить файлы") + ":" + list,
                       buttons, true, true, nullptr);
    endRequest();
}

void Frame::cancelLoading() {
    m_failedUrls.clear();
    if (m_loadingPage && m_pageArea) m_pageArea->removeChild(std::shared_ptr<GUIWidget>(m_loadingPage), true);
    if (!m_pageStack.empty() && m_pageStack.back() == m_loadingPage) m_pageStack.pop_back();
    auto fresh = std::make_shared<Page::Loading::Frame>(this);
    fresh->init();
    setLoadingPage(fresh);
    m_startPending = true;
    start(true);
}

void Frame::onNoAdditionalDataReply(const EventParams& params) {
    const auto event = eventOf<Varnok::Login::Event::ActionNoAdditionalData>(params);
    if (event) {
        if (!statusOf(event->m_fields))
            showServerError(errorOf(event->m_fields));
        else
            onCodeReply();
    }
    endRequest();
}

void Frame::onCodeReply() {
    const std::shared_ptr<Page::PageBase> top = getTopPage();
    if (!top) return;
    if (top == m_getResetPage) {
        showConfirmResetPage();
        showInfoAlert(formatString(localize("На почтовый ящик %s выслано письмо с дальнейшими инструкциями"),
                                   m_getResetPage->getEmail()),
                      localize("Ввести код"));
    } else if (top == m_confirmResetPage) {
        showAuthenticationPage(false);
        showInfoAlert(localize("Вы успешно сменили пароль доступа в игру."), localize("OK"));
    } else if (top == m_managePage) {
        goBack();
        showInfoAlert(localize("Вы успешно сменили пароль доступа в игру."), localize("OK"));
    }
}

void Frame::showInfoAlert(const std::string& text, const std::string& button) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.push_back(GUIAlertButtonWithTag([] {}, button, "Green", 0));  // it only closes the alert
    gui->showAlert(localize("Информациия"), text, buttons, false, true, nullptr);
}

}  // namespace Modules::Login
