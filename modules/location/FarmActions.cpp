/*
 * Each farm request looks its point and farm up in World again by id, checks them against the
 * tables and the player, and then either hands the command to ScriptClient or raises an alert
 * through one shared helper. A gather refused on a clan-war point for a missing item goes on to a
 * teleport offer, which prices the route and leaves the money check to the moment its button is
 * pressed. The list functions join a point with the bot, seed, resource and net tables and fill
 * containers ordered by quality, so callers read them from the lowest quality up.
 */
#include "modules/location/FarmActions.h"

#include <vector>

#include "core/utils/Hooks.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "farmPoints"
constexpr PropertyBag::Field kPointFarmId = 2, kPointTypeId = 3, kPointResourceId = 7;
// "farms"
constexpr PropertyBag::Field kFarmResourceFarmId = 2, kFarmToolFarmId = 3, kFarmNeedToolOnStart = 24,
                             kFarmNeedToolOnGather = 25, kFarmNeedItemTplId = 26,
                             kFarmNeedToolOnStartMsg = 28, kFarmNeedToolOnGatherMsg = 29,
                             kFarmNeedItemTplMsg = 30, kFarmCondStart = 55;
// "farmTools", "farmNets": 1 "farmId", 2 "itemTplId", 4 "farmPointTypeId"
constexpr PropertyBag::Field kPartFarmId = 1, kPartItemTplId = 2, kPartPointTypeId = 4;
// "farmSeeds": 1 "farmId", 4 "farmPointTypeId", 6 "resourceTplId"
constexpr PropertyBag::Field kSeedFarmId = 1, kSeedPointTypeId = 4, kSeedResourceTplId = 6;
// "farmResources": 1 "farmId", 2 "itemTplId", 4 "farmPointTypeId"
constexpr PropertyBag::Field kResourceFarmId = 1, kResourceItemTplId = 2, kResourcePointTypeId = 4;
// "farmBots": 2 "botTplId", 3 "quality"; "botTpls": 1 "title", 4 "level"
constexpr PropertyBag::Field kFarmBotTplId = 2, kFarmBotQuality = 3, kBotTitle = 1, kBotLevel = 4;

// Accepts null, so a lookup result can be passed on unchecked; requestGatherFarmPoint does that
// and tests point and farm together afterwards.
const Farm* farmOf(const FarmPoint* point) {
    return point ? World::getInstance()->getFarm(point->m_fields.getInt(kPointFarmId)) : nullptr;
}

// Without a main screen the text is dropped silently. The void result lets callers show a refusal
// and leave in one return statement.
void alert(const std::string& text, const std::list<GUIAlertButtonWithTag>& buttons = {}) {
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(localizeCopy("Сообщение"), text, buttons, false, true, nullptr);
}

/// Whether a template's "farmPointTypeId" suits the point (0 suits every point).
bool suitsPointType(int typeId, const FarmPoint* point) {
    // A row of type 3 suits only points of type 3, a row of type 0 suits them all. The point must
    // not be null.
    return typeId == 0 || typeId == point->m_fields.getInt(kPointTypeId);
}

// An id without a template adds nothing. As the target is a set, two seeds that give the same
// product with the same quality and title show up once.
void addItemPair(int itemTplId, std::set<std::pair<int, std::string>>& out) {
    if (const ItemTpl* item = World::getInstance()->getItemTpl(itemTplId))
        out.emplace(item->m_fields.getInt(ItemTpl::kQuality), item->m_fields.getString(ItemTpl::kTitle));
}

}  // namespace

int getMaxActivePoints(const Prof* prof) {
    return UserVO::getActivePointLimit(prof);
}

bool hasToolForFarmPoint(const FarmPoint* point) {
    World* world = World::getInstance();
    // Without a tool in the bag the answer is false whatever the farm asks for.
    const ItemData* tool = world->getUserVO()->getBag().findTool();
    if (!tool || !point) return false;
    const Farm* farm = farmOf(point);
    int wanted = farm ? farm->m_fields.getInt(kFarmToolFarmId) : 0;
    // A farm can accept the tool of another farm: a point of farm 7 whose farm row names 3 needs a
    // tool listed for farm 3. With 0 there, or with no farm row, the point's own farm id is used.
    if (wanted == 0) wanted = point->m_fields.getInt(kPointFarmId);
    bool result = false;
    for (const auto& entry : world->getFarmTools())
        if (entry.second.m_fields.getInt(kPartItemTplId) == tool->getItemTplId())
            result = entry.second.m_fields.getInt(kPartFarmId) == wanted;
    return result;
}

