// Buff records, buff cells and buff strips on a 1120 x 720 main screen: the time and rounds
// labels, the buff-expired event, merging, the click that opens the item information, the remove
// and heal prices, the strip's records, dirty flag, row and grid arrangements, and the drawing of
// a timed cell in a framed row.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICellButton.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/model/FightEffectVO.h"
#include "modules/item_cells/tests/ItemCellFixture.h"
#include "records/FightResultRecords.h"
#include "records/UserRecords.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/FightSeam.h"

using namespace qm::test;

namespace {

constexpr const char* kFrameImage = "static/data/gui/toppanel/buff_frame.png";

// kBuffA carries both a drop price and a quality, so one template serves the plain price and the
// injury price. kNoPicture exists to be refused by the strip.
enum BuffTpls : int {
    kBuffA = 120,  // picture, "dropPrice" 50, quality 2
    kBuffB = 121,  // picture
    kNoPicture = 122,
    kHealItem = 123,  // the heal item of quality 2
};

// Extends the item cell fixture with data that must agree for the injury price: base cost 10,
// injury 5 with factor 2.0, and heal rank 1, which ties quality 2 to kHealItem. Changing the
// quality of kBuffA alone would change the hourly price and break the link to the heal item.
class BuffTest : public ItemCellTest {
protected:
    void SetUp() override {
        ItemCellTest::SetUp();
        putTemplate(
            kBuffA,
            {{"title", "Бодрость"}, {"picture", "test_white.png"}, {"dropPrice", 50}, {"quality", 2}});
        putTemplate(kBuffB, {{"title", "Сила"}, {"picture", "test_red.png"}});
        putTemplate(kNoPicture, {{"title", "Пусто"}});
        putTemplate(kHealItem, {{"title", "Бинт"}, {"picture", "test_white.png"}});
        store(&World::setSettings, Settings(object({{"injuryHealBaseCost", 10}})));
        AmfLongMap<Template::InjuryTpl> injuries;
        injuries[5] = Template::InjuryTpl(object({{"id", 5}, {"injuryHealK", 2.0}}));
        store(&World::setInjuries, std::move(injuries));
        AmfLongMap<HealRank> ranks;
        ranks[1] = HealRank(object({{"id", 1}, {"quality", 2}, {"itemTplId", static_cast<int>(kHealItem)}}));
        store(&World::setHealRanks, std::move(ranks));
        // RemovePrices writes "injuryHealMult" into these skills. They are emptied before and
        // after each test, since a leftover multiplier would change the expected prices.
        user()->getData().m_skills.clear();
    }
    void TearDown() override {
        user()->getData().m_skills.clear();
        ItemCellTest::TearDown();
    }

