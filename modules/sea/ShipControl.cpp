/*
 * Builds a wheel and two buttons as three players of one control clip, each narrowed to a child,
 * and gives each a hit area. Making a part leaves measurements in members that making its area
 * reads, so the two steps must run back to back. A click on a side area rebinds the wheel to the
 * matching turn, marks the control as turning and posts the direction. The per-frame update then
 * hides the control when the wheel's clip has finished.
 */
#include "modules/sea/ShipControl.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "modules/sea/SeaFightObjects.h"
#include "modules/sea/SelectableObject.h"

namespace {

constexpr const char* kControlPath = "Loc.bg.ship_control";

void setButtonState(const std::shared_ptr<TSWFPlayer>& button, int state) {
    if (button) button->setButtonState(state);
}

}  // namespace

ShipControl::ShipControl(const std::shared_ptr<ButtonSeaFightObject>& wheelButton) : m_wheelButton(wheelButton) {}

ShipControl::~ShipControl() = default;

// Each part has its own guard, so a later call builds only the parts still missing.
void ShipControl::setup(const std::shared_ptr<TSWFDefinition>& definition) {
    m_definition = definition;
    if (!m_wheel) {
        m_wheel = makeButton("wheel");
        if (m_wheel) {
            setContentSize(m_size);
            m_wheelArea = makeArea(m_wheel, false);
        }
    }
    if (!m_leftButton) {
        m_leftButton = makeButton("button_left");
        if (m_leftButton) m_leftArea = makeArea(m_leftButton, true);
    }
    if (!m_rightButton) {
        m_rightButton = makeButton("button_right");
        if (m_rightButton) m_rightArea = makeArea(m_rightButton, true);
    }
}

std::shared_ptr<SelectableObject> ShipControl::makeArea(const std::shared_ptr<TSWFPlayer>& player, bool circle) {
    auto area = std::make_shared<SelectableObject>();
    addChild(area, 0.f);
    // The control clip's top left corner lies at (offset, offset + height). The kit draws a bound
    // child around the stage centre, not at its place in the control clip, so each area is
    // moved by that place: to the child's origin for a circle, to its top left corner for a mask.
    const float offset = static_cast<float>(SHIP_CONTROL_AREA_OFFSET);
    // With offset 3, clip origin (-50, -20), height 40 and a child placed at (10, 5), a circle
    // area lands at (63, 18); a child origin of (-8, -6) moves a mask area to (55, 24).
    cocos2d::CCPoint position(offset - m_clipOrigin.x, offset + m_size.height + m_clipOrigin.y);
    if (const auto animation = player->getAnimation()) {
        if (m_childBound) {
            const auto place = animation->getPosition();
            position.x += place.first;
            position.y -= place.second;
            if (!circle) {
                const auto origin = animation->getOffset();
                position.x += origin.first;
                position.y -= origin.second;
            }
        }
    }
    // Parent and position must be set first: the area's set-up reads the parent's scale and fixes
    // its world centre, so a later move would leave a circle's hit zone behind.
    area->setPosition(position);
    area->setup(player, circle);
    return area;
}

std::shared_ptr<TSWFPlayer> ShipControl::makeButton(const std::string& child) {
    m_childBound = false;
    std::shared_ptr<TSWFPlayer> player = TSWFButtonPlayer::create(m_definition, kControlPath);
    if (!player) return nullptr;
    const auto animation = player->getAnimation();
    if (animation && animation->gotoLabel("idle")) {
        // Size and origin belong to the whole control clip, so they are read before the child is
        // attached.
        const auto size = player->getSize();
        m_size = cocos2d::CCSize(size.first, size.second);
        const auto origin = animation->getOffset();
        m_clipOrigin = cocos2d::CCPoint(origin.first, origin.second);
        if (animation->attachChild(child, true)) {
            m_childBound = true;
            animation->play();
            player->play();
        }
    }
    return player;
}

void ShipControl::turnWheel(const std::string& label) {
    if (!m_wheel) return;
    const auto animation = m_wheel->getAnimation();
    // The wheel's player was narrowed to its child, so the whole clip is bound again to reach the
    // label, then narrowed once more. The first failing step ends the chain and nothing restarts.
    if (animation && animation->attachSymbol(kControlPath) && animation->gotoLabel(label) &&
        animation->attachChild("wheel", true)) {
        m_wheel->setLoop(0);
        animation->restart();
    }
}

bool ShipControl::handleTouch(const cocos2d::CCPoint& point) {
    int way = 0;
    // Left is tested first and wins where the areas overlap. A miss on both puts both buttons back
    // to state 0 and leaves the click unhandled.
    if (m_leftArea && m_leftArea->hitTest(point)) {
        setButtonState(m_leftButton, 1);
        turnWheel("left");
        setButtonState(m_rightButton, 0);
        way = 1;
    } else {
        setButtonState(m_leftButton, 0);
        if (!m_rightArea || !m_rightArea->hitTest(point)) {
            setButtonState(m_rightButton, 0);
            return false;
        }
        setButtonState(m_rightButton, 1);
        turnWheel("right");
        way = -1;
    }
    m_turning = true;
    if (m_wheel) m_wheel->play();
    if (auto button = m_wheelButton.lock()) button->setActive(false);
    EventParams params;
    params["way"] = way;
    Model::getInstance()->post(BusEvent::kSeaTurnClicked, params);
    return true;
}

void ShipControl::hideIfIdle() {
    if (isVisible() && !m_turning) setVisible(false);
}

void ShipControl::setVisible(bool visible) {
    cocos2d::CCNode::setVisible(visible);
    // Clearing the flag here covers every way of hiding, so a reopened control starts out idle for
    // hideIfIdle.
    if (!visible) m_turning = false;
}

void ShipControl::update(float /*dt*/) {
    if (!isVisible() || !m_wheel) return;
    const auto animation = m_wheel->getAnimation();
    if (animation && animation->isFinished()) setVisible(false);
}
