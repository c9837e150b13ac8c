/*
 * Builds small SWF movies in memory and returns them as byte vectors. The graphics builders define
 * shapes in a SwfWriter, gather placements and frames in a separate Tags list, wrap that list as a
 * sprite, export it by name, then show one main frame and call finish. The order matters because a
 * character must be defined before a tag uses its id. The mini-game movies add constructor code:
 * miniGameCall turns literal arguments into stack instructions, and the garden builder splices
 * such calls into its document class.
 */
#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

using namespace swftest;

namespace {

constexpr int kStage = 64;
// Twips per pixel: SWF coordinates count twentieths of a pixel, so 32 pixels become 640.
constexpr int kTw = 20;

/// A square of side w pixels with its top-left corner at (x, y) pixels.
void square(SwfWriter& w, int id, int x, int y, int side, const Fill& fill) {
    w.rectShape(id, x * kTw, y * kTw, side * kTw, side * kTw, fill);
}

}  // namespace

// The child is a sprite in both frames, not a bare shape, so it is a clip with its own timeline.
// Shapes and sprites share one id space, hence 1, 2, 3, 4 and 10 without a repeat.
Bytes swfLabelsMovie() {
    SwfWriter w(kStage, kStage, 24);
    square(w, 1, -10, -10, 20, Fill::solid(255, 0, 0));
    square(w, 2, -10, -10, 20, Fill::solid(0, 0, 255));
    Tags idleBody;
    idleBody.placeAt(1, 1);
    idleBody.showFrame();
    w.sprite(3, idleBody);
    Tags walkBody;
    walkBody.placeAt(1, 2);
    walkBody.showFrame();
    w.sprite(4, walkBody);
    Tags clip;
    clip.label("idle");
    clip.placeAt(1, 3, 0, 0, "body");
    clip.showFrame();
    clip.label("walk");
    // The display list carries over from frame to frame, so depth 1 must be emptied before another
    // character can be placed there without the move flag.
    clip.remove(1);
    clip.placeAt(1, 4, 0, 0, "body");
    clip.showFrame();
    w.sprite(10, clip);
    w.exportAssets({{10, "Export"}});
    // Nothing is placed on the main timeline; the clip is reached through its export name, and
    // this one empty frame makes the header's frame count 1.
    w.showFrame();
    return w.finish();
}

Bytes swfShapesMovie() {
    SwfWriter w(kStage, kStage, 24);
    square(w, 1, 0, 0, 32, Fill::solid(0, 255, 0));
    square(w, 2, 32, 0, 32, Fill::gradient(0x10, {{0, 0xFF0000FFu}, {255, 0x0000FFFFu}}));
    w.lossless2Rgba(3, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255});
    // The matrix maps bitmap pixels to twips: a scale of 16 * 20 = 320 makes two pixels cover 640
    // twips, the square's 32 pixels, and ty moves the origin down to the square's top edge at 640.
    Matrix fill;
    fill.a = fill.d = 16 * kTw;  // one bitmap pixel a 16-pixel block
    fill.ty = 32 * kTw;
    square(w, 4, 0, 32, 32, Fill::bitmap(3, 0x41, fill));
    square(w, 5, 2, 2, kStage - 4, Fill::solid(255, 255, 255));
    Tags clip;
    Place mask;
    mask.depth = 1;
    mask.id = 5;
    // The mask at depth 1 clips the depths above it up to 10, which takes in the shapes at 2, 3
    // and 4. A shape added above depth 10 would be drawn unmasked.
    mask.clipDepth = 10;
    clip.place(mask);
    clip.placeAt(2, 1);
    clip.placeAt(3, 2);
    clip.placeAt(4, 4);
    clip.showFrame();
    w.sprite(10, clip);
    w.exportAssets({{10, "Shapes"}});
    w.showFrame();
    return w.finish();
}

