// Platform services: device identity, language, launch values through the shell, screen metrics
// and the support identifier.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/director/CCDirector.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"

namespace {

// Stands in for the running program's shell and records what Platform passes on. launchToken
// returns a reference to the member, so clearing the token through Platform empties this very
// string. The cursor starts at -100, a value the tests never set, so an unforwarded call shows.
class FakeShell : public Platform::Shell {
public:
    std::string& launchToken() override { return token; }
    const std::string& launchLanguage() const override { return language; }
    void setCursor(int kind) override { cursor = kind; }
    void requestQuit() override { quitRequested = true; }

    std::string token;
    std::string language;
    int cursor = -100;
    bool quitRequested = false;
};

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    // Takes the three values in the order of kNames. A null pointer unsets the variable, while an
    // empty string sets it to empty; the two are separate cases for the language lookup. All old
    // values are saved before the first one is changed.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The flag keeps "was not set" apart from "was set to an empty string", so the
            // destructor can restore either exactly.
            m_saved.push_back(value ? std::make_pair(true, std::string(value))
                                    : std::make_pair(false, std::string()));
        }
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    // Runs at the end of the enclosing block, so consecutive blocks in a test do not see each
    // other's locale. Saved entries match kNames by index.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < 3; ++i) {
            if (m_saved[i].first)
                setenv(kNames[i], m_saved[i].second.c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<bool, std::string>> m_saved;
};

}  // namespace

TEST(PlatformIdentity, FixedValuesAndAStableDeviceId) {
    EXPECT_EQ(Platform::getDeviceType(), "desktop");
    EXPECT_EQ(Platform::getDeviceModel(), "win32 device");
    EXPECT_EQ(Platform::getAppVersion(), "3.8.9");
    EXPECT_EQ(Platform::getVendorId(), "");

    // The identifier is lowercase hexadecimal with an even number of digits, at least 12, so it
    // stands for six or more whole bytes. A second call must give the same one.
    const std::string id = Platform::getDeviceId();
    ASSERT_GE(id.size(), 12u);
    EXPECT_EQ(id.size() % 2, 0u);
    for (char c : id)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << id;
    EXPECT_EQ(Platform::getDeviceId(), id);
}

// Only the language part before the underscore decides, in either letter case. Ukrainian and
// Belarusian map to "ru", Chinese to "ch", and a language outside the table to "en". "de_CH" must
// therefore give "de" and not be caught by its country part.
TEST(PlatformLanguage, LocaleNamesMapAsTheWindowsLanguagesDo) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"uk_UA.UTF-8", "ru"},
        {"be_BY", "ru"},       {"zh_CN.UTF-8", "ch"},
        {"zh_TW", "ch"},       {"de_CH.UTF-8", "de"},
        {"de", "de"},          {"ko_KR.UTF-8", "ko"},
        {"ja_JP.eucJP", "ja"}, {"en_US.UTF-8", "en"},
        {"fr_FR", "en"},       {"C", "en"},
        {"POSIX", "en"},       {"", "en"},
        {"RU_ru", "ru"},       {"sr_RS@latin", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::languageFromLocaleName(c.locale), c.code) << c.locale;
}

