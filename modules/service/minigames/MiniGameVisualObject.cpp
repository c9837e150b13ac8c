/*
 * Places a mini-game clip and its click sensor on the content node and reports the end of the
 * clip's animation to the controller. Both players go through placeAtMarker, which turns movie
 * coordinates into node coordinates and records the holder transform. attachToClip must run again
 * after the clip changes frame or symbol, since the cached frame, label and marker come from that
 * moment. The controller is held weakly and locked for each use, so end-of-animation work stops
 * once it is gone.
 */
#include "modules/service/minigames/MiniGameVisualObject.h"

#include <cmath>

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "engine/nodes/CCNode.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/MiniGameController.h"

namespace {

gameswf::sprite_instance* rootSprite(const std::shared_ptr<TSWFPlayer>& player) {
    const std::shared_ptr<TSWFAnimation> animation = player ? player->getAnimation() : nullptr;
    gameswf::character* root = animation ? animation->getCharacter() : nullptr;
    return root ? root->cast_to_sprite() : nullptr;
}

bool hasChild(gameswf::sprite_instance* sprite, const std::string& name) {
    if (!sprite) return false;
    for (const auto& entry : sprite->get_display_list())
        if (entry && entry->get_name() == name) return true;
    return false;
}

cocos2d::CCAffineTransform placementOf(const TSWFAnimation& animation) {
    const float* p = animation.getAuthoredPlacement();
    return cocos2d::makeAffine(p[0], p[1], p[2], p[3], p[4], p[5]);
}

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.f;
}

}  // namespace

bool MiniGameVisualObject::attachToClip() {
    if (!m_clip) return false;
    const std::shared_ptr<TSWFAnimation> animation = m_clip->getAnimation();
    // The depth of the symbol's placement: showing the marker child alone keeps it.
    const int depth = animation ? animation->getDepth() : m_depth;
    // Read before placeAtMarker, which puts the "obj" child in place of the whole symbol; the
    // frame and label wanted here are the symbol's own.
    if (gameswf::sprite_instance* sprite = rootSprite(m_clip)) {
        m_frame = sprite->get_current_frame();
        m_label = sprite->get_current_frame_label();
    }
    const bool found = placeAtMarker(m_clip, "obj");
    if (found) watchAnimationEnd();
    if (m_sensor && m_sensor->getAnimation()) {
        const std::shared_ptr<MiniGameController> controller = m_controller.lock();
        const std::string prefix = controller ? controller->getContentPrefix() : std::string();
        // An earlier placement may have left the sensor showing only its "sens" child. It goes
        // back to the whole symbol first, then to the clip's frame, because the marker is looked
        // up among the children of that frame.
        if (controller &&
            m_sensor->getAnimation()->setRootSymbol(MiniGameController::formatString("%s.%s", prefix, m_name))) {
            if (gameswf::sprite_instance* sensorRoot = rootSprite(m_sensor)) {
                sensorRoot->goto_frame(m_frame);
                sensorRoot->set_play_state(gameswf::sprite_instance::STOP);
            }
            placeAtMarker(m_sensor, "sens");
        }
    }
    m_depth = depth;
    return found;
}

