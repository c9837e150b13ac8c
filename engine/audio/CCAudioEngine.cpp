/*
 * Wraps SDL_mixer: the first getInstance opens the device, after which one music track and up to
 * eight effects can sound at once. When a channel ends, the mixer's callback only queues its
 * number under a mutex; drainFinished, called at the start of most operations on the main thread,
 * then frees the matching chunk. If opening fails, the engine stays disabled and the play, stop
 * and volume calls return early. The device is not reopened after shutdown.
 */
#include "engine/audio/CCAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

namespace cocos2d {

namespace {

struct Effect {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
};

struct AudioState {
    bool created = false;
    bool enabled = false;
    bool opened = false;  // Mix_OpenAudio succeeded and shutdown has not run
    Mix_Music* music = nullptr;
    std::map<std::uint32_t, Effect> effects;
    std::uint32_t nextEffectId = 1;
    std::mutex finishedMutex;
    std::deque<int> finishedChannels;
};

// Never destroyed: the shell closes the device from its destructor at process exit, after
// function-local statics made during the run are gone.
AudioState& state() {
    static AudioState* value = new AudioState();
    return *value;
}

std::mutex& finishedMutex() {
    return state().finishedMutex;
}

std::deque<int>& finishedChannels() {
    return state().finishedChannels;
}

// Frees the effects whose channels finished; main thread. No mixer call under the lock.
void drainFinished() {
    std::deque<int> channels;
    {
        // Takes the whole queue in one swap. The callback takes this mutex while the mixer holds
        // its own lock, and Mix_FreeChunk needs that lock, so freeing inside this scope could
        // deadlock.
        std::lock_guard<std::mutex> lock(finishedMutex());
        channels.swap(finishedChannels());
    }
    auto& effects = state().effects;
    for (int channel : channels) {
        // Ids grow and the map is ordered by id, so if a channel was reused before its end was
        // drained, the older effect is found first, and that is the finished one.
        auto it = std::find_if(effects.begin(), effects.end(),
                               [channel](const auto& entry) { return entry.second.channel == channel; });
        if (it == effects.end()) continue;
        Mix_Chunk* chunk = it->second.chunk;
        effects.erase(it);
        Mix_FreeChunk(chunk);
    }
}

// libasound's handler type, without its header: file, line, function, error number, format, ...
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void reportNoSound(const char* reason) {
    std::fprintf(stderr, "No sound: the game plays without sound (%s)\n",
                 reason != nullptr && reason[0] != '\0' ? reason : "no audio device");
}

int mixerVolume(float volume) {
    // With a maximum of 128, 0.5 gives 64 and 1.5 is cut to 128. The lower bound matters too: the
    // mixer takes a negative volume as a query and would change nothing.
    return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME);
}

}  // namespace

CCAudioEngine* CCAudioEngine::getInstance() {
    static CCAudioEngine* instance = new CCAudioEngine();
    AudioState& s = state();
    // One attempt per process: the flag is set before opening, so a failure is reported once and
    // not retried.
    if (!s.created) {
        s.created = true;
        s.enabled = true;
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
            s.enabled = false;
            reportNoSound(Mix_GetError());
        } else if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) {
            s.enabled = false;
            reportNoSound(Mix_GetError());
            Mix_Quit();
        } else {
            s.opened = true;
            // A ninth simultaneous effect finds no free channel, and playEffect returns 0 for it.
            Mix_AllocateChannels(8);
            Mix_ChannelFinished(&CCAudioEngine::onChannelFinished);
        }
    }
    return instance;
}

void CCAudioEngine::quietSoundLibrary() {
    // The same library instance SDL's ALSA driver uses; kept loaded with the handler in it.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

bool CCAudioEngine::isOpened() {
    return state().opened;
}

bool CCAudioEngine::isEnabled() const {
    return state().enabled;
}

void CCAudioEngine::shutdown() {
    AudioState& s = state();
    if (!s.opened) return;
    // Halting comes while the callback is still registered, so the playing channels are queued and
    // drained; the loop then frees any effect left over. Chunks and music must go before the
    // device is closed.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    drainFinished();
    for (auto& entry : s.effects) Mix_FreeChunk(entry.second.chunk);
    s.effects.clear();
    if (s.music != nullptr) {
        Mix_FreeMusic(s.music);
        s.music = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    s.opened = false;
    s.enabled = false;
}

bool CCAudioEngine::isMusicPlaying() {
    AudioState& s = state();
    if (!s.enabled) return false;
    drainFinished();
    return s.music != nullptr && Mix_PlayingMusic() != 0;
}

void CCAudioEngine::playMusic(const std::string& path, bool loop) {
    AudioState& s = state();
    if (!s.enabled) return;
    stopMusic();
    s.music = Mix_LoadMUS(path.c_str());
    if (s.music != nullptr) Mix_PlayMusic(s.music, loop ? -1 : 1);
}

void CCAudioEngine::stopMusic() {
    AudioState& s = state();
    if (!s.enabled) return;
    drainFinished();
    if (s.music != nullptr) {
        // Freeing a track that is playing also halts it, so no separate stop is needed.
        Mix_FreeMusic(s.music);
        s.music = nullptr;
    }
}

std::uint32_t CCAudioEngine::playEffect(const std::string& path, bool loop) {
    AudioState& s = state();
    if (!s.enabled) return 0;
    drainFinished();
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    if (source == nullptr) return 0;
    // The 1 makes the mixer close the source, on failure as well, so it must not be closed here.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk == nullptr) return 0;
    // The first -1 picks any free channel and the last sets no time limit. A loop count of 0 plays
    // the effect once.
    const int channel = Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel == -1) {
        Mix_FreeChunk(chunk);
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing was played.
    const std::uint32_t id = s.nextEffectId++;
    s.effects[id] = Effect{chunk, channel};
    return id;
}

void CCAudioEngine::stopAllEffects() {
    if (!state().enabled) return;
    drainFinished();
    Mix_HaltChannel(-1);
    // Halting queues the stopped channels through the callback, so a second drain is needed to
    // free their chunks now.
    drainFinished();
}

void CCAudioEngine::setMusicVolume(float volume) {
    if (!state().enabled) return;
    drainFinished();
    Mix_VolumeMusic(mixerVolume(volume));
}

void CCAudioEngine::setEffectsVolume(float volume) {
    if (!state().enabled) return;
    drainFinished();
    Mix_Volume(-1, mixerVolume(volume));
}

std::size_t CCAudioEngine::activeEffectCount() {
    drainFinished();
    return state().effects.size();
}

// Runs on the audio thread, or inside Mix_HaltChannel on the caller's. It must not call the mixer,
// and finishedMutex must not be held around a halt, since the mutex is not recursive.
void CCAudioEngine::onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(finishedMutex());
    finishedChannels().push_back(channel);
}

}  // namespace cocos2d
