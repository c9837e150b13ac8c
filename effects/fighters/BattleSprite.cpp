/*
 * Shows one figure as a stack of layer nodes and steps it through the actions of its skeleton. A
 * setup call stores the description, subscribes to the ready event and hands the skeleton to
 * BinaryBattleManager; onEvent then marks the sprite ready or failed and starts a play request
 * that was waiting. After that, update turns elapsed time into steps, and showStep dresses the
 * layers from a step's records and reads their flags. The delegate calls those flags ask for wait
 * in m_timers until the end of update, so a delegate can start another action without disturbing
 * the step loop.
 */
#include "effects/fighters/BattleSprite.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/LookFields.h"
#include "effects/fighters/Skeleton.h"
#include "effects/fighters/VideoSprite.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "modules/fight/model/FightModel.h"
#include "records/HtmlColor.h"
#include "world/World.h"

namespace {

constexpr float kStepDuration = 1.f / 26.f;
constexpr unsigned kFlagEvent = 0x02;
constexpr unsigned kFlagCentre = 0x08;
constexpr unsigned kFlagVideo = 0x10;
constexpr unsigned kFlagMark = 0x20;
constexpr unsigned kFlagUi = 0x40;
constexpr int kDefaultHairColor = 0x5D5D5D;

// Suits colours already multiplied by their alpha: the source is added as it is. The video gets
// GL_SRC_ALPHA instead, which multiplies while blending.
cocos2d::ccBlendFunc partBlend() {
    cocos2d::ccBlendFunc blend;
    blend.src = GL_ONE;
    blend.dst = GL_ONE_MINUS_SRC_ALPHA;
    return blend;
}

}  // namespace

std::shared_ptr<BattleSprite> BattleSprite::create() {
    return std::make_shared<BattleSprite>();
}

BattleSprite::BattleSprite()
    : m_skeleton(Skeleton::create()),
      m_blendFunc(partBlend()),
      m_video(VideoSprite::create()),
      m_hairColor(cocos2d::ccWHITE),
      m_skinTint(cocos2d::ccWHITE) {
    setContentSize(cocos2d::CCSize(1024.f, 512.f));
    m_video->setFrameRate(26.f);
    cocos2d::ccBlendFunc videoBlend;
    videoBlend.src = GL_SRC_ALPHA;
    videoBlend.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_video->setBlendFunc(videoBlend);
    m_video->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
    m_video->setScale(1.f);
    setVisible(false);
    setTag(m_skeleton->getId());
}

BattleSprite::~BattleSprite() {
    m_videoAttach = false;
    m_renderTarget.reset();
    reset(kLoading);
}

std::shared_ptr<BattleSprite> BattleSprite::self() {
    return std::static_pointer_cast<BattleSprite>(shared_from_this());
}

void BattleSprite::subscribe() {
    Model::getInstance()->addListener(BusEvent::kSkeletonReady, this);
}

// Empties the figure and sets the state. m_action comes from the skeleton, so it is dropped before
// the skeleton is reset. m_actionName and m_playPending stay, because onEvent still reads the
// waiting request after reset(kFailed). With the description gone, repeating a failed setup no
// longer counts as unchanged and loads again.
void BattleSprite::reset(int state) {
    Model::getInstance()->removeListener(BusEvent::kSkeletonReady, this);
    setVisible(false);
    m_action = nullptr;
    m_layers.clear();
    m_step = 0;
    m_stepsCut = 0;
    m_stepCount = 0;
    m_elapsed = 0.f;
    m_centerPoint = cocos2d::CCPoint(0.f, 0.f);
    m_stepDuration = kStepDuration;
    m_state = state;
    m_looks = UserLooks();
    m_items.clear();
    m_skeletonFile.clear();
    m_bodyName.clear();
    m_gender = 0;
    m_botTplId = 0;
    m_blendFunc = partBlend();
    m_skeleton->reset(false);
    m_video->stop();
}

void BattleSprite::clear() {
    m_videoAttach = false;
    m_renderTarget.reset();
    reset(kLoading);
}

void BattleSprite::setRenderTarget(std::shared_ptr<cocos2d::CCRenderTexture> target) {
    m_renderTarget = std::move(target);
}

