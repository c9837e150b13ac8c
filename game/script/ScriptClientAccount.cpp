// The account side of ScriptClient: one HTTPS form post per account action to
// "https://" + host + "/auth.php?action=" + action + "&output=amf", answered with one AMF3 value
// that a reply callback turns into a bus event.

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"

#include <map>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/MD5.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "net/curl/AmfCurlSession.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/account/ScriptSession.h"
#include "protocol/session/SessionDescriptor.h"

using Varnok::Network::Http::Cookie;
using Varnok::Network::Logic::Detail::AuthRelay;

namespace {
const char* const kPlatformCookie = "Varnok-Platform";

using AuthSession = Varnok::Network::Logic::Detail::ScriptSession<Varnok::Network::AmfCurlSession,
                                                                  ScriptClient::ReplyCallback>;

void postNetworkError(const std::error_condition& condition, const char* source) {
    EventParams params;
    params["error_condition"] = condition;
    params["source"] = std::string(source);
    Model::getInstance()->post(BusEvent::kNetworkFailure, params);
}

void logRecord(int category, const char* source, std::string message) {
    Varnok::Log::Logger::getInstance()->log([category, source, &message](Varnok::Log::Record& record) {
        record.setCategory(category);
        record.setSource(source);
        record.setMessage(std::move(message));
    });
}

}  // namespace

// ---- the sessions' handler -----------------------------------------------------------------

namespace Varnok {
namespace Network {
namespace Logic {
namespace Detail {

void AuthRelay::onAmf(const std::shared_ptr<core::Amf>& reply, const std::shared_ptr<Session>& session,
                      const std::error_condition& condition) {
    const auto authSession = std::dynamic_pointer_cast<AuthSession>(session);
    if (!authSession) return;
    auto cookies = std::make_shared<Http::CookieSet>();
    for (const auto& entry : authSession->getCookies())
        cookies->insert(Http::Cookie{entry.first, entry.second});
    const auto value = reply ? reply : std::make_shared<core::Amf>();
    MainThreadQueue::getInstance()->runOnMainThread(
        [self = shared_from_this(), callback = authSession->getCallback(), value, cookies, condition]() {
            if (!self->isAttached()) {
                logRecord(0, "ScriptClient", "account reply dropped: the client was reset");
                return;
            }
            if (callback) callback(*value, *cookies, condition);
        });
    session->close();
}

void AuthRelay::onError(const std::shared_ptr<Session>&, const std::error_condition& condition) {
    if (!condition) return;
    MainThreadQueue::getInstance()->runOnMainThread([self = shared_from_this(), condition]() {
        if (self->isAttached()) postNetworkError(condition, self->getFailureSource());
    });
}

}  // namespace Detail
}  // namespace Logic
}  // namespace Network
}  // namespace Varnok

// ---- lifetime ------------------------------------------------------------------------------

ScriptClient::ScriptClient()
    : m_relay(std::make_shared<AuthRelay>()),
      m_reenterRelay(std::make_shared<AuthRelay>(Varnok::Network::kFailureSourceReenter)) {}

ScriptClient::~ScriptClient() {
    // Requests still in flight keep the relay; their replies no longer reach this object.
    m_relay->detach();
    m_reenterRelay->detach();
}

// ---- account actions -----------------------------------------------------------------------

ScriptClient::ReplyCallback ScriptClient::bindReply(void (ScriptClient::*callback)(const core::Amf&,
                                                                                   const CookieSet&)) {
    return [this, callback](const core::Amf& reply, const CookieSet& cookies, const std::error_condition&) {
        (this->*callback)(reply, cookies);
    };
}

void ScriptClient::adminEnter(const std::string& nick, const std::string& login, const std::string& password,
                              const std::string& shardCode) {
    m_shardCode = shardCode;
    const Form form = {{"nick", nick}, {"login", login}, {"password", md5Hex(password + md5Hex(password))}};
    postAuthAction("adminEnter", form, CookieSet(), boost::none,
                   bindReply(&ScriptClient::enterReguestCallback));
}

