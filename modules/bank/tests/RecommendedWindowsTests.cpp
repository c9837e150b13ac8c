// The recommended enchantments and items windows and the empty slot panel: the slot titles and
// messages, the list caps, both orders, the ways to get an item, the availability notice, the
// missing quality and kind records, the clicks, and the panel's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/GUIEmptySlotDescrWindow.h"
#include "modules/bank/GUIRecommendedEnchantsWindow.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/bank/RecommendedRows.h"
#include "modules/bank/tests/EquipmentServicesTestSupport.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

/// The caption of a caption button.
std::string captionOf(const GUIFrame& button) {
    // The search covers direct children and stops at the first rich text view; a caption nested
    // deeper would not be found.
    for (const auto& child : button.getChildren())
        if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) return view->getText();
    // A button without a text view yields an empty string, the same value the button test uses for
    // no button at all.
    return std::string();
}

// Fixture shared by the tests of both windows and, through EmptySlot, of the panel. SetUp fills
// the world with a small set of slots, sellers, offers and recipes whose differences decide the
// expected rows and buttons. Windows made through enchants() and items() are remembered here and
// removed again in TearDown.
class Recommended : public EquipmentTest {
protected:
    static constexpr int kWeapon = 501;
    // Ruby enchantments of level 8: ordered 523 (quality 3), 524 (trend 2, the greater title), 522
    // (trend 2), 521 (trend 1), 526 (quality 1); 525 is of a lower level.
    static constexpr int kCrafted = 521, kSold = 522, kBest = 523, kFailing = 524, kLow = 525, kPlain = 526;
    static constexpr int kShopNpc = 12;
    // Body slot items of one level: skill sums 5, 5 (the higher price) and 3.
    static constexpr int kGearA = 601, kGearB = 602, kGearC = 603;

