/*
 * Plays a numbered run of atlas frames, loaded from a tar archive, as a sprite. load either reuses
 * a cached texture or subscribes to the read event and requests the archive; onEvent then
 * registers the atlas, and onLoaded derives the frame prefix and position and marks the sprite
 * ready. From there update turns elapsed time into frame numbers until a frame name is missing.
 * load resets playback through stop, so play has to come after it, though it need not wait for the
 * data.
 */
#include "effects/fighters/VideoSprite.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Plist.h"
#include "effects/fighters/FighterReads.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/GetParam.h"
#include "engine/cache/ImageService.h"
#include "resources/TarArchive.h"

namespace {

/// Every offset read from an archive, by archive name; never cleared.
std::map<std::string, cocos2d::CCPoint>& offsets() {
    static std::map<std::string, cocos2d::CCPoint> table;
    return table;
}

const char* textureFile(bool png) {
    return png ? "atlas.PNG" : "atlas.pvr.ccz";
}

}  // namespace

void parseVideoOffset(const std::string& name, const std::string& text) {
    const std::size_t semicolon = text.find(';');
    // Text without a semicolon leaves an earlier entry in place; "12.5;-3" stores (12.5, -3).
    if (semicolon == std::string::npos) return;
    const float x = static_cast<float>(std::atof(text.substr(0, semicolon).c_str()));
    const float y = static_cast<float>(std::atof(text.c_str() + semicolon + 1));
    offsets()[name] = cocos2d::CCPoint(x, y);
}

bool findVideoOffset(const std::string& name, cocos2d::CCPoint& offset) {
    const auto it = offsets().find(name);
    if (it == offsets().end()) return false;
    offset = it->second;
    return true;
}

std::shared_ptr<VideoSprite> VideoSprite::create() {
    auto sprite = std::make_shared<VideoSprite>();
    if (!sprite->init()) return nullptr;
    return sprite;
}

VideoSprite::~VideoSprite() {
    // The event bus was given a raw this pointer, so the subscription must not outlive the sprite.
    stop();
}

void VideoSprite::unsubscribe() {
    Model::getInstance()->removeListener(BusEvent::kResourceDataRead, this);
}

void VideoSprite::setFrameSequence(const std::string& prefix) {
    m_prefix = prefix;
    m_ready = true;
}

void VideoSprite::load(const std::string& name, bool png) {
    m_png = png;
    const std::string key = Utils::stripExtension(name) + "/" + textureFile(png);
    // The atlas is already in place, so a running playback is not disturbed.
    if (key == m_textureKey) return;
    if (Image::getCachedTexture(key)) {
        // stop clears the key and the pending name, so both are set after it. onLoaded needs the
        // name for the prefix and the offset.
        stop();
        m_textureKey = key;
        m_pendingName = name;
        onLoaded(true);
        return;
    }
    stop();
    m_pendingName = name;
    // Subscribed before the read is requested, so an answer posted during that call is not missed.
    Model::getInstance()->addListener(BusEvent::kResourceDataRead, this);
    FighterReads::read(name);
}

void VideoSprite::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kResourceDataRead) return;
    // The event is shared by all resource reads; answers for other urls are ignored.
    if (boost::any_cast<std::string>(params.at("url")) != m_pendingName) return;
    const bool success = boost::any_cast<bool>(params.at("success"));
    const auto data = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
    if (success && data) {
        const TarArchive archive(data);
        m_textureKey = Utils::stripExtension(m_pendingName) + "/" + textureFile(m_png);
        const auto texture =
            Image::createTexture(m_textureKey, archive.getFileView(textureFile(m_png)), false);
        const std::shared_ptr<EventParams> plist = Utils::parsePlist(archive.getFileView("atlas.plist"));
        cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(plist, texture);
        const auto metadata = getParam<std::shared_ptr<EventParams>>(plist, "metadata", nullptr);
        const std::string offset = getParam<std::string>(metadata, "offset", std::string());
        // Stored by archive name because a later load may find the texture cached and never open
        // the archive.
        if (!offset.empty()) parseVideoOffset(m_pendingName, offset);
    }
    onLoaded(success);
}

