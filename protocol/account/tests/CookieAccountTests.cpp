// Cookie sets with case-blind names, the login account and its dump text.

#include <sstream>
#include <string>

#include <boost/functional/hash.hpp>
#include <gtest/gtest.h>

#include "protocol/account/Account.h"
#include "protocol/account/Cookie.h"

using Varnok::Login::Account;
using Varnok::Network::Http::Cookie;
using Varnok::Network::Http::CookieSet;

namespace {

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

TEST(CaseInsensitiveHash, IsBoostHashRangeOfTheLoweredBytes) {
    // Stored cookie sets hash the same way as boost::hash_range over the lowered name.
    for (const std::string name :
         {"account", "ACCOUNT", "Varnok-Platform", "user", "\xd0\x96x", "a", "zZ9-_"}) {
        const std::string low = lowered(name);
        EXPECT_EQ(caseInsensitiveHash(name), boost::hash_range(low.begin(), low.end())) << name;
    }
    EXPECT_EQ(caseInsensitiveHash("account"), caseInsensitiveHash("ACCOUNT"));
    EXPECT_NE(caseInsensitiveHash("account"), caseInsensitiveHash("user"));
    EXPECT_EQ(caseInsensitiveHash(""), 0u);
}

TEST(CaseInsensitiveEquals, OnlyAsciiLettersFoldAndLengthsMustMatch) {
    EXPECT_TRUE(caseInsensitiveEquals("Varnok-Platform", "varnok-platform"));
    EXPECT_TRUE(caseInsensitiveEquals("", ""));
    EXPECT_FALSE(caseInsensitiveEquals("user", "users"));
    EXPECT_FALSE(caseInsensitiveEquals("a-b", "a_b"));
    // Cyrillic capitals are not folded (only 'A'..'Z').
    EXPECT_FALSE(caseInsensitiveEquals("\xd0\x96", "\xd0\xb6"));
}

TEST(CookieSet, HoldsOneCookiePerNameIgnoringCase) {
    CookieSet set{{"user", "1"}};
    // Inserting does not replace.
    set.insert(Cookie{"USER", "2"});
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.begin()->name, "user");
    EXPECT_EQ(set.begin()->value, "1");

    // Merging does: the new cookie's name and value win.
    Account account;
    account.cookieSet = {{"account", "y"}, {"user", "u"}};
    account.mergeCookies({{"ACCOUNT", "x"}});
    ASSERT_EQ(account.cookieSet.size(), 2u);
    const auto it = account.cookieSet.find(Cookie{"account", ""});
    ASSERT_NE(it, account.cookieSet.end());
    EXPECT_EQ(it->name, "ACCOUNT");
    EXPECT_EQ(it->value, "x");
}

TEST(Account, EmptinessIgnoresTheGuestShardCode) {
    EXPECT_TRUE(Account().isEmpty());
    EXPECT_TRUE(Account("", {}, {}, std::string("s1")).isEmpty());
    EXPECT_FALSE(Account("a@b.c", {}, {}, boost::none).isEmpty());
    EXPECT_FALSE(Account("", {{"account", "x"}}, {}, boost::none).isEmpty());
    AmfLongMap<Varnok::Login::User> users;
    users.emplace(3, Varnok::Login::User());
    EXPECT_FALSE(Account("", {}, users, boost::none).isEmpty());
}

TEST(Account, DumpMasksCookieValuesAndShowsTheGuestLineOnlyForGuests) {
    std::ostringstream plain;
    plain << Account("a@b.c", {}, {}, boost::none);
    EXPECT_EQ(plain.str(),
              "Varnok::Login::Account = (\n"
              "email = a@b.c;\n"
              "cookieSet = (\n"
              ");\n"
              "userAmfLongMap.size = 0;\n"
              ");\n");

    AmfLongMap<Varnok::Login::User> users;
    users.emplace(1, Varnok::Login::User());
    users.emplace(2, Varnok::Login::User());
    std::ostringstream guest;
    guest << Account("", {{"account", "SECRET-A"}}, users, std::string("s7"));
    EXPECT_EQ(guest.str(),
              "Varnok::Login::Account = (\n"
              "email = ;\n"
              "cookieSet = (\n"
              "account, ********;\n"
              ");\n"
              "userAmfLongMap.size = 2;\n"
              "guestShardCode = s7;\n"
              ");\n");
}
