#include "game/gates/CommandGates.h"

#include "core/utils/Hooks.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kActionMessage = "Невозможно выполнить данное действие";
const char* const kPunishmentMessage = "Невозможно выполнить данное действие, на Вас наложено наказание";
const char* const kFightMessage = "Невозможно выполнить данное действие, находясь в бою";

bool listed(const std::unordered_set<std::string>& names, const std::string& name) {
    return names.count(name) != 0;
}

void showRefusal(const char* message) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(Utils::localizeText("Внимание"), Utils::localizeText(message), {}, false, true,
                       nullptr);
}

}  // namespace

const std::unordered_set<std::string>& getActionGateCommands() {
    static const std::unordered_set<std::string> names{"getDailyBonus",
                                                       "getOnlineBonus",
                                                       "getBonus",
                                                       "attackBot",
                                                       "attackUser",
                                                       "attack",
                                                       "startTestFight",
                                                       "instantKill",
                                                       "processLink",
                                                       "processQuest",
                                                       "processAction",
                                                       "itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "useItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "dropBuff",
                                                       "gift",
                                                       "dropGift",
                                                       "learnSpell",
                                                       "queueJoin",
                                                       "queueDecline",
                                                       "acceptQueueRequest",
                                                       "cancelQuest",
                                                       "finishTask",
                                                       "cancelTask",
                                                       "buyTaskGoal",
                                                       "tradeStart",
                                                       "tradeAddItem",
                                                       "tradeRemoveItem",
                                                       "tradeSetMoney",
                                                       "tradeSetNote",
                                                       "tradeConfirm",
                                                       "tradeCancel",
                                                       "auctionStart",
                                                       "auctionBid",
                                                       "auctionBuyout",
                                                       "auctionCancel",
                                                       "exchangeCollection",
                                                       "dragonLevelUp",
                                                       "dragonLearnTalent",
                                                       "dragonResetTalentGroup",
                                                       "dropDragon",
                                                       "dropMount",
                                                       "sendClanRequest",
                                                       "acceptClanRequest",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "sendRaidRequest",
                                                       "acceptRaidRequest",
                                                       "removeRaidMember",
                                                       "dissolveRaid",
                                                       "changeRaidLeader",
                                                       "sendPartyRequest",
                                                       "acceptPartyRequest",
                                                       "removePartyMember",
                                                       "dissolveParty",
                                                       "changePartyLeader",
                                                       "changePartyDropMode",
                                                       "dropToPartyMember",
                                                       "voteForItem",
                                                       "sendMentorsRequest",
                                                       "acceptMentorsRequest",
                                                       "removeMentorsMember",
                                                       "changeMentorsLeader",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "useRecipe",
                                                       "finishRecipe",
                                                       "changeActiveFarmProf",
                                                       "skin",
                                                       "defendFarmPoint",
                                                       "rentHouse",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "startShipBuilding",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    return names;
}

const std::unordered_set<std::string>& getPrisonGateCommands() {
    static const std::unordered_set<std::string> names{"itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "useItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "gift",
                                                       "dropGift",
                                                       "setGag",
                                                       "unsetGag",
                                                       "setPunishment",
                                                       "unsetPunishment",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "defendFarmPoint"};
    return names;
}

const std::unordered_set<std::string>& getPunishmentGateCommands() {
    static const std::unordered_set<std::string> names{"getDailyBonus",
                                                       "getOnlineBonus",
                                                       "getBonus",
                                                       "instantKill",
                                                       "auctionStart",
                                                       "auctionBid",
                                                       "auctionBuyout",
                                                       "auctionCancel",
                                                       "auctionClean",
                                                       "useRecipe",
                                                       "finishRecipe",
                                                       "changeActiveFarmProf",
                                                       "skin",
                                                       "rentHouse",
                                                       "setLook",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "getLoan",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    return names;
}

const std::unordered_set<std::string>& getFightGateCommands() {
    static const std::unordered_set<std::string> names{"attackBot",
                                                       "attackUser",
                                                       "attack",
                                                       "startTestFight",
                                                       "instantKill",
                                                       "processLink",
                                                       "processQuest",
                                                       "itemToSlots",
                                                       "itemToBag",
                                                       "undress",
                                                       "itemToBelt",
                                                       "itemToMoroksBelt",
                                                       "itemToChest",
                                                       "dropItem",
                                                       "repairItem",
                                                       "enchantItem",
                                                       "removeEnchant",
                                                       "equipItemPreset",
                                                       "learnSpell",
                                                       "auctionStart",
                                                       "dragonLevelUp",
                                                       "dragonLearnTalent",
                                                       "dragonResetTalentGroup",
                                                       "dropDragon",
                                                       "dropMount",
                                                       "moneyToClan",
                                                       "moneyFromClan",
                                                       "teleport",
                                                       "teleportToInstance",
                                                       "skin",
                                                       "defendFarmPoint",
                                                       "rentHouse",
                                                       "healInfo",
                                                       "healRequest",
                                                       "acceptHealRequest",
                                                       "declineHealRequest",
                                                       "curse",
                                                       "startFarming",
                                                       "improveFarmPoint",
                                                       "waterFarmPoint",
                                                       "setNetOnFarmPoint",
                                                       "gatherFarmPoint"};
    return names;
}

// Each test reads its condition first: the set is built only when the condition holds.
bool isBlockedByAction(const std::string& name) {
    return World::getInstance()->getUserVO()->isInAction() != 0 && listed(getActionGateCommands(), name);
}

bool isBlockedByPrison(const std::string& name) {
    return World::getInstance()->getUserVO()->isInPrison() && listed(getPrisonGateCommands(), name);
}

bool isBlockedByPunishment(const std::string& name) {
    return World::getInstance()->getUserVO()->hasPunishments() && listed(getPunishmentGateCommands(), name);
}

bool isBlockedByFight(const std::string& name) {
    return FightModel::getInstance()->isInProgress() && listed(getFightGateCommands(), name);
}

bool isRefusedByCommandGates(const std::string& name) {
    const char* message = nullptr;
    if (isBlockedByAction(name))
        message = kActionMessage;
    else if (isBlockedByPrison(name) || isBlockedByPunishment(name))
        message = kPunishmentMessage;
    else if (isBlockedByFight(name))
        message = kFightMessage;
    if (!message) return false;
    showRefusal(message);
    return true;
}
