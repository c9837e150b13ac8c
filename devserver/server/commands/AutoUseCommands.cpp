// "setAutoUse" and "unsetAutoUse": the character's item templates used automatically. The
// answer is a user info update with the whole set. As the item action offers it, automatic use
// is set only for a template with an auto-use group (a generated one or the provisions) that the
// character holds in the bag. Provisions in the set feed a character that a fight left hurt.

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Health.h"

namespace qm::devserver {

namespace {

const char* const kAutoUseRefused = "Этот предмет нельзя использовать автоматически";

bool autoUseOffered(const Character& character, int itemTplId) {
    const devcontent::ServedItemTemplate* tpl = devcontent::servedItemTemplate(itemTplId);
    return tpl && tpl->autoUseGroupId != 0 && !itemHeldIn(character, itemTplId, "bag").empty();
}

/// The user info update that carries the character's auto-use set.
core::Amf autoUseUpdate(const Character& character) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["autoUseItemTpls"] = character.autoUseItemTpls;
    return info;
}

bool autoUseHolds(const Character& character, int itemTplId) {
    for (const auto& entry : character.autoUseItemTpls.members())
        if (entry.second.toInt() == itemTplId) return true;
    return false;
}

}  // namespace

bool feedFromAutoUse(Character& c, double now, std::vector<core::Amf>& events) {
    int hp = healthAt(c, now);
    const int before = hp;
    for (const auto& entry : c.autoUseItemTpls.members()) {
        const devcontent::FoodFacts* food = devcontent::foodFacts(entry.second.toInt());
        if (!food) continue;
        while (hp < devcontent::kMaxHp) {
            const std::string id = itemHeldIn(c, food->itemTplId, "bag");
            if (id.empty()) break;
            events.push_back(moveUnits(c, id, "bag", "", 1));
            hp = std::min(devcontent::kMaxHp, hp + food->hp);
        }
    }
    if (hp == before) return false;
    setHealth(c, hp, now);
    return true;
}

void addAutoUseCommands(CommandTable& table) {
    table.add("setAutoUse", [](CommandCall& call) {
        int tplId = 0;
        Character& c = call.character;
        if (!commandWholeNumber(call.msg.get("itemTplId"), tplId) || !autoUseOffered(c, tplId))
            return call.fail(kAutoUseRefused);
        if (!autoUseHolds(c, tplId)) {
            int key = 0;
            while (c.autoUseItemTpls.hasKey(std::to_string(key))) ++key;
            c.autoUseItemTpls[std::to_string(key)] = tplId;
            call.changed = true;
        }
        call.events.push_back(autoUseUpdate(c));
    });
    table.add("unsetAutoUse", [](CommandCall& call) {
        const int tplId = call.msg.get("itemTplId").toInt();
        Character& c = call.character;
        core::Amf kept(core::AmfKind::Array);
        for (const auto& entry : c.autoUseItemTpls.members())
            if (entry.second.toInt() != tplId) kept[entry.first] = entry.second;
        call.changed = kept.members().size() != c.autoUseItemTpls.members().size();
        c.autoUseItemTpls = kept;
        call.events.push_back(autoUseUpdate(c));
    });
}

}  // namespace qm::devserver
