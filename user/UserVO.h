#pragma once
// The signed-in player's model: one record with everything the server tells about the player,
// the value objects that hang from it, and the queries the expressions and windows ask of it.
// The world creates it (World::getUserVO) and replaces it on every finished game load.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "core/expr/ExpressionQueryObjects.h"
#include "modules/service/events/ActiveEvents.h"
#include "records/PartyRecords.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/Bag.h"
#include "user/BgVO.h"
#include "user/ChatVO.h"
#include "user/ClanVO.h"
#include "user/CpyItemsCL.h"
#include "user/DockVO.h"
#include "user/DragonVO.h"
#include "user/FightResultsCL.h"
#include "user/TaskVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserLooks.h"
#include "user/Purchase.h"
#include "user/UserSlots.h"

class BaseEvent;
class ClanRequestEvent;
class FriendRequest;
class HealRequested;
class MentorsRequest;
class NotificationEvent;
class NpcDialog;
class PartyRequestEvent;
class ProcessQuestReply;
class QueueRequest;
class RaidRequestEvent;
class GUIChatUsersList;
class Money;
class RaidType;
class Slot;
class QueueData;
class UserInfo;
struct Area;
struct Farm;
struct FarmPoint;
struct Prof;
struct NpcItem;
struct Reputation;

namespace Detail {
/// Tag base of the player's model.
struct UserVOTraits {};
}  // namespace Detail

class UserVO : public ExpressionUser, public EventListener, public ::Detail::UserVOTraits {
public:
    /// The player's record. The nick is the name of the expression record (name).
    struct Data : ExpressionObjectData {
        int m_id = 0;
        int m_level = 0;
        int m_exp = 0;
        int m_gender = 0;
        int m_honor = 0;
        int m_honor2 = 0;
        bool m_admin = false;
        int m_activeFarmProf = 0;
        int m_profChangeCnt = 0;
        int m_rank = 0;
        int m_rank2 = 0;
        int m_repRankId = 0;
        int m_areaId = 0;
        int m_money = 0;  // -1 until known
        int m_real = 0;   // -1 until known
        int m_kind = 0;
        int m_trend = 0;
        int m_botTplId = 0;
        int m_fashionId = 0;
        int m_fashionBgId = 0;
        int m_pendingFashionId = 0;
        int m_pendingFashionBgId = 0;
        int m_pendingFashionSeq = 0;
        double m_agilT0 = 0.0, m_agilT1 = 0.0;
        double m_hpT0 = 0.0, m_hpT1 = 0.0;
        double m_instAgilT0 = 0.0, m_instAgilT1 = 0.0;
        bool m_veryFirstLogin = false;
        bool m_forcedLinksApplied = false;
        bool m_invis = false;
        std::string m_beltName;    // "belt" or "belt2"
        std::string m_linkedName;  // "linked" or "linked2"
        std::map<int, int> m_parts;
        std::map<std::string, double> m_skills;
        std::map<std::string, int> m_attrs;
        int m_lastStoreSeq = 0;
        int m_eventFollowTarget = 0;
        PropertyBag m_loan;
        int m_maxLoan = 0;
        int m_loanRepaySeq = 0;
        bool m_actionInProgress = false;
        bool m_freegoldStatus = false;
        std::vector<int> m_fashionIds;
        std::vector<int> m_fashionBgIds;
        PropertyBag m_access;  // 0 "gameModerator", 1 "gameSuperModerator", 2 "guard", 3 "superGuard", ...
        std::map<int, std::vector<PurchaseRecord>> m_pendingPurchases;
        std::map<int, int> m_npcItemGroups;
        std::map<int, double> m_npcItemGroupsExpiration;
        Bag m_bag;
        DockVO m_dock;
        CpyItemsCL m_cpyItems;
        DragonVO m_dragon;
        PropertyBag m_dailyBonus;
        PropertyBag m_onlineBonus;
        std::vector<int> m_book;
        std::map<int, BuffData> m_buffs;
        UserSlots m_slots;
        std::map<int, TaskVO> m_tasks;
        std::map<int, int> m_areaLinks;
        BgVO m_battleground;
        ChatVO m_chat{&name};  // routes chat messages for this nick
        std::map<int, PropertyBag> m_itemPresets;
        PropertyBag m_pendingPreset;
        int m_pendingPresetSeq = 0;
        PropertyBag m_npcDialog;
        PropertyBag m_npcConversation;
        std::vector<int> m_bagClientTypes;
        std::vector<int> m_bagClientCheckedTypes;
        std::vector<int> m_bagClientQualities;
        int m_bagClientMinLevel = 0;
        int m_bagClientMaxLevel = 0;
        std::vector<int> m_linkedArticles;
        std::vector<int> m_linked2Articles;
        std::vector<int> m_beltArticles;
        std::vector<int> m_belt2Articles;
        std::vector<int> m_moroksBeltArticles;
        std::vector<int> m_storeFavorites;
        std::map<int, PropertyBag> m_calendar;
        std::map<int, int> m_autoUseItemTpls;
        std::map<int, int> m_mounts;
        PartyVO m_party;
        std::vector<PropertyBag> m_mentors;
        std::map<int, PropertyBag> m_followedQuests;
        std::map<int, PropertyBag> m_recipes;
        UserLooks m_looks;
        UserLooks m_previewLooks;
        UserMoneyBonus m_moneyBonus;
        PropertyBag m_gag;
        std::map<int, PropertyBag> m_punishments;  // field 1 "type"
        BaseUser m_married;                        // field 2 the spouse's nick
        std::map<int, PropertyBag> m_gifts;
        std::set<int> m_availableGifts;
        std::map<int, std::string> m_availableSmiles;
        std::map<int, PropertyBag> m_mentorTickets;
        std::map<std::string, PropertyBag> m_complaints;
        double m_complaintsSeenTime = 0.0;
        double m_mentorTicketsSeenTime = 0.0;
        std::vector<BaseUser> m_friends;
        HeroRaid m_heroRaid;
        ClanVO m_clan;
        bool m_mentorsKnown = false;
        bool m_mentor = false;  // the player is a mentor
        std::map<std::string, bool> m_ignoreList;
        std::map<std::string, bool> m_mapSettings;
        std::map<std::string, bool> m_socShareSelectedNets;
        core::Amf m_storeSettings;
        core::Amf m_bottomPanelSettings;
        core::Amf m_chatSettings;
        core::Amf m_slotsSettings;
        core::Amf m_fightListSettings;
        core::Amf m_playersTabsFilters;
        core::Amf m_tutorialsSetting;
        core::Amf m_fightSpellsDisabled;
        core::Amf m_eventTasks;
        core::Amf m_globalSettings;
        core::Amf m_collectionsFilterSettings;
        bool m_chatState = false;
        bool m_myshowDeadCheck = false;
        bool m_oppshowDeadCheck = false;
        AmfLongMap<UserHouse> m_houses;
        std::set<const UserHouse*> m_longRentedHouses;  // entries of m_houses
        bool m_tradeOpen = false;
        std::vector<PropertyBag> m_userTracking;
        std::map<int, std::shared_ptr<UserFarmPointVO>> m_farmPoints;
        std::map<int, std::shared_ptr<UserFarmPointVO>> m_areaFarmPoints;
        std::map<int, UserQueue> m_queues;
        double m_instantKillTime = 0.0;
        bool m_reinitProcess = false;
        PropertyBag m_mode;
        UserFullPubData m_pubData;
        bool m_pubDataRequestFlag = false;
        std::string m_pubDataRequestNick;
        ActiveEvents m_activeEvents;
        std::map<std::string, std::map<int, int>> m_beltFightCounts;
        FightResultsCL m_fightResults;
        std::vector<ItemData> m_droppedItems;
        std::map<int, double> m_achievements;
        bool m_waitingForUserInfo = false;  // set by every reset, cleared by the user info
    };

