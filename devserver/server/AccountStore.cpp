#include "devserver/server/AccountStore.h"

#include "core/utils/Format.h"
#include "devserver/server/Crypto.h"
#include "devserver/content/WorldFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::devserver {

namespace {

core::Amf tokensToAmf(const std::map<std::string, Token>& tokens) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [digest, t] : tokens) {
        core::Amf& r = out[digest];
        r["owner"] = t.owner;
        r["expires"] = t.expires;
        r["wrongTries"] = t.wrongTries;
    }
    return out;
}

void tokensFromAmf(const core::Amf& source, std::map<std::string, Token>& tokens) {
    for (const auto& [digest, r] : source.members())
        tokens[digest] =
            Token{r.get("owner").toInt(), r.get("expires").toDouble(), r.get("wrongTries").toInt()};
}

int liveOwner(std::map<std::string, Token>& tokens, const std::string& text, double now) {
    if (text.empty()) return 0;
    auto it = tokens.find(sha256Hex(text));
    if (it == tokens.end()) return 0;
    if (it->second.expires <= now) {
        tokens.erase(it);
        return 0;
    }
    return it->second.owner;
}

std::string issue(std::map<std::string, Token>& tokens, int owner, double expires) {
    // Drop the expired ones as new ones come.
    for (auto it = tokens.begin(); it != tokens.end();)
        it = it->second.expires < expires - AccountStore::kCookieLifetime ? tokens.erase(it) : std::next(it);
    const std::string text = randomHex(32);
    tokens[sha256Hex(text)] = Token{owner, expires, 0};
    return text;
}

}  // namespace

bool AccountStore::load(const std::string& path, std::string& error) {
    m_path = path;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return true;  // a fresh store
    core::Amf root;
    if (!root.loadFromFile(path) || !root.isArray()) {
        error = "cannot read " + path;
        return false;
    }
    m_nextAccount = root.get("nextAccount").toInt();
    m_nextUid = root.get("nextUid").toInt();
    for (const auto& [key, a] : root.get("accounts").members()) {
        Account account;
        account.id = a.get("id").toInt();
        account.email = a.get("email").toString();
        account.salt = a.get("salt").toString();
        account.hash = a.get("hash").toString();
        account.iterations = a.get("iterations").toInt();
        for (const auto& uid : a.get("uids").elements()) account.uids.push_back(uid.toInt());
        m_accounts[account.id] = account;
    }
    for (const auto& [key, c] : root.get("characters").members()) {
        Character ch;
        ch.uid = c.get("uid").toInt();
        ch.accountId = c.get("accountId").toInt();
        ch.nick = c.get("nick").toString();
        ch.kind = c.get("kind").toInt();
        ch.gender = c.get("gender").toInt();
        ch.level = c.get("level").toInt();
        ch.exp = c.get("exp").toInt();
        ch.gameMoney = c.get("gameMoney").toInt();
        ch.realMoney = c.get("realMoney").toInt();
        ch.areaId = c.get("areaId").toInt();
        ch.items = c.get("items");
        ch.activeQuest = c.get("activeQuest").toInt();
        for (const auto& [k, v] : c.get("customData").members()) ch.customData[k] = v.toString();
        ch.loginTime = c.get("loginTime").toDouble();
        for (const auto& [k, v] : c.get("autoUseItemTpls").members()) ch.autoUseItemTpls[k] = v.toInt();
        m_characters[ch.uid] = ch;
    }
    tokensFromAmf(root.get("accountCookies"), m_accountCookies);
    tokensFromAmf(root.get("userCookies"), m_userCookies);
    tokensFromAmf(root.get("resetCodes"), m_resetCodes);
    if (m_nextAccount < 1 || m_nextUid < 1) {
        error = "damaged counters in " + path;
        return false;
    }
    return true;
}

core::Amf AccountStore::toAmf() const {
    core::Amf root(core::AmfKind::Array);
    root["nextAccount"] = m_nextAccount;
    root["nextUid"] = m_nextUid;
    core::Amf& accounts = root["accounts"];
    accounts.setKind(core::AmfKind::Array);
    for (const auto& [id, a] : m_accounts) {
        core::Amf& r = accounts[std::to_string(id)];
        r["id"] = a.id;
        r["email"] = a.email;
        r["salt"] = a.salt;
        r["hash"] = a.hash;
        r["iterations"] = a.iterations;
        core::Amf& uids = r["uids"];
        uids.setKind(core::AmfKind::Array);
        for (int uid : a.uids) uids.append(core::Amf(uid));
    }
    core::Amf& characters = root["characters"];
    characters.setKind(core::AmfKind::Array);
    for (const auto& [uid, c] : m_characters) {
        core::Amf& r = characters[std::to_string(uid)];
        r["uid"] = c.uid;
        r["accountId"] = c.accountId;
        r["nick"] = c.nick;
        r["kind"] = c.kind;
        r["gender"] = c.gender;
        r["level"] = c.level;
        r["exp"] = c.exp;
        r["gameMoney"] = c.gameMoney;
        r["realMoney"] = c.realMoney;
        r["areaId"] = c.areaId;
        r["items"] = c.items;
        r["activeQuest"] = c.activeQuest;
        core::Amf& custom = r["customData"];
        custom.setKind(core::AmfKind::Array);
        for (const auto& [k, v] : c.customData) custom[k] = v;
        r["loginTime"] = c.loginTime;
        r["autoUseItemTpls"] = c.autoUseItemTpls;
    }
    root["accountCookies"] = tokensToAmf(m_accountCookies);
    root["userCookies"] = tokensToAmf(m_userCookies);
    root["resetCodes"] = tokensToAmf(m_resetCodes);
    return root;
}

