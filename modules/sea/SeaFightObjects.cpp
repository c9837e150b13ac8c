/*
 * Builds the clickable parts of the sea-fight scene from one SWF definition: simple objects,
 * shields, guns, buttons and holes. Each part places itself from its animation's own position and
 * changes its look through setState, which binds the animation to a symbol, a label and a child.
 * The mark over a part is not its child but the frame's, so it is placed, hidden and removed
 * separately. A touch is tested against the mark and, where there is one, the part's outline;
 * buttons and holes then report the click on the bus. Shields also need update called, as it ends
 * their reflection.
 */
#include "modules/sea/SeaFightObjects.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "gui/GUIFrame.h"
#include "gui/GUISprite.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/sea/SelectableObject.h"

namespace {

constexpr const char* kIconFolder = "static/data/gui/follow/";
constexpr const char* kRecommendationIcon = "static/data/gui/follow/seaRecommentIcon.png";
constexpr const char* kRepairHintPath = "Loc.bg.repair_hint";
constexpr const char* kShipFirePath = "Loc.bg.fire_ship";
constexpr const char* kSailFirePath = "Loc.bg.fire_parus";
// Flag 1 centres the icon on x with its bottom edge at y; 32 is kept with the position.
constexpr std::uint32_t kIconAlignment = 33;

// A kind "Hole" would give "static/data/gui/follow/seaHoleIcon.png".
std::string kindImage(const std::string& kind) {
    return std::string(kIconFolder) + "sea" + kind + "Icon.png";
}

/// Binds the animation to the path, goes to the label and binds to the child; true when all three
/// succeed.
bool rebind(const std::shared_ptr<TSWFPlayer>& player, const std::string& path, const std::string& label,
            const std::string& child, bool runClasses) {
    // The steps stop at the first failure and are not undone: with a missing label the animation
    // stays bound to the path but not to the child.
    if (!player) return false;
    const auto animation = player->getAnimation();
    return animation && animation->attachSymbol(path) && animation->gotoLabel(label) &&
           animation->attachChild(child, runClasses);
}

// Has no null checks, so call it only after rebind has returned true for the same player.
void startPlaying(const std::shared_ptr<TSWFPlayer>& player, bool loop) {
    player->setLoop(loop ? 1 : 0);
    player->getAnimation()->play();
    player->play();
}

// The length of the matrix's first column, negative when the determinant is: a = -2, d = 3, b = c
// = 0 gives a length of 2 and a determinant of -6, so -2.
float matrixScaleX(const gameswf::matrix& m) {
    const float a = m.m_[0][0], b = m.m_[0][1], c = m.m_[1][0], d = m.m_[1][1];
    const float s = std::sqrt(a * a + c * c);
    return a * d - c * b < 0 ? -s : s;
}

// Takes no sign, because a mirroring is already counted in the x scale: a = 2, d = -3 reads as -2
// and 3.
float matrixScaleY(const gameswf::matrix& m) {
    const float b = m.m_[0][1], d = m.m_[1][1];
    return std::sqrt(b * b + d * d);
}

}  // namespace

// ---- CommonSeaFightObject ----

CommonSeaFightObject::CommonSeaFightObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition)
    : m_definition(definition), m_frame(frame) {
    // The icon exists even without a frame, so the other methods use it unchecked; it starts
    // hidden and deaf to clicks until setActive(true).
    m_icon = ActionPointer::create(2, 1.0f);
    m_icon->setLayoutIgnored(true);
    if (m_frame) {
        m_icon->setTarget(m_frame, 0);
        m_frame->addChild(m_icon, 0.f, 0);
    }
    m_icon->setInteractive(false);
    m_icon->stopAnimation();
    m_icon->setVisible(false);
}

// Destroying this object would leave the icon in the frame, so it is taken off here; the frame
// must therefore still exist at this point.
CommonSeaFightObject::~CommonSeaFightObject() {
    if (m_frame && m_icon) m_frame->removeChild(m_icon, true);
}

