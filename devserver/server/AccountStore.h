#pragma once
// The development server's accounts and characters, kept in "accounts.amf". Passwords are kept
// as PBKDF2-HMAC-SHA256 hashes with their salt and iteration count; cookies and reset codes
// only as SHA-256 digests. Not thread-safe: the server's one state lock guards it.

#include "core/amf/Amf.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::devserver {

struct Account {
    int id = 0;
    std::string email;  // empty for a guest
    std::string salt;   // hex
    std::string hash;   // hex
    int iterations = 0;
    std::vector<int> uids;
};

struct Character {
    int uid = 0;
    int accountId = 0;
    std::string nick;
    int kind = 1;
    int gender = 1;
    int level = 1;
    int exp = 0;
    int gameMoney = 0;
    int realMoney = 0;
    int areaId = 0;
    core::Amf items;  // item id -> item record
    int activeQuest = 0;
    std::map<std::string, std::string> customData;
    core::Amf autoUseItemTpls = core::Amf(core::AmfKind::Array);  // entry key -> item template id
    double loginTime = 0;
};

/// A password as kept: PBKDF2-HMAC-SHA256 with its salt and iteration count (empty: none).
struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

/// A cookie or reset code, by the digest of its text.
struct Token {
    int owner = 0;  // account id (account cookies, reset codes) or uid (user cookies)
    double expires = 0;
    int wrongTries = 0;
};

class AccountStore {
public:
    static constexpr int kIterations = 100000;
    static constexpr double kCookieLifetime = 30 * 86400.0;
    static constexpr double kResetCodeLifetime = 30 * 60.0;
    static constexpr int kResetCodeTries = 5;

    /// Reads the file; a missing file gives an empty store. False (with a reason) when it
    /// exists and cannot be read as a store.
    bool load(const std::string& path, std::string& error);
    /// Writes the file atomically, owner-only. False when it cannot be written.
    bool save() const;

    /// The slow parts, safe to run without the state lock.
    static PasswordHash hashPassword(const std::string& password);
    static bool matches(const PasswordHash& stored, const std::string& password);

    Account& createAccount(const std::string& email, const PasswordHash& password);
    static void setPassword(Account& account, const PasswordHash& password);
    static PasswordHash passwordOf(const Account& account);
    Character& createCharacter(Account& account, const std::string& nick, int kind, int gender, double now);

    Account* accountById(int id);
    Account* accountByEmail(const std::string& lowerEmail);
    Character* character(int uid);
    /// True when another character (not `except`) has this nick, compared in upper case.
    bool nickTaken(const std::string& nick, int except = 0) const;

    /// A new random token, stored by digest in the table; returns its text.
    std::string issueAccountCookie(int accountId, double now);
    std::string issueUserCookie(int uid, double now);
    std::string issueResetCode(int accountId, double now);
    /// The owner of a live token, or 0.
    int accountOfCookie(const std::string& text, double now);
    int uidOfCookie(const std::string& text, double now);
    /// The account of a live reset code, which ends with this use; 0 for a wrong code, which
    /// counts as a wrong try against every live code.
    int useResetCode(const std::string& text, double now);
    /// Ends every cookie of the account and of its characters.
    void endSessions(int accountId);

    const std::map<int, Character>& characters() const { return m_characters; }

private:
    core::Amf toAmf() const;

    std::string m_path;
    int m_nextAccount = 1;
    int m_nextUid = 1001;
    std::map<int, Account> m_accounts;
    std::map<int, Character> m_characters;
    std::map<std::string, Token> m_accountCookies;
    std::map<std::string, Token> m_userCookies;
    std::map<std::string, Token> m_resetCodes;
};

}  // namespace qm::devserver
