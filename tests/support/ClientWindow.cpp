/*
 * Starts the client as a child process, finds its X11 window by process id, drives it with xdotool
 * and compares pictures of it with stored PNGs. ClientProcess owns the child, and its destructor
 * kills what waitForExit has not collected. ClientWindow holds the X connection and the window
 * that find() stored, so find() comes before capture(), requestClose() and the pointer calls.
 * Captures are tightly packed 8-bit RGB, the form that areasOf, the PNG functions and compare
 * share.
 */
#include "tests/support/ClientWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/PlatformFiles.h"

extern char** environ;

namespace qm::test {

namespace {

bool startsWithAny(const std::string& entry, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (entry.rfind(name, 0) == 0) return true;
    return false;
}

// Builds the null-terminated char* array that the posix_spawn calls expect. The pointers lead into
// the strings themselves, so the vector passed in must stay alive and unchanged until the spawn
// has returned.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(&s[0]);
    out.push_back(nullptr);
    return out;
}

// True when the window's _NET_WM_PID property equals the pid. The atom is looked up without
// creating it: if no client has defined it yet, no window can carry the property.
bool windowOfPid(Display* display, Window window, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool match = false;
    // Xlib hands format-32 properties back as an array of long, eight bytes each on 64-bit Linux,
    // hence the read through unsigned long.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        match = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    return match;
}

// Windows of other clients can vanish between the tree query and the property reads; Xlib's
// default handler would end the test process on that. Such errors only mean "not this window".
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Distance of a channel mask's lowest set bit from bit 0: 0xFF0000 gives 16, 0xFF00 gives 8, 0xFF
// gives 0. A zero mask, which would otherwise loop for ever, gives 0.
int channelShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1ul) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

// ---- the process ---------------------------------------------------------------------------------

std::string ClientProcess::executable() {
    return Platform::getExecutableFolder() + "/quillmoor";
}

// Copies the test's own environment, swaps in the settings below and starts the client without
// waiting for it. The program path goes in front of the arguments as argv[0].
ClientProcess::ClientProcess(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment) {
    const std::string program = executable();
    arguments.insert(arguments.begin(), program);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they have to go for the LANG set
        // below to decide the message language.
        if (!startsWithAny(entry, {"XDG_DATA_HOME=", "SDL_AUDIODRIVER=", "QM_TEARDOWN_TRACE=", "LANG=",
                                   "LC_ALL=", "LC_MESSAGES="}))
            env.push_back(entry);
    }
    env.push_back("XDG_DATA_HOME=" + m_home.path());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("LANG=ru_RU.UTF-8");
#ifdef QM_KEEP_LOADED
    env.push_back(std::string("LD_PRELOAD=") + QM_KEEP_LOADED);
#endif
    // A later entry replaces an earlier one of the same name: the C library reads the first.
    for (const std::string& entry : extraEnvironment) {
        // The name keeps its '=': for LANG=C it is LANG=, which removes the ru_RU entry above but
        // would not touch LANGUAGE=.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string& kept) { return kept.compare(0, name.size(), name) == 0; }),
                  env.end());
        env.push_back(entry);
    }
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(env);
    // A failed spawn leaves m_pid at 0, which the destructor reads as no process to end.
    if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) m_pid = 0;
}

ClientProcess::~ClientProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// Polls every 50 ms. Returns the exit code, or -1 both when a signal ended the client and when the
// limit passes; after a timeout m_pid stays set, so the destructor still kills the process.
int ClientProcess::waitForExit(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // The pid is collected and the system may give it to another process, so the
            // destructor must no longer signal it.
            m_pid = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// Scans the root's direct children every 100 ms until one belongs to the pid and is viewable.
// Windows nested deeper, such as those a reparenting window manager puts in a frame, are not
// looked at.
FoundWindow findClientWindow(_XDisplay* display, pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                if (!windowOfPid(display, children[i], pid) ||
                    !XGetWindowAttributes(display, children[i], &attributes) ||
                    attributes.map_state != IsViewable)
                    continue;
                FoundWindow found;
                found.id = children[i];
                found.width = attributes.width;
                found.height = attributes.height;
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                    found.title = name;
                    XFree(name);
                }
                XFree(children);
                return found;
            }
            if (children != nullptr) XFree(children);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return FoundWindow();
}

// ---- the window ----------------------------------------------------------------------------------

