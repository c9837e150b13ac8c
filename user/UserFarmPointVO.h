#pragma once
// One farm point of the player, of the current location or of the clan: the server's record
// with the derived flags "active" (in use) and "ready" (the player can act on it now). While a
// crop waits for its watering time the object listens to the frame event and turns ready by
// itself; destroying it ends that subscription (EventListener).

#include <set>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/events/EventListener.h"
#include "records/AmfContainers.h"
#include "records/UserRecords.h"
#include "world/WorldTableStores.h"

class PropertyBag;
struct FarmPoint;

class UserFarmPointVO : public EventListener {
public:
    /// Every property empty, no id and no template.
    UserFarmPointVO() = default;
    /// The point of that id, filled from the record (readFrom).
    UserFarmPointVO(const PropertyBag& record, int id);
    /// The point of that id with a net on it; both flags stay false until the next readFrom.
    UserFarmPointVO(int id, const std::string& netItemId);
    ~UserFarmPointVO() override = default;

    /// Takes fields 0 to 16 of a farm point record, then recomputes the flags. "quantity" is
    /// kept when the record lacks it; the team fields become empty.
    void readFrom(const PropertyBag& record);
    /// Recomputes "active" and "ready" from the state name; arms the frame re-check while a
    /// crop waits for its watering time, or posts bus 142 when the watering is due.
    void updateState();
    /// Frame event 0: once the server time passes the re-check time, recomputes and disarms.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The crop as (item quality, "title (count шт.)") pairs; products without a template are
    /// left out.
    void getProductLines(std::set<std::pair<int, std::string>>& lines) const;
    /// Server time after which the state is recomputed; 0 when no re-check is armed.
    double getRecheckTime() const { return m_recheckTime; }

    virtual int getState() const { return m_state; }
    virtual void setState(int value) { m_state = value; }
    virtual int getProcessTime() const { return m_processTime; }
    virtual void setProcessTime(int value) { m_processTime = value; }
    virtual int getSeedId() const { return m_seedId; }
    virtual void setSeedId(int value) { m_seedId = value; }
    virtual int getBotTplId() const { return m_botTplId; }
    virtual void setBotTplId(int value) { m_botTplId = value; }
    virtual int getSeedCnt() const { return m_seedCnt; }
    virtual void setSeedCnt(int value) { m_seedCnt = value; }
    virtual bool isWatered() const { return m_watered; }
    virtual void setWatered(bool value) { m_watered = value; }
    virtual int getWateringTime() const { return m_wateringTime; }
    virtual void setWateringTime(int value) { m_wateringTime = value; }
    virtual int getImproveId() const { return m_improveId; }
    virtual void setImproveId(int value) { m_improveId = value; }
    virtual double getImproveTime() const { return m_improveTime; }
    virtual void setImproveTime(double value) { m_improveTime = value; }
    virtual const std::string& getNetItemId() const { return m_netItemId; }
    virtual void setNetItemId(const std::string& value) { m_netItemId = value; }
    virtual const AmfLongMap<int>& getProducts() const { return m_products; }
    virtual void setProducts(const AmfLongMap<int>& value) { m_products = value; }
    virtual const BaseUser& getOwner() const { return m_owner; }
    virtual void setOwner(const BaseUser& value) { m_owner = value; }
    virtual const BaseUser& getPretender() const { return m_pretender; }
    virtual void setPretender(const BaseUser& value) { m_pretender = value; }
    virtual const std::string& getFightId() const { return m_fightId; }
    virtual void setFightId(const std::string& value) { m_fightId = value; }
    virtual int getId() const { return m_id; }
    virtual void setId(int value) { m_id = value; }
    virtual bool isActive() const { return m_active; }
    virtual void setActive(bool value) { m_active = value; }
    virtual bool isReady() const { return m_ready; }
    virtual void setReady(bool value) { m_ready = value; }
    /// The point's record; read again by the point's id once a table was stored since.
    virtual const FarmPoint* getTemplate() const;
    virtual void setTemplate(const FarmPoint* value);
    virtual const boost::optional<int>& getQuantity() const { return m_quantity; }
    virtual void setQuantity(const boost::optional<int>& value) { m_quantity = value; }
    virtual const boost::optional<int>& getTeamDefender() const { return m_teamDefender; }
    virtual void setTeamDefender(const boost::optional<int>& value) { m_teamDefender = value; }
    virtual const boost::optional<int>& getTeamPretender() const { return m_teamPretender; }
    virtual void setTeamPretender(const boost::optional<int>& value) { m_teamPretender = value; }

private:
    double m_recheckTime = 0.0;
    int m_state = 0;
    int m_processTime = 0;
    int m_seedId = 0;
    int m_botTplId = 0;
    int m_seedCnt = 0;
    bool m_watered = false;
    int m_wateringTime = 0;
    int m_improveId = 0;
    double m_improveTime = 0.0;
    std::string m_netItemId;
    AmfLongMap<int> m_products;
    BaseUser m_owner;
    BaseUser m_pretender;
    std::string m_fightId;
    int m_id = 0;
    bool m_active = false;
    bool m_ready = false;
    WorldTables::HeldRecord<FarmPoint> m_template;
    boost::optional<int> m_quantity;
    boost::optional<int> m_teamDefender;
    boost::optional<int> m_teamPretender;
};
