/*
 * Turns server events into the state of one fighter, or of the mount it rides, and answers
 * questions about that state. An event enters through update(), which copies the fields it finds,
 * rebuilds the nested opponent, effects, mount and dragonform, and finishes in refreshState(),
 * which derives percents and tells listeners. Effect events take a second path, addEffect() and
 * onEffectsDropped(), which may also change the maxima. Both paths share the per-value stamps, so
 * a late event cannot overwrite a newer hp or mp value. Tests such as isMe() and isTarget()
 * compare ids with the FightModel singleton, so their answers follow the model's current state and
 * need the record's id to be set.
 */
#include "modules/fight/model/FightUserVO.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "core/utils/ServerNumbers.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Char.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/MountRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Event types the reader tests or makes.
constexpr int kPersDragonInfoType = 150;
constexpr int kTrgNewType = 35;
constexpr int kViewChangeType = 36;
// Like kObsNewType, this type is not counted as full data, yet an event of it without "mount"
// still takes the mount away.
constexpr int kOppNewType = 29;
constexpr int kObsNewType = 34;
// This type and kMountType are given to events built here from nested objects. Neither counts as
// full data, so acceptsUpdate() does not hold later events back from such a record.
constexpr int kPairOpponentType = 31;
constexpr int kMountType = 32;

// "botTpls" fields.
constexpr PropertyBag::Field kBotFightSwfMobile = 6;
constexpr PropertyBag::Field kBotGender = 14;
constexpr PropertyBag::Field kBotNoDefaultBody = 24;
constexpr PropertyBag::Field kBotGroupId = 25;
// "areas" field 9: the area's kind.
constexpr PropertyBag::Field kAreaKind = 9;
// "itemTpls" field 0: the template id.
constexpr PropertyBag::Field kItemTplId = 0;

/// Calls take(key, value) for every element of a dense array (its decimal index) or every member
/// whose name is a decimal integer.
template <class Take>
void forEachDecimal(const core::Amf& value, Take take) {
    // Elements win over members: a value that has elements never has its named members read. An
    // array of two gives keys 0 and 1; an object with members "7" and "x" gives only key 7.
    if (value.size() > 0) {
        int index = 0;
        for (auto it = value.elementsBegin(); it != value.elementsEnd(); ++it) take(index++, *it);
        return;
    }
    for (auto it = value.membersBegin(); it != value.membersEnd(); ++it) {
        int key = 0;
        if (records::parseLongKey(it->first, key)) take(key, it->second);
    }
}

FightUserVO::Spells readSpells(const core::Amf& value) {
    FightUserVO::Spells spells;
    // The outer key must be a decimal source type, while the inner key stays a string, so a source
    // with a non-numeric name is kept.
    forEachDecimal(value, [&spells](int srcType, const core::Amf& sources) {
        auto& bySource = spells[srcType];
        auto read = [&bySource](const std::string& key, const core::Amf& source) {
            SpellSrc src;
            src.setSrcType(source.get("srcType").toInt());
            src.setSrcId(source.get("srcId").toInt());
            src.setItemTplId(source.get("itemTplId").toInt());
            src.setCnt(source.get("cnt").toInt());
            bySource[key] = src;
        };
        // A dense list of sources gets its indices as string keys ("0", "1"), so both forms of the
        // data end up in the same map type.
        if (sources.size() > 0) {
            int index = 0;
            for (auto it = sources.elementsBegin(); it != sources.elementsEnd(); ++it)
                read(std::to_string(index++), *it);
        } else {
            for (auto it = sources.membersBegin(); it != sources.membersEnd(); ++it) read(it->first, it->second);
        }
    });
    return spells;
}

std::map<int, double> readSpellCosts(const core::Amf& value) {
    std::map<int, double> costs;
    forEachDecimal(value, [&costs](int group, const core::Amf& factor) { costs[group] = factor.toServerDouble(); });
    return costs;
}

/// The object with the data's "evtId" and "evtTime".
core::Amf withEventStamp(const core::Amf& object, const core::Amf& data) {
    // A nested object becomes an event of its own, so it is given the id and time of the object
    // around it. A key that the outer data lacks leaves the nested object's own value in place.
    core::Amf copy = object;
    for (const char* key : {"evtId", "evtTime"})
        if (data.hasKey(key)) copy[key] = data.get(key);
    return copy;
}

}  // namespace

// Fighters have to be owned by a shared pointer: onEffectsDropped() calls shared_from_this(),
// which throws for an object that has no such owner.
std::shared_ptr<FightUserVO> FightUserVO::create(const std::shared_ptr<BaseEvent>& event) {
    return std::make_shared<FightUserVO>(event);
}

