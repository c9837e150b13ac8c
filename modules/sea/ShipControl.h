#pragma once
// The steering control of the player's ship in the sea battle scene: the wheel of the location
// movie's "ship_control" clip with a left and a right button. A click on a button turns the wheel
// and posts the steering event; the control hides itself once the turn has played out. It is
// opened and closed by the scene. Main thread only.

#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/nodes/CCNode.h"

class ButtonSeaFightObject;
class SelectableObject;
class TSWFDefinition;
class TSWFPlayer;

class ShipControl : public cocos2d::CCNode {
public:
    /// Offset in pixels of the control's hit areas.
    static constexpr int SHIP_CONTROL_AREA_OFFSET = 3;

    explicit ShipControl(const std::shared_ptr<ButtonSeaFightObject>& wheelButton);
    ~ShipControl() override;

    /// Makes the wheel and the two buttons from the location movie, each once.
    void setup(const std::shared_ptr<TSWFDefinition>& definition);
    /// A click on the left or right button turns the wheel and posts the steering event.
    bool handleTouch(const cocos2d::CCPoint& point);
    /// Hides the control when it is open and not turning.
    void hideIfIdle();
    /// Hiding also ends the turn.
    void setVisible(bool visible) override;
    /// An open control hides itself once the wheel's turn has played out.
    void update(float dt) override;

    bool isTurning() const { return m_turning; }
    const std::shared_ptr<TSWFPlayer>& getWheel() const { return m_wheel; }
    const std::shared_ptr<TSWFPlayer>& getLeftButton() const { return m_leftButton; }
    const std::shared_ptr<TSWFPlayer>& getRightButton() const { return m_rightButton; }
    const std::shared_ptr<SelectableObject>& getWheelArea() const { return m_wheelArea; }
    const std::shared_ptr<SelectableObject>& getLeftArea() const { return m_leftArea; }
    const std::shared_ptr<SelectableObject>& getRightArea() const { return m_rightArea; }

private:
    std::shared_ptr<TSWFPlayer> makeButton(const std::string& child);
    std::shared_ptr<SelectableObject> makeArea(const std::shared_ptr<TSWFPlayer>& player, bool circle);
    void turnWheel(const std::string& label);

    cocos2d::CCSize m_size;
    /// The control clip's bounds origin (y downwards), taken with the size.
    cocos2d::CCPoint m_clipOrigin;
    std::shared_ptr<TSWFDefinition> m_definition;
    std::shared_ptr<TSWFPlayer> m_wheel;
    std::shared_ptr<TSWFPlayer> m_leftButton;
    std::shared_ptr<TSWFPlayer> m_rightButton;
    std::shared_ptr<SelectableObject> m_wheelArea;
    std::shared_ptr<SelectableObject> m_leftArea;
    std::shared_ptr<SelectableObject> m_rightArea;
    std::weak_ptr<ButtonSeaFightObject> m_wheelButton;
    bool m_turning = false;
    /// Whether the last makeButton bound its child.
    bool m_childBound = false;
};