Bytes swfButtonMovie() {
    SwfWriter w(kStage, kStage, 24);
    square(w, 1, -10, -10, 20, Fill::solid(255, 0, 0));
    square(w, 2, -10, -10, 20, Fill::solid(0, 255, 0));
    SwfWriter::ButtonRecord up;
    up.states = 1;
    up.id = 1;
    SwfWriter::ButtonRecord over;
    over.states = 2;
    over.id = 2;
    over.depth = 2;
    // The hit record sets the area that reacts to the mouse and is not drawn, so the red shape can
    // be reused for it.
    SwfWriter::ButtonRecord hit;
    hit.states = 8;
    hit.id = 1;
    hit.depth = 3;
    w.button2(3, {up, over, hit});
    Tags clip;
    clip.placeAt(1, 3, 0, 0, "btn");
    clip.showFrame();
    w.sprite(10, clip);
    w.exportAssets({{10, "Button"}});
    w.showFrame();
    return w.finish();
}

// Two showFrame calls close frames 0 and 1, so the label lands on frame 2. Once played past its
// stop, the clip runs 1, 2, 3, 4, and the script on 4 sends it back to 2.
Bytes swfTimelineMovie() {
    SwfWriter w(kStage, kStage, 24);
    square(w, 1, -10, -10, 20, Fill::solid(255, 0, 0));
    square(w, 2, -10, -10, 20, Fill::solid(0, 255, 0));
    square(w, 3, -10, -10, 20, Fill::solid(0, 0, 255));
    Tags clip;
    clip.placeAt(1, 1, 0, 0, "body");
    clip.showFrame();
    clip.showFrame();
    clip.label("loop");
    clip.remove(1);
    clip.placeAt(1, 2, 0, 0, "body");
    clip.showFrame();
    clip.showFrame();
    clip.remove(1);
    clip.placeAt(1, 3, 0, 0, "body");
    clip.showFrame();
    clip.showFrame();
    w.sprite(10, clip);

    AbcWriter abc;
    const uint32_t stop = abc.function("frame1", {"getlocal_0",
                                                  "pushscope",
                                                  {"findpropstrict", {"stop"}},
                                                  {"callpropvoid", {"stop", 0}},
                                                  "returnvoid"});
    // The method names count frames from 1 while addFrameScript counts from 0, so "frame5" is
    // registered for frame 4 below.
    const uint32_t loop = abc.function("frame5", {"getlocal_0",
                                                  "pushscope",
                                                  {"findpropstrict", {"gotoAndPlay"}},
                                                  {"pushstring", {"loop"}},
                                                  {"callpropvoid", {"gotoAndPlay", 1}},
                                                  "returnvoid"});
    AbcWriter::Class c;
    c.name = "quillmoor.test.TimelineClip";
    c.methods = {{"frame1", stop}, {"frame5", loop}};
    // The superclass constructor runs first. After the receiver come four values, the pairs 0,
    // frame1 and 4, frame5, and the argument count of 4 must match them.
    c.iinit = abc.function("TimelineClip", {"getlocal_0",
                                            "pushscope",
                                            "getlocal_0",
                                            {"constructsuper", {0}},
                                            {"findpropstrict", {"addFrameScript"}},
                                            {"pushbyte", {0}},
                                            "getlocal_0",
                                            {"getproperty", {"frame1"}},
                                            {"pushbyte", {4}},
                                            "getlocal_0",
                                            {"getproperty", {"frame5"}},
                                            {"callpropvoid", {"addFrameScript", 4}},
                                            "returnvoid"});
    abc.addClass(c);
    w.doAbc(abc.finish(), "timeline");
    w.symbolClass({{10, c.name}});
    w.exportAssets({{10, "Timeline"}});
    w.showFrame();
    return w.finish();
}