// During construction the virtual setters resolve to this class even when a FightMountVO is being
// built, and shared_from_this() cannot be used yet, so update() must not come to depend on either.
FightUserVO::FightUserVO(const std::shared_ptr<BaseEvent>& event) {
    update(event);
}

FightUserVO::~FightUserVO() = default;

void FightUserVO::readBotTemplate() {
    // There are three cases. A known template sets the looks, an unknown one only clears the
    // template pointer and leaves the earlier looks, and id 0 resets the looks only if a template
    // was set before.
    if (m_botTplId != 0) {
        const BotTpl* tpl = World::getInstance()->getBotTpl(m_botTplId);
        setBotTemplate(tpl);
        if (!tpl) return;
        setGender(tpl->m_fields.getInt(kBotGender));
        // A template without looks leaves the outward object as it was, rather than emptying it.
        if (!tpl->m_fields.getIntMap(BotTpl::kLooks).empty()) setOutward(tpl->makeLooksAmf());
        // Only a bot whose template names no body of its own is drawn with the common skeleton.
        setSkeleton(tpl->m_fields.getString(kBotFightSwfMobile).empty());
        setDefaultBody(!tpl->m_fields.getBool(kBotNoDefaultBody));
    } else if (m_botTpl) {
        setBotTemplate(nullptr);
        setGender(0);
        setDefaultBody(true);
        setOutward(core::Amf());
        setSkeleton(true);
    }
}

