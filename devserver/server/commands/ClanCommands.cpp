// The clan list and applications: "getClanList" (the double's own clan and the listed clans, with
// the caller's pending applications), "sendClanExaction" and "declineClanExaction". The rules come
// from the clan facts and the shared clan state; a refusal changes nothing.
#include <string>

#include "devserver/content/ClanFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace clancmd {

const char* const kNoClanFound = "Клан не найден";
const char* const kOtherFaction = "Нельзя вступить в клан другой фракции";
const char* const kAlreadyApplied = "Заявка уже подана";
const char* const kTooManyApplications = "Слишком много заявок";
const char* const kAlreadyInClan = "Вы уже состоите в клане";
const char* const kNoRights = "Недостаточно прав";
const char* const kNoApplication = "Заявка не найдена";
const char* const kNoStore = "Кланы недоступны";

struct ListedClan {
    int id = 0;
    std::string title;
    int kind = 0;
};

/// The clan of that id among the double's own and the listed ones.
bool findClan(int id, ListedClan& out) {
    if (id == devcontent::kDevClanId) {
        out = {id, devcontent::kDevClanTitle, devcontent::kDevClanKind};
        return true;
    }
    for (const auto& facts : devcontent::kListedClans)
        if (facts.id == id) {
            out = {id, facts.title, facts.kind};
            return true;
        }
    return false;
}

/// The online characters of the double's clan who may accept applications (its leaders).
std::vector<int> acceptingMembers(const CommandCall& call) {
    std::vector<int> out;
    if (!call.players) return out;
    for (const auto& online : call.players->onlinePlayers()) {
        const Character* other = call.players->findByUid(online.uid);
        if (other && other->clanRole == "leader") out.push_back(online.uid);
    }
    return out;
}

/// The clan ids the character applied to.
std::vector<int> applicationsOf(const ClanStore& clans, int uid) {
    std::vector<int> out;
    for (const auto& [clanId, uids] : clans.applications().members())
        if (uids.hasKey(std::to_string(uid))) out.push_back(std::stoi(clanId));
    return out;
}

core::Amf leaderRecord(const char* nick, int level, int kind) {
    core::Amf leader(core::AmfKind::Array);
    leader["nick"] = nick;
    leader["level"] = level;
    leader["kind"] = kind;
    leader["online"] = false;
    return leader;
}

void getClanList(CommandCall& call) {
    core::Amf clans(core::AmfKind::Array);
    {
        core::Amf& own = clans[std::to_string(devcontent::kDevClanId)];
        own["id"] = devcontent::kDevClanId;
        own["title"] = devcontent::kDevClanTitle;
        own["kind"] = devcontent::kDevClanKind;
        own["level"] = devcontent::kDevClanLevel;
        own["emblemId"] = 1;
        own["hideClanInfo"] = false;
        own["clanAllianceId"] = "";
        int members = 0;
        core::Amf leader = leaderRecord("", 1, devcontent::kDevClanKind);
        if (call.players)
            for (const auto& online : call.players->onlinePlayers())
                if (const Character* other = call.players->findByUid(online.uid); other && !other->clanRole.empty()) {
                    ++members;
                    if (other->clanRole == "leader") leader = publicRecord(*other, true);
                }
        if (!call.character.clanRole.empty() && members == 0) {
            members = 1;
            if (call.character.clanRole == "leader") leader = publicRecord(call.character, true);
        }
        own["leader"] = leader;
        own["memberCnt"] = members;
    }
    for (const auto& facts : devcontent::kListedClans) {
        core::Amf& c = clans[std::to_string(facts.id)];
        c["id"] = facts.id;
        c["title"] = facts.title;
        c["kind"] = facts.kind;
        c["level"] = facts.level;
        c["emblemId"] = facts.emblemId;
        c["leader"] = leaderRecord(facts.leaderNick, facts.leaderLevel, facts.kind);
        c["memberCnt"] = facts.memberCnt;
        c["hideClanInfo"] = false;
        c["clanAllianceId"] = "";
    }
    call.replyFields["clans"] = clans;
    core::Amf& exactions = call.replyFields["clanExactions"];
    exactions.setKind(core::AmfKind::Array);
    if (call.clans) {
        int index = 0;
        for (int id : applicationsOf(*call.clans, call.character.uid)) exactions[std::to_string(index++)] = id;
    }
}

void sendClanExaction(CommandCall& call) {
    int clanId = 0;
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) return call.fail(kNoClanFound);
    if (!call.clans) return call.fail(kNoStore);
    Character& c = call.character;
    if (!c.clanRole.empty()) return call.fail(kAlreadyInClan);
    ListedClan clan;
    if (!findClan(clanId, clan)) return call.fail(kNoClanFound);
    if (clan.kind != c.kind) return call.fail(kOtherFaction);
    const std::vector<int> pending = applicationsOf(*call.clans, c.uid);
    for (int id : pending)
        if (id == clanId) return call.fail(kAlreadyApplied);
    if (static_cast<int>(pending.size()) >= devcontent::kMaxClanExactions) return call.fail(kTooManyApplications);
    call.clans->applications()[std::to_string(clanId)][std::to_string(c.uid)] = true;
    if (clanId != devcontent::kDevClanId) return;
    // The applicant's record is the event object itself.
    core::Amf event = publicRecord(c, true);
    event["evt"] = "clanExaction";
    for (int uid : acceptingMembers(call))
        if (uid != c.uid) call.othersEvents.emplace_back(uid, event);
}

void declineClanExaction(CommandCall& call) {
    int clanId = 0;
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) return call.fail(kNoClanFound);
    if (!call.clans) return call.fail(kNoStore);
    if (clanId != devcontent::kDevClanId || call.character.clanRole != "leader") return call.fail(kNoRights);
    const std::string nick = call.msg.get("nick").isString() ? call.msg.get("nick").toString() : std::string();
    const Character* applicant = call.players && !nick.empty() ? call.players->findByNick(nick) : nullptr;
    const std::string key = std::to_string(clanId);
    if (!applicant || !call.clans->applications().get(key).hasKey(std::to_string(applicant->uid)))
        return call.fail(kNoApplication);
    call.clans->applications()[key].erase(std::to_string(applicant->uid));
    core::Amf record = publicRecord(*applicant, call.players->isOnline(applicant->uid));
    record["clan"]["id"] = clanId;
    record["clan"]["title"] = devcontent::kDevClanTitle;
    core::Amf event = record;
    event["evt"] = "clanExactionDeclined";
    call.othersEvents.emplace_back(applicant->uid, event);
    for (int uid : acceptingMembers(call))
        if (uid != call.character.uid) call.othersEvents.emplace_back(uid, event);
    call.events.push_back(event);
}

}  // namespace clancmd

void addClanCommands(CommandTable& table) {
    table.add("getClanList", clancmd::getClanList);
    table.add("sendClanExaction", clancmd::sendClanExaction);
    table.add("declineClanExaction", clancmd::declineClanExaction);
}

}  // namespace qm::devserver
