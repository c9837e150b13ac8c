/*
 * Runs the program on SDL2 from its arguments to process exit. run() turns the arguments and
 * settings into a window request, opens the window and renderer, launches the application object
 * and then repeats pass(). A pass moves pending SDL events into a queue, and tick() empties that
 * queue only when the pacer reports a frame, so input is handled just before the engine's main
 * loop draws. updateViewSize() keeps the frame size and the window-to-output scale that the mouse
 * handling relies on. Cursor requests are collected during a frame and applied at its end. The
 * destructor releases whatever part of this start-up was reached.
 */
#include "app/DesktopApp.h"

#include <SDL_ttf.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "app/AppDelegate.h"
#include "base/PlatformFiles.h"
#include "core/log/Logger.h"
#include "core/log/SecretMask.h"
#include "core/process/TeardownTrace.h"
#include "core/utils/Format.h"
#include "engine/audio/CCAudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCGLState.h"
#include "engine/nodes/CCTouch.h"
#include "engine/platform/LaunchArguments.h"
#include "engine/platform/LocalSettings.h"
#include "engine/textures/CCImage.h"
#include "net/curl/CurlClient.h"
#include "resources/GuiAtlasPreloader.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

// The application object is defined before the shell: at exit the shell goes first and the
// shared-application record is cleared after it.
namespace {
// Objects of one source file are destroyed in reverse order of definition, so swapping these two
// lines would turn that exit order round.
AppDelegate appDelegate;
DesktopApp desktopApp;

// Written by the signal handler and read by pass(). A handler may portably write little more than
// a volatile sig_atomic_t, so the real shutdown work is left to the main loop.
volatile std::sig_atomic_t terminationRequested = 0;

// Shared by the option readers and maskCommandLine(). The two must agree on where a value ends, or
// part of an account or user value would stay readable in the log.
const char* const kCommandLineSeparators = " ,;\n";

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL driver stays loaded until process exit, so that the leak report
// can still attribute the driver's own allocations (and the system suppressions match them).
void pinGLDriver() {
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            // The loader can report an object without a usable name, such as the main program
            // itself.
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* part :
                 {"_dri.so", "libgallium", "libLLVM", "libGL", "libEGL", "libgbm", "libdecor"}) {
                if (name.find(part) != std::string::npos) {
                    // RTLD_NOLOAD loads nothing new: it only finds a library that is already
                    // resident, and RTLD_NODELETE then keeps it mapped even after the driver is
                    // closed.
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            // Zero continues the walk; any other value would end it at the first library.
            return 0;
        },
        nullptr);
}
#else
// Lets createWindow() make the call in every build.
void pinGLDriver() {}
#endif

void writeStartupRecord(const std::string& source, const std::string& message) {
    Varnok::Log::Logger::getInstance()->write(3, source, message);
}
}  // namespace

AppDelegate& getAppDelegate() {
    return appDelegate;
}

DesktopApp& getDesktopApp() {
    return desktopApp;
}

DesktopApp::DesktopApp() = default;

// Copes with a start that stopped at any stage: no SDL, SDL without a window, or a window without
// a renderer. SDL_Quit comes last because the cursors, the renderer and the window all belong to
// SDL.
DesktopApp::~DesktopApp() {
    Utils::traceTeardown("DesktopApp");
    // A different shell registered in the meantime stays in place.
    if (Platform::getShell() == this) Platform::setShell(nullptr);
    // run() makes the cursors, the audio engine and the fonts only after the window, so without a
    // window only SDL itself can need closing.
    if (m_window == nullptr) {
        if (m_sdlStarted) SDL_Quit();
        return;
    }
    for (SDL_Cursor** cursor : {&m_arrowCursor, &m_handCursor, &m_secondHandCursor}) {
        if (*cursor != nullptr) SDL_FreeCursor(*cursor);
        *cursor = nullptr;
    }
    if (cocos2d::CCAudioEngine::isOpened()) cocos2d::CCAudioEngine::getInstance()->shutdown();
    // A window can exist without the font library, for example when the renderer could not be
    // created and run() returned early.
    if (TTF_WasInit()) TTF_Quit();
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
    SDL_Quit();
}

// Sets the flag and nothing else, since a signal can interrupt the program inside an allocation or
// a log write. The next pass() sees it.
void DesktopApp::onTerminationSignal(int) {
    terminationRequested = 1;
}

