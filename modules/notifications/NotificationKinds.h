#pragma once
// The kinds of notification items the player's model and the main screen raise; the info, item,
// event, request, group and ship kinds live in their own headers, included here. The finder's
// key of a kind is its getKey() (keyId() of party and raid requests, the node tag for OutForItem).

#include <memory>
#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "core/props/PropertyBag.h"
#include "gui/NotificationFrames.h"
#include "modules/notifications/EventKinds.h"
#include "modules/notifications/GroupRequests.h"
#include "modules/notifications/InfoKinds.h"
#include "modules/notifications/ItemKinds.h"
#include "modules/notifications/RequestItem.h"
#include "modules/notifications/ShipKinds.h"
#include "modules/notifications/SocialRequests.h"
#include "records/ClanRecords.h"
#include "records/FightResultRecords.h"
#include "records/ItemRecords.h"
#include "records/UserRecords.h"

namespace Modules::Notifications {

namespace HouseRentFinished {
/// A rented room's rent ends within a day: the alert picture and the text. Lives 15 s.
class ItemFrame : public Gui::Notification::Item::Frame {
public:
    static constexpr const char* kIcon = "static/data/gui/icons/notification/i_alert1.png";
    static constexpr const char* kText = "Аренда комнаты заканчивается через сутки";
    ItemFrame();
    void init() override;
};
}  // namespace HouseRentFinished

}  // namespace Modules::Notifications
