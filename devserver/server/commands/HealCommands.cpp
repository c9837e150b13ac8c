// Healing between players: the patient's injuries ("healInfo"), a healer's offer ("healRequest",
// kept in memory until it is answered, replaced or runs out), its acceptance with the payment
// ("acceptHealRequest") and its refusal ("declineHealRequest"). Every price is the double's own,
// from the heal facts; the client's sums are never trusted.

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/HealFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

// Moves an injury treatment from offer to payment, with each healer's single offer held in
// session.healOffers under the healer's uid. The offer fixes the buff ids, the price asked and the
// treatment cost when it is made; no money moves until the patient accepts. Acceptance checks the
// injuries and both balances again, then charges the patient and drops the buffs directly, while
// the healer's balance changes through othersChanges. An offer past its time is refused even if
// expireHealOffers has not yet removed it.
const char* const kHealBadArguments = "Неверные параметры";
const char* const kHealNoPlayer = "Игрок не найден";
const char* const kHealOffline = "Игрок не в сети";
const char* const kHealCannot = "Нельзя вылечить";
const char* const kHealSelf = "Нельзя лечить самого себя";
const char* const kHealBadCost = "Неверная сумма";
const char* const kHealNoMoneyForTreatment = "Недостаточно денег для лечения";
const char* const kHealStale = "Предложение устарело";
const char* const kHealNoMoney = "Недостаточно денег";
const char* const kHealNoOffer = "Предложение не найдено";
const char* const kHealOfferStands = "Предложение уже отправлено: дождитесь ответа";

/// The character's injury buffs still running at the time, buff id -> buff record: the kept ones
/// and those fights left.
std::map<int, core::Amf> runningInjuries(const Character& c, double now) {
    // Keyed by buff id, so an id found in both sets appears once, with the record from fightBuffs,
    // which is read last. A buff whose expireTime equals now no longer counts.
    std::map<int, core::Amf> out;
    for (const core::Amf* buffs : {&c.buffs, &c.fightBuffs})
        for (const auto& [key, buff] : buffs->members())
            if (buff.get("injuryId").toInt() != 0 && buff.get("expireTime").toDouble() > now)
                out[buff.get("id").toInt()] = buff;
    return out;
}

/// The quality of an injury's item from the facts; -1 for an item the facts do not price.
int injuryItemQuality(int itemTplId) {
    return itemTplId == devcontent::kBearInjuryItem.itemTplId ? devcontent::kInjuryItemQuality : -1;
}

/// Whether the starting heal rank treats the injury buff.
bool healableByRank(const core::Amf& buff, int rankId) {
    const devcontent::HealRankFacts* rank = devcontent::findHealRank(rankId);
    // The -1 of an unpriced item is rejected before the comparison with the rank, which it would
    // otherwise pass. An unknown rank treats nothing.
    const int quality = injuryItemQuality(buff.get("itemTplId").toInt());
    return rank && quality >= 0 && buff.get("injuryId").toInt() == devcontent::kBearInjuryId &&
           quality <= rank->quality;
}

/// The healer's cost of one injury: started hours (never below 0) times the base times the factor,
/// at the healer's percentage, truncated.
int treatmentOf(const core::Amf& buff, double now) {
    // A started hour counts in full: 5400 seconds left is 1.5 hours and is charged as 2. The lower
    // bound keeps a buff already past its time from giving a negative cost.
    const double hours = std::max(0.0, std::ceil((buff.get("expireTime").toDouble() - now) / 3600.0));
    // The quality is the exponent, so quality 0 leaves the base cost unchanged. healRequest calls
    // this only after healableByRank, which keeps the -1 of unpriced items out of the power.
    const double raw = (hours * devcontent::kInjuryHealBaseCost) *
                       std::pow(devcontent::kInjuryHealK, injuryItemQuality(buff.get("itemTplId").toInt()));
    return static_cast<int>(std::trunc(devcontent::kStartInjuryHealMult / 100.0 * raw));
}

/// The injury record of a buff, as "healInfo" lists it.
core::Amf injuryRecord(const core::Amf& buff, const std::string& targetNick) {
    core::Amf record(core::AmfKind::Array);
    record["id"] = buff.get("id").toInt();
    record["injuryId"] = buff.get("injuryId").toInt();
    record["itemTplId"] = buff.get("itemTplId").toInt();
    record["createTime"] = buff.get("createTime").toDouble();
    record["expireTime"] = buff.get("expireTime").toDouble();
    record["initNick"] = devcontent::packMember(devcontent::kPackBotTplBear)->title;
    record["targetNick"] = targetNick;
    return record;
}

