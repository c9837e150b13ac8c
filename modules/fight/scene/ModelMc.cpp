/*
 * Draws a fighter's body through one off-screen canvas shared by two battle sprites, the real body
 * and a placeholder that stands in while the real one is fetched. load picks the files and the
 * mode; playLabel stores a label, and startLabel plays it at once or when update has run down the
 * delay. The sprites report back as their delegate's calls: label ends lead to the follow-up label
 * and to the change from placeholder to real body, while contacts and centre points become events
 * for listeners. load must come before labels, since it resets them and prepares the canvas.
 */
#include "modules/fight/scene/ModelMc.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/MountRecords.h"
#include "user/UserLooks.h"
#include "world/World.h"

namespace {

// "botTpls" fields read for the body.
constexpr PropertyBag::Field kBodyFightSwfMobile = 6;
constexpr PropertyBag::Field kBodyFightPreloader = 13;
constexpr PropertyBag::Field kBodyGender = 14;
constexpr PropertyBag::Field kBodyGhost = 18;
constexpr PropertyBag::Field kBodyGhostTint = 28;
constexpr PropertyBag::Field kBodyTint = 29;

constexpr int kFlagEffectStart = 32;
constexpr const char* kGhostPrefix = "static/data/arena/ghost_";
constexpr const char* kOutlineProgram = "ghostoutline";

/// Load answers of the real body, in the scene's terms.
enum BodyAnswer { kBodyInPlace, kBodyLoading, kBodyFetching, kBodyUnavailable };

// Can give null, for instance for id 0 after a reset, so callers test the result.
std::shared_ptr<FightUserVO> findFighter(int persId) {
    return FightModel::getInstance()->getUsers().findUser(persId);
}

/// A fighter's "parts" (decimal slot key -> item template id) as the integer map.
std::map<int, int> partsMap(const core::Amf& parts) {
    std::map<int, int> out;
    // Member keys that are not numbers are skipped.
    for (auto it = parts.membersBegin(); it != parts.membersEnd(); ++it) {
        int key = 0;
        if (records::parseLongKey(it->first, key)) out[key] = it->second.toInt();
    }
    int index = 0;
    // The index also advances over undefined and null entries, so slots keep their numbers:
    // [undefined, 57] gives slot 1 -> 57. An array entry replaces a member with the same key.
    for (auto it = parts.elementsBegin(); it != parts.elementsEnd(); ++it, ++index)
        if (!it->isUndefined() && !it->isNull()) out[index] = it->toInt();
    return out;
}

// Any answer other than 0 and 1 counts as fetching. kBodyUnavailable does not come from here; it
// is load's starting value, kept when no sprite was asked.
BodyAnswer answerOf(int spriteAnswer) {
    if (spriteAnswer == 0) return kBodyInPlace;
    return spriteAnswer == 1 ? kBodyLoading : kBodyFetching;
}

cocos2d::ccBlendFunc canvasBlend(unsigned source, unsigned destination) {
    cocos2d::ccBlendFunc blend;
    blend.src = static_cast<decltype(blend.src)>(source);
    blend.dst = static_cast<decltype(blend.dst)>(destination);
    return blend;
}

cocos2d::ccColor3B readColour(const std::string& text) {
    return Utils::colorFromInt(Utils::parseColor(text));
}

}  // namespace

ModelMc::ModelMc() : m_main(BattleSprite::create()), m_ghost(BattleSprite::create()) {
    for (const auto& sprite : {m_main, m_ghost}) {
        sprite->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
        sprite->setPosition(cocos2d::CCPoint(0.f, 0.f));
        // The sprites get a plain pointer to this node, which is why the destructor takes it back.
        sprite->setDelegate(this);
        addChild(sprite, 1.f);
    }
    setContentSize(cocos2d::CCSize(0.f, 0.f));
    setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
    setMode(kModeNone);
    Model::getInstance()->addListener(BusEvent::kVideoSequenceEnded, this);
}

