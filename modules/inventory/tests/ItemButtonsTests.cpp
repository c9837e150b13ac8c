// The item buttons of other windows: the variant button's choice (store, auction, countdown or
// nothing), its count, its click into the card's buying state, the badge price, and the item
// block of the level-up windows.
#include <gtest/gtest.h>

#include <string>

#include "data/LevelToVipBuffGroupRecords.h"
#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/NamedColors.h"
#include "gui/style/MoneyFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/ItemButtons.h"
#include "core/expr/ExpressionTree.h"
#include "gui/cells/GUICell.h"
#include "modules/inventory/tests/ItemCardFixture.h"

using namespace qm::test;
using Gui::Item::VariantButton::VariantButtonFrame;

namespace {

// Builds variant buttons directly from a template id and an offer's fields, then reads back which
// child each one created. Whether a button sells, links to the auction, counts down or stays empty
// follows from its mode, the offer, the template's tradable flag and the player's counter for the
// offer's group. Clicks are fed in as widget events and followed through the item card to the
// purchase command. The item block is tested separately, by filling list panels and inspecting the
// rows and cells. World tables, user data and the clock come from the shared fixture, so tests set
// them before building a widget.
constexpr int kGroup = 5;

class ItemButtonsTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfLongMap<MoneyType> types;
        // The code tells the currencies apart for the money frame: the record with 2 makes
        // isReal() true, the one with 1 does not.
        types[kGame] = MoneyType(object({{"id", kGame}, {"code", 1}}));
        types[kReal] = MoneyType(object({{"id", kReal}, {"code", 2}}));
        store(&World::setMoneyTypes, std::move(types));
        AmfLongMap<NpcItemGroup> groups;
        // The limit is 2, so a player counter of 2 means the group is used up, while 0 leaves room
        // to buy.
        groups[kGroup] = NpcItemGroup(object({{"id", kGroup}, {"maxCnt", 2}}));
        store(&World::setNpcItemGroups, std::move(groups));
    }
    // Clears the counters and reset times that tests write straight into the user's data, then
    // lets the base fixture tear down last, the reverse of SetUp().
    void TearDown() override {
        user()->getData().m_npcItemGroups.clear();
        user()->getData().m_npcItemGroupsExpiration.clear();
        ItemCardTest::TearDown();
    }
    /// An offer of the template; group kGroup when `grouped`.
    static PropertyBag offerOf(int id, int tplId, bool grouped, int badge = 0) {
        // Returns only the offer's field bag, because the button takes its offer in that form. The
        // group and badge fields are written only on request, so an ungrouped offer is not tied to
        // kGroup's limit.
        NpcItem o = offer(id, kGlobalStore, tplId, 7, kGame);
        if (grouped) o.m_fields.setInt(NpcItem::kNpcItemGroupId, kGroup);
        if (badge) o.m_fields.setInt(NpcItem::kBadge, badge);
        return o.m_fields;
    }
    // The "quest" passed here is the place name that the card reports after a click. init() is a
    // separate step after construction and must run before the children are examined.
    static std::shared_ptr<VariantButtonFrame> variant(int tplId, const PropertyBag& o, int mode) {
        auto button = std::make_shared<VariantButtonFrame>(tplId, o, "quest", mode, 160, -1);
        button->init();
        return button;
    }
    // Names the first child found, in the order store, auction, countdown; a button holding more
    // than one would be reported by the earliest.
    static std::string shown(const VariantButtonFrame& b) {
        if (b.getBuyButton()) return "store";
        if (b.getAuctionButton()) return "auction";
        if (b.getTimeLabel()) return "countdown";
        return "nothing";
    }
};

TEST_F(ItemButtonsTest, TheVariantMatrix) {
    putTemplate(kHelm, {{"title", "Шлем"}, {"picture", "test_red.png"}, {"tradable", true}, {"kindId", 10}});
    putTemplate(kElixir, {{"title", "Эликсир"}, {"picture", "test_white.png"}, {"kindId", 11}});
    // The reset lies 90 seconds ahead for every row, so whether a countdown appears depends on the
    // row alone.
    user()->getData().m_npcItemGroupsExpiration[kGroup] = now + 90;
    // Mode 0 tries store, auction, then countdown. Mode 1 skips the auction: not buyable, tradable
    // and exhausted gives "auction" in mode 0 but "countdown" in mode 1. Mode 2 offers only the
    // auction, and nothing at all when the item is buyable. The unlisted mode 7 shows nothing even
    // for a buyable item.
    const struct {
        int mode;
        bool buyable;
        bool tradable;
        bool exhausted;
        const char* expected;
    } rows[] = {
        {0, true, true, false, "store"},      {0, false, true, false, "auction"},
        {0, false, false, true, "countdown"}, {0, false, false, false, "nothing"},
        {0, false, true, true, "auction"},    {1, true, true, false, "store"},
        {1, false, true, false, "nothing"},   {1, false, true, true, "countdown"},
        {2, true, true, false, "nothing"},    {2, false, true, false, "auction"},
        {2, false, false, true, "nothing"},   {7, true, true, false, "nothing"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.mode) + (r.buyable ? " buyable" : "") + (r.tradable ? " tradable" : "") +
                     (r.exhausted ? " exhausted" : ""));
        user()->getData().m_npcItemGroups[kGroup] = r.exhausted ? 2 : 0;
        // Only kHelm was given the tradable flag above, so choosing the template sets that
        // condition.
        const int tpl = r.tradable ? +kHelm : +kElixir;
        // Not buyable: an offer with id 0 or, when the limit is used up, the exhausted group.
        const PropertyBag o = r.buyable || r.exhausted ? offerOf(3, tpl, true) : offerOf(0, tpl, false);
        EXPECT_EQ(shown(*variant(tpl, o, r.mode)), r.expected);
    }
}

