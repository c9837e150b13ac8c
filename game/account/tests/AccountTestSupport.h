#pragma once
// Shared pieces of the account tests: a bus recorder, pumping of the main-thread queue and the
// bus, and a shard directory fixture.

#include <chrono>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"

namespace accounttest {

using namespace std::chrono_literals;

using BusRecorder = qm::test::BusRecorder;

/// Runs the main-thread queue and the bus once.
inline void pumpOnce() {
    qm::test::drainMainThreadAndBus();
}

/// Pumps until pred() holds; false after the time-out.
template <class Pred>
bool pumpUntil(Pred pred, std::chrono::milliseconds timeout = 20s) {
    return qm::test::pumpUntil(pumpOnce, pred, timeout, 5ms);
}

/// A shard object.
inline core::Amf shard(const std::string& code, const std::string& gameDomain, const std::string& infoDomain,
                       const std::string& nick = "") {
    core::Amf s;
    s["code"].setString(code);
    s["game_domain"].setString(gameDomain);
    s["info_domain"].setString(infoDomain);
    if (!nick.empty()) s["nick"].setString(nick);
    return s;
}

/// Posts the directory as the main (or test) directory's download and delivers it.
void deliverDirectory(const core::Amf& directory, bool testDirectory = false);

/// Resets the shard directory, the launch values, the account client and the bus queue.
void resetAccountState();

}  // namespace accounttest
