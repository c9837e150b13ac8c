#pragma once
// Shared pieces of the account tests: shard objects and the shard directory fixture.

#include <chrono>
#include <string>

#include "core/amf/Amf.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/world/AccountState.h"

namespace qm::test {

using namespace std::chrono_literals;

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

}  // namespace qm::test
