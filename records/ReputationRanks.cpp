/*
 * Builds the rank table from AMF and answers which rank a reputation value has reached. Loading
 * fills a map by id, then copies each rank into a list for its reputation and sorts that list by
 * "attrValue". Value lookups depend on this sorting, while quality lookups walk the id map.
 */
#include "records/ReputationRanks.h"

#include <algorithm>
#include <iterator>

namespace records {

QM_READER(readReputationRankLongMap, AmfLongMap<ReputationRank>)

namespace {

// Rows 2, 8 and 9 must keep the numbers of kAttrValue, kQuality and kReputationId, because sorting
// and searching read the bag through those constants.
const FieldSpec kReputationRankFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "attrValue", readInt},
    {3, "description", readString},
    {4, "items", readIntLongMap},
    {5, "medal", readString},
    {6, "medalDescription", readString},
    {7, "medalTitle", readString},
    {8, "quality", readInt},
    {9, "reputationId", readInt},
    {10, "sharePicture", readString},
    {11, "achievementId", readInt},
    {12, "gcAchievement", readString},
};

int attrValueOf(const ReputationRank& rank) {
    return rank.m_fields.getInt(ReputationRank::kAttrValue);
}

}  // namespace
}  // namespace records

ReputationRank::ReputationRank(const core::Amf& source) {
    records::readFields(m_fields, source, records::kReputationRankFields);
}

// The lists hold copies, so findRank and getRank return different addresses for the same rank;
// compare ids, not pointers.
ReputationRanks ReputationRanks::readFromAmf(const core::Amf& source) {
    ReputationRanks ranks;
    ranks.m_ranks = AmfLongMap<ReputationRank>(source);
    for (const auto& entry : ranks.m_ranks)
        ranks.m_byReputation[entry.second.m_fields.getInt(ReputationRank::kReputationId)].push_back(
            entry.second);
    // std::list::sort is stable: ranks of equal value stay in ascending id order.
    for (auto& entry : ranks.m_byReputation)
        entry.second.sort([](const ReputationRank& a, const ReputationRank& b) {
            return records::attrValueOf(a) < records::attrValueOf(b);
        });
    return ranks;
}

// Steps back from the first rank above the value. With values 0, 100, 100 and 500, a value of 100
// gives the second 100, the one with the higher id; 99 gives 0, and -1 gives null.
const ReputationRank* ReputationRanks::findRank(int reputationId, int value) const {
    auto found = m_byReputation.find(reputationId);
    if (found == m_byReputation.end()) return nullptr;
    const std::list<ReputationRank>& list = found->second;
    auto after = std::upper_bound(list.begin(), list.end(), value, [](int v, const ReputationRank& rank) {
        return v < records::attrValueOf(rank);
    });
    if (after == list.begin()) return nullptr;
    return &*std::prev(after);
}

// The id map is walked in ascending order, so the first match has the lowest id.
const ReputationRank* ReputationRanks::findRankByQuality(int reputationId, int quality) const {
    for (const auto& entry : m_ranks) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.getInt(ReputationRank::kReputationId) == reputationId &&
            fields.getInt(ReputationRank::kQuality) == quality)
            return &entry.second;
    }
    return nullptr;
}

std::list<ReputationRank> ReputationRanks::getRanks(int reputationId) const {
    auto found = m_byReputation.find(reputationId);
    return found == m_byReputation.end() ? std::list<ReputationRank>() : found->second;
}
