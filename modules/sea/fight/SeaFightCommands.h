#pragma once
// The client-side steps of a sea battle's round playback: one fire (the shot, its result 0.45 s
// later, the end 2.0 s after that) and the round's close. Filed in "seafight", and in "main"
// too when the model is in its last round when they are made.

#include <memory>

#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "modules/fight/commands/GameCmd.h"

class SeaFightFireCmd : public GameCmd, public EventListener {
public:
    static constexpr float kResultDelay = 0.45f;
    static constexpr float kResultShown = 2.0f;
    static constexpr float kTimeout = 3.0f;

    /// fire: {"part" (0 short, 4 over, 1..3 reached), "dmg", "holes", "roleIndex",
    /// "shieldDestroyed"}.
    SeaFightFireCmd(const core::Amf& fire, int firingTeam);

    /// Shoots at once with a scene; ends at once when the battle is finished; otherwise waits
    /// for the scene (bus 270).
    /// ">> GAME" once, when the last of its queues starts it.
    void start() override;
    void execute() override;
    void update(float dt) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    void startShot();
    void showResult();

    const core::Amf& getFire() const { return m_fire; }
    int getFiringTeam() const { return m_firingTeam; }
    bool isShotStarted() const { return m_shotStarted; }
    bool isResultShown() const { return m_resultShown; }

private:
    core::Amf m_fire;
    int m_firingTeam;
    float m_shotTimer = 0.f;
    float m_resultTimer = 0.f;
    bool m_resultShown = false;
    bool m_shotStarted = false;
};

class SeaFightRoundFinishCmd : public GameCmd {
public:
    static constexpr float kFinishSeconds = 1.5f;

    /// data: the "seaFightNewRound" event's data.
    explicit SeaFightRoundFinishCmd(const core::Amf& data);

    void start() override;
    /// Damage over time, shields lowered, the round's holes; then 1.5 s.
    void execute() override;
    void update(float dt) override;
    /// The last round ends the battle (finished 1, bus 98); any other shows the next round's
    /// banner, the controls and posts 97.
    void complete() override;

private:
    core::Amf m_data;
    float m_finishTimer = 0.f;
};
