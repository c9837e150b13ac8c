// The location links bar against the development server: in the first location the bar shows
// its categories above the bottom panel with the quest giver's mark over "Персонажи"; "Переходы"
// opens the links panel with the location's ways and the vigour gauge; pointing at the way that
// tires more than the gauge holds turns the gauge red with the wait text; a click walks the way
// to the second location, the double spends the vigour and the bar greys its movement buttons
// for the area-change delay. The drawn frames are saved as PNG pictures beside the test log.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "engine/textures/CCImage.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIAreaLinksButton.h"
#include "modules/location/GUILinkButton.h"
#include "modules/location/GUILinksPanel.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace links_bar_e2e {
namespace {

namespace dc = devcontent;

/// The generated atlas: the bar's back, the category buttons' face, the gauge's fill (white,
/// tinted by the gauge).
constexpr Rgb kBarBack{60, 45, 30};
constexpr Rgb kCategoryFace{0, 80, 0};
constexpr Rgb kGreyCategoryFace{0, 40, 0};  // tinted (128, 128, 128)
constexpr Rgb kRed{255, 0, 0};
const char* const kTalkIcon = "static/data/gui/follow/talkActionIcon.png";

class LinksBarEndToEnd : public EndToEndOnLocation {
protected:
    LinksBarEndToEnd() : EndToEndOnLocation("links", "links_") { clickFrames = 1; }

    std::shared_ptr<GUIAreaLinks> bar() const { return window<GUIAreaLinks>("GUIAreaLinks"); }
    std::shared_ptr<GUILinkButton> linkButton(int linkId) const {
        for (const auto& button : bar()->getPanel()->getButtons())
            if (button->getTag() == linkId) return button;
        return nullptr;
    }
    std::vector<std::string> names(bool visibleOnly) const {
        std::vector<std::string> out;
        for (const auto& button : bar()->getPanel()->getButtons())
            if (!visibleOnly || button->isVisible()) out.push_back(button->getName());
        return out;
    }

    /// A widget's point (from its bottom-left corner) in the window.
    static cocos2d::CCPoint at(GUIWidget& widget, float x, float y) {
        return widget.nodeToWorld(cocos2d::CCPoint(x, y));
    }
    static cocos2d::CCPoint centre(GUIWidget& widget) {
        return at(widget, static_cast<float>(widget.getWidth()) / 2.f,
                  static_cast<float>(widget.getHeight()) / 2.f);
    }

