// The store window over a small static store: the filter pass and the availability predicate,
// the subtype tabs and their order, the selection between the pseudo-tabs and the subtypes, the
// gifts tab, another NPC's offers asked from the server, the saved settings, closing, and the
// tabs' and toggles' looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/GUIStoreItemSubType.h"
#include "modules/store/StoreFilter.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/TestAtlas.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using MainScreen::WindowCall;
using MainScreen::WindowCallRecorder;

// SetUp publishes this id through setting 8, which is how the code under test knows the global
// store's NPC. Every other NPC id, such as the merchant's 7, goes through a server request
// instead.
constexpr int kGlobal = 9;
constexpr int kMerchant = 7;
// Subtypes: shields (order 1), potions and rings (order 2, by id), swords (order 3); the gifts.
constexpr int kSwords = 1, kShields = 2, kPotions = 3, kRings = 4, kGifts = 50;
// Templates.
constexpr int kSword = 301;   // "Короткий Меч", level 1, quality 1, trend 1
constexpr int kShield = 302;  // "Щит", level 0, quality 1, trend 0 recommended to 2
constexpr int kPotion = 303;  // "Зелье", level 5, quality 2, trend 2
constexpr int kRing = 304;    // "Кольцо", level 10, quality 3, trend 1
constexpr int kPotionPack = 305;  // the potion's pack ("Ящик зелий")
// Offers of the global store 1 to 4 (one per template), 5 hidden, 8 the pack; the merchant's 6, 7.
constexpr int kLimitedGroup = 3;

// Builds a condition expression that is a bare constant. As condBuy or condVisible, 0 makes the
// condition fail and 1 makes it hold, so a case does not depend on any player state.
core::Amf expr(int value) { return object({{"func", "value.const"}, {"a.0", value}}); }

// Gives every test the same small world, a record of the commands sent and the windows called, and
// one store window built on first use. The helpers either drive that window as a player would or
// reduce its state to plain id lists that can be compared.
class StoreWindowTest : public UserModelFixture {
protected:
    /// The window calls, recorded while attached.
    WindowCallRecorder callRecorder;
    // The static tables must be in place before a window is built, because an offer reaches its
    // tab through them: the offer names a template, the template a kind, the kind a subtype.
    void SetUp() override {
        UserModelFixture::SetUp();
        ASSERT_NE(loadTestAtlas(), nullptr);
        World* world = World::getInstance();
        // Setting 8 holds the global store's NPC id and setting 80 the subtype that lends the
        // gifts tab its title and picture.
        setSettings({{8, kGlobal}, {16, 10}, {80, kGifts}});
        AmfLongMap<ItemSubType> subtypes;
        const auto sub = [&](int id, int order, const char* title) {
            subtypes[id] = ItemSubType(object({{"id", id}, {"order", order}, {"typeId", 1}, {"title", title},
                                               {"bigPicture", "test_white.png"}}));
        };
        sub(kSwords, 3, "Мечи");
        sub(kShields, 1, "Щиты");
        sub(kPotions, 2, "Зелья");
        sub(kRings, 2, "Кольца");
        // No kind points at this subtype, so no offer can land in it. Its title and picture are
        // seen on the pseudo-tab -4.
        sub(kGifts, 9, "Подарки");
        world->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        // Kind ids are the subtype id plus 10, for example 13 for potions. Keeping the two ranges
        // apart makes a mix-up of kind and subtype visible in the results.
        for (int subtype : {kSwords, kShields, kPotions, kRings})
            kinds[10 + subtype] = ItemKind(object({{"id", 10 + subtype}, {"subtypeId", subtype}}));
        world->setItemKinds(std::move(kinds));
        AmfLongMap<Trend> trends;
        trends[1] = Trend(object({{"id", 1}, {"title", "Воин"}, {"code", 1}}));
        trends[2] = Trend(object({{"id", 2}, {"title", "Маг"}, {"code", 2}}));
        world->setTrends(std::move(trends));
        AmfLongMap<ItemTpl> tpls;
        // The parameter named kind takes a subtype constant; 10 is added below to give the kind
        // id. A recommended trend of 0 means none, as does a pack of 0.
        const auto tpl = [&](int id, const char* title, int kind, int level, int quality, int trend, int recommended,
                             int pack = 0) {
            tpls[id] = ItemTpl(object({{"id", id}, {"title", title}, {"kindId", 10 + kind}, {"level", level},
                                       {"quality", quality}, {"trend", trend}, {"recomendedTrend", recommended},
                                       {"packItemTplId", pack}, {"picture", "test_white.png"}}));
        };
        tpl(kSword, "Короткий Меч", kSwords, 1, 1, 1, 0);
        tpl(kShield, "Щит", kShields, 0, 1, 0, 2);
        // The pack link is what makes a restock of the potion bring in offer 8 as well as offer 3.
        tpl(kPotion, "Зелье", kPotions, 5, 2, 2, 0, kPotionPack);
        tpl(kRing, "Кольцо", kRings, 10, 3, 1, 0);
        // The pack shares the potion's kind, level, quality and trend, so both sit in one tab,
        // pass the same filters and differ in price, title and id.
        tpl(kPotionPack, "Ящик зелий", kPotions, 5, 2, 2, 0);
        world->setItemTpls(std::move(tpls));
        AmfLongMap<NpcItemGroup> groups;
        // With maxCnt 2, an offer of this group has no purchases left once the player's count for
        // group 3 reaches 2.
        groups[kLimitedGroup] = NpcItemGroup(object({{"id", kLimitedGroup}, {"maxCnt", 2}}));
        world->setNpcItemGroups(std::move(groups));
        // Prices come from the ids, so offer 8 costs 80 and offer 3 costs 30. That puts the pack
        // ahead of the potion wherever the dearer offer goes first.
        setOffers({offer(1, kGlobal, kSword), offer(2, kGlobal, kShield), offer(3, kGlobal, kPotion),
                   offer(4, kGlobal, kRing), offer(5, kGlobal, kSword, {{"hidden", true}}),
                   offer(8, kGlobal, kPotionPack), offer(6, kMerchant, kSword), offer(7, kMerchant, kPotion)});
        // Level 10 equals the ring's level, the highest of the templates, so the level alone hides
        // nothing until a test lowers it.
        data().m_level = 10;
        data().m_money = 100000;
        KeptWorldWindows::start(
            "StoreWindow", {"GUIStore", "GUITradeDialog", "GUIAuction"},
            {"GUIPersWindow", "GUIFightWidgets", "GUIPartyLootDialog", "GUILootDistribution"});
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        // Pending work is run before the logs are cleared. Otherwise commands caused by entering
        // the world would be counted by tests that expect an exact number of them.
        flush();
        sent.clear();
        callRecorder.clear();
        // Attached last, so the window calls made while the world starts are not recorded.
        callRecorder.attach();
    }
    void TearDown() override {
        // Detached before the store and the GUI go down, so the calls made by the teardown itself
        // do not reach the recorder.
        callRecorder.detach();
        m_store.reset();
        gui->setState(MainGUI::kStateTornDown);
        KeptWorldWindows::stop("StoreWindow");
        World* world = World::getInstance();
        // World is a shared instance that outlives the test, so its tables are emptied here. The
        // offers are indexed again right after, or the index would still describe the old ones.
        world->setNpcItems(AmfLongMap<NpcItem>());
        world->indexNpcItems();
        world->setNpcItemGroups(AmfLongMap<NpcItemGroup>());
        world->setItemKinds(AmfLongMap<ItemKind>());
        world->setItemSubtypes(AmfLongMap<ItemSubType>());
        world->setTrends(AmfLongMap<Trend>());
        UserModelFixture::TearDown();
    }

