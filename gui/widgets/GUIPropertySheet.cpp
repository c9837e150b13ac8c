/*
 * Stacks a tab strip, an optional caption bar and a page area, and swaps pages as tabs are picked.
 * A page is held twice, as a child of m_pages and as the page of a tab in m_tabs, and some methods
 * carry an index from one to the other, so both must change together. A tab pick arrives in
 * onWidgetEvent and goes on to setCurrentPage, which closes the old page and opens the new one;
 * addPage, selectPage and showCurrentPage switch pages through it too. Heights flow downwards:
 * what the strip and the caption take, fitPageArea deducts from the pages.
 */
#include "gui/widgets/GUIPropertySheet.h"

#include <algorithm>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"

using Gui::Units::S;

namespace {

const char* const kTitleFont = "static/data/font/normal_bold.fnt";
const cocos2d::ccColor3B kTitleColour{64, 32, 0};

/// The face of a page's tab: its icon and title, or a blank 64 scaled pixels wide.
std::shared_ptr<GUIWidget> tabFace(const GUIPropertyPage& page, int titleWidth, float delay) {
    const std::string& icon = page.getIcon();
    const std::string& title = page.getTitle();
    if (icon.empty() && title.empty()) return GUIFrame::create(S(64.f), 0);
    auto face = GUIFrame::createAutoSized();
    face->setLayout(GUIFrame::kLayoutHorizontal, S(4.f));
    face->setLayoutAlign(Gui::Units::kCentre);
    if (!icon.empty()) face->addChild(GUILazySprite::create(icon, delay), 0.f, 0);
    if (!title.empty()) {
        auto label = GUILabel::create(title, kTitleFont, titleWidth, 0, false);
        label->setColor(kTitleColour);
        face->addChild(label, 0.f, 0);
    }
    return face;
}

}  // namespace

GUIPropertySheet::GUIPropertySheet(const cocos2d::CCSize& size, bool withCaption, int tabsLeftPadding,
                                   int tabsRightPadding, int captionWidth, int tabsWidth)
    : GUIFrame(size) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignLeft);
    // Counts down as the bars are created: of an inner height of 400, a strip of 50 and a caption
    // of 30 leave 320 for the pages.
    int free = getInnerHeight();

    m_tabs = GUITabPanel::createBig(tabsWidth != 0 ? tabsWidth : getInnerWidth());
    m_tabs->setSidePaddings(tabsLeftPadding, tabsRightPadding);
    // Makes the strip report to onWidgetEvent; without a target here, picking a tab would not
    // change the page.
    m_tabs->setTarget(this, 0);
    // The child count as order stacks the children in the sequence of these calls. The z values
    // are separate and concern drawing: strip (100) over caption (99) over pages (1).
    addChild(m_tabs, 100.f, getChildCount());
    free -= m_tabs->getHeight();

    if (withCaption) {
        m_caption = createTabCaption(captionWidth != 0 ? captionWidth : getInnerWidth(), true);
        addChild(m_caption, 99.f, getChildCount());
        free -= m_caption->getHeight();
    }

    m_content = GUIFrame::create();
    m_content->setHeight(free);
    m_content->setAutoWidth(true);
    m_content->setLayout(kLayoutHorizontal, -2);
    m_content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_pages = GUIFrame::create(getInnerWidth(), free);
    m_content->addChild(m_pages, 0.f, 0);
    addChild(m_content, 1.f, getChildCount());

    if (captionWidth != 0) {
        m_content->setPadding(0, 0, 0, -S(12.f));
        m_content->setHeight(free + S(12.f));
        m_pages->setHeight(free + S(12.f));
    }
}

GUIPropertySheet::~GUIPropertySheet() = default;

std::shared_ptr<GUIPropertySheet> GUIPropertySheet::create(const cocos2d::CCSize& size, bool withCaption,
                                                           int tabsLeftPadding, int tabsRightPadding,
                                                           int captionWidth, int tabsWidth) {
    auto sheet = std::make_shared<GUIPropertySheet>(size, withCaption, tabsLeftPadding, tabsRightPadding,
                                                    captionWidth, tabsWidth);
    sheet->init();
    return sheet;
}

void GUIPropertySheet::setSize(int width, int height) {
    if (width == getWidth() && height == getHeight()) return;
    GUIFrame::setSize(width, height);
    if (!m_tabs || !m_content || !m_pages) return;  // still being built
    m_tabs->setSize(getInnerWidth(), m_tabs->getHeight());
    fitPageArea();
}

