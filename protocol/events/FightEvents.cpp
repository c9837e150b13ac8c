/*
 * Supplies the name table that links fight, battleground, character list and sea fight events to
 * their classes. It holds no parsing code: each row points to makeEvent for its class, which
 * passes the AMF object to that class's constructor. eventIndex in EventFactory.cpp loads this
 * table before the other families, so a name that also appeared in a later table would still
 * resolve to the row here.
 */
#include "protocol/events/FightEvents.h"

#include "protocol/events/EventRegistry.h"

namespace events {

EventTable fightEventTable() {
    // Names are matched exactly, including case, and need not resemble the class: "cast" builds
    // FightCast. "persDragonInfo" and "dragon" both build PersDragonInfo with one type number, so
    // a type does not lead back to a single name; the event's m_evt tells which was sent. The type
    // column is not passed to the creator, so changing it alone would not renumber the event
    // built.
    static const EventEntry entries[] = {
        {"fightState", FightState::kType, makeEvent<FightState>},
        {"dragonformChange", DragonformChange::kType, makeEvent<DragonformChange>},
        {"dragonformActionPoints", DragonformActionPoints::kType, makeEvent<DragonformActionPoints>},
        {"rage", Rage::kType, makeEvent<Rage>},
        {"changeStand", ChangeStand::kType, makeEvent<ChangeStand>},
        {"cast", FightCast::kType, makeEvent<FightCast>},
        {"damage", Damage::kType, makeEvent<Damage>},
        {"fightFinish", FightFinish::kType, makeEvent<FightFinish>},
        {"attackWait", AttackWait::kType, makeEvent<AttackWait>},
        {"attackNow", AttackNow::kType, makeEvent<AttackNow>},
        {"mana", Mana::kType, makeEvent<Mana>},
        {"oppNew", OppNew::kType, makeEvent<OppNew>},
        {"pairChange", PairChange::kType, makeEvent<PairChange>},
        {"oppWait", OppWait::kType, makeEvent<OppWait>},
        {"obsNew", ObsNew::kType, makeEvent<ObsNew>},
        {"trgNew", TrgNew::kType, makeEvent<TrgNew>},
        {"viewChange", ViewChange::kType, makeEvent<ViewChange>},
        {"bgInfo", BgInfo::kType, makeEvent<BgInfo>},
        {"bgFinish", BgFinish::kType, makeEvent<BgFinish>},
        {"bgPhaseStarted", BgPhaseStarted::kType, makeEvent<BgPhaseStarted>},
        {"bgPhaseFinished", BgPhaseFinished::kType, makeEvent<BgPhaseFinished>},
        {"bgAddScore", BgAddScore::kType, makeEvent<BgAddScore>},
        {"bgMemberUpdated", BgMemberUpdated::kType, makeEvent<BgMemberUpdated>},
        {"bgAddAttr", BgAddAttr::kType, makeEvent<BgAddAttr>},
        {"bgLeave", BgLeave::kType, makeEvent<BgLeave>},
        {"addAnim", AddAnim::kType, makeEvent<AddAnim>},
        {"persListChange", PersListChange::kType, makeEvent<PersListChange>},
        {"persListState", PersListState::kType, makeEvent<PersListState>},
        {"persList", PersList::kType, makeEvent<PersList>},
        {"persListRemove", PersListRemove::kType, makeEvent<PersListRemove>},
        {"resurrect", Resurrect::kType, makeEvent<Resurrect>},
        {"heal", Heal::kType, makeEvent<Heal>},
        {"effAdd", EffAdd::kType, makeEvent<EffAdd>},
        {"effDrop", EffDrop::kType, makeEvent<EffDrop>},
        {"fightInfo", FightInfo::kType, makeEvent<FightInfo>},
        {"spellCost", SpellCost::kType, makeEvent<SpellCost>},
        {"newRound", NewRound::kType, makeEvent<NewRound>},
        {"spellCountChange", SpellCountChange::kType, makeEvent<SpellCountChange>},
        {"persDragonInfo", PersDragonInfo::kType, makeEvent<PersDragonInfo>},
        {"dragon", PersDragonInfo::kType, makeEvent<PersDragonInfo>},
        {"seaFightState", SeaFightState::kType, makeEvent<SeaFightState>},
        {"seaFightNewRound", SeaFightNewRound::kType, makeEvent<SeaFightNewRound>},
        {"seaFightRepaired", SeaFightRepaired::kType, makeEvent<SeaFightRepaired>},
        {"seaFightRecommendation", SeaFightRecommendation::kType, makeEvent<SeaFightRecommendation>},
    };
    // The row count is deduced from the array type, so added rows are counted without further
    // edits. The returned table only points at the rows, which is why the array has to be static.
    return tableOf(entries);
}

}  // namespace events
