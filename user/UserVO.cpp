/*
 * Keeps the player's state in one Data object, feeds it from the bus and answers questions about
 * it. Server data reaches onEvent, which unwraps the event and hands it to handleServerEvent; that
 * applies it to the data and then offers it to each family of handlers. A finished payment only
 * leads to a notification, and a lost connection leads to reset, which puts most of the state back
 * to its starting values. The getters combine this state with the static records in World, and
 * give zero, null or false when something is not found.
 */
#include "user/UserVO.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Base64.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "user/UserNotifications.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kAreaKindField = 9;          // "areas" record "kind"
constexpr std::uint8_t kPunishmentTypeField = 1;    // punishment record "type"
constexpr std::uint8_t kPaymentMoneyTypeField = 2;  // "mobilePayments" offer "moneyType"
constexpr std::uint8_t kPaymentAmountField = 3;     // "mobilePayments" offer "amount"

/// The static area record of the player's area, or null.
const PropertyBag* playerArea(int areaId) {
    // The pointer leads into the record held by World, so the caller does not own it.
    const Area* area = World::getInstance()->getArea(areaId);
    return area ? &area->m_fields : nullptr;
}

}  // namespace

UserVO::UserVO() : m_data(std::make_unique<Data>()) {
    // The starting values are set before the listeners are added, so no event can meet a
    // half-filled model. The reason "init" posts nothing on the bus.
    reset("init");
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kPaymentTransaction, this);
    model->addListener(BusEvent::kConnectionReset, this);
    model->addListener(BusEvent::kServerData, this);
}

UserVO::~UserVO() {
    m_data.reset();
    // The constructor registered this object by its address, so it must be off the dispatchers
    // before that address goes away.
    removeFromAllDispatchers();
}

// Hit points are worked out at each call from two stored times, the server time and the maximum,
// so the result can change without an event.
int UserVO::getHp() const {
    const Data& d = *m_data;
    return Utils::serverInt(Utils::growingValue(getServerTime(), d.m_hpT0, d.m_hpT1, getMaxHp()));
}

int UserVO::getMaxHp() const {
    auto it = m_data->m_skills.find("maxHp");
    if (it == m_data->m_skills.end()) return 0;
    // The fraction is cut before the range check, so 349.8 gives 349, and a value just above the
    // int maximum, such as 2147483647.5, still passes.
    const double value = std::trunc(it->second);
    // Server data: a value outside the int range (or not a number) cannot be a hit point count.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return 0;
    return Utils::serverInt(value);
}

// An area of kind 0 belongs to nobody, so it is neither allied nor hostile. With area kind 2, a
// player of kind 2 gets 1 here and 0 from isEnemyArea; a player of kind 1 gets the reverse.
int UserVO::isAllyArea() const {
    const PropertyBag* area = playerArea(getAreaId());
    if (!area) return 0;
    const int kind = area->getInt(kAreaKindField);
    return kind != 0 && kind == getKind() ? 1 : 0;
}

int UserVO::isEnemyArea() const {
    const PropertyBag* area = playerArea(getAreaId());
    if (!area) return 0;
    const int kind = area->getInt(kAreaKindField);
    // Only the area's kind is tested for 0, so a player whose own kind is 0 finds every area with
    // a kind hostile.
    return kind != 0 && kind != getKind() ? 1 : 0;
}

// A missing attribute reads as 0.0, which callers cannot tell from a stored zero.
double UserVO::getAttr(const std::string& name) const {
    auto it = m_data->m_attrs.find(name);
    return it == m_data->m_attrs.end() ? 0.0 : static_cast<double>(it->second);
}

// Buffs are searched one by one because the map key is not the item template id; that id is in
// field 1 of the record.
int UserVO::hasBuff(int itemTplId) const {
    for (const auto& entry : m_data->m_buffs)
        if (entry.second.m_fields.getInt(1) == itemTplId) return 1;
    return 0;
}

ExpressionUser::Access UserVO::getAccessRights() const {
    const PropertyBag& access = m_data->m_access;
    Access rights;
    rights.gameModerator = access.getBool(0);
    rights.gameSuperModerator = access.getBool(1);
    rights.guard = access.getBool(2);
    rights.superGuard = access.getBool(3);
    return rights;
}

