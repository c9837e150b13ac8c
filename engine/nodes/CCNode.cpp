/*
 * Maintains a tree of nodes, with owning links downwards and raw links to the parent, and runs the
 * update and draw passes over it. Transform setters only raise dirty flags; the cached affine and
 * the matrix for drawing are rebuilt when next read. While updateTree walks the children,
 * additions and removals go to a queue that is replayed in request order after the walk, so the
 * walk's indices stay valid. Insertion keeps the child list in z order, and a changed z order only
 * asks for a sort, which is put off while the walk runs.
 */
#include "engine/nodes/CCNode.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <unordered_set>

#include "engine/gl/CCGLState.h"

namespace cocos2d {

namespace {

constexpr float kNodeDegToRad = 0.017453292f;

// Ascending z with NaN after every number, so that sorting stays a strict weak order and a
// child with a NaN z is kept (at the end) instead of being lost.
bool zLess(float a, float b) {
    // Two NaN values give false both ways round and so count as equal, which a strict weak order
    // requires.
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

}  // namespace

std::shared_ptr<CCNode> CCNode::create() {
    return std::make_shared<CCNode>();
}

CCNode::CCNode() = default;

CCNode::~CCNode() {
    // Children may have other owners and outlive this node, so their raw links to it are cleared.
    // A child that has moved to another parent keeps its new link.
    for (auto& child : m_children)
        if (child && child->m_parent == this) child->m_parent = nullptr;
    // Queued additions already point here as their parent, though they are not in the child list
    // yet.
    for (auto& change : m_pendingChanges)
        if (change.child && change.child->m_parent == this) change.child->m_parent = nullptr;
    m_pendingChanges.clear();
    m_children.clear();
}

void CCNode::onEvent(int, EventDispatcher*, const EventParams&) {}

void CCNode::updateTimeScale(float parentEffectiveScale) {
    const float scale = parentEffectiveScale * m_timeScale;
    // An unchanged product ends the descent. This relies on children having received their scale
    // when they were linked, as addChild does.
    if (scale == m_effectiveTimeScale) return;
    m_effectiveTimeScale = scale;
    // The call is virtual, so the size is read again on each turn and the copied pointer keeps the
    // child alive during its call.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        std::shared_ptr<CCNode> child = m_children[i];
        child->updateTimeScale(m_effectiveTimeScale);
    }
}

void CCNode::setTimeScale(float scale) {
    if (scale == m_timeScale) return;
    m_timeScale = scale;
    // A node without a parent counts as standing under a scale of 1.
    updateTimeScale(m_parent ? m_parent->m_effectiveTimeScale : 1.f);
}

void CCNode::setRotation(float degrees) {
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    if (scale == m_scaleX && scale == m_scaleY) return;
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

void CCNode::setScaleX(float scale) {
    if (scale == m_scaleX) return;
    m_scaleX = scale;
    markTransformDirty();
}

void CCNode::setScaleY(float scale) {
    if (scale == m_scaleY) return;
    m_scaleY = scale;
    markTransformDirty();
}

void CCNode::setPosition(const CCPoint& position) {
    if (position.equals(m_position)) return;
    m_position = position;
    markTransformDirty();
}

void CCNode::setSkewX(float degrees) {
    if (degrees == m_skewX) return;
    m_skewX = degrees;
    markTransformDirty();
}

void CCNode::setSkewY(float degrees) {
    if (degrees == m_skewY) return;
    m_skewY = degrees;
    markTransformDirty();
}

void CCNode::setVisible(bool visible) {
    m_visible = visible;
}

// Must run after a change of either the size or the anchor. A size of 200 x 100 with anchor (0.5,
// 0.5) gives (100, 50).
void CCNode::refreshAnchorInPoints() {
    m_anchorPointInPoints =
        CCPoint(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
}

void CCNode::setAnchorPoint(const CCPoint& anchor) {
    if (anchor.equals(m_anchorPoint)) return;
    m_anchorPoint = anchor;
    refreshAnchorInPoints();
    markTransformDirty();
}

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_contentSize)) return;
    m_contentSize = size;
    refreshAnchorInPoints();
    markTransformDirty();
}

void CCNode::setAnchorRelative(bool relative) {
    if (relative == m_anchorRelative) return;
    m_anchorRelative = relative;
    markTransformDirty();
}

void CCNode::setZOrder(float z) {
    if (z == m_zOrder) return;
    m_zOrder = z;
    // The list is only flagged, because the parent may be walking it at this moment.
    if (m_parent) m_parent->m_childrenNeedSort = true;
}

