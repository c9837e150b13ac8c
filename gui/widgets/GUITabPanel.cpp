/*
 * Keeps an ordered list of tabs in a horizontal strip, with at most one of them remembered as
 * selected, and shows a window of them when the strip is wider than the panel. Adding, removing or
 * resizing leads to fitTabs, which measures how many tabs fit beside the scroll buttons and hands
 * the count to setRange, which shows and hides them. Tabs and buttons report to onWidgetEvent: a
 * press selects a tab, a click on a button shifts the window by one. Tags identify tabs to
 * callers, while m_first and m_visibleCount count positions in the list. The hint arrow is placed
 * again after these changes because its tab may have moved.
 */
#include "gui/widgets/GUITabPanel.h"

#include <algorithm>

#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/ActionPointer.h"
#include "gui/widgets/GUITab.h"

using Gui::Units::S;

namespace {

const char* const kBigScrollLeft = "static/data/gui/tabpanel/big_button_scroll_left.png";
const char* const kBigScrollLeftActive = "static/data/gui/tabpanel/big_button_scroll_left_active.png";
const char* const kSmallScrollLeft = "static/data/gui/tabpanel/small_button_scroll_left.png";
const char* const kSmallScrollLeftActive = "static/data/gui/tabpanel/small_button_scroll_left_active.png";
const char* const kHintIcon = "static/data/gui/follow/mouseActionIcon.png";

constexpr int kTilesetCapacity = 8;
/// Neighbouring tabs overlap by this many design pixels; the earlier tab lies on top.
constexpr float kTabOverlap = 40.f;

// One left-pointing picture serves both sides: the right button is the same image mirrored.
std::shared_ptr<GUIWidget> scrollButton(const char* image, bool flipped) {
    auto button = GUISpriteButton::create(image);
    button->setFlipX(flipped);
    return button;
}

/// The index of the widget in the list, or -1.
template <class List>
int indexIn(const List& list, const GUIWidget* widget) {
    // Compares addresses because events carry a plain pointer. A null sender gives -1, since
    // insertTab refuses empty tabs.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == widget) return static_cast<int>(i);
    return -1;
}

}  // namespace

GUITabPanel::GUITabPanel(const std::string& unselectedPrefix, const std::string& selectedPrefix, int width,
                         const std::shared_ptr<GUIWidget>& left, const std::shared_ptr<GUIWidget>& right,
                         const std::shared_ptr<GUIWidget>& leftActive,
                         const std::shared_ptr<GUIWidget>& rightActive)
    : m_unselectedPrefix(unselectedPrefix), m_selectedPrefix(selectedPrefix) {
    m_strip = GUIFrame::create();
    m_strip->setLayout(kLayoutHorizontal, 0);
    m_strip->setLayoutAlign(kAlignLeft | kAlignBottom);
    m_strip->setAutoWidth(true);
    m_strip->setAutoHeight(true);

    // Buttons start hidden and send their events here with id 0. An active button is adopted only
    // together with the plain one of its side.
    auto adopt = [this](const std::shared_ptr<GUIWidget>& button, std::shared_ptr<GUIWidget>& slot) {
        slot = button;
        if (!slot) return;
        slot->setVisible(false);
        slot->setTarget(this, 0);
    };
    if (left) {
        adopt(left, m_leftButton);
        adopt(leftActive, m_leftActiveButton);
    }
    if (right) {
        adopt(right, m_rightButton);
        adopt(rightActive, m_rightActiveButton);
    }

    setLayout(kLayoutHorizontal, -S(kTabOverlap));
    setLayoutAlign(kAlignLeft | kAlignTop);
    // This tileset is never attached; it is loaded only to read the height of the face borders. If
    // it cannot be created, the panel height starts at 0.
    auto probe = Tileset::create(0, m_unselectedPrefix, kTilesetCapacity);
    const int tabHeight = probe ? probe->getBordersHeight() : 0;
    // A fixed width needs both buttons, because tabs that do not fit can be reached only by
    // scrolling. Otherwise the panel grows with its tabs, and fitTabs does nothing.
    if (width >= 0 && left && right) {
        setSize(width, tabHeight);
    } else {
        setAutoWidth(true);
        setSize(0, tabHeight);
    }
    // Neighbouring tabs overlap by 40 scaled pixels.
    m_strip->setLayout(kLayoutHorizontal, -S(kTabOverlap));

    updateHint();
    if (m_leftButton) addChild(m_leftButton, 1.f, 0);
    if (m_leftActiveButton) addChild(m_leftActiveButton, 1.f, 0);
    // The strip lies above the buttons, so where the negative spacing makes them overlap, the tabs
    // cover the button edges.
    addChild(m_strip, 999.f, 0);
    if (m_rightButton) addChild(m_rightButton, 1.f, 0);
    if (m_rightActiveButton) addChild(m_rightActiveButton, 1.f, 0);
}

