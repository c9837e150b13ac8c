#pragma once
// Thin process-wide wrapper over SDL2_mixer: the device, one music stream and effects on up to
// eight mixing channels. Main thread only, except onChannelFinished (SDL's audio thread).
// When the device could not be opened every operation does nothing.

#include <cstdint>
#include <string>

namespace cocos2d {

class CCAudioEngine {
public:
    /// Opens the audio system on the first call (once, even when that fails). A device that cannot
    /// be opened leaves one line on the standard error: the game plays without sound, and why.
    static CCAudioEngine* getInstance();
    /// Keeps the ALSA library's own error lines off the terminal (its default handler prints each
    /// step of a failed device search); the reason still reaches SDL's error text. Called before
    /// the audio subsystem starts; nothing happens where the library is not installed.
    static void quietSoundLibrary();
    /// True once getInstance opened the device and the Ogg decoder.
    static bool isOpened();

    /// Mix_CloseAudio and Mix_Quit when the device was opened; effects and music are freed.
    void shutdown();
    bool isEnabled() const;

    bool isMusicPlaying();
    void playMusic(const std::string& path, bool loop);
    void stopMusic();

    /// The id of the started effect (first 1); 0 when nothing was started.
    std::uint32_t playEffect(const std::string& path, bool loop);
    void stopAllEffects();

    /// Volumes 0..1 map to the mixer's 0..128 (clamped).
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    /// Number of effects started and not yet seen finished.
    std::size_t activeEffectCount();

    /// SDL2_mixer's channel-finished callback: only queues the channel.
    static void onChannelFinished(int channel);

private:
    CCAudioEngine() = default;
};

}  // namespace cocos2d
