/*
 * Keeps each finished fight's result under its fight id beside a countdown that a frame listener
 * runs down. A result leaves through handOver, when its countdown ends or at once through showNow,
 * and goes either to the main screen's window or out as an event of the fight model. add fills
 * both maps and handOver erases from both, dropping the listener once no countdown is left.
 */
#include "user/FightResultsCL.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Updater.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

constexpr double kHandOverDelay = 0.5;
constexpr double kWindowDelayWithoutFight = 0.75;
constexpr int kLastTournamentRound = 7;

}  // namespace

FightResultsCL::FightResultsCL() {
    m_emptyResult.setEmpty(true);
}

FightResultsCL::~FightResultsCL() = default;

void FightResultsCL::add(const FightResultVO& result) {
    const std::string& fightId = result.getFightId();
    m_results[fightId] = result;
    m_delays[fightId] = kHandOverDelay;
    // A later fight without products leaves this id alone, so the earlier offer stays open.
    if (!result.getSkinnerProducts().empty()) m_lastSkinnerFightId = fightId;
    Updater* updater = Updater::getInstance();
    if (!updater->hasListener(BusEvent::kFrameTime, this)) updater->addListener(BusEvent::kFrameTime, this);
}

void FightResultsCL::showNow(const std::string& fightId) {
    // A copy, because handOver erases the map entry and still reads the result's id afterwards.
    const FightResultVO result = find(fightId);
    handOver(result, true);
}

const FightResultVO& FightResultsCL::find(const std::string& fightId) const {
    auto it = m_results.find(fightId);
    return it == m_results.end() ? m_emptyResult : it->second;
}

void FightResultsCL::reset() {
    m_lastSkinnerFightId.clear();
    m_results.clear();
    m_delays.clear();
    Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
}

bool FightResultsCL::isSkinnerOfferOver(const FightResultVO& result) const {
    const double until = result.getSkinnerProductsTime();
    // A time of 0 sets no limit; otherwise the offer ends at the exact second, so 100 is over at
    // server time 100.
    if (until != 0 && !(until > getServerTime())) return true;
    return result.getFightId() != m_lastSkinnerFightId;
}

void FightResultsCL::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)sender;
    if (eventId != BusEvent::kFrameTime) return;
    const float dt = boost::any_cast<float>(params.at("time"));
    for (auto& entry : m_delays) {
        if (entry.second > 0) entry.second -= dt;
        if (entry.second <= 0) {
            const FightResultVO result = find(entry.first);
            handOver(result, false);
            // handOver has erased the current entry, so the loop can't go on; entries behind it
            // don't count down in this frame.
            return;
        }
    }
}

void FightResultsCL::handOver(const FightResultVO& result, bool force) {
    FightModel* model = FightModel::getInstance();
    const core::Amf& vars = model->getVars();
    const int round = vars.get("round").toInt();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const bool fight = gui && gui->isInFight();
    const bool noFightNoId = !fight && result.getFightId().empty();
    const bool sameFight = fight && model->getId() == result.getFightId();
    const bool varsMissing = vars.isUndefined() || vars.isNull();
    const bool tournamentRound = model->readTournament(false);
    // Without force, a running fight opens the window only for its own result with no next fight;
    // a tournament result in round 3 goes to the model instead.
    const bool showNow = force || noFightNoId ||
                         (fight && (varsMissing || !tournamentRound || round == kLastTournamentRound) &&
                          result.getNextFightId().empty() && sameFight);
    if (showNow) {
        if (gui) gui->showFightResults(result, noFightNoId ? kWindowDelayWithoutFight : 0.0);
    } else {
        model->dispatch(BusEvent::kFightResults, {{"type", std::string("fightresults")}, {"vo", result}});
    }
    m_results.erase(result.getFightId());
    m_delays.erase(result.getFightId());
    if (m_delays.empty()) Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
}
