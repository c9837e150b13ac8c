// The bonuses. Share bonuses: a character created with the run's bonus options has them pending;
// the double announces each after the entry's record and pays each once on "getBonus", from the
// bonus facts. The daily gift ("getDailyBonus"), the online chest ("getBonus" "online") and the NPC
// action's start: due times and rewards come from the facts, never from the client.

#include <algorithm>
#include <string>
#include <vector>


#include "devserver/content/BonusFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kBonusNotFound = "Награда не найдена";

const char* const kBonusUnknown = "Неизвестный бонус";
const char* const kBonusTooEarly = "Ещё рано";
const char* const kDailyBonusTaken = "Подарок уже получен";
const char* const kOnlineBonusType = "online";

/// "getBonus" {"type": "online"}: refused while the chest's time is ahead; pays the facts' coins,
/// clears the chest and tells both ("userInfo" {"onlineBonus", "money"}).
void getOnlineBonus(CommandCall& call) {
    Character& c = call.character;
    if (!c.onlineBonus.isArray() || c.onlineBonus.get("time").toDouble() <= 0) return call.fail(kBonusNotFound);
    // Due once less than a whole second is left, as the client's chest counts.
    if (c.onlineBonus.get("time").toDouble() - call.now >= 1.0) return call.fail(kBonusTooEarly);
    c.gameMoney += devcontent::kOnlineBonusMoney;
    c.onlineBonus = core::Amf();
    call.changed = true;
    call.note = "online " + std::to_string(devcontent::kOnlineBonusMoney);
    core::Amf info = moneyInfoEvent(c);
    info["onlineBonus"]["time"] = 0;
    info["onlineBonus"]["id"] = 0;
    call.events.push_back(std::move(info));
}

/// "getBonus" {"type"}: "online" collects the online chest; a share bonus code is refused unless
/// that bonus is pending, else pays its money in its money type, clears it and tells the new
/// money ("userInfo" {"money"}); any other text is an unknown bonus.
void getBonus(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& type = call.msg.get("type");
    if (!type.isString() || type.toString().empty()) return call.fail(kBonusNotFound);
    if (type.toString() == kOnlineBonusType) return getOnlineBonus(call);
    const devcontent::ShareBonusFacts* bonus = devcontent::findShareBonus(type.toString().c_str());
    if (!bonus) return call.fail(kBonusUnknown);
    const auto pending = std::find(c.pendingBonuses.begin(), c.pendingBonuses.end(), type.toString());
    if (pending == c.pendingBonuses.end()) return call.fail(kBonusNotFound);
    if (bonus->moneyType == 2)
        c.realMoney += bonus->money;
    else
        c.gameMoney += bonus->money;
    c.pendingBonuses.erase(pending);
    call.changed = true;
    call.note = std::string(bonus->code) + " " + std::to_string(bonus->money);
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
}

/// "getDailyBonus": refused unless the character's gift is due; gives the due day's coins, reals
/// or items, moves on to the next day (after the last: the first) due a day later, and tells
/// the new record and money ("userInfo"), with "itemInfo" for an item.
void getDailyBonus(CommandCall& call) {
    Character& c = call.character;
    if (!c.dailyBonus.isArray() || c.dailyBonus.get("time").toDouble() > call.now)
        return call.fail(kDailyBonusTaken);
    int order = c.dailyBonus.get("id").toInt();
    if (order == 0) order = devcontent::kDailyBonuses[0].order;
    const devcontent::DailyBonusFacts* day = devcontent::findDailyBonus(order);
    if (!day) return call.fail(kBonusNotFound);
    std::string note = "day " + std::to_string(day->order) + " ";
    std::vector<core::Amf> items;
    if (day->money > 0) {
        if (day->moneyType == 2)
            c.realMoney += day->money;
        else
            c.gameMoney += day->money;
        note += (day->moneyType == 2 ? "reals " : "coins ") + std::to_string(day->money);
    } else {
        items = giveItemUnits(c, day->itemTplId, day->itemCnt, call.now);
        note += "item " + std::to_string(day->itemTplId) + " x" + std::to_string(day->itemCnt);
    }
    const devcontent::DailyBonusFacts* next = nullptr;
    for (const devcontent::DailyBonusFacts& d : devcontent::kDailyBonuses)
        if (d.order > day->order && (!next || d.order < next->order)) next = &d;
    if (!next) next = &devcontent::kDailyBonuses[0];
    c.dailyBonus["id"] = next->order;
    c.dailyBonus["time"] = call.now + devcontent::kDailyBonusPeriod;
    call.changed = true;
    call.note = note;
    core::Amf info = moneyInfoEvent(c);
    info["dailyBonus"] = c.dailyBonus;
    call.events.push_back(std::move(info));
    for (core::Amf& item : items) call.events.push_back(std::move(item));
}

}  // namespace

core::Amf npcActionStartEvent(Character& character, double now) {
    const int current = character.attrs[devcontent::kNpcActionFinishAttr];
    const int finish = static_cast<int>(now) + character.pendingNpcActionSeconds;
    character.attrs[devcontent::kNpcActionFinishAttr] = finish;
    character.pendingNpcActionSeconds = 0;
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "addAttr";
    evt[devcontent::kNpcActionFinishAttr] = finish - current;
    return evt;
}

std::vector<core::Amf> bonusInfoEvents(const Character& character) {
    std::vector<core::Amf> out;
    for (const std::string& code : character.pendingBonuses) {
        core::Amf evt(core::AmfKind::Array);
        evt["evt"] = "bonusInfo";
        evt["type"] = code;
        evt["noMoney"] = false;
        out.push_back(std::move(evt));
    }
    return out;
}

void addBonusCommands(CommandTable& table) {
    table.add("getBonus", getBonus);
    table.add("getDailyBonus", getDailyBonus);
}

}  // namespace qm::devserver
