// Farming on the generated farm points and the paid teleport. The double decides from its own
// facts: the points, the seed, the improvement and the links are the ones the generator writes;
// a sowing takes a seed from the bag, an improvement costs its item's shop price, a point is
// worked only from its location and ripens on the double's clock (whole seconds in a double, so
// that times never overflow); a teleport costs what the double's own route search finds (the
// client's cost is only checked against it, its route only logged).
#include <climits>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

const char* const kSowRefused = "Посадка невозможна";
const char* const kNoSeed = "Нет семян в рюкзаке";
const char* const kNotRipe = "Урожай ещё не созрел";
const char* const kNoSuchPoint = "Точка не найдена";
const char* const kNoSuchImprove = "Удобрение не найдено";
const char* const kAlreadyImproved = "Точка уже удобрена";
const char* const kImproveNoMoney = "Недостаточно денег";
const char* const kNoRoute = "Перемещение недоступно";
const char* const kWrongCost = "Неверная стоимость перемещения";
const char* const kNoMoney = "Недостаточно денег для перемещения";
const char* const kFarmerPointTaken = "Место занято";
const char* const kFarmerAttackRefused = "Нападение на чужую делянку недоступно";

/// The character's "teleportCostMult" attribute: the double hands out none, so costs stay.
constexpr double kTeleportCostMult = 0;

std::string pointKey(int id) {
    return std::to_string(id);
}

/// A free item id of the character.
std::string newItemId(const Character& c) {
    for (int n = c.items.size() + 1;; ++n) {
        std::string id = std::to_string(c.uid) + "-" + std::to_string(n);
        if (!c.items.find(id)) return id;
    }
}

void farmStart(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0, seedId = 0, seedCnt = 0;
    commandWholeNumber(call.msg.get("farmPointId"), pointId);
    commandWholeNumber(call.msg.get("seedId"), seedId);
    commandWholeNumber(call.msg.get("seedCnt"), seedCnt);
    call.note = "point " + std::to_string(pointId) + " seed " + std::to_string(seedId) + " count " +
                std::to_string(seedCnt) + (call.msg.get("attack").toBool() ? " attack" : "");
    // The farmer's crop grows on his point; fights for points are not served.
    if (pointId == devcontent::kFarmerPointId)
        return call.fail(call.msg.get("attack").toBool() ? kFarmerAttackRefused : kFarmerPointTaken);
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    // The one seed belongs to the one farm and suits every point type.
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    const bool empty = !record || record->get("state").toInt() == 0;
    if (!point || point->areaId != c.areaId || seedId != devcontent::kFarmSeedId || seedCnt < 1 || !empty)
        return call.fail(kSowRefused);
    // One unit of the seed's item is sown, whatever the count asked.
    const std::string seedItem = itemHeldIn(c, devcontent::kFarmSeedItemTpl, "bag");
    if (seedItem.empty()) return call.fail(kNoSeed);
    takeItemUnit(call, seedItem, "bag");
    core::Amf& stored = c.farmPoints[pointKey(pointId)];
    if (!stored.isArray()) stored.setKind(core::AmfKind::Array);
    stored["state"] = devcontent::kFarmStateGrow;
    stored["seedId"] = seedId;
    stored["seedCnt"] = 1;
    stored["processTime"] = std::floor(call.now) + devcontent::kFarmSeedDuration;
    stored["watered"] = false;
    if (!stored.find("improveTime")) stored["improveTime"] = 0.0;
    call.changed = true;
    call.events.push_back(farmPointsEvent(c));
    scheduleFarmAttack(c, pointId, call.now);
}

void farmGather(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0;
    commandWholeNumber(call.msg.get("farmPointId"), pointId);
    call.note = "point " + std::to_string(pointId);
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    if (!point || point->areaId != c.areaId) return call.fail(kNoSuchPoint);
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    if (!record || record->get("state").toInt() != devcontent::kFarmStateReady) return call.fail(kNotRipe);
    c.farmPoints.erase(pointKey(pointId));
    const std::string id = newItemId(c);
    core::Amf& item = c.items[id];
    item["id"] = id;
    item["itemTplId"] = devcontent::kFarmSeedResourceTpl;
    item["place"] = "bag";
    item["createTime"] = call.now;
    item["durability"] = 100;
    call.changed = true;
    core::Amf info = farmPointsEvent(c);
    info["items"] = c.items;
    call.events.push_back(info);
    // The active gathering profession's reputation grows.
    if (const devcontent::FarmProfFacts* prof = devcontent::farmProfFacts(activeFarmProfOf(c))) {
        c.attrs[prof->reputationAttr] += devcontent::kGatherReputationIncrement;
        core::Amf added(core::AmfKind::Array);
        added["evt"] = "addAttr";
        added[prof->reputationAttr] = devcontent::kGatherReputationIncrement;
        call.events.push_back(std::move(added));
    }
}

void farmImprove(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0, improveId = 0;
    commandWholeNumber(call.msg.get("farmPointId"), pointId);
    commandWholeNumber(call.msg.get("improveId"), improveId);
    call.note = "point " + std::to_string(pointId) + " improve " + std::to_string(improveId);
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    if (!point || point->areaId != c.areaId) return call.fail(kNoSuchPoint);
    // The farm's one improvement suits every point type.
    const devcontent::ShopOffer* offer = devcontent::farmImproveOffer();
    if (improveId != devcontent::kFarmImproveId || !offer) return call.fail(kNoSuchImprove);
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    if (record && record->get("state").toInt() == 0 && record->get("improveTime").toDouble() > call.now)
        return call.fail(kAlreadyImproved);
    int& money = offer->moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < offer->price) return call.fail(kImproveNoMoney);
    money -= offer->price;
    call.note += " price " + std::to_string(offer->price);
    core::Amf& stored = c.farmPoints[pointKey(pointId)];
    if (!stored.isArray()) {
        stored.setKind(core::AmfKind::Array);
        stored["state"] = 0;
    }
    stored["improveId"] = improveId;
    stored["improveTime"] = call.now + devcontent::kFarmImproveSeconds;
    call.changed = true;
    core::Amf info = farmPointsEvent(c);
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
}

