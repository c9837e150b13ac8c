// The double's account store in process: the cookies an account keeps, account actions that write
// only the accounts they changed and, when the database refuses the write, leave every account as
// it was in memory and on disk, and the data folder of an earlier version read into the database.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/DragonFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/StateDatabaseTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

constexpr double kStoreNow = 1.7e9;

std::string storedAccount(const std::string& dataDir, int accountId) {
    qm::test::DatabaseView view(dataDir);
    return view.row("accounts", "id", accountId);
}

std::size_t storedTokens(const std::string& dataDir, int accountId, const char* kind) {
    const std::string row = storedAccount(dataDir, accountId);
    core::Amf record;
    if (row.empty() || record.decode(row.data(), static_cast<int>(row.size())) <= 0) return 0;
    return record.get(kind).members().size();
}

TEST(AccountStore, AnAccountKeepsItsNewestCookiesAndDropsExpiredOnes) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("keeper@example.ru", PasswordHash{});
    const int id = account.id;
    const int first = store.createCharacter(account, "Первый", 1, 1, kStoreNow).uid;
    const int second = store.createCharacter(*store.accountById(id), "Второй", 1, 2, kStoreNow).uid;

    // A cookie issued a lifetime ago runs out at now + 5: the first issue after that drops it.
    store.issueUserCookie(first, kStoreNow + 5 - AccountStore::kCookieLifetime);
    store.issueUserCookie(first, kStoreNow);
    ASSERT_TRUE(store.saveAccount(id));
    EXPECT_EQ(storedTokens(dir.path(), id, "userCookies"), 2u);
    store.issueUserCookie(second, kStoreNow + 6);
    ASSERT_TRUE(store.saveAccount(id));
    EXPECT_EQ(storedTokens(dir.path(), id, "userCookies"), 2u);

    // Twenty sign-ins of the two characters: the account keeps the newest cookies only.
    std::vector<std::pair<std::string, int>> cookies;
    for (int i = 0; i < 20; ++i) {
        const int uid = i % 2 ? second : first;
        cookies.emplace_back(store.issueUserCookie(uid, kStoreNow + 10 + i), uid);
    }
    ASSERT_TRUE(store.saveAccount(id));
    EXPECT_EQ(storedTokens(dir.path(), id, "userCookies"), AccountStore::kCookiesKept);
    const double later = kStoreNow + 100;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const bool kept = i >= cookies.size() - AccountStore::kCookiesKept;
        EXPECT_EQ(store.uidOfCookie(cookies[i].first, later), kept ? cookies[i].second : 0) << i;
    }

    // Account cookies (one per password sign-in) likewise.
    std::vector<std::string> accountCookies;
    for (int i = 0; i < 20; ++i) accountCookies.push_back(store.issueAccountCookie(id, kStoreNow + 10 + i));
    ASSERT_TRUE(store.saveAccount(id));
    EXPECT_EQ(storedTokens(dir.path(), id, "accountCookies"), AccountStore::kCookiesKept);
    EXPECT_EQ(store.accountOfCookie(accountCookies.front(), later), 0);
    EXPECT_EQ(store.accountOfCookie(accountCookies.back(), later), id);
}

