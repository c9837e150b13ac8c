// The world map's layer draws the markers in or near its viewport and leaves the others out;
// the kept children draw wherever they stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/GuiUnits.h"
#include "modules/map/GUIMapLayer.h"

namespace {

// Counts how often each child of a map layer is visited to see which ones the layer draws. The
// layer sits in a 200 by 100 viewport, and moving it changes which markers fall in view. Visit
// counts add up over a test, so a second pass is judged against the first.
constexpr std::uint32_t kBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;

class CountingWidget : public GUIWidget {
public:
    // Counts the call even if the base visit then draws nothing.
    void visit() override {
        ++visits;
        GUIWidget::visit();
    }
    int visits = 0;
};

// Places the marker by its bottom left corner, so it covers x to x + size and y to y + size in the
// layer.
std::shared_ptr<CountingWidget> marker(GUIFrame& layer, int x, int y, int size) {
    auto widget = std::make_shared<CountingWidget>();
    widget->init();
    widget->setSize(size, size);
    widget->setPosition(x, y, kBottomLeft);
    layer.addChild(widget, 1.f, 0);
    return widget;
}

TEST(MapLayer, DrawsWhatStandsInOrNearTheViewportAndTheKeptChildrenWherever) {
    // Taken in scaled units, so the cases near the margin hold at any screen scale.
    const int margin = Gui::Units::S(100.f);
    auto viewport = GUIFrame::create(200, 100);
    auto layer = GUIMapLayer::create();
    layer->setSize(4000, 3000);
    viewport->addChild(layer);
    // The viewport shows the layer's x 1000 to 1200, y 500 to 600.
    layer->setPosition(-1000, -500, kBottomLeft);
    struct Case {
        const char* name;
        int x, y, size;
        bool drawn;
    };
    // The margin is measured to the marker's nearest edge. At x = 1000 - margin - 10 a marker of
    // 20 ends 10 inside it and is drawn; at 1000 - margin - 30 it ends 10 outside and is not. The
    // last case spans 900 to 1500, with no corner in view.
    const Case cases[] = {
        {"inside", 1050, 520, 20, true},
        {"across the left edge", 990, 520, 20, true},
        {"across the top edge", 1100, 590, 20, true},
        {"left, within the margin", 1000 - margin + 10 - 20, 520, 20, true},
        {"right, within the margin", 1200 + margin - 10, 520, 20, true},
        {"left, beyond the margin", 1000 - margin - 30, 520, 20, false},
        {"below, beyond the margin", 1100, 500 - margin - 30, 20, false},
        {"above, beyond the margin", 1100, 600 + margin + 10, 20, false},
        {"far away", 3500, 2500, 20, false},
        {"larger than the view, around it", 900, 400, 600, true},
    };
    std::vector<std::shared_ptr<CountingWidget>> markers;
    for (const Case& c : cases) markers.push_back(marker(*layer, c.x, c.y, c.size));
    auto picture = marker(*layer, 3000, 2000, 10);
    layer->keepDrawn(picture.get());

    viewport->visit();
    for (std::size_t i = 0; i < markers.size(); ++i)
        EXPECT_EQ(markers[i]->visits, cases[i].drawn ? 1 : 0) << cases[i].name;
    EXPECT_EQ(picture->visits, 1) << "kept: drawn though far away";
    // Starts at 1 for the kept picture; six cases are drawn, which makes 7.
    int drawn = 1;
    for (const Case& c : cases) drawn += c.drawn ? 1 : 0;
    EXPECT_EQ(layer->getDrawnChildCount(), drawn);

    // Dragged so that the far marker is in view: it draws, the first ones no longer do.
    layer->setPosition(-3450, -2450, kBottomLeft);
    // The view is now x 3450 to 3650, y 2450 to 2550. Index 8 is the "far away" case at 3500,
    // 2500, so keep its place in the table.
    viewport->visit();
    EXPECT_EQ(markers[8]->visits, 1);
    EXPECT_EQ(markers[0]->visits, 1) << "out of view now";
    EXPECT_EQ(picture->visits, 2);
}

TEST(MapLayer, WithoutAViewportEverythingIsDrawn) {
    auto layer = GUIMapLayer::create();
    layer->setSize(4000, 3000);
    auto near = marker(*layer, 10, 10, 20);
    auto far = marker(*layer, 3900, 2900, 20);
    // The layer has no parent frame here, so there is no view to cut by.
    layer->visit();
    EXPECT_EQ(near->visits, 1);
    EXPECT_EQ(far->visits, 1);
}

}  // namespace
