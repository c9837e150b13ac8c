#include "modules/fight/commands/PairChangeCmds.h"

#include <utility>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/commands/CommandQueues.h"

OppNewCmd::OppNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("persId", m_queueNames);
}
void OppNewCmd::execute() {
    complete();
}

PairChangeCmd::PairChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (!isValid() || !m_event) return;
    m_timeout = 8.5f;
    m_sync = false;
    m_oppId = eventValue("oppId").toInt();
    m_obsOppId = eventValue("obsOppId").toInt();
    const int myOpponent = FightModel::getInstance()->getMyOpponentId();
    const bool pair1 = m_oppId != 0 ? m_oppId != myOpponent : myOpponent != 0;
    // No fighter is observed yet: only a named opponent changes the second pair.
    const bool pair2 = m_obsOppId != 0;
    if (pair1 && !pair2)
        setQueueNames(CommandQueues::pair1);
    else if (pair2 && !pair1)
        setQueueNames(CommandQueues::pair2);
    else
        addQueueNames(CommandQueues::pairs);
}
void PairChangeCmd::execute() {
    complete();
}

ObsNewCmd::ObsNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (isValid() && m_event) fileByFighter("id", m_queueNames);
}
void ObsNewCmd::execute() {
    complete();
}

TrgNewCmd::TrgNewCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}
void TrgNewCmd::execute() {
    complete();
}

ViewChangeCmd::ViewChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_sync = false;
    if (m_event) fileByFighter("id", m_queueNames);
}
void ViewChangeCmd::execute() {
    complete();
}