ModelMc::~ModelMc() {
    // A sprite is shared and may outlive this node, so it must not keep the pointer. One that has
    // been given another delegate is left as it is.
    for (const auto& sprite : {m_main, m_ghost})
        if (sprite->getDelegate() == this) sprite->setDelegate(nullptr);
}

// ---- the canvas and the modes ----------------------------------------------------------------

void ModelMc::prepareCanvas() {
    // An existing canvas is emptied and used again, so a change of fighter does not allocate a new
    // one.
    if (m_canvas) {
        clearCanvas();
        return;
    }
    // No cache name: a named render texture registers in the texture cache under that key, and
    // every body's canvas would share it.
    m_canvas = cocos2d::CCRenderTexture::create("", kCanvasWidth, kCanvasHeight, false);
    if (!m_canvas) return;
    m_canvas->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
    m_canvas->setContentSize(cocos2d::CCSize(static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)));
    m_canvas->setPosition(cocos2d::CCPoint(-64.f, -64.f));
    if (auto sprite = m_canvas->getSprite()) {
        sprite->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
        sprite->setPosition(cocos2d::CCPoint(kCanvasWidth / 2.f, kCanvasHeight / 2.f));
        sprite->setBlendFunc(canvasBlend(m_blendSource, m_blendDestination));
        sprite->setOpacity(static_cast<unsigned char>(m_opacity));
    }
    m_canvas->setVisible(false);
    addChild(m_canvas, 0.f);
    // setMode skips the canvas while there is none, so the current mode is applied again now that
    // it exists.
    setMode(m_mode);
}

void ModelMc::clearCanvas() {
    if (m_canvas) m_canvas->clear(0.f, 0.f, 0.f, 0.f);
}

// Sets which sprite and canvas are visible and rebuilds the look of the canvas from the stored
// fields. In the loading modes and kModeNone everything is hidden. A mode outside the range is
// ignored.
void ModelMc::setMode(int mode) {
    if (mode < kModeNone || mode > kModeMain) return;
    m_mode = mode;
    std::shared_ptr<cocos2d::CCSprite> sprite = m_canvas ? m_canvas->getSprite() : nullptr;
    if (sprite) {
        // Colour, program and uniforms are cleared first, so the outline or tint of the body shown
        // before does not carry over.
        sprite->setColor(cocos2d::ccWHITE);
        sprite->setProgramName(std::string());
        sprite->clearUniforms();
        if (m_ghostOutline) {
            sprite->setProgramName(kOutlineProgram);
            sprite->setUniform4f("outlineColor", m_outlineColor.r / 255.f, m_outlineColor.g / 255.f,
                                 m_outlineColor.b / 255.f, 1.f);
            // A width of 1.5 canvas pixels, given as a fraction of the canvas size on each axis.
            sprite->setUniform2f("outlineWidth", 1.5f / kCanvasWidth, 1.5f / kCanvasHeight);
        }
    }
    const bool canvasShown = mode == kModeGhost || mode == kModeMain;
    if (m_canvas) m_canvas->setVisible(canvasShown);
    m_ghost->setVisible(mode == kModeGhost);
    m_main->setVisible(mode == kModeMain);
    if (!sprite || !canvasShown) return;
    sprite->setBlendFunc(canvasBlend(m_blendSource, m_blendDestination));
    // The mode's opacity is scaled by the body's own: a body faded out (a dead opponent) stays
    // out of sight when its real body takes over from the placeholder afterwards.
    const bool half = mode == kModeGhost || m_ghostOutline;
    const int own = std::clamp(m_opacity, 0, 255);
    // A placeholder or outlined body at own opacity 100 gets 128 * 100 / 255 = 50; at 255 it gets
    // 128, and at 0 it stays invisible.
    sprite->setOpacity(static_cast<unsigned char>((half ? 128 : 255) * own / 255));
    // The tint goes only on a real body without an outline.
    if (!half && m_hasTint) sprite->setColor(m_tint);
}

