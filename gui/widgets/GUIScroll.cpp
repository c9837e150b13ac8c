/*
 * Draws a scroll position as a slider on a rail and turns slider drags and slot clicks into events
 * for the target. Size and count changes go through setCount, which in the paged form rebuilds the
 * slots and then has setCurrent place the slider. Input comes back through onWidgetEvent, since
 * the slots and the slider target the bar itself; pageAt converts a widget's place to a page.
 * Vertical coordinates grow upwards while positions count from the top, so the vertical branches
 * are mirrored.
 */
#include "gui/widgets/GUIScroll.h"

#include <algorithm>

#include "gui/Tileset.h"

namespace {

const char* const kScrollTilesets = "static/data/gui/tilesets/scroll/";

std::string scrollTileset(const char* name) {
    return std::string(kScrollTilesets) + name;
}

}  // namespace

// The bar starts with the rail's thickness and a length of 0; the owner gives the length later
// through setSize. A rail that could not be created leaves the thickness at 0.
GUIScroll::GUIScroll(bool vertical, bool paged, int railOpacity) : m_paged(paged), m_vertical(vertical) {
    std::shared_ptr<Tileset> rail;
    if (vertical) {
        rail = Tileset::create(0, scrollTileset("VRail"), 8);
        const int thickness = rail ? rail->getBordersWidth() : 0;
        if (getWidth() != thickness || getHeight() != 0) {
            GUIFrame::setSize(thickness, 0);
            setCount(m_count);
        }
    } else {
        rail = Tileset::create(0, scrollTileset(paged ? "horizScrollerBg_" : "HRail"), 8);
        const int thickness = rail ? rail->getBordersHeight() : 0;
        if (getWidth() != 0 || getHeight() != thickness) {
            GUIFrame::setSize(0, thickness);
            setCount(m_count);
        }
    }
    if (rail) {
        addDecoration(rail);
        rail->setOpacity(railOpacity, false);
    }
    setLayout(vertical ? kLayoutVertical : kLayoutHorizontal, 0);
}

GUIScroll::~GUIScroll() = default;

std::shared_ptr<GUIScroll> GUIScroll::create(bool vertical, bool paged, int railOpacity) {
    auto bar = std::make_shared<GUIScroll>(vertical, paged, railOpacity);
    bar->init();
    return bar;
}

std::shared_ptr<Tileset> GUIScroll::sliderTileset() const {
    return m_slider ? std::dynamic_pointer_cast<Tileset>(m_slider->getDecoration(0)) : nullptr;
}

// Counts below 2, zero and negative ones included, become 1. In the paged form the division sets
// the slot size: a width of 300 with 4 pages gives slots of 75.
void GUIScroll::setCount(int count) {
    m_count = count < 2 ? 1 : count;
    if (m_paged) {
        removeAllChildren(false);
        // The slider was removed along with the slots, so the pointer is cleared to make
        // setCurrent create and attach a new one.
        m_slider.reset();
        const std::string prefix = scrollTileset(m_vertical ? "VRail" : "horizScrollerPageSlot_");
        for (int i = 0; i < m_count; ++i) {
            auto slot = GUIWidget::create();
            auto tiles = Tileset::create(0, prefix, 8);
            if (m_vertical)
                slot->setSize(tiles ? tiles->getBordersWidth() : 0, getHeight() / m_count);
            else
                slot->setSize(getWidth() / m_count, tiles ? tiles->getBordersHeight() : 0);
            if (tiles) slot->addDecoration(tiles);
            slot->setTarget(this, 0);
            addChild(slot, 0.f, 0);
        }
    }
    // Forced, because the slider's length and place depend on the count and size even when the
    // position is unchanged.
    setCurrent(m_current, true);
}

