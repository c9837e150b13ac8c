#pragma once
// The double's clan as shared state: its treasury, the items in its houses' chests and the reals
// deposited this month (months by the UTC clock), who is in which clan with which rank, the own
// clan's ranks and made-up members and the leader votes, kept as one row of the data folder's
// database. A command changes it between beginChange and commitChange (which saves it) or undoChange; the
// clan's facts (houses, roles, limit) are the generator's. Main thread only, like the store.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;
class PlayerDirectory;
struct SessionState;
class StateDatabase;

/// Which clan a character is in and with which rank ("" for none) and whether it leads it;
/// clanId 0: in no clan.
struct ClanMembership {
    int clanId = 0;
    std::string roleId;
    bool leader = false;
    double enterTime = 0;  // when it joined (server time)
    std::string vote;      // the nick it voted for in the running leader vote ("": none)
};

/// One member of a clan as the commands see it: a character (uid) or one of the own clan's
/// made-up members (uid 0, no character).
struct ClanMember {
    int uid = 0;
    std::string nick;
    int level = 0;
    int kind = 0;
    ClanMembership membership;
    const Character* character = nullptr;
};

/// A clan's leader vote: running or not, when the last one started and when it ended.
struct ClanVote {
    bool started = false;
    double startTime = 0;
    double endTime = 0;
};

class ClanStore {
public:
    /// Reads the clan state from the folder's database (the first time: "clans.amf" of an earlier
    /// version, moved aside afterwards); a new database starts the clan with its facts. False with
    /// a reason when it cannot be read. An empty folder keeps everything in memory.
    bool load(const std::string& dataDir, std::string& error);

    int money() const { return m_money; }
    int real() const { return m_real; }
    const core::Amf& items() const { return m_items; }
    /// The reals deposited in the month of the time (0 in a later month than the one kept).
    int depositedIn(double now) const;

    void setMoney(int value) {
        m_money = value;
        m_dirty = true;
    }
    void setReal(int value) {
        m_real = value;
        m_dirty = true;
    }
    core::Amf& items() {
        m_dirty = true;
        return m_items;
    }
    void addDeposit(int reals, double now);
    /// The pending applications: clan id ("1", ...) to {uid: true}.
    const core::Amf& applications() const { return m_applications; }
    core::Amf& applications() {
        m_dirty = true;
        return m_applications;
    }
    /// A new clan item id.
    std::string newItemId();

    /// The character's clan: the one kept here, else the double's own clan for a character made
    /// with a clan role (its "leader" leads it).
    ClanMembership membershipOf(const Character& c) const;
    /// Keeps the character's clan (clanId 0: in none).
    void setMembership(int uid, const ClanMembership& membership);
    /// The founded clans, id ("7", ...) to {"id", "title", "kind", "level", "emblemId",
    /// "dissolveTime", "roles": {id: {"id", "title", "permissions": {name: true}}}}.
    const core::Amf& founded() const { return m_founded; }
    core::Amf& founded() {
        m_dirty = true;
        return m_founded;
    }
    /// The id the next founded clan gets.
    int newClanId();
    /// The ranks of the clan, id to {"id", "title", "permissions"} (empty for an unknown clan).
    core::Amf rolesOf(int clanId) const;
    /// The uids of the clan's members: those kept here, and for the double's own clan the online
    /// characters and the given one made with a clan role.
    std::vector<int> memberUids(int clanId, const PlayerDirectory* players, const Character* also = nullptr) const;
    /// Whether the member may accept and decline applications: the leader or a rank with "accept".
    bool mayAccept(const ClanMembership& membership) const;