    // An expiry of 0 means the buff is not timed and a drop round of 0 means it has no round
    // limit, so the defaults give a permanent buff.
    static GUIBuffData buff(int id, int tplId, double expire = 0.0, int dropRound = 0) {
        GUIBuffData data;
        data.setId(id);
        data.setItemTplId(tplId);
        data.setExpireTime(expire);
        data.setDropRound(dropRound);
        return data;
    }
    static std::shared_ptr<GUIBuffCell> cellOf(const GUIBuffData& data,
                                               const std::string& frame = kFrameImage) {
        return GUIBuffCell::create(data, cocos2d::CCSize(40.f, 40.f), frame);
    }
    static std::string labelText(const std::shared_ptr<GUILabel>& label) {
        return label ? label->getStoredText() : std::string("<none>");
    }
};

// ---- the record ---------------------------------------------------------------------------------

TEST_F(BuffTest, RecordsTakeTheirSourcesFields) {
    const GUIBuffData fromBuff(BuffData(object({{"id", 7},
                                                {"itemTplId", 120},
                                                {"createTime", 5.0},
                                                {"expireTime", 900.0},
                                                {"denyDrop", true},
                                                {"injuryId", 3}})));
    EXPECT_EQ(fromBuff.getId(), 7);
    EXPECT_EQ(fromBuff.getItemTplId(), 120);
    EXPECT_EQ(fromBuff.getExpireTime(), 900.0);
    EXPECT_TRUE(fromBuff.getDenyDrop());
    EXPECT_EQ(fromBuff.getInjuryId(), 3);
    EXPECT_EQ(fromBuff.getCreateTime(), 0.0);  // not taken
    EXPECT_FALSE(fromBuff.getNotifyExpiry());

    // Neither this record nor the injury below has a "denyDrop" field, so the true value expected
    // from both is set by the conversion itself.
    const GUIBuffData fromEffect(FightEffectVO(
        object({{"id", 8}, {"targetId", 9}, {"itemTplId", 121}, {"dropRound", 4}, {"expireTime", 50.0}})));
    EXPECT_EQ(fromEffect.getTargetId(), 9);
    EXPECT_EQ(fromEffect.getDropRound(), 4);
    EXPECT_TRUE(fromEffect.getDenyDrop());

    const GUIBuffData fromInjury(Injury(object({{"id", 10},
                                                {"injuryId", 5},
                                                {"itemTplId", 120},
                                                {"createTime", 1.0},
                                                {"expireTime", 2.0},
                                                {"initNick", "Гром"},
                                                {"targetNick", "Тень"}})));
    EXPECT_EQ(fromInjury.getInjuryId(), 5);
    EXPECT_EQ(fromInjury.getCreateTime(), 1.0);
    EXPECT_EQ(fromInjury.getInitNick(), "Гром");
    EXPECT_EQ(fromInjury.getTargetNick(), "Тень");
    EXPECT_TRUE(fromInjury.getDenyDrop());
}

// The refusal to drop is decided first, then the injury price, then the template's "dropPrice".
TEST_F(BuffTest, RemovePrices) {
    // The template also has a "dropPrice" of 50, so a result of 80 or 40 proves that the injury id
    // takes precedence over it.
    auto injury = [this](double secondsLeft, bool denyDrop) {
        GUIBuffData data = buff(1, kBuffA, now + secondsLeft);
        data.setInjuryId(5);
        data.setDenyDrop(denyDrop);
        return data;
    };
    GUIBuffData denied = buff(1, kBuffA);
    denied.setDenyDrop(true);
    // Same template as the plain buff that costs 50, yet the price is 0, because a record made
    // from a fight effect denies the drop.
    const GUIBuffData effect(FightEffectVO(object({{"id", 2}, {"itemTplId", static_cast<int>(kBuffA)}})));
    const GUIBuffData fromInjury(Injury(object(
        {{"id", 3}, {"injuryId", 5}, {"itemTplId", static_cast<int>(kBuffA)}, {"expireTime", now + 7200}})));
    // Started hours are charged in full: 5400 s is 1.5 hours, rounded up to 2, so 2 x 40 = 80,
    // while exactly 3600 s stays at 1 hour and costs 40. An injury 4000 s past its end costs 0,
    // not a negative amount.
    struct Case {
        const char* what;
        GUIBuffData data;
        int price;
    };
    // Injury price: hours x base 10 x 2^quality 2 = hours x 40.
    const Case cases[] = {
        {"denied", denied, 0},
        {"fight effect", effect, 0},
        {"injury record", fromInjury, 0},
        {"plain buff", buff(1, kBuffA), 50},
        {"unknown template", buff(1, 999), 0},
        {"90 minutes: 2 hours", injury(5400, false), 80},
        {"exactly 1 hour", injury(3600, false), 40},
        {"ran out", injury(-4000, false), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.data.getRemovePrice(), c.price) << c.what;

    // Owning the heal item in the collections: the player's multiplier applies (none: free).
    addToBag(item("h1", kHealItem, {{"collections", 1}}));
    // The multiplier skill is absent and counts as 0, so the 80 falls to 0.
    EXPECT_EQ(injury(5400, false).getRemovePrice(), 0);
    // The multiplier is a percentage: 80 x 50 / 100 = 40.
    user()->getData().m_skills["injuryHealMult"] = 50.0;
    EXPECT_EQ(injury(5400, false).getRemovePrice(), 40);
    // In the bag only, it does not count.
    user()->getBag().clear();
    // The skill is still 50 here, so the return to the full 80 comes only from where the item
    // lies.
    addToBag(item("h1", kHealItem, {{"bag", 1}}));
    EXPECT_EQ(injury(5400, false).getRemovePrice(), 80);
}

// ---- the cell -----------------------------------------------------------------------------------

TEST_F(BuffTest, TimeAndRoundsLabelsByRecordAndFrame) {
    struct Case {
        const char* what;
        double expire;
        int dropRound;
        const char* frame;
        bool timer, rounds, sprite;
    };
    // A drop round wins over an expiry time when a record has both. The frame sprite appears only
    // together with one of the two labels, so an untimed buff has none even when an image is
    // given.
    const Case cases[] = {
        {"untimed", 0.0, 0, kFrameImage, false, false, false},
        {"timed", 1100.0, 0, kFrameImage, true, false, true},
        {"round-limited", 0.0, 3, kFrameImage, false, true, true},
        {"both: rounds only", 1100.0, 3, kFrameImage, false, true, true},
        {"timed without frame", 1100.0, 0, "", false, false, false},
    };
    for (const Case& c : cases) {
        auto cell = cellOf(buff(1, kBuffA, c.expire, c.dropRound), c.frame);
        EXPECT_EQ(cell->getTimerLabel() != nullptr, c.timer) << c.what;
        EXPECT_EQ(cell->getRoundsLabel() != nullptr, c.rounds) << c.what;
        EXPECT_EQ(cell->getFrameSprite() != nullptr, c.sprite) << c.what;
        EXPECT_EQ(cell->getSource(), "buff");
        EXPECT_EQ(cell->getTag(), 1);
        EXPECT_EQ(cell->getItemId(), kBuffA);
        // The alternate parameters carry the expiry only when the timer is shown; the default of
        // -1 reveals that the key is absent.
        EXPECT_EQ(getParam<double>(cell->getAltParams(), "buffExpireTime", -1.0), c.timer ? c.expire : -1.0)
            << c.what;
    }
}

// The test moves the clock by hand and calls update itself, so each step shows exactly one
// decision to rewrite the label or leave it.
TEST_F(BuffTest, TimeLabelIsRewrittenOnlyWhenTheWholeSecondsChange) {
    auto cell = cellOf(buff(1, kBuffA, now + 90.5));
    auto label = cell->getTimerLabel();
    ASSERT_TRUE(label);
    // 90.5 seconds left are shown as 90: the fraction is dropped, not rounded.
    EXPECT_EQ(label->getStoredText(), Utils::formatDuration(90, true, 1));
    // A marker the cell would never write itself; it survives exactly as long as the cell leaves
    // the label alone.
    label->setText("mark");
    now += 0.4;  // 90.1 left: still 90
    cell->update(0.f);
    EXPECT_EQ(label->getStoredText(), "mark");
    // 0.6 s have passed in total, so 90.5 - 0.6 = 89.9 and the whole seconds drop to 89, which
    // replaces the marker.
    now += 0.2;  // 89.9 left
    cell->update(0.f);
    EXPECT_EQ(label->getStoredText(), Utils::formatDuration(89, true, 1));
    // 89.9 - 100 = -10.1 is cut towards zero to -10; rounding down would give -11.
    now += 100.0;  // after expiry the value stays shown
    cell->update(0.f);
    EXPECT_EQ(label->getStoredText(), Utils::formatDuration(-10, true, 1));
}

TEST_F(BuffTest, ExpiryIsPostedOnceAtTheNextFlushOnlyWhenAsked) {
    BusRecorder bus({BusEvent::kBuffExpired});
    GUIBuffData notified = buff(4, kBuffA, now + 2.0);
    notified.setNotifyExpiry(true);
    auto cell = cellOf(notified);
    // This record does not ask for the notice, so its expiry must stay silent although it ends at
    // the same moment.
    auto silent = cellOf(buff(5, kBuffB, now + 2.0));
    now += 3.0;
    cell->update(0.f);
    silent->update(0.f);
    // The update only queues the event in the Model, and listeners hear of it at the flush. Code
    // that needs the record gone must therefore wait for that flush.
    EXPECT_EQ(bus.count(BusEvent::kBuffExpired), 0u);  // queued, not delivered inside the update
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kBuffExpired), 1u);
    EXPECT_EQ(getParam<int>(bus.of(BusEvent::kBuffExpired)[0], "buffId", 0), 4);
    // The cell stays expired through these frames, so a post on every expired update would raise
    // the count above 1.
    for (int i = 0; i < 3; ++i) {
        now += 1.0;
        cell->update(0.f);
        silent->update(0.f);
    }
    Model::getInstance()->flush();
    EXPECT_EQ(bus.count(BusEvent::kBuffExpired), 1u);
}

