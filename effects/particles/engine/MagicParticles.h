#pragma once
// The project's particle engine: effects read from ".ptc" files, copied per use, advanced by
// milliseconds and drawn through a rendering device. The device base here holds the kit's
// shader, technique and material lists and the buffers; a GL device derives from it.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace cocos2d {
class CCData;
}

namespace particles {
struct PtcEmitter;
struct PtcFile;
}  // namespace particles

// ---- records the engine hands to the device ----------------------------------------------------

struct MP_VertexFormat {
    int flags = 0;        // bit 0: the vertex carries a colour
    int textureSets = 0;  // texture coordinate sets
    bool hasColor() const { return (flags & 1) != 0; }
    bool operator==(const MP_VertexFormat& o) const {
        return flags == o.flags && textureSets == o.textureSets;
    }
};

struct MP_TextureStage {
    int colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    int alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    bool operator==(const MP_TextureStage& o) const {
        return colorOp == o.colorOp && colorArg1 == o.colorArg1 && colorArg2 == o.colorArg2 &&
               alphaOp == o.alphaOp && alphaArg1 == o.alphaArg1 && alphaArg2 == o.alphaArg2;
    }
};

struct MP_Material {
    int textureCount = 0;
    std::vector<MP_TextureStage> stages;  // one per texture
    int flags = 0;                        // bit 0: discard fully transparent fragments
    MP_VertexFormat format;
};

/// What one emitter draws with: its vertex format and texture count.
struct MP_RenderDescription {
    MP_VertexFormat format;
    int textureCount = 0;
};

struct MP_RenderState {
    int kind = 0;
    int value = 0;
    int stage = 0;
};

/// A frame's picture (the image file's bytes) and the rectangle it goes to in an atlas.
struct MP_AtlasFrame {
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// ---- device elements ------------------------------------------------------------------------------

/// Plain memory the engine fills (vertices or 16-bit indices).
class MP_BUFFER_RAM {
public:
    virtual ~MP_BUFFER_RAM() = default;
    /// At least `size` bytes; the contents need not survive.
    virtual void allocate(std::size_t size);
    virtual unsigned char* memory() { return m_memory.data(); }
    virtual void release() { m_memory = std::vector<unsigned char>(); }
    virtual void bindAttributes(const MP_RenderDescription& /*description*/, int /*stride*/) {}

    std::size_t size() const { return m_memory.size(); }

protected:
    std::vector<unsigned char> m_memory;
};

class MP_VERTEX_SHADER {
public:
    explicit MP_VERTEX_SHADER(const MP_VertexFormat& format) : m_format(format) {}
    virtual ~MP_VERTEX_SHADER() = default;
    virtual void compile() {}
    virtual bool equals(const MP_VertexFormat& format) const { return m_format == format; }
    const MP_VertexFormat& getFormat() const { return m_format; }

private:
    MP_VertexFormat m_format;
};

class MP_PIXEL_SHADER {
public:
    explicit MP_PIXEL_SHADER(const MP_Material& material) : m_material(material) {}
    virtual ~MP_PIXEL_SHADER() = default;
    virtual void compile() {}
    /// Same discard flag, colour flag, texture count and combine fields of every stage.
    virtual bool equals(const MP_Material& material) const;
    const MP_Material& getMaterial() const { return m_material; }

private:
    MP_Material m_material;
};

class MP_TECHNIQUE {
public:
    MP_TECHNIQUE(int vertexShader, int pixelShader)
        : m_vertexShader(vertexShader), m_pixelShader(pixelShader) {}
    virtual ~MP_TECHNIQUE() = default;
    virtual void link() {}
    virtual bool equals(int vertexShader, int pixelShader) const {
        return m_vertexShader == vertexShader && m_pixelShader == pixelShader;
    }
    int getVertexShader() const { return m_vertexShader; }
    int getPixelShader() const { return m_pixelShader; }

private:
    int m_vertexShader;
    int m_pixelShader;
};

/// A texture atlas the engine packs frames into (or a static one named by its file).
class MP_Atlas {
public:
    MP_Atlas(int width, int height, std::string file)
        : m_width(width), m_height(height), m_file(std::move(file)) {}
    virtual ~MP_Atlas() = default;
    virtual const std::string& getFile() const { return m_file; }
    virtual void releaseTexture() {}
    virtual void loadFrame(const MP_AtlasFrame& /*frame*/) {}
    virtual void clearRect(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    /// The size texture coordinates are relative to (the texture's, where the device has one).
    virtual void getTextureSize(int& width, int& height) const {
        width = m_width;
        height = m_height;
    }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::string m_file;
};

class MP_Manager;
class MP_Emitter;

/// The rendering device. The base holds the kit's element lists, the buffers and the material
/// records; drawing operations do nothing here.
class MP_Device {
public:
    struct MaterialRecord {
        MP_Material material;
        int technique = -1;
    };

