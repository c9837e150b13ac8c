#pragma once
// The scroll bar: a rail (tileset decoration 0), a slider and, in the paged form, one clickable
// slot per page. The continuous form is the passive position indicator of the lists (positions are
// pixels of overflow; it can hide itself one second after the last change); the paged form is a
// page selector whose slider snaps to a page on release. A bar is interactive only when it has a
// target: then it posts 320 (position changed, point (0, position)) after a slot click or a
// paged release, and 321 (slider dragged, point (0, fraction), the fraction also in the value)
// while the slider is dragged. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class Tileset;

class GUIScroll : public GUIFrame {
public:
    /// UI event codes of the bar.
    static constexpr int kUiPositionChanged = 320;
    static constexpr int kUiSliderDragged = 321;
    /// Hide modes.
    static constexpr int kHideHidden = 0;
    static constexpr int kHideShown = 1;
    static constexpr int kHideAuto = 2;

    GUIScroll(bool vertical, bool paged, int railOpacity);
    ~GUIScroll() override;

    static std::shared_ptr<GUIScroll> create(bool vertical, bool paged, int railOpacity);

    void update(float dt) override;
    /// A real change of size rebuilds the slots and places the slider again.
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The number of positions, at least 1.
    void setCount(int count);
    /// Moves to the position (clamped); without force an unchanged position does nothing.
    void setCurrent(int position, bool force);
    int getCount() const { return m_count; }
    int getCurrent() const { return m_current; }
    /// 0 hidden, 1 shown, 2 hidden until the next position change and again after 1 s idle.
    void setHideMode(int mode);
    int getHideMode() const { return m_hideMode; }

    bool isVertical() const { return m_vertical; }
    bool isPaged() const { return m_paged; }
    std::shared_ptr<GUIWidget> getSlider() const { return m_slider; }

private:
    /// The page index of a slot or of the slider from its middle.
    int pageAt(const GUIWidget& widget) const;
    /// The slider's tileset, when the slider has one.
    std::shared_ptr<Tileset> sliderTileset() const;

    bool m_paged;
    bool m_vertical;
    int m_hideMode = kHideShown;
    int m_count = 1;
    int m_current = 0;
    std::shared_ptr<GUIWidget> m_slider;
    float m_hideDelay = 0.f;
    float m_hideDuration = 1.f;
    float m_idleTime = 0.f;
};
