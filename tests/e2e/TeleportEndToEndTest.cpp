// Confirmed links, asking links and teleports against the development server: the first
// location's confirmation link shows the quest NPC's window over a darkened screen and walks on
// "Продолжить"; the asking link's dialog walks only on "Да"; a tired player buys the teleport item
// and jumps the tiring link; a paid teleport moves the player at the double's own price. The
// drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "core/utils/Format.h"
#include "devserver/content/WorldFacts.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/location/AreaMap.h"
#include "records/AreaLink.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIAreaLinkConfirmWindow.h"
#include "modules/location/GUIAreaLinkDialog.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace teleport_e2e {
namespace {

namespace dc = devcontent;
using Gui::Units::S;

class TeleportEndToEnd : public EndToEndOnLocation {
protected:
    TeleportEndToEnd() : EndToEndOnLocation("teleport", "teleport_") {}

    /// The location is shown with its picture and the buttons of its links, and the player is in it.
    bool shows(int areaId) const {
        return EndToEndOnLocation::shows(areaId) && user()->getAreaId() == areaId;
    }
    /// A click on a dialog's button, as the button hands it to its target.
    void press(GUIWidget& target, const std::shared_ptr<GUIFrame>& button) {
        ASSERT_TRUE(button);
        target.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        step();
    }
    /// The double's command lines ("cmd <name> seq N ok|error (...) <note>") of that command.
    std::vector<std::string> commandLines(const std::string& cmd) const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd " + cmd + " ", 0) == 0) out.push_back(line);
        return out;
    }
    /// Waits for the n-th line of the command and returns it.
    std::string waitForCommand(const std::string& cmd, std::size_t n) {
        const bool seen = stepsUntil([&] { return commandLines(cmd).size() >= n; });
        EXPECT_TRUE(seen) << cmd << " " << n << "\n" << testing::PrintToString(server.lines());
        return seen ? commandLines(cmd)[n - 1] : std::string();
    }
};

