/*
 * Gives engine nodes integer geometry with alignment, open and closed states, pointer input,
 * tooltips and events. Input handlers and state setters do not call the target directly: they post
 * UI events into the widget's queue, update() delivers them, and delivery queues a second action
 * on the target. Targets are plain pointers, kept valid by a list in each target of the slots that
 * point to it. Size and visibility changes ask the parent frame to lay out again. Opening may wait
 * for the end of a fight, in which case onEvent() finishes what open() began.
 */
#include "gui/GUIWidget.h"

#include <algorithm>
#include <cmath>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "gui/GUIFrame.h"
#include "gui/Tileset.h"
#include "gui/WidgetServices.h"

using cocos2d::CCPoint;
using cocos2d::CCRect;

namespace {

// A press must move by more than this on a draggable axis before it turns into a drag.
constexpr float kDragThreshold = 5.f;
constexpr float kLongPressSeconds = 0.5f;
// How long the pointer has to rest on the widget before its tooltip appears.
constexpr float kAltDelaySeconds = 1.f;

WidgetServices& services() {
    return WidgetServices::get();
}

// The value of "key" in a tutorial tag, up to the next separator, trimmed of white space.
std::string tagValue(const std::string& tag, const std::string& key) {
    std::string value = getCommandLineValue(tag, key, ",{}\n");
    return Utils::trim(value);
}

// For the tag "tutorialStep:intro,id:5" this gives "intro".
std::string tutorialStep(const std::string& tag) {
    return tagValue(tag, "tutorialStep:");
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

GUIWidget::GUIWidget() {
    // The engine position is always the bottom left corner. Alignment is worked out in getLeft()
    // and getBottom(), so another anchor would shift the widget twice.
    cocos2d::CCNode::setAnchorPoint(CCPoint(0.f, 0.f));
}

// Cuts the plain pointers in both directions: those of widgets that target this one, and this
// widget's entries in its targets' lists. Without the second step a target destroyed later would
// write into freed memory.
GUIWidget::~GUIWidget() {
    if (hasFlags(kFlagAltEnabled)) {
        m_hoverTime = 0.f;
        clearFlags(kFlagAltShown);
        services().hideAlt(m_tooltipId);
        m_tooltipId = 0;
    }
    // Widgets that send their events here lose their target; their flags stay as they are.
    for (const TargetLink& link : m_targetOf)
        if (link.sender != this) *link.slot = nullptr;
    m_targetOf.clear();
    if (m_ownTargetSlot) linkOwnTarget(*m_ownTargetSlot, nullptr);
    unlinkTarget(m_target, &m_target);
    m_target = nullptr;
    m_parentFrame = nullptr;
}

std::shared_ptr<GUIWidget> GUIWidget::create() {
    auto widget = std::make_shared<GUIWidget>();
    widget->init();
    return widget;
}

std::shared_ptr<GUIWidget> GUIWidget::getSharedPtr() {
    // Needs an owning shared pointer, as shared_from_this() throws without one. It cannot be used
    // in a constructor.
    return std::static_pointer_cast<GUIWidget>(shared_from_this());
}

// ---- geometry ----------------------------------------------------------------------------------

int GUIWidget::getLeft() const {
    // The alignment says which point of the widget m_x names. With m_x = 200 and a width of 100
    // the left edge is 200 for left, 150 for centre and 101 for right alignment. Centre wins if
    // both bits are set.
    if (m_alignment & kAlignCenterX) return m_x - m_width / 2;
    if (m_alignment & kAlignRight) return m_x - m_width + 1;
    return m_x;
}

int GUIWidget::getBottom() const {
    // The same rule as getLeft(), with y growing upwards from the bottom edge.
    if (m_alignment & kAlignCenterY) return m_y - m_height / 2;
    if (m_alignment & kAlignTop) return m_y - m_height + 1;
    return m_y;
}

int GUIWidget::getRight() const {
    const int left = getLeft();
    // The edge is inclusive: left 101 and width 100 give 200. An empty widget reports its left
    // edge, not a pixel before it.
    return m_width == 0 ? left : left + m_width - 1;
}

int GUIWidget::getTop() const {
    const int bottom = getBottom();
    return m_height == 0 ? bottom : bottom + m_height - 1;
}

void GUIWidget::applyEnginePosition() {
    // Has to follow each change of position, alignment or size, since all three enter the corner.
    cocos2d::CCNode::setPosition(CCPoint(static_cast<float>(getLeft()), static_cast<float>(getBottom())));
}

void GUIWidget::setPosition(int x, int y, std::uint32_t alignment) {
    m_x = x;
    m_y = y;
    m_alignment = alignment;
    applyEnginePosition();
}

void GUIWidget::setWidth(int width) {
    setSize(width, m_height);
}

void GUIWidget::setHeight(int height) {
    setSize(m_width, height);
}

void GUIWidget::setSize(int width, int height) {
    // Clamped before the comparison, so a negative size on an empty widget counts as no change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size stops here, with no relayout of the parent and no event.
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    cocos2d::CCNode::setContentSize(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)));
    // For centred, right and top alignment the corner depends on the size, so it moves although
    // m_x and m_y do not.
    applyEnginePosition();
    for (const auto& entry : m_decorations) entry.second->setContentSize(getContentSize());
    relayoutParent();
    // Only queued here; the event is delivered by a later step of update().
    postUiEvent(kUiSizeChanged, UiEventPoint{0, 0, 0.f});
}

cocos2d::CCSize GUIWidget::getSize() const {
    return getContentSize();
}

