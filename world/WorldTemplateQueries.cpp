// Template queries: records found by a field other than their key (linear scans in key order),
// and the slot mask index.

#include "records/HtmlColor.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Answers lookups over the static tables in m_data by something other than the record key.
// Single-match queries walk a table and return the first hit, as a pointer into the table or null;
// the collection and tutorial queries gather every hit. Slots by mask and recipes by item go
// through indexes filled on first use, kept in mutable members so that const queries can fill
// them. The pointers handed out and those in the indexes lead to the tables' own records, so they
// hold only until the table is replaced.
constexpr PropertyBag::Field kLevelLevel = 2;             // "levels" "level", int
constexpr PropertyBag::Field kClanLevelLevel = 1;         // "clanLevels" "level", int
constexpr PropertyBag::Field kFightStandType = 4;         // "stands" "type", int
constexpr PropertyBag::Field kDragonRankLevel = 4;        // "dragonRanks" "level", int
constexpr PropertyBag::Field kRecomendedItemTplId = 0;    // "recomendedItems" "itemTplId", int
constexpr PropertyBag::Field kSmileId = 0;                // "smiles" "id", int
constexpr PropertyBag::Field kCatacombMapId = 0;          // "catacombMaps" "id", int
constexpr PropertyBag::Field kCatacombMapEventId = 5;     // "catacombMaps" "eventId", int
constexpr PropertyBag::Field kChatChannelChannel = 1;     // "chatChannels" "channel", int
constexpr PropertyBag::Field kSkinTintColor = 1;          // "skinTints" "color", HtmlColor
constexpr PropertyBag::Field kRecipeItemTplId = 3;        // "recipes" "itemTplId", int
constexpr PropertyBag::Field kFightSoundTitle = 1;         // "fightSoundsMobile" "title", string
constexpr PropertyBag::Field kFightSoundFile = 3;          // "fightSoundsMobile" "fileDesktop", string
constexpr PropertyBag::Field kItemUpgradeItemTplId = 1;   // "itemUpgrades" "itemTplId", int
constexpr PropertyBag::Field kItemUpgradeAdmin = 8;       // "itemUpgrades" "admin", bool
constexpr PropertyBag::Field kCollectionId = 2;           // "collections" "id", int
constexpr PropertyBag::Field kCollectionItems = 4;        // "collections" "items", AmfMap<int>
constexpr PropertyBag::Field kCollectionTargetItem = 5;   // "collections" "targetItem", int
constexpr PropertyBag::Field kTutorialTipTutorialId = 3;  // "clientTutorialTips" "tutorialId"

/// The first record of the table (key order) that matches; null when none.
template <class Table, class Match>
const typename Table::mapped_type* firstRecordWhere(const Table& table, Match match) {
    // The entry is bound by reference so that the address returned is the record's own in the
    // table, not that of a loop copy.
    for (const auto& entry : table)
        if (match(entry.second)) return &entry.second;
    return nullptr;
}

/// The first bag record whose int field has the value.
template <class Table>
const typename Table::mapped_type* firstWithInt(const Table& table, PropertyBag::Field field, int value) {
    // When several records share the value, the one with the lowest key wins.
    return firstRecordWhere(table,
                            [&](const auto& record) { return record.m_fields.getInt(field) == value; });
}

}  // namespace

const Level* World::findLevel(int level) const {
    return firstWithInt(m_data.levels, kLevelLevel, level);
}

const ClanLevel* World::findClanLevel(int level) const {
    return firstWithInt(m_data.clanLevels, kClanLevelLevel, level);
}

const FightStand* World::findFightStandByType(int type) const {
    return firstWithInt(m_data.stands, kFightStandType, type);
}

const DragonRank* World::findDragonRankByLevel(int level) const {
    return firstWithInt(m_data.dragonRanks, kDragonRankLevel, level);
}

const RecomendedItem* World::findRecomendedItem(int itemTplId) const {
    return firstWithInt(m_data.recomendedItems, kRecomendedItemTplId, itemTplId);
}

