#pragma once
// The account side of the game-tier tests: delivering a shard directory and resetting what the
// account requests keep between tests. Header only.

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/LaunchArguments.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test {

/// Posts the directory as the main (or test) directory's download and delivers it.
inline void deliverDirectory(const core::Amf& directory, bool testDirectory = false) {
    EventParams params;
    params["url"] = getShardDirectoryAddress(testDirectory);
    params["success"] = true;
    params["amfData"] = std::make_shared<core::Amf>(directory);
    Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
    Model::getInstance()->flush();
}

/// Resets the shard directory, the launch values, the account client and the bus queue.
inline void resetAccountState() {
    qm::test::drainMainThreadAndBus();
    ScriptClient::destroyInstance();
    CrossShard::getInstance()->reset();
    setShardDirectorySource(false);
    setLaunchArguments("", "", "");
    MainGUI::setAlertObserver(nullptr);
}

}  // namespace qm::test
