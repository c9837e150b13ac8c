// The colour picker: its palette, the rows of squares, the click event and the pressed drawing.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/spellbook/dressroom/GUIColorPicker.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/MainScreenToolkitTest.h"

namespace {

// The bus event the pickers under test are told to post.
constexpr int kPickedEvent = 254;

class ColorPickerTest : public qm::test::MainScreenToolkitTest {
protected:
    // The event id is written after the extras are copied, so a test cannot replace it by
    // accident.
    std::shared_ptr<GUIColorPicker> picker(const EventParams& extra = {}) {
        EventParams params = extra;
        params["eventId"] = kPickedEvent;
        return make<GUIColorPicker>(600, 400, params);
    }
    // Finds the picker's list among its children; null if there is none, which rows() turns into
    // an empty result.
    static std::shared_ptr<GUIListPanel> grid(const GUIColorPicker& p) {
        for (const auto& child : p.getChildren())
            if (auto list = std::dynamic_pointer_cast<GUIListPanel>(child)) return list;
        return nullptr;
    }
    /// The squares per row, top row first.
    static std::vector<std::vector<GUIColorItem*>> rows(const GUIColorPicker& p) {
        std::vector<std::vector<GUIColorItem*>> out;
        auto list = grid(p);
        std::vector<std::shared_ptr<GUIWidget>> items;
        for (int i = 0; list && i < list->getItemCount(); ++i) items.push_back(list->getItemAt(i));
        // Sorted by position instead of trusting the list's item sequence. The y axis points up,
        // so the greatest y is the top row.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        for (const auto& item : items) {
            std::vector<GUIColorItem*> row;
            for (const auto& child : item->getChildren())
                if (auto* square = dynamic_cast<GUIColorItem*>(child.get())) row.push_back(square);
            // A horizontal row keeps adding order from the left: sort by x.
            std::sort(row.begin(), row.end(),
                      [](GUIColorItem* a, GUIColorItem* b) { return a->getPosition().x < b->getPosition().x; });
            out.push_back(row);
        }
        return out;
    }
};

// Twelve greys plus 6 x 6 x 6 web colours make 228 entries.
TEST_F(ColorPickerTest, TheBuiltInPaletteHasTheGreysThenTheDistinctWebColours) {
    const std::list<int> palette = GUIColorPicker::defaultPalette();
    ASSERT_EQ(palette.size(), 228u);
    const std::vector<int> all(palette.begin(), palette.end());
    const std::vector<int> greys(all.begin(), all.begin() + 12);
    EXPECT_EQ(greys, (std::vector<int>{0x000000, 0x151515, 0x333333, 0x454545, 0x666666, 0x757575, 0x999999,
                                       0xD4D4D4, 0xCCCCCC, 0xE1E1E1, 0xEFEFEF, 0xFFFFFF}));
    // Samples that pin the nesting of the web colours. Counted from entry 12, a step of 1 raises
    // green, 6 raises red, 18 raises blue, and 108 moves to the upper three reds: entry 120 is 12
    // + 108, so red is 3 x 0x33 = 0x99.
    const struct {
        int index;
        int color;
    } web[] = {{12, 0x000000}, {13, 0x003300}, {18, 0x330000}, {30, 0x000033}, {120, 0x990000}, {227, 0xFFFFFF}};
    for (const auto& c : web) EXPECT_EQ(all[c.index], c.color) << "entry " << c.index;
    // Distinctness is checked from entry 12 on, because black and white, among others, are also in
    // the greys.
    EXPECT_EQ(std::set<int>(all.begin() + 12, all.end()).size(), 216u);
}

