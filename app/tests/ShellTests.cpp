// The desktop shell's command line, cursor requests and input translation, in process (the
// shell object is driven directly; SDL's video subsystem runs on the test display).

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "app/DesktopApp.h"
#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/CacheRoot.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/LocalSettings.h"
#include "net/curl/CurlClient.h"
#include "tests/support/TempDataHome.h"

namespace {

// GoogleTest runs this set-up once, before the first test of the program. The base class goes
// first, and only then is the settings folder created.
class ShellEnvironment : public qm::test::TempDataHome {
public:
    void SetUp() override {
        TempDataHome::SetUp();
        Platform::setResourcePath(Platform::getExecutableFolder());
        // Called for its effect alone, on the thread that runs the tests; TypedTextIsNeverLogged
        // drains this same queue.
        MainThreadQueue::getInstance();
        getCacheRoot();  // creates the settings folder
    }
};

// Registered during static initialisation, because an environment has to be known before the tests
// start. GoogleTest takes ownership of the object, so nothing here may delete it; the variable
// only gives the call a place at namespace scope.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

// A shell whose arguments are the given words (argument 0 is the program).
std::unique_ptr<DesktopApp> shellWith(std::vector<std::string> words) {
    // The program's name shifts the caller's words up by one, so the first word given is argument
    // 1. The insertion has to come before the pointers are taken, since it can move the strings.
    words.insert(words.begin(), "/opt/quillmoor/quillmoor");
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(&word[0]);
    auto shell = std::make_unique<DesktopApp>();
    // The strings and the pointer array die when this function returns, while the tests query the
    // shell afterwards, so the shell must not hold on to these pointers. The array has no closing
    // null: the count is its only bound.
    shell->setArguments(static_cast<int>(argv.size()), argv.data());
    return shell;
}

// Records every bus event delivered to the listened ids.
class Recorder : public EventListener {
public:
    explicit Recorder(std::vector<int> ids) {
        for (int id : ids) Model::getInstance()->addListener(id, this);
    }
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        events.emplace_back(eventId, params);
    }
    std::vector<int> ids() const {
        std::vector<int> result;
        for (const auto& e : events) result.push_back(e.first);
        return result;
    }
    // One list for all ids, in the order of delivery, so a test can check how events of different
    // kinds interleave and then reach the parameters by position. The parameters are copied, as
    // they are read after the delivery has ended.
    std::vector<std::pair<int, EventParams>> events;
};

SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event event;
    // SDL_Event is a union, and whatever is not set below would be indeterminate without this.
    SDL_zero(event);
    event.type = type;
    event.key.keysym.scancode = scancode;
    // Derived from the scancode through SDL's current key map, so the two fields agree as they
    // would in a real event.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    return event;
}

// x and y are window coordinates, before the shell's scale is applied.
SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.clicks = clicks;
    return event;
}

}  // namespace

TEST(ShellCommandLine, WindowSizesFromOptionsAndDesktop) {
    // The saved setting alone can ask for full screen, as the end of this test shows, so it is
    // switched off before the rows that expect a window.
    LocalSettings::setFullscreen(false);
    const struct {
        std::vector<std::string> words;
        bool fullscreen;
        int width, height;  // after clamping, on a 1600 x 900 desktop
    } cases[] = {
        {{}, false, 1120, 720},
        {{"-width", "800", "-height", "600"}, false, 800, 600},
        {{"--w=800,--h=600"}, false, 800, 600},
        {{"--w=800;", "--h=600"}, false, 800, 600},
        {{"-height", "600", "-width"}, false, 1120, 600},  // no value after "-width": the default
        {{"-width", "50", "-height", "-3"}, false, 100, 100},
        {{"-width", "99999", "-height", "abc"}, false, 1600, 720},
        {{"-fullscreen"}, true, 1600, 900},
        {{"-fullscreen", "-width", "1024"}, true, 1024, 900},
        {{"x-fullscreen", "-Width", "800"}, false, 1120, 720},  // exact matches only
    };
    for (const auto& c : cases) {
        auto shell = shellWith(c.words);
        const DesktopApp::WindowRequest request = shell->readWindowRequest(1600, 900);
        EXPECT_EQ(request.fullscreen, c.fullscreen) << shell->getCommandLine();
        // The request is clamped here, between 100 and the desktop's side. A width of 99999 ends
        // at 1600, and 50 and -3 both end at 100; "abc" gives the default 720 and not 100, so an
        // unreadable number is not taken as zero.
        EXPECT_EQ(DesktopApp::clampSide(request.width, 1600, 100), c.width) << shell->getCommandLine();
        EXPECT_EQ(DesktopApp::clampSide(request.height, 900, 100), c.height) << shell->getCommandLine();
    }

    LocalSettings::setFullscreen(true);  // full screen from the settings file
    const DesktopApp::WindowRequest fromSettings = shellWith({})->readWindowRequest(1600, 900);
    EXPECT_TRUE(fromSettings.fullscreen);
    EXPECT_EQ(fromSettings.width, 1600);
    // The setting outlives this test, and later ones in the process would start in full screen.
    LocalSettings::setFullscreen(false);
}

