#pragma once
// The container widget: an ordered list of child widgets (each also an engine child), pointer
// input routed to the topmost child that takes it, searches, selection, raising, clipping of the
// children to the inner area, and the layouts (vertical, horizontal, grid, left-right pairs)
// that place the children with integer arithmetic. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gui/GUIWidget.h"

class GUIFrame : public GUIWidget {
public:
    enum LayoutMode {
        kLayoutNone = 0,
        kLayoutVertical = 1,
        kLayoutHorizontal = 2,
        kLayoutGrid = 3,
        kLayoutJustified = 4
    };

    GUIFrame();
    GUIFrame(int width, int height);
    explicit GUIFrame(const cocos2d::CCSize& size);
    ~GUIFrame() override;

    static std::shared_ptr<GUIFrame> create();
    static std::shared_ptr<GUIFrame> create(int width, int height);
    static std::shared_ptr<GUIFrame> create(const cocos2d::CCSize& size);
    static std::shared_ptr<GUIFrame> createAutoSized();
    /// Throws std::bad_weak_ptr when the frame has no shared owner.
    std::shared_ptr<GUIFrame> getSharedPtr();

    // ---- overrides of the widget slots ----
    void visit() override;
    void setSize(int width, int height) override;
    int countWidgets() override;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIWidget::setColor;
    std::shared_ptr<GUIWidget> findChildByName(const std::string& name, bool recursive,
                                               bool visibleOnly) override;
    std::shared_ptr<GUIWidget> findChildByGroup(const std::string& name, bool recursive,
                                                bool visibleOnly) override;
    std::shared_ptr<GUIWidget> findChildByNameOrGroup(const std::string& name, bool recursive,
                                                      bool visibleOnly) override;
    bool hitTest(const cocos2d::CCPoint& point) override;
    void onOpen() override;
    void onClose() override;
    cocos2d::CCRect getLocalRect(bool visibleOnly) override;
    void animate(float dt) override;
    void setHovered(bool on) override;
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;
    void cancelTouch(bool keepHover) override;
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    bool onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) override;

    // ---- engine child operations kept in step with the child list ----
    /// A widget that is in the child list leaves it too.
    bool removeChild(const std::shared_ptr<cocos2d::CCNode>& child, bool deferred = false) override;
    /// The child list is emptied too.
    void removeAllChildren() override;
    using cocos2d::CCNode::addChild;
    /// Widgets of derived classes take the widget forms below (not the engine's).
    template <class T, class = std::enable_if_t<std::is_base_of<GUIWidget, T>::value>>
    GUIFrame* addChild(const std::shared_ptr<T>& child, float z = 0.f, int order = 0) {
        return addChild(std::shared_ptr<GUIWidget>(child), z, order);
    }
    template <class T, class = std::enable_if_t<std::is_base_of<GUIWidget, T>::value>>
    void removeChild(const std::shared_ptr<T>& child, bool cleanup) {
        removeChild(std::shared_ptr<GUIWidget>(child), cleanup);
    }

    // ---- own virtual operations, in slot order ----
    virtual void layoutJustified();
    virtual void layoutVertical(int spacing);
    virtual void layoutHorizontal(int spacing);
    virtual void layoutGrid(int spacing);
    virtual void layoutCustom() {}
    /// One state of the pop animation, progress 0 to 1.
    virtual void applyPopFrame(float progress);
    virtual void visitClipped();
    virtual void setPopAnimation(bool on);
    virtual void setActiveChild(const std::shared_ptr<GUIWidget>& child);
    virtual std::shared_ptr<GUIWidget> getTopChild();
    virtual int getChildCount() const { return static_cast<int>(m_children.size()); }
    virtual const std::vector<std::shared_ptr<GUIWidget>>& getChildren() const { return m_children; }
    /// After a child's order changed: the next addition looks the lowest order up again.
    void forgetLowestChildOrder() { m_lowestChildOrderKnown = false; }
    /// A child queued work for its own update (a deferred action, a posted event): frames that
    /// leave children out of the update pass walk it again until the work is done.
    virtual void onChildWorkQueued(GUIWidget& /*child*/) {}
    virtual std::shared_ptr<GUIWidget> getChildAt(int index) const;
    virtual std::shared_ptr<GUIWidget> findChildByTag(int tag) const;
    virtual void bringToFront(const std::shared_ptr<GUIWidget>& child);
    /// Adds the widget to the list by order and to the engine node with z; returns the frame.
    /// A widget that already has a parent (frame or engine node) is left where it is.
    virtual GUIFrame* addChild(const std::shared_ptr<GUIWidget>& child, float z = 0.f, int order = 0);
    /// What addChild (child, z, -1) for each widget in turn gives (the last one ends first in the
    /// list; the engine node takes them in the order given), with one insertion and one layout
    /// however many there are. Empty widgets, this frame and widgets that have a parent are skipped.
    void addChildrenFirst(const std::vector<std::shared_ptr<GUIWidget>>& children, float z = 0.f);
    virtual void removeChild(const std::shared_ptr<GUIWidget>& child, bool cleanup);
    /// Removes the listed children of this frame (the others are ignored) in one pass over the
    /// children and lays out once: for many children, where one removeChild each searches the
    /// list each time. Derived frames' removeChild is not called.
    void removeChildren(const std::vector<std::shared_ptr<GUIWidget>>& children);
    virtual void removeAllChildren(bool cleanup);
    virtual std::shared_ptr<GUIWidget> getSelectedChild() const;
    /// Selects the child and deselects the others; its index, or -1 when it is not a child.
    virtual int selectChild(const std::shared_ptr<GUIWidget>& child);
    virtual void setClipping(bool x, bool y);
    virtual GUIFrame* setAutoWidth(bool on);
    virtual GUIFrame* setAutoHeight(bool on);
    virtual bool isAutoWidth() const { return m_autoWidth; }
    virtual bool isAutoHeight() const { return m_autoHeight; }
    virtual void updateLayout();
    virtual int getPaddingLeft() const { return m_paddingLeft; }
    virtual int getPaddingRight() const { return m_paddingRight; }
    virtual int getPaddingTop() const { return m_paddingTop; }
    virtual int getPaddingBottom() const { return m_paddingBottom; }
    virtual int getInnerWidth() const { return m_width - m_paddingRight - m_paddingLeft; }
    virtual int getInnerHeight() const { return m_height - m_paddingTop - m_paddingBottom; }
    virtual GUIFrame* setPadding(int left, int bottom, int right, int top);
    virtual GUIFrame* setLayout(int mode, int spacing);
    virtual GUIFrame* setLayoutAlign(std::uint32_t flags);
    virtual int getSpacing() const { return m_spacing; }

    int getLayoutMode() const { return m_layoutMode; }
    std::uint32_t getLayoutAlign() const { return m_layoutAlign; }
    bool isClippingX() const { return m_clipX; }
    bool isClippingY() const { return m_clipY; }
    std::shared_ptr<GUIWidget> getActiveChild() const { return m_activeChild; }
    /// setHovered(false) on every hovered child.
    void unhoverChildren();
    /// Closes the open children that are closed by siblings; an opener with release without press
    /// closes only those that have it too.
    void closeChildrenClosedBySiblings(GUIWidget* opener);
    /// Closes the open exclusive children other than the one given.
    void closeExclusiveChildren(GUIWidget* except);
    float getPopTime() const { return m_popTime; }

