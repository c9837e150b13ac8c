/*
 * Shows a long list while holding just the rows near the view as children of m_content; the page
 * cache m_rows supplies them, and a row's tag is its index. Child 0 is the row nearest the list's
 * end, the last child the one nearest its start. Input arrives in onWidgetEvent and moves the
 * content through setScrollPosition, which marks the layout as stale. update then glides, reloads
 * or refreshes as the state and the flags ask, and refresh trims and fills the rows. m_scrollState
 * is 0 at rest, 1 during a drag and 2 during a glide.
 */
#include "gui/widgets/GUIVirtualizedListPanel.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "gui/GUISprite.h"
#include "gui/widgets/GUIScroll.h"

namespace {

const char* const kVirtualShadowLeft = "static/data/gui/listpanel/shadow_left.png";
const char* const kVirtualShadowRight = "static/data/gui/listpanel/shadow_right.png";
const char* const kVirtualShadowTop = "static/data/gui/listpanel/shadow_top.png";
const char* const kVirtualShadowBottom = "static/data/gui/listpanel/shadow_bottom.png";

constexpr std::uint32_t kVirtualTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;     // 17
constexpr std::uint32_t kVirtualLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;   // 6
constexpr std::uint32_t kVirtualTopLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;          // 20
constexpr std::uint32_t kVirtualBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;    // 36
constexpr std::uint32_t kVirtualBottomRight = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;  // 40
constexpr std::size_t kVirtualMaxSamples = 10;
constexpr int kVirtualDragThreshold = 5;

std::shared_ptr<GUISprite> makeEdgeShadow(const char* path) {
    auto shadow = GUISprite::create(path);
    shadow->setVisible(false);
    shadow->setLayoutIgnored(true);
    return shadow;
}

}  // namespace

// Sizes below 1 are refused because the scroll code divides by m_itemSize; measure replaces it
// just with lengths above 0.
int GUIVirtualizedListPanel::checkedItemSize(int itemSize) {
    if (itemSize < 1) throw std::runtime_error("Item size must be greater then zero");
    return itemSize;
}

GUIVirtualizedListPanel::GUIVirtualizedListPanel(const std::shared_ptr<Provider>& provider, int itemSize,
                                                 int pageSize, int maxPages, bool horizontal,
                                                 bool scrollBarOnLeft)
    // The item size is checked before the page cache links itself to the provider.
    : m_rows(pageSize, maxPages, (checkedItemSize(itemSize), provider)),
      m_contentAlign(static_cast<int>(horizontal ? kVirtualLeftMiddle : kVirtualTopCentre)),
      m_horizontal(horizontal),
      m_scrollBarOnLeft(scrollBarOnLeft),
      m_itemSize(itemSize) {
    m_content = GUIFrame::create();
    m_content->setAutoWidth(true);
    m_content->setAutoHeight(true);
    m_content->setWheelEnabled(true);
    if (horizontal) {
        m_content->setPosition(0, 0, kVirtualLeftMiddle);
        setClipping(true, false);
        m_content->setLayout(kLayoutHorizontal, 0);
        m_content->setLayoutAlign(kVirtualBottomLeft);
        m_scrollBar = GUIScroll::create(false, false, 255);
    } else {
        m_content->setPosition(0, 0, kVirtualTopCentre);
        setClipping(false, true);
        m_content->setLayout(kLayoutVertical, 0);
        m_content->setLayoutAlign(kVirtualTopLeft);
        m_scrollBar = GUIScroll::create(true, false, 255);
    }
    m_content->setTarget(this, 0);
    // A layout pass must not place the content, since moveContent keeps the scroll offset in its
    // position.
    m_content->setLayoutIgnored(true);
    addChild(m_content, 0.f, 0);
    m_scrollBar->setLayoutIgnored(true);
    m_scrollBar->setHideMode(GUIScroll::kHideAuto);
    addChild(m_scrollBar, 1.f, 0);
    setIgnoreInput(false);

    m_bottomShadow = makeEdgeShadow(horizontal ? kVirtualShadowLeft : kVirtualShadowBottom);
    addChild(m_bottomShadow, 2.f, 0);
    m_topShadow = makeEdgeShadow(horizontal ? kVirtualShadowRight : kVirtualShadowTop);
    addChild(m_topShadow, 2.f, 0);
    placeShadows();
    // Registered last, when the scroll bar that onCollectionChanged reads exists.
    m_rows.setListener(this);
}

