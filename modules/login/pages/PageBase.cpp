/*
 * Gives a login page its column layout and the size of the host's page area.
 */
#include "modules/login/pages/PageBase.h"

#include "modules/login/FrameBase.h"

namespace Modules::Login::Page {

PageBase::PageBase(Detail::FrameBase* host, std::string title) : m_host(host), m_title(std::move(title)) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    // Inside this constructor the call runs PageBase's own version, never a derived override.
    relayout();
}

void PageBase::relayout() {
    // Without a host the size stays unchanged.
    if (!m_host) return;
    const auto size = m_host->getPageSize();
    setSize(static_cast<int>(size.first), static_cast<int>(size.second));
}

}  // namespace Modules::Login::Page