    /// Builds the record, resets it ("init") and subscribes to bus 287, 298 and 19.
    UserVO();
    ~UserVO() override;
    UserVO(const UserVO&) = delete;
    UserVO& operator=(const UserVO&) = delete;

    /// The player's houses by house id.
    const AmfLongMap<UserHouse>& getHouses() const { return m_data->m_houses; }
    /// Replaces the houses; the long-rented set, which points into them, is emptied.
    void setHouses(AmfLongMap<UserHouse> houses) {
        m_data->m_longRentedHouses.clear();
        m_data->m_houses = std::move(houses);
    }

    const Data& getData() const override { return *m_data; }
    Data& getData() { return *m_data; }

    // ---- expression queries ----
    int getLevel() const override { return m_data->m_level; }
    /// Hit points regenerate linearly from 0 at hpT0 to getMaxHp at hpT1 (server time).
    int getHp() const override;
    /// The "maxHp" skill truncated toward zero; 0 when absent.
    int getMaxHp() const override;
    int getId() const override { return m_data->m_id; }
    int getBotTplId() const override { return m_data->m_botTplId; }
    /// The area's "kind" is non-zero and equals (ally) or differs from (enemy) the faction.
    int isAllyArea() const override;
    int isEnemyArea() const override;
    int hasDragon() const override { return m_data->m_dragon.hasDragonRecord() ? 1 : 0; }
    /// The "trend" of the template of the first item worn on the dragonform that has one; 0.
    int getDragonformTrend() const override;
    int getKind() const override { return m_data->m_kind; }
    /// Stores the faction; posts 106 {"kind"}.
    void setKind(int kind);
    int getAreaId() const override { return m_data->m_areaId; }
    int getGender() const override { return m_data->m_gender; }
    int getTrend() const override { return m_data->m_trend; }
    /// The player has a clan and the clan a war opponent.
    int isClanInWar() const override {
        return m_data->m_clan.getId() != 0 && m_data->m_clan.getInWar().getId() != 0 ? 1 : 0;
    }
    double getAttr(const std::string& name) const override;
    int getRank() const override { return m_data->m_rank; }
    int getRank2() const override { return m_data->m_rank2; }
    int getReal() const override { return m_data->m_real < 0 ? 0 : m_data->m_real; }
    int getMoney() const override { return m_data->m_money < 0 ? 0 : m_data->m_money; }
    ClanVO* getClan() const override { return &m_data->m_clan; }
    int getClanId() const override { return m_data->m_clan.getId(); }
    /// Some buff of the player has that item template.
    int hasBuff(int itemTplId) const override;

    // ---- queries of the player's kind ----
    bool isAdmin() const override { return m_data->m_admin; }
    void setAdmin(bool admin) { m_data->m_admin = admin; }
    int getActiveFarmProf() const override { return m_data->m_activeFarmProf; }
    int getMoneyBonusValue() const override { return m_data->m_moneyBonus.getValue(); }
    bool hasAchievement(int achievementId) const override {
        return m_data->m_achievements.count(achievementId) != 0;
    }
    std::string getSpouseNick() const override { return m_data->m_married.m_fields.getString(2); }
    bool hasRecipe(int recipeId) const override { return findRecipe(recipeId) != nullptr; }
    const std::vector<int>& getLearnedSpells() const override { return m_data->m_book; }
    Access getAccessRights() const override;
    /// A timed action ("userAction") is running.
    int isInAction() const override { return m_data->m_actionInProgress ? 1 : 0; }
    /// One of the punishments has the type "punishmentType"/"prison" (field 1).
    bool isInPrison() const override;
    bool hasPunishments() const override { return !m_data->m_punishments.empty(); }
    /// A counted event of that id runs; events without counters never count.
    bool hasActiveEvent(int eventId) const override { return m_data->m_activeEvents.find(eventId) != nullptr; }
    ExpressionDragon* getDragonObject() const override { return &m_data->m_dragon; }
    int getBattlegroundTplId() const override { return m_data->m_battleground.getTplId(); }
    bool isBattlegroundFinished() const override { return m_data->m_battleground.isFinished(); }
    /// The "bgRoles" record of the participant's role (BgVO::getRole).
    const PropertyBag* findBgRole(const std::string& name) const override;
    bool hasClanAccess(const std::string& right) const override { return hasClanPermission(right); }
    DockInfo getDockInfo() const override {
        return {m_data->m_dock.getId(), m_data->m_dock.getDockTplId(), m_data->m_dock.getState()};
    }

    // ---- bus and server events ----
    /// Bus 19 (server data), 287 (payment transaction), 298 (connection reset).
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Applies one server event or reply to the record.
    void handleServerEvent(const std::shared_ptr<BaseEvent>& event);
    /// Returns the record to its starting values. "reset" also clears the fight results;
    /// "reset" and "userState" post 99, "userState" then 100; any other reason is silent.
    void reset(const std::string& reason);

