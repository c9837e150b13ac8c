/*
 * Keeps a character's appearance consistent across the typed members, the look records in drawing
 * order and the AMF object behind them. readFromAmf fills them all: it stores the source, reads
 * the ids and colours, resolves the ids through World and sorts the records. putOn edits a copy of
 * the source and goes back through readFromAmf, which is why the colour setters here also write
 * into the source: otherwise the next putOn would bring the old colour back. makeChanges and
 * getChangeCost change nothing; they compare this appearance with another one.
 */
#include "user/UserLooks.h"

#include <algorithm>
#include <tuple>

#include "core/utils/ServerNumbers.h"
#include "records/AmfContainers.h"
#include "records/HtmlColor.h"
#include "world/World.h"

namespace {

namespace LookField {
constexpr PropertyBag::Field kId = 0, kLookGroupId = 4, kCost = 6, kMoneyType = 7, kSkin = 8,
                             kRebornRingIndex = 10;
}
constexpr PropertyBag::Field kLookGroupLayer = 4;   // "lookGroups" "layer"
constexpr PropertyBag::Field kSkinTintColor = 1;    // "skinTints" "color"
constexpr PropertyBag::Field kHairColorPrice = 62;  // "settings"
constexpr PropertyBag::Field kSkinTintPrice = 63;   // "settings"

/// The look ids of an appearance's "looks": the elements of an array in order, else the
/// members with decimal names in ascending order of the numbers.
std::list<int> readLookIds(const core::Amf& looks) {
    std::list<int> ids;
    // As soon as there are elements, the named members are not looked at.
    if (looks.size() > 0) {
        for (auto it = looks.elementsBegin(); it != looks.elementsEnd(); ++it) ids.push_back(it->toInt());
        return ids;
    }
    // Keying by the parsed number gives numeric order: members "10" and "2" come out as 2, then
    // 10, where ordering by name would put "10" first. Names that do not parse are dropped.
    std::map<int, int> byNumber;
    for (auto it = looks.membersBegin(); it != looks.membersEnd(); ++it) {
        int number = 0;
        if (records::parseLongKey(it->first, number)) byNumber[number] = it->second.toInt();
    }
    for (const auto& entry : byNumber) ids.push_back(entry.second);
    return ids;
}

/// Drawing order: skin looks first, then the looks of a known group by ascending layer, then the
/// looks whose group is missing. A total key, so a stable sort keeps list order among equals.
std::tuple<int, int> drawingKey(const Look& look) {
    // Skin is tested before the group, so a skin look gets {0, 0} even when its group is unknown.
    // Groups on layers 5 and 2 give {1, 5} and {1, 2}, and a look without a known group gets {2,
    // 0}, after both.
    if (look.m_fields.getBool(LookField::kSkin)) return {0, 0};
    const LookGroup* group =
        World::getInstance()->getLookGroup(look.m_fields.getInt(LookField::kLookGroupId));
    if (!group) return {2, 0};
    return {1, group->m_fields.getInt(kLookGroupLayer)};
}

}  // namespace

void UserLooks::readFromAmf(const core::Amf& source) {
    m_source = source;
    m_hairColor = source.get("hairColor").toInt();
    m_skinTint = source.get("skinTint").toInt();
    m_lookIds = readLookIds(source.get("looks"));
    m_lookRecords.clear();
    World* world = World::getInstance();
    for (int id : m_lookIds) {
        const Look* look = world->getLook(id);
        // An id without a record stays in m_lookIds, so hasLook still reports it, but it is
        // neither sorted nor priced.
        if (!look) continue;
        m_lookRecords.push_back(*look);
        const int ring = look->m_fields.getInt(LookField::kRebornRingIndex);
        // When several looks carry a ring index, the last one in worn order wins, so it is taken
        // here, before drawing order replaces worn order.
        if (ring != 0) m_rebornRingIndex = ring;
    }
    // The entries point into m_lookRecords, so that list must stay untouched until the records
    // have been copied into sorted.
    std::vector<std::pair<std::tuple<int, int>, const Look*>> keyed;
    for (const Look& look : m_lookRecords) keyed.emplace_back(drawingKey(look), &look);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::list<Look> sorted;
    for (const auto& entry : keyed) sorted.push_back(*entry.second);
    m_lookRecords.swap(sorted);
}

