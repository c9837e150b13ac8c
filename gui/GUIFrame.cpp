/*
 * Holds child widgets, routes input to them, lays them out and draws them. Children stand both in
 * m_children, in layout order, and in the engine's list, sorted by z; adding and removing must
 * change both. Touches and mouse moves go through the engine's list from the top down, and the
 * widget that takes a touch becomes m_activeChild and receives the moves and the release. Changes
 * to children, padding or size lead to updateLayout, whose layouts end in setSize, which lays out
 * again until the size settles. onOpen and onClose may start a pop animation that animate advances
 * and visit draws.
 */
#include "gui/GUIFrame.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "engine/director/CCDirector.h"
#include "engine/gl/CCGLState.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "gui/WidgetServices.h"

using cocos2d::CCPoint;
using cocos2d::CCRect;

// ---- construction ------------------------------------------------------------------------------

GUIFrame::GUIFrame() {
    clearFlags(kFlagDraggableX | kFlagDraggableY);
    addFlags(kFlagIgnoreInput);
}

GUIFrame::GUIFrame(int width, int height) : GUIFrame() {
    setSize(width, height);
}

GUIFrame::GUIFrame(const cocos2d::CCSize& size) : GUIFrame() {
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

GUIFrame::~GUIFrame() {
    // A child may outlive the frame through another shared pointer, and its parent frame is a bare
    // pointer that would dangle.
    for (const auto& child : m_children) child->setParentFrame(nullptr);
    m_activeChild.reset();
}

std::shared_ptr<GUIFrame> GUIFrame::create() {
    auto frame = std::make_shared<GUIFrame>();
    frame->init();
    return frame;
}

std::shared_ptr<GUIFrame> GUIFrame::create(int width, int height) {
    auto frame = std::make_shared<GUIFrame>(width, height);
    frame->init();
    // Matters only if init changed the size; otherwise setSize returns at once.
    frame->setSize(width, height);
    return frame;
}

std::shared_ptr<GUIFrame> GUIFrame::create(const cocos2d::CCSize& size) {
    auto frame = std::make_shared<GUIFrame>(size);
    frame->init();
    frame->setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    return frame;
}

std::shared_ptr<GUIFrame> GUIFrame::createAutoSized() {
    auto frame = create();
    frame->setAutoHeight(true);
    frame->setAutoWidth(true);
    return frame;
}

std::shared_ptr<GUIFrame> GUIFrame::getSharedPtr() {
    return std::static_pointer_cast<GUIFrame>(shared_from_this());
}

// ---- children ----------------------------------------------------------------------------------

GUIFrame* GUIFrame::addChild(const std::shared_ptr<GUIWidget>& child, float z, int order) {
    if (!child || child.get() == this) return this;
    // Already held by a frame or an engine node: the engine would refuse it, and the two lists
    // would drift apart. Callers remove before re-adding.
    if (child->getParentFrame() || child->getParent()) return this;
    // m_lowestChildOrder may be lower than the orders present, since removing single children does
    // not raise it. That costs only a search, which runs to the list's end when nothing is lower.
    // A value too high would append children out of order.
    if (!m_lowestChildOrderKnown) {
        m_lowestChildOrder = std::numeric_limits<int>::max();
        for (const auto& c : m_children) m_lowestChildOrder = std::min(m_lowestChildOrder, c->getOrder());
        m_lowestChildOrderKnown = true;
    }
    // Set while the child has no parent frame yet, so that this frame's record stays.
    child->setOrder(std::max(order, 0));
    child->setParentFrame(this);
    // The list runs from high order to low, equal orders as they arrived: with 5, 3, 0 held, a new
    // 3 gives 5, 3, 3, 0. A negative order is recorded as 0 but goes to the very front.
    if (order < 0) {
        m_children.insert(m_children.begin(), child);
    } else if (order <= m_lowestChildOrder) {
        m_children.push_back(child);  // no child has a lower order: the search would end there
    } else {
        auto it =
            std::find_if(m_children.begin(), m_children.end(),
                         [order](const std::shared_ptr<GUIWidget>& c) { return c->getOrder() < order; });
        m_children.insert(it, child);
    }
    m_lowestChildOrder = std::min(m_lowestChildOrder, child->getOrder());
    cocos2d::CCNode::addChild(child, z);
    if (!child->isLayoutIgnored() && child->isVisible()) updateLayout();
    return this;
}

// Gives the same list as calling addChild with a negative order for each widget in turn, so the
// last one given ends up first: A, B, C before X become C, B, A, X. The layout runs once at the
// end instead of once per widget.
void GUIFrame::addChildrenFirst(const std::vector<std::shared_ptr<GUIWidget>>& children, float z) {
    std::vector<std::shared_ptr<GUIWidget>> taken;
    taken.reserve(children.size());
    bool laidOut = false;
    for (const auto& child : children) {
        // A widget given twice has its parent frame by its second turn and is skipped, as addChild does.
        if (!child || child.get() == this || child->getParentFrame() || child->getParent()) continue;
        child->setOrder(0);
        child->setParentFrame(this);
        laidOut = laidOut || (!child->isLayoutIgnored() && child->isVisible());
        taken.push_back(child);
    }
    if (taken.empty()) return;
    // One front insertion instead of one per widget: a long list is not moved once per widget.
    m_children.insert(m_children.begin(), taken.rbegin(), taken.rend());
    m_lowestChildOrder = std::min(m_lowestChildOrder, 0);
    for (const auto& child : taken) cocos2d::CCNode::addChild(child, z);
    if (laidOut) updateLayout();
}

// Leaves the layout to the caller, which has already taken the child out of m_children.
void GUIFrame::detachChild(const std::shared_ptr<GUIWidget>& child) {
    child->setParentFrame(nullptr);
    child->cancelTouch(false);
    cocos2d::CCNode::removeChild(child, false);
}

void GUIFrame::removeChild(const std::shared_ptr<GUIWidget>& child, bool /*cleanup*/) {
    if (!child) return;
    // A child is held once: searched from the end, where the latest additions stand.
    const auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend()) return;
    // The base of a reverse iterator points one past its element, so stepping on first gives the
    // forward iterator to the child itself: for index 2, found.base() is index 3.
    const auto it = std::next(found).base();
    // The argument may be a reference to the very slot erased below or to m_activeChild, which is
    // cleared next; this copy keeps the child alive until it is detached.
    std::shared_ptr<GUIWidget> keep = child;
    if (m_activeChild == keep) setActiveChild(nullptr);
    const bool laidOut = !keep->isLayoutIgnored() && keep->isVisible();
    m_children.erase(it);
    detachChild(keep);
    if (laidOut) updateLayout();
}