TEST_F(BuffTest, MergeCountsAndKeepsTheLaterEnds) {
    auto cell = cellOf(buff(1, kBuffA, now + 50));
    // A cell that stands for a single record keeps its count label empty; the number first appears
    // with the second record.
    EXPECT_EQ(cell->getMergeCountLabel()->getStoredText(), "");
    // Each end is taken as the later of the two: expiry 50 against 500 gives 500, and drop round 0
    // against 6 gives 6.
    cell->merge(buff(2, kBuffA, now + 500, 6));
    EXPECT_EQ(cell->getMergeCountLabel()->getStoredText(), "2");
    EXPECT_FALSE(cell->getMergeCountLabel()->isHidden());
    EXPECT_EQ(cell->getBuffData().getExpireTime(), now + 500);
    EXPECT_EQ(cell->getBuffData().getDropRound(), 6);
    // Both ends of this record are earlier than those kept, so only the count changes.
    cell->merge(buff(3, kBuffA, now + 10, 2));
    EXPECT_EQ(cell->getMergeCountLabel()->getStoredText(), "3");
    EXPECT_EQ(cell->getBuffData().getExpireTime(), now + 500);
    EXPECT_EQ(cell->getBuffData().getDropRound(), 6);
    // No update ran since the merges, so merging itself must have rewritten the time label.
    EXPECT_EQ(labelText(cell->getTimerLabel()), Utils::formatDuration(500, true, 1));
}