    void SetUp() override {
        EquipmentTest::SetUp();
        // Every enchantment template in this fixture belongs to ruby, so topaz is a known slot
        // with a title but no rows. That is what brings up the "no enchantments" message in the
        // tests.
        AmfMap<EnchantSlot> slots;
        slots["ruby"] = EnchantSlot(object({{"id", 1}, {"title", "Рубин"}, {"code", "ruby"}}));
        slots["topaz"] = EnchantSlot(object({{"id", 2}, {"title", "Топаз"}, {"code", "topaz"}}));
        store(&World::setEnchantSlots, std::move(slots));
        AmfLongMap<Npc> npcs;
        npcs[kStoreNpc] = Npc(object({{"id", kStoreNpc}}));
        npcs[kShopNpc] = Npc(object({{"id", kShopNpc}, {"shopDescr", "Лавка"}}));
        store(&World::setNpcs, std::move(npcs));
        // A condition that fails and carries its own text. The text reappears as the notice in the
        // row of kFailing, so changing it here means changing the expected message there.
        const core::Amf failing = object({{"func", "cond.err"},
                                          {"a.0", object({{"func", "cond.cfalse"}})},
                                          {"a.1", "Нужен знак гильдии"}});
        AmfLongMap<NpcItem> offers;
        offers[1] = NpcItem(object({{"id", 1}, {"npcId", kStoreNpc}, {"itemTplId", kCrafted}, {"price", 10},
                                    {"moneyType", kGame}}));
        offers[2] = NpcItem(object({{"id", 2}, {"npcId", kStoreNpc}, {"itemTplId", kSold}, {"price", 20},
                                    {"moneyType", kGame}}));
        offers[3] = NpcItem(object({{"id", 3}, {"npcId", kShopNpc}, {"itemTplId", kFailing}, {"price", 5},
                                    {"moneyType", kGame}}));
        // The second offer for kFailing from the same seller, this time with the failing
        // condition. Offer 3 alone has no condition; with offer 4 present the row is expected to
        // show no buy button and the message instead.
        offers[4] = NpcItem(object({{"id", 4}, {"npcId", kShopNpc}, {"itemTplId", kFailing}, {"price", 6},
                                    {"moneyType", kGame}, {"condBuy", failing}}));
        offers[5] = NpcItem(object({{"id", 5}, {"npcId", kStoreNpc}, {"itemTplId", kGearC}, {"price", 6},
                                    {"moneyType", kGame}}));
        store(&World::setNpcItems, std::move(offers));
        // Must follow the storing of the offers, because the index is built from the records
        // present in the world at that moment. Replacing the offers later needs another call.
        world->indexNpcItems();
        // The single recipe makes kCrafted the one template here that gets a craft button.
        AmfLongMap<Recipe> recipes;
        recipes[1] = Recipe(object({{"id", 1}, {"itemTplId", kCrafted}, {"profId", 1}}));
        store(&World::setRecipes, std::move(recipes));
        // Level 8 equals the level of the ruby enchantments, so their rows show no level
        // requirement. The panel tests rely on the same value: a cap of 8 is met, a cap of 9 is
        // not.
        user()->getData().m_level = 8;
    }
    void extraTemplates(AmfLongMap<ItemTpl>& tpls) override {
        tpls[kWeapon] = ItemTpl(object({{"id", kWeapon}, {"title", "Меч"}, {"level", 10}, {"trend", 1}}));
        // Builds a ruby enchantment from the values that drive the order and the buttons. The
        // tradable flag decides the search button: kSold and kFailing are not tradable, so what
        // remains for them depends on their offers.
        const auto enchant = [&tpls](int id, const std::string& title, int level, int quality, int trend,
                                     bool tradable) {
            tpls[id] = ItemTpl(object({{"id", id}, {"title", title}, {"kindId", 1}, {"level", level},
                                       {"quality", quality}, {"trend", trend}, {"enchantSlot", "ruby"},
                                       {"enchantTrendMask", 3}, {"tradable", tradable}}));
        };
        enchant(kCrafted, "Рубин А", 8, 2, 1, true);
        enchant(kSold, "Рубин Б", 8, 2, 2, false);
        enchant(kBest, "Рубин В", 8, 3, 1, true);
        enchant(kFailing, "Рубин Г", 8, 2, 2, false);
        enchant(kLow, "Рубин Д", 6, 2, 1, true);
        enchant(kPlain, "Рубин Е", 8, 1, 1, true);
        // The three items share level, quality and slot, leaving skill and price to order them.
        // kGearC costs 20, more than the others, yet its skill of 3 keeps it last, which shows
        // that skill is weighed before price.
        const auto gear = [&tpls](int id, double skill, int price) {
            tpls[id] = ItemTpl(object({{"id", id}, {"title", "Доспех " + std::to_string(id)}, {"kindId", 1},
                                       {"quality", 1}, {"level", 2}, {"price", price}, {"slotId", kBodySlot},
                                       {"skills", object({{"power", skill}})}, {"tradable", id != kGearC}}));
        };
        gear(kGearA, 5.0, 3);
        gear(kGearB, 5.0, 9);
        gear(kGearC, 3.0, 20);
    }

    // The window is added to the GUI but not set up; a test must call setup() before it looks at
    // rows or labels. The stored pointer lets TearDown close the window even when an assertion
    // ends the test early.
    std::shared_ptr<GUIRecommendedEnchantsWindow> enchants() {
        auto window = make<GUIRecommendedEnchantsWindow>();
        gui->addChild(window);
        windows.push_back(window);
        return window;
    }
    std::shared_ptr<GUIRecommendedItemsWindow> items() {
        auto window = make<GUIRecommendedItemsWindow>();
        gui->addChild(window);
        windows.push_back(window);
        return window;
    }
    // Windows are closed, detached and released before the base fixture is torn down, so the
    // references held here do not outlive that step. Closing one that a test has already closed is
    // part of the normal path.
    void TearDown() override {
        for (const auto& w : windows) {
            w->close();
            gui->removeChild(w, true);
        }
        windows.clear();
        EquipmentTest::TearDown();
    }