// The stored value also scales the opacity in setMode, so a faded body stays faded through later
// mode changes.
void ModelMc::setOpacity(int opacity) {
    m_opacity = opacity;
    if (m_canvas && m_canvas->getSprite()) m_canvas->getSprite()->setOpacity(static_cast<unsigned char>(opacity));
}

// The colour is not stored: the next setMode replaces it with white or with the body's own tint.
void ModelMc::setTint(const cocos2d::ccColor3B& colour) {
    if (m_canvas && m_canvas->getSprite()) m_canvas->getSprite()->setColor(colour);
}

// ---- loading ---------------------------------------------------------------------------------

int ModelMc::loadGhost() {
    const int answer = m_ghost->setBody(m_ghostPath + ".tar", m_canvas);
    setMode(answer == 0 ? kModeGhost : kModeGhostLoading);
    return answer;
}

// Returns true only if a body, real or placeholder, can be drawn at once. False covers an unknown
// fighter as well as files still on their way.
bool ModelMc::load(int persId) {
    reset(false);
    prepareCanvas();
    // Set after the reset, which zeroes it.
    m_persId = persId;
    const std::shared_ptr<FightUserVO> user = findFighter(persId);
    if (!user) return false;

    World* world = World::getInstance();
    m_ghostPath = kGhostPrefix;
    const int male = world->getEnumValue("gender", "male");
    int gender = user->getGender();
    std::string moviePath;
    m_ghostOutline = false;
    m_outlineColor = cocos2d::ccBLACK;
    m_hasTint = false;
    m_tint = cocos2d::ccWHITE;
    if (const BotTpl* bot = user->getBotTemplate()) {
        // "female" leads to static/data/arena/ghost_woman, to which loadGhost adds ".tar". A name
        // other than the three known ones is appended as it stands.
        const std::string& preloader = bot->m_fields.getString(kBodyFightPreloader);
        if (preloader == "female")
            m_ghostPath += "woman";
        else if (preloader == "male")
            m_ghostPath += "man";
        else if (preloader == "mount")
            m_ghostPath += "man_mount";
        else
            m_ghostPath += preloader;
        m_ghostOutline = bot->m_fields.getBool(kBodyGhost);
        m_outlineColor = readColour(bot->m_fields.getString(kBodyGhostTint));
        const std::string& tint = bot->m_fields.getString(kBodyTint);
        if (!tint.empty()) {
            m_hasTint = true;
            m_tint = readColour(tint);
        }
        // A bot drawn as a skeleton takes its gender from its template; any other bot brings a
        // body file of its own.
        if (user->isSkeleton())
            gender = bot->m_fields.getInt(kBodyGender);
        else
            moviePath = bot->m_fields.getString(kBodyFightSwfMobile);
    } else if (user->isInDragonform()) {
        gender = 0;
    } else {
        m_ghostPath += gender == male ? "man" : "woman";
    }

    BodyAnswer answer = kBodyUnavailable;
    if (user->isInDragonform()) {
        // Replaces whatever path was put together above.
        m_ghostPath = "static/data/arena/ghost_dragonform";
        const int dragonformId = user->getDragonform()->getBotTplId();
        if (world->getBotTpl(dragonformId))
            answer = answerOf(m_main->setDragonform(dragonformId, partsMap(user->getParts()), m_canvas));
    } else if (!user->isSkeleton()) {
        // A fighter without a body file of its own has nothing to load: the placeholder stands in.
        if (!moviePath.empty()) answer = answerOf(m_main->setBody(moviePath, m_canvas));
    } else {
        std::string mountMovie;
        if (user->hasLivingMount()) {
            // Without a mount template the movie name stays empty, but the mounted placeholder is
            // still used.
            if (const MountTpl* mount = user->getMount()->getMountTpl())
                mountMovie = gender == male ? mount->getMaleFightSwfMobile() : mount->getFemaleFightSwfMobile();
            m_ghostPath = "static/data/arena/ghost_man_mount";
        }
        answer = answerOf(m_main->setCharacter(gender, UserLooks(user->getOutward()), partsMap(user->getParts()),
                                               mountMovie, m_canvas));
    }

    int ghostAnswer = -1;
    switch (answer) {
        case kBodyInPlace:
            m_bodyReady = true;
            m_mainLoaded = true;
            // The placeholder is not needed once the real body is in place or about to be, so it
            // lets go of its files here.
            m_ghost->clear();
            setMode(kModeMain);
            break;
        case kBodyLoading:
            m_ghost->clear();
            setMode(kModeMainLoading);
            break;
        case kBodyFetching:
        case kBodyUnavailable:
            // While the real body's files are fetched the placeholder stands in; the real body
            // takes over at the end of a label.
            if (answer == kBodyUnavailable) m_main->clear();
            ghostAnswer = loadGhost();
            break;
    }
    // Done last, when both sprites have let go of the old fighter's files and hold the new ones.
    SkeletonAnimationManager::getInstance()->purgeUnused();
    SkeletonDecorationManager::getInstance()->purgeUnused();
    return answer == kBodyInPlace || ghostAnswer == 0;
}

