// The gathering ranks' items: the index built from the farm tables (an item of two tables once,
// under the later table's caption; meat resources in both groups; missing templates skipped)
// and the packer's captioned groups in byte order, the meat pass only when a meat item is there.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/professions/farm/ActiveProfessionInfo.h"
#include "modules/professions/farm/FarmItemPacker.h"
#include "modules/professions/reputations/ReputationRange.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "records/ReputationRanks.h"

namespace qm::test {
namespace {

namespace FarmUi = Gui::Professions::Farm;

// Checks which items a gathering rank offers and how the packer groups them, in a small world of
// two professions, three farms and ten item templates stored before each test. A rank leads
// through its reputation to a profession, on to that profession's farms, and then to the farm
// table rows of the rank's quality. The resulting ids go to a packer, which asks the panel for
// their captions and calls an emit function per group. Two tests put a recorder or a fixed answer
// in place of that function, and the last one reads the labels of a real panel.
class FarmRankItemsTest : public ProfessionsTest {
protected:
    static constexpr int kMiner = 21;
    static constexpr int kHerbRep = 90, kOreRep = 91, kForeignRep = 95;
    static constexpr int kFieldFarm = 31, kMeadowFarm = 32, kMineFarm = 33;
    // Ranks of the herbalist's reputation by quality 1, 2, 3; one of the miner's; one of a
    // reputation no profession has.
    static constexpr int kRank1 = 901, kRank2 = 902, kRank3 = 903, kOreRank = 911, kForeignRank = 951;
    static constexpr int kFork = 601, kDrill = 602, kSprout = 603, kBoar = 604, kClover = 605, kCopper = 606,
                         kScythe = 607, kOre = 608, kNet = 609, kManure = 610, kMissing = 699;

    void SetUp() override {
        ProfessionsTest::SetUp();
        // Starts from the professions already in the world and adds to them, because the setter
        // takes a whole table and storing a fresh map would drop the rest.
        AmfLongMap<Prof> profs = world->getProfs();
        profs[kHerbalist] = Prof(object({{"id", kHerbalist}, {"title", "Травник"}, {"type", "farm"},
                                         {"order", 1}, {"reputationId", kHerbRep}}));
        profs[kMiner] = Prof(object({{"id", kMiner}, {"title", "Рудокоп"}, {"type", "farm"}, {"order", 2},
                                     {"reputationId", kOreRep}}));
        store(&World::setProfs, std::move(profs));
        AmfLongMap<Reputation> reputations;
        for (int id : {kHerbRep, kOreRep, kForeignRep})
            reputations[id] = Reputation(object({{"id", id}, {"title", "Репутация"}, {"attr", "rep" + std::to_string(id)}}));
        store(&World::setReputations, std::move(reputations));
        core::Amf ranks = object({});
        // The key is the id in decimal and has to agree with the "id" field, since the tests look
        // ranks up by that id.
        auto rank = [&](int id, int reputation, int quality, int threshold) {
            ranks[std::to_string(id)] = object({{"id", id}, {"title", "Ранг"}, {"attrValue", threshold},
                                                {"quality", quality}, {"reputationId", reputation}});
        };
        rank(kRank1, kHerbRep, 1, 100);
        rank(kRank2, kHerbRep, 2, 500);
        rank(kRank3, kHerbRep, 3, 2000);
        rank(kOreRank, kOreRep, 1, 100);
        // This rank is complete in itself, but neither profession names its reputation 95, so the
        // walk from rank to farms ends at once and its item list must be empty.
        rank(kForeignRank, kForeignRep, 1, 100);
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));

