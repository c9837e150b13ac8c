/*
 * Holds the player's items by id and answers questions about them, such as weight, occupied
 * entries and the worn tool, looking up template data in World by template id. applyItemInfo is
 * the intake: it first corrects the event's own place field for pieces held in a running fight or
 * sea fight, then merges the event into the stored item or a new one. Changed counts are computed
 * in 64 bits and clamped to int. The price functions at the end use no item state, only their
 * arguments and, for refunds, the settings.
 */
#include "user/Bag.h"

#include "user/UserFieldAccess.h"

#include <cmath>

#include "core/utils/ServerNumbers.h"

#include "modules/fight/model/FightModel.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/script/SaleRefund.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Each number is a key into the record named beside it, so the equal values of kEventPlace,
// kBrokenItemMult and kSeaFightTrueAmmo are unrelated.
constexpr std::uint8_t kEventPlace = 3;        // "itemInfo" field "place"
constexpr std::uint8_t kEventItemTpl = 1;      // "itemInfo" field "itemTplId"
constexpr std::uint8_t kEventId = 0;           // "itemInfo" field "id"
constexpr std::uint8_t kBrokenItemMult = 3;    // settings "brokenItemMult"
constexpr std::uint8_t kRefundRate = 24;       // settings "refundRate"
constexpr std::uint8_t kSeaFightTrueAmmo = 3;  // "seaFightTpls" field "trueAmmo"

using UserFieldAccess::itemTplFields;

// Accepts a setting stored as either double or int; a missing field or another type gives 0.
double settingsDouble(std::uint8_t index) {
    const PropertyBag& fields = World::getInstance()->getSettings().m_fields;
    auto it = fields.find(index);
    if (it == fields.end()) return 0.0;
    if (const double* value = core::fieldCast<double>(&it->second)) return *value;
    if (const int* value = core::fieldCast<int>(&it->second)) return *value;
    return 0.0;
}

}  // namespace

void Bag::addPlaceCount(const std::string& id, const std::string& place, int delta) {
    if (delta == 0) return;
    auto it = m_items.find(id);
    if (it == m_items.end()) return;
    // Works on a local copy, so the change takes effect only through setPlaceType below.
    ItemPlaceType places = it->second.getPlaceType();
    if (!places.getPlaces().count(place)) return;
    places.setCount(place, Utils::clampedInteger<int>(std::int64_t{places.getCount(place)} + delta));
    it->second.setPlaceType(places);
}

int Bag::getPlaceWeight(const std::string& place) const {
    // Each stack's weight held within int, their sum in 64 bits.
    std::int64_t weight = 0;
    for (const auto& entry : m_items) {
        const int count = entry.second.getPlace(place);
        if (count <= 0) continue;
        // An item whose template is unknown adds no weight.
        const PropertyBag* tpl = itemTplFields(entry.second.getItemTplId());
        if (tpl)
            weight += Utils::clampedInteger<int>(static_cast<std::int64_t>(count) *
                                                 ItemTplField::intOf(*tpl, ItemTplField::kWeight));
    }
    return Utils::clampedInteger<int>(weight);
}

int Bag::countOccupied(const std::string& place) const {
    // Any place other than these two has no partner and is counted alone.
    const std::string partner = place == "bag" ? "auction" : place == "auction" ? "bag" : "";
    int occupied = 0;
    for (const auto& entry : m_items) {
        const ItemData& item = entry.second;
        const PropertyBag* tpl = itemTplFields(item.getItemTplId());
        // An item with an unknown template passes this test and is still counted.
        if (tpl && ItemTplField::intOf(*tpl, ItemTplField::kNoWeight) != 0) continue;
        // One entry counts once however many pieces it has: 5 in the bag and 2 on auction add 1,
        // not 2.
        if (item.getPlace(place) > 0 || (!partner.empty() && item.getPlace(partner) > 0)) ++occupied;
    }
    return occupied;
}

const ItemData* Bag::findTool() const {
    const World* world = World::getInstance();
    const int toolMask = world->getEnumValue("slotMask", "tool");
    for (const auto& entry : m_items) {
        const Slot* slot = world->findSlotByMask(entry.second.getSlot());
        // The result points into m_items, so it must not be kept past clear().
        if (slot && slot->getMask() == toolMask) return &entry.second;
    }
    return nullptr;
}

bool Bag::hasAllTemplates(const PropertyBag& record) const {
    // A record with no entries in field 4 gives true.
    for (const auto& entry : record.getIntMap(4))
        if (!findByTemplate(entry.second, "")) return false;
    return true;
}

