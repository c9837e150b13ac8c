// The world map through the real window of `make run`: a guest by "Быстрый старт" enters the
// world, opens the map by the menu column's "Карта", clicks the third location's title, pays for
// the teleport and buys the scroll with "Купить и переместиться"; the double moves the guest at
// its own price, the map closes and the top panel names the third location. Compared with golden
// pictures on the way (tests/e2e/golden, QM_E2E_BLESS=1 writes them anew).

#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"

#include "devserver/content/WorldFacts.h"

namespace qm::test {
namespace map_window_e2e {
namespace {

namespace facts = devcontent;

/// The points of the 1120 x 720 window the test clicks (read off the generated content once).
constexpr Point kMapButton{1090, 142};      // "Карта" in the menu column
constexpr Point kThirdTitle{298, 97};       // the third location's title on the main map
constexpr Point kPayButton{298, 364};       // the teleport dialog's "ЗАПЛАТИТЬ"
constexpr Point kBuyAndMove{520, 439};      // "Купить и переместиться"
constexpr Point kRest{560, 700};            // where the pointer waits (no tooltip)
constexpr Point kInsideMap{600, 300};       // inside the map's viewport, away from the titles
/// The top panel's location title (x, y, width, height).
constexpr MaskRect kTopTitle{430, 26, 320, 14};

Capture crop(const Capture& c, const MaskRect& r) {
    Capture out;
    out.width = r.width;
    out.height = r.height;
    out.rgb.resize(static_cast<std::size_t>(r.width) * r.height * 3);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int k = 0; k < 3; ++k)
                out.rgb[(static_cast<std::size_t>(y) * r.width + x) * 3 + k] =
                    c.rgb[(static_cast<std::size_t>(y + r.y) * c.width + x + r.x) * 3 + k];
    return out;
}

/// Waits until the region of the window matches the golden picture of that region (blessing
/// writes the region as it is after the settle time).
::testing::AssertionResult regionMatchesGolden(const ClientWindow& window, const MaskRect& region,
                                               const std::string& name, std::chrono::seconds limit) {
    const std::string path = ClientWindow::goldenFolder() + "/" + name;
    if (blessing()) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ClientWindow::writePng(crop(window.capture(), region), path);
        return ::testing::AssertionSuccess();
    }
    Capture golden;
    if (!ClientWindow::readPng(path, golden)) return ::testing::AssertionFailure() << "no golden " << path;
    const auto end = std::chrono::steady_clock::now() + limit;
    Capture part;
    GoldenResult result;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        part = crop(window.capture(), region);
        result = ClientWindow::compare(part, golden, {});
    } while (!result.matched && std::chrono::steady_clock::now() < end);
    if (result.matched) return ::testing::AssertionSuccess();
    const std::string actual = ClientWindow::keptFile("actual_" + name);
    ClientWindow::writePng(part, actual);
    return ::testing::AssertionFailure() << name << ": " << result.message << " (the capture: " << actual << ")";
}

/// The log's "cmd <name> " lines.
std::vector<std::string> commandLines(const std::string& log, const std::string& name) {
    return linesStartingWith(log, "cmd " + name + " ");
}

bool waitForCommand(const std::string& log, const std::string& name, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (commandLines(log, name).empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return !commandLines(log, name).empty();
}

TEST(MapWindow, AGuestOpensTheMapFromTheMenuAndTravelsAtTheDoublesPrice) {
    // 1. "Быстрый старт", a faction and a gender, "Далее": the guest enters the first location.
    GuestWindow guest;
    guest.start("", "map");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    const std::string& log = guest.log();
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(settles(window, {{kMapButton.x, kMapButton.y}, {kRest.x, kRest.y}, {kInsideMap.x, kInsideMap.y}},
                        "map_location"));

    // 2. "Карта": the map window on the main map, its pictures read once each (masks over the
    // pulsing current point, the swinging destination point and the loading gear).
    ASSERT_TRUE(window.click(kMapButton.x, kMapButton.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(waitForText(log, "/" + facts::mapFrontPath(facts::kMainMapId), std::chrono::seconds(30)))
        << readFile(log);
    ASSERT_TRUE(matchesGolden(window, "map_01_window.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 3. The third location's title: the teleport dialog over the map.
    ASSERT_TRUE(window.click(kThirdTitle.x, kThirdTitle.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(matchesGolden(window, "map_02_teleport.png", std::chrono::seconds(20), nullptr,
                              std::chrono::seconds(3)));

    // 4. Its pay button opens the scroll's window (a new guest holds none); "Купить и
    // переместиться" buys it and the double moves the guest at its own price.
    EXPECT_TRUE(commandLines(log, "processStore").empty()) << readFile(log);
    EXPECT_TRUE(commandLines(log, "teleport").empty()) << readFile(log);
    const Capture dialog = window.capture();
    ASSERT_TRUE(window.click(kPayButton.x, kPayButton.y));
    // The scroll's window opens over the dialog.
    ASSERT_TRUE(changesAndSettles(window, dialog, {{kBuyAndMove.x, kBuyAndMove.y}}, "map_scroll"));
    ASSERT_TRUE(window.click(kBuyAndMove.x, kBuyAndMove.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(waitForCommand(log, "processStore", std::chrono::seconds(20))) << readFile(log);
    ASSERT_TRUE(waitForCommand(log, "teleport", std::chrono::seconds(20))) << readFile(log);
    const std::vector<std::string> purchases = commandLines(log, "processStore");
    const std::vector<std::string> teleports = commandLines(log, "teleport");
    ASSERT_EQ(purchases.size(), 1u) << readFile(log);
    ASSERT_EQ(teleports.size(), 1u) << readFile(log);
    EXPECT_NE(purchases[0].find(" ok "), std::string::npos) << purchases[0];
    EXPECT_NE(teleports[0].find(" ok "), std::string::npos) << teleports[0];
    EXPECT_NE(teleports[0].find("area " + std::to_string(facts::kCrossLinkToArea) + " cost " +
                                std::to_string(facts::kAreaLinkCost)),
              std::string::npos)
        << teleports[0];
    const std::string all = readFile(log);
    EXPECT_LT(all.find("cmd processStore "), all.find("cmd teleport ")) << all;

    // 5. The map is gone (its title bar covered the top panel's title) and the top panel names
    // the third location.
    EXPECT_TRUE(regionMatchesGolden(window, kTopTitle, "map_03_title.png", std::chrono::seconds(20)));
    const Capture arrived = window.capture();
    const facts::MapFacts& main = facts::kMaps[0];
    const std::uint8_t* p = &arrived.rgb[(static_cast<std::size_t>(kInsideMap.y) * arrived.width + kInsideMap.x) * 3];
    EXPECT_FALSE(std::abs(p[0] - main.r) <= 12 && std::abs(p[1] - main.g) <= 12 && std::abs(p[2] - main.b) <= 12)
        << "the main map's colour is still shown at " << kInsideMap.x << "," << kInsideMap.y;

    // 6. No error reply.
    for (const std::string& line : lines(readFile(log)))
        EXPECT_FALSE(line.rfind("cmd ", 0) == 0 && line.find(" error") != std::string::npos) << line;

    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace map_window_e2e
}  // namespace qm::test
