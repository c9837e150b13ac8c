#pragma once
// The account endpoint "/auth.php?action=A&output=amf": one AMF3 object with "status" for
// every request. Runs under the server's state lock.

#include "core/amf/Amf.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/MinuteShares.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qm::devserver {

class AuctionHouse;
class ClanStore;
struct SessionState;

/// The Russian texts the client shows unchanged.
namespace text {
extern const char* const kBadCredentials;
extern const char* const kEmailTaken;
extern const char* const kBadEmail;
extern const char* const kBadPassword;
extern const char* const kNickTaken;
extern const char* const kTooManyCharacters;
extern const char* const kTooManyGuests;
extern const char* const kTooManyAccounts;
extern const char* const kAccountsTooFast;
extern const char* const kTooManyCharactersInAll;
extern const char* const kBadNick;
extern const char* const kNickWithoutLetter;
extern const char* const kNickScripts;
extern const char* const kBadKind;
extern const char* const kBadGender;
extern const char* const kNoSession;
extern const char* const kNoCharacter;
extern const char* const kForeignCharacter;
extern const char* const kBadResetCode;
extern const char* const kResetCodesTooFast;
extern const char* const kNotGuest;
extern const char* const kStoreFailed;
extern const char* const kUnsupportedAction;  // followed by the action
}  // namespace text

struct EndpointSettings {
    std::string lang = "ru";
    int httpsPort = 0;
    int tcpPort = 0;
    double configStamp = 0;
    std::string shardCode = "local";
};

class AccountEndpoint {
public:
    /// Makes an entry key and a channel for the character: {key, channel}.
    using EntryIssuer = std::function<std::pair<std::string, std::string>(int uid)>;
    /// Appends one line "<e-mail> <code>" to the outbox; false when it cannot.
    using Outbox = std::function<bool(const std::string& line)>;

    AccountEndpoint(AccountStore& store, EndpointSettings settings, EntryIssuer issuer, Outbox outbox);

    /// The characters one account may hold; "createUser" past it is refused.
    static constexpr std::size_t kCharactersPerAccount = 10;
    /// The player accounts (with an e-mail) the store may hold, and the ones the whole double makes
    /// (a guest's registration among them) within kAccountWindowSeconds; past either the request
    /// is refused, as a player account is never removed. The bound takes a day of the window's
    /// accounts to fill (an account costs about 1 KB of memory and 0.4 KB of store). The
    /// characters of every account together: a character costs about 42 KB of memory and 4.3 KB of
    /// store, so the bound keeps a full store near 1 GB of memory.
    static constexpr std::size_t kAccountsPerWindow = 60;
    static constexpr double kAccountWindowSeconds = 60;
    static constexpr std::size_t kPlayerAccounts = kAccountsPerWindow * 24 * 60;
    static constexpr std::size_t kCharactersInAll = 20000;
    void setPlayerAccountsBound(std::size_t bound) { m_playerAccounts = bound; }
    void setAccountsPerWindow(std::size_t count) {
        m_accountsPerWindow = count;
        m_accountShares.setPerWindow(count);
    }
    /// The window's accounts and guests are shared out between the connections that ask
    /// (MinuteShares): a connection makes at most kAccountsPerConnection accounts and
    /// kGuestsPerConnection guests a window, and at most its fair share of the window's places (the
    /// places divided among the connections that asked within the window); one refused more than
    /// MinuteShares::kFreeRefusals times within the window is refused until those age out.
    static constexpr std::size_t kAccountsPerConnection = 5;
    void setCharactersBound(std::size_t bound) { m_charactersInAll = bound; }
    /// The guest accounts the store may hold (by default), the guests the whole double makes within
    /// kGuestWindowSeconds before each new one has to take an old one's place, and the guests one
    /// connection may make in that time (past it, that connection is refused).
    static constexpr std::size_t kGuestAccounts = 500;
    static constexpr std::size_t kGuestsPerWindow = 100;
    static constexpr int kGuestsPerConnection = 5;
    static constexpr double kGuestWindowSeconds = 60;
    void setGuestAccountsBound(std::size_t bound) { m_guestAccounts = bound; }
    /// The reset codes one e-mail's account gets within kResetWindowSeconds (shortened by
    /// --clock_scale); past them "getResetPasswordCode" is refused and sends nothing. The account
    /// keeps its newest AccountStore::kResetCodesKept codes, so the count is read off them.
    static constexpr std::size_t kResetCodesPerWindow = 3;
    static constexpr double kResetWindowSeconds = 60;
    static_assert(kResetCodesPerWindow <= AccountStore::kResetCodesKept,
                  "the window's codes are among the kept");
    void setResetWindowSeconds(double seconds) { m_resetWindowSeconds = seconds; }
    void setGuestsPerWindow(std::size_t count) {
        m_guestsPerWindow = count;
        m_guestShares.setPerWindow(count);
    }
    /// Past the guests' bound or window, or the characters in all, room is made in the change that
    /// makes the new account or character: a guest none of whose characters played
    /// (AccountStore::played) and that is not in use goes, the one whose last activity (made,
    /// signed in) is oldest. A guest whose newest character has not entered the game yet stays
    /// for kGraceSeconds after it was made, so that a newcomer whose client is still loading is
    /// never the one to go. With none to go, the action is refused. A player account never goes.
    static constexpr double kGraceSeconds = 60;
    void setGraceSeconds(double seconds) { m_graceSeconds = seconds; }
    /// Whether an account is in use (signed in, or holding what others or the game keep for
    /// it), so that it is never removed. Unset: none is.
    using InUse = std::function<bool(const Account& account, double now)>;
    void setInUse(InUse inUse) { m_inUse = std::move(inUse); }
    /// The log's note of the last request (a bound held by players who played, with the option
    /// that raises it); empty for none.
    const std::string& note() const { return m_note; }

