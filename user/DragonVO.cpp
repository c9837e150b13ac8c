/*
 * Holds one dragon's state and answers questions about its level, health, skills and buffs. Server
 * data comes in through update, which overwrites the fields a record carries and then searches the
 * bot table for the next level's template; canLevelUp later relies on that stored id. Health is
 * not stored but computed on demand from a time window and the "maxHp" skill. Buffs are keyed by
 * their own id, while the buff queries scan them by item template.
 */
#include "user/DragonVO.h"

#include <cmath>
#include <limits>

#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace DragonField {
// Positions of the fields in the dragon record. They must match the record's layout, since update
// reads by number.
constexpr PropertyBag::Field kNick = 0, kBotTplId = 1, kTrend = 2, kHpT0 = 3, kHpT1 = 4, kSkills = 5,
                             kBuffs = 6, kTalents = 7;
}
namespace DragonBotTpl {
constexpr PropertyBag::Field kId = 0, kLevel = 4, kGender = 14, kDmgType = 20;
}
constexpr PropertyBag::Field kDragonBuffId = 0;
constexpr PropertyBag::Field kDragonBuffItemTplId = 1;

/// The engaged value of an optional field of the dragon record, or null.
template <class T>
const T* presentField(const PropertyBag& record, PropertyBag::Field field) {
    // A field counts as present only if the bag has it and its optional is engaged; update treats
    // both kinds of gap as "keep the old value".
    if (!record.count(field)) return nullptr;
    const boost::optional<T>& value = record.get<boost::optional<T>>(field);
    return value ? &*value : nullptr;
}

/// A double truncated toward zero; 0 when it does not fit an int.
int truncatedInt(double value) {
    const double whole = std::trunc(value);
    // The range test is negated so that NaN, which fails both comparisons, also gives 0. Thus 12.9
    // becomes 12, -3.7 becomes -3 and 3e9 becomes 0.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return 0;
    return Utils::serverInt(whole);
}

}  // namespace

const BotTpl* DragonVO::getTemplate() const {
    return m_template.get(
        [this] { return m_templateId ? World::getInstance()->getBotTpl(*m_templateId) : nullptr; });
}

void DragonVO::setTemplate(const BotTpl* value) {
    // The record and its id are set together, because getTemplate looks the template up again by
    // the id. The next template is not searched here.
    m_template.hold(value);
    m_templateId = value ? std::optional<int>(value->m_fields.getInt(DragonBotTpl::kId)) : std::nullopt;
}

int DragonVO::getLevel() const {
    const BotTpl* tpl = getTemplate();
    return tpl ? tpl->m_fields.getInt(DragonBotTpl::kLevel) : 0;
}

int DragonVO::hasBuff(int itemTplId) const {
    if (itemTplId == 0) return 0;
    for (const auto& entry : m_buffs)
        if (entry.second.m_fields.getInt(kDragonBuffItemTplId) == itemTplId) return 1;
    return 0;
}

bool DragonVO::hasBuffGroup(int group) const {
    World* world = World::getInstance();
    for (const auto& entry : m_buffs) {
        const ItemTpl* tpl = world->getItemTpl(entry.second.m_fields.getInt(kDragonBuffItemTplId));
        if (!tpl) continue;
        const int buffGroup = ItemTplField::intOf(tpl->m_fields, ItemTplField::kBuffGroupId);
        // Group 0 means the item has no buff group, so asking for group 0 never matches.
        if (buffGroup != 0 && buffGroup == group) return true;
    }
    return false;
}

