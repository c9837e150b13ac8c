/*
 * Decides which ships can be built, how templates and ships are ordered, and why a dock action is
 * refused. The error checks return a localized reason, or an empty string when nothing stands in
 * the way. The first test that fails gives the answer, so the order of the tests decides which
 * reason the player sees. Repair and upgrade start from the shared berth check and add their own
 * conditions. User, dock and settings are read from World on each call, and nothing is changed
 * here.
 */
#include "modules/sea/shipyard/DockRules.h"

#include <algorithm>
#include <string>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "user/ClanVO.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

namespace RuleTplRow {
// "id" and "order" share these fields in "shipTpls" and "shipIngredients".
constexpr PropertyBag::Field kId = 0, kOrder = 2, kMinClanLevel = 3, kPrevTplId = 4, kBuildCond = 7, kKind = 9;
}
constexpr PropertyBag::Field kRuleKindSections = 6;  // "shipKinds" "sectionsCnt"
constexpr PropertyBag::Field kRuleDockArea = 1;      // "seaportSettings" "dockArea"
const char* const kShipwrightRight = "shipwright";

UserVO* rulesUser() {
    return World::getInstance()->getUserVO();
}

// False without a user, as in rulesInDockArea(), so callers refuse instead of reading through a
// null pointer.
bool rulesHasRight() {
    UserVO* user = rulesUser();
    return user && user->hasClanPermission(kShipwrightRight);
}

bool rulesInDockArea() {
    UserVO* user = rulesUser();
    return user && user->getAreaId() == World::getInstance()->getSeaportSettings().m_fields.getInt(kRuleDockArea);
}

std::string withPrefix(const std::string& prefix, const std::string& reason) {
    return prefix + " " + localize(std::string(reason));
}

}  // namespace

// Order 0 means no set place and sorts behind the others, by id among themselves. Orders 2, 0 and
// 1 come out as 1, 2, 0. Two equal orders other than 0 count as equivalent, whatever their ids.
bool compareByOrder(const PropertyBag& a, const PropertyBag& b) {
    const int orderA = a.getInt(RuleTplRow::kOrder);
    const int orderB = b.getInt(RuleTplRow::kOrder);
    if ((orderA != 0) != (orderB != 0)) return orderA != 0;
    if (orderA != 0) return orderA < orderB;
    return a.getInt(RuleTplRow::kId) < b.getInt(RuleTplRow::kId);
}

bool compareShipsByTemplate(const ShipVO& a, const ShipVO& b) {
    World* world = World::getInstance();
    const ShipTpl* tplA = world->getShipTpl(a.getShipTplId());
    const ShipTpl* tplB = world->getShipTpl(b.getShipTplId());
    if (!tplA || !tplB) return false;
    return compareByOrder(tplA->m_fields, tplB->m_fields);
}

std::vector<PropertyBag> getBuildableShipTpls() {
    std::vector<PropertyBag> out;
    for (const auto& entry : World::getInstance()->getShipTpls()) {
        const PropertyBag& fields = entry.second.m_fields;
        // A template with a predecessor is left out of the list of new ships, and so is one whose
        // kind is 0.
        if (fields.getInt(RuleTplRow::kPrevTplId) == 0 && fields.getInt(RuleTplRow::kKind) != 0)
            out.push_back(fields);
    }
    // The stable sort keeps templates of equal order in the sequence in which World's map gave
    // them.
    std::stable_sort(out.begin(), out.end(), compareByOrder);
    return out;
}

// ---- the top panel's checks ----

std::string GUIShipTopPanel::getBerthError(const std::string& prefix, const ShipVO* ship) {
    if (!ship) return localize(std::string("Корабль не выбран."));
    UserVO* user = rulesUser();
    const DockVO* dock = user ? &user->getDock() : nullptr;
    // getDock() gives a reference even when there is no dock, so an id of 0 is what tells that it
    // is missing.
    if (!dock || dock->getId() == 0) return localize(std::string("Причал отсутствует на этой локации."));
    if (dock->isBusy()) return withPrefix(prefix, "Причал занят.");
    // Tested before the berth, so a ship with something under way gets the reason for its state
    // instead of the general one about not being at the dock.
    if (ship->isNotIdle()) return prefix + " " + getBusyText(ship->getStateName());
    // The only way to an empty result: a free dock, an idle ship at its berth and a user with the
    // right.
    if (ship->isAtDock()) return rulesHasRight() ? std::string() : withPrefix(prefix, "У Вас недостаточно прав.");
    return withPrefix(prefix, "Корабль не у причала.");
}

