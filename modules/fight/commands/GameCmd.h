#pragma once
// A client-side game step; with m_logStart set it writes ">> GAME" when a queue starts it.

#include <memory>
#include <string>

#include "modules/fight/commands/BaseCmd.h"

class GameCmd : public BaseCmd {
public:
    using BaseCmd::BaseCmd;

    void start() override;

protected:
    bool m_logStart = false;
};
