// "gift": every refusal changes nothing; an accepted gift takes its price, lands in the
// recipient's gifts (or the clan's) and reaches a recipient online as "addGift"; the account file
// and the clan store keep it across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

namespace dc = qm::devcontent;
using core::Amf;

// The moment at which the commands run; the gags and expiry times in these tests are set relative
// to it.
constexpr double kGiftNow = 200000.0;

// Puts in only the arguments it is given, with no defaults for the template or the nick, so a case
// can leave one out or send it with a wrong type.
Amf giftCommand(std::initializer_list<std::pair<const char*, Amf>> args) {
    Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("gift");
    msg["seq"] = 3;
    for (const auto& [key, value] : args) msg[key] = value;
    return msg;
}

// The fields not set here keep their defaults; the gifts in particular start empty, and a test
// that needs some adds them itself.
Character giftCharacter(int uid, const char* nick, int money, int real) {
    Character c;
    c.uid = uid;
    c.nick = nick;
    c.kind = 1;
    c.gameMoney = money;
    c.realMoney = real;
    return c;
}

// Runs each command as the sender against a clan store in a temporary directory. The sender is
// charged by the command itself, while what happens to the recipient comes back in othersEvents
// and othersChanges, and a test that wants the recipient changed has to apply the change.
class GiftCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(clans.load(dir.path(), error)) << error;
        // Players are held by pointer to the fixture's own characters, so whatever a test sets on
        // sender or recipient is what the next command sees.
        players.byUid = {{1, &sender}, {2, &recipient}};
    }
    CommandCall run(const Amf& msg) { return test::runClanCommand(sender, msg, kGiftNow, clans, players); }

    // Members are destroyed in reverse order, so the directory declared first outlives the store
    // that was loaded from it, and players goes before the characters it points to.
    qm::test::TempDir dir;
    ClanStore clans;
    Character sender = giftCharacter(1, "Даритель", 1000, 10);
    Character recipient = giftCharacter(2, "Получатель", 50, 0);
    test::TestPlayers players;
};

