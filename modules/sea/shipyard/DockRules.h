#pragma once
// What the shipyard may do now and, when it may not, the sentence that says why: the order of
// ship templates, the templates that can be built from nothing and the berth, repair, upgrade and
// build checks (declared on GUIShipTopPanel and GUIConstructShipItem). Pure functions of the
// player's data and the static tables; a state name missing from "dockStates" or "shipStates"
// matches no state, so a dock or ship in such a state counts as busy.

#include <list>
#include <vector>

#include "core/props/PropertyBag.h"

class ShipVO;

/// "shipTpls" and "shipIngredients" records (both keep "id" and "order" in the same fields): a
/// non-zero "order" goes before order 0, two non-zero orders by ascending "order", two zero
/// orders by ascending "id".
bool compareByOrder(const PropertyBag& a, const PropertyBag& b);
/// compareByOrder of the two ships' templates; false when either template is unknown.
bool compareShipsByTemplate(const ShipVO& a, const ShipVO& b);
/// The templates without a "prevTplId" and with a "kind", stable-sorted by compareByOrder over
/// the ascending ids.
std::vector<PropertyBag> getBuildableShipTpls();
