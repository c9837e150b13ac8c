// The small world's quests refer to what the generated world holds: their NPCs, the locations and
// item templates of their goals and awards, and a needed quest listed before the one needing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "devserver/content/ContentWriter.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/WorldFacts.h"

namespace {

namespace dc = qm::devcontent;

/// The item template ids of an award text's "obligatedItems=" and "selectableItems=" lines
/// ("3,4:2": templates 3 and 4, the second with a count).
std::set<int> awardItems(const std::string& awards) {
    std::set<int> out;
    std::size_t start = 0;
    while (start < awards.size()) {
        std::size_t end = awards.find('\n', start);
        if (end == std::string::npos) end = awards.size();
        const std::string line = awards.substr(start, end - start);
        for (const char* key : {"obligatedItems=", "selectableItems="}) {
            if (line.rfind(key, 0) != 0) continue;
            std::size_t at = std::string(key).size();
            while (at < line.size()) {
                out.insert(std::atoi(line.c_str() + at));
                at = line.find(',', at);
                if (at == std::string::npos) break;
                ++at;
            }
        }
        start = end + 1;
    }
    return out;
}

TEST(QuestContent, QuestsReferToTheGeneratedWorld) {
    std::set<int> earlier;
    std::set<int> goalIds;
    for (const dc::QuestFacts& quest : dc::kQuests) {
        EXPECT_TRUE(dc::findNpcFacts(quest.npcId)) << quest.title;
        EXPECT_FALSE(quest.points.empty()) << quest.title;
        if (quest.needsQuest != 0) EXPECT_TRUE(earlier.count(quest.needsQuest)) << quest.title;
        for (const dc::QuestGoalFacts& goal : quest.goals) {
            EXPECT_TRUE(goalIds.insert(goal.id).second) << "goal " << goal.id << " twice";
            EXPECT_GE(goal.areaId, 1) << goal.id;
            EXPECT_LE(goal.areaId, dc::kAreaCount) << goal.id;
            if (goal.kind == dc::QuestGoalKind::TalkToNpc) EXPECT_TRUE(dc::findNpcFacts(goal.target)) << goal.id;
            if (goal.kind == dc::QuestGoalKind::BuyItemOfKind) EXPECT_NE(dc::itemKindCategory(goal.target), 0) << goal.id;
        }
        for (int itemTplId : awardItems(quest.awards)) {
            EXPECT_GE(itemTplId, 1) << quest.title;
            EXPECT_LE(itemTplId, dc::itemTemplateCount(false)) << quest.title;
        }
        // Every answer's next point is one of the quest's.
        for (const dc::QuestPointFacts& point : quest.points)
            for (const dc::QuestAnswerFacts& answer : point.answers)
                if (answer.outcome == dc::QuestOutcome::Next)
                    EXPECT_TRUE(dc::findQuestPoint(quest, answer.nextPointId)) << answer.text;
        earlier.insert(quest.taskId);
    }
    EXPECT_EQ(dc::kQuests.front().taskId, dc::kFirstQuestId);
    EXPECT_EQ(dc::npcIconPath(4), "images/npcs/4_icon.png");
    EXPECT_EQ(awardItems("obligatedItems=1\nselectableItems=3,4:2"), (std::set<int>{1, 3, 4}));
}

}  // namespace