void CCNode::sortChildren() {
    // Stability matters: siblings with equal z keep their present order, and with it their drawing
    // order.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const std::shared_ptr<CCNode>& a, const std::shared_ptr<CCNode>& b) {
                         return zLess(a->m_zOrder, b->m_zOrder);
                     });
    m_childrenNeedSort = false;
}

void CCNode::sortAllChildren() {
    if (m_childrenNeedSort && !m_iteratingChildren) sortChildren();
}

void CCNode::insertChild(const std::shared_ptr<CCNode>& child, float z) {
    child->m_parent = this;
    // The binary search below is only valid on a sorted list, so a waiting sort is done first
    // unless a walk forbids it.
    if (m_childrenNeedSort && !m_iteratingChildren) sortChildren();
    // A z equal to the last child's is appended too, so among equals the newest stands last. A NaN
    // z also ends up here.
    if (m_children.empty() || !zLess(z, m_children.back()->m_zOrder)) {
        m_children.push_back(child);
        return;
    }
    // With children at z 0, 1, 1, 3 and a new z of 1, the first later child is the 3, and the new
    // one goes in just before it.
    const auto later = [z](const std::shared_ptr<CCNode>& c) { return zLess(z, c->m_zOrder); };
    // Sorted (zLess is a strict weak order): a binary search; mid-pass the list may wait for its
    // sort, so the first later child is searched in order.
    auto it = m_childrenNeedSort ? std::find_if(m_children.begin(), m_children.end(), later)
                                 : std::partition_point(m_children.begin(), m_children.end(),
                                                        [&later](const std::shared_ptr<CCNode>& c) { return !later(c); });
    m_children.insert(it, child);
}

bool CCNode::addChild(const std::shared_ptr<CCNode>& child, float z) {
    // A child must be let go by its old parent first. A deferred removal clears the link at once,
    // so such a child can be added again before it has left the list.
    if (!child || child->m_parent) return false;
    // Set before the child is linked: insertChild keeps the order, so no sort is asked for.
    child->setZOrder(z);
    if (m_iteratingChildren)
        m_pendingChanges.push_back(PendingChange{child, true});
    else
        insertChild(child, z);
    // Set here for queued children as well, so that a second addChild is refused while the first
    // still waits.
    child->m_parent = this;
    // The child's effective scale may stem from an earlier parent or from none, so it is
    // recomputed under this one.
    child->updateTimeScale(m_effectiveTimeScale);
    return true;
}

bool CCNode::removeChild(const std::shared_ptr<CCNode>& child, bool deferred) {
    if (!child) return false;
    // An addition still waiting is cancelled outright, and no removal needs to be queued for it.
    if (withdrawQueuedAddition(child)) return true;
    // Searched from the end, where the latest additions stand. A child let go with a deferred
    // removal and added again stands twice until the queue is applied: then the first is taken.
    auto it = m_children.end();
    if (m_pendingChanges.empty()) {
        const auto found = std::find(m_children.rbegin(), m_children.rend(), child);
        // The base of a reverse iterator lies one past the element it refers to, so it is advanced
        // first. For a list of one child this gives begin().
        if (found != m_children.rend()) it = std::next(found).base();
    } else {
        it = std::find(m_children.begin(), m_children.end(), child);
    }
    if (it == m_children.end()) return false;
    // Only this node's own link is cleared: a child let go with a deferred removal may already
    // belong to another parent when the queue is applied.
    if (child->m_parent == this) child->m_parent = nullptr;
    if (deferred || m_iteratingChildren) {
        // The entry keeps its place so that a running walk neither skips nor repeats a sibling;
        // updateTree erases it during the replay.
        m_pendingChanges.push_back(PendingChange{child, false});
    } else {
        // Holding the pointer past the erase means that a child released here is destroyed only
        // when the list is consistent again.
        std::shared_ptr<CCNode> keep = std::move(*it);
        m_children.erase(it);
    }
    return true;
}

void CCNode::removeChildren(const std::vector<std::shared_ptr<CCNode>>& children) {
    // Compacting the list would shift entries under a running walk, and waiting changes need the
    // queue rules, so each child then goes through the single removal. The qualified call bypasses
    // overrides in derived classes.
    if (m_iteratingChildren || !m_pendingChanges.empty()) {
        for (const auto& child : children) CCNode::removeChild(child, false);
        return;
    }
    std::unordered_set<const CCNode*> gone;
    // Null entries and children of other parents are dropped here, and repeated entries collapse
    // in the set.
    for (const auto& child : children)
        if (child && child->m_parent == this) gone.insert(child.get());
    if (gone.empty()) return;
    // Released after the list is whole again: a child's destructor may reach this node.
    std::vector<std::shared_ptr<CCNode>> removed;
    removed.reserve(gone.size());
    // Kept children slide down over the gaps in their old order. From a, b, c, d without b and d,
    // c moves to slot 1 and the count ends at 2, so the final resize cuts two emptied slots.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (gone.count(m_children[i].get())) {
            m_children[i]->m_parent = nullptr;
            removed.push_back(std::move(m_children[i]));
        } else {
            if (kept != i) m_children[kept] = std::move(m_children[i]);
            ++kept;
        }
    }
    m_children.resize(kept);
}

