// The ship information and rename windows and the info block: the rename price test, the empty
// states the windows return to, the hanging picture and the rows' order.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "engine/director/CCDirector.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/sea/shipyard/GUIShipInfo.h"
#include "modules/sea/shipyard/GUIShipInfoBlock.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include <list>
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/widgets/GUIProgressBar.h"
#include <algorithm>
#include <vector>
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

// Must equal the number SetUp registers as "real" in the moneyType enum. Template 2 carries it, so
// its price of 30 is compared with real money.
constexpr int kRealMoneyType = 2;
constexpr int kRenamePrice = 10;

// Fills the World singleton with templates, settings and enums and gives its user a dock with one
// ship. Derived fixtures call this SetUp first and then replace parts of the data.
class ShipWindowsTest : public qm::test::MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // The template id picks the currency in the tests: 1 costs 500 in game money, 2 costs 30
        // in real money. Ids 9, 42 and 77 are used elsewhere as templates that do not exist, so
        // they must stay free.
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шхуна"}, {"moneyType", 1}, {"price", 500},
                                  {"picture", "files/ships/1.png"}}));
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"moneyType", kRealMoneyType}, {"price", 30}}));
        world->setShipTpls(std::move(tpls));
        // This price serves two cases, renaming a ship and naming one whose template is unknown.
        world->setSeaportSettings(SeaportSettings(object({{"shipRenamePrice", kRenamePrice}})));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = kRealMoneyType;
        world->setEnum(std::move(enums));
        std::map<std::string, ShipVO> ships;
        // A reference into the local map, so the ship has to be complete before the map is handed
        // to setShips below.
        ShipVO& ship = ships["s1"];
        ship.setId("s1");
        ship.setTitle("Чайка");
        ship.setShipTplId(1);
        user().getData().m_dock.setShips(ships);
    }
    // The data sits in a singleton that outlives the fixture, so every part SetUp or a test has
    // changed goes back to empty before the base class takes its turn.
    void TearDown() override {
        user().getData().m_dock.clear();
        setMoney(0, 0);
        world->setShipTpls({});
        world->setSeaportSettings(SeaportSettings());
        world->setEnum({});
        MainScreenToolkitTest::TearDown();
    }
    // Needs a user in the world. Going through getData() on this reference changes the live
    // record, so windows see new money or ships without being rebuilt.
    static UserVO& user() { return *World::getInstance()->getUserVO(); }
    // Sets both balances at once, so a case in a table never inherits one from the case before.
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
    // In most failing rows the other currency is plentiful: template 1 costs 500, so 499 game
    // money fails even beside 1000 real. A test that read the wrong balance or added the two would
    // show up here. Equality counts as affordable, as 10 against 10 shows.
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
    // One window serves all the rows without being opened, so canAfford has to work from the
    // template id and the balances as they are at the call.
    auto window = std::make_shared<GUIShipRenameWindow>();
    window->init();
    for (const Case& k : cases) {
        window->setTemplateId(k.templateId);
        setMoney(k.money, k.real);
        EXPECT_EQ(window->canAfford(), k.affordable) << k.what;
    }
}

// Separates the two halves of the window's state: clear drops the content and the initial name,
// while the ship id and template id survive it.
TEST_F(ShipWindowsTest, RenameWindowIsBuiltEmptyAndClearKeepsItsTarget) {
    auto window = std::make_shared<GUIShipRenameWindow>();
    window->init();
    // The qualified call goes straight to GUIWidget's own getName, whatever classes below it
    // declare under that name.
    EXPECT_EQ(window->GUIWidget::getName(), "shipRenameWindow");
    EXPECT_EQ(window->getWidth(), gui->getWidth() / 3);
    EXPECT_TRUE(window->isAutoHeight());
    EXPECT_EQ(window->getLayoutMode(), GUIFrame::kLayoutVertical);
    EXPECT_EQ(window->getSpacing(), S(12.f));
    // init builds no form. The edit and the form appear when the window is opened for a ship, and
    // the form is null again after close.
    EXPECT_EQ(window->getNameEdit(), nullptr);
    EXPECT_EQ(window->getForm(), nullptr);

    window->openForRename("s1");
    EXPECT_EQ(window->getInitialName(), u"Чайка");
    // Gives the template id a value other than the 0 of renaming, so the check after clear can
    // tell a kept id from a reset one.
    window->setTemplateId(2);
    window->clear();
    EXPECT_EQ(window->getShipId(), "s1");
    EXPECT_EQ(window->getTemplateId(), 2);
    EXPECT_EQ(window->getInitialName(), u"");
    // The opposite of the state after init, where the height follows the content.
    EXPECT_FALSE(window->isAutoHeight());
    EXPECT_EQ(window->getButtonsRow(), nullptr);
    window->close();
}

