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

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/Clock.h"
#include "devserver/server/DevFight.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

// Runs the work on farm, mine, garden and pond points and prices the paid teleport. A character's
// points share one map, farmPoints, keyed by the point id as text; a missing record or state 0
// means a free point. startFarming writes a growing record with its processTime, ripenFarmPoints
// later turns it ready or dead, and gatherFarmPoint removes it. Handlers refuse first, then change
// the character, set call.changed and push the events. ripenFarmPoints must run before
// challengeFarmPoints when both share one next time, because it resets that time to 0.
const char* const kSowRefused = "Посадка невозможна";
const char* const kNoSeed = "Нет семян в рюкзаке";
const char* const kNotRipe = "Урожай ещё не созрел";
const char* const kNoSuchPoint = "Точка не найдена";
const char* const kNoSuchImprove = "Удобрение не найдено";
const char* const kAlreadyImproved = "Точка уже удобрена";
const char* const kImproveNoMoney = "Недостаточно денег";
const char* const kNoRoute = "Перемещение недоступно";
const char* const kWrongCost = "Неверная стоимость перемещения";
const char* const kFarmMoveNoMoney = "Недостаточно денег для перемещения";
const char* const kFarmerPointTaken = "Место занято";
const char* const kFarmerAttackRefused = "Нападение на чужую делянку недоступно";
const char* const kMineNoMastery = "Не хватает мастерства";
const char* const kFarmFightMissing = "Бой не найден";
const char* const kFarmFightBadArguments = "Неверные параметры боя";
const char* const kFarmNetUnfit = "Сеть не подходит";
const char* const kFarmNetBroken = "Сеть сломана";
const char* const kFarmNetPointTaken = "Точка занята";
const char* const kFarmNetNotSet = "Сеть не установлена";
const char* const kWaterTooEarly = "Ещё рано поливать";
const char* const kWaterAlreadyDone = "Растение уже полито";
const char* const kCleanupNothing = "Убирать нечего";
const char* const kGatherBadArguments = "Неверные параметры сбора";

// The garden bed is a single point with rules of its own for sowing, watering and ripening; the
// handlers and ripenFarmPoints all branch on this test.
bool isGardenPoint(int pointId) {
    return pointId == devcontent::kGardenPointId;
}

/// "startFarming" on the garden bed: the garden's seed from the bag; the crop may be watered
/// from its watering time and dies at its ripening unless watered.
void gardenStart(CommandCall& call, int seedId, int seedCnt) {
    Character& c = call.character;
    const int pointId = devcontent::kGardenPointId;
    const core::Amf* record = c.farmPoints.find(std::to_string(pointId));
    const bool empty = !record || record->get("state").toInt() == 0;
    // A count below 1 is refused, but a larger one is not honoured: one seed is taken and seedCnt
    // is stored as 1. A dead or ready crop also has a state other than 0, so it must be gathered
    // or cleared before the next sowing.
    if (c.areaId != devcontent::kFarmAreaId || seedId != devcontent::kGardenSeedId || seedCnt < 1 || !empty)
        return call.fail(kSowRefused);
    const std::string seed = itemHeldIn(c, devcontent::kGardenSeedItemTpl, "bag");
    if (seed.empty()) return call.fail(kNoSeed);
    // The seed is taken only after the last possible refusal, so a failed command costs nothing.
    takeItemUnit(call, seed, "bag");
    core::Amf& stored = c.farmPoints[std::to_string(pointId)];
    // A fresh array replaces whatever the free point still held, so no field of earlier work leaks
    // into the new crop.
    stored = core::Amf(core::AmfKind::Array);
    // The start is rounded down and the span up, which keeps stored times whole. Sown at 1000.6
    // with a span of 89.2, the crop is due at 1000 + 90 = 1090.
    const double now = std::floor(call.now);
    stored["state"] = devcontent::kFarmStateGrow;
    stored["seedId"] = seedId;
    stored["seedCnt"] = 1;
    stored["processTime"] = now + std::ceil(serverClock().span(devcontent::kGardenSeedDuration));
    // Both times count from the sowing. farmWater refuses before wateringTime, and ripenFarmPoints
    // looks at watered once processTime has come, so the span between the two is the character's
    // chance to save the crop.
    stored["wateringTime"] = now + std::ceil(serverClock().span(devcontent::kGardenWateringDelay));
    stored["watered"] = false;
    stored["improveTime"] = 0.0;
    call.changed = true;
    call.events.push_back(farmPointsEvent(c));
}