    /// The list's items top to bottom: "title:<text>" for a label, else the row's template id.
    static std::vector<std::string> listLines(const GUIListPanel& list) {
        std::vector<std::string> out;
        // The item with the highest index is the topmost one, so walking down from the end gives
        // reading order. Counting upwards would turn the expected sequences upside down.
        for (int i = list.getItemCount() - 1; i >= 0; --i) {
            auto item = list.getItemAt(i);
            // Labels must be sorted out first: the code below treats an item as a row frame with
            // an unchecked cast, which is undefined behaviour on a label.
            if (auto label = std::dynamic_pointer_cast<GUILabel>(item)) {
                out.push_back("title:" + label->getText());
                continue;
            }
            out.push_back(std::to_string(entryOf(item)->getTag()));
        }
        return out;
    }
    static std::shared_ptr<GUIFrame> entryOf(const std::shared_ptr<GUIWidget>& row) {
        // A row holds its entry and its buttons as sibling frames, told apart by the layout flag.
        // The entry takes part in the layout and the button frame does not; the first match is
        // returned.
        for (const auto& child : std::static_pointer_cast<GUIFrame>(row)->getChildren())
            if (!child->isLayoutIgnored()) return std::static_pointer_cast<GUIFrame>(child);
        return nullptr;
    }
    static std::shared_ptr<GUIFrame> buttonsOf(const std::shared_ptr<GUIWidget>& row) {
        // The counterpart of entryOf(): the first child outside the layout is the frame with the
        // buttons. The frame is expected even for a row with no buttons, where it has no children.
        for (const auto& child : std::static_pointer_cast<GUIFrame>(row)->getChildren())
            if (child->isLayoutIgnored()) return std::static_pointer_cast<GUIFrame>(child);
        return nullptr;
    }
    /// The row of the template in the list.
    static std::shared_ptr<GUIWidget> rowOf(const GUIListPanel& list, int tplId) {
        for (int i = 0; i < list.getItemCount(); ++i) {
            auto item = list.getItemAt(i);
            // The label test comes first and short-circuits, so entryOf() is never handed a
            // section title. If a template occurs twice, the row with the lower index, which is
            // the lower one on screen, is returned.
            if (!std::dynamic_pointer_cast<GUILabel>(item) && entryOf(item)->getTag() == tplId) return item;
        }
        return nullptr;
    }
    /// Button captions left to right (event ids).
    static std::vector<int> buttonIds(const std::shared_ptr<GUIWidget>& row) {
        std::vector<int> ids;
        // The ids come out in child order, which is left to right. Comparing event ids rather than
        // captions checks what a click would trigger.
        for (const auto& child : buttonsOf(row)->getChildren()) ids.push_back(child->getEventId());
        return ids;
    }
    /// The info column's labels top to bottom.
    static std::vector<std::string> infoTexts(const std::shared_ptr<GUIWidget>& row) {
        std::vector<std::string> out;
        auto entry = entryOf(row);
        std::shared_ptr<GUIFrame> info;
        // The entry consists of the item cell and the info column, so the child that is not a cell
        // is the column. Without a break the last such child wins.
        for (const auto& child : entry->getChildren())
            if (!std::dynamic_pointer_cast<GUICell>(child)) info = std::static_pointer_cast<GUIFrame>(child);
        const auto& children = info->getChildren();
        // Children are stored bottom to top, hence the reverse walk. Children that are not labels,
        // such as the notice frame, are skipped, so the notice text never shows up in this result.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto label = std::dynamic_pointer_cast<GUILabel>(*it)) out.push_back(label->getText());
        return out;
    }
    static std::shared_ptr<GUIFrame> noticeOf(const std::shared_ptr<GUIWidget>& row) {
        auto entry = entryOf(row);
        // Looks one level into the info column for a child that is itself a frame; the labels
        // beside it fail that cast. Cells are ruled out explicitly so that a frame inside the item
        // cell is not mistaken for the notice.
        for (const auto& child : entry->getChildren())
            if (auto info = std::dynamic_pointer_cast<GUIFrame>(child); info && !std::dynamic_pointer_cast<GUICell>(child))
                for (const auto& c : info->getChildren())
                    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(c)) return frame;
        return nullptr;
    }

    std::vector<std::shared_ptr<GUIWidget>> windows;
};

