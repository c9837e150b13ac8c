// The double's presets kept with the character and its file (with the worn items), putting a
// preset on, the dragon's naming for its price, and the options that give new characters a
// dragon and their real money.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Options.h"
#include "devserver/server/tests/CommandTestSupport.h"
#include "tests/support/TestCertificates.h"

namespace qm::devserver {
namespace {

// Runs the preset and dragon commands on characters made by a fresh store, and reads the options
// that shape such characters. Each test takes a DragonCharacter, sends messages built by dragonCmd
// through runGameCommand, and then checks the reply, the events and the character itself.
// Persistence is checked by turning the character into its account record and back, with no file
// written. Refusals are checked by comparing the stored bytes before and after the command. The
// clock stands still at this moment throughout.
constexpr double kDragonNow = 1.7e9;

// Values are passed as Amf so that a test chooses their type, such as the number 1 or the text
// "1". An empty list sends the command with no members at all, as the "no id" case needs.
core::Amf dragonCmd(const std::string& name, std::initializer_list<std::pair<const char*, core::Amf>> members) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = name;
    for (const auto& [key, value] : members) msg[key] = value;
    return msg;
}

/// A new character of a fresh store, with or without the dragon, and its real money.
struct DragonCharacter {
    // The store's settings come before createCharacter because they shape characters made later.
    // EXPECT is used since a fatal gtest assertion returns from its function, which a constructor
    // does not allow.
    explicit DragonCharacter(bool dragon, int realMoney = devcontent::kStartRealMoney) {
        std::string error;
        EXPECT_TRUE(store.load(dir.path(), error)) << error;
        store.setNewDragon(dragon);
        store.setNewRealMoney(realMoney);
        Account& account = store.createAccount("dragon@example.ru", PasswordHash{});
        character = store.createCharacter(account, "Хозяин", 1, 1, kDragonNow);
    }
    // Declared before the store, so it is destroyed after it and the directory outlives its user.
    qm::test::TempDir dir;
    AccountStore store;
    // The character is held by value: the commands change this object, and a test can copy it
    // freely to make variants.
    Character character;
};

/// The id of the item the character wears in the slot; empty for none.
std::string dragonWornIn(const Character& c, int slot) {
    // The slot number alone does not prove that an item is worn, so units in "slots" are required
    // too.
    for (const auto& [id, item] : c.items.members())
        if (itemUnitsIn(item, "slots") > 0 && item.get("slot").toInt() == slot) return id;
    return std::string();
}

TEST(PresetEquip, APresetKeepsTheWornItemsAcrossTheFileAndPutsThemBackOn) {
    DragonCharacter made(false);
    Character& c = made.character;
    const std::string jacket = dragonWornIn(c, 1);
    const std::string sword = dragonWornIn(c, 2);
    // Fatal, because the ids serve as keys below and an empty one would address no real item.
    ASSERT_FALSE(jacket.empty());
    ASSERT_FALSE(sword.empty());

    const CommandCall saved = test::runGameCommand(
        c, dragonCmd("saveItemPreset", {{"title", core::Amf("Бой")}, {"place", core::Amf("slots")}}), kDragonNow);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_TRUE(saved.changed);
    const int id = saved.replyFields.get("id").toInt();
    EXPECT_EQ(id, 1);  // ids count per character

    // Through the account file: the preset and the next id stay.
    Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    const core::Amf& kept = back.itemPresets.get(std::to_string(id));
    EXPECT_EQ(kept.get("title").toString(), "Бой");
    EXPECT_EQ(kept.get("place").toString(), "slots");
    std::vector<std::string> items;
    for (const auto& [key, entry] : kept.get("items").members()) {
        items.push_back(entry.get("itemId").toString());
        // The preset stores the template beside the item id, and both must still agree with the
        // item after the round trip.
        EXPECT_EQ(entry.get("itemTplId").toInt(), back.items.get(entry.get("itemId").toString()).get("itemTplId").toInt());
    }
    // The new character wears the whole start kit, so the preset holds one entry for each of its
    // items.
    EXPECT_EQ(items.size(), std::size(devcontent::kStartKit));
    // The counter is stored too. Were it lost, the next preset would get id 1 again and collide
    // with this one.
    EXPECT_EQ(back.nextPresetId, 2);

    // A rename keeps the items and the place.
    ASSERT_TRUE(test::runGameCommand(back,
                                     dragonCmd("saveItemPreset", {{"id", core::Amf(id)},
                                                                {"title", core::Amf("Боевой")},
                                                                {"renameOnly", core::Amf(true)}}),
                                     kDragonNow)
                    .ok);
    EXPECT_EQ(back.itemPresets.get(std::to_string(id)).get("title").toString(), "Боевой");
    EXPECT_EQ(back.itemPresets.get(std::to_string(id)).get("items").members().size(), items.size());

    // The sword taken off and the jacket given away: putting the preset on wears the sword again
    // and skips the jacket.
    core::Amf inBag(core::AmfKind::Array);
    // A place can be a map of units, as here, or a plain text such as "slots". The map with one
    // unit in "bag" and slot 0 is an item taken off.
    inBag["bag"] = 1;
    back.items[sword]["place"] = inBag;
    back.items[sword]["slot"] = 0;
    // The preset still names the jacket after this, so the command meets an id that the character
    // no longer has.
    back.items.erase(jacket);
    const CommandCall equipped = test::runGameCommand(back, dragonCmd("equipItemPreset", {{"id", core::Amf(id)}}), kDragonNow);
    ASSERT_TRUE(equipped.ok) << equipped.error;
    EXPECT_EQ(dragonWornIn(back, 2), sword);
    // A missing item leaves its slot empty and does not fail the whole preset.
    EXPECT_TRUE(dragonWornIn(back, 1).empty());
    EXPECT_EQ(equipped.replyFields.get("preset").get("id").toInt(), id);
    // One event for the one item that moved: the pieces of the kit already in place send nothing.
    ASSERT_EQ(equipped.events.size(), 1u);
    EXPECT_EQ(equipped.events[0].get("evt").toString(), "itemInfo");
    EXPECT_EQ(equipped.events[0].get("id").toString(), sword);
    EXPECT_EQ(equipped.events[0].get("place").get("slots").toInt(), 1);

    // Worn already: nothing moves.
    const CommandCall again = test::runGameCommand(back, dragonCmd("equipItemPreset", {{"id", core::Amf(id)}}), kDragonNow);
    EXPECT_TRUE(again.ok);
    // An empty event list with an ok reply shows that a repeated command is accepted and harmless.
    EXPECT_TRUE(again.events.empty());
}

// Covers the conflict case: the slot that the preset wants is held by an item outside the preset.
TEST(PresetEquip, AnItemWornInThePresetsSlotGoesBackToTheBag) {
    DragonCharacter made(false);
    Character& c = made.character;
    const std::string sword = dragonWornIn(c, 2);
    // The preset is saved while the sword is still worn. The items are swapped by hand only
    // afterwards, so it remembers the sword in slot 2.
    const int id = test::runGameCommand(
                       c, dragonCmd("saveItemPreset", {{"title", core::Amf("A")}, {"place", core::Amf("slots")}}), kDragonNow)
                       .replyFields.get("id")
                       .toInt();
    // Another item of the bag is put into the sword's slot.
    std::string other;
    // Picks an item with its single unit in the bag and nowhere else, so that moving it whole into
    // the slot leaves no units behind.
    for (const auto& [itemId, item] : c.items.members())
        if (itemId != sword && itemUnitsIn(item, "bag") == 1 && itemPlaceCounts(item).members().size() == 1) {
            other = itemId;
            break;
        }
    ASSERT_FALSE(other.empty());
    core::Amf inBag(core::AmfKind::Array);
    inBag["bag"] = 1;
    c.items[sword]["place"] = inBag;
    c.items[sword]["slot"] = 0;
    c.items[other]["place"] = std::string("slots");
    c.items[other]["slot"] = 2;

    const CommandCall equipped = test::runGameCommand(c, dragonCmd("equipItemPreset", {{"id", core::Amf(id)}}), kDragonNow);
    ASSERT_TRUE(equipped.ok);
    EXPECT_EQ(dragonWornIn(c, 2), sword);
    EXPECT_EQ(itemUnitsIn(c.items.get(other), "bag"), 1);
    // The displaced item must lose its slot number as well as its place, or it would still claim
    // slot 2.
    EXPECT_EQ(c.items.get(other).get("slot").toInt(), 0);
    // Two items moved, the other one out and the sword in, and each has its own event.
    EXPECT_EQ(equipped.events.size(), 2u);
}

// Units on auction or offered in a trade belong to the deal: putting the preset on leaves them.
TEST(PresetEquip, AnItemOnAuctionOrInATradeStaysWhereItIs) {
    for (const char* deal : {"auction", "trade"}) {
        SCOPED_TRACE(deal);
        DragonCharacter made(false);
        Character& c = made.character;
        const std::string sword = dragonWornIn(c, 2);
        ASSERT_FALSE(sword.empty());
        const int id =
            test::runGameCommand(c, dragonCmd("saveItemPreset", {{"title", core::Amf("A")}, {"place", core::Amf("slots")}}),
                                 kDragonNow)
                .replyFields.get("id")
                .toInt();
        // The only unit of the sword is in the deal, so none is left that could be worn.
        core::Amf held(core::AmfKind::Array);
        held[deal] = 1;
        c.items[sword]["place"] = held;
        c.items[sword]["slot"] = 0;
        const CommandCall equipped =
            test::runGameCommand(c, dragonCmd("equipItemPreset", {{"id", core::Amf(id)}}), kDragonNow);
        // Leaving the item out is no refusal: the command succeeds and the slot simply stays
        // empty.
        EXPECT_TRUE(equipped.ok) << equipped.error;
        EXPECT_EQ(itemUnitsIn(c.items.get(sword), deal), 1);
        EXPECT_TRUE(dragonWornIn(c, 2).empty());
    }
}

TEST(PresetEquip, RefusalsChangeNothing) {
    DragonCharacter made(false);
    Character& c = made.character;
    const struct {
        const char* what;
        core::Amf msg;
        const char* error;
    } refused[] = {
        {"unknown preset", dragonCmd("equipItemPreset", {{"id", core::Amf(77)}}), "Комплект не найден"},
        {"no id", dragonCmd("equipItemPreset", {}), "Комплект не найден"},
        {"text id", dragonCmd("equipItemPreset", {{"id", core::Amf("1")}}), "Комплект не найден"},
        {"bag place", dragonCmd("saveItemPreset", {{"title", core::Amf("X")}, {"place", core::Amf("bag")}}),
         "Неверный комплект"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        // The whole stored form is compared, so a change to any saved field is caught, not just to
        // those that the command is about.
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, row.msg, kDragonNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(call.events.empty());
        EXPECT_TRUE(test::storedCharacter(c) == stored);
    }
}

TEST(DragonRename, TheFirstNamingIsFreeThenEachCostsThePrice) {
    // Four reals are enough for one paid rename but not for two, so a single character passes
    // through the free, the paid and the refused case.
    DragonCharacter made(true, 4);
    Character& c = made.character;
    ASSERT_TRUE(c.dragon.isArray());
    const core::Amf info = dragonInfoEvent(c, kDragonNow);
    EXPECT_EQ(info.get("evt").toString(), "dragonInfo");
    EXPECT_EQ(info.get("botTplId").toInt(), devcontent::kStartDragonBotTplId);
    EXPECT_EQ(info.get("nick").toString(), "");
    EXPECT_EQ(info.get("skills").get("maxHp").toInt(), devcontent::kStartDragonMaxHp);
    EXPECT_LT(info.get("hpT1").toDouble(), kDragonNow);

    const CommandCall first = test::runGameCommand(c, dragonCmd("dragonRename", {{"nick", core::Amf("Искра")}}), kDragonNow);
    ASSERT_TRUE(first.ok) << first.error;
    // The dragon had no name until now, so the first naming leaves all four reals.
    EXPECT_EQ(c.realMoney, 4);
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].get("nick").toString(), "Искра");