    // Makes an offer with a price of ten times its id, so that different ids give different prices
    // by default. The extra members add conditions or replace defaults.
    static NpcItem offer(int id, int npc, int tplId, std::initializer_list<std::pair<std::string, core::Amf>> extra = {}) {
        core::Amf source = object({{"id", id}, {"npcId", npc}, {"itemTplId", tplId}, {"price", 10 * id},
                                   {"moneyType", 1}});
        // Applied after the defaults, so a member of the same name wins: offer 20 with a price of
        // 50 costs 50, not 200.
        for (const auto& member : extra) source[member.first] = member.second;
        return NpcItem(source);
    }
    // Replaces the whole offer table and rebuilds its index; the two steps belong together. Offers
    // are keyed by id, so of two with the same id the later one stays. Tests call this before
    // opening the window, which then groups the new offers.
    static void setOffers(const std::vector<NpcItem>& offers) {
        AmfLongMap<NpcItem> table;
        for (const NpcItem& o : offers) table[o.m_fields.getInt(NpcItem::kId)] = o;
        World::getInstance()->setNpcItems(std::move(table));
        World::getInstance()->indexNpcItems();
    }
    /// Offers grouped by subtype as the window groups them.
    static GUIStore::OfferGroups groups(std::initializer_list<std::pair<int, std::vector<NpcItem>>> entries) {
        GUIStore::OfferGroups out;
        for (const auto& entry : entries) out[entry.first] = entry.second;
        return out;
    }
    // Flattens the groups in the container's own order, which the expectations read as ascending
    // subtype id. That differs from the tab order: offer 6 (swords, 1) comes before offer 7
    // (potions, 3), although the potions' tab stands first.
    static std::vector<int> idsOf(const GUIStore::OfferGroups& grouped) {
        std::vector<int> out;
        for (const auto& group : grouped)
            for (const NpcItem& o : group.second) out.push_back(o.m_fields.getInt(NpcItem::kId));
        return out;
    }
    // Builds the window on first use and returns the same one until m_store is reset, after which
    // the next call builds a fresh one with no selection or targets left over.
    GUIStore& store() {
        if (!m_store) {
            m_store = std::make_shared<GUIStore>();
            m_store->init();
            gui->addChild(m_store);
            // Starts the window closed, so a test can tell whether a later call opened it.
            m_store->close();
        }
        return *m_store;
    }
    /// The store opened on the global store with every offer shown (not only the available).
    GUIStore& openGlobal(bool availableOnly = false) {
        // Written before store() may build the window, so the settings are there whenever it reads
        // them. A test that changes them on an existing window calls loadSettings itself. The
        // member hide is the "available only" switch.
        data().m_storeSettings = object({{"hide", availableOnly}});
        store().openNpc(kGlobal);
        flush();
        return store();
    }
    // Tabs are found by tag: a subtype id for a real subtype, a negative number for a pseudo-tab.
    // Those are -4 gifts, -2 goals, -3 restock and -1 favourites. The cast gives null for an item
    // of another type, so check the result where the tab may be absent.
    std::shared_ptr<GUIStoreItemSubType> tab(int id) {
        return std::dynamic_pointer_cast<GUIStoreItemSubType>(store().getTabs()->findItemByTag(id));
    }
    // Hands the click straight to the window's event handler with the widget as sender, without
    // hit testing. The flush then runs what the click queued, so the caller can check the outcome
    // at once.
    void click(const std::shared_ptr<GUIWidget>& sender, int eventId) {
        store().onWidgetEvent(sender.get(), eventId, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    /// Types the text into the search field, which reports the change as a player's typing does.
    void type(const std::string& text) {
        store().getSearchField()->setText(text);
        // Runs two frames with no time passing, the field before the window in each. A change the
        // field reports in one frame therefore has a window update after it in that same frame.
        for (int i = 0; i < 2; ++i) {
            store().getSearchField()->update(0.f);
            store().update(0.f);
        }
        flush();
    }
    // Reads the offers from the cells, so the ids come in the order they are displayed, not sorted
    // by id.
    std::vector<int> shownOffers() {
        std::vector<int> out;
        for (const NpcItem& o : store().getCells()->getOffers()) out.push_back(o.m_fields.getInt(NpcItem::kId));
        return out;
    }
    // Keeps the order of sending, so back() is the latest command of that name and size() counts
    // those since sent was last cleared.
    std::vector<core::Amf> sentWith(const std::string& cmd) const {
        std::vector<core::Amf> out;
        for (const auto& command : sent)
            if (command.get("cmd").toString() == cmd) out.push_back(command);
        return out;
    }
    bool logged(const std::string& cls, const std::string& op) const {
        for (const WindowCall& call : callRecorder.calls())
            if (call.cls == cls && call.op == op) return true;
        return false;
    }

    // The GUI holds the window as a child too; this reference is the one the helpers use.
    std::shared_ptr<GUIStore> m_store;
};

// ---- the filter pass and the predicate ---------------------------------------------------------

TEST_F(StoreWindowTest, FilterPassKeepsTheOffersThatPassEveryTestInOrder) {
    const NpcItem sword = offer(1, kGlobal, kSword), shield = offer(2, kGlobal, kShield);
    const NpcItem potion = offer(3, kGlobal, kPotion), ring = offer(4, kGlobal, kRing);
    // Template 999 does not exist. The offer is in the input of most cases and must be dropped
    // even when no filter is set, since there is nothing to match or draw.
    const NpcItem noTemplate = offer(9, kGlobal, 999);
    const NpcItem cannotBuy = offer(10, kGlobal, kSword, {{"condBuy", expr(0)}});
    const NpcItem canBuy = offer(11, kGlobal, kSword, {{"condBuy", expr(1)}});
    // A text in restricted is the reason an NPC refuses to sell. The next offer is the same one
    // without it, so the pair shows that this member alone decides.
    const NpcItem restricted = offer(12, kMerchant, kSword, {{"restricted", "Доступно с 5 уровня"}});
    const NpcItem merchants = offer(13, kMerchant, kSword);
    // Grouped by hand under the subtype ids, since the filter pass takes groups as input and does
    // not look up the subtype itself.
    const GUIStore::OfferGroups all =
        groups({{kSwords, {sword, noTemplate}}, {kShields, {shield}}, {kPotions, {potion}}, {kRings, {ring}}});
    data().m_level = 4;
    // At player level 4, the range 2 to 6 drops the sword (1) and the ring (10), keeps the potion
    // (5) and lets the shield through because its level is 0. A maximum of -1 stands for 4, so the
    // potion falls out. Class 2 keeps the potion by its trend and the shield by its recommended
    // trend.
    struct Case {
        const char* name;
        std::string text;
        std::list<int> classes;
        int minLevel, maxLevel;
        std::list<int> qualities;
        bool availableOnly;
        GUIStore::OfferGroups input;
        std::vector<int> kept;
    } cases[] = {
        {"nothing set", "", {}, 0, 0, {}, false, all, {1, 2, 3, 4}},
        {"lower case finds mixed case", "меч", {}, 0, 0, {}, false, all, {1}},
        {"a text longer than the title", "щит и меч", {}, 0, 0, {}, false, all, {}},
        {"class 0 keeps every offer", "", {0}, 0, 0, {}, false, all, {1, 2, 3, 4}},
        {"class 1: the trend", "", {1}, 0, 0, {}, false, all, {1, 4}},
        {"class 2: the trend or the recommended one", "", {2}, 0, 0, {}, false, all, {2, 3}},
        {"a level range; level 0 passes every range", "", {}, 2, 6, {}, false, all, {2, 3}},
        {"maximum 0 sets no bound", "", {}, 5, 0, {}, false, all, {2, 3, 4}},
        {"maximum -1 is the player's level", "", {}, 1, -1, {}, false, all, {1, 2}},
        {"qualities", "", {}, 0, 0, {2, 3}, false, all, {3, 4}},
        {"available only: above the player's level", "", {}, 0, 0, {}, true, all, {1, 2}},
        {"available only: condBuy 0 drops, absent or 1 keeps", "", {}, 0, 0, {}, true,
         groups({{kSwords, {sword, cannotBuy, canBuy}}}), {1, 11}},
        {"available only: another NPC's restricted offer", "", {}, 0, 0, {}, true,
         groups({{kSwords, {restricted, merchants}}}), {13}},
        {"not available only keeps them", "", {}, 0, 0, {}, false,
         groups({{kSwords, {cannotBuy, restricted}}}), {10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed under key 77 shows whether old content is cleared: if it survived, the first
        // case would read 1, 2, 3, 4, 1.
        GUIStore::OfferGroups out = groups({{77, {sword}}});  // emptied first
        GUIStore::filterOffers(c.text, c.input, c.classes, c.minLevel, c.maxLevel, c.qualities, c.availableOnly, out);
        EXPECT_EQ(idsOf(out), c.kept);
        // An empty group adds no id, so the comparison above cannot notice one. The keys are
        // therefore checked on their own.
        for (const auto& group : out) EXPECT_FALSE(group.second.empty()) << "a subtype without offers has no key";
    }
}

// The predicate answers for one offer and takes the store id, not the offer's own NPC, as its
// gate: the merchant's offer 6 passes when asked about the global store, while a global offer
// fails when asked about the merchant. The two flags lift the buy condition and the hidden mark;
// condVisible, a missing template and a used-up limit hold regardless.
TEST_F(StoreWindowTest, PredicateAnswersForTheGlobalStoreOnly) {
    // An empty class set filters nothing, the same as a null pointer.
    const std::set<int> any;
    data().m_npcItemGroups[kLimitedGroup] = 2;  // the limit reached
    // Subtype 0 matches any subtype. The level is still 10 here, so no result depends on it.
    struct Case {
        const char* name;
        NpcItem offer;
        int store, subtype;
        bool ignoreBuy, includeHidden;
        bool available;
    } cases[] = {
        {"a global offer", offer(1, kGlobal, kSword), kGlobal, 0, false, false, true},
        {"another store NPC id", offer(1, kGlobal, kSword), kMerchant, 0, false, false, false},
        {"the subtype matches", offer(1, kGlobal, kSword), kGlobal, kSwords, false, false, true},
        {"a subtype mismatch", offer(1, kGlobal, kSword), kGlobal, kShields, false, false, false},
        {"hidden", offer(5, kGlobal, kSword, {{"hidden", true}}), kGlobal, 0, false, false, false},
        {"hidden, included", offer(5, kGlobal, kSword, {{"hidden", true}}), kGlobal, 0, false, true, true},
        {"condVisible 0", offer(1, kGlobal, kSword, {{"condVisible", expr(0)}}), kGlobal, 0, true, true, false},
        {"no template", offer(1, kGlobal, 999), kGlobal, 0, true, true, false},
        {"condBuy 0", offer(1, kGlobal, kSword, {{"condBuy", expr(0)}}), kGlobal, 0, false, false, false},
        {"condBuy 0, ignoring the buy condition", offer(1, kGlobal, kSword, {{"condBuy", expr(0)}}), kGlobal, 0,
         true, false, true},
        {"no purchases left", offer(1, kGlobal, kSword, {{"npcItemGroupId", kLimitedGroup}}), kGlobal, 0, false,
         false, false},
        {"no purchases left, whatever the flags", offer(1, kGlobal, kSword, {{"npcItemGroupId", kLimitedGroup}}),
         kGlobal, 0, true, true, false},
        {"another NPC's offer, restricted", offer(6, kMerchant, kSword, {{"restricted", "нет"}}), kGlobal, 0, false,
         false, false},
        {"another NPC's offer, not restricted", offer(6, kMerchant, kSword), kGlobal, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null sets and zero bounds switch off the class, quality and level tests, leaving each
        // answer to the columns of the case.
        EXPECT_EQ(isNpcItemAvailable(c.offer, c.store, c.subtype, nullptr, 0, 0, nullptr, c.ignoreBuy, c.includeHidden),
                  c.available);
    }
    // Class, level (a negative maximum is the player's level) and quality as the filter pass.
    data().m_level = 4;
    const std::set<int> mages{2}, rare{3};
    // The shield has trend 0 but is recommended to 2, so a mage's filter finds it. The sword has
    // trend 1 and no recommendation, so the next line fails.
    EXPECT_TRUE(isNpcItemAvailable(offer(2, kGlobal, kShield), kGlobal, 0, &mages, 0, 0, nullptr, false, false));
    EXPECT_FALSE(isNpcItemAvailable(offer(1, kGlobal, kSword), kGlobal, 0, &mages, 0, 0, nullptr, false, false));
    // A maximum of -1 becomes the player's level 4, which the potion's 5 exceeds. With 0 there is
    // no bound, and the next line passes although the player is still level 4: unlike the
    // available-only filter pass, the predicate does not compare the player's level by itself.
    EXPECT_FALSE(isNpcItemAvailable(offer(3, kGlobal, kPotion), kGlobal, 0, &any, 0, -1, nullptr, false, false));
    EXPECT_TRUE(isNpcItemAvailable(offer(3, kGlobal, kPotion), kGlobal, 0, &any, 0, 0, nullptr, false, false));
    EXPECT_TRUE(isNpcItemAvailable(offer(4, kGlobal, kRing), kGlobal, 0, nullptr, 0, 0, &rare, false, false));
    EXPECT_FALSE(isNpcItemAvailable(offer(1, kGlobal, kSword), kGlobal, 0, nullptr, 0, 0, &rare, false, false));
}

// ---- the tabs and the selection -----------------------------------------------------------------

TEST_F(StoreWindowTest, GlobalStoreTabsGoGiftsGoalsRestockFavouritesThenSubtypesByOrder) {
    GUIStore& window = openGlobal();
    ASSERT_TRUE(window.isOpen());
    // Potions and rings share order 2, so their ids 3 and 4 decide; the swords have the lowest id
    // but order 3 and come last. The gifts subtype itself gets no tab besides -4.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1, kShields, kPotions, kRings, kSwords}));
    EXPECT_EQ(window.getSelectedSubtype(), kShields) << "the first subtype by order";
    EXPECT_EQ(shownOffers(), std::vector<int>{2});
    // The title is the selected subtype's in capitals, which also needs upper-casing that handles
    // Cyrillic.
    EXPECT_EQ(window.getTitleLabel()->getStoredText(), "ЩИТЫ");
    TargetObjectVO goals;
    // Targets name template ids such as 301, not offer ids. The window finds the matching offers
    // itself.
    goals.setIds({kSword});
    window.showQuestTarget(goals);
    TargetObjectVO restock;
    restock.setIds({kPotion});
    window.setRestockItems(restock);
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -2, -3, -1, kShields, kPotions, kRings, kSwords}));
    // The restock tab: the item's offer and its pack's, by id.
    std::vector<int> restocked;
    for (const auto& entry : window.getRestockOffers()) restocked.push_back(entry.first);
    // Offer 3 sells template 303 itself. Offer 8 sells 305, which 303 names as its pack.
    EXPECT_EQ(restocked, (std::vector<int>{3, 8}));
    // Named tabs; the gifts tab's picture is the gift subtype's.
    ASSERT_TRUE(tab(-1));
    EXPECT_EQ(tab(-1)->getName(), "store_tab_-1");
    EXPECT_EQ(tab(kPotions)->getName(), "store_tab_3");
    EXPECT_EQ(tab(-4)->getSubType().getBigPicture(), "test_white.png");
    EXPECT_EQ(tab(-4)->getTitleLabel()->getStoredText(), "Подарки");
    // Another NPC: no gifts, no favourites, but the goals and the restock stay.
    window.openNpc(kMerchant);
    // No subtype tabs either, since the merchant's offers wait for the server's answer.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-2, -3}));
}

TEST_F(StoreWindowTest, SelectionFollowsGoalsRestockFavouritesThenTheFirstSubtype) {
    struct Case {
        const char* name;
        bool goals, restock, favourite;
        // 0 means no tab is clicked before the refresh, so the window keeps the selection it made
        // on opening.
        int previous;  // the selection before the refresh
        int selected;
    } cases[] = {
        {"goals take it", true, true, true, kPotions, -2},
        {"restock without goals", false, true, true, kPotions, -3},
        {"favourites when not found", false, false, true, 0, -1},
        {"a found selection stays", false, false, true, kRings, kRings},
        {"no favourite: the first subtype", false, false, false, 0, kShields},
        {"an empty favourites tab does not stay", false, false, false, -1, kShields},
    };
    // Each case starts with a new window, so a target or selection of the previous case cannot
    // decide this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Favourites hold offer ids; 4 is the ring's offer, which passes the filters and so gives
        // the favourites tab content.
        data().m_storeFavorites = c.favourite ? std::vector<int>{4} : std::vector<int>{};
        m_store.reset();
        GUIStore& window = openGlobal();
        if (c.previous != 0) click(tab(c.previous), GUIStore::kTabId);
        TargetObjectVO target;
        target.setIds({kSword});
        if (c.goals) window.showQuestTarget(target);
        if (c.restock) window.setRestockItems(target);
        // The level already is 10, so the call changes no data and serves to make the window
        // choose its selection again.
        window.setLevel(10);  // a refresh
        EXPECT_EQ(window.getSelectedSubtype(), c.selected);
        ASSERT_TRUE(window.getTabs()->getSelectedItem());
        // The window's selected id and the tab list's selected item are separate state and must
        // name the same tab.
        EXPECT_EQ(window.getTabs()->getSelectedItem()->getTag(), c.selected);
    }
    // A click on another tab holds until the next refresh, which the goals take again.
    GUIStore& window = store();
    TargetObjectVO target;
    target.setIds({kSword});
    window.showQuestTarget(target);
    click(tab(kRings), GUIStore::kTabId);
    EXPECT_EQ(window.getSelectedSubtype(), kRings);
    EXPECT_EQ(shownOffers(), std::vector<int>{4});
    type("");
    window.setLevel(10);
    EXPECT_EQ(window.getSelectedSubtype(), -2);
    // No subtype collected: the selection stays.
    window.clearQuestTargets();
    click(tab(kRings), GUIStore::kTabId);
    // No title contains this text, so there is no first subtype to fall back to. The rings stay
    // selected with nothing in them, instead of the selection jumping elsewhere.
    type("нет такого");
    EXPECT_EQ(window.getSelectedSubtype(), kRings);
    EXPECT_TRUE(shownOffers().empty());
}

TEST_F(StoreWindowTest, SearchTextNarrowsTheTabsAndMovesALostSelectionToTheFirst) {
    GUIStore& window = openGlobal();
    click(tab(kRings), GUIStore::kTabId);
    // What the window keeps of a pass is the filter pass over its groups with its filters.
    const auto passed = [&window](const std::string& text) {
        GUIStore::OfferGroups out;
        GUIStore::filterOffers(text, window.getOffersBySubtype(), window.getClassFilter(), window.getMinLevel(),
                               window.getMaxLevel(), window.getQualityFilter(), window.isShowingAvailableOnly(), out);
        return idsOf(out);
    };
    const std::vector<int> everything = idsOf(window.getFilteredOffers());
    EXPECT_EQ(everything, passed(""));
    type("зел");
    // The text matches both "Зелье" and "Ящик зелий", which share the potions' tab. The selected
    // rings have no match left, so the selection moves to the potions and the tabs scroll back to
    // the start.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1, kPotions}));
    EXPECT_EQ(window.getSelectedSubtype(), kPotions);
    EXPECT_EQ(window.getTabs()->getScrollPosition(), 0);
    EXPECT_EQ(idsOf(window.getFilteredOffers()), passed("зел"));
    EXPECT_LT(idsOf(window.getFilteredOffers()).size(), everything.size());
    type("Зелье");
    EXPECT_EQ(window.getSelectedSubtype(), kPotions) << "a text that keeps the selection keeps it";
    // "Ящик зелий" contains "зел" but not "зелье", so the longer text drops the pack and keeps the
    // tab.
    EXPECT_EQ(shownOffers(), std::vector<int>{3});
    EXPECT_EQ(idsOf(window.getFilteredOffers()), passed("Зелье"));
}

TEST_F(StoreWindowTest, EveryTabShowsItsOffersInOfferOrderWhenFilteredBeforeItWasFirstShown) {
    // Potions and packs share quality, level and trend: price (higher first), then title
    // ("Зелье" before "Ящик зелий"), then the higher id decide.
    setOffers({offer(1, kGlobal, kSword), offer(2, kGlobal, kShield), offer(3, kGlobal, kPotion, {{"price", 30}}),
               offer(4, kGlobal, kRing), offer(8, kGlobal, kPotionPack, {{"price", 80}}),
               offer(20, kGlobal, kPotion, {{"price", 50}}), offer(21, kGlobal, kPotionPack, {{"price", 50}}),
               offer(22, kGlobal, kPotion, {{"price", 50}}), offer(23, kGlobal, kPotionPack, {{"price", 90}}),
               offer(24, kGlobal, kPotion, {{"price", 70}})});
    // By price 23 (90), 8 (80) and 24 (70) lead and 3 (30) ends. Among the three at 50, the two
    // potions precede the pack by title, and 22 precedes 20 by the higher id, giving 22, 20, 21.
    const std::vector<int> potions{23, 8, 24, 22, 20, 21, 3};
    GUIStore& window = openGlobal();
    ASSERT_EQ(window.getSelectedSubtype(), kShields);
    // "щ" keeps the shield and the packs; the potions' tab has not been shown yet.
    type("щ");
    ASSERT_EQ(window.getSelectedSubtype(), kShields);
    EXPECT_EQ(shownOffers(), std::vector<int>{2});
    click(tab(kPotions), GUIStore::kTabId);
    // The potions were filtered while another tab was shown, so this catches a group that is
    // sorted on display but filtered from unsorted offers. The prices run 90, 80, 50.
    EXPECT_EQ(shownOffers(), (std::vector<int>{23, 8, 21})) << "the packs that passed, in offer order";
    type("");
    EXPECT_EQ(shownOffers(), potions);
    // One group is wrapped so that idsOf can read it. Both the filtered and the unfiltered group
    // must carry the order, because the next search filters the latter again.
    EXPECT_EQ(idsOf(groups({{kPotions, window.getFilteredOffers().at(kPotions)}})), potions);
    EXPECT_EQ(idsOf(groups({{kPotions, window.getOffersBySubtype().at(kPotions)}})), potions);
    // The groups not shown are in offer order too when asked for, and so is every reopening.
    EXPECT_EQ(idsOf(groups({{kRings, window.getOffersBySubtype().at(kRings)}})), std::vector<int>{4});
    window.close();
    window.openNpc(kGlobal);
    flush();
    // Closing keeps a subtype selection, so the reopened window returns to the potions and not to
    // the first tab.
    EXPECT_EQ(window.getSelectedSubtype(), kPotions);
    EXPECT_EQ(shownOffers(), potions);
    type("Ящик");
    EXPECT_EQ(shownOffers(), (std::vector<int>{23, 8, 21}));
}

TEST_F(StoreWindowTest, GiftsTabClosesTheStoreAndOpensTheGiftsWindow) {
    GUIStore& window = openGlobal();
    // Remembered because the gifts tab acts as a button: the click must leave the selection as it
    // was, or the next opening would start on a tab without offers.
    const int before = window.getSelectedSubtype();
    click(tab(-4), GUIStore::kTabId);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.getSelectedSubtype(), before) << "never selected";
    bool shown = false;
    // The class, the operation and the whole argument string must match in a single call; matches
    // spread over several calls do not count.
    for (const WindowCall& call : callRecorder.calls())
        shown = shown || (call.cls == "GUIGiftsWindow" && call.op == "show" && call.args == ",false");
    EXPECT_TRUE(shown);
}

