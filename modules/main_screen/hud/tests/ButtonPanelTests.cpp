// The main menu's button column: its buttons, titles, badges, task pointers, access checks and
// place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/SpellUpgrade.h"
#include "modules/main_screen/hud/tests/HudFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/GoalVO.h"

namespace qm::test {
namespace {

/// A shell whose launch language is set (the CJK check reads it).
class LanguageShell : public Platform::Shell {
public:
    explicit LanguageShell(std::string language) : m_language(std::move(language)) {}
    std::string& launchToken() override { return m_token; }
    const std::string& launchLanguage() const override { return m_language; }
    void setCursor(int) override {}
    void requestQuit() override {}

private:
    std::string m_token;
    std::string m_language;
};

class ButtonPanelTest : public HudTest {
protected:
    void TearDown() override {
        setSpellUpgradeAnswer(nullptr);
        HudTest::TearDown();
    }
    /// The buttons from the top of the column down.
    std::vector<std::shared_ptr<GUIButtonPanelItem>> column() const {
        std::vector<std::shared_ptr<GUIButtonPanelItem>> items;
        for (int i = 0; i < buttons->getItemCount(); ++i)
            if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(buttons->getItemAt(i)))
                items.push_back(item);
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a->getBottom() > b->getBottom(); });
        return items;
    }
    /// The target with the sub-type and status.
    static TargetObjectVO target(const std::string& subType, const std::string& status) {
        TargetObjectVO t;
        t.setSubType(subType);
        t.setStatus(status);
        return t;
    }
};

TEST_F(ButtonPanelTest, TheColumnHoldsTheFifteenButtonsInOrderWithTheirNamesTitlesAndIcons) {
    const std::vector<std::string> modules = {"auction",  "map",      "reputations", "collections",
                                              "taskslog", "book",     "professions", "achievements",
                                              "clans",    "forum",    "profile",     "ratings",
                                              "settings", "helpInfo", "exit"};
    const auto items = column();
    ASSERT_EQ(items.size(), modules.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        EXPECT_EQ(item->getModuleName(), modules[i]);
        EXPECT_EQ(item->getButtonFrame()->getName(), "button_" + modules[i]);
        ASSERT_TRUE(item->getTitleLabel()) << modules[i];
        // The title lies under the button.
        EXPECT_LT(item->getTitleLabel()->getBottom(), item->getButtonFrame()->getBottom()) << modules[i];
        EXPECT_FALSE(item->getPointer()->isVisible());
    }
    EXPECT_EQ(items[1]->getTitle(), "Карта");
    EXPECT_EQ(items[1]->getIconSprite()->getPath(), "static/data/gui/main_menu/iconMap.png");
    EXPECT_EQ(items[13]->getIconSprite()->getPath(), "static/data/gui/tutorial/tutorialHero.png");
    EXPECT_FALSE(items[14]->getIconSprite());
    // A button of the world's column is found by its widget name.
    EXPECT_TRUE(gui->findChildByName("button_exit", true, false));
    // The column is as wide as its buttons and starts at its first button.
    EXPECT_EQ(buttons->getWidth(),
              buttons->getContent()->getWidth() + buttons->getPaddingLeft() + buttons->getPaddingRight());
}

TEST_F(ButtonPanelTest, TheTitleOverlapsTheButtonBySixScaledUnitsExceptInCjkLanguages) {
    auto item =
        GUIButtonPanelItem::create("static/data/gui/main_menu/buttonBack.png", "", "Карта", "map", 1.f);
    EXPECT_EQ(item->getSpacing(), static_cast<int>(scaleToScreen(-6.f)));
    EXPECT_LT(item->getSpacing(), 0);
    LanguageShell korean("ko");
    Platform::setShell(&korean);
    auto cjk =
        GUIButtonPanelItem::create("static/data/gui/main_menu/buttonBack.png", "", "Карта", "map", 1.f);
    Platform::setShell(nullptr);
    EXPECT_EQ(cjk->getSpacing(), 0);
}