    const CommandCall second = test::runGameCommand(c, dragonCmd("dragonRename", {{"nick", core::Amf("Ящр")}}), kDragonNow);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(c.realMoney, 4 - devcontent::kDragonRenamePrice);
    // The paid rename adds a second event with the new balance, where the real money stands under
    // the key "2". The free one sent the dragon alone.
    ASSERT_EQ(second.events.size(), 2u);
    EXPECT_EQ(second.events[1].get("money").get("2").toInt(), 4 - devcontent::kDragonRenamePrice);

    // The name and the money survive the account file.
    const Character back = AccountStore::characterFromRecord(AccountStore::characterRecord(c));
    EXPECT_EQ(back.dragon.get("nick").toString(), "Ящр");
    EXPECT_EQ(back.dragon.get("botTplId").toInt(), devcontent::kStartDragonBotTplId);

    // One real left: the next rename is refused.
    const std::vector<std::uint8_t> stored = test::storedCharacter(c);
    const CommandCall poor = test::runGameCommand(c, dragonCmd("dragonRename", {{"nick", core::Amf("Смауг")}}), kDragonNow);
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.error, "Недостаточно реалов");
    // Equal bytes mean that the refused rename kept both the old name and the last real.
    EXPECT_TRUE(test::storedCharacter(c) == stored);
}

