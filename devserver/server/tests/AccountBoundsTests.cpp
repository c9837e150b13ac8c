// What one client can grow through the account endpoint: the characters of an account, the guests
// in all and per connection, and the guests' nicks, which stay unique against every player's.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/server/AccountEndpoint.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/SessionState.h"
#include "devserver/server/Utf8Text.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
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
    for (int i = 0; i < AccountEndpoint::kGuestsPerConnection; ++i) ASSERT_TRUE(guest(1).get("status").toBool()) << i;
    const std::size_t accounts = store.accountCount();
    const core::Amf hurried = guest(1);
    EXPECT_FALSE(hurried.get("status").toBool());
    EXPECT_EQ(hurried.get("error").toString(), text::kTooManyGuests);
    EXPECT_EQ(store.accountCount(), accounts);
    // Another connection may; the first may again once its minute has passed.
    EXPECT_TRUE(guest(2).get("status").toBool());
    now += AccountEndpoint::kGuestWindowSeconds;
    EXPECT_TRUE(guest(1).get("status").toBool());

    // However many connections ask, the store keeps at most its guests (a bound of 20 here); with
    // every guest in use, none makes room.
    endpoint.setGuestAccountsBound(20);
    endpoint.setGuestInUse([](const Account&, double) { return true; });
    int client = 3;
    while (store.guestAccountCount() < 20) {
        const core::Amf made = guest(client++ / AccountEndpoint::kGuestsPerConnection + 3);
        ASSERT_TRUE(made.get("status").toBool()) << made.get("error").toString();
    }
    const core::Amf full = guest(100000);
    EXPECT_FALSE(full.get("status").toBool());
    EXPECT_EQ(full.get("error").toString(), text::kTooManyGuests);
    EXPECT_EQ(store.guestAccountCount(), 20u);
    // A player's account is no guest: sign-ups go on.
    EXPECT_TRUE(user(account("late@example.ru"), "Поздний").get("status").toBool());
}

TEST_F(AccountBounds, PlayerAccountsTheirRateAndAllCharactersAreBoundedForTheWholeDouble) {
    auto refusedWith = [](const core::Amf& reply, const char* text) {
        EXPECT_FALSE(reply.get("status").toBool());
        EXPECT_EQ(reply.get("error").toString(), text);
    };
    const core::Amf visitor = guest(1);
    ASSERT_TRUE(visitor.get("status").toBool());
    const std::string guestCookie = "account=" + visitor.get("setCookie[account]").toString();
    endpoint.setPlayerAccountsBound(2);
    const std::string first = account("a1@example.ru");
    account("a2@example.ru");
    // Past the bound: neither a new account nor a guest's registration; nothing is stored.
    refusedWith(act("createAccount", {{"email", "a3@example.ru"}, {"password", "secret77"}}), text::kTooManyAccounts);
    refusedWith(act("guestPostRegister", {{"email", "a4@example.ru"}, {"password", "secret77"}, {"nick", "Гость-игрок"}},
                    guestCookie),
                text::kTooManyAccounts);
    EXPECT_EQ(store.accountCount(), 3u);
    EXPECT_EQ(store.guestAccountCount(), 1u);
    EXPECT_FALSE(act("login", {{"email", "a3@example.ru"}, {"password", "secret77"}}).get("status").toBool());

    // The rate: three accounts a window for the whole double, then again after it.
    endpoint.setPlayerAccountsBound(100);
    endpoint.setAccountsPerWindow(3);
    account("a5@example.ru");
    refusedWith(act("createAccount", {{"email", "a6@example.ru"}, {"password", "secret77"}}), text::kAccountsTooFast);
    now += AccountEndpoint::kAccountWindowSeconds;
    account("a6@example.ru");

    // The characters of every account together.
    endpoint.setCharactersBound(store.characters().size() + 1);
    EXPECT_TRUE(user(first, "Последний").get("status").toBool());
    refusedWith(user(first, "Лишний"), text::kTooManyCharactersInAll);
    EXPECT_FALSE(store.nickTaken("Лишний"));
}