// The short way for an unchanged description: skeleton, state, subscription and layers stay, while
// playback goes back to step 0. A play request that was waiting for the body is dropped, so the
// caller has to ask again.
void BattleSprite::keepDescription(std::shared_ptr<cocos2d::CCRenderTexture> target) {
    m_renderTarget = std::move(target);
    m_actionName.clear();
    m_playPending = false;
    m_step = 0;
    m_stepsCut = 0;
    m_stepCount = 0;
    m_elapsed = 0.f;
    m_centerPoint = cocos2d::CCPoint(0.f, 0.f);
    m_action = nullptr;
    m_video->stopPlayback();
}

// ---- setup ----------------------------------------------------------------------------------

void BattleSprite::startDescription() {
    m_uiVariant = false;
    m_videoAttach = false;
    m_renderTarget.reset();
    reset(kLoading);
}

int BattleSprite::setBody(const std::string& path, std::shared_ptr<cocos2d::CCRenderTexture> target) {
    if (path == m_bodyName) {
        m_looks = UserLooks();
        m_items.clear();
        m_skeletonFile.clear();
        m_gender = 0;
        keepDescription(std::move(target));
        return 0;
    }
    startDescription();
    m_bodyName = path;
    m_renderTarget = std::move(target);
    // Subscribed before the request, because the manager may start the skeleton before it returns,
    // and a ready event posted then must find its listener.
    subscribe();
    return BinaryBattleManager::getInstance()->requestNamedBody(m_skeleton, m_bodyName) ? 1 : 2;
}

int BattleSprite::setDragonform(int botTplId, const std::map<int, int>& items,
                                std::shared_ptr<cocos2d::CCRenderTexture> target) {
    if (botTplId == m_botTplId && items == m_items) {
        m_looks = UserLooks();
        m_skeletonFile.clear();
        m_gender = 0;
        keepDescription(std::move(target));
        return 0;
    }
    startDescription();
    m_botTplId = botTplId;
    m_items = items;
    m_renderTarget = std::move(target);
    subscribe();
    return BinaryBattleManager::getInstance()->requestDragonformBody(m_skeleton, m_botTplId, m_items) ? 1 : 2;
}

int BattleSprite::setCharacter(int gender, const UserLooks& looks, const std::map<int, int>& items,
                               const std::string& skeletonFile,
                               std::shared_ptr<cocos2d::CCRenderTexture> target) {
    // The colours are not part of the loaded files, so they are set before the comparison: with
    // the same looks and items a new hair colour still returns 0, and the sprites take it at the
    // next rebuilt step.
    const core::Amf& source = looks.getSource();
    m_hairColor = Utils::colorFromInt(static_cast<std::uint32_t>(
        source.hasKey("hairColor") ? source.get("hairColor").toInt() : kDefaultHairColor));
    m_skinTint = cocos2d::ccWHITE;
    if (const SkinTint* tint = World::getInstance()->getSkinTint(looks.getSkinTint())) {
        const PropertyBag& fields = tint->m_fields;
        m_skinTint = fields.count(FighterBodyFields::kTintColor) != 0
                         ? Utils::colorFromInt(fields.getColor(FighterBodyFields::kTintColor).value)
                         : cocos2d::ccBLACK;
    }
    if (gender == m_gender && looks.getLookIds() == m_looks.getLookIds() && items == m_items &&
        skeletonFile == m_skeletonFile) {
        keepDescription(std::move(target));
        return 0;
    }
    startDescription();
    m_gender = gender;
    m_looks = looks;
    m_items = items;
    m_skeletonFile = skeletonFile;
    // Set after startDescription, which switches it off. showStep lets pictures of records flagged
    // 0x40 be seen in this variant only.
    m_uiVariant = skeletonFile.find("_ui") != std::string::npos;
    m_renderTarget = std::move(target);
    subscribe();
    return BinaryBattleManager::getInstance()->requestCharacterBody(m_skeleton, m_gender, m_looks, m_items,
                                                                    m_skeletonFile)
               ? 1
               : 2;
}

