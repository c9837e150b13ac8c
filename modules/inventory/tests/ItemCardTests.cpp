// The item card: its opening parameters by exact type, the pack offer, the sections of each
// state, the move section with its stored order, the refresh from the bag, the player data
// answer, the properties column and the other sections.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/NamedColors.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIMoveItem.h"
#include "modules/inventory/NpcItemRestriction.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "data/AchievementToItemRecords.h"
#include "records/AuctionRecords.h"
#include "records/UserRecords.h"
#include "tests/support/BusRecorder.h"
#include "world/widgets/GUIDurabilityWidget.h"

using namespace qm::test;

namespace {

// Opens the item card on the kept main screen and checks its widgets, bus events and sent
// commands. A case first seeds templates, offers and player data, then calls show(), which returns
// the main screen's card, and reads the result from its frames. Since the card reads that data
// while it is built, a changed value is checked by calling show() again. Events put on the bus
// with post() need a flush() before they are checked, while the quick panel notice arrives inside
// show() itself. Rows and notes are found by their Russian captions, so a reworded caption breaks
// the lookup.
constexpr int kPack = 120;      // a pack of kPotion
// Passed as houseId together with the place "chest1"; the cases outside a chest pass 0.
constexpr int kChest = 5;

// Adds lookups over the card's widget tree to the fixture. They hand out raw pointers into widgets
// the card owns, so a result is to be used before the card is opened again or closed.
class ItemCardWindowTest : public ItemCardTest {
protected:
    /// The texts of the labels of a frame, depth first, top to bottom as laid out.
    static void collectTexts(GUIWidget* widget, std::vector<std::string>& out) {
        // A label ends the descent: its text is taken and nothing below it is searched.
        if (auto* label = dynamic_cast<GUILabel*>(widget)) {
            out.push_back(label->getText());
            return;
        }
        // dynamic_cast of a null pointer gives null, so a missing frame adds no texts instead of
        // crashing.
        auto* frame = dynamic_cast<GUIFrame*>(widget);
        if (!frame) return;
        // Plain pointers are copied out so that the order can be turned round without touching the
        // frame's own list. The frame keeps owning the children during the call.
        std::vector<GUIWidget*> children;
        for (const auto& child : frame->getChildren()) children.push_back(child.get());
        // Vertical frames keep the lowest first: read them from the top.
        if (frame->getLayoutMode() == GUIFrame::kLayoutVertical) std::reverse(children.begin(), children.end());
        for (GUIWidget* child : children) collectTexts(child, out);
    }
    // Flattens a frame into a list of texts, so that a case can ask for a note without knowing how
    // deep it is nested. A null frame gives an empty list.
    static std::vector<std::string> texts(const std::shared_ptr<GUIFrame>& frame) {
        std::vector<std::string> out;
        collectTexts(frame.get(), out);
        return out;
    }
    static bool contains(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    /// The label of the row whose name is the text.
    static GUILabel* rowName(const std::shared_ptr<GUIFrame>& column, const std::string& name) {
        // A property row is a direct child frame with exactly two children, the name label and the
        // value. Headings and single-line notes fail the count or the cast and are passed over.
        // The first match wins, and the column itself must not be null.
        for (const auto& child : column->getChildren())
            if (auto* row = dynamic_cast<GUIFrame*>(child.get()))
                if (row->getChildCount() == 2)
                    if (auto* label = dynamic_cast<GUILabel*>(row->getChildAt(0).get()))
                        if (label->getText() == name) return label;
        return nullptr;
    }
    // Finds the row as rowName does but returns the widget beside the name. It gives null when
    // there is no such row, and callers may cast that null directly, since dynamic_cast passes it
    // through.
    static GUIWidget* rowValue(const std::shared_ptr<GUIFrame>& column, const std::string& name) {
        for (const auto& child : column->getChildren())
            if (auto* row = dynamic_cast<GUIFrame*>(child.get()))
                if (row->getChildCount() == 2)
                    if (auto* label = dynamic_cast<GUILabel*>(row->getChildAt(0).get()))
                        if (label->getText() == name) return row->getChildAt(1).get();
        return nullptr;
    }
};

// ---- opening --------------------------------------------------------------------------------

TEST_F(ItemCardWindowTest, BuyingABagItemWithAnAffordablePackShowsThePack) {
    // The potion's template names kPack as its pack. That link is what lets the card swap the
    // potion for the pack.
    putTemplate(kPotion, {{"title", "Зелье"}, {"picture", "test_red.png"}, {"packItemTplId", kPack}});
    putTemplate(kPack, {{"title", "Ящик зелий"}, {"picture", "test_blue.png"}});
    AmfLongMap<NpcItem> offers;
    offers[7] = offer(7, kGlobalStore, kPack, 10, kGame);
    store(&World::setNpcItems, std::move(offers));
    // The offers are indexed anew after every change of the table in this case, so the card's
    // search sees the current records.
    world->indexNpcItems();
    // 50 in game money covers the pack's price of 10, which makes the pack affordable.
    user()->getData().m_money = 50;
    // Id 3 marks the record handed to the card. Reading id 7 from the card later proves that the
    // pack's record replaced it.
    const NpcItem given = offer(3, kGlobalStore, kPotion, 2, kGame);

    // Opening parameters are matched by exact type. The place is therefore a std::string and not a
    // literal, the state is the enum value, and the unary plus turns the constant into a plain int
    // value.
    auto info = show({{"state", GUIItemInfoState::Buy}, {"place", std::string("bag")}, {"itemTplId", +kPotion},
                      {"npcItem", given}});
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(info->getState(), GUIItemInfoState::Buy);
    EXPECT_EQ(info->getItemTplId(), kPack);
    EXPECT_EQ(info->getNpcItem().m_fields.getInt(NpcItem::kId), 7);
    EXPECT_EQ(info->getImage()->getPath(), "test_blue.png");
    EXPECT_EQ(info->getTitleLabel()->getText(), Utils::toUpper("Покупка: Ящик зелий"));

    // A pack record with id 0: the given template and record.
    AmfLongMap<NpcItem> noId;
    // The key stays 7 while the record's own id is 0, so this shows that the record's id field
    // decides and not its key in the table. The price is still affordable, which leaves the id as
    // the only reason for falling back to the potion.
    noId[7] = offer(0, kGlobalStore, kPack, 10, kGame);
    store(&World::setNpcItems, std::move(noId));
    world->indexNpcItems();
    info = show({{"state", GUIItemInfoState::Buy}, {"place", std::string("bag")}, {"itemTplId", +kPotion},
                 {"npcItem", given}});
    EXPECT_EQ(info->getItemTplId(), kPotion);
    EXPECT_EQ(info->getNpcItem().m_fields.getInt(NpcItem::kId), 3);
    // The offer table is not among the things ItemCardTest::TearDown clears, so the case empties
    // it and the index itself.
    world->setNpcItems(AmfLongMap<NpcItem>());
    world->indexNpcItems();
}

TEST_F(ItemCardWindowTest, AStateOfAnotherTypeOpensAsInfoAndTheCardIsCentred) {
    // The state here is a plain int 2 and not a GUIItemInfoState. The value is not converted: the
    // card behaves as if no state had been given and opens as Info.
    auto info = show({{"state", 2}, {"itemTplId", +kSword}, {"npcItem", offer(4, 3, kSword, 5, kGame)}});
    EXPECT_EQ(info->getState(), GUIItemInfoState::Info);
    EXPECT_EQ(info->getTag(), kSword);
    EXPECT_EQ(info->getName(), "itemInfoWindow");
    EXPECT_TRUE(info->hasFlags(GUIWidget::kFlagEndsTextInput));
    // The main screen is 1120 x 720, so its centre is 560, 360. Halving an odd width or height
    // drops half a pixel, hence the tolerance of 1.
    const int centreX = info->getLeft() + info->getWidth() / 2;
    const int centreY = info->getBottom() + info->getHeight() / 2;
    EXPECT_NEAR(centreX, 560, 1);
    EXPECT_NEAR(centreY, 360, 1);
    // The separator lies under the list, above the button bar (a card without a place offers
    // only the chat link).
    EXPECT_LE(info->getSeparator()->getTop(), info->getList()->getBottom());
    // Y grows upwards, so this check and the one before it hold the separator between the lower
    // edge of the list and the lower edge of the card.
    EXPECT_GE(info->getSeparator()->getBottom(), 0);
    EXPECT_TRUE(info->getButtonBar()->isOpen());
    // The size is asserted and not just expected, because the next line reads element 0.
    ASSERT_EQ(info->getButtonBar()->getChildren().size(), 1u);
    EXPECT_EQ(info->getButtonBar()->getChildren()[0]->getName(), "item_tochat");
}

TEST_F(ItemCardWindowTest, AQuickPanelCardDropsTheActionIconOnceAfterOpeningAndBeforeFillReturns) {
    int delivered = 0;
    bool openWhenDelivered = false;
    // A local listener that forwards to a function object, so the check can use the case's own
    // variables.
    struct Listener : EventListener {
        std::function<void()> onIt;
        void onEvent(int, EventDispatcher*, const EventParams&) override { onIt(); }
    } listener;
    // The open state is read at the moment of delivery. Checking it after show() would not tell
    // whether the card was already open when the notice arrived.
    listener.onIt = [&] {
        ++delivered;
        openWhenDelivered = card()->isOpen();
    };
    // The bus gets the address of an object on the stack, so it must be removed before the case
    // returns. Only EXPECT checks stand in between: a failed ASSERT would return early and leave
    // the bus with a dangling pointer.
    Model::getInstance()->addListener(BusEvent::kQuickItemInfoOpened, &listener);
    addToBag(item("p1", kPotion, {{"bag", 2}}));
    show({{"place", std::string("linked2")}, {"itemTplId", +kPotion}, {"itemData", item("p1", kPotion, {{"bag", 2}})}});
    EXPECT_EQ(delivered, 1);  // before showItemInfo returned, without a flush
    EXPECT_TRUE(openWhenDelivered);
    // A card opened from the bag gives no notice. The flush afterwards makes sure that a queued
    // one would be counted too, and the total stays at 1.
    show({{"place", std::string("bag")}, {"itemTplId", +kPotion}});
    flush();
    EXPECT_EQ(delivered, 1);
    Model::getInstance()->removeListener(BusEvent::kQuickItemInfoOpened, &listener);
}

TEST_F(ItemCardWindowTest, SectionsOfTheViewingState) {
    // One row per place an item can be viewed from. The last two fields say which of the two
    // optional sections must be open.
    struct Case {
        const char* name;
        std::string place;
        int houseId;
        int count;
        bool countSection;
        bool moveSection;
    };
    // With no state given the card only views the item. The count section then needs a chest stack
    // of more than one: 5 pieces open it and 1 does not, and neither do 3 pieces in the bag. The
    // move section belongs to the belt and quick panel places.
    for (const Case& c : std::vector<Case>{{"chest stack", "chest1", kChest, 5, true, false},
                                           {"chest single", "chest1", kChest, 1, false, false},
                                           {"second belt", "belt2", 0, 1, false, true},
                                           {"bag", "bag", 0, 3, false, false},
                                           {"quick panel", "linked", 0, 1, false, true}}) {
        SCOPED_TRACE(c.name);
        // The item holds its pieces at the very place the card is opened for, so the count the
        // card reads is c.count.
        const ItemData data = item("s1", kSword, {{c.place, c.count}});
        auto info = show({{"place", c.place}, {"itemTplId", +kSword}, {"itemData", data}, {"houseId", c.houseId}});
        EXPECT_EQ(info->getCountPicker()->isOpen(), c.countSection);
        // The upper limit of the picker is the size of the stack, 5 in the one row that opens it.
        if (c.countSection) EXPECT_EQ(info->getCountPicker()->getMaxCount(), c.count);
        EXPECT_EQ(info->getMoveSection()->isOpen(), c.moveSection);
        if (c.moveSection) EXPECT_EQ(info->getMoveSection()->getPlace(), c.place);
        // Closing here starts the next row from a closed card, so a section left open by one place
        // cannot pass for the next.
        info->close();
    }
}

TEST_F(ItemCardWindowTest, TheDurabilityBar) {
    // A maximum of 0 in the template means the item has no durability, and the card hides the bar.
    putTemplate(kUntyped, {{"title", "Палка"}, {"picture", "test_white.png"}, {"maxDurability", 0}});
    auto info = show({{"itemTplId", +kUntyped}});
    EXPECT_FALSE(info->getDurabilityBar()->isOpen());
    info = show({{"itemTplId", +kSword}});
    ASSERT_TRUE(info->getDurabilityBar()->isOpen());
    // Without item data there is no worn state to show, so the template's maximum of 50 serves as
    // both current and maximum value.
    EXPECT_EQ(info->getDurabilityBar()->getCurrent(), 50);
    EXPECT_EQ(info->getDurabilityBar()->getMax(), 50);
    // The bar is full: its right end has the fill colour of a full bar.
    auto bar = info->getDurabilityBar()->getBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 100);
    // With item data the current value comes from the item, 20, while the maximum still comes from
    // the template, 50.
    info = show({{"itemTplId", +kSword},
                 {"itemData", ItemData(object({{"id", "s1"}, {"itemTplId", +kSword}, {"durability", 20},
                                               {"place", object({{"bag", 1}})}}))}});
    EXPECT_EQ(info->getDurabilityBar()->getCurrent(), 20);
    EXPECT_EQ(info->getDurabilityBar()->getMax(), 50);
}

TEST_F(ItemCardWindowTest, RefreshFromTheBagClosesOrRebuilds) {
    // The bag is filled as well as the itemData parameter, because refresh() looks the item up in
    // the player's bag and not in the data the card was opened with.
    addToBag(item("s1", kSword, {{"bag", 2}}));
    auto info = show({{"state", GUIItemInfoState::Dispose}, {"place", std::string("linked")}, {"itemTplId", +kSword},
                      {"itemData", item("s1", kSword, {{"bag", 2}})}});
    ASSERT_TRUE(info->isOpen());
    info->refresh();  // still held in the bag ("linked" reads as "bag")
    EXPECT_TRUE(info->isOpen());
    // A rebuild must keep the opening state; falling back to Info would take the sale away from
    // the player in mid-action.
    EXPECT_EQ(info->getState(), GUIItemInfoState::Dispose);
    // The same item id is put back with a count of 0. The entry exists but holds no pieces, and
    // refresh() treats that as not held and closes the card.
    user()->getBag().clear();
    addToBag(item("s1", kSword, {{"bag", 0}}));
    info->refresh();
    EXPECT_FALSE(info->isOpen());
    // A card of an item the bag does not hold closes too.
    info = show({{"itemTplId", +kSword}});
    info->refresh();
    EXPECT_FALSE(info->isOpen());
}

TEST_F(ItemCardWindowTest, OnlyThePlayerDataOfItsOwnRequestReachesTheHealer) {
    auto info = show({{"itemTplId", +kSword}});
    auto healer = gui->getHealerDialog();
    ASSERT_TRUE(healer);
    const BaseUser other(object({{"nick", "Гость"}}));
    // The card accepts a player data answer only when its seq equals this number. An answer with
    // seq 11 belongs to some other request and must not start a healing request, even though its
    // status and user are valid.
    info->setUserInfoSeq(12);
    Model::getInstance()->post(BusEvent::kUserPubData, {{"seq", 11}, {"status", true}, {"user", other}});
    // post() only queues the event. Without this flush the check below would pass simply because
    // nothing had been delivered yet.
    flush();
    EXPECT_TRUE(sentWith("healInfo").empty());
    Model::getInstance()->post(BusEvent::kUserPubData, {{"seq", 12}, {"status", true}, {"user", other}});
    flush();
    ASSERT_EQ(sentWith("healInfo").size(), 1u);
    EXPECT_EQ(sentWith("healInfo")[0].get("nick").toString(), "Гость");
    // Field 2 of the user record holds the nick, so the healer dialog got the user from the
    // answer.
    EXPECT_EQ(healer->getUser().m_fields.getString(2), "Гость");
    // Handling the answer does not reset the number.
    EXPECT_EQ(info->getUserInfoSeq(), 12);
}

TEST_F(ItemCardWindowTest, ThePictureScalesIntoItsBox) {
    auto info = show({{"itemTplId", +kSword}});
    auto image = info->getImage();
    ASSERT_TRUE(image->getParentFrame());
    // The image width is a divisor below, so a picture that is not loaded must stop the case here.
    ASSERT_GT(image->getImageWidth(), 0);
    // The smaller of the two ratios fits the whole picture into the box and keeps its proportions.
    // For example, a 64 x 32 picture in a box 100 wide and 80 high gives min(80 / 32, 100 / 64) =
    // 1.5625 and is drawn 100 x 50.
    const float expected =
        std::min(static_cast<float>(image->getParentFrame()->getHeight()) / image->getImageHeight(),
                 static_cast<float>(image->getParentFrame()->getWidth()) / image->getImageWidth());
    EXPECT_FLOAT_EQ(image->getScale(), expected);
}

// ---- the move section ---------------------------------------------------------------------

TEST_F(ItemCardWindowTest, TheMoveSectionMovesAndStoresTheOrderOnce) {
    putTemplate(kCharged, {{"title", "Жезл"}, {"picture", "test_white.png"}});
    UserVO::Data& d = user()->getData();
    // The potion starts first of two, so a move to the left has nowhere to go and a move to the
    // right swaps the pair.
    d.m_beltArticles = {kPotion, kCharged};
    BusRecorder bus({BusEvent::kBeltListsChanged, BusEvent::kLinkedListsChanged});
    auto info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}});
    auto move = info->getMoveSection();
    ASSERT_TRUE(move->isOpen());
    // Feeds the section the event a button would send, with no real pointer input. The id selects
    // the arrow and the code tells a press from a release.
    auto press = [&](int id, int code) { move->onWidgetEvent(nullptr, id, code, UiEventPoint{}); };
    press(GUIMoveItem::kLeftId, GUIWidget::kUiClicked);  // already first
    flush();
    EXPECT_EQ(bus.count(BusEvent::kBeltListsChanged), 0u);
    // The order goes from potion, charged to charged, potion, with one event for the swap.
    press(GUIMoveItem::kRightId, GUIWidget::kUiClicked);
    flush();
    EXPECT_EQ(d.m_beltArticles, (std::vector<int>{kCharged, kPotion}));
    EXPECT_EQ(bus.count(BusEvent::kBeltListsChanged), 1u);
    press(GUIMoveItem::kLeftId, GUIWidget::kUiPressedAgain);  // the press of a double click moves too
    press(GUIMoveItem::kRightId, 312);                        // a release does not
    // Left with the second press gives potion, charged; the release with code 312 changes nothing;
    // right gives charged, potion again. That is two more moves, so the event count goes from 1 to
    // 3: moves made before one flush are not merged.
    press(GUIMoveItem::kRightId, GUIWidget::kUiClicked);
    flush();
    EXPECT_EQ(bus.count(BusEvent::kBeltListsChanged), 3u);
    // Moving changes only the player's list in memory. The order goes to the server on close, so
    // three moves cost one command.
    EXPECT_TRUE(sentWith("storeCustomData").empty());
    info->close();
    const auto stored = sentWith("storeCustomData");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get("key").toString(), "beltArticles");
    // The list is stored as members named by position: "0" is the first article and "1" the
    // second. The member count of 2 rules out leftover entries.
    const core::Amf value = storedValue(stored[0]);
    EXPECT_EQ(value.get("0").toInt(), kCharged);
    EXPECT_EQ(value.get("1").toInt(), kPotion);
    EXPECT_EQ(value.members().size(), 2u);

    // A close without a move stores nothing; a quick panel move posts 114.
    sent.clear();
    info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}});
    info->close();
    EXPECT_TRUE(sentWith("storeCustomData").empty());
    // The quick panel has its own list, event and storage key. The potion is first again, so the
    // move to the right is a real one.
    d.m_linked2Articles = {kPotion, kCharged};
    info = show({{"place", std::string("linked2")}, {"itemTplId", +kPotion}});
    info->getMoveSection()->onWidgetEvent(nullptr, GUIMoveItem::kRightId, GUIWidget::kUiClicked, UiEventPoint{});
    flush();
    EXPECT_EQ(bus.count(BusEvent::kLinkedListsChanged), 1u);
    info->close();
    ASSERT_EQ(sentWith("storeCustomData").size(), 1u);
    EXPECT_EQ(sentWith("storeCustomData")[0].get("key").toString(), "linked2Articles");
}

