// Farm look-ups over the static store: seeds and improvements of a point, huntable bots, points
// by type and the points where an item can be gathered.
#include <initializer_list>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

using core::Amf;
using FarmMembers = std::initializer_list<std::pair<std::string, Amf>>;

// Checks World's farm look-ups against small tables that each case stores for itself. SetUp resets
// the session and stores three farms and the farm enumeration, the cases add points, seeds, bots
// or resources, and farmIds reduces each result to its ids for comparison. Order and duplicates in
// the results are part of what is checked. The rows that must not be found differ from the
// matching ones in a field or two, so a failure points to the condition that broke.
constexpr int kFarmArea = 11;
constexpr int kHuntFarm = 1;
constexpr int kGardenFarm = 2;
constexpr int kMineFarm = 3;
constexpr int kGardenCode = 4;

/// A table of records keyed by their "id".
template <class Record>
AmfLongMap<Record> farmTable(std::initializer_list<FarmMembers> rows) {
    // Each row becomes an AMF object first, so the records are built through their AMF
    // constructors. The key is taken from the same "id" member, which keeps key and record in
    // step.
    AmfLongMap<Record> table;
    for (const FarmMembers& members : rows) {
        const Amf source = object(members);
        table[source.get("id").toInt()] = Record(source);
    }
    return table;
}

// Field 0 holds the id in the record types used here. This overload serves look-ups that return
// copies, and the next one those that return pointers, whose entries must not be null.
template <class Record>
std::vector<int> farmIds(const std::list<Record>& records) {
    std::vector<int> ids;
    for (const Record& record : records) ids.push_back(record.m_fields.getInt(0));
    return ids;
}
template <class Record>
std::vector<int> farmIds(const std::list<const Record*>& records) {
    std::vector<int> ids;
    for (const Record* record : records) ids.push_back(record->m_fields.getInt(0));
    return ids;
}

class FarmLookups : public StaticStoreFixture {
protected:
    void SetUp() override {
        world->resetSession();  // the area bot index grows until a reset
        // The "farmer" value equals the code of kGardenFarm alone, so that farm is the one the
        // enumeration marks. It must be stored for the look-ups that tell farms apart by code.
        AmfMap<AmfMap<int>> enums;
        enums["farm"]["farmer"] = kGardenCode;
        store(&World::setEnum, std::move(enums));
        store(&World::setFarms, farmTable<Farm>({{{"id", kHuntFarm}, {"code", 1}},
                                                 {{"id", kGardenFarm}, {"code", kGardenCode}},
                                                 {{"id", kMineFarm}, {"code", 5}}}));
    }
    // A resourceId of 0 stands for a point without a resource of its own.
    FarmPoint point(int farmId, int typeId, int resourceId = 0) const {
        return FarmPoint(object({{"id", 1},
                                 {"areaId", kFarmArea},
                                 {"farmId", farmId},
                                 {"farmPointTypeId", typeId},
                                 {"resourceId", resourceId}}));
    }
};

TEST_F(FarmLookups, SeedsAndImprovementsOfTypeZeroFitEveryPointOfTheirFarm) {
    // Improvement 1 has type 0 and fits both points, while 2 and 3 fit type 3 and type 4 alone.
    // Improvement 4 also has type 0 but belongs to the mine farm, so it must not appear.
    store(&World::setFarmImproves,
          farmTable<FarmImprove>({{{"id", 1}, {"farmId", kGardenFarm}, {"farmPointTypeId", 0}},
                                  {{"id", 2}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}},
                                  {{"id", 3}, {"farmId", kGardenFarm}, {"farmPointTypeId", 4}},
                                  {{"id", 4}, {"farmId", kMineFarm}, {"farmPointTypeId", 0}}}));
    // Seed 6 has no type member at all and must count as type 0, which is why the point of type 4
    // gets it and not seed 5.
    store(&World::setFarmSeeds,
          farmTable<FarmSeed>({{{"id", 5}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}},
                               {{"id", 6}, {"farmId", kGardenFarm}}}));
    const FarmPoint typeThree = point(kGardenFarm, 3);
    const FarmPoint typeFour = point(kGardenFarm, 4);

    std::list<const FarmImprove*> improves;
    world->findFarmImproves(&typeThree, improves);
    EXPECT_EQ(farmIds(improves), (std::vector<int>{1, 2}));
    world->findFarmImproves(&typeFour, improves);  // appended, not replaced
    EXPECT_EQ(farmIds(improves), (std::vector<int>{1, 2, 1, 3}));
    // A null point adds nothing, so the four entries of the first two calls remain.
    world->findFarmImproves(nullptr, improves);
    EXPECT_EQ(improves.size(), 4u);

    std::list<const FarmSeed*> seeds;
    world->findFarmSeeds(&typeFour, seeds);
    EXPECT_EQ(farmIds(seeds), (std::vector<int>{6}));
}