// Removes many children in one pass with one layout. Nulls, duplicates and widgets that belong to
// another frame drop out through the set.
void GUIFrame::removeChildren(const std::vector<std::shared_ptr<GUIWidget>>& children) {
    std::unordered_set<const GUIWidget*> gone;
    for (const auto& child : children)
        if (child && child->getParentFrame() == this) gone.insert(child.get());
    if (gone.empty()) return;
    if (m_activeChild && gone.count(m_activeChild.get())) setActiveChild(nullptr);
    std::vector<std::shared_ptr<cocos2d::CCNode>> removed;
    removed.reserve(gone.size());
    bool laidOut = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (gone.count(m_children[i].get())) {
            // Only a reference to the slot: whatever needs the child must come before the move
            // below empties it.
            const std::shared_ptr<GUIWidget>& child = m_children[i];
            laidOut = laidOut || (!child->isLayoutIgnored() && child->isVisible());
            child->setParentFrame(nullptr);
            child->cancelTouch(false);
            removed.push_back(std::move(m_children[i]));
        } else {
            // Closes the gaps in place and keeps the order: from A, B, C, D without B and C, D
            // moves to index 1 and the list is cut to 2.
            if (kept != i) m_children[kept] = std::move(m_children[i]);
            ++kept;
        }
    }
    m_children.resize(kept);
    cocos2d::CCNode::removeChildren(removed);
    if (laidOut) updateLayout();
}

void GUIFrame::removeAllChildren(bool /*cleanup*/) {
    setActiveChild(nullptr);
    std::vector<std::shared_ptr<GUIWidget>> children;
    // The list is emptied before the children are detached, so whatever their cancelled touches
    // trigger finds a frame without children.
    children.swap(m_children);
    m_lowestChildOrder = std::numeric_limits<int>::max();
    m_lowestChildOrderKnown = true;
    for (const auto& child : children) detachChild(child);
    updateLayout();
}

// Removal by engine node. A widget held in m_children takes the frame's own path, so that both
// lists lose it; anything else goes straight to the engine.
bool GUIFrame::removeChild(const std::shared_ptr<cocos2d::CCNode>& child, bool deferred) {
    if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child)) {
        if (std::find(m_children.begin(), m_children.end(), widget) != m_children.end()) {
            removeChild(widget, true);
            return true;
        }
    }
    return cocos2d::CCNode::removeChild(child, deferred);
}

void GUIFrame::removeAllChildren() {
    removeAllChildren(true);
    // Drops the plain engine nodes, which do not stand in m_children.
    cocos2d::CCNode::removeAllChildren();
}

std::shared_ptr<GUIWidget> GUIFrame::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

std::shared_ptr<GUIWidget> GUIFrame::getTopChild() {
    std::shared_ptr<GUIWidget> top;
    for (const auto& child : m_children) {
        if (!child->isVisible() || child->isHidden()) continue;
        // Strictly greater, so among equal z the child earlier in m_children wins.
        if (!top || child->getZOrder() > top->getZOrder()) top = child;
    }
    return top;
}

std::shared_ptr<GUIWidget> GUIFrame::findChildByTag(int tag) const {
    for (const auto& child : m_children)
        if (child->getTag() == tag) return child;
    return nullptr;
}

