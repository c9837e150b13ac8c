// The backpack overflow window against the settings' boost template, the player's bag, the
// global store's offers, captured commands and the user model's replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/Bag.h"

namespace {

using namespace qm::test;

// Drives the overflow window through its whole course: opening for a link, offering the boost for
// sale, switching to use once the bag holds it, and running the link after a successful use. Each
// test calls makeScreen to store settings and offers and build the main screen, then opens the
// window and clicks its widgets through its event handler. Commands end in a recording sink in
// place of a server, and replies are posted on the event bus by hand. Settings must be stored
// before the screen is made, and a reply counts just when its sequence number matches.
constexpr int kBoostTpl = 70;
constexpr int kStoreNpc = 9;

class BagBoostWindowTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        resetScreenScaleFactor();
        // Stores each command and returns a number in place of the server's sequence: the first
        // gives 1 + 40 = 41, the second 42. Differing numbers let the tests tell replies apart.
        // The sink captures this fixture, so TearDown resets it.
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return static_cast<int>(sent.size()) + 40;
        });
        AmfLongMap<ItemTpl> tpls;
        tpls[kBoostTpl] = ItemTpl(object({{"id", kBoostTpl}}));
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<AreaLink> links;
        // Link 5 leaves the player's area. Tests open the window with its id, and a successful use
        // ends in the command "processLink 5".
        links[5] = AreaLink(object({{"id", 5}, {"fromId", kPlayerArea}, {"toId", 1}, {"title", "link"}}));
        store(&World::setAreaLinks, std::move(links));
        // These values go into the world's user data, which TearDown clears field by field, so a
        // value added here needs its reset there.
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_attrs = {{"bagSize", 30}, {"agilCostMult", 100}};
        d.m_skills = {{"maxAgil", 100}};
        d.m_agilT0 = 1.0;
        d.m_agilT1 = 2.0;
    }
    void TearDown() override {
        // Closed while the main screen is still set, and then let go before the screen itself is
        // released.
        if (window) window->close();
        window.reset();
        world->setMainGUI(nullptr);
        gui.reset();
        stopKeepingWindows("BagBoostWindow");
        CommandSender::setSendSink(nullptr);
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_attrs.clear();
        d.m_skills.clear();
        d.m_agilT0 = d.m_agilT1 = 0.0;
        d.m_bag.clear();
        world->setNpcItems(AmfLongMap<NpcItem>());
        // The index is rebuilt after each change of the table, here as in makeScreen, so lookups
        // match the table just stored.
        world->indexNpcItems();
        LocationTest::TearDown();
    }
    /// The settings and the main screen (the window reads the settings when it is made).
    void makeScreen(int boostTpl, bool withOffer) {
        store(&World::setSettings,
              Settings(object({{"bagBoostItemTplId", boostTpl}, {"globalStoreNpc", kStoreNpc}})));
        // Without an offer an empty table is still stored and indexed, so nothing from an earlier
        // setup can be found.
        AmfLongMap<NpcItem> offers;
        if (withOffer) {
            // Fields are set by position. The window has to match field 1 with the settings' store
            // and field 2 with the boost template; field 0 is the offer's number, which the buying
            // test reads back as 50.
            NpcItem& offer = offers[50];
            offer.m_fields.setInt(0, 50);
            offer.m_fields.setInt(1, kStoreNpc);
            offer.m_fields.setInt(2, kBoostTpl);
            offer.m_fields.setInt(3, 10);
            offer.m_fields.setInt(4, 2);
        }
        world->setNpcItems(std::move(offers));
        world->indexNpcItems();
        keepUnusedWindows("BagBoostWindow");
        gui = std::make_shared<MainGUI>();
        gui->setSize(1120, 720);
        world->setMainGUI(gui);
        gui->rebuildRegistry();
        gui->refreshHud();
        window =
            std::dynamic_pointer_cast<GUIBagBoostWindow>(gui->findChildByName("bagBoostWindow", true, false));
        // ASSERT_TRUE needs a function that returns void, so the window is handed over through the
        // field and not as a result.
        ASSERT_TRUE(window);
    }
    void giveBoost() {
        CpyItemsCL::Items items;
        // The id and place set here are what the use command must carry, giving "useItem b1 bag".
        items["b1"] = ItemData(object({{"id", "b1"}, {"itemTplId", kBoostTpl}, {"place", "bag"}}));
        world->getUserVO()->getData().m_bag.setItems(items);
    }
    void post(int id, const EventParams& params = {}) {
        Model::getInstance()->post(id, params);
        // Flushing at once means the handlers have run by the time the caller checks the window.
        Model::getInstance()->flush();
    }
    void click(const std::shared_ptr<GUIWidget>& widget) {
        // Calls the window's handler directly, so neither layout nor hit testing takes part in a
        // click.
        window->onWidgetEvent(widget.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Turns each command into one line to compare: its name, then its id and place if present. A
    // link command has no place and reads "processLink 5".
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& cmd : sent) {
            std::string text = cmd.get("cmd").toString();
            if (cmd.hasKey("id")) text += " " + cmd.get("id").toString();
            if (cmd.hasKey("place")) text += " " + cmd.get("place").toString();
            out.push_back(text);
        }
        return out;
    }

    std::vector<core::Amf> sent;
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<GUIBagBoostWindow> window;
};

