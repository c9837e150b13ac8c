#pragma once
// The sea-fight model: the state of the current sea battle, read from the server's sea-fight
// events, with the battle's rules (new rounds, the end of a round's playback, repairs, the crew's
// controls by role, the player's taps on the scene). No setter notifies anyone. Main thread only.

#include <map>
#include <cstdint>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/events/EventListener.h"
#include "core/utils/ServerNumbers.h"
#include "modules/sea/fight/SeaFightRecords.h"
#include "records/AmfContainers.h"

namespace core {
class Amf;
}
struct SeaFightAmmoItem;

class SeaFightModel : public EventDispatcher, public EventListener {
public:
    using HoleMap = AmfLongMap<int>;
    using MapOfMaps = AmfLongMap<HoleMap>;
    using Parts = std::vector<int>;

    /// The model, made (and registered on the bus for the scene's taps) on first use; it lives
    /// until the process exits.
    static SeaFightModel* getInstance();
    ~SeaFightModel() override;

    // ---- the state, in declaration order ----
    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    /// The battle's template ("seaFightTpls"), 0 when none.
    virtual int getSeaFightTplId() const { return m_tplId; }
    virtual void setSeaFightTplId(int value) { m_tplId = value; }
    /// "started": not 0 once the battle has begun.
    virtual int getThird() const { return m_started; }
    virtual void setThird(int value) { m_started = value; }
    /// "finished": not 0 once the battle is over.
    virtual int getFourth() const { return m_finished; }
    virtual void setFourth(int value) { m_finished = value; }
    virtual bool isLastRound() const { return m_lastRound; }
    virtual void setLastRound(bool value) { m_lastRound = value; }
    virtual int getRound() const { return m_round; }
    virtual void setRound(int value) { m_round = value; }
    virtual double getNewRoundTime() const { return m_newRoundTime; }
    virtual void setNewRoundTime(double value) { m_newRoundTime = value; }
    /// The player's team, 1 or 2.
    virtual int getTeam() const { return m_team; }
    virtual void setTeam(int value) { m_team = value; }
    virtual int getPhaseId() const { return m_phaseId; }
    virtual void setPhaseId(int value) { m_phaseId = value; }
    /// The captain's turn this round; 0 = none yet.
    virtual int getTurnWay() const { return m_turnWay; }
    virtual void setTurnWay(int value) { m_turnWay = value; }
    /// The player's index within his role (a gunner's gun).
    virtual int getRoleIndex() const { return m_roleIndex; }
    virtual void setRoleIndex(int value) { m_roleIndex = value; }
    virtual int getCaptainRoleId() const { return m_captainRoleId; }
    virtual void setCaptainRoleId(int value) { m_captainRoleId = value; }
    virtual int getGunnerRoleId() const { return m_gunnerRoleId; }
    virtual void setGunnerRoleId(int value) { m_gunnerRoleId = value; }
    virtual int getDefenderRoleId() const { return m_defenderRoleId; }
    virtual void setDefenderRoleId(int value) { m_defenderRoleId = value; }
    virtual int getEngeneerRoleId() const { return m_engeneerRoleId; }
    virtual void setEngeneerRoleId(int value) { m_engeneerRoleId = value; }
    virtual int getShipMaxHp() const { return m_shipMaxHp; }
    virtual void setShipMaxHp(int value) { m_shipMaxHp = value; }
    /// The ammunition recommended to the gunner this round; -1 = none.
    virtual int getRecommendedAmmo() const { return m_recommendedAmmo; }
    virtual void setRecommendedAmmo(int value) { m_recommendedAmmo = value; }
    /// The enemy part recommended to the gunner this round; -1 = none.
    virtual int getRecommendedPart() const { return m_recommendedPart; }
    virtual void setRecommendedPart(int value) { m_recommendedPart = value; }
    /// id -> (ammunition id -> shells left).
    virtual MapOfMaps& getAmmo() { return m_ammo; }
    virtual void setAmmo(const MapOfMaps& value) { m_ammo = value; }
    /// team -> (hole index -> hole state 0..4).
    virtual MapOfMaps& getHoles() { return m_holes; }
    virtual void setHoles(const MapOfMaps& value) { m_holes = value; }
    /// team -> (hole index -> new state) made by this round's fires, applied at the round's end.
    virtual MapOfMaps& getPendingHoles() { return m_pendingHoles; }
    virtual void setPendingHoles(const MapOfMaps& value) { m_pendingHoles = value; }
    /// team -> hull points.
    virtual AmfLongMap<int>& getShipHp() { return m_shipHp; }
    virtual void setShipHp(const AmfLongMap<int>& value) { m_shipHp = value; }
    /// Enemy parts the player ordered fire at this round.
    virtual Parts& getFireParts() { return m_fireParts; }
    virtual void setFireParts(const Parts& value) { m_fireParts = value; }
    /// Own parts the player shielded this round.
    virtual Parts& getShieldParts() { return m_shieldParts; }
    virtual void setShieldParts(const Parts& value) { m_shieldParts = value; }
    virtual AmfLongMap<SeaFightRecommendationData>& getRecommendations() { return m_recommendations; }
    virtual void setRecommendations(const AmfLongMap<SeaFightRecommendationData>& value) { m_recommendations = value; }
    virtual AmfLongMap<SeaFightTeammateData>& getTeammates() { return m_teammates; }
    virtual void setTeammates(const AmfLongMap<SeaFightTeammateData>& value) { m_teammates = value; }
    /// For the captain: teammates without his recommendation this round.
    virtual AmfLongMap<SeaFightTeammateData>& getWaitingTeammates() { return m_waitingTeammates; }
    virtual void setWaitingTeammates(const AmfLongMap<SeaFightTeammateData>& value) { m_waitingTeammates = value; }
    /// team -> ship.
    virtual AmfLongMap<SeaFightShipData>& getShips() { return m_ships; }
    virtual void setShips(const AmfLongMap<SeaFightShipData>& value) { m_ships = value; }
    virtual bool isSceneReady() const { return m_sceneReady; }
    virtual void setSceneReady(bool value) { m_sceneReady = value; }
    virtual bool isStateApplied() const { return m_stateApplied; }
    virtual void setStateApplied(bool value) { m_stateApplied = value; }
    /// Item template id -> shells taken off the bag locally in this battle.
    virtual std::map<int, int>& getAmmoCorrections() { return m_ammoCorrections; }
    virtual void setAmmoCorrections(const std::map<int, int>& value) { m_ammoCorrections = value; }
    /// The ammunition of the player's last fire order this round; 0 = none.
    virtual int getOrderedAmmo() const { return m_orderedAmmo; }
    virtual void setOrderedAmmo(int value) { m_orderedAmmo = value; }

