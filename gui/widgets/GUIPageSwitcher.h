#pragma once
// Shows one property page at a time and lets a single-choice list choose it: each added page gets
// an entry, and choosing an entry shows its page. The switcher holds the list weakly (it is the
// list's target) and never opens or closes pages: a page shown here must be open already. A page
// that holds a switcher forwards its own hooks to notifyShown and notifyHidden. Main thread only.

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class GUIOptionItem;
class GUIOptions;
class GUIPropertyPage;

class GUIPageSwitcher : public GUIFrame {
public:
    /// lightStyle: the look asked of the list's entries.
    GUIPageSwitcher(int width, int height, const std::shared_ptr<GUIOptions>& options, bool lightStyle);
    ~GUIPageSwitcher() override;

    static std::shared_ptr<GUIPageSwitcher> create(int width, int height,
                                                   const std::shared_ptr<GUIOptions>& options,
                                                   bool lightStyle);

    /// The list's choice shows the chosen entry's page.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Each page once; the first page added is shown.
    void addPage(const std::shared_ptr<GUIPropertyPage>& page);
    /// Replaces the shown page (hooks: the old page's onPageHidden, the new page's onPageShown);
    /// selectOption: the list shows the choice without telling the switcher.
    void showPage(const std::shared_ptr<GUIPropertyPage>& page, bool selectOption);
    /// Empty when the list is gone or no entry stands for the page.
    std::shared_ptr<GUIOptionItem> findOption(const std::shared_ptr<GUIPropertyPage>& page) const;
    void notifyShown();
    void notifyHidden();
    void showHint(const std::shared_ptr<GUIPropertyPage>& page);
    void hideHint();

    const std::shared_ptr<GUIPropertyPage>& getCurrentPage() const { return m_currentPage; }
    const std::vector<std::shared_ptr<GUIPropertyPage>>& getPageList() const { return m_pages; }

private:
    std::shared_ptr<GUIPropertyPage> m_currentPage;
    std::vector<std::shared_ptr<GUIPropertyPage>> m_pages;
    bool m_lightStyle;
    std::weak_ptr<GUIOptions> m_options;
};
