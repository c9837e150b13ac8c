// The player's own requests: the loan repayment, item presets and the fashion choice (priced from
// the appearance facts). Presets are
// kept with the character (bounded in number and in their texts) with the items worn in their
// place when saved; putting one on wears the items the character still owns. The double grants
// no loans.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

const char* const kRequestNoSuchPreset = "Комплект не найден";
const char* const kRequestBadPreset = "Неверный комплект";
const char* const kRequestBadFashion = "Неверный образ";
const char* const kRequestFashionNoMoney = "Недостаточно денег";
const char* const kRequestTooManyPresets = "Достигнуто наибольшее число комплектов";
/// Presets per character, and the characters of a title.
constexpr std::size_t kRequestPresetsPerCharacter = 20;
constexpr std::size_t kRequestPresetTitleChars = 64;
/// The item places a preset is kept for: the paper dolls whose presets button the character view
/// shows.
const char* const kRequestPresetPlaces[] = {"slots", "dragon", "dragonform"};

bool requestPresetPlace(const std::string& place) {
    for (const char* known : kRequestPresetPlaces)
        if (place == known) return true;
    return false;
}

/// The items the character wears in the place: {key 0, 1, ...: {"slot", "itemId", "itemTplId"}}.
core::Amf requestWornItems(const Character& c, const std::string& place) {
    core::Amf items(core::AmfKind::Array);
    int key = 0;
    for (const auto& [itemId, item] : c.items.members()) {
        if (itemUnitsIn(item, place) <= 0) continue;
        core::Amf& entry = items[std::to_string(key++)];
        entry["slot"] = item.get("slot").toInt();
        entry["itemId"] = itemId;
        entry["itemTplId"] = item.get("itemTplId").toInt();
    }
    return items;
}

void requestSaveItemPreset(CommandCall& call) {
    Character& c = call.character;
    const core::Amf* idValue = call.msg.find("id");
    const int id = idValue ? idValue->toInt() : 0;
    const std::string title = call.msg.get("title").toString();
    const bool renameOnly = call.msg.get("renameOnly").toBool();
    const std::string place = call.msg.get("place").toString();
    std::vector<char32_t> chars;
    if (id < 0 || title.size() > 4 * kRequestPresetTitleChars || !decodeUtf8(title, chars) ||
        chars.size() > kRequestPresetTitleChars)
        return call.fail(kRequestBadPreset);
    // A rename keeps the place; a save names one of the paper dolls.
    if (!renameOnly && !requestPresetPlace(place)) return call.fail(kRequestBadPreset);
    const std::string key = std::to_string(id);
    if (id != 0 && !c.itemPresets.hasKey(key)) return call.fail(kRequestNoSuchPreset);
    if (id == 0 && c.itemPresets.members().size() >= kRequestPresetsPerCharacter)
        return call.fail(kRequestTooManyPresets);
    const int savedId = id != 0 ? id : c.nextPresetId++;
    core::Amf& preset = c.itemPresets[std::to_string(savedId)];
    preset["id"] = savedId;
    preset["title"] = title;
    if (!renameOnly) {
        preset["place"] = place;
        preset["items"] = requestWornItems(c, place);
    }
    call.changed = true;
    call.replyFields["id"] = savedId;
}

void requestRemoveItemPreset(CommandCall& call) {
    Character& c = call.character;
    const std::string key = std::to_string(call.msg.get("id").toInt());
    if (!c.itemPresets.hasKey(key)) return call.fail(kRequestNoSuchPreset);
    c.itemPresets.erase(key);
    call.changed = true;
}

void requestSendItemInfo(CommandCall& call, const core::Amf& item) {
    core::Amf event = item;
    event["place"] = itemPlaceCounts(item);
    event["evt"] = "itemInfo";
    call.events.push_back(std::move(event));
}