void teleport(CommandCall& call) {
    Character& c = call.character;
    int areaId = 0, clientCost = 0;
    commandWholeNumber(call.msg.get("areaId"), areaId);
    const bool costGiven = commandWholeNumber(call.msg.get("cost"), clientCost);
    std::string path;
    for (int i = 0; i < call.msg.get("path").size(); ++i)
        path += (i ? "," : "") + std::to_string(call.msg.get("path").get(i).toInt());
    std::vector<int> route;
    const int cost = teleportCost(c.areaId, areaId, c.kind, route);
    call.note = "area " + std::to_string(areaId) + " cost " + std::to_string(cost) + " path [" + path + "]";
    if (c.level < devcontent::kMinTeleportLevel)
        return call.fail("Перемещение доступно с " + std::to_string(devcontent::kMinTeleportLevel) +
                         " уровня");
    if (cost < 0 || areaId == c.areaId) return call.fail(kNoRoute);
    if (!costGiven || clientCost < cost) return call.fail(kWrongCost);
    if (c.gameMoney < cost) return call.fail(kNoMoney);
    payAndMove(call, areaId, cost, 0);
    // The new location's roaming bots follow as after every location change.
}

}  // namespace

core::Amf areaFarmPointsEvent(int areaId, double now) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "areaFarmPointsInfo";
    core::Amf& points = info["farmPoints"];
    points.setKind(core::AmfKind::Array);
    if (areaId != devcontent::kStartAreaId) return info;
    core::Amf& farmer = points[std::to_string(devcontent::kFarmerPointId)];
    farmer.setKind(core::AmfKind::Array);
    farmer["state"] = devcontent::kFarmStateGrow;
    farmer["seedId"] = devcontent::kFarmSeedId;
    farmer["seedCnt"] = 1;
    // Always some hours from ripe.
    farmer["processTime"] = std::floor(now) + 3 * 3600;
    farmer["watered"] = false;
    farmer["improveTime"] = 0.0;
    core::Amf& owner = farmer["owner"];
    owner.setKind(core::AmfKind::Array);
    owner["id"] = devcontent::kFarmerUid;
    owner["nick"] = devcontent::kFarmerNick;
    owner["level"] = devcontent::kFarmerLevel;
    owner["kind"] = 1;
    return info;
}

core::Amf farmPointsEvent(const Character& character) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["farmPoints"] = character.farmPoints;
    return info;
}

bool ripenFarmPoints(Character& character, double now, double& next) {
    bool changed = false;
    next = 0;
    std::vector<std::string> ripe;
    for (const auto& [key, record] : character.farmPoints.members()) {
        if (record.get("state").toInt() != devcontent::kFarmStateGrow) continue;
        const double due = record.get("processTime").toDouble();
        if (due <= now)
            ripe.push_back(key);
        else if (next == 0 || due < next)
            next = due;
    }
    for (const std::string& key : ripe) character.farmPoints[key]["state"] = devcontent::kFarmStateReady;
    changed = !ripe.empty();
    return changed;
}

int farmTeleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route) {
    route.clear();
    // Dijkstra over the generated links: "toId" not 0, weight ("cost") at least 1, link kind 0 or
    // the character's (every generated link has kind 0).
    (void)kind;
    std::map<int, int> best{{fromAreaId, 0}};
    std::map<int, int> cameFrom;
    using Entry = std::pair<int, int>;  // cost, area
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({0, fromAreaId});
    while (!open.empty()) {
        const auto [total, area] = open.top();
        open.pop();
        if (total > best[area]) continue;
        if (area == toAreaId) break;
        for (int id = 1; id <= devcontent::areaLinkCount(); ++id) {
            const devcontent::AreaLinkFacts link = devcontent::areaLinkFacts(id);
            if (link.id == 0 || link.fromId != area || link.toId == 0 || link.cost < 1) continue;
            const int reached = total > INT_MAX - link.cost ? INT_MAX : total + link.cost;
            auto known = best.find(link.toId);
            if (known != best.end() && known->second <= reached) continue;
            best[link.toId] = reached;
            cameFrom[link.toId] = area;
            open.push({reached, link.toId});
        }
    }
    const auto found = best.find(toAreaId);
    if (found == best.end()) return -1;
    for (int area = toAreaId; area != fromAreaId; area = cameFrom[area]) route.insert(route.begin(), area);
    return found->second;
}

int teleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route) {
    int cost = farmTeleportCost(fromAreaId, toAreaId, kind, route);
    if (cost >= 0 && kTeleportCostMult > 0)
        cost = static_cast<int>(static_cast<float>(cost) * (static_cast<float>(kTeleportCostMult) / 100.f));
    return cost;
}

void addFarmCommands(CommandTable& table) {
    table.add("startFarming", farmStart);
    table.add("gatherFarmPoint", farmGather);
    table.add("improveFarmPoint", farmImprove);
    table.add("teleport", teleport);
}

}  // namespace qm::devserver
