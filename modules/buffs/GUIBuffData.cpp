/*
 * Turns three different sources into one plain record and works out what removing it costs. Fight
 * effects and injuries are marked as not removable, so their price is 0; only a buff entry can
 * have a price, either the fixed one of its template or, when it carries an injury id, one that
 * depends on the time left. The notify flag stays false in every constructor, so a cell announces
 * the expiry only if the creator of the record turns it on.
 */
#include "modules/buffs/GUIBuffData.h"

#include <algorithm>
#include <cmath>

#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "modules/fight/model/FightEffectVO.h"
#include "records/FightResultRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of a "buffs" entry.
constexpr PropertyBag::Field kBuffDataId = 0;
constexpr PropertyBag::Field kBuffDataItemTplId = 1;
constexpr PropertyBag::Field kBuffDataExpireTime = 3;
constexpr PropertyBag::Field kBuffDataDenyDrop = 4;
constexpr PropertyBag::Field kBuffDataInjuryId = 5;
// Of the item template, the settings and the injury template.
constexpr PropertyBag::Field kBuffDataDropPrice = 9;
constexpr PropertyBag::Field kBuffDataHealBaseCost = 28;
constexpr PropertyBag::Field kBuffDataHealK = 7;

}  // namespace

// Target and drop round keep their default of 0, so a cell built from such a record can show time
// but not rounds.
GUIBuffData::GUIBuffData(const BuffData& buff)
    : m_id(buff.m_fields.getInt(kBuffDataId)),
      m_injuryId(buff.m_fields.getInt(kBuffDataInjuryId)),
      m_itemTplId(buff.m_fields.getInt(kBuffDataItemTplId)),
      m_expireTime(buff.m_fields.getDouble(kBuffDataExpireTime)),
      m_denyDrop(buff.m_fields.getBool(kBuffDataDenyDrop)) {}

// The target id is kept because the cell needs it to find the fighter whose rounds are counted.
GUIBuffData::GUIBuffData(const FightEffectVO& effect)
    : m_id(effect.getId()),
      m_targetId(effect.getTargetId()),
      m_itemTplId(effect.getItemTplId()),
      m_dropRound(effect.getDropRound()),
      m_expireTime(effect.getExpireTime()),
      m_denyDrop(true) {}

GUIBuffData::GUIBuffData(const Injury& injury)
    : m_id(injury.getId()),
      m_injuryId(injury.getInjuryId()),
      m_itemTplId(injury.getItemTplId()),
      m_createTime(injury.getCreateTime()),
      m_expireTime(injury.getExpireTime()),
      m_denyDrop(true),
      m_initNick(injury.getInitNick()),
      m_targetNick(injury.getTargetNick()) {}

int GUIBuffData::getRemovePrice() const {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(m_itemTplId);
    if (!tpl || m_denyDrop) return 0;
    if (m_injuryId == 0) return tpl->m_fields.getInt(kBuffDataDropPrice);
    const float base = static_cast<float>(world->getSettings().m_fields.getInt(kBuffDataHealBaseCost));
    const Template::InjuryTpl* injury = world->getInjuryTpl(m_injuryId);
    if (!injury) return 0;
    const int quality = tpl->m_fields.getInt(ItemTplBase::kQuality);
    // The injury's coefficient raised to the item's quality: 2 at quality 3 gives 8, and quality 0
    // gives 1.
    const float factor =
        std::pow(static_cast<float>(injury->m_fields.getDouble(kBuffDataHealK)), static_cast<float>(quality));
    // A started hour counts in full: 5400 seconds left is 1.5 hours and is charged as 2. With a
    // base of 10 and a factor of 8 the price is 160.
    const double hours = std::ceil((m_expireTime - Utils::serverTime()) / 3600.0);
    // An injury whose time has run out costs nothing to heal (never a negative price).
    const int price = Utils::serverInteger<int>(hours * base * factor, 0);
    const ItemTpl* heal = world->getHealItemTplForQuality(quality);
    // The full price applies when a heal item exists for this quality and the bag does not hold
    // it. Otherwise the player's skill value is taken as a percentage: 50 turns 160 into 80.
    const UserVO* user = world->getUserVO();
    if (heal &&
        (!user || !user->getBag().findByTemplate(heal->m_fields.getInt(ItemTplBase::kId), "collections")))
        return price;
    const int mult = user ? user->getSkill("injuryHealMult") : 0;
    return Utils::serverInt(static_cast<float>(mult) / 100.f * static_cast<float>(price));
}