void ScriptClient::loginWithEmail(const std::string& email, const std::string& password) {
    m_email = email;
    loginWithForm({{"email", email}, {"password", password}});
}

void ScriptClient::loginWithForm(const Form& form) {
    postAuthAction("login", form, CookieSet(), getShardList().getSelectedCode(),
                   bindReply(&ScriptClient::loginReguestCallback));
}

void ScriptClient::checkCrossProjectToken(const std::string& token) {
    postAuthAction("checkCrossProjectToken", {{"token", token}}, CookieSet(),
                   getShardList().getSelectedCode(), bindReply(&ScriptClient::loginReguestCallback));
}

void ScriptClient::createAccountWithEmail(const std::string& email, const std::string& password,
                                          const std::string& shardCode) {
    m_email = email;
    createAccount({{"email", email}, {"password", password}}, shardCode);
}

void ScriptClient::createAccount(const Form& form, const std::string& shardCode) {
    postAuthAction("createAccount", form, CookieSet(), shardCode,
                   bindReply(&ScriptClient::loginReguestCallback));
}

void ScriptClient::getUsersWithEmail(const std::string& email, const std::string& password,
                                     const std::string& shardCode) {
    getUsers(CookieSet(), {{"email", email}, {"password", password}}, shardCode);
}

void ScriptClient::getUsersWithCookies(const CookieSet& cookies, const std::string& shardCode) {
    getUsers(cookies, Form(), shardCode);
}

void ScriptClient::getUsers(const CookieSet& cookies, const Form& form, const std::string& shardCode) {
    postAuthAction("getUsers", form, cookies, shardCode, bindReply(&ScriptClient::loginReguestCallback));
}

void ScriptClient::mergeAccount(const std::string& email, const std::string& password,
                                const std::string& shardCode) {
    postAuthAction("mergeAccount", {{"email", email}, {"password", password}}, boost::none, shardCode,
                   bindReply(&ScriptClient::loginReguestCallback));
}

void ScriptClient::createGuest(const std::string& kind, const std::string& gender,
                               const std::string& shardCode) {
    m_shardCode = shardCode;
    postAuthAction("createGuest", {{"kind", kind}, {"gender", gender}}, CookieSet(), boost::none,
                   bindReply(&ScriptClient::enterReguestCallback));
}

void ScriptClient::createUser(const CookieSet& cookies, const std::string& nick, const std::string& kind,
                              const std::string& gender, const std::string& shardCode) {
    m_shardCode = shardCode;
    postAuthAction("createUser", {{"nick", nick}, {"kind", kind}, {"gender", gender}}, cookies, boost::none,
                   bindReply(&ScriptClient::enterReguestCallback));
}

void ScriptClient::enter(const CookieSet& cookies, const boost::optional<int>& userId,
                         const std::string& shardCode) {
    m_shardCode = shardCode;
    m_userId = userId;
    Form form;
    if (userId) form["uid"] = std::to_string(*userId);
    postAuthAction("enter", form, cookies, boost::none, bindReply(&ScriptClient::enterReguestCallback));
}

void ScriptClient::enterUser(const CookieSet& cookies, const std::string& shardCode) {
    enter(cookies, boost::none, shardCode);
}

void ScriptClient::registerGuest(const CookieSet& cookies, const std::string& nick, const std::string& email,
                                 const std::string& password, const std::string& shardCode) {
    guestPostRegister(cookies, {{"nick", nick}, {"email", email}, {"password", password}}, shardCode);
}

void ScriptClient::guestPostRegister(const CookieSet& cookies, const Form& form,
                                     const std::string& shardCode) {
    m_shardCode = shardCode;
    postAuthAction("guestPostRegister", form, cookies, boost::none,
                   bindReply(&ScriptClient::enterReguestCallback));
}

