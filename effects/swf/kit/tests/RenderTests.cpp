// The render handler and the display of writer-made movies, read back from a render texture
// under Xvfb. The harness maps the stage onto the whole target (identity matrices around
// root::display); image pixel (x, y) is stage pixel (x, y).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_tesselate.h"
#include "effects/swf/kit/render_handler_ogles.h"
#include "effects/swf/kit/tests/KitTestSupport.h"
#include "engine/director/tests/DirectorTestContext.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"

using namespace swftest;

namespace {

constexpr int kStage = 128;  // pixels, both sides
constexpr int kTw = 20;      // twips per pixel

using RGBA = std::array<int, 4>;

// A frame read back from the target, four bytes to a pixel. Coordinates are not checked against
// the image, so callers keep them within 0 to 127.
struct Picture {
    std::shared_ptr<cocos2d::CCImage> image;
    // Rows follow each other without padding: in a picture 128 wide, pixel (3, 2) starts at byte
    // (2 x 128 + 3) x 4 = 1036.
    RGBA at(int x, int y) const {
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Compares red, green and blue alone, so the alpha in an expected colour is never checked.
    bool near(int x, int y, const RGBA& c, int tolerance = 2) const {
        const RGBA p = at(x, y);
        for (int i = 0; i < 3; ++i) {
            if (std::abs(p[i] - c[i]) > tolerance) return false;
        }
        return true;
    }
};

::testing::AssertionResult colorNear(const Picture& pic, int x, int y, const RGBA& c, int tolerance = 2) {
    if (pic.near(x, y, c, tolerance)) return ::testing::AssertionSuccess();
    const RGBA p = pic.at(x, y);
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << p[0] << ", " << p[1] << ", " << p[2]
           << "), expected (" << c[0] << ", " << c[1] << ", " << c[2] << ")";
}

const RGBA kBlack{0, 0, 0, 255};
const RGBA kRed{255, 0, 0, 255};

/// A square of side w pixels at (x, y) pixels, in twips records.
std::vector<Record> squareRecords(int x, int y, int w, int fill1 = 1, int fill0 = -1) {
    // Y grows downwards, so the outline runs right, down, left and up, and the last edge returns
    // to the start: the fill is closed.
    return {Record::moveTo(x * kTw, y * kTw, fill0, fill1), Record::lineTo(w * kTw, 0),
            Record::lineTo(0, w * kTw), Record::lineTo(-w * kTw, 0), Record::lineTo(0, -w * kTw)};
}

// The order is both x limits and then both y limits, not two corners.
Rect px(int x0, int x1, int y0, int y1) {
    return Rect{x0 * kTw, x1 * kTw, y0 * kTw, y1 * kTw};
}

Bytes fourColors() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};  // red green / blue yellow
}

