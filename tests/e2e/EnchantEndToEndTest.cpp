// Enchanting against the development server (--kit=enchant): the helmet's enchant window opened
// from its bag cell, a meta placed, applied and taken out again for its fee, the socket kind
// recorded as seen across a restart of the double, the helmet upgraded into its "+1" form, and an
// unfitting meta refused; the double decides every command from its own facts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devserver/content/EnchantFacts.h"
#include "devserver/content/ItemFacts.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/cells/GUICellButton.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/enchants/GUIEnchantCell.h"
#include "modules/spellbook/enchants/GUIEnchantedItem.h"
#include "modules/spellbook/enchants/GUIEnchantedStats.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/spellbook/enchants/GUIEnchantsLeftPanel.h"
#include "modules/spellbook/enchants/GUIUpgradePage.h"
#include "records/AmfContainers.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace enchant_e2e {
namespace {

namespace dc = devcontent;

const char* const kEnchantEmail = "enchant@example.org";
const char* const kEnchantPassword = "secret-pass-45";

class EnchantEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--kit=enchant"}; }

    std::shared_ptr<GUIEnchants> enchantWindow() const {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? std::dynamic_pointer_cast<GUIEnchants>(gui->findChildByName("enchants", true, false))
                   : nullptr;
    }
    static bool runCellAction(GUICell& cell, const std::string& action) {
        core::Amf params(core::AmfKind::Array);
        params["action"] = action;
        return cell.runAction(*GUICellButton::create(params));
    }
    /// The actions the cell's menu offers while hovered.
    static std::set<std::string> menuActions(GUICell& cell) {
        std::set<std::string> out;
        cell.setActionsDirty();
        cell.setHovered(true);
        cell.showActions();
        if (auto frame = cell.getActionsFrame())
            for (const auto& child : frame->getChildren())
                if (auto* button = dynamic_cast<GUICellButton*>(child.get()))
                    out.insert(button->getParams().get("action").toString());
        cell.setHovered(false);
        return out;
    }
    /// The bag grid's cell of the template on the shown page, or null.
    static std::shared_ptr<GUIItemCell> gridCell(const GUIItemCells& grid, int itemTplId) {
        for (int k = 0; k < grid.getChildCount(); ++k)
            if (auto cell = grid.getCellAt(k); cell && cell->getItemId() == itemTplId) return cell;
        return nullptr;
    }
    /// The templates the window's bag grid shows on its first page.
    static std::set<int> gridTemplates(const GUIEnchants& window) {
        std::set<int> out;
        const auto& grid = window.getBagCells();
        if (!grid) return out;
        for (int k = 0; k < grid->getChildCount(); ++k)
            if (auto cell = grid->getCellAt(k); cell && cell->getItemId() != 0) out.insert(cell->getItemId());
        return out;
    }
    /// The socket cell of the code in the first row of the window's socket panel.
    static std::shared_ptr<GUIEnchantCell> socketCell(const GUIEnchants& window, const std::string& code) {
        const auto& panel = window.getLeftPanel();
        if (!panel || !panel->getSocketPanel() || !panel->getSocketPanel()->getRow1()) return nullptr;
        for (const auto& child : panel->getSocketPanel()->getRow1()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUIEnchantCell>(child);
                cell && cell->getSocketCode() == code)
                return cell;
        return nullptr;
    }
    /// Some label under the widget reads the text.
    static bool showsLabel(const cocos2d::CCNode& root, const std::string& text) {
        for (const auto& child : root.getChildren()) {
            if (auto label = std::dynamic_pointer_cast<GUILabel>(child);
                label && label->getStoredText() == text)
                return true;
            if (child && showsLabel(*child, text)) return true;
        }
        return false;
    }
    /// The command as the client handed it to the connection (kept until its reply is read).
    static core::Amf sentCommand(int seq) {
        const auto& pending = CommandSender::getInstance()->getPending();
        const auto it = pending.find(seq);
        return it == pending.end() ? core::Amf() : it->second.envelope;
    }
    /// The meta installed in the item's first set at the socket; 0 for none.
    static int installedMeta(const ItemData* item, const std::string& code) {
        if (!item) return -1;
        const AmfMap<int>& map = item->getEnchantsInfo().m_fields.getIntMap(0);
        const auto it = map.find(code);
        return it == map.end() ? 0 : it->second;
    }
    static void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& sender) {
        target.onWidgetEvent(sender.get(), sender->getEventId(), GUIWidget::kUiClicked, UiEventPoint());
    }
    /// Opens the enchant window from the helmet's bag cell ("enchant" of its menu).
    std::shared_ptr<GUIEnchants> openFromBag(int itemTplId) {
        auto gui = World::getInstance()->getMainGUI();
        auto grid = GUIItemCells::create("static/data/gui/userInfo/cellBig.png", 6, 5, "bag");
        gui->addChild(grid, 1.f, 0);
        grid->filterBag(-1, 0, {});
        std::shared_ptr<GUIItemCell> cell;
        for (int page = 0; page < std::max(1, grid->getPageCount()) && !cell; ++page) {
            grid->showPage(page);
            cell = gridCell(*grid, itemTplId);
        }
        EXPECT_TRUE(cell) << itemTplId;
        if (!cell) return nullptr;
        EXPECT_EQ(menuActions(*cell).count("enchant"), 1u);
        EXPECT_TRUE(runCellAction(*cell, "enchant"));
        std::shared_ptr<GUIEnchants> window;
        EXPECT_TRUE(framesUntil([&] {
            window = enchantWindow();
            return window && window->isOpen();
        }));
        gui->removeChild(grid);
        return window;
    }
    /// Makes the enchant tab current.
    static void showEnchantTab(GUIEnchants& window) {
        ASSERT_TRUE(window.getSheet() && window.getMainPage());
        window.getSheet()->selectPage(window.getMainPage());
        ASSERT_EQ(window.getSheet()->getCurrentPage(), window.getMainPage());
    }
};