void DesktopApp::setArguments(int argc, char** argv) {
    m_arguments.clear();
    // A null entry becomes an empty string, so the indexes still match those of argv.
    for (int i = 0; i < argc; ++i) m_arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

// Each argument, argument 0 included, is followed by one space: "app", "-width", "800" give "app
// -width 800 " with a trailing space. The text is empty only when there are no arguments at all.
std::string DesktopApp::getCommandLine() const {
    std::string text;
    for (const std::string& argument : m_arguments) {
        text += argument;
        text += ' ';
    }
    return text;
}

// The whole argument must match, so "-width=800" is not found as "-width". The search starts at 1,
// which leaves 0 free to mean "not found".
int DesktopApp::findArgument(const std::string& text) const {
    for (std::size_t i = 1; i < m_arguments.size(); ++i) {
        if (m_arguments[i] == text) return static_cast<int>(i);
    }
    return 0;
}

// Sides that were not given come from the desktop size. On a 1920 x 1080 desktop a windowed start
// asks for 1344 x 864 (0.7 of the width, 0.8 of the height), a fullscreen one for 1920 x 1080.
DesktopApp::WindowRequest DesktopApp::readWindowRequest(int desktopWidth, int desktopHeight) const {
    WindowRequest request;
    const std::string commandLine = getCommandLine();
    // The argument can only switch fullscreen on; it cannot override a setting that already asks
    // for it.
    request.fullscreen = findArgument("-fullscreen") != 0 || LocalSettings::isFullscreen();

    // The two-argument form "-width 800" wins over "--w=800". Once "-width" is present the other
    // form is not consulted, even if the number is missing. Text that is no number gives 0 from
    // atoi, which the code below treats as not given.
    auto side = [&](const char* option, const char* prefix) {
        const int index = findArgument(option);
        if (index != 0) {
            const std::size_t next = static_cast<std::size_t>(index) + 1;
            return next < m_arguments.size() ? std::atoi(m_arguments[next].c_str()) : 0;
        }
        return std::atoi(getCommandLineValue(commandLine, prefix, kCommandLineSeparators).c_str());
    };
    request.width = side("-width", "--w=");
    request.height = side("-height", "--h=");

    if (request.width == 0)
        request.width =
            request.fullscreen ? desktopWidth : static_cast<int>(static_cast<float>(desktopWidth) * 0.7f);
    if (request.height == 0)
        request.height =
            request.fullscreen ? desktopHeight : static_cast<int>(static_cast<float>(desktopHeight) * 0.8f);
    return request;
}

// The minimum is applied last and so wins over a smaller desktop. With a minimum of 100 and a
// desktop side of 1920, 3000 becomes 1920 and 50 becomes 100; a desktop side of 0 also gives 100.
int DesktopApp::clampSide(int requested, int desktop, int minimum) {
    return std::max(std::min(requested, desktop), minimum);
}

void DesktopApp::readLaunchArguments() const {
    const std::string commandLine = getCommandLine();
    const std::string account = getCommandLineValue(commandLine, "--account=", kCommandLineSeparators);
    const std::string user = getCommandLineValue(commandLine, "--user=", kCommandLineSeparators);
    const std::string domain = getCommandLineValue(commandLine, "--game_domain=", kCommandLineSeparators);
    const std::string splash = getCommandLineValue(commandLine, "--splash=", kCommandLineSeparators);
    setLaunchArguments(domain, account, user);
    setLoginScreenIndex(splash.empty() ? 0 : std::atoi(splash.c_str()));

    // The development CA bundle: the whole rest of its own argument, so spaces and commas stay.
    // Verification stays on; an unreadable file still replaces the system store, so every
    // HTTPS request fails rather than trusting anything else.
    for (std::size_t i = 1; i < m_arguments.size(); ++i) {
        static const std::string prefix = "--ca_file=";
        // Comparing from position 0 is valid even for an empty argument, and an argument shorter
        // than the prefix simply differs.
        if (m_arguments[i].compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = m_arguments[i].substr(prefix.size());
        if (::access(path.c_str(), R_OK) != 0)
            Varnok::Log::Logger::getInstance()->write(
                1, "DesktopApp::readLaunchArguments ERROR:", "cannot read the CA file " + path);
        writeStartupRecord("DesktopApp::readLaunchArguments", "CA file: " + path);
        Varnok::Network::CurlClient::setCaFile(path);
    }
}

// A space does not end these values, unlike those of the other options: "token=ab;lang=en" gives
// "ab" and "en". The last value also picks up the space that getCommandLine() appends, which is
// why both are trimmed.
void DesktopApp::readLaunchTokenAndLanguage() {
    const std::u16string wide = utf8ToUtf16(getCommandLine());
    std::u16string token = getCommandLineValue(wide, u"token=", u";\n");
    std::u16string language = getCommandLineValue(wide, u"lang=", u";\n");
    m_launchToken = utf16ToUtf8(Utils::trimWide(token));
    m_launchLanguage = utf16ToUtf8(Utils::trimWide(language));
}

std::string DesktopApp::windowTitle() {
    return "Quillmoor (" + Platform::getAppVersion() + " " + "64b" + ")";
}

// Works on a copy and masks every occurrence of each prefix. In "--user=bob --w=800" the value
// starts at 7 and ends at the space at 10, so only "bob" is replaced. A token runs on through
// spaces, so options after it are masked too unless ";" or a line break comes between.
std::string DesktopApp::maskCommandLine(const std::string& commandLine) {
    // Each secret value runs to the separators its reader uses; a "[(" ... ")]" value to its end.
    const struct {
        const char* prefix;
        const char* separators;
    } secrets[] = {
        {"token=", ";\n"}, {"--account=", kCommandLineSeparators}, {"--user=", kCommandLineSeparators}};

    std::string text = commandLine;
    for (const auto& secret : secrets) {
        const std::size_t prefixLength = std::strlen(secret.prefix);
        std::size_t position = text.find(secret.prefix);
        while (position != std::string::npos) {
            const std::size_t begin = position + prefixLength;
            std::size_t end;
            // A prefix at the very end of the text is fine here: begin then equals the size, which
            // compare() accepts.
            if (text.compare(begin, 2, "[(") == 0) {
                end = text.find(")]", begin + 2);
                // An unclosed bracket masks everything to the end; a closed one takes its two
                // closing characters along.
                end = end == std::string::npos ? text.size() : end + 2;
            } else {
                end = text.find_first_of(secret.separators, begin);
                if (end == std::string::npos) end = text.size();
            }
            if (end > begin) text.replace(begin, end - begin, Varnok::Log::kMaskedValue);
            // The search resumes behind the inserted mask, so the replacement is not scanned
            // again. An empty value is left alone, and begin already lies past its prefix, so the
            // loop still advances.
            position =
                text.find(secret.prefix, begin + (end > begin ? std::strlen(Varnok::Log::kMaskedValue) : 0));
        }
    }
    return text;
}

// When only the renderer fails, m_window stays set and the destructor releases it.
bool DesktopApp::createWindow(const std::string& title, int width, int height, bool fullscreen) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (m_window == nullptr) {
        // A display without multisampled visuals: try once more without multisampling.
        std::cerr << "Quillmoor: no multisampled window (" << SDL_GetError() << "), retrying without"
                  << std::endl;
        // SDL reads these attributes when it creates a window, so they must change before the
        // second attempt.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    }
    if (m_window == nullptr) {
        std::cerr << "Quillmoor: the window cannot be created: " << SDL_GetError() << std::endl;
        return false;
    }
    // The renderer only presents frames; it must own a desktop OpenGL context for the engine.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // The driver hint is read during this call and would have no effect if set later.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (m_renderer == nullptr) {
        std::cerr << "Quillmoor: the renderer cannot be created: " << SDL_GetError() << std::endl;
        return false;
    }
    // Must follow the window and renderer: only libraries that are already loaded can be pinned.
    pinGLDriver();
    // Provisional values; updateViewSize() replaces them with the sizes SDL really gave.
    m_outputWidth = m_windowWidth = width;
    m_outputHeight = m_windowHeight = height;
    return true;
}

// Window coordinates and output pixels differ on high-density displays. A 1280 x 720 window with a
// 2560 x 1440 output gives a scale of 2 on both axes, which mouse positions are multiplied by.
void DesktopApp::updateViewSize(bool log) {
    if (m_window == nullptr || m_renderer == nullptr) return;
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight);
    cocos2d::CCGLView::getInstance()->setFrameSize(
        cocos2d::CCSize(static_cast<float>(m_outputWidth), static_cast<float>(m_outputHeight)));
    auto director = cocos2d::CCDirector::getInstance();
    // The first call in run() comes before onLaunched() has handed the view to the director. The
    // call after the launch is the one that brings the projection up to date.
    if (director->getOpenGLView() != nullptr) director->reshapeProjection();
    // A side of zero keeps the previous scale instead of dividing by zero.
    if (m_windowWidth > 0 && m_windowHeight > 0) {
        m_scaleX = static_cast<float>(m_outputWidth) / static_cast<float>(m_windowWidth);
        m_scaleY = static_cast<float>(m_outputHeight) / static_cast<float>(m_windowHeight);
    }
    if (log) {
        writeStartupRecord("Window Size Changed:",
                           formatString("Window: %i x %i, Render: %i x %i", m_windowWidth, m_windowHeight,
                                        m_outputWidth, m_outputHeight));
    }
}