Bytes swfMiniGameDemoMovie() {
    SwfWriter w(kStage, kStage, 24);
    AbcWriter abc;
    // Pushes this.game, the receiver. callpropvoid consumes it along with the arguments, so the
    // pair is repeated before each call.
    const std::vector<AbcWriter::Ins> game = {"getlocal_0", {"getproperty", {"game"}}};
    // The third getlocal_0 stays on the stack under the new unit, because initproperty needs both
    // the object and the value.
    std::vector<AbcWriter::Ins> code = {"getlocal_0",       "pushscope",
                                        "getlocal_0",       {"constructsuper", {0}},
                                        "getlocal_0",       {"getlex", {"MiniGameUnit_v1"}},
                                        {"construct", {0}}, {"initproperty", {"game"}}};
    code.insert(code.end(), game.begin(), game.end());
    code.insert(code.end(), {{"pushstring", {"start"}},
                             {"pushstring", {"intro"}},
                             {"pushbyte", {3}},
                             {"callpropvoid", {"addState", 3}}});
    code.insert(code.end(), game.begin(), game.end());
    code.insert(code.end(), {{"pushstring", {"click"}},
                             {"pushstring", {"start"}},
                             {"pushstring", {"won"}},
                             {"pushbyte", {1}},
                             {"callpropvoid", {"addAction", 4}},
                             "returnvoid"});
    AbcWriter::Class c;
    c.name = "quillmoor.minigames.content.Demo";
    c.iinit = abc.function("Demo", code);
    c.slots = {"game"};
    abc.addClass(c);
    w.doAbc(abc.finish(), "demo");
    // Id 0 stands for the main timeline, which makes this the document class.
    w.symbolClass({{0, c.name}});
    w.showFrame();
    return w.finish();
}

namespace {

// Leaves exactly one value on the stack for a literal, however deeply it is nested; miniGameCall
// and the two container cases count on this when they state how many values to take.
void emit(const MiniGameLiteral& l, std::vector<AbcWriter::Ins>& code) {
    using Literal = MiniGameLiteral;
    switch (l.kind) {
        case Literal::Str:
            code.push_back({"pushstring", {l.s}});
            break;
        case Literal::Int:
            // pushbyte reads its operand as a signed byte, so it is used up to 127: 100 goes out
            // as pushbyte, 1500 as pushshort and 40000 as pushint. Negative numbers take pushint
            // as well.
            if (l.i >= 0 && l.i < 128)
                code.push_back({"pushbyte", {l.i}});
            else if (l.i >= 0 && l.i < 32768)
                code.push_back({"pushshort", {l.i}});
            else
                code.push_back({"pushint", {l.i}});
            break;
        case Literal::Bool:
            code.push_back(l.i ? "pushtrue" : "pushfalse");
            break;
        case Literal::List:
            for (const Literal& item : l.items) emit(item, code);
            code.push_back({"newarray", {static_cast<int>(l.items.size())}});
            break;
        case Literal::Object:
            for (const auto& m : l.members) {
                code.push_back({"pushstring", {m.first}});
                emit(m.second, code);
            }
            // The operand counts name and value pairs, not stack entries: two members push four
            // values and are closed by newobject 2.
            code.push_back({"newobject", {static_cast<int>(l.members.size())}});
            break;
    }
}

/// A clip of `frames` frames holding one shape at depth 1, with an optional colour transform.
Tags shapeClip(int shapeId, int frames, int alphaPercent = 100) {
    Tags t;
    Place p;
    p.depth = 1;
    p.id = shapeId;
    p.hasMatrix = true;
    // Full opacity leaves the colour transform out of the tag. For 40 percent the alpha multiplier
    // is 256 * 40 / 100 = 102 in integer arithmetic, a little under 0.4.
    if (alphaPercent != 100) {
        p.hasCxform = true;
        p.cxform.mult[3] = 256 * alphaPercent / 100;
    }
    t.place(p);
    for (int f = 0; f < frames; ++f) t.showFrame();
    return t;
}

}  // namespace

// The receiver goes below the arguments and the call leaves no result, so the stack ends as it
// began and calls can be appended one after another.
void miniGameCall(std::vector<AbcWriter::Ins>& code, const char* method, const std::vector<MiniGameLiteral>& args) {
    code.push_back("getlocal_0");
    code.push_back({"getproperty", {"game"}});
    for (const MiniGameLiteral& a : args) emit(a, code);
    code.push_back({"callpropvoid", {method, static_cast<int>(args.size())}});
}

