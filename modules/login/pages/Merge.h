#pragma once
// The login page "Объединение аккаунтов": the characters of a second account are moved into the
// signed-in one, which the page explains before it sends the request.

#include <cstddef>
#include <memory>
#include <string>

#include "modules/login/pages/PageBase.h"
#include "protocol/account/Account.h"

class GUICustomRichTextView;

namespace Modules::Login::Page::Users {
class ListPanel;
}

namespace Modules::Login::Page::Merge {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);

    /// Builds the widgets once.
    void build();
    /// The base sizing, then the list takes the free height.
    void relayout() override;

    /// The signed-in account's e-mail, the second account's e-mail, its password and characters.
    void setAccounts(const std::string& accountEmail, const std::string& email, const std::string& password,
                     const AmfLongMap<Varnok::Login::User>& users);
    void setAccounts(const Varnok::Login::Account& account, const std::string& email,
                     const std::string& password, const AmfLongMap<Varnok::Login::User>& users);
    /// "Далее": the merge request for the second account.
    void merge();

    const std::string& getOtherEmail() const { return m_email; }
    const std::string& getOtherPassword() const { return m_password; }
    std::size_t getOtherUserCount() const { return m_userCount; }
    const std::string& getAccountEmail() const { return m_accountEmail; }
    const std::shared_ptr<GUICustomRichTextView>& getTextView() const { return m_textView; }
    const std::shared_ptr<Users::ListPanel>& getListPanel() const { return m_listPanel; }
    /// The markup shown for the two accounts.
    const std::string& getText() const { return m_text; }

private:
    std::shared_ptr<GUICustomRichTextView> m_textView;
    std::shared_ptr<Users::ListPanel> m_listPanel;
    std::string m_email;
    std::string m_password;  // serves the request only: never shown, logged or written
    std::string m_accountEmail;
    std::string m_text;
    std::size_t m_userCount = 0;
};

}  // namespace Modules::Login::Page::Merge
