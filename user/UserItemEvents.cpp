// Items, buffs, attributes and progress events of the player's model; every other event ends
// in the generic reply notice.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionTree.h"
#include "core/utils/ServerNumbers.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FarmEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/UserInfo.h"
#include "protocol/events/WorldEvents.h"
#include "user/ExpirableItemsManager.h"
#include "user/ItemTplFields.h"
#include "user/UserEventFields.h"
#include "user/UserFieldAccess.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Event types the item and progress family handles itself: no generic reply notice for them.
constexpr int kItemAndProgressTypes[] = {14,  15,  46,  52,  57,  58,  59,  63,  64,  68,
                                         69,  70,  71,  72,  138, 147, 148, 149, 151, 161,
                                         162, 163, 176, 178, 179, 204, 219, 220, 221, 222};

bool isItemAndProgressType(int type) {
    // Binary search needs the table above in ascending order. A type added out of place could be
    // missed, and its events would then raise the generic notice.
    return std::binary_search(std::begin(kItemAndProgressTypes), std::end(kItemAndProgressTypes), type);
}

}  // namespace

// The two handlers are tried in turn, and the first that returns true ends the work. A type in the
// table that neither of them took ends silently, and the rest reach the reply notice.
void UserVO::handleItemAndProgressEvents(std::shared_ptr<BaseEvent> event) {
    if (handleItemEvents(event) || handleQueueAndFarmEvents(event)) return;
    if (isItemAndProgressType(event->getType())) return;
    postReplyNotice(*event);
}

namespace {

constexpr std::uint8_t kItemEvtBuffId = 0;                     // buff "id"
constexpr std::uint8_t kItemEvtGiftId = 0;                     // gift "id"
constexpr std::uint8_t kItemEvtTaskId = 0;                     // task record "taskId"
constexpr std::uint8_t kItemEvtGoalId = 0;                     // goal record "taskGoalId"
constexpr std::uint8_t kItemEvtGoalReached = 2;                // goal record "reached" (optional)
constexpr std::uint8_t kItemEvtDialogNpcId = 0;                // NPC dialog "npcId"
constexpr std::uint8_t kItemEvtDialogItems = 2;                // NPC dialog "items"
constexpr std::uint8_t kItemEvtRecipeId = 0;                   // recipe "id"
constexpr std::uint8_t kItemEvtRecipeProcess = 1;              // recipe "process"
constexpr std::uint8_t kItemEvtRecipeCooldown = 2;             // recipe "cooldown"
constexpr std::uint8_t kItemEvtReputationId = 0;               // "reputations" "id"
constexpr std::uint8_t kItemEvtReputationAttr = 2;             // "reputations" "attr"
constexpr std::uint8_t kItemEvtReputationNotRep = 8;           // "reputations" "notRep"
constexpr std::uint8_t kItemEvtReputationClan = 9;             // "reputations" "isClanReputation"
constexpr std::uint8_t kItemEvtNpcActionFinishAttr = 7;        // "npcActions" "attrActionFinish"
constexpr std::uint8_t kItemEvtAchievementPicture = 2;         // "achievements" "picture"
constexpr std::uint8_t kItemEvtAchievementCondAvailable = 16;  // "achievements" "condAvailable"

/// The belt a template's pieces are carried in: the morok belt for a "morok" template.
std::string itemEvtBeltOfTpl(const PropertyBag& tpl, const std::string& currentBelt) {
    // Ordinary templates use the belt the caller names, so the result for the same item changes
    // when the player's current belt does.
    return ItemTplField::intOf(tpl, ItemTplField::kMorok) != 0 ? std::string("moroksBelt") : currentBelt;
}

/// Takes "process" and "cooldown" of a recipe event when present; the recipe is made when absent.
void itemEvtUpdateRecipe(std::map<int, PropertyBag>& recipes, int id, const boost::optional<double>& process,
                         const boost::optional<double>& cooldown) {
    // The lookup creates a missing recipe, so the id is written each time to give a new entry its
    // own id. A value the event lacks leaves the stored one as it was.
    PropertyBag& recipe = recipes[id];
    recipe.setInt(kItemEvtRecipeId, id);
    if (process) recipe[kItemEvtRecipeProcess] = *process;
    if (cooldown) recipe[kItemEvtRecipeCooldown] = *cooldown;
}

std::shared_ptr<MainGUI> itemEvtMainScreen() {
    return World::getInstance()->getMainGUI();
}

}  // namespace