    // ---- server event families (each takes its own copy of the pointer) ----
    /// Account, chat and social events; "userInfo" goes to readUserInfo.
    void handleSocialEvents(std::shared_ptr<BaseEvent> event);
    /// Clan, trade, tracking and area farm point events.
    void handleClanAndTradeEvents(std::shared_ptr<BaseEvent> event);
    /// Item and progress events; ends with the generic reply notice (bus 18) for every other event.
    void handleItemAndProgressEvents(std::shared_ptr<BaseEvent> event);
    /// Applies one "userInfo": members present are taken over, absent ones stay.
    void readUserInfo(std::shared_ptr<UserInfo> info);
    /// The reply to "enter": the guest limit first, then the re-enter alert with a cancel button.
    void onEnterReply(const std::shared_ptr<BaseEvent>& event);
    /// The "processStore" reply: a pending purchase is confirmed (counters, 122 per line, the belt
    /// space warning) and dropped; any other reply lists a store's offers (123).
    void onProcessStoreReply(int seq, bool status, const AmfLongMap<NpcItem>& npcItems);
    // ---- invitations, server notices and item preset replies ----
    /// Each makes one request item of the main screen's notification list; friend, party, raid,
    /// mentors and clan requests from an ignored nick are dropped, and a repeated request
    /// replaces the earlier one of its kind and key (any earlier one for mentors).
    void onFriendRequest(const FriendRequest& request);
    void onPartyRequest(const PartyRequestEvent& request);
    void onRaidRequest(const RaidRequestEvent& request);
    void onMentorsRequest(const MentorsRequest& request);
    void onClanRequest(const ClanRequestEvent& request);
    void onQueueRequest(const QueueRequest& request);
    void onHealRequested(const std::shared_ptr<HealRequested>& request);
    /// A server "notification": a quest notice, or the location preloader it names.
    void showServerNotification(const NotificationEvent& event);
    /// Files a copy of the pending preset under its id, posts 230 {"id"} and clears the request.
    void commitSavedItemPreset();
    /// Drops the pending preset's id from the presets, posts 229 {"id"} and clears the request.
    void commitRemovedItemPreset();
    // ---- tasks, target goals, battle queues and dialog records ----
    /// Keeps the queue record (present fields overwrite, the start time always); with updated
    /// the entry is marked updated. True when the queue was kept already.
    bool updateQueue(const QueueData& record, bool updated);
    /// After the tasks changed: a new task that asks for it is followed (not stored) while no
    /// goal is targeted, and every open goal's tutorial requests are posted (250).
    void checkTaskTriggers();
    /// A new task is kept as new (followed at once when its template says "autoStartFollow");
    /// a known one reads the record again as new. Returns true.
    bool addTask(const PropertyBag& record);
    /// A goal record of a kept task (found through the goal's template): the task takes it, a
    /// goal is targeted when none is, and a queue task with every goal reached is finished.
    void updateTaskGoal(const PropertyBag& goalRecord);
    /// The player's tasks from the user info ("active", then "finished"); queue tasks whose goals
    /// are all reached are finished on the server.
    void readTasks(const PropertyBag& tasks);
    /// The first task (by id) holding a target goal gives it; 0 when none.
    int getTargetTaskGoalId() const;
    /// The goal of the player's task named by the goal's template; null when none.
    const GoalVO* findTaskGoal(int goalId) const;
    std::optional<bool> getTaskFinished(int taskId) const override;
    std::optional<bool> getTaskGoalDone(int goalId) const override;
    /// Stores "targetTaskGoalId" with the current target goal.
    void storeTargetTaskGoal();
    /// Task flags set by the quest windows; an unknown task changes nothing.
    void setTaskNew(int taskId, bool value);
    void setTaskUpdated(int taskId, int value);
    void setTaskViewed(int taskId, bool value);
    void setTaskFinishSeen(int taskId, bool value);
    /// The last NPC dialog and quest reply records (an empty pointer changes nothing).
    void setNpcDialog(const std::shared_ptr<NpcDialog>& dialog);
    void setQuestReply(const std::shared_ptr<ProcessQuestReply>& reply);

    // ---- profile setters ----
    /// Stores a non-zero level that differs; posts 107 {"level", "levelUp"}.
    void setLevel(int value);
    /// Posts 105 {"exp"} every call.
    void setExp(int value);
    /// Posts 110 {"rank", "rankUp"} when the old and new ranks are non-zero and differ.
    void setRank(int value);
    /// Posts 111 {"rank2", "rank2Up"} when the old and new values are non-zero and differ.
    void setRank2(int value);
    void setHonor(int value);
    void setHonor2(int value);
    void setTrend(int value);
    /// Stores the area and clears the area item list; posts 170 {"areaId"}.
    void setAreaId(int value);
    /// Game money as is; real money when known and changed (an increase shows an income); posts 113.
    void setMoney(const Money& money);
    /// Files each preset under its field 0; posts 227.
    void setItemPresets(const std::map<int, PropertyBag>& presets);

    // ---- group records, window moments and small operations of the player's model ----
    /// Applies a party record (0 "id" text, 1 "tplId", 2 "level", 3 "dropMode", 4 "instance",
    /// 5 "members", 6 "items"): "instance" true raises the instance flag; with a non-empty id the
    /// rest is taken over and 128 posted.
    void setParty(const PropertyBag& party);
    /// The raid's id and members (key order) replace those of the record; posts 139.
    void setRaid(const RaidType& raid);
    /// Refills the mentors list in key order; posts 133 {"type": "mentorsInfo"}.
    void setMentors(const std::map<int, PropertyBag>& members);
    /// Erases the ticket (an absent id is no error); posts 137 {"id"}.
    void removeMentorsTicket(int id);
    /// Erases the player's farm point of that id; no event.
    void removeFarmPoint(int id);
    /// The admin window was seen now (server time); posts 214.
    void setAdminWindowSeen();
    /// The mentors window was seen now (server time); posts 135.
    void setMentorsWindowSeen();
    void setBattleground(const BgVO& bg) { m_data->m_battleground = bg; }
    void setInstantKillTime(double time) { m_data->m_instantKillTime = time; }
    /// The event panel the events window shows (0 none); dispatches 300 at once, not queued.
    void setEventPanelId(int id);
    /// Asks for the fashion pair; the pair and the command's number are filed only when it was
    /// sent. Returns the command's number, -1 when refused.
    int setFashion(int fashionId, int fashionBgId);
    /// Mode option "hideClanInfo" (5), sent with "setMode"; no event.
    void setHideClanInfo(bool hide);
    /// Mode option "langs" (3), sent with "setMode"; no event.
    void setChatLangs(int langs);
    /// Centres and opens the main screen's notification list when it exists.
    void onGuestLimit();
    /// Asks the player to sign in again; withCancel adds a cancel button and a warning.
    void showReenterAlert(bool withCancel);
    /// Hit points below the warning percentage at a level within the cap, and no food auto-used.
    bool needsLowHpWarning() const;
    /// Before a buff is added: a new buff of an injury in slot 47185 adds a curse notification.
    void checkInjuryBuff(const PropertyBag& buff);

