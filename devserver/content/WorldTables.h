#pragma once
// The pieces the table writers of the generated world share: records checked against their
// table's field list, plain value objects, the item template of a stacked or simple item, and
// the writers of each part of the world (one source file per part: areas, farms, items, fights,
// dragons, shops, clans, characters, services), called by buildTables in their order.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/ContentWriter.h"

namespace qm::devcontent::tables {

using core::Amf;
using core::AmfKind;
using Members = std::vector<std::pair<std::string, Amf>>;
using Tables = std::map<std::string, Amf>;

/// An empty AMF object (an array with members only).
Amf object();

// Writes records of the field-bag tables through their field lists, so a key cannot be misspelt
// and a value cannot be of another kind than its reader takes.
class Records {
public:
    explicit Records(const FieldCatalog& fields) : m_fields(&fields) {}
    /// Records left unchecked: the same members, for reading the world's facts where the field
    /// lists are not at hand (the generator checked them when it wrote the content).
    static Records unchecked() { return Records(); }

    /// The record of the members; throws std::logic_error on a key the table lacks or a value of
    /// another kind than its field's.
    Amf make(const std::string& table, const Members& members) const;

private:
    Records() = default;
    const FieldCatalog* m_fields = nullptr;
};

/// Value-object records (not field bags) are written from one member table per type.
Amf plain(const Members& members);

void put(Amf& table, int id, Amf record);

/// Adds the members of a checked record to a record written before (a member of both takes the
/// new value).
void addMembers(Amf& record, const Amf& from);

// The skill groups of the generated skills, and the item kind of the healer's kit.
constexpr int kStrengthSkillGroup = 1;
constexpr int kDefenceSkillGroup = 2;
constexpr int kHealerItemKindId = 99;
constexpr int kDoubleHand = 2;  // "enum" "weaponType" "doubleHand"

/// The 64 x 64 icon of a generated template, served under a path that the resource manager reads
/// from the content folder.
std::string itemPicturePath(int specId);

/// An item template of the kind ("itemKinds" id) that names what it is, of level, quality and
/// trend 1, with its picture and the extra fields.
Amf simpleItemTemplate(int id, int kindId, const std::string& title, const std::string& description,
                       const Members& extra);

/// The first quest's goal points at the quest NPC's link with the "talk" icon.
std::string questGoalHilights(int linkId);

/// The dragon settings: the summon condition fails, with its reason, for a character without a
/// dragon.
Amf dragonSettingsRecord(const Records& r);

/// A field of a written row with its named setter, so that a row is built as
/// `Row().setId(1).setTitle("…")` and reads without its struct.
#define QM_ROW_FIELD(Type, name, setter) \
    Type name{};                         \
    auto& setter(Type value) {           \
        name = std::move(value);         \
        return *this;                    \
    }

/// A location beside the generated ring (the mill, the sea, the port, the sea battles): its map
/// point (a titled one carries its map caption), its movies (front: the location's own when
/// empty), its loading picture (0: none), the intro and ambient sounds, the zones and the picture.
struct SideAreaRow {
    QM_ROW_FIELD(int, id, setId)
    QM_ROW_FIELD(std::string, title, setTitle)
    QM_ROW_FIELD(int, mapId, setMapId)
    QM_ROW_FIELD(double, mapPosX, setMapPosX)
    QM_ROW_FIELD(double, mapPosY, setMapPosY)
    QM_ROW_FIELD(bool, mapTitled, setMapTitled)
    QM_ROW_FIELD(std::string, front, setFront)
    QM_ROW_FIELD(int, preloader, setPreloader)
};
void putSideArea(Tables& t, const Records& r, const SideAreaRow& row);

/// The world's size: the small world, or the large one of the loading benchmark.
struct WorldSize {
    bool large = false;
    int areaCount = 4;
    int botCount = 3;
    int offerCount = 0;
    int questCount = 2;
};

// ---- areas (AreaContent.cpp) ----
void buildAreasAndLinks(Tables& t, const Records& r, const WorldSize& w);
void buildAreaPictures(Tables& t, const Records& r, const WorldSize& w);
void buildYardAndMill(Tables& t, const Records& r, int areaCount);
void buildSeaBattle(Tables& t, const Records& r, int areaCount);
void buildPort(Tables& t, const Records& r, int areaCount);
void buildCapital(Tables& t, const Records& r, int areaCount);  // CapitalContent.cpp
void buildWorldMap(Tables& t, const Records& r);

// ---- farms and crafts (FarmContent.cpp) ----
void buildFarming(Tables& t, const Records& r);
void buildCrafting(Tables& t, const Records& r);
void buildGatheringFarms(Tables& t, const Records& r);
void buildMinerFarms(Tables& t, const Records& r);
void buildGardenFarm(Tables& t, const Records& r);
void buildContestedFarms(Tables& t, const Records& r, int areaCount);

// ---- items (ItemContent.cpp) ----
void buildItems(Tables& t, const Records& r, const WorldSize& w);
void buildUniqueItem(Tables& t, const Records& r);
void buildEnchanting(Tables& t, const Records& r);
void buildCollections(Tables& t, const Records& r);
void buildActionScrolls(Tables& t);
void buildPartyLootItems(Tables& t);
void buildEquipmentServices(Tables& t, const Records& r);
void buildFashions(Tables& t, const Records& r);

// ---- bots, spells and fights (FightContent.cpp) ----
void buildBots(Tables& t, const Records& r, const WorldSize& w);
void buildSpells(Tables& t, const Records& r, const WorldSize& w);
void buildFightTables(Tables& t);
void buildQueues(Tables& t, const Records& r);

// ---- dragons and mounts (DragonContent.cpp) ----
void buildDragons(Tables& t, const Records& r);
void buildMountsAndDragonform(Tables& t, const Records& r);

// ---- shops and payments (ShopContent.cpp) ----
void buildShops(Tables& t, const Records& r, const WorldSize& w);
void buildBank(Tables& t, const Records& r);
void buildBonuses(Tables& t, const Records& r);

// ---- clans (ClanContent.cpp) ----
void buildClans(Tables& t, const Records& r);
void buildShipyard(Tables& t, const Records& r);

// ---- characters: quests, levels, ranks, looks, skills (CharacterContent.cpp) ----
void buildQuestsAndLevels(Tables& t, const Records& r, const WorldSize& w);
void buildRanksAndMoney(Tables& t, const Records& r);
void buildLooks(Tables& t, const Records& r);
void buildSkills(Tables& t, const Records& r, const WorldSize& w);

// ---- services: chat, moderation, settings, notices, healing, games, curses, help
// (ServiceContent.cpp) ----
void buildChatAndModeration(Tables& t, const Records& r);
void buildSettings(Tables& t, const Records& r);
void buildNotices(Tables& t, const Records& r);
void buildHealing(Tables& t, const Records& r);
void buildMiniGames(Tables& t, const Records& r);
void buildCurses(Tables& t, const Records& r);
void buildHelp(Tables& t, const Records& r);

}  // namespace qm::devcontent::tables
