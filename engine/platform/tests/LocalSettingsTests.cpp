/*
 * Checks how the local settings, the game load log, the launch arguments and the cache root
 * behave, mostly by comparing what a getter answers with what the AMF file on disk then holds. A
 * test prepares a file through the fixture's helpers or a setter, calls the code under test, and
 * reads the file back to see whether that call wrote anything. The fixture points XDG_DATA_HOME at
 * one temporary folder for the process and empties the settings folder before each of its cases.
 * The running screen scale fraction and the chosen cache root live in the process instead, so they
 * outlast a case and need care with order.
 */
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/FileUtils.h"
#include "core/utils/Hooks.h"
#include "engine/platform/CacheRoot.h"
#include "engine/platform/GameLoadLog.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/LocalSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// One writable folder for the whole test process, never the real home.
const std::string& dataHome() {
    // Built on the first call and kept, so each later path helper sees the same folder. mkdtemp
    // fills in the template in place and returns null on failure, in which case a fixed name is
    // used.
    static const std::string dir = [] {
        char tmpl[] = "/tmp/qm_settings_XXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp/qm_settings_fallback");
    }();
    return dir;
}

// Removes the folder when the test program ends.
class DataHomeCleanup : public testing::Environment {
public:
    // The error_code overload keeps a failed removal from throwing out of the test environment.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dataHome(), ec);
    }
};
// Registered during static initialization, before the tests start. Googletest takes ownership of
// the object and deletes it, so it must not be deleted here.
testing::Environment* const g_cleanup = testing::AddGlobalTestEnvironment(new DataHomeCleanup);

// Must equal the folder the settings code builds under XDG_DATA_HOME, since the helpers write
// files there directly. PathsLieInTheWritableFolder checks that the two agree.
std::string writable() {
    return dataHome() + "/Varnok/";
}
std::string settingsFile() {
    return writable() + "settings/settings.amf";
}
std::string logFile() {
    return writable() + "settings/log.amf";
}

class SettingsTest : public testing::Test {
protected:
    // The variable is set before the first LocalSettings call of the case, so paths resolve inside
    // the temporary folder. Removing and remaking "settings" means a case starts with neither
    // settings.amf nor log.amf. The fraction is read last and put back by TearDown.
    void SetUp() override {
        setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        std::error_code ec;
        fs::remove_all(writable() + "settings", ec);
        fs::create_directories(writable() + "settings");
        m_fraction = LocalSettings::getScreenScaleFraction();
    }
    // The running screen scale fraction is the process's: a case that applies another one (the
    // launch clamping) leaves the one it found, for the defaults of the next case.
    void TearDown() override {
        // Rounding matters because the fraction is a float: 0.8f * 100 may land just beside 80,
        // and a plain cast could cut it to 79. The setter only stores the number; applyScreenScale
        // then makes it the running fraction.
        LocalSettings::setScreenScale(static_cast<int>(std::lround(m_fraction * 100.0f)));
        LocalSettings::applyScreenScale();
    }
    float m_fraction = 0.f;

