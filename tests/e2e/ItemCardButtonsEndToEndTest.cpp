// The item card's buttons against the development server: the bag's sword is put on, the morok
// stack sold whole, the destructible item destroyed, the starting buff removed from its cell's
// card; the double decides and prices each, refuses the item that may not be dropped, and keeps
// the results across its restart.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/ServedItems.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace item_card_buttons_e2e {
namespace {

// Drives the card through its own event handler and reads its bar as data, so no step depends on
// screen positions. Since a click is delivered without consulting the bar, a test that cares
// whether a button is there asserts offers() first.
class ItemCardButtonsEndToEnd : public EndToEnd {
protected:
    // Id and event must match on the same button, so a button that keeps its name but sends
    // another event is not accepted.
    static bool offers(const GUIItemInfo& card, const std::string& id, int eventId) {
        for (const auto& desc : card.getBarButtons())
            if (desc.id == id && desc.eventId == eventId) return true;
        return false;
    }
    static void click(const std::shared_ptr<GUIItemInfo>& card, int eventId) {
        card->onWidgetEvent(card.get(), eventId, GUIWidget::kUiClicked, UiEventPoint());
    }
    // Uses EXPECT because gtest's fatal assertions cannot be used in a function that returns a
    // value. A missing item or screen gives null, so callers must assert the returned card before
    // using it.
    std::shared_ptr<GUIItemInfo> openFromBag(int itemTplId) {
        auto gui = World::getInstance()->getMainGUI();
        const ItemData* item = World::getInstance()->getUserVO()->getBag().findByTemplate(itemTplId, "bag");
        EXPECT_TRUE(item) << itemTplId;
        if (!item || !gui) return nullptr;
        gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", itemTplId}, {"itemData", *item}});
        auto card = gui->getItemInfo();
        EXPECT_TRUE(card && card->isOpen());
        return card;
    }
};

TEST_F(ItemCardButtonsEndToEnd, EquipSellDestroyAndRemoveTheBuffAsTheDoubleDecides) {
    enterAsNewPlayer("buttons@example.org", "secret-pass-22", "Торговец");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(user && world->getMainGUI());
    constexpr int kSword = 1;
    constexpr int kHand = 2;

    // 1. "Надеть" on the bag's sword: worn in the hand, the kit's sword back in the bag.
    const ItemData* bagSword = user->getBag().findByTemplate(kSword, "bag");
    ASSERT_TRUE(bagSword);
    // The ids are copied as strings because the answer to the command changes the bag that
    // bagSword points into. They also tell the two swords apart without relying on the template.
    const std::string bagSwordId = bagSword->getId();
    const std::string keptSwordId = user->getWornItemForSlot(kHand).getId();
    ASSERT_FALSE(keptSwordId.empty());
    auto card = openFromBag(kSword);
    ASSERT_TRUE(card);
    ASSERT_TRUE(offers(*card, "item_equip", -26));
    // Taken right before the click, so that answered() looks for the reply to this very command;
    // nothing else may be sent in between.
    int seq = getNextCommandSeq();
    click(card, -26);
    EXPECT_TRUE(answered("itemToSlots", seq, true)) << testing::PrintToString(server.lines());
    // The reply and the change in the user's model are awaited separately: an accepted command
    // does not yet mean that the worn item has been updated.
    ASSERT_TRUE(framesUntil([&] { return user->getWornItemForSlot(kHand).getId() == bagSwordId; }));
    const ItemData* kept = user->getBag().findItem(keptSwordId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getPlace("bag"), 1);

    // 2. "Продать", "Все", "Продать" on the morok stack: the double's refund.
    const int money = user->getMoney();
    // Truncated once over the whole stack, not per unit. With a price of 3, a count of 5 and a
    // rate of 0.25, for example, 3.75 becomes 3, while truncating each unit's 0.75 would give 0.
    const int refund = static_cast<int>(std::trunc(devcontent::servedItemTemplate(devcontent::kMorokItemTpl)->price *
                                                   devcontent::kMorokStartCount * devcontent::kRefundRate));
    card = openFromBag(devcontent::kMorokItemTpl);
    ASSERT_TRUE(card);
    click(card, -82);
    ASSERT_EQ(card->getState(), GUIItemInfoState::Dispose);
    click(card, -84);
    seq = getNextCommandSeq();
    click(card, -83);
    // No frame runs between the click and this check: the card closes at once and does not wait
    // for the reply.
    EXPECT_FALSE(card->isOpen());
    EXPECT_TRUE(answered("dropItem", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return user->getMoney() == money + refund; })) << user->getMoney();
    EXPECT_EQ(user->getBag().countByTemplate(devcontent::kMorokItemTpl, "bag"), 0);

