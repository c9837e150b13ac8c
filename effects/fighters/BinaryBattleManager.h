#pragma once
// The fighter-body loader: turns a figure's description (a named body, a dragonform, a
// character) into body-file reads, feeds the animations and decorations made from them into the
// figure's skeleton and tells the skeleton to start once nothing it awaits is missing. Results
// are cached by body-file path, so a body loaded once is rebuilt without any file access. Every
// wait ends: a path that cannot complete fails its skeletons (bus event 292, "success" false).
// Main thread only.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventListener.h"
#include "effects/fighters/SkeletonDecoration.h"

class Skeleton;
class SkeletonAnimation;
class UserLooks;

/// One skeleton still loading and the results it awaits (one element per awaited result).
struct PendingSkeleton {
    std::shared_ptr<Skeleton> skeleton;
    std::list<std::string> names;
};

class BinaryBattleManager : public EventListener {
public:
    /// Made on first use and kept until exit; subscribes to bus events 291, 290 and 293.
    static std::shared_ptr<BinaryBattleManager> getInstance();

    BinaryBattleManager();
    ~BinaryBattleManager() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Dresses the skeleton with one body file. True when nothing had to be read (the skeleton
    /// was told to start within the call), false while a file is awaited; false for a null
    /// skeleton. An empty path fails the skeleton at once (292 false) and answers true.
    bool requestNamedBody(const std::shared_ptr<Skeleton>& skeleton, const std::string& url);
    /// A bot template's body plus one part file per dragonform item (template id -> slot value).
    bool requestDragonformBody(const std::shared_ptr<Skeleton>& skeleton, int botTplId,
                               const std::map<int, int>& items);
    /// A character: the skeleton file (the given path, else the "skeletons" row of the gender and
    /// weapon types), a body, one part file per look and per worn item (template id -> slot).
    bool requestCharacterBody(const std::shared_ptr<Skeleton>& skeleton, int gender, const UserLooks& looks,
                              const std::map<int, int>& items, const std::string& skeletonUrl);

    /// Appends the entry's names to the skeleton's element, or the entry as a new element.
    void addPending(PendingSkeleton entry);
    /// Drops the skeleton's pending element (the first whose skeleton it is).
    void cancel(const Skeleton* skeleton);
    /// Drops every pending skeleton and every stored request without telling anyone.
    void clear();

    /// Some pending skeleton awaits the path (or, with stem, the path's text before its first ".").
    bool isPending(const std::string& url, bool stem) const;
    /// Stores the request unless one is stored for the path; reads the path unless awaited.
    void addRequest(const std::string& url, const BodyPartRequest& request);
    /// Removes the elements whose names are all served and tells their skeletons to start.
    void startReadySkeletons();

    /// The parts of a character's part file (slot -1 for looks).
    BodyPartRequest makeCharacterPartRequest(const std::string& stem, int slot, int kind, int lookId) const;
    /// The parts of a dragonform's part file.
    BodyPartRequest makeDragonformPartRequest(const std::string& stem, int slot, int kind) const;

    const std::vector<PendingSkeleton>& getPending() const { return m_pending; }
    const std::map<std::string, BodyPartRequest>& getRequests() const { return m_requests; }

private:
    /// Requests the skeleton file; false when it is awaited.
    bool requestSkeletonFile(const std::shared_ptr<Skeleton>& skeleton, const std::string& url);
    /// Requests the part file with the request built for it; false when it is awaited.
    bool requestPartFile(const std::shared_ptr<Skeleton>& skeleton, const std::string& url,
                         BodyPartRequest request);
    void onBodyFile(const EventParams& params);
    void onHalf(int eventId, const EventParams& params);
    void finishDecoration(const std::string& url);
    void onAnimationReady(const std::string& url, const std::shared_ptr<SkeletonAnimation>& animation);
    void onDecorationReady(const std::string& url, const std::shared_ptr<SkeletonDecoration>& decoration);
    /// Every skeleton awaiting the path is reset with notification (292 false).
    void onLoadFailed(const std::string& url);
    /// The parts of kinds 0 and 1: every named bit of "partMask".
    std::vector<SkinPart> allParts(const std::string& stem) const;
    /// The parts of a slot record's "parts" bits.
    std::vector<SkinPart> slotParts(const std::string& stem, int partBits) const;

    std::vector<PendingSkeleton> m_pending;
    std::map<std::string, BodyPartRequest> m_requests;
};
