// The location's service windows against the development server. Run A: the yard opens over the
// veiled location and its keeper's button walks its link; the items lying on the first location
// list by type; walking to the mill while the list is open closes it and shows the mill's
// preloader. Run B: a player whose backpack is overloaded (the double started with a tiny
// --bag_size) takes the free walk, uses the boost item in the backpack window and walks on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaItemFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "engine/textures/CCImage.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUITab.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/item_cells/GUIItemCells.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/location/AreaMap.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace sub_area_e2e {
namespace {

namespace dc = devcontent;

/// The first location's back picture colour (its open sky).
constexpr Rgb kStartColour{dc::kLocationColours[0][0], dc::kLocationColours[0][1], dc::kLocationColours[0][2]};

class SubAreaEndToEnd : public EndToEndOnLocation {
protected:
    SubAreaEndToEnd() : EndToEndOnLocation("subarea", "subarea_") {}

    /// The text of the first label inside the widget ("" when none).
    static std::string labelText(const std::shared_ptr<GUIWidget>& widget) {
        if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) return label->getText();
        auto frame = std::dynamic_pointer_cast<GUIFrame>(widget);
        for (int i = 0; frame && i < frame->getChildCount(); ++i) {
            const std::string found = labelText(frame->getChildAt(i));
            if (!found.empty()) return found;
        }
        return std::string();
    }
    static bool endsWith(const std::string& line, const std::string& tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    }
    /// Enters as a new player and waits for the first location with its buttons.
    void enterTheFirstLocation(const std::string& email, const std::string& nick) {
        enterAsNewPlayer(email, "secret-pass-43", nick);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); })) << testing::PrintToString(server.lines());
    }
};

