#pragma once
// One collection's part counts for the player: what he owns and one collection needs, whether
// it is complete, how many collections he could complete at most buying what the global store
// sells within its purchase groups, what the missing parts cost, and the purchase of them. A
// snapshot: it changes only in refresh, which its owners call after the player's items change.
// Main thread only.

#include <map>
#include <optional>

#include "data/AchievementToItemRecords.h"

struct NpcItem;

class CollectionBuyController {
public:
    /// Keeps a copy of the record (the static table's may be stored again while a buy window holds
    /// the controller) and reads the counts.
    explicit CollectionBuyController(const Template::Collection& collection);

    /// Reads the counts, readiness and maximum again.
    void refresh();

    bool isReady() const { return m_ready; }
    int getCompleteSets() const { return m_completeSets; }
    /// Empty: no limit.
    std::optional<int> getMaxCollectable() const { return m_maxCollectable; }
    /// The real and game money the parts missing for count collections cost (each total at most
    /// the largest int).
    void getMissingPartsCost(int count, int& realTotal, int& gameTotal) const;
    /// Buys, in one purchase, the parts missing for count collections that the store sells.
    void buyMissingParts(int count) const;

    const Template::Collection& getCollection() const { return m_collection; }
    const std::map<int, int>& getOwnedCounts() const { return m_ownedCounts; }
    const std::map<int, int>& getRequiredCounts() const { return m_requiredCounts; }

    /// The count of the template the player owns: the first item's "bag" count when above 0,
    /// else its "collections" count; 0 without an item.
    static int ownedCount(int itemTplId);

private:
    void readItemParts();
    void readActivatorParts();
    int countCollectableWithGroupLimit(int groupId, int left) const;
    void lowerMaximum(long long value);
    /// The global store's offer of the template, or null.
    static const NpcItem* offerOf(int itemTplId);
    static bool canBuyNow(const NpcItem* offer);
    /// How many of the part are missing for count collections (0 when enough are owned).
    long long missingFor(int itemTplId, int count) const;

    const Template::Collection m_collection;
    int m_completeSets = 0;
    bool m_ready = true;
    std::optional<int> m_maxCollectable;
    std::map<int, int> m_ownedCounts;
    std::map<int, int> m_requiredCounts;
};
