#pragma once
// The "reputationRanks" table object: the ranks by id and, per reputation, the ranks in the
// order they are reached.

#include <list>
#include <map>

#include "records/AmfContainers.h"
#include "records/FieldReaders.h"

/// One reputation rank: 0 "id" int; 1 "title" string; 2 "attrValue" int; 3 "description"
/// string; 4 "items" AmfLongMap<int>; 5 "medal", 6 "medalDescription", 7 "medalTitle" string;
/// 8 "quality", 9 "reputationId" int; 10 "sharePicture" string; 11 "achievementId" int;
/// 12 "gcAchievement" string.
struct ReputationRank : records::BagRecord {
    enum Field : std::uint8_t { kId = 0, kAttrValue = 2, kQuality = 8, kReputationId = 9 };
    ReputationRank() = default;
    explicit ReputationRank(const core::Amf& source);
};

class ReputationRanks {
public:
    ReputationRanks() = default;
    /// Every rank of the table, then one list per "reputationId" (0 when absent) in ascending
    /// "attrValue"; ranks of equal value keep ascending id order.
    static ReputationRanks readFromAmf(const core::Amf& source);

    /// The rank reached at that value: the last of the reputation's list whose "attrValue" is
    /// at most the value; null when there is none.
    const ReputationRank* findRank(int reputationId, int value) const;
    /// The rank of the reputation with that "quality" and the lowest id; null when there is
    /// none.
    const ReputationRank* findRankByQuality(int reputationId, int quality) const;
    /// The reputation's ranks in the order they are reached; empty for an unknown reputation.
    std::list<ReputationRank> getRanks(int reputationId) const;

    /// Every rank by id.
    const AmfLongMap<ReputationRank>& getRanks() const { return m_ranks; }
    /// The rank of that id, or null.
    const ReputationRank* getRank(int id) const {
        auto it = m_ranks.find(id);
        return it == m_ranks.end() ? nullptr : &it->second;
    }

private:
    AmfLongMap<ReputationRank> m_ranks;
    std::map<int, std::list<ReputationRank>> m_byReputation;
};

namespace records {
void readReputationRankLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
