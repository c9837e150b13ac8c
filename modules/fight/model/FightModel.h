#pragma once
// The fight model: the one store of the fight the player is in (or watches), reused from fight
// to fight and cleared by reset. The fight commands write it from the server's fight events;
// the fighters live in its FightUsers. Events dispatched on the model (not the bus) are named in
// core/events/BusEventIds.h. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventDispatcher.h"
#include "modules/fight/model/FightFinishVO.h"
#include "modules/fight/model/FightUsers.h"

class BaseEvent;
class Char;
class CharPair;
class ItemTpl;

class FightModel : public EventDispatcher {
public:
    static FightModel* getInstance();
    ~FightModel() override;

    // ---- the properties, in order ----
    virtual const std::string& getId() const { return m_id; }
    virtual void setId(const std::string& value) { m_id = value; }
    virtual const std::string& getTitle() const { return m_title; }
    virtual void setTitle(const std::string& value) { m_title = value; }
    /// The server event type of the own fighter's last turn event (26 waits, 27 acts, 33 no
    /// opponent).
    virtual const int& getFightMode() const { return m_fightMode; }
    virtual void setFightMode(const int& value) { m_fightMode = value; }
    virtual const int& getOppFightMode() const { return m_oppFightMode; }
    virtual void setOppFightMode(const int& value) { m_oppFightMode = value; }
    virtual const core::Amf& getVars() const { return m_vars; }
    virtual void setVars(const core::Amf& value) { m_vars = value; }
    virtual const core::Amf& getBgInfo() const { return m_bgInfo; }
    virtual void setBgInfo(const core::Amf& value) { m_bgInfo = value; }
    virtual int getAreaId() const { return m_areaId; }
    virtual void setAreaId(int value) { m_areaId = value; }
    virtual int getArenaAreaId() const { return m_arenaAreaId; }
    virtual void setArenaAreaId(int value) { m_arenaAreaId = value; }
    virtual int getAssaultId() const { return m_assaultId; }
    virtual void setAssaultId(int value) { m_assaultId = value; }
    virtual int getLevel() const { return m_level; }
    virtual void setLevel(int value) { m_level = value; }
    /// The persId of the player's own fighter (kept by reset).
    virtual int getMyUserId() const { return m_myUserId; }
    virtual void setMyUserId(int value) { m_myUserId = value; }
    /// The own fighter's team (kept by reset).
    virtual int getTeam() const { return m_team; }
    virtual void setTeam(int value) { m_team = value; }
    virtual int getAuxValue1() const { return m_auxValue1; }
    virtual void setAuxValue1(int value) { m_auxValue1 = value; }
    virtual int getOppEscapeCount() const { return m_oppEscapeCount; }
    virtual void setOppEscapeCount(int value) { m_oppEscapeCount = value; }
    /// -1 for a closed fight, else the number the server gave (0).
    virtual int getClosed() const { return m_closed; }
    virtual void setClosed(int value) { m_closed = value; }
    virtual int getAuxValue2() const { return m_auxValue2; }
    virtual void setAuxValue2(int value) { m_auxValue2 = value; }
    /// The server time at which the current turn ends.
    virtual double getRemainedUntil() const { return m_remainedUntil; }
    /// Stores the server time now plus the seconds.
    virtual void setRemained(double seconds);
    virtual bool isNoUnbind() const { return m_noUnbind; }
    virtual void setNoUnbind(bool value) { m_noUnbind = value; }
    virtual bool isFinished() const { return m_finished; }
    virtual void setFinished(bool value) { m_finished = value; }
    /// A fight state was read: the fight's commands run.
    virtual bool isActive() const { return m_active; }
    virtual void setActive(bool value) { m_active = value; }
    virtual bool isPvp() const { return m_pvp; }
    virtual void setPvp(bool value) { m_pvp = value; }
    virtual bool isFreeAssault() const { return m_freeAssault; }
    virtual void setFreeAssault(bool value) { m_freeAssault = value; }
    virtual bool isNotClosable() const { return m_notClosable; }
    virtual void setNotClosable(bool value) { m_notClosable = value; }
    virtual bool isNoDragonSwitch() const { return m_noDragonSwitch; }
    virtual void setNoDragonSwitch(bool value) { m_noDragonSwitch = value; }
    virtual bool isEpic() const { return m_epic; }
    virtual void setEpic(bool value) { m_epic = value; }
    /// A human fighter other than the player's person is on the own team.
    virtual bool isAllyPresent() const { return m_allyPresent; }
    virtual void setAllyPresent(bool value) { m_allyPresent = value; }
    virtual bool isDragonSwitchPending() const { return m_dragonSwitchPending; }
    virtual void setDragonSwitchPending(bool value) { m_dragonSwitchPending = value; }
    /// The fight's finish arrived.
    virtual bool isFinishAnnounced() const { return m_finishAnnounced; }
    virtual void setFinishAnnounced(bool value) { m_finishAnnounced = value; }
    /// The template of the item whose cast is still running; 0 when none.
    virtual int getCastItemTplId() const { return m_castItemTplId; }
    virtual void setCastItemTplId(int value) { m_castItemTplId = value; }
    /// 1 when a full user state arrived during the fight (read when the fight finishes).
    virtual int getUserStateReloaded() const { return m_userStateReloaded; }
    virtual void setUserStateReloaded(int value) { m_userStateReloaded = value; }
    /// The animation time a battle sprite still owed when it last advanced a step (seconds).
    virtual float getAnimTimeCarry() const { return m_animTimeCarry; }
    virtual void setAnimTimeCarry(float value) { m_animTimeCarry = value; }
    /// The player's person fighter.
    virtual const std::shared_ptr<FightUserVO>& getPersUser() const { return m_persUser; }
    virtual void setPersUser(const std::shared_ptr<FightUserVO>& value) { m_persUser = value; }
    /// The own fighter: the person, or the dragon while the player fights as the dragon.
    virtual const std::shared_ptr<FightUserVO>& getMyUser() const { return m_myUser; }
    virtual void setMyUser(const std::shared_ptr<FightUserVO>& value) { m_myUser = value; }
    virtual const std::shared_ptr<FightUserVO>& getObservedUser() const { return m_observedUser; }
    virtual void setObservedUser(const std::shared_ptr<FightUserVO>& value) { m_observedUser = value; }
    virtual const std::shared_ptr<FightUserVO>& getAllyTarget() const { return m_allyTarget; }
    virtual void setAllyTarget(const std::shared_ptr<FightUserVO>& value) { m_allyTarget = value; }
    virtual const std::shared_ptr<FightUserVO>& getEnemyTarget() const { return m_enemyTarget; }
    virtual void setEnemyTarget(const std::shared_ptr<FightUserVO>& value) { m_enemyTarget = value; }
    /// Kept by reset.
    virtual const FightFinishVO& getFinishInfo() const { return m_finishInfo; }
    /// Copies the winner, then marks the fight finished.
    virtual void setFinishInfo(const FightFinishVO& value);
    /// Kept by reset.
    virtual const std::map<int, int>& getNextStands() const { return m_nextStands; }
    virtual void setNextStands(const std::map<int, int>& value) { m_nextStands = value; }
    /// Spell group -> the round until which the group is blocked (kept by reset).
    virtual const std::map<int, int>& getSpellCd() const { return m_spellCd; }
    virtual void setSpellCd(const std::map<int, int>& value) { m_spellCd = value; }

