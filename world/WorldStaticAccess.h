// World's members over the static game data, included inside class World (no include guard).
// The setters and accessors of every table come from world/StaticTables.def:
//   void set<Suffix>(Container&&)  moves the delivered table in (the argument is left empty);
//   const Record* get<Name>(int id / const std::string& name) const  the record, null if absent;
//   const Container& get<Suffix>() const, const Record& get<Name>() const  the whole table.
// Pointers and references stay valid until the table is stored again or the session is reset.

public:
#define QM_STATIC_SETTER_PLAIN(Suffix, Kind, Record) \
    void set##Suffix(QM_STATIC_CONTAINER(Kind, Record) && table);
#define QM_STATIC_SETTER_CUSTOM QM_STATIC_SETTER_PLAIN
#define QM_STATIC_SETTER_EXTERNAL(Suffix, Kind, Record)
#define QM_STATIC_ACCESS_NONE(Suffix, Kind, Record, Name)
#define QM_STATIC_ACCESS_ID(Suffix, Kind, Record, Name) const Record* get##Name(int id) const;
#define QM_STATIC_ACCESS_NAME(Suffix, Kind, Record, Name) \
    const Record* get##Name(const std::string& name) const;
#define QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name) \
    const QM_STATIC_CONTAINER(Kind, Record) & get##Suffix() const;
#define QM_STATIC_ACCESS_ID_WHOLE(Suffix, Kind, Record, Name) \
    QM_STATIC_ACCESS_ID(Suffix, Kind, Record, Name) QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name)
#define QM_STATIC_ACCESS_NAME_WHOLE(Suffix, Kind, Record, Name) \
    QM_STATIC_ACCESS_NAME(Suffix, Kind, Record, Name) QM_STATIC_ACCESS_WHOLE(Suffix, Kind, Record, Name)
#define QM_STATIC_ACCESS_RECORD(Suffix, Kind, Record, Name) const Record& get##Name() const;
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    QM_STATIC_SETTER_##Store(Suffix, Kind, Record) QM_STATIC_ACCESS_##Access(Suffix, Kind, Record, Name)
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
#undef QM_STATIC_ACCESS_RECORD
#undef QM_STATIC_ACCESS_NAME_WHOLE
#undef QM_STATIC_ACCESS_ID_WHOLE
#undef QM_STATIC_ACCESS_WHOLE
#undef QM_STATIC_ACCESS_NAME
#undef QM_STATIC_ACCESS_ID
#undef QM_STATIC_ACCESS_NONE
#undef QM_STATIC_SETTER_EXTERNAL
#undef QM_STATIC_SETTER_CUSTOM
#undef QM_STATIC_SETTER_PLAIN

/// Area id -> ids of the bot templates placed there (every "areaBots" store since the last
/// session reset).
const std::map<int, std::set<int>>& getAreaBotTplIds() const {
    return m_data.m_areaBotTplIds;
}
/// Builds the area-link index from "areaLinks" (called by setAreaLinks).
void indexAreaLinks();
/// Rebuilds the NPC offer index from "npcItems" (after a game load). Until it is built, offer
/// look-ups scan the whole table.
void indexNpcItems();
/// NPC id -> item template id -> the "npcItems" offers of that pair, ascending record id.
const std::unordered_map<int, std::unordered_map<int, std::vector<const NpcItem*>>>& getNpcItemIndex() const {
    return m_data.m_npcItemIndex;
}
/// Sets field 3 "level" of the "menuButtons" entry of that code to 0; an unknown code
/// changes nothing.
void resetMenuButtonLevel(const std::string& code);
/// The rank of that id in "reputationRanks", or null.
const ReputationRank* getReputationRank(int id) const;
/// Installs the world's answers to the expression language (player, areas, settings,
/// constants, conditions and values).
static void installExpressionServices();
/// Installs the world's answers to the widgets (its main screen, the tutorial).
static void installWidgetServices();

// Titles and named constants.
/// The "title" of record `id` of the table `key` (one of the 53 titled tables, compared
/// exactly); "InvalidTemplate: " + key when the key or the id is unknown.
std::string getTemplateTitle(const std::string& key, int id) const;
/// The constant of the "enum" group (the pseudo-group "dragonformSlotMask": the slot masks of
/// "dragonformSettings"); 0 when absent.
int getEnumValue(const std::string& group, const std::string& name) const;
/// The first name (byte order) of the group's constants holding the value; "" when none.
std::string getEnumName(const std::string& group, int value) const;
/// The names of the "enum" group's constants in key order; empty for an unknown group.
std::vector<std::string> getEnumNames(const std::string& group) const;
/// The constant of the "fightConst" group; 0 when absent.
int getFightConst(const std::string& group, const std::string& name) const;
std::string getFightConstName(const std::string& group, int value) const;
std::string getClanConstName(const std::string& group, int value) const;
/// The first action name (byte order) of "logConst" field 0 "actCode" with that code; "".
std::string getLogConstName(int code) const;