TEST_F(ButtonPanelTest, MapCountsMakeAndRemoveTheBadges) {
    auto map = buttons->findButton("map");
    ASSERT_TRUE(map);
    map->setRedCount(3);
    ASSERT_TRUE(map->getRedBadge());
    EXPECT_EQ(map->getRedCountLabel()->getText(), "3");
    map->setGreenCount(2);
    ASSERT_TRUE(map->getGreenBadge());
    const auto firstLabel = map->getRedCountLabel();
    for (int gone : {0, -4}) {
        map->setRedCount(5);
        map->setRedCount(gone);
        EXPECT_FALSE(map->getRedBadge()) << gone;
        EXPECT_FALSE(map->getRedCountLabel()) << gone;
    }
    map->setRedCount(7);
    ASSERT_TRUE(map->getRedCountLabel());
    EXPECT_NE(map->getRedCountLabel(), firstLabel);
    EXPECT_EQ(map->getRedCountLabel()->getText(), "7");
    EXPECT_TRUE(map->getGreenBadge());
    map->setGreenCount(0);
    EXPECT_FALSE(map->getGreenBadge());

    // The map button counts again on its events; with nothing on the maps both badges go.
    map->setRedCount(4);
    map->setGreenCount(4);
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
    flush();
    EXPECT_FALSE(map->getRedBadge());
    EXPECT_FALSE(map->getGreenBadge());
}

TEST_F(ButtonPanelTest, TaskSubTypesLeadToTheirButtons) {
    struct Case {
        const char* subType;
        const char* module;  // null: no button shows the pointer
    };
    const Case cases[] = {{"craftItem", "professions"},   {"selectFarmProfession", "professions"},
                          {"buyInAuction", "auction"},    {"createLot", "auction"},
                          {"collectItem", "collections"}, {"learnSpell", "book"},
                          {"buyInStore", nullptr},        {"killBot", nullptr}};
    for (const Case& c : cases) {
        buttons->clearFollowIcons();
        buttons->setFocusIndex(3);
        buttons->showTargetFor(c.subType, "mouse");
        int shown = 0;
        for (const auto& item : column()) {
            if (!item->getPointer()->isVisible()) continue;
            ++shown;
            EXPECT_EQ(item->getModuleName(), c.module ? c.module : "") << c.subType;
            EXPECT_EQ(item->getFollowIcon(), "mouse");
            EXPECT_TRUE(item->getPointer()->isAnimating());
        }
        EXPECT_EQ(shown, c.module ? 1 : 0) << c.subType;
        // The focus is the shown button's, else reset.
        const auto focused = buttons->getItemAt(buttons->getFocusIndex());
        if (c.module) {
            ASSERT_TRUE(focused) << c.subType;
            EXPECT_EQ(std::dynamic_pointer_cast<GUIButtonPanelItem>(focused)->getModuleName(), c.module);
        } else {
            EXPECT_EQ(buttons->getFocusIndex(), -1) << c.subType;
        }
    }
    // A goal's targets in order; the second one to a module wins; clearing hides every pointer.
    GoalVO goal;
    goal.setInterfaceTargets(
        {target("craftItem", "mouse"), target("selectFarmProfession", "hammer"), target("learnSpell", "")});
    buttons->clearFollowIcons();
    buttons->showTaskTargets(goal);
    EXPECT_EQ(buttons->findButton("professions")->getFollowIcon(), "hammer");
    EXPECT_EQ(buttons->findButton("book")->getFollowIcon(), "mouse");
    buttons->clearFollowIcons();
    for (const auto& item : column()) {
        EXPECT_FALSE(item->getPointer()->isVisible());
        EXPECT_FALSE(item->getPointer()->isAnimating());
    }
}

