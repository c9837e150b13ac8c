// Chest rent, the player's lists and stored choices (friends, ignore list, map toggles, linked
// sets, event tasks), the yes/no checks of menus and windows, and the partial resets.

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserFieldAccess.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Keeps the player's social lists, toggles and timed choices in m_data and works out yes/no and
// rent states from them together with World's tables. Changes are made in memory first; then,
// where needed, the full collection goes to storeCustomData, an open chat list is updated, or a
// bus event is posted. That order lets whoever is notified read the new state. The GUI pieces are
// optional and are tested for null before use.
constexpr std::uint8_t kHouseClanField = 9;              // "houses" "clan"
constexpr std::uint8_t kHouseAvailableAlwaysField = 12;  // "houses" "availableAlways"
constexpr std::uint8_t kUserHouseRentField = 0;
constexpr std::uint8_t kUserHouseBoughtField = 1;
constexpr std::uint8_t kFriendOnlineField = 16;
constexpr std::uint8_t kCurseItemTplField = 1;    // "curses" "itemTplId"
constexpr std::uint8_t kListsItemKindField = 15;  // item template "kindId"
constexpr std::uint8_t kListsItemIdField = 0;     // item template "id"
constexpr std::uint8_t kListsSettingsTradeMinLevel = 27;
constexpr std::uint8_t kListsSettingsMechanoidKinds = 90;
constexpr std::uint8_t kPartyMinLevelField = 0;
constexpr int kFriendsListTab = 1;
constexpr int kRaidListTab = 2;
constexpr int kPartyListTab = 3;

/// An AMF object of the entries in ascending key order.
core::Amf flagsObject(const std::map<std::string, bool>& flags) {
    // Names become string keys, and the std::map supplies them in sorted order, so equal maps give
    // the same sequence of entries.
    core::Amf value(core::AmfKind::Array);
    for (const auto& entry : flags) value[entry.first] = core::Amf(entry.second);
    return value;
}

/// The item kind is one of the values of the settings' "mechanoidKinds".
bool isMechanoidKindValue(int kindId) {
    // Searches the values of the setting, whichever key type holds it, unlike
    // UserVO::isMechanoidKind, which searches the keys. For an entry 12 -> 40, this function
    // accepts 40 and that one accepts 12.
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    auto it = settings.find(kListsSettingsMechanoidKinds);
    if (it == settings.end()) return false;
    if (const auto* byId = core::fieldCast<AmfLongMap<int>>(&it->second)) {
        for (const auto& entry : *byId)
            if (entry.second == kindId) return true;
    } else if (const auto* byName = core::fieldCast<AmfMap<int>>(&it->second)) {
        for (const auto& entry : *byName)
            if (entry.second == kindId) return true;
    }
    return false;
}

/// The bag holds an item listed in "curses" whose kind is (mechanoid) or is not a mechanoid kind.
bool bagHoldsCurseItem(const Bag& bag, bool mechanoid) {
    // The kind filter runs before the curse scan, so the curse table is walked only for items of
    // the requested sort. Items without a template are skipped, and an empty bag or curse table
    // gives false.
    const auto& curses = World::getInstance()->getCurses();
    for (const auto& entry : bag.getItems()) {
        const PropertyBag* tpl = UserFieldAccess::itemTplFields(entry.second.getItemTplId());
        if (!tpl) continue;
        if (isMechanoidKindValue(tpl->getInt(kListsItemKindField)) != mechanoid) continue;
        const int tplId = tpl->getInt(kListsItemIdField);
        for (const auto& curse : curses)
            if (curse.second.m_fields.getInt(kCurseItemTplField) == tplId) return true;
    }
    return false;
}

// With a minimum of 10, level 10 passes both modes, while level 11 passes only when exact is
// false.
bool levelMatches(int level, int minimum, bool exact) {
    return exact ? level == minimum : level >= minimum;
}

}  // namespace

// ---- chest rent -------------------------------------------------------------------------------

int UserVO::getChestRentState(int houseId, bool alert) const {
    // Works out the state in order of precedence: 3 for an always available or bought house, 2 for
    // a usable rent, 1 for an expired rent, 0 for none. An unknown house or a clan house returns 0
    // before the alert step, so neither shows a message.
    const House* house = World::getInstance()->getHouse(houseId);
    if (!house) return 0;
    if (house->m_fields.getBool(kHouseAvailableAlwaysField)) return 3;
    if (house->m_fields.getBool(kHouseClanField)) return 0;
    int state = 0;
    auto it = m_data->m_houses.find(houseId);
    if (it != m_data->m_houses.end()) {
        const PropertyBag& own = it->second.m_fields;
        const double rent = own.getDouble(kUserHouseRentField);
        // Bought is tested first, so an old rent time cannot downgrade an owned house. Rent 0 must
        // be handled before the time comparison, or it would count as expired. At server time
        // 1000, rent 900 gives 1, while 1000 and 0 give 2.
        if (own.getDouble(kUserHouseBoughtField) > 0)
            state = 3;
        else if (rent == 0)
            state = 2;
        else if (rent < getServerTime())
            state = 1;
        else
            state = 2;
    }
    // States 2 and 3 allow use, so only 0 and 1 raise an alert, with a different text for expired
    // and for not rented.
    if (alert && state < 2) {
        if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
            const char* text = state == 1 ? "Действие невозможно. Время аренды истекло"
                                          : "Действие невозможно. Сундук не арендован";
            gui->showAlert(Utils::localizeText("Сундук"), Utils::localizeText(text), {}, false, true,
                           nullptr);
        }
    }
    return state;
}

