// Animations and player nodes: frame timing, placement, the play controls, and what the nodes
// draw (read back from the window under Xvfb; rows count from the bottom, the node stands at the
// window's centre and a 64-pixel stage spans 32 to 96 on both axes).

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tu_random.h"
#include "effects/swf/tests/SwfTestContext.h"
#include "engine/textures/CCTexture2D.h"

using namespace swfplay;

namespace {

// Only the first three values of these colours are compared: near() checks red, green and blue
// within a tolerance (3 by default) and ignores alpha.
const RGBA kBlack{0, 0, 0, 255};
const RGBA kRed{255, 0, 0, 255};
const RGBA kBlue{0, 0, 255, 255};
const RGBA kGreen{0, 255, 0, 255};

/// A movie at fps whose export "Clip" has the given number of frames, each showing a square.
Bytes framesMovie(int frames, double fps = 24) {
    SwfWriter w(64, 64, fps);
    // Shape and placement units are twips, 20 to a pixel, so this square is 10 pixels wide.
    w.rectShape(1, 0, 0, 200, 200);
    Tags clip;
    // Placed once, before the first showFrame: a display list carries over from frame to frame, so
    // every later frame shows the square without another placement.
    clip.placeAt(1, 1, 0, 0, "square");
    for (int i = 0; i < frames; ++i) clip.showFrame();
    w.sprite(2, clip);
    w.exportAssets({{2, "Clip"}});
    w.showFrame();
    return w.finish();
}

}  // namespace

using AnimationTest = SwfTestContext;

// The movie declares 24 frames per second, but 128 steps of 1/64 s make 2 s and are expected to
// reach frame 62, that is 2 * 31. At the movie's own rate the clip would stand at 48. The
// tolerance of 1 absorbs rounding in the accumulated time.
TEST_F(AnimationTest, RunsAtThirtyOneFramesPerSecond) {
    auto d = define(framesMovie(200, 24));
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachClip("Clip", false, true));
    for (int i = 0; i < 128; ++i) a.render(1.f / 64, true, true);
    EXPECT_NEAR(a.getClip()->get_current_frame(), 62, 1);

    TSWFAnimation stalled(d);
    ASSERT_TRUE(stalled.attachClip("Clip", false, true));
    // One long step of 0.5 s would be 15 frames at 31 per second. The clip may advance only 3 or
    // 4, so a stall must not be caught up in full.
    stalled.render(0.5f, true, true);
    EXPECT_GE(stalled.getClip()->get_current_frame(), 3);
    EXPECT_LE(stalled.getClip()->get_current_frame(), 4);
}

TEST_F(AnimationTest, FinishedOnlyWithoutLoop) {
    auto d = define(framesMovie(10));
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        TSWFAnimation a(d);
        ASSERT_TRUE(a.attachClip("Clip", false, true));
        // Ten frames have indices 0 to 9, so nine steps only reach the last one. The clip counts
        // as finished on the tenth step, when it would have to move past the end; with loop set it
        // carries on instead.
        for (int i = 0; i < 9; ++i) a.render(1.f / 31, true, loop);
        EXPECT_FALSE(a.isFinished());
        a.render(1.f / 31, true, loop);
        EXPECT_EQ(a.isFinished(), !loop);
        // Twenty further steps show that the result is stable: a finished clip stays finished, and
        // a looping one does not become finished on a later pass.
        for (int i = 0; i < 20; ++i) a.render(1.f / 31, true, loop);
        EXPECT_EQ(a.isFinished(), !loop);
        a.restart();
        EXPECT_FALSE(a.isFinished());
    }
}

// The second argument of attachClip decides between keeping and replacing. With false, a name that
// is already attached keeps its instance and its frame (3 here); with true a new instance starts
// at frame 0.
TEST_F(AnimationTest, AttachClipKeepsOrReplacesTheInstance) {
    auto d = define(framesMovie(10));
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachClip("Clip", false, true));
    gameswf::sprite_instance* first = a.getClip();
    for (int i = 0; i < 3; ++i) a.render(1.f / 31, true, true);
    EXPECT_TRUE(a.attachClip("Clip", false, true));
    EXPECT_EQ(a.getClip(), first);
    EXPECT_EQ(a.getClip()->get_current_frame(), 3);
    EXPECT_TRUE(a.attachClip("Clip", true, true));
    EXPECT_NE(a.getClip(), first);
    EXPECT_EQ(a.getClip()->get_current_frame(), 0);
    // A failed attach must leave the earlier name in place, so callers can go on using what was
    // attached before.
    EXPECT_FALSE(a.attachClip("Nothing", false, true));
    EXPECT_EQ(a.getAttachedName(), "Clip");
}

