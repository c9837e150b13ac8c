// Store purchases: the purchase-group limit, the basket checks and the "processStore" command.

#include <map>

#include "core/utils/Format.h"

#include "core/utils/ServerNumbers.h"
#include "user/UserFieldAccess.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Turns store offers into one "processStore" command. A single offer passes the group limit in
// checkPurchaseLimit and then joins baskets in purchase, which totals the cost per currency,
// checks the player's funds and builds a PurchaseAction. That action runs at once or when the
// player confirms. Once the command is sent, its records wait in m_pendingPurchases under the
// command's number, where onProcessStoreReply finds them.
constexpr std::uint8_t kOfferId = 0;
constexpr std::uint8_t kOfferNpcId = 1;
constexpr std::uint8_t kOfferItemTplId = 2;
using UserFieldAccess::kOfferGroupId;
using UserFieldAccess::kOfferMoneyType;
using UserFieldAccess::kOfferPrice;
constexpr std::uint8_t kOfferBadge = 12;
constexpr std::uint8_t kOfferRestricted = 14;
constexpr std::uint8_t kOfferKey = 15;
constexpr std::uint8_t kBadgeItemTplId = 2;
constexpr int kBankButtonTag = MainGUI::kOpenBankTag;

void alert(const std::string& title, const std::string& text,
           const std::list<GUIAlertButtonWithTag>& buttons = {}) {
    // Without a main GUI the message is dropped, and callers still return their refusal.
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(title, text, buttons, false, true, nullptr);
}

}  // namespace

// Holds all that the command needs, because it may run from a dialog button after purchase has
// returned. The items go into the command; the records stay behind for the reply.
PurchaseAction::PurchaseAction(std::string beltKey, int npcId, int firstItemTplId,
                               std::vector<PurchaseRecord> records, std::vector<ProcessStoreItem> items)
    : m_beltKey(std::move(beltKey)),
      m_npcId(npcId),
      m_firstItemTplId(firstItemTplId),
      m_records(std::move(records)),
      m_items(std::move(items)) {}

int PurchaseAction::operator()() const {
    UserVO* player = World::getInstance()->getUserVO();
    // The fight is checked when the action runs, not when it is built, so a fight that began while
    // the confirmation was open still stops the belt placement.
    const std::string beltPlace = FightModel::getInstance()->isInProgress() ? std::string() : m_beltKey;
    int beltItemTplId = 0;
    if (!beltPlace.empty()) {
        int entry = 0;
        // The entry stays 0 unless findBeltFor fills it in; then the bought template itself is
        // named for the belt.
        player->findBeltFor(m_firstItemTplId, entry);
        beltItemTplId = entry != 0 ? entry : m_firstItemTplId;
    }
    const int seq = ScriptClient::processStore(m_npcId, beltPlace, beltItemTplId, m_items);
    // A command refused before sending leaves nothing pending.
    if (seq < 0) return seq;
    UserVO::Data& data = player->getData();
    // Filing under the sent number is what marks the reply as a purchase: onProcessStoreReply
    // takes a number it can't find here for the opening of a store.
    data.m_pendingPurchases[seq] = m_records;
    // Set for belt purchases only, so that the reply triggers the check for an overfilled belt. A
    // newer belt purchase replaces the number of an older one.
    if (!beltPlace.empty()) data.m_lastStoreSeq = seq;
    return seq;
}

// With 3 already bought and a maximum of 5, a count of 2 passes (5 is not above 5) and a count of
// 3 is refused (6 is). The sum is made in 64 bits so that a huge count can't wrap below the limit.
// An offer without a known group has no limit here.
bool UserVO::checkPurchaseLimit(const NpcItem& offer, int count, const std::string& beltKey) {
    const int groupId = offer.m_fields.getInt(kOfferGroupId);
    if (const NpcItemGroup* group = World::getInstance()->getNpcItemGroup(groupId)) {
        // The limit stops any purchase that would take the count past "maxCnt".
        if (static_cast<std::int64_t>(getPurchasesMade(offer)) + count > group->getMaxCnt()) {
            const double now = getServerTime();
            auto end = m_data->m_npcItemGroupsExpiration.find(groupId);
            std::string text;
            // The waiting time is named only when the group's end lies in the future; an absent,
            // zero or past end gets the text without a duration.
            if (end != m_data->m_npcItemGroupsExpiration.end() && end->second > 0 && end->second > now) {
                text = formatString(
                    Utils::localizeText("Предмет временно недоступен. Вы сможете приобрести его через %s"),
                    Utils::formatDuration(Utils::secondsUntil(end->second, now), false, 2));
            } else {
                text = Utils::localizeText("Предмет временно недоступен. Вы сможете приобрести его позже.");
            }
            alert(Utils::localizeText("Внимание"), text);
            return false;
        }
    }
    return purchase({PurchaseLine{&offer, count}}, std::string(), beltKey);
}

