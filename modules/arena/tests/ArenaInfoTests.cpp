// The arena info panel: what it offers for the player's level, the join countdown, the "Скоро..."
// badge and an empty panel for a queue that left the model.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIArenaInfo.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/GUIBgTeamBlock.h"
#include "modules/arena/tests/ArenaTestSupport.h"

namespace qm::test {
namespace {

// Fixture for the info panel. Tests set the player's level and the teams first and then call
// showTemplate(), which stores one template and one queue and has the panel show that queue.
class ArenaInfoTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        AmfLongMap<InstanceTpl> instances;
        // Instance 3 opens at level 5, which gives the pair of cases at level 5 and level 4 below.
        instances[3] = InstanceTpl(object({{"id", 3}, {"minLevel", 5}, {"title", "Логово"}}));
        world->setInstanceTpls(std::move(instances));
        window = std::make_shared<GUIWindow2>("battles", 2, 0);
        window->init();
        info = std::make_shared<GUIArenaInfo>(400);
        info->init();
    }
    void TearDown() override {
        // showQueue() was handed the window by reference, so the panel is released before it.
        info.reset();
        window.reset();
        world->setInstanceTpls(AmfLongMap<InstanceTpl>());
        ArenaTest::TearDown();
    }
    void showTemplate(core::Amf tpl, double startTime = 0) {
        // The template comes in by value, so the id and the default title don't alter the caller's
        // case. Id 20 is also the one the test's teams refer to.
        tpl["id"] = 20;
        if (!tpl.hasKey("title")) tpl["title"] = "Очередь";
        setTemplates({tpl});
        storeQueue(object({{"id", 7}, {"queueTplId", 20}, {"startTime", startTime}}));
        info->showQueue(7, *window);
    }
    /// The kind of block offered, or the message shown.
    std::string offer() const {
        // m_hasBlock is asked first: without a block the message label is what the player sees.
        if (!info->m_hasBlock) return "message: " + info->getMessage()->getText();
        if (std::dynamic_pointer_cast<GUIBgTeamBlock>(info->m_block)) return "team";
        if (std::dynamic_pointer_cast<GUIBgBidBlock>(info->m_block)) return "bid";
        if (std::dynamic_pointer_cast<GUIBgInstanceBlock>(info->m_block)) return "instance";
        return "?";
    }
    std::shared_ptr<GUIWindow2> window;
    std::shared_ptr<GUIArenaInfo> info;
};

TEST_F(ArenaInfoTest, OfferFollowsLevelInstanceDiceTeamsAndBid) {
    struct Case {
        const char* name;
        int level;
        core::Amf tpl;
        bool teams;
        std::string expected;
    };
    // Groups 3-4 and 5-9 take levels 3 and 9 but not 10, and the message joins the outer bounds,
    // "3 по 9". A dice template ignores its groups: level 1 passes although they start at 3. Teams
    // win over a bid.
    const Case cases[] = {
        {"instance at its level", 5, object({{"instanceTplId", 3}}), false, "instance"},
        {"instance one below", 4, object({{"instanceTplId", 3}}), false, "message: Инстанс доступен c 5 уровня"},
        {"low bound", 3, object({{"levelGroups", object({{"3", 4}, {"5", 9}})}}), false, "instance"},
        {"high bound", 9, object({{"levelGroups", object({{"3", 4}, {"5", 9}})}}), false, "instance"},
        {"above", 10, object({{"levelGroups", object({{"3", 4}, {"5", 9}})}}), false,
         "message: Сражение доступно c 3 по 9 уровень"},
        {"no groups", 500, object({}), false, "instance"},
        {"dice at any level", 1, object({{"diceTplId", 2}, {"levelGroups", object({{"3", 4}})}}), false, "instance"},
        {"teams and a bid", 5, object({{"minBid", 10}}), true, "team"},
        {"a bid", 5, object({{"minBid", 10}}), false, "bid"},
    };
    for (const Case& c : cases) {
        user()->getData().m_level = c.level;
        // The bid case directly follows the teams case, so the empty list is needed; with the
        // teams still there it would offer "team" again.
        if (c.teams)
            setTeams({{1, 20, "Красные"}, {2, 20, "Синие"}});
        else
            setTeams({});
        showTemplate(c.tpl);
        EXPECT_EQ(offer(), c.expected) << c.name;
        EXPECT_EQ(info->getMessage()->isVisible(), !info->m_hasBlock) << c.name;
        EXPECT_TRUE(info->getAwards()) << c.name;
    }
}

TEST_F(ArenaInfoTest, JoinCountdownHidesTheBlockUntilTheLeadTime) {
    // The queue can be joined from start less lead, 90 - 60 = 30 seconds from now. Until then the
    // countdown stands in for the block.
    showTemplate(object({{"actionTimeBeforeStart", 60.0}}), kNow + 90);
    EXPECT_TRUE(info->getTimerLabel()->isVisible());
    EXPECT_NE(info->getTimerLabel()->getText().find("Вы сможете встать в очередь через"), std::string::npos);
    EXPECT_FALSE(info->m_block->isVisible());
    setServerTime(kNow + 30);  // start less lead equals the server time
    info->update(1.5f);
    EXPECT_FALSE(info->getTimerLabel()->isVisible());
    EXPECT_TRUE(info->m_block->isVisible());

    // Joining would open in 300 - 60 = 240 seconds, yet notAvailableMobile keeps the countdown
    // away.
    showTemplate(object({{"actionTimeBeforeStart", 60.0}, {"notAvailableMobile", true}}), kNow + 300);
    EXPECT_FALSE(info->getTimerLabel()->isVisible());  // not forced
    EXPECT_FALSE(info->getSoonLabel()->isVisible());
    // The badge waits for the picture's change event with success, which the test dispatches
    // itself.
    info->getPicture()->dispatch(GUISprite::kImageChangedEvent, EventParams{{"success", true}});
    EXPECT_TRUE(info->getSoonLabel()->isVisible());
}

TEST_F(ArenaInfoTest, ShowingAnotherQueueClearsAndAMissingQueueLeavesItEmpty) {
    showTemplate(object({{"description", "Бой один на один"}}));
    EXPECT_EQ(info->getDescription()->getText(), "Бой один на один");
    // Holding the old block keeps it alive after the panel lets go of it, so its reset can be
    // checked below.
    auto block = info->m_block;
    user()->getData().m_queues.clear();
    info->showQueue(7, *window);
    // The panel keeps the id it was asked for even though the queue is missing; clear() is what
    // sets it back to 0.
    EXPECT_EQ(info->m_queueId, 7);
    EXPECT_FALSE(info->m_block);
    EXPECT_FALSE(info->getAwards());
    EXPECT_EQ(info->getDescription()->getText(), "");
    EXPECT_EQ(block->getQueueId(), 0);  // the old block was reset
    info->clear();
    EXPECT_EQ(info->m_queueId, 0);
}

}  // namespace
}  // namespace qm::test