    /// The face of a category button, right of its title.
    static Rgb face(const cocos2d::CCImage& image, GUIAreaLinksButton& button) {
        return pixel(image, at(button, static_cast<float>(button.getWidth()) - 4.f,
                               static_cast<float>(button.getHeight()) / 2.f));
    }
    /// The middle of the gauge's bar, where its fill shows.
    Rgb gauge(const cocos2d::CCImage& image) const {
        auto& stamina = *bar()->getPanel()->getStaminaBar();
        return pixel(image, centre(stamina));
    }
};

TEST_F(LinksBarEndToEnd, TheBarListsTheWaysShowsTheVigourAndWalksWithTheMoveDelay) {
    enterAsNewPlayer("links@example.org", "secret-pass-4", "Странник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui);
    std::shared_ptr<GUIAreaLinks> links = bar();
    ASSERT_TRUE(links);
    auto npcs = links->getNpcButton();
    auto ships = links->getShipsButton();
    auto ways = links->getLocationsButton();
    auto objects = links->getObjectsButton();
    auto panel = links->getPanel();
    const int start = dc::kStartAreaId;
    const int wayOut = 1;  // the ring's way from the first location to the second
    const int wayBack = 2 * dc::kAreaCount;
    const int across = dc::crossLinkId(dc::kAreaCount);
    const int tiring = dc::tiringLinkId(dc::kAreaCount);
    const int store = dc::storeLinkId(dc::kAreaCount);
    const int questGiver = 2 * dc::kAreaCount + dc::kQuestNpcId;

    // 1. The first location: the panel holds its ways, the quest giver's mark is on "Персонажи"
    // and the area-change delay of entering has run out.
    ASSERT_TRUE(stepsUntil([&] {
        return drawn(start) && panel->countLinks("location") > 0 && !npcs->getMark().empty() &&
               ways->isInteractive();
    })) << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(npcs->isVisible() && npcs->isInteractive());
    EXPECT_TRUE(objects->isVisible() && objects->isInteractive()) << "the store";
    EXPECT_FALSE(ships->isVisible()) << "no ships, no invitations";
    EXPECT_EQ(npcs->getMark(), kTalkIcon);
    ASSERT_TRUE(npcs->getPointer()->isVisible());
    EXPECT_EQ(ways->getMark(), "") << "no travel target, no quest goal elsewhere";
    EXPECT_TRUE(linkButton(questGiver) && linkButton(questGiver)->getPointer()->isVisible());
    auto image = shoot("1_bar");
    ASSERT_TRUE(image);
    // The bar stands on the bottom panel and holds its buttons; its back shows in its right
    // padding and in the top padding above the buttons. (Its left end lies under the belt's
    // weight gauge, which the bottom panel draws above itself.)
    const float barBottom = at(*links, 0.f, 0.f).y;
    const float barTop = at(*links, 0.f, static_cast<float>(links->getHeight())).y;
    auto bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom && bottom->isVisible());
    EXPECT_GE(barBottom + 1.f, at(*bottom, 0.f, static_cast<float>(bottom->getHeight())).y);
    for (const auto& button : {npcs, ways, objects}) {
        EXPECT_GE(at(*button, 0.f, 0.f).y + 1.f, barBottom) << button->getName();
        EXPECT_LE(at(*button, 0.f, static_cast<float>(button->getHeight())).y, barTop) << button->getName();
    }
    for (const cocos2d::CCPoint& point : {at(*links, static_cast<float>(links->getWidth()) - 2.f,
                                             static_cast<float>(links->getHeight()) / 2.f),
                                          cocos2d::CCPoint(centre(*ways).x, barTop - 1.5f)}) {
        const Rgb p = pixel(*image, point);
        EXPECT_TRUE(near(p, kBarBack, 4)) << point.x << "," << point.y << ": " << text(p);
    }
    for (const auto& button : {npcs, ways, objects}) {
        const Rgb p = face(*image, *button);
        EXPECT_TRUE(near(p, kCategoryFace, 4)) << button->getName() << ": " << text(p);
    }
    // The quest mark's pointer stands above "Персонажи": its arrow with the talk icon on it.
    {
        const float x = centre(*npcs).x;
        const float above = at(*npcs, 0.f, static_cast<float>(npcs->getHeight())).y;
        int arrow = 0, icon = 0;
        for (float y = above + 0.5f; y < above + 40.f; y += 1.f) {
            const Rgb p = pixel(*image, cocos2d::CCPoint(x, y));
            arrow += p.r > 180 && p.g > 40 && p.b < 60;
            icon += p.b > p.r + 60;
        }
        EXPECT_GT(arrow, 0) << "the arrow";
        EXPECT_GT(icon, 0) << "the talk icon";
    }

    // 2. "Переходы" opens the panel above itself: the location's ways in the list's order, the
    // gauge full.
    click(centre(*ways));
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    EXPECT_TRUE(ways->isSelected());
    std::vector<std::string> listed{
        "button_link_" + std::to_string(store), "button_link_" + std::to_string(questGiver),
        "button_link_" + std::to_string(questGiver + 1), "button_link_" + std::to_string(questGiver + 2),
        "button_link_" + std::to_string(dc::merchantLinkId(dc::kAreaCount)), "button_link_" + std::to_string(across), "button_link_" + std::to_string(wayOut),
        "button_link_" + std::to_string(wayBack), "button_link_" + std::to_string(tiring)};
    std::vector<std::string> shown{
        "button_link_" + std::to_string(across), "button_link_" + std::to_string(wayOut),
        "button_link_" + std::to_string(wayBack), "button_link_" + std::to_string(tiring)};
    // Then the first location's later ways, by id: the two that ask first, the yard, its keeper,
    // the lying items, the free walk, the way to the mill and the way to the sea battle (the
    // merchant's link stands with the NPCs' above).
    for (int id = store + 1; id <= dc::areaLinkCount(dc::kAreaCount); ++id) {
        if (dc::areaLinkFacts(id).fromId != dc::kStartAreaId || dc::areaLinkNpcId(id) != 0) continue;
        listed.push_back("button_link_" + std::to_string(id));
        shown.push_back("button_link_" + std::to_string(id));
    }
    EXPECT_EQ(names(false), listed);
    EXPECT_EQ(names(true), shown);
    ASSERT_TRUE(panel->getStaminaFrame()->isVisible());
    EXPECT_EQ(panel->getStaminaBar()->getPercent(), 100);
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 100);
    EXPECT_FALSE(panel->getWaitLabel()->isVisible());
    for (int i = 0; i < 5; ++i) step();
    image = shoot("2_panel");
    ASSERT_TRUE(image);
    {
        const cocos2d::CCPoint panelBottomLeft = at(*panel, 0.f, 0.f);
        const cocos2d::CCPoint panelTopRight =
            at(*panel, static_cast<float>(panel->getWidth()), static_cast<float>(panel->getHeight()));
        const cocos2d::CCPoint waysCentre = centre(*ways);
        EXPECT_GT(panelBottomLeft.y, waysCentre.y) << "above the button";
        EXPECT_LT(panelBottomLeft.x, waysCentre.x);
        EXPECT_GT(panelTopRight.x, waysCentre.x);
        // The full gauge: the preview of what a walk leaves covers the bar.
        const cocos2d::ccColor3B green = Gui::getNamedColor("lightGreen");
        const Rgb g = gauge(*image);
        EXPECT_TRUE(near(g, {green.r, green.g, green.b}, 4)) << "the gauge: " << text(g);
        // The selected category's face is tinted (196, 196, 196).
        const Rgb p = face(*image, *ways);
        EXPECT_TRUE(near(p, {0, 61, 0}, 4)) << text(p);
    }

