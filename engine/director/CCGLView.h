#pragma once
// The engine's view onto the window: frame size and scale, viewport and scissor, touches in, and
// the two full-screen pictures of the start-up (the logo video and the login background). No
// video is decoded on the desktop: both video sprites never play. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCTouch.h"

namespace cocos2d {

class CCNode;
class CCVideoSprite;

class CCGLView {
public:
    /// The game's main layer, where the logo is shown; installed by the application (null until
    /// the game world started).
    using MainLayerProvider = std::function<std::shared_ptr<CCNode>()>;

    static CCGLView* getInstance();
    static void setMainLayerProvider(MainLayerProvider provider);

    CCGLView() = default;
    ~CCGLView();
    CCGLView(const CCGLView&) = delete;
    CCGLView& operator=(const CCGLView&) = delete;

    CCSize getFrameSize() const { return m_frameSize; }
    /// Drawable size in pixels; lays the logo out again.
    void setFrameSize(const CCSize& size);
    void setScaleFactor(float factor);
    float getScaleFactor() const { return m_scaleFactor; }
    bool isRetina() const { return m_retina; }

    /// glViewport / glScissor with each value truncated to int.
    void setViewPortInPoints(float x, float y, float w, float h);
    void setScissorInPoints(float x, float y, float w, float h);

    // Touches go to the touch dispatcher.
    void handleTouchesBegin(const TouchSet& touches);
    void handleTouchesMove(const TouchSet& touches);
    void handleTouchesEnd(const TouchSet& touches);
    void handleTouchesHover(const TouchSet& touches);
    void handleTouchesWheel(const TouchSet& touches);

    // Logo video.
    void playLogo();
    void layoutLogo();
    bool isLogoPlaying() const;
    void removeLogo();
    std::shared_ptr<CCVideoSprite> getLogo() const { return m_logo; }

    // Login background.
    void setBackgroundVideo(const std::string& path, bool fit);
    const std::string& getBackgroundVideoPath() const { return m_backgroundVideoPath; }
    /// A new background sprite positioned and scaled for the frame; the caller adds it to a node.
    /// A still image shows the login picture of that index ("static/data/login/screen%i.jpg").
    std::shared_ptr<CCVideoSprite> createBackground(bool stillImage, int pictureIndex);
    void layoutBackground(int width, int height);
    bool isBackgroundVideoPlaying() const;
    void pauseBackgroundVideo() {}
    void resumeBackgroundVideo() {}
    void removeBackground();
    std::shared_ptr<CCVideoSprite> getBackground() const { return m_background; }

    /// The on-screen keyboard hook: shown or hidden for a text field, with the keyboard kind the
    /// field asks for. The desktop has no on-screen keyboard.
    void setIMEKeyboardState(bool /*open*/, int /*kind*/ = 0) {}

private:
    bool m_retina = false;
    CCSize m_frameSize;
    float m_scaleFactor = 1.f;
    std::shared_ptr<CCVideoSprite> m_background;
    std::shared_ptr<CCVideoSprite> m_logo;
    std::string m_backgroundVideoPath;
    bool m_fit = false;
    bool m_stillImage = false;
};

}  // namespace cocos2d
