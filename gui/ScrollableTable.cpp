/*
 * Lays out a paged grid whose geometry comes from one sample highlight: its size fixes the table's
 * height and the number of shown columns. scrollBy is the one layout pass; adding a cell, pressing
 * an arrow and jumping to a column all end there, and it clamps the first column, switches the
 * arrows and places or hides each cell. It takes child 0 of m_table for the highlight and counts
 * cells from child 1, so the highlight has to go in before the first cell. Held arrows repeat
 * their action from update until a scroll is clamped.
 */
#include "gui/ScrollableTable.h"

#include "gui/GuiUnits.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"

namespace Gui::ScrollableTable {

namespace {

using Gui::Units::S;

using Gui::Units::kCentre;
constexpr float kRepeatSeconds = 0.25f;

}  // namespace

namespace Detail {

HoldableWidget::HoldableWidget() : Gui::Button::ActionAdapter::Widget<GUIFrame>(nullptr) {
    setLongPressEnabled(true);
    // The widget is its own target, so its presses arrive in onWidgetEvent below, where sender ==
    // this tells its own click from a child's.
    setTarget(this, 0);
}

HoldableWidget::~HoldableWidget() = default;

void HoldableWidget::stopHolding() {
    m_holding = false;
    m_elapsed = 0.f;
}

void HoldableWidget::runAction() {
    if (!m_action) return;
    // Runs a copy, so an action that replaces m_action does not destroy the function being
    // executed.
    const std::function<void()> action = m_action;
    action();
}

void HoldableWidget::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                   const UiEventPoint& /*point*/) {
    switch (code) {
        case kUiLongPress:
            // The action runs at once and the repeat clock starts from 0, so the first repeat
            // comes a full interval later.
            m_holding = true;
            m_elapsed = 0.f;
            runAction();
            break;
        case kUiReleased:
            stopHolding();
            break;
        case kUiClicked:
            // A click that arrives during a hold just ends it; running the action here would add
            // one step to those the hold has made.
            if (m_holding)
                stopHolding();
            else if (sender == this)
                runAction();
            break;
        default:
            break;
    }
}

void HoldableWidget::update(float dt) {
    if (m_holding) {
        m_elapsed += dt;
        if (m_elapsed >= kRepeatSeconds) {
            runAction();
            // Set to 0 instead of reduced by the interval, so one update runs the action at most
            // once and a long frame causes no burst. With dt = 0.1 the action runs at 0.3, then
            // 0.3 later.
            m_elapsed = 0.f;
        }
    }
    GUIWidget::update(dt);
}

bool HoldableWidget::onTouchMoved(const cocos2d::TouchSet& touches) {
    stopHolding();
    return GUIFrame::onTouchMoved(touches);
}

ButtonWidget::ButtonWidget(int direction) {
    m_activeImage = GUILazySprite::create("static/data/gui/scroll/big_arrow_active.png", 0.f);
    m_inactiveImage = GUILazySprite::create("static/data/gui/scroll/big_arrow_unactive.png", 0.f);
    addChild(m_activeImage);
    addChild(m_inactiveImage);
    if (direction == 1) {
        m_activeImage->setScreenScale(-1.f);
        m_inactiveImage->setScreenScale(-1.f);
    }
    m_activeImage->setVisible(!m_disabled);
    m_inactiveImage->setVisible(m_disabled);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kCentre);
}

ButtonWidget::~ButtonWidget() = default;

std::shared_ptr<ButtonWidget> ButtonWidget::create(int direction) {
    auto button = std::make_shared<ButtonWidget>(direction);
    button->init();
    return button;
}

// Swaps the images and nothing more; an arrow at the end of its range is held back by the clamping
// in scrollBy.
void ButtonWidget::setDisabled(bool disabled) {
    m_disabled = disabled;
    m_activeImage->setVisible(!disabled);
    m_inactiveImage->setVisible(disabled);
}

void ButtonWidget::refreshLook() {
    // The long-press flag keeps the arrow dimmed during a hold even when isPressed() is false.
    if (hasFlags(kFlagLongPressFired) || isPressed())
        m_activeImage->setColor(cocos2d::ccColor3B{191, 191, 191});
    else
        m_activeImage->setColor(cocos2d::ccColor3B{255, 255, 255});
}

void ButtonWidget::setPressed(bool on) {
    // The base goes first, because refreshLook reads the new state through isPressed().
    HoldableWidget::setPressed(on);
    refreshLook();
}