    // ---- readers ----
    /// The full fight state (the fightState object).
    void readPersList(const core::Amf& state);
    void readFightInfo(const core::Amf& info);
    void readPersSelf(const core::Amf& self);
    void readPersDragon(const core::Amf& dragon);
    /// Reads the own fighter's pair state.
    void readPairState();
    /// An attackWait (26) or attackNow (27) event; elapsed seconds are taken off "remained".
    void applyFightMode(const std::shared_ptr<BaseEvent>& event, double elapsed, bool silent);
    /// A newRound object.
    void setUserRound(const core::Amf& round);
    /// An observed-fighter object; byId looks the fighter up by "id" instead of reading it.
    void setObserved(const core::Amf& object, bool byId);
    /// A target entry; notify dispatches 87.
    void readTarget(const core::Amf& entry, bool notify);
    /// The targets of the own fighter's pair state ("trg").
    void readOwnTargets();
    /// The player fights as the person again.
    void onResurrect();
    /// A persList object replaces the fighters.
    void readUsersList(const core::Amf& list);
    /// Store the counters and dispatch 39.
    void setFightStats(int dmg, int killedUsers);
    void setDmg(int dmg);
    void setKilledUsers(int killedUsers);
    int getDmg() const { return m_dmg; }
    int getKilledUsers() const { return m_killedUsers; }
    /// The two duels of the scene (held weakly).
    void setPairs(const std::shared_ptr<CharPair>& pair1, const std::shared_ptr<CharPair>& pair2);

