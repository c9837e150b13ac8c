// Audio engine, music player and URL effects, on SDL's disk audio driver (the mixed output is
// written to a file in a temporary folder).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/audio/AudioEffectsPlayer.h"
#include "engine/audio/CCAudioEngine.h"
#include "engine/audio/MusicPlayer.h"
#include "tests/support/TempDataHome.h"

namespace {

// SetUp hands this path to SDL and the sample test reads the same file back.
std::string diskFile() {
    return qm::test::TempDataHome::folder() + "/out.raw";
}

// Opens the audio device once for the whole test process, because the engine is a singleton that
// tries to open it only on the first getInstance call.
class AudioEnvironment : public qm::test::TempDataHome {
public:
    void SetUp() override {
        TempDataHome::SetUp();
        // Both variables must be set before SDL_Init, which picks the audio driver from the
        // environment.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", diskFile().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER), 0) << SDL_GetError();
        Platform::setResourcePath(Platform::getExecutableFolder());
        // This is the call that opens the device, so the driver and the resource path have to be
        // in place by now.
        ASSERT_TRUE(cocos2d::CCAudioEngine::getInstance()->isEnabled()) << Mix_GetError();
    }
    // Takes things down in reverse: the engine closes the mixer while SDL is still up, and the
    // base class comes last because the output file lies in its folder.
    void TearDown() override {
        cocos2d::CCAudioEngine::getInstance()->shutdown();
        SDL_Quit();
        TempDataHome::TearDown();
    }
};

// The variable exists only so that the registration runs before main starts the tests. GoogleTest
// owns the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);

std::string tonePath() {
    return Platform::getFullPath("sounds/test_tone.ogg");
}

// Waits (bounded) until no effect is playing any more.
void waitForEffects() {
    // 400 rounds of 10 ms give about four seconds at most, ample for a 0.3 s tone. Running out of
    // time is not reported here; the caller checks the count afterwards.
    for (int i = 0; i < 400 && cocos2d::CCAudioEngine::getInstance()->activeEffectCount() > 0; ++i)
        SDL_Delay(10);
}

// The player is a singleton, so state left by one case would reach the next. Both ends of a case
// bring it back to idle with full volumes.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is stopped before the fields are reset, since reset alone leaves the music
        // running.
        MusicPlayer::getInstance()->stopMusic(true);
        MusicPlayer::getInstance()->stopAllEffects();
        MusicPlayer::getInstance()->reset();
    }
    void TearDown() override {
        MusicPlayer::getInstance()->stopMusic(true);
        MusicPlayer::getInstance()->reset();
    }
};

}  // namespace