const Smile* World::findSmileById(int id) const {
    return firstWithInt(m_data.smiles, kSmileId, id);
}

const ChatChannel* World::findChatChannel(const std::string& name) const {
    // The table keeps the channel as a number, so the name is turned into one through the
    // "chatChannel" enum, once, before the scan starts.
    return firstWithInt(m_data.chatChannels, kChatChannelChannel, getEnumValue("chatChannel", name));
}

const SkinTint* World::findSkinTintByColor(int color) const {
    return firstRecordWhere(m_data.skinTints, [color](const SkinTint& tint) {
        // The cast makes the comparison unsigned: a colour passed as -1 is compared as 0xFFFFFFFF.
        return tint.m_fields.getColor(kSkinTintColor).value == static_cast<std::uint32_t>(color);
    });
}

const Part* World::findPartByCode(int code) const {
    return firstRecordWhere(m_data.parts, [code](const Part& part) { return part.getCode() == code; });
}

const Slot* World::findSlotByDragonMask(int mask) const {
    // The whole mask is compared, not its bits: asking for 3 does not find a slot whose dragon
    // mask is 1. The dragon form, mount and ship queries work the same way.
    return firstRecordWhere(m_data.slots, [mask](const Slot& slot) { return slot.getDragonMask() == mask; });
}

const Slot* World::findSlotByDragonFormMask(int mask) const {
    return firstRecordWhere(m_data.slots,
                            [mask](const Slot& slot) { return slot.getDragonFormMask() == mask; });
}

const Slot* World::findSlotByMountMask(int mask) const {
    return firstRecordWhere(m_data.slots, [mask](const Slot& slot) { return slot.getMountMask() == mask; });
}

const Slot* World::findSlotByShipMask(int mask) const {
    return firstRecordWhere(m_data.slots, [mask](const Slot& slot) { return slot.getShipMask() == mask; });
}

const MountEffectOffset* World::findMountEffectOffset(const std::string& animLabel, int gender) const {
    return firstRecordWhere(m_data.mountEffectsOffset, [&](const MountEffectOffset& offset) {
        // Both must match; the cheap gender test comes first, so labels are compared only for
        // records of the right gender.
        return offset.getGender() == gender && offset.getAnimLabel() == animLabel;
    });
}

const DragonformEffectOffset* World::findDragonformEffectOffset(const std::string& animLabel) const {
    return firstRecordWhere(m_data.dragonformEffectsOffset, [&](const DragonformEffectOffset& offset) {
        return offset.getAnimLabel() == animLabel;
    });
}

std::string World::findFightSoundFile(const std::string& title) const {
    const FightSoundMobile* sound = firstRecordWhere(m_data.fightSoundsMobile, [&](const FightSoundMobile& entry) {
        return entry.m_fields.getString(kFightSoundTitle) == title;
    });
    // An unknown title gives the same empty string as a record whose file field is empty.
    return sound ? sound->m_fields.getString(kFightSoundFile) : std::string();
}

const TutorialTip* World::getClientTutorialTip(const std::string& name) const {
    // This table is keyed by the name itself, so no scan is needed.
    auto it = m_data.clientTutorialTips.find(name);
    return it == m_data.clientTutorialTips.end() ? nullptr : &it->second;
}

int World::findCatacombMapIdByEvent(int eventId) const {
    const CatacombMap* map = firstWithInt(m_data.catacombMaps, kCatacombMapEventId, eventId);
    // 0 stands for "no map has this event".
    return map ? map->m_fields.getInt(kCatacombMapId) : 0;
}