void CCNode::releaseGraphics() {
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->releaseGraphics();
}

bool CCNode::withdrawQueuedAddition(const std::shared_ptr<CCNode>& child) {
    // Searched from the newest entry, because only the child's latest request counts: if that is a
    // removal, there is no addition left to withdraw.
    for (auto it = m_pendingChanges.rbegin(); it != m_pendingChanges.rend(); ++it) {
        if (it->child != child) continue;
        if (!it->isAddition) return false;
        // The erase drops the queue's reference, and the parent link is still to be cleared
        // afterwards.
        std::shared_ptr<CCNode> keep = child;
        m_pendingChanges.erase(std::next(it).base());
        if (keep->m_parent == this) keep->m_parent = nullptr;
        return true;
    }
    return false;
}

void CCNode::removeAllChildren() {
    // Children added during the pass and still queued leave with the others.
    if (m_iteratingChildren) {
        // Gathered first, because each withdrawal erases from the queue that this loop reads.
        std::vector<std::shared_ptr<CCNode>> withdrawn;
        for (const PendingChange& change : m_pendingChanges)
            if (change.isAddition && change.child) withdrawn.push_back(change.child);
        for (const auto& child : withdrawn) withdrawQueuedAddition(child);
    }
    if (m_children.empty()) return;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const std::shared_ptr<CCNode>& child = m_children[i];
        if (child->m_parent == this) child->m_parent = nullptr;
        // During the walk the entries stay in place and each gets a queued removal, as in
        // removeChild.
        if (m_iteratingChildren) m_pendingChanges.push_back(PendingChange{child, false});
    }
    if (!m_iteratingChildren) {
        // The list is already empty when the children are released, so a destructor that reaches
        // this node finds no half-cleared list.
        std::vector<std::shared_ptr<CCNode>> dropped;
        dropped.swap(m_children);
    }
}

void CCNode::updateTree(float dt) {
    // dt already carries the ancestors' scales, so only the node's own factor is applied; the
    // effective scale would count theirs twice. A dt of 0.1 at scale 0.5 gives 0.05, for this node
    // and for its children.
    update(dt * m_timeScale);
    float childDt = dt * m_timeScale;
    // The first hidden frame still walks the children: what the hiding posted runs now.
    const bool hidden = m_pausesChildrenWhileHidden && isOutOfSight();
    if (hidden && m_hiddenLastFrame) {
        // Returning here also leaves queued changes waiting until a frame that walks the children.
        m_pausedTime += childDt;
        return;
    }
    m_hiddenLastFrame = hidden;
    // After three skipped frames of 0.02 each, a fourth of 0.02 hands the children 0.08 in one
    // step. Time given through addMissedTime is paid out here too.
    if (m_pausedTime > 0.0) {
        childDt = static_cast<float>(childDt + m_pausedTime);
        m_pausedTime = 0.0;
    }
    m_iteratingChildren = true;
    updateChildTrees(childDt);
    m_iteratingChildren = false;
    if (m_pendingChanges.empty()) return;
    std::vector<PendingChange> changes;
    // The queue is emptied before the replay, because removeChild consults it for waiting
    // additions and would otherwise act on entries still to be replayed.
    changes.swap(m_pendingChanges);
    for (PendingChange& change : changes) {
        if (!change.child) continue;
        if (change.isAddition) {
            // Uses the child's present z, which may have changed since addChild queued it.
            insertChild(change.child, change.child->m_zOrder);
        } else if (change.child->m_parent == this) {
            // Let go and added back since: only the old entry leaves, the link stays.
            const auto it = std::find(m_children.begin(), m_children.end(), change.child);
            if (it != m_children.end()) {
                std::shared_ptr<CCNode> keep = std::move(*it);
                m_children.erase(it);
            }
        } else {
            // The walk flag is clear by now, so this erases at once. The call is virtual, so an
            // override sees it in addition to the original request.
            removeChild(change.child, false);
        }
    }
}

void CCNode::updateChildTrees(float childDt) {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // The copy keeps the child alive for its whole update. The qualified call below is not
        // virtual, so an override of updateTree would not be reached from here.
        std::shared_ptr<CCNode> child = m_children[i];
        child->CCNode::updateTree(childDt);
    }
}