void BattleSprite::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != BusEvent::kSkeletonReady) {
        CCNode::onEvent(eventId, sender, params);
        return;
    }
    if (boost::any_cast<int>(params.at("skid")) != m_skeleton->getId()) return;
    const bool success = boost::any_cast<bool>(params.at("success"));
    // The delegate may drop the owner's last reference.
    const std::shared_ptr<BattleSprite> keep = self();
    if (success)
        m_state = kReady;
    else
        reset(kFailed);
    // The state must be set by now, or playAction would only queue the request again. A failure
    // drops the request.
    if (m_playPending) {
        m_playPending = false;
        if (success) playAction(m_actionName, m_step, 0);
    }
    if (m_delegate) m_delegate->onBodyLoaded(keep, success);
}

// ---- playing --------------------------------------------------------------------------------

bool BattleSprite::playAction(const std::string& name, int start, int cut) {
    m_actionName = name;
    m_step = start;
    m_stepsCut = cut;
    if (m_state != kReady) {
        m_playPending = true;
        return false;
    }
    m_playPending = false;
    setVisible(false);
    m_stepCount = 0;
    m_elapsed = 0.f;
    m_centerPoint = cocos2d::CCPoint(0.f, 0.f);
    buildLayers(name);
    if (!m_action && (name == "attack_2" || name == "attack_3")) buildLayers("attack_1");
    if (!m_action) return false;
    m_stepCount = static_cast<int>(m_action->size());
    // With 20 steps and a cut of 5 the last step shown is 20 - 5 - 1 = 14, so a start of 17 shows
    // step 14. m_step itself remains 17, and as 17 >= 15 isFinished is true at once.
    m_stepsCut = std::min(m_stepsCut, m_stepCount);
    setVisible(true);
    showStep(std::min(m_step, m_stepCount - m_stepsCut - 1), true, true);
    return true;
}

// Dresses the layers once and then lets go of the action: with m_action null, update has nothing
// to advance, while m_layers keep the picture. showStep needs m_action, so the clearing comes
// after it. An empty name stops the action and leaves the layers as they were.
void BattleSprite::showAction(const std::string& name) {
    m_actionName = name;
    if (!name.empty()) {
        buildLayers(name);
        if (m_action) {
            setVisible(true);
            showStep(0, false, true);
        }
    }
    m_step = 0;
    m_stepsCut = 0;
    m_stepCount = 0;
    m_elapsed = 0.f;
    m_playPending = false;
    m_centerPoint = cocos2d::CCPoint(0.f, 0.f);
    m_action = nullptr;
    m_video->stopPlayback();
}

bool BattleSprite::hasAction(const std::string& name) const {
    return m_skeleton->findAction(name) != nullptr;
}

const SkeletonAnimation::StepMap* BattleSprite::findAction(const std::string& name) const {
    return m_skeleton->findAction(name);
}

// The flags are a mask, so 0x22 finds the first step with either 0x02 or 0x20. The result counts
// the map's entries and does not read their keys. An empty name after showAction gives -1, as
// there is no current action.
int BattleSprite::findStepWithFlags(int flags, const std::string& name) const {
    const SkeletonAnimation::StepMap* steps = name.empty() ? m_action : m_skeleton->findAction(name);
    if (!steps) return -1;
    int position = 0;
    for (const auto& step : *steps) {
        for (int index : step.second)
            if ((m_skeleton->getFrame(index).flags & flags) != 0) return position;
        ++position;
    }
    return -1;
}

// Does not place the video yet. showStep puts it into a layer at the next rebuilt step while it
// plays, on a record flagged 0x40 when attached and 0x10 otherwise.
void BattleSprite::playVideo(const std::string& name, const cocos2d::ccColor3B& tint, bool attach) {
    m_video->load(name, true);
    m_video->play(false, -1.f);
    m_video->setColor(tint);
    m_videoAttach = attach;
}

void BattleSprite::stopVideo() {
    m_video->stop();
}

// Makes one empty layer for each part of the fullest step; record i of a step later dresses layer
// i. The layers are not added as children of this sprite, so update and draw walk them by hand.
void BattleSprite::buildLayers(const std::string& name) {
    m_action = nullptr;
    m_layers.clear();
    m_action = m_skeleton->findAction(name);
    if (!m_action) return;
    const int count = SkeletonAnimation::getMaxPartsPerStep(*m_action);
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<cocos2d::CCNode>();
        node->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
        m_layers.push_back(std::move(node));
    }
}

