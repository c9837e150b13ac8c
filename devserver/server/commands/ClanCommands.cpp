// The clans: the list ("getClanList": the double's own clan, the listed and the founded ones, with
// the caller's pending applications), applying ("sendClanExaction"), accepting and declining
// applications, founding a clan ("createClan"), ranks ("changeUserClanRole") and passing the lead
// ("clanAssignNewLeader"); the ranks themselves ("editClanRole", "removeClanRole"), removing and
// leaving ("removeClanMember") and the leader vote ("startClanLeaderVoting", "giveClanLeaderVote"),
// each allowed by the sender's own rank in the clan state. Who is in which clan with which rank
// is the shared clan state's; the rules come from the clan facts. A refusal changes nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/ClanStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace clancmd {

const char* const kNoClanFound = "Клан не найден";
const char* const kOtherFaction = "Нельзя вступить в клан другой фракции";
const char* const kAlreadyApplied = "Заявка уже подана";
const char* const kTooManyApplications = "Слишком много заявок";
const char* const kAlreadyInClan = "Вы уже состоите в клане";
const char* const kNoRights = "Недостаточно прав";
const char* const kNoApplication = "Заявка не найдена";
const char* const kApplicantInClan = "Игрок уже состоит в клане";
const char* const kClanFull = "Клан заполнен";
// The text quotes the limits 4-25 literally, while createClan() checks kClanTitleMin and
// kClanTitleMax. Changing the limits in the clan facts means changing this text as well.
const char* const kBadTitle = "Введите название клана (4-25 символов)";
const char* const kTitleTaken = "Клан с таким названием уже существует";
const char* const kNoEmblem = "Эмблема не выбрана";
const char* const kNoMoney = "Недостаточно денег для регистрации клана";
const char* const kNoCharter = "Недостаточно документов";
const char* const kNotMember = "Игрок не состоит в вашем клане";
const char* const kNoRank = "Звание не найдено";
const char* const kAlreadyLeader = "Вы уже глава клана";

// The common shape findClan() fills for the three sources of clans. The listed* fields have a
// value only for a listed clan; for the own clan and the founded ones they keep their defaults, so
// a null listedLeader tells that the leader must come from the roster.
struct ClanSummary {
    int id = 0;
    std::string title;
    int kind = 0;
    int level = 0;
    int emblemId = 0;
    int listedMembers = 0;  // the made-up members of a listed clan
    const char* listedLeader = nullptr;
    int listedLeaderLevel = 0;
};

/// The clan of that id among the double's own, the listed and the founded ones.
bool findClan(const ClanStore& clans, int id, ClanSummary& out) {
    // The sources are tried in a fixed order, own clan, listed clans, founded clans, so an id
    // present in two of them resolves to the earlier one. When nothing matches, out is left as the
    // caller passed it and false comes back.
    if (id == devcontent::kDevClanId) {
        out = {id, devcontent::kDevClanTitle, devcontent::kDevClanKind, devcontent::kDevClanLevel, 0};
        return true;
    }
    for (const auto& facts : devcontent::kListedClans)
        if (facts.id == id) {
            out = {id,           facts.title,     facts.kind,       facts.level,
                   facts.emblemId, facts.memberCnt, facts.leaderNick, facts.leaderLevel};
            return true;
        }
    // Founded clans are kept under their id written as text, so id 12 is looked up as "12". A
    // value that is not an array means there is no such clan.
    const core::Amf& founded = clans.founded().get(std::to_string(id));
    if (!founded.isArray()) return false;
    out = {id, founded.get("title").toString(), founded.get("kind").toInt(), founded.get("level").toInt(),
           founded.get("emblemId").toInt()};
    return true;
}

/// Every clan id, the own one first.
std::vector<int> clanIds(const ClanStore& clans) {
    std::vector<int> out{devcontent::kDevClanId};
    for (const auto& facts : devcontent::kListedClans) out.push_back(facts.id);
    // The keys of the founded record must be plain decimal numbers, because std::stoi throws on
    // text that does not begin with one. createClan() keeps to this by writing std::to_string() of
    // the new id.
    for (const auto& [id, clan] : clans.founded().members()) out.push_back(std::stoi(id));
    return out;
}

/// The clan's members online now, the caller aside.
std::vector<int> onlineMembers(const CommandCall& call, int clanId) {
    std::vector<int> out;
    // The caller is left out because its events travel in call.events, while those of other
    // players go to call.othersEvents with a uid. Listing the caller here would send it the same
    // event twice.
    for (int uid : call.clans.memberUids(clanId, &call.players, &call.character))
        if (uid != call.character.uid && call.players.isOnline(uid)) out.push_back(uid);
    return out;
}

/// The event to the caller (when a member) and to every other member of the clan online now.
void toClan(CommandCall& call, int clanId, const core::Amf& event) {
    // The caller's membership is read at the moment of the call, so this must run before a change
    // that takes the caller out of the clan and after one that brings it in. A caller from another
    // clan gets nothing, which lets the alliance commands address a foreign clan with the same
    // function.
    if (call.clans.membershipOf(call.character).clanId == clanId) call.events.push_back(event);
    for (int uid : onlineMembers(call, clanId)) call.othersEvents.emplace_back(uid, event);
}

/// The online members of the clan who may accept applications, the caller aside.
std::vector<int> acceptingMembers(const CommandCall& call, int clanId) {
    std::vector<int> out;
    for (int uid : onlineMembers(call, clanId))
        if (const Character* other = call.players.findByUid(uid))
            if (call.clans.mayAccept(call.clans.membershipOf(*other))) out.push_back(uid);
    return out;
}

/// The clan ids the character applied to.
std::vector<int> applicationsOf(const ClanStore& clans, int uid) {
    std::vector<int> out;
    // Applications are stored as clan id, then applicant uid, then true. There is no index by
    // applicant, so every clan's record is searched for the uid.
    for (const auto& [clanId, uids] : clans.applications().members())
        if (uids.hasKey(std::to_string(uid))) out.push_back(std::stoi(clanId));
    return out;
}

// Withdraws the character's applications to every clan, done once it has a clan of its own. The
// ids are collected into a separate vector first, so erasing does not disturb a walk over the same
// record.
void dropApplicationsOf(ClanStore& clans, int uid) {
    for (int clanId : applicationsOf(clans, uid)) clans.applications()[std::to_string(clanId)].erase(std::to_string(uid));
}

/// The clan's members: its characters, the own clan's made-up members and a listed clan's
/// generated ones.
int clanHeadcount(const CommandCall& call, int clanId, const ClanSummary& summary) {
    // Characters are counted through memberUids(), so the roster walk below adds only the entries
    // with uid 0, the made-up members; counting the whole roster would take each character twice.
    // For example, 20 listed members, 2 characters and 3 roster entries without a uid give 25.
    int count = summary.listedMembers + static_cast<int>(call.clans.memberUids(clanId, &call.players, &call.character).size());
    for (const ClanMember& member : call.clans.membersOf(clanId, &call.players, &call.character))
        if (member.uid == 0) ++count;
    return count;
}

// A leader without a character behind it, built from bare facts. It is shown as offline in all
// cases, since there is no player whose connection could be asked about.
core::Amf leaderRecord(const char* nick, int level, int kind) {
    core::Amf leader(core::AmfKind::Array);
    leader["nick"] = nick;
    leader["level"] = level;
    leader["kind"] = kind;
    leader["online"] = false;
    return leader;
}

// Answers with two reply fields: "clans", keyed by clan id, and "clanExactions", the ids the
// caller has applied to. Each clan is assembled from its summary, its current roster and its
// state, so ranks or leadership changed by other commands show up on the next request.
void getClanList(CommandCall& call) {
    core::Amf clans(core::AmfKind::Array);
    for (int id : clanIds(call.clans)) {
        ClanSummary summary;
        if (!findClan(call.clans, id, summary)) continue;
        core::Amf& c = clans[std::to_string(id)];
        c["id"] = id;
        c["title"] = summary.title;
        c["kind"] = summary.kind;
        c["level"] = summary.level;
        c["emblemId"] = summary.emblemId;
        // Led and counted as the clan's roster shows it, made-up members included.
        const std::vector<ClanMember> members = call.clans.membersOf(id, &call.players, &call.character);
        // This is the fallback: the listed leader, or an empty nick at level 1 when the summary
        // names none. A leader found in the roster below replaces it, as a public record for a
        // character and as a plain leader record for a made-up member.
        core::Amf leader = leaderRecord(summary.listedLeader ? summary.listedLeader : "",
                                        summary.listedLeader ? summary.listedLeaderLevel : 1, summary.kind);
        for (const ClanMember& member : members) {
            if (!member.membership.leader) continue;
            leader = member.character ? publicRecord(call.session, *member.character,
                                                     call.players.isOnline(member.uid))
                                      : leaderRecord(member.nick.c_str(), member.level, member.kind);
        }
        c["leader"] = leader;
        c["memberCnt"] = clanHeadcount(call, id, summary);
        // A clan may have no state at all, and then its information counts as not hidden.
        const core::Amf* state = call.clans.stateOf(id);
        c["hideClanInfo"] = state && state->get("hideClanInfo").toBool();
        c["clanAllianceId"] = "";
    }
    call.replyFields["clans"] = clans;
    core::Amf& exactions = call.replyFields["clanExactions"];
    // The kind is set before the loop so that a caller without applications still gets an empty
    // array. The entries are keyed "0", "1" and so on, with the clan id as the value.
    exactions.setKind(core::AmfKind::Array);
    int index = 0;
    for (int id : applicationsOf(call.clans, call.character.uid)) exactions[std::to_string(index++)] = id;
}