// Returns true for each type listed here, even if the cast fails, so a mismatched object is
// swallowed without a change or a generic notice. False sends the event on to
// handleQueueAndFarmEvents.
bool UserVO::handleItemEvents(const std::shared_ptr<BaseEvent>& event) {
    using namespace UserEventFields;
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case AddBuff::kType:
            if (auto add = std::dynamic_pointer_cast<AddBuff>(event)) {
                const BuffData& buff = add->getBuff();
                // Runs before the buff is stored, so the check sees the buffs as they were.
                // Storing under the same id then replaces the older buff.
                checkInjuryBuff(buff.m_fields);
                d.m_buffs[buff.m_fields.getInt(kItemEvtBuffId)] = buff;
                model->post(BusEvent::kBuffsChanged, {});
            }
            return true;
        case DropBuff::kType:
            if (auto drop = std::dynamic_pointer_cast<DropBuff>(event)) {
                // Erasing an unknown id changes nothing, but the notice is posted all the same.
                d.m_buffs.erase(drop->getId());
                model->post(BusEvent::kBuffsChanged, {});
            }
            return true;
        case AddAttr::kType:
            if (auto add = std::dynamic_pointer_cast<AddAttr>(event)) applyAttrIncrements(add->getAttrs());
            return true;
        case ItemInfo::kType:
            if (auto info = std::dynamic_pointer_cast<ItemInfo>(event)) applyBagItemInfo(info);
            return true;
        case ItemDrop::kType:
            if (auto drop = std::dynamic_pointer_cast<ItemDrop>(event)) dropBagItem(drop->getId());
            return true;
        case StatuesInfo::kType:
            if (auto info = std::dynamic_pointer_cast<StatuesInfo>(event))
                model->post(BusEvent::kStatuesInfo, {{"statues", statues(*info)}});
            return true;
        case StatueUpdated::kType:
            if (auto updated = std::dynamic_pointer_cast<StatueUpdated>(event))
                model->post(BusEvent::kStatueUpdated, {{"data", statueData(*updated)}});
            return true;
        case AddGift::kType:
            if (auto add = std::dynamic_pointer_cast<AddGift>(event)) {
                const int giftId = add->getGift().m_fields.getInt(kItemEvtGiftId);
                d.m_gifts[giftId] = add->getGift().m_fields;
                model->post(BusEvent::kGiftAdded, {{"giftId", giftId}});
            }
            return true;
        case DropGift::kType:
            if (auto drop = std::dynamic_pointer_cast<DropGift>(event)) {
                d.m_gifts.erase(drop->getId());
                model->post(BusEvent::kGiftDropped, {{"giftId", drop->getId()}});
            }
            return true;
        case NpcDialog::kType:
            if (auto dialog = std::dynamic_pointer_cast<NpcDialog>(event)) {
                setNpcDialog(dialog);
                // The values are read back from the stored dialog, so setNpcDialog has to run
                // first.
                model->post(BusEvent::kNpcDialogChanged,
                            {{"npcId", d.m_npcDialog.getInt(kItemEvtDialogNpcId)},
                             {"items", d.m_npcDialog.getBool(kItemEvtDialogItems)}});
            }
            return true;
        case TaskInfo::kType:
            if (auto info = std::dynamic_pointer_cast<TaskInfo>(event)) {
                // When addTask returns false, neither the triggers nor the notice run.
                if (addTask(info->getTask())) {
                    checkTaskTriggers();
                    model->post(BusEvent::kTaskChanged, {{"taskId", info->getTask().getInt(kItemEvtTaskId)}});
                }
            }
            return true;
        case TaskGoalInfo::kType:
            if (auto info = std::dynamic_pointer_cast<TaskGoalInfo>(event)) {
                const PropertyBag& goal = info->getGoal().m_fields;
                updateTaskGoal(goal);
                checkTaskTriggers();
                // "reached" is optional in the goal record, and a missing value is reported as
                // false.
                const auto& reached = goal.get<boost::optional<bool>>(kItemEvtGoalReached);
                model->post(BusEvent::kTaskGoalChanged,
                            {{"goalId", goal.getInt(kItemEvtGoalId)}, {"reached", reached.value_or(false)}});
            }
            return true;
        case ProcessQuestReply::kType:
            if (auto reply = std::dynamic_pointer_cast<ProcessQuestReply>(event)) {
                setQuestReply(reply);
                model->post(BusEvent::kQuestReplyStored, {});
            }
            return true;
        case RecipeUpdated::kType:
            if (auto updated = std::dynamic_pointer_cast<RecipeUpdated>(event)) {
                itemEvtUpdateRecipe(d.m_recipes, intField0(*updated), optionalDouble1(*updated),
                                    optionalDouble2(*updated));
                model->post(BusEvent::kRecipesChanged, {});
            }
            return true;
        case UseRecipeReply::kType:
            if (auto reply = std::dynamic_pointer_cast<UseRecipeReply>(event)) {
                const int id = intField0(*reply);
                // An id of 0 means there is no recipe to update. Leaving here keeps the helper
                // from creating an entry under 0, and the event still counts as handled.
                if (id == 0) return true;
                itemEvtUpdateRecipe(d.m_recipes, id, optionalDouble1(*reply), optionalDouble2(*reply));
                model->post(BusEvent::kRecipesChanged, {});
            }
            return true;
        case FinishRecipeReply::kType:
            if (auto reply = std::dynamic_pointer_cast<FinishRecipeReply>(event)) {
                const int id = intField0(*reply);
                if (id == 0) return true;
                // In this reply the optional at position 1 is the cooldown, while in the two cases
                // above it is the process and the cooldown is at 2. The process is therefore
                // passed as none and set to zero on the next line.
                itemEvtUpdateRecipe(d.m_recipes, id, boost::none, optionalDouble1(*reply));
                d.m_recipes[id][kItemEvtRecipeProcess] = 0.0;
                model->post(BusEvent::kRecipesChanged, {});
                model->post(BusEvent::kRecipeFinished, {{"recipeId", id}});
            }
            return true;
        case AchievementInfo::kType:
            if (auto info = std::dynamic_pointer_cast<AchievementInfo>(event)) {
                const int id = intField0(*info);
                d.m_achievements[id] = doubleField1(*info);
                // The achievement is stored first, because the notice's condition is evaluated
                // against this player and may depend on it.
                showAchievementNotice(id);
                model->post(BusEvent::kAchievementsChanged, {});
            }
            return true;
        case AchievementDrop::kType:
            if (auto drop = std::dynamic_pointer_cast<AchievementDrop>(event)) {
                d.m_achievements.erase(intField0(*drop));
                model->post(BusEvent::kAchievementsChanged, {});
            }
            return true;
        default:
            return false;
    }
}

