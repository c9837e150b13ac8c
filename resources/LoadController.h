#pragma once
// Runs one loading phase: its steps one after another, with an optional view of the progress.

#include <functional>
#include <list>
#include <memory>

#include "core/events/EventListener.h"

class LoadItemInterface;
class LoadViewInterface;

class LoadController : public EventListener {
public:
    using Items = std::list<std::shared_ptr<LoadItemInterface>>;
    /// Receives the view and the steps of every start (tests install one).
    using StartObserver =
        std::function<void(const std::weak_ptr<LoadViewInterface>& view, const Items& items)>;

    LoadController() = default;
    ~LoadController() override;

    /// Keeps the view and the steps and starts them in order; a step that queued no request
    /// after its start is done at once and released.
    void start(const std::weak_ptr<LoadViewInterface>& view, Items items);
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Stops receiving events; true when the current step can try again.
    bool pause();
    /// Receives events again and restarts the current step.
    void resume();
    /// No step is running: the phase has ended.
    bool isIdle() const { return !m_current; }

    static void setStartObserver(StartObserver observer);

private:
    void takeNextItem();

    std::weak_ptr<LoadViewInterface> m_view;
    std::shared_ptr<LoadItemInterface> m_current;
    Items m_queue;
};
