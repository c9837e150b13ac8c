// Trade, user-tracking and area farm point events of the player's model.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/UserInfo.h"
#include "user/UserVO.h"

bool UserVO::handleTradeEvents(const std::shared_ptr<BaseEvent>& event) {
    (void)event;
    return false;
}
