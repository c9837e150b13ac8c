#pragma once
// The project's own particle layer: the device and the manager the game sets up once per run.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace cocos2d {
class CCData;
}

/// The particle layer's OpenGL device, sized to the screen.
class MP_Device_WRAP {
public:
    MP_Device_WRAP(int width, int height) : m_width(width), m_height(height) {}
    virtual ~MP_Device_WRAP() = default;

    /// Prepares the device; true when it is ready.
    bool create();
    void destroy();

    bool isCreated() const { return m_created; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

private:
    int m_width;
    int m_height;
    bool m_created = false;
};

/// The particle layer's manager: its settings and every emitter made through it.
class MP_Manager {
public:
    static constexpr int kRenderStateCount = 17;
    using RenderStateFilter = std::array<bool, kRenderStateCount>;

    struct Settings {
        RenderStateFilter filter{};
        bool optimizeRenderStates = false;
        int axisMode = 0;
        float atlasScale = 1.f;
        int interpolation = 0;
        int positionMode = 0;
        int atlasWidth = 0;
        int atlasHeight = 0;
        int atlasFrameStep = 0;
        float atlasFrameScale = 0.f;
        bool initialized = false;
    };

    static MP_Manager& getInstance();

    /// Back to the defaults (no settings, no emitters).
    void reset();
    /// Keeps the settings the emitters are made with.
    void init(const RenderStateFilter& filter, bool optimizeRenderStates, int axisMode, float atlasScale,
              int interpolation, int positionMode, int atlasWidth, int atlasHeight, int atlasFrameStep,
              float atlasFrameScale);
    /// Destroys every emitter.
    void destroyAllEmitters();

    /// Opens a particle file held in memory. The bytes are kept as they came, in arrival order,
    /// and not interpreted yet; any bytes are accepted, a null buffer is ignored.
    void loadFile(const std::shared_ptr<cocos2d::CCData>& bytes);
    /// Builds the atlases of the files opened since the last call, then closes those files.
    void closeFiles();
    /// Puts every emitter into the stopped state.
    void stopAll();

    const Settings& getSettings() const { return m_settings; }
    int getEmitterCount() const { return m_emitterCount; }
    /// The files opened since the last closeFiles, in arrival order.
    const std::vector<std::shared_ptr<cocos2d::CCData>>& getOpenFiles() const { return m_openFiles; }
    /// Every file loaded since the last reset, in arrival order.
    const std::vector<std::shared_ptr<cocos2d::CCData>>& getLoadedFiles() const { return m_loadedFiles; }
    /// Calls of closeFiles and stopAll since the last reset (what the loading relies on).
    int getCloseCount() const { return m_closeCount; }
    int getStopCount() const { return m_stopCount; }

private:
    Settings m_settings;
    int m_emitterCount = 0;
    std::vector<std::shared_ptr<cocos2d::CCData>> m_openFiles;
    std::vector<std::shared_ptr<cocos2d::CCData>> m_loadedFiles;
    int m_closeCount = 0;
    int m_stopCount = 0;
};