// Reads the heights of the strip and the caption but does not choose them, so a caller that
// changes the strip must do so first. Pages that are not current are resized too.
void GUIPropertySheet::fitPageArea() {
    int free = getInnerHeight() - m_tabs->getHeight();
    if (m_caption) {
        m_caption->setSize(getInnerWidth(), m_caption->getHeight());
        free -= m_caption->getHeight();
    }
    m_content->setHeight(free);
    m_pages->setSize(getInnerWidth(), free);
    for (const auto& page : m_pages->getChildren())
        page->setSize(m_pages->getInnerWidth(), m_pages->getInnerHeight());
}

// Starts from the strip's present height, so it can raise the strip but not lower it. With a strip
// of 40, a face of 38 and tab paddings of 4 and 4 need 46, and the page area loses 6.
void GUIPropertySheet::fitTabsToCaptions() {
    if (!m_tabs) return;
    int highest = m_tabs->getHeight();
    for (const auto& tab : m_tabs->getTabs())
        if (const auto& face = tab->getContent())
            highest = std::max(highest, face->getHeight() + tab->getPaddingTop() + tab->getPaddingBottom());
    if (highest <= m_tabs->getHeight()) return;
    // The order matters: fitPageArea measures the strip, so the strip must have its new height by
    // then, and the final layout pass needs all the new heights.
    for (const auto& tab : m_tabs->getTabs()) tab->setHeight(highest);
    m_tabs->setSize(m_tabs->getWidth(), highest);
    fitPageArea();
    updateLayout();
}

void GUIPropertySheet::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                     const UiEventPoint& /*point*/) {
    if (code != GUITabPanel::kUiTabSelected || !m_tabs || sender != m_tabs.get()) return;
    const std::shared_ptr<GUITab>& tab = m_tabs->getSelectedTab();
    // With no selected tab, or a tab whose page is not a GUIPropertyPage, this passes null, which
    // closes the current page and leaves none current.
    setCurrentPage(tab ? std::dynamic_pointer_cast<GUIPropertyPage>(tab->getPage()) : nullptr);
}

// ---- pages -------------------------------------------------------------------------------------

void GUIPropertySheet::addPage(const std::shared_ptr<GUIPropertyPage>& page, int titleWidth,
                               const std::string& tooltip, float delay) {
    if (!page) return;
    insertPage(page, titleWidth, tooltip, delay);
    // While a page is current, further pages are only inserted, so filling the sheet does not
    // switch away from the first one.
    if (!m_currentPage) setCurrentPage(page);
}

void GUIPropertySheet::insertPage(const std::shared_ptr<GUIPropertyPage>& page, int titleWidth,
                                  const std::string& tooltip, float delay) {
    if (!page) return;
    auto tab = GUITab::create(tabFace(*page, titleWidth, delay));
    tab->setName("tab_" + page->getName());
    tab->setPage(page);
    if (!tooltip.empty()) tab->setAltText(tooltip, true);
    m_tabs->insertTab(tab, 0, false, delay);
    m_pages->addChild(page, 0.f, 0);
}

// Differs from insertPage in building a face without an icon, tooltip or delay. The order argument
// goes to the page alone; the tab is inserted with 0.
void GUIPropertySheet::addTab(const std::shared_ptr<GUIPropertyPage>& page, int captionWidth,
                              const std::string& title, int order) {
    if (!page) return;
    auto face = GUIFrame::createAutoSized();
    face->setLayout(GUIFrame::kLayoutHorizontal, S(4.f));
    face->setLayoutAlign(Gui::Units::kCentre);
    auto label = GUILabel::create(title.empty() ? page->getTitle() : title, kTitleFont, captionWidth, 0, false);
    label->setColor(kTitleColour);
    face->addChild(label, 0.f, 0);
    auto tab = GUITab::create(face);
    tab->setName("tab_" + page->getName());
    tab->setPage(page);
    m_tabs->insertTab(tab, 0, false, 0.f);
    m_pages->addChild(page, 0.f, order);
}

void GUIPropertySheet::setCurrentPage(const std::shared_ptr<GUIPropertyPage>& page) {
    // Picking the current page again runs no hooks. Reopening it after hideCurrentPage therefore
    // goes through showCurrentPage.
    if (page == m_currentPage) return;
    if (m_currentPage) {
        // The local copy keeps the page alive through its own hook and close, even if the hook
        // makes the sheet drop it. m_currentPage still names the old page during both calls.
        std::shared_ptr<GUIPropertyPage> old = m_currentPage;
        old->onPageHidden();
        old->close();
        m_currentPage.reset();
    }
    m_currentPage = page;
    if (!m_currentPage) return;
    std::shared_ptr<GUIPropertyPage> current = m_currentPage;
    // The page gets its size before onPageShown, so the hook can already lay out against the final
    // dimensions. By then getCurrentPage returns the new page.
    current->setSize(m_pages->getInnerWidth(), m_pages->getInnerHeight());
    current->onPageShown();
    current->open();
}