// Files the caller's application with a clan and tells the members online who may accept it. All
// refusals come before the one write, so a refused application leaves no trace. The order of the
// checks also decides which text the player sees when several apply.
void sendClanExaction(CommandCall& call) {
    int clanId = 0;
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) return call.fail(kNoClanFound);
    Character& c = call.character;
    if (call.clans.membershipOf(c).clanId != 0) return call.fail(kAlreadyInClan);
    ClanSummary clan;
    if (!findClan(call.clans, clanId, clan)) return call.fail(kNoClanFound);
    if (clan.kind != c.kind) return call.fail(kOtherFaction);
    const std::vector<int> pending = applicationsOf(call.clans, c.uid);
    for (int id : pending)
        if (id == clanId) return call.fail(kAlreadyApplied);
    // The limit counts the caller's open applications over all clans, not those waiting at this
    // clan. With a limit of 3, a character with 3 open ones is refused and one with 2 may still
    // apply.
    if (static_cast<int>(pending.size()) >= devcontent::kMaxClanExactions) return call.fail(kTooManyApplications);
    // The indexing creates the clan's record on its first application. The key is the uid and not
    // the nick, so pendingApplicant() has to turn the nick it receives into a character before it
    // looks here.
    call.clans.applications()[std::to_string(clanId)][std::to_string(c.uid)] = true;
    // The applicant's record is the event object itself.
    core::Amf event = publicRecord(call.session, c, true);
    event["evt"] = "clanExaction";
    for (int uid : acceptingMembers(call, clanId)) call.othersEvents.emplace_back(uid, event);
}

/// The checks accepting and declining share: the caller may accept for the clan, and the nick has
/// applied to it. Null (the call failed) when not.
const Character* pendingApplicant(CommandCall& call, int& clanId, ClanSummary& clan) {
    // The id check comes first because findClan() needs the number it stores in clanId. Both out
    // parameters are meaningful to the caller only when a non-null applicant is returned.
    if (!commandWholeNumber(call.msg.get("clanId"), clanId) || !findClan(call.clans, clanId, clan)) {
        call.fail(kNoClanFound);
        return nullptr;
    }
    const ClanMembership own = call.clans.membershipOf(call.character);
    // Having the right to accept is not enough: the clan named in the message must be the caller's
    // own, otherwise an officer of one clan could settle the applications of another.
    if (own.clanId != clanId || !call.clans.mayAccept(own)) {
        call.fail(kNoRights);
        return nullptr;
    }
    const std::string nick = call.msg.get("nick").isString() ? call.msg.get("nick").toString() : std::string();
    const Character* applicant = !nick.empty() ? call.players.findByNick(nick) : nullptr;
    // An unknown nick and a known player who never applied get the same refusal. The nick comes
    // from the client, so this lookup is what ties the command to a real application.
    if (!applicant || !call.clans.applications().get(std::to_string(clanId)).hasKey(std::to_string(applicant->uid))) {
        call.fail(kNoApplication);
        return nullptr;
    }
    return applicant;
}

// Takes an applicant into the clan. The membership is written before any record is built, so the
// member and clan records sent out already show the new state.
void acceptClanExaction(CommandCall& call) {
    int clanId = 0;
    ClanSummary clan;
    const Character* applicant = pendingApplicant(call, clanId, clan);
    if (!applicant) return;
    // The applicant may have entered a clan after applying, so its membership is checked again
    // here. Without this the setMembership() below would move it out of the clan it is in.
    if (call.clans.membershipOf(*applicant).clanId != 0) return call.fail(kApplicantInClan);
    // The headcount includes made-up and listed members, so they use up places too. A clan that
    // has reached the limit refuses; one with a single place left accepts and is then full.
    if (clanHeadcount(call, clanId, clan) >= devcontent::kClanMemberLimit)
        return call.fail(kClanFull);
    dropApplicationsOf(call.clans, applicant->uid);
    // The fields are clan id, rank id, leader flag, entry time and vote. A newcomer thus starts
    // without a rank, does not lead and has not voted; the entry time is what
    // startClanLeaderVoting() later measures the length of membership from.
    call.clans.setMembership(applicant->uid, {clanId, "", false, call.now, ""});
    core::Amf info = call.clans.memberRecord(call.session, *applicant, &call.players);
    info["evt"] = "clanMemberInfo";
    call.events.push_back(info);
    // The applicant is a member by now and would be listed here if online. It is skipped because
    // it gets the whole clan record in its own "userInfo" event below.
    for (int uid : onlineMembers(call, clanId))
        if (uid != applicant->uid) call.othersEvents.emplace_back(uid, info);
    core::Amf joined(core::AmfKind::Array);
    joined["evt"] = "userInfo";
    joined["clan"] = call.clans.clanRecord(call.session, *applicant, call.now, &call.players);
    call.othersEvents.emplace_back(applicant->uid, joined);
}

// Turns down one application. Only the entry at this clan is erased, so the applicant's
// applications to other clans stay open, unlike after an acceptance. The applicant, the other
// members who may accept and the caller all get the same event, which lets the officers' lists
// drop the entry together.
void declineClanExaction(CommandCall& call) {
    int clanId = 0;
    ClanSummary clan;
    const Character* applicant = pendingApplicant(call, clanId, clan);
    if (!applicant) return;
    call.clans.applications()[std::to_string(clanId)].erase(std::to_string(applicant->uid));
    core::Amf event = publicRecord(call.session, *applicant, call.players.isOnline(applicant->uid));
    // The clan fields are overwritten in the applicant's public record to name the clan that
    // declined, since the applicant itself is not a member of it.
    event["clan"]["id"] = clanId;
    event["clan"]["title"] = clan.title;
    event["evt"] = "clanExactionDeclined";
    call.othersEvents.emplace_back(applicant->uid, event);
    for (int uid : acceptingMembers(call, clanId)) call.othersEvents.emplace_back(uid, event);
    call.events.push_back(event);
}

/// The UTF-16 length of valid UTF-8 text; -1 when the text is not valid UTF-8.
int utf16Length(const std::string& text) {
    std::vector<char32_t> points;
    if (!decodeUtf8(text, points)) return -1;
    int units = 0;
    // A code point above U+FFFF takes a surrogate pair, so it counts as 2 and any other as 1.
    // "Клан" gives 4, and a title of three letters and one emoji gives 5. The -1 for broken text
    // is below any sensible minimum, so callers need only their range check.
    for (char32_t p : points) units += p > 0xFFFF ? 2 : 1;
    return units;
}

/// The units of the template the character carries in the bag.
int bagUnits(const Character& c, int itemTplId) {
    int units = 0;
    // Sums over all stacks of the template, so charters split into several items count together.
    // Units of the same item held outside the bag are not included.
    for (const auto& [id, item] : c.items.members())
        if (item.get("itemTplId").toInt() == itemTplId) units += itemUnitsIn(item, "bag");
    return units;
}

