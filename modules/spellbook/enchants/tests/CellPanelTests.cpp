// The socket cell (question icon, tooltip, buttons and their actions), the socket panel's rows,
// the left panel (item row, socket clicks) and the meta blocks of the stat list.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICellButton.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/spellbook/enchants/GUIEnchantCell.h"
#include "modules/spellbook/enchants/GUIEnchantedItem.h"
#include "modules/spellbook/enchants/GUIEnchantedStats.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/spellbook/enchants/GUIEnchantsLeftPanel.h"
#include "modules/spellbook/enchants/MetaBlocks.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "modules/spellbook/enchants/tests/EnchantTestSupport.h"
#include "modules/store/GUISkillsFrame.h"
#include "records/SkillRecords.h"

using namespace qm::test;

namespace {

/// A frame that keeps the widget events it receives.
class EventRecorder : public GUIFrame {
public:
    // Keeps events in arrival order and passes none on to the base class. The sender is a bare
    // pointer, meant for identity checks while the widget is alive.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) override {
        events.push_back({sender, eventId, code});
    }
    struct Event {
        GUIWidget* sender;
        int id;
        int code;
    };
    std::vector<Event> events;
};

// Adds a known player attribute and two skill records to the base fixture, with helpers that build
// cells and panels, open a cell's menu and read its buttons back as short strings.
class EnchantCellTest : public EnchantTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the player and the world changed below belong to the
        // base fixture.
        EnchantTest::SetUp();
        // "strength" 10 makes the topaz active.
        user()->getData().m_attrs = {{"strength", 10}};
        AmfMap<Skill> skills;
        skills["Сила"] = Skill(object({{"code", "Сила"}, {"title", "Сила"}, {"groupId", 1}, {"visibility", true}}));
        skills["Защита"] =
            Skill(object({{"code", "Защита"}, {"title", "Защита"}, {"groupId", 1}, {"visibility", true}}));
        store(&World::setSkills, std::move(skills));
    }

    // Makes a new cell on each call. Tests that change the player's settings call it again, since
    // they want a cell that was built under the new settings.
    std::shared_ptr<GUIEnchantCell> socket(const std::string& code) {
        auto cell = make<GUIEnchantCell>(kCellBackground, "test_blue.png", code);
        gui->addChild(cell);
        return cell;
    }
    /// The buttons as "action" (default marked "*", icon buttons "/icon").
    static std::vector<std::string> menuOf(GUICell& cell) {
        // The buttons are marked dirty first, so a second call on the same cell shows the effect
        // of settings changed in between. The cell is left hovered with its buttons in place,
        // which buttonOf and the hover checks after an action rely on.
        cell.setActionsDirty();
        cell.setHovered(true);
        cell.showActions();
        std::vector<std::string> out;
        for (const auto& child : cell.getActionsFrame()->getChildren()) {
            auto* button = dynamic_cast<GUICellButton*>(child.get());
            if (!button) continue;
            const core::Amf& p = button->getParams();
            // A button without an action reads as an empty string, so a plain default button comes
            // out as "*", while a default removal button comes out as "*removeEnchant".
            std::string entry = p.hasKey("action") ? p.get("action").toString() : std::string();
            if (button->isDefault()) entry = "*" + entry;
            if (p.hasKey("icon")) entry += "/icon";
            out.push_back(entry);
        }
        return out;
    }
    // Returns the first button with this action, or null. It reads the buttons already in the
    // frame, so menuOf has to run before it.
    static std::shared_ptr<GUICellButton> buttonOf(GUICell& cell, const std::string& action) {
        for (const auto& child : cell.getActionsFrame()->getChildren()) {
            auto button = std::dynamic_pointer_cast<GUICellButton>(child);
            if (!button) continue;
            const core::Amf& p = button->getParams();
            if ((p.hasKey("action") ? p.get("action").toString() : std::string()) == action) return button;
        }
        return nullptr;
    }
    // Skips the click and hands the cell a button that carries nothing but the action. The result
    // tells whether the cell knows the action.
    static bool run(GUIEnchantCell& cell, const std::string& action) {
        core::Amf params(core::AmfKind::Array);
        params["action"] = action;
        return cell.runAction(*GUICellButton::create(params));
    }
    // Null when no such widget exists or it has another type, so callers assert it before use.
    std::shared_ptr<GUIEnchants> window() const {
        return std::dynamic_pointer_cast<GUIEnchants>(gui->findChildByName("enchants", true, false));
    }
    /// The cells of a socket row, left to right.
    static std::vector<std::shared_ptr<GUIEnchantCell>> cellsOf(const GUIFrame& row) {
        std::vector<std::shared_ptr<GUIEnchantCell>> out;
        // The cast leaves out the spacers: a row of two cells and one spacer has three children
        // but gives two cells.
        for (const auto& child : row.getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUIEnchantCell>(child)) out.push_back(cell);
        return out;
    }
    // Counts the shown connectors only. A panel for a single-set item still owns one, but hidden,
    // so the size of the list would not tell the two layouts apart.
    static int visibleConnectors(const GUIEnchantedItem& panel) {
        int n = 0;
        for (const auto& c : panel.getConnectors()) n += c->isVisible() ? 1 : 0;
        return n;
    }
    std::shared_ptr<GUIEnchantsLeftPanel> leftPanel() {
        auto panel = make<GUIEnchantsLeftPanel>(400);
        gui->addChild(panel);
        return panel;
    }
};

