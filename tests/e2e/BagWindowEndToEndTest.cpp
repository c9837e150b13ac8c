// The character window through the real window of `make run`: a guest by "Быстрый старт" enters
// the world, clicks the portrait (the character window with the bag of the starting kit), clicks
// the first bag cell (the item card with its buttons), closes the card by its close button and
// the window by its own. Compared with golden pictures on the way (tests/e2e/golden,
// QM_E2E_BLESS=1 writes them anew).

#include "tests/e2e/LauncherHarness.h"
#include "tests/e2e/WindowPixels.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace qm::test {
namespace bag_window_e2e {
namespace {

/// The points of the 1120 x 720 window the test clicks (read off the generated content once).
constexpr Point kPortrait{23, 14};        // the top panel's portrait
constexpr Point kFirstCell{573, 97};      // the first cell of the bag's grid
constexpr Point kCardClose{708, 257};     // the item card's close button
constexpr Point kRest{560, 700};          // where the pointer waits (no tooltip)
constexpr Point kInsideCard{529, 371};    // the card's body, over the bag's grid
constexpr Point kLeftSide{200, 350};      // the character side of the window, over the location
constexpr Point kPotion{957, 145};        // the small health potion's cell, the bag's 18th
constexpr Point kPotionPlate{941, 131};   // its plate's colour, beside the mark
constexpr Point kPotionUse{976, 161};     // its use button at the lower right, while hovered

TEST(BagWindow, ThePortraitOpensTheCharacterWindowACellTheItemCardAndTheirCloseButtonsCloseThem) {
    // 1. "Быстрый старт", a faction and a gender, "Далее": the guest enters the first location.
    GuestWindow guest;
    guest.start("", "bag");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    // The camera's glide to the location's start is over once the points stand still.
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    Capture location;
    ASSERT_TRUE(settles(window, {{kPortrait.x, kPortrait.y}, {kRest.x, kRest.y}, {kLeftSide.x, kLeftSide.y},
                                 {kInsideCard.x, kInsideCard.y}},
                        "bag_location", &location));

    // 2. The portrait: the character window, the bag of the starting kit on its right.
    ASSERT_TRUE(window.click(kPortrait.x, kPortrait.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    Capture opened;
    ASSERT_TRUE(matchesGolden(window, "bag_01_character_window.png", std::chrono::seconds(30), &opened,
                              std::chrono::seconds(4)));

    // 3. The first cell: the item card over the window, with its buttons. The cell takes the
    // click once the pointer has been over it for a frame.
    ASSERT_TRUE(window.hover(kFirstCell.x, kFirstCell.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(window.click(kFirstCell.x, kFirstCell.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(matchesGolden(window, "bag_02_item_card.png", std::chrono::seconds(30), nullptr,
                              std::chrono::seconds(4)));

    // 4. The card's close button: the bag's grid shows again where the card was.
    ASSERT_TRUE(window.click(kCardClose.x, kCardClose.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(pixelComes(window, kInsideCard, pixel(opened, kInsideCard), true, std::chrono::seconds(10),
                           "the item card is still shown", "actual_bag_card_closed.png"));

    // 5. The window's close button: the location shows again where the character side was.
    {
        // The window's own close button, where the window stands.
        const auto close = waitForCloseButton(window, std::chrono::seconds(10));
        ASSERT_GE(close.x, 0) << "no close button on the window";
        ASSERT_TRUE(window.click(close.x, close.y));
    }
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    EXPECT_TRUE(pixelComes(window, kLeftSide, pixel(location, kLeftSide), true, std::chrono::seconds(10),
                           "the character window is still shown", "actual_bag_window_closed.png"));

    guest.closeAndExpectACleanStop();
}

/// The double's log lines of the command ("cmd <name> ...").
std::vector<std::string> commandLines(const std::string& log, const std::string& name) {
    return linesStartingWith(log, "cmd " + name + " ");
}

// A usable bag item (the starting kit's small health potion): a plain click on its cell shows its
// card and uses nothing; its own use button at the cell's lower right, shown while the pointer is
// on the cell, drinks it (the double takes the unit and the cell goes).
TEST(BagWindow, AClickOnAPotionShowsItsCardAndItsUseButtonDrinksIt) {
    GuestWindow guest;
    guest.start("", "bag_use");
    if (HasFatalFailure() || IsSkipped()) return;
    ClientWindow& window = guest.window;
    const std::string& log = guest.log();
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    Capture location;
    ASSERT_TRUE(settles(window, {{kPortrait.x, kPortrait.y}, {kRest.x, kRest.y}, {kPotion.x, kPotion.y}},
                        "bag_use_location", &location));
    ASSERT_TRUE(window.click(kPortrait.x, kPortrait.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    Capture bag;
    ASSERT_TRUE(changesAndSettles(window, location, {{kPotion.x, kPotion.y}, {kInsideCard.x, kInsideCard.y}},
                                  "bag_use_bag", &bag));

    // The pointer on the cell: its buttons come, the use button at the lower right among them.
    ASSERT_TRUE(window.hover(kPotion.x, kPotion.y));
    ASSERT_TRUE(changesAndSettles(window, bag, {{kPotionUse.x, kPotionUse.y}}, "bag_use_hovered"));
    // A click on the cell's centre: the item card over the grid; nothing is used.
    ASSERT_TRUE(window.click(kPotion.x, kPotion.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(changesAndSettles(window, bag, {{kInsideCard.x, kInsideCard.y}}, "bag_use_card"));
    EXPECT_TRUE(commandLines(log, "useItem").empty()) << readFile(log);
    // Escape closes the card, the top window.
    ASSERT_TRUE(window.key("Escape"));
    ASSERT_TRUE(pixelComes(window, kInsideCard, pixel(bag, kInsideCard), true, std::chrono::seconds(10),
                           "the item card is still shown", "actual_bag_use_card_closed.png"));
    EXPECT_TRUE(commandLines(log, "useItem").empty()) << readFile(log);

    // The use button drinks it: the double takes the potion's one unit and its cell shows the
    // item after it.
    ASSERT_TRUE(window.hover(kPotion.x, kPotion.y));
    ASSERT_TRUE(changesAndSettles(window, bag, {{kPotionUse.x, kPotionUse.y}}, "bag_use_hovered_again"));
    ASSERT_TRUE(window.click(kPotionUse.x, kPotionUse.y));
    ASSERT_TRUE(window.hover(kRest.x, kRest.y));
    ASSERT_TRUE(waitForText(log, "cmd useItem ", std::chrono::seconds(20))) << readFile(log);
    const std::vector<std::string> used = commandLines(log, "useItem");
    ASSERT_EQ(used.size(), 1u) << readFile(log);
    EXPECT_NE(used[0].find(" ok"), std::string::npos) << used[0];
    EXPECT_TRUE(pixelComes(window, kPotionPlate, pixel(bag, kPotionPlate), false, std::chrono::seconds(10),
                           "the drunk potion's cell still shows it", "actual_bag_use_drunk.png"));

    guest.closeAndExpectACleanStop();
}

}  // namespace
}  // namespace bag_window_e2e
}  // namespace qm::test
