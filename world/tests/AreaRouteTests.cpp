// The area-link index and the route searches: the documented cases, saturation of huge totals,
// and agreement with a plain Dijkstra on seeded random graphs.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <list>
#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/world/StaticStoreFixture.h"

namespace qm::test {
namespace {

// Checks World's area-link index and its searches by cost and by stamina, first on small hand-made
// graphs and then on random ones. Each case describes its links as LinkSpec rows, stores them
// through the fixture and compares the returned total and the list of link ids. Kind 0 opens a
// link to every player, and another value opens it to that kind alone. The random cases compute
// the expected totals with a separate Dijkstra and walk each returned path link by link.
struct LinkSpec {
    int id;
    int from;
    int to;
    int cost;
    int agil;
    int kind;
};

AreaLink makeLink(const LinkSpec& spec) {
    AreaLink link;
    link.setId(spec.id);
    link.setFromId(spec.from);
    link.setToId(spec.to);
    link.setCost(spec.cost);
    link.setAgilAmount(spec.agil);
    link.setKind(spec.kind);
    return link;
}

class AreaRoutes : public StaticStoreFixture {
protected:
    // The new table replaces the stored one as a whole. Rows are keyed by id, so of two rows with
    // the same id the later one would win.
    void storeLinks(const std::vector<LinkSpec>& specs) {
        AmfLongMap<AreaLink> links;
        for (const LinkSpec& spec : specs) links[spec.id] = makeLink(spec);
        store(&World::setAreaLinks, std::move(links));
    }

