#pragma once
// The base of every object of a location's area map: bots, SWF pictures and statues, regions of
// the location picture, buttons and gathering objects. It knows its area link, its layer (the
// sub-location), its owning map, a content node for its visuals, the action icon floating above
// it, a ring under it, an optional effect video and a tooltip timed on hover; its removal waits
// for the effect video to end. Main thread only.

#include <memory>
#include <string>

#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

class ActionPointer;
class TSWFDefinition;
class AreaMap;
class GUISprite;
class VideoSprite;

/// Clip colour: red, green, blue, alpha in 0..1.
struct MapObjectColour {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
};

class MapObject : public cocos2d::CCNode {
public:
    enum Kind { kBot = 1, kSwf = 2, kRazmap = 3, kButton = 4, kGathering = 5 };

    static constexpr const char* kRingImage = "static/data/gui/location/npcRing.png";
    static constexpr float kTooltipDelay = 0.5f;

    MapObject(int kind, AreaMap* owner);
    ~MapObject() override;

    // ---- node operations ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Shows or hides the node, then clears the hover.
    void setVisible(bool visible) override;
    void draw() override {}
    void update(float dt) override;

    // ---- the family's operations, in slot order ----
    virtual bool isOnPlayerArea();
    virtual void onClipLoaded();
    virtual void placeActionIcon() {}
    virtual void showTooltip();
    virtual void hideTooltip();
    virtual void configure(const std::string& description);
    virtual void updateHover(const cocos2d::CCPoint& point);
    virtual void setSelected(bool on);
    virtual void setHovered(bool on);
    virtual bool hitTest(const cocos2d::CCPoint& /*point*/) { return false; }
    virtual void setStatusIcon(const std::string& name);
    virtual void setQuestIcon(const std::string& name);
    /// Follow icon name and offset (y given downwards); the object is tracked while it has one.
    virtual void setFollowIcon(const std::string& name, float x, float y);
    virtual void setTracked(bool on) { m_tracked = on; }
    virtual void refreshLevelColour() {}
    virtual void activate();
    virtual void deactivate();
    virtual void startRespawn() {}
    virtual void markRemoved();
    virtual bool initFromLink(int linkId, const std::string& description);
    virtual void refreshTint() {}

    // ---- own operations ----
    void refreshActionIcon();
    void lowerHideCount();
    /// Layer 0: the owning map; otherwise the map of the sub-location window when it exists.
    AreaMap* getAreaMap() const;
    void playItemEffect(int itemTplId);
    /// The tooltip title ({"type": "text", "text": text}); the object then has a tooltip.
    void setTooltipText(const std::string& text);
    /// The ring sprite under the object takes the image (made at z 0 on first use).
    void setRingImage(const std::string& path);
    /// "elite" and "boss" rings; any other kind changes nothing.
    void setRing(const std::string& kind);

    // ---- tooltip parameters ----
    /// The tooltip shows a copy of the parameters (has tooltip is left as it is).
    void setTooltipParams(const EventParams& params) { m_tooltipParams = params; }
    void setHasTooltip(bool on) { m_hasTooltip = on; }

    // ---- state ----
    int getHideCount() const { return m_hideCount; }
    int getLinkId() const { return m_linkId; }
    int getLinkOrder() const { return m_linkOrder; }
    int getLayer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    int getKind() const { return m_kind; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    bool isInactive() const { return m_inactive; }
    const std::shared_ptr<cocos2d::CCNode>& getContentNode() const { return m_contentNode; }
    const std::string& getStatusIcon() const { return m_statusIcon; }
    const std::string& getFollowIcon() const { return m_followIcon; }
    const std::string& getQuestIcon() const { return m_questIcon; }
    const cocos2d::CCPoint& getFollowIconOffset() const { return m_followIconOffset; }
    const std::shared_ptr<GUISprite>& getRing() const { return m_ring; }
    bool isRemoved() const { return m_removed; }
    bool isRemoveAfterEffect() const { return m_removeAfterEffect; }
    double getAnimationSpeed() const { return m_animationSpeed; }
    bool isTracked() const { return m_tracked; }
    const std::string& getModuleName() const { return m_moduleName; }
    const MapObjectColour& getTintColour() const { return m_tintColour; }
    const std::shared_ptr<ActionPointer>& getActionIcon() const { return m_actionIcon; }
    const cocos2d::CCPoint& getIconOffset() const { return m_iconOffset; }
    AreaMap* getOwner() const { return m_owner; }
    void setOwner(AreaMap* owner) { m_owner = owner; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool on) { m_locked = on; }
    bool isSmall() const { return m_small; }
    const std::shared_ptr<VideoSprite>& getEffectSprite() const { return m_effectSprite; }
    float getHoverTime() const { return m_hoverTime; }
    const EventParams& getTooltipParams() const { return m_tooltipParams; }
    bool isTooltipShown() const { return m_tooltipShown; }
    bool hasTooltip() const { return m_hasTooltip; }
    int getTooltipId() const { return m_tooltipId; }

protected:
    /// The movie's definition, prepared, when it is loaded already; otherwise null, and when the
    /// movie is not known yet it is read and the object hears the reply on bus 293.
    std::shared_ptr<TSWFDefinition> requestMovie(const std::string& path);
    /// Icon and object shown exactly while the hide count is 0.
    void applyHideCount();

    int m_hideCount = 0;
    int m_linkId = 0;
    int m_linkOrder = 0;
    int m_layer = 0;
    int m_tooltipId = 0;
    int m_kind;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_inactive = true;
    std::shared_ptr<cocos2d::CCNode> m_contentNode;
    bool m_removeAfterEffect = false;
    std::string m_statusIcon;
    std::string m_followIcon;
    cocos2d::CCPoint m_followIconOffset;
    std::shared_ptr<GUISprite> m_ring;
    bool m_removed = false;
    double m_animationSpeed = 1.0;
    bool m_tracked = false;
    std::string m_questIcon;
    std::string m_moduleName;
    MapObjectColour m_tintColour;
    std::shared_ptr<ActionPointer> m_actionIcon;
    cocos2d::CCPoint m_iconOffset;
    AreaMap* m_owner;
    bool m_locked = false;
    bool m_small = false;
    std::shared_ptr<VideoSprite> m_effectSprite;
    float m_hoverTime = 0.f;
    EventParams m_tooltipParams;
    bool m_tooltipShown = false;
    bool m_hasTooltip = false;
};
