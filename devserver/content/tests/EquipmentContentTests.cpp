// The generated equipment services: the effects' categories and effects with their templates and
// pictures, the enchantments on the helmet's two slots with their kind, recipe and offers, the
// empty slots' descriptions, the recommended item, the level cap and the locale header picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>

#include <set>
#include <string>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"

namespace {

namespace dc = qm::devcontent;

// A failed load is reported with the table's name but doesn't stop the test, so later expectations
// on that table may fail as well; the first message is the one to read. Each test loads its own
// tables and shares none with the others.
core::Amf loadTable(const std::string& relative) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/" + relative)) << relative;
    return value;
}

// Reads the file as raw bytes; binary mode keeps line-end translation away from picture data. A
// file that can't be opened gives an empty string, not an error, so callers have to check the
// content they get.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes a path relative to devserver/content, as the tables write them, and tells whether
// something exists there. The content isn't read, so a damaged picture would still pass.
bool served(const std::string& path) {
    struct stat st;
    return ::stat((Platform::getExecutableFolder() + "/devserver/content/" + path).c_str(), &st) == 0;
}

TEST(GeneratedEquipmentServices, EffectsFillTwoOfTheThreeCategories) {
    const core::Amf groups = loadTable("data/vipBuffGroups.amf");
    const core::Amf effects = loadTable("data/buffItems.amf");
    const core::Amf items = loadTable("data/itemTpls.amf");
    ASSERT_EQ(groups.members().size(), 3u);
    // Both sets drop repeats. For the orders that is what reveals a duplicate: three groups
    // ordered 1, 2, 2 would leave {1, 2}, which differs from the expected {1, 2, 3}.
    std::set<int> orders, filled;
    for (const auto& [id, group] : groups.members()) {
        orders.insert(group.get("order").toInt());
        EXPECT_TRUE(served(group.get("iconMobile").toString())) << id;
    }
    EXPECT_EQ(orders, (std::set<int>{1, 2, 3}));
    // The table must have as many rows as kEffects has entries, so an effect added to one and not
    // to the other stops the test here.
    ASSERT_EQ(effects.members().size(), std::size(dc::kEffects));
    int hidden = 0;
    for (const auto& [id, effect] : effects.members()) {
        SCOPED_TRACE(id);
        filled.insert(effect.get("vipBuffGroupsId").toInt());
        // The article is the item template that stands for the effect: its id is both the key in
        // the item table and the name of the picture file.
        const std::string article = std::to_string(effect.get("articleId").toInt());
        ASSERT_TRUE(items.hasKey(article));
        // The buff id is looked up in the item table too, so an effect refers to two item
        // templates, its article and its buff.
        EXPECT_TRUE(items.hasKey(std::to_string(effect.get("buffId").toInt())));
        EXPECT_TRUE(served("files/items/" + article + ".png"));
        if (effect.hasKey("condVisible")) ++hidden;
    }
    // The two named groups must both have effects and the third must have none. An effect put into
    // the third group adds a member to the set and fails the comparison.
    EXPECT_EQ(filled, (std::set<int>{dc::kBattleEffectsGroupId, dc::kGuardEffectsGroupId}));
    // An effect counts as hidden when it has a visibility condition at all; what the condition
    // says isn't checked.
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(items.get(std::to_string(dc::kFuryEffectItemTpl)).get("tradable").toBool());
    EXPECT_FALSE(items.get(std::to_string(dc::kShadowEffectItemTpl)).get("tradable").toBool());
    // The offers: stamina in coins, luck with the fair's badge.
    const core::Amf offers = loadTable("data/npcItems.amf");
    // Offers are found by their place in kEffectOfferIds: index 0 must be stamina and index 1
    // luck. Reordering that array breaks the checks below even when the table is right.
    const core::Amf& stamina = offers.get(std::to_string(dc::kEffectOfferIds[0]));
    EXPECT_EQ(stamina.get("itemTplId").toInt(), dc::kStaminaEffectItemTpl);
    EXPECT_EQ(stamina.get("moneyType").toInt(), 1);
    const core::Amf& luck = offers.get(std::to_string(dc::kEffectOfferIds[1]));
    EXPECT_EQ(luck.get("itemTplId").toInt(), dc::kLuckEffectItemTpl);
    EXPECT_EQ(luck.get("badge").toInt(), dc::kFairBadgeId);
}

