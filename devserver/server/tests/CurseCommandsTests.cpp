// The double's "curse": each refusal changes nothing; an accepted curse takes one scroll from the
// sender's bag and gives the target the curse's buff, kept in its file and sent to it online.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devserver/content/CurseFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

// The clock reading given to each cast; a curse cast now must expire at 5000 + kCurseSeconds.
constexpr double kCurseNow = 5000.0;

// Both members are taken as Amf values so that the refusal rows can send a number where the
// command expects text.
core::Amf curseMsg(const core::Amf& id, const core::Amf& nick) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("curse");
    msg["id"] = id;
    msg["nick"] = nick;
    return msg;
}

// The place is a parameter because the same kind of item counts differently by where it lies: a
// scroll in the bag can be cast, one in the chest cannot. A repeated call for the same id and
// place sets the count again.
void holdItem(Character& c, const std::string& id, int itemTplId, const char* place, int count) {
    core::Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = itemTplId;
    item["place"][place] = count;
}

/// The sender: two scrolls of curse 1 in the bag, one of curse 2 only in the chest, a plain item.
Character caster() {
    // Each item serves a refusal or the accepted cast: "s1" can be cast twice, "s2" is out of
    // reach in the chest, and "p1" is in the bag but carries no curse.
    Character c;
    c.uid = 21;
    c.nick = "Колдун";
    c.items.setKind(core::AmfKind::Array);
    holdItem(c, "s1", dc::kWeaknessScrollItemTpl, "bag", 2);
    holdItem(c, "s2", dc::kSlownessScrollItemTpl, "chest", 1);
    holdItem(c, "p1", dc::kFairTokenItemTpl, "bag", 3);
    return c;
}

// Starts with no items and no buffs, so a buff found later can only come from a cast.
Character victim() {
    Character c;
    c.uid = 22;
    c.nick = "Жертва";
    c.items.setKind(core::AmfKind::Array);
    return c;
}

// Runs the handler by hand, because a curse has to find its target among the players and both must
// be listed first. The target comes in as const: the handler does not write to it but returns the
// change in othersChanges, and the test applies it.
CommandCall castOn(Character& sender, const Character& target, const core::Amf& msg) {
    // The running test's own directory, which the returned call goes on referring to.
    test::TestPlayers& players = test::testParts().players;
    // Replaces the whole directory, so players of an earlier cast do not stay in it. It holds
    // plain pointers, so both characters must outlive the use of the call.
    players.byUid = {{sender.uid, &sender}, {target.uid, &target}};
    CommandCall call = test::commandCall(sender, msg, kCurseNow);
    const CommandHandler* handler = test::gameCommandTable().find("curse");
    // ASSERT cannot be used in a function that returns a value, so a missing handler is recorded
    // here and the test below keeps the null from being called.
    EXPECT_NE(handler, nullptr);
    if (handler) (*handler)(call);
    return call;
}

// Two sides must stay untouched: the sender, compared by its stored form, and the target, which
// could only be reached through the call's lists for others.
TEST(CurseCommand, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        core::Amf id;
        core::Amf nick;
        const char* error;
    };
    // The sender is in the directory too, so its own nick gets a refusal of its own and not the
    // one for an unknown player. The scroll in the chest is answered just like an item that does
    // not exist.
    const Case cases[] = {
        {"numeric id", core::Amf(1), core::Amf(std::string("Жертва")), "Предмет не найден"},
        {"unknown item", core::Amf(std::string("nothing")), core::Amf(std::string("Жертва")), "Предмет не найден"},
        {"scroll only in the chest", core::Amf(std::string("s2")), core::Amf(std::string("Жертва")), "Предмет не найден"},
        {"no curse template", core::Amf(std::string("p1")), core::Amf(std::string("Жертва")),
         "Этот предмет нельзя применить"},
        {"nick not text", core::Amf(std::string("s1")), core::Amf(7), "Игрок не найден"},
        {"unknown nick", core::Amf(std::string("s1")), core::Amf(std::string("Никто")), "Игрок не найден"},
        {"own nick", core::Amf(std::string("s1")), core::Amf(std::string("Колдун")), "Нельзя применить на себя"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Character sender = caster();
        Character target = victim();
        // The sender as stored before the cast; a refused cast must not have used up a scroll.
        const auto before = test::storedCharacter(sender);
        CommandCall call = castOn(sender, target, curseMsg(test.id, test.nick));
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, test.error);
        EXPECT_FALSE(call.changed);
        EXPECT_TRUE(call.events.empty());
        // An empty list means there is no change waiting to be applied to the target, and the next
        // check says the same of events to be sent.
        EXPECT_TRUE(call.othersChanges.empty());
        EXPECT_TRUE(call.othersEvents.empty());
        EXPECT_EQ(test::storedCharacter(sender), before);
    }
}

