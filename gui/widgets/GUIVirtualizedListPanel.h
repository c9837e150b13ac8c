#pragma once
// The scrolling list for long or unbounded row sets. Rows are made on demand by a row source and
// cached a page at a time (VirtualizedVector); the content frame holds only the rows that cover the
// view plus one row length on each side, each tagged with its index. The player drags the rows
// (gliding on after the release) or turns the wheel; a passive scroll bar and two edge shadows
// show where the view is. Every scroll-bar update posts 331 (value 2 x rows hidden above + 1 x
// rows hidden below), a resize of the content posts 332. Change notifications only set flags; the
// next update rebuilds, reload first. All rows have the same length along the scroll axis. Main
// thread only.

#include <deque>
#include <memory>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/VirtualizedVector.h"

class GUIScroll;
class GUISprite;

class GUIVirtualizedListPanel : public GUIFrame, public CollectionChangesListener<int> {
public:
    using Provider = ItemsProvider<int, std::shared_ptr<GUIWidget>>;

    static constexpr int kUiScrollState = 331;
    static constexpr int kUiContentChanged = 332;

    /// Throws std::runtime_error when itemSize is below 1.
    GUIVirtualizedListPanel(const std::shared_ptr<Provider>& provider, int itemSize, int pageSize,
                            int maxPages, bool horizontal, bool scrollBarOnLeft);
    ~GUIVirtualizedListPanel() override;

    static std::shared_ptr<GUIVirtualizedListPanel> create(const std::shared_ptr<Provider>& provider,
                                                           int itemSize, int pageSize, int maxPages,
                                                           bool horizontal, bool scrollBarOnLeft);

    // ---- overrides ----
    void update(float dt) override;
    void visitChildren() override;
    void setSize(int width, int height) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onCollectionChanged(int type, const std::vector<int>& indices) override;

    virtual int getScrollPosition() const { return m_scrollPosition; }
    /// The provider's row count times the item size.
    virtual int getContentLength();
    virtual void setScrollPosition(int position);

    /// Rebuilds the rows from scratch around the scroll bar's position.
    void reload();
    /// Forgets the cached pages and takes every row out of the content frame.
    void clearRows();
    void setContentAlign(int flags);

    std::shared_ptr<GUIFrame> getContent() const { return m_content; }
    std::shared_ptr<GUIScroll> getScrollBar() const { return m_scrollBar; }
    std::shared_ptr<GUISprite> getTopShadow() const { return m_topShadow; }
    std::shared_ptr<GUISprite> getBottomShadow() const { return m_bottomShadow; }
    const VirtualizedVector<std::shared_ptr<GUIWidget>>& getRows() const { return m_rows; }
    int getItemSize() const { return m_itemSize; }
    int getVisibleCount() const { return m_visibleCount; }
    /// 0 idle, 1 dragging, 2 gliding.
    int getScrollState() const { return m_scrollState; }
    float getVelocity() const { return m_velocity; }
    bool isDragging() const { return m_dragging; }

private:
    static int checkedItemSize(int itemSize);
    void fill(const cocos2d::CCRect& rect);
    void trim(const cocos2d::CCRect& rect);
    void measure();
    void refresh();
    void updateScrollBar();
    void syncScrollBar();
    void placeShadows();
    void stopGliding();
    void endDrag();
    cocos2d::CCRect fillRect();
    int axisLength(const GUIWidget& widget) const;
    int innerLength() const;
    /// Moves the content along the scroll axis: positive moves the rows towards the start.
    void moveContent(int delta);

    cocos2d::CCRect m_fillRect;
    bool m_needsLayout = true;
    bool m_needsReload = false;
    bool m_dragging = false;
    VirtualizedVector<std::shared_ptr<GUIWidget>> m_rows;
    int m_contentAlign;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIScroll> m_scrollBar;
    std::shared_ptr<GUISprite> m_bottomShadow;
    std::shared_ptr<GUISprite> m_topShadow;
    bool m_horizontal;
    bool m_scrollBarOnLeft;
    std::deque<float> m_velocitySamples;
    int m_scrollState = 0;
    int m_touchCoord = 0;
    float m_prevPosition = 0.f;
    float m_sampleTime = 0.f;
    float m_sampleInterval = 0.05f;
    float m_deceleration = 200.f;
    float m_velocity = 0.f;
    int m_visibleCount = 0;
    float m_wheelSpeed = 400.f;
    int m_itemSize;
    int m_scrollPosition = 0;
};
