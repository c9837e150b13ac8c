#pragma once
// Shared textures by key, so that every user of one picture shares one GL texture. Keys are the
// exact strings the callers pass. Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace cocos2d {

class CCData;
class CCImage;
class CCTexture2D;

class CCTextureCache {
public:
    using TextureTable = std::map<std::string, std::shared_ptr<CCTexture2D>>;

    /// The instance, created empty on first use.
    static std::shared_ptr<CCTextureCache> getInstance();
    /// Drops the instance; the next getInstance makes a fresh, empty cache.
    static void purge();

    CCTextureCache() = default;
    virtual ~CCTextureCache();

    std::shared_ptr<CCTexture2D> getTexture(const std::string& key) const;
    /// PNG or JPEG by the key's extension (".pvr" goes to addPVRImage). A decoded picture whose
    /// texture cannot be made gives an uncached texture with name 0.
    std::shared_ptr<CCTexture2D> addImage(const std::string& path);
    std::shared_ptr<CCTexture2D> addPVRImage(const std::string& path);
    /// As addImage, but an 8-bit RGBA PNG is only measured now: its pixels are read and uploaded
    /// at its first draw (CCTexture2D::initOnFirstUse), so a picture that is never drawn costs no
    /// memory. Other pictures load at once.
    std::shared_ptr<CCTexture2D> addImageOnFirstUse(const std::string& path);
    /// An existing entry with name 0 is re-initialised from the image.
    std::shared_ptr<CCTexture2D> addUIImage(const std::shared_ptr<CCImage>& image, const std::string& key);
    /// Plain, CCZ or gzip PVR bytes by the key; an existing entry with name 0 is re-initialised.
    std::shared_ptr<CCTexture2D> addPVRData(const std::shared_ptr<CCData>& data, const std::string& key);
    /// Inserts under "rendertexture_<name or unknow>_<counter>" and returns that key.
    std::string addRenderTexture(const std::shared_ptr<CCTexture2D>& texture, const std::string& name);
    /// Caches a texture made elsewhere under key, in place of any texture cached there.
    void addTexture(const std::string& key, const std::shared_ptr<CCTexture2D>& texture);
    void removeTexture(const std::shared_ptr<CCTexture2D>& texture);
    void removeAllTextures();
    /// Drops every texture that only this table holds.
    void removeUnusedTextures();
    /// Gives back the GL storage of every picture-file texture of addImageOnFirstUse that no draw
    /// asked for since the previous call (CCTexture2D::releaseIfUndrawn): a label of a closed
    /// window keeps its glyph atlas's sizes, and the atlas is read again at its next draw.
    /// Returns how many were given back.
    std::size_t releaseUndrawnTextures();

    const TextureTable& getTextures() const { return m_textures; }

private:
    TextureTable m_textures;
};

}  // namespace cocos2d
