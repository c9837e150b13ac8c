#pragma once
// The one frame list of the GUI atlas and its writer: the generated installation atlas
// ("static/data/atlas_gui") and the display tests' atlas are drawn from the same list by the same
// code. Frames are flat colour panels (left and right halves may differ) or glyphs drawn from the
// bold DejaVu face, packed in rows (the display tests') or tight (the installation's).
//
// Frames (each a solid colour unless said otherwise):
//   "test_white.png" 8 x 8 white, "test_red.png" 8 x 8 red, "test_blue.png" 8 x 8 blue,
//   "test_half.png" 30 x 40, left half red, right half blue,
//   "test_layer_top.png", "test_layer_left.png", "test_layer_right.png" 10 x 10 red, green, blue,
//   "test_tiles_" + "BL", "B", "BR", "L", "C", "R", "TL", "T", "TR" + ".png": 4 x 4 nine-slice pieces
//   of grey levels 20, 40, ... 180 in that order.
// Nine-slice sets (prefix + "BL", "B", ... "TR" + ".png", see nineSliceFrames), each piece one
// colour: the window, title, ribbon, button and edit-field faces of the GUI, and
//   "test_nine_": corners 10 x 10, bottom and top edges 6 x 10, side edges 10 x 6, centre 4 x 4;
// and "test_wide_B.png" 40 x 6 (left half red, right half blue), "test_big_C.png" 40 x 40 green,
// the window buttons "static/data/gui/windows/close_button.png" (30 x 30) and "help_button.png"
// (12 x 12),
// and check-box images "test_box.png", "test_tick.png", "test_checked.png" (10 x 10); the faces of
// the notifications, popups (arrows with halves of two colours), expandable lists, scrollable
// tables, the number pad (keys, edit field, panel), the coin icons, the belt gauge and item slots.

#include <optional>
#include <string>
#include <vector>

#include "devserver/content/FigureShapes.h"
#include "devserver/content/IconShapes.h"
#include "devserver/content/PictureArt.h"