    /// Answers one request: the action, the decoded form and the Cookie header. Called with
    /// the state lock held through `lock`, which is let go only while a password is hashed. All or
    /// nothing: a reply that reports a change comes after the accounts the action changed are on
    /// disk; a refused action, or one whose save fails, leaves memory and disk as they were.
    /// `client` names the connection the request came on (0: none), for the per-client rates.
    core::Amf handle(const std::string& action, const std::vector<std::pair<std::string, std::string>>& form,
                     const std::string& cookieHeader, double now, std::unique_lock<std::mutex>& lock,
                     int client = 0);

    /// Input rules, shared with the tests.
    static bool validEmail(const std::string& trimmedLower);
    static bool validPassword(const std::string& password);
    static bool validNick(const std::string& nick);
    /// The refusal of a new nick by the rules above, its drawn letter and its drawn length (null:
    /// none): at most 16 characters, at least kNickDrawnMinimum of them drawn (nickDrawnLength).
    static constexpr std::size_t kNickDrawnMinimum = 3;
    static const char* nickRefusal(const std::string& nick);

private:
    core::Amf act(const std::string& action, const std::vector<std::pair<std::string, std::string>>& form,
                  const std::string& cookieHeader, double now, std::unique_lock<std::mutex>& lock);
    core::Amf loginReply(const Account& account, double now);
    core::Amf enterReply(const Account& account, const Character& character, double now,
                         bool withAccountCookie);
    core::Amf refuse(const std::string& message) const;
    /// The slow hashing without the lock. What the action looked up so far is only read; its
    /// change starts again once the lock is back.
    PasswordHash hashUnlocked(const std::string& password, std::unique_lock<std::mutex>& lock);
    /// The password check of the account, hashed without the lock as above; false when the
    /// account's password changed meanwhile.
    bool checkUnlocked(int accountId, const std::string& password, std::unique_lock<std::mutex>& lock);

    /// The guest to remove for a new account or character (see kGraceSeconds), never `keep`; 0
    /// when none may go.
    int spareGuest(double now, int keep = 0) const;
    /// Makes room for one more guest or character when a bound or the window is full: false when
    /// no guest may go, with the log's note naming the bound and `option`, which raises it, when
    /// the bound is full.
    bool makeRoom(bool full, double now, const char* what, const char* option, int keep = 0);
    /// The guests one of whose characters played.
    std::size_t playedGuests() const;

    AccountStore& m_store;
    EndpointSettings m_settings;
    EntryIssuer m_issuer;
    Outbox m_outbox;
    std::size_t m_guestAccounts = kGuestAccounts;
    InUse m_inUse;
    double m_graceSeconds = kGraceSeconds;
    double m_resetWindowSeconds = kResetWindowSeconds;
    std::string m_note;
    mutable std::set<int> m_played;  // characters known to have played (which stays so)
    int m_client = 0;                                   // the connection of the request being handled
    MinuteShares m_guestShares{kGuestsPerWindow, kGuestWindowSeconds, kGuestsPerConnection};
    MinuteShares m_accountShares{kAccountsPerWindow, kAccountWindowSeconds, kAccountsPerConnection};
    std::size_t m_playerAccounts = kPlayerAccounts;
    std::size_t m_accountsPerWindow = kAccountsPerWindow;
    std::size_t m_charactersInAll = kCharactersInAll;
    /// The refusal of one more player account now (null: none), with the log's note when the
    /// bound is full; forgets the window's old entries.
    const char* accountRefusal(double now);
    std::size_t m_guestsPerWindow = kGuestsPerWindow;
};

/// Whether a character of the guest holds what others or the game keep for it: a lot (as its seller
/// or bidder) or an auction history, a clan or a clan application, a queue bid, a dice stake, a
/// trade, a heal offer, a party or raid.
bool guestHoldsAnything(const Account& guest, const AccountStore& store, const AuctionHouse& auction,
                        const ClanStore& clans, const SessionState& session);

/// Cookie header value of a name (compared without regard to ASCII case); empty when absent.
std::string cookieValue(const std::string& header, const std::string& name);

}  // namespace qm::devserver