// Founds a clan led by the caller. Everything that can refuse is checked before the first change,
// because money and charters are taken next and nothing below gives them back.
void createClan(CommandCall& call) {
    Character& c = call.character;
    if (call.clans.membershipOf(c).clanId != 0) return call.fail(kAlreadyInClan);
    const core::Amf& titleValue = call.msg.get("title");
    const std::string title = titleValue.isString() ? titleValue.toString() : std::string();
    const int length = utf16Length(title);
    if (length < devcontent::kClanTitleMin || length > devcontent::kClanTitleMax || !isShownText(title))
        return call.fail(kBadTitle);
    // Titles are compared in upper case against the own, listed and founded clans alike, so two
    // titles that differ only in letter case count as the same. The title itself is stored as
    // typed.
    const std::string upper = Utils::toUpper(title);
    for (int id : clanIds(call.clans)) {
        ClanSummary other;
        if (findClan(call.clans, id, other) && Utils::toUpper(other.title) == upper) return call.fail(kTitleTaken);
    }
    int emblemId = 0;
    const devcontent::ClanEmblemFacts* emblem =
        commandWholeNumber(call.msg.get("emblemId"), emblemId) ? devcontent::clanEmblem(emblemId) : nullptr;
    // The emblem must be known to the clan facts and not marked unique. A missing or malformed
    // number leaves the pointer null and ends in the same refusal.
    if (!emblem || emblem->unique) return call.fail(kNoEmblem);
    if (c.gameMoney < devcontent::kClanRegisterPrice) return call.fail(kNoMoney);
    if (bagUnits(c, devcontent::kClanCharterItemTpl) < devcontent::kClanRegisterCharters) return call.fail(kNoCharter);

    c.gameMoney -= devcontent::kClanRegisterPrice;
    // One unit is taken per pass and the item is looked up again each time, since a stack may run
    // out while another still holds charters. The bagUnits() check above is what guarantees that
    // each pass finds one.
    for (int i = 0; i < devcontent::kClanRegisterCharters; ++i)
        takeItemUnit(call, itemHeldIn(c, devcontent::kClanCharterItemTpl, "bag"), "bag");
    call.changed = true;
    const int clanId = call.clans.newClanId();
    core::Amf& clan = call.clans.founded()[std::to_string(clanId)];
    clan["id"] = clanId;
    clan["title"] = title;
    clan["kind"] = c.kind;
    clan["level"] = 1;
    clan["emblemId"] = emblemId;
    // A new clan starts with one full tax interval paid. payClanTax() moves this time further on.
    clan["dissolveTime"] = call.now + devcontent::kClanTaxInterval;
    core::Amf& roles = clan["roles"];
    roles.setKind(core::AmfKind::Array);
    for (const devcontent::ClanRankFacts& rank : devcontent::kFoundedClanRanks) {
        core::Amf& role = roles[rank.id];
        role["id"] = rank.id;
        role["title"] = rank.title;
        core::Amf& permissions = role["permissions"];
        permissions.setKind(core::AmfKind::Array);
        // A rank's permission list may contain null entries, which are skipped; used as a key they
        // would not name an access.
        for (const char* permission : rank.permissions)
            if (permission) permissions[permission] = true;
    }
    // The founder's open applications are dropped before the membership is set, so no officer can
    // accept someone who already leads a clan.
    dropApplicationsOf(call.clans, c.uid);
    call.clans.setMembership(c.uid, {clanId, "", true, call.now, ""});
    // The founder's client gets the new balance and the new clan in one event. In the money record
    // "1" is the game money and "2" the real money.
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    info["clan"] = call.clans.clanRecord(call.session, c, call.now, &call.players);
    call.events.push_back(std::move(info));
    call.logLines.push_back("clan " + std::to_string(clanId) + " founded");
}

/// The member of the caller's clan of the command's "nick"; false (the call failed) when the
/// caller does not lead a clan or the nick is not in it.
bool ledMember(CommandCall& call, ClanMembership& own, ClanMember& member) {
    own = call.clans.membershipOf(call.character);
    // Leadership is tested before the nick is looked up, so a member who does not lead learns
    // nothing about who is in the clan. The member returned may be the caller itself; a command
    // that must not act on its caller checks that on its own.
    if (own.clanId == 0 || !own.leader) {
        call.fail(kNoRights);
        return false;
    }
    const std::string nick = call.msg.get("nick").isString() ? call.msg.get("nick").toString() : std::string();
    if (!call.clans.findMember(own.clanId, nick, &call.players, &call.character, member)) {
        call.fail(kNotMember);
        return false;
    }
    return true;
}

/// The member's record as a "clanMemberInfo" event.
core::Amf memberInfoEvent(const CommandCall& call, int clanId, const std::string& nick) {
    // The roster is read anew on every call, so the record shows the state at that moment and must
    // be built after the change it reports. When no member has the nick, the result is not an
    // array, which clanAssignNewLeader() tests before sending.
    const std::vector<ClanMember> members = call.clans.membersOf(clanId, &call.players, &call.character);
    for (const ClanMember& m : members)
        if (m.nick == nick) {
            core::Amf info = call.clans.memberRecordOf(call.session, m, members, &call.players);
            info["evt"] = "clanMemberInfo";
            return info;
        }
    return core::Amf();
}

// Gives a member of the led clan a rank, or takes it away when the message holds an empty
// "roleId". A missing or non-text id is refused and does not count as taking the rank away.
void changeUserClanRole(CommandCall& call) {
    ClanMembership own;
    ClanMember member;
    if (!ledMember(call, own, member)) return;
    const core::Amf& roleValue = call.msg.get("roleId");
    if (!roleValue.isString()) return call.fail(kNoRank);
    const std::string roleId = roleValue.toString();
    if (!roleId.empty() && !call.clans.rolesOf(own.clanId).hasKey(roleId)) return call.fail(kNoRank);
    // The membership is copied and only the rank replaced, so leadership, entry time and vote
    // survive. setMemberState() receives the whole member because it may be a made-up one, which
    // has no uid to store the state under.
    ClanMembership changed = member.membership;
    changed.roleId = roleId;
    call.clans.setMemberState(member, changed);
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanMemberUpdated";
    event["nick"] = member.nick;
    event["clanId"] = own.clanId;
    event["clanRoleId"] = roleId;
    toClan(call, own.clanId, event);
}

// Hands the lead to another member of the clan. Both memberships are written before any event is
// built, so the two records sent show one leader and not two or none.
void clanAssignNewLeader(CommandCall& call) {
    ClanMembership own;
    ClanMember member;
    if (!ledMember(call, own, member)) return;
    if (member.uid == call.character.uid && member.uid != 0) return call.fail(kAlreadyLeader);
    ClanMembership next = member.membership;
    next.leader = true;
    // The new leader gives up its rank, while the old one goes on with whatever rank id its
    // membership held.
    next.roleId = "";
    own.leader = false;
    call.clans.setMemberState(member, next);
    call.clans.setMembership(call.character.uid, own);
    // One event per person concerned, each going to the whole clan, so that clients update both
    // the former and the new leader.
    for (const std::string& nick : {call.character.nick, member.nick}) {
        core::Amf info = memberInfoEvent(call, own.clanId, nick);
        if (info.isArray()) toClan(call, own.clanId, info);
    }
}

// ---- ranks, members and the leader vote ----------------------------------------------------------

const char* const kBadRankTitle = "Неверное название";
const char* const kRankTitleTaken = "Звание с таким названием уже есть";
const char* const kBadPermissions = "Неизвестное разрешение";
const char* const kTooManyRanks = "Слишком много званий";
const char* const kLeaderStays = "Лидер не может покинуть клан";
const char* const kNotInClan = "Игрок не состоит в клане";
const char* const kNoClan = "Вы не состоите в клане";
const char* const kVoteUnavailable = "Голосование недоступно";
const char* const kVoteRefused = "Голос не принят";

/// The caller's own clan state as a member record; false (the call failed) when in no clan.
bool ownMember(CommandCall& call, ClanMember& me) {
    const int clanId = call.clans.membershipOf(call.character).clanId;
    // The clan id 0 means no clan. The lookup by the caller's nick turns the bare membership into
    // a full member record, the form setMemberState() and removeMember() take.
    if (clanId == 0 || !call.clans.findMember(clanId, call.character.nick, &call.players, &call.character, me)) {
        call.fail(kNoClan);
        return false;
    }
    return true;
}

/// The rank's permissions for the client: the granted accesses only (the user model counts an
/// access as granted when the map names it).
core::Amf grantedOnly(const core::Amf& permissions) {
    core::Amf out(core::AmfKind::Array);
    for (const auto& [name, granted] : permissions.members())
        if (granted.toBool()) out[name] = true;
    return out;
}

// Guards the permission map: a name outside the list of known accesses would otherwise be stored
// in the rank as it came from the client.
bool knownAccess(const std::string& name) {
    for (const devcontent::ClanAccessFacts& access : devcontent::kClanAccesses)
        if (name == access.name) return true;
    return false;
}

