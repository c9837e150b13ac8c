#include "gui/widgets/GUIListPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "engine/gl/CCDrawBatch.h"
#include "engine/render/CCRenderTexture.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIScroll.h"

namespace {

const char* const kShadowLeft = "static/data/gui/listpanel/shadow_left.png";
const char* const kShadowRight = "static/data/gui/listpanel/shadow_right.png";
const char* const kShadowTop = "static/data/gui/listpanel/shadow_top.png";
const char* const kShadowBottom = "static/data/gui/listpanel/shadow_bottom.png";

constexpr std::uint32_t kListLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;
constexpr std::uint32_t kListTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;
constexpr std::uint32_t kListBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;
constexpr std::uint32_t kListBottomRight = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;
constexpr std::uint32_t kListTopLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;
constexpr std::size_t kMaxVelocitySamples = 10;

std::shared_ptr<GUISprite> makeShadow(const char* path) {
    auto shadow = GUISprite::create(path);
    shadow->setVisible(false);
    shadow->setLayoutIgnored(true);
    return shadow;
}

/// Whether the item lies wholly outside the clip rectangle (world space).
bool outsideClip(GUIWidget& item, const cocos2d::CCRect& clip) {
    const cocos2d::CCPoint origin = item.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const float right = origin.x + static_cast<float>(item.getWidth());
    const float top = origin.y + static_cast<float>(item.getHeight());
    return origin.x > clip.x + clip.width || origin.y > clip.y + clip.height || clip.x > right || clip.y > top;
}

}  // namespace

// ---- the content frame -------------------------------------------------------------------------

// The frame that holds the items. While it lays them out along the scroll axis it keeps an index
// of their extents, sorted, rebuilt after a layout or a change of the children that it does not
// follow itself (below): a view that moves shows and hides only the items between the old and the
// new range, found by binary search, and the draw and update passes walk only the items in the
// range (and the children the index leaves out). The other items' own update waits too: an item hidden by a cull gets one
// more walk (what the hiding posted runs), one that queues work is walked until its queue is
// empty, and an item walked again, or removed, gets the time it missed. Without a valid index
// every child is walked, as in any frame.
// The list's own additions and removals of one item do not lay every item out again: the frame
// keeps the sums its layout works from (the rows' total extent, the widest row and how many are
// that wide) and places only the rows from the changed one on, as the full layout would; the
// index takes the new row, or loses the old one, at one of its ends and moves the others' extents
// by the same amount. A change of the size across the list, a separator (it takes the inner size)
// or a change it cannot follow so lays out in full, and the index is rebuilt.
class GUIListPanel::Content final : public GUIFrame {
public:
    explicit Content(bool horizontal) : m_horizontal(horizontal) {}

    /// Shows the items that meet the clip rectangle and hides the others.
    void cull(const cocos2d::CCRect& clip);
    /// Whether the frame lays the items out along the scroll axis (else the owner places them).
    bool laysOutItems() const { return m_layoutMode == (m_horizontal ? kLayoutHorizontal : kLayoutVertical); }
    /// Whether the index stands for the children as they are now.
    bool indexValid() const {
        return !m_indexDirty && laysOutItems() && cocos2d::CCNode::getChildren().size() == m_engineCount &&
               m_children.size() == m_frameCount;
    }
    /// Laid out, with an index that no longer stands: the next draw culls again.
    bool indexStale() const { return laysOutItems() && !indexValid(); }

    void updateLayout() override {
        if (m_holdLayout) {
            ++m_heldLayouts;
            return;
        }
        // The base's own resize lays out again from within: the sums are taken once, outermost.
        ++m_layoutDepth;
        GUIFrame::updateLayout();
        --m_layoutDepth;
        m_indexDirty = true;
        if (m_layoutDepth == 0) noteLayout();
    }
    /// The list's addition: the item placed and the rows after it moved, or a full layout.
    void addRow(const std::shared_ptr<GUIWidget>& item, int order);
    /// The list's removal: the rows after the item moved back, or a full layout.
    void removeRow(const std::shared_ptr<GUIWidget>& item, bool cleanup);
    void bringToFront(const std::shared_ptr<GUIWidget>& child) override {
        GUIFrame::bringToFront(child);
        m_indexDirty = true;
    }
    using GUIFrame::removeChild;
    void removeChild(const std::shared_ptr<GUIWidget>& child, bool cleanup) override {
        if (child && child->getParentFrame() == this) handOverMissedTime(*child);
        GUIFrame::removeChild(child, cleanup);
    }
    using GUIFrame::removeAllChildren;
    void removeAllChildren(bool cleanup) override {
        for (const auto& child : m_children) handOverMissedTime(*child);
        GUIFrame::removeAllChildren(cleanup);
    }
    void onChildWorkQueued(GUIWidget& child) override {
        if (!m_walkReady || child.getParentFrame() != this) return;
        if (m_awake.empty() || m_awake.back().lock().get() != &child)
            m_awake.push_back(std::static_pointer_cast<GUIWidget>(child.shared_from_this()));
    }
    void visitChildren() override;

protected:
    void updateChildTrees(float childDt) override;

private:
    struct Row {
        GUIWidget* widget;
        std::size_t node;  // index among the engine children
        float start;       // extent along the scroll axis, content space
        float end;
        float reach;  // the greatest end up to this row: a sorted key even where rows overlap
    };

