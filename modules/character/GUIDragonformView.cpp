/*
 * Shows the player's dragonform and computes its statistics. The view builds its slot cells once,
 * in the constructor, while updateFigure can run again and again to dress the figure with a body
 * picked by trend and worn weapon. The statistics start from the player's attributes, move the
 * trend skills to the dragonform's trend when it differs, and only then add the skills of worn
 * items. Both halves take the trend from the same helper, so the body and the numbers follow the
 * same choice.
 */
#include "modules/character/GUIDragonformView.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "effects/fighters/BattleSprite.h"
#include "gui/GuiUnits.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/character/StatsViewImmutable.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kTrendAntiCode = 3;        // "trends" "antiCode"
constexpr PropertyBag::Field kTrendPrimaSkill = 4;      // "trends" "primaSkill"
constexpr PropertyBag::Field kTrendBody = 8;            // "trends" "dragonformBotTplId"
constexpr PropertyBag::Field kTrendWeaponBody = 9;      // "trends" "dragonformWeaponBotTplId"

UserVO* dragonformPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// The trend of the first worn dragonform item that has one; else the player's own.
int dragonformTrendOf(const UserVO& user) {
    const int trend = user.getDragonformTrend();
    return trend != 0 ? trend : user.getTrend();
}

}  // namespace

GUIDragonformView::GUIDragonformView(bool module, bool compare, int width, int height)
    : CharacterViewBase("dragonform", width, height, module, compare) {
    setAnimationName("idle");
    // A virtual call inside a constructor runs this class's createSlots, even when a derived class
    // overrides it.
    m_slotsFrame = createSlots();
    m_slotsFrame->setLayoutIgnored(true);
    m_slotsFrame->setPosition(getWidth() / 2, getPaddingBottom(), kAlignCenterX | kAlignBottom);
    addChild(m_slotsFrame, 9.f, 0);
}

GUIDragonformView::~GUIDragonformView() = default;

std::shared_ptr<GUIFrame> GUIDragonformView::createSlots() {
    auto outer = createLayoutFrame(kLayoutHorizontal, kAlignLeft | kAlignBottom, S(-4.f));
    auto row = createLayoutFrame(kLayoutHorizontal, kAlignLeft | kAlignTop, S(4.f));
    World* world = World::getInstance();
    // The map's key names the cell's place, and its value is the mask that finds the slot record
    // for the picture. A mask without a slot record gets no cell, so the row can be shorter than
    // the map.
    const auto masks = world->getDragonformSettings().m_fields.getIntMap(DragonformSettings::kSlotMask);
    for (const auto& entry : masks) {
        const Slot* slot = world->findSlotByDragonFormMask(entry.second);
        if (!slot) continue;
        row->addChild(addSlotCellWithPath("dragonformSlotMask", entry.first, slot->getPicture(), HeroSlotCell::kBig),
                      0.f, 0);
    }
    outer->addChild(row, 0.f, 0);
    return outer;
}

void GUIDragonformView::placeFigure() {
    if (m_figure) m_figure->setPosition(cocos2d::CCPoint(getWidth() / 2 + S(100.f), 67.f * m_scale));
}

int GUIDragonformView::bodyBotTplId(int trendId, bool weaponWorn) {
    const Trend* trend = World::getInstance()->getTrend(trendId);
    if (!trend) return 0;
    return trend->m_fields.getInt(weaponWorn ? kTrendWeaponBody : kTrendBody);
}

void GUIDragonformView::updateFigure() {
    // The items are refreshed before the early return, so the cells stay current even when there
    // is no figure or the panel shows another player.
    refreshItems();
    UserVO* user = dragonformPlayer();
    if (!m_figure || m_otherPlayer || !user) return;
    std::map<int, int> parts;
    const bool weapon = user->collectDragonformSlots(parts);
    const int bot = bodyBotTplId(dragonformTrendOf(*user), weapon);
    // A bot template of 0 (no trend record, or an empty field) leaves the figure as it was.
    if (bot != 0) m_figure->setDragonform(bot, parts, nullptr);
}

GUIDragonformStats::GUIDragonformStats(bool module, bool compare) : m_module(module), m_compare(compare) {}

GUIDragonformStats::~GUIDragonformStats() = default;

std::map<std::string, double> GUIDragonformStats::remapTrendSkills(const std::map<std::string, double>& attrs,
                                                                   int trendId) {
    std::map<std::string, double> out = attrs;
    World* world = World::getInstance();
    UserVO* user = dragonformPlayer();
    if (!user) return out;
    // Follows "antiCode" twice from the first trend to collect three records; a missing link fails
    // the whole cycle, and the caller then returns the attributes unchanged.
    const auto cycle = [world](int first, const Trend* (&rows)[3]) {
        rows[0] = world->getTrend(first);
        rows[1] = rows[0] ? world->getTrend(rows[0]->m_fields.getInt(kTrendAntiCode)) : nullptr;
        rows[2] = rows[1] ? world->getTrend(rows[1]->m_fields.getInt(kTrendAntiCode)) : nullptr;
        return rows[0] && rows[1] && rows[2];
    };
    const Trend* from[3] = {};
    const Trend* to[3] = {};
    if (!cycle(user->getTrend(), from) || !cycle(trendId, to)) return out;
    // Values are read from attrs and written to out because both cycles can hold the same names.
    // With A=10, B=20, C=30 and the cycle A,B,C moved to B,C,A, the result is B=10, C=20, A=30;
    // reading from out would carry the 10 into every skill.
    for (int i = 0; i < 3; ++i) {
        auto it = attrs.find(from[i]->m_fields.getString(kTrendPrimaSkill));
        out[to[i]->m_fields.getString(kTrendPrimaSkill)] = it != attrs.end() ? it->second : 0.0;
    }
    return out;
}

std::map<std::string, double> GUIDragonformStats::dragonformStats() {
    std::map<std::string, double> stats;
    UserVO* user = dragonformPlayer();
    if (!user) return stats;
    for (const auto& attr : user->getAttrs()) stats[attr.first] = attr.second;
    const int trend = dragonformTrendOf(*user);
    if (trend != user->getTrend()) stats = remapTrendSkills(stats, trend);
    World* world = World::getInstance();
    // Item skills are added after the remap, so they count under the names the item template gives
    // them. A skill the player lacks starts at 0 through operator[].
    for (const auto& entry : user->getBag().getItems()) {
        const ItemData& item = entry.second;
        if (item.getPlace("dragonform") <= 0) continue;
        const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
        if (!tpl) continue;
        auto it = tpl->m_fields.find(ItemTplBase::kSkills);
        if (it == tpl->m_fields.end()) continue;
        if (const auto* skills = core::fieldCast<AmfMap<double>>(&it->second))
            for (const auto& skill : *skills) stats[skill.first] += skill.second;
    }
    return stats;
}

void GUIDragonformStats::refresh(int width, int height) {
    setSize(width, height);
    const std::map<std::string, double> stats = m_module ? std::map<std::string, double>() : dragonformStats();
    // An empty map returns before clear(), so a table built earlier stays in place.
    if (stats.empty()) return;
    const int iw = getInnerWidth();
    // Three quarters of the inner width go to the first column and one quarter to the second: 400
    // gives 300 and 100.
    m_table = StatsViewImmutable::create(stats, {3 * iw / 4, iw / 4}, true, false, false);
    clear();
    addItem(m_table);
}