// Creates a rank when "roleId" is absent or null, and changes an existing one when it is given.
// Title, permissions, rank id and the sender's own rights are all checked on copies, and the
// clan's roles are written only at the end.
void editClanRole(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const int clanId = me.membership.clanId;
    if (!call.clans.hasPermission(me.membership, "rights")) return call.fail(kNoRights);
    const core::Amf& titleValue = call.msg.get("title");
    const std::string title = titleValue.isString() ? titleValue.toString() : std::string();
    const int length = utf16Length(title);
    if (length < 1 || length > devcontent::kClanRankTitleMax || !isShownText(title)) return call.fail(kBadRankTitle);
    const core::Amf& sent = call.msg.get("permissions");
    if (!sent.isArray()) return call.fail(kBadPermissions);
    core::Amf permissions(core::AmfKind::Array);
    // Every known access starts as false and the message only overrides it. An access left out of
    // the message is therefore withdrawn, even if the rank held it before.
    for (const devcontent::ClanAccessFacts& access : devcontent::kClanAccesses) permissions[access.name] = false;
    for (const auto& [name, granted] : sent.members()) {
        // Only true booleans are accepted as values. A number or text is refused here, so that
        // toBool() never has to interpret one.
        if (!knownAccess(name) || (granted.kind != core::AmfKind::True && granted.kind != core::AmfKind::False)) return call.fail(kBadPermissions);
        permissions[name] = granted.toBool();
    }
    const core::Amf roles = call.clans.rolesOf(clanId);
    const core::Amf& idValue = call.msg.get("roleId");
    std::string roleId;
    if (!idValue.isUndefined() && !idValue.isNull()) {
        if (!idValue.isString() || !roles.hasKey(idValue.toString())) return call.fail(kNoRank);
        roleId = idValue.toString();
    }
    // The rank being edited is skipped, so it can be saved under its unchanged title. Unlike clan
    // titles, rank titles are compared exactly, letter case included.
    for (const auto& [id, role] : roles.members())
        if (id != roleId && role.get("title").toString() == title) return call.fail(kRankTitleTaken);
    // Only the leader edits the rank it holds itself, and nobody grants a right its own rank lacks
    // (one the edited rank holds already may stay).
    if (!me.membership.leader) {
        if (!roleId.empty() && roleId == me.membership.roleId) return call.fail(kNoRights);
        // For a new rank there is nothing held yet, so each granted access must be one the sender
        // has. For an existing rank, suppose it holds "diplom" and the sender does not: saving it
        // with "diplom" passes, adding "except" without having it fails.
        const core::Amf held = roleId.empty() ? core::Amf() : roles.get(roleId).get("permissions");
        for (const auto& [name, granted] : permissions.members())
            if (granted.toBool() && !held.get(name).toBool() && !call.clans.hasPermission(me.membership, name))
                return call.fail(kNoRights);
    }
    if (roleId.empty()) {
        if (static_cast<int>(roles.members().size()) >= devcontent::kClanOwnRanksMax) return call.fail(kTooManyRanks);
        // The new id is one above the highest existing id of the form "r" and digits. With "r1",
        // "r3" and "abc" present it becomes "r4": the gap at 2 is not filled, and ids of another
        // form are ignored.
        int next = 1;
        for (const auto& [id, role] : roles.members())
            if (id.size() > 1 && id[0] == 'r' && id.find_first_not_of("0123456789", 1) == std::string::npos)
                next = std::max(next, std::stoi(id.substr(1)) + 1);
        roleId = "r" + std::to_string(next);
    }
    core::Amf& role = call.clans.rolesRef(clanId)[roleId];
    role["id"] = roleId;
    role["title"] = title;
    role["permissions"] = permissions;
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanRoleInfo";
    event["id"] = roleId;
    event["title"] = title;
    // The stored map keeps the false entries, while the event carries the granted ones alone.
    event["permissions"] = grantedOnly(permissions);
    toClan(call, clanId, event);
    call.logLines.push_back("clan " + std::to_string(clanId) + " rank " + roleId + " kept");
}

// Deletes a rank and then clears it from the members who held it. Without the second step their
// memberships would go on naming a rank the clan no longer has.
void removeClanRole(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const int clanId = me.membership.clanId;
    if (!call.clans.hasPermission(me.membership, "rights")) return call.fail(kNoRights);
    const core::Amf& idValue = call.msg.get("roleId");
    if (!idValue.isString() || !call.clans.rolesOf(clanId).hasKey(idValue.toString())) return call.fail(kNoRank);
    const std::string roleId = idValue.toString();
    call.clans.rolesRef(clanId).erase(roleId);
    core::Amf removed(core::AmfKind::Array);
    removed["evt"] = "clanRoleRemoved";
    removed["id"] = roleId;
    // The clan hears of the removed rank first and then gets one update for each member who lost
    // it.
    toClan(call, clanId, removed);
    for (const ClanMember& m : call.clans.membersOf(clanId, &call.players, &call.character)) {
        if (m.membership.roleId != roleId) continue;
        ClanMembership changed = m.membership;
        // An empty rank id means no rank, the same value a newcomer starts with.
        changed.roleId = "";
        call.clans.setMemberState(m, changed);
        core::Amf updated(core::AmfKind::Array);
        updated["evt"] = "clanMemberUpdated";
        updated["nick"] = m.nick;
        updated["clanId"] = clanId;
        updated["clanRoleId"] = "";
        toClan(call, clanId, updated);
    }
}

/// A member leaving the clan takes the rest of its open exchange deposit back: no other member
/// could meet it any more without the money going nowhere.
void returnExchangeDeposit(CommandCall& call, int clanId, const ClanMember& gone) {
    // exchange is a working copy that is written back with setExchange(). The deposit is copied
    // out as well, because its entry is erased before the amount is paid.
    core::Amf exchange = call.clans.exchangeOf(clanId);
    const core::Amf deposit = exchange.get("deposits").get(gone.nick);
    // A member without an open deposit ends here, and so does a made-up one, which has no
    // character to receive the money.
    if (!deposit.isArray() || gone.uid <= 0) return;
    const long long left = std::max(0, deposit.get("amount").toInt());
    const bool real = deposit.get("moneyType").toInt() == 2;
    exchange["deposits"].erase(gone.nick);
    call.clans.setExchange(clanId, exchange);
    // An empty deposit is still removed from the exchange; only the payment and its event are
    // skipped.
    if (left == 0) return;
    // The amount and the currency are captured by value, because for another player this function
    // is queued and outlives the call.
    const auto give = [left, real](Character& c) {
        int& purse = real ? c.realMoney : c.gameMoney;
        // The sum is formed in long long and capped at INT_MAX, so a full purse cannot wrap to a
        // negative one. A purse of 2147483000 with 1000 returned ends at 2147483647.
        purse = static_cast<int>(std::min<long long>(INT_MAX, purse + left));
    };
    if (gone.uid == call.character.uid) {
        give(call.character);
        call.changed = true;
        call.events.push_back(moneyInfoEvent(call.character));
        return;
    }
    // Another player's character is not changed here: the payment is queued in othersChanges. The
    // event needs the resulting balance already, so the same payment is applied to a throwaway
    // copy and the copy is reported.
    call.othersChanges.emplace_back(gone.uid, give);
    if (call.players.isOnline(gone.uid))
        if (const Character* other = call.players.findByUid(gone.uid)) {
            Character after = *other;
            give(after);
            call.othersEvents.emplace_back(gone.uid, moneyInfoEvent(after));
        }
}

// Serves both leaving and expelling, told apart by whether the nick is the caller's own. Leaving
// needs no right, expelling needs "except", and the leader can do neither to itself nor be
// expelled; the lead has to be passed on first.
void removeClanMember(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const int clanId = me.membership.clanId;
    const std::string nick = call.msg.get("nick").isString() ? call.msg.get("nick").toString() : std::string();
    ClanMember gone;
    if (nick == me.nick) {
        if (me.membership.leader) return call.fail(kLeaderStays);
        gone = me;
    } else {
        if (!call.clans.hasPermission(me.membership, "except")) return call.fail(kNoRights);
        if (!call.clans.findMember(clanId, nick, &call.players, &call.character, gone)) return call.fail(kNotInClan);
        if (gone.membership.leader) return call.fail(kNoRights);
    }
    // The order from here on matters: toClan() finds its receivers by membership, so the event has
    // to be queued before removeMember(), or the removed member would not hear of it.
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanMemberRemoved";
    event["nick"] = gone.nick;
    // Every member online hears it, the one removed included (its own ends its clan).
    toClan(call, clanId, event);
    returnExchangeDeposit(call, clanId, gone);
    call.clans.removeMember(gone);
    call.logLines.push_back("clan " + std::to_string(clanId) + " without " + gone.nick);
}

