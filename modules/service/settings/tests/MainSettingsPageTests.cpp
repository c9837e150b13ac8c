// The general settings page: the stored "globalSettings" and its defaults, the option clicks, the
// sound, music and scale rows, and the chat language flags.

#include <gtest/gtest.h>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/location/GUIMainArea.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/service/settings/tests/SettingsTestSupport.h"

namespace qm::test {
namespace {

using Page = GUIMainSettingsPage;
using MainSettingsPageTest = SettingsTest;

// A reload must fill in each missing key without saving the object. The default volume is 1 of 10,
// which reaches the player as 0.1, although the page's own volume fields start at 10.
TEST_F(MainSettingsPageTest, NoStoredSettingsTakesTheDefaultsAndSendsTheTwoModes) {
    enterWorld();
    // Guards the premise: a key that is already stored would not take its default, and its mode
    // would not be sent.
    ASSERT_TRUE(data().m_globalSettings.isUndefined() || !data().m_globalSettings.hasKey("noHelmet"));
    window->reloadMainPage();
    flush();
    const std::pair<const char*, bool> defaults[] = {
        {"showLowHpAlert", true},       {"showBattleConfirm", true}, {"noHelmet", false},
        {"dropAutoUseItem", true},      {"noEventsPad", false},      {"noAutoObsDragon", true},
        {"showLocationPreloader", true}, {"hideQuestNote", false},   {"autoSelectTeamTab", true},
        {"mobileFightUi", false},       {"soundEnabled", true},      {"musicEnabled", true},
    };
    for (const auto& expected : defaults) {
        SCOPED_TRACE(expected.first);
        // The type is checked before the value, because toBool could also accept a number, as the
        // next test shows for the boxes.
        ASSERT_TRUE(isBoolean(stored(expected.first)));
        EXPECT_EQ(stored(expected.first).toBool(), expected.second);
    }
    EXPECT_EQ(stored("soundVolume").toInt(), 1);
    EXPECT_EQ(stored("musicVolume").toInt(), 1);
    const auto sentModes = modes();
    // The order of the two modes follows the Option enum, in which kNoHelmet comes before
    // kNoAutoObsDragon.
    ASSERT_EQ(sentModes.size(), 2u);
    EXPECT_EQ(sentModes[0].first, "noHelmet");
    EXPECT_TRUE(isBoolean(sentModes[0].second));
    EXPECT_FALSE(sentModes[0].second.toBool());
    EXPECT_EQ(sentModes[1].first, "noAutoObsDragon");
    EXPECT_TRUE(sentModes[1].second.toBool());
    // The defaults stay in memory; it takes a click to send the object to the server.
    EXPECT_TRUE(commands("storeCustomData").empty());
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.1f);
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getMusicVolume(), 0.1f);
}

TEST_F(MainSettingsPageTest, StoredValuesSetTheBoxesLeniently) {
    enterWorld();
    // Mixes numbers with booleans: 1 checks a box and 0 clears it. The keys left out, such as
    // "musicEnabled", take their defaults, so the music volume below is applied and not muted.
    data().m_globalSettings = object({{"noHelmet", 1}, {"hideQuestNote", true}, {"showLowHpAlert", 0},
                                      {"soundEnabled", false}, {"soundVolume", 15}, {"musicVolume", -2}});
    window->reloadMainPage();
    EXPECT_TRUE(page->getOptionBox(Page::kNoHelmet)->isChecked());
    // This box shows the negation of its key, so a stored true leaves it unchecked.
    EXPECT_FALSE(page->getOptionBox(Page::kHideQuestNote)->isChecked());
    EXPECT_FALSE(page->getOptionBox(Page::kShowLowHpAlert)->isChecked());
    // Stored keys are not sent again; the missing one is.
    ASSERT_EQ(modes().size(), 1u);
    EXPECT_EQ(modes()[0].first, "noAutoObsDragon");
    // Out-of-range volumes are applied as stored.
    EXPECT_FALSE(page->getSoundBox()->isChecked());
    // Disabled sound sends 0 to the player, while the page still remembers the stored 15.
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.f);
    EXPECT_EQ(page->getSoundVolume(), 15);
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getMusicVolume(), -0.2f);
    // The next click steps from the stored value into 0..10.
    click(page->getMusicMore());
    // The step comes before the clamp: -2 + 1 = -1, which is raised to 0. Clamping first would
    // have given 1.
    EXPECT_EQ(stored("musicVolume").toInt(), 0);
}