TEST_F(AnimationTest, MissingChildKeepsCharacterAndBounds) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachClip("Export", false, true));
    ASSERT_TRUE(a.attachChildOf(a.getClip(), "body", true));
    // Character, size and offset are recorded before the failing call, so that the checks after it
    // can tell whether a missing child has disturbed any of them.
    gameswf::character* shown = a.getCharacter();
    const auto size = a.getSize();
    const auto offset = a.getOffset();
    EXPECT_FLOAT_EQ(size.first, 20.f);
    EXPECT_FLOAT_EQ(offset.first, -10.f);  // the square is centred on the stage centre
    EXPECT_FALSE(a.attachChildOf(a.getClip(), "missing", true));
    EXPECT_EQ(a.getCharacter(), shown);
    EXPECT_EQ(a.getSize(), size);
    EXPECT_EQ(a.getOffset(), offset);
}

TEST_F(AnimationTest, MirroredSymbolHasNegativeScale) {
    SwfWriter w(64, 64);
    w.rectShape(1, 0, 0, 200, 200);
    Tags m;
    Place p;
    p.id = 1;
    p.hasMatrix = true;
    // The negative a mirrors the square horizontally. The scale read back must keep that sign: a
    // scale taken as the length of the matrix column would give +2 and lose the mirroring.
    p.matrix.a = -2;
    p.matrix.d = 3;
    // In twips: 400 / 20 gives the 20 pixels expected from getPosition below.
    p.matrix.tx = 400;
    p.name = "m";
    m.place(p);
    m.showFrame();
    w.sprite(2, m);
    w.exportAssets({{2, "M"}});
    w.showFrame();
    auto d = define(w.finish());
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachSymbol("M.m"));
    EXPECT_FLOAT_EQ(a.getScaleX(), -2.f);
    EXPECT_FLOAT_EQ(a.getScaleY(), 3.f);
    EXPECT_FLOAT_EQ(a.getPosition().first, 20.f);
    EXPECT_FALSE(a.attachSymbol("M.missing"));
}

// Contrasts two ways to show a symbol that is already shown: attachSymbol keeps the instance with
// its frame and stopped state, while setRootSymbol makes a new one that plays from frame 0.
TEST_F(AnimationTest, SetRootSymbolShowsAFreshInstanceOfAShownSymbol) {
    auto d = define(framesMovie(5));
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachSymbol("Clip"));
    a.gotoAndStop(3);
    ASSERT_TRUE(a.attachSymbol("Clip"));  // the shown instance stays, as a timeline's move keeps it
    EXPECT_EQ(a.getCharacter()->cast_to_sprite()->get_current_frame(), 3);
    ASSERT_TRUE(a.setRootSymbol("Clip"));
    gameswf::sprite_instance* fresh = a.getCharacter()->cast_to_sprite();
    EXPECT_EQ(fresh->get_current_frame(), 0);
    EXPECT_EQ(fresh->get_play_state(), gameswf::sprite_instance::PLAY);
    // Moves the new instance off frame 0, so that the check after the failed call can tell an
    // untouched instance from one that was restarted.
    a.gotoAndStop(2);
    EXPECT_FALSE(a.setRootSymbol("Missing"));
    EXPECT_EQ(a.getCharacter(), fresh);
    EXPECT_EQ(fresh->get_current_frame(), 2);
}