    // ---- shorthands over the state ----
    /// Under way: started and not finished.
    bool isInProgress() const { return m_started != 0 && m_finished == 0; }
    /// true: started 1, finished 0; false: started 0.
    void setInProgress(bool inProgress) {
        m_started = inProgress ? 1 : 0;
        if (inProgress) m_finished = 0;
    }
    bool isFinished() const { return m_finished != 0; }
    void setFinished(int value) { m_finished = value; }
    /// The shells of the item template taken off the bag in this battle, 0 when absent.
    int getAmmoCorrection(int itemTplId) const {
        auto it = m_ammoCorrections.find(itemTplId);
        return it == m_ammoCorrections.end() ? 0 : it->second;
    }
    void setItemCount(int itemTplId, int count) { m_ammoCorrections[itemTplId] = count; }

    // ---- the state's life ----
    /// Back to the empty state (recommendations -1); the crew's orders, recommendations,
    /// teammates, ships and pending holes stay for a later state of the same battle.
    void reset();
    /// Applies a state object (absent or null members leave their fields); a state of another
    /// battle ("id") first empties what reset keeps. The first state after a reset sets the
    /// real-shell bookkeeping up.
    void readState(const core::Amf& state);

    // ---- queries ----
    /// The player's "bgRoles" id in the battleground, 0 when none.
    int getMyRoleId() const;
    bool isCaptain() const;
    bool isGunner() const;
    bool isDefender() const;
    bool isEngineer() const;
    int getEnemyTeam() const { return Utils::clampedInteger<int>(3 - std::int64_t{m_team}); }
    int getShipHp(int team) const;
    int getOwnShipHp() const { return getShipHp(m_team); }
    int getEnemyShipHp() const { return getShipHp(getEnemyTeam()); }
    bool isTrueAmmo() const;
    bool isDefaultAmmo(int ammoId) const;
    /// The battle's ammunition by "order", then "id"; withoutDefault drops the default one.
    std::vector<const SeaFightAmmoItem*> getAmmoList(bool withoutDefault) const;
    /// The waiting teammates of that role, in key order.
    std::vector<SeaFightTeammateData> getWaitingTeammates(int roleId) const;
    void removeWaitingTeammate(int teammateId) { m_waitingTeammates.erase(teammateId); }
    void addFirePart(int part) { m_fireParts.push_back(part); }
    void addShieldPart(int part) { m_shieldParts.push_back(part); }
    /// Corrects the bag to the battle's shell counts (ammo[id]) and records the corrections.
    void reconcileAmmo();
    /// One shell of the ordered ammunition leaves the bag.
    void consumeAmmo();

