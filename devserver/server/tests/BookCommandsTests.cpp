// The double's "learnSpell": each refusal changes nothing; a first rank and a next rank are
// learned from the facts, the next one taking its fire runes; a character's book and attributes
// survive its account file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/SpellBookFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;
constexpr double kLearnTime = 300000.0;

// The id is passed as a raw value so that a case can send text where a number belongs.
core::Amf learnSpellCommand(const core::Amf& spellId) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("learnSpell");
    msg["spellId"] = spellId;
    return msg;
}

/// A new character's book and mastery, at the level, with the fire runes in the bag.
Character spellLearner(int masteryFire, int level, int runes) {
    Character c;
    c.level = level;
    // The bag is made an array even when no rune goes into it, so a learner without runes has an
    // empty bag rather than an unset one.
    c.items.setKind(core::AmfKind::Array);
    c.book.assign(std::begin(dc::kStartBook), std::end(dc::kStartBook));
    for (const dc::StartAttrFacts& attr : dc::kStartAttrs) c.attrs[attr.name] = attr.value;
    // This must follow the loop over the starting attributes, or a starting value of the same name
    // would overwrite the mastery asked for.
    c.attrs["masteryFire"] = masteryFire;
    // With zero runes no item is made at all, not a stack of zero; the scroll test relies on this
    // when it expects an empty bag.
    if (runes > 0) {
        core::Amf& item = c.items["r"];
        item["id"] = std::string("r");
        item["itemTplId"] = dc::kFireRuneItemTpl;
        item["place"]["bag"] = runes;
    }
    return c;
}

// Each case runs on a character of its own and compares error, events and stored state, so a
// refusal that had already taken a rune or changed the book would show.
TEST(BookCommands, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        core::Amf spellId;
        int mastery, level, runes;
        const char* error;
    };
    const int shield = dc::kShieldRank2Spell, curse = dc::kCurseRank3Spell, meteor = dc::kMeteorSpell;
    // The last three cases each fall short in one thing. Shield's next rank is refused at mastery
    // 99 and learned at 100 in the next test; "Метеор" is refused with one rune and learned with
    // two at the same mastery and level further down.
    const Case cases[] = {
        {"not a number", core::Amf(std::string("x")), 500, 10, 5, "Заклинание недоступно"},
        {"no chain rank", core::Amf(9999), 500, 10, 5, "Заклинание недоступно"},
        {"already learned", core::Amf(dc::kShieldSpell.spellRowId), 500, 10, 5, "Заклинание недоступно"},
        {"a first rank of a started chain", core::Amf(dc::kCurseSpell.spellRowId), 500, 10, 5,
         "Заклинание недоступно"},
        {"school rank too low", core::Amf(shield), 99, 10, 5, "Недостаточно мастерства"},
        {"level too low", core::Amf(curse), 300, 2, 5, "Недостаточный уровень"},
        {"runes missing", core::Amf(meteor), 300, 3, 1, "Недостаточно ресурсов"},
    };
    for (const Case& c : cases) {
        Character ch = spellLearner(c.mastery, c.level, c.runes);
        // The snapshot is taken before the call because the command works on the character itself.
        const auto before = test::storedCharacter(ch);
        const CommandCall call = test::runGameCommand(ch, learnSpellCommand(c.spellId), kLearnTime);
        EXPECT_FALSE(call.ok) << c.what;
        EXPECT_EQ(call.error, c.error) << c.what;
        EXPECT_FALSE(call.changed) << c.what;
        EXPECT_TRUE(call.events.empty()) << c.what;
        EXPECT_EQ(test::storedCharacter(ch), before) << c.what;
    }
    // A next rank whose previous rank is not in the book.
    Character ch = spellLearner(500, 10, 5);
    // Mastery 500, level 10 and five runes would be plenty, so it is the missing previous rank
    // that refuses the spell. The error is the same as for an unknown id.
    ch.book = {dc::kFireArrowSpell.spellRowId};
    EXPECT_EQ(test::runGameCommand(ch, learnSpellCommand(core::Amf(dc::kShieldRank2Spell)), kLearnTime).error, "Заклинание недоступно");
}

