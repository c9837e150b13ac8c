#include "devserver/content/ContentWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/utils/MD5.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ArenaContent.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/CollectionFacts.h"
#include "devserver/content/CurseFacts.h"
#include "devserver/content/HelpFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/AreaObjectFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/MountFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EffectFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/BankFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/LevelFacts.h"
#include "devserver/content/MiniGameFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/ObjectMovies.h"

namespace qm::devcontent {

// ---- field lists ---------------------------------------------------------------------------

bool FieldCatalog::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the field lists " + path;
        return false;
    }
    m_tables.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string table, type, index, key, kind;
        if (!std::getline(cells, table, '\t') || !std::getline(cells, type, '\t') ||
            !std::getline(cells, index, '\t') || !std::getline(cells, key, '\t') ||
            !std::getline(cells, kind)) {
            error = "bad field-list line: " + line;
            return false;
        }
        m_tables[table].push_back({std::atoi(index.c_str()), key, kind});
    }
    if (m_tables.empty()) {
        error = "no field lists in " + path;
        return false;
    }
    return true;
}

const std::vector<FieldRow>* FieldCatalog::rows(const std::string& table) const {
    const auto it = m_tables.find(table);
    return it == m_tables.end() ? nullptr : &it->second;
}

const std::vector<TableKey>& tableKeys() {
    static const std::vector<TableKey> keys = {
#include "TableKeys.inc"
    };
    return keys;
}

std::string tableFile(const std::string& key, const std::string& lang) {
    return key == "translation" ? lang + "/data/translation.amf" : "data/" + key + ".amf";
}

namespace {

using core::Amf;
using core::AmfKind;
using Members = std::vector<std::pair<std::string, Amf>>;

Amf object() {
    return Amf(AmfKind::Array);
}

bool fits(const std::string& kind, const Amf& value) {
    const AmfKind k = value.getKind();
    if (kind.rfind("optional<", 0) == 0) return fits(kind.substr(9, kind.size() - 10), value);
    if (kind == "int") return k == AmfKind::Integer;
    if (kind == "double") return k == AmfKind::Double || k == AmfKind::Integer;
    if (kind == "bool") return k == AmfKind::True || k == AmfKind::False;
    // An expression is a constant or a function node ({"func", ...}).
    if (kind == "ExpressionTree") return k == AmfKind::String || k == AmfKind::Array;
    if (kind == "string" || kind == "HtmlColor") return k == AmfKind::String;
    if (kind.rfind("AmfLongMap<", 0) == 0 || kind.rfind("AmfMap<", 0) == 0) return k == AmfKind::Array;
    return true;  // core::Amf and the like take any value
}

// Writes records of the field-bag tables through their field lists, so a key cannot be misspelt
// and a value cannot be of another kind than its reader takes.
class Records {
public:
    explicit Records(const FieldCatalog& fields) : m_fields(fields) {}

    Amf make(const std::string& table, const Members& members) const {
        const std::vector<FieldRow>* rows = m_fields.rows(table);
        if (rows == nullptr) throw std::logic_error("no field list for table " + table);
        Amf record = object();
        for (const auto& [key, value] : members) {
            const auto row = std::find_if(rows->begin(), rows->end(),
                                          [&, &key = key](const FieldRow& r) { return r.key == key; });
            if (row == rows->end()) throw std::logic_error(table + " has no field " + key);
            if (!fits(row->kind, value)) throw std::logic_error(table + "." + key + " is not a " + row->kind);
            record[key] = value;
        }
        return record;
    }

private:
    const FieldCatalog& m_fields;
};

// Value-object records (not field bags) are written from one member table per type here.
Amf plain(const Members& members) {
    Amf record = object();
    for (const auto& [key, value] : members) record[key] = value;
    return record;
}

void put(Amf& table, int id, Amf record) {
    table[std::to_string(id)] = std::move(record);
}

// The skill groups of the generated skills, and the item kind of the healer's kit.
constexpr int kStrengthSkillGroup = 1;
constexpr int kDefenceSkillGroup = 2;
constexpr int kHealerItemKindId = 99;

const char* const kAreaTitles[] = {"Туманная гавань", "Пепельный лес", "Северный тракт", "Озёрный скит"};

/// The generated slots in their order: the right hand, the body, the head.
struct SlotRow {
    const char* title;
    int id;  // also the slot's "slotMask" value
    int parts;
};
const SlotRow kSlotRows[] = {
    {"Правая рука", kSlotHand, 0}, {"Тело", kSlotBody, kPartBody}, {"Голова", kSlotHead, kPartHead}};

constexpr int kPotionTpl = kPotionItemTpl;
constexpr int kTwoHandedTpl = kTwoHandedItemTpl;
constexpr int kDoubleHand = 2;  // "enum" "weaponType" "doubleHand"

/// The 64 x 64 icon of a generated template, served under a path that the resource manager reads
/// from the content folder.
std::string itemPicturePath(int specId) {
    return "files/items/" + std::to_string(specId) + ".png";
}

/// A kind-4 item template of level, quality and trend 1 with its picture, and the extra fields.
Amf simpleItemTemplate(int id, const std::string& title, const std::string& description,
                       const Members& extra) {
    Amf item = plain({{"id", id},
                      {"title", title},
                      {"picture", itemPicturePath(id)},
                      {"description", description},
                      {"kindId", 4},
                      {"level", 1},
                      {"quality", 1},
                      {"trend", 1}});
    for (const auto& [key, value] : extra) item[key] = value;
    return item;
}

/// The "npcItems" fields of an offer's special facts: its NPC, one unit per purchase, its badge,
/// the best-deal expression, the discount and its picture, and "condBuy" from the minimum level.
void addShopOfferFields(const Records& r, Amf& record, const ShopOffer& offer) {
    Members fields = {{"npcId", offer.npcId}};
    if (offer.single) fields.push_back({"single", true});
    if (offer.badge != 0) fields.push_back({"badge", offer.badge});
    if (offer.condBestDeal[0] != '\0') fields.push_back({"condBestDeal", plain({{"func", offer.condBestDeal}})});
    if (offer.discount != 0) fields.push_back({"discount", offer.discount});
    if (offer.discountBgIcon[0] != '\0') fields.push_back({"discountBgIcon", std::string(offer.discountBgIcon)});
    if (offer.minLevel > 0) {
        const Amf level = plain({{"func", "value.level"}});
        const Amf least = plain({{"func", "value.const"}, {"a.0", offer.minLevel}});
        fields.push_back({"condBuy", plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}})});
    }
    const Amf made = r.make("npcItems", fields);
    for (const auto& [key, value] : made.members()) record[key] = value;
}

/// The template offer N sells: the shared offers' own, then (larger worlds) template N.
int offerItemTpl(int offerId, int itemCount) {
    if (offerId <= static_cast<int>(std::size(kShopOffers))) return kShopOffers[offerId - 1].itemTplId;
    return (offerId - 1) % itemCount + 1;
}

// Every area button of the generated locations has the button type "DarkGreen": its caption is
// drawn in the gradient font's yellow, which reads on that dark face (the default light green
// face carries the dark "title" captions of the text buttons).

/// The button block of a ring link: the link to the next location on the left of the picture,
/// the one back on the right, both in the lower part and apart from the region of the first
/// location.
std::string ringButtonData(int linkId) {
    const int x = linkId % 2 == 1 ? 80 : 700;
    return "{type: button, buttonType: DarkGreen, x: " + std::to_string(x) + ", y: 400}";
}

/// The links bar's grouping: ring and cross links are ways to locations, the NPCs' links "npc",
/// the store "store".
const char* linkGroup(int linkId, int areaCount) {
    if (linkId == storeLinkId(areaCount)) return "store";
    if (areaLinkNpcId(linkId, areaCount) != 0) return "npc";
    return "location";
}

/// The direction icon of a way: the ring runs right and left, up and down; the two links that
/// close the ring are portals, the tiring way a zoom.
const char* linkLocIcon(int linkId, int areaCount) {
    if (linkId == 2 * areaCount - 1 || linkId == 2 * areaCount) return "portal";
    if (linkId <= 2 * areaCount) {
        static const char* const kIcons[] = {"r", "l", "t", "b"};
        return kIcons[(linkId - 1) % 4];
    }
    if (linkId == crossLinkId(areaCount)) return "t";
    if (linkId == tiringLinkId(areaCount)) return "zoom";
    return nullptr;
}

/// The "order" of a link: the two ways of one ring step share it (they differ by direction), the
/// cross link shares the first step's.
int linkListOrder(int linkId, int areaCount) {
    if (linkId <= 2 * areaCount) return (linkId + 1) / 2;
    if (linkId == crossLinkId(areaCount)) return 1;
    return linkId;
}

const char* const kStoreLinkTitle = "Лавка";

/// The first quest's goal points at the quest NPC's link with the "talk" icon.
std::string questGoalHilights(int linkId) {
    return "{type: areaLink, src: " + std::to_string(linkId) + ", status: talk}";
}

}  // namespace

