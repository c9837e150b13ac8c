#include "resources/LoadController.h"

#include <string>
#include <system_error>
#include <utility>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "resources/LoadItemInterface.h"
#include "resources/LoadViewInterface.h"
#include "resources/ResourceManager.h"

namespace {

constexpr std::size_t kMaxInFlight = 3;

LoadController::StartObserver& startObserver() {
    static LoadController::StartObserver observer;
    return observer;
}

}  // namespace

void LoadController::setStartObserver(StartObserver observer) {
    startObserver() = std::move(observer);
}

LoadController::LoadController() {
    subscribe();
}

LoadController::~LoadController() {
    removeFromAllDispatchers();
}

void LoadController::subscribe() {
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kResourceDataRead, this);
    model->addListener(BusEvent::kResourceRead, this);
    model->addListener(BusEvent::kResourceAmfRead, this);
    model->addListener(BusEvent::kLoadStepSkip, this);
}

void LoadController::start(const std::weak_ptr<LoadViewInterface>& view, Items items) {
    if (startObserver()) startObserver()(view, items);
    m_view = view;
    m_queue = std::move(items);
    m_current = takeNextItem();
    runCurrentItem();
}

bool LoadController::pause() {
    removeFromAllDispatchers();
    return m_current ? m_current->retry() : false;
}

void LoadController::resume() {
    subscribe();
    runCurrentItem();
}

std::shared_ptr<LoadItemInterface> LoadController::takeNextItem() {
    while (!m_queue.empty()) {
        std::shared_ptr<LoadItemInterface> item = std::move(m_queue.front());
        m_queue.pop_front();
        if (!item) continue;
        item->start();
        if (item->getTotalFiles() != 0) return item;
    }
    return nullptr;
}

void LoadController::runCurrentItem() {
    const std::shared_ptr<LoadItemInterface> item = m_current;
    if (!item) return;
    if (item->isSkip()) {
        Model::getInstance()->post(BusEvent::kLoadStepSkip, {});
        return;
    }
    if (item->isThrottled()) {
        startRequests();
    } else {
        const auto manager = ResourceManager::getInstance();
        for (const LoadFileInfo& request : item->getRequests()) manager->read(request.name, request.need);
    }
    if (const auto view = m_view.lock()) {
        view->showStep(item->getCaption(), item->getTotalFiles(), item->getTotalBytes(), item->isThrottled(),
                       item->getMessage(), item->getLaterLabel());
        view->showProgress(0, boost::none);
    }
}

void LoadController::startRequests() {
    m_inFlight.reserve(kMaxInFlight);
    const auto manager = ResourceManager::getInstance();
    for (const LoadFileInfo& request : m_current->getRequests()) {
        if (m_inFlight.size() >= kMaxInFlight) break;
        if (m_inFlight.count(request) != 0) continue;
        manager->read(request.name, request.need);
        m_inFlight.insert(request);
    }
}

void LoadController::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kResourceDataRead:
        case BusEvent::kResourceAmfRead:
        case BusEvent::kResourceRead:
            onFileEvent(eventId, params);
            break;
        case BusEvent::kLoadStepSkip:
            onSkipStep();
            break;
        default:
            break;
    }
}

void LoadController::onFileEvent(int eventId, const EventParams& params) {
    const std::shared_ptr<LoadItemInterface> item = m_current;
    if (!item) return;
    const std::string url = boost::any_cast<std::string>(params.at("url"));
    if (!item->findRequest(url)) return;  // another requester's file
    if (item->isSkip()) return;

    if (!boost::any_cast<bool>(params.at("success"))) {
        item->onFileFailed(boost::any_cast<std::error_condition>(params.at("error_condition")), url,
                           item->isSkipFailures());
    } else {
        boost::optional<std::size_t> size;
        const auto inFlight = m_inFlight.find(LoadFileInfo(url, ResourcesNeedData::No{}));
        if (inFlight != m_inFlight.end() && inFlight->size) size = static_cast<std::size_t>(*inFlight->size);
        LoadedData data;
        if (eventId == BusEvent::kResourceDataRead)
            data = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
        else if (eventId == BusEvent::kResourceAmfRead)
            data = boost::any(params.at("amfData"));
        item->onFileLoaded(url, data, size);
    }

    if (item->isThrottled()) {
        m_inFlight.erase(LoadFileInfo(url, ResourcesNeedData::No{}));
        if (m_inFlight.size() < kMaxInFlight && m_current == item) startRequests();
    }
    if (const auto view = m_view.lock()) view->showProgress(item->getFilesDone(), item->getBytesDone());
    advance();
}

void LoadController::onSkipStep() {
    const std::shared_ptr<LoadItemInterface> item = m_current;
    if (!item) return;
    if (item->isSkip()) {
        item->abort();
    } else {
        ResourceManager::getInstance()->cancelAll();
        item->abort();
        m_queue.remove_if([](const std::shared_ptr<LoadItemInterface>& queued) {
            return queued->isThrottled() && !queued->isSkip();
        });
    }
    advance();
}

void LoadController::advance() {
    const std::shared_ptr<LoadItemInterface> item = m_current;
    if (!item || !item->isFinished()) return;
    item->onAllLoaded();
    m_current = takeNextItem();
    runCurrentItem();
}
