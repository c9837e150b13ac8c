// Template titles by table key and id, and the named integer constants.

#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "world/World.h"

namespace {

// "logConst" field 0 "actCode": action name -> code.
constexpr PropertyBag::Field kLogConstActCode = 0;

// Detects a callable getTitle(). The test is made on a const reference, so a getTitle() that is
// not const does not count and the type falls through to the next case in titleOf.
template <class T, class = void>
struct HasTitleMember : std::false_type {};
template <class T>
struct HasTitleMember<T, std::void_t<decltype(std::declval<const T&>().getTitle())>> : std::true_type {};

// Detects a static fieldList() that can be called without arguments, which marks a record that
// keeps its values in m_fields.
template <class T, class = void>
struct HasFieldList : std::false_type {};
template <class T>
struct HasFieldList<T, std::void_t<decltype(T::fieldList())>> : std::true_type {};

/// A record's "title": the member of a value class, the field of a bag record's field list; ""
/// for a record type that has neither yet.
template <class T>
std::string titleOf(const T& record) {
    // The member wins when a type has both. The branches must be "if constexpr": the discarded
    // ones are not instantiated, so a value class without m_fields still compiles.
    if constexpr (HasTitleMember<T>::value) {
        return record.getTitle();
    } else if constexpr (HasFieldList<T>::value) {
        // The field list turns the name "title" into an index, and the record's values are stored
        // under that index, so the look-up takes two steps.
        const records::FieldSpec* row = records::findField(T::fieldList(), "title");
        if (!row) return std::string();
        // Uses find because the record is const and may simply not carry the field; a missing
        // title then reads as "".
        auto it = record.m_fields.find(row->index);
        if (it == record.m_fields.end()) return std::string();
        // A null result from the cast is treated like a missing field, so the caller gets ""
        // instead of a null dereference.
        const std::string* title = core::fieldCast<std::string>(&it->second);
        return title ? *title : std::string();
    } else {
        (void)record;
        // Such a record still counts as found: titleIn returns true with an empty title, and
        // getTemplateTitle then returns "" and not its InvalidTemplate text.
        return std::string();
    }
}

using TitleLookup = bool (*)(const World& world, const WorldStaticData& data, int id, std::string& title);

// The table is a template argument, not a run-time one, so every instantiation has the plain
// TitleLookup type although the maps hold different record types. That is what lets them share one
// dispatch table.
template <class Map, Map WorldStaticData::*member>
bool titleIn(const World&, const WorldStaticData& data, int id, std::string& title) {
    const Map& table = data.*member;
    auto it = table.find(id);
    // False means that the id is absent, and title is left untouched. A record that exists with an
    // empty title returns true.
    if (it == table.end()) return false;
    title = titleOf(it->second);
    return true;
}

// Ranks are fetched through a World method and not from a map member, so titleIn cannot serve
// them. This look-up is the reason why TitleLookup carries the world as well as the data.
bool reputationRankTitle(const World& world, const WorldStaticData&, int id, std::string& title) {
    const ReputationRank* rank = world.getReputationRank(id);
    if (!rank) return false;
    title = titleOf(*rank);
    return true;
}

// The key is given apart from the member, so a member can be renamed without changing the string
// that callers pass. decltype supplies the map type that titleIn needs to accept the member
// pointer.
#define QM_TITLED(key, member) \
    { key, &titleIn<decltype(WorldStaticData::member), &WorldStaticData::member> }

const std::unordered_map<std::string, TitleLookup>& titledTables() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. A key written twice would silently keep one of its entries, so keep the keys unique.
    static const std::unordered_map<std::string, TitleLookup> tables = {
        QM_TITLED("tasks", tasks),
        QM_TITLED("taskGoals", taskGoals),
        QM_TITLED("areas", areas),
        QM_TITLED("areaLinks", areaLinks),
        QM_TITLED("botTpls", botTpls),
        QM_TITLED("levels", levels),
        QM_TITLED("ranks", ranks),
        QM_TITLED("ranks2", ranks2),
        QM_TITLED("itemTpls", itemTpls),
        QM_TITLED("spells", spells),
        QM_TITLED("dmgTypes", dmgTypes),
        QM_TITLED("stands", stands),
        QM_TITLED("itemKinds", itemKinds),
        QM_TITLED("itemSubtypes", itemSubtypes),
        QM_TITLED("itemTypes", itemTypes),
        QM_TITLED("itemCategories", itemCategories),
        QM_TITLED("skillGroups", skillGroups),
        QM_TITLED("queueTpls", queueTpls),
        QM_TITLED("personalSpells", personalSpells),
        QM_TITLED("spellGroups", spellGroups),
        QM_TITLED("taskTypes", taskTypes),
        QM_TITLED("npcs", npcs),
        QM_TITLED("areaObjects", areaObjects),
        QM_TITLED("qualities", qualities),
        QM_TITLED("events", events),
        QM_TITLED("eventGroups", eventGroups),
        QM_TITLED("eventCounters", eventCounters),
        QM_TITLED("trends", trends),
        QM_TITLED("reputations", reputations),
        {"reputationRanks", &reputationRankTitle},
        QM_TITLED("repairTypes", repairTypes),
        QM_TITLED("collections", collections),
        QM_TITLED("collectionTypes", collectionTypes),
        QM_TITLED("queueTeams", queueTeams),
        QM_TITLED("mountTpls", mountTpls),
        QM_TITLED("npcItemGroups", npcItemGroups),
        QM_TITLED("profs", profs),
        QM_TITLED("recipes", recipes),
        QM_TITLED("recipeGroups", recipeGroups),
        QM_TITLED("subareas", subareas),
        QM_TITLED("itemGroups", itemGroups),
        QM_TITLED("moneyTypes", moneyTypes),
        QM_TITLED("farmPointGroups", farmPointGroups),
        QM_TITLED("farmPointTypes", farmPointTypes),
        QM_TITLED("kinds", kinds),
        QM_TITLED("houses", houses),
        QM_TITLED("helpParts", helpParts),
        QM_TITLED("helpChapters", helpChapters),
        QM_TITLED("helpSections", helpSections),
        QM_TITLED("punishmentTypes", punishmentTypes),
        QM_TITLED("partyDropModes", partyDropModes),
        QM_TITLED("giftTpls", giftTpls),
        QM_TITLED("instanceTpls", instanceTpls),
    };
    return tables;
}

