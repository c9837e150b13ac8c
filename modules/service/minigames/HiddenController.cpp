/*
 * Shows the player an object still to be found once a set time has passed without a find. The
 * start call lists the remaining objects and starts a countdown; when it runs out, a hint clip
 * plays near the first listed object, and the clip's end hides it and starts the next countdown. A
 * click rebuilds the list, and the countdown starts over only if the list became shorter. The
 * countdown, the loading of the hint graphics and the clip's frames all advance from update, so it
 * has to be called every frame.
 */
#include "modules/service/minigames/HiddenController.h"

#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "engine/nodes/CCNode.h"
#include "modules/service/minigames/MiniGameController.h"
#include "resources/DataUrls.h"

namespace {

// Gives null as soon as a step is absent: no player, no animation, no character, or a character
// that is not a sprite.
gameswf::sprite_instance* hintRootSprite(const std::shared_ptr<TSWFPlayer>& player) {
    const std::shared_ptr<TSWFAnimation> animation = player ? player->getAnimation() : nullptr;
    gameswf::character* root = animation ? animation->getCharacter() : nullptr;
    return root ? root->cast_to_sprite() : nullptr;
}

}  // namespace

// The alive token is a shared pointer to this object's address. Callbacks hold it weakly and lock
// it before each use, so one that fires after destruction finds nothing and does no work.
HiddenController::HiddenController(const std::shared_ptr<MiniGameController>& controller, int seconds)
    : GameTypeController(controller), m_hintSeconds(seconds), m_alive(std::make_shared<HiddenController*>(this)) {
    const std::weak_ptr<HiddenController*> alive = m_alive;
    m_graphicsLoader.setCallback([alive] {
        if (const auto self = alive.lock()) (*self)->onGraphicsLoaded();
    });
    // Loading starts after the callback is set, so a result reported inside load is not missed.
    m_graphicsLoader.load(makeFileUrl(kGraphicsPath));
}

HiddenController::~HiddenController() {
    // Dropped first, so a callback that fires during the remaining steps can no longer reach this
    // object. The content node may still hold the clip, which is why its end callback is cleared
    // and it is taken out of its parent.
    m_alive.reset();
    m_hintCountdown.stop();
    m_graphicsLoader.setCallback(nullptr);
    if (gameswf::sprite_instance* sprite = hintRootSprite(m_hintClip)) sprite->set_end_callback(nullptr);
    if (m_hintClip && m_hintClip->getParent()) m_hintClip->getParent()->removeChild(m_hintClip);
}

void HiddenController::onGraphicsLoaded() {
    const std::shared_ptr<TSWFDefinition> definition = m_graphicsLoader.getDefinition();
    if (!definition) return;
    // A repeated load replaces the clip, so the previous one leaves the scene first.
    if (m_hintClip && m_hintClip->getParent()) m_hintClip->getParent()->removeChild(m_hintClip);
    m_hintClip = TSWFPlayer::create(definition, kHintSymbol);
    if (!m_hintClip) return;
    // Hidden until a hint is due.
    m_hintClip->setVisible(false);
    if (const std::shared_ptr<MiniGameController> controller = m_controller.lock())
        if (cocos2d::CCNode* content = controller->getContentNode()) content->addChild(m_hintClip, 255.f);
}

// Rebuilds the list from the controller's present state. An object counts while it is enabled, has
// a visible clip, has click actions and is not "bg". With "bg", a "key" with actions, a "lamp"
// without and a "cup" already hidden, only "key" is listed.
void HiddenController::collectHiddenObjects() {
    m_remaining.clear();
    const std::shared_ptr<MiniGameController> controller = m_controller.lock();
    if (!controller) return;
    const auto& actions = controller->getClickActions();
    for (const auto& entry : controller->getObjects()) {
        const std::shared_ptr<MiniGameVisualObject>& object = entry.second;
        if (!object || !object->getEnabled() || !object->getClip() || !object->getClip()->isVisible()) continue;
        if (entry.first == "bg" || !actions.count(entry.first)) continue;
        m_remaining.push_back(entry.first);
    }
}

void HiddenController::restartCountdown() {
    const std::weak_ptr<HiddenController*> alive = m_alive;
    m_hintCountdown.setOnFinished([alive] {
        if (const auto self = alive.lock()) (*self)->showHint();
    });
    // The deadline is an absolute server time: at 1000 with 30 hint seconds it is 1030.
    m_hintCountdown.start(Utils::serverTime() + m_hintSeconds);
}

