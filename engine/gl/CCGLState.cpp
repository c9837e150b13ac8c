/*
 * Keeps the drawing state shared by the engine: matrix stacks, current colour, blending, bound
 * texture and the loaded shader programs. Matrix and colour changes stay on the CPU until a
 * program is fetched, which makes that program current and uploads them as uniforms. A caller
 * therefore sets matrices and colour first and fetches the program afterwards, again after each
 * change. Texture and blend factor calls are compared with the tracked values so that repeated
 * ones do not reach GL.
 */
#include "engine/gl/CCGLState.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/log/Logger.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"

namespace cocos2d {

namespace {

CCMatrix4 translation(float x, float y, float z) {
    CCMatrix4 m;
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

// A zero vector stays as it is, which avoids a division by zero.
void normalise(float v[3]) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.f) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}

// out must not be the same array as a or b, as its elements are written while the inputs are still
// being read.
void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

/// The status `parameter` of a program or shader (through glGet{Program,Shader}iv); when it is not
/// 1, the object's info log is written to the error log under `source`.
template <class GetIv, class GetInfoLog>
int checkObjectStatus(unsigned int object, unsigned int parameter, GetIv getIv, GetInfoLog getInfoLog,
                      const char* source) {
    // Starting from 0 makes a query that writes nothing count as a failure.
    GLint status = 0;
    getIv(object, parameter, &status);
    if (status != 1) {
        GLint length = 0;
        getIv(object, GL_INFO_LOG_LENGTH, &length);
        std::string log;
        if (length > 0) {
            // The extra zero byte keeps the text terminated whatever length the driver reports.
            std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
            getInfoLog(object, length, nullptr, text.data());
            log = text.data();
        }
        Varnok::Log::Logger::getInstance()->write(
            Varnok::Log::Category::kErrors, source,
            "object " + std::to_string(object) + ", parameter " + std::to_string(parameter) + ", status " +
                std::to_string(status) + (log.empty() ? std::string() : ": " + log));
    }
    return status;
}

}  // namespace

CCGLState& CCGLState::getInstance() {
    // Intentionally never destroyed: programs and textures may still refer to it at exit.
    static CCGLState* instance = new CCGLState();
    return *instance;
}

// Each stack starts with one matrix and popMatrix leaves the last one, so back() has an element to
// return.
CCGLState::CCGLState() : m_modelViewStack(1, CCMatrix4()), m_projectionStack(1, CCMatrix4()) {}

// GLSL requires the version line ahead of the code. The empty defines remove the precision words
// of GLSL ES, so "precision mediump float;" shrinks to "float;", which desktop GLSL 1.20 can take.
const char* CCGLState::desktopPrologue() {
    return "#version 120\n#define lowp\n#define mediump\n#define highp\n#define precision\n";
}

void CCGLState::bindTexture(unsigned int target, unsigned int name) {
    // Name 0 passes straight through to GL. The unknown state of -1 matches no ordinary name, so
    // the first bind after a reset is carried out.
    if (name != 0 && static_cast<int>(name) == m_boundTexture) return;
    m_boundTexture = static_cast<int>(name);
    glBindTexture(target, name);
}

void CCGLState::setBlendFunc(int src, int dst) {
    if (src == m_blendSrc && dst == m_blendDst) return;
    m_blendSrc = src;
    m_blendDst = dst;
    glBlendFunc(static_cast<GLenum>(src), static_cast<GLenum>(dst));
}