CCRect GUIWidget::getLocalRect(bool) {
    // The argument has no effect here: the rectangle is the widget's own size, whatever its
    // children cover.
    return CCRect(0.f, 0.f, static_cast<float>(m_width), static_cast<float>(m_height));
}

bool GUIWidget::isPointInside(const CCPoint& point) {
    cocos2d::CCNode* parent = getParent();
    // The bounding box is in the parent's space, so without a parent there is nothing to convert
    // it with.
    if (!parent) return false;
    CCRect box = getBoundingBox();
    const CCPoint origin = parent->nodeToWorld(CCPoint(box.x, box.y));
    box.x = origin.x;
    // Only the corner is converted to world space; width and height stay as the box gave them.
    box.y = origin.y;
    return box.containsPoint(point);
}

bool GUIWidget::isPointInBoundingBox(cocos2d::CCNode* node, const CCPoint& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

bool GUIWidget::hitTest(const CCPoint& point) {
    return isVisible() && !hasFlags(kFlagHidden | kFlagIgnoreInput) && isPointInside(point);
}

bool GUIWidget::isOutsideRect(const CCRect& rect) {
    const CCPoint c = nodeToWorld(CCPoint(0.f, 0.f));
    // The comparisons are strict, so a widget that just touches the edge is not outside. For a
    // rect from 0 to 100, a corner at 100 still counts as inside and one at 101 does not.
    return c.x > rect.x + rect.width || c.y > rect.y + rect.height || rect.x > c.x + m_width ||
           rect.y > c.y + m_height;
}

CCPoint GUIWidget::convertToMainGui(const CCPoint& point) {
    CCPoint world = nodeToWorld(point);
    // Without a main screen the world point is returned unchanged.
    if (auto gui = services().getScreen()) return gui->worldToNode(world);
    return world;
}

CCPoint GUIWidget::getCenterInMainGui() {
    return convertToMainGui(CCPoint(static_cast<float>(m_width / 2), static_cast<float>(m_height / 2)));
}

void GUIWidget::keepInsideParent() {
    if (!hasFlags(kFlagDragInsideParent) || !m_parentFrame) return;
    // A widget that fits its parent's inner height is left where it is.
    if (m_height <= m_parentFrame->getInnerHeight()) return;
    // With this flag set, the next onTouchMoved() counts as a drag already under way and skips the
    // threshold.
    addFlags(kFlagDragging);
    // The bottom edge on the parent's bottom padding.
    const int bottom = m_parentFrame->getPaddingBottom();
    int y = bottom;
    // Turns the wanted bottom edge back into m_y, the reverse of getBottom().
    if (m_alignment & kAlignCenterY)
        y = bottom + m_height / 2;
    else if (m_alignment & kAlignTop)
        y = bottom + m_height - 1;
    setPosition(m_x, y, m_alignment);
}

// Moves the widget horizontally and returns whether it moved. A widget that fits takes the side
// named by mode. A wider one ignores mode and is only pushed back until it covers the whole inner
// width.
bool GUIWidget::placeInParentX(std::uint32_t mode) {
    GUIFrame* parent = m_parentFrame;
    if (!parent) return false;
    const int padL = parent->getPaddingLeft();
    const int innerW = parent->getInnerWidth();
    const int left = getLeft();
    int target = 0;  // the target left edge
    bool hasTarget = true;
    if (m_width > innerW) {
        // With padding 10, inner width 200 and width 300, the left edge may lie between -90 and
        // 10. A left edge of 30 goes back to 10. One of -120 ends at pixel 179, short of 209, so
        // it becomes 209 - 300 + 1 = -90.
        if (left > padL)
            target = padL;
        else if (getRight() < padL + innerW - 1)
            target = (padL + innerW - 1) - m_width + 1;
        else
            hasTarget = false;
    } else if (mode & kAlignLeft) {
        target = padL;
    } else if (mode & kAlignCenterX) {
        // With padding 10, inner width 200 and width 50 the left edge becomes 110 - 25 = 85.
        target = (padL + innerW / 2) - m_width / 2;
    } else if (mode & kAlignRight) {
        target = (parent->getWidth() - parent->getPaddingRight() - 1) - m_width + 1;
    } else {
        // Mode 0, as the drag code passes it, never moves a widget that fits.
        hasTarget = false;
    }
    if (!hasTarget) return false;
    int x = target;
    // Converts the left edge to m_x, the reverse of getLeft(). For width 50 and target 85, m_x is
    // 110 when centred and 134 when right aligned.
    if (m_alignment & kAlignCenterX)
        x = target + m_width / 2;
    else if (m_alignment & kAlignRight)
        x = target + m_width - 1;
    if (x == m_x) return false;
    setPosition(x, m_y, m_alignment);
    return true;
}

// The vertical twin of placeInParentX(), working from the bottom edge; a change to one normally
// belongs in both.
bool GUIWidget::placeInParentY(std::uint32_t mode) {
    GUIFrame* parent = m_parentFrame;
    if (!parent) return false;
    const int padB = parent->getPaddingBottom();
    const int innerH = parent->getInnerHeight();
    const int bottom = getBottom();
    int target = 0;  // the target bottom edge
    bool hasTarget = true;
    if (m_height > innerH) {
        if (bottom > padB)
            target = padB;
        else if (getTop() < padB + innerH - 1)
            target = (padB + innerH - 1) - m_height + 1;
        else
            hasTarget = false;
    } else if (mode & kAlignBottom) {
        target = padB;
    } else if (mode & kAlignCenterY) {
        target = (padB + innerH / 2) - m_height / 2;
    } else if (mode & kAlignTop) {
        target = (parent->getHeight() - parent->getPaddingTop() - 1) - m_height + 1;
    } else {
        hasTarget = false;
    }
    if (!hasTarget) return false;
    int y = target;
    if (m_alignment & kAlignCenterY)
        y = target + m_height / 2;
    else if (m_alignment & kAlignTop)
        y = target + m_height - 1;
    if (y == m_y) return false;
    setPosition(m_x, y, m_alignment);
    return true;
}

void GUIWidget::relayoutParent() {
    if (m_parentFrame) m_parentFrame->updateLayout();
}

// ---- flags with side effects -------------------------------------------------------------------

void GUIWidget::setDraggable(bool on) {
    setFlag(kFlagDraggableX | kFlagDraggableY, on);
}
void GUIWidget::setDraggableX(bool on) {
    setFlag(kFlagDraggableX, on);
}
void GUIWidget::setDraggableY(bool on) {
    setFlag(kFlagDraggableY, on);
}
void GUIWidget::setWheelEnabled(bool on) {
    setFlag(kFlagWheelEnabled, on);
}
void GUIWidget::setRaiseOnActivate(bool on) {
    setFlag(kFlagRaiseOnActivate, on);
}
void GUIWidget::setReleaseWithoutPress(bool on) {
    setFlag(kFlagReleaseWithoutPress, on);
}
void GUIWidget::setAlwaysOnTop(bool on) {
    setFlag(kFlagAlwaysOnTop, on);
}
void GUIWidget::setIgnoreInput(bool on) {
    setFlag(kFlagIgnoreInput, on);
}

void GUIWidget::setDragInsideParent(bool on) {
    setFlag(kFlagDragInsideParent, on);
    // Switches both axes together, so an earlier setDraggableX() or setDraggableY() is overruled.
    setDraggable(on);
}

void GUIWidget::setLayoutIgnored(bool on) {
    if (hasFlags(kFlagLayoutIgnored) == on) return;
    setFlag(kFlagLayoutIgnored, on);
    // The flag is already changed when the parent lays out. An invisible widget can skip this,
    // because setVisible() asks for the layout when it is shown.
    if (isVisible()) relayoutParent();
}

// Hiding this way stops drawing and input but does not relayout the parent, unlike setVisible().
// The running touch is cancelled even if the flag does not change.
void GUIWidget::setHidden(bool on) {
    if (hasFlags(kFlagHidden) != on) {
        setFlag(kFlagHidden, on);
        if (!on) hideAlt(false);
    }
    cancelTouch(false);
}

void GUIWidget::setVisible(bool visible) {
    if (visible == isVisible()) return;
    cocos2d::CCNode::setVisible(visible);
    if (!visible) {
        // The setters are used instead of clearing flags, so their events and overrides run as
        // well.
        if (isSelected()) setSelected(false);
        if (isPressed()) setPressed(false);
        if (isHovered()) setHovered(false);
        hideAlt(false);
    }
    // Runs on showing as well as on hiding, so no touch state crosses a change of visibility.
    cancelTouch(false);
    if (!isLayoutIgnored()) relayoutParent();
}

void GUIWidget::setOrder(int order) {
    m_order = order;
    // The frame remembers its lowest child order, and this change may have made that value stale.
    if (m_parentFrame) m_parentFrame->forgetLowestChildOrder();
}

void GUIWidget::setParentFrame(GUIFrame* frame) {
    // Another frame is ignored while one is set. To move a widget, clear the parent with null
    // first.
    if (m_parentFrame == nullptr || frame == nullptr) m_parentFrame = frame;
}

void GUIWidget::setGroup(const std::string& name) {
    // Replaces all earlier groups; the widget ends up in this one alone.
    m_groups.clear();
    m_groups.insert(name);
}

void GUIWidget::setOpacity(std::uint8_t opacity) {
    // Only stored here. GUISprite, for one, overrides this to pass the value on to its engine
    // sprite.
    m_opacity = opacity;
}

void GUIWidget::setColor(const cocos2d::ccColor3B& color) {
    m_color = color;
}

std::shared_ptr<GUIWidget> GUIWidget::findChildByName(const std::string&, bool, bool) {
    // A plain widget finds nothing, and does not test itself against the name either.
    return nullptr;
}
std::shared_ptr<GUIWidget> GUIWidget::findChildByGroup(const std::string&, bool, bool) {
    return nullptr;
}
std::shared_ptr<GUIWidget> GUIWidget::findChildByNameOrGroup(const std::string&, bool, bool) {
    return nullptr;
}

// ---- open and close ---------------------------------------------------------------------------

namespace {

bool mainScreenInFight() {
    return services().isScreenInFight();
}

}  // namespace

// Returns true when the widget is open on return. False means the opening was put off: the widget
// listens for the main screen's state, and onEvent() opens it later.
bool GUIWidget::open() {
    if (isOpen()) return true;
    if (isDeferOpenDuringFight() && mainScreenInFight()) {
        Model::getInstance()->addListener(BusEvent::kMainScreenState, this);
        return false;
    }
    addFlags(kFlagOpen);
    // Drops the wait of an earlier deferred call; otherwise a later state event could open the
    // widget again after it was closed.
    Model::getInstance()->removeListener(BusEvent::kMainScreenState, this);
    onOpen();
    return true;
}

bool GUIWidget::close() {
    Model* bus = Model::getInstance();
    if (bus->hasListener(BusEvent::kMainScreenState, this)) {
        // A deferred open is called off: the fight's end will not open the widget.
        bus->removeListener(BusEvent::kMainScreenState, this);
        if (!isOpen()) return true;
    }
    if (!isOpen()) return true;
    // Cleared before onClose(), so code called from there already sees the widget as closed.
    clearFlags(kFlagOpen);
    onClose();
    return true;
}

// Completes an opening that open() put off. Other events, other states and a widget already open
// are ignored.
void GUIWidget::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kMainScreenState) return;
    auto it = params.find("state");
    // The pointer form of any_cast gives null for another type instead of throwing, so "state"
    // must hold exactly an int.
    const int* state = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    if (!state || *state != kMainScreenWorldState || isOpen()) return;
    // Still in a fight: the listener stays and the next state event tries again.
    if (isDeferOpenDuringFight() && mainScreenInFight()) return;
    addFlags(kFlagOpen);
    Model::getInstance()->removeListener(BusEvent::kMainScreenState, this);
    onOpen();
}

