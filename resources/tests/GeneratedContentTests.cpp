// The development content (bin/devserver/content, made at build time) through the client's own
// table step: every table its configuration lists is parsed by the registered parse function of
// its key and stored by its setter, with no network.

#include <gtest/gtest.h>

#include <string>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "resources/AmfLoader.h"
#include "world/World.h"

namespace qm::test {
namespace {

// The content file of a table URL ("ru/data/areas.amf?ux=5"): the languages share one copy of
// every table but their translation.
std::string contentFileOf(const std::string& url) {
    std::string path = url.substr(0, url.find('?'));
    const std::size_t data = path.find("/data/");
    if (data != std::string::npos && path.compare(path.size() - 16, 16, "/translation.amf") != 0)
        path = path.substr(data + 1);
    return Platform::getExecutableFolder() + "/devserver/content/" + path;
}

TEST(GeneratedContent, EveryTableLoadsThroughItsRegisteredParseAndSetter) {
    const std::string root = Platform::getExecutableFolder() + "/devserver/content/";
    World* world = World::getInstance();
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        core::Amf config;
        ASSERT_TRUE(config.loadFromFile(root + lang + "/Config.amf"));
        world->setServerConfig(std::move(config));
        AmfLoader loader;
        loader.start();
        ASSERT_EQ(loader.getEntries().size(), 184u);
        for (const auto& [url, entry] : loader.getEntries()) {
            SCOPED_TRACE(url);
            EXPECT_EQ(url.rfind(std::string(lang) + "/data/", 0), 0u);
            core::Amf value;
            ASSERT_TRUE(value.loadFromFile(contentFileOf(url)));
            const auto& need = boost::get<ResourcesNeedData::Amf>(entry.needData);
            EXPECT_NO_THROW(entry.apply(need.convert(std::move(value)), url));
        }
    }

    // Samples of what the world now holds, as the generator wrote them.
    EXPECT_EQ(world->getAreas().size(), 10u);  // four in a ring, the mill, the sea shoal, the two sea battles, the port, the capital
    EXPECT_EQ(world->getTemplateTitle("areas", 1), "Туманная гавань");
    ASSERT_NE(world->getAreaLink(1), nullptr);
    EXPECT_EQ(world->getAreaLink(1)->getToId(), 2);
    // The generated templates, the starting buff's item, the teleport item, the backpack's boost,
    // the farm's seed and improvement, the fight's three spells (strike, stun, bite), the spells
    // bar's five, the personal resurrection, the item card's three (hidden price, recommended
    // class, bound when worn), the bear's stone skin and the pack fight's six results (two drops,
    // the carcass, its skin, the skinning knife, the injury) and the item card's two (one that may
    // be destroyed, one neither sold nor dropped), the bag's weightless one, the hunter's mark and
    // the three contested farms' resources, the clan founder's charter, the fair token and the
    // store's six special goods, the mounts' saddles and equipment, the dragonform's armour, the
    // dragon egg, the spell book's rune and spells, the fire mastery scroll and the three class
    // items, the store's staff and crown, the crafting's ten (ingredients, results, schemes) and
    // the farm's second seed and fertiliser, and the dragon's two rank items, three element
    // substances, mastery scroll, talent item and nine talent pictures, the far armourer's oil,
    // the two assault items, the battle-master awards' three, the sea battle's two real shells,
    // the awards' three arrows, the gathering farms' 14, the collections' nine, the mine's and nets'
    // seven, the store's unique item, the two action scrolls, the ship builder's
    // planks and canvas, the party loot's two, the bank's seven, the garden's seed and crop, the
    // healer's kit, the two heal ranks' items, the curses' three and their buffs' three, level 2's
    // four items, the special effects' five and their buffs' five, the five enchantments, the
    // ship buffs' three, the ship equipment's three, the enchant window's three metas, the
    // upgraded helmet and its ore, the clan war's standard and the store's three provisions.
    EXPECT_EQ(world->getItemTpls().size(), 201u);
    // The two classes and the dragonform's opposed one.
    EXPECT_EQ(world->getTrends().size(), 3u);
    ASSERT_NE(world->getEnchantSlotGroup(1), nullptr);
    ASSERT_NE(world->getNpcItem(1), nullptr);
    EXPECT_EQ(world->getNpcItem(1)->m_fields.getInt(NpcItem::kNpcId), 2);
    EXPECT_EQ(world->getNpcItem(1)->m_fields.getInt(NpcItem::kItemTplId), 1);
    world->setServerConfig(core::Amf());
}

}  // namespace
}  // namespace qm::test