ClientWindow::ClientWindow() {
    // The handler is global to the process and goes in before the first connection; it also stays
    // when this object is gone.
    XSetErrorHandler(&ignoreXErrors);
    // The test server resets when its last client leaves and refuses connections for a moment.
    for (int attempt = 0; attempt < 100 && m_display == nullptr; ++attempt) {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

ClientWindow::~ClientWindow() {
    if (m_display != nullptr) XCloseDisplay(m_display);
}

bool ClientWindow::find(pid_t pid, std::chrono::seconds limit) {
    if (m_display == nullptr) return false;
    // The size stored here is a snapshot: capture() uses it as is, so after the window changes
    // size find() has to run again.
    m_window = findClientWindow(m_display, pid, limit);
    return m_window.id != 0;
}

Capture ClientWindow::capture() const {
    Capture out;
    if (m_display == nullptr || m_window.id == 0) return out;
    XImage* image = XGetImage(m_display, m_window.id, 0, 0, static_cast<unsigned>(m_window.width),
                              static_cast<unsigned>(m_window.height), AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out.width = image->width;
    out.height = image->height;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    // The masks say where each channel sits in a pixel. With red 0xFF0000, green 0xFF00 and blue
    // 0xFF, the pixel 0x336699 becomes the bytes 0x33, 0x66, 0x99.
    const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
    const int rs = channelShift(rm), gs = channelShift(gm), bs = channelShift(bm);
    std::uint8_t* p = out.rgb.data();
    // The usual 32-bit pixels in this machine's byte order are read straight from the rows;
    // any other layout pixel by pixel through Xlib.
    const std::uint32_t probe = 1;
    const bool littleEndianHost = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
    if (image->bits_per_pixel == 32 && image->byte_order == (littleEndianHost ? LSBFirst : MSBFirst)) {
        for (int y = 0; y < out.height; ++y) {
            const char* row = image->data + static_cast<std::size_t>(y) * image->bytes_per_line;
            for (int x = 0; x < out.width; ++x, p += 3) {
                std::uint32_t pixel;
                std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
                p[0] = static_cast<std::uint8_t>((pixel & rm) >> rs);
                p[1] = static_cast<std::uint8_t>((pixel & gm) >> gs);
                p[2] = static_cast<std::uint8_t>((pixel & bm) >> bs);
            }
        }
    } else {
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x, p += 3) {
                const unsigned long pixel = XGetPixel(image, x, y);
                p[0] = static_cast<std::uint8_t>((pixel & rm) >> rs);
                p[1] = static_cast<std::uint8_t>((pixel & gm) >> gs);
                p[2] = static_cast<std::uint8_t>((pixel & bm) >> bs);
            }
        }
    }
    XDestroyImage(image);
    return out;
}

// Finds the connected areas of one colour and returns the bounding box of each that is large
// enough, in the order a row-by-row scan first meets them. The tolerance is measured against the
// wanted colour, not the neighbouring pixel, so a gradient cannot drift away from it. Pixels
// touching only at a corner are not connected.
std::vector<CaptureBox> areasOf(const Capture& c, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance,
                                int minWidth, int minHeight) {
    const std::size_t pixels = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
    std::vector<CaptureBox> out;
    if (c.width <= 0 || c.height <= 0 || c.rgb.size() < pixels * 3) return out;
    const std::uint8_t* rgb = c.rgb.data();
    const auto matches = [&](std::size_t i) {
        const std::uint8_t* p = rgb + i * 3;
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    };
    // Pixels are marked when pushed, not when popped, so none enters the stack twice. An explicit
    // stack in place of recursion keeps a large area from exhausting the call stack.
    std::vector<char> seen(pixels, 0);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < pixels; ++start) {
        if (seen[start] || !matches(start)) continue;
        const int sx = static_cast<int>(start % static_cast<std::size_t>(c.width));
        const int sy = static_cast<int>(start / static_cast<std::size_t>(c.width));
        CaptureBox box{sx, sy, sx, sy};
        seen[start] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % static_cast<std::size_t>(c.width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(c.width));
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            const auto visit = [&](std::size_t n) {
                if (!seen[n] && matches(n)) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            };
            // The column checks stop the walk from stepping off one row's end onto the next row's
            // start, since i + 1 there can be a valid index.
            if (x + 1 < c.width) visit(i + 1);
            if (x > 0) visit(i - 1);
            if (y + 1 < c.height) visit(i + static_cast<std::size_t>(c.width));
            if (y > 0) visit(i - static_cast<std::size_t>(c.width));
        }
        // Both edges of a box belong to it: left 4 and right 6 make a width of 3.
        if (box.right - box.left + 1 >= minWidth && box.bottom - box.top + 1 >= minHeight) out.push_back(box);
    }
    return out;
}