    // ---- quest, loan and item-preset requests ----
    /// The first step of a quest the current NPC dialog offers; nothing for another quest.
    void processQuest(int questId);
    /// The step of a subpoint the last quest reply offers; nothing for another quest or subpoint.
    void processQuestSubpoint(int questId, int subpointId);
    /// Sends "payOffLoan" when money "2" covers the loan; the number is kept only when sent.
    void payOffLoanIfAffordable();
    /// False (nothing sent or kept) while a preset request is pending, for id 0 or when refused.
    bool removeItemPreset(const PropertyBag& preset);
    /// False (nothing sent or kept) while a preset request is pending or when refused.
    bool saveItemPreset(const PropertyBag& preset, bool renameOnly);
    /// Ends the pending preset request ("save", "remove", "equip"); posts 232 {"process"}.
    void failItemPreset(const std::string& process);

    // ---- stored settings ----
    /// Decodes one stored setting (Base64 of one AMF3 value) into the record.
    void applyCustomData(const std::string& key, const std::string& text);
    /// Stores a setting on the server: AMF3, then Base64 without line breaks.
    void storeCustomData(const core::Amf& value, const std::string& key);
    /// Makes the goal the target of its task (0 clears the target) after the task holding the
    /// target lets go of it; posts 119 for each task changed. With store "targetTaskGoalId" is
    /// stored, except when the goal was the target already.
    void setTargetTaskGoal(int goalId, bool store);
    /// Applies "soundEnabled" of the global settings to the sound output (nothing on the desktop).
    void applySoundSetting();
    /// Keeps the bag filter and stores "bagClient".
    void setBagClientFilter(const std::vector<int>& types, const std::vector<int>& selectedTypes,
                            const std::vector<int>& qualities, int minLevel, int maxLevel);
    /// Removes the first entry of the id from "belt", "belt2" or "moroksBelt", stores the list and
    /// posts 115; nothing when the id is absent.
    void removeFromBelt(int id, const std::string& listName);
    /// The same for "linked" (any other name "linked2"), posting 114.
    void removeFromLinkedPanel(int id, const std::string& listName);
    /// A new non-empty belt name is set and posted (162 {"belt"}); with store it is saved too.
    void setCurrentBelt(const std::string& name, bool store);
    /// A new non-empty linked-panel name is set and posted (163 {"place"}); with store saved too.
    void setCurrentLinkedPanel(const std::string& name, bool store);
    /// Sets "belt" of the kept bottom-panel settings to the current belt and stores that key.
    void storeBottomPanelBelt();
    /// "belt" <-> "belt2" (any other name becomes "belt"); posts 162 and stores it.
    void toggleBelt();
    /// "linked" <-> "linked2"; posts 163 and stores it.
    void toggleLinkedPanel();
    void setBottomPanelSliders(int left, int right);
    void setStoreSettings(bool hide, int trend, bool basket);
    /// Adds (once) or removes the id; a change is stored and posts 161.
    void setStoreFavorite(int id, bool add);
    /// Stores the favourites under the current "globalStoreNpc" only.
    void storeStoreFavorites();
    /// Stores "chat" = {"tabs": tabs}; the kept value is not changed.
    void setChatTabs(const core::Amf& tabs);
    void setChatState(bool state);
    void setSlotsSetting(const std::string& group, const std::string& slot);
    void setFightListSetting(const std::string& name, bool on);
    /// Stores the flag, then posts 117 {"spellId", "disabled"}.
    void setSpellDisabled(int spellId, bool disabled);
    void setPlayersTabsFilters(const std::string& tab, const core::Amf& value);
    void setTutorialsSetting(const std::string& name);
    void setEventTaskSetting(int id, double value);
    void setCollectionsFilterSettings(const core::Amf& value);
    /// Stores the kept "globalSettings" (windows edit it in place), then applies the sound switch.
    void saveGlobalSettings();
    /// Windows edit the general settings page in place before saveGlobalSettings.
    core::Amf& getGlobalSettings() { return m_data->m_globalSettings; }
    /// Stores prefix + "showDeadCheck"; "my" sets the own side, any other prefix the opponents'.
    void setDeadCheck(bool on, const std::string& prefix);
    /// Erases the nick (absent is no error) and stores the whole list.
    void removeFromIgnoreList(const std::string& nick);

    // ---- notifications ----
    /// Adds a money income item (premium money when real) to the main screen's list.
    void showMoneyIncome(int amount, bool real);

    // ---- item lists and belts ----
    /// The linked list of the name: "linked" selects m_linkedArticles, any other name m_linked2Articles.
    const std::vector<int>& getLinkedList(const std::string& name) const;
    int getLinkedIndex(int itemTplId, const std::string& name) const;
    /// Position in the belt "belt", "belt2" or "moroksBelt"; -1 when absent or for another name.
    int getBeltIndex(int itemTplId, const std::string& name) const;
    /// "belt" and "belt2" select their lists, any other name the morok belt.
    const std::vector<int>& getBeltList(const std::string& name) const;
    void addToBelt(int itemTplId, const std::string& name);
    /// Appends the template to the belt's list without looking for it there: for a caller that
    /// knows the list does not hold it. Nothing for a name that is no belt.
    void appendToBelt(int itemTplId, const std::string& name);
    /// Whether the name is one of the three belts ("belt", "belt2", "moroksBelt").
    static bool isBeltName(const std::string& name);
    /// Moves the id one place back (direction < 0) or forward (> 0) in the named list.
    bool moveInList(int itemTplId, const std::string& name, int direction);
    /// The belt holding the template, directly or as a pack (then entry gets the belt element).
    std::string findBeltFor(int itemTplId, int& entry) const;
    bool isInBeltFightCounts(int itemTplId) const;
    int getBeltFreeWeight() const;
    int getMoroksBeltFreeWeight() const;
    bool isStoreFavorite(int id) const;
    /// Stores the list "linked", "linked2", "belt", "belt2" or "moroksBelt" as name + "Articles"
    /// ({"0": id, "1": id, ...}); any other name stores nothing.
    void storeSlotList(const std::string& name);

