#pragma once
// One fighter atlas (the base body, a look, an item's parts or a weapon): its texture, its
// sprite frames in the engine's cache and the parts it dresses. A skeleton binds it by looking
// up frames whose names follow from part names, skin names and the records' image numbers.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventListener.h"

namespace cocos2d {
class CCData;
class CCTexture2D;
}  // namespace cocos2d

class Skeleton;

/// A part an atlas dresses.
struct SkinPart {
    /// A part name of the animation.
    std::string partName;
    /// The image-name prefix.
    std::string skinName;
    bool above = false;
    bool pair = false;
    bool replacement = false;
};

/// What the body loader hands to SkeletonDecoration::create.
struct BodyPartRequest {
    /// The unzipped texture bytes (PVR data).
    std::shared_ptr<cocos2d::CCData> texture;
    /// The parsed frame list (property list).
    std::shared_ptr<EventParams> frames;
    /// 0 base body, 1 and 2 looks, 3 item parts, 4 weapon.
    int kind = 0;
    /// The archive url, also the cache key.
    std::string url;
    std::vector<SkinPart> parts;
    /// The look's id in the "looks" table (kinds 1 and 2).
    int lookId = 0;
};

class SkeletonDecoration : public EventListener {
public:
    enum Kind { kBody = 0, kSkinLook = 1, kLook = 2, kItemParts = 3, kWeapon = 4 };
    /// Tint kinds stored with every bound frame.
    enum Tint { kNoTint = 0, kSkinTint = 1, kHairTint = 2 };

    /// Null when init fails (no texture or no frames, except for a weapon).
    static std::shared_ptr<SkeletonDecoration> create(const BodyPartRequest& request);

    SkeletonDecoration() = default;
    /// Removes the atlas's frames and texture from the engine's caches when nothing else holds
    /// the texture.
    ~SkeletonDecoration() override;

    /// Handles nothing: a decoration subscribes to nothing.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    bool init(const BodyPartRequest& request);

    /// Kind 0: binds at most four unbound parts; true when no unbound part is left.
    bool bindBody(Skeleton& skeleton);
    /// Kinds 1 and 2.
    bool bindItem(Skeleton& skeleton);
    /// Kind 3.
    bool bindParts(Skeleton& skeleton);
    /// Kind 4.
    bool bindWeapon(Skeleton& skeleton);

    /// The tint kind of this look decoration (kinds 1 and 2), by its look and look group.
    int tintKind() const;

    int getKind() const { return m_kind; }
    int getLookId() const { return m_lookId; }
    const std::string& getUrl() const { return m_url; }
    const std::shared_ptr<cocos2d::CCTexture2D>& getTexture() const { return m_texture; }
    const std::vector<SkinPart>& getSkinParts() const { return m_skinParts; }
    bool areFramesLoaded() const { return m_framesLoaded; }

    /// The two characters of a record's image number n in a frame name: 48 + n / 10, 48 + n % 10.
    static std::string imageNumberText(int imageNumber);

private:
    int m_kind = 0;
    std::shared_ptr<cocos2d::CCTexture2D> m_texture;
    std::vector<SkinPart> m_skinParts;
    int m_lookId = 0;
    std::string m_url;
    bool m_framesLoaded = false;
};
