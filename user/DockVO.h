#pragma once
// The clan's ship dock as the player's model holds it: the dock's state, its ships, the ships
// seen at sea and the invitations to board. The server keeps it current with the dock events
// (handleServerEvent); each change is announced on the bus (233 to 244). While the player's
// decline of an invitation waits for its reply the dock listens for reply notices (bus 18).

#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/events/EventListener.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/UserRecords.h"

class BaseEvent;
struct ShipIngredient;

/// An invitation aboard: 0 ship id string, 1 area id int, 2 the inviting clan BaseUser::Clan,
/// 3 title string.
struct ShipInviteData : records::BagRecord {};

/// A foreign ship seen at sea.
class ShipDetectedVO final {
public:
    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual int getKind() const { return m_kind; }
    virtual void setKind(int value) { m_kind = value; }
    virtual int getCargoLoaded() const { return m_cargoLoaded; }
    virtual void setCargoLoaded(int value) { m_cargoLoaded = value; }

private:
    int m_id = 0;
    int m_kind = 0;
    int m_cargoLoaded = 0;
};

/// One ship of the dock. A state name missing from the seaport's "shipStates" matches no state.
class ShipVO final {
public:
    /// Reads a ship record (the fields of "shipInfo") through the setters; the buffs are
    /// re-keyed by their "id" and the next template is found afresh.
    void readFromRecord(const PropertyBag& record);
    /// Updates the item of the record's id from an item record, or stores a new one.
    void applyItemInfo(const PropertyBag& itemRecord);

    // ---- states ----
    bool isNotIdle() const;
    bool isIdle() const { return !isNotIdle(); }
    bool isConstructing() const;
    bool isRepairing() const;
    bool isSailing() const;
    /// The first state name (name order) of the state value; empty when none.
    std::string getStateName() const;
    bool isAtDock() const;
    /// The ship belongs to the player's dock.
    bool isOwn() const;

    // ---- the player's rights ----
    bool canManage() const;
    bool canChangeItems() const { return canManage() && isIdle(); }
    bool canSummon() const;
    /// Why the player may not manage the ship; empty when nothing stands in the way.
    std::string getManageDeniedReason() const;
    std::string getStatusText() const;
    /// The status text, a line feed and the localized "Локация: «title»" of the ship's area.
    std::string getLocationText() const;
    /// A link into the player's location starts at the ship's area.
    bool isAreaLinked() const;
    /// Every ingredient row of the ship template, in id order.
    static std::list<ShipIngredient> getIngredients(int shipTplId);

    // ---- derived values ----
    /// The template's skills plus those of the installed items and of the buffs.
    AmfMap<double> getAttributes() const;
    int getCarryingCapacity() const;
    int getMaxDurability() const;
    int getMaxTeamSize() const;
    /// Seconds to the state's end, counted from the pause time while paused; never negative.
    double getStateTimeLeft() const;
    int getSpeedupPrice() const;
    double getRepairDuration() const;
    int getRepairPrice() const;
    /// Item template -> count returned on dismantling, over the ship's upgrade chain (each
    /// template once).
    std::map<int, int> getDismantleRefund() const;
    /// The item's slot fits one of the ship kind's slots.
    bool acceptsItem(int itemTplId) const;

    int getNextTplId() const { return m_nextTplId; }

    virtual const std::string& getId() const { return m_id; }
    virtual void setId(const std::string& value) { m_id = value; }
    virtual int getShipTplId() const { return m_shipTplId; }
    virtual void setShipTplId(int value) { m_shipTplId = value; }
    virtual const std::string& getTitle() const { return m_title; }
    virtual void setTitle(const std::string& value) { m_title = value; }
    virtual int getDockId() const { return m_dockId; }
    virtual void setDockId(int value) { m_dockId = value; }
    virtual int getPrevAreaTplId() const { return m_prevAreaTplId; }
    virtual void setPrevAreaTplId(int value) { m_prevAreaTplId = value; }
    virtual int getAreaTplId() const { return m_areaTplId; }
    virtual void setAreaTplId(int value) { m_areaTplId = value; }
    virtual int getState() const { return m_state; }
    virtual void setState(int value) { m_state = value; }
    virtual double getStateStart() const { return m_stateStart; }
    virtual void setStateStart(double value) { m_stateStart = value; }
    virtual double getPauseTime() const { return m_pauseTime; }
    virtual void setPauseTime(double value) { m_pauseTime = value; }
    virtual double getStateFinish() const { return m_stateFinish; }
    virtual void setStateFinish(double value) { m_stateFinish = value; }
    virtual int getDurability() const { return m_durability; }
    virtual void setDurability(int value) { m_durability = value; }
    virtual int getHolderFullness() const { return m_holderFullness; }
    virtual void setHolderFullness(int value) { m_holderFullness = value; }
    virtual const std::string& getCaptain() const { return m_captain; }
    virtual void setCaptain(const std::string& value) { m_captain = value; }
    virtual const AmfMap<ItemData>& getItems() const { return m_items; }
    virtual void setItems(const AmfMap<ItemData>& value) {
        if (&value != &m_items) m_items = value;
    }
    virtual const AmfLongMap<BuffData>& getBuffs() const { return m_buffs; }
    virtual void setBuffs(const AmfLongMap<BuffData>& value) {
        if (&value != &m_buffs) m_buffs = value;
    }
    AmfLongMap<BuffData>& getBuffs() { return m_buffs; }
    AmfMap<ItemData>& getItems() { return m_items; }

private:
    bool isInState(const char* name) const;
    void findNextTemplate();