// Puts the child one whole z step above the current top: a top at 4.5 gives 5. Open siblings
// flagged always on top are then raised to 6, 7 and so on in the order of m_children, so that they
// stay above it, unless the child carries that flag itself.
void GUIFrame::bringToFront(const std::shared_ptr<GUIWidget>& child) {
    std::shared_ptr<cocos2d::CCNode> top = getTopmostChild();
    if (!top || !child || top == child) return;
    const float z = static_cast<float>(static_cast<int>(top->getZOrder() + 1.f));
    child->setZOrder(z);
    float next = static_cast<float>(static_cast<int>(z + 1.f));
    if (child->hasFlags(kFlagAlwaysOnTop)) return;
    for (const auto& sibling : m_children) {
        if (sibling->hasFlags(kFlagAlwaysOnTop) && sibling->isOpen()) {
            sibling->setZOrder(next);
            next = static_cast<float>(static_cast<int>(next + 1.f));
        }
    }
}

void GUIFrame::setActiveChild(const std::shared_ptr<GUIWidget>& child) {
    if (m_activeChild) {
        // Kept in a local because the calls below may reach code that clears m_activeChild. The
        // old child is released even when the same child is set again.
        std::shared_ptr<GUIWidget> old = m_activeChild;
        old->setPressed(false);
        old->cancelTouch(true);
    }
    m_activeChild = child;
    if (child && child->hasFlags(kFlagRaiseOnActivate)) bringToFront(child);
}

std::shared_ptr<GUIWidget> GUIFrame::getSelectedChild() const {
    for (const auto& child : m_children)
        if (child->isSelected()) return child;
    return nullptr;
}

// Selects the given child and deselects the others; a null or foreign widget clears the selection
// and returns -1. Runs over a copy, so a reaction to setSelected may change the list.
int GUIFrame::selectChild(const std::shared_ptr<GUIWidget>& child) {
    int index = -1;
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const bool chosen = children[i] == child;
        children[i]->setSelected(chosen);
        if (chosen) index = static_cast<int>(i);
    }
    return index;
}

int GUIFrame::countWidgets() {
    int count = 1;
    for (const auto& child : m_children) count += child->countWidgets();
    return count;
}

void GUIFrame::setOpacity(std::uint8_t opacity) {
    GUIWidget::setOpacity(opacity);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->setOpacity(opacity);
}

void GUIFrame::setColor(const cocos2d::ccColor3B& color) {
    GUIWidget::setColor(color);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->setColor(color);
}

// Shared depth-first search of the three finders. Each child is tested and then, if recursive,
// searched itself before the next one gets its turn, so a match deep in the first child beats a
// direct match on the second. descend names the finder to call on the child, which lets a nested
// frame apply its own search direction.
template <class Match>
std::shared_ptr<GUIWidget> GUIFrame::search(
    const std::string& name, bool recursive, bool visibleOnly, Match match,
    std::shared_ptr<GUIWidget> (GUIWidget::*descend)(const std::string&, bool, bool)) {
    if (visibleOnly && (!isVisible() || isHidden())) return nullptr;
    if (name.empty()) return nullptr;
    const bool fromLast = hasFlags(kFlagSearchFromLast);
    const std::size_t n = m_children.size();
    for (std::size_t k = 0; k < n && k < m_children.size(); ++k) {
        std::shared_ptr<GUIWidget> child = m_children[fromLast ? n - 1 - k : k];
        if (visibleOnly && (!child->isVisible() || child->isHidden())) continue;
        if (match(*child)) return child;
        if (recursive) {
            if (auto found = ((*child).*descend)(name, recursive, visibleOnly)) return found;
        }
    }
    return nullptr;
}

std::shared_ptr<GUIWidget> GUIFrame::findChildByName(const std::string& name, bool recursive,
                                                     bool visibleOnly) {
    return search(
        name, recursive, visibleOnly, [&name](const GUIWidget& w) { return w.getName() == name; },
        &GUIWidget::findChildByName);
}

std::shared_ptr<GUIWidget> GUIFrame::findChildByGroup(const std::string& name, bool recursive,
                                                      bool visibleOnly) {
    return search(
        name, recursive, visibleOnly, [&name](const GUIWidget& w) { return w.hasGroup(name); },
        &GUIWidget::findChildByGroup);
}

std::shared_ptr<GUIWidget> GUIFrame::findChildByNameOrGroup(const std::string& name, bool recursive,
                                                            bool visibleOnly) {
    return search(
        name, recursive, visibleOnly,
        [&name](const GUIWidget& w) { return w.getName() == name || w.hasGroup(name); },
        &GUIWidget::findChildByNameOrGroup);
}

// ---- geometry ----------------------------------------------------------------------------------