void requestStartFarming(int farmPointId, int seedId, int seedCnt, bool attack) {
    World* world = World::getInstance();
    const FarmPoint* point = world->getFarmPoint(farmPointId);
    if (!point) return;
    const Farm* farm = farmOf(point);
    std::string message;
    if (farm) {
        // A farm without a start condition has an expression of kind KindNone, which must not be
        // evaluated as if it were a failed one.
        const ExpressionTree& condition = farm->m_fields.getExpression(kFarmCondStart);
        if (condition.kind != ExpressionTree::KindNone) {
            UserVO* user = world->getUserVO();
            ExpressionContext context(user, user, 0);
            // The message belongs to the context the condition ran on, so it is read after
            // evaluate.
            if (condition.evaluate(context) == 0.0) message = context.getMessage();
        }
    }
    // The condition's message comes before the tool test, so a player who fails both sees this
    // one.
    if (!message.empty()) return alert(message);
    // A point without a farm row has no tool rule and is started at once. The order of the tests
    // also keeps the farm from being read when it is null.
    if (!farm || !farm->m_fields.getBool(kFarmNeedToolOnStart) || hasToolForFarmPoint(point)) {
        ScriptClient::startFarming(farmPointId, seedId, seedCnt, attack);
        return;
    }
    alert(farm->m_fields.getString(kFarmNeedToolOnStartMsg));
}

void requestGatherFarmPoint(int farmPointId, bool cleanup) {
    World* world = World::getInstance();
    const FarmPoint* point = world->getFarmPoint(farmPointId);
    const Farm* farm = farmOf(point);
    if (!point || !farm) return;
    const PropertyBag& fields = farm->m_fields;
    // The tool is tested before the item, so a player who lacks both is told about the tool first
    // and gets no teleport offer yet.
    if (fields.getBool(kFarmNeedToolOnGather) && !hasToolForFarmPoint(point))
        return alert(fields.getString(kFarmNeedToolOnGatherMsg));
    // An item id of 0 means that the farm needs no item for gathering.
    const int needItem = fields.getInt(kFarmNeedItemTplId);
    if (needItem != 0 && !world->getUserVO()->getBag().findByTemplate(needItem, std::string())) {
        if (isClanWarFarmPoint(point))
            offerTeleportToKindArea(fields.getString(kFarmNeedItemTplMsg));
        else
            alert(fields.getString(kFarmNeedItemTplMsg));
        return;
    }
    ScriptClient::gatherFarmPoint(farmPointId, cleanup);
}

int requestImproveFarmPoint(int farmPointId, int improveId) {
    std::shared_ptr<UserFarmPointVO> record = World::getInstance()->getUserVO()->findFarmPoint(farmPointId);
    // All three parts must hold for a refusal: a point without a record, one in a non-zero state
    // or one whose improvement time has passed is sent to the server.
    if (record && record->getState() == 0 && record->getImproveTime() > Utils::serverTime()) {
        alert(localizeCopy("Точка уже удобрена"));
        return -1;
    }
    // Taken before the send, so that the number returned belongs to this command and not to a
    // later one.
    const int seq = getNextCommandSeq();
    ScriptClient::improveFarmPoint(farmPointId, improveId);
    return seq;
}

int applyTeleportCostMult(int cost, double multiplier) {
    if (multiplier <= 0) return cost;
    // The multiplier is the percentage that remains to be paid: a cost of 200 with a multiplier of
    // 50 becomes 200 * 0.5 = 100.
    return Utils::serverInt(static_cast<float>(cost) * (static_cast<float>(multiplier) / 100.f));
}

void offerTeleportToKindArea(const std::string& text) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int destination = user->getKindMapAreaId();
    // No area of the player's kind on the map: there is nowhere to offer.
    if (destination == 0) return alert(text);
    std::list<int> route;
    // Fills the route as well as returning its price; both travel together to the teleport
    // command.
    int cost = world->findAreaPathByCost(user->getAreaId(), destination, user->getKind(), route);
    // Applied before the button is built, so the price shown, the price compared with the player's
    // money and the price sent are the same number.
    cost = applyTeleportCostMult(cost, user->getAttr("teleportCostMult"));
    // The action runs after this function has returned, so it holds copies of the destination,
    // cost and route. It posts the work to the main-thread queue instead of teleporting inside the
    // button's own call.
    const auto action = [destination, cost, route] {
        MainThreadQueue::getInstance()->post(
            [destination, cost, route] { teleportIfAffordable(destination, cost, route); });
    };
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(action, localizeCopy("Переместиться") + formatString(" {MONEY %ld}", cost), "Green",
                         0);
    alert(text, buttons);
}