void GUIWidget::onOpen() {
    // Queued before the calls below post their events, so afterOpened() runs ahead of them in the
    // next update. The queue belongs to the widget, so the captured pointer cannot outlive it.
    addDeferredAction(0.f, [this] { afterOpened(); });
    setVisible(true);
    // open() has set this already; repeating it covers a direct call of onOpen().
    addFlags(kFlagOpen);
    postUiEvent(kUiOpened, UiEventPoint{0, 0, 1.f});
    if (hasFlags(kFlagEndsTextInput)) services().endTextInput();
    startTaggedTutorial();
}

void GUIWidget::afterOpened() {
    GUIFrame* parent = m_parentFrame;
    // Everything here concerns siblings, so a widget without a parent frame has nothing to do.
    if (!parent) return;
    parent->closeChildrenClosedBySiblings(this);
    if (hasFlags(kFlagExclusive)) parent->closeExclusiveChildren(this);
    if (hasFlags(kFlagRaiseOnActivate | kFlagAlwaysOnTop | kFlagReleaseWithoutPress)) {
        parent->bringToFront(getSharedPtr());
        postUiEvent(kUiRaisedOnOpen, UiEventPoint{0, 0, 1.f});
    }
}

void GUIWidget::closeNow() {
    // Also calls off a deferred opening, which could otherwise open the widget after this call.
    Model::getInstance()->removeListener(BusEvent::kMainScreenState, this);
    if (!isOpen()) return;
    clearFlags(kFlagOpen);
    onClose();
}

