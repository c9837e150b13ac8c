#pragma once
// The generated "notifications" records the double sends: the welcome message a character's
// first entry brings (with --welcome_notice), and a plain message for the fixtures; the unique
// item the global store sells, whose instances expire, and the raider of --farm_attack.

#include <string>

#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"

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
static_assert(kShopOffers[kUniqueItemOfferId - 1].itemTplId == kUniqueItemTpl &&
                  kShopOffers[kUniqueItemOfferId - 1].price == kUniqueItemPrice &&
                  kShopOffers[kUniqueItemOfferId - 1].moneyType == 1,
              "the unique item's offer");

constexpr double itemTemplateLifetime(int itemTplId) { return itemTplId == kUniqueItemTpl ? kUniqueItemLifetime : 0.0; }

/// The raider of --farm_attack: the public record the attack's "farmPointAttacked" names. The
/// attack stays open kFarmAttackOpenSeconds.
constexpr int kRaiderId = 93810;
constexpr const char* kRaiderNick = "Налётчик Грым";
constexpr int kRaiderLevel = 6;
constexpr int kRaiderKind = 2;
constexpr double kFarmAttackOpenSeconds = 120.0;

}  // namespace qm::devcontent
