// The shops and payments: the NPCs, their offers and groups, the bank and the bonuses.

#include "devserver/content/WorldTables.h"

#include <iterator>

#include "devserver/content/BankFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent::tables {

namespace {

/// The "npcItems" fields of an offer's special facts: its NPC, one unit per purchase, its badge,
/// the best-deal expression, the discount and its picture, and "condBuy" from the minimum level.
void addShopOfferFields(const Records& r, Amf& record, const ShopOffer& offer) {
    // The list starts with the one field that is set for every offer. The others are appended only
    // when the fact holds something, with false, 0 and the empty string meaning "not set", so a
    // plain offer passes nothing but its NPC.
    Members fields = {{"npcId", offer.npcId}};
    if (offer.single) fields.push_back({"single", true});
    if (offer.badge != 0) fields.push_back({"badge", offer.badge});
    // The emptiness test reads the first character, so the text has to be a real string, empty
    // when there is no expression. The expression is wrapped in an object with a single "func"
    // member, the same shape the level condition below is built from.
    if (offer.condBestDeal[0] != '\0') fields.push_back({"condBestDeal", plain({{"func", offer.condBestDeal}})});
    if (offer.discount != 0) fields.push_back({"discount", offer.discount});
    if (offer.discountBgIcon[0] != '\0') fields.push_back({"discountBgIcon", std::string(offer.discountBgIcon)});
    // A minimum level of 0 or less adds no condition. With minLevel 5 the result is {func:
    // cond.ge, a.0: {func: value.level}, a.1: {func: value.const, a.0: 5}}. The operand order
    // matters: the player's level is a.0 and the limit a.1, and swapping them would turn the
    // comparison round.
    if (offer.minLevel > 0) {
        const Amf level = plain({{"func", "value.level"}});
        const Amf least = plain({{"func", "value.const"}, {"a.0", offer.minLevel}});
        fields.push_back({"condBuy", plain({{"func", "cond.ge"}, {"a.0", level}, {"a.1", least}})});
    }
    // The fields are made under the same "npcItems" name as the base record and then merged into
    // it. The record is taken by reference, so the entry already stored in the table is the one
    // that changes.
    const Amf made = r.make("npcItems", fields);
    addMembers(record, made);
}

/// The template offer N sells: the shared offers' own, then (larger worlds) template N.
int offerItemTpl(int offerId, int itemCount) {
    // Offer ids start at 1 and the array at 0, hence the minus one; an id below 1 would read
    // before the array. The cast keeps the comparison between signed integers.
    if (offerId <= static_cast<int>(std::size(kShopOffers))) return kShopOffers[offerId - 1].itemTplId;
    // Shifting to zero before the modulo and back afterwards keeps the result within 1..itemCount.
    // With 200 templates, offer 200 sells template 200 and offer 201 wraps to template 1; a plain
    // offerId % itemCount would give 0 for offer 200. itemCount must not be zero.
    return (offerId - 1) % itemCount + 1;
}

}  // namespace