void teleportIfAffordable(int areaId, int cost, const std::list<int>& path) {
    // Tested at the press and not when the offer is made, since the money can change in between.
    // Having exactly the cost is enough.
    if (World::getInstance()->getUserVO()->getMoney() < cost) {
        std::list<GUIAlertButtonWithTag> buttons;
        // Neither button has an action of its own; the bank button differs from the closing one by
        // its tag.
        buttons.emplace_back(nullptr, localizeCopy("Банк"), "Green", MainGUI::kOpenBankTag);
        buttons.emplace_back(nullptr, localizeCopy("Закрыть"), "Green", 0);
        return alert(localizeCopy("Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения "
                                  "своего счета."),
                     buttons);
    }
    ScriptClient::teleport(areaId, cost, std::vector<int>(path.begin(), path.end()));
}

void listFarmPointBots(const FarmPoint* point, std::set<std::pair<int, std::string>>& out) {
    if (!point) return;
    World* world = World::getInstance();
    std::list<FarmBot> bots;
    world->findFarmBots(*point, bots);
    for (const FarmBot& bot : bots) {
        const BotTpl* tpl = world->getBotTpl(bot.m_fields.getInt(kFarmBotTplId));
        // The title and level come from the template, so a bot without one cannot be listed.
        if (!tpl) continue;
        out.emplace(
            bot.m_fields.getInt(kFarmBotQuality),
            formatString("%s [%ld]", tpl->m_fields.getString(kBotTitle), tpl->m_fields.getInt(kBotLevel)));
    }
}

void listFarmPointProducts(const FarmPoint* point, std::set<std::pair<int, std::string>>& out,
                           bool fromSeeds) {
    if (!point) return;
    World* world = World::getInstance();
    const int resourceId = point->m_fields.getInt(kPointResourceId);
    // An ordinary point with its own resource ends here even when the resource row is missing: the
    // list then gains nothing and does not fall back to the farm's products. A clan-war point
    // takes the farm's products even if it has a resource id.
    if (!isClanWarFarmPoint(point) && resourceId != 0) {
        if (const FarmResource* resource = world->getFarmResource(resourceId))
            addItemPair(resource->m_fields.getInt(kResourceItemTplId), out);
        return;
    }
    const Farm* farm = farmOf(point);
    int farmId = farm ? farm->m_fields.getInt(kFarmResourceFarmId) : 0;
    // As with tools, a farm can take its products from another farm's rows; 0 or a missing farm
    // row means the point's own farm.
    if (farmId == 0) farmId = point->m_fields.getInt(kPointFarmId);
    if (fromSeeds) {
        for (const auto& entry : world->getFarmSeeds()) {
            const PropertyBag& seed = entry.second.m_fields;
            if (seed.getInt(kSeedFarmId) == farmId && suitsPointType(seed.getInt(kSeedPointTypeId), point))
                addItemPair(seed.getInt(kSeedResourceTplId), out);
        }
    } else {
        for (const auto& entry : world->getFarmResources()) {
            const PropertyBag& resource = entry.second.m_fields;
            if (resource.getInt(kResourceFarmId) == farmId &&
                suitsPointType(resource.getInt(kResourcePointTypeId), point))
                addItemPair(resource.getInt(kResourceItemTplId), out);
        }
    }
}

void listFarmPointNets(const FarmPoint* point, std::multimap<int, const ItemTpl*>& out) {
    // Cleared before the null test, so a null point gives an empty map and not the previous
    // point's nets. The bot and product lists add to what they are given.
    out.clear();
    if (!point) return;
    World* world = World::getInstance();
    for (const auto& entry : world->getFarmNets()) {
        const PropertyBag& net = entry.second.m_fields;
        // Nets are matched by the point's own farm id; there is no substitute farm here as there
        // is for tools and products.
        if (net.getInt(kPartFarmId) != point->m_fields.getInt(kPointFarmId) ||
            !suitsPointType(net.getInt(kPartPointTypeId), point))
            continue;
        if (const ItemTpl* item = world->getItemTpl(net.getInt(kPartItemTplId)))
            out.emplace(item->m_fields.getInt(ItemTpl::kQuality), item);
    }
}
