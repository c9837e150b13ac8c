// The rank, title and reputation-rank popups: the content of each kind with and without items,
// the links, the reputation title's colours, the header's fit, a second step while open, a
// missing record, the opening held during a fight, and the red mark over items out of reach.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/expr/ExpressionTree.h"
#include "core/thread/MainThreadQueue.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/NameKeyedRecords.h"
#include "core/events/EventParams.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/quests/UpgradeRank2Window.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "modules/quests/UpgradeReputationRankWindow.h"
#include "modules/spellbook/collections/tests/CollectionsTestSupport.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/TestAtlas.h"
#include "records/ItemRecords.h"
#include "records/ReputationRanks.h"

namespace qm::test {
namespace {

using Modules::Upgrade::WindowBase;

// This title needs more than one line between the icon and the button; the wrapping test depends
// on that, so a short text here would leave isTitleWrapped() false.
constexpr const char* kLongTitle =
    "Неустрашимый хранитель северных перевалов и защитник всех караванных путей от моря до гор";

// Each test starts from records in which no rank, title or reputation rank grants an item. The
// setters replace a whole table, and a popup reads the records when show() is called, so a test
// changes the data first and shows the step afterwards.
class UpgradePopupTest : public CollectionsTest {
protected:
    void SetUp() override {
        CollectionsTest::SetUp();
        AmfLongMap<ItemKind> kinds;
        kinds[1] = ItemKind(object({{"id", 1}, {"title", "Части"}, {"subtypeId", 1}}));
        // An item reaches its block through two links: template to kind, then kind to group. Item
        // 201 is of kind 5, which names group 7, "Оружие"; item 203 is of kind 6, which names
        // group 3, "Защита".
        kinds[5] = ItemKind(object({{"id", 5}, {"title", "Мечи"}, {"groupId", 7}}));
        kinds[6] = ItemKind(object({{"id", 6}, {"title", "Щиты"}, {"groupId", 3}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemTpl> tpls;
        for (int id : {201, 202}) tpls[id] = kindTpl(id, 5);
        for (int id : {203, 204}) tpls[id] = kindTpl(id, 6);
        tpls[205] = kindTpl(205, 99);  // a kind without a record
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<ItemGroup> groups;
        // Group 7 comes first by "order": the blocks still follow the group ids.
        groups[3] = ItemGroup(object({{"id", 3}, {"title", "Защита"}, {"order", 9}}));
        groups[7] = ItemGroup(object({{"id", 7}, {"title", "Оружие"}, {"order", 1}}));
        store(&World::setItemGroups, std::move(groups));
        setRanks("Воин", object({}));
        AmfMap<Url> pages;
        // The title popup finds its help page by the code "ranks2", so this one row decides
        // whether its details button is shown.
        pages["ranks2"] = Url(object({{"id", 3}, {"code", "ranks2"}, {"title", "Справка"}, {"url", "/help/ranks2"}}));
        store(&World::setUrls, std::move(pages));
        AmfLongMap<Reputation> reputations;
        reputations[1] = Reputation(object({{"id", 1}, {"title", "Гильдия торговцев"}, {"infoUrl", "/wiki/rep/1"}}));
        store(&World::setReputations, std::move(reputations));
        AmfLongMap<Quality> qualities;
        // The colour is stored in lower case on purpose for the checks: the title markup is
        // expected to carry it as #A335EE.
        qualities[4] = Quality(object({{"id", 4}, {"color", "#a335ee"}}));
        store(&World::setQualities, std::move(qualities));
        setReputationRank(1, 4, object({}));
        // Addresses are recorded instead of being opened. The lambda keeps a pointer to this
        // fixture, so it must be removed before the fixture is gone.
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        CommandSender::getInstance()->setSession(
            SessionDescriptor::fromReply(object({{"game_domain", "h"}, {"info_domain", "https://site"}})));
    }
    // The opener and the session belong to objects that outlive the test, so both are cleared
    // here; otherwise the next test would start with them, and the opener would point to a dead
    // fixture.
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        CommandSender::getInstance()->setSession(nullptr);
        CollectionsTest::TearDown();
    }

    // Templates differ only in id and kind, so grouping depends on the kind alone. The plain white
    // picture lets the colour test compare exact pixels.
    static ItemTpl kindTpl(int id, int kind) {
        return ItemTpl(object({{"id", id}, {"title", "Вещь"}, {"picture", "test_white.png"}, {"kindId", kind}}));
    }
    // Fills both rank tables with the same items. The given title goes to rank 2, while rank 3 is
    // "Ветеран" whatever is passed, which lets a test tell the two steps apart by their text.
    void setRanks(const std::string& title, const core::Amf& items) {
        AmfLongMap<Rank> ranks;
        for (int id : {2, 3})
            ranks[id] = Rank(object({{"id", id},
                                     {"title", id == 2 ? title : std::string("Ветеран")},
                                     {"bigIcon", "test_white.png"},
                                     {"items", items},
                                     {"infoUrl", "ranks/" + std::to_string(id)}}));
        store(&World::setRanks, std::move(ranks));
        AmfLongMap<Rank2> ranks2;
        // The default "Воин" turns into "Герой" here, and any other title is used as given. The
        // address "not/this" would show up in the recorded links if the popup took its page from
        // the record.
        ranks2[2] = Rank2(object({{"id", 2},
                                  {"title", title == "Воин" ? std::string("Герой") : title},
                                  {"bigIcon", "test_white.png"},
                                  {"items", items},
                                  {"infoUrl", "not/this"}}));
        store(&World::setRanks2, std::move(ranks2));
    }
    // Leaves 13 as the only reputation rank. The reputation and quality ids are not checked here,
    // so a test can pass ids without a record to see what the popup falls back to.
    void setReputationRank(int reputation, int quality, const core::Amf& items) {
        core::Amf rank = object({{"id", 13},
                                 {"title", "Мастер торга"},
                                 {"reputationId", reputation},
                                 {"quality", quality},
                                 {"items", items}});
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(object({{"13", rank}})));
    }
    // Attaches the window to the gui without giving it a step. Tests that need it closed
    // beforehand call close() themselves.
    template <class W>
    std::shared_ptr<W> popup() {
        auto window = make<W>(false);
        gui->addChild(window);
        return window;
    }
    /// Shows the step of each kind: rank 2, title 2, reputation rank 13.
    std::vector<std::shared_ptr<WindowBase>> showAll() {
        // The order rank, title, reputation rank matters to the callers: expected texts, expected
        // links and the icon checks are all matched to it by position.
        auto rank = popup<Modules::Upgrade::Rank::Window>();
        auto rank2 = popup<Modules::Upgrade::Rank2::Window>();
        auto rep = popup<Modules::Upgrade::ReputationRank::Window>();
        rank->show(2);
        rank2->show(2);
        rep->show(13);
        return {rank, rank2, rep};
    }
    // Returns an empty string if the first child is not a label, so a changed layout shows up as a
    // failed text comparison and not as a crash.
    static std::string noItemsText(const WindowBase& window) {
        auto label = std::dynamic_pointer_cast<GUILabel>(window.getNoItemsLine()->getChildAt(0));
        return label ? label->getText() : std::string();
    }
    static std::string blockTitle(const GUIListPanel& list, int index) {
        // The block holds its cells, then the caption row with the title.
        auto block = std::dynamic_pointer_cast<GUIFrame>(list.getItemAt(index));
        // Every step down the tree is a checked cast, and the first that fails makes the result
        // empty. The index is the list's own, which need not follow the order on the screen.
        auto caption = block ? std::dynamic_pointer_cast<GUIFrame>(block->getChildAt(1)) : nullptr;
        auto label = caption ? std::dynamic_pointer_cast<GUILabel>(caption->getChildAt(0)) : nullptr;
        return label ? label->getText() : std::string();
    }
    // The queue is drained after the event so that work the click handler has put off to the main
    // thread is done before the test looks at the result.
    void click(const std::shared_ptr<GUIWidget>& widget) {
        widget->onWidgetEvent(widget.get(), 0, GUIWidget::kUiClicked, {});
        MainThreadQueue::getInstance()->drain();
    }

    // Addresses in the order they were opened.
    std::vector<std::string> urls;
};

TEST_F(UpgradePopupTest, WithoutItemsEachKindSaysSoUnderItsHeader) {
    const char* const texts[] = {"Звание не даёт доступ к новым предметам", "Титул не дает доступ к новым предметам",
                                 "Ступень не даёт доступ к новым предметам"};
    const auto windows = showAll();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        const WindowBase& w = *windows[i];
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(w.getName(), "upgradeWindow");
        // This has to stop the test on failure, since the rows read below are parts of the
        // content.
        ASSERT_TRUE(w.getContent());
        EXPECT_TRUE(w.getHeaderRow()->isVisible());
        EXPECT_TRUE(w.getNoItemsLine()->isVisible());
        EXPECT_EQ(noItemsText(w), texts[i]);
        EXPECT_TRUE(w.getContinueButton()->isVisible());
        EXPECT_FALSE(w.getCaption()->isVisible());
        EXPECT_FALSE(w.getItemList()->isVisible());
        // Header row, caption, list, no-items line and button, top to bottom.
        EXPECT_GT(w.getHeaderRow()->getY(), w.getNoItemsLine()->getY());
        // y grows upwards, so a row lower on the screen has the smaller value.
        EXPECT_GT(w.getNoItemsLine()->getY(), w.getContinueButton()->getY());
        // The ribbon and the picture stand above the content.
        EXPECT_GT(w.getPicture()->getY(), w.getHeaderRow()->getY());
    }
    // The reputation popup has no icon.
    EXPECT_TRUE(windows[0]->getIcon());
    EXPECT_TRUE(windows[1]->getIcon());
    EXPECT_FALSE(windows[2]->getIcon());
}

TEST_F(UpgradePopupTest, ItemsComeInBlocksByGroupIdAndMissingOnesAreLeftOut) {
    // Items 201 and 202 share group 7 and 203 is in group 3, which makes two blocks. 205 drops out
    // because its kind 99 has no record, and 999 because it has no template.
    setRanks("Воин", object({{"201", 1}, {"203", 1}, {"202", 1}, {"205", 1}, {"999", 1}}));
    setReputationRank(1, 4, object({{"204", 1}, {"201", 1}}));
    const auto windows = showAll();
    for (const auto& w : windows) {
        SCOPED_TRACE(w->getClassName());
        EXPECT_TRUE(w->getCaption()->isVisible());
        EXPECT_FALSE(w->getNoItemsLine()->isVisible());
        ASSERT_TRUE(w->getItemList()->isVisible());
        // Stops here on a wrong count, because the lines below reach for items 0 and 1.
        ASSERT_EQ(w->getItemList()->getItemCount(), 2);
        // The list stacks its items downwards from the first: group 3's block on top.
        EXPECT_EQ(blockTitle(*w->getItemList(), 1), "Защита");
        EXPECT_EQ(blockTitle(*w->getItemList(), 0), "Оружие");
        // The list index runs against the screen order: item 1 is group 3's block with the greater
        // y, item 0 is group 7's block below it.
        EXPECT_GT(w->getItemList()->getItemAt(1)->getY(), w->getItemList()->getItemAt(0)->getY());
    }
    // Every item left out: the caption and an empty list all the same.
    setRanks("Воин", object({{"205", 1}, {"999", 1}}));
    auto rank = popup<Modules::Upgrade::Rank::Window>();
    rank->show(2);
    EXPECT_TRUE(rank->getCaption()->isVisible());
    EXPECT_TRUE(rank->getItemList()->isVisible());
    EXPECT_EQ(rank->getItemList()->getItemCount(), 0);
    // The no-items line depends on the record's own item map being empty, not on how many blocks
    // were built. Here the map has two entries and yields no block, so the line stays hidden.
    EXPECT_FALSE(rank->getNoItemsLine()->isVisible());
}

TEST_F(UpgradePopupTest, DetailsOpenTheKindsPageAndContinueCloses) {
    const auto windows = showAll();
    // All three are clicked before the comparison, so the list below also checks that each click
    // opens exactly one page.
    for (const auto& w : windows) click(w->getDetailsButton());
    // The title's page comes from "urls" "ranks2", not from its record.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://site/ranks/2", "https://site/help/ranks2",
                                              "https://site/wiki/rep/1"}));
    for (const auto& w : windows) {
        click(w->getContinueButton());
        EXPECT_FALSE(w->isOpen());
    }
    // No page: "Подробнее" is hidden.
    store(&World::setUrls, AmfMap<Url>());
    // With the "urls" table empty, the title popup does not fall back to its record's "not/this".
    // The step still opens; only the button goes.
    auto rank2 = popup<Modules::Upgrade::Rank2::Window>();
    rank2->show(2);
    EXPECT_TRUE(rank2->isOpen());
    EXPECT_FALSE(rank2->getDetailsButton()->isVisible());
}