    // ---- members, ranks and the leader vote ----
    /// Every member of the clan: the characters of memberUids, then the own clan's made-up ones.
    /// For the own clan a character leading it puts the made-up leader back to "member".
    std::vector<ClanMember> membersOf(int clanId, const PlayerDirectory* players, const Character* also = nullptr) const;
    /// The member of the nick; false when the clan has none.
    bool findMember(int clanId, const std::string& nick, const PlayerDirectory* players, const Character* also,
                    ClanMember& out) const;
    /// Keeps the member's clan state (a made-up member's in the clan state, a character's as
    /// setMembership).
    void setMemberState(const ClanMember& member, const ClanMembership& membership);
    /// Takes the member out of its clan.
    void removeMember(const ClanMember& member);
    /// Whether the membership grants the access: the leader every one, else its rank's map.
    bool hasPermission(const ClanMembership& membership, const std::string& access) const;
    /// The clan's ranks to change (the own clan's kept here, a founded clan's in its record).
    core::Amf& rolesRef(int clanId);
    /// Votes for the nick among the members, times 100, by the member count (truncated).
    static int voteAuthority(const std::vector<ClanMember>& members, const std::string& nick);
    /// The member's record in the clan as the user model reads it (its party from the session state).
    core::Amf memberRecordOf(const SessionState& session, const ClanMember& member,
                             const std::vector<ClanMember>& members, const PlayerDirectory* players) const;
    ClanVote voteOf(int clanId) const;
    void setVote(int clanId, const ClanVote& vote);
    /// How long a vote runs ("clanSettings" "voteDuration" unless set).
    double voteDuration() const { return m_voteDuration; }
    void setVoteDuration(double seconds) { m_voteDuration = seconds; }
    /// The clans whose running vote has ended by the time, and the earliest end still to come
    /// (0: none).
    std::vector<int> votesDue(double now, double& earliest) const;
    /// Puts a character made with a clan role into the clan state (its join time the time); a
    /// new leader of the own clan puts the made-up leader back to "member". False when nothing
    /// changed.
    bool adopt(const Character& c, double now);

    /// Notes the clan as it is; undoChange puts it back, commitChange saves it when it changed.
    void beginChange();
    void undoChange();
    /// False when the database refuses the write; the clan is then as at beginChange.
    bool commitChange();
    /// Writes the changed state into the database's open transaction (memory untouched; false when
    /// refused); endChange then keeps it (after that transaction committed).
    bool writeChange();
    void endChange();
    /// The database the state is kept in (null: memory only).
    const std::shared_ptr<StateDatabase>& database() const { return m_db; }

    /// The character's clan as the user model reads it, with the limits of the month of the time
    /// and its members' records (the character's own at least; the others through the directory).
    core::Amf clanRecord(const SessionState& session, const Character& member, double now,
                         const PlayerDirectory* players = nullptr) const;
    /// A member's record in the clan: its public record with "clanRoleId" and "leader".
    core::Amf memberRecord(const SessionState& session, const Character& member,
                           const PlayerDirectory* players) const;
    /// "clanInfo" {"money", "limits"}.
    core::Amf clanInfoEvent(double now) const;
    /// The "YYYYMM" number of the UTC month of the time.
    static int monthOf(double now);
    // ---- tax, description and dissolution ----
    /// The clan's own state: {"dissolveTime", "removeTime", "description"} (the founded clan's
    /// record; the double's own clan keeps its own). Null for an unknown clan.
    const core::Amf* stateOf(int clanId) const;
    core::Amf* stateRef(int clanId);
    /// Whether the clan exists (the own, a listed or a founded one).
    bool isFounded(int clanId) const { return m_founded.hasKey(std::to_string(clanId)); }
    /// The time up to which the clan's tax is paid (the own clan: a tax interval from the time
    /// until first paid).
    double dissolveTimeOf(int clanId, double now) const;
    /// The clans whose dissolution time has passed by the time, and the earliest still to come
    /// (0: none); the own clan waits while ownAtWar.
    std::vector<int> dissolutionsDue(double now, double& earliest, bool ownAtWar = false) const;
    /// Dissolves a founded clan: its members leave it, its applications and record go (its title
    /// is free again); the uids of the characters who were in it.
    std::vector<int> dissolve(int clanId, const PlayerDirectory* players);
    /// How long a dissolution takes (the clan facts' delay unless set).
    double dissolveDelay() const { return m_dissolveDelay; }
    void setDissolveDelay(double seconds) { m_dissolveDelay = seconds; }

