// The player's interface settings kept on the server: each operation changes the record, then
// stores the whole value of its key (storeCustomData). Nothing is kept locally.
#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "user/UserFieldAccess.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// {"0": id, "1": id, ...} in list order.
core::Amf indexedList(const std::vector<int>& list) {
    // The kind is set at once, so an empty list still gives an array, with no entries. The list
    // {5, 9} becomes {"0": 5, "1": 9}.
    core::Amf value(core::AmfKind::Array);
    for (std::size_t i = 0; i < list.size(); ++i) value[std::to_string(i)] = core::Amf(list[i]);
    return value;
}

/// Erases the first entry equal to id; false when there is none.
bool eraseFirst(std::vector<int>& list, int id) {
    // A duplicate further on stays: taking 4 out of {4, 7, 4} leaves {7, 4}. Callers use the false
    // result to skip both the store and the event when nothing changed.
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// The record is filled first, then the value to store is built. The selected types travel as flags
// on the types: types {1, 2} with selected {2} give {"1": false, "2": true}. A selected type that
// is not among the types stays in the record but has no entry in the stored value.
void UserVO::setBagClientFilter(const std::vector<int>& types, const std::vector<int>& selectedTypes,
                                const std::vector<int>& qualities, int minLevel, int maxLevel) {
    Data& d = *m_data;
    // Vector assignment copes with a list that is the record's own member.
    d.m_bagClientTypes = types;
    d.m_bagClientCheckedTypes = selectedTypes;
    d.m_bagClientQualities = qualities;
    d.m_bagClientMinLevel = minLevel;
    d.m_bagClientMaxLevel = maxLevel;

    core::Amf value(core::AmfKind::Array);
    value["quality"] = indexedList(d.m_bagClientQualities);
    core::Amf& typeFlags = value["types"];
    typeFlags.setKind(core::AmfKind::Array);
    for (int type : d.m_bagClientTypes) {
        const auto& on = d.m_bagClientCheckedTypes;
        typeFlags[std::to_string(type)] = core::Amf(std::find(on.begin(), on.end(), type) != on.end());
    }
    value["minLevel"] = core::Amf(minLevel);
    value["maxLevel"] = core::Amf(maxLevel);
    storeCustomData(value, "bagClient");
}

// The name picks one of three lists in the record; any other name gives a null pointer and the
// call ends with nothing changed. The entry is erased before storeSlotList runs, because that call
// gets only the list's name, not its contents.
void UserVO::removeFromBelt(int id, const std::string& listName) {
    Data& d = *m_data;
    std::vector<int>* list = listName == "belt"         ? &d.m_beltArticles
                             : listName == "belt2"      ? &d.m_belt2Articles
                             : listName == "moroksBelt" ? &d.m_moroksBeltArticles
                                                        : nullptr;
    if (!list || !eraseFirst(*list, id)) return;
    storeSlotList(listName);
    Model::getInstance()->post(BusEvent::kBeltListsChanged, {});
}

// Unlike removeFromBelt, no name is refused: whatever is not "linked" works on the second list and
// is stored as "linked2".
void UserVO::removeFromLinkedPanel(int id, const std::string& listName) {
    Data& d = *m_data;
    const bool first = listName == "linked";
    if (!eraseFirst(first ? d.m_linkedArticles : d.m_linked2Articles, id)) return;
    storeSlotList(first ? "linked" : "linked2");
    Model::getInstance()->post(BusEvent::kLinkedListsChanged, {});
}

void UserVO::setCurrentBelt(const std::string& name, bool store) {
    Data& d = *m_data;
    // The current name ends the call here even with store set, so a repeated call neither posts
    // nor stores.
    if (name.empty() || name == d.m_beltName) return;
    d.m_beltName = name;
    Model::getInstance()->post(BusEvent::kCurrentBeltChanged, {{"belt", name}});
    if (store) storeBottomPanelBelt();
}

// The bottom panel's belt, linked panel and slider positions share one record value, and the store
// replaces the whole key. Changing a single entry in place keeps the others in what is sent.
void UserVO::storeBottomPanelBelt() {
    Data& d = *m_data;
    d.m_bottomPanelSettings["belt"].setString(d.m_beltName);
    storeCustomData(d.m_bottomPanelSettings, "bottomPanelSettingsMobile");
}

void UserVO::setCurrentLinkedPanel(const std::string& name, bool store) {
    Data& d = *m_data;
    if (name.empty() || name == d.m_linkedName) return;
    d.m_linkedName = name;
    Model::getInstance()->post(BusEvent::kCurrentLinkedPanelChanged, {{"place", name}});
    if (!store) return;
    d.m_bottomPanelSettings["linked"].setString(name);
    storeCustomData(d.m_bottomPanelSettings, "bottomPanelSettingsMobile");
}

void UserVO::toggleBelt() {
    Data& d = *m_data;
    // Any name other than "belt" turns into "belt", so the name differs from the old one after
    // every toggle and no check for an unchanged name is needed.
    d.m_beltName = d.m_beltName == "belt" ? "belt2" : "belt";
    Model::getInstance()->post(BusEvent::kCurrentBeltChanged, {{"belt", d.m_beltName}});
    storeBottomPanelBelt();
}

void UserVO::toggleLinkedPanel() {
    Data& d = *m_data;
    d.m_linkedName = d.m_linkedName == "linked" ? "linked2" : "linked";
    Model::getInstance()->post(BusEvent::kCurrentLinkedPanelChanged, {{"place", d.m_linkedName}});
    d.m_bottomPanelSettings["linked"].setString(d.m_linkedName);
    storeCustomData(d.m_bottomPanelSettings, "bottomPanelSettingsMobile");
}

void UserVO::setBottomPanelSliders(int left, int right) {
    Data& d = *m_data;
    d.m_bottomPanelSettings["sliderLeftX"].setInt(left);
    d.m_bottomPanelSettings["sliderRightX"].setInt(right);
    storeCustomData(d.m_bottomPanelSettings, "bottomPanelSettingsMobile");
}

void UserVO::setStoreSettings(bool hide, int trend, bool basket) {
    core::Amf value(core::AmfKind::Array);
    value["hide"] = core::Amf(hide);
    value["trend"] = core::Amf(trend);
    value["basket"] = core::Amf(basket);
    m_data->m_storeSettings = value;
    storeCustomData(value, "storeSettingsMobile");
}

void UserVO::setStoreFavorite(int id, bool add) {
    std::vector<int>& favorites = m_data->m_storeFavorites;
    // Adding a listed id or removing an unlisted one returns before the store and the event, so
    // this path never lists an id twice.
    if (add) {
        if (std::find(favorites.begin(), favorites.end(), id) != favorites.end()) return;
        favorites.push_back(id);
    } else if (!eraseFirst(favorites, id)) {
        return;
    }
    storeStoreFavorites();
    Model::getInstance()->post(BusEvent::kStoreFavoritesChanged, {});
}

void UserVO::storeStoreFavorites() {
    const int storeNpc =
        World::getInstance()->getSettings().m_fields.getInt(UserFieldAccess::kSettingsGlobalStoreNpc);
    core::Amf value(core::AmfKind::Array);
    // The list goes under the store's id from the world settings, as the only key: with store 5
    // and favorites {12, 30} the value is {"5": {"0": 12, "1": 30}}.
    value[std::to_string(storeNpc)] = indexedList(m_data->m_storeFavorites);
    storeCustomData(value, "storeFavorites");
}

// The tabs are passed on without being written to the record, unlike the chat state below.
void UserVO::setChatTabs(const core::Amf& tabs) {
    core::Amf value(core::AmfKind::Array);
    value["tabs"] = tabs;
    storeCustomData(value, "chat");
}

void UserVO::setChatState(bool state) {
    m_data->m_chatState = state;
    storeCustomData(core::Amf(state), "chatState");
}

void UserVO::setSlotsSetting(const std::string& group, const std::string& slot) {
    core::Amf& value = m_data->m_slotsSettings;
    value[group][slot] = core::Amf(true);
    storeCustomData(value, "slots_mobile");
}

void UserVO::setFightListSetting(const std::string& name, bool on) {
    core::Amf& value = m_data->m_fightListSettings;
    value[name] = core::Amf(on);
    storeCustomData(value, "fightlistSettings");
}

void UserVO::setSpellDisabled(int spellId, bool disabled) {
    core::Amf& value = m_data->m_fightSpellsDisabled;
    // Enabling a spell writes false under its id and does not remove the entry.
    value[std::to_string(spellId)] = core::Amf(disabled);
    storeCustomData(value, "fight_spells_disabled");
    Model::getInstance()->post(BusEvent::kSpellDisabledChanged,
                               {{"spellId", spellId}, {"disabled", disabled}});
}

void UserVO::setPlayersTabsFilters(const std::string& tab, const core::Amf& filter) {
    core::Amf& value = m_data->m_playersTabsFilters;
    value[tab] = filter;
    storeCustomData(value, "playersTabsFilters");
}

void UserVO::setTutorialsSetting(const std::string& name) {
    core::Amf& value = m_data->m_tutorialsSetting;
    value[name] = core::Amf(true);
    storeCustomData(value, "tutorials");
}

void UserVO::setEventTaskSetting(int id, double time) {
    core::Amf& value = m_data->m_eventTasks;
    value[std::to_string(id)] = core::Amf(time);
    storeCustomData(value, "eventTasks");
}

void UserVO::setCollectionsFilterSettings(const core::Amf& value) {
    m_data->m_collectionsFilterSettings = value;
    storeCustomData(value, "collectionsWindowFilterSettings");
}

// Takes no value: the caller must have put the changes into the record's global settings before
// this call.
void UserVO::saveGlobalSettings() {
    storeCustomData(m_data->m_globalSettings, "globalSettings");
    applySoundSetting();
}

void UserVO::setDeadCheck(bool on, const std::string& prefix) {
    // The prefix becomes part of the key: "my" is stored under "myshowDeadCheck". In the record
    // any other prefix goes to m_oppshowDeadCheck.
    storeCustomData(core::Amf(on), prefix + "showDeadCheck");
    (prefix == "my" ? m_data->m_myshowDeadCheck : m_data->m_oppshowDeadCheck) = on;
}
