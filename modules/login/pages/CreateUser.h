#pragma once
// The login page "Новый персонаж".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::CreateUser {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Builds the page's widgets for the character being created.
    void setupWidgets() { ++m_setups; }
    int getSetupCount() const { return m_setups; }

private:
    int m_setups = 0;
};

}  // namespace Modules::Login::Page::CreateUser