    /// What the layout's arithmetic gives for the kept sums.
    struct Geometry {
        int width;
        int height;
        int innerWidth;
        int innerHeight;
        int start;  // where the first row starts along the axis
        int total;  // the rows' extent with the spacing between them
    };
    /// The sums the layout works from, as the last layout or step left them.
    struct Sums {
        bool valid = false;
        int count = 0;       // rows laid out
        long long run = 0;   // their extents along the axis, each with one spacing
        int widest = 0;      // the greatest extent across
        int atWidest = 0;    // rows of that extent
        int separators = 0;  // rows that take the inner size
        /// One more row laid out, of that extent along the axis and across it.
        void add(int length, int width, int spacing) {
            ++count;
            run += length + spacing;
            if (width > widest) {
                widest = width;
                atWidest = 1;
            } else if (width == widest) {
                ++atWidest;
            }
        }
    };
    static bool isLaidOut(const GUIWidget& child) { return !child.isLayoutIgnored() && child.isVisible(); }
    int along(const GUIWidget& child) const { return m_horizontal ? child.getWidth() : child.getHeight(); }
    int across(const GUIWidget& child) const { return m_horizontal ? child.getHeight() : child.getWidth(); }
    /// The start along the axis of a row at the position.
    int startOf(const GUIWidget& child) const { return m_horizontal ? child.getLeft() : child.getBottom(); }
    void noteLayout();
    Geometry geometry(const Sums& sums) const;
    /// Places the laid-out children from index `from` on as the layout does, the first of them
    /// after the laid-out child before it (or at the start).
    void placeFrom(std::size_t from, const Geometry& g);
    enum class Step {
        kNone,   // only a full layout gives the same: nothing was changed
        kAfter,  // the rows from the change on were placed, the earlier ones stand
        kAll,    // every row was placed anew (or none is placed by the layout)
    };
    /// Takes the new sums: places the rows from index `from` on and sizes the frame.
    Step step(const Sums& sums, std::size_t from);
    std::size_t indexOf(const GUIWidget* child) const;
    /// Whether a laid-out child stands before the index, or at or after it.
    bool laidOutBefore(std::size_t at) const;
    bool laidOutFrom(std::size_t at) const;
    /// The sums stand for the children and the layout is one the step follows.
    bool canStep() const;
    Row rowFor(GUIWidget& widget, std::size_t node) const;
    /// The index after the row was added at its layout position; false when it must be rebuilt.
    bool indexAdded(GUIWidget& item, bool first, bool last, int shift);
    /// The index after the row at engine index `node` left; false when it must be rebuilt.
    bool indexRemoved(const GUIWidget* item, std::size_t node, bool first, bool last, int shift);
    void rebuildIndex();
    /// The rows [first, last) that may meet the clip rectangle along the scroll axis.
    std::pair<std::size_t, std::size_t> rangeFor(const cocos2d::CCRect& clip);
    void setCulled(GUIWidget& item, bool outside);
    /// The engine children the passes walk: the rows in range and the loose children, in the
    /// engine's order; false when the children moved since.
    bool walkListMatches() const;
    /// The time the child missed until `clock`: since its last walk.
    double missedTime(const cocos2d::CCNode* child, double clock) const;
    void handOverMissedTime(GUIWidget& child);
    /// One child's update with the time since its last walk; notes the walk.
    void walkChild(const std::shared_ptr<cocos2d::CCNode>& child, float childDt, double before);

    bool m_horizontal;
    bool m_holdLayout = false;  // the base's layouts wait for the step
    int m_heldLayouts = 0;
    int m_layoutDepth = 0;
    Sums m_sums;
    std::vector<std::weak_ptr<GUIWidget>> m_fresh;  // added into the index since the last cull
    bool m_indexDirty = true;
    bool m_walkReady = false;  // the index is built and a cull has set the walk list
    std::size_t m_engineCount = 0;
    std::size_t m_frameCount = 0;
    std::vector<Row> m_rows;           // sorted by start
    std::vector<std::size_t> m_loose;  // engine children outside the index: always tested and walked
    std::size_t m_first = 0;           // the rows in range
    std::size_t m_last = 0;
    std::vector<std::size_t> m_walk;             // engine indices, ascending
    std::vector<const cocos2d::CCNode*> m_walkNodes;  // what stood there
    std::vector<std::weak_ptr<GUIWidget>> m_leaving;  // hidden by the last cull: one more walk
    std::vector<std::weak_ptr<GUIWidget>> m_awake;    // out of range with work queued
    struct Walk {
        double clock;
        unsigned pass;
    };
    double m_clock = 0.0;          // the children's time so far
    unsigned m_pass = 0;           // the partial walks so far
    double m_fullWalkClock = 0.0;  // the clock at the last walk over every child
    std::unordered_map<const cocos2d::CCNode*, Walk> m_lastWalk;  // walked since, and when
};

void GUIListPanel::Content::noteLayout() {
    m_sums = Sums{};
    if (!laysOutItems()) return;
    for (const auto& child : m_children) {
        if (!isLaidOut(*child)) continue;
        m_sums.add(along(*child), across(*child), m_spacing);
        if (dynamic_cast<const GUISeparator*>(child.get())) ++m_sums.separators;
    }
    m_sums.valid = true;
}

GUIListPanel::Content::Geometry GUIListPanel::Content::geometry(const Sums& sums) const {
    // The arithmetic of GUIFrame::layoutVertical and layoutHorizontal.
    long long run = sums.run;
    if (run > 0) run -= m_spacing;
    const int total = static_cast<int>(std::max(run, 0LL));
    const int widest = std::max(sums.widest, 0);
    Geometry g{};
    g.total = total;
    if (m_horizontal) {
        g.width = std::max(m_autoWidth ? m_paddingLeft + m_paddingRight + total : m_width, 0);
        g.height = std::max(m_autoHeight ? m_paddingBottom + m_paddingTop + widest : m_height, 0);
    } else {
        g.width = std::max(m_autoWidth ? m_paddingLeft + m_paddingRight + widest : m_width, 0);
        g.height = std::max(m_autoHeight ? m_paddingBottom + m_paddingTop + total : m_height, 0);
    }
    g.innerWidth = std::max(g.width - m_paddingLeft - m_paddingRight, 0);
    g.innerHeight = std::max(g.height - m_paddingTop - m_paddingBottom, 0);
    g.start = 0;
    if (m_horizontal) {
        if (m_layoutAlign & kAlignCenterX)
            g.start = m_paddingLeft + g.innerWidth / 2 - total / 2;
        else if (m_layoutAlign & kAlignLeft)
            g.start = m_paddingLeft;
        else if (m_layoutAlign & kAlignRight)
            g.start = m_paddingLeft + g.innerWidth - total;
    } else {
        if (m_layoutAlign & kAlignCenterY)
            g.start = m_paddingBottom + g.innerHeight / 2 - total / 2;
        else if (m_layoutAlign & kAlignBottom)
            g.start = m_paddingBottom;
        else if (m_layoutAlign & kAlignTop)
            g.start = m_paddingBottom + g.innerHeight - total;
    }
    return g;
}

