#pragma once
// The client's music and sound front end: volumes (0 switches a kind of sound off), named sounds
// under "sounds/", music changes with a one-second fade-out, and the rate limit of URL effects.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "core/events/EventListener.h"

class MusicPlayer : public EventListener {
public:
    enum State { kIdle = 0, kFadingOut = 1, kPlaying = 2 };

    /// Created on first use, destroyed at process exit.
    static MusicPlayer* getInstance();

    void onEvent(int, EventDispatcher*, const EventParams&) override {}

    bool isSoundOn() const { return m_effectsVolume > 0.f; }
    bool isMusicOn() const { return m_musicVolume > 0.f; }
    bool isMusicActive() const { return m_state != kIdle; }

    void setEffectsVolume(float volume);
    void setMusicVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    float getMusicVolume() const { return m_musicVolume; }

    /// A named sound ("sounds/" + name [+ ".ogg"]); 0 when sound is off or the name is empty.
    std::uint32_t playEffect(const std::string& name);
    void playMusic(const std::string& name, bool loop);
    void playMusicFile(const std::string& path, bool loop);
    /// Immediate: stops now and drops the pending track. Otherwise fades out a playing track.
    void stopMusic(bool immediate);
    static void stopMusicNow(bool immediate) { getInstance()->stopMusic(immediate); }
    void stopAllEffects();
    /// Once per frame: fades, follow-up tracks and the decay of the effect counter.
    void update(float dt);

    /// "sounds/" + name, plus ".ogg" unless the name contains it, resolved to a full path.
    static std::string getSoundPath(const std::string& name);

    // The URL effects' rate limit (AudioEffectsPlayer).
    int getRecentEffects() const { return m_recentEffects; }
    void addRecentEffect() { ++m_recentEffects; }

    int getState() const { return m_state; }
    float getFade() const { return m_fade; }
    const std::string& getPendingTrack() const { return m_pendingTrack; }

    /// Back to the state at creation (tests).
    void reset();

    /// Test seam: told of every music request before it runs: ("play", path, loop) and
    /// ("stop", "", immediate). Null removes it.
    using Observer = std::function<void(const std::string& op, const std::string& path, bool flag)>;
    static void setObserver(Observer observer);
    /// Test seam: told of the name of every effect that playEffect starts (sound on, a name).
    /// Null removes it.
    using EffectObserver = std::function<void(const std::string& name)>;
    static void setEffectObserver(EffectObserver observer);

private:
    MusicPlayer() = default;

    int m_state = kIdle;
    float m_fade = 0.f;
    bool m_pendingLoop = false;
    std::string m_pendingTrack;
    int m_recentEffects = 0;
    float m_decayTimer = 0.f;
    float m_decayPeriod = 0.25f;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
};
