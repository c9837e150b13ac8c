#include "modules/fight/commands/BattlegroundCmds.h"

#include <utility>

BgInfoCmd::BgInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgInfoCmd::execute() {
    complete();
}

BgFinishCmd::BgFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgFinishCmd::execute() {
    complete();
}

BgPhaseStartedCmd::BgPhaseStartedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgPhaseStartedCmd::execute() {
    complete();
}

BgAddScoreCmd::BgAddScoreCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgAddScoreCmd::execute() {
    complete();
}

BgMemberUpdatedCmd::BgMemberUpdatedCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgMemberUpdatedCmd::execute() {
    complete();
}

BgAddAttrCmd::BgAddAttrCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgAddAttrCmd::execute() {
    complete();
}

BgLeaveCmd::BgLeaveCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : BaseCmd(name, std::move(event)) {
    m_urgent = true;
}
void BgLeaveCmd::execute() {
    complete();
}
