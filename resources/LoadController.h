#pragma once
// Runs one loading phase: an ordered queue of load items, one current item at a time. It asks
// the resource manager for the current item's files, hands each result (bus events 293-295) to
// the item, reports the step and its progress to the optional view, and moves on when the item
// is finished. Throttled items keep at most three requests in flight; event 384 skips the
// current step ("load later"). Main thread only.

#include <functional>
#include <list>
#include <memory>
#include <unordered_set>

#include "core/events/EventListener.h"
#include "resources/LoadFileInfo.h"

class LoadItemInterface;
class LoadViewInterface;

class LoadController : public EventListener {
public:
    using Items = std::list<std::shared_ptr<LoadItemInterface>>;
    /// Tests only: sees the view and the items of every start().
    using StartObserver = std::function<void(const std::weak_ptr<LoadViewInterface>&, const Items&)>;
    static void setStartObserver(StartObserver observer);

    /// Subscribes to 293, 295, 294 and 384.
    LoadController();
    ~LoadController() override;

    /// Keeps the view (may be empty), takes the items as the queue and runs the first one that
    /// has requests.
    void start(const std::weak_ptr<LoadViewInterface>& view, Items items);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Stops listening, then answers the current item's retry (false without one).
    bool pause();
    /// Listens again and requests the current item's files anew.
    void resume();
    /// No current item: the phase has ended.
    bool isIdle() const { return !m_current; }

private:
    void subscribe();
    std::shared_ptr<LoadItemInterface> takeNextItem();
    void runCurrentItem();
    void startRequests();
    void advance();
    void onFileEvent(int eventId, const EventParams& params);
    void onSkipStep();

    std::weak_ptr<LoadViewInterface> m_view;
    std::shared_ptr<LoadItemInterface> m_current;
    Items m_queue;
    std::unordered_set<LoadFileInfo> m_inFlight;
};
