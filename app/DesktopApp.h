#pragma once
// The desktop shell: the program's entry and outer loop on SDL2. run() initialises SDL, reads
// the command line, opens the one OpenGL window, starts the application object and then polls
// SDL events and ticks the engine until the running flag is cleared (a quit event, a quit
// request of the game, SIGTERM or SIGINT). The exit sequence then resets the GL state, saves the
// file-cache index and shuts the game services down. Main thread only.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "app/FramePacer.h"
#include "engine/platform/Platform.h"

class DesktopApp : public Platform::Shell {
public:
    DesktopApp();
    /// Releases SDL when a window was created: cursors, audio engine, renderer, window, SDL_Quit.
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// The whole life of the program; 1 when SDL, the window or the renderer cannot be made.
    int run(int argc, char** argv);
    /// One pass of the main loop: polls the pending SDL events into the queue, then ticks.
    void pass();
    /// The tick of a pass (only while running): a frame when one is due, which handles the
    /// queued events first; otherwise the pacer's sleep, after which other threads' finished
    /// work is taken when no event waits (World::serviceBetweenFrames).
    void tick();
    /// Turns one SDL event into touches, IME calls, bus events and shell state.
    void handleEvent(const SDL_Event& event);

    std::string getCommandLine() const;
    /// Index of the first argument after argument 0 equal to the text; 0 when there is none.
    int findArgument(const std::string& text) const;
    void updateViewSize(bool log);
    static SDL_Cursor* loadCursor(const std::string& path);
    /// Cursor request for the current frame: a positive kind wins over the arrow (0); a negative
    /// kind closes the frame's requests.
    void setCursor(int kind) override;
    void applyCursor(bool force);

    // Platform::Shell
    std::string& launchToken() override { return m_launchToken; }
    const std::string& launchLanguage() const override { return m_launchLanguage; }
    void requestQuit() override { m_running = false; }

    // Start-up pieces (also used by the tests).
    void setArguments(int argc, char** argv);
    /// The window size the command line and the settings ask for (before clamping).
    struct WindowRequest {
        bool fullscreen = false;
        int width = 0;
        int height = 0;
    };
    WindowRequest readWindowRequest(int desktopWidth, int desktopHeight) const;
    /// Clamps a requested side to [minimum, desktop].
    static int clampSide(int requested, int desktop, int minimum);
    /// Reads "--account=", "--user=", "--game_domain=", "--splash=" into the launch arguments, and
    /// applies "--ca_file=PATH" (its whole argument) through CurlClient::setCaFile.
    void readLaunchArguments() const;
    /// Reads "token=" and "lang=" (separators ";" and line break, values trimmed).
    void readLaunchTokenAndLanguage();
    static std::string windowTitle();
    /// The command line as logged: the "token=", "--account=" and "--user=" values masked.
    static std::string maskCommandLine(const std::string& commandLine);

    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    SDL_Window* getWindow() const { return m_window; }
    int getMouseX() const { return m_mouseX; }
    int getMouseY() const { return m_mouseY; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScale(float x, float y) {
        m_scaleX = x;
        m_scaleY = y;
    }
    int getShownCursor() const { return m_shownCursor; }
    int getRequestedCursor() const { return m_requestedCursor; }
    /// Frame bookkeeping of the cursor requests (tick step 3.1).
    void beginCursorFrame();
    std::size_t queuedEventCount() const { return m_eventQueue.size(); }
    /// Replaces the frame clock (tests drive the loop on a clock of their own).
    void setPacer(FramePacer pacer) { m_pacer = std::move(pacer); }

    /// Asked by the SIGTERM / SIGINT handler; the loop ends after the current frame.
    static void onTerminationSignal(int signal);

private:
    /// Appends every pending SDL event to the queue (stops when running has become false).
    void pollEvents();
    bool createWindow(const std::string& title, int width, int height, bool fullscreen);
    SDL_Cursor* cursorOfKind(int kind) const;
    void exitSequence();
    void sendTouch(int kind, float wheelDelta, bool doubleClick);

    int m_minWidth = 100;
    int m_minHeight = 100;
    bool m_running = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<std::string> m_arguments;
    std::list<SDL_Event> m_eventQueue;
    SDL_Cursor* m_arrowCursor = nullptr;
    SDL_Cursor* m_handCursor = nullptr;
    SDL_Cursor* m_secondHandCursor = nullptr;
    int m_shownCursor = 0;
    int m_requestedCursor = 0;
    int m_mouseX = -1;
    int m_mouseY = -1;
    std::string m_launchToken;
    std::string m_launchLanguage;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;

    FramePacer m_pacer = FramePacer::systemPacer();
    bool m_sdlStarted = false;
};

/// The one shell (a process-wide object).
DesktopApp& getDesktopApp();