// Returns labels, timing, opacity and blending to their starting values. The short form keeps the
// canvas, the bodies and the running effects, as load needs them or replaces them; the full form
// drops these too, and the next load makes a new canvas.
void ModelMc::reset(bool full) {
    m_currentLabel.clear();
    m_nextLabel.clear();
    // Empties the sprite in use before the mode changes below.
    getActive()->showAction(std::string());
    m_playingLabel.clear();
    setMode(kModeNone);
    setOpacity(255);
    m_blendSource = 770;
    m_blendDestination = 771;
    m_bodyReady = false;
    m_mainLoaded = false;
    m_effectName.clear();
    m_chargeName.clear();
    m_startFrame = 0;
    m_endTrim = 0;
    m_persId = 0;
    m_main->stopVideo();
    m_ghost->stopVideo();
    m_effectOffsetX = 0;
    m_effectOffsetY = 0;
    m_delay = 0.f;
    if (!full) return;
    clearEffects();
    m_main->clear();
    m_ghost->clear();
    SkeletonAnimationManager::getInstance()->purgeUnused();
    SkeletonDecorationManager::getInstance()->purgeUnused();
    if (m_canvas) {
        removeChild(m_canvas);
        m_canvas.reset();
    }
}

// ---- labels ----------------------------------------------------------------------------------

void ModelMc::applyEffectOffsets(const std::string& label) {
    // Zeroed first, so an unknown fighter or a dragonform without a record for this label gets no
    // offset.
    m_effectOffsetX = 0;
    m_effectOffsetY = 0;
    const std::shared_ptr<FightUserVO> user = findFighter(m_persId);
    if (!user) return;
    World* world = World::getInstance();
    if (user->hasLivingMount()) {
        // Gender 0 is looked up as 1.
        const int gender = user->getGender() == 0 ? 1 : user->getGender();
        if (const MountEffectOffset* offset = world->findMountEffectOffset(label, gender)) {
            m_effectOffsetX = offset->getDx();
            m_effectOffsetY = offset->getDy();
        } else {
            // A mounted fighter without a record for the label is still shifted sideways; only the
            // vertical offset stays 0.
            m_effectOffsetX = -103;
        }
    } else if (user->isInDragonform()) {
        if (const DragonformEffectOffset* offset = world->findDragonformEffectOffset(label)) {
            m_effectOffsetX = offset->getDx();
            m_effectOffsetY = offset->getDy();
        }
    }
}

