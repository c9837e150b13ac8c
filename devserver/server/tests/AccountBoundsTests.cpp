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
#include "devserver/server/Options.h"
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
    endpoint.setInUse([](const Account&, double) { return true; });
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

// Two connections take the window's places; both go on asking while the newcomer asks every five
// seconds: when the places fall due the flooding connections are still refused for their
// refusals, and the newcomer, whose few refusals cost it nothing, gets its account.
TEST_F(AccountBounds, AConnectionThatGoesOnAskingWhileRefusedLosesTheNextPlacesToANewcomer) {
    // Four places a window: two connections asking have a share of two each.
    endpoint.setAccountsPerWindow(4);
    auto create = [&](const std::string& email, int client) {
        return act("createAccount", {{"email", email}, {"password", "secret77"}}, {}, client);
    };
    const double start = now;
    for (int client : {1, 2})
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(create("f" + std::to_string(client) + "x" + std::to_string(i) + "@example.ru", client)
                            .get("status")
                            .toBool());
    int tries = 0;
    for (; now < start + AccountEndpoint::kAccountWindowSeconds; now += 5) {
        ++tries;
        const core::Amf refused = create("newcomer@example.ru", 3);
        ASSERT_FALSE(refused.get("status").toBool()) << now - start;
        EXPECT_EQ(refused.get("error").toString(), text::kAccountsTooFast);
        for (int client : {1, 2})
            for (std::size_t i = 0; i < MinuteShares::kFreeRefusals / 8 + 1; ++i)
                EXPECT_FALSE(create("more" + std::to_string(client) + "@example.ru", client).get("status").toBool());
    }
    EXPECT_EQ(tries, 12);
    // The places fell due: the flood asks first, and is refused; the newcomer is not.
    now = start + AccountEndpoint::kAccountWindowSeconds + 0.5;
    for (int client : {1, 2}) {
        const core::Amf refused = create("more" + std::to_string(client) + "@example.ru", client);
        EXPECT_FALSE(refused.get("status").toBool()) << client;
        EXPECT_EQ(refused.get("error").toString(), text::kAccountsTooFast);
    }
    const core::Amf made = create("newcomer@example.ru", 3);
    EXPECT_TRUE(made.get("status").toBool()) << made.get("error").toString();
    // Once the flood stops for a window, its connections are served again.
    now += AccountEndpoint::kAccountWindowSeconds;
    EXPECT_TRUE(create("late1@example.ru", 1).get("status").toBool());
}

