/*
 * Reads a pair of shader files, compiles each behind the prologue and links them into the one
 * program the object owns. compileShader makes a single stage and load joins the two; the link,
 * the status checks and making the program current all go through CCGLState. Locations are looked
 * up by name on request and remembered until release, which the destructor also runs, so a loaded
 * object has to die while the GL context still exists.
 */
#include "engine/gl/CCShader.h"

#include <cstdio>
#include <memory>

#include "base/PlatformFiles.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"

namespace cocos2d {

namespace {

GLuint compileShader(GLenum type, const std::string& path, const std::string& prologue) {
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = Platform::getFileData(path, "rb", &size);
    // An unreadable file does not stop the build here: the stage is compiled from the prologue
    // alone and the status checks decide.
    if (!bytes) size = 0;

    const GLuint shader = qmgl::glCreateShader(type);
    if (shader == 0) {
        std::printf("Shader '%s' create failed\n", path.c_str());
        return 0;
    }
    static const char kEmpty[] = "";
    const GLchar* sources[2] = {prologue.c_str(),
                                bytes ? reinterpret_cast<const GLchar*>(bytes.get()) : kEmpty};
    // Explicit lengths let GL take the file's bytes as they are, without a terminating zero.
    const GLint lengths[2] = {static_cast<GLint>(prologue.size()), static_cast<GLint>(size)};
    qmgl::glShaderSource(shader, 2, sources, lengths);
    qmgl::glCompileShader(shader);
    if (CCGLState::getInstance().checkShaderStatus(shader, GL_COMPILE_STATUS) != 1) {
        qmgl::glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

CCShader::~CCShader() {
    release();
}

bool CCShader::load(const std::string& name, const std::string& prologue) {
    m_name = name;
    const std::string base = "static/data/shaders/" + name;
    const GLuint vs = compileShader(GL_VERTEX_SHADER, Platform::getFullPath(base + ".vs"), prologue);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, Platform::getFullPath(base + ".fs"), prologue);
    if (vs != 0 && fs != 0) m_program = qmgl::glCreateProgram();

    bool ok = false;
    if (m_program != 0) {
        qmgl::glAttachShader(m_program, vs);
        qmgl::glAttachShader(m_program, fs);
        ok = CCGLState::getInstance().linkProgram(m_program);
    } else {
        std::printf("Shader create program '%s' failed\n", name.c_str());
    }
    // An attached shader is only marked for deletion and lives on until the program goes; a stage
    // left over because the other one failed is freed at once.
    if (fs != 0) qmgl::glDeleteShader(fs);
    if (vs != 0) qmgl::glDeleteShader(vs);
    return ok;
}

void CCShader::use() {
    CCGLState::getInstance().useProgram(m_program);
}

int CCShader::getAttribLocation(const std::string& name) {
    if (m_program == 0) return -1;
    auto it = m_attributes.find(name);
    if (it != m_attributes.end()) return it->second.location;
    const int loc = qmgl::glGetAttribLocation(m_program, name.c_str());
    m_attributes[name] = Location{name, loc};
    return loc;
}

int CCShader::getUniformLocation(const std::string& name) {
    if (m_program == 0) return -1;
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second.location;
    const int loc = qmgl::glGetUniformLocation(m_program, name.c_str());
    if (loc != -1) m_uniforms[name] = Location{name, loc};
    return loc;
}

// The setters write to whichever program is current in GL, so call use() first. GL silently
// ignores location -1.
void CCShader::setUniform1f(int location, float x) {
    qmgl::glUniform1f(location, x);
}
void CCShader::setUniform2f(int location, float x, float y) {
    qmgl::glUniform2f(location, x, y);
}
void CCShader::setUniform3f(int location, float x, float y, float z) {
    qmgl::glUniform3f(location, x, y, z);
}
void CCShader::setUniform4f(int location, float x, float y, float z, float w) {
    qmgl::glUniform4f(location, x, y, z, w);
}
void CCShader::setUniform4fv(int location, const float* values) {
    qmgl::glUniform4fv(location, 1, values);
}

void CCShader::release() {
    if (m_program != 0) {
        // The pointer is null if its lookup failed or has not run yet.
        if (qmgl::glDeleteProgram) qmgl::glDeleteProgram(m_program);
        m_program = 0;
    }
    m_uniforms.clear();
    m_attributes.clear();
}

}  // namespace cocos2d
