#pragma once
// Shared pieces of the account tests: a bus recorder, pumping of the main-thread queue and the
// bus, and a shard directory fixture.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"

namespace accounttest {

using namespace std::chrono_literals;

/// Collects the bus events it listens to.
class BusRecorder : public EventListener {
public:
    explicit BusRecorder(std::initializer_list<int> ids)
    {
        for (int id : ids)
            Model::getInstance()->addListener(id, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override
    {
        events.emplace_back(eventId, params);
    }
    std::vector<EventParams> of(int id) const
    {
        std::vector<EventParams> out;
        for (const auto& e : events)
            if (e.first == id)
                out.push_back(e.second);
        return out;
    }
    std::size_t count(int id) const { return of(id).size(); }

    /// Log records (event 272) whose source starts with the text.
    std::vector<std::shared_ptr<Varnok::Log::Record>> records(const std::string& sourcePrefix) const
    {
        std::vector<std::shared_ptr<Varnok::Log::Record>> out;
        for (const auto& params : of(Varnok::Log::Logger::kRecordEvent)) {
            auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
            if (record->getSource()->compare(0, sourcePrefix.size(), sourcePrefix) == 0)
                out.push_back(record);
        }
        return out;
    }

    std::vector<std::pair<int, EventParams>> events;
};

/// Runs the main-thread queue and the bus once.
inline void pumpOnce()
{
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
}

/// Pumps until pred() holds; false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = 20s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pumpOnce();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

/// A shard object.
inline core::Amf shard(const std::string& code, const std::string& gameDomain, const std::string& infoDomain,
                       const std::string& nick = "")
{
    core::Amf s;
    s["code"].setString(code);
    s["game_domain"].setString(gameDomain);
    s["info_domain"].setString(infoDomain);
    if (!nick.empty())
        s["nick"].setString(nick);
    return s;
}

/// Posts the directory as the main (or test) directory's download and delivers it.
void deliverDirectory(const core::Amf& directory, bool testDirectory = false);

/// Resets the shard directory, the launch values, the account client and the bus queue.
void resetAccountState();

}  // namespace accounttest
