// The guest registration alert: its picture path from the faction, its frames per opening, its
// ribbon and the register action.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

// Fixture with two factions whose pictures have different paths, and a log of every picture path
// read. The tests use the log to tell a path that is merely known from a picture that was really
// loaded.
class GuestRegistrationWindowTest : public MainScreenRecordingFixture {
protected:
    void SetUp() override {
        MainScreenRecordingFixture::SetUp();
        qm::test::recordPictureReads([this](const std::string& path) { reads.push_back(path); });
        // The records are in place before the faction is set, because the picture path is looked
        // up from the faction through both tables: kind 1 leads to npc 11 and that to "one.png".
        setFactions({{1, 11}, {2, 12}}, {{11, "files/npcs/one.png"}, {12, "files/npcs/two.png"}});
        setKind(1);
    }
    void TearDown() override {
        window.reset();
        // The recording callback holds a pointer to this fixture, so it is removed before the
        // fixture is gone.
        qm::test::recordPictureReads(nullptr);
        World::getInstance()->setKinds(AmfLongMap<Template::Kind>());
        World::getInstance()->setNpcs(AmfLongMap<Npc>());
        MainScreenRecordingFixture::TearDown();
    }

    /// "kinds" (kind, npcId) and "npcs" (id, picture).
    static void setFactions(std::initializer_list<std::pair<int, int>> kinds,
                            std::initializer_list<std::pair<int, std::string>> npcs) {
        AmfLongMap<Template::Kind> kindRows;
        // Field 4 of a kind record holds the npc id, and field 3 of an npc record holds the
        // picture path.
        for (const auto& kind : kinds) kindRows[kind.first].m_fields.setInt(4, kind.second);
        AmfLongMap<Npc> npcRows;
        for (const auto& npc : npcs) npcRows[npc.first].m_fields[3] = npc.second;
        World::getInstance()->setKinds(std::move(kindRows));
        World::getInstance()->setNpcs(std::move(npcRows));
    }
    /// The player's faction changes (bus 106 on the next flush).
    static void setKind(int kind) {
        user()->setKind(kind);
        // The change is only queued by setKind(); flushing delivers it at once, so a test can
        // check the window on the next line.
        Model::getInstance()->flush();
    }
    void makeWindows() {
        // Building the registry again makes a new window, so it picks up the faction and the
        // records set up to that moment. A test that needs another starting faction sets it before
        // calling this.
        gui->rebuildRegistry();
        gui->refreshHud();
        window = gui->getGuestRegistrationWindow();
        ASSERT_TRUE(window);
    }
    /// The frames of the window that are its own content (not the title bar's).
    int ownFrames() const {
        // Counts the children that are the content, the ribbon or the picture frame. After
        // closing, these getters return null and match no child, so the count is 0; two sets left
        // in the window would show up in the child count instead.
        int n = 0;
        for (const auto& child : window->getChildren())
            n += child == window->getContent() || child == window->getRibbon() ||
                 child == window->getPictureFrame();
        return n;
    }

    std::vector<std::string> reads;
    std::shared_ptr<Modules::Login::Alert::GuestRegistrationWindow> window;
};

TEST_F(GuestRegistrationWindowTest, IsMadeClosedWithItsNameAndTheFactionsPicturePath) {
    makeWindows();
    EXPECT_EQ(window->getName(), "guestRegistrationWindow");
    EXPECT_EQ(window->getKind(), 0);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getPicturePath(), "files/npcs/one.png");
    EXPECT_FALSE(window->getContent());
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "files/npcs/one.png"), 0);  // read when shown
}

TEST_F(GuestRegistrationWindowTest, OpeningBuildsOneSetOfFramesAndClosingDropsThem) {
    makeWindows();
    gui->openGuestRegistrationWindow();
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(ownFrames(), 3);
    EXPECT_FALSE(window->isCloseButtonVisible());
    EXPECT_TRUE(window->isReleaseWithoutPress());
    EXPECT_TRUE(window->getPictureFrame()->isClippingY());
    EXPECT_FALSE(window->getPictureFrame()->isClippingX());
    ASSERT_TRUE(window->getPicture());
    EXPECT_EQ(window->getPicture()->getPath(), "files/npcs/one.png");
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "files/npcs/one.png"), 1);
    // The total while open is kept for comparison: closing must remove exactly three children, and
    // opening again must come back to the same total, so repeated openings do not pile up frames.
    const int children = window->getChildCount();

    window->close();
    EXPECT_EQ(ownFrames(), 0);
    EXPECT_FALSE(window->getContent());
    EXPECT_FALSE(window->getRibbon());
    EXPECT_FALSE(window->getPictureFrame());
    EXPECT_EQ(window->getChildCount(), children - 3);

    gui->openGuestRegistrationWindow();
    EXPECT_EQ(ownFrames(), 3);
    EXPECT_EQ(window->getChildCount(), children);
}

