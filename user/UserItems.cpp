// The player's item lists and belts, money and purchase limits, and the buff, equipment and
// skill queries.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/events/BusEventIds.h"

#include "core/utils/ServerNumbers.h"
#include "user/UserFieldAccess.h"
#include "core/events/Model.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Answers questions about what the player carries, wears, can afford and is affected by, joining
// the per-player state in m_data with templates, slots, offers and settings looked up through
// World. A lookup that finds nothing yields a neutral value such as 0, -1, false or null, so
// callers test the result instead of catching errors. Belts and linked lists are vectors of item
// template ids chosen by name, and their order matters because it is stored by index. The belt
// edits change memory only; storeSlotList is the separate step that hands a list to
// storeCustomData.
constexpr std::uint8_t kSettingsHealerItemKindId = 1;  // "healerItemKindId"
using UserFieldAccess::kSettingsGlobalStoreNpc;
constexpr std::uint8_t kSettingsMechanoidKinds = 90;  // "mechanoidKinds": item kind id -> ...
using UserFieldAccess::kOfferGroupId;
using UserFieldAccess::kOfferMoneyType;
using UserFieldAccess::kOfferPrice;
// Field indices into the m_fields of an entry of m_buffs; the template id is what links a buff to
// its item template.
constexpr std::uint8_t kBuffItemTplId = 1;
constexpr std::uint8_t kBuffInjuryId = 5;

using UserFieldAccess::itemTplFields;

// An unknown template and a field holding 0 both give 0, so the queries below treat 0 as "not
// set".
int tplInt(int itemTplId, std::uint8_t field) {
    const PropertyBag* tpl = itemTplFields(itemTplId);
    return tpl ? ItemTplField::intOf(*tpl, field) : 0;
}

// Linear search for the first occurrence; -1 means absent, which is why callers compare with -1 or
// 0 and never use the result as a plain truth value.
int indexOf(const std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

/// The double truncated toward zero, 0 when it is not a number or beyond the int range.
int truncated(double value) {
    // The range test is written as a negated "inside" check because comparisons with NaN are
    // false, so NaN also ends up at 0. For example 12.9 gives 12, -3.7 gives -3 and 3e9 gives 0.
    const double whole = std::trunc(value);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return 0;
    return Utils::serverInt(whole);
}

const std::vector<int> kNoList;

}  // namespace

// ---- lists and belts -------------------------------------------------------------------------

const std::vector<int>& UserVO::getLinkedList(const std::string& name) const {
    // Any name other than "linked" selects the second list, so a misspelt name still returns a
    // real list.
    return name == "linked" ? m_data->m_linkedArticles : m_data->m_linked2Articles;
}

int UserVO::getLinkedIndex(int itemTplId, const std::string& name) const {
    return indexOf(getLinkedList(name), itemTplId);
}

namespace {
/// The belt list a name selects, null for names that are no belt.
template <class DataT>
auto* beltOf(DataT& d, const std::string& name) {
    using List = std::remove_reference_t<decltype((d.m_beltArticles))>;
    // The double parentheses in the decltype keep the constness of the data: const Data gives a
    // pointer to a const list, while mutable Data gives one that can be edited.
    List* list = nullptr;
    if (name == "belt") list = &d.m_beltArticles;
    if (name == "belt2") list = &d.m_belt2Articles;
    if (name == "moroksBelt") list = &d.m_moroksBeltArticles;
    return list;
}
}  // namespace

// An unknown belt name gives -1, the same answer as an item that is not on the belt.
int UserVO::getBeltIndex(int itemTplId, const std::string& name) const {
    const auto* list = beltOf(*static_cast<const Data*>(m_data.get()), name);
    return list ? indexOf(*list, itemTplId) : -1;
}