// Opens a vote on the leader. The leader cannot start one, nor can a member who joined too
// recently, and no second vote starts while one is running or too soon after the last.
void startClanLeaderVoting(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const int clanId = me.membership.clanId;
    const ClanVote vote = call.clans.voteOf(clanId);
    const bool fresh = me.membership.enterTime + devcontent::kClanVoteMembershipAge > call.now;
    // The pause counts from the end of the last vote, taken as its start plus the duration. With a
    // start at 1000, a duration of 100 and a cooldown of 50, a new vote is refused up to and
    // including 1150. A start time of 0 means there has been no vote and no pause.
    const bool cooling = vote.startTime + call.clans.voteDuration() + devcontent::kClanVoteCooldown >= call.now &&
                         vote.startTime > 0;
    if (me.membership.leader || fresh || vote.started || cooling) return call.fail(kVoteUnavailable);
    for (const ClanMember& m : call.clans.membersOf(clanId, &call.players, &call.character)) {
        ClanMembership reset = m.membership;
        // Votes from an earlier round are wiped before the new one opens. giveClanLeaderVote()
        // takes a non-empty vote as already given, so a leftover would bar that member and count
        // for an old candidate.
        reset.vote = "";
        call.clans.setMemberState(m, reset);
    }
    call.clans.setVote(clanId, {true, call.now, 0});
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanLeaderVoteStarted";
    event["leaderVoteStarted"] = true;
    event["leaderVoteStartTime"] = call.now;
    toClan(call, clanId, event);
    call.logLines.push_back("clan " + std::to_string(clanId) + " leader vote started");
}

// Records the caller's vote, by nick, in its own membership. A vote can be given once per round
// and not changed, and the candidate must be a current member of the clan.
void giveClanLeaderVote(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const int clanId = me.membership.clanId;
    const std::string nick = call.msg.get("nick").isString() ? call.msg.get("nick").toString() : std::string();
    ClanMember candidate;
    if (!call.clans.voteOf(clanId).started || !me.membership.vote.empty() ||
        !call.clans.findMember(clanId, nick, &call.players, &call.character, candidate))
        return call.fail(kVoteRefused);
    ClanMembership voted = me.membership;
    voted.vote = candidate.nick;
    call.clans.setMemberState(me, voted);
    toClan(call, clanId, memberInfoEvent(call, clanId, me.nick));
    // The roster is read after the vote was stored, so the authority computed for the candidate
    // below includes it. Two events go out: the voter's full record and the candidate's new
    // standing.
    const std::vector<ClanMember> members = call.clans.membersOf(clanId, &call.players, &call.character);
    core::Amf updated(core::AmfKind::Array);
    updated["evt"] = "clanMemberUpdated";
    updated["nick"] = candidate.nick;
    updated["clanId"] = clanId;
    updated["clanRoleId"] = candidate.membership.roleId;
    updated["voteAuthority"] = ClanStore::voteAuthority(members, candidate.nick);
    toClan(call, clanId, updated);
}

// ---- tax, description, dissolution and the "hideClanInfo" mode ----

const char* const kTaxFree = "Клан освобождён от налога";
const char* const kNoTaxMoney = "Недостаточно денег";
const char* const kCannotDissolve = "Клан нельзя расформировать";
const char* const kLongDescription = "Слишком длинное описание";
const char* const kBadDescription = "Неверное описание";
const char* const kUnknownMode = "Неизвестный режим";

/// The caller's clan's level (0 for an unknown clan).
int levelOf(const CommandCall& call, int clanId) {
    ClanSummary summary;
    // Callers compare this with kClanMinUndissolveableLevel, the level from which a clan neither
    // pays tax nor can be dissolved.
    return findClan(call.clans, clanId, summary) ? summary.level : 0;
}

/// The caller's clan state; false (the call failed) outside a clan.
bool ownState(CommandCall& call, ClanMember& me, core::Amf*& state) {
    if (!ownMember(call, me)) return false;
    // On success state points at the clan's stored state, so what a command writes through it is a
    // lasting change. It is not to be used when false is returned.
    state = call.clans.stateRef(me.membership.clanId);
    if (!state) {
        call.fail(kNoClanFound);
        return false;
    }
    return true;
}

// Builds a "clanInfo" event with a single changed number, such as a time. It names just the field
// that changed, not the whole clan record.
core::Amf clanInfoWith(const char* key, double value) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanInfo";
    event[key] = value;
    return event;
}

// Any member may read the description. A clan without a state or without a description answers
// with an empty string and not with a refusal.
void getClanDescription(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    const core::Amf* state = call.clans.stateOf(me.membership.clanId);
    const core::Amf text = state ? state->get("description") : core::Amf();
    call.replyFields["clanDescription"] = text.isString() ? text.toString() : std::string();
}

// Lets the leader replace the description. The new text goes back in the reply to the caller only;
// no event is sent to the other members.
void setClanDescription(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    if (!me.membership.leader) return call.fail(kNoRights);
    const core::Amf& value = call.msg.get("clanDescription");
    std::vector<char32_t> decoded;
    // The text must be valid UTF-8 and made of showable characters, with the line break allowed in
    // addition. The decoded points themselves are not used afterwards.
    if (!value.isString() || !decodeUtf8(value.toString(), decoded) || !isShownText(value.toString(), "\n"))
        return call.fail(kBadDescription);
    const std::string text = value.toString();
    // The limit is in bytes, not characters. A Cyrillic letter takes two bytes in UTF-8, so such a
    // text may hold about half as many letters as a Latin one.
    if (text.size() > static_cast<std::size_t>(devcontent::kClanDescriptionMaxBytes)) return call.fail(kLongDescription);
    core::Amf* state = call.clans.stateRef(me.membership.clanId);
    if (!state) return call.fail(kNoClanFound);
    (*state)["description"] = text;
    call.replyFields["clanDescription"] = text;
}

// Pays one tax interval for the clan from the caller's own game money. Membership is enough;
// neither the lead nor a right is asked for.
void payClanTax(CommandCall& call) {
    ClanMember me;
    core::Amf* state = nullptr;
    if (!ownState(call, me, state)) return;
    const int clanId = me.membership.clanId;
    if (levelOf(call, clanId) >= devcontent::kClanMinUndissolveableLevel) return call.fail(kTaxFree);
    Character& c = call.character;
    if (c.gameMoney < devcontent::kClanTaxAmount) return call.fail(kNoTaxMoney);
    c.gameMoney -= devcontent::kClanTaxAmount;
    call.changed = true;
    // The interval is added to the later of now and the current deadline, so paying early loses no
    // time and paying late does not leave the clan overdue. With an interval of 100 at time 1000,
    // a deadline of 1500 becomes 1600 and one of 900 becomes 1100.
    const double paidUntil = std::max(call.now, call.clans.dissolveTimeOf(clanId, call.now)) + devcontent::kClanTaxInterval;
    (*state)["dissolveTime"] = paidUntil;
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
    toClan(call, clanId, clanInfoWith("dissolveTime", paidUntil));
    call.logLines.push_back("clan " + std::to_string(clanId) + " tax paid");
}

// Schedules the clan's end and tells its members the time; the clan is not deleted here. Sending
// the command again sets the time anew from the current moment.
void dissolveClan(CommandCall& call) {
    ClanMember me;
    core::Amf* state = nullptr;
    if (!ownState(call, me, state)) return;
    const int clanId = me.membership.clanId;
    if (!me.membership.leader) return call.fail(kNoRights);
    if (levelOf(call, clanId) >= devcontent::kClanMinUndissolveableLevel) return call.fail(kCannotDissolve);
    const double at = call.now + serverClock().span(call.clans.dissolveDelay());
    (*state)["removeTime"] = at;
    toClan(call, clanId, clanInfoWith("removeTime", at));
    call.logLines.push_back("clan " + std::to_string(clanId) + " to be dissolved");
}

// Calls off a scheduled dissolution. The value 0.0 stands for no removal time, both in the state
// and in the event.
void undissolveClan(CommandCall& call) {
    ClanMember me;
    core::Amf* state = nullptr;
    if (!ownState(call, me, state)) return;
    if (!me.membership.leader) return call.fail(kNoRights);
    (*state)["removeTime"] = 0.0;
    toClan(call, me.membership.clanId, clanInfoWith("removeTime", 0.0));
}

// The player's modes: on/off ones take a boolean toggle, the masks a whole number 0 .. 2^31 - 1.
const char* const kSwitchModes[] = {"chatPersonal", "noHelmet", "noAutoObsDragon", "hideClanInfo"};
const char* const kMaskModes[] = {"langs", "pushFilter"};

// N is deduced from the array, so a mode added to one of the lists above is recognised without
// further change. An empty name matches none of them.
template <std::size_t N>
bool namedIn(const char* const (&names)[N], const std::string& name) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* known) { return name == known; });
}

