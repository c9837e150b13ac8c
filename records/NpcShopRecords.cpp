/*
 * Fills the field bag of a shop offer from AMF, driven by one table that binds each field index to
 * a member name and a reader. Reading and the published field list use the same table, so a new
 * row reaches both.
 */
#include "records/NpcShopRecords.h"

namespace {

using records::FieldSpec;

// The names are the AMF keys, so their spelling matters: "bestdeal" is all lower case, unlike
// "condBestDeal".
const FieldSpec kNpcItemFields[] = {
    {NpcItem::kId, "id", records::readInt},
    {NpcItem::kNpcId, "npcId", records::readInt},
    {NpcItem::kItemTplId, "itemTplId", records::readInt},
    {NpcItem::kPrice, "price", records::readInt},
    {NpcItem::kMoneyType, "moneyType", records::readInt},
    {NpcItem::kNpcItemGroupId, "npcItemGroupId", records::readInt},
    {NpcItem::kCluster, "cluster", records::readInt},
    {NpcItem::kCondVisible, "condVisible", records::readExpression},
    {NpcItem::kCondBuy, "condBuy", records::readExpression},
    {NpcItem::kCondBestDeal, "condBestDeal", records::readExpression},
    {NpcItem::kHidden, "hidden", records::readBool},
    {NpcItem::kAutoUse, "autoUse", records::readBool},
    {NpcItem::kBadge, "badge", records::readInt},
    {NpcItem::kBestDeal, "bestdeal", records::readBool},
    {NpcItem::kRestricted, "restricted", records::readString},
    {NpcItem::kKey, "key", records::readString},
    {NpcItem::kSingle, "single", records::readBool},
    {NpcItem::kDiscount, "discount", records::readInt},
    {NpcItem::kDiscountBgIcon, "discountBgIcon", records::readString},
};

}  // namespace

void NpcItem::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    // Clearing comes first, so a reused bag keeps nothing of an earlier offer.
    bag.clear();
    records::readFields(bag, source, kNpcItemFields);
}

records::FieldList NpcItem::fieldList() {
    return records::makeFieldList(kNpcItemFields);
}