TEST_F(GiftCommandsTest, RefusalsChangeNothing) {
    // One byte over the limit. The letters are ASCII, so here bytes and characters are the same
    // number.
    const std::string longNote(dc::kGiftNoteMaxBytes + 1, 'x');
    // Each case brings its own purse, so money can be the cause of a refusal only where the case
    // means it to be; the gag is off unless a case asks for it.
    struct Case {
        const char* name;
        Amf msg;
        int money;
        const char* error;
        bool gagged = false;
    };
    // The rest of the command is acceptable, so only the note can be the reason for the refusal.
    const auto noted = [](const std::string& note) {
        return giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}, {"note", note}});
    };
    // The explicit length 9 keeps the zero byte within the note; without it the string would end
    // after "a". The lone \xd0 opens a two-byte UTF-8 sequence that never gets its second byte. An
    // empty nick is answered as the sender's own, and the own nick is recognised in capitals too,
    // Cyrillic ones included. The banner costs 100, so 99 is one short.
    const std::vector<Case> cases = {
        // The note the recipient is shown: valid UTF-8 without control characters but the line break.
        {"a note with a carriage return", noted("С днём\r\nСистема"), 1000, "Неверные параметры подарка"},
        {"a note with escapes", noted(std::string("a\0b\x1b[31mc", 9)), 1000, "Неверные параметры подарка"},
        {"a note not UTF-8", noted("\xd0"), 1000, "Неверные параметры подарка"},
        // A gag covers the note as it covers chat lines.
        {"a gagged sender's note", noted("Привет"), 1000, "На Вас наложен кляп", true},
        {"no template", giftCommand({{"nick", std::string("Получатель")}}), 1000, "Неверные параметры подарка"},
        {"text template", giftCommand({{"giftTplId", std::string("96910")}, {"nick", std::string("Получатель")}}),
         1000, "Неверные параметры подарка"},
        {"number nick", giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", 5}}), 1000,
         "Неверные параметры подарка"},
        {"number note",
         giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}, {"note", 1}}),
         1000, "Неверные параметры подарка"},
        {"text anonym",
         giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId},
                      {"nick", std::string("Получатель")},
                      {"anonym", std::string("true")}}),
         1000, "Неверные параметры подарка"},
        {"unknown template", giftCommand({{"giftTplId", 777}, {"nick", std::string("Получатель")}}), 1000,
         "Подарок недоступен"},
        {"personal template", giftCommand({{"giftTplId", 2}, {"nick", std::string("Получатель")}}), 1000,
         "Подарок недоступен"},
        {"empty nick", giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string()}}), 1000,
         "Отправлять подарок себе нельзя"},
        {"own nick", giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Даритель")}}), 1000,
         "Отправлять подарок себе нельзя"},
        {"own nick in other letters",
         giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("ДАРИТЕЛЬ")}}), 1000,
         "Отправлять подарок себе нельзя"},
        {"no such player", giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Никто")}}),
         1000, "Игрок не найден"},
        {"a clan for a player's gift",
         giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string(dc::kDevClanTitle)}}), 1000,
         "Игрок не найден"},
        {"no such clan", giftCommand({{"giftTplId", dc::kClanBannerGiftTplId}, {"nick", std::string("Получатель")}}),
         1000, "Клан не найден"},
        {"anonymous where denied",
         giftCommand({{"giftTplId", dc::kChocolateRoseGiftTplId},
                      {"nick", std::string("Получатель")},
                      {"anonym", true}}),
         1000, "Подарок нельзя отправить анонимно"},
        {"long note",
         giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}, {"note", longNote}}),
         1000, "Слишком длинная подпись"},
        {"short of money", giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}}),
         9, "Недостаточно денег"},
        {"short of clan money",
         giftCommand({{"giftTplId", dc::kClanBannerGiftTplId}, {"nick", std::string(dc::kDevClanTitle)}}), 99,
         "Недостаточно денег"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Money and gag are set anew for each case because the sender is shared by them all.
        sender.gameMoney = c.money;
        sender.gagUntil = c.gagged ? kGiftNow + 60 : 0;
        // Taken after the case's money and gag are set, so that only what the command does can
        // make a difference.
        const auto senderBefore = test::storedCharacter(sender);
        const auto recipientBefore = test::storedCharacter(recipient);
        const CommandCall call = run(c.msg);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, c.error);
        // A refusal must be silent in each direction: no event for the sender, none for others,
        // and no pending change to another character.
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_TRUE(call.othersChanges.empty());
        EXPECT_EQ(test::storedCharacter(sender), senderBefore);
        EXPECT_EQ(test::storedCharacter(recipient), recipientBefore);
        // Clan gifts live in the store and not in a character, so the two comparisons above would
        // miss one.
        EXPECT_EQ(clans.giftsOf(dc::kDevClanId).members().size(), 0u);
    }
    // A note of exactly the limit goes, and a gagged sender's gift without a note.
    sender.gameMoney = 1000;
    // The gag is still in force for this gift and it goes through: the gag stops the caption, not
    // the giving.
    sender.gagUntil = kGiftNow + 60;
    EXPECT_TRUE(run(giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}})).ok);
    // Lifted so that the next gift, which has a note, is decided by the note's length alone.
    sender.gagUntil = 0;
    // Together with longNote this pins the edge: kGiftNoteMaxBytes bytes are accepted, one more is
    // refused.
    const std::string fullNote(dc::kGiftNoteMaxBytes, 'x');
    EXPECT_TRUE(
        run(giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId}, {"nick", std::string("Получатель")}, {"note", fullNote}}))
            .ok);
}