/// The mask a toggle carries (an integer, or a whole double as large ones travel), or -1.
double modeMask(const core::Amf& toggle) {
    if (toggle.kind == core::AmfKind::Integer) return toggle.toInt() >= 0 ? toggle.toInt() : -1.0;
    if (toggle.kind != core::AmfKind::Double) return -1.0;
    const double value = toggle.toDouble();
    // Fractions, negatives and values that do not fit an int are refused, and NaN fails the
    // comparisons too. So 5.0 gives 5, while 5.5 and 2147483648.0 give -1, and setMode() may cast
    // the result to int.
    return value >= 0.0 && value <= 2147483647.0 && std::floor(value) == value ? value : -1.0;
}

// Stores one player mode. The name decides which kind of toggle is valid, so a boolean for a mask
// or a number for a switch is refused just like an unknown name.
void setMode(CommandCall& call) {
    const core::Amf& mode = call.msg.get("mode");
    const core::Amf& toggle = call.msg.get("toggle");
    const std::string name = mode.isString() ? mode.toString() : std::string();
    const bool isSwitch = toggle.kind == core::AmfKind::True || toggle.kind == core::AmfKind::False;
    core::Amf value;
    if (namedIn(kSwitchModes, name) && isSwitch)
        value = core::Amf(toggle.toBool());
    else if (namedIn(kMaskModes, name) && modeMask(toggle) >= 0.0)
        value = core::Amf(static_cast<int>(modeMask(toggle)));
    else
        return call.fail(kUnknownMode);
    Character& c = call.character;
    // A character without any modes yet may hold a value that is not an array, so the kind is set
    // before the entry is written.
    if (!c.mode.isArray()) c.mode.setKind(core::AmfKind::Array);
    c.mode[name] = value;
    call.changed = true;
    call.note = "mode " + name + " toggle " +
                (value.kind == core::AmfKind::Integer ? std::to_string(value.toInt()) : value.toBool() ? "true" : "false");
    if (name != "hideClanInfo") return;
    // A leader's clan with a coat of arms hides its information as its leader asks.
    const ClanMembership own = call.clans.membershipOf(c);
    // The state is looked up only for a leader, so the null test below also stops everyone else.
    // For them "hideClanInfo" remains a personal mode and does not touch the clan.
    const core::Amf* state = own.leader ? call.clans.stateOf(own.clanId) : nullptr;
    // The own clan's coat of arms comes from the clan facts, the other clans' from "fashionId" in
    // their state.
    const bool coatOfArms = own.clanId == devcontent::kDevClanId ? devcontent::kDevClanFashionId != 0
                                                                  : state && state->get("fashionId").toInt() != 0;
    if (state && coatOfArms) (*call.clans.stateRef(own.clanId))["hideClanInfo"] = toggle.toBool();
}

// ---- diplomacy: alliances, readiness for war and the war history ----
// A clan's diplomacy lives in its state's "diplomacy" record: {"allianceId", "allies": {id: true},
// "enterTime", "my": {id: true}, "toMe": {id: true}, "warWanted"}. The listed clans keep none:
// their side shows only in the records of the clans that have one.

const char* const kNoAllianceInvite = "Приглашение невозможно";
const char* const kNotInAlliance = "Клан не состоит в альянсе";
const char* const kClanAtWar = "Клан уже воюет";
const char* const kNoAllianceRequest = "Приглашение не найдено";
const char* const kBadWarCancel = "Неверный параметр отказа";

// The reading side of the diplomacy record. A clan without one yields a shared empty array, so
// callers can chain get() without a test; it is static because a reference to it is returned.
const core::Amf& diplomacyView(const ClanStore& clans, int clanId) {
    static const core::Amf kNone(core::AmfKind::Array);
    const core::Amf* state = clans.stateOf(clanId);
    return state && state->get("diplomacy").isArray() ? state->get("diplomacy") : kNone;
}

/// The clan's diplomacy record to change; null for a clan without a state.
core::Amf* diplomacyRef(ClanStore& clans, int clanId) {
    core::Amf* state = clans.stateRef(clanId);
    if (!state) return nullptr;
    core::Amf& record = (*state)["diplomacy"];
    if (!record.isArray()) record = core::Amf(core::AmfKind::Array);
    // The three id maps are created when missing, so callers can add and erase entries without
    // testing first. Since this writes to the state, code that only reads uses diplomacyView().
    for (const char* key : {"allies", "my", "toMe"})
        if (!record.get(key).isArray()) record[key] = core::Amf(core::AmfKind::Array);
    return &record;
}

/// The clan's alliance id: its own record's, or for a listed clan that of a clan allied with it.
std::string allianceIdOf(const ClanStore& clans, int clanId) {
    if (clans.stateOf(clanId)) {
        const core::Amf& id = diplomacyView(clans, clanId).get("allianceId");
        return id.isString() ? id.toString() : std::string();
    }
    for (int other : clanIds(clans))
        if (other != clanId && diplomacyView(clans, other).get("allies").hasKey(std::to_string(clanId)))
            return allianceIdOf(clans, other);
    return std::string();
}

/// The clan summary the client reads ("id", "title", "level", "kind", "icon", "clanAllianceId",
/// "emblemId").
core::Amf diplomacySummary(const ClanStore& clans, int clanId) {
    ClanSummary clan;
    // The result is not checked. An id of no known clan gives a summary with an empty title and
    // zeros instead of a failure.
    findClan(clans, clanId, clan);
    core::Amf out(core::AmfKind::Array);
    out["id"] = clanId;
    out["title"] = clan.title;
    out["level"] = clan.level;
    out["kind"] = clan.kind;
    out["icon"] = "";
    out["clanAllianceId"] = allianceIdOf(clans, clanId);
    out["emblemId"] = clan.emblemId;
    return out;
}

/// Ids of a {id: true} record in id order.
std::vector<int> diplomacyIds(const core::Amf& set) {
    std::vector<int> out;
    for (const auto& [key, on] : set.members())
        if (on.toBool()) out.push_back(std::stoi(key));
    // The keys are text, and as text "10" comes before "9", so the ids are sorted as numbers.
    std::sort(out.begin(), out.end());
    return out;
}

// Turns a set of clan ids into a list of summaries keyed "0", "1" and so on, in ascending id
// order. Entries whose value is false are dropped by diplomacyIds().
core::Amf diplomacySummaries(const ClanStore& clans, const core::Amf& set) {
    core::Amf out(core::AmfKind::Array);
    int index = 0;
    for (int id : diplomacyIds(set)) out[std::to_string(index++)] = diplomacySummary(clans, id);
    return out;
}

// The general form of clanInfoWith(), for values that are records and not numbers, such as the
// alliance map. Callers may add further fields to the event before they send it.
core::Amf clanInfoEventOf(const char* key, core::Amf value) {
    core::Amf event(core::AmfKind::Array);
    event["evt"] = "clanInfo";
    event[key] = std::move(value);
    return event;
}

/// The caller's clan, when the caller's rank grants "diplom"; false (the call failed) when not.
bool diplomat(CommandCall& call, ClanMember& me) {
    if (!ownMember(call, me)) return false;
    if (!call.clans.hasPermission(me.membership, "diplom")) {
        call.fail(kNoRights);
        return false;
    }
    return true;
}

// Shows the past wars of the caller's own clan; asking about another one is refused. Only the own
// clan of the clan facts has a history, and members of other clans get an empty array.
void getClanWarHistory(CommandCall& call) {
    int clanId = 0;
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) return call.fail(kNoClanFound);
    call.note = "clanId " + std::to_string(clanId);
    ClanMember me;
    if (!ownMember(call, me)) return;
    if (clanId != me.membership.clanId) return call.fail(kNoClanFound);
    core::Amf& history = call.replyFields["history"];
    history.setKind(core::AmfKind::Array);
    if (clanId != devcontent::kDevClanId) return;
    int index = 1;
    for (const devcontent::ClanWarHistoryFacts& war : devcontent::kDevClanWarHistory) {
        core::Amf record(core::AmfKind::Array);
        record["oppClan"] = diplomacySummary(call.clans, war.oppClanId);
        record["winner"] = war.winner;
        // The times are derived from the current one, rounded down to whole seconds, so the wars
        // always lie equally far back. At 1000000.7, a war that ended 2 days ago and lasted 1
        // finished at 827200 and started at 740800.
        const double finished = std::floor(call.now) - war.finishedDaysAgo * 86400.0;
        record["started"] = finished - war.lastedDays * 86400.0;
        record["finished"] = finished;
        // The war id is added only when it is not empty, so a client can tell a war without one by
        // the missing field.
        if (*war.clanWarId) record["clanWarId"] = war.clanWarId;
        history[std::to_string(index++)] = record;
    }
}