TEST(ShellCommandLine, TextArgumentsAndLaunchValues) {
    auto shell = shellWith({"a", "b c", "-width"});
    // The words are joined with a blank after each, the last included, so the line no longer shows
    // that "b c" was a single argument.
    EXPECT_EQ(shell->getCommandLine(), "/opt/quillmoor/quillmoor a b c -width ");
    EXPECT_EQ(shell->findArgument("-width"), 3);
    // Only a whole argument matches, so "b" does not find "b c". Zero means not found, and the
    // program's own name gives zero too, which leaves 1 as the first real position.
    EXPECT_EQ(shell->findArgument("b"), 0);
    EXPECT_EQ(shellWith({})->findArgument("/opt/quillmoor/quillmoor"), 0);

    shell = shellWith({"--account=acc", "--user=u1,--game_domain=game.example", "--splash=2"});
    shell->readLaunchArguments();
    EXPECT_EQ(getLaunchAccount(), "acc");
    EXPECT_EQ(getLaunchUser(), "u1");
    EXPECT_EQ(getLaunchGameDomain(), "game.example");
    // The option counts from one and the index from zero: 2 becomes 1.
    EXPECT_EQ(getLoginScreenIndex(), 1);

    // The CA bundle: absent leaves the system store; present, its whole argument is the path.
    shellWith({"--game_domain=127.0.0.1:8443"})->readLaunchArguments();
    EXPECT_EQ(Varnok::Network::CurlClient::getCaFile(), "");
    // The path holds a blank and a comma on purpose: a comma ends the user's value above, but must
    // not cut this one.
    const std::string caPath = qm::test::TempDataHome::folder() + "/dev ca, local.pem";
    shellWith({"--game_domain=127.0.0.1:8443", "--ca_file=" + caPath, "--splash=2"})->readLaunchArguments();
    EXPECT_EQ(Varnok::Network::CurlClient::getCaFile(), caPath);
    EXPECT_EQ(getLaunchGameDomain(), "127.0.0.1:8443");
    // The path is static and outlives the shell that read it, so it is reset for the tests that
    // follow.
    Varnok::Network::CurlClient::setCaFile("");

    // The token is read from the joined line, across the border between arguments, up to the
    // semicolon; the blanks around it are dropped.
    shell = shellWith({"token=", " t0k3n ", ";lang=de"});
    shell->readLaunchTokenAndLanguage();
    EXPECT_EQ(shell->launchToken(), "t0k3n");
    EXPECT_EQ(shell->launchLanguage(), "de");
    Platform::setShell(shell.get());
    EXPECT_EQ(Platform::getLaunchToken(), "t0k3n");
    EXPECT_EQ(Platform::getSystemLanguage(), "de");
    // Clearing through Platform empties the shell's own copy, as the next check shows.
    Platform::clearLaunchToken();
    EXPECT_EQ(shell->launchToken(), "");
    // Has to come before the assignment below, which destroys the shell that Platform points to.
    Platform::setShell(nullptr);

    shell = shellWith({"token=abc", "more"});  // the blank does not end a token
    shell->readLaunchTokenAndLanguage();
    EXPECT_EQ(shell->launchToken(), "abc more");
    EXPECT_EQ(shell->launchLanguage(), "");
}

TEST(ShellCommandLine, LoggedCommandLineHidesTokenAccountAndUser) {
    const struct {
        const char* line;
        const char* logged;
    } cases[] = {
        {"q -width 800 ", "q -width 800 "},
        {"q token=secret;lang=ru ", "q token=********;lang=ru "},
        {"q token=secret more ", "q token=********"},  // runs to the end like the reader
        {"q --account=me@example.org --user=42,--splash=1 ",
         "q --account=******** --user=********,--splash=1 "},
        {"q --user=[(a b;c)] x ", "q --user=******** x "},
        {"q token=;lang=ru ", "q token=;lang=ru "},
    };
    // A mask has eight asterisks whatever the length of the value, so "42" and a mail address look
    // alike. A bracketed value is hidden whole, with the blank and semicolon inside it, and an
    // empty token gets no mask.
    for (const auto& c : cases) EXPECT_EQ(DesktopApp::maskCommandLine(c.line), c.logged) << c.line;
    EXPECT_EQ(DesktopApp::windowTitle(), "Quillmoor (3.8.9 64b)");
}

