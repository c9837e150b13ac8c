// The reputation browser and window: the rank rows of a value, the details of a rank (status
// text and progress), collapsing and the "Подробнее" button, rebuilding and restoring the place,
// the reward cells, the listed reputations, closing and reopening, the help click and the
// refresh of a frame after data changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/ExpandList.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/professions/reputations/ReputationFrame.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "modules/professions/reputations/ReputationInfo.h"
#include "modules/professions/reputations/ReputationItem.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "modules/professions/tests/ProfessionsTestSupport.h"
#include "modules/quests/TutorialManager.h"
#include "records/ReputationRanks.h"
#include "user/ClanVO.h"

namespace qm::test {
namespace {

namespace Rep = Gui::Reputations;

// Adds five reputations and their ranks to the base data and drives the browser's frame directly,
// without a window. The trade guild carries most cases: three ranks, rewards and a link.
class ReputationBrowserTest : public ProfessionsTest {
protected:
    // The orders stored below are 2, 1, 0, 3 and 4, so a list by id would begin with Trade and a
    // list by order begins with Guard.
    static constexpr int kTrade = 70, kGuard = 71, kSecret = 72, kClan = 73, kOpenClan = 74;
    // Thresholds 100, 500 and 2000. The percentages expected in the tests are computed from these.
    static constexpr int kFirst = 701, kSecond = 702, kThird = 703;
    // Crown and shield are of kind 2, which has a group; the loose item is of kind 1, which has
    // none.
    static constexpr int kCrown = 801, kShield = 802, kLoose = 803;

    void SetUp() override {
        // Has to run first: the item templates and kinds stored below start as copies of the
        // tables it fills.
        ProfessionsTest::SetUp();
        AmfLongMap<Reputation> reputations;
        // The only reputation with an infoUrl, and so the one used to test the details button.
        reputations[kTrade] = Reputation(object({{"id", kTrade}, {"title", "Торговцы"}, {"attr", "repTrade"},
                                                 {"order", 2}, {"infoUrl", "/wiki/trade"},
                                                 {"description", "Гильдия торговцев."}}));
        reputations[kGuard] =
            Reputation(object({{"id", kGuard}, {"title", "Стража"}, {"attr", "repGuard"}, {"order", 1}}));
        // Order 0 would put it at the very top, so listing it by mistake could not go unnoticed.
        reputations[kSecret] = Reputation(
            object({{"id", kSecret}, {"title", "Тайное"}, {"attr", "repSecret"}, {"order", 0}, {"notRep", true}}));
        reputations[kClan] = Reputation(object({{"id", kClan}, {"title", "Клан"}, {"attr", "clanRep"}, {"order", 3},
                                                {"notRep", true}, {"isClanReputation", true}}));
        reputations[kOpenClan] = Reputation(object({{"id", kOpenClan}, {"title", "Союз"}, {"attr", "unionRep"},
                                                    {"order", 4}, {"isClanReputation", true}}));
        store(&World::setReputations, std::move(reputations));
        // The trade guild's ranks are written as 703, 701, 702, so the order of the rows can't
        // simply follow the order of writing. Rank 703 also has a reward slot holding 0. The union
        // gets no rank at all, which leaves it without a row in the browser.
        core::Amf ranks = object({
            {"703", rank(kThird, kTrade, 2000, "Мастер", object({{"1", kCrown}, {"2", 0}, {"3", kLoose}}))},
            {"701", rank(kFirst, kTrade, 100, "Знакомый", object({{"1", kShield}}))},
            {"702", rank(kSecond, kTrade, 500, "Партнёр", object({}))},
            {"711", rank(711, kGuard, 50, "Дозорный", object({}))},
            {"712", rank(712, kGuard, 400, "Страж", object({}))},
            {"721", rank(721, kSecret, 1, "Посвящённый", object({}))},
            {"731", rank(731, kClan, 10, "Слава", object({}))},
        });
        store(&World::setReputationRanks, ReputationRanks::readFromAmf(ranks));
        // The table is stored as a whole, so the base fixture's items are copied and the new ones
        // added; starting from an empty map would lose the recipes' items.
        AmfLongMap<ItemTpl> tpls = world->getItemTpls();
        tpls[kCrown] = ItemTpl(object({{"id", kCrown}, {"title", "Венец"}, {"kindId", 2}, {"picture", "test_white.png"}}));
        tpls[kShield] = ItemTpl(object({{"id", kShield}, {"title", "Щит"}, {"kindId", 2}, {"picture", "test_white.png"}}));
        tpls[kLoose] = ItemTpl(object({{"id", kLoose}, {"title", "Без группы"}, {"kindId", 1}, {"picture", "test_white.png"}}));
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<ItemKind> kinds = world->getItemKinds();
        kinds[2] = ItemKind(object({{"id", 2}, {"title", "Доспехи"}, {"groupId", 5}}));
        store(&World::setItemKinds, std::move(kinds));
        AmfLongMap<ItemGroup> groups;
        groups[5] = ItemGroup(object({{"id", 5}, {"title", "Снаряжение"}, {"order", 1}}));
        store(&World::setItemGroups, std::move(groups));
        flush();
    }
    void TearDown() override {
        // The base TearDown doesn't touch the attributes. Values left here would give the next
        // test a reputation it never set.
        user()->getData().m_attrs.clear();
        ProfessionsTest::TearDown();
    }

