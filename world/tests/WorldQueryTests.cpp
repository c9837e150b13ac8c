// Selections and template queries over the static tables: links of an area, spell ranks,
// event counters, the farm-point display order, heal items, social networks, look-ups by a
// field, the slot mask index and item upgrades.
#include <list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "records/HtmlColor.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

// Takes values of several types, such as int, double, bool, string, colour and map, where the
// numbers select the field. Fields that are not listed stay unset, which some tests use on
// purpose.
template <class Record>
Record bagWith(std::initializer_list<std::pair<PropertyBag::Field, core::FieldValue>> fields) {
    Record record;
    for (const auto& field : fields) record.m_fields[field.first] = field.second;
    return record;
}

// Leaves the ship mask unset; a test that needs one sets it on the result.
Slot slotWithMask(int id, int mask) {
    Slot slot;
    slot.setId(id);
    slot.setMask(mask);
    return slot;
}

// Keeps the order of the list, since the order is what the callers check.
template <class Record>
std::vector<int> idsOf(const std::list<const Record*>& records, PropertyBag::Field idField) {
    std::vector<int> ids;
    for (const Record* record : records) ids.push_back(record->m_fields.getInt(idField));
    return ids;
}

using WorldSelections = StaticStoreFixture;

TEST_F(WorldSelections, LinksLeavingAndEnteringAnArea) {
    AmfLongMap<AreaLink> links;
    // Each tuple is link id, start area and end area. Link 9 is entered before link 3, so the
    // expected {3, 9} shows that results follow the ids.
    for (auto [id, from, to] :
         {std::tuple{9, 1, 2}, std::tuple{3, 1, 5}, std::tuple{4, 2, 1}, std::tuple{7, 5, 1}}) {
        links[id].setId(id);
        links[id].setFromId(from);
        links[id].setToId(to);
    }
    store(&World::setAreaLinks, std::move(links));

    std::vector<int> from;
    for (const AreaLink* link : world->getAreaLinksFrom(1)) from.push_back(link->getId());
    EXPECT_EQ(from, (std::vector<int>{3, 9}));
    EXPECT_TRUE(world->getAreaLinksFrom(8).empty());

    // Starts with two unrelated links. The call replaces the content instead of appending,
    // otherwise four links would remain, and area 8, which no link enters, leaves the list empty.
    std::list<AreaLink> to(2);
    world->getAreaLinksTo(1, to);
    ASSERT_EQ(to.size(), 2u);
    EXPECT_EQ(to.front().getId(), 4);
    EXPECT_EQ(to.back().getId(), 7);
    world->getAreaLinksTo(8, to);
    EXPECT_TRUE(to.empty());
}

TEST_F(WorldSelections, SpellRankReachedByLevelAndByAttribute) {
    AmfLongMap<SpellRank> ranks;
    // Field 0 is the rank that is returned, field 1 the attribute value it needs and field 2 the
    // level it needs.
    ranks[1] = bagWith<SpellRank>({{0, 1}, {1, 10}, {2, 1}});
    ranks[2] = bagWith<SpellRank>({{0, 2}, {1, 50}, {2, 5}});
    ranks[3] = bagWith<SpellRank>({{0, 3}, {1, 100}, {2, 10}});
    store(&World::setSpellRanks, std::move(ranks));
    struct Case {
        int value;
        int byLevel;
        int byAttr;
    };
    // The highest rank whose threshold is reached wins, and the threshold itself counts. Value 10
    // reaches levels 1, 5 and 10, so rank 3, but of the attribute values 10, 50 and 100 just the
    // first, so rank 1.
    for (const Case& c : {Case{7, 2, 0}, Case{0, -1, 0}, Case{10, 3, 1}, Case{60, 3, 2}, Case{1000, 3, 3}}) {
        EXPECT_EQ(world->getSpellRankByLevel(c.value), c.byLevel) << c.value;
        EXPECT_EQ(world->getSpellRankByAttr(c.value), c.byAttr) << c.value;
    }
    store(&World::setSpellRanks, AmfLongMap<SpellRank>{});
    // "No rank" is -1 by level but 0 by attribute, for an empty table as for a value below the
    // first threshold. A caller has to test for the right one.
    EXPECT_EQ(world->getSpellRankByLevel(50), -1);
    EXPECT_EQ(world->getSpellRankByAttr(50), 0);
}

