/*
 * Works out which items every reputation rank of the page's gathering professions brings, and
 * under which farm caption each item stands. The constructor hands the base panel callbacks and
 * then calls buildRankItems, which sorts the farm tables into buckets by quality, joins them with
 * the ranks and fills three maps: rank to items, item to caption, item to meat caption. The later
 * queries answer from these maps and do not read the farm tables again. Records are read by field
 * number, a missing field counting as 0 or an empty string.
 */
#include "modules/professions/farm/ActiveProfessionInfo.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/platform/Platform.h"
#include "modules/professions/farm/FarmItemPacker.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/farm/OtherProfessionInfo.h"
#include "records/ReputationRanks.h"
#include "world/World.h"

namespace Gui {
namespace Professions {
namespace Farm {

namespace {
// Field numbers are positions within one kind of record, so the same number means different things
// in different tables: 1 is the profession in a farm record but the farm in a farm item record.
constexpr PropertyBag::Field kActiveProfId = 0;
constexpr PropertyBag::Field kActiveProfReputation = 5;
constexpr PropertyBag::Field kActiveProfActiveDescription = 8;
constexpr PropertyBag::Field kFarmRecordId = 0;
constexpr PropertyBag::Field kFarmRecordProf = 1;
constexpr PropertyBag::Field kFarmToolsCaption = 8;
constexpr PropertyBag::Field kFarmSeedsCaption = 9;
constexpr PropertyBag::Field kFarmNetsCaption = 10;
constexpr PropertyBag::Field kFarmImprovesCaption = 11;
constexpr PropertyBag::Field kFarmResourcesCaption = 12;
constexpr PropertyBag::Field kFarmOnlyMeatCaption = 13;
constexpr PropertyBag::Field kFarmItemFarm = 1;
constexpr PropertyBag::Field kFarmItemTpl = 2;
constexpr PropertyBag::Field kFarmItemQuality = 3;
constexpr PropertyBag::Field kFarmResourceType = 5;

// A record without a quality therefore lands in bucket 0 and is matched by a rank whose quality is
// 0 or absent.
int farmIntOf(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}

std::string farmStringOf(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

/// One farm table's usable records (their item exists), in id order, by quality.
struct FarmTableEntry {
    int farmId;
    int itemId;
};
using FarmTableIndex = std::unordered_map<int, std::vector<FarmTableEntry>>;

// The accept predicate sees the raw record before its item is looked up. Within a bucket the
// records keep the table's order, which decides whose caption stays when two farms list the same
// item.
template <class Table, class Accept>
FarmTableIndex indexFarmTable(const Table& table, Accept accept) {
    const World* world = World::getInstance();
    FarmTableIndex index;
    for (const auto& entry : table) {
        const PropertyBag& record = entry.second.m_fields;
        if (!accept(record)) continue;
        const ItemTpl* item = world->getItemTpl(farmIntOf(record, kFarmItemTpl));
        // Records naming an unknown item template end here, so the item ids in the index need no
        // further check.
        if (!item) continue;
        index[farmIntOf(record, kFarmItemQuality)].push_back({farmIntOf(record, kFarmItemFarm), item->m_fields.getInt(0)});
    }
    return index;
}

/// One pass over a table: every record of one of the farms and of that quality gets the farm's
/// caption in the map (a later pass or rank overwrites it) and its item appended to the list.
void addFarmItems(const FarmTableIndex& index, const std::vector<int>& farmIds, int quality,
                  PropertyBag::Field captionField, std::unordered_map<int, std::string>& captions,
                  std::vector<int>& items) {
    auto bucket = index.find(quality);
    if (bucket == index.end()) return;
    const World* world = World::getInstance();
    for (const FarmTableEntry& entry : bucket->second) {
        if (std::find(farmIds.begin(), farmIds.end(), entry.farmId) == farmIds.end()) continue;
        const ::Farm* farm = world->getFarm(entry.farmId);
        // The entry is written even when the caption is empty. For the meat map this matters,
        // because isMeatItem tests the presence of the key and not the text.
        captions[entry.itemId] = farm ? farmStringOf(farm->m_fields, captionField) : std::string();
        // The same item may be appended several times, by several farms or tables; buildRankItems
        // removes the repeats after the last pass.
        items.push_back(entry.itemId);
    }
}
}  // namespace

// The callbacks keep the raw page pointer, so the page must stay alive as long as they can be
// called. Those holding this are handed over before the maps exist, so they must not run during
// the base constructor; the index is filled in the body, where the members are ready.
ActiveProfessionInfo::ActiveProfessionInfo(Page* page, const std::vector<const Prof*>& profs, int width, int height)
    : Gui::Reputations::Info(
          width, height, false, localize("Выберите нужную вам профессию из списка профессий в левом меню."),
          [page](const Reputation& reputation) -> std::string {
              const Prof* prof = page ? page->profOfReputation(reputation.m_fields.getInt(0)) : nullptr;
              return prof ? farmStringOf(prof->m_fields, kActiveProfActiveDescription) : std::string();
          },
          [page](int reputationId) {
              std::vector<std::shared_ptr<GUIFrame>> frames;
              if (!page) return frames;
              // A null button adds no frame, so the list may come back empty.
              if (auto button = createProfessionCollectionButton(page->profOfReputation(reputationId)))
                  frames.push_back(button);
              return frames;
          },
          [this](const ReputationRank& rank) { return getRankItems(rank); }, std::make_shared<ItemPacker>(this)) {
    buildRankItems(profs);
}

ActiveProfessionInfo::~ActiveProfessionInfo() = default;

// Gathers the known reputations and the farms behind them, indexes the tables, then walks the
// ranks. A further call adds to the lists already in m_rankItems instead of replacing them.
void ActiveProfessionInfo::buildRankItems(const std::vector<const Prof*>& profs) {
    const World* world = World::getInstance();
    std::unordered_set<int> reputations;
    for (const Prof* prof : profs)
        if (prof)
            if (const Reputation* reputation = world->getReputation(farmIntOf(prof->m_fields, kActiveProfReputation)))
                reputations.insert(reputation->m_fields.getInt(0));
    // Farms are pooled by reputation: if two professions share one, its ranks list the items of
    // both.
    std::unordered_map<int, std::vector<int>> farmsByReputation;
    for (const Prof* prof : profs) {
        if (!prof) continue;
        const int profId = farmIntOf(prof->m_fields, kActiveProfId);
        for (const auto& entry : world->getFarms())
            if (farmIntOf(entry.second.m_fields, kFarmRecordProf) == profId)
                farmsByReputation[farmIntOf(prof->m_fields, kActiveProfReputation)].push_back(
                    farmIntOf(entry.second.m_fields, kFarmRecordId));
    }
    // Each table is read once: its records of existing items, by quality, in id order.
    const auto any = [](const PropertyBag&) { return true; };
    const auto meat = [](const PropertyBag& record) { return farmStringOf(record, kFarmResourceType) == "meat"; };
    const FarmTableIndex tools = indexFarmTable(world->getFarmTools(), any);
    const FarmTableIndex seeds = indexFarmTable(world->getFarmSeeds(), any);
    const FarmTableIndex nets = indexFarmTable(world->getFarmNets(), any);
    const FarmTableIndex improves = indexFarmTable(world->getFarmImproves(), any);
    const FarmTableIndex resources = indexFarmTable(world->getFarmResources(), any);
    // Meat records are also part of the resources index, so a meat item gets an ordinary caption
    // from that pass and a meat caption from this one.
    const FarmTableIndex meats = indexFarmTable(world->getFarmResources(), meat);
    for (const auto& entry : world->getReputationRanks().getRanks()) {
        const PropertyBag& rank = entry.second.m_fields;
        const int reputationId = farmIntOf(rank, ReputationRank::kReputationId);
        if (!reputations.count(reputationId)) continue;
        // The entry is created before the farms are looked up, so a rank whose reputation has no
        // farms still gets an empty list.
        std::vector<int>& items = m_rankItems[farmIntOf(rank, ReputationRank::kId)];
        auto farms = farmsByReputation.find(reputationId);
        if (farms == farmsByReputation.end()) continue;
        const int q = farmIntOf(rank, ReputationRank::kQuality);
        // The order of the passes decides the caption: an item listed at this quality both as a
        // tool and as a resource ends with the resources caption. Meat captions go to their own
        // map and overwrite nothing here.
        addFarmItems(tools, farms->second, q, kFarmToolsCaption, m_itemCaptions, items);
        addFarmItems(seeds, farms->second, q, kFarmSeedsCaption, m_itemCaptions, items);
        addFarmItems(nets, farms->second, q, kFarmNetsCaption, m_itemCaptions, items);
        addFarmItems(improves, farms->second, q, kFarmImprovesCaption, m_itemCaptions, items);
        addFarmItems(resources, farms->second, q, kFarmResourcesCaption, m_itemCaptions, items);
        addFarmItems(meats, farms->second, q, kFarmOnlyMeatCaption, m_meatCaptions, items);
        // std::unique drops equal neighbours, hence the sort first: 7, 3, 7 becomes 3, 7, 7 and
        // then 3, 7.
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
    }
}

// Looking up a rank that was not indexed stores an empty list for it, which is why this method is
// not const while the caption look-ups are.
IntRange ActiveProfessionInfo::getRankItems(const ReputationRank& rank) {
    return IntRange(m_rankItems[farmIntOf(rank.m_fields, ReputationRank::kId)]);
}

// Look-ups add no entry: an asked meat caption must not make an item a meat item.
std::string ActiveProfessionInfo::getItemCaption(int itemTplId) const {
    auto it = m_itemCaptions.find(itemTplId);
    return it == m_itemCaptions.end() ? std::string() : it->second;
}

std::string ActiveProfessionInfo::getMeatCaption(int itemTplId) const {
    auto it = m_meatCaptions.find(itemTplId);
    return it == m_meatCaptions.end() ? std::string() : it->second;
}

bool ActiveProfessionInfo::isMeatItem(int itemTplId) const {
    return m_meatCaptions.count(itemTplId) != 0;
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