/// The target of a command's "nick": a string naming a known character.
const Character* namedCharacter(CommandCall& call) {
    const core::Amf& nick = call.msg.get("nick");
    if (!nick.isString()) {
        call.fail(kHealBadArguments);
        return nullptr;
    }
    const Character* other = call.players.findByNick(nick.toString());
    if (!other) call.fail(kHealNoPlayer);
    return other;
}

/// The live offer of the named healer to the caller; null (and the call failed) when none.
const HealOffer* offerTo(CommandCall& call, const Character*& healer, const char* missing) {
    healer = namedCharacter(call);
    if (!healer) return nullptr;
    auto& offers = call.session.healOffers;
    const auto found = offers.find(healer->uid);
    // The offer is found by its healer, so it must also be checked to be meant for this caller; an
    // offer to someone else is reported as missing. Each command passes its own refusal text.
    if (found == offers.end() || found->second.patient != call.character.uid ||
        found->second.expires <= call.now) {
        call.fail(missing);
        return nullptr;
    }
    return &found->second;
}

void healInfo(CommandCall& call) {
    const Character* patient = namedCharacter(call);
    if (!patient) return;
    core::Amf injuries(core::AmfKind::Array);
    // The records are numbered from "0" in order of buff id; the id itself is inside the record.
    int index = 0;
    for (const auto& [id, buff] : runningInjuries(*patient, call.now))
        injuries[std::to_string(index++)] = injuryRecord(buff, patient->nick);
    call.replyFields["injuries"] = std::move(injuries);
    call.replyFields["healMult"] = devcontent::kPatientHealMult;
    call.replyFields["healRank"] = devcontent::kStartHealRank;
    call.replyFields["myHealRank"] = devcontent::kStartHealRank;
}

// Checks the whole offer before storing it, so a refused request leaves an earlier offer of the
// same healer in place.
void healRequest(CommandCall& call) {
    const core::Amf& ids = call.msg.get("injuries");
    if (!call.msg.get("nick").isString() || !ids.isArray() || ids.size() == 0 || !call.msg.hasKey("cost"))
        return call.fail(kHealBadArguments);
    std::vector<int> buffIds;
    for (int i = 0; i < ids.size(); ++i) {
        int id = 0;
        if (!commandWholeNumber(ids.get(i), id)) return call.fail(kHealBadArguments);
        buffIds.push_back(id);
    }
    const Character* patient = namedCharacter(call);
    if (!patient) return;
    if (patient->uid == call.character.uid) return call.fail(kHealSelf);
    if (!call.players.isOnline(patient->uid)) return call.fail(kHealOffline);
    const std::map<int, core::Amf> running = runningInjuries(*patient, call.now);
    // A repeated id is refused, since the loop below would add its treatment cost twice: ids 3, 3
    // make a set of one against a list of two.
    if (std::set<int>(buffIds.begin(), buffIds.end()).size() != buffIds.size()) return call.fail(kHealCannot);
    int treatment = 0;
    core::Amf listed(core::AmfKind::Array);
    for (int id : buffIds) {
        const auto buff = running.find(id);
        // One injury that has run out or is beyond the rank refuses the whole offer, not just that
        // injury.
        if (buff == running.end() || !healableByRank(buff->second, devcontent::kStartHealRank))
            return call.fail(kHealCannot);
        treatment += treatmentOf(buff->second, call.now);
        listed[std::to_string(id)] = buff->second.get("injuryId").toInt();
    }
    int cost = 0;
    // The price is the healer's to choose between 0 and the maximum; it is separate from the
    // treatment cost, which is computed here and not read from the message.
    if (!commandWholeNumber(call.msg.get("cost"), cost) || cost < 0 || cost > devcontent::kHealMaxCost)
        return call.fail(kHealBadCost);
    // The healer must be able to pay for the treatment already now, but nothing is reserved, which
    // is why the accept checks again.
    if (call.character.gameMoney < treatment) return call.fail(kHealNoMoneyForTreatment);
    // A live offer to the same patient blocks a new one, while an offer to a different patient is
    // replaced by the assignment below, because a healer has only one entry.
    if (const auto standing = call.session.healOffers.find(call.character.uid);
        standing != call.session.healOffers.end() && standing->second.patient == patient->uid &&
        standing->second.expires > call.now)
        return call.fail(kHealOfferStands);

    call.session.healOffers[call.character.uid] =
        HealOffer{patient->uid, buffIds, cost, treatment, call.now + devcontent::kHealOfferSeconds};
    core::Amf offered(core::AmfKind::Array);
    offered["evt"] = "healRequested";
    offered["healer"] = publicRecord(call.session, call.character, true);
    offered["injuries"] = std::move(listed);
    offered["cost"] = cost;
    // The patient is sent the length of the offer in seconds, while the stored offer holds the
    // moment it ends.
    offered["expireTime"] = devcontent::kHealOfferSeconds;
    call.othersEvents.push_back({patient->uid, std::move(offered)});
    std::string listedIds;
    for (int id : buffIds) listedIds += (listedIds.empty() ? "" : ",") + std::to_string(id);
    call.note = "offer to " + patient->nick + " injuries [" + listedIds + "] cost " + std::to_string(cost) +
                " treatment " + std::to_string(treatment);
}

