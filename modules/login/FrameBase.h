#pragma once
// The page host: the one interface through which the login pages send account requests, change
// pages and read the sign-in state they share. The login frame implements it.

#include <string>
#include <utility>

#include <boost/optional.hpp>

namespace Varnok::Login {
class Account;
}

namespace Modules::Login::Detail {

class FrameBase {
public:
    virtual ~FrameBase() = default;

    /// The device language is exactly "ru".
    virtual bool isRussianLanguage() = 0;
    virtual void sendLoginRequest(const std::string& email, const std::string& password) = 0;
    virtual void sendEnterRequest(const std::string& shardCode) = 0;
    virtual void sendEnterUserRequest(int userId, const std::string& shardCode) = 0;
    virtual void sendAdminEnterRequest(const std::string& nick, const std::string& login,
                                       const std::string& password, const std::string& shardCode) = 0;
    virtual void sendCreateUserRequest(const std::string& nick, int kind, int gender,
                                       const std::string& shardCode) = 0;
    virtual void sendCreateAccountRequest(const std::string& email, const std::string& password,
                                          const std::string& shardCode) = 0;
    virtual void sendCreateGuestRequest(int kind, int gender, const std::string& shardCode) = 0;
    virtual void sendRegisterGuestRequest(const std::string& nick, const std::string& email,
                                          const std::string& password, const std::string& shardCode) = 0;
    virtual void sendMergeAccountRequest(const std::string& email, const std::string& password,
                                         const std::string& shardCode) = 0;
    virtual void sendGetUsersRequest(const std::string& email, const std::string& password,
                                     const std::string& shardCode) = 0;
    virtual void sendChangePasswordRequest(const std::string& oldPassword, const std::string& newPassword,
                                           const std::string& shardCode) = 0;
    virtual void sendGetResetCodeRequest(const std::string& email, const std::string& shardCode) = 0;
    virtual void sendConfirmResetCodeRequest(const std::string& resetCode, const std::string& newPassword,
                                             const std::string& shardCode) = 0;
    virtual void showAuthenticationPage(bool savedLoginFailed) = 0;
    virtual void start(bool hidePage) = 0;
    virtual void showUsersPage() = 0;
    virtual void showKindSelectPage() = 0;
    virtual void createCharacter() = 0;
    virtual void showCreateAccountPage() = 0;
    virtual void showGuestKindSelectPage() = 0;
    virtual void showGuestPage() = 0;
    virtual void showGuestRegistrationPage() = 0;
    virtual void showShardsPage() = 0;
    virtual void showGetResetPage() = 0;
    virtual void showConfirmResetPage() = 0;
    virtual void showManagePage() = 0;
    virtual void showGameSettingsPage() = 0;
    virtual void showMergePage() = 0;
    virtual bool goBack() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void logout() = 0;
    virtual void showServerError(const boost::optional<std::string>& message) = 0;
    virtual Varnok::Login::Account& getAccount() = 0;
    virtual void setAccount(const Varnok::Login::Account& account) = 0;
    virtual bool isShardTest() = 0;
    virtual bool setShardTest(bool on) = 0;
    /// Inner width and height of the page area.
    virtual std::pair<float, float> getPageSize() = 0;
    virtual const std::string& getShardCode() const = 0;
    virtual void setShardCode(const std::string& code) = 0;
    virtual const std::string& getUserNick() const = 0;
    virtual void setUserNick(const std::string& nick) = 0;
    virtual const std::string& getRegistrationEmail() const = 0;
    virtual void setRegistrationEmail(const std::string& email) = 0;
    virtual const std::string& getRegistrationPassword() const = 0;
    virtual void setRegistrationPassword(const std::string& password) = 0;
    virtual int getKind() const = 0;
    virtual void setKind(int kind) = 0;
    virtual int getGender() const = 0;
    virtual void setGender(int gender) = 0;
    virtual bool isGuestMode() const = 0;
    virtual void setGuestMode(bool on) = 0;
    virtual void setMergePassword(const std::string& password) = 0;
};

}  // namespace Modules::Login::Detail
