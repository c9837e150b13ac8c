/*
 * Drives one GUIEnchants window through its public methods and widget events, and checks its tabs,
 * bag grid, pending metas, commands and alerts. A test puts items in the bag, opens the window on
 * one of them, and then either places metas with insertMeta or asks to remove them. Pending metas
 * leave by applying, resetting or taking them out, while an installed one needs a confirmed
 * question and enough game money. Closing drops the window's content, which lets a test reopen the
 * same window for its next case.
 */
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/spellbook/enchants/GUIUpgradePage.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "modules/spellbook/enchants/tests/EnchantWindowTestSupport.h"

namespace {

using qm::test::EnchantWindowTest;
using qm::test::object;

class EnchantWindow : public EnchantWindowTest {
protected:
    void SetUp() override {
        EnchantWindowTest::SetUp();
        window = make<GUIEnchants>();
        gui->addChild(window, 10.f, 0);
    }
    // The window leaves the screen and is released while the toolkit and the tables are still
    // there; the base TearDown takes those away afterwards.
    void TearDown() override {
        gui->removeChild(std::shared_ptr<GUIWidget>(window), true);
        window.reset();
        EnchantWindowTest::TearDown();
    }
    // The flush delivers what opening has queued, so checks can follow directly.
    void openOn(const ItemData& item) {
        window->openForItem(item);
        flush();
    }
    // Gives -1 when the button has no background. No expected opacity equals that, so the check
    // fails instead of dereferencing null.
    static int frameOpacity(const GUIFrameButton& button) {
        auto background = button.getBackground();
        return background ? background->getOpacity() : -1;
    }
    // Rows are counted from 1, as in confirmRemoveMeta, but the pending record keeps them under 0
    // and 1: pendingRow(1) reads entry 0.
    AmfMap<int> pendingRow(int row) const { return socketMapOf(window->getPending(), row == 1 ? 0 : 1); }

    std::shared_ptr<GUIEnchants> window;
};

TEST_F(EnchantWindow, TheTabsFollowTheItemsSocketsAndUpgrades) {
    // The ring gets no upgrade, and the sword's only one is reserved for administrators. The
    // sword's upgrade tab thus depends on the player's flag alone.
    setUpgrades({{1, kHelmet, 1, 30}, {2, kShield, 1, 30}, {3, kSword, 1, 0, kGame, true}}, {});
    struct Case {
        const char* name;
        int itemTplId;
        bool admin;
        bool upgradeTab, enchantTab;
    } cases[] = {
        {"no sockets, no upgrades", kRing, false, false, false},
        {"a missing template", 777, false, false, false},
        {"upgrades only", kShield, false, true, false},
        {"sockets and upgrades", kHelmet, false, true, true},
        {"sockets and an administrator's upgrade, another player", kSword, false, false, true},
        {"sockets and an administrator's upgrade, an administrator", kSword, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before opening, because the tabs are checked as they stand right after it.
        user()->getData().m_admin = c.admin;
        openOn(own("i" + std::to_string(c.itemTplId), c.itemTplId));
        ASSERT_TRUE(window->getSheet());
        // The two flags add up to the page count: 2 for the helmet, 1 for the shield, 0 for the
        // ring. Even with no page the sheet itself exists.
        EXPECT_EQ(window->getSheet()->getPageCount(), int(c.upgradeTab) + int(c.enchantTab));
        EXPECT_EQ(window->getUpgradePage() != nullptr, c.upgradeTab);
        EXPECT_EQ(window->getMainPage() != nullptr, c.enchantTab);
        EXPECT_EQ(window->getBagCells() != nullptr, c.enchantTab);
        EXPECT_EQ(window->getLeftPanel() != nullptr, c.enchantTab);
        if (c.upgradeTab && c.enchantTab) {
            EXPECT_EQ(window->getSheet()->getPage(0), window->getUpgradePage()) << "the upgrade tab first";
            EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getUpgradePage());
        }
        window->close();
        EXPECT_FALSE(window->getSheet());
    }
}

TEST_F(EnchantWindow, TheHelpTopicFollowsTheTabShown) {
    openOn(own("h1", kHelmet));
    EXPECT_EQ(window->getName(), "enchants");
    // The helmet has both tabs and opens on the upgrade one, so that topic comes first.
    EXPECT_EQ(window->getHelpTopic(), "window_upgrade_item");
    window->getSheet()->selectPage(window->getMainPage());
    window->getSheet()->showCurrentPage();
    // Delivers what the change of page has queued before the topic is read again.
    flush();
    EXPECT_EQ(window->getHelpTopic(), "window_enchant_item");
    auto caption = std::dynamic_pointer_cast<GUILabel>(window->getSheet()->getCaption()->getChildAt(0));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getText(), "Улучшение предмета");

