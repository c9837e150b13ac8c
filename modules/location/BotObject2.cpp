/*
 * Builds, walks, picks and hides the bots of a location map, which come either from a link's text
 * description or from a server record. Both initialisers call applyTemplate for level, ring,
 * speeds and title; activate later loads the movie, and onClipLoaded makes the clips, at once or
 * from update when the movie arrives. A walking bot also needs a valid zone from placeInZone,
 * after which update moves it from cell to cell while it is not in a fight. Visibility is a shared
 * counter: a raiseHideCount needs its matching lowerHideCount, and the bot shows only at zero.
 */
#include "modules/location/BotObject2.h"

#include <cmath>

#include <boost/optional.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/MapDescription.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "records/BotTpl.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// "botTpls".
constexpr PropertyBag::Field kBotTplTitle = 1;
constexpr PropertyBag::Field kBotTplHideLevel = 2;
constexpr PropertyBag::Field kBotTplLevel = 4;
constexpr PropertyBag::Field kBotTplAreaSwf = 7;
// When present, loadClip takes this movie instead of kBotTplAreaSwf.
constexpr PropertyBag::Field kBotTplAreaSwfMobile = 8;
constexpr PropertyBag::Field kBotTplAreaSwfStyle = 9;
constexpr PropertyBag::Field kBotTplSpeed = 10;
constexpr PropertyBag::Field kBotTplAnimSpeed = 11;
constexpr PropertyBag::Field kBotTplGhost = 18;
// Looked at by startRespawn for bots without a link; a link's bot goes by its own respawn times.
constexpr PropertyBag::Field kBotTplNoRespawn = 27;
/// "areaBots".
constexpr PropertyBag::Field kBotAreaBotAreaId = 1;
constexpr PropertyBag::Field kBotAreaBotTplId = 2;
constexpr PropertyBag::Field kBotAreaBotZone = 4;
constexpr PropertyBag::Field kBotAreaBotClientData = 5;
/// "areas" 7 and "subareas" 4: "zones".
constexpr PropertyBag::Field kBotAreaZones = 7;
constexpr PropertyBag::Field kBotSubAreaZones = 4;

// Additive blending for ghosts: the clip's colour, weighted by its alpha, is added to what is
// already drawn, so a ghost brightens the background instead of covering it.
constexpr int kBotGlSrcAlpha = 0x302;
constexpr int kBotGlOne = 1;
constexpr std::uint32_t kBotAlignCentre = 3;
constexpr std::uint32_t kBotAlignIcon = 0x21;
constexpr std::uint32_t kBotAlignLabel = 0x11;
// A bot whose scaled selector is under this in both width and height is picked by a circle of
// kBotSmallRadius instead of its box.
constexpr float kBotSmallSide = 80.f;
constexpr float kBotSmallRadius = 40.f;
// Seconds a bot without a link stays away; see hideForRespawn.
constexpr double kBotRespawnMin = 7.0;
constexpr double kBotRespawnMax = 15.0;

/// The sequence and cell offset of each direction (4-7 stand facing as 0-3).
const char* const kBotSequences[BotObject2::kDirections] = {"moveup", "moveup", "movedown", "movedown",
                                                            "idleup", "idleup", "idledown", "idledown"};
// Indexed by direction 0-3, in the order of the first four sequences. From column 3, row 5,
// direction 0 leads to (3, 6), 1 to (2, 5), 2 to (4, 5) and 3 to (3, 4).
const int kBotStepColumn[4] = {0, -1, 1, 0};
const int kBotStepRow[4] = {1, 0, 0, -1};

void botRemoveFromParent(const std::shared_ptr<cocos2d::CCNode>& node) {
    if (node && node->getParent()) node->getParent()->removeChild(node);
}

std::string botZonesOfArea(int areaId, const std::string& fallback) {
    const Area* area = World::getInstance()->getArea(areaId);
    // The fallback serves a missing area record; an area that exists with an empty "zones" field
    // gives an empty path.
    return area ? area->m_fields.getString(kBotAreaZones) : fallback;
}

}  // namespace