TEST_F(WorldSelections, EventCountersByOrderKeepingIdOrderOnTies) {
    AmfLongMap<EventCounter> counters;
    // Field 2 is what getEventCounters selects by and field 3 the sort key. Counters 8 and 2 tie
    // at 1.5 and are entered in reverse, so the tie has to be settled by id.
    counters[8] = bagWith<EventCounter>({{0, 8}, {2, 4}, {3, 1.5}});
    counters[2] = bagWith<EventCounter>({{0, 2}, {2, 4}, {3, 1.5}});
    counters[5] = bagWith<EventCounter>({{0, 5}, {2, 4}, {3, 3.0}});
    counters[6] = bagWith<EventCounter>({{0, 6}, {2, 4}});  // no "order": 0.0
    // Has 9 in field 2 and is left out of the result for 4, although its order of 0.5 would place
    // it near the front.
    counters[1] = bagWith<EventCounter>({{0, 1}, {2, 9}, {3, 0.5}});
    store(&World::setEventCounters, std::move(counters));
    EXPECT_EQ(idsOf(world->getEventCounters(4), 0), (std::vector<int>{6, 2, 8, 5}));
    EXPECT_TRUE(world->getEventCounters(3).empty());
}

/// Farm points of group 1 with their resources and item templates.
class FarmPointOrder : public StaticStoreFixture {
protected:
    /// Point `id` of `group` whose resource has that quality and an item titled `title`; no
    /// resource when quality < 0, a resource without a template when the title is null.
    void addPoint(int id, int group, int quality, const char* title) {
        // The three tables are linked by derived ids: point 3 uses resource 103, which uses item
        // 203. A link of 0 means there is none.
        m_points[id] = bagWith<FarmPoint>({{0, id}, {5, group}, {7, quality < 0 ? 0 : 100 + id}});
        if (quality < 0) return;
        m_resources[100 + id] =
            bagWith<FarmResource>({{0, 100 + id}, {2, title ? 200 + id : 0}, {3, quality}});
        if (title) m_items[200 + id].m_fields[ItemTpl::kTitle] = std::string(title);
    }

    // Moves the collected tables into the world and leaves the members emptied, so every addPoint
    // has to come before this call.
    void storeTables() {
        store(&World::setFarmPoints, std::move(m_points));
        store(&World::setFarmResources, std::move(m_resources));
        store(&World::setItemTpls, std::move(m_items));
    }

    /// The group's points appended to `list` (points of the stored tables) and ordered.
    std::vector<int> order(int group, std::list<const FarmPoint*> list = {}) {
        // A non-empty list already points into stored tables, so the caller has stored them.
        // Storing again would replace them with the emptied members and leave those pointers
        // dangling.
        if (list.empty()) storeTables();
        // Appends the group's points to what the list holds and then orders the whole list, unlike
        // getAreaLinksTo, which discards earlier entries.
        world->getFarmPointsOfGroup(group, list);
        return idsOf(list, 0);
    }

    AmfLongMap<FarmPoint> m_points;
    AmfLongMap<FarmResource> m_resources;
    AmfLongMap<ItemTpl> m_items;
};

TEST_F(FarmPointOrder, APointWithoutResourceStaysWhereTheMergeLeavesIt) {
    addPoint(1, 1, 2, "a");
    addPoint(2, 1, -1, nullptr);
    addPoint(3, 1, 1, "a");
    // The list is split into [1] and [2, 3]. Point 2 cannot be compared, so [2, 3] stays as it is.
    // In the merge 2 does not precede 1, so 1 is taken first and 3 is never compared with it.
    EXPECT_EQ(order(1), (std::vector<int>{1, 2, 3}));  // a plain sort would put 3 first
}

