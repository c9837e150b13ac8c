/*
 * Creates the objects of version-1 content, from definitions or on first lookup, and moves their
 * clips between labels and frames. gotoAndStop and nextFrame both re-create the clip's root sprite
 * from the object's symbol before they jump and stop it. The objects live in the base's m_objects,
 * which setObject and findObject fill while the base's parseContent works through the calls. When
 * an animation is over, onObjectStateChange returns the object to its initial label and runs the
 * blocks registered for its name.
 */
#include "modules/service/minigames/MiniGameControllerV1.h"

#include <limits>

#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "effects/swf/kit/gameswf_character.h"
#include "engine/nodes/CCNode.h"

namespace {

/// The 0-based index of a 1-based frame of the content (the lowest int has none: -1, no frame).
int frameIndexOf(int frame) {
    // Subtracting 1 from the lowest int would overflow, which is undefined, so that value is
    // answered first. Frame 5 gives index 4, frame 0 gives -1.
    return frame == std::numeric_limits<int>::min() ? -1 : frame - 1;
}

/// The clip's root sprite re-created from the object's own symbol; null when that fails.
gameswf::sprite_instance* freshObjectRoot(MiniGameController& controller, MiniGameVisualObject& object) {
    const std::shared_ptr<TSWFPlayer>& clip = object.getClip();
    const std::shared_ptr<TSWFAnimation> animation = clip ? clip->getAnimation() : nullptr;
    if (!animation) return nullptr;
    if (!animation->setRootSymbol(
            MiniGameController::formatString("%s.%s", controller.getContentPrefix(), object.getName())))
        return nullptr;
    // Fetched after setRootSymbol, because a root taken before it would be the replaced one.
    // Callers use the raw pointer at once and do not keep it.
    gameswf::character* root = animation->getCharacter();
    return root ? root->cast_to_sprite() : nullptr;
}

}  // namespace

MiniGameControllerV1::MiniGameControllerV1(GUIMiniGameWindow* window, cocos2d::CCNode* contentNode) {
    // Assigned in the body because an initializer list cannot name fields of a base class.
    m_window = window;
    m_contentNode = contentNode;
}

std::string MiniGameControllerV1::getUnitClassName() {
    return "version1.MiniGameUnit_v1";
}

void MiniGameControllerV1::setObject(const MiniGameCall& call) {
    const auto named = readNamedDefinition(call);
    if (named.first.empty() || !named.second) return;
    const MiniGameValueMap& definition = *named.second;
    const auto initLabel = definition.find("initLabel");
    // Without a string "initLabel" no object is made here, though parseContent's later pass over
    // the movie's symbols can still give the name a plain one.
    if (initLabel == definition.end() || initLabel->second.kind != MiniGameValueKind::String ||
        !initLabel->second.asString())
        return;
    const std::shared_ptr<MiniGameVisualObject> object = createObject(named.first);
    if (!object) return;
    // A name already taken keeps its first object; the second is still shown.
    m_objects.emplace(named.first, object);

    object->setInitLabel(*initLabel->second.asString());
    if (const std::shared_ptr<TSWFAnimation> animation = object->getClip()->getAnimation())
        animation->gotoLabel(object->getInitLabel());
    object->setLabel(object->getInitLabel());
    const auto complete = definition.find("onAnimComplete");
    if (complete != definition.end()) object->applyAnimCompleteDefinition(complete->second);
    object->getClip()->playLabel(std::string(), 1, false);
    if (!object->attachToClip()) return;
    // Applied after playLabel, so that the stop is not overridden by it. The content counts frames
    // from 1: a value of 3 stops the clip at index 2.
    const auto stopFrame = definition.find("autoStopFrame");
    if (stopFrame != definition.end() && stopFrame->second.kind == MiniGameValueKind::Integer &&
        stopFrame->second.asInt())
        if (const std::shared_ptr<TSWFAnimation> animation = object->getClip()->getAnimation())
            animation->gotoAndStop(frameIndexOf(*stopFrame->second.asInt()));
}