void BattleSprite::applyFrame(cocos2d::CCNode& node, const SkeletonFrame& record) const {
    node.setPosition(cocos2d::CCPoint(record.x, record.y));
    node.setSkewX(record.skewX);
    node.setSkewY(record.skewY);
    node.setScaleX(record.scaleX);
    node.setScaleY(record.scaleY);
    if (record.opacity == 0) node.setVisible(false);
    // Reaches the sprites present now. The video is added after this call, so the record's opacity
    // is not applied to it.
    for (const auto& child : node.getChildren())
        if (auto* sprite = dynamic_cast<cocos2d::CCSprite*>(child.get())) sprite->setOpacity(record.opacity);
}

void BattleSprite::placeVideo(const std::shared_ptr<cocos2d::CCNode>& node, bool anchorTopLeft) {
    // A cocos2d node has one parent, so the video leaves its former layer first, without cleanup.
    // It is centred on the content size, which callers therefore set beforehand.
    if (cocos2d::CCNode* parent = m_video->getParent()) parent->removeChild(m_video, false);
    const cocos2d::CCSize& size = node->getContentSize();
    m_video->setPosition(cocos2d::CCPoint(size.width / 2.f, size.height / 2.f));
    if (anchorTopLeft) m_video->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
    node->addChild(m_video, 0.f);
}

void BattleSprite::showStep(int step, bool fireFlags, bool rebuild) {
    // The lookup takes a 16-bit step. Beyond that range the cast would wrap, 40000 becoming
    // -25536, and ask for a wrong step.
    if (!m_action || step < -32768 || step > 32767) return;
    const std::vector<int>& records =
        SkeletonAnimation::getStepFrames(*m_action, static_cast<std::int16_t>(step));
    if (records.empty()) return;
    bool placeable = m_video->isPlaying();
    const unsigned videoFlag = m_videoAttach ? kFlagUi : kFlagVideo;
    bool centre = false, mark = false, event = false;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const std::shared_ptr<cocos2d::CCNode>& node = m_layers[i];
        if (rebuild) node->setVisible(true);
        // A step can have fewer records than the fullest one. The layers left over are hidden, or
        // parts of the former step would stay visible.
        if (i >= records.size()) {
            if (rebuild) node->setVisible(false);
            continue;
        }
        const SkeletonFrame& record = m_skeleton->getFrame(records[i]);
        if (rebuild && !record.spriteFrames.empty()) {
            node->removeAllChildren();
            bool first = true;
            for (const auto& [frame, tint] : record.spriteFrames) {
                auto sprite = cocos2d::CCSprite::createWithSpriteFrame(frame);
                if (!sprite) continue;
                // The first sprite gives the node its size. The others hang from the same top left
                // corner, since they are placed at that height too.
                if (first) node->setContentSize(sprite->getContentSize());
                first = false;
                sprite->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
                sprite->setPosition(cocos2d::CCPoint(0.f, node->getContentSize().height));
                sprite->setBlendFunc(m_blendFunc);
                if (tint == 2)
                    sprite->setColor(m_hairColor);
                else if (tint == 1)
                    sprite->setColor(m_skinTint);
                if ((record.flags & kFlagUi) != 0) sprite->setVisible(m_uiVariant);
                node->addChild(sprite, 0.f);
            }
            applyFrame(*node, record);
            node->setAnchorPoint(getPartAnchor(record.centred));
            if (placeable && node->isVisible() && (record.flags & videoFlag) != 0) {
                placeVideo(node, false);
                placeable = false;
            }
        } else if (rebuild && placeable && m_videoAttach && (record.flags & kFlagUi) != 0) {
            // A flagged record without pictures of its own still makes room for the attached
            // video. Size zero puts the video at the node's origin.
            node->removeAllChildren();
            node->setContentSize(cocos2d::CCSize(0.f, 0.f));
            applyFrame(*node, record);
            node->setAnchorPoint(getPartAnchor(record.centred));
            placeVideo(node, true);
            placeable = false;
        } else if (rebuild) {
            node->setVisible(false);
        }
        if (fireFlags) {
            if ((record.flags & kFlagCentre) != 0) {
                m_centerPoint.x = -record.x;
                centre = true;
            }
            if ((record.flags & kFlagMark) != 0) mark = true;
            if ((record.flags & kFlagEvent) != 0) event = true;
        }
    }
    // Every record of the step is dressed and its flags read before the end is signalled.
    const bool end = fireFlags && step >= m_stepCount - m_stepsCut - 1;

    // The target is redrawn on a rebuild only, and draw paints nothing while it is set. The origin
    // lies 64 further right and up than in draw.
    if (rebuild && m_renderTarget) {
        cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
        m_renderTarget->beginWithClear(0.5f, 0.5f, 0.5f, 0.f);
        gl.pushMatrix();
        gl.translate(static_cast<float>(m_drawOffsetX + 576), static_cast<float>(m_drawOffsetY + 64), 0.f);
        for (const auto& layer : m_layers) layer->visit();
        gl.popMatrix();
        m_renderTarget->end();
    }
    if (!fireFlags) return;
    // Delay 0 defers the call to the timer loop of update: the same update for a step reached
    // there, the next one for a step shown by an outside playAction. The point is copied, since
    // m_centerPoint may change before the call runs.
    if (centre) {
        const cocos2d::CCPoint point = m_centerPoint;
        m_timers.push_back({0.f, [this, point] {
                                if (m_delegate) m_delegate->onCenterPoint(self(), point);
                            }});
    }
    if (mark)
        m_timers.push_back({0.f, [this] {
                                if (m_delegate) m_delegate->onFrameMark(self());
                            }});
    if (event)
        m_timers.push_back({0.f, [this] {
                                if (m_delegate) m_delegate->onAnimationEvent(self());
                            }});
    // Queued when the last uncut step appears, not when its time has run out: of 30 steps with 4
    // cut, step 25 queues it.
    if (end)
        m_timers.push_back({0.f, [this] {
                                if (m_delegate) m_delegate->onActionEnd(self());
                            }});
}