TEST_F(StoreWindowTest, FavouritesHintShowsOnlyForAnEmptyFavouritesTabLeftOfTheBasket) {
    GUIStore& window = openGlobal();
    click(tab(-1), GUIStore::kTabId);
    auto hint = window.getFavoritesHint();
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->isHidden());
    const int area = window.getCellsArea()->getInnerWidth();
    // A lambda, so that each check measures the hint where it is now, after the basket has moved
    // it. The tolerance of 1 below allows for rounding to whole pixels.
    const auto centre = [&] { return (hint->getLeft() + hint->getRight()) / 2.0; };
    EXPECT_NEAR(centre(), window.getCellsArea()->getPaddingLeft() + area / 2.0, 1.0);
    window.toggleBasket();
    // The basket takes its width from the right of the area. With an area of 800 and a basket of
    // 200, the centre moves from 400 to 300 past the padding.
    const int free = area - window.getCells()->getBasket()->getWidth();
    EXPECT_NEAR(centre(), window.getCellsArea()->getPaddingLeft() + free / 2.0, 1.0);
    // A liked offer that passes the filters: no hint.
    data().m_storeFavorites = {2};
    // The favourites were changed directly in the player's data, which does not tell the window,
    // so it has to be refreshed by hand.
    window.refreshGoods();
    EXPECT_TRUE(hint->isHidden());
    EXPECT_EQ(shownOffers(), std::vector<int>{2});
    click(tab(kRings), GUIStore::kTabId);
    EXPECT_TRUE(hint->isHidden());
}

