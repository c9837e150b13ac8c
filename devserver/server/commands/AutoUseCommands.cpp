// "setAutoUse" and "unsetAutoUse": the character's item templates used automatically. The
// answer is a user info update with the whole set. As the item action offers it, automatic use
// is set only for a generated template with an auto-use group that the character holds in the
// bag.

#include <string>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kAutoUseRefused = "Этот предмет нельзя использовать автоматически";

bool autoUseOffered(const Character& character, int itemTplId) {
    return itemTplId >= 1 && itemTplId <= devcontent::kGeneratedItemTpls &&
           devcontent::itemFacts(itemTplId).autoUseGroupId != 0 &&
           !itemHeldIn(character, itemTplId, "bag").empty();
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