    // ---- sanctions and the action lock ----
    const std::map<int, PropertyBag>& getPunishments() const { return m_data->m_punishments; }
    /// A timed action ("userAction") is running.
    bool isActionInProgress() const { return m_data->m_actionInProgress; }

    // ---- social checks ----
    /// Exactly the player's nick (case included).
    bool isMyNick(const std::string& nick) const { return nick == m_data->name; }
    const std::string& getNick() const { return m_data->name; }
    /// Not null and the user's nick (field 2) is the player's.
    bool isMe(const BaseUser* user) const;
    /// The player may attack the target's clan: the player is in a clan, the target's clan title
    /// is set and another, no running event forbids clan attacks, and the two clans are at war, or
    /// the clan allows alliance attacks and an ally is at war with the target's clan.
    bool canClanAssault(const BaseUser& target) const;
    /// A monster attack asks first: up to the level "lowHpWarningLevelCap" (at least 1), health
    /// below "lowHpWarningPercent" percent (rounded), and no food among the auto-use items.
    bool shouldWarnLowHealth() const;
    bool isPartyMember(const BaseUser& user) const;
    bool isPartyLeader() const;
    /// The party item of that id while the player is in a party; null otherwise.
    const PartyItem* findPartyItem(const std::string& id) const;
    bool isRaidMember(const BaseUser& user) const;
    bool isRaidLeader() const;
    bool isFriend(const BaseUser& user) const;
    /// The ignore list has an entry for the nick, whatever its value.
    bool isIgnored(const std::string& nick) const { return m_data->m_ignoreList.count(nick) != 0; }
    /// Remembers the flag and the nick for the reply, then asks for the player's public profile
    /// (silent on failure); the command's sequence number, -1 when not sent.
    int requestUserPubData(const std::string& nick, bool flag);
    /// The chat panel's users list of the tab; empty without a main screen, panel or list.
    std::shared_ptr<GUIChatUsersList> getChatUsersList(int tabId) const;

    // ---- progress, notice and display queries ----
    /// The first NPC action (ascending id) whose finishing attribute lies after the server time.
    int getRunningNpcActionId() const;
    bool hasOnlineBonus() const;
    bool hasOnlineBonusOrRunningAction() const { return hasOnlineBonus() || getRunningNpcActionId() != 0; }
    int countNewMentorTickets() const;
    int countNewComplaints() const;
    /// The first area (ascending id) of the player's kind placed on the map; 0 when none.
    int getKindMapAreaId() const;
    /// The own side ("my", exactly) or the opponents' dead check.
    bool isDeadShown(const std::string& side) const;
    bool getMapSetting(const std::string& name) const;
    bool isMapSettingsEmpty() const { return m_data->m_mapSettings.empty(); }
    int getChatLangs() const;

    // ---- chest rent ----
    /// 0 not rented (or not a personal chest), 1 the rent ran out, 2 rented, 3 always available
    /// or bought; with alert, 0 and 1 of a personal chest are told to the player.
    int getChestRentState(int houseId, bool alert) const;

    // ---- player lists, stored choices and checks ----
    /// Appends the friend (online) and adds it to the chat's friends list when there is one.
    void addFriend(const BaseUser& user);
    /// Ignores the nick and stores the whole list ("ignoreList").
    void addToIgnoreList(const std::string& nick);
    /// With store, the whole map is stored ("mapSettingsMobile").
    void setMapSetting(const std::string& name, bool value, bool store);
    /// Adds the template to the linked set of the name ("linked", any other name the second set),
    /// stores the set and posts 114; a template already listed changes nothing.
    void addToLinked(int itemTplId, const std::string& name);
    /// Keeps only the event tasks whose time lies after the server time.
    void pruneEventTasks();
    /// The bag holds an item listed in "curses" that is not (canCurse) or is (canSendMechanoid)
    /// of a mechanoid kind.
    bool canCurse() const;
    bool canSendMechanoid() const;
    bool isInParty() const { return !m_data->m_party.getId().empty(); }
    bool isInRaid() const { return !m_data->m_heroRaid.getId().empty(); }
    /// exact: the level is the party minimum; otherwise at least that.
    bool isPartyLevel(bool exact) const;
    bool isTradeLevel(bool exact) const;
    bool isGiftAvailable(int giftId) const { return m_data->m_availableGifts.count(giftId) != 0; }
    bool isSmileAvailable(const std::string& name) const;
    bool isMentorsKnown() const { return m_data->m_mentorsKnown; }
    /// The player's mentor flag.
    bool isMentor() const { return m_data->m_mentor; }

    // ---- clan, battleground and farm point checks ----
    bool hasClan() const { return m_data->m_clan.getId() != 0; }
    bool isClanMember(const BaseUser& user) const;
    bool isClanLeader() const;
    /// The user's clan is the opponent of the player's clan at war, or at war with an ally while
    /// alliance assaults are allowed; never while the active-events flag is set.
    bool isHostileClanUser(const BaseUser& user) const;
    /// The battleground record is active and not finished.
    bool isInBattleground() const;
    /// The current phase of an active, unfinished battleground shows that panel.
    bool isInAncientCapitalBattleground() const;
    bool isInSeaFightBattleground() const;
    bool isInWellFightBattleground() const;
    /// The active, unfinished battleground's template forbids dropping or selling items.
    bool isDropOrSellDenied() const;
    /// The player's team for a participant (by nick), the other team for anyone else.
    int getBattlegroundTeamOf(const BaseUser& user) const;
    int getBattlegroundTeam() const { return m_data->m_battleground.getTeam(); }
    bool isInterfaceHiddenForBg() const { return getAttr("hideInterfaceAndMorokForBG") != 0; }
    /// The point (held or new) gets the net item; an object already held stays.
    void setFarmPointNet(int farmPointId, const std::string& netItemId);
    void setFarmPointImprovement(int farmPointId, int improveId, double improveTime);
    bool hasFarmPointReputation(const FarmPoint* point) const {
        return getFarmPointReputationShortfall(point) < 1;
    }
    /// Fewer active points than the farm of the active profession allows.
    bool canAddActiveFarmPoint() const;
    /// The active farm points a profession allows: the "maxActivePointsCnt" of the farm its
    /// "maxActivePointsFarmId" names (0 without the profession or that farm).
    static int getActivePointLimit(const Prof* prof);

