#pragma once
// The "reputationRanks" table object: the ranks by id (and, per reputation, the ranks in the
// order they are reached).

#include "records/AmfContainers.h"
#include "records/FieldReaders.h"

/// One reputation rank (field bag).
struct ReputationRank : records::BagRecord {};

class ReputationRanks {
public:
    ReputationRanks() = default;
    explicit ReputationRanks(AmfLongMap<ReputationRank> ranks) : m_ranks(std::move(ranks)) {}
    /// Every rank by id.
    const AmfLongMap<ReputationRank>& getRanks() const { return m_ranks; }
    /// The rank of that id, or null.
    const ReputationRank* getRank(int id) const {
        auto it = m_ranks.find(id);
        return it == m_ranks.end() ? nullptr : &it->second;
    }

private:
    AmfLongMap<ReputationRank> m_ranks;
};