// A missing key normally means "unchanged", so a partial event touches only what it carries;
// "invis" and, for some event types, "mount" are the exceptions. The order of the reads matters
// where a setter has side effects or a later key refines an earlier one.
void FightUserVO::update(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return;
    const core::Amf& data = event->getData();
    const int type = event->getType();
    const double time = event->getTime();
    const int order = event->getIndex();
    auto has = [&data](const char* key) { return data.hasKey(key); };
    auto integer = [&data](const char* key) { return data.get(key).toInt(); };
    auto flag = [&data](const char* key) { return data.get(key).toBool(); };

    setEvent(event);
    // A view change counts as full only when it brings hp. The flag is recomputed for each event,
    // so a partial event after a full one clears it, and acceptsUpdate() then lets everything
    // through.
    setFullData(type == kPersDragonInfoType || type == kTrgNewType || (type == kViewChangeType && has("hp")));
    // The template comes first because it fills in gender and outward; values for these in the
    // same event are read afterwards and so override the template's.
    if (has("botTplId")) {
        setBotTplId(integer("botTplId"));
        readBotTemplate();
    }
    if (has("outward")) setOutward(data.get("outward"));
    if (has("gender")) setGender(integer("gender"));
    if (has("nick")) setNick(data.get("nick").toString());
    if (has("skel")) setSkel(data.get("skel").toString());
    if (has("fightId")) setFightId(data.get("fightId").toString());
    if (has("clan")) setClan(data.get("clan"));
    if (has("parts")) setParts(data.get("parts"));
    if (has("spells")) setSpells(readSpells(data.get("spells")));
    if (has("spellCosts")) setSpellCosts(readSpellCosts(data.get("spellCosts")));
    if (has("sounds")) setSounds(data.get("sounds"));
    if (has("pairState")) setPairState(data.get("pairState"));
    if (has("spellUsedCnt")) setRawSpellUsedCnt(data.get("spellUsedCnt"));
    // The id has to be in place before "dead" is read, since setDead() uses it to test for a
    // target and sends it out as persId.
    if (has("id")) setId(integer("id"));
    if (has("kind")) setKind(integer("kind"));
    if (has("level")) setLevel(integer("level"));
    if (has("rank")) setRank(integer("rank"));
    if (has("rank2")) setRank2(integer("rank2"));
    if (has("honor2")) setHonor2(integer("honor2"));
    if (has("trend")) setTrend(integer("trend"));
    if (has("team")) setTeam(integer("team"));
    if (has("round")) setRound(integer("round"));
    if (has("summonedDragonId")) setSummonedDragonId(integer("summonedDragonId"));
    if (has("ownerId")) setOwnerId(integer("ownerId"));
    if (has("fightGraphPointId")) setFightGraphPointId(integer("fightGraphPointId"));
    if (has("activeBeltSrcType")) setActiveBeltSrcType(integer("activeBeltSrcType"));
    if (has("ghost")) setGhost(flag("ghost"));
    if (has("dead")) setDead(integer("dead"));
    if (has("injured")) setInjured(flag("injured"));
    if (has("noAssaulted")) setNoAssaulted(flag("noAssaulted"));
    if (has("ready")) setReady(flag("ready"));
    if (has("active")) setActive(integer("active"));
    if (has("switchedToDragon")) setSwitchedToDragon(flag("switchedToDragon"));
    if (has("unbound")) setUnbound(integer("unbound"));
    if (has("haveDragon")) setHaveDragon(flag("haveDragon"));
    if (has("dragon")) setDragon(integer("dragon"));
    if (has("bot")) setBot(integer("bot"));
    if (has("mount")) setMountData(data.get("mount"));
    if (has("bowTplId")) setBowTplId(integer("bowTplId"));
    // Absence has a meaning here: an event without "invis" makes an invisible fighter visible
    // again.
    if (has("invis"))
        setInvis(flag("invis"));
    else if (isInvis())
        setInvis(false);
    // The four values keep separate stamps, so an event that is too old for hp may still supply
    // maxHp. The other fields above are taken whatever the age of the event.
    if (has("hp")) setHpStamped(integer("hp"), time, order, true);
    if (has("maxHp")) setMaxHpStamped(integer("maxHp"), time, order, true);
    if (has("mp")) setMpStamped(integer("mp"), time, order, true);
    if (has("maxMp")) setMaxMpStamped(integer("maxMp"), time, order, true);
    if (!getBotTemplate()) setSkeleton(true);
    // Repeats the zeroing of setDead() because an hp value in the same event may have been stored
    // after it, and because setDead() does nothing when the flag is unchanged.
    if (isDead()) {
        setHp(0);
        setHpPercent(0);
    }
    // Two seven-bit percents are packed into one number, hp in the low bits and mp above them. For
    // 5195, which is 40 * 128 + 75, the mask gives 75 for hp and the shift gives 40 for mp. For a
    // tracked fighter refreshState() replaces them where it has a positive maximum.
    if (has("state")) {
        const int state = integer("state");
        setHpPercent(state & 127);
        setMpPercent((state >> 7) & 127);
        // A packed hp percent of 0 is itself a death notice, even when the event has no "dead"
        // key.
        if (getHpPercent() == 0) setDead(1);
    }
    if (has("pairState")) {
        const core::Amf pairState = data.get("pairState");
        if (isMe() && pairState.hasKey("active")) setActive(pairState.get("active").toInt());
        FightModel* fight = FightModel::getInstance();
        // When the data names the own player as this fighter's opponent, the current link is left
        // alone instead of being rebuilt from the nested copy of the player.
        const bool opponentIsPlayer = pairState.hasKey("opp") && fight->getMyUser() &&
                                      fight->isMe(pairState.get("opp").get("id").toInt());
        if (!opponentIsPlayer) {
            // A fighter is never its own opponent (the same id, or both without one).
            if (pairState.hasKey("opp") && pairState.get("opp").get("id").toInt() != getId())
                setOppEvent(BaseEvent::create(withEventStamp(pairState.get("opp"), data), kPairOpponentType));
            // Runs even when no opponent event was set above: with none stored it just clears the
            // old opponent, which is how a pair state without "opp" ends the pairing.
            applyOpponentEvent();
        }
    }
    if (has("effects")) {
        // Must be noted before setEffects() replaces the content. The views are redrawn here only
        // if the fighter already had effects.
        const bool hadEffects = !m_effects.getEffects().empty();
        m_effects.setEffects(data.get("effects"), getId());
        if (hadEffects) refreshEffectsViews();
    }
    if (has("mount")) {
        // The player's own mount record survives the update and only takes over the rider's
        // gender; for other fighters a new record replaces the old one each time.
        if (getMount() && isMe()) {
            getMount()->setGender(getGender());
        } else {
            setMount(FightMountVO::create(BaseEvent::create(withEventStamp(data.get("mount"), data), kMountType)));
        }
    } else if (getMount() && (isFullData() || type == kOppNewType || type == kObsNewType)) {
        dropMount();
    }
    // An existing dragonform is read again in place, so holders of the shared pointer see the new
    // values.
    if (has("dragonform")) {
        if (getDragonform())
            getDragonform()->read(data.get("dragonform"));
        else
            setDragonform(std::make_shared<DragonformVO>(data.get("dragonform")));
    }
    // The raw counts were replaced as a whole above, while these are merged key by key: a spell
    // missing from the event keeps the count it had.
    if (has("spellUsedCnt")) {
        const core::Amf& counts = data.get("spellUsedCnt");
        for (auto it = counts.membersBegin(); it != counts.membersEnd(); ++it) m_spellUsedCnt[it->first] = it->second;
    }
    if (has("stand")) setStand(integer("stand"));
    // Comes last so that percents and listeners see the finished record. It returns without an
    // event for a dead fighter, hence the separate notification on the next line.
    refreshState();
    if (isDead()) notifyChanged();
}

