/*
 * Turns one atlas into a texture plus named sprite frames and attaches those frames to the
 * placement records of a skeleton. init registers the atlas with the engine's caches; a bind
 * method then builds image names, looks them up and appends the hits to the skeleton's own
 * records, while the animation only translates names and ids. The lookups go through the shared
 * frame cache, so an atlas has to be initialised before it is bound. The destructor takes the
 * atlas out of the caches once nothing else holds its texture.
 */
#include "effects/fighters/SkeletonDecoration.h"

#include <cstdint>

#include "core/utils/Format.h"
#include "effects/fighters/LookFields.h"
#include "effects/fighters/Skeleton.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/cache/ImageService.h"
#include "engine/textures/CCTexture2D.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kNoImage = 255;

using FrameCache = cocos2d::CCSpriteFrameCache;

/// Appends the frame of that name, when the cache has one, to the record. True when appended.
bool appendFrame(const FrameCache& cache, SkeletonFrame& record, const std::string& name, int tint) {
    auto frame = cache.getSpriteFrame(name);
    // A missing image is normal and leaves the record untouched. Hits are appended, not replaced,
    // so several atlases can layer on one record, and binding the same atlas twice would add its
    // frames twice.
    if (!frame) return false;
    record.spriteFrames.emplace_back(std::move(frame), tint);
    return true;
}

/// The records of a part track of the skeleton's copy; none when the part is not in it.
template <class Fn>
void forEachRecord(Skeleton& skeleton, std::int16_t partId, Fn&& fn) {
    const auto track = skeleton.getParts().find(partId);
    if (track == skeleton.getParts().end()) return;
    std::vector<SkeletonFrame>& frames = skeleton.getFrames();
    for (int index : track->second.frames) {
        if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) continue;
        fn(frames[static_cast<std::size_t>(index)]);
    }
}

}  // namespace

std::shared_ptr<SkeletonDecoration> SkeletonDecoration::create(const BodyPartRequest& request) {
    auto decoration = std::make_shared<SkeletonDecoration>();
    if (!decoration->init(request)) return nullptr;
    return decoration;
}

bool SkeletonDecoration::init(const BodyPartRequest& request) {
    m_kind = request.kind;
    m_skinParts = request.parts;
    m_lookId = request.lookId;
    m_url = request.url;
    const std::string key = Utils::stripExtension(m_url) + "/atlas.pvr.ccz";
    m_texture = Image::createTexture(key, request.texture, false);
    // Frames are registered only against an existing texture. m_framesLoaded stays false
    // otherwise, which makes create return null for every kind but a weapon.
    if (m_texture && request.frames && !request.frames->empty()) {
        FrameCache::getInstance()->addSpriteFramesFromDictionary(request.frames, m_texture);
        m_framesLoaded = true;
    }
    // A weapon exists even without frames; it then binds nothing.
    return m_framesLoaded || m_kind == kWeapon;
}

SkeletonDecoration::~SkeletonDecoration() {
    if (!m_texture) return;
    auto frames = FrameCache::getInstance();
    // With 12 cached frames the expected count is 12 + 2 = 14: at 14 owners the atlas is released,
    // at 15 someone else still uses it and both caches keep it.
    const int count = frames->countSpriteFramesForTexture(m_texture);
    // Only those frames, the texture cache and this decoration hold the texture.
    if (static_cast<long>(count) + 2 >= m_texture.use_count()) {
        frames->removeSpriteFramesFromTexture(m_texture);
        cocos2d::CCTextureCache::getInstance()->removeTexture(m_texture);
    }
}

void SkeletonDecoration::onEvent(int, EventDispatcher*, const EventParams&) {}

std::string SkeletonDecoration::imageNumberText(int n) {
    // 7 gives "07" and 42 gives "42". From 100 on the first character leaves the digits: 254 gives
    // 48 + 25 = 73, so "I4". Such numbers still map to distinct names, so the formula must stay as
    // it is.
    return {static_cast<char>(48 + n / 10), static_cast<char>(48 + n % 10)};
}

bool SkeletonDecoration::bindBody(Skeleton& skeleton) {
    const auto animation = skeleton.getAnimation();
    const auto cache = FrameCache::getInstance();
    std::vector<SkeletonFrame>& frames = skeleton.getFrames();
    int boundNow = 0;
    for (auto& part : skeleton.getParts()) {
        SkeletonPartTrack& track = part.second;
        if (track.bound) continue;
        // Spreads the work over several calls. The progress is kept in the skeleton's tracks: with
        // 10 unbound parts the calls bind 4, 4 and 2, and only the third returns true.
        if (boundNow == 4) return false;  // unbound parts left for the next call
        // Marked before any lookup, so a part whose images are missing, or a skeleton without an
        // animation, still counts as done and is not tried again.
        track.bound = true;
        ++boundNow;
        if (!animation) continue;
        for (int index : track.frames) {
            if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) continue;
            SkeletonFrame& record = frames[static_cast<std::size_t>(index)];
            if (record.bodyImage < 0) continue;
            const std::string& name = animation->getImageName(record.bodyImage);
            if (!name.empty()) appendFrame(*cache, record, name, kNoTint);
        }
    }
    return true;
}