/// Three guests made a second apart on connections of their own: {account id, uid, account cookie}.
struct MadeGuest {
    int account = 0;
    int uid = 0;
    std::string cookie;
};

class GuestBound : public AccountBounds {
protected:
    void SetUp() override {
        AccountBounds::SetUp();
        endpoint.setGuestAccountsBound(3);
        endpoint.setGuestInUse([this](const Account& guest, double) {
            return std::find(signedIn.begin(), signedIn.end(), guest.id) != signedIn.end();
        });
        for (int i = 0; i < 3; ++i) guests.push_back(make(10 + i));
    }
    MadeGuest make(int client) {
        now += 1;
        const core::Amf made = guest(client);
        EXPECT_TRUE(made.get("status").toBool()) << made.get("error").toString();
        const int uid = made.get("cid").toInt();
        const Character* c = store.character(uid);
        return {c ? c->accountId : 0, uid, "account=" + made.get("setCookie[account]").toString()};
    }
    /// Whether the guest is kept, in memory and in the database (a store read anew from it).
    static bool keeps(AccountStore& in, const MadeGuest& g) {
        return in.accountById(g.account) != nullptr && in.character(g.uid) != nullptr;
    }
    bool stored(const MadeGuest& g) {
        AccountStore reread;
        std::string error;
        EXPECT_TRUE(reread.load(dir.path(), error)) << error;
        return keeps(reread, g);
    }

    std::vector<int> signedIn;  // account ids in use
    std::vector<MadeGuest> guests;
};

TEST_F(GuestBound, AtTheBoundTheGuestMadeFirstThatNeverEnteredMakesRoom) {
    // The first guest entered the game once (and is away now); the second is signed in now; so the
    // third, the newest, is the one to go. The first is its friend, and forgets it.
    store.character(guests[0].uid)->entered = true;
    signedIn.push_back(guests[1].account);
    store.character(guests[0].uid)->friends.push_back(guests[2].uid);
    store.character(guests[2].uid)->friends.push_back(guests[0].uid);
    ASSERT_TRUE(store.saveAccount(guests[0].account) && store.saveAccount(guests[2].account));

    const MadeGuest fourth = make(20);
    ASSERT_NE(fourth.uid, 0);
    EXPECT_EQ(store.guestAccountCount(), 3u);
    for (const MadeGuest& kept : {guests[0], guests[1], fourth}) {
        EXPECT_TRUE(keeps(store, kept)) << kept.uid;
        EXPECT_TRUE(stored(kept)) << kept.uid;
    }
    EXPECT_FALSE(keeps(store, guests[2]));
    EXPECT_FALSE(stored(guests[2]));
    EXPECT_TRUE(store.character(guests[0].uid)->friends.empty());
    {
        AccountStore reread;
        std::string error;
        ASSERT_TRUE(reread.load(dir.path(), error)) << error;
        EXPECT_TRUE(reread.character(guests[0].uid)->friends.empty());
        EXPECT_TRUE(reread.character(guests[0].uid)->entered);
        EXPECT_FALSE(reread.character(fourth.uid)->entered);
    }
    // The removed guest's cookie leads nowhere.
    const core::Amf gone = act("getUsers", {}, guests[2].cookie);
    EXPECT_FALSE(gone.get("status").toBool());
    EXPECT_EQ(gone.get("error").toString(), text::kNoSession);

    // Next the fourth goes, the newest then; once every guest entered or is signed in, the refusal
    // stays and nothing changes, long after they were made.
    const MadeGuest fifth = make(21);
    EXPECT_FALSE(keeps(store, fourth));
    store.character(fifth.uid)->entered = true;
    ASSERT_TRUE(store.saveAccount(fifth.account));
    now += 3600;
    const core::Amf refused = guest(22);
    EXPECT_FALSE(refused.get("status").toBool());
    EXPECT_EQ(refused.get("error").toString(), text::kTooManyGuests);
    EXPECT_EQ(store.guestAccountCount(), 3u);
    for (const MadeGuest& kept : {guests[0], guests[1], fifth}) EXPECT_TRUE(stored(kept)) << kept.uid;
}

