#pragma once
// The base of every tooltip kind: a framed panel that keeps its own copy of the parameter bag and
// places itself beside the pointer (or at its anchor) so that it stays on screen. Lengths are
// design pixels passed through scaleToScreen. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "gui/GUIFrame.h"

class GUIBaseAlt : public GUIFrame {
public:
    /// The panel of every tooltip kind.
    static constexpr const char* kPanelTileset = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
    /// The colour of that panel's face, which the tooltips' texts stand on.
    static constexpr cocos2d::ccColor3B kPanelFace{240, 225, 165};

    explicit GUIBaseAlt(const EventParams& params);
    ~GUIBaseAlt() override;

    /// Puts the tooltip at the anchor; nothing in the base (the kinds that follow the pointer).
    virtual void placeAt(cocos2d::CCNode* anchor);

    /// Beside the pointer in the main screen's space: opening away from the nearer side edge,
    /// its top edge belowGap under the pointer; flipped above the pointer near the bottom edge,
    /// or sitting 20 px above the bottom when it fits neither way.
    void followCursor(int awayGap, int besideGap, int belowGap);

    const EventParams& getParams() const { return m_params; }

protected:
    /// The shared update of the kinds that follow the pointer: gaps (20, 60, 20).
    void followCursorUpdate(float dt);
    /// Adds the tooltip panel as the decoration.
    void addBackground();

    EventParams m_params;
};

/// The design length scaled to the screen and truncated.
int altScaled(float length);
