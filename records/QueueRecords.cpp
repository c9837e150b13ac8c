/*
 * Reads one queue from AMF: the table fills the field bag, then the constructor handles "info"
 * separately, because one element yields two maps.
 */
#include "records/MiscRecords.h"

namespace {

using records::FieldSpec;

// Only "id" is a plain int. The others are optional, so a "bid" of 0 stays distinct from no bid.
const FieldSpec kQueueDataFields[] = {
    {QueueDataBase::kId, "id", records::readInt},
    {QueueDataBase::kTeamId, "teamId", records::readOptionalInt},
    {QueueDataBase::kStartTime, "startTime", records::readOptionalDouble},
    {QueueDataBase::kQueueTplId, "queueTplId", records::readOptionalInt},
    {QueueDataBase::kStartPriority, "startPriority", records::readOptionalInt},
    {QueueDataBase::kMinLevel, "minLevel", records::readOptionalInt},
    {QueueDataBase::kPlace, "place", records::readOptionalInt},
    {QueueDataBase::kBid, "bid", records::readOptionalInt},
    {QueueDataBase::kMinBid, "minBid", records::readOptionalInt},
    {QueueDataBase::kStableBid, "stableBid", records::readOptionalInt},
    {QueueDataBase::kTotalBid, "totalBid", records::readOptionalInt},
    {QueueDataBase::kTeamInfo, "teamInfo", records::readOptionalIntLongMapLongMap},
    {QueueDataBase::kKindInfo, "kindInfo", records::readOptionalIntLongMapLongMap},
};

}  // namespace

QueueData::QueueData(const core::Amf& source) {
    records::readFields(m_fields, source, kQueueDataFields);
    // A present "info" (even null) is read twice; each reading counts only when not empty.
    if (!source.hasKey("info")) return;
    const core::Amf& info = source.get("info");
    AmfLongMap<int> byId(info);
    // Emptiness is tested before the move, since the local map's content is not to be relied on
    // afterwards. An empty reading leaves its optional unset, so a map engaged here has at least
    // one entry.
    if (!byId.empty()) m_infoById = std::move(byId);
    AmfMap<int> byName(info);
    if (!byName.empty()) m_infoByName = std::move(byName);
}
