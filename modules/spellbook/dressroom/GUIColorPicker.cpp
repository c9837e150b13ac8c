/*
 * Shows a palette as rows of square swatches and turns a click on one into a bus event carrying
 * its colour. The constructor reads the parameters, works out the square size and fills the grid
 * row by row, making the picker the target of each square. Clicks then come back to onWidgetEvent,
 * which posts the colour under the event id kept since construction.
 */
#include "modules/spellbook/dressroom/GUIColorPicker.h"

#include <boost/any.hpp>

#include "core/events/Model.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"

using Gui::Units::S;

GUIColorItem::GUIColorItem(int side, int color) : m_color(color) { setSize(side, side); }

GUIColorItem::~GUIColorItem() = default;

void GUIColorItem::draw() {
    const float k = isPressed() ? 0.75f : 1.f;
    cocos2d::setBlendMode(1);
    cocos2d::setDrawColor4F(static_cast<float>((m_color >> 16) & 0xFF) / 255.f * k,
                            static_cast<float>((m_color >> 8) & 0xFF) / 255.f * k,
                            static_cast<float>(m_color & 0xFF) / 255.f * k, 1.f);
    cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    cocos2d::setAlphaBlending();
}

std::list<int> GUIColorPicker::defaultPalette() {
    std::list<int> colors{0x000000, 0x151515, 0x333333, 0x454545, 0x666666, 0x757575,
                          0x999999, 0xD4D4D4, 0xCCCCCC, 0xE1E1E1, 0xEFEFEF, 0xFFFFFF};
    // Green changes fastest, red moves on every six entries and blue every eighteen; the second
    // half repeats the blues with the upper three reds. For i = 131 the steps are red 3, green 5
    // and blue 1, giving 0x99FF33.
    for (int i = 0; i < 216; ++i) {
        const int red = 0x33 * (3 * (i / 108) + (i / 6) % 3);
        const int green = 0x33 * (i % 6);
        const int blue = 0x33 * ((i / 18) % 6);
        colors.push_back((red << 16) | (green << 8) | blue);
    }
    return colors;
}

GUIColorPicker::GUIColorPicker(int width, int height, const EventParams& params) : GUIFrame(width, height) {
    setLayout(kLayoutVertical, 0);
    const int pad = S(16.f);
    setPadding(pad, pad, pad, pad);
    // at and any_cast throw when "eventId" is missing or is not an int, so construction stops
    // there.
    m_eventId = boost::any_cast<int>(params.at("eventId"));
    int columns = 12;
    if (auto it = params.find("columns"); it != params.end()) columns = boost::any_cast<int>(it->second);
    std::list<int> colors;
    if (auto it = params.find("colors"); it != params.end())
        colors = boost::any_cast<std::list<int>>(it->second);
    else
        colors = defaultPalette();

    const int spacing = S(8.f);
    auto grid = GUIListPanel::create(false, false);
    grid->setSize(getInnerWidth(), getInnerHeight());
    grid->setSpacing(spacing);
    grid->setLayoutAlign(6);
    // Gaps and padding come off first: at width 640, padding 16, spacing 8 and 12 columns, (640 -
    // 88 - 32) / 12 gives 43 and the remainder stays unused.
    const int side = (width - spacing * (columns - 1) - getPaddingLeft() - getPaddingRight()) / columns;
    std::shared_ptr<GUIFrame> row;
    int inRow = 0;
    for (int color : colors) {
        // A row is made only when a colour needs it, so a full last row leaves no empty one
        // behind; 13 colours in 12 columns give rows of 12 and 1.
        if (!row) {
            row = GUIFrame::createAutoSized();
            row->setLayout(kLayoutHorizontal, spacing);
            grid->addItem(row);
            inRow = 0;
        }
        auto square = std::make_shared<GUIColorItem>(side, color);
        square->init();
        square->setTarget(this, 0);
        row->addChild(square, 0.f, 0);
        if (++inRow == columns) row.reset();
    }
    addChild(grid, 0.f, 0);
}

GUIColorPicker::~GUIColorPicker() = default;

void GUIColorPicker::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    auto* square = dynamic_cast<GUIColorItem*>(sender);
    if (!square) return;
    EventParams params;
    params["color"] = square->getPaletteColor();
    Model::getInstance()->post(m_eventId, params);
}
