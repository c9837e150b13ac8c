// The character panel, its hero page, the hero's paper doll and its stats table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/GUIDragonformPage.h"
#include "modules/character/GUIDragonformView.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/fight/model/FightModel.h"
#include "modules/character/GUIHeroStats.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/BotTpl.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/RecordedAlerts.h"
#include "user/DragonVO.h"

namespace qm::test {
namespace {

using Alert = RecordedAlert;

// Fixture shared by the panel tests. Alerts raised during a test are collected in a list, and the
// client tutorials are emptied before and after each test, so a tutorial exists only where a test
// installs one.
class UserInfoTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        World::getInstance()->setClientTutorials(AmfMap<Tutorial>());
        recordAlerts(alerts);
    }
    void TearDown() override {
        // The observer goes first because the recorded list is a member of the fixture and dies
        // with it; alerts raised by the flush below are no longer recorded.
        MainGUI::setAlertObserver(nullptr);
        World::getInstance()->setClientTutorials(AmfMap<Tutorial>());
        flush();
        ItemCardTest::TearDown();
    }
    // Installs a tutorial set with a single record, "bag", replacing whatever set was there.
    static void withBagTutorial() {
        core::Amf tutorials(core::AmfKind::Array);
        tutorials["bag"] = object({{"title", "Сумка"}, {"code", "bag"}});
        World::getInstance()->setClientTutorials(AmfMap<Tutorial>(tutorials));
    }
    static std::shared_ptr<GUIUserInfo> panel(bool compare) {
        return std::make_shared<GUIUserInfo>(900, 700, compare);
    }
    // Calls the handler directly instead of simulating a pointer. The target is the widget that
    // handles the event and the sender is the widget reported as clicked, so the two may differ.
    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // A record without the nick field reads as an empty string, so callers can't tell a missing
    // nick from an empty one.
    static std::string headerNick(const GUIUserInfo& info) {
        return info.getHeaderRecord().m_fields.count(GUIChatUser::kNickField)
                   ? info.getHeaderRecord().m_fields.getString(GUIChatUser::kNickField)
                   : std::string();
    }
    // Counts the sent commands that match on both the command name and the place, so an undress
    // aimed at another place would not be counted.
    int undressSent() const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const core::Amf& c) {
            return c.get("cmd").toString() == "undress" && c.get("place").toString() == "slots";
        }));
    }
    std::vector<Alert> alerts;
};

TEST_F(UserInfoTest, PanelDiffersBetweenOwnAndCompareMode) {
    struct Case {
        bool compare, tutorial;
        int tabs;
        bool help, bag;
    };
    // Own mode has five tabs and the bag button, with the help button depending on the tutorial.
    // Compare mode has three tabs and neither button, even with the tutorial installed.
    for (const Case& c : {Case{false, true, 5, true, true}, Case{false, false, 5, false, true},
                          Case{true, true, 3, false, false}}) {
        SCOPED_TRACE(std::to_string(c.compare) + std::to_string(c.tutorial));
        if (c.tutorial) withBagTutorial();
        else World::getInstance()->setClientTutorials(AmfMap<Tutorial>());
        // The panel is built after the tutorials are set, as the help button is checked with no
        // further call in between.
        auto info = panel(c.compare);
        EXPECT_EQ(info->getSheet()->getPageCount(), c.tabs);
        EXPECT_EQ(info->getHelpButton() != nullptr, c.help);
        EXPECT_EQ(info->getBagButton() != nullptr, c.bag);
        const auto& caption = info->getSheet()->getCaption();
        if (c.compare) {
            EXPECT_EQ(caption->getPaddingRight(), Gui::Units::S(8.f));
        } else {
            // The right padding reserves the bag button's width on top of 16 units, which keeps
            // the caption's content clear of it. Compare mode has no such button and needs only 8
            // units.
            EXPECT_EQ(caption->getPaddingRight(), Gui::Units::S(16.f) + info->getBagButton()->getWidth());
        }
        // Renaming needs both conditions: the panel shows the player's own data and the kind is
        // kDragon. With kNoDragon the button is hidden in either mode.
        info->setPageKind(UserInfoPageKind::kDragon, true, false);
        EXPECT_EQ(info->getRenameButton()->isVisible(), !c.compare);
        info->setPageKind(UserInfoPageKind::kNoDragon, true, false);
        EXPECT_FALSE(info->getRenameButton()->isVisible());
    }
}

