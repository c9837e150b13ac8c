// Notices and plates read in the real window of `make run`: the login page's field hints; the
// player's name on the portrait panel, clear of the bars above and below it; a friendship offer
// of another player that stands whole over the links bar's open list of ways and, undimmed, over
// the veil of the elder's dialog; and the exit question's red "Выход". Each caption is measured
// at its real pixels against its plate.

#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"

#include "devserver/content/AtlasFrames.h"
#include "tests/support/PeerPlayer.h"

#include <algorithm>
#include <optional>

namespace qm::test {
namespace notice_plates_window_e2e {
namespace {

using devcontent::AtlasColour;

constexpr Point kRest{560, 600};  // where the pointer waits (no tooltip)
constexpr Point kAside{300, 650};  // the pointer's place while a list of the links bar is open
/// Points of the bottom panel and of the location, away from the NPC dialog and the notices:
/// the dialog's veil darkens them.
constexpr Point kVeiled[] = {{120, 705}, {1000, 705}, {560, 450}};
constexpr const char* kGuestNick = "Гость1001";  // the first guest of a fresh double
constexpr const char* kPeerNick = "Дружелюбная";

using Box = CaptureBox;

AtlasColour frameColour(const std::string& name) {
    for (const auto& frame : devcontent::guiAtlasFrames())
        if (frame.name == name) return frame.left;
    ADD_FAILURE() << "no frame " << name;
    return {0, 0, 0};
}

AtlasColour at(const Capture& c, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * c.width + x) * 3;
    return {c.rgb[i], c.rgb[i + 1], c.rgb[i + 2]};
}

bool nearColour(AtlasColour a, AtlasColour b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int brightness(AtlasColour c) {
    return c.r + c.g + c.b;
}

/// The bounding boxes of the connected areas of the colour, at least minWidth by minHeight.
std::vector<Box> areasOf(const Capture& c, AtlasColour colour, int minWidth, int minHeight) {
    return qm::test::areasOf(c, colour.r, colour.g, colour.b, 2, minWidth, minHeight);
}

/// The contrast of a caption with its plate at its glyph pixels: the pixels of the box that are
/// not the plate's colour, ranked by their contrast with it, the value 3 % from the top (the
/// glyphs' cores; the thin strokes' other pixels are blended edges). 0 without glyphs.
double captionContrast(const Capture& c, const Box& box, AtlasColour plate) {
    std::vector<double> ratios;
    for (int y = box.top + 1; y < box.bottom; ++y)
        for (int x = box.left + 1; x < box.right; ++x) {
            const AtlasColour p = at(c, x, y);
            if (!nearColour(p, plate, 8)) ratios.push_back(devcontent::contrastRatio(p, plate));
        }
    if (ratios.empty()) return 0.0;
    std::sort(ratios.rbegin(), ratios.rend());
    return ratios[ratios.size() * 3 / 100];
}

/// The first capture within the limit whose areas of the colour satisfy the test.
std::optional<std::pair<Capture, std::vector<Box>>> waitForAreas(
    const ClientWindow& window, AtlasColour colour, int minWidth, int minHeight,
    const std::function<bool(const Capture&, const std::vector<Box>&)>& test, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Capture c = window.capture();
        if (c.width == 0) continue;
        std::vector<Box> boxes = areasOf(c, colour, minWidth, minHeight);
        if (test(c, boxes)) return std::make_pair(std::move(c), std::move(boxes));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

/// Whether every veiled point is at most half as bright as in the unveiled capture.
bool veiled(const Capture& now, const Capture& before) {
    for (const Point& p : kVeiled)
        if (brightness(at(now, p.x, p.y)) * 2 > brightness(at(before, p.x, p.y)) + 6) return false;
    return true;
}

/// Rows of the top-left portrait panel, between the avatar and the panel's right end, that hold
/// at least `least` pixels near the colour.
std::vector<int> portraitRows(const Capture& c, AtlasColour colour, int tolerance, int least) {
    std::vector<int> rows;
    for (int y = 0; y < 80 && y < c.height; ++y) {
        int n = 0;
        for (int x = 60; x < 215; ++x) n += nearColour(at(c, x, y), colour, tolerance);
        if (n >= least) rows.push_back(y);
    }
    return rows;
}

/// What keeps the player's name on the portrait panel from reading whole: the rows of its glyphs
/// must lie below the progress indicators' bars and above the health bar, a free row on each
/// side. Empty when it reads.
std::string nameTrouble(const Capture& c) {
    const std::vector<int> health = portraitRows(c, {200, 30, 30}, 20, 50);
    if (health.empty()) return "no health bar";
    // The experience indicator: the first run of rows above the health bar that its bar fills
    // across most of the panel, whatever its colours (the name's glyphs fill a row far more
    // thinly, and the health bar's own border follows the name).
    const AtlasColour ground = at(c, 100, health.front() - 2);
    std::vector<int> indicator;
    for (int y = 0; y < health.front(); ++y) {
        int n = 0;
        for (int x = 60; x < 215; ++x) n += !nearColour(at(c, x, y), ground, 6);
        if (n >= 100)
            indicator.push_back(y);
        else if (!indicator.empty())
            break;
    }
    if (indicator.empty()) return "no progress indicator";
    int glyphs = 0, top = c.height, bottom = -1;
    for (int y = indicator.front(); y < health.front(); ++y)
        for (int x = 60; x < 215; ++x)
            if (nearColour(at(c, x, y), {254, 229, 106}, 40)) {
                ++glyphs;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const std::string rows = "name rows " + std::to_string(top) + ".." + std::to_string(bottom) + ", indicator to " +
                             std::to_string(indicator.back()) + ", health from " + std::to_string(health.front());
    if (glyphs < 40) return "the name shows " + std::to_string(glyphs) + " glyph pixels (" + rows + ")";
    if (top <= indicator.back() + 1 || bottom >= health.front() - 1) return "the name touches a bar (" + rows + ")";
    return {};
}

/// The exit button of the menu column at the window's right edge: the lowest area of its
/// picture's red, at whatever opacity the column's fade draws it.
std::optional<Box> exitButton(const Capture& c) {
    const AtlasColour exit = frameColour("static/data/gui/main_menu/ButtonExit.png");
    const int from = std::max(0, c.width - 80);
    for (int y = c.height - 1; y >= 0; --y)
        for (int x = from; x < c.width; ++x) {
            const AtlasColour p = at(c, x, y);
            if (p.r < 20 || std::abs(p.r * exit.g - p.g * exit.r) > 3 * exit.r ||
                std::abs(p.r * exit.b - p.b * exit.r) > 3 * exit.r)
                continue;
            Box box{x, y, x, y};
            while (box.left > from && nearColour(at(c, box.left - 1, y), p, 2)) --box.left;
            while (box.right + 1 < c.width && nearColour(at(c, box.right + 1, y), p, 2)) ++box.right;
            while (box.top > 0 && nearColour(at(c, x, box.top - 1), p, 2)) --box.top;
            if (box.right - box.left >= 8 && y - box.top >= 8) return box;
        }
    return std::nullopt;
}

/// The box around the list of ways of the links bar, when it is open: the strips of its rows'
/// face, at least eight.
std::optional<Box> waysList(const Capture& c) {
    const AtlasColour face = frameColour("static/data/gui/tilesets/arealinks/btn_green_darkC.png");
    const std::vector<Box> strips = areasOf(c, face, 60, 1);
    if (strips.size() < 8) return std::nullopt;
    Box list = strips[0];
    for (const Box& b : strips)
        list = {std::min(list.left, b.left), std::min(list.top, b.top), std::max(list.right, b.right),
                std::max(list.bottom, b.bottom)};
    return list;
}

std::string where(const Box& b) {
    return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ")-(" + std::to_string(b.right) + ", " +
           std::to_string(b.bottom) + ")";
}

TEST(NoticePlatesWindow, NoticesStandAboveTheVeilAndCaptionsReadOnTheirPlates) {
    if (access(ClientProcess::executable().c_str(), X_OK) != 0) GTEST_SKIP() << "the client is not built";
    ClientWindow window;
    ASSERT_TRUE(window.connected()) << "no X display (run under xvfb-run)";
    TempDir home;
    Launcher launcher({}, "", false, home.path());
    Started run;
    startAndFindTheWindow(launcher, window, run);
    if (HasFatalFailure()) return;
    const std::string& log = run.log;

    // 1. The login page's e-mail and password fields: their hints on the fields' dark face. The
    // field is drawn from the small edit face multiplied by the light text tint.
    {
        const AtlasColour face = frameColour("static/data/gui/tilesets/general/edit_fields/edit_small_normal_C.png");
        auto tint = [](unsigned char c) { return static_cast<unsigned char>((c * 16 + 127) / 255); };
        const AtlasColour field{tint(face.r), tint(face.g), tint(face.b)};
        const auto fields = waitForAreas(
            window, field, 100, 15, [](const Capture&, const std::vector<Box>& b) { return b.size() >= 2; },
            std::chrono::seconds(90));
        if (!fields)
            ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_plates_login.png"));
        ASSERT_TRUE(fields) << "no login fields, the capture: "
                            << ClientWindow::keptFile("actual_plates_login.png");
        ClientWindow::writePng(fields->first, ClientWindow::keptFile("actual_plates_login.png"));
        for (const Box& box : fields->second)
            EXPECT_GE(captionContrast(fields->first, box, field), 4.5)
                << "the login field at " << where(box)
                << ", the capture: " << ClientWindow::keptFile("actual_plates_login.png");
    }

    // 2. The guest enters; another player stands on the double.
    enterTheWorldAsAGuest(window, log, "plates");
    if (HasFatalFailure()) return;
    const DoubleAddress address = doubleOf(launcher, log);
    ASSERT_GT(address.httpsPort, 0) << launcher.output();
    PeerPlayer peer(address.httpsPort, address.tcpPort, address.caFile);
    ASSERT_TRUE(peer.signUp("plates-peer@example.org", kPeerNick, 2)) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    const Capture world = window.capture();
    ASSERT_GT(world.width, 0);
    ClientWindow::writePng(world, ClientWindow::keptFile("actual_plates_world.png"));
    // The player's name on the portrait panel stands clear of the bars above and below it.
    EXPECT_EQ(nameTrouble(world), "") << "the capture: " << ClientWindow::keptFile("actual_plates_world.png");

    // 3. The links bar's list of ways ("Переходы", its middle category button) opens over the
    // lower location, where the notices stand.
    const AtlasColour bar = frameColour("static/data/gui/tilesets/general/buttons/btn_green_C.png");
    std::vector<Box> categories = areasOf(world, bar, 60, 10);
    categories.erase(std::remove_if(categories.begin(), categories.end(),
                                    [&world](const Box& b) { return b.top < world.height / 2; }),
                     categories.end());
    ASSERT_FALSE(categories.empty()) << "no links bar, the capture: "
                                     << ClientWindow::keptFile("actual_plates_world.png");
    Box row = categories[0];
    for (const Box& b : categories)
        row = {std::min(row.left, b.left), std::min(row.top, b.top), std::max(row.right, b.right),
               std::max(row.bottom, b.bottom)};
    {
        bool open = false;
        for (int attempt = 0; attempt < 5 && !open; ++attempt) {
            ASSERT_TRUE(window.click((row.left + row.right) / 2, (row.top + row.bottom) / 2));
            ASSERT_TRUE(window.hover(kRest.x, kRest.y));
            for (int wait = 0; wait < 8 && !open; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                open = static_cast<bool>(waysList(window.capture()));
            }
        }
        ASSERT_TRUE(open) << "the list of ways did not open";
    }

    // 4. The other player offers friendship: the notice stands whole over the open list, its
    // text readable on its light plate.
    core::Amf offer(core::AmfKind::Array);
    offer["nick"] = std::string(kGuestNick);
    const auto reply = peer.call("sendFriendRequest", offer);
    ASSERT_TRUE(reply && reply->get("status").toBool()) << (reply ? reply->dump() : "no reply");
    const AtlasColour plate = frameColour("static/data/gui/tilesets/notification/notification_base_C.png");
    const auto listed = waitForAreas(
        window, plate, 200, 15,
        [](const Capture& c, const std::vector<Box>& boxes) { return boxes.size() == 1 && waysList(c); },
        std::chrono::seconds(30));
    if (!listed) ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_plates_listed.png"));
    ASSERT_TRUE(listed) << "no notice over the list of ways, the capture: "
                        << ClientWindow::keptFile("actual_plates_listed.png");
    ClientWindow::writePng(listed->first, ClientWindow::keptFile("actual_plates_listed.png"));
    const Box notice = listed->second[0];
    EXPECT_GE(captionContrast(listed->first, notice, plate), 4.5)
        << "the notice at " << where(notice)
        << ", the capture: " << ClientWindow::keptFile("actual_plates_listed.png");

    // 5. The characters' list ("Персонажи", the bar's left part): its first row, the elder,
    // opens his dialog, whose veil darkens the screen. A new offer replaces the notice: it stands
    // undimmed above the veil, as large as before.
    {
        const AtlasColour rows = frameColour("static/data/gui/tilesets/arealinks/btn_yellow_darkC.png");
        std::optional<Box> first;
        for (int attempt = 0; attempt < 5 && !first; ++attempt) {
            ASSERT_TRUE(window.click(row.left + (row.right - row.left) / 6, (row.top + row.bottom) / 2));
            // Away from the list: a row pointed at takes its light face.
            ASSERT_TRUE(window.hover(kAside.x, kAside.y));
            for (int wait = 0; wait < 8 && !first; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                const std::vector<Box> strips = areasOf(window.capture(), rows, 60, 1);
                for (const Box& b : strips)
                    if (!first || b.top < first->top) first = b;
            }
        }
        ASSERT_TRUE(first) << "the characters' list did not open";
        ASSERT_TRUE(window.click((first->left + first->right) / 2, (first->top + first->bottom) / 2));
        ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    }
    const auto veilEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool veil = false;
    while (!veil && std::chrono::steady_clock::now() < veilEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Capture c = window.capture();
        veil = c.width > 0 && veiled(c, world);
    }
    if (!veil) ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_plates_veil.png"));
    ASSERT_TRUE(veil) << "no dialog veil, the capture: " << ClientWindow::keptFile("actual_plates_veil.png");
    const auto again = peer.call("sendFriendRequest", offer);
    ASSERT_TRUE(again && again->get("status").toBool()) << (again ? again->dump() : "no reply");
    const auto veiledNotice = waitForAreas(
        window, plate, 200, 15,
        [&world](const Capture& c, const std::vector<Box>& boxes) { return boxes.size() == 1 && veiled(c, world); },
        std::chrono::seconds(20));
    if (!veiledNotice)
        ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_plates_veil.png"));
    ASSERT_TRUE(veiledNotice) << "no undimmed notice over the veil, the capture: "
                              << ClientWindow::keptFile("actual_plates_veil.png");
    ClientWindow::writePng(veiledNotice->first, ClientWindow::keptFile("actual_plates_veil.png"));
    const Box above = veiledNotice->second[0];
    EXPECT_NEAR(above.right - above.left, notice.right - notice.left, 4) << where(above) << " " << where(notice);
    EXPECT_NEAR(above.bottom - above.top, notice.bottom - notice.top, 4) << where(above) << " " << where(notice);
    EXPECT_GE(captionContrast(veiledNotice->first, above, plate), 4.5)
        << "the notice at " << where(above)
        << ", the capture: " << ClientWindow::keptFile("actual_plates_veil.png");

    // 6. Escape closes the dialog; the menu column's "Выход" asks, and the question's red
    // "Выход" reads on its face.
    ASSERT_TRUE(window.key("Escape"));
    const auto cleared = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool clear = false;
    Capture after;
    while (!clear && std::chrono::steady_clock::now() < cleared) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        after = window.capture();
        clear = after.width > 0 && !veiled(after, world);
    }
    ASSERT_TRUE(clear) << "the dialog's veil stayed";
    const std::optional<Box> exit = exitButton(after);
    ASSERT_TRUE(exit) << "no exit button";
    ASSERT_TRUE(window.click((exit->left + exit->right) / 2, (exit->top + exit->bottom) / 2));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    const AtlasColour red = frameColour("static/data/gui/tilesets/general/buttons/btn_light_red_shadow_h34_C.png");
    const auto question = waitForAreas(
        window, red, 30, 10, [](const Capture&, const std::vector<Box>& b) { return !b.empty(); },
        std::chrono::seconds(20));
    if (!question) ClientWindow::writePng(window.capture(), ClientWindow::keptFile("actual_plates_exit.png"));
    ASSERT_TRUE(question) << "no red button, the capture: "
                          << ClientWindow::keptFile("actual_plates_exit.png");
    ClientWindow::writePng(question->first, ClientWindow::keptFile("actual_plates_exit.png"));
    EXPECT_NE(launcher.alertTrace().find("alert\tВыход из игры"), std::string::npos) << launcher.alertTrace();
    for (const Box& b : question->second)
        EXPECT_GE(captionContrast(question->first, b, red), 4.5)
            << "the red button at " << where(b)
            << ", the capture: " << ClientWindow::keptFile("actual_plates_exit.png");

    for (const std::string& line : lines(readFile(log)))
        EXPECT_FALSE(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) << line;
    peer.disconnect();
    closeAndExpectACleanStop(launcher, window, run);
}

}  // namespace
}  // namespace notice_plates_window_e2e
}  // namespace qm::test
