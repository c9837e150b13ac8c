/*
 * Works out a standing person from a width and a height, draws it as eight simple shapes and adds
 * one outline as the click shape. All measures are whole pixels with the feet at y = 0 and the
 * head at negative y. The picture becomes sprite 10 and the outline sprite 11, the ids that
 * swfExportObject places as "obj" and "selector", so both must exist before it is called.
 */
#include "devserver/content/swf/PlayerFigureMovie.h"

#include "devserver/content/swf/ObjectMovies.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qm::devcontent {

using namespace swftest;

namespace {
// Kept apart from the helpers of the other movie files, which a unity build compiles together.
namespace figure {

constexpr int kTwips = 20;

using Points = std::vector<std::pair<int, int>>;

void rect(SwfWriter& w, int id, int x, int y, int width, int height, const Fill& fill) {
    w.rectShape(id, x * kTwips, y * kTwips, width * kTwips, height * kTwips, fill);
}

/// An octagon around (cx, cy): the head.
Points octagon(int cx, int cy, int radius) {
    // The half step turns the octagon so that it has flat sides at the top, bottom, left and
    // right. With radius 10 the first points are (9, 4) and (4, 9), so the head stays slightly
    // inside its radius.
    Points points;
    for (int i = 0; i < 8; ++i) {
        const double angle = (i + 0.5) * 3.14159265358979 / 4.0;
        points.emplace_back(cx + static_cast<int>(std::lround(radius * std::cos(angle))),
                            cy + static_cast<int>(std::lround(radius * std::sin(angle))));
    }
    return points;
}

// Three fifths of the channel, for example 170 becomes 102.
std::uint8_t darker(std::uint8_t c) {
    return static_cast<std::uint8_t>(c * 3 / 5);
}

}  // namespace figure
}  // namespace

Bytes swfPlayerFigureMovie(const PlayerFigureLook& look) {
    // The lower limits keep the parts drawable: at width 20 the arms are still 2 pixels wide.
    const int w = std::max(look.width, 20);
    const int h = std::max(look.height, 40);
    SwfWriter writer(2 * (w + 20), 2 * (h + 20), 24);
    const int half = w / 2;
    // The default 44 x 96 gives a head radius of 10 centred at -86, a torso from -73 to -38 with a
    // half width of 13, and arms from x = 15 to 22.
    const int headRadius = std::max(4, w * 5 / 22);
    const int headCentre = -h + headRadius;
    const int torsoTop = headCentre + headRadius + 3;
    const int torsoBottom = -h * 2 / 5;
    const int torsoHalf = std::max(4, w * 3 / 10);
    const int armInner = torsoHalf + 2;
    const int armBottom = torsoBottom + 6;
    // The hand is as high as the arm is wide, 7 at the default size, but not less than 3.
    const int hand = std::max(3, (half - armInner));
    const int legGap = std::max(1, w / 20);
    const int legWidth = std::max(3, torsoHalf - legGap);
    const Fill body = Fill::solid(look.r, look.g, look.b);
    const Fill skin = Fill::solid(kPlayerFigureSkin[0], kPlayerFigureSkin[1], kPlayerFigureSkin[2]);
    const Fill legs = Fill::solid(figure::darker(look.r), figure::darker(look.g), figure::darker(look.b));

    // Legs, then the body with its shoulders, the arms with their hands, and the head.
    figure::rect(writer, 1, -legGap - legWidth, torsoBottom, legWidth, -torsoBottom, legs);
    figure::rect(writer, 2, legGap, torsoBottom, legWidth, -torsoBottom, legs);
    swfPixelPolygon(writer, 3,
            {{-torsoHalf, torsoBottom},
             {torsoHalf, torsoBottom},
             {torsoHalf + 1, torsoTop + 3},
             {torsoHalf - 2, torsoTop},
             {-torsoHalf + 2, torsoTop},
             {-torsoHalf - 1, torsoTop + 3}},
            body);
    // The sleeve ends exactly where the hand starts: at the default size it runs from -71 to -39
    // and the hand from -39 to -32.
    figure::rect(writer, 4, -half, torsoTop + 2, half - armInner, armBottom - hand - torsoTop - 2, body);
    figure::rect(writer, 5, armInner, torsoTop + 2, half - armInner, armBottom - hand - torsoTop - 2, body);
    figure::rect(writer, 6, -half, armBottom - hand, half - armInner, hand, skin);
    figure::rect(writer, 7, armInner, armBottom - hand, half - armInner, hand, skin);
    swfPixelPolygon(writer, 8, figure::octagon(0, headCentre, headRadius), skin);
    // The list is also the drawing order, so the head, shape 8, lies on top.
    writer.sprite(10, swfStillClip({1, 2, 3, 4, 5, 6, 7, 8}));

    // The click shape: the outline of the whole figure.
    swfPixelPolygon(writer, 9,
            {{-legGap - legWidth, 0},
             {legGap + legWidth, 0},
             {half, armBottom},
             {half, torsoTop},
             {headRadius, -h},
             {-headRadius, -h},
             {-half, torsoTop},
             {-half, armBottom}},
            Fill::solid(255, 255, 255));
    writer.sprite(11, swfStillClip({9}));

    swfExportObject(writer);
    return writer.finish();
}

}  // namespace qm::devcontent