// The rounds left are the buff's drop round minus the current round of the fighter it targets,
// found by target id among the fight's users.
TEST_F(BuffTest, RoundsLeftFollowTheFightersRound) {
    FightModel* fight = FightModel::getInstance();
    auto fighter = qm::test::FightSeam::makeFighter(9);
    fighter->setRound(5);
    fight->getUsers().addUser(fighter);

    GUIBuffData effect = buff(1, kBuffA, 0.0, 8);
    effect.setTargetId(9);
    auto outside = cellOf(effect);
    // The label exists but is empty: without an active fight there is no round to count from.
    EXPECT_EQ(labelText(outside->getRoundsLabel()), "");  // no fight in progress

    fight->setActive(true);
    // A new cell is made once the fight is active and works out its rounds on creation: 8 - 5 = 3.
    auto cell = cellOf(effect);
    EXPECT_EQ(labelText(cell->getRoundsLabel()), "3");
    // 8 - 10 = -2 is shown as 0. The label changes only through updateRounds, not by the fighter's
    // round moving on.
    fighter->setRound(10);  // past the drop round
    cell->updateRounds();
    EXPECT_EQ(labelText(cell->getRoundsLabel()), "0");
    GUIBuffData stranger = effect;
    // No fighter with id 77 is in the fight, so the label stays empty instead of showing 0, which
    // would read as a buff about to end.
    stranger.setTargetId(77);
    auto unknown = cellOf(stranger);
    EXPECT_EQ(labelText(unknown->getRoundsLabel()), "");
}