TEST_F(AccountBounds, PastTheDoublesWindowEachNewGuestTakesTheOldestUnenteredOnesPlace) {
    // Many connections, each within its own rate: past the window's 6 guests the store stops
    // growing, the flood's guests replace one another, and a guest that entered stays.
    endpoint.setGuestsPerWindow(6);
    const core::Amf first = guest(1);
    const int played = first.get("cid").toInt();
    store.character(played)->entered = true;
    ASSERT_TRUE(store.saveAccount(store.character(played)->accountId));
    std::vector<int> made;
    for (int client = 2; client < 40; ++client) {
        const core::Amf g = guest(client);
        ASSERT_TRUE(g.get("status").toBool()) << client << " " << g.get("error").toString();
        made.push_back(g.get("cid").toInt());
        EXPECT_LE(store.guestAccountCount(), 6u);
    }
    EXPECT_EQ(store.guestAccountCount(), 6u);
    EXPECT_NE(store.character(played), nullptr);
    // The newest five of the flood remain.
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(store.character(made[i]) != nullptr, i + 5 >= made.size()) << i;
    // Once the window has passed, the store grows again.
    now += AccountEndpoint::kGuestWindowSeconds;
    ASSERT_TRUE(guest(100).get("status").toBool());
    EXPECT_EQ(store.guestAccountCount(), 7u);
}

// A guest holding a lot, a clan, a clan application or a queue bid stays; the next one in line
// makes room instead.
TEST_F(GuestBound, AGuestHoldingAnythingIsNeverRemoved) {
    AuctionHouse house;  // in memory
    ClanStore clans;
    SessionState session;  // the double's memory: empty at its start
    std::string error;
    ASSERT_TRUE(clans.load("", error)) << error;
    endpoint.setGuestInUse([&](const Account& guest, double) {
        return guestHoldsAnything(guest, store, house, clans, session);
    });
    struct Hold {
        const char* name;
        std::function<void(int uid)> take;
        std::function<void(int uid)> drop;
    };
    int lotId = 0;
    const Hold holds[] = {
        {"a lot it sells",
         [&](int uid) {
             AuctionLot& lot = house.addLot();
             lot.sellerUid = uid;
             lotId = lot.id;
         },
         [&](int) { house.lotForChange(lotId)->sellerUid = 0; }},
        {"a bid on a lot", [&](int uid) { house.lotForChange(lotId)->bidderUid = uid; },
         [&](int) { house.lotForChange(lotId)->bidderUid = 0; }},
        {"a clan", [&](int uid) { clans.setMembership(uid, ClanMembership{7, "member", false, now, ""}); },
         [&](int uid) { clans.setMembership(uid, ClanMembership{}); }},
        {"a clan application", [&](int uid) { clans.applications()["7"][std::to_string(uid)] = true; },
         [&](int) { clans.applications() = core::Amf(core::AmfKind::Array); }},
        {"a queue bid",
         [&](int uid) {
             core::Amf bid(core::AmfKind::Array);
             bid["queueId"] = devcontent::kQueues[0].id;
             bid["uid"] = uid;
             bid["bid"] = 10;
             restoreQueueBids(session, {{"bid", bid}});
         },
         [&](int) { restoreQueueBids(session, {}); }},
    };
    std::vector<MadeGuest> line = guests;  // oldest sign-in first
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        hold.take(line[0].uid);
        const MadeGuest made = make(40);
        EXPECT_TRUE(keeps(store, line[0]));
        EXPECT_FALSE(keeps(store, line[1]));
        EXPECT_TRUE(keeps(store, made));
        hold.drop(line[0].uid);
        line.erase(line.begin() + 1);
        line.push_back(made);
    }
    // Holding nothing any more, the oldest goes first again.
    make(41);
    EXPECT_FALSE(keeps(store, line[0]));
}

