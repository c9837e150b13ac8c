#pragma once
// A sprite that shows a numbered sequence of sprite frames in turn ("<prefix>0001.png", ...),
// once or in a loop, optionally after a delay. The frames come from an archive (a tar file with
// "atlas.PNG" or "atlas.pvr.ccz" and its frame list "atlas.plist") read through the resource
// manager. When a single run ends it calls the finish callback and posts bus event 297
// {"sender"}. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/sprites/CCSprite.h"

class VideoSprite : public cocos2d::CCSprite {
public:
    /// Initialised as a sprite; stopped, not ready, 24 frames a second.
    static std::shared_ptr<VideoSprite> create();

    ~VideoSprite() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    /// Starts loading the archive (png: "atlas.PNG", else "atlas.pvr.ccz"). The archive already
    /// loaded, or a texture already cached, costs no read.
    virtual void load(const std::string& name, bool png);
    /// A rate of 0 or less stops the stepping.
    virtual void setFrameRate(float fps);

    /// Test seam: the frames named prefix + number + ".png" are in the sprite-frame cache.
    void setFrameSequence(const std::string& prefix);
    bool isReady() const { return m_ready; }

    /// delay > 0: wait that long first; < 0: wait until the frames are ready. Keeps the counter.
    void play(bool loop, float delay);
    /// Ends everything: hidden, no texture, not ready, names emptied, no archive awaited.
    void stop();
    /// While playing: stops, shows the first frame, hides the sprite, rewinds.
    void stopPlayback();
    bool isPlaying() const { return m_state == 1; }
    void setFinishCallback(std::function<void()> callback) { m_finishCallback = std::move(callback); }
    /// Where the owner places the video; the archive's offset is added (y downwards).
    void setBasePosition(const cocos2d::CCPoint& position);

    /// False (and nothing changed) while the frames are not ready; otherwise shows the frame and
    /// the sprite when the frame exists, else hides the sprite.
    bool showFrame(int counter);
    /// prefix + (counter + 1) with at least four digits + ".png".
    std::string getFrameName(int counter) const;

    int getCounter() const { return m_counter; }
    float getElapsed() const { return m_elapsed; }
    const std::string& getPrefix() const { return m_prefix; }
    const std::string& getTextureKey() const { return m_textureKey; }
    const std::string& getPendingName() const { return m_pendingName; }
    const cocos2d::CCPoint& getOffset() const { return m_offset; }

private:
    void onLoaded(bool success);
    void unsubscribe();

    std::function<void()> m_finishCallback;
    int m_state = 0;  // 0 stopped, 1 playing
    float m_frameInterval = 1.f / 24.f;
    float m_elapsed = 0.f;
    int m_counter = 0;
    bool m_loop = false;
    cocos2d::CCPoint m_basePosition;
    cocos2d::CCPoint m_offset;
    bool m_ready = false;
    bool m_png = false;
    float m_delay = 0.f;
    std::string m_prefix;
    std::string m_textureKey;
    std::string m_pendingName;
};

/// "x;y" (decimal numbers) becomes the offset kept for the archive name, for the process's
/// life; a text without ";" changes nothing.
void parseVideoOffset(const std::string& name, const std::string& text);
/// The offset kept for the archive name; false when none.
bool findVideoOffset(const std::string& name, cocos2d::CCPoint& offset);
