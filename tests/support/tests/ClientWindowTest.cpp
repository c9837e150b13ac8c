// The golden comparison of the client window helper, its PNG round trip and where it keeps the
// captures of a run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ClientWindow.h"
#include "tests/support/TestCertificates.h"

namespace qm::test {
namespace {

Capture flat(int width, int height, std::uint8_t value) {
    Capture c;
    c.width = width;
    c.height = height;
    c.rgb.assign(static_cast<std::size_t>(width) * height * 3, value);
    return c;
}

/// `count` pixels from the top left with their green channel moved by `by`.
Capture withChanged(Capture c, int count, int by) {
    for (int i = 0; i < count; ++i)
        c.rgb[static_cast<std::size_t>(i) * 3 + 1] += static_cast<std::uint8_t>(by);
    return c;
}

TEST(ClientWindowGolden, APixelDiffersBeyond24AndACaptureMatchesWithAtMostTwelveDiffering) {
    const Capture golden = flat(100, 20, 100);
    const Capture window = flat(1120, 720, 100);  // a whole window: a missing digit still counts
    const struct {
        const char* name;
        Capture capture;
        const Capture& golden;
        std::vector<MaskRect> masks;
        int differing;
        bool matched;
    } cases[] = {
        {"the same", golden, golden, {}, 0, true},
        {"moved by 24 only", withChanged(golden, 2000, 24), golden, {}, 0, true},
        {"12 pixels moved by 25", withChanged(golden, 12, 25), golden, {}, 12, true},
        {"13 pixels moved by 25", withChanged(golden, 13, 25), golden, {}, 13, false},
        {"a digit's 17 pixels in a whole window", withChanged(window, 17, 60), window, {}, 17, false},
        {"the masked ones do not count", withChanged(golden, 50, 100), golden, {{0, 0, 50, 1}}, 0, true},
    };
    for (const auto& c : cases) {
        const GoldenResult result = ClientWindow::compare(c.capture, c.golden, c.masks);
        EXPECT_EQ(result.differing, c.differing) << c.name;
        EXPECT_EQ(result.matched, c.matched) << c.name << ": " << result.message;
    }
    EXPECT_FALSE(ClientWindow::compare(flat(10, 10, 0), golden, {}).matched);
}

/// Paints the rectangle (right and bottom included) in the colour.
void paint(Capture& c, const CaptureBox& box, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            std::uint8_t* p = &c.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
            p[0] = r, p[1] = g, p[2] = b;
        }
}

bool operator==(const CaptureBox& a, const CaptureBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CaptureAreas, ConnectedAreasOfAColourWithinTheToleranceAndTheLeastSize) {
    // A 20 x 10 grey picture: an L of red touching the right edge, a red square at the bottom
    // left corner a shade off, a red pixel touching the square only by its corner, and a 2 x 1
    // red bar.
    Capture c = flat(20, 10, 40);
    paint(c, {15, 0, 19, 1}, 200, 10, 10);
    paint(c, {18, 2, 19, 5}, 200, 10, 10);
    paint(c, {0, 7, 2, 9}, 202, 8, 11);
    paint(c, {3, 6, 3, 6}, 200, 10, 10);
    paint(c, {8, 4, 9, 4}, 200, 10, 10);
    const struct {
        const char* name;
        int tolerance, minWidth, minHeight;
        std::vector<CaptureBox> expected;
    } cases[] = {
        {"within 2, any size", 2, 1, 1, {{15, 0, 19, 5}, {8, 4, 9, 4}, {3, 6, 3, 6}, {0, 7, 2, 9}}},
        {"within 1 the shaded square is not the colour", 1, 1, 1, {{15, 0, 19, 5}, {8, 4, 9, 4}, {3, 6, 3, 6}}},
        {"at least 2 x 2", 2, 2, 2, {{15, 0, 19, 5}, {0, 7, 2, 9}}},
        {"at least 4 wide", 2, 4, 1, {{15, 0, 19, 5}}},
    };
    for (const auto& t : cases) {
        const std::vector<CaptureBox> found = areasOf(c, 200, 10, 10, t.tolerance, t.minWidth, t.minHeight);
        EXPECT_EQ(found.size(), t.expected.size()) << t.name;
        for (std::size_t i = 0; i < std::min(found.size(), t.expected.size()); ++i)
            EXPECT_TRUE(found[i] == t.expected[i])
                << t.name << ", area " << i << ": " << found[i].left << "," << found[i].top << " - "
                << found[i].right << "," << found[i].bottom;
    }
    EXPECT_TRUE(areasOf(Capture{}, 200, 10, 10, 2, 1, 1).empty());
}

TEST(ClientWindowGolden, PicturesSurviveAPngRoundTrip) {
    TempDir dir;
    Capture picture = withChanged(flat(7, 5, 30), 3, 200);
    ASSERT_TRUE(ClientWindow::writePng(picture, dir.file("p.png")));
    Capture read;
    ASSERT_TRUE(ClientWindow::readPng(dir.file("p.png"), read));
    EXPECT_EQ(read.width, 7);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.rgb, picture.rgb);
    EXPECT_FALSE(ClientWindow::readPng(dir.file("missing.png"), read));
}