TEST_F(AnimationTest, RandomFrameStaysInsideTheClip) {
    auto d = define(framesMovie(5));
    TSWFAnimation a(d);
    ASSERT_TRUE(a.attachClip("Clip", false, true));
    // A fixed seed makes the draws repeatable, so the count check below gives the same result on
    // each run.
    tu_random::seed_random(12345);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 10000; ++i) {
        a.playFromRandomFrame();
        const int frame = a.getClip()->get_current_frame();
        // The range checks are ASSERTs because the frame indexes the five-element vector next; an
        // EXPECT would carry on and write outside it.
        ASSERT_GE(frame, 0);
        ASSERT_LT(frame, 5);
        ++seen[static_cast<std::size_t>(frame)];
        EXPECT_EQ(a.getClip()->get_play_state(), gameswf::sprite_instance::PLAY);
    }
    // An even spread gives about 10000 / 5 = 2000 draws per frame. The floor of 1500 leaves wide
    // room for chance but catches a frame that is skipped or clearly favoured, such as the first
    // or last.
    for (int count : seen) EXPECT_GT(count, 1500);
}

TEST_F(AnimationTest, BlendModeAndLabels) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    TSWFAnimation a(d);
    // With nothing attached the blend mode reads 0 and getLabels fails. It must also empty the
    // caller's vector, which is why that starts with a stale entry.
    EXPECT_EQ(a.getBlendMode(), 0);
    std::vector<std::string> labels{"stale"};
    EXPECT_FALSE(a.getLabels(labels));
    EXPECT_TRUE(labels.empty());
    ASSERT_TRUE(a.attachClip("Export", false, true));
    EXPECT_TRUE(a.getLabels(labels));
    EXPECT_EQ(labels, (std::vector<std::string>{"idle", "walk"}));
    for (int mode : {0, 1, 2, 8, 14, 15}) {
        a.getCharacter()->set_blend_mode(static_cast<uint8_t>(mode));
        // Modes 2 to 14 are reported one lower, so 2 gives 1, 8 gives 7 and 14 gives 13. Modes 0,
        // 1 and 15 all give 0; 1 and 15 test the values just outside the range.
        EXPECT_EQ(a.getBlendMode(), mode >= 2 && mode <= 14 ? mode - 1 : 0) << mode;
    }
}

using PlayerTest = SwfTestContext;

TEST_F(PlayerTest, DrawsOnlyWhilePlaying) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    auto player = centred(TSWFPlayer::create(d, "Export.idle.body"));
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->getScaleX(), 32.f);
    // Not played yet, so even an update and visit must leave the window's centre at the clear
    // colour.
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kBlack));
    player->play();
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kRed));
    // The square is 20 pixels wide around x 64, so it spans 54 to 74; x 50 lies outside and must
    // stay black. This catches a square drawn too large.
    EXPECT_TRUE(near(readPixel(50, 64), kBlack));
    // After restart the node draws nothing until it is played again, here through playLabel with
    // an empty label.
    player->restart();
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kBlack));
    EXPECT_TRUE(player->playLabel("", 1, false));
    EXPECT_EQ(player->getState(), 2);
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kRed));
}

TEST_F(PlayerTest, LabelsSwitchTheChild) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    // The arguments are clip, child and label, whereas the single dotted string used in other
    // tests puts the label in the middle: "Export.idle.body".
    auto player = centred(TSWFPlayer::create(d, "Export", "body", "idle"));
    ASSERT_NE(player, nullptr);
    player->play();
    gameswf::character* shown = player->getAnimation()->getCharacter();
    EXPECT_TRUE(player->playLabel("idle", 0, false));  // the label in force: the clip stays
    EXPECT_EQ(player->getAnimation()->getCharacter(), shown);
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kRed));
    EXPECT_TRUE(player->playLabel("walk", 1, false));
    EXPECT_EQ(player->getLabel(), "walk");
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kBlue));
    // An unknown label is refused and "walk" stays in force, so a failed switch does not lose the
    // current label.
    EXPECT_FALSE(player->playLabel("run", 1, false));
    EXPECT_EQ(player->getLabel(), "walk");

    // Creation returns null when the label, the child or the clip cannot be found, and also for
    // the two-part path, although the clip does have a child "body". Callers have to check the
    // result before using the node.
    EXPECT_EQ(TSWFPlayer::create(d, "Export", "body", "run"), nullptr);
    EXPECT_EQ(TSWFPlayer::create(d, "Export", "nobody", "idle"), nullptr);
    EXPECT_EQ(TSWFPlayer::create(d, "Nothing", "", ""), nullptr);
    EXPECT_EQ(TSWFPlayer::create(d, "Export.body"), nullptr);
}