TEST_F(TeleportEndToEnd, ConfirmedAndAskingLinksWalkAndATiredPlayerBuysTheScrollAndTeleports) {
    enterAsNewPlayer("teleport@example.org", "secret-pass-5", "Странник");
    if (HasFatalFailure()) return;
    const int start = dc::kStartAreaId;
    const int confirmedLink = dc::confirmedLinkId(dc::kAreaCount);
    const int askingLink = dc::askingLinkId(dc::kAreaCount);
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << testing::PrintToString(server.lines());

    // 1. The confirmation link's button opens the confirmation window over a darkened screen.
    const std::string figure = dc::kFactionNpcs[0].picture;
    ASSERT_EQ(dc::kFactionNpcs[0].npcId, dc::kQuestNpcId);
    shoot("1_location");
    const std::size_t requestsBefore = server.lines().size();
    clickLinkButton(confirmedLink);
    if (HasFatalFailure()) return;
    std::shared_ptr<GUIAreaLinkConfirmWindow> confirm = gui()->getAreaLinkConfirmWindow();
    ASSERT_TRUE(stepsUntil([&] {
        confirm = gui()->getAreaLinkConfirmWindow();
        return confirm && confirm->isOpen() && confirm->getPopTime() <= 0.f && confirm->getPicture() &&
               confirm->getPicture()->getTexture();
    })) << "window "
        << (confirm ? 1 : 0) << " open " << (confirm && confirm->isOpen()) << " picture "
        << (confirm && confirm->getPicture() ? confirm->getPicture()->getPath() : std::string("none"))
        << " button " << buttonOf(confirmedLink).x << "," << buttonOf(confirmedLink).y << "\n"
        << testing::PrintToString(requests(requestsBefore))
        << testing::PrintToString(commandLines("processLink"));
    EXPECT_EQ(confirm->getName(), "linkConfirmWindow");
    EXPECT_EQ(confirm->getLinkId(), confirmedLink);
    EXPECT_EQ(commandLines("processLink").size(), 0u) << "the walk waits for the confirmation";
    EXPECT_EQ(confirm->getPicture()->getPath(), figure);
    std::size_t pictureReads = 0;
    for (const std::string& line : requests(requestsBefore))
        pictureReads += line.rfind("http GET /" + figure + " ", 0) == 0;
    EXPECT_EQ(pictureReads, 1u) << testing::PrintToString(requests(requestsBefore));
    {
        // The same frame without the window, then with it.
        confirm->setVisible(false);
        auto bare = shoot("1_under");
        confirm->setVisible(true);
        auto image = shoot("1_confirm");
        ASSERT_TRUE(bare && image);
        // A point of the body right of the panel: 15 % of what the location shows there.
        const cocos2d::CCPoint body = confirm->nodeToWorld(cocos2d::CCPoint(
            static_cast<float>(confirm->getWidth() - S(40.f)), static_cast<float>(confirm->getHeight() / 2)));
        const Rgb under = pixel(*bare, body);
        const Rgb dark = pixel(*image, body);
        const Rgb want{under.r * 15 / 100, under.g * 15 / 100, under.b * 15 / 100};
        EXPECT_TRUE(near(dark, want, 3))
            << "at " << body.x << "," << body.y << ": " << text(dark) << " over " << text(under);
        // The yellow panel behind the text.
        std::shared_ptr<GUIWidget> panel;
        for (const auto& column : confirm->getContent()->getChildren())
            if (auto frame = std::dynamic_pointer_cast<GUIFrame>(column))
                for (const auto& child : frame->getChildren())
                    if (child != confirm->getContinueButton()) panel = child;
        ASSERT_TRUE(panel);
        const Rgb yellow =
            pixel(*image, panel->nodeToWorld(cocos2d::CCPoint(static_cast<float>(S(12.f)),
                                                              static_cast<float>(panel->getHeight() / 2))));
        EXPECT_TRUE(near(yellow, {245, 215, 110})) << text(yellow);
        // The NPC's figure is mirrored: its right half's colour shows on its left.
        auto picture = confirm->getPicture();
        EXPECT_TRUE(picture->isFlipX());
        const dc::PictureColour right =
            dc::figureRightHalf({dc::kFactionNpcs[0].r, dc::kFactionNpcs[0].g, dc::kFactionNpcs[0].b});
        const Rgb left = pixel(
            *image, picture->nodeToWorld(cocos2d::CCPoint(static_cast<float>(picture->getWidth()) * 0.3f,
                                                          static_cast<float>(picture->getHeight()) * 0.5f)));
        EXPECT_TRUE(near(left, {right.r, right.g, right.b})) << text(left);
    }

    // "Продолжить": the link is walked without asking again, to the second location.
    press(*confirm, confirm->getContinueButton());
    if (HasFatalFailure()) return;
    EXPECT_FALSE(confirm->isOpen());
    std::string walk = waitForCommand("processLink", 1);
    EXPECT_NE(walk.find(" ok "), std::string::npos) << walk;
    EXPECT_NE(walk.find("link " + std::to_string(confirmedLink)), std::string::npos) << walk;
    EXPECT_EQ(walk.find("teleport"), std::string::npos) << walk;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kConfirmedLinkToArea); })) << walk;

    // 2. Back by the ring's button; the asking link's button opens the link dialog with its title.
    clickLinkButton(2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << testing::PrintToString(server.lines());
    clickLinkButton(askingLink);
    if (HasFatalFailure()) return;
    std::shared_ptr<GUIAreaLinkDialog> dialog;
    ASSERT_TRUE(stepsUntil([&] {
        dialog = gui()->getAreaLinkDialog();
        return dialog && dialog->isOpen() && dialog->getPopTime() <= 0.f;
    }));
    EXPECT_EQ(dialog->getName(), "areaLinkDialog");
    EXPECT_EQ(dialog->getLinkId(), askingLink);
    ASSERT_TRUE(dialog->getTitleLabel());
    EXPECT_EQ(dialog->getTitleLabel()->getText(),
              Utils::toUpper(World::getInstance()->getAreaLink(askingLink)->getTitle()));
    EXPECT_EQ(dialog->getText()->getText(), World::getInstance()->getAreaLink(askingLink)->getConfirmText());
    shoot("2_asking");
    const std::size_t walksBefore = commandLines("processLink").size();
    press(*dialog, dialog->getNoButton());
    if (HasFatalFailure()) return;
    EXPECT_FALSE(dialog->isOpen());
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(commandLines("processLink").size(), walksBefore) << "\"Нет\" sends nothing";
    EXPECT_EQ(user()->getAreaId(), start);
    clickLinkButton(askingLink);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return dialog->isOpen(); }));
    press(*dialog, dialog->getYesButton());
    if (HasFatalFailure()) return;
    walk = waitForCommand("processLink", walksBefore + 1);
    EXPECT_NE(walk.find(" ok "), std::string::npos) << walk;
    EXPECT_NE(walk.find("link " + std::to_string(askingLink)), std::string::npos) << walk;
    EXPECT_EQ(walk.find("teleport"), std::string::npos) << walk;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kAskingLinkToArea); }));

    // 3. Back in the first location, the tiring link offers the teleport item to a tired player.
    clickLinkButton(7);  // the ring's way from the fourth location to the first
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(start); })) << testing::PrintToString(server.lines());
    const int money = user()->getMoney();
    const int realMoney = user()->getMoneyOfType(2);
    clickLinkButton(dc::tiringLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    std::shared_ptr<GUITeleportItemBuyDialog> buy;
    ASSERT_TRUE(stepsUntil([&] {
        buy = gui()->getTeleportItemBuyDialog();
        return buy && buy->isOpen() && buy->getPopTime() <= 0.f;
    }));
    EXPECT_EQ(buy->getName(), "teleportItemBuyDialog");
    ASSERT_TRUE(buy->getMessageLabel());
    EXPECT_EQ(buy->getMessageLabel()->getText().rfind("У Вас недостаточно бодрости, ", 0), 0u)
        << buy->getMessageLabel()->getText();
    EXPECT_EQ(buy->getCost(), dc::kAreaLinkCost);
    EXPECT_EQ(buy->getItemPrice(), dc::kTeleportItemPrice);
    shoot("3_buy");
    const std::size_t purchasesBefore = commandLines("processStore").size();
    press(*buy, buy->getMainButton());
    if (HasFatalFailure()) return;
    const std::string purchase = waitForCommand("processStore", purchasesBefore + 1);
    EXPECT_NE(purchase.find(" ok "), std::string::npos) << purchase;
    int teleportOffer = 0;
    for (std::size_t i = 0; i < std::size(dc::kShopOffers); ++i)
        if (dc::kShopOffers[i].itemTplId == dc::kTeleportItemTpl) teleportOffer = static_cast<int>(i) + 1;
    EXPECT_NE(purchase.find("offer " + std::to_string(teleportOffer) + " x1"), std::string::npos) << purchase;
    const std::string jump = waitForCommand("processLink", walksBefore + 3);
    EXPECT_NE(jump.find(" ok "), std::string::npos) << jump;
    EXPECT_NE(jump.find("link " + std::to_string(dc::tiringLinkId(dc::kAreaCount)) + " teleport"),
              std::string::npos)
        << jump;
    ASSERT_TRUE(stepsUntil([&] {
        return shows(dc::kCrossLinkToArea) && user()->getMoney() == money - dc::kAreaLinkCost &&
               user()->getMoneyOfType(2) == realMoney - dc::kTeleportItemPrice;
    })) << user()->getMoney()
        << " " << user()->getMoneyOfType(2) << "\n"
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(buy->isOpen());
    EXPECT_EQ(user()->getBag().countByTemplate(dc::kTeleportItemTpl, "bag"), 1) << "the scroll is kept";

    // 4. The teleport dialog as the world map opens it: the first location's picture and title,
    // the price of the double's route; paying moves the player there.
    gui()->openTeleportDialog(start, 0, PropertyBag());
    std::shared_ptr<GUITeleportDialog> teleport = gui()->getTeleportDialog();
    ASSERT_TRUE(teleport);
    ASSERT_TRUE(stepsUntil([&] {
        return teleport->isOpen() && teleport->getPopTime() <= 0.f && teleport->getPicture()->getTexture();
    }));
    EXPECT_EQ(teleport->getPicture()->getPath(), dc::areaPicturePath(start));
    EXPECT_EQ(teleport->getAreaTitle()->getText(), "Туманная гавань");
    EXPECT_EQ(teleport->getPayText()->getText(), "ЗАПЛАТИТЬ {MONEY 40}\nЗА ПЕРЕМЕЩЕНИЕ");
    EXPECT_TRUE(teleport->getPayButton()->isVisible());
    EXPECT_EQ(teleport->getRoute().size(), 2u);
    shoot("4_teleport");
    const int moneyBefore = user()->getMoney();
    press(*teleport, teleport->getPayButton());
    if (HasFatalFailure()) return;
    const std::string paid = waitForCommand("teleport", 1);
    EXPECT_NE(paid.find(" ok "), std::string::npos) << paid;
    EXPECT_NE(paid.find("area 1 cost 40 path ["), std::string::npos) << paid;
    ASSERT_TRUE(stepsUntil([&] { return shows(start) && user()->getMoney() == moneyBefore - 40; }))
        << user()->getMoney() << "\n"
        << testing::PrintToString(server.lines());

    // 5. No alert, no refusal.
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace teleport_e2e
}  // namespace qm::test