    // ---- first login and used-up items ----
    /// After the stored settings of a user info: decides whether this is the very first login
    /// (stores "veryFirstLogin" false) and then links the settings' forced item templates once.
    void checkVeryFirstLogin(const std::map<std::string, std::string>& customData);
    /// Some entry of the automatic-use templates holds the template id (keys not compared).
    bool isAutoUse(int itemTplId) const;
    /// Offers to buy again an item that ran out, when the settings and the store allow it; a
    /// later offer for the same template replaces the earlier one.
    void offerUsedUpItem(const ItemData* item);

    // ---- accessors and resets ----
    int getExp() const { return m_data->m_exp; }
    int getHonor() const { return m_data->m_honor; }
    int getHonor2() const { return m_data->m_honor2; }
    int getFashionId() const { return m_data->m_fashionId; }
    int getFashionBgId() const { return m_data->m_fashionBgId; }
    bool isInvisible() const { return m_data->m_invis; }
    bool getChatState() const { return m_data->m_chatState; }
    int getBagFilterMinLevel() const { return m_data->m_bagClientMinLevel; }
    int getBagFilterMaxLevel() const { return m_data->m_bagClientMaxLevel; }
    const std::string& getBeltName() const { return m_data->m_beltName; }
    const std::string& getLinkedName() const { return m_data->m_linkedName; }
    const std::map<std::string, int>& getAttrs() const { return m_data->m_attrs; }
    const PropertyBag& getAccess() const { return m_data->m_access; }
    const CpyItemsCL& getCpyItems() const { return m_data->m_cpyItems; }
    const PropertyBag& getDailyBonus() const { return m_data->m_dailyBonus; }
    const std::map<int, int>& getAreaLinks() const { return m_data->m_areaLinks; }
    const ChatVO& getChat() const { return m_data->m_chat; }
    ChatVO& getChat() { return m_data->m_chat; }
    const PropertyBag& getNpcDialog() const { return m_data->m_npcDialog; }
    const PropertyBag& getNpcConversation() const { return m_data->m_npcConversation; }
    const std::vector<int>& getBagFilterTypes() const { return m_data->m_bagClientTypes; }
    const std::vector<int>& getBagFilterTypesOn() const { return m_data->m_bagClientCheckedTypes; }
    const std::vector<int>& getBagFilterQualities() const { return m_data->m_bagClientQualities; }
    const std::map<int, PropertyBag>& getCalendar() const { return m_data->m_calendar; }
    const std::map<int, int>& getAutoUseItemTpls() const { return m_data->m_autoUseItemTpls; }
    const PropertyBag& getGag() const { return m_data->m_gag; }
    const std::map<int, PropertyBag>& getGifts() const { return m_data->m_gifts; }
    const std::map<std::string, PropertyBag>& getComplaints() const { return m_data->m_complaints; }
    const UserFullPubData& getPubData() const { return m_data->m_pubData; }
    const ActiveEvents& getActiveEvents() const { return m_data->m_activeEvents; }
    const std::vector<ItemData>& getDroppedItems() const { return m_data->m_droppedItems; }
    /// Hands out the items dropped during the fight and empties the list.
    std::vector<ItemData> takeDroppedItems();
    /// The handling of an item dropped during a fight, run when the fight view closes: the item's
    /// deferred actions (none are kept yet).
    void handleDroppedItem(const ItemData& item);
    const core::Amf& getBottomPanelSettings() const { return m_data->m_bottomPanelSettings; }
    const core::Amf& getChatSettings() const { return m_data->m_chatSettings; }
    const core::Amf& getFightListSettings() const { return m_data->m_fightListSettings; }
    const core::Amf& getPlayersTabsFilters() const { return m_data->m_playersTabsFilters; }
    /// The same, for the defaults a list writes in memory.
    core::Amf& getPlayersTabsFilters() { return m_data->m_playersTabsFilters; }
    const core::Amf& getEventTasksSetting() const { return m_data->m_eventTasks; }
    const core::Amf& getCollectionsFilterSettings() const { return m_data->m_collectionsFilterSettings; }
    std::vector<int> getStoreFavorites() const { return m_data->m_storeFavorites; }
    std::vector<BaseUser> getFriends() const { return m_data->m_friends; }
    /// Wipes the stored settings on the server; locally only "tutorials" becomes undefined.
    void clearCustomData();
    void resetClan() { m_data->m_clan = ClanVO(); }
    /// Drops the mentors and posts 134.
    void clearMentors();
    /// Empties the party, tells the chat's party list (tab 3) and posts 129.
    void resetParty();
    /// Empties the raid id and tells the chat's raid list (tab 2); posts nothing itself.
    void resetRaid();

    // ---- money and purchase limits ----
    /// getReal for the "real" money type, else getMoney.
    int getMoneyOfType(int moneyType) const;
    /// The global store's offer of the template's pack that the player can pay for now, or null.
    const NpcItem* findAffordableStoreOffer(int itemTplId) const;
    int getPurchasesMade(const NpcItem& offer) const;
    /// "maxCnt" of the offer's group minus the purchases made; -1 without a group.
    int getPurchasesLeft(const NpcItem& offer) const;
    int getGroupPurchasesLeft(int groupId) const;
    double getPurchasePeriodEnd(const NpcItem& offer) const;
    const PropertyBag& getLoan() const { return m_data->m_loan; }
    int getMaxLoan() const { return m_data->m_maxLoan; }

    // ---- store purchase ----
    /// Buys count pieces of one offer unless its purchase group is used up (alert).
    bool checkPurchaseLimit(const NpcItem& offer, int count, const std::string& beltKey);
    /// Buys a basket: true when sent or waiting for the confirmation, false when refused (alert).
    bool purchase(const std::vector<PurchaseLine>& lines, const std::string& confirmText,
                  const std::string& beltKey);

