// Task goals, their highlighted targets and the search for the farm point serving a goal.
#include "user/GoalVO.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <list>

#include <boost/optional.hpp>

#include "core/utils/Format.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kGoalRecGoalId = 0;   // goal record "taskGoalId"
constexpr PropertyBag::Field kGoalRecCount = 1;    // goal record "count"
constexpr PropertyBag::Field kGoalRecReached = 2;  // goal record "reached"

constexpr PropertyBag::Field kGoalTplHilights = 8;          // "taskGoals" "hilights"
constexpr PropertyBag::Field kGoalTplAdditionalParams = 9;  // "taskGoals" "additionalParams"

constexpr PropertyBag::Field kFarmSeedFarmField = 1;         // "farmSeeds" "farmId"
constexpr PropertyBag::Field kFarmSeedPointTypeField = 4;    // "farmSeeds" "farmPointTypeId"
constexpr PropertyBag::Field kFarmPointIdField = 0;          // "farmPoints" "id"
constexpr PropertyBag::Field kFarmPointAreaField = 1;        // "farmPoints" "areaId"
constexpr PropertyBag::Field kFarmPointFarmField = 2;        // "farmPoints" "farmId"
constexpr PropertyBag::Field kFarmPointConcurrentField = 8;  // "farmPoints" "concurrent"
constexpr PropertyBag::Field kGoalFarmHasBots = 16;          // "farms" "farmBots"
constexpr PropertyBag::Field kGoalFarmBotQuality = 3;        // "farmBots" "quality"

const char* const kBuyInNonGlobalStore = "buyInNonGlobalStore";

/// The trimmed value after the key, up to ',', '{' or '}' (a "[(...)]" value keeps them).
std::string goalTargetValue(const std::string& text, const char* key) {
    std::string value = getCommandLineValue(text, key, ",{}");
    return Utils::trim(value);
}

/// A whole decimal integer with an optional sign that fits in 32 bits.
bool parseTargetInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    // strtoll skips leading white space by itself, so the first character is checked here: " 12"
    // is refused while "+12" gives 12.
    if (*begin != '+' && *begin != '-' && (*begin < '0' || *begin > '9')) return false;
    if ((*begin == '+' || *begin == '-') && (begin[1] < '0' || begin[1] > '9')) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // Trailing characters and overflow are both refused before out is written, so "12a" and
    // "2147483648" leave the caller's value as it was.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

/// A whole decimal floating-point number ("nan", "inf" and "infinity" in any case allowed).
bool parseTargetFloat(const std::string& text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    // The sign is stepped over so that "-0x10" is caught as well; strtof would read it as -16.
    std::size_t digits = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        return false;  // no hexadecimal form
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return false;
    out = value;
    return true;
}

/// Number of links of the player's route to the area; 0 when there is none.
int goalRouteSteps(const UserVO& user, int areaId) {
    std::list<int> path;
    World::getInstance()->findAreaPathByAgilAmount(user.getAreaId(), areaId, user.getKind(), path);
    return static_cast<int>(path.size());
}

}  // namespace

// ---- targets ----

void TargetObjectVO::parse(const std::string& text) {
    m_type = goalTargetValue(text, "type:");
    m_subType = goalTargetValue(text, "subType:");
    m_status = goalTargetValue(text, "status:");
    m_action = goalTargetValue(text, "action:");
    // The shop subtype overrides whatever "action:" said, so this has to come after the action is
    // read.
    if (m_subType == kBuyInNonGlobalStore) m_action = "buy";
    parseTargetInt(goalTargetValue(text, "src:"), m_src);
    parseTargetFloat(goalTargetValue(text, "iconX:"), m_iconX);
    parseTargetFloat(goalTargetValue(text, "iconY:"), m_iconY);

    m_ids.clear();
    const std::string ids = goalTargetValue(text, "id:");
    std::size_t start = 0;
    // For "12/13" the first pass takes 12 and moves start to 3, the second takes 13 and moves it
    // to 6, past the size of 5, which ends the loop. An empty text makes one pass that adds
    // nothing.
    while (start <= ids.size()) {
        std::size_t slash = ids.find('/', start);
        if (slash == std::string::npos) slash = ids.size();
        std::string piece = ids.substr(start, slash - start);
        Utils::trim(piece);
        // Empty pieces are dropped, so "12//13" gives two ids, but a piece that is no number still
        // takes a place in the list as 0.
        if (!piece.empty()) {
            int id = 0;
            if (!parseTargetInt(piece, id)) id = 0;
            m_ids.push_back(id);
        }
        start = slash + 1;
    }
    // With several ids, or none, m_id keeps its earlier value and callers have to use the list.
    if (m_ids.size() == 1) m_id = m_ids.front();
}