std::string GUIShipTopPanel::getBusyText(const std::string& stateName) {
    if (stateName == "Constructing") return localize(std::string("Корабль строится"));
    if (stateName == "Repairing") return localize(std::string("Корабль ремонтируется"));
    if (stateName == "Sailing") return localize(std::string("Корабль в море"));
    // Also the answer for a state name not listed above.
    return localize(std::string("Корабль занят"));
}

std::string GUIShipTopPanel::getRepairError(const ShipVO* ship) {
    std::string error = getBerthError(localize(std::string("Починка невозможна.")), ship);
    if (!error.empty()) return error;
    // Durability 80 of 100 can be repaired; 100 of 100 falls through to the refusal.
    if (ship->getDurability() < ship->getMaxDurability()) return std::string();
    return localize(std::string("Корабль не нуждается в починке."));
}

std::string GUIShipTopPanel::getUpgradeError(const ShipVO* ship) {
    std::string error = getBerthError(localize(std::string("Улучшение невозможно.")), ship);
    if (!error.empty()) return error;
    // A next template of 0 marks the end of the upgrade line.
    if (ship->getNextTplId() == 0)
        return localize(std::string("Корабль нельзя улучшить. Это лучший корабль в своей категории."));
    if (rulesInDockArea()) return std::string();
    return localize(std::string("Корабль нельзя улучшить. Вы находитесь не на той локации."));
}

// Unlike getRepairError(), this needs the user to be in the dock area and does not look at
// durability, so true does not mean that the ship is damaged.
bool GUIShipTopPanel::canRepairNow(const ShipVO* ship) {
    UserVO* user = rulesUser();
    if (!ship || !user) return false;
    const DockVO& dock = user->getDock();
    return !ship->isNotIdle() && ship->isAtDock() && rulesInDockArea() && !dock.isBusy() && rulesHasRight();
}

// ---- the construction item's check ----

std::string GUIConstructShipItem::getBuildError(const PropertyBag& shipTemplate, const std::string& upgradeShipId,
                                                const std::list<std::shared_ptr<GUICellForCollections>>& cells) {
    UserVO* user = rulesUser();
    if (!user || !rulesHasRight()) return localize(std::string("У Вас недостаточно прав"));
    World* world = World::getInstance();
    const DockVO& dock = user->getDock();
    // When no ship is found, the call is judged as a new construction, just as with an empty id.
    const ShipVO* ship = upgradeShipId.empty() ? nullptr : dock.findShip(upgradeShipId);
    const bool upgrading = ship != nullptr;

    const int minLevel = shipTemplate.getInt(RuleTplRow::kMinClanLevel);
    const ClanVO* clan = user->getClan();
    // A user without a clan counts as level 0 and passes only if the template asks for no more
    // than that.
    if ((clan ? clan->getLevel() : 0) < minLevel)
        return formatString(localize(std::string(upgrading ? "Чтобы улучшить этот корабль ваш клан должен достигнуть %s уровня"
                                                           : "Чтобы построить этот корабль ваш клан должен достигнуть %s уровня")),
                            std::to_string(minLevel));
    if (!upgrading) {
        // Space matters for a new ship only. With 10 sections at most and 8 used, 2 are free: a
        // kind that needs 2 passes, one that needs 3 is refused.
        if (const ShipKind* kind = world->getShipKind(shipTemplate.getInt(RuleTplRow::kKind))) {
            if (std::int64_t{dock.getMaxSections()} - dock.getUsedSections() < kind->m_fields.getInt(kRuleKindSections))
                return localize(
                    std::string("В данный момент вместимость вашей верфи не позволяет построить данный корабль."));
        }
    }
    if (dock.isBusy())
        return localize(std::string(upgrading ? "Вы не можете улучшить корабль. Док занят."
                                              : "Вы не можете построить корабль. Док занят."));
    if (upgrading && ship->isNotIdle()) return localize(std::string("Вы не можете улучшить корабль, он занят"));
    const ExpressionTree& condition = shipTemplate.getExpression(RuleTplRow::kBuildCond);
    if (condition.kind != ExpressionTree::KindNone) {
        ExpressionContext context(user, user, 0);
        // Refuses only when the condition gives 0 and has left a message, because that message is
        // the answer and an empty one would read as success. evaluate() has to run before the
        // message is read.
        if (condition.evaluate(context) == 0.0 && !context.getMessage().empty()) return context.getMessage();
    }
    // One ingredient in short supply is enough to refuse; empty cell pointers are skipped.
    for (const auto& cell : cells)
        if (cell && !cell->isCountSufficient()) return localize(std::string("Недостаточно ресурсов"));
    return std::string();
}

std::string GUIConstructShipItem::getBuildError() const {
    return getBuildError(m_template, m_upgradeShipId, m_ingredientCells);
}