TEST_F(GiftCommandsTest, AcceptedGiftTakesThePriceAndReachesTheRecipient) {
    // The recipient already holds a gift with id 4, so the new one must get 5. The key and the
    // "id" field carry the same number.
    recipient.gifts["4"]["id"] = 4;
    recipient.gifts["4"]["giftTplId"] = dc::kStartGiftTplId;
    const CommandCall call =
        run(giftCommand({{"giftTplId", dc::kApplePastilaGiftTplId}, {"nick", std::string("Получатель")}}));
    // Stops the test on a refusal, since the lines below index into the events.
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_TRUE(call.replyFields.isEmpty()) << "a plain reply";
    // The price of 15 is taken from the sender during the command, without any further step: 1000
    // - 15 = 985.
    EXPECT_EQ(sender.gameMoney, 1000 - 15);
    ASSERT_EQ(call.events.size(), 1u);
    // The sender's client is told the new balance, 985, and not the sum that was taken.
    EXPECT_EQ(call.events[0].get("money").get("1").toInt(), 985);
    // This note is the command's own text about its outcome; the caption of the gift is the "note"
    // inside the event below.
    EXPECT_NE(call.note.find("tpl 96911 to Получатель ok"), std::string::npos) << call.note;

    ASSERT_EQ(call.othersEvents.size(), 1u);
    // Events for others come as pairs of the receiver's uid and the event.
    EXPECT_EQ(call.othersEvents[0].first, 2);
    const Amf& added = call.othersEvents[0].second;
    EXPECT_EQ(added.get("evt").toString(), "addGift");
    EXPECT_EQ(added.get("id").toInt(), 5) << "the recipient's next gift id";
    EXPECT_EQ(added.get("giftTplId").toInt(), dc::kApplePastilaGiftTplId);
    EXPECT_EQ(added.get("author").toString(), "Даритель");
    EXPECT_EQ(added.get("note").toString(), "");
    EXPECT_EQ(added.get("createTime").toDouble(), kGiftNow);
    // An absolute time, not a duration: the moment of giving plus the validity.
    EXPECT_EQ(added.get("expireTime").toDouble(), kGiftNow + dc::kGiftValidity);

    // The change to the recipient, as the server makes it on success, and a restart.
    ASSERT_EQ(call.othersChanges.size(), 1u);
    // The command left the recipient alone and returned a function that makes the change; without
    // this call there would be no gift "5" to find.
    call.othersChanges[0].second(recipient);
    const Character kept = AccountStore::characterFromRecord(AccountStore::characterRecord(recipient));
    const Amf& gift = kept.gifts.get("5");
    ASSERT_TRUE(gift.isArray());
    EXPECT_EQ(gift.get("giftTplId").toInt(), dc::kApplePastilaGiftTplId);
    EXPECT_EQ(gift.get("author").toString(), "Даритель");
    // The name of the event belongs to the message only and must not get into the stored gift.
    EXPECT_FALSE(gift.hasKey("evt"));

    // Anonymous, with a caption: no author.
    const CommandCall anonymous = run(giftCommand({{"giftTplId", dc::kHoneyCakeGiftTplId},
                                                   {"nick", std::string("Получатель")},
                                                   {"note", std::string("От друга")},
                                                   {"anonym", true}}));
    ASSERT_TRUE(anonymous.ok) << anonymous.error;
    // The author is left empty, so the recipient's client has no nick to show. This template
    // allows it, unlike the one refused as anonymous in the test above.
    EXPECT_EQ(anonymous.othersEvents[0].second.get("author").toString(), "");
    EXPECT_EQ(anonymous.othersEvents[0].second.get("note").toString(), "От друга");
}

TEST_F(GiftCommandsTest, ClanGiftIsKeptWithTheClanAcrossARestart) {
    const CommandCall call =
        run(giftCommand({{"giftTplId", dc::kClanBannerGiftTplId}, {"nick", std::string(dc::kDevClanTitle)}}));
    ASSERT_TRUE(call.ok) << call.error;
    // The banner costs 100: 1000 - 100 = 900.
    EXPECT_EQ(sender.gameMoney, 900);
    // Unlike a player's gift, one for a clan sends no event to other characters.
    EXPECT_TRUE(call.othersEvents.empty());
    EXPECT_EQ(clans.giftsOf(dc::kDevClanId).members().size(), 1u);
    // A second store reads the same directory while the first is still alive, so the gift must
    // have been written when it was given and not when the store is closed.
    ClanStore again;
    std::string error;
    ASSERT_TRUE(again.load(dir.path(), error)) << error;
    const Amf gift = again.giftsOf(dc::kDevClanId).get("1");
    ASSERT_TRUE(gift.isArray());
    EXPECT_EQ(gift.get("giftTplId").toInt(), dc::kClanBannerGiftTplId);
    EXPECT_EQ(gift.get("author").toString(), "Даритель");
    // A listed clan of the facts takes gifts too.
    ASSERT_TRUE(run(giftCommand({{"giftTplId", dc::kClanBannerGiftTplId},
                                 {"nick", std::string(dc::kListedClans[0].title)}}))
                    .ok);
    // Looked up under the listed clan's own id, so the gift must have gone to the clan named by
    // the title.
    EXPECT_TRUE(clans.giftsOf(dc::kListedClans[0].id).get("1").isArray());
}

