#pragma once
// The battleground's events: urgent commands (made so by their constructors) that run outside
// the queues and are valid in and out of a fight.

#include <memory>
#include <string>

#include "modules/fight/commands/BaseCmd.h"

/// "bgInfo".
class BgInfoCmd : public BaseCmd {
public:
    BgInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgFinish".
class BgFinishCmd : public BaseCmd {
public:
    BgFinishCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgPhaseStarted".
class BgPhaseStartedCmd : public BaseCmd {
public:
    BgPhaseStartedCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgAddScore".
class BgAddScoreCmd : public BaseCmd {
public:
    BgAddScoreCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgMemberUpdated".
class BgMemberUpdatedCmd : public BaseCmd {
public:
    BgMemberUpdatedCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgAddAttr".
class BgAddAttrCmd : public BaseCmd {
public:
    BgAddAttrCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "bgLeave".
class BgLeaveCmd : public BaseCmd {
public:
    BgLeaveCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