// The caller owns the returned cursor and frees it with SDL_FreeCursor. Null means the picture
// could not be read or converted.
SDL_Cursor* DesktopApp::loadCursor(const std::string& path) {
    cocos2d::CCImage image;
    if (!image.initWithImageFile(Platform::getFullPath(path).c_str(), cocos2d::CCImage::PNG)) return nullptr;
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width <= 0 || height <= 0 || image.getData() == nullptr) return nullptr;
    // RGBA in memory: red is the lowest byte, alpha the highest.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* source = image.getData();
    const int channels = image.hasAlpha() ? 4 : 3;
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        pixels[i * 4 + 0] = source[i * channels + 0];
        pixels[i * 4 + 1] = source[i * channels + 1];
        pixels[i * 4 + 2] = source[i * channels + 2];
        // A picture without an alpha channel becomes fully opaque.
        pixels[i * 4 + 3] = channels == 4 ? source[i * channels + 3] : 255;
    }
    // The surface borrows the pixel buffer without copying it, so the vector must outlive it. A
    // row takes width * 4 bytes: 128 for a picture 32 wide.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 32, width * 4, 0x000000ff,
                                                    0x0000ff00, 0x00ff0000, 0xff000000);
    if (surface == nullptr) return nullptr;
    // The cursor keeps its own copy of the picture, so the surface can go right after. The hot
    // spot lies 2 pixels in from the left and the top.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 2, 2);
    SDL_FreeSurface(surface);
    return cursor;
}