TEST_F(FarmPointOrder, QualityThenTitleInUtf16ThenId) {
    addPoint(1, 1, 5, "\xEF\xBC\xA1");      // U+FF21
    addPoint(2, 1, 5, "\xF0\x9F\x98\x80");  // U+1F600: a surrogate pair, before U+FF21
    addPoint(3, 1, 4, "z");
    addPoint(4, 1, 5, "b");
    addPoint(5, 1, 5, "b");
    addPoint(6, 2, 1, "a");
    // Quality 4 comes first, then the titles at quality 5, with ids 4 and 5 settling the tie on
    // "b". In UTF-16 the emoji starts with 0xD83D, below 0xFF21, so 2 precedes 1; comparing the
    // UTF-8 bytes 0xF0 and 0xEF would give the reverse.
    EXPECT_EQ(order(1), (std::vector<int>{3, 4, 5, 2, 1}));
}

TEST_F(FarmPointOrder, PointsWithoutItemTemplateAreNotReordered) {
    // Without a template a point still has a quality to compare. It becomes incomparable where the
    // qualities are equal and the titles would have to decide, as with point 2.
    addPoint(1, 1, 3, nullptr);
    addPoint(2, 1, 3, "a");
    addPoint(3, 1, 1, "b");
    // [1] | [2, 3] -> [3, 2]; 3 precedes 1 by quality, 2 is not comparable with 1.
    EXPECT_EQ(order(1), (std::vector<int>{3, 1, 2}));
}

TEST_F(FarmPointOrder, EntriesAlreadyInTheListTakePart) {
    addPoint(1, 1, 3, "a");
    addPoint(2, 1, 2, "a");
    addPoint(7, 2, 1, "a");
    addPoint(8, 2, 9, "a");
    storeTables();
    // Both points belong to group 2 and are listed with the higher quality first. They are fetched
    // after storeTables because the list must point into the stored table.
    std::list<const FarmPoint*> earlier{world->getFarmPoint(8), world->getFarmPoint(7)};
    // The whole list is sorted by quality, whatever the group: 7 has 1, point 2 has 2, point 1 has
    // 3 and 8 has 9.
    EXPECT_EQ(order(1, earlier), (std::vector<int>{7, 2, 1, 8}));
}

TEST_F(WorldSelections, HealItemOfTheFirstRankOfAQualityAndSocnetByCode) {
    AmfLongMap<ItemTpl> items;
    items[30].m_fields[ItemTpl::kId] = 30;
    store(&World::setItemTpls, std::move(items));
    AmfLongMap<HealRank> heals;
    // Field 1 is the quality and field 2 the id of the item template.
    heals[1] = bagWith<HealRank>({{1, 2}, {2, 30}});
    heals[2] = bagWith<HealRank>({{1, 3}, {2, 99}});  // missing template
    heals[3] = bagWith<HealRank>({{1, 3}, {2, 30}});
    store(&World::setHealRanks, std::move(heals));
    EXPECT_EQ(world->getHealItemTplForQuality(2), world->getItemTpl(30));
    // Rank 2 is the first of quality 3 and its template 99 does not exist. The search ends there
    // with null and does not go on to rank 3, whose template does exist.
    EXPECT_EQ(world->getHealItemTplForQuality(3), nullptr);
    EXPECT_EQ(world->getHealItemTplForQuality(4), nullptr);

    AmfMap<Socnet> socnets;
    socnets["vk"] = bagWith<Socnet>({{0, 1}, {2, std::string("vk")}});
    // Two entries share the code "fb" under other keys. The look-up goes by the code in field 2,
    // not by the key, and takes the first in key order: "a", whose id is 3.
    socnets["b"] = bagWith<Socnet>({{0, 2}, {2, std::string("fb")}});
    socnets["a"] = bagWith<Socnet>({{0, 3}, {2, std::string("fb")}});
    store(&World::setSocnets, std::move(socnets));
    ASSERT_NE(world->getSocnet("fb"), nullptr);
    EXPECT_EQ(world->getSocnet("fb")->m_fields.getInt(0), 3);
    EXPECT_EQ(world->getSocnet("vk")->m_fields.getInt(0), 1);
    EXPECT_EQ(world->getSocnet("VK"), nullptr);
}

using WorldTemplateQueries = StaticStoreFixture;

