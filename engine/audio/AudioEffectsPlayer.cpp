/*
 * Plays sounds known by URL in two steps: a play call notes the URL as pending and asks the
 * installed reader for it, and onEvent later matches the finished read by URL and plays the file.
 * Effects wait in a map with their request times, so late ones can be dropped; music has a single
 * slot, so a newer request replaces the older. The object listens only from a request until
 * nothing is pending or cancelEffects is called. The reader and the lookup are shared by all
 * instances and must be installed before any sound can be fetched.
 */
#include "engine/audio/AudioEffectsPlayer.h"

#include <utility>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/audio/CCAudioEngine.h"
#include "engine/audio/MusicPlayer.h"

namespace {

AudioEffectsPlayer::ResourceReader& resourceReader() {
    static AudioEffectsPlayer::ResourceReader reader;
    return reader;
}

AudioEffectsPlayer::FightSoundLookup& fightSoundLookup() {
    static AudioEffectsPlayer::FightSoundLookup lookup;
    return lookup;
}

// A parameter of the expected type; a missing key or another type throws boost::bad_any_cast.
template <class T>
const T& param(const EventParams& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) throw boost::bad_any_cast();
    return boost::any_cast<const T&>(it->second);
}

}  // namespace

void AudioEffectsPlayer::setResourceReader(ResourceReader reader) {
    resourceReader() = std::move(reader);
}

void AudioEffectsPlayer::setFightSoundLookup(FightSoundLookup lookup) {
    fightSoundLookup() = std::move(lookup);
}

void AudioEffectsPlayer::request(const std::string& url) {
    // Subscribing comes first, so that a result arriving while the reader is still running is not
    // missed.
    Model::getInstance()->addListener(BusEvent::kResourceRead, this);
    if (resourceReader()) resourceReader()(url);
}

void AudioEffectsPlayer::unsubscribe() {
    Model::getInstance()->removeListener(BusEvent::kResourceRead, this);
}

void AudioEffectsPlayer::playEffectUrl(const std::string& url) {
    MusicPlayer* player = MusicPlayer::getInstance();
    if (player->getEffectsVolume() <= 0.f || player->getRecentEffects() > 2 || url.empty()) return;
    // Stored before the request, because onEvent ignores events while nothing is pending. Asking
    // again for a waiting URL keeps one entry with the newer time, so the effect plays once.
    m_pendingEffects[url] = Utils::serverTime();
    request(url);
}

void AudioEffectsPlayer::playFightEffect(const std::string& title) {
    MusicPlayer* player = MusicPlayer::getInstance();
    if (player->getEffectsVolume() <= 0.f || player->getRecentEffects() > 2) return;
    const std::string url = fightSoundLookup() ? fightSoundLookup()(title) : std::string();
    if (!url.empty()) playEffectUrl(url);
}

void AudioEffectsPlayer::playMusicUrl(const std::string& url, bool loop) {
    if (MusicPlayer::getInstance()->getMusicVolume() <= 0.f) return;
    // An empty URL still overwrites the slot: it drops the waiting track without starting a read.
    m_pendingMusicUrl = url;
    m_pendingMusicLoop = loop;
    if (!url.empty()) request(url);
}

void AudioEffectsPlayer::playFightMusic(const std::string& title, bool loop) {
    if (MusicPlayer::getInstance()->getMusicVolume() <= 0.f) return;
    const std::string url = fightSoundLookup() ? fightSoundLookup()(title) : std::string();
    if (!url.empty()) playMusicUrl(url, loop);
}

void AudioEffectsPlayer::playEffectFile(const std::string& path, double requestTime) {
    MusicPlayer* player = MusicPlayer::getInstance();
    if (player->getEffectsVolume() <= 0.f) return;
    // With the default limit of 1, a request made at 100.0 still plays at 101.0 but not at 101.5.
    // A limit of zero or less turns the check off.
    if (m_maxDelay > 0.f && Utils::serverTime() - requestTime > m_maxDelay) return;
    if (path.empty()) return;
    player->addRecentEffect();
    cocos2d::CCAudioEngine::getInstance()->playEffect(path, false);
}

void AudioEffectsPlayer::cancelEffects() {
    m_pendingEffects.clear();
    m_pendingMusicUrl.clear();
    m_pendingMusicLoop = false;
    unsubscribe();
}

void AudioEffectsPlayer::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kResourceRead || (m_pendingEffects.empty() && m_pendingMusicUrl.empty())) return;
    const std::string url = param<std::string>(params, "url");

    if (!m_pendingMusicUrl.empty() && url == m_pendingMusicUrl) {
        if (param<bool>(params, "success"))
            MusicPlayer::getInstance()->playMusicFile(param<std::string>(params, "fullPath"),
                                                      m_pendingMusicLoop);
        m_pendingMusicUrl.clear();
        if (m_pendingEffects.empty()) unsubscribe();
    }

    // Not an alternative to the music branch: one URL may be waiting as both, and then both are
    // served.
    auto it = m_pendingEffects.find(url);
    if (it != m_pendingEffects.end()) {
        // Copied out because erase invalidates the iterator.
        const double requestTime = it->second;
        const bool success = param<bool>(params, "success");
        m_pendingEffects.erase(it);
        if (success) playEffectFile(param<std::string>(params, "fullPath"), requestTime);
        if (m_pendingEffects.empty() && m_pendingMusicUrl.empty()) unsubscribe();
    }
}