// Unknown kinds fall back to the arrow. The result is null when the picture did not load;
// SDL_SetCursor then only redraws the current cursor.
SDL_Cursor* DesktopApp::cursorOfKind(int kind) const {
    switch (kind) {
        case 1:
            return m_handCursor;
        case 2:
            return m_secondHandCursor;
        default:
            return m_arrowCursor;
    }
}

// A request of -1 means nobody has asked yet in this frame. The arrow only fills that gap, so
// calls with 0, 1, 0 leave 1, while of two positive kinds the later one wins.
void DesktopApp::setCursor(int kind) {
    if (kind > 0) {
        m_requestedCursor = kind;
    } else if (kind == 0) {
        if (m_requestedCursor < 0) m_requestedCursor = 0;
    } else {
        m_shownCursor = m_requestedCursor;
        m_requestedCursor = kind;
    }
}

// Must run before the frame's events and main loop, or requests made there would be wiped.
void DesktopApp::beginCursorFrame() {
    m_shownCursor = m_requestedCursor;
    m_requestedCursor = -1;
}

// Without force nothing happens when the requested and shown kinds match. Both start at 0, so
// run() has to force the first arrow onto the screen.
void DesktopApp::applyCursor(bool force) {
    if (m_requestedCursor < 0) m_requestedCursor = m_shownCursor;
    if (!force && m_requestedCursor == m_shownCursor) return;
    if (m_window != nullptr) SDL_SetCursor(cursorOfKind(m_requestedCursor));
    m_shownCursor = m_requestedCursor;
}

