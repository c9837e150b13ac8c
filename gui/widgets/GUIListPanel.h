#pragma once
// The scrolling list panel. Its items live in an inner content frame that lays them out in a
// column (vertical lists: each new item shows below the earlier ones) or a row (horizontal lists)
// and grows with them; the panel is a window onto it, clipped along the scroll axis. The player
// drags the content (it glides on after the release and slows down), turns the mouse wheel
// (vertical lists) or, in drag mode 1, drags page by page; owners scroll by code. A passive scroll
// bar mirrors the position, edge shadows show that more content lies beyond an edge, and items
// wholly outside the clip rectangle are hidden (their children's update waits while they are).
// While the items stand in layout order the content knows their extents: a scroll shows and
// hides only the items that enter or leave the view, and the draw and update passes walk only the
// items in view (an item out of view that queues work for its update is walked until it is done;
// an item back in view, or taken off the list, gets the time it missed).
// Every update of the scroll state posts 331 (value: 1 content hidden before the start + 2
// content hidden beyond the end) to the target, and a change of the content's size posts 332.
// Main thread only.

#include <deque>
#include <memory>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class GUIScroll;
class GUISprite;

class GUIListPanel : public GUIFrame {
public:
    static constexpr int kUiScrollState = 331;
    static constexpr int kUiContentChanged = 332;

    GUIListPanel(bool horizontal, bool scrollBarOnLeft);
    ~GUIListPanel() override;

    static std::shared_ptr<GUIListPanel> create(bool horizontal, bool scrollBarOnLeft);

    // ---- overrides ----
    void update(float dt) override;
    /// Culls the items against the clip rectangle in force, then draws the children.
    void visitChildren() override;
    /// Keeps the scroll position (or the stuck end) and moves the bar and the shadows.
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The panel grows across the scroll axis to its widest item.
    void layoutCustom() override;
    /// The paddings around the items inside the content frame (not the panel's own).
    GUIFrame* setPadding(int left, int bottom, int right, int top) override;
    /// How the items are aligned across the list.
    GUIFrame* setLayoutAlign(std::uint32_t flags) override;
    /// The spacing between the items.
    int getSpacing() const override;

    // ---- items ----
    void addItem(const std::shared_ptr<GUIWidget>& item);
    /// What addItem for each in turn gives, in one insertion: the cost of a long list is linear.
    void addItems(const std::vector<std::shared_ptr<GUIWidget>>& items);
    void insertItem(const std::shared_ptr<GUIWidget>& item, int order);
    void removeItem(const std::shared_ptr<GUIWidget>& item, bool cleanup);
    /// Removes every item.
    void clear();
    int getItemCount() const;
    /// The content frame's child at the index; empty when there is none.
    std::shared_ptr<GUIWidget> getItemAt(int index) const;
    std::shared_ptr<GUIWidget> findItemByTag(int tag) const;
    std::shared_ptr<GUIWidget> getSelectedItem() const;
    /// Its index, -1 when it is not an item.
    int selectItem(const std::shared_ptr<GUIWidget>& item);
    int selectItemByTag(int tag);
    /// The index is clamped to the items; -1 on an empty list.
    int selectItemAt(int index);

    // ---- geometry and layout ----
    void setSpacing(int spacing);
    /// Lays the items out again and updates the scroll state.
    void relayout();
    /// The items stay where the owner puts them.
    void disableLayout();
    /// The alignment with which content that fits is kept in the view.
    void setContentAlign(std::uint32_t flags);
    std::uint32_t getContentAlign() const { return m_contentAlign; }
    /// The room for an item across the list: the inner size less the content's paddings.
    int getItemWidth() const;
    int getItemHeight() const;
    /// The room for the items along a vertical list: the inner height less the content frame's
    /// top and bottom paddings.
    int getUsableHeight() const { return getItemHeight(); }
    int getContentWidth() const;
    int getContentHeight() const;
    void fitToContent(bool width, bool height);

