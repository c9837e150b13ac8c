/*
 * Runs a three-state music machine on top of the process-wide engine and passes effects and
 * volumes through to it. A play request starts a track at once only from idle; during a track it
 * is stored as pending and the fade begins. update compares the state with what the engine
 * reports, lowers the fade and starts the pending track once idle. The mixer therefore gets the
 * user's volume multiplied by the fade.
 */
#include "engine/audio/MusicPlayer.h"

#include <utility>

#include "base/PlatformFiles.h"
#include "engine/audio/CCAudioEngine.h"

namespace {

cocos2d::CCAudioEngine* engine() {
    return cocos2d::CCAudioEngine::getInstance();
}

MusicPlayer::Observer& observer() {
    static MusicPlayer::Observer instance;
    return instance;
}

MusicPlayer::EffectObserver& effectObserver() {
    static MusicPlayer::EffectObserver value;
    return value;
}

}  // namespace

MusicPlayer* MusicPlayer::getInstance() {
    static MusicPlayer instance;
    return &instance;
}

void MusicPlayer::setEffectObserver(EffectObserver value) {
    effectObserver() = std::move(value);
}

void MusicPlayer::setObserver(Observer value) {
    observer() = std::move(value);
}

// Touches only the fields, not the engine or the observers. Music still running would make the
// next update go back to kPlaying.
void MusicPlayer::reset() {
    m_state = kIdle;
    m_fade = 0.f;
    m_pendingLoop = false;
    m_pendingTrack.clear();
    m_recentEffects = 0;
    m_decayTimer = 0.f;
    m_decayPeriod = 0.25f;
    m_musicVolume = 1.f;
    m_effectsVolume = 1.f;
}

void MusicPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    engine()->setEffectsVolume(volume);
}

void MusicPlayer::setMusicVolume(float volume) {
    m_musicVolume = volume;
    // During a fade the next update applies the new volume times m_fade; setting it here would
    // jump to the unfaded level.
    if (m_state == kPlaying) engine()->setMusicVolume(volume);
}

std::uint32_t MusicPlayer::playEffect(const std::string& name) {
    if (m_effectsVolume <= 0.f || name.empty()) return 0;
    if (effectObserver()) effectObserver()(name);
    return engine()->playEffect(getSoundPath(name), false);
}

void MusicPlayer::playMusic(const std::string& name, bool loop) {
    playMusicFile(getSoundPath(name), loop);
}

void MusicPlayer::playMusicFile(const std::string& path, bool loop) {
    if (observer()) observer()("play", path, loop);
    if (m_musicVolume <= 0.f || path.empty()) return;
    switch (m_state) {
        case kIdle:
            m_pendingTrack.clear();
            m_pendingLoop = false;
            m_fade = 1.f;
            engine()->playMusic(path, loop);
            // Needed after a fade, which leaves the mixer at its last lowered volume.
            engine()->setMusicVolume(m_musicVolume * m_fade);
            m_state = kPlaying;
            break;
        // The running fade goes on unchanged; only the follow-up is replaced.
        case kFadingOut:
            m_pendingTrack = path;
            m_pendingLoop = loop;
            break;
        case kPlaying:
            m_state = kFadingOut;
            m_fade = 1.f;
            m_pendingTrack = path;
            m_pendingLoop = loop;
            break;
        default:
            break;
    }
}

void MusicPlayer::stopMusic(bool immediate) {
    if (observer()) observer()("stop", "", immediate);
    m_pendingTrack.clear();
    m_pendingLoop = false;
    if (immediate) {
        m_state = kIdle;
        m_fade = 0.f;
        engine()->stopMusic();
    } else if (m_state == kPlaying) {
        m_state = kFadingOut;
        m_fade = 1.f;
    }
}

void MusicPlayer::stopAllEffects() {
    engine()->stopAllEffects();
    m_recentEffects = 0;
    m_decayTimer = 0.f;
}

void MusicPlayer::update(float dt) {
    const bool playing = engine()->isMusicPlaying();
    // The track ended by itself or never started. A pending track then starts further down in this
    // same call.
    if ((m_state == kFadingOut || m_state == kPlaying) && !playing) {
        m_state = kIdle;
    } else if (m_state == kFadingOut) {
        m_fade -= dt;
        if (m_fade <= 0.f) {
            m_state = kIdle;
            m_fade = 0.f;
            engine()->stopMusic();
        } else {
            engine()->setMusicVolume(m_musicVolume * m_fade);
        }
    } else if (m_state == kIdle && playing) {
        // Music found running while idle is adopted, so a later request fades it out.
        m_state = kPlaying;
    }

    if (m_state == kIdle && !m_pendingTrack.empty()) {
        // The copy is needed: playMusicFile takes a reference and clears m_pendingTrack before it
        // uses the path.
        const std::string track = m_pendingTrack;
        playMusicFile(track, m_pendingLoop);
    }

    m_decayTimer += dt;
    if (m_decayTimer >= m_decayPeriod) {
        // Subtracting keeps the remainder: 0.3 leaves 0.05 towards the next step.
        m_decayTimer -= m_decayPeriod;
        if (m_recentEffects > 0) --m_recentEffects;
    }
}

std::string MusicPlayer::getSoundPath(const std::string& name) {
    std::string path = "sounds/" + name;
    if (name.find(".ogg") == std::string::npos) path += ".ogg";
    return Platform::getFullPath(path);
}