// ---- properties ---------------------------------------------------------------------------

TEST_F(ItemCardWindowTest, LevelAndClassRowsWarnWhatThePlayerLacks) {
    // The expected warning depends on the player's level, the dragon's level, the player's class
    // and the mixing attribute; row names the property row to look at.
    struct Case {
        const char* name;
        int tplId;
        int playerLevel;
        int dragonLevel;  // the dragon without a template is level 0
        int playerTrend;
        double mix;
        const char* row;
        bool alarm;
    };
    // The sword passes at level 20 and warns at 19, so the limit is inclusive. For the dragon helm
    // a player level of 30 does not help. A foreign class warns unless the mixing attribute is
    // set, and class 0 does not warn.
    const std::vector<Case> cases = {
        {"level 20 at 19", kSword, 19, 0, 1, 0, "Уровень", true},
        {"level 20 at 20", kSword, 20, 0, 1, 0, "Уровень", false},
        {"the dragon's level decides", kDragonHelm, 30, 0, 1, 0, "Уровень дракона", true},
        {"other class", kSword, 20, 0, 2, 0, "Класс", true},
        {"other class, mixed", kSword, 20, 0, 2, 1, "Класс", false},
        {"own class 0", kSword, 20, 0, 0, 0, "Класс", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserVO::Data& d = user()->getData();
        // Level, class and attribute are all written for every row, so nothing carries over from
        // the row before.
        d.m_level = c.playerLevel;
        d.m_trend = c.playerTrend;
        // "mixTrend" is the attribute name the fixture's settings give under mixTrendAttr. The
        // card finds the attribute through that setting, so the two names must stay the same.
        d.m_attrs["mixTrend"] = static_cast<int>(c.mix);
        auto info = show({{"itemTplId", c.tplId}});
        GUILabel* name = rowName(info->getDescriptionFrame(), c.row);
        ASSERT_TRUE(name);
        // The warning shows in the font as well as in the colour: bold for a failed requirement,
        // normal otherwise.
        EXPECT_EQ(name->getFontPath(), c.alarm ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath());
        const cocos2d::ccColor3B colour = name->getColor();
        if (c.alarm) {
            // Red, dark enough to read on the card's face.
            EXPECT_GT(colour.r, 100);
            EXPECT_EQ(colour.g, 0);
            EXPECT_EQ(colour.b, 0);
            // Here readableOn must return the colour unchanged, which means it already has enough
            // contrast against the given background.
            EXPECT_EQ(rgb(Gui::readableOn(colour, cocos2d::ccColor3B{236, 222, 186})), rgb(colour));
        } else {
            EXPECT_EQ(rgb(colour), rgb(Gui::getNamedColor("standart")));
        }
    }
}

TEST_F(ItemCardWindowTest, PriceRows) {
    putTemplate(kUntyped, {{"title", "Тайна"}, {"picture", "test_white.png"}, {"price", 40}, {"hidePrice", true}});
    // The offer's money price is 0 because it is paid in badges. The card must not turn that 0
    // into a price row.
    NpcItem badged = offer(6, 3, kSword, 0, kGame);
    badged.m_fields.setInt(NpcItem::kBadge, 4);
    struct Case {
        const char* name;
        EventParams params;
        bool priceRow;
    };
    // Only plain viewing of a template with a visible price gives the row. Buying and selling drop
    // it, as do hidePrice and a badge offer, whose price of 0 takes precedence over the sword's
    // own template price.
    const std::vector<Case> cases = {
        {"template price", {{"itemTplId", +kSword}}, true},
        {"selling", {{"itemTplId", +kSword}, {"state", GUIItemInfoState::Dispose}}, false},
        {"buying", {{"itemTplId", +kSword}, {"state", GUIItemInfoState::Buy}}, false},
        {"hidden price", {{"itemTplId", +kUntyped}}, false},
        {"badge offer priced 0", {{"itemTplId", +kSword}, {"npcItem", badged}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = show(c.params);
        EXPECT_EQ(rowName(info->getDescriptionFrame(), "Цена") != nullptr, c.priceRow);
        // The cast is null when the row is absent, so only a price that is shown as money is
        // checked for its backing plate.
        if (auto* price = dynamic_cast<GUIMoney*>(rowValue(info->getDescriptionFrame(), "Цена")))
            EXPECT_FALSE(price->getDecorations().empty());
    }
}

TEST_F(ItemCardWindowTest, TheBuffExpiryCountsDownFrameByFrameAndStops) {
    GUIBuffData buff;
    buff.setId(3);
    // The expiry is set from the fixture's settable server time, so the case moves the clock by
    // changing now and never waits.
    buff.setExpireTime(now + 65);
    auto info = show({{"itemTplId", +kSword}, {"buff", buff}});
    ASSERT_TRUE(rowName(info->getDescriptionFrame(), "Истекает через"));
    ASSERT_TRUE(info->getLifetimeLabel());
    // The label is refreshed by update(). The frame time passed is 0, so the countdown follows the
    // server time and not the sum of frame times.
    info->update(0.f);
    const std::string first = info->getLifetimeLabel()->getText();
    now += 10;
    info->update(0.f);
    const std::string later = info->getLifetimeLabel()->getText();
    EXPECT_NE(first, later);
    // 65 seconds minus the 10 that passed leaves 55.
    EXPECT_EQ(later, Utils::formatDuration(55, false, 2));
    // Another 55 seconds brings the rest to exactly 0. The text of that frame must stay once the
    // time lies 30 seconds past the expiry, so the countdown never shows a negative time.
    now += 55;
    info->update(0.f);
    const std::string last = info->getLifetimeLabel()->getText();
    now += 30;
    info->update(0.f);
    EXPECT_EQ(info->getLifetimeLabel()->getText(), last);
    // Neither an item expiry nor a buff: no countdown.
    info = show({{"itemTplId", +kSword}});
    // The label is null here, not merely hidden, so code that uses it must check for that.
    EXPECT_FALSE(info->getLifetimeLabel());
}

TEST_F(ItemCardWindowTest, UpgradesListOneMetaBlockPerMetaInOrder) {
    putTemplate(201, {{"title", "Мета А"}, {"enchantSlot", "ruby"}, {"skills", object({{"Сила", 1.0}})}});
    putTemplate(202, {{"title", "Мета Б"}, {"enchantSlot", "opal"}, {"skills", object({{"Защита", 2.0}})}});
    core::Amf info(core::AmfKind::Array);
    info["enchants"] = object({{"ruby", 201}});
    // Template 201 sits in both sets. It must give two blocks, since the list has one entry per
    // filled socket and does not merge equal ones.
    info["enchants2"] = object({{"opal", 202}, {"ruby", 201}});
    core::Amf source = object({{"id", "a1"}, {"itemTplId", +kAxe}, {"place", object({{"bag", 1}})}});
    source["enchantsInfo"] = info;
    auto info1 = show({{"itemTplId", +kAxe}, {"itemData", ItemData(source)}});
    const auto& frame = info1->getUpgradesFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isOpen());
    // From the top: the heading, then one block per meta (first set, then the second in socket order).
    std::vector<std::string> entries;
    // Children are kept lowest first, so walking them backwards reads the frame from the top down.
    for (auto it = frame->getChildren().rbegin(); it != frame->getChildren().rend(); ++it) {
        if (auto* label = dynamic_cast<GUILabel*>(it->get())) {
            entries.push_back(label->getText());
            continue;
        }
        // A block is not a label itself, so it is recognised by its tooltip, whose first line is
        // the title.
        const auto& params = (*it)->getAltParams();
        auto text = params.find("text");
        // A block without a tip counts as an empty entry and fails the comparison below. any_cast
        // throws if the tip is held as anything but a std::string.
        const std::string tip = text == params.end() ? std::string() : boost::any_cast<std::string>(text->second);
        // Without a line break find() returns npos and substr() keeps the whole tip.
        entries.push_back(tip.substr(0, tip.find('\n')));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Улучшения", "<b>Мета А</b>", "<b>Мета Б</b>", "<b>Мета А</b>"}));
}

TEST_F(ItemCardWindowTest, NotesUpgradeTransferAuctionAndAddressee) {
    // Builds a set with the given number of filled sockets, "0" upwards. The stone id is the same
    // throughout, because the upgrade note depends on how many are filled.
    auto enchanted = [](int stones) {
        core::Amf enchants(core::AmfKind::Array);
        for (int i = 0; i < stones; ++i) enchants[std::to_string(i)] = 1;
        return enchants;
    };
    // A 3-slot group.
    core::Amf slotNames(core::AmfKind::Array);
    slotNames["1"] = "ruby";
    slotNames["2"] = "opal";
    slotNames["3"] = "jade";
    AmfLongMap<EnchantSlotGroup> groups;
    groups[1] = EnchantSlotGroup(object({{"id", 1}, {"slots", slotNames}}));
    store(&World::setEnchantSlotGroups, std::move(groups));
    auto axeWith = [&](int stones) {
        return ItemData(object({{"id", "a1"}, {"itemTplId", +kAxe}, {"tradable", true},
                                {"enchantsInfo", object({{"enchants", enchanted(stones)}})},
                                {"place", object({{"bag", 1}})}}));
    };
    // Two stones in a group of three slots leave one free, so the note appears. Three stones fill
    // the group and the note goes.
    auto info = show({{"itemTplId", +kAxe}, {"itemData", axeWith(2)}});
    EXPECT_TRUE(contains(texts(info->getDescriptionFrame()), "Предмет можно улучшить"));
    info = show({{"itemTplId", +kAxe}, {"itemData", axeWith(3)}});
    EXPECT_FALSE(contains(texts(info->getDescriptionFrame()), "Предмет можно улучшить"));

    // Not tradable and bound on equip: only the first line.
    info = show({{"itemTplId", +kSword},
                 {"itemData", ItemData(object({{"id", "s1"}, {"itemTplId", +kSword}, {"tradable", false},
                                               {"bindOnEquip", true}, {"place", object({{"bag", 1}})}}))}});
    auto all = texts(info->getDescriptionFrame());
    EXPECT_TRUE(contains(all, "Предмет нельзя передать!"));
    EXPECT_FALSE(contains(all, "Становится непередаваемым при одевании"));

    // An auction lot of 5 with buyout 1,000: 200 a piece, as money and as a badge.
    core::Amf seller(core::AmfKind::Array);
    seller["nick"] = "Продавец1";
    const ItemData lotItem(object({{"id", "l1"}, {"itemTplId", +kSword}, {"tradable", true},
                                   {"place", object({{"auction", 5}})}}));
    // The lot's price and buyout are for the whole lot, while the rows show them per piece. The
    // divisor is the number of pieces the item holds at "auction".
    Lot lot(object({{"user", seller}, {"price", 500}, {"buyout", 1000}}));
    info = show({{"itemTplId", +kSword}, {"itemData", lotItem}, {"place", std::string("auction")}, {"lot", lot}});
    auto* buyout = dynamic_cast<GUIMoney*>(rowValue(info->getDescriptionFrame(), "Цена за шт. (выкуп)"));
    ASSERT_TRUE(buyout);
    EXPECT_EQ(buyout->getMoney(), 200);
    // On the card's light face the light figures stand on their own dark plate.
    EXPECT_FALSE(buyout->getDecorations().empty());
    auto* bid = dynamic_cast<GUIMoney*>(rowValue(info->getDescriptionFrame(), "Цена за шт. (ставка)"));
    ASSERT_TRUE(bid);
    // The bid is divided in the same way: 500 / 5 = 100.
    EXPECT_EQ(bid->getMoney(), 100);
    EXPECT_TRUE(rowName(info->getDescriptionFrame(), "Продавец"));
    AmfLongMap<Badge> badges;
    badges[4].m_fields[3] = std::string("test_white.png");
    badges[4].m_fields[4] = std::string("test_red.png");
    store(&World::setBadges, std::move(badges));
    // A badge on the lot changes the kind of widget in the value cell from GUIMoney to GUIBadge.
    // The amount is still 1000 / 5 = 200.
    lot.setBadge(4);
    info = show({{"itemTplId", +kSword}, {"itemData", lotItem}, {"place", std::string("auction")}, {"lot", lot}});
    auto* badge = dynamic_cast<GUIBadge*>(rowValue(info->getDescriptionFrame(), "Цена за шт. (выкуп)"));
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->getLabel());
    EXPECT_EQ(badge->getLabel()->getText(), "200");
    // Nothing of the lot where the item holds no piece at the auction.
    info = show({{"itemTplId", +kSword}, {"itemData", item("l1", kSword, {{"bag", 5}})},
                 {"place", std::string("auction")}, {"lot", lot}});
    EXPECT_FALSE(contains(texts(info->getDescriptionFrame()), "Предмет выставлен на аукцион"));

    // The addressee, hidden while the interface is hidden for a battleground.
    const ItemData addressed(object({{"id", "t1"}, {"itemTplId", +kSword}, {"tradable", true},
                                     {"target", object({{"nick", "Вася"}})}, {"place", object({{"bag", 1}})}}));
    info = show({{"itemTplId", +kSword}, {"itemData", addressed}});
    EXPECT_TRUE(contains(texts(info->getDescriptionFrame()), "Для игрока: Вася"));
    // With this attribute set the card puts a fixed name in place of the addressee's. The card is
    // opened again because the note is written while it is built, and TearDown clears the
    // attributes for the next case.
    user()->getData().m_attrs["hideInterfaceAndMorokForBG"] = 1;
    info = show({{"itemTplId", +kSword}, {"itemData", addressed}});
    EXPECT_TRUE(contains(texts(info->getDescriptionFrame()), "Для игрока: Морок"));
}

// ---- sections -------------------------------------------------------------------------------

TEST_F(ItemCardWindowTest, DisposeTitles) {
    // This template has no price and the card below gets no item data, which leads to the
    // throw-away title where the sword gets the sale title.
    putTemplate(kUntyped, {{"title", "Камень"}, {"picture", "test_white.png"}});
    addToBag(item("s1", kSword, {{"bag", 1}}));
    auto info = show({{"state", GUIItemInfoState::Dispose}, {"itemTplId", +kSword}, {"place", std::string("bag")},
                      {"itemData", item("s1", kSword, {{"bag", 1}})}});
    EXPECT_EQ(info->getTitleLabel()->getText(), Utils::toUpper("Продажа: Меч"));
    info = show({{"state", GUIItemInfoState::Dispose}, {"itemTplId", +kUntyped}});
    EXPECT_EQ(info->getTitleLabel()->getText(), Utils::toUpper("Выкинуть: Камень"));
}

TEST_F(ItemCardWindowTest, BonusesCompareWithTheWornItem) {
    // Each skill maps to its value in the first list and that value plus its lead over the second.
    // For a that is 5 and 5 + (5 - 3) = 7. A skill missing from the first list counts as 0, so b
    // gives 0 and 0 + (0 - 2) = -2.
    EXPECT_EQ(mergeSkillsForCompare({{"a", 5}}, {{"a", 3}, {"b", 2}}),
              (std::map<std::string, std::vector<double>>{{"a", {5, 7}}, {"b", {0, -2}}}));
    addToBag(item("h1", kHelm, {{"slots", 1}}, 1));  // the worn helm of slot 1
    // The worn sword shows its skills alone.
    auto info = show({{"itemTplId", +kSword}, {"itemData", item("s1", kSword, {{"slots", 1}}, 1)}});
    ASSERT_TRUE(info->getBonusesFrame()->isOpen());
    auto* table = dynamic_cast<StatsViewImmutable*>(info->getBonusesFrame()->getChildAt(0).get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getSkillNames(), (std::vector<std::string>{"Сила"}));
    // The same template in the bag compares with the helm worn in that slot.
    info = show({{"itemTplId", +kSword}, {"itemData", item("s2", kSword, {{"bag", 1}})}});
    table = dynamic_cast<StatsViewImmutable*>(info->getBonusesFrame()->getChildAt(0).get());
    ASSERT_TRUE(table);
    // The table lists the skills of both items, so one that only the worn helm has appears as well
    // and the player sees what a swap would lose.
    EXPECT_EQ(table->getSkillNames(), (std::vector<std::string>{"Защита", "Сила"}));
}

TEST_F(ItemCardWindowTest, TheChargeBarAndCaption) {
    // A charge of 3 against the template's maximum of 10 gives the 30 percent checked below.
    const ItemData wand(object({{"id", "c1"}, {"itemTplId", +kCharged}, {"charge", 3}, {"place", object({{"bag", 1}})}}));
    auto info = show({{"itemTplId", +kCharged}, {"itemData", wand}});
    ASSERT_TRUE(info->getChargeFrame()->isOpen());
    EXPECT_TRUE(contains(texts(info->getChargeFrame()), "Уровень заряда: 3 из 10"));
    // Held as a shared pointer because the row is taken out of its parent further down and must
    // outlive that to be drawn.
    auto row = std::dynamic_pointer_cast<GUIFrame>(info->getChargeFrame()->getChildAt(0));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->getChildCount(), 2);
    auto* fill = dynamic_cast<GUIProgressBar*>(row->getChildAt(1).get());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->getPercent(), 30);
    // Drawn on its own: the clip of the fill follows the bar's place on the screen.
    info->getChargeFrame()->removeChild(std::shared_ptr<GUIWidget>(row), false);
    render(*row, row->getWidth(), row->getHeight());
    const int y = row->getHeight() / 2;
    // Orange up to 30 % of the bar (within the fill tileset's border), the back after it.
    const int edge = row->getWidth() * 30 / 100;
    EXPECT_EQ(at(edge - 8, y), rgb(255, 165, 0));
    EXPECT_EQ(at(edge + 8, y), rgb(206, 178, 96));
}

