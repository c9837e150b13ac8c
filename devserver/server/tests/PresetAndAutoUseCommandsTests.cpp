// The double's item presets (bounded per character and in their texts) and automatic use (only
// for a generated template with an auto-use group that the character holds in the bag): what is
// accepted and every refusal, which stores nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/tests/CommandTestSupport.h"

namespace qm::devserver {
namespace {

constexpr double kPresetNow = 3000.0;

core::Amf savePreset(int id, const std::string& title, const std::string& place, bool renameOnly = false) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("saveItemPreset");
    if (id != 0) msg["id"] = id;
    if (!title.empty()) msg["title"] = title;
    if (!place.empty()) msg["place"] = place;
    if (renameOnly) msg["renameOnly"] = true;
    return msg;
}

/// `n` Cyrillic letters: two bytes each.
std::string cyrillic(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "ж";
    return text;
}

// Every refused save stores nothing: after them, the character still has room for all of its
// presets, and the one past the bound is refused.
TEST(PresetCommands, RefusedSavesStoreNothingAndTheCountIsBounded) {
    Character c;
    c.uid = 31;
    const struct {
        const char* what;
        core::Amf msg;
        const char* error;
    } refused[] = {
        {"title of 65 characters", savePreset(0, cyrillic(65), "slots"), "Неверный комплект"},
        {"malformed title", savePreset(0, "\xd0", "slots"), "Неверный комплект"},
        {"a megabyte of place", savePreset(0, "Бой", std::string(1 << 20, 'x')), "Неверный комплект"},
        {"unknown place", savePreset(0, "Бой", "bag"), "Неверный комплект"},
        {"no place", savePreset(0, "Бой", ""), "Неверный комплект"},
        {"negative id", savePreset(-4, "Бой", "slots"), "Неверный комплект"},
        {"unknown id", savePreset(999999, "Бой", "slots"), "Комплект не найден"},
        {"rename of an unknown id", savePreset(999999, "Бой", "", true), "Комплект не найден"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.what);
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, row.msg, kPresetNow);
        EXPECT_FALSE(call.ok);
        EXPECT_EQ(call.error, row.error);
        EXPECT_FALSE(call.replyFields.hasKey("id"));
        EXPECT_TRUE(test::storedCharacter(c) == stored);
    }

    // 64 characters, every paper doll's place: up to the bound.
    const char* const places[] = {"slots", "dragon", "dragonform"};
    std::vector<int> ids;
    for (int n = 0; n < 20; ++n) {
        const CommandCall call =
            test::runGameCommand(c, savePreset(0, cyrillic(64), places[n % 3]), kPresetNow);
        ASSERT_TRUE(call.ok) << n << ": " << call.error;
        ids.push_back(call.replyFields.get("id").toInt());
    }
    CommandCall past = test::runGameCommand(c, savePreset(0, "Ещё", "slots"), kPresetNow);
    EXPECT_FALSE(past.ok);
    EXPECT_EQ(past.error, "Достигнуто наибольшее число комплектов");
    // An edit and a rename of a kept preset are no new ones; a removal makes room.
    EXPECT_TRUE(test::runGameCommand(c, savePreset(ids[0], "Охота", "slots"), kPresetNow).ok);
    EXPECT_TRUE(test::runGameCommand(c, savePreset(ids[1], "Бой", "", true), kPresetNow).ok);
    core::Amf remove(core::AmfKind::Array);
    remove["cmd"] = std::string("removeItemPreset");
    remove["id"] = ids[2];
    ASSERT_TRUE(test::runGameCommand(c, remove, kPresetNow).ok);
    EXPECT_TRUE(test::runGameCommand(c, savePreset(0, "Ещё", "slots"), kPresetNow).ok);
    // The bound is per character.
    Character other;
    other.uid = 32;
    EXPECT_TRUE(test::runGameCommand(other, savePreset(0, "Свой", "slots"), kPresetNow).ok);
}

core::Amf autoUse(const core::Amf& tpl) {
    core::Amf msg(core::AmfKind::Array);
    msg["cmd"] = std::string("setAutoUse");
    msg["itemTplId"] = tpl;
    return msg;
}

// Automatic use is set as the item action offers it: a generated template with an auto-use group
// that the character holds in the bag.
TEST(AutoUseCommands, OnlyAHeldTemplateWithAnAutoUseGroupIsSet) {
    const int potion = devcontent::kPotionItemTpl;
    ASSERT_NE(devcontent::servedItemTemplate(potion)->autoUseGroupId, 0);
    ASSERT_EQ(devcontent::servedItemTemplate(devcontent::kSecondPotionItemTpl)->autoUseGroupId, 0);
    const auto holding = [](int tpl, const char* place) {
        return [tpl, place](Character& c) {
            c.items["p"]["itemTplId"] = tpl;
            c.items["p"]["place"][place] = 2;
        };
    };
    const struct {
        const char* what;
        std::function<void(Character&)> prepare;
        core::Amf tpl;
        bool accepted;
    } rows[] = {
        {"the potion in the bag", holding(potion, "bag"), core::Amf(potion), true},
        {"the potion as a whole double", holding(potion, "bag"), core::Amf(static_cast<double>(potion)),
         true},
        {"the potion only on the belt", holding(potion, "belt"), core::Amf(potion), false},
        {"no potion", nullptr, core::Amf(potion), false},
        {"a template without a group", holding(devcontent::kSecondPotionItemTpl, "bag"),
         core::Amf(devcontent::kSecondPotionItemTpl), false},
        {"not a generated template", holding(512, "bag"), core::Amf(512), false},
        {"the boost item", holding(devcontent::kBagBoostItemTpl, "bag"),
         core::Amf(devcontent::kBagBoostItemTpl), false},
        {"no template", nullptr, core::Amf(0), false},
        {"a text", holding(potion, "bag"), core::Amf(std::to_string(potion)), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Character c;
        c.uid = 33;
        c.items.setKind(core::AmfKind::Array);
        if (row.prepare) row.prepare(c);
        const std::vector<std::uint8_t> stored = test::storedCharacter(c);
        const CommandCall call = test::runGameCommand(c, autoUse(row.tpl), kPresetNow);
        EXPECT_EQ(call.ok, row.accepted) << call.error;
        if (!row.accepted) {
            EXPECT_EQ(call.error, "Этот предмет нельзя использовать автоматически");
            EXPECT_TRUE(call.events.empty());
            EXPECT_TRUE(test::storedCharacter(c) == stored);
            continue;
        }
        EXPECT_TRUE(call.changed);
        EXPECT_EQ(c.autoUseItemTpls.get("0").toInt(), potion);
        ASSERT_EQ(call.events.size(), 1u);
        EXPECT_EQ(call.events[0].get("autoUseItemTpls").get("0").toInt(), potion);
    }
}

}  // namespace
}  // namespace qm::devserver