BotObject2::BotObject2(AreaMap* owner) : MapObject(kBot, owner) {
    m_fightIcon = GUISprite::create();
    m_fightIcon->setScale(1.f);
    addChild(m_fightIcon, 2.f);
    m_selector = GUISprite::create(kSelectorImage);
    m_selector->setScale(1.f);
    m_selector->setVisible(false);
    addChild(m_selector, -1.f);
    m_levelLabel = GUILabel::create("", kLevelFont, 0, 1, false);
    m_levelLabel->setVisible(false);
    m_levelLabel->setFontScale(0.65f);
    addChild(m_levelLabel, 1.f);
    // Parent of the movie clips. applyFacing mirrors this node alone, so the level label and the
    // fight icon beside it are not flipped.
    m_contentNode = cocos2d::CCNode::create();
    m_contentNode->setPosition(cocos2d::CCPoint(0.f, 0.f));
    addChild(m_contentNode, 1.f);
}

BotObject2::~BotObject2() {
    Model* bus = Model::getInstance();
    // The bot can go away while its movie is still awaited or while it is active, so both
    // subscriptions are taken back here.
    bus->removeListener(BusEvent::kResourceDataRead, this);
    bus->removeListener(BusEvent::kSpellOnBot, this);
}

// ---------------------------------------------------------------------------------------------
// Construction

bool BotObject2::initFromLink(int linkId, const std::string& description) {
    using namespace MapDescription;
    m_scale = 1.f;
    m_mirror = 1.f;
    m_npc = 0;
    m_hideHp = 0;
    m_botId = 0;
    m_fightId.clear();
    World* world = World::getInstance();
    if (auto gui = world->getMainGUI()) m_areaId = gui->getCurrentAreaId();
    m_linkId = linkId;
    if (!world->getAreaLink(linkId)) return false;
    const std::string src = text(description, "src:");
    MapObject::initFromLink(linkId, description);
    // Without "src:" there is no template id to build from.
    if (src.empty()) return false;
    m_botTplId = toInt(src);
    // A non-zero layer is a sub-area id, and that sub-area names its own zone file; layer 0 uses
    // the file of the area.
    if (m_layer != 0) {
        if (const SubArea* sub = world->getSubArea(m_layer))
            m_zonesFilePath = sub->m_fields.getString(kBotSubAreaZones);
    } else {
        m_zonesFilePath = botZonesOfArea(m_areaId, m_zonesFilePath);
    }
    // Written without a colon: the value is what follows the key text.
    if (!text(description, "minRespawnTime").empty())
        m_minRespawnTime = realValue(description, "minRespawnTime");
    if (!text(description, "maxRespawnTime").empty())
        m_maxRespawnTime = realValue(description, "maxRespawnTime");
    m_zoneName = text(description, "zone:");
    const std::string status = text(description, "status:");
    if (!text(description, "npc:").empty()) m_npc = intValue(description, "npc:");
    // The zone decides the kind of bot: with one it walks and gets its place from placeInZone,
    // without one it stands at "x:" and "y:". A standing bot has m_npc 1 whatever "npc:" said.
    if (!m_zoneName.empty()) {
        m_static = false;
    } else {
        m_static = true;
        m_npc = 1;
        setPosition(cocos2d::CCPoint(static_cast<float>(realValue(description, "x:")), getPosition().y));
        // The description's y grows downwards and the node's upwards, so "y:120" becomes -120.
        setPosition(cocos2d::CCPoint(getPosition().x, -static_cast<float>(realValue(description, "y:"))));
        const float scale = static_cast<float>(realValue(description, "scale:"));
        // 0 would shrink the bot to nothing, so it leaves the default of 1.
        if (scale != 0.f) m_scale = scale;
        if (intValue(description, "mirror:") < 0) m_mirror = -m_mirror;
        const std::string sector = text(description, "sector:");
        // The corner picks an idle direction: "tl" gives 5, which is "idleup" mirrored, and "br"
        // gives 6, "idledown" not mirrored. Another value leaves m_direction as it was.
        if (sector == "tl")
            m_direction = 5;
        else if (sector == "tr")
            m_direction = 4;
        else if (sector == "bl")
            m_direction = 7;
        else if (sector == "br")
            m_direction = 6;
    }
    setStatusIcon(status);
    applyTemplate();
    // After applyTemplate, which sets the template's level: the description's level has the last
    // word, and shows the label even when the template hides it.
    if (!text(description, "level:").empty()) setLevel(intValue(description, "level:"));
    if (!text(description, "hideHP:").empty()) m_hideHp = intValue(description, "hideHP:");
    return true;
}