bool AccountStore::save() const {
    if (m_path.empty()) return false;
    // A new file starts owner-only; the atomic save keeps the target's mode.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool owned = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return owned && toAmf().saveToFile(m_path);
}

PasswordHash AccountStore::hashPassword(const std::string& password) {
    PasswordHash h;
    h.salt = randomHex(16);
    h.iterations = kIterations;
    h.hash = pbkdf2Hex(password, fromHex(h.salt), h.iterations);
    return h;
}

bool AccountStore::matches(const PasswordHash& stored, const std::string& password) {
    if (stored.hash.empty() || stored.iterations <= 0) return false;
    return constantTimeEqual(pbkdf2Hex(password, fromHex(stored.salt), stored.iterations), stored.hash);
}

Account& AccountStore::createAccount(const std::string& email, const PasswordHash& password) {
    Account& a = m_accounts[m_nextAccount];
    a.id = m_nextAccount++;
    a.email = email;
    setPassword(a, password);
    return a;
}

void AccountStore::setPassword(Account& account, const PasswordHash& password) {
    account.salt = password.salt;
    account.hash = password.hash;
    account.iterations = password.iterations;
}

PasswordHash AccountStore::passwordOf(const Account& account) {
    return PasswordHash{account.salt, account.hash, account.iterations};
}

Character& AccountStore::createCharacter(Account& account, const std::string& nick, int kind, int gender,
                                         double now) {
    Character& c = m_characters[m_nextUid];
    c.uid = m_nextUid++;
    c.accountId = account.id;
    c.nick = nick;
    c.kind = kind;
    c.gender = gender;
    c.gameMoney = devcontent::kStartGameMoney;
    c.realMoney = devcontent::kStartRealMoney;
    c.areaId = devcontent::kStartAreaId;
    c.activeQuest = devcontent::kFirstQuestId;
    c.items.setKind(core::AmfKind::Array);
    int slot = 1;
    for (int tpl : devcontent::kStartKit) {
        const std::string id = std::to_string(c.uid) + "-" + std::to_string(slot);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["slot"] = slot++;
        item["place"] = "slots";
        item["createTime"] = now;
        item["durability"] = 100;
    }
    // One of each generated template in the bag.
    for (int tpl = 1; tpl <= devcontent::kGeneratedItemTpls; ++tpl) {
        const std::string id = std::to_string(c.uid) + "-b" + std::to_string(tpl);
        core::Amf& item = c.items[id];
        item["id"] = id;
        item["itemTplId"] = tpl;
        item["slot"] = 0;
        core::Amf place(core::AmfKind::Array);
        place["bag"] = 1;
        item["place"] = std::move(place);
        item["createTime"] = now;
        item["durability"] = 100;
    }
    c.loginTime = now;
    account.uids.push_back(c.uid);
    return c;
}

Account* AccountStore::accountById(int id) {
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &it->second;
}

Account* AccountStore::accountByEmail(const std::string& lowerEmail) {
    if (lowerEmail.empty()) return nullptr;
    for (auto& [id, a] : m_accounts)
        if (a.email == lowerEmail) return &a;
    return nullptr;
}

Character* AccountStore::character(int uid) {
    auto it = m_characters.find(uid);
    return it == m_characters.end() ? nullptr : &it->second;
}

bool AccountStore::nickTaken(const std::string& nick, int except) const {
    const std::string upper = Utils::toUpper(nick);
    for (const auto& [uid, c] : m_characters)
        if (uid != except && Utils::toUpper(c.nick) == upper) return true;
    return false;
}

std::string AccountStore::issueAccountCookie(int accountId, double now) {
    return issue(m_accountCookies, accountId, now + kCookieLifetime);
}

std::string AccountStore::issueUserCookie(int uid, double now) {
    return issue(m_userCookies, uid, now + kCookieLifetime);
}

std::string AccountStore::issueResetCode(int accountId, double now) {
    for (auto it = m_resetCodes.begin(); it != m_resetCodes.end();)
        it = it->second.expires <= now ? m_resetCodes.erase(it) : std::next(it);
    const std::string text = randomHex(8);
    m_resetCodes[sha256Hex(text)] = Token{accountId, now + kResetCodeLifetime, 0};
    return text;
}

int AccountStore::accountOfCookie(const std::string& text, double now) {
    const int id = liveOwner(m_accountCookies, text, now);
    return accountById(id) ? id : 0;
}

int AccountStore::uidOfCookie(const std::string& text, double now) {
    const int uid = liveOwner(m_userCookies, text, now);
    return character(uid) ? uid : 0;
}

int AccountStore::useResetCode(const std::string& text, double now) {
    for (auto it = m_resetCodes.begin(); it != m_resetCodes.end();)
        it = it->second.expires <= now ? m_resetCodes.erase(it) : std::next(it);
    auto it = text.empty() ? m_resetCodes.end() : m_resetCodes.find(sha256Hex(text));
    if (it != m_resetCodes.end()) {
        const int owner = it->second.owner;
        m_resetCodes.erase(it);
        return accountById(owner) ? owner : 0;
    }
    for (auto t = m_resetCodes.begin(); t != m_resetCodes.end();)
        t = ++t->second.wrongTries >= kResetCodeTries ? m_resetCodes.erase(t) : std::next(t);
    return 0;
}

void AccountStore::endSessions(int accountId) {
    for (auto it = m_accountCookies.begin(); it != m_accountCookies.end();)
        it = it->second.owner == accountId ? m_accountCookies.erase(it) : std::next(it);
    for (auto it = m_userCookies.begin(); it != m_userCookies.end();) {
        const Character* c = character(it->second.owner);
        it = !c || c->accountId == accountId ? m_userCookies.erase(it) : std::next(it);
    }
}

}  // namespace qm::devserver