TEST_F(Recommended, OneSlotWithoutEnchantmentsShowsOnlyTheMessage) {
    auto window = enchants();
    // With a single slot the message has its own label and the list is hidden, unlike the case of
    // several slots, where the message is a line inside the list.
    window->setup({"topaz"}, kWeapon);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getTitleLabel()->getText(), Utils::toUpper("Лучшие меты в слот"));
    EXPECT_FALSE(window->getSlotTitle()->isVisible());
    EXPECT_FALSE(window->getList()->isVisible());
    EXPECT_TRUE(window->getNoEnchantsLabel()->isVisible());
    EXPECT_EQ(window->getNoEnchantsLabel()->getText(), "Для этого слота нет доступных мет");
    // The event is delivered directly with id 0, so the window has to recognise the button by the
    // sender pointer.
    window->onWidgetEvent(window->getContinueButton().get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(window->isOpen());
}

TEST_F(Recommended, TwoSlotsListTheirTitlesRowsInOrderAndTheMessage) {
    auto window = enchants();
    // Topaz is passed first but ruby's section is expected on top, so the test pins the section
    // order as well as the row order. Template 525 is missing from the expected lines because its
    // level is 6 while the others have 8.
    window->setup({"topaz", "ruby"}, kWeapon);
    EXPECT_EQ(window->getTitleLabel()->getText(), Utils::toUpper("Лучшие меты в слоты предмета"));
    // With several slots the titles are lines in the list, so the separate title and message
    // labels stay hidden.
    EXPECT_FALSE(window->getSlotTitle()->isVisible());
    EXPECT_FALSE(window->getNoEnchantsLabel()->isVisible());
    EXPECT_EQ(listLines(*window->getList()),
              (std::vector<std::string>{"title:Рубин", "523", "524", "522", "521", "526", "title:Топаз",
                                        "title:Для этого слота нет доступных мет"}));
}

TEST_F(Recommended, TheListStopsGrowingAtItsCap) {
    // Height of n rows of 160 with gaps of 8 between them, scaled by S(): rows(3) is 3 * 160 + 2 *
    // 8 = 496 and rows(4) is 4 * 160 + 3 * 8 = 664.
    const auto rows = [](int n) { return S(static_cast<float>(n * 160 + (n - 1) * 8)); };
    auto window = enchants();
    window->setup({"ruby"}, kWeapon);
    const auto& list = window->getList();
    EXPECT_TRUE(window->getSlotTitle()->isVisible());
    EXPECT_EQ(window->getSlotTitle()->getText(), "Рубин");
    // Guards the next check: only when the five ruby rows need more room than the cap does an
    // equal height prove that the cap was applied.
    ASSERT_GT(list->getContentHeight(), rows(3));
    EXPECT_EQ(list->getHeight(), rows(3));
    // Several slots: the larger cap, fitted after the last slot with rows.
    window->setup({"ruby", "topaz"}, kWeapon);
    EXPECT_GT(list->getHeight(), rows(3));
    EXPECT_LE(list->getHeight(), rows(4));
    // Fewer rows than the cap: fitted to them.
    auto itemsWindow = items();
    const Slot* body = world->getSlot(kBodySlot);
    itemsWindow->setup({body});
    // 496 is the three row cap from above. The content of the three armour rows stays below it, so
    // the list takes the height of its content and leaves no empty space.
    EXPECT_LT(itemsWindow->getList()->getContentHeight(), S(496.f));
    EXPECT_EQ(itemsWindow->getList()->getHeight(), itemsWindow->getList()->getContentHeight());
}

