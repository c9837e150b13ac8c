/*
 * Scrolls a row or column of items inside a fixed panel by dragging, wheel or two arrow buttons,
 * and fades items at the edges. The state is mainly the content's left or bottom coordinate;
 * fitContent keeps it in range and records, through the content's layout-ignored flag, whether
 * there is anything to scroll. Input handlers set a target coordinate and a direction, and update
 * steps towards it frame by frame. While a drag lasts, update samples the speed instead, and on
 * release snapAfterRelease uses the average to line an item up with the start edge. After a move,
 * updateArrows and updateFades must run to match the new coordinate.
 */
#include "gui/widgets/GUIScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gui/GUILazySprite.h"

namespace {

const char* const kScrollPanelArrow = "static/data/gui/main_menu/main_scroll_btn.png";
// The release speed averages at most this many of the newest samples.
constexpr std::size_t kScrollPanelSamples = 10;

void showItem(GUIWidget& item, bool shown) {
    // Only a change is applied: setHidden also cancels a touch on the item.
    if (item.isHidden() == shown) item.setHidden(!shown);
}

}  // namespace

GUIScrollPanel::GUIScrollPanel(bool horizontal) : m_horizontal(horizontal) {
    m_nextButton = GUISpriteButton::create(kScrollPanelArrow);
    // The arrows stay out of the layout because relayout places them by hand from the panel's
    // size.
    m_nextButton->setLayoutIgnored(true);
    m_nextButton->setTarget(this, 0);
    if (horizontal) m_nextButton->setFlipX(true);
    addChild(m_nextButton, 1.f);

    m_prevButton = GUISpriteButton::create(kScrollPanelArrow);
    if (!horizontal) m_prevButton->setFlipY(true);
    m_prevButton->setLayoutIgnored(true);
    m_prevButton->setTarget(this, 0);
    addChild(m_prevButton, 1.f);

    // Takes the arrows' heights off the inner area, which is what fitContent compares the content
    // with.
    setPadding(0, m_nextButton->getHeight(), 0, m_prevButton->getHeight());

    m_content = GUIFrame::createAutoSized();
    // Drag, release, wheel and size events of the content all come to onWidgetEvent this way.
    m_content->setTarget(this, 0);
    m_content->setLayout(horizontal ? kLayoutHorizontal : kLayoutVertical, 0);
    m_content->setDragInsideParent(true);
    if (!horizontal) m_content->addFlags(kFlagSearchFromLast);
    addChild(m_content, 0.f);
}

GUIScrollPanel::~GUIScrollPanel() = default;

// ---- items -------------------------------------------------------------------------------------

void GUIScrollPanel::takeStepSize(const GUIWidget& item) {
    // The first item added while the step is 0 sets it; later items of other sizes do not change
    // it.
    if (m_stepSize == 0.f) m_stepSize = static_cast<float>(m_horizontal ? item.getWidth() : item.getHeight());
}

void GUIScrollPanel::addItem(const std::shared_ptr<GUIWidget>& item) {
    if (!item) return;
    takeStepSize(*item);
    m_content->addChild(item, 0.f, m_horizontal ? 0 : m_content->getChildCount());
    relayout();
}

void GUIScrollPanel::addItem(const std::shared_ptr<GUIWidget>& item, int z, int order) {
    if (!item) return;
    takeStepSize(*item);
    m_content->addChild(item, static_cast<float>(z), order);
    relayout();
}

void GUIScrollPanel::removeItem(const std::shared_ptr<GUIWidget>& item) {
    m_content->removeChild(item, true);
    relayout();
}

void GUIScrollPanel::clearItems() {
    m_content->removeAllChildren(true);
    relayout();
}

std::shared_ptr<GUIWidget> GUIScrollPanel::getItemAt(int index) const {
    return m_content->getChildAt(index);
}

std::shared_ptr<GUIWidget> GUIScrollPanel::findItemByTag(int tag) const {
    return m_content->findChildByTag(tag);
}