GUIVirtualizedListPanel::~GUIVirtualizedListPanel() {
    // Detached before the members go, so a late change cannot call into a half-destroyed panel.
    m_rows.setListener(nullptr);
}

std::shared_ptr<GUIVirtualizedListPanel> GUIVirtualizedListPanel::create(
    const std::shared_ptr<Provider>& provider, int itemSize, int pageSize, int maxPages, bool horizontal,
    bool scrollBarOnLeft) {
    auto panel = std::make_shared<GUIVirtualizedListPanel>(provider, itemSize, pageSize, maxPages, horizontal,
                                                           scrollBarOnLeft);
    panel->init();
    return panel;
}

// ---- geometry helpers --------------------------------------------------------------------------

int GUIVirtualizedListPanel::axisLength(const GUIWidget& widget) const {
    return m_horizontal ? widget.getWidth() : widget.getHeight();
}

int GUIVirtualizedListPanel::innerLength() const {
    return m_horizontal ? getInnerWidth() : getInnerHeight();
}

// A positive delta goes towards the list's end: the content moves up, or left when horizontal.
// Going from position 100 to 130 adds 30 to a vertical content's y.
void GUIVirtualizedListPanel::moveContent(int delta) {
    if (!m_content || delta == 0) return;
    if (m_horizontal)
        m_content->setPosition(m_content->getX() - delta, m_content->getY(), m_content->getAlignment());
    else
        m_content->setPosition(m_content->getX(), m_content->getY() + delta, m_content->getAlignment());
}

// The view in world coordinates, grown by one item on each side so that rows exist just before
// they scroll in. With the origin at (100, 50), an inner size of 300 x 400 and items of 40 it
// starts at (60, 10) and measures 380 x 480.
cocos2d::CCRect GUIVirtualizedListPanel::fillRect() {
    const cocos2d::CCPoint o = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const float s = static_cast<float>(m_itemSize);
    return cocos2d::CCRect(o.x - s, o.y - s, static_cast<float>(getInnerWidth()) + 2.f * s,
                           static_cast<float>(getInnerHeight()) + 2.f * s);
}

// ---- rows --------------------------------------------------------------------------------------

int GUIVirtualizedListPanel::getContentLength() {
    return m_rows.readCount() * m_itemSize;
}

void GUIVirtualizedListPanel::fill(const cocos2d::CCRect& rect) {
    if (!m_content || m_rows.readCount() <= 0) return;
    // An empty content is seeded with row 0; otherwise the loops grow from the rows already there,
    // which reload may have started at another index.
    if (m_content->getChildCount() == 0) {
        std::shared_ptr<GUIWidget> row = m_rows.get(0);
        if (row) {
            row->setTag(0);
            m_content->addChild(row, 0.f, 0);
        }
        measure();
    }
    // Read after measure, which may have changed the item size. A row is added while more than
    // half an item is free beyond the edge: with the rectangle's bottom at 10 and items of 40, a
    // last row at y 40 gets a successor (40 - 20 > 10), one at y 0 does not.
    const float half = static_cast<float>(m_itemSize / 2);
    // Towards the end of the list (down, or right when horizontal).
    for (std::shared_ptr<GUIWidget> edge = m_content->getChildAt(0); edge; edge = m_content->getChildAt(0)) {
        const cocos2d::CCPoint c = edge->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const bool room = m_horizontal
                              ? c.x + static_cast<float>(edge->getWidth()) + half < rect.x + rect.width
                              : c.y - half > rect.y;
        if (!room) break;
        const int k = edge->getTag();
        if (k >= m_rows.readCount() - 1) break;
        std::shared_ptr<GUIWidget> row = m_rows.get(k + 1);
        // A missing row ends the loop, since skipping it would break the run of consecutive tags;
        // a later refresh tries again.
        if (!row) break;
        row->setTag(k + 1);
        // The higher order files the row ahead of the others, which keeps the highest index at
        // child 0.
        m_content->addChild(row, 0.f, k + 1);
    }
    // Towards the start of the list.
    for (std::shared_ptr<GUIWidget> edge = m_content->getChildAt(m_content->getChildCount() - 1); edge;
         edge = m_content->getChildAt(m_content->getChildCount() - 1)) {
        const cocos2d::CCPoint c = edge->nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const bool room = m_horizontal
                              ? rect.x < c.x - half
                              : rect.y + rect.height > c.y + static_cast<float>(edge->getHeight()) + half;
        if (!room) break;
        const int k = edge->getTag();
        if (k <= 0) break;
        std::shared_ptr<GUIWidget> row = m_rows.get(k - 1);
        if (!row) break;
        row->setTag(k - 1);
        m_content->addChild(row, 0.f, 0);
        // The new first row pushes the others along; the content moves back by one row.
        moveContent(m_itemSize);
    }
}