TEST(BookCommands, ANextRankReplacesThePreviousAndTakesItsRune) {
    // Mastery 100 is the exact bound, one above the refused 99. Two runes are given so that one
    // remains and the stack survives.
    Character ch = spellLearner(100, 1, 2);
    const CommandCall call = test::runGameCommand(ch, learnSpellCommand(core::Amf(dc::kShieldRank2Spell)), kLearnTime);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_TRUE(call.changed);
    // The expected book is the starting one with a single id swapped where it stands, so the new
    // rank must take the old one's position and not go to the end.
    std::vector<int> expected(std::begin(dc::kStartBook), std::end(dc::kStartBook));
    for (int& id : expected)
        if (id == dc::kShieldSpell.spellRowId) id = dc::kShieldRank2Spell;
    EXPECT_EQ(ch.book, expected);
    EXPECT_EQ(itemUnitsIn(ch.items.get("r"), "bag"), 1);
    // The item's event comes before the character's, and the checks below read them by that order.
    ASSERT_EQ(call.events.size(), 2u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "itemInfo");
    // The event tells how many runes are left, 2 - 1 = 1, not how many were taken.
    EXPECT_EQ(call.events[0].get("place").get("bag").toInt(), 1);
    EXPECT_EQ(call.events[1].get("evt").toString(), "userInfo");
    const core::Amf& book = call.events[1].get("book");
    // The sizes are compared first, since the loop walks the expected ids only and would miss an
    // extra one. The book is sent with its positions as text keys: "0", "1" and so on.
    ASSERT_EQ(book.members().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(book.get(std::to_string(i)).toInt(), expected[i]);
}

TEST(BookCommands, AFirstRankIsAddedAndItsLastRunesGo) {
    Character ch = spellLearner(300, 3, 2);  // "Метеор": rank 3, two runes
    const CommandCall call = test::runGameCommand(ch, learnSpellCommand(core::Amf(dc::kMeteorSpell)), kLearnTime);
    ASSERT_TRUE(call.ok) << call.error;
    // A chain's first rank has nothing to replace, so it is added at the end and the book grows by
    // one.
    EXPECT_EQ(ch.book.back(), dc::kMeteorSpell);
    EXPECT_EQ(ch.book.size(), std::size(dc::kStartBook) + 1);
    // The two runes are the whole price, so the emptied stack is removed from the bag instead of
    // staying with a count of zero.
    EXPECT_FALSE(ch.items.hasKey("r"));
    // There is one event more than for the shield, where a rune was left over: the used up stack
    // is also announced as dropped.
    ASSERT_EQ(call.events.size(), 3u);
    EXPECT_EQ(call.events[1].get("evt").toString(), "itemDrop");
    // Learning it again is refused.
    EXPECT_EQ(test::runGameCommand(ch, learnSpellCommand(core::Amf(dc::kMeteorSpell)), kLearnTime).error, "Заклинание недоступно");
}

TEST(BookCommands, BookAndAttributesSurviveTheAccountFile) {
    // Mastery 150 differs from the starting 50, and the spell added next is not in the starting
    // book, so defaults filled in on reading could not pass for kept values.
    Character ch = spellLearner(150, 1, 0);
    ch.book.push_back(dc::kMeteorSpell);
    const core::Amf record = AccountStore::characterRecord(ch);
    Character back = AccountStore::characterFromRecord(record);
    EXPECT_EQ(back.book, ch.book);
    EXPECT_EQ(back.attrs, ch.attrs);
    // A file of an older version: the starting book and attributes.
    core::Amf old = record;
    // The members are removed, not emptied: their absence is what brings the starting values. The
    // 150 and the extra spell are gone with them, so the mastery reads 50 again.
    old.erase("book");
    old.erase("attrs");
    Character fresh = AccountStore::characterFromRecord(old);
    EXPECT_EQ(fresh.book, std::vector<int>(std::begin(dc::kStartBook), std::end(dc::kStartBook)));
    EXPECT_EQ(fresh.attrs.at("masteryFire"), 50);
}

// A purchase of one line: the offer's id and the count go in as the single entry of "npcItems".
core::Amf buyOffer(int offerId, int count) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("processStore");
    msg["npcId"] = dc::kShopNpcId;
    core::Amf line(core::AmfKind::Array);
    line["npcItemId"] = offerId;
    line["cnt"] = count;
    msg["npcItems"].append(line);
    return msg;
}