TEST_F(PlayerTest, ClipWithoutSymbolHasItsRegistrationPointAtTheStageCorner) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    auto player = centred(TSWFPlayer::create(d, "Export", "", ""));
    ASSERT_NE(player, nullptr);
    player->play();
    frame({}, {player}, 0.f);  // no step: the clip stays on "idle"
    // The body square is centred on the clip's registration point: half a stage left and up.
    EXPECT_TRUE(near(readPixel(32 + 5, 96 - 5), kRed));
    // The square reaches only 10 pixels from the stage corner at (32, 96), so the window's centre,
    // 32 pixels away on each axis, stays black.
    EXPECT_TRUE(near(readPixel(64, 64), kBlack));
}

TEST_F(PlayerTest, ColourAndBlend) {
    auto d = define(qm::devcontent::swfLabelsMovie());
    auto player = centred(TSWFPlayer::create(d, "Export.idle.body"));
    ASSERT_NE(player, nullptr);
    player->play();
    const std::array<float, 3> grey{0.5f, 0.5f, 0.5f};

    // Half alpha over the black background: 255 * 0.5 is about 128 in red, and nothing in the
    // other channels.
    player->setColor(1, 1, 1, 0.5f);
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), {128, 0, 0, 255}, 4));
    player->setColor(1, 1, 1, 1);
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kRed));

    // Solid fills keep the engine's alpha blending; the node's factors apply to bitmap fills.
    auto shapes = define(qm::devcontent::swfShapesMovie(), "swf/test/shapes.swf");
    auto bitmap = TSWFPlayer::create(shapes, "Shapes", "", "");
    ASSERT_NE(bitmap, nullptr);
    bitmap->setPosition(cocos2d::CCPoint(96, 32));  // the stage spans x 64..128, y 64..0
    bitmap->play();
    // The grey background is what makes the blend factors visible: over black, added red and plain
    // red would both read as (255, 0, 0).
    frame({}, {bitmap}, 1.f / 31, grey);
    // Window (72, 24) is stage (72 - 64, 64 - 24) = (8, 40), which is 8 pixels into the bitmap
    // from its left and top edges.
    const RGBA fresh = readPixel(72, 24);  // the bitmap's red quarter
    EXPECT_TRUE(near(fresh, kRed, 12)) << fresh[0] << " " << fresh[1] << " " << fresh[2];
    // With these factors the red is added to the grey: red 255 + 128 stops at 255, while green and
    // blue keep the background's 128.
    bitmap->setBlendFunc(770, 1);
    frame({}, {bitmap}, 1.f / 31, grey);
    EXPECT_TRUE(near(readPixel(72, 24), {255, 128, 128, 255}, 12))
        << readPixel(72, 24)[0] << " " << readPixel(72, 24)[1] << " " << readPixel(72, 24)[2];
    // For this opaque part of the bitmap these factors must give the same pixel as before any
    // setBlendFunc call.
    bitmap->setBlendFunc(1, 771);
    frame({}, {bitmap}, 1.f / 31, grey);
    EXPECT_TRUE(near(readPixel(72, 24), fresh));
}

TEST_F(PlayerTest, ButtonStateShowsOver) {
    auto d = define(qm::devcontent::swfButtonMovie(), "swf/test/button.swf");
    auto player = centred(TSWFButtonPlayer::create(d, "Button", "btn", ""));
    ASSERT_NE(player, nullptr);
    // centred() returns the base pointer type, so the cast checks that the button class's create
    // really built a button node.
    EXPECT_NE(std::dynamic_pointer_cast<TSWFButtonPlayer>(player), nullptr);
    player->play();
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kRed));
    player->setButtonState(1);
    frame({}, {player});
    EXPECT_TRUE(near(readPixel(64, 64), kGreen));
    EXPECT_FLOAT_EQ(player->getSize().first, 20.f);
}