// ---- naming and renaming ----

class ShipNamingTest : public ShipWindowsTest {
protected:
    // The sink and the observer are in place before the window exists, so no command or alert it
    // causes can escape the records.
    void SetUp() override {
        ShipWindowsTest::SetUp();
        // Stands in for the real sending and turns each command into one line. Keys come in the
        // fixed order shipId, shipTplId, title, and undefined ones are left out, so a rename reads
        // "renameShip shipId=s1 title=Бригантина". A missing key in the line therefore means a
        // missing field in the command.
        CommandSender::setSendSink([this](const core::Amf& envelope, bool) {
            std::string line = envelope.get("cmd").toString();
            for (const char* key : {"shipId", "shipTplId", "title"})
                if (!envelope.get(key).isUndefined()) line += std::string(" ") + key + "=" + envelope.get(key).toString();
            sent.push_back(line);
            return 1;
        });
        // Records an alert as title, text and number of buttons, so the "|0" at the end of the
        // expected strings means an alert without buttons.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text + "|" + std::to_string(buttons.size()));
        });
        window = std::make_shared<GUIShipRenameWindow>();
        window->init();
    }
    // The window goes first, while the templates and the hooks still stand. Both hooks capture
    // this fixture, so they must be removed before it is destroyed, or a later command or alert
    // would write into dead vectors.
    void TearDown() override {
        window->close();
        window.reset();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        ShipWindowsTest::TearDown();
    }
    // Valid only while the window is open. The text still holds its money markers, such as {REAL
    // 10}, so the tests can check amount and currency together.
    std::string priceText() const { return window->getPriceText()->getText(); }
    // Searches depth first and returns the first text that is not empty, so a button built from
    // nested frames gives its caption. A widget that is neither label nor frame, or a frame with
    // no text inside, gives an empty string.
    static std::string firstLabel(const std::shared_ptr<GUIWidget>& widget) {
        if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) return label->getStoredText();
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(widget))
            for (const auto& child : frame->getChildren())
                if (std::string text = firstLabel(child); !text.empty()) return text;
        return std::string();
    }
    std::string confirmText() const { return firstLabel(window->getConfirmButton()); }

    std::shared_ptr<GUIShipRenameWindow> window;
    // Both records grow until a test clears them. Counts are meaningful only when the clearing
    // comes right before the action being checked.
    std::vector<std::string> sent;
    std::vector<std::string> alerts;
};

TEST_F(ShipNamingTest, TheWindowShowsTheNameAndThePrice) {
    window->openForRename("s1");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ПЕРЕИМЕНОВАТЬ КОРАБЛЬ");
    EXPECT_EQ(window->getNameEdit()->getWideText(), u"Чайка");
    EXPECT_EQ(priceText(), "Стоимость переименовывания: {REAL 10}");
    EXPECT_EQ(confirmText(), "Переименовать");
    window->close();
    EXPECT_EQ(window->getForm(), nullptr);

    // Naming has no ship yet, so the id is empty and the edit starts blank. The price now comes
    // from the template: 500 in game money here, 30 in real money for template 2.
    window->openForNaming(1);
    EXPECT_EQ(window->getShipId(), "");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "НАЗВАТЬ КОРАБЛЬ");
    EXPECT_EQ(window->getNameEdit()->getWideText(), u"");
    EXPECT_EQ(priceText(), "Стоимость постройки: {MONEY 500}");
    EXPECT_EQ(confirmText(), "Построить");
    window->close();
    window->openForNaming(2);
    EXPECT_EQ(priceText(), "Стоимость постройки: {REAL 30}");
    window->close();
    // A template the static data lacks: still naming, at the rename price.
    window->openForNaming(9);
    // The price line and the button disagree here: the price line falls back to renaming because
    // the template is not found, while the button goes by how the window was opened.
    EXPECT_EQ(priceText(), "Стоимость переименовывания: {REAL 10}");
    EXPECT_EQ(confirmText(), "Построить");
}

