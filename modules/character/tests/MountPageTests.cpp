// The mount page: its empty state, the strip's order and ticks, the current mount across shows
// and clicks, the comparison events, the skills of a mount and the order of mounts without a
// template; the mount's paper doll: its body by gender, the rider and the countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/FighterReads.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICell.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/character/GUIMountInfo.h"
#include "modules/character/GUIMountPage.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "records/MountRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Each saddle item belongs to the mount with the same letter. The mount ids also stand inside
// literals below, such as "bodies/11_m.tar" and "Скакун 12", so a new id has to be changed there
// too.
constexpr int kMountA = 11, kMountB = 12, kMountC = 13;
constexpr int kSaddleA = 211, kSaddleB = 212, kSaddleC = 213, kHorseshoe = 214;

/// A host that records the kinds its page reports.
class MountHost : public GUIUserInfoInterface {
public:
    // Keeps every report in order, repeats included, so comparing with a single-element vector
    // also rules out a second report.
    void setPageKind(int kind, bool, bool) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Sets up a small world of three mounts, their saddle items and a horseshoe, and tests the mount
// page against it. A test fills the user's mounts and buffs, or the public profile data for a
// module page, before showing the page, because the strip, the doll and the statistics are built
// from them on showing. Results are read from the widgets, from the recorded bus events after a
// flush, and from the list of body files requested.
class MountPageTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["weaponType"]["doubleHand"] = 2;
        enums["moneyType"]["game"] = kGame;
        enums["moneyType"]["real"] = kReal;
        enums["gender"]["male"] = 1;
        enums["gender"]["female"] = 2;
        // Each name takes the next bit in list order: bag 1, saddle 2, weapon 4, seal 8, collar
        // 16, bridle 32. Reordering the names changes the masks.
        int mask = 1;
        for (const char* name : {"bag", "saddle", "weapon", "seal", "collar", "bridle"}) {
            enums["mountSlotMask"][name] = mask;
            mask <<= 1;
        }
        store(&World::setEnum, std::move(enums));
        AmfLongMap<MountTpl> mounts;
        // A has quality 2, B and C share quality 5, so the expected strip order is B, C, A, and B
        // is the fallback when no mount is saddled.
        mounts[kMountA] = mountTpl(kMountA, 2, kSaddleA, {{"Сила", 2.0}});
        mounts[kMountB] = mountTpl(kMountB, 5, kSaddleB, {{"Защита", 1.0}});
        mounts[kMountC] = mountTpl(kMountC, 5, kSaddleC, {});
        store(&World::setMountTpls, std::move(mounts));
        // The link runs both ways: the mount names its saddle item and the item names its mount.
        // The two must agree.
        putTemplate(kSaddleA, {{"title", "Поводья A"}, {"mountId", kMountA}});
        putTemplate(kSaddleB, {{"title", "Поводья B"}, {"mountId", kMountB}});
        putTemplate(kSaddleC, {{"title", "Поводья C"}, {"mountId", kMountC}});
        core::Amf skills = object({{"Сила", 1.0}, {"Ловкость", 3.0}});
        putTemplate(kHorseshoe, {{"title", "Подкова"}, {"skills", skills}});
        // The reader captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        FighterReads::setReader([this](const std::string& path) { reads.push_back(path); });
        // The male value of the gender enum stored above; it selects the "_m" bodies.
        user()->getData().m_gender = 1;
    }
    void TearDown() override {
        FighterReads::setReader(nullptr);
        BinaryBattleManager::getInstance()->clear();
        // The tests write straight into the user's data, so it is emptied here, before the base
        // class tears down, to keep mounts, buffs and gender out of the next test.
        UserVO::Data& d = user()->getData();
        d.m_mounts.clear();
        d.m_buffs.clear();
        d.m_gender = 0;
        d.m_pubData = UserFullPubData();
        ItemCardTest::TearDown();
    }
    // The title and both body paths are derived from the id: mount 11 gets "Скакун 11",
    // "bodies/11_m.tar" and "bodies/11_f.tar". Tests compare with these strings.
    static MountTpl mountTpl(int id, int quality, int saddle, std::initializer_list<std::pair<std::string, core::Amf>> skills) {
        return MountTpl(object({{"id", id},
                                {"title", "Скакун " + std::to_string(id)},
                                {"picture", "test_white.png"},
                                {"quality", quality},
                                {"maleUISwfMobile", "bodies/" + std::to_string(id) + "_m.tar"},
                                {"femaleUISwfMobile", "bodies/" + std::to_string(id) + "_f.tar"},
                                {"itemTplId", saddle},
                                {"skills", object(skills)},
                                {"description", "Описание " + std::to_string(id)}}));
    }
    // Replaces the owned mounts. The key is only the position in the list, so the same id may be
    // given twice.
    static void own(std::initializer_list<int> ids) {
        auto& mounts = user()->getData().m_mounts;
        mounts.clear();
        int key = 0;
        for (int id : ids) mounts[key++] = id;
    }
    /// The saddle buff of the mount, running out `left` seconds from now.
    void saddle(int saddleTpl, double left) {
        // The key is always 1, so a second call replaces the earlier saddle. The expiry is an
        // absolute time, and the mount is found through the saddle's item template.
        user()->getData().m_buffs[1] = BuffData(object({{"id", 1}, {"itemTplId", saddleTpl}, {"expireTime", now + left}}));
    }
    static std::vector<int> stripOrder(const GUIMountPage& page) {
        std::vector<int> ids;
        const auto& list = page.getStrip()->getList();
        // The tag of a strip item is its mount's id.
        for (int i = 0; i < list->getItemCount(); ++i) ids.push_back(list->getItemAt(i)->getTag());
        return ids;
    }
    // The callers use the result without a check, so ask for a mount that stands in the strip.
    static std::shared_ptr<GUIMountListItem> stripItem(const GUIMountPage& page, int id) {
        return std::dynamic_pointer_cast<GUIMountListItem>(page.getStrip()->getList()->findItemByTag(id));
    }
    // Showing builds the page, so the mounts and buffs must be in place before this call. The host
    // may be null.
    static std::shared_ptr<GUIMountPage> shownPage(GUIUserInfoInterface* host, bool module = false, bool compare = false) {
        auto page = std::make_shared<GUIMountPage>(host, module, compare);
        page->setSize(820, 620);
        page->onPageShown();
        return page;
    }
    static void clickItem(GUIMountPage& page, int id) {
        auto item = page.getStrip()->getList()->findItemByTag(id);
        // A fatal check leaves only this helper; the calling test goes on.
        ASSERT_TRUE(item);
        // Hands the click straight to the page with the item as its sender, so no pointer position
        // matters.
        page.onWidgetEvent(item.get(), GUIMountPage::kStripItemId, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Body files in the order they were requested. Tests clear the list just before the step they
    // want to watch.
    std::vector<std::string> reads;
};

TEST_F(MountPageTest, WithoutMountsTheTextStandsAboveTheHelpButton) {
    for (bool module : {false, true}) {
        MountHost host;
        auto page = shownPage(&host, module);
        ASSERT_TRUE(page->getEmptyLabel());
        EXPECT_EQ(page->getEmptyLabel()->getText(),
                  module ? "У игрока нет ездовых животных" : "У Вас нет ездовых животных");
        ASSERT_TRUE(page->getHelpButton());
        // A greater y is higher on the page.
        EXPECT_GT(page->getEmptyLabel()->getPosition().y, page->getHelpButton()->getPosition().y);
        EXPECT_FALSE(page->getStrip());
        EXPECT_FALSE(page->getPaperDoll());
        // A page without mounts reports a kind of its own, so the host can tell it from a filled
        // one.
        EXPECT_EQ(host.kinds, std::vector<int>{UserInfoPageKind::kNoMounts});
        page->onPageHidden();
        EXPECT_FALSE(page->getHelpButton());
    }
}

TEST_F(MountPageTest, TheStripStandsBestFirstAndTheSaddledMountIsCurrentWithTheTick) {
    struct Case {
        int saddled;  // saddle template, 0: none
        int current;
    };
    // Without a saddle the best mount B becomes current; with C saddled it is C, although B still
    // leads the strip.
    for (const Case& c : {Case{0, kMountB}, Case{kSaddleC, kMountC}}) {
        SCOPED_TRACE(c.current);
        own({kMountA, kMountB, kMountC});
        // own() leaves the buffs alone, so a saddle from an earlier case has to be removed here.
        user()->getData().m_buffs.clear();
        if (c.saddled) saddle(c.saddled, 600);
        MountHost host;
        // Made before the page, because showing it already posts the selection.
        BusRecorder bus({BusEvent::kMountPageSelected});
        auto page = shownPage(&host);
        EXPECT_EQ(stripOrder(*page), (std::vector<int>{kMountB, kMountC, kMountA}));
        EXPECT_EQ(page->getSelectedMountId(), c.current);
        EXPECT_EQ(host.kinds, std::vector<int>{UserInfoPageKind::kMounts});
        for (int id : {kMountA, kMountB, kMountC}) {
            // Tick and selection are separate: without a saddle B is selected but no item has a
            // tick.
            EXPECT_EQ(stripItem(*page, id)->getTick()->isVisible(), c.saddled != 0 && id == c.current) << id;
            EXPECT_EQ(stripItem(*page, id)->isSelectionShown(), id == c.current) << id;
        }
        EXPECT_EQ(page->getPaperDoll()->getPlace(), "mount_" + std::to_string(c.current));
        EXPECT_EQ(page->getSummonPanel()->getMount().getId(), c.current);
        // The page's events are queued, so the recorder sees them only after a flush.
        flush();
        ASSERT_FALSE(bus.of(BusEvent::kMountPageSelected).empty());
        EXPECT_EQ(getParam<int>(bus.of(BusEvent::kMountPageSelected).back(), "mountId", -1), c.current);
        page->onPageHidden();
    }
}

TEST_F(MountPageTest, ClicksReopeningAndALostMountMoveTheCurrentMount) {
    own({kMountA, kMountB, kMountC});
    auto page = shownPage(nullptr);
    ASSERT_EQ(page->getSelectedMountId(), kMountB);
    // Delivers the events of the first showing before the recorder exists, so it counts clicks
    // alone.
    flush();
    BusRecorder bus({BusEvent::kMountPageSelected});
    clickItem(*page, kMountB);  // the selected one: nothing
    flush();
    EXPECT_TRUE(bus.of(BusEvent::kMountPageSelected).empty());
    clickItem(*page, kMountA);
    flush();
    ASSERT_EQ(bus.of(BusEvent::kMountPageSelected).size(), 1u);
    // The default is the opposite of the expected value, so a missing key fails as well.
    EXPECT_FALSE(getParam<bool>(bus.of(BusEvent::kMountPageSelected)[0], "ext", true));
    EXPECT_EQ(getParam<int>(bus.of(BusEvent::kMountPageSelected)[0], "mountId", 0), kMountA);
    EXPECT_EQ(page->getSelectedMountId(), kMountA);
    EXPECT_EQ(page->getStats()->getMount().getId(), kMountA);

    // Shown again: A stays current.
    page->onPageHidden();
    // A is kept although the fallback would be B, so the choice outlives hiding.
    page->onPageShown();
    EXPECT_EQ(page->getSelectedMountId(), kMountA);

    // A was lost meanwhile: 0 from the re-validation, then the fallback.
    page->onPageHidden();
    own({kMountB, kMountC});
    // Delivers and then drops whatever the earlier showings left in the queue; the next event
    // recorded belongs to the showing under test.
    flush();
    bus.events.clear();
    page->onPageShown();
    flush();
    const auto& posted = bus.of(BusEvent::kMountPageSelected);
    // Only the first and the last event are fixed; others may come between them.
    ASSERT_GE(posted.size(), 2u);
    // The default -1 keeps a missing key apart from a real 0, which says that no mount is current.
    EXPECT_EQ(getParam<int>(posted[0], "mountId", -1), 0);
    EXPECT_EQ(getParam<int>(posted.back(), "mountId", -1), kMountB);
    page->onPageHidden();
}

TEST_F(MountPageTest, CompareModePostsThePageAndTheStatsToggle) {
    BusRecorder bus({BusEvent::kCharacterPageShown});
    auto empty = shownPage(nullptr, false, true);
    flush();
    ASSERT_EQ(bus.of(BusEvent::kCharacterPageShown).size(), 1u);  // every rebuild
    empty->setShowStats(true);  // no mounts: only the flag
    flush();
    EXPECT_EQ(bus.of(BusEvent::kCharacterPageShown).size(), 1u);
    EXPECT_TRUE(empty->isShowingStats());

    own({kMountA});
    // The empty page is still shown; clearing the list leaves only the new page's event to count.
    bus.events.clear();
    auto page = shownPage(nullptr, false, true);
    flush();
    ASSERT_EQ(bus.of(BusEvent::kCharacterPageShown).size(), 1u);
    EXPECT_EQ(getParam<std::string>(bus.of(BusEvent::kCharacterPageShown)[0], "page", ""), "mount");
    EXPECT_FALSE(getParam<bool>(bus.of(BusEvent::kCharacterPageShown)[0], "stats", true));
    page->setShowStats(true);
    flush();
    // With mounts on the page the toggle posts again, now with the flag set, while on the empty
    // page it posted nothing.
    ASSERT_EQ(bus.of(BusEvent::kCharacterPageShown).size(), 2u);
    EXPECT_TRUE(getParam<bool>(bus.of(BusEvent::kCharacterPageShown)[1], "stats", false));
    EXPECT_TRUE(page->getStats()->isVisible());
    // The statistics take the place of the doll and the strip, which are hidden but not destroyed.
    EXPECT_FALSE(page->getPaperDoll()->isVisible());
    EXPECT_FALSE(page->getStrip()->isVisible());
    // Compare mode (own data): the ticks follow the buffs, the page does not rebuild on 103.
    saddle(kSaddleA, 600);
    // Dispatching runs the page's handler before it returns, so the tick can be checked without a
    // flush.
    Model::getInstance()->dispatch(BusEvent::kBuffsChanged, {});
    EXPECT_TRUE(stripItem(*page, kMountA)->getTick()->isVisible());
    bus.events.clear();
    Model::getInstance()->dispatch(BusEvent::kUserInfoApplied, {});
    flush();
    // Every rebuild in compare mode posts this event, so an empty list after the flush means there
    // was none.
    EXPECT_TRUE(bus.of(BusEvent::kCharacterPageShown).empty());
    page->onPageHidden();
    EXPECT_FALSE(page->getSummonPanel() == nullptr);
}

TEST_F(MountPageTest, TheModulePageShowsTheProfilesMountsWithoutSummonPanelOrEvents) {
    UserFullPubData pub;
    AmfLongMap<int> mounts;
    mounts[0] = kMountA;
    mounts[1] = kMountC;
    // A module page reads the public profile data; the user's own mounts stay empty in this test.
    pub.setMounts(mounts);
    pub.setMountId(kMountA);
    user()->getData().m_pubData = pub;
    auto page = shownPage(nullptr, true);
    EXPECT_EQ(stripOrder(*page), (std::vector<int>{kMountC, kMountA}));
    EXPECT_EQ(page->getSelectedMountId(), kMountC);  // the default is the best mount, the saddle aside
    EXPECT_FALSE(page->getSummonPanel());
    // The tick follows the profile's mount id, A, while the selection stands on C.
    EXPECT_TRUE(stripItem(*page, kMountA)->getTick()->isVisible());
    EXPECT_TRUE(page->getPaperDoll()->getCells().empty());
    // Module mode follows no bus event.
    user()->getData().m_pubData.setMountId(kMountC);
    Model::getInstance()->dispatch(BusEvent::kBuffsChanged, {});
    // The profile now names C. A page that followed the event would have moved the tick there.
    EXPECT_TRUE(stripItem(*page, kMountA)->getTick()->isVisible());
    page->onPageHidden();
}

TEST_F(MountPageTest, TheSkillsOfAMountAddTheItemsEquippedOnIt) {
    // The place "mount_11" puts the shoe on mount A. It is the same name the doll reports as its
    // place.
    addToBag(item("shoe", kHorseshoe, {{"mount_" + std::to_string(kMountA), 1}}));
    addToBag(item("loose", kHorseshoe, {{"bag", 1}}));  // not on the mount
    const MountTpl& a = *World::getInstance()->getMountTpl(kMountA);
    const MountSkills own = collectMountSkills(a, false);
    // The mount gives 2 and the equipped shoe 1, so the second entry is the running sum 2 + 1 = 3,
    // not the shoe's own value. The loose shoe adds nothing.
    EXPECT_EQ(own.at("Сила"), (std::vector<double>{2.0, 3.0}));
    // The mount lacks this skill, so its list starts with the shoe's 3.
    EXPECT_EQ(own.at("Ловкость"), (std::vector<double>{3.0}));
    // The statistics: the table, then the description panel.
    GUIMountStats stats(400, 300, false);
    stats.init();
    stats.setMount(a);
    ASSERT_EQ(stats.getItemCount(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<StatsViewImmutable>(stats.getItemAt(1)));
    // A default template stands for no mount and empties the view.
    stats.setMount(MountTpl());
    EXPECT_EQ(stats.getItemCount(), 0);
    const MountSkills module = collectMountSkills(a, true);
    // In module mode the template's own skills count alone, since the equipped items are the
    // user's and not the viewed player's.
    EXPECT_EQ(module.at("Сила"), (std::vector<double>{2.0}));
    EXPECT_EQ(module.count("Ловкость"), 0u);
}

TEST_F(MountPageTest, MountsWithoutATemplateSortLastInAStrictOrder) {
    // The order is a strict weak one over every mix of ids (checked pairwise and by triples),
    // so a sort of many mounts is well defined.
    const std::vector<int> ids = {kMountA, kMountB, kMountC, 0, 999, 998};
    // The ids mix three mounts that have templates, 0, and two unknown ids, because missing
    // templates are where a comparison most easily stops being consistent.
    for (int a : ids) {
        EXPECT_FALSE(compareMountsByQuality(a, a)) << a;
        for (int b : ids) {
            if (compareMountsByQuality(a, b)) EXPECT_FALSE(compareMountsByQuality(b, a)) << a << " " << b;
            for (int c : ids) {
                // Two ids are equivalent when neither goes before the other. A strict weak order
                // needs this relation to be transitive as well.
                const auto equiv = [](int x, int y) { return !compareMountsByQuality(x, y) && !compareMountsByQuality(y, x); };
                if (equiv(a, b) && equiv(b, c)) EXPECT_TRUE(equiv(a, c)) << a << " " << b << " " << c;
                if (compareMountsByQuality(a, b) && compareMountsByQuality(b, c))
                    EXPECT_TRUE(compareMountsByQuality(a, c)) << a << " " << b << " " << c;
            }
        }
    }
    std::map<int, int> many;
    // A fixed seed gives the same thousand ids on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) many[i] = ids[random() % ids.size()];
    const std::vector<int> sorted = sortMountsByQuality(many);
    // Sorting must keep duplicates: a thousand entries go in, drawn from six ids, and a thousand
    // come out.
    ASSERT_EQ(sorted.size(), 1000u);
    const auto firstMissing = std::find_if(sorted.begin(), sorted.end(),
                                           [](int id) { return !World::getInstance()->getMountTpl(id); });
    // From the first mount without a template to the end there may be none with one.
    EXPECT_TRUE(std::all_of(firstMissing, sorted.end(), [](int id) { return !World::getInstance()->getMountTpl(id); }));
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), compareMountsByQuality));
    // A template-less mount in the strip shows no picture and no tooltip.
    GUIMountListItem lone(999, false);
    EXPECT_TRUE(lone.getAltParams().empty());
}