    // Wraps the values in the envelope the settings code reads: "version" beside "data". A failed
    // ASSERT here leaves only this helper, not the calling test.
    static void writeSettings(const core::Amf& data, int version = 0) {
        core::Amf root(core::AmfKind::Array);
        root["version"] = version;
        root["data"] = data;
        ASSERT_TRUE(root.saveToFile(settingsFile()));
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // the next getter reads them. Earlier content is replaced, not appended to.
    static void writeRaw(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Uses EXPECT because ASSERT needs a function returning void. A failed load is recorded and
    // the caller still gets an Amf, so its own checks go on.
    static core::Amf readFile(const std::string& path) {
        core::Amf root;
        EXPECT_TRUE(root.loadFromFile(path)) << path;
        return root;
    }
};

TEST_F(SettingsTest, PathsLieInTheWritableFolder) {
    EXPECT_EQ(utf16ToUtf8(LocalSettings::getFilePath()), settingsFile());
    EXPECT_EQ(utf16ToUtf8(GameLoadLog::getFilePath()), logFile());
}

// With no file the getters answer from fallbacks and leave the disk alone. The scale of 75 comes
// from the running fraction of 0.75, which is why TearDown has to restore it.
TEST_F(SettingsTest, NoFileDefaults) {
    EXPECT_FALSE(LocalSettings::isFullscreen());
    EXPECT_FALSE(LocalSettings::needToClearCache());
    EXPECT_FALSE(LocalSettings::isCacheOnSd());
    EXPECT_FALSE(LocalSettings::getTcpTemporaryDisabledTime());
    EXPECT_EQ(LocalSettings::getScreenScale(), 75);
    EXPECT_TRUE(LocalSettings::isTcpDisabled());  // unreadable: connect over HTTP
    EXPECT_FALSE(fs::exists(settingsFile()));     // none of these writes anything

    // Applying is what creates the file. Its "data" holds the scale alone, which also proves that
    // the getters above added no keys.
    LocalSettings::applyScreenScale();
    core::Amf root = readFile(settingsFile());
    EXPECT_EQ(root.get("version").kind, core::AmfKind::Integer);
    EXPECT_EQ(root.get("version").toInt(), 0);
    EXPECT_EQ(root.get("data").get("screenScale").toInt(), 75);
    EXPECT_EQ(root.get("data").members().size(), 1u);
    EXPECT_FLOAT_EQ(LocalSettings::getScreenScaleFraction(), 0.75f);
}

// A readable file with a missing key differs from no file: each getter called here writes the
// default it answers. TCP shows the difference best, as isTcpDisabled is true without a file but
// false here.
TEST_F(SettingsTest, DefaultingGettersStoreTheirDefault) {
    writeSettings(core::Amf(core::AmfKind::Array));
    EXPECT_FALSE(LocalSettings::isFullscreen());
    EXPECT_FALSE(LocalSettings::isTcpDisabled());  // missing: stored as true (TCP allowed)
    EXPECT_FALSE(LocalSettings::useBackgroundDownloader());
    EXPECT_FALSE(LocalSettings::isForceBackgroundDownloadOn3g());
    EXPECT_FALSE(LocalSettings::needToClearCache());
    EXPECT_FALSE(LocalSettings::isCacheOnSd());
    // Read once after all the getters, so it also shows that each stored default survived the
    // writes that followed it. The kind is compared because a missing key would also read as
    // false.
    const core::Amf d = readFile(settingsFile()).get("data");
    for (const char* key : {"fullscreen", "useBackgroundDownloader", "forceBackgroundDownloadOn3g",
                            "needToClearCache", "cacheOnSd"}) {
        EXPECT_EQ(d.get(key).kind, core::AmfKind::False) << key;
    }
    EXPECT_EQ(d.get("tcpDisabled").kind, core::AmfKind::True);
    EXPECT_FALSE(d.hasKey("screenScale"));
}

// The identifier is 16 uppercase hexadecimal digits. The second call must return the same one,
// which works only because the first call saved it.
TEST_F(SettingsTest, CcidIsCreatedOnceAndKept) {
    const std::string ccid = LocalSettings::getCcid();  // no file at all: created and saved
    ASSERT_EQ(ccid.size(), 16u);
    EXPECT_EQ(ccid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(LocalSettings::getCcid(), ccid);
    EXPECT_EQ(readFile(settingsFile()).get("data").get("ccid").toString(), ccid);

    core::Amf d(core::AmfKind::Array);
    d["ccid"] = "";
    writeSettings(d);
    const std::string fresh = LocalSettings::getCcid();
    EXPECT_EQ(fresh.size(), 16u);
    EXPECT_EQ(LocalSettings::getCcid(), fresh);
}

TEST_F(SettingsTest, SettersRoundTrip) {
    LocalSettings::setFullscreen(true);
    LocalSettings::setScreenScale(130);  // no clamping in the setter
    LocalSettings::setTcpDisabled(true);
    LocalSettings::setUseBackgroundDownloader(true);
    LocalSettings::setForceBackgroundDownloadOn3g(true);
    LocalSettings::setNeedToClearCache(true);
    EXPECT_TRUE(LocalSettings::isFullscreen());
    EXPECT_EQ(LocalSettings::getScreenScale(), 130);
    EXPECT_TRUE(LocalSettings::isTcpDisabled());
    // The key holds the opposite of its name: setTcpDisabled(true) stores False, and the getter
    // inverts it again. Code that reads the file directly must do the same.
    EXPECT_EQ(readFile(settingsFile()).get("data").get("tcpDisabled").kind,
              core::AmfKind::False);  // stored inverted
    EXPECT_TRUE(LocalSettings::useBackgroundDownloader());
    EXPECT_TRUE(LocalSettings::isForceBackgroundDownloadOn3g());
    EXPECT_TRUE(LocalSettings::needToClearCache());
    EXPECT_TRUE(LocalSettings::isBackgroundDownloadEnabled());

    // Going back to false shows that the setters overwrite an existing key and do not only add a
    // missing one.
    LocalSettings::setTcpDisabled(false);
    EXPECT_FALSE(LocalSettings::isTcpDisabled());
    LocalSettings::setFullscreen(false);
    EXPECT_FALSE(LocalSettings::isFullscreen());
    EXPECT_EQ(readFile(settingsFile()).get("version").toInt(), 0);
}

TEST_F(SettingsTest, ScreenScaleIsClampedAtLaunch) {
    // Pairs of stored and applied percent, limited to 50 through 100: 30 becomes 50, 130 becomes
    // 100 and 80 stays. The limited value is written back to the file as well as made the running
    // fraction. The order counts, since the last pair leaves 0.80 running and the check after the
    // loop expects 80.
    const std::pair<int, int> cases[] = {{30, 50}, {130, 100}, {80, 80}};
    for (const auto& c : cases) {
        LocalSettings::setScreenScale(c.first);
        LocalSettings::applyScreenScale();
        EXPECT_EQ(readFile(settingsFile()).get("data").get("screenScale").toInt(), c.second);
        EXPECT_FLOAT_EQ(LocalSettings::getScreenScaleFraction(), c.second / 100.0f);
    }
    // Missing key now answers the running fraction.
    writeSettings(core::Amf(core::AmfKind::Array));
    EXPECT_EQ(LocalSettings::getScreenScale(), 80);
}

// Getters ignore the version number, but a setter does not build on data of another version. Here
// both flags of the version 1 file are gone after setScreenScale(90), leaving one member under
// version 0.
TEST_F(SettingsTest, OtherVersionIsReadButReplacedByTheNextSetter) {
    core::Amf d(core::AmfKind::Array);
    d["fullscreen"] = true;
    d["cacheOnSd"] = true;
    writeSettings(d, 1);
    EXPECT_TRUE(LocalSettings::isFullscreen());
    LocalSettings::setScreenScale(90);
    core::Amf root = readFile(settingsFile());
    EXPECT_EQ(root.get("version").toInt(), 0);
    EXPECT_EQ(root.get("data").members().size(), 1u);
    EXPECT_EQ(root.get("data").get("screenScale").toInt(), 90);
}

TEST_F(SettingsTest, TemporaryTcpDisable) {
    EXPECT_FALSE(LocalSettings::isTcpTemporarilyDisabled());
    LocalSettings::setTcpTemporaryDisabledTime(true);
    EXPECT_TRUE(LocalSettings::isTcpTemporarilyDisabled());
    ASSERT_TRUE(LocalSettings::getTcpTemporaryDisabledTime());
    // The stamp is the current Unix time in seconds; the tolerance of 5 covers time passing
    // between the setter and this line.
    EXPECT_NEAR(*LocalSettings::getTcpTemporaryDisabledTime(), static_cast<double>(std::time(nullptr)), 5.0);

    const double now = static_cast<double>(std::time(nullptr));
    // The pause lasts 86400 seconds, one day. The first stamp is 86394 seconds old and still
    // counts, the second is 86405 seconds old and has run out, and one 1000 seconds in the future
    // counts too. The few seconds of margin keep a slow run from crossing the limit.
    const std::pair<double, bool> stamps[] = {
        {now - 86399 + 5, true}, {now - 86400 - 5, false}, {now + 1000, true}};
    for (const auto& s : stamps) {
        core::Amf d(core::AmfKind::Array);
        d["tcpTemporaryDisabledTimeInSeconds"] = s.first;
        writeSettings(d);
        EXPECT_EQ(LocalSettings::isTcpTemporarilyDisabled(), s.second) << (now - s.first);
    }
    // Switching the pause off removes the key, so the getter has no value to give, rather than a
    // zero time.
    LocalSettings::setTcpTemporaryDisabledTime(false);
    EXPECT_FALSE(LocalSettings::getTcpTemporaryDisabledTime());
    EXPECT_FALSE(readFile(settingsFile()).get("data").hasKey("tcpTemporaryDisabledTimeInSeconds"));
}

// The counterpart of the default-storing case: a key that is present is answered as it stands and
// not overwritten. It also shows that useBackgroundDownloader alone, without the 3G flag, is
// enough for isBackgroundDownloadEnabled.
TEST_F(SettingsTest, BackgroundDownloaderKeepsItsValue) {
    core::Amf d(core::AmfKind::Array);
    d["useBackgroundDownloader"] = true;
    d["needToClearCache"] = true;
    d["cacheOnSd"] = false;
    writeSettings(d);
    EXPECT_TRUE(LocalSettings::useBackgroundDownloader());
    EXPECT_TRUE(LocalSettings::isBackgroundDownloadEnabled());
    EXPECT_TRUE(LocalSettings::needToClearCache());
    EXPECT_FALSE(LocalSettings::isCacheOnSd());
    EXPECT_EQ(readFile(settingsFile()).get("data").get("useBackgroundDownloader").kind, core::AmfKind::True);
}

TEST_F(SettingsTest, CorruptOrTruncatedFilesNeverFail) {
    // A valid file, then every truncation of it, then junk: each getter answers its fallback.
    core::Amf d(core::AmfKind::Array);
    d["fullscreen"] = true;
    d["ccid"] = "0123456789ABCDEF";
    d["screenScale"] = 60;
    writeSettings(d);
    std::string good;
    {
        // The inner block closes the reader before the loop starts rewriting the same file.
        std::ifstream in(settingsFile(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 10u);
    // Runs from zero bytes up to one byte short of the whole file. The file is written anew on
    // each round, so nothing a getter might store can affect the next length.
    for (size_t n = 0; n < good.size(); ++n) {
        writeRaw(settingsFile(), good.substr(0, n));
        EXPECT_FALSE(LocalSettings::isFullscreen()) << n;
        EXPECT_TRUE(LocalSettings::isTcpDisabled()) << n;
        EXPECT_FALSE(LocalSettings::needToClearCache()) << n;
        // The 60 in the file must not leak out of a partial read. The answer is the running
        // fraction turned into percent, for example 0.75 * 100 + 0.5 = 75.5, cut to 75.
        EXPECT_EQ(LocalSettings::getScreenScale(),
                  static_cast<int>(LocalSettings::getScreenScaleFraction() * 100 + 0.5f));
    }
    for (const std::string& junk :
         {std::string("\x0A\x0B\x01\xFF\xFF\xFF\xFF", 7), std::string(100, '\x09')}) {
        writeRaw(settingsFile(), junk);
        EXPECT_FALSE(LocalSettings::isFullscreen());
        EXPECT_TRUE(LocalSettings::isTcpDisabled());
    }
    // A readable file of the wrong shape (a bare string, "data" not an object).
    core::Amf bare("just text");
    // A bare string loads without error, so this counts as readable and the defaults get stored.
    // The write replaces the string with a proper object, which the check on "tcpDisabled" reads
    // back.
    ASSERT_TRUE(bare.saveToFile(settingsFile()));
    EXPECT_FALSE(LocalSettings::isFullscreen());
    EXPECT_FALSE(LocalSettings::isTcpDisabled());  // readable, key missing: stored
    EXPECT_EQ(readFile(settingsFile()).get("data").get("tcpDisabled").kind, core::AmfKind::True);
    // The same with a valid envelope whose "data" is a string: getters still answer, and an
    // identifier can still be created.
    writeSettings(core::Amf("not an object"));
    EXPECT_FALSE(LocalSettings::isCacheOnSd());
    EXPECT_EQ(LocalSettings::getCcid().size(), 16u);

    // The useBackgroundDownloader family writes its default even over an unreadable file.
    writeRaw(settingsFile(), "garbage");
    EXPECT_FALSE(LocalSettings::useBackgroundDownloader());
    EXPECT_EQ(readFile(settingsFile()).get("data").get("useBackgroundDownloader").kind, core::AmfKind::False);
}

TEST_F(SettingsTest, GameLoadCount) {
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 0);
    GameLoadLog::setGameLoadCount(3);
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 3);

    // A log holding only the isFirstGameLoad flag is converted by the getter itself: true gives a
    // count of 0, false a count of 1. The count is saved and the flag removed, so reading changes
    // the file.
    for (const bool first : {true, false}) {
        core::Amf root(core::AmfKind::Array);
        root["version"] = 0;
        root["data"]["isFirstGameLoad"] = first;
        ASSERT_TRUE(root.saveToFile(logFile()));
        EXPECT_EQ(GameLoadLog::getGameLoadCount(), first ? 0 : 1);
        const core::Amf saved = readFile(logFile());
        EXPECT_FALSE(saved.get("data").hasKey("isFirstGameLoad"));
        EXPECT_EQ(saved.get("data").get("gameLoadCount").toInt(), first ? 0 : 1);
    }

    // The getter ignores the 9 because of the version. The setter then moves the file to version
    // 0, keeps the unrelated top-level "extra" and drops the flag.
    core::Amf other(core::AmfKind::Array);
    other["version"] = 2;
    other["data"]["gameLoadCount"] = 9;
    other["data"]["isFirstGameLoad"] = true;
    other["extra"] = "kept";
    ASSERT_TRUE(other.saveToFile(logFile()));
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 0);  // another version
    GameLoadLog::setGameLoadCount(5);
    const core::Amf saved = readFile(logFile());
    EXPECT_EQ(saved.get("version").toInt(), 0);
    EXPECT_EQ(saved.get("extra").toString(), "kept");
    EXPECT_FALSE(saved.get("data").hasKey("isFirstGameLoad"));
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 5);

    // An unreadable log counts as 0 and does not stop the setter from writing a usable one.
    writeRaw(logFile(), std::string("\x0A\x0B\x01\x0F", 4));
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 0);
    GameLoadLog::setGameLoadCount(1);
    EXPECT_EQ(GameLoadLog::getGameLoadCount(), 1);
}