void FightUserVO::applyStamped(Stamp& stamp, void (FightUserVO::*setter)(int), int value, double time, int order,
                               bool keepStamp) {
    // An equal order at the same time is accepted. With a stamp of time 100 and order 3, (100, 2)
    // is refused, while (100, 3) and (101, 0) pass. A refused value changes neither the field nor
    // the stamp.
    if (!stamp.allows(time, order)) return;
    (this->*setter)(value);
    // Without keepStamp the value is stored but does not block anything: a derived value, such as
    // a clipped mp, can still be replaced by an event that the old stamp admits.
    if (keepStamp) {
        stamp.time = time;
        stamp.id = order;
    }
}

void FightUserVO::setHpStamped(int value, double time, int order, bool keepStamp) {
    applyStamped(m_hpStamp, &FightUserVO::setHp, value, time, order, keepStamp);
}
void FightUserVO::setMaxHpStamped(int value, double time, int order, bool keepStamp) {
    applyStamped(m_maxHpStamp, &FightUserVO::setMaxHp, value, time, order, keepStamp);
}
void FightUserVO::setMpStamped(int value, double time, int order, bool keepStamp) {
    applyStamped(m_mpStamp, &FightUserVO::setMp, value, time, order, keepStamp);
}
void FightUserVO::setMaxMpStamped(int value, double time, int order, bool keepStamp) {
    applyStamped(m_maxMpStamp, &FightUserVO::setMaxMp, value, time, order, keepStamp);
}

// Stricter than Stamp::allows(): an event with the same time and the same index as the one already
// read is refused. A record whose last event was partial accepts anything.
bool FightUserVO::acceptsUpdate(double time, int order) const {
    if (!isFullData() || !m_event) return true;
    const double eventTime = m_event->getTime();
    return time > eventTime || (time == eventTime && m_event->getIndex() < order);
}

namespace {

/// value * 100 / max in 64 bits (hostile values cannot overflow), clamped to the int range.
int fighterPercentOf(int value, int max) {
    // The caller must make sure that max is above zero. The division drops the fraction, so 1 of
    // 300 gives 0, and a value above its maximum gives more than 100.
    const long long percent = static_cast<long long>(value) * 100 / max;
    return Utils::clampedInteger<int>(percent);
}

}  // namespace

void FightUserVO::refreshState() {
    if (isDead()) return;
    // Only tracked fighters have their percents computed from hp and mp; the others keep what
    // "state" last gave them. The notification at the end goes out for both.
    if (isTracked()) {
        const int hp = getHp();
        const int maxHp = getMaxHp();
        // hp is -1 until a first value arrives, so this check keeps an unknown hp from producing a
        // percent.
        if (hp >= 0 && maxHp > 0) {
            int percent = fighterPercentOf(hp, maxHp);
            // A living fighter never shows an empty bar: 1 hp of 300 rounds down to 0 and is
            // lifted to 1.
            if (hp > 0 && percent < 1) percent = 1;
            setHpPercent(percent);
        }
        const int mp = getMp();
        const int maxMp = getMaxMp();
        if (maxMp > 0) {
            int percent = fighterPercentOf(mp, maxMp);
            if (mp > 0 && percent < 1) percent = 1;
            setMpPercent(percent);
        }
    }
    notifyChanged();
}

void FightUserVO::notifyChanged(const EventParams& params) {
    dispatch(BusEvent::kFighterChanged, params);
}

void FightUserVO::setDead(int value) {
    // Repeating the same value sends no second event. A change from one non-zero value to another
    // does pass and runs the death branch again.
    if (value == m_dead) return;
    m_dead = value;
    if (m_dead) {
        // Set directly, past the stamp, so a later hp value that the stamp allows can still
        // replace the zero.
        setHp(0);
        setHpPercent(0);
        // A mount that is already dead stays attached; only a living one is let go with its rider.
        if (getMount() && !getMount()->isDead()) dropMount();
    } else {
        setDeathShown(false);
    }
    // Item availability may depend on the target's death, so the item status command runs when an
    // ally or enemy target changes. The new flag and hp are already stored by then.
    if (isTarget())
        CommandsManager::getInstance()->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(), {});
    notifyChanged();
    dispatch(BusEvent::kFighterDeadChanged, EventParams{{"persId", getId()}});
}