TEST_F(FarmLookups, HuntableBotsOfTheAreaByQualityThenId) {
    store(&World::setAreaBots, farmTable<AreaBot>({{{"id", 1}, {"areaId", kFarmArea}, {"botTplId", 50}},
                                                   {{"id", 2}, {"areaId", 12}, {"botTplId", 51}}}));
    // Bots 9, 4 and 7 match. Bot 5 is closed to hunters, the template of 6 stands in another area,
    // 8 has type 0, which is no wildcard here, and 3 belongs to another farm. These four have
    // quality 0, so a wrongly accepted one would show up at the front.
    store(
        &World::setFarmBots,
        farmTable<FarmBot>(
            {{{"id", 9}, {"farmId", kHuntFarm}, {"botTplId", 50}, {"quality", 2}, {"farmPointTypeId", 3}},
             {{"id", 4}, {"farmId", kHuntFarm}, {"botTplId", 50}, {"quality", 2}, {"farmPointTypeId", 3}},
             {{"id", 7}, {"farmId", kHuntFarm}, {"botTplId", 50}, {"quality", 1}, {"farmPointTypeId", 3}},
             {{"id", 5},
              {"farmId", kHuntFarm},
              {"botTplId", 50},
              {"quality", 0},
              {"farmPointTypeId", 3},
              {"noHunter", true}},
             {{"id", 6}, {"farmId", kHuntFarm}, {"botTplId", 51}, {"quality", 0}, {"farmPointTypeId", 3}},
             {{"id", 8}, {"farmId", kHuntFarm}, {"botTplId", 50}, {"quality", 0}, {"farmPointTypeId", 0}},
             {{"id", 3}, {"farmId", kMineFarm}, {"botTplId", 50}, {"quality", 0}, {"farmPointTypeId", 3}}}));
    std::list<FarmBot> bots;
    world->findFarmBots(point(kHuntFarm, 3), bots);
    // Bot 7 leads with quality 1, and the tie at quality 2 is settled by id: 4 before 9.
    EXPECT_EQ(farmIds(bots), (std::vector<int>{7, 4, 9}));

    std::list<FarmBot> none;
    // This point differs from the one above in its area alone, so the empty result comes from the
    // area.
    FarmPoint elsewhere = point(kHuntFarm, 3);
    elsewhere.m_fields[1] = core::FieldValue(99);  // an area without bots
    world->findFarmBots(elsewhere, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(FarmLookups, PointsByTypeAreAppended) {
    store(&World::setFarmPoints, farmTable<FarmPoint>({{{"id", 1}, {"farmPointTypeId", 3}},
                                                       {{"id", 2}, {"farmPointTypeId", 4}},
                                                       {{"id", 3}, {"farmPointTypeId", 3}}}));
    // One list serves both calls: type 3 gives 1 and 3, and type 4 then adds 2 at the end instead
    // of replacing them.
    std::list<FarmPoint> points;
    world->findFarmPointsByType(3, points);
    world->findFarmPointsByType(4, points);
    EXPECT_EQ(farmIds(points), (std::vector<int>{1, 3, 2}));
}

TEST_F(FarmLookups, PointsWhereAnItemIsGathered) {
    store(&World::setFarmPoints,
          farmTable<FarmPoint>(
              {{{"id", 1}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}},
               {{"id", 2}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}, {"resourceId", 21}},
               {{"id", 3}, {"farmId", kMineFarm}, {"farmPointTypeId", 5}, {"resourceId", 20}},
               {{"id", 4}, {"farmId", kMineFarm}, {"farmPointTypeId", 5}},
               {{"id", 5}, {"farmId", 77}, {"farmPointTypeId", 5}},
               {{"id", 6}, {"farmId", kGardenFarm}, {"farmPointTypeId", 4}}}));
    // Seeds 1 and 2 both yield template 300 at type 3, so point 1 is listed once per seed. Point 6
    // has type 4, whose one seed yields 301, so it is left out.
    store(&World::setFarmSeeds,
          farmTable<FarmSeed>(
              {{{"id", 1}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}, {"resourceTplId", 300}},
               {{"id", 2}, {"farmId", kGardenFarm}, {"farmPointTypeId", 3}, {"resourceTplId", 300}},
               {{"id", 3}, {"farmId", kGardenFarm}, {"farmPointTypeId", 4}, {"resourceTplId", 301}}}));
    // Resource 20 has type 9 while point 3 has type 5, which shows that a point's own resource
    // counts whatever its type. Point 4 names no resource and is matched by type through resource
    // 22.
    store(&World::setFarmResources,
          farmTable<FarmResource>({{{"id", 20}, {"itemTplId", 300}, {"farmPointTypeId", 9}},
                                   {{"id", 21}, {"itemTplId", 301}, {"farmPointTypeId", 3}},
                                   {{"id", 22}, {"itemTplId", 300}, {"farmPointTypeId", 5}}}));
    // The list starts with a null entry that the call has to remove. If it were kept, farmIds
    // would dereference it.
    std::list<const FarmPoint*> points{nullptr};
    world->findFarmPointsForItem(300, points);
    // 1 twice (two seeds), 2 not (its resource yields 301), 3 by its own resource, 4 by the
    // resource of its type; 5 has no known farm.
    EXPECT_EQ(farmIds(points), (std::vector<int>{1, 1, 3, 4}));
}

}  // namespace
}  // namespace qm::test