TEST_F(UpgradePopupTest, TheReputationTitleShowsBothNamesInTheQualitysColour) {
    auto rep = popup<Modules::Upgrade::ReputationRank::Window>();
    rep->show(13);
    // The title widget differs by kind: a rich text view here, because two parts have their own
    // colour, and a plain label in the rank popup.
    auto view = std::dynamic_pointer_cast<GUIRichTextView>(rep->getTitleWidget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getText(), "Вы заслужили {sys Мастер торга, #A335EE} в репутации {sys Гильдия торговцев, #A335EE}");
    // A missing quality and reputation: black and an empty reputation title, no page.
    setReputationRank(8, 6, object({}));
    rep->show(13);
    // The widget is fetched again because another show() replaces the content it belongs to.
    view = std::dynamic_pointer_cast<GUIRichTextView>(rep->getTitleWidget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getText(), "Вы заслужили {sys Мастер торга, #000000} в репутации {sys , #000000}");
    // Both colours must be six upper-case hex digits, so black is padded to 000000 and not
    // shortened to 0.
    EXPECT_TRUE(std::regex_search(view->getText(), std::regex("#[0-9A-F]{6}\\}.*#[0-9A-F]{6}\\}")));
    EXPECT_FALSE(rep->getDetailsButton()->isVisible());
}

