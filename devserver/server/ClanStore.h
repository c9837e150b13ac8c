#pragma once
// The double's clan as shared state: its treasury, the items in its houses' chests and the reals
// deposited this month (months by the UTC clock), kept in "clans.amf" of the data folder. A
// command changes it between beginChange and commitChange (which saves it) or undoChange; the
// clan's facts (houses, roles, limit) are the generator's. Main thread only, like the store.

#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;
class PlayerDirectory;

/// Which clan a character is in and with which rank ("" for none) and whether it leads it;
/// clanId 0: in no clan.
struct ClanMembership {
    int clanId = 0;
    std::string roleId;
    bool leader = false;
};

class ClanStore {
public:
    /// Reads "clans.amf" of the folder; a missing file starts the clan with its facts. False with
    /// a reason when the file cannot be read. An empty folder keeps everything in memory.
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

    /// Notes the clan as it is; undoChange puts it back, commitChange saves it when it changed.
    void beginChange();
    void undoChange();
    /// False when the file cannot be written; the clan is then as at beginChange.
    bool commitChange();

    /// The character's clan as the user model reads it, with the limits of the month of the time
    /// and its members' records (the character's own at least; the others through the directory).
    core::Amf clanRecord(const Character& member, double now, const PlayerDirectory* players = nullptr) const;
    /// A member's record in the clan: its public record with "clanRoleId" and "leader".
    core::Amf memberRecord(const Character& member, const PlayerDirectory* players) const;
    /// "clanInfo" {"money", "limits"}.
    core::Amf clanInfoEvent(double now) const;
    /// The "YYYYMM" number of the UTC month of the time.
    static int monthOf(double now);
    /// Makes the next save fail (tests of a failed save).
    void failNextSave() { m_failNextSave = true; }

private:
    core::Amf toAmf() const;
    void fromAmf(const core::Amf& r);

    std::string m_dir;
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
    core::Amf m_before;
    bool m_failNextSave = false;
    bool m_dirty = false;
};

}  // namespace qm::devserver
