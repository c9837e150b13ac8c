#pragma once
// Farm point, statue, recipe and healer events.

#include "protocol/events/EventMacros.h"
#include "records/ClanRecords.h"

/// "healRequested": 0 "healer" BaseUser; 1 "injuries" AmfLongMap<int>; 2 "cost" int; 3 "expireTime"
///     double.
QM_BAG_EVENT(HealRequested, 56);
/// "statuesInfo": 0 "statues" AmfLongMap<AmfLongMap<StatueData>>.
QM_BAG_EVENT(StatuesInfo, 58);
/// "statueUpdated": 0 "data" AmfLongMap<StatueData>.
QM_BAG_EVENT(StatueUpdated, 59);
/// "recipeUpdated": 0 "id" int; 1 "process" double?; 2 "cooldown" double?.
QM_BAG_EVENT(RecipeUpdated, 161);
/// "areaFarmPointsInfo": 0 "farmPoints" AmfLongMap<HeroFarmPoint>.
QM_BAG_EVENT(AreaFarmPointsInfoEvent, 177);
/// "farmPointAttacked": 0 "id" int; 1 "pretender" BaseUser.
QM_BAG_EVENT(FarmPointAttackedEvent, 179);

/// Farm point update: the point's id ("id", 0 when absent) and its record, read from the top
/// level of the event object.
class FarmPointUpdateBase : public BaseEvent {
public:
    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual const HeroFarmPoint& getFarmPoint() const { return m_farmPoint; }
    virtual void setFarmPoint(const HeroFarmPoint& point) { m_farmPoint = point; }

protected:
    FarmPointUpdateBase(const core::Amf& data, int type);

private:
    int m_id = 0;
    HeroFarmPoint m_farmPoint;
};

/// "farmPointUpdated".
class FarmPointUpdatedEvent : public FarmPointUpdateBase {
public:
    static constexpr int kType = 176;
    explicit FarmPointUpdatedEvent(const core::Amf& data) : FarmPointUpdateBase(data, kType) {}
};

/// "areaFarmPointUpdated": the same layout as "farmPointUpdated".
class AreaFarmPointUpdatedEvent : public FarmPointUpdateBase {
public:
    static constexpr int kType = 178;
    explicit AreaFarmPointUpdatedEvent(const core::Amf& data) : FarmPointUpdateBase(data, kType) {}
};