TEST(GeneratedEquipmentServices, EnchantmentsSitOnTheHelmetsSlots) {
    const core::Amf slots = loadTable("data/enchantSlots.amf");
    const core::Amf items = loadTable("data/itemTpls.amf");
    const core::Amf kinds = loadTable("data/itemKinds.amf");
    const core::Amf recipes = loadTable("data/recipes.amf");
    ASSERT_EQ(slots.members().size(), 2u);
    EXPECT_EQ(slots.get("ruby").get("title").toString(), "Рубин");
    EXPECT_TRUE(kinds.hasKey(std::to_string(dc::kEnchantKindId)));
    const core::Amf& helmet = items.get(std::to_string(dc::kEnchantableTpl));
    for (const dc::EnchantFacts& enchant : dc::kEnchants) {
        SCOPED_TRACE(enchant.title);
        const core::Amf& tpl = items.get(std::to_string(enchant.itemTplId));
        // Enchantment slots are keyed by a text code such as "ruby", so the item's value serves as
        // the key without conversion.
        EXPECT_TRUE(slots.hasKey(tpl.get("enchantSlot").toString()));
        // The helmet is the yardstick for the loop: lowering its level below that of one of these
        // enchantments fails here.
        EXPECT_LE(tpl.get("level").toInt(), helmet.get("level").toInt());
        // No trend bit of the helmet may fall outside the enchantment's mask. With mask 3, a
        // helmet trend of 1 gives 1 & ~3 = 0 and passes, while a trend of 4 leaves 4 and fails. A
        // trend of 0 has no bits and fits whatever the mask.
        EXPECT_EQ(helmet.get("trend").toInt() & ~tpl.get("enchantTrendMask").toInt(), 0);
        EXPECT_TRUE(served("files/items/" + std::to_string(enchant.itemTplId) + ".png"));
    }
    // The recipe's result and the first enchantment offer must be the same template, so this ruby
    // can be both crafted and bought.
    EXPECT_EQ(recipes.get(std::to_string(dc::kRubyRecipeId)).get("itemTplId").toInt(), dc::kCraftedRubyItemTpl);
    const core::Amf offers = loadTable("data/npcItems.amf");
    EXPECT_EQ(offers.get(std::to_string(dc::kEnchantOfferIds[0])).get("itemTplId").toInt(), dc::kCraftedRubyItemTpl);
    const core::Amf& locked = offers.get(std::to_string(dc::kEnchantOfferIds[1]));
    EXPECT_EQ(locked.get("itemTplId").toInt(), dc::kLockedRubyItemTpl);
    // The second offer must have a purchase condition; its content isn't examined here.
    EXPECT_TRUE(locked.hasKey("condBuy"));
}

TEST(GeneratedEquipmentServices, EmptySlotsRecommendationsAndTheHeaderPicture) {
    const core::Amf slots = loadTable("data/slots.amf");
    int described = 0, ship = 0;
    for (const auto& [id, slot] : slots.members()) {
        // Slots without a description are skipped before the ship test, so the ship count covers
        // described slots only.
        if (slot.get("emptyDescr").toString().empty()) continue;
        ++described;
        if (slot.get("shipMask").toInt() != 0) ++ship;
    }
    // The first count is a lower bound, so more slots may get descriptions freely. The ship count
    // is exact: describing a second ship slot fails the test.
    EXPECT_GE(described, 4);
    EXPECT_EQ(ship, 1);
    EXPECT_EQ(loadTable("data/recomendedItems.amf").members().size(), 1u);
    const core::Amf settings = loadTable("data/settings.amf");
    EXPECT_EQ(settings.get("recomendedItemsLevelCap").toInt(), 1);
    // The atlas lists lie under static/data, not devserver/content, so the path is built here
    // instead of going through served().
    for (const char* lang : {"ru", "en"}) {
        const std::string plist =
            readAll(Platform::getExecutableFolder() + "/static/data/atlas_locale_" + lang + ".plist");
        // An empty text stops the test with the language's name, which keeps a missing list apart
        // from a list that lacks the frame.
        ASSERT_FALSE(plist.empty()) << lang;
        // The list is searched as plain text. The frame's name has the language in it, so the
        // Russian list must name locale_ru and the English one locale_en.
        EXPECT_NE(plist.find(std::string("static/data/locale_") + lang + "/gui/bestEquipment.png"), std::string::npos)
            << lang;
    }
}

