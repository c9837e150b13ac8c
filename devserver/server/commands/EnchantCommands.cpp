// Enchanting and upgrading the character's items: "enchantItem" (metas of the bag into the
// item's free sockets), "removeEnchant" (a meta back to the bag for a fee) and "upgradeItem" (the
// item takes the upgrade's template for its ingredients and price). Everything is decided from the
// enchant facts; the fields' kinds are checked first, and a refusal changes nothing.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

namespace dc = devcontent;

const char* const kEnchantBadArguments = "Неверные параметры";
const char* const kEnchantNoItem = "Предмет не найден";
const char* const kEnchantNoMeta = "Нет такой меты";
const char* const kEnchantMetaMisfit = "Мета не подходит";
const char* const kEnchantSocketTaken = "Гнездо занято";
const char* const kEnchantSocketEmpty = "Гнездо пусто";
const char* const kEnchantNoMoney = "Недостаточно денег";
const char* const kUpgradeUnavailable = "Улучшение недоступно";
const char* const kUpgradeNoResources = "Недостаточно ресурсов";
const char* const kEnchantItemInDeal = "Предмет выставлен на обмен или аукцион";

/// The two socket sets of "enchantsInfo" by row (1 or 2).
const char* enchantRowKey(int row) {
    return row == 2 ? "enchants2" : "enchants";
}

/// A list of meta template ids as the client sends it: an array of whole numbers only.
bool enchantIdList(const core::Amf& value, std::vector<int>& out) {
    if (!value.isArray() || !value.members().empty()) return false;
    for (const core::Amf& element : value.elements()) {
        int id = 0;
        if (!commandWholeNumber(element, id)) return false;
        out.push_back(id);
    }
    return true;
}

/// The character's item named by the member, or null (the call failed). An item offered in a
/// trade or on auction stays as its partner or buyer sees it.
core::Amf* enchantNamedItem(CommandCall& call, const char* member) {
    const core::Amf& id = call.msg.get(member);
    core::Amf* item = id.isString() && !id.toString().empty() && call.character.items.hasKey(id.toString())
                          ? &call.character.items[id.toString()]
                          : nullptr;
    if (!item) {
        call.fail(kEnchantNoItem);
        return nullptr;
    }
    if (itemHeldByDeal(*item)) {
        call.fail(kEnchantItemInDeal);
        return nullptr;
    }
    return item;
}