    int byCost(int from, int to, int kind, std::list<int>& path) {
        return world->findAreaPathByCost(from, to, kind, path);
    }
    int byAgil(int from, int to, int kind, std::list<int>& path) {
        return world->findAreaPathByAgilAmount(from, to, kind, path);
    }
};

using Path = std::list<int>;

// Link 2 leads to area 0, and links 3 and 4 have no weight above zero, so the index omits them.
// Link 5 costs nothing but stays because it takes 2 stamina. The path starts with 99 to show that
// a search without a route empties it.
TEST_F(AreaRoutes, IndexLeavesOutLinksToNowhereAndFreeLinks) {
    storeLinks({{1, 10, 11, 1, 0, 0},
                {2, 10, 0, 5, 5, 0},
                {3, 10, 12, 0, 0, 0},
                {4, 10, 13, -3, -1, 0},
                {5, 10, 14, 0, 2, 0},
                {6, 11, 10, 4, 0, 2}});
    const std::map<int, std::list<int>> expected = {{10, {1, 5}}, {11, {6}}};
    EXPECT_EQ(world->getAreaLinksByArea(), expected);
    Path path{99};
    EXPECT_EQ(byCost(10, 12, 0, path), 0);
    EXPECT_TRUE(path.empty());
}

// Links 1 and 2 add up to 3 + 4 = 7, which beats the 8 of link 3.
TEST_F(AreaRoutes, CheapestChainBeatsTheDirectLink) {
    storeLinks({{1, 1, 2, 3, 3, 0}, {2, 2, 3, 4, 4, 0}, {3, 1, 3, 8, 8, 0}});
    Path path;
    EXPECT_EQ(byCost(1, 3, 0, path), 7);
    EXPECT_EQ(path, (Path{1, 2}));
    EXPECT_EQ(byAgil(1, 3, 0, path), 7);
    EXPECT_EQ(path, (Path{1, 2}));
}

// By money link 3 weighs 0 and drops out, which leaves 5 + 1 = 6. By stamina link 1 drops out, so
// the direct link with 9 is the one way left to area 3.
TEST_F(AreaRoutes, EachSearchSkipsLinksWithoutItsWeight) {
    storeLinks({{1, 1, 2, 5, 0, 0}, {2, 2, 3, 1, 1, 0}, {3, 1, 3, 0, 9, 0}});
    Path path;
    EXPECT_EQ(byCost(1, 3, 0, path), 6);
    EXPECT_EQ(path, (Path{1, 2}));
    EXPECT_EQ(byAgil(1, 3, 0, path), 9);
    EXPECT_EQ(path, (Path{3}));
    EXPECT_EQ(byAgil(1, 2, 0, path), 0);  // link 1 weighs nothing in stamina
    EXPECT_TRUE(path.empty());
}

// Link 1 is cheaper but reserved for kind 2. Kinds 0, 1 and 3 therefore pay 5 for the open link.
TEST_F(AreaRoutes, KindRestrictedLinksServeOnlyThatKind) {
    storeLinks({{1, 1, 2, 2, 2, 2}, {2, 1, 2, 5, 5, 0}});
    struct Case {
        int kind;
        int total;
        Path path;
    };
    for (const Case& c : {Case{2, 2, {1}}, Case{1, 5, {2}}, Case{0, 5, {2}}, Case{3, 5, {2}}}) {
        Path path;
        EXPECT_EQ(byCost(1, 2, c.kind, path), c.total) << c.kind;
        EXPECT_EQ(path, c.path) << c.kind;
    }
}

// The second route also totals 2 + 2 = 4, and an equal total must not replace the one already
// known.
TEST_F(AreaRoutes, TieKeepsTheRouteFoundFirst) {
    // 1 -> 3 directly (found while expanding 1) and 1 -> 2 -> 3 with the same total.
    storeLinks({{1, 1, 2, 2, 2, 0}, {2, 1, 3, 4, 4, 0}, {3, 2, 3, 2, 2, 0}});
    Path path;
    EXPECT_EQ(byCost(1, 3, 0, path), 4);
    EXPECT_EQ(path, (Path{2}));
}

TEST_F(AreaRoutes, NoRouteAndSameAreaGiveZeroAndAnEmptyPath) {
    storeLinks({{1, 1, 2, 3, 3, 0}, {2, 2, 1, 3, 3, 0}});
    Path path{5};
    EXPECT_EQ(byCost(1, 1, 0, path), 0);
    EXPECT_TRUE(path.empty());
    path = {5};
    EXPECT_EQ(byCost(1, 7, 0, path), 0);
    EXPECT_TRUE(path.empty());
    path = {5};
    EXPECT_EQ(byAgil(8, 1, 0, path), 0);
    EXPECT_TRUE(path.empty());
}

// Area 2 is reached for 4 + 3 = 7, and adding INT_MAX for link 2 must stop at INT_MAX instead of
// overflowing. Link 3 then leaves the total there. The path still has to start with the cheap
// links 4 and 5, not with link 1.
TEST_F(AreaRoutes, HugeTotalsSaturate) {
    storeLinks({{1, 1, 2, INT_MAX - 5, 1, 0},
                {2, 2, 3, INT_MAX, 1, 0},
                {3, 3, 4, 7, 1, 0},
                {4, 1, 5, 4, 1, 0},
                {5, 5, 2, 3, 1, 0}});
    Path path;
    EXPECT_EQ(byCost(1, 4, 0, path), INT_MAX);
    EXPECT_EQ(path, (Path{4, 5, 2, 3}));
    EXPECT_EQ(byCost(1, 2, 0, path), 7);
    EXPECT_EQ(path, (Path{4, 5}));
}

// The second store drops link 1, so the index holds link 2 alone and keeps nothing of the first
// table.
TEST_F(AreaRoutes, StoringTheLinksAgainReindexesThemAndResetEmptiesTheIndex) {
    storeLinks({{1, 1, 2, 3, 3, 0}});
    storeLinks({{2, 1, 3, 3, 3, 0}});
    const std::map<int, std::list<int>> expected = {{1, {2}}};
    EXPECT_EQ(world->getAreaLinksByArea(), expected);
    world->resetSession();
    EXPECT_TRUE(world->getAreaLinksByArea().empty());
    Path path;
    EXPECT_EQ(byCost(1, 3, 0, path), 0);
}

// ---- random graphs against a plain Dijkstra ----------------------------------------------------

/// The links leaving each area.
using Adjacency = std::map<int, std::vector<const LinkSpec*>>;

/// Shortest totals from `start` over the links a player of `kind` may use with that weight.
std::map<int, std::int64_t> dijkstra(const Adjacency& leaving, int start, int kind, bool byCost) {
    // Areas that can't be reached get no entry, which the caller reads as "no route". The totals
    // are 64 bits wide, so the oracle needs no saturation.
    std::map<int, std::int64_t> dist{{start, 0}};
    using Item = std::pair<std::int64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, area] = open.top();
        open.pop();
        // A better total pushes a second entry instead of changing the queued one. If an area was
        // queued with 9 and later with 7, the 7 is expanded first and the 9 is skipped here.
        if (d > dist[area]) continue;
        auto out = leaving.find(area);
        if (out == leaving.end()) continue;
        for (const LinkSpec* link : out->second) {
            // The first test mirrors what the index leaves out, and the next one what a single
            // search skips. Both have to follow World's rules, or the totals would differ for
            // reasons other than the route.
            if (link->to == 0 || (link->cost <= 0 && link->agil <= 0)) continue;
            const int weight = byCost ? link->cost : link->agil;
            if (weight < 1 || (link->kind != 0 && link->kind != kind)) continue;
            auto known = dist.find(link->to);
            if (known == dist.end() || d + weight < known->second) {
                dist[link->to] = d + weight;
                open.push({d + weight, link->to});
            }
        }
    }
    return dist;
}

