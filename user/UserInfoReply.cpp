// The user info reply: applies one "userInfo" to the player's record in a fixed order; members
// that the event lacks leave the record unchanged.
#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "records/BotTpl.h"
#include "user/ExpirableItemsManager.h"
#include "user/UserNotifications.h"
#include "protocol/events/UserInfo.h"
#include "records/ClanRecords.h"
#include "records/MiscRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "userInfo" field positions.
enum UserInfoField : PropertyBag::Field {
    // The values are positions in the event's property bag and have gaps, for example at 11, 18
    // and 22. Keep them explicit: letting them count up by themselves would shift later members
    // onto the wrong fields.
    kInfoAccess = 0,
    kInfoAgilT0 = 1,
    kInfoAgilT1 = 2,
    kInfoAreaId = 3,
    kInfoAreaLinks = 4,
    kInfoAttrs = 5,
    kInfoBook = 6,
    kInfoBuffs = 7,
    kInfoCustomData = 8,
    kInfoExp = 9,
    kInfoGender = 10,
    kInfoHonor = 12,
    kInfoHpT0 = 13,
    kInfoHpT1 = 14,
    kInfoId = 15,
    kInfoInstAgilT0 = 16,
    kInfoInstAgilT1 = 17,
    kInfoItems = 19,
    kInfoKind = 20,
    kInfoLevel = 21,
    kInfoMoney = 23,
    kInfoNick = 24,
    kInfoParts = 25,
    kInfoRank = 26,
    kInfoSkills = 29,
    kInfoTrend = 30,
    kInfoGag = 31,
    kInfoTasks = 32,
    kInfoCalendar = 33,
    kInfoDailyBonus = 34,
    kInfoOnlineBonus = 35,
    kInfoNpcItemGroups = 36,
    kInfoAutoUseItemTpls = 37,
    kInfoParty = 38,
    kInfoMentors = 39,
    kInfoClan = 40,
    kInfoRaid = 41,
    kInfoFollowedQuests = 42,
    kInfoRecipes = 43,
    kInfoRank2 = 44,
    kInfoHonor2 = 45,
    kInfoMounts = 46,
    kInfoActiveFarmProf = 47,
    kInfoProfChangeCnt = 48,
    kInfoHouses = 50,
    kInfoAdmin = 51,
    kInfoUserTracking = 52,
    kInfoFarmPoints = 53,
    kInfoQueueList = 54,
    kInfoInstantKillTime = 55,
    kInfoOutward = 57,
    kInfoMoneyBonus = 58,
    kInfoMode = 59,
    kInfoBotTplId = 60,
    kInfoUserState = 61,
    kInfoMarried = 62,
    kInfoInvis = 63,
    kInfoGifts = 65,
    kInfoLoan = 66,
    kInfoMaxLoan = 67,
    kInfoAvailableGifts = 68,
    kInfoAvailableSmiles = 69,
    kInfoExpiredOfflineItems = 70,
    kInfoItemPresets = 71,
    kInfoFashionIds = 72,
    kInfoFashionId = 73,
    kInfoFashionBgIds = 74,
    kInfoFashionBgId = 75,
    kInfoFreegoldStatus = 76,
    kInfoNpcItemGroupsExpiration = 77,
    kInfoAchievements = 78,
};

constexpr PropertyBag::Field kBonusTime = 1;        // "dailyBonus" "time"
constexpr PropertyBag::Field kRecordId = 0;         // field 0 "id" of buffs, gifts and tasks
constexpr PropertyBag::Field kMoneyBonusLimit = 2;  // "moneyBonus" "limit"
constexpr PropertyBag::Field kMentorsMembers = 1;   // "mentors" "members"
constexpr PropertyBag::Field kBotTplGender = 14;    // bot template "gender"
constexpr PropertyBag::Field kHouseClan = 9;        // house template "clan"
constexpr PropertyBag::Field kHouseAvailableAlways = 12;
constexpr PropertyBag::Field kUserHouseRent = 0;    // the player's house "rent" (server time)
constexpr PropertyBag::Field kUserHouseBought = 1;  // the player's house "bought" (server time)
// One day, 24 * 60 * 60 seconds, in the same unit as the server time it is compared with.
constexpr double kLongRentSeconds = 86400.0;