        AmfLongMap<Farm> farms;
        // Two farms of the herbalist: tool captions starting with В and Б, resource captions
        // one the start of the other.
        farms[kFieldFarm] = Farm(object({{"id", kFieldFarm}, {"profId", kHerbalist}, {"toolsCaption", "Вилы"},
                                         {"seedsCaption", "Семена"}, {"netsCaption", "Сети"},
                                         {"improvesCaption", "Удобрения"}, {"resourcesCaption", "Добыча"},
                                         {"onlyMeatCaption", "Мясо"}}));
        farms[kMeadowFarm] = Farm(object({{"id", kMeadowFarm}, {"profId", kHerbalist}, {"toolsCaption", "Бур"},
                                          {"resourcesCaption", "Добыча луга"}}));
        farms[kMineFarm] = Farm(object({{"id", kMineFarm}, {"profId", kMiner}, {"toolsCaption", "Кирки"},
                                        {"resourcesCaption", "Руда"}}));
        store(&World::setFarms, std::move(farms));
        // The rows put one special case each beside the plain ones: the scythe has quality 2 and
        // so belongs to the second rank, template 699 does not exist, and the ore lies on the
        // miner's farm, out of the herbalist's reach.
        store(&World::setFarmTools, table<FarmTool>({{1, kFieldFarm, kFork, 1},
                                                     {2, kMeadowFarm, kDrill, 1},
                                                     {3, kFieldFarm, kSprout, 1},  // also a seed
                                                     {4, kFieldFarm, kScythe, 2},
                                                     {5, kFieldFarm, kMissing, 1},
                                                     {6, kMineFarm, kOre, 1}}));
        store(&World::setFarmSeeds, table<FarmSeed>({{1, kFieldFarm, kSprout, 1}}));
        store(&World::setFarmNets, table<FarmNet>({{1, kFieldFarm, kNet, 1}}));
        store(&World::setFarmImproves, table<FarmImprove>({{1, kFieldFarm, kManure, 1}}));
        AmfLongMap<FarmResource> resources = table<FarmResource>(
            {{1, kFieldFarm, kBoar, 1}, {2, kFieldFarm, kClover, 1}, {3, kMeadowFarm, kCopper, 1}});
        // The row helper fills four fields and not this one, so it is written directly, before the
        // map is moved into the world. Boar 604 becomes meat and clover 605 does not, although
        // both are resources of the same farm.
        resources[1].m_fields[5] = std::string("meat");
        resources[2].m_fields[5] = std::string("plant");
        store(&World::setFarmResources, std::move(resources));

        AmfLongMap<ItemTpl> tpls = world->getItemTpls();
        // Template 699 is left out on purpose: tool row 5 points at it, and the index has to pass
        // over that row. All ten templates have quality 1, even the scythe whose farm row says 2,
        // so the tests can tell which of the two qualities decides the rank.
        for (int id : {kFork, kDrill, kSprout, kBoar, kClover, kCopper, kScythe, kOre, kNet, kManure})
            tpls[id] = ItemTpl(object({{"id", id}, {"title", "Предмет " + std::to_string(id)}, {"kindId", 1},
                                       {"quality", 1}, {"picture", "test_white.png"}}));
        store(&World::setItemTpls, std::move(tpls));
        flush();
    }

    // The rows are written as bare braces, so the order of these members is what gives the numbers
    // their meaning: {4, 31, 607, 2} is row 4 of farm 31 with template 607 and quality 2.
    struct Row {
        int id, farmId, itemTplId, quality;
    };
    // Serves all the farm tables, as they share these four keys. Rows are stored under their id,
    // so a repeated id within one table would replace the earlier row.
    template <class Record>
    static AmfLongMap<Record> table(const std::vector<Row>& rows) {
        AmfLongMap<Record> out;
        for (const Row& r : rows)
            out[r.id] = Record(object({{"id", r.id}, {"farmId", r.farmId}, {"itemTplId", r.itemTplId},
                                       {"quality", r.quality}}));
        return out;
    }
    std::vector<const Prof*> farmProfs() const { return {world->getProf(kHerbalist), world->getProf(kMiner)}; }
    // Three of the four tests use the panel without calling init(), so the item index and the
    // captions must be ready without it.
    std::shared_ptr<FarmUi::ActiveProfessionInfo> makeInfo() {
        return std::make_shared<FarmUi::ActiveProfessionInfo>(nullptr, farmProfs(), 900, 600);
    }
    // Copies the range into a vector so that a failed comparison can print both sides. The rank
    // must exist, because the looked-up pointer is dereferenced unchecked.
    static std::vector<int> items(FarmUi::ActiveProfessionInfo& info, int rankId) {
        std::vector<int> out;
        for (int id : info.getRankItems(*World::getInstance()->getReputationRank(rankId))) out.push_back(id);
        return out;
    }