int GUIScrollPanel::getItemCount() const {
    return m_content->getChildCount();
}

void GUIScrollPanel::setFocusIndex(int index) {
    m_focusIndex = index;
    // A negative index turns the focus off and leaves the position alone. Any other index lays out
    // at once, which centres the item if it is hidden.
    if (index >= 0) relayout();
}

// ---- position ----------------------------------------------------------------------------------

bool GUIScrollPanel::isContentLarger() const {
    // fitContent sets this flag when the content exceeds the inner area and clears it when it
    // fits, so the answer is as fresh as the last fitContent.
    return m_content->isLayoutIgnored();
}

int GUIScrollPanel::getCoord() const {
    return m_horizontal ? m_content->getLeft() : m_content->getBottom();
}

void GUIScrollPanel::setCoord(int coord) {
    if (m_horizontal)
        m_content->setPosition(coord, m_content->getBottom(), kAlignDefault);
    else
        m_content->setPosition(m_content->getLeft(), coord, kAlignDefault);
}

void GUIScrollPanel::stopMove() {
    // Also zeroes the target, so code that starts a move must call this before it stores the new
    // target.
    m_targetCoord = 0.f;
    m_moveDecreasing = false;
    m_moveIncreasing = false;
}

// The distance scrolled from the start, growing towards the end in both directions. Vertically,
// with height 300, top padding 20, content 500 high and its bottom at -100, it is -100 + 500 - 280
// = 120; at the start the bottom is at -220 and the offset 0.
int GUIScrollPanel::getOffset() const {
    if (!isContentLarger()) return 0;
    if (m_horizontal) return m_paddingLeft - m_content->getLeft();
    return m_content->getBottom() + m_content->getHeight() - (getHeight() - m_paddingTop);
}

void GUIScrollPanel::setOffset(int offset) {
    if (!isContentLarger()) return;
    if (m_horizontal)
        setCoord(m_paddingLeft - offset);
    else
        setCoord(offset + getHeight() - m_paddingTop - m_content->getHeight());
    // Pulls an offset beyond either end back to that end. A focus item that is still hidden is
    // centred here and so overrides the requested offset.
    fitContent(true);
    updateArrows();
    updateFades();
}

void GUIScrollPanel::scrollToStart() {
    if (!isContentLarger()) return;
    stopMove();
    if (m_horizontal)
        setCoord(m_paddingLeft);
    else
        setCoord(getHeight() - m_paddingTop - m_content->getHeight());
    updateArrows();
    updateFades();
}

void GUIScrollPanel::scrollToEnd() {
    if (!isContentLarger()) return;
    stopMove();
    if (m_horizontal)
        setCoord(getWidth() - m_paddingRight - m_content->getWidth());
    else
        setCoord(m_paddingBottom);
    updateArrows();
    updateFades();
}

// The target counts from the present coordinate, not from a pending target, and is not limited
// here: update finds the end through fitContent. A rising coordinate leads towards the start
// horizontally but towards the end vertically.
void GUIScrollPanel::moveIncreasing(int amount) {
    m_targetCoord = static_cast<float>(getCoord() + amount);
    m_moveIncreasing = true;
    m_moveDecreasing = false;
}

void GUIScrollPanel::moveDecreasing(int amount) {
    m_targetCoord = static_cast<float>(getCoord() - amount);
    m_moveDecreasing = true;
    m_moveIncreasing = false;
}

// ---- layout ------------------------------------------------------------------------------------

void GUIScrollPanel::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    relayout();
}

void GUIScrollPanel::relayout() {
    // Without any inner room the content is made invisible, which makes updateArrows hide both
    // arrows. fitContent turns it visible again once there is room.
    if (getInnerWidth() < 1 || getInnerHeight() < 1)
        m_content->setVisible(false);
    else
        fitContent(true);
    if (m_horizontal) {
        m_prevButton->setPosition(0, getHeight() / 2, kAlignLeft | kAlignCenterY);
        m_nextButton->setPosition(getWidth(), getHeight() / 2, kAlignRight | kAlignCenterY);
    } else {
        m_prevButton->setPosition((getWidth() - m_prevButton->getWidth()) / 2, getHeight(), kAlignTop);
        m_nextButton->setPosition((getWidth() - m_nextButton->getWidth()) / 2, 0, kAlignDefault);
    }
    updateArrows();
    updateFades();
}