    // ---- queries ----
    /// A fight is active and not finished.
    bool isInProgress() const { return isActive() && !isFinished(); }
    bool isMe(int persId) const { return persId == getMyUserId(); }
    bool isMe(const FightUserVO& user) const { return isMe(user.getId()); }
    FightUsers& getUsers() { return m_users; }
    const FightUsers& getUsers() const { return m_users; }
    /// The own fighter's opponent; empty without one.
    std::shared_ptr<FightUserVO> getMyOpponent() const;
    /// The id of getMyOpponent; 0 without one.
    int getMyOpponentId() const;
    std::shared_ptr<FightUserVO> getObservedOpponent() const;
    bool isMyOpponentId(int persId) const;
    bool isObservedOpponentId(int persId) const;
    /// The fighter is the base fighter's announced or pending opponent.
    bool isInPairOf(const std::shared_ptr<FightUserVO>& base, const std::shared_ptr<FightUserVO>& user) const;
    bool isInMyPair(int persId) const;
    bool isInObservedPair(int persId) const;
    /// The queues of a command about the fighter: "fpair1" in the own pair, else "fpair2" in
    /// the observed pair, else the fallback.
    std::list<std::string> getQueueNamesFor(int persId, const std::list<std::string>& fallback) const;
    /// "vars" has "tournament" 1 and, unless anyRound, a "round" above 0.
    bool readTournament(bool anyRound) const;
    std::shared_ptr<CharPair> getPair1() const { return m_pair1.lock(); }
    /// The node of the observed duel on the fighter's side; empty without the pair.
    std::shared_ptr<Char> getPlaceInPair2(const std::shared_ptr<FightUserVO>& user) const;
    /// The own fighter's fight graph point; 0 without one.
    int getGraphPointId() const;

    // ---- actions ----
    /// Clears the model for the next fight.
    void reset();
    /// Makes the fighter the player's target: files "fightSetTarget" (no queue names, urgent) with
    /// its id and team, or with persId 0 and its team when it already is that side's target.
    /// Nothing once the finish was announced or for no fighter.
    void selectTarget(const std::shared_ptr<FightUserVO>& user);
    /// Whether the spell (its template) can be cast now from the source (its key and source type
    /// name: "book", "personal", "dragonform", "bag", "moroksBelt" or a belt place) at the target
    /// its target type picks; unless check-only (and before the finish), also files the
    /// "castSpell" in "foremost". The client's checks are a convenience: the server decides.
    bool selectSpellTarget(const std::string& key, const ItemTpl* tpl, const std::string& srcTypeName,
                           bool checkOnly);

