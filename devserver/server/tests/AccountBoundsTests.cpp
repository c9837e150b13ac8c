// What one client can grow through the account endpoint: the characters of an account, the guests
// in all and per connection, and the guests' nicks, which stay unique against every player's.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AccountStore.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace account_bounds_tests {

using Form = std::vector<std::pair<std::string, std::string>>;

class AccountBounds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.load(dir.path(), error)) << error;
    }
    core::Amf act(const std::string& action, const Form& form, const std::string& cookie = {}, int client = 0) {
        std::unique_lock<std::mutex> lock(mutex);
        return endpoint.handle(action, form, cookie, now, lock, client);
    }
    core::Amf guest(int client) { return act("createGuest", {{"kind", "1"}, {"gender", "1"}}, {}, client); }
    /// A new account's cookie header.
    std::string account(const std::string& email) {
        const core::Amf made = act("createAccount", {{"email", email}, {"password", "secret77"}});
        EXPECT_TRUE(made.get("status").toBool()) << made.get("error").toString();
        return "account=" + made.get("setCookie[account]").toString();
    }
    core::Amf user(const std::string& cookie, const std::string& nick) {
        return act("createUser", {{"nick", nick}, {"kind", "1"}, {"gender", "1"}}, cookie);
    }

    qm::test::TempDir dir;
    AccountStore store;
    std::mutex mutex;
    AccountEndpoint endpoint{store, EndpointSettings{}, [](int uid) { return std::make_pair("key" + std::to_string(uid), std::string("channel")); },
                             [](const std::string&) { return true; }};
    double now = 1.7e9;
};

TEST_F(AccountBounds, AnAccountHoldsAtMostItsCharactersAndTheRefusalStoresNothing) {
    const std::string cookie = account("many@example.ru");
    for (std::size_t i = 0; i < AccountEndpoint::kCharactersPerAccount; ++i)
        ASSERT_TRUE(user(cookie, "Герой" + std::to_string(i)).get("status").toBool()) << i;
    const std::size_t characters = store.characters().size();
    const core::Amf refused = user(cookie, "Лишний");
    EXPECT_FALSE(refused.get("status").toBool());
    EXPECT_EQ(refused.get("error").toString(), text::kTooManyCharacters);
    EXPECT_EQ(store.characters().size(), characters);
    EXPECT_FALSE(store.nickTaken("Лишний"));
    // Another account is not held back.
    EXPECT_TRUE(user(account("other@example.ru"), "Лишний").get("status").toBool());
}

TEST_F(AccountBounds, OneConnectionMakesAFewGuestsAMinuteAndTheGuestsInAllAreBounded) {
    for (int i = 0; i < AccountEndpoint::kGuestsPerWindow; ++i) ASSERT_TRUE(guest(1).get("status").toBool()) << i;
    const std::size_t accounts = store.accountCount();
    const core::Amf hurried = guest(1);
    EXPECT_FALSE(hurried.get("status").toBool());
    EXPECT_EQ(hurried.get("error").toString(), text::kTooManyGuests);
    EXPECT_EQ(store.accountCount(), accounts);
    // Another connection may; the first may again once its minute has passed.
    EXPECT_TRUE(guest(2).get("status").toBool());
    now += AccountEndpoint::kGuestWindowSeconds;
    EXPECT_TRUE(guest(1).get("status").toBool());

    // However many connections ask, the store keeps at most its guests (a bound of 20 here).
    endpoint.setGuestAccountsBound(20);
    int client = 3;
    while (store.guestAccountCount() < 20) {
        const core::Amf made = guest(client++ / AccountEndpoint::kGuestsPerWindow + 3);
        ASSERT_TRUE(made.get("status").toBool()) << made.get("error").toString();
    }
    const core::Amf full = guest(100000);
    EXPECT_FALSE(full.get("status").toBool());
    EXPECT_EQ(full.get("error").toString(), text::kTooManyGuests);
    EXPECT_EQ(store.guestAccountCount(), 20u);
    // A player's account is no guest: sign-ups go on.
    EXPECT_TRUE(user(account("late@example.ru"), "Поздний").get("status").toBool());
}

TEST_F(AccountBounds, AGuestNeverTakesANickAPlayerHoldsInAnyLetterCase) {
    // Players take the guest's own nick and the next one (in other letters) first: characters
    // U + 1 and U + 2 are theirs, the guest is U + 3.
    const std::string cookie = account("first@example.ru");
    const core::Amf made = user(cookie, "Первый");
    ASSERT_TRUE(made.get("status").toBool());
    const int first = made.get("cid").toInt();
    ASSERT_TRUE(user(cookie, "Гость" + std::to_string(first + 3)).get("status").toBool());
    ASSERT_TRUE(user(account("second@example.ru"), "ГОСТЬ" + std::to_string(first + 4)).get("status").toBool());
    const core::Amf guestMade = guest(0);
    ASSERT_TRUE(guestMade.get("status").toBool());
    const int guestUid = guestMade.get("cid").toInt();
    ASSERT_EQ(guestUid, first + 3);
    EXPECT_EQ(store.character(guestUid)->nick, "Гость" + std::to_string(first + 5));
    std::vector<std::string> upper;
    for (const auto& [uid, c] : store.characters()) upper.push_back(Utils::toUpper(c.nick));
    std::sort(upper.begin(), upper.end());
    EXPECT_EQ(std::adjacent_find(upper.begin(), upper.end()), upper.end());
}

}  // namespace account_bounds_tests
}  // namespace qm::devserver