    // Topics of other windows, or without two strings, change nothing; closed, none is heard.
    const auto topic = [](EventParams params) { post(BusEvent::kWindowHelpTopic, params); };
    topic({{"window", std::string("store")}, {"state", std::string("x")}});
    topic({{"window", std::string("enchants")}});
    // Here the state is present but is a number, which is ignored just like a missing one.
    topic({{"window", std::string("enchants")}, {"state", 5}});
    EXPECT_EQ(window->getHelpTopic(), "window_enchant_item");
    window->close();
    // This topic names the right window and has two strings, so an open window would take it. That
    // it changes nothing shows the closed window has stopped listening.
    topic({{"window", std::string("enchants")}, {"state", std::string("later")}});
    EXPECT_EQ(window->getHelpTopic(), "window_enchant_item");
}

TEST_F(EnchantWindow, TheBagGridTakesTheTileSizeAndListsTheFittingMetas) {
    own("m1", kRubyMeta, 2);
    own("m2", kTopazMeta, 1);
    // The ore fits no socket, so it is in the bag but must stay out of the grid.
    own("o1", kOre, 2);
    openOn(own("h1", kHelmet));
    auto cells = window->getBagCells();
    ASSERT_TRUE(cells);
    // Collected in a set so that the comparison does not depend on the order of the cells.
    std::set<std::string> listed;
    for (const ItemData& item : cells->getItems()) listed.insert(item.getId());
    EXPECT_EQ(listed, (std::set<std::string>{"m1", "m2"}));
    // The left column stands left of the bag column.
    EXPECT_LT(window->getLeftColumn()->getPosition().x, window->getBagColumn()->getPosition().x);
    // Tiles across the column's inner width, at least one row.
    const int tileWidth = GUISprite::create("static/data/gui/bagtile.png")->getWidth();
    ASSERT_GT(tileWidth, 0);
    // The division drops the remainder: an inner width of 400 with tiles 64 wide would give 6
    // columns and leave 16 unused.
    EXPECT_EQ(window->getGridColumns(), window->getBagColumn()->getInnerWidth() / tileWidth);
    EXPECT_GE(window->getGridRows(), 1);
    // Empty cells count as well. The grid is filled to columns times rows although only two metas
    // are listed.
    EXPECT_EQ(cells->getChildCount(), window->getGridColumns() * window->getGridRows());
    EXPECT_LE(cells->getWidth(), window->getBagColumn()->getInnerWidth());
    window->close();

    // A tile picture that cannot be loaded: 6 columns of 5 rows.
    cocos2d::CCSpriteFrameCache::purge();
    openOn(own("h1", kHelmet));
    ASSERT_TRUE(window->getBagCells());
    EXPECT_EQ(window->getGridColumns(), 6);
    EXPECT_EQ(window->getGridRows(), 5);
    EXPECT_EQ(window->getBagCells()->getChildCount(), 30);
}

TEST_F(EnchantWindow, ApplyAndResetAreDimmedWhileNothingIsPending) {
    own("m1", kRubyMeta, 1);
    openOn(own("h1", kHelmet));
    // Checks both buttons for one state. Dimmed means not interactive and an opacity of 128, about
    // half of the full 255.
    const auto dimmed = [this](bool expected) {
        for (const auto& button : {window->getApplyButton(), window->getResetButton()}) {
            ASSERT_TRUE(button);
            EXPECT_EQ(button->isInteractive(), !expected);
            EXPECT_EQ(frameOpacity(*button), expected ? 128 : 255);
            // The caption dims with the face.
            int captions = 0;
            // Held in a std::function because the lambda calls itself to go down through the
            // nested nodes.
            std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& node) {
                for (const auto& child : node.getChildren()) {
                    if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) {
                        EXPECT_EQ(label->getOpacity(), expected ? 128 : 255);
                        ++captions;
                    }
                    walk(*child);
                }
            };
            walk(*button);
            // Without this count the opacity check inside the walk would pass unnoticed on a
            // button where no label is found.
            EXPECT_EQ(captions, 1);
        }
    };
    dimmed(true);
    window->insertMeta(kRubyMeta);
    EXPECT_EQ(pendingRow(1).at("ruby"), kRubyMeta);
    dimmed(false);
    // Taken out again, the entry stays with 0 and counts as nothing pending.
    window->confirmRemoveMeta(kRubyMeta, true, 1);
    EXPECT_TRUE(alerts.empty()) << "a pending meta leaves without asking";
    // The at call throws when the key is missing, so this also proves that the entry is kept and
    // only its value went to 0.
    EXPECT_EQ(pendingRow(1).at("ruby"), 0);
    dimmed(true);

    // "Сбросить" empties the pending record.
    window->insertMeta(kRubyMeta);
    // The click is handed straight to the window's handler, with the button as its sender, so no
    // touch has to be simulated.
    window->onWidgetEvent(window->getResetButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(window->getPending().empty());
    dimmed(true);

    // A template that is no meta (or none at all) places nothing.
    window->insertMeta(kOre);
    window->insertMeta(777);
    dimmed(true);
    // Placing, taking out and resetting pending metas are local to the window; none of them has
    // sent a command.
    EXPECT_TRUE(sent.empty());
}