// Drops rows outside the rectangle from both ends inward, so the tags left stay consecutive, and
// stops once m_visibleCount rows remain.
void GUIVirtualizedListPanel::trim(const cocos2d::CCRect& rect) {
    if (!m_content) return;
    for (;;) {
        const int n = m_content->getChildCount();
        std::shared_ptr<GUIWidget> first = m_content->getChildAt(n - 1);
        if (!first || n <= m_visibleCount || !first->isOutsideRect(rect)) break;
        m_content->removeChild(first, false);
        // Without the first row the others would jump back by one item, so the content is shifted
        // to hold them in place; removing at the far end needs no such shift.
        moveContent(-m_itemSize);
    }
    for (;;) {
        const int n = m_content->getChildCount();
        std::shared_ptr<GUIWidget> last = m_content->getChildAt(0);
        if (!last || n <= m_visibleCount || !last->isOutsideRect(rect)) break;
        m_content->removeChild(last, false);
    }
}

void GUIVirtualizedListPanel::measure() {
    if (!m_content) return;
    std::shared_ptr<GUIWidget> row = m_content->getChildAt(0);
    if (!row) return;
    const int length = axisLength(*row);
    // A row without a width of its own leaves the list at none (setting 0 again reloads, which
    // measures again).
    if (getWidth() == 0 && row->getWidth() > 0) setWidth(row->getWidth());
    if (length > 0) {
        // The real row length replaces the configured size. The count is the whole rows that fit
        // plus two for rows cut off at the ends: an inner length of 400 and rows of 60 give 6 + 2
        // = 8.
        m_itemSize = length;
        m_visibleCount = innerLength() / length + 2;
    }
}

void GUIVirtualizedListPanel::refresh() {
    const cocos2d::CCPoint o = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const float s = static_cast<float>(m_itemSize);
    // Two items of margin against the one that fill uses, so a row just added is not trimmed at
    // once and small moves do not add and remove the same row.
    const cocos2d::CCRect trimRect(o.x - 2.f * s, o.y - 2.f * s,
                                   static_cast<float>(getInnerWidth()) + 4.f * s,
                                   static_cast<float>(getInnerHeight()) + 4.f * s);
    trim(trimRect);
    fill(fillRect());
    updateScrollBar();
    // Must come last, because updateScrollBar sets the flag again.
    m_needsLayout = false;
}

// Rebuilds the rows around the one the scroll bar names. With the bar at 12 and items of 40 the
// position becomes 480; in a vertical list of 20 rows and an inner height of 300 the limit is 800
// - 300 = 500, so 480 stands and row 480 / 40 = 12 is added first.
void GUIVirtualizedListPanel::reload() {
    if (m_content) {
        m_content->removeAllChildren(false);
        // The first row starts at the inner top (left), so the view shows the row the bar names.
        if (m_horizontal)
            m_content->setPosition(m_paddingLeft, m_content->getY(), m_content->getAlignment());
        else
            m_content->setPosition(m_content->getX(), m_paddingBottom + getInnerHeight(),
                                   m_content->getAlignment());
    }
    m_rows.clear();
    // The bar's position is the first row in view (see syncScrollBar).
    if (m_scrollBar) m_scrollPosition = m_scrollBar->getCurrent() * m_itemSize;
    m_scrollPosition = std::min(m_scrollPosition, getContentLength() - getInnerHeight());
    m_scrollPosition = std::max(m_scrollPosition, 0);
    const int count = m_rows.getCount();
    const int first = std::min(m_scrollPosition / m_itemSize, count - 1);
    // An empty list gives first = -1 and leaves the content empty.
    if (first >= 0 && first < count && m_content) {
        std::shared_ptr<GUIWidget> row = m_rows.get(first);
        if (row) {
            row->setTag(first);
            m_content->addChild(row, 0.f, 0);
        }
        measure();
        refresh();
        // The position is unchanged, so moveContent shifts nothing; the call brings the bar up to
        // date and marks the layout as stale, so update runs refresh once more.
        setScrollPosition(m_scrollPosition);
    }
    m_needsReload = false;
}

