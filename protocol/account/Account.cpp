#include "protocol/account/Account.h"

#include <ostream>
#include <vector>

#include "core/log/AccountDump.h"

namespace Varnok {
namespace Login {

Account::Account(const std::string& email, const Network::Http::CookieSet& cookieSet,
                 const AmfLongMap<User>& userAmfLongMap, const boost::optional<std::string>& guestShardCode)
    : email(email), cookieSet(cookieSet), userAmfLongMap(userAmfLongMap), guestShardCode(guestShardCode) {}

bool Account::isEmpty() const {
    return email.empty() && cookieSet.empty() && userAmfLongMap.empty();
}

void Account::mergeCookies(const Network::Http::CookieSet& cookies) {
    for (const Network::Http::Cookie& cookie : cookies) Network::Http::replaceCookie(cookieSet, cookie);
}

std::ostream& operator<<(std::ostream& out, const Account& account) {
    std::vector<std::string> names;
    names.reserve(account.cookieSet.size());
    for (const Network::Http::Cookie& cookie : account.cookieSet) names.push_back(cookie.name);
    return out << Log::accountDumpText(account.email, names, account.userAmfLongMap.size(),
                                       account.guestShardCode ? &*account.guestShardCode : nullptr);
}

}  // namespace Login
}  // namespace Varnok