TEST_F(MountPageTest, TheDollRidesTheSaddledMountAndCountsItsTimeDown) {
    own({kMountA, kMountB});
    saddle(kSaddleA, 125);
    auto page = shownPage(nullptr);
    ASSERT_EQ(page->getSelectedMountId(), kMountA);
    auto doll = page->getPaperDoll();
    ASSERT_TRUE(doll->getFigure());
    // The own page's doll has six equipment cells; on a module page it has none.
    EXPECT_EQ(doll->getCells().size(), 6u);
    // The rider: the saddled mount's body with the character's default body on it.
    EXPECT_NE(std::find(reads.begin(), reads.end(), "bodies/11_m.tar"), reads.end());
    EXPECT_NE(std::find(reads.begin(), reads.end(), "static/data/arena/male_default_body.tar"), reads.end());
    // The countdown is filled in by a frame update. A step of 0 is enough because the time left
    // comes from the clock.
    doll->update(0.f);
    EXPECT_TRUE(doll->getExpiryLabel()->isVisible());
    EXPECT_EQ(doll->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(125, true, 2));

    // The other mount alone: its body only, the label hidden.
    reads.clear();
    clickItem(*page, kMountB);
    // Exactly one file: the rider's body is not requested for a mount that is not saddled.
    EXPECT_EQ(reads, std::vector<std::string>{"bodies/12_m.tar"});
    EXPECT_FALSE(doll->getExpiryLabel()->isVisible());
    reads.clear();
    doll->setMount(*World::getInstance()->getMountTpl(kMountB));  // the same id: nothing again
    EXPECT_TRUE(reads.empty());

    // Back on the saddled mount; the buff runs out: the label hides on the next frame, and the
    // dropped buff (154) redraws the mount alone.
    clickItem(*page, kMountA);
    doll->update(0.f);
    ASSERT_TRUE(doll->getExpiryLabel()->isVisible());
    // 200 seconds pass the 125 the saddle had left.
    now += 200;
    doll->update(0.f);
    EXPECT_FALSE(doll->getExpiryLabel()->isVisible());
    user()->getData().m_buffs.clear();
    reads.clear();
    Model::getInstance()->dispatch(BusEvent::kBuffsChanged, {});
    // Without the saddle buff the same mount is drawn again, but without the rider's body.
    EXPECT_EQ(reads, std::vector<std::string>{"bodies/11_m.tar"});
    page->onPageHidden();
}