TEST_F(MainSettingsPageTest, OptionClicksStoreAndSave) {
    struct Case {
        int option;
        bool checkedAfter;
        const char* key;
        bool storedValue;
        const char* mode;  // sent with "setMode", or null
    };
    // The rows run in order on one page, so each starts from the state the last one left.
    // "hideQuestNote" defaults to false, so its box starts checked: the first click unchecks it
    // and stores true, the second restores both.
    const Case cases[] = {
        {Page::kHideQuestNote, false, "hideQuestNote", true, nullptr},
        {Page::kHideQuestNote, true, "hideQuestNote", false, nullptr},
        {Page::kNoHelmet, true, "noHelmet", true, "noHelmet"},
        {Page::kNoAutoObsDragon, false, "noAutoObsDragon", false, "noAutoObsDragon"},
        {Page::kMobileFightUi, true, "mobileFightUi", true, nullptr},
    };
    enterWorld();
    window->reloadMainPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the modes sent by the reload and the commands of the previous row, so the counts
        // below belong to this click alone.
        sent.clear();
        click(page->getOptionBox(c.option));
        EXPECT_EQ(page->getOptionBox(c.option)->isChecked(), c.checkedAfter);
        EXPECT_EQ(stored(c.key).toBool(), c.storedValue);
        const auto sentModes = modes();
        if (c.mode) {
            ASSERT_EQ(sentModes.size(), 1u);
            EXPECT_EQ(sentModes[0].first, c.mode);
            // The mode carries the same value that is stored under the key.
            EXPECT_EQ(sentModes[0].second.toBool(), c.storedValue);
        } else {
            EXPECT_TRUE(sentModes.empty());
        }
        const auto saves = commands("storeCustomData");
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].get("key").toString(), "globalSettings");
        // Looks inside the sent command, not just at the local data, to prove that the save was
        // made after the option had been changed.
        EXPECT_EQ(storedValue(saves[0]).get(c.key).toBool(), c.storedValue);
        // The whole object travels.
        EXPECT_TRUE(storedValue(saves[0]).hasKey("soundVolume"));
    }
}

TEST_F(MainSettingsPageTest, EventsPadOptionClosesThePadAtOnce) {
    enterWorld();
    window->reloadMainPage();
    auto pad = gui->getEventsPad();
    ASSERT_TRUE(pad);
    // Opens the pad first; otherwise finding it closed after the click would prove nothing.
    gui->refreshLocationStatus(true);
    ASSERT_TRUE(pad->isOpen());
    click(page->getOptionBox(Page::kNoEventsPad));
    EXPECT_TRUE(stored("noEventsPad").toBool());
    // No clearing is needed before this count, since a reload saves nothing.
    EXPECT_EQ(commands("storeCustomData").size(), 1u);
    EXPECT_FALSE(pad->isOpen());
    click(page->getOptionBox(Page::kNoEventsPad));
    // Unchecking the option brings the pad back without another refresh from the test.
    EXPECT_TRUE(pad->isOpen());
}

