#pragma once
// A small dark plate under one figure drawn over a picture or a face of any shade (a cell's count,
// a spell's rank, a gain rising over the arena): an outline alone is lost where the picture under
// it is dark, the fill where it is light.

#include <cstdint>
#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class Tileset;

class GUIFigurePlate : public GUIFrame {
public:
    GUIFigurePlate();
    static std::shared_ptr<GUIFigurePlate> create();
    /// The plate's face alone, a decoration for a frame that holds its figures (null when the
    /// tileset is missing).
    static std::shared_ptr<Tileset> createTiles();

    /// Lays the plate around the label's drawn box (a sibling's, in the same parent) with a rim;
    /// hidden while the label is hidden or shows nothing.
    void fit(GUILabel& label);
    /// The plate fades with its figure.
    void setOpacity(std::uint8_t opacity) override;

private:
    std::shared_ptr<Tileset> m_tiles;
};