// The round is stored before the views are told, so a view that reads it back gets the new one.
void FightUserVO::setRound(int value) {
    m_round = value;
    if (m_effectsView) m_effectsView->onRoundChanged(value);
    if (m_topEffectsView) m_topEffectsView->onRoundChanged(value);
}

void FightUserVO::setActiveBeltSrcType(int value) {
    m_activeBeltSrcType = value;
    // Dispatched even when the value is unchanged. The event does not say which fighter it
    // concerns, only the source type.
    FightModel::getInstance()->dispatch(BusEvent::kFightActiveBeltSrcType,
                                        EventParams{{"activeBeltSrcType", value}});
}

// ---- counters ----

void FightUserVO::addDragonformActionPoints(int delta) {
    if (!m_dragonform) return;
    // The sum is formed in 64 bits and then clamped: adding 5 to the largest int leaves the
    // largest int, where a plain int sum would overflow, which is undefined behaviour.
    m_dragonform->setActionPoints(
        Utils::clampedInteger<int>(std::int64_t{m_dragonform->getActionPoints()} + delta));
    notifyChanged();
}

void FightUserVO::addDragonformRage(int delta) {
    if (!m_dragonform) return;
    m_dragonform->setRage(Utils::clampedInteger<int>(static_cast<std::int64_t>(m_dragonform->getRage()) + delta));
    notifyChanged();
}

// The model keeps one factor per group, not per fighter, so the last call for a group decides it.
// Costs read by update() go into the fighter's map only.
void FightUserVO::setSpellCost(int groupId, double factor) {
    m_spellCosts[groupId] = factor;
    FightModel::getInstance()->setSpellGroupFactor(groupId, factor);
}

namespace {

/// The count one higher, staying at the largest int.
void incrementSaturated(core::Amf& count) {
    // Compares before adding, because INT_MAX + 1 would be undefined for an int.
    const int value = count.toInt();
    count = value < INT_MAX ? value + 1 : INT_MAX;
}

}  // namespace

// Counts in the merged table that getSpellUsedCount() reads; incRawSpellUsedCount() changes only
// the raw one, so a caller that wants both to move has to call both. Ids are turned into decimal
// strings to match the server's keys.
void FightUserVO::incSpellUsedCount(int spellId) {
    incrementSaturated(m_spellUsedCnt[std::to_string(spellId)]);
}

void FightUserVO::incRawSpellUsedCount(int spellId) {
    incrementSaturated(m_rawSpellUsedCnt[std::to_string(spellId)]);
}

int FightUserVO::getSpellUsedCount(int spellId) const {
    return m_spellUsedCnt.get(std::to_string(spellId)).toInt();
}

void FightUserVO::setStand(int standId) {
    m_standId = standId;
}

const FightStand* FightUserVO::getStand() const {
    // An optional keeps "no stance read yet" apart from stance id 0, which is looked up like any
    // other id.
    return m_standId ? World::getInstance()->getFightStand(*m_standId) : nullptr;
}

// ---- looks and sounds ----

std::string FightUserVO::getGenderName() const {
    return World::getInstance()->getEnumName("gender", getGender());
}

std::string FightUserVO::getBodySound() const {
    return m_sounds.hasKey("body") ? m_sounds.get("body").toString() : std::string("derm");
}

std::string FightUserVO::getLeftHandSound() const {
    return m_sounds.hasKey("leftHand") ? m_sounds.get("leftHand").toString() : std::string("body");
}

std::string FightUserVO::getRightHandSound() const {
    return m_sounds.hasKey("rightHand") ? m_sounds.get("rightHand").toString() : std::string("body");
}

// ---- effects, views, opponent and mount ----

void FightUserVO::applyMaxValues(const core::Amf& data, double time, int order) {
    // An equal time passes, so several effects of one moment can each bring maxima. The time is
    // recorded even if the data has none.
    if (time < getMaxValuesTime()) return;
    setMaxValuesTime(time);
    if (data.hasKey("maxHp") && data.get("maxHp").toInt() != getMaxHp()) {
        if (m_maxHpStamp.allows(time, order)) setMaxHp(data.get("maxHp").toInt());
        // Clips downwards only: with hp 180, a new maximum of 150 gives 150, while 250 leaves 180.
        // As no stamp moves, an hp value from the same event can still be applied afterwards.
        if (m_hpStamp.allows(time, order)) setHp(std::min(getMaxHp(), getHp()));
    }
    if (data.hasKey("maxMp") && data.get("maxMp").toInt() != getMaxMp()) {
        if (m_maxMpStamp.allows(time, order)) setMaxMp(data.get("maxMp").toInt());
        setMpStamped(std::min(getMaxMp(), getMp()), time, order, false);
    }
}