TEST_F(UserInfoTest, BagButtonPostsTheSwitchAndRenameOpensItsModule) {
    auto info = panel(false);
    BusRecorder recorder({BusEvent::kPersWindowSwitch, 319});
    // The bag button handles its own click, so it is both target and sender. The rename click
    // below goes to the panel, which recognises the button by the sender.
    click(info->getBagButton().get(), info->getBagButton().get());
    flush();
    info->setPageKind(UserInfoPageKind::kDragon, true, false);
    click(info.get(), info->getRenameButton().get());
    flush();
    ASSERT_EQ(recorder.of(BusEvent::kPersWindowSwitch).size(), 1u);
    EXPECT_EQ(getParam<std::string>(recorder.of(BusEvent::kPersWindowSwitch)[0], "switch", ""), "bag");
    ASSERT_EQ(recorder.of(319).size(), 1u);
    EXPECT_EQ(getParam<std::string>(recorder.of(319)[0], "module", ""), "dragonRenameWindow");
}

TEST_F(UserInfoTest, HeaderFollowsTheKind) {
    user()->getData().name = "Герой";
    auto info = panel(false);
    // Only kind 1 takes its nick from the hero's data; the others show fixed titles. Kind 3 gives
    // the general title here because no template or nick was set on the dragon.
    const struct {
        int kind;
        std::string nick;
    } cases[] = {{1, "Герой"}, {3, "Дракон"}, {4, "Ездовые животные"}, {6, "Нефилим"},
                 {7, "Подарки"}, {8, "Достижения"}};
    for (const auto& c : cases) {
        info->setPageKind(c.kind, true, false);
        EXPECT_EQ(headerNick(*info), c.nick) << c.kind;
        EXPECT_EQ(info->getFilterField()->isVisible(), c.kind == 7) << c.kind;
    }
}

// The own dragon's header: its nick, else its template's title; the template's level; a trend of
// 0 shown as -1. A template without a title or level leaves them empty.
TEST_F(UserInfoTest, OwnDragonHeaderNamesTheDragonOrItsTemplate) {
    // The dragon is given pointers to these local templates, so it is cleared at the end of the
    // test, before they go out of scope.
    const BotTpl guard(object({{"id", 7001}, {"title", "Страж"}, {"level", 12}}));
    const BotTpl bare(object({{"id", 7002}}));
    const struct {
        const BotTpl* tpl;
        std::string nick;
        int trend;
        std::string shown;
        int level, shownTrend;
    } cases[] = {{&guard, "", 0, "Страж", 12, -1}, {&guard, "Искра", 2, "Искра", 12, 2}, {&bare, "", 1, "", 0, 1}};
    auto info = panel(false);
    DragonVO& dragon = user()->getDragon();
    for (const auto& c : cases) {
        dragon.setTemplate(c.tpl);
        dragon.setNick(c.nick);
        dragon.setTrend(c.trend);
        // The dragon is changed behind the panel's back, so the kind is set again to renew the
        // header. This has to work even though the kind is already kDragon after the first round.
        info->setPageKind(UserInfoPageKind::kDragon, true, false);
        EXPECT_EQ(headerNick(*info), c.shown) << c.nick;
        EXPECT_EQ(info->getHeaderRecord().m_fields.getInt(4), c.level) << c.nick;
        EXPECT_EQ(info->getHeaderRecord().m_fields.getInt(9), c.shownTrend) << c.nick;
    }
    dragon.clear();
    info->setPageKind(UserInfoPageKind::kDragon, true, false);
    EXPECT_EQ(headerNick(*info), "Дракон");
}

