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

}  // namespace qm::devcontent