TEST_F(ButtonPanelTest, ARefusedModuleOpensNothingAndTheAlertCarriesTheButtonsTitle) {
    // "auction" is refused below its "menuButtons" level.
    AmfMap<MenuButton> menu;
    menu["auction"].m_fields.setInt(3, 50);
    World::getInstance()->setMenuButtons(std::move(menu));
    BusRecorder opened({BusEvent::kOpenModule});
    auto auction = buttons->findButton("auction");
    ASSERT_TRUE(auction);
    auction->onWidgetEvent(auction->getButtonFrame().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    EXPECT_EQ(opened.count(BusEvent::kOpenModule), 0u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Аукцион");
    // Greyed after the next access check.
    buttons->updateAccess();
    EXPECT_FALSE(auction->getBackSprite()->isInteractive());

    // An open module: the click (from the button or its pointer) opens it.
    auto map = buttons->findButton("map");
    map->onWidgetEvent(map->getPointer().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    ASSERT_EQ(opened.count(BusEvent::kOpenModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(opened.of(BusEvent::kOpenModule)[0].at("module")), "map");
    EXPECT_TRUE(map->getBackSprite()->isInteractive());
    World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
}

TEST_F(ButtonPanelTest, TheStoreButtonsRefusalShowsNothing) {
    AmfMap<MenuButton> menu;
    menu["store"].m_fields.setInt(3, 50);
    World::getInstance()->setMenuButtons(std::move(menu));
    BusRecorder opened({BusEvent::kOpenModule});
    auto shop = bottom->getShopButton();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getModuleName(), "store");
    EXPECT_FALSE(shop->getTitleLabel());
    shop->onWidgetEvent(shop->getButtonFrame().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    EXPECT_EQ(opened.count(BusEvent::kOpenModule), 0u);
    EXPECT_TRUE(alerts.empty());
    World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
}

TEST_F(ButtonPanelTest, TheBookBadgeFollowsTheLearnableSpellAndGoesWhenNoneIsLeft) {
    auto book = buttons->findButton("book");
    ASSERT_TRUE(book);
    bool learnable = true;
    setSpellUpgradeAnswer([&learnable] { return learnable; });
    for (int id : {BusEvent::kLevelChanged, BusEvent::kAttrsChanged, BusEvent::kBookChanged}) {
        learnable = true;
        Model::getInstance()->post(id, {{"level", 5}, {"levelUp", true}});
        flush();
        ASSERT_TRUE(book->getRedBadgeIcon()) << id;
        learnable = false;
        Model::getInstance()->post(id, {{"level", 5}, {"levelUp", true}});
        flush();
        EXPECT_FALSE(book->getRedBadge()) << id;
    }
    // Without access to the book there is no sign either.
    AmfMap<MenuButton> menu;
    menu["book"].m_fields.setInt(3, 50);
    World::getInstance()->setMenuButtons(std::move(menu));
    learnable = true;
    Model::getInstance()->post(BusEvent::kBookChanged, {});
    flush();
    EXPECT_FALSE(book->getRedBadge());
    World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
}

TEST_F(ButtonPanelTest, ThePlaceFollowsTheBottomHudAndTheScrollPositionSurvivesAHeightChange) {
    const int s40 = static_cast<int>(scaleToScreen(40.f));
    // The bottom HUD settles (the links bar made after the column has its own height): the
    // column stands on the bottom panel, as high as the screen leaves above the bottom HUD.
    Model::getInstance()->post(BusEvent::kBottomHudHeight, {{"height", 0}});
    flush();
    EXPECT_EQ(buttons->getBottom(), s40 + gui->getBottomHudHeight(false, true));
    EXPECT_EQ(buttons->getRight(), gui->getWidth());
    EXPECT_EQ(buttons->getHeight(), gui->getHeight() - gui->getBottomHudHeight(true, true) - gui->getTopPanelHeight(false));
    const int settledTop = buttons->getBottom() + buttons->getHeight();

    // A short column scrolls; its offset is kept when the bottom HUD grows.
    buttons->setSize(buttons->getWidth(), buttons->getContent()->getHeight() / 2);
    buttons->scrollToStart();
    EXPECT_EQ(buttons->getOffset(), 0);
    const auto first = column().front();
    EXPECT_EQ(first->getModuleName(), "auction");
    // At the start the first button's top is the inner top.
    EXPECT_EQ(buttons->getContent()->getBottom() + first->getBottom() + first->getHeight(),
              buttons->getHeight() - buttons->getPaddingTop());
    buttons->setOffset(40);
    const int offset = buttons->getOffset();
    ASSERT_GT(offset, 0);
    bottom->setSize(bottom->getWidth(), bottom->getHeight() + 200);
    Model::getInstance()->post(BusEvent::kBottomHudHeight, {{"height", 200}});
    flush();
    EXPECT_EQ(buttons->getBottom(), s40 + gui->getBottomHudHeight(false, true));
    // The top edge stays: a taller bottom HUD (an open chat, the fight's panels) does not lift the
    // first button under the money panel.
    EXPECT_EQ(buttons->getBottom() + buttons->getHeight(), settledTop) << "the top edge stays";
    EXPECT_EQ(buttons->getOffset(), offset);
}

}  // namespace
}  // namespace qm::test