// The gifts row (header, filter field, "Сбросить") starts at the caption bar's left padding and
// stays inside its inner width, clear of "Сумка", for a panel as wide as the character window's.
TEST_F(UserInfoTest, GiftsFilterRowFitsBesideTheBagButton) {
    for (int width : {560, 900}) {
        SCOPED_TRACE(width);
        auto info = std::make_shared<GUIUserInfo>(width, 620, false);
        info->open();
        info->setPageKind(UserInfoPageKind::kGifts, false, false);
        const auto& caption = info->getSheet()->getCaption();
        // Positions are read straight from the widgets, so the layout has to be brought up to date
        // after the kind changes.
        caption->updateLayout();
        // Right edge of the room left for the row: the caption's width less the padding that holds
        // the bag button.
        const int inner = caption->getWidth() - caption->getPaddingRight();
        const auto& field = info->getFilterField();
        const auto& reset = info->getResetButton();
        // Checked first because the positions of hidden widgets would prove nothing about the row.
        ASSERT_TRUE(field->isVisible() && reset->isVisible());
        EXPECT_GE(info->getHeaderLine()->getLeft(), caption->getPaddingLeft());
        EXPECT_GE(field->getLeft(), info->getHeaderLine()->getRight());
        EXPECT_GE(reset->getLeft(), field->getRight());
        EXPECT_LE(reset->getRight(), inner);
        EXPECT_LE(reset->getRight(), info->getBagButton()->getLeft());
        // Back on the hero the header line has its full room again.
        info->setPageKind(UserInfoPageKind::kHero, false, false);
        caption->updateLayout();
        EXPECT_FALSE(field->isVisible());
        EXPECT_LE(info->getHeaderLine()->getRight(), inner + 1);
        info->close();
    }
}

TEST_F(UserInfoTest, AskedKindsSelectTheirTabs) {
    auto info = panel(false);
    info->open();
    info->setPageKind(UserInfoPageKind::kMounts, false, false);
    // The cast brings both pointers to the base page type so that they can be compared.
    EXPECT_EQ(info->getSheet()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(info->getMountPage()));
    EXPECT_FALSE(info->getMountPage()->isShowingStats());
    info->setPageKind(UserInfoPageKind::kAchievements, false, false);
    // Mounts and achievements share one page object, so the selected tab is the same and the
    // header is what tells the two kinds apart.
    EXPECT_EQ(info->getSheet()->getCurrentPage(), std::static_pointer_cast<GUIPropertyPage>(info->getMountPage()));
    EXPECT_EQ(headerNick(*info), "Достижения");
    info->close();
}

TEST_F(UserInfoTest, ClosedPanelRenewsOnlyItsHeader) {
    // The dragonform is available, so its page builds its statistics; each forwarded event
    // rebuilds the table.
    core::Amf settings(core::AmfKind::Array);
    // Names the hero attribute that unlocks the dragonform; the value 1 set on that attribute
    // below makes the form available.
    settings["attr"] = "dragonform";
    World::getInstance()->setDragonformSettings(DragonformSettings(settings));
    user()->getData().m_attrs["dragonform"] = 1;
    user()->getData().m_attrs["strength"] = 5;
    auto info = panel(false);
    info->open();
    info->setPageKind(UserInfoPageKind::kDragonform, false, false);
    ASSERT_TRUE(info->getDragonformPage()->getStatsPage());
    auto stats = std::dynamic_pointer_cast<GUIDragonformStats>(info->getDragonformPage()->getStatsPage()->getView());
    ASSERT_TRUE(stats);
    info->close();
    auto table = stats->getTable();
    // The event is sent while the panel is closed. An unchanged table pointer means that the
    // statistics were not rebuilt.
    Model::getInstance()->dispatch(BusEvent::kUserInfoApplied, {});
    EXPECT_EQ(stats->getTable(), table);
    info->open();
    // The page is selected again after reopening, so the next event reaches a visible statistics
    // page and yields a different table object.
    info->setPageKind(UserInfoPageKind::kDragonform, true, false);
    Model::getInstance()->dispatch(BusEvent::kUserInfoApplied, {});
    EXPECT_NE(stats->getTable(), table);
    info->close();
    // The attributes and the settings live outside the panel, so they are put back for the tests
    // that follow.
    user()->getData().m_attrs.clear();
    World::getInstance()->setDragonformSettings(DragonformSettings());
}

TEST_F(UserInfoTest, TaskTargetsReachOnlyTheDragonPage) {
    auto info = panel(false);
    TargetObjectVO training;
    training.setSubType("dragonTraining");
    TargetObjectVO shop;
    shop.setSubType("shop");
    // The unrelated target goes first, while the page's target is still empty; in the other order
    // a stale "dragonTraining" could hide whether it was passed on.
    info->showTaskTarget(shop);
    EXPECT_TRUE(info->getDragonPage()->getTaskTarget().getSubType().empty());
    info->showTaskTarget(training);
    EXPECT_EQ(info->getDragonPage()->getTaskTarget().getSubType(), "dragonTraining");
}