// The point is in the frame's coordinates, the space the icon's box lies in. An icon that is not
// interactive takes no click, whatever is drawn.
bool CommonSeaFightObject::iconHit(const cocos2d::CCPoint& point) const {
    if (!m_icon || !m_icon->isInteractive()) return false;
    if (m_icon->getBoundingBox().containsPoint(point)) return true;
    if (!m_frame || !m_icon->isVisible()) return false;
    // The mark as drawn: the arrow bobs above the pointer's own box and carries a picture wider
    // than itself; a click on either is a click on the mark.
    for (const std::shared_ptr<GUISprite>& sprite : {m_icon->getArrow(), m_icon->getIcon()}) {
        if (!sprite || !sprite->isVisible()) continue;
        const cocos2d::CCSize size = sprite->getContentSize();
        if (size.width <= 0.f || size.height <= 0.f) continue;
        // Two opposite corners are carried through world space into the frame's. A mirrored sprite
        // swaps them, hence the min and max below: a.x = 50 and b.x = 10 still cover 10 to 50.
        const cocos2d::CCPoint a = m_frame->worldToNode(sprite->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)));
        const cocos2d::CCPoint b = m_frame->worldToNode(sprite->nodeToWorld(cocos2d::CCPoint(size.width, size.height)));
        if (point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
            point.y <= std::max(a.y, b.y))
            return true;
    }
    return false;
}

bool CommonSeaFightObject::handleTouch(const cocos2d::CCPoint& point) {
    return iconHit(point);
}

void CommonSeaFightObject::setActive(bool active) {
    m_active = active;
    if (active)
        showIcon();
    else
        hideIcon();
}

void CommonSeaFightObject::setState(const std::string& state, bool /*loop*/) {
    m_state = state;
}

// Replaces a recommendation picture too, but the icon on screen changes only at the next showIcon.
void CommonSeaFightObject::setIconKind(const std::string& kind) {
    m_iconKind = kind;
    m_iconImage = kindImage(kind);
}

// Hiding this node does not hide the icon, which belongs to the frame. m_active is left alone, so
// showing the object again brings back the icon it had.
void CommonSeaFightObject::setShown(bool shown) {
    setVisible(shown);
    if (shown)
        setActive(m_active);
    else
        hideIcon();
}

void CommonSeaFightObject::showIcon() {
    m_icon->setIcon(m_iconImage);
    m_icon->setInteractive(true);
    m_icon->startAnimation();
    m_icon->setVisible(true);
}

void CommonSeaFightObject::hideIcon() {
    m_icon->setInteractive(false);
    m_icon->stopAnimation();
    m_icon->setVisible(false);
}

// The picture is stored even while the object is inactive, and then appears when it is next
// activated.
void CommonSeaFightObject::showRecommendation() {
    m_iconImage = kRecommendationIcon;
    if (m_active) showIcon();
}

void CommonSeaFightObject::clearRecommendation() {
    // Without this test an empty kind would build the path of a "seaIcon.png".
    m_iconImage = m_iconKind.empty() ? std::string() : kindImage(m_iconKind);
    if (m_active) showIcon();
}

// ---- SimpleSeaFightObject ----

SimpleSeaFightObject::SimpleSeaFightObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition,
                                           const std::string& path, const std::string& initialState)
    : CommonSeaFightObject(frame, definition), m_path(path) {
    // Each early return below leaves m_selectable null and the icon unplaced, which is why
    // handleTouch tests m_selectable.
    m_player = TSWFPlayer::create(definition, path);
    if (!m_player) return;
    const auto animation = m_player->getAnimation();
    if (!animation->gotoLabel(initialState)) return;
    // Must be read before attachChild, which moves the animation on to the child; the child's own
    // position is then added. SWF's y grows downwards and cocos2d's upwards, hence the minus:
    // (100, 50) and (10, 5) give (110, -55).
    const auto a = animation->getPosition();
    if (!animation->attachChild("obj", false)) return;
    const auto b = animation->getPosition();
    setPosition(cocos2d::CCPoint(a.first + b.first, -(a.second + b.second)));
    setScaleX(animation->getScaleX());
    setScaleY(animation->getScaleY());
    animation->play();
    m_player->play();
    const auto size = animation->getSize();
    // This node already carries the position, so the player sits at its origin; otherwise the
    // offset would count twice.
    m_player->setPosition(cocos2d::CCPoint(0.f, 0.f));
    m_selectable = std::make_shared<SelectableObject>();
    addChild(m_selectable, 0.f);
    m_selectable->setup(m_player, true);
    const cocos2d::CCPoint& centre = m_selectable->getCentre();
    // The icon's bottom edge goes to the top of the picture: a centre at y = -120 and a height of
    // 60 give -90.
    m_icon->setPosition(Utils::serverInt(centre.x), Utils::serverInt(centre.y + size.second * 0.5f),
                        kIconAlignment);
}