CCRect GUIFrame::getLocalRect(bool visibleOnly) {
    // Edges are inclusive pixel indices, hence the -1 here and the +1 at the end. A frame 100 wide
    // with a child at 90 that is 30 wide has right = 90 + 30 - 1 = 119 and a result 120 wide. The
    // rect does not shrink below the frame itself.
    int left = 0, bottom = 0, right = m_width - 1, top = m_height - 1;
    for (const auto& child : m_children) {
        if (visibleOnly && !child->isVisible()) continue;
        const CCRect r = child->getLocalRect(false);
        const int cl = child->getLeft() + static_cast<int>(r.x);
        const int cr = cl + static_cast<int>(r.width) - 1;
        const int cb = child->getBottom() + static_cast<int>(r.y);
        const int ct = cb + static_cast<int>(r.height) - 1;
        left = std::min(left, cl);
        right = std::max(right, cr);
        bottom = std::min(bottom, cb);
        top = std::max(top, ct);
    }
    return CCRect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left + 1),
                  static_cast<float>(top - bottom + 1));
}

// Checks each clipped axis alone by borrowing the other coordinate from the frame's middle. A
// frame clipped only in x thus accepts a point far above it as long as its x lies inside.
bool GUIFrame::insideClip(const CCPoint& p) {
    if (m_clipX) {
        const CCPoint middle = nodeToWorld(CCPoint(0.f, static_cast<float>(m_height / 2)));
        if (!isPointInside(CCPoint(p.x, middle.y))) return false;
    }
    if (m_clipY) {
        const CCPoint middle = nodeToWorld(CCPoint(static_cast<float>(m_width / 2), 0.f));
        if (!isPointInside(CCPoint(middle.x, p.y))) return false;
    }
    return true;
}

bool GUIFrame::hitTest(const CCPoint& point) {
    if (GUIWidget::hitTest(point)) return true;
    // Children may stick out of the frame and still be hit there, except where clipping cuts them
    // off.
    if (!insideClip(point)) return false;
    for (const auto& child : m_children)
        if (child->hitTest(point)) return true;
    return false;
}

void GUIFrame::setClipping(bool x, bool y) {
    m_clipX = x;
    m_clipY = y;
}

// ---- input routing -----------------------------------------------------------------------------

bool GUIFrame::takesPartInInput() const {
    return isVisible() && isInteractive() && !isHidden() && isOpen();
}

// Widgets in the engine's order; callers run sortAllChildren first and walk the result backwards
// to ask the topmost first. Being a copy of owning pointers, it survives handlers that add, remove
// or raise children.
std::vector<std::shared_ptr<GUIWidget>> GUIFrame::engineWidgets() const {
    std::vector<std::shared_ptr<GUIWidget>> widgets;
    const auto& nodes = cocos2d::CCNode::getChildren();
    widgets.reserve(nodes.size());
    for (const auto& node : nodes)
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(node)) widgets.push_back(std::move(widget));
    return widgets;
}

bool GUIFrame::onTouchBegan(const cocos2d::TouchSet& touches) {
    if (!takesPartInInput() || touches.empty()) return false;
    const cocos2d::CCTouch& touch = **touches.begin();
    const CCPoint p = touchPoint(touch);
    sortAllChildren();
    if (cocos2d::CCNode::getChildren().empty()) return GUIWidget::onTouchBegan(touches);
    // While a child still holds a touch, it gets this one too and no other child is asked; its
    // answer does not matter.
    if (m_activeChild) {
        std::shared_ptr<GUIWidget> active = m_activeChild;
        active->onTouchBegan(touches);
    } else {
        if (!insideClip(p)) return false;
        const std::vector<std::shared_ptr<GUIWidget>> widgets = engineWidgets();
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
            if ((*it)->onTouchBegan(touches)) {
                setActiveChild(*it);
                break;
            }
        }
    }
    // Without a taker the frame answers as a plain widget. Otherwise the touch counts as taken,
    // and the steps below record the press for the frame.
    if (!m_activeChild) return GUIWidget::onTouchBegan(touches);
    setPressed(true);
    // Remembered even though a child has the touch, because onTouchMoved may hand the drag to the
    // frame later.
    if (hasFlags(kFlagDraggableX | kFlagDraggableY)) storeGrabPoint(p);
    // A child may stick out of the frame, so a press on it is reported only if it also lies inside
    // the frame and a target is set.
    if (isPointInside(p) && m_target)
        postUiEvent(touch.isDoubleClick() ? kUiPressedAgain : kUiPressed, eventPoint(p, touch.getDelta()));
    if (hasFlags(kFlagLongPressEnabled)) m_longPressTimer = 0.5f;
    return true;
}

bool GUIFrame::onTouchMoved(const cocos2d::TouchSet& touches) {
    if (!takesPartInInput()) return false;
    hideAlt(true);
    if (m_activeChild) {
        std::shared_ptr<GUIWidget> active = m_activeChild;
        if (active->onTouchMoved(touches)) return true;
        const bool moved = GUIWidget::onTouchMoved(touches);
        // A draggable frame takes a drag over from a child that declines the move.
        if (moved && hasFlags(kFlagDraggableX | kFlagDraggableY)) setActiveChild(nullptr);
        return moved;
    }
    return GUIWidget::onTouchMoved(touches);
}