std::string zoneFileBytes() {
    Amf file = object();
    Amf& masks = file["masks"];
    masks.setKind(core::AmfKind::Array);
    for (const ZoneFacts& zone : kZones) {
        std::string fills(static_cast<std::size_t>(zone.subdivs * zone.subdivs), '1');
        for (int cell : zone.emptyCells) fills[static_cast<std::size_t>(cell)] = '0';
        const Amf record = plain({{"name", zone.name},
                                  {"x", zone.x},
                                  {"y", zone.y},
                                  {"width", zone.width},
                                  {"height", zone.height},
                                  {"subdivs", zone.subdivs},
                                  {"color", zone.color},
                                  {"fills", fills}});
        Amf bytes;
        bytes.getByteArray() = record.encodeToVector();
        masks.append(bytes);
    }
    const std::vector<std::uint8_t> bytes = file.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

namespace {

/// The kind (1 or 2) whose world-map location this is; 0 for every other location.
int kindOfMapArea(int areaId) {
    for (int kind = 1; kind <= 2; ++kind)
        if (kindMapArea(kind) == areaId) return kind;
    return 0;
}

/// The farming tables: one profession, its ordinary farm, the farm's points in the first
/// location (drawn from the farm picture, "areaObjects" kFarmPictureId), one seed whose pictures
/// name the states, one improvement, one resource; the items of the seed and of the improvement.
/// The collection a gathering profession's page offers: the herbalist's herbs, the miner's old
/// coins, none for the others.
int farmProfCollectionId(int profId) {
    if (profId == kFarmProfId) return kHerbsCollectionId;
    if (profId == kMinerProfId) return kOldCoinsCollectionId;
    return 0;
}

void buildFarming(std::map<std::string, Amf>& t, const Records& r) {
    for (const FarmProfFacts& prof : kFarmProfs)
        put(t["profs"], prof.id,
            r.make("profs", {{"id", prof.id},
                             {"title", prof.title},
                             {"type", "farm"},
                             {"order", prof.order},
                             {"admin", prof.admin},
                             {"reputationId", prof.reputationId},
                             {"activeDescription", prof.activeDescription},
                             {"description", prof.description},
                             {"link", prof.link},
                             {"collectionId", farmProfCollectionId(prof.id)},
                             {"maxActivePointsFarmId", prof.id == kFarmProfId ? kFarmId : 0}}));
    t["urls"]["profs"] =
        r.make("urls", {{"id", kProfsUrlId}, {"code", "profs"}, {"title", "Профессии"}, {"url", kProfsUrl}});
    put(t["farms"], kFarmId,
        r.make("farms", {{"id", kFarmId},
                         {"profId", kFarmProfId},
                         {"code", kFarmId},
                         {"maxActivePointsCnt", kFarmMaxActivePoints},
                         {"needNet", false},
                         {"watering", false},
                         {"needToolOnStart", false},
                         {"needToolOnGather", false},
                         {"needItemTplId", 0},
                         {"improvement", true},
                         {"improvementDuration", static_cast<double>(kFarmImproveSeconds)},
                         {"seedStatusIcon", "seed"},
                         {"readyStatusIcon", "ready"},
                         {"deadStatusIcon", "dead"},
                         {"useCntCaption", "Грядки"},
                         {"mapIcon", kFarmMapIcon}}));
    put(t["farmPointTypes"], kFarmPointTypeId,
        r.make("farmPointTypes", {{"id", kFarmPointTypeId}, {"title", "Грядка"}, {"quality", 1}}));
    put(t["areaObjects"], kFarmPictureId,
        r.make("areaObjects", {{"swf", kFarmPicturePath}, {"title", "Грядка"}}));
    for (const FarmPointFacts& point : kFarmPoints)
        put(t["farmPoints"], point.id,
            r.make("farmPoints", {{"id", point.id},
                                  {"areaId", point.areaId},
                                  {"farmId", kFarmId},
                                  {"farmPointTypeId", kFarmPointTypeId},
                                  {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                     ", x: " + std::to_string(point.x) +
                                                     ", y: " + std::to_string(point.y) + "}"},
                                  {"farmPointGroupId", 0},
                                  {"place", point.place},
                                  {"resourceId", kFarmResourceId}}));
    put(t["farmSeeds"], kFarmSeedId,
        r.make("farmSeeds", {{"id", kFarmSeedId},
                             {"farmId", kFarmId},
                             {"itemTplId", kFarmSeedItemTpl},
                             {"quality", 1},
                             {"farmPointTypeId", 0},
                             {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                "/grow/grow1#" + std::to_string(kFarmPictureId) + "/ready}"},
                             {"resourceTplId", kFarmSeedResourceTpl},
                             {"duration", static_cast<double>(kFarmSeedDuration)}}));
    put(t["farmImproves"], kFarmImproveId,
        r.make("farmImproves", {{"id", kFarmImproveId},
                                {"farmId", kFarmId},
                                {"itemTplId", kFarmImproveItemTpl},
                                {"quality", 1},
                                {"farmPointTypeId", 0}}));
    const struct {
        int id;
        const char* title;
        const char* description;
    } farmItems[] = {{kFarmSeedItemTpl, "Семена ромашки", "Сеются на грядку."},
                     {kFarmImproveItemTpl, "Удобрение", "Удобряет грядку на час."}};
    for (const auto& item : farmItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.title, item.description,
                               {{"weight", 1},
                                {"tradable", true},
                                {"stacked", true},
                                {"price", item.id == kFarmImproveItemTpl ? kFarmImprovePrice : 2}}));
    put(t["farmResources"], kFarmResourceId,
        r.make("farmResources", {{"id", kFarmResourceId},
                                 {"farmId", kFarmId},
                                 {"itemTplId", kFarmSeedResourceTpl},
                                 {"quality", 1},
                                 {"farmPointTypeId", kFarmPointTypeId}}));
}

/// The crafting tables: the crafting professions, their recipes with ingredients ("order" in
/// their list position), the items of ingredients, results and schemes, the early finish price;
/// the seed window's texts of the farm and its second seed and fertiliser (quality 2; the first
/// fertiliser is of quality 0).
void buildCrafting(std::map<std::string, Amf>& t, const Records& r) {
    for (const CraftProfFacts& prof : kCraftProfs)
        put(t["profs"], prof.id,
            r.make("profs", {{"id", prof.id},
                             {"title", prof.title},
                             {"type", "craft"},
                             {"order", prof.order},
                             {"link", prof.link},
                             {"collectionId", prof.collectionId},
                             {"reputationId", prof.reputationId},
                             {"tabBigPicture", craftTabPicturePath(prof.id)},
                             {"admin", prof.admin}}));
    for (const RecipeFacts& recipe : kRecipes) {
        put(t["recipes"], recipe.id,
            r.make("recipes", {{"id", recipe.id},
                               {"title", recipe.title},
                               {"order", recipeOrderOf(recipe)},
                               {"itemTplId", recipe.itemTplId},
                               {"itemCnt", recipe.itemCnt},
                               {"recipeGroupId", recipeGroupOf(recipe.id)},
                               {"profId", recipe.profId},
                               {"level", 1},
                               {"mastery", 0},
                               {"price", recipe.price},
                               {"moneyType", recipe.moneyType},
                               {"process", static_cast<double>(recipe.process)},
                               {"cooldown", static_cast<double>(recipe.cooldown)},
                               {"description", std::string("Изучите схему, чтобы создавать этот предмет.")},
                               {"activatorTplId", recipe.activatorTplId},
                               {"hideMissing", recipe.hideMissing},
                               {"admin", recipe.admin}}));
        // Written in falling "order": the client sorts each recipe's list.
        int count = 0;
        while (count < 3 && recipe.ingredients[count].itemTplId != 0) ++count;
        for (int i = count - 1; i >= 0; --i)
            put(t["recipeIngredients"], recipeIngredientId(recipe.id, i),
                r.make("recipeIngredients", {{"id", recipeIngredientId(recipe.id, i)},
                                             {"recipeId", recipe.id},
                                             {"order", i + 1},
                                             {"itemTplId", recipe.ingredients[i].itemTplId},
                                             {"amount", recipe.ingredients[i].amount}}));
    }
    for (const RecipeGroupFacts& group : kRecipeGroups)
        put(t["recipeGroups"], group.id,
            r.make("recipeGroups", {{"id", group.id},
                                    {"title", group.title},
                                    {"order", group.order},
                                    {"parentGroupId", group.parentGroupId}}));
    for (const CraftItemFacts& item : kCraftItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.title, item.description,
                               {{"weight", 1},
                                {"tradable", true},
                                {"stacked", true},
                                {"kindId", item.kindId},
                                {"quality", item.quality},
                                {"price", 2}}));
    t["settings"]["finishRecipeCost"] =
        r.make("settings", {{"finishRecipeCost", kFinishRecipeCost}}).get("finishRecipeCost");

    Amf& farm = t["farms"][std::to_string(kFarmId)];
    const Amf texts = r.make("farms", {{"seedItemsCaption", std::string("Семена")},
                                       {"netWindowCaption", std::string("Сети")},
                                       {"seedWindowCaption", std::string("Посадка")},
                                       {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
                                       {"seedWindowDescription", std::string("Выберите, что посадить на грядку")},
                                       {"improveWindowCaption", std::string("Удобрение")},
                                       {"improveIcon", std::string("static/data/gui/icons/farm_improve.png")},
                                       {"improveWindowDescription", std::string("Удобрение ускоряет рост")},
                                       {"currentImproveTitle", std::string("Грядка удобрена")}});
    for (const auto& [key, value] : texts.members()) farm[key] = value;
    t["farmImproves"][std::to_string(kFarmImproveId)]["quality"] = 0;
    put(t["farmSeeds"], kRoseSeedId,
        r.make("farmSeeds", {{"id", kRoseSeedId},
                             {"farmId", kFarmId},
                             {"itemTplId", kRoseSeedItemTpl},
                             {"quality", 2},
                             {"farmPointTypeId", 0},
                             {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                "/grow/grow1#" + std::to_string(kFarmPictureId) + "/ready}"},
                             {"resourceTplId", kFarmSeedResourceTpl},
                             {"duration", static_cast<double>(kFarmSeedDuration)}}));
    put(t["farmImproves"], kRichImproveId,
        r.make("farmImproves", {{"id", kRichImproveId},
                                {"farmId", kFarmId},
                                {"itemTplId", kRichImproveItemTpl},
                                {"quality", 2},
                                {"farmPointTypeId", 0}}));
    put(t["farmPoints"], kFarmerPointId,
        r.make("farmPoints", {{"id", kFarmerPointId},
                              {"areaId", kStartAreaId},
                              {"farmId", kFarmId},
                              {"farmPointTypeId", kFarmPointTypeId},
                              {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                 ", x: " + std::to_string(kFarmerPointX) +
                                                 ", y: " + std::to_string(kFarmerPointY) + "}"},
                              {"farmPointGroupId", 0},
                              {"place", kFarmerPointPlace},
                              {"resourceId", kFarmResourceId}}));
    put(t["itemTpls"], kRoseSeedItemTpl,
        simpleItemTemplate(kRoseSeedItemTpl, "Семена розы", "Сеются на грядку мастерами.",
                           {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", 2}, {"price", 5}}));
    put(t["itemTpls"], kRichImproveItemTpl,
        simpleItemTemplate(kRichImproveItemTpl, "Чудо-удобрение", "Удобряет грядку мастера.",
                           {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", 2}, {"price", 5}}));
}

/// The gathering professions' farms with their six captions, their tools, seeds, nets,
/// improvements and resources of the ranks' qualities and those items' templates.
void buildGatheringFarms(std::map<std::string, Amf>& t, const Records& r) {
    for (const GatherFarmFacts& farm : kGatherFarms) {
        const Amf captions = r.make("farms", {{"id", farm.id},
                                              {"profId", farm.profId},
                                              {"toolsCaption", std::string(farm.toolsCaption)},
                                              {"seedsCaption", std::string(farm.seedsCaption)},
                                              {"netsCaption", std::string(farm.netsCaption)},
                                              {"improvesCaption", std::string(farm.improvesCaption)},
                                              {"resourcesCaption", std::string(farm.resourcesCaption)},
                                              {"onlyMeatCaption", std::string(farm.onlyMeatCaption)}});
        Amf& record = t["farms"][std::to_string(farm.id)];
        if (record.getKind() != AmfKind::Array) record = object();
        for (const auto& [key, value] : captions.members()) record[key] = value;
    }
    for (const GatherTableFacts& row : kGatherTableRecords) {
        Members fields = {{"id", row.id},
                          {"farmId", row.farmId},
                          {"itemTplId", row.itemTplId},
                          {"quality", row.quality},
                          {"farmPointTypeId", 0}};
        if (std::string(row.table) == "farmResources")
            fields.push_back({"farmResourceTypeId", std::string(row.resourceType)});
        put(t[row.table], row.id, r.make(row.table, fields));
    }
    for (const GatherItemFacts& item : kGatherItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.title, "Добывается на промысле.",
                               {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", item.quality},
                                {"price", 2}}));
}

/// The mine "Рудник" with its group of three points (the front movie's second region), the pick
/// as its seed, the ore and the nugget as its resources; the fishing farm "Заводь" with its point
/// and three nets. Both farms belong to the farming profession a new character works.
void buildMinerFarms(std::map<std::string, Amf>& t, const Records& r) {
    put(t["farms"], kMinerFarmId,
        r.make("farms", {{"id", kMinerFarmId},
                         {"profId", kFarmProfId},
                         {"code", kMinerFarmCode},
                         {"maxActivePointsCnt", 1},
                         {"needNet", false},
                         {"watering", false},
                         {"needToolOnStart", false},
                         {"needToolOnGather", false},
                         {"needItemTplId", 0},
                         {"improvement", false},
                         {"farmBots", false},
                         {"seedStatusIcon", "seed"},
                         {"readyStatusIcon", "ready"},
                         {"useCntCaption", "Жилы"},
                         {"mapIcon", kFarmMapIcon},
                         {"seedItemsCaption", std::string("Кирки")},
                         // A herbalist's farm: its tools under the ordinary farm's caption.
                         {"toolsCaption", std::string("Вилы и серпы")},
                         {"seedsCaption", std::string("Кирки")},
                         {"netsCaption", std::string("Сети")},
                         {"improvesCaption", std::string("Крепь")},
                         {"resourcesCaption", std::string("Руда")},
                         {"onlyMeatCaption", std::string("Мясо")},
                         {"seedWindowCaption", std::string("Добыча")},
                         {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
                         {"seedWindowDescription", std::string("Выберите, чем добывать руду")},
                         {"attackBotTplId", kTrollBotTplId}}));
    put(t["farmPointTypes"], kMinerPointTypeId,
        r.make("farmPointTypes", {{"id", kMinerPointTypeId},
                                  {"title", "Рудная жила"},
                                  {"icon", "static/data/gui/icons/miner_others.png"},
                                  {"quality", 0}}));
    put(t["farmPointGroups"], kMinerGroupId,
        r.make("farmPointGroups", {{"id", kMinerGroupId},
                                   {"title", std::string(kMinerGroupTitle)},
                                   {"areaId", kStartAreaId},
                                   {"farmId", kMinerFarmCode},
                                   {"clientData", "{type: map, src: " + std::to_string(kMinerRegionFrame) + "}"},
                                   {"concurrent", false}}));
    for (const MinerPointFacts& point : kMinerPoints)
        put(t["farmPoints"], point.id,
            r.make("farmPoints", {{"id", point.id},
                                  {"areaId", kStartAreaId},
                                  {"farmId", kMinerFarmId},
                                  {"farmPointTypeId", kMinerPointTypeId},
                                  {"clientData", ""},
                                  {"farmPointGroupId", kMinerGroupId},
                                  {"place", 0},
                                  {"resourceId", point.resourceId}}));
    put(t["farmResources"], kMinerOreResourceId,
        r.make("farmResources", {{"id", kMinerOreResourceId},
                                 {"farmId", kMinerFarmId},
                                 {"itemTplId", kMinerOreItemTpl},
                                 {"quality", kMinerOreQuality},
                                 {"farmPointTypeId", kMinerPointTypeId},
                                 {"farmResourceTypeId", std::string("ore")}}));
    put(t["farmResources"], kMinerNuggetResourceId,
        r.make("farmResources", {{"id", kMinerNuggetResourceId},
                                 {"farmId", kMinerFarmId},
                                 {"itemTplId", kMinerNuggetItemTpl},
                                 {"quality", kMinerNuggetQuality},
                                 {"farmPointTypeId", kMinerPointTypeId},
                                 {"farmResourceTypeId", std::string("ore")}}));
    put(t["farmSeeds"], kMinerPickSeedId,
        r.make("farmSeeds", {{"id", kMinerPickSeedId},
                             {"farmId", kMinerFarmId},
                             {"itemTplId", kMinerPickItemTpl},
                             {"quality", 0},
                             {"farmPointTypeId", 0},
                             {"clientData", ""},
                             {"resourceTplId", kMinerOreItemTpl},
                             {"duration", static_cast<double>(kMinerPickDuration)}}));
    const struct {
        int id;
        const char* title;
        const char* description;
        int quality;
    } minerItems[] = {{kMinerPickItemTpl, "Кирка рудокопа", "Добывает руду из жилы.", 1},
                      {kMinerOreItemTpl, "Бурая руда", "Добывается в рудной жиле.", 1},
                      {kMinerNuggetItemTpl, "Самородок", "Добывается в глубокой жиле.", 5},
                      {kPondFishItemTpl, "Карась", "Ловится сетью в заводи.", 1}};
    for (const auto& item : minerItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.title, item.description,
                               {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", item.quality},
                                {"price", 2}}));

    put(t["farms"], kPondNetFarmId,
        r.make("farms", {{"id", kPondNetFarmId},
                         {"profId", kFarmProfId},
                         {"code", kPondNetFarmId},
                         {"maxActivePointsCnt", 1},
                         {"needNet", true},
                         {"watering", false},
                         {"needToolOnStart", false},
                         {"needToolOnGather", false},
                         {"needItemTplId", 0},
                         {"improvement", false},
                         {"farmBots", false},
                         {"useCntCaption", "Сети"},
                         {"mapIcon", kFarmMapIcon},
                         {"netWindowCaption", std::string(kPondNetCaption)},
                         {"toolsCaption", std::string("Бороны")},
                         {"seedsCaption", std::string("Наживка")},
                         {"netsCaption", std::string("Сети")},
                         {"improvesCaption", std::string("Прикормка")},
                         {"resourcesCaption", std::string("Улов")},
                         {"onlyMeatCaption", std::string("Мясо")},
                         {"seedWindowCaption", std::string("Заводь")},
                         {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
                         {"seedWindowDescription", std::string("Поставьте сеть в заводи")}}));
    put(t["farmPointTypes"], kPondNetPointTypeId,
        r.make("farmPointTypes", {{"id", kPondNetPointTypeId}, {"title", "Заводь"}, {"quality", 0}}));
    put(t["farmPoints"], kPondNetPointId,
        r.make("farmPoints", {{"id", kPondNetPointId},
                              {"areaId", kStartAreaId},
                              {"farmId", kPondNetFarmId},
                              {"farmPointTypeId", kPondNetPointTypeId},
                              {"clientData", ""},
                              {"farmPointGroupId", 0},
                              {"place", 0},
                              {"resourceId", kPondNetResourceId}}));
    put(t["farmResources"], kPondNetResourceId,
        r.make("farmResources", {{"id", kPondNetResourceId},
                                 {"farmId", kPondNetFarmId},
                                 {"itemTplId", kPondFishItemTpl},
                                 {"quality", 0},
                                 {"farmPointTypeId", kPondNetPointTypeId},
                                 {"farmResourceTypeId", std::string("fish")}}));
    for (const PondNetFacts& net : kPondNets) {
        put(t["farmNets"], net.id,
            r.make("farmNets", {{"id", net.id},
                                {"farmId", kPondNetFarmId},
                                {"itemTplId", net.itemTplId},
                                {"quality", net.quality},
                                {"farmPointTypeId", 0}}));
        put(t["itemTpls"], net.itemTplId,
            simpleItemTemplate(net.itemTplId, net.title, "Ставится на точку заводи.",
                               {{"weight", 1},
                                {"tradable", true},
                                {"stacked", false},
                                {"quality", net.quality},
                                {"maxDurability", kNetMaxDurability},
                                {"price", 3}}));
    }
}

/// The watering farm "Огород" with its bed in the first location, its seed and crop, its captions
/// and actions; the ordinary farm's tooltip texts; the gathering's "farmExp" attribute.
void buildGardenFarm(std::map<std::string, Amf>& t, const Records& r) {
    put(t["farms"], kGardenFarmId,
        r.make("farms", {{"id", kGardenFarmId},
                         {"profId", kFarmProfId},
                         {"code", kGardenFarmId},
                         {"maxActivePointsCnt", 1},
                         {"badIcon", std::string(kGardenBadIcon)},
                         {"needNet", false},
                         {"watering", true},
                         {"needToolOnStart", false},
                         {"needToolOnGather", false},
                         {"needItemTplId", 0},
                         {"improvement", false},
                         {"farmBots", false},
                         {"seedStatusIcon", "seed"},
                         {"readyStatusIcon", "ready"},
                         {"deadStatusIcon", "dead"},
                         {"useCntCaption", "Грядки"},
                         {"mapIcon", kFarmMapIcon},
                         {"seedAltCaption", std::string("Свободная грядка огорода")},
                         {"seedMouseAction", std::string("Посадить")},
                         {"netAltCaption", std::string("")},
                         {"netMouseAction", std::string("")},
                         {"growAltCaption", std::string("Растение растёт")},
                         {"seedName", std::string("Семена")},
                         {"readyAltCaption", std::string("Урожай созрел")},
                         {"readyMouseAction", std::string("Собрать")},
                         {"readyItemsCaption", std::string("Урожай")},
                         {"deadAltCaption", std::string("Растение погибло")},
                         {"deadMouseAction", std::string("Убрать")},
                         {"deadDescription", std::string("Растение не полили вовремя, и оно засохло.")},
                         {"blockAltCaption", std::string("Грядка занята")},
                         {"seedItemsCaption", std::string("Можно вырастить")},
                         // A herbalist's farm: the ordinary farm's captions.
                         {"toolsCaption", std::string("Вилы и серпы")},
                         {"seedsCaption", std::string("Семена")},
                         {"netsCaption", std::string("Сети")},
                         {"improvesCaption", std::string("Удобрения")},
                         {"resourcesCaption", std::string("Травы")},
                         {"onlyMeatCaption", std::string("Мясо")},
                         {"seedWindowCaption", std::string(kGardenFarmTitle)},
                         {"seedIcon", std::string("static/data/gui/icons/farm_seed.png")},
                         {"seedWindowDescription", std::string("Выберите, что посадить в огороде")}}));
    put(t["farmPointTypes"], kGardenPointTypeId,
        r.make("farmPointTypes", {{"id", kGardenPointTypeId},
                                  {"title", std::string(kGardenFarmTitle)},
                                  {"icon", std::string("static/data/gui/icons/farm_seed.png")},
                                  {"quality", 0}}));
    put(t["farmPoints"], kGardenPointId,
        r.make("farmPoints", {{"id", kGardenPointId},
                              {"areaId", kStartAreaId},
                              {"farmId", kGardenFarmId},
                              {"farmPointTypeId", kGardenPointTypeId},
                              {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                 ", x: " + std::to_string(kGardenPointX) +
                                                 ", y: " + std::to_string(kGardenPointY) + "}"},
                              {"farmPointGroupId", 0},
                              {"place", 0},
                              {"resourceId", kGardenResourceId}}));
    put(t["farmResources"], kGardenResourceId,
        r.make("farmResources", {{"id", kGardenResourceId},
                                 {"farmId", kGardenFarmId},
                                 {"itemTplId", kGardenCropItemTpl},
                                 {"quality", 0},
                                 {"farmPointTypeId", kGardenPointTypeId},
                                 {"farmResourceTypeId", std::string("plant")}}));
    put(t["farmSeeds"], kGardenSeedId,
        r.make("farmSeeds", {{"id", kGardenSeedId},
                             {"farmId", kGardenFarmId},
                             {"itemTplId", kGardenSeedItemTpl},
                             {"quality", 0},
                             {"farmPointTypeId", 0},
                             {"clientData", "{type: swf, src: " + std::to_string(kFarmPictureId) +
                                                "/grow/grow1#" + std::to_string(kFarmPictureId) + "/ready}"},
                             {"resourceTplId", kGardenCropItemTpl},
                             {"duration", static_cast<double>(kGardenSeedDuration)}}));
    put(t["itemTpls"], kGardenSeedItemTpl,
        simpleItemTemplate(kGardenSeedItemTpl, "Семена тыквы", "Сеются в огороде; всходы нужно полить.",
                           {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", 1}, {"price", 2}}));
    put(t["itemTpls"], kGardenCropItemTpl,
        simpleItemTemplate(kGardenCropItemTpl, "Тыква", "Вырастает в огороде.",
                           {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"quality", 1}, {"price", 2}}));
    Amf& farm = t["farms"][std::to_string(kFarmId)];
    const Amf texts = r.make("farms", {{"readyItemsCaption", std::string("Урожай")}, {"seedName", std::string("Семена")}});
    for (const auto& [key, value] : texts.members()) farm[key] = value;
    // The fishing point's tooltip: a free point asks for a net, a point with its net for a catch.
    Amf& pond = t["farms"][std::to_string(kPondNetFarmId)];
    const Amf pondTexts = r.make("farms", {{"netAltCaption", std::string("Поставьте сеть в заводи")},
                                           {"netMouseAction", std::string("Поставить сеть")},
                                           {"seedAltCaption", std::string("Сеть стоит в заводи")},
                                           {"seedMouseAction", std::string("Ловить")},
                                           {"seedItemsCaption", std::string("Улов")}});
    for (const auto& [key, value] : pondTexts.members()) pond[key] = value;
    t["attrs"][kFarmExpAttr] = r.make(
        "attrs", {{"title", std::string(kFarmExpTitle)}, {"code", std::string(kFarmExpAttr)}, {"visibility", false}});
}

static_assert(kAreaObjects[4].id == kQuestSignObjectId, "the quest sign is one of the location pictures");
static_assert(kFarmPictureId > static_cast<int>(std::size(kAreaObjects)), "the farm picture has its own id");

/// An SWF object block of a description, standing at the place of the picture.
std::string swfObjectBlock(int areaObjectId, const Placement& at, const std::string& extra = "") {
    return "{type: swf, src: " + std::to_string(areaObjectId) + ", x: " + std::to_string(at.x) +
           ", y: " + std::to_string(at.y) + ", label: idle" + extra + "}";
}

/// A standing bot of a template, facing bottom-left.
std::string standingBotBlock(int botTplId, const Placement& at) {
    return "{type: bot, src: " + std::to_string(botTplId) + ", x: " + std::to_string(at.x) +
           ", y: " + std::to_string(at.y) + ", sector: bl, level: 2}";
}

/// The first location's yard and its links, the items link, the free walk and the mill: the
/// record of such a link (its walk from yardAndMillLinkFacts), with its button block.
void fillYardAndMillLink(Amf& link, int linkId, int areaCount) {
    if (linkId == yardLinkId(areaCount)) {
        link["title"] = std::string("Во двор");
        link["subAreaId"] = kYardSubAreaId;
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 680, y: 470}");
    } else if (linkId == yardKeeperLinkId(areaCount)) {
        // Inside the yard (its objects' layer), in the yard picture's pixels.
        link["title"] = std::string("Смотритель двора");
        link["clientData"] =
            "{type: button, buttonType: DarkGreen, x: 40, y: 200, sub: " + std::to_string(kYardSubAreaId) +
            "}";
    } else if (linkId == areaItemsLinkId(areaCount)) {
        link["title"] = std::string("Предметы на земле");
        link["clientData"] =
            std::string("{type: button, buttonType: DarkGreen, x: 80, y: 40, component: areaItems}");
    } else if (linkId == freeWalkLinkId(areaCount)) {
        link["title"] = std::string("Тропинка: Пепельный лес");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 260, y: 40}");
    } else if (linkId == millLinkId(areaCount)) {
        link["title"] = std::string("Путь: ") + kMillTitle;
        link["locIcon"] = std::string("r");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 80, y: 470}");
    } else if (linkId == millBackLinkId(areaCount)) {
        link["title"] = std::string("Путь: Туманная гавань");
        link["locIcon"] = std::string("l");
        link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 700, y: 400}");
    }
}

/// The first location's house links, each with its button, opening the house's chest; the paid
/// way of a bought room, without a button of its own (the room's panel offers it).
void fillHouseLink(Amf& link, int linkId, int areaCount) {
    if (const int houseId = linkHouseId(linkId, areaCount)) {
        const HouseFacts* house = houseFacts(houseId);
        link["title"] = std::string(house ? house->title : "");
        link["houseId"] = houseId;
        link["clanChest"] = house && house->clan;
        link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(260 + 170 * (houseId - 1)) +
                             ", y: 300}";
    } else if (linkId == boughtRoomLinkId(areaCount)) {
        link["title"] = std::string("Тайный ход: Пепельный лес");
        link["areaObjBtnTitle"] = std::string("Тайный ход");
        link["areObjAlt"] = std::string("Ход из комнаты прямо в Пепельный лес");
    }
}

/// The yard, the mill with its preloader, the boost item of the backpack and its setting.
void buildYardAndMill(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    put(t["subareas"], kYardSubAreaId,
        r.make("subareas", {{"id", kYardSubAreaId},
                            {"title", kYardTitle},
                            {"areaId", kStartAreaId},
                            {"size", std::to_string(kYardWidth) + "," + std::to_string(kYardHeight)},
                            {"description", "Тихий двор за складами гавани."},
                            {"areaBack", kYardMoviePath}}));
    Amf captions = object();
    for (int i = 0; i < static_cast<int>(std::size(kPreloaderCaptions)); ++i)
        captions[std::to_string(i)] = kPreloaderCaptions[i];
    put(t["areaPreloaders"], kMillPreloaderId,
        r.make("areaPreloaders", {{"swf", kPreloaderMoviePath},
                                  {"captions", captions},
                                  {"posX", 0},
                                  {"posY", 0},
                                  {"textPosX", 50},
                                  {"textPosY", 50},
                                  {"buttonPosX", 600},
                                  {"buttonPosY", 400},
                                  {"duration", 0.0}}));
    const int mill = millAreaId(areaCount);
    Amf area = r.make("areas", {{"id", mill},
                                {"title", kMillTitle},
                                {"mapId", 1},
                                {"kind", 0},
                                {"mapPosX", 0.0},
                                {"mapPosY", 0.0},
                                {"subAreaId", "main"},
                                {"areaBack", areaBackMoviePath(mill)},
                                {"areaFrontSwf", areaFrontMoviePath(mill)},
                                {"preloader", kMillPreloaderId}});
    area["soundIntroDesktop"] = kAreaIntroSound;
    area["soundAmbientDesktop"] = areaAmbientSound(mill);
    area["zones"] = r.make("areas", {{"zones", zoneFilePath(mill)}}).get("zones");
    area["pictureMapMobile"] = areaPicturePath(mill);
    put(t["areas"], mill, std::move(area));

    put(t["itemTpls"], kBagBoostItemTpl,
        simpleItemTemplate(kBagBoostItemTpl, "Походный мешок",
                           "Рюкзак вмещает на 30 предметов больше в течение часа.",
                           {{"weight", 0},
                            {"tradable", false},
                            {"usable", true},
                            {"stacked", true},
                            {"realPrice", kBagBoostPrice}}));
    t["settings"]["bagBoostItemTplId"] =
        r.make("settings", {{"bagBoostItemTplId", kBagBoostItemTpl}}).get("bagBoostItemTplId");
}

/// A belt potion cast in a fight: at the player, in the potions' group, ending the turn.
void addPotionFightFields(Amf& item) {
    Amf groups = object();
    groups[std::to_string(kPotionSpellGroupId)] = kPotionGroupRounds;
    item["spellTargetType"] = kSpellTargetSelf;
    item["spellGroup"] = std::move(groups);
    item["spellFinishTurn"] = true;
    item["spellAnim"] = "";
}

/// The generated template of the id, or its repeat in a larger world.
Amf repeatedItemTemplate(int id) {
    const int specId = (id - 1) % static_cast<int>(std::size(kItems)) + 1;
    const ItemSpec& spec = kItems[specId - 1];
    const std::string title = id <= static_cast<int>(std::size(kItems))
                                  ? std::string(spec.title)
                                  : std::string(spec.title) + " " + std::to_string(id);
    Amf item = plain({{"id", id},
                      {"title", title},
                      {"picture", itemPicturePath(specId)},
                      {"description", "Описание: " + std::string(spec.title) + "."},
                      {"kindId", spec.kind},
                      {"level", spec.level},
                      {"quality", itemQuality(spec)},
                      {"trend", itemTrend(spec)},
                      {"weight", itemFacts(specId).weight},
                      {"tradable", true},
                      {"stacked", spec.slot == 0}});
    if (specId == kRealPriceTpl)
        item["realPrice"] = 15;
    else
        item["price"] = spec.price;
    if (spec.slot != 0) {
        item["slotId"] = kSlotRows[spec.slot - 1].id;
        item["maxDurability"] = kWearableMaxDurability;
        item["repairCost"] = kRepairCost;
        Amf skills = object();
        skills["Сила"] = static_cast<double>(spec.level * 2);
        skills["Защита"] = static_cast<double>(spec.level);
        item["skills"] = std::move(skills);
        const ItemPackFacts pack = itemPack(specId);
        if (!pack.path.empty()) item["packMobile"] = pack.path;
    }
    switch (specId) {
        case kPotionTpl:
            item["usable"] = true;
            item["fightUsable"] = true;
            item["toBelt"] = true;
            item["autoUseGroupId"] = itemFacts(specId).autoUseGroupId;
            addPotionFightFields(item);
            break;
        case kSecondPotionItemTpl:
            item["usable"] = true;
            item["fightUsable"] = true;
            item["toBelt"] = true;
            addPotionFightFields(item);
            break;
        case kMorokItemTpl:
            item["morok"] = true;
            break;
        case kEffectTpl:
            item["effectDescription"] = "Открывает скрытое на 10 минут.";
            break;
        case kTwoHandedTpl:
            item["weaponType"] = kDoubleHand;
            item["wPicture"] = "files/items/" + std::to_string(specId) + "_w.png";
            item["enchantSlotGroupId"] = kHelmetSlotGroupId;
            break;
        case kEnchantableTpl:
            item["enchantSlotGroupId"] = kHelmetSlotGroupId;
            break;
        case kChargedTpl:
            item["maxCharge"] = kChargedMaxCharge;
            break;
        case kValidityTpl:
            item["validity"] = kValiditySeconds;
            break;
        default:
            break;
    }
    return item;
}

/// A fight spell's item template, with its served spell picture (the spells bar's cell is clicked
/// on its picture).
Amf fightItemTemplate(const FightSpellFact& spell) {
    Amf groups = object();
    groups[std::to_string(spell.groupId)] = spell.groupRounds;
    return plain({{"id", spell.itemTplId},
                  {"title", spell.title},
                  {"kindId", 4},
                  {"level", 1},
                  {"quality", 1},
                  {"trend", 1},
                  {"pictureSpell", spellPicturePath(spell.itemTplId)},
                  {"spellManaCost", spell.mana},
                  {"spellDmgType", kDmgTypePhysical},
                  {"spellTargetType", kSpellTargetOpp},
                  {"spellFinishTurn", true},
                  {"spellGroup", groups},
                  {"spellAnim", kFightSpellAnim}});
}

/// A spell of the spells bar's item template, with its served spell picture.
Amf barSpellItemTemplate(const BookSpellFact& spell) {
    Amf groups = object();
    groups[std::to_string(spell.groupId)] = spell.groupRounds;
    return plain({{"id", spell.itemTplId},
                  {"title", spell.title},
                  {"kindId", 4},
                  {"level", spell.level},
                  {"quality", 1},
                  {"trend", 1},
                  {"picture", spellPicturePath(spell.itemTplId)},
                  {"pictureSpell", spellPicturePath(spell.itemTplId)},
                  {"spellManaCost", spell.mana},
                  {"spellDmgType", kDmgTypePhysical},
                  {"spellTargetType", spell.targetType},
                  {"spellFinishTurn", spell.finishTurn},
                  {"spellGroup", groups},
                  {"spellAnim", kFightSpellAnim}});
}

/// The personal resurrection's template: aimed at the character itself.
Amf resurrectItemTemplate() {
    return plain({{"id", kResurrectItemTpl},
                  {"title", kResurrectTitle},
                  {"kindId", 4},
                  {"level", 1},
                  {"quality", 1},
                  {"trend", 1},
                  {"spellTargetType", kSpellTargetSelf},
                  {"spellFinishTurn", false}});
}

/// The dragon settings: the summon condition fails, with its reason, for a character without a
/// dragon.
Amf dragonSettingsRecord(const Records& r) {
    // The description first: a one-record table starts with a member that is not an object.
    Amf settings = r.make("dragonSettings", {{"description", "Дракон сражается рядом с хозяином."},
                                             {"summonCond", std::string()},
                                             {"renamePrice", kDragonRenamePrice},
                                             {"groupId", kDragonGroupId},
                                             {"changePrice", kDragonChangePrice},
                                             {"minUserLevel", kDragonMinUserLevel},
                                             {"dragonTalentItemTplId", kDragonTalentItemTpl},
                                             {"upSkillItemId", kDragonMasteryItemTpl}});
    Amf hasDragon = object();
    hasDragon["func"] = "cond.userHasDragon";
    Amf condition = object();
    condition["func"] = "cond.err";
    condition["arg.0"] = std::move(hasDragon);
    condition["arg.1"] = kNoDragonSummonText;
    settings["summonCond"] = std::move(condition);
    return settings;
}

/// The enchant window's metas, the helmet's "+1" form, the ore of its upgrade, the upgrades with
/// their ingredients and the survival mode's setting (off).
void buildEnchanting(std::map<std::string, Amf>& t, const Records& r) {
    for (const SocketMetaFacts& meta : kSocketMetas) {
        Amf skills = object();
        skills[meta.skill] = static_cast<double>(meta.skillValue);
        Members fields = {{"kindId", kEnchantKindId},
                          {"level", meta.level},
                          {"enchantSlot", meta.slot},
                          {"enchantTrendMask", meta.trendMask},
                          {"skills", skills},
                          {"stacked", true},
                          {"weight", 1},
                          {"price", meta.price}};
        if (meta.requiredAttr) {
            Amf requirements = object();
            requirements[meta.requiredAttr] = meta.requiredValue;
            fields.push_back({"enchantAttrRequirements", requirements});
        }
        put(t["itemTpls"], meta.itemTplId, simpleItemTemplate(meta.itemTplId, meta.title, meta.description, fields));
    }
    Amf upgraded = repeatedItemTemplate(kEnchantableTpl);
    upgraded["id"] = kUpgradedHelmetItemTpl;
    upgraded["title"] = upgraded.get("title").toString() + kUpgradedTitleSuffix;
    upgraded["level"] = upgraded.get("level").toInt() + 1;
    upgraded["picture"] = itemPicturePath(kUpgradedHelmetItemTpl);
    put(t["itemTpls"], kUpgradedHelmetItemTpl, std::move(upgraded));
    put(t["itemTpls"], kUpgradeOreItemTpl,
        simpleItemTemplate(kUpgradeOreItemTpl, kUpgradeOreTitle, "Нужна кузнецу для улучшения шлема.",
                           {{"weight", 1}, {"stacked", true}, {"price", 2}}));
    int ingredientId = kFirstUpgradeIngredientId;
    for (const ItemUpgradeFacts& upgrade : kItemUpgrades) {
        put(t["itemUpgrades"], upgrade.id,
            r.make("itemUpgrades", {{"id", upgrade.id},
                                    {"itemTplId", upgrade.itemTplId},
                                    {"order", upgrade.order},
                                    {"toItemTplId", upgrade.toItemTplId},
                                    {"price", upgrade.price},
                                    {"moneyType", upgrade.moneyType},
                                    {"admin", upgrade.admin}}));
        if (upgrade.ingredientTplId == 0) continue;
        put(t["itemUpgradeIngredients"], ingredientId,
            r.make("itemUpgradeIngredients", {{"id", ingredientId},
                                              {"itemUpgradeId", upgrade.id},
                                              {"order", 1},
                                              {"itemTplId", upgrade.ingredientTplId},
                                              {"amount", upgrade.ingredientAmount}}));
        ++ingredientId;
    }
    t["settings"]["survival"] = r.make("settings", {{"survival", 0.0}}).get("survival");
}

/// The fight's named constants, from the fight facts.
void buildFightTables(std::map<std::string, Amf>& t) {
    Amf& consts = t["fightConst"];
    for (const FightConstFact& fact : kFightConsts) {
        Amf& group = consts[fact.group];
        if (!group.isArray()) group = object();
        group[fact.key] = fact.value;
    }
}

/// The contested farms (the clan war's, the sidians'), their point types, resources and yields,
/// the clan-war point of location 2, and the sea location with its two sidian points.
void buildContestedFarms(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    const auto pointTypeOf = [](int farmId) {
        for (const ContestedFarmFacts& farm : kContestedFarms)
            if (farm.id == farmId) return farm.pointTypeId;
        return 0;
    };
    for (const ContestedFarmFacts& farm : kContestedFarms) {
        put(t["farms"], farm.id,
            r.make("farms", {{"id", farm.id},
                             {"profId", 0},
                             {"code", farm.id},
                             {"maxActivePointsCnt", farm.maxActivePoints},
                             {"useCntCaption", farm.useCntCaption},
                             {"mapIcon", farm.mapIcon},
                             {"farmBots", false}}));
        put(t["farmPointTypes"], farm.pointTypeId,
            r.make("farmPointTypes", {{"id", farm.pointTypeId}, {"title", farm.pointTypeTitle}, {"quality", 1}}));
    }
    for (const ContestedResourceFacts& resource : kContestedResources) {
        put(t["farmResources"], resource.id,
            r.make("farmResources", {{"id", resource.id},
                                     {"farmId", resource.farmId},
                                     {"itemTplId", resource.itemTplId},
                                     {"quality", 1},
                                     {"farmPointTypeId", pointTypeOf(resource.farmId)},
                                     {"mapIconType", resource.mapIconType}}));
        put(t["itemTpls"], resource.itemTplId,
            simpleItemTemplate(resource.itemTplId, resource.itemTitle, "Добывается в бою за точку.",
                               {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"price", 5}}));
    }
    for (const ContestedPointFacts& point : kContestedPoints) {
        put(t["farmPoints"], point.id,
            r.make("farmPoints", {{"id", point.id},
                                  {"areaId", contestedPointArea(point, areaCount)},
                                  {"farmId", point.farmId},
                                  {"farmPointTypeId", pointTypeOf(point.farmId)},
                                  {"farmPointGroupId", 0},
                                  {"resourceId", point.resourceId}}));
    }
    const int sea = seaAreaId(areaCount);
    Amf area = r.make("areas", {{"id", sea},
                               {"title", kSeaAreaTitle},
                               {"mapId", kSeaAreaMapPoint.mapId},
                               {"kind", 0},
                               {"mapPosX", kSeaAreaMapPoint.x},
                               {"mapPosY", kSeaAreaMapPoint.y},
                               {"mapTitle", kSeaAreaTitle},
                               {"mapTitleOffsetY", kMapTitleOffsetY},
                               {"subAreaId", "main"},
                               {"areaBack", areaBackMoviePath(sea)},
                               {"areaFrontSwf", areaFrontMoviePath(sea)}});
    area["soundIntroDesktop"] = kAreaIntroSound;
    area["soundAmbientDesktop"] = areaAmbientSound(sea);
    area["zones"] = r.make("areas", {{"zones", zoneFilePath(sea)}}).get("zones");
    area["pictureMapMobile"] = areaPicturePath(sea);
    put(t["areas"], sea, std::move(area));
}

/// The port "Гавань": a location of its own movies on the main map, no bots.
void buildPort(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    const int port = portAreaId(areaCount);
    Amf area = r.make("areas", {{"id", port},
                                {"title", kPortAreaTitle},
                                {"mapId", 1},
                                {"kind", 0},
                                {"mapPosX", 0.0},
                                {"mapPosY", 0.0},
                                {"subAreaId", "main"},
                                {"areaBack", areaBackMoviePath(port)},
                                {"areaFrontSwf", areaFrontMoviePath(port)}});
    area["soundIntroDesktop"] = kAreaIntroSound;
    area["soundAmbientDesktop"] = areaAmbientSound(port);
    area["zones"] = r.make("areas", {{"zones", zoneFilePath(port)}}).get("zones");
    area["pictureMapMobile"] = areaPicturePath(port);
    put(t["areas"], port, std::move(area));
}

/// The sea battle location (movies of its own, no links, no bots) and the ship templates with the
/// battle's movies.
void buildSeaBattle(std::map<std::string, Amf>& t, const Records& r, int areaCount) {
    // The sea battle and the fire raid share the front movie; each has its own back movie.
    const std::pair<int, const char*> seaAreas[] = {{seaBattleAreaId(areaCount), kSeaBattleAreaTitle},
                                                    {seaRaidAreaId(areaCount), kSeaRaidAreaTitle}};
    for (const auto& [id, title] : seaAreas) {
        Amf area = r.make("areas", {{"id", id},
                                    {"title", title},
                                    {"mapId", kSeaAreaMapPoint.mapId},
                                    {"kind", 0},
                                    {"mapPosX", 0.0},
                                    {"mapPosY", 0.0},
                                    {"subAreaId", "main"},
                                    {"areaBack", areaBackMoviePath(id)},
                                    {"areaFrontSwf", std::string(kSeaBattleFrontMoviePath)}});
        area["soundIntroDesktop"] = kAreaIntroSound;
        area["soundAmbientDesktop"] = areaAmbientSound(id);
        area["zones"] = r.make("areas", {{"zones", zoneFilePath(id)}}).get("zones");
        area["pictureMapMobile"] = areaPicturePath(id);
        put(t["areas"], id, std::move(area));
    }
    int order = 1;
    for (const ShipTplFacts& ship : kShipTpls)
        put(t["shipTpls"], ship.id,
            r.make("shipTpls", {{"id", ship.id},
                                {"title", ship.title},
                                {"order", order++},
                                {"seafightPlayerShip", ship.playerShip},
                                {"seafightEnemyShip", ship.enemyShip},
                                {"seafightWheel", kSeaWheelMovie},
                                {"seafightWheelPositionX", kSeaWheelPositionX},
                                {"seafightWheelPositionY", kSeaWheelPositionY}}));
}

void buildWorld(std::map<std::string, Amf>& t, const Records& r, bool large) {
    const int areaCount = large ? 400 : 4;
    const int botCount = large ? 2000 : 3;
    const int offerCount = large ? 5000 : static_cast<int>(std::size(kShopOffers));
    const int questCount = large ? 1000 : 2;

    Amf& areas = t["areas"];
    for (int id = 1; id <= areaCount; ++id) {
        const std::string title =
            id <= 4 ? kAreaTitles[id - 1] : std::string(kAreaTitles[id % 4]) + " " + std::to_string(id);
        put(areas, id,
            r.make("areas", {{"id", id},
                             {"title", title},
                             {"mapId", mapPointOf(id, areaCount).mapId},
                             {"kind", kindOfMapArea(id)},
                             {"mapPosX", mapPointOf(id, areaCount).x},
                             {"mapPosY", mapPointOf(id, areaCount).y},
                             {"mapTitle", title},
                             {"mapTitleOffsetY", kMapTitleOffsetY},
                             {"subAreaId", ""},
                             {"areaBack", areaBackMoviePath(id)},
                             {"areaFrontSwf", areaFrontMoviePath(id)}}));
    }
    // No player attacks in the second location.
    if (areaCount >= kNoAssaultsAreaId) areas[std::to_string(kNoAssaultsAreaId)]["noAssaults"] = true;
    // The main location screen: the map clip "main" of every front movie, the sounds, and per
    // location of the first four an overlay, a camera focus, the fog and the flashlight.
    for (int id = 1; id <= areaCount; ++id) {
        Amf& area = areas[std::to_string(id)];
        area["subAreaId"] = "main";
        area["soundIntroDesktop"] = kAreaIntroSound;
        area["soundAmbientDesktop"] = areaAmbientSound(id);
        if (id == kStartAreaId) area["fightMusicDesktop"] = kFirstAreaFightMusic;
        if (id == 1)
            area["clientData"] =
                "{type: swf, src: " + std::to_string(kAreaOverlayObjectId) + ", x: 0, y: 0, label: idle}";
        if (id == 2) area["clientData"] = "{type: focus, focusPointX: 700, focusPointY: 300}";
        area["pictureMapMobile"] = areaPicturePath(id);
        const std::string arenaPath = arenaArchivePath(id);
        if (!arenaPath.empty()) area["arenaAndroid"] = arenaPath;
        if (id == 3) area["morok"] = true;
        if (id == 4) {
            area["flashlight"] = true;
            area["hideFlag"] = true;
        }
    }
    put(t["areaObjects"], kAreaOverlayObjectId,
        r.make("areaObjects", {{"swf", kAreaOverlayMoviePath}, {"title", "Туман над гаванью"}}));
    // Locations in a ring, linked both ways; then the NPCs of the first location; then one link
    // from the first location across the ring. The moves come from the facts the double shares.
    Amf& links = t["areaLinks"];
    const auto areaTitle = [&](int id) { return areas.get(std::to_string(id)).get("title").toString(); };
    for (int linkId = 1; linkId <= areaLinkCount(areaCount); ++linkId) {
        const AreaLinkFacts facts = areaLinkFacts(linkId, areaCount);
        if (facts.id == 0) continue;
        Amf link = plain({{"id", linkId},
                          {"order", linkListOrder(linkId, areaCount)},
                          {"fromId", facts.fromId},
                          {"toId", facts.toId},
                          {"cost", facts.cost},
                          {"agilAmount", facts.agilAmount},
                          {"kind", 0}});
        link["group"] = std::string(linkGroup(linkId, areaCount));
        if (const char* icon = linkLocIcon(linkId, areaCount)) link["locIcon"] = std::string(icon);
        if (yardAndMillLinkFacts(linkId, areaCount).id != 0) {
            fillYardAndMillLink(link, linkId, areaCount);
        } else if (houseLinkFacts(linkId, areaCount).id != 0) {
            fillHouseLink(link, linkId, areaCount);
        } else if (linkId == merchantLinkId(areaCount)) {
            link["npcId"] = kMerchantNpcId;
            link["title"] = kNpcs[static_cast<std::size_t>(kMerchantNpcId - 1)].title;
            link["clientData"] = standingBotBlock(kNpcBotTpl, kMerchantPlace);
        } else if (linkId == seaBattleLinkId(areaCount)) {
            link["title"] = std::string(kSeaBattleAreaTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 470}");
        } else if (linkId == seaRaidLinkId(areaCount)) {
            link["title"] = std::string(kSeaRaidAreaTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 130}");
        } else if (linkId == portLinkId(areaCount)) {
            link["title"] = std::string("Путь: ") + kPortAreaTitle;
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 470, y: 40}");
        } else if (linkId == portBackLinkId(areaCount)) {
            link["title"] = std::string("Путь: Туманная гавань");
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 700, y: 400}");
        } else if (linkId == clanExchangerLinkId(areaCount)) {
            link["title"] = std::string(kClanExchangerLinkTitle);
            link["clientData"] =
                std::string("{type: button, buttonType: DarkGreen, x: 860, y: 300, module: clanexchanger}");
        } else if (linkId == miniGameLinkId(areaCount)) {
            link["title"] = std::string(kGardenMiniGameTitle);
            link["miniGameId"] = kGardenMiniGameId;
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kGardenButtonX) +
                                 ", y: " + std::to_string(kGardenButtonY) + "}";
        } else if (linkId == diceTableLinkId(areaCount)) {
            link["title"] = std::string(kDiceTableLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kDiceButtonX) +
                                 ", y: " + std::to_string(kDiceButtonY) + "}";
        } else if (linkId == dressRoomLinkId(areaCount)) {
            link["title"] = std::string(kDressRoomLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kDressRoomButtonX) +
                                 ", y: " + std::to_string(kDressRoomButtonY) + ", module: dressroom}";
        } else if (linkId == seaDockLinkId(areaCount)) {
            // Clear of the port's way back (700, 400).
            link["title"] = std::string("Верфь");
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 300, y: 400, module: seadock}");
        } else if (linkId == classSelectionLinkId(areaCount)) {
            link["title"] = std::string(kClassSelectionLinkTitle);
            link["clientData"] = "{type: button, buttonType: DarkGreen, x: " + std::to_string(kClassSelectionButtonX) +
                                 ", y: " + std::to_string(kClassSelectionButtonY) + ", module: selectclass}";
        } else if (linkId == storeLinkId(areaCount)) {
            link["title"] = std::string(kStoreLinkTitle);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 860, y: 40}");
        } else if (linkId <= 2 * areaCount) {
            link["title"] = std::string("Путь: ") + areaTitle(facts.toId);
            // The way to the next location also has its portal.
            link["clientData"] =
                ringButtonData(linkId) +
                (linkId % 2 == 1 ? swfObjectBlock(kPortalObjectId, kPortalPlace) : std::string());
        } else if (facts.toId == 0) {
            const int npc = linkId - 2 * areaCount;
            link["npcId"] = npc;
            link["title"] = kNpcs[static_cast<std::size_t>(npc - 1)].title;
            // The NPC stands as a bot; beside it the rug under the bots, the house and a sign.
            std::string data = standingBotBlock(kNpcBotTpl, kNpcBotPlaces[npc - 1]);
            if (npc == kRugNpc) data += swfObjectBlock(kRugObjectId, kRugPlace, ", underBots: 1");
            if (npc == 2) data += swfObjectBlock(kHouseObjectId, kHousePlace);
            if (npc == 3) data += swfObjectBlock(kSignObjectId, kSignPlaces[0]);
            link["clientData"] = data;
        } else if (linkId == tiringLinkId(areaCount)) {
            link["title"] = std::string("Тропа: ") + areaTitle(facts.toId);
            link["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 680, y: 40}");
        } else {
            link["title"] = std::string("Путь: ") + areaTitle(facts.toId);
            link["clientData"] = "{type: map, src: 1}" + swfObjectBlock(kSignObjectId, kSignPlaces[1]);
        }
        put(links, linkId, link);
    }

    Amf& bots = t["botTpls"];
    Amf& areaBots = t["areaBots"];
    for (int id = 1; id <= botCount; ++id) {
        const std::string title = botTplTitle(id);
        const BotMovieFacts& movie = kBotMovies[(id - 1) % 3];
        Amf bot = r.make("botTpls", {{"id", id},
                                     {"title", title},
                                     {"level", (id - 1) % 10 + 1},
                                     {"gender", 1},
                                     {"kind", 0},
                                     {"speed", 1.0},
                                     {"areaSwf", botMoviePath(movie.name)},
                                     {"areaSwfStyle", std::string(movie.style)}});
        if (id == kFastAnimBotTpl) bot["animSpeed"] = kFastAnimSpeed;
        for (const RoamingBotFacts& roaming : kRoamingBots) {
            if (roaming.areaId != kFightAreaId || roaming.botTplId != id) continue;
            // A lone monster of the fight location: a skeleton with the default body, tinted.
            const Amf body = r.make("botTpls", {{"fightSwfMobile", ""},
                                                {"fightPreloader", "male"},
                                                {"tint", kLoneMonsterTints[(id - 1) % 3]},
                                                {"fightSwfScale", 1.0},
                                                {"noDefaultBody", false}});
            for (auto it = body.membersBegin(); it != body.membersEnd(); ++it) bot[it->first] = it->second;
            // Its health, and the one monster of the location that may be killed at once.
            if (!packMember(id) && id != kTrollBotTplId) {
                Amf skills = object();
                skills["maxHp"] = kLoneMonsterMaxHp;
                bot["skills"] = std::move(skills);
            }
            if (id == kInstantKillBotTpl) {
                bot["instantKill"] = true;
                bot["avatar"] = std::string(kInstantKillBotAvatar);
            }
            break;
        }
        put(bots, id, bot);
        put(areaBots, id,
            r.make("areaBots", {{"id", id},
                                {"areaId", (id - 1) % (areaCount - 1) + 2},
                                {"botTplId", id},
                                {"cloneCnt", 2},
                                {"zone", ""}}));
    }

    // The pack's templates: bot movies of their own and tinted skeleton bodies as the lone
    // monsters have.
    static_assert(kPackBotMovieFirst + std::size(kPackMembers) <= std::size(kBotMovies), "a movie per member");
    for (std::size_t i = 0; i < std::size(kPackMembers); ++i) {
        const PackMemberFacts& member = kPackMembers[i];
        const BotMovieFacts& movie = kBotMovies[kPackBotMovieFirst + i];
        put(bots, member.botTplId,
            r.make("botTpls", {{"id", member.botTplId},
                               {"title", std::string(member.title)},
                               {"level", kPackLevel},
                               {"gender", 1},
                               {"kind", member.kind},
                               {"speed", 1.0},
                               {"areaSwf", botMoviePath(movie.name)},
                               {"areaSwfStyle", std::string(movie.style)},
                               {"fightSwfMobile", ""},
                               {"fightPreloader", "male"},
                               {"tint", kLoneMonsterTints[i % 3]},
                               {"fightSwfScale", 1.0},
                               {"noDefaultBody", false}}));
    }

    // The Тролль's template: a bot movie and a tinted skeleton body as the lone monsters have.
    {
        const BotMovieFacts& movie = kBotMovies[0];
        put(bots, kTrollBotTplId,
            r.make("botTpls", {{"id", kTrollBotTplId},
                               {"title", std::string(kTroll.title)},
                               {"level", kTroll.level},
                               {"gender", 1},
                               {"kind", 0},
                               {"speed", 1.0},
                               {"areaSwf", botMoviePath(movie.name)},
                               {"areaSwfStyle", std::string(movie.style)},
                               {"fightSwfMobile", ""},
                               {"fightPreloader", "male"},
                               {"tint", kLoneMonsterTints[0]},
                               {"fightSwfScale", 1.0},
                               {"noDefaultBody", false}}));
    }

    // The starting dragon's template: its title names an unnamed dragon, its avatar is served.
    put(bots, kStartDragonBotTplId,
        r.make("botTpls", {{"id", kStartDragonBotTplId},
                           {"title", std::string(kStartDragonTitle)},
                           {"level", kStartDragonLevel},
                           {"gender", 2},
                           {"kind", 0},
                           {"speed", 1.0},
                           {"areaSwf", botMoviePath(kBotMovies[0].name)},
                           {"areaSwfStyle", std::string(kBotMovies[0].style)},
                           {"avatar", dragonAvatarPath(kStartDragonBotTplId)},
                           {"fightSwfMobile", dragonBodyPath(kStartDragonBotTplId)}}));
    // The kinds of the dragon choice (the starting dragon is the first): their group, rank,
    // element and gender, avatar, body and skills.
    for (const DragonKindFacts& kind : kDragonKinds) {
        if (kind.botTplId != kStartDragonBotTplId)
            put(bots, kind.botTplId,
                r.make("botTpls", {{"id", kind.botTplId},
                                   {"title", std::string(kind.title)},
                                   {"kind", 0},
                                   {"speed", 1.0},
                                   {"areaSwf", botMoviePath(kBotMovies[0].name)},
                                   {"areaSwfStyle", std::string(kBotMovies[0].style)},
                                   {"avatar", dragonAvatarPath(kind.botTplId)},
                                   {"fightSwfMobile", dragonBodyPath(kind.botTplId)}}));
        Amf& bot = bots[std::to_string(kind.botTplId)];
        const Amf facts = r.make("botTpls", {{"level", kStartDragonLevel},
                                             {"gender", kind.gender},
                                             {"groupId", kDragonGroupId},
                                             {"dmgType", kind.dmgType}});
        for (const auto& [key, value] : facts.members()) bot[key] = value;
        Amf skills = object();
        for (const DragonSkillFacts& skill : kStartDragonSkills) skills[skill.code] = static_cast<double>(skill.value);
        skills["maxHp"] = static_cast<double>(kStartDragonMaxHp);
        bot["skills"] = std::move(skills);
    }
    put(t["dragonRanks"], kDragonFirstRankId,
        r.make("dragonRanks", {{"id", kDragonFirstRankId},
                               {"level", kStartDragonLevel},
                               {"firstLevel", true},
                               {"itemTplId", kDragonEggItemTpl},
                               {"exp", 0},
                               {"essences", 0}}));
    put(t["itemTpls"], kDragonEggItemTpl,
        simpleItemTemplate(kDragonEggItemTpl, kDragonEggTitle, "Из него вылупится дракон по вашему выбору.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    // The dragon's higher ranks: the kinds' templates at levels 2 and 3, the ranks with their rank
    // items, the elements' substances, the mastery scroll and the talent branches.
    for (int k = 0; k < static_cast<int>(std::size(kDragonKinds)); ++k)
        for (const DragonRankFacts& rank : kDragonHigherRanks) {
            const DragonKindFacts& kind = kDragonKinds[k];
            const int id = dragonTplAt(k, rank.level);
            Amf bot = r.make("botTpls", {{"id", id},
                                         {"title", std::string(kind.title)},
                                         {"kind", 0},
                                         {"speed", 1.0},
                                         {"areaSwf", botMoviePath(kBotMovies[0].name)},
                                         {"areaSwfStyle", std::string(kBotMovies[0].style)},
                                         {"avatar", dragonAvatarPath(kind.botTplId)},
                                         {"fightSwfMobile", dragonBodyPath(kind.botTplId)},
                                         {"level", rank.level},
                                         {"gender", kind.gender},
                                         {"groupId", kDragonGroupId},
                                         {"dmgType", kind.dmgType}});
            Amf skills = object();
            for (const DragonSkillFacts& skill : kStartDragonSkills)
                skills[skill.code] = static_cast<double>(dragonSkillAt(skill.value, rank.level));
            skills["maxHp"] = static_cast<double>(kStartDragonMaxHp);
            bot["skills"] = std::move(skills);
            put(bots, id, bot);
        }
    for (const DragonRankFacts& rank : kDragonHigherRanks) {
        put(t["dragonRanks"], rank.level,
            r.make("dragonRanks", {{"id", rank.level},
                                   {"level", rank.level},
                                   {"firstLevel", false},
                                   {"itemTplId", rank.itemTplId},
                                   {"exp", rank.exp},
                                   {"essences", rank.essences}}));
        put(t["itemTpls"], rank.itemTplId,
            simpleItemTemplate(rank.itemTplId, rank.itemTitle, "Нужна, чтобы поднять дракона на новый ранг.",
                               {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    }
    for (const DragonSubstanceFacts& substance : kDragonSubstances)
        put(t["itemTpls"], substance.itemTplId,
            simpleItemTemplate(substance.itemTplId, substance.title, "Сила стихии дракона.",
                               {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    put(t["itemTpls"], kDragonMasteryItemTpl,
        simpleItemTemplate(kDragonMasteryItemTpl, kDragonMasteryItemTitle, "Единица мастерства дракона.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    put(t["itemTpls"], kDragonTalentItemTpl,
        simpleItemTemplate(kDragonTalentItemTpl, kDragonTalentItemTitle, "Открывает таланты дракона.",
                           {{"tradable", false}, {"weight", 0}, {"noWeight", true}, {"stacked", true}}));
    for (const DragonTalentGroupFacts& group : kDragonTalentGroups)
        put(t["dragonTalentGroups"], group.id,
            r.make("dragonTalentGroups",
                   {{"title", group.title}, {"order", group.order}, {"dmgType", group.dmgType}}));
    for (const DragonTalentFacts& talent : kDragonTalents) {
        Amf cost = object();
        cost[std::to_string(kDragonTalentItemTpl)] = talent.talentItems;
        cost[std::to_string(talent.substanceTpl)] = talent.substances;
        Amf record = r.make("dragonTalents", {{"groupId", talent.groupId},
                                              {"rank", talent.rank},
                                              {"itemTplId", talent.itemTplId}});
        record["cost"] = std::move(cost);
        if (talent.minLevel > 0) {
            // "level >= N", failing with its reason.
            const Amf level = plain({{"func", "value.level"}});
            const Amf least = plain({{"func", "value.const"}, {"a.0", talent.minLevel}});
            Amf cond = object();
            cond["func"] = "cond.err";
            cond["arg.0"] = plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}});
            cond["arg.1"] = "Нужен " + std::to_string(talent.minLevel) + " уровень персонажа";
            record["cond"] = std::move(cond);
        }
        put(t["dragonTalents"], talent.id, record);
        put(t["itemTpls"], talent.itemTplId,
            simpleItemTemplate(talent.itemTplId, talent.title, "Талант дракона.",
                               {{"tradable", false}, {"weight", 0}}));
    }

    // The zone files of the locations and their roaming bots (the double hands the same bots
    // out); the quest marks of the links: the "questStatus" values, the quest NPC's sign, and
    // the first quest's goal pointing at that NPC's link.
    for (int id = 1; id <= std::min(areaCount, kAreaCount); ++id)
        areas[std::to_string(id)]["zones"] = r.make("areas", {{"zones", zoneFilePath(id)}}).get("zones");
    for (const RoamingBotFacts& bot : kRoamingBots)
        put(areaBots, bot.id,
            r.make("areaBots", {{"id", bot.id},
                                {"areaId", bot.areaId},
                                {"botTplId", bot.botTplId},
                                {"cloneCnt", 1},
                                {"zone", bot.zone},
                                {"clientData", ""}}));
    {
        Amf& questLink = links[std::to_string(2 * areaCount + kQuestNpcId)];
        // The quest NPC's sign, in the lower middle of the picture.
        questLink["clientData"] =
            questLink.get("clientData").toString() + swfObjectBlock(kQuestSignObjectId, Placement{400, 390});
    }
    // The first location's two ways that ask before the walk, with their buttons (below the
    // roaming zones, above the ring's buttons, apart from the NPCs and the farm points): one shows
    // the quest NPC's confirmation window, the other asks with its "confirmText".
    {
        put(t["areaLinkConfirmations"], kLinkConfirmationId,
            r.make("areaLinkConfirmations",
                   {{"npcId", kQuestNpcId},
                    {"description",
                     "Старейшина Велимир хмурится: \"За переправой начинается Пепельный лес. "
                     "Назад дорога долгая, ты уверен, что готов?\""}}));
        Amf& confirmed = links[std::to_string(confirmedLinkId(areaCount))];
        confirmed["title"] = "Переправа: " + areaTitle(kConfirmedLinkToArea);
        confirmed["areaLinkConfirmationId"] = kLinkConfirmationId;
        confirmed["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 80, y: 360}");
        Amf& asking = links[std::to_string(askingLinkId(areaCount))];
        asking["title"] = "Брод: " + areaTitle(kAskingLinkToArea);
        asking["confirmText"] = std::string("Брод глубок, вода холодна. Перейти на тот берег?");
        asking["clientData"] = std::string("{type: button, buttonType: DarkGreen, x: 650, y: 360}");
    }
    // The location pictures ("swf/objects/<name>.swf").
    for (const AreaObjectFacts& facts : kAreaObjects)
        put(t["areaObjects"], facts.id,
            r.make("areaObjects",
                   {{"swf", areaObjectMoviePath(facts.name)}, {"title", std::string(facts.name)}}));

    // The icon and the assault of the fights the double lists on its locations (their monsters
    // are generated bots).
    put(t["fightIcons"], kFightIconId, r.make("fightIcons", {{"urlMobile", kFightIconPath}}));
    for (const AssaultFacts& assault : kAssaults)
        put(t["assaults"], assault.id,
            r.make("assaults", {{"id", assault.id},
                                {"itemTplId", assault.itemTplId},
                                {"order", assault.order},
                                {"title", std::string(assault.title)}}));
    // The two assault items of their own (the first assault's is the kit's potion).
    put(t["itemTpls"], kAmbushItemTpl,
        simpleItemTemplate(kAmbushItemTpl, "Свиток засады", "Позволяет напасть из засады.",
                           {{"level", kAmbushItemLevel}, {"stacked", true}, {"price", 40}}));
    put(t["itemTpls"], kBackstabItemTpl,
        simpleItemTemplate(kBackstabItemTpl, "Кинжал в спину", "Позволяет напасть со спины.",
                           {{"stacked", true}, {"price", kBackstabItemPrice}}));

    buildFarming(t, r);
    buildCrafting(t, r);
    buildGatheringFarms(t, r);
    buildMinerFarms(t, r);
    buildGardenFarm(t, r);

    // Item classes.
    put(t["itemCategories"], 1, plain({{"id", 1}, {"title", "Снаряжение"}}));
    put(t["itemCategories"], 2, plain({{"id", 2}, {"title", "Расходные"}}));
    for (int id = 1; id <= 2; ++id)
        t["itemCategories"][std::to_string(id)]["bigPicture"] = itemCategoryPicturePath(id);
    const char* const typeTitles[] = {"Оружие", "Доспехи", "Зелья"};
    for (int id = 1; id <= 3; ++id)
        put(t["itemTypes"], id, plain({{"id", id}, {"order", id}, {"title", typeTitles[id - 1]}}));
    // The item types' big pictures (the tabs of the location's items).
    for (int id = 1; id <= 3; ++id)
        t["itemTypes"][std::to_string(id)]["bigPicture"] = itemTypePicturePath(id);
    for (int id = 1; id <= static_cast<int>(std::size(kItemKinds)); ++id) {
        const ItemKindSpec& kind = kItemKinds[id - 1];
        put(t["itemSubtypes"], id,
            plain({{"id", id},
                   {"order", kItemSubtypeOrders[id - 1]},
                   {"typeId", kind.type},
                   {"title", kind.title},
                   {"bigPicture", itemSubtypePicturePath(id)}}));
        put(t["itemKinds"], id,
            r.make("itemKinds", {{"id", id},
                                 {"title", kind.title},
                                 {"subtypeId", id},
                                 {"categoryId", kind.categoryId},
                                 {"groupId", reputationItemGroupOfKind(id)}}));
    }
    // The gift subtype of the store's gifts tab: no kind of its own.
    put(t["itemSubtypes"], kGiftSubtypeId,
        plain({{"id", kGiftSubtypeId},
               {"order", kGiftSubtypeId},
               {"typeId", 3},
               {"title", "Подарки"},
               {"bigPicture", itemSubtypePicturePath(kGiftSubtypeId)}}));
    put(t["qualities"], 1, plain({{"id", 1}, {"title", "Обычное"}, {"code", 1}, {"color", "#5A4020"}, {"repRankColor", "#8C8C8C"}}));
    put(t["qualities"], 2, plain({{"id", 2}, {"title", "Редкое"}, {"code", 2}, {"color", "#3C78FF"}, {"repRankColor", "#3C78FF"}}));
    put(t["trends"], 1, plain({{"id", 1}, {"title", "Воин"}, {"code", 1}}));
    t["trends"]["1"]["spellItemTpls"]["0"] = kInstantKillSpellItemTpl;
    put(t["trends"], 2, plain({{"id", 2}, {"title", "Чародей"}, {"code", 2}}));
    core::Amf enchantSlots = object();
    for (std::size_t i = 0; i < std::size(kEnchantSlots); ++i) enchantSlots[std::to_string(i + 1)] = kEnchantSlots[i].code;
    put(t["enchantSlotGroups"], kHelmetSlotGroupId,
        plain({{"id", kHelmetSlotGroupId}, {"title", kHelmetSlotGroupTitle}, {"slots", enchantSlots}}));
    for (const EnchantSlotFacts& slot : kEnchantSlots)
        t["enchantSlots"][slot.code] = plain({{"id", slot.id},
                                              {"title", slot.title},
                                              {"code", slot.code},
                                              {"order", slot.order},
                                              {"backPicture", enchantSlotPicturePath(slot.code, false)},
                                              {"backPictureBig", enchantSlotPicturePath(slot.code, true)}});
    // A slot's id is its "slotMask" value: a worn item carries it as its slot, which the player's
    // model looks slots up by and the fighters read as the mask (the right hand is a weapon slot,
    // the body and the head dress the parts of their "parts" bits).
    for (int order = 1; order <= 3; ++order) {
        const SlotRow& row = kSlotRows[order - 1];
        put(t["slots"], row.id,
            plain({{"id", row.id},
                   {"mask", row.id},
                   {"parts", row.parts},
                   {"order", order},
                   {"title", row.title}}));
    }
    // One row per other slot the hero's paper doll shows (the tool slot and the doll's own
    // slots), after the generated ones; they dress no parts.
    {
        const std::map<std::string, const char*> titles = {
            {"tool", "Инструмент"}, {"leftHand", "Левая рука"}, {"ring1", "Кольцо"}, {"ring2", "Кольцо"},
            {"bag1", "Сумка"}, {"mech", "Механизм"}, {"bag2", "Сумка"}, {"morok1", "Морок"},
            {"belt1", "Пояс"}, {"morok2", "Морок"}, {"belt2", "Пояс"}, {"ear1", "Серьга"},
            {"ear2", "Серьга"}, {"brace", "Браслет"}, {"boot", "Сапоги"}, {"glove", "Перчатки"},
            {"shoulder", "Наплечники"}, {"regal1", "Регалия"}, {"accessory", "Аксессуар"},
            {"trousers", "Поножи"}, {"amulet", "Амулет"}, {"neck", "Цепь"}, {"regal2", "Регалия"}};
        int order = 3;
        const auto slotRow = [&](const char* name, int mask) {
            const auto title = titles.find(name);
            put(t["slots"], mask,
                plain({{"id", mask},
                       {"mask", mask},
                       {"parts", 0},
                       {"order", ++order},
                       {"title", title != titles.end() ? title->second : name}}));
        };
        slotRow("tool", kSlotTool);
        for (const HeroSlotFacts& slot : kHeroSlotFacts) slotRow(slot.name, slot.mask);
    }
    put(t["parts"], 1, plain({{"id", 1}, {"code", kPartBody}}));
    put(t["parts"], 2, plain({{"id", 2}, {"code", kPartHead}}));
    int skeletonId = 0;
    for (int gender : {kMale, kFemale})
        put(t["skeletons"], ++skeletonId,
            r.make("skeletons",
                   {{"gender", gender}, {"type", 0}, {"fileAndroid", skeletonFilePath(gender)}}));

    Amf& items = t["itemTpls"];
    const int itemCount = itemTemplateCount(large);
    for (int id = 1; id <= itemCount; ++id) {
        Amf item = itemTemplateAt(id, large);
        if (!item.isUndefined()) put(items, id, std::move(item));
    }
    for (const FightSpellFact& spell : kFightSpells)
        put(items, spell.itemTplId, itemTemplateAt(spell.itemTplId, large));
    for (const BookSpellFact& spell : kBarSpells)
        put(items, spell.itemTplId, itemTemplateAt(spell.itemTplId, large));
    put(items, kStoneSkinItemTpl, itemTemplateAt(kStoneSkinItemTpl, large));

    put(items, kResurrectItemTpl, itemTemplateAt(kResurrectItemTpl, large));
    // The buff item of the starting character's timed buff.
    put(items, kStartBuffItemTpl,
        simpleItemTemplate(kStartBuffItemTpl, "Благословение странника", "Описание: Благословение странника.",
                           {{"dropPrice", kStartBuffDropPrice}}));

    // The item card's templates: a hidden price, a recommended class, and one whose items bind
    // when worn (the flag is the items' own, set by the double when it makes them).
    put(items, kHiddenPriceTpl,
        simpleItemTemplate(kHiddenPriceTpl, "Тайный ларец", "Цена этого ларца известна лишь торговцам.",
                           {{"price", 40}, {"hidePrice", true}, {"tradable", true}, {"weight", 1}}));
    put(items, kRecommendedTpl,
        simpleItemTemplate(kRecommendedTpl, "Посох ученика", "Посох для тех, кто учится магии.",
                           {{"price", 20}, {"recomendedTrend", kRecommendedTrend}, {"tradable", true},
                            {"weight", 1}}));
    put(items, kBindOnEquipTpl,
        simpleItemTemplate(kBindOnEquipTpl, "Перстень клятвы", "Перстень, что признаёт одного хозяина.",
                           {{"price", 30}, {"tradable", true}, {"weight", 1}}));
    // The disposal's templates: one that may be destroyed, one that may be neither sold nor dropped.
    put(items, kDestructibleTpl,
        simpleItemTemplate(kDestructibleTpl, "Хрупкий идол", "Идол рассыпается в пыль в умелых руках.",
                           {{"price", kDestructiblePrice}, {"canDestruct", true}, {"weight", 1}}));
    put(items, kNoDropTpl,
        simpleItemTemplate(kNoDropTpl, "Печать рода", "Печать нельзя ни продать, ни выбросить.",
                           {{"price", kNoDropPrice}, {"denyDrop", true}, {"weight", 1}}));
    // The bag's weightless template.
    put(items, kNoWeightTpl,
        simpleItemTemplate(kNoWeightTpl, "Пёрышко феникса", "Невесомое перо не занимает места в сумке.",
                           {{"price", kNoWeightPrice}, {"noWeight", true}, {"weight", 0}}));

    // The teleport item: stacked, sold for real money only, left out of the starting kit.
    put(items, kTeleportItemTpl,
        simpleItemTemplate(
            kTeleportItemTpl, "Свиток перемещения", "Переносит владельца в конец пути, минуя дорогу.",
            {{"weight", 1}, {"tradable", true}, {"stacked", true}, {"realPrice", kTeleportItemPrice}}));

    const char* const spellTitles[] = {"Удар молнии", "Ледяная игла", "Исцеление", "Каменная кожа"};
    for (int id = 1; id <= 4; ++id)
        put(t["spells"], id,
            r.make("spells", {{"id", id},
                              {"title", spellTitles[id - 1]},
                              {"order", id},
                              {"rank", 1},
                              {"dmgType", (id - 1) / 2 + 1}}));
    // The fighters' book spells; none starts a spell chain ("firstSpellId").
    for (const SpellRowFact& row : kStrikeStunSpellRows) {
        const Amf tpl = itemTemplateAt(row.itemTplId, large);
        put(t["spells"], row.id,
            r.make("spells", {{"id", row.id},
                              {"title", tpl.get("title")},
                              {"itemTplId", row.itemTplId},
                              {"orderInFight", 0},
                              {"order", row.order},
                              {"rank", 1},
                              {"dmgType", kDmgTypePhysical}}));
    }
    for (const BookSpellFact& spell : kMoreBookSpells)
        put(t["spells"], spell.spellRowId,
            r.make("spells", {{"id", spell.spellRowId},
                              {"title", spell.title},
                              {"itemTplId", spell.itemTplId},
                              {"orderInFight", spell.orderInFight},
                              {"order", spell.order},
                              {"rank", spell.rank},
                              {"dmgType", kDmgTypePhysical}}));
    for (const StandFact& stand : kStands)
        put(t["stands"], stand.id,
            r.make("stands", {{"id", stand.id}, {"title", stand.title}, {"type", stand.type}, {"bonus", stand.bonus}}));
    for (const SpellGroupFact& group : kSpellGroups)
        put(t["spellGroups"], group.id, r.make("spellGroups", {{"id", group.id}, {"title", group.title}}));
    buildFightTables(t);
    // The pack fight's results: the drop, the bear's carcass and its skin, the skinning knife
    // worn in the tool slot, the bear's injury; the farm bot of the bear; the sale's rate and
    // the fight's page.
    {
        auto resultTemplate = [](const ResultItemFacts& fact, const Members& extra) {
            Amf item = simpleItemTemplate(fact.itemTplId, fact.title, std::string("Описание: ") + fact.title + ".",
                                          {{"price", fact.price}, {"stacked", fact.stacked}, {"tradable", true}});
            for (const auto& [key, value] : extra) item[key] = value;
            return item;
        };
        for (const DropFacts& drop : kPackDrop) put(items, drop.item.itemTplId, resultTemplate(drop.item, {}));
        put(items, kBearCorpse.itemTplId, resultTemplate(kBearCorpse, {}));
        put(items, kBearSkin.itemTplId, resultTemplate(kBearSkin, {}));
        put(items, kSkinningKnife.itemTplId,
            resultTemplate(kSkinningKnife, {{"slotId", kSlotTool}, {"maxDurability", 100}}));
        put(items, kBearInjuryItem.itemTplId, resultTemplate(kBearInjuryItem, {}));
        put(t["farmBots"], kBearFarmBotId,
            plain({{"id", kBearFarmBotId}, {"botTplId", kPackBotTplBear}, {"corpseItemTplId", kBearCorpse.itemTplId}}));
        put(t["slots"], kSlotTool,
            plain({{"id", kSlotTool}, {"mask", kSlotTool}, {"parts", 0}, {"order", 4}, {"title", "Инструмент"}}));
    }
    // The fight screen: the low-health share, the Тролль fight's graph and the pack's tutorial.
    t["fightSettings"] = r.make("fightSettings", {{"percentLowHpAlert", kPercentLowHpAlert}});
    for (const FightGraphLinkFacts& link : kFightGraphLinks)
        put(t["fightGraphLinks"], link.id,
            r.make("fightGraphLinks", {{"id", link.id},
                                       {"title", link.title},
                                       {"order", link.order},
                                       {"fromId", link.fromId},
                                       {"toId", link.toId},
                                       {"icon", link.icon}}));
    {
        Amf tutorial = object();
        tutorial["title"] = "Стая";
        tutorial["code"] = kPackTutorialName;
        t["clientTutorials"][kPackTutorialName] = std::move(tutorial);
    }
    t["dragonSettings"] = dragonSettingsRecord(r);
    for (const DmgTypeFacts& type : kDmgTypes)
        put(t["dmgTypes"], type.id,
            r.make("dmgTypes", {{"code", type.id}, {"title", type.title}, {"bigIcon", dmgTypeIconPath(type.id)}}));
    for (const DragonSubstanceFacts& substance : kDragonSubstances)
        t["dmgTypes"][std::to_string(substance.dmgType)]["substanceItemTplId"] = substance.itemTplId;
    // The spell book: the damage types are its schools, with their ranks, chains, rune and help pages.
    for (const SchoolFacts& school : kSchools) {
        const Amf fields = r.make("dmgTypes", {{"title", school.title},
                                               {"trends", school.trends},
                                               {"attr", school.attr},
                                               {"color", school.color},
                                               {"hiddenInSpellBook", false},
                                               {"classIcon", schoolClassIconPath(school.code)},
                                               {"classTitle", school.classTitle}});
        for (const auto& [key, value] : fields.members()) t["dmgTypes"][std::to_string(school.code)][key] = value;
    }
    for (const SchoolRankFacts& rank : kSchoolRanks)
        put(t["spellRanks"], rank.rank,
            r.make("spellRanks", {{"rank", rank.rank}, {"attr", rank.attr}, {"level", rank.level}}));
    for (const BookChainFacts& chain : kBookChains) {
        const Amf fields = r.make("spells", {{"dmgType", chain.dmgType},
                                             {"firstSpellId", chain.spellRowId},
                                             {"nextSpellId", chain.nextSpellId}});
        for (const auto& [key, value] : fields.members()) t["spells"][std::to_string(chain.spellRowId)][key] = value;
    }
    for (const ChainSpellFacts& spell : kHigherRankSpells) {
        Amf cost = object();
        cost[std::to_string(kFireRuneItemTpl)] = spell.runes;
        put(t["spells"], spell.id,
            r.make("spells", {{"id", spell.id},
                              {"title", spell.title},
                              {"dmgType", spell.dmgType},
                              {"firstSpellId", spell.firstSpellId},
                              {"itemTplId", spell.itemTplId},
                              {"nextSpellId", spell.nextSpellId},
                              {"order", spell.order},
                              {"rank", spell.rank},
                              {"upgradeCost", cost}}));
        put(t["itemTpls"], spell.itemTplId,
            plain({{"id", spell.itemTplId},
                   {"title", spell.title},
                   {"kindId", 4},
                   {"level", 1},
                   {"quality", 1},
                   {"trend", kStartTrend},
                   {"picture", spellPicturePath(spell.itemTplId)},
                   {"pictureSpell", spellPicturePath(spell.itemTplId)},
                   {"spellDmgType", spell.dmgType}}));
    }
    put(t["itemTpls"], kFireRuneItemTpl,
        simpleItemTemplate(kFireRuneItemTpl, kFireRuneTitle, "Руна открывает высшие ступени заклинаний огня.",
                           {{"weight", 0}, {"tradable", true}, {"stacked", true}, {"price", kFireRunePrice}}));
    // The fire school's mastery scroll (school 1's "growUpItem" offer) and the class items.
    put(t["itemTpls"], kFireMasteryItemTpl,
        simpleItemTemplate(kFireMasteryItemTpl, kFireMasteryTitle, "Свиток поднимает мастерство школы огня.",
                           {{"weight", 0}, {"price", kFireMasteryPrice}}));
    t["dmgTypes"][std::to_string(kDmgTypePhysical)]["growUpItem"] = kFireMasteryOfferId;
    t["dmgTypes"][std::to_string(kDmgTypePhysical)]["upItemCapacity"] = kFireMasteryCapacity;
    for (const ClassFacts& facts : kClasses) {
        const TrendFact* trend = nullptr;
        for (const TrendFact& row : kTrends)
            if (row.id == facts.trendId) trend = &row;
        put(t["itemTpls"], facts.itemTplId,
            simpleItemTemplate(facts.itemTplId, std::string("Знак класса: ") + (trend ? trend->title : ""),
                               "Знак открывает класс.", {{"weight", 0}, {"trend", facts.trendId}}));
    }
    {
        int urlId = 130;
        for (const BookUrlFacts& url : kBookUrls)
            t["urls"][url.code] =
                r.make("urls", {{"id", urlId++}, {"code", url.code}, {"title", url.title}, {"url", url.url}});
    }
    {
        int soundId = 0;
        for (const FightSoundFacts& sound : kFightSounds) {
            ++soundId;
            put(t["fightSoundsMobile"], soundId,
                r.make("fightSoundsMobile", {{"id", soundId},
                                             {"title", sound.title},
                                             {"label", sound.label},
                                             {"fileDesktop", fightSoundPath(sound.title)}}));
        }
        Amf packSounds = object();
        int index = 0;
        for (int id : kFightSoundPackSounds) packSounds[std::to_string(index++)] = id;
        put(t["fightSoundsPackMobile"], kFightSoundPackId,
            r.make("fightSoundsPackMobile", {{"id", kFightSoundPackId}, {"title", "Звери"}, {"sounds", packSounds}}));
    }

    for (const NpcFacts& npc : kNpcs) {
        const int id = npc.id;
        std::string picture = npcPicturePath(id);
        for (const FactionNpc& figure : kFactionNpcs)
            if (figure.npcId == id) picture = figure.picture;
        put(t["npcs"], id,
            r.make("npcs", {{"id", id},
                            {"title", npc.title},
                            {"iconMobile", npcIconPath(id)},
                            {"picture", picture},
                            {"description", "Житель Туманной гавани."},
                            {"helloText", "Здравствуй, путник!"},
                            {"shopDescr", npc.shopDescr},
                            {"showRing", true}}));
        if (npc.locShopSadar != 0) t["npcs"][std::to_string(id)]["locShopSadar"] = npc.locShopSadar;
        if (npc.locShopValor != 0) t["npcs"][std::to_string(id)]["locShopValor"] = npc.locShopValor;
    }
    // The far armourer's ware, sold by no other shop.
    put(t["itemTpls"], kFarShopItemTpl,
        simpleItemTemplate(kFarShopItemTpl, kFarShopItemTitle, "Бережёт клинок от ржавчины.",
                           {{"price", kFarShopItemPrice}, {"stacked", true}}));
    put(t["npcItemGroups"], kShopGroupId,
        plain({{"id", kShopGroupId}, {"maxCnt", kShopGroupMaxCnt}, {"title", "Товары"}}));
    put(t["npcItemGroups"], kLimitedShopGroupId,
        plain({{"id", kLimitedShopGroupId}, {"maxCnt", kLimitedShopGroupMaxCnt}, {"title", "Редкие товары"}}));
    put(t["npcItemGroups"], kFairShopGroupId,
        plain({{"id", kFairShopGroupId}, {"maxCnt", kFairShopGroupMaxCnt}, {"title", "Ярмарка"}}));
    for (int id = 1; id <= offerCount; ++id) {
        const ShopOffer& offer = kShopOffers[(id - 1) % std::size(kShopOffers)];
        put(t["npcItems"], id,
            r.make("npcItems", {{"id", id},
                                {"npcId", kShopNpcId},
                                {"itemTplId", offerItemTpl(id, itemCount)},
                                {"npcItemGroupId", shopOfferGroup(id)},
                                {"price", offer.price},
                                {"moneyType", offer.moneyType}}));
        if (id == kLimitedShopOfferId) t["npcItems"][std::to_string(id)]["hidden"] = true;
        if (id <= static_cast<int>(std::size(kShopOffers))) addShopOfferFields(r, t["npcItems"][std::to_string(id)], offer);
    }
    // The spell book's offers: the fire rune, the mastery scroll and the class items, bought from
    // the book and the class selection and kept out of the store's list.
    for (const BookShopOffer& entry : kBookShopOffers) {
        put(t["npcItems"], entry.id,
            r.make("npcItems", {{"id", entry.id},
                                {"npcId", entry.offer.npcId},
                                {"itemTplId", entry.offer.itemTplId},
                                {"npcItemGroupId", kShopGroupId},
                                {"price", entry.offer.price},
                                {"moneyType", entry.offer.moneyType}}));
        t["npcItems"][std::to_string(entry.id)]["hidden"] = true;
    }

    for (const TaskTypeFacts& type : kTaskTypes)
        put(t["taskTypes"], type.id,
            plain({{"id", type.id},
                   {"title", type.title},
                   {"color", type.color},
                   {"iconMobile", taskTypeIconPath(type.id)},
                   {"emptyText", type.emptyText},
                   {"infoUrl", type.infoUrl}}));
    for (const QuestFacts& quest : kQuests) {
        put(t["tasks"], quest.taskId,
            r.make("tasks", {{"id", quest.taskId},
                             {"title", quest.title},
                             {"type", quest.type},
                             {"level", quest.level},
                             {"npc", quest.npcId},
                             {"description", quest.description},
                             {"finishText", quest.finishText},
                             {"awards", quest.awards},
                             {"additionalAwards", quest.additionalAwards},
                             {"impactDescription", quest.awards},
                             {"additionalImpactDescription", quest.additionalAwards},
                             {"clan", false},
                             {"optionalAward", quest.optionalAward},
                             {"cancelable", quest.cancelable},
                             {"period", quest.repeatSeconds},
                             {"autoOpenNew", quest.autoOpenNew},
                             {"autoOpenFinished", quest.autoOpenFinished}}));
        for (const QuestGoalFacts& goal : quest.goals) {
            put(t["taskGoals"], goal.id,
                r.make("taskGoals", {{"id", goal.id},
                                     {"order", goal.order},
                                     {"taskId", quest.taskId},
                                     {"areaId", goal.areaId},
                                     {"title", goal.kind == QuestGoalKind::TalkToNpc   ? "Поговорить"
                                               : goal.kind == QuestGoalKind::BuyItemTpl ? "Купить припасы"
                                                                                        : "Дойти до места"},
                                     {"description", *goal.description != '\0'                 ? goal.description
                                                     : goal.kind == QuestGoalKind::TalkToNpc ? "Поговорить"
                                                                                             : "Дойти до места"},
                                     // Progress is shown only for a counted thing ("Куплено: 1/2").
                                     {"goalCounterHint", *goal.goalHint != '\0' ? goal.count : 0},
                                     {"goalHint", goal.goalHint},
                                     {"optional", goal.optional},
                                     {"price", goal.price},
                                     {"moneyType", goal.moneyType},
                                     {"notAvailableMobile", goal.notAvailableMobile},
                                     {"additionalParams", goal.additionalParams},
                                     {"noTeleport", goal.noTeleport}}));
            if (goal.kind == QuestGoalKind::TalkToNpc)
                t["taskGoals"][std::to_string(goal.id)]["hilights"] =
                    r.make("taskGoals", {{"hilights", questGoalHilights(2 * areaCount + goal.target)}})
                        .get("hilights");
            else if (*goal.hilights != '\0')
                t["taskGoals"][std::to_string(goal.id)]["hilights"] =
                    r.make("taskGoals", {{"hilights", goal.hilights}}).get("hilights");
        }
    }
    // The large world's generated extra tasks, each with one goal.
    for (int id = static_cast<int>(kQuests.size()) + 1; large && id <= questCount; ++id) {
        put(t["tasks"], id,
            r.make("tasks", {{"id", id},
                             {"title", "Дорога на север " + std::to_string(id)},
                             {"type", 1},
                             {"level", 1},
                             {"npc", 1},
                             {"description", "Поговори со старейшиной."}}));
        put(t["taskGoals"], id,
            r.make("taskGoals", {{"id", id},
                                 {"order", 1},
                                 {"taskId", id},
                                 {"areaId", (id - 1) % areaCount + 1},
                                 {"title", "Дойти до места"}}));
    }

    for (int level = 1; level <= 10; ++level)
        put(t["levels"], level,
            r.make("levels", {{"id", level},
                              {"level", level},
                              {"exp", (level - 1) * (level - 1) * 100},
                              {"title", "Уровень " + std::to_string(level)}}));
    // The level the double's --level_up_exp rise reaches: its money award and help link.
    t["levels"][std::to_string(kRiseLevel)]["money"] = kRiseLevelMoney;
    t["levels"][std::to_string(kRiseLevel)]["link"] = "levels/" + std::to_string(kRiseLevel);
    {
        // Level 2's window: its NPCs, the items it makes available and its information rows.
        Amf& rise = t["levels"][std::to_string(kRiseLevel)];
        rise["sadarNpc"] = kLevelupSadarNpcId;
        rise["valorNpc"] = kLevelupValorNpcId;
        Amf items = object();
        for (const LevelupItemFact& item : kLevelupItems) items[std::to_string(item.id)] = 1;
        rise["items"] = std::move(items);
        const std::pair<int, const char*> kinds[] = {{kLevelupWeaponKindId, "Оружие ополчения"},
                                                     {kLevelupArmourKindId, "Доспехи ополчения"}};
        for (const auto& [kindId, title] : kinds)
            put(t["itemKinds"], kindId,
                r.make("itemKinds", {{"id", kindId}, {"title", title}, {"subtypeId", 4}, {"categoryId", 1},
                                     {"groupId", kindId == kLevelupWeaponKindId ? kLevelupWeaponGroupId
                                                                                : kLevelupArmourGroupId}}));
        for (const LevelupItemFact& item : kLevelupItems)
            put(t["itemTpls"], item.id,
                simpleItemTemplate(item.id, item.title, "Снаряжение второго уровня.",
                                   {{"kindId", item.kindId}, {"quality", 1}, {"level", kRiseLevel}, {"price", 100},
                                    {"weight", 1}}));
        put(t["itemGroups"], kLevelupWeaponGroupId,
            r.make("itemGroups", {{"id", kLevelupWeaponGroupId}, {"title", "Оружие"}, {"order", 1}}));
        put(t["itemGroups"], kLevelupArmourGroupId,
            r.make("itemGroups", {{"id", kLevelupArmourGroupId}, {"title", "Защита"}, {"order", 2}}));
        for (const LevelInfoFact& info : kLevelInfos)
            put(t["levelsInfo"], info.id,
                r.make("levelsInfo", {{"id", info.id},
                                      {"level", info.level},
                                      {"icon", reputationIconPath(1)},
                                      {"text", info.text},
                                      {"link", info.link},
                                      {"order", info.order}}));
    }
    // The lone monsters' levels: the price of killing one at once.
    for (int level = 1; level <= kInstantKillPriceLevels; ++level)
        t["levels"][std::to_string(level)]["instantKillPrice"] = kInstantKillPrice;
    const char* const rankTitles[] = {"Новобранец", "Воин", "Ветеран"};
    for (int id = 1; id <= 3; ++id) {
        const std::string icon =
            id <= static_cast<int>(std::size(kRankPictures)) ? kRankPictures[id - 1].path : "";
        put(t["ranks"], id,
            r.make("ranks", {{"id", id},
                             {"rank", id},
                             {"honor", (id - 1) * 500},
                             {"title", rankTitles[id - 1]},
                             {"bigIcon", icon}}));
    }
    const char* const heroTitles[] = {"Смельчак", "Герой", "Легенда"};
    for (int id = 1; id <= 3; ++id)
        put(t["ranks2"], id,
            r.make("ranks2", {{"id", id},
                              {"rank", id},
                              {"honor", (id - 1) * 300},
                              {"title", heroTitles[id - 1]},
                              {"bigIcon", kTitlePictures[id - 1].path}}));
    {
        // The rise's popups: rank 2's page and no items, title 2's items, quality 4's colour.
        Amf& rank = t["ranks"][std::to_string(kRiseRank)];
        rank["items"] = object();
        rank["infoUrl"] = kRiseRankInfoUrl;
        Amf titleItems = object();
        for (int item : kRiseTitleItems) titleItems[std::to_string(item)] = 1;
        t["ranks2"][std::to_string(kRiseTitleId)]["items"] = std::move(titleItems);
        put(t["qualities"], kEpicQualityId,
            plain({{"id", kEpicQualityId}, {"title", "Эпическое"}, {"code", kEpicQualityId},
                   {"color", kEpicQualityColour}, {"repRankColor", kEpicQualityColour}}));
    }
    put(t["kinds"], 1,
        r.make("kinds", {{"title", "Садар"},
                         {"code", kFactionCodes[0]},
                         {"startArea", kStartAreaId},
                         {"npcId", kFactionNpcs[0].npcId}}));
    put(t["kinds"], 2,
        r.make("kinds", {{"title", "Валор"},
                         {"code", kFactionCodes[1]},
                         {"startArea", kStartAreaId},
                         {"npcId", kFactionNpcs[1].npcId}}));
    put(t["moneyTypes"], 1, r.make("moneyTypes", {{"id", 1}, {"title", "Серебро"}, {"code", 1}}));
    put(t["moneyTypes"], 2, r.make("moneyTypes", {{"id", 2}, {"title", "Кристаллы"}, {"code", 2}}));
    put(t["currencies"], 1, r.make("currencies", {{"code", 1}, {"format", "%d"}}));
    put(t["currencies"], 2, r.make("currencies", {{"code", 2}, {"format", "%d"}}));
    for (const char* code : kLanguages) t["langs"][code] = r.make("langs", {{"code", code}, {"flag", code}});
    const std::pair<const char*, const char*> helpPages[] = {
        {"levels", "/help/levels"}, {"ranks", "/help/ranks"}, {"ranks2", "/help/ranks2"}};
    for (int i = 0; i < static_cast<int>(std::size(helpPages)); ++i)
        t["urls"][helpPages[i].first] = r.make("urls", {{"id", i + 1},
                                                        {"code", helpPages[i].first},
                                                        {"title", "Справка"},
                                                        {"url", helpPages[i].second}});
    // The monster info page.
    t["urls"]["botInfo"] = r.make("urls", {{"id", 92400}, {"code", "botInfo"}, {"title", "Монстры"}, {"url", kBotInfoUrl}});
    // The auction's "Подробнее" page.
    t["urls"]["auction"] = r.make("urls", {{"id", static_cast<int>(std::size(helpPages)) + 1},
                                           {"code", "auction"},
                                           {"title", "Аукцион"},
                                           {"url", "/help/auction"}});
    // Moderation: the gag and punishment tables and the moderators' forum sections.
    for (const GagPeriodFacts& period : kGagPeriods)
        put(t["gagPeriods"], period.id,
            r.make("gagPeriods", {{"id", period.id}, {"title", period.title}, {"period", static_cast<double>(period.seconds)}}));
    for (const GagReasonFacts& reason : kGagReasons)
        put(t["gagReasons"], reason.id, r.make("gagReasons", {{"id", reason.id}, {"title", reason.text}, {"period", reason.periodId}}));
    for (const PunishmentTypeFacts& type : kPunishmentTypes)
        put(t["punishmentTypes"], type.id,
            r.make("punishmentTypes", {{"code", type.code}, {"icon", type.icon}, {"title", type.title}}));
    // The templates' record is the punishment record of "punishmentInfo" (its reader lives with
    // the events), so it has no field list here: written member by member.
    for (const PunishmentTplFacts& tpl : kPunishmentTpls) {
        Amf record = object();
        record["id"] = tpl.id;
        record["type"] = tpl.type;
        record["reason"] = tpl.reason;
        record["buyout"] = tpl.buyout;
        record["moneyType"] = tpl.moneyType;
        put(t["punishmentTpls"], tpl.id, record);
    }
    for (const MentorAnswerFacts& answer : kMentorAnswers)
        put(t["mentorAnswers"], answer.id,
            r.make("mentorAnswers", {{"id", answer.id}, {"title", answer.title}, {"answer", answer.answer}}));
    t["urls"]["hraniteli_sadar"] = r.make("urls", {{"id", kGuardForumUrlIds[0]}, {"code", "hraniteli_sadar"},
                                                   {"title", "Хранители"}, {"url", kGuardForumSadar}});
    t["urls"]["hraniteli_valor"] = r.make("urls", {{"id", kGuardForumUrlIds[1]}, {"code", "hraniteli_valor"},
                                                   {"title", "Хранители"}, {"url", kGuardForumValor}});
    for (const ChatChannelFacts& channel : kChatChannelFacts)
        put(t["chatChannels"], channel.channel,
            r.make("chatChannels", {{"title", channel.title},
                                    {"channel", channel.channel},
                                    {"bit", channel.bit},
                                    {"textColor", channel.textColor},
                                    {"iconType", channel.iconType},
                                    {"hideInInput", channel.hideInInput},
                                    {"hideInSettings", channel.hideInSettings},
                                    {"checkFunction", channel.checkFunction},
                                    {"langDepend", channel.langDepend}}));
    const std::tuple<const char*, const char*, double, bool> msgTypes[] = {
        {"system", "Система", 1.0, true}, {"private", "Личное", 2.0, false}, {"log", "Журнал", 3.0, false},
        {"fight", "Бой", 4.0, false},     {"break", "Перерыв", 5.0, false},  {"important", "Важное", 6.0, true}};
    for (const auto& [code, title, order, important] : msgTypes)
        t["msgTypes"][code] =
            r.make("msgTypes", {{"code", code}, {"title", title}, {"order", order}, {"important", important}});
    for (const SmileFacts& smile : kSmiles) {
        const std::string code = std::string("(") + smile.name + ")";
        t["smiles"][code] = r.make("smiles", {{"id", smile.id},
                                              {"title", smile.title},
                                              {"code", code},
                                              {"order", smile.id},
                                              {"personal", smile.personal},
                                              {"pictureMobile", smilePicturePath(smile.id)}});
    }
    // Parties: the manual template a player leads and the ship's crew, the crew's roles; the
    // clan tax.
    put(t["partyTpls"], kManualPartyTplId,
        r.make("partyTpls", {{"id", kManualPartyTplId}, {"title", "Группа"}, {"maxUserCnt", kPartyMaxUsers},
                             {"manualMode", true}}));
    put(t["partyTpls"], kCrewPartyTplId,
        r.make("partyTpls", {{"id", kCrewPartyTplId}, {"title", "Команда корабля"}, {"maxUserCnt", kCrewMaxUsers},
                             {"manualMode", false}}));
    for (const PartyRoleFacts& role : kPartyRoles)
        put(t["partyRoles"], role.id,
            r.make("partyRoles", {{"id", role.id},
                                  {"title", role.title},
                                  {"partyTplId", role.partyTplId},
                                  {"order", role.order},
                                  {"iconMobile", partyRolePicturePath(role.id)}}));
    t["seaportSettings"] = r.make("seaportSettings", {{"partyTplId", kSeaportPartyTplId}});
    t["clanSettings"] = r.make("clanSettings", {{"taxAmount", kClanTaxAmount},
                                                {"taxInterval", kClanTaxInterval},
                                                {"minUndissolveableLevel", kClanMinUndissolveableLevel},
                                                {"mainHouseId", kDevClanMainHouseId},
                                                {"limitsRealMoney", kDevClanLimitsRealMoney}});

    Amf& enums = t["enum"];
    enums["gender"] = plain({{"male", kMale}, {"female", kFemale}});
    {
        Amf channels = object();
        for (const ChatChannelFacts& channel : kChatChannelFacts) channels[channel.name] = channel.channel;
        enums["chatChannel"] = channels;
        Amf langs = object();
        for (std::size_t i = 0; i < std::size(kLanguages); ++i) langs[kLanguages[i]] = 1 << i;
        enums["langs"] = langs;
    }
    enums["partMask"] = plain({{"body", kPartBody}, {"head", kPartHead}});
    enums["slotMask"] = plain({{"body", kSlotBody}, {"head", kSlotHead}});
    enums["slotMask"]["tool"] = kSlotTool;
    enums["slotMask"]["rightHand"] = kSlotHand;  // the generated hand slot, where the kit's sword is worn
    // The paper doll's other slots: no item of the generated world is worn there.
    for (const HeroSlotFacts& slot : kHeroSlotFacts) enums["slotMask"][slot.name] = slot.mask;
    // The dragon's slots: rows of their own (a row with a "dragonMask" is a dragon's slot),
    // titled as the hero slot of the same place.
    for (const DragonSlotFacts& slot : kDragonSlots) {
        enums["dragonSlotMask"][slot.name] = slot.mask;
        const std::string heroRow = std::to_string(enums["slotMask"].get(slot.heroSlot).toInt());
        const Amf title = t["slots"].get(heroRow).get("title");
        put(t["slots"], kDragonSlotRowBase + slot.mask,
            plain({{"id", kDragonSlotRowBase + slot.mask},
                   {"mask", 0},
                   {"dragonMask", slot.mask},
                   {"parts", 0},
                   {"order", kDragonSlotRowBase + slot.mask},
                   {"title", title.isString() ? title : Amf(std::string(slot.name))}}));
    }
    enums["moneyType"] = plain({{"game", 1}, {"real", 2}});
    enums["punishmentType"] = plain({{"prison", kPunishmentPrison}, {"shackles", kPunishmentShackles}});
    enums["kind"] = plain({{kFactionCodes[0], 1}, {kFactionCodes[1], 2}});
    enums["weaponType"] = plain({{"oneHand", 1}, {"doubleHand", kDoubleHand}});
    enums["questStatus"] = plain({{"none", kQuestStatusNone},
                                  {"availableTalk", kQuestStatusAvailableTalk},
                                  {"inFight", kQuestStatusInFight}});
    enums["questStatus"]["available"] = kQuestStatusAvailable;
    enums["questStatus"]["availableSoon"] = kQuestStatusAvailableSoon;
    enums["questStatus"]["availableReusable"] = kQuestStatusAvailableReusable;
    enums["questStatus"]["active"] = kQuestStatusActive;
    enums["platform"] = plain({{"web", kPlatformWeb}, {"mobile", kPlatformMobile}, {"desktop", kPlatformDesktop}});
    enums["farmPointState"] = plain({{"grow", kFarmStateGrow},
                                     {"ready", kFarmStateReady},
                                     {"dead", kFarmStateDead},
                                     {"occupied", kFarmStateOccupied}});
    enums["farm"] = plain(
        {{"clanWar", kFarmCodeClanWar}, {"lighthouse", kFarmCodeLighthouse}, {"sidians", kFarmCodeSidians}});
    enums["farm"]["miner"] = kMinerFarmCode;
    {
        Amf qualityNames = object();
        for (const QualityNameFact& quality : kQualityNames) qualityNames[quality.name] = quality.code;
        enums["quality"] = qualityNames;
    }

    t["settings"] = r.make("settings", {{"downloadAllCounter", 1},
                                        {"levelCap", 10},
                                        {"giftSubtype", kGiftSubtypeId},
                                        {"refundRate", kRefundRate},
                                        {"brokenItemMult", kBrokenItemMult},
                                        {"noValueItemsAttr", kNoValueItemsAttr},
                                        {"mixTrendAttr", kMixTrendAttr},
                                        {"globalStoreNpc", 2},
                                        {"pingTimeout", 30000},
                                        {"mainMapId", 1},
                                        {"changeAreaDelay", 3}});
    // The professions' settings (written above before this record was made).
    t["settings"]["finishRecipeCost"] =
        r.make("settings", {{"finishRecipeCost", kFinishRecipeCost}}).get("finishRecipeCost");
    t["settings"]["freeProfChangeCnt"] =
        r.make("settings", {{"freeProfChangeCnt", kFreeProfChangeCount}}).get("freeProfChangeCnt");
    t["settings"]["profChangePrice"] =
        r.make("settings", {{"profChangePrice", static_cast<double>(kProfChangePrice)}}).get("profChangePrice");
    // The auction's lot lifetime and the least item lifetime a lot needs.
    {
        const Amf auction = r.make("settings", {{"auctionLotDuration", kAuctionLotDuration},
                                                {"minExpireTimeForAuction", kMinExpireTimeForAuction}});
        for (const auto& [key, value] : auction.members()) t["settings"][key] = value;
    }
    // Teleports: the level they open at, the teleport item, no template that blocks them.
    {
        const Amf teleports = r.make("settings", {{"minTeleportLevel", kMinTeleportLevel},
                                                  {"teleportItemTplId", kTeleportItemTpl},
                                                  {"noTeleportItemTpls", object()}});
        for (const auto& [key, value] : teleports.members()) t["settings"][key] = value;
    }
    // The friends list's size and the clan's page; the level of party search and of a new party.
    {
        const Amf social =
            r.make("settings", {{"friendListMaxSize", kFriendListMaxSize},
                                {"clanInfoURI", kClanInfoUri},
                                {"tradeMinLevel", kTradeMinLevel}});
        for (const auto& [key, value] : social.members()) t["settings"][key] = value;
        t["partySettings"] = r.make("partySettings", {{"minLevel", kPartyMinLevel},
                                                      {"mentorsTicketTTL", static_cast<double>(kMentorsTicketTtl)}});
    }
    // The support form's address: a path on the site of the session.
    t["settings"]["zendesk"] = r.make("settings", {{"zendesk", kSupportReportPath}}).get("zendesk");
    // The fight results page and the share paid for sold award items.
    {
        const Amf results = r.make("settings", {{"fightResultURI", kFightResultUri},
                                                {"removeEnchantRefundRate", kRemoveEnchantRefundRate}});
        for (const auto& [key, value] : results.members()) t["settings"][key] = value;
    }
    // Players without staff rights may ask the mentors a question from the chat.
    {
        const Amf mentors = r.make("settings", {{"mentors", "1"}});
        for (const auto& [key, value] : mentors.members()) t["settings"][key] = value;
    }
    // The instant kill's wait and the low-health question before a monster attack.
    {
        const Amf attacks = r.make("settings", {{"instantKillCooldown", kInstantKillCooldown},
                                                {"lowHpWarningLevelCap", kLowHpWarningLevelCap},
                                                {"lowHpWarningPercent", kLowHpWarningPercent}});
        for (const auto& [key, value] : attacks.members()) t["settings"][key] = value;
    }
    buildYardAndMill(t, r, areaCount);
    buildContestedFarms(t, r, areaCount);
    buildSeaBattle(t, r, areaCount);
    buildPort(t, r, areaCount);
    t["mobileVersions"] = r.make("mobileVersions", {{"clientMin", "3.8.0"}, {"clientCurrent", "3.8.9"}});

    // Looks: the hair group is painted with the hair colour, the helmets are plain; every look's
    // archive and picture are served from the content folder. The start looks (every gender,
    // free) come first, then the dress room's looks of each gender.
    put(t["lookGroups"], kHairLookGroupId,
        r.make("lookGroups", {{"id", kHairLookGroupId},
                              {"title", "Причёска"},
                              {"order", 1},
                              {"layer", 1},
                              {"painted", true},
                              {"tinted", false},
                              {"pictureMobile", std::string(kHairGroupPicture)}}));
    put(t["lookGroups"], kHelmetLookGroupId,
        r.make("lookGroups", {{"id", kHelmetLookGroupId},
                              {"title", "Шлем"},
                              {"order", 2},
                              {"layer", 2},
                              {"painted", false},
                              {"tinted", false},
                              {"pictureMobile", std::string(kHelmetGroupPicture)}}));
    int lookOrder = 0;
    for (const LookFacts& look : kStartLooks)
        put(t["looks"], look.id,
            r.make("looks", {{"id", look.id},
                             {"title", look.title},
                             {"picture", lookPicturePath(look.id)},
                             {"swfMobile", look.archive},
                             {"lookGroupId", look.groupId},
                             {"gender", 0},
                             {"cost", 0},
                             {"moneyType", kLookGameMoney},
                             {"skin", false},
                             {"order", ++lookOrder}}));
    for (const SaleLookFacts& sale : kSaleLooks)
        put(t["looks"], sale.look.id,
            r.make("looks", {{"id", sale.look.id},
                             {"title", sale.look.title},
                             {"picture", lookPicturePath(sale.look.id)},
                             {"swfMobile", sale.look.archive},
                             {"lookGroupId", sale.look.groupId},
                             {"gender", sale.gender},
                             {"cost", sale.cost},
                             {"moneyType", sale.moneyType},
                             {"skin", false},
                             {"order", sale.order}}));
    t["settings"]["hairColorPrice"] =
        r.make("settings", {{"hairColorPrice", kHairColorPrice}}).get("hairColorPrice");
    t["settings"]["skinTintPrice"] = r.make("settings", {{"skinTintPrice", kSkinTintPrice}}).get("skinTintPrice");
    double tintOrder = 0;
    for (const SkinTintFacts& tint : kSkinTints)
        put(t["skinTints"], tint.id,
            r.make("skinTints", {{"id", tint.id},
                                 {"color", tint.color},
                                 {"order", ++tintOrder},
                                 {"defaultColor", tint.id == kStartSkinTintId}}));

    // The skills the templates carry, in two titled groups: strength shown as a spread, defence
    // as a percentage (the values are whole percents: a display factor of 1); the dragon's characteristics are the defence group. The healer's kit is a
    // kind no template has. The starting gift's template and type.
    {
        put(t["skillGroups"], kStrengthSkillGroup, plain({{"id", kStrengthSkillGroup}, {"title", "Атака"}}));
        put(t["skillGroups"], kDefenceSkillGroup, plain({{"id", kDefenceSkillGroup}, {"title", "Защита"}}));
        t["skills"]["Сила"] = plain({{"id", 1},
                                     {"code", "Сила"},
                                     {"title", "Сила"},
                                     {"groupId", kStrengthSkillGroup},
                                     {"visibility", true},
                                     {"showRange", 0.2}});
        t["skills"]["Защита"] = plain({{"id", 2},
                                       {"code", "Защита"},
                                       {"title", "Защита"},
                                       {"groupId", kDefenceSkillGroup},
                                       {"visibility", true},
                                       {"percent", true},
                                       {"showK", 1.0}});
        put(t["skillGroups"], kStatSkillGroup, plain({{"id", kStatSkillGroup}, {"title", kStatSkillGroupTitle}}));
        int statSkillId = 100;
        for (const StatAttrFacts& stat : kStatAttrs)
            t["skills"][stat.code] = plain({{"id", ++statSkillId},
                                           {"code", stat.code},
                                           {"title", stat.title},
                                           {"groupId", kStatSkillGroup},
                                           {"visibility", true}});
        Amf dragonGroups = object();
        dragonGroups["0"] = kDefenceSkillGroup;
        const Amf skillSettings =
            r.make("settings", {{"dragonCharGroup", dragonGroups}, {"healerItemKindId", kHealerItemKindId}});
        for (const auto& [key, value] : skillSettings.members()) t["settings"][key] = value;
        for (const GiftTypeFact& type : kGiftTypes)
            put(t["giftTypes"], type.id,
                r.make("giftTypes", {{"id", type.id},
                                     {"title", type.title},
                                     {"order", type.order},
                                     {"picture", giftTypePicturePath(type.id)},
                                     {"emptyText", type.emptyText},
                                     {"hideInStore", type.hideInStore},
                                     {"clan", type.clan}}));
        for (const GiftTplFact& gift : kGiftTpls)
            put(t["giftTpls"], gift.id,
                r.make("giftTpls", {{"id", gift.id},
                                    {"title", gift.title},
                                    {"giftType", gift.giftType},
                                    {"forClan", gift.forClan},
                                    {"denyAnonym", gift.denyAnonym},
                                    {"validity", gift.validity},
                                    {"description", gift.description},
                                    {"picture", giftPicturePath(gift.id)},
                                    {"quality", gift.quality},
                                    {"price", gift.price},
                                    {"moneyType", gift.moneyType},
                                    {"personal", gift.personal},
                                    {"denyDrop", gift.denyDrop},
                                    {"stacked", gift.stacked}}));
        // Reputations with their ranks and medals, the achievements, the factions' empire titles.
        for (const ReputationFact& rep : kReputations)
            put(t["reputations"], rep.id,
                r.make("reputations", {{"id", rep.id},
                                       {"title", rep.title},
                                       {"order", rep.order},
                                       {"notRep", rep.notRep},
                                       {"isClanReputation", rep.isClanReputation},
                                       {"attr", std::string(rep.attr ? rep.attr : "")},
                                       {"icon", reputationIconPath(rep.id)},
                                       {"infoUrl", reputationInfoUrl(rep.id)},
                                       {"description", reputationDescription(rep)}}));
        Amf help = object();
        help["title"] = "Репутации";
        help["code"] = kReputationsHelpTopic;
        help["description"] = "Репутации растут за дела, которые ценят гильдии. Раскройте репутацию, чтобы увидеть её ранги и награды.";
        help["relativeX"] = 0.5;
        help["relativeY"] = 0.5;
        t["clientTutorials"][kReputationsHelpTopic] = std::move(help);
        for (const ItemGroupFact& group : kItemGroups)
            put(t["itemGroups"], group.id,
                r.make("itemGroups", {{"id", group.id}, {"title", group.title}, {"order", group.order}}));
        // "reputationRanks" is read by its own reader (no field list): written member by member.
        for (const ReputationRankFact& rank : kReputationRanks) {
            Amf record = object();
            record["id"] = rank.id;
            record["title"] = rank.title;
            record["attrValue"] = rank.attrValue;
            record["medal"] = medalPicturePath(rank.id);
            record["medalTitle"] = rank.medalTitle;
            record["medalDescription"] = rank.medalDescription;
            record["quality"] = rank.quality;
            record["reputationId"] = rank.reputationId;
            // The reward items: position -> item template.
            Amf items = object();
            for (std::size_t i = 0; i < std::size(rank.rewardItems); ++i)
                if (rank.rewardItems[i] != 0) items[std::to_string(i + 1)] = rank.rewardItems[i];
            // One rank lists a mark (its group has no record) and an empty id.
            if (rank.id == kOddRewardsRankId) {
                items["1"] = kMarkItemTpl;
                items["2"] = 0;
            }
            record["items"] = items;
            put(t["reputationRanks"], rank.id, record);
        }
        for (const AchievementFact& achievement : kAchievements)
            put(t["achievements"], achievement.id,
                r.make("achievements", {{"id", achievement.id},
                                        {"title", achievement.title},
                                        {"picture", achievementPicturePath(achievement.id)},
                                        {"description", achievement.description},
                                        {"order", achievement.order},
                                        {"admin", achievement.admin},
                                        {"subGroupId", achievementSubGroupOf(achievement.id)}}));
        // The achievement groups, their subgroups and the achievements the double gives.
        for (const AchievementGroupFact& group : kAchievementGroups)
            put(t["achievementsGroups"], group.id,
                r.make("achievementsGroups", {{"id", group.id},
                                              {"title", group.title},
                                              {"picture", achievementGroupPicturePath(group.id)},
                                              {"description", ""},
                                              {"order", group.order},
                                              {"admin", group.admin}}));
        for (const AchievementSubGroupFact& sub : kAchievementSubGroups)
            put(t["achievementsSubGroups"], sub.id,
                r.make("achievementsSubGroups", {{"id", sub.id},
                                                 {"title", sub.title},
                                                 {"picture", ""},
                                                 {"description", ""},
                                                 {"groupId", sub.groupId},
                                                 {"order", sub.order},
                                                 {"admin", sub.admin},
                                                 {"fake", sub.fake}}));
        const Amf never = plain({{"func", "value.const"}, {"a.0", 0}});
        for (const EarnedAchievementFact& a : kEarnedAchievements) {
            Amf tasks = object();
            for (int task : a.tasksIds)
                if (task != 0) tasks[std::to_string(task)] = task;
            Amf subs = object();
            if (a.subAchievementId != 0) subs[std::to_string(a.subAchievementId)] = a.subAchievementId;
            Members fields{{"id", a.id},
                           {"title", a.title},
                           {"picture", achievementPicturePath(a.id)},
                           {"description", a.description},
                           {"progressAttr", a.progressAttr},
                           {"targetValue", a.targetValue},
                           {"impactDescription", a.impactDescription},
                           {"subGroupId", a.subGroupId},
                           {"order", a.order},
                           {"subAchievementsIds", subs},
                           {"tasksIds", tasks},
                           {"chained", a.chained},
                           {"score", a.score},
                           {"admin", false},
                           {"prevAchievement", a.prevAchievement}};
            if (a.hiddenByCondVisible) fields.push_back({"condVisible", never});
            if (a.keptOutByCondAvailable) fields.push_back({"condAvailable", never});
            put(t["achievements"], a.id, r.make("achievements", fields));
        }
        // The large world's generated achievements, spread over the subgroups.
        for (int k = 0; large && k < kLargeWorldAchievementCount; ++k) {
            const int id = kLargeWorldAchievementFirstId + k;
            const AchievementSubGroupFact& sub = kAchievementSubGroups[k % 4];
            put(t["achievements"], id,
                r.make("achievements", {{"id", id},
                                        {"title", "Подвиг " + std::to_string(k + 1)},
                                        {"picture", achievementPicturePath(kRoadAchievementId)},
                                        {"description", "Совершите подвиг номер " + std::to_string(k + 1) + "."},
                                        {"subGroupId", sub.id},
                                        {"order", k},
                                        {"score", 1 + k % 10}}));
        }
        for (int kind = 1; kind <= 2; ++kind) t["kinds"][std::to_string(kind)]["empireTitle"] = kEmpireTitles[kind - 1];
    }
    // The server's messages: the welcome message and a plain one.
    put(t["notifications"], kWelcomeNoticeId,
        r.make("notifications", {{"type", "quest"},
                                 {"clientTitle", kWelcomeNoticeTitle},
                                 {"picture", ""},
                                 {"timeOut", kWelcomeNoticeTimeOut},
                                 {"preloaderId", 0}}));
    put(t["notifications"], kInfoNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", "Сообщение"},
                                 {"picture", kInfoNoticePicture},
                                 {"timeOut", 0},
                                 {"preloaderId", 0}}));
    put(t["notifications"], kSeaDutyNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", kSeaDutyNoticeTitle},
                                 {"picture", kInfoNoticePicture},
                                 {"timeOut", kSeaDutyNoticeSeconds},
                                 {"preloaderId", 0}}));
    put(t["notifications"], kShipNoticeId,
        r.make("notifications", {{"type", "info"},
                                 {"clientTitle", "Корабль"},
                                 {"picture", kShipNoticePicture},
                                 {"timeOut", 0},
                                 {"preloaderId", 0}}));
    // The unique item of the global store: its quality, kind and subtype of its own.
    put(t["qualities"], kUniqueItemQualityId,
        plain({{"id", kUniqueItemQualityId}, {"title", kUniqueItemQualityTitle}, {"code", kUniqueItemQualityCode},
               {"color", kUniqueItemQualityColour}, {"repRankColor", kUniqueItemQualityColour}}));
    put(t["itemSubtypes"], kUniqueItemSubtypeId,
        plain({{"id", kUniqueItemSubtypeId},
               {"order", kUniqueItemSubtypeOrder},
               {"typeId", kUniqueItemTypeId},
               {"title", kUniqueItemKindTitle},
               {"bigPicture", itemSubtypePicturePath(kUniqueItemSubtypeId)}}));
    put(t["itemKinds"], kUniqueItemKindId,
        r.make("itemKinds", {{"id", kUniqueItemKindId}, {"title", kUniqueItemKindTitle},
                             {"subtypeId", kUniqueItemSubtypeId}, {"categoryId", 1}, {"groupId", 0}}));
    put(t["itemTpls"], kUniqueItemTpl,
        simpleItemTemplate(kUniqueItemTpl, kUniqueItemTitle, "Единственный в своём роде клинок.",
                           {{"kindId", kUniqueItemKindId}, {"quality", kUniqueItemQualityId},
                            {"uniqueItem", true}, {"price", kUniqueItemPrice}, {"weight", 1}}));
}

/// The world map: the maps, the catacomb level, the sea map, the houses, the instance
/// entrances and the chat pictures shown on the map.
void buildWorldMap(std::map<std::string, Amf>& t, const Records& r) {
    for (const MapFacts& map : kMaps)
        put(t["maps"], map.id,
            r.make("maps", {{"id", map.id},
                            {"title", map.title},
                            {"width", map.width},
                            {"height", map.height},
                            {"mapBg", mapBackPath(map.id)},
                            {"mapFg", mapFrontPath(map.id)},
                            {"tabIcon", mapTabIconPath(map.id)},
                            {"publicMap", map.isPublic},
                            {"singleMap", false},
                            {"order", map.order},
                            {"isCatacomb", map.isCatacomb}}));
    {
        const Amf catacombs = r.make("settings", {{"minLevelCatacomb", kMinLevelCatacomb}});
        for (const auto& [key, value] : catacombs.members()) t["settings"][key] = value;
        const Amf sea = r.make("seaportSettings", {{"mapId", kSeaportMapId}});
        for (const auto& [key, value] : sea.members()) t["seaportSettings"][key] = value;
    }
    for (const HouseFacts& house : kHouses) {
        Amf record = r.make("houses", {{"id", house.id},
                                       {"title", house.title},
                                       {"areaId", house.areaId},
                                       {"chest", house.chest},
                                       {"chestSize", house.chestSize},
                                       {"clan", house.clan},
                                       {"availableAlways", house.availableAlways},
                                       {"rentPeriod", house.rentPeriod},
                                       {"rentPrice", house.rentPrice},
                                       {"rentMoneyType", house.rentInReal ? 2 : 1},
                                       {"buyPrice", house.buyPrice},
                                       {"chestDescription", house.description},
                                       {"linkShownInBoughtRoom", roomShownLinkId(house.id)}});
        Amf kinds(core::AmfKind::Array);
        if (house.kindId != 0) kinds["0"] = house.kindId;
        record["itemKinds"] = kinds;
        put(t["houses"], house.id, record);
    }
    for (int id : kInstanceTplIds)
        put(t["instanceTpls"], id,
            r.make("instanceTpls", {{"id", id}, {"enterLocationMap", kInstanceEntranceAreaId}}));
    // The instances' titles, levels, bosses and own locations; map 1's sea routes on the ring links.
    for (const InstanceFacts& instance : kInstances) {
        Amf& tpl = t["instanceTpls"][std::to_string(instance.id)];
        tpl["title"] = std::string(instance.title);
        tpl["minLevel"] = instance.minLevel;
        Amf& bosses = tpl["instanceBoss"];
        bosses = Amf(AmfKind::Array);
        for (int b = 0; b < instance.bossCount; ++b) bosses[std::to_string(instance.bosses[b])] = 1;
        if (t["areas"].find(std::to_string(instance.areaId)))
            t["areas"][std::to_string(instance.areaId)]["instanceTplId"] = instance.id;
    }
    t["maps"][std::to_string(kMainMapId)]["seaRoutesJson"] = seaRoutesJson();
    {
        Amf states(AmfKind::Array);
        for (const ShipStateFacts& state : kShipStates) states[state.name] = state.value;
        t["seaportSettings"]["shipStates"] = states;
    }
    for (int linkId = 1; linkId <= 4; ++linkId) {
        const char* route = seaRouteOfLink(linkId);
        if (!route || !t["areaLinks"].find(std::to_string(linkId))) continue;
        Amf& link = t["areaLinks"][std::to_string(linkId)];
        link["shipRoute"] = std::string(route);
        link["reverseRoute"] = linkId % 2 == 0;
    }
    // The statue of the first location and its view.
    put(t["statues"], kStatueId,
        r.make("statues", {{"id", kStatueId}, {"areaId", kStatueAreaId}, {"description", std::string(kStatueDescription)}}));
    put(t["statueViews"], kStatueViewId,
        r.make("statueViews", {{"id", kStatueViewId},
                               {"statueId", kStatueId},
                               {"clientData", swfObjectBlock(kSignObjectId, kStatuePlace)},
                               {"picture", statuePicturePath()}}));
    t["chatPictures"]["mapFlag"] = r.make("chatPictures", {{"code", "mapFlag"},
                                                           {"urlMobile", mapPicturePath(1)},
                                                           {"userCondition", plain({{"func", "cond.ctrue"}})},
                                                           {"clientData", "{mapId: 1, x: 120, y: 80}"}});
    t["chatPictures"]["clanWarBanner"] = r.make(
        "chatPictures", {{"code", "clanWarBanner"}, {"urlMobile", mapPicturePath(2)}, {"clientData", "clanWar: 1"}});
    // The game events of the calendar (plain records).
    for (const EventGroupFacts& group : kEventGroups)
        put(t["eventGroups"], group.id,
            plain({{"id", group.id},
                   {"title", group.title},
                   {"minLevel", group.minLevel},
                   {"maxLevel", group.maxLevel},
                   {"infoUrl", group.infoUrl}}));
    // The catacomb of the catacomb event, its pictures, and the battleground tables the capture-
    // the-flag status reads (no battleground is generated yet).
    put(t["catacombMaps"], kCatacombGridId,
        r.make("catacombMaps", {{"id", kCatacombGridId},
                                {"mapAttribute", 0},
                                {"width", kCatacombWidth},
                                {"height", kCatacombHeight},
                                {"mapStamp", catacombStamp()},
                                {"eventId", kCatacombEventId}}));
    for (const CatacombImageFacts& image : kCatacombImages)
        t["catacombImages"][image.code] =
            r.make("catacombImages", {{"code", image.code}, {"picture", catacombImagePath(image.code)}});
    put(t["bgPhases"], 1,
        r.make("bgPhases", {{"id", 1}, {"title", "Захват флага"}, {"attr", ""}, {"panelType", "ancientCapitalPanel"}}));
    put(t["bgRoles"], 1, r.make("bgRoles", {{"id", 1}, {"title", "Знаменосец"}, {"order", 1}, {"icon", ""}}));
    // The sea battle: its settings, templates, shells, crew roles, phases and battleground.
    t["seaFightSettings"] = r.make("seaFightSettings", {{"roundDuration", kSeaRoundSeconds},
                                                        {"roundCount", kSeaRoundCount},
                                                        {"shipMaxHp", kSeaShipMaxHp},
                                                        {"shipTplId", kSeaDefaultShipTplId}});
    for (int tplId : {kSeaPracticeTplId, kSeaRealShellsTplId}) {
        Amf ammoIds(core::AmfKind::Array);
        for (const SeaAmmoFacts& ammo : kSeaAmmo) ammoIds.append(Amf(ammo.id));
        Amf tpl = r.make("seaFightTpls", {{"roundDuration", kSeaRoundSeconds},
                                          {"firstRoundDuration", kSeaFirstRoundSeconds},
                                          {"roundCount", kSeaRoundCount},
                                          {"trueAmmo", tplId == kSeaRealShellsTplId},
                                          {"defaultAmmo", kSeaDefaultAmmoId}});
        tpl["ammoTplIds"] = ammoIds;
        put(t["seaFightTpls"], tplId, std::move(tpl));
    }
    for (const SeaAmmoFacts& ammo : kSeaAmmo) {
        Amf record = r.make("seaFightAmmo", {{"id", ammo.id},
                                             {"title", ammo.title},
                                             {"order", ammo.order},
                                             {"picture", ammo.picture},
                                             {"description", ammo.description},
                                             {"dmg", ammo.dmg},
                                             {"holeCnt", ammo.holeCnt},
                                             {"holeStrength", ammo.holeStrength}});
        if (ammo.itemTplId != 0) record["itemTplId"] = ammo.itemTplId;
        put(t["seaFightAmmo"], ammo.id, std::move(record));
        // A real shell is a bag item of its own template: stacked, weightless, not for sale.
        if (ammo.itemTplId != 0)
            put(t["itemTpls"], ammo.itemTplId,
                simpleItemTemplate(ammo.itemTplId, ammo.title, ammo.description,
                                   {{"weight", 0}, {"tradable", false}, {"stacked", true}}));
    }
    put(t["bgTpls"], kSeaBgTplId,
        r.make("bgTpls", {{"id", kSeaBgTplId},
                          {"title", kSeaBgTitle},
                          {"winnerResultIcon", kSeaWinnerResultIcon},
                          {"defeatResultIcon", kSeaDefeatResultIcon}}));
    t["attrs"][kSeaScoreAttr] = r.make(
        "attrs", {{"title", "Очки морского боя"}, {"icon", kSeaScoreIcon}, {"code", kSeaScoreAttr}, {"visibility", false}});
    for (const SeaRoleFacts& role : kSeaRoles)
        put(t["bgRoles"], role.id,
            r.make("bgRoles", {{"id", role.id}, {"title", role.title}, {"order", role.id - kSeaCaptainRoleId + 2},
                               {"icon", role.icon}}));
    put(t["bgPhases"], kSeaWaitingPhaseId,
        r.make("bgPhases", {{"id", kSeaWaitingPhaseId}, {"title", "Сбор команды"}, {"attr", kSeaScoreAttr},
                            {"panelType", "seaFightPanel"}}));
    put(t["bgPhases"], kSeaBattlePhaseId,
        r.make("bgPhases", {{"id", kSeaBattlePhaseId}, {"title", kSeaBgTitle}, {"attr", kSeaScoreAttr},
                            {"panelType", ""}}));
    // The hunter's mark, the one template of its kind, and the pursuit help page.
    put(t["itemTpls"], kMarkItemTpl,
        simpleItemTemplate(kMarkItemTpl, kMarkItemTitle, "Показывает охотнику его добычу.",
                           {{"kindId", kMarkItemKindId}, {"tradable", false}, {"weight", 0}}));
    t["settings"]["invisMarkItemKind"] =
        r.make("settings", {{"invisMarkItemKind", kMarkItemKindId}}).get("invisMarkItemKind");
    t["urls"]["pursuit"] = r.make("urls", {{"id", 100}, {"code", "pursuit"}, {"title", "Преследование"},
                                           {"url", kPursuitHelpUrl}});
    // The store's fair token (badge 1), its own goods and the picture behind discounted offers.
    for (const StoreGoodFacts& good : kStoreGoods)
        put(t["itemTpls"], good.itemTplId,
            simpleItemTemplate(good.itemTplId, good.title, "Товар ярмарочной лавки.",
                               {{"level", good.level},
                                {"quality", good.quality},
                                {"trend", good.trend},
                                {"recomendedTrend", good.recomendedTrend},
                                {"kindId", good.kindId},
                                {"weight", 1},
                                {"tradable", true},
                                {"stacked", good.stacked},
                                {"price", 10}}));
    put(t["itemTpls"], kFairTokenItemTpl,
        simpleItemTemplate(kFairTokenItemTpl, kFairTokenTitle, "Ярмарочная монета: ею платят в магазине.",
                           {{"weight", 0}, {"tradable", false}, {"stacked", true}}));
    put(t["badges"], kFairBadgeId,
        r.make("badges", {{"id", kFairBadgeId},
                          {"title", std::string(kFairTokenTitle)},
                          {"itemTplId", kFairTokenItemTpl},
                          {"pictureMobile", std::string(kFairBadgePicture)},
                          {"pictureBigMobile", std::string(kFairBadgeBigPicture)}}));
    t["chatPictures"][kDiscountPictureCode] = r.make(
        "chatPictures", {{"code", std::string(kDiscountPictureCode)}, {"urlMobile", std::string(kDiscountPicturePath)}});
    // The character panel: the header line's pages (relative to the site) and its help tutorial.
    {
        const std::pair<const char*, const char*> pages[] = {{"profile", "Профиль"},      {"dragonsInfo", "Драконы"},
                                                             {"mountsInfo", "Ездовые"},   {"dragonform", "Нефилим"},
                                                             {"giftsInfo", "Подарки"},    {"achiev", "Достижения"}};
        int id = 110;
        for (const auto& [code, title] : pages)
            t["urls"][code] = r.make("urls", {{"id", id++}, {"code", code}, {"title", title},
                                              {"url", std::string("info/") + code + ".html"}});
        Amf bagTutorial = object();
        bagTutorial["title"] = "Сумка";
        bagTutorial["code"] = kBagTutorial;
        bagTutorial["description"] = "Здесь ваше снаряжение и сумка. Нажмите в любом месте, чтобы продолжить.";
        bagTutorial["relativeX"] = 0.5;
        bagTutorial["relativeY"] = 0.5;
        t["clientTutorials"]["bag"] = std::move(bagTutorial);
    }
    // The running events of the events pad with their counters, the hunt's quest, and the clan
    // war's attributes, winning scores, emblems and help page.
    for (const RunningEventFacts& event : kRunningEvents) {
        Amf areas = object();
        areas["0"] = event.areaId;
        put(t["events"], event.id,
            plain({{"id", event.id},
                   {"title", event.title},
                   {"description", event.description},
                   {"infoUrl", event.infoUrl},
                   {"minLevel", event.minLevel},
                   {"maxLevel", event.maxLevel},
                   {"freeAssaults", event.freeAssaults},
                   {"calendarAreas", areas}}));
    }
    for (const EventCounterFacts& counter : kEventCounters)
        put(t["eventCounters"], counter.id,
            r.make("eventCounters", {{"id", counter.id},
                                     {"title", counter.title},
                                     {"eventId", counter.eventId},
                                     {"order", counter.order},
                                     {"type", counter.type},
                                     {"maxValue", counter.maxValue},
                                     {"attr", counter.attr},
                                     {"attr2", counter.attr2},
                                     {"label", counter.label},
                                     {"label2", counter.label2},
                                     {"color", counter.color},
                                     {"color2", counter.color2}}));
    {
        Amf eventIds = object();
        eventIds["0"] = kHuntEventId;
        t["tasks"][std::to_string(kHuntQuestTaskId)]["eventId"] = std::move(eventIds);
    }
    // The fair's errand: its event and the fair's offer; the social network of quest 3; the
    // desktop's rate-the-game setting stays empty.
    {
        Amf eventIds = object();
        eventIds["0"] = kFairQuestEventId;
        t["tasks"][std::to_string(kFairQuestId)]["eventId"] = std::move(eventIds);
        Amf offers = object();
        offers["0"] = kFairOfferId;
        t["tasks"][std::to_string(kFairQuestId)]["sellItems"] = std::move(offers);
        t["socnets"][kSocnetCode] = r.make("socnets", {{"id", 1},
                                                       {"title", kSocnetTitle},
                                                       {"code", kSocnetCode},
                                                       {"smallPicture", "images/socnets/net1_small.png"},
                                                       {"groupUrl", kSocnetGroupUrl}});
        t["settings"]["iosRateGame"] = "";
    }
    for (const WarAttrFacts& attr : kWarAttrs)
        t["attrs"][attr.code] =
            r.make("attrs", {{"title", attr.title}, {"icon", attr.icon}, {"code", attr.code}, {"visibility", false}});
    // The clan levels' winning scores and the two clans' emblems are written with the clans.
    t["urls"]["clanWar"] =
        r.make("urls", {{"id", 150}, {"code", "clanWar"}, {"title", "Клановые войны"}, {"url", kClanWarUrl}});
    // The menu column's site pages (its "Профиль" is the character panel's).
    t["urls"]["forum"] = r.make("urls", {{"id", 160}, {"code", "forum"}, {"title", "Форум"}, {"url", "forum/index.html"}});
    t["urls"]["ratings"] =
        r.make("urls", {{"id", 161}, {"code", "ratings"}, {"title", "Рейтинги"}, {"url", "ratings/index.html"}});
    // The introduction's tutorial chain, its two refusing records and their tips; the pad's
    // darkening.
    {
        const auto steps = [](const auto& ids) {
            Amf map = object();
            int key = 1;
            for (const char* id : ids) map[std::to_string(key++)] = id;
            return map;
        };
        Amf intro = object();
        intro["title"] = "Чат";
        intro["code"] = kIntroTutorial;
        intro["description"] = "Здесь пишут другие игроки. Нажмите на чат, чтобы продолжить.";
        intro["picture"] = "";
        intro["relativeX"] = 0.5;
        intro["relativeY"] = 0.5;
        intro["showTapText"] = true;
        intro["steps"] = steps(kIntroSteps);
        intro["finishedSteps"] = steps(kIntroFinishedSteps);
        intro["nextTutorialId"] = kIntroBagTutorial;
        intro["moduleParams"] = kIntroModuleParams;
        t["clientTutorials"][kIntroTutorial] = std::move(intro);
        Amf bag = object();
        bag["title"] = "Сумка";
        bag["code"] = kIntroBagTutorial;
        bag["description"] = "Это ваша сумка. Нажмите в любом месте, чтобы закрыть её.";
        bag["relativeX"] = 0.5;
        bag["relativeY"] = 0.5;
        bag["textLeft"] = true;
        bag["textBottom"] = true;
        bag["moduleParams"] = kIntroBagModuleParams;
        bag["steps"] = steps(kIntroBagSteps);
        bag["finishedSteps"] = steps(kIntroBagFinishedSteps);
        t["clientTutorials"][kIntroBagTutorial] = std::move(bag);
        Amf admin = object();
        admin["title"] = "Для администраторов";
        admin["code"] = kIntroAdminTutorial;
        admin["admin"] = true;
        t["clientTutorials"][kIntroAdminTutorial] = std::move(admin);
        Amf high = object();
        high["title"] = "Для опытных";
        high["code"] = kIntroHighTutorial;
        high["minLevel"] = kIntroHighMinLevel;
        t["clientTutorials"][kIntroHighTutorial] = std::move(high);

        Amf tip = object();
        tip["title"] = "Чат";
        tip["code"] = kIntroTip;
        tip["tutorialId"] = kIntroTutorial;
        tip["targetCode"] = kIntroTipTarget;
        tip["order"] = 1;
        tip["targetRelativeX"] = 0.5;
        tip["targetRelativeY"] = 0.5;
        tip["clientData"] = kIntroTipClientData;
        t["clientTutorialTips"][kIntroTip] = std::move(tip);
        Amf arrow = object();
        arrow["title"] = "Стрелка";
        arrow["code"] = kIntroArrowTip;
        arrow["tutorialId"] = kIntroTutorial;
        arrow["order"] = 2;
        arrow["picture"] = kIntroArrowPicture;
        arrow["targetRelativeX"] = 0.5;
        arrow["targetRelativeY"] = 0.5;
        arrow["clientData"] = kIntroArrowClientData;
        t["clientTutorialTips"][kIntroArrowTip] = std::move(arrow);

        // The introduction's task: its goal's client script asks for the introduction.
        put(t["tasks"], kIntroTaskId,
            r.make("tasks", {{"id", kIntroTaskId},
                             {"title", kIntroTaskTitle},
                             {"type", 1},
                             {"level", 1},
                             {"npc", kQuestNpcId},
                             {"description", "Осмотритесь в игре."},
                             {"hiddenInTaskList", true}}));
        put(t["taskGoals"], kIntroGoalId,
            r.make("taskGoals", {{"id", kIntroGoalId},
                                 {"order", 1},
                                 {"taskId", kIntroTaskId},
                                 {"areaId", kStartAreaId},
                                 {"title", kIntroTaskTitle},
                                 {"description", "Осмотритесь в игре."},
                                 {"mobileClientData", kIntroGoalClientData}}));

        const Amf background = r.make("settings", {{"tutorialBackground", kTutorialBackground}});
        for (const auto& [key, value] : background.members()) t["settings"][key] = value;
    }
}

}  // namespace