// Sign-up, login (also "getUsers" by password), a new character and a guest visit as many account
// and character records in a store of many accounts, characters and guests as in an empty one:
// look-ups by e-mail and nick go through the index, and nothing walks the store.
TEST_F(AccountBounds, SignUpLoginAndANewCharacterVisitAsManyRecordsInAFullStoreAsInAnEmptyOne) {
    const auto visits = [&](const std::function<void()>& request) {
        const std::size_t before = AccountStore::recordsWalked() + store.indexVisits();
        request();
        return AccountStore::recordsWalked() + store.indexVisits() - before;
    };
    const auto requests = [&](const std::string& name, const std::string& nick) {
        // What the requests before changed is indexed by a look-up before them.
        EXPECT_FALSE(store.nickTaken("Новичок"));
        std::vector<std::size_t> cost;
        const std::string email = name + "@example.ru";
        std::string cookie;
        cost.push_back(visits([&] { cookie = account(email); }));
        cost.push_back(visits([&] {
            EXPECT_TRUE(act("login", {{"email", email}, {"password", "secret77"}}).get("status").toBool());
        }));
        cost.push_back(visits([&] {
            EXPECT_TRUE(act("getUsers", {{"email", email}, {"password", "secret77"}}).get("status").toBool());
        }));
        cost.push_back(visits([&] { EXPECT_TRUE(user(cookie, nick).get("status").toBool()); }));
        cost.push_back(visits([&] { EXPECT_TRUE(user(cookie, "Ратибор").get("status").toBool() == false); }));
        cost.push_back(visits([&] { EXPECT_TRUE(guest(0).get("status").toBool()); }));
        return cost;
    };
    ASSERT_TRUE(user(account("holder@example.ru"), "Ратибор").get("status").toBool());
    const std::vector<std::size_t> empty = requests("first", "Первый");

    const PasswordHash password = AccountStore::hashPassword("secret77");
    store.beginChange();
    for (int i = 0; i < 300; ++i) {
        Account& a = store.createAccount("player" + std::to_string(i) + "@example.ru", password);
        if (i < 50) store.createCharacter(a, "Игрок" + std::to_string(i), 1, 1, now);
    }
    for (int i = 0; i < 30; ++i)
        store.createCharacter(store.createAccount("", PasswordHash{}), "Гость" + std::to_string(i), 1, 1, now);
    ASSERT_TRUE(store.commitChange());
    EXPECT_EQ(requests("second", "Второй"), empty);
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

    // The characters of every account together, with every account in use (none makes room).
    endpoint.setInUse([](const Account&, double) { return true; });
    endpoint.setCharactersBound(store.characters().size() + 1);
    EXPECT_TRUE(user(first, "Последний").get("status").toBool());
    refusedWith(user(first, "Лишний"), text::kTooManyCharactersInAll);
    EXPECT_FALSE(store.nickTaken("Лишний"));
    // The visitor's guest, past its grace and holding nothing, makes room once it is not in use;
    // then nothing does: the player accounts' characters never played, yet they stay.
    endpoint.setInUse({});
    now += AccountEndpoint::kGraceSeconds;
    EXPECT_TRUE(user(first, "Лишний").get("status").toBool());
    EXPECT_EQ(store.guestAccountCount(), 0u);
    const std::size_t accounts = store.accountCount();
    refusedWith(user(first, "Ещё один"), text::kTooManyCharactersInAll);
    EXPECT_EQ(store.accountCount(), accounts);
    EXPECT_NE(endpoint.note().find("--max_characters"), std::string::npos) << endpoint.note();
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
        endpoint.setInUse([this](const Account& guest, double) {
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

TEST_F(GuestBound, AtTheBoundAGuestThatNeverPlayedMakesRoomOnceItsGraceHasPassed) {
    // The first guest entered and played (it won some money); the second is signed in now; the
    // third entered once and holds nothing: it is the one to go.
    Character* first = store.character(guests[0].uid);
    first->entered = true;
    first->gameMoney += 15;
    store.character(guests[2].uid)->entered = true;
    signedIn.push_back(guests[1].account);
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
    {
        AccountStore reread;
        std::string error;
        ASSERT_TRUE(reread.load(dir.path(), error)) << error;
        EXPECT_TRUE(reread.character(guests[0].uid)->entered);
        EXPECT_FALSE(reread.character(fourth.uid)->entered);
    }
    // The removed guest's cookie leads nowhere.
    const core::Amf gone = act("getUsers", {}, guests[2].cookie);
    EXPECT_FALSE(gone.get("status").toBool());
    EXPECT_EQ(gone.get("error").toString(), text::kNoSession);

    // The fourth, made a moment ago and not entered yet, is a newcomer still loading: it stays
    // through its grace, so the next guest is refused; after the grace it makes room.
    const core::Amf early = guest(21);
    EXPECT_FALSE(early.get("status").toBool());
    EXPECT_EQ(early.get("error").toString(), text::kTooManyGuests);
    EXPECT_TRUE(keeps(store, fourth));
    now += AccountEndpoint::kGraceSeconds;
    const MadeGuest fifth = make(22);
    EXPECT_FALSE(keeps(store, fourth));
    EXPECT_TRUE(keeps(store, fifth));
    // Once every guest played or is signed in, the refusal stays long after, nothing changes, and
    // the log's note names the option that raises the bound.
    store.character(fifth.uid)->entered = true;
    store.character(fifth.uid)->exp += 20;
    ASSERT_TRUE(store.saveAccount(fifth.account));
    now += 3600;
    const core::Amf refused = guest(23);
    EXPECT_FALSE(refused.get("status").toBool());
    EXPECT_EQ(refused.get("error").toString(), text::kTooManyGuests);
    EXPECT_NE(endpoint.note().find("--max_guests"), std::string::npos) << endpoint.note();
    EXPECT_EQ(store.guestAccountCount(), 3u);
    for (const MadeGuest& kept : {guests[0], guests[1], fifth}) EXPECT_TRUE(stored(kept)) << kept.uid;
}

TEST_F(GuestBound, WhatACharacterHoldsBeyondANewOnesKeepsItForGood) {
    // Each of these makes a guest one that played; entering, walking, the client's settings and
    // the health of a lost fight do not. A played guest is never the one to go.
    now += AccountEndpoint::kGraceSeconds;
    const struct {
        const char* what;
        bool played;
        std::function<void(Character&)> change;
    } cases[] = {
        {"entered and walked", false,
         [](Character& c) {
             c.entered = true;
             c.areaId += 1;
             c.loginTime += 5;
             c.customData["veryFirstLogin"] = "1";
             c.hpT0 = 1;
             c.hpT1 = 2;
         }},
        {"experience", true, [](Character& c) { c.exp += 1; }},
        {"a level", true, [](Character& c) { c.level += 1; }},
        {"game money spent", true, [](Character& c) { c.gameMoney -= 1; }},
        {"real money", true, [](Character& c) { c.realMoney += 1; }},
        {"an item", true, [](Character& c) { c.items["x"]["itemTplId"] = 1; }},
        {"a friend", true, [](Character& c) { c.friends.push_back(1); }},
        {"a clan role", true, [](Character& c) { c.clanRole = "member"; }},
        {"mail kept for it", true, [](Character& c) { c.mentorAnswers["k"]["msg"] = "ответ"; }},
        {"a task's progress", true, [](Character& c) { c.tasks.begin()->second.goalCounts[1] = 1; }},
        {"an achievement", true, [](Character& c) { c.achievements[1] = 1; }},
        {"a tutorial step", true, [](Character& c) { c.tutorialSteps.insert("11"); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Character c = *store.character(guests[0].uid);
        EXPECT_FALSE(AccountStore::played(c));
        k.change(c);
        EXPECT_EQ(AccountStore::played(c), k.played);
        // As read back from its record, after a restart.
        EXPECT_EQ(AccountStore::played(AccountStore::characterFromRecord(AccountStore::characterRecord(c))), k.played);
    }
    // A record of an earlier version, made without a print: played once it entered the game.
    Character older = *store.character(guests[0].uid);
    older.freshPrint.clear();
    EXPECT_FALSE(AccountStore::played(older));
    older.entered = true;
    EXPECT_TRUE(AccountStore::played(older));
    // The oldest guest won a little experience: the next one in line makes room.
    store.character(guests[0].uid)->exp += 1;
    ASSERT_TRUE(store.saveAccount(guests[0].account));
    const MadeGuest made = make(50);
    EXPECT_TRUE(keeps(store, guests[0]));
    EXPECT_FALSE(keeps(store, guests[1]));
    EXPECT_TRUE(keeps(store, made));
}

TEST(BoundOptions, MaxGuestsAccountsAndCharactersTakeAWholeNumberFromOneToAMillion) {
    Options options;
    std::string error;
    EXPECT_EQ(options.maxGuests, static_cast<int>(AccountEndpoint::kGuestAccounts));
    EXPECT_EQ(options.maxAccounts, static_cast<int>(AccountEndpoint::kPlayerAccounts));
    EXPECT_EQ(options.maxCharacters, static_cast<int>(AccountEndpoint::kCharactersInAll));
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--max_guests=5000", "--max_accounts=1", "--max_characters=7"}, options,
                             error))
        << error;
    EXPECT_EQ(options.maxGuests, 5000);
    EXPECT_EQ(options.maxAccounts, 1);
    EXPECT_EQ(options.maxCharacters, 7);
    for (const char* bad : {"--max_guests=0", "--max_guests=1000001", "--max_accounts=-3", "--max_accounts=",
                            "--max_accounts=2x", "--max_characters=0", "--max_characters=1000001"}) {
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error)) << bad;
    }
}

TEST_F(AccountBounds, PastTheBoundOrTheWindowANewPlayerAccountIsRefusedAndNoRegisteredOneRemoved) {
    // A client fills the accounts (two here) with accounts it never plays: long past their grace,
    // a new account and a guest's registration are refused with the bound's text, and the accounts
    // stay, in memory and in the database, and sign in.
    endpoint.setPlayerAccountsBound(2);
    const std::string withCharacter = account("filler1@example.ru");
    ASSERT_TRUE(user(withCharacter, "Заполнитель").get("status").toBool());
    account("filler2@example.ru");
    const core::Amf visitor = guest(1);
    now += 3600;
    const core::Amf full = act("createAccount", {{"email", "new1@example.ru"}, {"password", "secret77"}});
    EXPECT_EQ(full.get("error").toString(), text::kTooManyAccounts);
    EXPECT_NE(endpoint.note().find("--max_accounts"), std::string::npos) << endpoint.note();
    const core::Amf registered =
        act("guestPostRegister", {{"email", "g@example.ru"}, {"password", "secret77"}, {"nick", "Гость-игрок"}},
            "account=" + visitor.get("setCookie[account]").toString());
    EXPECT_EQ(registered.get("error").toString(), text::kTooManyAccounts);
    auto signsIn = [&](const char* email) {
        AccountStore reread;
        std::string error;
        EXPECT_TRUE(reread.load(dir.path(), error)) << error;
        return reread.accountByEmail(email) != nullptr &&
               act("login", {{"email", email}, {"password", "secret77"}}).get("status").toBool();
    };
    EXPECT_TRUE(signsIn("filler1@example.ru"));
    EXPECT_TRUE(signsIn("filler2@example.ru"));
    EXPECT_EQ(store.guestAccountCount(), 1u);

    // The window: past its accounts the next is refused with the window's text, whatever stands
    // unplayed, until the window has passed.
    endpoint.setPlayerAccountsBound(100);
    endpoint.setAccountsPerWindow(1);
    account("w1@example.ru");
    now += AccountEndpoint::kGraceSeconds / 2;
    const std::size_t accounts = store.accountCount();
    const core::Amf hurried = act("createAccount", {{"email", "w2@example.ru"}, {"password", "secret77"}});
    EXPECT_EQ(hurried.get("error").toString(), text::kAccountsTooFast);
    EXPECT_EQ(store.accountCount(), accounts);
    EXPECT_NE(store.accountByEmail("w1@example.ru"), nullptr);
    now += AccountEndpoint::kAccountWindowSeconds / 2;
    account("w2@example.ru");
    EXPECT_EQ(store.accountCount(), accounts + 1);
    for (const char* email : {"filler1@example.ru", "filler2@example.ru", "w1@example.ru"}) EXPECT_TRUE(signsIn(email)) << email;
}

TEST_F(AccountBounds, PastTheDoublesWindowEachNewGuestTakesTheLeastLatelyUsedUnplayedOnesPlace) {
    // Many connections, each within its own rate, each guest entered once and left: past the
    // window's 6 guests the store stops growing, the flood's guests replace one another, and a
    // guest that played stays.
    endpoint.setGuestsPerWindow(6);
    const core::Amf first = guest(1);
    const int played = first.get("cid").toInt();
    store.character(played)->entered = true;
    store.character(played)->exp += 1;
    ASSERT_TRUE(store.saveAccount(store.character(played)->accountId));
    std::vector<int> made;
    int newcomer = 0;
    for (int client = 2; client < 40; ++client) {
        now += 1;
        const core::Amf g = guest(client);
        ASSERT_TRUE(g.get("status").toBool()) << client << " " << g.get("error").toString();
        const int uid = g.get("cid").toInt();
        // One newcomer among them is still loading (never entered): it stays through its grace.
        if (client == 10) {
            newcomer = uid;
            continue;
        }
        made.push_back(uid);
        store.character(uid)->entered = true;
        ASSERT_TRUE(store.saveAccount(store.character(uid)->accountId));
        EXPECT_LE(store.guestAccountCount(), 6u);
    }
    EXPECT_EQ(store.guestAccountCount(), 6u);
    EXPECT_NE(store.character(played), nullptr);
    EXPECT_NE(store.character(newcomer), nullptr);
    // The newest four of the flood remain.
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(store.character(made[i]) != nullptr, i + 4 >= made.size()) << i;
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
    endpoint.setInUse([&](const Account& guest, double) {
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
        now += AccountEndpoint::kGraceSeconds;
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
    now += AccountEndpoint::kGraceSeconds;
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
    now += AccountEndpoint::kGraceSeconds;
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

TEST(NickForms, NicksThatReadAlikeHaveOneOfTheirForms) {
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
        // The confusables of other scripts and forms.
        {"Test", "\u1D1Best", true},           // Latin small capital T
        {"Вася", "\u0299ася", true},           // Latin small capital B
        {"Test", "\uA4D4est", true},           // Lisu
        {"orc", "\u0585rc", true},             // Armenian o
        {"Star", "\uABAAtar", true},           // Cherokee
        {"orc", "\u2C9Frc", true},             // Coptic o
        {"NZ", "\u039D\u0396", true},          // Greek capitals Nu and Zeta
        {"Улан", "\u04AEлан", true},           // Cyrillic straight U
        {"billy", "b\u0131lly", true},         // dotless i
        {"Игрок0", "ИгрокО", true},             // O for 0
        {"Hero1", "Herol", true},               // l for 1
        {"Hero1", "HeroI", true},               // I for 1
        {"Hero1", "Hero\u0661", true},         // Arabic-Indic one
        {"Ратибор", "Ратибор\u3164", true},    // a Hangul filler, drawn blank
        {"Ратибор", "Рати\u115Fбор", true},    // another
        {"Ратибор", "Ратибор\u0345", true},    // a mark over no letter of its own
        {"Два слова", "Два  слова", true},      // two spaces
        {"Два слова", "Два_слова", true},       // "_" for a space
        {"Темный_Лорд", "Темный\u02CDЛорд", true},  // a modifier letter drawn as "_"
        {"Темный Лорд", "Темный\u02CDЛорд", true},
        {"Темный_Лорд", "Темный\u02CCЛорд", true},  // low vertical line
        {"Темный_Лорд", "Темный\u02CEЛорд", true},  // low grave accent
        {"Темный_Лорд", "Темный\u02CFЛорд", true},  // low acute accent
        {"Темный_Лорд", "Темный\uA788Лорд", true},  // low circumflex accent
        {"Темный_Лорд", "Темный\u02C9Лорд", true},  // macron
        {"Темный_Лорд", "Темный\u02CAЛорд", false},  // an acute accent reads as an apostrophe
        {"rrr", "\uAB81\uAB81\uAB81", true},     // Cherokee small letters, as typed
        // "I" reads as "l" as typed, and then in either case.
        {"Bill", "BiII", true},
        {"Paul", "PauI", true},
        {"Ivan", "lvan", true},
        {"Ilya", "llya", true},
        {"Alla", "AIIa", true},
        {"bill", "BIII", true},
        {"ivar", "lVAR", true},
        {"Мой", "Мои", false},
        {"Hero1", "Hero2", false},
        {"Ратибор", "Ратмир", false},
        {"Tom", "Tim", false},
        {"Bill", "Bull", false},
        {"Paul", "Pavel", false},
        {"Ivan", "Iwan", false},
        {"Alla", "Alma", false},
        {"Темный_Лорд", "Темный-Лорд", false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(nicksReadAlike(p.a, p.b), p.same);
        EXPECT_EQ(nicksReadAlike(p.b, p.a), p.same);
    }
    // A nick holds a letter a reader sees.
    const struct {
        const char* nick;
        bool letter;
    } letters[] = {
        {"---", false},
        {"___", false},
        {"- _ -", false},
        {"123", false},
        {"\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164", false},
        {"\u02CD\u02CD\u02CD", false},  // drawn as "_"
        {"\u02BC\u02BC\u02BC", false},  // drawn as apostrophes
        {"1-a", true},
        {"Гость12", true},
        {"\u02B0\u02B0\u02B0", true},   // small h
        {"\u24B6--", true},               // a circled A
        {"\u6F22\u5B57", true},
        {"\u3164\u3164\uD55C", true},   // fillers beside a Hangul syllable
    };
    for (const auto& l : letters) EXPECT_EQ(nickHasDrawnLetter(l.nick), l.letter) << l.nick;
    // What the length counts: what is drawn.
    const struct {
        const char* nick;
        std::size_t drawn;
    } lengths[] = {
        {"Abc", 3},
        {"Ab c", 3},
        {"\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\uAC00", 1},
        {"\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164\u3164Qa", 2},
        {"Q\u115F\u1160\uFFA0a", 2},   // the other Hangul fillers
        {"e\u0301e\u0301", 2},         // a mark over its letter
        {"a-_", 3},
        {"\u02CD\u02CD\u02CD", 3},   // drawn as "_"
    };
    for (const auto& l : lengths) EXPECT_EQ(nickDrawnLength(l.nick), l.drawn) << l.nick;
    // A new nick keeps to one script and one digit system.
    for (const char* nick : {"Ратибор", "Ratibor", "Гость12", "Два слова", "Ab-c_d", "Ομικρον"})
        EXPECT_TRUE(nickScriptsAllowed(nick)) << nick;
    for (const char* nick : {"Pатибор", "Hero\u0661", "\u0585rc", "Ратибор\u3164", "Hero1\u0661"})
        EXPECT_FALSE(nickScriptsAllowed(nick)) << nick;
}

TEST_F(AccountBounds, AGuestsGeneratedNickSkipsOneThatReadsLikeAPlayersNick) {
    // A player holds the next guest's nick with a Latin o and c: the guest takes the next number.
    const std::string cookie = account("lookalike@example.ru");
    const core::Amf made = user(cookie, "Первый");
    ASSERT_TRUE(made.get("status").toBool());
    const int next = made.get("cid").toInt() + 2;
    // A nick from an earlier version's rules (mixed scripts are refused now).
    Account* holder = store.accountById(store.character(made.get("cid").toInt())->accountId);
    store.createCharacter(*holder, "Гocть" + std::to_string(next), 1, 1, now);
    ASSERT_TRUE(store.saveAccount(holder->id));
    const core::Amf g = guest(0);
    ASSERT_TRUE(g.get("status").toBool());
    EXPECT_EQ(store.character(g.get("cid").toInt())->nick, "Гость" + std::to_string(next + 1));
}

}  // namespace account_bounds_tests
}  // namespace qm::devserver
