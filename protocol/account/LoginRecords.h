#pragma once
// Records of the account endpoint's replies. Each reply callback of ScriptClient turns one reply
// into one of the Event records and posts it on the bus under "event" (a shared_ptr to the
// record): ActionLogin as 277, ActionEnter as 278, ActionNoAdditionalData as 279.
//
// Fields live in a PropertyBag under one-byte indices; a field is stored only when the reply has
// the key with a value that is neither undefined nor null.

#include <cstdint>
#include <memory>
#include <string>

#include <boost/optional.hpp>

#include "protocol/account/Cookie.h"
#include "records/AmfContainers.h"
#include "records/FieldReaders.h"

namespace Varnok {
namespace Login {

/// The clan of a character: 0 "icon", 1 "title" (strings).
struct Clan : records::BagRecord {
    enum Field : std::uint8_t { kIcon = 0, kTitle = 1 };
    Clan() = default;
    explicit Clan(const core::Amf& value);
};

/// One character of an account (an element of "users").
struct User : records::BagRecord {
    enum Field : std::uint8_t {
        kUid = 0,         // int
        kNick = 1,        // string
        kLevel = 2,       // int
        kGender = 3,      // int
        kKind = 4,        // int
        kClanId = 5,      // int
        kClan = 6,        // Clan
        kRank = 7,        // int
        kRankIcon = 8,    // string
        kRank2 = 9,       // int
        kRank2Icon = 10,  // string
        kFlags = 11,      // int
        kAccess = 12,     // int
        kLoginTime = 13,  // int
        kShard = 14,      // string
        kRefId = 15,      // string
    };
    User() = default;
    explicit User(const core::Amf& value);
};

/// "users": stored as boost::optional<AmfLongMap<User>> when present and not null.
void readOptionalLoginUserLongMap(PropertyBag& bag, const core::Amf& source, std::uint8_t index,
                                  const char* key);
/// "clan": stored as a Clan when present and not null.
void readLoginClan(PropertyBag& bag, const core::Amf& source, std::uint8_t index, const char* key);

namespace Event {

/// Reply to "login", "createAccount", "getUsers", "checkCrossProjectToken", "mergeAccount".
struct ActionLogin {
    enum Field : std::uint8_t {
        kStatus = 0,  // bool
        kError = 1,   // boost::optional<std::string>
        kUsers = 2,   // boost::optional<AmfLongMap<User>>
    };
    PropertyBag m_fields;
    std::string m_email;
    Network::Http::CookieSet m_cookieSet;
};

/// Reply to "enter", "adminEnter", "createGuest", "createUser", "guestPostRegister".
struct ActionEnter {
    enum Field : std::uint8_t {
        kStatus = 0,         // bool
        kError = 1,          // boost::optional<std::string>
        kHost = 2,           // string
        kPort = 3,           // int
        kHttp = 4,           // string
        kEnv = 5,            // int
        kCid = 6,            // int
        kKey = 7,            // string
        kCcid = 8,           // string
        kConfig = 9,         // string
        kSwfPath = 10,       // string
        kDataFiles = 11,     // string
        kEmail = 12,         // string
        kLang = 13,          // string
        kInfoDomain = 14,    // string
        kGameDomain = 15,    // string
        kMobileDomain = 16,  // string
        kInitTime = 17,      // double
        kLog = 18,           // int
        kBankOff = 19,       // int
    };
    PropertyBag m_fields;
    Network::Http::CookieSet m_cookieSet;
};

/// Reply to "changePassword", "confirmResetPasswordCode", "getResetPasswordCode".
struct ActionNoAdditionalData {
    enum Field : std::uint8_t { kStatus = 0, kError = 1 };
    PropertyBag m_fields;
};

}  // namespace Event

/// An ActionLogin with its bag read from the reply (e-mail and cookies left empty).
std::shared_ptr<Event::ActionLogin> readActionLogin(const core::Amf& reply);
/// An ActionEnter with its bag read from the reply; its cookie set is empty.
std::shared_ptr<Event::ActionEnter> readActionEnter(const core::Amf& reply);
std::shared_ptr<Event::ActionNoAdditionalData> readActionNoAdditionalData(const core::Amf& reply);

/// The reply's text form for the log, its secrets ("key", "mobileToken", the setCookie[...]
/// members and every other secret name) shown as "********".
std::string maskedReplyDump(const core::Amf& reply);

}  // namespace Login
}  // namespace Varnok