int itemTemplateCount(bool large) {
    return static_cast<int>(std::size(kItems)) + (large ? 40000 : 0);
}

Amf itemTemplateAt(int id, bool large) {
    for (const FightSpellFact& spell : kFightSpells)
        if (spell.itemTplId == id) return fightItemTemplate(spell);
    for (const BookSpellFact& spell : kBarSpells)
        if (spell.itemTplId == id) return barSpellItemTemplate(spell);
    if (id == kResurrectItemTpl) return resurrectItemTemplate();
    // The template of the bear's starting effect: its cell shows the picture.
    if (id == kStoneSkinItemTpl)
        return simpleItemTemplate(kStoneSkinItemTpl, kStoneSkinTitle, "Кожа медведя крепка, как камень.", {});
    // The fight blocks' ids belong to the fight's templates alone.
    if (id < 1 || id > itemTemplateCount(large) || inFightItemTplBlock(id) || inBarSpellTplBlock(id)) return Amf();
    Amf item = repeatedItemTemplate(id);
    if (id == kSpellItemTpl) {
        Amf spells = object();
        spells["0"] = kSpellItemSpell;
        item["spells"] = std::move(spells);
    }
    return item;
}

/// The clans: founding ("clanSettings" beside the tax fields), the founder's charter, the emblems
/// and levels, the clan window's site pages and help topics, and the in-game clan window.
void buildClans(std::map<std::string, Amf>& t, const Records& r) {
    Amf registerItems = object();
    registerItems[std::to_string(kClanCharterItemTpl)] = kClanRegisterCharters;
    const Amf founding = r.make("clanSettings", {{"registerPrice", kClanRegisterPrice},
                                                 {"registerItems", registerItems},
                                                 {"registrationDescr", kClanRegistrationDescr},
                                                 {"ledgerExpirationDays", kClanLedgerExpirationDays},
                                                 {"clanLevelBarAlt", kClanLevelBarAlt}});
    for (const auto& [key, value] : founding.members()) t["clanSettings"][key] = value;
    put(t["itemTpls"], kClanCharterItemTpl,
        simpleItemTemplate(kClanCharterItemTpl, kClanCharterItemTitle,
                           "Даёт право основать свой клан. Забирается при регистрации клана.",
                           {{"weight", 0}, {"tradable", false}, {"price", kClanCharterPrice}}));
    for (const ClanEmblemFacts& emblem : kClanEmblems)
        put(t["clanEmblems"], emblem.id,
            r.make("clanEmblems", {{"id", emblem.id},
                                   {"unique", emblem.unique},
                                   {"order", emblem.id},
                                   {"icon", clanEmblemIconPath(emblem.id)},
                                   {"picture", clanEmblemPicturePath(emblem.id)}}));
    for (const ClanLevelFacts& level : kClanLevels) {
        int warWinScore = 0;
        for (const ClanLevelWarFacts& war : kClanLevelWars)
            if (war.level == level.level) warWinScore = war.warWinScore;
        // Level 1 has no picture of its own: the client falls back on the numbered file.
        put(t["clanLevels"], level.level,
            r.make("clanLevels", {{"id", level.level},
                                  {"level", level.level},
                                  {"exp", level.exp},
                                  {"warWinScore", warWinScore},
                                  {"picture", level.level == 1 ? std::string() : clanLevelPicturePath(level.level)}}));
    }
    int id = 120;
    for (const ClanPageFacts& page : kClanPages)
        t["urls"][page.code] =
            r.make("urls", {{"id", id++}, {"code", page.code}, {"title", page.title}, {"url", page.url}});
    for (const char* topic : kClanHelpTopics) {
        Amf tutorial = object();
        tutorial["title"] = "Кланы";
        tutorial["code"] = topic;
        t["clientTutorials"][topic] = std::move(tutorial);
    }
    t["settings"]["inGameClanSupport"] =
        r.make("settings", {{"inGameClanSupport", "1"}}).get("inGameClanSupport");
    // The clan accesses the ranks grant, their code names, and the leader vote's times.
    Amf& accessNames = t["clanConst"]["access"];
    if (!accessNames.isArray()) accessNames = object();
    for (const ClanAccessFacts& access : kClanAccesses) {
        put(t["clanAccesses"], access.code,
            r.make("clanAccesses", {{"code", access.code}, {"order", access.order}, {"title", access.title}}));
        accessNames[access.name] = access.code;
    }
    const Amf vote = r.make("clanSettings", {{"voteDuration", kClanVoteDuration},
                                             {"voteCooldown", kClanVoteCooldown},
                                             {"voteMembershipAge", kClanVoteMembershipAge}});
    for (const auto& [key, value] : vote.members()) t["clanSettings"][key] = value;
    t["clanSettings"]["joinCost"] = r.make("clanSettings", {{"joinCost", kClanJoinCost}}).get("joinCost");
    // Diplomacy: alliances and the war texts; the war result page.
    const Amf diplomacy = r.make("clanSettings", {{"allianceMinLevel", kAllianceMinLevel},
                                                  {"clanAllianceEnterCooldown", kClanAllianceEnterCooldown},
                                                  {"clanWarDescription", kClanWarDescription},
                                                  {"clanWarWantedDescription", kClanWarWantedDescription}});
    for (const auto& [key, value] : diplomacy.members()) t["clanSettings"][key] = value;
    // The money exchanger's rate bounds and rules.
    const Amf exchanger = r.make("clanSettings", {{"minExchangeRate", kClanMinExchangeRate},
                                                  {"maxExchangeRate", kClanMaxExchangeRate},
                                                  {"clanExchangerDescription", kClanExchangerDescription}});
    for (const auto& [key, value] : exchanger.members()) t["clanSettings"][key] = value;
    t["settings"]["eventResultURI"] = r.make("settings", {{"eventResultURI", kEventResultUri}}).get("eventResultURI");
    // The ledger's operations: their codes and wording.
    Amf actCodes = object();
    for (const LedgerActFacts& act : kLedgerActs) {
        actCodes[act.name] = act.code;
        put(t["userlogActCodes"], act.code,
            r.make("userlogActCodes",
                   {{"title", act.title}, {"text", act.text}, {"color", act.color}, {"code", act.code}}));
    }
    t["logConst"] = r.make("logConst", {{"actCode", actCodes}});
}