    // `items` maps a slot number to an item template id, with 0 for a slot that yields no reward.
    // Quality is 1 for each rank made here.
    static core::Amf rank(int id, int reputation, int threshold, const char* title, core::Amf items) {
        return object({{"id", id}, {"title", title}, {"attrValue", threshold}, {"quality", 1},
                       {"reputationId", reputation}, {"items", items}});
    }
    // `attr` must be the reputation's own attribute name, such as "repTrade". No event is posted,
    // so set the value before building a frame, or have the frame rebuilt.
    static void setValue(const std::string& attr, int value) { user()->getData().m_attrs[attr] = value; }

    // Guard and Trade are passed already in display order, as the frame is given its list and
    // doesn't collect one. A null owner stands for a frame without a window, hence without title
    // buttons; a small height makes the details scroll.
    std::shared_ptr<Rep::Frame> makeFrame(GUIWindow2* owner = nullptr, Rep::Frame::Selection selection = {},
                                          int height = 700) {
        auto frame = std::make_shared<Rep::Frame>(
            owner, std::vector<const Reputation*>{world->getReputation(kGuard), world->getReputation(kTrade)}, 1400,
            height, true,
            [](int width, int height) {
                // The frame gets a factory and asks it for the details panel in the size it has
                // worked out. The panel is initialised here, before it is handed over as InfoBase.
                auto info = std::make_shared<Rep::Info>(width, height, true);
                info->init();
                return std::static_pointer_cast<Rep::InfoBase>(info);
            },
            nullptr, nullptr, selection);
        frame->init();
        return frame;
    }
    // Reads the rows from top to bottom. Items whose content isn't a rank row fail the cast and
    // are left out.
    static std::vector<int> percents(const Gui::Expand::GroupItem::Frame& group) {
        std::vector<int> out;
        for (int i = 0; i < group.getItemCount(); ++i)
            if (auto row = std::dynamic_pointer_cast<Rep::List::Item>(group.getItemAt(i)->getContent()))
                out.push_back(row->getPercent());
        return out;
    }
    // Gives nullptr when no row shows the rank. The tests expand the group first, since a group
    // that was never expanded may have no rows yet.
    static std::shared_ptr<Gui::Expand::Item::Frame> rankRow(const Gui::Expand::GroupItem::Frame& group, int rankId) {
        for (int i = 0; i < group.getItemCount(); ++i) {
            auto row = std::dynamic_pointer_cast<Rep::List::Item>(group.getItemAt(i)->getContent());
            if (row && row->getRank()->m_fields.getInt(0) == rankId) return group.getItemAt(i);
        }
        return nullptr;
    }
    // The cast is unchecked: it holds only for frames whose factory makes a Rep::Info, as the one
    // in makeFrame does.
    static Rep::Info& infoOf(const Rep::Frame& frame) { return static_cast<Rep::Info&>(*frame.getInfo()); }
    // Counts the widget itself and then everything below it, descending through GUIFrame children.
    // A row frame holding three plain cells gives 0 + 3 = 3.
    static int cellCount(GUIWidget& widget) {
        int count = dynamic_cast<GUIItemCell*>(&widget) ? 1 : 0;
        if (auto* frame = dynamic_cast<GUIFrame*>(&widget))
            for (const auto& child : frame->getChildren()) count += cellCount(*child);
        return count;
    }
};

TEST_F(ReputationBrowserTest, RankRowsRunFromTheHighestRankWithTheProgressOfTheValue) {
    struct Case {
        int value;
        std::vector<int> percents;  // third, second, first
    };
    // Progress is the value over the next threshold, counted from zero: 100 towards 500 gives 20,
    // though the first rank also begins at 100. Only the next rank shows progress, those above it
    // stay at 0. A negative value isn't cut off: -5 of 100 gives -5.
    const Case cases[] = {
        {50, {0, 0, 50}},       // below every threshold: the first rank's progress
        {100, {0, 20, 100}},    // the first held: the second's progress
        {2000, {100, 100, 100}},  // the last held
        {-5, {0, 0, -5}},       // negative: nothing held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setValue("repTrade", c.value);
        // A new frame for each value, because setValue tells an existing one nothing.
        auto frame = makeFrame();
        auto group = frame->findGroup(kTrade);
        ASSERT_TRUE(group);
        frame->getList()->expandGroup(group);
        EXPECT_EQ(percents(*group), c.percents);
        // Expanding a group also points the details at its reputation, before any rank is
        // selected.
        EXPECT_EQ(infoOf(*frame).getRange().getReputation(), world->getReputation(kTrade));
        // A second expansion builds no more rows.
        frame->getList()->expandGroup(frame->findGroup(kGuard));
        // Goes to the guard's group and back. Three ranks must still give three rows; adding them
        // again would make six.
        frame->getList()->expandGroup(group);
        EXPECT_EQ(group->getItemCount(), 3);
    }
}

TEST_F(ReputationBrowserTest, ARankShowsItsStatusAndTheProgressTowardsIt) {
    setValue("repTrade", 600);
    // The colour is written as six hex digits with leading zeros kept, so 0x0B becomes 0B. A
    // threshold of 0 drops the slash and the number after it, while an empty title still leaves
    // its brackets.
    EXPECT_EQ(Rep::Info::formatStatusText(600, 2000, "Мастер", cocos2d::ccColor3B{0x1F, 0xA0, 0x0B}),
              "Ваша текущая репутация: {sys 600/2000 (Мастер), #1FA00B}");
    EXPECT_EQ(Rep::Info::formatStatusText(600, 0, "", cocos2d::ccColor3B{0, 0, 0}), "Ваша текущая репутация: {sys 600 (), #000000}");
    auto frame = makeFrame();
    auto group = frame->findGroup(kTrade);
    frame->getList()->expandGroup(group);
    Rep::Info& info = infoOf(*frame);
    group->selectItem(rankRow(*group, kThird));
    // Despite its name, getGroupId returns the id of the selected rank here, not that of the
    // reputation.
    EXPECT_EQ(info.getGroupId(), kThird);
    EXPECT_TRUE(info.getRankBlock()->isVisible());
    // 600 * 100 / 2000 = 30, counted from zero as in the rows.
    EXPECT_EQ(info.getProgressBar()->getPercent(), 30) << "600 of 2000 towards the rank above";
    group->selectItem(rankRow(*group, kSecond));
    // 600 of 500 would be 120 percent; a rank already reached is shown as 100.
    EXPECT_EQ(info.getProgressBar()->getPercent(), 100) << "the rank held";
    group->selectItem(rankRow(*group, kFirst));
    EXPECT_EQ(info.getProgressBar()->getPercent(), 100) << "a rank below";
    EXPECT_EQ(frame->getSelection().rankId, std::optional<int>(kFirst));
}

TEST_F(ReputationBrowserTest, CollapsingShowsTheHintAndDropsTheDetailsButton) {
    setValue("repTrade", 600);
    // Declared before the frame, which gets only a raw pointer to it: locals are destroyed in
    // reverse order, so the owner outlives the frame.
    auto owner = GUIWindow2::create("owner", 2, 0);
    auto frame = makeFrame(owner.get());
    auto group = frame->findGroup(kTrade);
    frame->getList()->expandGroup(group);
    // Expanding the trade guild put the button there. The ASSERT protects the click below from a
    // null button.
    ASSERT_TRUE(owner->getTitleButton(0));
    EXPECT_TRUE(owner->getTitleButtons()->isVisible());
    // The details button opens the reputation's page on the game site.
    owner->getTitleButton(0)->onWidgetEvent(owner->getTitleButton(0).get(), 0, GUIWidget::kUiClicked, {});
    // The record holds just the path; the scheme and the session's domain are added on opening.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://site.org/wiki/trade"}));
    group->collapse();
    // The group is collapsed from code, so the test reports the toggle to the frame itself; hint,
    // button and selection are checked after this call.
    frame->onGroupToggled(group);
    EXPECT_TRUE(infoOf(*frame).getHintFrame()->isVisible());
    EXPECT_FALSE(owner->getTitleButton(0));
    // An invalid selection is what makes a later rebuild or reopening start from the hint.
    EXPECT_FALSE(frame->getSelection().valid);
}

TEST_F(ReputationBrowserTest, RebuildingKeepsTheGroupTheRankAndTheScrollAndAVanishedRankSelectsNothing) {
    setValue("repTrade", 600);
    auto frame = makeFrame();
    auto group = frame->findGroup(kTrade);
    frame->getList()->expandGroup(group);
    group->selectItem(rankRow(*group, kThird));
    frame->rebuildList();
    auto rebuilt = frame->findGroup(kTrade);
    // `group` still owns the old object, so its address can't have been reused and the comparison
    // proves that a new group was built.
    ASSERT_TRUE(rebuilt && rebuilt != group);
    EXPECT_TRUE(rebuilt->isExpanded());
    ASSERT_TRUE(rebuilt->getSelectedItem());
    EXPECT_EQ(std::dynamic_pointer_cast<Rep::List::Item>(rebuilt->getSelectedItem()->getContent())->getRank()->m_fields.getInt(0),
              kThird);
    // One build in init and one in rebuildList.
    EXPECT_EQ(frame->getBuildCount(), 2);

    // The details' scroll offset survives too: a short frame whose details scroll.
    auto shortFrame = makeFrame(nullptr, {}, 100);
    auto trade = shortFrame->findGroup(kTrade);
    shortFrame->getList()->expandGroup(trade);
    trade->selectItem(rankRow(*trade, kThird));
    // Works only if the details are taller than the frame, which is why this one is 100 high
    // instead of 700. The ASSERT after it stops the test if the position didn't take.
    shortFrame->getInfo()->setScrollPosition(40);
    ASSERT_EQ(shortFrame->getInfo()->getScrollPosition(), 40)
        << "the details must be taller than the frame: " << infoOf(*shortFrame).getListPanel()->getHeight() << " "
        << infoOf(*shortFrame).getListPanel()->getContentHeight() << " " << infoOf(*shortFrame).getListPanel()->getMaxScroll();
    shortFrame->rebuildList();
    EXPECT_EQ(shortFrame->getInfo()->getScrollPosition(), 40);
    EXPECT_EQ(shortFrame->getSelection().rankId, std::optional<int>(kThird));

    // A valid selection of the trade guild with rank 799, which isn't stored. The group can be
    // restored and the rank can't, so the group opens with no row selected.
    Rep::Frame::Selection vanished{true, kTrade, 799, 0};
    auto other = makeFrame(nullptr, vanished);
    auto restored = other->findGroup(kTrade);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isExpanded());
    EXPECT_FALSE(restored->getSelectedItem());
    EXPECT_EQ(other->getList()->getPanel()->getScrollPosition(), 0);
}

TEST_F(ReputationBrowserTest, RewardsSkipMissingGroupsAndZeroAndWrapAtTheItemWidth) {
    setValue("repTrade", 2500);
    auto frame = makeFrame();
    auto group = frame->findGroup(kTrade);
    frame->getList()->expandGroup(group);
    group->selectItem(rankRow(*group, kThird));
    auto& panel = *infoOf(*frame).getListPanel();
    int cells = 0;
    // Counts over the whole panel, because headings and texts are items of the same list as the
    // rows of cells.
    for (int i = 0; i < panel.getItemCount(); ++i) cells += cellCount(*panel.getItemAt(i));
    EXPECT_EQ(cells, 1) << "the crown only: 0 is skipped and an item without a group makes no cell";

    // Wrapping: thirty cells of one group need more than one row.
    Rep::Info narrow(300, 400, false, "", Rep::descriptionOf, {}, Rep::rankItemIds, nullptr);
    narrow.init();
    std::vector<int> ids(30, kCrown);
    for (int i = 0; i < 30; ++i) ids[i] = kCrown;
    // The same id thirty times: repeated ids must not be merged, as a single cell would fit into
    // one row and the wrapping would go untested.
    ASSERT_TRUE(narrow.addItemCells("Снаряжение", Gui::IntRange(ids)));
    const auto& list = *narrow.getListPanel();
    int rows = 0;
    for (int i = 0; i < list.getItemCount(); ++i)
        if (cellCount(*list.getItemAt(i)) > 0) {
            // Only items that contain cells count as rows, so the group's heading can't pass for
            // one.
            ++rows;
            // Leaves one unit of tolerance on the width.
            EXPECT_LE(list.getItemAt(i)->getWidth(), list.getItemWidth() + 1);
        }
    EXPECT_GT(rows, 1);
    // With nothing but zeros there is no cell to add, and the result says so.
    EXPECT_FALSE(narrow.addItemCells("Пусто", Gui::IntRange(std::vector<int>{0, 0})));
}

// Tests the real window, which collects its own reputations, keeps the place while closed and puts
// refreshes off to its next frame.
class ReputationsWindowTest : public ReputationBrowserTest {
protected:
    // The window is in the display tree but not open, so it has no frame until open() is called.
    std::shared_ptr<Rep::Window> makeWindow() {
        auto window = std::make_shared<Rep::Window>();
        window->init();
        gui->addChild(window);
        return window;
    }
    static std::vector<int> ids(const std::vector<const Reputation*>& list) {
        std::vector<int> out;
        for (const Reputation* r : list) out.push_back(r->m_fields.getInt(0));
        return out;
    }
};

TEST_F(ReputationsWindowTest, ListedReputationsByOrderWithTheClansOnesForAMember) {
    // (notRep, isClanReputation): Guard and Trade (false, false), Secret (true, false), Clan
    // (true, true), the union (false, true).
    struct Case {
        int clanId;
        std::vector<int> listed;
    };
    // Clan id 0 means no clan. Secret appears in neither list. Clan comes in only for the member,
    // at order 3 between Trade (2) and the union (4). The union counts as a reputation and needs
    // no membership.
    const Case cases[] = {
        {0, {kGuard, kTrade, kOpenClan}},
        {5, {kGuard, kTrade, kClan, kOpenClan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clanId);
        user()->getClan()->setId(c.clanId);
        EXPECT_EQ(ids(Rep::Window::collectReputations()), c.listed)
            << "a reputation that does not count is listed only as a clan's one for a member";
    }
    // The base fixture doesn't restore the clan id, so a 5 left here would change the lists of
    // later tests.
    user()->getClan()->setId(0);
}

TEST_F(ReputationsWindowTest, TheHelpClickExpandsTheLastListedReputationThenOpensTheHelpTopic) {
    setValue("repTrade", 600);
    auto window = makeWindow();
    window->open();
    // Created right before the click, so the requests it holds are the click's own.
    TutorialManager::StartRecorder tutorialStarts;
    ASSERT_TRUE(window->getHelpButton());
    // The button is passed as sender along with the id; the window acts on the two together, as
    // the second click below shows.
    window->onWidgetEvent(window->getHelpButton().get(), GUIWindow2::kHelpButtonId, GUIWidget::kUiClicked, {});
    // The union has no ranks and so no row: the trade guild is the last row.
    auto group = window->getFrame()->findGroup(kTrade);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(infoOf(*window->getFrame()).getRange().getReputation(), world->getReputation(kTrade));
    EXPECT_EQ(tutorialStarts.requests(),
              (std::vector<std::pair<std::string, bool>>{{"reputations", true}}));
    // Another sender's event with the same id expands nothing more and opens nothing.
    group->collapse();
    window->getFrame()->onGroupToggled(group);
    // Same id, but the window is the sender. The group was collapsed just before so that a wrong
    // expansion would be visible.
    window->onWidgetEvent(window.get(), GUIWindow2::kHelpButtonId, GUIWidget::kUiClicked, {});
    EXPECT_FALSE(window->getFrame()->findGroup(kTrade)->isExpanded());
    EXPECT_EQ(tutorialStarts.requests().size(), 1u);
    // The tutorial manager is a singleton, so the topic the click started has to be stopped before
    // the next test.
    TutorialManager::getInstance()->stop();
    window->close();
    gui->removeChild(window, true);
}

TEST_F(ReputationsWindowTest, EventsWhileClosedWaitForTheFirstFrameAfterOpeningAndAClanChangeRelists) {
    setValue("repTrade", 600);
    auto window = makeWindow();
    // Ten changes while closed: nothing is built, nothing rebuilt.
    for (int i = 0; i < 10; ++i) window->setDirty();
    // Frames pass while the window is closed and must neither build anything nor use up the
    // pending mark.
    for (int i = 0; i < 3; ++i) window->update(0.f);
    EXPECT_FALSE(window->getFrame());
    EXPECT_EQ(window->getRebuildCount(), 0);
    EXPECT_TRUE(window->isStale());
    // setDirty covers changed values alone; the list of reputations is collected anew only after
    // invalidateReputations.
    EXPECT_FALSE(window->areReputationsChanged()) << "values only";
    // Opening builds the content from the values of now; the first frame applies the pending
    // refresh once, the next ones nothing.
    setValue("repTrade", 2500);
    window->open();
    ASSERT_TRUE(window->getFrame());
    EXPECT_EQ(window->getFrame()->getBuildCount(), 1);
    auto group = window->getFrame()->findGroup(kTrade);
    window->getFrame()->getList()->expandGroup(group);
    // 2500 passes all three thresholds. Rows built from the earlier 600 would read 30, 100, 100.
    EXPECT_EQ(percents(*group), (std::vector<int>{100, 100, 100}));
    window->update(0.f);
    window->update(0.f);
    EXPECT_EQ(window->getRebuildCount(), 1);
    // One build by open() and one by the pending refresh. The second frame found nothing left to
    // do.
    EXPECT_EQ(window->getFrame()->getBuildCount(), 2);
    EXPECT_FALSE(window->isStale());
    EXPECT_TRUE(window->getFrame()->findGroup(kTrade)->isExpanded()) << "the rebuild keeps the place";

    // A clan change marks the listed set changed as well: the member's clan reputation appears in
    // its order at the next frame, the expanded group stays.
    user()->getClan()->setId(5);
    // Setting the clan id on the user is not enough for this test; the window is told directly
    // that its list is out of date.
    window->invalidateReputations();
    EXPECT_TRUE(window->areReputationsChanged());
    // The mark alone changes nothing on screen; the new list has to wait for update().
    EXPECT_FALSE(window->getFrame()->findGroup(kClan));
    window->update(0.f);
    EXPECT_FALSE(window->areReputationsChanged());
    EXPECT_EQ(ids(window->getReputations()), (std::vector<int>{kGuard, kTrade, kClan, kOpenClan}));
    // Clan has a rank (731) and therefore a row, unlike the union, which is listed in
    // getReputations() but has no group.
    EXPECT_TRUE(window->getFrame()->findGroup(kClan));
    EXPECT_TRUE(window->getFrame()->findGroup(kTrade)->isExpanded());
    user()->getClan()->setId(0);
    window->close();
    gui->removeChild(window, true);
}

TEST_F(ReputationsWindowTest, ClosingKeepsThePlaceAndDataChangesRebuildOnceWhileOpen) {
    setValue("repTrade", 600);
    auto window = makeWindow();
    window->open();
    ASSERT_TRUE(window->getFrame());
    auto group = window->getFrame()->findGroup(kTrade);
    window->getFrame()->getList()->expandGroup(group);
    group->selectItem(rankRow(*group, kSecond));
    window->close();
    // The frame is dropped with its selection, so the window must have saved the place before
    // letting it go.
    EXPECT_FALSE(window->getFrame());
    for (int i = 0; i < 10; ++i) window->setDirty();
    window->update(0.f);
    EXPECT_EQ(window->getRebuildCount(), 0) << "no work while closed";
    window->open();
    auto reopened = window->getFrame()->findGroup(kTrade);
    ASSERT_TRUE(reopened && reopened->isExpanded() && reopened->getSelectedItem());
    // Compares the objects: the selected item has to be the very row that shows the second rank,
    // not just any row.
    EXPECT_EQ(rankRow(*reopened, kSecond), reopened->getSelectedItem());
    window->update(0.f);
    window->update(0.f);
    EXPECT_EQ(window->getRebuildCount(), 1) << "the pending refresh runs once after opening";

    // Closing with nothing selected reopens on the hint.
    reopened = window->getFrame()->findGroup(kTrade);
    reopened->collapse();
    // Clears the frame's selection, and closing then saves that there is none.
    window->getFrame()->onGroupToggled(reopened);
    window->close();
    window->open();
    EXPECT_TRUE(infoOf(*window->getFrame()).getHintFrame()->isVisible());

    // The help button expands the last listed reputation; an unlisted one reopens at the saved place.
    window->onWidgetEvent(window->getHelpButton().get(), GUIWindow2::kHelpButtonId, GUIWidget::kUiClicked, {});
    // The union is last in the list but has no ranks, so the last group that can be expanded is
    // the trade guild's.
    EXPECT_TRUE(window->getFrame()->findGroup(kTrade)->isExpanded());
    // Secret isn't listed, so the trade guild that the help click expanded has to remain open; the
    // guard's reputation below is listed and does take over.
    window->showReputation(kSecret);
    EXPECT_TRUE(window->getFrame()->findGroup(kTrade)->isExpanded());
    window->showReputation(kGuard);
    EXPECT_TRUE(window->getFrame()->findGroup(kGuard)->isExpanded());

    // A clan change lists the clan's reputation at the next frame.
    user()->getClan()->setId(5);
    // Follows the clan id, so that the list collected in the next frame already sees the
    // membership.
    window->invalidateReputations();
    window->update(0.f);
    EXPECT_TRUE(window->getFrame()->findGroup(kClan));
    user()->getClan()->setId(0);
    window->close();
    gui->removeChild(window, true);
}

}  // namespace
}  // namespace qm::test