// The early returns clean nothing up themselves; the destructor does it from m_sdlStarted and
// m_window.
int DesktopApp::run(int argc, char** argv) {
    setArguments(argc, argv);
    // Before any library reads them: a relative HOME is the working folder's, for the settings
    // and for the sound and GL libraries alike.
    Platform::makeHomeVariablesAbsolute();
    cocos2d::CCAudioEngine::quietSoundLibrary();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) return 1;
    m_sdlStarted = true;
    m_pacer.start();  // the first frame's time step runs from here
    Platform::setShell(this);

    // Termination requests end the loop after the current frame, through the exit sequence.
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &DesktopApp::onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Installed after SDL_Init, so these replace any handlers SDL set for the same signals.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    SDL_DisplayMode desktop;
    // If the query below fails and leaves this untouched, both sides are 0 and clampSide() falls
    // back to the minimum size.
    std::memset(&desktop, 0, sizeof(desktop));
    SDL_GetDesktopDisplayMode(0, &desktop);

    // These attributes have to be set before the window exists. createWindow() drops the
    // multisampling pair if no such window can be made.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

    // The resource root is needed by the settings (writable-folder fallback) and the cursors.
    std::string root = Platform::getExecutableFolder();
    // Falls back to the folder part of argument 0: "/opt/game/app" gives "/opt/game", and a bare
    // program name gives an empty root.
    if (root.empty() && !m_arguments.empty()) {
        const std::string& program = m_arguments[0];
        const std::size_t slash = program.find_last_of('/');
        root = slash == std::string::npos ? std::string() : program.substr(0, slash);
    }
    Platform::setResourcePath(root);
    // The GUI atlas is the largest picture of the start: its decode runs while the window and
    // the GL are made.
    GuiAtlasPreloader::decodeAhead();

    const std::string commandLine = getCommandLine();
    const WindowRequest request = readWindowRequest(desktop.w, desktop.h);
    readLaunchArguments();
    const int width = clampSide(request.width, desktop.w, m_minWidth);
    const int height = clampSide(request.height, desktop.h, m_minHeight);
    const std::string title = windowTitle();
    if (!createWindow(title, width, height, request.fullscreen)) return 1;

    readLaunchTokenAndLanguage();
    // Sets the frame size before the launch builds its scene.
    updateViewSize(false);

    cocos2d::CCApplication* application = cocos2d::CCApplication::sharedApplication();
    if (application != nullptr && application->init()) {
        application->onLaunched();
        application->onEnterForeground();
    }
    // Repeated because the director has its view only since the launch.
    updateViewSize(false);

    m_running = true;
    // A font library failure skips the loop, but the exit sequence still runs.
    if (TTF_Init() == -1) m_running = false;
    cocos2d::CCAudioEngine::getInstance();

    m_arrowCursor = loadCursor("static/data/cursor/cursorArrow_medium.png");
    m_handCursor = loadCursor("static/data/cursor/cursorHand_medium.png");
    m_secondHandCursor = loadCursor("static/data/cursor/cursorHand_medium.png");
    applyCursor(true);

    const std::string loggedLine = maskCommandLine(commandLine);
    if (commandLine.empty())
        writeStartupRecord(formatString("%s run with NO params", title), "");
    else
        writeStartupRecord(formatString("%s run with params:", title), loggedLine);
    writeStartupRecord(formatString("Window size: %i x %i", m_windowWidth, m_windowHeight), "");
    writeStartupRecord(formatString("Render size: %i x %i", m_outputWidth, m_outputHeight), "");

    // handleEvent() gets typed characters from these events; key presses alone do not give the
    // text.
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);

    while (m_running) pass();

    exitSequence();
    return 0;
}

// Runs while the window and its GL context still exist; the destructor releases those later.
void DesktopApp::exitSequence() {
    cocos2d::CCGLState::getInstance().reset();
    Utils::traceTeardown("exit sequence: GL state reset");
    ResourceManager::getInstance()->saveCacheIndex();
    Utils::traceTeardown("exit sequence: file-cache index saved");
    World::getInstance()->shutdown();
    Utils::traceTeardown("exit sequence: World::shutdown");
}

void DesktopApp::pass() {
    pollEvents();
    // Checked between polling and ticking, so after a signal tick() returns at once and no further
    // frame starts.
    if (terminationRequested != 0) m_running = false;
    tick();
}

void DesktopApp::pollEvents() {
    SDL_Event event;
    while (m_running && SDL_PollEvent(&event) != 0) m_eventQueue.push_back(event);
}

// With no step there is no frame due, and queued events stay where they are until one is.
void DesktopApp::tick() {
    if (!m_running) return;
    const std::optional<double> step = m_pacer.nextFrame();
    if (!step) {
        // Other threads' work is taken between frames only while no input waits: what was polled
        // (also during the sleep that other threads' work ended) is handled first, in the frame.
        pollEvents();
        if (m_eventQueue.empty()) World::getInstance()->serviceBetweenFrames();
        return;
    }

    beginCursorFrame();
    while (!m_eventQueue.empty()) {
        // Copied and removed before it is handled, so the queue is already consistent while the
        // handler runs.
        const SDL_Event event = m_eventQueue.front();
        m_eventQueue.pop_front();
        handleEvent(event);
    }
    // Sent every frame, even if the mouse rests, because nodes can move under a still pointer. The
    // position is -1 until the first mouse event, and no hover is sent until then.
    if (m_mouseX >= 0 && m_mouseY >= 0) sendTouch(0, 0.f, false);
    cocos2d::CCDirector::getInstance()->mainLoop(static_cast<float>(*step));
    if (m_requestedCursor < 0) {
        m_requestedCursor = m_shownCursor;
    } else if (m_requestedCursor != m_shownCursor) {
        SDL_SetCursor(cursorOfKind(m_requestedCursor));
        m_shownCursor = m_requestedCursor;
    }
    // Presents what the main loop has just drawn, so it has to stay last.
    SDL_RenderPresent(m_renderer);
}
