#include "devserver/server/ClanStore.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DataFiles.h"

namespace qm::devserver {

namespace {
const char* const kFileName = "clans.amf";
}

bool ClanStore::load(const std::string& dataDir, std::string& error) {
    m_dir = dataDir;
    fromAmf(core::Amf());
    m_money = devcontent::kDevClanStartMoney;
    m_real = devcontent::kDevClanStartReal;
    if (m_dir.empty()) return true;
    const std::string path = m_dir + "/" + kFileName;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return true;
    core::Amf r;
    if (!r.loadFromFile(path) || !r.isArray()) {
        error = "cannot read " + path;
        return false;
    }
    fromAmf(r);
    return true;
}

int ClanStore::monthOf(double now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 100 + tm.tm_mon + 1;
}

int ClanStore::depositedIn(double now) const { return monthOf(now) == m_month ? m_deposited : 0; }

void ClanStore::addDeposit(int reals, double now) {
    const int month = monthOf(now);
    if (month != m_month) {
        m_month = month;
        m_deposited = 0;
    }
    m_deposited += reals;
    m_dirty = true;
}

std::string ClanStore::newItemId() {
    m_dirty = true;
    return "clan-" + std::to_string(m_nextItemId++);
}

core::Amf ClanStore::toAmf() const {
    core::Amf r(core::AmfKind::Array);
    r["money"] = m_money;
    r["real"] = m_real;
    r["items"] = m_items;
    r["month"] = m_month;
    r["deposited"] = m_deposited;
    r["nextItemId"] = m_nextItemId;
    r["applications"] = m_applications;
    return r;
}

void ClanStore::fromAmf(const core::Amf& r) {
    m_money = r.get("money").toInt();
    m_real = r.get("real").toInt();
    m_items = core::Amf(core::AmfKind::Array);
    for (const auto& [id, item] : r.get("items").members())
        if (item.isArray()) m_items[id] = item;
    m_month = r.get("month").toInt();
    m_deposited = r.get("deposited").toInt();
    m_nextItemId = std::max(1, r.get("nextItemId").toInt());
    m_applications = core::Amf(core::AmfKind::Array);
    for (const auto& [clanId, uids] : r.get("applications").members())
        if (uids.isArray()) m_applications[clanId] = uids;
}

void ClanStore::beginChange() {
    m_before = toAmf();
    m_dirty = false;
}

void ClanStore::undoChange() {
    if (m_before.isArray()) fromAmf(m_before);
    m_before = core::Amf();
}

bool ClanStore::commitChange() {
    const core::Amf now = toAmf();
    bool ok = true;
    if (m_dirty) {
        if (m_failNextSave) {
            m_failNextSave = false;
            ok = false;
        } else if (!m_dir.empty()) {
            ok = writeDurably(m_dir, kFileName, now);
        }
    }
    if (!ok) undoChange();
    m_before = core::Amf();
    m_dirty = false;
    return ok;
}

core::Amf ClanStore::clanRecord(const Character& member, double now) const {
    core::Amf clan(core::AmfKind::Array);
    clan["id"] = devcontent::kDevClanId;
    clan["title"] = devcontent::kDevClanTitle;
    clan["money"]["1"] = m_money;
    clan["money"]["2"] = m_real;
    clan["items"] = m_items;
    clan["items"].setKind(core::AmfKind::Array);
    core::Amf& houses = clan["houses"];
    houses.setKind(core::AmfKind::Array);
    for (int id : devcontent::kDevClanHouseIds) houses[std::to_string(id)]["size"] = 0;
    clan["limits"]["money"]["2"] = depositedIn(now);
    core::Amf& roles = clan["roles"];
    for (const char* role : {"leader", "member"}) {
        core::Amf& r = roles[role];
        r["id"] = role;
        r["title"] = std::string(role) == "leader" ? "Глава" : "Участник";
        core::Amf& permissions = r["permissions"];
        permissions.setKind(core::AmfKind::Array);
        if (std::string(role) == "leader")
            for (const char* permission : devcontent::kClanPermissions) permissions[permission] = true;
    }
    core::Amf& record = clan["members"][std::to_string(member.uid)];
    record["id"] = member.uid;
    record["nick"] = member.nick;
    record["clanRoleId"] = member.clanRole;
    record["leader"] = member.clanRole == "leader";
    return clan;
}

core::Amf ClanStore::clanInfoEvent(double now) const {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanInfo";
    event["money"]["1"] = m_money;
    event["money"]["2"] = m_real;
    event["limits"]["money"]["2"] = depositedIn(now);
    return event;
}

}  // namespace qm::devserver