// The last case shows that ".ogg" counts anywhere in the name, not only at its end.
TEST(AudioEngine, SoundPathAddsTheOggSuffixOnce) {
    const struct {
        const char* name;
        const char* relative;
    } cases[] = {
        {"click", "sounds/click.ogg"},
        {"ui/click", "sounds/ui/click.ogg"},
        {"click.ogg", "sounds/click.ogg"},
        {"x.ogg.bak", "sounds/x.ogg.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicPlayer::getSoundPath(c.name), Platform::getFullPath(c.relative)) << c.name;
}

TEST(AudioEngine, VolumesMapToTheMixerRangeClamped) {
    auto* engine = cocos2d::CCAudioEngine::getInstance();
    const struct {
        float volume;
        int mixer;
    } cases[] = {{1.5f, 128}, {-0.2f, 0}, {0.5f, 64}, {1.f, 128}, {0.f, 0}};
    for (const auto& c : cases) {
        engine->setEffectsVolume(c.volume);
        // A negative volume only queries. For channel -1 the mixer returns the average of all
        // channels, which equals the expected value because each channel was given the same one:
        // 0.5 gives 64.
        EXPECT_EQ(Mix_Volume(-1, -1), c.mixer) << c.volume;
        engine->setMusicVolume(c.volume);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.volume;
    }
    // The engine is shared by the whole process, so full volume is restored for the cases that
    // follow.
    engine->setEffectsVolume(1.f);
    engine->setMusicVolume(1.f);
}

// Ids count from 1 in a process: checked in a fresh one, since other cases of this process may
// have played effects before.
TEST(AudioEngine, TheFirstEffectOfAProcessHasIdOne) {
    // The threadsafe style starts the test program anew for the child, so its id counter begins
    // fresh; a plain fork would inherit the ids already used here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The missing file is tried first, which proves that a failed start uses up no id. _Exit
    // leaves the child without running the environment's teardown, and its code carries both
    // results.
    EXPECT_EXIT(
        {
            auto* engine = cocos2d::CCAudioEngine::getInstance();
            engine->setEffectsVolume(1.f);
            const bool missingRefused = engine->playEffect(qm::test::TempDataHome::folder() + "/missing.ogg", false) == 0u;
            const bool first = engine->playEffect(tonePath(), false) == 1u;
            std::_Exit(missingRefused && first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioEngine, PlayedEffectWritesNonSilentSamplesAndIsFreedWhenFinished) {
    auto* engine = cocos2d::CCAudioEngine::getInstance();
    engine->setEffectsVolume(1.f);
    EXPECT_EQ(engine->playEffect(qm::test::TempDataHome::folder() + "/missing.ogg", false), 0u);
    EXPECT_NE(engine->playEffect(tonePath(), false), 0u);  // the first id: the case above
    // Exactly one also means that no earlier case left an effect behind.
    EXPECT_EQ(engine->activeEffectCount(), 1u);
    waitForEffects();
    EXPECT_EQ(engine->activeEffectCount(), 0u);

    std::ifstream in(diskFile(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4096u);
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Joins two bytes, low byte first, into a signed sample: 0x34 0x12 becomes 0x1234, or
        // 4660. Without the unsigned casts a low byte of 0x80 or more would be sign-extended and
        // overwrite the high byte.
        const std::int16_t sample = static_cast<std::int16_t>(
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // The tone is generated at half of full scale, with peaks near 16384, so a limit of 1000
        // separates it clearly from silence.
        if (sample > 1000 || sample < -1000) ++loud;
    }
    EXPECT_GT(loud, 1000);
}

TEST(AudioEngine, StopAllEffectsFreesEveryLoopingEffect) {
    auto* engine = cocos2d::CCAudioEngine::getInstance();
    // Looping effects do not end by themselves, so the count can fall to zero only through
    // stopAllEffects. It is checked without waiting, so the effects must be gone when that call
    // returns.
    EXPECT_NE(engine->playEffect(tonePath(), true), 0u);
    EXPECT_NE(engine->playEffect(tonePath(), true), 0u);
    EXPECT_EQ(engine->activeEffectCount(), 2u);
    engine->stopAllEffects();
    EXPECT_EQ(engine->activeEffectCount(), 0u);
}

TEST_F(MusicPlayerTest, NewTrackFadesTheCurrentOneOutAndTheLastRequestWins) {
    MusicPlayer* player = MusicPlayer::getInstance();
    player->playMusicFile(tonePath(), true);
    EXPECT_EQ(player->getState(), MusicPlayer::kPlaying);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    // The added "?b" only makes the string differ from the first path. This track is replaced
    // while still pending, so it is never opened.
    const std::string second = Platform::getFullPath("sounds/test_tone.ogg?b");
    const std::string third = tonePath();
    player->playMusicFile(second, true);
    EXPECT_EQ(player->getState(), MusicPlayer::kFadingOut);
    EXPECT_EQ(player->getPendingTrack(), second);

    // The fade goes from 1 to 0.75, and 128 * 0.75 gives 96.
    player->update(0.25f);
    EXPECT_FLOAT_EQ(player->getFade(), 0.75f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 96);
    player->playMusicFile(third, false);  // replaces the pending track
    EXPECT_EQ(player->getPendingTrack(), third);

    player->update(0.8f);  // the fade ends: stopped, and the pending track starts from idle
    EXPECT_EQ(player->getState(), MusicPlayer::kPlaying);
    EXPECT_TRUE(player->getPendingTrack().empty());
    // Back up from 96, because a start from idle sets the fade to 1 before the volume is applied.
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_TRUE(cocos2d::CCAudioEngine::getInstance()->isMusicPlaying());
}

TEST_F(MusicPlayerTest, StopRequests) {
    MusicPlayer* player = MusicPlayer::getInstance();
    player->stopMusic(false);  // idle: nothing changes
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);

    player->playMusicFile(tonePath(), true);
    // Asking again for the path already playing is no special case: it fades out and becomes its
    // own follow-up.
    player->playMusicFile(tonePath(), true);
    ASSERT_EQ(player->getState(), MusicPlayer::kFadingOut);
    player->stopMusic(true);  // immediate while fading: stops and drops the pending track
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
    EXPECT_TRUE(player->getPendingTrack().empty());
    EXPECT_FALSE(cocos2d::CCAudioEngine::getInstance()->isMusicPlaying());

    player->playMusicFile(tonePath(), true);
    player->stopMusic(false);  // playing: a fade-out without a follow-up
    EXPECT_EQ(player->getState(), MusicPlayer::kFadingOut);
    // 1.1 is more than the whole fade, so a single update finishes it.
    player->update(1.1f);
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
    EXPECT_FALSE(cocos2d::CCAudioEngine::getInstance()->isMusicPlaying());
}

TEST_F(MusicPlayerTest, MusicOffStartsNothingAndTurningItOnDoesNotRestart) {
    MusicPlayer* player = MusicPlayer::getInstance();
    player->setMusicVolume(0.f);
    EXPECT_FALSE(player->isMusicOn());
    // With the volume at zero the request is dropped, not stored as pending, which is why raising
    // the volume below has nothing to start.
    player->playMusicFile(tonePath(), true);
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
    player->setMusicVolume(1.f);
    player->update(0.1f);
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
    EXPECT_FALSE(cocos2d::CCAudioEngine::getInstance()->isMusicPlaying());
}

TEST_F(MusicPlayerTest, NamedEffectsFollowTheEffectsVolume) {
    MusicPlayer* player = MusicPlayer::getInstance();
    EXPECT_EQ(player->playEffect(""), 0u);
    EXPECT_NE(player->playEffect("test_tone"), 0u);
    player->setEffectsVolume(0.f);
    EXPECT_FALSE(player->isSoundOn());
    EXPECT_EQ(player->playEffect("test_tone"), 0u);
    // The effect started above may still be running and would add to the counts of later cases.
    player->stopAllEffects();
}

namespace {

// Replaces the clock, the resource reader and the fight sound lookup. Requests only record their
// URL in reads, and finishRead plays the part of the arriving resource, so no network is involved.
class EffectsPlayerTest : public MusicPlayerTest {
protected:
    void SetUp() override {
        MusicPlayerTest::SetUp();
        now = 1000.0;
        Utils::setServerTimeFunction([this] { return now; });
        AudioEffectsPlayer::setResourceReader([this](const std::string& url) { reads.push_back(url); });
        AudioEffectsPlayer::setFightSoundLookup([](const std::string& title) {
            return title == "start_fight" ? std::string("http://127.0.0.1/start.ogg") : std::string();
        });
    }
    // The clock and the reader capture this fixture, so they must be removed before it is
    // destroyed.
    void TearDown() override {
        Utils::setServerTimeFunction(nullptr);
        AudioEffectsPlayer::setResourceReader(nullptr);
        AudioEffectsPlayer::setFightSoundLookup(nullptr);
        cocos2d::CCAudioEngine::getInstance()->stopAllEffects();
        MusicPlayerTest::TearDown();
    }

    // Posts the outcome of a read and flushes the queue, so the listeners have run by the time it
    // returns. The path is set only on success.
    static void finishRead(const std::string& url, bool success, const std::string& path) {
        EventParams params;
        params["url"] = url;
        params["success"] = success;
        if (success) params["fullPath"] = path;
        Model::getInstance()->post(BusEvent::kResourceRead, params);
        Model::getInstance()->flush();
    }

    double now = 0;
    std::vector<std::string> reads;
};

}  // namespace

TEST_F(EffectsPlayerTest, UrlEffectsPlayOnArrivalAndTheRateLimitRefusesAPileUp) {
    AudioEffectsPlayer effects;
    MusicPlayer* player = MusicPlayer::getInstance();
    for (const char* url : {"http://127.0.0.1/a.ogg", "http://127.0.0.1/b.ogg", "http://127.0.0.1/c.ogg"})
        effects.playEffectUrl(url);
    EXPECT_EQ(reads.size(), 3u);  // the counter rises only when effects start
    EXPECT_TRUE(Model::getInstance()->hasListener(BusEvent::kResourceRead, &effects));

    finishRead("http://127.0.0.1/a.ogg", true, tonePath());
    finishRead("http://127.0.0.1/b.ogg", false, "");
    finishRead("http://127.0.0.1/c.ogg", true, tonePath());
    // a and c started; b failed to load and does not count.
    EXPECT_EQ(player->getRecentEffects(), 2);
    EXPECT_TRUE(effects.getPendingEffects().empty());
    // With nothing pending any more, the player has taken itself off the event.
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceRead, &effects));

    effects.playEffectUrl("http://127.0.0.1/d.ogg");
    finishRead("http://127.0.0.1/d.ogg", true, tonePath());
    // d was let through because the counter stood at 2 when it was requested.
    EXPECT_EQ(player->getRecentEffects(), 3);
    effects.playEffectUrl("http://127.0.0.1/e.ogg");  // refused while more than two are recent
    // a, b, c and d were read; e was refused before any read.
    EXPECT_EQ(reads.size(), 4u);

    // 0.25 reaches the decay period exactly, so the counter drops from 3 to 2 and requests pass
    // again.
    player->update(0.25f);  // one decay step
    EXPECT_EQ(player->getRecentEffects(), 2);
    effects.playFightEffect("start_fight");
    effects.playFightEffect("unknown");
    // Only the known title adds a read; the lookup gives no URL for the other.
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads.back(), "http://127.0.0.1/start.ogg");
    effects.cancelEffects();
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceRead, &effects));
}

