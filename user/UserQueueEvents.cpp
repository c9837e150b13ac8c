// Battle queue, farm point, dice and journal events of the player's model.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the kept queue (UserQueue).
constexpr PropertyBag::Field kKeptQueueUpdated = 1;
constexpr PropertyBag::Field kKeptQueueStartTime = 3;
// Bag fields of the events read here.
constexpr PropertyBag::Field kAttackedId = 0;
constexpr PropertyBag::Field kAttackedPretender = 1;
constexpr PropertyBag::Field kWarHistory = 0;
constexpr PropertyBag::Field kJournalRecords = 0;
constexpr PropertyBag::Field kJournalActors = 1;
constexpr PropertyBag::Field kRollNick = 0;
constexpr PropertyBag::Field kRollDices = 1;
constexpr PropertyBag::Field kRollScore = 3;
constexpr PropertyBag::Field kRollLooser = 4;

// A queue that is not kept gives 0, the same as a kept queue without a start time, so callers can
// compare the two without a separate case.
double keptStartTime(const std::map<int, UserQueue>& queues, int id) {
    auto it = queues.find(id);
    return it == queues.end() ? 0.0 : it->second.m_fields.getDouble(kKeptQueueStartTime);
}

}  // namespace

// Decides where a farm point is stored: these three kinds live in the clan's maps, all others in
// the player's own.
bool UserVO::isClanFarmKind(int farmPointId) const {
    return isClanWarFarmPoint(farmPointId) || isSidiansFarmPoint(farmPointId) ||
           isLighthouseFarmPoint(farmPointId);
}

// A known point is refreshed inside its existing object, so whoever shares the pointer sees the
// new values. A missing or null entry gets a new object instead.
void UserVO::putFarmPoint(FarmPointMap& points, int id, const PropertyBag& record) {
    auto it = points.find(id);
    if (it != points.end() && it->second)
        it->second->readFrom(record);
    else
        points[id] = std::make_shared<UserFarmPointVO>(record, id);
}

