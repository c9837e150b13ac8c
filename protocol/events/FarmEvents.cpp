/*
 * Builds the typed farm point, statue, recipe and healer events. Six of them fill a property bag
 * from the field tables here, while the two farm point updates share FarmPointUpdateBase and
 * differ only in name and type number. farmEventTable offers all eight to the event index, which
 * picks the creator by "evt" name.
 */
#include "protocol/events/FarmEvents.h"

#include "protocol/events/EventRegistry.h"
#include "protocol/events/PayloadRecords.h"

namespace {

using namespace records;

const FieldSpec kHealRequestedFields[] = {
    {0, "healer", readBaseUser},
    {1, "injuries", readIntLongMap},
    {2, "cost", readInt},
    {3, "expireTime", readDouble},
};
// Two map levels here, against one in kStatueUpdatedFields, so the two payloads are not
// interchangeable.
const FieldSpec kStatuesInfoFields[] = {
    {0, "statues", readStatueDataLongMapLongMap},
};
const FieldSpec kStatueUpdatedFields[] = {
    {0, "data", readStatueDataLongMap},
};
const FieldSpec kRecipeUpdatedFields[] = {
    {0, "id", readInt},
    {1, "process", readOptionalDouble},
    {2, "cooldown", readOptionalDouble},
};
const FieldSpec kAreaFarmPointsInfoEventFields[] = {
    {0, "farmPoints", readHeroFarmPointLongMap},
};
const FieldSpec kFarmPointAttackedEventFields[] = {
    {0, "id", readInt},
    {1, "pretender", readBaseUser},
};

}  // namespace

QM_BAG_EVENT_READER(HealRequested, kHealRequestedFields)
QM_BAG_EVENT_READER(StatuesInfo, kStatuesInfoFields)
QM_BAG_EVENT_READER(StatueUpdated, kStatueUpdatedFields)
QM_BAG_EVENT_READER(RecipeUpdated, kRecipeUpdatedFields)
QM_BAG_EVENT_READER(AreaFarmPointsInfoEvent, kAreaFarmPointsInfoEventFields)
QM_BAG_EVENT_READER(FarmPointAttackedEvent, kFarmPointAttackedEventFields)

FarmPointUpdateBase::FarmPointUpdateBase(const core::Amf& data, int type)
    : BaseEvent(data, type), m_id(data.get("id").toInt()) {
    // The whole event object is the record's source, while m_id is read separately. The two are
    // not kept in step afterwards: setId leaves the record alone, and setFarmPoint leaves the id
    // alone.
    HeroFarmPoint point(data);
    m_farmPoint = std::move(point);
}

namespace events {

EventTable farmEventTable() {
    // Static because the event index holds pointers to these rows.
    static const EventEntry entries[] = {
        {"healRequested", HealRequested::kType, makeEvent<HealRequested>},
        {"statuesInfo", StatuesInfo::kType, makeEvent<StatuesInfo>},
        {"statueUpdated", StatueUpdated::kType, makeEvent<StatueUpdated>},
        {"recipeUpdated", RecipeUpdated::kType, makeEvent<RecipeUpdated>},
        {"areaFarmPointsInfo", AreaFarmPointsInfoEvent::kType, makeEvent<AreaFarmPointsInfoEvent>},
        {"farmPointAttacked", FarmPointAttackedEvent::kType, makeEvent<FarmPointAttackedEvent>},
        {"farmPointUpdated", FarmPointUpdatedEvent::kType, makeEvent<FarmPointUpdatedEvent>},
        {"areaFarmPointUpdated", AreaFarmPointUpdatedEvent::kType, makeEvent<AreaFarmPointUpdatedEvent>},
    };
    return tableOf(entries);
}

}  // namespace events
