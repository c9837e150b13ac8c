/*
 * Checks how CCShader loads programs, looks up locations and sets uniforms, and what is printed or
 * logged when loading or compiling fails. The fixture puts counting functions in place of the two
 * GL location queries; they forward to the real ones, so a case can tell a remembered answer from
 * a new query by the counters. Every case runs in the shared test context with the built-in
 * programs' set-up already done.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/tests/GLTestContext.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "tests/support/BusRecorder.h"

using namespace cocos2d;

namespace {

int g_uniformQueries = 0;
int g_attribQueries = 0;
// Null until the first set-up has saved the real entry points.
PFNGLGETUNIFORMLOCATIONPROC g_realUniform = nullptr;
PFNGLGETATTRIBLOCATIONPROC g_realAttrib = nullptr;

GLint APIENTRY countingUniform(GLuint program, const GLchar* name) {
    ++g_uniformQueries;
    return g_realUniform(program, name);
}

GLint APIENTRY countingAttrib(GLuint program, const GLchar* name) {
    ++g_attribQueries;
    return g_realAttrib(program, name);
}

class Shader : public qm::test::GLTestContext {
protected:
    // The base set-up comes first because it loads the entry points that are saved and replaced
    // here.
    void SetUp() override {
        qm::test::GLTestContext::SetUp();
        g_realUniform = qmgl::glGetUniformLocation;
        g_realAttrib = qmgl::glGetAttribLocation;
        qmgl::glGetUniformLocation = countingUniform;
        qmgl::glGetAttribLocation = countingAttrib;
        // The counters are globals that outlive the fixture object, so each case starts them again
        // from zero.
        g_uniformQueries = g_attribQueries = 0;
    }
    void TearDown() override {
        // The real functions go back before the base tear-down, so nothing outside these cases is
        // counted.
        if (g_realUniform) qmgl::glGetUniformLocation = g_realUniform;
        if (g_realAttrib) qmgl::glGetAttribLocation = g_realAttrib;
        qm::test::GLTestContext::TearDown();
    }
};

}  // namespace

TEST_F(Shader, LocationCaching) {
    CCShader shader;
    ASSERT_TRUE(shader.load("texturecolor", CCGLState::desktopPrologue()));
    EXPECT_EQ(shader.getName(), "texturecolor");
    ASSERT_NE(shader.getProgram(), 0u);

    // Found uniforms are cached; a missing uniform is asked for every time.
    EXPECT_NE(shader.getUniformLocation("ModelViewProjectionMatrix"), -1);
    EXPECT_NE(shader.getUniformLocation("ModelViewProjectionMatrix"), -1);
    // One query for two calls, which also shows that load() itself asks for no uniform location.
    EXPECT_EQ(g_uniformQueries, 1);
    EXPECT_EQ(shader.getUniformLocation("NoSuchUniform"), -1);
    EXPECT_EQ(shader.getUniformLocation("NoSuchUniform"), -1);
    // The earlier 1 plus one query for each of the two misses.
    EXPECT_EQ(g_uniformQueries, 3);

    // Attribute lookups are cached, misses included.
    for (const char* name : {"vPosition", "vTexCoord", "vColor"}) {
        EXPECT_NE(shader.getAttribLocation(name), -1) << name;
        EXPECT_NE(shader.getAttribLocation(name), -1) << name;
    }
    EXPECT_EQ(shader.getAttribLocation("noSuchAttribute"), -1);
    EXPECT_EQ(shader.getAttribLocation("noSuchAttribute"), -1);
    // Eight calls but four queries: three names that exist and one that does not.
    EXPECT_EQ(g_attribQueries, 4);

    shader.release();
    EXPECT_EQ(shader.getProgram(), 0u);
    // Both names looked up below were cached while the program was linked, so -1 proves that
    // release() also drops the remembered locations.
    const int before = g_uniformQueries + g_attribQueries;
    EXPECT_EQ(shader.getUniformLocation("ModelViewProjectionMatrix"), -1);
    EXPECT_EQ(shader.getAttribLocation("vPosition"), -1);
    EXPECT_EQ(g_uniformQueries + g_attribQueries, before) << "an unlinked program asks GL nothing";
}

TEST_F(Shader, EveryBuiltInCompilesBehindTheDesktopPrologue) {
    for (const char* name : {"texture", "texturecolor", "fill", "fillcolor", "outline_mask"}) {
        CCShader shader;
        EXPECT_TRUE(shader.load(name, CCGLState::desktopPrologue())) << name;
        // A linked program gives -1 for a name it does not actively use, so these lookups check
        // more than a successful load.
        EXPECT_NE(shader.getUniformLocation("ModelViewProjectionMatrix"), -1) << name;
        EXPECT_NE(shader.getAttribLocation("vPosition"), -1) << name;
    }
}

TEST_F(Shader, MissingSourceFailsAndPrintsTheProgramMessage) {
    CCShader shader;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(shader.load("no_such_program", CCGLState::desktopPrologue()));
    // Ends the capture before the checks on the text, so that their own failure messages reach the
    // console.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Shader create program 'no_such_program' failed"), std::string::npos) << out;
    EXPECT_EQ(shader.getProgram(), 0u);
}

// Start-up creates every listed program: a program whose files are present is made without a
// word, one whose files are missing prints its failure line.
TEST_F(Shader, StartUpReportsOnlyTheProgramsWhoseFilesAreMissing) {
    testing::internal::CaptureStdout();
    // The base set-up has already made this call; it is repeated here so that its output can be
    // captured.
    EXPECT_EQ(loadGLEntryPoints(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* name : {"texture", "texturecolor", "fill", "fillcolor", "outline_mask", "areamorok",
                             "ghostoutline", "areaflashlight", "batch", "batchcolor"}) {
        const std::string base = std::string("static/data/shaders/") + name;
        // A program needs both its files: with only one of them it counts as missing.
        const bool present = std::ifstream(Platform::getFullPath(base + ".vs")).good() &&
                             std::ifstream(Platform::getFullPath(base + ".fs")).good();
        const bool reported =
            out.find(std::string("Shader create program '") + name + "' failed") != std::string::npos;
        // Exactly one of the two must hold. This catches a missing program that is not reported as
        // well as a present one that fails to build.
        EXPECT_NE(present, reported) << name << "\n" << out;
        EXPECT_EQ(CCGLState::getInstance().getProgram(name) != nullptr, present) << name;
    }
    // The loop would accept an absent outline_mask as long as it was reported; this line requires
    // it to exist.
    EXPECT_NE(CCGLState::getInstance().getProgram("outline_mask"), nullptr);
}

TEST_F(Shader, FailedCompileLogsTheInfoLog) {
    Varnok::Log::Logger* logger = Varnok::Log::Logger::getInstance();
    // The logger is shared by the process, so its setting is saved here and put back before the
    // ASSERT below can leave the function.
    const bool wasEnabled = logger->isEnabled();
    logger->setEnabled(true);
    // Listens before the compile, so the record cannot be delivered unseen.
    qm::test::BusRecorder bus{BusEvent::kLogRecord};
    const GLuint shader = qmgl::glCreateShader(GL_FRAGMENT_SHADER);
    const GLchar* source = "void main() { this is not glsl; }";
    qmgl::glShaderSource(shader, 1, &source, nullptr);
    qmgl::glCompileShader(shader);
    EXPECT_NE(CCGLState::getInstance().checkShaderStatus(shader, GL_COMPILE_STATUS), 1);
    qmgl::glDeleteShader(shader);
    // The queue is drained first because queued work may itself post to the bus, and flush() then
    // delivers what is there.
    MainThreadQueue::getInstance()->drain();
    Model::getInstance()->flush();
    logger->setEnabled(wasEnabled);
    const auto records = bus.records("CCGLState::checkShaderStatus");
    // ASSERT rather than EXPECT, because the next lines index the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->getCategory(), Varnok::Log::Category::kErrors);
    // The compiler's message follows the status (Mesa: "0:1(...): error: ...").
    EXPECT_NE(records[0]->getMessage().find("error"), std::string::npos) << records[0]->getMessage();
}

TEST_F(Shader, UniformSetters) {
    CCShader shader;
    ASSERT_TRUE(shader.load("fill", CCGLState::desktopPrologue()));
    // glUniform calls act on the current program, so use() must come before the setters. The
    // read-back names its program explicitly.
    shader.use();
    const int loc = shader.getUniformLocation("Color");
    ASSERT_NE(loc, -1);
    const float values[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    shader.setUniform4fv(loc, values);
    float read[4] = {};
    qm::test::getUniformfv(shader.getProgram(), loc, read);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(read[i], values[i]);
    // Components 2 and 3 change from 0.3 and 0.4 to 1 and 0, so values left by the array setter
    // would be noticed.
    shader.setUniform4f(loc, 1, 0, 1, 0);
    qm::test::getUniformfv(shader.getProgram(), loc, read);
    EXPECT_FLOAT_EQ(read[2], 1.f);
    EXPECT_FLOAT_EQ(read[3], 0.f);
}
