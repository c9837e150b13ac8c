// Items, buffs, attributes and progress events of the player's model; every other event ends
// in the generic reply notice.
#include <algorithm>
#include <iterator>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/UserInfo.h"
#include "user/UserVO.h"

namespace {

// Event types the item and progress family handles itself: no generic reply notice for them.
constexpr int kItemAndProgressTypes[] = {14,  15,  46,  52,  57,  58,  59,  63,  64,  68,
                                         69,  70,  71,  72,  138, 147, 148, 149, 151, 161,
                                         162, 163, 176, 178, 179, 204, 219, 220, 221, 222};

bool isItemAndProgressType(int type) {
    return std::binary_search(std::begin(kItemAndProgressTypes), std::end(kItemAndProgressTypes), type);
}

}  // namespace

void UserVO::handleItemAndProgressEvents(std::shared_ptr<BaseEvent> event) {
    if (handleItemEvents(event) || handleQueueAndFarmEvents(event)) return;
    if (isItemAndProgressType(event->getType())) return;
    postReplyNotice(*event);
}

bool UserVO::handleItemEvents(const std::shared_ptr<BaseEvent>& event) {
    (void)event;
    return false;
}