// The calls refer to one another by string: "take" lists "hide" and "count", and "foundPlusOne"
// lists "foundNow" and "one". A renamed entry must be changed wherever it is mentioned, and the
// click names must equal the instance names placed in the overload below.
Bytes swfMiniGameGardenMovie() {
    std::vector<AbcWriter::Ins> calls;
    using L = MiniGameLiteral;
    miniGameCall(calls, "setGlobal",
             {L::object({{"winTextId", "win"},
                         {"defeatTextId", "lose"},
                         {"exitBtn", L::object({{"textId", "exit"}})},
                         {"replayBtn", L::object({{"textId", "replay"}, {"onDefeat", L::boolean(true)}})},
                         {"gameOverTimeOut", 1500}})});
    miniGameCall(calls, "addState",
             {"found", L::object({{"value", 0}, {"targets", 3}, {"winOnTarget", L::boolean(true)}})});
    miniGameCall(calls, "setOperand", {"foundNow", L::object({{"src", "_root"}, {"func", "getState"}, {"arg", "found"}})});
    miniGameCall(calls, "setOperand", {"one", L::object({{"value", 1}})});
    miniGameCall(calls, "addArithmetic",
             {"foundPlusOne", L::object({{"operation", "add"}, {"operands", L::list({"foundNow", "one"})}})});
    miniGameCall(calls, "addAction",
             {"take", L::object({{"obj", "_ctx"},
                                 {"setter", "enabled"},
                                 {"value", L::boolean(false)},
                                 {"actions", L::list({"hide", "count"})}})});
    // Here "found" is the frame label of an object's clip, not the state of the same name that
    // "count" sets.
    miniGameCall(calls, "addAction", {"hide", L::object({{"obj", "_ctx"}, {"func", "gotoAndStop"}, {"value", "found"}})});
    miniGameCall(calls, "addAction",
             {"count", L::object({{"obj", "_root"}, {"func", "setState"}, {"value", "found"}, {"useMath", "foundPlusOne"}})});
    for (const char* name : {"apple", "pear", "key"})
        miniGameCall(calls, "regClick", {name, L::object({{"actions", "take"}})});
    return swfMiniGameGardenMovie(calls);
}

Bytes swfMiniGameGardenMovie(const std::vector<AbcWriter::Ins>& calls) {
    constexpr int kWidth = 400, kHeight = 300;
    SwfWriter w(kWidth, kHeight, 24);
    w.rectShape(1, 0, 0, kWidth * kTw, kHeight * kTw, Fill::solid(90, 140, 70));
    Tags bg = shapeClip(1, 1);
    w.sprite(2, bg);

    struct GardenObject {
        const char* name;
        uint8_t r, g, b;
        int x, y, depth;
    };
    const GardenObject objects[] = {{"apple", 220, 30, 30, 100, 120, 3},
                                    {"pear", 230, 210, 60, 200, 150, 4},
                                    {"key", 160, 160, 170, 300, 100, 5}};
    Tags unit;
    unit.placeAt(1, 2, 0, 0, "bg");
    // Each object takes six ids in a row: apple 10 to 15, pear 16 to 21, key 22 to 27, which
    // leaves 28 for the unit.
    int id = 10;
    for (const GardenObject& o : objects) {
        const int shape = id++, sensShape = id++, objClip = id++, fadedClip = id++, sensClip = id++, clip = id++;
        square(w, shape, -20, -20, 40, Fill::solid(o.r, o.g, o.b));
        square(w, sensShape, -40, -40, 80, Fill::solid(255, 255, 255, 60));
        w.sprite(objClip, shapeClip(shape, 6));
        w.sprite(fadedClip, shapeClip(shape, 1, 40));
        w.sprite(sensClip, shapeClip(sensShape, 1));
        Tags t;
        t.label("idle");
        t.placeAt(1, objClip, 0, 0, "obj");
        t.placeAt(2, sensClip, 0, 0, "sens");
        t.showFrame();
        t.label("found");
        // Just the object's depth is swapped for the faded clip; the sensor at depth 2 is not
        // removed and stays in the "found" frame too.
        t.remove(1);
        t.placeAt(1, fadedClip, 0, 0, "obj");
        t.showFrame();
        w.sprite(clip, t);
        unit.placeAt(o.depth, clip, o.x * kTw, o.y * kTw, o.name);
    }
    unit.showFrame();
    const int unitId = id++;
    w.sprite(unitId, unit);
    w.exportAssets({{unitId, "quillmoor.minigames.content.version1.MiniGameUnit_v1"}});

    AbcWriter abc;
    std::vector<AbcWriter::Ins> code = {"getlocal_0",       "pushscope",
                                        "getlocal_0",       {"constructsuper", {0}},
                                        "getlocal_0",       {"getlex", {"MiniGameUnit_v1"}},
                                        {"construct", {0}}, {"initproperty", {"game"}}};
    // The calls are spliced in after the unit is stored and before the return, so they must leave
    // the stack as they found it and hold no return of their own.
    code.insert(code.end(), calls.begin(), calls.end());
    code.push_back("returnvoid");

    AbcWriter::Class c;
    c.name = "quillmoor.minigames.content.Garden";
    c.iinit = abc.function("Garden", code);
    c.slots = {"game"};
    abc.addClass(c);
    w.doAbc(abc.finish(), "garden");
    w.symbolClass({{0, c.name}});
    w.showFrame();
    return w.finish();
}

