#pragma once
// The movie of a player's figure on a location: an object movie ("swf/objects/<name>.swf", the
// export "object" with the frame "idle" and the clips "obj" and "selector", standing on the
// registration point) whose picture is a person seen from the front: a head in a skin tone, a
// body in the given colour with its arms, and darker legs. The click shape is the figure's
// outline without the gaps between arms, body and legs.

#include <cstdint>

#include "devserver/content/swf/SwfWriter.h"

namespace qm::devcontent {

struct PlayerFigureLook {
    int width = 44;
    int height = 96;
    std::uint8_t r = 170, g = 40, b = 40;
};

swftest::Bytes swfPlayerFigureMovie(const PlayerFigureLook& look);

/// The skin tone of the head and hands.
constexpr std::uint8_t kPlayerFigureSkin[3] = {232, 192, 150};

}  // namespace qm::devcontent
