// The ship information and rename windows and the info block: the rename price test, the empty
// states the windows return to, the hanging picture and the rows' order.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/director/CCDirector.h"
#include "core/names/FontPaths.h"
#include "gui/tests/ToolkitTestContext.h"
#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "modules/sea/shipyard/GUIShipInfo.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

using qm::test::object;

constexpr int kRealMoneyType = 2;
constexpr int kRenamePrice = 10;

class ShipWindowsTest : public qm::test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шхуна"}, {"moneyType", 1}, {"price", 500},
                                  {"picture", "files/ships/1.png"}}));
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"moneyType", kRealMoneyType}, {"price", 30}}));
        world->setShipTpls(std::move(tpls));
        world->setSeaportSettings(SeaportSettings(object({{"shipRenamePrice", kRenamePrice}})));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = kRealMoneyType;
        world->setEnum(std::move(enums));
        std::map<std::string, ShipVO> ships;
        ShipVO& ship = ships["s1"];
        ship.setId("s1");
        ship.setTitle("Чайка");
        ship.setShipTplId(1);
        user().getData().m_dock.setShips(ships);
        MainScreen::WindowCallLog::clear();
    }
    void TearDown() override {
        user().getData().m_dock.clear();
        setMoney(0, 0);
        world->setShipTpls({});
        world->setSeaportSettings(SeaportSettings());
        world->setEnum({});
        MainScreen::WindowCallLog::clear();
        ToolkitTest::TearDown();
    }
    static UserVO& user() { return *World::getInstance()->getUserVO(); }
    static void setMoney(int money, int real) {
        user().getData().m_money = money;
        user().getData().m_real = real;
    }

    World* const world = World::getInstance();
};

// ---- the rename window ----

TEST_F(ShipWindowsTest, CanAffordComparesThePriceInItsMoney) {
    struct Case {
        const char* what;
        int templateId;  // 0: renaming
        int money;
        int real;
        bool affordable;
    };
    const Case cases[] = {
        {"rename, real money equal to the price", 0, 0, kRenamePrice, true},
        {"rename, one short", 0, 1000, kRenamePrice - 1, false},
        {"game-money template, enough game money", 1, 500, 0, true},
        {"game-money template, real money does not count", 1, 499, 1000, false},
        {"real-money template, enough real money", 2, 0, 30, true},
        {"real-money template, game money does not count", 2, 1000, 29, false},
        {"unknown template falls back to the rename price", 9, 0, kRenamePrice, true},
        {"unknown template, one short of the rename price", 9, 1000, kRenamePrice - 1, false},
    };
    auto window = std::make_shared<GUIShipRenameWindow>();
    window->init();
    for (const Case& k : cases) {
        window->setTemplateId(k.templateId);
        setMoney(k.money, k.real);
        EXPECT_EQ(window->canAfford(), k.affordable) << k.what;
    }
}

TEST_F(ShipWindowsTest, RenameWindowIsBuiltEmptyAndClearKeepsItsTarget) {
    auto window = std::make_shared<GUIShipRenameWindow>();
    window->init();
    EXPECT_EQ(window->GUIWidget::getName(), "shipRenameWindow");
    EXPECT_EQ(window->getWidth(), gui->getWidth() / 3);
    EXPECT_TRUE(window->isAutoHeight());
    EXPECT_EQ(window->getLayoutMode(), GUIFrame::kLayoutVertical);
    EXPECT_EQ(window->getSpacing(), S(12.f));
    EXPECT_EQ(window->getNameEdit(), nullptr);
    EXPECT_EQ(window->getForm(), nullptr);

    window->setShipId("s1");
    window->setTemplateId(2);
    window->setName("Ласточка");
    window->clear();
    EXPECT_EQ(window->getShipId(), "s1");
    EXPECT_EQ(window->getTemplateId(), 2);
    EXPECT_EQ(window->getName(), "");
    EXPECT_FALSE(window->isAutoHeight());
    EXPECT_EQ(window->getButtonsRow(), nullptr);
}