void FightUserVO::addEffect(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return;
    const core::Amf& data = event->getData();
    applyMaxValues(data, event->getTime(), event->getIndex());
    // A known id is refreshed in place, so the effect keeps its identity and whatever listens to
    // it hears the refresh.
    std::shared_ptr<FightEffectVO> effect = m_effects.findEffect(data.get("id").toInt());
    const bool isNew = !effect;
    if (effect) {
        effect->read(data);
        effect->dispatch(BusEvent::kFightEffectRefreshed, EventParams());
    } else {
        effect = m_effects.addEffect(data);
    }
    // The count covers all effects held, so any effect added during a stun starts the stun on the
    // node again. Without a node, the model's stun event is skipped as well.
    if (m_effects.getStunCount() > 0 && m_char) {
        if (isMe()) FightModel::getInstance()->dispatch(BusEvent::kFightOwnStunChanged, EventParams());
        m_char->stun();
    }
    if (isNew) {
        // The views get the full map without a reset, and only for a new effect; a refreshed one
        // reports through its own event instead.
        if (m_effectsView) m_effectsView->showEffects(m_effects.getEffects(), false);
        if (m_topEffectsView) m_topEffectsView->showEffects(m_effects.getEffects(), false);
    }
    // A target without node shows no end of round: an effect that ends this round goes now.
    const int dropRound = effect->getDropRound();
    // The test for a positive drop round is needed because the fighter's round starts at 0 and a
    // drop round of 0 would otherwise match it.
    if (dropRound > 0 && dropRound == getRound() && !m_char && isTarget()) {
        const int effectId = effect->getId();
        Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
            // The fixed text and three ints of up to 11 characters take at most 66 bytes with the
            // terminator, so the line fits.
            char line[96];
            std::snprintf(line, sizeof line, "Add effect=%i, drop round=%i, user=%i\n", effectId, dropRound, getId());
            record.setCategory(Varnok::Log::Category::kErrors);
            record.setSourceString(std::string());
            record.setMessage(line);
        });
        // Built in the shape of an effDrop record and run as a command, so the removal does not
        // need a separate code path here.
        core::Amf drop(core::AmfKind::Array);
        drop["evt"] = "effDrop";
        drop["id"] = effectId;
        drop["targetId"] = getId();
        CommandsManager* commands = CommandsManager::getInstance();
        auto cmd = commands->createCommand("effDrop", BaseEvent::create(drop, EffDrop::kType), nullptr);
        if (cmd) commands->applyEventFlags(cmd, core::Amf(), {});
    }
}

void FightUserVO::onEffectsDropped(const std::list<std::shared_ptr<BaseEvent>>& dropped, bool mountDeathGiven) {
    if (!dropped.empty() && dropped.front()) {
        // Only the first record is read for new maxima; those in later records of the same batch
        // are not looked at.
        const auto& first = dropped.front();
        applyMaxValues(first->getData(), first->getTime(), first->getIndex());
    }
    // Has to be taken before the drop, since the end of a stun shows only as a change from a
    // positive count to zero. Other stuns still running keep the pose.
    const bool wasStunned = m_effects.getStunCount() > 0;
    m_effects.dropEffects(dropped);
    // Without a node the effects are still removed, but neither the pose nor the mount is touched.
    if (!m_char) return;
    if (wasStunned && m_effects.getStunCount() == 0) {
        if (isMe()) FightModel::getInstance()->dispatch(BusEvent::kFightOwnStunChanged, EventParams());
        m_char->refreshPose();
    }
    // Tested after the drop: a living mount stays only while a mount effect remains.
    // mountDeathGiven keeps the death from being queued twice when the caller already has one.
    if (mountDeathGiven || !hasLivingMount() || m_effects.getMountEffectId() != 0) return;
    if (isInvis())
        dropMount();
    else
        CommandsManager::getInstance()->addCommand(std::make_shared<MountDieCmd>(shared_from_this()), {});
}

// Each effect is copied into a new shared object, so later changes to the caller's list do not
// reach the fighter. The views are not told; refreshEffectsViews() does that.
void FightUserVO::setEffects(const std::vector<FightEffectVO>& effects) {
    m_effects.clear();
    for (const FightEffectVO& effect : effects) m_effects.insertEffect(std::make_shared<FightEffectVO>(effect));
}

void FightUserVO::refreshEffectsViews() {
    if (m_effectsView) m_effectsView->showEffects(m_effects.getEffects(), true);
    if (m_topEffectsView) m_topEffectsView->showEffects(m_effects.getEffects(), true);
}

