#pragma once
// The image service: turns file bytes into cached textures by the file name's extension,
// re-creates textures that lost their GL name, pins textures against the per-frame purge and
// reports failed decodes to the client log. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace cocos2d {
class CCData;
class CCImage;
class CCTexture2D;
}  // namespace cocos2d

namespace Image {

/// PNG for ".png"/".PNG", JPEG for ".jpg"/".JPG", PVR for ".pvr"/".PVR", else JPEG (case-sensitive
/// tests). A null result writes an error record "Image::createTexture" with the path to the log.
std::shared_ptr<cocos2d::CCTexture2D> createTexture(const std::string& path,
                                                    const std::shared_ptr<cocos2d::CCData>& data, bool pin);
/// As createTexture, but a PNG picture new to the cache is decoded on a thread of its own: the
/// texture, cached and pinned at once with the sides of the file's header, gets its pixels when
/// uploadDecodedTextures finds the decode ended, or at its first draw, which waits for them. A
/// decode that fails writes the same error record when it is found out and leaves the texture
/// without pixels.
std::shared_ptr<cocos2d::CCTexture2D> createTextureDecodedAside(const std::string& path,
                                                                const std::shared_ptr<cocos2d::CCData>& data,
                                                                bool pin);
/// Starts decoding the PNG file under the resource root on a thread of its own, before anything
/// asks for it (at start, while the window and the GL are made): a later
/// createTextureDecodedAside of the path with the same bytes takes that decode.
void decodeAhead(const std::string& path);
/// Once a frame: uploads the pictures of createTextureDecodedAside whose decode has ended.
void uploadDecodedTextures();
std::shared_ptr<cocos2d::CCTexture2D> createTextureFromImage(const std::shared_ptr<cocos2d::CCImage>& image,
                                                             const std::string& path);
std::shared_ptr<cocos2d::CCTexture2D> getCachedTexture(const std::string& path);
/// Drops every texture only the texture cache holds (pinned ones are kept).
void removeUnusedTextures();
/// Gives back the GL storage of the picture-file textures not drawn since the previous call
/// (CCTextureCache::releaseUndrawnTextures); they upload again at their next draw.
void releaseUndrawnTextures();
/// Takes the texture of that path off the pinned list: it stays while anything else holds it.
void unpin(const std::string& path);
/// Unpins everything and empties the texture cache.
void clear();
/// Returns the client to its loading state (through the installed hook).
void restartWorld();

/// Installed by the game world at start-up; restartWorld does nothing without it.
void setRestartWorldHook(std::function<void()> hook);

/// Number of pinned textures.
std::size_t pinnedCount();

}  // namespace Image