    /// A packer over the panel's captions whose groups are written down as "caption: ids".
    struct Recorder {
        std::vector<std::string> groups;
        // The returned function holds a pointer to this recorder, so the recorder must outlive the
        // packer and must not be moved. It answers true for each group, which makes packItems
        // return true as soon as one group has been emitted. Boar and clover under one caption are
        // written as "main Добыча: 604 605".
        FarmUi::ItemPacker::Pass::Emit emit(const char* pass) {
            return [this, pass](const std::string& caption, const Gui::IntRange& ids) {
                std::string line = std::string(pass) + " " + caption + ":";
                for (int id : ids) line += " " + std::to_string(id);
                groups.push_back(line);
                return true;
            };
        }
    };
    static FarmUi::ItemPacker recordingPacker(FarmUi::ActiveProfessionInfo& info, Recorder& recorder) {
        // The lambdas copy this plain pointer. They stay usable after the function returns, but
        // the caller has to keep the panel alive for as long as the packer.
        auto* panel = &info;
        return FarmUi::ItemPacker({recorder.emit("main"), [panel](int id) { return panel->getItemCaption(id); }, {}},
                                  {recorder.emit("meat"), [panel](int id) { return panel->getMeatCaption(id); }, {}},
                                  [panel](int id) { return panel->isMeatItem(id); });
    }
};

// For the first rank, quality 1 and reputation 90 select the rows of farms 31 and 32. The ids come
// out ascending, 601 to 606 and then 609 and 610, whichever table they were read from. The scythe
// 607 turns up under the second rank, so the farm row's quality counts and not the template's.
TEST_F(FarmRankItemsTest, RanksListTheirFarmsItemsOfTheirQualityOnceEach) {
    auto info = makeInfo();
    struct Case {
        int rank;
        std::vector<int> items;
    };
    const Case cases[] = {
        // Both farms; the sprout of two tables once; the missing template skipped.
        {kRank1, {kFork, kDrill, kSprout, kBoar, kClover, kCopper, kNet, kManure}},
        {kRank2, {kScythe}},
        {kRank3, {}},
        {kOreRank, {kOre}},
        {kForeignRank, {}},  // no profession of this reputation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(items(*info, c.rank), c.items);
    }
    // The later table's caption stands; a meat resource has both captions.
    EXPECT_EQ(info->getItemCaption(kSprout), "Семена");
    EXPECT_EQ(info->getItemCaption(kDrill), "Бур");
    EXPECT_EQ(info->getItemCaption(kBoar), "Добыча");
    EXPECT_EQ(info->getMeatCaption(kBoar), "Мясо");
    EXPECT_TRUE(info->isMeatItem(kBoar));
    // Asked both before and after the caption lookup below, because just the pair of answers shows
    // that the lookup leaves the index unchanged.
    EXPECT_FALSE(info->isMeatItem(kClover));
    EXPECT_EQ(info->getMeatCaption(kClover), "");
    EXPECT_FALSE(info->isMeatItem(kClover)) << "asking for a caption adds no meat entry";
    // The farm has a caption for its tools, but an item left out of the index gets an empty string
    // instead.
    EXPECT_EQ(info->getItemCaption(kMissing), "");
}