    MP_Device(int width, int height) : m_width(width), m_height(height) {}
    virtual ~MP_Device();
    MP_Device(const MP_Device&) = delete;
    MP_Device& operator=(const MP_Device&) = delete;

    /// Destroys what it held, then makes the vertex and index buffers.
    virtual bool create();
    /// Every atlas drops its texture; buffers, material records and element lists go.
    virtual void destroy();
    virtual void beginScene() {}
    virtual void endScene() {}
    virtual void resetTextureStages() {}
    virtual void setScissor() {}
    virtual std::shared_ptr<MP_Atlas> newAtlas(int width, int height, const std::string& file);
    virtual std::shared_ptr<MP_Emitter> newEmitter(int id, MP_Manager* manager);
    virtual std::unique_ptr<MP_BUFFER_RAM> newVertexBuffer();
    virtual std::unique_ptr<MP_BUFFER_RAM> newIndexBuffer();
    /// Finds or makes the shaders and the technique of a material; returns its record's index.
    virtual int newMaterial(const MP_Material& material);
    virtual void beginBatch(const MP_RenderDescription& /*description*/) {}
    virtual void setRenderState(const MP_RenderState& /*state*/) {}
    virtual void setMaterial(int /*index*/) {}
    virtual void drawTriangles(int /*firstIndex*/, int /*indexCount*/) {}
    virtual int isReady() { return 1; }
    virtual std::unique_ptr<MP_VERTEX_SHADER> newVertexShader(const MP_VertexFormat& format);
    virtual std::unique_ptr<MP_PIXEL_SHADER> newPixelShader(const MP_Material& material);
    virtual std::unique_ptr<MP_TECHNIQUE> newTechnique(int vertexShader, int pixelShader,
                                                       const MP_Material& material);
    virtual void saveState(const MP_RenderDescription& /*description*/) {}
    virtual void restoreState() {}

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    MP_BUFFER_RAM* getVertexBuffer() const { return m_vertexBuffer.get(); }
    MP_BUFFER_RAM* getIndexBuffer() const { return m_indexBuffer.get(); }
    const std::vector<MaterialRecord>& getMaterials() const { return m_materials; }
    const std::vector<std::unique_ptr<MP_VERTEX_SHADER>>& getVertexShaders() const { return m_vertexShaders; }
    const std::vector<std::unique_ptr<MP_PIXEL_SHADER>>& getPixelShaders() const { return m_pixelShaders; }
    const std::vector<std::unique_ptr<MP_TECHNIQUE>>& getTechniques() const { return m_techniques; }

protected:
    int m_width;
    int m_height;
    std::vector<std::unique_ptr<MP_VERTEX_SHADER>> m_vertexShaders;
    std::vector<std::unique_ptr<MP_PIXEL_SHADER>> m_pixelShaders;
    std::vector<std::unique_ptr<MP_TECHNIQUE>> m_techniques;
    std::unique_ptr<MP_BUFFER_RAM> m_vertexBuffer;
    std::unique_ptr<MP_BUFFER_RAM> m_indexBuffer;
    std::vector<MaterialRecord> m_materials;
};

namespace particles {
/// A loaded emitter's description and where its frames ended up; shared by its copies.
struct EmitterDefinition;
}  // namespace particles

/// A loaded emitter or a copy of one. States: 0 stopped, 1 playing, 2 interrupted (no new
/// particles), 3 shown without advancing.
class MP_Emitter {
public:
    MP_Emitter(int id, MP_Manager* manager) : m_id(id), m_manager(manager) {}
    virtual ~MP_Emitter();
    MP_Emitter(const MP_Emitter&) = delete;
    MP_Emitter& operator=(const MP_Emitter&) = delete;

    int getId() const { return m_id; }
    const std::string& getName() const;
    int getState() const { return m_state; }
    void setState(int state);
    /// Advances states 1 and 2 by `ms` milliseconds (at most 1,000 per call).
    void update(double ms);
    /// Draws the living particles through the manager's device.
    void render();
    /// The manager drops the emitter (its clear); a holder must let go of it.
    virtual void onDropped() {}

    /// Engine side: the description (shared with copies) and the random seed.
    void setDefinition(std::shared_ptr<particles::EmitterDefinition> definition, std::uint32_t seed);
    const std::shared_ptr<particles::EmitterDefinition>& getDefinition() const { return m_definition; }
    std::size_t getLiveParticleCount() const;
    /// Milliseconds since the effect started.
    double getTime() const { return m_time; }

private:
    struct Particle {
        float x, y, vx, vy;
        float age, life;  // seconds
        float angle;      // degrees
    };
    void restart();
    void step(float seconds);
    void emit(std::size_t type, int count);