TEST_F(Recommended, BothOrdersDecideByTheirKeys) {
    // Members a and b are laid over two templates that otherwise hold just an id, so the named key
    // decides. False for an order means that b comes first or that the key plays no part in it.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, core::Amf>> a, b;
        bool enchantFirst;  // a before b in the enchantment order
        bool itemFirst;     // a before b in the item order
    };
    using Members = std::vector<std::pair<std::string, core::Amf>>;
    // In the skill case a sums to 2 + 2 = 4 and beats the single 3, so the total counts, not the
    // largest skill. In the last case a has level 1 and quality 1 against level 2 and quality 5:
    // the item order puts a first, so the lower level is weighed before quality, while the
    // enchantment order puts the higher level first.
    const Case cases[] = {
        {"level", Members{{"level", 5}}, Members{{"level", 4}}, true, false},
        {"quality", Members{{"quality", 3}}, Members{{"quality", 2}}, true, true},
        {"slot text", Members{{"enchantSlot", "topaz"}}, Members{{"enchantSlot", "ruby"}}, true, false},
        {"trend", Members{{"trend", 2}}, Members{{"trend", 1}}, true, true},
        {"title bytes", Members{{"title", "Б"}}, Members{{"title", "А"}}, true, false},
        {"skill sum", Members{{"skills", object({{"a", 2.0}, {"b", 2.0}})}}, Members{{"skills", object({{"a", 3.0}})}},
         false, true},
        {"slot id", Members{{"slotId", 4}}, Members{{"slotId", 3}}, false, true},
        {"real price", Members{{"realPrice", 9}}, Members{{"realPrice", 8}}, false, true},
        {"price", Members{{"price", 9}}, Members{{"price", 8}}, false, true},
        {"level against quality", Members{{"level", 1}, {"quality", 1}}, Members{{"level", 2}, {"quality", 5}}, false,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AmfLongMap<ItemTpl> tpls;
        core::Amf a = object({{"id", 1}}), b = object({{"id", 2}});
        for (const auto& [k, v] : test.a) a[k] = v;
        for (const auto& [k, v] : test.b) b[k] = v;
        tpls[1] = ItemTpl(a);
        tpls[2] = ItemTpl(b);
        // Replaces the whole template map with the two of this case. The comparison functions take
        // ids and look the templates up in the world, so the map has to be stored before they are
        // called.
        store(&World::setItemTpls, std::move(tpls));
        EXPECT_EQ(GUIRecommendedEnchantsWindow::compareRecommendedEnchants(1, 2), test.enchantFirst);
        EXPECT_EQ(GUIRecommendedItemsWindow::compareRecommendedItems(1, 2), test.itemFirst);
        // Strict: never both ways.
        EXPECT_FALSE(GUIRecommendedEnchantsWindow::compareRecommendedEnchants(1, 2) &&
                     GUIRecommendedEnchantsWindow::compareRecommendedEnchants(2, 1));
        // An item must not come before itself. Sorting with a comparison that returns true for
        // equal elements is undefined behaviour.
        EXPECT_FALSE(GUIRecommendedItemsWindow::compareRecommendedItems(1, 1));
    }
}