// Returns the seconds until the label starts, 0 if it started now. A second call before the delay
// is over replaces the waiting label.
float ModelMc::playLabel(const std::string& label, int delayFrames, const std::string& nextLabel) {
    applyEffectOffsets(label);
    m_currentLabel = label;
    // An empty follow-up keeps the one set earlier.
    if (!nextLabel.empty()) m_nextLabel = nextLabel;
    if (delayFrames > 0) {
        m_delay = static_cast<float>(delayFrames) * m_frameTime;
        return m_delay;
    }
    m_delay = 0.f;
    startLabel();
    return 0.f;
}

void ModelMc::startLabel() {
    // With no label requested the follow-up label plays, whole: the start frame and trim were
    // meant for a requested one.
    std::string label = m_currentLabel;
    if (label.empty()) {
        label = m_nextLabel;
        m_startFrame = 0;
        m_endTrim = 0;
    }
    const std::shared_ptr<BattleSprite>& active = getActive();
    m_playingLabel = label;
    // A trim that would cut the whole label leaves its last frame: a label that shows nothing
    // never ends, and whoever waits for its end would wait for ever.
    const int frames = labelFrameCount(label);
    // A trim of 12 on a label of 10 frames becomes 9, which leaves one frame. When the length is
    // unknown (0) the trim is passed on unchanged.
    const int trim = frames > 0 && m_endTrim >= frames ? frames - 1 : m_endTrim;
    const bool playing = active->playAction(label, m_startFrame, trim);
    // A ready body that lacks the label shows nothing (a loading one plays it once ready).
    if (!playing && active->getState() == BattleSprite::kReady && !active->hasAction(label) &&
        !(label == "attack_2" || label == "attack_3"))
        clearCanvas();
    // Start frame and trim count for one label only, so the next one plays in full unless they are
    // set again.
    m_startFrame = 0;
    m_endTrim = 0;
    m_delay = 0.f;
    notifySound();
    placeEffect();
}

bool ModelMc::hasLabel(const std::string& label) const {
    return getActive()->hasAction(label);
}

// Gives 0 for a label the active sprite does not have, which startLabel takes as an unknown
// length.
int ModelMc::labelFrameCount(const std::string& label) const {
    const SkeletonAnimation::StepMap* steps = getActive()->findAction(label);
    return steps ? static_cast<int>(steps->size()) : 0;
}

// Asks the active sprite, so the answer may change when the real body takes over from the
// placeholder.
int ModelMc::frameOfFlag(int mask, const std::string& label) const {
    return getActive()->findStepWithFlags(mask, label);
}

// Moves on to a label without a request: one of several steps is played, a single step is shown as
// a still, and an empty or missing label clears the canvas. Unlike startLabel it sends no sound
// event and places no effect.
void ModelMc::continueWith(BattleSprite& sprite, const std::string& label) {
    const SkeletonAnimation::StepMap* steps = label.empty() ? nullptr : sprite.findAction(label);
    m_playingLabel = label;
    if (!steps) {
        clearCanvas();
    } else if (steps->size() > 1) {
        sprite.playAction(label, 0, 0);
    } else {
        sprite.showAction(label);
    }
}

void ModelMc::takeOver() {
    m_bodyReady = true;
    // Kept in a local and written back at the end, so the label comes out unchanged whatever the
    // calls between do to it.
    const std::string label = m_playingLabel;
    // Both sprites draw into the same canvas, so the placeholder is emptied before the real body
    // is shown.
    m_ghost->showAction(std::string());
    setMode(kModeMain);
    m_playingLabel = label;
}