    // ---- spell state ----
    struct SpellGroupState {
        int cooldown = 0;
        double costFactor = 1.0;
    };
    /// The groups of "spellGroups", each with cooldown 0 and cost factor 1.
    void resetSpellGroups();
    /// 1.0 for a group that is not known.
    double getSpellGroupFactor(int groupId) const;
    /// The round until which the group is blocked; 0 for a group that is not known.
    int getSpellGroupCooldown(int groupId) const;
    /// For a known group only.
    void setSpellGroupFactor(int groupId, double factor);
    /// A known group's cooldown becomes the larger of the two.
    void raiseSpellGroupCooldown(int groupId, int cooldown);
    const std::map<int, SpellGroupState>& getSpellGroups() const { return m_spellGroups; }
    /// The own fighter may cast from the source again; files the item status refresh.
    void addSpellSourceKey(const std::string& key);
    /// The own fighter may no longer cast from the source of the key (or, without it, from the
    /// source kept for the item template); files the item status refresh when one went.
    void removeSpellSource(const std::string& key, int itemTplId);
    bool hasSpellSourceKey(const std::string& key) const { return m_spellSourceKeys.count(key) != 0; }
    /// The spell part of "persSelf": the source keys, the belt, moroks-belt and bag counts the
    /// fight reports, the cooldowns, the cost factors and the personal sources.
    void applySpellSources(const core::Amf& self);
    /// Adds the delta to the bag item's count in the place, clamped to the int range.
    static void addToBagPlace(const std::string& key, const std::string& place, long long delta);
    /// The bottom panel's belts and the character window's bag show the counts again.
    void refreshBagViews();
    /// Addition for inspection: the refreshes asked so far.
    int getBagViewRefreshes() const { return m_bagViewRefreshes; }

    /// Pieces of the item template that the player's own fighter holds (its items are keyed by
    /// the decimal template id); 0 outside a fight or when absent.
    int getOwnFighterItemCount(int itemTplId) const {
        auto it = m_ownFighterItems.find(std::to_string(itemTplId));
        return it == m_ownFighterItems.end() ? 0 : it->second;
    }
    void setOwnFighterItems(std::map<std::string, int> items) { m_ownFighterItems = std::move(items); }

    /// Files the refresh of the player's items and spells (no flags, no queue names).
    static void fileItemStatus();

private:
    FightModel() = default;

    int m_dmg = 0;
    int m_killedUsers = 0;
    int m_bagViewRefreshes = 0;
    std::string m_id;
    std::string m_title;
    int m_fightMode = 0;
    int m_oppFightMode = 0;
    core::Amf m_vars;
    core::Amf m_bgInfo;
    int m_areaId = 0;
    int m_arenaAreaId = 0;
    int m_assaultId = 0;
    int m_level = 0;
    int m_myUserId = 0;
    int m_team = 0;
    int m_auxValue1 = 0;
    int m_oppEscapeCount = 0;
    int m_closed = 0;
    int m_auxValue2 = 1;
    double m_remainedUntil = 0.0;
    bool m_noUnbind = false;
    bool m_finished = false;
    bool m_active = false;
    bool m_pvp = false;
    bool m_freeAssault = false;
    bool m_notClosable = false;
    bool m_noDragonSwitch = false;
    bool m_epic = false;
    bool m_allyPresent = false;
    bool m_dragonSwitchPending = false;
    bool m_finishAnnounced = false;
    int m_castItemTplId = 0;
    int m_userStateReloaded = 0;
    float m_animTimeCarry = 0.f;
    std::shared_ptr<FightUserVO> m_persUser;
    std::shared_ptr<FightUserVO> m_myUser;
    std::shared_ptr<FightUserVO> m_observedUser;
    std::shared_ptr<FightUserVO> m_allyTarget;
    std::shared_ptr<FightUserVO> m_enemyTarget;
    FightFinishVO m_finishInfo;
    std::map<int, int> m_nextStands;
    std::map<int, int> m_spellCd;
    std::map<int, SpellGroupState> m_spellGroups;

    std::weak_ptr<CharPair> m_pair1;
    std::weak_ptr<CharPair> m_pair2;
    FightUsers m_users;
    std::map<std::string, bool> m_spellSourceKeys;
    std::map<int, std::string> m_sourceKeysByTpl;

    std::map<std::string, int> m_ownFighterItems;  // the own fighter's items by template id
};