void GUIWidget::onClose() {
    setVisible(false);
    // A closed widget draws nothing: its vertex buffers are made again when it is drawn next.
    releaseGraphics();
    clearFlags(kFlagOpen);
    postUiEvent(kUiClosed, UiEventPoint{0, 0, 1.f});
    startTaggedTutorial();
}

void GUIWidget::takeSnapshot() {
    // An empty widget leaves any earlier snapshot as it was.
    if (m_width <= 0 || m_height <= 0) return;
    auto gui = services().getScreen();
    if (!gui) return;  // no screen size to cover yet: no animation
    // The texture is made at the first snapshot and drawn over by later ones.
    if (!m_snapshot) {
        m_snapshot = cocos2d::CCRenderTexture::create("GUIWidget", gui->getWidth(), gui->getHeight(), false);
        if (!m_snapshot) return;
    }
    m_snapshot->beginWithClear(0.5f, 0.5f, 0.5f, 0.f);
    // The qualified call bypasses an override of visit(). It applies the widget's position, so the
    // picture lies where the widget stands, and an invisible widget leaves only the clear colour.
    GUIWidget::visit();
    m_snapshot->end();
}

// ---- decorations -------------------------------------------------------------------------------

int GUIWidget::decorationKey(const cocos2d::CCNode& decoration) {
    if (const auto* tileset = dynamic_cast<const Tileset*>(&decoration)) return tileset->getKey();
    // All nodes other than a Tileset share key 0, so a widget can hold just one of them.
    return 0;
}

std::shared_ptr<cocos2d::CCNode> GUIWidget::addDecoration(
    const std::shared_ptr<cocos2d::CCNode>& decoration) {
    if (!decoration) return decoration;
    // A decoration with the same key is replaced.
    m_decorations[decorationKey(*decoration)] = decoration;
    // Decorations cover the widget from corner to corner; setSize() keeps their size in step
    // afterwards.
    decoration->setContentSize(getContentSize());
    decoration->setAnchorPoint(CCPoint(0.f, 0.f));
    decoration->setPosition(CCPoint(0.f, 0.f));
    return decoration;
}

void GUIWidget::removeDecoration(int key) {
    m_decorations.erase(key);
}

void GUIWidget::clearDecorations() {
    m_decorations.clear();
}

void GUIWidget::showDecoration(int key) {
    auto it = m_decorations.find(key);
    if (it != m_decorations.end()) it->second->setVisible(true);
}

void GUIWidget::hideDecoration(int key) {
    auto it = m_decorations.find(key);
    if (it != m_decorations.end()) it->second->setVisible(false);
}

std::shared_ptr<cocos2d::CCNode> GUIWidget::getDecoration(int key) const {
    auto it = m_decorations.find(key);
    return it == m_decorations.end() ? nullptr : it->second;
}

// ---- drawing -----------------------------------------------------------------------------------

void GUIWidget::visit() {
    if (!isVisible() || hasFlags(kFlagHidden | kFlagNotDrawnByParent)) return;
    // The flags are tested only here, so visitWidget() draws even a hidden widget.
    visitWidget();
}

void GUIWidget::visitWidget() {
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    const float left = static_cast<float>(getLeft());
    const float bottom = static_cast<float>(getBottom());
    gl.translate(left, bottom, 0.f);
    visitDecorations();
    visitChildren();
    // The shift is undone by its exact opposite, so both values are taken once, before children
    // get a chance to move the widget.
    gl.translate(-left, -bottom, 0.f);
}

