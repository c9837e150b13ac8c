#pragma once
// One point of a farm-point group drawn as one picture; made only by its group. While the
// player grows something on it, a plant (a FarmPointObject) answers its hits and clicks.

#include <memory>

#include "modules/location/FarmObject.h"

struct FarmPoint;
class AlphaTestNode;
class FarmPointObject;
class TSWFDefinition;

class FarmGroupPointObject : public FarmObject {
public:
    FarmGroupPointObject(AreaMap* owner, const FarmPoint* point);
    ~FarmGroupPointObject() override;

    /// The plant's hit test while one grows, else the farm object's.
    bool hitTest(const cocos2d::CCPoint& point) override;
    /// The plant takes the value; only the flag is kept.
    void setSelected(bool on) override;
    void onClick(const cocos2d::CCPoint& position) override;
    void onFarmDataChanged() override { refresh(); }
    void onFarmPointChanged() override { refresh(); }

    /// Places the point at the group's position and cuts its "ridge<place>" clip out of the
    /// group's movie; then refreshes it.
    void setupRidge(const cocos2d::CCPoint& position, const std::shared_ptr<TSWFDefinition>& definition);
    /// The plant, the icon and the tooltip from the player's record of the point.
    void refresh();

    /// The point, as the table holds it now (its id is kept: the table may be stored again while
    /// the location shows).
    const FarmPoint* getFarmPoint() const;
    const std::shared_ptr<FarmPointObject>& getPlant() const { return m_plant; }
    const std::shared_ptr<TSWFPlayer>& getRidge() const { return m_ridge; }
    /// The hit mask (tests may set one).
    void setMask(const std::shared_ptr<AlphaTestNode>& mask) { m_mask = mask; }

private:
    std::shared_ptr<FarmPointObject> m_plant;
    bool m_hasPoint;
    std::shared_ptr<TSWFDefinition> m_definition;
    std::shared_ptr<TSWFPlayer> m_ridge;
    std::shared_ptr<AlphaTestNode> m_mask;
};
