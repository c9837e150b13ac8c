#pragma once
// The one GL state object through which all engine drawing goes: matrix stacks, the bound
// texture and blend caches, the current drawing colour and the cache of named GLSL programs.
// Main thread only (the thread that owns the GL context).

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/base/CCMatrix4.h"

namespace cocos2d {

class CCShader;

/// Looks up the GL 2.x entry points (namespace qmgl) and builds the built-in programs.
/// Call once after the GL context exists. Returns the number of names that were not found.
int loadGLEntryPoints();

class CCGLState {
public:
    struct Color4F {
        float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    };

    static constexpr unsigned int kModelView = 0x1700;   // GL_MODELVIEW
    static constexpr unsigned int kProjection = 0x1701;  // GL_PROJECTION

    /// The process-wide instance (never destroyed before exit).
    static CCGLState& getInstance();

    CCGLState();
    CCGLState(const CCGLState&) = delete;
    CCGLState& operator=(const CCGLState&) = delete;

    // Texture, blend and colour.
    void bindTexture(unsigned int target, unsigned int name);
    void setBlendFunc(int src, int dst);
    void setDefaultBlendFunc();
    void setBlendEnabled(bool enabled);
    void setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    void setColorF(float r, float g, float b, float a);
    const Color4F& getColor() const { return m_color; }
    int getBoundTexture() const { return m_boundTexture; }
    int getBlendSrc() const { return m_blendSrc; }
    int getBlendDst() const { return m_blendDst; }
    bool isBlendEnabled() const { return m_blendEnabled; }

    // Matrix stacks; all act on the stack that the matrix mode selects.
    void setMatrixMode(unsigned int mode) { m_matrixMode = mode; }
    unsigned int getMatrixMode() const { return m_matrixMode; }
    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void multMatrix(const CCMatrix4& m);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void ortho(float left, float right, float bottom, float top, float nearVal, float farVal);
    void perspective(float fovyDegrees, float aspect, float nearVal, float farVal);
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                float upY, float upZ);
    const CCMatrix4& top() const;
    const CCMatrix4& modelViewTop() const { return m_modelViewStack.back(); }
    const CCMatrix4& projectionTop() const { return m_projectionStack.back(); }
    std::size_t stackDepth() const { return currentStack().size(); }
    /// Projection top x model-view top.
    CCMatrix4 getMVP() const { return projectionTop() * modelViewTop(); }
    void uploadMVP(int uniformLocation) const;

    // Programs.
    /// Cached program or a newly built one; made current with its MVP uniform loaded. Null on failure.
    std::shared_ptr<CCShader> getProgram(const std::string& name);
    /// Builds the program behind the desktop prologue; cached on success only.
    std::shared_ptr<CCShader> createProgram(const std::string& name);
    std::shared_ptr<CCShader> getFillProgram(bool vertexColour);
    std::shared_ptr<CCShader> getTextureProgram(bool vertexColour);
    void useProgram(unsigned int id);
    void unuseProgram();
    /// Forgets the bound texture, unbinds the program and releases every cached program.
    void reset();
    bool linkProgram(unsigned int program);
    int checkProgramStatus(unsigned int program, unsigned int parameter);
    int checkShaderStatus(unsigned int shader, unsigned int parameter);
    void texImage2D(unsigned int target, int level, int internalFormat, int width, int height, int border,
                    unsigned int format, unsigned int type, const void* pixels);

    static const char* desktopPrologue();

private:
    std::deque<CCMatrix4>& currentStack();
    const std::deque<CCMatrix4>& currentStack() const;
    void setColorUniform(const std::shared_ptr<CCShader>& program);

    int m_boundTexture = -1;
    std::deque<CCMatrix4> m_modelViewStack;
    std::deque<CCMatrix4> m_projectionStack;
    unsigned int m_matrixMode = kModelView;
    int m_blendSrc = -1;
    int m_blendDst = -1;
    bool m_blendEnabled = false;
    Color4F m_color;
    std::map<std::string, std::shared_ptr<CCShader>> m_programs;
};

}  // namespace cocos2d