void GUIWidget::releaseGraphics() {
    for (const auto& entry : m_decorations) entry.second->releaseGraphics();
    cocos2d::CCNode::releaseGraphics();
}

void GUIWidget::visitDecorations() {
    for (const auto& entry : m_decorations) {
        std::shared_ptr<cocos2d::CCNode> decoration = entry.second;
        decoration->visit();
    }
}

// Draws in depth order: children with a negative z, the widget's own draw(), then the others.
// Children at -1, 0 and 2 give -1, draw(), 0, 2.
void GUIWidget::visitChildren() {
    sortAllChildren();
    const auto& children = getChildren();
    // The loop goes by index and reads the size each time, because a child's visit may change the
    // list, which would invalidate iterators.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!(children[i]->getZOrder() < 0.f)) continue;
        // This copy keeps the child alive if its own visit removes it from the list.
        std::shared_ptr<cocos2d::CCNode> child = children[i];
        child->visit();
    }
    draw();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->getZOrder() < 0.f) continue;
        std::shared_ptr<cocos2d::CCNode> child = children[i];
        child->visit();
    }
}

// Draws decorations and children into a texture without testing visibility, so a widget that is
// not on screen can be captured too. Its own position is left out.
void GUIWidget::renderContentTo(const std::shared_ptr<cocos2d::CCRenderTexture>& renderTexture,
                                const CCRect& rect) {
    if (!(rect.width > 0.f) || !(rect.height > 0.f) || !renderTexture || !renderTexture->getSprite()) return;
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    renderTexture->beginWithClear(0.5f, 0.5f, 0.5f, 0.f);
    // Moves the rectangle's corner to the texture's origin. With rect.x = -10 the content shifts
    // 10 to the right, so what sticks out on the left is kept.
    gl.translate(-rect.x, -rect.y, 0.f);
    visitDecorations();
    visitChildren();
    gl.translate(rect.x, rect.y, 0.f);
    renderTexture->end();
}

// ---- tooltip -----------------------------------------------------------------------------------

void GUIWidget::setAltText(const std::string& text, bool allowSmiles) {
    m_altParams.clear();
    // A plain literal would be stored as a character pointer, which a reader asking for
    // std::string would not match.
    m_altParams["type"] = std::string("text");
    m_altParams["text"] = text;
    m_altParams["allowSmiles"] = allowSmiles;
    addFlags(kFlagAltEnabled);
}

void GUIWidget::showAlt() {
    // The flag keeps update() from showing the tooltip again in each later frame.
    addFlags(kFlagAltShown);
    m_hoverTime = 0.f;
    m_tooltipId = services().showAlt(this, m_altParams);
}

void GUIWidget::hideAlt(bool all) {
    m_hoverTime = 0.f;
    clearFlags(kFlagAltShown);
    // The id -1 stands for every tooltip, otherwise just this widget's own is named. In both cases
    // the widget forgets its id.
    services().hideAlt(all ? -1 : m_tooltipId);
    m_tooltipId = 0;
}

// ---- tutorial tags -----------------------------------------------------------------------------

void GUIWidget::setTutorialTag(const std::string& tag) {
    // The tag of a finished step is not stored, and a tag set earlier stays in place.
    if (services().isTutorialDone(tutorialStep(tag))) return;
    m_tutorialTag = tag;
    startTaggedTutorial();
}

bool GUIWidget::isTutorialTarget() {
    const std::string step = tutorialStep(m_tutorialTag);
    // The id in the tag counts only when the node has a nonzero tag of its own. With "id:5" a node
    // tagged 7 is no target, while one tagged 0 is not checked by id.
    if (getTag() != 0) {
        const std::string id = tagValue(m_tutorialTag, "id:");
        if (m_tutorialTag.find("id:") != std::string::npos && Utils::textInt(id) != getTag()) return false;
    }
    return !services().isTutorialDone(step) && services().canStartTutorial(step);
}

void GUIWidget::startTaggedTutorial() {
    // Called when the tag is set and on opening and closing, so a step that could not start yet
    // gets another chance.
    if (m_tutorialTag.empty() || !isTutorialTarget()) return;
    services().startTutorial(tutorialStep(m_tutorialTag), false);
}

// ---- target and UI events ----------------------------------------------------------------------

void GUIWidget::setEventId(int id) {
    m_eventId = id;
}

void GUIWidget::setTarget(GUIWidget* target, int id) {
    if (m_target != target) {
        // Must run before m_target changes, because the old target's list still holds this slot.
        unlinkTarget(m_target, &m_target);
        m_target = target;
        if (target) linkTarget(target, &m_target);
    }
    setEventId(id);
    // A widget without a target takes no input. Setting a target lifts the flag, even if
    // setIgnoreInput() had set it.
    setFlag(kFlagIgnoreInput, target == nullptr);
}

// Records the slot's address with the target, so the target's destructor can null it. The sender
// remembers its place in the list, which makes unlinking quick.
void GUIWidget::linkTarget(GUIWidget* target, GUIWidget** slot) {
    targetLinkIndex(slot) = target->m_targetOf.size();
    target->m_targetOf.push_back({this, slot});
}

