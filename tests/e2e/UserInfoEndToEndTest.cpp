// The character panel against the development server: "B" opens the character window with its
// five tabs and the player's nick in the header; the hero page lists the stats; "Снять все",
// then "Снять" takes the kit off; the ring avatar asks for the player's profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIOptionItem.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/platform/Platform.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/bank/GUIEmptySlotDescrWindow.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/character/GUIHeroStats.h"
#include "modules/character/StatsViewImmutable.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/chat/GUIChatUser.h"
#include "tests/e2e/CharacterWindowFixture.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace user_info_e2e {
namespace {

namespace dc = qm::devcontent;

class UserInfoEndToEnd : public CharacterWindowEndToEnd {
protected:
    UserInfoEndToEnd() : CharacterWindowEndToEnd("userinfo", "userinfo_") {}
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
    // The figure loads its body (fetched once) and stands in its pose; the spinner goes.
    ASSERT_TRUE(stepsUntil([&] {
        const auto& figure = view->getFigure();
        return figure && figure->getState() == BattleSprite::kReady && figure->isVisible();
    }));
    EXPECT_FALSE(view->getGear()->isVisible());
    EXPECT_EQ(serverLines("GET /" + std::string(dc::skeletonFilePath(user->getGender())) + " ").size(), 1u)
        << testing::PrintToString(serverLines("GET /fighters/"));
    for (int i = 0; i < 10; ++i) step();
    const auto hero = shoot("01_hero");
    ASSERT_TRUE(hero);
    // The figure wears the kit: the jacket's colour (not the default body's) on the view's middle
    // line, the sword beside it, and the hair and the helmet over the head.
    const dc::AtlasColour bodyColour = user->getGender() == dc::kMale ? dc::kMaleBodyColour : dc::kFemaleBodyColour;
    const dc::AtlasColour jacket = dc::itemPack(dc::kStartKit[0]).colour;
    const dc::AtlasColour blade = dc::itemPack(dc::kStartKit[1]).colour;
    const cocos2d::CCPoint bottom = view->nodeToWorld(cocos2d::CCPoint(view->getWidth() / 2.f, 0.f));
    const auto onFigure = [&](const cocos2d::CCImage& image, const Rgb& colour, int tolerance) {
        int count = 0;
        for (int y = 0; y < view->getHeight(); ++y)
            for (int x = -60; x <= 60; x += 2)
                if (near(pixel(image, cocos2d::CCPoint(bottom.x + x, bottom.y + y)), colour, tolerance)) ++count;
        return count;
    };
    EXPECT_GT(onFigure(*hero, Rgb{jacket.r, jacket.g, jacket.b}, 12), 20);
    EXPECT_EQ(onFigure(*hero, Rgb{bodyColour.r, bodyColour.g, bodyColour.b}, 12), 0);
    EXPECT_GT(onFigure(*hero, Rgb{blade.r, blade.g, blade.b}, 12), 5);
    // The hair look is painted with the hair colour (its light disc times the colour).
    const int hair = dc::kStartHairColor;
    const auto painted = [](int channel) { return channel * 235 / 255; };
    EXPECT_GT(onFigure(*hero, Rgb{painted((hair >> 16) & 0xFF), painted((hair >> 8) & 0xFF), painted(hair & 0xFF)}, 14), 5);
    EXPECT_GT(onFigure(*hero, Rgb{120, 110, 90}, 14) + onFigure(*hero, Rgb{150, 140, 110}, 14), 5);

    // 2. "Характеристики": the stats table of the double's attributes.
    click(page.get(), page->getStatsOption().get());
    ASSERT_TRUE(stepsUntil([&] { return page->getSwitcher()->getCurrentPage() == page->getStatsPage(); }));
    auto stats = std::dynamic_pointer_cast<GUIHeroStats>(page->getStatsPage()->getView());
    ASSERT_TRUE(stats && stats->getTable());
    std::map<std::string, double> listed;
    for (const auto& table : stats->getTable()->getTables())
        for (const auto& row : table->getStats())
            if (!row.getValues().empty()) listed[row.getSkill().getCode()] = row.getValues().front();
    ASSERT_EQ(listed.size(), std::size(dc::kStatAttrs)) << testing::PrintToString(listed);
    for (const dc::StatAttrFacts& stat : dc::kStatAttrs) EXPECT_DOUBLE_EQ(listed[stat.code], stat.value) << stat.code;
    shoot("02_stats");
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
    // The worn parts came ahead of the items: the figure stands in the default body again.
    EXPECT_TRUE(user->getParts().empty()) << testing::PrintToString(user->getParts());
    ASSERT_TRUE(stepsUntil([&] { return view->getFigure()->getState() == BattleSprite::kReady; }));
    for (int i = 0; i < 10; ++i) step();
    const auto bare = shoot("03_undressed");
    ASSERT_TRUE(bare);
    EXPECT_GT(onFigure(*bare, Rgb{bodyColour.r, bodyColour.g, bodyColour.b}, 12), 20);
    EXPECT_EQ(onFigure(*bare, Rgb{jacket.r, jacket.g, jacket.b}, 12), 0);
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

