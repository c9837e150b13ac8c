#pragma once
// Sounds known by URL (the fight-sound table): the file is fetched through the resource
// manager and played when its read-finished event (295) arrives, unless it came too late.
// A member object of the fight and sea-fight views. Main thread only.
//
// The resource manager and the fight-sound table live above the engine: the game tier installs
// the two hooks at start-up (tests install fakes).

#include <functional>
#include <map>
#include <string>

#include "core/events/EventListener.h"

class AudioEffectsPlayer : public EventListener {
public:
    /// Starts reading the resource at the URL (cache first, else a download); the result
    /// arrives as event 295.
    using ResourceReader = std::function<void(const std::string& url)>;
    static void setResourceReader(ResourceReader reader);
    /// The "fileDesktop" URL of the first fight-sound entry (in key order) with that "title";
    /// empty when there is none.
    using FightSoundLookup = std::function<std::string(const std::string& title)>;
    static void setFightSoundLookup(FightSoundLookup lookup);

    AudioEffectsPlayer() = default;
    ~AudioEffectsPlayer() override = default;

    void playEffectUrl(const std::string& url);
    void playFightEffect(const std::string& title);
    void playMusicUrl(const std::string& url, bool loop);
    void playFightMusic(const std::string& title, bool loop);
    /// Plays a fetched effect unless sound is off or it arrived more than maxDelay late.
    void playEffectFile(const std::string& path, double requestTime);
    /// Drops the pending effects and the pending music URL and stops listening.
    void cancelEffects();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    void setMaxDelay(float seconds) { m_maxDelay = seconds; }
    const std::map<std::string, double>& getPendingEffects() const { return m_pendingEffects; }
    const std::string& getPendingMusicUrl() const { return m_pendingMusicUrl; }

private:
    void request(const std::string& url);
    void unsubscribe();

    std::map<std::string, double> m_pendingEffects;
    float m_maxDelay = 1.f;
    std::string m_pendingMusicUrl;
    bool m_pendingMusicLoop = false;
};
