/*
 * Drives the game one step at a time around a running scene that is swapped through runScene.
 * mainLoop first serves a pending purge, then skips the step if the animation is stopped, updates
 * the scene tree and, unless paused, clears and draws it. setOpenGLView must precede anything that
 * needs the statistics label, because attaching a new view sets the GL defaults and creates it.
 * The stored window size feeds both the projection and the point conversions, so it has to be
 * current before either is used.
 */
#include "engine/director/CCDirector.h"

#include "core/process/TeardownTrace.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/labels/CCLabelBMFontMultiline.h"
#include "engine/nodes/CCKeypadDispatcher.h"
#include "engine/nodes/CCLayer.h"
#include "engine/nodes/CCTouchDispatcher.h"
#include "engine/platform/CCApplication.h"

#include <SDL.h>
#include <cstdio>

namespace cocos2d {

namespace {

// The hook lives in a function-local static, so it is constructed on first use and can be
// installed at any time, even before the director exists.
CCDirector::SceneStartedHook& sceneStartedHook() {
    static CCDirector::SceneStartedHook hook;
    return hook;
}

const char* const kStatsFont = "static/data/font/small_outlined.fnt";

}  // namespace

// The initialiser runs init before any caller sees the object. init must therefore not call
// getInstance itself, since re-entering a static's initialisation is undefined.
std::shared_ptr<CCDirector> CCDirector::getInstance() {
    static const std::shared_ptr<CCDirector> instance = [] {
        std::shared_ptr<CCDirector> director = std::make_shared<CCDisplayLinkDirector>();
        director->init();
        return director;
    }();
    return instance;
}

void CCDirector::setSceneStartedHook(SceneStartedHook hook) {
    sceneStartedHook() = std::move(hook);
}

CCDirector::~CCDirector() {
    // Runs before the members are released, so the trace tells whether a GL context was still
    // current when the scene and the label were about to go.
    Utils::traceTeardown(SDL_GL_GetCurrentContext() ? "CCDirector (GL context current)"
                                                    : "CCDirector (no GL context)");
}

// Can be called again to reset the shared instance. The stopped flag belongs to the derived class
// and the scene hook is a separate static, so both survive. With the view forgotten, passing the
// same view to setOpenGLView counts as new and rebuilds the label.
bool CCDirector::init() {
    m_frameRate = 0.f;
    m_purgeRequested = false;
    m_openGLView = nullptr;
    m_animationInterval = 1.0 / 60;
    m_oldAnimationInterval = 1.0 / 60;
    m_displayStats = false;
    m_accumDt = 0.f;
    m_statsWindowTime = 0.f;
    m_statsFps = 0.f;
    m_maxFrameTime = 0.f;
    m_statsLabel.reset();
    m_paused = false;
    m_frames = 0;
    m_totalFrames = 0;
    m_runningScene.reset();
    m_deltaTime = 0.f;
    m_projection = 0;
    m_winSize = CCSize();
    m_orientation = 0;
    m_retinaEnabled = false;
    return true;
}

void CCDirector::setOpenGLView(CCGLView* view) {
    if (view == m_openGLView) return;
    m_openGLView = view;
    // Must come before setGLDefaultValues, whose setProjection call reads m_winSize. A null view
    // keeps the last size.
    if (view) m_winSize = view->getFrameSize();
    setGLDefaultValues();
}

void CCDirector::setGLDefaultValues() {
    setBlendMode(1);
    glDisable(GL_DEPTH_TEST);
    setProjection(m_projection);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    if (!m_statsLabel) m_statsLabel = CCLabelBMFontMultiline::create("00.0", kStatsFont, 0, 0, false);
}

void CCDirector::setProjection(int kind) {
    CCGLState& state = CCGLState::getInstance();
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    if (kind == 0 || kind == 1) {
        if (m_openGLView) m_openGLView->setViewPortInPoints(0.f, 0.f, w, h);
        state.setMatrixMode(CCGLState::kProjection);
        state.loadIdentity();
        if (kind == 0) {
            // One unit per point with the origin at the bottom left and y upwards, which is why
            // convertToGL flips y.
            state.ortho(0.f, w, 0.f, h, 0.f, 1.f);
            state.setMatrixMode(CCGLState::kModelView);
            state.loadIdentity();
        } else {
            // A zero height, as with a minimised window, would divide by zero, so the aspect falls
            // back to 1.
            state.perspective(60.f, h != 0.f ? w / h : 1.f, 0.5f, 1500.f);
            state.setMatrixMode(CCGLState::kModelView);
            state.loadIdentity();
            // At 60 degrees the visible height is about 1.1547 times the eye distance, so this
            // distance makes the z = 0 plane almost exactly fill the view. For h = 700 the eye is
            // about 605 away and sees about 699 units.
            state.lookAt(w / 2, h / 2, h / 1.1566f, w / 2, h / 2, 0.f, 0.f, 1.f, 0.f);
        }
    }
    // Stored for unknown kinds too, so a later resize repeats the same kind and again leaves the
    // matrices alone.
    m_projection = kind;
}

void CCDirector::reshapeProjection() {
    if (!m_openGLView) return;
    m_winSize = m_openGLView->getFrameSize();
    setProjection(m_projection);
}

bool CCDirector::enableRetinaDisplay(bool on) {
    // Asking for the current state returns that state, so switching off when already off gives
    // false, while an actual switch in either direction gives true.
    if (on == m_retinaEnabled) return on;
    if (!m_openGLView || !m_openGLView->isRetina()) return false;
    m_retinaEnabled = on;
    m_openGLView->setScaleFactor(on ? 2.f : 1.f);
    setProjection(m_projection);
    return true;
}

CCSize CCDirector::getWinSize() const {
    if (m_orientation == 2 || m_orientation == 3) return CCSize(m_winSize.height, m_winSize.width);
    return m_winSize;
}

// The scale comes from the view, not from m_retinaEnabled, and is applied before the flip because
// the window size is not scaled. In a 1000 x 700 window with orientation 0 and scale 1, (100, 50)
// becomes (100, 650).
CCPoint CCDirector::convertToGL(const CCPoint& p) const {
    const float s = (m_openGLView && m_openGLView->isRetina()) ? 2.f : 1.f;
    const float x = p.x * s;
    const float y = p.y * s;
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    switch (m_orientation) {
        case 0:
            return CCPoint(x, H - y);
        case 1:
            return CCPoint(W - x, y);
        case 2:
            return CCPoint(y, x);
        case 3:
            return CCPoint(H - y, W - x);
        default:
            return CCPoint(0.f, 0.f);
    }
}

CCPoint CCDirector::convertToUI(const CCPoint& p, bool applyScale) const {
    const float k = (applyScale && m_openGLView && m_openGLView->isRetina()) ? 0.5f : 1.f;
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    switch (m_orientation) {
        case 0:
            return CCPoint(p.x * k, (H - p.y) * k);
        case 1:
            return CCPoint((W - p.x) * k, p.y * k);
        case 2:
            return CCPoint(p.y * k, p.x * k);
        case 3:
            return CCPoint(W - p.y * k, H - p.x * k);
        default:
            return CCPoint(0.f, 0.f);
    }
}

void CCDirector::runScene(const std::shared_ptr<CCScene>& scene) {
    m_runningScene = scene;
    if (scene) {
        CCTouchDispatcher::getInstance()->addStandardDelegate(scene, 0);
        CCKeypadDispatcher::getInstance()->addDelegate(scene);
        // An empty std::function throws when called, hence the test. The scene is already the
        // running scene when the hook sees it.
        if (const SceneStartedHook& hook = sceneStartedHook()) hook(scene);
    }
    startAnimation();
}

void CCDirector::pause() {
    // A second pause would save 0.25 as the old interval, and resume could then no longer restore
    // the real one.
    if (m_paused) return;
    m_oldAnimationInterval = m_animationInterval;
    setAnimationInterval(0.25);
    m_paused = true;
    if (m_openGLView) m_openGLView->pauseBackgroundVideo();
    purgeFontConfigurations();
}

void CCDirector::resume() {
    if (!m_paused) return;
    setAnimationInterval(m_oldAnimationInterval);
    m_paused = false;
    // The last paused step must not be read as a frame time; getDeltaTime gives 0 until the next
    // mainLoop.
    m_deltaTime = 0.f;
    if (m_openGLView) m_openGLView->resumeBackgroundVideo();
}

CCRect CCDirector::getApplicationRect() const {
    return CCApplication::getScreenMargins();
}

double CCDirector::getFreeSpace() const {
    return CCApplication::getFreeDiskSpace();
}

void CCDirector::purge() {
    auto touches = CCTouchDispatcher::getInstance();
    touches->removeAllDelegates();
    if (m_runningScene) {
        touches->removeDelegate(m_runningScene);
        CCKeypadDispatcher::getInstance()->removeDelegate(m_runningScene);
    }
    m_runningScene.reset();
    stopAnimation();
    m_statsLabel.reset();
    purgeFontConfigurations();
    CCSpriteFrameCache::purge();
    CCTextureCache::purge();
    // The view is not owned, so just the pointer is dropped. Setting the same view later is then
    // treated as new.
    m_openGLView = nullptr;
}

void CCDirector::showStats() {
    const float t = m_deltaTime;
    ++m_frames;
    ++m_totalFrames;
    m_accumDt += t;
    m_statsWindowTime += t;
    if (t > m_maxFrameTime) m_maxFrameTime = t;
    if (m_accumDt > 0.5f) {
        // Average over the window, not the last frame: 30 frames in 0.5 s give 60.
        m_statsFps = m_frameRate = static_cast<float>(m_frames) / m_accumDt;
        m_frames = 0;
        m_accumDt = 0.f;
        if (m_statsLabel) {
            char text[64];
            // The rate is rounded to a whole number and the longest frame is cut to whole
            // milliseconds, so steady 1/60 s frames show "60 (16)".
            std::snprintf(text, sizeof text, "%1.f (%d)", static_cast<double>(m_statsFps),
                          static_cast<int>(m_maxFrameTime * 1000.f));
            m_statsLabel->setString(text);
        }
    }
    // The peak has its own, longer window, so a single slow frame stays visible across several
    // rate updates.
    if (m_statsWindowTime > 5.f) {
        m_statsWindowTime = 0.f;
        m_maxFrameTime = 0.f;
    }
    if (m_statsLabel) m_statsLabel->draw();
}

void CCDisplayLinkDirector::setAnimationInterval(double seconds) {
    m_animationInterval = seconds;
    // A stopped director must stay stopped, so the restart is done just for a running one.
    if (!m_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::mainLoop(float dt) {
    // Checked before the stopped flag, so a purge request is served even while the animation is
    // stopped. purge itself stops it, and later steps do nothing until startAnimation or runScene.
    if (m_purgeRequested) {
        purge();
        m_purgeRequested = false;
        return;
    }
    if (m_invalid) return;
    // Set before the update so that nodes asking getDeltaTime see this step.
    m_deltaTime = dt;
    if (m_runningScene) m_runningScene->updateTree(dt);
    if (m_paused) return;  // a paused director still updates but draws nothing

    // Draws still queued at this point belong before the clear; flushed later, they would land on
    // top of the new picture.
    CCDrawBatch::flushPending();
    glClear(GL_COLOR_BUFFER_BIT);
    CCGLState& state = CCGLState::getInstance();
    state.pushMatrix();
    state.setDefaultBlendFunc();
    if (m_runningScene) m_runningScene->visit();
    CCDrawBatch::flushPending();
    if (m_displayStats) {
        showStats();
    } else {
        // Keeps getFrameRate current with the statistics hidden. m_totalFrames and the longest
        // frame time advance only in showStats.
        ++m_frames;
        m_accumDt += m_deltaTime;
        if (m_accumDt > 0.5f) {
            m_frameRate = static_cast<float>(m_frames) / m_accumDt;
            m_frames = 0;
            m_accumDt = 0.f;
        }
    }
    state.popMatrix();
}

}  // namespace cocos2d
