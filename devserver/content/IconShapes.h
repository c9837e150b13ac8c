#pragma once
// The marks of the generated icons: simple shapes drawn in code (a sword, a helmet, a flask, a
// coin...), so that a player tells icons apart by their shape, not only by their colour. A shape
// is a union of polygons and ellipses less its holes, in a unit square (x right, y down), drawn
// with 4 x 4 samples a pixel in an ink colour over a one-pixel outline.

#include <string>
#include <vector>

namespace qm::devcontent {

enum class IconShape {
    None,
    Sword,
    Helmet,
    Armour,
    Flask,
    Coin,
    Bag,
    Book,
    Map,
    Star,
    Gem,
    Scroll,
    Hammer,
    Gear,
    Flag,
    Person,
    Speech,
    Cup,
    Bars,
    Pick,
    Shield,
    Ring,
    Leaf,
    Fish,
    Rock,
    Cross,
    Heart,
    Bolt,
    Drop,
    Flame,
    Key,
    Chest,
    House,
    Eye,
    Bow,
    Paw,
    Hourglass,
    Arrow,
    Skull,
    Plus,
    Tick,
    Close,
    Boot,
    Hand,
    Exclaim,
    Question,
    Ship,
    Shot,
    Bomb,
    Gift,
    Horse,
    Lizard,
    Card,
    Phone,
    Ball,
    Axe,
    Dice,
    Lock,
    Anvil,
    Pencil,
    Crown,
    Sun,
    Moon,
    Pin,
    Swords,
    Cannon,
    Sail,
    Hull,
    Anchor,
    Vase,
    Comb,
    Palette,
    List,
    Copy,
    Bust,
    WomanBust,
    Woman,
    Trousers,
    Belt,
    Bracer,
    Shoulder,
    Necklace,
    Earring,
    Mask,
    Claw,
    Saddle,
    Horseshoe,
    Smile,
    /// A face's features (eyes, brows, mouth; no face): drawn over a round face of their own.
    FaceSmile,
    FaceSad,
    FaceLaugh,
    FaceWink,
    FaceAngry,
    FaceCool,
    FaceCry,
    FaceLove,
    FaceThink,
    FaceSleep,
};

/// Every shape but None, in their order.
const std::vector<IconShape>& allIconShapes();

/// The shape's coverage in a side x side square (0..255 a pixel, top row first), inset by a
/// margin of about a tenth of the side; below 24 pixels every pixel is covered or not (bold). The
/// shape is turned clockwise about the square's centre by `turn` eighths of a full turn (an arrow
/// pointing right with turn 0 points down with 2).
std::vector<unsigned char> iconShapeCoverage(IconShape shape, int side, int turn = 0);

struct IconInk {
    unsigned char r, g, b;
};

/// Draws the shape into an RGBA picture (rows `stride` bytes apart) at (x, y), side pixels square:
/// the coverage grown by a pixel in the outline colour, then the shape in the ink colour, both
/// opaque where covered.
void drawIconShape(unsigned char* rgba, int stride, int x, int y, int side, IconShape shape, IconInk ink,
                   IconInk outline, int turn = 0);

/// The ink that reads on a plate of the colour: white or near black, whichever has the higher
/// contrast ratio with it; the outline is the other.
IconInk inkOn(unsigned char r, unsigned char g, unsigned char b);
IconInk outlineOn(unsigned char r, unsigned char g, unsigned char b);

/// The shape an item's title names ("Зелье" a flask, "Меч" a sword, "Семена" a leaf...), None
/// when no word of it is known.
IconShape shapeOfTitle(const std::string& title);

}  // namespace qm::devcontent