TEST_F(Recommended, TheRowsOfferTheirWaysAndTheirAvailability) {
    auto window = enchants();
    window->setup({"ruby"}, kWeapon);
    const auto& list = *window->getList();
    using RecommendedRows::kBuyEvent, RecommendedRows::kCraftEvent, RecommendedRows::kSearchEvent;
    // Tradable, craftable and sold: "Создать" and "Поиск" only, left to right.
    EXPECT_EQ(buttonIds(rowOf(list, kCrafted)), (std::vector<int>{kCraftEvent, kSearchEvent}));
    // kSold is neither tradable nor craftable and has one unconditional offer, which leaves buying
    // as its single way. kCrafted has an offer as well, but its recipe and tradable flag lead to
    // the other two buttons.
    EXPECT_EQ(buttonIds(rowOf(list, kSold)), (std::vector<int>{kBuyEvent}));
    EXPECT_EQ(buttonIds(rowOf(list, kFailing)), (std::vector<int>{}));
    // The template id travels in the button's tag, which ties a click to its item; the click test
    // depends on it.
    for (const auto& child : buttonsOf(rowOf(list, kCrafted))->getChildren()) EXPECT_EQ(child->getTag(), kCrafted);
    // Name, kind; the level line only above the player's level (8).
    EXPECT_EQ(infoTexts(rowOf(list, kSold)), (std::vector<std::string>{"Рубин Б", "Части"}));
    // A global-store item that can be bought loses its overlay; one without offer keeps it.
    EXPECT_FALSE(window->findCell(kSold)->getOverlay());
    auto failing = window->findCell(kFailing);
    ASSERT_TRUE(failing->getOverlay());
    EXPECT_EQ(failing->getOverlay()->getColor().r, 255);
    EXPECT_EQ(failing->getOverlay()->getColor().g, 0);
    // The first seller's walk stops at its failing offer: the red sign and that offer's message.
    auto notice = noticeOf(rowOf(list, kFailing));
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->getChildCount(), 2);
    std::shared_ptr<GUICustomRichTextView> message;
    for (const auto& child : notice->getChildren())
        if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) message = view;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getText(), "Нужен знак гильдии");
    // The notice frame exists for an available item too, but is empty. Code that looks for a
    // notice has to check the child count, not just the frame.
    EXPECT_EQ(noticeOf(rowOf(list, kSold))->getChildCount(), 0);

    // Level 5 is below the required 8, so the third line appears. The rows are fetched again after
    // setup() because it fills the list anew.
    user()->getData().m_level = 5;
    window->setup({"ruby"}, kWeapon);
    EXPECT_EQ(infoTexts(rowOf(*window->getList(), kSold)),
              (std::vector<std::string>{"Рубин Б", "Части", "Требуемый уровень: 8"}));
}

TEST_F(Recommended, AMissingQualityOrKindShowsStandartAndAnEmptyKind) {
    AmfLongMap<ItemKind> kinds;
    // Both record maps are emptied before the window is set up, so every lookup of a kind or
    // quality misses while the rows are built. The kind label stays in the column with an empty
    // text instead of being dropped.
    store(&World::setItemKinds, std::move(kinds));
    AmfLongMap<Quality> qualities;
    store(&World::setQualities, std::move(qualities));
    auto window = enchants();
    window->setup({"ruby"}, kWeapon);
    EXPECT_EQ(infoTexts(rowOf(*window->getList(), kSold)), (std::vector<std::string>{"Рубин Б", ""}));
}

TEST_F(Recommended, TheItemsWindowListsTheBestItemsInItsOrderUnderTheSlotTitle) {
    auto window = items();
    // The expected order follows from the keys: B has skill 5 and price 9, A has skill 5 and price
    // 3, C has skill 3 and price 20. B beats A on price, and C is last on skill despite the
    // highest price.
    window->setup({world->getSlot(kBodySlot)});
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSlotTitle()->getText(), "Плечи");
    // Equal skill sums and levels: the higher price first.
    EXPECT_EQ(window->getRowIds(), (std::vector<int>{kGearB, kGearA, kGearC}));
    EXPECT_EQ(window->getHeaderImage()->isLayoutIgnored(), true);
    // Placed after the rows, wholly above the window's body however tall its picture is drawn.
    EXPECT_EQ(window->getRibbon()->getTop(),
              window->getInnerHeight() + std::max(S(120.f), window->getRibbon()->getHeight()));
    // Vertical positions grow upwards. The top lies at least S(120) above the body: a ribbon S(90)
    // tall leaves a gap of S(30), and one S(150) tall raises the top to S(150), so its bottom just
    // touches the body.
    EXPECT_GE(window->getRibbon()->getBottom(), window->getInnerHeight());
    EXPECT_GT(window->getHeaderImage()->getBottom(), window->getList()->getTop());
}

