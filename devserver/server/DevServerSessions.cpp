/*
 * Matches connections to characters and carries each message through to its effects. A frame is
 * matched to its session, decoded, and handled under the state lock; what it causes is gathered in
 * an Outcome, which carryOut logs and delivers once that lock is free. Entry keys lead a character
 * to a channel, and a sweep removes keys first, then the channels that have lost their hold. The
 * online table keeps weak references, so an entry is compared with the session at hand before it
 * is removed.
 */
#include "devserver/server/DevServerImpl.h"

#include "devserver/server/Crypto.h"

namespace qm::devserver {

namespace {

constexpr double kEntryKeyLifetime = 600;
constexpr std::size_t kEntryKeysPerCharacter = 4;
constexpr double kChannelLinger = 60;

}  // namespace

bool DevServer::Impl::accountInUse(const Account& account, double) const {
    // An entry in online can outlast its session, so an expired reference does not count as use.
    for (int uid : account.uids) {
        const auto session = online.find(uid);
        if (session != online.end() && !session->second.expired()) return true;
    }
    return guestHoldsAnything(account, store, auction, clans, sessionState);
}

bool DevServer::Impl::appendOutbox(const std::string& line) { return outbox && outbox->append(line); }

void DevServer::Impl::carryOut(std::unique_lock<std::mutex>& stateLock, const Outcome& out) {
    // Taken while state is still held, so outcomes go out in the order in which the state changed.
    // Deliveries then run with this mutex held and state free; a deliver or end that took state
    // could deadlock with a thread waiting here.
    std::lock_guard<std::mutex> order(deliveryOrder);
    if (stateLock.owns_lock()) stateLock.unlock();
    if (!out.logLine.empty()) log(out.logLine);
    for (const std::string& line : out.moreLogLines) log(line);
    for (const auto& d : out.deliveries) d.to->deliver(d.body);
    for (const auto& e : out.ended) e->end();
}

// The undo must put back everything changed since the last save, or memory would run ahead of the
// store.
bool DevServer::Impl::storeOrUndo(const Character& c, const std::function<void()>& undo) {
    if (store.saveAccount(c.accountId)) return true;
    undo();
    return false;
}

void DevServer::Impl::sendInOneMessage(Outcome& out, const std::shared_ptr<Session>& to,
                                       std::vector<core::Amf>& events, double now) {
    core::Amf notice(core::AmfKind::Array);
    notice["time"] = now;
    // The events are moved out, so a caller that still reads them afterwards must pass a copy.
    for (auto& e : events) notice["events"].append(std::move(e));
    out.deliveries.push_back({to, encode(notice)});
}

std::pair<std::string, std::string> DevServer::Impl::issueEntry(int uid) {
    std::vector<std::map<std::string, EntryKey>::iterator> own;
    for (auto it = entryKeys.begin(); it != entryKeys.end(); ++it)
        if (it->second.uid == uid) own.push_back(it);
    std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a->second.expires < b->second.expires; });
    // Drops the keys that expire soonest to make room: with 4 held, only i = 0 passes the test (0
    // + 4 <= 4), so 3 stay and the new key makes 4.
    for (std::size_t i = 0; i + kEntryKeysPerCharacter <= own.size(); ++i) dropEntryKey(own[i]);
    const std::string key = randomHex(16);
    std::string channel = randomHex(16);
    entryKeys[sha256Hex(key)] = EntryKey{uid, nowSeconds() + kEntryKeyLifetime, channel};
    channels[channel] = std::make_shared<Channel>(channel);
    return {key, channel};
}

// Takes the key's channel along only while it is unused; a used channel lives on without its key.
// Returns the iterator after the erased key.
std::map<std::string, EntryKey>::iterator DevServer::Impl::dropEntryKey(std::map<std::string, EntryKey>::iterator key) {
    const auto ch = channels.find(key->second.channel);
    if (ch != channels.end()) {
        std::lock_guard<std::mutex> l(ch->second->mutex);
        if (!ch->second->used) {
            ch->second->closeNow();
            channels.erase(ch);
        }
    }
    return entryKeys.erase(key);
}

void DevServer::Impl::expire() {
    Outcome gone;
    std::unique_lock<std::mutex> lock(state);
    expireUnderLock(gone);
    carryOut(lock, gone);
}

