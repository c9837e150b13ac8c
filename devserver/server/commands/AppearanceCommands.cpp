// "setLook": the dress room's purchase. Any of "looks" (new look ids), "hairColor" and
// "skinTint", each checked first: a look of the facts, of the character's gender or of every
// gender, not worn now; a colour 0 .. 0xFFFFFF other than the worn one; a tint of the facts other
// than the worn one. The double prices the change from its facts alone, takes the money, puts each
// new look in place of the worn look of its group and sends "userInfo" with "outward" and "money".
// A refusal changes nothing.

#include <map>
#include <set>
#include <vector>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kBadLook = "Неверный образ";
const char* const kLookNoMoney = "Недостаточно денег";

/// The look's facts: its group, gender (0 every gender), cost and money type; null when unknown.
struct AppearanceLook {
    int id;
    int groupId;
    int gender;
    int cost;
    int moneyType;
};

bool findAppearanceLook(int id, AppearanceLook& out) {
    for (const devcontent::LookFacts& look : devcontent::kStartLooks)
        if (look.id == id) {
            out = {look.id, look.groupId, 0, 0, devcontent::kLookGameMoney};
            return true;
        }
    for (const devcontent::SaleLookFacts& sale : devcontent::kSaleLooks)
        if (sale.look.id == id) {
            out = {id, sale.look.groupId, sale.gender, sale.cost, sale.moneyType};
            return true;
        }
    return false;
}

std::vector<int> wornLookIds(const Character& c) {
    std::vector<int> ids;
    const core::Amf& looks = c.outward.get("looks");
    if (looks.size() > 0) {
        for (auto it = looks.elementsBegin(); it != looks.elementsEnd(); ++it) ids.push_back(it->toInt());
    } else {
        for (auto it = looks.membersBegin(); it != looks.membersEnd(); ++it) ids.push_back(it->second.toInt());
    }
    return ids;
}

void setLook(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& msg = call.msg;
    const bool hasLooks = msg.hasKey("looks"), hasHair = msg.hasKey("hairColor"), hasTint = msg.hasKey("skinTint");
    if (!hasLooks && !hasHair && !hasTint) return call.fail(kBadLook);

    std::vector<int> worn = wornLookIds(c);
    std::map<int, int> price;  // money type -> amount
    std::vector<AppearanceLook> newLooks;
    if (hasLooks) {
        const core::Amf& looks = msg.get("looks");
        if (!looks.isArray() || looks.size() == 0) return call.fail(kBadLook);
        std::set<int> groups;
        for (auto it = looks.elementsBegin(); it != looks.elementsEnd(); ++it) {
            int id = 0;
            AppearanceLook look{};
            if (!commandWholeNumber(*it, id) || !findAppearanceLook(id, look)) return call.fail(kBadLook);
            if (look.gender != 0 && look.gender != c.gender) return call.fail(kBadLook);
            for (int w : worn)
                if (w == id) return call.fail(kBadLook);
            if (!groups.insert(look.groupId).second) return call.fail(kBadLook);
            price[look.moneyType] += look.cost;
            newLooks.push_back(look);
        }
    }
    int hairColor = 0;
    if (hasHair) {
        if (!commandWholeNumber(msg.get("hairColor"), hairColor) || hairColor < 0 || hairColor > 0xFFFFFF ||
            (c.outward.hasKey("hairColor") && c.outward.get("hairColor").toInt() == hairColor))
            return call.fail(kBadLook);
        price[devcontent::kLookGameMoney] += devcontent::kHairColorPrice;
    }
    int skinTint = 0;
    if (hasTint) {
        bool known = false;
        if (commandWholeNumber(msg.get("skinTint"), skinTint))
            for (const devcontent::SkinTintFacts& tint : devcontent::kSkinTints) known = known || tint.id == skinTint;
        if (!known || (c.outward.hasKey("skinTint") && c.outward.get("skinTint").toInt() == skinTint))
            return call.fail(kBadLook);
        price[devcontent::kLookGameMoney] += devcontent::kSkinTintPrice;
    }
    const int game = price[devcontent::kLookGameMoney], real = price[devcontent::kLookRealMoney];
    if (game > c.gameMoney || real > c.realMoney) return call.fail(kLookNoMoney);

    c.gameMoney -= game;
    c.realMoney -= real;
    for (const AppearanceLook& look : newLooks) {
        bool replaced = false;
        for (int& w : worn) {
            AppearanceLook old{};
            if (findAppearanceLook(w, old) && old.groupId == look.groupId) {
                w = look.id;
                replaced = true;
                break;
            }
        }
        if (!replaced) worn.push_back(look.id);
    }
    if (!c.outward.isArray()) c.outward = core::Amf(core::AmfKind::Array);
    std::vector<core::Amf> ids;
    for (int w : worn) ids.emplace_back(w);
    c.outward["looks"] = core::Amf(ids);
    if (hasHair) c.outward["hairColor"] = hairColor;
    if (hasTint) c.outward["skinTint"] = skinTint;

    core::Amf info = moneyInfoEvent(c);
    info["outward"] = c.outward;
    call.events.push_back(std::move(info));
    call.changed = true;
    call.note = "look game " + std::to_string(game) + " real " + std::to_string(real);
}

}  // namespace

void addAppearanceCommands(CommandTable& table) { table.add("setLook", setLook); }

}  // namespace qm::devserver