TEST_F(GuestRegistrationWindowTest, AFactionChangeWhileOpenChangesThePathNotTheShownPicture) {
    makeWindows();
    gui->openGuestRegistrationWindow();
    // The sprite on show is held across the change, so the test sees that this very object keeps
    // its old path. The new path is used when the window is opened again.
    auto picture = window->getPicture();
    setKind(2);
    EXPECT_EQ(window->getPicturePath(), "files/npcs/two.png");
    EXPECT_EQ(picture->getPath(), "files/npcs/one.png");
    window->close();
    gui->openGuestRegistrationWindow();
    EXPECT_EQ(window->getPicture()->getPath(), "files/npcs/two.png");
}

TEST_F(GuestRegistrationWindowTest, AWindowOpenedBeforeTheFactionWasKnownShowsItsPictureWhenItIs) {
    // Faction 0 has no record, so the window starts with an empty path and opens with an empty
    // picture. Unlike a window already showing a picture, this one has to fill it in as soon as
    // the faction arrives, and read the file once.
    setKind(0);
    makeWindows();
    EXPECT_EQ(window->getPicturePath(), "");
    gui->openGuestRegistrationWindow();
    EXPECT_EQ(window->getPicture()->getPath(), "");
    setKind(2);
    EXPECT_EQ(window->getPicture()->getPath(), "files/npcs/two.png");
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "files/npcs/two.png"), 1);
}

TEST_F(GuestRegistrationWindowTest, AMissingKindOrNpcRecordKeepsThePreviousPath) {
    makeWindows();
    // The tables are replaced after the window has its path, so each lookup breaks at a different
    // point: kind 3 is absent from the first table, while kind 2 is found but points to npc 99,
    // which the second table lacks.
    setFactions({{1, 11}, {2, 99}}, {{11, "files/npcs/one.png"}});
    setKind(3);  // no "kinds" record
    EXPECT_EQ(window->getPicturePath(), "files/npcs/one.png");
    setKind(2);  // its "npcs" record is missing
    EXPECT_EQ(window->getPicturePath(), "files/npcs/one.png");
}

TEST_F(GuestRegistrationWindowTest, TheRibbonCaptionIsUpperCasedWithoutALocale) {
    const char* lang = std::getenv("LANG");
    // The value is copied before the variable is removed, since the pointer from getenv() may not
    // stay valid after the environment changes.
    const std::string savedLang = lang ? lang : "";
    unsetenv("LANG");
    // The plain "C" locale does not convert Cyrillic letters, so the upper-case caption has to
    // come from the code's own conversion and not from the system's.
    std::setlocale(LC_ALL, "C");
    makeWindows();
    gui->openGuestRegistrationWindow();
    if (!savedLang.empty()) setenv("LANG", savedLang.c_str(), 1);
    auto ribbon = window->getRibbon();
    ASSERT_TRUE(ribbon);
    ASSERT_EQ(ribbon->getChildCount(), 2);
    // The ribbon's background is child 0 and the caption child 1, so the text is drawn over it.
    EXPECT_TRUE(std::dynamic_pointer_cast<GUIBatchSprite>(ribbon->getChildAt(0)));
    auto caption = std::dynamic_pointer_cast<GUILabel>(ribbon->getChildAt(1));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getStoredText(), "ЗАРЕГИСТРИРУЙТЕСЬ");
}

TEST_F(GuestRegistrationWindowTest, RegisterSetsTheLoginFrameFlagAndSendsTheScreenItsRestartAction) {
    // A screen that only notes the events it gets. The override does not pass them to the base
    // class, so the restart action is recorded and not carried out.
    struct RecordingScreen : MainGUI {
        void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) override {
            received.push_back({sender, eventId, code});
        }
        struct Received {
            GUIWidget* sender;
            int id;
            int code;
        };
        std::vector<Received> received;
    };
    auto screen = std::make_shared<RecordingScreen>();
    screen->init();
    // The action is static and has no window to start from, so the recording screen is made the
    // world's current one before it is called.
    World::getInstance()->setMainGUI(screen);
    Modules::Login::Alert::GuestRegistrationWindow::onRegister();
    EXPECT_TRUE(screen->getLoginFrameFlag());
    EXPECT_TRUE(screen->received.empty());  // delivered by the screen's own update
    screen->update(0.1f);
    ASSERT_EQ(screen->received.size(), 1u);
    // The event has no sending widget; the screen has to recognise the action by its id and code
    // alone.
    EXPECT_EQ(screen->received[0].sender, nullptr);
    EXPECT_EQ(screen->received[0].id, -151);
    EXPECT_EQ(screen->received[0].code, 323);
    // The fixture's own screen is put back so that the teardown finds the one it set up.
    World::getInstance()->setMainGUI(gui);
}

}  // namespace
}  // namespace qm::test
