#pragma once
// The pieces shared by the mobile payment page and its offers: the payment URL's base on the game
// host and the phone number check.

#include <string>

namespace MobilePay {

/// "https://" (unless the session's "game_domain" names a scheme) + "game_domain" + "/" + the "url"
/// of the "urls" entry "money" (the host alone when missing), with one "/" between host and page.
/// Empty without a session.
std::string baseUrl();

/// The trimmed text when it is exactly ten ASCII digits, else empty.
std::string checkedPhone(const std::string& text);

/// A "fixPayments" piece as an int: 0 for an empty piece, one that is not a whole number or one
/// outside int.
int parseAmount(const std::string& piece);

}  // namespace MobilePay