std::shared_ptr<MiniGameVisualObject> MiniGameControllerV1::findObject(const std::string& name) {
    const auto it = m_objects.find(name);
    // An entry that holds null counts as missing and is overwritten below.
    if (it != m_objects.end() && it->second) return it->second;
    if (name == "_root") return nullptr;
    const std::shared_ptr<MiniGameVisualObject> object = createObject(name);
    if (!object) return nullptr;
    // Stored before the clip is set going, so a nested lookup of the name would get this object
    // instead of creating another.
    m_objects[name] = object;
    object->getClip()->playLabel(std::string(), 1, false);
    object->attachToClip();
    return object;
}

void MiniGameControllerV1::gotoAndStop(const std::shared_ptr<MiniGameVisualObject>& object,
                                       const MiniGameValue& where) {
    if (!object) return;
    gameswf::sprite_instance* root = freshObjectRoot(*this, *object);
    if (!root) return;
    if (const std::string* label = where.asString()) {
        // Going to the initial label leaves the end watch as it was, which is the case for the
        // return made by onObjectStateChange.
        if (object->getInit() && *label != object->getInitLabel()) object->setEndWatchArmed(false);
        root->goto_labeled_frame(*label);
        // Set after the jump, so that the sprite rests on the target whatever play state the jump
        // left.
        root->set_play_state(gameswf::sprite_instance::STOP);
        object->attachToClip();
    } else if (const int* frame = where.asInt()) {
        root->goto_frame(frameIndexOf(*frame));
        root->set_play_state(gameswf::sprite_instance::STOP);
    }
}

void MiniGameControllerV1::nextFrame(const std::shared_ptr<MiniGameVisualObject>& object) {
    if (!object) return;
    gameswf::sprite_instance* root = freshObjectRoot(*this, *object);
    if (!root) return;
    // The position comes from the object, since the root has just been re-created. With 4 frames,
    // index 2 leads to 3 and index 3 wraps to 0; a single frame stays at 0.
    const int next = object->getFrame() < root->get_frame_count() - 1 ? object->getFrame() + 1 : 0;
    root->goto_frame(next);
    root->set_play_state(gameswf::sprite_instance::STOP);
    object->attachToClip();
}

void MiniGameControllerV1::applySetter(const std::string& name, const MiniGameValue& value,
                                       const std::shared_ptr<MiniGameVisualObject>& object) {
    // A number is not converted: 1 is ignored, not read as true.
    const bool* flag = value.asBool();
    if (!object || !flag) return;
    if (name == "visible") {
        if (object->getClip()) object->getClip()->setVisible(*flag);
    } else if (name == "enabled") {
        // A disabled object stays on screen but is passed over by onClick; a hidden one is passed
        // over too.
        object->setEnabled(*flag);
    }
}

void MiniGameControllerV1::onObjectStateChange(const std::shared_ptr<MiniGameVisualObject>& object) {
    if (!object) return;
    gotoAndStop(object, MiniGameValue::string(object->getInitLabel()));
    // The return to the initial label above needs no entry here; the blocks below run just for
    // names registered through onInit.
    const auto it = m_initTable.find(object->getName());
    if (it == m_initTable.end() || !it->second) return;
    const MiniGameValueMap& definition = *it->second;
    runObjectBlock(definition, object, "always");
    // Checked after "always" has run, because its actions may change the states. A win then runs
    // "win", an undecided game runs "usual", and a defeat runs nothing more.
    const bool won = checkWin();
    if (!won && !checkDefeat()) runObjectBlock(definition, object, "usual");
    else if (won) runObjectBlock(definition, object, "win");
}

void MiniGameControllerV1::reset() {
    // parseContent calls this before it reads the calls, so a replay starts with the game no
    // longer over and state changes take effect again.
    m_gameOver = false;
    m_depthReported = false;
    MiniGameController::reset();
}
