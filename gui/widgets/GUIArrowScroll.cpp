/*
 * Combines two arrow buttons, a scroll bar and a page label into a pager. The bar holds the
 * current page and the count; the pager keeps no copy and rebuilds the label from the bar after
 * each change. All three controls target the pager, whose onWidgetEvent turns arrow clicks into
 * page changes and forwards the bar's own events.
 */
#include "gui/widgets/GUIArrowScroll.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIScroll.h"

namespace {

const char* const kArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kArrowIcon = "static/data/gui/scroll/scroll_left.png";

}  // namespace

GUIArrowScroll::GUIArrowScroll(bool vertical, bool paged) {
    // Leaves every child pointer null, which is why the methods below test m_scroll before using
    // it.
    if (vertical) return;  // no vertical pager: an empty frame
    // The row is laid out horizontally in the order of adding: left arrow, the column with the
    // bar, right arrow.
    m_leftButton = makeArrow(false);
    addChild(m_leftButton, 0.f, 0);

    auto column = GUIFrame::create();
    column->setAutoWidth(true);
    column->setAutoHeight(true);
    column->setLayout(kLayoutVertical, Gui::Units::S(8));
    column->setPadding(0, 0, 0, 0);
    addChild(column);

    m_scroll = GUIScroll::create(false, paged, 255);
    m_scroll->setTarget(this, 0);
    column->addChild(m_scroll);

    m_label = GUILabel::create("Page 1 of 1", "static/data/font/normal_bold.fnt", 0, 0, false);
    m_label->setColor(Gui::getNamedColor("standart"));
    // Kept out of the row so that it takes no width between the arrows; updateLabel positions it
    // by hand.
    m_label->setLayoutIgnored(true);
    addChild(m_label);

    m_rightButton = makeArrow(true);
    addChild(m_rightButton);

    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setLayout(kLayoutHorizontal, Gui::Units::S(20));
    setAutoWidth(true);
    setAutoHeight(true);
    const int padding = Gui::Units::S(12);
    setPadding(padding, padding, padding, padding);
}

GUIArrowScroll::~GUIArrowScroll() = default;

std::shared_ptr<GUIArrowScroll> GUIArrowScroll::create(bool vertical, bool paged) {
    auto pager = std::make_shared<GUIArrowScroll>(vertical, paged);
    pager->init();
    return pager;
}

// The icon picture faces left, so only the right button asks for mirroring. Both buttons use event
// id 0 and are told apart by their sender pointer.
std::shared_ptr<GUISpriteButton> GUIArrowScroll::makeArrow(bool mirrored) {
    auto button = GUISpriteButton::create(kArrowButton);
    auto icon = GUISprite::create(kArrowIcon);
    icon->setFlipX(mirrored);
    icon->setPosition(button->getWidth() / 2, button->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    button->cocos2d::CCNode::addChild(icon, 1.f);
    button->setTarget(this, 0);
    return button;
}

void GUIArrowScroll::setPageCount(int count) {
    if (!m_scroll) return;
    m_scroll->setCount(count);
    updateLabel();
}

void GUIArrowScroll::setPage(int page) {
    if (!m_scroll) return;
    m_scroll->setCurrent(page, true);
    updateLabel();
}

void GUIArrowScroll::updateLabel() {
    if (!m_scroll || !m_label) return;
    // Pages count from 0 in the bar and from 1 in the label: current page 2 of 5 reads "Страница 3
    // из 5".
    m_label->setText(
        formatString(localizeCopy("Страница %i из %i"), m_scroll->getCurrent() + 1, m_scroll->getCount()));
    m_label->setPosition(getWidth() / 2, 0, kAlignCenterX | kAlignBottom);
}

void GUIArrowScroll::setSize(int width, int height) {
    if (m_scroll && m_leftButton && m_rightButton) {
        // Two spacings, because the row has three items. With width 600, spacing 20, arrows 40
        // wide and paddings of 12, the bar gets 600 - 40 - 80 - 24 = 456.
        const int barWidth = width - 2 * getSpacing() - m_leftButton->getWidth() - m_rightButton->getWidth() -
                             getPaddingLeft() - getPaddingRight();
        m_scroll->setSize(barWidth, m_scroll->getHeight());
        updateLabel();
    }
    GUIFrame::setSize(width, height);
}

void GUIArrowScroll::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!m_scroll || !sender) return;
    const bool left = sender == m_leftButton.get();
    const bool right = sender == m_rightButton.get();
    if (code == kUiClicked && (left || right)) {
        const int previous = m_scroll->getCurrent();
        // This setter raises no event, so the pager posts the change itself below.
        m_scroll->setCurrent(left ? previous - 1 : previous + 1, true);
        updateLabel();
        // Read back from the bar, which decides the page it ends on; if the page did not move,
        // nothing is posted.
        const int now = m_scroll->getCurrent();
        if (now != previous)
            postUiEvent(GUIScroll::kUiPositionChanged,
                        UiEventPoint{0, static_cast<std::int16_t>(now), static_cast<float>(now)});
        return;
    }
    if (sender != m_scroll.get()) return;
    if (code == GUIScroll::kUiPositionChanged) {
        updateLabel();
        postUiEvent(code, point);
    } else if (code == GUIScroll::kUiSliderDragged) {
        // A drag is only passed on; the label waits for the position change.
        postUiEvent(code, point);
    }
}
