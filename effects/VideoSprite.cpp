/*
 * Plays numbered frames from the sprite frame cache, with update turning elapsed time into frame
 * steps while the state is 1. The length is never stored: the first number without a cached frame
 * ends the sequence, which then loops or stops and reports.
 */
#include "effects/VideoSprite.h"

#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/CCSpriteFrameCache.h"

std::shared_ptr<VideoSprite> VideoSprite::create() {
    auto sprite = std::make_shared<VideoSprite>();
    if (!sprite->init()) return nullptr;
    return sprite;
}

void VideoSprite::setFrameSequence(const std::string& prefix) {
    m_prefix = prefix;
    m_ready = true;
}

void VideoSprite::play(bool loop, float delay) {
    m_delay = delay;
    m_loop = loop;
    m_state = 1;
}

void VideoSprite::stop() {
    if (m_state != 1) return;
    m_state = 0;
    showFrame(0);
    setVisible(false);
    m_elapsed = 0.f;
    m_counter = 0;
}

void VideoSprite::setFrameRate(float fps) {
    // 25 fps gives 0.04 s; zero or less gives 0, which halts stepping.
    m_frameInterval = fps > 0.f ? 1.f / fps : 0.f;
}

std::string VideoSprite::getFrameName(int counter) const {
    char number[16];
    // File numbers start at 1, so counter 0 gives "0001".
    std::snprintf(number, sizeof(number), "%04d", counter + 1);
    return m_prefix + number + ".png";
}

bool VideoSprite::showFrame(int counter) {
    if (!m_ready) return false;
    auto frame = cocos2d::CCSpriteFrameCache::getInstance()->getSpriteFrame(getFrameName(counter));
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
        if (m_delay < 0.f) m_delay = 0.f;
        // The update that uses up the delay steps no frame, and its surplus time is dropped.
        return;
    }
    if (m_delay < 0.f && !m_ready) return;
    // Without a positive interval the stepping loop would never end.
    if (m_state == 1 && m_frameInterval > 0.f) {
        m_elapsed += dt;
        // A long update takes several steps: 0.1 s at 0.04 s each makes two and carries 0.02 s
        // over.
        while (m_elapsed >= m_frameInterval && m_state == 1) {
            m_elapsed -= m_frameInterval;
            ++m_counter;
            if (!m_ready || showFrame(m_counter)) continue;
            if (!m_loop) {
                // Holds the sprite alive should the callback release its last other owner.
                auto self = std::static_pointer_cast<VideoSprite>(shared_from_this());
                // Resets before the callback, so a play called from there is not undone.
                stop();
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