    // ---- the ledger ----
    /// One ledger record of the character: {"time", "uid", "nick", "normNick", "registerLang",
    /// "actCode" (the "logConst" code of the operation), "moneyType", "itemTplId", "amount",
    /// "areaId", "houseId"}.
    static core::Amf ledgerRecord(const Character& c, const char* act, int moneyType, int itemTplId, int amount,
                                  int areaId, int houseId, double now);
    /// The newest records a clan's ledger keeps.
    static constexpr std::size_t kLedgerRecordsKept = 1000;
    /// Adds the record to the clan's ledger, dropping the expired records first and the oldest
    /// past kLedgerRecordsKept.
    void addLedgerRecord(int clanId, const core::Amf& record, double now);
    /// The clan's ledger, id ("1", ...) to record, after dropping the records older than the
    /// clan settings' "ledgerExpirationDays".
    core::Amf ledgerOf(int clanId, double now);
    /// The ledger's id of the own clan's made-up member of the nick; 0 for another nick.
    static int ledgerUidOf(const std::string& madeUpNick);
    // ---- the money exchanger ----
    /// The clan's exchanger: {"rate", "nextOrder", "deposits": {nick: {"moneyType", "amount",
    /// "myAmount", "order"}}} (a clan without one: the starting rate, and for the own clan the
    /// made-up member's open deposit).
    core::Amf exchangeOf(int clanId) const;
    void setExchange(int clanId, const core::Amf& exchange);
    /// The clan's open exchange deposits (nick -> record), taken out with its exchange, as a
    /// dissolution hands them back.
    core::Amf takeExchangeDeposits(int clanId);
    /// The member's deposit as the user model reads it ({"moneyType", "amount", "myAmount"}).
    core::Amf exchangeRecordOf(int clanId, const std::string& nick) const;

    // ---- gifts ----
    /// The gifts sent to the clan, gift id ("1", ...) to record; empty for none.
    core::Amf giftsOf(int clanId) const;
    /// Keeps the gift with the clan under the clan's next gift id, which it returns.
    int addGift(int clanId, core::Amf gift);

    /// Makes the next save fail (tests of a failed save).
    void failNextSave() { m_failNextSave = true; }

private:
    core::Amf toAmf() const;
    /// The own clan's seeded history of the ten days before the time.
    void seedLedger(double now);
    /// Drops the clan's records older than the expiration; true when one went.
    bool dropExpired(int clanId, double now);
    void fromAmf(const core::Amf& r);

    std::shared_ptr<StateDatabase> m_db;
    int m_money = 0;
    int m_real = 0;
    core::Amf m_items = core::Amf(core::AmfKind::Array);
    int m_month = 0;
    int m_deposited = 0;
    int m_nextItemId = 1;
    core::Amf m_applications = core::Amf(core::AmfKind::Array);
    // uid to {"clanId", "roleId", "leader"}.
    core::Amf m_members = core::Amf(core::AmfKind::Array);
    core::Amf m_founded = core::Amf(core::AmfKind::Array);
    int m_nextClanId = 0;
    // The own clan's ranks, its made-up members (nick to {"level", "roleId", "leader",
    // "enterTime", "vote", "removed"}) and every clan's vote (clan id to {"started",
    // "startTime", "endTime"}).
    core::Amf m_ownRoles = core::Amf(core::AmfKind::Array);
    core::Amf m_madeUp = core::Amf(core::AmfKind::Array);
    core::Amf m_votes = core::Amf(core::AmfKind::Array);
    double m_voteDuration = 0;
    // The own clan's tax, description and dissolution ({"dissolveTime", "removeTime", "description"}).
    core::Amf m_own = core::Amf(core::AmfKind::Array);
    double m_dissolveDelay = 0;
    // Clan id to {"nextId", "records": {id: record}}.
    core::Amf m_ledgers = core::Amf(core::AmfKind::Array);
    // Clan id to its exchanger (exchangeOf).
    core::Amf m_exchange = core::Amf(core::AmfKind::Array);
    core::Amf m_gifts = core::Amf(core::AmfKind::Array);  // clan id -> gift id -> gift
    core::Amf m_before;
    bool m_failNextSave = false;
    bool m_dirty = false;
};

}  // namespace qm::devserver