TEST_F(ItemButtonsTest, TheCountdownOnlyForALaterResetAndItTicks) {
    putTemplate(kElixir, {{"title", "Эликсир"}, {"picture", "test_white.png"}, {"kindId", 11}});
    user()->getData().m_npcItemGroups[kGroup] = 2;
    // A reset due exactly now is not later than now, so even a used-up group gets no countdown.
    user()->getData().m_npcItemGroupsExpiration[kGroup] = now;
    EXPECT_EQ(shown(*variant(kElixir, offerOf(3, kElixir, true), 0)), "nothing");
    user()->getData().m_npcItemGroupsExpiration[kGroup] = now + 100;
    auto button = variant(kElixir, offerOf(3, kElixir, true), 0);
    ASSERT_TRUE(button->getTimeLabel());
    // Keeps a copy of the text, since the label is rewritten by the update below.
    const std::string first = button->getTimeLabel()->getText();
    now += 30;
    // A zero frame time still changes the label, so the remaining time is taken from the clock and
    // not from the elapsed argument.
    button->update(0.f);
    EXPECT_NE(button->getTimeLabel()->getText(), first);
    // The countdown reports whole seconds, rounded up.
    const std::string text = button->getTimeLabel()->getText();
    // 100 seconds less the 30 that passed leaves 70; 71 is accepted because any fraction above 70
    // rounds up.
    EXPECT_TRUE(text == Utils::formatDuration(70, true, 2) || text == Utils::formatDuration(71, true, 2)) << text;
}

TEST_F(ItemButtonsTest, CountPriceAndTheClickIntoTheCard) {
    putTemplate(kHelm, {{"title", "Шлем"}, {"picture", "test_red.png"}, {"tradable", true}, {"kindId", 10}});
    auto button = variant(kHelm, offerOf(3, kHelm, false), 0);
    // Negative counts are clamped to 0, not rejected or stored.
    button->setCount(-3);
    EXPECT_EQ(button->getCount(), 0);
    button->setCount(4);
    ASSERT_TRUE(button->getBuyButton());
    EXPECT_TRUE(button->getBuyButton()->getMoney());
    EXPECT_FALSE(button->getBuyButton()->getBadge());
    EXPECT_EQ(button->getBuyButton()->getCaption()->getText(), "Купить");
    // The light yellow face carries dark captions: the gradient word in "title", the figures on
    // their own plate.
    EXPECT_TRUE(button->getBuyButton()->getCaption()->getColor() == Gui::getNamedColor("title"));
    ASSERT_TRUE(button->getBuyButton()->getMoney()->getMoney());
    EXPECT_FALSE(button->getBuyButton()->getMoney()->getMoney()->getDecorations().empty());
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    auto info = card();
    ASSERT_TRUE(info && info->isOpen());
    EXPECT_EQ(info->getState(), GUIItemInfoState::Buy);
    // The offer given to the button, id 3, must arrive in the card unchanged.
    EXPECT_EQ(info->getNpcItem().m_fields.getInt(NpcItem::kId), 3);
    EXPECT_EQ(info->getPlace(), "quest");

    // A badge price shows the badge, no money.
    auto badged = variant(kHelm, offerOf(4, kHelm, false, 9), 0);
    ASSERT_TRUE(badged->getBuyButton());
    EXPECT_FALSE(badged->getBuyButton()->getMoney());

    // The money frame by the record's code.
    EXPECT_TRUE(Gui::Money::Frame::create(world->getMoneyType(kReal), 5, false)->isReal());
    EXPECT_FALSE(Gui::Money::Frame::create(world->getMoneyType(kGame), 5, false)->isReal());
}

TEST_F(ItemButtonsTest, TheItemBlock) {
    auto list = GUIListPanel::create(false, false);
    list->setSize(400, 300);
    // A missing list or an empty id list is refused with a false result and adds no row.
    EXPECT_FALSE(Gui::Item::addItemBlock(nullptr, {kSword}, "Награда"));
    EXPECT_FALSE(Gui::Item::addItemBlock(list, {}, "Награда"));
    ASSERT_TRUE(Gui::Item::addItemBlock(list, {99999, 99998}, "Награда"));
    ASSERT_TRUE(Gui::Item::addItemBlock(list, {kSword, kHelm}, "Оружие"));
    // One row per successful call, whatever the number of ids. The ids 99999 and 99998, for which
    // this test puts no template, still yield a row.
    EXPECT_EQ(list->getItemCount(), 2);
}

