// The crew's orders in the double's sea battle (SeaBattle.h): "seaFightSetFire",
// "seaFightSetShield", "seaFightSetTurn", "seaFightRepair" and "seaFightRecommend". The double
// checks the battle, the role, the part (1-3), the hole (1-30, open), the shell (one of the
// battle's; for real shells one left of the battle's count, which each fire lowers) and one order
// of each kind per round; a member missing or not a whole number is refused like a value out of
// range. A refusal changes nothing.

#include <string>

#include "devserver/content/SeaFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/SeaBattle.h"

namespace qm::devserver {

namespace dc = devcontent;

namespace {

constexpr const char* kSeaNotInBattle = "Вы не участвуете в морском бою";
constexpr const char* kSeaNotYourDuty = "Это не ваша обязанность";
constexpr const char* kSeaBadTarget = "Неверная цель";
constexpr const char* kSeaNoSuchShell = "Нет такого снаряда";
constexpr const char* kSeaNoShells = "Нет снарядов";
constexpr const char* kSeaAlreadyOrdered = "Приказ уже отдан";
constexpr const char* kSeaNoSuchHole = "Пробоина не найдена";

/// The battle under way with its rounds running, and the player holding the role; else the
/// refusal.
SeaBattle* battleFor(CommandCall& call, int roleId) {
    SeaBattle& b = call.character.seaBattle;
    if (!b.active || !b.started || b.roundEnd <= 0) {
        call.fail(kSeaNotInBattle);
        return nullptr;
    }
    if (b.roleId != roleId) {
        call.fail(kSeaNotYourDuty);
        return nullptr;
    }
    return &b;
}

/// The member as a whole number within [min, max]; else the refusal.
bool memberIn(CommandCall& call, const char* key, int min, int max, const char* refusal, int& out) {
    if (!commandWholeNumber(call.msg.get(key), out) || out < min || out > max) {
        call.fail(refusal);
        return false;
    }
    return true;
}

/// One order of the kind per round.
bool firstOrder(CommandCall& call, SeaBattle& b, const std::string& kind) {
    if (b.ordered.count(kind)) {
        call.fail(kSeaAlreadyOrdered);
        return false;
    }
    return true;
}

/// A shell of the battle: known, and for real shells one in the bag.
bool shellUsable(CommandCall& call, const SeaBattle& b, int ammoId) {
    const dc::SeaAmmoFacts* ammo = dc::seaAmmoFacts(ammoId);
    if (!ammo) {
        call.fail(kSeaNoSuchShell);
        return false;
    }
    if (b.tplId == dc::kSeaRealShellsTplId && ammo->itemTplId != 0) {
        // The battle's own count, taken from the bag at its start and lowered by each fire.
        auto left = b.shells.find(ammoId);
        if (left == b.shells.end() || left->second <= 0) {
            call.fail(kSeaNoShells);
            return false;
        }
    }
    return true;
}

std::string battleNote(const SeaBattle& b) {
    return "sea " + std::to_string(b.id) + " round " + std::to_string(b.round);
}

}  // namespace

void addSeaFightCommands(CommandTable& table) {
    table.add("seaFightSetFire", [](CommandCall& call) {
        SeaBattle* b = battleFor(call, dc::kSeaGunnerRoleId);
        int part = 0, ammo = 0;
        if (!b || !memberIn(call, "part", 1, 3, kSeaBadTarget, part)) return;
        if (!commandWholeNumber(call.msg.get("ammo"), ammo)) return call.fail(kSeaNoSuchShell);
        if (!shellUsable(call, *b, ammo) || !firstOrder(call, *b, "fire")) return;
        b->ordered.insert("fire");
        b->firePart = part;
        b->fireAmmo = ammo;
        if (b->tplId == dc::kSeaRealShellsTplId && dc::seaAmmoFacts(ammo)->itemTplId != 0) {
            --b->shells[ammo];
            ++b->spentShells[ammo];
        }
        call.note = battleNote(*b) + " fire part " + std::to_string(part) + " ammo " + std::to_string(ammo);
    });
    table.add("seaFightSetShield", [](CommandCall& call) {
        SeaBattle* b = battleFor(call, dc::kSeaDefenderRoleId);
        int part = 0;
        if (!b || !memberIn(call, "part", 1, 3, kSeaBadTarget, part) || !firstOrder(call, *b, "shield")) return;
        b->ordered.insert("shield");
        b->shieldParts.push_back(part);
        call.note = battleNote(*b) + " shield part " + std::to_string(part);
    });
    table.add("seaFightSetTurn", [](CommandCall& call) {
        SeaBattle* b = battleFor(call, dc::kSeaCaptainRoleId);
        int way = 0;
        if (!b) return;
        if (!commandWholeNumber(call.msg.get("way"), way) || (way != 1 && way != -1)) return call.fail(kSeaBadTarget);
        if (!firstOrder(call, *b, "turn")) return;
        b->ordered.insert("turn");
        b->turnWay = way;
        call.note = battleNote(*b) + " turn " + std::to_string(way);
    });
    table.add("seaFightRepair", [](CommandCall& call) {
        SeaBattle* b = battleFor(call, dc::kSeaEngineerRoleId);
        int hole = 0;
        if (!b || !memberIn(call, "hole", 1, 30, kSeaNoSuchHole, hole)) return;
        const auto team = b->holes.find(kSeaPlayerTeam);
        if (team == b->holes.end()) return call.fail(kSeaNoSuchHole);
        const auto it = team->second.find(hole);
        if (it == team->second.end() || it->second < 1 || it->second > 3) return call.fail(kSeaNoSuchHole);
        if (!firstOrder(call, *b, "repair")) return;
        b->ordered.insert("repair");
        it->second = 0;
        core::Amf repaired(core::AmfKind::Array);
        repaired["evt"] = "seaFightRepaired";
        repaired["team"] = kSeaPlayerTeam;
        repaired["hole"] = hole;
        call.events.push_back(repaired);
        call.note = battleNote(*b) + " repair hole " + std::to_string(hole);
    });
    table.add("seaFightRecommend", [](CommandCall& call) {
        SeaBattle* b = battleFor(call, dc::kSeaCaptainRoleId);
        int id = 0, part = 0, ammo = 0;
        if (!b) return;
        // The crew member: the bot gunner or the bot defender.
        if (!commandWholeNumber(call.msg.get("id"), id) || (id != 3 && id != 4)) return call.fail(kSeaBadTarget);
        if (!memberIn(call, "part", 1, 3, kSeaBadTarget, part)) return;
        if (call.msg.hasKey("ammo")) {
            if (id != 3) return call.fail(kSeaNoSuchShell);
            if (!commandWholeNumber(call.msg.get("ammo"), ammo)) return call.fail(kSeaNoSuchShell);
            if (!shellUsable(call, *b, ammo)) return;
        }
        if (!firstOrder(call, *b, "recommend " + std::to_string(id))) return;
        b->ordered.insert("recommend " + std::to_string(id));
        b->recommendations[id] = {part, ammo};
        call.note = battleNote(*b) + " recommend " + std::to_string(id) + " part " + std::to_string(part) +
                    (ammo > 0 ? " ammo " + std::to_string(ammo) : std::string());
    });
}

}  // namespace qm::devserver
