#pragma once
// The fight model: the state of the current fight. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventDispatcher.h"
#include "modules/fight/FightUsers.h"

class ItemTpl;

/// Dispatches kFightResults (68) to its listeners: {"type": "fightresults", "vo": FightResultVO};
/// kFightStateRead (74) when part of the fight state changed, and kFightFinished (76).
class FightModel : public EventDispatcher {
public:
    static FightModel* getInstance();

    /// A fight is loaded and not finished.
    bool isInProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    /// The fight commands run: a fight is loaded (the in-progress flag for now).
    bool isActive() const { return m_inProgress; }
    /// The queues of the commands that act on the fighter: its pair's queue once the pairs are
    /// known, the fallback until then.
    std::list<std::string> getQueueNamesFor(int persId, const std::list<std::string>& fallback) const {
        (void)persId;
        return fallback;
    }

    /// The fighters of the current fight.
    FightUsers& getUsers() { return m_users; }
    const FightUsers& getUsers() const { return m_users; }

    /// The fight's finish command was made.
    bool isFinishAnnounced() const { return m_finishAnnounced; }
    void setFinishAnnounced(bool value) { m_finishAnnounced = value; }

    /// Pieces of the item template that the player's own fighter holds (its items are keyed by
    /// the decimal template id); 0 outside a fight or when absent.
    int getOwnFighterItemCount(int itemTplId) const {
        auto it = m_ownFighterItems.find(std::to_string(itemTplId));
        return it == m_ownFighterItems.end() ? 0 : it->second;
    }
    void setOwnFighterItems(std::map<std::string, int> items) { m_ownFighterItems = std::move(items); }
    /// The player's own fighter: the fighter of the id set with setMyUserId; empty when none.
    std::shared_ptr<FightUserVO> getMyUser() const { return m_users.findUser(m_myUserId); }
    int getMyUserId() const { return m_myUserId; }
    /// The fighter is the player's own fighter.
    bool isMe(const FightUserVO& user) const { return m_myUserId != 0 && user.getId() == m_myUserId; }
    void setMyUserId(int persId) { m_myUserId = persId; }
    /// The fighter id of the player's opponent in the player's own duel; 0 when none.
    int getMyOpponentId() const { return m_myOpponentId; }
    void setMyOpponentId(int persId) { m_myOpponentId = persId; }
    /// The fighter is one of the player's own duel on the screen: the player or the opponent.
    bool isInMyPair(int persId) const {
        auto user = m_users.findUser(persId);
        return user && (isMe(*user) || (m_myOpponentId != 0 && persId == m_myOpponentId));
    }
    /// Makes the fighter the player's target ("fightSetTarget" with its id and team); nothing once
    /// the finish was announced or for no fighter. The requests are kept (fighter id and team)
    /// until the fight command queue files them; cleared by reset.
    void selectTarget(const std::shared_ptr<FightUserVO>& user) {
        if (m_finishAnnounced || !user) return;
        m_targetRequests.emplace_back(user->getId(), user->getTeam());
    }
    const std::vector<std::pair<int, int>>& getTargetRequests() const { return m_targetRequests; }
    /// Spell group id -> the round until which the group is blocked.
    const std::map<int, int>& getSpellCd() const { return m_spellCd; }
    /// Replaces the cooldown table and dispatches 74.
    void setSpellCd(std::map<int, int> table);
    /// The template of the item whose cast is still running; 0 when none.
    int getCastItemTplId() const { return m_castItemTplId; }
    /// Stores the template and dispatches 74 (the cast is part of the fight state).
    void setCastItemTplId(int itemTplId);
    /// Starts using the item's spell (test mode only asks whether it could); false while the
    /// fight screen that chooses targets is not there.
    bool selectSpellTarget(const std::string& itemId, const ItemTpl* tpl, const std::string& place,
                           bool test);
    /// The item uses asked of selectSpellTarget (item id and place), in order; cleared by reset.
    const std::vector<std::pair<std::string, std::string>>& getSpellTargetRequests() const {
        return m_spellTargetRequests;
    }

    /// The current fight's id and its "vars" (undefined outside a fight).
    const std::string& getId() const { return m_id; }
    void setId(const std::string& id) { m_id = id; }
    const core::Amf& getVars() const { return m_vars; }
    void setVars(const core::Amf& vars) { m_vars = vars; }
    /// "vars" has "tournament" 1 and, unless anyRound, a "round" above 0.
    bool readTournament(bool anyRound) const {
        if (m_vars.get("tournament").toInt() != 1) return false;
        return anyRound || m_vars.get("round").toInt() > 0;
    }

    /// 1 when a full user state arrived during the fight (read when the fight finishes).
    int getUserStateReloaded() const { return m_userStateReloaded; }
    void setUserStateReloaded(int value) { m_userStateReloaded = value; }

    /// The animation time a battle sprite still owed when it last advanced a step (seconds).
    float getAnimTimeCarry() const { return m_animTimeCarry; }
    void setAnimTimeCarry(float seconds) { m_animTimeCarry = seconds; }

    /// The fight's graph point id and its area ids (the arena's area wins when non-zero); 0 when
    /// unknown.
    int getGraphPointId() const { return m_graphPointId; }
    void setGraphPointId(int id) { m_graphPointId = id; }
    int getAreaId() const { return m_areaId; }
    void setAreaId(int id) { m_areaId = id; }
    int getArenaAreaId() const { return m_arenaAreaId; }
    void setArenaAreaId(int id) { m_arenaAreaId = id; }

    /// Clears all fight properties.
    void reset() {
        m_id.clear();
        m_graphPointId = 0;
        m_areaId = 0;
        m_arenaAreaId = 0;
        m_vars = core::Amf();
        m_inProgress = false;
        m_finishAnnounced = false;
        m_ownFighterItems.clear();
        m_userStateReloaded = 0;
        m_users.clear();
        m_spellCd.clear();
        m_castItemTplId = 0;
        m_myUserId = 0;
        m_myOpponentId = 0;
        m_spellTargetRequests.clear();
        m_targetRequests.clear();
    }

private:
    FightModel() = default;

    std::string m_id;
    int m_graphPointId = 0;
    int m_areaId = 0;
    int m_arenaAreaId = 0;
    core::Amf m_vars;
    bool m_inProgress = false;
    bool m_finishAnnounced = false;
    std::map<std::string, int> m_ownFighterItems;  // the own fighter's items by template id
    int m_userStateReloaded = 0;
    FightUsers m_users;
    float m_animTimeCarry = 0.f;
    std::vector<std::pair<std::string, std::string>> m_spellTargetRequests;
    std::map<int, int> m_spellCd;  // spell group -> blocked until that round
    int m_castItemTplId = 0;
    int m_myUserId = 0;
    int m_myOpponentId = 0;
    std::vector<std::pair<int, int>> m_targetRequests;  // fighter id, team
};
