#pragma once
// The login page "Управление персонажем": the guest's trial character, entering the game with
// it, registering, or leaving the guest account.

#include <cstddef>
#include <string>

#include "modules/login/pages/PageBase.h"

class PropertyBag;
namespace Varnok::Login {
class Account;
}

namespace Modules::Login::Page {

/// The account's trial character: the first character in key order flagged as a guest's
/// (flags bit 7), else the first character; null when the account has none.
const PropertyBag* findTrialCharacter(const Varnok::Login::Account& account);

namespace Guest {

class Frame : public PageBase {
public:
    explicit Frame(Detail::FrameBase* host);
    ~Frame() override;
    /// Builds the page again from the current account.
    void setupWidgets();
    /// The exit question ("Выход").
    void confirmExit();
    void relayout() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    int getSetupCount() const { return m_setups; }
    const std::string& getCharacterShardCode() const { return m_characterShardCode; }
    const std::string& getCharacterNick() const { return m_characterNick; }
    const std::string& getShardName() const { return m_shardName; }

private:
    std::string m_characterShardCode;
    int m_setups = 0;
    std::string m_characterNick;
    std::string m_shardName;
};

}  // namespace Guest
}  // namespace Modules::Login::Page