/// The event of this kind carrying that member, or an undefined value.
core::Amf eventWith(const CommandCall& call, const char* evt, const char* member) {
    // The member is asked for along with the kind, so an event of the same kind that lacks it is
    // passed over. The first match wins.
    for (const core::Amf& e : call.events)
        if (e.get("evt").toString() == evt && e.hasKey(member)) return e;
    return core::Amf();
}

// Bought scrolls take effect at once: three of them raise the mastery from 50 to the 200 checked
// below, which makes 50 for each.
TEST(BookCommands, MasteryScrollsRaiseTheSchoolAndStayOutOfTheBag) {
    Character ch = spellLearner(50, 1, 0);
    // The sum must pay for three scrolls and then fall short of two more. At a price of 5, for
    // example, 20 - 15 leaves 5, and two would need 10.
    ch.gameMoney = 20;
    const CommandCall call = test::runGameCommand(ch, buyOffer(dc::kFireMasteryOfferId, 3), kLearnTime);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(ch.attrs.at("masteryFire"), 50 + 3 * dc::kFireMasteryCapacity);
    EXPECT_EQ(ch.gameMoney, 20 - 3 * dc::kFireMasteryPrice);
    EXPECT_TRUE(ch.items.members().empty()) << "nothing enters the bag";
    const core::Amf info = eventWith(call, "userInfo", "attrs");
    ASSERT_TRUE(info.isArray());
    EXPECT_EQ(info.get("attrs").get("masteryFire").toInt(), 200);
    // No item is announced either, so the client is not told of a scroll the bag does not hold.
    EXPECT_TRUE(eventWith(call, "itemInfo", "id").isUndefined());
    // Too little money: refused, the mastery unchanged.
    const auto before = test::storedCharacter(ch);
    const CommandCall poor = test::runGameCommand(ch, buyOffer(dc::kFireMasteryOfferId, 2), kLearnTime);
    EXPECT_EQ(poor.error, "Недостаточно денег");
    // The refused purchase takes no money and raises nothing.
    EXPECT_EQ(test::storedCharacter(ch), before);
}

TEST(BookCommands, AClassItemGoesToTheBagAndMakesItsTrendTheCharacters) {
    for (const dc::ClassFacts& chosen : dc::kClasses) {
        Character ch = spellLearner(50, 1, 0);
        // The starting trend is set first so that the purchase has something to change.
        ch.trend = dc::kStartTrend;
        // The money is exactly the price, so spending down to zero must be allowed.
        ch.gameMoney = dc::kClassItemPrice;
        const CommandCall call = test::runGameCommand(ch, buyOffer(chosen.offerId, 1), kLearnTime);
        ASSERT_TRUE(call.ok) << call.error;
        EXPECT_EQ(ch.trend, chosen.trendId);
        EXPECT_EQ(ch.gameMoney, 0);
        EXPECT_EQ(eventWith(call, "userInfo", "trend").get("trend").toInt(), chosen.trendId);
        // The item is looked for by its template, since the test does not assume the key a bought
        // item gets in the bag.
        int held = 0;
        for (const auto& [id, item] : ch.items.members())
            if (item.get("itemTplId").toInt() == chosen.itemTplId) ++held;
        EXPECT_EQ(held, 1) << chosen.trendId;
    }
    // The rune's offer sells a stack like other stacked goods.
    Character ch = spellLearner(50, 1, 0);
    ch.gameMoney = 10;
    // Two runes and then one are bought apart, so the second purchase has to find the first one's
    // stack and add to it.
    ASSERT_TRUE(test::runGameCommand(ch, buyOffer(dc::kFireRuneOfferId, 2), kLearnTime).ok);
    ASSERT_TRUE(test::runGameCommand(ch, buyOffer(dc::kFireRuneOfferId, 1), kLearnTime).ok);
    // Stacks and units are counted separately, because stacks of 2 and 1 would also make three
    // units.
    int units = 0, stacks = 0;
    for (const auto& [id, item] : ch.items.members())
        if (item.get("itemTplId").toInt() == dc::kFireRuneItemTpl) {
            ++stacks;
            units += itemUnitsIn(item, "bag");
        }
    EXPECT_EQ(stacks, 1);
    EXPECT_EQ(units, 3);
    // Both purchases together cost the same as three runes at the single price.
    EXPECT_EQ(ch.gameMoney, 10 - 3 * dc::kFireRunePrice);
}

}  // namespace
}  // namespace qm::devserver