// The enchant window's content: the sockets' pictures, the metas with their stats and
// requirements, the helmet's "+1" form and its two upgrades (one for administrators), the
// survival setting off, and the window's frames listed.
TEST(GeneratedEquipmentServices, SocketMetasUpgradesAndTheEnchantWindowsFrames) {
    const core::Amf slots = loadTable("data/enchantSlots.amf");
    const core::Amf groups = loadTable("data/enchantSlotGroups.amf");
    const core::Amf items = loadTable("data/itemTpls.amf");
    // The C++ facts drive the comparison: each entry is looked up by its code and the generated
    // row must repeat its id, order and title. A slot changed in one place only is caught here.
    for (const dc::EnchantSlotFacts& fact : dc::kEnchantSlots) {
        SCOPED_TRACE(fact.code);
        const core::Amf& slot = slots.get(fact.code);
        EXPECT_EQ(slot.get("id").toInt(), fact.id);
        EXPECT_EQ(slot.get("order").toInt(), fact.order);
        EXPECT_EQ(slot.get("title").toString(), fact.title);
        for (const char* key : {"backPicture", "backPictureBig"}) {
            const std::string picture = slot.get(key).toString();
            EXPECT_FALSE(picture.empty()) << key;
            // A PNG file starts with a non-text byte followed by the letters "PNG", so the
            // comparison begins at index 1.
            EXPECT_EQ(readAll(Platform::getExecutableFolder() + "/devserver/content/" + picture).substr(1, 3), "PNG")
                << picture;
        }
    }
    const core::Amf& group = groups.get(std::to_string(dc::kHelmetSlotGroupId)).get("slots");
    // The group maps positions, written as text keys, to slot codes. Swapping the two codes would
    // keep both slots but still fail.
    EXPECT_EQ(group.get("1").toString(), "ruby");
    EXPECT_EQ(group.get("2").toString(), "topaz");
    for (int tpl : {dc::kEnchantableTpl, dc::kTwoHandedItemTpl, dc::kUpgradedHelmetItemTpl})
        EXPECT_EQ(items.get(std::to_string(tpl)).get("enchantSlotGroupId").toInt(), dc::kHelmetSlotGroupId) << tpl;

    // The two enchantments stand for two cases: this ruby asks for no attributes, while the topaz
    // below asks for 10 strength.
    const core::Amf& strength = items.get(std::to_string(dc::kStrengthRubyItemTpl));
    EXPECT_EQ(strength.get("title").toString(), "Рубин силы");
    EXPECT_EQ(strength.get("enchantSlot").toString(), "ruby");
    EXPECT_EQ(strength.get("level").toInt(), 1);
    // Mask 3 is 1 + 2, so the ruby fits two trend bits.
    EXPECT_EQ(strength.get("enchantTrendMask").toInt(), 3);
    EXPECT_EQ(strength.get("price").toInt(), 40);
    EXPECT_EQ(strength.get("skills").get("strength").toDouble(), 5.0);
    EXPECT_FALSE(strength.get("description").toString().empty());
    EXPECT_TRUE(strength.get("enchantAttrRequirements").members().empty());
    const core::Amf& wisdom = items.get(std::to_string(dc::kWisdomTopazItemTpl));
    EXPECT_EQ(wisdom.get("enchantSlot").toString(), "topaz");
    EXPECT_EQ(wisdom.get("price").toInt(), 60);
    EXPECT_EQ(wisdom.get("enchantAttrRequirements").get("strength").toInt(), 10);
    const core::Amf& great = items.get(std::to_string(dc::kGreatRubyItemTpl));
    EXPECT_EQ(great.get("enchantSlot").toString(), "ruby");
    EXPECT_EQ(great.get("level").toInt(), 50);
    for (const dc::SocketMetaFacts& meta : dc::kSocketMetas) {
        SCOPED_TRACE(meta.title);
        const core::Amf& tpl = items.get(std::to_string(meta.itemTplId));
        EXPECT_TRUE(tpl.get("stacked").toBool());
        // Sold nowhere and not tradable: the recommended enchantments leave them out.
        EXPECT_FALSE(tpl.get("tradable").toBool());
        EXPECT_EQ(tpl.get("kindId").toInt(), dc::kEnchantKindId);
        EXPECT_TRUE(served("files/items/" + std::to_string(meta.itemTplId) + ".png"));
        // The price is held both in the table and in the C++ facts, and the two must match. The
        // loop below asks the same of kEnchants, so metaFacts has to cover the entries of both
        // arrays.
        EXPECT_EQ(dc::metaFacts(meta.itemTplId).price, tpl.get("price").toInt());
    }
    for (const dc::EnchantFacts& enchant : dc::kEnchants)
        EXPECT_EQ(dc::metaFacts(enchant.itemTplId).price, items.get(std::to_string(enchant.itemTplId)).get("price").toInt());

    const core::Amf& helmet = items.get(std::to_string(dc::kEnchantableTpl));
    const core::Amf& upgraded = items.get(std::to_string(dc::kUpgradedHelmetItemTpl));
    // The upgraded helmet is described relative to the plain one: same title with " +1", same
    // kind, one level higher. Changing the plain helmet therefore means changing the upgraded row
    // as well.
    EXPECT_EQ(upgraded.get("title").toString(), helmet.get("title").toString() + " +1");
    EXPECT_EQ(upgraded.get("level").toInt(), helmet.get("level").toInt() + 1);
    EXPECT_EQ(upgraded.get("kindId").toInt(), helmet.get("kindId").toInt());
    // socketedItemFacts must give the same levels as the item table, for the plain helmet and for
    // the upgraded one.
    EXPECT_EQ(dc::socketedItemFacts(dc::kUpgradedHelmetItemTpl).level, upgraded.get("level").toInt());
    EXPECT_EQ(dc::socketedItemFacts(dc::kEnchantableTpl).level, helmet.get("level").toInt());
    EXPECT_TRUE(served("files/items/" + std::to_string(dc::kUpgradedHelmetItemTpl) + ".png"));
    const core::Amf& ore = items.get(std::to_string(dc::kUpgradeOreItemTpl));
    EXPECT_EQ(ore.get("title").toString(), "Железная руда");
    EXPECT_TRUE(ore.get("stacked").toBool());

    const core::Amf upgrades = loadTable("data/itemUpgrades.amf");
    // Fixing the count at two means a third upgrade can't be added without extending this test.
    ASSERT_EQ(upgrades.members().size(), 2u);
    const core::Amf& first = upgrades.get("1");
    EXPECT_EQ(first.get("itemTplId").toInt(), dc::kEnchantableTpl);
    EXPECT_EQ(first.get("toItemTplId").toInt(), dc::kUpgradedHelmetItemTpl);
    EXPECT_EQ(first.get("order").toInt(), 1);
    EXPECT_EQ(first.get("price").toInt(), 30);
    EXPECT_EQ(first.get("moneyType").toInt(), 1);
    // The two upgrades differ in who they are for: the first, at price 30, is open, and the second
    // has the administrator flag.
    EXPECT_FALSE(first.get("admin").toBool());
    const core::Amf& second = upgrades.get("2");
    EXPECT_TRUE(second.get("admin").toBool());
    EXPECT_EQ(second.get("order").toInt(), 2);
    const core::Amf ingredients = loadTable("data/itemUpgradeIngredients.amf");
    // Taking the first member below is valid only if there is one, so the count must be fatal.
    // Going through the iterator also leaves the row's key unpinned.
    ASSERT_EQ(ingredients.members().size(), 1u);
    const core::Amf& ingredient = ingredients.membersBegin()->second;
    // The single ingredient row belongs to upgrade 1, which therefore costs 2 ore on top of its
    // price of 30; upgrade 2 has no ingredient row.
    EXPECT_EQ(ingredient.get("itemUpgradeId").toInt(), 1);
    EXPECT_EQ(ingredient.get("itemTplId").toInt(), dc::kUpgradeOreItemTpl);
    EXPECT_EQ(ingredient.get("amount").toInt(), 2);

    const core::Amf settings = loadTable("data/settings.amf");
    // The presence check comes first so that a setting that was left out can't be mistaken for one
    // written as 0.
    ASSERT_TRUE(settings.hasKey("survival"));
    EXPECT_EQ(settings.get("survival").toDouble(), 0.0);

    // Counts how often a frame name is listed. Looking up an unlisted name creates an entry with
    // 0, so expecting exactly 1 catches a missing frame as well as one listed twice.
    std::map<std::string, int> listed;
    for (const dc::AtlasFrame& frame : dc::guiAtlasFrames()) ++listed[frame.name];
    for (const char* name :
         {"static/data/gui/enchants/anvil.png", "static/data/gui/enchants/upgrade.png",
          "static/data/gui/panels/panel13Pointer.png", "static/data/gui/panels/indentedConnector.png",
          "static/data/gui/panels/defaultV.png", "static/data/gui/slots/smallQuestionIcon.png",
          "static/data/gui/cells/cellButtonBest.png", "static/data/gui/bagtile.png",
          "static/data/gui/userInfo/plus.png", "static/data/gui/userInfo/arrow.png",
          "static/data/gui/userInfo/cellBgGreen.png", "static/data/gui/userInfo/cellBgRed.png",
          "static/data/gui/panels/panel13BL.png", "static/data/gui/panels/panel13C.png",
          "static/data/gui/panels/panel13TR.png"})
        EXPECT_EQ(listed[name], 1) << name;
}

}  // namespace
