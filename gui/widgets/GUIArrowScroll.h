#pragma once
// The horizontal pager: a previous-page arrow, a paged scroll bar, a next-page arrow and the
// label "Страница N из M" under them. It posts 320 (point (0, page)) to its target when an arrow
// turns the page and passes on the bar's 320 and 321. Only the horizontal form exists: a pager
// made with vertical true stays an empty frame. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIScroll;
class GUISpriteButton;

class GUIArrowScroll : public GUIFrame {
public:
    GUIArrowScroll(bool vertical, bool paged);
    ~GUIArrowScroll() override;

    static std::shared_ptr<GUIArrowScroll> create(bool vertical, bool paged);

    /// The bar takes the rest of the width between the arrows.
    void setSize(int width, int height) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setPageCount(int count);
    /// Turns to the page without an event.
    void setPage(int page);
    void updateLabel();

    std::shared_ptr<GUISpriteButton> getLeftButton() const { return m_leftButton; }
    std::shared_ptr<GUISpriteButton> getRightButton() const { return m_rightButton; }
    std::shared_ptr<GUIScroll> getScroll() const { return m_scroll; }
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::shared_ptr<GUISpriteButton> makeArrow(bool mirrored);

    std::shared_ptr<GUISpriteButton> m_leftButton;
    std::shared_ptr<GUISpriteButton> m_rightButton;
    std::shared_ptr<GUIScroll> m_scroll;
    std::shared_ptr<GUILabel> m_label;
};