// Adds the increments to the stored attributes and gathers rank changes and a running NPC action
// on the way. Notices go out after the loop, when all the attributes are updated.
void UserVO::applyAttrIncrements(const AmfMap<int>& increments) {
    if (increments.empty()) return;
    Data& d = *m_data;
    World* world = World::getInstance();
    const ReputationRanks& ranks = world->getReputationRanks();
    const double now = getServerTime();
    // Zero means nothing found. Each variable holds one id, so if several increments in one event
    // qualify, the last in name order is reported.
    int npcActionId = 0;
    int plainRankId = 0;
    int otherRankId = 0;
    // AmfMap keeps its names in order.
    for (const auto& increment : increments) {
        const std::string& name = increment.first;
        auto current = d.m_attrs.find(name);
        const int before = current == d.m_attrs.end() ? 0 : current->second;
        // The sum is made in 64 bits because two large ints could overflow before clampedInteger
        // brings the result back to int. An attribute not stored yet counts as 0, so an increment
        // of 5 gives 5.
        const int after = Utils::clampedInteger<int>(std::int64_t{before} + increment.second);
        for (const auto& entry : world->getReputations()) {
            const PropertyBag& reputation = entry.second.m_fields;
            if (reputation.getString(kItemEvtReputationAttr) != name) continue;
            const int reputationId = reputation.getInt(kItemEvtReputationId);
            const ReputationRank* rankBefore = ranks.findRank(reputationId, before);
            const ReputationRank* rankAfter = ranks.findRank(reputationId, after);
            // Only a changed rank goes further: the new value must have a rank, and its id must
            // differ from the old one. Having had no rank before counts as a change, and so does a
            // move to a lower rank.
            if (!rankAfter || (rankBefore && rankBefore->m_fields.getInt(ReputationRank::kId) ==
                                                 rankAfter->m_fields.getInt(ReputationRank::kId)))
                continue;
            // Clan reputations are left out of both rank notices, though their attribute is still
            // updated below.
            if (reputation.getBool(kItemEvtReputationClan)) continue;
            const int rankId = rankAfter->m_fields.getInt(ReputationRank::kId);
            if (reputation.getBool(kItemEvtReputationNotRep))
                otherRankId = rankId;
            else
                plainRankId = rankId;
        }
        d.m_attrs[name] = after;
        for (const auto& entry : world->getNpcActions()) {
            if (entry.second.m_fields.getString(kItemEvtNpcActionFinishAttr) != name) continue;
            // The attribute is read as the server time at which the action finishes. With now at
            // 1000, a value of 1060 marks the action as running, while 990 does not.
            if (after - now > 0) npcActionId = entry.first;
            // The search ends at the first action tied to this attribute, whether or not it is
            // still running.
            break;
        }
    }
    Model* model = Model::getInstance();
    if (npcActionId != 0) model->post(BusEvent::kNpcActionRunning, {{"npcActionId", npcActionId}});
    // The payload is the increments, not the new totals, although readUserInfo posts the same
    // event with totals. A listener that needs the current value should read the record.
    model->post(BusEvent::kAttrsChanged, {{"attrs", increments}});
    if (otherRankId != 0) model->post(BusEvent::kOtherRepRankReached, {{"repRankId", otherRankId}});
    if (plainRankId != 0) {
        // The record keeps the plain rank alone. A rank of a "notRep" reputation is announced
        // above but not stored.
        d.m_repRankId = plainRankId;
        model->post(BusEvent::kRepRankReached, {{"repRankId", plainRankId}});
    }
}

