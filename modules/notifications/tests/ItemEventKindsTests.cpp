// The item and event notification kinds on the main screen: what each shows, how the unique and
// expiring items count, what their buttons do (repair, the bag's tab, the store, the fight's
// results, the defence or the teleport dialog) and the mentors' message with a nick that holds
// rich-text brackets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "gui/ButtonTemplates.h"
#include "gui/cells/GUICell.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/notifications/tests/NotificationKindsFixture.h"
#include "records/AreaLink.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"

namespace qm::test {
namespace {

// The template, kind, subtype and type ids form one chain that SetUp stores in World: template
// 1201 has kind 40, kind 40 has subtype 41, subtype 41 has type 2. The values in this block all
// differ, so an id taken from the wrong step of the chain cannot match by chance.
constexpr int kUniqueTpl = 1201;
constexpr int kPlainTpl = 1202;
constexpr int kNoKindTpl = 1203;
constexpr int kUniqueKind = 40;
constexpr int kUniqueSubtype = 41;
constexpr int kUniqueType = 2;
constexpr int kQualityId = 7;
constexpr int kFarmPoint = 11;
constexpr int kLighthousePoint = 12;
constexpr int kFarmArea = 4;
constexpr int kHomeArea = 1;
// Reaches the code under test through setting 8 in SetUp and comes back in the store test as
// "openNpc 77".
constexpr int kStoreNpc = 77;

// Fixture for the item and event kinds. SetUp fills the World tables that the items read, the
// tests build items with add() and press their widgets, and the results are read from
// callRecorder, shownResults and sent. Those records pile up within a test, so a test clears them
// or notes their size just before the click it checks.
class ItemEventKinds : public NotificationKindsTest {
protected:
    /// The results the main screen hands to its results window.
    MainGUI::FightResultsRecorder shownResults;
    // The base set-up runs first, and the tables are stored on top of it. Each table is built in
    // full and then moved into World, so an entry a test needs must be added before the matching
    // set call.
    void SetUp() override {
        NotificationKindsTest::SetUp();
        World* world = World::getInstance();
        AmfLongMap<ItemTpl> tpls;
        tpls[kUniqueTpl] = ItemTpl(object({{"id", kUniqueTpl}, {"title", "Клинок"}, {"quality", kQualityId},
                                           {"kindId", kUniqueKind}, {"uniqueItem", true},
                                           {"picture", "test_red.png"}}));
        // Has no kindId, and its quality 99 has no entry in the qualities table below.
        tpls[kPlainTpl] = ItemTpl(object({{"id", kPlainTpl}, {"title", "Зелье"}, {"quality", 99}}));
        // Kind 98 is not among the kinds stored below, so the walk from template to type breaks at
        // its first step. The bag-tab test relies on that.
        tpls[kNoKindTpl] = ItemTpl(object({{"id", kNoKindTpl}, {"title", "Камень"}, {"kindId", 98}}));
        world->setItemTpls(std::move(tpls));
        AmfLongMap<Quality> qualities;
        // The unique item's title must take this colour; its test compares the label with
        // 0x20C040.
        qualities[kQualityId] = Quality(object({{"id", kQualityId}, {"color", "#20C040"}}));
        world->setQualities(std::move(qualities));
        AmfLongMap<ItemKind> kinds;
        // Middle link of the chain: a template gives only a kind, and the item type, which is also
        // the bag's tab, is reached through the kind's subtype.
        kinds[kUniqueKind] = ItemKind(object({{"id", kUniqueKind}, {"subtypeId", kUniqueSubtype}}));
        world->setItemKinds(std::move(kinds));
        AmfLongMap<ItemSubType> subtypes;
        subtypes[kUniqueSubtype] = ItemSubType(object({{"id", kUniqueSubtype}, {"typeId", kUniqueType}}));
        world->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemType> types;
        types[kUniqueType] = ItemType(object({{"id", kUniqueType}, {"order", 1}, {"title", "Оружие"}}));
        world->setItemTypes(std::move(types));
        AmfLongMap<FarmPoint> points;
        // Field 1 is the area id. Both points lie in area 4, so the attack tests expect the same
        // place and the same route for either.
        points[kFarmPoint].m_fields.setInt(1, kFarmArea);
        points[kLighthousePoint].m_fields.setInt(1, kFarmArea);
        points[kLighthousePoint].m_fields.setInt(2, 6);  // "farmId": the lighthouse
        world->setFarmPoints(std::move(points));
        // The numbers must agree with the data that uses them: prison 4 is the value the store
        // test puts into a punishment, and lighthouse 6 is field 2 of the lighthouse point above.
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["punishmentType"]["prison"] = 4;
        enums["farm"]["lighthouse"] = 6;
        enums["farm"]["clanWar"] = 3;
        world->setEnum(std::move(enums));
        AmfLongMap<Area> areas;
        // Field 25 is the area's title, shown in the attack's place line as "Поля".
        areas[kFarmArea].m_fields[25] = std::string("Поля");
        areas[kHomeArea].m_fields[25] = std::string("Гавань");
        world->setAreas(std::move(areas));
        AmfLongMap<AreaLink> links;
        // No link joins areas 1 and 4 directly. The route runs 1 to 2 to 4 and costs 20 + 11 = 31,
        // the full price that the attack rows expect.
        links[21] = AreaLink(object({{"id", 21}, {"fromId", kHomeArea}, {"toId", 2}, {"cost", 20}}));
        links[22] = AreaLink(object({{"id", 22}, {"fromId", 2}, {"toId", kFarmArea}, {"cost", 11}}));
        world->setAreaLinks(std::move(links));
        setSettings({{8, kStoreNpc}});
        data().m_bag.clear();
        data().m_areaId = kHomeArea;
        data().m_attrs.erase("teleportCostMult");
    }
    // World is a singleton and outlives the test, so the tables are replaced with empty ones here;
    // otherwise a later test would find these ids. The base tear-down comes last, after the
    // player's data has been put back.
    void TearDown() override {
        World* world = World::getInstance();
        data().m_bag.clear();
        data().m_attrs.erase("teleportCostMult");
        world->setQualities(AmfLongMap<Quality>());
        world->setItemKinds(AmfLongMap<ItemKind>());
        world->setItemSubtypes(AmfLongMap<ItemSubType>());
        world->setItemTypes(AmfLongMap<ItemType>());
        world->setFarmPoints(AmfLongMap<FarmPoint>());
        world->setAreaLinks(AmfLongMap<AreaLink>());
        setEnums();
        NotificationKindsTest::TearDown();
    }
    // Adds one item to the player's bag. An expireTime of 0 or less leaves the field out of the
    // record altogether, which is how a test gets an item without expiry.
    static void putInBag(const std::string& id, int tplId, double expireTime = 0) {
        core::Amf record = object({{"id", id}, {"itemTplId", tplId}, {"place", object({{"bag", 1}})}});
        if (expireTime > 0) record["expireTime"] = expireTime;
        data().m_bag.addItem(ItemData(record));
    }
    /// The labels' texts of a frame, top to bottom (a vertical layout stacks upward).
    static std::vector<std::string> column(const GUIWidget& frame) {
        // Inserting at the front reverses the child order, so the result reads from top to bottom.
        // Plain labels and rich-text views both count as lines; a child of another type is
        // skipped, so a picture or the attacker's line does not show up here.
        std::vector<std::string> out;
        for (const auto& child : frame.getChildren()) {
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) out.insert(out.begin(), label->getText());
            else if (auto* view = dynamic_cast<GUIRichTextView*>(child.get())) out.insert(out.begin(), view->getText());
        }
        return out;
    }
    // Finds the child number index among those of type T, or null if there are too few. Counting
    // follows the child order, which in a vertical layout starts at the bottom: index 0 is the
    // lowest label, that is, the last line of column().
    template <class T>
    static std::shared_ptr<T> childOf(const GUIWidget& frame, int index = 0) {
        int n = 0;
        // The counter moves only when the cast succeeds, so children of other types do not shift
        // the index.
        for (const auto& child : frame.getChildren())
            if (auto found = std::dynamic_pointer_cast<T>(child))
                if (n++ == index) return found;
        return nullptr;
    }
    /// The content's text column: its first frame that is neither a cell nor a button.
    static std::shared_ptr<GUIFrame> textColumnOf(const GUIWidget& content) {
        // Cells and buttons are passed over before the cast to GUIFrame, because one that is
        // itself a frame would otherwise be taken for the text column.
        for (const auto& child : content.getChildren()) {
            if (dynamic_cast<GUICell*>(child.get()) || dynamic_cast<Gui::Button::ClickableTilesetButton*>(child.get()))
                continue;
            if (auto frame = std::dynamic_pointer_cast<GUIFrame>(child)) return frame;
        }
        return nullptr;
    }
    // Gives the recorded calls of one window class in the order they were made, each as "op args",
    // or as the bare op when there are no arguments. Calls to other windows are dropped, so the
    // order between two windows cannot be checked with it.
    std::vector<std::string> calls(const std::string& cls) const {
        std::vector<std::string> out;
        for (const MainScreen::WindowCall& call : callRecorder.calls())
            if (call.cls == cls) out.push_back(call.op + (call.args.empty() ? "" : " " + call.args));
        return out;
    }
    static void click(Frame& item, const std::shared_ptr<GUIWidget>& widget) { press(item, widget); }
    // Gives one line per sent command: its name, then the names of its other fields without their
    // values. "seq" is left out as it is not part of what the tests check. Comparing whole lines
    // also catches a field too many.
    std::vector<std::string> commandFields() const {
        std::vector<std::string> out;
        for (const core::Amf& command : sent) {
            std::string line = command.get("cmd").toString();
            for (const auto& [key, value] : command.members())
                if (key != "cmd" && key != "seq") line += " " + key;
            out.push_back(line);
        }
        return out;
    }
};

// ---- unique and broken items ----

TEST_F(ItemEventKinds, AUniqueItemShowsItsTitleAndCountsItsLifetimeOnceASecond) {
    struct Row {
        const char* name;
        double expireTime;   // 0: none
        bool keepInBag;      // false: the item leaves the bag before the first refresh
        const char* line;    // nullptr: no lifetime line
    };
    // With 125.5 s left the line reads 2 min 5 s, since 125 = 2 * 60 + 5 and the fraction is
    // dropped. The 1.1 s passed to update() below are not taken off: the remaining time follows
    // from the expiry time and the clock, unlike the expiring item's own countdown. A past expiry
    // shows 0, not a negative number.
    const Row rows[] = {
        {"no expiry", 0, true, nullptr},
        {"125 s left", kNow + 125.5, true, "Оставшееся время жизни: 2 мин. 5 сек."},
        {"past", kNow - 10, true, "Оставшееся время жизни: 0 сек"},
        {"gone from the bag", kNow + 125.5, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row reuses the id "u1", so the item of the row before must go first.
        data().m_bag.clear();
        putInBag("u1", kUniqueTpl, row.expireTime);
        auto item = add<N::UniqueItem::ItemFrame>("u1");
        EXPECT_FALSE(static_cast<bool>(item->getIcon()));
        auto content = item->getContent();
        auto textColumn = textColumnOf(*content);
        ASSERT_TRUE(textColumn);
        const std::vector<std::string> lines = column(*textColumn);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Вам выпал уникальный предмет");
        EXPECT_EQ(lines[1], "\"Клинок\"");
        // The lifetime label, if there is one, is the lowest child and takes index 0, which moves
        // the title to index 1. Without it the title itself is the lowest.
        EXPECT_EQ(childOf<GUILabel>(*textColumn, row.line ? 1 : 0)->getColor(), Utils::colorFromInt(0x20C040));
        if (!row.line) {
            EXPECT_FALSE(item->getLifetimeLabel());
            continue;
        }
        // The label exists from the start but stays empty until the first refresh. In the last row
        // the item leaves the bag in between, and the refresh must cope with not finding it: the
        // label stays empty.
        ASSERT_TRUE(item->getLifetimeLabel());
        EXPECT_EQ(item->getLifetimeLabel()->getText(), "");
        if (!row.keepInBag) data().m_bag.clear();
        // 0.6 s is short of the one-second step; the 0.5 s that follow bring the sum to 1.1 s and
        // cause the first refresh.
        item->update(0.6f);
        EXPECT_EQ(item->getLifetimeLabel()->getText(), "") << "written before a second passed";
        item->update(0.5f);
        EXPECT_EQ(item->getLifetimeLabel()->getText(), row.line);
        item->removeFromList();
    }
}

TEST_F(ItemEventKinds, InBagOpensTheCharacterWindowOnTheItemsTypeTabAndBothItemsStayOpenForFifteenSeconds) {
    putInBag("u1", kUniqueTpl, kNow + 100);
    auto unique = add<N::UniqueItem::ItemFrame>("u1");
    EXPECT_FLOAT_EQ(unique->getLifetime().seconds, 15.f);
    auto window = gui->getPersWindow();
    ASSERT_TRUE(window);
    // The window may come without a bag, and the tab can only be checked on one, so the test
    // supplies it before the click.
    if (!window->getBag()) window->setBag(std::make_shared<GUIBag>(400.f, 400.f));
    window->getBag()->init();
    // Drops the calls made while the window was being prepared, so that at(0) below is the first
    // call of the click itself.
    callRecorder.clear();
    click(*unique, unique->getButton());
    EXPECT_TRUE(listed(unique));
    EXPECT_EQ(calls("GUIPersWindow").at(0), "open");
    // Template 1201 leads through kind 40 and subtype 41 to type 2, and that type id is the tab.
    // The notification is still listed after the click, unlike the used-up item, which closes.
    EXPECT_EQ(window->getBag()->getTab(), kUniqueType);
    // A template without its kind leaves the tab as it was; so does a window without its bag.
    window->showItemInBag(kNoKindTpl);
    EXPECT_EQ(window->getBag()->getTab(), kUniqueType);
    // The local pointer keeps the bag alive while the window is without it, so the same bag can be
    // put back. The call in between has no expectation of its own; it must simply return.
    auto bag = window->getBag();
    window->setBag(nullptr);
    window->showItemInBag(kUniqueTpl);
    window->setBag(bag);
    // Their lifetime: 15 s of shown time.
    unique->update(14.f);
    EXPECT_TRUE(listed(unique));
    // 14 + 1.5 = 15.5 s of shown time, just past the 15 s lifetime.
    unique->update(1.5f);
    EXPECT_FALSE(listed(unique));
}

TEST_F(ItemEventKinds, ABrokenItemOffersRepairWhileTheItemIsInTheBag) {
    putInBag("b1", kPlainTpl);
    auto broken = add<N::BrokenItem::ItemFrame>("b1");
    auto textColumn = textColumnOf(*broken->getContent());
    ASSERT_TRUE(textColumn);
    EXPECT_EQ(column(*textColumn), (std::vector<std::string>{"Предмет полностью сломался", "\"Зелье\""}));
    // Of the two labels, index 1 is the upper one, so the brown colour is checked on the heading
    // and not on the item's title.
    EXPECT_EQ(childOf<GUILabel>(*textColumn, 1)->getColor(), Gui::getNamedColor("brown"));
    callRecorder.clear();
    // The click closes the repair window before setting it up and opening it, and the list below
    // fixes that order. The notification stays, so it can be pressed again.
    click(*broken, broken->getButton());
    // The window opens on the bag's item.
    EXPECT_EQ(calls("GUIRepairWindow"), (std::vector<std::string>{"close", "setup 1", "open"}));
    EXPECT_TRUE(listed(broken));
    // Sold meanwhile: nothing.
    data().m_bag.clear();
    callRecorder.clear();
    // The button looks for the item at the moment of the press, not only when the notification is
    // built: with the bag emptied, the same button makes no call at all.
    click(*broken, broken->getButton());
    EXPECT_TRUE(calls("GUIRepairWindow").empty());
    // Not in the bag when built: an empty content.
    auto orphan = add<N::BrokenItem::ItemFrame>("b1");
    EXPECT_EQ(orphan->getContent()->getChildCount(), 0);
}

// ---- expiring items, recipes, rent and used-up items ----

TEST_F(ItemEventKinds, AnExpiringItemCountsDownFromItsSecondsAndARaiseContinuesFromTheNewValue) {
    // Zero seconds builds the item in its ended form: another title and no countdown label. It
    // then leaves after 60 s of shown time, as 59 + 1.5 = 60.5 shows.
    auto ended = add<N::ExpiredItem::ItemFrame>(kPlainTpl, 0.0);
    EXPECT_EQ(ended->getTitleLabel()->getText(), "Закончилось время жизни одного из ваших предметов");
    EXPECT_FALSE(ended->getCountdownLabel());
    EXPECT_FALSE(static_cast<bool>(ended->getIcon()));
    ended->update(59.f);
    EXPECT_TRUE(listed(ended));
    ended->update(1.5f);
    EXPECT_FALSE(listed(ended));

    // Here the time passed to update() is what counts down: 125.7 - 1.1 = 124.6, shown as 2 min 4
    // s. As with the unique item, the label stays empty until a full second has passed.
    auto ending = add<N::ExpiredItem::ItemFrame>(kPlainTpl, 125.7);
    EXPECT_EQ(ending->getTitleLabel()->getText(), "Заканчивается время жизни одного из ваших предметов");
    ASSERT_TRUE(ending->getCountdownLabel());
    ending->update(0.5f);
    EXPECT_EQ(ending->getCountdownLabel()->getText(), "");
    ending->update(0.6f);
    EXPECT_EQ(ending->getCountdownLabel()->getText(), "Оставшееся время жизни 2м4с");
    // The new value replaces the old one and the count goes on from it. 600 - 1.1 = 598.9 reads 9
    // min 58 s; taking off one whole second per refresh would read 9 min 59 s.
    ending->setSecondsLeft(600.0);
    ending->update(1.1f);
    EXPECT_EQ(ending->getCountdownLabel()->getText(), "Оставшееся время жизни 9м58с");

    // The main screen raises a counting item's seconds and adds none; an ended one gets a new item.
    gui->showExpiredItemNotice(kUniqueTpl, 50);
    gui->showExpiredItemNotice(kUniqueTpl, 80);
    gui->showExpiredItemNotice(kUniqueTpl, 20);
    auto list = gui->getNotifications();
    // The search goes by template id because the countdown item for the plain template above is
    // still in the list.
    auto found = list->findItemIf<N::ExpiredItem::ItemFrame>(
        [](const N::ExpiredItem::ItemFrame& item) { return item.getItemTplId() == kUniqueTpl; });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getSecondsLeft(), 80);
    EXPECT_TRUE(found->getCountdownLabel()) << "the producer builds its item";
}

TEST_F(ItemEventKinds, AFinishedRecipeShowsItsProductAndStays) {
    struct Row {
        const char* name;
        boost::optional<PropertyBag> recipe;
        bool icon;
        const char* text;
    };
    // Field 3 of a recipe is the product's template id and field 4 the amount: 1201 and 3 give
    // "{item 1201} (3)". Template 4444 is not stored, so that row loses its icon but keeps its
    // text, which needs the id alone.
    PropertyBag recipe;
    recipe.setInt(3, kUniqueTpl);
    recipe.setInt(4, 3);
    PropertyBag missing;
    missing.setInt(3, 4444);
    missing.setInt(4, 2);
    const Row rows[] = {
        {"product known", recipe, true, "Получено: {item 1201} (3)"},
        {"product missing", missing, false, "Получено: {item 4444} (2)"},
        {"no recipe", boost::none, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = add<N::FinishRecipe::ItemFrame>(9, row.recipe);
        EXPECT_EQ(static_cast<bool>(item->getIcon()), row.icon);
        EXPECT_EQ(item->getText(), row.text);
        auto view = childOf<GUIRichTextView>(*item->getContent());
        // An item without a recipe may have no rich-text view or an empty one; both pass as the
        // empty text.
        EXPECT_EQ(view ? view->getText() : std::string(), row.text);
        // With the lifetime switched off, no amount of shown time removes the item, so each row
        // has to take its own out of the list.
        EXPECT_FALSE(item->getLifetime().enabled);
        item->update(600.f);
        EXPECT_TRUE(listed(item)) << "still there after 10 minutes";
        item->removeFromList();
    }
}

TEST_F(ItemEventKinds, TheRentWarningShowsItsPictureAndText) {
    auto item = add<N::HouseRentFinished::ItemFrame>();
    EXPECT_FALSE(static_cast<bool>(item->getIcon()));
    EXPECT_EQ(column(*item->getContent()), (std::vector<std::string>{"Аренда комнаты заканчивается через сутки"}));
    // column() sees only the text, so the count of 2 is what shows that the content holds another
    // child beside it.
    EXPECT_EQ(item->getContent()->getChildCount(), 2);
    EXPECT_FLOAT_EQ(item->getLifetime().seconds, 15.f);
}

TEST_F(ItemEventKinds, AUsedUpItemOffersTheStoreAndClosesWhetherOrNotItOpened) {
    struct Row {
        const char* name;
        bool belt, stock;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"belt, stock", true, true, {"Закончился предмет:", "\"Клинок\"", "У вас есть запас в комнате в таверне."}},
        {"auto use", false, false, {"Закончился предмет, настроенный на автоиспользование:", "\"Клинок\""}},
    };
    // This item is never put in the bag: a used-up item is gone from there, and the notification
    // must do with the data handed to it.
    const ItemData used(object({{"id", "x"}, {"itemTplId", kUniqueTpl}}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = add<N::OutForItem::ItemFrame>(used, row.belt, row.stock);
        EXPECT_EQ(item->getTag(), kUniqueTpl);
        auto textColumn = textColumnOf(*item->getContent());
        ASSERT_TRUE(textColumn);
        EXPECT_EQ(column(*textColumn), row.lines);
        // The line about the stock is the last in the column and therefore the label at index 0.
        if (row.stock) EXPECT_EQ(childOf<GUILabel>(*textColumn, 0)->getColor(), (cocos2d::ccColor3B{0, 170, 119}));
        callRecorder.clear();
        click(*item, item->getButton());
        EXPECT_FALSE(listed(item));
        // The NPC comes from setting 8, and the store is given the used-up item's template 1201
        // for restocking after it has opened.
        EXPECT_EQ(calls("GUIStore"), (std::vector<std::string>{"openNpc 77", "open", "setRestockItems 1201"}));
    }
    // A refused gate opens nothing; the item closes all the same.
    data().m_punishments[1].setInt(1, 4);  // in prison
    auto item = add<N::OutForItem::ItemFrame>(used, true, false);
    callRecorder.clear();
    click(*item, item->getButton());
    // The punishment is lifted right after the click, as it sits in the player's shared data and
    // would go on blocking the store.
    data().m_punishments.clear();
    EXPECT_FALSE(listed(item));
    EXPECT_TRUE(calls("GUIStore").empty());
}

// ---- fights, attacks, income and messages ----

TEST_F(ItemEventKinds, AFightsResultShowsWonOrLostAndTheCarcassWarningOnlyWhileItCanBeSkinned) {
    struct Row {
        const char* name;
        int team;
        bool products;
        double productsTime;
        const char* icon;
        const char* verdict;
        const char* colour;
        bool warning;
    };
    setServerTime(kNow);  // the fight results model reads the command sender's clock
    // The warning needs both carcasses and an offer that still runs. The second row has time left
    // but no carcasses, the third has carcasses but an offer that ended 5 s ago; neither shows it.
    // The verdict comes from comparing team with winnerTeam, which is 1 in each row.
    const Row rows[] = {
        {"won, carcasses", 1, true, kNow + 60, "i_youWin.png", "Вы выиграли бой!", "green", true},
        {"lost, none", 2, false, kNow + 60, "i_Looser.png", "Вы проиграли бой", "brown", false},
        {"won, offer over", 1, true, kNow - 5, "i_youWin.png", "Вы выиграли бой!", "green", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core::Amf source = object({{"fightId", "f1"}, {"fightTitle", "Засада"}, {"winnerTeam", 1}, {"team", row.team},
                                   {"skinnerProductsTime", row.productsTime}});
        // Without carcasses the field is left out of the source, not sent as an empty object.
        if (row.products) source["skinnerProducts"] = object({{"7", 2}});
        FightResultVO result(source);
        // The user's results outlive the row, so a fight with carcasses from an earlier row would
        // otherwise still be remembered here.
        UserModelFixture::user()->getFightResults().reset();
        if (row.products) UserModelFixture::user()->getFightResults().add(result);  // the last fight that left carcasses
        auto item = add<N::FightResults::ItemFrame>(result);
        EXPECT_EQ(item->getLifetime().enabled, false);
        std::vector<std::string> lines = {"Бой окончен", "Название: \"Засада\"", row.verdict};
        if (row.warning)
            lines.push_back("У Вас остались неразделанные тушки животных! Советуем их разделать, иначе Вы их потеряете.");
        std::vector<std::string> shown;
        // The children are read here directly rather than through column(), because the line
        // breaks put in by wrapping must become spaces before the texts are compared.
        for (const auto& child : item->getContent()->getChildren())
            if (auto* label = dynamic_cast<GUILabel*>(child.get())) {
                std::string text = label->getText();  // the warning wraps beside the button
                std::replace(text.begin(), text.end(), '\n', ' ');
                shown.push_back(text);
            }
        // Rising orders: the first made reads on top.
        std::reverse(shown.begin(), shown.end());
        EXPECT_EQ(shown, lines);
        ASSERT_TRUE(item->getDetailsButton());
        EXPECT_TRUE(item->getDetailsButton()->isLayoutIgnored());
        // The close button only closes it.
        const std::size_t before = shownResults.shown().size();
        click(*item, item->getCloseButton());
        EXPECT_FALSE(listed(item));
        EXPECT_EQ(shownResults.shown().size(), before);
    }
    UserModelFixture::user()->getFightResults().reset();
    // "Подробнее" and a click on the text show the results at once and close the item.
    FightResultVO result(object({{"fightId", "f2"}, {"winnerTeam", 1}, {"team", 1}}));
    // Pass 0 presses the details button and pass 1 the content, and both must do the same.
    for (int on = 0; on < 2; ++on) {
        auto item = add<N::FightResults::ItemFrame>(result);
        const std::size_t before = shownResults.shown().size();
        // The cast gives both branches of the conditional a common pointer type.
        click(*item, on == 0 ? item->getDetailsButton() : std::static_pointer_cast<GUIWidget>(item->getContent()));
        EXPECT_FALSE(listed(item));
        // An ASSERT, because the next lines call back() and need an entry to exist.
        ASSERT_EQ(shownResults.shown().size(), before + 1);
        EXPECT_EQ(shownResults.shown().back().fightId, "f2");
        EXPECT_EQ(shownResults.shown().back().delay, 0);
    }
}

TEST_F(ItemEventKinds, AFarmAttackShowsThePlaceTheTravelCostAndTheDefence) {
    struct Row {
        const char* name;
        int point;
        int playerArea;
        double mult;  // "teleportCostMult"; 0: absent
        std::vector<std::string> lines;
        bool button;
    };
    // The full route costs 31. A multiplier of 50 halves it to 15.5, shown as 15; an absent one
    // and a negative one both leave 31. The travel line and the defend button come together: they
    // are missing when the player is already in the area, and when point 999 is not found and has
    // no area to travel to.
    const Row rows[] = {
        {"elsewhere, 50", kFarmPoint, kHomeArea, 50,
         {"атаковал ваших рабочих!", "Место: <b>Поля</b> ", "Перемещение: {MONEY 15}"}, true},
        {"elsewhere, none", kFarmPoint, kHomeArea, 0,
         {"атаковал ваших рабочих!", "Место: <b>Поля</b> ", "Перемещение: {MONEY 31}"}, true},
        {"elsewhere, -20", kFarmPoint, kHomeArea, -20,
         {"атаковал ваших рабочих!", "Место: <b>Поля</b> ", "Перемещение: {MONEY 31}"}, true},
        {"there", kFarmPoint, kFarmArea, 50, {"атаковал ваших рабочих!", "Место: <b>Поля</b> "}, false},
        {"no point", 999, kHomeArea, 50, {"атаковал ваших рабочих!", "Место: <b>Неизвестная локация</b> "}, false},
        {"lighthouse", kLighthousePoint, kHomeArea, 0,
         {"атаковал ваш маяк!", "Место: <b>Поля</b> ", "Перемещение: {MONEY 31}"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The player's area and the multiplier must be set before the item is built, since its
        // lines and its button are checked as built.
        data().m_areaId = row.playerArea;
        if (row.mult != 0) data().m_attrs["teleportCostMult"] = row.mult;
        else data().m_attrs.erase("teleportCostMult");
        auto item = add<N::MinerAttack::ItemFrame>(row.point, user("Грым", 31));
        EXPECT_FLOAT_EQ(item->getLifetime().seconds, 60.f);
        auto attackColumn = item->getColumn();
        ASSERT_TRUE(attackColumn);
        EXPECT_TRUE(childOf<GUIChatUser>(*attackColumn)) << "the attacker's line";
        // The attacker's line is not part of column()'s result, which is why it has a check of its
        // own above.
        EXPECT_EQ(column(*attackColumn), row.lines);
        EXPECT_EQ(static_cast<bool>(item->getDefendButton()), row.button);
        item->removeFromList();
    }
}

TEST_F(ItemEventKinds, DefendSendsOnlyThePointFromItsAreaElseOpensTheTeleportDialog) {
    data().m_areaId = kHomeArea;
    auto away = add<N::MinerAttack::ItemFrame>(kFarmPoint, user("Грым", 31));
    ASSERT_TRUE(away->getDefendButton());
    callRecorder.clear();
    sent.clear();
    // Pressed from another area, the button must send no command and open the dialog instead; the
    // notification closes at once either way.
    click(*away, away->getDefendButton());
    EXPECT_FALSE(listed(away));
    EXPECT_TRUE(sent.empty());
    auto dialog = gui->getTeleportDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isOpen()) << "the teleport dialog prices the route itself";
    dialog->close();

    // Built away, pressed after walking into the point's area.
    auto there = add<N::MinerAttack::ItemFrame>(kFarmPoint, user("Грым", 31));
    // An item built in the point's area has no defend button, so it is built at home and the
    // player is moved afterwards. The press must go by the area at that moment, not by the one at
    // building.
    data().m_areaId = kFarmArea;
    sent.clear();
    click(*there, there->getDefendButton());
    EXPECT_FALSE(listed(there));
    // The command carries farmPointId and nothing else apart from cmd and seq; its value is
    // checked separately below.
    EXPECT_EQ(commandFields(), (std::vector<std::string>{"defendFarmPoint farmPointId"}));
    EXPECT_EQ(sent.at(0).get("farmPointId").toInt(), kFarmPoint);
}

TEST_F(ItemEventKinds, MoneyIncomeShowsTheAmountWithItsIcon) {
    // The flag picks the icon, the wording and the rich-text element together: "{real 250, 1}" or
    // "{money 250, 1}".
    for (bool real : {true, false}) {
        SCOPED_TRACE(real);
        auto item = add<N::MoneyIncome::ItemFrame>(250, real);
        EXPECT_EQ(item->getIcon(), real ? "static/data/gui/icons/notification/i_real.png"
                                        : "static/data/gui/icons/notification/i_trade.png");
        EXPECT_EQ(item->getText()->getText(),
                  real ? "Ваш счет реалов увеличен на сумму: {real 250, 1}" : "Ваш счет золота увеличен на сумму: {money 250, 1}");
        EXPECT_FLOAT_EQ(item->getLifetime().seconds, 60.f);
    }
}

TEST_F(ItemEventKinds, AMentorsNickWithBracketsAddsNoRichTextElement) {
    // The mentors kept in the player's data are emptied first, so the nick can only come from the
    // two events below: the first brings the mentor's data, the second announces the arrival.
    data().m_mentors.clear();
    postServerData(event("mentorsMemberInfo", {{"nick", core::Amf("Ann{link x, y}")}}));
    postServerData(event("mentorsMemberOnline", {{"nick", core::Amf("Ann{link x, y}")}}));
    auto list = gui->getNotifications();
    auto message = list->findItem<N::Message::ItemFrame>();
    ASSERT_TRUE(message);
    // Curly brackets mark rich-text elements, so "{link x, y}" inside a nick would be read as a
    // link. They become square ones, and the nick stays readable as plain text.
    EXPECT_EQ(message->getText(), "Хранитель Ann[link x, y] появился online");
    // The view must hold the same text as the item, with the brackets already replaced.
    EXPECT_EQ(message->getView()->getText(), message->getText());
}

}  // namespace
}  // namespace qm::test