TEST(DragonRename, BadNamesAndNoDragonAreRefused) {
    DragonCharacter withDragon(true);
    // The length is counted in letters, not bytes: "Ящ" takes four bytes in UTF-8 and is still too
    // short. The malformed text ends in a lead byte with nothing after it. The text with escapes
    // is given its length of 9, as a plain literal would end at the zero byte. 21 letters are one
    // more than the longest name allowed.
    const struct {
        const char* what;
        core::Amf nick;
        const char* error;
    } refused[] = {
        {"two letters", core::Amf("Ящ"), "Неверное имя дракона"},
        {"empty", core::Amf(""), "Неверное имя дракона"},
        {"21 letters", core::Amf(std::string(21, 'a')), "Неверное имя дракона"},
        {"malformed UTF-8", core::Amf(std::string("ab\xd0")), "Неверное имя дракона"},
        {"a line break", core::Amf("Дракон\r\nСистема"), "Неверное имя дракона"},
        {"escapes", core::Amf(std::string("a\0b\x1b[31mc", 9)), "Неверное имя дракона"},
        {"not text", core::Amf(5), "Неверное имя дракона"},
        {"a megabyte", core::Amf(std::string(1 << 20, 'x')), "Неверное имя дракона"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        const std::vector<std::uint8_t> stored = test::storedCharacter(withDragon.character);
        const CommandCall call =
            test::runGameCommand(withDragon.character, dragonCmd("dragonRename", {{"nick", row.nick}}), kDragonNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(test::storedCharacter(withDragon.character) == stored);
    }
    // Twenty letters, and three, pass.
    EXPECT_TRUE(test::runGameCommand(withDragon.character,
                                     dragonCmd("dragonRename", {{"nick", core::Amf(std::string(20, 'a'))}}), kDragonNow)
                    .ok);

    // The name sent here is a good one, so the refusal can come only from the missing dragon.
    DragonCharacter without(false);
    EXPECT_FALSE(without.character.dragon.isArray());
    const CommandCall none = test::runGameCommand(without.character, dragonCmd("dragonRename", {{"nick", core::Amf("Искра")}}), kDragonNow);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "Дракона нет");
}

TEST(DragonChoice, AFirstRankKindWithTheEggAndTheLevelMakesTheDragonElseNothingChanges) {
    DragonCharacter made(false);
    Character& c = made.character;
    std::string egg;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == devcontent::kDragonEggItemTpl) egg = id;
    // The rows below and the final choice all depend on the egg, so the test stops here without
    // it.
    ASSERT_FALSE(egg.empty()) << "a new character starts with the egg";
    EXPECT_EQ(itemUnitsIn(c.items.get(egg), "bag"), 1);

    const int chosen = devcontent::kDragonKinds[2].botTplId;
    // Each copy breaks one condition only, so its error shows which check refused. The original
    // keeps meeting all of them and makes the successful choice at the end.
    Character low = c;
    low.level = devcontent::kDragonMinUserLevel - 1;
    Character noEgg = c;
    noEgg.items.erase(egg);
    Character owner = c;
    owner.dragon = core::Amf(core::AmfKind::Array);
    owner.dragon["botTplId"] = devcontent::kStartDragonBotTplId;
    // The row points at the character that asks, which lets the same loop run the intact one and
    // the spoiled copies. The text row sends a valid id as text, so only its type is wrong.
    struct Row {
        const char* what;
        Character* character;
        core::Amf botTplId;
        const char* error;
    } refused[] = {
        {"a bot of another group", &c, core::Amf(1), "Нет такого дракона"},
        {"no template", &c, core::Amf(), "Нет такого дракона"},
        {"text", &c, core::Amf(std::to_string(chosen)), "Нет такого дракона"},
        {"below the level", &low, core::Amf(chosen), "Недостаточный уровень"},
        {"no egg", &noEgg, core::Amf(chosen), "Нет предмета для выбора дракона"},
        {"a dragon already", &owner, core::Amf(chosen), "Дракон уже есть"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        const std::vector<std::uint8_t> stored = test::storedCharacter(*row.character);
        const CommandCall call = test::runGameCommand(*row.character, dragonCmd("dragonLevelUp", {{"botTplId", row.botTplId}}), kDragonNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_TRUE(test::storedCharacter(*row.character) == stored);
    }

    const CommandCall call = test::runGameCommand(c, dragonCmd("dragonLevelUp", {{"botTplId", core::Amf(chosen)}}), kDragonNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(c.dragon.get("botTplId").toInt(), chosen);
    EXPECT_EQ(c.dragon.get("nick").toString(), "");
    // The egg is used up whether its entry is gone or stays with no units in the bag, and both are
    // accepted.
    EXPECT_FALSE(c.items.hasKey(egg) && itemUnitsIn(c.items.get(egg), "bag") > 0);
    // The order is fixed: the egg leaves first, then the dragon appears. The checks by index below
    // rely on it.
    ASSERT_EQ(call.events.size(), 2u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "itemDrop");
    EXPECT_EQ(call.events[1].get("evt").toString(), "dragonInfo");
    EXPECT_EQ(call.events[1].get("botTplId").toInt(), chosen);
    EXPECT_EQ(call.events[1].get("skills").get("Сила").toInt(), devcontent::kStartDragonSkills[0].value);
    // The dragon survives the account file; a second choice is refused.
    EXPECT_EQ(AccountStore::characterFromRecord(AccountStore::characterRecord(c)).dragon.get("botTplId").toInt(), chosen);
    // The egg is already spent at this point, yet the answer names the dragon: ownership is
    // checked before the item.
    EXPECT_EQ(test::runGameCommand(c, dragonCmd("dragonLevelUp", {{"botTplId", core::Amf(chosen)}}), kDragonNow).error,
              "Дракон уже есть");
}

TEST(DragonChoice, UndressTakesTheDragonsItemsOffOnlyWithADragon) {
    DragonCharacter made(true);
    Character& c = made.character;
    // A worn dragon item is put together by hand, with its unit under "dragon", so the test needs
    // no command that dresses the dragon.
    core::Amf worn(core::AmfKind::Array);
    worn["itemTplId"] = 1;
    worn["slot"] = 1;
    worn["place"]["dragon"] = 1;
    c.items["d1"] = worn;
    const CommandCall call = test::runGameCommand(c, dragonCmd("undress", {{"place", core::Amf("dragon")}}), kDragonNow);
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(itemUnitsIn(c.items.get("d1"), "dragon"), 0);
    // The unit moves to the bag and is not lost, and the single event reports that item.
    EXPECT_EQ(itemUnitsIn(c.items.get("d1"), "bag"), 1);
    ASSERT_EQ(call.events.size(), 1u);
    EXPECT_EQ(call.events[0].get("evt").toString(), "itemInfo");

    DragonCharacter without(false);
    // The same command without a dragon is refused, not answered with an empty success.
    const CommandCall refused = test::runGameCommand(without.character, dragonCmd("undress", {{"place", core::Amf("dragon")}}), kDragonNow);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "Нельзя снять вещи");
}

TEST(DragonOptions, DragonAndRealMoneyAreReadAndBadValuesRefused) {
    Options defaults;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x"}, defaults, error)) << error;
    EXPECT_FALSE(defaults.dragon);
    // Without the option the amount is the same constant that DragonCharacter uses by default.
    EXPECT_EQ(defaults.realMoney, devcontent::kStartRealMoney);

    Options set;
    // Zero is a valid amount and must not be taken for a missing value.
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--dragon", "--real_money=0"}, set, error)) << error;
    EXPECT_TRUE(set.dragon);
    EXPECT_EQ(set.realMoney, 0);
    Options most;
    ASSERT_TRUE(parseOptions({"--data=/tmp/x", "--real_money=1000000"}, most, error)) << error;
    EXPECT_EQ(most.realMoney, 1000000);
    // 1000001 is one past the highest amount accepted above, and -1 one below the lowest. An empty
    // value and a text are refused too, and so is a value given to the plain switch.
    for (const char* bad : {"--real_money=-1", "--real_money=1000001", "--real_money=", "--real_money=x", "--dragon=1"}) {
        Options refused;
        EXPECT_FALSE(parseOptions({"--data=/tmp/x", bad}, refused, error)) << bad;
    }
}

}  // namespace
}  // namespace qm::devserver
