#pragma once
// A grid of equal cells that scrolls sideways one column at a time between two arrow buttons.
// Cells fill the shown columns top to bottom, then left to right; a held arrow scrolls once when
// the hold is recognised and then every quarter second. A highlight made by the owner's factory
// sits behind the selected cell. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "gui/ButtonTemplates.h"

class GUILazySprite;

namespace Gui::ScrollableTable {

namespace Detail {

/// A frame whose action also repeats every 0.25 s while a long press is held.
class HoldableWidget : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    HoldableWidget();
    ~HoldableWidget() override;

    void stopHolding();
    bool isHolding() const { return m_holding; }

    void update(float dt) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    void runAction();

    bool m_holding = false;
    float m_elapsed = 0.f;
};

/// An arrow button: the active image, or the inactive one at the end of the range.
class ButtonWidget : public HoldableWidget {
public:
    /// direction: 0 the left button, 1 the right one (mirrored images).
    explicit ButtonWidget(int direction);
    ~ButtonWidget() override;

    static std::shared_ptr<ButtonWidget> create(int direction);

    void setDisabled(bool disabled);
    bool isDisabled() const { return m_disabled; }
    void refreshLook();

    void setPressed(bool on) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;

    std::shared_ptr<GUILazySprite> getActiveImage() const { return m_activeImage; }
    std::shared_ptr<GUILazySprite> getInactiveImage() const { return m_inactiveImage; }

private:
    std::shared_ptr<GUILazySprite> m_activeImage;
    std::shared_ptr<GUILazySprite> m_inactiveImage;
    bool m_disabled = false;
};

}  // namespace Detail

class Widget : public GUIFrame {
public:
    using HighlightFactory = std::function<std::shared_ptr<GUIWidget>()>;

    Widget(int width, int rows, HighlightFactory highlightFactory);
    ~Widget() override;

    void addItem(const std::shared_ptr<GUIWidget>& cell);
    void clear();
    int getFirstColumn() const { return m_firstColumn; }
    /// Moves the first shown column by delta within its range; true when no clamping was needed.
    bool scrollBy(std::int64_t delta);
    bool scrollTo(unsigned int column);
    void selectItem(const std::shared_ptr<GUIWidget>& cell);
    std::shared_ptr<GUIWidget> getHighlight();
    float cellWidth() const;
    float cellHeight() const;

    int getVisibleColumns() const { return m_visibleColumns; }
    int getRows() const { return m_rows; }
    std::shared_ptr<GUIFrame> getTable() const { return m_table; }
    std::shared_ptr<GUIFrame> getListFrame() const { return m_listFrame; }
    std::shared_ptr<Detail::ButtonWidget> getLeftButton() const { return m_leftButton; }
    std::shared_ptr<Detail::ButtonWidget> getRightButton() const { return m_rightButton; }
    std::shared_ptr<GUIWidget> getSelected() const { return m_selected; }

private:
    void build();

    int m_visibleColumns = 1;
    int m_rows;
    HighlightFactory m_highlightFactory;
    int m_firstColumn = 0;
    std::shared_ptr<GUIWidget> m_highlight;
    std::shared_ptr<GUIFrame> m_listFrame;
    std::shared_ptr<Detail::ButtonWidget> m_leftButton;
    std::shared_ptr<GUIFrame> m_table;
    std::shared_ptr<Detail::ButtonWidget> m_rightButton;
    std::shared_ptr<GUIWidget> m_selected;
};

}  // namespace Gui::ScrollableTable
