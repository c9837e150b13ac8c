#pragma once
// Facts of the generated world that the double also hands out (a new character's starting
// location, kit, money and first quest). The generator writes the tables around them.

namespace qm::devcontent {

/// The session languages, in the order of the shard directory.
constexpr const char* kLanguages[] = {"en", "de", "ru", "ja", "ko"};

constexpr int kStartAreaId = 1;
/// The locations of the generated world (ids 1 to this); larger worlds have more.
constexpr int kAreaCount = 4;
constexpr int kFirstQuestId = 1;
constexpr int kMaxHp = 100;
/// Amounts of game money ("1") and real money ("2").
constexpr int kStartGameMoney = 1000;
constexpr int kStartRealMoney = 10;

/// The starting kit: item template ids worn in slots 1, 2, ... (the "slots" masks: the jacket
/// on the body, the sword in the right hand).
constexpr int kStartKit[] = {2, 1};
/// The number of generated item templates (ids 1 to this); the starting kit also holds one item
/// of each of them in "bag".
constexpr int kGeneratedItemTpls = 18;
/// The generated two-handed weapon; its weapon picture is "files/items/<id>_w.png".
constexpr int kTwoHandedItemTpl = 13;

/// The starting character's one timed buff: record id, item template (a buff item with a
/// picture, above every generated template id) and its time, counted from entering the world.
constexpr int kStartBuffId = 1;
constexpr int kStartBuffItemTpl = 90000;
constexpr double kStartBuffSeconds = 3600.0;

/// The belts' capacities, handed out as the skills "beltSize" and "moroksBeltSize".
constexpr int kBeltSize = 20;
constexpr int kMoroksBeltSize = 10;

/// The potion: usable (in a fight too), goes to the belt and may be used automatically. The
/// morok item goes to the moroks belt; the starting bag holds a stack of it, two units of which
/// fill the moroks belt but the third does not fit.
constexpr int kPotionItemTpl = 10;
constexpr int kPotionAutoUseGroupId = 1;
constexpr int kMorokItemTpl = 11;
constexpr int kMorokStartCount = 3;
/// The second potion: like the first, without automatic use.
constexpr int kSecondPotionItemTpl = 18;
/// The stacks a new character carries on the belt ("belt"), as items of their own beside the
/// bag's one of each template; their weights fit "beltSize".
struct BeltStack {
    int itemTplId;
    int count;
};
constexpr BeltStack kStartBelt[] = {{kPotionItemTpl, 3}, {kSecondPotionItemTpl, 2}};

/// What the double checks of a generated template (ids from 1; larger worlds repeat the
/// first kGeneratedItemTpls).
struct ItemFacts {
    bool toBelt;
    bool morok;
    bool usable;
    int weight;
};
constexpr ItemFacts itemFacts(int itemTplId) {
    const int spec = itemTplId < 1 ? 0 : (itemTplId - 1) % kGeneratedItemTpls + 1;
    const bool potion = spec == kPotionItemTpl || spec == kSecondPotionItemTpl;
    return {potion, spec == kMorokItemTpl, potion, spec == kMorokItemTpl ? 4 : 1};
}

/// The shop ("npcItems"): offer id N (from 1) sells item template N at kShopOffers[N - 1], in
/// game ("1") or real ("2") money. Larger worlds repeat the prices; the double sells these.
struct ShopOffer {
    int itemTplId;
    int price;
    int moneyType;
};
constexpr int kShopNpcId = 2;
constexpr ShopOffer kShopOffers[] = {{1, 10, 1}, {2, 12, 1}, {3, 8, 1}, {4, 60, 1}, {5, 20, 2}};
/// Every offer belongs to the one offer group ("npcItemGroups"); a character buys at most
/// "maxCnt" units of its offers.
constexpr int kShopGroupId = 1;
constexpr int kShopGroupMaxCnt = 1000;

/// The faction codes of "kinds" and of the "enum" group "kind", by kind value (1 and 2).
constexpr const char* kFactionCodes[] = {"sadar", "valor"};

/// The big pictures ("bigIcon") of ranks 1 and 2 (rank 3 has none) and of titles 1 to 3, served
/// beside the location pictures: a flat square of the colour.
struct RankPicture {
    const char* path;
    unsigned char r, g, b;
};
constexpr RankPicture kRankPictures[] = {{"files/rank_1.png", 150, 120, 230},
                                         {"files/rank_2.png", 110, 80, 210}};
constexpr RankPicture kTitlePictures[] = {{"files/title_1.png", 240, 150, 40},
                                          {"files/title_2.png", 230, 110, 30},
                                          {"files/title_3.png", 220, 70, 20}};

/// The area links ("areaLinks") that move a character: the locations stand in a ring linked both
/// ways (link 2k - 1 leads from location k to the next, link 2k back), then come one link per
/// NPC of the first location (no destination), then one link from the first location across the
/// ring. Walking costs nothing; "cost" is the price of jumping the link.
struct AreaLinkFacts {
    int id = 0;
    int fromId = 0;
    int toId = 0;
    int cost = 0;
    int agilAmount = 0;
};
constexpr int kAreaLinkCost = 20;
/// Vigour: the "maxAgil" skill, the "agilCostMult" attribute (percent) and the seconds an empty
/// gauge takes to fill. A walk costs agilCostMult x the link's "agilAmount" / 100.
constexpr int kMaxVigour = 100;
constexpr int kVigourCostMult = 100;
constexpr int kVigourFillSeconds = 600;
/// The walk from the first location to the second tires a little.
constexpr int kFirstLinkAgilAmount = 10;
constexpr int kNpcLinkCount = 3;
/// The location the link across the ring leads to.
constexpr int kCrossLinkToArea = 3;
constexpr int crossLinkId(int areaCount) {
    return 2 * areaCount + kNpcLinkCount + 1;
}
/// The link with that id in a world of areaCount locations; id 0 when there is none.
constexpr AreaLinkFacts areaLinkFacts(int linkId, int areaCount = kAreaCount) {
    if (linkId < 1 || areaCount < 2) return {};
    if (linkId <= 2 * areaCount) {
        const int from = (linkId + 1) / 2;
        const int next = from % areaCount + 1;
        if (linkId % 2 == 1) return {linkId, from, next, kAreaLinkCost, linkId == 1 ? kFirstLinkAgilAmount : 0};
        return {linkId, next, from, kAreaLinkCost, 0};
    }
    if (linkId <= 2 * areaCount + kNpcLinkCount) return {linkId, kStartAreaId, 0, 0, 0};
    if (linkId == crossLinkId(areaCount) && areaCount >= kCrossLinkToArea)
        return {linkId, kStartAreaId, kCrossLinkToArea, kAreaLinkCost, 0};
    return {};
}
/// The number of link ids of a world of areaCount locations (some may be empty).
constexpr int areaLinkCount(int areaCount = kAreaCount) {
    return crossLinkId(areaCount);
}
static_assert(areaLinkFacts(1).fromId == 1 && areaLinkFacts(1).toId == 2, "ring link out");
static_assert(areaLinkFacts(8).fromId == 1 && areaLinkFacts(8).toId == 4, "ring link back");
static_assert(areaLinkFacts(12).toId == kCrossLinkToArea, "link across the ring");

}  // namespace qm::devcontent