std::vector<std::pair<std::string, Bytes>> swfTestMovies() {
    return {{"swf/test/labels.swf", swfLabelsMovie()},
            {"swf/test/shapes.swf", swfShapesMovie()},
            {"swf/test/button.swf", swfButtonMovie()},
            {"swf/test/timeline.swf", swfTimelineMovie()},
            {"swf/minigames/demo.swf", swfMiniGameDemoMovie()},
            {"swf/minigames/garden.swf", swfMiniGameGardenMovie()}};
}


Bytes swfMiniGamesGraphicsMovie() {
    SwfWriter w(kStage, kStage, 24);
    // The ring: four bars around the registration point.
    const Fill ring = Fill::solid(255, 230, 90);
    w.rectShape(1, -30 * kTw, -30 * kTw, 60 * kTw, 6 * kTw, ring);
    w.rectShape(2, -30 * kTw, 24 * kTw, 60 * kTw, 6 * kTw, ring);
    // The side bars run from -24 to 24, between the top and bottom bars, so no two bars overlap
    // and show through each other while the ring fades.
    w.rectShape(3, -30 * kTw, -24 * kTw, 6 * kTw, 48 * kTw, ring);
    w.rectShape(4, 24 * kTw, -24 * kTw, 6 * kTw, 48 * kTw, ring);
    Tags bars;
    for (int depth = 1; depth <= 4; ++depth) bars.placeAt(depth, depth);
    bars.showFrame();
    w.sprite(5, bars);
    Tags hint;
    constexpr int kHintFrames = 12;
    for (int f = 0; f < kHintFrames; ++f) {
        Place p;
        p.depth = 1;
        // The first frame places the ring; later ones carry the move flag and no id, which alters
        // the same instance at depth 1 and keeps its name.
        p.id = f == 0 ? 5 : -1;
        p.move = f > 0;
        p.hasMatrix = true;
        // The scale runs from 0.5 to 1; dividing by one less than the frame count makes the last
        // frame land on 1. The alpha multiplier below falls by 16 a frame, from 256 to 80.
        p.matrix.a = p.matrix.d = 0.5 + 0.5 * f / (kHintFrames - 1);
        p.hasCxform = true;
        p.cxform.mult[3] = 256 - 16 * f;
        p.name = f == 0 ? "ring" : "";
        hint.place(p);
        hint.showFrame();
    }
    w.sprite(6, hint);
    w.exportAssets({{6, "hiddenHint"}});
    w.showFrame();
    return w.finish();
}

