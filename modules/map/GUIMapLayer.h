#pragma once
// The world map's layer of pictures and markers, dragged inside the viewport that clips it: it
// draws only the markers that stand in the viewport's inner area (or near it), so that a frame
// costs what the viewport shows, not every marker of the map, and draws them in one batch (a
// call per run of equal state, not one per title). Main thread only.

#include <unordered_set>

#include "gui/GUIFrame.h"

class GUIMapLayer : public GUIFrame {
public:
    static std::shared_ptr<GUIMapLayer> create();

    /// The child is drawn wherever it stands (the pictures, and the layers that draw outside
    /// their own bounds).
    void keepDrawn(const GUIWidget* child) { m_keptDrawn.insert(child); }

    /// The children that the last drawing visited: those in or near the viewport and the kept.
    int getDrawnChildCount() const { return m_drawnChildren; }

    void visitChildren() override;

private:
    std::unordered_set<const GUIWidget*> m_keptDrawn;
    int m_drawnChildren = 0;
};
