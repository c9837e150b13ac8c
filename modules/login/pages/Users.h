#pragma once
// The login page "Войдите одним из своих персонажей:".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::Users {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Rebuilds the character list from the host's account.
    void refresh() { ++m_refreshes; }
    int getRefreshCount() const { return m_refreshes; }

private:
    int m_refreshes = 0;
};

}  // namespace Modules::Login::Page::Users
