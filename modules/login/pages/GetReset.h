#pragma once
// The login page "Восстановление пароля".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

namespace Modules::Login::Page::GetReset {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// The e-mail typed on the page.
    const std::string& getEmail() const { return m_email; }
    void setEmail(const std::string& email) { m_email = email; }

private:
    std::string m_email;
};

}  // namespace Modules::Login::Page::GetReset
