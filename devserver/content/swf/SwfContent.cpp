#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

using namespace swftest;

namespace {

constexpr int kStage = 64;
constexpr int kTw = 20;

/// A square of side w pixels with its top-left corner at (x, y) pixels.
void square(SwfWriter& w, int id, int x, int y, int side, const Fill& fill) {
    w.rectShape(id, x * kTw, y * kTw, side * kTw, side * kTw, fill);
}

}  // namespace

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
    clip.remove(1);
    clip.placeAt(1, 4, 0, 0, "body");
    clip.showFrame();
    w.sprite(10, clip);
    w.exportAssets({{10, "Export"}});
    w.showFrame();
    return w.finish();
}

Bytes swfShapesMovie() {
    SwfWriter w(kStage, kStage, 24);
    square(w, 1, 0, 0, 32, Fill::solid(0, 255, 0));
    square(w, 2, 32, 0, 32, Fill::gradient(0x10, {{0, 0xFF0000FFu}, {255, 0x0000FFFFu}}));
    w.lossless2Rgba(3, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255});
    Matrix fill;
    fill.a = fill.d = 16 * kTw;  // one bitmap pixel a 16-pixel block
    fill.ty = 32 * kTw;
    square(w, 4, 0, 32, 32, Fill::bitmap(3, 0x41, fill));
    square(w, 5, 2, 2, kStage - 4, Fill::solid(255, 255, 255));
    Tags clip;
    Place mask;
    mask.depth = 1;
    mask.id = 5;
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
    const uint32_t loop = abc.function("frame5", {"getlocal_0",
                                                  "pushscope",
                                                  {"findpropstrict", {"gotoAndPlay"}},
                                                  {"pushstring", {"loop"}},
                                                  {"callpropvoid", {"gotoAndPlay", 1}},
                                                  "returnvoid"});
    AbcWriter::Class c;
    c.name = "quillmoor.test.TimelineClip";
    c.methods = {{"frame1", stop}, {"frame5", loop}};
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
    const std::vector<AbcWriter::Ins> game = {"getlocal_0", {"getproperty", {"game"}}};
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
    w.symbolClass({{0, c.name}});
    w.showFrame();
    return w.finish();
}

std::vector<std::pair<std::string, Bytes>> swfTestMovies() {
    return {{"swf/test/labels.swf", swfLabelsMovie()},
            {"swf/test/shapes.swf", swfShapesMovie()},
            {"swf/test/button.swf", swfButtonMovie()},
            {"swf/test/timeline.swf", swfTimelineMovie()},
            {"swf/minigames/demo.swf", swfMiniGameDemoMovie()}};
}

}  // namespace qm::devcontent
