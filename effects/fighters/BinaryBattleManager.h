#pragma once
// The fighter-body loader: which skeletons still wait for which body files. Main thread only.

#include <list>
#include <memory>
#include <string>
#include <vector>

class Skeleton;

/// One skeleton still loading and the results it awaits (one element per awaited result).
struct PendingSkeleton {
    std::shared_ptr<Skeleton> skeleton;
    std::list<std::string> names;
};

class BinaryBattleManager {
public:
    /// Made on first use and kept until exit.
    static std::shared_ptr<BinaryBattleManager> getInstance();

    /// Appends the entry's names to the skeleton's element, or the entry as a new element.
    void addPending(PendingSkeleton entry);
    /// Drops the skeleton's pending element (the first whose skeleton it is).
    void cancel(const Skeleton* skeleton);
    /// Drops every pending skeleton without telling anyone.
    void clear();

    const std::vector<PendingSkeleton>& getPending() const { return m_pending; }

private:
    std::vector<PendingSkeleton> m_pending;
};