// The mounts (templates, saddle items, equipment slots) and the dragonform (settings, slots,
// the trends' cycle with their bodies, the worn armour).
void buildMountsAndDragonform(std::map<std::string, Amf>& t, const Records& r) {
    put(t["qualities"], 5, plain({{"id", 5}, {"title", "Легендарное"}, {"code", 5}, {"color", "#FF8C00"}, {"repRankColor", "#FF8C00"}}));
    t["skills"]["Ловкость"] = plain({{"id", 3},
                                     {"code", "Ловкость"},
                                     {"title", "Ловкость"},
                                     {"groupId", kStrengthSkillGroup},
                                     {"visibility", true}});
    Amf& items = t["itemTpls"];
    for (const MountFact& mount : kMounts) {
        Amf skills = object();
        skills["Сила"] = mount.strength;
        skills["Защита"] = mount.defence;
        put(t["mountTpls"], mount.id,
            plain({{"id", mount.id},
                   {"title", mount.title},
                   {"picture", mountPicturePath(mount.id)},
                   {"quality", mount.quality},
                   {"maleUISwfMobile", mountBodyPath(mount.id, true)},
                   {"femaleUISwfMobile", mountBodyPath(mount.id, false)},
                   {"skills", skills},
                   {"itemTplId", mount.saddleItemTplId},
                   {"description", mount.description}}));
        put(items, mount.saddleItemTplId,
            simpleItemTemplate(mount.saddleItemTplId, std::string("Поводья: ") + mount.title,
                               "Призывает ездовое животное и седлает его на час.",
                               {{"mountId", mount.id}, {"usable", true}, {"weight", 1}}));
    }
    Amf& enums = t["enum"];
    enums["mountSlotMask"] = object();
    for (const MountSlotFact& slot : kMountSlots) {
        enums["mountSlotMask"][slot.name] = slot.mask;
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId}, {"mask", 0}, {"mountMask", slot.mask}, {"parts", 0}, {"title", slot.title}}));
    }
    {
        Amf skills = object();
        skills["Сила"] = kMountSaddleStrength;
        put(items, kMountSaddleItemTplId,
            simpleItemTemplate(kMountSaddleItemTplId, "Седло странника", "Седло для дальних дорог.",
                               {{"slotId", kMountSlots[1].slotId}, {"skills", skills}, {"weight", 1}}));
    }

    Amf slotMask = object();
    for (const DragonformSlotFact& slot : kDragonformSlots) {
        slotMask[slot.name] = slot.mask;
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId},
                   {"mask", 0},
                   {"dragonFormMask", slot.mask},
                   {"parts", 0},
                   {"title", slot.title},
                   {"picture", dragonformSlotPicture(slot.name)}}));
    }
    t["dragonformSettings"] = r.make("dragonformSettings", {{"attr", std::string(kDragonformAttr)},
                                                             {"slotMask", slotMask},
                                                             {"weaponSlotMask", kDragonformWeaponSlotMask}});
    Amf& bots = t["botTpls"];
    for (const TrendFact& trend : kTrends) {
        Amf& row = t["trends"][std::to_string(trend.id)];
        if (!row.isArray()) row = plain({{"id", trend.id}, {"title", trend.title}, {"code", trend.id}});
        row["antiCode"] = trend.antiCode;
        row["primaSkill"] = trend.primaSkill;
        row["dragonformBotTplId"] = trend.dragonformBotTplId;
        row["dragonformWeaponBotTplId"] = trend.dragonformWeaponBotTplId;
        // The class selection's card: order, texts, logo, schools, preview and the class offer.
        for (const ClassFacts& facts : kClasses) {
            if (facts.trendId != trend.id) continue;
            row["order"] = facts.order;
            row["shortClassDescription"] = facts.shortDescription;
            row["classDescription"] = facts.description;
            row["classLogo"] = classLogoPath(facts.trendId);
            row["spellDmgType"] = facts.mainSchool;
            Amf secondary = object();
            if (facts.secondarySchool != 0) secondary["0"] = facts.secondarySchool;
            row["secondarySpellDmgTypes"] = secondary;
            Amf equipment = object();
            int n = 0;
            for (int tpl : facts.equipment)
                if (tpl != 0) equipment[std::to_string(n++)] = tpl;
            row["equipment"] = equipment;
            row["itemId"] = facts.offerId;
        }
        for (int bot : {trend.dragonformBotTplId, trend.dragonformWeaponBotTplId})
            put(bots, bot,
                r.make("botTpls", {{"id", bot},
                                   {"title", std::string("Нефилим: ") + trend.title},
                                   {"level", 1},
                                   {"gender", 1},
                                   {"kind", 0},
                                   {"speed", 1.0},
                                   {"areaSwf", botMoviePath(kBotMovies[0].name)},
                                   {"areaSwfStyle", std::string(kBotMovies[0].style)},
                                   {"fightSwfMobile", dragonformBodyPath(bot)}}));
    }
    {
        Amf skills = object();
        skills["Защита"] = 4.0;
        put(items, kDragonformArmorTplId,
            simpleItemTemplate(kDragonformArmorTplId, "Чешуя нефилима", "Броня, что носит нефилим.",
                               {{"slotId", kDragonformSlots[0].slotId},
                                {"trend", kDragonformArmorTrend},
                                {"skills", skills},
                                {"weight", 1}}));
    }
}

