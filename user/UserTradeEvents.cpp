// Trade, user-tracking and area farm point events of the player's model.
#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/ModerationEvents.h"
#include "protocol/events/TradeEvents.h"
#include "protocol/events/UserInfo.h"
#include "user/UserVO.h"

namespace {

// "tradeInfo" fields.
constexpr PropertyBag::Field kTradeMoney = 0;
constexpr PropertyBag::Field kTradeNote = 1;
constexpr PropertyBag::Field kTradeReady = 2;
constexpr PropertyBag::Field kTradeConfirm = 3;
constexpr PropertyBag::Field kTradeOpp = 4;
// Field 0 of the single-field trade and tracking events ("id", "amount", "text", "nick").
constexpr PropertyBag::Field kTradeEventValue = 0;
constexpr PropertyBag::Field kTrackingTarget = 0;  // UserTracking "target"
constexpr PropertyBag::Field kUserNick = 2;        // BaseUser "nick"
constexpr PropertyBag::Field kAreaFarmPointsList = 0;

// The result is a reference, so the tracking record must outlive its use.
const std::string& trackedNick(const PropertyBag& tracking) {
    return tracking.get<BaseUser>(kTrackingTarget).m_fields.getString(kUserNick);
}

}  // namespace

// Returns true for each type listed here, even when the cast fails and nothing is done, and false
// for other types. The event must not be null, since its type is read at once.
bool UserVO::handleTradeEvents(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case TradeInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<TradeInfoEvent>(event)) {
                const PropertyBag& f = info->m_fields;
                // The flag is set before the post, so a listener that asks during the event
                // already finds the trade open.
                d.m_tradeOpen = true;
                // The money, note and marks travel only in the event; of the trade, this handler
                // keeps just the open flag.
                model->post(BusEvent::kTradeInfo, {{"money", f.getInt(kTradeMoney)},
                                                   {"note", f.getString(kTradeNote)},
                                                   {"ready", f.getBool(kTradeReady)},
                                                   {"confirm", f.getBool(kTradeConfirm)},
                                                   {"opp", f.get<Opp>(kTradeOpp)}});
            }
            return true;
        case TradeOppItemInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<TradeOppItemInfoEvent>(event))
                model->post(BusEvent::kTradeOppItemChanged, {{"item", info->getItem()}});
            return true;
        case TradeOppItemDropEvent::kType:
            if (auto drop = std::dynamic_pointer_cast<TradeOppItemDropEvent>(event))
                model->post(BusEvent::kTradeOppItemDropped,
                            {{"itemId", drop->m_fields.getString(kTradeEventValue)}});
            return true;
        case TradeOppMoneyEvent::kType:
            if (auto money = std::dynamic_pointer_cast<TradeOppMoneyEvent>(event))
                model->post(BusEvent::kTradeOppMoney, {{"amount", money->m_fields.getInt(kTradeEventValue)}});
            return true;
        case TradeOppNoteEvent::kType:
            if (auto note = std::dynamic_pointer_cast<TradeOppNoteEvent>(event))
                model->post(BusEvent::kTradeOppNote, {{"text", note->m_fields.getString(kTradeEventValue)}});
            return true;
        case TradeOppConfirmEvent::kType:
            // The cast only confirms the class, as the posted event carries no values.
            if (std::dynamic_pointer_cast<TradeOppConfirmEvent>(event))
                model->post(BusEvent::kTradeOppConfirmed, {});
            return true;
        case TradeOppCancelEvent::kType:
            if (std::dynamic_pointer_cast<TradeOppCancelEvent>(event))
                model->post(BusEvent::kTradeOppCancelled, {});
            return true;
        case TradeCloseEvent::kType:
            if (std::dynamic_pointer_cast<TradeCloseEvent>(event)) {
                // Cleared before the post for the same reason it is set early on opening:
                // listeners then see the trade as closed.
                d.m_tradeOpen = false;
                model->post(BusEvent::kTradeClosed, {});
            }
            return true;
        case UserTrackingUpdatedEvent::kType:
            if (auto updated = std::dynamic_pointer_cast<UserTrackingUpdatedEvent>(event)) {
                const PropertyBag& record = updated->getTracking().m_fields;
                const std::string& nick = trackedNick(record);
                // The nick is the key of the list, so there is one entry for each tracked user.
                // With A and B kept, an update for B overwrites the second entry in its place,
                // while one for C is appended as the third.
                auto kept =
                    std::find_if(d.m_userTracking.begin(), d.m_userTracking.end(),
                                 [&nick](const PropertyBag& entry) { return trackedNick(entry) == nick; });
                if (kept != d.m_userTracking.end())
                    *kept = record;
                else
                    d.m_userTracking.push_back(record);
                // Posted after the list has changed, and with the whole tracking record, so
                // listeners need not search the list.
                model->post(BusEvent::kUserTrackingUpdated, {{"user", UserTracking(updated->getTracking())}});
            }
            return true;
        case UserTrackingFinishedEvent::kType:
            if (auto finished = std::dynamic_pointer_cast<UserTrackingFinishedEvent>(event)) {
                const std::string& nick = finished->m_fields.getString(kTradeEventValue);
                auto kept =
                    std::find_if(d.m_userTracking.begin(), d.m_userTracking.end(),
                                 [&nick](const PropertyBag& entry) { return trackedNick(entry) == nick; });
                // The check is needed because erasing the end iterator is undefined; a nick that
                // is not tracked leaves the list as it is.
                if (kept != d.m_userTracking.end()) d.m_userTracking.erase(kept);
                // Sent even when no entry was removed, so listeners must accept a nick they do not
                // know.
                model->post(BusEvent::kUserTrackingFinished, {{"nick", nick}});
            }
            return true;
        case AreaFarmPointsInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<AreaFarmPointsInfoEvent>(event)) {
                // The message replaces the player's own area points as a whole, so an empty list
                // leaves none. The clan's points are not cleared here; they are put in one at a
                // time below.
                d.m_areaFarmPoints.clear();
                for (const auto& entry : info->m_fields.get<AmfLongMap<HeroFarmPoint>>(kAreaFarmPointsList)) {
                    // The map key is the farm kind, and it alone decides whether a point goes to
                    // the clan or to the player.
                    if (isClanFarmKind(entry.first))
                        putFarmPoint(d.m_clan.getClanAreaFarmPoints(), entry.first, entry.second.m_fields);
                    else
                        d.m_areaFarmPoints[entry.first] =
                            std::make_shared<UserFarmPointVO>(entry.second.m_fields, entry.first);
                }
            }
            // No bus event is posted for farm points here, unlike the other cases.
            return true;
        default:
            return false;
    }
}