/// "waterFarmPoint" {"farmPointId"}: the character's growing garden crop, once its watering
/// time has come and not yet watered.
void farmWater(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0;
    const bool pointGiven = commandWholeNumber(call.msg.get("farmPointId"), pointId);
    call.note = "point " + std::to_string(pointId);
    // The lookup is made even when the argument was unusable, with pointId still 0; pointGiven is
    // tested before the record is used, so such a call ends in a refusal.
    const core::Amf* record = c.farmPoints.find(std::to_string(pointId));
    if (!pointGiven || !isGardenPoint(pointId) || c.areaId != devcontent::kFarmAreaId || !record ||
        record->get("state").toInt() != devcontent::kFarmStateGrow)
        return call.fail(kNoSuchPoint);
    // This comes before the time check, so a second watering is told that it was already done.
    // After a success the flag stays true until the record is removed or replaced.
    if (record->get("watered").toBool()) return call.fail(kWaterAlreadyDone);
    if (call.now < record->get("wateringTime").toDouble()) return call.fail(kWaterTooEarly);
    c.farmPoints[std::to_string(pointId)]["watered"] = true;
    call.changed = true;
    call.events.push_back(farmPointsEvent(c));
}

/// The experience and "farmExp" of a gathering and its "processResults", after the item's info.
void addGatherResults(CommandCall& call, const std::string& itemId, int count) {
    // With the setting off a gathering still yields its harvest and the profession's reputation;
    // the experience, the farmExp attribute and the results event are what fall away.
    if (!call.session.settings.gatherResults) return;
    Character& c = call.character;
    // The total is raised before the event is built, because "userInfo" carries the new total and
    // riseOnExperience works on the already raised character.
    c.exp += devcontent::kGatherResultExp;
    c.attrs[devcontent::kFarmExpAttr] += devcontent::kGatherResultFarmExp;
    core::Amf exp(core::AmfKind::Array);
    exp["evt"] = "userInfo";
    exp["exp"] = c.exp;
    riseOnExperience(call.session, c, exp);
    call.events.push_back(std::move(exp));
    core::Amf attr(core::AmfKind::Array);
    attr["evt"] = "addAttr";
    // "addAttr" carries the increment, unlike the experience above, which is sent as a total.
    // Putting the stored attribute here would add the whole sum again for a receiver that adds it.
    attr[devcontent::kFarmExpAttr] = devcontent::kGatherResultFarmExp;
    call.events.push_back(std::move(attr));
    core::Amf results(core::AmfKind::Array);
    results["evt"] = "processResults";
    results["type"] = "farmPointGather";
    results["id"] = itemId;
    // The drop is keyed by the item's own id, not by its template, so the item must already have
    // been given and announced when this event is pushed.
    results["dropItems"][itemId] = count;
    results["attrs"][devcontent::kFarmExpAttr] = devcontent::kGatherResultFarmExp;
    results["exp"] = devcontent::kGatherResultExp;
    call.events.push_back(std::move(results));
    call.note += " results";
}

/// The mine's point of that id, or null.
const devcontent::MinerPointFacts* minerPointFacts(int id) {
    for (const devcontent::MinerPointFacts& point : devcontent::kMinerPoints)
        if (point.id == id) return &point;
    return nullptr;
}

/// The herbalism reputation the resource's quality asks for (0: none).
int minerMasteryNeeded(int resourceId) {
    // Any resource other than the nugget is rated as ore. The quality is then matched against the
    // herbalism ranks, and the first match gives the needed attribute value; with no match the
    // result is 0, which asks nothing of a character without reputation.
    const int quality =
        resourceId == devcontent::kMinerNuggetResourceId ? devcontent::kMinerNuggetQuality : devcontent::kMinerOreQuality;
    for (const devcontent::ReputationRankFact& rank : devcontent::kReputationRanks)
        if (rank.reputationId == devcontent::kHerbalismRepId && rank.quality == quality) return rank.attrValue;
    return 0;
}

/// The character as a farm point's "owner" or "pretender".
core::Amf mineFarmPointUser(int uid, const std::string& nick, int level) {
    core::Amf user(core::AmfKind::Array);
    user["id"] = uid;
    user["nick"] = nick;
    user["level"] = level;
    user["kind"] = 1;
    return user;
}

