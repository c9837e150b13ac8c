#pragma once
// The highlight blocks of the tutorial pad: one per tip of "clientTutorialTips". A block points at
// a widget of the main screen (by "targetCode") or at a location link ("area_link_<id>"). The shape
// block cuts a soft hole into the pad's darkening mask, may pulse a copy of its target and show a
// particle effect; the image block shows a picture that bobs or flies towards a point like an
// arrow. The block's description is the tip's "clientData" ("key:value" pairs). Main thread only.

#include <array>
#include <memory>
#include <string>

#include "data/NameKeyedRecords.h"
#include "gui/GUIFrame.h"

class GUILazySprite;
class GUISurfaceSprite;
class MagicEmitter;

/// Fields of a "clientTutorialTips" record.
namespace TutorialTipField {
constexpr int kTitle = 0;
constexpr int kCode = 1;
constexpr int kTargetCode = 2;
constexpr int kTutorialId = 3;
constexpr int kOrder = 4;
constexpr int kPicture = 5;
constexpr int kPictureAngle = 6;
constexpr int kWidth = 7;
constexpr int kHeight = 8;
constexpr int kTargetRelativeX = 9;
constexpr int kTargetRelativeY = 10;
constexpr int kTargetDeltaX = 11;
constexpr int kTargetDeltaY = 12;
constexpr int kClientData = 13;
}  // namespace TutorialTipField

class GUITutorialBaseBlock : public GUIFrame {
public:
    struct Color4 {
        float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    };

    explicit GUITutorialBaseBlock(const TutorialTip& tip);

    /// The widget the block points at: none for a location link; else the first widget of the
    /// main screen named "targetCode" (whole tree), or the main screen itself.
    std::shared_ptr<GUIWidget> findTarget() const;
    virtual bool drawsIntoMask() const { return false; }
    void setMaskColor(float r, float g, float b, float a) { m_maskColor = {r, g, b, a}; }
    void setMaskMode(bool on) { m_maskMode = on; }

    const TutorialTip& getTip() const { return m_tip; }
    int getAreaLinkId() const { return m_areaLinkId; }
    const std::string& getAction() const { return m_action; }
    bool hasGlow() const { return m_glow; }
    const Color4& getGlowColor() const { return m_glowColor; }
    const Color4& getMaskColor() const { return m_maskColor; }
    bool isMaskMode() const { return m_maskMode; }
    float getFadeSize() const { return m_fadeSize; }

    /// The value of the key in the tip's "clientData" ("" when absent).
    std::string dataValue(const char* key) const;
    /// The widget named code under the main screen (whole tree), or the main screen itself.
    static std::shared_ptr<GUIWidget> findTargetByCode(const std::string& code);
    /// The digits right after the first "area_link_" of the text as a number; 0 without them.
    static int numberAfter(const std::string& text, const char* prefix);

protected:
    /// A copy: the block lives while its tutorial shows, over frames in which the table may be
    /// stored again.
    const TutorialTip m_tip;
    int m_areaLinkId = 0;
    std::string m_action;
    bool m_glow = false;
    Color4 m_glowColor{0.1f, 0.3f, 0.9f, 1.f};
    Color4 m_maskColor{0.f, 0.f, 0.f, 0.7f};
    bool m_maskMode = false;
    float m_fadeSize = 40.f;
};

class GUITutorialShapeBlock : public GUITutorialBaseBlock {
public:
    static constexpr const char* kProgram = "tutorial_fade_quad_gradient";
    static constexpr const char* kOutlineProgram = "tutorial_fade_quad_gradient_outline";
    static constexpr const char* kCirclePicture = "static/data/gui/tutorial/tutorial_circle.png";
    static constexpr const char* kRectTileset = "static/data/gui/tutorial/tutorial_shape_";

    explicit GUITutorialShapeBlock(const TutorialTip& tip);
    ~GUITutorialShapeBlock() override;

    bool drawsIntoMask() const override { return true; }
    /// In mask mode only the block's own quad is drawn (its children draw in the normal pass).
    void visit() override;
    void draw() override;
    void update(float dt) override;
    void onOpen() override;

    const std::shared_ptr<GUISurfaceSprite>& getSnapshot() const { return m_snapshot; }
    float getPulsePhase() const { return m_pulsePhase; }
    bool isAnimated() const { return m_animate; }
    const std::shared_ptr<MagicEmitter>& getEffect() const { return m_effect; }

private:
    void placeSnapshot(const std::shared_ptr<GUIWidget>& target);

    std::shared_ptr<GUISurfaceSprite> m_snapshot;
    float m_pulsePhase = 0.f;
    bool m_animate = false;
    bool m_targetFlagged = false;
    std::weak_ptr<GUIWidget> m_flaggedTarget;
    std::shared_ptr<MagicEmitter> m_effect;
};

class GUITutorialSimpleImageBlock : public GUITutorialBaseBlock {
public:
    struct ArrowFrame {
        float fx, fy, scale, alpha;
    };
    static constexpr int kArrowFrames = 119;
    /// The arrow's frames: from the centre (0, 0) to the aimed point (1, 1), growing in and out.
    static const std::array<ArrowFrame, kArrowFrames>& arrowFrames();

    explicit GUITutorialSimpleImageBlock(const TutorialTip& tip);

    void update(float dt) override;
    /// The point an arrow aims at, in the block's space: the target point of the tip named by
    /// "targetName:"; false when there is no such tip.
    bool getTargetPoint(cocos2d::CCPoint& out) const;

    int getAnimMode() const { return m_animMode; }
    const std::shared_ptr<GUILazySprite>& getImage() const { return m_image; }
    const std::shared_ptr<GUILazySprite>& getSpellIcon() const { return m_spellIcon; }
    float getAnimPhase() const { return m_animPhase; }

private:
    std::shared_ptr<GUILazySprite> m_image;
    std::shared_ptr<GUILazySprite> m_spellIcon;
    int m_animMode = 0;
    float m_animPhase = 0.f;
    float m_animSpeed = 360.f;
    float m_animAmplitude = 0.f;
    cocos2d::CCPoint m_endPoint;
    std::string m_targetName;
};