TEST(LaunchArguments, ValuesAndLoginScreen) {
    setLaunchArguments("", "acc", "user");
    EXPECT_FALSE(hasLaunchLogin());
    setLaunchArguments("example.test", "", "user");
    EXPECT_TRUE(hasLaunchLogin());
    EXPECT_EQ(getLaunchGameDomain(), "example.test");
    EXPECT_EQ(getLaunchAccount(), "");
    EXPECT_EQ(getLaunchUser(), "user");
    setLaunchArguments("example.test", "acc", "");
    EXPECT_FALSE(hasLaunchLogin());

    // The setter counts from 1 and the getter from 0, so 3 reads back as 2. For -4 and 0 the
    // getter picks an index from 0 to 2 itself; after -4 the ten repeated reads show that the pick
    // is kept.
    setLoginScreenIndex(3);
    EXPECT_EQ(getLoginScreenIndex(), 2);
    EXPECT_EQ(getLoginScreenIndex(), 2);
    setLoginScreenIndex(-4);
    const int chosen = getLoginScreenIndex();
    EXPECT_GE(chosen, 0);
    EXPECT_LE(chosen, 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(getLoginScreenIndex(), chosen);
    setLoginScreenIndex(0);
    const int again = getLoginScreenIndex();
    EXPECT_GE(again, 0);
    EXPECT_LE(again, 2);
}

// This has to be the first getCacheRoot call in the process. Both folders are deleted first, and
// only the call that chooses the root makes them again.
TEST_F(SettingsTest, CacheRootIsTheWritableFolderWithItsFolders) {
    std::error_code ec;
    fs::remove_all(writable() + "settings", ec);
    fs::remove_all(writable() + "cache", ec);
    const std::string& root = getCacheRoot();
    EXPECT_EQ(root, writable());
    EXPECT_TRUE(fs::is_directory(writable() + "cache"));
    EXPECT_TRUE(fs::is_directory(writable() + "settings"));

    // Chosen once: a second call neither recomputes nor recreates.
    fs::remove_all(writable() + "cache", ec);
    // Comparing addresses shows that both calls return the same string object, so a held reference
    // stays good.
    EXPECT_EQ(&getCacheRoot(), &root);
    EXPECT_EQ(getCacheRoot(), writable());
    EXPECT_FALSE(fs::exists(writable() + "cache"));

    // The core file utilities write under it once the hook is installed, and only under it.
    installCacheRootHook();
    // writeFile answers the full path it wrote, here with the missing folder "x" made on the way.
    // A path that climbs out with ".." gives an empty string and leaves no file.
    EXPECT_EQ(Utils::writeFile("cache/x/y.bin", "abc", 3), writable() + "cache/x/y.bin");
    EXPECT_EQ(Utils::writeFile("../outside.bin", "abc", 3), "");
    EXPECT_FALSE(fs::exists(dataHome() + "/outside.bin"));
    // The hook is process-wide, so it is taken out again for the tests that follow.
    Utils::setCacheRootFunction(nullptr);
}

}  // namespace