TEST_F(MainSettingsPageTest, FullScreenBoxWritesOnlyTheLocalFile) {
    enterWorld();
    window->reloadMainPage();
    sent.clear();
    click(page->getFullscreenBox());
    EXPECT_TRUE(LocalSettings::isFullscreen());
    // Covers modes as well as saves: the click sends no command of either kind.
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(data().m_globalSettings.hasKey("fullscreen"));
    click(page->getFullscreenBox());
    EXPECT_FALSE(LocalSettings::isFullscreen());
    // A stored flag checks the box at the next reload.
    LocalSettings::setFullscreen(true);
    window->reloadMainPage();
    // The last click left the box unchecked, so only the reload can have checked it.
    EXPECT_TRUE(page->getFullscreenBox()->isChecked());
}

TEST_F(MainSettingsPageTest, SoundRow) {
    enterWorld();
    window->reloadMainPage();
    int effects = 0;
    MusicPlayer::setEffectObserver([&effects](const std::string&) { ++effects; });
    sent.clear();
    click(page->getSoundLess());
    // The observer holds a reference to a local variable, so it must be removed before the test
    // returns.
    MusicPlayer::setEffectObserver(nullptr);
    // One step down from the default volume of 1.
    EXPECT_EQ(page->getSoundVolume(), 0);
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.f);
    // Volume 0 and switched off are separate states: the box stays checked and the row stays
    // usable.
    EXPECT_TRUE(page->getSoundBox()->isChecked());
    EXPECT_EQ(stored("soundVolume").toInt(), 0);
    ASSERT_EQ(commands("storeCustomData").size(), 1u);
    EXPECT_EQ(storedValue(commands("storeCustomData")[0]).get("soundVolume").toInt(), 0);

    click(page->getSoundMore());
    click(page->getSoundMore());
    // Two steps up from 0 give 2, and 2 / 10 = 0.2.
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.2f);
    // Unchecking: silent, the bar dimmed, its buttons inert.
    click(page->getSoundBox());
    EXPECT_FALSE(page->getSoundBox()->isChecked());
    EXPECT_FALSE(stored("soundEnabled").toBool());
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.f);
    EXPECT_EQ(page->getSoundBar()->getOpacity(), 127);
    EXPECT_FALSE(page->getSoundLess()->isInteractive());
    EXPECT_FALSE(page->getSoundMore()->isInteractive());
    click(page->getSoundBox());
    EXPECT_TRUE(page->getSoundBox()->isChecked());
    // The volume of 2 survived being switched off, so checking the box again brings back 0.2 and
    // not a default.
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getEffectsVolume(), 0.2f);
    EXPECT_EQ(page->getSoundBar()->getOpacity(), 255);
    EXPECT_TRUE(page->getSoundLess()->isInteractive());
    // "more" stops at 10.
    for (int i = 0; i < 12; ++i) click(page->getSoundMore());
    EXPECT_EQ(page->getSoundVolume(), 10);
}

TEST_F(MainSettingsPageTest, MusicRowSetsTheVolumeAndLeavesALoadingLocationAlone) {
    enterWorld();
    window->reloadMainPage();
    const auto area = gui->getAreaMap();
    ASSERT_TRUE(area);
    // The test depends on the map still loading; with a map already shown, the music checks below
    // would cover a different case.
    ASSERT_FALSE(area->isMapReady());
    // Forgets whatever was recorded while entering the world, so that later entries can only come
    // from the clicks.
    music.clear();
    click(page->getMusicLess());
    EXPECT_EQ(page->getMusicVolume(), 0);
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getMusicVolume(), 0.f);
    EXPECT_EQ(stored("musicVolume").toInt(), 0);
    EXPECT_EQ(commands("storeCustomData").size(), 1u);
    click(page->getMusicMore());
    // The volume goes 1, 0, 1, so the player ends at 0.1 again. Raising it from silence is the
    // moment when music could be started, which the next checks rule out.
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getMusicVolume(), 0.1f);
    // The location is not shown yet: it starts its own music then.
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(area->getMusicUrl().empty());
    // Switched off above 0: silent, the row inert.
    click(page->getMusicBox());
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getMusicVolume(), 0.f);
    EXPECT_FALSE(page->getMusicLess()->isInteractive());
    EXPECT_EQ(page->getMusicBar()->getOpacity(), 127);
}