void GUIListPanel::Content::placeFrom(std::size_t from, const Geometry& g) {
    int at = g.start;
    for (std::size_t i = from; i-- > 0;) {
        const GUIWidget& before = *m_children[i];
        if (!isLaidOut(before)) continue;
        at = startOf(before) + along(before) + m_spacing;
        break;
    }
    for (std::size_t i = from; i < m_children.size(); ++i) {
        GUIWidget& c = *m_children[i];
        if (!isLaidOut(c)) continue;
        if (m_horizontal) {
            int y;
            if (m_layoutAlign & kAlignBottom)
                y = m_paddingBottom;
            else if (m_layoutAlign & kAlignTop)
                y = g.height - c.getHeight() - m_paddingTop;
            else
                y = m_paddingBottom + g.innerHeight / 2 - c.getHeight() / 2;
            c.setPosition(at, y, kAlignDefault);
        } else {
            int x;
            if (m_layoutAlign & kAlignLeft)
                x = m_paddingLeft;
            else if (m_layoutAlign & kAlignCenterX)
                x = m_paddingLeft + g.innerWidth / 2 - c.getWidth() / 2;
            else
                x = g.width - c.getWidth() - m_paddingRight;
            c.setPosition(x, at, kAlignDefault);
        }
        at += along(c) + m_spacing;
    }
}

GUIListPanel::Content::Step GUIListPanel::Content::step(const Sums& sums, std::size_t from) {
    const Geometry before = geometry(m_sums);
    const Geometry after = geometry(sums);
    // The rows' places across the list depend on the frame's size across: a new one moves them all.
    if (m_horizontal ? after.height != before.height : after.width != before.width) return Step::kNone;
    const bool placed = m_horizontal
                            ? (m_layoutAlign & (kAlignBottom | kAlignTop | kAlignCenterY)) != 0
                            : (m_layoutAlign & (kAlignLeft | kAlignCenterX | kAlignRight)) != 0;
    m_sums = sums;
    const bool sameStart = after.start == before.start;
    if (placed) placeFrom(sameStart ? from : 0, after);
    // What GUIFrame::setSize gives, without its second layout (it would place nothing anew).
    const int w = std::max(after.width, m_paddingLeft + m_paddingRight);
    const int h = std::max(after.height, m_paddingBottom + m_paddingTop);
    if (w != m_width || h != m_height) GUIWidget::setSize(w, h);
    return placed && sameStart ? Step::kAfter : Step::kAll;
}

std::size_t GUIListPanel::Content::indexOf(const GUIWidget* child) const {
    if (!m_children.empty() && m_children.front().get() == child) return 0;
    for (std::size_t i = m_children.size(); i-- > 0;)
        if (m_children[i].get() == child) return i;
    return m_children.size();
}

bool GUIListPanel::Content::laidOutBefore(std::size_t at) const {
    for (std::size_t i = std::min(at, m_children.size()); i-- > 0;)
        if (isLaidOut(*m_children[i])) return true;
    return false;
}

bool GUIListPanel::Content::laidOutFrom(std::size_t at) const {
    for (std::size_t i = at; i < m_children.size(); ++i)
        if (isLaidOut(*m_children[i])) return true;
    return false;
}

bool GUIListPanel::Content::canStep() const {
    return m_sums.valid && laysOutItems() && m_layoutDepth == 0 && m_sums.separators == 0;
}

void GUIListPanel::Content::addRow(const std::shared_ptr<GUIWidget>& item, int order) {
    if (!item) return;
    const bool couldStep = canStep() && m_sums.count > 0;
    const bool indexWas = indexValid();
    m_holdLayout = true;
    m_heldLayouts = 0;
    GUIFrame::addChild(item, 0.f, order);
    m_holdLayout = false;
    if (m_heldLayouts == 0) return;
    const std::size_t at = item->getParentFrame() == this ? indexOf(item.get()) : m_children.size();
    Step done = Step::kNone;
    if (couldStep && m_heldLayouts == 1 && at < m_children.size() && isLaidOut(*item) &&
        !dynamic_cast<const GUISeparator*>(item.get())) {
        Sums sums = m_sums;
        sums.add(along(*item), across(*item), m_spacing);
        done = step(sums, at);
    }
    if (done == Step::kNone) {
        updateLayout();
        return;
    }
    const bool first = !laidOutBefore(at);
    const bool last = !laidOutFrom(at + 1);
    if (!(done == Step::kAfter && indexWas && indexAdded(*item, first, last, along(*item) + m_spacing)))
        m_indexDirty = true;
}

void GUIListPanel::Content::removeRow(const std::shared_ptr<GUIWidget>& item, bool cleanup) {
    if (!item || item->getParentFrame() != this) {
        removeChild(item, cleanup);
        return;
    }
    const std::size_t at = indexOf(item.get());
    const bool laidOut = isLaidOut(*item);
    const bool couldStep = canStep() && laidOut && m_sums.count > 1 &&
                           !dynamic_cast<const GUISeparator*>(item.get()) &&
                           (across(*item) < m_sums.widest || m_sums.atWidest > 1);
    const bool indexWas = indexValid();
    const bool first = !laidOutBefore(at);
    const bool last = !laidOutFrom(at + 1);
    const int extent = along(*item) + m_spacing;
    const int a = across(*item);
    // Its row in the index: only one at an end of the index is taken out without a rebuild.
    std::size_t node = 0;
    bool atEnd = false;
    if (indexWas && !m_rows.empty()) {
        if (first && m_rows.front().widget == item.get()) {
            node = m_rows.front().node;
            atEnd = true;
        } else if (last && m_rows.back().widget == item.get()) {
            node = m_rows.back().node;
            atEnd = true;
        }
    }
    std::shared_ptr<GUIWidget> keep = item;
    m_holdLayout = true;
    m_heldLayouts = 0;
    removeChild(item, cleanup);
    m_holdLayout = false;
    if (m_heldLayouts == 0) return;
    Step done = Step::kNone;
    if (couldStep && m_heldLayouts == 1 && keep->getParentFrame() == nullptr) {
        Sums sums = m_sums;
        --sums.count;
        sums.run -= extent;
        if (a == sums.widest) --sums.atWidest;
        done = step(sums, at);
    }
    if (done == Step::kNone) {
        updateLayout();
        return;
    }
    if (!(done == Step::kAfter && atEnd && indexRemoved(keep.get(), node, first, last, extent)))
        m_indexDirty = true;
}