TEST_F(MountPageTest, AFemaleOwnerAndTheViewedPlayersOwnSaddleTime) {
    // Any gender but the male value takes the female body.
    for (int gender : {2, 0, 7}) {
        EXPECT_EQ(GUIMountInfo::bodyFor(*World::getInstance()->getMountTpl(kMountA), gender), "bodies/11_f.tar")
            << gender;
    }
    EXPECT_EQ(GUIMountInfo::bodyFor(*World::getInstance()->getMountTpl(kMountA), 1), "bodies/11_m.tar");

    // Another player's saddled mount counts that player's time down, not the viewer's.
    saddle(kSaddleA, 30);  // the viewer rides the same mount, 30 s left
    // The profile's saddle has 3000 seconds left against the viewer's 30, so the label's text
    // shows whose buff was read.
    UserFullPubData pub;
    AmfLongMap<int> mounts;
    mounts[0] = kMountA;
    // The module page needs both parts: the mount id says which mount is saddled, the buff with
    // A's saddle item gives the time.
    pub.setMounts(mounts);
    pub.setMountId(kMountA);
    AmfLongMap<BuffData> buffs;
    buffs[5] = BuffData(object({{"id", 5}, {"itemTplId", kSaddleA}, {"expireTime", now + 3000}}));
    pub.setBuffs(buffs);
    user()->getData().m_pubData = pub;
    auto page = shownPage(nullptr, true);
    auto doll = page->getPaperDoll();
    doll->update(0.f);
    ASSERT_TRUE(doll->getExpiryLabel()->isVisible());
    EXPECT_EQ(doll->getExpiryLabel()->getText(), "Истекает через: " + Utils::formatDuration(3000, true, 2));
    page->onPageHidden();
}