// Fills the NPCs, one extra item template, the offer groups and the offers. Each record is put
// first and then amended in place through its id as text, so the amendments have to stay after the
// put.
void buildShops(Tables& t, const Records& r, const WorldSize& w) {
    const int itemCount = itemTemplateCount(w.large);
    const int offerCount = w.offerCount;
    for (const NpcFacts& npc : kNpcs) {
        const int id = npc.id;
        // The path derived from the id is the default. A faction figure with the same NPC id
        // replaces it, and as the loop has no break, the last match would win.
        std::string picture = npcPicturePath(id);
        for (const FactionNpc& figure : kFactionNpcs)
            if (figure.npcId == id) picture = figure.picture;
        put(t["npcs"], id,
            r.make("npcs", {{"id", id},
                            {"title", npc.title},
                            {"iconMobile", npcIconPath(id)},
                            {"picture", picture},
                            {"description", "Житель Туманной гавани."},
                            {"helloText", "Здравствуй, путник!"},
                            {"shopDescr", npc.shopDescr},
                            {"showRing", true}}));
        // Zero means the NPC has no shop location of this kind, and the key is then not written
        // here.
        if (npc.locShopSadar != 0) t["npcs"][std::to_string(id)]["locShopSadar"] = npc.locShopSadar;
        if (npc.locShopValor != 0) t["npcs"][std::to_string(id)]["locShopValor"] = npc.locShopValor;
    }
    // The far armourer's ware, sold by no other shop.
    put(t["itemTpls"], kFarShopItemTpl,
        simpleItemTemplate(kFarShopItemTpl, kOilKindId, kFarShopItemTitle, "Бережёт клинок от ржавчины.",
                           {{"price", kFarShopItemPrice}, {"stacked", true}}));
    // The groups are keyed by the same constants they carry as "id". This first one is also the
    // group of all the spell book's offers below, so changing its limit or title affects those
    // too.
    put(t["npcItemGroups"], kShopGroupId,
        plain({{"id", kShopGroupId}, {"maxCnt", kShopGroupMaxCnt}, {"title", "Товары"}}));
    put(t["npcItemGroups"], kLimitedShopGroupId,
        plain({{"id", kLimitedShopGroupId}, {"maxCnt", kLimitedShopGroupMaxCnt}, {"title", "Редкие товары"}}));
    put(t["npcItemGroups"], kFairShopGroupId,
        plain({{"id", kFairShopGroupId}, {"maxCnt", kFairShopGroupMaxCnt}, {"title", "Ярмарка"}}));
    for (int id = 1; id <= offerCount; ++id) {
        // Past the end of the shared offers the facts repeat from the start. With 10 shared
        // offers, id 11 takes the price and money type of the first, while its item still comes
        // from offerItemTpl, which gives template 11 if there are that many.
        const ShopOffer& offer = kShopOffers[(id - 1) % std::size(kShopOffers)];
        put(t["npcItems"], id,
            r.make("npcItems", {{"id", id},
                                {"npcId", kShopNpcId},
                                {"itemTplId", offerItemTpl(id, itemCount)},
                                {"npcItemGroupId", shopOfferGroup(id)},
                                {"price", offer.price},
                                {"moneyType", offer.moneyType}}));
        // The offer stays in the table with its price and group and is only flagged. A world with
        // fewer offers than this id never reaches the line.
        if (id == kLimitedShopOfferId) t["npcItems"][std::to_string(id)]["hidden"] = true;
        // Only the first pass over the shared offers gets the special fields; the repeats in
        // larger worlds borrow just the price and money type.
        if (id <= static_cast<int>(std::size(kShopOffers))) addShopOfferFields(r, t["npcItems"][std::to_string(id)], offer);
    }
    // The spell book's offers: the fire rune, the mastery scroll and the class items, bought from
    // the book and the class selection and kept out of the store's list.
    for (const BookShopOffer& entry : kBookShopOffers) {
        // These records share the table with the numbered offers, so their ids must lie outside
        // 1..offerCount for both sets to be kept.
        put(t["npcItems"], entry.id,
            r.make("npcItems", {{"id", entry.id},
                                {"npcId", entry.offer.npcId},
                                {"itemTplId", entry.offer.itemTplId},
                                {"npcItemGroupId", kShopGroupId},
                                {"price", entry.offer.price},
                                {"moneyType", entry.offer.moneyType}}));
        t["npcItems"][std::to_string(entry.id)]["hidden"] = true;
    }
}

