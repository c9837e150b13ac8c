/*
 * Keeps the state that map objects have in common: hover and tooltip, action icon, visibility and
 * removal. initFromLink takes the link's data and then has configure read the description. The
 * icon setters store a name and call refreshActionIcon, which picks the one to show and attaches
 * it to the map of the object's layer. update runs once per frame and turns hover time into a
 * tooltip and a finished effect into the removed flag. Removal here is only that flag; the object
 * does not delete itself.
 */
#include "modules/location/MapObject.h"

#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/VideoSprite.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "gui/GUISprite.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/MapDescription.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kFollowFolder = "static/data/gui/follow/";

// Reads two hex digits, for example "7f" as 7 * 16 + 15 = 127, or gives -1 when either is not one.
// The caller must make sure that at + 1 lies inside the text.
int hexPair(const std::string& text, std::size_t at) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int hi = digit(text[at]);
    const int lo = digit(text[at + 1]);
    if (hi < 0 || lo < 0) return -1;
    return hi * 16 + lo;
}

std::shared_ptr<MainGUI> mainGui() {
    return World::getInstance()->getMainGUI();
}

}  // namespace

MapObject::MapObject(int kind, AreaMap* owner) : m_kind(kind), m_owner(owner) {
    // Made here once, because the methods below use the icon without testing for null.
    m_actionIcon = ActionPointer::create(2, 0.7f);
    m_actionIcon->setLayoutIgnored(true);
}

MapObject::~MapObject() {
    // Closes the tooltip in place: a virtual call from a destructor would not reach a subclass's
    // hideTooltip.
    if (m_hasTooltip) {
        m_hoverTime = 0.f;
        m_tooltipShown = false;
        if (auto gui = mainGui()) gui->hideAlt(m_tooltipId);
        m_tooltipId = 0;
    }
    // The icon is a child of a map, not of this object, so it would stay on screen if it were not
    // detached here.
    if (m_actionIcon) {
        if (GUIFrame* frame = m_actionIcon->getParentFrame())
            frame->removeChild(m_actionIcon, false);
        else if (cocos2d::CCNode* parent = m_actionIcon->getParent())
            parent->removeChild(m_actionIcon);
    }
}

void MapObject::onEvent(int, EventDispatcher*, const EventParams&) {}

void MapObject::setVisible(bool visible) {
    cocos2d::CCNode::setVisible(visible);
    // Hover is dropped on showing as well as on hiding, so the tooltip delay starts again.
    setHovered(false);
}

void MapObject::update(float dt) {
    // Second half of markRemoved: the flag is raised once the video has stopped.
    if (m_effectSprite && m_removeAfterEffect && !m_effectSprite->isPlaying()) {
        m_removed = true;
        m_removeAfterEffect = false;
    }
    // Time adds up only while hovered and not yet shown, and must exceed the delay. With frames of
    // 0.2 s the sum goes 0.2, 0.4, 0.6, so the tooltip opens on the third. Leaving the object
    // resets the sum.
    if (m_hasTooltip) {
        if (m_hovered) {
            if (!m_tooltipShown) {
                m_hoverTime += dt;
                if (m_hoverTime > kTooltipDelay) showTooltip();
            }
        } else {
            m_hoverTime = 0.f;
            if (m_tooltipShown) hideTooltip();
        }
    }
    cocos2d::CCNode::update(dt);
}

bool MapObject::isOnPlayerArea() {
    const AreaLink* link = World::getInstance()->getAreaLink(m_linkId);
    // An object with no known link counts as being on the player's area, so RazmapObject2 does not
    // grey it.
    if (!link) return true;
    return link->getFromId() == World::getInstance()->getUserVO()->getAreaId();
}

void MapObject::onClipLoaded() {
    m_inactive = false;
}

void MapObject::showTooltip() {
    // Set even without a main GUI, so update does not try again on each frame of the same hover.
    m_tooltipShown = true;
    m_hoverTime = 0.f;
    if (auto gui = mainGui()) m_tooltipId = gui->showAlt(this, m_tooltipParams);
}