void ScriptClient::changePassword(const std::string& oldPassword, const std::string& newPassword,
                                  const std::string& shardCode) {
    postAuthAction("changePassword", {{"oldPassword", oldPassword}, {"newPassword", newPassword}},
                   boost::none, shardCode, bindReply(&ScriptClient::noAdditionalDataRequestCallback));
}

void ScriptClient::confirmResetPasswordCode(const std::string& resetCode, const std::string& newPassword,
                                            const std::string& shardCode) {
    postAuthAction("confirmResetPasswordCode", {{"resetCode", resetCode}, {"newPassword", newPassword}},
                   CookieSet(), shardCode, bindReply(&ScriptClient::noAdditionalDataRequestCallback));
}

void ScriptClient::getResetPasswordCode(const std::string& email, const std::string& shardCode) {
    postAuthAction("getResetPasswordCode", {{"email", email}}, CookieSet(), shardCode,
                   bindReply(&ScriptClient::noAdditionalDataRequestCallback));
}

void ScriptClient::reenter() {
    const CookieSet cookies = m_cookieSet;
    const boost::optional<int> userId = m_userId;
    const std::string shardCode = m_shardCode;
    // Its failure is the re-entry's own and is reported as such.
    m_reentering = true;
    enter(cookies, userId, shardCode);
    m_reentering = false;
}

std::string ScriptClient::getShardNick() const {
    return getShardNickLower(m_shardCode);
}

// ---- sending -------------------------------------------------------------------------------

void ScriptClient::postAuthAction(const std::string& action, const Form& form,
                                  const boost::optional<CookieSet>& cookies,
                                  const boost::optional<std::string>& shardCode, ReplyCallback callback) {
    Form completed = form;
    completed.emplace("mobile", Platform::getDeviceType());
    const std::string deviceId = Platform::getDeviceId();
    if (!deviceId.empty()) completed.emplace("MAC", Varnok::Network::NetworkManager::urlEncode(deviceId));
    const std::string vendorId = Platform::getVendorId();
    if (!vendorId.empty()) completed.emplace("IDFV", Varnok::Network::NetworkManager::urlEncode(vendorId));
    const std::string host = getShardGameDomain(shardCode ? *shardCode : m_shardCode);
    sendAuthRequest(std::move(callback), host, action, completed, cookies ? *cookies : m_cookieSet);
}

void ScriptClient::sendAuthRequest(ReplyCallback callback, const std::string& host, const std::string& action,
                                   const Form& form, const CookieSet& cookies) {
    const std::string url = "https://" + host + "/auth.php?action=" + action + "&output=amf";

    // Credentials never reach the log: secret fields and every cookie value are masked.
    std::string message = "url = " + url + "\n";
    message += "postParameters = [\n";
    for (const auto& field : std::map<std::string, std::string>(form.begin(), form.end())) {
        const bool secret = Varnok::Log::isSecretName(field.first);
        message +=
            field.first + "=" + (secret ? std::string(Varnok::Log::kMaskedValue) : field.second) + "\n";
    }
    message += "]\n";
    message += "cookies = [\n";
    for (const Cookie& cookie : cookies) message += cookie.name + "=" + Varnok::Log::kMaskedValue + "\n";
    message += "]\n";
    const std::string source = "NETWORK_SCRIPT_CLIENT action=" + action;
    Varnok::Log::Logger::getInstance()->log([&source, &message](Varnok::Log::Record& record) {
        record.setCategory(12);
        record.setSourceString(source);
        record.setMessage(std::move(message));
    });

    startAuthSession(std::move(callback), url, form, cookies);
}

