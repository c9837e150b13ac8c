#include "modules/login/pages/Merge.h"

#include "engine/platform/Platform.h"

namespace Modules::Login::Page::Merge {

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Объединение аккаунтов")) {}

void Frame::setAccounts(const Varnok::Login::Account& account, const std::string& email,
                        const std::string& password, const AmfLongMap<Varnok::Login::User>& users) {
    m_accountEmail = account.email;
    m_email = email;
    m_password = password;
    m_userCount = users.size();
}

}  // namespace Modules::Login::Page::Merge
