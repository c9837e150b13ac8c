// The sea-fight model's rules: rounds, the end of a round's playback, repairs, the ships, the
// scene becoming ready, the scene's taps and the crew's controls by role.

#include <cstdint>
#include <string>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/ServerNumbers.h"
#include "gui/ModuleRequests.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/sea/AreaSeaFight.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/fight/SeaFightCommands.h"
#include "modules/sea/fight/SeaFightMediator.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/sea/fight/SeaFightRequests.h"
#include "world/World.h"

namespace {

// "seaFightTpls" fields.
constexpr std::uint8_t kRoundTplTrueAmmo = 3;
constexpr std::uint8_t kRoundTplDefaultAmmo = 4;
// "seaFightSettings" field.
constexpr std::uint8_t kSettingsShipTplId = 4;

SeaFightMediator* mediator() { return SeaFightMediator::getInstance(); }

// Announces the recommended ammunition; -1 withdraws the recommendation.
void postAmmo(int ammoId) {
    EventParams params;
    params["ammoId"] = ammoId;
    Model::getInstance()->post(BusEvent::kSeaRecommendedAmmoChanged, params);
}

void sendUrgent(const std::shared_ptr<BaseCmd>& request) {
    core::Amf flags;
    flags["urgent"] = true;
    CommandsManager::getInstance()->applyEventFlags(request, flags, {});
}

void logIgnoredTap(int eventId, const char* key) {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(Varnok::Log::Category::kErrors);
        record.setSourceString("SeaFightModel: event " + std::to_string(eventId) + " without an integer \"" +
                               key + "\", ignored");
        record.setMessage(std::string());
    });
}

}  // namespace

// ---- a new round ----

void SeaFightModel::startNewRound(const core::Amf& data) {
    // Read first, because the team, template and last-round flag used below have to be those of
    // the new state wherever the message carries them.
    readState(data);
    SeaFightMediator* m = mediator();
    if (m_sceneReady) {
        // Order controls go off as the round starts and come back by role through
        // updateControls(). Repair is different: updateControls() does not touch it, so after the
        // last round begins it stays off there.
        m->enableTargets(false);
        m->enableShieldButtons(false);
        m->enableTurnControl(false);
        if (m_lastRound) m->enableRepair(false);
    }
    // Orders hold for one round. Emptying them is what lets updateControls() offer the turn, the
    // targets and the shields again.
    m_turnWay = 0;
    m_fireParts.clear();
    m_shieldParts.clear();
    m_waitingTeammates.clear();
    m_recommendedAmmo = -1;
    m_recommendedPart = -1;
    postAmmo(-1);
    // Settles the order given before this round. If the template uses real shells, the default
    // ammunition is 1 and 5 was ordered, one shell leaves the bag; an order of 1 costs nothing.
    // The order is zeroed after consumeAmmo(), which still needs it, and so cannot be charged
    // twice.
    if (m_orderedAmmo != 0) {
        const SeaFightTpl* tpl = World::getInstance()->getSeaFightTpl(m_tplId);
        if (tpl && tpl->m_fields.getBool(kRoundTplTrueAmmo) && m_orderedAmmo != tpl->m_fields.getInt(kRoundTplDefaultAmmo)) {
            consumeAmmo();
            m_orderedAmmo = 0;
        }
    }
    if (m_sceneReady) m->clearRecommendationMarks();
    // Emptied before queueFires() fills it, or holes of an earlier round could be merged a second
    // time.
    m_pendingHoles.clear();
    const core::Amf& fires = data.get("fires");
    const int own = m_team;
    // Teams are 1 and 2, so 3 minus one gives the other: 3 - 1 = 2 and 3 - 2 = 1. The subtraction
    // is done in 64 bits, so an extreme team value from the server cannot overflow it.
    const int enemy = Utils::clampedInteger<int>(3 - std::int64_t{m_team});
    // Fires are keyed by the team that shoots, pending holes by the team that is hit, so the two
    // are crossed here.
    queueFires(fires.get(std::to_string(own)), own, m_pendingHoles[enemy]);
    queueFires(fires.get(std::to_string(enemy)), enemy, m_pendingHoles[own]);
    // Added behind the fire commands of both teams.
    CommandsManager::getInstance()->addCommand(std::make_shared<SeaFightRoundFinishCmd>(data), {});
}

void SeaFightModel::queueFires(const core::Amf& teamFires, int firingTeam, HoleMap& targetPending) {
    for (const auto& [key, fire] : AmfLongMap<core::Amf>(teamFires)) {
        // The new states are only collected here; m_holes stays as it is until applyRoundHoles().
        // If two fires hit the same hole, the one walked later wins: 1 and then 3 leaves 3.
        for (const auto& [hole, state] : HoleMap(fire.get("holes"))) targetPending[hole] = state;
        CommandsManager::getInstance()->addCommand(std::make_shared<SeaFightFireCmd>(fire, firingTeam), {});
    }
}