GUITabPanel::~GUITabPanel() = default;

std::shared_ptr<GUITabPanel> GUITabPanel::create(const std::string& unselectedPrefix,
                                                 const std::string& selectedPrefix, int width,
                                                 const std::shared_ptr<GUIWidget>& left,
                                                 const std::shared_ptr<GUIWidget>& right,
                                                 const std::shared_ptr<GUIWidget>& leftActive,
                                                 const std::shared_ptr<GUIWidget>& rightActive) {
    auto panel = std::make_shared<GUITabPanel>(unselectedPrefix, selectedPrefix, width, left, right,
                                               leftActive, rightActive);
    panel->init();
    return panel;
}

std::shared_ptr<GUITabPanel> GUITabPanel::createBig(int width) {
    return create(kBigUnselectedPrefix, kBigSelectedPrefix, width, scrollButton(kBigScrollLeft, false),
                  scrollButton(kBigScrollLeft, true), scrollButton(kBigScrollLeftActive, false),
                  scrollButton(kBigScrollLeftActive, true));
}

std::shared_ptr<GUITabPanel> GUITabPanel::createSmall(int width, bool withButtons) {
    if (!withButtons)
        return create(kSmallUnselectedPrefix, kSmallSelectedPrefix, width, nullptr, nullptr, nullptr,
                      nullptr);
    return create(kSmallUnselectedPrefix, kSmallSelectedPrefix, width, scrollButton(kSmallScrollLeft, false),
                  scrollButton(kSmallScrollLeft, true), scrollButton(kSmallScrollLeftActive, false),
                  scrollButton(kSmallScrollLeftActive, true));
}

// A size change that arrives during a fit is dropped entirely, not postponed. Without the flag,
// showing and hiding tabs would change the size, and that would start the next fit inside the
// current one.
void GUITabPanel::setSize(int width, int height) {
    if (m_fitting) return;
    m_fitting = true;
    GUIFrame::setSize(width, height);
    fitTabs();
    m_fitting = false;
}

// ---- tabs --------------------------------------------------------------------------------------

std::shared_ptr<GUITab> GUITabPanel::addTab(const std::shared_ptr<GUIWidget>& content, int tag, bool atFront,
                                            float delay) {
    auto tab = GUITab::create(content);
    insertTab(tab, tag, atFront, delay);
    updateHint();
    return tab;
}

void GUITabPanel::insertTab(const std::shared_ptr<GUITab>& tab, int tag, bool atFront, float delay) {
    if (!tab) return;
    applyTabTilesets(tab, m_unselectedPrefix, m_selectedPrefix, delay);
    // The first tab becomes the selected one even if it was not marked so; a later tab takes over
    // only if it arrives already selected. The face is switched on further down, once the tab is
    // in the strip.
    if (m_tabs.empty()) {
        m_selected = tab;
    } else if (tab->isSelected()) {
        for (const auto& other : m_tabs) other->setSelected(false);
        m_selected = tab;
    }
    // Tag 0 asks for a tag equal to the number of tabs so far: the first tab gets 0, the third
    // gets 2. This holds for a tab put at the front too, so a tag is not a position.
    if (tag == 0) tag = static_cast<int>(m_tabs.size());
    if (atFront) {
        m_tabs.insert(m_tabs.begin(), tab);
        m_strip->addChild(tab, 0.f, -1);
    } else {
        m_tabs.push_back(tab);
        m_strip->addChild(tab, 0.f, 0);
    }
    tab->setTag(tag);
    tab->setTarget(this, 0);
    restackTabs();
    if (m_selected) m_selected->setSelected(true);
    setRange(m_first, m_visibleCount);
    fitTabs();
}

