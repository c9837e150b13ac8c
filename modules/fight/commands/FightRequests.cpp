/*
 * Builds the requests that the player's fight actions send to the server and applies their outcome
 * to FightModel. Each create() fills an envelope, constructors choose queues or urgency,
 * complete() works from the request and the reply in getEvent(), and onFault() announces the
 * failure. The overrides of both return at once when the command is already finished and otherwise
 * hand over to FightServCmd. CastSpellCmd also changes the model while it is being constructed, so
 * its fault path has to reverse that.
 */
#include "modules/fight/commands/FightRequests.h"

#include <algorithm>
#include <climits>

#include "core/events/BusEventIds.h"
#include "core/props/FieldValue.h"
#include "data/AchievementToItemRecords.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Item template fields.
constexpr PropertyBag::Field kTplSpellGroup = 31;
constexpr PropertyBag::Field kTplSpellFinishTurn = 67;
// "fightGraphLinks" field 4.
constexpr PropertyBag::Field kLinkToId = 4;

// Record types.
constexpr int kReplyDragonType = 10;
constexpr int kPairChangeType = 30;

/// The decimal number the text starts with (an optional '-', then digits), saturated to the int
/// range; 0 when it starts with none.
int leadingNumber(const std::string& text) {
    // "12_5" gives 12, "-7" gives -7 and "x3" gives 0, the same as a real "0"; the caller treats 0
    // as no number.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    long long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Growth stops once the value passes INT_MAX, so a long run of digits cannot overflow the
        // 64-bit sum; the remaining digits are only walked over.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

/// The whole text is a decimal int.
bool wholeInt(const std::string& text, int& out) {
    std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // A lone "-" or empty text is refused. The limit of 10 digits is enough for every int and
    // keeps std::stoll below from throwing on a huge number.
    if (digits >= text.size() || text.size() - digits > 10) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const long long value = std::stoll(text);
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

/// The request's member as text ("" when absent).
std::string memberText(const core::Amf& request, const char* key) {
    const core::Amf* member = request.find(key);
    return member ? member->toString() : std::string();
}

/// The reply's member as int; 0 without a reply.
int replyInt(const std::shared_ptr<BaseEvent>& reply, const char* key) {
    return reply ? reply->getData().get(key).toInt() : 0;
}

}  // namespace

namespace fightrequests {

core::Amf envelope(const char* cmd) {
    core::Amf out(core::AmfKind::Array);
    out["cmd"] = cmd;
    return out;
}

}  // namespace fightrequests

using fightrequests::envelope;

// ---- castSpell ----

std::shared_ptr<CastSpellCmd> CastSpellCmd::create(int srcType, int srcId, int targetId) {
    core::Amf request = envelope("castSpell");
    request["srcType"] = srcType;
    request["srcId"] = srcId;
    request["targetId"] = targetId;
    return std::make_shared<CastSpellCmd>("castSpell", request);
}

std::shared_ptr<CastSpellCmd> CastSpellCmd::create(int srcType, const std::string& srcId, int targetId) {
    core::Amf request = envelope("castSpell");
    request["srcType"] = srcType;
    request["srcId"] = srcId;
    request["targetId"] = targetId;
    return std::make_shared<CastSpellCmd>("castSpell", request);
}

// Finds the item template behind the cast: a direct spell of the own fighter, one of its personal
// spells, or else the source id read as a template number or looked up in the bag. The result
// stays in m_itemTplId because the cast state, the cooldowns and a possible fault depend on it.
CastSpellCmd::CastSpellCmd(const std::string& name, const core::Amf& request) : FightServCmd(name, request) {
    FightModel* fight = FightModel::getInstance();
    if (!fight->isActive()) return;
    World* world = World::getInstance();
    const std::string srcId = memberText(m_request, "srcId");
    const int number = leadingNumber(srcId);
    const std::shared_ptr<FightUserVO> own = fight->getMyUser();
    // Without an own fighter any non-zero number counts as direct, and then no template is looked
    // up at all.
    const bool direct = number != 0 && (!own || own->isDirectSpellSource(number));
    if (direct) {
        if (own) m_itemTplId = own->getDirectSpellId();
    } else {
        const int personal = world->getFightConst("spellSrcType", "personal");
        if (m_request.get("srcType").toInt() == personal && own) {
            auto type = own->getSpells().find(personal);
            if (type != own->getSpells().end()) {
                auto source = type->second.find(srcId);
                if (source != type->second.end()) m_itemTplId = source->second.getItemTplId();
            }
        } else if (!wholeInt(srcId, m_itemTplId)) {
            // Not a plain number, so the text is taken as the id of a bag item: "512" is template
            // 512 itself, while "512_7" is searched for in the bag. An item that is not found
            // leaves 0.
            m_itemTplId = 0;
            const UserVO* user = world->getUserVO();
            const ItemData* item = user ? user->getBag().findItem(srcId) : nullptr;
            if (item) m_itemTplId = item->getItemTplId();
        }
    }
    // Takes effect as soon as the command is made, without waiting for the reply; onFault()
    // reverses it.
    applyCastState(false, true);
}

void CastSpellCmd::applyCastState(bool restore, bool notify) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_itemTplId);
    if (!tpl) return;
    FightModel* fight = FightModel::getInstance();
    // A spell that does not finish the turn leaves the fighter's active state alone and records
    // the item being cast instead.
    if (!tpl->m_fields.getBool(kTplSpellFinishTurn)) {
        auto target = fight->getUsers().findUser(m_request.get("targetId").toInt());
        // The condition groups as (restore or isMe) ? 0 : id. While the stored value is non-zero,
        // DamageCmd files no item status command for a hit on the own fighter.
        if (target) fight->setCastItemTplId(restore || target->isMe() ? 0 : m_itemTplId);
        return;
    }
    // A turn-finishing spell makes the own fighter inactive at once, and a failed one makes it
    // active again.
    if (const auto& own = fight->getMyUser()) own->setActive(restore ? 1 : 0);
    if (notify) fight->dispatch(BusEvent::kFightItemStatus, EventParams());
}

