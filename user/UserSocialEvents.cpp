// Account, chat, punishment and service events, and friends, raid, party, mentors and
// invitations: the social family of the player's model.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/UserInfo.h"
#include "user/UserVO.h"

void UserVO::handleSocialEvents(std::shared_ptr<BaseEvent> event) {
    switch (event->getType()) {
        case UserInfo::kType:
            if (auto info = std::dynamic_pointer_cast<UserInfo>(event)) readUserInfo(std::move(info));
            return;
        default:
            return;
    }
}
