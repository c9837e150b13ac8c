// Gifts and other players' profiles against the development server: the character window's gifts
// page with its stack, filter and drop; a generated seller's profile in the extended window (clan
// row, medals, dragon) and beside the player's own in the comparison window.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/GiftFacts.h"
#include "devserver/content/ProfileFacts.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIDragonPage.h"
#include "modules/character/GUIDragonView.h"
#include "modules/character/GUIGiftsPage.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserAddPage.h"
#include "modules/character/GUIUserCollectionsPage.h"
#include "modules/character/GUIUserCompare.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserInfoExt.h"
#include "modules/character/GUIUserInfoModule.h"
#include "modules/character/GUIUserPage.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "tests/e2e/CharacterWindowFixture.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace profile_e2e {
namespace {

namespace dc = qm::devcontent;

// Drives the client through three scenarios against a development server and checks both the
// widgets and the server's log. Each scenario signs in a new player, waits for the start area,
// opens its window and then sends widget events or page selections by hand, polling with
// stepsUntil wherever the result takes further steps to arrive. The alerts, urls and server lines
// gathered along the way are shared by the helpers and the checks, so an expected alert has to be
// cleared before expectNoErrors closes the scenario. The two seller scenarios both go through
// requestSeller, which picks the plain or the comparison window.
class ProfileEndToEnd : public CharacterWindowEndToEnd {
protected:
    ProfileEndToEnd() : CharacterWindowEndToEnd("profile", "profile_") {}

    // Looks at the whole server log, not just the lines since the last action, so an error reply
    // from sign-in also fails the test. The checks are non-fatal, and each offending line is
    // printed.
    void expectNoErrors() {
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        for (const std::string& line : server.lines()) EXPECT_EQ(line.find(" error"), std::string::npos) << line;
    }
    // Takes direct children only and skips those that are not cells. A null grid gives an empty
    // list, so a wait can poll this before the page has built its grid.
    static std::vector<std::shared_ptr<GUISimpleCell>> cellsOf(const std::shared_ptr<GUIFrame>& grid) {
        std::vector<std::shared_ptr<GUISimpleCell>> out;
        if (!grid) return out;
        for (const auto& child : grid->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child)) out.push_back(cell);
        return out;
    }
    // Null when there is no GUI yet, no widget of that name, or one of another type. A found
    // window may still be closed, so callers test isOpen as well.
    template <class T>
    std::shared_ptr<T> window(const char* name) const {
        return gui() ? std::dynamic_pointer_cast<T>(gui()->findChildByName(name, true, false)) : nullptr;
    }
    // A header without the nick field gives an empty string, which then fails the comparison with
    // the expected nick instead of reading an absent field.
    static std::string headerNick(const BaseUser& header) {
        return header.m_fields.count(GUIChatUser::kNickField) ? header.m_fields.getString(GUIChatUser::kNickField) : "";
    }
    /// Asks for the seller's profile; true once its window is open.
    bool requestSeller(bool compare) {
        // The log's length is taken before the request goes out. The comparison scenario calls
        // this twice, and without the mark the first call's getUserFullPubData line could satisfy
        // the second wait.
        const std::size_t before = server.lines().size();
        World::getInstance()->getUserVO()->requestUserPubData(dc::kAuctionSellers[0].nick, compare);
        const bool got = stepsUntil([&] { return received("getUserFullPubData", before); });
        EXPECT_TRUE(got) << testing::PrintToString(server.lines());
        const char* name = compare ? "userCompare" : "userExtInfoWindow";
        // When the server never got the command, the second wait is skipped and false comes back
        // at once.
        return got && stepsUntil([&] {
                   auto w = window<GUIWidget>(name);
                   return w && w->isOpen();
               });
    }
};