TEST_F(BuffTest, ClickOpensTheItemInformationOfTheBuff) {
    GUIBuffData data = buff(3, kBuffA, now + 100);
    data.setInjuryId(5);
    auto cell = cellOf(data);
    gui->addChild(cell);
    // Hovering is what fills the actions frame; the button does not have to exist before.
    cell->setHovered(true);
    ASSERT_EQ(cell->getActionsFrame()->getChildCount(), 1);
    auto button = std::dynamic_pointer_cast<GUICellButton>(cell->getActionsFrame()->getChildAt(0));
    ASSERT_TRUE(button && button->isDefault());
    // The click is posted as an event, so the information is read only after the button and the
    // cell have had their updates.
    button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
    updateAll({button.get(), cell.get()});
    const EventParams& info = gui->getLastItemInfo();
    EXPECT_EQ(getParam<std::string>(info, "place", ""), "buff");
    EXPECT_EQ(getParam<int>(info, "npcId", -1), 0);
    EXPECT_EQ(getParam<int>(info, "itemTplId", 0), kBuffA);
    // The whole record travels with the event, not just its template id, so the receiver still has
    // the buff id and injury id.
    const GUIBuffData shown = getParam<GUIBuffData>(info, "buff", GUIBuffData());
    EXPECT_EQ(shown.getId(), 3);
    EXPECT_EQ(shown.getInjuryId(), 5);
    gui->removeChild(cell, true);
}

// ---- the strip ----------------------------------------------------------------------------------

TEST_F(BuffTest, StripRecordsRefusalsAndFieldUpdates) {
    auto strip = GUIBuffFrame::createRow(2, 40, 40, false);
    // A new strip starts dirty. This update clears the flag, so the check after the refused
    // records shows that they did not set it.
    strip->update(0.f);
    ASSERT_FALSE(strip->isDirty());
    strip->addBuff(buff(1, kNoPicture, now + 10));
    strip->addBuff(buff(2, 999, now + 10));
    EXPECT_EQ(strip->getBuffCount(), 0);
    EXPECT_FALSE(strip->isDirty());

    GUIBuffData first = buff(1, kBuffA, now + 10, 3);
    first.setTargetId(4);
    strip->addBuff(first);
    EXPECT_TRUE(strip->isDirty());
    // A refresh replaces the template and the drop refusal, but keeps the stored target: 4 stays
    // although this record says 8.
    GUIBuffData again = buff(1, kBuffB, 0.0, 0);  // no expiry, no drop round: those stay
    again.setTargetId(8);
    again.setDenyDrop(true);
    strip->addBuff(again);
    ASSERT_EQ(strip->getBuffCount(), 1);
    const GUIBuffData& kept = strip->getBuffs().at(1);
    EXPECT_EQ(kept.getItemTplId(), kBuffB);
    EXPECT_EQ(kept.getExpireTime(), now + 10);
    EXPECT_EQ(kept.getDropRound(), 3);
    EXPECT_TRUE(kept.getDenyDrop());
    EXPECT_EQ(kept.getTargetId(), 4);
    // A template id of 0 keeps the stored template, while the nonzero expiry and drop round
    // replace the old ones.
    strip->addBuff(buff(1, 0, now + 20, 5));
    EXPECT_EQ(strip->getBuffs().at(1).getItemTplId(), kBuffB);
    EXPECT_EQ(strip->getBuffs().at(1).getExpireTime(), now + 20);
    EXPECT_EQ(strip->getBuffs().at(1).getDropRound(), 5);

    // Cleans the strip again, so the flag checked next can only come from removing an id that is
    // not there.
    strip->update(0.f);
    EXPECT_EQ(strip->removeBuff(42), 0);
    EXPECT_TRUE(strip->isDirty());
    EXPECT_EQ(strip->removeBuff(1), 1);
    // Clearing takes effect at once: the cell built by the last update is gone without another
    // frame, and the pending rebuild is cancelled because nothing is left to build.
    strip->clear();
    EXPECT_FALSE(strip->isDirty());
    EXPECT_EQ(strip->getChildCount(), 0);
}

