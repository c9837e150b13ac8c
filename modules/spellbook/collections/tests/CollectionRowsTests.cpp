// The collections row and page against the collections fixture: the row's buttons by readiness
// and buyability, the counts of its parts and activators, the reward cell; the page's order and
// paging; the exchange's bus 169 only after the server's successful reply.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "gui/GuiUnits.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "modules/spellbook/collections/CollectionPageItem.h"
#include "modules/spellbook/collections/CollectionsPage.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"

namespace qm::test {
namespace {

using Modules::Collections::Page;
using Modules::Collections::PageItem;

class CollectionRows : public CollectionsTest {
protected:
    // Keeps the collection id of each event heard. A missing or non-int "collectionId" throws, so
    // an event with the wrong content fails the test loudly.
    struct Recorder : EventListener {
        std::vector<int> ids;
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            ids.push_back(boost::any_cast<int>(params.at("collectionId")));
        }
    };
    // Builds a row of fixed height that is not the target. The row reads the player's items and
    // the offers while it is built, so tests set those up first.
    std::shared_ptr<PageItem> row(const Template::Collection* c) {
        auto item = std::make_shared<PageItem>(*c, 1600, 420, false);
        item->init();
        return item;
    }
    // The first flush delivers the reply, the second whatever its handling posted in turn, such as
    // kCollectionChanged. With one flush that event could still be waiting when the test looks.
    void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
        flush();
    }
};

// Exactly one of the two buttons shows. Buying takes the place of collecting only when the set is
// incomplete and its missing part is sold; otherwise the collect button stays, faded to 127 if no
// set can be made.
TEST_F(CollectionRows, ButtonsFollowReadinessAndBuyability) {
    struct Case {
        const char* name;
        int ownedA;
        bool offered;
        bool collectVisible;
        bool buyVisible;
        int collectOpacity;
    };
    const Case cases[] = {
        {"complete", 1, false, true, false, 255},
        {"incomplete and sold", 0, true, false, true, 255},
        {"incomplete, not sold: none can be made", 0, false, true, false, 127},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share the player, so an A left from the first would make the later ones
        // complete.
        user()->getData().m_bag.clear();
        if (test.ownedA) own(A, test.ownedA);
        // An empty list means nothing is sold, which is how the third case differs from the
        // second.
        setOffers(test.offered ? std::vector<Offer>{{A, 5, kGame, 0}} : std::vector<Offer>{});
        auto item = row(setCollection({{"0", A}}));
        EXPECT_EQ(item->getCollectButton()->isVisible(), test.collectVisible);
        EXPECT_EQ(item->getBuyButton()->isVisible(), test.buyVisible);
        EXPECT_EQ(item->getCollectButton()->getOpacity(), test.collectOpacity);
        // Faded or not, the caption is drawn whole on the face.
        auto collect = std::dynamic_pointer_cast<GUIFrame>(item->getCollectButton());
        ASSERT_TRUE(collect);
        // Without children the loop below would check nothing and still pass.
        ASSERT_FALSE(collect->getChildren().empty());
        // The fade must stay on the button itself: in the third case the button is at 127 while
        // its children are at 255.
        for (const auto& child : collect->getChildren()) EXPECT_EQ(child->getOpacity(), 255);
        // Both names end in the collection's id, here 1, which lets a single row's button be found
        // by name.
        EXPECT_EQ(item->getCollectButton()->getName(), "button_collection_get_1");
        EXPECT_EQ(item->getBuyButton()->getName(), "button_collection_buy_1");
    }
}

// Both the refreshed count and the absence of needless rebuilds are checked through the reward
// cell.
TEST_F(CollectionRows, RewardCellCountsTheExchangesAndOnlyItsTemplatesRebuild) {
    own(A, 1);
    auto item = row(setCollection({{"0", A}}));
    EXPECT_EQ(item->getTargetCell()->getCount(), 0);
    // These are the templates whose item events concern the row: its parts and also the reward,
    // whose count is on show.
    EXPECT_EQ(item->getPartTemplates(), (std::unordered_set<int>{A, kReward}));
    // One in the bag and two kept in collections. The cell must come to 2, so the bag's piece is
    // not added.
    own(kReward, 1, 2);
    // The event names an item and not a template, so the row has to find the template through the
    // item; own() gives items ids of the form "i" plus the template id.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i") + std::to_string(kReward)}});
    flush();
    EXPECT_EQ(item->getTargetCell()->getCount(), 2);
    // A rebuild makes a new cell, so the pointer tells whether one took place. Holding the old
    // cell also keeps its address from being used again for a new one.
    const auto before = item->getTargetCell();
    own(B, 1);
    Model::getInstance()->post(BusEvent::kBagItemChanged, {{"itemId", std::string("i") + std::to_string(B)}});
    flush();
    EXPECT_EQ(item->getTargetCell(), before);  // another template: no rebuild
}