// A reference has to be returned, so names other than "belt" and "belt2" fall through to the
// moroks belt, whereas beltOf gives null for them.
const std::vector<int>& UserVO::getBeltList(const std::string& name) const {
    if (name == "belt") return m_data->m_beltArticles;
    if (name == "belt2") return m_data->m_belt2Articles;
    return m_data->m_moroksBeltArticles;
}

// Adds without a duplicate check, unlike addToBelt, so the same id can appear twice. Unknown names
// are ignored.
void UserVO::appendToBelt(int itemTplId, const std::string& name) {
    if (auto* list = beltOf(*m_data, name)) list->push_back(itemTplId);
}

// These names must stay in step with the ones beltOf accepts.
bool UserVO::isBeltName(const std::string& name) {
    return name == "belt" || name == "belt2" || name == "moroksBelt";
}

void UserVO::addToBelt(int itemTplId, const std::string& name) {
    if (getBeltIndex(itemTplId, name) != -1) return;
    // The null check is still needed here: getBeltIndex returns -1 for an unknown name too, so
    // such a name passes the duplicate test above.
    if (auto* list = beltOf(*m_data, name)) list->push_back(itemTplId);
}

// Swaps the item with one neighbour and returns whether the order changed. Only the sign of
// direction counts: in {7, 8, 9}, moving 8 by -5 gives {8, 7, 9}. An absent item, a zero direction
// or a move past either end returns false and leaves the list alone.
bool UserVO::moveInList(int itemTplId, const std::string& name, int direction) {
    std::vector<int>* list = beltOf(*m_data, name);
    if (name == "linked") list = &m_data->m_linkedArticles;
    if (name == "linked2") list = &m_data->m_linked2Articles;
    if (!list) return false;
    const int i = indexOf(*list, itemTplId);
    if (i < 0 || direction == 0) return false;
    const int j = direction < 0 ? i - 1 : i + 1;
    if (j < 0 || j >= static_cast<int>(list->size())) return false;
    std::swap((*list)[i], (*list)[j]);
    return true;
}

// Returns the name of the belt that serves the item, or an empty string. Direct entries on both
// belts are tried before packs, and the player's current belt before the moroks belt. entry is
// written only on a pack match, where it receives the template id of the pack; otherwise the
// caller's value is left as it was.
std::string UserVO::findBeltFor(int itemTplId, int& entry) const {
    const Data& d = *m_data;
    if (getBeltIndex(itemTplId, d.m_beltName) >= 0) return d.m_beltName;
    if (getBeltIndex(itemTplId, "moroksBelt") >= 0) return "moroksBelt";
    auto packIn = [&](const std::vector<int>& list) {
        for (int element : list) {
            const PropertyBag* tpl = itemTplFields(element);
            // A belt entry counts as a pack for the item when its template's pack field names that
            // item: entry 50 whose pack field is 7 serves item 7, and entry becomes 50.
            if (tpl && ItemTplField::intOf(*tpl, ItemTplField::kPackItemTplId) == itemTplId) {
                entry = element;
                return true;
            }
        }
        return false;
    };
    // Any current belt name other than "belt" is searched in the second belt's list.
    if (packIn(d.m_beltName == "belt" ? d.m_beltArticles : d.m_belt2Articles)) return d.m_beltName;
    if (packIn(d.m_moroksBeltArticles)) return "moroksBelt";
    return std::string();
}

bool UserVO::isInBeltFightCounts(int itemTplId) const {
    // Templates with a non-zero morok field are counted under the moroks belt, the others under
    // the player's current belt.
    const std::string belt = tplInt(itemTplId, ItemTplField::kMorok) != 0 ? "moroksBelt" : m_data->m_beltName;
    auto it = m_data->m_beltFightCounts.find(belt);
    // Only the presence of the key is tested, so an item recorded with a count of 0 still gives
    // true.
    return it != m_data->m_beltFightCounts.end() && it->second.count(itemTplId) != 0;
}