/// The battle queues' templates and teams, with their served pictures.
void buildQueues(std::map<std::string, Amf>& t, const Records& r) {
    for (const QueueFacts& q : kQueues) {
        Amf groups = object();
        for (int g = 0; g < q.groupCount; ++g) groups[std::to_string(q.groups[g].lowest)] = q.groups[g].highest;
        Amf record = r.make("queueTpls", {{"id", q.tplId},
                                          {"title", q.title},
                                          {"order", q.order},
                                          {"startPriority", q.startPriority},
                                          {"instanceTplId", q.instanceTplId},
                                          {"diceTplId", q.diceTplId},
                                          {"description", std::string("Очередь \"") + q.title + "\""},
                                          {"image", queueImagePath(q.tplId)},
                                          {"thumbnail", queueThumbnailPath(q.tplId)},
                                          {"infoUrl", q.id == kBattleMasterQueueId ? std::string("battles/duel.html")
                                                                                  : "/wiki/queue" + std::to_string(q.tplId)},
                                          {"kind", q.kind},
                                          {"maxTeamSize", q.maxTeamSize},
                                          {"minBidMoneyType", q.minBidMoneyType},
                                          {"minBid", q.minBid},
                                          {"minBidStep", q.minBidStep},
                                          {"notAvailableMobile", q.notAvailableMobile},
                                          {"actionTimeBeforeStart", q.actionTimeBeforeStart},
                                          {"userAttribute", q.userAttribute},
                                          {"queueReminder", true}});
        record["levelGroups"] = std::move(groups);
        if (q.condVisibleLevel > 0)
            record["condVisible"] = plain({{"func", "cond.ge"},
                                           {"a.0", plain({{"func", "value.level"}})},
                                           {"a.1", plain({{"func", "value.const"}, {"a.0", q.condVisibleLevel}})}});
        put(t["queueTpls"], q.tplId, std::move(record));
    }
    for (const QueueTeamFacts& team : kQueueTeams)
        put(t["queueTeams"], team.id,
            plain({{"id", team.id}, {"queueTplId", team.tplId}, {"order", team.id}, {"title", team.title}}));

    // The battle-master task of the duel, its goals, their awards and the award items; the skill
    // of the instances header.
    for (const BattleRatingItemFacts& item : kBattleRatingItems)
        put(t["itemTpls"], item.id,
            simpleItemTemplate(item.id, item.title, "Награда Мастера Сражений.",
                               {{"weight", 1}, {"picture", itemPicturePath(kTeleportItemTpl)}}));
    for (const BattleRatingAwardFacts& award : kBattleRatingAwards) {
        Amf record = r.make("battleRatingAwards", {{"id", award.id},
                                                   {"minLevel", award.minLevel},
                                                   {"maxLevel", award.maxLevel},
                                                   {"exp", award.exp},
                                                   {"honor", award.honor},
                                                   {"honor2", 0.0}});
        record["items"] = plain({{std::to_string(award.itemTplId), award.itemCount}});
        record["reputations"] = object();
        if (award.reputationAmount != 0) record["reputations"]["1"] = award.reputationAmount;
        put(t["battleRatingAwards"], award.id, std::move(record));
    }
    put(t["tasks"], kBattleMasterTaskId,
        r.make("tasks", {{"id", kBattleMasterTaskId},
                         {"title", kBattleMasterTitle},
                         {"type", 2},
                         {"level", 1},
                         {"description", "Побеждайте в дуэлях и получайте звёзды."},
                         {"npc", 1},
                         {"queueId", kBattleMasterQueueId},
                         {"hiddenInTaskList", true}}));
    for (const BattleMasterGoalFacts& goal : kBattleMasterGoals) {
        Amf record = r.make("taskGoals", {{"id", goal.id},
                                          {"order", goal.order},
                                          {"taskId", kBattleMasterTaskId},
                                          {"areaId", kStartAreaId},
                                          {"title", kBattleMasterGoalHint},
                                          {"description", goal.description},
                                          {"goalCounterHint", kBattleMasterGoalCounterHint},
                                          {"goalHint", kBattleMasterGoalHint}});
        record["battleRatingAwards"] = object();
        record["battleRatingAwards"][std::to_string(goal.awardId)] = 0;
        if (goal.highAwardId != 0) record["battleRatingAwards"][std::to_string(goal.highAwardId)] = 0;
        put(t["taskGoals"], goal.id, std::move(record));
    }
    // The awards' arrows: their kind (under the potions' subtype, beside the other simple items) and templates.
    put(t["itemKinds"], kArrowsKindId,
        r.make("itemKinds", {{"id", kArrowsKindId}, {"title", kArrowsKindTitle}, {"subtypeId", 4},
                             {"categoryId", 2}, {"groupId", 0}}));
    t["settings"]["kindSetOfArrows"] = r.make("settings", {{"kindSetOfArrows", kArrowsKindId}}).get("kindSetOfArrows");
    for (const ArrowItemFacts& arrow : kArrowItems)
        put(t["itemTpls"], arrow.id,
            simpleItemTemplate(arrow.id, arrow.title, "Стрелы для сражений.",
                               {{"kindId", kArrowsKindId}, {"level", arrow.level}, {"weight", 1},
                                {"picture", itemPicturePath(kTeleportItemTpl)}}));
    t["skills"][kMaxInstAgilSkill] =
        plain({{"id", 93150}, {"code", kMaxInstAgilSkill}, {"title", kMaxInstAgilTitle}, {"visibility", false}});
}