bool BotObject2::initFromServer(const AreaBotInfo& info) {
    m_npc = 0;
    m_hideHp = 0;
    m_linkId = 0;
    m_botId = info.getId();
    m_fightId = info.getFightId();
    m_npc = info.getNpc();
    m_scale = 1.f;
    m_mirror = 1.f;
    const AreaBot* record = World::getInstance()->getAreaBot(info.getAreaBotId());
    if (!record) return false;
    m_areaId = record->m_fields.getInt(kBotAreaBotAreaId);
    // Before readFreezeDirection, which may turn it on again for a bot that is to stand still in
    // its zone.
    m_static = false;
    m_zonesFilePath = botZonesOfArea(m_areaId, m_zonesFilePath);
    const std::string& clientData = record->m_fields.getString(kBotAreaBotClientData);
    if (!clientData.empty()) readFreezeDirection(clientData);
    m_zoneName = record->m_fields.getString(kBotAreaBotZone);
    m_botTplId = record->m_fields.getInt(kBotAreaBotTplId);
    applyTemplate();
    return true;
}

void BotObject2::applyTemplate() {
    World* world = World::getInstance();
    const BotTpl* tpl = world->getBotTpl(m_botTplId);
    if (!tpl) return;
    const PropertyBag& f = tpl->m_fields;
    if (f.getBool(kBotTplHideLevel)) {
        m_level = 0;
        m_levelLabel->setVisible(false);
        refreshLevelColour();
    } else {
        setLevel(f.getInt(kBotTplLevel));
    }
    setRing(f.getString(kBotTplAreaSwfStyle));
    m_ghost = f.getBool(kBotTplGhost);
    // On the first call there is no clip yet; onClipLoaded then applies the blending through
    // setGhost.
    if (m_clip && m_ghost) {
        m_clip->setBlendFunc(kBotGlSrcAlpha, kBotGlOne);
        m_clip->setColor(1.f, 1.f, 1.f, 1.f);
    }
    const auto& animSpeed = f.get<boost::optional<double>>(kBotTplAnimSpeed);
    // A missing value means normal speed, while a stored 0 is kept and stops the animation.
    m_animationSpeed = animSpeed ? *animSpeed : 1.0;
    const double speed = f.getDouble(kBotTplSpeed);
    // Seconds per cell: speed 4 gives 0.5 s, and speed 0 is read as 1 and gives 2 s, which avoids
    // the division by zero.
    m_stepDuration = static_cast<float>(2.0 / (speed == 0.0 ? 1.0 : speed));
    // Keeps the bot hidden until activate, which makes the matching lowerHideCount.
    raiseHideCount();
    std::string name = f.getString(kBotTplTitle);
    if (m_linkId != 0)
        if (const AreaLink* link = world->getAreaLink(m_linkId)) name = link->getTitle();
    // The tooltip uses the template's level, not m_level: title "Wolf" with level 5 reads "Wolf
    // [5]", with level 0 just "Wolf". A bot of a link shows the link's title instead.
    const int level = f.getInt(kBotTplLevel);
    setTooltipText(level != 0 ? formatString("%s [%ld]", name.c_str(), static_cast<long>(level)) : name);
    if (m_ring) m_ring->setScale(m_zoneScale * m_scale);
}

void BotObject2::raiseHideCount() {
    ++m_hideCount;
    syncVisibility();
}

// ---------------------------------------------------------------------------------------------
// Clip and frame