    int m_id;
    MP_Manager* m_manager;
    int m_state = 0;
    bool m_fresh = true;  // the next update starts from the beginning
    double m_time = 0.0;
    std::shared_ptr<particles::EmitterDefinition> m_definition;
    std::vector<std::vector<Particle>> m_particles;  // per type, oldest first
    std::vector<double> m_emitDebt;                  // per type, fractional particles owed
    std::minstd_rand m_random;
};

/// The engine's one manager: settings, loaded files, emitters and their copies, atlases.
class MP_Manager {
public:
    static constexpr int kRenderStateCount = 17;
    using RenderStateFilter = std::array<bool, kRenderStateCount>;

    struct Settings {
        RenderStateFilter filter{};
        bool optimizeRenderStates = false;
        int axis = 0;
        float startingAtlasScale = 0.f;
        bool interpolation = false;
        int atlasWidth = 0;
        int atlasHeight = 0;
        int atlasFrameStep = 0;
        float atlasScaleStep = 0.f;
        bool configured = false;
    };

    static MP_Manager& getInstance();
    /// False once the one manager has been destroyed at exit: an emitter released after it (held
    /// by another static's leftovers) leaves it alone.
    static bool isAlive();

    MP_Manager() = default;
    MP_Manager(const MP_Manager&) = delete;
    MP_Manager& operator=(const MP_Manager&) = delete;
    ~MP_Manager();

    /// The set-up of a run: render states 0, 2, 3 and 4 with optimisation, axis 4, starting atlas
    /// scale 1, interpolation, atlases of 1,024 x 1,024, frame step 1, scale step 0.1; the device
    /// every emitter and atlas is made by (may be null: nothing is drawn).
    void configure(MP_Device* device);
    /// The device is going away: nothing is drawn through it any more.
    void detachDevice(MP_Device* device);
    /// Every atlas drops its texture (the device is destroyed).
    void releaseAtlasTextures();
    MP_Device* getDevice() const { return m_device; }

    /// Reads one ".ptc" file whole or not at all; a bad file is skipped with one log record.
    void loadFile(const std::shared_ptr<cocos2d::CCData>& bytes);
    /// Loads a file already read (and checked) by the reader.
    void loadFile(particles::PtcFile file);
    /// Packs the frames of the files loaded since the last call into atlases, reports the atlas
    /// changes and new materials to the device, then closes those files.
    void closeFiles();
    /// Every emitter to state 0.
    void stopAll();
    /// Drops every emitter, copy, atlas and file (holders of copies are told first).
    void clear();

    /// The first loaded emitter named `name` (byte for byte), or null.
    MP_Emitter* findLoadedEmitter(const std::string& name) const;
    /// Copies the loaded emitter `id`; returns the copy's id, 0 when there is no such emitter.
    int duplicateEmitter(int id);
    std::shared_ptr<MP_Emitter> getEmitter(int id) const;
    /// Unregisters a copy; it lives on while a holder keeps it.
    void deleteEmitter(int id);
    MP_Atlas* getAtlas(int id) const;

    const Settings& getSettings() const { return m_settings; }
    std::size_t getLoadedEmitterCount() const { return m_loaded.size(); }
    std::size_t getCopyCount() const { return m_emitters.size() - m_loaded.size(); }
    std::size_t getAtlasCount() const { return m_atlases.size(); }
    /// The buffers handed to loadFile since the last closeFiles / since the last clear.
    const std::vector<std::shared_ptr<cocos2d::CCData>>& getOpenFiles() const { return m_openFiles; }
    const std::vector<std::shared_ptr<cocos2d::CCData>>& getLoadedFiles() const { return m_loadedFiles; }
    int getCloseCount() const { return m_closeCount; }
    int getStopCount() const { return m_stopCount; }

private:
    struct OpenFile;
    int addAtlas(std::shared_ptr<MP_Atlas> atlas);
    void packFrames();
    void makeMaterials(OpenFile& file);

    Settings m_settings;
    MP_Device* m_device = nullptr;
    int m_nextId = 1;
    int m_nextAtlasId = 1;
    std::vector<std::shared_ptr<OpenFile>> m_pending;       // read, not yet closed
    std::vector<std::shared_ptr<MP_Emitter>> m_loaded;      // in load order
    std::map<int, std::shared_ptr<MP_Emitter>> m_emitters;  // loaded emitters and copies by id
    std::map<int, std::shared_ptr<MP_Atlas>> m_atlases;
    std::vector<std::shared_ptr<cocos2d::CCData>> m_openFiles;
    std::vector<std::shared_ptr<cocos2d::CCData>> m_loadedFiles;
    int m_closeCount = 0;
    int m_stopCount = 0;
};