TEST_F(EffectsPlayerTest, LateArrivalsAreDroppedAndMusicUrlsPlay) {
    AudioEffectsPlayer effects;
    MusicPlayer* player = MusicPlayer::getInstance();
    effects.playEffectUrl("http://127.0.0.1/late.ogg");
    // The clock moves on between request and arrival, so the effect is too old to play. It leaves
    // the pending list without raising the counter.
    now += 1.5;
    finishRead("http://127.0.0.1/late.ogg", true, tonePath());
    EXPECT_EQ(player->getRecentEffects(), 0);
    EXPECT_TRUE(effects.getPendingEffects().empty());

    effects.playMusicUrl("http://127.0.0.1/music.ogg", true);
    EXPECT_EQ(effects.getPendingMusicUrl(), "http://127.0.0.1/music.ogg");
    finishRead("http://127.0.0.1/other.ogg", true, tonePath());  // not ours: ignored
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
    finishRead("http://127.0.0.1/music.ogg", true, tonePath());
    EXPECT_EQ(player->getState(), MusicPlayer::kPlaying);
    EXPECT_TRUE(effects.getPendingMusicUrl().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceRead, &effects));
}

TEST_F(EffectsPlayerTest, CancellingForgetsThePendingMusicSoItsLateArrivalPlaysNothing) {
    AudioEffectsPlayer effects;
    MusicPlayer* player = MusicPlayer::getInstance();
    effects.playMusicUrl("http://127.0.0.1/fight.ogg", false);
    effects.playEffectUrl("http://127.0.0.1/a.ogg");
    effects.cancelEffects();
    EXPECT_TRUE(effects.getPendingMusicUrl().empty());
    EXPECT_TRUE(effects.getPendingEffects().empty());
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kResourceRead, &effects));
    // Nobody listens for this event any longer, so the player must stay idle.
    finishRead("http://127.0.0.1/fight.ogg", true, tonePath());
    EXPECT_EQ(player->getState(), MusicPlayer::kIdle);
}