// selectPage and showTabHint hand this index to the strip as a tab index, which is right only
// while the pages and tabs are in the same order.
int GUIPropertySheet::indexOfPage(const std::shared_ptr<GUIPropertyPage>& page) const {
    if (!page) return -1;
    const auto& pages = m_pages->getChildren();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return static_cast<int>(i);
    return -1;
}

void GUIPropertySheet::selectPage(const std::shared_ptr<GUIPropertyPage>& page) {
    const int index = indexOfPage(page);
    if (index < 0) return;
    // The page becomes current before its tab is selected, so if the strip reports that selection
    // back, setCurrentPage finds nothing to change and the hooks do not run twice.
    setCurrentPage(page);
    m_tabs->selectTab(index, false);
}

void GUIPropertySheet::showCurrentPage() {
    if (m_currentPage) {
        // Calls the hook and open directly, because setCurrentPage would return at once for a page
        // that is already current.
        std::shared_ptr<GUIPropertyPage> current = m_currentPage;
        current->onPageShown();
        current->open();
        return;
    }
    if (m_tabs->getTabCount() == 0) return;
    std::shared_ptr<GUITab> first = m_tabs->getTab(0);
    if (first) setCurrentPage(std::dynamic_pointer_cast<GUIPropertyPage>(first->getPage()));
}

void GUIPropertySheet::hideCurrentPage() {
    // m_currentPage is kept on purpose of the pairing with showCurrentPage, which reopens the same
    // page.
    if (!m_currentPage) return;
    std::shared_ptr<GUIPropertyPage> current = m_currentPage;
    current->onPageHidden();
    current->close();
}

std::shared_ptr<GUIPropertyPage> GUIPropertySheet::getPage(int index) const {
    // Looks the page up through the strip, so the index is a tab index. The result is also null
    // when the tab's page is of another type.
    if (index < 0 || index >= m_tabs->getTabCount()) return nullptr;
    std::shared_ptr<GUITab> tab = m_tabs->getTab(index);
    return tab ? std::dynamic_pointer_cast<GUIPropertyPage>(tab->getPage()) : nullptr;
}

int GUIPropertySheet::getPageCount() const {
    return m_tabs->getTabCount();
}

std::shared_ptr<GUITab> GUIPropertySheet::findTab(const std::shared_ptr<GUIPropertyPage>& page) const {
    if (!page) return nullptr;
    for (const auto& tab : m_tabs->getTabs())
        if (tab->getPage() == page) return tab;
    return nullptr;
}

void GUIPropertySheet::removePage(const std::shared_ptr<GUIPropertyPage>& page) {
    // A null or unknown page yields no tab, and the method ends before either container is
    // touched.
    std::shared_ptr<GUITab> tab = findTab(page);
    if (!tab) return;
    m_pages->removeChild(page, false);
    m_tabs->removeTab(tab);
    // Tabs and pages keep their common order: numbering the tabs again makes tab i hold page i.
    m_tabs->renumberTabs();
    if (page != m_currentPage) return;
    // Dropping the page first keeps setCurrentPage from running the hide hook and close on a page
    // already removed. With A, B and C and B current, removing B leaves A and C and selects A.
    m_currentPage.reset();
    if (m_pages->getChildCount() > 0)
        selectPage(std::dynamic_pointer_cast<GUIPropertyPage>(m_pages->getChildAt(0)));
}

void GUIPropertySheet::clear() {
    m_tabs->clearTabs();
    m_pages->removeAllChildren(false);
    // With no current page left, the next addPage shows its page at once again.
    m_currentPage.reset();
}

void GUIPropertySheet::setTabsPadding(int left, int right) {
    m_tabs->setSidePaddings(left, right);
}

void GUIPropertySheet::bringPagesToFront() {
    bringToFront(m_content);
}

void GUIPropertySheet::showTabHint(const std::shared_ptr<GUIPropertyPage>& page, bool direction) {
    const int index = indexOfPage(page);
    if (index >= 0) m_tabs->showHint(index, direction);
}

void GUIPropertySheet::hideTabHint() {
    m_tabs->hideHint();
}