namespace qm::devcontent {

struct AtlasColour {
    unsigned char r, g, b;
};

/// The height of the login window's top pieces: the dark band under its logo and page title.
constexpr int kLoginWindowBandHeight = 96;
/// The transparent rows at the bottom of the login window's bottom pieces: the site link tabs
/// under the window reach 40 design pixels (20 here) up behind it and show there.
constexpr int kLoginWindowClearRows = 20;

/// The fight's floating numbers ("static/data/gui/fight/nums/"): the height and the digit and sign
/// widths of their frames and the pixel size of their glyphs, large and small ("s_").
constexpr int kNumberHeight = 26;
constexpr int kNumberDigitWidth = 20;
constexpr int kNumberSignWidth = 22;
constexpr int kNumberGlyphSize = 24;
constexpr int kSmallNumberHeight = 20;
constexpr int kSmallNumberDigitWidth = 16;
constexpr int kSmallNumberSignWidth = 16;
constexpr int kSmallNumberGlyphSize = 17;

/// One frame of the generated atlas: its name, size and the colours of its left and right halves;
/// a disc frame is transparent outside the circle inscribed in it, and the bottom clearRows rows
/// of a frame are transparent, as are its clearLeft leftmost columns.
struct AtlasFrame {
    std::string name;
    int width, height;
    AtlasColour left, right;
    bool disc = false;
    int clearRows = 0;
    /// With disc: only a ring this wide at the rim is opaque.
    int ring = 0;
    int clearLeft = 0;
    /// A glyph frame (glyph not empty) is transparent but for this text (UTF-8), drawn from the
    /// bold DejaVu face at glyphSize pixels in ink with a one-pixel outline, centred across; a
    /// digit (and any text starting with one) stands on the digits' line centred in the frame
    /// (so digits of one size share a baseline), other text has its ink centred up and down.
    std::string glyph = {};
    int glyphSize = 0;
    AtlasColour ink{0, 0, 0};
    AtlasColour outline{0, 0, 0};
    /// An icon's mark: a shape drawn over the panel, in the ink that reads on its left colour
    /// (inkOn), in the largest centred square.
    IconShape mark = IconShape::None;
    /// The mark turned clockwise by this many eighths of a turn (the direction arrows).
    int markTurn = 0;
    /// The frame is the left half of a picture the client draws with its mirror beside it: the mark
    /// is centred on the frame's right edge, in the largest centred square of the whole picture,
    /// so that the two halves show it whole.
    bool mirroredHalf = false;
    /// A figure's frame is transparent outside the figure's silhouette (its coverage in the frame).
    std::optional<FigureKind> figure = std::nullopt;
    /// When set, drawn over the frame last (a flag, a face, an emblem): a frame with art shares its
    /// place with no other.
    Art art = {};
};

/// The nine pieces prefix + "BL.png" ... "TR.png": corners border x border, the bottom and top
/// edges edge x border, the side edges border x edge, the centre centre x centre. Piece i (1..9,
/// keypad order from the bottom row) has the colour colours[i - 1].
std::vector<AtlasFrame> nineSliceFrames(const std::string& prefix, int border, int edge, int centre,
                                        const AtlasColour (&colours)[9]);

/// The colours of the "test_nine_" pieces, keypad order from the bottom row.
const AtlasColour (&testNineColours())[9];

/// Every frame of the GUI atlas, its icons plain panels (the display tests read their colours).
std::vector<AtlasFrame> guiAtlasFrames();

/// The frames of the installed GUI atlas: guiAtlasFrames() with the icons' marks, so that the
/// icons of one strip (the main menu's column with "Учебник", the cells' buttons, the item card's
/// buttons, the tabs, the stances, the fight buttons, the user menu, the direction arrows, the
/// quest icons' parts, the NPC dialog's quest states) differ by their shapes. A mark may paint its
/// panel in one colour first (the pagers' arrow).
std::vector<AtlasFrame> installedGuiAtlasFrames();

/// Gives the installed atlas's pictures that one mark does not show their art (the language
/// flags, the clan emblems, levels and ledger operations, the login logos, the top bar's busts,
/// the item cells' see-through shade, the capture-the-flag flags); installedGuiAtlasFrames calls
/// it.
void addInstalledArt(std::vector<AtlasFrame>& frames);

/// The marked icons of the installed atlas in their strips: each strip's frame names.
std::vector<std::vector<std::string>> markedIconStrips();

/// The fight's locale icons of a locale atlas: the folder ("static/data/locale_<lang>/") + "gui/"
/// + "dodge.png", "reflection.png", "block.png", "absorption.png", "mastery.png",
/// "disorientation.png", 40 x 16 each.
std::vector<AtlasFrame> fightLocaleFrames(const std::string& localeFolder);

/// A frame's place in the drawn atlas.
struct PlacedFrame {
    std::string name;
    int x, y, width, height;
};

/// An atlas picture (RGBA rows, top row first) and where its frames lie, in the frames' order
/// (frames drawn alike may share a place).
struct AtlasImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::vector<PlacedFrame> frames;
};

/// How drawAtlas places the frames. Either way a transparent pixel at least lies between any two
/// frames' places.
enum class AtlasPacking {
    /// In list order, in rows of at most maxWidth pixels.
    InOrder,
    /// Frames drawn alike (every field but the name equal) share one place; the places are packed
    /// tallest first against the lowest free edge, in at most maxWidth pixels across.
    Tight,
};

/// Packs the frames at most maxWidth pixels across, a pixel apart, and draws them. Throws
/// std::runtime_error when a glyph frame's face cannot be read or drawn.
AtlasImage drawAtlas(const std::vector<AtlasFrame>& frames, int maxWidth = 1024,
                     AtlasPacking packing = AtlasPacking::InOrder);

/// The contrast ratio of two colours by relative luminance: (lighter + 0.05) / (darker + 0.05),
/// 1 to 21. The generated faces give their captions at least 4.5.
double contrastRatio(AtlasColour a, AtlasColour b);

/// The sprite-frame property list (XML, format 2) of a drawn atlas.
std::string atlasPlist(const AtlasImage& atlas, const std::string& textureFileName);

}  // namespace qm::devcontent
