/*
 * Checks the particle effects from generated GLSL text up to the layer that spawns them. The first
 * tests compare shader strings and need no GL; the rest run inside fixtures that build on each
 * other: ParticleDevice creates the device and hands it to the MP_Manager singleton, and
 * EmitterNode then loads two small effects, "short" and "endless". Emitter nodes get their effects
 * from that manager by name, so loading must come before MagicEmitter::create. State events wait
 * in the Model singleton until flush(), which is why the tests flush before they count events.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/particles/MagicEmitter.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/ParticlesEffects.h"
#include "effects/particles/engine/EmitterDefinition.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/textures/tests/TestData.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestParticles.h"

namespace {

using qm::test::plainFile;
using qm::test::ptcData;
using qm::test::PtcWriter;

// Ends every line with CRLF, the last one included, because the generated texts are compared byte
// for byte: {"a", "b"} becomes "a\r\nb\r\n".
std::string lines(std::initializer_list<const char*> list) {
    std::string out;
    for (const char* l : list) out += std::string(l) + "\r\n";
    return out;
}

// Builds a one-stage material from a colour triple and an alpha triple, each an operation and two
// arguments. As the expected texts below show, argument 2 reads the texture and argument 1 the
// vertex colour, so (3, 2, 1) means texture times vertex colour.
MP_Material textured(int colorOp, int colorArg1, int colorArg2, int alphaOp, int alphaArg1, int alphaArg2,
                     int flags = 0) {
    MP_Material m;
    m.textureCount = 1;
    m.flags = flags;
    m.format.flags = 1;
    m.format.textureSets = 1;
    MP_TextureStage s;
    s.colorOp = colorOp;
    s.colorArg1 = colorArg1;
    s.colorArg2 = colorArg2;
    s.alphaOp = alphaOp;
    s.alphaArg1 = alphaArg1;
    s.alphaArg2 = alphaArg2;
    m.stages.push_back(s);
    return m;
}

// No stage is pushed and the texture counts keep their defaults, so the pixel shader merely passes
// the vertex colour on.
MP_Material untextured() {
    MP_Material m;
    m.format.flags = 1;
    return m;
}

// ---- generated shader texts (no GL needed) --------------------------------------------------------

TEST(ParticleShaderText, TheVertexAndFragmentTextsAreTheDesignedLines) {
    MP_VertexFormat format;
    format.flags = 1;
    format.textureSets = 1;
    EXPECT_EQ(particles::vertexShaderText(format),
              lines({"attribute vec2 position;", "attribute vec4 color;",
                     "attribute vec2 inputTextureCoordinate0;", "uniform mat4 ModelViewProjectionMatrix;",
                     "varying vec4 colorVarying;", "varying vec2 textureCoordinate0;", "void main()", "{",
                     "gl_Position = ModelViewProjectionMatrix * vec4(position, 0.0, 1.0);",
                     "colorVarying = color;", "textureCoordinate0 = inputTextureCoordinate0;", "}"}));

    const char* head[] = {"#ifdef GL_ES", "// define default precision for float, vec, mat.",
                          "precision lowp float;", "#endif", "varying vec4 colorVarying;"};
    // Both kinds of pixel shader start with these lines. The untextured one keeps its #ifdef block
    // although it has no varying to put there, and the comparison covers that empty block too.
    const std::string prologue = lines({head[0], head[1], head[2], head[3], head[4]});
    EXPECT_EQ(particles::pixelShaderText(untextured()),
              prologue + lines({"#ifdef GL_ES", "#else", "#endif", "void main()", "{",
                                "gl_FragColor = colorVarying;", "}"}));

    const std::string textureHead =
        prologue +
        lines({"#ifdef GL_ES", "varying lowp vec2 textureCoordinate0;", "#else",
               "varying vec2 textureCoordinate0;", "#endif", "uniform sampler2D texture0;", "void main()",
               "{", "vec4 color;", "vec4 arg1;", "vec4 arg2;", "vec4 colorTex;", ""});
    // Colour and alpha use the same triple, so the shader works on whole vec4 values and needs no
    // .xyz and .w halves.
    EXPECT_EQ(
        particles::pixelShaderText(textured(3, 2, 1, 3, 2, 1)),
        textureHead + lines({"colorTex = texture2D(texture0, textureCoordinate0);", "arg1 = colorTex;",
                             "arg2 = colorVarying;", "color = arg1 * arg2;", "gl_FragColor = color;", "}"}));
    // Different triples split the work into .xyz and .w. Colour operation 4 multiplies and then
    // doubles by adding the result to itself; alpha operation 0 copies argument 1, so arg2.w is
    // never written. The last argument, material flag 1, brings in the discard block for zero
    // alpha.
    EXPECT_EQ(particles::pixelShaderText(textured(4, 2, 1, 0, 1, 2, 1)),
              textureHead +
                  lines({"colorTex = texture2D(texture0, textureCoordinate0);", "arg1.xyz = colorTex.xyz;",
                         "arg1.w = colorVarying.w;", "arg2.xyz = colorVarying.xyz;",
                         "color.xyz = arg1.xyz * arg2.xyz;", "color.xyz = color.xyz + color.xyz;",
                         "color.w = arg1.w;", "gl_FragColor = color;", "#ifndef GL_ES",
                         "if (gl_FragColor.w==0.0)", "discard;", "#endif", "}"}));
}

TEST(ParticleShaderText, OperationSevenIsFiveAndAStageThatReadsNoTextureFetchesNone) {
    // Both sides are generated, so this alone would hold even if the two operations were wrong in
    // the same way; the search for the multiplication by 4.0 ties them to a real result.
    EXPECT_EQ(particles::pixelShaderText(textured(7, 2, 1, 7, 2, 1)),
              particles::pixelShaderText(textured(5, 2, 1, 5, 2, 1)));
    EXPECT_NE(particles::pixelShaderText(textured(5, 2, 1, 5, 2, 1)).find("color = color * 4.0;"),
              std::string::npos);
    // Operation 0 takes argument 1 only: a texture named in argument 2 is not fetched.
    EXPECT_EQ(particles::pixelShaderText(textured(0, 1, 2, 0, 0, 2)).find("texture2D"), std::string::npos);
    // Only the colour operation differs from the case before: 1 reads argument 2, which is the
    // texture, so the fetch appears. The alpha triple is the same in both calls and adds no fetch.
    EXPECT_NE(particles::pixelShaderText(textured(1, 1, 2, 0, 0, 2)).find("texture2D"), std::string::npos);
}

TEST(ParticleShaderText, EveryGeneratedTextPassesTheReferenceCompiler) {
    // A missing compiler fails the test and returns at once, so a machine without the tool cannot
    // report success with nothing compiled.
    if (std::system("command -v glslangValidator > /dev/null 2>&1") != 0)
        GTEST_FAIL() << "glslangValidator is missing (Debian's glslang-tools, tools/deps.sh)";
    // The last two materials go beyond the texts matched above: they mix operations 1, 2, 6 and 7
    // and use argument 0, for which only valid GLSL is asked, not an exact wording.
    const MP_Material materials[] = {untextured(), textured(3, 2, 1, 3, 2, 1), textured(4, 2, 1, 0, 1, 2, 1),
                                     textured(7, 0, 2, 2, 2, 0), textured(1, 1, 2, 6, 0, 2)};
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/qm_ptc_glsl_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    int n = 0;
    const auto check = [&](const std::string& text, const char* stage) {
        const std::string path = std::string(dir) + "/s" + std::to_string(n++) + "." + stage;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the validator opens the file.
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(
            std::system(("glslangValidator -S " + std::string(stage) + " " + path + " > /dev/null").c_str()),
            0)
            << text;
        std::remove(path.c_str());
    };
    for (const MP_Material& m : materials) {
        check(particles::pixelShaderText(m), "frag");
        check(particles::vertexShaderText(m.format), "vert");
    }
    // rmdir removes empty directories only, which is why the check deletes each file once it has
    // been compiled.
    rmdir(dir);
}

// ---- the device under Mesa ------------------------------------------------------------------------

class ParticleDevice : public qm::test::GLTestContext {
protected:
    // The manager is a singleton that outlives each test, so effects left by an earlier one are
    // cleared before the new device is configured. It receives a plain pointer; the fixture stays
    // the owner.
    void SetUp() override {
        GLTestContext::SetUp();
        MP_Manager::getInstance().clear();
        device = std::make_unique<MP_Device_WRAP>(kWidth, kHeight);
        device->create();
        MP_Manager::getInstance().configure(device.get());
    }
    // The base fixture goes down last, so the device is destroyed while the GL context is still
    // there. Clearing the manager and flushing the Model keep effects and queued events from
    // reaching the next test.
    void TearDown() override {
        device->destroy();
        device.reset();
        MP_Manager::getInstance().clear();
        Model::getInstance()->flush();
        GLTestContext::TearDown();
    }

    // The atlas has to be in place before the effect file that refers to it is loaded. ASSERT_TRUE
    // returns from this helper only, so the calling test carries on after a failure here.
    void loadGuiParticles() {
        ASSERT_TRUE(qm::test::loadGuiParticleAtlas());
        MP_Manager::getInstance().loadFile(ptcData(qm::devcontent::guiParticlesFile()));
        MP_Manager::getInstance().closeFiles();
    }

    std::unique_ptr<MP_Device_WRAP> device;
};

TEST_F(ParticleDevice, MesaCompilesAndLinksEveryGeneratedProgram) {
    for (const MP_Material& m : {untextured(), textured(3, 2, 1, 3, 2, 1), textured(4, 2, 1, 0, 1, 2, 1)})
        device->newMaterial(m);
    ASSERT_EQ(device->getTechniques().size(), 3u);
    for (const auto& shader : device->getVertexShaders()) {
        // Starting from 0 makes a query that writes nothing count as a failed compile.
        GLint ok = 0;
        qmgl::glGetShaderiv(static_cast<MP_VERTEX_SHADER_WRAP*>(shader.get())->getShader(), GL_COMPILE_STATUS,
                            &ok);
        EXPECT_EQ(ok, GL_TRUE);
    }
    for (const auto& shader : device->getPixelShaders()) {
        GLint ok = 0;
        qmgl::glGetShaderiv(static_cast<MP_PIXEL_SHADER_WRAP*>(shader.get())->getShader(), GL_COMPILE_STATUS,
                            &ok);
        EXPECT_EQ(ok, GL_TRUE);
    }
    for (const auto& technique : device->getTechniques()) {
        auto* t = static_cast<MP_TECHNIQUE_WRAP*>(technique.get());
        GLint ok = 0;
        qmgl::glGetProgramiv(t->getProgram(), GL_LINK_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        // GL gives -1 as the location of a uniform that the linked program does not have.
        EXPECT_GE(t->getMVPLocation(), 0);
    }
    // The same material again shares everything.
    device->newMaterial(textured(3, 2, 1, 3, 2, 1));
    EXPECT_EQ(device->getTechniques().size(), 3u);
    // The repeated material is still recorded, making four, while the number of techniques stays
    // at three.
    EXPECT_EQ(device->getMaterials().size(), 4u);
}

TEST_F(ParticleDevice, DrawingPutsTheGLStateBackAndBlendsAsTheEngineDoes) {
    loadGuiParticles();
    // A state of the engine's before the effect: another texture on unit 0, a program, arrays.
    auto own = std::make_shared<cocos2d::CCTexture2D>();
    ASSERT_TRUE(
        own->initWithData(nullptr, cocos2d::CCTexture2D::kFormatRGBA8888, 4, 4, cocos2d::CCSize(4, 4)));
    cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
    auto program = state.getProgram("fill");
    ASSERT_TRUE(program);
    qmgl::glActiveTexture(GL_TEXTURE0);
    state.bindTexture(GL_TEXTURE_2D, own->getName());
    state.useProgram(program->getProgram());
    // GL keeps the address and not the data, so the array is static; the same address is compared
    // after the draw.
    static const float dummy[8] = {};
    qmgl::glEnableVertexAttribArray(0);
    qmgl::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, dummy);
    // Attribute 0 is left on and attribute 1 off, so the draw has to restore both kinds of setting
    // and cannot pass by enabling or disabling everything.
    qmgl::glDisableVertexAttribArray(1);
    cocos2d::setBlendMode(3);

    auto node = MagicEmitter::create("tap_uni", 0, 0);
    ASSERT_TRUE(node->load());
    node->setPosition(cocos2d::CCPoint(64, 64));
    // The effect is started and advanced by 50 ms before the visit, so that the draw has a playing
    // emitter to work on.
    node->setState(1, false);
    node->update(0.05f);
    node->visit();

    // The values are read from GL itself and not from CCGLState, so a cache that no longer matches
    // the driver shows up as a failure.
    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<unsigned>(value), own->getName());
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(static_cast<unsigned>(value), program->getProgram());
    qmgl::glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
    EXPECT_EQ(value, 1);
    qmgl::glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
    EXPECT_EQ(value, 3);
    void* pointer = nullptr;
    qmgl::glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const void*>(dummy));
    qmgl::glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    qmgl::glDisableVertexAttribArray(0);
}

TEST_F(ParticleDevice, WrapModesGoToAnAtlasOnlyWhenTheyChange) {
    loadGuiParticles();
    auto first = MagicEmitter::create("tap_uni", 0, 0);
    auto second = MagicEmitter::create("tap_uni", 0, 0);
    for (auto* node : {first.get(), second.get()}) {
        node->setState(1, false);
        node->update(0.02f);
    }
    first->visit();
    // The counter is static and carries over from earlier tests, so only its change between the
    // two draws means anything. Both nodes use the same effect and therefore the same atlas and
    // wrap modes.
    const int afterFirst = MP_Device_WRAP::getWrapParameterCount();
    second->visit();
    EXPECT_EQ(MP_Device_WRAP::getWrapParameterCount(), afterFirst);

    // Unknown atlas: nothing changes. An address without a known atlas only records the index.
    device->resetTextureStages();
    // Judging by the table entries read back, code 2 selects the atlas, 3 the U address and 4 the
    // V address of stage 0. No atlas has the index 999, so the entry stays at -1.
    device->setRenderState(MP_RenderState{2, 999, 0});
    EXPECT_EQ(MP_Device_WRAP::getStageTable()[0].atlas, -1);
    device->setRenderState(MP_RenderState{3, 1, 0});
    device->setRenderState(MP_RenderState{4, 3, 0});
    EXPECT_EQ(MP_Device_WRAP::getStageTable()[0].wrapU, 1);
    EXPECT_EQ(MP_Device_WRAP::getStageTable()[0].wrapV, 3);
    EXPECT_EQ(MP_Device_WRAP::getWrapParameterCount(), afterFirst);
}

/// The first row of the atlas texture, red channel, columns 0..n-1.
std::vector<int> firstRowReds(const MP_Atlas_WRAP& atlas, int n) {
    const auto texture = atlas.getTexture();
    // glGetTexImage returns the whole level, so the buffer must hold every row although only the
    // first is used.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(texture->getPixelsWide()) *
                                      texture->getPixelsHigh() * 4);
    // Binding through CCGLState keeps its record of the bound texture in step with GL.
    cocos2d::CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, texture->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<int> reds;
    for (int x = 0; x < n; ++x) reds.push_back(pixels[static_cast<std::size_t>(x) * 4]);
    return reds;
}

TEST_F(ParticleDevice, AFrameIsScaledIntoItsRectangleByNearestNeighbour) {
    // Column x has red x * 20, so a value read back names its source column: 60 came from column
    // 3.
    const auto pngOfColumns = [](int width) {
        qm::test::Bytes row;
        for (int x = 0; x < width; ++x)
            row.insert(row.end(), {static_cast<unsigned char>(x * 20), 0, 0, 255});
        return qm::test::makePNG(width, 1, PNG_COLOR_TYPE_RGBA, 8, {row});
    };
    auto atlas = std::dynamic_pointer_cast<MP_Atlas_WRAP>(device->newAtlas(16, 16, ""));
    ASSERT_TRUE(atlas && atlas->getTexture());
    // The frame stores plain pointers into these buffers, so they have to outlive every loadFrame
    // call below.
    const qm::test::Bytes narrow = pngOfColumns(4), wide = pngOfColumns(10);
    MP_AtlasFrame frame;
    frame.bytes = narrow.data();
    frame.length = narrow.size();
    frame.width = 10;
    frame.height = 1;
    atlas->loadFrame(frame);
    // Target column x takes source column floor(x * 4 / 10): x = 2 gives 0.8, so column 0, and x =
    // 3 gives 1.2, so column 1 with red 20.
    EXPECT_EQ(firstRowReds(*atlas, 10), (std::vector<int>{0, 0, 0, 20, 20, 40, 40, 40, 60, 60}));
    frame.bytes = wide.data();
    frame.length = wide.size();
    frame.width = 4;
    // Column 4 still holds 20 from the first load. Clearing the row lets the fifth value below
    // show that a frame four wide writes four columns and no more.
    atlas->clearRect(0, 0, 16, 1);
    atlas->loadFrame(frame);
    // Ten columns shrink to four by floor(x * 2.5), which picks columns 0, 2, 5 and 7, hence 0,
    // 40, 100 and 140.
    EXPECT_EQ(firstRowReds(*atlas, 5), (std::vector<int>{0, 40, 100, 140, 0}));
    frame.width = 0;  // an empty rectangle loads nothing
    atlas->loadFrame(frame);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

constexpr int kSide = 128;  // the test window's width and height

// A pixel is lit when red, green or blue is not zero; alpha is ignored. The scan goes row by row
// from the bottom of the window, and the first lit pixel it meets decides the answer by its
// distance from (cx, cy).
bool anyLitWithin(int cx, int cy, int radius) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    glFinish();
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kSide + x) * 4];
            if ((p[0] | p[1] | p[2]) == 0) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) return false;  // lit far away
            return true;
        }
    return false;
}

TEST_F(ParticleDevice, ATapEffectShowsAroundItsPointWhilePlayingAndNothingAfter) {
    loadGuiParticles();
    auto node = MagicEmitter::create("tap_uni", 0, 0);
    node->setPosition(cocos2d::CCPoint(64, 64));
    node->setState(1, false);
    for (int i = 0; i < 6; ++i) node->update(1.f / 60.f);  // 100 ms
    glClear(GL_COLOR_BUFFER_BIT);
    node->visit();
    EXPECT_TRUE(anyLitWithin(64, 64, 40));
    // Another full second of frames takes the effect past its end, after which the node has gone
    // back to state 0 by itself.
    for (int i = 0; i < 60; ++i) node->update(1.f / 60.f);
    EXPECT_EQ(node->getState(), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    node->visit();
    // No pixel of the 128 by 128 window is more than about 91 from (64, 64), so with a radius of
    // 200 a single lit pixel anywhere would fail this check.
    EXPECT_FALSE(anyLitWithin(64, 64, 200));
}

// ---- the emitter node -----------------------------------------------------------------------------

class EmitterNode : public ParticleDevice {
protected:
    // The base set-up clears the manager, so the two effects can only be loaded after it.
    void SetUp() override {
        ParticleDevice::SetUp();
        PtcWriter file = plainFile("short", 100, 4);
        // Equal minimum and maximum leave no random spread: each particle of "short" lives 0.05 s,
        // which lets the tests below wait a fixed number of frames for its end.
        file.root.emitters[0].types[0].lifeMin = file.root.emitters[0].types[0].lifeMax = 0.05f;
        MP_Manager::getInstance().loadFile(ptcData(file.write()));
        MP_Manager::getInstance().loadFile(ptcData(plainFile("endless", 0).write()));
        MP_Manager::getInstance().closeFiles();
        // Delivers whatever is already queued before a test attaches its recorder, so the counts
        // start from nothing.
        Model::getInstance()->flush();
    }
};

TEST_F(EmitterNode, AFrameAdvancesTheCopyBySixteenAndTwoThirdMilliseconds) {
    auto node = MagicEmitter::create("endless", 0, 0);
    node->setState(1, false);
    node->update(1.f / 60.f);
    // update() takes seconds while the emitter counts milliseconds, so 1/60 s has to show up as
    // about 16.667.
    EXPECT_NEAR(node->getEmitter()->getTime(), 1000.0 / 60.0, 1e-3);
}

TEST_F(EmitterNode, StateChangesPostTheirEventAndTheLoopFlagStaysOnAnUnchangedState) {
    qm::test::BusRecorder bus{BusEvent::kParticleEmitterState};
    auto node = MagicEmitter::create("endless", 0, 0);
    node->setState(1, false);
    node->setState(1, true);  // already playing: nothing changes
    EXPECT_FALSE(node->isLoop());
    // Events are delivered here and not in setState(). The single event counted next also proves
    // that the second call, on a node already playing, posted nothing.
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kParticleEmitterState), 1u);
    const EventParams event = bus.of(BusEvent::kParticleEmitterState)[0];
    // any_cast needs the exact stored type and throws otherwise, so these casts also fix "state"
    // as an int and "sender" as a shared pointer to MagicEmitter.
    EXPECT_EQ(boost::any_cast<int>(event.at("state")), 1);
    EXPECT_EQ(boost::any_cast<std::shared_ptr<MagicEmitter>>(event.at("sender")), node);

    node->unload();  // posts nothing
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kParticleEmitterState), 1u);
    EXPECT_FALSE(node->isLoaded());
    EXPECT_TRUE(node->getName().empty());
}

TEST_F(EmitterNode, ALoopingEffectRestartsSilentlyAndAnEndingOnePostsStopOnce) {
    qm::test::BusRecorder bus{BusEvent::kParticleEmitterState};
    auto looping = MagicEmitter::create("short", 0, 0);
    auto once = MagicEmitter::create("short", 0, 0);
    looping->setState(1, true);
    once->setState(1, false);
    // Half a second of frames is ten times the particle life, enough for the looping node to
    // restart and for the other to end.
    for (int i = 0; i < 30; ++i) {
        looping->update(1.f / 60.f);
        once->update(1.f / 60.f);
    }
    Model::getInstance()->flush();
    EXPECT_EQ(looping->getState(), 1);
    EXPECT_EQ(once->getState(), 0);
    std::vector<int> onceStates;
    for (const EventParams& e : bus.of(BusEvent::kParticleEmitterState)) {
        const auto sender = boost::any_cast<std::shared_ptr<MagicEmitter>>(e.at("sender"));
        // The recorder holds the events of both nodes in one list, so the sender tells them apart.
        if (sender == once)
            onceStates.push_back(boost::any_cast<int>(e.at("state")));
        else
            EXPECT_EQ(boost::any_cast<int>(e.at("state")), 1);  // the looping one only started
    }
    // The order counts as well as the number: one start, then one stop. A second stop would add a
    // third entry.
    EXPECT_EQ(onceStates, (std::vector<int>{1, 0}));
    EXPECT_EQ(once->getEmitter()->getLiveParticleCount(), 0u);  // not drawn after
}

TEST_F(EmitterNode, NodesOfOneNameOwnIndependentCopies) {
    auto a = MagicEmitter::create("endless", 0, 0);
    auto b = MagicEmitter::create("endless", 0, 0);
    ASSERT_NE(a->getEmitter(), b->getEmitter());
    a->setState(1, false);
    b->setState(1, false);
    // Stopping one node directly after both have started would also stop the other if they shared
    // an emitter.
    b->setState(0, false);
    a->update(0.1f);
    b->update(0.1f);
    EXPECT_EQ(a->getState(), 1);
    EXPECT_EQ(b->getState(), 0);
    EXPECT_GT(a->getEmitter()->getLiveParticleCount(), 0u);
}

TEST_F(EmitterNode, UnknownNamesAndAClearedManagerLeaveTheNodeUnloaded) {
    qm::test::BusRecorder bus{BusEvent::kParticleEmitterState};
    auto unknown = MagicEmitter::create("nothing", 0, 0);
    EXPECT_FALSE(unknown->load());
    // On a node without an effect these three calls must do nothing; the event count at the end
    // confirms that this start was not posted.
    unknown->setState(1, false);
    unknown->update(0.1f);
    unknown->visit();

    auto held = MagicEmitter::create("endless", 0, 0);
    held->setState(1, false);
    // Clearing the manager takes the effect away from a node that is playing. Updating, drawing
    // and releasing the node afterwards must all cope with that.
    MP_Manager::getInstance().clear();
    EXPECT_FALSE(held->isLoaded());
    held->update(0.1f);
    held->visit();
    held.reset();
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kParticleEmitterState), 1u);  // the held node's start only
}

// ---- the effects layer ----------------------------------------------------------------------------

TEST_F(EmitterNode, TheLayerSpawnsEffectsAndForgetsThemWhenTheyEnd) {
    qm::test::BusRecorder bus{BusEvent::kParticleEmitterState};
    auto layer = ParticlesEffects::create();
    layer->play("short", false, 100, 200, 2.f);
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(layer->getEmitters().size(), 1u);
    // This copy of the pointer keeps the node alive after the layer has dropped it, so its parent
    // can still be checked.
    auto node = layer->getEmitters().front();
    EXPECT_EQ(node->getPosition().x, 100.f);
    EXPECT_EQ(node->getPosition().y, 200.f);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_EQ(node->getParent(), layer.get());
    Model::getInstance()->flush();  // the state-1 event removes nothing
    EXPECT_EQ(bus.count(BusEvent::kParticleEmitterState), 1u);
    EXPECT_EQ(layer->getEmitters().size(), 1u);

    // The frames go through the layer's tree and not to the node directly, so this also shows that
    // the node was added as a child. The limit of 30 keeps an effect that never ends from hanging
    // the test.
    for (int i = 0; i < 30 && node->getState() != 0; ++i) layer->updateTree(1.f / 60.f);
    EXPECT_EQ(layer->getEmitters().size(), 1u);  // until the next flush
    Model::getInstance()->flush();
    EXPECT_TRUE(layer->getEmitters().empty());
    EXPECT_EQ(node->getParent(), nullptr);

    // A name the manager does not know adds no node at all, not even an unloaded one.
    layer->play("nothing", false, 0, 0, 1.f);
    EXPECT_TRUE(layer->getEmitters().empty());
}

TEST_F(EmitterNode, StopRemovesTheOlderOfTwoEffectsOfOneName) {
    auto layer = ParticlesEffects::create();
    // The positions 1 and 2 serve as marks that tell the two effects apart after one has been
    // removed.
    layer->play("endless", true, 1, 1, 1.f);
    layer->play("endless", true, 2, 2, 1.f);
    layer->stop("elsewhere");
    ASSERT_EQ(layer->getEmitters().size(), 2u);
    // One call removes one effect, and at once: unlike an effect that ends by itself, no flush is
    // needed.
    layer->stop("endless");
    ASSERT_EQ(layer->getEmitters().size(), 1u);
    EXPECT_EQ(layer->getEmitters().front()->getPosition().x, 2.f);
    // The layer's own list and its child list must shrink together, or a stopped effect would
    // still be drawn.
    EXPECT_EQ(layer->getChildren().size(), 1u);
}

}  // namespace