void GUITabPanel::applyTabTilesets(const std::shared_ptr<GUITab>& tab, const std::string& unselectedPrefix,
                                   const std::string& selectedPrefix, float delay) {
    // The action runs from the tab's own queue, so the plain pointer stays valid for it.
    GUITab* target = tab.get();
    // The prefixes are captured by value because a delayed run happens after the caller's strings
    // may be gone.
    auto apply = [target, unselectedPrefix, selectedPrefix] {
        target->clearDecorations();
        auto unselected = Tileset::create(GUITab::kUnselectedFace, unselectedPrefix, kTilesetCapacity);
        auto selected = Tileset::create(GUITab::kSelectedFace, selectedPrefix, kTilesetCapacity);
        if (unselected) {
            target->setHeight(S(4.f) + unselected->getBordersHeight());
            // The tab before this one covers its left side: the caption starts past that tab's
            // edge (with the tab's own side padding), however narrow the face's left border is.
            // The selected tab, raised, covers the right side of the one before it: the caption
            // ends as far inside its right edge.
            const int side = S(kTabOverlap) + S(4.f);
            // If S left values unchanged, side would be 44: a left border of 30 is raised to 44,
            // while one of 50 stays 50.
            const int left = std::max(unselected->getLeftBorder(), side);
            target->setPadding(left, S(2.f), std::max(unselected->getRightBorder(), side), S(2.f));
        }
        target->addDecoration(unselected);
        target->addDecoration(selected);
        // Setting both states to their current values looks idle, but it shows the right one of
        // the new faces and tints them; fresh faces know neither state.
        target->setSelected(target->isSelected());
        target->setInteractive(target->isInteractive());
    };
    if (delay == 0.f)
        apply();
    else
        target->addDeferredAction(delay, std::move(apply));
}

void GUITabPanel::restackTabs() {
    // Walks from the last tab to the first, so three tabs get z 2, 1 and 0 and each covers the
    // left side of the next.
    int z = 0;
    for (auto it = m_tabs.rbegin(); it != m_tabs.rend(); ++it) (*it)->setZOrder(static_cast<float>(z++));
}

void GUITabPanel::removeTab(const std::shared_ptr<GUITab>& tab) {
    auto it = std::find(m_tabs.begin(), m_tabs.end(), tab);
    if (!tab || it == m_tabs.end()) return;
    // Removing the selected tab leaves nothing selected; the caller has to choose another.
    if (m_selected == tab) m_selected.reset();
    m_strip->removeChild(tab, true);
    m_tabs.erase(it);
    fitTabs();
}

void GUITabPanel::clearTabs() {
    m_selected.reset();
    for (const auto& tab : m_tabs) m_strip->removeChild(tab, true);
    m_tabs.clear();
    setRange(0, 0);
}

std::shared_ptr<GUITab> GUITabPanel::getTab(int tag) const {
    const int index = indexOfTag(tag);
    return index < 0 ? nullptr : m_tabs[static_cast<std::size_t>(index)];
}

int GUITabPanel::indexOfTag(int tag) const {
    // With duplicate tags the earliest tab in the list wins.
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i]->getTag() == tag) return static_cast<int>(i);
    return -1;
}

void GUITabPanel::renumberTabs() {
    // The hinted position is taken before the tags change, so the hint follows its tab: with tags
    // 0, 1, 3 and the hint on 3, position 2 is found and the hint tag becomes 2.
    const int hinted = m_hintPointer ? indexOfTag(m_hintTag) : -1;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) m_tabs[i]->setTag(static_cast<int>(i));
    if (hinted >= 0) m_hintTag = hinted;
    updateHint();
}