    int m_nextTplId = -1;
    std::string m_id;
    int m_shipTplId = 0;
    std::string m_title;
    int m_dockId = 0;
    int m_prevAreaTplId = 0;
    int m_areaTplId = 0;
    int m_state = 0;
    double m_stateStart = 0.0;
    double m_pauseTime = 0.0;
    double m_stateFinish = 0.0;
    int m_durability = 0;
    int m_holderFullness = 0;
    std::string m_captain;
    AmfMap<ItemData> m_items;
    AmfLongMap<BuffData> m_buffs;
};

class DockVO : public EventListener {
public:
    DockVO() = default;
    DockVO(const DockVO&) = delete;
    DockVO& operator=(const DockVO&) = delete;

    /// Applies one of the dock events (types 205 to 218) and posts its bus event; any other
    /// event is ignored.
    void handleServerEvent(const std::shared_ptr<BaseEvent>& event);
    /// Bus 18: the reply to the pending decline.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const ShipVO* findShip(const std::string& shipId) const;
    ShipVO* findShip(const std::string& shipId);
    const ShipInviteData* findInvite(const std::string& shipId) const;
    /// A link into the player's location starts at the invitation's area.
    static bool isInviteAreaLinked(const ShipInviteData& invite);
    /// Sends "declineShipInvite" and waits for its reply; a refused send leaves nothing pending.
    void declineInvite(const std::string& shipId);

    // ---- commands: the sequence number, -1 when refused ----
    static int attackShip(int detectedShipId);
    static int boardShip(const std::string& shipId);
    static int dropShip(const std::string& shipId);
    static int leaveShipState(const std::string& shipId);
    static int summonShip(const std::string& shipId);

    // ---- queries; a state name missing from "dockStates" matches no state ----
    bool isBusy() const;
    double getTimeLeft() const;
    int getMaxSections() const;
    int getUsedSections() const;
    /// The player leads a ship crew party of an idle ship of the dock that has room left.
    bool canInviteToShip() const;
    int getPendingDeclineSeq() const { return m_pendingDeclineSeq; }
    const std::string& getPendingDeclineShipId() const { return m_pendingDeclineShipId; }

    /// Back to the state of a new dock: no dock, no ships, no bus subscription.
    void clear();

    virtual const int& getId() const { return m_id; }
    virtual void setId(const int& value) { m_id = value; }
    virtual int getDockTplId() const { return m_dockTplId; }
    virtual void setDockTplId(int value) { m_dockTplId = value; }
    virtual const int& getState() const { return m_state; }
    virtual void setState(const int& value) { m_state = value; }
    virtual double getStateStart() const { return m_stateStart; }
    virtual void setStateStart(double value) { m_stateStart = value; }
    virtual double getStateFinish() const { return m_stateFinish; }
    virtual void setStateFinish(double value) { m_stateFinish = value; }
    virtual const std::string& getParkedShipId() const { return m_parkedShipId; }
    virtual void setParkedShipId(const std::string& value) { m_parkedShipId = value; }
    virtual const std::map<std::string, ShipVO>& getShips() const { return m_ships; }
    virtual void setShips(const std::map<std::string, ShipVO>& value) {
        if (&value != &m_ships) m_ships = value;
    }
    virtual const std::map<std::string, ShipInviteData>& getInvites() const { return m_invites; }
    virtual void setInvites(const std::map<std::string, ShipInviteData>& value) {
        if (&value != &m_invites) m_invites = value;
    }
    virtual const std::map<int, ShipDetectedVO>& getDetectedShips() const { return m_detectedShips; }
    virtual void setDetectedShips(const std::map<int, ShipDetectedVO>& value) {
        if (&value != &m_detectedShips) m_detectedShips = value;
    }
    std::map<std::string, ShipVO>& getShips() { return m_ships; }

private:
    void applyDockState(const PropertyBag& record, PropertyBag::Field state);

    int m_pendingDeclineSeq = -1;
    std::string m_pendingDeclineShipId;
    int m_id = 0;
    int m_dockTplId = 0;
    int m_state = 0;
    double m_stateStart = 0.0;
    double m_stateFinish = 0.0;
    std::string m_parkedShipId;
    std::map<std::string, ShipVO> m_ships;
    std::map<std::string, ShipInviteData> m_invites;
    std::map<int, ShipDetectedVO> m_detectedShips;
};
