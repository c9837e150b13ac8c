/*
 * Applies the battleground messages to the player's BgVO record and announces the changes on the
 * Model bus. Apart from the info command, which builds a new record, each command works on a copy:
 * it reads the record from UserVO, changes the copy, stores it back and then posts, so a listener
 * that reads the record finds the new state. Score, area, attribute and leave messages count only
 * while the record is active; info, finish and phase start are handled without that condition.
 * Every execute ends in complete(), also when the message was ignored.
 */
#include "modules/fight/commands/BattlegroundCmds.h"

#include <map>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/ModuleRequests.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

UserVO* player() {
    return World::getInstance()->getUserVO();
}

void post(int eventId, const EventParams& params = EventParams()) {
    Model::getInstance()->post(eventId, params);
}

/// The player's record is active and the event is there: the command may change the record.
bool canChange(const std::shared_ptr<BaseEvent>& event) {
    UserVO* user = player();
    // The event is tested first, so after a true result callers may use m_event and player()
    // without null checks of their own.
    return event && user && user->getBattleground().isActive();
}

}  // namespace

BgInfoCmd::BgInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgInfoCmd::execute() {
    // Replaces the record instead of merging into it, so no active record is needed beforehand.
    // Without a player or an event the old one stays, but the module is closed all the same.
    if (UserVO* user = player(); user && m_event) user->setBattleground(BgVO(m_event->getData()));
    closeModule("battles");
    complete();
}

BgFinishCmd::BgFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgFinishCmd::execute() {
    if (UserVO* user = player()) {
        BgVO bg = user->getBattleground();
        bg.setFinished(true);
        // The finished mark is set even without an event; the message's data is merged only into
        // an active record, and that test reads the copy after setFinished.
        if (m_event && bg.isActive()) bg.update(m_event->getData());
        user->setBattleground(bg);
        // Results are asked for only when the fight model has an id, and after the record was
        // stored.
        const std::string& fightId = FightModel::getInstance()->getId();
        if (!fightId.empty()) user->getFightResults().showNow(fightId);
    }
    post(BusEvent::kLocationStatusChanged);
    complete();
}

BgPhaseStartedCmd::BgPhaseStartedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgPhaseStartedCmd::execute() {
    if (UserVO* user = player(); user && m_event) {
        BgVO bg = user->getBattleground();
        // Merged whether or not the record is active, unlike the score and member messages.
        bg.update(m_event->getData());
        user->setBattleground(bg);
    }
    post(BusEvent::kBattlegroundStatus);
    complete();
}

BgAddScoreCmd::BgAddScoreCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgAddScoreCmd::execute() {
    // canChange stands first because it proves m_event is set before its data is read. The post is
    // inside the block, so an incomplete message announces nothing.
    if (canChange(m_event) && m_event->getData().hasKey("nick") && m_event->getData().hasKey("value")) {
        UserVO* user = player();
        BgVO bg = user->getBattleground();
        const std::string nick = m_event->getData().get("nick").toString();
        bg.addScore(nick, m_event->getData().get("value").toInt());
        user->setBattleground(bg);
        post(BusEvent::kBattlegroundMemberChanged);
    }
    complete();
}

BgMemberUpdatedCmd::BgMemberUpdatedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgMemberUpdatedCmd::execute() {
    // Both keys are required: a message without "areaId" leaves the member's area as it was.
    if (canChange(m_event) && m_event->getData().hasKey("nick") && m_event->getData().hasKey("areaId")) {
        UserVO* user = player();
        BgVO bg = user->getBattleground();
        bg.setUserArea(m_event->getData().get("nick").toString(), m_event->getData().get("areaId").toInt());
        user->setBattleground(bg);
        post(BusEvent::kBattlegroundMemberChanged);
    }
    complete();
}

BgAddAttrCmd::BgAddAttrCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgAddAttrCmd::execute() {
    if (canChange(m_event)) {
        const core::Amf& data = m_event->getData();
        // Visited in byte order of the names; dense elements, when present, by decimal index.
        std::map<std::string, const core::Amf*> members;
        // Dense elements take precedence: if there are any, the named members are not looked at.
        // Since the keys are strings, eleven elements are visited as 0, 1, 10, 2 and so on.
        if (!data.elements().empty()) {
            for (std::size_t i = 0; i < data.elements().size(); ++i)
                members[std::to_string(i)] = &data.elements()[i];
        } else {
            for (const auto& member : data.members()) members[member.first] = &member.second;
        }
        UserVO* user = player();
        BgVO bg = user->getBattleground();
        std::string key;
        for (const auto& [name, value] : members) {
            key = name;
            // These five names are passed over so that they do not become counters.
            if (name == "evt" || name == "evtId" || name == "evtTime" || name == "ownerPackage" ||
                name == "evtCnt")
                continue;
            // The name is only a key of the record's counters.
            bg.addAttr(name, value->toServerDouble());
        }
        // Stored once after the loop, so listeners get one event for the batch and not one per
        // counter.
        user->setBattleground(bg);
        post(BusEvent::kBattlegroundAttrsChanged, EventParams{{"key", key}});
    }
    complete();
}

BgLeaveCmd::BgLeaveCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgLeaveCmd::execute() {
    if (canChange(m_event)) {
        // Without a "nick" the record is left alone, yet the event below is still posted.
        if (m_event->getData().hasKey("nick")) {
            UserVO* user = player();
            BgVO bg = user->getBattleground();
            bg.setUserUnbound(m_event->getData().get("nick").toString(), true);
            user->setBattleground(bg);
        }
        post(BusEvent::kBattlegroundMemberLeft);
    }
    complete();
}
