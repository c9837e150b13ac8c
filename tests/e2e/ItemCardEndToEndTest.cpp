// The item card against the development server: a click on the first belt cell of the bottom
// panel opens the potion's card with its picture; its move section reorders the belt, and closing
// the card stores the order once, and the double keeps it across a restart. The kit's charged item
// shows its charge, and the expiring item counts its lifetime down.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Hooks.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "modules/item_cells/GUIItemCell.h"
#include "protocol/account/LoginRecords.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/textures/CCImage.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/GUIMoveItem.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "records/ItemTpl.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace item_card_e2e {
namespace {

class ItemCardEndToEnd : public EndToEndOnScreen {
protected:
    ItemCardEndToEnd() : EndToEndOnScreen("item card") {}
    /// The main screen drawn into a picture beside the test log.
    void shoot(const std::string& name) {
        for (int i = 0; i < 3; ++i) tick();
        auto rt = cocos2d::CCRenderTexture::create("", kWidth, kHeight, false);
        ASSERT_TRUE(rt);
        World::getInstance()->getMainGUI()->renderContentTo(rt, cocos2d::CCRect(0.f, 0.f, kWidth, kHeight));
        auto image = std::make_shared<cocos2d::CCImage>();
        ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
        EXPECT_TRUE(savePicture("item_card_" + name + ".png", *image));
    }
    /// The double's lines since `from` that contain the text.
    std::vector<std::string> linesWith(const std::string& text, std::size_t from) const {
        std::vector<std::string> out;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) out.push_back(lines[i]);
        return out;
    }
    static std::vector<std::string> texts(GUIFrame& frame) {
        std::vector<std::string> out;
        for (const auto& child : frame.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.push_back(label->getText());
            if (auto* inner = dynamic_cast<GUIFrame*>(child.get()))
                for (const std::string& text : texts(*inner)) out.push_back(text);
        }
        return out;
    }
};

TEST_F(ItemCardEndToEnd, TheBeltCellOpensTheCardWhoseArrowsReorderTheStoredBelt) {
    enterAsNewPlayer("card@example.org", "secret-pass-21", "Описатель");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(gui && user);
    std::shared_ptr<GUIBottomPanel> bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(framesUntil([&] {
        auto first = bottom->getBeltCells()->getCellAt(0);
        return first && first->getItemId() == devcontent::kPotionItemTpl;
    }));
    // The panel stored the kit's belt at entry; what follows is the card's.
    ASSERT_TRUE(server.waitForLine("key beltArticles"));
    for (int i = 0; i < 10; ++i) frame();
    const std::size_t from = server.lines().size();

    // 1. The first belt cell, clicked outside a fight, opens the card of the potion.
    bottom->getBeltCells()->getCellAt(0)->activate();
    auto card = gui->getItemInfo();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->isOpen());
    EXPECT_EQ(card->getPlace(), "belt");
    EXPECT_EQ(card->getItemTplId(), devcontent::kPotionItemTpl);
    const std::string picture =
        world->getItemTpl(devcontent::kPotionItemTpl)->m_fields.getString(21);  // "picture"
    EXPECT_EQ(card->getImage()->getPath(), picture);
    ASSERT_TRUE(framesUntil([&] { return card->getImage()->getImageWidth() > 0; }, std::chrono::seconds(20)))
        << picture << " " << testing::PrintToString(linesWith("items", 0));
    EXPECT_FALSE(linesWith(picture, 0).empty()) << testing::PrintToString(requests(0));  // its GET
    ASSERT_TRUE(card->getMoveSection()->isOpen());
    shoot("belt");
    card->getMoveSection()->onWidgetEvent(nullptr, GUIMoveItem::kRightId, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(user->getBeltList("belt"),
              (std::vector<int>{devcontent::kSecondPotionItemTpl, devcontent::kPotionItemTpl}));
    card->close();
    ASSERT_TRUE(framesUntil([&] { return !linesWith("key beltArticles", from).empty(); }))
        << testing::PrintToString(server.lines());
    for (int i = 0; i < 20; ++i) frame();
    // One store of the belt for the whole reorder; other keys a loaded entry stores late do not count.
    const std::vector<std::string> stores = linesWith("storeCustomData", from);
    EXPECT_EQ(std::count_if(stores.begin(), stores.end(),
                            [](const std::string& line) { return line.find("key beltArticles") != std::string::npos; }),
              1)
        << testing::PrintToString(stores);
    // The bottom panel shows the new order.
    ASSERT_TRUE(framesUntil([&] {
        auto first = bottom->getBeltCells()->getCellAt(0);
        return first && first->getItemId() == devcontent::kSecondPotionItemTpl;
    }));

    // 2. The charged item: its charge; the expiring item: its lifetime counts down.
    const ItemData* charged = user->getBag().findByTemplate(devcontent::kChargedTpl, "bag");
    ASSERT_TRUE(charged);
    gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", devcontent::kChargedTpl}, {"itemData", *charged}});
    ASSERT_TRUE(card->isOpen());
    const std::vector<std::string> charge = texts(*card->getChargeFrame());
    EXPECT_NE(std::find(charge.begin(), charge.end(), "Уровень заряда: 3 из 10"), charge.end())
        << testing::PrintToString(charge);
    shoot("charge");
    card->close();
    const ItemData* expiring = user->getBag().findByTemplate(devcontent::kValidityTpl, "bag");
    ASSERT_TRUE(expiring);
    EXPECT_GT(expiring->getExpireTime(), Utils::serverTime());
    gui->showItemInfo(
        {{"place", std::string("bag")}, {"itemTplId", devcontent::kValidityTpl}, {"itemData", *expiring}});
    ASSERT_TRUE(card->getLifetimeLabel());
    const std::string first = card->getLifetimeLabel()->getText();
    EXPECT_FALSE(first.empty());
    ASSERT_TRUE(ticksUntil([&] { return card->getLifetimeLabel()->getText() != first; }, std::chrono::seconds(5)));
    shoot("lifetime");
    card->close();

    // 4. No alert and no refused command.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
    EXPECT_TRUE(linesWith(" error", from).empty()) << testing::PrintToString(server.lines());

    // 3. The double restarts on its folder; a new entry brings the stored order back to the user
    // model and the belt bar.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    const int uid = user->getId();
    signInAgain("card@example.org", "secret-pass-21", uid);
    if (HasFatalFailure()) return;
    EXPECT_EQ(world->getUserVO()->getBeltList("belt"),
              (std::vector<int>{devcontent::kSecondPotionItemTpl, devcontent::kPotionItemTpl}));
    auto again = world->getMainGUI() ? world->getMainGUI()->getBottomPanel() : nullptr;
    ASSERT_TRUE(again);
    ASSERT_TRUE(framesUntil([&] {
        auto first = again->getBeltCells()->getCellAt(0);
        return first && first->getItemId() == devcontent::kSecondPotionItemTpl;
    }));
}

}  // namespace
}  // namespace item_card_e2e
}  // namespace qm::test
