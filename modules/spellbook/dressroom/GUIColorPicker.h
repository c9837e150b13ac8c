#pragma once
// The colour picker: a scrolling grid of plain squares; a click on one posts the picker's bus
// event with {"color": 0xRRGGBB}. Parameters: "eventId" (required), "columns" (12 by default),
// "colors" (a std::list<int>; the built-in palette of twelve greys and the 216 web colours by
// default); other keys are ignored. Made with std::make_shared, then init. Main thread only.

#include <list>
#include <memory>

#include "core/events/EventParams.h"
#include "gui/GUIFrame.h"

/// One square of the picker, side x side, of one colour; drawn at three quarters while pressed.
class GUIColorItem : public GUIWidget {
public:
    GUIColorItem(int side, int color);
    ~GUIColorItem() override;

    int getPaletteColor() const { return m_color; }

    void draw() override;

private:
    int m_color;
};

class GUIColorPicker : public GUIFrame {
public:
    GUIColorPicker(int width, int height, const EventParams& params);
    ~GUIColorPicker() override;

    /// The twelve greys (black to white), then the 216 web colours.
    static std::list<int> defaultPalette();

    int getEventId() const { return m_eventId; }

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    int m_eventId = 0;
};
