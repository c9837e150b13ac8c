/*
 * Works through a prioritised queue of uncached files, topping up to two reads at a time. start
 * fills the queue, read enters a file in the active map, the bus event for its end takes it out in
 * onEvent, and a later tick issues the next reads through processPending. These steps share the
 * byte counters, which tick posts as progress. When resume finds the queue empty, it runs a list
 * phase that reads the file list and then hands it to start. resume subscribes to the read events
 * and stop unsubscribes.
 */
#include "game/sender/BackgroundDownloader.h"

#include <array>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "net/download/ResourcePath.h"
#include "resources/DataFilesLoader.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

namespace Varnok {
namespace Network {

namespace {

// subscribe and unsubscribe walk this one array so that they stay paired. onEvent filters on the
// same three ids, so a new id has to be added there as well.
constexpr int kReadEvents[] = {BusEvent::kResourceAmfRead, BusEvent::kResourceRead,
                               BusEvent::kResourceDataRead};
constexpr double kReportPeriod = 5.0;
constexpr double kBusyFrame = 0.04;

// The "url" of the read's answer: the requested text.
std::string requestedText(const std::string& name) {
    return ResourcePath(name).getUrl();
}

}  // namespace

BackgroundDownloader* BackgroundDownloader::getInstance() {
    // Kept until process exit.
    static BackgroundDownloader* instance = new BackgroundDownloader();
    return instance;
}

// The checks run top down and match anywhere in the name, so the first hit decides. start uses the
// result minus one as an index into five lists, so it has to stay within 1 to 5.
int BackgroundDownloader::groupOf(const std::string& name) {
    if (name.find("skeletons_") != std::string::npos) return 1;
    if (name.find("areas_arena") != std::string::npos) return 2;
    if (name.find("areas_area") != std::string::npos) return 3;
    if (name.find("itemTpls_fPack") != std::string::npos || name.find("itemTpls_pack") != std::string::npos ||
        name.find("itemTpls_picture") != std::string::npos)
        return 4;
    return 5;
}

void BackgroundDownloader::setReadFunction(ReadFunction read) {
    m_read = std::move(read);
}

void BackgroundDownloader::setCachedFunction(CachedFunction cached) {
    m_cached = std::move(cached);
}

void BackgroundDownloader::resetForTests() {
    unsubscribe();
    m_pending.clear();
    m_active.clear();
    m_totalBytes = m_completeBytes = m_reportedBytes = 0;
    m_sinceReport = 2.0;
    m_dirty = false;
    m_reportDue = true;
    m_stopped = true;
    m_paused = false;
    m_listPhase = false;
    m_fileList.reset();
    m_listLoader.reset();
}

void BackgroundDownloader::subscribe() {
    for (int id : kReadEvents) Model::getInstance()->addListener(id, this);
}

void BackgroundDownloader::unsubscribe() {
    for (int id : kReadEvents) Model::getInstance()->removeListener(id, this);
}

void BackgroundDownloader::read(const LoadFileInfo& file, const ResourcesNeedData& need) {
    // Recorded before the read is issued, so that an answer arriving during the call already finds
    // its entry.
    m_active[requestedText(file.name)] = file;
    if (m_read)
        m_read(file.name, need);
    else
        ResourceManager::getInstance()->read(file.name, need);
}

void BackgroundDownloader::start(const std::vector<LoadFileInfo>& list) {
    m_paused = false;
    m_completeBytes = 0;
    m_totalBytes = 0;
    std::array<std::list<LoadFileInfo>, 5> groups;
    for (const LoadFileInfo& file : list) {
        const bool cached =
            m_cached ? m_cached(file.name) : ResourceManager::getInstance()->hasCachedFile(file.name, true);
        if (cached) continue;
        groups[groupOf(file.name) - 1].push_back(file);
        // A file of unknown size is still downloaded but left out of the total, and onEvent leaves
        // it out of the complete count in the same way.
        if (file.size) m_totalBytes += *file.size;
    }
    // Appends groups 1 to 5 in turn and keeps the list order inside a group: foo, areas_area1,
    // skeletons_a is queued as skeletons_a, areas_area1, foo.
    for (auto& group : groups) m_pending.splice(m_pending.end(), group);
    resume();
    processPending();
}

void BackgroundDownloader::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused)
        stop();
    else
        resume();
}

void BackgroundDownloader::resume() {
    if (m_paused || !m_stopped) return;
    subscribe();
    if (!m_pending.empty()) {
        m_reportDue = true;
        m_stopped = false;
        m_dirty = true;
        return;
    }
    // Nothing queued: read the configured data-file list first.
    m_fileList = std::make_shared<std::vector<LoadFileInfo>>();
    m_listLoader = std::make_shared<DataFilesLoader>(
        localize("Фоновая загрузка файлов"),
        []() { return World::getInstance()->getDataFilesPath().getUrl(); }, m_fileList);
    m_listLoader->start();
    // Set before the reads are issued so that onEvent recognises their answers. m_stopped stays
    // true meanwhile, so tick neither reports nor starts reads until the list has arrived.
    m_listPhase = true;
    const std::vector<LoadFileInfo> files(m_listLoader->getRequests().begin(),
                                          m_listLoader->getRequests().end());
    for (const LoadFileInfo& file : files) read(file, file.need);
}