std::vector<const Recipe*> World::findRecipeByItemTpl(int itemTplId) const {
    // The flag decides, not the emptiness of the index, so an empty "recipes" table is scanned
    // once and not at every call. Storing the table has to reset the flag, or the old pointers
    // would stay in use.
    if (!m_data.m_recipesIndexed) {
        // Entries of an earlier build point to records of a replaced table; appending without
        // clearing would mix them with the new ones.
        m_data.m_recipesByTpl.clear();
        for (const auto& entry : m_data.recipes)
            m_data.m_recipesByTpl[entry.second.m_fields.getInt(kRecipeItemTplId)].push_back(&entry.second);
        m_data.m_recipesIndexed = true;
    }
    const auto found = m_data.m_recipesByTpl.find(itemTplId);
    // The list is returned as a copy the caller may change, but its pointers still lead into the
    // table.
    return found == m_data.m_recipesByTpl.end() ? std::vector<const Recipe*>() : found->second;
}

std::list<const TutorialTip*> World::findTutorialTips(const std::string& tutorialId) const {
    std::list<const TutorialTip*> tips;
    // The tips keep the table's key order; the list stays empty when none belongs to the tutorial.
    for (const auto& entry : m_data.clientTutorialTips)
        if (entry.second.m_fields.getString(kTutorialTipTutorialId) == tutorialId)
            tips.push_back(&entry.second);
    return tips;
}

std::unordered_set<int> World::findCollectionsByItem(int itemTplId) const {
    std::unordered_set<int> ids;
    for (const auto& entry : m_data.collections) {
        const PropertyBag& collection = entry.second.m_fields;
        // Only the values of the items map are item template ids to compare; its keys play no
        // part.
        for (const auto& item : collection.getIntMap(kCollectionItems)) {
            if (item.second != itemTplId) continue;
            ids.insert(collection.getInt(kCollectionId));
            // One hit settles this collection, so the rest of its items are skipped.
            break;
        }
    }
    return ids;
}

std::unordered_set<int> World::findCollectionsByTargetItem(int itemTplId) const {
    std::unordered_set<int> ids;
    for (const auto& entry : m_data.collections) {
        const PropertyBag& collection = entry.second.m_fields;
        if (collection.getInt(kCollectionTargetItem) == itemTplId)
            ids.insert(collection.getInt(kCollectionId));
    }
    return ids;
}

bool World::findItemUpgrades(int itemTplId) {
    const bool admin = getUserVO()->isAdmin();
    for (const auto& entry : m_data.itemUpgrades) {
        const PropertyBag& upgrade = entry.second.m_fields;
        if (upgrade.getInt(kItemUpgradeItemTplId) != itemTplId) continue;
        // An upgrade reserved for admins does not end the search for other players: an item with
        // one admin upgrade and one open upgrade gives true for everybody, an item with only the
        // admin one gives true for admins alone.
        if (admin || !upgrade.getBool(kItemUpgradeAdmin)) return true;
    }
    return false;
}

const std::map<int, const Slot*>& World::slotsByMask() const {
    std::map<int, const Slot*>& index = m_data.m_slotsByMask;
    // Emptiness is the only sign that the index must be built, so it has to be emptied whenever
    // "slots" is replaced; otherwise it would go on pointing to the old records.
    if (index.empty()) {
        // Slots with mask 0 are left out. Of two slots with the same mask the later key overwrites
        // the earlier, so here the last one wins, unlike in the scans above.
        for (const auto& entry : m_data.slots)
            if (entry.second.getMask() != 0) index[entry.second.getMask()] = &entry.second;
    }
    return index;
}

const Slot* World::findSlotByMask(int mask) const {
    const auto& index = slotsByMask();
    auto it = index.find(mask);
    return it == index.end() ? nullptr : it->second;
}

std::vector<const Slot*> World::findSlotsByMaskBits(int bits) const {
    std::vector<const Slot*> slots;
    // A slot qualifies when it has every bit asked for: bits 5 takes mask 7 (7 & 5 is 5) but not
    // mask 4 (4 & 5 is 4). Bits 0 takes every indexed slot. The result is in ascending mask order.
    for (const auto& entry : slotsByMask())
        if ((entry.first & bits) == bits) slots.push_back(entry.second);
    return slots;
}