// For the sword, the ruby socket of the first set already holds 9160, so the inserted ruby goes to
// the second set: "enchants" is sent empty and "enchants2" as [9160]. The helmet has one set, so
// its command must not carry the "enchants2" key.
TEST_F(EnchantWindow, ApplyingSendsEachSetsPendingMetasAndEmptiesThePendingRecord) {
    struct Case {
        const char* name;
        int itemTplId;
        std::map<std::string, int> installed;
        std::vector<int> enchants, enchants2;
        bool hasSecond;
    } cases[] = {
        {"a helmet", kHelmet, {}, {kRubyMeta}, {}, false},
        {"a sword with its first ruby installed", kSword, {{"ruby", kRubyMeta}}, {}, {kRubyMeta}, true},
    };
    // One stack of two rubies serves both cases; the recorded command does not take any from the
    // bag.
    own("m1", kRubyMeta, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, so it is emptied to make the count of one command hold
        // for each of them.
        sent.clear();
        openOn(own("x1", c.itemTplId, 1, c.installed));
        window->insertMeta(kRubyMeta);
        window->onWidgetEvent(window->getApplyButton().get(), 0, GUIWidget::kUiClicked, {});
        const auto commands = sentNamed("enchantItem");
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].get("itemId").toString(), "x1");
        EXPECT_EQ(ints(commands[0].get("enchants")), c.enchants);
        EXPECT_EQ(commands[0].hasKey("enchants2"), c.hasSecond);
        if (c.hasSecond) EXPECT_EQ(ints(commands[0].get("enchants2")), c.enchants2);
        EXPECT_TRUE(window->getPending().empty());
        EXPECT_FALSE(window->getApplyButton()->isInteractive());
        // Nothing pending: nothing more is sent.
        window->applyMetas();
        // The count is still 1 after the second call, since the first one emptied the pending
        // record.
        EXPECT_EQ(sentNamed("enchantItem").size(), 1u);
        window->close();
    }
}

// The fee is the meta's price times the refund rate, 40 * 0.5 = 20. The question is only recorded
// here, so the test calls removeMeta itself to stand for the answer "Да".
TEST_F(EnchantWindow, RemovingAnInstalledMetaAsksForTheFeeAndChecksTheGameMoney) {
    openOn(own("h1", kHelmet, 1, {{"ruby", kRubyMeta}}));
    // The false says the meta is installed and not merely pending, which is why a question is
    // asked; the 1 is its row.
    window->confirmRemoveMeta(kRubyMeta, false, 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Удаление меты");
    EXPECT_EQ(alerts[0].text, "Вы уверены, что хотите удалить мету? Стоимость удаления {money 20}.");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Да");
    EXPECT_EQ(alerts[0].buttons.front().style, "Green");
    EXPECT_EQ(alerts[0].buttons.front().tag, GUIEnchants::kRemoveMetaTag);
    EXPECT_EQ(alerts[0].buttons.back().text, "Нет");
    EXPECT_EQ(alerts[0].buttons.back().style, "Red");
    EXPECT_EQ(alerts[0].buttons.back().tag, 0);

    // One short of the fee of 20. The plentiful real money must not make up for it.
    user()->getData().m_money = 19;
    user()->getData().m_real = 1000;
    window->removeMeta();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Удаление меты");
    EXPECT_EQ(alerts[1].text,
              "Недостаточно денег для удаления меты. Воспользуйтесь банком для пополнения своего счета.");
    EXPECT_TRUE(alerts[1].buttons.empty());
    EXPECT_TRUE(sent.empty());

    // Exactly the fee is enough. No new question is asked before the second attempt, so the
    // refused removal must still be remembered.
    user()->getData().m_money = 20;
    window->removeMeta();
    const auto commands = sentNamed("removeEnchant");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].get("itemId").toString(), "h1");
    EXPECT_EQ(commands[0].get("row").toInt(), 1);
    EXPECT_EQ(commands[0].get("enchantSlot").toString(), "ruby");
}

