/*
 * Shows an SWF movie as a map object and, on the same base, a statue whose look depends on
 * construction time. configure() takes the source and placement from a description, activate()
 * requests the movie, and the movie comes either straight from requestMovie() or later through the
 * resource event. Once the definition is loaded, onClipLoaded() builds the selector that hitTest()
 * relies on, then the visible clip. A non-empty m_swfPath without a clip means that loading is
 * still under way, and deactivate() drops all of it. Statues pick a view, then run through
 * deactivate(), configure() and activate() again to change their look.
 */
#include "modules/location/SwfObject2.h"

#include <cmath>

#include <boost/optional.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/cache/GetParam.h"
#include "engine/hittest/AlphaTestNode.h"
#include "gui/GUISprite.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/MapDescription.h"
#include "modules/location/StatueObject.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

namespace {

/// "areaObjects": 0 "swf", 2 "swfMobile" (optional).
constexpr PropertyBag::Field kSwfAreaObjectSwf = 0;
constexpr PropertyBag::Field kSwfAreaObjectSwfMobile = 2;
/// "statues": 0 "id", 4 "underConstruction" (seconds).
constexpr PropertyBag::Field kSwfStatueId = 0;
constexpr PropertyBag::Field kSwfStatueBuildTime = 4;
/// "statueViews": 1 "statueId", 2 "clientData", 3 "underConstruction".
constexpr PropertyBag::Field kSwfViewStatueId = 1;
constexpr PropertyBag::Field kSwfViewClientData = 2;
constexpr PropertyBag::Field kSwfViewUnderConstruction = 3;
/// A statue record: 0 "createTime", 1 "viewId".
constexpr PropertyBag::Field kSwfStatueCreateTime = 0;
constexpr PropertyBag::Field kSwfStatueViewId = 1;
/// A battleground player: 0 "id".
constexpr PropertyBag::Field kSwfPlayerId = 0;

/// Centred in x, the bottom edge at y.
constexpr std::uint32_t kSwfAlignIcon = 0x21;
// Centred on the point in both axes: 1 for x, as in the icon's value, plus 2 for y.
constexpr std::uint32_t kSwfAlignCentre = 3;

void swfUnsubscribe(int eventId, EventListener* listener) {
    Model::getInstance()->removeListener(eventId, listener);
}

// Does nothing for a null or unattached node, so callers need not check. They hold their own
// reference, which keeps the node alive through the removal.
void swfRemoveFromParent(const std::shared_ptr<cocos2d::CCNode>& node) {
    if (node && node->getParent()) node->getParent()->removeChild(node);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and description

SwfObject2::SwfObject2(int kind, AreaMap* owner) : MapObject(kind, owner) {
    m_fightIcon = GUISprite::create();
    m_fightIcon->setScale(1.f);
    addChild(m_fightIcon, 2.f);
    // The clip and the selector live under this node at order 1, so they can be replaced without
    // touching the fight icon, which stays above them at 2.
    m_contentNode = cocos2d::CCNode::create();
    m_contentNode->setPosition(cocos2d::CCPoint(0.f, 0.f));
    addChild(m_contentNode, 1.f);
}

// onEvent() unsubscribes only once its movie has arrived, so an object destroyed while still
// waiting has to leave the bus here.
SwfObject2::~SwfObject2() {
    swfUnsubscribe(BusEvent::kResourceDataRead, this);
}

// An unknown link answers false before the base or the ring is touched, though m_linkId already
// holds the new id.
bool SwfObject2::initFromLink(int linkId, const std::string& description) {
    m_linkId = linkId;
    if (!World::getInstance()->getAreaLink(linkId)) return false;
    MapObject::initFromLink(linkId, description);
    if (m_ring) {
        m_ring->setPosition(0, -6, kSwfAlignCentre);
        m_ring->setScale(m_scale);
    }
    return true;
}

// Can run again on a live object, as statues do. Keys read without a test, such as the label and
// the source, are replaced on every call; keys tested for empty text keep their former value when
// the description omits them.
void SwfObject2::configure(const std::string& description) {
    using namespace MapDescription;
    MapObject::configure(description);
    // The description's y grows downwards and the node's grows upwards, hence the minus: "y:120"
    // puts the object at -120.
    setPosition(cocos2d::CCPoint(static_cast<float>(realValue(description, "x:")),
                                 -static_cast<float>(realValue(description, "y:"))));
    setStatusIcon(text(description, "status:"));
    m_label = text(description, "label:");
    if (!text(description, "underBots:").empty()) m_underBots = flag(description, "underBots:");
    m_areaObjectId = intValue(description, "src:");
    if (!text(description, "animDelay:").empty())
        m_animationDelay = m_delayLeft = intValue(description, "animDelay:");
    if (!text(description, "enabled:").empty()) m_enabled = flag(description, "enabled:");
    if (!text(description, "noFog:").empty()) m_noFog = flag(description, "noFog:");
    // Only the sign of "mirror:" counts, and it affects x alone: "mirror:-1" with "scale:1.5"
    // gives a scale of -1.5 in x and 1.5 in y.
    const float mirror = intValue(description, "mirror:") < 0 ? -1.f : 1.f;
    const float scale = static_cast<float>(realValue(description, "scale:"));
    // Zero counts as no scale given, since a real zero would shrink the object to nothing.
    if (scale != 0.f) {
        m_scale = scale;
        setScaleX(mirror * scale);
        setScaleY(scale);
    } else {
        setScaleX(mirror);
        setScaleY(1.f);
    }
    const double rotation = realValue(description, "rotate:");
    if (rotation != 0.0) setRotation(static_cast<float>(rotation));
    if (!text(description, "magic:").empty()) m_magicItemTplId = intValue(description, "magic:");
    // Half a focus point is ignored: both coordinates must be present before the point is set.
    if (!text(description, "focusPointX:").empty() && !text(description, "focusPointY:").empty())
        setFocusPoint(cocos2d::CCPoint(static_cast<float>(intValue(description, "focusPointX:")),
                                       static_cast<float>(intValue(description, "focusPointY:"))));
    if (!text(description, "oppTeamUser:").empty())
        m_oppTeamUser = intValue(description, "oppTeamUser:") != 0;
    if (!text(description, "oppTeamFlagman:").empty())
        m_oppTeamFlagman = intValue(description, "oppTeamFlagman:") != 0;
    if (!text(description, "fight:").empty()) m_fightSlot = intValue(description, "fight:") != 0;
    if (!text(description, "flagFight:").empty()) m_flagFightSlot = intValue(description, "flagFight:") != 0;
    if (!text(description, "kind:").empty()) m_team = intValue(description, "kind:");
}

int SwfObject2::getPlayerRecordId() const {
    return m_playerRecord.count(kSwfPlayerId) ? m_playerRecord.getInt(kSwfPlayerId) : 0;
}

// Clearing first drops the other fields of the former player, such as the nick. Id 0 leaves the
// record empty, which is how "no player" is told apart.
void SwfObject2::setPlayerRecordId(int id) {
    m_playerRecord.clear();
    if (id != 0) m_playerRecord[kSwfPlayerId] = id;
}

// ---------------------------------------------------------------------------------------------
// Clip, frame and hits

void SwfObject2::onClipLoaded() {
    // Cleared even when the movie is not ready yet. In that case the method returns below, and
    // update() calls it again once the definition is loaded, because m_swfPath is still set.
    m_inactive = false;
    if (!m_definition || !m_definition->isLoaded()) return;
    if (!m_selectorClip) {
        setupSelector("");
        placeActionIcon();
    }
    if (!m_clip) {
        m_clip = TSWFPlayer::create(m_definition, "object", "obj", m_label);
        if (m_clip) {
            m_contentNode->addChild(m_clip, -1.f);
            m_clip->setPosition(cocos2d::CCPoint(0.f, 0.f));
            m_clip->playLabel(m_label, 1, m_animationDelay == 0);
            const auto size = m_clip->getSize();
            m_clipSize = cocos2d::CCSize(size.first, size.second);
            // An empty path marks the loading as finished: update() stops trying to build and
            // onEvent() ignores further resource events.
            m_swfPath.clear();
        }
    }
    // Has to follow the creation of the clip, because refreshTint() does nothing without one.
    refreshTint();
}

void SwfObject2::update(float dt) {
    // Picks up a movie that was not loaded when it was requested or that came through onEvent(),
    // which only stores the definition. An existing selector also stops this, so the build is not
    // repeated each frame when only the picture clip could not be made.
    if (m_definition && !m_clip && !m_selectorClip && !m_swfPath.empty() && m_definition->isLoaded()) {
        m_definition->prepare();
        onClipLoaded();
    }
    // The delay is in milliseconds, and each frame's share is cut to a whole number: a dt of
    // 0.0167 takes off 16. hitTest() refuses hits until nothing is left.
    if (m_delayLeft > 0) m_delayLeft -= static_cast<int>(dt * 1000.f);
    // Passed on every frame, so a clip built later also gets the current speed.
    if (m_clip) m_clip->setTimeScale(static_cast<float>(m_animationSpeed));
    MapObject::update(dt);
}

void SwfObject2::visit() {
    if (m_hidden) return;
    MapObject::visit();
}

bool SwfObject2::hitTest(const cocos2d::CCPoint& point) {
    if (m_locked || !m_enabled || m_hidden || m_delayLeft > 0) return false;
    // Small selectors get a circle, so that tiny pictures are still easy to hit. It needs the
    // holder node as well as the flag, since dropSelector() leaves m_small as it was.
    if (m_small && m_selectorNode) {
        const cocos2d::CCSize size = m_selectorNode->getContentSize();
        const cocos2d::CCPoint a = m_selectorNode->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b = m_selectorNode->nodeToWorld(cocos2d::CCPoint(size.width, size.height));
        // The smaller coordinate is taken because mirroring swaps the corners: with a.x = 300, b.x
        // = 240 and a width of 60, the centre is 240 + 30 = 270.
        const float cx = std::min(a.x, b.x) + size.width / 2.f;
        const float cy = std::min(a.y, b.y) + size.height / 2.f;
        const float dx = point.x - cx;
        const float dy = point.y - cy;
        // Squares are compared to avoid a root, and the edge itself misses: dx = 24 and dy = 32
        // give 1600, which is not below 40 * 40.
        return dx * dx + dy * dy < kSmallRadius * kSmallRadius;
    }
    return m_mask && m_mask->hitTest(point);
}

void SwfObject2::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    MapObject::onEvent(eventId, sender, params);
    if (eventId != BusEvent::kResourceDataRead) return;
    // Events count only while a path is awaited and no definition is held. After deactivate() the
    // path is empty, so a movie that arrives late is ignored.
    if (m_swfPath.empty() || m_definition) return;
    if (getParam<std::string>(params, "url", std::string()) != m_swfPath) return;
    // A failed load keeps the subscription, so a later success for the same path is still taken.
    if (!getParam<bool>(params, "success", false)) return;
    const auto data = getParam<std::shared_ptr<cocos2d::CCData>>(params, "data", nullptr);
    // A movie that cannot be read comes back as no definition: the object shows nothing.
    if (data) m_definition = TAnimationsManager::getInstance()->getDefinition(data, m_swfPath);
    swfUnsubscribe(BusEvent::kResourceDataRead, this);
}

// ---------------------------------------------------------------------------------------------
// Loading and releasing

void SwfObject2::loadClip() {
    const AreaObject* tpl = World::getInstance()->getAreaObject(m_areaObjectId);
    if (!tpl) return;
    // A clip or selector already built is kept. To switch to another source, deactivate() must run
    // first, otherwise the new "src:" is not loaded.
    if (!m_clip && !m_selectorClip) {
        const auto& mobile = tpl->m_fields.get<boost::optional<std::string>>(kSwfAreaObjectSwfMobile);
        m_swfPath = mobile ? *mobile : tpl->m_fields.getString(kSwfAreaObjectSwf);
        // A null result means the movie has yet to come; m_swfPath stays set so that onEvent() can
        // recognise it.
        if (std::shared_ptr<TSWFDefinition> definition = requestMovie(m_swfPath)) {
            m_definition = definition;
            onClipLoaded();
        }
    }
    if (m_magicItemTplId != 0) playItemEffect(m_magicItemTplId);
}

void SwfObject2::setupSelector(const std::string& sequence) {
    // The old selector goes first, so two click shapes never exist together. If the new clip
    // cannot be made, the object has no shape left and hitTest() answers false.
    dropSelector();
    m_selectorClip = TSWFPlayer::create(m_definition, "object", "selector", m_label);
    if (!m_selectorClip) return;
    m_selectorClip->playLabel(sequence, 0, false);
    // The size and offset read below must be those of the sequence just chosen, so the bounds are
    // updated before they are asked for.
    m_selectorClip->getAnimation()->restart();
    m_selectorClip->getAnimation()->updateBounds();
    const auto size = m_selectorClip->getSize();
    const auto origin = m_selectorClip->getAnimation()->getOffset();
    const cocos2d::CCSize contentSize(size.first, size.second);
    // Both sides must be under the limit: 79 x 79 gets the circle, while 60 x 90 goes to the pixel
    // mask.
    if (size.first < kSmallSide && size.second < kSmallSide) {
        m_small = true;
        m_selectorNode = cocos2d::CCNode::create();
        // The anchor is the top left corner, because the movie's offset is measured from there
        // with y downwards; the position negates y to match.
        m_selectorNode->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
        m_selectorNode->setPosition(cocos2d::CCPoint(origin.first, -origin.second));
        m_selectorNode->setContentSize(contentSize);
        m_contentNode->addChild(m_selectorNode, 0.f);
        m_selectorNode->addChild(m_selectorClip, 0.f);
    } else {
        m_small = false;
        m_selectorClip->setPosition(cocos2d::CCPoint(0.f, 0.f));
        m_selectorClip->setContentSize(contentSize);
        m_mask = AlphaTestNode::create(static_cast<int>(size.first), static_cast<int>(size.second));
        m_contentNode->addChild(m_mask, 0.f);
        m_mask->setPosition(cocos2d::CCPoint(origin.first, -origin.second));
        m_mask->addChild(m_selectorClip, 0.5f);
    }
    // The selector serves only as the click shape; what the player sees is m_clip.
    m_selectorClip->setVisible(false);
}

void SwfObject2::dropSelector() {
    if (m_selectorClip) swfRemoveFromParent(m_selectorClip);
    if (m_selectorNode) {
        swfRemoveFromParent(m_selectorNode);
        m_selectorNode.reset();
    }
    if (m_mask) {
        swfRemoveFromParent(m_mask);
        m_mask.reset();
    }
    m_selectorClip.reset();
}

void SwfObject2::activate() {
    if (!m_inactive) return;
    loadClip();
    // Takes back the step that deactivate() added to the hide count.
    lowerHideCount();
}

void SwfObject2::deactivate() {
    // An object that is already inactive does not raise the hide count again, so repeated calls
    // need no extra activations to undo.
    if (!m_inactive) {
        ++m_hideCount;
        setVisible(false);
        m_actionIcon->setVisible(false);
    }
    MapObject::deactivate();
    if (m_clip) {
        swfRemoveFromParent(m_clip);
        m_clip.reset();
    }
    dropSelector();
    // Without the definition and the path, update() has nothing to build from until loadClip()
    // asks for the movie again.
    m_definition.reset();
    m_swfPath.clear();
}

// ---------------------------------------------------------------------------------------------
// Selection, icon, tracking, tint

void SwfObject2::setSelected(bool on) {
    if (on && m_clip && m_clip->getAnimation()) m_clip->getAnimation()->play();
    m_selected = on;
    if (on && m_effectSprite) m_effectSprite->play(false, -1.f);
}

void SwfObject2::placeActionIcon() {
    cocos2d::CCPoint offset = m_iconOffset;
    // The follow icon's own offset wins only if such an icon is named and the offset is not (0,
    // 0); otherwise the general offset applies.
    if (!m_followIcon.empty() && !(m_followIconOffset.x == 0.f && m_followIconOffset.y == 0.f))
        offset = m_followIconOffset;
    const cocos2d::CCPoint& p = getPosition();
    float y = p.y + offset.y;
    // On a layer other than 0 the map's height is added: a y of -120, an offset of 30 and a height
    // of 600 put the icon at 510.
    if (m_layer != 0)
        if (AreaMap* map = getAreaMap()) y += static_cast<float>(map->getHeight());
    // The place follows the description's position and scale.
    m_actionIcon->setPosition(Utils::serverInt(p.x + offset.x), Utils::serverInt(y), kSwfAlignIcon);
}

void SwfObject2::refreshTint() {
    if (!m_clip) return;
    const MapObjectColour grey{0.4f, 0.4f, 0.4f, 1.f};
    const MapObjectColour c = isOnPlayerArea() || m_noFog ? m_tintColour : grey;
    m_clip->setColor(c.r, c.g, c.b, c.a);
}

// Turning tracking on moves the map to the object at once; turning it off leaves the view where it
// is.
void SwfObject2::setTracked(bool on) {
    m_tracked = on;
    if (!on) return;
    if (auto gui = World::getInstance()->getMainGUI())
        if (auto area = gui->getAreaMap()) area->focusOn(getPosition());
}

// ---------------------------------------------------------------------------------------------
// Statues

StatueObject::StatueObject(AreaMap* owner) : SwfObject2(owner) {
    Model::getInstance()->addListener(BusEvent::kStatueUpdated, this);
}

StatueObject::~StatueObject() {
    swfUnsubscribe(BusEvent::kStatueUpdated, this);
}

void StatueObject::update(float dt) {
    // When the countdown ends it calls applyConstructionState(), which may drop and request clips,
    // so it runs before the base update looks at them.
    m_viewCountdown.update();
    SwfObject2::update(dt);
}

void StatueObject::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    SwfObject2::onEvent(eventId, sender, params);
    if (eventId != BusEvent::kStatueUpdated) return;
    const auto found = params.find("data");
    if (found == params.end()) return;
    // The pointer form of the cast gives null for a payload of another type instead of throwing.
    const auto* data = boost::any_cast<StatueRecords>(&found->second);
    if (!data || data->empty()) return;
    const int viewId = data->begin()->second.m_fields.getInt(kSwfStatueViewId);
    const StatueView* view = World::getInstance()->getStatueView(viewId);
    // The statue ids are compared, not the view ids: views 12 and 15 of statue 3 may replace each
    // other, while an update for another statue is ignored.
    if (!m_view || !view ||
        m_view->m_fields.getInt(kSwfViewStatueId) != view->m_fields.getInt(kSwfViewStatueId))
        return;
    m_data = *data;
    m_view = *view;
    applyConstructionState();
}

