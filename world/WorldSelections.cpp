// Selections over single static tables: area links, spell ranks, event counters, farm points in
// display order, heal items and social networks.

#include <algorithm>
#include <vector>

#include "world/World.h"

namespace {

// "spellRanks" fields.
constexpr PropertyBag::Field kSpellRankRank = 0;   // int
constexpr PropertyBag::Field kSpellRankAttr = 1;   // int
constexpr PropertyBag::Field kSpellRankLevel = 2;  // int
// "eventCounters" fields.
constexpr PropertyBag::Field kEventCounterEventId = 2;  // int
constexpr PropertyBag::Field kEventCounterOrder = 3;    // double
// "farmPoints" fields.
constexpr PropertyBag::Field kFarmPointId = 0;          // int
constexpr PropertyBag::Field kFarmPointGroupId = 5;     // "farmPointGroupId", int
constexpr PropertyBag::Field kFarmPointResourceId = 7;  // int
// "farmResources" fields.
constexpr PropertyBag::Field kFarmResourceItemTplId = 2;  // int
constexpr PropertyBag::Field kFarmResourceQuality = 3;    // int
// "healRanks" fields.
constexpr PropertyBag::Field kHealRankQuality = 1;    // int
constexpr PropertyBag::Field kHealRankItemTplId = 2;  // int
// "socnets" field 2 "code", string.
constexpr PropertyBag::Field kSocnetCode = 2;

/// The greatest rank among the records whose field is at most the limit; `none` when none.
int greatestSpellRank(const AmfLongMap<SpellRank>& ranks, PropertyBag::Field field, int limit, int none) {
    bool found = false;
    int best = none;
    for (const auto& entry : ranks) {
        const PropertyBag& rank = entry.second.m_fields;
        if (rank.getInt(field) > limit) continue;
        const int candidate = rank.getInt(kSpellRankRank);
        best = found ? std::max(best, candidate) : candidate;
        found = true;
    }
    return best;
}

/// UTF-8 to UTF-16 code units, characters beyond 16 bits as surrogate pairs; a byte that
/// starts no valid sequence becomes U+FFFD.
std::u16string farmTitleUnits(const std::string& text) {
    std::u16string units;
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        if (length == 0 || i + length > text.size()) {
            units.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            units.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return units;
}

/// The farm-point display order. Not a strict weak ordering (a point without a resource or an
/// item template is comparable with nothing), so it only drives the merge below.
class FarmPointOrder {
public:
    explicit FarmPointOrder(const World& world) : m_world(world) {}

    bool precedes(const FarmPoint* a, const FarmPoint* b) const {
        const FarmResource* ra = m_world.getFarmResource(a->m_fields.getInt(kFarmPointResourceId));
        const FarmResource* rb = m_world.getFarmResource(b->m_fields.getInt(kFarmPointResourceId));
        if (!ra || !rb) return false;
        const int qa = ra->m_fields.getInt(kFarmResourceQuality);
        const int qb = rb->m_fields.getInt(kFarmResourceQuality);
        if (qa != qb) return qa < qb;
        const ItemTpl* ta = m_world.getItemTpl(ra->m_fields.getInt(kFarmResourceItemTplId));
        const ItemTpl* tb = m_world.getItemTpl(rb->m_fields.getInt(kFarmResourceItemTplId));
        if (!ta || !tb) return false;
        const std::string& titleA = ta->m_fields.getString(ItemTpl::kTitle);
        const std::string& titleB = tb->m_fields.getString(ItemTpl::kTitle);
        if (titleA != titleB) return farmTitleUnits(titleA) < farmTitleUnits(titleB);
        return a->m_fields.getInt(kFarmPointId) < b->m_fields.getInt(kFarmPointId);
    }

    /// Sorts [first, first + count): the first count/2 entries and the rest are sorted apart,
    /// then merged; an entry of the second half goes first only when it precedes the head of
    /// the first half.
    void mergeSort(std::vector<const FarmPoint*>& points, std::size_t first, std::size_t count,
                   std::vector<const FarmPoint*>& scratch) const {
        if (count < 2) return;
        const std::size_t half = count / 2;
        mergeSort(points, first, half, scratch);
        mergeSort(points, first + half, count - half, scratch);
        scratch.clear();
        std::size_t left = first, right = first + half;
        const std::size_t leftEnd = first + half, rightEnd = first + count;
        while (left < leftEnd && right < rightEnd) {
            if (precedes(points[right], points[left]))
                scratch.push_back(points[right++]);
            else
                scratch.push_back(points[left++]);
        }
        while (left < leftEnd) scratch.push_back(points[left++]);
        while (right < rightEnd) scratch.push_back(points[right++]);
        std::copy(scratch.begin(), scratch.end(), points.begin() + static_cast<std::ptrdiff_t>(first));
    }

private:
    const World& m_world;
};

}  // namespace

std::vector<const AreaLink*> World::getAreaLinksFrom(int areaId) const {
    std::vector<const AreaLink*> links;
    for (const auto& entry : m_data.areaLinks)
        if (entry.second.getFromId() == areaId) links.push_back(&entry.second);
    return links;
}

void World::getAreaLinksTo(int areaId, std::list<AreaLink>& out) const {
    out.clear();
    for (const auto& entry : m_data.areaLinks)
        if (entry.second.getToId() == areaId) out.push_back(entry.second);
}

int World::getSpellRankByLevel(int level) const {
    return greatestSpellRank(m_data.spellRanks, kSpellRankLevel, level, -1);
}

int World::getSpellRankByAttr(int value) const {
    return greatestSpellRank(m_data.spellRanks, kSpellRankAttr, value, 0);
}

std::list<const EventCounter*> World::getEventCounters(int eventId) const {
    std::vector<const EventCounter*> counters;
    for (const auto& entry : m_data.eventCounters)
        if (entry.second.m_fields.getInt(kEventCounterEventId) == eventId) counters.push_back(&entry.second);
    std::stable_sort(counters.begin(), counters.end(), [](const EventCounter* a, const EventCounter* b) {
        return a->m_fields.getDouble(kEventCounterOrder) < b->m_fields.getDouble(kEventCounterOrder);
    });
    return {counters.begin(), counters.end()};
}

void World::getFarmPointsOfGroup(int groupId, std::list<const FarmPoint*>& out) const {
    for (const auto& entry : m_data.farmPoints)
        if (entry.second.m_fields.getInt(kFarmPointGroupId) == groupId) out.push_back(&entry.second);
    std::vector<const FarmPoint*> points(out.begin(), out.end());
    std::vector<const FarmPoint*> scratch;
    scratch.reserve(points.size());
    FarmPointOrder(*this).mergeSort(points, 0, points.size(), scratch);
    std::copy(points.begin(), points.end(), out.begin());
}

const ItemTpl* World::getHealItemTplForQuality(int quality) const {
    for (const auto& entry : m_data.healRanks) {
        const PropertyBag& rank = entry.second.m_fields;
        if (rank.getInt(kHealRankQuality) == quality) return getItemTpl(rank.getInt(kHealRankItemTplId));
    }
    return nullptr;
}

const Socnet* World::getSocnet(const std::string& code) const {
    for (const auto& entry : m_data.socnets)
        if (entry.second.m_fields.getString(kSocnetCode) == code) return &entry.second;
    return nullptr;
}