TEST(ShellCursor, APositiveRequestWinsOverTheArrowInOneFrame) {
    // One shell serves all four frames, because the third checks that the cursor shown by the
    // second is kept.
    DesktopApp shell;
    shell.beginCursorFrame();
    shell.setCursor(1);
    shell.setCursor(0);
    shell.applyCursor(false);
    EXPECT_EQ(shell.getShownCursor(), 1);

    shell.beginCursorFrame();
    shell.setCursor(0);
    shell.setCursor(2);
    shell.applyCursor(false);
    EXPECT_EQ(shell.getShownCursor(), 2);

    shell.beginCursorFrame();  // nobody asks: the cursor stays
    shell.applyCursor(false);
    EXPECT_EQ(shell.getShownCursor(), 2);

    // The arrow wins when it is the only request of its frame. If the 2 asked for earlier were
    // still counted, the arrow would lose here.
    shell.beginCursorFrame();
    shell.setCursor(0);
    shell.applyCursor(false);
    EXPECT_EQ(shell.getShownCursor(), 0);
}

// Each test gets a shell of its own, while the video subsystem is started once for the whole
// suite. Posted events reach a recorder only at flush(), so a check made before it sees just what
// was delivered at once.
class ShellInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test display refuses connections for a moment while it resets after a client left.
        int result = -1;
        // Up to 100 attempts with 100 ms between them, so a display that never answers fails the
        // suite after roughly ten seconds of waiting.
        for (int attempt = 0; attempt < 100 && result != 0; ++attempt) {
            result = SDL_InitSubSystem(SDL_INIT_VIDEO);
            if (result != 0) SDL_Delay(100);
        }
        ASSERT_EQ(result, 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void flush() { Model::getInstance()->flush(); }
    DesktopApp shell;
};

TEST_F(ShellInput, CtrlVPostsTheClipboardTextAndOtherShortcuts) {
    // The clipboard belongs to SDL's video subsystem, which the suite has started by now.
    ASSERT_EQ(SDL_SetClipboardText("pasted text"), 0) << SDL_GetError();
    Recorder recorder({BusEvent::kKeyUp, BusEvent::kKeyDown, BusEvent::kEscape, BusEvent::kPaste,
                       BusEvent::kCopy, BusEvent::kLogWindowShortcut});
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_V, KMOD_LCTRL));
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_C, KMOD_RCTRL));
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_L, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT));
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_L, KMOD_LCTRL));
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_V, KMOD_NONE));
    shell.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE, KMOD_NONE));
    EXPECT_TRUE(recorder.events.empty());  // posted: delivered at the flush
    flush();
    // Six key events give seven bus events. The three shortcuts replace their key-down; Ctrl+L
    // without Alt and Shift is a plain key-down, like V alone; releasing Escape gives kEscape and
    // then kKeyUp.
    EXPECT_EQ(recorder.ids(), (std::vector<int>{BusEvent::kPaste, BusEvent::kCopy,
                                                BusEvent::kLogWindowShortcut, BusEvent::kKeyDown,
                                                BusEvent::kKeyDown, BusEvent::kEscape, BusEvent::kKeyUp}));
    EXPECT_EQ(boost::any_cast<std::string>(recorder.events[0].second.at("text")), "pasted text");
    // The key code carried is the scancode, as an int. any_cast throws on another type, so these
    // lines also fix the types that listeners rely on.
    EXPECT_EQ(boost::any_cast<int>(recorder.events[3].second.at("keyCode")), SDL_SCANCODE_L);
    EXPECT_EQ(boost::any_cast<SDL_Event>(recorder.events[4].second.at("event")).key.keysym.scancode,
              SDL_SCANCODE_V);
}

TEST_F(ShellInput, ReturnRunsEnterEventsAtOnceOnlyWithoutModifiers) {
    Recorder recorder(
        {BusEvent::kKeyUp, BusEvent::kKeyDown, BusEvent::kEnterReleased, BusEvent::kEnterPressed});
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE));
    EXPECT_EQ(recorder.ids(), std::vector<int>{BusEvent::kEnterPressed});  // at once, ahead of the posted 3
    shell.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, KMOD_NONE));
    EXPECT_EQ(recorder.ids(), (std::vector<int>{BusEvent::kEnterPressed, BusEvent::kEnterReleased}));
    // With Shift held there is no enter event, only the posted key-down, which comes last after
    // the flush. The keypad's Enter above counted as Return.
    shell.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LSHIFT));
    flush();
    EXPECT_EQ(recorder.ids(), (std::vector<int>{BusEvent::kEnterPressed, BusEvent::kEnterReleased,
                                                BusEvent::kKeyDown, BusEvent::kKeyUp, BusEvent::kKeyDown}));
}

