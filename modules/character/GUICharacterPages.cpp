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

GUIMountPage::GUIMountPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUICharacterLeastPage("tabMounts.png", host, UserInfoPageKind::kNoMounts, module, compare) {}

GUIDragonformPage::GUIDragonformPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUICharacterLeastPage("tabNefelim.png", host, UserInfoPageKind::kDragonform, module, compare) {}

GUIGiftsPage::GUIGiftsPage(GUIUserInfoInterface* host, bool module)
    : GUICharacterLeastPage("tabGiftsBox.png", host, UserInfoPageKind::kGifts, module, false) {}
