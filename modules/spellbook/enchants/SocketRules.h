#pragma once
// The socket model of items: the socket maps of an item and of the enchant window's pending
// record, the double-hand weapons' second socket set, the activity of a meta, and the placing of
// a meta into the pending record. Main thread only.

#include <string>

#include "core/props/PropertyBag.h"
#include "records/AmfContainers.h"

class ItemData;
class ItemTpl;

/// The socket is free in the map: its first entry holds 0, or the map has no entry for it.
bool isSocketFree(const AmfMap<int>& sockets, const std::string& code);
/// The meta template id in the socket; 0 when the map has no entry for it.
int getSocketMeta(const AmfMap<int>& sockets, const std::string& code);
/// Every requirement (attribute name, minimum) is met by the player's attributes: a value of 0
/// or below the minimum fails. An empty map is met.
bool areMetaRequirementsMet(const AmfMap<int>& requirements);
/// The same for the meta's "enchantAttrRequirements": false makes the meta inactive.
bool areMetaRequirementsMet(const ItemTpl& meta);

/// The socket map in the field of a pending record or of an item's "enchantsInfo"; an empty
/// map when the field is absent or holds something else.
const AmfMap<int>& socketMapOf(const PropertyBag& bag, PropertyBag::Field field);
/// The template's "weaponType" is the "doubleHand" value of the "weaponType" enumeration: the
/// item has a second socket set. False for a null template.
bool isDoubleHandWeapon(const ItemTpl* tpl);
/// "survival" of the settings is above 0: every best-metas help is off.
bool isEnchantSurvivalMode();

/// What placing a meta into the pending record did.
struct MetaInsertion {
    enum class Outcome {
        Ignored,   ///< no such meta template (or it is no meta): nothing happens, no refresh
        Placed,    ///< the meta went into the pending set `row`
        Occupied,  ///< every socket of its code is taken on the item; alert* say what to show
    };
    Outcome outcome = Outcome::Ignored;
    int row = 0;  ///< 1 or 2 when placed
    /// The occupied alert; both empty when there is nothing to show (no socket record).
    std::string alertTitle;
    std::string alertText;

    /// The window refreshes its left panel and buttons after anything but Ignored.
    bool needsRefresh() const { return outcome != Outcome::Ignored; }
};

/// Places the meta into the pending record of the item (field 0 row 1, field 1 row 2; the
/// field is replaced whole). A double-hand weapon fills row 1 first, then row 2, then replaces
/// row 1's pending meta; a socket installed on the item is occupied. The fit rule is not tested
/// again: callers offer fitting metas only.
MetaInsertion placePendingMeta(const ItemData& item, PropertyBag& pending, int metaTplId);
/// placePendingMeta, then the occupied alert in the main screen when there is one. True when
/// the caller refreshes (the result's needsRefresh).
bool insertPendingMeta(const ItemData& item, PropertyBag& pending, int metaTplId);