GUIListPanel::Content::Row GUIListPanel::Content::rowFor(GUIWidget& widget, std::size_t node) const {
    const cocos2d::CCRect box = widget.getBoundingBox();
    const float start = m_horizontal ? box.x : box.y;
    const float extent = m_horizontal ? std::max(box.width, static_cast<float>(widget.getWidth()))
                                      : std::max(box.height, static_cast<float>(widget.getHeight()));
    return Row{&widget, node, start, start + extent, 0.f};
}

bool GUIListPanel::Content::indexAdded(GUIWidget& item, bool first, bool last, int shift) {
    const auto& nodes = cocos2d::CCNode::getChildren();
    // A new engine child stands last among its equals; anything else is rebuilt.
    if (nodes.size() != m_engineCount + 1 || nodes.back().get() != &item ||
        m_children.size() != m_frameCount + 1)
        return false;
    if (!item.isVisible() || item.isLayoutIgnored()) return false;
    const Row row = rowFor(item, nodes.size() - 1);
    if (first && !m_rows.empty()) {
        // Every row stands after it: each moved along by its extent.
        const float by = static_cast<float>(shift);
        if (row.start > m_rows.front().start + by) return false;
        m_rows.insert(m_rows.begin(), row);
        float reach = -std::numeric_limits<float>::infinity();
        for (Row& r : m_rows) {
            if (r.widget != &item) {
                r.start += by;
                r.end += by;
            }
            reach = std::max(reach, r.end);
            r.reach = reach;
        }
        ++m_first;
        ++m_last;
    } else if (last) {
        if (!m_rows.empty() && row.start < m_rows.back().start) return false;
        m_rows.push_back(row);
        m_rows.back().reach =
            m_rows.size() > 1 ? std::max(m_rows[m_rows.size() - 2].reach, row.end) : row.end;
    } else {
        return false;
    }
    m_engineCount = nodes.size();
    m_frameCount = m_children.size();
    // A list that takes rows and is not drawn keeps no more than the rows it holds: past that the
    // index is rebuilt, and the update walks every child, until the next draw.
    if (m_fresh.size() > m_rows.size()) {
        m_fresh.clear();
        return false;
    }
    m_fresh.push_back(std::static_pointer_cast<GUIWidget>(item.shared_from_this()));
    // Its time starts now; it is walked by every update pass until a cull has placed it.
    m_lastWalk[&item] = Walk{m_clock, m_pass};
    return true;
}

bool GUIListPanel::Content::indexRemoved(const GUIWidget* item, std::size_t node, bool first, bool last,
                                         int shift) {
    const auto& nodes = cocos2d::CCNode::getChildren();
    if (nodes.size() + 1 != m_engineCount || m_children.size() + 1 != m_frameCount || m_rows.empty())
        return false;
    std::size_t gone;
    if (first && m_rows.front().widget == item) {
        gone = 0;
        const float by = static_cast<float>(shift);
        m_rows.erase(m_rows.begin());
        float reach = -std::numeric_limits<float>::infinity();
        for (Row& r : m_rows) {
            r.start -= by;
            r.end -= by;
            reach = std::max(reach, r.end);
            r.reach = reach;
        }
    } else if (last && m_rows.back().widget == item) {
        gone = m_rows.size() - 1;
        m_rows.pop_back();
    } else {
        return false;
    }
    // The engine children after it moved down by one.
    for (Row& r : m_rows)
        if (r.node > node) --r.node;
    for (std::size_t& i : m_loose)
        if (i > node) --i;
    if (gone < m_first) {
        --m_first;
        --m_last;
    } else if (gone < m_last) {
        --m_last;
    }
    for (std::size_t k = 0; k < m_walk.size();) {
        if (m_walk[k] == node) {
            m_walk.erase(m_walk.begin() + static_cast<std::ptrdiff_t>(k));
            m_walkNodes.erase(m_walkNodes.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (m_walk[k] > node) --m_walk[k];
        ++k;
    }
    m_engineCount = nodes.size();
    m_frameCount = m_children.size();
    return true;
}

void GUIListPanel::Content::rebuildIndex() {
    const auto& nodes = cocos2d::CCNode::getChildren();
    m_rows.clear();
    m_loose.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* widget = dynamic_cast<GUIWidget*>(nodes[i].get());
        if (!widget || widget->getParentFrame() != this || widget->isLayoutIgnored() || !widget->isVisible()) {
            m_loose.push_back(i);
            continue;
        }
        m_rows.push_back(rowFor(*widget, i));
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
    float reach = -std::numeric_limits<float>::infinity();
    for (Row& row : m_rows) {
        reach = std::max(reach, row.end);
        row.reach = reach;
    }
    m_engineCount = nodes.size();
    m_frameCount = m_children.size();
    m_indexDirty = false;
}

std::pair<std::size_t, std::size_t> GUIListPanel::Content::rangeFor(const cocos2d::CCRect& clip) {
    const cocos2d::CCPoint a = worldToNode(cocos2d::CCPoint(clip.x, clip.y));
    const cocos2d::CCPoint b = worldToNode(cocos2d::CCPoint(clip.x + clip.width, clip.y + clip.height));
    // A pixel of margin: the rows past it are outside whatever the rounding of the exact test.
    const float low = (m_horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y)) - 1.f;
    const float high = (m_horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y)) + 1.f;
    const auto first = std::partition_point(m_rows.begin(), m_rows.end(),
                                            [low](const Row& row) { return row.reach < low; });
    const auto last =
        std::partition_point(first, m_rows.end(), [high](const Row& row) { return row.start <= high; });
    return {static_cast<std::size_t>(first - m_rows.begin()), static_cast<std::size_t>(last - m_rows.begin())};
}

