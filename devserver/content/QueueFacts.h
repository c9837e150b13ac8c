#pragma once
// The battle queues of the generated world, shared by the generator ("queueTpls", "queueTeams",
// their pictures) and the double's queue commands. The queue ids the server shows (11 to 18)
// differ on purpose from their template ids (101 to 108).

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// A scheduled queue's start: its first join sets it this far ahead, and a start that has
/// passed moves on by it when a request next reads the queue (seconds).
inline constexpr double kQueueStartLead = 65.0;

struct QueueLevelGroupFacts {
    int lowest;
    int highest;
};

struct QueueFacts {
    int id;     // the queue id the server shows
    int tplId;  // its "queueTpls" record
    const char* title;
    int order;  // "order": the first queue highest
    std::array<QueueLevelGroupFacts, 2> groups;
    int groupCount;
    bool kind;                       // counted per player kind
    int maxTeamSize;
    int minBidMoneyType;             // "enum" "moneyType": 1 game, 2 real
    int minBid;
    int minBidStep;
    bool notAvailableMobile;
    double actionTimeBeforeStart;
    const char* userAttribute;
    int condVisibleLevel;            // "condVisible": from this level on; 0 for none
    int instanceTplId;
    int diceTplId;
    double startLead;                // scheduled: the start this far ahead of the first join; 0 none
    int startPriority;
};

inline constexpr int kQueueDiceTplId = 1;

inline constexpr QueueFacts kQueues[] = {
    {11, 101, "Дуэль", 8, {{{1, 10}, {11, 20}}}, 2, false, 0, 1, 0, 0, false, 0, "duelStars", 0, 0, 0, kQueueStartLead, 5},
    {12, 102, "Стенка на стенку", 7, {{{1, 20}, {0, 0}}}, 1, true, 0, 1, 0, 0, false, 0, "", 0, 0, 0, 0, 4},
    {13, 103, "Турнир ставок", 6, {{{1, 20}, {0, 0}}}, 1, false, 2, 1, 500, 100, false, 0, "", 0, 0, 0, 0, 3},
    {14, 104, "Командный бой", 5, {{{1, 20}, {0, 0}}}, 1, false, 0, 1, 300, 100, false, 0, "", 0, 0, 0, 0, 2},
    {15, 105, "Логово", 4, {{{kInstances[0].minLevel, 100}, {0, 0}}}, 1, false, 0, 1, 0, 0, false, 30, "", 0, 1, 0, 90, 1},
    {16, 106, "Кости", 3, {{{0, 0}, {0, 0}}}, 0, false, 0, 1, 0, 0, false, 0, "", 0, 0, kQueueDiceTplId, 0, 0},
    {17, 107, "Тайная", 2, {{{1, 100}, {0, 0}}}, 1, false, 0, 1, 0, 0, false, 0, "", 50, 0, 0, 0, 0},
    {18, 108, "Скоро", 1, {{{1, 100}, {0, 0}}}, 1, false, 0, 1, 0, 0, true, 0, "", 0, 0, 0, 0, 0},
};

/// The duel: at its start the queued players of one level group fight each other two by two.
inline constexpr int kDuelQueueId = 11;

struct QueueTeamFacts {
    int id;
    int tplId;
    const char* title;
};
inline constexpr QueueTeamFacts kQueueTeams[] = {{1, 104, "Красные"}, {2, 104, "Синие"}};

/// The facts of the queue the server shows under that id; null when none.
inline const QueueFacts* queueFacts(int queueId) {
    for (const QueueFacts& q : kQueues)
        if (q.id == queueId) return &q;
    return nullptr;
}
/// The facts of the queue of that template; null when none.
inline const QueueFacts* queueFactsOfTpl(int tplId) {
    for (const QueueFacts& q : kQueues)
        if (q.tplId == tplId) return &q;
    return nullptr;
}
/// The queue's teams exist: a team queue.
inline bool queueHasTeams(int tplId) {
    for (const QueueTeamFacts& t : kQueueTeams)
        if (t.tplId == tplId) return true;
    return false;
}
/// The queue is joined with a bid (a minimum and no teams).
inline bool queueTakesBids(const QueueFacts& q) {
    return q.minBid > 0 && !queueHasTeams(q.tplId);
}
/// The served pictures of a queue template.
inline std::string queueThumbnailPath(int tplId) {
    return "files/queues/" + std::to_string(tplId) + "_thumb.png";
}
inline std::string queueImagePath(int tplId) {
    return "files/queues/" + std::to_string(tplId) + ".png";
}

/// The battle-master awards ("battleRatingAwards"): one item each (templates below), experience
/// and valour; 9322 adds reputation 1. The level range picks between 9322 and 9323.
struct BattleRatingAwardFacts {
    int id;
    int minLevel;
    int maxLevel;
    int itemTplId;
    int itemCount;
    double exp;
    double honor;
    int reputationAmount;  // of reputation 1; 0 for none
};
inline constexpr BattleRatingAwardFacts kBattleRatingAwards[] = {
    {9321, 1, 20, 93101, 1, 100, 20, 0},
    {9322, 1, 10, 93102, 1, 100, 20, 5},
    {9323, 11, 20, 93103, 1, 100, 20, 0},
};
/// The award items' templates and titles.
struct BattleRatingItemFacts {
    int id;
    const char* title;
    int kindId;  // "itemKinds" id (ItemFacts.h)
};
inline constexpr BattleRatingItemFacts kBattleRatingItems[] = {{93101, "Знак дуэлянта", kBadgeKindId},
                                                               {93102, "Кубок мастера", kTrophyKindId},
                                                               {93103, "Кубок гроссмейстера", kTrophyKindId}};
/// The arrows the awards offer ("settings" "kindSetOfArrows"): a kind of their own, two
/// templates of level 1 (the best a new character reaches) and one of level 5, each sold at the
/// global store (kArrowOfferIds of WorldFacts.h).
constexpr int kArrowsKindId = 93110;
constexpr const char* kArrowsKindTitle = "Стрелы";
struct ArrowItemFacts {
    int id;
    int level;
    const char* title;
};
inline constexpr ArrowItemFacts kArrowItems[] = {
    {93111, 1, "Стрелы охотника"}, {93112, 1, "Стрелы лучника"}, {93113, 5, "Стрелы мастера"}};
static_assert(std::size(kArrowItems) == std::size(kArrowOfferIds), "one offer per arrow");
constexpr bool arrowOffersMatch() {
    for (std::size_t i = 0; i < std::size(kArrowItems); ++i) {
        const ShopOffer& offer = kShopOffers[kArrowOfferIds[i] - 1];
        if (offer.itemTplId != kArrowItems[i].id || offer.npcId != kShopNpcId) return false;
    }
    return true;
}
static_assert(arrowOffersMatch(), "the arrows' offers sell them at the global store");
/// The skill whose value caps the instance agility (the instances header).
constexpr const char* kMaxInstAgilSkill = "maxInstAgil";
constexpr const char* kMaxInstAgilTitle = "Энергия инстансов";
inline constexpr int kMaxInstAgil = 10;

}  // namespace qm::devcontent
