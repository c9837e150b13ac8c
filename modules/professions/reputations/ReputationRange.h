#pragma once
// The rank arithmetic shared by the reputation and profession views: the player's value of a
// reputation, its ranks sorted by threshold, the rank held and the next one, the progress towards
// a rank and the colours of ranks; and the small progress widget "value/threshold".

#include <memory>
#include <optional>
#include <vector>

#include <boost/range/adaptor/filtered.hpp>

#include "base/ccTypes.h"
#include "records/ReputationRanks.h"

class GUIFrame;
struct Reputation;

namespace Gui {
namespace Reputations {

/// Ranks of one reputation sorted by "attrValue" ascending; owned by whoever makes ranges over it.
using RankVector = std::vector<const ReputationRank*>;
using RankPosition = RankVector::const_iterator;

/// One reputation against its sorted ranks: the first rank, the rank held (end when none) and
/// one past the last. The ranks are not owned; an empty range has no reputation and every
/// position at the shared empty position.
class ReputationRange {
public:
    ReputationRange();
    ReputationRange(const Reputation* reputation, RankPosition begin, RankPosition current, RankPosition end);

    /// The one position of every empty range.
    static RankPosition emptyPosition();

    bool hasReputation() const { return m_reputation != nullptr; }
    const Reputation* getReputation() const { return m_reputation; }
    RankPosition begin() const { return m_begin; }
    RankPosition current() const { return m_current; }
    RankPosition end() const { return m_end; }

    /// The player's value of the reputation (0 without one).
    int getValue() const;
    /// The rank held, looked up again by id; null when none is held.
    const ReputationRank* currentRank() const;
    std::optional<int> currentRankId() const;
    /// The first rank when none is held, else the rank after the one held; null at the last rank.
    const ReputationRank* nextRank() const;
    bool hasNextRank() const;
    RankPosition nextRankPosition() const;
    std::optional<int> nextThreshold() const;
    /// Percent of the next threshold reached (not clamped); 100 without a next rank, 0 towards a
    /// threshold of 0.
    int getProgress() const;
    /// The rank before the last one of the range sharing that rank's threshold (the first rank
    /// for itself); null when no rank of the range has that threshold.
    const ReputationRank* previousRank(int rankId) const;
    /// Percent reached towards the rank after that one (towards itself for the last rank).
    int progressForRank(int rankId) const;
    cocos2d::ccColor3B rankTextColor(int rankId) const;
    cocos2d::ccColor3B rankBarColor(int rankId) const;
    /// The bar colour of the next rank, or of the rank held at the last rank.
    cocos2d::ccColor3B nextOrCurrentBarColor() const;

private:
    const Reputation* m_reputation = nullptr;
    RankPosition m_begin;
    RankPosition m_current;
    RankPosition m_end;
};

/// Keeps the ranks of one reputation.
struct RankOfReputation {
    int reputationId = 0;
    bool operator()(const std::pair<const int, ReputationRank>& entry) const;
};
using RanksOfReputation = boost::filtered_range<RankOfReputation, const AmfLongMap<ReputationRank>>;

/// The player's value of the reputation: the player's attribute, or the clan's for a clan
/// reputation (0 when the clan lacks it), truncated toward zero.
int getReputationValue(const Reputation& reputation);
/// The ranks of the table belonging to the reputation, in id order, filtered as they are read.
RanksOfReputation ranksOfReputation(const ReputationRanks& ranks, int reputationId);
/// The value and the ranks around it: next is the first rank above the value; current the rank
/// before it (the first rank below every threshold, the last rank above them). Nothing is written
/// for an unknown reputation, and the ranks stay as they are for a reputation without ranks.
void getReputationStatus(const ReputationRank*& current, const ReputationRank*& next, int& value,
                         int reputationId);
/// A bar over the caption "value/threshold" ("value" at the last rank) in the next rank's colour;
/// hidden for an unknown reputation.
std::shared_ptr<GUIFrame> createProgressWidget(int reputationId);
/// The "id" of the pointed rank; 0 for a null rank.
int idOf(const ReputationRank* const* record);

}  // namespace Reputations
}  // namespace Gui
