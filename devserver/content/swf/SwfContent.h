#pragma once
// The test movies of the generated content, served under "swf/test/". Each stage is 64 x 64
// pixels at 24 frames per second.
//  - "labels.swf": the export "Export", a clip with the labels "idle" (frame 0) and "walk"
//    (frame 1); each frame holds a child "body" at the clip's registration point, a clip with a
//    20 x 20 square centred on it (red in idle, blue in walk).
//  - "shapes.swf": the export "Shapes": a solid green square (0, 0)-(32, 32), a red-to-blue linear
//    gradient at (32, 0)-(64, 32) and a 2 x 2 bitmap (red, green / blue, yellow) filling
//    (0, 32)-(32, 64), all under a mask that leaves a 2-pixel border out.
//  - "button.swf": the export "Button", a clip holding the button "btn" at its registration point:
//    a 20 x 20 square centred on it, red when up, green when over.
//  - "timeline.swf": the export "Timeline", a six-frame clip (a 20 x 20 square, red on frames 0
//    and 1, green from the label "loop" on frame 2, blue on frames 4 and 5) bound by SymbolClass
//    to the class "quillmoor.test.TimelineClip", whose constructor registers two frame scripts:
//    frame 0 stops the clip, frame 4 plays on from "loop".
// And "swf/minigames/demo.swf": mini-game content, the document class
// "quillmoor.minigames.content.Demo", whose constructor stores a new MiniGameUnit_v1 in "game" and
// calls its addState and addAction with literal arguments.
// And "swf/minigames/garden.swf": the generated mini-game (400 x 300 pixels), see
// swfMiniGameGardenMovie.

#include <string>
#include <utility>
#include <vector>

#include "devserver/content/swf/SwfWriter.h"

namespace qm::devcontent {

swftest::Bytes swfLabelsMovie();
swftest::Bytes swfShapesMovie();
swftest::Bytes swfButtonMovie();
swftest::Bytes swfTimelineMovie();
swftest::Bytes swfMiniGameDemoMovie();
/// The garden mini-game: the document class "quillmoor.minigames.content.Garden" (bound to the main
/// timeline, never placed) whose constructor stores a new MiniGameUnit_v1 in "game" and calls
/// setGlobal, addState "found", two setOperand, addArithmetic "foundPlusOne", addAction "take",
/// "hide" and "count", and regClick "apple", "pear" and "key" with literal arguments; and the
/// export "quillmoor.minigames.content.version1.MiniGameUnit_v1", a clip placing "bg" (depth 1,
/// the whole stage), "apple" at (100, 120), "pear" at (200, 150) and "key" at (300, 100) (depths
/// 3, 4, 5). Each object is a clip with the labels "idle" (frame 0: the clip "obj", a 40 x 40
/// coloured square centred on the registration point and played over 6 frames, and the clip
/// "sens", an 80 x 80 square centred the same way) and "found" (frame 1: "obj" faded to 40 %).
swftest::Bytes swfMiniGameGardenMovie();
/// The garden's symbols with a constructor that makes the given calls instead (after storing the
/// unit in "game"), for content of other rules over the same clips.
swftest::Bytes swfMiniGameGardenMovie(const std::vector<swftest::AbcWriter::Ins>& calls);

/// "swf/modules/graphics/minigames_graphics.swf": the export "hiddenHint", a 12-frame ring (a
/// 60 x 60 square frame, 6 pixels thick, centred on the registration point) that grows from half
/// its size to its full size and fades out.
swftest::Bytes swfMiniGamesGraphicsMovie();
/// "swf/modules/graphics/dice_graphics.swf": the export "object", a clip placing "bg" (a 960 x 560
/// table) and "d1"..."d6" (dice 1-3 in the lower row, 4-6 in the upper one, in the middle). Each die is a clip
/// with the labels "v1"..."v6" (one frame each) holding a child "obj" that rolls for 8 frames and
/// holds its face (a 40 x 40 square with as many pips as the label's number) on its last frame.
swftest::Bytes swfDiceGraphicsMovie();
/// The served graphics movies: path under "swf/" and bytes.
std::vector<std::pair<std::string, swftest::Bytes>> swfGraphicsMovies();

/// A literal argument of a mini-game content call, written as the compiler writes it: a string,
/// an int (pushbyte, pushshort or pushint by size), a bool, an array or an object.
struct MiniGameLiteral {
    enum Kind { Str, Int, Bool, List, Object } kind = Str;
    std::string s;
    int i = 0;
    std::vector<MiniGameLiteral> items;
    std::vector<std::pair<std::string, MiniGameLiteral>> members;
    MiniGameLiteral(const char* v) : s(v) {}  // NOLINT: literals are written inline
    MiniGameLiteral(int v) : kind(Int), i(v) {}  // NOLINT
    static MiniGameLiteral boolean(bool v) {
        MiniGameLiteral l(v ? 1 : 0);
        l.kind = Bool;
        return l;
    }
    static MiniGameLiteral list(std::vector<MiniGameLiteral> items) {
        MiniGameLiteral l(0);
        l.kind = List;
        l.items = std::move(items);
        return l;
    }
    static MiniGameLiteral object(std::vector<std::pair<std::string, MiniGameLiteral>> members) {
        MiniGameLiteral l(0);
        l.kind = Object;
        l.members = std::move(members);
        return l;
    }
};
/// this.game.method(arguments...) appended to constructor code.
void miniGameCall(std::vector<swftest::AbcWriter::Ins>& code, const char* method, const std::vector<MiniGameLiteral>& args);
/// The movies with their served paths ("swf/test/labels.swf" and so on).
std::vector<std::pair<std::string, swftest::Bytes>> swfTestMovies();

}  // namespace qm::devcontent