SimpleSeaFightObject::~SimpleSeaFightObject() = default;

// Starts over from m_path because the last state left the animation bound to "obj". The state's
// name is stored even if the binding fails, in which case nothing is started.
void SimpleSeaFightObject::setState(const std::string& state, bool loop) {
    m_state = state;
    if (rebind(m_player, m_path, state, "obj", false)) startPlaying(m_player, loop);
}

bool SimpleSeaFightObject::handleTouch(const cocos2d::CCPoint& point) {
    const bool hit = iconHit(point) || (m_selectable && m_selectable->hitTest(point));
    if (!hit) return false;
    // The hit plays once and also becomes the object's state, so the former state's name is gone.
    setState("impact_1", false);
    return true;
}

// ---- ShieldObject ----

ShieldObject::ShieldObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition,
                           const std::string& path)
    : SimpleSeaFightObject(frame, definition, path, "active") {
    // The base was built with "active" so that position and outline are measured from that label;
    // only then does the shield switch to its "empty" start.
    m_on = false;
    setState("empty", false);
    m_reflectTimer.setOnFinished([this] {
        m_on = true;
        setState("active", false);
    });
}

// The timer runs against an end moment in server time, so dt is not needed, but without these
// calls a reflection would not end.
void ShieldObject::update(float /*dt*/) {
    m_reflectTimer.update();
}

void ShieldObject::activate() {
    m_on = true;
    setState("active", false);
}

void ShieldObject::deactivate() {
    m_on = false;
    setState("empty", false);
}

void ShieldObject::reflect(bool stay) {
    setState("reflect", false);
    // With stay set, or with the shield off, no timer starts and "reflect" remains until another
    // call changes the state.
    if (stay || !m_on) return;
    m_reflectTimer.start(Utils::serverTime() + kReflectSeconds);
}

// ---- PlayerGunObject ----

PlayerGunObject::PlayerGunObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, int index)
    : CommonSeaFightObject(frame, definition) {
    // Index 2 gives "Loc.bg.player_gun_2" here and "Loc.bg_bottom.player_gun_2" for the lower
    // part.
    m_upper = std::make_shared<SimpleSeaFightObject>(frame, definition,
                                                     "Loc.bg.player_gun_" + std::to_string(index), "idle");
    addChild(m_upper, 1.f);
    m_lowerPath = "Loc.bg_bottom.player_gun_" + std::to_string(index);
    m_lower = TSWFPlayer::create(definition, m_lowerPath);
    // The lower part is a bare player, so the scale and position that SimpleSeaFightObject takes
    // over by itself are copied by hand. It is not started until the first setState.
    if (m_lower) {
        const auto animation = m_lower->getAnimation();
        m_lower->setScaleX(m_lower->getScaleX() * animation->getScaleX());
        m_lower->setScaleY(m_lower->getScaleY() * animation->getScaleY());
        m_lower->setLoop(0);
        const auto position = animation->getPosition();
        m_lower->setPosition(cocos2d::CCPoint(position.first, -position.second));
        addChild(m_lower, 1.f);
    }
}

PlayerGunObject::~PlayerGunObject() = default;

bool PlayerGunObject::handleTouch(const cocos2d::CCPoint& point) {
    // The upper part answers for the whole gun, and a hit puts it alone into "impact_1"; the lower
    // part and the gun's own m_state stay as they were.
    return m_upper ? m_upper->handleTouch(point) : false;
}

void PlayerGunObject::setState(const std::string& state, bool loop) {
    m_state = state;
    if (m_upper) m_upper->setState(state, loop);
    // A label missing in one part does not keep the other from changing.
    if (rebind(m_lower, m_lowerPath, state, "obj", false)) startPlaying(m_lower, loop);
}

// ---- ButtonSeaFightObject ----