bool MiniGameVisualObject::placeAtMarker(const std::shared_ptr<TSWFPlayer>& player, const std::string& marker) {
    if (!player || !player->getAnimation()) return false;
    TSWFAnimation& animation = *player->getAnimation();
    const std::shared_ptr<MiniGameController> controller = m_controller.lock();
    float left = 0.f, top = 0.f;
    if (controller && controller->getWindow()) {
        const GUIFrame* frame = controller->getWindow();
        left = static_cast<float>(frame->getPaddingLeft());
        top = static_cast<float>(frame->getPaddingTop());
    }

    // The symbol's placement is taken before attachChild and the child's after it, since the same
    // getter then answers for the child. Both products apply the child's placement first and the
    // symbol's second.
    cocos2d::CCAffineTransform t = placementOf(animation);
    gameswf::matrix m = animation.getAuthoredMatrix();
    bool found = false;
    if (hasChild(rootSprite(player), marker) && animation.attachChild(marker, true)) {
        found = true;
        t = cocos2d::concatAffine(placementOf(animation), t);
        m.concatenate(animation.getAuthoredMatrix());
    }

    float scale = 1.f;
    if (controller && controller->getContentNode()) scale = controller->getContentNode()->getScale();
    // The padding below is divided by this scale, so zero, infinity and NaN are replaced by 1.
    if (!(scale != 0.f) || !std::isfinite(scale)) scale = 1.f;
    const float height = controller ? controller->getContentSize().height : 0.f;
    // Padding is in window units, the holder in scaled content units: 30 at scale 1.5 becomes 20.
    // With height 600, a movie y of 100 and that top padding, ty is 600 - (100 - 20) = 520.
    t.tx = t.tx + static_cast<float>(static_cast<int>(std::roundf(left / scale)));
    t.ty = height - (t.ty - static_cast<float>(static_cast<int>(std::roundf(top / scale))));
    // Twenty twips make a pixel, so a tx of 120 is stored as 2400. Only the translation is
    // replaced; rotation and scale stay as authored.
    m.m_[0][2] = finiteOrZero(t.tx * 20.f);
    m.m_[1][2] = finiteOrZero(t.ty * 20.f);

    if (cocos2d::CCNode* holder = player->getParent()) holder->setTransformMatrix(t);
    (player == m_sensor ? m_sensorHolderTransform : m_clipHolderTransform) = t;
    // Once a sensor exists, neither player's placement changes the stored matrix.
    if (!m_sensor) m_matrix = m;
    return found;
}

void MiniGameVisualObject::watchAnimationEnd() {
    gameswf::sprite_instance* sprite = rootSprite(m_clip);
    if (!sprite) return;
    if (m_stopNested) sprite->set_hold_last_frame(true);
    // With actions the notice is armed on each call; for init alone, only while m_endWatchArmed is
    // false.
    if (m_actions.empty() && (!m_init || m_endWatchArmed)) return;
    if (m_controller.expired()) return;
    // The object owns the player whose sprite keeps this callback, so a strong capture would form
    // an ownership cycle.
    const std::weak_ptr<MiniGameVisualObject> self = weak_from_this();
    sprite->set_end_notice(true);
    sprite->set_end_callback([self] {
        if (const std::shared_ptr<MiniGameVisualObject> object = self.lock()) object->onAnimationEnd();
    });
    m_endWatchArmed = true;
}

void MiniGameVisualObject::onAnimationEnd() {
    const std::shared_ptr<MiniGameController> controller = m_controller.lock();
    if (!controller) return;
    if (!m_actions.empty()) {
        const MiniGameValueList actions = m_actions;  // the actions may replace them
        controller->runActions(m_name, actions);
    }
    if (m_init) controller->onObjectStateChange(shared_from_this());
}

void MiniGameVisualObject::createSensor(const std::shared_ptr<TSWFDefinition>& movie) {
    const std::shared_ptr<MiniGameController> controller = m_controller.lock();
    if (!controller || !movie) return;
    const std::shared_ptr<TSWFPlayer> sensor =
        TSWFPlayer::create(movie, MiniGameController::formatString("%s.%s", controller->getContentPrefix(), m_name));
    if (!sensor) return;
    const std::shared_ptr<cocos2d::CCNode> holder = cocos2d::CCNode::create();
    holder->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
    holder->addChild(sensor, 255.f);
    if (cocos2d::CCNode* content = controller->getContentNode()) content->addChild(holder, 255.f);
    sensor->playLabel(std::string(), 1, false);
    // Set before placeAtMarker, which compares the player with m_sensor to choose the transform to
    // record.
    m_sensor = sensor;
    sensor->setVisible(false);
    if (gameswf::sprite_instance* root = rootSprite(sensor)) {
        root->goto_frame(m_frame);
        root->set_play_state(gameswf::sprite_instance::STOP);
    }
    placeAtMarker(sensor, "sens");
}

// Missing members leave the current settings alone. "stopNested" is on for 1 and off for any other
// integer, an empty "actions" array clears the actions, and "init" counts by the presence of an
// integer, whatever its value.
void MiniGameVisualObject::applyAnimCompleteDefinition(const MiniGameValue& definition) {
    if (const boost::optional<int> stop = getObjectInt(&definition, "stopNested")) m_stopNested = *stop == 1;
    if (const boost::optional<MiniGameValueList> actions = getObjectList(&definition, "actions")) m_actions = *actions;
    if (getObjectInt(&definition, "init")) m_init = true;
}