void UserLooks::putOn(const Look& look) {
    const int newId = look.m_fields.getInt(LookField::kId);
    const int group = look.m_fields.getInt(LookField::kLookGroupId);
    World* world = World::getInstance();
    std::vector<core::Amf> ids;
    bool replaced = false;
    for (int id : m_lookIds) {
        const Look* worn = world->getLook(id);
        // With 11, 12, 13 worn, 12 in the group of the new look 20, the ids become 11, 20, 13. The
        // position matters because list order decides between looks with equal drawing keys. An id
        // that World does not know matches no group and is kept.
        if (worn && worn->m_fields.getInt(LookField::kLookGroupId) == group) {
            ids.emplace_back(newId);
            replaced = true;
        } else {
            ids.emplace_back(id);
        }
    }
    if (!replaced) ids.emplace_back(newId);
    core::Amf next = m_source;
    next["looks"] = core::Amf(ids);
    readFromAmf(next);
}

void UserLooks::setHairColor(int color) {
    m_source["hairColor"] = core::Amf(color);
    m_hairColor = color;
}

void UserLooks::setSkinTintByColor(int color) {
    for (const auto& entry : World::getInstance()->getSkinTints()) {
        // The comparison is unsigned, so a colour whose top bit makes the int negative can still
        // match.
        if (entry.second.m_fields.getColor(kSkinTintColor).value != static_cast<std::uint32_t>(color))
            continue;
        m_source["skinTint"] = core::Amf(entry.first);
        m_skinTint = entry.first;
        return;
    }
}

void UserLooks::clear() {
    m_hairColor = m_skinTint = m_rebornRingIndex = 0;
    m_lookIds.clear();
    m_lookRecords.clear();
    m_source = core::Amf();
}

core::Amf UserLooks::makeChanges(const core::Amf& next) const {
    core::Amf changes(core::AmfKind::Array);
    std::vector<core::Amf> added;
    // With 1 and 2 worn and 2 and 3 in next, only 3 is listed; a look that is merely taken off is
    // not reported.
    for (int id : readLookIds(next.get("looks")))
        if (!hasLook(id)) added.emplace_back(id);
    if (!added.empty()) changes["looks"] = core::Amf(added);
    // A colour missing from next means no change, not a change to 0.
    if (next.hasKey("hairColor") && next.get("hairColor").toInt() != m_hairColor)
        changes["hairColor"] = next.get("hairColor");
    if (next.hasKey("skinTint") && next.get("skinTint").toInt() != m_skinTint)
        changes["skinTint"] = next.get("skinTint");
    return changes;
}

std::map<int, int> UserLooks::getChangeCost(const UserLooks& other) const {
    World* world = World::getInstance();
    const int game = world->getEnumValue("moneyType", "game");
    const int real = world->getEnumValue("moneyType", "real");
    // Sums are 64-bit and clamped to int only at the end, so adding large prices does not wrap. A
    // look priced in a further money type adds its own key.
    std::map<int, std::int64_t> sums{{game, 0}, {real, 0}};
    for (const Look& look : other.m_lookRecords) {
        const int price = look.m_fields.getInt(LookField::kCost);
        if (!hasLook(look.m_fields.getInt(LookField::kId)) && price > 0)
            sums[look.m_fields.getInt(LookField::kMoneyType)] += price;
    }
    const PropertyBag& settings = world->getSettings().m_fields;
    // Two looks not worn here at 100 and 40 "game" money plus a different hair colour priced 15
    // give 155 under "game" and 0 under "real".
    if (other.m_hairColor != m_hairColor) sums[game] += settings.getInt(kHairColorPrice);
    if (other.m_skinTint != m_skinTint) sums[game] += settings.getInt(kSkinTintPrice);
    std::map<int, int> cost;
    for (const auto& [type, sum] : sums) cost[type] = Utils::clampedInteger<int>(sum);
    return cost;
}

const SkinTint* UserLooks::getSkinTintTemplate() const {
    return World::getInstance()->getSkinTint(m_skinTint);
}

bool UserLooks::hasLook(int lookId) const {
    return std::find(m_lookIds.begin(), m_lookIds.end(), lookId) != m_lookIds.end();
}