    // 3. Pointing at the tiring way: the gauge turns red, nothing is left after the walk, and
    // the wait text shows.
    ASSERT_TRUE(linkButton(tiring));
    hover(centre(*linkButton(tiring)));
    ASSERT_TRUE(stepsUntil([&] { return panel->getHoveredLinkId() == tiring; }, std::chrono::seconds(30)));
    step();
    EXPECT_EQ(panel->getStaminaBar()->getFill()->getColor(), (cocos2d::ccColor3B{255, 0, 0}));
    EXPECT_EQ(panel->getStaminaBar()->getPercent(), 100);
    EXPECT_EQ(panel->getPreviewBar()->getPercent(), 0);
    ASSERT_TRUE(panel->getWaitLabel()->isVisible());
    EXPECT_EQ(panel->getWaitLabel()->getStoredText().rfind(localize("Бодрость восстановится через"), 0), 0u)
        << panel->getWaitLabel()->getStoredText();
    image = shoot("3_tiring");
    ASSERT_TRUE(image);
    {
        const Rgb p = gauge(*image);
        EXPECT_TRUE(near(p, kRed, 4)) << "the gauge: " << text(p);
    }

    // 4. A click on the way to the second location: the double takes the walk and its vigour.
    const std::size_t walksBefore = countLines("cmd processLink");
    ASSERT_TRUE(linkButton(wayOut));
    hover(centre(*linkButton(wayOut)));
    click(centre(*linkButton(wayOut)));
    ASSERT_TRUE(stepsUntil([&] { return countLines("cmd processLink") > walksBefore; }))
        << testing::PrintToString(server.lines());
    EXPECT_FALSE(panel->isOpen()) << "a walk closes the panel";
    ASSERT_TRUE(stepsUntil([&] { return user->getAreaId() == 2; })) << testing::PrintToString(server.lines());
    // Right after the walk the movement buttons are grey for the area-change delay.
    EXPECT_FALSE(ways->isInteractive());
    EXPECT_GT(ways->getCooldown(), 2.5);
    EXPECT_EQ(ways->getBackground()->getColor(), (cocos2d::ccColor3B{128, 128, 128}));
    const std::string walk = lineWith("cmd processLink");
    EXPECT_NE(walk.find(" ok "), std::string::npos) << walk;
    EXPECT_NE(walk.find("link " + std::to_string(wayOut)), std::string::npos) << walk;
    EXPECT_EQ(walk.find("teleport"), std::string::npos) << "a walk, not a jump: " << walk;
    EXPECT_NE(walk.find("vigour 100 - " + std::to_string(dc::kFirstLinkAgilAmount)), std::string::npos)
        << "the vigour spent: " << walk;
    // The new times arrive with the walk: the gauge is a tenth down.
    const auto walked = std::chrono::steady_clock::now();
    EXPECT_GT(user->getAgilT1(), getServerTime());
    EXPECT_NEAR(user->getAgility(), dc::kMaxVigour - dc::kFirstLinkAgilAmount, 2);
    image = shoot("4_walked");
    ASSERT_TRUE(image);
    {
        const Rgb p = face(*image, *ways);
        EXPECT_TRUE(near(p, kGreyCategoryFace, 4)) << "grey: " << text(p);
    }
    // The delay counts frame time: still grey 2 s of frames later, white again after 3 s.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FALSE(ways->isInteractive()) << "2 s into the 3 s delay";
    EXPECT_FALSE(ships->isInteractive());
    int frames = 60;
    ASSERT_TRUE(stepsUntil(
        [&] {
            ++frames;
            return ways->isInteractive();
        },
        std::chrono::seconds(60)));
    EXPECT_GE(frames, 3 * 30 - 5) << "frames of grey after the walk";
    EXPECT_LE(frames, 3 * 30 + 2) << "frames of grey after the walk";
    EXPECT_EQ(ways->getBackground()->getColor(), (cocos2d::ccColor3B{255, 255, 255}));
    EXPECT_TRUE(ships->isInteractive());
    ASSERT_TRUE(stepsUntil([&] { return drawn(2); })) << testing::PrintToString(server.lines());
    // In the second location the gauge shows what is left, refilling a sixth of a percent a second.
    click(centre(*ways));
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen(); }));
    hover(cocos2d::CCPoint(10.f, static_cast<float>(kHeight) - 10.f));
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - walked).count();
    const double want =
        (dc::kMaxVigour - dc::kFirstLinkAgilAmount) + since * dc::kMaxVigour / dc::kVigourFillSeconds;
    EXPECT_NEAR(panel->getStaminaBar()->getPercent(), want, 2.0) << since << " s after the walk";
    EXPECT_EQ(names(true), (std::vector<std::string>{"button_link_2", "button_link_3"}));
    image = shoot("5_second");
    ASSERT_TRUE(image);
    {
        const Rgb p = face(*image, *ways);
        EXPECT_TRUE(near(p, {0, 61, 0}, 4)) << "selected again: " << text(p);
    }

    // 5. No alert, no refusal.
    expectNoAlertAndNoErrorLine();
}

}  // namespace
}  // namespace links_bar_e2e
}  // namespace qm::test