// Invites another clan into an alliance. A request is kept on both sides, under "my" of the sender
// and "toMe" of the receiver; a receiver without a state has no record, so then only the sender's
// side exists.
void sendClanAllianceRequest(CommandCall& call) {
    int clanId = 0;
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) return call.fail(kNoClanFound);
    call.note = "clanId " + std::to_string(clanId);
    ClanMember me;
    if (!diplomat(call, me)) return;
    const int ownId = me.membership.clanId;
    ClanSummary own, other;
    if (!findClan(call.clans, clanId, other) || !findClan(call.clans, ownId, own)) return call.fail(kNoClanFound);
    const core::Amf& mine = diplomacyView(call.clans, ownId);
    const std::string key = std::to_string(clanId);
    // Both clans need the same kind and the minimum level, and the sender must be in no alliance
    // and past its cooldown. No request may be open in either direction; the receiver's "my" is
    // looked at too. Whether the receiver already has allies does not matter, since the sender
    // would then join them.
    const bool eligible = clanId != ownId && other.kind == own.kind && other.level >= devcontent::kAllianceMinLevel &&
                          own.level >= devcontent::kAllianceMinLevel && allianceIdOf(call.clans, ownId).empty() &&
                          mine.get("enterTime").toDouble() + devcontent::kClanAllianceEnterCooldown <= call.now &&
                          !mine.get("my").hasKey(key) && !mine.get("toMe").hasKey(key) &&
                          !diplomacyView(call.clans, clanId).get("my").hasKey(std::to_string(ownId));
    if (!eligible) return call.fail(kNoAllianceInvite);
    // The record is fetched for writing only after the checks. mine is not used beyond this point,
    // because diplomacyRef() may replace the record it refers to.
    core::Amf* record = diplomacyRef(call.clans, ownId);
    if (!record) return call.fail(kNoClanFound);
    core::Amf request(core::AmfKind::Array);
    request["evt"] = "clanAllianceRequest";
    request["from"] = diplomacySummary(call.clans, ownId);
    request["to"] = diplomacySummary(call.clans, clanId);
    toClan(call, ownId, request);
    toClan(call, clanId, request);
    // This one clan answers at once: the decline follows the request with "from" and "to" swapped,
    // and the request is not stored. Nothing stays pending, so the same invitation can be sent
    // again.
    if (clanId == devcontent::kAllianceDecliningClanId) {
        core::Amf declined(core::AmfKind::Array);
        declined["evt"] = "clanAllianceRequestDeclined";
        declined["from"] = request["to"];
        declined["to"] = request["from"];
        toClan(call, ownId, declined);
        call.logLines.push_back("clan " + std::to_string(clanId) + " declined the alliance of clan " +
                                std::to_string(ownId));
        return;
    }
    (*record)["my"][key] = true;
    if (core::Amf* theirs = call.clans.stateOf(clanId) ? diplomacyRef(call.clans, clanId) : nullptr)
        (*theirs)["toMe"][std::to_string(ownId)] = true;
    call.logLines.push_back("clan " + std::to_string(ownId) + " invited clan " + key + " to an alliance");
}

/// The pending request of the clan to the caller's clan; false (the call failed) when none.
bool pendingAllianceRequest(CommandCall& call, ClanMember& me, int& clanId) {
    if (!commandWholeNumber(call.msg.get("clanId"), clanId)) {
        call.fail(kNoClanFound);
        return false;
    }
    // The note is set before the right is checked, so it names the clan even when the command is
    // refused.
    call.note = "clanId " + std::to_string(clanId);
    if (!diplomat(call, me)) return false;
    if (!diplomacyView(call.clans, me.membership.clanId).get("toMe").hasKey(std::to_string(clanId))) {
        call.fail(kNoAllianceRequest);
        return false;
    }
    return true;
}

// Clears one request from both records: "toMe" of the receiver and "my" of the sender. Leaving one
// side behind would make the check in sendClanAllianceRequest() refuse a later invitation.
void dropAllianceRequest(ClanStore& clans, int from, int to) {
    if (core::Amf* record = diplomacyRef(clans, to)) (*record)["toMe"].erase(std::to_string(from));
    if (clans.stateOf(from))
        if (core::Amf* record = diplomacyRef(clans, from)) (*record)["my"].erase(std::to_string(to));
}

// Joins the two clans and all their present allies into one alliance, in which every clan lists
// every other. If clan 1 accepts clan 2, which is allied with clan 3, each of the three ends up
// with the other two as allies.
void acceptClanAllianceRequest(CommandCall& call) {
    ClanMember me;
    int clanId = 0;
    if (!pendingAllianceRequest(call, me, clanId)) return;
    const int ownId = me.membership.clanId;
    // An existing alliance id is kept, the inviter's before the caller's. Only when neither has
    // one is a new one made from both ids: clan 7 accepting clan 12 gives "a7-12".
    std::string allianceId = allianceIdOf(call.clans, clanId);
    if (allianceId.empty()) allianceId = allianceIdOf(call.clans, ownId);
    if (allianceId.empty()) allianceId = "a" + std::to_string(ownId) + "-" + std::to_string(clanId);
    // Every clan of the alliance: the two and those already allied with either.
    std::vector<int> members{ownId, clanId};
    for (int id : {ownId, clanId})
        for (int ally : diplomacyIds(diplomacyView(call.clans, id).get("allies")))
            if (std::find(members.begin(), members.end(), ally) == members.end()) members.push_back(ally);
    dropAllianceRequest(call.clans, clanId, ownId);
    for (int id : members) {
        if (!call.clans.stateOf(id)) continue;
        core::Amf* record = diplomacyRef(call.clans, id);
        (*record)["allianceId"] = allianceId;
        // Only the two clans that came together get a new entry time. Allies from before keep
        // theirs, so their cooldown is not restarted by someone else joining.
        if (id == ownId || id == clanId) (*record)["enterTime"] = call.now;
        core::Amf allies(core::AmfKind::Array);
        for (int ally : members)
            if (ally != id) allies[std::to_string(ally)] = true;
        (*record)["allies"] = allies;
    }
    // The events need a second loop. clanAllianceMap() also reads the alliance ids of the allies,
    // so all records must be written before the first map is built.
    for (int id : members) {
        if (!call.clans.stateOf(id)) continue;
        core::Amf event = clanInfoEventOf("alliance", clanAllianceMap(call.clans, id));
        event["clanAllianceId"] = allianceId;
        event["clanAllianceEnterTime"] = diplomacyView(call.clans, id).get("enterTime").toDouble();
        toClan(call, id, event);
    }
    call.logLines.push_back("clan " + std::to_string(ownId) + " allied with clan " + std::to_string(clanId) + " in " +
                            allianceId);
}

// Refuses a pending request. Both clans hear it, with the declining clan as "from" and the one
// that had asked as "to".
void declineClanAllianceRequest(CommandCall& call) {
    ClanMember me;
    int clanId = 0;
    if (!pendingAllianceRequest(call, me, clanId)) return;
    const int ownId = me.membership.clanId;
    dropAllianceRequest(call.clans, clanId, ownId);
    core::Amf declined(core::AmfKind::Array);
    declined["evt"] = "clanAllianceRequestDeclined";
    declined["from"] = diplomacySummary(call.clans, ownId);
    declined["to"] = diplomacySummary(call.clans, clanId);
    toClan(call, ownId, declined);
    toClan(call, clanId, declined);
}

void clanAllianceRemove(CommandCall& call) {
    ClanMember me;
    if (!diplomat(call, me)) return;
    const int ownId = me.membership.clanId;
    if (allianceIdOf(call.clans, ownId).empty() || !call.clans.stateOf(ownId)) return call.fail(kNotInAlliance);
    // The ally ids are copied before the caller's record is emptied below, as they are still
    // needed to update the other side.
    const std::vector<int> allies = diplomacyIds(diplomacyView(call.clans, ownId).get("allies"));
    core::Amf* record = diplomacyRef(call.clans, ownId);
    (*record)["allianceId"] = "";
    (*record)["allies"] = core::Amf(core::AmfKind::Array);
    // The entry time stays: the cooldown counts from the last entry.
    for (int ally : allies) {
        if (!call.clans.stateOf(ally)) continue;
        core::Amf* theirs = diplomacyRef(call.clans, ally);
        (*theirs)["allies"].erase(std::to_string(ownId));
        // A clan left without allies is no longer in an alliance, so its id is cleared too. If
        // clan 1 leaves 2 and 3, those two keep the id and each other; if 2 then leaves, 3 stands
        // alone and loses it.
        if (diplomacyIds((*theirs)["allies"]).empty()) (*theirs)["allianceId"] = "";
        toClan(call, ally, clanInfoEventOf("alliance", clanAllianceMap(call.clans, ally)));
    }
    core::Amf event = clanInfoEventOf("alliance", core::Amf(core::AmfKind::Array));
    event["clanAllianceId"] = "";
    toClan(call, ownId, event);
    call.logLines.push_back("clan " + std::to_string(ownId) + " left its alliance");
}

