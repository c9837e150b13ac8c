// The static data store: the generated setters and accessors of every table of
// world/StaticTables.def, the setters that also build an index or a file, and the derived
// indexes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/ResourceManager.h"
#include "world/World.h"
#include "world/WorldTableStores.h"

namespace {

// "areaBots" fields.
constexpr PropertyBag::Field kAreaBotAreaId = 1;    // "areaId", int
constexpr PropertyBag::Field kAreaBotBotTplId = 2;  // "botTplId", int
// "menuButtons" field 3 "level", int.
constexpr PropertyBag::Field kMenuButtonLevel = MenuButton::kLevel;

/// Stores the table in place of the old one, which the resource worker frees (freeing a table of
/// many records would stall the frame).
unsigned long g_tableStores = 0;

template <class Table>
void replaceTable(Table& stored, Table&& table) {
    ++g_tableStores;
    auto old = std::make_shared<Table>(std::move(stored));
    stored = std::move(table);
    ResourceManager::getInstance()->releaseInBackground(std::move(old));
}

template <class Map, class Key>
const typename Map::mapped_type* findIn(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

unsigned long WorldTables::storeCount() {
    return g_tableStores;
}

#define QM_STATIC_SETTER_PLAIN(Suffix, Kind, Record, member)              \
    void World::set##Suffix(QM_STATIC_CONTAINER(Kind, Record) && table) { \
        replaceTable(m_data.member, std::move(table));                    \
    }
#define QM_STATIC_SETTER_CUSTOM(Suffix, Kind, Record, member)
#define QM_STATIC_SETTER_EXTERNAL(Suffix, Kind, Record, member)
#define QM_STATIC_ACCESS_NONE(Suffix, Kind, Record, Name, member)
#define QM_STATIC_ACCESS_ID(Suffix, Kind, Record, Name, member) \
    const Record* World::get##Name(int id) const {              \
        return findIn(m_data.member, id);                       \
    }
#define QM_STATIC_ACCESS_NAME(Suffix, Kind, Record, Name, member)   \
    const Record* World::get##Name(const std::string& name) const { \
        return findIn(m_data.member, name);                         \
    }
#define QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name, member)         \
    const QM_STATIC_CONTAINER(Kind, Record) & World::get##Suffix() const { \
        return m_data.member;                                              \
    }
#define QM_STATIC_ACCESS_ID_WHOLE(Suffix, Kind, Record, Name, member) \
    QM_STATIC_ACCESS_ID(Suffix, Kind, Record, Name, member)           \
    QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name, member)
#define QM_STATIC_ACCESS_NAME_WHOLE(Suffix, Kind, Record, Name, member) \
    QM_STATIC_ACCESS_NAME(Suffix, Kind, Record, Name, member)           \
    QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name, member)
#define QM_STATIC_ACCESS_RECORD(Suffix, Kind, Record, Name, member) \
    const Record& World::get##Name() const {                        \
        return m_data.member;                                       \
    }
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    QM_STATIC_SETTER_##Store(Suffix, Kind, Record, member)                      \
        QM_STATIC_ACCESS_##Access(Suffix, Kind, Record, Name, member)
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE

void World::setBadges(AmfLongMap<Badge>&& table) {
    replaceTable(m_data.badges, std::move(table));
}

void World::setAreaBots(AmfLongMap<AreaBot>&& table) {
    replaceTable(m_data.areaBots, std::move(table));
    // The index keeps the pairs of earlier stores until the session is reset.
    for (const auto& entry : m_data.areaBots) {
        const PropertyBag& bot = entry.second.m_fields;
        m_data.m_areaBotTplIds[bot.getInt(kAreaBotAreaId)].insert(bot.getInt(kAreaBotBotTplId));
    }
}

void World::setAreaLinks(AmfLongMap<AreaLink>&& table) {
    replaceTable(m_data.areaLinks, std::move(table));
    indexAreaLinks();
}

void World::setSlots(AmfLongMap<Slot>&& table) {
    // The slot mask index points into the table being replaced: it is built anew on next use.
    m_data.m_slotsByMask.clear();
    replaceTable(m_data.slots, std::move(table));
}

void World::setRecipes(AmfLongMap<Recipe>&& table) {
    // The index points into the table being replaced: it is built anew on next use.
    m_data.m_recipesByTpl.clear();
    m_data.m_recipesIndexed = false;
    replaceTable(m_data.recipes, std::move(table));
}

void World::setIntroVideos(AmfLongMap<IntroVideo>&& table) {
    replaceTable(m_data.introVideos, std::move(table));
    // The resource manager writes the list file; a failed write leaves the table stored.
    ResourceManager::getInstance()->saveIntroVideos(m_data.introVideos);
}

void World::setNpcItems(AmfLongMap<NpcItem>&& table) {
    // The index points into the table being replaced: empty it until the next indexNpcItems.
    m_data.m_npcItemIndex.clear();
    m_data.m_npcItemsByTpl.clear();
    replaceTable(m_data.npcItems, std::move(table));
}

void World::indexNpcItems() {
    m_data.m_npcItemIndex.clear();
    m_data.m_npcItemsByTpl.clear();
    for (const auto& entry : m_data.npcItems) {
        const PropertyBag& item = entry.second.m_fields;
        const int itemTplId = item.getInt(NpcItem::kItemTplId);
        m_data.m_npcItemIndex[item.getInt(NpcItem::kNpcId)][itemTplId].push_back(&entry.second);
        m_data.m_npcItemsByTpl[itemTplId].push_back(&entry.second);
    }
}

void World::resetMenuButtonLevel(const std::string& code) {
    auto it = m_data.menuButtons.find(code);
    if (it != m_data.menuButtons.end()) it->second.m_fields.setInt(kMenuButtonLevel, 0);
}

const ReputationRank* World::getReputationRank(int id) const {
    return m_data.reputationRanks.getRank(id);
}