// ---- another NPC's offers -------------------------------------------------------------------------

TEST_F(StoreWindowTest, AnotherNpcsOffersComeOnlyWithTheAnswerToTheLatestRequest) {
    data().m_storeSettings = object({{"hide", false}});  // the restricted offer shown too
    GUIStore& window = store();
    window.openNpc(kMerchant);
    flush();
    // Exactly one request per opening; the later checks count upwards from this number.
    ASSERT_EQ(sentWith("processStore").size(), 1u);
    const core::Amf asked = sentWith("processStore").back();
    std::vector<std::string> keys;
    for (const auto& [key, value] : asked.members()) keys.push_back(key);
    // Sorted, so the check does not depend on the order of the members. Comparing the full list
    // also proves that nothing else is sent.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"cmd", "npcId"}));
    EXPECT_EQ(asked.get("npcId").toInt(), kMerchant);
    // The static offers 6 and 7 are already in the table but must not show yet, because whether
    // the merchant sells them is for the server to say.
    EXPECT_TRUE(window.getTabIds().empty());
    // The number ties an answer to its request. 0 is kept for "no request awaited", so a request
    // under way must have another value.
    const int seq = window.getContentSeq();
    EXPECT_NE(seq, 0);
    // The answer carries a restriction and a key per offer, but no template or price. Those have
    // to come from the static offer with the same id, which is why id 99 cannot be completed.
    const auto answer = [&](int withSeq) {
        core::Amf items(core::AmfKind::Array);
        items["6"] = object({{"id", 6}, {"restricted", ""}, {"key", "k6"}});
        items["7"] = object({{"id", 7}, {"restricted", "Доступно с 5 уровня"}, {"key", "k7"}});
        items["99"] = object({{"id", 99}, {"key", "x"}});  // no static offer: dropped
        Model::getInstance()->post(BusEvent::kStoreItems, {{"seq", withSeq}, {"items", AmfLongMap<NpcItem>(items)}});
        flush();
    };
    // An answer to an earlier request must not fill the window with outdated offers.
    answer(seq - 1);
    EXPECT_TRUE(window.getOffersBySubtype().empty()) << "an older answer";
    Model::getInstance()->post(BusEvent::kStoreItems, {{"seq", std::string("x")}});
    flush();
    EXPECT_TRUE(window.getOffersBySubtype().empty()) << "parameters of other types";
    answer(seq);
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{kPotions, kSwords}));
    EXPECT_EQ(idsOf(window.getOffersBySubtype()), (std::vector<int>{6, 7}));
    EXPECT_EQ(window.getOffers().at(6).m_fields.getString(NpcItem::kKey), "k6");
    // The server's members are merged into the static offer. Offer 7 still shows although it is
    // restricted, since available-only is off.
    EXPECT_EQ(window.getOffers().at(7).m_fields.getString(NpcItem::kRestricted), "Доступно с 5 уровня");
    // A purchase result for its offer asks again; one for a global offer does not.
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 1}, {"count", 1}, {"result", true}});
    flush();
    EXPECT_EQ(sentWith("processStore").size(), 1u);
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 6}, {"count", 1}, {"result", true}});
    flush();
    ASSERT_EQ(sentWith("processStore").size(), 2u);
    // The repeated request is as plain as the first and does not list the offers already held.
    EXPECT_FALSE(sentWith("processStore").back().hasKey("npcItems"));
    // Reopened: empty at once; an answer after the close changes nothing.
    window.close();
    window.openNpc(kMerchant);
    flush();
    EXPECT_TRUE(window.getOffers().empty());
    // Taken while the window is open, so the answer below has the right number and is refused
    // because the window has closed, not for a mismatch.
    const int latest = window.getContentSeq();
    window.close();
    answer(latest);
    EXPECT_TRUE(window.getOffers().empty());
    // A refused request awaits nothing.
    sendResult = -1;
    window.openNpc(kMerchant);
    EXPECT_EQ(window.getContentSeq(), 0);
    // With no request awaited the stored number is 0 too, so a plain comparison would accept this
    // answer. It must be ignored nevertheless.
    answer(0);
    EXPECT_TRUE(window.getOffers().empty());
}