    // ---- scrolling ----
    /// The content's overflow in pixels, 0 when it fits.
    int getMaxScroll() const;
    /// 0 .. getMaxScroll() - 1.
    int getScrollPosition() const;
    /// Moves the content by the difference to the position, then back into range.
    void scrollTo(int position);
    /// A horizontal list brings the item's left edge to the middle, a vertical one its top to
    /// the top of the view, as far as the range allows.
    void scrollToItem(const std::shared_ptr<GUIWidget>& item);
    /// 0 none, 1 keep at the start, 2 keep at the end (while the list is at that end).
    void setStickMode(int mode);
    /// 0 free drag with gliding, 1 horizontal lists snap to pages of pageSize after a drag.
    void setDragMode(int mode, int pageSize);
    /// The scroll bar's hide mode: 0 hidden, 1 shown, 2 auto-hide.
    void setScrollBarMode(int mode);
    /// The decorations of the start edge: the shadow (shown while content lies before the
    /// start) and its alternate (shown otherwise); empty pointers remove them.
    void setLeadingEdgeWidgets(const std::shared_ptr<GUISprite>& shadow,
                               const std::shared_ptr<GUISprite>& alternate);
    /// The same for the end edge.
    void setEndShadows(const std::shared_ptr<GUISprite>& shadow, const std::shared_ptr<GUISprite>& alternate);
    /// Keeps the content in the view and updates the bar, the shadows and the culling; posts 331.
    void updateScroll();

    bool isHorizontal() const { return m_horizontal; }
    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUIScroll> getScrollBar() const { return m_scrollBar; }
    std::shared_ptr<GUISprite> getStartShadow() const { return m_startShadow; }
    std::shared_ptr<GUISprite> getStartAlternate() const { return m_startAlt; }
    std::shared_ptr<GUISprite> getEndShadow() const { return m_endShadow; }
    std::shared_ptr<GUISprite> getEndAlternate() const { return m_endAlt; }
    int getStickMode() const { return m_stickMode; }
    bool isStuck() const { return m_stuck; }
    /// 0 idle, 1 dragging, 2 gliding.
    int getScrollState() const { return m_scrollState; }
    /// The glide speed in pixels per second, positive towards the end.
    float getVelocity() const { return m_velocity; }
    const std::deque<float>& getVelocitySamples() const { return m_velocitySamples; }

private:
    class Content;

    /// The distance the content has moved past the padded start edge, unclamped.
    int getMovedDistance() const;
    void stopGliding();
    void updateStick();
    /// On release in drag mode 1: horizontal lists snap to the nearest page.
    void snapAfterDrag();
    void fitShadows();
    /// After the content frame's new size or the panel's resize: the stuck end or updateScroll.
    void followStuckEnd();
    /// Moves the content along the scroll axis by the difference of two positions.
    void moveContent(int delta);
    void replaceEdge(std::shared_ptr<GUISprite>& slot, const std::shared_ptr<GUISprite>& widget);

    std::shared_ptr<GUIFrame> m_content;
    Content* m_list = nullptr;  // m_content's own type
    std::shared_ptr<GUIScroll> m_scrollBar;
    std::shared_ptr<GUISprite> m_startShadow;
    std::shared_ptr<GUISprite> m_startAlt;
    std::shared_ptr<GUISprite> m_endShadow;
    std::shared_ptr<GUISprite> m_endAlt;
    bool m_horizontal;
    std::uint32_t m_contentAlign;
    bool m_scrollBarOnLeft;
    int m_stickMode = 0;
    bool m_stuck = false;
    int m_dragMode = 0;
    cocos2d::CCRect m_cullRect;
    bool m_cullDirty = false;
    std::deque<float> m_velocitySamples;
    int m_scrollState = 0;
    float m_lastSamplePosition = 0.f;
    float m_sampleTimer = 0.f;
    float m_sampleInterval = 0.05f;
    float m_deceleration = 400.f;
    float m_velocity = 0.f;
    float m_maxVelocity = 400.f;
    int m_pageSize = 0;
};