void BotObject2::onClipLoaded() {
    m_inactive = false;
    // Matches the raise made in loadClip when the load began.
    lowerHideCount();
    if (!m_definition || !m_definition->isLoaded()) return;
    if (!m_selectorClip) {
        // The "selector" symbol stays invisible; it supplies the offset and size of the box that
        // hitTest uses.
        m_selectorClip = TSWFPlayer::create(m_definition, "Bot", "selector", "");
        if (m_selectorClip) {
            const auto origin = m_selectorClip->getAnimation()->getOffset();
            const auto size = m_selectorClip->getSize();
            m_selectorClip->playLabel("", 0, false);
            m_selectorClip->setVisible(false);
            m_contentNode->addChild(m_selectorClip, 0.f);
            m_selectorNode = cocos2d::CCNode::create();
            m_selectorNode->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
            // The movie's y runs downwards, hence the minus, and the anchor is the top left
            // corner. An offset of (-20, -60) with size 40 x 60 gives a box from x -20 to 20 and y
            // 0 to 60.
            m_selectorNode->setPosition(cocos2d::CCPoint(origin.first, -origin.second));
            m_selectorNode->setContentSize(cocos2d::CCSize(size.first, size.second));
            // The absolute value is needed because a mirrored bot has a negative x scale. At scale
            // 0.5 a 100 x 150 selector measures 50 x 75 and counts as small.
            if (std::fabs(m_contentNode->getScaleX()) * size.first < kBotSmallSide &&
                std::fabs(m_contentNode->getScaleY()) * size.second < kBotSmallSide)
                m_small = true;
            m_contentNode->addChild(m_selectorNode, 0.f);
        }
    }
    if (!m_clip) {
        m_clip = TSWFPlayer::create(m_definition, "Bot", "idledown", "");
        if (m_clip) {
            m_clip->wholeBitmapFills = true;
            m_clip->setAnchorPoint(cocos2d::CCPoint(0.f, 0.f));
            if (m_clip->playLabel("", 1, true)) m_clip->setVisible(true);
            // With the path empty, onEvent ignores further reads and update does not build the
            // clips again.
            m_swfPath.clear();
            // A full step time makes the next update of a walking bot choose its step at once.
            m_stepTime = m_stepDuration;
            m_contentNode->addChild(m_clip, 0.f);
            // The fight and ghost states may have been set before there was a clip to show them,
            // so they are applied again.
            setFightId(m_fightId);
            setGhost(m_ghost);
        }
    }
    // After setGhost, which paints the clip plain white and would otherwise wipe out the tint.
    refreshTint();
}

void BotObject2::update(float dt) {
    m_respawnCountdown.update();
    // onEvent only stores the definition; the clips are built here, once the definition reports
    // that it is loaded.
    if (m_definition && !m_clip && !m_selectorClip && !m_swfPath.empty() && m_definition->isLoaded()) {
        m_definition->prepare();
        onClipLoaded();
    }
    if (!m_contentNode || !m_clip || !m_selectorClip) return;
    if (m_static) {
        // A static bot (also one frozen in its zone) only faces its direction.
        if (m_currentSequence == -1) setDirection(m_direction);
    } else if (m_fightId.empty() && m_zone.valid) {
        if (m_stepTime >= m_stepDuration) {
            m_cellColumn = m_nextColumn;
            m_cellRow = m_nextRow;
            // After a walked step the bot rests one time in ten, facing the same way: direction 2
            // becomes 6. The next cell stays equal to the current one, so it does not move for one
            // step. A rest has a direction above 3, so chooseStep follows it.
            if (m_currentSequence >= 0 && m_currentSequence <= 3 && Utils::randomInt(0, 9) == 0) {
                setDirection(m_currentSequence + 4);
            } else {
                chooseStep();
            }
            // The bot stands on the cell's centre at the step's end; the time past the end is
            // the new step's, so that the walk keeps its pace whatever the frames' length (a
            // frame longer than a step takes one step only).
            const float over = m_stepTime - m_stepDuration;
            // With a step of 0.5 s, a time of 0.53 starts the new step at 0.03, and a time of 1.2
            // leaves 0.7 over and starts it at 0.2.
            m_stepTime = m_stepDuration > 0.f ? std::fmod(over, m_stepDuration) : 0.f;
            placeAtCell(0.f);
        } else {
            placeAtCell(m_stepTime / m_stepDuration);
        }
        // Grows only on this path, so a fight freezes the progress and the bot goes on from the
        // same point between its cells.
        m_stepTime += dt;
    }
    m_clip->setTimeScale(static_cast<float>(m_animationSpeed));
    MapObject::update(dt);
}