// ---- lists and stored choices -----------------------------------------------------------------

void UserVO::addFriend(const BaseUser& user) {
    // Works on a copy, so the caller's user keeps its own online flag. There is no duplicate
    // check: adding the same user twice makes two entries.
    BaseUser online = user;
    online.m_fields[kFriendOnlineField] = true;
    m_data->m_friends.push_back(online);
    if (std::shared_ptr<GUIChatUsersList> list = getChatUsersList(kFriendsListTab)) list->addUser(online);
}

// The whole list is stored after each change, not just the new nick. Adding a nick twice leaves
// one entry.
void UserVO::addToIgnoreList(const std::string& nick) {
    m_data->m_ignoreList[nick] = true;
    storeCustomData(flagsObject(m_data->m_ignoreList), "ignoreList");
}

void UserVO::removeFromIgnoreList(const std::string& nick) {
    m_data->m_ignoreList.erase(nick);
    // The list is stored even when the nick was not on it.
    storeCustomData(flagsObject(m_data->m_ignoreList), "ignoreList");
}

// With store false the toggle changes in memory only, but a later call with store true writes it
// too, because the complete map is sent.
void UserVO::setMapSetting(const std::string& name, bool value, bool store) {
    m_data->m_mapSettings[name] = value;
    if (store) storeCustomData(flagsObject(m_data->m_mapSettings), "mapSettingsMobile");
}

void UserVO::addToLinked(int itemTplId, const std::string& name) {
    // An item already in the set ends the call here, so nothing is stored and no event is posted.
    if (getLinkedIndex(itemTplId, name) != -1) return;
    const bool first = name == "linked";
    (first ? m_data->m_linkedArticles : m_data->m_linked2Articles).push_back(itemTplId);
    // The set that changed is stored, whatever name selected it.
    storeSlotList(first ? "linked" : "linked2");
    Model::getInstance()->post(BusEvent::kLinkedListsChanged, {});
}

void UserVO::pruneEventTasks() {
    const core::Amf& tasks = m_data->m_eventTasks;
    // Cheap exit for the common case, before the server time is read.
    if (tasks.members().empty()) return;
    const double now = getServerTime();
    // Called every frame: copy only when something is dropped.
    bool stale = false;
    // Stops at the first expired task, since one is enough to require a rebuild.
    for (auto it = tasks.membersBegin(); it != tasks.membersEnd() && !stale; ++it)
        stale = it->second.toServerDouble() <= now;
    if (!stale) return;
    core::Amf kept(core::AmfKind::Array);
    // Keeps exactly the tasks the check above does not call stale: at time 100, an end of 100 is
    // dropped and 101 is kept.
    for (auto it = tasks.membersBegin(); it != tasks.membersEnd(); ++it)
        if (it->second.toServerDouble() > now) kept[it->first] = it->second;
    // tasks refers to this same object, so it is replaced only after the loop has finished reading
    // it.
    m_data->m_eventTasks = std::move(kept);
}

// ---- checks -----------------------------------------------------------------------------------

bool UserVO::canCurse() const {
    // Requires an item listed in the curses whose kind is not a mechanoid kind; canSendMechanoid
    // asks for the opposite, so one item never satisfies both.
    return bagHoldsCurseItem(m_data->m_bag, false);
}

bool UserVO::canSendMechanoid() const {
    return bagHoldsCurseItem(m_data->m_bag, true);
}

// The minimum comes from the party settings, whereas isTradeLevel reads its own from the general
// settings.
bool UserVO::isPartyLevel(bool exact) const {
    const int minimum = World::getInstance()->getPartySettings().m_fields.getInt(kPartyMinLevelField);
    return levelMatches(m_data->m_level, minimum, exact);
}

bool UserVO::isTradeLevel(bool exact) const {
    const int minimum = World::getInstance()->getSettings().m_fields.getInt(kListsSettingsTradeMinLevel);
    return levelMatches(m_data->m_level, minimum, exact);
}

bool UserVO::isSmileAvailable(const std::string& name) const {
    // The name is compared with the values of the map, so this is a linear scan and not a key
    // lookup.
    for (const auto& entry : m_data->m_availableSmiles)
        if (entry.second == name) return true;
    return false;
}

// ---- resets -----------------------------------------------------------------------------------

void UserVO::clearCustomData() {
    // The base class clears its part first; the tutorial setting is held separately in m_data and
    // has to be reset here as well.
    ScriptClient::clearCustomData();
    m_data->m_tutorialsSetting = core::Amf();
}

void UserVO::clearMentors() {
    // Cleared before the event, so listeners that read the mentors find none.
    m_data->m_mentors.clear();
    Model::getInstance()->post(BusEvent::kMentorsCleared, {});
}

// The party data is emptied before the chat list and the bus listeners are told, so neither sees
// the old members.
void UserVO::resetParty() {
    m_data->m_party.clear();
    if (std::shared_ptr<GUIChatUsersList> list = getChatUsersList(kPartyListTab)) list->onPartyLeft();
    Model::getInstance()->post(BusEvent::kPartyReset, {});
}

// The chat tab is informed after the raid id is changed. Unlike resetParty, no bus event is
// posted, so code waiting for one will not notice this reset.
void UserVO::resetRaid() {
    m_data->m_heroRaid.setId(std::string());
    if (std::shared_ptr<GUIChatUsersList> list = getChatUsersList(kRaidListTab)) list->onRaidLeft();
}
