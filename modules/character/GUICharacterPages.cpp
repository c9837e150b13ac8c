/*
 * Prefixes a page's icon name with the icon folder and reports to the host through setPageKind()
 * on each showing, doing nothing when the host is null.
 */
#include "modules/character/GUICharacterPages.h"

#include "modules/character/GUIUserInfoInterface.h"

namespace {
const std::string kIconDir = "static/data/gui/icons/";
}

GUICharacterLeastPage::GUICharacterLeastPage(const std::string& icon, GUIUserInfoInterface* host, int kind,
                                             bool module, bool compare)
    : GUIPropertyPage(kIconDir + icon, "", nullptr), m_host(host), m_kind(kind), m_module(module), m_compare(compare) {}

void GUICharacterLeastPage::onPageShown() {
    if (m_host) m_host->setPageKind(m_kind, true, false);
}