TEST_F(MainSettingsPageTest, ScaleRow) {
    // Set before entering the world, because this test never reloads the page. The value lies
    // between two steps on purpose: step 5 stands for 50 + 5 * 5 = 75.
    LocalSettings::setScreenScale(77);
    enterWorld();
    EXPECT_EQ(page->getScaleStep(), 5);
    ASSERT_TRUE(page->getScaleBar()->getCaption());
    EXPECT_EQ(page->getScaleBar()->getCaption()->getText(), "75%");
    EXPECT_EQ(LocalSettings::getScreenScale(), 77);  // nothing written yet
    click(page->getScaleMore());
    // The click moves from step 5 to step 6, so 80 is written; the odd 77 is not carried along as
    // 82.
    EXPECT_EQ(LocalSettings::getScreenScale(), 80);
    EXPECT_EQ(page->getScaleBar()->getCaption()->getText(), "80%");
    click(page->getScaleLess());
    click(page->getScaleLess());
    // Two steps down from 6 give step 4, which is 50 + 4 * 5 = 70.
    EXPECT_EQ(LocalSettings::getScreenScale(), 70);
    EXPECT_TRUE(commands("storeCustomData").empty());
    // At the ends: redrawn, nothing written.
    LocalSettings::setScreenScale(100);
    // The page keeps its own step and does not read the file again, so it counts from step 4 and
    // reaches 10 with the sixth click.
    for (int i = 0; i < 6; ++i) click(page->getScaleMore());
    EXPECT_EQ(page->getScaleStep(), 10);
    // A marker no step can produce. The page already stands at step 10, so if the next click wrote
    // anything, 42 would turn into 100.
    LocalSettings::setScreenScale(42);
    click(page->getScaleMore());
    EXPECT_EQ(LocalSettings::getScreenScale(), 42);
    EXPECT_EQ(page->getScaleBar()->getCaption()->getText(), "100%");
}