TEST_F(EnchantEndToEnd, MetasUpgradeAndRefusalsAsTheDoubleDecides) {
    enterAsNewPlayer(kEnchantEmail, kEnchantPassword, "Зачарователь");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    ASSERT_TRUE(user && gui);
    const ItemData* helmet = user->getBag().findByTemplate(dc::kEnchantableTpl, "bag");
    ASSERT_TRUE(helmet);
    const std::string helmetId = helmet->getId();
    ASSERT_EQ(user->getBag().countByTemplate(dc::kStrengthRubyItemTpl, "bag"), 2);
    ASSERT_EQ(user->getBag().countByTemplate(dc::kUpgradeOreItemTpl, "bag"), 2);

    // 1. The helmet's "enchant": the window opens on the upgrade tab; the enchant tab's grid lists
    // the two metas of the helmet's level, not the great ruby.
    auto window = openFromBag(dc::kEnchantableTpl);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getItem().getId(), helmetId);
    ASSERT_TRUE(window->getUpgradePage());
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getUpgradePage());
    showEnchantTab(*window);
    if (HasFatalFailure()) return;
    EXPECT_EQ(gridTemplates(*window), (std::set<int>{dc::kStrengthRubyItemTpl, dc::kWisdomTopazItemTpl}));

    // 2. "добавить" on the ruby, "Применить": the first set alone is sent; the double's events
    // show it installed (grey), its "+5" block and one ruby left in the grid.
    auto ruby = gridCell(*window->getBagCells(), dc::kStrengthRubyItemTpl);
    ASSERT_TRUE(ruby);
    EXPECT_EQ(menuActions(*ruby).count("addEnchant"), 1u);
    EXPECT_TRUE(runCellAction(*ruby, "addEnchant"));
    ASSERT_TRUE(window->getApplyButton());
    EXPECT_TRUE(window->getApplyButton()->isInteractive());
    int seq = getNextCommandSeq();
    click(*window, window->getApplyButton());
    const core::Amf applied = sentCommand(seq);
    EXPECT_EQ(applied.get("cmd").toString(), "enchantItem");
    EXPECT_EQ(applied.get("itemId").toString(), helmetId);
    ASSERT_EQ(applied.get("enchants").size(), 1);
    EXPECT_EQ(applied.get("enchants").get(0).toInt(), dc::kStrengthRubyItemTpl);
    EXPECT_FALSE(applied.hasKey("enchants2")) << applied.dump();
    EXPECT_TRUE(answered("enchantItem", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] {
        // The pending ruby shows in the socket until the double's events bring it installed.
        auto socket = socketCell(*window, "ruby");
        return socket && socket->getItemId() == dc::kStrengthRubyItemTpl && !socket->isPending();
    }));
    auto socket = socketCell(*window, "ruby");
    EXPECT_FALSE(socket->isPending());
    EXPECT_FALSE(socket->isActive()) << "an installed meta is drawn grey";
    ASSERT_TRUE(window->getLeftPanel()->getStats());
    EXPECT_TRUE(showsLabel(*window->getLeftPanel()->getStats(), "+5"));
    ruby = gridCell(*window->getBagCells(), dc::kStrengthRubyItemTpl);
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->getCount(), 1);
    EXPECT_EQ(installedMeta(user->getBag().findItem(helmetId), "ruby"), dc::kStrengthRubyItemTpl);

    // 3. "удалить" on the socket, "Да": the removal of row 1's ruby; 20 game money less and the
    // stack of two again.
    const int moneyBefore = user->getMoney();
    lastButtons.clear();
    EXPECT_TRUE(runCellAction(*socket, "removeEnchant"));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(),
              "Удаление меты: Вы уверены, что хотите удалить мету? Стоимость удаления {money 20}.");
    ASSERT_EQ(lastButtons.size(), 2u);
    EXPECT_EQ(lastButtons.front().tag, GUIEnchants::kRemoveMetaTag);
    seq = getNextCommandSeq();
    gui->onAction(GUIAlert::kButtonCode, GUIEnchants::kRemoveMetaTag);
    const core::Amf removal = sentCommand(seq);
    EXPECT_EQ(removal.get("cmd").toString(), "removeEnchant");
    EXPECT_EQ(removal.get("itemId").toString(), helmetId);
    EXPECT_EQ(removal.get("row").toInt(), 1);
    EXPECT_EQ(removal.get("enchantSlot").toString(), "ruby");
    EXPECT_TRUE(answered("removeEnchant", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return user->getMoney() == moneyBefore - 20; })) << user->getMoney();
    ASSERT_TRUE(framesUntil([&] {
        auto cell = gridCell(*window->getBagCells(), dc::kStrengthRubyItemTpl);
        return cell && cell->getCount() == 2;
    }));
    socket = socketCell(*window, "ruby");
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->getItemId(), 0);
    EXPECT_EQ(installedMeta(user->getBag().findItem(helmetId), "ruby"), 0);

    // 4. A click on the empty topaz socket records the socket kind as seen ("slots_mobile"); after
    // a restart of the double and a new sign-in the topaz shows no question icon, the ruby does.
    auto topaz = socketCell(*window, "topaz");
    ASSERT_TRUE(topaz);
    EXPECT_TRUE(topaz->getQuestionIcon());
    seq = getNextCommandSeq();
    window->getLeftPanel()->onWidgetEvent(topaz.get(), GUIEnchantCell::kRow1Id, GUIWidget::kUiClicked,
                                          UiEventPoint());
    EXPECT_FALSE(topaz->getQuestionIcon() && topaz->getQuestionIcon()->isVisible());
    EXPECT_EQ(sentCommand(seq).get("cmd").toString(), "storeCustomData");
    EXPECT_TRUE(answered("storeCustomData", seq, true)) << testing::PrintToString(server.lines());
    EXPECT_FALSE(user->slotsSettingLacks("enchant_slot", "topaz"));
    window->close();
    if (auto recommended = gui->findChildByName("recEnchantWindow", true, false)) recommended->close();
    window.reset();
    socket.reset();
    topaz.reset();
    ruby.reset();

    const int uid = user->getId();
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1", "--kit=enchant"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(kEnchantEmail, kEnchantPassword, uid);
    if (HasFatalFailure()) return;
    user = world->getUserVO();
    gui = world->getMainGUI();
    ASSERT_TRUE(user && gui);
    EXPECT_FALSE(user->slotsSettingLacks("enchant_slot", "topaz"));
    EXPECT_TRUE(user->slotsSettingLacks("enchant_slot", "ruby"));
    window = openFromBag(dc::kEnchantableTpl);
    ASSERT_TRUE(window);
    showEnchantTab(*window);
    if (HasFatalFailure()) return;
    topaz = socketCell(*window, "topaz");
    ASSERT_TRUE(topaz);
    EXPECT_FALSE(topaz->getQuestionIcon());
    socket = socketCell(*window, "ruby");
    ASSERT_TRUE(socket);
    EXPECT_TRUE(socket->getQuestionIcon());

    // 5. "Улучшить предмет": the upgrade of record 1; the window closes, the helmet keeps its id
    // on the "+1" template, the ore is gone and 30 game money less.
    ASSERT_TRUE(window->getUpgradePage());
    ASSERT_FALSE(window->getUpgradePage()->getRows().empty());
    auto row = window->getUpgradePage()->getRows().front();
    EXPECT_EQ(row->getUpgradeId(), dc::kHelmetUpgradeId);
    EXPECT_FALSE(row->isBlocked()) << row->getBlockedText();
    const int beforeUpgrade = user->getMoney();
    seq = getNextCommandSeq();
    row->onUpgradeClicked();
    const core::Amf upgrade = sentCommand(seq);
    EXPECT_EQ(upgrade.get("cmd").toString(), "upgradeItem");
    EXPECT_EQ(upgrade.get("id").toString(), helmetId);
    EXPECT_EQ(upgrade.get("itemUpgradeId").toInt(), dc::kHelmetUpgradeId);
    row.reset();
    EXPECT_TRUE(answered("upgradeItem", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] { return !window->isOpen(); }));
    ASSERT_TRUE(framesUntil([&] {
        const ItemData* upgraded = user->getBag().findItem(helmetId);
        return upgraded && upgraded->getItemTplId() == dc::kUpgradedHelmetItemTpl;
    }));
    EXPECT_EQ(user->getBag().countByTemplate(dc::kUpgradeOreItemTpl, "bag"), 0);
    ASSERT_TRUE(framesUntil([&] { return user->getMoney() == beforeUpgrade - 30; })) << user->getMoney();

    // 6. The great ruby sent through the script client: the double's refusal shows as the error
    // alert, and nothing changed.
    alerts.clear();
    seq = ScriptClient::enchantItem(helmetId, {dc::kGreatRubyItemTpl}, {});
    EXPECT_TRUE(answered("enchantItem", seq, false)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil([&] {
        for (const std::string& alert : alerts)
            if (alert.find("Мета не подходит") != std::string::npos) return true;
        return false;
    })) << testing::PrintToString(alerts);
    EXPECT_EQ(user->getBag().countByTemplate(dc::kGreatRubyItemTpl, "bag"), 1);
    EXPECT_EQ(installedMeta(user->getBag().findItem(helmetId), "ruby"), 0);
    EXPECT_EQ(user->getBag().findItem(helmetId)->getItemTplId(), dc::kUpgradedHelmetItemTpl);
    int refusals = 0;
    for (const std::string& line : server.lines())
        if (line.find(" error") != std::string::npos) {
            ++refusals;
            EXPECT_EQ(line.rfind("cmd enchantItem seq " + std::to_string(seq) + " error", 0), 0u) << line;
        }
    EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace enchant_e2e
}  // namespace qm::test