    // ---- the rounds ----
    void startNewRound(const core::Amf& data);
    void queueFires(const core::Amf& teamFires, int firingTeam, HoleMap& targetPending);
    void applyDots(const AmfLongMap<int>& dots);
    void applyRoundHoles();
    void applyDamage(int team, int damage, bool silent);
    static void growHoles(HoleMap& holes);
    void mergeHoles(const HoleMap& pending, int team);
    void repairHole(int team, int hole);
    void showRoundBanner();
    void updateShips();
    /// The location screen has built the battle's scene.
    void onSceneReady();
    /// The scene's taps (266..269) and the shown turn control (271).
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onRecommendation(const core::Amf& data);
    void updateControls();
    void updateCaptainControls();

private:
    SeaFightModel();
    void dispatchHpChanged();
    bool hasRole(int roleId) const;

    int m_id = 0;
    int m_tplId = 0;
    int m_started = 0;
    int m_finished = 0;
    bool m_lastRound = false;
    int m_round = 0;
    double m_newRoundTime = 0.0;
    int m_team = 0;
    int m_phaseId = 0;
    int m_turnWay = 0;
    int m_roleIndex = 0;
    int m_captainRoleId = 0;
    int m_gunnerRoleId = 0;
    int m_defenderRoleId = 0;
    int m_engeneerRoleId = 0;
    int m_shipMaxHp = 0;
    int m_recommendedAmmo = -1;
    int m_recommendedPart = -1;
    MapOfMaps m_ammo;
    MapOfMaps m_holes;
    MapOfMaps m_pendingHoles;
    AmfLongMap<int> m_shipHp;
    Parts m_fireParts;
    Parts m_shieldParts;
    AmfLongMap<SeaFightRecommendationData> m_recommendations;
    AmfLongMap<SeaFightTeammateData> m_teammates;
    AmfLongMap<SeaFightTeammateData> m_waitingTeammates;
    AmfLongMap<SeaFightShipData> m_ships;
    bool m_sceneReady = false;
    bool m_stateApplied = false;
    std::map<int, int> m_ammoCorrections;
    int m_orderedAmmo = 0;
    /// The "id" of the last state read: a state of another battle drops the kept fields.
    int m_lastStateId = 0;
};
