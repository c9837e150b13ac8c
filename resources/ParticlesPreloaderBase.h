#pragma once
// The base of the particle steps: keeps the bytes of each ".ptc" file in arrival order and a
// texture of each ".png" image; at the step's end it hands the files to the particle manager,
// builds its atlases once and stops every emitter. Not throttled, failures not skipped. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "resources/LoadItemInterface.h"

namespace cocos2d {
class CCData;
class CCTexture2D;
}  // namespace cocos2d

class ParticlesPreloaderBase : public LoadItemInterface {
public:
    /// Caption "Отступает Изначальный Хаос".
    ParticlesPreloaderBase();
    ~ParticlesPreloaderBase() override;

    /// A path containing ".ptc" is a particle file (also when it contains ".png"); else one
    /// containing ".png" is decoded into a texture held until the step ends.
    void onFileLoaded(const std::string& url, const LoadedData& data,
                      const boost::optional<std::size_t>& size) override;
    /// MP_Manager: loadFile for each kept file in arrival order, closeFiles once, stopAll.
    void onAllLoaded() override;

    std::size_t getParticleFileCount() const { return m_particleFiles.size(); }
    std::size_t getTextureCount() const { return m_textures.size(); }

protected:
    std::vector<std::shared_ptr<cocos2d::CCData>> m_particleFiles;
    std::vector<std::shared_ptr<cocos2d::CCTexture2D>> m_textures;
};
