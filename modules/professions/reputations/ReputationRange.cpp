/*
 * Computes where the player stands among a reputation's ranks. ReputationRange answers from three
 * positions in a sorted rank vector it does not own, and reads the player's value afresh at each
 * question. The free functions work from a reputation id instead: getReputationStatus filters and
 * sorts the ranks itself, and createProgressWidget turns its result into a bar and caption. Ranks,
 * qualities and values are looked up through the World singleton, and a missing world, record or
 * field mostly falls back to 0, null or a default colour.
 */
#include "modules/professions/reputations/ReputationRange.h"

#include <algorithm>
#include <string>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIProgressBar.h"
#include "records/HtmlColor.h"
#include "records/ItemClassRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Gui {
namespace Reputations {

namespace {

// "reputations" fields.
constexpr PropertyBag::Field kReputationAttr = 2;
constexpr PropertyBag::Field kReputationIsClan = 9;

constexpr cocos2d::ccColor3B kGrey{128, 128, 128};

// A missing field reads as 0, so a rank without a threshold counts as a rank at 0.
int intField(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getInt(field) : 0;
}

int rankId(const ReputationRank& rank) {
    return intField(rank.m_fields, ReputationRank::kId);
}
int threshold(const ReputationRank& rank) {
    return intField(rank.m_fields, ReputationRank::kAttrValue);
}

const ReputationRank* rankById(int id) {
    World* world = World::getInstance();
    return world ? world->getReputationRank(id) : nullptr;
}

/// The quality colour of the rank; empty when the rank or its quality is missing.
std::optional<cocos2d::ccColor3B> qualityColour(const ReputationRank* rank, bool barColour) {
    World* world = World::getInstance();
    if (!rank || !world) return std::nullopt;
    // The quality is looked up even when the rank has no quality field, then with id 0.
    const Quality* quality = world->getQuality(intField(rank->m_fields, ReputationRank::kQuality));
    if (!quality) return std::nullopt;
    return Utils::colorFromInt(barColour ? quality->getRepRankColor().value : quality->getColor().value);
}

/// v × 100 / t in single precision, truncated; 100 once v reaches t; 0 towards a threshold of 0.
int percentTowards(int value, int target) {
    // A target of 0 never reaches the division below: there a value of 0 or more gives 100 and a
    // negative one 0. Otherwise 50 towards 200 gives 25, and 250 towards 200 stops at 100.
    // Negative values towards a positive target stay negative.
    if (value >= target && target != 0) return 100;
    if (target == 0) return value >= 0 ? 100 : 0;
    return Utils::serverInt(static_cast<float>(value) * 100.f / static_cast<float>(target));
}

}  // namespace

// ---- ReputationRange ----------------------------------------------------------------------------

ReputationRange::ReputationRange()
    : m_begin(emptyPosition()), m_current(emptyPosition()), m_end(emptyPosition()) {}

// The positions must come from one vector that outlives the range and is not changed meanwhile,
// since a reallocation would invalidate them.
ReputationRange::ReputationRange(const Reputation* reputation, RankPosition begin, RankPosition current,
                                 RankPosition end)
    : m_reputation(reputation), m_begin(begin), m_current(current), m_end(end) {}

// Iterators may be compared only within one container, so default ranges share the end of a single
// static vector. Their begin, current and end are then equal, which the other methods read as no
// ranks and no rank held.
RankPosition ReputationRange::emptyPosition() {
    static const RankVector empty;
    return empty.end();
}

int ReputationRange::getValue() const {
    return m_reputation ? getReputationValue(*m_reputation) : 0;
}

const ReputationRank* ReputationRange::currentRank() const {
    if (m_current == m_end || !*m_current) return nullptr;
    return rankById(rankId(**m_current));
}

std::optional<int> ReputationRange::currentRankId() const {
    if (m_current == m_end || !*m_current) return std::nullopt;
    return rankId(**m_current);
}

// With three ranks, holding the second gives true and holding the third false. With none held the
// first rank is next, so a range with ranks gives true.
bool ReputationRange::hasNextRank() const {
    if (m_begin == m_end) return false;
    return m_current == m_end || m_current + 1 != m_end;
}

// Does no check of its own: at the last rank, or in an empty range, this is the end position and
// must not be dereferenced. Ask hasNextRank first, as nextRank does.
RankPosition ReputationRange::nextRankPosition() const {
    return m_current == m_end ? m_begin : m_current + 1;
}

const ReputationRank* ReputationRange::nextRank() const {
    return hasNextRank() ? *nextRankPosition() : nullptr;
}

std::optional<int> ReputationRange::nextThreshold() const {
    const ReputationRank* next = nextRank();
    if (!next) return std::nullopt;
    return threshold(*next);
}

// Measured from 0, not from the held rank's threshold: value 150 with the next threshold at 200
// gives 75, even if the held rank began at 100. The test for 0 must stay ahead of the division.
int ReputationRange::getProgress() const {
    const std::optional<int> next = nextThreshold();
    if (!next) return 100;
    if (*next == 0) return 0;
    return Utils::serverInt(static_cast<float>(getValue()) * 100.f / static_cast<float>(*next));
}

// The id only supplies a threshold; the range is then searched by that threshold from the back.
// With thresholds 0, 100, 100, 500, either rank at 100 matches the third entry and returns the
// second.
const ReputationRank* ReputationRange::previousRank(int id) const {
    const ReputationRank* rank = rankById(id);
    if (!rank || m_begin == m_end) return nullptr;
    const int t = threshold(*rank);
    for (RankPosition p = m_end; p != m_begin;) {
        --p;
        if (*p && threshold(**p) == t) return p == m_begin ? *p : *(p - 1);
    }
    return nullptr;
}

// Finds the first rank with the id's threshold and measures towards its successor. With thresholds
// 0, 100, 500 and value 150, the rank at 100 gives 30 (150 of 500), and so does the last rank,
// measured towards itself. An unknown id is treated as threshold 0.
int ReputationRange::progressForRank(int id) const {
    const ReputationRank* rank = rankById(id);
    const int t = rank ? threshold(*rank) : 0;
    const int v = getValue();
    const RankPosition p =
        std::find_if(m_begin, m_end, [t](const ReputationRank* r) { return r && threshold(*r) == t; });
    if (p != m_end) {
        const RankPosition s = p + 1 == m_end ? p : p + 1;
        const int d = threshold(**s);
        // A successor at 0 cannot be divided by, so the rank's own threshold is used below.
        if (d != 0) return percentTowards(v, d);
    }
    if (t == 0) return v >= 0 ? 100 : 0;
    return percentTowards(v, t);
}

cocos2d::ccColor3B ReputationRange::rankTextColor(int id) const {
    return qualityColour(rankById(id), false).value_or(kGrey);
}

cocos2d::ccColor3B ReputationRange::rankBarColor(int id) const {
    return qualityColour(rankById(id), true).value_or(kGrey);
}

// At the last rank there is no next one, so the held rank gives the colour; grey remains when
// neither has a known quality.
cocos2d::ccColor3B ReputationRange::nextOrCurrentBarColor() const {
    const ReputationRank* rank = nextRank();
    if (!rank && m_current != m_end && *m_current) rank = rankById(rankId(**m_current));
    return qualityColour(rank, true).value_or(kGrey);
}

// ---- free functions -------------------------------------------------------------------------------

bool RankOfReputation::operator()(const std::pair<const int, ReputationRank>& entry) const {
    return intField(entry.second.m_fields, ReputationRank::kReputationId) == reputationId;
}

int getReputationValue(const Reputation& reputation) {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return 0;
    const PropertyBag& fields = reputation.m_fields;
    // The conditional yields a string of its own, which the const reference keeps alive until the
    // function ends.
    const std::string& attr = fields.count(kReputationAttr) ? fields.getString(kReputationAttr) : std::string();
    const bool clan = fields.count(kReputationIsClan) && fields.getBool(kReputationIsClan);
    if (!clan) return Utils::serverInt(user->getAttr(attr));
    ClanVO* clanRecord = user->getClan();
    return clanRecord ? Utils::serverInt(clanRecord->getAttr(attr)) : 0;
}

// The result is a lazy view into the table, so the table must outlive it.
RanksOfReputation ranksOfReputation(const ReputationRanks& ranks, int reputationId) {
    return boost::adaptors::filter(ranks.getRanks(), RankOfReputation{reputationId});
}

void getReputationStatus(const ReputationRank*& current, const ReputationRank*& next, int& value,
                         int reputationId) {
    World* world = World::getInstance();
    const Reputation* reputation = world ? world->getReputation(reputationId) : nullptr;
    if (!reputation) return;
    RankVector ranks;
    for (const auto& entry : ranksOfReputation(world->getReputationRanks(), reputationId))
        ranks.push_back(&entry.second);
    // upper_bound needs ascending thresholds; the stable sort keeps ranks of equal threshold in
    // table order.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const ReputationRank* a, const ReputationRank* b) { return threshold(*a) < threshold(*b); });
    value = getReputationValue(*reputation);
    const int v = value;
    // A value equal to a threshold has reached it. With thresholds 0, 100, 500, value 100 gives
    // current 100 and next 500, while value -5 gives the first rank as both.
    const auto s = std::upper_bound(ranks.begin(), ranks.end(), v,
                                    [](int x, const ReputationRank* r) { return x < threshold(*r); });
    // The value is already written here; leaving now keeps back() below from running on an empty
    // vector.
    if (ranks.empty()) return;
    if (s != ranks.end()) {
        next = *s;
        current = s == ranks.begin() ? *s : *(s - 1);
    } else {
        current = ranks.back();
    }
}

std::shared_ptr<GUIFrame> createProgressWidget(int reputationId) {
    auto frame = GUIFrame::createAutoSized();
    auto bar = GUIProgressBar::createSmall(static_cast<float>(Gui::Units::S(200.f)), cocos2d::ccColor3B{0, 0, 0});
    bar->setPercent(0, true);
    auto label = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    label->setColor(Gui::getStandartTextColor());
    frame->addChild(bar, 0, 0);
    frame->addChild(label, 0, 0);
    frame->setLayout(GUIFrame::kLayoutVertical, Gui::Units::S(10.f));
    frame->setLayoutAlign(17);

    World* world = World::getInstance();
    if (!world || !world->getReputation(reputationId)) {
        frame->setVisible(false);
        return frame;
    }
    // These defaults matter: getReputationStatus leaves both pointers alone for a reputation
    // without ranks, which then shows a full black bar and the bare value.
    const ReputationRank* current = nullptr;
    const ReputationRank* next = nullptr;
    int value = 0;
    getReputationStatus(current, next, value, reputationId);

    std::string caption = std::to_string(value);
    int percent = 100;
    if (next) {
        const int t = threshold(*next);
        caption += "/" + std::to_string(t);
        // Widened to 64 bits before multiplying, because a value of 30000000 times 100 does not
        // fit a 32-bit int.
        percent = t == 0 ? 0 : Utils::clampedInteger<int>(std::int64_t{value} * 100 / t);
    }
    // A negative value gives a negative percent, which the bar shows as 0, while the caption keeps
    // the real number.
    bar->setPercent(std::clamp(percent, 0, 100), true);
    bar->setFillColor(qualityColour(next ? next : current, true).value_or(cocos2d::ccColor3B{0, 0, 0}));
    label->setText(caption);
    frame->setVisible(true);
    return frame;
}

int idOf(const ReputationRank* const* record) {
    return record && *record ? rankId(**record) : 0;
}

}  // namespace Reputations
}  // namespace Gui