void GUIVirtualizedListPanel::clearRows() {
    m_rows.clear();
    if (m_content) m_content->removeAllChildren(false);
}

void GUIVirtualizedListPanel::setContentAlign(int flags) {
    // Aligns the rows inside the content; m_contentAlign, with which updateScrollBar places the
    // content in the panel, keeps its value.
    if (m_content) m_content->setLayoutAlign(static_cast<std::uint32_t>(flags));
}

// ---- scrolling ---------------------------------------------------------------------------------

void GUIVirtualizedListPanel::setScrollPosition(int position) {
    // The position is taken as given, without clamping. The content moves first because
    // syncScrollBar finds the bar's value from where the rows then stand, and the old position is
    // kept for the speed samples in update.
    const int old = m_scrollPosition;
    if (m_content && m_scrollBar) {
        moveContent(position - old);
        updateScrollBar();
    }
    m_scrollPosition = position;
    m_prevPosition = static_cast<float>(old);
    syncScrollBar();
}

void GUIVirtualizedListPanel::updateScrollBar() {
    if (!m_content || !m_scrollBar) return;
    if (m_horizontal)
        m_content->placeInParentX(static_cast<std::uint32_t>(m_contentAlign));
    else
        m_content->placeInParentY(static_cast<std::uint32_t>(m_contentAlign));
    // Number of bar positions: 20 rows, an inner height of 300 and items of 40 give 20 - 7 = 13.
    // Below 1 the bar is hidden.
    int n = m_rows.readCount() - getInnerHeight() / m_itemSize;
    if (n != m_scrollBar->getCount()) {
        if (n < 1) {
            m_scrollBar->setVisible(false);
            n = 0;
        } else {
            m_scrollBar->setVisible(true);
        }
        m_scrollBar->setCount(n);
    }
    m_needsLayout = true;

    bool top = false;
    bool bottom = false;
    if (axisLength(*m_content) > innerLength()) {
        // With 13 positions, 0 shows just m_bottomShadow, 12 just m_topShadow and those between
        // show both.
        const int c = m_scrollBar->getCurrent();
        if (c < 1) {
            bottom = true;
        } else {
            top = true;
            bottom = c < m_scrollBar->getCount() - 1;
        }
    }
    m_topShadow->setVisible(top);
    m_bottomShadow->setVisible(bottom);
    // The value packs the two shadows: 2 for the top, 1 for the bottom, 3 for both and 0 for none.
    postUiEvent(kUiScrollState, UiEventPoint{0, 0, static_cast<float>((top ? 2 : 0) + (bottom ? 1 : 0))});
}

void GUIVirtualizedListPanel::syncScrollBar() {
    if (!m_content || !m_scrollBar) return;
    const cocos2d::CCPoint o = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    // A row that only touches an edge of the view is not in it.
    const cocos2d::CCRect view(o.x + 1.f, o.y + 1.f, static_cast<float>(getInnerWidth() - 2),
                               static_cast<float>(getInnerHeight() - 2));
    const auto& rows = m_content->getChildren();
    // Walks from the list's start, so the first row found in view gives the bar its value.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it)->isOutsideRect(view)) continue;
        const int k = (*it)->getTag();
        m_scrollBar->setCurrent(k, false);
        // A glide ends when that row is the first or the last of the list.
        if ((k == 0 || k == m_rows.getCount() - 1) && m_scrollState == 2) stopGliding();
        return;
    }
}

void GUIVirtualizedListPanel::stopGliding() {
    m_velocity = 0.f;
    m_scrollState = 0;
    m_sampleTime = 0.f;
    m_velocitySamples.clear();
}

