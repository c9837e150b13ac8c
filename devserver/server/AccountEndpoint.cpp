/*
 * Answers the account actions of the game client (sign-up, login, entering with a character,
 * guests, password changes and resets) by turning a form and a cookie header into an Amf reply.
 * handle opens a change on the store, act picks the branch by the action's name, and what the
 * branch has not committed is undone before the reply leaves. Password hashing and checking
 * release the caller's lock meanwhile, so branches look things up and test the limits again
 * afterwards. A new guest or character may take the place of an old guest that never played.
 * Cookies travel in the reply as "setCookie[...]" entries.
 */
#include "devserver/server/AccountEndpoint.h"
#include "devserver/server/AuctionHouse.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

#include <algorithm>
#include <cctype>
#include <locale>

namespace qm::devserver {

namespace text {
// Used for an unknown e-mail as well as for a wrong password, so the text does not say which of
// the two was wrong.
const char* const kBadCredentials = "Неверный e-mail или пароль";
const char* const kEmailTaken = "Этот e-mail уже зарегистрирован";
const char* const kBadEmail = "Некорректный e-mail";
const char* const kBadPassword = "Пароль должен содержать от 6 до 128 байт";
const char* const kNickTaken = "Имя уже занято";
const char* const kTooManyCharacters = "На аккаунте уже слишком много персонажей";
const char* const kTooManyGuests = "Сейчас нельзя создать гостя, попробуйте позже";
const char* const kTooManyAccounts = "Сервер разработки уже хранит наибольшее число аккаунтов";
const char* const kAccountsTooFast = "Сейчас нельзя создать аккаунт, попробуйте позже";
const char* const kTooManyCharactersInAll = "Сервер разработки уже хранит наибольшее число персонажей";
const char* const kBadNick =
    "Имя должно содержать от 3 до 16 символов: буквы, цифры, пробел, «-» и «_», без пробелов по краям";
const char* const kNickWithoutLetter = "Имя должно содержать хотя бы одну букву";
const char* const kNickScripts = "Имя не должно смешивать буквы разных алфавитов или цифры разных систем";
const char* const kBadKind = "Неверная сторона";
const char* const kBadGender = "Неверный пол";
const char* const kNoSession = "Сессия не найдена или истекла, войдите снова";
const char* const kNoCharacter = "У аккаунта нет персонажа";
const char* const kForeignCharacter = "Персонаж принадлежит другому аккаунту";
const char* const kBadResetCode = "Неверный или устаревший код восстановления";
const char* const kResetCodesTooFast = "Сейчас нельзя отправить код восстановления, попробуйте позже";
const char* const kNotGuest = "Аккаунт уже зарегистрирован";
const char* const kStoreFailed = "Не удалось сохранить данные сервера разработки";
// A prefix: act appends the action's name to it.
const char* const kUnsupportedAction = "Действие не поддерживается сервером разработки: ";
}  // namespace text

namespace {

// A string of blanks only gives an empty one. The second search cannot fail once the first has
// found something.
std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string asciiLower(std::string s) {
    // tolower is defined only for unsigned char values and EOF; a UTF-8 byte can be negative as a
    // plain char, hence the cast.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first field of that name wins when it is repeated. A missing field and an empty one both
// give an empty string; hasField tells them apart.
std::string field(const std::vector<std::pair<std::string, std::string>>& form, const std::string& name) {
    for (const auto& f : form)
        if (f.first == name) return f.second;
    return {};
}

bool hasField(const std::vector<std::pair<std::string, std::string>>& form, const std::string& name) {
    return std::any_of(form.begin(), form.end(), [&](const auto& f) { return f.first == name; });
}

/// Letters and digits of any script, from the C.UTF-8 character tables (a locale object of its
/// own; the process locale is never changed).
bool isLetterOrDigit(char32_t cp) {
    if (cp < 0x80) return std::isalnum(static_cast<int>(cp)) != 0;
    const std::locale* utf8 = utf8Locale();
    // Null when the locale could not be had; the fixed ranges below then decide.
    if (utf8) return std::isalnum(static_cast<wchar_t>(cp), *utf8);
    // Without the tables: the letter blocks of the main scripts.
    return (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x3FF) ||
           (cp >= 0x400 && cp <= 0x52F) || (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3);
}

}  // namespace

// Asks for exactly one '@' with at least one byte on either side: "a@b" passes, while "@b", "a@"
// and "a@b@c" do not. The domain is not examined further.
bool AccountEndpoint::validEmail(const std::string& e) {
    if (e.empty() || e.size() > 254) return false;
    const std::size_t at = e.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= e.size() || e.find('@', at + 1) != std::string::npos)
        return false;
    // Blanks and control characters are refused everywhere, which also keeps the outbox line, an
    // address, a space and a code, easy to split.
    for (char c : e)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

// Counts bytes, not characters: three Cyrillic letters are six bytes in UTF-8 and pass.
bool AccountEndpoint::validPassword(const std::string& p) {
    return p.size() >= 6 && p.size() <= 128;
}

// Counts code points, so 16 Cyrillic letters pass although they take 32 bytes. Malformed UTF-8 is
// refused.
bool AccountEndpoint::validNick(const std::string& nick) {
    std::vector<char32_t> cps;
    if (!decodeUtf8(nick, cps)) return false;
    if (cps.size() < 3 || cps.size() > 16) return false;
    // The length test above guarantees that the list is not empty, which front and back need.
    if (cps.front() == U' ' || cps.back() == U' ') return false;
    for (char32_t cp : cps)
        if (cp != U' ' && cp != U'-' && cp != U'_' && !isLetterOrDigit(cp)) return false;
    return true;
}

// Returns the text of the first rule broken, or null for an acceptable nick. Whether the nick is
// taken or mixes scripts is not covered; callers test those themselves.
const char* AccountEndpoint::nickRefusal(const std::string& nick) {
    if (!validNick(nick)) return text::kBadNick;
    if (!nickHasDrawnLetter(nick)) return text::kNickWithoutLetter;
    // The minimum counts what is drawn: a filler or a blank beside one letter is a one-letter nick.
    if (nickDrawnLength(nick) < kNickDrawnMinimum) return text::kBadNick;
    return nullptr;
}

// True as soon as any character of the guest is named by the auction or by a session's command
// state, belongs to a clan, or has applied to one. Such a guest has ties that its removal would
// leave dangling.
bool guestHoldsAnything(const Account& guest, const AccountStore& store, const AuctionHouse& auction,
                        const ClanStore& clans, const SessionState& session) {
    for (int uid : guest.uids) {
        if (auction.names(uid) || commandStateNames(session, uid)) return true;
        const auto c = store.characters().find(uid);
        if (c != store.characters().end() && clans.membershipOf(c->second).clanId != 0) return true;
        // Applications are kept per clan under the uid as text, so all clans are searched.
        for (const auto& [clanId, applicants] : clans.applications().members())
            if (applicants.hasKey(std::to_string(uid))) return true;
    }
    return false;
}

// Names are compared without regard to case, the first match wins, and blanks around name and
// value are dropped. Only the first '=' splits, so "user=a=b" gives "a=b". The result is empty
// when the cookie is absent.
std::string cookieValue(const std::string& header, const std::string& name) {
    const std::string wanted = asciiLower(name);
    std::size_t pos = 0;
    // After the last pair pos becomes size + 1, which ends the loop. pos equal to size, after a
    // trailing ';', is still valid for substr and gives an empty pair that is skipped.
    while (pos <= header.size()) {
        std::size_t end = header.find(';', pos);
        if (end == std::string::npos) end = header.size();
        const std::string pair = header.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos && asciiLower(trim(pair.substr(0, eq))) == wanted)
            return trim(pair.substr(eq + 1));
        pos = end + 1;
    }
    return {};
}

// The store is held by reference and must outlive the endpoint; the settings and callbacks are
// moved in.
AccountEndpoint::AccountEndpoint(AccountStore& store, EndpointSettings settings, EntryIssuer issuer,
                                 Outbox outbox)
    : m_store(store),
      m_settings(std::move(settings)),
      m_issuer(std::move(issuer)),
      m_outbox(std::move(outbox)) {}

core::Amf AccountEndpoint::refuse(const std::string& message) const {
    core::Amf r(core::AmfKind::Array);
    r["status"] = false;
    r["error"] = message;
    return r;
}

// Hashes the password with the lock released, so other requests need not wait for it. The open
// change is dropped first: edits made before this call are lost, so callers hash before they edit.
// On return the lock is held and a new change is open, but the store may have changed meanwhile,
// so earlier checks must be repeated.
PasswordHash AccountEndpoint::hashUnlocked(const std::string& password, std::unique_lock<std::mutex>& lock) {
    m_store.undoChange();
    lock.unlock();
    PasswordHash h;
    try {
        h = AccountStore::hashPassword(password);
    } catch (...) {
        // Lock and change are restored on failure too, since handle undoes the change and its
        // caller expects to hold the lock.
        lock.lock();
        m_store.beginChange();
        throw;
    }
    lock.lock();
    m_store.beginChange();
    return h;
}

// Checks a password with the lock released, under the same terms as hashUnlocked: the open change
// is dropped and a new one begun. False for an unknown account.
bool AccountEndpoint::checkUnlocked(int accountId, const std::string& password,
                                    std::unique_lock<std::mutex>& lock) {
    const Account* account = m_store.accountById(accountId);
    if (!account) return false;
    // The stored hash is taken out before the unlock, because the account may change or vanish
    // while the check runs.
    const PasswordHash stored = AccountStore::passwordOf(*account);
    m_store.undoChange();
    lock.unlock();
    bool ok = false;
    try {
        ok = AccountStore::matches(stored, password);
    } catch (...) {
        lock.lock();
        m_store.beginChange();
        throw;
    }
    lock.lock();
    m_store.beginChange();
    account = m_store.accountById(accountId);
    // The account must still exist with the very hash that was checked. If the password was
    // changed in between, the old one is no longer accepted.
    return ok && account && account->hash == stored.hash;
}

// Lists the account's characters keyed by uid as text. A uid without a character in the store is
// left out.
core::Amf AccountEndpoint::loginReply(const Account& account, double now) {
    core::Amf r(core::AmfKind::Array);
    r["status"] = true;
    r["email"] = account.email;
    core::Amf& users = r["users"];
    // Set explicitly so that users is an array even for an account with no characters.
    users.setKind(core::AmfKind::Array);
    for (int uid : account.uids) {
        const Character* c = m_store.character(uid);
        if (!c) continue;
        core::Amf& u = users[std::to_string(uid)];
        u["uid"] = c->uid;
        u["nick"] = c->nick;
        u["level"] = c->level;
        u["gender"] = c->gender;
        u["kind"] = c->kind;
        u["rank"] = 0;
        u["loginTime"] = c->loginTime;
        u["shard"] = m_settings.shardCode;
        u["flags"] = account.email.empty() ? 128 : 0;  // a guest's character
    }
    (void)now;
    return r;
}

// Builds what the client needs to connect: host, ports, key, channel and addresses. It also issues
// cookies in the store, so its result must pass through a commit before it is sent; otherwise the
// client would hold cookies that handle has undone.
core::Amf AccountEndpoint::enterReply(const Account& account, const Character& character, double now,
                                      bool withAccountCookie) {
    const auto [key, channel] = m_issuer(character.uid);
    const std::string base = "https://127.0.0.1:" + std::to_string(m_settings.httpsPort) + "/";
    core::Amf r(core::AmfKind::Array);
    r["status"] = true;
    r["host"] = "127.0.0.1";
    r["port"] = m_settings.tcpPort;
    r["http"] = base + "game/" + channel;
    r["env"] = 1;
    r["cid"] = character.uid;
    r["key"] = key;
    r["lang"] = m_settings.lang;
    // The stamp is part of the address, so a new stamp gives a new address and a cached copy of
    // the old one is not used.
    r["config"] =
        m_settings.lang + "/Config.amf?ux=" + std::to_string(static_cast<long long>(m_settings.configStamp));
    r["swf_path"] = "swf/";
    r["game_domain"] = base;
    r["info_domain"] = base;
    if (!account.email.empty()) r["email"] = account.email;
    r["init_time"] = now;
    r["setCookie[user]"] = m_store.issueUserCookie(character.uid, now);
    if (withAccountCookie) r["setCookie[account]"] = m_store.issueAccountCookie(account.id, now);
    return r;
}

// Finds the guest account to give up: the one idle longest that is not loading, has not played and
// is not in use. Returns 0 if there is none. The first pass gathers candidates by cheap fields;
// the second makes the dearer checks from the oldest on and stops at the first that passes. keep
// is never offered.
int AccountEndpoint::spareGuest(double now, int keep) const {
    std::vector<std::pair<double, int>> line;  // last activity, account id
    // The guests alone: the player accounts, however many, are never walked.
    for (int id : m_store.guestIds()) {
        const Account& account = m_store.accounts().at(id);
        if (id == keep) continue;
        double activity = account.createTime;
        // A fresh guest without a character, or with one that has not entered yet, is still
        // loading until m_graceSeconds have passed since its creation; removing it would cut off a
        // client that is on its way in.
        bool loading = account.uids.empty() && now - account.createTime < m_graceSeconds;
        for (int uid : account.uids) {
            const auto c = m_store.characters().find(uid);
            if (c == m_store.characters().end()) continue;
            // The latest of all creation and login times counts, so one recent login protects the
            // whole account.
            activity = std::max({activity, c->second.createTime, c->second.loginTime});
            loading = loading || (!c->second.entered && now - c->second.createTime < m_graceSeconds);
        }
        if (!loading) line.emplace_back(activity, id);
    }
    // Pairs sort by activity first and then by id, so of two guests equally idle the lower id goes
    // first.
    std::sort(line.begin(), line.end());
    for (const auto& [activity, id] : line) {
        const Account& account = m_store.accounts().at(id);
        bool played = false;
        for (int uid : account.uids) {
            const auto c = m_store.characters().find(uid);
            // m_played remembers the characters already found to have played, so later calls need
            // not examine them again.
            if (m_played.count(uid) || (c != m_store.characters().end() && AccountStore::played(c->second))) {
                m_played.insert(uid);
                played = true;
            }
        }
        // m_inUse is optional; when it is not set, no guest counts as in use.
        if (!played && !(m_inUse && m_inUse(account, now))) return id;
    }
    return 0;
}

// Counts accounts, not characters: the break stops at the first character that played.
std::size_t AccountEndpoint::playedGuests() const {
    std::size_t played = 0;
    for (int id : m_store.guestIds()) {
        for (int uid : m_store.accounts().at(id).uids) {
            const auto c = m_store.characters().find(uid);
            if (m_played.count(uid) || (c != m_store.characters().end() && AccountStore::played(c->second))) {
                m_played.insert(uid);
                ++played;
                break;
            }
        }
    }
    return played;
}

// Removes one spare guest inside the open change, so if the creation that follows is not
// committed, the guest comes back too. The note about raising the option is written only when the
// bound itself is full; a refusal by the window's count would not be helped by it.
bool AccountEndpoint::makeRoom(bool full, double now, const char* what, const char* option, int keep) {
    if (const int spare = spareGuest(now, keep)) {
        m_store.removeAccount(spare);
        return true;
    }
    if (full)
        m_note = std::string("the ") + what + " bound is full, " + std::to_string(playedGuests()) +
                 " guests with characters that played: raise it with " + option;
    return false;
}

// Returns null when a player account may be created now, or else the refusal text. Callers ask
// before hashing, to spare the work, and again after it, because others may have used up the room
// while the lock was free.
const char* AccountEndpoint::accountRefusal(double now) {
    // Guests have a bound of their own and are not counted against the players.
    const std::size_t players = m_store.accountCount() - m_store.guestAccountCount();
    if (players >= m_playerAccounts) {
        m_note = "the player account bound is full, " + std::to_string(players) +
                 " accounts: raise it with --max_accounts";
        return text::kTooManyAccounts;
    }
    // A refusal by the minute's count costs the connection (MinuteShares::kFreeRefusals).
    if (m_accountShares.made(now) >= m_accountsPerWindow) {
        m_accountShares.refused(m_client, now);
        return text::kAccountsTooFast;
    }
    // Even when the window has room left, one connection may take only its share of it.
    if (!m_accountShares.mayTake(m_client, now)) {
        m_accountShares.refused(m_client, now);
        m_note = "the connection's share of the minute's accounts is taken";
        return text::kAccountsTooFast;
    }
    return nullptr;
}

// The caller must hold the lock. It can be released for a while during password work, so state the
// caller read before the call may be out of date afterwards, but it is held again on return and on
// a throw.
core::Amf AccountEndpoint::handle(const std::string& action,
                                  const std::vector<std::pair<std::string, std::string>>& form,
                                  const std::string& cookieHeader, double now,
                                  std::unique_lock<std::mutex>& lock, int client) {
    m_client = client;
    m_note.clear();
    m_store.beginChange();
    core::Amf reply;
    try {
        reply = act(action, form, cookieHeader, now, lock);
    } catch (...) {
        m_store.undoChange();
        throw;
    }
    // What the action did not commit (a refusal, a read) is undone.
    m_store.undoChange();
    return reply;
}

core::Amf AccountEndpoint::act(const std::string& action,
                               const std::vector<std::pair<std::string, std::string>>& form,
                               const std::string& cookieHeader, double now,
                               std::unique_lock<std::mutex>& lock) {
    const std::string email = asciiLower(trim(field(form, "email")));
    const std::string password = field(form, "password");
    const int cookieAccount = m_store.accountOfCookie(cookieValue(cookieHeader, "account"), now);

    // Every reply that reports a change is sent only after the accounts it changed are on disk.
    auto saved = [&](core::Amf reply) { return m_store.commitChange() ? reply : refuse(text::kStoreFailed); };
    // Accepts only the exact texts "1" and "2". atoi alone would read "1x", "01" or " 1" as 1, so
    // the number is turned back into text and compared.
    auto kindAndGender = [&](int& kind, int& gender) -> const char* {
        kind = std::atoi(field(form, "kind").c_str());
        gender = std::atoi(field(form, "gender").c_str());
        if (field(form, "kind") != std::to_string(kind) || (kind != 1 && kind != 2)) return text::kBadKind;
        if (field(form, "gender") != std::to_string(gender) || (gender != 1 && gender != 2))
            return text::kBadGender;
        return nullptr;
    };

    if (action == "createAccount") {
        if (!validEmail(email)) return refuse(text::kBadEmail);
        if (!validPassword(password)) return refuse(text::kBadPassword);
        // The cheap refusals come before the hash, which is the costly part.
        if (m_store.accountByEmail(email)) return refuse(text::kEmailTaken);
        if (const char* refusal = accountRefusal(now)) return refuse(refusal);
        const PasswordHash hashed = hashUnlocked(password, lock);
        // Another request may have registered the address while the lock was free, so both checks
        // run again before the account is made.
        if (m_store.accountByEmail(email)) return refuse(text::kEmailTaken);
        if (const char* refusal = accountRefusal(now)) return refuse(refusal);
        Account& account = m_store.createAccount(email, hashed);
        account.createTime = now;
        core::Amf r = loginReply(account, now);
        // Issued before the commit, so that the account and its cookie are saved together.
        r["setCookie[account]"] = m_store.issueAccountCookie(account.id, now);
        r = saved(r);
        // Charged to the connection only when the account was really saved; a failed save costs no
        // share.
        if (r.get("status").toBool()) m_accountShares.took(m_client, now);
        return r;
    }
    if (action == "login" || action == "getUsers") {
        Account* account = nullptr;
        bool byPassword = false;
        // Goes by the field's presence: getUsers with an empty password field is checked like a
        // login, and only without the field does the cookie identify the account.
        if (action == "getUsers" && !hasField(form, "password")) {
            account = m_store.accountById(cookieAccount);
        } else {
            account = m_store.accountByEmail(email);
            if (!account || !checkUnlocked(account->id, password, lock)) return refuse(text::kBadCredentials);
            byPassword = true;
        }
        if (!account) return refuse(text::kNoSession);
        core::Amf r = loginReply(*account, now);
        // A read by cookie changes nothing in the store, so there is nothing to commit.
        if (!byPassword) return r;
        r["setCookie[account]"] = m_store.issueAccountCookie(account->id, now);
        return saved(r);
    }
    if (action == "createUser") {
        Account* account = m_store.accountById(cookieAccount);
        if (!account) return refuse(text::kNoSession);
        // Not trimmed: a nick with blanks at its ends is refused, not repaired.
        const std::string nick = field(form, "nick");
        if (const char* bad = nickRefusal(nick)) return refuse(bad);
        int kind = 0, gender = 0;
        if (const char* bad = kindAndGender(kind, gender)) return refuse(bad);
        if (m_store.nickTaken(nick)) return refuse(text::kNickTaken);
        if (!nickScriptsAllowed(nick)) return refuse(text::kNickScripts);
        if (account->uids.size() >= kCharactersPerAccount) return refuse(text::kTooManyCharacters);
        // At the bound a spare guest has to give way. The current account is passed as the one to
        // keep, since it may itself be a guest that never played and would otherwise be a
        // candidate.
        if (m_store.characters().size() >= m_charactersInAll &&
            !makeRoom(true, now, "character", "--max_characters", account->id))
            return refuse(text::kTooManyCharactersInAll);
        Character& c = m_store.createCharacter(*m_store.accountById(cookieAccount), nick, kind, gender, now);
        // No new account cookie: the client has just identified itself with one.
        return saved(enterReply(*account, c, now, false));
    }
    if (action == "enter") {
        Account* account = m_store.accountById(cookieAccount);
        if (!account) return refuse(text::kNoSession);
        int uid = 0;
        // The form's uid comes first, then the one in the user cookie, then the account's first
        // character. A uid that is sent but is no number reads as 0 and does not fall back to the
        // others.
        if (hasField(form, "uid")) {
            uid = std::atoi(field(form, "uid").c_str());
        } else if (const int byCookie = m_store.uidOfCookie(cookieValue(cookieHeader, "user"), now)) {
            uid = byCookie;
        } else if (!account->uids.empty()) {
            uid = account->uids.front();
        } else {
            return refuse(text::kNoCharacter);
        }
        Character* c = m_store.character(uid);
        // A character that does not exist gets the same refusal as one of another account. The uid
        // from the cookie is checked here as well.
        if (!c || c->accountId != account->id) return refuse(text::kForeignCharacter);
        // Also counts as activity in spareGuest, so entering moves a guest to the back of the line
        // for removal.
        c->loginTime = now;
        return saved(enterReply(*account, *c, now, false));
    }
    if (action == "createGuest") {
        int kind = 0, gender = 0;
        if (const char* bad = kindAndGender(kind, gender)) return refuse(bad);
        // A connection past its share of the window's guests is refused; past the double's count a
        // guest that never played makes room, in this change: both or neither.
        if (!m_guestShares.mayTake(m_client, now)) {
            m_guestShares.refused(m_client, now);
            m_note = "the connection's share of the minute's guests is taken";
            return refuse(text::kTooManyGuests);
        }
        // Below the bound and below the window's count nothing is removed. Once either is reached,
        // each new guest must replace a spare one, so the total stops growing but guests can still
        // come in as long as one can be spared.
        const bool full = m_store.guestAccountCount() >= m_guestAccounts;
        if ((full || m_guestShares.made(now) >= m_guestsPerWindow) &&
            !makeRoom(full, now, "guest", "--max_guests")) {
            m_guestShares.refused(m_client, now);
            return refuse(text::kTooManyGuests);
        }
        Account& account = m_store.createAccount("", PasswordHash{});  // a guest has no password
        account.createTime = now;
        // Made with an empty nick, since the default name is derived from the uid it is given
        // here.
        Character& c = m_store.createCharacter(account, "", kind, gender, now);
        // "Гость<uid>", or the next free number when a player took that nick first.
        for (long long n = c.uid;; ++n) {
            // With uid 57, "Гость57" is tried first and then "Гость58" if that is taken. The nick
            // is assigned before the test, so the character's own uid is passed along to keep it
            // from clashing with itself.
            c.nick = "Гость" + std::to_string(n);
            if (!m_store.nickTaken(c.nick, c.uid)) break;
        }
        // A new guest has no session yet, so the reply also carries an account cookie.
        core::Amf r = saved(enterReply(account, c, now, true));
        if (r.get("status").toBool()) m_guestShares.took(m_client, now);
        return r;
    }
    // Turns a guest into a player account in place: the account and its character stay, and only
    // the e-mail, password and nick are replaced. It counts against the player bound and the
    // connection's share like createAccount.
    if (action == "guestPostRegister") {
        if (!m_store.accountById(cookieAccount)) return refuse(text::kNoSession);
        const std::string nick = field(form, "nick");
        if (!validEmail(email)) return refuse(text::kBadEmail);
        if (!validPassword(password)) return refuse(text::kBadPassword);
        if (const char* bad = nickRefusal(nick)) return refuse(bad);
        if (const char* refusal = accountRefusal(now)) return refuse(refusal);
        const PasswordHash hashed = hashUnlocked(password, lock);
        // The lock was free during the hash: the guest may have been removed to make room, or
        // registered by another request, so session, guest state, address and limits are tested
        // again.
        if (!m_store.accountById(cookieAccount)) return refuse(text::kNoSession);
        if (!m_store.accountById(cookieAccount)->email.empty()) return refuse(text::kNotGuest);
        if (m_store.accountByEmail(email)) return refuse(text::kEmailTaken);
        if (const char* refusal = accountRefusal(now)) return refuse(refusal);
        // Fetched after the last release of the lock, so the pointer stays good for the edits
        // below.
        Account* account = m_store.accountById(cookieAccount);
        if (account->uids.empty()) return refuse(text::kNoCharacter);
        Character* c = m_store.character(account->uids.front());
        if (!c) return refuse(text::kNoCharacter);
        if (m_store.nickTaken(nick, c->uid)) return refuse(text::kNickTaken);
        if (!nickScriptsAllowed(nick)) return refuse(text::kNickScripts);
        // The edits start only when no refusal can follow; all three are committed together or not
        // at all.
        account->email = email;
        AccountStore::setPassword(*account, hashed);
        c->nick = nick;
        core::Amf r = saved(enterReply(*account, *c, now, true));
        if (r.get("status").toBool()) m_accountShares.took(m_client, now);
        return r;
    }
    if (action == "getResetPasswordCode") {
        core::Amf r(core::AmfKind::Array);
        r["status"] = true;
        // An unknown address gets a plain success as well, but no code is issued and nothing is
        // sent.
        if (Account* account = m_store.accountByEmail(email)) {
            const double since = now - m_resetWindowSeconds;
            // Counts the codes issued to this account within the window, so repeated requests
            // cannot flood one mailbox.
            if (m_store.resetCodesIssuedSince(account->id, since, now) >= kResetCodesPerWindow)
                return refuse(text::kResetCodesTooFast);
            const std::string code = m_store.issueResetCode(account->id, now);
            // Written before the commit: if the outbox fails, the refusal leaves the new code
            // uncommitted and handle undoes it.
            if (!m_outbox(account->email + " " + code)) return refuse(text::kStoreFailed);
            return saved(r);
        }
        return r;
    }
    if (action == "confirmResetPasswordCode") {
        const std::string newPassword = field(form, "newPassword");
        if (!validPassword(newPassword)) return refuse(text::kBadPassword);
        // Hashing must come before the code is used, because hashUnlocked drops the open change
        // and with it the record that the code was spent.
        const PasswordHash hashed = hashUnlocked(newPassword, lock);
        const int owner = m_store.useResetCode(field(form, "resetCode"), now);
        Account* account = m_store.accountById(owner);
        if (!account) {
            // Without this commit handle would undo the change, and wrong codes could be tried
            // without end.
            m_store.commitChange();  // the wrong try counts
            return refuse(text::kBadResetCode);
        }
        AccountStore::setPassword(*account, hashed);
        // Cookies issued before the reset stop working, so whoever was signed in must log in with
        // the new password.
        m_store.endSessions(account->id);
        core::Amf r(core::AmfKind::Array);
        r["status"] = true;
        return saved(r);
    }
    if (action == "changePassword") {
        if (!m_store.accountById(cookieAccount)) return refuse(text::kNoSession);
        const std::string newPassword = field(form, "newPassword");
        // The cookie alone is not enough to set a new password; the old one must match as well.
        if (!checkUnlocked(cookieAccount, field(form, "oldPassword"), lock))
            return refuse(text::kBadCredentials);
        if (!validPassword(newPassword)) return refuse(text::kBadPassword);
        const PasswordHash hashed = hashUnlocked(newPassword, lock);
        AccountStore::setPassword(*m_store.accountById(cookieAccount), hashed);
        core::Amf r(core::AmfKind::Array);
        r["status"] = true;
        return saved(r);
    }
    // Names the action in the reply, so an unknown request can be recognised on the client's side.
    return refuse(text::kUnsupportedAction + action);
}

}  // namespace qm::devserver
