#pragma once
// A tabbed set of pages: a big tab strip, an optional caption bar under it and the page area.
// Each added page gets a tab with its icon and title (tab i holds page i), and one page, the
// current one, is open at a time. The owning window calls showCurrentPage from its onOpen and
// hideCurrentPage from its onClose; the sheet runs the page hooks around opening and closing the
// pages. It sends no UI events: owners learn of page changes through the hooks. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIPropertyPage;
class GUITab;
class GUITabPanel;

class GUIPropertySheet : public GUIFrame {
public:
    /// captionWidth and tabsWidth 0: the inner width. A caption width other than 0 lets the page
    /// area reach 12 scaled pixels up under the caption bar.
    GUIPropertySheet(const cocos2d::CCSize& size, bool withCaption, int tabsLeftPadding, int tabsRightPadding,
                     int captionWidth, int tabsWidth);
    ~GUIPropertySheet() override;

    static std::shared_ptr<GUIPropertySheet> create(const cocos2d::CCSize& size, bool withCaption,
                                                    int tabsLeftPadding, int tabsRightPadding,
                                                    int captionWidth, int tabsWidth);

    /// Resizes the strip, the caption bar, the page area and every page.
    void setSize(int width, int height) override;
    /// A tab picked by the player shows its page.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Appends a tab and the page; the first page added becomes current and is shown at once.
    /// titleWidth 0: the title's own width. The tab's faces are applied after delay seconds.
    void addPage(const std::shared_ptr<GUIPropertyPage>& page, int titleWidth, const std::string& tooltip,
                 float delay);
    /// Appends a tab and the page like addPage, but no page becomes current: the first
    /// showCurrentPage shows the first tab's page.
    void insertPage(const std::shared_ptr<GUIPropertyPage>& page, int titleWidth, const std::string& tooltip,
                    float delay);
    /// Appends the page and its tab without showing anything or making it current. The caption is
    /// the title (the page's own when empty) in the tab font at the width; order is the page's
    /// child order among the pages.
    void addTab(const std::shared_ptr<GUIPropertyPage>& page, int captionWidth, const std::string& title, int order);
    /// Makes the page current and selects its tab; nothing for an unknown page.
    void selectPage(const std::shared_ptr<GUIPropertyPage>& page);
    /// Runs the current page's onPageShown and opens it; without one, shows the first tab's page.
    void showCurrentPage();
    /// Runs the current page's onPageHidden and closes it; it stays current.
    void hideCurrentPage();
    /// Empty outside 0 .. count - 1.
    std::shared_ptr<GUIPropertyPage> getPage(int index) const;
    int getPageCount() const;
    std::shared_ptr<GUITab> findTab(const std::shared_ptr<GUIPropertyPage>& page) const;
    /// Removes the page and its tab; the others keep their order and tab i holds page i again.
    /// A removed current page is dropped without hooks and the first remaining page is selected.
    void removePage(const std::shared_ptr<GUIPropertyPage>& page);
    /// Removes every tab and page and forgets the current page, without hooks.
    void clear();
    void setTabsPadding(int left, int right);
    /// Draws the page area over the tab strip and the caption bar.
    void bringPagesToFront();
    /// Makes the tabs and the strip as high as the highest tab caption (one wrapped to two lines
    /// in a narrow tab) where that is higher than the tab faces; the page area gives up the height.
    void fitTabsToCaptions();
    void showTabHint(const std::shared_ptr<GUIPropertyPage>& page, bool direction);
    void hideTabHint();

    const std::shared_ptr<GUIPropertyPage>& getCurrentPage() const { return m_currentPage; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrame>& getPages() const { return m_pages; }
    const std::shared_ptr<GUIFrame>& getCaption() const { return m_caption; }

private:
    void setCurrentPage(const std::shared_ptr<GUIPropertyPage>& page);
    /// The page's index among the pages, or -1.
    int indexOfPage(const std::shared_ptr<GUIPropertyPage>& page) const;

    /// Sizes the page area to what the strip and the caption bar leave of the inner height.
    void fitPageArea();

    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIPropertyPage> m_currentPage;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_pages;
    std::shared_ptr<GUIFrame> m_caption;
};
