// The very first login with its forced item links, and the offer to buy again an item that ran
// out.

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserFieldAccess.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kSettingsForceLinkedItemTpls = 53;
constexpr std::uint8_t kOfferTplIdField = 0;       // item template "id"
constexpr std::uint8_t kOfferTplMorokField = 19;   // "morok"
constexpr std::uint8_t kOfferTplToBeltField = 40;  // "toBelt"
constexpr std::uint8_t kOfferTplPackField = 63;    // "packItemTplId"
constexpr std::uint8_t kNpcStoreClosingAttrField = 13;

/// The stored value of the Base64 text; false when the bytes are not one AMF3 value.
bool decodeStoredFlag(const std::string& text, core::Amf& value) {
    Base64Buffer buffer;
    int length = 0;
    const unsigned char* bytes = base64Decode(buffer, text.c_str(), &length);
    if (!bytes) return false;
    // A positive result from decode is taken as success; otherwise the caller must not use the
    // value.
    return value.decode(bytes, length) > 0;
}

/// The global store is open: its NPC names no closing attribute, or that attribute is 0.
bool globalStoreOpen(const UserVO& user) {
    World* world = World::getInstance();
    const Npc* npc =
        world->getNpc(world->getSettings().m_fields.getInt(UserFieldAccess::kSettingsGlobalStoreNpc));
    // Without the NPC there is no closing attribute to check, so the store counts as open.
    if (!npc) return true;
    auto it = npc->m_fields.find(kNpcStoreClosingAttrField);
    // The cast gives null when the field is not a string, which is then treated like a missing
    // attribute.
    const std::string* attr = it == npc->m_fields.end() ? nullptr : core::fieldCast<std::string>(&it->second);
    if (!attr || attr->empty()) return true;
    return user.getAttr(*attr) == 0;
}

}  // namespace

// Decides whether this is the first login and, if so, links the forced items the player already
// holds. The flag is reset on each call, while m_forcedLinksApplied lets the linking run only once
// for this data.
void UserVO::checkVeryFirstLogin(const std::map<std::string, std::string>& customData) {
    Data& d = *m_data;
    d.m_veryFirstLogin = false;
    // A player with no stored entry counts as new, so the default must be true. An entry that
    // cannot be decoded ends the method with the flag false and nothing written.
    bool storedTrue = true;
    auto stored = customData.find("veryFirstLogin");
    if (stored != customData.end()) {
        core::Amf value;
        if (!decodeStoredFlag(stored->second, value)) return;
        storedTrue = value.toBool();
    }
    if (storedTrue) {
        // Written before the progress check, so an advanced player without an entry is also marked
        // and is not tested again at the next login.
        storeCustomData(core::Amf(false), "veryFirstLogin");
        if (getLevel() == 1 && d.m_exp == 0 && d.m_honor == 0 && d.m_honor2 == 0) d.m_veryFirstLogin = true;
    }
    if (!d.m_veryFirstLogin || d.m_forcedLinksApplied) return;
    d.m_forcedLinksApplied = true;
    const auto& forced =
        World::getInstance()->getSettings().m_fields.get<AmfLongMap<int>>(kSettingsForceLinkedItemTpls);
    // Only the map's values matter. With values 500 and 600, 500 already linked and 600 in the
    // bag, just 600 is appended; an item that is not in the bag is skipped.
    for (const auto& entry : forced) {
        const int tplId = entry.second;
        if (std::find(d.m_linkedArticles.begin(), d.m_linkedArticles.end(), tplId) !=
            d.m_linkedArticles.end())
            continue;
        if (d.m_bag.findByTemplateInPlace(tplId, "")) d.m_linkedArticles.push_back(tplId);
    }
    if (d.m_linkedArticles.empty()) return;
    // The list is stored before the event is posted, so listeners are told after the save has been
    // requested.
    storeSlotList("linked");
    Model::getInstance()->post(BusEvent::kLinkedListsChanged, {});
}

bool UserVO::isAutoUse(int itemTplId) const {
    for (const auto& entry : m_data->m_autoUseItemTpls)
        if (entry.second == itemTplId) return true;
    return false;
}

void UserVO::offerUsedUpItem(const ItemData* item) {
    if (isInWellFightBattleground()) return;
    if (!item) return;
    const PropertyBag* tpl = UserFieldAccess::itemTplFields(item->getItemTplId());
    if (!tpl) return;
    const int tplId = tpl->getInt(kOfferTplIdField);
    const core::Amf& settings = m_data->m_globalSettings;
    // A missing setting counts as off, so offers appear only when it is present and true.
    const bool allowed = settings.hasKey("dropAutoUseItem") && settings.get("dropAutoUseItem").toBool();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    FightModel* fight = FightModel::getInstance();
    const bool inFight = gui && gui->isInFight() && fight->getOwnFighterItemCount(tplId) > 0;
    const bool autoUse = isAutoUse(tplId);
    const bool beltItem = tpl->getBool(kOfferTplToBeltField) || tpl->getBool(kOfferTplMorokField);
    World* world = World::getInstance();
    const int packId = tpl->getInt(kOfferTplPackField);
    // The item can be bought singly or through its pack; a pack id of 0 means there is none.
    const bool buyable = world->isInGlobalStore(tplId) || (packId != 0 && world->isInGlobalStore(packId));
    const bool storeOpen = globalStoreOpen(*this);
    if (!allowed || !(autoUse || beltItem)) return;
    // During a fight a belt item or an auto-use item qualifies. Outside one only auto-use items
    // do, and only while the fight model reports no fight in progress.
    const bool offer = (inFight && buyable && storeOpen) ||
                       (!inFight && autoUse && !fight->isInProgress() && buyable && storeOpen);
    if (!offer || !gui) return;
    // Removing the earlier notice for this template first keeps repeated calls from piling up
    // notices for the same item.
    gui->removeItemNotification(tplId);
    const bool inChest = !item->getHousesHoldingItem().empty();
    gui->addNotification(UserNotifications::createOutForItem(*item, beltItem, inChest));
}
