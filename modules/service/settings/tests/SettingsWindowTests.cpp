// The settings window on the main screen: its title bar, the pages, the reloads it passes on and
// the width rule of the settings check boxes; row 167 of the main screen.

#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/service/settings/tests/SettingsTestSupport.h"
#include "tests/support/TempDataHome.h"

namespace qm::test {
namespace {

// Checks the settings window as a whole: its titles and pages, the module its title button opens,
// and how language refreshes and mode changes reach the main page. Cases that need the window call
// enterWorld(), which makes it and fills the fixture's window and page; a session language is set
// before that. The environment is registered during static initialisation, so GoogleTest sets it
// up before the first case, and GoogleTest owns the object.
[[maybe_unused]] const auto* g_dataHome = ::testing::AddGlobalTestEnvironment(new TempDataHome);

using SettingsWindowTest = SettingsTest;

TEST_F(SettingsWindowTest, TitleBarVersionLineAndPages) {
    enterWorld();
    EXPECT_EQ(window->getName(), "settings");
    EXPECT_EQ(window->getKind(), 3);  // the ribbon and the title panel
    ASSERT_TRUE(window->getSuperTitleLabel());
    EXPECT_EQ(window->getSuperTitleLabel()->getText(), Utils::toUpper("Настройки (3.8.9 64b)"));
    auto title = std::dynamic_pointer_cast<GUILabel>(window->getTitleWidget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Игровые настройки");
    ASSERT_TRUE(window->getSheet());
    // An ASSERT, because the lines below index both pages.
    ASSERT_EQ(window->getSheet()->getPageCount(), 2);
    EXPECT_EQ(window->getSheet()->getPage(0), std::static_pointer_cast<GUIPropertyPage>(window->getMainPage()));
    EXPECT_EQ(window->getSheet()->getPage(1),
              std::static_pointer_cast<GUIPropertyPage>(window->getNetworkPage()));
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getSheet()->getPage(0));
    EXPECT_EQ(window->getMainPage()->getTitle(), "Общие настройки");
    EXPECT_EQ(window->getNetworkPage()->getTitle(), "Настройки сети");
    EXPECT_TRUE(window->hasFlags(GUIWidget::kFlagExclusive));
    EXPECT_FALSE(window->isHelpEnabled());
}

TEST_F(SettingsWindowTest, BugReportButtonOpensItsModuleAndTheWindowStaysOpen) {
    enterWorld();
    // Recording starts before the window is opened, so the single event counted below also shows
    // that gui->openModule() posts none itself.
    BusRecorder opened({BusEvent::kOpenModule});
    gui->openModule("settings", EventParams());
    flush();
    ASSERT_TRUE(window->isOpen());
    auto button = window->getTitleButton(0);
    ASSERT_TRUE(button);
    button->getAction()();
    flush();
    ASSERT_EQ(opened.count(BusEvent::kOpenModule), 1u);
    const EventParams params = opened.of(BusEvent::kOpenModule).front();
    EXPECT_EQ(boost::any_cast<std::string>(params.at("module")), "bugReportWindow");
    // "module" is the only parameter passed on.
    EXPECT_EQ(params.size(), 1u);
    EXPECT_TRUE(window->isOpen());
}

TEST_F(SettingsWindowTest, CallsBeforeInitDoNothing) {
    enterWorld();
    // Constructed but never initialised, so it has no pages to pass the calls to.
    auto bare = std::make_shared<GUIGlobalSettings>();
    bare->reloadMainPage();
    bare->refreshLanguages(true);
    EXPECT_FALSE(bare->getMainPage());
    EXPECT_TRUE(sent.empty());
    // ModeChangedReloadsThePageAndChecksTheFlags finds this key after a real reload; its absence
    // here shows that nothing was reloaded.
    EXPECT_FALSE(data().m_globalSettings.hasKey("noHelmet"));
}

TEST_F(SettingsWindowTest, RefreshLanguagesIgnoresTheFirstLoginFlag) {
    setSessionLanguage("en");
    enterWorld();
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        data().m_mode.setInt(3, 2);  // "de"
        // Unchecked by hand in each round, so the refresh has to check it again whatever the flag
        // says.
        page->getLanguageBox("de")->setChecked(false);
        window->refreshLanguages(first);
        EXPECT_TRUE(page->getLanguageBox("de")->isChecked());
        // "en" is the session language, yet its box follows the mask alone: 2 has the "de" bit and
        // not bit 1.
        EXPECT_FALSE(page->getLanguageBox("en")->isChecked());
    }
}

TEST_F(SettingsWindowTest, CheckBoxWidthFillsTwoColumns) {
    const float s = scaleToScreen(1.f);
    for (int width : {1000, 600}) {
        SCOPED_TRACE(width);
        // At scale 1 a width of 600 gives (600 - 160) / 2 = 220 for each column.
        EXPECT_FLOAT_EQ(settingsCheckBoxWidth(width), (static_cast<float>(width) - 160.f * s) * 0.5f);
    }
    // A fixed number holds only at scale 1; it keeps the test from merely repeating the formula.
    if (s == 1.f) EXPECT_FLOAT_EQ(settingsCheckBoxWidth(1000), 420.f);
}

TEST_F(SettingsWindowTest, ModeChangedReloadsThePageAndChecksTheFlags) {
    setSessionLanguage("ru");
    enterWorld();
    // enterWorld() gives "en", "de" and "ru" the bits 1, 2 and 4, so the mask 5 leaves out "de".
    data().m_mode.setInt(3, 1 | 4);  // "en", "ru"
    // Entering the world may already have loaded the page, so only the increase is compared.
    const int reloads = window->getMainPageReloads();
    Model::getInstance()->post(BusEvent::kModeChanged, {{"mode", data().m_mode}, {"veryFirstLogin", true}});
    flush();
    EXPECT_EQ(window->getMainPageReloads(), reloads + 1);
    EXPECT_TRUE(data().m_globalSettings.hasKey("noHelmet"));
    EXPECT_TRUE(page->getLanguageBox("en")->isChecked());
    EXPECT_TRUE(page->getLanguageBox("ru")->isChecked());
    EXPECT_FALSE(page->getLanguageBox("de")->isChecked());
    // The session language's own flag cannot be unchecked.
    EXPECT_FALSE(page->getLanguageBox("ru")->isInteractive());
    EXPECT_TRUE(page->getLanguageBox("en")->isInteractive());
}

}  // namespace
}  // namespace qm::test