// Follows one exchange through its possible ends: a foreign reply, success, refusal and a lost
// connection. Only success may announce the change, and only the foreign reply leaves the exchange
// pending.
TEST_F(CollectionRows, CollectSendsTheExchangeAnd169FollowsOnlyTheSuccessfulReply) {
    own(A, 1);
    auto item = row(setCollection({{"0", A}}));
    Recorder recorder;
    // The bus is given the address of a local object, so the listener has to be removed before the
    // test returns.
    Model::getInstance()->addListener(BusEvent::kCollectionChanged, &recorder);
    item->collect(1, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "exchangeCollection");
    EXPECT_EQ(sent[0].get("id").toInt(), 1);
    // Sending alone posts no change event, even after the bus has been run.
    flush();
    EXPECT_TRUE(recorder.ids.empty());
    reply(7, true);  // another command's reply
    EXPECT_TRUE(recorder.ids.empty());
    // Sequence number 7 matches no waiting exchange, so the one sent stays pending and can still
    // be answered.
    EXPECT_EQ(pendingCollectionExchanges(), 1);
    reply(1, true);
    EXPECT_EQ(recorder.ids, (std::vector<int>{1}));
    EXPECT_EQ(pendingCollectionExchanges(), 0);

    recorder.ids.clear();
    item->collect(1, true);
    // A refusal ends the wait as well, but with no event.
    reply(1, false);
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(pendingCollectionExchanges(), 0);

    item->collect(1, true);
    // A reset forgets the waiting exchange, so the reply that comes after it finds nothing to
    // match and stays silent.
    Model::getInstance()->post(BusEvent::kConnectionReset, {});
    flush();
    EXPECT_EQ(pendingCollectionExchanges(), 0);
    reply(1, true);
    EXPECT_TRUE(recorder.ids.empty());

    // Commands of the earlier exchanges are still in the list and would hide whether this call
    // sent one.
    sent.clear();
    item->collect(1, false);  // not ready: nothing
    EXPECT_TRUE(sent.empty());
    // The recorder dies with this scope, and a later event would otherwise reach a dead object.
    Model::getInstance()->removeListener(BusEvent::kCollectionChanged, &recorder);
}

// Order comes first, then the reward's quality, then the id. Among 2, 3 and 4 of order 1,
// collection 2 falls behind because its reward is quality 2; then come 1 of order 2 and 5, 6, 7 of
// order 3.
TEST_F(CollectionRows, PageSortsByOrderQualityAndIdAndPagesItsRows) {
    AmfLongMap<Template::Collection> table;
    // id, order, reward template (quality 1 for 101..110, 2 for the reward)
    const int rows[][3] = {{1, 2, A}, {2, 1, kReward}, {3, 1, B}, {4, 1, C}, {5, 3, A}, {6, 3, A}, {7, 3, A}};
    for (const auto& r : rows)
        table[r[0]] = Template::Collection(object({{"id", r[0]},
                                                   {"collectionType", 1},
                                                   {"order", r[1]},
                                                   {"targetItem", r[2]},
                                                   {"items", object({{"0", A}})}}));
    store(&World::setCollections, std::move(table));
    Template::CollectionType type(object({{"id", 1}, {"title", "Древности"}}));
    // The page is only initialised and never shown in this test, so the height is three rows and
    // one unit, with no allowance for a pager.
    auto page = std::make_shared<Page>(1600, 3 * Gui::Units::S(420.f) + 1, nullptr, type);
    page->init();
    std::vector<int> ids;
    for (const auto* c : page->getCollections()) ids.push_back(c->m_fields.getInt(2));
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 2, 1, 5, 6, 7}));
    EXPECT_EQ(page->getRowsPerPage(), 3u);
    page->showPage(3);  // past the end
    // Seven rows by three give indices 0 to 2, so 3 is ignored and the page stays where it
    // started.
    EXPECT_EQ(page->getCurrentPage(), 0u);
}