void MapObject::hideTooltip() {
    m_hoverTime = 0.f;
    m_tooltipShown = false;
    if (auto gui = mainGui()) gui->hideAlt(m_tooltipId);
    m_tooltipId = 0;
}

// Layer, speed, icon offset and tint change only when their key has a usable value, otherwise the
// earlier values stay. The module name is replaced in any case, with an empty one if the key is
// absent.
void MapObject::configure(const std::string& description) {
    using namespace MapDescription;
    m_moduleName.clear();
    if (!value(description, "sub:").empty()) m_layer = intValue(description, "sub:");
    if (!value(description, "animSpeed:").empty()) m_animationSpeed = realValue(description, "animSpeed:");
    if (!text(description, "iconX:").empty())
        m_iconOffset.x = static_cast<float>(intValue(description, "iconX:"));
    if (!text(description, "iconY:").empty())
        m_iconOffset.y = -static_cast<float>(intValue(description, "iconY:"));
    const std::string ghost = text(description, "ghost:");
    // The length test keeps hexPair inside the text. "#ff8000" gives red 1, green 128 / 255 (about
    // 0.5) and blue 0, with alpha fixed at 0.7; one bad digit leaves the old tint.
    if (ghost.size() == 7 && ghost[0] == '#') {
        const int r = hexPair(ghost, 1);
        const int g = hexPair(ghost, 3);
        const int b = hexPair(ghost, 5);
        if (r >= 0 && g >= 0 && b >= 0) m_tintColour = MapObjectColour{r / 255.f, g / 255.f, b / 255.f, 0.7f};
    }
    m_moduleName = text(description, "module:");
}

void MapObject::updateHover(const cocos2d::CCPoint& point) {
    setHovered(hitTest(point));
}

void MapObject::setSelected(bool on) {
    m_selected = on;
}

void MapObject::setHovered(bool on) {
    if (m_hovered != on) m_hovered = on;
}

void MapObject::setStatusIcon(const std::string& name) {
    m_statusIcon = name;
    refreshActionIcon();
}

void MapObject::setQuestIcon(const std::string& name) {
    m_questIcon = name;
    refreshActionIcon();
}

// Name and offset are stored before placeActionIcon, so an override can use them; the refresh
// comes last and shows the result.
void MapObject::setFollowIcon(const std::string& name, float x, float y) {
    m_followIcon = name;
    m_followIconOffset = cocos2d::CCPoint(x, -y);
    placeActionIcon();
    setTracked(!name.empty());
    refreshActionIcon();
}

void MapObject::activate() {
    m_inactive = false;
    setHovered(false);
    if (m_tooltipShown) hideTooltip();
}

void MapObject::deactivate() {
    // Only the first call after an activation drops the effect video; hover and tooltip are
    // cleared every time.
    if (!m_inactive) {
        m_inactive = true;
        if (m_effectSprite) {
            if (cocos2d::CCNode* parent = m_effectSprite->getParent()) parent->removeChild(m_effectSprite);
            m_effectSprite.reset();
        }
    }
    setHovered(false);
    if (m_tooltipShown) hideTooltip();
}

void MapObject::markRemoved() {
    if (m_effectSprite && m_effectSprite->isPlaying())
        m_removeAfterEffect = true;
    else
        m_removed = true;
}

// An unknown link is no failure: order, ring and tooltip are left alone, the description is still
// read and the result is true. configure runs last, so an override finds the link fields already
// set.
bool MapObject::initFromLink(int linkId, const std::string& description) {
    m_linkId = linkId;
    World* world = World::getInstance();
    if (const AreaLink* link = world->getAreaLink(linkId)) {
        m_linkOrder = link->getOrder();
        if (const Npc* npc = world->getNpc(link->getNpcId())) {
            if (npc->m_fields.getBool(8)) setRingImage(kRingImage);
        }
        setTooltipText(link->getTitle());
    }
    configure(description);
    return true;
}