TEST_F(ShipNamingTest, SubmitChecksTheNameAndTheMoneyBeforeSending) {
    struct Case {
        const char* what;
        int templateId;  // 0: renaming "s1"
        std::u16string name;
        int money, real;
        const char* alert;  // empty: sent
    };
    // The rows with a bad name have enough money, so their alert can come only from the name
    // check. Length is counted in UTF-16 units: "Бри" is 3 units and fails, though it takes 6
    // bytes in UTF-8, and "Бриг" with 4 passes. The comparison with the old name is case
    // sensitive, so "чайка" counts as new.
    const Case cases[] = {
        {"unchanged name", 0, u"Чайка", 0, 100, "Переименование корабля|Введите новое имя|0"},
        {"empty name", 0, u"", 0, 100, "Переименование корабля|Введите новое имя|0"},
        {"empty name when naming", 1, u"", 1000, 0, "Название корабля|Введите новое имя|0"},
        {"three units", 0, u"Бри", 0, 100, "Переименование корабля|Имя корабля должно быть более 3 символов|0"},
        {"four Cyrillic units", 0, u"Бриг", 0, 100, ""},
        {"case change counts as changed", 0, u"чайка", 0, 100, ""},
        {"rename one real short", 0, u"Бригантина", 1000, 9, "Переименование корабля|Недостаточно денег|0"},
        {"game-money build, game money short", 1, u"Бриг", 499, 1000, "Название корабля|Недостаточно денег|0"},
        {"game-money build paid", 1, u"Бриг", 500, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        alerts.clear();
        setMoney(c.money, c.real);
        if (c.templateId)
            window->openForNaming(c.templateId);
        else
            window->openForRename("s1");
        // Has to follow the opening, which fills the edit with the initial name and would
        // overwrite a text set earlier.
        window->getNameEdit()->setWideText(c.name);
        const bool ok = window->submit();
        EXPECT_EQ(ok, std::string(c.alert).empty());
        // Compares the whole list, so a refused submit must raise exactly one alert and stop
        // there. An empty expected text means no alert at all.
        EXPECT_EQ(alerts, c.alert[0] ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        EXPECT_EQ(sent.size(), ok ? 1u : 0u);
        window->close();
    }

    setMoney(500, 100);
    window->openForRename("s1");
    window->getNameEdit()->setWideText(u"Бригантина");
    // Cleared just before submit, so the line compared below can come only from that call.
    sent.clear();
    ASSERT_TRUE(window->submit());
    EXPECT_EQ(sent, (std::vector<std::string>{"renameShip shipId=s1 title=Бригантина"}));
    EXPECT_EQ(user().getDock().findShip("s1")->getTitle(), "Чайка") << "the server's event renames";
    window->close();
    window->openForNaming(1);
    window->getNameEdit()->setWideText(u"Бриг");
    sent.clear();
    ASSERT_TRUE(window->submit());
    // No shipId appears in the line: a ship still to be built is identified by its template alone.
    EXPECT_EQ(sent, (std::vector<std::string>{"startShipBuilding shipTplId=1 title=Бриг"}));
}

// ---- the info window and block ----

TEST_F(ShipWindowsTest, InfoWindowShowsTheShipAndResetsToEmpty) {
    auto window = std::make_shared<GUIShipInfo>();
    window->init();
    EXPECT_EQ(window->getName(), "shipInfoWindow");
    EXPECT_EQ(window->getWidth(), S(880.f));
    ASSERT_NE(window->getPicture(), nullptr);
    // Being outside the layout, the picture takes no space among the rows and has to be placed by
    // the window itself.
    EXPECT_TRUE(window->getPicture()->isLayoutIgnored());
    ASSERT_NE(window->getInfoBlock(), nullptr);
    EXPECT_EQ(window->getInfoBlock()->getWidth(), window->getInnerWidth());

    // The title joins the template's title and the ship's own name in quotes, all in upper case,
    // Cyrillic letters included.
    window->show(1, "s1");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШХУНА \"ЧАЙКА\"");
    EXPECT_EQ(window->getPicture()->getPath(), "files/ships/1.png");
    EXPECT_GT(window->getInfoBlock()->getChildCount(), 0);

    // A ship id the dock does not have: the title without a quoted name.
    window->show(1, "elsewhere");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШХУНА");

    // reset empties the title, the picture path and the block's children, but the widgets
    // themselves stay and can be filled again.
    window->reset();
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "");
    EXPECT_EQ(window->getPicture()->getPath(), "");
    EXPECT_EQ(window->getInfoBlock()->getChildCount(), 0);

    // Filled again because the reset above left nothing for close to clear. Closing must forget
    // the target as well, back to template 0 and an empty ship id.
    window->show(1, "s1");
    window->open();
    window->close();
    EXPECT_EQ(window->getTemplateId(), 0);
    EXPECT_EQ(window->getShipId(), "");
    EXPECT_EQ(window->getPicture()->getPath(), "");
}

