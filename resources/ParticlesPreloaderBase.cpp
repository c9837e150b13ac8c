/*
 * Collects particle files and their pictures as they arrive, then passes them on together when the
 * step ends. onFileLoaded only stores, and onAllLoaded does the work on the particle manager and
 * empties both lists.
 */
#include "resources/ParticlesPreloaderBase.h"

#include <boost/variant/get.hpp>

#include "base/CCData.h"
#include "effects/particles/engine/MagicParticles.h"
#include "engine/cache/ImageService.h"
#include "engine/platform/Platform.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

ParticlesPreloaderBase::ParticlesPreloaderBase()
    : LoadItemInterface(localize("Отступает Изначальный Хаос"), false, boost::none, boost::none, false) {}

ParticlesPreloaderBase::~ParticlesPreloaderBase() = default;

void ParticlesPreloaderBase::onFileLoaded(const std::string& url, const LoadedData& data,
                                          const boost::optional<std::size_t>& size) {
    // The reference form of boost::get throws bad_get when data holds another alternative, so
    // requests of this step must ask for bytes.
    const auto& bytes = boost::get<std::shared_ptr<cocos2d::CCData>>(data);
    if (bytes) {
        if (url.find(".ptc") != std::string::npos) {
            m_particleFiles.push_back(bytes);
        } else if (url.find(".png") != std::string::npos) {
            auto image = std::make_shared<cocos2d::CCImage>();
            const bool decoded =
                bytes->getSize() <= 0x7fffffff &&
                image->initWithImageData(bytes->getBytes(), static_cast<int>(bytes->getSize()),
                                         cocos2d::CCImage::PNG);
            // A texture already cached under the path serves even when these bytes do not decode.
            if (auto texture = Image::createTextureFromImage(decoded ? image : nullptr, url))
                m_textures.push_back(texture);
        }
    }
    // Runs for null bytes and undecodable pictures too, because the base counts the file as done
    // and the step could not finish otherwise.
    LoadItemInterface::onFileLoaded(url, data, size);
}

void ParticlesPreloaderBase::onAllLoaded() {
    MP_Manager& manager = MP_Manager::getInstance();
    for (const auto& file : m_particleFiles) manager.loadFile(file);
    manager.closeFiles();
    manager.stopAll();
    m_particleFiles.clear();
    // The texture references go only after closeFiles, which keeps the pictures alive while the
    // atlases are built.
    m_textures.clear();
}
