// "processStore": a store's content or a purchase. Without "npcItems" it asks for the content of
// an NPC's store: per offer of that NPC its "restricted" text (the level the offer needs while the
// character is below it) and its key for the character and the day. A purchase: the lines are checked whole before anything
// changes (each offer the NPC's own, the counts, one unit of a "single" offer, the level of a
// level-bound offer, the sums per currency, the money and the badge units over every bag stack,
// and the offer group's purchase limit); the money and the badge units are taken and the goods go
// to the bag: one item record per unit, or for a stacked template more units of the stack held in
// the bag (its place a map of counts). Belt placement is not served: the goods go to the bag and
// the wish is only logged. The answer carries the offers bought and the units bought per offer
// group; the money and the new or grown items follow as server events. A line of a merchant's
// offer (not the global store's) must carry the offer's key of the day.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Crypto.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/QuestProgress.h"

namespace qm::devserver {
namespace {

const char* const kStoreNoSuchNpc = "Торговец не найден";
const char* const kStoreNoSuchOffer = "Товар не найден";
const char* const kStoreBadCount = "Неверное количество";
const char* const kStoreNoMoney = "Недостаточно денег";
const char* const kStoreLimit = "Лимит покупок исчерпан";
const char* const kStoreNoCurrency = "Недостаточно валюты";
const char* const kStoreSingle = "Этот товар продаётся по одной штуке";
const char* const kStoreUnavailable = "Товар недоступен";

constexpr int kStoreLines = 10;
constexpr int kStoreUnitsPerLine = 100;
/// The most one command may cost in one currency.
constexpr long long kStoreSumCap = 2000000000;

/// The secret of the offers' keys, made once per run.
const std::string& storeKeySecret() {
    static const std::string secret = randomHex(16);
    return secret;
}

/// The restriction text of an offer for the character: its level while the character is below.
std::string storeRestriction(const Character& c, const devcontent::ShopOffer& offer) {
    if (offer.minLevel > 0 && c.level < offer.minLevel)
        return "Доступно с " + std::to_string(offer.minLevel) + " уровня";
    return std::string();
}

/// The offer of this id, or null.
const devcontent::ShopOffer* storeOffer(int id) {
    if (const devcontent::ShopOffer* book = devcontent::bookShopOffer(id)) return book;
    if (id < 1 || id > static_cast<int>(std::size(devcontent::kShopOffers))) return nullptr;
    return &devcontent::kShopOffers[id - 1];
}

}  // namespace

/// A free item id of the character.
std::string storeNewItemId(const Character& c) {
    for (int n = c.items.size() + 1;; ++n) {
        std::string id = std::to_string(c.uid) + "-" + std::to_string(n);
        if (!c.items.find(id)) return id;
    }
}

/// Adds units of a stacked template to the bag: the stacks held there grow up to the template's
/// stack bound (a stack's place becomes a map of counts), and what is left over starts new stacks
/// of at most that bound. The items as they now are, as "itemInfo" events.
std::vector<core::Amf> storeAddToStack(Character& c, int itemTplId, int count, double now) {
    std::vector<core::Amf> events;
    const long long bound = devcontent::itemStackMax(itemTplId);
    long long left = std::max(0, count);
    auto grow = [&](core::Amf& item) {
        const core::Amf was = itemPlaceCounts(item);
        long long held = 0;
        for (const auto& [name, units] : was.members()) held += std::max(0, units.toInt());
        const long long added = std::min(left, std::max(0LL, bound - held));
        if (added == 0) return;
        core::Amf place(core::AmfKind::Array);
        for (const auto& [name, units] : was.members())
            if (units.toInt() > 0) place[name] = units.toInt();
        place["bag"] = static_cast<int>(place.get("bag").toInt() + added);
        item["place"] = std::move(place);
        left -= added;
        core::Amf event = item;
        event["evt"] = "itemInfo";
        events.push_back(std::move(event));
    };
    std::vector<std::string> holders;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId && itemUnitsIn(item, "bag") > 0) holders.push_back(id);
    for (const std::string& id : holders) {
        if (left <= 0) break;
        grow(c.items[id]);
    }
    while (left > 0) {
        const std::string id = storeNewItemId(c);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = itemTplId;
        item["createTime"] = now;
        item["durability"] = devcontent::itemStartDurability(itemTplId);
        item["place"] = core::Amf(core::AmfKind::Array);
        grow(item);
    }
    return events;
}