    // ---- buffs, equipment and skills ----
    int getSkill(const std::string& name) const;
    bool hasBuffOfGroup(int group) const;
    bool hasBuffGroup(int group) const override { return hasBuffOfGroup(group); }
    bool hasInjury() const override;
    bool hasNoAssaultBuff() const;
    bool hasNoPartyBuff() const;
    int getMountIdFromBuffs() const;
    /// The first item of the collection worn in a slot matching the requested slot template
    /// (masks compared for equality); a default item when none.
    static ItemData findItemInSlot(int slotId, const std::string& place, const CpyItemsCL::Items& items);
    bool isHealerMechWorn() const;
    bool isMechanoidKind(int kindId) const;
    bool slotsSettingLacks(const std::string& group, const std::string& slot) const;
    bool hasFashion(int id) const;
    bool hasFashionBg(int id) const;
    /// Files the pending preset under its id, posts 231 {"id"} and clears the pending request.
    void onItemPresetEquipped();
    /// Count in the place of the first bag item of the template.
    int getBagItemCount(int itemTplId, const std::string& place) const override;

    // ---- accessors ----
    const std::map<int, BuffData>& getBuffs() const { return m_data->m_buffs; }
    int getProfChangeCount() const { return m_data->m_profChangeCnt; }
    const UserLooks& getLooks() const { return m_data->m_looks; }
    const UserLooks& getPreviewLooks() const { return m_data->m_previewLooks; }
    /// The edited looks: the working copy the dress room changes.
    UserLooks& getPreviewLooks() { return m_data->m_previewLooks; }
    const BaseUser& getMarried() const { return m_data->m_married; }
    const std::vector<PropertyBag>& getMentors() const { return m_data->m_mentors; }
    const std::map<int, PropertyBag>& getMentorTickets() const { return m_data->m_mentorTickets; }
    const PropertyBag& getMode() const { return m_data->m_mode; }
    const UserMoneyBonus& getMoneyBonus() const { return m_data->m_moneyBonus; }
    const PropertyBag& getOnlineBonus() const { return m_data->m_onlineBonus; }
    /// Writable: a collected chest clears its "time" before the server answers.
    PropertyBag& getOnlineBonus() { return m_data->m_onlineBonus; }
    const std::map<int, int>& getMounts() const { return m_data->m_mounts; }
    const std::map<int, int>& getParts() const { return m_data->m_parts; }
    const PartyVO& getParty() const { return m_data->m_party; }
    const HeroRaid& getHeroRaid() const { return m_data->m_heroRaid; }
    const std::map<int, PropertyBag>& getItemPresets() const { return m_data->m_itemPresets; }
    const FightResultsCL& getFightResults() const { return m_data->m_fightResults; }
    FightResultsCL& getFightResults() { return m_data->m_fightResults; }
    const std::map<std::string, double>& getSkills() const { return m_data->m_skills; }
    const std::vector<int>& getBook() const { return m_data->m_book; }
    const std::vector<PropertyBag>& getUserTracking() const { return m_data->m_userTracking; }
    const core::Amf& getStoreSettings() const { return m_data->m_storeSettings; }
    const core::Amf& getTutorialsSetting() const { return m_data->m_tutorialsSetting; }
    core::Amf& getTutorialsSetting() { return m_data->m_tutorialsSetting; }
    const core::Amf& getGlobalSettings() const { return m_data->m_globalSettings; }
    const std::set<const UserHouse*>& getLongRentedHouses() const { return m_data->m_longRentedHouses; }
    /// Takes one record out of the long-rented set once its warning was given.
    void forgetLongRentedHouse(const UserHouse* record) { m_data->m_longRentedHouses.erase(record); }
    int getEventFollowTarget() const { return m_data->m_eventFollowTarget; }
    bool isTrading() const { return m_data->m_tradeOpen; }
    const std::map<int, UserQueue>& getQueues() const { return m_data->m_queues; }
    const UserQueue* findQueue(int id) const;
    const std::map<int, PropertyBag>& getRecipes() const { return m_data->m_recipes; }
    const PropertyBag* findRecipe(int id) const;
    const std::map<int, TaskVO>& getTasks() const { return m_data->m_tasks; }
    const TaskVO* findTask(int id) const;
    const Bag& getBag() const { return m_data->m_bag; }
    Bag& getBag() { return m_data->m_bag; }
    const DockVO& getDock() const { return m_data->m_dock; }
    DockVO& getDock() { return m_data->m_dock; }
    const DragonVO& getDragon() const { return m_data->m_dragon; }
    DragonVO& getDragon() { return m_data->m_dragon; }
    const BgVO& getBattleground() const { return m_data->m_battleground; }

    // ---- farm points and clan queries ----
    using FarmPointMap = std::map<int, std::shared_ptr<UserFarmPointVO>>;
    const FarmPointMap& getFarmPoints() const;
    std::shared_ptr<UserFarmPointVO> findFarmPoint(int id) const;
    const FarmPointMap& getAreaFarmPoints() const;
    std::shared_ptr<UserFarmPointVO> findAreaFarmPoint(int id) const;
    /// The first clan (area) farm point whose own id is the id.
    std::shared_ptr<UserFarmPointVO> findClanFarmPoint(int id) const;
    std::shared_ptr<UserFarmPointVO> findClanAreaFarmPoint(int id) const;
    bool hasClanFarmPointState(int id) const;
    /// Distinct ids of active points.
    int countActiveFarmPoints() const;
    int countActiveClanSidiansFarmPoints() const;
    /// The clan's points of the running clan war (each id once).
    int countClanWarFarmPoints() const;
    /// The player's clan is at war: a clan, a war record with an id and its war started.
    bool isClanAtWar() const;
    /// Points whose area lies on the map and that pass the predicate.
    int countFarmPointsOnMap(const FarmPointMap& points, int mapId,
                             const std::function<bool(const UserFarmPointVO&)>& predicate) const;
    /// The count the map button shows for the main map or the seaport map, by the world map's
    /// filter boxes; 0 for another map.
    int countMapFarmPoints(int mapId) const;
    /// The found points that are ready or fought over; the flags are only ever set.
    std::map<int, UserFarmPointVO*> collectClanFarmPoints(std::vector<int> ids, bool& ready, bool& defended,
                                                          bool& challenged, bool& open) const;
    std::map<int, UserFarmPointVO*> collectClanAreaFarmPoints(std::vector<int> ids, bool& ready,
                                                              bool& defended, bool& challenged,
                                                              bool& open) const;
    /// The player's points that are ready or fought over, by template area.
    std::map<int, FarmPointMap> groupFarmPointsByArea() const;
    /// Areas of the player's growing points of that farm.
    std::set<int> getGrowingFarmAreas(int farmId) const;
    /// The template's "farmId" is the "farm" constant "clanWar" / "lighthouse" / "sidians".
    bool isClanWarFarmPoint(int farmPointId) const;
    bool isLighthouseFarmPoint(int farmPointId) const;
    bool isSidiansFarmPoint(int farmPointId) const;
    /// Some point of that farm kind yields the item as its resource.
    bool isClanWarResourceItem(int itemTplId) const;
    bool isSidiansResourceItem(int itemTplId) const;
    /// Reputation points still lacking for the rank of that quality; never negative.
    int getReputationShortfall(const Reputation* reputation, int quality) const;
    int getFarmPointReputationShortfall(const FarmPoint* point) const;
    /// The resource rank's points minus the player's; negative once the player has more.
    int getFarmResourceReputationBalance(const FarmPoint* point) const;
    /// The clan member of that nick (the player when the nick is empty) is the leader or has a
    /// role listing the permission (whatever its value). Nicks are compared exactly.
    bool hasClanPermission(const std::string& nick, const std::string& permission) const;
    /// The same for the player's own nick.
    bool hasClanPermission(const std::string& permission) const;
    bool isClanWarDeclared() const;