// Works on a before and after pair: the old counts and durability are noted, the bag takes the new
// data, and the comparison drives the notices, the belt counts and the offer for a used-up item.
void UserVO::applyBagItemInfo(const std::shared_ptr<ItemInfo>& info) {
    Data& d = *m_data;
    const std::string id = info->m_fields.getString(0);  // "id"
    std::shared_ptr<MainGUI> gui = itemEvtMainScreen();
    const bool fightState = gui && gui->isInFight();
    FightModel* fight = FightModel::getInstance();

    int oldCountInBag = 0;
    int oldBeltCount = 0;
    int fightUseCount = 0;
    bool wasIntact = false;
    // These figures must be copied out before applyItemInfo changes the bag. For an item that is
    // new to the bag they stay 0 and false.
    if (const ItemData* old = d.m_bag.findItem(id)) {
        oldCountInBag = old->getPlace("bag");
        wasIntact = old->getDurability() > 0;
        // The fight model keeps the own fighter's item counts for as long as it keeps the fighter.
        if (const PropertyBag* tpl = UserFieldAccess::itemTplFields(old->getItemTplId())) {
            oldBeltCount = old->getPlace(itemEvtBeltOfTpl(*tpl, d.m_beltName));
            // Asked only during a fight, so a nonzero count further down also tells that the
            // player is fighting and had the item before.
            if (fightState) fightUseCount = fight->getOwnFighterItemCount(old->getItemTplId());
        }
    }

    EventParams params;
    d.m_bag.applyItemInfo(info, params);
    // Looked up again, since the pointer from before the update need not refer to the current
    // entry.
    const ItemData* item = d.m_bag.findItem(id);
    if (!item) return;  // an item without an id is not kept
    const PropertyBag* tpl = UserFieldAccess::itemTplFields(item->getItemTplId());
    // Reports the moment an item breaks, not that it is broken. Durability going from 1 to 0 with
    // a maximum of 20 and a nonzero slot gives true. An item already at 0, a maximum of 1 or a
    // slot of 0 gives false.
    const bool showBroken = wasIntact && item->getDurability() == 0 && item->getMaxDurability() >= 2 && tpl &&
                            ItemTplField::intOf(*tpl, ItemTplField::kSlotId) != 0;
    // applyItemInfo has had the first chance to fill the parameters, so a key it may have set
    // under one of these names is overwritten.
    params["itemId"] = id;
    params["oldCountInBag"] = oldCountInBag;
    params["showBrokenNotification"] = showBroken;
    params["itemTplId"] = item->getItemTplId();
    Model::getInstance()->post(BusEvent::kBagItemChanged, params);

    // Runs after the bag update so that the manager gets the item with its new expiry. dropBagItem
    // makes the matching call with false.
    if (item->getExpireTime() > 0 && gui) {
        if (std::shared_ptr<ExpirableItemsManager> expirable = gui->getExpirableItemsManager())
            expirable->trackItem(item, true);
    }

    // The fighter had some of the item, and now none is left in the bag. Both the belt bookkeeping
    // and the offer at the end rely on this.
    const bool ranOut = fightUseCount != 0 && item->getPlace("bag") == 0;
    if (tpl && (ItemTplField::intOf(*tpl, ItemTplField::kToBelt) != 0 ||
                ItemTplField::intOf(*tpl, ItemTplField::kMorok) != 0)) {
        const std::string belt = itemEvtBeltOfTpl(*tpl, d.m_beltName);
        if (ranOut) {
            // Remembers how many the fighter had when the item ran out, by belt and template.
            // Later updates outside a fight reduce this number as the belt is refilled.
            d.m_beltFightCounts[belt][item->getItemTplId()] = fightUseCount;
        } else if (!fightState) {
            auto counts = d.m_beltFightCounts.find(belt);
            if (counts != d.m_beltFightCounts.end()) {
                auto count = counts->second.find(item->getItemTplId());
                if (count != counts->second.end()) {
                    // Pieces put on the belt are taken off the remembered count. With 5 remembered
                    // and the belt going from 1 to 3, 5 + 1 - 3 leaves 3. Pieces taken off the
                    // belt raise it again.
                    count->second = Utils::clampedInteger<int>(std::int64_t{count->second} + oldBeltCount -
                                                               item->getPlace(belt));
                    // Once the belt has regained what was used, the entry goes. With 5 remembered
                    // and the belt going from 0 to 5, the count is 0 and is erased.
                    if (count->second < 1) counts->second.erase(count);
                }
            }
        }
    }
    if (ranOut) offerUsedUpItem(item);
}