TEST_F(EnchantCellTest, TheQuestionIconShowsForAnUnseenSocketKindOutsideSurvival) {
    struct Case {
        const char* name;
        bool seen;
        double survival;
        bool icon;
    } cases[] = {
        {"unseen", false, 0, true},
        {"seen", true, 0, false},
        {"unseen in survival mode", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record starts empty for each case, otherwise the mark left by the case before would
        // hide the icon.
        user()->getData().m_slotsSettings = core::Amf();
        // A seen kind is stored as true under "enchant_slot" and then under its socket code.
        if (c.seen) user()->getData().m_slotsSettings["enchant_slot"]["ruby"] = core::Amf(true);
        setSurvival(c.survival);
        auto cell = socket("ruby");
        ASSERT_EQ(static_cast<bool>(cell->getQuestionIcon()), c.icon);
        if (c.icon) {
            // The icon is kept out of the layout and sits on the middle of the cell, so it lies
            // over the picture instead of moving it.
            EXPECT_TRUE(cell->getQuestionIcon()->isLayoutIgnored());
            EXPECT_EQ(cell->getQuestionIcon()->getX(), cell->getWidth() / 2);
            EXPECT_EQ(cell->getQuestionIcon()->getY(), cell->getHeight() / 2);
        }
        // Another kind the player has seen does not count for this one.
        user()->getData().m_slotsSettings["enchant_slot"]["topaz"] = core::Amf(true);
        // A second ruby cell is built here because the first one was made before topaz was marked.
        EXPECT_EQ(static_cast<bool>(socket("ruby")->getQuestionIcon()), c.icon);
    }
    // The socket picture sits centred; the socket's title is the tooltip.
    auto cell = socket("ruby");
    EXPECT_EQ(cell->getSocketPicture()->getPath(), "test_blue.png");
    EXPECT_EQ(cell->getSocketPicture()->getX(), cell->getWidth() / 2);
    EXPECT_EQ(cell->getSource(), "enchant_slot");
    EXPECT_EQ(getParam<std::string>(cell->getAltParams(), "text", std::string()), "Рубин");
    // A code without a socket record has no title to show.
    EXPECT_EQ(getParam<std::string>(socket("opal")->getAltParams(), "text", std::string()), "");
}

TEST_F(EnchantCellTest, AFilledSocketOffersRemovalAndBestAnEmptyOneAPlainClick) {
    auto filled = socket("ruby");
    // The meta makes the cell a filled one; the template names the item that the best metas are
    // sought for.
    filled->setItemId(kRubyMeta, 0.f);
    filled->setEnchantedItemTpl(kHelmet);
    EXPECT_EQ(menuOf(*filled), (std::vector<std::string>{"*removeEnchant", "bestEnchant/icon"}));
    auto remove = buttonOf(*filled, "removeEnchant");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->getParams().get("title").toString(), "удалить");
    EXPECT_EQ(remove->getParams().get("color").toString(), "Red");
    // The removal button is as large as the cell, so a press anywhere outside the smaller button
    // removes the meta.
    EXPECT_EQ(remove->getWidth(), filled->getWidth());
    EXPECT_EQ(remove->getHeight(), filled->getHeight());
    auto best = buttonOf(*filled, "bestEnchant");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->getParams().get("title").toString(), "лучшее");
    EXPECT_EQ(best->getParams().get("icon").toString(), "static/data/gui/cells/cellButtonBest.png");
    // Bottom centre of the button layer.
    const auto frame = filled->getActionsFrame();
    // The halves are rounded when a width is odd, hence the tolerance of 1.
    EXPECT_NEAR(best->getLeft() + best->getWidth() / 2, frame->getWidth() / 2, 1);
    EXPECT_LE(best->getBottom(), remove->getBottom() + remove->getHeight() / 2);

    // "bestEnchant" asks for the best metas of the meta's socket for the enchanted item.
    callRecorder.clear();
    EXPECT_TRUE(run(*filled, "bestEnchant"));
    // menuOf left the cell hovered, so this shows that the action itself ended the hover.
    EXPECT_FALSE(filled->isHovered());
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIRecommendedEnchantsWindow setup ruby 14",
                                                "GUIRecommendedEnchantsWindow close",
                                                "GUIRecommendedEnchantsWindow open"}));
    // An action the cell does not know is reported as not handled.
    EXPECT_FALSE(run(*filled, "lot"));

    setSurvival(1);
    // The menu is built again under the new setting: the best button goes, removal stays.
    EXPECT_EQ(menuOf(*filled), (std::vector<std::string>{"*removeEnchant"}));

    // Empty: a plain default button whose click reaches the cell's target as 310 with its id.
    auto empty = socket("topaz");
    EXPECT_EQ(menuOf(*empty), (std::vector<std::string>{"*"}));
    auto target = make<EventRecorder>();
    gui->addChild(target);
    // The id given here is the one the target receives with the event, which lets a single target
    // tell the rows apart.
    empty->setTarget(target.get(), GUIEnchantCell::kRow1Id);
    auto plain = std::dynamic_pointer_cast<GUICellButton>(empty->getActionsFrame()->getChildAt(0));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getParams().hasKey("title"));
    plain->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    // The click passes from the button to the cell and from there to the target, so the widgets
    // are updated in that order. The recorded sender is the cell, not the button.
    updateAll({plain.get(), empty.get(), target.get(), gui.get()});
    ASSERT_EQ(target->events.size(), 1u);
    EXPECT_EQ(target->events[0].sender, empty.get());
    EXPECT_EQ(target->events[0].id, -117);
    EXPECT_EQ(target->events[0].code, 310);
}