    // ---- timed values and look-ups ----
    /// Agility fills linearly from 0 at agilT0 to "maxAgil" (truncated) at agilT1 (server time).
    double getAgility() const;
    double getAgilT1() const { return m_data->m_agilT1; }
    /// The same for instant agility and "maxInstAgil".
    double getInstAgility() const;
    double getInstantKillTime() const { return m_data->m_instantKillTime; }
    /// The template of the player's area; null when absent.
    const Area* getCurrentArea() const;
    /// "quality" of the rank the player holds in the reputation of the farm's profession; -1
    /// when the farm, profession, reputation or a reached rank is missing.
    int getFarmReputationQuality(const Farm* farm) const;
    /// The "bag" counts of every item of the badge's template; 0 for an unknown badge.
    int getBadgeCount(int badgeId) const;
    /// The stored "fight_spells_disabled" entry of the spell; false when absent or not a map.
    bool isSpellDisabled(int spellId) const;
    /// The first buff (key order) of that item template; null when none.
    const BuffData* findBuffByItemTpl(int itemTplId) const;
    /// Some entry of the mounts holds the id (keys not compared).
    bool hasMount(int mountId) const override;
    /// The id of the dock's ship of the player's ship crew party; empty when none.
    std::string getPartyShipId() const;

    // ---- equipping items ----
    /// Checks whether the item may go where its template says and sends "equipShip" or
    /// "itemToSlots", or shows one alert.
    void equipItem(const ItemData& item);
    /// The only class item worn in the slot's place ("slots", or "dragonform" for a dragonform
    /// slot) occupies this slot.
    bool replacesSoleTrendItem(const Slot& slot) const;
    /// Item template -> dragonform slot mask of each item the dragonform wears; true when one
    /// of the masks meets the dragonform's weapon mask.
    bool collectDragonformSlots(std::map<int, int>& out) const;
    /// The item worn in the slot (the selected mount's for a mount slot); empty when none.
    ItemData getWornItemForSlot(int slotId) const;
    /// Sends "setAutoUse" unless the template is flagged already.
    void setAutoUse(int itemTplId);
    /// A flagged template loses its first entry, posts 160, then "unsetAutoUse" is sent.
    void unsetAutoUse(int itemTplId);
    /// False (nothing sent or kept) while a preset request is pending, for id 0 or when refused;
    /// otherwise the preset waits for its reply under the command's number.
    bool equipItemPreset(const PropertyBag& preset);

private:
    /// The user model's own rows of the server event table (handleServerEvent, before the families).
    void applyServerEventRow(const std::shared_ptr<BaseEvent>& event);
    /// "setFashion" reply: the pending request is matched by its sequence number.
    void onSetFashionReply(const BaseEvent& reply);
    /// After a confirmed belt purchase: an alert when the first line's item does not fit the belt.
    void warnIfBeltOverfilled(const PurchaseRecord& firstLine);
    /// Rows of handleSocialEvents; each is true when the event was one of its own.
    bool handleFriendAndRaidEvents(const std::shared_ptr<BaseEvent>& event);
    bool handlePartyAndMentorsEvents(const std::shared_ptr<BaseEvent>& event);
    bool handleAccountAndChatEvents(const std::shared_ptr<BaseEvent>& event);
    /// The system chat line of a gag set or lifted, on the chat panel's current channel.
    void showGagLine(const std::string& text, const std::string& reason);
    /// Clan rows of handleClanAndTradeEvents; true when the event was one of them.
    bool handleClanEvents(const std::shared_ptr<BaseEvent>& event);
    /// Trade, user-tracking and area farm point rows of handleClanAndTradeEvents.
    bool handleTradeEvents(const std::shared_ptr<BaseEvent>& event);
    /// Item, buff, attribute and progress rows of handleItemAndProgressEvents.
    bool handleItemEvents(const std::shared_ptr<BaseEvent>& event);
    /// "addAttr": the increments, the reputation ranks they reach and a running NPC action.
    void applyAttrIncrements(const AmfMap<int>& increments);
    /// "itemInfo": the bag item, the broken notice, expiry tracking and the belt refill counts.
    void applyBagItemInfo(const std::shared_ptr<ItemInfo>& info);
    /// "itemDrop": the bag item goes (kept among the items lost while a fight runs).
    void dropBagItem(const std::string& id);
    /// The achievement's notification, unless its template is missing or not available.
    void showAchievementNotice(int achievementId);
    /// Battle queue, farm point, dice and journal rows of handleItemAndProgressEvents.
    bool handleQueueAndFarmEvents(const std::shared_ptr<BaseEvent>& event);
    /// The point's template belongs to the "clanWar", "sidians" or "lighthouse" farm: it is kept
    /// in the clan record's maps.
    bool isClanFarmKind(int farmPointId) const;
    /// The kept point of that id reads the record again; a new one is made from it.
    static void putFarmPoint(std::map<int, std::shared_ptr<UserFarmPointVO>>& points, int id,
                             const PropertyBag& record);
    /// The generic reply notice (bus 18) that ends the item and progress family.
    void postReplyNotice(const BaseEvent& reply);

    std::unique_ptr<Data> m_data;
};
