#pragma once
// The element of the scene graph. A node owns its children (kept in ascending z order), carries
// a 2D transform, a content size, a visibility flag and a time scale, and takes part in the two
// per-frame passes: the update pass (updateTree) and the draw pass (visit).
//
// Nodes are always made with std::make_shared (create and the factories of derived classes).
// Child additions and removals requested while updateTree walks the children are queued and
// applied after the walk. Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "core/events/EventListener.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCMatrix4.h"

namespace cocos2d {

class CCNode : public EventListener, public std::enable_shared_from_this<CCNode> {
public:
    static std::shared_ptr<CCNode> create();

    CCNode();
    ~CCNode() override;
    CCNode(const CCNode&) = delete;
    CCNode& operator=(const CCNode&) = delete;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Recomputes the effective time scale from the parent's and passes it down when it changed.
    virtual void updateTimeScale(float parentEffectiveScale);

    virtual float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees);
    /// The x scale.
    virtual float getScale() const { return m_scaleX; }
    virtual void setScale(float scale);
    virtual float getScaleX() const { return m_scaleX; }
    virtual void setScaleX(float scale);
    virtual float getScaleY() const { return m_scaleY; }
    virtual void setScaleY(float scale);
    virtual const CCPoint& getPosition() const { return m_position; }
    virtual void setPosition(const CCPoint& position);
    virtual float getSkewX() const { return m_skewX; }
    virtual void setSkewX(float degrees);
    virtual float getSkewY() const { return m_skewY; }
    virtual void setSkewY(float degrees);
    virtual bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible);
    virtual const CCPoint& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const CCPoint& anchor);
    virtual const CCPoint& getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    virtual const CCSize& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const CCSize& size);
    /// True: the position is where the anchor point lies; false: where the node's origin lies.
    virtual bool isAnchorRelative() const { return m_anchorRelative; }
    virtual void setAnchorRelative(bool relative);
    /// Stores z and flags the parent for a re-sort; nothing moves until the next sort.
    virtual void setZOrder(float z);
    /// False for a null child or one that already has a parent.
    virtual bool addChild(const std::shared_ptr<CCNode>& child, float z = 0.f);
    /// False for a null child or one that is not a child of this node. Deferred (or during the
    /// update pass) the child stays in the list, without parent, until the pass ends.
    virtual bool removeChild(const std::shared_ptr<CCNode>& child, bool deferred = false);
    /// Removes the listed children of this node (the others are ignored) in one pass over the
    /// list, not one search each; during the update pass, or while removals wait, as removeChild.
    void removeChildren(const std::vector<std::shared_ptr<CCNode>>& children);
    virtual void removeAllChildren();
    virtual void draw() {}
    virtual void visit();
    /// Gives back the GL storage of this node and its subtree that the next draw makes again
    /// (vertex buffers); what the node shows is left as it is. For a subtree that is not drawn for
    /// a while, such as a closed window.
    virtual void releaseGraphics();
    /// The content rectangle carried through the node-to-parent transform.
    virtual CCRect getBoundingBox();
    virtual void update(float /*dt*/) {}
    /// The update pass; no class overrides it (the walk over the children is updateChildTrees).
    virtual void updateTree(float dt);
    /// On, a node out of sight since the last frame still runs its own update but not its
    /// children's (the draw pass skips them anyway): their time gathers and reaches them in one
    /// step on the first frame the node is in sight again. Off after construction.
    void setPausesChildrenWhileHidden(bool on) { m_pausesChildrenWhileHidden = on; }
    bool pausesChildrenWhileHidden() const { return m_pausesChildrenWhileHidden; }
    /// Time the children missed while a parent that walks only some of its children left this
    /// node out of the update pass: they get it with their next update, as paused time.
    void addMissedTime(double seconds) { m_pausedTime += seconds; }
    /// Forgets the time the children gathered while the node was out of sight: what starts anew
    /// in them now (a countdown set while the node is hidden) must not lose the time before it.
    void dropMissedTime() { m_pausedTime = 0.0; }
    /// Whether the draw pass leaves the node out: here, when it is invisible.
    virtual bool isOutOfSight() const { return !isVisible(); }
    virtual void setTimeScale(float scale);

    float getTimeScale() const { return m_timeScale; }
    float getEffectiveTimeScale() const { return m_effectiveTimeScale; }
    float getZOrder() const { return m_zOrder; }
    /// The owner's integer tag; 0 after construction.
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    CCNode* getParent() const { return m_parent; }
    /// Stores the parent link only; the lists are not touched.
    void setParent(CCNode* parent) { m_parent = parent; }
    const std::vector<std::shared_ptr<CCNode>>& getChildren() const { return m_children; }
    std::size_t getPendingChangeCount() const { return m_pendingChanges.size(); }

    CCAffineTransform getParentTransform();
    /// Node space to the space of the topmost ancestor.
    CCAffineTransform getWorldTransform();
    CCPoint nodeToWorld(const CCPoint& point);
    CCPoint worldToNode(const CCPoint& point);
    /// The child with the greatest z order; null without children.
    std::shared_ptr<CCNode> getTopmostChild();
    /// Applies a pending re-sort now (not while the children are being updated).
    void sortAllChildren();
    /// Multiplies the GL state's current matrix by the node's matrix.
    void applyTransform();
    /// Overwrites the node's matrix until the next transform setter.
    void setTransformMatrix(const CCAffineTransform& transform);

protected:
    /// The update pass's walk over the children, with the children's time: every child's
    /// updateTree. A node that knows which of its children have work may walk only those; it runs
    /// while additions and removals are queued.
    virtual void updateChildTrees(float childDt);

    void markTransformDirty() {
        m_transformDirty = true;
        m_matrixDirty = true;
    }

private:
    struct PendingChange {
        std::shared_ptr<CCNode> child;
        bool isAddition;
    };

    void insertChild(const std::shared_ptr<CCNode>& child, float z);
    /// Drops the child's queued addition when it is the child's latest queued change; true then.
    bool withdrawQueuedAddition(const std::shared_ptr<CCNode>& child);
    void sortChildren();
    void refreshAnchorInPoints();
    const CCMatrix4& currentMatrix();

    float m_timeScale = 1.f;
    float m_effectiveTimeScale = 1.f;
    std::vector<std::shared_ptr<CCNode>> m_children;
    std::vector<PendingChange> m_pendingChanges;
    CCAffineTransform m_parentTransform;
    float m_zOrder = 0.f;
    bool m_transformDirty = true;
    bool m_iteratingChildren = false;
    bool m_pausesChildrenWhileHidden = false;
    bool m_hiddenLastFrame = false;
    double m_pausedTime = 0.0;
    CCNode* m_parent = nullptr;
    bool m_childrenNeedSort = false;
    CCMatrix4 m_matrix;
    bool m_matrixDirty = true;
    float m_rotation = 0.f;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    CCPoint m_position;
    float m_skewX = 0.f;
    float m_skewY = 0.f;
    bool m_visible = true;
    CCPoint m_anchorPoint;
    CCPoint m_anchorPointInPoints;
    CCSize m_contentSize;
    bool m_anchorRelative = true;
    int m_tag = 0;
};

}  // namespace cocos2d