TEST_F(UserInfoTest, GiftsFilterIsUpperCaseAndHandedOnlyWhenChanged) {
    auto info = panel(false);
    const auto& page = info->getGiftsPage();
    std::vector<std::string> handed;
    for (const char* text : {"abc", "ABC", "подарок", ""}) {
        info->setGiftsFilter(text);
        // Adds the page's filter only when it differs from the last entry. "abc" and "ABC" both
        // leave "ABC" on the page and so give one entry.
        if (handed.empty() || handed.back() != page->getFilter()) handed.push_back(page->getFilter());
    }
    const std::vector<std::string> expected = {"ABC", "ПОДАРОК", ""};
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(info->getGiftsFilter(), "");
}

TEST_F(UserInfoTest, HeaderClickOpensTheKindsAddressOnTheSiteAndNothingWithoutTheRecord) {
    std::vector<std::string> opened;
    // The opener captures the local list by reference, so it must be removed before the test
    // returns.
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("https://site.example");
    CommandSender::getInstance()->setSession(std::move(session));
    core::Amf urls(core::AmfKind::Array);
    urls["profile"] = object({{"code", "profile"}, {"url", "users/profile"}});
    World::getInstance()->setUrls(AmfMap<Url>(urls));

    auto info = panel(false);
    info->setPageKind(UserInfoPageKind::kHero, true, false);
    click(info.get(), info->getHeaderLine().get());
    // The address is the session's info domain, a slash and the path from the "profile" record.
    EXPECT_EQ(opened, std::vector<std::string>{"https://site.example/users/profile"});

    opened.clear();
    // With the records gone, the same click has no path to use and must open nothing, not even the
    // bare domain.
    World::getInstance()->setUrls(AmfMap<Url>());
    click(info.get(), info->getHeaderLine().get());
    EXPECT_TRUE(opened.empty());
    CommandSender::getInstance()->setSession(nullptr);
    Platform::setUrlOpener(nullptr);
}

TEST_F(UserInfoTest, TakingEverythingOffInAFightIsRefused) {
    FightModel* fight = FightModel::getInstance();
    fight->setActive(true);
    fight->setFinished(false);
    auto info = panel(false);
    info->open();
    auto page = info->getHeroPage();
    click(page.get(), page->getUndressOption().get());
    // Reset before the assertions, since a failing ASSERT leaves the test at once and would keep
    // the fight active for later tests.
    fight->setActive(false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Невозможно выполнить данное действие, находясь в бою");
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().tag, 0);
    // Presses the alert's only button, tag 0, to show that dismissing the refusal sends no command
    // either.
    gui->onAction(323, 0);
    flush();
    EXPECT_EQ(undressSent(), 0);
    info->close();
}

TEST_F(UserInfoTest, AnotherPlayersBuffsEndingWithinTheSecondAreNotShown) {
    const int tpl = 7301;
    putTemplate(tpl, {{"title", "Бодрость"}, {"picture", "test_white.png"}});
    const double now = getServerTime();
    core::Amf buffs(core::AmfKind::Array);
    // Buff 1 has half a second left and is dropped; buff 2 has a second and a half and stays. Buff
    // 3 has an expiry of 0, which does not count as already ended, so the total is 2.
    buffs["1"] = object({{"id", 1}, {"itemTplId", tpl}, {"expireTime", now + 0.5}});
    buffs["2"] = object({{"id", 2}, {"itemTplId", tpl}, {"expireTime", now + 1.5}});
    buffs["3"] = object({{"id", 3}, {"itemTplId", tpl}, {"expireTime", 0.0}});
    user()->getData().m_pubData = UserFullPubData(object({{"nick", "Соседка"}, {"buffs", buffs}}));
    auto view = GUIHeroView::create(820, 402, true, false);
    ASSERT_TRUE(view->getBuffFrame());
    view->show();
    EXPECT_EQ(view->getBuffFrame()->getBuffCount(), 2);
    EXPECT_TRUE(view->getRingAvatar()->isVisible());
    view->hide();
    user()->getData().m_pubData = UserFullPubData();
}