TEST(PlatformLanguage, EnvironmentOrderLaunchOverrideAndSupportedLanguages) {
    {
        LocaleEnvironment env("de_DE.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8");
        EXPECT_EQ(Platform::getSystemLanguage(), "de");  // LC_ALL first
    }
    {
        LocaleEnvironment env(nullptr, "ru_RU.UTF-8", "ja_JP.UTF-8");
        EXPECT_EQ(Platform::getSystemLanguage(), "ru");
    }
    {
        LocaleEnvironment env("", nullptr, "zh_CN.UTF-8");  // an empty variable is skipped
        EXPECT_EQ(Platform::getSystemLanguage(), "ch");
        // The system language and the language in use can differ: "ch" is not in the supported
        // list, so texts and paths fall back to English, while isCjkLanguage still follows the
        // system language.
        EXPECT_EQ(getCurrentLanguage(), "en");  // "ch" is not supported
        EXPECT_TRUE(Platform::isCjkLanguage());
        EXPECT_EQ(getLocalePath("strings.amf"), "static/data/locale_en/strings.amf");
    }
    {
        LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(Platform::getSystemLanguage(), "en");
        EXPECT_FALSE(Platform::isCjkLanguage());

        FakeShell shell;
        shell.language = "ru";  // "lang=" on the command line wins over the locale
        Platform::setShell(&shell);
        EXPECT_EQ(Platform::getSystemLanguage(), "ru");
        EXPECT_EQ(getDeviceLanguage(), "ru");
        EXPECT_EQ(getCurrentLanguage(), "ru");
        // The shell is a local object and Platform keeps using the pointer it was given, so it is
        // detached before the block ends.
        Platform::setShell(nullptr);
    }
    EXPECT_EQ(getSupportedLanguages(), (std::vector<std::string>{"en", "de", "ru", "ja", "ko"}));
}

TEST(PlatformShell, LaunchTokenCursorAndQuitGoThroughTheShell) {
    // Without a shell the token reads as empty and the other two calls must simply return.
    EXPECT_EQ(Platform::getLaunchToken(), "");  // no shell: nothing
    Platform::setCursor(1);
    Platform::quit();

    FakeShell shell;
    shell.token = "abc";
    Platform::setShell(&shell);
    EXPECT_EQ(Platform::getLaunchToken(), "abc");
    Platform::clearLaunchToken();
    EXPECT_EQ(shell.token, "");
    Platform::setCursor(2);
    EXPECT_EQ(shell.cursor, 2);
    Platform::quit();  // a request, not an immediate exit
    EXPECT_TRUE(shell.quitRequested);
    Platform::setShell(nullptr);
}

TEST(PlatformScreen, ScaleFactorIsComputedOnceFromTheWindow) {
    // The factor is cached, so the window size is set first and the reset then makes the next call
    // compute from it.
    auto director = cocos2d::CCDirector::getInstance();
    director->setWinSize(cocos2d::CCSize(1600.f, 900.f));
    resetScreenScaleFactor();
    // 0.75 until the launch applies the stored setting (other tests here may have applied it).
    const float s = LocalSettings::getScreenScaleFraction();
    // The smaller of the two ratios wins: 900 / 1548.8 = 0.581 is below 1600 / 2499.2 = 0.640.
    // With a fraction of 0.75 the factor is 0.4358, so 100 scales to 43.58.
    EXPECT_NEAR(getScreenScaleFactor(), 900.f * s / 1548.8f, 1e-6);  // height-bound
    EXPECT_NEAR(scaleToScreen(100.f), 100.f * 900.f * s / 1548.8f, 1e-4);
    if (s == 0.75f) {
        EXPECT_NEAR(scaleToScreen(100.f), 43.58f, 0.01f);
    }
    // Half and third come from the plain window height of 900, without the scale factor.
    EXPECT_EQ(getHalfScreenHeight(), 450);
    EXPECT_EQ(getThirdScreenHeight(), 300);

    director->setWinSize(cocos2d::CCSize(3000.f, 3000.f));  // a later resize keeps the factor
    EXPECT_NEAR(getScreenScaleFactor(), 900.f * s / 1548.8f, 1e-6);
    resetScreenScaleFactor();
    // For a square window the width ratio is the smaller one, 3000 / 2499.2 = 1.200 against 3000 /
    // 1548.8 = 1.937.
    EXPECT_NEAR(getScreenScaleFactor(), 3000.f * s / 2499.2f, 1e-6);  // width-bound now
    // Drops the factor of this window so that a later test computes its own.
    resetScreenScaleFactor();
}

TEST(PlatformServices, SupportIdJoinsShardAndServer) {
    // With no sources installed both halves are empty and only the joining dot remains.
    EXPECT_EQ(getSupportIdNumber(), ".");
    setSupportIdSources([] { return std::string("north"); }, [] { return std::string("s12"); });
    EXPECT_EQ(getSupportIdNumber(), "north.s12");
    setSupportIdSources(nullptr, nullptr);
}