const FarmSeed* TargetObjectVO::getFarmSeed() const {
    return World::getInstance()->getFarmSeed(m_src);
}

void TargetShopAreaLinkVO::parse(const std::string& text) {
    // The base parse has to run first: it writes the type and status from the text, which the two
    // setters below then replace.
    TargetObjectVO::parse(text);
    setType("areaLink");
    setStatus("use");
    int src = 0;
    // Without a readable link id the source keeps what the base parse took from "src:".
    if (parseTargetInt(goalTargetValue(text, "npcAreaLinkId:"), src)) setSrc(src);
}

void TaskGoalAdditionalInfoVO::parse(const std::string& text) {
    m_action = goalTargetValue(text, "action:");
    m_caption = goalTargetValue(text, "caption:");
    m_code = goalTargetValue(text, "code:");
}

// ---- the goal ----

const TaskGoal* GoalVO::getTemplate() const {
    return m_template.get([this] { return World::getInstance()->getTaskGoal(m_taskGoalId); });
}

void GoalVO::setTemplate(const TaskGoal* value) {
    m_template.hold(value);
}

// m_template is declared before m_taskGoalId and so is initialised first. It has to take the id
// from the record, because the member has no value yet at that point.
GoalVO::GoalVO(const PropertyBag& record)
    : m_template(World::getInstance()->getTaskGoal(record.getInt(kGoalRecGoalId))),
      m_taskGoalId(record.getInt(kGoalRecGoalId)) {
    // Runs before the template check, so a goal with an unknown template still has its count and
    // reached flag, only no targets. As the count starts at 0, a new unreached goal with count 3
    // is already marked progressed.
    update(record);
    const TaskGoal* goal = getTemplate();
    if (!goal) return;
    buildTargets(goal->m_fields.getString(kGoalTplHilights));
    const std::string& additional = goal->m_fields.getString(kGoalTplAdditionalParams);
    if (!additional.empty()) m_additionalInfo.parse(additional);
}

void GoalVO::buildTargets(const std::string& hilights) {
    std::string text = hilights;
    while (!text.empty()) {
        const std::size_t brace = text.find('}');
        std::string piece = text.substr(0, brace);
        // For "{type:bot,id:12}{type:areaLink,id:5}" the first piece is "{type:bot,id:12" and the
        // rest starts at the second '{'. Text without a closing brace is taken whole as the last
        // piece.
        text = brace == std::string::npos ? std::string() : text.substr(brace + 1);
        Utils::trim(piece);
        // Trimming the rest lets white space after the last brace end the loop instead of being
        // parsed as one more target.
        Utils::trim(text);

        TargetObjectVO target;
        target.parse(piece);
        const std::string& type = target.getType();
        // A target whose type matches none of these names is put in no list.
        if (type == "bot")
            m_bots.push_back(target);
        else if (type == "areaLink")
            m_areaLinks.push_back(target);
        else if (type == "farmSeed")
            m_farmSeeds.push_back(target);
        else if (type == "interface")
            m_interfaceTargets.push_back(target);
        else if (type == "farmTplId")
            m_farmItems.push_back(target);

        // Checked apart from the type: a "bot" target with this subtype stays among the bots and
        // also adds a link. The list stores plain TargetObjectVO copies, which lose nothing, since
        // the derived class has no fields of its own and its parse has already run.
        if (target.getSubType() == kBuyInNonGlobalStore) {
            TargetShopAreaLinkVO shopLink;
            shopLink.parse(piece);
            m_areaLinks.push_back(shopLink);
        }
    }
}

