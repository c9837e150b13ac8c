#pragma once
// A farm-point group drawn as one SWF picture whose symbol "object" holds one "ridge<place>"
// clip per point; its node tag is the group id. Its points are built each time the picture is
// ready and dropped on deactivation; hits and clicks go to the point under the pointer.

#include <list>
#include <memory>

#include "modules/location/FarmObject.h"

class FarmGroupPointObject;
class TSWFDefinition;

class FarmGroupObject : public FarmObject {
public:
    FarmGroupObject(AreaMap* owner, int groupId);

    /// The picture's load, then the points (once per load).
    void onClipLoaded() override;
    /// The first point hit, in list order, becomes the hovered one.
    bool hitTest(const cocos2d::CCPoint& point) override;
    void setSelected(bool on) override;
    /// Drops the points; the next load builds them again.
    void deactivate() override;
    void onClick(const cocos2d::CCPoint& position) override;
    /// Tracks the group when the template is one of its points.
    void pointAtFarmPoint(const FarmPoint* point) override;

    /// Whether the point hits the animating action icon of one of the group's points (or of its
    /// plant); the first match becomes the hovered point.
    virtual bool hitTestIcons(const cocos2d::CCPoint& point);

    /// Builds the points of the group from the movie definition (the picture's load does it).
    void buildPoints(const std::shared_ptr<TSWFDefinition>& definition);

    const std::list<std::shared_ptr<FarmGroupPointObject>>& getPoints() const { return m_points; }
    const std::shared_ptr<FarmGroupPointObject>& getHovered() const { return m_hovered; }
    /// The movie definition the points are cut from (set by the picture's load).
    void setDefinition(const std::shared_ptr<TSWFDefinition>& definition) { m_definition = definition; }

private:
    std::list<std::shared_ptr<FarmGroupPointObject>> m_points;
    std::shared_ptr<FarmGroupPointObject> m_hovered;
    std::shared_ptr<TSWFDefinition> m_definition;
};