// Free gifts (the amulet, the elders' seal that cannot be thrown away) cost the sender nothing:
// a recipient holds at most 100 running gifts, and the gifts whose time is over leave its record
// as a new one comes.
TEST_F(GiftCommandsTest, HeldGiftsAreBoundedAndExpiredOnesGo) {
    // Fills the record to the limit with ids 1 to 100. The odd ones have an end time of 0, which
    // means no end, and the even ones run for another 60 seconds; both kinds count as held.
    for (int id = 1; id <= 100; ++id) {
        Amf& gift = recipient.gifts[std::to_string(id)];
        gift["id"] = id;
        gift["giftTplId"] = dc::kStartGiftTplId;
        gift["expireTime"] = id % 2 ? 0.0 : kGiftNow + 60;  // running: no end, or an end to come
    }
    // These templates take nothing from the sender, so a short purse cannot be what stops them;
    // only the number of gifts held can.
    for (int freeTpl : {dc::kStartGiftTplId, 4, dc::kHolidayTreeGiftTplId}) {
        SCOPED_TRACE(freeTpl);
        const auto senderBefore = test::storedCharacter(sender);
        const auto recipientBefore = test::storedCharacter(recipient);
        const CommandCall full = run(giftCommand({{"giftTplId", freeTpl}, {"nick", std::string("Получатель")}}));
        EXPECT_FALSE(full.ok);
        EXPECT_EQ(full.error, "У получателя слишком много подарков");
        EXPECT_TRUE(full.othersChanges.empty());
        EXPECT_TRUE(full.othersEvents.empty());
        EXPECT_EQ(test::storedCharacter(sender), senderBefore);
        EXPECT_EQ(test::storedCharacter(recipient), recipientBefore);
    }
    // Ten of them run out: ten more come, and the ten over leave the record.
    for (int id = 2; id <= 20; id += 2) recipient.gifts[std::to_string(id)]["expireTime"] = kGiftNow - 1;
    // The gifts 2, 4, ... 20 ended a second ago, which leaves 90 running. The ten new ones bring
    // the count back to 100, with the ids 101 to 110.
    for (int n = 0; n < 10; ++n) {
        const CommandCall call = run(giftCommand({{"giftTplId", 4}, {"nick", std::string("Получатель")}}));
        ASSERT_TRUE(call.ok) << call.error;
        ASSERT_EQ(call.othersChanges.size(), 1u);
        // Has to be applied in each pass: the next command counts the gifts and picks the id from
        // the recipient as it stands.
        call.othersChanges[0].second(recipient);
    }
    // 90 running and 10 new; with the ended ones kept it would be 110.
    EXPECT_EQ(recipient.gifts.members().size(), 100u);
    EXPECT_FALSE(recipient.gifts.hasKey("2"));
    // New ids go on from the highest one, so the freed numbers such as 2 are not given out again.
    EXPECT_TRUE(recipient.gifts.hasKey("110"));
    EXPECT_EQ(run(giftCommand({{"giftTplId", 4}, {"nick", std::string("Получатель")}})).error,
              "У получателя слишком много подарков");
    // A clan's gifts are bounded alike.
    for (int n = 0; n < 100; ++n) {
        // Added straight to the store, without a command and so without a price. No id is set
        // here, yet 100 separate gifts are counted at the end, so the store gives each its own
        // key.
        Amf gift(core::AmfKind::Array);
        gift["giftTplId"] = dc::kClanBannerGiftTplId;
        gift["expireTime"] = kGiftNow + 60;
        clans.addGift(dc::kDevClanId, gift);
    }
    // Enough for the price of 100, so the refusal can only come from the limit, and the unchanged
    // 1000 afterwards shows that a full clan costs the sender nothing.
    sender.gameMoney = 1000;
    const CommandCall clanFull =
        run(giftCommand({{"giftTplId", dc::kClanBannerGiftTplId}, {"nick", std::string(dc::kDevClanTitle)}}));
    EXPECT_EQ(clanFull.error, "У получателя слишком много подарков");
    EXPECT_EQ(sender.gameMoney, 1000);
    EXPECT_EQ(clans.giftsOf(dc::kDevClanId).members().size(), 100u);
}

}  // namespace
}  // namespace qm::devserver