// ---- the info window and block ----

TEST_F(ShipWindowsTest, InfoWindowShowsTheShipAndResetsToEmpty) {
    auto window = std::make_shared<GUIShipInfo>();
    window->init();
    EXPECT_EQ(window->getName(), "shipInfoWindow");
    EXPECT_EQ(window->getWidth(), S(880.f));
    ASSERT_NE(window->getPicture(), nullptr);
    EXPECT_TRUE(window->getPicture()->isLayoutIgnored());
    ASSERT_NE(window->getInfoBlock(), nullptr);
    EXPECT_EQ(window->getInfoBlock()->getWidth(), window->getInnerWidth());

    window->setShip(1, "s1");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШХУНА \"ЧАЙКА\"");
    EXPECT_EQ(window->getPicture()->getPath(), "files/ships/1.png");
    EXPECT_GT(window->getInfoBlock()->getChildCount(), 0);

    // A ship id the dock does not have: the title without a quoted name.
    window->setShip(1, "elsewhere");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШХУНА");

    window->reset();
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "");
    EXPECT_EQ(window->getPicture()->getPath(), "");
    EXPECT_EQ(window->getInfoBlock()->getChildCount(), 0);

    window->setShip(1, "s1");
    window->open();
    window->close();
    EXPECT_EQ(window->getTemplateId(), 0);
    EXPECT_EQ(window->getShipId(), "");
    EXPECT_EQ(window->getPicture()->getPath(), "");
}

TEST_F(ShipWindowsTest, InfoPictureFollowsTheWindowsTop) {
    auto window = std::make_shared<GUIShipInfo>();
    window->init();
    window->setShip(1, "s1");
    const int before = window->getHeight();
    for (const char* caption : {"Прочность", "Трюм", "Скорость"})
        addShipInfoRow(window->getInfoBlock(), caption, GUILabel::create("1", Gui::getNormalFontPath(), 0, 0, false));
    window->updateLayout();
    ASSERT_GT(window->getHeight(), before);
    // Hung from the top: its top 4 below the window's, wherever the rows put the top.
    auto reference = GUILazySprite::create("files/ships/1.png", 0.f);
    reference->setPosition(0, window->getHeight() - S(4.f), 0x18);
    EXPECT_FLOAT_EQ(window->getPicture()->getPosition().x, reference->getPosition().x);
    EXPECT_FLOAT_EQ(window->getPicture()->getPosition().y, reference->getPosition().y);
}

TEST_F(ShipWindowsTest, InfoRowsKeepTheirOrderOfAdding) {
    auto block = GUIShipInfoBlock::create(400);
    EXPECT_EQ(block->getLayoutMode(), GUIFrame::kLayoutVertical);
    EXPECT_EQ(block->getSpacing(), S(4.f));
    EXPECT_EQ(block->getLayoutAlign(), 0x21u);
    EXPECT_EQ(block->getShipTplId(), 0);
    EXPECT_EQ(block->getShipId(), "");
    std::vector<std::shared_ptr<GUIFrame>> rows;
    for (const char* caption : {"Прочность", "Трюм", "Скорость"})
        rows.push_back(addShipInfoRow(block, caption, GUILabel::create("1", Gui::getNormalFontPath(), 0, 0, false)));
    ASSERT_EQ(block->getChildCount(), 3);
    for (const auto& row : rows) {
        EXPECT_EQ(row->getWidth(), block->getInnerWidth());
        EXPECT_EQ(row->getLayoutMode(), GUIFrame::kLayoutJustified);
        EXPECT_EQ(row->getChildCount(), 2);
    }
    // Top to bottom in the order of adding.
    EXPECT_GT(rows[0]->getPosition().y, rows[1]->getPosition().y);
    EXPECT_GT(rows[1]->getPosition().y, rows[2]->getPosition().y);
    auto caption = std::dynamic_pointer_cast<GUILabel>(rows[0]->getChildren().front());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getStoredText(), "Прочность");
}

}  // namespace
