#pragma once
// Shared set-up of the sea battle scene tests: the SWF test context with the GUI test atlas, the
// generated sea movies parsed inline, the server-time seam and a bus recorder of the sea events.

#include <gtest/gtest.h>

#include <memory>

#include "core/utils/Hooks.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SwfWriter.h"
#include "tests/support/TestAtlas.h"

namespace seatest {

class SeaTest : public swfplay::SwfTestContext {
protected:
    void SetUp() override {
        SwfTestContext::SetUp();
        ASSERT_NE(qm::test::loadTestAtlas(), nullptr);
        Utils::setServerTimeFunction([this] { return now; });
        recorder = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            BusEvent::kSeaHoleClicked, BusEvent::kSeaShieldClicked, BusEvent::kSeaTargetClicked,
            BusEvent::kSeaTurnClicked, BusEvent::kSeaWheelLoaded});
    }
    void TearDown() override {
        recorder.reset();
        Utils::setServerTimeFunction(nullptr);
        SwfTestContext::TearDown();
    }

    /// The sea location's movie, parsed once per case.
    std::shared_ptr<TSWFDefinition> seaMovie() {
        if (!sea) sea = define(qm::devcontent::swfSeaBattleMovie(), "swf/areas/sea_battle.swf");
        return sea;
    }
    /// Delivers the queued bus events.
    void flushBus() { Model::getInstance()->flush(); }

    double now = 1000.0;
    std::shared_ptr<TSWFDefinition> sea;
    std::unique_ptr<qm::test::BusRecorder> recorder;
};

}  // namespace seatest