TEST_F(Recommended, RowClicksReachTheCardTheAuctionAndTheProfessions) {
    // The GUI is brought into the world state and flushed before the recorder is attached, so
    // calls caused by these transitions do not mix with those of the clicks.
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    flush();
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    auto window = enchants();
    window->setup({"ruby"}, kWeapon);
    auto row = rowOf(*window->getList(), kSold);
    auto entry = entryOf(row);
    window->onWidgetEvent(entry.get(), RecommendedRows::kEntryEvent, GUIWidget::kUiClicked, {});
    // The GUI keeps the parameters of the last item card, so they must be read before the next
    // click overwrites them. at() throws when a key is absent and any_cast throws on a type
    // mismatch, so either fails the test.
    EventParams card = gui->getLastItemInfo();
    EXPECT_EQ(boost::any_cast<std::string>(card.at("place")), "bestAmunit");
    EXPECT_EQ(boost::any_cast<int>(card.at("itemTplId")), kSold);
    EXPECT_EQ(boost::any_cast<NpcItem>(card.at("npcItem")).m_fields.getInt(NpcItem::kId), 2);
    // A click on the row opens the card without a state; the buy button below opens it with the
    // Buy state. The absent key is what separates the two.
    EXPECT_EQ(card.count("state"), 0u);
    auto buy = buttonsOf(row)->getChildren().front();
    window->onWidgetEvent(buy.get(), RecommendedRows::kBuyEvent, GUIWidget::kUiClicked, {});
    card = gui->getLastItemInfo();
    EXPECT_TRUE(boost::any_cast<GUIItemInfoState>(card.at("state")) == GUIItemInfoState::Buy);

    // Fires the buttons in child order, craft before search, with their own event ids. The
    // recorded calls must therefore start with the professions window and end with the auction.
    for (const auto& button : buttonsOf(rowOf(*window->getList(), kCrafted))->getChildren())
        window->onWidgetEvent(button.get(), button->getEventId(), GUIWidget::kUiClicked, {});
    std::vector<std::string> calls;
    // Keeps the two calls under test, so other window traffic recorded during the clicks does not
    // affect the comparison.
    for (const auto& call : callRecorder.calls())
        if (call.op == "searchItem" || call.op == "openOn") calls.push_back(call.cls + " " + call.op + " " + call.args);
    callRecorder.detach();
    EXPECT_EQ(calls, (std::vector<std::string>{"Gui::Professions::Window openOn 521", "GUIAuction searchItem 521"}));
    gui->setState(MainGUI::kStateTornDown);
}

TEST_F(Recommended, TheSameItemTwiceUsesTheLaterCell) {
    auto list = GUIListPanel::create(false, false);
    list->setSize(S(1000.f), S(500.f));
    std::map<int, std::shared_ptr<GUIItemCell>> cells;
    // A plain assignment by template id, so a second row for the same item replaces the first
    // cell. The local name hides the fixture's store() inside this test.
    const auto store = [&cells](int id, const std::shared_ptr<GUIItemCell>& cell) { cells[id] = cell; };
    const auto find = [&cells](int id) {
        auto it = cells.find(id);
        return it == cells.end() ? nullptr : it->second;
    };
    auto owner = GUIFrame::create();
    RecommendedRows::addEntryRow(owner.get(), *list, kSold, store, find);
    // Holding the first cell keeps it alive after the map drops it. Otherwise the second cell
    // could be allocated at the same address and the final comparison would prove nothing.
    auto first = cells[kSold];
    RecommendedRows::addEntryRow(owner.get(), *list, kSold, store, find);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_NE(cells[kSold], first);
}

// ---- the empty slot panel ----------------------------------------------------------------------

class EmptySlot : public Recommended {
protected:
    // The whole settings record is replaced, not just the cap, so the global store seller has to
    // be supplied again. Call it before building a panel, since the tests read the button straight
    // after construction.
    void setCap(int cap) {
        store(&World::setSettings,
              Settings(object({{"globalStoreNpc", kStoreNpc}, {"recomendedItemsLevelCap", cap}})));
    }
    static std::vector<Slot> copies(std::initializer_list<int> ids) {
        std::vector<Slot> out;
        // The slot pointer is dereferenced unchecked, so each id must exist in the world.
        for (int id : ids) out.push_back(*World::getInstance()->getSlot(id));
        return out;
    }
};

