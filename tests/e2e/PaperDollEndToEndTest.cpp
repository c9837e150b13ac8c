// The hero's paper doll against the development server: the kit's worn sword and jacket sit in
// their cells with their pictures fetched from the double, new slots show their question icons,
// a click on the sword opens its card and "Снять" takes it off, a clicked empty slot stays seen
// across a restart of the double, and the starting gift is dropped through the medal card.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/content/WorldFacts.h"
#include "gui/GUISprite.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/StatsViews.h"
#include "modules/character/HeroSlotCell.h"
#include "devserver/content/GiftFacts.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace paper_doll_e2e {
namespace {

class PaperDollEndToEnd : public EndToEnd {
protected:
    /// The own doll on a character page of the main screen, shown as the page is.
    std::shared_ptr<GUIHeroView> openDoll() {
        auto gui = World::getInstance()->getMainGUI();
        auto view = GUIHeroView::create(820, 402, false, false);
        page = std::make_shared<GUICharacterInfoPage>(view, "userinfo");
        page->init();
        gui->addChild(page, 1.f, 0);
        page->onPageShown();
        return view;
    }
    /// Hides the page (and its doll) and takes it off the main screen.
    void closeDoll() {
        if (!page) return;
        page->onPageHidden();
        World::getInstance()->getMainGUI()->removeChild(page, true);
        page.reset();
    }
    std::shared_ptr<GUICharacterInfoPage> page;
    static bool iconShown(const std::shared_ptr<HeroSlotCell>& cell) {
        return cell->getQuestionIcon() && cell->getQuestionIcon()->isVisible();
    }
};

TEST_F(PaperDollEndToEnd, WornItemsShowTakeOffAndSeenSlotsStay) {
    enterAsNewPlayer("doll@example.org", "secret-pass-23", "Кукольник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(user && world->getMainGUI());
    constexpr int kSword = 1;
    constexpr int kJacket = 2;

    // 1. The worn sword and jacket in their cells, their pictures fetched; new slots marked.
    const std::size_t from = server.lines().size();
    auto view = openDoll();
    auto sword = view->findCell("rightHand");
    auto jacket = view->findCell("body");
    auto head = view->findCell("head");
    ASSERT_TRUE(sword && jacket && head);
    EXPECT_EQ(sword->getItemId(), kSword);
    EXPECT_EQ(jacket->getItemId(), kJacket);
    EXPECT_TRUE(head->isEmpty());
    for (int i = 0; i < 40; ++i) {
        world->getMainGUI()->updateTree(0.05f);
        frame();
    }
    int itemPictures = 0;
    for (const std::string& line : requests(from))
        if (line.find("/items/") != std::string::npos) ++itemPictures;
    EXPECT_GE(itemPictures, 1) << testing::PrintToString(requests(from));
    EXPECT_TRUE(iconShown(head));
    EXPECT_TRUE(iconShown(jacket));

    // 2. A click on the sword opens its card of the place "slots"; "Снять" puts it into the bag.
    sword->activate();
    auto card = world->getMainGUI()->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    EXPECT_EQ(card->getPlace(), "slots");
    bool offered = false;
    for (const auto& desc : card->getBarButtons()) offered = offered || (desc.id == "item_tobag" && desc.eventId == -24);
    ASSERT_TRUE(offered);
    const std::string swordId = sword->getItemData().getId();
    int seq = getNextCommandSeq();
    card->onWidgetEvent(card.get(), -24, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(answered("itemToBag", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return sword->isEmpty(); }));
    const ItemData* taken = user->getBag().findItem(swordId);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->getPlace("bag"), 1);
    if (card->isOpen()) card->close();

    // 4. The empty head slot is clicked: its icon goes, and stays gone after a restart.
    seq = getNextCommandSeq();
    head->activate();
    EXPECT_FALSE(iconShown(head));
    EXPECT_TRUE(answered("storeCustomData", seq, true)) << testing::PrintToString(server.lines());
    closeDoll();
    view.reset();

    const int uid = user->getId();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain("doll@example.org", "secret-pass-23", uid);
    if (HasFatalFailure()) return;
    user = world->getUserVO();
    view = openDoll();
    EXPECT_FALSE(iconShown(view->findCell("head")));
    EXPECT_TRUE(iconShown(view->findCell("body")));
    EXPECT_TRUE(view->findCell("rightHand")->isEmpty());
    closeDoll();

    // 6. No alert and no refused command.
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    for (const std::string& line : server.lines()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

// Another player's public data: only its worn items come; an other-player compare view of it
// shows its sword and jacket, the jacket compared with the player's own equal jacket.
TEST_F(PaperDollEndToEnd, AnotherPlayersWornItemsCompareWithTheOwn) {
    PeerPlayer peer(server);
    ASSERT_TRUE(peer.signUp("doll-peer@example.org", "Соседушка")) << peer.lastError().dump();
    enterAsNewPlayer("doll2@example.org", "secret-pass-24", "Смотритель");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(user);
    const int seq = getNextCommandSeq();
    user->requestUserPubData("Соседушка", true);
    ASSERT_TRUE(answered("getUserFullPubData", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return !user->getPubData().getItems().empty(); }));
    const auto& items = user->getPubData().getItems();
    ASSERT_FALSE(items.empty());
    for (const auto& entry : items) EXPECT_NE(entry.second.getSlot(), 0) << entry.first;

    auto view = GUIHeroView::create(820, 402, true, true);
    world->getMainGUI()->addChild(view, 1.f, 0);
    view->show();
    auto sword = view->findCell("rightHand");
    auto jacket = view->findCell("body");
    ASSERT_TRUE(sword && jacket);
    EXPECT_EQ(sword->getItemId(), 1);
    EXPECT_EQ(jacket->getItemId(), 2);
    EXPECT_TRUE(items.count(jacket->getItemData().getId()));
    const ItemData own = user->getWornItemForSlot(1);
    EXPECT_EQ(jacket->getCompareItem().getId(), own.getId());
    EXPECT_TRUE(jacket->getCompareText().empty());
    EXPECT_TRUE(!jacket->getRewardIcon() || !jacket->getRewardIcon()->isVisible());
    EXPECT_FALSE(jacket->getQuestionIcon());
    world->getMainGUI()->removeChild(view, true);
    view->hide();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

// 5. The starting gift in the medal card: "Выкинуть", then the alert's "Да": the double drops it
// and the card closes.
TEST_F(PaperDollEndToEnd, TheStartingGiftIsDroppedFromItsCard) {
    enterAsNewPlayer("gift@example.org", "secret-pass-25", "Одарённый");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    ASSERT_TRUE(user && gui);
    ASSERT_EQ(user->getGifts().size(), static_cast<std::size_t>(devcontent::kStartGiftCount));
    const int giftId = devcontent::kStartGiftId;
    ASSERT_TRUE(user->getGifts().count(giftId));
    const PropertyBag& gift = user->getGifts().at(giftId);
    EXPECT_EQ(gift.getInt(1), devcontent::kStartGiftTplId);  // "giftTplId"
    EXPECT_EQ(gift.getString(4), devcontent::kStartGiftAuthor);  // "author"
    gui->openMedalInfo({{"title", std::string(devcontent::kStartGiftTitle)},
                        {"icon", std::string(devcontent::kStartGiftPicture)},
                        {"dropGift", giftId},
                        {"author", gift.getString(4)},
                        {"note", gift.getString(5)}});
    auto card = std::dynamic_pointer_cast<GUIMedalInfo>(gui->findChildByName("medalInfoWindow", true, false));
    ASSERT_TRUE(card && card->isOpen());
    ASSERT_TRUE(card->getGiftButtonBar());
    std::shared_ptr<GUIFrameButton> drop;
    for (const auto& child : card->getGiftButtonBar()->getChildren())
        if (child->getName() == "Выкинуть") drop = std::dynamic_pointer_cast<GUIFrameButton>(child);
    ASSERT_TRUE(drop);
    card->onWidgetEvent(drop.get(), -193, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].rfind("Выкидывание подарка", 0), 0u) << alerts[0];
    EXPECT_TRUE(card->isOpen());
    // The alert's "Да" reaches the main screen with its tag.
    const int seq = getNextCommandSeq();
    gui->onWidgetEvent(nullptr, -195, GUIAlert::kButtonCode, UiEventPoint());
    EXPECT_TRUE(answered("dropGift", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return !user->getGifts().count(giftId); }));
    EXPECT_EQ(user->getGifts().size(), static_cast<std::size_t>(devcontent::kStartGiftCount - 1));
    EXPECT_FALSE(card->isOpen());
    for (const std::string& line : server.lines()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
}

}  // namespace
}  // namespace paper_doll_e2e
}  // namespace qm::test