// A punishment counts for as long as its record is kept; no end time is checked here.
bool UserVO::isInPrison() const {
    const int prison = World::getInstance()->getEnumValue("punishmentType", "prison");
    for (const auto& entry : m_data->m_punishments)
        if (entry.second.getInt(kPunishmentTypeField) == prison) return true;
    return false;
}

void UserVO::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    switch (eventId) {
        case BusEvent::kServerData: {
            auto it = params.find("evt");
            if (it == params.end()) return;
            // The pointer form of any_cast gives null on a type mismatch instead of throwing. The
            // match is exact: a shared_ptr to a derived event class would be ignored, so senders
            // must pass shared_ptr<BaseEvent>.
            const auto* event = boost::any_cast<std::shared_ptr<BaseEvent>>(&it->second);
            if (event && *event) handleServerEvent(*event);
            return;
        }
        case BusEvent::kPaymentTransaction: {
            auto it = params.find("transactionId");
            if (it == params.end()) return;
            const auto* transactionId = boost::any_cast<std::string>(&it->second);
            if (!transactionId) return;
            MobilePaymentCatalogue* catalogue = MobilePaymentCatalogue::getInstance();
            // Transactions that are not complete stop here, so no income is shown early.
            if (!catalogue->isTransactionComplete(*transactionId)) return;
            World* world = World::getInstance();
            const Payment* offer = world->getMobilePayment(catalogue->getTransactionBundleId(*transactionId));
            if (!offer) return;
            const PropertyBag& fields = offer->m_fields;
            // Only offers that pay in game money are announced. The call shows a notification and
            // does not change the stored balance.
            if (fields.getInt(kPaymentMoneyTypeField) == world->getEnumValue("moneyType", "game"))
                showMoneyIncome(fields.getInt(kPaymentAmountField), false);
            return;
        }
        case BusEvent::kConnectionReset:
            reset("reset");
            return;
        default:
            return;
    }
}

void UserVO::handleServerEvent(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    // The standard slots must exist before a handler uses them; the test for empty keeps later
    // events from adding them again.
    if (d.m_slots.empty()) d.m_slots.addStandardSlots();
    // This runs ahead of the family handlers, so they work on whatever it has already changed.
    applyServerEventRow(event);
    // Each family sees the event; their type sets are disjoint, the order fixes the bus order.
    handleSocialEvents(event);
    handleClanAndTradeEvents(event);
    handleItemAndProgressEvents(event);
}