Bytes swfDiceGraphicsMovie() {
    // Room for the window's panels: the players top left, the fund top right, the roll below.
    constexpr int kDiceTableWidth = 960, kDiceTableHeight = 560;
    SwfWriter w(kStage, kStage, 24);
    w.rectShape(1, 0, 0, kDiceTableWidth * kTw, kDiceTableHeight * kTw, Fill::solid(70, 110, 60));
    w.sprite(2, shapeClip(1, 1));
    w.rectShape(3, -20 * kTw, -20 * kTw, 40 * kTw, 40 * kTw, Fill::solid(245, 240, 230));
    w.rectShape(4, -4 * kTw, -4 * kTw, 8 * kTw, 8 * kTw, Fill::solid(30, 30, 30));
    // Pip places of each face, in pixels from the die's centre.
    const std::vector<std::vector<std::pair<int, int>>> pips = {
        {{0, 0}},
        {{-10, -10}, {10, 10}},
        {{-10, -10}, {0, 0}, {10, 10}},
        {{-10, -10}, {10, -10}, {-10, 10}, {10, 10}},
        {{-10, -10}, {10, -10}, {0, 0}, {-10, 10}, {10, 10}},
        {{-10, -10}, {10, -10}, {-10, 0}, {10, 0}, {-10, 10}, {10, 10}}};
    // Ids run on from here: faces 10 to 15, rolls 16 to 21, the die 22 and the whole object 23.
    int id = 10;
    std::vector<int> faces;
    for (const auto& face : pips) {
        Tags t;
        t.placeAt(1, 3);
        int depth = 2;
        for (const auto& pip : face) t.placeAt(depth++, 4, pip.first * kTw, pip.second * kTw);
        t.showFrame();
        w.sprite(id, t);
        faces.push_back(id++);
    }
    // The rolling child of each face: 7 frames cycling through the faces, then the face held.
    std::vector<int> rolls;
    for (int v = 0; v < 6; ++v) {
        Tags t;
        constexpr int kRollFrames = 8;
        for (int f = 0; f < kRollFrames; ++f) {
            // For v = 0 the face indices shown are 1, 2, 3, 4, 5, 0, 1 and then 0. The last moving
            // frame shows the face after v, so the die visibly changes when it settles.
            const int face = f + 1 < kRollFrames ? faces[(v + f + 1) % 6] : faces[v];
            if (f > 0) t.remove(1);
            t.placeAt(1, face);
            t.showFrame();
        }
        w.sprite(id, t);
        rolls.push_back(id++);
    }
    Tags die;
    for (int v = 0; v < 6; ++v) {
        die.label("v" + std::to_string(v + 1));
        if (v > 0) die.remove(1);
        die.placeAt(1, rolls[v], 0, 0, "obj");
        die.showFrame();
    }
    const int dieId = id++;
    w.sprite(dieId, die);
    Tags object;
    object.placeAt(1, 2, 0, 0, "bg");
    // Three columns 120 pixels apart, x = 360, 480 and 600. For i = 4 that is "d5" at (480, 230)
    // and depth 6. The dice are instances of one sprite, each with its own playhead.
    for (int i = 0; i < 6; ++i) {
        const int x = kDiceTableWidth / 2 + 120 * (i % 3 - 1);
        const int y = i < 3 ? 330 : 230;
        object.placeAt(2 + i, dieId, x * kTw, y * kTw, "d" + std::to_string(i + 1));
    }
    object.showFrame();
    const int objectId = id++;
    w.sprite(objectId, object);
    w.exportAssets({{objectId, "object"}});
    w.showFrame();
    return w.finish();
}

// Unlike the paths of swfTestMovies, these lack the leading "swf/", so whoever serves them has to
// add it.
std::vector<std::pair<std::string, Bytes>> swfGraphicsMovies() {
    return {{"modules/graphics/minigames_graphics.swf", swfMiniGamesGraphicsMovie()},
            {"modules/graphics/dice_graphics.swf", swfDiceGraphicsMovie()}};
}

}  // namespace qm::devcontent
