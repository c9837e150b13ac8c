// The commands of the fight, battleground and sea-fight events, by event type.

#include <unordered_map>
#include <utility>

#include "modules/fight/commands/BattlegroundCmds.h"
#include "modules/fight/commands/CastCmd.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/DamageCmd.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/commands/FighterListCmds.h"
#include "modules/fight/commands/PairChangeCmds.h"
#include "modules/fight/commands/ResourceCmds.h"
#include "modules/fight/commands/StandEffectCmds.h"
#include "modules/sea/fight/SeaFightEventCmds.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "protocol/events/WorldEvents.h"

namespace {

using EventPack = CommandsManager::EventPack;
using Maker = std::shared_ptr<BaseCmd> (*)(const std::string&, std::shared_ptr<BaseEvent>, const EventPack&);

// The pack parameter is unnamed because these commands do not use it; it stays in the signature so
// that every instantiation fits Maker and can sit in the table as a plain function pointer.
template <class Cmd>
std::shared_ptr<BaseCmd> make(const std::string& name, std::shared_ptr<BaseEvent> event, const EventPack&) {
    return std::make_shared<Cmd>(name, std::move(event));
}

// For commands whose constructor also takes the pack the event came in: FightModeCmd, which serves
// both AttackWait and AttackNow, and EffDropCmd.
template <class Cmd>
std::shared_ptr<BaseCmd> makeWithPack(const std::string& name, std::shared_ptr<BaseEvent> event,
                                      const EventPack& pack) {
    return std::make_shared<Cmd>(name, std::move(event), pack);
}

/// A damage or heal made from a server event is awaited by its queue.
std::shared_ptr<BaseCmd> makeDamage(const std::string& name, std::shared_ptr<BaseEvent> event,
                                    const EventPack&) {
    // The true makes DamageCmd clear m_sync, so CommandsQueue keeps the command as its current one
    // until it completes. With the constructor's default of false, m_sync would stay as the base
    // class set it.
    return std::make_shared<DamageCmd>(name, std::move(event), true);
}

// The table is built on the first call and shared by all later ones. A new event type needs an
// entry here, or createCommand returns null for it. A type listed twice would silently keep just
// one of its entries, since the keys of the map are unique.
const std::unordered_map<int, Maker>& makers() {
    static const std::unordered_map<int, Maker> table = {
        {FightState::kType, make<FightStateCmd>},
        {DragonformChange::kType, make<DragonformChangeCmd>},
        {DragonformActionPoints::kType, make<DragonformActionPointsCmd>},
        {Rage::kType, make<RageCmd>},
        {ChangeStand::kType, make<ChangeStandCmd>},
        {FightCast::kType, make<CastCmd>},
        {Damage::kType, makeDamage},
        {FightFinish::kType, make<FightFinishCmd>},
        {AttackWait::kType, makeWithPack<FightModeCmd>},
        {AttackNow::kType, makeWithPack<FightModeCmd>},
        {Mana::kType, make<ManaCmd>},
        {OppNew::kType, make<OppNewCmd>},
        {PairChange::kType, make<PairChangeCmd>},
        {ObsNew::kType, make<ObsNewCmd>},
        {TrgNew::kType, make<TrgNewCmd>},
        {ViewChange::kType, make<ViewChangeCmd>},
        {BgInfo::kType, make<BgInfoCmd>},
        {BgFinish::kType, make<BgFinishCmd>},
        {BgPhaseStarted::kType, make<BgPhaseStartedCmd>},
        {BgAddScore::kType, make<BgAddScoreCmd>},
        {BgMemberUpdated::kType, make<BgMemberUpdatedCmd>},
        {BgAddAttr::kType, make<BgAddAttrCmd>},
        {BgLeave::kType, make<BgLeaveCmd>},
        {AddAnim::kType, make<AddAnimCmd>},
        {PersListChange::kType, make<PersListChangeCmd>},
        {PersListState::kType, make<PersListStateCmd>},
        {PersList::kType, make<PersListCmd>},
        {PersListRemove::kType, make<PersUnboundCmd>},
        {Resurrect::kType, make<ResurrectCmd>},
        {FightResults::kType, make<FightResultsCmd>},
        {Heal::kType, makeDamage},
        {EffAdd::kType, make<EffAddCmd>},
        {EffDrop::kType, makeWithPack<EffDropCmd>},
        {FightInfo::kType, make<FightInfoCmd>},
        {SpellCost::kType, make<SpellCostCmd>},
        {NewRound::kType, make<NewRoundCmd>},
        {SpellCountChange::kType, make<SpellCountChangeCmd>},
        {PersDragonInfo::kType, make<PersDragonInfoCmd>},
        {SeaFightState::kType, make<SeaFightStateCmd>},
        {SeaFightNewRound::kType, make<SeaFightNewRoundCmd>},
        {SeaFightRepaired::kType, make<SeaFightRepairedCmd>},
        {SeaFightRecommendation::kType, make<SeaFightRecommendationCmd>},
    };
    return table;
}

}  // namespace

// Making the command does not file it; that is left to the caller. handleServerEvent does so for
// events from the bus and DamageCmd::execute for nested ones, both through applyEventFlags, and
// both have to allow for a null result.
std::shared_ptr<BaseCmd> CommandsManager::createCommand(const std::string& name,
                                                        std::shared_ptr<BaseEvent> event, EventPack pack) {
    if (!event) return nullptr;
    // The type is read here, before the event is moved into the maker below; afterwards the local
    // pointer is empty.
    auto it = makers().find(event->getType());
    return it == makers().end() ? nullptr : it->second(name, std::move(event), pack);
}