void ModelMc::onActionEnd(const std::shared_ptr<BattleSprite>& sprite) {
    // The hidden sprite's labels end too; only the active one moves the fighter on.
    if (sprite != getActive()) return;
    // Read now, because continueWith overwrites the playing label.
    const std::string ended = m_playingLabel;
    // The body arrived while the placeholder was playing. Changing here, between two labels, keeps
    // the label from being cut.
    if (m_mainLoaded && !m_bodyReady) takeOver();
    // The active sprite is asked for again, as takeOver may just have changed it. The follow-up
    // starts before the events go out, so a listener that plays a new label replaces it and is not
    // overridden.
    continueWith(*getActive(), m_nextLabel);
    // Only the end of a requested label is reported by name. A follow-up that ends, such as a
    // repeating one, sends just the general event. The request is cleared before the dispatch so
    // that a listener may store a new one.
    if (!ended.empty() && ended == m_currentLabel) {
        m_currentLabel.clear();
        m_delay = 0.f;
        EventParams params;
        params["animation"] = ended;
        dispatch(kLabelEndEvent, params);
    }
    dispatch(kAnyLabelEndEvent, EventParams());
}

void ModelMc::onBodyLoaded(const std::shared_ptr<BattleSprite>& sprite, bool success) {
    // Once the real body is there, a late report about the placeholder must not change the mode.
    if (m_mainLoaded) return;
    if (!success) {
        // The real body failed with no placeholder standing in: the placeholder is loaded now.
        if (sprite == m_main && m_mode == kModeMainLoading && m_persId != 0) {
            // loadGhost changes the mode, so the label is saved, handed to the placeholder and
            // restored.
            const std::string label = m_playingLabel;
            loadGhost();
            if (!label.empty()) m_ghost->playAction(label, 0, 0);
            m_playingLabel = label;
        }
        return;
    }
    if (sprite == m_ghost) {
        // In any other mode the placeholder is no longer awaited.
        if (m_mode == kModeGhostLoading) setMode(kModeGhost);
        return;
    }
    if (sprite != m_main) return;
    // Until m_bodyReady is set as well, this marks a takeover that onActionEnd still has to carry
    // out.
    m_mainLoaded = true;
    if (m_mode == kModeMainLoading) {
        // Nothing stood in: the real body is the active one already.
        m_bodyReady = true;
        setMode(kModeMain);
        return;
    }
    if (m_mode == kModeGhost && !m_ghost->isFinished()) return;  // taken over at the label's end
    // Looked up before takeOver. The real body may already be playing the label it was given while
    // loading; starting it again would throw it back to its first step.
    const bool labelInPlay = m_main->getStepCount() > 0 && !m_main->isFinished();
    const std::string label = m_playingLabel;
    takeOver();
    if (!labelInPlay) continueWith(*m_main, label);
}

void ModelMc::onAnimationEvent(const std::shared_ptr<BattleSprite>& sprite) {
    // Contacts of the hidden sprite are dropped, so one hit is not reported twice while both
    // bodies play.
    if (sprite == getActive()) notifyContact();
}

void ModelMc::onFrameMark(const std::shared_ptr<BattleSprite>& /*sprite*/) {}

void ModelMc::onCenterPoint(const std::shared_ptr<BattleSprite>& sprite, const cocos2d::CCPoint& centre) {
    if (sprite != getActive()) return;
    EventParams params;
    // Stored as a plain CCPoint, the exact type CharPair asks for when it reads the event.
    params["centerPoint"] = centre;
    dispatch(kCenterPointEvent, params);
}

void ModelMc::notifyContact() {
    EventParams params;
    // This is the requested label, so it is empty when the contact falls in a follow-up.
    params["animation"] = m_currentLabel;
    dispatch(kContactEvent, params);
}

void ModelMc::notifySound() {
    if (!MusicPlayer::getInstance()->isSoundOn()) return;
    EventParams params;
    params["animation"] = m_currentLabel;
    dispatch(kSoundPointEvent, params);
}

// ---- effects ---------------------------------------------------------------------------------

