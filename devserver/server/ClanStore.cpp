#include "devserver/server/ClanStore.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

#include "devserver/content/ClanFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/GameCommands.h"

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
    r["members"] = m_members;
    r["founded"] = m_founded;
    r["nextClanId"] = m_nextClanId;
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
    m_members = core::Amf(core::AmfKind::Array);
    for (const auto& [uid, entry] : r.get("members").members())
        if (entry.isArray()) m_members[uid] = entry;
    m_founded = core::Amf(core::AmfKind::Array);
    for (const auto& [id, clan] : r.get("founded").members())
        if (clan.isArray()) m_founded[id] = clan;
    m_nextClanId = std::max(devcontent::kFirstFoundedClanId, r.get("nextClanId").toInt());
}

ClanMembership ClanStore::membershipOf(const Character& c) const {
    const std::string key = std::to_string(c.uid);
    if (m_members.hasKey(key)) {
        const core::Amf& entry = m_members.get(key);
        return {entry.get("clanId").toInt(), entry.get("roleId").toString(), entry.get("leader").toBool()};
    }
    if (c.clanRole.empty()) return {};
    return {devcontent::kDevClanId, c.clanRole, c.clanRole == "leader"};
}

void ClanStore::setMembership(int uid, const ClanMembership& membership) {
    core::Amf& entry = m_members[std::to_string(uid)];
    entry["clanId"] = membership.clanId;
    entry["roleId"] = membership.roleId;
    entry["leader"] = membership.leader;
    m_dirty = true;
}

int ClanStore::newClanId() {
    m_dirty = true;
    return m_nextClanId++;
}

core::Amf ClanStore::rolesOf(int clanId) const {
    core::Amf roles(core::AmfKind::Array);
    if (clanId == devcontent::kDevClanId) {
        for (const char* role : {"leader", "member"}) {
            core::Amf& r = roles[role];
            r["id"] = role;
            r["title"] = std::string(role) == "leader" ? "Глава" : "Участник";
            core::Amf& permissions = r["permissions"];
            permissions.setKind(core::AmfKind::Array);
            if (std::string(role) == "leader") {
                for (const char* permission : devcontent::kClanPermissions) permissions[permission] = true;
                permissions["accept"] = true;
            }
        }
        return roles;
    }
    const core::Amf& clan = m_founded.get(std::to_string(clanId));
    for (const auto& [id, role] : clan.get("roles").members()) roles[id] = role;
    return roles;
}

std::vector<int> ClanStore::memberUids(int clanId, const PlayerDirectory* players, const Character* also) const {
    std::vector<int> out;
    for (const auto& [uid, entry] : m_members.members())
        if (entry.get("clanId").toInt() == clanId) out.push_back(std::stoi(uid));
    if (clanId == devcontent::kDevClanId) {
        auto seeded = [&](const Character& c) {
            if (!m_members.hasKey(std::to_string(c.uid)) && !c.clanRole.empty() &&
                std::find(out.begin(), out.end(), c.uid) == out.end())
                out.push_back(c.uid);
        };
        if (also) seeded(*also);
        if (players)
            for (const auto& online : players->onlinePlayers())
                if (const Character* other = players->findByUid(online.uid)) seeded(*other);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool ClanStore::mayAccept(const ClanMembership& membership) const {
    if (membership.clanId == 0) return false;
    if (membership.leader) return true;
    if (membership.roleId.empty()) return false;
    return rolesOf(membership.clanId).get(membership.roleId).get("permissions").get("accept").toBool();
}

core::Amf ClanStore::memberRecord(const Character& member, const PlayerDirectory* players) const {
    const ClanMembership membership = membershipOf(member);
    core::Amf record = publicRecord(member, !players || players->isOnline(member.uid));
    record["clanRoleId"] = membership.roleId;
    record["leader"] = membership.leader;
    return record;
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

core::Amf ClanStore::clanRecord(const Character& member, double now, const PlayerDirectory* players) const {
    const ClanMembership membership = membershipOf(member);
    core::Amf clan(core::AmfKind::Array);
    clan["id"] = membership.clanId;
    core::Amf& houses = clan["houses"];
    houses.setKind(core::AmfKind::Array);
    if (membership.clanId == devcontent::kDevClanId) {
        clan["title"] = devcontent::kDevClanTitle;
        clan["money"]["1"] = m_money;
        clan["money"]["2"] = m_real;
        clan["items"] = m_items;
        for (int id : devcontent::kDevClanHouseIds) houses[std::to_string(id)]["size"] = 0;
        clan["limits"]["money"]["2"] = depositedIn(now);
    } else {
        const core::Amf& founded = m_founded.get(std::to_string(membership.clanId));
        clan["title"] = founded.get("title");
        clan["money"]["1"] = 0;
        clan["money"]["2"] = 0;
        clan["dissolveTime"] = founded.get("dissolveTime");
        clan["limits"]["money"]["2"] = 0;
    }
    clan["items"].setKind(core::AmfKind::Array);
    clan["roles"] = rolesOf(membership.clanId);
    core::Amf& members = clan["members"];
    members.setKind(core::AmfKind::Array);
    members[std::to_string(member.uid)] = memberRecord(member, players);
    if (players)
        for (int uid : memberUids(membership.clanId, players, &member))
            if (const Character* other = uid == member.uid ? nullptr : players->findByUid(uid))
                members[std::to_string(uid)] = memberRecord(*other, players);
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