TEST_F(MainSettingsPageTest, LanguageRowsOfTheConfiguration) {
    struct Case {
        const char* name;
        Langs langs;
        std::vector<std::string> boxes;
    };
    // With fewer than two languages there is nothing to choose, so no row is built. A repeated
    // code still gets its own flag, but only one box is recorded for it. Codes with a dot or a
    // slash fail isFlagCode and get no flag.
    const Case cases[] = {
        {"one language", {{"0", "en"}}, {}},
        {"none", {}, {}},
        {"a code twice", {{"0", "en"}, {"1", "de"}, {"2", "en"}}, {"en", "de"}},
        {"an unsafe code", {{"0", "en"}, {"1", "../x"}, {"2", "a/b"}, {"3", "ko"}}, {"en", "ko"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a freshly built page, so the previous interface is torn down before the
        // world is entered with the new languages.
        gui->setState(MainGUI::kStateTornDown);
        gui->rebuildRegistry();
        enterWorld(c.langs);
        // A failed ASSERT in a helper leaves only that helper, so the loop has to check for it
        // before using the page.
        if (HasFatalFailure()) return;
        const auto& row = page->getLanguageRow();
        if (c.boxes.empty()) {
            EXPECT_FALSE(row);
            EXPECT_FALSE(page->getLanguageBox("en"));
            continue;
        }
        ASSERT_TRUE(row);
        // The repeated code counts all three entries. The unsafe case has four entries, of which
        // two are refused, leaving two.
        const std::size_t flags = c.langs.size() - (std::string(c.name) == "an unsafe code" ? 2 : 0);
        EXPECT_EQ(row->getChildren().size(), flags);
        for (const std::string& code : c.boxes) EXPECT_TRUE(page->getLanguageBox(code)) << code;
        EXPECT_FALSE(page->getLanguageBox("../x"));
    }
}

TEST_F(MainSettingsPageTest, OnlyTheFirstFlagOfACodeReacts) {
    enterWorld({{"0", "en"}, {"1", "de"}, {"2", "en"}});
    const auto& row = page->getLanguageRow();
    ASSERT_TRUE(row);
    std::shared_ptr<GUIWidget> second;
    // Finds the duplicate by elimination: of the three flags, two are the recorded boxes for "en"
    // and "de", and the one left is the second "en".
    for (const auto& child : row->getChildren())
        if (child != page->getLanguageBox("en") && child != page->getLanguageBox("de")) second = child;
    ASSERT_TRUE(second);
    click(second);
    EXPECT_TRUE(sent.empty());
    click(page->getLanguageBox("en"));
    // The recorded box of the same code does react, so the silence above comes from the duplicate
    // and not from the language.
    ASSERT_EQ(modes().size(), 1u);
}

TEST_F(MainSettingsPageTest, FlagClicksSendTheLangsMask) {
    setSessionLanguage("ru");
    enterWorld({{"0", "en"}, {"1", "de"}, {"2", "ru"}, {"3", "xx"}}, {"xx"});
    // Slot 3 of the mode holds the language mask; 4 is the bit of "ru". The page does not follow
    // this direct write, hence the refresh.
    data().m_mode.setInt(3, 4);  // "ru"
    page->refreshLanguages();
    EXPECT_TRUE(page->getLanguageBox("ru")->isChecked());
    // The session language cannot be switched off by a click.
    EXPECT_FALSE(page->getLanguageBox("ru")->isInteractive());
    // Emptied so that the later check for a "langs" key can only find one written by the click.
    data().m_globalSettings = object({});
    sent.clear();

    click(page->getLanguageBox("de"));
    ASSERT_EQ(modes().size(), 1u);
    EXPECT_EQ(modes()[0].first, "langs");
    ASSERT_EQ(modes()[0].second.kind, core::AmfKind::Integer);
    // The bit of "de" is added to the mask: 4 | 2 = 6. The local mode takes the same value at
    // once.
    EXPECT_EQ(modes()[0].second.toInt(), 4 | 2);
    EXPECT_EQ(data().m_mode.getInt(3), 6);
    EXPECT_TRUE(commands("storeCustomData").empty());
    EXPECT_FALSE(data().m_globalSettings.hasKey("langs"));

    // Unchecking the chat's writing language switches it to the session language.
    auto chat = gui->getChatPanel();
    ASSERT_TRUE(chat);
    // Makes "de" the writing language while its flag is checked. Unchecking it clears the bit, 6
    // without 2 is 4, and the chat falls back to 4, the session language.
    chat->setChatLanguage(2);
    sent.clear();
    click(page->getLanguageBox("de"));
    EXPECT_EQ(modes().back().second.toInt(), 4);
    EXPECT_EQ(chat->getChatLanguage(), 4);

    // Unchecking a language the chat does not write in leaves the chat alone.
    click(page->getLanguageBox("en"));
    // Set between the two clicks, so that the second one unchecks "en" while the chat writes in 2.
    chat->setChatLanguage(2);
    click(page->getLanguageBox("en"));
    EXPECT_EQ(modes().back().second.toInt(), 4);
    EXPECT_EQ(chat->getChatLanguage(), 2);

    // A code without an enum value sends the mask unchanged and leaves the chat alone.
    sent.clear();
    click(page->getLanguageBox("xx"));
    click(page->getLanguageBox("xx"));
    ASSERT_EQ(modes().size(), 2u);
    // Both clicks send the mode, but with no bit for the code the mask stays at 4 whether the flag
    // is checked or not.
    EXPECT_EQ(modes()[0].second.toInt(), 4);
    EXPECT_EQ(modes()[1].second.toInt(), 4);
    EXPECT_EQ(chat->getChatLanguage(), 2);
}

}  // namespace
}  // namespace qm::test