TEST_F(UpgradePopupTest, AShortTitleCentresWithIconAndButtonALongOneWraps) {
    auto rank = popup<Modules::Upgrade::Rank::Window>();
    rank->show(2);
    const GUIFrame* row = rank->getHeaderRow().get();
    EXPECT_FALSE(rank->isTitleWrapped());
    // Icon, title and button as one group: equal margins left and right of the group.
    const int left = rank->getIcon()->getX() - row->getPaddingLeft();
    // Both margins are measured from the padding inwards. In a row 600 wide with padding 10, an
    // icon at 150 gives 140 on the left; a button at 400 that is 50 wide gives 600 - 10 - 450 =
    // 140 on the right.
    const int right = row->getWidth() - row->getPaddingRight() -
                      (rank->getDetailsButton()->getX() + rank->getDetailsButton()->getWidth());
    EXPECT_GT(left, S(60.f));
    EXPECT_NEAR(left, right, 2);
    // A short title's column shrinks to its text; without that the group could not be centred as
    // one.
    EXPECT_EQ(rank->getTitleColumn()->getWidth(), rank->getTitleWidget()->getWidth());

    setRanks(kLongTitle, object({}));
    rank->show(2);
    EXPECT_TRUE(rank->isTitleWrapped());
    // The pointer is raw and the second show() has rebuilt the header row, so it must be taken
    // again before use.
    row = rank->getHeaderRow().get();
    // What is left for the title after icon, button and the two gaps beside it. With an inner
    // width of 600, an icon of 80, a button of 120 and gaps of 10, that is 380.
    const int spare = row->getInnerWidth() - rank->getIcon()->getWidth() - rank->getDetailsButton()->getWidth() -
                      2 * S(10.f);
    EXPECT_EQ(rank->getHeaderRow()->getChildAt(1)->getWidth(), spare);
    auto label = std::dynamic_pointer_cast<GUILabel>(rank->getTitleWidget());
    ASSERT_TRUE(label);
    // The column takes the whole spare width, but the wrapped text may end up narrower, hence only
    // an upper bound.
    EXPECT_LE(label->getWidth(), spare);
    EXPECT_GT(label->getHeight(), S(40.f));  // more than one line
    // The wrapped title stays between icon and button.
    EXPECT_GE(rank->getTitleColumn()->getX(), rank->getIcon()->getX() + rank->getIcon()->getWidth());
    EXPECT_LE(rank->getTitleColumn()->getX() + rank->getTitleColumn()->getWidth(), rank->getDetailsButton()->getX());
}