void DevServer::Impl::expireUnderLock(Outcome& gone) {
    const double now = nowSeconds();
    if (const int dropped = expireGroupInvitations(sessionState, now))
        log("group invitations expired: " + std::to_string(dropped));
    if (const int dropped = expireHealOffers(sessionState, now))
        log("heal offers expired: " + std::to_string(dropped));
    if (const int dropped = expireMentors(sessionState, now))
        log("mentors tickets and invitations expired: " + std::to_string(dropped));
    // Filled by the key sweep and read by the channel sweep, so the keys must be swept first.
    std::map<std::string, bool> liveKeyChannels;
    for (auto it = entryKeys.begin(); it != entryKeys.end();) {
        // A removed guest's keys go at once.
        if (it->second.expires <= now || !store.characters().count(it->second.uid)) {
            it = entryKeys.erase(it);
        } else {
            liveKeyChannels[it->second.channel] = true;
            ++it;
        }
    }
    for (auto it = channels.begin(); it != channels.end();) {
        Channel& ch = *it->second;
        bool drop;
        {
            std::lock_guard<std::mutex> l(ch.mutex);
            // An unused channel lasts as long as its key. A used one last touched at 1000, with no
            // open poll, stays at 1060 and goes at the first sweep after that.
            if (!ch.used)
                drop = !liveKeyChannels.count(ch.id);
            else
                drop = ch.closed || (ch.activePolls == 0 && now - ch.lastUse > kChannelLinger);
            if (drop) ch.closeNow();
        }
        if (drop) {
            // The character may have entered again through another session; that newer entry must
            // stay and must not count as leaving.
            if (ch.uid && online.count(ch.uid) && online[ch.uid].lock().get() == &ch) {
                online.erase(ch.uid);
                leftTheGame(gone, ch.uid, now);
            }
            it = channels.erase(it);
        } else {
            ++it;
        }
    }
}

bool DevServer::Impl::process(const std::shared_ptr<Session>& self, const std::string& body) {
    core::Amf msg;
    Outcome out;
    std::unique_lock<std::mutex> lock(state, std::defer_lock);
    // Decoding needs no shared state, so it runs before the lock is taken; carryOut accepts a lock
    // that is not held.
    if (msg.decode(body.data(), static_cast<int>(body.size())) <= 0) {
        out.fault = true;
        out.logLine = "fault " + self->label() + ": a message that is not AMF3 (" +
                      std::to_string(body.size()) + " bytes)";
    } else {
        lock.lock();
        out = handle(self, msg);
    }
    if (out.fault) out.ended.push_back(self);
    carryOut(lock, out);
    return out.fault;
}

void DevServer::Impl::onFrame(const std::shared_ptr<servernet::FramedConnection>& c, const std::string& body) {
    std::shared_ptr<TcpSession> session;
    {
        std::lock_guard<std::mutex> lock(state);
        auto it = tcpSessions.find(c->id());
        // The copied pointer keeps the session alive once the lock is gone; a frame from an
        // unknown connection is dropped.
        if (it != tcpSessions.end()) session = it->second;
    }
    if (session) process(session, body);
}

void DevServer::Impl::onTcpEnd(const std::shared_ptr<servernet::FramedConnection>& c, servernet::FrameEnd end,
              uint32_t length) {
    Outcome out;
    {
        std::unique_lock<std::mutex> lock(state);
        auto it = tcpSessions.find(c->id());
        if (it != tcpSessions.end()) {
            const int uid = it->second->uid;
            if (uid && online.count(uid) && online[uid].lock() == it->second) {
                online.erase(uid);
                leftTheGame(out, uid, nowSeconds());
            }
            tcpSessions.erase(it);
        }
        carryOut(lock, out);
    }
    const std::string who = "tcp#" + std::to_string(c->id());
    switch (end) {
        case servernet::FrameEnd::FrameTooLong:
            log("fault " + who + ": frame length " + std::to_string(length) + " above the limit");
            break;
        case servernet::FrameEnd::PeerVanished:
            log("fault " + who + ": peer left mid-frame");
            break;
        case servernet::FrameEnd::IdleClosed:
            log("fault " + who + ": silent for 120 s, closed");
            break;
        case servernet::FrameEnd::TooSlow:
            log("fault " + who + ": " +
                std::string(c->closedForDeadline() ? c->closedForDeadline() : "frame") +
                " too slow, closed");
            break;
        case servernet::FrameEnd::Displaced:
            log("fault " + who + ": too many connections, closed before its first frame for a new one");
            break;
        default:
            break;
    }
}

}  // namespace qm::devserver