// ---- collections ----
/// The collection types, the collections, their parts' and rewards' templates and the coins'
/// offer group (the offers themselves are kShopOffers entries).
void buildCollections(std::map<std::string, Amf>& t, const Records& r) {
    for (const CollectionTypeFacts& type : kCollectionTypes) {
        Members fields = {{"id", type.id}, {"title", type.title}, {"order", type.order}, {"repId", type.repId}};
        if (*type.bigPicture != '\0') fields.push_back({"bigPicture", type.bigPicture});
        if (*type.picture != '\0') fields.push_back({"picture", type.picture});
        if (*type.url != '\0') fields.push_back({"url", type.url});
        put(t["collectionTypes"], type.id, r.make("collectionTypes", fields));
    }
    for (const CollectionItemTplFacts& tpl : kCollectionItemTpls)
        put(t["itemTpls"], tpl.id,
            simpleItemTemplate(tpl.id, tpl.title, tpl.description,
                               {{"quality", tpl.quality}, {"stacked", tpl.stacked}, {"weight", 0}}));
    for (const CollectionFacts& c : kCollections) {
        Amf items = object();
        for (const CollectionPartFacts& part : c.items)
            if (part.key) items[part.key] = part.itemTplId;
        Amf activators = object();
        for (const CollectionActivatorFacts& activator : c.activators)
            if (activator.itemTplId != 0) activators[std::to_string(activator.itemTplId)] = activator.count;
        Members fields = {{"id", c.id},
                          {"title", c.title},
                          {"collectionType", c.type},
                          {"items", items},
                          {"activators", activators},
                          {"targetItem", c.targetItem},
                          {"targetItemCnt", c.targetItemCnt},
                          {"order", c.order},
                          {"adminOnly", c.adminOnly}};
        if (*c.impactDesc != '\0') fields.push_back({"impactDesc", c.impactDesc});
        put(t["collections"], c.id, r.make("collections", fields));
    }
    put(t["npcItemGroups"], kCoinGroupId,
        plain({{"id", kCoinGroupId}, {"maxCnt", kCoinGroupMaxCnt}, {"title", kCoinGroupTitle}}));
}