// Returns false only for an unknown tag. A tab that is not interactive still gives true but leaves
// the selection as it was, so callers must compare the selected tab to detect a change.
bool GUITabPanel::selectTab(int tag, bool keepStrip) {
    std::shared_ptr<GUITab> tab = getTab(tag);
    if (!tab) return false;
    if (tab->isInteractive()) {
        m_selected = tab;
        int index = -1;
        int z = 0;
        for (int i = getTabCount() - 1; i >= 0; --i) {
            const std::shared_ptr<GUITab>& other = m_tabs[static_cast<std::size_t>(i)];
            if (other == tab)
                index = i;
            else
                other->setSelected(false);
            // The base stacking is restored before the tab is selected, so a tab raised by an
            // earlier selection drops back under its left neighbour.
            other->setZOrder(static_cast<float>(z++));
        }
        m_selected->setSelected(true);
        if (!keepStrip && !m_selected->isVisible()) {
            // Scrolls a hidden tab into the window without running past the end: with 8 tabs and 3
            // visible, index 7 gives a first of 5, showing 5 to 7.
            m_first = std::min(getTabCount() - m_visibleCount, index);
            fitTabs();
        }
    }
    updateHint();
    return true;
}

std::shared_ptr<GUITab> GUITabPanel::selectFirst() {
    if (m_tabs.empty()) return nullptr;
    std::shared_ptr<GUITab> first = m_tabs.front();
    selectTab(first->getTag(), false);
    return first;
}

void GUITabPanel::setTabAltText(int tag, const std::string& text) {
    if (auto tab = getTab(tag)) tab->setAltText(text, true);
}

void GUITabPanel::setTabsInteractive(bool on) {
    for (const auto& tab : m_tabs) tab->setInteractive(on);
    fitTabs();
}

void GUITabPanel::setSidePaddings(int left, int right) {
    // The padding order is left, bottom, right, top; the vertical ones are passed back unchanged.
    setPadding(left, getPaddingBottom(), right, getPaddingTop());
    updateHint();
}

// ---- the window of visible tabs ----------------------------------------------------------------

void GUITabPanel::setRange(int first, int count) {
    const int total = getTabCount();
    // The count is clamped first because the limit of the start depends on it: 5 tabs, first 4 and
    // count 3 give a window from 2 to 4. A count of 0 means no window, and every tab is shown.
    m_visibleCount = std::max(0, std::min(count, total));
    m_first = std::max(0, std::min(first, total - m_visibleCount));
    for (int i = 0; i < total; ++i) {
        const bool inWindow = m_visibleCount == 0 || (i >= m_first && i < m_first + m_visibleCount);
        m_tabs[static_cast<std::size_t>(i)]->setVisible(inWindow);
    }
    // Hiding a widget clears its selected state: a selected tab scrolled back in shows its face again.
    if (m_selected && m_selected->isVisible() && !m_selected->isSelected()) m_selected->setSelected(true);
    updateHint();
}

void GUITabPanel::setButtonsVisible(bool left, bool right, bool leftActive, bool rightActive) {
    if (m_leftButton) m_leftButton->setVisible(left);
    if (m_rightButton) m_rightButton->setVisible(right);
    if (m_leftActiveButton) m_leftActiveButton->setVisible(leftActive);
    if (m_rightActiveButton) m_rightActiveButton->setVisible(rightActive);
}

void GUITabPanel::fitTabs() {
    if (!m_leftButton || !m_rightButton || !m_strip || isAutoWidth()) return;
    // Layouts run while the tabs are shown and hidden below come back through setSize: keep them
    // from starting another fit.
    const bool wasFitting = m_fitting;
    m_fitting = true;
    setButtonsVisible(false, false, false, false);
    // Each button shares one overlap with the strip, so that width is given back. With an inner
    // width of 600, buttons of 60 and an overlap of 40, the room is 600 - (120 - 80) = 560.
    const int room = static_cast<int>(getInnerWidth() -
                                      (m_rightButton->getWidth() + m_leftButton->getWidth() - 2 * S(kTabOverlap)));
    // The strip's width follows its visible tabs, so all are shown before it is compared with the
    // full inner width, which applies while no buttons are needed.
    for (const auto& tab : m_tabs) tab->setVisible(true);
    if (getInnerWidth() < m_strip->getWidth()) {
        const int total = getTabCount();
        // Each side shows one of its two buttons: the active one where the window leaves tabs
        // beyond that side, the plain one at the end of the list.
        const bool earlier = m_first > 0;
        const bool later = m_first < total - m_visibleCount;
        setButtonsVisible(!earlier, !later, earlier, later);
        int fitting = total;
        // Shows the first n tabs for growing n and reads the strip's real width, so captions of
        // different widths are measured, not estimated. If 4 tabs are the first to exceed the
        // room, 3 fit. The visibility left by the trial is replaced by setRange.
        for (int n = 0; n <= total; ++n) {
            for (int i = 0; i < total; ++i) m_tabs[static_cast<std::size_t>(i)]->setVisible(i < n);
            if (m_strip->getWidth() > room) {
                fitting = std::max(n - 1, 0);
                break;
            }
        }
        setRange(m_first, fitting);
    }
    // The trial above may have hidden the selected tab and so cleared its state.
    if (m_selected) m_selected->setSelected(true);
    updateHint();
    m_fitting = wasFitting;
}