// Clears the data in place for three reasons: "init" only clears, "userState" also posts two
// events, and "reset" posts one and drops the fight results. A new per-player field belongs here
// too, or it would carry over to the next session.
void UserVO::reset(const std::string& reason) {
    Data& d = *m_data;
    // The profile.
    d.name.clear();
    d.m_id = d.m_level = d.m_exp = d.m_gender = d.m_honor = d.m_honor2 = 0;
    d.m_activeFarmProf = d.m_profChangeCnt = d.m_rank = d.m_rank2 = d.m_repRankId = d.m_areaId = 0;
    d.m_kind = d.m_trend = d.m_botTplId = d.m_fashionId = d.m_fashionBgId = 0;
    d.m_admin = d.m_invis = d.m_veryFirstLogin = d.m_forcedLinksApplied = d.m_freegoldStatus = false;
    d.m_agilT0 = d.m_agilT1 = d.m_hpT0 = d.m_hpT1 = d.m_instAgilT0 = d.m_instAgilT1 = 0.0;
    d.m_instantKillTime = 0.0;
    d.m_loanRepaySeq = 0;
    d.m_mentor = false;
    // Per-player state: a stale action lock would keep the command gate shut after a reconnection.
    d.m_eventFollowTarget = 0;
    d.m_actionInProgress = false;
    // Money is not known yet.
    d.m_money = -1;
    d.m_real = -1;
    // The two names go back to their defaults, not to empty strings.
    d.m_beltName = "belt";
    d.m_linkedName = "linked";
    // Collections.
    d.m_fashionIds.clear();
    d.m_fashionBgIds.clear();
    d.m_parts.clear();
    d.m_skills.clear();
    d.m_attrs.clear();
    d.m_queues.clear();
    d.m_npcItemGroups.clear();
    d.m_npcItemGroupsExpiration.clear();
    d.m_bag.clear();
    d.m_dailyBonus.clear();
    d.m_onlineBonus.clear();
    d.m_book.clear();
    d.m_buffs.clear();
    // The target goal is derived from the tasks, so it becomes 0 with this line, without a task
    // event.
    d.m_tasks.clear();
    d.m_areaLinks.clear();
    d.m_npcDialog.clear();
    d.m_npcConversation.clear();
    d.m_linkedArticles.clear();
    d.m_linked2Articles.clear();
    d.m_beltArticles.clear();
    d.m_belt2Articles.clear();
    d.m_moroksBeltArticles.clear();
    d.m_storeFavorites.clear();
    d.m_calendar.clear();
    d.m_autoUseItemTpls.clear();
    d.m_mounts.clear();
    d.m_followedQuests.clear();
    d.m_recipes.clear();
    d.m_gag.clear();
    d.m_married = BaseUser();
    d.m_gifts.clear();
    d.m_longRentedHouses.clear();
    d.m_houses.clear();
    d.m_userTracking.clear();
    d.m_farmPoints.clear();
    d.m_itemPresets.clear();
    d.m_pendingPreset.clear();
    d.m_achievements.clear();
    d.m_ignoreList.clear();
    d.m_mapSettings.clear();
    d.m_socShareSelectedNets.clear();
    d.m_mode.clear();
    d.m_punishments.clear();
    d.m_pendingPurchases.clear();
    d.m_lastStoreSeq = 0;
    d.m_friends.clear();
    d.m_areaFarmPoints.clear();
    d.m_beltFightCounts.clear();
    // Value objects.
    d.m_dragon.clear();
    d.m_party.clear();
    d.m_heroRaid = HeroRaid();
    d.m_looks.clear();
    d.m_moneyBonus = UserMoneyBonus();
    d.m_dock.clear();
    d.m_clan.clear();
    d.m_pubData = UserFullPubData();
    d.m_activeEvents = ActiveEvents();
    d.m_chat.clearUsers();
    // Stored settings that belong to the player (the bag filter, the dead checks, the chat state,
    // the disabled fight spells and the collections filter stay).
    d.m_storeSettings = core::Amf();
    d.m_bottomPanelSettings = core::Amf();
    d.m_chatSettings = core::Amf();
    d.m_slotsSettings = core::Amf();
    d.m_fightListSettings = core::Amf();
    d.m_eventTasks = core::Amf();
    d.m_playersTabsFilters = core::Amf();
    d.m_tutorialsSetting = core::Amf();
    d.m_globalSettings = core::Amf();
    d.m_mentorsKnown = false;
    d.m_tradeOpen = false;
    // Set on every reset, the first included, because the profile above is now blank until user
    // info comes.
    d.m_waitingForUserInfo = true;
    // Pending requests.
    d.m_pendingPresetSeq = 0;
    d.m_pendingFashionId = d.m_pendingFashionBgId = d.m_pendingFashionSeq = 0;
    d.m_pubDataRequestFlag = false;
    d.m_pubDataRequestNick.clear();

    // Fight results survive a "userState" reload and go only when the connection is reset.
    if (reason == "reset") d.m_fightResults.reset();
    // Posted after all the clearing, so listeners that read the model find the blank state. On
    // "userState" the record reset event comes first and the reload event second.
    if (reason == "reset" || reason == "userState")
        Model::getInstance()->post(BusEvent::kUserRecordReset, {});
    if (reason == "userState") Model::getInstance()->post(BusEvent::kUserStateReloaded, {});
}

// The pointer leads into the map, so it must not be kept across a reset, which clears the entries.
const UserQueue* UserVO::findQueue(int id) const {
    auto it = m_data->m_queues.find(id);
    return it == m_data->m_queues.end() ? nullptr : &it->second;
}

const PropertyBag* UserVO::findRecipe(int id) const {
    auto it = m_data->m_recipes.find(id);
    return it == m_data->m_recipes.end() ? nullptr : &it->second;
}

// Besides reset, readTasks also empties this map, so look the task up again after new user info.
const TaskVO* UserVO::findTask(int id) const {
    auto it = m_data->m_tasks.find(id);
    return it == m_data->m_tasks.end() ? nullptr : &it->second;
}

void UserVO::showMoneyIncome(int amount, bool real) {
    auto item = UserNotifications::createMoneyIncome(amount, real);
    // Without a main GUI the notification is dropped, not kept for later.
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) gui->addNotification(item);
}
