#pragma once
// The scene node of one figure built from body files (an arena fighter, or the same figure in a
// window). Its owner describes the figure (a named body, a dragonform or a character), the body
// manager fills the sprite's skeleton, and once the skeleton reports ready (bus event 292) the
// sprite plays the skeleton's actions at 26 steps a second: one layer node per part slot, dressed
// with sprites of the bound frames, tinted by hair colour and skin tint. Record flags notify the
// delegate and place an attached frame-sequence video. Draws itself with its origin at the
// bottom centre of a 1024 x 512 box, or into a render target when a step is rebuilt.
// Main thread only.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "engine/base/CCEngineTypes.h"
#include "engine/nodes/CCNode.h"
#include "user/UserLooks.h"

namespace cocos2d {
class CCRenderTexture;
}
class BattleSprite;
class Skeleton;
class VideoSprite;

/// What a battle sprite reports. A delegate that dies before its sprite sets the sprite's
/// delegate to null in its destructor; deferred calls read the delegate when they run.
class BattleSpriteDelegate {
public:
    virtual ~BattleSpriteDelegate() = default;
    /// A shown record has flag 0x02.
    virtual void onAnimationEvent(const std::shared_ptr<BattleSprite>& sprite) = 0;
    /// A shown record has flag 0x20.
    virtual void onFrameMark(const std::shared_ptr<BattleSprite>& sprite) = 0;
    /// The skeleton reported ready or failed.
    virtual void onBodyLoaded(const std::shared_ptr<BattleSprite>& sprite, bool success) = 0;
    /// The last step of the action was shown.
    virtual void onActionEnd(const std::shared_ptr<BattleSprite>& sprite) = 0;
    /// A shown record has flag 0x08 (the centre's x is minus the record's x).
    virtual void onCenterPoint(const std::shared_ptr<BattleSprite>& sprite,
                               const cocos2d::CCPoint& centre) = 0;
};

class BattleSprite : public cocos2d::CCNode {
public:
    enum State { kLoading = 0, kFailed = 1, kReady = 2 };

    static std::shared_ptr<BattleSprite> create();

    BattleSprite();
    ~BattleSprite() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void draw() override;
    void update(float dt) override;

    // Setup. Each returns 0 when the description equals the one last set (nothing is loaded
    // again), 1 when no file had to be read, 2 while body files are read; in 1 and 2 the sprite
    // is in state 0 until bus event 292 arrives.
    int setBody(const std::string& path, std::shared_ptr<cocos2d::CCRenderTexture> target);
    int setDragonform(int botTplId, const std::map<int, int>& items,
                      std::shared_ptr<cocos2d::CCRenderTexture> target);
    int setCharacter(int gender, const UserLooks& looks, const std::map<int, int>& items,
                     const std::string& skeletonFile, std::shared_ptr<cocos2d::CCRenderTexture> target);
    void setDelegate(BattleSpriteDelegate* delegate) { m_delegate = delegate; }
    BattleSpriteDelegate* getDelegate() const { return m_delegate; }
    void setDrawOffset(int x, int y) {
        m_drawOffsetX = x;
        m_drawOffsetY = y;
    }
    void setRenderTarget(std::shared_ptr<cocos2d::CCRenderTexture> target);
    /// Attach mode off, no render target, reset to state 0.
    void clear();

    // Playing.
    /// True when the action plays now; asked while loading it starts when the body is ready.
    bool playAction(const std::string& name, int start, int cut);
    /// Step 0 of the action as a still picture.
    void showAction(const std::string& name);
    bool isFinished() const { return m_step >= m_stepCount - m_stepsCut; }
    bool hasAction(const std::string& name) const;
    const SkeletonAnimation::StepMap* findAction(const std::string& name) const;
    /// The first step (from 0) of the named action (the current one for "") holding a record
    /// with any of the flags; -1 when none.
    int findStepWithFlags(int flags, const std::string& name) const;
    void playVideo(const std::string& name, const cocos2d::ccColor3B& tint, bool attach);
    void stopVideo();

    int getState() const { return m_state; }
    int getStep() const { return m_step; }
    int getStepCount() const { return m_stepCount; }
    int getStepsCut() const { return m_stepsCut; }
    const cocos2d::CCPoint& getCenterPoint() const { return m_centerPoint; }
    const std::shared_ptr<Skeleton>& getSkeleton() const { return m_skeleton; }
    const std::shared_ptr<VideoSprite>& getVideo() const { return m_video; }
    const std::vector<std::shared_ptr<cocos2d::CCNode>>& getLayers() const { return m_layers; }
    const cocos2d::ccColor3B& getHairColor() const { return m_hairColor; }
    const cocos2d::ccColor3B& getSkinTint() const { return m_skinTint; }
    bool isUiVariant() const { return m_uiVariant; }
    std::size_t getTimerCount() const { return m_timers.size(); }

private:
    struct Timer {
        float delay;
        std::function<void()> call;
    };

    void reset(int state);
    /// The unchanged-description part of the setups.
    /// A new description: the variant flags and the target dropped, the sprite back to loading.
    void startDescription();
    void keepDescription(std::shared_ptr<cocos2d::CCRenderTexture> target);
    void subscribe();
    void buildLayers(const std::string& name);
    void showStep(int step, bool fireFlags, bool rebuild);
    void advanceStep(bool rebuild);
    void applyFrame(cocos2d::CCNode& node, const SkeletonFrame& record) const;
    void placeVideo(const std::shared_ptr<cocos2d::CCNode>& node, bool anchorTopLeft);
    void giveCarry() const;
    std::shared_ptr<BattleSprite> self();

    int m_state = kLoading;
    int m_drawOffsetX = 0;
    int m_drawOffsetY = 0;
    int m_step = 0;
    int m_stepsCut = 0;
    int m_stepCount = 0;
    float m_elapsed = 0.f;
    float m_stepDuration = 1.f / 26.f;
    cocos2d::CCPoint m_centerPoint;
    bool m_videoAttach = false;
    bool m_playPending = false;
    std::string m_actionName;
    std::shared_ptr<cocos2d::CCRenderTexture> m_renderTarget;
    std::shared_ptr<Skeleton> m_skeleton;
    const SkeletonAnimation::StepMap* m_action = nullptr;
    std::vector<std::shared_ptr<cocos2d::CCNode>> m_layers;
    cocos2d::ccBlendFunc m_blendFunc;
    std::shared_ptr<VideoSprite> m_video;
    std::string m_bodyName;
    std::string m_skeletonFile;
    int m_botTplId = 0;
    std::map<int, int> m_items;
    UserLooks m_looks;
    int m_gender = 0;
    bool m_uiVariant = false;
    cocos2d::ccColor3B m_hairColor;
    cocos2d::ccColor3B m_skinTint;
    BattleSpriteDelegate* m_delegate = nullptr;
    std::list<Timer> m_timers;
};