template <class T>
const boost::optional<T>& field(const UserInfo& info, PropertyBag::Field index) {
    // The optional is empty when the event lacks the member, so callers test presence first. For a
    // bool member, testing the returned optional asks whether it was sent, not whether it is true.
    return info.m_fields.get<boost::optional<T>>(index);
}

template <class Record>
std::map<int, PropertyBag> fieldBags(const AmfLongMap<Record>& records) {
    std::map<int, PropertyBag> bags;
    // Keys are kept and the record type is dropped, because the player's data stores plain
    // property bags.
    for (const auto& entry : records) bags[entry.first] = entry.second.m_fields;
    return bags;
}

template <class Value>
void refillValues(std::vector<Value>& list, const AmfLongMap<Value>& map) {
    // The old list is discarded first, so the result holds just the values of the map, in its
    // iteration order. The keys are lost.
    list.clear();
    for (const auto& entry : map) list.push_back(entry.second);
}

}  // namespace

// Applies the reply block by block, and the order matters: the reset comes before all reads, the
// bot template after the gender and "outward", the worn slots after the bag, and the closing event
// last. Some blocks replace what is stored and others merge into it, so check which one applies
// before changing a member.
void UserVO::readUserInfo(std::shared_ptr<UserInfo> info) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    const UserInfo& e = *info;

    // Full state: the record starts over.
    if (field<bool>(e, kInfoUserState)) {
        // This branch is taken when the member is present, whatever its value. The reset must
        // precede the reads below, or it would wipe what they have just stored.
        reset("userState");
        // Stays raised until the end of the method, so code called from here can tell a full state
        // from a partial update.
        d.m_reinitProcess = true;
        std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        // The fight model is told about the reload only while the main screen is in its fight
        // state.
        if (gui && gui->getState() == MainGUI::kStateFight)
            FightModel::getInstance()->setUserStateReloaded(1);
    } else {
        d.m_reinitProcess = false;
    }
    if (const auto& v = field<int>(e, kInfoId)) d.m_id = *v;
    if (const auto& v = field<AccessType>(e, kInfoAccess)) d.m_access = v->m_fields;
    if (const auto& v = field<int>(e, kInfoLevel)) setLevel(*v);
    if (const auto& v = field<int>(e, kInfoExp)) setExp(*v);
    if (const auto& v = field<int>(e, kInfoRank)) setRank(*v);
    if (const auto& v = field<int>(e, kInfoHonor)) setHonor(*v);
    if (const auto& v = field<int>(e, kInfoRank2)) setRank2(*v);
    if (const auto& v = field<int>(e, kInfoHonor2)) setHonor2(*v);
    if (const auto& v = field<int>(e, kInfoGender)) d.m_gender = *v;
    if (const auto& v = field<int>(e, kInfoKind)) setKind(*v);
    if (const auto& v = field<std::string>(e, kInfoNick)) d.name = *v;
    if (const auto& v = field<int>(e, kInfoAreaId)) setAreaId(*v);
    if (const auto& v = field<AmfMap<double>>(e, kInfoSkills)) d.m_skills = *v;
    if (const auto& v = field<Money>(e, kInfoMoney)) setMoney(*v);
    if (const auto& v = field<bool>(e, kInfoInvis)) d.m_invis = *v;
    if (const auto& v = field<AmfLongMap<Preset>>(e, kInfoItemPresets)) setItemPresets(fieldBags(*v));
    if (const auto& v = field<int>(e, kInfoFashionId)) d.m_fashionId = *v;
    if (const auto& v = field<int>(e, kInfoFashionBgId)) d.m_fashionBgId = *v;
    // The event maps keys to fashion ids, but the player keeps just the ids, so the list is
    // rebuilt from the values.
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoFashionIds)) refillValues(d.m_fashionIds, *v);
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoFashionBgIds)) refillValues(d.m_fashionBgIds, *v);
    if (const auto& v = field<AmfLongMap<double>>(e, kInfoAchievements)) {
        d.m_achievements = *v;
        model->post(BusEvent::kAchievementsChanged, {});
    }
    // Looks: at most one 252; a known bot template's looks win over "outward".
    bool looksChanged = false;
    if (const auto& v = field<core::Amf>(e, kInfoOutward)) {
        d.m_looks.readFromAmf(*v);
        looksChanged = true;
    }
    const BotTpl* botTpl = nullptr;
    if (const auto& v = field<int>(e, kInfoBotTplId)) {
        d.m_botTplId = *v;
        // An id without a template leaves the pointer null. The id is still stored, and the looks
        // from "outward" stay in force.
        botTpl = World::getInstance()->getBotTpl(d.m_botTplId);
    }
    if (botTpl) {
        // Overrides the gender read from the event earlier, which is why the template has to be
        // applied after that member.
        d.m_gender = botTpl->m_fields.getInt(kBotTplGender);
        d.m_looks.readFromAmf(botTpl->makeLooksAmf());
    }
    // Posted once even if both sources supplied looks, and after both were read, so the final
    // looks are in the record by then.
    if (botTpl || looksChanged) model->post(BusEvent::kLooksChanged, {});
    if (const auto& v = field<AmfLongMap<std::string>>(e, kInfoAvailableSmiles)) d.m_availableSmiles = *v;
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoAvailableGifts)) {
        // The set is replaced by the values of the map. Equal gift ids under different keys
        // collapse into one entry.
        d.m_availableGifts.clear();
        for (const auto& entry : *v) d.m_availableGifts.insert(entry.second);
    }
    if (const auto& v = field<BaseUser>(e, kInfoMarried)) d.m_married = *v;
    if (const auto& v = field<AmfLongMap<BaseUserGift>>(e, kInfoGifts)) {
        // Gifts are merged, not replaced: the key is the gift's own id, and gifts absent from the
        // event remain. AddGift and DropGift use the same id as the key.
        for (const auto& entry : *v)
            d.m_gifts[entry.second.m_fields.getInt(kRecordId)] = entry.second.m_fields;
        model->post(BusEvent::kGiftsChanged, {});
    }
    if (const auto& v = field<bool>(e, kInfoAdmin)) d.m_admin = *v;
    if (const auto& v = field<int>(e, kInfoTrend)) setTrend(*v);
    // Read once, so the daily bonus and the house rents are judged against the same moment.
    const double now = getServerTime();
    const auto& dailyBonus = field<Bonus>(e, kInfoDailyBonus);
    // Due means that the bonus time lies strictly in the past. The flag is kept because the money
    // bonus event further down passes it on as "delay".
    const bool dailyBonusDue = dailyBonus && dailyBonus->m_fields.getDouble(kBonusTime) < now;
    if (dailyBonus) {
        d.m_dailyBonus = dailyBonus->m_fields;
        if (dailyBonusDue) model->post(BusEvent::kDailyBonusDue, {});
    }
    if (const auto& v = field<OnlineBonus>(e, kInfoOnlineBonus)) {
        d.m_onlineBonus = v->m_fields;
        model->post(BusEvent::kOnlineBonusChanged, {});
    }
    if (const auto& v = field<int>(e, kInfoActiveFarmProf)) {
        d.m_activeFarmProf = *v;
        model->post(BusEvent::kActiveFarmProfChanged, {{"farmProf", *v}});
    }
    if (const auto& v = field<int>(e, kInfoProfChangeCnt)) d.m_profChangeCnt = *v;
    if (const auto& v = field<bool>(e, kInfoFreegoldStatus)) d.m_freegoldStatus = *v;
    if (const auto& v = field<double>(e, kInfoAgilT0)) d.m_agilT0 = *v;
    if (const auto& v = field<double>(e, kInfoAgilT1)) d.m_agilT1 = *v;
    if (const auto& v = field<int>(e, kInfoInstAgilT0)) d.m_instAgilT0 = *v;
    if (const auto& v = field<int>(e, kInfoInstAgilT1)) d.m_instAgilT1 = *v;
    if (const auto& v = field<double>(e, kInfoHpT0)) d.m_hpT0 = *v;
    if (const auto& v = field<double>(e, kInfoHpT1)) d.m_hpT1 = *v;
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoParts)) d.m_parts = *v;
    if (const auto& v = field<AmfLongMap<UserHouse>>(e, kInfoHouses)) {
        // Goes out before the houses are replaced, unlike the other notices here, which follow
        // their change.
        model->post(BusEvent::kHousesChanging, {});
        // The long-timer set points into the houses: emptied before the map is replaced, then
        // rebuilt from the new map.
        d.m_longRentedHouses.clear();
        d.m_houses = *v;
        World* world = World::getInstance();
        // Iterates over the stored map, not the event's, because the addresses taken below must
        // stay valid after the event is gone.
        for (const auto& entry : d.m_houses) {
            const House* house = world->getHouse(entry.first);
            // Clan houses and houses that are available at all times never enter the long-timer
            // set, and neither do ids without a house template.
            if (!house || house->m_fields.getBool(kHouseClan) ||
                house->m_fields.getBool(kHouseAvailableAlways))
                continue;
            const PropertyBag& own = entry.second.m_fields;
            const double rent = own.getDouble(kUserHouseRent);
            // Keeps houses that are rented, not bought, with more than a day left. With now at
            // 1000, a rent end of 100000 leaves 99000 seconds and is kept, while 80000 leaves
            // 79000 and is not.
            if (own.getDouble(kUserHouseBought) <= 0.0 && rent != 0.0 && rent - now > kLongRentSeconds)
                d.m_longRentedHouses.insert(&entry.second);
        }
    }
    // The bag takes the items before the worn slots are read from it, so a full state shows
    // what the player wears now.
    const auto& items = field<AmfMap<ItemData>>(e, kInfoItems);
    if (items) d.m_bag.setItems(*items);
    // Runs even when the event brings no items, so the worn slots are brought in line with the bag
    // after a reset too.
    d.m_slots.refreshFromBag(d.m_bag);
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoNpcItemGroups)) d.m_npcItemGroups = *v;
    if (const auto& v = field<AmfLongMap<double>>(e, kInfoNpcItemGroupsExpiration))
        d.m_npcItemGroupsExpiration = *v;
    if (const auto& v = field<AmfMap<int>>(e, kInfoAttrs)) {
        // Attributes are merged by name, and those not in the event keep their values. The values
        // sent here are totals, whereas applyAttrIncrements adds to the stored ones.
        for (const auto& entry : *v) d.m_attrs[entry.first] = entry.second;
        model->post(BusEvent::kAttrsChanged, {{"attrs", *v}});
    }
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoBook)) {
        refillValues(d.m_book, *v);
        model->post(BusEvent::kBookChanged, {});
    }
    if (const auto& v = field<AmfLongMap<UserInfoRecipe>>(e, kInfoRecipes)) {
        // A recipe in the event replaces the whole stored entry under its key. Recipes that the
        // event does not mention remain.
        for (const auto& entry : *v) d.m_recipes[entry.first] = entry.second.m_fields;
        model->post(BusEvent::kRecipesChanged, {});
    }
    if (const auto& v = field<AmfLongMap<BuffData>>(e, kInfoBuffs)) {
        d.m_buffs.clear();
        // Rekeyed by the buff's own id instead of the event's key, since DropBuff later erases by
        // that id. If two entries carry the same id, the later one wins.
        for (const auto& entry : *v) d.m_buffs[entry.second.m_fields.getInt(kRecordId)] = entry.second;
        model->post(BusEvent::kBuffsChanged, {});
    }
    if (const auto& v = field<UserInfo::Tasks>(e, kInfoTasks)) {
        readTasks(v->m_fields);
        // Triggers are checked after all tasks are read and before the notice goes out, so they
        // work on the new task list.
        checkTaskTriggers();
        model->post(BusEvent::kTasksChanged, {});
    }
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoAreaLinks)) {
        d.m_areaLinks = *v;
        model->post(BusEvent::kAreaLinksChanged, {{"areaLinks", AmfLongMap<int>(*v)}});
    }
    if (const auto& v = field<AmfLongMap<CalendarItem>>(e, kInfoCalendar)) {
        d.m_calendar = fieldBags(*v);
        model->post(BusEvent::kCalendarChanged, {});
    }
    // Tracking records are appended in the order of the event's map and are not matched against
    // those already in the list.
    if (const auto& v = field<AmfLongMap<UserTracking>>(e, kInfoUserTracking))
        for (const auto& entry : *v) d.m_userTracking.push_back(entry.second.m_fields);
    if (const auto& v = field<GagSet>(e, kInfoGag)) d.m_gag = v->m_fields;
    if (const auto& v = field<AmfLongMap<HeroFarmPoint>>(e, kInfoFarmPoints)) {
        // The points are built anew, so a shared pointer taken earlier refers to a point that is
        // no longer in the map. Look points up again after this event.
        d.m_farmPoints.clear();
        for (const auto& entry : *v)
            d.m_farmPoints[entry.first] =
                std::make_shared<UserFarmPointVO>(entry.second.m_fields, entry.first);
        model->post(BusEvent::kFarmPointsChanged, {});
    }
    if (const auto& v = field<AmfLongMap<QueueData>>(e, kInfoQueueList)) {
        for (const auto& entry : *v) {
            // Each queue is stored before its own notice is posted, so the notice never names a
            // queue that has not been passed to updateQueue.
            updateQueue(entry.second, true);
            model->post(BusEvent::kQueueListed, {{"queueId", entry.second.m_fields.getInt(QueueData::kId)}});
        }
    }
    if (const auto& v = field<AmfLongMap<FollowedQuestType>>(e, kInfoFollowedQuests))
        d.m_followedQuests = fieldBags(*v);
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoMounts)) d.m_mounts = *v;
    if (const auto& v = field<AmfLongMap<int>>(e, kInfoAutoUseItemTpls)) {
        d.m_autoUseItemTpls = *v;
        model->post(BusEvent::kAutoUseItemsChanged, {});
    }
    // Fetched once for the remaining steps. It can be null, and then the record is still updated
    // while the window and notification work is skipped.
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    std::shared_ptr<ExpirableItemsManager> expirable = gui ? gui->getExpirableItemsManager() : nullptr;
    // The items were put in the bag much earlier, but their notice waits until here, when the
    // slots, attributes, buffs and recipes of the same reply are also in place.
    if (items) {
        model->post(BusEvent::kBagItemsChanged, {});
        if (expirable) expirable->rebuild();
    }
    if (const auto& v = field<double>(e, kInfoInstantKillTime)) d.m_instantKillTime = *v;
    if (const auto& v = field<MoneyBonus>(e, kInfoMoneyBonus)) {
        const PropertyBag& bonus = v->m_fields;
        d.m_moneyBonus.setValue(bonus.getInt(0));
        d.m_moneyBonus.setExpireTime(bonus.getDouble(1));
        // A missing limit leaves the former one in place. A limit of 0 ends the bonus: value and
        // expiry were set just above, and the whole object is then replaced by a fresh one.
        if (const auto& limit = bonus.get<boost::optional<int>>(kMoneyBonusLimit)) {
            d.m_moneyBonus.setLimit(*limit);
            if (*limit == 0) d.m_moneyBonus = UserMoneyBonus();
        }
        // Carries the bonus as received, so after a limit of 0 the event still shows the sent
        // values while the record holds the cleared bonus.
        model->post(BusEvent::kMoneyBonusChanged, {{"moneyBonus", *v}, {"delay", dailyBonusDue}});
    }
    if (field<MentorsData>(e, kInfoMentors)) d.m_mentorsKnown = true;
    if (const auto& v = field<int>(e, kInfoMaxLoan)) d.m_maxLoan = *v;
    if (const auto& v = field<Loan>(e, kInfoLoan)) d.m_loan = v->m_fields;
    if (const auto& v = field<AmfMap<std::string>>(e, kInfoCustomData)) {
        for (const auto& entry : *v) applyCustomData(entry.first, entry.second);
        // Runs for a partial update, and for a full state whose custom data is empty. A full state
        // that brings at least one entry skips it.
        if (!field<bool>(e, kInfoUserState) || v->empty()) checkVeryFirstLogin(*v);
        // With no "globalSettings" entry in the data, an open settings window has its main page
        // reloaded.
        if (v->find("globalSettings") == v->end()) {
            if (std::shared_ptr<GUIGlobalSettings> settings = gui ? gui->getGlobalSettingsWindow() : nullptr)
                settings->reloadMainPage();
        }
    }
    if (const auto& v = field<Mode>(e, kInfoMode)) {
        d.m_mode = v->m_fields;
        // The flag is read after the custom data block, so the event carries its value as that
        // block left it.
        model->post(BusEvent::kModeChanged, {{"mode", d.m_mode}, {"veryFirstLogin", d.m_veryFirstLogin}});
    }
    if (const auto& v = field<PartyData>(e, kInfoParty)) setParty(v->m_fields);
    // The mentors member is used twice: its presence raised m_mentorsKnown above, and here its
    // members are passed on as plain bags under their keys.
    if (const auto& v = field<MentorsData>(e, kInfoMentors))
        setMentors(fieldBags(v->m_fields.get<AmfLongMap<BaseUser>>(kMentorsMembers)));
    if (const auto& v = field<ClanType>(e, kInfoClan)) {
        d.m_clan.assignClanType(*v);
        // Alliance requests received ("toMe"), in key order.
        const auto& requests =
            d.m_clan.getClanAllianceRequests().get<AmfLongMap<ClanChatData>>(ClanType::kRequestsToMe);
        // The clan data is taken over either way, but without a main screen the alliance requests
        // produce no notification.
        if (gui) {
            for (const auto& entry : requests) {
                Alliancer requester;  // the clan summary fields of the requesting clan
                requester.m_fields = entry.second.m_fields;
                gui->addNotification(UserNotifications::createClanAlliance(requester));
            }
        }
        // The vote flag is read from the clan after assignClanType, so it reflects this reply and
        // not the former clan data.
        model->post(BusEvent::kClanInfoChanged,
                    {{"userInfo", true}, {"leaderVoteStarted", d.m_clan.getLeaderVoteStarted()}});
    }
    // Lowered for any reply, even one with few members, and before the raid and expired items are
    // handled.
    d.m_waitingForUserInfo = false;
    if (const auto& v = field<RaidType>(e, kInfoRaid)) setRaid(*v);
    if (const auto& v = field<AmfLongMap<ExpiredOfflineItem>>(e, kInfoExpiredOfflineItems)) {
        // These records are not kept in the player's data: without the manager they are dropped.
        if (expirable) {
            std::vector<PropertyBag> records;
            for (const auto& entry : *v) records.push_back(entry.second.m_fields);
            expirable->addExpiredOffline(records);
        }
    }
    // Posted while m_reinitProcess still has its value from the top, so a handler that runs within
    // the post can recognise a full state. Swapping these two lines would hide that from it.
    model->post(BusEvent::kUserInfoApplied, {});
    d.m_reinitProcess = false;
}