#undef QM_TITLED

// A missing group and a missing name both give 0, which a caller cannot tell from a constant whose
// value really is 0.
int valueIn(const AmfMap<AmfMap<int>>& table, const std::string& group, const std::string& name) {
    auto groupIt = table.find(group);
    if (groupIt == table.end()) return 0;
    auto it = groupIt->second.find(name);
    return it == groupIt->second.end() ? 0 : it->second;
}

/// The first name in byte order whose value is the given one.
std::string nameIn(const AmfMap<int>& constants, int value) {
    // The maps are keyed by name, so going from value to name is a linear scan. With "A" = 1 and
    // "B" = 1, the value 1 gives "A"; a value that no entry has gives "".
    for (const auto& entry : constants)
        if (entry.second == value) return entry.first;
    return std::string();
}

// Finds the group first and then hands its map to the overload above. An unknown group and an
// unknown value both end as "".
std::string nameIn(const AmfMap<AmfMap<int>>& table, const std::string& group, int value) {
    auto groupIt = table.find(group);
    return groupIt == table.end() ? std::string() : nameIn(groupIt->second, value);
}

}  // namespace

// Never fails outright: an unknown key and an unknown id both yield a marker text that names the
// key but not the id. Asking "tasks" for an id it lacks gives "InvalidTemplate: tasks".
std::string World::getTemplateTitle(const std::string& key, int id) const {
    const auto& tables = titledTables();
    auto it = tables.find(key);
    std::string title;
    // The end check has to come first, because the second half calls through the iterator.
    if (it != tables.end() && it->second(*this, m_data, id, title)) return title;
    return "InvalidTemplate: " + key;
}

int World::getEnumValue(const std::string& group, const std::string& name) const {
    // This group is answered from the dragonform settings and returns before enumTable is
    // consulted, so an enumTable group of the same name would not be read here. An unknown mask
    // name gives 0, like any other constant.
    if (group == "dragonformSlotMask") {
        const AmfMap<int>& masks =
            m_data.dragonformSettings.m_fields.getIntMap(DragonformSettings::kSlotMask);
        auto it = masks.find(name);
        return it == masks.end() ? 0 : it->second;
    }
    return valueIn(m_data.enumTable, group, name);
}

std::string World::getEnumName(const std::string& group, int value) const {
    return nameIn(m_data.enumTable, group, value);
}

// Returns copies in the map's own order, so the list does not depend on the table afterwards. An
// unknown group gives an empty list.
std::vector<std::string> World::getEnumNames(const std::string& group) const {
    std::vector<std::string> names;
    auto it = m_data.enumTable.find(group);
    if (it != m_data.enumTable.end())
        for (const auto& entry : it->second) names.push_back(entry.first);
    return names;
}

// Follows the same rule as the enum look-up, on a separate table: 0 stands for an unknown group or
// name as well as for a real zero.
int World::getFightConst(const std::string& group, const std::string& name) const {
    return valueIn(m_data.fightConst, group, name);
}

// When several constants of the group share the value, the name that sorts first is returned, so
// going from name to value and back may end at a different name.
std::string World::getFightConstName(const std::string& group, int value) const {
    return nameIn(m_data.fightConst, group, value);
}

std::string World::getClanConstName(const std::string& group, int value) const {
    return nameIn(m_data.clanConst, group, value);
}

// The log codes form a single map inside a record field, with no group level, so the two-argument
// nameIn is called directly. A code without a name gives "".
std::string World::getLogConstName(int code) const {
    return nameIn(m_data.logConst.m_fields.getIntMap(kLogConstActCode), code);
}