    // 5. The header line opens the profile page on the site.
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    click(info.get(), info->getHeaderLine().get());
    Platform::setUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("http", 0), 0u) << opened[0];
    const std::string page_ = "/info/profile.html";
    EXPECT_TRUE(opened[0].size() > page_.size() && opened[0].compare(opened[0].size() - page_.size(), page_.size(), page_) == 0)
        << opened[0];
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

// An empty slot of the own doll, pointed at and clicked in the window: the popup explains the
// slot and offers "Лучшая амуниция", whose click opens the slot's recommended items and closes
// the popup.
TEST_F(UserInfoEndToEnd, AClickOnAnEmptySlotExplainsItAndLeadsToTheBestItems) {
    enterAsNewPlayer("emptyslot@example.org", "userinfo-pass-31", "Новобранец");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    pressKey(SDL_SCANCODE_B);
    ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
    auto page = persWindow()->getUserInfo()->getHeroPage();
    ASSERT_TRUE(page && page->getEquipmentPage());
    auto view = page->getEquipmentPage()->getHeroView();
    ASSERT_TRUE(view);
    auto head = view->findCell("head");
    ASSERT_TRUE(head);
    ASSERT_TRUE(stepsUntil([&] { return !view->findCell("rightHand")->isEmpty(); }));
    ASSERT_TRUE(head->isEmpty());
    for (int i = 0; i < 10; ++i) step();

    const auto popupPanel = [&]() -> std::shared_ptr<GUIEmptySlotDescrWindow> {
        auto manager = gui()->getPopupManager();
        if (!manager) return nullptr;
        for (const auto& child : manager->getChildren())
            if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child); popup && popup->isOpen())
                if (auto panel = std::dynamic_pointer_cast<GUIEmptySlotDescrWindow>(popup->getContent())) return panel;
        return nullptr;
    };
    const auto centreOf = [](GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f,
                                                   static_cast<float>(widget.getHeight()) / 2.f));
    };
    // The pointer comes over the cell (its action frame opens) and clicks it.
    hover(centreOf(*head));
    for (int i = 0; i < 3; ++i) step();
    EndToEndOnLocation::click(centreOf(*head));
    std::shared_ptr<GUIEmptySlotDescrWindow> panel;
    ASSERT_TRUE(stepsUntil([&] { return (panel = popupPanel()) != nullptr; }));
    const Slot* helmet = World::getInstance()->getSlot(dc::kWearSlotMasks[2]);
    ASSERT_TRUE(helmet);
    ASSERT_TRUE(panel->getDescription());
    EXPECT_EQ(panel->getDescription()->getText(), helmet->getEmptyDescr());
    auto best = std::dynamic_pointer_cast<GUIFrame>(panel->getButton());
    ASSERT_TRUE(best) << "the helmet of the elements is recommended from level 1";
    std::string caption;
    for (const auto& child : best->getChildren())
        if (auto text = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) caption = text->getText();
    EXPECT_EQ(caption, "Лучшая амуниция");
    for (int i = 0; i < 10; ++i) step();
    shoot("03_empty_slot");

    hover(centreOf(*best));
    EndToEndOnLocation::click(centreOf(*best));
    std::shared_ptr<GUIRecommendedItemsWindow> items;
    ASSERT_TRUE(stepsUntil([&] {
        items = std::dynamic_pointer_cast<GUIRecommendedItemsWindow>(gui()->findChildByName("recItemsWindow", true, false));
        return items && items->isOpen() && !popupPanel();
    }));
    EXPECT_FALSE(items->getRowIds().empty());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace user_info_e2e
}  // namespace qm::test