TEST_F(ShipWindowsTest, InfoPictureFollowsTheWindowsTop) {
    auto window = std::make_shared<GUIShipInfo>();
    window->init();
    window->show(1, "s1");
    // Taken before the rows are added. Unless the window grows, the picture check below would pass
    // even for a picture that never moved.
    const int before = window->getHeight();
    for (const char* caption : {"Прочность", "Трюм", "Скорость"})
        addShipInfoRow(window->getInfoBlock(), caption, GUILabel::create("1", Gui::getNormalFontPath(), 0, 0, false));
    // The rows went straight into the block, not through show, so the layout has to run before the
    // new height can be read.
    window->updateLayout();
    ASSERT_GT(window->getHeight(), before);
    // Hung from the top: its top 4 below the window's, wherever the rows put the top.
    auto reference = GUILazySprite::create("files/ships/1.png", 0.f);
    // A second sprite with the same picture is placed against the new height, so the expected
    // coordinates come from setPosition itself and not from arithmetic repeated in the test.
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
    // y grows upwards, so an earlier row has the larger y. Together with the line above this fixes
    // the order of all three rows.
    EXPECT_GT(rows[1]->getPosition().y, rows[2]->getPosition().y);
    auto caption = std::dynamic_pointer_cast<GUILabel>(rows[0]->getChildren().front());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getStoredText(), "Прочность");
}

// ---- the ship card ----

class ShipCardTest : public ShipWindowsTest {
protected:
    void SetUp() override {
        ShipWindowsTest::SetUp();
        // Replaces the base fixture's templates completely. Template 5 has no minClanLevel and
        // names kind 8, which is not registered below, so it exercises the missing-data paths.
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"minClanLevel", 2}, {"kind", 1},
                                  {"picture", "files/ships/1.png"},
                                  {"skills", object({{"maxDurability", 120.0}, {"maxTeamSize", 4.0}})}}));
        tpls[5] = ShipTpl(object({{"id", 5}, {"title", "Ладья"}, {"kind", 8}, {"skills", object({{"maxTeamSize", 2.0}})}}));
        world->setShipTpls(std::move(tpls));
        AmfLongMap<ShipKind> kinds;
        kinds[1] = ShipKind(object({{"id", 1}, {"title", "Малый"}, {"sectionsCnt", 1}}));
        world->setShipKinds(std::move(kinds));
        AmfLongMap<Area> areas;
        areas[40] = Area(object({{"id", 40}, {"title", "Гавань"}}));
        world->setAreas(std::move(areas));
        // The settings are replaced as a whole, not merged, which is why the rename price is given
        // again.
        world->setSeaportSettings(SeaportSettings(object(
            {{"shipRenamePrice", kRenamePrice}, {"defaultAreaTplId", 40},
             {"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})}})));
        setShip("s1", "Чайка", 1, 40, 37, "");
    }
    // Drains the event queue while kinds, areas and templates are still present, so nothing posted
    // in this test is left for the next one.
    void TearDown() override {
        Model::getInstance()->flush();
        world->setShipKinds({});
        world->setAreas({});
        ShipWindowsTest::TearDown();
    }
    // Adds or updates one ship: it takes a copy of the dock's map, changes the entry and stores
    // the map back, so other ships stay as they were. No event is posted, so an open window learns
    // of the change only when a test posts one.
    static void setShip(const std::string& id, const std::string& title, int tpl, int area, int durability,
                        const std::string& captain) {
        std::map<std::string, ShipVO> ships = user().getData().m_dock.getShips();
        ShipVO& ship = ships[id];
        ship.setId(id);
        ship.setTitle(title);
        ship.setShipTplId(tpl);
        ship.setAreaTplId(area);
        ship.setDurability(durability);
        ship.setCaptain(captain);
        user().getData().m_dock.setShips(ships);
    }
    static std::string labelText(const std::shared_ptr<GUIWidget>& widget) {
        auto label = std::dynamic_pointer_cast<GUILabel>(widget);
        return label ? label->getStoredText() : std::string();
    }
    /// "caption=value" of every row, top to bottom.
    static std::vector<std::string> rows(const std::shared_ptr<GUIFrame>& table) {
        std::vector<std::shared_ptr<GUIWidget>> children = table->getChildren();
        // Sorts a local copy from the largest y down, so the result is the order seen on screen
        // and not the order of the child list.
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return a->getPosition().y > b->getPosition().y; });
        std::vector<std::string> out;
        for (const auto& child : children) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(child);
            // Children that are not frames with exactly two cells are not caption and value rows
            // and are passed over.
            if (!row || row->getChildCount() != 2) continue;
            std::vector<std::string> texts;
            // The order of the two cells is not relied on. When the second is one of the known
            // captions they are swapped, so a row with an unlisted caption keeps its child order.
            for (const auto& cell : row->getChildren()) texts.push_back(labelText(cell));
            // Caption first: the captions are the localized fixed texts.
            if (texts[1] == "Капитан" || texts[1] == "Требуемый уровень клана" || texts[1] == "Класс корабля" ||
                texts[1] == "Занимает места на причале" || texts[1] == "Статус" || texts[1] == "Локация")
                std::swap(texts[0], texts[1]);
            out.push_back(texts[0] + "=" + texts[1]);
        }
        return out;
    }
    // Posting queues the event and flush delivers it, so the handlers have run by the time this
    // returns and counters can be read at once.
    static void post(int eventId, const std::string& shipId) {
        EventParams params;
        params["shipId"] = shipId;
        Model::getInstance()->post(eventId, params);
        Model::getInstance()->flush();
    }
};

