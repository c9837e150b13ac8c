#pragma once
// The drawn body of one fighter, owned by its Char: the real body (a bot's named body, a person's
// skeleton with its looks and mount, or a dragonform) or, while that is missing, the shared grey
// placeholder ("ghost") figure. Both are battle sprites drawing into one render texture whose
// sprite the node shows. Plays labels after a delay with a follow-up label, reports label ends,
// contact frames, centre points and sound points as events on itself, and shows spell effects
// and charges over the body. Main thread only.

#include <list>
#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "core/events/EventDispatcher.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/nodes/CCNode.h"

namespace cocos2d {
class CCRenderTexture;
}
class VideoSprite;

class ModelMc : public cocos2d::CCNode, public BattleSpriteDelegate, public EventDispatcher {
public:
    /// Events dispatched on the body (not bus ids).
    static constexpr int kLabelEndEvent = 20;      // {"animation": the label that ended}
    static constexpr int kContactEvent = 21;       // {"animation": the current label}
    static constexpr int kAnyLabelEndEvent = 22;   // no parameters
    static constexpr int kCenterPointEvent = 23;   // {"centerPoint": cocos2d::CCPoint}
    static constexpr int kSoundPointEvent = 33;    // {"animation": the label}

    /// Display modes.
    enum Mode { kModeNone = 0, kModeGhostLoading = 1, kModeGhost = 2, kModeMainLoading = 3, kModeMain = 4 };

    /// The name the canvas goes by in scene dumps (it is not registered in the texture cache).
    static constexpr const char* kCanvasName = "BattleSprite";
    static constexpr int kCanvasWidth = 1024;
    static constexpr int kCanvasHeight = 512;

    ModelMc();
    ~ModelMc() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    // BattleSpriteDelegate
    void onAnimationEvent(const std::shared_ptr<BattleSprite>& sprite) override;
    void onFrameMark(const std::shared_ptr<BattleSprite>& sprite) override;
    void onBodyLoaded(const std::shared_ptr<BattleSprite>& sprite, bool success) override;
    void onActionEnd(const std::shared_ptr<BattleSprite>& sprite) override;
    void onCenterPoint(const std::shared_ptr<BattleSprite>& sprite, const cocos2d::CCPoint& centre) override;

    /// Loads the fighter's body; true when a body is shown at once (the real one already in
    /// place, or the placeholder already in place while the real one cannot be had yet).
    bool load(int persId);
    /// Light: stops and forgets the labels and flags. Full: also drops effects, both bodies,
    /// unused cached animation data and the canvas.
    void reset(bool full);
    /// Seconds until the label starts (delayFrames x 1/26), 0 when it started at once. A
    /// non-empty next label replaces the stored one.
    float playLabel(const std::string& label, int delayFrames, const std::string& nextLabel);
    bool hasLabel(const std::string& label) const;
    /// Frame count of the label on the active body; 0 when it lacks it.
    int labelFrameCount(const std::string& label) const;
    /// First frame of the label ("" the label in play) carrying a bit of the mask; -1 when none.
    int frameOfFlag(int mask, const std::string& label) const;
    /// Event 21 with the current label.
    void notifyContact();
    /// Event 33 with the current label, while sound effects are on.
    void notifySound();
    void showEffect(const std::string& name);
    void placeEffect();
    void playCharge(bool mount);
    void clearEffects();
    void showStill(const std::string& label);
    void setMode(int mode);
    void setOpacity(int opacity);
    void setTint(const cocos2d::ccColor3B& colour);
    void setStartFrame(int frame) { m_startFrame = frame; }
    void setEndTrim(int frames) { m_endTrim = frames; }

    bool isBodyReady() const { return m_bodyReady; }
    bool isMainLoaded() const { return m_mainLoaded; }
    int getMode() const { return m_mode; }
    int getPersId() const { return m_persId; }
    int getOpacity() const { return m_opacity; }
    float getDelay() const { return m_delay; }
    bool hasGhostOutline() const { return m_ghostOutline; }
    const cocos2d::ccColor3B& getTint() const { return m_tint; }
    bool hasTint() const { return m_hasTint; }
    const std::string& getCurrentLabel() const { return m_currentLabel; }
    const std::string& getNextLabel() const { return m_nextLabel; }
    /// The label the active body was last told to play or show.
    const std::string& getPlayingLabel() const { return m_playingLabel; }
    const std::string& getEffectName() const { return m_effectName; }
    const std::string& getChargeName() const { return m_chargeName; }
    /// The placeholder path of the last load, without ".tar".
    const std::string& getGhostPath() const { return m_ghostPath; }
    int getEffectOffsetX() const { return m_effectOffsetX; }
    int getEffectOffsetY() const { return m_effectOffsetY; }
    const std::list<std::shared_ptr<VideoSprite>>& getEffects() const { return m_effects; }
    const std::shared_ptr<cocos2d::CCRenderTexture>& getCanvas() const { return m_canvas; }
    const std::shared_ptr<BattleSprite>& getMain() const { return m_main; }
    const std::shared_ptr<BattleSprite>& getGhost() const { return m_ghost; }
    /// The sprite that plays labels: the real body in modes 3 and 4, else the placeholder.
    const std::shared_ptr<BattleSprite>& getActive() const { return m_mode >= kModeMainLoading ? m_main : m_ghost; }

private:
    void prepareCanvas();
    void startLabel();
    /// The real body replaces the placeholder.
    void takeOver();
    /// Plays (more than one frame), shows still (one frame) or, when the sprite lacks the label,
    /// clears the canvas.
    void continueWith(BattleSprite& sprite, const std::string& label);
    /// Loads the placeholder; the mode follows its answer.
    int loadGhost();
    void clearCanvas();
    void applyEffectOffsets(const std::string& label);

    std::shared_ptr<cocos2d::CCRenderTexture> m_canvas;
    std::shared_ptr<BattleSprite> m_main;
    std::shared_ptr<BattleSprite> m_ghost;
    std::list<std::shared_ptr<VideoSprite>> m_effects;
    int m_persId = 0;
    bool m_bodyReady = false;
    bool m_mainLoaded = false;
    std::string m_currentLabel;
    std::string m_nextLabel;
    std::string m_playingLabel;
    std::string m_effectName;
    std::string m_chargeName;
    std::string m_ghostPath;
    int m_effectOffsetX = 0;
    int m_effectOffsetY = 0;
    float m_frameTime = 1.f / 26.f;
    float m_delay = 0.f;
    bool m_ghostOutline = false;
    cocos2d::ccColor3B m_outlineColor = cocos2d::ccBLACK;
    bool m_hasTint = false;
    cocos2d::ccColor3B m_tint = cocos2d::ccWHITE;
    int m_startFrame = 0;
    int m_endTrim = 0;
    int m_opacity = 255;
    unsigned m_blendSource = 770;
    unsigned m_blendDestination = 771;
    int m_mode = kModeNone;
};
