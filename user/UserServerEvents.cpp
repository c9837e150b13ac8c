// The three handler families of the player's model that server events and replies pass through
// after the dispatch of handleServerEvent, and the generic reply notice that ends the chain.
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

void UserVO::handleSocialEvents(std::shared_ptr<BaseEvent> event) {
    switch (event->getType()) {
        case UserInfo::kType:
            if (auto info = std::dynamic_pointer_cast<UserInfo>(event)) readUserInfo(std::move(info));
            return;
        default:
            return;
    }
}

void UserVO::handleClanAndTradeEvents(std::shared_ptr<BaseEvent> event) {
    (void)event;
}

void UserVO::handleItemAndProgressEvents(std::shared_ptr<BaseEvent> event) {
    const int type = event->getType();
    if (isItemAndProgressType(type)) return;

    // Generic reply notice.
    Data& d = *m_data;
    const int seq = event->getSeq();
    const bool status = event->getStatus();
    Model* model = Model::getInstance();
    if (d.m_loanRepaySeq != 0 && d.m_loanRepaySeq == seq) {
        d.m_loanRepaySeq = 0;
        if (status) {
            d.m_loan.clear();
            model->post(BusEvent::kUserInfoApplied, {});
            return;
        }
        // A refused repayment keeps the loan; the bank window still hears the reply.
    }
    model->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
}

void UserVO::checkTaskTriggers() {}

void UserVO::checkVeryFirstLogin(const std::map<std::string, std::string>& customData) {
    (void)customData;
}