/// "areaFarmPointUpdated" of the character's own point as the location sees it: the record's
/// work with the character as owner and the challenge, when one runs.
core::Amf mineAreaPointUpdated(const Character& c, int pointId, const core::Amf& record) {
    // The record is passed in rather than looked up, so farmPointChanges can describe a point
    // whose record is already gone by handing over one with just state 0. The fight id is always
    // present in the event, as an empty string when no challenge runs.
    core::Amf evt(core::AmfKind::Array);
    evt["evt"] = "areaFarmPointUpdated";
    evt["id"] = pointId;
    evt["state"] = record.get("state").toInt();
    evt["seedId"] = record.get("seedId").toInt();
    evt["processTime"] = record.get("processTime").toDouble();
    // A free point has no owner.
    if (record.get("state").toInt() != 0) evt["owner"] = mineFarmPointUser(c.uid, c.nick, c.level);
    if (record.find("pretender")) evt["pretender"] = record.get("pretender");
    evt["fightId"] = record.get("fightId").isUndefined() ? std::string() : record.get("fightId").toString();
    return evt;
}

/// The character's "teleportCostMult" attribute: the double hands out none, so costs stay.
constexpr double kTeleportCostMult = 0;

// The one form of a point's key in farmPoints. Other functions turn it back with std::stoi, so a
// key that is not a decimal id would make them throw.
std::string pointKey(int id) {
    return std::to_string(id);
}

// Sorts the points by kind before any work: the two points held by generated characters are
// refused, a mine point is handled in place, the garden goes to gardenStart, and the rest are
// ordinary farm points. Each branch checks place, seed and emptiness, then the item, and changes
// the character last.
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
    if (const devcontent::MinerPointFacts* mine = minerPointFacts(pointId)) {
        // The miner's vein is his; the others are worked with the pick, within the mastery.
        if (pointId == devcontent::kMinerWorkedPointId)
            return call.fail(call.msg.get("attack").toBool() ? kFarmerAttackRefused : kFarmerPointTaken);
        const core::Amf* record = c.farmPoints.find(pointKey(pointId));
        const bool empty = !record || record->get("state").toInt() == 0;
        if (c.areaId != devcontent::kFarmAreaId || seedId != devcontent::kMinerPickSeedId || seedCnt < 1 || !empty)
            return call.fail(kSowRefused);
        // A character who never earned the reputation has no such attribute and counts as 0. If a
        // vein asks for 30, then 29 is refused and 30 passes.
        const auto held = c.attrs.find("repHerbalism");
        if ((held == c.attrs.end() ? 0 : held->second) < minerMasteryNeeded(mine->resourceId))
            return call.fail(kMineNoMastery);
        const std::string pick = itemHeldIn(c, devcontent::kMinerPickItemTpl, "bag");
        if (pick.empty()) return call.fail(kNoSeed);
        // This must be a copy taken before the record changes. farmPointChanges compares it with
        // the live map, and a reference would show no difference and so give no events.
        const core::Amf before = c.farmPoints;
        takeItemUnit(call, pick, "bag");
        core::Amf& stored = c.farmPoints[pointKey(pointId)];
        stored = core::Amf(core::AmfKind::Array);
        stored["state"] = devcontent::kFarmStateGrow;
        stored["seedId"] = seedId;
        stored["seedCnt"] = 1;
        stored["processTime"] = std::floor(call.now) + std::ceil(serverClock().span(devcontent::kMinerPickDuration));
        stored["watered"] = false;
        stored["improveTime"] = 0.0;
        // Only the free vein can be contested. challengeFarmPoints turns this time into a rival
        // and a fight once it comes, provided the work is still growing then.
        if (pointId == devcontent::kMinerFreePointId)
            stored["challengeTime"] = std::floor(call.now) + std::ceil(serverClock().span(devcontent::kMinerChallengeDelay));
        call.changed = true;
        call.events.push_back(farmPointsEvent(c));
        // "userInfo" gives the character the whole set of points; these add the update of the
        // single vein, once as the character's own and once as the location sees it.
        for (core::Amf& evt : farmPointChanges(c, before)) call.events.push_back(std::move(evt));
        return;
    }
    if (isGardenPoint(pointId)) return gardenStart(call, seedId, seedCnt);
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    // The one seed belongs to the one farm and suits every point type.
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    // The record may exist on a free point, since an improvement bought ahead of the sowing is
    // stored with state 0. Testing for the record alone would block sowing on an improved point.
    const bool empty = !record || record->get("state").toInt() == 0;
    if (!point || point->areaId != c.areaId || seedId != devcontent::kFarmSeedId || seedCnt < 1 || !empty)
        return call.fail(kSowRefused);
    // One unit of the seed's item is sown, whatever the count asked.
    const std::string seedItem = itemHeldIn(c, devcontent::kFarmSeedItemTpl, "bag");
    if (seedItem.empty()) return call.fail(kNoSeed);
    takeItemUnit(call, seedItem, "bag");
    core::Amf& stored = c.farmPoints[pointKey(pointId)];
    // The record is updated in place, not replaced as in the garden and the mine, so improveId and
    // improveTime bought before the sowing survive it.
    if (!stored.isArray()) stored.setKind(core::AmfKind::Array);
    stored["state"] = devcontent::kFarmStateGrow;
    stored["seedId"] = seedId;
    stored["seedCnt"] = 1;
    stored["processTime"] = std::floor(call.now) + std::ceil(serverClock().span(devcontent::kFarmSeedDuration));
    stored["watered"] = false;
    // The field is filled only when missing; writing 0 unconditionally would wipe an improvement
    // that is already paid for.
    if (!stored.find("improveTime")) stored["improveTime"] = 0.0;
    call.changed = true;
    call.events.push_back(farmPointsEvent(c));
    // Reached only by ordinary farm points, as the mine and garden branches return earlier. It
    // does nothing while the attack delay is 0.
    scheduleFarmAttack(call.session, c, pointId, call.now);
}