// Only stores the data; the look changes when applyConstructionState() runs. The old view is
// dropped first, so an unknown view id cannot leave the former statue's view behind.
void StatueObject::setData(const StatueRecords& data) {
    m_data = data;
    m_view.reset();
    if (!m_data.empty())
        if (const StatueView* view =
                World::getInstance()->getStatueView(m_data.begin()->second.m_fields.getInt(kSwfStatueViewId)))
            m_view = *view;
}

void StatueObject::setSelected(bool on) {
    SwfObject2::setSelected(on);
    if (!on) return;
    // The records go whole, the holder ("chatData") with them.
    if (auto gui = World::getInstance()->getMainGUI()) gui->openStatueWindow(m_data);
}

void StatueObject::applyConstructionState() {
    if (!m_view || m_data.empty()) return;
    World* world = World::getInstance();
    const double start = m_data.begin()->second.m_fields.getDouble(kSwfStatueCreateTime);
    const Statue* statue = world->getStatue(m_view->m_fields.getInt(kSwfViewStatueId));
    if (!statue) return;
    // A statue that was showing comes back at once with its new look.
    const bool wasActive = !m_inactive;
    const int statueId = statue->m_fields.getInt(kSwfStatueId);
    // Creation time plus building seconds: created at 1000000 with 3600 to build, the statue is
    // finished at 1003600, and at 1001800 it still shows construction for 1800 seconds.
    const double end = start + statue->m_fields.getDouble(kSwfStatueBuildTime);
    // An earlier countdown may aim at the end time of replaced data, so it is stopped before a new
    // one is considered.
    m_viewCountdown.stop();
    if (Utils::serverTime() < end) {
        const StatueView* building = nullptr;
        // The loop runs to the end, so if several construction views fit this statue, the last one
        // in the table is used.
        for (const auto& entry : world->getStatueViews()) {
            const StatueView& view = entry.second;
            if (view.m_fields.getBool(kSwfViewUnderConstruction) &&
                view.m_fields.getInt(kSwfViewStatueId) == statueId)
                building = &view;
        }
        // Must come before configure(): while the old clip exists, loadClip() would keep it and
        // not load the new view's movie.
        deactivate();
        // Without a construction view the statue shows its own view while it is built.
        configure((building ? building : &*m_view)->m_fields.getString(kSwfViewClientData));
        // The countdown is a member, so it does not outlive the object captured here. When it
        // fires, the end time has passed and the call takes the other branch, showing the finished
        // view.
        m_viewCountdown.setOnFinished([this] { applyConstructionState(); });
        m_viewCountdown.start(end);
    } else {
        deactivate();
        configure(m_view->m_fields.getString(kSwfViewClientData));
    }
    lowerHideCount();
    // A statue that was not showing is only configured here; its movie is requested when it is
    // next activated.
    if (wasActive) activate();
}