TEST_F(SubAreaEndToEnd, TheYardOpensOverTheVeiledLocationItemsListByTypeAndTheMillShowsItsPreloader) {
    enterTheFirstLocation("yard@example.org", "Дворовый");
    if (HasFatalFailure()) return;
    const int n = dc::kAreaCount;
    // The lying items have arrived with the location.
    ASSERT_TRUE(stepsUntil([&] { return user()->getCpyItems().getItems().size() == std::size(dc::kAreaItems); }))
        << testing::PrintToString(server.lines());

    // 1. "Во двор" opens the yard, centred, with its title, over the location veiled at 70 %.
    auto yardButton = button(dc::yardLinkId(n));
    ASSERT_TRUE(yardButton);
    auto keeper = button(dc::yardKeeperLinkId(n));
    ASSERT_TRUE(keeper);
    auto before = shoot("1_location");
    ASSERT_TRUE(before);
    clickLinkButton(dc::yardLinkId(n));
    auto yard = window<GUISubAreaWindow>("subAreaWindow");
    ASSERT_TRUE(yard);
    ASSERT_TRUE(stepsUntil([&] {
        return yard->isOpen() && yard->getPopTime() <= 0.f && yard->getView()->getBackground();
    })) << testing::PrintToString(server.lines());
    EXPECT_EQ(yard->getSubAreaId(), dc::kYardSubAreaId);
    EXPECT_EQ(yard->getSuperTitleLabel()->getText(), "ДВОР ГАВАНИ") << "the yard's title";
    const cocos2d::CCPoint centre = yard->getCenterInMainGui();
    EXPECT_NEAR(centre.x, kWidth / 2.f, 2.f);
    EXPECT_NEAR(centre.y, kHeight / 2.f, 2.f);
    EXPECT_FALSE(keeper->isInactive()) << "the yard's objects are active while it is open";
    auto veiled = shoot("1_yard");
    ASSERT_TRUE(veiled);
    const auto& view = yard->getView();
    const cocos2d::CCPoint viewCentre = view->nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(view->getWidth()) / 2.f, static_cast<float>(view->getHeight()) / 2.f));
    const Rgb yardColour{dc::kYardColour[0], dc::kYardColour[1], dc::kYardColour[2]};
    EXPECT_TRUE(near(pixel(*veiled, viewCentre), yardColour)) << text(pixel(*veiled, viewCentre));
    // Outside the window the location shows through at 30 % (checked below, on its open sky).
    const cocos2d::CCPoint leftOfWindow = view->nodeToWorld(cocos2d::CCPoint(-1.f, 0.f));
    ASSERT_TRUE(server.waitForLine("http GET /" + std::string(dc::kYardMoviePath)));
    EXPECT_EQ(countLines("http GET /" + std::string(dc::kYardMoviePath)), 1u)
        << testing::PrintToString(server.lines());

    // 2. The keeper's button inside the yard walks its link; the close button closes the yard.
    const std::size_t linksBefore = commandsWith("cmd processLink").size();
    const auto& face = keeper->getButton();
    const float scale = view->getArtScale();
    click(view->nodeToWorld(cocos2d::CCPoint(
        (keeper->getPosition().x + static_cast<float>(face->getWidth()) / 2.f) * scale,
        static_cast<float>(view->getHeight()) +
            (keeper->getPosition().y - static_cast<float>(face->getHeight()) / 2.f) * scale)));
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd processLink").size() > linksBefore; }))
        << testing::PrintToString(server.lines());
    const std::vector<std::string> walked = commandsWith("cmd processLink");
    ASSERT_EQ(walked.size(), linksBefore + 1) << testing::PrintToString(walked);
    EXPECT_NE(walked.back().find(" ok "), std::string::npos) << walked.back();
    EXPECT_TRUE(endsWith(walked.back(), " link " + std::to_string(dc::yardKeeperLinkId(n))))
        << walked.back() << ": the keeper's link, not teleported";
    ASSERT_TRUE(yard->getCloseButton());
    click(yard->getCloseButton()->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return !yard->isOpen(); }));
    EXPECT_TRUE(keeper->isInactive()) << "the yard's objects are inactive again";
    // The location's open sky left of the window, as it was before the yard opened and is again
    // (a picture of the location may have come in meanwhile), is at 30 % of its colour under the
    // veil.
    auto after = shoot("2_closed");
    ASSERT_TRUE(after);
    // The points lie in the picture's upper left, left of the bots' zones and below the buttons.
    int samples = 0;
    for (float x = 20.f; x <= 80.f; x += 20.f)
        for (float y = 70.f; y <= 150.f; y += 20.f) {
            const cocos2d::CCPoint at = map()->nodeToWorld(cocos2d::CCPoint(x, -y));
            if (at.x >= leftOfWindow.x) continue;
            if (!near(pixel(*before, at), kStartColour) || !near(pixel(*after, at), kStartColour)) continue;
            ++samples;
            const Rgb want{static_cast<int>(std::lround(kStartColour.r * 0.3)),
                           static_cast<int>(std::lround(kStartColour.g * 0.3)),
                           static_cast<int>(std::lround(kStartColour.b * 0.3))};
            EXPECT_TRUE(near(pixel(*veiled, at), want)) << x << "," << y << ": " << text(pixel(*veiled, at));
        }
    EXPECT_GT(samples, 0) << "no open sky left of the window";

    // 3. The items link opens the list of the lying items without asking the double: all items
    // and one tab per item type; the second type's tab leaves its one item.
    const std::size_t commandsBefore = answeredCommandCount();
    auto itemsButton = button(dc::areaItemsLinkId(n));
    ASSERT_TRUE(itemsButton);
    clickLinkButton(dc::areaItemsLinkId(n));
    auto items = window<GUIAreaItemsWindow>("areaItemsWindow");
    ASSERT_TRUE(items);
    ASSERT_TRUE(stepsUntil([&] { return items->isOpen() && items->getPopTime() <= 0.f; }));
    const auto& bag = items->getBag();
    EXPECT_EQ(bag->getTabs()->getTabCount(), 3);
    EXPECT_EQ(bag->getCells()->countFilledCells(), 2);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(answeredCommandCount(), commandsBefore) << testing::PrintToString(commands());
    shoot("3_items");
    auto secondType = bag->getTabs()->getTab(dc::kAreaItemTypes[1]);
    ASSERT_TRUE(secondType);
    click(secondType->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return bag->getSelectedType() == dc::kAreaItemTypes[1]; }));
    EXPECT_EQ(bag->getCells()->countFilledCells(), 1);
    EXPECT_EQ(bag->getCaption()->getText(), "Доспехи");
    EXPECT_TRUE(gui()->isItemOnArea(dc::kAreaItems[0].id)) << "listed while the window is open";

    // 4. Walking to the mill while the list is open (as the links bar's button does) closes the
    // list; the mill's preloader shows its picture, a caption and "Продолжить", which closes it.
    ASSERT_TRUE(area()->runAction(dc::millLinkId(n), core::Amf()));
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == dc::millAreaId(); }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !items->isOpen(); }));
    auto preloader = window<TAreaPreloaderWnd>("areaPreloader");
    ASSERT_TRUE(preloader);
    ASSERT_TRUE(stepsUntil([&] { return preloader->isOpen() && preloader->getPicture() && preloader->getPopTime() <= 0.f; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(server.waitForLine("http GET /" + std::string(dc::kPreloaderMoviePath)));
    EXPECT_EQ(countLines("http GET /" + std::string(dc::kPreloaderMoviePath)), 1u)
        << testing::PrintToString(server.lines());
    auto shown = shoot("4_preloader");
    ASSERT_TRUE(shown);
    const auto& picture = preloader->getPicture();
    const cocos2d::CCPoint pictureCentre = picture->nodeToWorld(cocos2d::CCPoint(
        static_cast<float>(picture->getWidth()) / 2.f, static_cast<float>(picture->getHeight()) / 2.f));
    const Rgb preloaderColour{dc::kPreloaderColour[0], dc::kPreloaderColour[1], dc::kPreloaderColour[2]};
    EXPECT_TRUE(near(pixel(*shown, pictureCentre), preloaderColour)) << text(pixel(*shown, pictureCentre));
    ASSERT_TRUE(preloader->getCaption());
    const std::string caption = preloader->getCaption()->getText();
    EXPECT_TRUE(caption == dc::kPreloaderCaptions[0] || caption == dc::kPreloaderCaptions[1]) << caption;
    ASSERT_TRUE(preloader->getContinueButton());
    EXPECT_EQ(labelText(preloader->getContinueButton()), "Продолжить");
    click(preloader->getContinueButton()->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return !preloader->isOpen(); }));

    // 6. No alert and no error reply.
    expectNoAlertAndNoErrorReply();
}