TEST_F(FarmRankItemsTest, PackingGroupsByCaptionInByteOrderThenTheMeatGroup) {
    auto info = makeInfo();
    Recorder recorder;
    auto packer = recordingPacker(*info, recorder);
    // Clears the record first, so that the comparisons below see the groups of one call. The
    // packer itself is used again, so nothing may carry over from one rank to the next.
    const auto pack = [&](int rankId) {
        recorder.groups.clear();
        return packer.packItems(info->getRankItems(*world->getReputationRank(rankId)));
    };
    EXPECT_TRUE(pack(kRank1));
    // In UTF-8 bytes Б (D0 91) comes before В (D0 92), "Добыча" before the longer caption it
    // begins, and "Семена" before "Сети" since м (D0 BC) is below т (D1 82). "Мясо" would fall
    // before "Семена" in a single ordering; it stands last because meat is a pass of its own. Boar
    // 604 is listed in both passes.
    EXPECT_EQ(recorder.groups, (std::vector<std::string>{
                                   "main Бур: 602", "main Вилы: 601", "main Добыча: 604 605",
                                   "main Добыча луга: 606", "main Семена: 603", "main Сети: 609",
                                   "main Удобрения: 610", "meat Мясо: 604"}));
    EXPECT_TRUE(pack(kRank2));
    EXPECT_EQ(recorder.groups, (std::vector<std::string>{"main Вилы: 607"})) << "no meat item: no meat pass";
    // With no items no group is emitted, so nothing was added and the result is false.
    EXPECT_FALSE(pack(kRank3));
    EXPECT_TRUE(recorder.groups.empty());

    // Repeated ids are grouped once; every group is emitted even after one added something.
    recorder.groups.clear();
    EXPECT_TRUE(packer.packItems(Gui::IntRange(std::vector<int>{kFork, kFork, kBoar, kBoar})));
    EXPECT_EQ(recorder.groups,
              (std::vector<std::string>{"main Вилы: 601", "main Добыча: 604", "meat Мясо: 604"}));
}

// The result is the "or" of both passes, without cutting the second one short: in the case {true,
// false} the meat function must still be called. Boar is the one meat item of the rank, hence one
// meat group and exactly one call.
TEST_F(FarmRankItemsTest, TheResultIsTrueWhenAnyPassAddedSomething) {
    auto info = makeInfo();
    struct Case {
        bool mainAdds, meatAdds, result;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Declared inside the loop so that the count starts at zero for each case. The packer's
        // lambdas refer to it, and the packer ends with the same iteration.
        int meatCalls = 0;
        FarmUi::ItemPacker packer(
            {[&](const std::string&, const Gui::IntRange&) { return c.mainAdds; },
             [&](int id) { return info->getItemCaption(id); }, {}},
            {[&](const std::string&, const Gui::IntRange&) { ++meatCalls; return c.meatAdds; },
             [&](int id) { return info->getMeatCaption(id); }, {}},
            [&](int id) { return info->isMeatItem(id); });
        EXPECT_EQ(packer.packItems(info->getRankItems(*world->getReputationRank(kRank1))), c.result);
        EXPECT_EQ(meatCalls, 1);
    }
}

TEST_F(FarmRankItemsTest, TheActivePanelShowsARanksItemsUnderTheFarmCaptions) {
    auto info = makeInfo();
    info->init();
    const Gui::Reputations::RankVector ranks{world->getReputationRank(kRank1), world->getReputationRank(kRank2),
                                             world->getReputationRank(kRank3)};
    // The range is built from iterators into the vector above, so that vector must stay alive and
    // unchanged while the range is in use.
    const Gui::Reputations::ReputationRange range(world->getReputation(kHerbRep), ranks.begin(), ranks.end(),
                                                  ranks.end());
    info->setItem(range, kRank1, false, 0);
    std::vector<std::string> titles;
    // Entries that are not labels are passed over by the cast, which leaves the captions in the
    // order they were added.
    const auto& list = *info->getListPanel();
    // The content frame keeps its children last added first.
    for (int i = list.getItemCount() - 1; i >= 0; --i)
        if (auto* label = dynamic_cast<GUILabel*>(list.getItemAt(i).get())) titles.push_back(label->getText());
    // The panel adds a colon to each caption. The order matches the recorded groups, so the meat
    // caption again closes the list.
    EXPECT_EQ(titles, (std::vector<std::string>{"Бур:", "Вилы:", "Добыча:", "Добыча луга:", "Семена:", "Сети:",
                                                "Удобрения:", "Мясо:"}));
}

}  // namespace
}  // namespace qm::test