// Returns false only when the content had left a gap at one end and was put back there; update and
// the release handler take that as the end of the movement. They pass keepFocus as false so that
// the focus item does not pull against the player.
bool GUIScrollPanel::fitContent(bool keepFocus) {
    m_content->setVisible(true);
    const int extent = m_horizontal ? m_content->getWidth() : m_content->getHeight();
    const int inner = m_horizontal ? getInnerWidth() : getInnerHeight();
    if (extent <= inner) {
        m_content->setLayoutIgnored(false);
        if (m_horizontal)
            m_content->placeInParentX(m_align);
        else
            m_content->placeInParentY(m_align);
        return true;
    }
    // Must come before the end checks below: scrollToStart and scrollToEnd return at once while
    // isContentLarger is false.
    m_content->setLayoutIgnored(true);
    // Centres the content across the scroll direction and keeps its scroll coordinate.
    if (m_horizontal)
        m_content->setPosition(m_content->getLeft(), (getHeight() - m_content->getHeight()) / 2,
                               kAlignDefault);
    else
        m_content->setPosition((getWidth() - m_content->getWidth()) / 2, m_content->getBottom(),
                               kAlignDefault);

    if (keepFocus && m_focusIndex >= 0) {
        auto child = m_content->getChildAt(m_focusIndex);
        // Only a focus item that updateFade has hidden, or that was hidden otherwise, is brought
        // to the middle; one in view stays put. In a panel 300 high, a child at 400 with height 40
        // gives 150 - 420 = -270, which puts its middle at 150.
        if (child && child->isVisible() && child->isHidden()) {
            if (m_horizontal)
                setCoord(getWidth() / 2 - (child->getLeft() + child->getWidth() / 2));
            else
                setCoord(getHeight() / 2 - (child->getBottom() + child->getHeight() / 2));
            updateArrows();
            updateFades();
        }
    }

    // Read after the focus step, since centring an item near an end can overshoot and needs the
    // same correction.
    const int start = getCoord();
    if (m_horizontal) {
        if (start > m_paddingLeft) {
            scrollToStart();
            return false;
        }
        if (start + m_content->getWidth() < getWidth() - m_paddingRight) {
            scrollToEnd();
            return false;
        }
    } else {
        // Vertically the start is the top. With height 300, paddings of 20 and content of 500,
        // coordinates from -220 to 20 are valid: lower ones go to the start, higher ones to the
        // end.
        if (start + m_content->getHeight() < getHeight() - m_paddingTop) {
            scrollToStart();
            return false;
        }
        if (start > m_paddingBottom) {
            scrollToEnd();
            return false;
        }
    }
    return true;
}

void GUIScrollPanel::updateArrows() {
    if (!m_content->isVisible()) {
        m_prevButton->setHidden(true);
        m_nextButton->setHidden(true);
        return;
    }
    // An arrow shows only while content reaches past the padding on its side, so at either end one
    // of them is hidden.
    const int coord = getCoord();
    if (m_horizontal) {
        m_prevButton->setHidden(coord >= m_paddingLeft);
        m_nextButton->setHidden(coord + m_content->getWidth() <= getWidth() - m_paddingRight);
    } else {
        m_nextButton->setHidden(coord >= m_paddingBottom);
        m_prevButton->setHidden(coord + m_content->getHeight() <= getHeight() - m_paddingTop);
    }
}

void GUIScrollPanel::updateFades() {
    for (int i = 0, n = m_content->getChildCount(); i < n; ++i) updateFade(i);
}