void acceptHealRequest(CommandCall& call) {
    const Character* healer = nullptr;
    const HealOffer* offer = offerTo(call, healer, kHealStale);
    if (!offer) return;
    Character& patient = call.character;
    // Injuries may have run out since the offer was made. Those are skipped, and when none is left
    // the offer is refused as stale.
    const std::map<int, core::Amf> running = runningInjuries(patient, call.now);
    std::vector<int> healed;
    for (int id : offer->buffIds)
        if (running.count(id)) healed.push_back(id);
    if (healed.empty()) return call.fail(kHealStale);
    // The healer needs the full treatment sum in hand before the payment is counted, so a price
    // below the treatment cost cannot take the healer's balance below zero as read here.
    if (patient.gameMoney < offer->cost || healer->gameMoney < offer->treatment)
        return call.fail(kHealNoMoney);

    // The tax is cut to whole money in the payer's favour of simplicity: at 10 percent a price of
    // 55 gives 5.
    const int tax =
        static_cast<int>(std::trunc(offer->cost * std::trunc(devcontent::kInjuryHealTax) / 100.0));
    // For a price of 100, a tax of 10 and a treatment of 30 the healer gains 60. The result is
    // negative when the price does not cover the treatment: a price of 0 with the same treatment
    // costs the healer 30.
    const int healerGain = offer->cost - tax - offer->treatment;
    patient.gameMoney -= offer->cost;
    call.events.push_back(moneyInfoEvent(patient));
    for (int id : healed) {
        // The buff may be in either set, since runningInjuries merges them, so it is erased from
        // both.
        patient.buffs.erase(std::to_string(id));
        patient.fightBuffs.erase(std::to_string(id));
        core::Amf dropped(core::AmfKind::Array);
        dropped["evt"] = "dropBuff";
        dropped["id"] = id;
        call.events.push_back(std::move(dropped));
    }
    // The healer is read-only here, so the new balance is worked out on a copy for the event. The
    // real change adds the difference instead of storing this balance, which keeps it right if the
    // healer's money has changed by the time it is applied.
    Character healerAfter = *healer;
    healerAfter.gameMoney += healerGain;
    call.othersChanges.push_back({healer->uid, [healerGain](Character& c) { c.gameMoney += healerGain; }});
    call.othersEvents.push_back({healer->uid, moneyInfoEvent(healerAfter)});
    call.note = "healed by " + healer->nick + " cost " + std::to_string(offer->cost) + " tax " +
                std::to_string(tax) + " treatment " + std::to_string(offer->treatment);
    call.changed = true;
    // Comes last because offer points into this map and is read up to the note above.
    call.session.healOffers.erase(healer->uid);
}

// Only drops the offer: no money or buff changes, and the healer is sent no event from here.
void declineHealRequest(CommandCall& call) {
    const Character* healer = nullptr;
    if (!offerTo(call, healer, kHealNoOffer)) return;
    call.session.healOffers.erase(healer->uid);
}

}  // namespace

// Removes the offers whose time has come and returns their number. The iterator is advanced by
// erase itself when an entry goes, as the old one is then invalid.
int expireHealOffers(SessionState& session, double now) {
    auto& offers = session.healOffers;
    int dropped = 0;
    for (auto it = offers.begin(); it != offers.end();) {
        if (it->second.expires <= now) {
            it = offers.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

// Gives the same merged set that healing works on, keyed by buff id, so an injury shown here is
// one the heal commands can find at that time.
core::Amf injuryBuffsOf(const Character& character, double now) {
    core::Amf buffs(core::AmfKind::Array);
    for (const auto& [id, buff] : runningInjuries(character, now)) buffs[std::to_string(id)] = buff;
    return buffs;
}

void addHealCommands(CommandTable& table) {
    table.add("healInfo", healInfo);
    table.add("healRequest", healRequest);
    table.add("acceptHealRequest", acceptHealRequest);
    table.add("declineHealRequest", declineHealRequest);
}

// True when the uid takes part in a stored offer on either side, including one that has run out
// but has not been removed yet.
bool healStateNames(const SessionState& session, int uid) {
    for (const auto& [healer, offer] : session.healOffers)
        if (healer == uid || offer.patient == uid) return true;
    return false;
}

}  // namespace qm::devserver