void BotObject2::chooseStep() {
    int candidates[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (m_zone.isWalkable(m_cellColumn + kBotStepColumn[i], m_cellRow + kBotStepRow[i]))
            candidates[count++] = i;
    // Walled in: the next cell still equals the current one, so the bot stays put and looks for a
    // way again when the step time runs out.
    if (count == 0) {
        standIdle();
        applyFacing();
        if (m_currentSequence != 0) syncVisibility();
        return;
    }
    // An even choice among the walkable neighbours. The index serves both as the facing and as the
    // entry of the step tables, so the two must keep the same order.
    const int i = candidates[Utils::randomInt(0, count - 1)];
    setDirection(i);
    m_nextColumn = m_cellColumn + kBotStepColumn[i];
    m_nextRow = m_cellRow + kBotStepRow[i];
}

void BotObject2::standIdle() {
    if (m_clip) m_clip->restart();
    // Cleared first, so that a movie without the sequence leaves -1, which means that nothing is
    // chosen; 6 is "idledown" in kBotSequences.
    m_currentSequence = -1;
    if (playSequence("idledown")) {
        m_clip->playLabel("", 1, false);
        m_currentSequence = 6;
    }
}

void BotObject2::placeAtCell(float fraction) {
    setPosition(m_zone.cellPosition(m_cellColumn, m_cellRow, m_nextColumn, m_nextRow, fraction));
    // The action icon is a child of the map, not of the bot, so it has to be moved along with it.
    placeActionIcon();
}

bool BotObject2::hitTest(const cocos2d::CCPoint& point) {
    if (!m_selectorClip || !m_selectorNode) return false;
    const cocos2d::CCSize size = m_selectorNode->getContentSize();
    // Opposite corners are converted and then sorted by min and max, because a mirrored bot has
    // its left and right swapped in world space.
    const cocos2d::CCPoint a = m_selectorNode->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = m_selectorNode->nodeToWorld(cocos2d::CCPoint(size.width, size.height));
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    if (m_small) {
        const float dx = point.x - (left + size.width / 2.f);
        const float dy = point.y - (bottom + size.height / 2.f);
        return dx * dx + dy * dy < kBotSmallRadius * kBotSmallRadius;
    }
    return point.x > left && point.x < right && point.y > bottom && point.y < top;
}

bool BotObject2::isOnPlayerArea() {
    // A bot with a server id, or without a link, is judged by its own area; the base class decides
    // for a link's bot.
    if (m_botId != 0 || m_linkId == 0) return m_areaId == World::getInstance()->getUserVO()->getAreaId();
    return MapObject::isOnPlayerArea();
}

// ---------------------------------------------------------------------------------------------
// Respawn and events

void BotObject2::startRespawn() {
    if (m_linkId != 0) {
        hideForRespawn(m_minRespawnTime, m_maxRespawnTime);
        return;
    }
    const BotTpl* tpl = World::getInstance()->getBotTpl(m_botTplId);
    if (tpl && tpl->m_fields.getBool(kBotTplNoRespawn)) return;
    hideForRespawn(kBotRespawnMin, kBotRespawnMax);
}

void BotObject2::hideForRespawn(double minSeconds, double maxSeconds) {
    // Needs a real interval that reaches above 0: 0 and 0, or 5 and 5, hide nothing.
    if (!(minSeconds < maxSeconds) || !(minSeconds > 0.0 || maxSeconds > 0.0)) return;
    // A random moment within the interval: with 7 and 15 and a random value of 0.5 the bot is back
    // after 11 seconds.
    const double end = Utils::serverTime() + minSeconds +
                       static_cast<double>(Utils::randomFloat()) * (maxSeconds - minSeconds);
    m_respawnCountdown.setOnFinished([this] { lowerHideCount(); });
    m_respawnCountdown.start(end);
    // Matched by the lowerHideCount in the countdown's callback.
    raiseHideCount();
}

void BotObject2::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    MapObject::onEvent(eventId, sender, params);
    if (eventId == BusEvent::kResourceDataRead) {
        // Nothing is awaited, or the movie is already there.
        if (m_swfPath.empty() || m_definition) return;
        if (getParam<std::string>(params, "url", std::string()) != m_swfPath) return;
        if (!getParam<bool>(params, "success", false)) return;
        const auto data = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
        if (data) m_definition = TAnimationsManager::getInstance()->getDefinition(data, m_swfPath);
        Model::getInstance()->removeListener(BusEvent::kResourceDataRead, this);
    } else if (eventId == BusEvent::kSpellOnBot) {
        // Both must match, as the event reaches the listening bots alike.
        if (getParam<int>(params, "botId", 0) != m_botId || getParam<int>(params, "areaId", 0) != m_areaId)
            return;
        const int spell = getParam<int>(params, "spellItemTplId", 0);
        if (spell == 0) return;
        playItemEffect(spell);
        if (m_effectSprite) {
            m_effectSprite->play(false, -1.f);
            // The bot disappears when the effect has ended, not when the spell arrives.
            m_effectSprite->setFinishCallback([this] { startRespawn(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Facing and look

void BotObject2::setDirection(int d) {
    if (m_clip) m_clip->restart();
    // As in standIdle, a missing sequence or a direction out of range leaves -1, and applyFacing
    // then keeps the mirroring as it is.
    m_currentSequence = -1;
    if (d >= 0 && d < kDirections && playSequence(kBotSequences[d])) {
        m_clip->playLabel("", 1, false);
        m_currentSequence = d;
    }
    applyFacing();
    if (m_currentSequence != 0) syncVisibility();
}

bool BotObject2::playSequence(const std::string& name) {
    if (!m_clip) return false;
    // The symbol table (when built) tells a missing sequence without touching the shown one.
    if (m_definition && !m_definition->getSymbols().empty() && !m_definition->findSymbol("Bot." + name))
        return false;
    if (!m_clip->setClipSymbol(name)) return false;
    const auto size = m_clip->getSize();
    // The size differs between sequences, and placeActionIcon below needs the new one to put a
    // follow icon above the head.
    m_clipSize = cocos2d::CCSize(size.first, size.second);
    m_selector->setPosition(0, -6, kBotAlignCentre);
    if (m_ring) m_ring->setPosition(0, -6, kBotAlignCentre);
    m_fightIcon->setPosition(0, 0, kBotAlignIcon);
    m_levelLabel->setPosition(0, -10, kBotAlignLabel);
    placeActionIcon();
    m_contentNode->setPosition(cocos2d::CCPoint(0.f, 0.f));
    return true;
}

void BotObject2::applyFacing() {
    const float scale = m_scale * m_zoneScale;
    if (m_currentSequence >= 0 && m_currentSequence < kDirections) {
        const bool odd = (m_currentSequence % 2) != 0;
        // Odd directions are the mirrored twins of the even ones. With a total scale of 3 and
        // m_mirror 1, direction 2 gives 3 and direction 3 gives -3; m_mirror -1 swaps them.
        m_contentNode->setScaleX(odd ? -scale * m_mirror : scale * m_mirror);
        m_contentNode->setScaleY(scale);
    }
    if (m_ring) m_ring->setScale(scale);
    m_selector->setScale(scale);
}

void BotObject2::syncVisibility() {
    const bool shown = m_hideCount == 0;
    // Unchanged visibility keeps the hover (the base's setVisible clears it).
    if (isVisible() != shown) setVisible(shown);
    // Set separately, since the icon is not a child of the bot and does not hide with it.
    m_actionIcon->setVisible(shown);
}

void BotObject2::readFreezeDirection(const std::string& description) {
    const std::string value = MapDescription::text(description, "freezeDirection:");
    if (value.empty()) return;
    // A non-empty value freezes the bot even if it is none of the four below; m_direction then
    // stays unchanged. The facing is applied by the static branch of update.
    m_static = true;
    if (value == "LEFT")
        m_direction = 4;
    else if (value == "TOP")
        m_direction = 5;
    else if (value == "RIGHT")
        m_direction = 6;
    else if (value == "BOTTOM")
        m_direction = 7;
}

void BotObject2::setFightId(const std::string& fightId) {
    m_fightId = fightId;
    if (!m_fightId.empty()) {
        m_fightIcon->setImage(kFightIconImage, false);
        if (m_contentNode && m_clip) {
            // The fighter stops on the spot: update no longer moves it while the fight id is set.
            standIdle();
            applyFacing();
            if (m_currentSequence != 0) syncVisibility();
            if (!m_static && m_zone.valid)
                placeAtCell(m_stepDuration > 0.f ? std::min(1.f, m_stepTime / m_stepDuration) : 1.f);
        }
    } else {
        m_fightIcon->setImage("", false);
    }
    // Aligned again after the image change, which can alter the icon's size.
    m_fightIcon->setPosition(0, 0, kBotAlignIcon);
}

void BotObject2::setGhost(bool on) {
    m_ghost = on;
    if (m_clip && on) {
        m_clip->setBlendFunc(kBotGlSrcAlpha, kBotGlOne);
        m_clip->setColor(1.f, 1.f, 1.f, 1.f);
    }
}

void BotObject2::setLevel(int level) {
    m_level = level;
    if (level != 0) m_levelLabel->setText(std::to_string(level));
    m_levelLabel->setVisible(level != 0);
    refreshLevelColour();
}

cocos2d::ccColor3B BotObject2::levelColour(int difference) {
    // The difference is bot level minus player level. For a player of level 10, a bot of 9 is
    // grey, 10 green, 11 yellow, 12 orange, and 13 or more red.
    if (difference < 0) return cocos2d::ccColor3B{0xC9, 0xC9, 0xC9};
    if (difference == 0) return cocos2d::ccColor3B{0xA1, 0xD3, 0x1A};
    if (difference == 1) return cocos2d::ccColor3B{0xFF, 0xD8, 0x01};
    if (difference == 2) return cocos2d::ccColor3B{0xFF, 0x7E, 0x00};
    return cocos2d::ccColor3B{0xFF, 0x00, 0x00};
}

void BotObject2::refreshLevelColour() {
    // Subtracted in 64 bits and then clamped, so that extreme levels cannot overflow an int.
    m_levelLabel->setColor(levelColour(Utils::clampedInteger<int>(std::int64_t{m_level} - World::getInstance()->getUserVO()->getLevel())));
}

void BotObject2::refreshSelector() {
    if (!m_selector) return;
    m_selector->setVisible(m_selected || m_hovered);
    // Selection wins over hover: full opacity when selected, about half when merely hovered.
    m_selector->setOpacity(m_selected ? 255 : 128);
}

void BotObject2::setHovered(bool on) {
    if (m_hovered == on) return;
    m_hovered = on;
    refreshSelector();
}

void BotObject2::setSelected(bool on) {
    m_selected = on;
    refreshSelector();
    m_actionIcon->setSelected(on);
}

void BotObject2::placeActionIcon() {
    const cocos2d::CCPoint& p = getPosition();
    float x = 0.f;
    float y = 0.f;
    if (!m_followIcon.empty()) {
        x = p.x + m_followIconOffset.x;
        // Ten units below the clip's top edge: at y 100, scale 1.5 and height 60 this is 90 + 100
        // - 10 = 180, plus the offset. A follow icon takes precedence over a status icon.
        y = std::fabs(m_scale * m_zoneScale) * m_clipSize.height + p.y - 10.f + m_followIconOffset.y;
    } else if (!m_statusIcon.empty()) {
        x = p.x + m_iconOffset.x;
        y = p.y + m_iconOffset.y;
    } else {
        return;
    }
    // The place follows the description's position and scale.
    m_actionIcon->setPosition(Utils::serverInt(x), Utils::serverInt(y), kBotAlignIcon);
}

void BotObject2::setTracked(bool on) {
    m_tracked = on;
    // A walking bot without a valid zone has no place yet; m_tracked stays set, and placeInZone
    // scrolls to it later.
    if (!on || !(m_zone.valid || m_static)) return;
    // Before scrollToIcon, which reads the icon's place.
    placeActionIcon();
    scrollToIcon();
}

void BotObject2::scrollToIcon() {
    auto gui = World::getInstance()->getMainGUI();
    auto area = gui ? gui->getAreaMap() : nullptr;
    if (!area) return;
    // Focuses on the middle of the icon's bottom edge: left 100 and width 40 give x 120.
    area->focusOn(
        cocos2d::CCPoint(static_cast<float>(m_actionIcon->getLeft()) + m_actionIcon->getWidth() / 2.f,
                         static_cast<float>(m_actionIcon->getBottom())));
}

void BotObject2::refreshTint() {
    if (!m_clip) return;
    // For bots of an area the player is not in. Ghosts keep their 0.8 alpha in both cases, and on
    // the player's area they ignore m_tintColour.
    const MapObjectColour grey{0.4f, 0.4f, 0.4f, m_ghost ? 0.8f : 1.f};
    const MapObjectColour c =
        isOnPlayerArea() ? (m_ghost ? MapObjectColour{1.f, 1.f, 1.f, 0.8f} : m_tintColour) : grey;
    m_clip->setColor(c.r, c.g, c.b, c.a);
}

// ---------------------------------------------------------------------------------------------
// Loading, activation, zone

bool BotObject2::loadClip() {
    bool loading = false;
    const BotTpl* tpl = World::getInstance()->getBotTpl(m_botTplId);
    if (tpl && !m_clip && !m_selectorClip) {
        // Hidden until onClipLoaded, so the bot does not appear without its picture.
        raiseHideCount();
        const auto& mobile = tpl->m_fields.get<boost::optional<std::string>>(kBotTplAreaSwfMobile);
        m_swfPath = mobile ? *mobile : tpl->m_fields.getString(kBotTplAreaSwf);
        // A movie at hand is used at once; otherwise m_swfPath stays set, and onEvent recognises
        // the read by it.
        if (std::shared_ptr<TSWFDefinition> definition = requestMovie(m_swfPath)) {
            m_definition = definition;
            onClipLoaded();
        }
        // True when a load was begun, even if the movie was there at once.
        loading = true;
    }
    syncVisibility();
    Model::getInstance()->addListener(BusEvent::kSpellOnBot, this);
    return loading;
}

void BotObject2::activate() {
    if (!m_inactive) return;
    loadClip();
    // Matches the raise of applyTemplate or deactivate. Starting from 1, loadClip makes it 2; with
    // the movie at hand onClipLoaded brings it to 1 and this line to 0, otherwise it stays at 1
    // until the movie arrives.
    lowerHideCount();
}

void BotObject2::deactivate() {
    // While the movie is still awaited the bot counts as inactive and is hidden already, so a
    // second raise would never be matched.
    if (!m_inactive) raiseHideCount();
    MapObject::deactivate();
    Model::getInstance()->removeListener(BusEvent::kSpellOnBot, this);
    if (m_clip) {
        m_clip->restart();
        botRemoveFromParent(m_clip);
        m_clip.reset();
    }
    // Makes update set the facing of a static bot again once new clips exist.
    m_currentSequence = -1;
    botRemoveFromParent(m_selectorClip);
    m_selectorClip.reset();
    botRemoveFromParent(m_selectorNode);
    m_selectorNode.reset();
    m_definition.reset();
    // A read that finishes after this is ignored by onEvent, which needs the path.
    m_swfPath.clear();
}

void BotObject2::placeInZone(const AreaZoneMap& zones) {
    const auto found = zones.find(m_zoneName);
    // An empty map (file not read yet) or an unknown zone name changes nothing.
    if (found == zones.end()) return;
    m_zone.assign(found->second);
    // An invalid zone leaves the bot where it stands.
    if (!m_zone.valid) return;
    // Current and next cell are equal, so the bot stands on the start cell until update picks a
    // step.
    m_cellColumn = m_nextColumn = m_zone.startColumn;
    m_cellRow = m_nextRow = m_zone.startRow;
    m_stepTime = m_stepDuration;
    // 0 keeps the present zone scale. Set before applyFacing and placeAtCell, which both use it.
    if (m_zone.sizeFactor != 0.f) m_zoneScale = m_zone.sizeFactor;
    applyFacing();
    placeAtCell(1.f);
    // Catches up on the scroll that setTracked left out while the bot had no place.
    if (m_tracked) scrollToIcon();
}