// The clan dock: the shipyard's entries of "seaportSettings", the dock template, the ship kinds,
// the shipyard's fields of the ship templates, their ingredients and the ship slots.
void buildShipyard(std::map<std::string, Amf>& t, const Records& r) {
    Amf& seaport = t["seaportSettings"];
    Amf shipSlots = object();
    for (const ShipSlotFacts& slot : kShipSlots) shipSlots[slot.key] = slot.mask;
    Amf dockStates = object();
    for (const DockStateFacts& state : kDockStates) dockStates[state.name] = state.value;
    Amf actCodes = object();
    for (const DockStateFacts& code : kDockActCodes) actCodes[code.name] = code.value;
    const Amf entries = r.make("seaportSettings", {{"shipSlots", shipSlots}, {"dockStates", dockStates}, {"actCode", actCodes}});
    for (const auto& [key, value] : entries.members()) seaport[key] = value;
    const Amf renaming = r.make("seaportSettings", {{"shipRenamePrice", kShipRenamePrice}});
    for (const auto& [key, value] : renaming.members()) seaport[key] = value;
    // The port of the dock, where ships are built and upgraded.
    const Amf port = r.make("seaportSettings", {{"dockArea", kDockAreaId}});
    for (const auto& [key, value] : port.members()) seaport[key] = value;
    // The port is where a new ship stands; the other prices and durations of the seaport.
    const Amf others = r.make("seaportSettings", {{"defaultAreaTplId", kDockAreaId},
                                                  {"speedupPrice", kShipSpeedupPrice},
                                                  {"summonPrice", kShipSummonPrice},
                                                  {"buffGroupId", kShipBuffGroupId},
                                                  {"shipDismantlePercent", kShipDismantlePercent},
                                                  {"trapDuration", kShipTrapSeconds},
                                                  {"arealinkToKraken", seaBattleLinkId(kAreaCount)}});
    for (const auto& [key, value] : others.members()) seaport[key] = value;
    put(t["dockTpls"], kDockTplId,
        r.make("dockTpls", {{"id", kDockTplId},
                            {"title", kDockTplTitle},
                            {"maxShipsQuantity", kDockMaxShips},
                            {"maxSectionsCnt", kDockSections}}));
    int order = 1;
    for (const ShipKindFacts& kind : kShipKinds)
        put(t["shipKinds"], kind.id,
            r.make("shipKinds", {{"id", kind.id},
                                 {"code", kind.id},
                                 {"title", kind.title},
                                 {"order", order++},
                                 {"picture", kind.picture},
                                 {"sectionsCnt", kind.sections},
                                 {"slotsMask", kind.slotsMask}}));
    for (const ShipTplDockFacts& ship : kShipTplDocks) {
        Amf skills = object();
        skills["carryingCapacity"] = static_cast<double>(ship.carryingCapacity);
        skills["maxDurability"] = static_cast<double>(ship.maxDurability);
        const Amf fields = r.make("shipTpls", {{"prevTplId", ship.prevTplId},
                                               {"moneyType", ship.moneyType},
                                               {"price", ship.price},
                                               {"buildDuration", kShipBuildSeconds},
                                               {"minClanLevel", shipTplRules(ship.id) ? shipTplRules(ship.id)->minClanLevel : 0},
                                               {"kind", ship.kind},
                                               {"order", ship.order},
                                               {"skills", skills},
                                               {"backPictureMobile", ship.backPicture},
                                               {"picture", ship.picture}});
        Amf& tpl = t["shipTpls"][std::to_string(ship.id)];
        for (const auto& [key, value] : fields.members()) tpl[key] = value;
        if (const ShipTplRepairFacts* repair = shipTplRepairs(ship.id)) {
            const Amf repairFields = r.make("shipTpls", {{"repairMoneyType", repair->moneyType},
                                                         {"repairPrice", repair->pricePerPoint},
                                                         {"repairDuration", repair->secondsPerPoint}});
            for (const auto& [key, value] : repairFields.members()) tpl[key] = value;
        }
        if (ship.id == kFrigateTplId) {
            // "level >= N", failing with the missing rank.
            Amf cond = object();
            cond["func"] = "cond.err";
            cond["arg.0"] = plain({{"func", "cond.ge"},
                                   {"a.0", plain({{"func", "value.level"}})},
                                   {"a.1", plain({{"func", "value.const"}, {"a.0", kFrigateRankLevel}})}});
            cond["arg.1"] = kFrigateRankText;
            tpl["buildCond"] = std::move(cond);
        }
    }
    for (const ShipIngredientFacts& ingredient : kShipIngredients)
        put(t["shipIngredients"], ingredient.id,
            r.make("shipIngredients", {{"id", ingredient.id},
                                       {"shipTplId", ingredient.shipTplId},
                                       {"order", ingredient.order},
                                       {"itemTplId", ingredient.itemTplId},
                                       {"amount", ingredient.amount}}));
    // The buildable template's materials: stacked bag items sold at the global store.
    for (const auto& [id, title] : {std::pair<int, const char*>{kShipPlankItemTpl, kShipPlankTitle},
                                    std::pair<int, const char*>{kShipCanvasItemTpl, kShipCanvasTitle}})
        put(t["itemTpls"], id,
            simpleItemTemplate(id, title, "Материал для постройки корабля.",
                               {{"weight", 1}, {"stacked", true}, {"price", 10}}));
    // The ship buffs: two kinds beside the simple items, their templates in the seaport's group.
    for (const auto& [kind, title] : {std::pair<int, const char*>{kShipWindKindId, kShipWindKindTitle},
                                      std::pair<int, const char*>{kShipHullKindId, kShipHullKindTitle}})
        put(t["itemKinds"], kind,
            r.make("itemKinds", {{"id", kind}, {"title", title}, {"subtypeId", 4}, {"categoryId", 2}, {"groupId", 0}}));
    for (const ShipBuffItemFacts& buff : kShipBuffItems)
        put(t["itemTpls"], buff.id,
            simpleItemTemplate(buff.id, buff.title, "Усиление корабля на время плавания.",
                               {{"kindId", buff.kindId},
                                {"quality", buff.quality},
                                {"weight", 1},
                                {"stacked", true},
                                {"buffGroupId", kShipBuffGroupId}}));
    // Ship equipment: one stacked template per ship slot, of a kind of its own and for any class,
    // fitted into a dock ship from the bag.
    put(t["itemKinds"], kShipEquipmentKindId,
        r.make("itemKinds", {{"id", kShipEquipmentKindId},
                             {"title", kShipEquipmentKindTitle},
                             {"subtypeId", 2},
                             {"categoryId", 1},
                             {"groupId", 0}}));
    for (const ShipEquipmentFacts& equipment : kShipEquipment)
        put(t["itemTpls"], equipment.itemTplId,
            simpleItemTemplate(equipment.itemTplId, equipment.title, "Снаряжение корабля.",
                               {{"kindId", kShipEquipmentKindId},
                                {"weight", 1},
                                {"price", 50},
                                {"trend", 0},
                                {"stacked", true},
                                {"slotId", equipment.slotId}}));
    for (const ShipSlotFacts& slot : kShipSlots)
        put(t["slots"], slot.slotId,
            plain({{"id", slot.slotId},
                   {"mask", 0},
                   {"shipMask", slot.mask},
                   {"parts", 0},
                   {"title", slot.title},
                   {"picture", slot.picture}}));
}