protected:
    /// Visible, interactive, not hidden and open: only then does the frame route input.
    bool takesPartInInput() const;
    /// The clip test of a point against the clipped axes (true: the point may reach children).
    bool insideClip(const cocos2d::CCPoint& p);
    /// The children that the layouts place: not layout-ignored and visible.
    std::vector<std::shared_ptr<GUIWidget>> laidOutChildren() const;
    /// The engine children that are widgets, bottom first.
    std::vector<std::shared_ptr<GUIWidget>> engineWidgets() const;

    bool m_clipX = false;
    bool m_clipY = false;
    int m_layoutMode = kLayoutNone;
    std::uint32_t m_layoutAlign = kAlignCenterX | kAlignCenterY;
    int m_spacing = 0;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
    int m_paddingLeft = 0;
    int m_paddingBottom = 0;
    int m_paddingRight = 0;
    int m_paddingTop = 0;
    std::vector<std::shared_ptr<GUIWidget>> m_children;
    // No child's order is below it (it may lie below them all): an addition at or below it goes last.
    int m_lowestChildOrder = std::numeric_limits<int>::max();
    bool m_lowestChildOrderKnown = true;
    std::shared_ptr<GUIWidget> m_activeChild;
    float m_popTime = 0.f;

private:
    void detachChild(const std::shared_ptr<GUIWidget>& child);
    template <class Match>
    std::shared_ptr<GUIWidget> search(const std::string& name, bool recursive, bool visibleOnly, Match match,
                                      std::shared_ptr<GUIWidget> (GUIWidget::*descend)(const std::string&,
                                                                                       bool, bool));
};