TEST_F(ItemCardWindowTest, BuyingConfiguresTheCountPicker) {
    // The picker's maxCount of 0 stands for no limit, while groupLeft uses -1 for that, since 0
    // would be a real limit.
    struct Case {
        const char* name;
        bool single;
        int groupLeft;  // -1: no limit
        int maxCount;
        int start;
    };
    // An offer marked single allows 1, and an unlimited one starts at 1. With 3 left in the group
    // the picker starts at the full 3 and not at 1.
    for (const Case& c : std::vector<Case>{{"single", true, -1, 1, 1}, {"unlimited", false, -1, 0, 1}, {"3 left", false, 3, 3, 3}}) {
        SCOPED_TRACE(c.name);
        NpcItem o = offer(8, kGlobalStore, kSword, 10, kGame);
        o.m_fields[NpcItem::kSingle] = c.single;
        // The limit is not in the offer: the offer names group 77 and the maximum is looked up in
        // the group table. Without a group id the offer counts as unlimited.
        if (c.groupLeft >= 0) {
            o.m_fields.setInt(NpcItem::kNpcItemGroupId, 77);
            AmfLongMap<NpcItemGroup> groupsTable;
            groupsTable[77] = NpcItemGroup(object({{"id", 77}, {"maxCnt", c.groupLeft}}));
            store(&World::setNpcItemGroups, std::move(groupsTable));
        }
        auto info = show({{"state", GUIItemInfoState::Buy}, {"itemTplId", +kSword}, {"npcItem", o}});
        ASSERT_TRUE(info->getCountPicker()->isOpen());
        EXPECT_EQ(info->getCountPicker()->getMaxCount(), c.maxCount);
        EXPECT_EQ(info->getCountPicker()->getCount(), c.start);
    }
}