// A change writes only the accounts it altered; when the database refuses one of them, nothing is
// written and memory is as before: a change that touched two accounts (a cookie of one, a wrong
// reset code against the other's codes) keeps neither.
TEST(AccountStore, TheStartingBagHoldsTheChargedTheExpiringAndTheBoundItem) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("kit@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Снаряжённый", 1, 1, kStoreNow);
    auto inBag = [&c](int tpl) -> const core::Amf* {
        for (const auto& [id, item] : c.items.members())
            if (item.get("itemTplId").toInt() == tpl && item.get("place").get("bag").toInt() > 0) return &item;
        return nullptr;
    };
    const core::Amf* charged = inBag(devcontent::kChargedTpl);
    ASSERT_TRUE(charged);
    EXPECT_EQ(charged->get("charge").toInt(), devcontent::kStartCharge);
    const core::Amf* expiring = inBag(devcontent::kValidityTpl);
    ASSERT_TRUE(expiring);
    EXPECT_DOUBLE_EQ(expiring->get("expireTime").toDouble(), kStoreNow + devcontent::kStartExpirySeconds);
    const core::Amf* bound = inBag(devcontent::kBindOnEquipTpl);
    ASSERT_TRUE(bound);
    EXPECT_TRUE(bound->get("bindOnEquip").toBool());
    // The other items carry neither.
    const core::Amf* sword = inBag(1);
    ASSERT_TRUE(sword);
    EXPECT_FALSE(sword->hasKey("charge"));
    EXPECT_FALSE(sword->hasKey("expireTime"));
    // Only the items the facts bind carry the flag.
    for (const auto& [id, item] : c.items.members())
        EXPECT_EQ(item.get("bindOnEquip").toBool(), devcontent::bindsOnEquip(item.get("itemTplId").toInt())) << id;
    // The worn-down wearable for the repair tab and the weightless item.
    const core::Amf* damaged = inBag(devcontent::kDamagedStartTpl);
    ASSERT_TRUE(damaged);
    EXPECT_LT(damaged->get("durability").toInt(), devcontent::servedItemTemplate(devcontent::kDamagedStartTpl)->maxDurability);
    EXPECT_GT(damaged->get("durability").toInt(), 0);
    EXPECT_TRUE(inBag(devcontent::kNoWeightTpl));
    // The hunter's mark runs out a while after the character was made.
    const core::Amf* mark = inBag(devcontent::kMarkItemTpl);
    ASSERT_TRUE(mark);
    EXPECT_DOUBLE_EQ(mark->get("expireTime").toDouble(), kStoreNow + devcontent::kMarkItemLifetime);
    int bagItems = 0;
    for (const auto& entry : c.items.members()) bagItems += entry.second.get("place").get("bag").toInt() > 0 ? 1 : 0;
    EXPECT_LE(bagItems, 30);
}

// The extra sets of --kit: each set's stacks join the new character's bag and nothing else
// changes; the bag stays within its bound with each set. The option takes set names only.
TEST(AccountStore, KitSetsAddTheirStacksToANewCharactersBag) {
    auto bagRecords = [](const Character& c) {
        std::map<std::string, std::string> out;
        for (const auto& [id, item] : c.items.members())
            if (item.get("place").get("bag").toInt() > 0) out[id] = item.dump();
        return out;
    };
    AccountStore plainStore;
    Account& plainAccount = plainStore.createAccount("plain@example.ru", PasswordHash{});
    const Character plain = plainStore.createCharacter(plainAccount, "Простой", 1, 1, kStoreNow);
    EXPECT_EQ(plain.items.get(std::to_string(plain.uid) + "-b" + std::to_string(devcontent::kFairTokenItemTpl)).getKind(),
              core::AmfKind::Undefined);
    for (const devcontent::KitSet& set : devcontent::kKitSets) {
        SCOPED_TRACE(set.name);
        AccountStore store;
        store.setNewKits({set.name});
        Account& account = store.createAccount("kit@example.ru", PasswordHash{});
        const Character& c = store.createCharacter(account, "Снаряжённый", 1, 1, kStoreNow);
        std::map<std::string, std::string> records = bagRecords(c);
        // The bag holds every stack: a set too large for the plain bag widens it.
        EXPECT_LE(records.size(), static_cast<size_t>(std::max(c.bagSize, 30)));
        if (records.size() > 30u) EXPECT_EQ(c.bagSize, static_cast<int>(records.size()));
        else EXPECT_EQ(c.bagSize, plain.bagSize);
        for (const devcontent::KitStack& stack : set.stacks) {
            if (stack.itemTplId == 0) break;
            const std::string id = std::to_string(c.uid) + "-b" + std::to_string(stack.itemTplId);
            // A stack of a template the plain bag holds grows by the set's units.
            const int held = plain.items.get(std::to_string(plain.uid) + "-b" + std::to_string(stack.itemTplId))
                                 .get("place")
                                 .get("bag")
                                 .toInt();
            EXPECT_EQ(c.items.get(id).get("place").get("bag").toInt(), held + stack.count) << stack.itemTplId;
            records.erase(id);
        }
        std::map<std::string, std::string> others = bagRecords(plain);
        for (const devcontent::KitStack& stack : set.stacks)
            if (stack.itemTplId != 0) others.erase(std::to_string(plain.uid) + "-b" + std::to_string(stack.itemTplId));
        EXPECT_EQ(records, others) << "nothing else changes";
        EXPECT_EQ(c.gameMoney, plain.gameMoney);
        EXPECT_EQ(c.realMoney, plain.realMoney);
    }
    const devcontent::KitSet* store = devcontent::kitSet("store");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->stacks[0].itemTplId, devcontent::kFairTokenItemTpl);
    EXPECT_EQ(store->stacks[0].count, 20);

    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--kit=store"}, options, error)) << error;
    EXPECT_EQ(options.kits, std::vector<std::string>{"store"});
    for (const char* bad : {"--kit=", "--kit=nothing", "--kit=Store"}) {
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error)) << bad;
    }
}

