/*
 * Turns an injury's remaining time and item quality into a price, and tells whether a heal rank
 * and the player's money are enough. The raw price stays a double so that a caller can apply a
 * percentage first; toPrice then truncates it and addPrices sums the results. Nothing is kept
 * between calls: the functions read World, the player's record or the server clock afresh, so a
 * price drops as each started hour passes.
 */
#include "modules/service/healing/HealPrices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <string>

#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Healing {

namespace {

// Fields are read by number, and a number has meaning only within its record: 1 is "itemTplId" in
// a buff but "quality" in a heal rank. A constant used on the wrong record compiles and reads
// another field.
constexpr PropertyBag::Field kHealBuffItemTplId = 1;  // "buffs" "itemTplId"
constexpr PropertyBag::Field kHealBuffInjuryId = 5;   // "buffs" "injuryId"
constexpr PropertyBag::Field kHealBaseCost = 28;      // settings "injuryHealBaseCost"
constexpr PropertyBag::Field kHealInjuryK = 7;        // "injuries" "injuryHealK"
constexpr PropertyBag::Field kHealRankQuality = 1;    // "healRanks" "quality"
constexpr int kHealBankTag = MainGUI::kOpenBankTag;

}  // namespace

const ItemTpl* findOwnInjuryItemTpl(int injuryId) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return nullptr;
    // The first match ends the search even when its template is unknown; a later buff with the
    // same injury is not tried.
    for (const auto& entry : user->getBuffs())
        if (entry.second.m_fields.getInt(kHealBuffInjuryId) == injuryId)
            return world->getItemTpl(entry.second.m_fields.getInt(kHealBuffItemTplId));
    return nullptr;
}

int qualityOf(const ItemTpl* tpl) {
    return tpl ? tpl->m_fields.getInt(ItemTplBase::kQuality) : 0;
}

// With 11520 s left, base cost 10, "injuryHealK" 1.5 and quality 2: 3.2 hours round up to 4, and 4
// * 10 * 2.25 = 90. Quality 0 gives the factor 1.
double rawInjuryPrice(double expireTime, int injuryId, const ItemTpl* tpl) {
    World* world = World::getInstance();
    const Template::InjuryTpl* injury = world->getInjuryTpl(injuryId);
    if (!tpl || !injury) return 0.0;
    // An injury whose time has run out costs nothing (never a negative price).
    const double hours = std::max(0.0, std::ceil((expireTime - Utils::serverTime()) / 3600.0));
    const double base = static_cast<double>(world->getSettings().m_fields.getInt(kHealBaseCost));
    const double factor =
        std::pow(injury->m_fields.getDouble(kHealInjuryK), static_cast<double>(qualityOf(tpl)));
    return (hours * base) * factor;
}

bool isHealable(int healRankId, const ItemTpl* tpl) {
    const HealRank* rank = World::getInstance()->getHealRank(healRankId);
    return rank && tpl && rank->m_fields.getInt(kHealRankQuality) >= qualityOf(tpl);
}

int toPrice(double amount) {
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(amount > 0.0)) return 0;
    return Utils::serverInt(amount);
}

int addPrices(int a, int b) {
    // Added in long long because two large ints would overflow before the comparison could catch
    // it.
    const long long sum = static_cast<long long>(a) + b;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
}

int ownHealMult() {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getSkill("injuryHealMult") : 0;
}

// An amount equal to the money passes, and a missing player counts as unable to pay. Without a
// main window the answer is still false, only without the alert.
bool checkHealMoney(int amount) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (user && user->getMoney() >= amount) return true;
    if (const std::shared_ptr<MainGUI> gui = world->getMainGUI()) {
        std::list<GUIAlertButtonWithTag> buttons;
        buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", kHealBankTag);
        gui->showAlert(
            localize(std::string("Сообщение")),
            localize(std::string(
                "Недостаточно денег для лечения. Воспользуйтесь банком для пополнения своего счета.")),
            buttons, false, true, {});
    }
    return false;
}

}  // namespace Healing