void CastSpellCmd::complete() {
    // A second completion must not pass: the use count and the bag place below are changed by
    // increments and would be counted twice.
    if (isFinished()) return;
    FightModel* fight = FightModel::getInstance();
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const std::shared_ptr<BaseEvent>& reply = getEvent();
    const std::shared_ptr<FightUserVO> own = fight->getMyUser();
    const int srcType = m_request.get("srcType").toInt();
    if (own && user && srcType == world->getFightConst("spellSrcType", user->getBeltName()))
        own->setActiveBeltSrcType(srcType);
    if (const auto& person = fight->getPersUser()) person->incSpellUsedCount(m_itemTplId);
    // The round is updated before the cooldowns because they build on it: in round 5, a group with
    // 3 rounds is raised to 8.
    if (own && reply && reply->getData().hasKey("round")) own->setRound(reply->getData().get("round").toInt());
    if (const ItemTpl* tpl = world->getItemTpl(m_itemTplId); tpl && own) {
        auto field = tpl->m_fields.find(kTplSpellGroup);
        const auto* groups =
            field == tpl->m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<int>>(&field->second);
        if (groups)
            for (const auto& [group, rounds] : *groups)
                fight->raiseSpellGroupCooldown(group, static_cast<int>(std::min<long long>(
                                                          INT_MAX, static_cast<long long>(rounds) + own->getRound())));
    }
    if (const int cnt = replyInt(reply, "cnt"); cnt != 0) {
        FightModel::addToBagPlace(memberText(m_request, "srcId"),
                                  world->getFightConstName("spellSrcType", srcType), cnt);
        fight->refreshBagViews();
    }
    // Last, since completion lets the waiting queue go on, and the next command should find the
    // model up to date.
    FightServCmd::complete();
}