TEST_F(BuffTest, DirtyStripRebuildsOncePerFrame) {
    auto strip = GUIBuffFrame::createRow(2, 40, 40, false);
    // Added in the order 2, 1, but the cells follow the ids, because the records live in a map
    // sorted by id.
    strip->addBuff(buff(2, kBuffB));
    strip->addBuff(buff(1, kBuffA));
    EXPECT_EQ(strip->getChildCount(), 0);  // nothing until the next frame
    strip->update(0.f);
    ASSERT_EQ(strip->getChildCount(), 2);
    // Holding the pointer keeps this cell alive, so a rebuilt cell could not take the same address
    // and pass as the old one.
    auto first = strip->getChildAt(0);
    strip->update(0.f);
    EXPECT_EQ(strip->getChildAt(0), first);  // clean: no rebuild
    EXPECT_EQ(strip->findCellByItem(kBuffB)->getBuffData().getId(), 2);
    EXPECT_FALSE(strip->findCellByItem(kHealItem));
}

// Four records with two templates must give two cells in the row layout and in the grid alike, as
// merging happens while the cells are built.
TEST_F(BuffTest, MergingByTemplateGivesOneCellPerItem) {
    for (auto strip :
         {GUIBuffFrame::createRow(2, 40, 40, true), GUIBuffFrame::createGrid(3, 2, 40, 40, true)}) {
        strip->addBuff(buff(1, kBuffA, now + 10));
        strip->addBuff(buff(2, kBuffB));
        strip->addBuff(buff(3, kBuffA, now + 30));
        // A record without expiry still counts towards the 3 but does not make the merged cell
        // untimed; the later end, 30, stays.
        strip->addBuff(buff(4, kBuffA));
        strip->update(0.f);
        ASSERT_EQ(strip->getChildCount(), 2);
        auto a = strip->findCellByItem(kBuffA);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->getMergedCount(), 3);
        EXPECT_EQ(a->getMergeCountLabel()->getStoredText(), "3");
        EXPECT_EQ(a->getBuffData().getExpireTime(), now + 30);
        EXPECT_EQ(strip->findCellByItem(kBuffB)->getMergedCount(), 1);
    }
    auto grid = GUIBuffFrame::createGrid(3, 2, 40, 40, true);
    grid->addBuff(buff(1, kBuffA));
    grid->addBuff(buff(2, kBuffA));
    grid->addBuff(buff(3, kBuffB));
    grid->update(0.f);
    // Merged records take one place: two cells of 40 and one gap of 2 give 82. Three separate
    // places would give 3 x 40 + 2 x 2 = 124.
    EXPECT_EQ(grid->getWidth(), 2 * 40 + 2);  // two places
}