TEST_F(StoreWindowTest, LinkSwitchesGoodsWithoutOpeningAndModuleOpensAtTheSubtype) {
    GUIStore& window = store();
    window.selectNpcGoods(kGlobal, kRings, 0);
    EXPECT_FALSE(window.isOpen());
    data().m_storeSettings = object({{"hide", false}});
    // The window was built before the settings changed, so they have to be read again for every
    // offer to show.
    window.loadSettings();
    // The third argument narrows the goods to one kind: 10 + 3 = 13, which covers both the potion
    // and its pack. The subtype becomes the selected tab.
    window.setNpc(kGlobal, kPotions, 10 + kPotions, 0);
    flush();
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(window.getSelectedSubtype(), kPotions);
    EXPECT_EQ(shownOffers(), (std::vector<int>{8, 3})) << "the dearer first";
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1, kPotions})) << "only the kind's offers";
}

TEST_F(StoreWindowTest, AGlobalOfferBoughtToItsLimitLeavesAfterThePurchaseResult) {
    setOffers({offer(1, kGlobal, kSword, {{"npcItemGroupId", kLimitedGroup}}), offer(2, kGlobal, kShield)});
    GUIStore& window = openGlobal();
    EXPECT_EQ(idsOf(window.getOffersBySubtype()), (std::vector<int>{1, 2}));
    // The player's count must be updated before the result is posted, since the window regroups
    // its offers on that event and reads the count then. Offer 1 goes although available-only is
    // off: the limit applies when offers are collected, ahead of the filter.
    data().m_npcItemGroups[kLimitedGroup] = 2;
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 1}, {"count", 1}, {"result", true}});
    flush();
    EXPECT_EQ(idsOf(window.getOffersBySubtype()), (std::vector<int>{2}));
}