void BackgroundDownloader::processPending() {
    while (!m_pending.empty()) {
        // Two reads are already running. Clearing m_dirty keeps tick from coming back here until
        // onEvent sees one of them end.
        if (m_active.size() > 1) {
            m_dirty = false;
            m_reportDue = true;
            return;
        }
        const LoadFileInfo file = m_pending.front();
        m_pending.pop_front();
        read(file, ResourcesNeedData::No{});
    }
    // Queue and reads are both done. Marking the job paused makes stop clear the counters, and
    // lets a later setPaused(false) count as a change and begin a new list phase.
    if (m_active.empty() && !m_paused) {
        m_paused = true;
        stop();
    }
    m_dirty = false;
    m_reportDue = true;
}

void BackgroundDownloader::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != BusEvent::kResourceDataRead && eventId != BusEvent::kResourceAmfRead &&
        eventId != BusEvent::kResourceRead)
        return;
    const auto urlIt = params.find("url");
    if (urlIt == params.end()) return;
    const std::string* url = boost::any_cast<std::string>(&urlIt->second);
    if (!url) return;
    const auto it = m_active.find(*url);
    if (it == m_active.end()) return;
    const LoadFileInfo file = it->second;
    if (file.size) m_completeBytes += *file.size;
    m_active.erase(it);
    m_dirty = true;

    if (!m_listPhase || !m_listLoader || !m_listLoader->findRequest(file.name)) return;
    const auto successIt = params.find("success");
    const bool* success = successIt == params.end() ? nullptr : boost::any_cast<bool>(&successIt->second);
    const auto amfIt = params.find("amfData");
    // The list's own parse result; anything else counts as a failed read (the step's apply
    // would refuse it as a load error).
    const DataFilesLoader::FileList* parsed =
        amfIt == params.end() ? nullptr : boost::any_cast<DataFilesLoader::FileList>(&amfIt->second);
    if (!success || !*success || !parsed || !*parsed) {
        // The list phase stays; the next resume after a stop reads the list again.
        m_totalBytes = 0;
        m_completeBytes = 0;
        m_reportDue = true;
        return;
    }
    m_listLoader->onFileLoaded(file.name, LoadedData(amfIt->second), boost::none);
    if (!m_listLoader->isFinished()) return;
    // Keeps the list alive, since both members are dropped before start reads it.
    const std::shared_ptr<std::vector<LoadFileInfo>> list = m_fileList;
    m_listLoader.reset();
    m_fileList.reset();
    // Running before the list is queued: a list whose files are all cached then ends the job
    // instead of starting another list phase.
    m_listPhase = false;
    m_reportDue = true;
    // With m_stopped already false, the resume inside start returns at once and the subscription
    // made for the list phase carries on.
    m_stopped = false;
    m_dirty = true;
    m_sinceReport = kReportPeriod;
    start(*list);
}

void BackgroundDownloader::tick(double dt) {
    if (m_stopped) return;
    m_sinceReport += dt;
    if (m_reportDue && m_sinceReport >= kReportPeriod) {
        EventParams params;
        params["total"] = m_totalBytes;
        params["complete"] = m_completeBytes;
        // A new start zeroes the count below the last report: no negative progress.
        const std::uint64_t progressed =
            m_completeBytes > m_reportedBytes ? m_completeBytes - m_reportedBytes : 0;
        // Divides by the time that really passed, not by the nominal period: 1,200,000 bytes over
        // 6.0 seconds give 200,000 per second.
        params["speed"] = static_cast<std::uint64_t>(static_cast<double>(progressed) / m_sinceReport);
        Model::getInstance()->post(BusEvent::kBackgroundDownloadProgress, params);
        m_sinceReport = 0.0;
        m_reportedBytes = m_completeBytes;
        m_reportDue = false;
        if (m_pending.empty() && m_active.empty()) stop();
    }
    // On a slow frame m_dirty stays set, so the work moves to a later one: a frame of 0.05 s is
    // skipped, one of 0.016 s runs.
    if (dt < kBusyFrame && m_dirty) processPending();
}

void BackgroundDownloader::stop() {
    if (m_stopped) return;
    unsubscribe();
    // A pause abandons the job, so queue and counters go. After a stop without a pause the queue
    // stays, and resume goes on with it.
    if (m_paused) {
        m_pending.clear();
        m_active.clear();
        m_totalBytes = 0;
        m_completeBytes = 0;
        m_reportedBytes = 0;
    }
    m_dirty = false;
    m_reportDue = false;
    m_stopped = true;
    m_listPhase = false;
}

}  // namespace Network
}  // namespace Varnok
