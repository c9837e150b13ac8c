#pragma once
// An optional companion of a mini-game controller for one kind of game (the hidden-object game
// points at an object still to be found). It holds its controller weakly and does nothing once
// the controller is gone.

#include <memory>
#include <string>
#include <utility>

class MiniGameController;

class GameTypeController {
public:
    explicit GameTypeController(std::weak_ptr<MiniGameController> controller) : m_controller(std::move(controller)) {}
    virtual ~GameTypeController() = default;
    GameTypeController(const GameTypeController&) = delete;
    GameTypeController& operator=(const GameTypeController&) = delete;

    /// Every frame, after the controller's clips and result timer.
    virtual void update() = 0;
    /// Once, when the game has started.
    virtual void start() = 0;
    /// The player clicked the object whose click actions just ran.
    virtual void onPlayerAction(const std::string& objectName) = 0;

protected:
    std::weak_ptr<MiniGameController> m_controller;
};
