#pragma once
// The generated "notifications" records the double sends: the welcome message a character's
// first entry brings (with --welcome_notice), and a plain message for the fixtures; the unique
// item the global store sells, whose instances expire, and the raider of --farm_attack.

#include <string>

#include "devserver/content/ItemFacts.h"

namespace qm::devcontent {

/// The welcome message: a "quest" record whose text names three belt potions.
constexpr int kWelcomeNoticeId = 1;
constexpr const char* kWelcomeNoticeTitle = "Добро пожаловать";
constexpr int kWelcomeNoticeTimeOut = 4;
constexpr int kWelcomeNoticeItemCount = 3;
inline std::string welcomeNoticeDescription() {
    return "Добро пожаловать в Квиллмур! Вот вам в дорогу: {QUESTITEM " + std::to_string(kPotionItemTpl) + "," +
           std::to_string(kWelcomeNoticeItemCount) + "}";
}

/// A plain message: an "info" record with a served picture and the standard lifetime.
constexpr int kInfoNoticeId = 2;
constexpr const char* kInfoNoticePicture = "static/data/gui/icons/notification/i_alert1.png";

/// The ship notifications' record: its picture shows on the arrival and the invitation.
constexpr int kShipNoticeId = 65368;
constexpr const char* kShipNoticePicture = "static/data/gui/icons/notification/ship_notice.png";

/// The unique item: a template with "uniqueItem", of a quality, kind and subtype (under the
/// weapons' type) of its own; every instance handed out lives kUniqueItemLifetime seconds. The
/// global store sells it for game money (kShopOffers entry kUniqueItemOfferId, WorldFacts.h).
constexpr int kUniqueItemTpl = 93800;
constexpr const char* kUniqueItemTitle = "Клинок Туманной гавани";
constexpr int kUniqueItemQualityId = 93801;
constexpr int kUniqueItemQualityCode = 6;  // its name in kQualityNames (AuctionFacts.h)
constexpr const char* kUniqueItemQualityTitle = "Уникальное";
constexpr const char* kUniqueItemQualityColour = "#B040E0";
constexpr int kUniqueItemKindId = 93802;
constexpr int kUniqueItemSubtypeId = 93803;
constexpr const char* kUniqueItemKindTitle = "Уникальные";
constexpr int kUniqueItemTypeId = 1;
constexpr int kUniqueItemSubtypeOrder = 6;
constexpr double kUniqueItemLifetime = 600.0;
constexpr int kUniqueItemPrice = 30;

/// The lifetime of an item template in seconds: an instance the double hands out carries
/// "expireTime" = now + lifetime. 0: the template's items do not expire.
constexpr double itemTemplateLifetime(int itemTplId) { return itemTplId == kUniqueItemTpl ? kUniqueItemLifetime : 0.0; }

/// The raider of --farm_attack: the public record the attack's "farmPointAttacked" names. The
/// attack stays open kFarmAttackOpenSeconds.
constexpr int kRaiderId = 93810;
constexpr const char* kRaiderNick = "Налётчик Грым";
constexpr int kRaiderLevel = 6;
constexpr int kRaiderKind = 2;
constexpr double kFarmAttackOpenSeconds = 120.0;

/// The two scrolls of server-asked actions, sold at the global store (kShopOffers entries
/// kActionScrollOfferIds of WorldFacts.h). Using one from the bag makes the double ask the
/// action dialog; "processAction" then takes the scroll's own price from the double's balance.
struct ActionScrollFacts {
    int itemTplId;
    const char* title;
    int offerPrice;       // in game money at the store
    int price;            // the action's price, taken by "processAction"
    bool realMoney;       // the action's price is in real money (else game money)
    bool neverShow;       // the dialog offers "don't show again"
    bool asksNick;        // the action asks for a player's name ("params" {"nick": true})
};
constexpr int kActionScrollATpl = 94101;
constexpr int kActionScrollBTpl = 94102;
constexpr ActionScrollFacts kActionScrolls[] = {
    {kActionScrollATpl, "Свиток удачи", 10, 50, false, true, false},
    {kActionScrollBTpl, "Свиток вызова", 10, 6, true, false, true},
};
/// The question of the scrolls' action dialog (as the server sends it, lower case).
constexpr const char* kActionScrollQuestion = "использовать свиток?";
/// How long a token of a scroll's action stays valid, in seconds.
constexpr double kActionTokenSeconds = 300.0;
/// The scroll of the template; null for any other template.
constexpr const ActionScrollFacts* actionScroll(int itemTplId) {
    for (const ActionScrollFacts& scroll : kActionScrolls)
        if (scroll.itemTplId == itemTplId) return &scroll;
    return nullptr;
}
/// The "clientData" the dialog of the scroll gets: its flags and its price.
inline std::string actionScrollClientData(const ActionScrollFacts& scroll) {
    std::string data = scroll.neverShow ? "neverShow," : "";
    data += "itemTplId:" + std::to_string(scroll.itemTplId);
    data += scroll.realMoney ? ",real:" : ",money:";
    return data + std::to_string(scroll.price);
}

/// The party loot of --party_loot: when a party gains its second member it gets these two
/// items to hand out, one of a single piece and one of kPartyLootStackCount pieces.
struct PartyLootFacts {
    int itemTplId;
    const char* title;
    int qualityId;  // a "qualities" record
    int kindId;     // an "itemKinds" record (kItemKinds of ItemFacts.h)
    int count;      // the pieces the party gets
};
constexpr int kPartyLootSingleTpl = 94801;
constexpr int kPartyLootStackTpl = 94802;
constexpr int kPartyLootStackCount = 3;
constexpr PartyLootFacts kPartyLootItems[] = {
    {kPartyLootSingleTpl, "Клинок вожака", 2, 1, 1},
    {kPartyLootStackTpl, "Эликсир трофея", 5, 4, kPartyLootStackCount},
};

}  // namespace qm::devcontent