bool GUIFrame::onTouchEnded(const cocos2d::TouchSet& touches) {
    if (!takesPartInInput()) return false;
    hideAlt(true);
    if (m_activeChild) {
        std::shared_ptr<GUIWidget> active = m_activeChild;
        active->onTouchEnded(touches);
        // Only after the child has seen the release: setActiveChild cancels its touch, and doing
        // that first could lose the click.
        setActiveChild(nullptr);
    }
    return GUIWidget::onTouchEnded(touches);
}

void GUIFrame::cancelTouch(bool keepHover) {
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (const auto& child : children) child->cancelTouch(keepHover);
    setActiveChild(nullptr);
    GUIWidget::cancelTouch(keepHover);
}

bool GUIFrame::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (!touch || !takesPartInInput()) return false;
    const CCPoint p = touchPoint(*touch);
    sortAllChildren();
    if (!cocos2d::CCNode::getChildren().empty()) {
        if (!insideClip(p)) {
            unhoverChildren();
            return false;
        }
        const std::vector<std::shared_ptr<GUIWidget>> widgets = engineWidgets();
        bool taken = false;
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
            // Once a widget takes the move, those beneath it lose their hover, so a covered button
            // does not stay hovered.
            if (!taken)
                taken = (*it)->onMouseMove(touch);
            else if ((*it)->isHovered())
                (*it)->setHovered(false);
        }
        if (taken) {
            if (!isHovered()) setHovered(true);
            if (isPointInside(p)) postUiEvent(kUiPointerMoved, eventPoint(p, touch->getDelta()));
            return true;
        }
    }
    // A frame with isReleaseWithoutPress claims the move even when neither it nor a child wanted
    // it, so a parent frame stops offering it to widgets beneath.
    return GUIWidget::onMouseMove(touch) || isReleaseWithoutPress();
}

bool GUIFrame::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) {
    if (!touch || !takesPartInInput()) return false;
    // Asks in the order of m_children, not by z, and the first child that takes the wheel ends it.
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (const auto& child : children)
        if (child->onMouseWheel(touch)) return true;
    if (isVisible() && !isHidden() && hasFlags(kFlagWheelEnabled | kFlagDragInsideParent) && isHovered()) {
        postUiEvent(kUiWheel, eventPoint(touch->getLocation(), touch->getDelta()));
        return true;
    }
    return isReleaseWithoutPress();
}

void GUIFrame::setHovered(bool on) {
    GUIWidget::setHovered(on);
    // Goes by the state after the base call, not by the argument.
    if (!isHovered()) unhoverChildren();
}

void GUIFrame::unhoverChildren() {
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (const auto& child : children)
        if (child->isHovered()) child->setHovered(false);
}

// ---- open and close ---------------------------------------------------------------------------

namespace {

// animate multiplies by 4, which is 1 / 0.25, to get a progress from 0 to 1, so the two must
// change together.
constexpr float kPopSeconds = 0.25f;

}  // namespace

void GUIFrame::onOpen() {
    GUIWidget::onOpen();
    if (!hasFlags(kFlagPopAnimation)) return;
    takeSnapshot();
    if (!m_snapshot) return;
    m_popTime = kPopSeconds;
    // Starts transparent, so a draw before the first animate step does not flash the full picture.
    if (auto sprite = m_snapshot->getSprite()) sprite->setOpacity(0);
}

void GUIFrame::onClose() {
    const bool pop = hasFlags(kFlagPopAnimation);
    if (pop) {
        takeSnapshot();  // while the frame is still visible
        if (m_snapshot) {
            m_popTime = kPopSeconds;
            if (auto sprite = m_snapshot->getSprite()) sprite->setOpacity(255);
        }
    }
    GUIWidget::onClose();
    // Drawn through the snapshot until the animation ends; the cleared open bit keeps input away.
    if (pop && m_snapshot) setVisible(true);
}

// Counts m_popTime down from 0.25 and turns it into a progress that rises on opening and falls on
// closing. After 0.05 seconds m_popTime is 0.20: an opening frame has progress 0.05 * 4 = 0.2, a
// closing one 0.20 * 4 = 0.8.
void GUIFrame::animate(float dt) {
    if (m_popTime < 0.f || !m_snapshot) return;
    m_popTime -= dt;
    if (m_popTime >= 0.f) {
        float progress;
        if (isOpen()) {
            takeSnapshot();  // the content stays live during the zoom
            progress = kPopSeconds - m_popTime;
        } else {
            progress = m_popTime;
        }
        applyPopFrame(progress * 4.f);
        return;
    }
    // The animation is over: dropping the snapshot lets visit draw the frame directly again, and a
    // closed frame, kept visible until now, disappears.
    m_popTime = 0.f;
    m_snapshot.reset();
    if (!isOpen()) setVisible(false);
}

// Zooms past full size and settles: the scale is 0.9 at progress 0, 1.0 at 0.25, 1.1 at 0.5 and
// back to 1.0 at 1. The opacity grows evenly, 127 at 0.5.
void GUIFrame::applyPopFrame(float progress) {
    if (progress < 0.f || !m_snapshot) return;
    const float scale =
        progress < 0.5f ? 0.9f + 2.f * progress * 0.2f : 1.1f - 2.f * (progress - 0.5f) * 0.1f;
    m_snapshot->setScale(scale);
    if (auto sprite = m_snapshot->getSprite())
        sprite->setOpacity(static_cast<unsigned char>(static_cast<int>(progress * 255.f)));
}