namespace {
int freeWeight(const UserVO::Data& d, const char* sizeSkill, const std::string& place) {
    auto it = d.m_skills.find(sizeSkill);
    const int capacity = it == d.m_skills.end() ? 0 : truncated(it->second);
    // The subtraction is done in 64 bits so that it cannot overflow int. A size skill of 12.7
    // gives capacity 12, and a place weight of 5 leaves 7. A missing skill counts as capacity 0.
    return Utils::clampedInteger<int>(static_cast<std::int64_t>(capacity) - d.m_bag.getPlaceWeight(place), 0);
}
}  // namespace

int UserVO::getBeltFreeWeight() const {
    return freeWeight(*m_data, "beltSize", m_data->m_beltName);
}

int UserVO::getMoroksBeltFreeWeight() const {
    return freeWeight(*m_data, "moroksBeltSize", "moroksBelt");
}

bool UserVO::isStoreFavorite(int id) const {
    return indexOf(m_data->m_storeFavorites, id) >= 0;
}

// Stores the complete list, not just the change, under the name plus "Articles", for instance
// "beltArticles". Unknown names store nothing.
void UserVO::storeSlotList(const std::string& name) {
    const std::vector<int>* list = beltOf(*static_cast<const Data*>(m_data.get()), name);
    if (name == "linked") list = &m_data->m_linkedArticles;
    if (name == "linked2") list = &m_data->m_linked2Articles;
    if (!list) return;
    core::Amf value(core::AmfKind::Array);
    // Positions become the string keys "0", "1" and so on, which is how the item order is kept in
    // the stored value.
    for (std::size_t i = 0; i < list->size(); ++i) value[std::to_string(i)] = core::Amf((*list)[i]);
    storeCustomData(value, name + "Articles");
}

// ---- money and purchase limits ---------------------------------------------------------------

int UserVO::getMoneyOfType(int moneyType) const {
    // Calling through the base reference makes name lookup start in ExpressionObject instead of
    // UserVO.
    const ExpressionObject& self = *this;
    return moneyType == World::getInstance()->getEnumValue("moneyType", "real") ? self.getReal()
                                                                                : self.getMoney();
}

// Finds the global store's offer for the pack linked to the item. Returns null when the item has
// no template or pack, the store has no such offer, or the balance is too small.
const NpcItem* UserVO::findAffordableStoreOffer(int itemTplId) const {
    World* world = World::getInstance();
    const PropertyBag* tpl = itemTplFields(itemTplId);
    if (!tpl) return nullptr;
    const int pack = ItemTplField::intOf(*tpl, ItemTplField::kPackItemTplId);
    if (pack == 0) return nullptr;
    // The global store's offers of the pack, premium-money offers first.
    const int storeNpc = world->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc);
    const int real = world->getEnumValue("moneyType", "real");
    const int game = world->getEnumValue("moneyType", "game");
    const auto& index = world->getNpcItemIndex();
    auto npc = index.find(storeNpc);
    if (npc == index.end()) return nullptr;
    auto offers = npc->second.find(pack);
    if (offers == npc->second.end() || offers->second.empty()) return nullptr;
    // The first offer is the default, replaced by the first one priced in real money if there is
    // one.
    const NpcItem* offer = offers->second.front();
    for (const NpcItem* candidate : offers->second)
        if (candidate->m_fields.getInt(kOfferMoneyType) == real) {
            offer = candidate;
            break;
        }
    const int moneyType = offer->m_fields.getInt(kOfferMoneyType);
    const int price = offer->m_fields.getInt(kOfferPrice);
    // Only the chosen offer is checked against the balance. With offers of 5 real and 100 game
    // money, a player holding 3 real and 500 game gets null. An offer in any other money type is
    // never returned.
    if (moneyType == game && getMoney() >= price) return offer;
    if (moneyType == real && getReal() >= price) return offer;
    return nullptr;
}

int UserVO::getPurchasesMade(const NpcItem& offer) const {
    auto it = m_data->m_npcItemGroups.find(offer.m_fields.getInt(kOfferGroupId));
    return it == m_data->m_npcItemGroups.end() ? 0 : it->second;
}