// Takes a ready harvest or, with cleanup true, clears a dead garden crop. Both remove the whole
// record, which frees the point and drops any improvement stored on it.
void farmGather(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0;
    commandWholeNumber(call.msg.get("farmPointId"), pointId);
    call.note = "point " + std::to_string(pointId);
    const core::Amf& cleanupArg = call.msg.get("cleanup");
    // Only a real boolean or a missing argument is accepted. A number or a string is refused
    // instead of being read as true or false, so a malformed request can't choose the clearing
    // branch.
    const bool cleanupFine = cleanupArg.isUndefined() || cleanupArg.getKind() == core::AmfKind::True ||
                             cleanupArg.getKind() == core::AmfKind::False;
    if (!cleanupFine) return call.fail(kGatherBadArguments);
    const bool cleanup = cleanupArg.getKind() == core::AmfKind::True;
    if (cleanup) call.note += " cleanup";
    const devcontent::FarmPointFacts* point = devcontent::farmPointFacts(pointId);
    const bool minePoint = minerPointFacts(pointId) != nullptr;
    const bool garden = isGardenPoint(pointId);
    // An ordinary point must lie in the character's area. The mine and garden points are accepted
    // by their own ids, and for those the character has to be in the farm area.
    if ((!point || point->areaId != c.areaId) && !((minePoint || garden) && c.areaId == devcontent::kFarmAreaId))
        return call.fail(kNoSuchPoint);
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    if (cleanup) {
        // A dead crop is cleared away; nothing else is.
        if (!record || record->get("state").toInt() != devcontent::kFarmStateDead) return call.fail(kCleanupNothing);
        c.farmPoints.erase(pointKey(pointId));
        call.changed = true;
        call.events.push_back(farmPointsEvent(c));
        return;
    }
    // A missing record, a crop still growing and a dead one all end here. Ripeness is read from
    // the stored state, not from the clock, so ripenFarmPoints must have run since the crop came
    // due.
    if (!record || record->get("state").toInt() != devcontent::kFarmStateReady) return call.fail(kNotRipe);
    const bool mine = minerPointFacts(pointId) != nullptr;
    // The copy is kept for farmPointChanges below. The erase that follows also ends the life of
    // what record points to, so record must not be read past that line.
    const core::Amf before = c.farmPoints;
    c.farmPoints.erase(pointKey(pointId));
    // The harvest comes into the bag as every giver gives it (a stacked one joins the held stack).
    const int harvestTpl = mine     ? devcontent::kMinerOreItemTpl
                           : garden ? devcontent::kGardenCropItemTpl
                                    : devcontent::kFarmSeedResourceTpl;
    const int harvestCount = mine ? devcontent::kMinerOreCount : 1;
    const std::vector<core::Amf> given = giveItemUnits(c, harvestTpl, harvestCount, call.now);
    // The results event names the first item given. If nothing was given, the id is empty rather
    // than the first element being read from an empty list.
    const std::string id = given.empty() ? std::string() : given.front().get("id").toString();
    call.changed = true;
    core::Amf info = farmPointsEvent(c);
    info["items"] = c.items;
    call.events.push_back(info);
    // Only mine points are compared there, so an ordinary or garden harvest adds no events at this
    // step.
    for (core::Amf& evt : farmPointChanges(c, before)) call.events.push_back(std::move(evt));
    // The active gathering profession's reputation grows.
    if (const devcontent::FarmProfFacts* prof = devcontent::farmProfFacts(activeFarmProfOf(c))) {
        c.attrs[prof->reputationAttr] += devcontent::kGatherReputationIncrement;
        core::Amf added(core::AmfKind::Array);
        added["evt"] = "addAttr";
        added[prof->reputationAttr] = devcontent::kGatherReputationIncrement;
        call.events.push_back(std::move(added));
    }
    addGatherResults(call, id, harvestCount);
}