void GUIListPanel::Content::setCulled(GUIWidget& item, bool outside) {
    // Only a change is applied: setHidden also cancels a touch on the item.
    if (item.isHidden() == outside) return;
    item.setHidden(outside);
    if (outside) m_leaving.push_back(std::static_pointer_cast<GUIWidget>(item.shared_from_this()));
}

void GUIListPanel::Content::cull(const cocos2d::CCRect& clip) {
    const auto& nodes = cocos2d::CCNode::getChildren();
    const bool rebuilt = !indexValid() || !walkListMatches();
    if (rebuilt) {
        // Without the layout the owner places the items: each is tested, as it stands.
        if (!laysOutItems()) {
            m_walkReady = false;
            for (const auto& item : m_children) setCulled(*item, outsideClip(*item, clip));
            return;
        }
        rebuildIndex();
    }
    const auto range = rangeFor(clip);
    if (rebuilt) {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (i < range.first || i >= range.second) setCulled(*m_rows[i].widget, true);
    } else {
        for (std::size_t i = m_first; i < m_last; ++i)
            if (i < range.first || i >= range.second) setCulled(*m_rows[i].widget, true);
        // Rows the index took since were never culled: each is tested as it stands.
        for (const auto& weak : m_fresh)
            if (auto widget = weak.lock(); widget && widget->getParentFrame() == this)
                setCulled(*widget, outsideClip(*widget, clip));
    }
    m_fresh.clear();
    m_first = range.first;
    m_last = range.second;
    m_walk.clear();
    for (std::size_t i = m_first; i < m_last; ++i) {
        setCulled(*m_rows[i].widget, outsideClip(*m_rows[i].widget, clip));
        m_walk.push_back(m_rows[i].node);
    }
    for (std::size_t i : m_loose) {
        if (auto* widget = dynamic_cast<GUIWidget*>(nodes[i].get()); widget && widget->getParentFrame() == this)
            setCulled(*widget, outsideClip(*widget, clip));
        m_walk.push_back(i);
    }
    std::sort(m_walk.begin(), m_walk.end());
    m_walkNodes.clear();
    for (std::size_t i : m_walk) m_walkNodes.push_back(nodes[i].get());
    m_walkReady = true;
}

bool GUIListPanel::Content::walkListMatches() const {
    if (!m_walkReady) return false;
    const auto& nodes = cocos2d::CCNode::getChildren();
    for (std::size_t k = 0; k < m_walk.size(); ++k)
        if (m_walk[k] >= nodes.size() || nodes[m_walk[k]].get() != m_walkNodes[k]) return false;
    return true;
}

double GUIListPanel::Content::missedTime(const cocos2d::CCNode* child, double clock) const {
    const auto it = m_lastWalk.find(child);
    return clock - (it != m_lastWalk.end() ? it->second.clock : m_fullWalkClock);
}

void GUIListPanel::Content::handOverMissedTime(GUIWidget& child) {
    const double missed = missedTime(&child, m_clock);
    m_lastWalk.erase(&child);
    if (missed > 0.0) child.addMissedTime(missed);
}

void GUIListPanel::Content::visitChildren() {
    if (!indexValid() || !m_walkReady) {
        GUIFrame::visitChildren();
        return;
    }
    sortAllChildren();
    if (!walkListMatches()) {
        m_indexDirty = true;
        GUIFrame::visitChildren();
        return;
    }
    // The items out of range are hidden: what the full walk would draw, in its order.
    const auto& nodes = cocos2d::CCNode::getChildren();
    for (std::size_t i : m_walk) {
        if (!(nodes[i]->getZOrder() < 0.f)) continue;
        std::shared_ptr<cocos2d::CCNode> child = nodes[i];
        child->visit();
    }
    draw();
    for (std::size_t i : m_walk) {
        if (nodes[i]->getZOrder() < 0.f) continue;
        std::shared_ptr<cocos2d::CCNode> child = nodes[i];
        child->visit();
    }
}

void GUIListPanel::Content::updateChildTrees(float childDt) {
    const double before = m_clock;
    m_clock += static_cast<double>(childDt);
    const auto& nodes = cocos2d::CCNode::getChildren();
    if (!indexValid() || !walkListMatches()) {
        const std::vector<std::shared_ptr<cocos2d::CCNode>> all = nodes;
        for (const auto& child : all)
            child->CCNode::updateTree(childDt + static_cast<float>(missedTime(child.get(), before)));
        m_lastWalk.clear();
        m_fullWalkClock = m_clock;
        m_leaving.clear();
        m_awake.clear();
        return;
    }
    ++m_pass;
    std::vector<std::shared_ptr<cocos2d::CCNode>> inRange;
    inRange.reserve(m_walk.size());
    for (std::size_t i : m_walk) inRange.push_back(nodes[i]);
    for (const auto& child : inRange) walkChild(child, childDt, before);
    std::vector<std::weak_ptr<GUIWidget>> extras;
    extras.swap(m_leaving);
    extras.insert(extras.end(), m_awake.begin(), m_awake.end());
    extras.insert(extras.end(), m_fresh.begin(), m_fresh.end());
    m_awake.clear();
    for (const auto& weak : extras) {
        std::shared_ptr<GUIWidget> widget = weak.lock();
        if (!widget || widget->getParentFrame() != this) continue;
        const auto last = m_lastWalk.find(widget.get());
        if (last != m_lastWalk.end() && last->second.pass == m_pass) continue;  // walked already
        walkChild(widget, childDt, before);
        // Out of range and still busy: walked again next frame.
        if (widget->getDeferredActionCount() > 0 && widget->getParentFrame() == this) m_awake.push_back(widget);
    }
}

void GUIListPanel::Content::walkChild(const std::shared_ptr<cocos2d::CCNode>& child, float childDt, double before) {
    child->CCNode::updateTree(childDt + static_cast<float>(missedTime(child.get(), before)));
    m_lastWalk[child.get()] = Walk{m_clock, m_pass};
}