void GUIFrame::setPopAnimation(bool on) {
    setFlag(kFlagPopAnimation, on);
}

// Closes the open children flagged for it, except the opener. An opener with isReleaseWithoutPress
// closes only siblings that have it too; a null opener closes each flagged one. Works on a copy,
// so closeNow may change m_children.
void GUIFrame::closeChildrenClosedBySiblings(GUIWidget* opener) {
    const bool blocking = opener && opener->isReleaseWithoutPress();
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (const auto& c : children) {
        if (c.get() == opener || !c->isOpen() || !c->hasFlags(kFlagClosedBySiblings)) continue;
        if (blocking && !c->isReleaseWithoutPress()) continue;
        c->closeNow();
    }
}

void GUIFrame::closeExclusiveChildren(GUIWidget* except) {
    const std::vector<std::shared_ptr<GUIWidget>> children = m_children;
    for (const auto& c : children)
        if (c.get() != except && c->isOpen() && c->hasFlags(kFlagExclusive)) c->closeNow();
}

// ---- drawing -----------------------------------------------------------------------------------

void GUIFrame::visit() {
    if (!isVisible() || hasFlags(kFlagHidden | kFlagNotDrawnByParent)) return;
    // While the animation runs, the snapshot stands in for the frame and its children, centred on
    // the screen.
    if (m_popTime > 0.f && m_snapshot) {
        if (auto gui = WidgetServices::get().getScreen()) {
            m_snapshot->setPosition(cocos2d::CCPoint(static_cast<float>(gui->getWidth() / 2),
                                                     static_cast<float>(gui->getHeight() / 2)));
        }
        std::shared_ptr<cocos2d::CCRenderTexture> snapshot = m_snapshot;
        snapshot->visit();
        return;
    }
    visitClipped();
}

void GUIFrame::visitClipped() {
    if (!m_clipX && !m_clipY) {
        visitWidget();
        return;
    }
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    // Read once, so that the translation undone at the end matches the one made here even if the
    // frame moves during the visit.
    const float left = static_cast<float>(getLeft());
    const float bottom = static_cast<float>(getBottom());
    gl.translate(left, bottom, 0.f);
    // Drawn before the scissor is set, so decorations may cover the padding while children are cut
    // to the inner area.
    visitDecorations();
    const CCPoint origin =
        nodeToWorld(CCPoint(static_cast<float>(m_paddingLeft), static_cast<float>(m_paddingBottom)));
    const cocos2d::CCSize win = cocos2d::CCDirector::getInstance()->getWinSize();
    // An axis without clipping keeps the whole window's extent: in an 800 by 600 window, an inner
    // width of 200 at x 50 clipped only in x gives 50, 0, 200, 600.
    CCRect rect(0.f, 0.f, win.width, win.height);
    if (m_clipX) {
        rect.x = origin.x;
        rect.width = static_cast<float>(getInnerWidth());
    }
    if (m_clipY) {
        rect.y = origin.y;
        rect.height = static_cast<float>(getInnerHeight());
    }
    cocos2d::pushScissorRect(rect);
    visitChildren();
    cocos2d::popScissorRect();
    gl.translate(-left, -bottom, 0.f);
}

// ---- layout ------------------------------------------------------------------------------------

std::vector<std::shared_ptr<GUIWidget>> GUIFrame::laidOutChildren() const {
    std::vector<std::shared_ptr<GUIWidget>> out;
    out.reserve(m_children.size());
    for (const auto& child : m_children)
        if (!child->isLayoutIgnored() && child->isVisible()) out.push_back(child);
    return out;
}

GUIFrame* GUIFrame::setLayout(int mode, int spacing) {
    m_layoutMode = mode;
    m_spacing = spacing;
    // Switching the layout off leaves the children where the last one put them.
    if (mode != kLayoutNone) updateLayout();
    return this;
}

GUIFrame* GUIFrame::setLayoutAlign(std::uint32_t flags) {
    m_layoutAlign = flags;
    updateLayout();
    return this;
}

GUIFrame* GUIFrame::setAutoWidth(bool on) {
    m_autoWidth = on;
    updateLayout();
    return this;
}

GUIFrame* GUIFrame::setAutoHeight(bool on) {
    m_autoHeight = on;
    updateLayout();
    return this;
}

GUIFrame* GUIFrame::setPadding(int left, int bottom, int right, int top) {
    if (left == m_paddingLeft && bottom == m_paddingBottom && right == m_paddingRight && top == m_paddingTop)
        return this;
    m_paddingLeft = left;
    m_paddingBottom = bottom;
    m_paddingRight = right;
    m_paddingTop = top;
    updateLayout();
    return this;
}