    // 3. The destructible item: "Продать", then "Распылить"; no money.
    card = openFromBag(devcontent::kDestructibleTpl);
    ASSERT_TRUE(card);
    click(card, -82);
    ASSERT_TRUE(offers(*card, "item_dust", -111));
    seq = getNextCommandSeq();
    click(card, -111);
    EXPECT_TRUE(answered("dropItem", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return !user->getBag().findByTemplate(devcontent::kDestructibleTpl, ""); }));
    // The balance still equals the sum after the sale, so destroying the item paid nothing. Later
    // steps build on this same sum.
    EXPECT_EQ(user->getMoney(), money + refund);

    // 5. The item that may not be dropped: its card offers neither, the double refuses it.
    card = openFromBag(devcontent::kNoDropTpl);
    ASSERT_TRUE(card);
    EXPECT_FALSE(offers(*card, "item_sell", -82));
    EXPECT_FALSE(offers(*card, "item_drop", -27));
    card->close();
    const ItemData* bound = user->getBag().findByTemplate(devcontent::kNoDropTpl, "bag");
    ASSERT_TRUE(bound);
    seq = getNextCommandSeq();
    // Sent past the card, which offers no button for it, so that the refusal comes from the double
    // itself.
    ScriptClient::dropItem(bound->getId(), "bag", 1, false);
    EXPECT_TRUE(answered("dropItem", seq, false));
    // A refusal brings no change to wait for, so some frames pass before the item and the money
    // are checked to be untouched.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(user->getBag().findByTemplate(devcontent::kNoDropTpl, "bag"));
    EXPECT_EQ(user->getMoney(), money + refund);

    // 4. The starting buff's cell opens its card; "Снять" removes it for its price.
    ASSERT_EQ(user->getBuffs().count(devcontent::kStartBuffId), 1u);
    auto row = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
    ASSERT_TRUE(row);
    // The row has to hang in the main screen's tree, because the updateTree() calls below are what
    // let its cell appear. It is taken out again at the end of this step.
    world->getMainGUI()->addChild(row, 1.f, 0);
    row->addBuff(GUIBuffData(user->getBuffs().at(devcontent::kStartBuffId)));
    std::shared_ptr<GUIBuffCell> cell;
    ASSERT_TRUE(framesUntil([&] {
        world->getMainGUI()->updateTree(0.05f);
        cell = row->findCellByItem(devcontent::kStartBuffItemTpl);
        return cell != nullptr;
    }));
    cell->onWidgetEvent(cell.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    card = world->getMainGUI()->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    EXPECT_EQ(card->getPlace(), "buff");
    // Collected only for the failure message of the next assertion.
    std::string bar;
    for (const auto& desc : card->getBarButtons()) bar += desc.id + " " + std::to_string(desc.eventId) + "; ";
    ASSERT_TRUE(offers(*card, "item_dropbuff", -101)) << bar << " buff " << card->getBuff().getId() << " "
                                                      << card->getBuff().getTargetNick() << "|" << user->getNick();
    // Created just before the click, so buff events from the entry are not counted. The check asks
    // for at least one, as the removal may be announced more than once.
    BusRecorder buffEvents{BusEvent::kBuffsChanged};
    seq = getNextCommandSeq();
    click(card, -101);
    EXPECT_FALSE(card->isOpen());
    EXPECT_TRUE(answered("dropBuff", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return user->getBuffs().count(devcontent::kStartBuffId) == 0; }));
    EXPECT_GE(buffEvents.count(BusEvent::kBuffsChanged), 1u);
    // The destroyed and the refused item added nothing, so only the refund and the price of
    // removal count: 100 at first, a refund of 20 and a price of 5 would leave 115.
    ASSERT_TRUE(framesUntil([&] { return user->getMoney() == money + refund - devcontent::kStartBuffDropPrice; }));
    world->getMainGUI()->removeChild(row, true);

    // 6. The variant button of the shop's offer of the kit's sword opens the card in the buying
    // state; "Купить" buys one more.
    const NpcItem* offer = world->getNpcItem(1);
    ASSERT_TRUE(offer);
    // The 1 given to getNpcItem() selects an offer, not an item template, so the offer's template
    // is confirmed before a button is built on it.
    ASSERT_EQ(offer->m_fields.getInt(NpcItem::kItemTplId), kSword);
    auto variant = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(kSword, offer->m_fields, 0, 160, -1);
    variant->init();
    variant->setCount(1);
    ASSERT_TRUE(variant->getBuyButton());
    variant->onWidgetEvent(variant.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    card = world->getMainGUI()->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    // The purchase is confirmed with -83, the same event that confirmed the sale in step 2. The
    // card's state decides which command it sends, so the state is checked first.
    ASSERT_EQ(card->getState(), GUIItemInfoState::Buy);
    // Compared relatively, because the bag already holds the sword taken off in step 1.
    const int swords = user->getBag().countByTemplate(kSword, "bag");
    seq = getNextCommandSeq();
    click(card, -83);
    EXPECT_TRUE(answered("processStore", seq, true))
        << card->getCountPicker()->getCount() << testing::PrintToString(alerts);
    ASSERT_TRUE(framesUntil([&] { return user->getBag().countByTemplate(kSword, "bag") == swords + 1; }));
    // The balance that the double must give back after its restart in step 7.
    const int afterPurchase = user->getMoney();

    // 7. The double restarts on its folder: the worn sword, the money and the removed buff stay.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    // Built after the start, from the port the new process reports; the client's directory must
    // point there before it signs in again.
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = user->getId();
    signInAgain("buttons@example.org", "secret-pass-22", uid);
    if (HasFatalFailure()) return;
    // Fetched again after the new sign-in instead of keeping the pointer from the first session.
    user = world->getUserVO();
    ASSERT_TRUE(user);
    // Compares the item's id, so another sword of the same template in the hand would not pass.
    EXPECT_EQ(user->getWornItemForSlot(kHand).getId(), bagSwordId);
    EXPECT_EQ(user->getMoney(), afterPurchase);
    EXPECT_EQ(user->getBuffs().count(devcontent::kStartBuffId), 0u);
}

}  // namespace
}  // namespace item_card_buttons_e2e
}  // namespace qm::test