/// The first widget of the name under the frame, depth first.
std::shared_ptr<GUIWidget> findNamed(const std::shared_ptr<GUIWidget>& root, const std::string& name) {
    // The root itself may be the match, so callers can pass the widget they are looking for.
    if (root->getName() == name) return root;
    // A child that is not a widget is passed over along with everything below it.
    for (const auto& child : root->getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child))
            if (auto found = findNamed(widget, name)) return found;
    // Null when the name is nowhere in the tree; the caller checks for it.
    return nullptr;
}

// The count on the button is how many activators to buy so that each set the parts allow can be
// exchanged, less those already held.
TEST_F(CollectionRows, TheActivatorsBuyButtonOffersWhatTheCompleteSetsStillNeed) {
    struct Case {
        const char* name;
        int ownedPart;  // of A, the collection's one part
        int ownedActivator;
        // Three for each complete set, with at least one set assumed, minus what is held and never
        // below 0: 2 sets give 6 - 1 = 5, no set gives 3 - 1 = 2, 4 held against 3 gives 0.
        int expected;
    };
    // The activator C is needed 3 times per collection.
    const Case cases[] = {
        {"2 complete sets, 1 held", 2, 1, 5},
        {"no set, 1 held", 0, 1, 2},
        {"no set, more held than one collection needs", 0, 4, 0},
        {"1 set, enough held", 1, 3, 0},
    };
    // The activator must be on sale, or there would be no buy button to read.
    setOffers({{C, 5, kGame, 0}});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        user()->getData().m_bag.clear();
        if (test.ownedPart) own(A, test.ownedPart);
        if (test.ownedActivator) own(C, test.ownedActivator);
        // The row is made after the items are given, since the button's count is worked out while
        // it is built.
        auto item = row(setCollection({{"0", A}}, {{C, 3}}));
        auto button = std::dynamic_pointer_cast<Gui::Item::VariantButton::VariantButtonFrame>(
            findNamed(item, "button_collection_item_" + std::to_string(C)));
        // A row without the button would otherwise be read through a null pointer on the next
        // line.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getCount(), test.expected);
    }
}

// The refusal needs both conditions: the row's collection is the one named in the payment
// settings, and the player's money bonus has not expired yet.
TEST_F(CollectionRows, TheDiscountCollectionWaitsForTheMoneyBonusToEnd) {
    struct Case {
        const char* name;
        int discountCollection;
        double bonusExpires;  // the server time is 0
        bool alert;
    };
    const Case cases[] = {
        {"the discount collection while the bonus runs", 1, 100.0, true},
        {"the discount collection after the bonus", 1, 0.0, false},
        {"another collection while the bonus runs", 2, 100.0, false},
    };
    std::vector<std::pair<std::string, std::string>> alerts;
    // The observer stands in for the alert window and writes into a local list, so it must be
    // taken off before the list goes.
    MainGUI::setAlertObserver([&alerts](const std::string& title, const std::string& text, const auto&, bool, bool) {
        alerts.emplace_back(title, text);
    });
    own(A, 1);
    // One row serves the three cases. The settings change after it was built, so collect() has to
    // read them at the time of the call.
    auto item = row(setCollection({{"0", A}}));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        alerts.clear();
        sent.clear();
        store(&World::setPaymentSettings, PaymentSettings(object({{"discountCollection", test.discountCollection}})));
        // Against a server time of 0, an expiry of 100 is still running and an expiry of 0 is
        // over.
        user()->getData().m_moneyBonus.setExpireTime(test.bonusExpires);
        item->collect(1, true);
        if (test.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].first, "Коллекция");
            EXPECT_EQ(alerts[0].second, "Невозможно собрать коллекцию, время действия текущего бонуса не истекло");
            // The alert replaces the exchange: no command goes out beside it.
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(alerts.empty());
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].get("cmd").toString(), "exchangeCollection");
        }
    }
    MainGUI::setAlertObserver(nullptr);
    user()->getData().m_moneyBonus.setExpireTime(0.0);
    // The exchanges sent above are never answered. The reset drops them, so they do not stay
    // counted as pending in later tests.
    Model::getInstance()->post(BusEvent::kConnectionReset, {});
    flush();
}