void HiddenController::start() {
    collectHiddenObjects();
    restartCountdown();
}

void HiddenController::onPlayerAction(const std::string& /*objectName*/) {
    const std::size_t before = m_remaining.size();
    // The clicked name is not used, because click actions can change several objects; the whole
    // list is collected again.
    collectHiddenObjects();
    if (m_remaining.empty()) {
        m_hintCountdown.stop();
        return;
    }
    // Going from 5 objects to 4 starts the wait over, while a click that leaves 5 lets the running
    // countdown go on.
    if (m_remaining.size() < before) restartCountdown();
}

// Needs the clip, the controller and a listed object that still has a clip in the scene. An early
// return starts no new countdown; the next one then comes from onPlayerAction when the list gets
// shorter.
void HiddenController::showHint() {
    const std::shared_ptr<MiniGameController> controller = m_controller.lock();
    if (!m_hintClip || !controller || m_remaining.empty()) return;
    const auto found = controller->getObjects().find(m_remaining.front());
    if (found == controller->getObjects().end() || !found->second) return;
    const std::shared_ptr<MiniGameVisualObject> object = found->second;
    if (!object->getClip() || !object->getClip()->getParent()) return;

    m_hintClip->setVisible(true);
    m_hintClip->restart();
    m_hintClip->playLabel(std::string(), 0, false);
    const gameswf::matrix& m = object->getMatrix();
    // Flash matrices keep translation in twips, 20 to a pixel, so 3000 becomes 150.
    placeHint(cocos2d::CCPoint(m.m_[0][2] / 20.f, m.m_[1][2] / 20.f));
    if (gameswf::sprite_instance* sprite = hintRootSprite(m_hintClip)) {
        const std::weak_ptr<HiddenController*> alive = m_alive;
        sprite->set_end_notice(true);
        sprite->set_end_callback([alive] {
            if (const auto self = alive.lock()) (*self)->onHintFinished();
        });
    }
}

// Draws a random point within a quarter of the clip's size around the anchor, then replaces a
// coordinate whose anchor is less than half a clip from the field's edge. For a clip 80 wide in a
// field of 400, an anchor at 200 gives about 180 to 220, one at 30 gives 40 and one at 390 gives
// 360.
void HiddenController::placeHint(const cocos2d::CCPoint& anchor) {
    if (!m_hintClip) return;
    const std::pair<float, float> size = m_hintClip->getSize();
    const float w = size.first;
    const float h = size.second;
    cocos2d::CCSize field(0.f, 0.f);
    if (const std::shared_ptr<MiniGameController> controller = m_controller.lock()) field = controller->getContentSize();
    const int quarterH = static_cast<int>(h * 0.25f);
    const int quarterW = static_cast<int>(w * 0.25f);
    float y = static_cast<float>(Utils::randomInt(static_cast<int>(anchor.y - quarterH), static_cast<int>(anchor.y + quarterH)));
    float x = static_cast<float>(Utils::randomInt(static_cast<int>(anchor.x - quarterW), static_cast<int>(anchor.x + quarterW)));
    // Judged on the anchor, not on the drawn point.
    if (anchor.x < w / 2) x = w / 2;
    else if (anchor.x > field.width - w / 2) x = field.width - w / 2;
    if (anchor.y < h / 2) y = h / 2;
    else if (anchor.y > field.height - h / 2) y = field.height - h / 2;
    m_hintClip->setPosition(cocos2d::CCPoint(x, y));
}

void HiddenController::onHintFinished() {
    if (m_hintClip) {
        if (const std::shared_ptr<TSWFAnimation> animation = m_hintClip->getAnimation()) {
            // Rewinds and clears the finished mark, so the next hint can play from its first
            // frame.
            animation->gotoAndStop(0);
            animation->setFinished(false);
        }
        m_hintClip->setVisible(false);
    }
    // Runs even if the last object was found during the hint; showHint then finds the list empty
    // and the cycle ends there.
    restartCountdown();
}

void HiddenController::update() {
    // Comes before the clip's step, so a hint that falls due now also gets its first step in this
    // frame.
    m_hintCountdown.update();
    m_graphicsLoader.update();
    if (m_hintClip) m_hintClip->updateTree(1.f);
}
