// The character panel against the development server: "B" opens the character window with its
// five tabs and the player's nick in the header; the hero page lists the stats; "Снять все",
// then "Снять" takes the kit off; the ring avatar asks for the player's profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIOptionItem.h"
#include "devserver/content/WorldFacts.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/chat/GUIChatUser.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

class UserInfoEndToEnd : public EndToEndOnLocation {
protected:
    UserInfoEndToEnd() : EndToEndOnLocation("userinfo", "userinfo_") { stepsLimit = std::chrono::seconds(30); }

    void SetUp() override {
        EndToEndOnLocation::SetUp();
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + ": " + text);
            lastButtons = buttons;
        });
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        EndToEndOnLocation::TearDown();
    }
    static void pressKey(SDL_Scancode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        Model::getInstance()->post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    }
    static void click(GUIWidget* target, GUIWidget* sender) {
        target->onWidgetEvent(sender, 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    std::shared_ptr<GUIPersWindow> persWindow() const { return gui() ? gui()->getPersWindow() : nullptr; }
    bool received(const std::string& cmd, std::size_t from, const std::string& part = "") const {
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
                lines[i].find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

TEST_F(UserInfoEndToEnd, ThePanelShowsTheHeroTakesTheKitOffAndAsksForTheProfile) {
    enterAsNewPlayer("userinfo@example.org", "userinfo-pass-30", "Смотритель");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();

    // 1. "B": the character window, five tabs, the nick in the header, the kit in its cells.
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
    auto info = persWindow()->getUserInfo();
    ASSERT_TRUE(info && info->isOpen());
    EXPECT_EQ(info->getSheet()->getPageCount(), 5);
    ASSERT_TRUE(stepsUntil([&] {
        return info->getHeaderRecord().m_fields.count(GUIChatUser::kNickField) &&
               info->getHeaderRecord().m_fields.getString(GUIChatUser::kNickField) == user->getNick();
    }));
    auto page = info->getHeroPage();
    ASSERT_TRUE(page && page->getEquipmentPage());
    auto view = page->getEquipmentPage()->getHeroView();
    ASSERT_TRUE(view);
    auto sword = view->findCell("rightHand");
    ASSERT_TRUE(stepsUntil([&] { return sword && !sword->isEmpty(); }));
    for (int i = 0; i < 10; ++i) step();
    shoot("01_hero");

    // 2. "Характеристики": the stats table of the double's attributes.
    click(page.get(), page->getStatsOption().get());
    ASSERT_TRUE(stepsUntil([&] { return page->getSwitcher()->getCurrentPage() == page->getStatsPage(); }));
    click(page.get(), page->getEquipmentOption().get());

    // 3. "Снять все", "Снять": "undress" {"place": "slots"}; the cells empty.
    const std::size_t from = server.lines().size();
    click(page.get(), page->getUndressOption().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Персонаж: Вы уверены, что хотите снять вещи?");
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().tag, -203);
    gui()->onAction(323, -203);
    ASSERT_TRUE(stepsUntil([&] { return received("undress", from); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return sword->isEmpty(); }));
    alerts.clear();

    // 4. The ring avatar: "getUserFullPubData" with the player's nick, then bus 216.
    BusRecorder profile({BusEvent::kUserFullPubData});
    const std::size_t before = server.lines().size();
    ASSERT_TRUE(view->getRingAvatar() && view->getRingAvatar()->isVisible());
    view->onWidgetEvent(view->getRingAvatar().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return received("getUserFullPubData", before); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !profile.of(BusEvent::kUserFullPubData).empty(); }));
    EXPECT_TRUE(getParam<bool>(profile.of(BusEvent::kUserFullPubData)[0], "status", false));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace qm::test