TEST_F(ShipCardTest, BlockDescribesTheDockShipOrTheTemplate) {
    auto block = GUIShipInfoBlock::create(500);
    // The third argument decides whether the block shows its own title. With no captain set, that
    // row is left out instead of being shown empty.
    block->setShip(1, "s1", true);
    ASSERT_NE(block->getTitle(), nullptr);
    EXPECT_EQ(block->getTitle()->getStoredText(), "Шлюп \"Чайка\"");
    EXPECT_EQ(rows(block->getInfoTable()),
              (std::vector<std::string>{"Требуемый уровень клана=2", "Класс корабля=Малый",
                                        "Занимает места на причале=1", "Статус=У причала", "Локация=Гавань"}));
    EXPECT_EQ(block->getSkillsFrame(), nullptr);
    ASSERT_NE(block->getDurabilityBar(), nullptr);

    // Area 99 does not exist, so its row goes, and the captain now set brings in a row at the top.
    setShip("s1", "Чайка", 1, 99, 37, "Борис");
    block->setShip(1, "s1", false);
    EXPECT_EQ(block->getTitle(), nullptr);
    EXPECT_EQ(rows(block->getInfoTable()),
              (std::vector<std::string>{"Капитан=Борис", "Требуемый уровень клана=2", "Класс корабля=Малый",
                                        "Занимает места на причале=1", "Статус=У причала"}))
        << "an unknown area drops only its row";

    // A ship the dock does not hold and an unknown kind: the template view with its skills.
    block->setShip(5, "elsewhere", true);
    EXPECT_EQ(block->getTitle()->getStoredText(), "Ладья");
    // The unknown kind drops both the class row and the berth row, while the absent clan level
    // reads as 0 and keeps its row. Skills and durability bar are exchanged compared with a ship
    // in the dock.
    EXPECT_EQ(rows(block->getInfoTable()), (std::vector<std::string>{"Требуемый уровень клана=0"}));
    EXPECT_NE(block->getSkillsFrame(), nullptr);
    EXPECT_EQ(block->getDurabilityBar(), nullptr);

    // An unknown template empties the block even though "s1" is in the dock, yet the block still
    // remembers the id it was given.
    block->setShip(77, "s1", true);
    EXPECT_EQ(block->getChildCount(), 0);
    EXPECT_EQ(block->getShipTplId(), 77);
}

