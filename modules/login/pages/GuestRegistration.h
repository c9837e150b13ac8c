#pragma once
// The login page "Новый аккаунт".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::GuestRegistration {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// Builds the page's widgets for the guest's registration.
    void setupWidgets() { ++m_setups; }
    int getSetupCount() const { return m_setups; }

private:
    int m_setups = 0;
};

}  // namespace Modules::Login::Page::GuestRegistration
