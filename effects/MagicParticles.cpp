/*
 * Keeps the particle layer's settings, file buffers and call counts in one shared manager, beside
 * a device that only checks its size. A loaded buffer enters two lists: closing empties the open
 * one, while the loaded one holds its buffers until a reset.
 */
#include "effects/MagicParticles.h"

bool MP_Device_WRAP::create() {
    // A zero or negative side leaves the device not created.
    m_created = m_width > 0 && m_height > 0;
    return m_created;
}

void MP_Device_WRAP::destroy() {
    m_created = false;
}

MP_Manager& MP_Manager::getInstance() {
    static MP_Manager instance;
    return instance;
}

void MP_Manager::reset() {
    // Also clears the initialized flag, so init has to run again after a reset.
    m_settings = Settings();
    m_emitterCount = 0;
    m_openFiles.clear();
    m_loadedFiles.clear();
    m_closeCount = 0;
    m_stopCount = 0;
}

void MP_Manager::init(const RenderStateFilter& filter, bool optimizeRenderStates, int axisMode,
                      float atlasScale, int interpolation, int positionMode, int atlasWidth, int atlasHeight,
                      int atlasFrameStep, float atlasFrameScale) {
    m_settings.filter = filter;
    m_settings.optimizeRenderStates = optimizeRenderStates;
    m_settings.axisMode = axisMode;
    m_settings.atlasScale = atlasScale;
    m_settings.interpolation = interpolation;
    m_settings.positionMode = positionMode;
    m_settings.atlasWidth = atlasWidth;
    m_settings.atlasHeight = atlasHeight;
    m_settings.atlasFrameStep = atlasFrameStep;
    m_settings.atlasFrameScale = atlasFrameScale;
    m_settings.initialized = true;
}

void MP_Manager::destroyAllEmitters() {
    m_emitterCount = 0;
}

void MP_Manager::loadFile(const std::shared_ptr<cocos2d::CCData>& bytes) {
    if (!bytes) return;
    m_openFiles.push_back(bytes);
    m_loadedFiles.push_back(bytes);
}

void MP_Manager::closeFiles() {
    // After two loads and a close, no file is open but two still count as loaded.
    m_openFiles.clear();
    ++m_closeCount;
}

void MP_Manager::stopAll() {
    ++m_stopCount;
}