void GUIVirtualizedListPanel::endDrag() {
    // A release can get here both from onTouchEnded and from kUiReleased; a second run would find
    // no samples and set the speed to 0.
    if (m_scrollState == 2) return;
    m_scrollState = 2;
    m_sampleTime = 0.f;
    m_velocity = 0.f;
    // The glide starts with the mean of the samples: 100, 200 and 300 give 200. Without samples
    // the speed stays 0, and the next update ends the glide.
    if (!m_velocitySamples.empty()) {
        const float sum = std::accumulate(m_velocitySamples.begin(), m_velocitySamples.end(), 0.f);
        m_velocity = sum / static_cast<float>(m_velocitySamples.size());
        m_velocitySamples.clear();
        m_dragging = false;
    }
}

void GUIVirtualizedListPanel::placeShadows() {
    for (GUISprite* shadow : {m_bottomShadow.get(), m_topShadow.get()}) {
        if (!shadow) continue;
        if (m_horizontal) {
            if (shadow->getImageHeight() != 0)
                shadow->setScaleY(static_cast<float>(getHeight()) /
                                  static_cast<float>(shadow->getImageHeight()));
        } else if (shadow->getImageWidth() != 0) {
            shadow->setScaleX(static_cast<float>(getWidth()) / static_cast<float>(shadow->getImageWidth()));
        }
    }
    if (m_topShadow) {
        if (m_horizontal)
            m_topShadow->setPosition(getWidth(), 0, kVirtualBottomRight);
        else
            m_topShadow->setPosition(0, getHeight(), kVirtualTopLeft);
    }
}

// ---- overrides ---------------------------------------------------------------------------------

void GUIVirtualizedListPanel::setSize(int width, int height) {
    // A layout pass that gives the same size again keeps the rows: remaking them would drop a
    // press or a click a row still holds.
    const bool same = width == getWidth() && height == getHeight();
    GUIFrame::setSize(width, height);
    if (same) return;
    int position = m_scrollPosition;
    if (m_content && m_scrollBar) {
        if (m_horizontal) {
            m_scrollBar->setWidth(getWidth());
            m_scrollBar->setPosition(0, 0, kVirtualBottomLeft);
            m_content->setPosition(m_content->getX(), m_paddingBottom + getInnerHeight() / 2,
                                   m_content->getAlignment());
        } else {
            m_scrollBar->setHeight(getHeight());
            if (m_scrollBarOnLeft)
                m_scrollBar->setPosition(0, 0, kVirtualBottomLeft);
            else
                m_scrollBar->setPosition(getWidth(), 0, kVirtualBottomRight);
            m_content->setPosition(m_paddingLeft + getInnerWidth() / 2, m_content->getY(),
                                   m_content->getAlignment());
        }
        position = m_scrollPosition;
    }
    setScrollPosition(position);
    placeShadows();
    // A glide must not carry on over the rows that reload is about to replace.
    stopGliding();
    reload();
}

void GUIVirtualizedListPanel::update(float dt) {
    if (m_scrollState == 1) {
        m_sampleTime += dt;
        if (m_sampleTime >= m_sampleInterval) {
            m_sampleTime -= m_sampleInterval;
            // m_prevPosition is the position before the latest move: going from 100 to 130 with an
            // interval of 0.1 gives 300.
            const float v = (static_cast<float>(m_scrollPosition) - m_prevPosition) / m_sampleInterval;
            if (m_velocitySamples.size() >= kVirtualMaxSamples) m_velocitySamples.pop_front();
            if (v != 0.f) {
                // Later samples are averaged with the one before to damp jumps: 300 followed by a
                // raw 100 is stored as 200.
                if (m_velocitySamples.empty())
                    m_velocitySamples.push_back(v);
                else
                    m_velocitySamples.push_back((v + m_velocitySamples.back()) / 2.f);
            }
        }
    } else if (m_scrollState == 2) {
        // Braking works against the direction of travel. At a speed of 200, a deceleration of 1000
        // and a dt of 0.016 the step is 16, the speed falls to 184, and position 100 becomes
        // 102.944, cut to 102.
        const float step = dt * m_deceleration;
        if (step >= std::fabs(m_velocity)) {
            stopGliding();
        } else {
            m_velocity = m_velocity > 0.f ? m_velocity - step : m_velocity + step;
            setScrollPosition(
                static_cast<int>(std::trunc(m_velocity * dt + static_cast<float>(m_scrollPosition))));
        }
    }
    // The reload goes first, because it leaves the layout flag set and the refresh below then
    // settles the new rows in the same frame.
    if (m_needsReload && m_content) reload();
    if (m_needsLayout && m_content) refresh();
    GUIFrame::update(dt);
}