void GUIWidget::unlinkTarget(GUIWidget* target, GUIWidget** slot) {
    if (!target) return;
    auto& list = target->m_targetOf;
    std::size_t at = targetLinkIndex(slot);
    // The remembered place is trusted only if it holds this slot. Otherwise the list is searched,
    // and a slot that is not listed changes nothing.
    if (at >= list.size() || list[at].slot != slot) {
        at = 0;
        while (at < list.size() && list[at].slot != slot) ++at;
        if (at == list.size()) return;
    }
    // The last link takes the freed place, and its sender learns where it now stands.
    if (at + 1 != list.size()) {
        // Taking the first of A, B and C moves C to place 0 and leaves C, B. C's sender is then
        // told 0, or its next unlink would look in the wrong place.
        list[at] = list.back();
        list[at].sender->targetLinkIndex(list[at].slot) = at;
    }
    list.pop_back();
}

void GUIWidget::linkOwnTarget(GUIWidget*& slot, GUIWidget* target) {
    // There is one such slot beside m_target. Using another first empties the old one; that inner
    // call passes the remembered slot itself, so it goes no deeper.
    if (m_ownTargetSlot && m_ownTargetSlot != &slot) linkOwnTarget(*m_ownTargetSlot, nullptr);
    if (slot != target) {
        unlinkTarget(slot, &slot);
        slot = target;
        if (target) linkTarget(target, &slot);
    }
    m_ownTargetSlot = target ? &slot : nullptr;
}

// Queues work for update(), which runs it once the delay has counted down. The parent frame is
// told that this child has work waiting.
void GUIWidget::addDeferredAction(float delay, std::function<void()> action) {
    m_deferredActions.push_back(DeferredAction{delay, std::move(action)});
    if (m_parentFrame) m_parentFrame->onChildWorkQueued(*this);
}

void GUIWidget::postUiEvent(int code, const UiEventPoint& point) {
    // The queue lives with the widget, so the action may hold the plain pointer.
    addDeferredAction(0.f, [this, code, point] { deliverUiEvent(code, point); });
}

void GUIWidget::deliverUiEvent(int code, const UiEventPoint& point) {
    // Sound and effect play even when no target is set.
    auto sound = m_eventSounds.find(code);
    if (sound != m_eventSounds.end() && !sound->second.empty() && MusicPlayer::getInstance()->isSoundOn())
        MusicPlayer::getInstance()->playEffect(sound->second);
    postEventEffect(code);
    // Makes onTouchEnded() leave out the click when the finger is lifted after a long press.
    if (code == kUiLongPress) addFlags(kFlagLongPressFired);
    if (!m_target) return;
    std::shared_ptr<GUIWidget> self = std::static_pointer_cast<GUIWidget>(weak_from_this().lock());
    if (!self) return;  // not owned by a shared pointer: nothing can vouch for the sender later
    // Target and event id are read at delivery, so a change made after posting already applies to
    // events still in the queue.
    notifyTarget(m_target, self, m_eventId, code, point);
}

void GUIWidget::notifyTarget(GUIWidget* target, const std::shared_ptr<GUIWidget>& sender, int eventId,
                             int code, const UiEventPoint& point) {
    if (!target) return;
    if (!sender) {
        // The action sits in the target's own queue, so it vanishes with the target and may hold a
        // plain pointer.
        target->addDeferredAction(
            0.f, [target, eventId, code, point] { target->onWidgetEvent(nullptr, eventId, code, point); });
        return;
    }
    // A weak pointer neither prolongs the sender's life nor leaves it dangling. If the sender is
    // gone by then, the event is dropped.
    std::weak_ptr<GUIWidget> weakSender = sender;
    target->addDeferredAction(0.f, [target, weakSender, eventId, code, point] {
        if (std::shared_ptr<GUIWidget> alive = weakSender.lock())
            target->onWidgetEvent(alive.get(), eventId, code, point);
    });
}

void GUIWidget::postEventEffect(int code) {
    auto it = m_eventEffects.find(code);
    if (it == m_eventEffects.end() || it->second.empty()) return;
    const CCPoint centre =
        nodeToWorld(CCPoint(static_cast<float>(m_width / 2), static_cast<float>(m_height / 2)));
    EventParams params;
    params["state"] = std::string("play");
    params["name"] = it->second;
    params["loop"] = false;
    // Stored as int: any_cast matches the exact type, so a float would not be found by a reader
    // expecting an int.
    params["x"] = static_cast<int>(centre.x);
    params["y"] = static_cast<int>(centre.y);
    params["scale"] = scaleToScreen(2.f);
    Model::getInstance()->dispatch(BusEvent::kPlayScreenEffect, params);
}

// ---- state setters -----------------------------------------------------------------------------

void GUIWidget::setPressed(bool on) {
    // Nothing changes while the widget is not interactive, not even a release. Pressed state must
    // therefore be cleared before the interactive flag is.
    if (!isInteractive()) return;
    if (on) {
        addFlags(kFlagPressed);
    } else {
        clearFlags(kFlagPressed);
        m_longPressTimer = 0.f;
    }
}

void GUIWidget::setSelected(bool on) {
    if (!isInteractive()) return;
    setFlag(kFlagSelected, on);
    // Posted on every call, even when the selection was already as asked.
    postUiEvent(kUiSelectionSet, UiEventPoint{0, 0, on ? 1.f : 0.f});
    if (on && hasFlags(kFlagRaiseOnActivate) && m_parentFrame) m_parentFrame->bringToFront(getSharedPtr());
}

void GUIWidget::setHovered(bool on) {
    // Unlike setPressed(), this works without the interactive flag, so hover can always be ended.
    // A repeated value posts no event.
    if (hasFlags(kFlagHovered) == on) return;
    setFlag(kFlagHovered, on);
    m_hoverTime = 0.f;
    if (!on && hasFlags(kFlagAltShown)) hideAlt(false);
    if (m_hoverCursor != 0) Platform::setCursor(on ? m_hoverCursor : 0);
    postUiEvent(kUiHoverChanged, UiEventPoint{0, 0, on ? 1.f : 0.f});
}