void GUIScrollPanel::updateFade(int index) {
    auto item = m_content->getChildAt(index);
    if (!item) return;
    int low, high, start, end;
    if (m_horizontal) {
        // Item positions are relative to the content, so the coordinate is added to compare them
        // with the panel's edges.
        low = getCoord() + item->getLeft();
        high = low + item->getWidth();
        start = m_paddingLeft;
        end = getWidth() - m_paddingRight;
    } else {
        low = getCoord() + item->getBottom();
        high = low + item->getHeight();
        start = m_paddingBottom;
        end = getHeight() - m_paddingTop;
    }
    const int middle = (low + high) / 2;
    const int half = (high - low) / 2;
    if (low >= start && high <= end) {
        showItem(*item, true);
        item->setOpacity(255);
        return;
    }
    const bool cutAtStart = low < start;
    // An item is hidden once its middle has passed the edge it crosses. One that overhangs both
    // edges is judged by the start edge alone.
    if (cutAtStart ? middle < start : middle > end) {
        showItem(*item, false);
        return;
    }
    showItem(*item, true);
    // An item of 0 or 1 pixel has no half to fade over: fully shown while its middle is inside.
    if (half == 0) {
        item->setOpacity(255);
        return;
    }
    const int inside = cutAtStart ? middle - start : end - middle;
    // Opacity follows the part of the half still inside. With the start at 20, an item from 10 to
    // 50 has middle 30 and half 20, so 10 * 255 / 20 = 127. The clamp keeps rounding from pushing
    // the value out of the byte's range.
    item->setOpacity(static_cast<std::uint8_t>(std::clamp(inside * 255 / half, 0, 255)));
}

// ---- per-frame tick and events -----------------------------------------------------------------

void GUIScrollPanel::update(float dt) {
    // Coordinates are whole pixels, so a step such as 0.6 could be truncated away and the move
    // would stall; at least 1 pixel is taken.
    const float step = std::max(1.f, dt * m_speed);
    if (m_moveDecreasing) {
        // The maximum stops the step at the target: from 100 with a step of 30 and a target of 85
        // the coordinate becomes 85, and the move ends below.
        const int coord = static_cast<int>(std::max(m_targetCoord, static_cast<float>(getCoord()) - step));
        setCoord(coord);
        if (!fitContent(false) || !(m_targetCoord < static_cast<float>(coord))) stopMove();
        updateArrows();
        updateFades();
    } else if (m_moveIncreasing) {
        const int coord = static_cast<int>(std::min(m_targetCoord, static_cast<float>(getCoord()) + step));
        setCoord(coord);
        if (!fitContent(false) || !(static_cast<float>(coord) < m_targetCoord)) stopMove();
        updateArrows();
        updateFades();
    } else if (m_dragging) {
        m_sampleTime += dt;
        if (m_sampleTime >= m_sampleInterval) {
            // Subtracting the interval, not zeroing, carries the surplus time into the next
            // sample.
            m_sampleTime -= m_sampleInterval;
            const float offset = static_cast<float>(getOffset());
            if (m_velocitySamples.size() >= kScrollPanelSamples) m_velocitySamples.pop_front();
            // Pixels per second, positive towards the end. A finger held still adds zeros, which
            // lower the average before release.
            m_velocitySamples.push_back((offset - m_lastOffset) / m_sampleInterval);
            m_lastOffset = offset;
        }
    }
    GUIFrame::update(dt);
}