ButtonSeaFightObject::ButtonSeaFightObject(int kind, GUIFrame* frame,
                                           const std::shared_ptr<TSWFDefinition>& definition, int id,
                                           const std::string& path, bool measurePressed,
                                           const cocos2d::CCPoint& position)
    : CommonSeaFightObject(frame, definition), m_kind(kind), m_id(id) {
    m_player = TSWFButtonPlayer::create(definition, path);
    if (!m_player) return;
    const auto animation = m_player->getAnimation();
    setScaleX(animation->getScaleX());
    setScaleY(animation->getScaleY());
    animation->play();
    m_player->play();
    cocos2d::CCPoint p = position;
    // (0, 0) stands for "no position given" and takes the animation's own, so a button cannot be
    // put exactly there through this argument.
    if (p.x == 0.f && p.y == 0.f) {
        const auto own = animation->getPosition();
        p = cocos2d::CCPoint(own.first, own.second);
    }
    // p keeps y growing downwards; the sign turns only here and in the icon's formula.
    setPosition(cocos2d::CCPoint(p.x, -p.y));
    m_selectable = std::make_shared<SelectableObject>();
    addChild(m_selectable, 0.f);
    // State 1 must be set before the size and the outline are taken, and state 0 comes back only
    // after setup.
    if (measurePressed) m_player->setButtonState(1);
    const auto size = m_player->getSize();
    // Half the height above the button's position: p.y = 80 and a height of 60 give 30 - 80 = -50,
    // against the node's -80.
    m_icon->setPosition(Utils::serverInt(p.x), Utils::serverInt(size.second / 2 - p.y), kIconAlignment);
    m_player->setVisible(true);
    m_selectable->setup(m_player, true);
    if (measurePressed) m_player->setButtonState(0);
}

ButtonSeaFightObject::~ButtonSeaFightObject() = default;

bool ButtonSeaFightObject::handleTouch(const cocos2d::CCPoint& point) {
    const bool hit = iconHit(point) || (m_selectable && m_selectable->hitTest(point));
    if (!hit) return false;
    // Other kinds, or a button without a frame, still swallow the touch but post nothing.
    if ((m_kind == kShieldButton || m_kind == kTarget) && m_frame) {
        // The event carries the button's position in world coordinates, cut to whole numbers, and
        // not the point touched. A shield button with id 3 sends "shieldId" = 3 with "x" and "y".
        const cocos2d::CCPoint world = m_frame->nodeToWorld(getPosition());
        EventParams params;
        params[m_kind == kShieldButton ? "shieldId" : "targetId"] = m_id;
        params["x"] = static_cast<int>(world.x);
        params["y"] = static_cast<int>(world.y);
        Model::getInstance()->post(m_kind == kShieldButton ? BusEvent::kSeaShieldClicked : BusEvent::kSeaTargetClicked,
                                   params);
    }
    return true;
}

// ---- HoleObject ----

HoleObject::HoleObject(GUIFrame* frame, const std::shared_ptr<TSWFDefinition>& definition, int index,
                       bool isPlayer)
    : CommonSeaFightObject(frame, definition), m_index(index), m_isPlayer(isPlayer) {
    setScaleX(-1.f);
    m_effects = cocos2d::CCNode::create();
    addChild(m_effects, 1.f);
    // Index 2 gives "Loc.bg.player_hole_2" for the player and "Loc.bg_bottom.enemy_hole_2" for the
    // enemy. The players themselves are created at the first setState.
    m_holePath = std::string("Loc.") + (isPlayer ? "bg.player" : "bg_bottom.enemy") + "_hole_" + std::to_string(index);
}

HoleObject::~HoleObject() = default;

void HoleObject::setState(const std::string& state, bool /*loop*/) {
    // Stored first because buildEffects starts the fire at the label in m_state.
    m_state = state;
    if (m_fire) rebind(m_fire, m_firePath, state, "obj", true);  // the result is not needed
    // Runs until a hole or a fire exists, so a failed creation is tried again at the next state;
    // afterwards a new state goes to the fire alone.
    if (!m_hole && !m_fire) {
        m_hole = TSWFPlayer::create(m_definition, m_holePath);
        if (m_hole) {
            const auto position = m_hole->getAnimation()->getPosition();
            setPosition(cocos2d::CCPoint(position.first, -position.second));
            // Has to come before the label and child are bound below, as it reads the display list
            // of the hole's own symbol.
            buildEffects();
            const auto animation = m_hole->getAnimation();
            if (animation->gotoLabel(state) && animation->attachChild("", true)) {
                animation->play();
                m_hole->play();
                m_hole->setPosition(cocos2d::CCPoint(0.f, 0.f));
                addChild(m_hole, 0.f);
            } else {
                m_hole.reset();
            }
        }
    }
    updateRepairHint();
}