/// Every item cell under the widget, depth first.
void collectCells(const std::shared_ptr<GUIWidget>& root, std::vector<std::shared_ptr<GUIItemCell>>& out) {
    // A cell is recorded and its children are still searched, so a cell nested in another one
    // would be found too.
    if (auto cell = std::dynamic_pointer_cast<GUIItemCell>(root)) out.push_back(cell);
    for (const auto& child : root->getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child)) collectCells(widget, out);
}

// The same rule as for availability: the bag's count wins as soon as it is not zero, and the kept
// pieces speak only for an empty bag.
TEST_F(CollectionRows, APartShowsTheBagsCountElseTheKeptOne) {
    struct Case {
        const char* name;
        int bag, collections;
        int count;  // shown; 0 for no count
        bool overlay;
    };
    // A number is drawn only from two pieces up. 2 in the bag with 5 kept shows 2, not 5 or 7; 0
    // and 4 shows 4; a single piece shows none. The overlay marks a part held in neither place.
    const Case cases[] = {
        {"held once", 1, 0, 0, false},
        {"three in the bag", 3, 0, 3, false},
        {"the bag before the kept ones", 2, 5, 2, false},
        {"only kept in collections", 0, 4, 4, false},
        {"not held", 0, 0, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        user()->getData().m_bag.clear();
        // With both counts 0 no item is created at all, which is what "not held" means here.
        if (test.bag || test.collections) own(A, test.bag, test.collections);
        auto item = row(setCollection({{"0", A}}));
        std::vector<std::shared_ptr<GUIItemCell>> cells;
        collectCells(item, cells);
        std::shared_ptr<GUIItemCell> part;
        // The reward's cell is ruled out by pointer, so only the part's own cell can match
        // template A.
        for (const auto& cell : cells)
            if (cell != item->getTargetCell() && cell->getItemId() == A) part = cell;
        ASSERT_TRUE(part);
        EXPECT_EQ(!part->getCountLabel()->isHidden(), test.count != 0);
        // The number is compared only where it is shown; for a hidden label the cell's count is
        // left open.
        if (test.count) EXPECT_EQ(part->getCount(), test.count);
        EXPECT_EQ(part->getOverlay() != nullptr, test.overlay);
    }
}

TEST_F(CollectionRows, TheRewardsOverlayShowsUntilTheFirstExchangeAndThePointerOnlyOnTheTarget) {
    // The reward's picture is blue: only the overlay paints the cell's middle white.
    AmfLongMap<ItemTpl> tpls;
    // The stored table is built anew, so the parts' templates have to go in along with the
    // recoloured reward.
    for (int id = 101; id <= 110; ++id) tpls[id] = tpl(id, 1);
    ItemTpl reward = tpl(kReward, 2);
    tpls[kReward] = ItemTpl(object({{"id", kReward},
                                    {"title", "Награда"},
                                    {"picture", "test_blue.png"},
                                    {"kindId", 1},
                                    {"quality", 2},
                                    {"stacked", true}}));
    store(&World::setItemTpls, std::move(tpls));
    own(A, 1);
    const Template::Collection* collection = setCollection({{"0", A}});
    struct Case {
        const char* name;
        int exchanged;
        bool overlay;
        bool countShown;
    };
    // The number of exchanges is the number of rewards kept in collections. The overlay goes with
    // the first, and a count appears only when there are more than one.
    const Case cases[] = {{"never exchanged", 0, true, false}, {"once", 1, false, false}, {"three times", 3, false, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        user()->getData().m_bag.clear();
        own(A, 1);
        // The rewards go to the collections with none in the bag, as the bag is not what the
        // overlay looks at.
        if (test.exchanged) own(kReward, 0, test.exchanged);
        auto item = row(collection);
        auto cell = item->getTargetCell();
        EXPECT_EQ(cell->getOverlay() != nullptr, test.overlay);
        EXPECT_EQ(!cell->getCountLabel()->isHidden(), test.countShown);
        // Moved to the bottom left corner so that the cell fills the drawn area and its middle is
        // the pixel read below.
        cell->setPosition(0, 0, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
        render(*cell, cell->getWidth(), cell->getHeight());
        // Checks what is drawn and not only that the overlay object exists: the middle pixel is
        // white only if the overlay really covers the picture.
        EXPECT_EQ(at(cell->getWidth() / 2, cell->getHeight() / 2) == rgb(255, 255, 255), test.overlay);
    }

    auto plain = row(collection);
    EXPECT_FALSE(plain->getPointer()->isVisible());
    // Same collection and size as the plain row; only the last argument, the target flag, differs.
    auto target = std::make_shared<PageItem>(*collection, 1600, 420, true);
    target->init();
    ASSERT_TRUE(target->getPointer());
    EXPECT_TRUE(target->getPointer()->isVisible());
    // The pointer hangs beside the button in the same parent, so it moves along with it.
    EXPECT_EQ(target->getPointer()->getParent(), target->getCollectButton()->getParent()) << "over \"Собрать\"";
}

// Changes that can touch any row rebuild without question. An event about a single item rebuilds
// only if its template is among the row's parts or is its reward.
TEST_F(CollectionRows, AttributeEventAndBonusChangesAlwaysRebuildItemEventsOnlyForItsTemplates) {
    own(A, 1);
    // B is really held, so its change event leads to a known template and is turned down for that
    // template, not for an unknown item.
    own(B, 1);
    auto item = row(setCollection({{"0", A}}));
    struct Case {
        const char* name;
        int event;
        EventParams params;
        bool rebuilds;
    };
    // A dropped item may no longer be in the bag, so its event carries the template itself; the
    // item id "x" belongs to nothing held. The change events give only the item id.
    const std::vector<Case> cases = {
        {"attributes", BusEvent::kAttrsChanged, {}, true},
        {"active events", BusEvent::kActiveEventsChanged, {}, true},
        {"money bonus", BusEvent::kMoneyBonusChanged, {}, true},
        {"the whole item list", BusEvent::kBagItemsChanged, {}, true},
        {"a part dropped", BusEvent::kBagItemDropped, {{"itemId", std::string("x")}, {"itemTplId", A}}, true},
        {"another template dropped", BusEvent::kBagItemDropped, {{"itemId", std::string("x")}, {"itemTplId", B}},
         false},
        {"another template changed", BusEvent::kBagItemChanged, {{"itemId", std::string("i") + std::to_string(B)}},
         false},
        {"a part changed", BusEvent::kBagItemChanged, {{"itemId", std::string("i") + std::to_string(A)}}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Taken anew for each case, because a rebuild in the case before has already replaced the
        // cell.
        const auto before = item->getTargetCell();
        Model::getInstance()->post(test.event, test.params);
        flush();
        EXPECT_EQ(item->getTargetCell() != before, test.rebuilds);
    }
}

// A fixed row height must give the same layout whatever the text, so one line is padded and four
// lines are held to the same two.
TEST_F(CollectionRows, AFixedHeightRowsDescriptionIsTwoLinesHigh) {
    // Finds the panel by its content: the first frame directly under the row that has a rich text
    // view as a direct child. Null if there is none.
    const auto descriptionPanel = [](PageItem& item) -> std::shared_ptr<GUIFrame> {
        for (const auto& child : item.getChildren())
            if (auto frame = std::dynamic_pointer_cast<GUIFrame>(child))
                for (const auto& inner : frame->getChildren())
                    if (std::dynamic_pointer_cast<GUICustomRichTextView>(inner)) return frame;
        return nullptr;
    };
    // No height means that the row grows with its text; a number fixes it.
    const auto make = [this](const std::string& text, std::optional<int> height) {
        AmfLongMap<Template::Collection> table;
        table[1] = Template::Collection(object({{"id", 1},
                                                {"title", "Монеты"},
                                                {"impactDesc", text},
                                                {"targetItem", kReward},
                                                {"items", object({{"0", A}})}}));
        store(&World::setCollections, std::move(table));
        auto item = std::make_shared<PageItem>(*world->getCollection(1), 1600, height, false);
        item->init();
        return item;
    };
    auto shortRow = make("Одна строка", 420);
    auto longRow = make("Первая\nвторая\nтретья\nчетвёртая", 420);
    auto open = make("Первая\nвторая\nтретья\nчетвёртая", std::nullopt);
    // The yardstick: a free row with exactly two lines gives the height that the fixed rows are
    // compared with, so no pixel number is written down.
    auto twoLines = make("0\n0", std::nullopt);
    auto a = descriptionPanel(*shortRow), b = descriptionPanel(*longRow), c = descriptionPanel(*open),
         d = descriptionPanel(*twoLines);
    // The heights below are read through these pointers, so all four must exist.
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->getHeight(), d->getHeight());
    EXPECT_EQ(b->getHeight(), d->getHeight());
    EXPECT_GT(c->getHeight(), d->getHeight()) << "a row without a fixed height follows its text";
}

}  // namespace
}  // namespace qm::test