// Declares the clan ready for war or withdraws that. "cancel" must be a real boolean; a missing
// one is refused and not read as a declaration.
void wantClanWar(CommandCall& call) {
    const core::Amf& cancel = call.msg.get("cancel");
    if (cancel.kind != core::AmfKind::True && cancel.kind != core::AmfKind::False) return call.fail(kBadWarCancel);
    call.note = cancel.toBool() ? "cancel true" : "cancel false";
    ClanMember me;
    if (!diplomat(call, me)) return;
    const int ownId = me.membership.clanId;
    // The running war is asked about for the own clan alone. While it lasts, withdrawing is
    // refused as well as declaring.
    if (ownId == devcontent::kDevClanId && clanWarOn(call)) return call.fail(kClanAtWar);
    core::Amf* record = diplomacyRef(call.clans, ownId);
    if (!record) return call.fail(kNoClanFound);
    // The state holds the time of the declaration, and 0.0 means the clan is not looking for a
    // war.
    const double wanted = cancel.toBool() ? 0.0 : call.now;
    (*record)["warWanted"] = wanted;
    toClan(call, ownId, clanInfoEventOf("clanWarWanted", wanted));
    call.logLines.push_back("clan " + std::to_string(ownId) + (cancel.toBool() ? " withdrew" : " declared") +
                            " its readiness for war");
}

}  // namespace clancmd

// Builds the map of allied clans for the client, keyed by clan id. A clan in no alliance gives an
// empty array.
core::Amf clanAllianceMap(const ClanStore& clans, int clanId) {
    core::Amf out(core::AmfKind::Array);
    if (clancmd::allianceIdOf(clans, clanId).empty()) return out;
    std::vector<int> allies = clancmd::diplomacyIds(clancmd::diplomacyView(clans, clanId).get("allies"));
    // A clan without a state has no list of allies to read, so the map is built from the other
    // side: the clans that name it as their ally.
    if (!clans.stateOf(clanId))
        for (int other : clancmd::clanIds(clans))
            if (other != clanId && clancmd::diplomacyView(clans, other).get("allies").hasKey(std::to_string(clanId)))
                allies.push_back(other);
    for (int ally : allies) {
        core::Amf entry = clancmd::diplomacySummary(clans, ally);
        entry["members"] = core::Amf(core::AmfKind::Array);
        out[std::to_string(ally)] = entry;
    }
    return out;
}

// Adds the diplomacy part to a clan record. Fields without a stored value come out as zero, empty
// text or empty arrays, so the client finds the same fields for a clan that has never had any
// diplomacy.
void addClanDiplomacyFields(core::Amf& clan, const ClanStore& clans, int clanId) {
    const core::Amf& record = clancmd::diplomacyView(clans, clanId);
    clan["clanWarWanted"] = record.get("warWanted").toDouble();
    clan["clanAllianceId"] = clancmd::allianceIdOf(clans, clanId);
    clan["alliance"] = clanAllianceMap(clans, clanId);
    core::Amf& requests = clan["clanAllianceRequests"];
    requests.setKind(core::AmfKind::Array);
    requests["my"] = clancmd::diplomacySummaries(clans, record.get("my"));
    requests["toMe"] = clancmd::diplomacySummaries(clans, record.get("toMe"));
    clan["clanAllianceEnterTime"] = record.get("enterTime").toDouble();
}

namespace clancmd {

// ---- the clan ledger ----

/// "getClanLedger": the caller's clan's ledger, for its leader or a rank with "chest_log":
/// "clanLedger" (id to record) and "clanMembers" (uid to {"nick"} of every current member; the
/// own clan's made-up members under their ledger ids).
void getClanLedger(CommandCall& call) {
    ClanMember me;
    if (!ownMember(call, me)) return;
    if (!call.clans.hasPermission(me.membership, "chest_log")) return call.fail(kNoRights);
    const int clanId = me.membership.clanId;
    core::Amf ledger = call.clans.ledgerOf(clanId, call.now);
    // The records are counted before the ledger is moved into the reply; after the move the count
    // would no longer be reliable.
    call.note = std::to_string(ledger.members().size()) + " records";
    call.replyFields["clanLedger"] = std::move(ledger);
    core::Amf& members = call.replyFields["clanMembers"];
    members.setKind(core::AmfKind::Array);
    for (const ClanMember& member : call.clans.membersOf(clanId, &call.players, &call.character)) {
        // Made-up members have uid 0 and would all share one key, so they go under the uid the
        // ledger uses for their nick. One that the ledger has no uid for is left out.
        const int uid = member.uid != 0 ? member.uid : ClanStore::ledgerUidOf(member.nick);
        if (uid == 0) continue;
        core::Amf entry(core::AmfKind::Array);
        entry["nick"] = member.nick;
        members[std::to_string(uid)] = std::move(entry);
    }
}

}  // namespace clancmd

// Gives the own clan a starting diplomacy: "member" puts it in an alliance, "invited" gives it one
// pending request. It works only while the clan has no diplomacy record, so what players have
// changed since is not overwritten. True means a record was created, which happens for any other
// non-empty mode too, with empty maps.
bool seedClanAlliance(ClanStore& clans, const std::string& mode, double now) {
    if (mode.empty() || !clans.stateOf(devcontent::kDevClanId) ||
        clans.stateOf(devcontent::kDevClanId)->hasKey("diplomacy"))
        return false;
    core::Amf* record = clancmd::diplomacyRef(clans, devcontent::kDevClanId);
    if (mode == "member") {
        (*record)["allianceId"] = devcontent::kDevAllianceId;
        (*record)["enterTime"] = now - devcontent::kDevAllianceEnteredAgo;
        // Only the own clan's side is written. For an ally without a state, allianceIdOf() and
        // clanAllianceMap() derive the alliance from this list.
        for (int ally : devcontent::kDevAllianceClans) (*record)["allies"][std::to_string(ally)] = true;
    } else if (mode == "invited") {
        (*record)["toMe"][std::to_string(devcontent::kDevAllianceInviter)] = true;
    }
    return true;
}

// Binds the command names the client sends to their handlers; a handler not added here cannot be
// reached by name. The leader vote and the dissolution are registered with CommandTimer::Wakes,
// being the two that set something running which ends at a later time.
void addClanCommands(CommandTable& table) {
    table.add("getClanList", clancmd::getClanList);
    table.add("sendClanExaction", clancmd::sendClanExaction);
    table.add("acceptClanExaction", clancmd::acceptClanExaction);
    table.add("declineClanExaction", clancmd::declineClanExaction);
    table.add("createClan", clancmd::createClan);
    table.add("changeUserClanRole", clancmd::changeUserClanRole);
    table.add("clanAssignNewLeader", clancmd::clanAssignNewLeader);
    table.add("editClanRole", clancmd::editClanRole);
    table.add("removeClanRole", clancmd::removeClanRole);
    table.add("removeClanMember", clancmd::removeClanMember);
    table.add("startClanLeaderVoting", CommandTimer::Wakes, clancmd::startClanLeaderVoting);
    table.add("giveClanLeaderVote", clancmd::giveClanLeaderVote);
    table.add("getClanDescription", clancmd::getClanDescription);
    table.add("setClanDescription", clancmd::setClanDescription);
    table.add("payClanTax", clancmd::payClanTax);
    table.add("dissolveClan", CommandTimer::Wakes, clancmd::dissolveClan);
    table.add("undissolveClan", clancmd::undissolveClan);
    table.add("setMode", clancmd::setMode);
    table.add("getClanWarHistory", clancmd::getClanWarHistory);
    table.add("sendClanAllianceRequest", clancmd::sendClanAllianceRequest);
    table.add("acceptClanAllianceRequest", clancmd::acceptClanAllianceRequest);
    table.add("declineClanAllianceRequest", clancmd::declineClanAllianceRequest);
    table.add("clanAllianceRemove", clancmd::clanAllianceRemove);
    table.add("wantClanWar", clancmd::wantClanWar);
    table.add("getClanLedger", clancmd::getClanLedger);
}

}  // namespace qm::devserver