const CCMatrix4& CCNode::currentMatrix() {
    // This flag is separate from the one for the affine, so that setTransformMatrix can replace
    // the drawn matrix alone.
    if (m_matrixDirty) {
        m_matrix = affineToGL(getParentTransform());
        m_matrixDirty = false;
    }
    return m_matrix;
}

void CCNode::applyTransform() {
    CCGLState::getInstance().multMatrix(currentMatrix());
}

// Affects drawing only: getParentTransform, and with it nodeToWorld and getBoundingBox, still
// follows the setters. A setter given its present value returns early and leaves this matrix in
// force.
void CCNode::setTransformMatrix(const CCAffineTransform& transform) {
    m_matrix = affineToGL(transform);
    m_matrixDirty = false;
}

void CCNode::visit() {
    if (!m_visible) return;
    CCGLState& gl = CCGLState::getInstance();
    gl.pushMatrix();
    gl.multMatrix(currentMatrix());
    if (m_childrenNeedSort && !m_iteratingChildren) sortChildren();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Children below zero are drawn before the node's own content, the others after it: with z
        // -1, 0 and 2, only the first lies beneath. The negated test sends a NaN z to the second
        // loop, where it passes.
        if (!(m_children[i]->m_zOrder < 0.f)) continue;
        std::shared_ptr<CCNode> child = m_children[i];
        child->visit();
    }
    draw();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_zOrder < 0.f) continue;
        std::shared_ptr<CCNode> child = m_children[i];
        child->visit();
    }
    // Balances the push above, so siblings drawn next start from the parent's matrix again.
    gl.popMatrix();
}

CCAffineTransform CCNode::getParentTransform() {
    if (!m_transformDirty) return m_parentTransform;
    CCAffineTransform t = identityAffine();
    const bool anchorSet = !m_anchorPointInPoints.equals(kZeroPoint);
    // This shift cancels the anchor shift at the end. For an anchor at (100, 50) and position
    // (300, 200), without rotation, scale or skew, the node's origin lands at (300, 200) here, but
    // at (200, 150) when the anchor is relative.
    if (!m_anchorRelative && anchorSet)
        t = translateAffine(t, m_anchorPointInPoints.x, m_anchorPointInPoints.y);
    if (!m_position.equals(kZeroPoint)) t = translateAffine(t, m_position.x, m_position.y);
    // The sign is flipped before the conversion: 90 degrees is passed on as about -1.5708 radians.
    if (m_rotation != 0.f) t = rotateAffine(t, -m_rotation * kNodeDegToRad);
    if (m_skewX != 0.f || m_skewY != 0.f) {
        const CCAffineTransform skew = makeAffine(1.f, std::tan(m_skewY * kNodeDegToRad),
                                                  std::tan(m_skewX * kNodeDegToRad), 1.f, 0.f, 0.f);
        t = concatAffine(skew, t);
    }
    if (m_scaleX != 1.f || m_scaleY != 1.f) t = scaleAffine(t, m_scaleX, m_scaleY);
    if (anchorSet) t = translateAffine(t, -m_anchorPointInPoints.x, -m_anchorPointInPoints.y);
    m_parentTransform = t;
    m_transformDirty = false;
    return m_parentTransform;
}

CCAffineTransform CCNode::getWorldTransform() {
    CCAffineTransform t = getParentTransform();
    // The node's own transform comes first, then each ancestor's going up. The product is not
    // cached, so the cost grows with depth.
    for (CCNode* p = m_parent; p; p = p->m_parent) t = concatAffine(t, p->getParentTransform());
    return t;
}

CCPoint CCNode::nodeToWorld(const CCPoint& point) {
    return applyAffineToPoint(point, getWorldTransform());
}

CCPoint CCNode::worldToNode(const CCPoint& point) {
    return applyAffineToPoint(point, invertAffine(getWorldTransform()));
}

CCRect CCNode::getBoundingBox() {
    return applyAffineToRect(CCRect(0.f, 0.f, m_contentSize.width, m_contentSize.height),
                             getParentTransform());
}

std::shared_ptr<CCNode> CCNode::getTopmostChild() {
    if (m_children.empty()) return nullptr;
    if (!m_childrenNeedSort) return m_children.back();
    if (!m_iteratingChildren) {
        sortChildren();
        return m_children.back();
    }
    // During the walk the list must not be reordered, so the unsorted children are scanned
    // instead.
    float best = -1000000000.f;
    std::shared_ptr<CCNode> found;
    for (const auto& child : m_children) {
        if (child->m_zOrder > best) {
            best = child->m_zOrder;
            found = child;
        }
    }
    // A NaN z never compares greater, so if no child beats the starting value, the first one is
    // returned.
    return found ? found : m_children.front();
}

}  // namespace cocos2d
