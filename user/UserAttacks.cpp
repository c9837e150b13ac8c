// The player's checks before attacks: the clan attack on another player and the low-health
// question before a monster attack.

#include "core/utils/ServerNumbers.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kClanField = 11;        // BaseUser "clan"
constexpr std::uint8_t kClanIdField = 0;       // BaseUser::Clan "id"
constexpr std::uint8_t kClanTitleField = 3;    // BaseUser::Clan "title"
constexpr std::uint8_t kLowHpLevelCap = 49;    // settings "lowHpWarningLevelCap"
constexpr std::uint8_t kLowHpPercent = 50;     // settings "lowHpWarningPercent"
constexpr std::uint8_t kFoodGroup = 51;        // settings "foodAutoUseGroupId"
constexpr std::uint8_t kAutoUseGroup = 6;      // itemTpls "autoUseGroupId"

}  // namespace

// Needs a clan on both sides with different titles and no free assaults in the active events. Then
// one of two grounds must hold: the clans are at war with each other, or the alliance assault is
// on and an ally is at war with the target's clan.
bool UserVO::canClanAssault(const BaseUser& target) const {
    const ClanVO& clan = *getClan();
    if (clan.getId() == 0) return false;
    const BaseUser::Clan& targetClan = target.m_fields.get<BaseUser::Clan>(kClanField);
    const std::string& title = targetClan.m_fields.getString(kClanTitleField);
    if (title.empty() || title == clan.getTitle()) return false;
    if (getActiveEvents().hasFreeAssaults()) return false;
    const int targetId = targetClan.m_fields.getInt(kClanIdField);
    // The opponent's id is tested against 0 first, so that an empty opponent does not match a
    // target clan whose id reads as 0.
    const bool atWar = clan.isClanInWar() != 0 && clan.getInWar().getId() != 0 && clan.getInWar().getId() == targetId;
    return atWar || (clan.getClanAllianceAssault() && clan.isAllyInWarWith(targetId));
}

bool UserVO::shouldWarnLowHealth() const {
    World* world = World::getInstance();
    const PropertyBag& settings = world->getSettings().m_fields;
    const int cap = settings.getInt(kLowHpLevelCap);
    const int percent = settings.getInt(kLowHpPercent);
    // The cap itself is included: with a cap of 10, level 10 can be warned and level 11 cannot.
    if (cap < 1 || cap < getLevel() || percent <= 0) return false;
    const int maxHp = getMaxHp();
    if (maxHp <= 0) return false;
    // The cast makes the division fractional: 30 of 200 health gives 15.5 with the 0.5 added,
    // where integers would give 0.
    const int health = Utils::serverInt(static_cast<double>(getHp()) / maxHp * 100.0 + 0.5);
    if (health >= percent) return false;
    const int food = settings.getInt(kFoodGroup);
    for (const auto& entry : getAutoUseItemTpls()) {
        const ItemTpl* tpl = world->getItemTpl(entry.second);
        // One auto-use item of the food group is enough to skip the question.
        if (tpl && tpl->m_fields.getInt(kAutoUseGroup) == food) return false;
    }
    return true;
}