// Buys the improvement for a point in the character's area. It may be bought before the sowing:
// the record then exists with state 0, and farmStart keeps its improvement fields.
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
    // On a free point a running improvement blocks a second purchase; once improveTime has passed,
    // the point can be improved again.
    if (record && record->get("state").toInt() == 0 && record->get("improveTime").toDouble() > call.now)
        return call.fail(kAlreadyImproved);
    // A reference, so the subtraction below lands in the purse the offer names. Having exactly the
    // price is enough and leaves 0.
    int& money = offer->moneyType == 2 ? c.realMoney : c.gameMoney;
    if (money < offer->price) return call.fail(kImproveNoMoney);
    money -= offer->price;
    call.note += " price " + std::to_string(offer->price);
    core::Amf& stored = c.farmPoints[pointKey(pointId)];
    // Indexing a new key yields a value that is not yet an array. It gets state 0 so that
    // farmStart still sees the point as free.
    if (!stored.isArray()) {
        stored.setKind(core::AmfKind::Array);
        stored["state"] = 0;
    }
    stored["improveId"] = improveId;
    stored["improveTime"] = call.now + devcontent::kFarmImproveSeconds;
    call.changed = true;
    core::Amf info = farmPointsEvent(c);
    // Both purses are sent whichever one paid, as totals after the payment.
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
    // The client's route is flattened to text for the log note, for example "4,7,9", and plays no
    // part in the price or the move.
    for (int i = 0; i < call.msg.get("path").size(); ++i)
        path += (i ? "," : "") + std::to_string(call.msg.get("path").get(i).toInt());
    std::vector<int> route;
    // The double's own search sets the price, and the note is written before the checks so that
    // refused attempts are logged with it as well.
    const int cost = teleportCost(c.areaId, areaId, c.kind, route);
    call.note = "area " + std::to_string(areaId) + " cost " + std::to_string(cost) + " path [" + path + "]";
    if (c.level < devcontent::kMinTeleportLevel)
        return call.fail("Перемещение доступно с " + std::to_string(devcontent::kMinTeleportLevel) +
                         " уровня");
    // A cost of -1 means that no chain of links leads there. The current area would cost 0, so it
    // needs its own test to be refused.
    if (cost < 0 || areaId == c.areaId) return call.fail(kNoRoute);
    // The client may name more than the real cost but not less. With a real cost of 7, a claim of
    // 5 is refused, while a claim of 10 passes and 7 is what goes to payAndMove.
    if (!costGiven || clientCost < cost) return call.fail(kWrongCost);
    if (c.gameMoney < cost) return call.fail(kFarmMoveNoMoney);
    payAndMove(call, areaId, cost, 0);
    // The new location's roaming bots follow as after every location change.
}

