// The generated battle queues: every template's teams and instance exist, and its thumbnail and
// picture are served.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/QueueFacts.h"
#include "engine/platform/Platform.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

std::string queueContentPath(const std::string& relative) {
    return Platform::getExecutableFolder() + "/devserver/content/" + relative;
}

core::Amf loadQueueTable(const std::string& name) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(queueContentPath("data/" + name + ".amf"))) << name;
    return value;
}

TEST(QueueContent, TemplatesReferToTeamsInstancesAndServedPictures) {
    const core::Amf tpls = loadQueueTable("queueTpls");
    const core::Amf teams = loadQueueTable("queueTeams");
    const core::Amf instances = loadQueueTable("instanceTpls");
    std::size_t records = 0;
    for (const auto& member : tpls.members()) records += member.second.isArray() ? 1 : 0;
    ASSERT_EQ(records, std::size(dc::kQueues));
    for (const dc::QueueFacts& q : dc::kQueues) {
        const core::Amf& tpl = tpls.get(std::to_string(q.tplId));
        ASSERT_TRUE(tpl.isArray()) << q.tplId;
        EXPECT_NE(q.id, q.tplId);
        EXPECT_EQ(tpl.get("title").toString(), q.title);
        const int instance = tpl.get("instanceTplId").toInt();
        if (instance != 0) EXPECT_TRUE(instances.get(std::to_string(instance)).isArray()) << q.tplId;
        for (const char* field : {"thumbnail", "image"}) {
            const std::string path = tpl.get(field).toString();
            std::ifstream in(queueContentPath(path), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.substr(1, 3), "PNG") << path;
        }
    }
    for (const dc::QueueTeamFacts& team : dc::kQueueTeams) {
        const core::Amf& record = teams.get(std::to_string(team.id));
        EXPECT_EQ(record.get("title").toString(), team.title);
        EXPECT_TRUE(tpls.get(std::to_string(record.get("queueTplId").toInt())).isArray()) << team.id;
    }
    // The order falls from the first queue on.
    EXPECT_GT(tpls.get("101").get("order").toInt(), tpls.get("108").get("order").toInt());
}

// The battle-master task names the duel; its goals' awards exist, and their items exist; the
// levels' norms make the awards' factors the amounts paid.
TEST(QueueContent, BattleMasterGoalsReferToExistingAwardsAndItems) {
    const core::Amf tasks = loadQueueTable("tasks");
    const core::Amf goals = loadQueueTable("taskGoals");
    const core::Amf awards = loadQueueTable("battleRatingAwards");
    const core::Amf items = loadQueueTable("itemTpls");
    const core::Amf& task = tasks.get(std::to_string(dc::kBattleMasterTaskId));
    ASSERT_TRUE(task.isArray());
    EXPECT_EQ(task.get("queueId").toInt(), dc::kBattleMasterQueueId);
    EXPECT_EQ(task.get("title").toString(), "Мастер Сражений");
    for (const dc::BattleMasterGoalFacts& facts : dc::kBattleMasterGoals) {
        const core::Amf& goal = goals.get(std::to_string(facts.id));
        ASSERT_TRUE(goal.isArray()) << facts.id;
        EXPECT_EQ(goal.get("taskId").toInt(), dc::kBattleMasterTaskId);
        EXPECT_EQ(goal.get("goalCounterHint").toInt(), 3);
        std::size_t count = 0;
        for (const auto& [key, value] : goal.get("battleRatingAwards").members()) {
            ++count;
            const core::Amf& award = awards.get(key);
            ASSERT_TRUE(award.isArray()) << key;
            for (const auto& item : award.get("items").members())
                EXPECT_TRUE(items.get(item.first).isArray()) << item.first;
        }
        EXPECT_EQ(count, facts.highAwardId != 0 ? 2u : 1u) << facts.id;
    }
    // The award panel shows an award's experience and valour as factors of the level's norms, and
    // the double pays the factors themselves: every level's norms are 1, so that the panel shows
    // what is paid (a level without them would show 0).
    const core::Amf levels = loadQueueTable("levels");
    ASSERT_FALSE(levels.members().empty());
    for (const auto& [key, level] : levels.members())
        for (const char* norm : {"expNorm", "honorNorm", "honor2Norm"})
            EXPECT_EQ(level.get(norm).toDouble(), 1.0) << "level " << key << " " << norm;
}

// "kindSetOfArrows" names a written kind; its templates are the arrows (two of level 1, one
// higher) and each is sold by an offer of the global store NPC.
TEST(QueueContent, ArrowsOfTheSettingsKindAreSoldAtTheGlobalStore) {
    const core::Amf settings = loadQueueTable("settings");
    const core::Amf kinds = loadQueueTable("itemKinds");
    const core::Amf items = loadQueueTable("itemTpls");
    const core::Amf offers = loadQueueTable("npcItems");
    const int kind = settings.get("kindSetOfArrows").toInt();
    ASSERT_EQ(kind, dc::kArrowsKindId);
    ASSERT_TRUE(kinds.get(std::to_string(kind)).isArray());
    const int storeNpc = settings.get("globalStoreNpc").toInt();
    std::map<int, int> levels;  // template -> level, of the arrows' kind
    for (const auto& [key, tpl] : items.members())
        if (tpl.isArray() && tpl.get("kindId").toInt() == kind) levels[tpl.get("id").toInt()] = tpl.get("level").toInt();
    ASSERT_EQ(levels.size(), std::size(dc::kArrowItems));
    int lowest = 0;
    for (const auto& [id, level] : levels) lowest += level == 1 ? 1 : 0;
    EXPECT_EQ(lowest, 2);
    for (const auto& [id, level] : levels) {
        std::vector<int> sold;
        for (const auto& [key, offer] : offers.members())
            if (offer.isArray() && offer.get("itemTplId").toInt() == id && offer.get("npcId").toInt() == storeNpc)
                sold.push_back(offer.get("id").toInt());
        EXPECT_EQ(sold.size(), 1u) << id;
    }
    for (std::size_t i = 0; i < std::size(dc::kArrowItems); ++i) {
        const core::Amf& offer = offers.get(std::to_string(dc::kArrowOfferIds[i]));
        EXPECT_EQ(offer.get("itemTplId").toInt(), dc::kArrowItems[i].id);
        EXPECT_EQ(offer.get("npcId").toInt(), storeNpc);
    }
}

}  // namespace
}  // namespace qm::test
