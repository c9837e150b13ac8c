// The three handler families of the player's model that server events and replies pass through
// after the dispatch of handleServerEvent, and the generic reply notice that ends the chain.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/Replies.h"
#include "protocol/events/WorldEvents.h"
#include "protocol/events/UserInfo.h"
#include "user/UserVO.h"

namespace {

/// Posts the reply's {"seq", "status"} as the bus event.
void postSeqStatus(int busEvent, const BaseEvent& reply) {
    Model::getInstance()->post(busEvent, {{"seq", reply.getSeq()}, {"status", reply.getStatus()}});
}

}  // namespace

void UserVO::applyServerEventRow(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case AreaItems::kType:
            if (auto items = std::dynamic_pointer_cast<AreaItems>(event)) {
                d.m_cpyItems.setItems(items->getItems());
                model->post(BusEvent::kAreaItemsChanged, {});
            }
            return;
        case AreaItemDrop::kType:
            if (auto drop = std::dynamic_pointer_cast<AreaItemDrop>(event)) {
                d.m_cpyItems.removeItem(drop->getId());
                model->post(BusEvent::kAreaItemDropped, {});
            }
            return;
        case ClanSendExactionReply::kType:
            if (std::dynamic_pointer_cast<ClanSendExactionReply>(event))
                postSeqStatus(BusEvent::kClanExactionSent, *event);
            return;
        case ComplainReply::kType:
            if (std::dynamic_pointer_cast<ComplainReply>(event))
                postSeqStatus(BusEvent::kComplainReply, *event);
            return;
        case SetFashionReply::kType:
            if (std::dynamic_pointer_cast<SetFashionReply>(event)) onSetFashionReply(*event);
            return;
        case AuctionCmdReply::kType:
            if (std::dynamic_pointer_cast<AuctionCmdReply>(event))
                model->post(BusEvent::kAuctionCmdReply, {{"seq", event->getSeq()}});
            return;
        case ImproveFarmPointReply::kType:
            if (std::dynamic_pointer_cast<ImproveFarmPointReply>(event))
                postSeqStatus(BusEvent::kImproveFarmPointReply, *event);
            return;
        case SetNetOnFarmPointReply::kType:
            if (std::dynamic_pointer_cast<SetNetOnFarmPointReply>(event))
                postSeqStatus(BusEvent::kFarmPointNetReply, *event);
            return;
        case WaterFarmPointReply::kType:
            if (std::dynamic_pointer_cast<WaterFarmPointReply>(event))
                postSeqStatus(BusEvent::kWaterFarmPointReply, *event);
            return;
        case UseItemReply::kType:
            if (std::dynamic_pointer_cast<UseItemReply>(event))
                postSeqStatus(BusEvent::kUseItemReply, *event);
            return;
        default:
            return;
    }
}

void UserVO::onSetFashionReply(const BaseEvent& reply) {
    Data& d = *m_data;
    // 0 means no request is pending: a stray reply changes nothing.
    if (d.m_pendingFashionSeq == 0 || reply.getSeq() != d.m_pendingFashionSeq) return;
    if (reply.getStatus()) {
        d.m_fashionId = d.m_pendingFashionId;
        d.m_fashionBgId = d.m_pendingFashionBgId;
        if (!hasFashion(d.m_fashionId)) d.m_fashionIds.push_back(d.m_fashionId);
        if (!hasFashionBg(d.m_fashionBgId)) d.m_fashionBgIds.push_back(d.m_fashionBgId);
        Model::getInstance()->post(BusEvent::kUserInfoApplied, {});
    }
    d.m_pendingFashionId = d.m_pendingFashionBgId = d.m_pendingFashionSeq = 0;
}

void UserVO::handleClanAndTradeEvents(std::shared_ptr<BaseEvent> event) {
    if (handleClanEvents(event)) return;
    handleTradeEvents(event);
}

void UserVO::postReplyNotice(const BaseEvent& reply) {
    Data& d = *m_data;
    const int seq = reply.getSeq();
    const bool status = reply.getStatus();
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