// ---- settings and closing -----------------------------------------------------------------------

TEST_F(StoreWindowTest, ClassesTogglesAndBasketSaveTheSettingsAndLoadingNeverSaves) {
    GUIStore& window = openGlobal();
    // Forgets what opening the window sent, so the counts below cover the three actions of this
    // test, each of which saves once.
    sent.clear();
    // The buttons are tagged with their class code, 0 standing for all classes.
    const auto classButton = [&](int code) {
        return std::dynamic_pointer_cast<GUIStoreFilter>(window.getClassRow()->findChildByTag(code));
    };
    click(classButton(2), GUIStore::kClassId);
    ASSERT_EQ(sentWith("storeCustomData").size(), 1u);
    EXPECT_EQ(sentWith("storeCustomData").back().get("key").toString(), "storeSettingsMobile");
    // The whole settings object is saved each time, not just the changed member, so hide and
    // basket are expected next to the new trend.
    const core::Amf saved = storedValue(sentWith("storeCustomData").back());
    EXPECT_EQ(saved.get("trend").toInt(), 2);
    EXPECT_FALSE(saved.get("hide").toBool());
    EXPECT_FALSE(saved.get("basket").toBool());
    // Class 2 keeps the shield, recommended to it, and the potions. Swords and rings have trend 1
    // and lose their tabs.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1, kShields, kPotions}));
    EXPECT_TRUE(classButton(2)->isSelected());
    EXPECT_FALSE(classButton(0)->isSelected());
    window.toggleBasket();
    EXPECT_TRUE(window.getCells()->isBasketShown());
    EXPECT_TRUE(storedValue(sentWith("storeCustomData").back()).get("basket").toBool());
    click(window.getAvailableButton(), GUIStore::kAvailableId);
    EXPECT_TRUE(storedValue(sentWith("storeCustomData").back()).get("hide").toBool());
    EXPECT_EQ(sentWith("storeCustomData").size(), 3u);

    // The cases share one window and depend on their order, since an absent hide or basket keeps
    // the earlier value. The first sets both to false; the second sets hide to true, which the
    // third and fourth inherit; the fourth sets basket to true. An absent trend, by contrast,
    // falls back to class 0.
    struct Case {
        const char* name;
        core::Amf saved;
        bool hide, basket;
        std::list<int> classes;
        int selectedButton;  // -1: none
    } cases[] = {
        {"trend 0", object({{"trend", 0}, {"hide", false}, {"basket", false}}), false, false, {0}, 0},
        {"no trend", object({{"hide", true}}), true, false, {0}, 0},
        {"a trend without a button", object({{"trend", 7}}), true, false, {7}, -1},
        {"absent hide and basket keep what was", object({{"trend", 1}, {"basket", true}}), true, true, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        data().m_storeSettings = c.saved;
        window.loadSettings();
        EXPECT_EQ(window.isShowingAvailableOnly(), c.hide);
        EXPECT_EQ(window.isBasketVisible(), c.basket);
        EXPECT_EQ(window.getClassFilter(), c.classes);
        for (int code : {0, 1, 2}) EXPECT_EQ(classButton(code)->isSelected(), code == c.selectedButton) << code;
        // Saving while loading would write the values back to the server they came from at every
        // load.
        EXPECT_TRUE(sentWith("storeCustomData").empty()) << "loading never saves";
    }
    // The trend without a button still filters.
    data().m_storeSettings = object({{"trend", 7}});
    window.loadSettings();
    // No template has or recommends trend 7, so every subtype tab goes and the pseudo-tabs stay.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1}));
}

TEST_F(StoreWindowTest, ClosingDropsRestockEmptiesTheBasketAndStopsListening) {
    GUIStore& window = openGlobal();
    TargetObjectVO restock;
    restock.setIds({kPotion});
    window.setRestockItems(restock);
    // The restock takes the selection as soon as it is set, which prepares the check that closing
    // moves it off the dropped tab.
    EXPECT_EQ(window.getSelectedSubtype(), -3);
    window.toggleBasket();
    Model::getInstance()->post(BusEvent::kStoreBasketChange, {{"npcItemId", 3}, {"count", 1}});
    flush();
    EXPECT_FALSE(window.getCells()->getBasket()->getEntries().empty());
    // Gives the field the keyboard, so the test can see that closing releases it.
    window.getSearchField()->attachWithIME();
    window.close();
    flush();
    EXPECT_TRUE(window.getRestockOffers().empty());
    // The selection must not outlive the tab it points to, or reopening would look for a restock
    // that no longer exists.
    EXPECT_NE(window.getSelectedSubtype(), -3);
    EXPECT_TRUE(window.getCells()->getBasket()->getEntries().empty());
    EXPECT_EQ(window.getCells()->getList()->getItemCount(), 0);
    EXPECT_EQ(window.getTabs()->getItemCount(), 0);
    EXPECT_FALSE(window.getSearchField()->isAttached());
    // 122 and 123 are no longer heard.
    data().m_npcItemGroups.clear();
    // Counted after the close. The purchase result posted next would make an open window collect
    // its offers again.
    const std::size_t groups = window.getOffersBySubtype().size();
    Model::getInstance()->post(BusEvent::kStorePurchased, {{"npcItemId", 1}, {"count", 1}, {"result", true}});
    flush();
    EXPECT_EQ(window.getOffersBySubtype().size(), groups);
    // Reopened, the rest is kept.
    window.openNpc(kGlobal);
    // The subtypes and favourites are back, while -3 is gone for good until a new restock is set.
    EXPECT_EQ(window.getTabIds(), (std::vector<int>{-4, -1, kShields, kPotions, kRings, kSwords}));
}

// ---- the tab and the toggle ---------------------------------------------------------------------

TEST_F(StoreWindowTest, TabShowsOneBackgroundTintsBothWhilePressedAndTogglesWrapClassTexts) {
    ItemSubType subtype(object({{"id", 12}, {"title", "Кольца"}, {"bigPicture", "test_white.png"}}));
    GUIStoreItemSubType tabWidget(subtype, 400);
    EXPECT_EQ(tabWidget.getTag(), 12);
    EXPECT_EQ(tabWidget.getName(), "store_tab_12");
    ASSERT_TRUE(tabWidget.getNormalBackground() && tabWidget.getSelectedBackground());
    // The height follows the background picture's borders; the constructor is given the width
    // alone.
    EXPECT_EQ(tabWidget.getHeight(), tabWidget.getNormalBackground()->getBordersHeight());
    EXPECT_FALSE(tabWidget.getSelectedBackground()->isVisible());
    tabWidget.setSelected(true);
    // Selecting twice is deliberate: the call sets a state and must not toggle it.
    tabWidget.setSelected(true);
    EXPECT_TRUE(tabWidget.getSelectedBackground()->isVisible());
    EXPECT_FALSE(tabWidget.getNormalBackground()->isVisible());
    tabWidget.setPressed(true);
    // The hidden background is tinted too, so a selection change during a press shows the right
    // shade at once.
    for (const auto& background : {tabWidget.getNormalBackground(), tabWidget.getSelectedBackground()}) {
        EXPECT_EQ(background->getColor().r, 192);
        EXPECT_EQ(background->getColor().g, 192);
    }
    tabWidget.setPressed(false);
    EXPECT_EQ(tabWidget.getNormalBackground()->getColor().r, 255);
    EXPECT_EQ(tabWidget.getTitleLabel()->getStoredText(), "Кольца");
    // The title ends 14 scaled units before the right edge whatever its length, within a pixel of
    // rounding.
    EXPECT_NEAR(tabWidget.getTitleLabel()->getRight(), tabWidget.getWidth() - Gui::Units::S(14.f), 1.0);
    EXPECT_LE(tabWidget.getPicture()->getX(), static_cast<int>(Gui::Units::S(8.f)) + 1);

    GUIStoreFilter all("Все\nклассы", nullptr, GUIStore::kClassId, 0);
    GUIStoreFilter one("Все", nullptr, GUIStore::kClassId, 0);
    // The width is fixed and does not grow with the text, so a class name with two words relies on
    // its line break.
    EXPECT_EQ(all.getWidth(), static_cast<int>(Gui::Units::S(200.f)));
    EXPECT_GT(all.getLabel()->getHeight(), one.getLabel()->getHeight()) << "two lines against one";
    all.setSelected(true);
    // Decoration 1 is the selected look and 0 the normal one; exactly one of the two may be
    // visible.
    EXPECT_TRUE(all.getDecoration(1)->isVisible());
    EXPECT_FALSE(all.getDecoration(0)->isVisible());
}

}  // namespace
}  // namespace qm::test