/// TMPDIR set to a folder of the case's own while it lives.
class TemporaryFolderOverride {
public:
    TemporaryFolderOverride() {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
    }
    ~TemporaryFolderOverride() {
        if (m_old.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_old.c_str(), 1);
    }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
    std::string m_old;
};

/// The kept file `name` as another process (a child of this one) names it.
std::string keptFileOfAChild(const std::string& name) {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string path = ClientWindow::keptFile(name);
        const bool written = ::write(fds[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    return out;
}

TEST(ClientWindowKeptFiles, EachRunKeepsItsCapturesInAFolderOfItsOwnUnderTheTemporaryFolder) {
    const TemporaryFolderOverride temporary;
    const std::string mine = ClientWindow::keptFile("actual_world.png");
    const std::filesystem::path folder = std::filesystem::path(mine).parent_path();
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(temporary.path()));
    EXPECT_EQ(folder.filename(), "qm_e2e_" + std::to_string(::getpid()));
    EXPECT_EQ(std::filesystem::path(mine).filename(), "actual_world.png");
    // Naming the file makes nothing; writing the capture makes the folder, and the capture lands
    // at the name the message gives.
    EXPECT_FALSE(std::filesystem::exists(folder));
    ASSERT_TRUE(ClientWindow::writePng(flat(3, 2, 9), mine));
    Capture read;
    ASSERT_TRUE(ClientWindow::readPng(mine, read));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(ClientWindow::keptFile("actual_world.png"), mine);

    // A run at the same time (another process) keeps the same name elsewhere.
    const std::string theirs = keptFileOfAChild("actual_world.png");
    ASSERT_FALSE(theirs.empty());
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(std::filesystem::path(theirs).parent_path().parent_path(),
              std::filesystem::path(temporary.path()));
}

TEST(ClientWindowKeptFiles, RemovingTheFolderTakesThisRunsFilesAndLeavesAnotherRunsAlone) {
    const TemporaryFolderOverride temporary;
    const std::filesystem::path other = std::filesystem::path(temporary.path()) / "qm_e2e_1";
    ASSERT_TRUE(ClientWindow::writePng(flat(2, 2, 5), (other / "actual_world.png").string()));
    // Nothing kept yet: nothing to remove, and that is no failure.
    EXPECT_TRUE(ClientWindow::removeKeptFolder());

    const std::string mine = ClientWindow::keptFile("actual_world.png");
    ASSERT_TRUE(ClientWindow::writePng(flat(3, 2, 9), mine));
    ASSERT_TRUE(ClientWindow::writePng(flat(3, 2, 9), ClientWindow::keptFile("actual_bag.png")));
    EXPECT_TRUE(ClientWindow::removeKeptFolder());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mine).parent_path()));
    EXPECT_TRUE(std::filesystem::exists(other / "actual_world.png"));
}

}  // namespace
}  // namespace qm::test