// 1. "B", the gifts tab: the stacked charms and the keepsake, the filter, and the keepsake thrown
// away from its card.
TEST_F(ProfileEndToEnd, TheGiftsPageStacksFiltersAndDrops) {
    enterAsNewPlayer("gifts@example.org", "gifts-pass-34", "Дарёный");
    // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return gui()->getPersWindow() && gui()->getPersWindow()->isOpen(); }));
    auto info = gui()->getPersWindow()->getUserInfo();
    ASSERT_TRUE(info && info->getGiftsPage());
    info->getSheet()->selectPage(info->getGiftsPage());
    auto page = info->getGiftsPage();
    ASSERT_TRUE(stepsUntil([&] { return cellsOf(page->getGrid()).size() == 2; }));
    EXPECT_EQ(info->getPageKind(), UserInfoPageKind::kGifts);
    auto cells = cellsOf(page->getGrid());
    // Three equal charms share one cell whose visible count label reads "3"; with the keepsake's
    // cell that makes the two cells awaited above.
    const auto stacked = std::find_if(cells.begin(), cells.end(), [](const auto& c) {
        return c->getCountLabel() && c->getCountLabel()->isVisible() && c->getCountLabel()->getText() == "3";
    });
    ASSERT_NE(stacked, cells.end());

    // The filter field filters on every change of its text, without Return: "подар" keeps the
    // keepsake only.
    info->getFilterField()->setText("подар");
    ASSERT_TRUE(stepsUntil([&] { return cellsOf(page->getGrid()).size() == 1u; }));
    cells = cellsOf(page->getGrid());
    ASSERT_EQ(cells.size(), 1u);
    // The default 0 stands for a cell with no dropGift parameter, so such a cell fails the
    // comparison.
    EXPECT_EQ(getParam<int>(cells[0]->getCustomData(), "dropGift", 0), dc::kPersonalStartGiftId);

    // Its card: "Выкинуть", then "Да".
    BusRecorder dropped({BusEvent::kGiftDropped});
    page->onWidgetEvent(cells[0].get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    auto card = window<GUIMedalInfo>("medalInfoWindow");
    ASSERT_TRUE(card && card->isOpen() && card->getGiftButtonBar());
    std::shared_ptr<GUIFrameButton> drop;
    for (const auto& child : card->getGiftButtonBar()->getChildren())
        if (child->getName() == "Выкинуть") drop = std::dynamic_pointer_cast<GUIFrameButton>(child);
    ASSERT_TRUE(drop);
    card->onWidgetEvent(drop.get(), -193, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(alerts.size(), 1u);
    // The confirmation question is itself recorded as an alert. It is cleared here because
    // expectNoErrors requires the list to be empty.
    alerts.clear();
    const std::size_t before = server.lines().size();
    gui()->onWidgetEvent(nullptr, -195, GUIAlert::kButtonCode, UiEventPoint());
    // The command reaching the server is checked first, with the gift's id in it; the client's own
    // drop event is a separate, later wait.
    ASSERT_TRUE(stepsUntil([&] {
        return received("dropGift", before, "gift " + std::to_string(dc::kPersonalStartGiftId));
    })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !dropped.of(BusEvent::kGiftDropped).empty(); }));
    EXPECT_TRUE(cellsOf(page->getGrid()).empty());  // the filter still holds: nothing left matches
    // Lifting the filter shows what is really left: two cells less the dropped keepsake is one,
    // the stack. The grid is read straight away, with no steps between.
    info->setGiftsFilter("");
    EXPECT_EQ(cellsOf(page->getGrid()).size(), 1u);
    expectNoErrors();
}

