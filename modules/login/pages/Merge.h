#pragma once
// The login page "Объединение аккаунтов".

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"
#include "protocol/account/Account.h"

namespace Modules::Login::Page::Merge {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    /// The accounts to merge: the signed-in one and the other one with its password and characters.
    void setAccounts(const Varnok::Login::Account& account, const std::string& email,
                     const std::string& password, const AmfLongMap<Varnok::Login::User>& users);

    const std::string& getOtherEmail() const { return m_email; }
    const std::string& getOtherPassword() const { return m_password; }
    std::size_t getOtherUserCount() const { return m_userCount; }
    const std::string& getAccountEmail() const { return m_accountEmail; }

private:
    std::string m_accountEmail;
    std::string m_email;
    std::string m_password;
    std::size_t m_userCount = 0;
};

}  // namespace Modules::Login::Page::Merge