TEST_F(ItemCardWindowTest, SellingWithoutValueShowsNoPriceRow) {
    // The two pieces in the bag set the picker's limit when selling.
    addToBag(item("s1", kSword, {{"bag", 2}}));
    auto info = show({{"state", GUIItemInfoState::Dispose}, {"itemTplId", +kSword}, {"place", std::string("bag")},
                      {"itemData", item("s1", kSword, {{"bag", 2}})}});
    EXPECT_TRUE(info->getCountPicker()->getMoney());
    EXPECT_EQ(info->getCountPicker()->getMaxCount(), 2);
    // "noValue" is the attribute the fixture's settings name under noValueItemsAttr. While the
    // player has it the same item sells for nothing, so the money widget is not made and
    // getMoney() returns null.
    user()->getData().m_attrs["noValue"] = 1;
    info = show({{"state", GUIItemInfoState::Dispose}, {"itemTplId", +kSword}, {"place", std::string("bag")},
                 {"itemData", item("s1", kSword, {{"bag", 2}})}});
    EXPECT_FALSE(info->getCountPicker()->getMoney());
    EXPECT_EQ(info->getCountPicker()->getPricePerPiece(), 0);
}

TEST_F(ItemCardWindowTest, TheRestrictionTextOfAnOffer) {
    NpcItem other = offer(5, 3, kSword, 10, kGame);
    // Npc 3 is not the global store, so the offer's own text is returned as it stands and opens
    // the conditions section. An empty text counts as no restriction and keeps the section closed.
    other.m_fields[NpcItem::kRestricted] = std::string("Только для героев");
    EXPECT_EQ(npcItemRestrictionText(other), "Только для героев");
    auto info = show({{"itemTplId", +kSword}, {"npcItem", other}});
    EXPECT_TRUE(info->getConditionsFrame()->isOpen());
    other.m_fields[NpcItem::kRestricted] = std::string();
    info = show({{"itemTplId", +kSword}, {"npcItem", other}});
    EXPECT_FALSE(info->getConditionsFrame()->isOpen());
    // A global store offer without a buy condition passes; one whose condition fails gives the
    // condition's message, and its "restricted" text does not count.
    EXPECT_EQ(npcItemRestrictionText(offer(5, kGlobalStore, kSword, 10, kGame)), "");
    // The condition names its function in func and its arguments in the members "a.0" and "a.1".
    // Those are flat names containing a dot, not nested objects. The second argument is the
    // message that comes back.
    core::Amf refused = object({{"func", "cond.err"}});
    refused["a.0"] = 0;
    refused["a.1"] = "Не хватает денег";
    // Carries both a failing condition and a restricted text, so the result shows which of the two
    // the global store uses.
    const NpcItem global(object({{"id", 6}, {"npcId", +kGlobalStore}, {"itemTplId", +kSword}, {"price", 10},
                                 {"condBuy", refused}, {"restricted", "Не для всех"}}));
    EXPECT_EQ(npcItemRestrictionText(global), "Не хватает денег");
    // The constant 1 makes the condition pass. The restricted text is set here too, and the empty
    // result shows it is ignored in the global store even when no condition message takes its
    // place.
    const NpcItem passing(object({{"id", 7}, {"npcId", +kGlobalStore}, {"itemTplId", +kSword},
                                  {"condBuy", object({{"func", "value.const"}, {"a.0", 1}})},
                                  {"restricted", "Не для всех"}}));
    EXPECT_EQ(npcItemRestrictionText(passing), "");
}

TEST_F(ItemCardWindowTest, TheBeltPlaceOfAPurchase) {
    // The belt below lists only the potion. The pack is matched because this template names it, so
    // a bought pack goes where its contents are used.
    putTemplate(kPotion, {{"title", "Зелье"}, {"picture", "test_red.png"}, {"packItemTplId", kPack}});
    UserVO::Data& d = user()->getData();
    d.m_beltArticles = {kPotion};
    EXPECT_EQ(getBeltPlaceForPurchase(kPotion), "belt");
    EXPECT_EQ(getBeltPlaceForPurchase(kPack), "belt");  // through its pack
    // An empty string means that the article has no place on a belt.
    EXPECT_EQ(getBeltPlaceForPurchase(kSword), "");
}

}  // namespace