// Settles a fight by its id. The character's own points are searched first; only when none carries
// that id is the request offered to the location's fights, and if that fails too, the fight is
// reported missing.
void farmAttack(CommandCall& call) {
    Character& c = call.character;
    const core::Amf& fightId = call.msg.get("fightId");
    int team = 0, assaultId = 0;
    const bool teamGiven = commandWholeNumber(call.msg.get("team"), team);
    const core::Amf& assault = call.msg.get("assaultId");
    // The assault id may be left out, but if it is given it must be a whole number; a bad one
    // fails the command instead of being taken for absent.
    const bool assaultFine = assault.isUndefined() || commandWholeNumber(assault, assaultId);
    call.note = "fight " + (fightId.isString() ? fightId.toString() : std::string("?")) + " team " +
                std::to_string(team) + (assault.isUndefined() ? "" : " assault " + std::to_string(assaultId));
    if (!fightId.isString() || !teamGiven || !assaultFine) return call.fail(kFarmFightBadArguments);
    // The double serves only the fights for the character's challenged points.
    for (const auto& [key, record] : c.farmPoints.members()) {
        if (record.get("fightId").isUndefined() || record.get("fightId").toString() != fightId.toString()) continue;
        // The challenge is dropped from the record while state and processTime stay, so the work
        // goes on and ripens as planned. The map keeps its keys, and the loop is left straight
        // afterwards.
        core::Amf& stored = c.farmPoints[key];
        stored.erase("fightId");
        stored.erase("pretender");
        call.changed = true;
        call.logLines.push_back("farm fight " + fightId.toString() + " ended");
        call.events.push_back(mineAreaPointUpdated(c, std::stoi(key), stored));
        return;
    }
    // A fight the location's list offers.
    if (joinAreaFight(call, fightId.toString(), team, assaultId)) return;
    call.fail(kFarmFightMissing);
}

// Two commands in one: with an itemId it sets that net on the pond point, without one it takes the
// net off by removing the record.
void farmSetNet(CommandCall& call) {
    Character& c = call.character;
    int pointId = 0;
    const bool pointGiven = commandWholeNumber(call.msg.get("farmPointId"), pointId);
    const core::Amf& itemArg = call.msg.get("itemId");
    call.note = "point " + std::to_string(pointId) +
                (itemArg.isString() ? " item " + itemArg.toString() : itemArg.isUndefined() ? "" : " item ?");
    if (!pointGiven || pointId != devcontent::kPondNetPointId || c.areaId != devcontent::kFarmAreaId)
        return call.fail(kNoSuchPoint);
    const core::Amf* record = c.farmPoints.find(pointKey(pointId));
    if (itemArg.isUndefined()) {
        // A record without netItemId counts as no net, so the removal is refused instead of
        // erasing something else.
        if (!record || record->get("netItemId").isUndefined()) return call.fail(kFarmNetNotSet);
        c.farmPoints.erase(pointKey(pointId));
        call.changed = true;
        call.events.push_back(farmPointsEvent(c));
        return;
    }
    if (!itemArg.isString()) return call.fail(kFarmNetUnfit);
    // The client names an item by id, so it is looked up among the character's own items and must
    // have at least one unit in the bag and a template that serves as a pond net.
    const core::Amf* item = c.items.find(itemArg.toString());
    if (!item || item->get("place").get("bag").toInt() < 1 ||
        !devcontent::pondNetOfItem(item->get("itemTplId").toInt()))
        return call.fail(kFarmNetUnfit);
    if (item->get("durability").toInt() < 1) return call.fail(kFarmNetBroken);
    // A point being fished keeps its net until the catch is taken.
    if (record && record->get("state").toInt() != 0) return call.fail(kFarmNetPointTaken);
    // A free point that already holds a net simply gets the new one. Only the item's id is written
    // here; the item itself stays among the character's items.
    core::Amf& stored = c.farmPoints[pointKey(pointId)];
    stored = core::Amf(core::AmfKind::Array);
    stored["state"] = 0;
    stored["netItemId"] = itemArg.toString();
    call.changed = true;
    call.events.push_back(farmPointsEvent(c));
}

}  // namespace