void GUIScrollPanel::snapAfterRelease(float velocity) {
    if (!isContentLarger()) return;
    const int coord = getCoord();
    // The start edge: left for a row, top for a column.
    const int edge = m_horizontal ? m_paddingLeft : getHeight() - m_paddingTop;
    std::shared_ptr<GUIWidget> straddling;
    int low = 0, high = 0;
    for (const auto& item : m_content->getChildren()) {
        low = coord + (m_horizontal ? item->getLeft() : item->getBottom());
        high = low + (m_horizontal ? item->getWidth() : item->getHeight());
        // Both comparisons are strict, so an item that already ends or begins exactly on the edge
        // needs no snapping and nothing moves.
        if (low < edge && edge < high) {
            straddling = item;
            break;
        }
    }
    if (!straddling) return;
    const int middle = (low + high) / 2;
    // A release faster than a quarter of the limit decides by direction; a slower one decides by
    // which side of the edge the item's middle lies on.
    const float threshold = m_maxVelocity * 0.25f;
    // Past the item: its trailing edge onto the start edge. Back: the whole item shown.
    auto movePast = [&] {
        stopMove();
        // Horizontally, with edge 10, coordinate -90 and an item spanning -10 to 50, the target is
        // -90 - 50 + 10 = -130. Moving back would give -90 + 10 + 10 = -70. The direction flag
        // must match the side the target lies on, since update compares accordingly.
        m_targetCoord = static_cast<float>(coord - (m_horizontal ? high : low) + edge);
        if (m_horizontal)
            m_moveDecreasing = true;
        else
            m_moveIncreasing = true;
    };
    auto moveBack = [&] {
        stopMove();
        m_targetCoord = static_cast<float>(coord - (m_horizontal ? low : high) + edge);
        if (m_horizontal)
            m_moveIncreasing = true;
        else
            m_moveDecreasing = true;
    };
    if (velocity > threshold) {
        movePast();
    } else if (velocity < -threshold) {
        moveBack();
    } else if (m_horizontal) {
        if (middle < edge)
            movePast();
        else
            moveBack();
    } else if (middle < edge) {
        moveBack();
    } else if (middle > edge) {
        movePast();
    }
}

void GUIScrollPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (sender == m_content.get()) {
        switch (code) {
            case kUiDragged:
                // The player takes over, so a running move must not pull the content away under
                // the drag.
                stopMove();
                updateArrows();
                updateFades();
                // The first drag event opens the gesture: the current offset becomes the base of
                // the first sample, and old samples are dropped.
                if (!m_dragging) {
                    m_dragging = true;
                    m_sampleTime = 0.f;
                    m_lastOffset = static_cast<float>(getOffset());
                    m_velocitySamples.clear();
                }
                break;
            case kUiReleased:
                // A release without a preceding drag must not snap anything.
                if (!m_dragging) break;
                m_dragging = false;
                m_sampleTime = 0.f;
                m_releaseVelocity = 0.f;
                if (!m_velocitySamples.empty()) {
                    const float sum =
                        std::accumulate(m_velocitySamples.begin(), m_velocitySamples.end(), 0.f);
                    m_releaseVelocity = std::clamp(sum / static_cast<float>(m_velocitySamples.size()),
                                                   -m_maxVelocity, m_maxVelocity);
                    m_velocitySamples.clear();
                }
                // When fitContent has just put the content back to an end, snapping is skipped, as
                // it would move the content off that end.
                if (fitContent(false)) snapAfterRelease(m_releaseVelocity);
                break;
            case kUiSizeChanged:
                relayout();
                break;
            // A wheel event moves by one step, whereas an arrow click moves by m_stepCount steps.
            case kUiWheel:
                // The wheel's delta travels in the value (the point is the pointer's place).
                if (point.value > 0.f)
                    moveDecreasing(static_cast<int>(m_stepSize));
                else if (point.value < 0.f)
                    moveIncreasing(static_cast<int>(m_stepSize));
                break;
            default:
                break;
        }
        return;
    }
    if (code != kUiClicked) return;
    // With 3 steps of 80 pixels a click moves 240.
    const int amount = static_cast<int>(static_cast<float>(m_stepCount) * m_stepSize);
    // The previous arrow leads towards the start, which means a rising coordinate in a row and a
    // falling one in a column; the next arrow is the reverse.
    if (sender == m_prevButton.get()) {
        if (m_horizontal)
            moveIncreasing(amount);
        else
            moveDecreasing(amount);
    } else if (sender == m_nextButton.get()) {
        if (m_horizontal)
            moveDecreasing(amount);
        else
            moveIncreasing(amount);
    }
}