TEST_F(EnchantCellTest, RemovalGoesToTheOpenWindowWithThePendingFlagAndTheRow) {
    auto enchants = window();
    // The window can be found by name before it is opened, so finding it does not mean that it is
    // open.
    ASSERT_TRUE(enchants);
    const ItemData helmet = enchanted("h1", kHelmet, sockets({{"ruby", kRubyMeta}}), {});
    addToBag(helmet);
    // Closed: nothing reaches the window.
    auto loose = socket("ruby");
    loose->setItemId(kRubyMeta, 0.f);
    loose->setRow(1);
    // The action counts as handled even though the window is closed; it just has no effect there.
    EXPECT_TRUE(run(*loose, "removeEnchant"));
    EXPECT_TRUE(alerts.empty());

    enchants->openForItem(helmet);
    // The ruby socket is already filled on the item, while the topaz one is free, so the topaz
    // becomes pending in row 1 beside the installed ruby.
    enchants->insertMeta(kTopazMeta);
    ASSERT_TRUE(enchants->getLeftPanel());
    auto cells = cellsOf(*enchants->getLeftPanel()->getSocketPanel()->getRow1());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_FALSE(cells[0]->isPending());
    EXPECT_TRUE(cells[1]->isPending());

    // The pending topaz leaves at once.
    cells[1]->setHovered(true);
    EXPECT_TRUE(run(*cells[1], "removeEnchant"));
    EXPECT_FALSE(cells[1]->isHovered());
    // Removing a pending meta writes 0 under its code and keeps the entry. isSocketFree reads 0 as
    // free, so the socket can be filled again.
    EXPECT_EQ(socketMapOf(enchants->getPending(), 0), sockets({{"topaz", 0}}));
    EXPECT_TRUE(alerts.empty());

    // The installed ruby asks with the fee.
    cells = cellsOf(*enchants->getLeftPanel()->getSocketPanel()->getRow1());
    EXPECT_TRUE(run(*cells[0], "removeEnchant"));
    // The window remembers the meta and its row while the question is open, since the answer comes
    // later than the click.
    EXPECT_EQ(enchants->getRemovalMeta(), kRubyMeta);
    EXPECT_EQ(enchants->getRemovalRow(), 1);
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "Удаление меты|Вы уверены, что хотите удалить мету? Стоимость удаления {money 20}."}));
}