// Returns true for each type with a case, even if the cast fails and nothing is done, and false
// for the rest. The casts guard against an event whose type number doesn't match its class. Model
// data is changed before the matching bus event is posted, so a listener that reads the model
// finds the new state.
bool UserVO::handleQueueAndFarmEvents(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case QueuesInfo::kType:
            if (auto info = std::dynamic_pointer_cast<QueuesInfo>(event)) {
                // The whole list is applied first and announced once, whatever updateQueue returns
                // for single queues. The sequence number lets a listener match the notice to its
                // request.
                for (const auto& entry : info->getQueueList()) updateQueue(entry.second, false);
                model->post(BusEvent::kQueuesChanged, {{"seq", info->getSeq()}});
            }
            return true;
        case QueueUpdated::kType:
            if (auto updated = std::dynamic_pointer_cast<QueueUpdated>(event)) {
                const int id = updated->getQueue().m_fields.getInt(QueueData::kId);
                // A single update is announced only when updateQueue reports true; the notice for
                // this one queue goes out before the general one.
                if (updateQueue(updated->getQueue(), true)) {
                    model->post(BusEvent::kQueueListed, {{"queueId", id}});
                    model->post(BusEvent::kQueuesChanged, {});
                }
            }
            return true;
        case QueueInfo::kType:
            if (auto info = std::dynamic_pointer_cast<QueueInfo>(event)) {
                const int id = info->getQueue().m_fields.getInt(QueueData::kId);
                // The old start time has to be read before updateQueue runs, or the later
                // comparison would set the new value against itself. If 500 was kept and 800 is
                // kept afterwards, "startTimeChange" is true. A queue not kept before starts from
                // 0, so any non-zero start time counts as a change.
                const double before = keptStartTime(d.m_queues, id);
                if (updateQueue(info->getQueue(), false)) {
                    const bool changed = keptStartTime(d.m_queues, id) != before;
                    model->post(BusEvent::kQueueInfoChanged, {{"queueId", id}, {"startTimeChange", changed}});
                    model->post(BusEvent::kQueuesChanged, {});
                }
            }
            return true;
        case QueueDeclined::kType:
            if (auto declined = std::dynamic_pointer_cast<QueueDeclined>(event)) {
                auto kept = d.m_queues.find(declined->getId());
                // A declined queue stays in the map and only loses its updated mark, unlike a
                // hidden one, which is erased. The lookup uses find so that an unknown id creates
                // no entry; the notice is posted for it all the same.
                if (kept != d.m_queues.end()) kept->second.m_fields[kKeptQueueUpdated] = false;
                model->post(BusEvent::kQueueDeclined, {{"queueId", declined->getId()}});
            }
            return true;
        case QueueHidden::kType:
            if (auto hidden = std::dynamic_pointer_cast<QueueHidden>(event)) {
                // Erasing an id that is not kept does nothing, and the change is still announced.
                d.m_queues.erase(hidden->getId());
                model->post(BusEvent::kQueuesChanged, {});
            }
            return true;
        case FarmPointUpdatedEvent::kType:
            if (auto updated = std::dynamic_pointer_cast<FarmPointUpdatedEvent>(event)) {
                const int id = updated->getId();
                // The conditional picks one of two maps by reference, so putFarmPoint changes the
                // stored map itself and not a copy.
                putFarmPoint(isClanFarmKind(id) ? d.m_clan.getClanFarmPoints() : d.m_farmPoints, id,
                             updated->getFarmPoint().m_fields);
                model->post(BusEvent::kFarmPointChanged, {{"id", id}});
            }
            return true;
        case AreaFarmPointUpdatedEvent::kType:
            if (auto updated = std::dynamic_pointer_cast<AreaFarmPointUpdatedEvent>(event)) {
                const int id = updated->getId();
                // Area points have their own pair of maps, so the same id can be held here and
                // among the plain farm points without one overwriting the other.
                putFarmPoint(isClanFarmKind(id) ? d.m_clan.getClanAreaFarmPoints() : d.m_areaFarmPoints, id,
                             updated->getFarmPoint().m_fields);
                // This notice carries the point's record as well as its id, while
                // kFarmPointChanged gives the id alone and leaves the lookup to the listener.
                model->post(BusEvent::kAreaFarmPointChanged,
                            {{"id", id}, {"farmPoint", HeroFarmPoint(updated->getFarmPoint())}});
            }
            return true;
        case FarmPointAttackedEvent::kType:
            // Nothing is stored for an attack: the id and the attacking user exist only in the
            // notice.
            if (auto attacked = std::dynamic_pointer_cast<FarmPointAttackedEvent>(event))
                model->post(BusEvent::kFarmPointAttacked,
                            {{"id", attacked->m_fields.getInt(kAttackedId)},
                             {"user", attacked->m_fields.get<BaseUser>(kAttackedPretender)}});
            return true;
        case ClanWarHistoryReply::kType:
            // The history is passed on and not kept, so a listener that needs it later has to hold
            // it.
            if (auto history = std::dynamic_pointer_cast<ClanWarHistoryReply>(event))
                model->post(BusEvent::kClanWarHistory,
                            {{"history", history->m_fields.get<AmfLongMap<History>>(kWarHistory)}});
            return true;
        case ShipJournalReply::kType:
            if (auto journal = std::dynamic_pointer_cast<ShipJournalReply>(event))
                model->post(BusEvent::kShipJournal,
                            {{"journal", journal->m_fields.get<AmfLongMap<JournalRecord>>(kJournalRecords)},
                             {"actors", journal->m_fields.get<AmfLongMap<BaseUser>>(kJournalActors)}});
            return true;
        case DiceInfo::kType:
            if (auto info = std::dynamic_pointer_cast<DiceInfo>(event)) {
                std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
                // Both the GUI and the dice window can be absent. The info is then dropped, since
                // the model keeps no copy for a window opened later.
                if (std::shared_ptr<GUIDiceWindow> window = gui ? gui->getDiceWindow() : nullptr)
                    window->showDiceInfo(info);
            }
            return true;
        case DiceRollInfo::kType:
            if (auto roll = std::dynamic_pointer_cast<DiceRollInfo>(event)) {
                const PropertyBag& f = roll->m_fields;
                EventParams params{{"nick", f.getString(kRollNick)},
                                   {"score", f.getInt(kRollScore)},
                                   {"looser", f.getBool(kRollLooser)}};
                // The dice are optional in the reply. When they were not sent, "roll" is left out
                // of the parameters altogether, so a listener must test for the key before reading
                // it.
                if (const auto& dices = f.get<boost::optional<AmfLongMap<int>>>(kRollDices))
                    params["roll"] = *dices;
                model->post(BusEvent::kDiceRoll, params);
            }
            return true;
        default:
            return false;
    }
}