void CastSpellCmd::onFault() {
    if (isFinished()) return;
    // Notify is false because kFightItemStatus is dispatched below in any case, after the state is
    // restored.
    applyCastState(true, false);
    FightModel* fight = FightModel::getInstance();
    fight->dispatch(BusEvent::kFightOwnModeSet, EventParams());
    fight->dispatch(BusEvent::kFightItemStatus, EventParams());
    FightServCmd::onFault();
}

// ---- completeTurn ----

std::shared_ptr<CompleteTurnCmd> CompleteTurnCmd::create() {
    return std::make_shared<CompleteTurnCmd>("completeTurn", envelope("completeTurn"));
}

void CompleteTurnCmd::onFault() {
    if (isFinished()) return;
    FightModel::getInstance()->dispatch(BusEvent::kFightOwnModeSet, EventParams());
    FightServCmd::onFault();
}

// ---- fightChangePoint ----

std::shared_ptr<FightChangePointCmd> FightChangePointCmd::create(int fightGraphLinkId) {
    core::Amf request = envelope("fightChangePoint");
    request["fightGraphLinkId"] = fightGraphLinkId;
    return std::make_shared<FightChangePointCmd>("fightChangePoint", request);
}

FightChangePointCmd::FightChangePointCmd(const std::string& name, const core::Amf& request)
    : FightServCmd(name, request) {
    if (!FightModel::getInstance()->isActive()) return;
    // The first call replaces the names and the second adds to them, so their order matters; the
    // command ends up in "fight", "fpair1" and "fpair2".
    setQueueNames(CommandQueues::fight);
    addQueueNames(CommandQueues::pairs);
}

void FightChangePointCmd::complete() {
    if (isFinished()) return;
    FightModel* fight = FightModel::getInstance();
    const auto& links = World::getInstance()->getFightGraphLinks();
    auto link = links.find(m_request.get("fightGraphLinkId").toInt());
    // The new point is taken from the requested link, not from the reply; an unknown link changes
    // nothing and the command still completes.
    if (link != links.end()) {
        if (const auto& person = fight->getPersUser()) person->setFightGraphPointId(link->second.m_fields.getInt(kLinkToId));
        fight->setObservedUser(nullptr);
        fight->setAllyTarget(nullptr);
        fight->setEnemyTarget(nullptr);
    }
    FightServCmd::complete();
}

// ---- fightReady ----

std::shared_ptr<FightReadyCmd> FightReadyCmd::create() {
    return std::make_shared<FightReadyCmd>("fightReady", envelope("fightReady"));
}

FightReadyCmd::FightReadyCmd(const std::string& name, const core::Amf& request) : FightServCmd(name, request) {
    setQueueNames(CommandQueues::pair1);
}

void FightReadyCmd::complete() {
    if (isFinished()) return;
    FightModel* fight = FightModel::getInstance();
    if (const auto& own = fight->getMyUser()) own->setReady(true);
    // A pair change with "oppId" among the reply's events means an opponent has already come, and
    // the ready confirmation is then not dispatched.
    bool opponentCame = false;
    if (const auto& reply = getEvent(); reply && reply->getReplyEvents())
        for (const auto& event : *reply->getReplyEvents())
            if (event && event->getType() == kPairChangeType && event->getData().hasKey("oppId")) opponentCame = true;
    if (!opponentCame) fight->dispatch(BusEvent::kFightReadyConfirmed, EventParams());
    FightServCmd::complete();
}

// ---- fightSetObserve ----

std::shared_ptr<FightSetObserveCmd> FightSetObserveCmd::create(int persId) {
    core::Amf request = envelope("fightSetObserve");
    request["persId"] = persId;
    return std::make_shared<FightSetObserveCmd>("fightSetObserve", request);
}