void ModelMc::showEffect(const std::string& name) {
    if (name.find("charge") != std::string::npos) {
        m_chargeName = name;
        return;
    }
    if (!m_effectName.empty()) return;
    m_effectName = name;
    auto effect = VideoSprite::create();
    addChild(effect, 2.f);
    m_effects.push_back(effect);
    // Two families of names lead to fixed files; any other name is itself taken as the file to
    // load.
    if (name.find("magicShield") != std::string::npos)
        effect->load("static/data/arena/magic_shield_flv.tar", false);
    else if (name.find("reflect") != std::string::npos)
        effect->load("static/data/arena/reflect_spell_green_flv.tar", false);
    else
        effect->load(name, false);
}

void ModelMc::placeEffect() {
    if (m_effectName.empty() || m_effects.empty()) return;
    // The last entry is the one showEffect added for the waiting name; those before it may still
    // be running.
    const std::shared_ptr<VideoSprite>& effect = m_effects.back();
    effect->setFrameRate(26.f);
    cocos2d::ccBlendFunc blend;
    blend.src = 1;
    blend.dst = 771;
    effect->setBlendFunc(blend);
    effect->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
    effect->setScale(1.f);
    // The vertical offset changes sign on its way from the record to the node.
    effect->setBasePosition(cocos2d::CCPoint(static_cast<float>(m_effectOffsetX), static_cast<float>(-m_effectOffsetY)));
    // The step carrying this flag, times the frame time, lines the effect up with the body's
    // movement.
    const int start = getActive()->findStepWithFlags(kFlagEffectStart, m_currentLabel);
    effect->play(false, static_cast<float>(start) * m_frameTime);
    // Cleared so that the effect is played once and showEffect accepts the next one.
    m_effectName.clear();
}

void ModelMc::clearEffects() {
    for (const auto& effect : m_effects) removeChild(effect);
    m_effects.clear();
}

void ModelMc::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != BusEvent::kVideoSequenceEnded) {
        CCNode::onEvent(eventId, sender, params);
        return;
    }
    auto it = params.find("sender");
    if (it == params.end()) return;
    // The end of a video is announced through the shared model, so the video may belong to another
    // body. Without a VideoSprite under "sender" the event is ignored.
    const auto* video = boost::any_cast<std::shared_ptr<VideoSprite>>(&it->second);
    if (!video || !*video) return;
    for (auto effect = m_effects.begin(); effect != m_effects.end(); ++effect) {
        if (*effect != *video) continue;
        // The copy keeps the sprite alive and the reference valid for removeChild after the entry
        // is erased. Erasing also invalidates the iterator, hence the return straight after.
        const std::shared_ptr<VideoSprite> keep = *effect;
        m_effects.erase(effect);
        removeChild(keep);
        return;
    }
}

void ModelMc::playCharge(bool mount) {
    // Needs something after the first six characters: "chargeFire" with a mount gives
    // static/data/arena/charges/mount_fire_flv.tar. A shorter name is left stored.
    if (m_chargeName.size() <= 6) return;
    const std::string path = std::string("static/data/arena/charges/") + (mount ? "mount" : "pers") + "_" +
                             Utils::toLower(m_chargeName.substr(6)) + "_flv.tar";
    // Plays on a shown real body only. With a placeholder the charge is dropped, as the name is
    // cleared either way.
    if (m_mode == kModeMain) m_main->playVideo(path, cocos2d::ccWHITE, mount);
    m_chargeName.clear();
}

void ModelMc::showStill(const std::string& label) {
    m_currentLabel = label;
    // The label is its own follow-up, so a later continuation comes back to the same picture.
    m_nextLabel = label;
    m_playingLabel = label;
    getActive()->showAction(label);
    clearEffects();
    m_effectName.clear();
    m_chargeName.clear();
}

void ModelMc::update(float dt) {
    // Only a waiting label needs time here; with no delay pending nothing is done. The label
    // starts in the first update that uses up the delay, and any excess time is dropped.
    if (m_delay <= 0.f) return;
    m_delay -= dt;
    if (m_delay > 0.f) return;
    m_delay = 0.f;
    startLabel();
}
