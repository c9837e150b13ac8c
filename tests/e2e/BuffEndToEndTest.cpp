// Buffs against the development server: after entering the world the player's buffs hold the
// starting timed buff (beside the saddle of the ridden mount), and a framed buff row fed with them shows it counting down.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "records/UserRecords.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace buff_e2e {
namespace {

class BuffEndToEnd : public EndToEndWithGL {
protected:
    BuffEndToEnd() : EndToEndWithGL("buffs") {}
};

TEST_F(BuffEndToEnd, FramedRowShowsTheStartingBuffCountingDown) {
    enterAsNewPlayer("buffs@example.org", "secret-pass-5", "Странник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui);
    const auto& buffs = world->getUserVO()->getBuffs();
    ASSERT_EQ(buffs.count(devcontent::kStartBuffId), 1u);

    auto row = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
    gui->addChild(row, 1.f, 0);
    row->setPosition(gui->getWidth() / 2, gui->getHeight() / 2,
                     GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    for (const auto& entry : buffs) row->addBuff(GUIBuffData(entry.second));
    // The starting buff and the saddle of the ridden mount.
    ASSERT_EQ(row->getBuffCount(), 2);

    std::shared_ptr<GUIBuffCell> cell;
    ASSERT_TRUE(framesUntil([&] {
        gui->updateTree(0.05f);
        cell = row->findCellByItem(devcontent::kStartBuffItemTpl);
        return cell && cell->getTimerLabel() && !cell->getTimerLabel()->getStoredText().empty();
    }));
    // About an hour left, and the whole seconds tick down.
    const double left = cell->getBuffData().getExpireTime() - Utils::serverTime();
    EXPECT_GT(left, devcontent::kStartBuffSeconds - 120.0);
    EXPECT_LE(left, devcontent::kStartBuffSeconds + 1.0);
    const int first = cell->getShownSeconds();
    EXPECT_EQ(cell->getTimerLabel()->getStoredText(), Utils::formatDuration(first, true, 1));
    ASSERT_TRUE(framesUntil(
        [&] {
            gui->updateTree(0.05f);
            return cell->getShownSeconds() < first;
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(cell->getTimerLabel()->getStoredText(),
              Utils::formatDuration(cell->getShownSeconds(), true, 1));
    // Its picture is read from the double and shown.
    ASSERT_TRUE(framesUntil([&] {
        gui->updateTree(0.05f);
        return cell->getIcon()->isVisible() && cell->getIcon()->getTexture();
    }));
    gui->removeChild(row, true);
}

}  // namespace
}  // namespace buff_e2e
}  // namespace qm::test
