#pragma once
// A sprite that shows a numbered sequence of sprite frames in turn ("<prefix>0001.png", ...),
// once or in a loop, optionally after a delay. When a single run ends it calls the finish
// callback and posts bus event 297 {"sender"}.

#include <functional>
#include <memory>
#include <string>

#include "engine/sprites/CCSprite.h"

class VideoSprite : public cocos2d::CCSprite {
public:
    /// Initialised as a sprite; stopped, not ready, 24 frames a second.
    static std::shared_ptr<VideoSprite> create();

    /// The frames named prefix + number + ".png" are in the sprite-frame cache.
    void setFrameSequence(const std::string& prefix);
    bool isReady() const { return m_ready; }

    /// delay > 0: wait that long first; < 0: wait until the frames are ready.
    void play(bool loop, float delay);
    /// While playing: stops, shows the first frame, hides the sprite, rewinds.
    void stop();
    bool isPlaying() const { return m_state == 1; }
    /// A rate of 0 or less stops the stepping.
    void setFrameRate(float fps);
    void setFinishCallback(std::function<void()> callback) { m_finishCallback = std::move(callback); }

    /// False (and nothing changed) while the frames are not ready; otherwise shows the frame and
    /// the sprite when the frame exists, else hides the sprite.
    bool showFrame(int counter);
    /// prefix + (counter + 1) with at least four digits + ".png".
    std::string getFrameName(int counter) const;

    void update(float dt) override;

    int getCounter() const { return m_counter; }
    float getElapsed() const { return m_elapsed; }

private:
    std::function<void()> m_finishCallback;
    int m_state = 0;  // 0 stopped, 1 playing
    float m_frameInterval = 1.f / 24.f;
    float m_elapsed = 0.f;
    int m_counter = 0;
    bool m_loop = false;
    bool m_ready = false;
    float m_delay = 0.f;
    std::string m_prefix;
};