void DragonVO::update(const PropertyBag& record, bool notify) {
    if (const int* trend = presentField<int>(record, DragonField::kTrend)) m_trend = *trend;
    if (const int* botTplId = presentField<int>(record, DragonField::kBotTplId)) {
        m_template.hold(World::getInstance()->getBotTpl(*botTplId));
        m_templateId = *botTplId;
    }
    if (const double* hpT0 = presentField<double>(record, DragonField::kHpT0)) m_hpT0 = *hpT0;
    if (const double* hpT1 = presentField<double>(record, DragonField::kHpT1)) m_hpT1 = *hpT1;
    if (const auto* skills = presentField<AmfMap<double>>(record, DragonField::kSkills)) {
        // The new skills replace the old set as a whole, and values of zero or less are dropped,
        // so getSkill returns 0 for them.
        m_skills.clear();
        for (const auto& skill : *skills)
            if (skill.second > 0) m_skills.insert(skill);
    }
    if (const std::string* nick = presentField<std::string>(record, DragonField::kNick)) m_data.name = *nick;
    if (const auto* talents = presentField<AmfLongMap<int>>(record, DragonField::kTalents))
        m_talents = *talents;
    // This must follow the template step above, as findNextTemplate dereferences the template
    // without a check.
    if (getTemplate()) findNextTemplate();
    if (const auto* buffs = presentField<AmfLongMap<BuffData>>(record, DragonField::kBuffs)) {
        m_buffs.clear();
        // Re-keyed by the buff's own id instead of the record's key, so that addBuff and
        // removeBuff address the same entries.
        for (const auto& buff : *buffs) m_buffs[buff.second.m_fields.getInt(kDragonBuffId)] = buff.second;
    }
    if (notify) Model::getInstance()->post(BusEvent::kDragonChanged, {});
}

void DragonVO::findNextTemplate() {
    m_nextTplId = 0;
    const PropertyBag& own = getTemplate()->m_fields;
    // The sum is made in 64 bits, so adding one to the largest int cannot overflow.
    const int level = Utils::clampedInteger<int>(std::int64_t{own.getInt(DragonBotTpl::kLevel)} + 1);
    for (const auto& entry : World::getInstance()->getBotTpls()) {
        const PropertyBag& other = entry.second.m_fields;
        // The next template shares gender and damage type and is exactly one level higher: from
        // level 4 only a level 5 template fits. The first match wins; with none the id stays 0.
        if (other.getInt(DragonBotTpl::kGender) == own.getInt(DragonBotTpl::kGender) &&
            other.getInt(DragonBotTpl::kDmgType) == own.getInt(DragonBotTpl::kDmgType) &&
            other.getInt(DragonBotTpl::kLevel) == level) {
            m_nextTplId = entry.first;
            return;
        }
    }
}

void DragonVO::addBuff(const BuffData& buff) {
    m_buffs[buff.m_fields.getInt(kDragonBuffId)] = buff;
    Model::getInstance()->post(BusEvent::kDragonBuffsChanged, {});
}

void DragonVO::removeBuff(int buffId) {
    m_buffs.erase(buffId);
    Model::getInstance()->post(BusEvent::kDragonBuffsChanged, {});
}

// Resets every field without posting a bus event, unlike addBuff and removeBuff.
void DragonVO::clear() {
    m_trend = 0;
    m_data = ExpressionObjectData();
    m_hpT0 = m_hpT1 = 0.0;
    m_template.hold(nullptr);
    m_templateId.reset();
    m_skills.clear();
    m_talents.clear();
    m_buffs.clear();
    m_nextTplId = 0;
}

float DragonVO::getHp(double time) const {
    // The two early returns leave only times after hpT0 and up to hpT1, so the division below
    // never has a zero divisor, even when both ends are equal.
    if (time <= m_hpT0) return 0.f;
    const int maxHp = getSkill("maxHp");
    if (time > m_hpT1) return static_cast<float>(maxHp);
    // With hpT0 100, hpT1 200 and "maxHp" 50, time 150 gives 50 * 50 / 100 = 25.
    return static_cast<float>((time - m_hpT0) * maxHp / (m_hpT1 - m_hpT0));
}

int DragonVO::getSkill(const std::string& name) const {
    auto it = m_skills.find(name);
    return it == m_skills.end() ? 0 : truncatedInt(it->second);
}

int DragonVO::getTalent(int talentId) const {
    auto it = m_talents.find(talentId);
    return it == m_talents.end() ? 0 : it->second;
}

const BuffData* DragonVO::findBuffByItemTpl(int itemTplId) const {
    for (const auto& entry : m_buffs)
        if (entry.second.m_fields.getInt(kDragonBuffItemTplId) == itemTplId) return &entry.second;
    return nullptr;
}

bool DragonVO::canLevelUp() const {
    World* world = World::getInstance();
    const BotTpl* next = world->getBotTpl(m_nextTplId);
    return next && world->getUserVO()->getLevel() >= next->m_fields.getInt(DragonBotTpl::kLevel);
}