// Calls GL without comparing, so the tracked factors and the real ones agree afterwards even if
// other code had changed them.
void CCGLState::setDefaultBlendFunc() {
    m_blendSrc = GL_SRC_ALPHA;
    m_blendDst = GL_ONE_MINUS_SRC_ALPHA;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCGLState::setBlendEnabled(bool enabled) {
    m_blendEnabled = enabled;
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void CCGLState::setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    m_color.r = r / 255.f;
    m_color.g = g / 255.f;
    m_color.b = b / 255.f;
    m_color.a = a / 255.f;
}

void CCGLState::setColorF(float r, float g, float b, float a) {
    m_color.r = r;
    m_color.g = g;
    m_color.b = b;
    m_color.a = a;
}

// Any mode other than kProjection selects the model-view stack.
std::deque<CCMatrix4>& CCGLState::currentStack() {
    return m_matrixMode == kProjection ? m_projectionStack : m_modelViewStack;
}

const std::deque<CCMatrix4>& CCGLState::currentStack() const {
    return m_matrixMode == kProjection ? m_projectionStack : m_modelViewStack;
}

const CCMatrix4& CCGLState::top() const {
    return currentStack().back();
}

void CCGLState::pushMatrix() {
    auto& s = currentStack();
    s.push_back(s.back());
}

void CCGLState::popMatrix() {
    auto& s = currentStack();
    if (s.size() > 1) s.pop_back();
}

void CCGLState::loadIdentity() {
    currentStack().back() = CCMatrix4();
}

// The new matrix goes on the right, so the transform added last is applied to a vertex first.
void CCGLState::multMatrix(const CCMatrix4& m) {
    auto& t = currentStack().back();
    t = t * m;
}

void CCGLState::translate(float x, float y, float z) {
    multMatrix(translation(x, y, z));
}

void CCGLState::scale(float x, float y, float z) {
    CCMatrix4 m;
    m.at(0, 0) = x;
    m.at(1, 1) = y;
    m.at(2, 2) = z;
    multMatrix(m);
}

// Maps l..r, b..t to -1..1. With l 0 and r 800 the scale is 0.0025 and the offset -1, so x 800
// gives 2 - 1 = 1. Each pair of bounds must differ, or the divisions fail.
void CCGLState::ortho(float l, float r, float b, float t, float n, float f) {
    CCMatrix4 m;
    m.at(0, 0) = 2.f / (r - l);
    m.at(1, 1) = 2.f / (t - b);
    m.at(2, 2) = -2.f / (f - n);
    m.at(0, 3) = -(r + l) / (r - l);
    m.at(1, 3) = -(t + b) / (t - b);
    m.at(2, 3) = -(f + n) / (f - n);
    multMatrix(m);
}

void CCGLState::perspective(float fovy, float aspect, float n, float f) {
    // fovy is in degrees, and dividing by 360 instead of 180 gives half the angle in radians. For
    // 90 that is a quarter of pi with tangent 1, so ymax equals n.
    const float ymax = n * std::tan(fovy * static_cast<float>(M_PI) / 360.f);
    const float l = -ymax * aspect, r = ymax * aspect, b = -ymax, t = ymax;
    CCMatrix4 m;
    m.at(0, 0) = 2.f * n / (r - l);
    m.at(1, 1) = 2.f * n / (t - b);
    m.at(0, 2) = (r + l) / (r - l);
    m.at(1, 2) = (t + b) / (t - b);
    m.at(2, 2) = -(f + n) / (f - n);
    // Puts -z into w, so the later division by w shrinks distant points; the identity's 1 at (3,
    // 3) has to go for that.
    m.at(3, 2) = -1.f;
    m.at(2, 3) = -2.f * f * n / (f - n);
    m.at(3, 3) = 0.f;
    multMatrix(m);
}

void CCGLState::lookAt(float eyeX, float eyeY, float eyeZ, float cx, float cy, float cz, float upX, float upY,
                       float upZ) {
    // f points from the target back to the eye, as the view looks along negative z. With the eye
    // at 0, 0, 10, the target at the origin and up 0, 1, 0, the axes are s = 1, 0, 0, u = 0, 1, 0
    // and f = 0, 0, 1. An up vector parallel to f leaves s and u zero.
    float f[3] = {eyeX - cx, eyeY - cy, eyeZ - cz};
    normalise(f);
    const float up[3] = {upX, upY, upZ};
    float s[3];
    cross(up, f, s);
    normalise(s);
    float u[3];
    cross(f, s, u);
    normalise(u);
    CCMatrix4 m;
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = s[c];
        m.at(1, c) = u[c];
        m.at(2, c) = f[c];
    }
    multMatrix(m);
    // Multiplied in last so that it acts first: the eye moves to the origin before the axes are
    // turned.
    multMatrix(translation(-eyeX, -eyeY, -eyeZ));
}