TEST_F(MountPageTest, ThePanelNamesTheCurrentMount) {
    own({kMountA, kMountB});
    auto info = std::make_shared<GUIUserInfo>(900, 700, false);
    info->open();
    info->setPageKind(UserInfoPageKind::kMounts, false, false);
    // B has quality 5 against A's 2, and no mount is saddled.
    EXPECT_EQ(info->getShownMountTplId(), kMountB);
    // The panel passes the choice on to its page, so both must name the same mount afterwards.
    info->selectMount(kMountA);
    EXPECT_EQ(info->getShownMountTplId(), kMountA);
    EXPECT_EQ(info->getMountPage()->getSelectedMountId(), kMountA);
    // The caption's stats toggle switches the page to its statistics and back.
    ASSERT_TRUE(info->getStatsToggle() && info->getStatsToggle()->isVisible());
    auto toggle = info->getStatsToggle()->findChildByName("statsToggle", true, false);
    ASSERT_TRUE(toggle);
    info->onWidgetEvent(toggle.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(info->getMountPage()->isShowingStats());
    EXPECT_TRUE(info->getMountPage()->getStats()->isVisible());
    info->close();
}

// On the panel as the character window makes it at the 1120 x 720 screen (480 x 621), the current
// mount's name in its quality's light blue reads on the caption bar, and the stats toggle stands
// beside it clear of the bag switch, with either label.
TEST_F(MountPageTest, TheMountsNameReadsOnTheBarAndTheToggleStandsClearOfTheBagSwitch) {
    // Gives quality 5, that of mount B, its colour, in which the name is drawn on the caption bar.
    AmfLongMap<Quality> qualities;
    qualities[5] = Quality(object({{"id", 5}, {"color", "#3C78FF"}}));
    store(&World::setQualities, std::move(qualities));
    own({kMountA, kMountB});
    auto info = std::make_shared<GUIUserInfo>(480, 621, false);
    info->open();
    info->setPageKind(UserInfoPageKind::kMounts, false, false);
    ASSERT_EQ(info->getShownMountTplId(), kMountB);
    auto nick = info->getHeaderLine()->getNickLabel();
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->getText(), "Скакун 12");
    expectReadable(*info, *nick, info->getWidth(), info->getHeight(), nick->getText());
    // Each click renews the toggle's label, also after the header was laid out around the shorter one.
    for (bool stats : {false, true, false}) {
        SCOPED_TRACE(stats);
        // Lays the header out around the label the toggle has at this moment. The click below
        // changes the label without another layout, and the last check covers that state.
        info->refreshHeader();
        // The loop value is the state before the click: false, then true after the first click,
        // then false again.
        ASSERT_EQ(info->getMountPage()->isShowingStats(), stats);
        auto toggle = std::dynamic_pointer_cast<GUIWidget>(
            info->getStatsToggle()->findChildByName("statsToggle", true, false));
        ASSERT_TRUE(toggle);
        const DrawnBox button = drawnBoxOf(*info, *toggle);
        const DrawnBox bag = drawnBoxOf(*info, *info->getBagButton());
        const DrawnBox line = drawnBoxOf(*info, *info->getHeaderLine());
        // Without a real width the edge comparisons below would prove little.
        EXPECT_GT(button.width, 0);
        // From left to right stand the name, the toggle and the bag switch, and none may reach
        // into the next.
        EXPECT_LE(button.x + button.width, bag.x) << "the toggle runs under the bag switch";
        EXPECT_LE(line.x + line.width, button.x) << "the name runs under the toggle";
        EXPECT_GE(line.x, 0);
        info->onWidgetEvent(toggle.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        // The click renews the toggle, so it is looked up again before it is measured.
        toggle = std::dynamic_pointer_cast<GUIWidget>(info->getStatsToggle()->findChildByName("statsToggle", true, false));
        ASSERT_TRUE(toggle);
        EXPECT_LE(drawnBoxOf(*info, *toggle).x + drawnBoxOf(*info, *toggle).width, bag.x)
            << "the renewed toggle runs under the bag switch";
    }
    info->close();
}

}  // namespace
}  // namespace qm::test