void GUIFrame::updateLayout() {
    switch (m_layoutMode) {
        case kLayoutVertical:
            layoutVertical(m_spacing);
            break;
        case kLayoutHorizontal:
            layoutHorizontal(m_spacing);
            break;
        case kLayoutGrid:
            layoutGrid(m_spacing);
            break;
        case kLayoutJustified:
            layoutJustified();
            break;
        default:
            layoutCustom();
            break;
    }
}

void GUIFrame::setSize(int width, int height) {
    int w = std::max(std::max(width, m_paddingLeft + m_paddingRight), 0);
    int h = std::max(std::max(height, m_paddingBottom + m_paddingTop), 0);
    // Ends the mutual calls with updateLayout: a layout finishes with setSize, a changed size lays
    // out once more, and when that pass arrives at the same size it stops here. In a row or column
    // an auto-sized axis thus overrides the width or height asked for.
    if (w == m_width && h == m_height) return;
    GUIWidget::setSize(w, h);
    updateLayout();
}

// Stacks the children from the bottom up, the first one lowest. Heights 20 and 30 with spacing 5
// sum to 25 + 35 = 60, less the trailing spacing 55; with auto height and padding 10 at both ends
// the frame becomes 75 high.
void GUIFrame::layoutVertical(int spacing) {
    const auto children = laidOutChildren();
    int maxW = 0, sumH = 0;
    for (const auto& c : children) {
        maxW = std::max(maxW, c->getWidth());
        sumH += c->getHeight() + spacing;
    }
    if (sumH > 0) sumH -= spacing;
    maxW = std::max(maxW, 0);
    sumH = std::max(sumH, 0);
    const int W = std::max(m_autoWidth ? m_paddingLeft + m_paddingRight + maxW : m_width, 0);
    const int H = std::max(m_autoHeight ? m_paddingBottom + m_paddingTop + sumH : m_height, 0);
    const int innerW = std::max(W - m_paddingLeft - m_paddingRight, 0);
    const int innerH = std::max(H - m_paddingTop - m_paddingBottom, 0);
    int y = 0;
    if (m_layoutAlign & kAlignCenterY)
        y = m_paddingBottom + innerH / 2 - sumH / 2;
    else if (m_layoutAlign & kAlignBottom)
        y = m_paddingBottom;
    else if (m_layoutAlign & kAlignTop)
        y = m_paddingBottom + innerH - sumH;
    // Without a horizontal align flag the children are only measured, not moved; the frame may
    // still size itself around them.
    const bool placeX = (m_layoutAlign & (kAlignLeft | kAlignCenterX | kAlignRight)) != 0;
    for (const auto& c : children) {
        if (placeX) {
            // Comes before the position, as it may change the child's size: x and the step to the
            // next child use the size after it.
            c->fitLayoutSize(innerW, innerH);
            int x;
            if (m_layoutAlign & kAlignLeft)
                x = m_paddingLeft;
            else if (m_layoutAlign & kAlignCenterX)
                x = m_paddingLeft + innerW / 2 - c->getWidth() / 2;
            else
                x = W - c->getWidth() - m_paddingRight;
            c->setPosition(x, y, kAlignDefault);
        }
        y += c->getHeight() + spacing;
    }
    setSize(W, H);
}

// The scheme of layoutVertical turned on its side, left to right. Widths 40 and 60 with spacing 10
// take 50 + 70 - 10 = 110; aligned right in a frame 200 wide without padding, they start at 90 and
// 140.
void GUIFrame::layoutHorizontal(int spacing) {
    const auto children = laidOutChildren();
    int maxH = 0, sumW = 0;
    for (const auto& c : children) {
        maxH = std::max(maxH, c->getHeight());
        sumW += c->getWidth() + spacing;
    }
    if (sumW > 0) sumW -= spacing;
    maxH = std::max(maxH, 0);
    sumW = std::max(sumW, 0);
    const int W = std::max(m_autoWidth ? m_paddingLeft + m_paddingRight + sumW : m_width, 0);
    const int H = std::max(m_autoHeight ? m_paddingBottom + m_paddingTop + maxH : m_height, 0);
    const int innerW = std::max(W - m_paddingLeft - m_paddingRight, 0);
    const int innerH = std::max(H - m_paddingTop - m_paddingBottom, 0);
    int x = 0;
    if (m_layoutAlign & kAlignCenterX)
        x = m_paddingLeft + innerW / 2 - sumW / 2;
    else if (m_layoutAlign & kAlignLeft)
        x = m_paddingLeft;
    else if (m_layoutAlign & kAlignRight)
        x = m_paddingLeft + innerW - sumW;
    const bool placeY = (m_layoutAlign & (kAlignBottom | kAlignTop | kAlignCenterY)) != 0;
    for (const auto& c : children) {
        if (placeY) {
            c->fitLayoutSize(innerW, innerH);
            int y;
            if (m_layoutAlign & kAlignBottom)
                y = m_paddingBottom;
            else if (m_layoutAlign & kAlignTop)
                y = H - c->getHeight() - m_paddingTop;
            else
                y = m_paddingBottom + innerH / 2 - c->getHeight() / 2;
            c->setPosition(x, y, kAlignDefault);
        }
        x += c->getWidth() + spacing;
    }
    setSize(W, H);
}