/// The random graphs of the oracle test, one case per seed. A few hundred graphs take minutes in
/// a sanitizer build: the default run checks the first seeds, QM_ROUTE_ORACLE_GRAPHS=300 the
/// whole set.
int oracleGraphs() {
    // atoi gives 0 for text that isn't a number, and max raises that to 1, so at least one graph
    // is checked.
    const char* graphsSetting = std::getenv("QM_ROUTE_ORACLE_GRAPHS");
    return graphsSetting ? std::max(1, std::atoi(graphsSetting)) : 12;
}

class AreaRoutesOracle : public AreaRoutes, public ::testing::WithParamInterface<int> {};

TEST_P(AreaRoutesOracle, AgreesWithDijkstraOnARandomGraph) {
    constexpr int kAreas = 50;
    constexpr int kLinks = 200;
    const int seed = GetParam();
    std::mt19937 random(seed);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<LinkSpec> links;
    // Ids are id * 3 plus 0 to 2, so the first link gets 3 to 5 and the second 6 to 8: unique, but
    // with gaps. Weights start at -2 to include links without a usable weight. The braces evaluate
    // the draws from left to right, so a seed gives the same fields each time.
    for (int id = 1; id <= kLinks; ++id) {
        // Area 0 is a start but never a target: links to it lead nowhere.
        links.push_back({id * 3 + uniform(0, 2), uniform(0, kAreas - 1), uniform(0, kAreas - 1),
                         uniform(-2, 30), uniform(-2, 30), uniform(0, 3)});
    }
    storeLinks(links);
    // Consecutive seeds go through kinds 0 to 3, so the 12 default graphs use each kind three
    // times.
    const int kind = seed % 4;
    std::map<int, const LinkSpec*> byId;
    Adjacency leaving;
    // The maps keep pointers into the vector, so links must not grow after this point.
    for (const LinkSpec& link : links) {
        byId[link.id] = &link;
        leaving[link.from].push_back(&link);
    }

    for (bool cost : {true, false}) {
        for (int start = 0; start < kAreas; ++start) {
            const std::map<int, std::int64_t> dist = dijkstra(leaving, start, kind, cost);
            for (int target = 0; target < kAreas; ++target) {
                Path path;
                const int total =
                    cost ? byCost(start, target, kind, path) : byAgil(start, target, kind, path);
                auto known = dist.find(target);
                // Usable weights are at least 1, so a real route has a total above zero. An
                // expected 0 therefore means that the target is the start or can't be reached.
                const std::int64_t expected = target == start || known == dist.end() ? 0 : known->second;
                ASSERT_EQ(total, expected)
                    << "seed " << seed << " " << start << "->" << target << " cost " << cost;
                if (expected == 0) {
                    ASSERT_TRUE(path.empty());
                    continue;
                }
                // Several routes may share the best total, so the path isn't compared with one of
                // the oracle's. It must instead be a chain of permitted links from start to target
                // whose weights add up to the total.
                int at = start;
                std::int64_t sum = 0;
                for (int linkId : path) {
                    const LinkSpec& link = *byId.at(linkId);
                    ASSERT_EQ(link.from, at) << "seed " << seed;
                    ASSERT_TRUE(link.kind == 0 || link.kind == kind);
                    sum += cost ? link.cost : link.agil;
                    at = link.to;
                }
                ASSERT_EQ(at, target) << "seed " << seed;
                ASSERT_EQ(sum, total) << "seed " << seed;
            }
        }
    }
}

// Range excludes its end, hence the + 1: the default of 12 graphs gives seeds 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, AreaRoutesOracle, ::testing::Range(1, oracleGraphs() + 1));

}  // namespace
}  // namespace qm::test
