#pragma once
// A sprite that would show a video. No video is decoded on the desktop: loading fails, playing
// does nothing, and the sprite never reports that it plays.

#include <memory>
#include <string>

#include "engine/sprites/CCSprite.h"

namespace cocos2d {

class CCVideoSprite : public CCSprite {
public:
    /// An initialised, empty sprite; null when initialisation fails.
    static std::shared_ptr<CCVideoSprite> create() {
        auto sprite = std::make_shared<CCVideoSprite>();
        if (!sprite->init()) return nullptr;
        return sprite;
    }

    bool loadVideo(const std::string& /*fullPath*/) { return false; }
    void play() {}
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }

private:
    bool m_paused = false;
    bool m_playing = false;
};

}  // namespace cocos2d