// ---- events ------------------------------------------------------------------------------------

void GUITabPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code == kUiPressed) {
        // Scroll buttons also send presses; they are not in the list, so they end here and act on
        // the click instead.
        const int index = indexIn(m_tabs, sender);
        if (index < 0) return;
        const std::shared_ptr<GUITab> before = m_selected;
        const int tag = m_tabs[static_cast<std::size_t>(index)]->getTag();
        // The selection is made even without a target; only the report needs one. The tag travels
        // in 16 bits, so larger tags would not arrive intact.
        if (selectTab(tag, m_keepScrollOnPress) && getTarget())
            postUiEvent(m_selected != before ? kUiTabSelected : kUiSelectedTabPressed,
                        UiEventPoint{0, static_cast<std::int16_t>(tag), 0.f});
        return;
    }
    if (code == kUiSizeChanged) {
        // Selecting the same tab again restores the stacking and, unless the strip is to be kept,
        // brings a hidden selected tab back into the window.
        if (m_selected) selectTab(m_selected->getTag(), m_keepStripOnResize);
        return;
    }
    if (code != kUiClicked || !sender) return;
    int first;
    if (sender == m_leftButton.get() || sender == m_leftActiveButton.get())
        first = m_first - 1;
    else if (sender == m_rightButton.get() || sender == m_rightActiveButton.get())
        first = m_first + 1;
    else
        return;
    // A step past either end is ignored: with 8 tabs, 3 visible and the window at 5, a start of 6
    // would need 9 tabs.
    if (first >= 0 && first + m_visibleCount <= getTabCount()) setRange(first, m_visibleCount);
}

// ---- the hint arrow ----------------------------------------------------------------------------

void GUITabPanel::showHint(int tag, bool direction) {
    // An existing pointer is reused for the new tag, so direction counts only when the pointer is
    // created, where it becomes 1 or 3.
    m_hintTag = tag;
    if (!m_hintPointer) {
        m_hintPointer = ActionPointer::create(2 * static_cast<int>(direction) + 1, scaleToScreen(2.f));
        // The pointer is a child of the panel but must not take a place in its row; updateHint
        // positions it.
        m_hintPointer->setLayoutIgnored(true);
        m_hintPointer->setIcon(kHintIcon);
        m_hintPointer->startAnimation();
        addChild(m_hintPointer, 9999.f, 0);
    }
    updateHint();
}

void GUITabPanel::updateHint() {
    // The pointer exists exactly while a hint is shown, whatever the tag (tag 0 is a tab too).
    if (!m_hintPointer) return;
    // Hidden first, so an unknown tag or the selected tab, which needs no hint, leaves it hidden.
    m_hintPointer->setVisible(false);
    const int index = indexOfTag(m_hintTag);
    if (index < 0) return;
    const std::shared_ptr<GUITab>& tab = m_tabs[static_cast<std::size_t>(index)];
    if (tab == m_selected) return;
    m_hintPointer->setVisible(true);
    if (m_visibleCount != 0 && (index < m_first || index >= m_first + m_visibleCount)) return;
    // The tab's coordinates belong to the strip and the pointer's to the panel, so the middle of
    // the tab's right edge is converted through world space.
    const cocos2d::CCPoint world = tab->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(tab->getWidth()), static_cast<float>(tab->getHeight() / 2)));
    const cocos2d::CCPoint local = worldToNode(world);
    m_hintPointer->setPosition(static_cast<int>(local.x), static_cast<int>(local.y),
                               kAlignLeft | kAlignCenterY);
}

void GUITabPanel::hideHint() {
    m_hintTag = 0;
    if (!m_hintPointer) return;
    removeChild(m_hintPointer, true);
    m_hintPointer.reset();
}
