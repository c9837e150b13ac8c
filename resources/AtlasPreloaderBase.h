#pragma once
// The base of the texture-atlas steps: keeps each property list that arrives and enters every
// image into the texture cache (pinned; a PNG picture is decoded on a thread of its own while the
// start goes on, and waited for at its first draw); at the step's end it registers the frames of
// each list on the texture its "textureFileName" names, relative to the list's folder. Not
// throttled, failures not skipped. Main thread only.

#include <map>
#include <string>

#include "core/utils/Plist.h"
#include "resources/LoadItemInterface.h"

class AtlasPreloaderBase : public LoadItemInterface {
public:
    explicit AtlasPreloaderBase(const std::string& caption);

    /// A ".plist" is parsed and kept under its path; anything else becomes a pinned texture
    /// (Image::createTextureDecodedAside).
    void onFileLoaded(const std::string& url, const LoadedData& data,
                      const boost::optional<std::size_t>& size) override;
    /// Adds the frames of every kept list (in path order) to the sprite frame cache.
    void onAllLoaded() override;

    /// The texture key of a property list: its folder + "/" + textureFileName, or the list's own
    /// path when the name is empty.
    static std::string texturePathOf(const std::string& plistPath, const std::string& textureFileName);

protected:
    std::map<std::string, Utils::PlistDictPtr> m_plists;
};