void HoleObject::buildEffects() {
    std::string name;
    float sx = 0.f, sy = 0.f, tx = 0.f, ty = 0.f;
    const auto animation = m_hole->getAnimation();
    gameswf::character* ch = animation->getCharacter();
    if (gameswf::sprite_instance* clip = ch ? ch->cast_to_sprite() : nullptr) {
        // The first named entry marks where the fire goes; its matrix gives the scale and the
        // offset.
        for (const auto& entry : clip->get_display_list()) {
            if (!entry || entry->get_name().empty()) continue;
            const gameswf::matrix& m = entry->get_matrix();
            name = entry->get_name();
            sx = matrixScaleX(m);
            sy = matrixScaleY(m);
            // SWF stores translations in twips, twenty to a pixel: 600 becomes 30.
            tx = m.m_[0][2] / 20.f;
            ty = m.m_[1][2] / 20.f;
            break;
        }
    }
    // Kept for the repair hint, which is not under the scaled m_effects node and so needs the
    // scale multiplied in: scale 2 and offset 30 give 60.
    m_anchorOffset = cocos2d::CCPoint(sx * tx, sy * ty);
    m_firePath = name == "dummy1" ? kShipFirePath : kSailFirePath;

    m_fire = TSWFPlayer::create(m_definition, m_firePath);
    if (m_fire) {
        const auto fire = m_fire->getAnimation();
        if (fire->gotoLabel(m_state) && fire->attachChild("obj", true)) {
            fire->play();
            m_fire->play();
            m_effects->addChild(m_fire, 0.f);
            m_effects->setScaleX(sx);
            m_effects->setScaleY(sy);
            m_effects->setPosition(cocos2d::CCPoint(tx, -ty));
        }
    }
    // A second player of the same fire symbol, bound to "selector", serves as the touch area and
    // is hidden once set up. It sits under m_effects, so it shares the fire's scale and position.
    if (m_isPlayer) {
        m_selectable = std::make_shared<SelectableObject>();
        m_effects->addChild(m_selectable, 0.f);
        auto selector = TSWFPlayer::create(m_definition, m_firePath);
        if (selector) {
            const auto area = selector->getAnimation();
            if (area->gotoLabel(m_state) && area->attachChild("selector", true)) {
                area->play();
                selector->play();
                m_selectable->setup(selector, false);
                selector->setVisible(false);
            }
        }
    }
    // Enemy holes take clicks on their icon only, so every hole places it.
    m_icon->setPosition(Utils::serverInt(getPosition().x), Utils::serverInt(getPosition().y), kIconAlignment);
}

void HoleObject::setActive(bool active) {
    CommonSeaFightObject::setActive(active);
    // The base has just shown the icon; a hole shows the repair hint instead. m_active stays set,
    // so showRecommendation can still bring the icon up.
    hideIcon();
    // The hint is created and placed once, at the first activation. The setState that measures
    // m_anchorOffset must have run by then, or the hint keeps a place that was not measured.
    if (active && !m_repairHint) {
        m_repairHint = TSWFPlayer::create(m_definition, kRepairHintPath);
        if (m_repairHint) {
            m_repairHint->setPosition(cocos2d::CCPoint(m_anchorOffset.x, -m_anchorOffset.y));
            addChild(m_repairHint, 1.f);
            // The random start frame lets the hints of several holes run out of step.
            m_repairHint->getAnimation()->playFromRandomFrame();
            m_repairHint->play();
        }
    }
    updateRepairHint();
}

// Depends on both the state and the active flag, so setState and setActive each end with it.
void HoleObject::updateRepairHint() {
    if (m_repairHint) m_repairHint->setVisible(m_active && m_state != "damp" && m_state != "empty");
}

bool HoleObject::handleTouch(const cocos2d::CCPoint& point) {
    // A "damp" hole refuses even a click on its icon.
    if (m_state == "damp") return false;
    const bool hit = iconHit(point) || (m_selectable && m_selectable->hitTest(point));
    if (!hit) return false;
    EventParams params;
    // The click is only reported; the hole's state waits for a setState from outside.
    params["holeId"] = m_index;
    Model::getInstance()->post(BusEvent::kSeaHoleClicked, params);
    return true;
}
