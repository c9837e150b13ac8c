// The readability audit's results windows of a sea battle won and of a gathering
// (tests/support/world/ReadabilityAudit.h: every visible text measured on the drawn frame): a
// defender who shields the part the enemy aims at wins the practice battle, and its results list
// the award (money, experience, the shells with their picture and count); a ripe farm point
// clicked is gathered, and its results list the crop and the experience. A case fails with one
// row per text a player cannot read whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/location/AreaMap.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmPointObject.h"
#include "modules/professions/AwardsFrame.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/e2e/ReadabilityAuditFixture.h"
#include "tests/support/world/ReadabilityAudit.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace readability_audit_results_e2e {
namespace {

namespace dc = devcontent;

class AuditedResults : public ReadabilityAudited<EndToEndOnLocation> {
protected:
    explicit AuditedResults(const char* prefix) : ReadabilityAudited<EndToEndOnLocation>("readability audit", prefix) {}

    /// The results window once it is open and has faded in.
    std::shared_ptr<GUIProcessResults> openResults(std::chrono::seconds limit) {
        std::shared_ptr<GUIProcessResults> results;
        const bool open = stepsUntil([&] {
            results = window<GUIProcessResults>("processResultWindow");
            return results && results->isOpen() && results->getAwards();
        }, limit);
        EXPECT_TRUE(open) << testing::PrintToString(server.lines());
        if (!open) return nullptr;
        for (int i = 0; i < 20; ++i) step();
        return results;
    }

    /// The units of each filled cell of the awards.
    static std::vector<int> cellCounts(const GUIAwardsFrame& awards) {
        std::vector<int> out;
        if (const auto& cells = awards.getItemCells())
            for (int i = 0; auto cell = cells->getCellAt(i); ++i)
                if (!cell->isEmpty()) out.push_back(cell->getCount());
        return out;
    }

};

/// The defender of the practice battle on the quick clock, played back quickly.
class AuditedSeaWin : public AuditedResults {
protected:
    AuditedSeaWin() : AuditedResults("audit_seawin_") {}
    std::vector<std::string> extraServerArguments() const override { return {"--sea_role=defender"}; }
    int clockScale() const override { return 10; }
    int playbackScale() const override { return 4; }
    void TearDown() override {
        SeaFightModel::getInstance()->reset();
        AuditedResults::TearDown();
    }
    std::shared_ptr<AreaSeaFight> scene() const { return area()->getSeaFight(); }
};

TEST_F(AuditedSeaWin, TheResultsOfABattleWonWithItsAward) {
    enterAsNewPlayer("audit-seawin@example.org", "secret-pass-46", "Щитоносец");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    clickLinkButton(dc::seaBattleLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    SeaFightModel* model = SeaFightModel::getInstance();
    ASSERT_TRUE(stepsUntil([&] { return model->isSceneReady() && scene()->isReady(); }))
        << testing::PrintToString(server.lines());
    area()->setZoom(area()->getZoomMin());
    // Each round, a click on the shield of the part the enemy's first gun aims at: its fires at
    // that part stop, and the player's side ends with the more hull points.
    const auto finished = [&] { return !serverLines(" bgFinish winner ").empty(); };
    int shielded = 0;
    for (int lastRound = 0; !finished();) {
        std::shared_ptr<ButtonSeaFightObject> button;
        ASSERT_TRUE(stepsUntil([&] {
            if (finished()) return true;
            if (model->getRound() == lastRound) return false;
            button = scene()->getShieldButton(dc::seaEnemyPart(model->getRound(), 1));
            return button && button->isActive();
        }, std::chrono::seconds(60))) << testing::PrintToString(server.lines());
        if (finished()) break;
        const int round = model->getRound();
        click(scene()->nodeToWorld(button->getSelectable()->getCentre()));
        // The order taken, or the round over before it (its start sets the buttons back).
        if (stepsUntil([&] { return !model->getShieldParts().empty() || model->getRound() != round || finished(); },
                       std::chrono::seconds(10)) &&
            !model->getShieldParts().empty())
            ++shielded;
        lastRound = round;
    }
    EXPECT_GT(shielded, 0) << "no shield raised";
    const std::vector<std::string> finish = serverLines(" bgFinish winner ");
    ASSERT_EQ(finish.size(), 1u);
    ASSERT_EQ(finish[0].substr(finish[0].rfind(' ') + 1), "1") << "the battle was lost: " << finish[0];

    const auto results = openResults(std::chrono::seconds(60));
    ASSERT_TRUE(results);
    const dc::SeaAwardFacts* award = dc::seaAwardFacts(dc::kSeaPracticeTplId, true);
    ASSERT_TRUE(award && award->money > 0 && award->itemCount > 0);
    EXPECT_EQ(results->getAwards()->getHeading(), "Вы получили");
    EXPECT_EQ(cellCounts(*results->getAwards()), (std::vector<int>{award->itemCount})) << "the shells' cell";
    audit("морской бой: победа с наградой", *results);
}

/// A new player with the farming kit; a gathering is followed by its results.
class AuditedGathering : public AuditedResults {
protected:
    AuditedGathering() : AuditedResults("audit_gather_") {}
    std::vector<std::string> extraServerArguments() const override {
        return {"--kit=farming", "--gather_results"};
    }
    // The crop ripens in seconds.
    int clockScale() const override { return 10; }

    std::shared_ptr<FarmSingleObject> farmObject(int pointId) const { return farmObjectAs<FarmSingleObject>(pointId); }
    static int pointState(int pointId) {
        auto record = World::getInstance()->getUserVO()->findFarmPoint(pointId);
        return record ? record->getState() : -1;
    }
};

TEST_F(AuditedGathering, TheResultsOfAGatheredCrop) {
    enterAsNewPlayer("audit-gather@example.org", "secret-pass-47", "Жнея");
    if (HasFatalFailure()) return;
    const int point = dc::kFarmPoints[0].id;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId) && farmObject(point); }))
        << testing::PrintToString(server.lines());
    requestStartFarming(point, dc::kFarmSeedId, 1, false);
    ASSERT_TRUE(stepsUntil([&] { return pointState(point) == dc::kFarmStateReady; }))
        << testing::PrintToString(server.lines());
    // A click on the ripe point gathers it.
    farmObject(point)->onClick(gui()->nodeToWorld(cocos2d::CCPoint(800.f, 300.f)));
    const auto results = openResults(std::chrono::seconds(20));
    ASSERT_TRUE(results);
    EXPECT_EQ(results->getAwards()->getHeading(), "Вы получили");
    EXPECT_EQ(results->getAwards()->getExp(), dc::kGatherResultExp);
    EXPECT_EQ(cellCounts(*results->getAwards()).size(), 1u) << "the crop's cell";
    audit("сбор урожая: итоги", *results);
}

}  // namespace
}  // namespace readability_audit_results_e2e
}  // namespace qm::test