// 228 squares in rows of 12 fill exactly 19 rows, so here no row is short.
TEST_F(ColorPickerTest, WithoutColoursItShowsTheWholePaletteInRowsOfTwelve) {
    auto p = picker();
    const auto shown = rows(*p);
    ASSERT_EQ(shown.size(), 19u);
    int squares = 0;
    for (const auto& row : shown) {
        EXPECT_EQ(row.size(), 12u);
        squares += static_cast<int>(row.size());
    }
    EXPECT_EQ(squares, 228);
    std::vector<int> first;
    for (auto* square : shown.front()) first.push_back(square->getPaletteColor());
    EXPECT_EQ(first.front(), 0x000000);
    EXPECT_EQ(first[7], 0xD4D4D4);
    EXPECT_EQ(first[8], 0xCCCCCC);
    EXPECT_EQ(first.back(), 0xFFFFFF);
    // Side = (600 - 8 (s) x 11 - 16 (s) - 16 (s)) / 12.
    using Gui::Units::S;
    // Twelve squares have 11 gaps between them. With S at 1:1 this is (600 - 88 - 32) / 12 = 40.
    EXPECT_EQ(shown.front().front()->getWidth(), (600 - S(8.f) * 11 - 2 * S(16.f)) / 12);
    EXPECT_EQ(shown.front().front()->getHeight(), shown.front().front()->getWidth());
}

// Thirteen colours in ten columns wrap into 10 + 3, and the last square holds 12 x 0x10 = 0xC0.
// The unknown "alt" entry must change nothing.
TEST_F(ColorPickerTest, GivenColoursAndColumnsMakeShorterLastRowsOrNoRows) {
    std::list<int> thirteen;
    for (int i = 0; i < 13; ++i) thirteen.push_back(i * 0x10);
    auto p = picker({{"colors", thirteen}, {"columns", 10}, {"alt", std::string("ignored")}});
    const auto shown = rows(*p);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].size(), 10u);
    EXPECT_EQ(shown[1].size(), 3u);
    EXPECT_EQ(shown[1].back()->getPaletteColor(), 12 * 0x10);

    // An empty colour list is not the same as a missing one: the grid exists but has no rows, and
    // the palette does not step in.
    auto empty = picker({{"colors", std::list<int>{}}});
    ASSERT_NE(grid(*empty), nullptr);
    EXPECT_EQ(grid(*empty)->getItemCount(), 0);
}

TEST_F(ColorPickerTest, AClickPostsTheColourEveryTimeAndOtherEventsAreIgnored) {
    auto p = picker({{"colors", std::list<int>{0x123456, 0xABCDEF}}});
    qm::test::BusRecorder bus({kPickedEvent});
    // The second square, so that a picker that always sent its first colour would fail.
    auto* square = rows(*p)[0][1];
    p->onWidgetEvent(square, 0, GUIWidget::kUiClicked, UiEventPoint{});
    p->onWidgetEvent(square, 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Neither of these two may post: the first has another code, the second a sender that is not a
    // colour square.
    p->onWidgetEvent(square, 0, GUIWidget::kUiClicked + 1, UiEventPoint{});
    p->onWidgetEvent(p.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Model queues what is posted, so nothing may arrive before the flush.
    EXPECT_EQ(bus.count(kPickedEvent), 0u) << "posted, delivered at the next flush";
    Model::getInstance()->flush();
    const auto events = bus.of(kPickedEvent);
    // Two clicks on the same square give two events; a repeated colour is not swallowed.
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) EXPECT_EQ(boost::any_cast<int>(e.at("color")), 0xABCDEF);
}

TEST_F(ColorPickerTest, APressedSquareDrawsAtThreeQuartersOfItsColour) {
    auto square = make<GUIColorItem>(20, 0xC88040);
    const auto drawn = [&] {
        // Cleared to black before each drawing, so the pixel read can only hold what this call
        // painted.
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        square->draw();
        // A point well inside the square, whose side is 20.
        const auto px = readPixel(5, 5);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    EXPECT_EQ(drawn(), (std::vector<int>{0xC8, 0x80, 0x40}));
    square->setPressed(true);
    const auto pressed = drawn();
    // Three quarters of 200, 128 and 64 are 150, 96 and 48; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(pressed[0], 150, 1);
    EXPECT_NEAR(pressed[1], 96, 1);
    EXPECT_NEAR(pressed[2], 48, 1);
    square->setPressed(false);
    // Releasing has to bring back the full colour, so the darkening must not be stored in the
    // colour itself.
    EXPECT_EQ(drawn(), (std::vector<int>{0xC8, 0x80, 0x40}));
}

}  // namespace