// A new character holds the starting gift, kept in its file; an older file without gifts has none.
TEST(AccountStore, ANewCharacterHoldsTheStartingGiftAndItsFileKeepsIt) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("gift@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Одарённый", 1, 1, kStoreNow);
    const core::Amf& gift = c.gifts.get(std::to_string(devcontent::kStartGiftId));
    ASSERT_TRUE(gift.isArray());
    EXPECT_EQ(gift.get("id").toInt(), devcontent::kStartGiftId);
    EXPECT_EQ(gift.get("giftTplId").toInt(), devcontent::kStartGiftTplId);
    EXPECT_EQ(gift.get("author").toString(), devcontent::kStartGiftAuthor);
    EXPECT_DOUBLE_EQ(gift.get("createTime").toDouble(), kStoreNow);
    core::Amf record = AccountStore::characterRecord(c);
    EXPECT_TRUE(AccountStore::characterFromRecord(record).gifts.get(std::to_string(devcontent::kStartGiftId)).isArray());
    record.erase("gifts");
    EXPECT_TRUE(AccountStore::characterFromRecord(record).gifts.members().empty());
}

// A new character has its class, the dragonform with its armour, two mounts with the first
// saddled and a saddle worn on it, and the second's saddle item in the bag; its file keeps them,
// and an older file without them gives the starting class, no dragonform and no mounts.
TEST(AccountStore, ANewCharacterRidesItsFirstMountAndWearsItsDragonform) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("mount@example.ru", PasswordHash{});
    const Character& c = store.createCharacter(account, "Всадник", 1, 1, kStoreNow);
    EXPECT_EQ(c.trend, devcontent::kStartTrend);
    EXPECT_EQ(c.dragonformAttr, 1);
    EXPECT_EQ(c.mounts, (std::vector<int>{9101, 9102}));
    const core::Amf& saddle = c.buffs.get(std::to_string(devcontent::kStartSaddleBuffId));
    EXPECT_EQ(saddle.get("itemTplId").toInt(), devcontent::findMount(9101)->saddleItemTplId);
    EXPECT_TRUE(c.buffs.get(std::to_string(devcontent::kStartBuffId)).isArray());
    int dragonform = 0, onMount = 0, secondSaddle = 0;
    for (const auto& [id, item] : c.items.members()) {
        const int tpl = item.get("itemTplId").toInt();
        if (item.get("place").toString() == "dragonform" && tpl == devcontent::kDragonformArmorTplId) ++dragonform;
        if (item.get("place").get("mount_9101").toInt() == 1 && tpl == devcontent::kMountSaddleItemTplId) ++onMount;
        if (item.get("place").get("bag").toInt() == 1 && tpl == devcontent::findMount(9102)->saddleItemTplId)
            ++secondSaddle;
    }
    EXPECT_EQ(dragonform, 1);
    EXPECT_EQ(onMount, 1);
    EXPECT_EQ(secondSaddle, 1);
    core::Amf record = AccountStore::characterRecord(c);
    const Character back = AccountStore::characterFromRecord(record);
    EXPECT_EQ(back.mounts, c.mounts);
    EXPECT_EQ(back.dragonformAttr, 1);
    for (const char* key : {"trend", "dragonformAttr", "mounts"}) record.erase(key);
    const Character old = AccountStore::characterFromRecord(record);
    EXPECT_EQ(old.trend, devcontent::kStartTrend);
    EXPECT_EQ(old.dragonformAttr, 0);
    EXPECT_TRUE(old.mounts.empty());
}

TEST(AccountStore, CreationAndLoginTimesSurviveARecordRoundTripAndOlderRecordsGetTheReadTime) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("times@example.ru", PasswordHash{});
    Character& c = store.createCharacter(account, "Давний", 1, 1, kStoreNow);
    EXPECT_DOUBLE_EQ(c.createTime, kStoreNow);
    c.loginTime = kStoreNow + 50;
    core::Amf record = AccountStore::characterRecord(c);
    const Character back = AccountStore::characterFromRecord(record);
    EXPECT_DOUBLE_EQ(back.createTime, kStoreNow);
    EXPECT_DOUBLE_EQ(back.loginTime, kStoreNow + 50);
    // A record written before creation times were kept reads the time it is read at.
    record.erase("createTime");
    const double before = static_cast<double>(std::time(nullptr)) - 1;
    EXPECT_GE(AccountStore::characterFromRecord(record).createTime, before);
}

