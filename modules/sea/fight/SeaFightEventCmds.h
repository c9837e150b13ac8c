#pragma once
// The sea fight's server events as commands: always valid, each with its own queues.

#include <memory>
#include <string>

#include "modules/fight/commands/BaseCmd.h"

/// "seaFightState": waits for every queue and holds them until it completes; resets the model,
/// reads the state and posts 91.
class SeaFightStateCmd : public BaseCmd {
public:
    SeaFightStateCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "seaFightNewRound": awaited in "seafight", and in "main" too after the last round, so that
/// what the server sends to "main" then waits for the round's playback.
class SeaFightNewRoundCmd : public BaseCmd {
public:
    SeaFightNewRoundCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "seaFightRepaired": urgent; the hole is repaired (and 92 posted) only once the scene is ready.
class SeaFightRepairedCmd : public BaseCmd {
public:
    SeaFightRepairedCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};

/// "seaFightRecommendation": awaited in "seafight".
class SeaFightRecommendationCmd : public BaseCmd {
public:
    SeaFightRecommendationCmd(const std::string& name, std::shared_ptr<BaseEvent> event);
    void execute() override;
};
