#pragma once
// The client as a child process for tests: bin/quillmoor started with an argument vector, a
// fresh data folder and the Russian locale; its window found by process id, captured into a PNG
// and compared with a golden picture, and driven through XTEST (xdotool, started with an
// argument vector: SDL ignores synthetic events sent to a window). Xlib stays in the source.

#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestCertificates.h"

struct _XDisplay;

namespace qm::test {

/// The top-level window of a process.
struct FoundWindow {
    unsigned long id = 0;
    int width = 0;
    int height = 0;
    std::string title;
};

/// bin/quillmoor (beside the test executable) as a child process; killed and reaped on
/// destruction, its data folder removed.
class ClientProcess {
public:
    /// The environment is the test's, with XDG_DATA_HOME (a new temporary folder),
    /// SDL_AUDIODRIVER=dummy and LANG=ru_RU.UTF-8 (LC_ALL and LC_MESSAGES removed), then
    /// extraEnvironment ("NAME=value" entries, later ones win).
    explicit ClientProcess(std::vector<std::string> arguments,
                           std::vector<std::string> extraEnvironment = {});
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    pid_t pid() const { return m_pid; }
    /// The data folder ($XDG_DATA_HOME of the client).
    const std::string& home() const { return m_home.path(); }
    /// The exit code once the process ended (bounded wait); -1 when it did not end normally.
    int waitForExit(std::chrono::seconds limit);

    static std::string executable();

private:
    TempDir m_home;
    pid_t m_pid = 0;
};

/// The process's viewable top-level window, polled for a bounded time; id 0 when none came.
FoundWindow findClientWindow(_XDisplay* display, pid_t pid, std::chrono::seconds limit);

/// An RGB picture, 3 bytes a pixel, rows from the top.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// A rectangle of a capture, right and bottom included.
struct CaptureBox {
    int left, top, right, bottom;
};

/// The bounding boxes of the connected areas (4-neighbours) of the capture whose pixels are
/// within tolerance of the colour in each channel, at least minWidth by minHeight, in the order
/// of their first pixel (rows from the top).
std::vector<CaptureBox> areasOf(const Capture& c, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance,
                                int minWidth, int minHeight);

/// A band of a capture: the rows top..bottom, the columns left..right (exclusive).
struct FieldBand {
    int left, top, right, bottom;
};

/// Whether the band differs between the two captures by a few pixels (by more than 24 in a
/// channel).
inline bool bandChanged(const Capture& a, const Capture& b, const FieldBand& band) {
    if (a.width == 0 || a.width != b.width || a.height != b.height) return false;
    int differing = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])) > 24) {
                    ++differing;
                    break;
                }
        }
    return differing >= 3;
}

/// A rectangle (pixels, origin at the top left) left out of a comparison.
struct MaskRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The outcome of a comparison with a golden picture.
struct GoldenResult {
    bool matched = false;
    int differing = 0;  // pixels outside the masks that differ
    int compared = 0;   // pixels outside the masks
    std::string message;
};

/// The client's window: found by process id, captured, compared, given input.
class ClientWindow {
public:
    ClientWindow();
    ~ClientWindow();
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    /// False when no display can be opened.
    bool connected() const { return m_display != nullptr; }
    /// Waits for the process's window.
    bool find(pid_t pid, std::chrono::seconds limit);
    const FoundWindow& window() const { return m_window; }

    /// The window's pixels now.
    Capture capture() const;

    /// Moves the pointer to the window point and clicks the left button.
    bool click(int x, int y) const;
    /// Moves the pointer to the window point and clicks the left button twice in quick succession.
    bool doubleClick(int x, int y) const;
    /// Moves the pointer to the window point and holds the left button down for the time.
    bool longPress(int x, int y, std::chrono::milliseconds hold) const;
    /// Puts the window above the display's other windows (two clients on one display overlap: the
    /// one to click or capture goes on top first).
    bool raise() const;
    /// Moves the pointer to the window point without clicking.
    bool hover(int x, int y) const;
    /// Moves the pointer to the window point and turns the wheel down by the notches.
    bool wheelDown(int x, int y, int notches) const;
    /// Types the text (xdotool type).
    bool type(const std::string& text) const;
    /// Sets the display's keyboard layouts (setxkbmap -layout, e.g. "us,ru"). xdotool types letters
    /// of a layout in the keymap through their own keys; letters it has to map onto a spare key
    /// one after another reach SDL with the wrong keysym after the first.
    bool setKeyboardLayouts(const std::string& layouts) const;
    /// Presses and releases keys by keysym name ("Return", "shift+Return").
    bool key(const std::string& keys) const;
    /// What a window manager sends when the window's close button is pressed.
    bool requestClose() const;

    /// The directory of the golden pictures (tests/e2e/golden in the source tree).
    static std::string goldenFolder();
    /// Compares the capture with goldenFolder()/name (masks from name + ".mask": one rectangle
    /// "x y width height" a line). A pixel differs when a channel differs by more than 24; the
    /// capture matches when at most kGoldenDifferingPixels unmasked pixels differ, whatever the
    /// picture's size. With QM_E2E_BLESS=1 the
    /// capture is written as the new golden and matches.
    static GoldenResult compareWithGolden(const Capture& capture, const std::string& name);
    /// The differing pixels a match allows: fewer than the smallest figure the windows draw (a
    /// digit of a cell's count or of a price covers 17 to 19, a money figure's two digits 56, a
    /// short caption over 100), so that a missing figure or caption fails.
    static constexpr int kGoldenDifferingPixels = 12;
    /// The comparison itself (pictures of one size).
    static GoldenResult compare(const Capture& capture, const Capture& golden,
                                const std::vector<MaskRect>& masks);
    /// Writes the picture, making its folder when missing.
    static bool writePng(const Capture& capture, const std::string& path);
    /// Where a case leaves a capture or an output for a look: `name` in a folder of this process's
    /// own under the system's temporary folder ("qm_e2e_<pid>"), so that runs at the same time keep
    /// their files apart. Only names the file: what writes it makes the folder.
    static std::string keptFile(const std::string& name);
    /// Removes this process's folder of kept files with what it holds (false when it stays).
    static bool removeKeptFolder();
    static bool readPng(const std::string& path, Capture& out);
    static std::vector<MaskRect> readMasks(const std::string& path);

private:
    bool xdotool(const std::vector<std::string>& arguments) const;
    static bool runAndWait(const std::vector<std::string>& args);

    _XDisplay* m_display = nullptr;
    FoundWindow m_window;
};

}  // namespace qm::test