// glUniformMatrix4fv writes to the current program, so the program must be in use already.
// GL_FALSE means that the matrix is column-major as stored.
void CCGLState::uploadMVP(int location) const {
    const CCMatrix4 mvp = getMVP();
    qmgl::glUniformMatrix4fv(location, 1, GL_FALSE, mvp.m);
}

// The matrix is uploaded on every fetch, cached program or not, because the stacks may have
// changed since the last one.
std::shared_ptr<CCShader> CCGLState::getProgram(const std::string& name) {
    std::shared_ptr<CCShader> program;
    auto it = m_programs.find(name);
    if (it != m_programs.end())
        program = it->second;
    else
        program = createProgram(name);
    if (!program) return nullptr;
    program->use();
    const int mvp = program->getUniformLocation("ModelViewProjectionMatrix");
    if (mvp != -1) uploadMVP(mvp);
    return program;
}

// A program that fails to load is not stored, so the next request for the name tries again.
std::shared_ptr<CCShader> CCGLState::createProgram(const std::string& name) {
    auto program = std::make_shared<CCShader>();
    if (!program->load(name, desktopPrologue())) return nullptr;  // released (and deleted) here
    m_programs[name] = program;
    return program;
}

void CCGLState::setColorUniform(const std::shared_ptr<CCShader>& program) {
    const int loc = program->getUniformLocation("Color");
    if (loc != -1) program->setUniform4f(loc, m_color.r, m_color.g, m_color.b, m_color.a);
}

// The vertex colour variant reads its colour from the vertices and gets no colour uniform.
std::shared_ptr<CCShader> CCGLState::getFillProgram(bool vertexColour) {
    auto program = getProgram(vertexColour ? "fillcolor" : "fill");
    if (program && !vertexColour) setColorUniform(program);
    return program;
}

std::shared_ptr<CCShader> CCGLState::getTextureProgram(bool vertexColour) {
    auto program = getProgram(vertexColour ? "texturecolor" : "texture");
    if (program && !vertexColour) setColorUniform(program);
    return program;
}

void CCGLState::useProgram(unsigned int id) {
    qmgl::glUseProgram(id);
}

void CCGLState::unuseProgram() {
    qmgl::glUseProgram(0);
}

void CCGLState::reset() {
    // Pending triangles refer to textures and programs of the context being given up, so they are
    // dropped instead of drawn.
    CCDrawBatch::getInstance().discard();
    m_boundTexture = -1;
    if (qmgl::glUseProgram) qmgl::glUseProgram(0);
    m_programs.clear();
}

bool CCGLState::linkProgram(unsigned int program) {
    qmgl::glLinkProgram(program);
    return checkProgramStatus(program, GL_LINK_STATUS) == 1;
}

int CCGLState::checkProgramStatus(unsigned int program, unsigned int parameter) {
    return checkObjectStatus(program, parameter, qmgl::glGetProgramiv, qmgl::glGetProgramInfoLog,
                             "CCGLState::checkProgramStatus");
}

int CCGLState::checkShaderStatus(unsigned int shader, unsigned int parameter) {
    return checkObjectStatus(shader, parameter, qmgl::glGetShaderiv, qmgl::glGetShaderInfoLog,
                             "CCGLState::checkShaderStatus");
}

void CCGLState::texImage2D(unsigned int target, int level, int internalFormat, int width, int height,
                           int border, unsigned int format, unsigned int type, const void* pixels) {
    // Pending triangles may sample the texture whose pixels change.
    CCDrawBatch::flushPending();
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

}  // namespace cocos2d