TEST_F(PlayerTest, FiftyPlayersLeaveTheGlStateAsBefore) {
    auto d = define(qm::devcontent::swfShapesMovie(), "swf/test/shapes.swf");
    std::vector<std::shared_ptr<TSWFPlayer>> players;
    for (int i = 0; i < 50; ++i) {
        auto p = TSWFPlayer::create(d, "Shapes", "", "");
        ASSERT_NE(p, nullptr);
        p->setPosition(cocos2d::CCPoint(static_cast<float>(i), static_cast<float>(i)));
        // The remainders by 3, 4 and 2 mix blending, tint and fill mode in a pattern that repeats
        // every 12 nodes, so 50 nodes pass through each mix several times, with changes of state
        // between neighbours.
        if (i % 3 == 0) p->setBlendFunc(770, 1);
        if (i % 4 == 0) p->setColor(1, 0.5f, 1, 0.5f);
        p->wholeBitmapFills = i % 2 == 0;
        p->play();
        players.push_back(p);
    }
    auto& gl = cocos2d::CCGLState::getInstance();
    gl.setDefaultBlendFunc();
    // stackDepth reports the stack of the selected matrix mode, so each depth is read after its
    // own setMatrixMode. Model-view is chosen last because it must be the mode in force before
    // drawing.
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    const std::size_t projection = gl.stackDepth();
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    const std::size_t modelView = gl.stackDepth();
    const int src = gl.getBlendSrc(), dst = gl.getBlendDst();
    frame({}, players);
    // Checked before the next setMatrixMode call, which would overwrite the mode that drawing left
    // behind.
    EXPECT_EQ(gl.getMatrixMode(), cocos2d::CCGLState::kModelView);
    EXPECT_EQ(gl.stackDepth(), modelView);
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    EXPECT_EQ(gl.stackDepth(), projection);
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    EXPECT_EQ(gl.getBlendSrc(), src);
    EXPECT_EQ(gl.getBlendDst(), dst);
}

TEST_F(PlayerTest, ReinitialisationKeepsTheTextureObjects) {
    auto d = define(qm::devcontent::swfShapesMovie(), "swf/test/shapes.swf");
    auto player = centred(TSWFPlayer::create(d, "Shapes", "", ""));
    ASSERT_NE(player, nullptr);
    player->play();
    // The clip's registration point is the stage's top-left corner: move the node so that the
    // stage covers the window's middle.
    player->setPosition(cocos2d::CCPoint(96, 32));
    frame({}, {player});
    // The bitmap (red, green / blue, yellow) fills stage (0, 32)-(32, 64): window x 64..96, y 32..0.
    const RGBA before = readPixel(72, 24);
    EXPECT_TRUE(near(before, kRed, 12)) << before[0] << " " << before[1] << " " << before[2];
    const auto textures = d->getTextures();
    ASSERT_EQ(textures.size(), 1u);
    // The GL name is needed to write to the texture behind the player's back, without going
    // through the definition.
    const unsigned int name = textures[0]->getName();
    {
        // Four zero bytes per pixel for the whole texture. The upload replaces the contents but
        // keeps the GL name, which imitates a texture whose pixels were lost.
        const std::vector<unsigned char> black(
            textures[0]->getPixelsWide() * textures[0]->getPixelsHigh() * 4, 0);
        cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(textures[0]->getPixelsWide()),
                        static_cast<GLsizei>(textures[0]->getPixelsHigh()), GL_RGBA, GL_UNSIGNED_BYTE,
                        black.data());
    }
    frame({}, {player});
    // Confirms that the overwrite really shows; without this the final comparison could pass with
    // no restoration at all.
    EXPECT_FALSE(near(readPixel(72, 24), before, 12));

    manager->reinitDefinitions();
    // The read hook only records the path, so nothing is loaded yet. Exactly one request is
    // expected, since define() was handed its bytes directly and asked for no read.
    ASSERT_EQ(reads, (std::vector<std::string>{"swf/test/shapes.swf"}));
    const Bytes bytes = qm::devcontent::swfShapesMovie();
    // This only posts the completion event; the flush at the start of the next frame() passes it
    // on.
    deliver("swf/test/shapes.swf", &bytes);
    frame({}, {player});  // the re-read (inline here) and the upload
    frame({}, {player});  // the retirement
    EXPECT_TRUE(manager->getReiniters().empty());
    // The elements are pointers, so equality means the same texture objects were refilled rather
    // than replaced, and holders of them stay valid.
    EXPECT_EQ(d->getTextures(), textures);
    EXPECT_TRUE(near(readPixel(72, 24), before));
}