void GUIVirtualizedListPanel::visitChildren() {
    const cocos2d::CCRect rect = fillRect();
    // The rectangle is in world coordinates, so it also changes when a parent moves the panel; the
    // rows are then brought up to date by the next update.
    if (!rect.equals(m_fillRect)) {
        m_fillRect = rect;
        m_needsLayout = true;
    }
    GUIFrame::visitChildren();
}

bool GUIVirtualizedListPanel::onTouchEnded(const cocos2d::TouchSet& touches) {
    if (!isVisible() || !isInteractive() || isHidden()) return false;
    // The shared_ptr keeps the child alive should its own handler lead to its removal.
    if (std::shared_ptr<GUIWidget> active = getActiveChild()) {
        // After a drag the row does not get the release, so scrolling does not click it.
        if (!m_dragging)
            active->onTouchEnded(touches);
        else
            endDrag();
        setActiveChild(nullptr);
    }
    const bool result = GUIWidget::onTouchEnded(touches);
    return result || isReleaseWithoutPress();
}

void GUIVirtualizedListPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                            const UiEventPoint& point) {
    if (!m_content || !m_scrollBar || sender != m_content.get()) return;
    const int coord = m_horizontal ? point.x : point.y;
    switch (code) {
        case kUiPressed:
            m_dragging = false;
            m_touchCoord = coord;
            stopGliding();
            break;
        case kUiMovedWhilePressed: {
            const int d = coord - m_touchCoord;
            if (m_scrollState == 0) {
                m_velocity = 0.f;
                m_velocitySamples.clear();
                m_scrollState = 1;
                m_sampleTime = 0.f;
            } else if (m_scrollState == 1 && !m_dragging) {
                // m_touchCoord stays put when a small step is skipped, so steps add up: 3 and then
                // 3 more give 6, which passes the threshold of 5.
                if (std::abs(d) <= kVirtualDragThreshold) break;
                m_dragging = true;
            }
            updateScrollBar();
            const int p = m_scrollPosition;
            m_touchCoord += d;
            m_prevPosition = static_cast<float>(p);
            setScrollPosition(p + d);
            break;
        }
        case kUiReleased:
            endDrag();
            break;
        case kUiSizeChanged:
            postUiEvent(kUiContentChanged, UiEventPoint{0, 0, 0.f});
            break;
        case kUiWheel:
            if (point.value != 0.f && !m_horizontal) {
                // A wheel step starts a glide whose speed replaces the current one; update brakes
                // it as after a drag.
                m_scrollState = 2;
                m_sampleTime = 0.f;
                m_velocity = -(point.value * m_wheelSpeed);
                m_dragging = false;
            }
            break;
        default:
            break;
    }
}

// Changed and reset items just set flags, so several changes before the next update cost one
// reload.
void GUIVirtualizedListPanel::onCollectionChanged(int type, const std::vector<int>& indices) {
    switch (type) {
        case kChanged:
            if (!m_scrollBar) break;
            for (int i : indices) {
                const int c = m_scrollBar->getCurrent();
                // Changes away from the view are passed over: with the bar at 5 and m_visibleCount
                // 8, indices 5 to 13 count.
                if (c <= i && i <= c + m_visibleCount) {
                    m_needsLayout = true;
                    m_needsReload = true;
                    break;
                }
            }
            break;
        case kReset:
            m_needsReload = true;
            break;
        case kSelection: {
            if (indices.empty()) break;
            const int selected = indices.front();
            const std::shared_ptr<Provider>& provider = m_rows.getProvider();
            if (!provider) break;
            // A cached row's index follows from its page; rows not yet shown carry no tag.
            for (const auto& page : m_rows.getPages()) {
                int index = page.first * m_rows.getPageSize();
                for (const auto& cached : page.second) {
                    // Counted before empty slots are skipped, so the index stays right: slot 3 of
                    // page 2 with 10 rows a page is row 23.
                    const int rowIndex = index++;
                    if (!cached) continue;
                    std::shared_ptr<GUIWidget> row = cached;
                    if (rowIndex == selected)
                        provider->selectItem(row);
                    else
                        provider->deselectItem(row);
                }
            }
            break;
        }
        default:
            break;
    }
}