// Compares the mine points of an earlier copy with the current ones and gives two events for each
// that differs: "farmPointUpdated" for the character and "areaFarmPointUpdated" for the location's
// view. Points outside the mine are ignored.
std::vector<core::Amf> farmPointChanges(const Character& character, const core::Amf& before) {
    std::vector<core::Amf> events;
    for (const devcontent::MinerPointFacts& point : devcontent::kMinerPoints) {
        const std::string key = pointKey(point.id);
        const core::Amf* was = before.find(key);
        const core::Amf* now = character.farmPoints.find(key);
        if (!was && !now) continue;
        // Records are compared in encoded form, so a change in any field counts, nested ones
        // included.
        if (was && now && was->encodeToVector() == now->encodeToVector()) continue;
        core::Amf record = now ? *now : core::Amf(core::AmfKind::Array);
        // A record that was removed is reported as a free point with state 0, since the events
        // need something to show for it.
        if (!now) record["state"] = 0;
        core::Amf own = record;
        // The pending challenge time is kept out of the character's event, so the client isn't
        // told in advance when the rival will come. The location's event never copies that field.
        own.erase("challengeTime");
        own["evt"] = "farmPointUpdated";
        own["id"] = point.id;
        events.push_back(std::move(own));
        events.push_back(mineAreaPointUpdated(character, point.id, record));
    }
    return events;
}

// Starts the challenges whose time has come and returns whether any record changed. It only lowers
// next, never resets it, so the caller's value is kept when it is earlier; 0 stands for none. With
// next at 500 and a challenge due at 300, next becomes 300.
bool challengeFarmPoints(Character& character, double now, double& next, std::vector<core::Amf>& events) {
    bool changed = false;
    for (const auto& [key, record] : character.farmPoints.members()) {
        if (record.get("state").toInt() != devcontent::kFarmStateGrow || !record.find("challengeTime")) continue;
        const double due = record.get("challengeTime").toDouble();
        if (due > now) {
            if (next == 0 || due < next) next = due;
            continue;
        }
        core::Amf& stored = character.farmPoints[key];
        // Removing the time makes the challenge happen once: the test at the top of the loop skips
        // the record from then on. Only fields of existing records change, so the map being walked
        // keeps its keys.
        stored.erase("challengeTime");
        stored["pretender"] = mineFarmPointUser(devcontent::kMinerUid, devcontent::kMinerNick, devcontent::kMinerLevel);
        stored["fightId"] = devcontent::minerFightId(character.uid, std::stoi(key));
        events.push_back(mineAreaPointUpdated(character, std::stoi(key), stored));
        changed = true;
    }
    return changed;
}

// Describes the points worked by the two generated characters. Only the start area has them; for
// any other area the list is present but empty. Nothing is stored: processTime is computed from
// now at each call, so these crops never come due.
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
    // "Рудокоп" works his vein of the mine, always an hour or two from done.
    core::Amf& vein = points[std::to_string(devcontent::kMinerWorkedPointId)];
    vein.setKind(core::AmfKind::Array);
    vein["state"] = devcontent::kFarmStateGrow;
    vein["seedId"] = devcontent::kMinerPickSeedId;
    vein["seedCnt"] = 1;
    vein["processTime"] = std::floor(now) + devcontent::kMinerWorkHours * 3600;
    vein["watered"] = false;
    vein["improveTime"] = 0.0;
    vein["owner"] = mineFarmPointUser(devcontent::kMinerUid, devcontent::kMinerNick, devcontent::kMinerLevel);
    return info;
}

// Sends the complete set of points, not a difference, so a record that was erased is simply absent
// from the event.
core::Amf farmPointsEvent(const Character& character) {
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["farmPoints"] = character.farmPoints;
    return info;
}