TEST_F(ShellInput, TypedTextIsNeverLogged) {
    Recorder recorder({BusEvent::kTextInput, BusEvent::kLogRecord});
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", "hunter2");
    shell.handleEvent(event);
    // The queue is drained first, so that anything its tasks post to the bus is still delivered by
    // the flush below.
    MainThreadQueue::getInstance()->drain();
    flush();
    bool sawText = false;
    for (const auto& e : recorder.events) {
        if (e.first == BusEvent::kTextInput) {
            sawText = true;
            continue;
        }
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(e.second.at("record"));
        EXPECT_EQ(record->getMessage().find("hunter2"), std::string::npos);
        // Every log record caught must come from this source, so an unrelated record logged
        // meanwhile would fail the test as well.
        EXPECT_EQ(*record->getSource(), "SDL_TEXTINPUT:");
    }
    // Without this the test would pass if nothing at all had been delivered.
    EXPECT_TRUE(sawText);
}

TEST_F(ShellInput, MouseEventsScaleToOutputPixelsAndOnlyTheLeftButtonTouches) {
    // Moves are listened to as well, so the exact list below also proves that button events post
    // none.
    Recorder recorder(
        {BusEvent::kMouseUp, BusEvent::kMouseDown, BusEvent::kMouseMove, BusEvent::kMouseWheel});
    shell.setScale(2.f, 2.f);  // a high-DPI output twice the window size
    shell.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50, 2));
    shell.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    EXPECT_EQ(shell.getMouseX(), 20);  // the position moves for every button
    EXPECT_EQ(shell.getMouseY(), 40);
    shell.handleEvent(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 101, 51));
    SDL_Event wheel;
    SDL_zero(wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = 0;
    wheel.wheel.y = -3;
    shell.handleEvent(wheel);
    flush();
    // An ASSERT, because the lines below index into the list and would read past its end if events
    // were lacking. The right button is absent from it, though it moved the position.
    ASSERT_EQ(recorder.ids(),
              (std::vector<int>{BusEvent::kMouseDown, BusEvent::kMouseUp, BusEvent::kMouseWheel}));
    EXPECT_EQ(boost::any_cast<int>(recorder.events[0].second.at("x")), 200);
    EXPECT_EQ(boost::any_cast<int>(recorder.events[0].second.at("y")), 100);
    EXPECT_EQ(boost::any_cast<int>(recorder.events[0].second.at("button")), 1);
    EXPECT_EQ(boost::any_cast<int>(recorder.events[2].second.at("y")), -3);  // wheel amounts, unscaled
}

TEST_F(ShellInput, QuitAndFocusLoss) {
    Recorder recorder({BusEvent::kMouseFocusLost});
    // Set to true first, so that the check after SDL_QUIT shows a change.
    shell.setRunning(true);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    shell.handleEvent(event);
    event.type = SDL_QUIT;
    shell.handleEvent(event);
    EXPECT_FALSE(shell.isRunning());
    flush();
    ASSERT_EQ(recorder.ids(), std::vector<int>{BusEvent::kMouseFocusLost});
    EXPECT_EQ(boost::any_cast<std::string>(recorder.events[0].second.at("evt")), "lost_mouse_focus");

    shell.setRunning(true);
    Platform::setShell(&shell);
    Platform::quit();  // ends the loop after the frame; the exit sequence then runs
    EXPECT_FALSE(shell.isRunning());
    // The shell dies with the fixture, and Platform must not be left pointing to it.
    Platform::setShell(nullptr);
}

// The paths are resolved against the resource path that ShellEnvironment set to the executable's
// folder, so the cursor images have to lie under it.
TEST_F(ShellInput, CursorsLoadFromTheResourceRoot) {
    for (const char* path :
         {"static/data/cursor/cursorArrow_medium.png", "static/data/cursor/cursorHand_medium.png"}) {
        SDL_Cursor* cursor = DesktopApp::loadCursor(path);
        EXPECT_NE(cursor, nullptr) << path;
        // The caller owns a loaded cursor and frees it.
        if (cursor != nullptr) SDL_FreeCursor(cursor);
    }
    // A file that does not exist gives null, which callers have to check for.
    EXPECT_EQ(DesktopApp::loadCursor("static/data/cursor/missing.png"), nullptr);
}