// Breaks the children into rows from the top down. The rows are first built below y = 0 and lifted
// at the end, because an automatic height is known only after the last row.
void GUIFrame::layoutGrid(int spacing) {
    // An automatic width has no edge to break at, so the grid becomes a single row.
    if (m_autoWidth) {
        layoutHorizontal(spacing);
        return;
    }
    const int W = m_width;
    const int H = m_height;
    const auto children = laidOutChildren();
    std::vector<std::shared_ptr<GUIWidget>> row;
    int penX = 0;
    int total = 0;
    int bandBottom = 0;
    // Finishes the current row: places its children side by side, each centred in the height of
    // the tallest, and moves bandBottom down by that height. Rows 20 and then 30 high give bottoms
    // of -20 and -50.
    auto closeRow = [&]() {
        int sum = 0, rowH = 0;
        for (const auto& c : row) {
            sum += c->getWidth() + spacing;
            rowH = std::max(rowH, c->getHeight());
        }
        const int rem = W - sum;
        int offset = 0;
        if (m_layoutAlign & kAlignCenterX)
            offset = rem / 2;
        else if (m_layoutAlign & kAlignRight)
            offset = rem;
        bandBottom -= rowH;
        int run = 0;
        for (const auto& c : row) {
            c->setPosition(offset + run, (rowH / 2 + bandBottom) - c->getHeight() / 2, kAlignDefault);
            run += c->getWidth() + spacing;
        }
        total += rowH;
        penX = 0;
        row.clear();
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& c = children[i];
        const bool last = i + 1 == children.size();
        int next = c->getWidth() + penX + spacing;
        // Each child counts with a spacing after it, so two children 45 wide with spacing 5 just
        // fill a width of 100 and a third starts a new row. The check for an empty row gives a
        // child wider than the frame a row of its own instead of closing an empty one.
        if (W < next && !row.empty()) {
            closeRow();  // the child starts the next row
            next = c->getWidth() + penX + spacing;
        }
        row.push_back(c);
        if (W < next || last)
            closeRow();
        else
            penX = next;
    }
    int newH, v = 0;
    if (m_autoHeight) {
        newH = m_paddingTop + total + m_paddingBottom;
    } else {
        // Spare height in a fixed frame is shared out by v: with H 100 and rows of 40, centring
        // lowers them by 30 and bottom alignment by 60; otherwise they hang from the top.
        newH = H;
        if (m_layoutAlign & kAlignCenterY)
            v = -((H - total) / 2);
        else if (m_layoutAlign & kAlignBottom)
            v = -(H - total);
    }
    // Lifts the rows to their place: with auto height, no padding and two rows of 20, newH is 40
    // and the bottoms -20 and -40 become 20 and 0.
    for (const auto& c : children) c->setPosition(c->getLeft(), newH + c->getBottom() + v, kAlignDefault);
    setSize(std::max(W, 0), std::max(newH, 0));
}

// Puts children alternately at the left and right inner edge. The spacing plays no part, and
// children of the same side share one anchor point, so a third child is anchored where the first
// is.
void GUIFrame::layoutJustified() {
    const auto children = laidOutChildren();
    int sumW = 0, maxH = 0;
    for (const auto& c : children) {
        sumW += c->getWidth();
        maxH = std::max(maxH, c->getHeight());
    }
    sumW = std::max(sumW, 0);
    maxH = std::max(maxH, 0);
    const int W = std::max(m_autoWidth ? m_paddingLeft + m_paddingRight + sumW : m_width, 0);
    const int H = std::max(m_autoHeight ? m_paddingBottom + m_paddingTop + maxH : m_height, 0);
    const int innerW = std::max(W - m_paddingLeft - m_paddingRight, 0);
    const int innerH = std::max(H - m_paddingTop - m_paddingBottom, 0);
    // y is the line that the anchor flag refers to, so no child's height is needed: aligned to the
    // top in a frame 50 high with top padding 5, the children's tops are at 45.
    int y;
    std::uint32_t anchor;
    if (m_layoutAlign & kAlignTop) {
        y = H - m_paddingTop;
        anchor = kAlignTop;
    } else if (m_layoutAlign & kAlignCenterY) {
        y = m_paddingBottom + innerH / 2;
        anchor = kAlignCenterY;
    } else {
        y = m_paddingBottom;
        anchor = kAlignBottom;
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
        const auto& c = children[k];
        c->fitLayoutSize(innerW, innerH);
        // In a frame 200 wide with padding 10, even children have their left edge at 10 and odd
        // ones their right edge at 190.
        if (k % 2 == 0)
            c->setPosition(m_paddingLeft, y, anchor | kAlignLeft);
        else
            c->setPosition(W - m_paddingRight, y, anchor | kAlignRight);
    }
    setSize(W, H);
}
