// The collections window through the real window of `make run` with the "collections" kit: a
// guest by "Быстрый старт" enters the world, "c" opens "Коллекции" on its first tab, the
// "Древности" tab shows the coins and the hunting set, the gear opens the filter popup under it
// and closes it again, "Промыслы" shows its reputation beside the title and the window's close
// button closes the window. Compared with golden pictures on the way (tests/e2e/golden,
// QM_E2E_BLESS=1 writes them anew).

#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"

#include <cstdlib>

namespace qm::test {
namespace collections_window_e2e {
namespace {

/// The points of the 1120 x 720 window the test clicks (read off the generated content once).
constexpr Point kRest{560, 700};          // where the pointer waits (no tooltip)
constexpr Point kAntiquesTab{141, 52};     // the "Древности" tab
constexpr Point kGear{601, 66};            // the header's gear
constexpr Point kCraftsTab{185, 52};       // the "Промыслы" tab
constexpr Point kInsideWindow{560, 400};  // the window's body, over the location

TEST(CollectionsWindow, TheKeyOpensTheTabsTheGearItsPopupAndTheCloseButtonCloses) {
    // 1. The guest enters the first location.
    GuestWindow guest;
    guest.start("--kit=collections", "collections");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    // The camera's glide to the location's start is over once the points stand still.
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    Capture location;
    ASSERT_TRUE(settles(window, {{kRest.x, kRest.y}, {kInsideWindow.x, kInsideWindow.y}, {kGear.x, kGear.y}},
                        "collections_location", &location));

    // 2. "c": the window on its first tab by order, "Трофеи".
    ASSERT_TRUE(window.key("c"));
    ASSERT_TRUE(matchesGolden(window, "collections_01_trophies.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 3. "Древности": the coins with "Купить" and the hunting set with a greyed "Собрать".
    ASSERT_TRUE(window.click(kAntiquesTab.x, kAntiquesTab.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(matchesGolden(window, "collections_02_antiques.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 4. The gear: the filter popup hangs under it.
    ASSERT_TRUE(window.click(kGear.x, kGear.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(matchesGolden(window, "collections_03_filter.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 5. The gear again closes the popup; "Промыслы" shows the herbalism reputation beside its title.
    ASSERT_TRUE(window.click(kGear.x, kGear.y));
    ASSERT_TRUE(window.click(kCraftsTab.x, kCraftsTab.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(matchesGolden(window, "collections_04_crafts.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 6. The close button: the location shows again.
    {
        // The window's own close button, where the window stands.
        const auto close = waitForCloseButton(window, std::chrono::seconds(10));
        ASSERT_GE(close.x, 0) << "no close button on the window";
        ASSERT_TRUE(window.click(close.x, close.y));
    }
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(pixelComes(window, kInsideWindow, pixel(location, kInsideWindow), true, std::chrono::seconds(10),
                           "the collections window is still shown", "actual_collections_closed.png"));

    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace collections_window_e2e
}  // namespace qm::test