// ---- the end of a round's playback ----

void SeaFightModel::applyDots(const AmfLongMap<int>& dots) {
    for (const auto& [team, damage] : dots) {
        if (damage == 0) continue;
        // Widened to 64 bits so that the subtraction cannot overflow an int.
        m_shipHp[team] = Utils::clampedInteger<int>(std::int64_t{m_shipHp[team]} - damage);
        dispatchHpChanged();
    }
}

void SeaFightModel::applyRoundHoles() {
    // Old holes grow before the new ones are merged. A hole at 1 becomes 2, while one merged now
    // at 1 stays 1 until the next growth; in the reverse order a fresh hole would grow in the
    // round that made it.
    growHoles(m_holes[m_team]);
    const int enemy = Utils::clampedInteger<int>(3 - std::int64_t{m_team});
    growHoles(m_holes[enemy]);
    if (m_pendingHoles.empty()) return;
    mergeHoles(m_pendingHoles[m_team], m_team);
    mergeHoles(m_pendingHoles[enemy], enemy);
    mediator()->showHoles(m_holes);
    m_pendingHoles.clear();
}

void SeaFightModel::applyDamage(int team, int damage, bool silent) {
    m_shipHp[team] = Utils::clampedInteger<int>(std::int64_t{m_shipHp[team]} - damage);
    // After a silent change, listeners are not told of the new hull points until something else
    // dispatches the event.
    if (!silent) dispatchHpChanged();
}

// Moves states 1 and 2 one step on: 1 becomes 2, 2 becomes 3. States 0, 3 and 4 stay, so a closed
// hole does not reopen and growth ends at 3.
void SeaFightModel::growHoles(HoleMap& holes) {
    for (auto& [hole, state] : holes)
        if (state == 1 || state == 2) ++state;
}

// Pending states overwrite the current ones and other holes keep theirs. A pending 0, as
// repairHole() leaves, keeps the hole closed.
void SeaFightModel::mergeHoles(const HoleMap& pending, int team) {
    HoleMap& holes = m_holes[team];
    for (const auto& [hole, state] : pending) holes[hole] = state;
}

void SeaFightModel::repairHole(int team, int hole) {
    // Zeroed among the pending holes too; otherwise a state queued by this round's fires would be
    // merged over the repair and open the hole again.
    m_pendingHoles[team][hole] = 0;
    m_holes[team][hole] = 0;
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(Varnok::Log::Category::kFightAnimation);
        record.setSourceString("repairHole: team=" + std::to_string(team) + ", holeIdx=" + std::to_string(hole));
        record.setMessage(std::string());
    });
    mediator()->setHole(team, hole, 0);
    if (isEngineer())
        if (const auto scene = mediator()->getScene()) scene->showRepairIcons();
}

void SeaFightModel::showRoundBanner() {
    const auto [w, h] = SeaFightMediator::screenSize();
    core::Amf notice;
    notice["picture"] = std::string("round");
    notice["digits"] = std::to_string(m_round);
    notice["x"] = static_cast<double>(w * 0.5f);
    notice["y"] = static_cast<double>(h * 0.5f);
    mediator()->showNotice(notice);
}

void SeaFightModel::dispatchHpChanged() { Model::getInstance()->dispatch(BusEvent::kSeaShipHpChanged, {}); }

// ---- ships and the scene ----

void SeaFightModel::updateShips() {
    int own = 0;
    int enemy = 0;
    for (const auto& [team, ship] : m_ships) {
        // Any team other than the player's counts as the enemy.
        if (team == m_team)
            own = ship.m_fields.getInt(SeaFightField::kShipTplId);
        else
            enemy = ship.m_fields.getInt(SeaFightField::kShipTplId);
    }
    // A side still at 0, for instance because m_ships has no entry for it, gets the ship named in
    // the settings.
    const int fallback = World::getInstance()->getSeaFightSettings().m_fields.getInt(kSettingsShipTplId);
    if (own == 0) own = fallback;
    if (enemy == 0) enemy = fallback;
    mediator()->setShips(own, enemy);
}

void SeaFightModel::onSceneReady() {
    // The battle's state can arrive before its scene. From now on startNewRound() may switch the
    // controls, and the calls below bring the scene up to what the model already holds.
    m_sceneReady = true;
    SeaFightMediator* m = mediator();
    m->showHoles(m_holes);
    m->enableRepair(isEngineer());
    updateControls();
    Model::getInstance()->dispatch(BusEvent::kSeaSceneReady, {});
}

// ---- the scene's taps ----