TEST_F(BagBoostWindowTest, WithoutABoostItemOnlyTheShortText) {
    // Template 0 in the settings means that there is no boost, so no cell and no buttons are made.
    makeScreen(0, false);
    gui->openBagBoostWindow(5);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getText(), "РЮКЗАК ПЕРЕПОЛНЕН");
    EXPECT_EQ(window->getText()->getText(), "Разгрузите рюкзак, выложив ненужные вещи.");
    EXPECT_FALSE(window->getItemCell());
    EXPECT_FALSE(window->getBuyButton());
    EXPECT_FALSE(window->getUseButton());
}

TEST_F(BagBoostWindowTest, BuyingSwitchesToUseWithoutReopening) {
    makeScreen(kBoostTpl, true);
    gui->openBagBoostWindow(5);
    // Both buttons are created on opening, and the bag decides which one is visible. That is why
    // the switch below needs no reopening.
    ASSERT_TRUE(window->getBuyButton());
    EXPECT_TRUE(window->getBuyButton()->isVisible());
    EXPECT_FALSE(window->getUseButton()->isVisible());
    EXPECT_EQ(window->getItemCell()->getItemId(), kBoostTpl);

    // Cards are counted relative to this value, so the check holds however many were opened
    // before.
    const int cards = gui->getItemInfoCount();
    click(window->getBuyButton());
    ASSERT_EQ(gui->getItemInfoCount(), cards + 1);
    // any_cast throws if the stored type differs, so these lines check the types of the card's
    // parameters as well as their values.
    EXPECT_EQ(boost::any_cast<GUIItemInfoState>(gui->getLastItemInfo().at("state")), GUIItemInfoState::Buy);
    ASSERT_TRUE(gui->getItemInfo());
    EXPECT_EQ(gui->getItemInfo()->getState(), GUIItemInfoState::Buy);
    EXPECT_EQ(boost::any_cast<NpcItem>(gui->getLastItemInfo().at("npcItem")).m_fields.getInt(0), 50);
    EXPECT_EQ(boost::any_cast<int>(gui->getLastItemInfo().at("itemTplId")), kBoostTpl);

    // The bag changes first and the event follows. The event carries just the template id, so the
    // window has to find the item in the bag itself.
    giveBoost();
    post(BusEvent::kBagItemChanged, {{"itemTplId", kBoostTpl}});
    EXPECT_TRUE(window->isOpen());
    EXPECT_FALSE(window->getBuyButton()->isVisible());
    EXPECT_TRUE(window->getUseButton()->isVisible());
}

TEST_F(BagBoostWindowTest, ASuccessfulUseClosesAndRunsTheActionOnce) {
    makeScreen(kBoostTpl, true);
    giveBoost();
    gui->openBagBoostWindow(5);
    click(window->getUseButton());
    ASSERT_EQ(commands(), (std::vector<std::string>{"useItem b1 bag"}));
    const int seq = window->getUseSeq();

    // Off by one from the window's own number, so it stands for a reply to some other command.
    post(BusEvent::kUseItemReply, {{"seq", seq + 1}, {"status", true}});
    EXPECT_TRUE(window->isOpen()) << "another command's reply";
    post(BusEvent::kUseItemReply, {{"seq", seq}, {"status", false}});
    EXPECT_TRUE(window->isOpen()) << "a failed use";
    // The number matches, but the failed reply has already ended the wait, so a late success for
    // the same use changes nothing.
    post(BusEvent::kUseItemReply, {{"seq", seq}, {"status", true}});
    EXPECT_TRUE(window->isOpen()) << "deaf to 207 after the failure";

    // A second click sends a new command and starts a new wait, whose number is read afresh for
    // the reply.
    click(window->getUseButton());
    post(BusEvent::kUseItemReply, {{"seq", window->getUseSeq()}, {"status", true}});
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(commands(), (std::vector<std::string>{"useItem b1 bag", "useItem b1 bag", "processLink 5"}));
    // One more success after closing must not send the link command a second time: two uses and
    // one link make three.
    post(BusEvent::kUseItemReply, {{"seq", seq}, {"status", true}});
    EXPECT_EQ(sent.size(), 3u) << "exactly once";
}

TEST_F(BagBoostWindowTest, WithoutAnOfferBuyingDoesNothingAndChangingLocationCloses) {
    makeScreen(kBoostTpl, false);
    gui->openBagBoostWindow(5);
    const int cards = gui->getItemInfoCount();
    // Both the button and the item cell are clicked, and with no offer in the store neither opens
    // a card.
    click(window->getBuyButton());
    click(window->getItemCell());
    EXPECT_EQ(gui->getItemInfoCount(), cards);
    post(BusEvent::kAreaChanged, {{"areaId", 3}});
    EXPECT_FALSE(window->isOpen());

    // Opened again because the change of area has closed it; declining has to close it too,
    // without a command.
    gui->openBagBoostWindow(5);
    click(window->getDeclineButton());
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(sent.empty());
}

}  // namespace
