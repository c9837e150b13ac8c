#pragma once
// The particle engine's OpenGL 2.1 device: atlases as engine textures, client-side vertex arrays,
// generated shaders shared per vertex format and material, and every GL setting it changes put
// back (or to the engine's default) before it returns. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "effects/particles/engine/MagicParticles.h"

namespace cocos2d {
class CCTexture2D;
}
class MagicEmitter;

namespace particles {
/// The generated GLSL texts, each line ending in "\r\n".
std::string vertexShaderText(const MP_VertexFormat& format);
std::string pixelShaderText(const MP_Material& material);
/// GL wrap mode of a wrap index: 0 repeat, 1 mirrored repeat, 2 and 3 clamp to edge.
int glWrapOf(int wrapIndex);
}  // namespace particles

class MP_Emitter_Wrap : public MP_Emitter {
public:
    using MP_Emitter::MP_Emitter;
    ~MP_Emitter_Wrap() override;
    void onDropped() override;

    MagicEmitter* m_owner = nullptr;  // the node holding this copy; set by its load, cleared by unload
};

class MP_Atlas_WRAP : public MP_Atlas {
public:
    MP_Atlas_WRAP(int width, int height, const std::string& file);
    void releaseTexture() override;
    void loadFrame(const MP_AtlasFrame& frame) override;
    void clearRect(int x, int y, int width, int height) override;
    void getTextureSize(int& width, int& height) const override;

    /// The texture object's GL name, else the atlas's own name.
    unsigned int getTextureName() const;
    const std::shared_ptr<cocos2d::CCTexture2D>& getTexture() const { return m_texture; }
    const std::string& getPath() const { return m_path; }

    std::shared_ptr<cocos2d::CCTexture2D> m_texture;
    std::string m_path;
    int m_ownName = 0;
    int m_lastWrapS = -1;
    int m_lastWrapT = -1;

private:
    void upload(int x, int y, int width, int height, const unsigned char* rgba);
};

class MP_VERTEX_BUFFER_WRAP : public MP_BUFFER_RAM {
public:
    void bindAttributes(const MP_RenderDescription& description, int stride) override;
};

class MP_VERTEX_SHADER_WRAP : public MP_VERTEX_SHADER {
public:
    using MP_VERTEX_SHADER::MP_VERTEX_SHADER;
    ~MP_VERTEX_SHADER_WRAP() override;
    void compile() override;
    const std::string& getText() const { return m_text; }
    unsigned int getShader() const { return m_shader; }

private:
    std::string m_text;
    unsigned int m_shader = 0;
};

class MP_PIXEL_SHADER_WRAP : public MP_PIXEL_SHADER {
public:
    using MP_PIXEL_SHADER::MP_PIXEL_SHADER;
    ~MP_PIXEL_SHADER_WRAP() override;
    void compile() override;
    const std::string& getText() const { return m_text; }
    unsigned int getShader() const { return m_shader; }

private:
    std::string m_text;
    unsigned int m_shader = 0;
};

class MP_Device_WRAP;

class MP_TECHNIQUE_WRAP : public MP_TECHNIQUE {
public:
    MP_TECHNIQUE_WRAP(int vertexShader, int pixelShader, const MP_Material& material, MP_Device_WRAP* device);
    ~MP_TECHNIQUE_WRAP() override;
    void link() override;

    unsigned int getProgram() const { return m_program; }
    int getMVPLocation() const { return m_mvpLocation; }
    const std::vector<int>& getSamplerLocations() const { return m_samplers; }

private:
    MP_Material m_material;
    MP_Device_WRAP* m_device;
    unsigned int m_program = 0;
    int m_mvpLocation = -1;
    std::vector<int> m_samplers;
};

class MP_Device_WRAP : public MP_Device {
public:
    struct Attribute {
        void* pointer = nullptr;
        int enabled = 0;
        int size = 0;
        int type = 0;
        int normalized = 0;
        int stride = 0;
    };
    struct Stage {
        int texture = 0;
        int wrapS = 0, wrapT = 0;
        int magFilter = 0, minFilter = 0;
    };
    /// The GL state saveState keeps and restoreState puts back.
    struct SavedState {
        int activeTexture = 0;
        std::vector<Attribute> attributes;
        std::vector<Stage> stages;
        int program = 0;
    };
    /// One entry of the texture stage table (-1: not yet set).
    struct StageEntry {
        int atlas = -1;
        int wrapU = -1;
        int wrapV = -1;
    };
    static constexpr int kStageCount = 16;

    MP_Device_WRAP(int width, int height);
    ~MP_Device_WRAP() override;

    std::shared_ptr<MP_Atlas> newAtlas(int width, int height, const std::string& file) override;
    std::shared_ptr<MP_Emitter> newEmitter(int id, MP_Manager* manager) override;
    std::unique_ptr<MP_BUFFER_RAM> newVertexBuffer() override;
    void resetTextureStages() override;
    void beginBatch(const MP_RenderDescription& description) override;
    void setRenderState(const MP_RenderState& state) override;
    void setMaterial(int index) override;
    void drawTriangles(int firstIndex, int indexCount) override;
    std::unique_ptr<MP_VERTEX_SHADER> newVertexShader(const MP_VertexFormat& format) override;
    std::unique_ptr<MP_PIXEL_SHADER> newPixelShader(const MP_Material& material) override;
    std::unique_ptr<MP_TECHNIQUE> newTechnique(int vertexShader, int pixelShader,
                                               const MP_Material& material) override;
    void saveState(const MP_RenderDescription& description) override;
    void restoreState() override;

    const SavedState& getSavedState() const { return m_saved; }
    static const std::array<StageEntry, kStageCount>& getStageTable();
    /// Wrap parameters sent to atlas textures (a test seam).
    static int getWrapParameterCount();

private:
    void setBlend(const MP_RenderState& state);
    void setTexture(const MP_RenderState& state);
    void setAddress(const MP_RenderState& state, bool u);

    SavedState m_saved;
    int m_textureCount = 0;
};