void SeaFightModel::onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& params) {
    // The pointer form of boost::any_cast gives null instead of throwing when the type differs, so
    // a missing key and a value that is not an int end alike: the tap is logged and dropped.
    const auto intParam = [&](const char* key, int& out) {
        auto it = params.find(key);
        const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
        if (!value) {
            logIgnoredTap(eventId, key);
            return false;
        }
        out = *value;
        return true;
    };
    int value = 0;
    switch (eventId) {
        case BusEvent::kSeaHoleClicked:
            if (intParam("holeId", value)) sendUrgent(SeaFightRepairCmd::create(value));
            break;
        case BusEvent::kSeaShieldClicked:
            if (!intParam("shieldId", value)) break;
            // A captain's tap only opens the panel to recommend the part; for anyone else the
            // shield order goes out at once.
            if (isCaptain()) {
                EventParams open;
                open["mode"] = GUIAmmoPanelMode::RecommendShield;
                open["part"] = value;
                openModule("ammoPanel", open);
            } else {
                sendUrgent(SeaFightSetShieldCmd::create(value));
            }
            break;
        case BusEvent::kSeaTargetClicked: {
            if (!intParam("targetId", value)) break;
            EventParams open;
            // A target also needs ammunition, so both modes go through the panel and no request is
            // sent from here.
            open["mode"] = isCaptain() ? GUIAmmoPanelMode::RecommendShell : GUIAmmoPanelMode::Fire;
            open["part"] = value;
            openModule("ammoPanel", open);
            break;
        }
        case BusEvent::kSeaTurnClicked:
            if (intParam("way", value)) sendUrgent(SeaFightSetTurnCmd::create(value));
            break;
        case BusEvent::kSeaWheelLoaded:
            // Repeats the test made in updateControls(), for a turn control that finishes loading
            // after that call.
            mediator()->enableTurnControl(isCaptain() && m_turnWay == 0);
            break;
        default:
            break;
    }
}

// ---- recommendations and controls ----

void SeaFightModel::onRecommendation(const core::Amf& data) {
    const core::Amf* r = data.find("recommendation");
    if (!r || r->isUndefined() || r->isNull()) return;
    const int part = r->get("part").toInt();
    // Advice counts only until the order is given: once a gunner has a fire part this round, a new
    // recommendation no longer changes his target or ammunition.
    if (isGunner() && m_fireParts.empty()) {
        mediator()->markRecommendedTarget(part);
        m_recommendedPart = part;
        // Without this member the part is replaced but the ammunition recommended earlier stays.
        if (r->hasKey("ammo")) {
            m_recommendedAmmo = r->get("ammo").toInt();
            postAmmo(m_recommendedAmmo);
        }
    } else if (isDefender() && m_shieldParts.empty()) {
        mediator()->markRecommendedShield(part);
    }
}

void SeaFightModel::updateControls() {
    SeaFightMediator* m = mediator();
    const bool gunner = isGunner();
    const bool defender = isDefender();
    const bool engineer = isEngineer();
    const bool captain = isCaptain();
    if (gunner) {
        m->enableTargets(m_fireParts.empty());
        m->enableShieldButtons(false);
    }
    if (defender) {
        m->enableShieldButtons(m_shieldParts.empty());
        m->enableTargets(false);
    }
    if (engineer) {
        m->enableTargets(false);
        m->enableShieldButtons(false);
    }
    if (captain) {
        m->enableShieldButtons(false);
        m->enableTargets(false);
        // Rebuilt from the whole crew, then thinned by key: with teammates 11, 12 and 13 and a
        // recommendation under 12, 11 and 13 are left waiting. updateCaptainControls() reads the
        // result, so it comes after.
        m_waitingTeammates = m_teammates;
        for (const auto& [key, recommendation] : m_recommendations) m_waitingTeammates.erase(key);
        updateCaptainControls();
    } else if (!engineer) {
        // Applies the recommendations held in the model, much as onRecommendation() does for one
        // that arrives by itself.
        for (const auto& [key, r] : m_recommendations) {
            const int part = r.m_fields.getInt(SeaFightField::kRecommendationPart);
            if (gunner && m_fireParts.empty()) {
                const int ammo = r.m_fields.getInt(SeaFightField::kRecommendationAmmo);
                // 0 means that only a part was recommended, so the current ammunition advice is
                // kept.
                if (ammo != 0) {
                    m_recommendedAmmo = ammo;
                    postAmmo(ammo);
                }
                m->markRecommendedTarget(part);
                m_recommendedPart = part;
            }
            if (defender && m_shieldParts.empty()) m->markRecommendedShield(part);
        }
    }
    // Stands outside the role branches so that it also switches the control off for those who are
    // not captain.
    m->enableTurnControl(m_turnWay == 0 && captain);
    if (!m_shieldParts.empty()) m->showShields(m_shieldParts);
    if (gunner) m->highlightGun(m_roleIndex);
}

void SeaFightModel::updateCaptainControls() {
    SeaFightMediator* m = mediator();
    // One waiting gunner is enough to keep the targets on, and one waiting defender does the same
    // for the shields.
    m->enableTargets(!getWaitingTeammates(m_gunnerRoleId).empty());
    m->enableShieldButtons(!getWaitingTeammates(m_defenderRoleId).empty());
}
