/*
 * Builds the account text by appending to one string in a fixed order; the caller passes just the
 * cookie names, so no cookie value reaches this code.
 */
#include "core/log/AccountDump.h"

#include "core/log/SecretMask.h"

namespace Varnok {
namespace Log {

std::string accountDumpText(const std::string& email, const std::vector<std::string>& cookieNames,
                            std::size_t userCount, const std::string* guestShardCode) {
    std::string out = "Varnok::Login::Account = (\n";
    out += "email = " + email + ";\n";
    out += "cookieSet = (\n";
    for (const std::string& name : cookieNames) out += name + ", " + kMaskedValue + ";\n";
    out += ");\n";
    out += "userAmfLongMap.size = " + std::to_string(userCount) + ";\n";
    // A pointer to an empty string still writes the line, with nothing before the semicolon.
    if (guestShardCode) out += "guestShardCode = " + *guestShardCode + ";\n";
    out += ");\n";
    return out;
}

}  // namespace Log
}  // namespace Varnok
