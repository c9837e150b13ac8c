#pragma once
// The text form of a login account as the login pages write it into log records. Cookie values
// are never written: each shows "********".

#include <cstddef>
#include <string>
#include <vector>

namespace Varnok {
namespace Log {

/// The account dump:
///   "Varnok::Login::Account = (\n" "email = <email>;\n" "cookieSet = (\n"
///   "<name>, ********;\n" per cookie (in the given order) ");\n"
///   "userAmfLongMap.size = <n>;\n" ["guestShardCode = <code>;\n"] ");\n"
/// The guest line only when `guestShardCode` is not null.
std::string accountDumpText(const std::string& email, const std::vector<std::string>& cookieNames,
                            std::size_t userCount, const std::string* guestShardCode);

}  // namespace Log
}  // namespace Varnok