TEST_F(BuffTest, GridArrangement) {
    struct Case {
        const char* what;
        int columns, records;
        int wide, high;
    };
    // The width covers the columns in use, not the columns allowed: 2 records in 5 columns are 2
    // cells wide. 6 records in 3 columns fill two rows exactly and must not open a third.
    const Case cases[] = {
        {"5 in 3 columns", 3, 5, 3, 2},        {"1 column, 2 records: one cell wide", 1, 2, 1, 2},
        {"0 columns counts as 1", 0, 2, 1, 2}, {"2 records in 5 columns", 5, 2, 2, 1},
        {"6 in 3 columns", 3, 6, 3, 2},
    };
    const int s = 2, cw = 30, ch = 20;
    for (const Case& c : cases) {
        auto grid = GUIBuffFrame::createGrid(c.columns, s, cw, ch, false);
        // The four sides are left 3, bottom 4, right 5 and top 6. They all differ, so a mix-up of
        // sides shows in the sizes or positions below.
        grid->setPadding(3, 4, 5, 6);
        for (int id = 1; id <= c.records; ++id) grid->addBuff(buff(id, id % 2 ? kBuffA : kBuffB));
        grid->update(0.f);
        ASSERT_EQ(grid->getChildCount(), c.records) << c.what;
        // There is one gap fewer than there are cells in a row. For 5 records in 3 columns: (30 +
        // 2) x 3 - 2 + 8 = 102 wide, and (20 + 2) x 2 - 2 + 10 = 52 high.
        EXPECT_EQ(grid->getWidth(), (cw + s) * c.wide - s + 3 + 5) << c.what;
        EXPECT_EQ(grid->getHeight(), (ch + s) * c.high - s + 4 + 6) << c.what;
        // Left to right, then top to bottom, in id order.
        const int perRow = std::max(1, c.columns);
        for (int i = 0; i < c.records; ++i) {
            auto cell = std::dynamic_pointer_cast<GUIBuffCell>(grid->getChildAt(i));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getBuffData().getId(), i + 1);
            EXPECT_EQ(cell->getLeft(), 3 + (i % perRow) * (cw + s)) << c.what << " cell " << i;
            // Heights grow upwards, so each lower row has a smaller top. The fifth cell of 5 in 3
            // columns (i = 4) lies in column 1, row 1: left 3 + 32 = 35, top 52 - 6 - 22 = 24.
            EXPECT_EQ(cell->getTop(), grid->getHeight() - 6 - (i / perRow) * (ch + s))
                << c.what << " cell " << i;
        }
    }
}

TEST_F(BuffTest, ExpiredEventAndRoundUpdates) {
    // A framed row takes no cell size; it uses the size of the frame image.
    auto strip = GUIBuffFrame::createFramedRow(kFrameImage, 2);
    auto frame = GUISprite::create(kFrameImage);
    EXPECT_EQ(strip->getCellWidth(), frame->getWidth());
    EXPECT_EQ(strip->getCellHeight(), frame->getHeight());
    strip->addBuff(buff(1, kBuffA, now + 5));
    strip->addBuff(buff(2, kBuffB, now + 5));
    strip->update(0.f);
    // The same event an expired cell posts, sent here by hand: the strip finds the record by
    // "buffId" and leaves the other one alone.
    Model::getInstance()->post(BusEvent::kBuffExpired, EventParams{{"buffId", 1}});
    Model::getInstance()->flush();
    EXPECT_EQ(strip->getBuffCount(), 1);
    EXPECT_TRUE(strip->isDirty());

    // updateRounds rebuilds first, so the new cell shows the current rounds.
    FightModel* fight = FightModel::getInstance();
    fight->setActive(true);
    auto fighter = qm::test::FightSeam::makeFighter(9);
    fighter->setRound(2);
    fight->getUsers().addUser(fighter);
    // Uses the template of the expired record 1, so the lookup by item below can find this cell
    // only because that record is gone.
    GUIBuffData effect = buff(7, kBuffA, 0.0, 6);
    effect.setTargetId(9);
    strip->addBuff(effect);
    strip->updateRounds();
    EXPECT_FALSE(strip->isDirty());
    auto cell = strip->findCellByItem(kBuffA);
    ASSERT_TRUE(cell);
    // Drop round 6 minus current round 2.
    EXPECT_EQ(labelText(cell->getRoundsLabel()), "4");
    // The strip is clean now, so this call only refreshes the labels: 6 - 5 = 1.
    fighter->setRound(5);
    strip->updateRounds();
    EXPECT_EQ(labelText(strip->findCellByItem(kBuffA)->getRoundsLabel()), "1");
}