// ---- server-asked actions ----
/// The action scrolls' templates: usable from the bag, stacked (the offers are kShopOffers entries).
void buildActionScrolls(std::map<std::string, Amf>& t) {
    for (const ActionScrollFacts& scroll : kActionScrolls)
        put(t["itemTpls"], scroll.itemTplId,
            simpleItemTemplate(scroll.itemTplId, scroll.title,
                               "Свиток с действием: перед применением сервер спросит подтверждение.",
                               {{"usable", true}, {"stacked", true}, {"weight", 0}, {"price", scroll.offerPrice}}));
}

// ---- party loot ----
/// The templates of the party loot of --party_loot.
void buildPartyLootItems(std::map<std::string, Amf>& t) {
    for (const PartyLootFacts& loot : kPartyLootItems)
        put(t["itemTpls"], loot.itemTplId,
            simpleItemTemplate(loot.itemTplId, loot.title, "Добыча группы, которую делят её участники.",
                               {{"kindId", loot.kindId}, {"quality", loot.qualityId}, {"weight", 1}, {"price", 5}}));
}

// The bank: "paymentSettings" and the bank's entries of "settings".
void buildBank(std::map<std::string, Amf>& t, const Records& r) {
    t["paymentSettings"] = r.make("paymentSettings", {{"discountCollection", kBankDiscountCollectionId},
                                                      {"discountDescription", kBankDiscountDescription},
                                                      {"discountValue", kBankDiscountValue},
                                                      {"bonusCollection", kBankBonusCollectionId},
                                                      {"bonusDescription", kBankBonusDescription},
                                                      {"bonusItemTplId", kBankBonusItemTplId},
                                                      {"minPayment", kBankMinPayment},
                                                      {"pwUrl", kBankWalletUrl},
                                                      {"smsUrl", kBankSmsUrl},
                                                      {"fixPayments", kBankFixPayments},
                                                      {"fixUserPayment", kBankFixUserPayment}});
    t["paymentSettings"]["standartSums"][std::to_string(kBankStandartSumSmall)] = kBankStandartItemSmall;
    t["paymentSettings"]["standartSums"][std::to_string(kBankStandartSumBig)] = kBankStandartItemBig;
    // The mobile payment page's systems, currencies and the stand-in "money" page.
    for (const PayTypeFacts& type : kPayTypes)
        put(t["payTypes"], type.id,
            r.make("payTypes", {{"id", type.id},
                                {"order", type.order},
                                {"description", type.description},
                                {"testMode", type.testMode},
                                {"logo", payTypeLogoPath(type.id)},
                                {"adapter", "dev"},
                                {"mode", ""},
                                {"currency", type.currency},
                                {"rate", type.rate},
                                {"ante", type.ante},
                                {"phone", type.phone},
                                {"phoneZones", ""},
                                {"additionalTitle", type.title},
                                {"terminal", type.terminal},
                                {"hideRealSelect", type.hideRealSelect},
                                {"canBuyGame", true},
                                {"link", type.link}}));
    for (const CurrencyFacts& currency : kCurrencies)
        put(t["currencies"], currency.code, r.make("currencies", {{"code", currency.code}, {"format", currency.format}}));
    t["urls"]["money"] =
        r.make("urls", {{"id", kMoneyUrlId}, {"code", "money"}, {"title", "Оплата"}, {"url", kBankMoneyUrl}});
    const Amf settings = r.make("settings", {{"bankMode", kBankMode},
                                             {"loanValidity", kBankLoanValidity},
                                             {"showLoanPageOnMobile", true}});
    for (const auto& [key, value] : settings.members()) t["settings"][key] = value;
}

/// The daily gifts, the NPC action with its "ios" payment, the bonus pictures' settings and the
/// "ios" platform.
void buildBonuses(std::map<std::string, Amf>& t, const Records& r) {
    for (const DailyBonusFacts& day : kDailyBonuses)
        put(t["dailyBonuses"], day.id,
            r.make("dailyBonuses", {{"id", day.id},
                                    {"order", day.order},
                                    {"moneyType", day.moneyType},
                                    {"money", day.money},
                                    {"itemTplId", day.itemTplId},
                                    {"itemCnt", day.itemCnt}}));
    Amf items = object();
    for (const NpcActionItemFacts& item : kNpcActionItems) items[std::to_string(item.itemTplId)] = item.count;
    put(t["npcActions"], kNpcActionId,
        r.make("npcActions", {{"id", kNpcActionId},
                              {"npc", kNpcActionNpcId},
                              {"actionText", kNpcActionText},
                              {"buyItem", kNpcActionOfferId},
                              {"items", items},
                              {"minLevel", 1},
                              {"maxLevel", 10},
                              {"attrActionFinish", kNpcActionFinishAttr}}));
    t["mobilePayments"][kNpcActionBundleId] = r.make("mobilePayments", {{"platform", kPlatformIos},
                                                                        {"bundleId", kNpcActionBundleId},
                                                                        {"moneyType", 2},
                                                                        {"amount", kShopOffers[kNpcActionOfferId - 1].price},
                                                                        {"price", kNpcActionBundlePrice},
                                                                        {"npcAction", kNpcActionId}});
    t["enum"]["platform"]["ios"] = kPlatformIos;
    const Amf settings = r.make("settings", {{"dailyBonusPicture", kDailyBonusPicture},
                                             {"specOfferPicture", kSpecOfferPicture},
                                             {"minDailyBonusLevel", kMinDailyBonusLevel}});
    for (const auto& [key, value] : settings.members()) t["settings"][key] = value;
}

// Healing between players: the bear's injury record and its item's quality, the heal ranks with
// their collection items, the healer's kit and the heal prices' settings.
void buildHealing(std::map<std::string, Amf>& t, const Records& r) {
    Amf& items = t["itemTpls"];
    items[std::to_string(kBearInjuryItem.itemTplId)]["quality"] = kInjuryItemQuality;
    put(t["injuries"], kBearInjuryId,
        r.make("injuries", {{"id", kBearInjuryId},
                            {"title", kBearInjuryItem.title},
                            {"assaultId", 0},
                            {"slot", 0},
                            {"itemTplId", kBearInjuryItem.itemTplId},
                            {"minTime", kInjuryMinTime},
                            {"maxTime", kInjuryMaxTime},
                            {"injuryHealK", kInjuryHealK}}));
    for (const HealRankFacts& rank : kHealRanks) {
        put(t["healRanks"], rank.id,
            r.make("healRanks", {{"id", rank.id}, {"quality", rank.quality}, {"itemTplId", rank.itemTplId}}));
        put(items, rank.itemTplId,
            simpleItemTemplate(rank.itemTplId, rank.itemTitle, std::string("Описание: ") + rank.itemTitle + ".",
                               {{"quality", rank.quality}}));
    }
    // The kit's kind: the healer's, which no other template has.
    put(t["itemKinds"], kHealerItemKindId,
        r.make("itemKinds", {{"id", kHealerItemKindId}, {"title", kHealerKitTitle}, {"subtypeId", 1}, {"categoryId", 1},
                             {"groupId", 0}}));
    put(items, kHealerKitItemTpl,
        simpleItemTemplate(kHealerKitItemTpl, kHealerKitTitle, std::string("Описание: ") + kHealerKitTitle + ".",
                           {{"kindId", kHealerItemKindId}, {"slotId", kSlotMech}, {"maxDurability", 100}}));
    const Amf settings =
        r.make("settings", {{"injuryHealBaseCost", kInjuryHealBaseCost}, {"injuryHealTax", kInjuryHealTax}});
    for (const auto& [key, value] : settings.members()) t["settings"][key] = value;
}

// The garden mini-game and the dice table's template.
void buildMiniGames(std::map<std::string, Amf>& t, const Records& r) {
    const std::string clientData = std::string("{winAreaLink:") + std::to_string(kGardenWinLinkId) +
                                   ",hiddenHintTime:" + std::to_string(kGardenHintSeconds) + ",win:" + kGardenWinText +
                                   ",exit:" + kGardenExitText + ",replay:" + kGardenReplayText + "}";
    put(t["minigames"], kGardenMiniGameId,
        r.make("minigames", {{"id", kGardenMiniGameId},
                             {"title", kGardenMiniGameTitle},
                             {"engineVersion", "1"},
                             {"addonVersion", "1"},
                             {"swf", kGardenMiniGameMovie},
                             {"width", kGardenMiniGameWidth},
                             {"height", kGardenMiniGameHeight},
                             {"description", kGardenMiniGameDescription},
                             {"clientData", clientData}}));
    put(t["diceTpls"], kDiceTplId,
        r.make("diceTpls", {{"id", kDiceTplId},
                            {"title", kDiceTplTitle},
                            {"duration", kDiceDuration},
                            {"maxDicesCount", kDiceMaxDices},
                            {"dicePlanes", kDicePlanes},
                            {"roundsCount", kDiceRounds},
                            {"roundRollsCount", kDiceRoundRolls},
                            {"maxRoundScore", kDiceMaxScore}}));
}

// ---- curses and help ----
/// The curses, their scrolls', machinoid's and buffs' templates and kinds, and the machinoid kind
/// in settings "mechanoidKinds" (kind: kind).
void buildCurses(std::map<std::string, Amf>& t, const Records& r) {
    for (const auto& [kind, title] : {std::pair<int, const char*>{kCurseScrollKindId, kCurseScrollKindTitle},
                                      std::pair<int, const char*>{kMachinoidKindId, kMachinoidKindTitle}})
        put(t["itemKinds"], kind,
            r.make("itemKinds", {{"id", kind}, {"title", title}, {"subtypeId", 1}, {"categoryId", 1}, {"groupId", 0}}));
    for (const CurseFacts& curse : kCurses) {
        put(t["curses"], curse.id,
            r.make("curses", {{"id", curse.id}, {"itemTplId", curse.itemTplId}, {"order", static_cast<double>(curse.order)}}));
        put(t["itemTpls"], curse.itemTplId,
            simpleItemTemplate(curse.itemTplId, curse.title, std::string("Наводит порчу: ") + curse.buffTitle + ".",
                               {{"kindId", curse.kindId}, {"stacked", curse.kindId == kCurseScrollKindId}}));
        put(t["itemTpls"], curse.buffItemTplId,
            simpleItemTemplate(curse.buffItemTplId, curse.buffTitle, std::string("Наложено: ") + curse.buffTitle + ".", {}));
    }
    Amf kinds = object();
    kinds[std::to_string(kMachinoidKindId)] = kMachinoidKindId;
    t["settings"]["mechanoidKinds"] = r.make("settings", {{"mechanoidKinds", kinds}}).get("mechanoidKinds");
}

/// The help window's parts, chapters and sections.
void buildHelp(std::map<std::string, Amf>& t, const Records& r) {
    for (const HelpPartFacts& part : kHelpParts)
        put(t["helpParts"], part.id,
            r.make("helpParts", {{"id", part.id}, {"title", part.title}, {"order", part.order}, {"picture", part.picture}}));
    for (const HelpChapterFacts& chapter : kHelpChapters)
        put(t["helpChapters"], chapter.id,
            r.make("helpChapters", {{"id", chapter.id},
                                    {"title", chapter.title},
                                    {"order", chapter.order},
                                    {"helpPartId", chapter.partId},
                                    {"caption", chapter.caption},
                                    {"description", chapter.description}}));
    for (const HelpSectionFacts& section : kHelpSections)
        put(t["helpSections"], section.id,
            r.make("helpSections", {{"id", section.id},
                                    {"title", section.title},
                                    {"order", section.order},
                                    {"helpChaptId", section.chapterId},
                                    {"description", section.description}}));
}

/// The equipment services: the special effects' categories, effects and templates, the
/// enchantments with their kind and recipe, the empty slots' descriptions, one recommended item
/// and the level from which the recommendations show.
void buildEquipmentServices(std::map<std::string, Amf>& t, const Records& r) {
    for (const EffectGroupFacts& group : kEffectGroups)
        put(t["vipBuffGroups"], group.id,
            r.make("vipBuffGroups",
                   {{"id", group.id}, {"title", group.title}, {"order", group.order}, {"iconMobile", group.icon}}));
    for (const EffectFacts& effect : kEffects) {
        Members fields = {{"id", effect.id},
                          {"title", effect.title},
                          {"order", effect.order},
                          {"articleId", effect.itemTplId},
                          {"buffId", effect.buffItemTplId},
                          {"vipBuffGroupsId", effect.groupId}};
        if (effect.minLevel > 0) {
            const Amf level = plain({{"func", "value.level"}});
            const Amf least = plain({{"func", "value.const"}, {"a.0", effect.minLevel}});
            fields.push_back({"condVisible", plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}})});
        }
        put(t["buffItems"], effect.id, r.make("buffItems", fields));
        put(t["itemTpls"], effect.itemTplId,
            simpleItemTemplate(effect.itemTplId, effect.title,
                               std::string("Дарует эффект «") + effect.buffTitle + "».",
                               {{"weight", 1},
                                {"stacked", true},
                                {"usable", true},
                                {"tradable", effect.tradable},
                                {"quality", 2},
                                {"price", 10}}));
        put(t["itemTpls"], effect.buffItemTplId,
            simpleItemTemplate(effect.buffItemTplId, effect.buffTitle,
                               std::string("Действует эффект «") + effect.buffTitle + "».",
                               {{"validity", effect.seconds}}));
    }
    put(t["itemKinds"], kEnchantKindId,
        r.make("itemKinds",
               {{"id", kEnchantKindId}, {"title", kEnchantKindTitle}, {"subtypeId", 4}, {"categoryId", 2}, {"groupId", 0}}));
    for (const EnchantFacts& enchant : kEnchants)
        put(t["itemTpls"], enchant.itemTplId,
            simpleItemTemplate(enchant.itemTplId, enchant.title, "Вставляется в гнездо шлема.",
                               {{"kindId", kEnchantKindId},
                                {"level", enchant.level},
                                {"quality", enchant.quality},
                                {"trend", enchant.trend},
                                {"enchantSlot", enchant.slot},
                                {"enchantTrendMask", 3},
                                {"tradable", enchant.tradable},
                                {"stacked", true},
                                {"weight", 1},
                                {"price", kEnchantPrice}}));
    put(t["recipes"], kRubyRecipeId,
        r.make("recipes", {{"id", kRubyRecipeId},
                           {"title", std::string("Рубин мастера")},
                           {"order", 1},
                           {"itemTplId", kCraftedRubyItemTpl},
                           {"itemCnt", 1},
                           {"recipeGroupId", kBladeGroupId},
                           {"profId", kSmithProfId},
                           {"level", 1},
                           {"mastery", 0},
                           {"price", 0},
                           {"moneyType", 1},
                           {"process", 60.0},
                           {"cooldown", 0.0},
                           {"description", std::string("Изучите схему, чтобы создавать этот предмет.")},
                           {"activatorTplId", kBladeSchemeTpl},
                           {"hideMissing", false},
                           {"admin", false}}));
    // What an empty slot says: the wearable slots, the shoulders and the first ship slot.
    const auto describe = [&t](int slotId, const char* text) {
        const std::string key = std::to_string(slotId);
        if (t["slots"].hasKey(key)) t["slots"][key]["emptyDescr"] = std::string(text);
    };
    describe(kWearSlotMasks[0], "Сюда берут <b>оружие</b>: мечи, секиры и посохи.");
    describe(kWearSlotMasks[1], "Сюда надевают <b>нагрудник</b>: куртку, кольчугу или латы.");
    describe(kWearSlotMasks[2], "Сюда надевают <b>шлем</b>. В шлем стихий вставляются меты.");
    for (const HeroSlotFacts& slot : kHeroSlotFacts)
        if (std::string(slot.name) == "shoulder") describe(slot.mask, "Сюда надевают <b>наплечники</b>.");
    describe(kShipSlots[0].slotId, "Сюда ставят <b>оснастку</b> корабля.");
    // The helmet of the elements is recommended whatever its sources.
    put(t["recomendedItems"], 1, r.make("recomendedItems", {{"itemTplId", kEnchantableTpl}}));
    t["settings"]["recomendedItemsLevelCap"] =
        r.make("settings", {{"recomendedItemsLevelCap", 1}}).get("recomendedItemsLevelCap");
}

void buildFashions(std::map<std::string, Amf>& t, const Records& r) {
    for (const FashionFacts& f : kFashions)
        put(t["fashionTpls"], f.id,
            r.make("fashionTpls", {{"id", f.id},
                                   {"title", f.title},
                                   {"order", f.order},
                                   {"unique", f.unique},
                                   {"picture", fashionPicturePath(f.id)},
                                   {"icon", fashionIconPath(f.id)},
                                   {"gender", f.gender},
                                   {"price", f.price},
                                   {"moneyType", f.moneyType}}));
    for (const FashionBgFacts& b : kFashionBgs)
        put(t["fashionBgTpls"], b.id,
            r.make("fashionBgTpls", {{"id", b.id},
                                     {"title", b.title},
                                     {"order", b.order},
                                     {"unique", b.unique},
                                     {"picture", fashionBgPicturePath(b.id)},
                                     {"icon", fashionBgIconPath(b.id)},
                                     {"price", b.price},
                                     {"moneyType", b.moneyType}}));
}

std::map<std::string, Amf> buildTables(const FieldCatalog& fields, bool large) {
    std::map<std::string, Amf> tables;
    for (const TableKey& k : tableKeys()) {
        if (std::strcmp(k.key, "translation") != 0) tables[k.key] = object();
    }
    buildWorld(tables, Records(fields), large);
    buildWorldMap(tables, Records(fields));
    buildClans(tables, Records(fields));
    buildMountsAndDragonform(tables, Records(fields));
    buildQueues(tables, Records(fields));
    buildCollections(tables, Records(fields));
    buildShipyard(tables, Records(fields));
    buildActionScrolls(tables);
    buildPartyLootItems(tables);
    buildBank(tables, Records(fields));
    buildBonuses(tables, Records(fields));
    buildHealing(tables, Records(fields));
    buildMiniGames(tables, Records(fields));
    buildCurses(tables, Records(fields));
    buildHelp(tables, Records(fields));
    buildEquipmentServices(tables, Records(fields));
    buildFashions(tables, Records(fields));
    buildEnchanting(tables, Records(fields));
    // The share bonuses, by code.
    for (const ShareBonusFacts& bonus : kShareBonuses)
        tables["shareBonuses"][bonus.code] = Records(fields).make(
            "shareBonuses", {{"code", bonus.code},
                             {"amount", bonus.amount},
                             {"moneyType", bonus.moneyType},
                             {"money", bonus.money},
                             {"picture", bonus.picture},
                             {"congratulation", kShareBonusCongratulation}});
    return tables;
}

Amf buildTranslation(const std::string& lang) {
    Amf table = object();
    if (lang == "ru") return table;
    struct Row {
        const char* ru;
        const char* en;
        const char* de;
        const char* ja;
        const char* ko;
    };
    static const Row rows[] = {
        {"Мир обновляется", "The world is updating", "Die Welt wird aktualisiert", "世界を更新中",
         "세계 업데이트 중"},
        {"Зарождается жизнь", "Life awakens", "Das Leben erwacht", "生命が目覚める", "생명이 깨어난다"},
        {"Отступает Изначальный Хаос", "The Primal Chaos recedes", "Das Urchaos weicht", "原初の混沌が退く",
         "태초의 혼돈이 물러난다"},
        {"Разгораются светила", "The stars kindle", "Die Gestirne entflammen", "星々が輝き出す",
         "별들이 타오른다"},
        {"Раскрываются небеса", "The heavens open", "Der Himmel öffnet sich", "天が開く", "하늘이 열린다"},
        {"Образуется твердь", "The firmament forms", "Das Firmament entsteht", "大地が形作られる",
         "대지가 생겨난다"},
        {"Появляется вода", "Water appears", "Wasser erscheint", "水が現れる", "물이 나타난다"},
        {"Туманная гавань", "Misty Harbour", "Nebelhafen", "霧の港", "안개 항구"},
    };
    for (const Row& row : rows) {
        const char* text = lang == "en" ? row.en : lang == "de" ? row.de : lang == "ja" ? row.ja : row.ko;
        table[md5Hex(row.ru)] = text;
    }
    return table;
}

// ---- stamps ----------------------------------------------------------------------------------

namespace {

bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

/// The whole file in one read of its size (a character-by-character copy costs seconds over a
/// content folder in a Debug build); ok is false when it cannot be opened or read.
std::string readFile(const std::string& path, bool& ok) {
    std::string bytes;
    ok = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    struct stat info;
    if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    }
    // A file that grew after fstat (or whose size fstat cannot give) is read to its end.
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace

StampBook::StampBook(std::string root, long long now)
    : m_root(std::move(root)), m_now(now), m_book(object()) {}

void StampBook::load() {
    core::Amf book;
    if (book.loadFromFile(m_root + "/stamps.amf") && book.isArray()) m_book = std::move(book);
}

long long StampBook::write(const std::string& relativePath, const std::string& bytes) {
    const std::string hash = md5Hex(bytes);
    const std::string path = m_root + "/" + relativePath;
    const core::Amf& previous = m_book.get(relativePath);
    const long long before = static_cast<long long>(previous.get("stamp").toDouble());
    bool present = false;
    const std::string onDisk = readFile(path, present);
    const bool same = present && onDisk == bytes;
    ++m_files;
    m_bytes += static_cast<long long>(bytes.size());
    if (!same) ++m_written;
    if (same && before > 0 && previous.get("hash").toString() == hash) return before;
    if (!same) {
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && !makeFolders(path.substr(0, slash)))
            throw std::runtime_error("cannot make the folder of " + path + ": " + std::strerror(errno));
        const std::string temporary = path + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    }
    // A change (or a file the book does not know) always gets a larger stamp.
    const long long stamp = std::max(m_now, before + 1);
    core::Amf entry = object();
    entry["hash"] = hash;
    entry["stamp"] = static_cast<double>(stamp);
    m_book[relativePath] = std::move(entry);
    return stamp;
}

long long StampBook::stampOf(const std::string& relativePath) const {
    return static_cast<long long>(m_book.get(relativePath).get("stamp").toDouble());
}

bool StampBook::save(std::string& error) const {
    bool present = false;
    const std::vector<std::uint8_t> bytes = m_book.encodeToVector();
    const std::string onDisk = readFile(m_root + "/stamps.amf", present);
    if (present && onDisk == std::string(bytes.begin(), bytes.end())) return true;
    if (!m_book.saveToFile(m_root + "/stamps.amf")) {
        error = "cannot write " + m_root + "/stamps.amf";
        return false;
    }
    return true;
}

}  // namespace qm::devcontent