TEST_F(ItemButtonsTest, TheItemBlockOverlaysWhatCannotBeBoughtNow) {
    putTemplate(kHelm, {{"title", "Шлем"}, {"picture", "test_red.png"}, {"kindId", 10}});
    constexpr int kShop = 31;
    AmfLongMap<Npc> npcs;
    npcs[kShop] = Npc(object({{"id", kShop}, {"shopDescr", "Лавка"}}));
    store(&World::setNpcs, std::move(npcs));
    // A purchase condition that refuses, with its arguments under the keys "a.0" and "a.1".
    core::Amf refused = object({{"func", "cond.err"}});
    refused["a.0"] = 0;
    refused["a.1"] = "Рано";
    // Takes the offer by value, so the condition is added to a copy.
    auto refusing = [&](NpcItem o) {
        o.m_fields[NpcItem::kCondBuy] = core::FieldValue(ExpressionTree(refused));
        return o;
    };
    struct Case {
        const char* what;
        std::vector<NpcItem> offers;
        bool overlay;
    };
    // One refusing offer is enough for the overlay, even beside one that passes. An item sold
    // nowhere has nothing to refuse it and stays plain.
    const Case cases[] = {
        {"the global store sells it", {offer(10, kGlobalStore, kHelm, 5, kGame)}, false},
        {"the global store's offer refuses the purchase", {refusing(offer(10, kGlobalStore, kHelm, 5, kGame))}, true},
        {"a shop whose offers all pass", {offer(11, kShop, kHelm, 5, kGame), offer(12, kShop, kHelm, 6, kGame)}, false},
        {"a shop with one refusing offer",
         {offer(11, kShop, kHelm, 5, kGame), refusing(offer(12, kShop, kHelm, 6, kGame))},
         true},
        {"sold nowhere", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmfLongMap<NpcItem> offers;
        for (const NpcItem& o : c.offers) offers[o.m_fields.getInt(NpcItem::kId)] = o;
        world->setNpcItems(std::move(offers));
        // The index has to be rebuilt after each replacement of the offers, or it would not match
        // the current case.
        world->indexNpcItems();
        auto list = GUIListPanel::create(false, false);
        list->setSize(400, 300);
        ASSERT_TRUE(Gui::Item::addItemBlock(list, {kHelm}, "Награда"));
        // Walks from the list's only row to its first child, the frame of cells, which holds one
        // cell for the single id.
        auto block = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(0));
        ASSERT_TRUE(block);
        auto cells = std::dynamic_pointer_cast<GUIFrame>(block->getChildAt(0));
        ASSERT_TRUE(cells && cells->getChildCount() == 1);
        auto* cell = dynamic_cast<GUICell*>(cells->getChildAt(0).get());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->getOverlay() != nullptr, c.overlay);
    }
    // TearDown() of this class does not touch the offers, so the test empties them and rebuilds
    // the index itself.
    world->setNpcItems(AmfLongMap<NpcItem>());
    world->indexNpcItems();
}

TEST_F(ItemButtonsTest, AVariantButtonWithoutACountBuysOne) {
    putTemplate(kHelm, {{"title", "Шлем"}, {"picture", "test_red.png"}, {"tradable", true}, {"kindId", 10}});
    AmfLongMap<NpcItem> offers;
    // offerOf() yields only fields, so an empty offer is created first and then given them. The
    // key 3 matches the offer's own id.
    offers[3] = NpcItem();
    offers[3].m_fields = offerOf(3, kHelm, false);
    world->setNpcItems(std::move(offers));
    world->indexNpcItems();
    user()->getData().m_money = 1000;
    auto button = variant(kHelm, offerOf(3, kHelm, false), 0);
    ASSERT_EQ(button->getCount(), 0);
    ASSERT_TRUE(button->getBuyButton());
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    auto info = card();
    ASSERT_TRUE(info && info->isOpen());
    ASSERT_EQ(info->getState(), GUIItemInfoState::Buy);
    // The button's count of 0 means none was set; the card's picker starts at 1 instead of
    // carrying the zero over.
    EXPECT_EQ(info->getCountPicker()->getCount(), 1);
    // In the buying state -83 is the card's purchase action, so this click sends the order.
    info->onWidgetEvent(info.get(), -83, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(sentWith("processStore").size(), 1u) << sent.size();
    const core::Amf lines = sentWith("processStore")[0].get("npcItems");
    // The order holds a single line: offer 3, one piece.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.get(0).get("npcItemId").toInt(), 3);
    EXPECT_EQ(lines.get(0).get("cnt").toInt(), 1);
    world->setNpcItems(AmfLongMap<NpcItem>());
    world->indexNpcItems();
}

}  // namespace
