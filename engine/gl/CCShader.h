#pragma once
// One linked GLSL program whose sources are "static/data/shaders/" + name + ".vs" / ".fs" under the
// resource root, compiled behind a caller-supplied prologue. Caches attribute and uniform locations.
// Created and cached by name by CCGLState; main thread only.

#include <map>
#include <string>

namespace cocos2d {

class CCShader {
public:
    CCShader() = default;
    virtual ~CCShader();
    CCShader(const CCShader&) = delete;
    CCShader& operator=(const CCShader&) = delete;

    bool load(const std::string& name, const std::string& prologue);
    void use();

    /// -1 while not linked; otherwise cached (misses included).
    int getAttribLocation(const std::string& name);
    /// -1 while not linked; found locations are cached, misses are asked for again.
    int getUniformLocation(const std::string& name);

    void setUniform1f(int location, float x);
    void setUniform2f(int location, float x, float y);
    void setUniform3f(int location, float x, float y, float z);
    void setUniform4f(int location, float x, float y, float z, float w);
    void setUniform4fv(int location, const float* values);

    void release();

    const std::string& getName() const { return m_name; }
    unsigned int getProgram() const { return m_program; }

private:
    struct Location {
        std::string name;
        int location = -1;
    };

    std::string m_name;
    unsigned int m_program = 0;
    std::map<std::string, Location> m_uniforms;
    std::map<std::string, Location> m_attributes;
};

}  // namespace cocos2d
