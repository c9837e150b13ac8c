/*
 * Runs the steps of a loading phase from a queue that start() fills. Each step is started in turn,
 * and the first that reports files to load becomes the current one and stops the loop; the rest
 * stay queued.
 */
#include "resources/LoadController.h"

#include <utility>

#include "resources/LoadItemInterface.h"
#include "resources/LoadViewInterface.h"

namespace {

LoadController::StartObserver& startObserver() {
    static LoadController::StartObserver observer;
    return observer;
}

}  // namespace

LoadController::~LoadController() {
    removeFromAllDispatchers();
}

void LoadController::setStartObserver(StartObserver observer) {
    startObserver() = std::move(observer);
}

void LoadController::start(const std::weak_ptr<LoadViewInterface>& view, Items items) {
    // Called before the move below, while the list is still complete.
    if (startObserver()) startObserver()(view, items);
    m_view = view;
    m_queue = std::move(items);
    takeNextItem();
}

void LoadController::takeNextItem() {
    m_current.reset();
    while (!m_queue.empty()) {
        std::shared_ptr<LoadItemInterface> item = std::move(m_queue.front());
        m_queue.pop_front();
        if (!item) continue;
        item->start();
        // Zero files means there is nothing to wait for: the pointer goes out of scope and the
        // loop tries the next step.
        if (item->getTotalFiles() != 0) {
            m_current = std::move(item);
            return;
        }
    }
}

void LoadController::onEvent(int, EventDispatcher*, const EventParams&) {}

bool LoadController::pause() {
    return false;
}

void LoadController::resume() {}