void VideoSprite::onLoaded(bool success) {
    unsubscribe();
    if (!success) {
        stop();
        return;
    }
    static const std::string kMarker = "_flv.tar";
    const std::size_t marker = m_pendingName.rfind(kMarker);
    // The marker is 8 characters long. "fx/blast_flv.tar" is cut to "fx/blast" and then to
    // "blast"; a name without the marker leaves the prefix as it is.
    if (m_pendingName.size() >= 8 && marker != std::string::npos) {
        m_prefix = m_pendingName.substr(0, marker);
        const std::size_t slash = m_prefix.rfind('/');
        if (slash != std::string::npos) m_prefix.erase(0, slash + 1);
    }
    findVideoOffset(m_pendingName, m_offset);
    m_pendingName.clear();
    m_ready = true;
    // The offset's y counts downwards: base (100, 200) with offset (12, 5) gives (112, 195).
    setPosition(cocos2d::CCPoint(m_basePosition.x + m_offset.x, m_basePosition.y - m_offset.y));
}

void VideoSprite::play(bool loop, float delay) {
    m_delay = delay;
    m_loop = loop;
    m_state = 1;
}

void VideoSprite::stopPlayback() {
    if (m_state != 1) return;
    m_state = 0;
    // Leaves the first frame set on the hidden sprite, when the atlas is ready.
    showFrame(0);
    setVisible(false);
    m_elapsed = 0.f;
    m_counter = 0;
}

void VideoSprite::stop() {
    setVisible(false);
    setTexture(nullptr);
    // Cleared before stopPlayback, whose showFrame(0) would otherwise put a frame back on the
    // sprite just stripped of its texture.
    m_ready = false;
    m_delay = 0.f;
    stopPlayback();
    m_textureKey.clear();
    m_pendingName.clear();
    m_prefix.clear();
    unsubscribe();
}

void VideoSprite::setFrameRate(float fps) {
    // 25 frames per second give 0.04 s; zero or less gives 0, which keeps update from stepping.
    m_frameInterval = fps > 0.f ? 1.f / fps : 0.f;
}

void VideoSprite::setBasePosition(const cocos2d::CCPoint& position) {
    m_basePosition = position;
    setPosition(cocos2d::CCPoint(position.x + m_offset.x, position.y - m_offset.y));
}

std::string VideoSprite::getFrameName(int counter) const {
    char number[16];
    // File numbers start at 1: prefix "blast" and counter 0 give "blast0001.png".
    std::snprintf(number, sizeof(number), "%04d", counter + 1);
    return m_prefix + number + ".png";
}

bool VideoSprite::showFrame(int counter) {
    if (!m_ready) return false;
    auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(getFrameName(counter));
    // No frame count is stored; update takes the first missing name as the end of the sequence.
    if (!frame) {
        setVisible(false);
        return false;
    }
    setDisplayFrame(frame);
    setVisible(true);
    return true;
}

void VideoSprite::update(float dt) {
    if (m_delay > 0.f) {
        m_delay -= dt;
        // The rest of the tick that uses up the delay is dropped, and stepping starts with the
        // next one.
        if (m_delay < 0.f) m_delay = 0.f;
        return;
    }
    // A negative delay holds the clock until the atlas is ready. With a zero delay the counter
    // runs on meanwhile, without drawing.
    if (m_delay < 0.f && !m_ready) return;
    // Without a positive interval the stepping loop would never end.
    if (m_state == 1 && m_frameInterval > 0.f) {
        m_elapsed += dt;
        // A long tick takes several steps: 0.1 s at an interval of 0.04 s advances two frames and
        // carries 0.02 s over.
        while (m_elapsed >= m_frameInterval && m_state == 1) {
            m_elapsed -= m_frameInterval;
            ++m_counter;
            if (!m_ready || showFrame(m_counter)) continue;
            if (!m_loop) {
                // Keeps the sprite alive if the callback drops its last other owner.
                auto self = std::static_pointer_cast<VideoSprite>(shared_from_this());
                // Reset before the callback, so that a play call made there is not undone.
                stopPlayback();
                if (m_finishCallback) m_finishCallback();
                EventParams params;
                params["sender"] = self;
                Model::getInstance()->post(BusEvent::kVideoSequenceEnded, params);
                return;
            }
            showFrame(0);
            m_counter = 0;
        }
    }
    CCSprite::update(dt);
}