TEST(AccountStore, AChangeWritesWhatItAlteredAndAFailedOneLeavesEveryAccountAsItWas) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    store.beginChange();
    const int one = store.createAccount("one@example.ru", PasswordHash{}).id;
    const int two = store.createAccount("two@example.ru", PasswordHash{}).id;
    store.issueResetCode(one, kStoreNow);
    const std::string code = store.issueResetCode(two, kStoreNow);
    ASSERT_TRUE(store.commitChange());
    const std::string oneBefore = storedAccount(dir.path(), one);
    ASSERT_FALSE(oneBefore.empty());

    qm::test::RefusedRow blocked(dir.path(), "accounts", "id", two);
    // Looking the blocked account up changes nothing of it: only the first is written.
    store.beginChange();
    ASSERT_NE(store.accountById(two), nullptr);
    store.issueAccountCookie(one, kStoreNow);
    EXPECT_TRUE(store.commitChange());
    const std::string oneWithCookie = storedAccount(dir.path(), one);
    EXPECT_NE(oneWithCookie, oneBefore);

    // A cookie of the first and a wrong code against the second's codes in one change: the second
    // cannot be written, so neither is kept, in memory or on disk.
    const std::string wrong = code.substr(0, AccountStore::kResetTagLength) +
                              std::string(AccountStore::kResetSecretLength, code.back() == '0' ? '1' : '0');
    store.beginChange();
    store.issueAccountCookie(one, kStoreNow);
    EXPECT_EQ(store.useResetCode(wrong, kStoreNow + 1), 0);
    EXPECT_FALSE(store.commitChange());
    EXPECT_EQ(storedAccount(dir.path(), one), oneWithCookie);
    blocked.release();
    for (int tries = 1; tries < AccountStore::kResetCodeTries; ++tries) {
        store.beginChange();
        EXPECT_EQ(store.useResetCode(wrong, kStoreNow + 1), 0);
        ASSERT_TRUE(store.commitChange());
    }
    store.beginChange();
    EXPECT_EQ(store.useResetCode(code, kStoreNow + 2), two) << "the failed try was counted";
    EXPECT_TRUE(store.commitChange());

    // An undone change leaves a new account and its character out, and its number free.
    store.beginChange();
    Account& three = store.createAccount("three@example.ru", PasswordHash{});
    const int uid = store.createCharacter(three, "Третий", 1, 1, kStoreNow).uid;
    store.undoChange();
    EXPECT_EQ(store.accountByEmail("three@example.ru"), nullptr);
    EXPECT_EQ(store.character(uid), nullptr);
    EXPECT_EQ(store.accountCount(), 2u);
    EXPECT_EQ(store.createAccount("four@example.ru", PasswordHash{}).id, two + 1);
}