TEST_F(EnchantCellTest, ASocketClickRecordsTheKindAndOpensTheCardOrTheBestMetas) {
    auto panel = leftPanel();
    // Only the ruby socket is filled, so one row gives both a filled cell, first, and an empty
    // one, second.
    const ItemData helmet = enchanted("h1", kHelmet, sockets({{"ruby", kRubyMeta}}), {});
    panel->update(helmet, PropertyBag());
    auto cells = cellsOf(*panel->getSocketPanel()->getRow1());
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(cells[0]->getQuestionIcon());
    // Drops what the set-up may have sent, so the count below covers the click alone.
    sent.clear();

    // A filled socket: the record, the icon hidden, the meta's card with the six keys.
    const int cards = gui->getItemInfoCount();
    panel->onWidgetEvent(cells[0].get(), GUIEnchantCell::kRow1Id, GUIWidget::kUiClicked, UiEventPoint{});
    // The icon is hidden at once on the existing cell; the panel is not updated in between.
    EXPECT_FALSE(cells[0]->getQuestionIcon()->isVisible());
    EXPECT_TRUE(user()->getData().m_slotsSettings.get("enchant_slot").get("ruby").toBool());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "storeCustomData");
    EXPECT_EQ(sent[0].get("key").toString(), "slots_mobile");
    EXPECT_EQ(gui->getItemInfoCount(), cards + 1);
    const EventParams& card = gui->getLastItemInfo();
    // The exact size catches an extra key, which the checks of the single keys would miss.
    EXPECT_EQ(card.size(), 6u);
    EXPECT_EQ(getParam<int>(card, "itemTplId", 0), kRubyMeta);
    EXPECT_EQ(getParam<std::string>(card, "enchantCode", std::string()), "ruby");
    EXPECT_EQ(getParam<int>(card, "enchantedItemTplId", 0), kHelmet);
    // The default is the opposite of the expected value, so a missing key fails the check instead
    // of passing as false.
    EXPECT_EQ(getParam<bool>(card, "enchantAdd", true), false);
    EXPECT_EQ(getParam<int>(card, "enchantLine", 0), 1);
    EXPECT_EQ(getParam<std::string>(card, "place", std::string()), "enchant_slot");

    // An empty socket: the best metas of its kind for the item.
    callRecorder.clear();
    panel->onWidgetEvent(cells[1].get(), GUIEnchantCell::kRow1Id, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(user()->getData().m_slotsSettings.get("enchant_slot").get("topaz").toBool());
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIRecommendedEnchantsWindow setup topaz 14",
                                                "GUIRecommendedEnchantsWindow close",
                                                "GUIRecommendedEnchantsWindow open"}));
    // Another code or sender is not a socket click.
    callRecorder.clear();
    sent.clear();
    // One thing is wrong in each call: first the event code, then the widget id, and last the
    // sender, which is the panel instead of a cell.
    panel->onWidgetEvent(cells[1].get(), GUIEnchantCell::kRow1Id, 320, UiEventPoint{});
    panel->onWidgetEvent(cells[1].get(), -17, GUIWidget::kUiClicked, UiEventPoint{});
    panel->onWidgetEvent(panel.get(), GUIEnchantCell::kRow2Id, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(sent.empty());

    // Survival mode: only the record.
    setSurvival(1);
    // The topaz mark from the earlier click is wiped, so the missing icon below is due to survival
    // mode and not to a kind already seen.
    user()->getData().m_slotsSettings = core::Amf();
    panel->update(helmet, PropertyBag());
    cells = cellsOf(*panel->getSocketPanel()->getRow1());
    EXPECT_FALSE(cells[1]->getQuestionIcon());
    panel->onWidgetEvent(cells[1].get(), GUIEnchantCell::kRow1Id, GUIWidget::kUiClicked, UiEventPoint{});
    // The click is still recorded for the player, but no window of best metas is set up or opened.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(calls().empty());

    // The empty cell's own click takes the same road.
    setSurvival(0);
    panel->update(helmet, PropertyBag());
    cells = cellsOf(*panel->getSocketPanel()->getRow1());
    // Called only for its side effect: it builds the buttons, and the plain one is then taken from
    // the frame.
    menuOf(*cells[1]);
    auto plain = std::dynamic_pointer_cast<GUICellButton>(cells[1]->getActionsFrame()->getChildAt(0));
    ASSERT_TRUE(plain);
    callRecorder.clear();
    plain->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    updateAll({plain.get(), cells[1].get(), panel.get(), gui.get()});
    // The three calls are setup, close and open, the same ones that the direct event gave above.
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(EnchantCellTest, SocketRowsFollowTheItemAndInstalledMetasWin) {
    auto panel = make<GUIEnchantedItem>(400);
    auto target = make<EventRecorder>();

    // A single-set item: row 1 alone, no connector.
    panel->update(enchanted("h", kHelmet, sockets({{"ruby", kRubyMeta}}), {}),
                  pendingOf(sockets({{"ruby", kGreatRuby}, {"topaz", kTopazMeta}}), {}), target.get());
    EXPECT_EQ(panel->getItemTpl(), kHelmet);
    // The codes come in sorted order, and the cells follow it from left to right, so ruby is cell
    // 0 and topaz cell 1 in these rows.
    EXPECT_EQ(panel->getSocketCodes(), (std::set<std::string>{"ruby", "topaz"}));
    EXPECT_TRUE(panel->getRow1()->isVisible());
    EXPECT_FALSE(panel->getRow2()->isVisible());
    // The connector exists for a single-set item as well; only its visibility follows the second
    // row.
    EXPECT_EQ(panel->getConnectors().size(), 1u);
    EXPECT_EQ(visibleConnectors(*panel), 0);
    auto cells = cellsOf(*panel->getRow1());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(panel->getRow1()->getChildCount(), 3) << "two cells and the spacer between them";
    EXPECT_EQ(cells[0]->getSocketCode(), "ruby");
    EXPECT_EQ(cells[1]->getSocketCode(), "topaz");
    EXPECT_LT(cells[0]->getX(), cells[1]->getX());
    // The installed ruby wins over the pending great ruby, drawn grey; the pending topaz in colour.
    EXPECT_EQ(cells[0]->getItemId(), kRubyMeta);
    EXPECT_FALSE(cells[0]->isPending());
    EXPECT_FALSE(cells[0]->isActive());
    EXPECT_EQ(cells[1]->getItemId(), kTopazMeta);
    EXPECT_TRUE(cells[1]->isPending());
    EXPECT_TRUE(cells[1]->isActive());
    // Filled from an installed or a pending meta, a cell is wired the same way: target, row id,
    // row number and the item's template.
    for (const auto& cell : cells) {
        EXPECT_EQ(cell->getCellTarget(), target.get());
        EXPECT_EQ(cell->getEventId(), -117);
        EXPECT_EQ(cell->getRow(), 1);
        EXPECT_EQ(cell->getEnchantedItemTpl(), kHelmet);
        EXPECT_TRUE(cell->isInteractive());
    }

    // A double-hand weapon: both rows, row 2 above row 1, the connectors shown.
    panel->update(enchanted("s", kTwoHanded, {}, sockets({{"topaz", kTopazMeta}})),
                  pendingOf({}, sockets({{"ruby", kRubyMeta}, {"topaz", 0}})), target.get());
    EXPECT_TRUE(panel->getRow1()->isVisible());
    EXPECT_TRUE(panel->getRow2()->isVisible());
    EXPECT_EQ(visibleConnectors(*panel), 1);
    // The vertical axis points up, so the larger bottom edge belongs to the upper row.
    EXPECT_GT(panel->getRow2()->getBottom(), panel->getRow1()->getBottom());
    cells = cellsOf(*panel->getRow1());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0]->isEmpty());
    EXPECT_TRUE(cells[1]->isEmpty());
    auto second = cellsOf(*panel->getRow2());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->getItemId(), kRubyMeta);
    EXPECT_TRUE(second[0]->isPending());
    EXPECT_EQ(second[0]->getRow(), 2);
    EXPECT_EQ(second[0]->getEventId(), -118);
    // The pending record holds 0 for topaz in this row. That is no meta, so the installed topaz
    // shows and the cell is not pending.
    EXPECT_EQ(second[1]->getItemId(), kTopazMeta);
    EXPECT_FALSE(second[1]->isPending());

    // A missing socket group: the empty frame, no rows.
    putTemplate(kHelmet, {{"title", "Шлем"}, {"kindId", 10}, {"enchantSlotGroupId", 7}});
    // The panel still holds two filled rows from the update before, so this also checks that old
    // cells and codes are taken away.
    panel->update(enchanted("h", kHelmet, sockets({{"ruby", kRubyMeta}}), {}), PropertyBag(), target.get());
    EXPECT_EQ(panel->getRow1()->getChildCount(), 0);
    EXPECT_FALSE(panel->getRow1()->isVisible());
    EXPECT_FALSE(panel->getRow2()->isVisible());
    EXPECT_TRUE(panel->getSocketCodes().empty());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(EnchantCellTest, TheItemRowShowsTheTitleInItsQualityColourAndTheKind) {
    auto panel = leftPanel();
    const ItemData helmet = enchanted("h1", kHelmet, {}, {});
    panel->update(helmet, PropertyBag());
    const auto& row = *panel->getItemRow();
    ASSERT_EQ(row.getChildCount(), 2);
    auto cell = std::dynamic_pointer_cast<GUIItemCell>(row.getChildAt(0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getItemData().getId(), "h1");
    auto text = std::dynamic_pointer_cast<GUIFrame>(row.getChildAt(1));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->getChildCount(), 2);
    auto title = std::dynamic_pointer_cast<GUILabel>(text->getChildAt(1));
    // The children of this frame run from bottom to top: the kind is child 0 and the title, drawn
    // above it, child 1.
    auto kind = std::dynamic_pointer_cast<GUILabel>(text->getChildAt(0));
    ASSERT_TRUE(title && kind);
    EXPECT_EQ(title->getStoredText(), "Шлем гнёзд");
    EXPECT_EQ(rgb(title->getColor()), rgb(0, 255, 0));
    EXPECT_EQ(title->getFontPath(), Gui::getLargeBoldFontPath());
    EXPECT_GT(title->getY(), kind->getY());
    EXPECT_EQ(kind->getStoredText(), "Оружие");

    // No quality and no kind record: the title in "standart", no kind line; no template: empty.
    putTemplate(kHelmet, {{"title", "Шлем"}, {"kindId", 99}, {"quality", 9}, {"enchantSlotGroupId", 1}});
    // The panel is updated again for the same item, so the changed template is read anew. The kind
    // line is left out altogether, which moves the title to index 0.
    panel->update(helmet, PropertyBag());
    text = std::dynamic_pointer_cast<GUIFrame>(panel->getItemRow()->getChildAt(1));
    ASSERT_EQ(text->getChildCount(), 1);
    title = std::dynamic_pointer_cast<GUILabel>(text->getChildAt(0));
    EXPECT_EQ(title->getStoredText(), "Шлем");
    EXPECT_EQ(rgb(title->getColor()), rgb(Gui::getNamedColor("standart")));
    panel->update(enchanted("x", 4242, {}, {}), PropertyBag());
    text = std::dynamic_pointer_cast<GUIFrame>(panel->getItemRow()->getChildAt(1));
    // The title label is created even without a template and just stays empty, so the row keeps
    // its shape.
    ASSERT_EQ(text->getChildCount(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<GUILabel>(text->getChildAt(0))->getStoredText(), "");
}

// ---- meta blocks ----

struct BlockLook {
    std::string value;
    // 255 is full strength; a dimmed, pending value has 128.
    int opacity;
    std::array<int, 3> colour;
    std::string font;
    bool tinted;
};

/// The first stat row of a block: its value text and look, and whether its background is tinted.
BlockLook lookOf(const GUIWidget& block) {
    // Value-initialised, so each early return below gives an empty value text and opacity 0, which
    // the checks on a real block would not accept.
    BlockLook look{};
    const auto* frame = dynamic_cast<const GUIFrame*>(&block);
    if (!frame || frame->getChildCount() == 0) return look;
    auto skills = std::dynamic_pointer_cast<GUISkillsFrame>(frame->getChildAt(0));
    if (!skills || skills->getChildCount() == 0) return look;
    // The last child is taken because the rows are stored from the bottom up, which puts the first
    // stat at the end.
    auto row = std::dynamic_pointer_cast<GUIFrame>(skills->getChildAt(skills->getChildCount() - 1));
    if (!row || row->getChildCount() < 2) return look;
    auto value = std::dynamic_pointer_cast<GUILabel>(row->getChildAt(1));
    if (!value) return look;
    look.value = value->getStoredText();
    look.opacity = value->getOpacity();
    look.colour = rgb(value->getColor());
    look.font = value->getFontPath();
    auto background = std::dynamic_pointer_cast<Tileset>(row->getDecoration(GUISkillsFrame::kRowBackgroundKey));
    // The tint is recognised by the green channel of the row's background; a row without a
    // background counts as not tinted.
    look.tinted = background && background->getColor().g == 221;
    return look;
}

/// The blocks of the frame from the top.
std::vector<std::shared_ptr<GUIWidget>> blocksOf(const GUIFrame& frame) {
    // The children are stored from the bottom up, so they are reversed. Index 0 is then the block
    // that the player reads first.
    std::vector<std::shared_ptr<GUIWidget>> out(frame.getChildren().rbegin(), frame.getChildren().rend());
    return out;
}

// Gives an empty string when the widget has no tooltip text.
std::string tooltipOf(const GUIWidget& widget) {
    return getParam<std::string>(widget.getAltParams(), "text", std::string());
}

TEST_F(EnchantCellTest, BlockFlagsFollowPendingActivityShadingAndExtra) {
    struct Case {
        // The last row traces all parts at once: pending 1 and unmet 22 make 23, which is 0x17;
        // the tint adds 0x20 and the grey rows 0x40, which gives 0x77.
        bool pending, met, alternate, extra;
        int flags;
    } cases[] = {
        {true, true, false, false, 7},      {false, false, false, false, 30},
        {false, true, false, false, 14},    {true, false, false, false, 23},
        {true, true, true, false, 0x27},    {false, true, true, false, 0x2E},
        {false, true, false, true, 0x4E},   {true, false, true, true, 0x77},
    };
    for (const Case& c : cases) {
        // The expected flags differ from case to case, so printing them is enough to find the one
        // that failed.
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(metaBlockFlags(c.pending, c.met, c.alternate, c.extra), c.flags);
    }

    // How the flags look: pending and met dimmed with "+", installed and unmet red.
    auto list = make<GUIEnchantedStats>(300);
    ASSERT_TRUE(appendMetaBlock(*list, *world->getItemTpl(kRubyMeta), true, false, false));
    // Whether a meta is met is decided when its block is appended. The ruby block above was built
    // with the attributes in place; without them the topaz falls below its minimum and gets the
    // red look.
    user()->getData().m_attrs.clear();
    ASSERT_TRUE(appendMetaBlock(*list, *world->getItemTpl(kTopazMeta), false, true, false));
    const auto blocks = blocksOf(*list);
    ASSERT_EQ(blocks.size(), 2u);
    const BlockLook pendingMet = lookOf(*blocks[0]);
    EXPECT_EQ(pendingMet.value, "+5");
    EXPECT_EQ(pendingMet.opacity, 128);
    EXPECT_EQ(pendingMet.colour, rgb(Gui::getNamedColor("standart")));
    EXPECT_EQ(pendingMet.font, Gui::getNormalBoldFontPath());
    EXPECT_FALSE(pendingMet.tinted);
    const BlockLook installedUnmet = lookOf(*blocks[1]);
    EXPECT_EQ(installedUnmet.value, "+2");
    EXPECT_EQ(installedUnmet.opacity, 255);
    EXPECT_EQ(installedUnmet.colour, rgb(Gui::getNamedColor("red")));
    EXPECT_TRUE(installedUnmet.tinted);

    // The tooltips: title and description, or the inactive note.
    EXPECT_EQ(tooltipOf(*blocks[0]), "<b>Рубин силы</b>\nСила камня");
    // The inactive note takes the place of the description, and its colour is written as six hex
    // digits for the text tag.
    EXPECT_EQ(tooltipOf(*blocks[1]), "<b>Топаз мудрости</b>\n<b>{sys Мета не активна,0xB10000}</b>");
    EXPECT_FALSE(blocks[0]->hasFlags(GUIWidget::kFlagIgnoreInput));
    EXPECT_EQ(blocks[0]->getWidth(), list->getInnerWidth());

    // A meta without stats adds nothing.
    EXPECT_FALSE(appendMetaBlock(*list, *world->getItemTpl(kPlainRuby), true, false, false));
    EXPECT_EQ(list->getChildCount(), 2);
}

TEST_F(EnchantCellTest, BlocksListPendingThenInstalledWithTheShadingCarriedOn) {
    auto panel = leftPanel();
    // Row 1: the ruby installed, the topaz pending; row 2 pending: a meta without stats, then
    // nothing (0). The alternation runs pending row 1, pending row 2, installed row 1, row 2.
    const ItemData helmet = enchanted("h1", kHelmet, sockets({{"ruby", kRubyMeta}}), {});
    // The flag starts as false: the great ruby is plain and flips it, the topaz is tinted and
    // flips it back, the plain ruby and the 0 add nothing, and the installed ruby is plain again.
    // The stats list both rubies, although the socket panel shows only the installed one.
    panel->update(helmet, pendingOf(sockets({{"ruby", kGreatRuby}, {"topaz", kTopazMeta}}),
                                    sockets({{"ruby", kPlainRuby}, {"topaz", 0}})));
    auto blocks = blocksOf(*panel->getStats());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(tooltipOf(*blocks[0]), "<b>Великий рубин</b>\nСила камня");
    EXPECT_EQ(tooltipOf(*blocks[1]), "<b>Топаз мудрости</b>\nМудрость камня");
    EXPECT_EQ(tooltipOf(*blocks[2]), "<b>Рубин силы</b>\nСила камня");
    EXPECT_FALSE(lookOf(*blocks[0]).tinted);
    EXPECT_TRUE(lookOf(*blocks[1]).tinted);
    EXPECT_FALSE(lookOf(*blocks[2]).tinted) << "the meta without stats did not move the shading";
    EXPECT_EQ(lookOf(*blocks[1]).opacity, 128);
    // Only the pending blocks are dimmed. The installed ruby is met, so it has full opacity and
    // the green colour.
    EXPECT_EQ(lookOf(*blocks[2]).opacity, 255);
    EXPECT_EQ(lookOf(*blocks[2]).colour, rgb(Gui::getNamedColor("green")));
    // Read from the top: each block above the next.
    EXPECT_GT(blocks[0]->getY(), blocks[1]->getY());
    EXPECT_GT(blocks[1]->getY(), blocks[2]->getY());

    // The second block carries the tint whether it is pending or installed.
    panel->update(enchanted("s", kTwoHanded, sockets({{"ruby", kRubyMeta}}), sockets({{"topaz", kTopazMeta}})),
                  PropertyBag());
    blocks = blocksOf(*panel->getStats());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(lookOf(*blocks[0]).tinted);
    EXPECT_TRUE(lookOf(*blocks[1]).tinted);

    // Clearing empties the stats and the sockets.
    panel->clear();
    // Clearing has to reach both parts of the panel, because the stat list and the socket rows are
    // filled separately.
    EXPECT_EQ(panel->getStats()->getChildCount(), 0);
    EXPECT_EQ(panel->getSocketPanel()->getRow1()->getChildCount(), 0);
}

// ---- pixels ----

/// The centre of the widget in the coordinates of an ancestor frame.
cocos2d::CCPoint centreIn(const GUIWidget& widget, const GUIWidget& ancestor) {
    // Starts from the widget's centre in its own parent and adds the offset of each frame on the
    // way up, leaving out the ancestor itself. A cell at left 10 with width 40, in a row at left
    // 5, gives 10 + 20 + 5 = 35.
    float x = static_cast<float>(widget.getLeft()) + widget.getWidth() / 2.f;
    float y = static_cast<float>(widget.getBottom()) + widget.getHeight() / 2.f;
    for (const GUIFrame* p = widget.getParentFrame(); p && p != &ancestor; p = p->getParentFrame()) {
        x += static_cast<float>(p->getLeft());
        y += static_cast<float>(p->getBottom());
    }
    return {x, y};
}

TEST_F(EnchantCellTest, AnInstalledMetaDrawsGreyAndAPendingOneInColour) {
    auto panel = make<GUIEnchantedItem>(400);
    // Both kinds are marked as seen so that no question icon is drawn over the centre, which is
    // the very pixel sampled below.
    user()->getData().m_slotsSettings["enchant_slot"]["ruby"] = core::Amf(true);
    user()->getData().m_slotsSettings["enchant_slot"]["topaz"] = core::Amf(true);
    // Both metas are red pictures: ruby installed, great ruby pending in topaz's place.
    putMeta(kGreatRuby, "Великий рубин", "topaz", 1, {{"Сила", 9.0}});
    panel->update(enchanted("h", kHelmet, sockets({{"ruby", kRubyMeta}}), {}),
                  pendingOf(sockets({{"topaz", kGreatRuby}}), {}), nullptr);
    const auto cells = cellsOf(*panel->getRow1());
    ASSERT_EQ(cells.size(), 2u);
    // The pixels are read from this rendering, so the panel must be complete before it and the
    // samples come after it.
    render(*panel, panel->getWidth(), panel->getHeight());
    const cocos2d::CCPoint installed = centreIn(*cells[0], *panel);
    const cocos2d::CCPoint pending = centreIn(*cells[1], *panel);
    const auto grey = at(static_cast<int>(installed.x), static_cast<int>(installed.y));
    // Equal channels mean grey. The check above 0 rules out black, which would also have equal
    // channels if nothing had been drawn there.
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_GT(grey[0], 0);
    EXPECT_EQ(at(static_cast<int>(pending.x), static_cast<int>(pending.y)), rgb(255, 0, 0));
}

}  // namespace
