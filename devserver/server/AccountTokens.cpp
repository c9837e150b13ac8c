/*
 * Issues, looks up and withdraws an account's cookies and reset codes. Each kind has its own
 * table, which stores a token under the SHA-256 digest of its text, so the text itself is only in
 * the value returned at issue. Indexes by account and by tag shadow the digest map, and entries go
 * in and out through put and erase to keep the three in step. An account is passed to touch before
 * its tokens change.
 */
#include "devserver/server/AccountStore.h"

#include "devserver/server/Crypto.h"

#include <algorithm>
#include <vector>

namespace qm::devserver {

// Cookies carry an empty tag and stay out of byTag; only reset codes can be found by tag.
void AccountStore::TokenTable::put(const std::string& digest, const Token& token) {
    byDigest[digest] = token;
    byAccount[token.account].insert(digest);
    if (!token.tag.empty()) byTag[token.tag] = digest;
}

// Clears both indexes while the iterator is still valid, then returns the iterator after the
// removed entry. An account's digest set is dropped with its last token, so callers that loop over
// that set must work on a copy.
std::map<std::string, Token>::iterator AccountStore::TokenTable::erase(
    std::map<std::string, Token>::iterator it) {
    auto owned = byAccount.find(it->second.account);
    if (owned != byAccount.end()) {
        owned->second.erase(it->first);
        if (owned->second.empty()) byAccount.erase(owned);
    }
    if (!it->second.tag.empty()) {
        const auto tagged = byTag.find(it->second.tag);
        if (tagged != byTag.end() && tagged->second == it->first) byTag.erase(tagged);
    }
    return byDigest.erase(it);
}

int AccountStore::liveOwner(TokenKind kind, const std::string& text, double now) {
    if (text.empty()) return 0;
    TokenTable& table = m_tokens[kind];
    auto it = table.byDigest.find(sha256Hex(text));
    if (it == table.byDigest.end()) return 0;
    // A token whose expiry equals now is already dead. It is removed on this look-up, so even a
    // read can change the table.
    if (it->second.expires <= now) {
        touch(it->second.account);
        table.erase(it);
        return 0;
    }
    return it->second.owner;
}

std::string AccountStore::issue(TokenKind kind, int owner, int account, double now, double expires) {
    touch(account);
    const std::string text = randomHex(32);
    m_tokens[kind].put(sha256Hex(text), Token{owner, expires, 0, account, {}});
    // The limit holds per table and account, so the user cookies of all uids of one account share
    // it.
    keepNewest(m_tokens[kind], account, now, kCookiesKept);
    return text;
}

// Drops expired tokens and then the oldest beyond the limit. With five live tokens and kept = 3,
// indexes 0 and 1 go (5 - 0 and 5 - 1 exceed 3) and 2 to 4 stay. Digests are copied into byAge
// first because erase shrinks the account's set.
void AccountStore::keepNewest(TokenTable& table, int accountId, double now, std::size_t kept) {
    auto owned = table.byAccount.find(accountId);
    if (owned == table.byAccount.end()) return;
    std::vector<std::pair<double, std::string>> byAge;  // oldest first
    for (const std::string& digest : owned->second)
        byAge.emplace_back(table.byDigest.at(digest).expires, digest);
    std::sort(byAge.begin(), byAge.end());
    for (std::size_t i = 0; i < byAge.size(); ++i)
        if (byAge[i].first <= now || byAge.size() - i > kept)
            table.erase(table.byDigest.find(byAge[i].second));
}

std::string AccountStore::issueAccountCookie(int accountId, double now) {
    return issue(kAccountCookie, accountId, accountId, now, now + kCookieLifetime);
}

std::string AccountStore::issueUserCookie(int uid, double now) {
    return issue(kUserCookie, uid, accountOfUid(uid), now, now + kCookieLifetime);
}

std::string AccountStore::issueResetCode(int accountId, double now) {
    touch(accountId);
    TokenTable& codes = m_tokens[kResetCode];
    // The tag names one live code: drawn again in the rare case it names another.
    std::string tag;
    do tag = randomHex(kResetTagLength / 2);
    while (codes.byTag.count(tag));
    const std::string text = tag + randomHex(kResetSecretLength / 2);
    codes.put(sha256Hex(text), Token{accountId, now + kResetCodeLifetime, 0, accountId, tag});
    keepNewest(codes, accountId, now, kResetCodesKept);
    return text;
}

std::size_t AccountStore::resetCodesIssuedSince(int accountId, double since, double now) const {
    const TokenTable& codes = m_tokens[kResetCode];
    const auto owned = codes.byAccount.find(accountId);
    if (owned == codes.byAccount.end()) return 0;
    std::size_t count = 0;
    for (const std::string& digest : owned->second) {
        const double expires = codes.byDigest.at(digest).expires;
        // Expiry minus lifetime gives back the issue time. Codes already used, expired or pushed
        // out by newer ones are not counted.
        if (expires > now && expires - kResetCodeLifetime > since) ++count;
    }
    return count;
}

int AccountStore::accountOfCookie(const std::string& text, double now) {
    const int id = liveOwner(kAccountCookie, text, now);
    // A token can outlive its account, so the owner is checked again here.
    return m_accounts.count(id) ? id : 0;
}

int AccountStore::uidOfCookie(const std::string& text, double now) {
    const int uid = liveOwner(kUserCookie, text, now);
    return m_characters.count(uid) ? uid : 0;
}

// A matching code is removed whether live or expired, so it works at most once. Otherwise the
// leading tag picks the account whose codes are charged with a wrong try.
int AccountStore::useResetCode(const std::string& text, double now) {
    TokenTable& codes = m_tokens[kResetCode];
    if (text.empty()) return 0;
    auto it = codes.byDigest.find(sha256Hex(text));
    if (it != codes.byDigest.end()) {
        const int owner = it->second.owner;
        const bool live = it->second.expires > now;
        touch(it->second.account);
        codes.erase(it);
        return live && m_accounts.count(owner) ? owner : 0;
    }
    // A wrong code counts against the codes of the account its tag names.
    const auto tagged = codes.byTag.find(text.substr(0, kResetTagLength));
    if (tagged == codes.byTag.end()) return 0;
    const int accountId = codes.byDigest.at(tagged->second).account;
    touch(accountId);
    const std::set<std::string> digests = codes.byAccount.at(accountId);
    for (const std::string& digest : digests) {
        auto code = codes.byDigest.find(digest);
        // The try that brings the count to kResetCodeTries removes the code.
        if (code->second.expires <= now || ++code->second.wrongTries >= kResetCodeTries) codes.erase(code);
    }
    return 0;
}

// Ends both kinds of cookie; reset codes stay.
void AccountStore::endSessions(int accountId) {
    touch(accountId);
    for (int kind : {kAccountCookie, kUserCookie}) {
        TokenTable& table = m_tokens[kind];
        auto owned = table.byAccount.find(accountId);
        if (owned == table.byAccount.end()) continue;
        const std::set<std::string> digests = owned->second;
        for (const std::string& digest : digests) table.erase(table.byDigest.find(digest));
    }
}

}  // namespace qm::devserver
