#pragma once
// The generated "notifications" records the double sends: the welcome message a character's
// first entry brings (with --welcome_notice), and a plain message for the fixtures.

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

}  // namespace qm::devcontent