// True means that the command was attempted or the confirmation was requested, not that the server
// agreed to the purchase. The result of the action itself is not passed on.
bool UserVO::purchase(const std::vector<PurchaseLine>& lines, const std::string& confirmText,
                      const std::string& beltKey) {
    if (lines.empty() || !lines.front().offer) return false;
    World* world = World::getInstance();
    const int real = world->getEnumValue("moneyType", "real");
    const int game = world->getEnumValue("moneyType", "game");
    long long gameTotal = 0;
    long long realTotal = 0;
    std::map<int, long long> badges;
    std::vector<ProcessStoreItem> items;
    std::vector<PurchaseRecord> records;
    // Nothing is sent until every line has passed, so one missing or restricted offer refuses the
    // whole basket.
    for (const PurchaseLine& line : lines) {
        if (!line.offer) return false;
        const PropertyBag& offer = line.offer->m_fields;
        const std::string& restricted = offer.getString(kOfferRestricted);
        if (!restricted.empty()) {
            alert(Utils::localizeText("Покупка"), restricted);
            return false;
        }
        // Each line's cost held within int: the totals of any number of lines stay in 64 bits.
        const long long cost = Utils::clampedInteger<int>(static_cast<std::int64_t>(line.count) * offer.getInt(kOfferPrice));
        // Badge costs are summed per badge id, so lines sharing a badge are checked together:
        // costs of 30 and 20 need 50 held, even if each alone could be paid.
        const int moneyType = offer.getInt(kOfferMoneyType);
        if (moneyType == real)
            realTotal += cost;
        else if (moneyType == game)
            gameTotal += cost;
        else if (offer.getInt(kOfferBadge) != 0)
            badges[offer.getInt(kOfferBadge)] += cost;
        items.emplace_back(offer.getInt(kOfferId), line.count, offer.getString(kOfferKey));
        records.push_back(PurchaseRecord{offer, line.count});
    }

    // The first badge whose currency items the bag lacks (all stacks of the item count).
    int missingBadge = 0;
    const Badge* missingRecord = nullptr;
    // Goes through the badges by ascending id and stops at the first shortage. A badge without a
    // record counts as 0 held, so any positive cost makes it missing.
    for (const auto& need : badges) {
        const Badge* badge = world->getBadge(need.first);
        const int held =
            badge ? m_data->m_bag.countByTemplate(badge->m_fields.getInt(kBadgeItemTplId), "bag") : 0;
        if (held < need.second) {
            missingBadge = need.first;
            missingRecord = badge;
            break;
        }
    }

    const PropertyBag& first = lines.front().offer->m_fields;
    // The first line gives the NPC id and the belt template for the whole basket.
    PurchaseAction action(beltKey, first.getInt(kOfferNpcId), first.getInt(kOfferItemTplId), records, items);
    if (getMoney() >= gameTotal && getReal() >= realTotal && missingBadge == 0) {
        if (!confirmText.empty()) {
            std::list<GUIAlertButtonWithTag> buttons;
            // The action is captured by value because the button can be pressed after this
            // function's locals are gone.
            buttons.emplace_back([action] { action(); }, Utils::localizeText("Да"), "Green", 0);
            buttons.emplace_back(nullptr, Utils::localizeText("Нет"), "Red", 0);
            alert(Utils::localizeText("Внимание"), confirmText, buttons);
        } else {
            action();
        }
        return true;
    }
    // A badge shortage is reported ahead of a money shortage when both apply.
    if (missingBadge != 0 && missingRecord) {
        alert(
            Utils::localizeText("Сообщение"),
            formatString(Utils::localizeText("Требуемой валюты {item %i} не хватает для совершения покупки"),
                         missingRecord->m_fields.getInt(kBadgeItemTplId)));
        return false;
    }
    // Without a badge record there is no item to name in the message, so the refusal is silent.
    if (missingBadge != 0) return false;
    std::list<GUIAlertButtonWithTag> bank;
    // This button has no callback; it carries the tag that opens the bank.
    bank.emplace_back(nullptr, Utils::localizeText("Банк"), "Green", kBankButtonTag);
    alert(Utils::localizeText("Сообщение"),
          Utils::localizeText(
              "Недостаточно денег для покупки предмета. Воспользуйтесь банком для пополнения своего счета."),
          bank);
    return false;
}
