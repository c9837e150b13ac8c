#pragma once
// Particle files for tests: the ".ptc" writer of the generated content, a plain type and
// emitter to start from, and the generated GUI particles ("qmr_fx.ptc" with its atlas, entered
// into the texture cache where the device looks for it). Header-only: the atlas helper needs the
// engine, which the test executables that use it link. Call it after the GL context exists.

#include <memory>
#include <string>

#include "base/CCData.h"
#include "devserver/content/particles/GuiParticles.h"
#include "devserver/content/particles/PtcWriter.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace qm::test {

using qm::devcontent::PtcWriter;

inline std::shared_ptr<cocos2d::CCData> ptcData(const std::string& bytes) {
    return cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
}

/// An untextured type: a burst of `burst` particles living `life` seconds, nothing emitted after.
inline PtcWriter::Type plainType(int burst = 10, float life = 0.5f) {
    PtcWriter::Type t;
    t.burst = burst;
    t.maxAlive = 4096;
    t.lifeMin = t.lifeMax = life;
    return t;
}

/// A file holding one emitter of one plain type.
inline PtcWriter plainFile(const std::string& name, std::uint32_t duration = 400, int burst = 10) {
    PtcWriter file;
    PtcWriter::Emitter e;
    e.name = name;
    e.duration = duration;
    e.types.push_back(plainType(burst));
    file.root.emitters.push_back(e);
    return file;
}

/// The generated GUI particles' atlas in the texture cache under its path.
inline std::shared_ptr<cocos2d::CCTexture2D> loadGuiParticleAtlas() {
    const qm::devcontent::ParticleAtlasImage atlas = qm::devcontent::guiParticleAtlas();
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!image->initWithImageData(const_cast<unsigned char*>(atlas.rgba.data()),
                                  static_cast<int>(atlas.rgba.size()), cocos2d::CCImage::RawRGBA, atlas.width,
                                  atlas.height))
        return nullptr;
    return cocos2d::CCTextureCache::getInstance()->addUIImage(image, qm::devcontent::kGuiParticlesAtlas);
}

}  // namespace qm::test