TEST_F(WorldTemplateQueries, FirstRecordWithTheField) {
    AmfLongMap<Level> levels;
    // Levels 5 and 2 both hold 3 in the searched field. The lowest key wins, not the one entered
    // first.
    levels[5] = bagWith<Level>({{2, 3}});
    levels[2] = bagWith<Level>({{2, 3}});
    levels[9] = bagWith<Level>({{2, 4}});
    store(&World::setLevels, std::move(levels));
    EXPECT_EQ(world->findLevel(3), world->getLevel(2));
    EXPECT_EQ(world->findLevel(7), nullptr);

    AmfLongMap<CatacombMap> maps;
    maps[1] = bagWith<CatacombMap>({{0, 11}, {5, 6}});
    store(&World::setCatacombMaps, std::move(maps));
    // The result is the map's own field 0, 11, and not its key 1 in the table. An event without a
    // map gives 0.
    EXPECT_EQ(world->findCatacombMapIdByEvent(6), 11);
    EXPECT_EQ(world->findCatacombMapIdByEvent(7), 0);

    AmfLongMap<SkinTint> tints;
    tints[1] = bagWith<SkinTint>({{1, HtmlColor(0xFFCC99)}});
    store(&World::setSkinTints, std::move(tints));
    EXPECT_EQ(world->findSkinTintByColor(0xFFCC99), world->getSkinTint(1));
    // The colour has to match exactly; a difference of one in the last digit finds nothing.
    EXPECT_EQ(world->findSkinTintByColor(0xFFCC98), nullptr);

    AmfLongMap<Recipe> recipes;
    recipes[4] = bagWith<Recipe>({{0, 4}, {3, 70}});
    recipes[2] = bagWith<Recipe>({{0, 2}, {3, 70}});
    recipes[3] = bagWith<Recipe>({{0, 3}, {3, 71}});
    store(&World::setRecipes, std::move(recipes));
    std::vector<int> found;
    // Returns all matching recipes and not just the first, in id order although 4 was entered
    // before 2.
    for (const Recipe* recipe : world->findRecipeByItemTpl(70)) found.push_back(recipe->m_fields.getInt(0));
    EXPECT_EQ(found, (std::vector<int>{2, 4}));

    AmfMap<int> members;
    members["a"] = 70;
    members["b"] = 71;
    AmfLongMap<Template::Collection> collections;
    // Field 4 maps names to member items, field 5 is the target item, and field 2 is the id
    // returned, so 10 and not the key 1.
    collections[1] = bagWith<Template::Collection>({{2, 10}, {4, members}, {5, 80}});
    collections[2] = bagWith<Template::Collection>({{2, 20}, {5, 70}});
    store(&World::setCollections, std::move(collections));
    EXPECT_EQ(world->findCollectionsByItem(71), (std::unordered_set<int>{10}));
    EXPECT_EQ(world->findCollectionsByTargetItem(70), (std::unordered_set<int>{20}));
    // Item 80 is the target of the first collection but a member of none: the two look-ups do not
    // cover each other. Item 70 shows the same, being a member of one collection and the target of
    // the other.
    EXPECT_TRUE(world->findCollectionsByItem(80).empty());

    AmfLongMap<MountEffectOffset> offsets;
    offsets[1] = MountEffectOffset(core::Amf());
    offsets[1].setAnimLabel("run");
    offsets[1].setGender(1);
    // A copy that differs in gender alone, so the label is not enough to pick the right record.
    offsets[2] = offsets[1];
    offsets[2].setGender(0);
    store(&World::setMountEffectsOffset, std::move(offsets));
    ASSERT_NE(world->findMountEffectOffset("run", 0), nullptr);
    EXPECT_EQ(world->findMountEffectOffset("run", 0)->getGender(), 0);
    EXPECT_EQ(world->findMountEffectOffset("walk", 1), nullptr);

    // The fight sounds' file of a title: the first entry in key order that has it.
    AmfLongMap<FightSoundMobile> sounds;
    sounds[7] = bagWith<FightSoundMobile>({{1, std::string("die_male")}, {3, std::string("sounds/b.ogg")}});
    sounds[3] = bagWith<FightSoundMobile>({{1, std::string("die_male")}, {3, std::string("sounds/a.ogg")}});
    sounds[5] = bagWith<FightSoundMobile>({{1, std::string("enter")}, {3, std::string("sounds/c.ogg")}});
    store(&World::setFightSoundsMobile, std::move(sounds));
    EXPECT_EQ(world->findFightSoundFile("die_male"), "sounds/a.ogg");
    EXPECT_EQ(world->findFightSoundFile("enter"), "sounds/c.ogg");
    EXPECT_EQ(world->findFightSoundFile("die_female"), "");
}

