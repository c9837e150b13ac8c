// The generated equipment services: the effects' categories and effects with their templates and
// pictures, the enchantments on the helmet's two slots with their kind, recipe and offers, the
// empty slots' descriptions, the recommended item, the level cap and the locale header picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <set>
#include <string>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/WorldFacts.h"

namespace {

namespace dc = qm::devcontent;

core::Amf loadTable(const std::string& relative) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/" + relative)) << relative;
    return value;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool served(const std::string& path) {
    struct stat st;
    return ::stat((Platform::getExecutableFolder() + "/devserver/content/" + path).c_str(), &st) == 0;
}

TEST(GeneratedEquipmentServices, EffectsFillTwoOfTheThreeCategories) {
    const core::Amf groups = loadTable("data/vipBuffGroups.amf");
    const core::Amf effects = loadTable("data/buffItems.amf");
    const core::Amf items = loadTable("data/itemTpls.amf");
    ASSERT_EQ(groups.members().size(), 3u);
    std::set<int> orders, filled;
    for (const auto& [id, group] : groups.members()) {
        orders.insert(group.get("order").toInt());
        EXPECT_TRUE(served(group.get("iconMobile").toString())) << id;
    }
    EXPECT_EQ(orders, (std::set<int>{1, 2, 3}));
    ASSERT_EQ(effects.members().size(), std::size(dc::kEffects));
    int hidden = 0;
    for (const auto& [id, effect] : effects.members()) {
        SCOPED_TRACE(id);
        filled.insert(effect.get("vipBuffGroupsId").toInt());
        const std::string article = std::to_string(effect.get("articleId").toInt());
        ASSERT_TRUE(items.hasKey(article));
        EXPECT_TRUE(items.hasKey(std::to_string(effect.get("buffId").toInt())));
        EXPECT_TRUE(served("files/items/" + article + ".png"));
        if (effect.hasKey("condVisible")) ++hidden;
    }
    EXPECT_EQ(filled, (std::set<int>{dc::kBattleEffectsGroupId, dc::kGuardEffectsGroupId}));
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(items.get(std::to_string(dc::kFuryEffectItemTpl)).get("tradable").toBool());
    EXPECT_FALSE(items.get(std::to_string(dc::kShadowEffectItemTpl)).get("tradable").toBool());
    // The offers: stamina in coins, luck with the fair's badge.
    const core::Amf offers = loadTable("data/npcItems.amf");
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
        EXPECT_TRUE(slots.hasKey(tpl.get("enchantSlot").toString()));
        EXPECT_LE(tpl.get("level").toInt(), helmet.get("level").toInt());
        EXPECT_EQ(helmet.get("trend").toInt() & ~tpl.get("enchantTrendMask").toInt(), 0);
        EXPECT_TRUE(served("files/items/" + std::to_string(enchant.itemTplId) + ".png"));
    }
    EXPECT_EQ(recipes.get(std::to_string(dc::kRubyRecipeId)).get("itemTplId").toInt(), dc::kCraftedRubyItemTpl);
    const core::Amf offers = loadTable("data/npcItems.amf");
    EXPECT_EQ(offers.get(std::to_string(dc::kEnchantOfferIds[0])).get("itemTplId").toInt(), dc::kCraftedRubyItemTpl);
    const core::Amf& locked = offers.get(std::to_string(dc::kEnchantOfferIds[1]));
    EXPECT_EQ(locked.get("itemTplId").toInt(), dc::kLockedRubyItemTpl);
    EXPECT_TRUE(locked.hasKey("condBuy"));
}

TEST(GeneratedEquipmentServices, EmptySlotsRecommendationsAndTheHeaderPicture) {
    const core::Amf slots = loadTable("data/slots.amf");
    int described = 0, ship = 0;
    for (const auto& [id, slot] : slots.members()) {
        if (slot.get("emptyDescr").toString().empty()) continue;
        ++described;
        if (slot.get("shipMask").toInt() != 0) ++ship;
    }
    EXPECT_GE(described, 4);
    EXPECT_EQ(ship, 1);
    EXPECT_EQ(loadTable("data/recomendedItems.amf").members().size(), 1u);
    const core::Amf settings = loadTable("data/settings.amf");
    EXPECT_EQ(settings.get("recomendedItemsLevelCap").toInt(), 1);
    for (const char* lang : {"ru", "en"}) {
        const std::string plist =
            readAll(Platform::getExecutableFolder() + "/static/data/atlas_locale_" + lang + ".plist");
        ASSERT_FALSE(plist.empty()) << lang;
        EXPECT_NE(plist.find(std::string("static/data/locale_") + lang + "/gui/bestEquipment.png"), std::string::npos)
            << lang;
    }
}

}  // namespace