// Casts the same stack until it runs out: 2 scrolls, then 1, then none, with the third cast
// refused.
TEST(CurseCommand, ACastTakesAScrollAndTheTargetKeepsTheBuff) {
    Character sender = caster();
    Character target = victim();
    CommandCall call = castOn(sender, target, curseMsg(core::Amf(std::string("s1")), core::Amf(std::string("Жертва"))));
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    EXPECT_EQ(itemUnitsIn(sender.items.get("s1"), "bag"), 1);
    bool bagEvent = false;
    // The sender's events are searched and not read by position, as the test asks only that the
    // stack's update is among them.
    for (const core::Amf& event : call.events)
        if (event.get("evt").toString() == "itemInfo" && event.get("id").toString() == "s1") bagEvent = true;
    EXPECT_TRUE(bagEvent);

    ASSERT_EQ(call.othersEvents.size(), 1u);
    // Each entry is paired with the uid of the player it is for, here the target and not the
    // sender.
    EXPECT_EQ(call.othersEvents[0].first, target.uid);
    // Refers into call, which lives to the end of the test, so the first buff's id can still be
    // compared after the second cast.
    const core::Amf& sent = call.othersEvents[0].second;
    EXPECT_EQ(sent.get("evt").toString(), "addBuff");
    EXPECT_EQ(sent.get("itemTplId").toInt(), dc::kWeaknessBuffItemTpl);
    // The time sent is the moment the buff ends, not its length.
    EXPECT_DOUBLE_EQ(sent.get("expireTime").toDouble(), kCurseNow + dc::kCurseSeconds);

    ASSERT_EQ(call.othersChanges.size(), 1u);
    EXPECT_EQ(call.othersChanges[0].first, target.uid);
    // Until this line the target has no buff: the handler only returned the change. Leaving it out
    // would make the checks of the reloaded character fail.
    call.othersChanges[0].second(target);
    // The buff survives the account file (a restart of the double).
    const Character reloaded = AccountStore::characterFromRecord(AccountStore::characterRecord(target));
    // Looked up by the id from the event, so the buff in the file and the one the client was told
    // of must share an id.
    const core::Amf& kept = reloaded.buffs.get(std::to_string(sent.get("id").toInt()));
    EXPECT_EQ(kept.get("itemTplId").toInt(), dc::kWeaknessBuffItemTpl);
    EXPECT_DOUBLE_EQ(kept.get("expireTime").toDouble(), kCurseNow + dc::kCurseSeconds);

    // The last scroll goes with its unit; then the item is gone.
    CommandCall last = castOn(sender, target, curseMsg(core::Amf(std::string("s1")), core::Amf(std::string("Жертва"))));
    ASSERT_TRUE(last.ok) << last.error;
    EXPECT_EQ(itemUnitsIn(sender.items.get("s1"), "bag"), 0);
    // The target already holds the first buff, and the second one must get another id; with the
    // same id it would take the first one's key in buffs.
    EXPECT_NE(last.othersEvents[0].second.get("id").toInt(), sent.get("id").toInt());
    // With the stack used up, the cast is refused in the same words as for an unknown item.
    CommandCall none = castOn(sender, target, curseMsg(core::Amf(std::string("s1")), core::Amf(std::string("Жертва"))));
    EXPECT_EQ(none.error, "Предмет не найден");
}

TEST(CurseCommand, TheCurseKitHoldsTheScrollsAndTheMachinoidInTheBag) {
    AccountStore store;
    // Has to come before the character is created, since the kit is handed out at creation.
    store.setNewKits({"curse"});
    Account& account = store.createAccount("curse@example.ru", PasswordHash{});
    // A reference to the character kept in the store, not a copy.
    const Character& c = store.createCharacter(account, "Проклинатель", 1, 1, kCurseNow);
    int bagRecords = 0;
    // Counts records and not units, because a stack fills one cell whatever its count: the two
    // weakness scrolls add one here.
    for (const auto& [id, item] : c.items.members())
        if (itemUnitsIn(item, "bag") > 0) ++bagRecords;
    // The bag holds the set: the plain bag's 30 cells, widened when the kit needs more.
    EXPECT_LE(bagRecords, std::max(c.bagSize, 30));
    // Besides fitting the cells, the kit must not leave the new character overloaded.
    EXPECT_FALSE(bagOverloaded(c, kCurseNow));
    // Kit items have ids made of the owner's uid, "-b" and the template: uid 7 and template 12
    // would give "7-b12". A change to that pattern breaks these lookups, not just the counts.
    auto units = [&](int tpl) { return itemUnitsIn(c.items.get(std::to_string(c.uid) + "-b" + std::to_string(tpl)), "bag"); };
    EXPECT_EQ(units(dc::kWeaknessScrollItemTpl), 2);
    EXPECT_EQ(units(dc::kSlownessScrollItemTpl), 1);
    EXPECT_EQ(units(dc::kMachinoidItemTpl), 1);
}

}  // namespace
}  // namespace qm::devserver