// A data folder of an earlier version (a file per account, the characters inside) is read into
// the database once: the players keep their characters, the files are moved aside, and a second
// start reads the database only. The database is owner-only.
// The look-up by nick keeps the forms of the characters' nicks between calls: it follows a nick
// changed in place, a removed account and a creation that was undone (whose uid comes again).
// Reset codes as the rows keep them: an account keeps its newest codes; a code's tag comes back
// with it at a load, so that a wrong code with that tag still ends that account's codes; a code
// of an older version (no tag) still loads and resets, and no wrong code reaches it.
TEST(AccountStore, ResetCodesKeepTheirTagsAcrossALoadAndUntaggedOnesOfAnOlderVersionStillWork) {
    test::TempDir dir;
    const double now = static_cast<double>(std::time(nullptr));
    const std::string untagged = "0123456789abcdef";
    std::vector<std::string> codes;
    int id = 0;
    int other = 0;
    {
        AccountStore store;
        std::string error;
        ASSERT_TRUE(store.load(dir.path(), error)) << error;
        store.beginChange();
        id = store.createAccount("reset@example.ru", PasswordHash{}).id;
        other = store.createAccount("untagged@example.ru", PasswordHash{}).id;
        for (std::size_t i = 0; i < AccountStore::kResetCodesKept + 2; ++i) codes.push_back(store.issueResetCode(id, now + i));
        ASSERT_TRUE(store.commitChange());
        EXPECT_EQ(storedTokens(dir.path(), id, "resetCodes"), AccountStore::kResetCodesKept);
        EXPECT_EQ(store.resetCodesIssuedSince(id, now + 2.5, now + 10), AccountStore::kResetCodesKept - 1);
        // The second account's row as an older version wrote it: a code without a tag.
        std::shared_ptr<StateDatabase> db = store.database();
        core::Amf row;
        const std::string stored = storedAccount(dir.path(), other);
        ASSERT_GT(row.decode(stored.data(), static_cast<int>(stored.size())), 0);
        core::Amf& code = row["resetCodes"][sha256Hex(untagged)];
        code.setKind(core::AmfKind::Array);
        code["owner"] = other;
        code["expires"] = now + 600;
        code["wrongTries"] = 0;
        ASSERT_TRUE(db->begin());
        ASSERT_TRUE(db->put("accounts", other, row));
        ASSERT_TRUE(db->commit());
    }
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    EXPECT_EQ(store.resetCodesIssuedSince(id, 0, now + 20), AccountStore::kResetCodesKept);
    // The two oldest ended when the newer came.
    store.beginChange();
    EXPECT_EQ(store.useResetCode(codes[0], now + 20), 0);
    EXPECT_EQ(store.useResetCode(codes[1], now + 20), 0);
    // Wrong codes with a kept code's tag end the account's codes; the untagged code stays.
    const std::string wrong = codes[2].substr(0, AccountStore::kResetTagLength) +
                              std::string(AccountStore::kResetSecretLength, codes[2].back() == '0' ? '1' : '0');
    for (int i = 0; i < AccountStore::kResetCodeTries; ++i) EXPECT_EQ(store.useResetCode(wrong, now + 20), 0);
    for (std::size_t i = 2; i < codes.size(); ++i) EXPECT_EQ(store.useResetCode(codes[i], now + 20), 0) << i;
    EXPECT_EQ(store.useResetCode(untagged, now + 20), other);
    ASSERT_TRUE(store.commitChange());
    EXPECT_EQ(storedTokens(dir.path(), id, "resetCodes"), 0u);
    EXPECT_EQ(storedTokens(dir.path(), other, "resetCodes"), 0u);
}

TEST(AccountStore, TheNickLookUpFollowsRenamesRemovalsAndUndoneCreations) {
    test::TempDir dir;
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.load(dir.path(), error)) << error;
    Account& account = store.createAccount("names@example.ru", PasswordHash{});
    const int id = account.id;
    const int uid = store.createCharacter(account, "Альфа", 1, 1, kStoreNow).uid;
    ASSERT_TRUE(store.saveAccount(id));
    ASSERT_NE(store.characterReadingAs("АЛЬФА"), nullptr);
    EXPECT_EQ(store.characterReadingAs("АЛЬФА")->uid, uid);
    EXPECT_EQ(store.characterReadingAs("Альфа", uid), nullptr);

    store.character(uid)->nick = "Бета";
    EXPECT_FALSE(store.nickTaken("Альфа"));
    EXPECT_TRUE(store.nickTaken("Бeта"));  // a Latin e

    store.beginChange();
    const int undone = store.createCharacter(*store.accountById(id), "Гамма", 1, 1, kStoreNow).uid;
    EXPECT_TRUE(store.nickTaken("Гамма"));
    store.undoChange();
    EXPECT_FALSE(store.nickTaken("Гамма"));
    EXPECT_EQ(store.createCharacter(*store.accountById(id), "Дельта", 1, 1, kStoreNow).uid, undone);
    EXPECT_FALSE(store.nickTaken("Гамма"));
    EXPECT_TRUE(store.nickTaken("Дельта"));

    store.beginChange();
    store.removeAccount(id);
    ASSERT_TRUE(store.commitChange());
    for (const char* nick : {"Альфа", "Бета", "Гамма", "Дельта"}) EXPECT_FALSE(store.nickTaken(nick)) << nick;
}

