// The buffs list opened from the top panel's buff strips against the double: on the main screen
// a click on the player's strip beside its cells lists the player's own buffs and a touch
// elsewhere closes it; in the pack fight a click on the opponent's strip lists the effects the
// double gave the pack's bear.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/main_screen/GUITopBuffs.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace buffs_list_e2e {
namespace {

namespace facts = devcontent;
constexpr int kBear = facts::kServerBotIdBase + 12;

class BuffsListEndToEnd : public EndToEndOnLocation {
protected:
    BuffsListEndToEnd() : EndToEndOnLocation("buffs list", "buffs_list_") { stepsLimit = std::chrono::seconds(40); }
    void TearDown() override {
        FightModel::getInstance()->setPairs(nullptr, nullptr);
        clearFightCaches();
        EndToEndOnLocation::TearDown();
    }

    std::shared_ptr<GUIBuffsList> list() const { return window<GUIBuffsList>("GUIBuffsList"); }
    std::shared_ptr<GUITopBuffs> strip(bool mine) const {
        auto top = gui() ? gui()->getTopPanel() : nullptr;
        auto panel = top ? top->getBuffsPanel() : nullptr;
        if (!panel) return nullptr;
        return mine ? panel->getMyStrip() : panel->getOppStrip();
    }
    /// The shown cells of a strip's frame.
    static std::vector<std::shared_ptr<GUIBuffCell>> cells(const GUIBuffFrame& frame) {
        std::vector<std::shared_ptr<GUIBuffCell>> out;
        for (const auto& child : frame.getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUIBuffCell>(child)) out.push_back(cell);
        return out;
    }
    /// A window point on the strip's own ground: in its list, right of the frame's last cell,
    /// at the cells' middle height.
    static cocos2d::CCPoint besideTheCells(GUITopBuffs& s, GUIBuffFrame& frame) {
        const cocos2d::CCPoint right = frame.nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(frame.getWidth()) + 12.f, static_cast<float>(frame.getHeight()) / 2.f));
        const auto& list = s.getList();
        const cocos2d::CCPoint listEnd = list->nodeToWorld(cocos2d::CCPoint(static_cast<float>(list->getWidth()), 0.f));
        EXPECT_LT(right.x, listEnd.x) << "the strip's list has no room beside its cells";
        return right;
    }
    static cocos2d::CCPoint middleOf(GUIWidget& w) {
        return w.nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(w.getWidth()) / 2.f, static_cast<float>(w.getHeight()) / 2.f));
    }
    /// The ids of the list's effects and its user line's nick.
    static std::set<int> ids(const GUIBuffsList& l) {
        std::set<int> out;
        for (const auto& entry : l.getBuffs()) out.insert(entry.first);
        return out;
    }
    static std::size_t rows(const GUIBuffsList& l) {
        std::size_t n = 0;
        for (const auto& item : l.getList()->getContent()->getChildren())
            n += std::dynamic_pointer_cast<GUIBuffListRow>(item) != nullptr;
        return n;
    }
};

TEST_F(BuffsListEndToEnd, AClickBesideThePlayersCellsListsThePlayersBuffs) {
    enterAsNewPlayer("buffs-list@example.org", "secret-pass-71", "Знахарка");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return shows(facts::kStartAreaId); }));
    auto mine = strip(true);
    ASSERT_TRUE(mine);
    auto frame = mine->getMyBuffFrame();
    // The starting buff and the saddle of the ridden mount, as cells of the strip.
    const std::size_t owned = user()->getBuffs().size();
    ASSERT_EQ(owned, 2u);
    ASSERT_TRUE(stepsUntil([&] { return cells(*frame).size() == owned && frame->getWidth() > 0; }));
    auto l = list();
    ASSERT_TRUE(l);
    ASSERT_FALSE(l->isOpen());

    // Beside the cells (clear of the portrait's panel, whose box covers the first cells): the
    // list opens on the player's own buffs, one row each.
    const cocos2d::CCPoint beside = besideTheCells(*mine, *frame);
    ASSERT_FALSE(gui()->getPersPanel()->isPointInside(beside));
    click(beside);
    ASSERT_TRUE(stepsUntil([&] { return l->isOpen() && rows(*l) == owned; }));
    std::set<int> expected;
    for (const auto& entry : user()->getBuffs()) expected.insert(entry.first);
    EXPECT_EQ(ids(*l), expected);
    EXPECT_TRUE(expected.count(facts::kStartBuffId));
    EXPECT_FALSE(l->isInFightShown());
    EXPECT_EQ(l->getUser().m_fields.getString(2), "Знахарка");
    for (int i = 0; i < 20; ++i) step();
    shoot("main_screen");

    // A touch outside the list closes it.
    click(cocos2d::CCPoint(40.f, 40.f));
    ASSERT_TRUE(stepsUntil([&] { return !l->isOpen(); }));
    expectNoAlertAndNoErrorReply();
}

TEST_F(BuffsListEndToEnd, InTheFightTheOpponentsStripListsTheBearsEffects) {
    enterAsNewPlayer("buffs-list-fight@example.org", "secret-pass-72", "Охотница");
    if (HasFatalFailure()) return;
    FightModel* fight = FightModel::getInstance();
    attackBot(facts::kStartAreaId, kBear, [&] {
        return fight->isInProgress() && fight->getMyOpponent() && gui()->isInFight() && gui()->getOppPanel() &&
               gui()->getOppPanel()->getTargetId() != 0;
    });
    if (HasFatalFailure()) return;
    const int target = gui()->getOppPanel()->getTargetId();
    auto fighter = fight->getUsers().findUser(target);
    ASSERT_TRUE(fighter);
    std::set<int> carried;
    for (const auto& entry : fighter->getEffects()) carried.insert(entry.first);
    ASSERT_FALSE(carried.empty()) << "the double's bear carries effects";

    auto opp = strip(false);
    ASSERT_TRUE(opp && opp->isVisible());
    auto frame = opp->getFightBuffFrame();
    ASSERT_TRUE(stepsUntil([&] { return !cells(*frame).empty() && frame->getWidth() > 0; }));
    auto l = list();
    ASSERT_TRUE(l);
    click(besideTheCells(*opp, *frame));
    ASSERT_TRUE(stepsUntil([&] { return l->isOpen() && rows(*l) > 0; }));
    EXPECT_TRUE(l->isInFightShown());
    EXPECT_EQ(l->getPersId(), target);
    EXPECT_EQ(ids(*l), carried);
    EXPECT_EQ(l->getShownFighter(), fighter);
    for (int i = 0; i < 20; ++i) step();
    shoot("fight");
}

}  // namespace
}  // namespace buffs_list_e2e
}  // namespace qm::test