TEST_F(BuffTest, HostileEndsOfABuffRecordGiveAFiniteTimeAndTheCellDraws) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        // Held as a raw value so that the rows can mix floating-point and integer input, as a
        // received record may.
        core::Amf expire;
        int shownSeconds;
    };
    // Times beyond the int range stop at its ends, and a value that is not a number becomes 0. The
    // last row is an ordinary subtraction with the test clock at 1000.
    const Case cases[] = {
        {core::Amf(1e300), INT_MAX},
        {core::Amf(kInf), INT_MAX},
        {core::Amf(1.7e308), INT_MAX},
        {core::Amf(-1.7e308), INT_MIN},
        {core::Amf(std::numeric_limits<double>::quiet_NaN()), 0},
        {core::Amf(2147483647), 2147483647 - 1000},
    };
    for (const Case& c : cases) {
        const GUIBuffData data(BuffData(object({{"id", 3}, {"itemTplId", kBuffA}, {"expireTime", c.expire}})));
        EXPECT_TRUE(std::isfinite(data.getExpireTime()));
        auto cell = cellOf(data);
        cell->update(0.f);
        EXPECT_TRUE(std::isfinite(getParam<double>(cell->getAltParams(), "buffExpireTime", 0.0)));
        // The text is compared only for cells that have a timer; every row still has to draw.
        if (auto label = cell->getTimerLabel())
            EXPECT_EQ(label->getStoredText(), Utils::formatDuration(c.shownSeconds, true, 1));
        render(*cell, cell->getWidth(), cell->getHeight());
    }
}

TEST_F(BuffTest, TimedCellDrawsItsTintedFrameWithTimeAndCount) {
    auto strip = GUIBuffFrame::createFramedRow(kFrameImage, 2);
    strip->addBuff(buff(1, kBuffA, now + 3600));
    // Same template as the first record, and a framed row merges by item, so one cell shows the
    // later end and the count 2.
    strip->addBuff(buff(2, kBuffA, now + 60));
    strip->update(0.f);
    auto cell = strip->findCellByItem(kBuffA);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->getTimerLabel());
    const int w = cell->getWidth();
    const int h = cell->getHeight();
    // Keeps the sampled points, one or two pixels from the edges, well inside the picture.
    ASSERT_GT(w, 10);
    render(*cell, w, h);
    const auto green = rgb(Gui::getNamedColor("green"));
    const auto yellow = rgb(Gui::getNamedColor("lightYellow"));
    // The frame fills the cell in green; the time's glyphs cover part of its bottom middle.
    EXPECT_EQ(at(1, h - 2), green);
    EXPECT_EQ(at(w - 2, 1), green);
    const int labelHeight = cell->getTimerLabel()->getHeight();
    // Rows are counted from the bottom. In the middle half of the width both counts must be above
    // zero: the frame shows through and the time is drawn over it.
    int greenBottom = 0, otherBottom = 0;
    for (int x = w / 4; x < 3 * w / 4; ++x)
        for (int y = 0; y < labelHeight && y < h / 2; ++y) (at(x, y) == green ? greenBottom : otherBottom)++;
    EXPECT_GT(greenBottom, 0);
    EXPECT_GT(otherBottom, 0);
    // The count "2" in light yellow in the upper half (its glyphs are smoothed: yellowish pixels,
    // red well above blue, where the frame has no red and the time's white glyphs none either).
    ASSERT_EQ(yellow, rgb(254, 229, 106));
    int yellowTop = 0, yellowBottom = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const auto p = at(x, y);
            // Red must exceed 100 and blue must stay below 60% of red. The label colour passes
            // (1060 < 1524), while pure white fails (2550 < 1530 is false).
            if (p[0] > 100 && p[2] * 10 < p[0] * 6) (y >= h / 2 ? yellowTop : yellowBottom)++;
        }
    EXPECT_GT(yellowTop, 0);
    EXPECT_EQ(yellowBottom, 0);
}

}  // namespace