FightSetObserveCmd::FightSetObserveCmd(const std::string& name, const core::Amf& request)
    : FightServCmd(name, request) {
    // Urgent, so fileCommand starts it at once instead of placing it behind waiting fight steps.
    if (FightModel::getInstance()->isActive()) setUrgent(true);
}

void FightSetObserveCmd::complete() {
    if (isFinished()) return;
    // The answer decides here, not the request: a "persId" of 0, or no reply at all, clears the
    // observed side by passing an empty record.
    if (replyInt(getEvent(), "persId") == 0) {
        FightModel* fight = FightModel::getInstance();
        fight->setObserved(core::Amf(), false);
        fight->dispatch(BusEvent::kFightObservedCleared, EventParams());
        fight->dispatch(BusEvent::kFightObserveReset, EventParams());
    }
    FightServCmd::complete();
}

// ---- fightSetTarget ----

std::shared_ptr<FightSetTargetCmd> FightSetTargetCmd::create(int persId, int team) {
    core::Amf request = envelope("fightSetTarget");
    request["persId"] = persId;
    request["team"] = team;
    return std::make_shared<FightSetTargetCmd>("fightSetTarget", request);
}

FightSetTargetCmd::FightSetTargetCmd(const std::string& name, const core::Amf& request)
    : FightServCmd(name, request) {
    if (FightModel::getInstance()->isActive()) setUrgent(true);
}

void FightSetTargetCmd::complete() {
    if (isFinished()) return;
    FightModel* fight = FightModel::getInstance();
    // Here the request decides: only a requested id of 0 is applied from it, and not once the
    // finish has been announced.
    if (!fight->isFinishAnnounced() && m_request.get("persId").toInt() == 0) {
        fight->readTarget(m_request, false);
        CommandsManager::getInstance()->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(), {});
    }
    FightServCmd::complete();
}

void FightSetTargetCmd::onFault() {
    if (isFinished()) return;
    const int team = m_request.get("team").toInt();
    // The base handling runs first, so listeners hear of the refusal after the command has dealt
    // with its fault; in the other commands here the events go out first.
    FightServCmd::onFault();
    FightModel::getInstance()->dispatch(BusEvent::kFightTargetRefused, EventParams{{"team", team}});
}

// ---- fightSwitchToDragon, fightUnbind ----

std::shared_ptr<FightSwitchToDragonCmd> FightSwitchToDragonCmd::create() {
    return std::make_shared<FightSwitchToDragonCmd>("fightSwitchToDragon", envelope("fightSwitchToDragon"));
}

std::shared_ptr<FightUnbindCmd> FightUnbindCmd::create() {
    return std::make_shared<FightUnbindCmd>("fightUnbind", envelope("fightUnbind"));
}

// ---- summonDragon ----

std::shared_ptr<SummonDragonCmd> SummonDragonCmd::create() {
    return std::make_shared<SummonDragonCmd>("summonDragon", envelope("summonDragon"));
}

void SummonDragonCmd::complete() {
    if (isFinished()) return;
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<BaseEvent>& reply = getEvent();
    // A summon answered after the finish was announced no longer touches the fighters, yet
    // kFightDragonSummoned below is still dispatched.
    if (!fight->isFinishAnnounced() && reply) {
        if (const auto& own = fight->getMyUser()) own->setSummonedDragonId(reply->getData().get("dragonPersId").toInt());
        if (reply->getData().hasKey("dragon"))
            fight->getUsers().updateUser(BaseEvent::create(reply->getData().get("dragon"), kReplyDragonType));
    }
    fight->dispatch(BusEvent::kFightDragonSummoned, EventParams());
    FightServCmd::complete();
}

void SummonDragonCmd::onFault() {
    // Once the command has finished, no failure event is sent, so a success already announced is
    // not followed by a failure.
    if (isFinished()) return;
    FightModel::getInstance()->dispatch(BusEvent::kFightDragonSummonFailed, EventParams());
    FightServCmd::onFault();
}