/// "equipItemPreset" {"id"}: each item of the preset the character still owns (one unit, not
/// worn there already) goes to its slot; an item worn in that slot goes back to the bag.
void requestEquipItemPreset(CommandCall& call) {
    Character& c = call.character;
    int id = 0;
    if (!commandWholeNumber(call.msg.get("id"), id) || id <= 0 || !c.itemPresets.hasKey(std::to_string(id)))
        return call.fail(kRequestNoSuchPreset);
    const core::Amf preset = c.itemPresets.get(std::to_string(id));
    const std::string place = preset.get("place").toString();
    std::vector<std::string> moved;
    const auto noteMoved = [&moved](const std::string& itemId) {
        for (const std::string& m : moved)
            if (m == itemId) return;
        moved.push_back(itemId);
    };
    for (const auto& [key, entry] : preset.get("items").members()) {
        const std::string itemId = entry.get("itemId").toString();
        const int slot = entry.get("slot").toInt();
        if (itemId.empty() || !c.items.hasKey(itemId)) continue;
        core::Amf& item = c.items[itemId];
        const core::Amf counts = itemPlaceCounts(item);
        int units = 0;
        for (const auto& [where, count] : counts.members()) units += count.toInt();
        // On auction or offered in a trade, it stays where the buyer or partner sees it.
        if (units != 1 || itemHeldByDeal(item)) continue;
        if (itemUnitsIn(item, place) == 1 && item.get("slot").toInt() == slot) continue;
        for (const std::string& otherId : takeOffSlot(c, place, slot, itemId)) noteMoved(otherId);
        item["place"] = place;
        item["slot"] = slot;
        if (item.get("bindOnEquip").toBool()) item["tradable"] = false;  // bound once worn
        noteMoved(itemId);
    }
    call.replyFields["preset"] = preset;
    for (const std::string& itemId : moved) requestSendItemInfo(call, c.items.get(itemId));
    if (!moved.empty()) call.changed = true;
    call.note = "moved " + std::to_string(moved.size());
}

const devcontent::FashionFacts* requestFashion(int id) {
    for (const devcontent::FashionFacts& f : devcontent::kFashions)
        if (f.id == id) return &f;
    return nullptr;
}

const devcontent::FashionBgFacts* requestFashionBg(int id) {
    for (const devcontent::FashionBgFacts& b : devcontent::kFashionBgs)
        if (b.id == id) return &b;
    return nullptr;
}

bool requestOwns(const std::vector<int>& owned, int id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// "setFashion": both records of the facts and not unique, the fashion of every gender or of the
// character's, the unowned parts' prices (summed by money type) affordable. Both are then owned
// and worn; a refusal changes nothing.
void requestSetFashion(CommandCall& call) {
    if (call.msg.get("fashionId").toInt() < 0 || call.msg.get("fashionBgId").toInt() < 0)
        return call.fail(kRequestBadFashion);
    Character& c = call.character;
    int fashionId = 0, bgId = 0;
    if (!commandWholeNumber(call.msg.get("fashionId"), fashionId) ||
        !commandWholeNumber(call.msg.get("fashionBgId"), bgId))
        return call.fail(kRequestBadFashion);
    const devcontent::FashionFacts* fashion = requestFashion(fashionId);
    const devcontent::FashionBgFacts* bg = requestFashionBg(bgId);
    if (!fashion || !bg || fashion->unique || bg->unique) return call.fail(kRequestBadFashion);
    if (fashion->gender != 0 && fashion->gender != c.gender) return call.fail(kRequestBadFashion);
    std::map<int, int> price;  // money type -> amount
    const bool ownsFashion = requestOwns(c.fashionIds, fashionId), ownsBg = requestOwns(c.fashionBgIds, bgId);
    if (!ownsFashion) price[fashion->moneyType] += fashion->price;
    if (!ownsBg) price[bg->moneyType] += bg->price;
    const int game = price[devcontent::kLookGameMoney], real = price[devcontent::kLookRealMoney];
    if (game > c.gameMoney || real > c.realMoney) return call.fail(kRequestFashionNoMoney);

    c.gameMoney -= game;
    c.realMoney -= real;
    if (!ownsFashion) c.fashionIds.push_back(fashionId);
    if (!ownsBg) c.fashionBgIds.push_back(bgId);
    c.fashionId = fashionId;
    c.fashionBgId = bgId;
    core::Amf info = moneyInfoEvent(c);
    fashionInfo(info, c);
    call.events.push_back(std::move(info));
    call.changed = true;
    call.note = "fashion " + std::to_string(fashionId) + "/" + std::to_string(bgId) + " game " +
                std::to_string(game) + " real " + std::to_string(real);
}

}  // namespace

void fashionInfo(core::Amf& info, const Character& c) {
    info["fashionId"] = c.fashionId;
    info["fashionBgId"] = c.fashionBgId;
    core::Amf& owned = info["fashionIds"];
    owned.setKind(core::AmfKind::Array);
    for (int id : c.fashionIds) owned[std::to_string(id)] = id;
    core::Amf& ownedBgs = info["fashionBgIds"];
    ownedBgs.setKind(core::AmfKind::Array);
    for (int id : c.fashionBgIds) ownedBgs[std::to_string(id)] = id;
}

void addUserRequestCommands(CommandTable& table) {
    table.add("saveItemPreset", requestSaveItemPreset);
    table.add("removeItemPreset", requestRemoveItemPreset);
    table.add("equipItemPreset", requestEquipItemPreset);
    table.add("setFashion", requestSetFashion);
}

}  // namespace qm::devserver