void ScriptClient::startAuthSession(ReplyCallback callback, const std::string& url, const Form& form,
                                    const CookieSet& cookies) {
    std::vector<std::string> cookieTexts;
    cookieTexts.reserve(cookies.size());
    for (const Cookie& cookie : cookies) cookieTexts.push_back(cookie.name + "=" + cookie.value);

    const std::shared_ptr<AuthRelay> relay = m_reentering ? m_reenterRelay : m_relay;
    auto factory = [callback, relay](Varnok::Network::AmfSessionHandler& handler,
                                     Varnok::Network::SessionManager& manager,
                                     Varnok::Network::CurlClient& client, long id,
                                     const Varnok::Network::ConnectionInfo& connection,
                                     const std::vector<std::string>& sessionCookies,
                                     bool octetStream) -> std::shared_ptr<Varnok::Network::AmfCurlSession> {
        return std::make_shared<AuthSession>(handler, manager, client, id, connection, sessionCookies,
                                             octetStream, callback, relay);
    };
    try {
        std::shared_ptr<Varnok::Network::AmfCurlSession> session =
            Varnok::Network::NetworkManager::getInstance()->createCurlEasy(factory, url, *relay, cookieTexts,
                                                                           false);
        session->sendForm(form);
    } catch (const std::exception& e) {
        // The request could not even start: reported like a transport failure.
        logRecord(1, "ScriptClient::startAuthSession", e.what());
        postNetworkError(std::make_error_condition(std::errc::not_connected), relay->getFailureSource());
    }
}

// ---- cookies -------------------------------------------------------------------------------

void ScriptClient::setCookieSet(const CookieSet& cookies) {
    for (const Cookie& cookie : cookies) Varnok::Network::Http::replaceCookie(m_cookieSet, cookie);
    Varnok::Network::Http::replaceCookie(m_cookieSet, Cookie{kPlatformCookie, Platform::getDeviceType()});

    std::string message;
    for (const Cookie& cookie : m_cookieSet) message += cookie.name + "=" + Varnok::Log::kMaskedValue + "\n";
    logRecord(0, "ScriptClient::setCookieSet", std::move(message));

    EventParams params;
    params["domain"] = getCookieDomain();
    Model::getInstance()->post(BusEvent::kCookieDomain, params);
}

std::string ScriptClient::getCookieDomain() const {
    const std::string code = m_shardCode.empty() ? getShardList().getSelectedCode() : m_shardCode;
    return "." + getShardInfoDomain(code);
}

// ---- replies -------------------------------------------------------------------------------

void ScriptClient::loginReguestCallback(const core::Amf& reply, const CookieSet& cookies) {
    logRecord(0, "loginReguestCallback", Varnok::Login::maskedReplyDump(reply));
    std::shared_ptr<Varnok::Login::Event::ActionLogin> record = Varnok::Login::readActionLogin(reply);
    record->m_email = reply.hasKey("email") ? reply.get("email").toString() : m_email;
    record->m_cookieSet = cookies;
    EventParams params;
    params["event"] = record;
    Model::getInstance()->post(BusEvent::kAccountLogin, params);
}

void ScriptClient::enterReguestCallback(const core::Amf& reply, const CookieSet& cookies) {
    const std::string dump = Varnok::Login::maskedReplyDump(reply);
    logRecord(0, "ScriptClient::enterReguestCallback", dump);
    std::shared_ptr<Varnok::Login::Event::ActionEnter> record = Varnok::Login::readActionEnter(reply);
    record->m_cookieSet = cookies;
    if (record->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus)) {
        logRecord(0, "ScriptClient::enterReguestCallback status TRUE, create SessionDescriptor", dump);
        CommandSender::getInstance()->setSession(SessionDescriptor::fromReply(reply));
        setCookieSet(cookies);
    } else {
        logRecord(1, "ScriptClient::enterReguestCallback status FALSE", dump);
    }
    EventParams params;
    params["event"] = record;
    Model::getInstance()->post(BusEvent::kAccountEnter, params);
}

void ScriptClient::noAdditionalDataRequestCallback(const core::Amf& reply, const CookieSet&) {
    EventParams params;
    params["event"] = Varnok::Login::readActionNoAdditionalData(reply);
    Model::getInstance()->post(BusEvent::kAccountNoAdditionalData, params);
}