void MapObject::refreshActionIcon() {
    // A follow icon wins over a status icon, and that over a quest icon. The losing names are
    // kept, so clearing the follow icon brings the next one back.
    std::string name =
        !m_followIcon.empty() ? m_followIcon : (!m_statusIcon.empty() ? m_statusIcon : m_questIcon);
    const bool shown = m_hideCount == 0;
    if (!name.empty()) {
        m_actionIcon->setIcon(kFollowFolder + name + "ActionIcon.png");
        m_actionIcon->startAnimation();
        // setVisible also clears the hover, so an icon change restarts the tooltip delay.
        setVisible(shown);
        m_actionIcon->setVisible(shown);
        if (AreaMap* map = getAreaMap()) {
            // Detached first, so that a repeated refresh does not add the same icon twice.
            map->removeChild(m_actionIcon, false);
            map->addChild(m_actionIcon, 0.f, 0);
        }
    } else {
        m_actionIcon->stopAnimation();
        setVisible(shown);
        m_actionIcon->setVisible(shown);
        if (AreaMap* map = getAreaMap()) map->removeChild(m_actionIcon, false);
    }
}

void MapObject::applyHideCount() {
    const bool shown = m_hideCount == 0;
    setVisible(shown);
    m_actionIcon->setVisible(shown);
}

void MapObject::lowerHideCount() {
    // Stops at 0, because a negative count would not equal 0 and would hide the object. From 2, it
    // takes two calls to show it again.
    if (m_hideCount > 0) --m_hideCount;
    applyHideCount();
}

// Looked up on each call, since the sub-location window can come and go; the result should not be
// stored.
AreaMap* MapObject::getAreaMap() const {
    if (m_layer == 0) return m_owner;
    if (auto gui = mainGui()) {
        if (auto window = gui->getSubAreaWindow()) {
            if (window->getMap()) return window->getMap().get();
        }
    }
    return m_owner;
}

void MapObject::playItemEffect(int itemTplId) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(itemTplId);
    if (!tpl) return;
    std::string name = tpl->m_fields.getString(ItemTpl::kSpellView1Desktop);
    if (name.empty()) name = tpl->m_fields.getString(ItemTpl::kSpellView2Desktop);
    // The sprite is made and attached once and then reused, so a content node that appears later
    // does not take it over.
    if (!m_effectSprite) {
        m_effectSprite = VideoSprite::create();
        // Without a content node yet the video rides on the object itself.
        if (m_contentNode)
            m_contentNode->addChild(m_effectSprite, 2.f);
        else
            addChild(m_effectSprite, 2.f);
        m_effectSprite->setAnchorPoint(cocos2d::CCPoint(0.f, 1.f));
        m_effectSprite->setBasePosition(cocos2d::CCPoint(0.f, -20.f));
    }
    // A new item replaces the video in the same sprite and starts it, even if the last one was
    // still playing.
    m_effectSprite->load(name, false);
    m_effectSprite->play(false, -1.f);
}

void MapObject::setTooltipText(const std::string& text) {
    // Clearing also drops whatever setTooltipParams had set before.
    m_tooltipParams.clear();
    m_tooltipParams["type"] = std::string("text");
    m_tooltipParams["text"] = text;
    m_hasTooltip = true;
}

void MapObject::setRingImage(const std::string& path) {
    if (m_ring) {
        m_ring->setImage(path, false);
        return;
    }
    m_ring = GUISprite::create(path);
    m_ring->setScale(1.f);
    addChild(m_ring, 0.f);
}

void MapObject::setRing(const std::string& kind) {
    if (kind == "elite")
        setRingImage("static/data/gui/location/eliteRing.png");
    else if (kind == "boss")
        setRingImage("static/data/gui/location/bossRing.png");
}

std::shared_ptr<TSWFDefinition> MapObject::requestMovie(const std::string& path) {
    std::shared_ptr<TSWFDefinition> definition = TAnimationsManager::getInstance()->findDefinition(path);
    if (!definition) {
        // Listening starts before the read, so a reply sent at once is not missed. The base
        // onEvent ignores it; a subclass must override that to react.
        Model::getInstance()->addListener(BusEvent::kResourceDataRead, this);
        ResourceManager::getInstance()->read(path, getDefaultLoadParams());
        return nullptr;
    }
    // Known but still loading: no listener is added and no second read is made on this path, so
    // the caller has to ask again.
    if (!definition->isLoaded()) return nullptr;
    definition->prepare();
    return definition;
}