void GoalVO::update(const PropertyBag& record) {
    const int old = m_count;
    m_progressed = false;
    // The old flag is saved before the reset below, as the last line compares the two.
    m_wasReached = m_reached;
    m_reached = false;
    if (const auto& count = record.get<boost::optional<int>>(kGoalRecCount)) m_count = *count;
    if (const auto& reached = record.get<boost::optional<bool>>(kGoalRecReached)) m_reached = *reached;
    // A count going from 2 to 3 on an unreached goal is progress, and so is becoming reached with
    // an unchanged count. Repeating a record that says reached is not.
    m_progressed = (old < m_count && !m_reached) || (!m_wasReached && m_reached);
}

const FarmPoint* GoalVO::findNearestFarmPoint(int areaId) const {
    if (m_farmSeeds.empty() && m_farmItems.empty()) return nullptr;
    World* world = World::getInstance();
    const UserVO& user = *world->getUserVO();
    int best = 0;
    // Also a ceiling: a route of 9999 links or more is never chosen.
    int bestSteps = 9999;

    for (const TargetObjectVO& target : m_farmItems) {
        if (!world->getItemTpl(target.getSrc())) continue;
        std::list<const FarmPoint*> points;
        world->findFarmPointsForItem(target.getSrc(), points);
        std::list<const FarmPoint*> candidates;
        for (const FarmPoint* point : points)
            if (point->m_fields.getInt(kFarmPointConcurrentField) == 0) candidates.push_back(point);
        // Points with a concurrent value other than 0 are used only when the item has no others.
        // The seed search below has no such fallback and skips them.
        if (candidates.empty()) candidates = points;
        for (const FarmPoint* point : candidates) {
            const int pointArea = point->m_fields.getInt(kFarmPointAreaField);
            // A point in the asked area needs no route and replaces any earlier find, however
            // near; the break ends the search for this target only.
            if (pointArea == areaId) {
                best = point->m_fields.getInt(kFarmPointIdField);
                break;
            }
            const int steps = goalRouteSteps(user, pointArea);
            // 0 steps means no route was found, so it must not pass for the shortest one.
            if (steps != 0 && steps < bestSteps) {
                best = point->m_fields.getInt(kFarmPointIdField);
                bestSteps = steps;
            }
        }
    }

    // Seeds go on from the item search's best: with an item point 4 links away, a seed point
    // outside the area has to be at most 3 away to replace it.
    for (const TargetObjectVO& target : m_farmSeeds) {
        const FarmSeed* seed = world->getFarmSeed(target.getSrc());
        if (!seed) continue;
        const int seedFarmId = seed->m_fields.getInt(kFarmSeedFarmField);
        std::list<FarmPoint> points;
        world->findFarmPointsByType(seed->m_fields.getInt(kFarmSeedPointTypeField), points);
        for (const FarmPoint& point : points) {
            const PropertyBag& fields = point.m_fields;
            const int farmId = fields.getInt(kFarmPointFarmField);
            // The test for farm 0 matters when the seed's own farm is 0 too; without it, points
            // belonging to no farm would match.
            if (farmId == 0 || user.getFarmPointReputationShortfall(&point) >= 1 || farmId != seedFarmId ||
                fields.getInt(kFarmPointConcurrentField) != 0)
                continue;
            const int pointArea = fields.getInt(kFarmPointAreaField);
            if (pointArea == areaId) {
                best = fields.getInt(kFarmPointIdField);
                break;
            }
            const int steps = goalRouteSteps(user, pointArea);
            // Tested before the farm is looked at, so bots are searched only for points that would
            // win.
            if (steps == 0 || steps >= bestSteps) continue;
            const Farm* farm = world->getFarm(farmId);
            bool counts = !farm || !farm->m_fields.getBool(kGoalFarmHasBots);
            // A farm with bots counts only if the first bot found for the point has quality 0; no
            // bots found rules the point out. Points in the asked area were accepted above without
            // this test.
            if (!counts) {
                std::list<FarmBot> bots;
                world->findFarmBots(point, bots);
                counts = !bots.empty() && bots.front().m_fields.getInt(kGoalFarmBotQuality) == 0;
            }
            if (counts) {
                best = fields.getInt(kFarmPointIdField);
                bestSteps = steps;
            }
        }
    }
    // The seed points are copies in a local list, so the id is kept and looked up again rather
    // than returning a pointer that would dangle.
    return best == 0 ? nullptr : world->getFarmPoint(best);
}