bool ButtonWidget::onTouchMoved(const cocos2d::TouchSet& touches) {
    // Cleared before refreshLook, which would otherwise keep the arrow dimmed after the base has
    // ended the hold.
    clearFlags(kFlagLongPressFired);
    refreshLook();
    return HoldableWidget::onTouchMoved(touches);
}

}  // namespace Detail

Widget::Widget(int width, int rows, HighlightFactory highlightFactory)
    : m_rows(rows), m_highlightFactory(std::move(highlightFactory)) {
    // This sample is used for measuring; it is dropped at the end of the constructor and addItem
    // has the factory make a new one.
    const std::shared_ptr<GUIWidget> measure = getHighlight();
    const float highlightW = std::max(1.f, static_cast<float>((measure ? measure->getWidth() : 0) - S(20)));
    const float highlightH = std::max(1.f, static_cast<float>((measure ? measure->getHeight() : 0) - S(10)));
    // The size must be set before build(), which reads the inner height for the arrows and the
    // table.
    setSize(width, static_cast<int>(static_cast<float>(rows) * highlightH + S(20) + S(20)));
    build();
    // Whole columns that fit, at least one: a list 500 wide with a highlight measure of 120 shows
    // 4. cellWidth() then shares the list's width, less the margins, among them.
    const int columns = static_cast<int>(static_cast<float>(m_listFrame->getInnerWidth()) / highlightW);
    m_visibleColumns = columns == 0 ? 1 : columns;
    scrollBy(0);
    m_highlight.reset();
    m_table->removeAllChildren(true);
}

Widget::~Widget() = default;

void Widget::build() {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    m_listFrame = GUIFrame::create();
    auto panel = Tileset::create(0, "static/data/gui/tilesets/double_colored/double_colored_back_", 8);
    const int h = getInnerHeight();

    std::weak_ptr<Detail::ButtonWidget> leftRef, rightRef;
    m_leftButton = Detail::ButtonWidget::create(0);
    // The button owns the action, so the action holds the button weakly; a shared pointer would
    // form a cycle and keep the button alive.
    leftRef = m_leftButton;
    m_leftButton->setAction([this, leftRef] {
        // A clamped scroll means the end is reached, so the hold stops instead of repeating
        // without effect.
        if (!scrollBy(-1))
            if (auto button = leftRef.lock()) button->stopHolding();
    });
    // The arrows take the width of the panel's side borders, or 0 when the tileset could not be
    // created.
    m_leftButton->setSize(panel ? panel->getLeftBorder() : 0, h);

    m_table = GUIFrame::create();
    m_table->setLayout(kLayoutHorizontal, 0);
    m_table->setLayoutAlign(kAlignLeft | kAlignTop);
    m_table->setAutoWidth(true);
    m_table->setHeight(h);
    m_table->setPosition(0, 0, kAlignDefault);

    m_rightButton = Detail::ButtonWidget::create(1);
    rightRef = m_rightButton;
    m_rightButton->setAction([this, rightRef] {
        if (!scrollBy(1))
            if (auto button = rightRef.lock()) button->stopHolding();
    });
    m_rightButton->setSize(panel ? panel->getRightBorder() : 0, h);

    m_listFrame->addChild(m_table);
    addChild(m_leftButton);
    addChild(m_listFrame);
    addChild(m_rightButton);
    // Has to come after both sized arrows and the list are children, since the list gets the width
    // the arrows leave.
    Gui::fillRemainingSize(m_listFrame);
    if (panel) addDecoration(panel);
}

std::shared_ptr<GUIWidget> Widget::getHighlight() {
    if (!m_highlight && m_highlightFactory) m_highlight = m_highlightFactory();
    return m_highlight;
}

float Widget::cellWidth() const {
    return static_cast<float>(m_listFrame->getInnerWidth() - S(20) - S(20)) /
           static_cast<float>(m_visibleColumns);
}

float Widget::cellHeight() const {
    return static_cast<float>(m_table->getInnerHeight() - S(20) - S(20)) / static_cast<float>(m_rows);
}