void BattleSprite::giveCarry() const {
    FightModel::getInstance()->setAnimTimeCarry(m_elapsed);
}

void BattleSprite::advanceStep(bool rebuild) {
    ++m_step;
    giveCarry();
    if (m_step < m_stepCount - m_stepsCut) showStep(m_step, true, rebuild);
}

void BattleSprite::update(float dt) {
    const std::shared_ptr<BattleSprite> keep = self();
    // Catches up after a slow frame. A step lasts about 0.0385 s, so with dt = 0.1 and nothing
    // left over the loop runs once (0.1 >= 0.077, leaving 0.0615), and the block after it takes
    // another step, leaving 0.023. The first step only fires its flags; the second is also
    // dressed.
    if (m_action && m_step < m_stepCount - m_stepsCut) {
        m_elapsed += dt;
        while (m_elapsed >= 2.f * m_stepDuration && m_step < m_stepCount - m_stepsCut) {
            m_elapsed -= m_stepDuration;
            ++m_step;
            giveCarry();
            if (m_step < m_stepCount - m_stepsCut) showStep(m_step, true, false);
        }
        if (m_elapsed >= m_stepDuration && m_step < m_stepCount - m_stepsCut) {
            m_elapsed -= m_stepDuration;
            advanceStep(true);
        }
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        // Held by a copy and reached by index, since updating a layer may run code that rebuilds
        // m_layers.
        const std::shared_ptr<cocos2d::CCNode> layer = m_layers[i];
        layer->updateTree(dt);
    }
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        it->delay -= dt;
        if (it->delay > 0.f) {
            ++it;
            continue;
        }
        // The entry is erased before the call runs, because the call may queue more by playing an
        // action. What an earlier call adds is reached in this pass; after the last one the
        // iterator is already at the end, so its additions wait for the next update.
        std::function<void()> call = std::move(it->call);
        it = m_timers.erase(it);
        call();
    }
}

void BattleSprite::draw() {
    if (m_renderTarget) return;
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    gl.pushMatrix();
    gl.translate(static_cast<float>(m_drawOffsetX + 512), static_cast<float>(m_drawOffsetY), 0.f);
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        const std::shared_ptr<cocos2d::CCNode> layer = m_layers[i];
        layer->visit();
    }
    gl.popMatrix();
}