int UserVO::getPurchasesLeft(const NpcItem& offer) const {
    return getGroupPurchasesLeft(offer.m_fields.getInt(kOfferGroupId));
}

// Returns -1 when the group is unknown, which callers must tell apart from 0, meaning the limit is
// used up. A limit of 5 with 2 bought gives 3; no purchase record counts as 0 bought.
int UserVO::getGroupPurchasesLeft(int groupId) const {
    const NpcItemGroup* group = World::getInstance()->getNpcItemGroup(groupId);
    if (!group) return -1;
    auto it = m_data->m_npcItemGroups.find(groupId);
    const long long bought = it == m_data->m_npcItemGroups.end() ? 0 : it->second;
    return Utils::serverInteger<int>(static_cast<double>(group->getMaxCnt() - bought));
}

// 0.0 means no period end is recorded for the offer's group.
double UserVO::getPurchasePeriodEnd(const NpcItem& offer) const {
    auto it = m_data->m_npcItemGroupsExpiration.find(offer.m_fields.getInt(kOfferGroupId));
    return it == m_data->m_npcItemGroupsExpiration.end() ? 0.0 : it->second;
}

// ---- buffs, equipment and skills -------------------------------------------------------------

int UserVO::getSkill(const std::string& name) const {
    auto it = m_data->m_skills.find(name);
    return it == m_data->m_skills.end() ? 0 : truncated(it->second);
}

bool UserVO::hasBuffOfGroup(int group) const {
    // Group 0 must be refused first: tplInt also returns 0 for buffs without a group or template,
    // so they would all match.
    if (group == 0) return false;
    for (const auto& entry : m_data->m_buffs)
        if (tplInt(entry.second.m_fields.getInt(kBuffItemTplId), ItemTplField::kBuffGroupId) == group)
            return true;
    return false;
}

bool UserVO::hasInjury() const {
    for (const auto& entry : m_data->m_buffs) {
        const int injury = entry.second.m_fields.getInt(kBuffInjuryId);
        // An injury id counts only if World knows its template.
        if (injury != 0 && World::getInstance()->getInjuryTpl(injury)) return true;
    }
    return false;
}

bool UserVO::hasNoAssaultBuff() const {
    for (const auto& entry : m_data->m_buffs)
        if (tplInt(entry.second.m_fields.getInt(kBuffItemTplId), ItemTplField::kNoAssault) != 0) return true;
    return false;
}

bool UserVO::hasNoPartyBuff() const {
    for (const auto& entry : m_data->m_buffs)
        if (tplInt(entry.second.m_fields.getInt(kBuffItemTplId), ItemTplField::kNoParty) != 0) return true;
    return false;
}

// With several mount buffs, the first non-zero mount in the iteration order of m_buffs wins.
int UserVO::getMountIdFromBuffs() const {
    for (const auto& entry : m_data->m_buffs) {
        const int mount = tplInt(entry.second.m_fields.getInt(kBuffItemTplId), ItemTplField::kMountId);
        if (mount != 0) return mount;
    }
    return 0;
}

