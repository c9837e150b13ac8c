// The saved login: "settings/authentication.amf" under the writable folder, owner-only, with
// every cookie value protected for this user on this machine.

#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include <boost/format.hpp>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/log/AccountDump.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "engine/platform/UserDataProtection.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/login/Frame.h"

namespace Modules::Login {

namespace {

constexpr int kVersion = 2;
constexpr int kFileMode = 0600;

/// One record of level 0: the pattern with "operator ()" and the arguments (the pattern itself
/// when it cannot be formatted).
template <class... Args>
void logRecord(const char* source, const char* pattern, const Args&... args) {
    std::string message;
    try {
        boost::format format(pattern);
        format % "operator ()";
        (void)std::initializer_list<int>{((void)(format % args), 0)...};
        message = format.str();
    } catch (const std::exception&) {
        message = pattern;
    }
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kGeneral, source, message);
}

/// The file's value with every cookie value shown as the mask; names and the rest as they are.
std::string maskedDump(const core::Amf& value) {
    core::Amf copy = value;
    if (copy.isArray() && copy.get("data").isArray() && copy.get("data").get("cookies").isArray()) {
        core::Amf& cookies = copy["data"]["cookies"];
        std::vector<std::string> names;
        for (const auto& member : cookies.members()) names.push_back(member.first);
        for (const std::string& name : names)
            cookies[name] = core::Amf(std::string(Varnok::Log::kMaskedValue));
    }
    return copy.dump();
}

std::string accountDump(const Varnok::Login::Account& account) {
    std::vector<std::string> names;
    for (const auto& cookie : account.cookieSet) names.push_back(cookie.name);
    return Varnok::Log::accountDumpText(account.email, names, account.userAmfLongMap.size(),
                                        account.guestShardCode ? &*account.guestShardCode : nullptr);
}

}  // namespace

std::string Frame::savedLoginPath() {
    return Platform::getWritablePath() + "settings/authentication.amf";
}

bool Frame::restoreSavedLogin() {
    const std::string path = savedLoginPath();
    core::Amf value;
    const bool loaded = value.loadFromFile(path);
    logRecord("authentication.amf load DUMP STATUS",
              "Modules::Login::Frame::%1% loadResult = %2%, dump = %3%", loaded ? 1 : 0, maskedDump(value));
    if (!loaded) {
        m_startPending = false;
        return false;
    }
    if (value.get("version").toInt() != kVersion) {
        m_startPending = false;
        removeSavedLogin();
        return false;
    }
    const core::Amf& data = value.get("data");
    Varnok::Network::Http::CookieSet cookies;
    for (const auto& member : data.get("cookies").members()) {
        const core::Amf& stored = member.second;
        if (stored.kind == core::AmfKind::ByteArray) {
            core::Amf copy = stored;
            const boost::optional<std::string> plain =
                Platform::unprotectForUser(copy.getByteArray(), member.first);
            if (!plain) {
                Varnok::Log::Logger::getInstance()->write(
                    Varnok::Log::Category::kErrors, "authentication.amf",
                    "the saved cookie \"" + member.first +
                        "\" cannot be read on this account; it is dropped");
                continue;
            }
            Varnok::Network::Http::replaceCookie(cookies, {member.first, *plain});
        } else {
            Varnok::Network::Http::replaceCookie(cookies, {member.first, stored.toString()});
        }
    }
    boost::optional<std::string> guest;
    if (value.hasKey("gustShardCode")) guest = value.get("gustShardCode").toString();
    setAccount(Varnok::Login::Account(data.get("email").toString(), cookies, {}, guest));
    const bool on = value.hasKey("isShardTest") ? setShardTest(value.get("isShardTest").toBool()) : true;
    if (!on) return false;
    ScriptClient::getInstance()->setCookieSet(m_account.cookieSet);
    return true;
}

void Frame::saveLogin() {
    if (m_account.isEmpty()) {
        logRecord("authentication.amf save EMPTY", "Modules::Login::Frame::%1% loginAccount = %2%",
                  accountDump(m_account));
        return;
    }
    core::Amf value(core::AmfKind::Array);
    value["version"] = core::Amf(kVersion);
    core::Amf& data = value["data"];
    data = core::Amf(core::AmfKind::Array);
    data["email"] = core::Amf(m_account.email);
    CommandSender::getInstance()->setAccountEmail(m_account.email);
    core::Amf& cookies = data["cookies"];
    cookies = core::Amf(core::AmfKind::Array);
    for (const auto& cookie : m_account.cookieSet) {
        core::Amf protectedValue(core::AmfKind::ByteArray);
        protectedValue.getByteArray() = Platform::protectForUser(cookie.value, cookie.name);
        // A value that cannot be protected is not stored at all rather than in the clear.
        if (!protectedValue.getByteArray().empty()) cookies[cookie.name] = protectedValue;
    }
    if (m_account.guestShardCode) value["gustShardCode"] = core::Amf(*m_account.guestShardCode);
    if (isShardTest()) value["isShardTest"] = core::Amf(true);
    logRecord("authentication.amf save DUMP", "Modules::Login::Frame::%1% %2%", maskedDump(value));
    const std::string path = savedLoginPath();
    if (Platform::ownerOnlySettingsFolder().empty() || !value.saveToFile(path, kFileMode))
        logRecord("authentication.amf save FAIL", "Modules::Login::Frame::%1% FAIL save amf to %2%", path);
    ScriptClient::getInstance()->setCookieSet(m_account.cookieSet);
}

void Frame::removeSavedLogin() {
    const bool removed = std::remove(savedLoginPath().c_str()) == 0;
    logRecord("authentication.amf REMOVE", "Modules::Login::Frame::%1% result = %2%", removed ? 1 : 0);
}

}  // namespace Modules::Login