void GUIWidget::setInteractive(bool on) {
    if (on) {
        addFlags(kFlagInteractive);
        return;
    }
    if (isInteractive()) {
        // These setters refuse to work once the flag is gone, so they run before clearFlags()
        // below.
        if (isSelected()) setSelected(false);
        if (isPressed()) setPressed(false);
        if (isHovered()) setHovered(false);
    }
    m_longPressTimer = 0.f;
    clearFlags(kFlagInteractive);
}

// Forgets a touch in progress without a click or release event; only ending a hover posts one.
void GUIWidget::cancelTouch(bool keepHover) {
    clearFlags(kFlagDragging | kFlagGesture | kFlagLongPressFired | kFlagDragRefused);
    setPressed(false);
    m_longPressTimer = 0.f;
    if (!keepHover && isHovered()) setHovered(false);
    hideAlt(false);
}

bool GUIWidget::canStartDragAt(const CCPoint&) {
    return true;
}

// ---- input -------------------------------------------------------------------------------------

bool GUIWidget::takesPointerInput() const {
    return isInteractive() && isVisible() && !hasFlags(kFlagHidden | kFlagIgnoreInput);
}

CCPoint GUIWidget::touchPoint(const cocos2d::CCTouch& touch) {
    // Converts to the engine's upward y axis, which the widget geometry uses.
    return cocos2d::CCDirector::getInstance()->convertToGL(touch.getLocation());
}

UiEventPoint GUIWidget::eventPoint(const CCPoint& p, float value) {
    // Fractions are cut towards zero before the narrowing to 16 bits: 12.9 becomes 12 and -3.7
    // becomes -3.
    return UiEventPoint{static_cast<std::int16_t>(static_cast<int>(p.x)),
                        static_cast<std::int16_t>(static_cast<int>(p.y)), value};
}

void GUIWidget::storeGrabPoint(const CCPoint& p) {
    // Asked once at the start of the press; a refusal holds until the touch ends.
    setFlag(kFlagDragRefused, !canStartDragAt(p));
    if (hasFlags(kFlagDragInsideParent) && m_parentFrame) {
        // A widget that fits its parent on both axes is not dragged inside it, so it needs no grab
        // point.
        if (m_height > m_parentFrame->getInnerHeight() || m_width > m_parentFrame->getInnerWidth())
            m_grabPoint = p;
        return;
    }
    m_grabPoint = p;
}

bool GUIWidget::onTouchBegan(const cocos2d::TouchSet& touches) {
    if (!takesPointerInput() || touches.empty()) return false;
    if (isPressed()) {
        // A further touch on a pressed widget makes it a gesture, which will not end in a click.
        addFlags(kFlagGesture);
        m_longPressTimer = 0.f;
        return true;
    }
    hideAlt(true);
    const cocos2d::CCTouch& touch = **touches.begin();
    const CCPoint p = touchPoint(touch);
    setPressed(isPointInside(p));
    clearFlags(kFlagDragging | kFlagLongPressFired | kFlagDragRefused);
    m_longPressTimer = 0.f;
    if (isPressed()) {
        if (hasFlags(kFlagDraggableX | kFlagDraggableY)) storeGrabPoint(p);
        if (hasFlags(kFlagLongPressEnabled)) m_longPressTimer = kLongPressSeconds;
        postUiEvent(touch.isDoubleClick() ? kUiPressedAgain : kUiPressed, eventPoint(p, touch.getDelta()));
    }
    // With the release flag a touch is accepted even outside the widget, which lets onTouchEnded()
    // report it.
    return isPressed() || hasFlags(kFlagReleaseWithoutPress);
}