// Moves every due crop to ready or dead, returns whether any did, and sets next to the earliest
// time still ahead, or 0 if none. At 100, with crops due at 90, 100 and 130, the first two change
// and next is 130. It sends no events; that is left to the caller.
bool ripenFarmPoints(Character& character, double now, double& next) {
    bool changed = false;
    next = 0;
    // Keys are collected first and the records changed in a second pass, so the walk over the map
    // never meets its own changes.
    std::vector<std::string> ripe;
    for (const auto& [key, record] : character.farmPoints.members()) {
        if (record.get("state").toInt() != devcontent::kFarmStateGrow) continue;
        const double due = record.get("processTime").toDouble();
        if (due <= now)
            ripe.push_back(key);
        else if (next == 0 || due < next)
            next = due;
    }
    for (const std::string& key : ripe) {
        core::Amf& stored = character.farmPoints[key];
        // An unwatered garden crop dies instead of ripening.
        if (isGardenPoint(std::stoi(key)) && !stored.get("watered").toBool()) {
            // The dead state counts as a change and keeps the point occupied until farmGather is
            // called with cleanup. No products are written, as there is nothing to take.
            stored["state"] = devcontent::kFarmStateDead;
            continue;
        }
        stored["state"] = devcontent::kFarmStateReady;
        // What was grown or mined, for the point's record to name; a challenge ends with the work.
        const bool mine = minerPointFacts(std::stoi(key)) != nullptr;
        core::Amf products(core::AmfKind::Array);
        const int crop = mine                             ? devcontent::kMinerOreItemTpl
                         : isGardenPoint(std::stoi(key)) ? devcontent::kGardenCropItemTpl
                                                          : devcontent::kFarmSeedResourceTpl;
        products[std::to_string(crop)] =
            mine ? devcontent::kMinerOreCount : 1;
        stored["products"] = std::move(products);
        // The challenge fields go with the finished work. A leftover fightId would let farmAttack
        // still find and settle a fight for a vein that is already done.
        stored.erase("challengeTime");
        stored.erase("pretender");
        stored.erase("fightId");
    }
    changed = !ripe.empty();
    return changed;
}

// Finds the cheapest chain of links and returns its cost, or -1 when the area can't be reached.
// With links 1 to 2 for 3, 2 to 3 for 4 and 1 to 3 for 9, going from 1 to 3 costs 7 by the route
// {2, 3}. The route leaves out the start and ends with the target; for the same area it is empty
// and the cost is 0.
int farmTeleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route) {
    route.clear();
    // Dijkstra over the generated links: "toId" not 0, weight ("cost") at least 1, link kind 0 or
    // the character's (every generated link has kind 0).
    (void)kind;
    std::map<int, int> best{{fromAreaId, 0}};
    std::map<int, int> cameFrom;
    using Entry = std::pair<int, int>;  // cost, area
    // std::greater turns the queue around so that the cheapest entry comes out first; the default
    // order would hand out the dearest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({0, fromAreaId});
    while (!open.empty()) {
        const auto [total, area] = open.top();
        open.pop();
        // An area is queued again whenever a cheaper way to it is found, and the older entry stays
        // behind. Such an entry has a total above the best known one and is skipped here.
        if (total > best[area]) continue;
        // The first time the target comes out with its best total, no cheaper way can remain,
        // because every link costs at least 1.
        if (area == toAreaId) break;
        for (int id = 1; id <= devcontent::areaLinkCount(); ++id) {
            const devcontent::AreaLinkFacts link = devcontent::areaLinkFacts(id);
            if (link.id == 0 || link.fromId != area || link.toId == 0 || link.cost < 1) continue;
            // The sum stops at INT_MAX instead of overflowing. A second way that also reaches
            // INT_MAX is not cheaper, so it isn't queued and the search still ends.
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
    // Walks back from the target by cameFrom and inserts each area at the front, which puts the
    // route in travel order.
    for (int area = toAreaId; area != fromAreaId; area = cameFrom[area]) route.insert(route.begin(), area);
    return found->second;
}

int teleportCost(int fromAreaId, int toAreaId, int kind, std::vector<int>& route) {
    int cost = farmTeleportCost(fromAreaId, toAreaId, kind, route);
    // A multiplier of 0 means no adjustment, not a free move, and -1 passes through untouched. A
    // positive value is a percentage, cut down to whole money: at 50 a cost of 7 becomes 3.5 and
    // then 3.
    if (cost >= 0 && kTeleportCostMult > 0)
        cost = static_cast<int>(static_cast<float>(cost) * (static_cast<float>(kTeleportCostMult) / 100.f));
    return cost;
}

void addFarmCommands(CommandTable& table) {
    // Of these commands, sowing is the one that writes new times for ripenFarmPoints,
    // challengeFarmPoints and the farm attacks to act on, and it is the only one registered with
    // CommandTimer::Wakes.
    table.add("startFarming", CommandTimer::Wakes, farmStart);
    table.add("gatherFarmPoint", farmGather);
    table.add("improveFarmPoint", farmImprove);
    table.add("teleport", teleport);
    table.add("attack", farmAttack);
    table.add("setNetOnFarmPoint", farmSetNet);
    table.add("waterFarmPoint", farmWater);
}

void setGatherResults(SessionState& session, bool on) {
    session.settings.gatherResults = on;
}

}  // namespace qm::devserver