void Bag::applyItemInfo(const std::shared_ptr<ItemInfo>& event, EventParams& out) {
    // A reference, so the corrections below alter the event itself and are seen by whoever reads
    // it afterwards.
    PropertyBag& fields = event->m_fields;
    const std::string id = fields.getString(kEventId);
    const int itemTplId = fields.getInt(kEventItemTpl);
    auto found = m_items.find(id);

    bool fightAdjusted = false;
    FightModel* fight = FightModel::getInstance();
    // Replies to "useItem" skip this correction, as do events without a place field.
    if (fight->isInProgress() && !fight->isFinishAnnounced() && event->m_replyTo != "useItem" &&
        fields.count(kEventPlace)) {
        ItemPlaceType place = fields.get<ItemPlaceType>(kEventPlace);
        if (place.isMap()) {
            const int held = fight->getOwnFighterItemCount(itemTplId);
            if (place.getPlaces().count("bag")) {
                // With 10 in the event and 3 held by the fighter, the bag keeps 7.
                place.setCount("bag", Utils::clampedInteger<int>(std::int64_t{place.getCount("bag")} - held));
                fightAdjusted = true;
            }
            // The stored item's template id is preferred; the event's serves only for an item not
            // yet known.
            const PropertyBag* tpl =
                itemTplFields(found != m_items.end() ? found->second.getItemTplId() : itemTplId);
            const std::string belt = tpl && ItemTplField::intOf(*tpl, ItemTplField::kMorok) != 0
                                         ? std::string("moroksBelt")
                                         : World::getInstance()->getUserVO()->getData().m_beltName;
            if (place.getPlaces().count(belt)) {
                place.setCount(belt, Utils::clampedInteger<int>(std::int64_t{place.getCount(belt)} - held));
                fightAdjusted = true;
            }
            fields[kEventPlace] = place;
        }
    }

    SeaFightModel* sea = SeaFightModel::getInstance();
    const SeaFightTpl* seaTpl = sea->isInProgress() ? World::getInstance()->getSeaFightTpl(sea->getSeaFightTplId()) : nullptr;
    if (seaTpl) {
        // Reads the place field afresh, so it builds on whatever the fight correction wrote back.
        if (ItemTplField::intOf(seaTpl->m_fields, kSeaFightTrueAmmo) != 0 && fields.count(kEventPlace)) {
            ItemPlaceType place = fields.get<ItemPlaceType>(kEventPlace);
            if (place.isMap() && place.getPlaces().count("bag")) {
                place.setCount("bag", Utils::clampedInteger<int>(std::int64_t{place.getCount("bag")} -
                                                                 sea->getAmmoCorrection(itemTplId)));
                fields[kEventPlace] = place;
            }
        }
    }

    bool hint = false;
    if (found != m_items.end()) {
        ItemData& item = found->second;
        // Both counts must be read before the event is applied, because the hint compares old with
        // new.
        const int bagBefore = item.getPlace("bag");
        const int auctionBefore = item.getPlace("auction");
        item.applyItemInfo(fields);
        // Must follow applyItemInfo, which may have changed the template id.
        item.setItemTpl(World::getInstance()->getItemTpl(item.getItemTplId()));
        // Set on every event, so an uncorrected one clears an earlier mark; the sea correction
        // does not set it.
        item.setCountAdjusted(fightAdjusted);
        const int bagAfter = item.getPlace("bag");
        const int auctionAfter = item.getPlace("auction");
        // True when the bag and auction total is unchanged and the auction count did not grow. Bag
        // 2 and auction 3 becoming bag 5 and auction 0 gives true, and so does an event that
        // changes neither count.
        hint = bagBefore + auctionBefore == bagAfter + auctionAfter && auctionAfter <= auctionBefore;
    } else {
        ItemData item;
        item.applyItemInfo(fields);
        // The template (maximum durability, flags) follows the template id.
        item.setItemTpl(World::getInstance()->getItemTpl(item.getItemTplId()));
        item.setCountAdjusted(fightAdjusted);
        m_items[item.getId()] = item;
    }
    // Written for every event; an item seen for the first time reports false.
    out["isRemovedFromAuctionHint"] = hint;
}

// The rates are read at each call, so a change in the settings applies at once; an absent rate is
// passed on as 0.
float refundPrice(int price, bool broken) {
    return Varnok::Network::Logic::refundValue(price, settingsDouble(kRefundRate), settingsDouble(kBrokenItemMult),
                                               broken);
}

int saleRefund(int price, bool broken) {
    return Varnok::Network::Logic::saleRefund(price, settingsDouble(kRefundRate), settingsDouble(kBrokenItemMult),
                                              broken);
}

float auctionFee(int price) {
    // About -0.1505, the power that turns a factor of 100 into one half.
    const float exponent = -std::log(2.0f) / (2.0f * std::log(10.0f));
    // At 1000000 the rate is 0.04 x 0.5, a fee of 20000. Below roughly 676 the cap applies, so 100
    // pays 6 rather than 8. For price 0 the power is infinite, and the cap brings the fee back to
    // 0.
    const float rate = std::min(0.04f * std::pow(static_cast<float>(price) / 10000.0f, exponent), 0.06f);
    return static_cast<float>(price) * rate;
}

// The pointer refers to World's own template record, and callers must test it for null, which
// means an unknown id.
const PropertyBag* UserFieldAccess::itemTplFields(int id) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(id);
    return tpl ? &tpl->m_fields : nullptr;
}