TEST_F(UpgradePopupTest, ASecondStepReplacesTheContentAndAMissingOneOpensNothing) {
    auto rank = popup<Modules::Upgrade::Rank::Window>();
    rank->show(2);
    // The second step comes without a close() in between, so the open window itself has to swap
    // its content.
    rank->show(3);
    EXPECT_TRUE(rank->isOpen());
    auto label = std::dynamic_pointer_cast<GUILabel>(rank->getTitleWidget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Ветеран");
    // One content frame in the window.
    int contents = 0;
    for (const auto& child : rank->getChildren()) contents += child == rank->getContent();
    EXPECT_EQ(contents, 1);

    for (const auto& w : std::vector<std::shared_ptr<WindowBase>>{popup<Modules::Upgrade::Rank::Window>(),
                                                                  popup<Modules::Upgrade::Rank2::Window>(),
                                                                  popup<Modules::Upgrade::ReputationRank::Window>()}) {
        SCOPED_TRACE(w->getClassName());
        // Closed first, so that isOpen() below tells what show(40) did and not how the window
        // began.
        w->close();
        // show() is reached through the concrete window types, so each cast tries one of them and
        // the others give null. No table holds a record 40.
        if (auto* r = dynamic_cast<Modules::Upgrade::Rank::Window*>(w.get())) r->show(40);
        if (auto* r = dynamic_cast<Modules::Upgrade::Rank2::Window*>(w.get())) r->show(40);
        if (auto* r = dynamic_cast<Modules::Upgrade::ReputationRank::Window*>(w.get())) r->show(40);
        EXPECT_FALSE(w->isOpen());
        // A missing record is noticed before anything is built, so not even a hidden content frame
        // is left.
        EXPECT_FALSE(w->getContent());
    }
}

TEST_F(UpgradePopupTest, DuringAFightThePopupOpensWhenTheFightScreenIsLeft) {
    auto rank = popup<Modules::Upgrade::Rank::Window>();
    rank->close();
    // State 5 is the fight screen for this test and state 4 is a screen outside it.
    gui->setState(5);
    flush();
    // Two steps arrive while the opening is held. They are not queued up as two popups: the later
    // one, rank 3, is what must appear.
    rank->show(2);
    rank->show(3);
    EXPECT_FALSE(rank->isOpen());
    // Only the opening waits; the content is already built during the fight.
    ASSERT_TRUE(rank->getContent());
    gui->setState(4);
    flush();
    EXPECT_TRUE(rank->isOpen());
    auto label = std::dynamic_pointer_cast<GUILabel>(rank->getTitleWidget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Ветеран");
}

TEST_F(UpgradePopupTest, ItemsOutOfReachAreMarkedRed) {
    // Offer 1 of the global store sells 201; 202 is refused by its buy condition.
    setOffers({{201, 10, kGame, 0}, {202, 10, kGame, 0}});
    // The condition is a function call written as data: "func" names the function, and "a.0" and
    // "a.1" are its arguments in order.
    core::Amf refused = object({{"func", "cond.err"}});
    refused["a.0"] = 0;
    refused["a.1"] = "Рано";
    // The offers are changed in a copy and stored again as a whole table. Offer 2 is the second
    // one passed above, the one for item 202.
    AmfLongMap<NpcItem> offers = world->getNpcItems();
    offers[2].m_fields[NpcItem::kCondBuy] = core::FieldValue(ExpressionTree(refused));
    store(&World::setNpcItems, std::move(offers));
    // The index is rebuilt after the store, since it was made from the offers that have just been
    // replaced.
    world->indexNpcItems();

    // The list stands alone, without a popup, so this checks addItemBlock() directly.
    auto list = GUIListPanel::create(false, false);
    list->setSize(400, 300);
    ASSERT_TRUE(Gui::Item::addItemBlock(list, {201, 202, 999}, "Оружие"));
    auto block = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(0));
    ASSERT_TRUE(block);
    auto grid = std::dynamic_pointer_cast<GUIFrame>(block->getChildAt(0));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->getChildCount(), 2);  // 999 has no template
    auto* open = dynamic_cast<GUICell*>(grid->getChildAt(0).get());
    auto* refusedCell = dynamic_cast<GUICell*>(grid->getChildAt(1).get());
    ASSERT_TRUE(open && refusedCell);
    EXPECT_FALSE(open->getOverlay());
    ASSERT_TRUE(refusedCell->getOverlay());
    // Drawn red over the white picture; the buyable cell shows its picture as it is.
    render(*block, block->getWidth(), block->getHeight());
    // Adds up the offsets from the rendered block down to the cell's middle. A grid at (10, 20)
    // with a 40 by 40 cell at (50, 0) is read at (80, 40).
    const auto centre = [&](GUICell* cell) {
        return at(grid->getX() + cell->getX() + cell->getWidth() / 2, grid->getY() + cell->getY() + cell->getHeight() / 2);
    };
    EXPECT_EQ(centre(refusedCell), rgb(255, 0, 0));
    EXPECT_EQ(centre(open), rgb(255, 255, 255));
}