// Looks the program up in PATH, waits without a time limit, and returns true only for a normal
// exit with status 0. The arguments are copied because the spawn call takes non-const char
// pointers.
bool ClientWindow::runAndWait(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv = pointers(copy);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ClientWindow::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return runAndWait(args);
}

bool ClientWindow::setKeyboardLayouts(const std::string& layouts) const {
    return m_display != nullptr && runAndWait({"setxkbmap", "-layout", layouts});
}

bool ClientWindow::click(int x, int y) const {
    const std::string id = std::to_string(m_window.id);
    return xdotool({"mousemove", "--window", id, std::to_string(x), std::to_string(y)}) &&
           xdotool({"click", "1"});
}

bool ClientWindow::doubleClick(int x, int y) const {
    return hover(x, y) && xdotool({"click", "--repeat", "2", "--delay", "120", "1"});
}

bool ClientWindow::longPress(int x, int y, std::chrono::milliseconds hold) const {
    const std::string seconds = std::to_string(static_cast<double>(hold.count()) / 1000.0);
    // Press, wait and release form one command chain, so process start-up does not lengthen the
    // hold. xdotool's sleep takes seconds: 1500 ms is passed as 1.500000.
    return hover(x, y) && xdotool({"mousedown", "1", "sleep", seconds, "mouseup", "1"});
}

bool ClientWindow::raise() const {
    return m_window.id != 0 && xdotool({"windowraise", std::to_string(m_window.id)});
}

bool ClientWindow::hover(int x, int y) const {
    return xdotool({"mousemove", "--window", std::to_string(m_window.id), std::to_string(x), std::to_string(y)});
}

bool ClientWindow::wheelDown(int x, int y, int notches) const {
    return hover(x, y) &&
           xdotool({"click", "--repeat", std::to_string(notches), "--delay", "80", "5"});
}

bool ClientWindow::type(const std::string& text) const {
    // The -- ends the options, so that text beginning with a dash is typed and not parsed.
    return xdotool({"type", "--delay", "40", "--", text});
}

bool ClientWindow::key(const std::string& keys) const {
    return xdotool({"key", "--delay", "60", keys});
}

// Asks the client to close the way a window manager does. True means only that the event was sent;
// whether the client ends is for waitForExit to tell.
bool ClientWindow::requestClose() const {
    if (m_display == nullptr || m_window.id == 0) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window.id;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(m_display, m_window.id, False, NoEventMask, &event) != 0;
    XFlush(m_display);
    return sent;
}

// ---- goldens -------------------------------------------------------------------------------------

std::string ClientWindow::goldenFolder() {
#ifdef QM_SOURCE_ROOT
    return std::string(QM_SOURCE_ROOT) + "/tests/e2e/golden";
#else
    return "tests/e2e/golden";
#endif
}

// Names a file in a folder of this process, such as /tmp/qm_e2e_4242/shot.png for pid 4242, so
// parallel test processes do not overwrite each other's files. Nothing is created here; writePng
// makes the folder.
std::string ClientWindow::keptFile(const std::string& name) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    folder /= "qm_e2e_" + std::to_string(::getpid());
    return (folder / name).string();
}

bool ClientWindow::removeKeptFolder() {
    // With an empty name the path ends in a separator, and parent_path() takes off just that,
    // leaving the folder itself. Without the separator it would yield the temporary directory, and
    // remove_all would empty that.
    const std::filesystem::path folder = std::filesystem::path(keptFile("")).parent_path();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error && !std::filesystem::exists(folder, error);
}

bool ClientWindow::writePng(const Capture& capture, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Read again after libpng's longjmp: kept in memory, not in a register.
    volatile bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(capture.width),
                     static_cast<png_uint_32>(capture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < capture.height; ++y)
            png_write_row(png, &capture.rgb[static_cast<std::size_t>(y) * capture.width * 3]);
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even when ok is false; it also reports a final
    // write that failed, on a full disk for example.
    return std::fclose(file) == 0 && ok;
}

