#pragma once
// The player's items ("items"), with the "itemInfo" intake that corrects the counts for pieces
// the player's fighter or ship holds in a running battle, and the two price functions of the
// item card and the auction.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "user/CpyItemsCL.h"

class ItemInfo;

class Bag : public CpyItemsCL {
public:
    void clear() override { m_items.clear(); }

    /// Adds delta to the item's count in the place when the item lists that place.
    void addPlaceCount(const std::string& id, const std::string& place, int delta);
    /// Sum of count x template "weight" over the items with a positive count in the place.
    int getPlaceWeight(const std::string& place) const;
    /// Items (not "noWeight") with a positive count in the place or its partner ("auction" for
    /// "bag" and back): an item on the auction keeps its place in the bag.
    int countOccupied(const std::string& place) const;
    /// The first item (in id order) worn in the tool slot: its slot value names the "slots"
    /// record whose mask is the "slotMask" enum value "tool". nullptr when none.
    const ItemData* findTool() const;
    /// Every int of the record's field 4 names a template found among the items.
    bool hasAllTemplates(const PropertyBag& record) const;
    /// Applies an "itemInfo" event; "isRemovedFromAuctionHint" goes to out.
    void applyItemInfo(const std::shared_ptr<ItemInfo>& event, EventParams& out);
};

/// What the game pays back for an item of that price ("refundRate"; a broken item loses
/// "brokenItemMult" to the fourth power).
float refundPrice(int price, bool broken);
/// The money the sale of items priced `price` in all pays, with the settings' rates: the sale rule
/// the server pays by (Varnok::Network::Logic::saleRefund).
int saleRefund(int price, bool broken);
/// The auction fee: 4% at 10000, halving for every hundredfold price, at most 6%.
float auctionFee(int price);