TEST_F(GuestBound, ARefusedCommitKeepsTheOldGuestAndMakesNoNewOne) {
    // The new guest's rows, or the removal of the old one's, refused by the database.
    const int nextAccount = guests.back().account + 1;
    const int nextUid = guests.back().uid + 1;
    struct Refused {
        const char* table;
        const char* key;
        long long id;
    };
    for (const Refused& r : {Refused{"accounts", "id", nextAccount}, Refused{"characters", "uid", nextUid},
                             Refused{"accounts", "id", guests[0].account},
                             Refused{"characters", "uid", guests[0].uid}}) {
        SCOPED_TRACE(std::string(r.table) + " " + std::to_string(r.id));
        const std::size_t accounts = store.accountCount();
        {
            qm::test::RefusedRow block(dir.path(), r.table, r.key, r.id);
            now += 1;
            const core::Amf refused = guest(30);
            EXPECT_FALSE(refused.get("status").toBool());
            EXPECT_EQ(refused.get("error").toString(), text::kStoreFailed);
        }
        EXPECT_EQ(store.accountCount(), accounts);
        EXPECT_EQ(store.character(nextUid), nullptr);
        EXPECT_TRUE(keeps(store, guests[0]));
        EXPECT_TRUE(stored(guests[0]));
        EXPECT_TRUE(act("getUsers", {}, guests[0].cookie).get("status").toBool());
    }
    // Once the database takes it, the same request goes through.
    now += 1;
    const core::Amf made = guest(31);
    ASSERT_TRUE(made.get("status").toBool()) << made.get("error").toString();
    EXPECT_EQ(made.get("cid").toInt(), nextUid);
    EXPECT_FALSE(stored(guests[0]));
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

TEST(NickFold, NicksThatReadAlikeFoldToOneForm) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"Тестер", "Тeстер", true},        // Latin e
        {"Тестер", "Teстер", true},        // Latin T, e
        {"Tester", "Ｔｅｓｔｅｒ", true},  // full-width
        {"Тестер", "Тёстер", true},        // ё
        {"Тестер", "ТЕСТЕР", true},        // case
        {"Max", "Мах", true},              // all Latin against all Cyrillic
        {"Tester", "𝐓𝐞𝐬𝐭𝐞𝐫", true},        // mathematical bold
        {"fine", "ﬁne", true},             // ligature
        {"Art", "Ⓐrt", true},              // circled
        {"Agent2", "Agent²", true},        // superscript digit
        {"Кирилл", "Kиpилл", true},        // K and p
        {"Ομικρον", "Омикрон", false},      // Greek ι and ν read otherwise than и and н
        {"Тестер", "Tester", false},       // s and r read otherwise
        {"Тестер", "Тостер", false},
        {"Гость12", "Гость13", false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(nickFold(p.a) == nickFold(p.b), p.same);
    }
}

TEST_F(AccountBounds, AGuestsGeneratedNickSkipsOneThatReadsLikeAPlayersNick) {
    // A player holds the next guest's nick with a Latin o and c: the guest takes the next number.
    const std::string cookie = account("lookalike@example.ru");
    const core::Amf made = user(cookie, "Первый");
    ASSERT_TRUE(made.get("status").toBool());
    const int next = made.get("cid").toInt() + 2;
    ASSERT_TRUE(user(cookie, "Гocть" + std::to_string(next)).get("status").toBool());
    const core::Amf g = guest(0);
    ASSERT_TRUE(g.get("status").toBool());
    EXPECT_EQ(store.character(g.get("cid").toInt())->nick, "Гость" + std::to_string(next + 1));
}

}  // namespace account_bounds_tests
}  // namespace qm::devserver