int SkeletonDecoration::tintKind() const {
    World* world = World::getInstance();
    const Look* look = world->getLook(m_lookId);
    if (!look) return kNoTint;
    const bool skin = look->m_fields.getBool(FighterLookFields::kSkin);
    // The same flag works in opposite ways for the two look kinds: it gives kind 1 its skin tint,
    // but keeps kind 2 untinted. Only a kind 2 look without the flag goes on to its look group.
    if (m_kind == kSkinLook) return skin ? kSkinTint : kNoTint;
    if (m_kind != kLook || skin) return kNoTint;
    const LookGroup* group = world->getLookGroup(look->m_fields.getInt(FighterLookFields::kLookGroupId));
    if (!group) return kNoTint;
    // Tested first, so a group with both flags set gets the hair tint.
    if (group->m_fields.getBool(FighterLookFields::kPainted)) return kHairTint;
    if (group->m_fields.getBool(FighterLookFields::kTinted)) return kSkinTint;
    return kNoTint;
}

bool SkeletonDecoration::bindItem(Skeleton& skeleton) {
    const auto animation = skeleton.getAnimation();
    // True means there is nothing left to bind, not that an image was found.
    if (!animation) return true;
    const int tint = tintKind();
    const auto cache = FrameCache::getInstance();
    for (const SkinPart& entry : m_skinParts) {
        std::vector<std::int16_t> ids;
        // Every variant the animation knows is dressed: "arm" tries "arml", "armr" and "arm".
        for (const std::string& name : {entry.partName + "l", entry.partName + "r", entry.partName}) {
            std::int16_t id = 0;
            if (animation->lookupPartId(name, id)) ids.push_back(id);
        }
        // Built from the name without its side letter, so left and right parts share images: skin
        // "s", part "arm" and number 3 give "s_arm_03.png".
        const std::string prefix = entry.skinName + "_" + entry.partName + "_";
        for (std::int16_t id : ids) {
            forEachRecord(skeleton, id, [&](SkeletonFrame& record) {
                if (record.decorationImage == kNoImage) return;
                appendFrame(*cache, record, prefix + imageNumberText(record.decorationImage) + ".png", tint);
            });
        }
    }
    return true;
}

bool SkeletonDecoration::bindParts(Skeleton& skeleton) {
    const auto animation = skeleton.getAnimation();
    if (!animation) return true;
    const auto cache = FrameCache::getInstance();
    for (const SkinPart& entry : m_skinParts) {
        std::vector<std::string> names;
        // A pair is looked up only by its two sided names, a single part only by its plain name.
        if (entry.pair)
            names = {entry.partName + "l", entry.partName + "r"};
        else
            names = {entry.partName};
        std::int16_t id = 0;
        if (entry.above)
            for (std::string& name : names)
                if (animation->lookupPartId("a_" + name, id)) name = "a_" + name;
        // Unlike in bindItem, the part name is not in the image name: skin "s" and number 3 give
        // "s_03.png" for every part of the entry.
        const std::string prefix = entry.skinName + "_";
        for (const std::string& name : names) {
            if (!animation->lookupPartId(name, id)) continue;
            forEachRecord(skeleton, id, [&](SkeletonFrame& record) {
                if (record.decorationImage == kNoImage) return;
                appendFrame(*cache, record, prefix + imageNumberText(record.decorationImage) + ".png",
                            kNoTint);
            });
        }
    }
    return true;
}

bool SkeletonDecoration::bindWeapon(Skeleton& skeleton) {
    const auto animation = skeleton.getAnimation();
    if (!animation) return true;
    const auto cache = FrameCache::getInstance();
    const bool female = skeleton.getFemale() != 0;
    for (const SkinPart& entry : m_skinParts) {
        std::vector<std::int16_t> ids;
        std::int16_t id = 0;
        if (animation->lookupPartId(entry.partName, id)) ids.push_back(id);
        // Numbered parts must run from 0 without a gap. With "sword", "sword_0", "sword_1" and
        // "sword_3" in the table, the search stops at the missing "sword_2" and "sword_3" stays
        // undressed.
        for (int i = 0; animation->lookupPartId(entry.partName + "_" + std::to_string(i), id); ++i)
            ids.push_back(id);
        const std::string male = entry.skinName + "_" + entry.partName + "_";
        const std::string fem = entry.skinName + "_f" + entry.partName + "_";
        for (std::int16_t partId : ids) {
            forEachRecord(skeleton, partId, [&](SkeletonFrame& record) {
                if (record.decorationImage == kNoImage) return;
                const std::string number = imageNumberText(record.decorationImage) + ".png";
                // The "_f" image is tried first for a female figure. Without one the plain image
                // is used, so an atlas needs separate images only where they differ.
                bool found = female && appendFrame(*cache, record, fem + number, kNoTint);
                if (!found) found = appendFrame(*cache, record, male + number, kNoTint);
                // Set only on a hit, because it moves the node's anchor from (0, 1) to (0.5, 0.5).
                if (found) record.centred = 1;
            });
        }
    }
    return true;
}