// Fixture that draws writer-made movies with the real handler. loadMovie parses a movie and makes
// its textures, show starts an instance and displays it, and paint wraps any drawing with the
// target and the matrices and returns the pixels. direct skips the movie and calls the handler
// itself.
class RenderTest : public qm::test::DirectorTestContext {
protected:
    // The base set-up runs first and the base tear-down last, so the render texture is made and
    // released between the two.
    void SetUp() override {
        DirectorTestContext::SetUp();
        gameswf::set_render_handler(&m_handler);
        m_glyphs.reset(gameswf::create_glyph_provider_tu());
        gameswf::set_glyph_provider(m_glyphs.get());
        m_target = cocos2d::CCRenderTexture::create("", kStage, kStage, true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null target.
        ASSERT_NE(m_target, nullptr);
    }
    void TearDown() override {
        m_target.reset();
        // The kit was handed a raw pointer, so it is cleared before the provider it points to is
        // destroyed.
        gameswf::set_glyph_provider(nullptr);
        m_glyphs.reset();
        DirectorTestContext::TearDown();
    }

    gameswf::smart_ptr<gameswf::movie_def_impl> loadMovie(const SwfWriter& w) {
        // A name of its own each time: the player's definition cache answers a known name.
        auto m = load(w.finish(), "render" + std::to_string(++m_loads) + ".swf", m_player);
        // Reports a failed load but carries on, so a test whose movie does not load fails here
        // first.
        EXPECT_TRUE(m->is_loaded());
        // This list goes away on return, so drawing later relies on other references to keep the
        // textures alive.
        std::vector<std::shared_ptr<cocos2d::CCTexture2D>> textures;
        m_handler.make_movie_textures(m.get(), textures);
        return m;
    }

    /// Runs the drawing with the stage mapped onto the target, cleared to the colour first.
    Picture paint(const std::function<void()>& draw, const std::array<float, 4>& clear = {0, 0, 0, 1}) {
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        m_target->beginWithClear(clear[0], clear[1], clear[2], clear[3]);
        // Both stacks are pushed and set to identity after the target is opened, so whatever
        // matrices are current at that point do not shift the drawing.
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.pushMatrix();
        state.loadIdentity();
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.pushMatrix();
        state.loadIdentity();
        draw();
        // popMatrix acts on the stack of the current mode, and the drawing may have left another
        // one selected. Each pop therefore names its mode first, and the last call leaves
        // model-view selected.
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.popMatrix();
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.popMatrix();
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        m_target->end();
        Picture pic{std::make_shared<cocos2d::CCImage>()};
        EXPECT_TRUE(m_target->readToImage(pic.image, 0, 0, 0, 0));
        return pic;
    }

    // Makes a new instance on each call, so nothing set on an earlier one carries over. With a
    // background alpha of 0 the clear colour shows wherever the movie draws nothing.
    Picture show(const gameswf::smart_ptr<gameswf::movie_def_impl>& m, float backgroundAlpha = 0,
                 const std::array<float, 4>& clear = {0, 0, 0, 1}) {
        auto root = m->create_instance();
        root->set_background_alpha(backgroundAlpha);
        return paint([&] { root->display(); }, clear);
    }

    /// A movie of one shape placed at depth 1 (with a colour transform when given).
    Picture showShape(const std::vector<Fill>& fills, const std::vector<Line>& lines,
                      const std::vector<Record>& records, const Cxform* cx = nullptr,
                      const std::function<void(SwfWriter&)>& before = nullptr) {
        SwfWriter w(kStage, kStage);
        // Runs ahead of the shape so that a bitmap used by its fills is already defined. Id 10 is
        // taken by the shape itself.
        if (before) before(w);
        // The declared bounds are the whole stage whatever the records cover.
        w.shape(10, px(0, kStage, 0, kStage), fills, lines, records);
        Place p;
        p.depth = 1;
        p.id = 10;
        if (cx) {
            p.hasCxform = true;
            p.cxform = *cx;
        }
        w.place(p);
        w.showFrame();
        return show(loadMovie(w));
    }

    /// Opens a frame on the whole stage, runs the handler calls, closes it.
    Picture direct(const std::function<void()>& calls) {
        // Opens the frame with a viewport in pixels and the visible area in twips, 0 to 2560 both
        // ways, so the calls inside work in twips.
        return paint([&] {
            m_handler.open_frame(gameswf::rgba(0, 0, 0, 0), 0, 0, kStage, kStage, 0, kStage * kTw, 0,
                                 kStage * kTw);
            calls();
            m_handler.close_frame();
        });
    }

    /// A square of the stage (pixels) as two triangles in twips.
    static std::vector<int16_t> squareMesh(int x0, int y0, int x1, int y1) {
        // The farthest coordinate, 128 x 20 = 2560, fits 16 bits easily. The result is six points,
        // twelve numbers, which is why callers draw a count of 6.
        const auto a = static_cast<int16_t>(x0 * kTw), b = static_cast<int16_t>(y0 * kTw);
        const auto c = static_cast<int16_t>(x1 * kTw), d = static_cast<int16_t>(y1 * kTw);
        return {a, b, c, b, a, d, c, b, c, d, a, d};
    }

    // Declared first, so the callbacks and the inline mode are in place before the player and the
    // handler are built, and are taken back after both are gone.
    KitScope m_kit;
    std::shared_ptr<gameswf::player> m_player = std::make_shared<gameswf::player>();
    int m_loads = 0;
    render_handler_ogles m_handler;
    std::unique_ptr<gameswf::glyph_provider> m_glyphs;
    std::shared_ptr<cocos2d::CCRenderTexture> m_target;
};

TEST_F(RenderTest, BackgroundAlphaZeroLeavesTheTargetAndFullAlphaFillsTheStage) {
    SwfWriter w(kStage, kStage);
    w.background(0, 0, 255);
    w.showFrame();
    auto m = loadMovie(w);
    // Both pictures start from green while the movie's background is blue, so either colour tells
    // whether the background was drawn.
    const Picture clear = show(m, 0, {0, 1, 0, 1});
    EXPECT_TRUE(colorNear(clear, 5, 5, {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(clear, 120, 120, {0, 255, 0, 255}));
    const Picture filled = show(m, 1, {0, 1, 0, 1});
    for (auto [x, y] : {std::pair{0, 0}, std::pair{64, 64}, std::pair{127, 127}})
        EXPECT_TRUE(colorNear(filled, x, y, {0, 0, 255, 255}));
}

TEST_F(RenderTest, SolidSquareCoversExactlyItsPixels) {
    const Picture pic = showShape({Fill::solid(255, 0, 0)}, {}, squareRecords(20, 30, 40));
    // Inside to one pixel from each edge; outside from one pixel beyond it.
    for (auto [x, y] :
         {std::pair{21, 31}, std::pair{58, 31}, std::pair{21, 68}, std::pair{58, 68}, std::pair{40, 50}})
        EXPECT_TRUE(colorNear(pic, x, y, kRed));
    // The square covers x 20 to 60 and y 30 to 70. The pixels touching its border, such as 19 and
    // 60, are left out on purpose: how an edge rounds is not fixed here.
    for (auto [x, y] : {std::pair{18, 50}, std::pair{61, 50}, std::pair{40, 28}, std::pair{40, 71}})
        EXPECT_TRUE(colorNear(pic, x, y, kBlack));
}

TEST_F(RenderTest, EvenOddFillsHolesBowTiesAndIgnoresDegenerateEdges) {
    // A square with a square hole: both outlines carry the fill.
    std::vector<Record> holed = squareRecords(10, 10, 100);
    // Wound the same way as the outer square. A non-zero winding rule would count 2 in the middle
    // and fill it; only even-odd, with two crossings, leaves the hole.
    const std::vector<Record> inner = squareRecords(40, 40, 40);
    holed.insert(holed.end(), inner.begin(), inner.end());
    Picture pic = showShape({Fill::solid(255, 0, 0)}, {}, holed);
    EXPECT_TRUE(colorNear(pic, 20, 20, kRed));
    EXPECT_TRUE(colorNear(pic, 60, 60, kBlack));
    EXPECT_TRUE(colorNear(pic, 100, 60, kRed));

    // A bow-tie: one self-crossing outline fills both triangles and leaves the gaps.
    pic = showShape({Fill::solid(255, 0, 0)}, {},
                    {Record::moveTo(10 * kTw, 10 * kTw, -1, 1), Record::lineTo(100 * kTw, 100 * kTw),
                     Record::lineTo(0, -100 * kTw), Record::lineTo(-100 * kTw, 100 * kTw),
                     Record::lineTo(0, -100 * kTw)});
    // The outline goes (10, 10), (110, 110), (110, 10), (10, 110) and back, crossing itself at
    // (60, 60). That leaves triangles to the left and right, and gaps above and below.
    EXPECT_TRUE(colorNear(pic, 20, 60, kRed));
    EXPECT_TRUE(colorNear(pic, 100, 60, kRed));
    EXPECT_TRUE(colorNear(pic, 60, 20, kBlack));
    EXPECT_TRUE(colorNear(pic, 60, 100, kBlack));

    // Collinear and zero-length edges bound nothing.
    pic = showShape({Fill::solid(255, 0, 0)}, {},
                    {Record::moveTo(10 * kTw, 10 * kTw, -1, 1), Record::lineTo(40 * kTw, 0),
                     Record::lineTo(0, 0), Record::lineTo(40 * kTw, 0), Record::lineTo(-80 * kTw, 0)});
    // The outline runs out and back along y = 10, so it encloses no area. ASSERT ends the test at
    // the first lit pixel instead of printing one failure for each.
    for (int y = 0; y < kStage; y += 3)
        for (int x = 0; x < kStage; x += 3) ASSERT_TRUE(colorNear(pic, x, y, kBlack));
}

TEST_F(RenderTest, FilledCircleCoversItsCentreAndNothingBeyondItsRadius) {
    // Radius 50 pixels at the stage centre, eight curves through the octant control points.
    const int r = 50 * kTw, c = 64 * kTw;
    // Eight curves of 45 degrees, each control point where the end tangents meet.
    std::vector<Record> rec;
    double prevX = r, prevY = 0;
    rec.push_back(Record::moveTo(c + r, c, -1, 1));
    for (int i = 1; i <= 8; ++i) {
        const double a1 = M_PI / 4 * i, am = a1 - M_PI / 8;
        // Tangents at two points 45 degrees apart meet at r / cos(22.5 degrees) from the centre,
        // about 1082 twips for a radius of 1000.
        const double rc = r / std::cos(M_PI / 8);
        const double cx = rc * std::cos(am), cy = rc * std::sin(am);
        const double ax = r * std::cos(a1), ay = r * std::sin(a1);
        const auto dcx = static_cast<int32_t>(std::lround(cx - prevX)),
                   dcy = static_cast<int32_t>(std::lround(cy - prevY));
        const auto dax = static_cast<int32_t>(std::lround(ax - prevX - dcx)),
                   day = static_cast<int32_t>(std::lround(ay - prevY - dcy));
        rec.push_back(Record::curveTo(dcx, dcy, dax, day));
        // Advances by the rounded steps and not the exact ones, so each curve corrects the
        // rounding of the one before it and the outline closes exactly on its start.
        prevX += dcx + dax;
        prevY += dcy + day;
    }
    const Picture pic = showShape({Fill::solid(255, 0, 0)}, {}, rec);
    EXPECT_TRUE(colorNear(pic, 64, 64, kRed));
    int outside = 0, insideMissed = 0;
    for (int y = 0; y < kStage; ++y)
        for (int x = 0; x < kStage; ++x) {
            // Measures from the pixel's centre. The ring between 48 and 51 pixels is not judged,
            // since the edge of the curve passes through there; a count of bad pixels keeps the
            // report to one line.
            const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            if (d > 51 && !pic.near(x, y, kBlack)) ++outside;
            if (d < 48 && !pic.near(x, y, kRed)) ++insideMissed;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(insideMissed, 0);
}

TEST_F(RenderTest, BitmapFillsTileClampAndDrawTheWholeBitmap) {
    const auto withBitmap = [](SwfWriter& w) { w.lossless2Rgba(5, 2, 2, fourColors()); };
    Matrix tenPixelTexels;  // one bitmap pixel = 10 stage pixels
    tenPixelTexels.a = tenPixelTexels.d = 10 * kTw;
    const RGBA green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};

    Picture pic =
        showShape({Fill::bitmap(5, 0x40, tenPixelTexels)}, {}, squareRecords(0, 0, 60), nullptr, withBitmap);
    EXPECT_TRUE(colorNear(pic, 5, 5, kRed, 30));
    EXPECT_TRUE(colorNear(pic, 15, 5, green, 30));
    // Position 25 is 2.5 bitmap pixels along, and column 2 wraps to column 0. Likewise (55, 35) is
    // column 5 and row 3, both of which wrap to 1: yellow.
    EXPECT_TRUE(colorNear(pic, 25, 5, kRed, 30));  // the next tile
    EXPECT_TRUE(colorNear(pic, 55, 35, yellow, 30));

    pic =
        showShape({Fill::bitmap(5, 0x41, tenPixelTexels)}, {}, squareRecords(0, 0, 60), nullptr, withBitmap);
    EXPECT_TRUE(colorNear(pic, 5, 5, kRed, 30));
    // The same position is 5 bitmap pixels along a bitmap two wide, so with type 0x41 it is held
    // at the last column. Below it, row 5 is held at the last row in the same way.
    EXPECT_TRUE(colorNear(pic, 50, 5, green, 15));  // the right edge column stretched
    EXPECT_TRUE(colorNear(pic, 5, 50, blue, 15));
    EXPECT_TRUE(colorNear(pic, 50, 50, yellow, 2));

    // A triangle over the bitmap's top-left half: with whole-bitmap fills the whole quad shows.
    const std::vector<Record> triangle{Record::moveTo(0, 0, -1, 1), Record::lineTo(20 * kTw, 0),
                                       Record::lineTo(-20 * kTw, 20 * kTw), Record::lineTo(0, -20 * kTw)};
    pic = showShape({Fill::bitmap(5, 0x41, tenPixelTexels)}, {}, triangle, nullptr, withBitmap);
    // The triangle covers the points where x + y is under 20 pixels, so (16, 16) is outside it yet
    // inside the 20 x 20 bitmap: the two modes differ exactly there.
    EXPECT_TRUE(colorNear(pic, 16, 16, kBlack));
    m_handler.set_whole_bitmap_fills(true);
    pic = showShape({Fill::bitmap(5, 0x41, tenPixelTexels)}, {}, triangle, nullptr, withBitmap);
    // The setting stays with the handler, so it is put back as soon as the picture has been read.
    m_handler.set_whole_bitmap_fills(false);
    EXPECT_TRUE(colorNear(pic, 16, 16, yellow, 30));
    EXPECT_TRUE(colorNear(pic, 3, 3, kRed, 30));
    // Outside the bitmap as well, so the edge colours must not be stretched past the quad.
    EXPECT_TRUE(colorNear(pic, 25, 25, kBlack));
}

TEST_F(RenderTest, LinearGradientRunsFromItsFirstToItsLastColour) {
    Fill g = Fill::gradient(0x10, {{0, 0xFF0000FF}, {255, 0x0000FFFF}});
    // A gradient is defined on a square 32768 units wide around the origin. Scaled to 2000 twips
    // and moved to the centre, it runs from x = 14 to x = 114, the same span as the square drawn.
    g.matrix.a = g.matrix.d = 100.0 * kTw / 32768.0;  // the gradient square spans 100 pixels
    g.matrix.tx = 64 * kTw;
    g.matrix.ty = 64 * kTw;
    const Picture pic = showShape({g}, {}, squareRecords(14, 14, 100));
    EXPECT_TRUE(colorNear(pic, 15, 64, kRed, 12));
    EXPECT_TRUE(colorNear(pic, 112, 64, {0, 0, 255, 255}, 12));
    // Halfway along, red has fallen to about 128 and blue has risen to the same.
    const RGBA mid = pic.at(64, 64);
    EXPECT_NEAR(mid[0], 128, 20);
    EXPECT_NEAR(mid[2], 128, 20);
}

TEST_F(RenderTest, AdditiveTermsAboveOneAddASecondPass) {
    const auto grey = [](SwfWriter& w) { w.lossless2Rgba(5, 1, 1, {100, 100, 100, 255}); };
    Matrix big;
    // Stretches the single bitmap pixel over the whole stage, so each point has the same colour
    // before the transform.
    big.a = big.d = 128 * kTw;
    struct Case {
        int addRed;
        // Expected draw calls. An added 1 in red and green is too small to earn a second pass and
        // must leave the colour within the tolerance; an added 128 needs one.
        long passes;
        bool gainsRed;
    } cases[] = {{1, 1, false}, {0, 1, false}, {128, 2, true}};
    for (const Case& c : cases) {
        Cxform cx;
        cx.add[0] = c.addRed;
        cx.add[1] = c.addRed == 1 ? 1 : 0;
        // The handler's count is a running total, so the difference around one picture is what
        // matters.
        const long before = m_handler.get_draw_calls();
        const Picture pic = showShape({Fill::bitmap(5, 0x41, big)}, {}, squareRecords(0, 0, 128), &cx, grey);
        EXPECT_EQ(m_handler.get_draw_calls() - before, c.passes) << "add " << c.addRed;
        const RGBA p = pic.at(64, 64);
        EXPECT_NEAR(p[1], 100, 2);
        if (c.gainsRed) {
            // The expected gain is scaled by the bitmap's own value: 128 x 100 / 255 is about 50,
            // so red comes to about 150 and not 228.
            EXPECT_GT(p[0], 130);
        } else {
            EXPECT_NEAR(p[0], 100, 2);
        }
    }
}

// A clip of four meshes (opaque red, half-transparent green over it, a grey bitmap, opaque blue)
// under one colour transform (red x 0.5 + 20, blue x 0.75): every mesh in its place, order and
// colour, in as few draw calls as the changes of texture and blending allow.
TEST_F(RenderTest, ClipOfSeveralMeshesUnderAColourTransformKeepsItsOrderAndColours) {
    SwfWriter w(kStage, kStage);
    w.lossless2Rgba(5, 1, 1, {100, 100, 100, 255});
    Matrix big;
    big.a = big.d = 128 * kTw;
    w.rectShape(1, 10 * kTw, 10 * kTw, 50 * kTw, 50 * kTw, Fill::solid(255, 0, 0));
    w.rectShape(2, 40 * kTw, 40 * kTw, 50 * kTw, 50 * kTw, Fill::solid(0, 255, 0, 128));
    w.rectShape(3, 70 * kTw, 10 * kTw, 50 * kTw, 50 * kTw, Fill::bitmap(5, 0x41, big));
    w.rectShape(4, 20 * kTw, 70 * kTw, 30 * kTw, 50 * kTw, Fill::solid(0, 0, 255));
    Tags clip;
    // Depths equal the ids, so the drawing order is red, green, bitmap, blue. The green one
    // overlaps the red one from (40, 40) to (60, 60).
    for (int id = 1; id <= 4; ++id) clip.placeAt(id, id);
    clip.showFrame();
    w.sprite(20, clip);
    Place p;
    p.depth = 1;
    // The transform sits on the clip and none on the shapes, so each mesh has to inherit it. 128 /
    // 256 is the half, 192 / 256 the three quarters.
    p.id = 20;
    p.hasCxform = true;
    p.cxform.mult[0] = 128;
    p.cxform.mult[2] = 192;
    p.cxform.add[0] = 20;
    w.place(p);
    w.showFrame();
    auto movie = loadMovie(w);
    const long before = m_handler.get_draw_calls();
    const Picture pic = show(movie);
    // Red and green share a run; the bitmap, its additive pass and the blue after it each start one.
    EXPECT_EQ(m_handler.get_draw_calls() - before, 4);
    // How the colours come about: red is 255 x 0.5 + 20 = 147. Green has red 20 after the
    // transform, so at half opacity it gives 10 over black, and 10 + 74 = 84 over the red square.
    // The bitmap's red is 100 x 0.5 plus 20 x 100 / 255, or 50 + 8 = 58, and its blue is 75. Blue
    // is 255 x 0.75 = 191, with the added red of 20.
    struct Probe {
        const char* what;
        int x, y;
        RGBA colour;
    } probes[] = {
        {"red", 20, 20, {147, 0, 0, 255}},
        {"green over red", 50, 50, {84, 128, 0, 255}},
        {"green", 80, 80, {10, 128, 0, 255}},
        {"bitmap with its additive pass", 90, 30, {58, 100, 75, 255}},
        {"blue after the bitmap", 30, 110, {20, 0, 191, 255}},
        {"outside", 120, 120, kBlack},
    };
    for (const Probe& probe : probes) EXPECT_TRUE(colorNear(pic, probe.x, probe.y, probe.colour)) << probe.what;
}

TEST_F(RenderTest, NestedMasksShowOnlyWhatEveryOpenMaskCovers) {
    // Masks at depths 1 (pixels 0..80) and 2 (40..128), both up to depth 10; red fills the stage.
    SwfWriter w(kStage, kStage);
    // Mask shapes are white so that one drawn as a picture instead of a mask would show up at the
    // probed points.
    w.rectShape(1, 0, 0, 80 * kTw, 80 * kTw, Fill::solid(255, 255, 255));
    w.rectShape(2, 40 * kTw, 40 * kTw, 88 * kTw, 88 * kTw, Fill::solid(255, 255, 255));
    w.rectShape(3, 0, 0, kStage * kTw, kStage * kTw, Fill::solid(255, 0, 0));
    for (auto [depth, id] : {std::pair{1, 1}, std::pair{2, 2}}) {
        Place p;
        p.depth = depth;
        p.id = id;
        // A mask covers what lies above its own depth up to this one, so both apply to the red
        // square at depth 3.
        p.clipDepth = 10;
        w.place(p);
    }
    w.placeAt(3, 3);
    w.showFrame();
    const Picture pic = show(loadMovie(w));
    EXPECT_TRUE(colorNear(pic, 60, 60, kRed));
    EXPECT_TRUE(colorNear(pic, 20, 20, kBlack));    // outer mask only
    EXPECT_TRUE(colorNear(pic, 100, 100, kBlack));  // inner mask only
    // Nothing lies at or beyond depth 10, so the masks have to be closed when the display list
    // runs out and not just when a higher depth turns up.
    EXPECT_EQ(m_handler.get_mask_depth(), 0);
}

TEST_F(RenderTest, AnInnerMaskEndingFirstLeavesTheOuterMaskWorking) {
    // Outer mask (0..80) up to depth 10, inner mask (40..128) up to depth 3; green at depth 3 is
    // under both, red at depth 5 (the top strip of the stage) only under the outer one.
    SwfWriter w(kStage, kStage);
    w.rectShape(1, 0, 0, 80 * kTw, 80 * kTw, Fill::solid(255, 255, 255));
    w.rectShape(2, 40 * kTw, 40 * kTw, 88 * kTw, 88 * kTw, Fill::solid(255, 255, 255));
    w.rectShape(3, 0, 0, kStage * kTw, kStage * kTw, Fill::solid(0, 255, 0));
    w.rectShape(4, 0, 0, kStage * kTw, 30 * kTw, Fill::solid(255, 0, 0));
    // The tuples are depth, id and clip depth. The inner mask ends after depth 3, before the red
    // strip at depth 5 is drawn.
    for (auto [depth, id, clip] : {std::tuple{1, 1, 10}, std::tuple{2, 2, 3}}) {
        Place p;
        p.depth = depth;
        p.id = id;
        p.clipDepth = clip;
        w.place(p);
    }
    w.placeAt(3, 3);
    w.placeAt(5, 4);
    w.showFrame();
    const Picture pic = show(loadMovie(w));
    EXPECT_TRUE(colorNear(pic, 60, 60, {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pic, 20, 60, kBlack));   // green outside the inner mask
    // This point is outside the inner mask, so red here shows that the inner mask is over, while
    // the black at (100, 10) shows that the outer one still holds.
    EXPECT_TRUE(colorNear(pic, 20, 10, kRed));     // red inside the outer mask
    EXPECT_TRUE(colorNear(pic, 100, 10, kBlack));  // red outside it
}

TEST_F(RenderTest, MaskOffEndsEveryMaskAtOnce) {
    const std::vector<int16_t> outer = squareMesh(0, 0, 80, 80), inner = squareMesh(40, 40, 128, 128);
    const std::vector<int16_t> all = squareMesh(0, 0, kStage, kStage);
    bool stencilAfter = true;
    const Picture pic = direct([&] {
        // Sets the colour for the draws with style 0; none of the calls after it changes the fill.
        m_handler.fill_solid(0, gameswf::rgba(255, 0, 0, 255));
        // A mask is opened, drawn and closed by mask_end before the next begins; from then on it
        // limits what follows. Two such rounds leave a mask depth of 2.
        m_handler.mask_begin();
        m_handler.draw_triangles(outer.data(), 6);
        m_handler.mask_end();
        m_handler.mask_begin();
        m_handler.draw_triangles(inner.data(), 6);
        m_handler.mask_end();
        EXPECT_EQ(m_handler.get_mask_depth(), 2);
        m_handler.mask_off();
        // Read here, inside the frame, because close_frame could change the state and hide what
        // mask_off left behind.
        stencilAfter = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
        m_handler.draw_triangles(all.data(), 6);
    });
    EXPECT_FALSE(stencilAfter);
    EXPECT_EQ(m_handler.get_mask_depth(), 0);
    // One point under the outer mask alone, one under both, one under the inner alone and one
    // under neither: a mask still in force would leave at least one of them black.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{60, 60}, std::pair{100, 100}, std::pair{120, 5}})
        EXPECT_TRUE(colorNear(pic, x, y, kRed));
}

TEST_F(RenderTest, HairlinesAreOnePixelWide) {
    Line hair;
    // One twip is a twentieth of a pixel, so drawn at its true width the line could vanish; it has
    // to be widened to one pixel.
    hair.width = 1;
    hair.color[0] = 255;
    // The extra 10 twips put the line at y = 40.5 pixels, the centre of row 40, so it does not sit
    // on the boundary between two rows.
    const Picture pic = showShape(
        {}, {hair}, {Record::moveTo(10 * kTw, 40 * kTw + 10, -1, -1, 1), Record::lineTo(80 * kTw, 0)});
    int lit = 0;
    for (int y = 30; y < 50; ++y) lit += pic.near(50, y, kBlack) ? 0 : 1;
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(colorNear(pic, 50, 40, kRed));
}

TEST_F(RenderTest, ColourMultiplierActsOnceOnSolidsAndBitmapsAlike) {
    // Half of (200, 100, 50) is (100, 50, 25). Applied twice it would be (50, 25, 12), far outside
    // the tolerance of 1.
    m_handler.set_color_multiplier(0.5f, 0.5f, 0.5f, 1.0f);
    const Picture solid = showShape({Fill::solid(200, 100, 50)}, {}, squareRecords(0, 0, 64));
    Matrix big;
    big.a = big.d = 64 * kTw;
    const Picture bitmap =
        showShape({Fill::bitmap(5, 0x41, big)}, {}, squareRecords(0, 0, 64), nullptr, [](SwfWriter& w) {
            w.lossless2Rgba(5, 1, 1, {200, 100, 50, 255});
        });
    // Put back to ones before the checks; both pictures have been read by then.
    m_handler.set_color_multiplier(1, 1, 1, 1);
    EXPECT_TRUE(colorNear(solid, 30, 30, {100, 50, 25, 255}, 1));
    EXPECT_TRUE(colorNear(bitmap, 30, 30, {100, 50, 25, 255}, 1));
}

TEST_F(RenderTest, OverlapsFrameCountsTouchingEdges) {
    direct([&] {
        // Limits are x from, x to, y from, y to, in twips, against a frame of 0 to 2560. This one
        // starts exactly on the right edge and counts as overlapping; the left one ends one twip
        // short at -1, and the one below starts one twip past at 2561.
        gameswf::rect touching{kStage * kTw, kStage * kTw + 100, 10, 20};
        gameswf::rect left{-200, -1, 10, 20};
        gameswf::rect inside{10, 20, 10, 20};
        gameswf::rect below{10, 20, kStage * kTw + 1, kStage * kTw + 50};
        EXPECT_TRUE(m_handler.overlaps_frame(touching));
        EXPECT_TRUE(m_handler.overlaps_frame(inside));
        EXPECT_FALSE(m_handler.overlaps_frame(left));
        EXPECT_FALSE(m_handler.overlaps_frame(below));
        // No mask is open in this frame, so the answer is false even for a rectangle inside it.
        EXPECT_FALSE(m_handler.test_stencil_buffer(inside, 0));
    });
}

TEST_F(RenderTest, VideoFramesGoIntoAPowerOfTwoTextureWithKeying) {
    gameswf::smart_ptr<gameswf::video_handler> out(m_handler.new_video_output());
    // The handler returns the general interface; the texture's name and its u and v are read
    // through the concrete class.
    auto* video = dynamic_cast<video_handler_ogles*>(out.get());
    ASSERT_NE(video, nullptr);
    video->set_keying(true);
    std::vector<uint8_t> frame(100 * 50 * 4, 0);
    const uint8_t pixels[4][3] = {{0, 255, 0}, {0, 255, 0}, {0, 200, 0}, {255, 0, 0}};
    // Fills in three bytes of each of the first four pixels and leaves the fourth at 0. The alpha
    // values read back below therefore come from the keying and not from the frame.
    for (int i = 0; i < 4; ++i) std::copy(pixels[i], pixels[i] + 3, &frame[static_cast<std::size_t>(i) * 4]);
    gameswf::rect bounds{0, 100 * kTw, 0, 50 * kTw};
    direct([&] { video->display(frame.data(), 100, 50, gameswf::matrix(), bounds, gameswf::rgba()); });
    // The share of the texture that the frame fills: 100 / 128 across and 50 / 64 down, which
    // happen to be equal.
    EXPECT_FLOAT_EQ(video->get_u(), 0.78125f);
    EXPECT_FLOAT_EQ(video->get_v(), 0.78125f);
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, video->get_texture_name());
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    EXPECT_EQ(tw, 128);
    EXPECT_EQ(th, 64);
    std::vector<uint8_t> texels(static_cast<std::size_t>(tw) * th * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Offsets 3, 7, 11 and 15 are the alpha bytes of the first four texels. Pure green disappears
    // and red stays opaque.
    EXPECT_EQ(texels[3], 0);
    EXPECT_EQ(texels[7], 0);
    // The green of 200 is 55 short of full, and 55 squared is 3025. 771375 / 12288 is 62.77, cut
    // down to 62.
    EXPECT_EQ(texels[11], 62);  // 255 x 3025 / 12288
    EXPECT_EQ(texels[15], 255);
}

TEST_F(RenderTest, DeviceFontEditTextDrawsItsGlyphsInItsColourInsideItsBounds) {
    SwfWriter w(kStage, kStage);
    w.editText(7, 99, px(0, 120, 10, 60), 30 * kTw, "Щит");  // no font 99: device glyphs
    w.placeAt(1, 7);
    w.showFrame();
    // Cleared to white because the text is dark.
    const Picture pic = show(loadMovie(w), 0, {1, 1, 1, 1});
    int inked = 0, inColour = 0, outside = 0;
    for (int y = 0; y < kStage; ++y)
        for (int x = 0; x < kStage; ++x) {
            if (pic.near(x, y, {255, 255, 255, 255}, 1)) continue;
            // The field covers x 0 to 120 and y 10 to 60, with the upper limits outside it.
            if (x >= 120 || y < 10 || y >= 60) ++outside;
            ++inked;
            // Pixels on a glyph's smoothed edge mix the ink with the white behind it, so only the
            // fully covered ones match the colour; hence the lower threshold for this count.
            if (pic.near(x, y, {0x11, 0x22, 0x33, 255}, 3)) ++inColour;
        }
    EXPECT_GT(inked, 100);
    EXPECT_GT(inColour, 30);
    EXPECT_EQ(outside, 0);
}

/// DefineEditText with embedded outlines of font 3, 20 pixels high, colour (10, 20, 30).
void outlineEditText(SwfWriter& w, int id, const Rect& bounds, int align, bool wrap, bool html,
                     const std::string& text) {
    // Writes the tag by hand so that a test can choose the alignment, wrapping, HTML and outlines.
    // The two flag bytes announce which fields follow, and the fields must come in this order, so
    // a new flag needs its field written too.
    BitWriter b;
    b.u16(static_cast<unsigned>(id));
    writeRect(b, bounds);
    b.u8(0x80 | (wrap ? 0x40 | 0x20 : 0) | 0x04 | 0x01);  // text, word wrap and multiline, colour, font
    b.u8(0x20 | (html ? 0x02 : 0) | 0x01);                // layout, HTML, outlines
    // The font id is fixed, so the caller has to define font 3, with the letters it uses, earlier
    // in the movie.
    b.u16(3);
    b.u16(20 * kTw);
    for (unsigned c : {10u, 20u, 30u, 255u}) b.u8(c);
    // The layout block that the second flag byte announces: the alignment, then margins, indent
    // and leading, all zero so that the probed positions follow from the glyphs alone.
    b.u8(static_cast<unsigned>(align));
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.str("");
    b.str(text);
    w.tag(37, b.take());
}

TEST_F(RenderTest, OutlineEditTextsAlignWrapAndReadHtml) {
    // The font's glyphs are squares of about 19.5 pixels standing on the baseline (18 pixels
    // down the field); without advances in the font each glyph advances half the text height.
    const RGBA ink{10, 20, 30, 255};
    struct Case {
        const char* what;
        int align;
        bool wrap, html;
        const char* text;
        // Points that must show the ink and points that must stay black; an empty list checks
        // nothing on that side. The text as written holds two letters a, and the second reaches x
        // = 28. Read as HTML just one is left, so 28 stays blank.
        std::vector<std::pair<int, int>> inked, blank;
        // The last two cases narrow the field to 20 pixels. Three letters advancing 10 each need
        // 30, so with wrapping the third drops to a second line and inks (10, 30); without it the
        // row runs on past the field, to x = 28 and beyond.
        int width = 128;
    } cases[] = {
        {"left", 0, false, false, "a", {{10, 10}}, {{120, 10}, {10, 30}}},
        {"right", 1, false, false, "a", {{120, 10}}, {{10, 10}}},
        {"centre", 2, false, false, "a", {{64, 10}}, {{10, 10}, {120, 10}}},
        {"text as written", 0, false, false, "&amp;a", {{10, 10}, {28, 10}}, {}},
        {"html", 0, false, true, "<p>&amp;a</p>", {{10, 10}}, {{28, 10}}},
        {"no wrap", 0, false, false, "aaa", {{10, 10}, {28, 10}}, {{10, 30}}, 20},
        {"wrap", 0, true, false, "aaa", {{10, 10}, {10, 30}}, {}, 20},
    };
    for (const Case& c : cases) {
        SwfWriter w(kStage, kStage);
        w.font2(3, "Squares", {'a'});
        outlineEditText(w, 7, px(0, c.width, 0, 100), c.align, c.wrap, c.html, c.text);
        w.placeAt(1, 7);
        w.showFrame();
        const Picture pic = show(loadMovie(w));
        for (auto [x, y] : c.inked) EXPECT_TRUE(colorNear(pic, x, y, ink)) << c.what;
        for (auto [x, y] : c.blank) EXPECT_TRUE(colorNear(pic, x, y, kBlack)) << c.what;
    }
}

TEST_F(RenderTest, RadialGradientsRunFromTheCentreOutwards) {
    Fill g = Fill::gradient(0x12, {{0, 0xFFFFFFFF}, {255, 0x000000FF}});
    g.matrix.a = g.matrix.d = 100.0 * kTw / 32768.0;  // radius 50 pixels
    g.matrix.tx = 64 * kTw;
    g.matrix.ty = 64 * kTw;
    const Picture pic = showShape({g}, {}, squareRecords(0, 0, kStage));
    EXPECT_GT(pic.at(64, 64)[0], 230);
    // 25 pixels right of the centre, and the next probe 25 above it, so the fall-off is checked
    // along both axes. White to black at half way is about 128.
    EXPECT_NEAR(pic.at(89, 64)[0], 128, 20);  // half the radius
    EXPECT_NEAR(pic.at(64, 39)[0], 128, 20);
    EXPECT_LT(pic.at(120, 64)[0], 10);  // past the radius: the last colour
}

TEST_F(RenderTest, ButtonsDrawTheirCurrentStateAndBitmapCharactersDrawAsQuads) {
    SwfWriter w(kStage, kStage);
    w.rectShape(1, 0, 0, 40 * kTw, 40 * kTw, Fill::solid(255, 0, 0));
    w.rectShape(2, 0, 0, 40 * kTw, 40 * kTw, Fill::solid(0, 255, 0));
    // The records use different state bits, so exactly one of the two squares should show at a
    // time.
    w.button2(3, {{1, 1, 1, Matrix()}, {2, 2, 2, Matrix()}});  // up: red, over: green
    w.lossless2Rgba(4, 2, 2, fourColors());
    w.placeAt(1, 3);
    Place bitmap;
    bitmap.depth = 2;
    bitmap.id = 4;
    bitmap.hasMatrix = true;
    // A bitmap placed as a character already measures one stage pixel for each of its own, so a
    // scale of 10 is enough here, where a bitmap fill needs 10 x kTw. The quad covers x 60 to 80
    // and y 0 to 20.
    bitmap.matrix.a = bitmap.matrix.d = 10;  // 20 x 20 pixels
    bitmap.matrix.tx = 60 * kTw;
    w.place(bitmap);
    w.showFrame();
    auto m = loadMovie(w);
    auto root = m->create_instance();
    root->set_background_alpha(0);
    auto* button = root->get_root_movie()->get_character_at_depth(1)->cast_to_button();
    ASSERT_NE(button, nullptr);
    // Paints the same instance twice instead of calling show, which would make a new one and lose
    // the button's state.
    Picture pic = paint([&] { root->display(); });
    EXPECT_TRUE(colorNear(pic, 20, 20, kRed));
    EXPECT_TRUE(colorNear(pic, 65, 5, kRed, 30));
    EXPECT_TRUE(colorNear(pic, 75, 15, {255, 255, 0, 255}, 30));
    EXPECT_TRUE(colorNear(pic, 85, 5, kBlack));
    // State 1 is over, which switches the button from its red record to its green one.
    button->set_state(1);
    pic = paint([&] { root->display(); });
    EXPECT_TRUE(colorNear(pic, 20, 20, {0, 255, 0, 255}));
}

TEST_F(RenderTest, StaticTextDrawsItsGlyphShapes) {
    SwfWriter w(kStage, kStage);
    w.font2(3, "Squares", {'A', 'B'});
    w.text(4, 3, px(0, 60, -25, 0), 20 * kTw, {0, 1});  // squares of ~19.5 pixels, 20 apart
    w.placeAt(1, 4, 10 * kTw, 40 * kTw);
    w.showFrame();
    const Picture pic = show(loadMovie(w));
    // The text's origin is at (10, 40) pixels, so the glyphs stand on y = 40 and cover about x 10
    // to 29 and x 30 to 49. The first two probes fall in the middle of each.
    EXPECT_TRUE(colorNear(pic, 20, 30, {10, 20, 30, 255}));
    EXPECT_TRUE(colorNear(pic, 40, 30, {10, 20, 30, 255}));
    EXPECT_TRUE(colorNear(pic, 20, 45, kBlack));  // below the baseline
    EXPECT_TRUE(colorNear(pic, 70, 30, kBlack));  // past the second glyph
}

TEST_F(RenderTest, GlStateAfterAMovieIsTheEngineDefault) {
    SwfWriter w(kStage, kStage);
    w.rectShape(1, 0, 0, 80 * kTw, 80 * kTw, Fill::solid(255, 255, 255));
    w.lossless2Rgba(5, 1, 1, {100, 100, 100, 255});
    Matrix big;
    big.a = big.d = 128 * kTw;
    w.rectShape(2, 0, 0, kStage * kTw, kStage * kTw, Fill::bitmap(5, 0x41, big));
    // A mask and an additive bitmap together, so that the movie has stencil, blending and texture
    // state to put back.
    Place mask;
    mask.depth = 1;
    mask.id = 1;
    mask.clipDepth = 5;
    w.place(mask);
    Place additive;
    additive.depth = 2;
    additive.id = 2;
    additive.hasCxform = true;
    additive.cxform.add[0] = 128;
    w.place(additive);
    w.showFrame();
    auto m = loadMovie(w);
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    std::size_t modelView = 0, projection = 0;
    // The starting values are the opposite of what is expected, so a value that was never read
    // cannot pass.
    GLint src = 0, dst = 0, program = -1;
    GLboolean blend = GL_FALSE, stencil = GL_TRUE;
    auto root = m->create_instance();
    root->set_background_alpha(0);
    const Picture pic = paint([&] {
        // Blending is switched off first, so finding it on afterwards shows that the movie's end
        // sets it and does not merely leave it alone.
        state.setBlendEnabled(false);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        // The depth reported is that of the current mode's stack, so the mode is selected before
        // each reading, here and after the display.
        projection = state.stackDepth();
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        modelView = state.stackDepth();
        root->display();
        // Read from GL before paint pops its matrices and closes the target, either of which could
        // alter the state.
        glGetIntegerv(GL_BLEND_SRC_RGB, &src);
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        blend = glIsEnabled(GL_BLEND);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        EXPECT_EQ(state.getMatrixMode(), cocos2d::CCGLState::kModelView);
        EXPECT_EQ(state.stackDepth(), modelView);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        EXPECT_EQ(state.stackDepth(), projection);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
    });
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(blend, GL_TRUE);
    EXPECT_EQ(stencil, GL_FALSE);
    EXPECT_GT(pic.at(40, 40)[0], 130);  // the masked additive bitmap did draw
    EXPECT_TRUE(colorNear(pic, 100, 100, kBlack));
}

TEST_F(RenderTest, MutatedMoviesDisplayWithoutCrashingAndLeaveTheGlStateClean) {
    SwfWriter w(kStage, kStage);
    w.lossless2Rgba(1, 2, 2, fourColors());
    Fill gradient = Fill::gradient(0x12, {{0, 0xFF0000FF}, {128, 0x00FF0080}, {255, 0x0000FFFF}});
    gradient.matrix.a = gradient.matrix.d = 0.05;
    Line line;
    line.width = 40;
    w.shape(2, px(0, 60, 0, 60), {Fill::solid(1, 2, 3), Fill::bitmap(1, 0x40), gradient}, {line},
            {Record::moveTo(0, 0, 1, 2, 1), Record::lineTo(800, 0), Record::curveTo(400, 400, -400, 400),
             Record::lineTo(-800, 0), Record::moveTo(100, 100, 3, 0, 0), Record::lineTo(300, 0),
             Record::lineTo(0, 300), Record::lineTo(-300, -300)},
            4);
    w.font2(3, "F", {'a', 'b'});
    // Index 5 is past the font's two glyphs, so even the unchanged movie asks for a glyph that
    // does not exist.
    w.text(4, 3, px(0, 40, -20, 0), 300, {0, 1, 5});
    w.editText(5, 3, px(0, 100, 0, 40), 300, "<b>ab</b> &amp; Щит");
    w.button2(6, {{1, 2, 1, Matrix()}, {2, 4, 2, Matrix::translate(0, 600)}});
    Place mask;
    mask.depth = 1;
    mask.id = 2;
    mask.clipDepth = 3;
    w.place(mask);
    w.placeAt(2, 4, 200, 1200);
    w.placeAt(3, 5, 0, 1400);
    w.placeAt(4, 6, 1000, 200);
    w.showFrame();
    // Finished without compression, so that a flipped bit lands in the tags themselves. In a
    // compressed movie most flips would just spoil the stream.
    const Bytes seed = w.finish();
    // A fixed seed gives the same mutations on each run, so the number in a failure message is
    // enough to bring the case back.
    std::mt19937 rng(20261218);
    int shown = 0;
    for (int i = 0; i < 300; ++i) {
        Bytes b = seed;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Flips one bit at each step, one to four times; two flips can fall on the same bit and
        // cancel out.
        for (int e = 0; e < edits; ++e) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        // Does not go through loadMovie, which reports a failure for a movie that does not load.
        // Here a rejected movie is a proper outcome and is skipped.
        auto m = load(b, "mutated" + std::to_string(i) + ".swf", m_player);
        if (!m || !m->is_loaded()) continue;
        std::vector<std::shared_ptr<cocos2d::CCTexture2D>> textures;
        m_handler.make_movie_textures(m.get(), textures);
        show(m, 1);
        ++shown;
        // Checked after each picture and not once at the end, so the failure names the mutation
        // that left a mask open.
        ASSERT_EQ(m_handler.get_mask_depth(), 0) << "mutation " << i;
        ASSERT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << "mutation " << i;
    }
    // Without this the test would pass even if each mutated movie were rejected and none
    // displayed.
    EXPECT_GT(shown, 50);
    LogLines::take();
}

TEST(Tessellation, CurvesFlattenWithinHalfAPixelInAtMostSixteenSegments) {
    // A curve bulges from its chord by half the height of its control point. A height of 20 gives
    // 10 twips, half a pixel, so one segment will do; the other two check that the count stops at
    // 16 however far out the control point is.
    struct Case {
        float cx, cy;
        std::size_t maxSegments;
    } cases[] = {{500, 20, 1}, {500, 2000, 16}, {100000, 100000, 16}};
    for (const Case& c : cases) {
        std::vector<float> pts;
        gameswf::flatten_curve(0, 0, c.cx, c.cy, 1000, 0, pts);
        ASSERT_EQ(pts.size() % 2, 0u);
        // The points come as x, y pairs without the starting point, so half the size is the number
        // of segments.
        EXPECT_LE(pts.size() / 2, c.maxSegments);
        // The last point must be the curve's end, or neighbouring edges would no longer meet.
        EXPECT_FLOAT_EQ(pts[pts.size() - 2], 1000);
    }
    std::vector<float> pts;
    gameswf::flatten_curve(0, 0, 500, 0, 1000, 0, pts);
    EXPECT_EQ(pts.size(), 2u);
    // A moderate bulge: every chord midpoint is within 10 twips of the curve.
    pts.clear();
    gameswf::flatten_curve(0, 0, 1000, 1600, 2000, 0, pts);
    float px0 = 0, py0 = 0;
    const std::size_t n = pts.size() / 2;
    // Staying under 16 shows that the tolerance chose the count and not the cap. The bulge here is
    // 800 twips and falls with the square of the count: 9 segments leave 800 / 81, just under 10.
    EXPECT_LT(n, 16u);
    for (std::size_t i = 0; i < n; ++i) {
        // The middle of segment i, taking the points to lie at equal steps of t.
        const float t = (i + 0.5f) / n;
        const float u = 1 - t;
        // The start is (0, 0) and the end has y = 0, so those terms drop out of the curve's
        // formula.
        const float cx = 2 * u * t * 1000 + t * t * 2000, cy = 2 * u * t * 1600;
        const float mx = (px0 + pts[2 * i]) / 2, my = (py0 + pts[2 * i + 1]) / 2;
        EXPECT_LE(std::hypot(cx - mx, cy - my), 10.0f);
        px0 = pts[2 * i];
        py0 = pts[2 * i + 1];
    }
}

TEST(Tessellation, MeshesAreReadyWithTheLoadedMark) {
    // The one test here that loads on a separate thread, so the load may still be running when
    // load returns.
    KitScope kit(true);
    SwfWriter w;
    w.rectShape(1, 0, 0, 400, 400, Fill::solid(1, 2, 3));
    w.showFrame();
    auto m = load(w.finish());
    ASSERT_TRUE(waitDone(m.get()));
    // waitDone is also true when a load has failed, since it just waits for the loading state to
    // end; success needs its own check.
    ASSERT_TRUE(m->is_loaded());
    auto* shape = static_cast<gameswf::shape_character_def*>(m->get_character_def(1));
    // No further waiting before this: the mesh has to be there as soon as the state says loaded.
    // The pointer is asserted first because the next lines read through it.
    ASSERT_TRUE(shape->m_mesh);
    ASSERT_EQ(shape->m_mesh->m_meshes.size(), 1u);
    EXPECT_EQ(shape->m_mesh->m_meshes[0].m_style, 1);
    EXPECT_EQ(shape->m_mesh->m_meshes[0].m_count, 6u);  // two triangles
    // Six points of two coordinates each.
    EXPECT_EQ(shape->m_mesh->m_mesh_coords.size(), 12u);
}

}  // namespace