GUIListPanel::GUIListPanel(bool horizontal, bool scrollBarOnLeft)
    : m_horizontal(horizontal),
      m_contentAlign(horizontal ? kListLeftMiddle : kListTopCentre),
      m_scrollBarOnLeft(scrollBarOnLeft) {
    auto content = std::make_shared<Content>(horizontal);
    content->init();
    m_list = content.get();
    content->setAutoWidth(true);
    content->setAutoHeight(true);
    if (horizontal) {
        content->setPosition(0, 0, kListLeftMiddle);
        content->setLayout(kLayoutHorizontal, 0);
    } else {
        content->setPosition(0, 0, kListTopCentre);
        content->setLayout(kLayoutVertical, 0);
        content->addFlags(kFlagSearchFromLast);
    }
    content->setDragInsideParent(true);
    content->setTarget(this, 0);
    content->setLayoutIgnored(true);
    m_content = content;
    addChild(m_content, 0.f, 0);

    setClipping(horizontal, !horizontal);

    m_scrollBar = GUIScroll::create(!horizontal, false, 255);
    m_scrollBar->setLayoutIgnored(true);
    m_scrollBar->setHideMode(GUIScroll::kHideAuto);
    addChild(m_scrollBar, 1.f, 0);

    m_startShadow = makeShadow(horizontal ? kShadowLeft : kShadowTop);
    addChild(m_startShadow, 2.f, 0);
    m_endShadow = makeShadow(horizontal ? kShadowRight : kShadowBottom);
    addChild(m_endShadow, 2.f, 0);
}

GUIListPanel::~GUIListPanel() = default;

std::shared_ptr<GUIListPanel> GUIListPanel::create(bool horizontal, bool scrollBarOnLeft) {
    auto panel = std::make_shared<GUIListPanel>(horizontal, scrollBarOnLeft);
    panel->init();
    return panel;
}

// ---- items -------------------------------------------------------------------------------------

void GUIListPanel::stopGliding() {
    m_velocity = 0.f;
    m_scrollState = 0;
    m_sampleTimer = 0.f;
    m_velocitySamples.clear();
}

void GUIListPanel::addItem(const std::shared_ptr<GUIWidget>& item) {
    if (!item || !m_content) return;
    m_list->addRow(item, m_horizontal ? 0 : -1);
    item->setPausesChildrenWhileHidden(true);  // a row culled out of the view costs no update
    m_cullDirty = true;
    stopGliding();
}

void GUIListPanel::addItems(const std::vector<std::shared_ptr<GUIWidget>>& items) {
    if (!m_content || items.empty()) return;
    if (m_horizontal) {
        for (const auto& item : items)
            if (item) m_content->addChild(item, 0.f, 0);
    } else {
        m_content->addChildrenFirst(items, 0.f);
    }
    for (const auto& item : items)
        if (item && item->getParentFrame() == m_content.get()) item->setPausesChildrenWhileHidden(true);
    m_cullDirty = true;
    stopGliding();
}

void GUIListPanel::insertItem(const std::shared_ptr<GUIWidget>& item, int order) {
    if (!item || !m_content) return;
    m_list->addRow(item, order);
    item->setPausesChildrenWhileHidden(true);
    m_cullDirty = true;
    stopGliding();
}

void GUIListPanel::removeItem(const std::shared_ptr<GUIWidget>& item, bool cleanup) {
    if (!m_content) return;
    if (item && item->getParentFrame() == m_content.get()) item->setPausesChildrenWhileHidden(false);
    m_list->removeRow(item, cleanup);
    m_cullDirty = true;
    stopGliding();
}

void GUIListPanel::clear() {
    if (!m_content) return;
    for (const auto& item : m_content->getChildren()) item->setPausesChildrenWhileHidden(false);
    m_content->removeAllChildren(false);
    stopGliding();
    updateScroll();
}

int GUIListPanel::getItemCount() const {
    return m_content ? m_content->getChildCount() : 0;
}

std::shared_ptr<GUIWidget> GUIListPanel::getItemAt(int index) const {
    return m_content ? m_content->getChildAt(index) : nullptr;
}

std::shared_ptr<GUIWidget> GUIListPanel::findItemByTag(int tag) const {
    return m_content ? m_content->findChildByTag(tag) : nullptr;
}

std::shared_ptr<GUIWidget> GUIListPanel::getSelectedItem() const {
    return m_content ? m_content->getSelectedChild() : nullptr;
}

int GUIListPanel::selectItem(const std::shared_ptr<GUIWidget>& item) {
    return m_content ? m_content->selectChild(item) : -1;
}

int GUIListPanel::selectItemByTag(int tag) {
    return m_content ? selectItem(findItemByTag(tag)) : -1;
}

int GUIListPanel::selectItemAt(int index) {
    if (!m_content) return index;
    const int count = getItemCount();
    index = std::min(index, count - 1);
    index = std::max(index, 0);
    return selectItem(getItemAt(index));
}

// ---- geometry and layout -----------------------------------------------------------------------

GUIFrame* GUIListPanel::setPadding(int left, int bottom, int right, int top) {
    if (m_content) m_content->setPadding(left, bottom, right, top);
    return this;
}

GUIFrame* GUIListPanel::setLayoutAlign(std::uint32_t flags) {
    if (m_content) m_content->setLayoutAlign(flags);
    return this;
}

int GUIListPanel::getSpacing() const {
    return m_content ? m_content->getSpacing() : 0;
}

void GUIListPanel::setSpacing(int spacing) {
    if (m_content) m_content->setLayout(m_horizontal ? kLayoutHorizontal : kLayoutVertical, spacing);
    stopGliding();
}

void GUIListPanel::relayout() {
    if (!m_content) return;
    m_content->setLayout(m_horizontal ? kLayoutHorizontal : kLayoutVertical, m_content->getSpacing());
    updateScroll();
}

void GUIListPanel::disableLayout() {
    if (m_content) m_content->setLayout(kLayoutNone, 0);
}

void GUIListPanel::setContentAlign(std::uint32_t flags) {
    m_contentAlign = flags;
    updateScroll();
}

int GUIListPanel::getItemWidth() const {
    if (!m_content) return 0;
    return getInnerWidth() - m_content->getPaddingLeft() - m_content->getPaddingRight();
}

int GUIListPanel::getItemHeight() const {
    if (!m_content) return 0;
    return getInnerHeight() - m_content->getPaddingTop() - m_content->getPaddingBottom();
}

