#pragma once
// The process-wide owner of the running scene and the frame step: the update pass of the running
// scene, then clearing, the draw pass and the frame-rate count. It also holds the window size in
// points and the GL view, sets up the projection, converts points between view and GL
// coordinates, and pauses drawing while the application is in the background.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCGLView;
class CCScene;
class CCLabelBMFontMultiline;

class CCDirector {
public:
    /// Called by runScene for every non-null scene after its dispatcher registrations; the
    /// application installs it to start the game world when the scene is its main layer.
    using SceneStartedHook = std::function<void(const std::shared_ptr<CCScene>& scene)>;

    /// The one director (a CCDisplayLinkDirector), created and initialised on the first call and
    /// kept until process exit.
    static std::shared_ptr<CCDirector> getInstance();
    static void setSceneStartedHook(SceneStartedHook hook);

    CCDirector() = default;
    virtual ~CCDirector();
    CCDirector(const CCDirector&) = delete;
    CCDirector& operator=(const CCDirector&) = delete;

    virtual bool init();
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    /// One frame with the time step dt (seconds).
    virtual void mainLoop(float dt) = 0;
    virtual float getFrameRate() const { return m_frameRate; }
    virtual void setFrameRate(float rate) { m_frameRate = rate; }

    /// Takes the view's frame size as the window size and sets the GL defaults; the same view
    /// again changes nothing. The view is not owned.
    void setOpenGLView(CCGLView* view);
    CCGLView* getOpenGLView() const { return m_openGLView; }
    void setGLDefaultValues();
    /// 0 two-dimensional (the client's), 1 three-dimensional; other kinds change no GL state.
    void setProjection(int kind);
    int getProjection() const { return m_projection; }
    /// After a window resize: the view's frame size becomes the window size.
    void reshapeProjection();
    bool enableRetinaDisplay(bool on);
    bool isRetinaDisplay() const { return m_retinaEnabled; }

    /// Window size in points; width and height swapped for orientations 2 and 3.
    CCSize getWinSize() const;
    /// Stores the window size in points (tests and the view-less start-up).
    void setWinSize(const CCSize& size) { m_winSize = size; }
    int getOrientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

    CCPoint convertToGL(const CCPoint& viewPoint) const;
    CCPoint convertToUI(const CCPoint& glPoint, bool applyScale) const;

    /// Makes the scene the running scene, registers it with the touch and keypad dispatchers,
    /// reports it through the scene-started hook and starts the animation.
    void runScene(const std::shared_ptr<CCScene>& scene);
    std::shared_ptr<CCScene> getRunningScene() const { return m_runningScene; }

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    double getAnimationInterval() const { return m_animationInterval; }

    /// The next mainLoop tears the director's state down instead of running a frame.
    void requestPurge() { m_purgeRequested = true; }

    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }
    std::shared_ptr<CCLabelBMFontMultiline> getStatsLabel() const { return m_statsLabel; }
    float getDeltaTime() const { return m_deltaTime; }
    std::uint32_t getTotalFrames() const { return m_totalFrames; }

    /// (0, 0, 0, 0) on the desktop; callers act only on positive values.
    CCRect getApplicationRect() const;
    /// Free storage in bytes as the application reports it.
    double getFreeSpace() const;

protected:
    void purge();
    void showStats();

    float m_frameRate = 0.f;
    bool m_purgeRequested = false;
    CCGLView* m_openGLView = nullptr;
    double m_animationInterval = 1.0 / 60;
    double m_oldAnimationInterval = 1.0 / 60;
    bool m_displayStats = false;
    float m_accumDt = 0.f;
    float m_statsWindowTime = 0.f;
    float m_statsFps = 0.f;
    float m_maxFrameTime = 0.f;
    std::shared_ptr<CCLabelBMFontMultiline> m_statsLabel;
    bool m_paused = false;
    std::uint32_t m_frames = 0;
    std::uint32_t m_totalFrames = 0;
    std::shared_ptr<CCScene> m_runningScene;
    float m_deltaTime = 0.f;
    int m_projection = 0;
    CCSize m_winSize;
    int m_orientation = 0;
    bool m_retinaEnabled = false;
};

class CCDisplayLinkDirector : public CCDirector {
public:
    void setAnimationInterval(double seconds) override;
    void stopAnimation() override { m_invalid = true; }
    void startAnimation() override { m_invalid = false; }
    void mainLoop(float dt) override;
    bool isAnimationStopped() const { return m_invalid; }

private:
    bool m_invalid = false;
};

}  // namespace cocos2d