TEST_F(EmptySlot, TheButtonNeedsTheLevelAndARecommendation) {
    struct Case {
        const char* name;
        int cap;
        std::vector<Slot> slots;
        std::string button;  // empty: none
    };
    // The player's level is 8, so a cap of 9 hides the button and a cap of 8 shows it: reaching
    // the cap is enough. In the last case the body slot would earn a button by itself, but
    // together with the mount slot there is none.
    const Case cases[] = {
        {"below the cap", 9, copies({kBodySlot}), ""},
        {"at the cap", 8, copies({kBodySlot}), "Лучшая амуниция"},
        {"nothing recommended", 1, copies({kBareSlot}), ""},
        {"several slots: the first one's text, all of them asked", 1, copies({kMountSlot, kBodySlot}), ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setCap(test.cap);
        auto panel = make<GUIEmptySlotDescrWindow>(test.slots);
        ASSERT_TRUE(panel->getDescription());
        EXPECT_EQ(panel->getDescription()->getText(), test.slots.front().getEmptyDescr());
        // The cast gives null when the panel has no button, which then compares as the empty
        // caption of the table.
        auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(panel->getButton());
        EXPECT_EQ(button ? captionOf(*button) : std::string(), test.button);
    }
    // Kept out of the table because the loop reads the first slot of each case, which an empty
    // vector does not have. The panel then builds no content at all.
    auto empty = make<GUIEmptySlotDescrWindow>(std::vector<Slot>{});
    EXPECT_FALSE(empty->getDescription());
    EXPECT_FALSE(empty->getButton());
    EXPECT_EQ(empty->getChildCount(), 0);
}

TEST_F(EmptySlot, AShipSlotOffersTheBestFitting) {
    setCap(1);
    // Works on a copy of the current templates, because storing replaces the whole map and the
    // existing ones should stay.
    AmfLongMap<ItemTpl> tpls = world->getItemTpls();
    tpls[701] = ItemTpl(object({{"id", 701}, {"title", "Пушка"}, {"slotId", kShipSlot}, {"tradable", true}}));
    store(&World::setItemTpls, std::move(tpls));
    addShip("s1", 50);
    // The ship and its selection in the dock come before the panel is created, so they are in
    // place when it decides on the button and its text. The selection is cleared again at the end
    // of the test.
    gui->setSeaDockShipId("s1");
    auto panel = make<GUIEmptySlotDescrWindow>(copies({kShipSlot}));
    auto button = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(panel->getButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(captionOf(*button), "Лучшая оснастка");
    gui->setSeaDockShipId("");
}

TEST_F(EmptySlot, TheButtonOpensTheItemsWindowAndClosesThePopup) {
    setCap(1);
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    flush();
    BusRecorder bus{BusEvent::kClosePopups};
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    auto panel = make<GUIEmptySlotDescrWindow>(copies({kBodySlot}));
    ASSERT_TRUE(panel->getButton());
    panel->onWidgetEvent(panel.get(), 0, GUIWidget::kUiClicked, {});  // not the button: ignored
    // Same event and id as the ignored call before it; the sender alone makes the difference.
    panel->onWidgetEvent(panel->getButton().get(), 0, GUIWidget::kUiClicked, {});
    // The close request goes over the bus, so the queue is flushed before the recorded events are
    // counted.
    flush();
    std::vector<std::string> calls;
    for (const auto& call : callRecorder.calls())
        if (call.cls == "GUIRecommendedItemsWindow" && call.op == "setup") calls.push_back(call.args);
    callRecorder.detach();
    EXPECT_EQ(calls, (std::vector<std::string>{"1"}));
    // Two clicks were sent but one event is expected, which confirms that the first one had no
    // effect. The event also names the popup type to close, checked next.
    ASSERT_EQ(bus.count(BusEvent::kClosePopups), 1u);
    EXPECT_EQ(boost::any_cast<Gui::PopupType>(bus.of(BusEvent::kClosePopups)[0].at("type")), Gui::kPopupHeroSlot);
    gui->setState(MainGUI::kStateTornDown);
}

}  // namespace
}  // namespace qm::test