int GUIListPanel::getContentWidth() const {
    return m_content ? m_content->getWidth() : 0;
}

int GUIListPanel::getContentHeight() const {
    return m_content ? m_content->getHeight() : 0;
}

void GUIListPanel::fitToContent(bool width, bool height) {
    const int w = width ? getContentWidth() + m_paddingRight + m_paddingLeft : getWidth();
    const int h = height ? getContentHeight() + m_paddingBottom + m_paddingTop : getHeight();
    setSize(w, h);
}

void GUIListPanel::layoutCustom() {
    if (!m_content) return;
    if (m_horizontal) {
        if (getInnerHeight() < m_content->getHeight())
            setHeight(m_paddingBottom + m_content->getHeight() + m_paddingTop);
    } else if (getInnerWidth() < m_content->getWidth()) {
        setWidth(m_paddingRight + m_content->getWidth() + m_paddingLeft);
    }
}

void GUIListPanel::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    int position = getScrollPosition();
    if (m_scrollBar && m_content) {
        if (m_horizontal) {
            m_scrollBar->setWidth(getWidth());
            m_scrollBar->setPosition(0, 0, kListBottomLeft);
            m_content->setPosition(m_content->getX(), getInnerHeight() / 2 + m_paddingBottom,
                                   m_content->getAlignment());
        } else {
            m_scrollBar->setHeight(getHeight());
            if (m_scrollBarOnLeft)
                m_scrollBar->setPosition(0, 0, kListBottomLeft);
            else
                m_scrollBar->setPosition(getWidth(), 0, kListBottomRight);
            m_content->setPosition(getInnerWidth() / 2 + m_paddingLeft, m_content->getY(),
                                   m_content->getAlignment());
        }
        position = m_scrollBar->getCurrent();
        fitShadows();
    }
    if (m_stuck) {
        if (m_stickMode == 1)
            scrollTo(0);
        else if (m_stickMode == 2)
            scrollTo(getMaxScroll());
        else
            updateScroll();
    } else {
        scrollTo(position);
    }
    stopGliding();
}

// ---- scrolling ---------------------------------------------------------------------------------

int GUIListPanel::getMaxScroll() const {
    if (!m_content) return 0;
    const int overflow =
        m_horizontal ? m_content->getWidth() - getInnerWidth() : m_content->getHeight() - getInnerHeight();
    return std::max(overflow, 0);
}

int GUIListPanel::getMovedDistance() const {
    if (!m_content) return 0;
    // The toolkit's top edge is the last row (inclusive): the content's upper boundary is its
    // bottom plus its height.
    return m_horizontal ? m_paddingLeft - m_content->getLeft()
                        : m_content->getBottom() + m_content->getHeight() - (getHeight() - m_paddingTop);
}

int GUIListPanel::getScrollPosition() const {
    return std::max(std::min(getMovedDistance(), getMaxScroll() - 1), 0);
}

void GUIListPanel::moveContent(int delta) {
    if (!m_content || delta == 0) return;
    if (m_horizontal)
        m_content->setPosition(m_content->getX() - delta, m_content->getY(), m_content->getAlignment());
    else
        m_content->setPosition(m_content->getX(), m_content->getY() + delta, m_content->getAlignment());
}

void GUIListPanel::scrollTo(int position) {
    // Measured from the true distance, not the clamped position: at the very end (read as
    // max - 1) or with a gap at the start (read as 0) the clamped one would miss the target.
    moveContent(position - getMovedDistance());
    updateScroll();
}

void GUIListPanel::scrollToItem(const std::shared_ptr<GUIWidget>& item) {
    if (!item || !m_content) return;
    m_content->setLayout(m_horizontal ? kLayoutHorizontal : kLayoutVertical, m_content->getSpacing());
    updateScroll();
    const cocos2d::CCPoint p = m_content->worldToNode(item->nodeToWorld(cocos2d::CCPoint(0.f, 0.f)));
    if (m_horizontal) {
        scrollTo(std::max(0, static_cast<int>(p.x) - getInnerWidth() / 2));
    } else {
        const int target = static_cast<int>(static_cast<float>(m_content->getHeight()) - p.y -
                                            static_cast<float>(item->getHeight()));
        scrollTo(target);
    }
}

void GUIListPanel::setStickMode(int mode) {
    m_stickMode = mode;
    m_stuck = mode != 0;
}

void GUIListPanel::setDragMode(int mode, int pageSize) {
    m_dragMode = mode;
    if (mode == 1) m_pageSize = pageSize;
}

void GUIListPanel::setScrollBarMode(int mode) {
    if (m_scrollBar) m_scrollBar->setHideMode(mode);
}

void GUIListPanel::updateScroll() {
    if (!m_content || !m_scrollBar) return;
    if (m_horizontal)
        m_content->placeInParentX(m_contentAlign);
    else
        m_content->placeInParentY(m_contentAlign);
    int overflow = getMaxScroll();
    if (overflow != m_scrollBar->getCount()) {
        if (overflow < 1) {
            m_scrollBar->setVisible(false);
            overflow = 0;
        } else {
            m_scrollBar->setVisible(true);
        }
        m_scrollBar->setCount(overflow);
    }
    m_scrollBar->setCurrent(getScrollPosition(), false);
    m_cullDirty = true;

    const bool bigger =
        m_horizontal ? m_content->getWidth() > getInnerWidth() : m_content->getHeight() > getInnerHeight();
    const int current = m_scrollBar->getCurrent();
    const int count = m_scrollBar->getCount();
    const bool before = bigger && current > 0;
    const bool after = bigger && (current <= 0 || current < count - 1);
    if (m_startShadow) m_startShadow->setVisible(before);
    if (m_startAlt) m_startAlt->setVisible(!before);
    if (m_endShadow) m_endShadow->setVisible(after);
    if (m_endAlt) m_endAlt->setVisible(!after);
    postUiEvent(kUiScrollState, UiEventPoint{0, 0, static_cast<float>((before ? 1 : 0) + (after ? 2 : 0))});
}

void GUIListPanel::updateStick() {
    m_stuck = false;
    if (m_stickMode == 1)
        m_stuck = getScrollPosition() == 0;
    else if (m_stickMode == 2)
        m_stuck = getScrollPosition() >= getMaxScroll() - 1;
}

