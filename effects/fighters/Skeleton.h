#pragma once
// The animation state of one arena fighter's figure: its own copy of the body's frame records
// and indexes, with the images of its decorations bound into the copy one decoration per frame
// tick. Posts bus event 292 {"skid", "success"} when ready (or, on reset with notify, failed).
// Main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventListener.h"
#include "effects/fighters/SkeletonAnimation.h"

class SkeletonDecoration;

class Skeleton : public EventListener, public std::enable_shared_from_this<Skeleton> {
public:
    enum State { kIdle = 0, kWaitingForAnimation = 1, kBinding = 2, kReady = 3 };

    static std::shared_ptr<Skeleton> create();

    /// Takes the next id of the process (the first skeleton has 1).
    Skeleton();
    ~Skeleton() override;

    /// Drops the pending load, the animation, the decorations and the copy; back to idle.
    /// With notify, posts 292 {"skid", "success": false}.
    void reset(bool notify);
    /// Stores the animation and empties the copy; idle until startLoading.
    void setAnimation(std::shared_ptr<SkeletonAnimation> animation);
    /// Appends the decoration (a null one is ignored); idle until startLoading.
    void addDecoration(std::shared_ptr<SkeletonDecoration> decoration);
    /// From idle: waits for the animation, then binds (on Updater event 0).
    void startLoading();

    std::shared_ptr<SkeletonAnimation> getAnimation() const { return m_animation; }
    /// This skeleton's step map of the named action; null before the copy is made.
    const SkeletonAnimation::StepMap* findAction(const std::string& name) const;
    /// The record at the index, or a static default record outside the records.
    const SkeletonFrame& getFrame(int index) const;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The per-frame step: the copy in state 1, one binding step in state 2.
    void update(float dt);
    /// Binds the head of the queue (the body four parts at a time), or reports ready.
    void bindNextDecoration();

    int getId() const { return m_id; }
    int getState() const { return m_state; }
    int getFemale() const { return m_female; }
    void setFemale(int female) { m_female = female; }
    const std::list<std::shared_ptr<SkeletonDecoration>>& getDecorations() const { return m_decorations; }
    const std::list<std::shared_ptr<SkeletonDecoration>>& getBindQueue() const { return m_bindQueue; }

    // The copy, read and written by the decoration binders.
    std::vector<SkeletonFrame>& getFrames() { return m_frames; }
    const std::vector<SkeletonFrame>& getFrames() const { return m_frames; }
    SkeletonAnimation::PartMap& getParts() { return m_parts; }
    const SkeletonAnimation::PartMap& getParts() const { return m_parts; }
    const SkeletonAnimation::ActionMap& getActions() const { return m_actions; }

private:
    void unsubscribe();

    int m_id;
    int m_female = 0;
    int m_state = kIdle;
    std::shared_ptr<SkeletonAnimation> m_animation;
    std::list<std::shared_ptr<SkeletonDecoration>> m_decorations;
    std::list<std::shared_ptr<SkeletonDecoration>> m_bindQueue;
    std::vector<SkeletonFrame> m_frames;
    SkeletonAnimation::ActionMap m_actions;
    SkeletonAnimation::PartMap m_parts;
};

/// The binding order: kind 1 first; then kind 2, those whose look and look group exist by
/// ascending "layer", then those whose look or group is missing; then kinds 0, 3 and 4. A
/// strict weak order (a total key): a stable sort keeps the added order among equals.
bool decorationOrderLess(const SkeletonDecoration& a, const SkeletonDecoration& b);