std::vector<ItemData> UserVO::takeDroppedItems() {
    std::vector<ItemData> items;
    // The swap hands over the collected items and leaves the stored list empty, so a second call
    // returns nothing until more items are dropped.
    items.swap(m_data->m_droppedItems);
    return items;
}

void UserVO::handleDroppedItem(const ItemData&) {}

// Does the work that needs the item first, then removes it from the bag, then posts the notice. An
// unknown id is still passed to the removal and reported, with a template id of 0.
void UserVO::dropBagItem(const std::string& id) {
    Data& d = *m_data;
    int itemTplId = 0;
    if (const ItemData* item = d.m_bag.findItem(id)) {
        if (item->getExpireTime() > 0) {
            std::shared_ptr<MainGUI> gui = itemEvtMainScreen();
            std::shared_ptr<ExpirableItemsManager> expirable =
                gui ? gui->getExpirableItemsManager() : nullptr;
            // Tracking ends while the item is still in the bag, because the manager is given a
            // pointer to it.
            if (expirable) expirable->trackItem(item, false);
        }
        itemTplId = item->getItemTplId();
        // A copy is kept while a fight is in progress, as the original is about to leave the bag.
        // takeDroppedItems collects these copies.
        if (FightModel::getInstance()->isInProgress()) d.m_droppedItems.push_back(*item);
        // Has to come before removeItem, after which the pointer may no longer be used.
        offerUsedUpItem(item);
    }
    d.m_bag.removeItem(id);
    Model::getInstance()->post(BusEvent::kBagItemDropped, {{"itemId", id}, {"itemTplId", itemTplId}});
}

void UserVO::showAchievementNotice(int achievementId) {
    World* world = World::getInstance();
    const Achievement* tpl = world->getAchievement(achievementId);
    // An achievement without a template gives no notification, but the caller has already stored
    // it.
    if (!tpl) return;
    const ExpressionTree& condition = tpl->m_fields.getExpression(kItemEvtAchievementCondAvailable);
    // No condition means the notice is shown. Otherwise the expression is evaluated for this
    // player, and a result of exactly 0 suppresses the notice, while another value, even a
    // negative one, lets it through.
    if (condition.kind != ExpressionTree::KindNone) {
        ExpressionContext context(this, this, 0);
        if (condition.evaluate(context) == 0.0) return;
    }
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI())
        gui->addNotification(UserNotifications::createAchievement(
            achievementId, tpl->m_fields.getString(kItemEvtAchievementPicture)));
}