// The index behind the look-ups by e-mail and nick and the guests' count follows a guest's
// registration and its undoing, and a store loaded from its folder has it whole before its first
// look-up (nothing is built on the first request).
TEST(AccountStore, TheIndexFollowsRegistrationsAndUndoesAndIsBuiltAtLoad) {
    test::TempDir dir;
    {
        AccountStore store;
        std::string error;
        ASSERT_TRUE(store.load(dir.path(), error)) << error;
        store.beginChange();
        Account& player = store.createAccount("player@example.ru", PasswordHash{});
        store.createCharacter(player, "Игрок", 1, 1, kStoreNow);
        Account& guest = store.createAccount("", PasswordHash{});
        const int guestId = guest.id;
        store.createCharacter(guest, "Гость7", 1, 1, kStoreNow);
        ASSERT_TRUE(store.commitChange());
        EXPECT_EQ(store.guestAccountCount(), 1u);
        EXPECT_EQ(store.guestIds().count(guestId), 1u);

        // A registration undone leaves the guest a guest and its e-mail free.
        store.beginChange();
        store.accountById(guestId)->email = "late@example.ru";
        EXPECT_NE(store.accountByEmail("late@example.ru"), nullptr);
        EXPECT_EQ(store.guestAccountCount(), 0u);
        store.undoChange();
        EXPECT_EQ(store.accountByEmail("late@example.ru"), nullptr);
        EXPECT_EQ(store.guestAccountCount(), 1u);
        // Committed, it holds.
        store.beginChange();
        store.accountById(guestId)->email = "late@example.ru";
        store.character(store.accountById(guestId)->uids[0])->nick = "Поздний";
        ASSERT_TRUE(store.commitChange());
        EXPECT_EQ(store.accountByEmail("late@example.ru")->id, guestId);
        EXPECT_EQ(store.guestAccountCount(), 0u);
        EXPECT_FALSE(store.nickTaken("Гость7"));
        EXPECT_TRUE(store.nickTaken("ПОЗДНИЙ"));
    }
    AccountStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    // Indexed at the load, two accounts and two characters; the first look-ups visit nothing more.
    const std::size_t visits = again.indexVisits();
    EXPECT_EQ(visits, 4u);
    EXPECT_TRUE(again.nickTaken("Игpок"));  // a Latin p
    EXPECT_TRUE(again.nickTaken("Поздний"));
    EXPECT_EQ(again.guestAccountCount(), 0u);
    EXPECT_EQ(again.indexVisits(), visits);
    EXPECT_NE(again.accountByEmail("player@example.ru"), nullptr);
    EXPECT_NE(again.accountByEmail("late@example.ru"), nullptr);
}

TEST(AccountStore, TheAccountFilesOfAnEarlierVersionAreReadOnceIntoTheDatabase) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir((dir.path() + "/accounts").c_str(), 0700), 0);
    {
        AccountStore earlier;  // builds the records as the files kept them
        test::TempDir scratch;
        std::string error;
        ASSERT_TRUE(earlier.load(scratch.path(), error)) << error;
        Account& account = earlier.createAccount("old@example.ru", PasswordHash{"00", "11", 1});
        Character& c = earlier.createCharacter(account, "Старожил", 1, 1, kStoreNow);
        c.gameMoney = 4321;
        core::Amf root(core::AmfKind::Array);
        root["account"]["id"] = account.id;
        root["account"]["email"] = account.email;
        root["account"]["uids"].append(core::Amf(c.uid));
        root["characters"][std::to_string(c.uid)] = AccountStore::characterRecord(c);
        root["accountCookies"].setKind(core::AmfKind::Array);
        ASSERT_TRUE(root.saveToFile(dir.path() + "/accounts/" + std::to_string(account.id) + ".amf", 0600));
    }
    std::string error;
    {
        AccountStore store;
        ASSERT_TRUE(store.load(dir.path(), error)) << error;
        const Account* account = store.accountByEmail("old@example.ru");
        ASSERT_NE(account, nullptr);
        ASSERT_EQ(account->uids.size(), 1u);
        EXPECT_EQ(store.character(account->uids[0])->nick, "Старожил");
        EXPECT_EQ(store.character(account->uids[0])->gameMoney, 4321);
    }
    struct stat st;
    EXPECT_NE(::stat((dir.path() + "/accounts").c_str(), &st), 0) << "the files stay in place";
    EXPECT_EQ(::stat((dir.path() + "/accounts.imported").c_str(), &st), 0);
    ASSERT_EQ(::stat((dir.path() + "/" + StateDatabase::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The folder put back is not read again: the database holds the accounts.
    ASSERT_EQ(std::rename((dir.path() + "/accounts.imported").c_str(), (dir.path() + "/accounts").c_str()), 0);
    ASSERT_EQ(std::remove((dir.path() + "/accounts/1.amf").c_str()), 0);
    AccountStore again;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    ASSERT_NE(again.accountByEmail("old@example.ru"), nullptr);
    EXPECT_EQ(again.character(again.accountByEmail("old@example.ru")->uids[0])->gameMoney, 4321);
}

}  // namespace
}  // namespace qm::devserver
