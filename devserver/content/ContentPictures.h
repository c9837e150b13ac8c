// The content's pictures: drawn in memory (RGBA, rows top to bottom) and encoded for the files.

#pragma once

#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "devserver/content/IconShapes.h"
#include "devserver/content/PictureArt.h"
#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

std::string encodePng(const Picture& picture);
std::string encodeJpeg(const Picture& picture);

/// SDL2_ttf, open while text is drawn.
struct Ttf {
    Ttf();
    ~Ttf();
    Ttf(const Ttf&) = delete;
    Ttf& operator=(const Ttf&) = delete;
};

/// A line of text (white on transparent) drawn with the face.
Picture renderText(const std::string& fontFile, int size, const std::string& text);
void drawTextMark(Picture& p, const Picture& text, IconInk ink, IconInk outline);
std::string initialOf(const std::string& text);

/// A transparent picture of the size drawn by the art.
Picture artPicture(int width, int height, const Art& art);
/// The framed square icon of the seed's colour, side x side, with the shape centred on it.
Picture markedSquare(int seed, int side, IconShape shape);
/// The mark of a reputation by its title: the trade guild's coin, the guard's shield, the hunters'
/// bow, a craft's tool, a gathering's yield.
IconShape reputationShape(const std::string& title);
Picture locationPicture(int index);
Picture flatPicture(const RankPicture& colour);
Picture markedPicture(const RankPicture& colour, IconShape shape);
IconShape dmgTypeShape(int id);
IconShape schoolShape(int code);
IconShape taskTypeShape(int id);
IconShape mapShape(const MapFacts& map);
IconShape craftShape(const std::string& title);
Picture factionFigure(const FactionNpc& figure);
Picture npcIconPicture();
Picture npcPicture();
/// The rows of a location's map picture that carry the teleport dialog's title (its pale band).
inline constexpr int kAreaTitleBandTop = 82, kAreaTitleBandBottom = 124;
/// A location's picture: the landscape of the place (LandscapeArt.h), the band left pale.
struct Landscape;
Landscape areaLandscape(int areaId);
Picture areaMapPicture(int areaId);
Picture mapPicture(const MapFacts& map, bool front);
Picture framedIcon(int n, int side);
Picture itemIcon(int n);
/// A 64 x 64 icon: the framed square of the seed's colour with the shape in the ink that reads on
/// it.
Picture markedIcon(int seed, IconShape shape);
/// A gift's (or gift type's) 64 x 64 icon: the framed square of the seed's colour marked with the
/// shape its title names, else a wrapped box.
IconShape giftShape(const std::string& title);
Picture giftPicture(const std::string& title, int seed);
/// The mark of a battle queue's pictures, by its title: the duel's swords, a wall's shield, a
/// tournament of bids' coin, a team's flag, a lair's skull, the dice, a hidden queue's eye, one
/// coming soon an hourglass.
IconShape queueShape(const std::string& title);
/// A mount's 64 x 64 picture: the framed square of its quality's colour marked with the beast its
/// title names (a horse, a wolf's paw, a lizard).
struct MountFact;
IconShape mountShape(const std::string& title);
Picture mountPicture(const MountFact& mount);
/// The seed of fashion background N's picture and icon: this plus N.
inline constexpr int kFashionBgPictureSeed = 10;
Picture fashionPicture(int n, bool background);
Picture fashionIcon(int n, bool background);
Picture loginBackground(int index);
IconShape itemShape(const core::Amf& tpl);
Picture itemPicture(const core::Amf& itemTpls, int tplId, int seed, const std::string& font);

/// An item's icon, marked by its template.
struct ItemPictures {
    const core::Amf& itemTpls;
    const std::string& font;
    Picture operator()(int tplId, int seed) const;
};

}  // namespace qm::devcontent