TEST_F(ShipCardTest, DurabilityBarAndColumns) {
    struct Case {
        int durability, maximum, percent;
        const char* text;
    };
    // The percentage is cut down, not rounded: 37 of 120 is 30.8 and gives 30. It stops at 100 for
    // 130 of 120, and a maximum of 0 gives 0. The text keeps the raw numbers in every case.
    const Case cases[] = {{37, 120, 30, "Прочность: 37/120"}, {130, 120, 100, "Прочность: 130/120"},
                          {120, 120, 100, "Прочность: 120/120"}, {5, 0, 0, "Прочность: 5/0"}};
    auto block = GUIShipInfoBlock::create(101);
    for (const Case& c : cases) {
        // The maximum comes from the template's maxDurability skill, so the template is replaced
        // for each case, before setShip makes the block read it.
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"skills", object({{"maxDurability", c.maximum * 1.0}})}}));
        world->setShipTpls(std::move(tpls));
        setShip("s1", "Чайка", 1, 40, c.durability, "");
        block->setShip(1, "s1", false);
        ASSERT_NE(block->getDurabilityBar(), nullptr);
        EXPECT_EQ(block->getDurabilityBar()->getPercent(), c.percent) << c.text;
        EXPECT_EQ(block->getDurabilityText()->getStoredText(), c.text);
        std::vector<std::string> scale;
        for (const auto& child : block->getScaleLine()->getChildren()) scale.push_back(labelText(child));
        // Sorting removes any dependence on child order. Digits sort before Cyrillic letters, so
        // the two ends of the scale come first and the caption last.
        std::sort(scale.begin(), scale.end());
        EXPECT_EQ(scale, (std::vector<std::string>{"0", std::to_string(c.maximum), "Состояние корабля"}));
    }
    // A 70 to 30 split of 101 is 70.7 and 30.3. Cut down separately they would make 70 and 30 and
    // lose one unit; with 31 the columns add up to the full width.
    EXPECT_EQ(block->getColumnWidths(), (std::vector<int>{70, 31}));
}

TEST_F(ShipCardTest, WindowFollowsItsShipAndClosesOnAnotherSelection) {
    auto window = std::make_shared<GUIShipInfo>();
    window->init();
    window->show(1, "s1");
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШЛЮП \"ЧАЙКА\"");
    EXPECT_EQ(window->getInfoBlock()->getTitle(), nullptr) << "the name is in the title bar";
    // A baseline, so the checks below count only rebuilds caused by events, however many calls
    // show itself made.
    const int built = window->getInfoBlock()->getSetShipCalls();

    post(BusEvent::kShipInfo, "s2");
    EXPECT_EQ(window->getInfoBlock()->getSetShipCalls(), built);
    // Changes the dock silently. The new name can reach the title bar only if the event handler
    // reads the ship again.
    setShip("s1", "Кайра", 1, 40, 37, "");
    for (int id : {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipItemChanged,
                   BusEvent::kShipItemDropped, BusEvent::kShipBuffAdded, BusEvent::kShipBuffDropped})
        post(id, "s1");
    // One rebuild for each of the six events, so none is ignored and none is handled twice.
    EXPECT_EQ(window->getInfoBlock()->getSetShipCalls(), built + 6);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШЛЮП \"КАЙРА\"");

    post(BusEvent::kShipSelected, "s1");
    EXPECT_TRUE(window->isOpen()) << "the shown ship selected again";
    post(BusEvent::kShipSelected, "s2");
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->getShipId(), "");
    // Taken after the close, which may itself touch the block. The empty id posted below matters
    // because it equals the closed window's own ship id and would match if a subscription
    // remained.
    const int closed = window->getInfoBlock()->getSetShipCalls();
    post(BusEvent::kShipInfo, "s1");
    post(BusEvent::kShipInfo, "");
    EXPECT_EQ(window->getInfoBlock()->getSetShipCalls(), closed) << "no subscription left";

    // A template view: no refresh on ship events, closed by any non-empty selection.
    window->show(1, "");
    const int templ = window->getInfoBlock()->getSetShipCalls();
    // The event's empty id equals the shown one, so comparing ids alone would cause a refresh; a
    // template view must not react.
    post(BusEvent::kShipInfo, "");
    EXPECT_EQ(window->getInfoBlock()->getSetShipCalls(), templ);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ШЛЮП");
    post(BusEvent::kShipSelected, "");
    EXPECT_TRUE(window->isOpen());
    post(BusEvent::kShipSelected, "s1");
    EXPECT_FALSE(window->isOpen());

    // With no such template there is nothing to describe, so even a ship held in the dock leaves
    // the title and the block empty.
    window->show(42, "s1");
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "");
    EXPECT_EQ(window->getInfoBlock()->getChildCount(), 0);
}

}  // namespace