/// The units of the template in "bag" over every item of the character.
int enchantBagUnits(const Character& c, int itemTplId) {
    int units = 0;
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

void enchantItemInfo(CommandCall& call, const core::Amf& item) {
    core::Amf event = item;
    event["place"] = itemPlaceCounts(item);
    event["evt"] = "itemInfo";
    call.events.push_back(std::move(event));
}

/// "enchantItem" {"itemId", "enchants", "enchants2"?}: the metas of the two lists go into the
/// sockets of the item's first and second set.
void enchantItem(CommandCall& call) {
    Character& c = call.character;
    std::vector<int> rows[2];
    const core::Amf& second = call.msg.get("enchants2");
    if (!call.msg.get("itemId").isString() || !enchantIdList(call.msg.get("enchants"), rows[0]) ||
        (!second.isUndefined() && !second.isNull() && !enchantIdList(second, rows[1])))
        return call.fail(kEnchantBadArguments);
    core::Amf* item = enchantNamedItem(call, "itemId");
    if (!item) return;
    const dc::SocketedItemFacts target = dc::socketedItemFacts(item->get("itemTplId").toInt());
    if (target.slotGroupId == 0) return call.fail(kEnchantMetaMisfit);
    if (rows[0].empty() && rows[1].empty()) return call.fail(kEnchantBadArguments);
    if (!rows[1].empty() && !target.doubleHand) return call.fail(kEnchantMetaMisfit);
    std::map<int, int> needed;  // meta template -> units named
    for (const std::vector<int>& row : rows)
        for (int id : row) {
            const dc::MetaFacts meta = dc::metaFacts(id);
            if (!meta.known) return call.fail(kEnchantNoMeta);
            if (!dc::slotGroupHolds(target.slotGroupId, meta.slot) || meta.level > target.level ||
                (target.trend != 0 && (meta.trendMask & target.trend) == 0))
                return call.fail(kEnchantMetaMisfit);
            ++needed[id];
        }
    for (const auto& [id, count] : needed)
        if (enchantBagUnits(c, id) < count) return call.fail(kEnchantNoMeta);
    const core::Amf& installed = item->get("enchantsInfo");
    for (int r = 0; r < 2; ++r) {
        std::set<std::string> codes;
        for (int id : rows[r]) {
            const std::string code = dc::metaFacts(id).slot;
            if (!codes.insert(code).second || installed.get(enchantRowKey(r + 1)).get(code).toInt() != 0)
                return call.fail(kEnchantSocketTaken);
        }
    }
    const std::string itemId = call.msg.get("itemId").toString();
    for (const auto& [id, count] : needed) takeTemplateFromBag(call.character, id, count, call.events);
    core::Amf& enchanted = c.items[itemId];
    core::Amf& info = enchanted["enchantsInfo"];
    for (int r = 0; r < 2; ++r)
        for (int id : rows[r]) info[enchantRowKey(r + 1)][dc::metaFacts(id).slot] = id;
    enchantItemInfo(call, enchanted);
    call.changed = true;
    call.note = "enchanted " + itemId + " with " + std::to_string(rows[0].size() + rows[1].size());
}

/// "removeEnchant" {"itemId", "row", "enchantSlot"}: the meta of that socket back to the bag for
/// its price times the refund rate, in game money.
void removeEnchant(CommandCall& call) {
    Character& c = call.character;
    int row = 0;
    const core::Amf& slot = call.msg.get("enchantSlot");
    if (!call.msg.get("itemId").isString() || !commandWholeNumber(call.msg.get("row"), row) ||
        !slot.isString())
        return call.fail(kEnchantBadArguments);
    core::Amf* item = enchantNamedItem(call, "itemId");
    if (!item) return;
    const dc::SocketedItemFacts target = dc::socketedItemFacts(item->get("itemTplId").toInt());
    const std::string code = slot.toString();
    const int metaId = item->get("enchantsInfo").get(enchantRowKey(row)).get(code).toInt();
    if (target.slotGroupId == 0 || (row != 1 && !(row == 2 && target.doubleHand)) || metaId == 0)
        return call.fail(kEnchantSocketEmpty);
    const int fee = static_cast<int>(std::trunc(dc::metaFacts(metaId).price * dc::kRemoveEnchantRefundRate));
    if (c.gameMoney < fee) return call.fail(kEnchantNoMoney);
    c.gameMoney -= fee;
    const std::string itemId = call.msg.get("itemId").toString();
    c.items[itemId]["enchantsInfo"][enchantRowKey(row)].erase(code);
    call.events.push_back(moneyInfoEvent(c));
    enchantItemInfo(call, c.items.get(itemId));
    for (const core::Amf& meta : giveItemUnits(c, metaId, 1, call.now)) enchantItemInfo(call, meta);
    call.changed = true;
    call.note = "removed " + std::to_string(metaId) + " for " + std::to_string(fee);
}

/// "upgradeItem" {"id", "itemUpgradeId"}: the item keeps its id, sockets and places and takes the
/// upgrade's template; the ingredients and the price are taken.
void upgradeItem(CommandCall& call) {
    Character& c = call.character;
    int upgradeId = 0;
    if (!call.msg.get("id").isString() || !commandWholeNumber(call.msg.get("itemUpgradeId"), upgradeId))
        return call.fail(kEnchantBadArguments);
    core::Amf* item = enchantNamedItem(call, "id");
    if (!item) return;
    const dc::ItemUpgradeFacts* upgrade = dc::findItemUpgrade(upgradeId);
    // The double has no administrators: their records are refused to everybody.
    if (!upgrade || upgrade->admin || upgrade->itemTplId != item->get("itemTplId").toInt())
        return call.fail(kUpgradeUnavailable);
    if (upgrade->ingredientTplId != 0 &&
        enchantBagUnits(c, upgrade->ingredientTplId) < upgrade->ingredientAmount)
        return call.fail(kUpgradeNoResources);
    const bool real = upgrade->moneyType == 2;
    if ((real ? c.realMoney : c.gameMoney) < upgrade->price) return call.fail(kEnchantNoMoney);
    const std::string itemId = call.msg.get("id").toString();
    if (upgrade->ingredientTplId != 0)
        takeTemplateFromBag(call.character, upgrade->ingredientTplId, upgrade->ingredientAmount, call.events);
    (real ? c.realMoney : c.gameMoney) -= upgrade->price;
    core::Amf& upgraded = c.items[itemId];
    upgraded["itemTplId"] = upgrade->toItemTplId;
    enchantItemInfo(call, upgraded);
    call.events.push_back(moneyInfoEvent(c));
    call.changed = true;
    call.note = "upgraded " + itemId + " to " + std::to_string(upgrade->toItemTplId);
}

}  // namespace

void addEnchantCommands(CommandTable& table) {
    table.add("enchantItem", enchantItem);
    table.add("removeEnchant", removeEnchant);
    table.add("upgradeItem", upgradeItem);
}

}  // namespace qm::devserver