TEST_F(EnchantWindow, AFeeTruncatedToZeroStillAsks) {
    // 40 * 0.01 = 0.4, which is cut to a fee of 0. The question still has to appear, and a player
    // with no money can pay it.
    setRefundRate(0.01);
    openOn(own("h1", kHelmet, 1, {{"ruby", kRubyMeta}}));
    window->confirmRemoveMeta(kRubyMeta, false, 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Вы уверены, что хотите удалить мету? Стоимость удаления {money 0}.");
    user()->getData().m_money = 0;
    window->removeMeta();
    EXPECT_EQ(sentNamed("removeEnchant").size(), 1u);
}

TEST_F(EnchantWindow, ABagEventBetweenTheQuestionAndTheAnswerForgetsTheRemoval) {
    own("m1", kTopazMeta, 1);
    // The item has a ruby installed and gets a topaz as pending, so the test can tell the
    // forgotten removal from the pending metas that must survive.
    openOn(own("h1", kHelmet, 1, {{"ruby", kRubyMeta}}));
    window->insertMeta(kTopazMeta);
    window->confirmRemoveMeta(kRubyMeta, false, 1);
    EXPECT_EQ(window->getRemovalMeta(), kRubyMeta);
    // The changed item is an ore that has nothing to do with the removal. Any such bag change is
    // enough to drop the remembered meta, yet the window stays open because its own item is still
    // there.
    own("o1", kOre, 1);
    post(BusEvent::kBagItemChanged, {{"itemId", std::string("o1")}});
    EXPECT_EQ(window->getRemovalMeta(), 0);
    EXPECT_EQ(pendingRow(1).at("topaz"), kTopazMeta) << "the pending metas stay";
    // With the remembered meta back at 0, a late "Да" sends nothing.
    window->removeMeta();
    EXPECT_TRUE(sentNamed("removeEnchant").empty());
    EXPECT_TRUE(window->isOpen());
}

TEST_F(EnchantWindow, TheItemLeavingTheBagClosesTheWindow) {
    // Each of the three events has to lead to the same check of the bag, so the window is reopened
    // for every one.
    for (int event : {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped}) {
        SCOPED_TRACE(event);
        openOn(own("h1", kHelmet));
        // Sent while the helmet is still in the bag, this shows that the event alone closes
        // nothing; the missing item does.
        post(BusEvent::kUserInfoApplied);
        EXPECT_TRUE(window->isOpen());
        user()->getBag().removeItem("h1");
        post(event, {{"itemId", std::string("h1")}});
        EXPECT_FALSE(window->isOpen());
        EXPECT_FALSE(window->getSheet()) << "closing drops the content";
    }
    // Closed, a bag event does nothing.
    post(BusEvent::kBagItemChanged, {{"itemId", std::string("x")}});
    EXPECT_FALSE(window->isOpen());
}

TEST_F(EnchantWindow, ABagCellsClickOpensTheMetasCardAndTheBestButtonFollowsSurvivalMode) {
    own("m1", kRubyMeta, 1);
    openOn(own("h1", kHelmet));
    auto cell = window->getBagCells()->getCellAt(0);
    ASSERT_TRUE(cell);
    // The cell reports the template id 9160 and not the bag id "m1". With a single fitting meta in
    // the bag it is found in cell 0.
    ASSERT_EQ(cell->getItemId(), kRubyMeta);
    window->onWidgetEvent(cell.get(), MainGUI::kItemCellEventId, GUIWidget::kUiClicked, {});
    // The main screen keeps the parameters of the last item card it was asked for, which is how
    // the click's result can be read.
    const EventParams& card = gui->getLastItemInfo();
    EXPECT_EQ(getParam<std::string>(card, "place", ""), "enchant_bag");
    EXPECT_EQ(getParam<int>(card, "itemTplId", 0), kRubyMeta);
    EXPECT_TRUE(window->getBestButton());
    window->close();

    // Settings are replaced as a whole, so the refund rate is repeated next to the survival flag.
    // The window is opened again afterwards so that its content is built under the new setting.
    store(&World::setSettings, Settings(object({{"removeEnchantRefundRate", 0.5}, {"survival", 1}})));
    openOn(own("h1", kHelmet));
    EXPECT_FALSE(window->getBestButton());
    // Only the button goes away in this mode; the line of text that goes with it remains in the
    // left column.
    EXPECT_TRUE(hasLabel(*window->getLeftColumn(), "Не знаете что выбрать?"));
}

}  // namespace