void Widget::addItem(const std::shared_ptr<GUIWidget>& cell) {
    if (!cell) return;
    if (auto highlight = getHighlight()) {
        // True for a newly made highlight. Adding it ahead of the cell makes it child 0 of an
        // empty table, the place scrollBy skips.
        if (!highlight->getParentFrame()) {
            highlight->setLayoutIgnored(true);
            highlight->setVisible(false);
            m_table->addChild(highlight, 0.f, 0);
        }
    }
    // Taken out of the table's horizontal layout, because scrollBy computes the position itself.
    cell->setLayoutIgnored(true);
    cell->setSize(static_cast<int>(cellWidth()), static_cast<int>(cellHeight()));
    cell->setPosition(0, 0, kCentre);
    m_table->addChild(cell, 0.f, 0);
    scrollBy(0);
}

void Widget::clear() {
    scrollBy(0);
    // The highlight is a child of the table and leaves with the cells; the next addItem makes
    // another and puts it first again.
    m_highlight.reset();
    m_table->removeAllChildren(true);
}

bool Widget::scrollBy(std::int64_t delta) {
    const int children = m_table->getChildCount();
    // The highlight is not a cell. With 2 rows, 3 shown columns and 8 children there are 7 cells
    // in 4 columns, so the last allowed first column is 1.
    const unsigned cells = static_cast<unsigned>(children > 0 ? children - 1 : children);
    const unsigned rows = static_cast<unsigned>(std::max(m_rows, 1));
    const unsigned columns = cells / rows + (cells % rows != 0 ? 1u : 0u);
    const unsigned visible = static_cast<unsigned>(m_visibleColumns);
    const std::int64_t last = columns > visible ? static_cast<std::int64_t>(columns - visible) : 0;
    const std::int64_t target = static_cast<std::int64_t>(m_firstColumn) + delta;
    bool result = true;
    if (target < 0) {
        m_firstColumn = 0;
        result = false;
    } else if (target > last) {
        m_firstColumn = static_cast<int>(last);
        result = false;
    } else {
        m_firstColumn = static_cast<int>(target);
    }
    m_leftButton->setDisabled(m_firstColumn == 0);
    m_rightButton->setDisabled(m_firstColumn == last);

    // Child indices, with the highlight at 0. For 2 rows, 3 shown columns and first column 1,
    // children 3 up to but not including 9 are in view.
    const int first = m_rows * m_firstColumn + 1;
    const int end = first + m_rows * m_visibleColumns;
    const float u = cellWidth(), b = cellHeight();
    int n = 1;
    const std::vector<std::shared_ptr<GUIWidget>> list = m_table->getChildren();
    for (int i = 1; i < children; ++i) {
        const std::shared_ptr<GUIWidget>& child = list[static_cast<std::size_t>(i)];
        if (i < first || i >= end) {
            child->setVisible(false);
            // Tests m_highlight directly, so hiding it never makes one.
            if (child == m_selected && m_highlight) m_highlight->setVisible(false);
            child->setPosition(0, 0, kCentre);
            continue;
        }
        child->setVisible(true);
        child->setLayoutIgnored(true);
        child->setSize(static_cast<int>(u), static_cast<int>(b));
        // n counts the shown cells from 1, and y grows upwards. With 2 rows, n = 3 gives column 2
        // and the upper row: x is the margin plus 1.5 cell widths, y the margin plus 1.5 cell
        // heights.
        const float column = std::ceil(static_cast<float>(n) / static_cast<float>(m_rows));
        const int x = static_cast<int>(static_cast<float>(S(20)) + column * u - u / 2.f);
        const int y = static_cast<int>(static_cast<float>(m_rows - ((n - 1) % m_rows) - 1) * b + b / 2.f +
                                       static_cast<float>(S(20)));
        child->setPosition(x, y, kCentre);
        // Comes after setPosition, because selectItem copies the cell's position to the highlight.
        if (child == m_selected) selectItem(child);
        ++n;
    }
    return result;
}

bool Widget::scrollTo(unsigned int column) {
    // Subtracts in 64 bits, so a column before the current one gives a negative delta instead of
    // wrapping.
    return scrollBy(static_cast<std::int64_t>(column) - m_firstColumn);
}

void Widget::selectItem(const std::shared_ptr<GUIWidget>& cell) {
    // A cell that is not in this table is ignored and the old selection stays.
    if (!cell || cell->getParentFrame() != m_table.get()) return;
    m_selected = cell;
    m_table->selectChild(cell);
    if (auto highlight = getHighlight()) {
        highlight->setPosition(cell->getX(), cell->getY(), kCentre);
        highlight->setVisible(true);
    }
}

}  // namespace Gui::ScrollableTable