namespace {


/// Units of a template in the bag over every stack, as the client counts a badge's currency.
long long storeBagUnits(const Character& c, int itemTplId) {
    long long units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

/// True when some offer is the NPC's.
bool storeNpcSells(int npcId) {
    for (const devcontent::ShopOffer& offer : devcontent::kShopOffers)
        if (offer.npcId == npcId) return true;
    return false;
}

/// The content of an NPC's store: its offers' restrictions and keys.
void storeContent(CommandCall& call, int npcId) {
    if (!devcontent::findNpcFacts(npcId)) return call.fail(kStoreNoSuchNpc);
    core::Amf& offers = call.replyFields["npcItems"];
    offers.setKind(core::AmfKind::Array);
    for (int id = 1; id <= static_cast<int>(std::size(devcontent::kShopOffers)); ++id) {
        const devcontent::ShopOffer& offer = devcontent::kShopOffers[id - 1];
        if (offer.npcId != npcId) continue;
        core::Amf& record = offers[std::to_string(id)];
        record["id"] = id;
        record["restricted"] = storeRestriction(call.character, offer);
        record["key"] = storeOfferKey(call.character, id, call.now);
    }
    call.note = "content of npc " + std::to_string(npcId) + ": " + std::to_string(offers.members().size()) + " offers";
}

void storeProcess(CommandCall& call) {
    Character& c = call.character;
    if (!call.msg.find("npcItems")) {
        int npcId = 0;
        if (!commandWholeNumber(call.msg.get("npcId"), npcId)) return call.fail(kStoreNoSuchNpc);
        return storeContent(call, npcId);
    }
    const core::Amf& beltPlace = call.msg.get("toBeltPlace");
    if (beltPlace.isString() && !beltPlace.toString().empty())
        call.note = "belt " + beltPlace.toString() + " template " +
                    std::to_string(call.msg.get("toBeltItemTplId").toInt()) + " not served: to the bag";
    int npcId = 0;
    if (!commandWholeNumber(call.msg.get("npcId"), npcId) || !storeNpcSells(npcId)) return call.fail(kStoreNoSuchNpc);
    const core::Amf& lines = call.msg.get("npcItems");
    const int lineCount = lines.isArray() ? lines.size() : 0;
    if (lineCount < 1 || lineCount > kStoreLines || !lines.members().empty())
        return call.fail(kStoreNoSuchOffer);

    struct Bought {
        int offerId;
        int count;
    };
    std::vector<Bought> bought;
    long long cost[3] = {0, 0, 0};         // by money type
    std::map<int, long long> badgeCost;    // by badge
    std::map<int, int> linesOf;            // offer id -> lines naming it
    for (int i = 0; i < lineCount; ++i) {
        const core::Amf& line = lines.get(i);
        int offerId = 0;
        int count = 0;
        if (!line.isArray() || !commandWholeNumber(line.get("npcItemId"), offerId) || !storeOffer(offerId))
            return call.fail(kStoreNoSuchOffer);
        const devcontent::ShopOffer& offer = *storeOffer(offerId);
        if (offer.npcId != npcId) return call.fail(kStoreNoSuchOffer);
        if (!commandWholeNumber(line.get("cnt"), count) || count < 1 || count > kStoreUnitsPerLine)
            return call.fail(kStoreBadCount);
        if (offer.single && (count > 1 || ++linesOf[offerId] > 1)) return call.fail(kStoreSingle);
        if (!storeRestriction(c, offer).empty()) return call.fail(kStoreUnavailable);
        if (offer.npcId != devcontent::kShopNpcId) {
            const core::Amf& key = line.get("key");
            if (!key.isString() || !constantTimeEqual(key.toString(), storeOfferKey(c, offerId, call.now)))
                return call.fail(kStoreUnavailable);
        }
        const long long sum = static_cast<long long>(offer.price) * count;
        if (offer.badge != 0)
            badgeCost[offer.badge] += sum;
        else if (offer.moneyType == 1 || offer.moneyType == 2)
            cost[offer.moneyType] += sum;
        else
            return call.fail(kStoreNoSuchOffer);
        bought.push_back({offerId, count});
        call.note += (call.note.empty() ? "" : " ") + std::string("offer ") + std::to_string(offerId) + " x" +
                     std::to_string(count);
    }
    for (const long long sum : {cost[1], cost[2]})
        if (sum > kStoreSumCap) return call.fail(kStoreBadCount);
    for (const auto& [badge, sum] : badgeCost)
        if (sum > kStoreSumCap) return call.fail(kStoreBadCount);
    if (cost[1] > c.gameMoney || cost[2] > c.realMoney) return call.fail(kStoreNoMoney);
    for (const auto& [badge, sum] : badgeCost) {
        const int tpl = devcontent::badgeItemTpl(badge);
        if (tpl == 0 || storeBagUnits(c, tpl) < sum) return call.fail(kStoreNoCurrency);
    }
    // At most a group's "maxCnt" units of its offers per character.
    std::map<int, long long> units;
    std::map<int, int> groupMax;
    for (const Bought& b : bought) {
        if (devcontent::shopOfferGroup(b.offerId) == 0) continue;  // sold without a limit
        units[devcontent::shopOfferGroup(b.offerId)] += b.count;
        groupMax[devcontent::shopOfferGroup(b.offerId)] = devcontent::shopOfferGroupMaxCnt(b.offerId);
    }
    for (const auto& [group, count] : units) {
        const auto held = c.npcItemGroups.find(group);
        if ((held == c.npcItemGroups.end() ? 0 : held->second) + count > groupMax[group]) return call.fail(kStoreLimit);
    }
    for (const auto& [group, count] : units) c.npcItemGroups[group] += static_cast<int>(count);

    c.gameMoney -= static_cast<int>(cost[1]);
    c.realMoney -= static_cast<int>(cost[2]);
    call.events.push_back(moneyInfoEvent(c));
    for (const auto& [badge, sum] : badgeCost) takeTemplateFromBag(c, devcontent::badgeItemTpl(badge), sum, call.events);

    // The offers bought, in ascending id.
    std::map<int, bool> offerIds;
    for (const Bought& b : bought) offerIds[b.offerId] = true;
    core::Amf& offers = call.replyFields["npcItems"];
    offers.setKind(core::AmfKind::Array);
    for (const auto& [offerId, unused] : offerIds) {
        const devcontent::ShopOffer& offer = *storeOffer(offerId);
        core::Amf& record = offers[std::to_string(offerId)];
        record["id"] = offerId;
        record["npcId"] = offer.npcId;
        record["itemTplId"] = offer.itemTplId;
        record["price"] = offer.price;
        record["moneyType"] = offer.moneyType;
        if (offer.badge != 0) record["badge"] = offer.badge;
        record["npcItemGroupId"] = devcontent::shopOfferGroup(offerId);
    }
    for (const Bought& b : bought) {
        const devcontent::ShopOffer& offer = *storeOffer(b.offerId);
        if (bookGoodsBought(call, offer.itemTplId, b.count)) continue;
        if (offer.itemTplId == devcontent::kDragonMasteryItemTpl) {
            // Mastery: each unit is a point of the dragon's attribute, not a bag item.
            int& exp = c.attrs[devcontent::kDragonExpAttr];
            exp += b.count;
            core::Amf attrs(core::AmfKind::Array);
            attrs["evt"] = "userInfo";
            attrs["attrs"][devcontent::kDragonExpAttr] = exp;
            call.events.push_back(std::move(attrs));
            continue;
        }
        for (core::Amf& itemEvent : giveItemUnits(c, offer.itemTplId, b.count, call.now))
            call.events.push_back(std::move(itemEvent));
    }
    for (const Bought& b : bought) questItemsBought(call, storeOffer(b.offerId)->itemTplId, b.count);
    // The units bought per group so far.
    core::Amf& groups = call.replyFields["npcItemGroups"];
    groups.setKind(core::AmfKind::Array);
    for (const auto& [group, count] : c.npcItemGroups) groups[std::to_string(group)] = count;
    call.changed = true;
}

}  // namespace

std::string storeOfferKey(const Character& c, int offerId, double now) {
    const long long day = static_cast<long long>(std::floor(now / 86400.0));
    return sha256Hex(std::to_string(c.uid) + ":" + std::to_string(offerId) + ":" + std::to_string(day) + ":" +
                     storeKeySecret())
        .substr(0, 16);
}

void addStoreCommands(CommandTable& table) {
    storeKeySecret();
    table.add("processStore", storeProcess);
}

}  // namespace qm::devserver
