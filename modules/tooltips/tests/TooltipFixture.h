#pragma once
// The tooltip manager's fixture: a 1120 x 720 main screen with its manager, a server clock of
// the test's own, and the player's levels, ranks and tasks cleared around each case.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/utils/Hooks.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "records/AmfContainers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

/// A tooltip bag of that type only.
inline EventParams bag(const std::string& type) {
    return EventParams{{"type", type}};
}

class TooltipTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        gui->refreshHud();
        manager = gui->getAltManager();
        ASSERT_TRUE(manager);
        Utils::setServerTimeFunction([this] { return now; });
        UserVO::Data& d = World::getInstance()->getUserVO()->getData();
        d.m_level = d.m_exp = d.m_rank = d.m_rank2 = d.m_honor = d.m_honor2 = 0;
        d.m_tasks.clear();
    }
    void TearDown() override {
        manager.reset();
        Utils::setServerTimeFunction(nullptr);
        World* world = World::getInstance();
        world->setLevels(AmfLongMap<Level>());
        world->setRanks(AmfLongMap<Rank>());
        world->setRanks2(AmfLongMap<Rank2>());
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_level = d.m_exp = d.m_rank = d.m_rank2 = d.m_honor = d.m_honor2 = 0;
        d.m_tasks.clear();
        MainScreenToolkitTest::TearDown();
    }

    /// The pointer at (x, y) of the main screen (y up).
    static void pointAt(float x, float y) {
        const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
        World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(x, height - y));
    }
    static UserVO* user() { return World::getInstance()->getUserVO(); }
    template <class Kind>
    std::shared_ptr<Kind> shown() const {
        return std::dynamic_pointer_cast<Kind>(manager->getAlt());
    }

    std::shared_ptr<GUIAltManager> manager;
    double now = 1000.0;
};

}  // namespace qm::test