void FightUserVO::storePendingOpponent(int id, std::shared_ptr<BaseEvent> event) {
    m_pendingOpponents[id] = std::move(event);
}

// An empty result can mean no entry or an entry stored with an empty event; takeOpponent() ends
// without an opponent in both cases.
std::shared_ptr<BaseEvent> FightUserVO::findPendingOpponent(int id) const {
    auto it = m_pendingOpponents.find(id);
    return it == m_pendingOpponents.end() ? nullptr : it->second;
}

void FightUserVO::takeOpponent(int id) {
    // The old opponent goes first, so it is released even when nobody was announced under the id.
    clearOpponent();
    auto it = m_pendingOpponents.find(id);
    if (it == m_pendingOpponents.end()) return;
    // Held in a local and erased from the map before the update, so an announcement is used once
    // and its data is still alive for the dispatch below.
    const std::shared_ptr<BaseEvent> entry = it->second;
    m_pendingOpponents.erase(it);
    if (!entry) return;
    FightModel* fight = FightModel::getInstance();
    setOpponent(fight->getUsers().updateUser(entry));
    if (m_opponent) m_opponent->setNeedsEntrance(true);
    fight->dispatch(BusEvent::kFightOpponentSet, EventParams{{"amf", core::Amf(entry->getData())}});
}

void FightUserVO::applyOpponentEvent() {
    clearOpponent();
    if (!m_oppEvent) return;
    // Taken before the update: the opponent's own pair state (naming this fighter back) then
    // finds no event here, so the updates end with the nesting of the data.
    std::shared_ptr<BaseEvent> event = m_oppEvent;
    setOppEvent(nullptr);
    setOpponent(FightModel::getInstance()->getUsers().updateUser(event));
    // Unlike in takeOpponent(), an opponent from a pair state is placed without playing the
    // entrance.
    if (m_opponent) m_opponent->setNeedsEntrance(false);
}

// Only this side of the pair is undone: the opponent's own link back and its top effects view
// stay. Two fighters naming each other hold each other by shared pointer until a link is cleared.
void FightUserVO::clearOpponent() {
    if (!m_opponent) return;
    m_opponent->setEffectsView(nullptr);
    setOpponent(nullptr);
}

void FightUserVO::dropMount() {
    setMount(nullptr);
}

bool FightUserVO::hasLivingMount() const {
    return m_mount && !m_mount->isDead();
}

void FightUserVO::playMountDeath() {
    if (m_char) m_char->mountDie();
}

// ---- who the fighter is ----

bool FightUserVO::isMe() const {
    return FightModel::getInstance()->isMe(getId());
}

bool FightUserVO::isMyDragon() const {
    const auto& own = FightModel::getInstance()->getMyUser();
    return own && getId() == own->getSummonedDragonId();
}

bool FightUserVO::isMyOpponent() const {
    return FightModel::getInstance()->isMyOpponentId(getId());
}

bool FightUserVO::isObserved() const {
    const auto& observed = FightModel::getInstance()->getObservedUser();
    return observed && observed->getId() == getId();
}

bool FightUserVO::isObservedOpponent() const {
    return FightModel::getInstance()->isObservedOpponentId(getId());
}

bool FightUserVO::isPersUser() const {
    const auto& person = FightModel::getInstance()->getPersUser();
    return person && person->getId() == getId();
}

bool FightUserVO::isTarget() const {
    FightModel* fight = FightModel::getInstance();
    return (fight->getAllyTarget() && fight->getAllyTarget()->getId() == getId()) ||
           (fight->getEnemyTarget() && fight->getEnemyTarget()->getId() == getId());
}

bool FightUserVO::isAlly() const {
    return getTeam() == FightModel::getInstance()->getTeam();
}

bool FightUserVO::isClanMate() const {
    UserVO* user = World::getInstance()->getUserVO();
    const int clanId = user ? user->getClanId() : 0;
    // Clan id 0 means no clan, so two fighters without a clan are not clan mates.
    return clanId != 0 && clanId == m_clan.get("id").toInt();
}

bool FightUserVO::isTracked() const {
    return isMe() || isMyDragon() || isMyOpponent() || isObserved() || isObservedOpponent() || isTarget();
}

bool FightUserVO::isInMyPair() const {
    return isMe() || isMyOpponent();
}

bool FightUserVO::isInObservedPairOnly() const {
    // The player's own pair takes precedence: a fighter that is both the player's opponent and
    // observed gives false here.
    return !isMe() && !isMyOpponent() && (isObserved() || isObservedOpponent());
}

// ---- the expression answers ----