class OverloadedEndToEnd : public SubAreaEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--bag_size=1"}; }
};

TEST_F(OverloadedEndToEnd, AnOverloadedPlayerUsesTheBoostItemAndWalksOn) {
    enterTheFirstLocation("heavy@example.org", "Носильщик");
    if (HasFatalFailure()) return;
    const int n = dc::kAreaCount;
    ASSERT_EQ(user()->getAttr("bagSize"), 1);

    // 5. The free walk's button opens the backpack window offering the boost item in the bag.
    auto walk = button(dc::freeWalkLinkId(n));
    ASSERT_TRUE(walk);
    clickLinkButton(dc::freeWalkLinkId(n));
    auto boost = window<GUIBagBoostWindow>("bagBoostWindow");
    ASSERT_TRUE(boost);
    ASSERT_TRUE(stepsUntil([&] { return boost->isOpen() && boost->getPopTime() <= 0.f; }))
        << testing::PrintToString(commands());
    EXPECT_EQ(boost->getTitleLabel() ? boost->getTitleLabel()->getText() : std::string(), "РЮКЗАК ПЕРЕПОЛНЕН");
    EXPECT_EQ(boost->getActionId(), dc::freeWalkLinkId(n));
    ASSERT_TRUE(boost->getUseButton());
    EXPECT_EQ(labelText(boost->getUseButton()), "Использовать");
    EXPECT_TRUE(commandsWith("cmd processLink").empty()) << "the overloaded walk waits";
    shoot("5_bag_boost");

    click(boost->getUseButton()->getCenterInMainGui());
    ASSERT_TRUE(stepsUntil([&] { return user()->getAreaId() == 2; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !boost->isOpen(); }));
    ASSERT_TRUE(server.waitForLine(" link " + std::to_string(dc::freeWalkLinkId(n))));
    const std::vector<std::string> used = commandsWith("cmd useItem");
    ASSERT_EQ(used.size(), 1u) << testing::PrintToString(commands());
    EXPECT_NE(used[0].find("boost from bag bagSize " + std::to_string(1 + dc::kBagBoostSize)), std::string::npos)
        << used[0];
    const std::vector<std::string> walked = commandsWith("cmd processLink");
    ASSERT_EQ(walked.size(), 1u) << testing::PrintToString(commands());
    EXPECT_TRUE(endsWith(walked[0], " link " + std::to_string(dc::freeWalkLinkId(n))))
        << walked[0] << ": that link, not teleported";
    const std::vector<std::string> all = commands();
    EXPECT_LT(std::find(all.begin(), all.end(), used[0]), std::find(all.begin(), all.end(), walked[0]));
    EXPECT_EQ(user()->getAttr("bagSize"), 1 + dc::kBagBoostSize);
    ASSERT_TRUE(stepsUntil([&] { return shows(2); }));
    shoot("5_walked_on");

    // 6. No alert and no error reply.
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace sub_area_e2e
}  // namespace qm::test