bool ClientWindow::readPng(const std::string& path, Capture& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        // These conversions bring palette, gray, 16-bit and alpha pictures to 8-bit RGB.
        // png_read_update_info must follow them, so that the rows delivered are width * 3 bytes,
        // as the buffer assumes.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
        png_read_update_info(png, info);
        out.width = static_cast<int>(png_get_image_width(png, info));
        out.height = static_cast<int>(png_get_image_height(png, info));
        out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
        for (int y = 0; y < out.height; ++y)
            png_read_row(png, &out.rgb[static_cast<std::size_t>(y) * out.width * 3], nullptr);
    } else {
        ok = false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

// One rectangle a line: 10 20 100 30 covers x 10 to 109 and y 20 to 49. Lines that do not start
// with four numbers are skipped, and a missing file gives no masks.
std::vector<MaskRect> ClientWindow::readMasks(const std::string& path) {
    std::vector<MaskRect> masks;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        MaskRect r;
        if (fields >> r.x >> r.y >> r.width >> r.height) masks.push_back(r);
    }
    return masks;
}

// With QM_E2E_BLESS set to exactly 1 the capture is saved as the golden and nothing is compared,
// so matched then means that the write succeeded.
GoldenResult ClientWindow::compareWithGolden(const Capture& capture, const std::string& name) {
    GoldenResult result;
    const std::string path = goldenFolder() + "/" + name;
    const char* bless = std::getenv("QM_E2E_BLESS");
    if (bless != nullptr && std::string(bless) == "1") {
        result.matched = writePng(capture, path);
        result.message = result.matched ? "written as the new golden: " + path : "cannot write " + path;
        return result;
    }
    Capture golden;
    if (!readPng(path, golden)) {
        result.message = "no golden " + path + " (QM_E2E_BLESS=1 writes it)";
        return result;
    }
    if (golden.width != capture.width || golden.height != capture.height) {
        result.message = "size " + std::to_string(capture.width) + "x" + std::to_string(capture.height) +
                         ", golden " + std::to_string(golden.width) + "x" + std::to_string(golden.height);
        return result;
    }
    return compare(capture, golden, readMasks(path + ".mask"));
}

// Counts the unmasked pixels that differ and accepts up to kGoldenDifferingPixels of them. With
// everything masked nothing differs, and the pictures match.
GoldenResult ClientWindow::compare(const Capture& capture, const Capture& golden,
                                   const std::vector<MaskRect>& masks) {
    GoldenResult result;
    if (golden.width != capture.width || golden.height != capture.height) {
        result.message = "the sizes differ";
        return result;
    }
    const int width = capture.width;
    const int height = capture.height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (capture.rgb.size() < pixels * 3 || golden.rgb.size() < pixels * 3) {
        result.message = "a picture holds fewer pixels than its size";
        return result;
    }
    // One flag a pixel: inside any of the rectangles (clipped to the picture).
    std::vector<std::uint8_t> masked(pixels, 0);
    for (const MaskRect& r : masks) {
        // Clipping keeps the index inside the flags: x -5 with width 20 marks columns 0 to 14 of a
        // wider picture. A rectangle wholly outside gives an empty range.
        const long left = std::max<long>(0, r.x), right = std::min<long>(width, long(r.x) + r.width);
        const long top = std::max<long>(0, r.y), bottom = std::min<long>(height, long(r.y) + r.height);
        for (long y = top; y < bottom; ++y)
            for (long x = left; x < right; ++x) masked[static_cast<std::size_t>(y) * width + x] = 1;
    }
    const std::uint8_t* a = capture.rgb.data();
    const std::uint8_t* b = golden.rgb.data();
    int compared = 0;
    int differing = 0;
    for (std::size_t i = 0; i < pixels; ++i, a += 3, b += 3) {
        if (masked[i]) continue;
        ++compared;
        // A channel may be off by up to 24: 100 against 124 still counts as equal, 100 against 125
        // does not.
        if (std::abs(a[0] - b[0]) > 24 || std::abs(a[1] - b[1]) > 24 || std::abs(a[2] - b[2]) > 24)
            ++differing;
    }
    result.compared = compared;
    result.differing = differing;
    result.matched = result.differing <= kGoldenDifferingPixels;
    result.message = std::to_string(result.differing) + " of " + std::to_string(result.compared) +
                     " unmasked pixels differ";
    return result;
}

}  // namespace qm::test