TEST_F(WorldTemplateQueries, SlotMaskIndex) {
    AmfLongMap<Slot> slots;
    slots[1] = slotWithMask(1, 0x7);
    slots[2] = slotWithMask(2, 0x2);
    // Shares mask 0x7 with slot 1. The index keeps one slot per mask and the later id replaces the
    // earlier, so slot 1 cannot be found by mask.
    slots[3] = slotWithMask(3, 0x7);
    slots[4] = slotWithMask(4, 0);
    slots[4].setShipMask(0x10);
    store(&World::setSlots, std::move(slots));
    world->resetSession();

    EXPECT_EQ(world->findSlotByMask(0x7), world->getSlot(3));
    // Slot 4 has mask 0 and is not indexed by it; it is found by its ship mask alone.
    EXPECT_EQ(world->findSlotByMask(0), nullptr);
    // A slot matches when its mask contains all the bits asked for: 0x7 contains 0x3, while 0x2
    // lacks bit 0x1.
    EXPECT_EQ(world->findSlotsByMaskBits(0x3), (std::vector<const Slot*>{world->getSlot(3)}));
    // With no bits asked for, every indexed mask matches, which leaves out slot 1, replaced by
    // slot 3, and slot 4, whose mask is 0.
    EXPECT_EQ(world->findSlotsByMaskBits(0),
              (std::vector<const Slot*>{world->getSlot(2), world->getSlot(3)}));
    EXPECT_EQ(world->findSlotByShipMask(0x10), world->getSlot(4));

    // A new table is indexed anew: after the session reset, and already when it is stored (the
    // index must not point into the replaced table).
    AmfLongMap<Slot> changed;
    changed[5] = slotWithMask(5, 0x7);
    // Stores a copy, because the table is extended and stored again below.
    store(&World::setSlots, AmfLongMap<Slot>(changed));
    EXPECT_EQ(world->findSlotByMask(0x7), world->getSlot(5));
    // Mask 0x2 belonged to slot 2 of the replaced table. An index that had not been rebuilt would
    // still return a pointer into it.
    EXPECT_EQ(world->findSlotByMask(0x2), nullptr);
    changed[6] = slotWithMask(6, 0x2);
    store(&World::setSlots, std::move(changed));
    world->resetSession();
    EXPECT_EQ(world->findSlotByMask(0x2), world->getSlot(6));
}

TEST_F(WorldTemplateQueries, AdminUpgradesAreOfferedToAdministratorsOnly) {
    AmfLongMap<ItemUpgrade> upgrades;
    // Field 1 is the item that can be upgraded and field 8 marks the upgrade as one for
    // administrators. Upgrade 3 leaves the mark out and counts as open to everyone.
    upgrades[1] = bagWith<ItemUpgrade>({{1, 40}, {8, true}});
    upgrades[2] = bagWith<ItemUpgrade>({{1, 41}, {8, false}});
    upgrades[3] = bagWith<ItemUpgrade>({{1, 42}});
    store(&World::setItemUpgrades, std::move(upgrades));
    for (bool admin : {false, true}) {
        world->getUserVO()->setAdmin(admin);
        // The expected value is the flag itself: item 40 has an upgrade for an administrator and
        // none for another user.
        EXPECT_EQ(world->findItemUpgrades(40), admin);
        EXPECT_TRUE(world->findItemUpgrades(41));
        EXPECT_TRUE(world->findItemUpgrades(42));
        EXPECT_FALSE(world->findItemUpgrades(43));
    }
    // The flag is set on the user directly and not through store(), so the test puts it back
    // itself.
    world->getUserVO()->setAdmin(false);
}

}  // namespace
}  // namespace qm::test