bool GUIWidget::onTouchMoved(const cocos2d::TouchSet& touches) {
    if (!takesPointerInput()) return false;
    // Remembered before the flag is cleared: a drag under way follows each small move without the
    // threshold.
    const bool wasDragging = hasFlags(kFlagDragging);
    clearFlags(kFlagDragging);
    hideAlt(true);
    if (touches.size() == 2) {
        if (!isPressed()) {
            m_longPressTimer = 0.f;
            return false;
        }
        addFlags(kFlagGesture);
        auto it = touches.begin();
        const CCPoint a = touchPoint(**it);
        const CCPoint b = touchPoint(**++it);
        // Touches at (0, 0) and (30, 40) report 50; fractions are cut off.
        const float distance = std::trunc(std::hypot(a.x - b.x, a.y - b.y));
        postUiEvent(kUiTwoTouches, UiEventPoint{0, 0, distance});
        m_longPressTimer = 0.f;
        return true;
    }
    if (touches.size() != 1 || !isPressed()) return false;

    const cocos2d::CCTouch& touch = **touches.begin();
    const CCPoint p = touchPoint(touch);
    const bool inParent = hasFlags(kFlagDragInsideParent) && m_parentFrame;
    if (hasFlags(kFlagDraggableX) && !hasFlags(kFlagDragRefused)) {
        const float d = m_grabPoint.x - p.x;
        if (std::fabs(d) > kDragThreshold || wasDragging) {
            // The widget moves as far as the finger: from grab point 100 to 108, d is -8 and m_x
            // goes from 50 to 58.
            const int x = static_cast<int>(static_cast<float>(m_x) - d);
            if (inParent) {
                if (m_width > m_parentFrame->getInnerWidth()) {
                    addFlags(kFlagDragging);
                    setPosition(x, m_y, m_alignment);
                    // Pulls a widget dragged too far back, so it never leaves a gap at either side
                    // of the parent.
                    placeInParentX(0);
                }
            } else {
                setPosition(x, m_y, m_alignment);
                addFlags(kFlagDragging);
            }
        }
    }
    if (hasFlags(kFlagDraggableY) && !hasFlags(kFlagDragRefused)) {
        const float d = m_grabPoint.y - p.y;
        // Each axis has to pass the threshold by itself to begin, but wasDragging is shared, so
        // after that both axes follow.
        if (std::fabs(d) > kDragThreshold || wasDragging) {
            const int y = static_cast<int>(static_cast<float>(m_y) - d);
            if (inParent) {
                if (m_height > m_parentFrame->getInnerHeight()) {
                    addFlags(kFlagDragging);
                    setPosition(m_x, y, m_alignment);
                    placeInParentY(0);
                }
            } else {
                setPosition(m_x, y, m_alignment);
                addFlags(kFlagDragging);
            }
        }
    }
    if (hasFlags(kFlagDragging)) {
        // The next move is measured from here. It is set only after both axes have used the old
        // point.
        m_grabPoint = p;
        m_longPressTimer = 0.f;
        postUiEvent(kUiDragged, eventPoint(p, touch.getDelta()));
        return true;
    }
    if (!p.equals(m_lastMovePoint)) {
        m_lastMovePoint = p;
        // Leaving the widget ends the press and posts a release below. Coming back does not press
        // again, since later moves stop at the check above.
        setPressed(isPointInside(p));
    }
    if (isPressed()) {
        postUiEvent(kUiMovedWhilePressed, eventPoint(p, touch.getDelta()));
        if (touch.getDelta() >= 1.f && hasFlags(kFlagDeepPress)) {
            postUiEvent(kUiDeepPress, eventPoint(p, touch.getDelta()));
            // Drops the touch's flags but not the pressed state, and stops the long press from
            // firing too.
            clearFlags(kFlagDragging | kFlagGesture | kFlagLongPressFired | kFlagDragRefused);
            m_longPressTimer = 0.f;
        }
    } else {
        m_longPressTimer = 0.f;
        postUiEvent(kUiReleased, eventPoint(p, touch.getDelta()));
    }
    return false;
}

bool GUIWidget::onTouchEnded(const cocos2d::TouchSet& touches) {
    if (!takesPointerInput() || touches.empty()) return false;
    const cocos2d::CCTouch& touch = **touches.begin();
    const CCPoint p = touchPoint(touch);
    hideAlt(true);
    bool result = false;
    if (isPressed() || hasFlags(kFlagReleaseWithoutPress)) {
        setPressed(false);
        // Click goes out before release. A drag, a gesture or a long press gives only the release,
        // so these flags are cleared after this test.
        if (isPointInside(p) && !hasFlags(kFlagDragging | kFlagGesture | kFlagLongPressFired))
            postUiEvent(kUiClicked, eventPoint(p, touch.getDelta()));
        postUiEvent(kUiReleased, eventPoint(p, touch.getDelta()));
        result = true;
    }
    clearFlags(kFlagDragging | kFlagGesture | kFlagLongPressFired | kFlagDragRefused);
    m_longPressTimer = 0.f;
    return result;
}

bool GUIWidget::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (!touch || !takesPointerInput()) {
        // Losing input while hovered ends the hover here, because the code below is no longer
        // reached.
        if (isHovered()) setHovered(false);
        return false;
    }
    const CCPoint p = touchPoint(*touch);
    const bool inside = isPointInside(p);
    if (inside != isHovered()) setHovered(inside);
    // Posted for positions outside the widget too; only the return value tells whether it is
    // hovered.
    postUiEvent(kUiPointerMoved, eventPoint(p, touch->getDelta()));
    return isHovered();
}

bool GUIWidget::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (!touch || !isInteractive() || !isVisible() || isHidden()) return false;
    // The wheel works only while hovered, so it depends on an earlier onMouseMove().
    if (!hasFlags(kFlagWheelEnabled | kFlagDragInsideParent) || !isHovered()) return false;
    postUiEvent(kUiWheel, eventPoint(touch->getLocation(), touch->getDelta()));
    return true;
}

// ---- per-frame tick ----------------------------------------------------------------------------

void GUIWidget::update(float dt) {
    // An action may drop the last outside owner of this widget: stay alive for the walk.
    std::shared_ptr<cocos2d::CCNode> keepAlive = weak_from_this().lock();
    // Zero means no long press is pending. The event posted here is delivered by the loop below,
    // in the same update.
    if (m_longPressTimer > 0.f) {
        m_longPressTimer -= dt;
        if (m_longPressTimer <= 0.f) {
            m_longPressTimer = 0.f;
            postUiEvent(kUiLongPress, UiEventPoint{0, 0, 0.f});
        }
    }
    animate(dt);
    if (isHovered() && hasFlags(kFlagAltEnabled) && !hasFlags(kFlagAltShown)) {
        m_hoverTime += dt;
        if (m_hoverTime > kAltDelaySeconds) showAlt();
    }
    // Entries appended while walking (an action posting another event) run in the same walk.
    for (auto it = m_deferredActions.begin(); it != m_deferredActions.end();) {
        it->delay -= dt;
        if (it->delay > 0.f) {
            ++it;
            continue;
        }
        // Moved out first, so the function is owned locally while it runs. The entry itself is
        // erased afterwards, which keeps the iterator valid in between.
        std::function<void()> action = std::move(it->action);
        if (action) action();
        it = m_deferredActions.erase(it);
    }
}
