/*
 * Pages and entries are tied by the entry's data pointer: addPage stores the page there,
 * onWidgetEvent reads it back and findOption searches by it. Control runs both ways. A click
 * changes the list, whose event ends in showPage without touching the list again; a caller's
 * showPage with selectOption updates the list silently, so no event comes back. The list is locked
 * afresh for each use, and pages can still be shown after it is gone.
 */
#include "gui/widgets/GUIPageSwitcher.h"

#include <algorithm>

#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIOptions.h"
#include "gui/widgets/GUIPropertyPage.h"

GUIPageSwitcher::GUIPageSwitcher(int width, int height, const std::shared_ptr<GUIOptions>& options,
                                 bool lightStyle)
    : GUIFrame(width, height), m_lightStyle(lightStyle), m_options(options) {
    if (options) options->setTarget(this, 0);
}

GUIPageSwitcher::~GUIPageSwitcher() = default;

std::shared_ptr<GUIPageSwitcher> GUIPageSwitcher::create(int width, int height,
                                                         const std::shared_ptr<GUIOptions>& options,
                                                         bool lightStyle) {
    auto switcher = std::make_shared<GUIPageSwitcher>(width, height, options, lightStyle);
    switcher->init();
    return switcher;
}

void GUIPageSwitcher::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                    const UiEventPoint& /*point*/) {
    if (code != GUIOptions::kUiSelectionChanged) return;
    std::shared_ptr<GUIOptions> options = m_options.lock();
    if (!options || sender != options.get()) return;
    // With nothing selected the shown page stays. An entry whose data is not a property page casts
    // to null, which takes the shown page away.
    if (std::shared_ptr<GUIOptionItem> chosen = options->getSelected())
        showPage(std::dynamic_pointer_cast<GUIPropertyPage>(chosen->getData()), false);
}

void GUIPageSwitcher::addPage(const std::shared_ptr<GUIPropertyPage>& page) {
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) return;
    m_pages.push_back(page);
    if (std::shared_ptr<GUIOptions> options = m_options.lock()) {
        if (std::shared_ptr<GUIOptionItem> entry =
                options->createItem(page->getTitle(), page->getIcon(), m_lightStyle))
            entry->setData(page);
    }
    // Done directly rather than left to the list's event, so the first page appears even when the
    // list is gone.
    if (!m_currentPage) showPage(page, false);
}

void GUIPageSwitcher::showPage(const std::shared_ptr<GUIPropertyPage>& page, bool selectOption) {
    if (page == m_currentPage) return;
    if (m_currentPage) {
        // The local copy keeps the page alive through its hook and its removal, whatever the hook
        // does to the members.
        std::shared_ptr<GUIPropertyPage> old = m_currentPage;
        old->onPageHidden();
        removeChild(old, false);
    }
    m_currentPage = page;
    if (m_currentPage) {
        std::shared_ptr<GUIPropertyPage> current = m_currentPage;
        // The page has its size and its parent before onPageShown, so the hook can measure and lay
        // out.
        current->setSize(getWidth(), getHeight());
        addChild(current, 0.f, 0);
        current->onPageShown();
    }
    std::shared_ptr<GUIOptions> options = m_options.lock();
    if (selectOption && options && page) {
        if (std::shared_ptr<GUIOptionItem> entry = findOption(page)) options->select(entry, true);
    }
}

std::shared_ptr<GUIOptionItem> GUIPageSwitcher::findOption(
    const std::shared_ptr<GUIPropertyPage>& page) const {
    std::shared_ptr<GUIOptions> options = m_options.lock();
    if (!options) return nullptr;
    for (int i = 0; i < options->getCount(); ++i) {
        std::shared_ptr<GUIOptionItem> entry = options->getItemAt(i);
        if (entry && entry->getData() == page) return entry;
    }
    return nullptr;
}

void GUIPageSwitcher::notifyShown() {
    // Runs the hook only: the page is neither attached nor removed here, unlike in showPage.
    if (std::shared_ptr<GUIPropertyPage> current = m_currentPage) current->onPageShown();
}

void GUIPageSwitcher::notifyHidden() {
    if (std::shared_ptr<GUIPropertyPage> current = m_currentPage) current->onPageHidden();
}

void GUIPageSwitcher::showHint(const std::shared_ptr<GUIPropertyPage>& page) {
    if (std::shared_ptr<GUIOptions> options = m_options.lock()) options->showHint(findOption(page));
}

void GUIPageSwitcher::hideHint() {
    if (std::shared_ptr<GUIOptions> options = m_options.lock()) options->hideHint();
}
