/*
 * Stores the tab's icon and title with the owner's object, and closes the page at once so that it
 * starts out hidden.
 */
#include "gui/widgets/GUIPropertyPage.h"

#include <utility>

GUIPropertyPage::GUIPropertyPage(const std::string& icon, const std::string& title,
                                 std::shared_ptr<void> data)
    : m_icon(icon), m_title(title), m_data(std::move(data)) {
    close();
}

GUIPropertyPage::~GUIPropertyPage() = default;
