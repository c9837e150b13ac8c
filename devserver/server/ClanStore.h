#pragma once
// The double's clan as shared state: its treasury, the items in its houses' chests and the reals
// deposited this month (months by the UTC clock), kept in "clans.amf" of the data folder. A
// command changes it between beginChange and commitChange (which saves it) or undoChange; the
// clan's facts (houses, roles, limit) are the generator's. Main thread only, like the store.

#include <string>

#include "core/amf/Amf.h"

namespace qm::devserver {

struct Character;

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

    /// Notes the clan as it is; undoChange puts it back, commitChange saves it when it changed.
    void beginChange();
    void undoChange();
    /// False when the file cannot be written; the clan is then as at beginChange.
    bool commitChange();

    /// The clan as the user model reads it for a character of that role (uid, nick), with the
    /// limits of the month of the time.
    core::Amf clanRecord(const Character& member, double now) const;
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
    core::Amf m_before;
    bool m_failNextSave = false;
    bool m_dirty = false;
};

}  // namespace qm::devserver