// The bank: "paymentSettings" and the bank's entries of "settings".
void buildBank(std::map<std::string, Amf>& t, const Records& r) {
    // This table is one record, not a set keyed by id, and the assignment replaces whatever was
    // there. The standard sums below must therefore be added after it.
    t["paymentSettings"] = r.make("paymentSettings", {{"discountCollection", kBankDiscountCollectionId},
                                                      {"discountDescription", kBankDiscountDescription},
                                                      {"discountValue", kBankDiscountValue},
                                                      {"bonusCollection", kBankBonusCollectionId},
                                                      {"bonusDescription", kBankBonusDescription},
                                                      {"bonusItemTplId", kBankBonusItemTplId},
                                                      {"minPayment", kBankMinPayment},
                                                      {"pwUrl", kBankWalletUrl},
                                                      {"smsUrl", kBankSmsUrl},
                                                      {"fixPayments", kBankFixPayments},
                                                      {"fixUserPayment", kBankFixUserPayment}});
    // The sum itself is the key, written as text, so the two sums must differ or the second entry
    // would overwrite the first.
    t["paymentSettings"]["standartSums"][std::to_string(kBankStandartSumSmall)] = kBankStandartItemSmall;
    t["paymentSettings"]["standartSums"][std::to_string(kBankStandartSumBig)] = kBankStandartItemBig;
    // The mobile payment page's systems, currencies and the stand-in "money" page.
    for (const PayTypeFacts& type : kPayTypes)
        put(t["payTypes"], type.id,
            r.make("payTypes", {{"id", type.id},
                                {"order", type.order},
                                {"description", type.description},
                                {"testMode", type.testMode},
                                {"logo", payTypeLogoPath(type.id)},
                                {"adapter", "dev"},
                                {"mode", ""},
                                {"currency", type.currency},
                                {"rate", type.rate},
                                {"ante", type.ante},
                                {"phone", type.phone},
                                {"phoneZones", ""},
                                {"additionalTitle", type.title},
                                {"terminal", type.terminal},
                                {"hideRealSelect", type.hideRealSelect},
                                {"canBuyGame", true},
                                {"link", type.link}}));
    // Currencies are keyed by their code, not by a number.
    for (const CurrencyFacts& currency : kCurrencies)
        put(t["currencies"], currency.code, r.make("currencies", {{"code", currency.code}, {"format", currency.format}}));
    // The entry is found by its name "money"; the numeric id is only a field inside it.
    t["urls"]["money"] =
        r.make("urls", {{"id", kMoneyUrlId}, {"code", "money"}, {"title", "Оплата"}, {"url", kBankMoneyUrl}});
    const Amf settings = r.make("settings", {{"bankMode", kBankMode},
                                             {"loanValidity", kBankLoanValidity},
                                             {"showLoanPageOnMobile", true}});
    // The "settings" table is shared with buildBonuses, so the entries are merged in. Assigning
    // the record, as is done for "paymentSettings", would drop what other builders had put there.
    addMembers(t["settings"], settings);
}

/// The daily gifts, the NPC action with its "ios" payment, the bonus pictures' settings and the
/// "ios" platform.
void buildBonuses(std::map<std::string, Amf>& t, const Records& r) {
    for (const DailyBonusFacts& day : kDailyBonuses)
        put(t["dailyBonuses"], day.id,
            r.make("dailyBonuses", {{"id", day.id},
                                    {"order", day.order},
                                    {"moneyType", day.moneyType},
                                    {"money", day.money},
                                    {"itemTplId", day.itemTplId},
                                    {"itemCnt", day.itemCnt}}));
    // Maps item template id to count, so template 7 with count 3 becomes {"7": 3}. A template
    // listed twice would keep only its last count.
    Amf items = object();
    for (const NpcActionItemFacts& item : kNpcActionItems) items[std::to_string(item.itemTplId)] = item.count;
    put(t["npcActions"], kNpcActionId,
        r.make("npcActions", {{"id", kNpcActionId},
                              {"npc", kNpcActionNpcId},
                              {"actionText", kNpcActionText},
                              {"buyItem", kNpcActionOfferId},
                              {"items", items},
                              {"minLevel", 1},
                              {"maxLevel", 10},
                              {"attrActionFinish", kNpcActionFinishAttr}}));
    // The payment is keyed by its bundle id and points back to the action through "npcAction". Its
    // amount is read from the action's offer, where offer 4 is element 3, so the two follow one
    // price; that offer must be one of the shared ones, not a repeat from a larger world.
    t["mobilePayments"][kNpcActionBundleId] = r.make("mobilePayments", {{"platform", kPlatformIos},
                                                                        {"bundleId", kNpcActionBundleId},
                                                                        {"moneyType", 2},
                                                                        {"amount", kShopOffers[kNpcActionOfferId - 1].price},
                                                                        {"price", kNpcActionBundlePrice},
                                                                        {"npcAction", kNpcActionId}});
    // The same constant is stored as the payment's "platform", which keeps the enum entry and the
    // payment in agreement.
    t["enum"]["platform"]["ios"] = kPlatformIos;
    const Amf settings = r.make("settings", {{"dailyBonusPicture", kDailyBonusPicture},
                                             {"specOfferPicture", kSpecOfferPicture},
                                             {"minDailyBonusLevel", kMinDailyBonusLevel}});
    addMembers(t["settings"], settings);
}

}  // namespace qm::devcontent::tables