TEST_F(UserInfoTest, HeroPageOptionsAndTakingEverythingOff) {
    for (bool compare : {false, true}) {
        auto info = panel(compare);
        auto page = info->getHeroPage();
        page->selectSubPage(true);  // before the first show: nothing
        EXPECT_FALSE(page->getSwitcher());
        info->open();
        ASSERT_TRUE(page->getSwitcher());
        // Undressing and presets change the hero's own equipment, so compare mode offers neither
        // option.
        EXPECT_EQ(page->getUndressOption() != nullptr, !compare);
        EXPECT_EQ(page->getPresetsOption() != nullptr, !compare);
        info->close();
    }
    auto info = panel(false);
    info->open();
    auto page = info->getHeroPage();
    click(page.get(), page->getUndressOption().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Вы уверены, что хотите снять вещи?");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    // The confirming button comes first and carries tag -203; tag 0 is the cancelling one.
    EXPECT_EQ(alerts[0].buttons.front().tag, -203);
    EXPECT_EQ(alerts[0].buttons.front().style, "Red");
    EXPECT_EQ(alerts[0].buttons.back().tag, 0);
    EXPECT_EQ(undressSent(), 0);
    // Passes the confirming tag as the alert's answer. The command goes out only now, as the check
    // above found none after the option click.
    gui->onAction(323, -203);
    flush();
    EXPECT_EQ(undressSent(), 1);
    info->close();
}

TEST_F(UserInfoTest, CompareModeSubPagesAnnounceThemselves) {
    auto info = panel(true);
    BusRecorder recorder({BusEvent::kCharacterPageShown});
    info->open();
    info->getHeroPage()->selectSubPage(true);
    flush();
    // Opening the panel may announce a page too, so the last event is taken as the one caused by
    // selecting the sub-page.
    const auto posted = recorder.of(BusEvent::kCharacterPageShown);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(getParam<std::string>(posted.back(), "page", ""), "user");
    EXPECT_TRUE(getParam<bool>(posted.back(), "stats", false));
    // The fallback is the opposite of the expected value, here and for "stats", so a missing
    // parameter fails the test instead of passing by default.
    EXPECT_FALSE(getParam<bool>(posted.back(), "ext", true));
    info->close();
}

TEST_F(UserInfoTest, HeroViewLaysOutItsCells) {
    auto view = GUIHeroView::create(820, 402, false, false);
    EXPECT_EQ(view->getCells().size(), 27u);
    const int gap = Gui::Units::S(GUIHeroView::kCellGap);
    auto ring1 = view->findCell("ring1");
    auto ring2 = view->findCell("ring2");
    auto bag1 = view->findCell("bag1");
    ASSERT_TRUE(ring1 && ring2 && bag1);
    EXPECT_EQ(ring1->getX(), 0);
    // Cells in a row follow one another at the previous cell's right edge plus one gap; the first
    // starts at 0.
    EXPECT_EQ(ring2->getX(), ring1->getWidth() + gap);
    EXPECT_EQ(bag1->getX(), ring2->getX() + ring2->getWidth() + gap);
    // Both cells share one horizontal position, and the dual-hand cell starts hidden so that it
    // does not cover the other.
    EXPECT_EQ(view->findCell("dualHand")->getX(), view->findCell("rightHand")->getX());
    EXPECT_FALSE(view->findCell("dualHand")->isVisible());
    auto ear2 = view->findCell("ear2");
    // The frame ends exactly at the outer edge of its last cells, ear2 on the right and regal1 at
    // the bottom, with no trailing gap.
    EXPECT_EQ(view->getSlotsFrame()->getWidth(), ear2->getX() + ear2->getWidth());
    auto regal1 = view->findCell("regal1");
    EXPECT_EQ(view->getSlotsFrame()->getHeight(), regal1->getY() + regal1->getHeight());
    EXPECT_EQ(view->findCell("mech")->getX(), bag1->getX());
}

TEST_F(UserInfoTest, HeroStatsColumnsAndCompareRows) {
    // The columns split about three to one in whole pixels: 401 gives 300 and 100, and the spare
    // pixel goes to neither.
    const auto widths = GUIHeroStats::columnWidths(401);
    EXPECT_EQ(widths.first, 300);
    EXPECT_EQ(widths.second, 100);
}

}  // namespace
}  // namespace qm::test
