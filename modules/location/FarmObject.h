#pragma once
// The common part of the SWF-drawn gathering objects (kind 5): they follow the player's farm
// data on the bus (141 and 151: all of it; 142: one point, the one whose id is the node tag).

#include <memory>
#include <string>
#include <vector>

#include "modules/location/CommonFarmObject.h"
#include "modules/location/SwfObject2.h"

class TSWFPlayer;

class FarmObject : public SwfObject2, public CommonFarmObject {
public:
    FarmObject(AreaMap* owner, int tag);

    /// 141 and 151: onFarmDataChanged; 142 for the tag: onFarmPointChanged; then the SWF object's.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// The SWF object's hit test; the hover follows the result.
    bool hitTest(const cocos2d::CCPoint& point) override;

    /// The player's farm data as a whole changed.
    virtual void onFarmDataChanged() {}
    /// The object's own farm point changed.
    virtual void onFarmPointChanged() {}

    /// The action icon is stopped, hidden and taken off the area map.
    void hideActionIcon();
    /// The player of the clip "selector" (none until the picture has one).
    virtual std::shared_ptr<TSWFPlayer> getSelectorClip() const { return m_selectorClip; }
    void setSelectorClip(const std::shared_ptr<TSWFPlayer>& clip) { m_selectorClip = clip; }
    /// The clip "obj"; tests and the picture loader set it.
    void setClip(const std::shared_ptr<TSWFPlayer>& clip) { m_clip = clip; }
    /// The "areaObjects" template the picture is drawn from.
    int getPictureId() const { return m_pictureId; }
    void setPictureId(int id) { m_pictureId = id; }
    /// The description scale of the picture.
    float getPictureScale() const { return m_pictureScale; }
    void setPictureScale(float scale) { m_pictureScale = scale; }

    /// The content node, made on first use.
    const std::shared_ptr<cocos2d::CCNode>& ensureContentNode();
    /// Shows the label on the clip "obj" (looping, from a random frame): the selector follows and
    /// the icon is placed; a label the clip lacks restarts the clip and hides the icon. True when
    /// the clip has the label.
    bool showLabel(const std::string& label);

    /// The tooltip parameters {"type": "profArea", "farmPointIds": ids}, tooltip on.
    void setProfAreaTooltip(const std::vector<int>& farmPointIds);

protected:
    /// Moves the action icon after a label was shown (FarmSingleObject's placement).
    virtual void placeFarmIconAfterLabel() {}

    std::shared_ptr<TSWFPlayer> m_selectorClip;
    int m_pictureId = 0;
    float m_pictureScale = 1.f;
};