// Returns a copy of the first item whose template slot shares a mask with the wanted slot, or a
// default ItemData. Items with slot 0 are skipped, and a non-empty place also requires a positive
// count there.
ItemData UserVO::findItemInSlot(int slotId, const std::string& place, const CpyItemsCL::Items& items) {
    World* world = World::getInstance();
    const Slot* wanted = world->getSlot(slotId);
    if (!wanted) return ItemData();
    const int wantedMasks[] = {wanted->getMask(), wanted->getDragonMask(), wanted->getMountMask(),
                               wanted->getShipMask(), wanted->getDragonFormMask()};
    // A slot without masks can match nothing, so the scan is skipped.
    if (std::all_of(std::begin(wantedMasks), std::end(wantedMasks), [](int mask) { return mask == 0; }))
        return ItemData();
    for (const auto& entry : items) {
        const ItemData& item = entry.second;
        if (item.getSlot() == 0) continue;
        if (!place.empty() && item.getPlace(place) <= 0) continue;
        const PropertyBag* tpl = itemTplFields(item.getItemTplId());
        if (!tpl) continue;
        const Slot* slot = world->getSlot(ItemTplField::intOf(*tpl, ItemTplField::kSlotId));
        if (!slot) continue;
        const int masks[] = {slot->getMask(), slot->getDragonMask(), slot->getMountMask(),
                             slot->getShipMask(), slot->getDragonFormMask()};
        // Masks are compared position by position and must be equal, not merely overlap: 6 does
        // not match 4. Both arrays must therefore list the masks in the same order. Zero is
        // excluded because it marks an unused mask.
        for (int i = 0; i < 5; ++i)
            if (wantedMasks[i] != 0 && wantedMasks[i] == masks[i]) return item;
    }
    return ItemData();
}

bool UserVO::isHealerMechWorn() const {
    World* world = World::getInstance();
    const int mech = world->getEnumValue("slotMask", "mech");
    const int healerKind = world->getSettings().m_fields.getInt(kSettingsHealerItemKindId);
    for (const auto& entry : m_data->m_bag.getItems())
        if (entry.second.getSlot() == mech &&
            tplInt(entry.second.getItemTplId(), ItemTplField::kKindId) == healerKind)
            return true;
    return false;
}

bool UserVO::isMechanoidKind(int kindId) const {
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    auto it = settings.find(kSettingsMechanoidKinds);
    if (it == settings.end()) return false;
    // The setting may be held with numeric or string keys, so both container types are tried. The
    // kind is looked up among the keys, not the values.
    if (const auto* byId = core::fieldCast<AmfLongMap<int>>(&it->second)) return byId->count(kindId) != 0;
    if (const auto* byName = core::fieldCast<AmfMap<int>>(&it->second))
        return byName->count(std::to_string(kindId)) != 0;
    return false;
}

// A missing group also counts as lacking the slot.
bool UserVO::slotsSettingLacks(const std::string& group, const std::string& slot) const {
    const core::Amf* members = m_data->m_slotsSettings.find(group);
    return !members || !members->find(slot);
}

bool UserVO::hasFashion(int id) const {
    return indexOf(m_data->m_fashionIds, id) >= 0;
}

bool UserVO::hasFashionBg(int id) const {
    return indexOf(m_data->m_fashionBgIds, id) >= 0;
}

void UserVO::onItemPresetEquipped() {
    Data& d = *m_data;
    // The id is read before the pending preset is cleared below. An already filed preset with the
    // same id is replaced.
    const int id = d.m_pendingPreset.getInt(0);
    d.m_itemPresets[id] = d.m_pendingPreset;
    // Posted after filing, so a listener can already find the preset under this id, and before the
    // pending state is reset.
    Model::getInstance()->post(BusEvent::kItemPresetFiled, {{"id", id}});
    d.m_pendingPresetSeq = 0;
    d.m_pendingPreset.clear();
}

int UserVO::getBagItemCount(int itemTplId, const std::string& place) const {
    const ItemData* item = m_data->m_bag.findByTemplate(itemTplId, "");
    return item ? item->getPlace(place) : 0;
}

int UserVO::getDragonformTrend() const {
    for (const auto& entry : m_data->m_bag.getItems()) {
        const ItemData& item = entry.second;
        if (item.getPlace("dragonform") <= 0) continue;
        const PropertyBag* tpl = itemTplFields(item.getItemTplId());
        if (!tpl) continue;
        // Items with trend 0 are passed over, so the first non-zero trend decides.
        if (const int trend = ItemTplField::intOf(*tpl, ItemTplField::kTrend)) return trend;
    }
    return 0;
}