void GUIScroll::setCurrent(int position, bool force) {
    // One position needs no slider, and leaving here also keeps the division by m_count - 1 below
    // from dividing by zero.
    if (m_count < 2) {
        m_current = 0;
        return;
    }
    if (position == m_current && !force) return;
    m_current = std::clamp(position, 0, m_count - 1);
    const int track = m_vertical ? getHeight() : getWidth();
    // A track of 200 with 5 positions gives a length of 40; position 2 is then offset by 160 * 2 /
    // 4 = 80.
    int length = track / m_count;
    if (!m_slider) {
        m_slider = GUIWidget::create();
        const char* name = m_vertical ? "VSlide" : (m_paged ? "horizScrollerSeek_" : "HSlide");
        if (auto tiles = Tileset::create(0, scrollTileset(name), 8)) m_slider->addDecoration(tiles);
        m_slider->setLayoutIgnored(true);
        // Dragging is enabled only at creation, so the target must be set before the slider is
        // made.
        if (getTarget()) {
            if (m_vertical)
                m_slider->setDraggableY(true);
            else
                m_slider->setDraggableX(true);
        }
        m_slider->setTarget(this, 0);
        addChild(m_slider, 1.f, 0);
    }
    // A continuous bar can have more positions than pixels, so its slider is kept at least as long
    // as its tileset's borders. A paged slider keeps the slot length, which pageAt relies on.
    if (!m_paged) {
        if (auto tiles = sliderTileset())
            length = std::max(length, m_vertical ? tiles->getBordersHeight() : tiles->getBordersWidth());
    }
    if (m_vertical)
        m_slider->setSize(getWidth(), length);
    else
        m_slider->setSize(length, getHeight());
    // Widened to 64 bits because positions can be pixel counts, and the product with the track
    // could exceed an int.
    const long long offset = static_cast<long long>(track - length) * m_current / (m_count - 1);
    if (m_vertical)
        m_slider->setPosition(0, getHeight() - static_cast<int>(offset) - length, kAlignDefault);
    else
        m_slider->setPosition(static_cast<int>(offset), 0, kAlignDefault);
    if (m_hideMode == kHideAuto) {
        if (isHidden()) setHidden(false);
        m_idleTime = 0.f;
    }
}

void GUIScroll::setHideMode(int mode) {
    m_hideMode = mode;
    if (mode == kHideHidden || mode == kHideAuto)
        setHidden(true);
    else if (mode == kHideShown)
        setHidden(false);
}

void GUIScroll::setSize(int width, int height) {
    if (width == getWidth() && height == getHeight()) return;
    GUIFrame::setSize(width, height);
    setCount(m_count);
}

// With the initial delay 0 and duration 1, frames of 0.25 s bring the idle time to 1.0 on the
// fourth, and the fifth hides the bar.
void GUIScroll::update(float dt) {
    if (m_hideMode == kHideAuto && !isHidden()) {
        if (m_idleTime < m_hideDelay + m_hideDuration) {
            m_idleTime += dt;
        } else {
            setHidden(true);
            m_idleTime = 0.f;
        }
    }
    GUIFrame::update(dt);
}

int GUIScroll::pageAt(const GUIWidget& widget) const {
    // Slots and a paged slider can be 0 pixels long when there are more pages than pixels.
    if (m_vertical) {
        const int h = widget.getHeight();
        return m_count - 1 - (widget.getBottom() + h / 2) / std::max(1, h);
    }
    // Adding half the width rounds to the nearest page: with a width of 75, a slider dropped at
    // 100 gives 137 / 75 = 1, at 120 it gives 157 / 75 = 2.
    const int w = widget.getWidth();
    return (widget.getLeft() + w / 2) / std::max(1, w);
}

void GUIScroll::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!getTarget() || !sender) return;
    int page = 0;
    if (m_slider && sender == m_slider.get()) {
        if (code == kUiDragged) {
            float fraction = 0.f;
            if (m_vertical) {
                const int room = getHeight() - m_slider->getHeight();
                // A slider longer than the track makes the room negative; raising it to 0 keeps
                // the clamp's bounds in order and pins the slider at 0.
                const int bottom = std::clamp(m_slider->getBottom(), 0, std::max(room, 0));
                m_slider->setPosition(m_slider->getLeft(), bottom, kAlignDefault);
                if (room > 0) fraction = 1.f - static_cast<float>(bottom) / static_cast<float>(room);
            } else {
                const int room = getWidth() - m_slider->getWidth();
                const int left = std::clamp(m_slider->getLeft(), 0, std::max(room, 0));
                m_slider->setPosition(left, m_slider->getBottom(), kAlignDefault);
                if (room > 0) fraction = static_cast<float>(left) / static_cast<float>(room);
            }
            // The value carries the exact fraction; the 16-bit point field holds its whole part.
            // m_current does not change during a drag.
            postUiEvent(kUiSliderDragged, UiEventPoint{0, static_cast<std::int16_t>(fraction), fraction});
            return;
        }
        if (code != kUiReleased || !m_paged) return;
        page = pageAt(*m_slider);
    } else if (code == kUiClicked) {
        page = pageAt(*sender);
    } else {
        return;
    }
    // Forced so that a slider dropped near its old page snaps back into place. It runs before the
    // event because the event reports the clamped m_current.
    setCurrent(page, true);
    postUiEvent(kUiPositionChanged,
                UiEventPoint{0, static_cast<std::int16_t>(m_current), static_cast<float>(m_current)});
}
