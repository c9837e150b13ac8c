// The map's buttons and the regions cut out of the location picture.
#include <cmath>

#include "effects/swf/TAnimationsManager.h"

#include "core/utils/ServerNumbers.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/hittest/AlphaTestNode.h"
#include "gui/GUIFrameButton.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/MapDescription.h"
#include "modules/location/RazmapObject2.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

/// GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA.
constexpr int kSrcAlpha = 0x0302;
constexpr int kOneMinusSrcAlpha = 0x0303;
/// Left and top edges (GUIWidget alignment).
constexpr std::uint32_t kAlignTopLeft = 20;
/// Centre-x and bottom edge.
constexpr std::uint32_t kAlignIcon = 33;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons

GUIAreaButton::GUIAreaButton(AreaMap* owner)
    : MapObject(kButton, owner), m_button(GUIFrameButton::create()) {}

GUIAreaButton::~GUIAreaButton() = default;

std::string GUIAreaButton::styleFor(const std::string& buttonType) {
    if (buttonType.empty() || buttonType == "GreenHuge" || buttonType == "GreenMini") return "Green";
    if (buttonType == "RedHuge" || buttonType == "RedMini") return "Red";
    return buttonType;
}

bool GUIAreaButton::initFromLink(int linkId, const std::string& description) {
    using namespace MapDescription;
    const AreaLink* link = World::getInstance()->getAreaLink(linkId);
    if (!link) return false;
    MapObject::initFromLink(linkId, description);
    onClipLoaded();
    setPosition(cocos2d::CCPoint(static_cast<float>(intValue(description, "x:")),
                                 -static_cast<float>(intValue(description, "y:"))));
    m_caption = toInt(text(description, "title:")) == 1 ? link->getAreaObjBtnTitle() : link->getTitle();
    m_style = styleFor(text(description, "buttonType:"));
    m_button->setText(m_caption, m_style);
    m_button->setPosition(0, 0, kAlignTopLeft);
    addChild(m_button, 0.f);
    return true;
}

bool GUIAreaButton::hitTest(const cocos2d::CCPoint& point) {
    const cocos2d::CCPoint a = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = nodeToWorld(cocos2d::CCPoint(static_cast<float>(m_button->getWidth()),
                                                            -static_cast<float>(m_button->getHeight())));
    // The map draws its objects itself: their world is the map's node space, where the point is.
    const cocos2d::CCPoint& p = point;
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    return p.x > left && p.x < right && p.y > bottom && p.y < top;
}

void GUIAreaButton::setSelected(bool on) {
    MapObject::setSelected(on);
    m_button->setPressed(on);
}

void GUIAreaButton::setHovered(bool on) {
    MapObject::setHovered(on);
    // The frame button renews its look on each change of its own state: an unchanged pressed
    // state needs no new look.
    if (m_button->isPressed() != on) m_button->setPressed(on);
}

// ---------------------------------------------------------------------------------------------
// Regions

void RazmapObject2::configure(const std::string& description) {
    using namespace MapDescription;
    MapObject::configure(description);
    const std::string status = text(description, "status:");
    if (!status.empty()) setStatusIcon(status);
    const std::string src = text(description, "src:");
    if (!src.empty()) m_frameNumber = toInt(src);
}

bool RazmapObject2::buildFromLocationClip(const std::shared_ptr<TSWFDefinition>& definition) {
    if (!m_contentNode) {
        m_contentNode = cocos2d::CCNode::create();
        m_contentNode->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
        m_contentNode->setPosition(cocos2d::CCPoint(0.f, 0.f));
        addChild(m_contentNode, 1.f);
    }
    if (!definition || !definition->isLoaded() || m_frameNumber <= 0) return false;
    m_definition = definition;
    const std::string name = "object" + std::to_string(m_frameNumber);
    if (m_clip) return true;
    bool played = false;
    m_clip = TSWFPlayer::create(definition, "Loc", "objects", "");
    if (m_clip && m_clip->getAnimation() && m_clip->getAnimation()->gotoLabel(name)) {
        m_clip->setBlendFunc(kSrcAlpha, kOneMinusSrcAlpha);
        const std::shared_ptr<TSWFAnimation> animation = m_clip->getAnimation();
        // The player draws the shown symbol with its registration point at the player's origin;
        // the symbol's frame is the location picture's (y down), so a holder of the picture's size
        // gives the mask the whole picture and the region is cut where the picture shows it.
        const auto stage = animation->getStageSize();
        m_mask = AlphaTestNode::create(static_cast<int>(stage.first), static_cast<int>(stage.second));
        auto holder = cocos2d::CCNode::create();
        holder->setContentSize(cocos2d::CCSize(stage.first, stage.second));
        m_clip->setContentSize(cocos2d::CCSize(0.f, 0.f));
        m_clip->setPosition(cocos2d::CCPoint(0.f, 0.f));
        holder->addChild(m_clip, 0.f);
        m_contentNode->addChild(m_mask, 0.f);
        if (m_clip->playLabel("", 1, false)) {
            // A region is one still frame of the clip.
            animation->stop();
            const auto placement = animation->getPosition();
            setPosition(cocos2d::CCPoint(placement.first, -placement.second));
            played = true;
            MapObject::onClipLoaded();
        }
        m_clip->setButtonState(0);
        m_clip->setVisible(true);
        m_mask->setPosition(cocos2d::CCPoint(0.f, 0.f));
        m_mask->addChild(holder, 0.5f);
        const cocos2d::CCPoint at(getPosition().x + m_iconOffset.x, getPosition().y + m_iconOffset.y);
        m_actionIcon->setPosition(Utils::serverInt(at.x), Utils::serverInt(at.y), kAlignIcon);
        if (m_tracked)
            if (auto gui = World::getInstance()->getMainGUI())
                if (auto area = gui->getAreaMap()) area->focusOn(getPosition());
    } else {
        m_clip.reset();
    }
    refreshTint();
    return played;
}

void RazmapObject2::update(float dt) {
    if (m_clip) m_clip->setTimeScale(static_cast<float>(m_animationSpeed));
    MapObject::update(dt);
}

bool RazmapObject2::hitTest(const cocos2d::CCPoint& point) {
    return m_mask && m_mask->hitTest(point);
}