// 2. A generated seller's profile in the extended window.
TEST_F(ProfileEndToEnd, ASellersProfileOpensInTheExtendedWindow) {
    enterAsNewPlayer("viewer@example.org", "viewer-pass-34", "Зритель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    ASSERT_TRUE(requestSeller(false));
    auto ext = window<GUIUserInfoExt>("userExtInfoWindow");
    ASSERT_TRUE(ext && ext->getModule() && ext->getAddModule());
    EXPECT_EQ(headerNick(ext->getModule()->getHeaderRecord()), dc::kAuctionSellers[0].nick);

    // The information page: the clan row opens the clan's page.
    auto infoPage = ext->getAddModule()->getInfoPage();
    ASSERT_TRUE(infoPage->getClanRow());
    infoPage->onWidgetEvent(infoPage->getClanRow().get(), GUIUserAddPage::kClanRowId, GUIWidget::kUiClicked, {});
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("clan"), std::string::npos) << urls[0];
    EXPECT_NE(urls[0].find("title="), std::string::npos) << urls[0];

    // The medals page: one cell per counting reputation.
    auto sheet = ext->getAddModule()->getSheet();
    sheet->selectPage(ext->getAddModule()->getCollectionsPage());
    auto medals = ext->getAddModule()->getCollectionsPage()->getMedalPad();
    ASSERT_TRUE(medals);
    int counting = 0;
    // The condition adds 1 when both flags are false and 0 when either is set, so a clan
    // reputation does not raise the expected number of cells.
    for (const auto& rep : dc::kReputations) counting += !rep.notRep && !rep.isClanReputation;
    EXPECT_EQ(static_cast<int>(cellsOf(medals).size()), counting);
    EXPECT_EQ(ext->getAddModule()->getCaption()->getText(), "Медали и достижения");
    // The gifts page of the module.
    sheet->selectPage(ext->getAddModule()->getGiftsPage());
    EXPECT_FALSE(cellsOf(ext->getAddModule()->getGiftsPage()->getGrid()).empty());

    // The dragon tab: the seller's dragon in the header, its figure on the dragon's doll, its body
    // fetched once.
    auto module = ext->getModule();
    module->getSheet()->selectPage(module->getDragonPage());
    // The header is read only after the page kind has turned to the dragon, since before that it
    // may still hold the seller's nick.
    ASSERT_TRUE(stepsUntil([&] { return module->getPageKind() == UserInfoPageKind::kDragon; }));
    EXPECT_EQ(headerNick(module->getHeaderRecord()), "Искра");
    auto dragonPage = module->getDragonPage();
    ASSERT_TRUE(stepsUntil([&] { return dragonPage->getEquipmentPage() && dragonPage->getEquipmentPage()->getDragonView(); }));
    auto dragonView = dragonPage->getEquipmentPage()->getDragonView();
    // The figure has to be loaded and shown before the requests are counted; an earlier count
    // could miss the fetch. The space after the path in the search text keeps a longer path from
    // matching.
    ASSERT_TRUE(stepsUntil([&] {
        const auto& figure = dragonView->getFigure();
        return figure && figure->getState() == BattleSprite::kReady && figure->isVisible();
    }));
    EXPECT_EQ(serverLines("GET /" + dc::dragonBodyPath(dc::kStartDragonBotTplId) + " ").size(), 1u)
        << testing::PrintToString(serverLines("GET /fighters/"));
    expectNoErrors();
}

// 3. The same seller beside the player: the left half's statistics turn the right half's.
TEST_F(ProfileEndToEnd, ASellerStandsBesideThePlayerInTheComparison) {
    enterAsNewPlayer("compare@example.org", "compare-pass-34", "Сравнивающий");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    // The extended window is opened first so that the check below can show it does not stay open
    // beside the comparison. A window that is gone passes as well as a closed one.
    ASSERT_TRUE(requestSeller(false));
    ASSERT_TRUE(requestSeller(true));
    auto ext = window<GUIUserInfoExt>("userExtInfoWindow");
    EXPECT_FALSE(ext && ext->isOpen());
    auto compare = window<GUIUserCompare>("userCompare");
    ASSERT_TRUE(compare && compare->getOwnPanel() && compare->getOtherPanel());
    auto own = compare->getOwnPanel();
    auto other = compare->getOtherPanel();
    ASSERT_TRUE(stepsUntil([&] { return own->getHeroPage()->getStatsOption() != nullptr; }));
    // The click goes to the player's own page alone, yet the wait is on the seller's switcher, so
    // it passes only if the change carries over to the other half.
    own->getHeroPage()->onWidgetEvent(own->getHeroPage()->getStatsOption().get(), 0, GUIWidget::kUiClicked, {});
    ASSERT_TRUE(stepsUntil([&] {
        return other->getHeroPage()->getSwitcher() &&
               other->getHeroPage()->getSwitcher()->getCurrentPage() == other->getHeroPage()->getStatsPage();
    }));
    EXPECT_EQ(own->getHeroPage()->getSwitcher()->getCurrentPage(), own->getHeroPage()->getStatsPage());
    expectNoErrors();
}

}  // namespace
}  // namespace profile_e2e
}  // namespace qm::test