TEST_F(UpgradePopupTest, TheRibbonAndThePictureStandAboveTheHeaderRowCentredOnTheContent) {
    // The locale pictures as generated, in a small atlas of their own.
    const std::string folder = world->getLocalePath("gui/rankUp.png").substr(
        0, world->getLocalePath("gui/rankUp.png").size() - std::string("gui/rankUp.png").size());
    // The folder is the locale path without its file part: "x/gui/rankUp.png" gives "x/". The
    // frames are loaded before the windows are made, as the checks below need pictures with a real
    // size.
    ASSERT_TRUE(qm::test::loadLocaleFrames(folder, "upgrade_locale_test.png"));

    // The window rectangle of a widget: left, bottom, right, top.
    const auto box = [](GUIWidget& w) {
        // The widgets have different parents, so their corners are compared in window coordinates.
        const cocos2d::CCPoint a = w.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
        const cocos2d::CCPoint b =
            w.nodeToWorld(cocos2d::CCPoint(static_cast<float>(w.getWidth()), static_cast<float>(w.getHeight())));
        return std::array<float, 4>{a.x, a.y, b.x, b.y};
    };
    const auto windows = showAll();
    for (const auto& w : windows) {
        SCOPED_TRACE(w->getClassName());
        // A picture or ribbon without height could meet the position checks below without being
        // visible at all.
        ASSERT_GT(w->getPicture()->getHeight(), 0);
        ASSERT_GT(w->getRibbon()->getHeight(), 0);
        const auto header = box(*w->getHeaderRow());
        const auto title = box(*w->getTitleWidget());
        const auto content = box(*w->getContent());
        const auto ribbon = box(*w->getRibbon());
        const auto picture = box(*w->getPicture());
        // Nothing of the header row, the title above all, lies under the ribbon or the picture.
        EXPECT_GE(ribbon[1], header[3]);
        // Index 1 is a bottom edge and index 3 a top edge, so this asks that the picture begins no
        // lower than where the header row ends.
        EXPECT_GE(picture[1], header[3]);
        EXPECT_GE(ribbon[1], title[3]);
        // Both centred on the content, the picture on the ribbon.
        EXPECT_NEAR((ribbon[0] + ribbon[2]) / 2, (content[0] + content[2]) / 2, 1.f);
        EXPECT_NEAR((picture[0] + picture[2]) / 2, (content[0] + content[2]) / 2, 1.f);
        EXPECT_GE(picture[1], ribbon[1]);
        // Together with the line above it keeps the picture's whole height within the ribbon's.
        EXPECT_LE(picture[3], ribbon[3]);
        // The ribbon stands on the header row: the content's top padding is all that parts them.
        EXPECT_LE(ribbon[1] - header[3], 2.f);
    }
}

}  // namespace
}  // namespace qm::test
