#pragma once
// The login account the login module keeps and saves between runs.

#include <iosfwd>
#include <string>

#include <boost/optional.hpp>

#include "protocol/account/Cookie.h"
#include "protocol/account/LoginRecords.h"

namespace Varnok {
namespace Login {

class Account {
public:
    Account() = default;
    Account(const std::string& email, const Network::Http::CookieSet& cookieSet,
            const AmfLongMap<User>& userAmfLongMap, const boost::optional<std::string>& guestShardCode);

    /// E-mail, cookies and characters all empty (the guest shard code does not count).
    bool isEmpty() const;
    /// Each given cookie replaces the account's cookie of the same name (any case).
    void mergeCookies(const Network::Http::CookieSet& cookies);

    std::string email;
    Network::Http::CookieSet cookieSet;
    AmfLongMap<User> userAmfLongMap;
    /// Engaged only for guest accounts.
    boost::optional<std::string> guestShardCode;
};

/// The account dump (cookie values masked).
std::ostream& operator<<(std::ostream& out, const Account& account);

}  // namespace Login
}  // namespace Varnok