void GUIListPanel::followStuckEnd() {
    if (m_stuck && m_stickMode == 1)
        scrollTo(0);
    else if (m_stuck && m_stickMode == 2)
        scrollTo(getMaxScroll());
    else
        updateScroll();
}

void GUIListPanel::snapAfterDrag() {
    if (!m_horizontal || m_pageSize <= 0) return;
    const int position = getScrollPosition();
    const int remainder = position % m_pageSize;
    int target = position - remainder;
    if (remainder > m_pageSize / 2) target += m_pageSize;
    scrollTo(target);
}

// ---- shadows -----------------------------------------------------------------------------------

void GUIListPanel::replaceEdge(std::shared_ptr<GUISprite>& slot, const std::shared_ptr<GUISprite>& widget) {
    if (slot) removeChild(slot, true);
    slot = widget;
    if (!slot) return;
    slot->setLayoutIgnored(true);
    addChild(slot, 2.f, 0);
}

void GUIListPanel::setLeadingEdgeWidgets(const std::shared_ptr<GUISprite>& shadow,
                                         const std::shared_ptr<GUISprite>& alternate) {
    replaceEdge(m_startShadow, shadow);
    replaceEdge(m_startAlt, alternate);
    fitShadows();
}

void GUIListPanel::setEndShadows(const std::shared_ptr<GUISprite>& shadow,
                                 const std::shared_ptr<GUISprite>& alternate) {
    replaceEdge(m_endShadow, shadow);
    replaceEdge(m_endAlt, alternate);
    fitShadows();
}

void GUIListPanel::fitShadows() {
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    for (const auto* start : {&m_startShadow, &m_startAlt}) {
        const std::shared_ptr<GUISprite>& s = *start;
        if (m_horizontal) {
            if (!s || s->getImageHeight() == 0) continue;
            s->setScaleY(height / static_cast<float>(s->getImageHeight()));
        } else {
            if (!s || s->getImageWidth() == 0) continue;
            s->setPosition(0, getHeight(), kListTopLeft);
            s->setScaleX(width / static_cast<float>(s->getImageWidth()));
        }
    }
    for (const auto* end : {&m_endShadow, &m_endAlt}) {
        const std::shared_ptr<GUISprite>& s = *end;
        if (m_horizontal) {
            if (!s || s->getImageHeight() == 0) continue;
            s->setPosition(getWidth(), 0, kListBottomRight);
            s->setScaleY(height / static_cast<float>(s->getImageHeight()));
        } else {
            if (!s || s->getImageWidth() == 0) continue;
            s->setScaleX(width / static_cast<float>(s->getImageWidth()));
        }
    }
}

// ---- events and the per-frame tick -------------------------------------------------------------

void GUIListPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!m_content || !m_scrollBar || sender != m_content.get()) return;
    switch (code) {
        case kUiPressed:
            stopGliding();
            break;
        case kUiDragged:
            if (m_dragMode == 0 && m_scrollState != 1) {
                m_sampleTimer = 0.f;
                m_scrollState = 1;
                m_lastSamplePosition = static_cast<float>(getScrollPosition());
                m_velocitySamples.clear();
                m_velocitySamples.push_back(
                    (m_lastSamplePosition - static_cast<float>(m_scrollBar->getCurrent())) /
                    m_sampleInterval);
            }
            updateScroll();
            updateStick();
            break;
        case kUiReleased:
            if (m_dragMode == 0 && m_scrollState != 2) {
                m_scrollState = 2;
                m_sampleTimer = 0.f;
                m_velocity = 0.f;
                if (!m_velocitySamples.empty()) {
                    const float sum =
                        std::accumulate(m_velocitySamples.begin(), m_velocitySamples.end(), 0.f);
                    const float mean = sum / static_cast<float>(m_velocitySamples.size());
                    m_velocity = std::clamp(mean, -m_maxVelocity, m_maxVelocity);
                    m_velocitySamples.clear();
                }
            } else if (m_dragMode == 1) {
                snapAfterDrag();
            }
            break;
        case kUiSizeChanged:
            followStuckEnd();
            postUiEvent(kUiContentChanged, UiEventPoint{0, 0, 0.f});
            break;
        case kUiWheel:
            if (m_dragMode == 0 && point.value != 0.f && !m_horizontal) {
                m_scrollState = 2;
                m_sampleTimer = 0.f;
                m_velocity = -(point.value * m_maxVelocity);
            }
            break;
        default:
            break;
    }
}

void GUIListPanel::update(float dt) {
    if (m_scrollState == 1) {
        m_sampleTimer += dt;
        if (m_sampleTimer >= m_sampleInterval) {
            m_sampleTimer -= m_sampleInterval;
            const float position = static_cast<float>(getScrollPosition());
            const float sample = (position - m_lastSamplePosition) / m_sampleInterval;
            m_lastSamplePosition = position;
            if (m_velocitySamples.size() >= kMaxVelocitySamples) m_velocitySamples.pop_front();
            m_velocitySamples.push_back(sample);
        }
    } else if (m_scrollState == 2) {
        const float step = dt * m_deceleration;
        if (step > std::fabs(m_velocity)) {
            stopGliding();
        } else {
            m_velocity = m_velocity > 0.f ? m_velocity - step : m_velocity + step;
            const int before = getScrollPosition();
            scrollTo(static_cast<int>(m_velocity * dt + static_cast<float>(before)));
            if (getScrollPosition() == before) stopGliding();
        }
        updateStick();
    }
    GUIFrame::update(dt);
}

void GUIListPanel::visitChildren() {
    const cocos2d::CCRect clip = cocos2d::getScissorRect();
    if (!clip.equals(m_cullRect)) {
        m_cullRect = clip;
        m_cullDirty = true;
    }
    // The items moved within the content (a layout, an item added or removed) need a cull too.
    if (m_list && (m_cullDirty || m_list->indexStale())) {
        m_list->cull(clip);
        m_cullDirty = false;
    }
    // The rows' sprites and labels join one batch: a call per run of equal state, not per label.
    cocos2d::CCDrawBatch::Scope batch;
    GUIFrame::visitChildren();
}