int FightUserVO::isAllyArea() const {
    const auto* area = World::getInstance()->getArea(FightModel::getInstance()->getAreaId());
    const int kind = area ? area->m_fields.getInt(kAreaKind) : 0;
    // Kind 0 belongs to no side, so both area tests answer 0 there. In an area of kind 2, a
    // fighter of kind 1 gets 0 here and 1 from isEnemyArea().
    return kind != 0 && kind == getKind() ? 1 : 0;
}

int FightUserVO::isEnemyArea() const {
    const auto* area = World::getInstance()->getArea(FightModel::getInstance()->getAreaId());
    const int kind = area ? area->m_fields.getInt(kAreaKind) : 0;
    return kind != 0 && kind != getKind() ? 1 : 0;
}

// Looks in the player's bag, whichever fighter is asked. It counts matching entries, not the
// quantity inside them, and skips items whose template is unknown.
int FightUserVO::getSpellCount(int itemTplId) const {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    World* world = World::getInstance();
    int count = 0;
    for (const auto& [key, item] : user->getBag().getItems()) {
        const auto* tpl = world->getItemTpl(item.getItemTplId());
        if (tpl && tpl->m_fields.getInt(kItemTplId) == itemTplId) ++count;
    }
    return count;
}

int FightUserVO::isInBotGroup(int groupId) const {
    const BotTpl* tpl = World::getInstance()->getBotTpl(getBotTplId());
    return tpl && tpl->m_fields.getInt(kBotGroupId) == groupId ? 1 : 0;
}

int FightUserVO::hasActiveMountWeapon() const {
    return hasLivingMount() && m_mount->isWeapon() ? 1 : 0;
}

int FightUserVO::hasActiveMount(int mountGroupId) const {
    if (!hasLivingMount()) return 0;
    const MountTpl* tpl = m_mount->getMountTpl();
    // Group 0 asks for any living mount. A mount without a template counts as group 0, so it
    // matches no specific group.
    return mountGroupId == 0 || mountGroupId == (tpl ? tpl->getGroupId() : 0) ? 1 : 0;
}

int FightUserVO::isPvpFight() const {
    return FightModel::getInstance()->isPvp() ? 1 : 0;
}

int FightUserVO::isTournamentFight() const {
    return FightModel::getInstance()->readTournament(true) ? 1 : 0;
}

int FightUserVO::getAreaId() const {
    return FightModel::getInstance()->getAreaId();
}

int FightUserVO::hasBotTplInTeam(int botTplId, int enemy, int aliveOnly) const {
    // Teams are 1 and 2, so 3 minus the team gives the other one. The subtraction is done in 64
    // bits because the team comes from the server and could be any int.
    const int team = enemy ? Utils::clampedInteger<int>(3 - std::int64_t{getTeam()}) : getTeam();
    // This fighter is not excluded, so a bot listed among the users can satisfy the test for its
    // own team. Dead fighters count unless aliveOnly is set.
    for (const auto& [id, user] : FightModel::getInstance()->getUsers().getAll())
        if (user->getTeam() == team && user->getBotTplId() == botTplId && !(aliveOnly && user->isDead()))
            return 1;
    return 0;
}

int FightUserVO::getFightVar(const std::string& name) const {
    return FightModel::getInstance()->getVars().get(name).toInt();
}

int FightUserVO::isAssaultFight() const {
    // Returns the id itself, so any non-zero result means yes and callers should not compare it
    // with 1.
    return FightModel::getInstance()->getAssaultId();
}

double FightUserVO::getAttr(const std::string& name) const {
    // The attribute is the player's, not this fighter's, so it is the same for every fighter;
    // without a user it is 0.
    UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getAttr(name) : 0.0;
}

int FightUserVO::isNotClosableFight() const {
    return FightModel::getInstance()->isNotClosable() ? 1 : 0;
}

// ---- the mount ----

std::shared_ptr<FightMountVO> FightMountVO::create(const std::shared_ptr<BaseEvent>& event) {
    return std::make_shared<FightMountVO>(event);
}

FightMountVO::FightMountVO(const std::shared_ptr<BaseEvent>& event) : FightUserVO(event) {
    // The reference extends the life of the temporary to the end of the constructor, so an empty
    // event simply reads as data without keys.
    const core::Amf& data = event ? event->getData() : core::Amf();
    // These two are read after the base constructor because the fields of this class do not exist
    // while it runs update(). A later update() does not refresh them. The "id" serves twice, as
    // the record's id and as the template's key.
    if (data.hasKey("id")) setMountTpl(World::getInstance()->getMountTpl(data.get("id").toInt()));
    if (data.hasKey("weapon")) setWeapon(data.get("weapon").toBool());
}
