// The paper doll: its scale, the filling of the slot cells with the worn items (two-handed cell,
// several items of one slot), the comparison with the other side, the question icons of new
// slots and the clicks on worn and empty cells.

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <chrono>
#include <thread>

#include "core/events/BusEventIds.h"
#include "core/tasks/BackgroundTasks.h"
#include "engine/textures/ZipUtils.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/fighters/tests/FighterTestSupport.h"
#include "effects/particles/ParticleDevice.h"
#include "effects/particles/engine/MagicParticles.h"
#include "tests/support/TestParticles.h"
#include "gui/GUIPopupManager.h"
#include "effects/particles/MagicEmitter.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/NamedColors.h"
#include "modules/character/CharacterViewBase.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/inventory/tests/ItemCardFixture.h"

namespace qm::test {
namespace {

// Builds dolls through a small subclass that exposes the hand cells, then reads back what their
// cells, figure, background and effect report. The fixture seeds the slot masks, two slot
// templates and the healer kind. The tests put items into the user's bag or into the public items
// and have the doll take them in through refreshItems(), show() or a bus event. The user, the bus
// and the particle and skeleton managers outlive a doll, so the fixture resets the slot flags and
// public items before and after a test, and tests that fill a manager empty it at their end.
constexpr int kBody = 1;
constexpr int kRightHand = 2;
constexpr int kLeftHand = 16;
// The healerItemKindId setting and the elixir's template in the healer test both use this number;
// the match between the two is what makes the elixir a healer item.
constexpr int kHealerKind = 77;

/// A doll with a body cell and the three hand cells; the two-handed cell can come first.
class TestDoll : public CharacterViewBase {
public:
    // The base class keeps the hand cells in members of its own and the subclass has to fill them.
    // Exactly one of the two dualFirst lines runs, so there is a single two-handed cell either
    // way.
    TestDoll(int w, int h, bool other, bool compare, bool dualFirst = false)
        : CharacterViewBase("slots", w, h, other, compare) {
        if (dualFirst) m_dualHandCell = addSlotCell("slotMask", "dualHand", "", HeroSlotCell::kLong);
        body = addSlotCell("slotMask", "body", "body.png", HeroSlotCell::kBig);
        m_leftHandCell = addSlotCell("slotMask", "leftHand", "", HeroSlotCell::kSmall);
        m_rightHandCell = addSlotCell("slotMask", "rightHand", "", HeroSlotCell::kSmall);
        if (!dualFirst) m_dualHandCell = addSlotCell("slotMask", "dualHand", "", HeroSlotCell::kLong);
        // Relies on addSlotCell() having put its cells into m_cells, so the loop has to stay after
        // the last of those calls.
        for (const auto& cell : m_cells) addChild(cell, 5.f, 0);
    }
    std::shared_ptr<HeroSlotCell> left() const { return m_leftHandCell; }
    std::shared_ptr<HeroSlotCell> right() const { return m_rightHandCell; }
    std::shared_ptr<HeroSlotCell> dual() const { return m_dualHandCell; }
    std::shared_ptr<HeroSlotCell> body;
};

class PaperDollTest : public ItemCardTest {
protected:
    // The base fixture goes first because the lines below already use the world and the user.
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["slotMask"]["body"] = kBody;
        enums["slotMask"]["rightHand"] = kRightHand;
        enums["slotMask"]["leftHand"] = kLeftHand;
        enums["slotMask"]["head"] = 8;
        store(&World::setEnum, std::move(enums));
        // Only the body (mask 1) and the head (mask 8) get a template. The hands have a mask but
        // no template, and the last check of the click test depends on that.
        AmfLongMap<Slot> slots;
        slots[1] = Slot(object({{"id", 1}, {"mask", kBody}, {"title", "Доспех"}}));
        slots[3] = Slot(object({{"id", 3}, {"mask", 8}, {"title", "Шлем"}}));
        store(&World::setSlots, std::move(slots));
        setSettings({{"healerItemKindId", kHealerKind}});
        // With no flags stored, the slots count as new. A flag left behind by markSeen() in an
        // earlier test would otherwise hide a question icon.
        user()->getData().m_slotsSettings = core::Amf();
        user()->getData().m_pubData = UserFullPubData();
    }
    // Undoes SetUp() in reverse: the doll's own leftovers go first, the base fixture last.
    void TearDown() override {
        Gui::closePopups(Gui::kPopupAll);
        user()->getData().m_slotsSettings = core::Amf();
        user()->getData().m_pubData = UserFullPubData();
        ItemCardTest::TearDown();
    }
    // Replaces the whole set, so an empty list means that the other character wears nothing. Items
    // are keyed by id, so of two with the same id only the later one would remain.
    static void setPubItems(std::initializer_list<ItemData> items) {
        AmfMap<ItemData> map;
        for (const auto& i : items) map[i.getId()] = i;
        user()->getData().m_pubData.setItems(map);
    }
    // Has to run before the doll is built: the tests read the question icons right after
    // construction, with no refresh between.
    static void markSeen(const std::string& slot) {
        user()->getData().m_slotsSettings["slotMask"][slot] = core::Amf(true);
    }
};

TEST_F(PaperDollTest, ScaleFollowsTheTighterSide) {
    // The height decides here: 820 / 410 would allow a scale of 2, but 402 / 402 allows only 1.
    // The doll then reports 410 as its width, not the 820 it was given.
    TestDoll wide(820, 402, false, false);
    EXPECT_FLOAT_EQ(wide.getViewScale(), 1.f);
    EXPECT_EQ(wide.getWidth(), 410);
    EXPECT_EQ(wide.getHeight(), 402);
    // The width alone would allow 1, the height 201 / 402 = 0.5. The smaller factor applies to
    // both sides, so the width becomes 410 * 0.5 = 205, and the clip frame follows it.
    TestDoll half(410, 201, false, false);
    EXPECT_FLOAT_EQ(half.getViewScale(), 0.5f);
    EXPECT_EQ(half.getWidth(), 205);
    EXPECT_EQ(half.getClipFrame()->getWidth(), 205);
}

TEST_F(PaperDollTest, WornItemsFillTheirCells) {
    // The "slots" count marks the item as worn and the last argument gives the slot mask that
    // picks the cell. The helm below has a "bag" count and mask 0, so it must not show up on the
    // doll.
    addToBag(item("s1", kSword, {{"slots", 1}}, kBody));
    addToBag(item("b1", kHelm, {{"bag", 1}}, 0));  // not worn
    TestDoll doll(410, 402, false, false);
    doll.refreshItems();
    EXPECT_EQ(doll.body->getItemId(), kSword);
    EXPECT_EQ(doll.body->getSource(), "slots");
    EXPECT_TRUE(doll.left()->isEmpty());

    // Two items of one slot: both go into the cell in map order, the later stays.
    addToBag(item("s2", kHelm, {{"slots", 1}}, kBody));
    doll.refreshItems();
    // The helm sits in the body cell because the cell is chosen by the mask given to the item,
    // here kBody.
    EXPECT_EQ(doll.body->getItemId(), kHelm);
    EXPECT_EQ(doll.body->getItemData().getId(), "s2");

    // Taken off: the next refresh empties the cell.
    user()->getBag().clear();
    // Clearing the bag directly does not touch the doll; the cell changes only through this call.
    doll.refreshItems();
    EXPECT_TRUE(doll.body->isEmpty());
}

TEST_F(PaperDollTest, TwoHandedItemSwitchesToTheLongCell) {
    TestDoll doll(410, 402, false, false);
    // With nothing worn the long cell is hidden and the two hand cells stay visible although they
    // are empty.
    doll.refreshItems();
    EXPECT_FALSE(doll.dual()->isVisible());
    EXPECT_TRUE(doll.left()->isVisible());
    // The cell was added under the name "dualHand", yet it reports slot id 7 and the slot name
    // "leftHand".
    EXPECT_EQ(doll.dual()->getSlotId(), 7);
    EXPECT_EQ(doll.dual()->getSlotName(), "leftHand");

    // The 7 equals the slot id the long cell reported above, so the axe lands there and both hand
    // cells give way to it.
    addToBag(item("a1", kAxe, {{"slots", 1}}, 7));
    doll.refreshItems();
    EXPECT_TRUE(doll.dual()->isVisible());
    EXPECT_FALSE(doll.left()->isVisible());
    EXPECT_FALSE(doll.right()->isVisible());
    EXPECT_EQ(doll.dual()->getItemId(), kAxe);

    user()->getBag().clear();
    // The switch works in both directions: once the axe is gone, the refresh must bring the hand
    // cells back.
    doll.refreshItems();
    EXPECT_FALSE(doll.dual()->isVisible());
    EXPECT_TRUE(doll.right()->isVisible());
}

// Runs better, worse and equal items through a doll of the user and a doll of the other character.
// The colour takes the user's point of view: a better item is green on the user's doll and red on
// the other's, so the same scores give opposite colours.
TEST_F(PaperDollTest, CompareMarksTextsAndColours) {
    struct Case {
        bool other;
        int shownTpl;
        int comparedTpl;
        // Sign of the shown score minus the compared one: sword against helm is 5 - 3 = 2, so 1;
        // helm against sword is -2, so -1; equal items give 0.
        int mark;
        const char* text;
        // Null where the items are equal and neither text nor colour is expected.
        const char* colour;
    };
    // Scores: the sword 5, the helm 3.
    const Case cases[] = {
        {false, kSword, kHelm, 1, "Экипированный предмет лучше, чем у сравниваемого персонажа", "green"},
        {false, kHelm, kSword, -1, "Экипированный предмет хуже, чем у сравниваемого персонажа", "red"},
        {true, kSword, kHelm, 1, "Экипированный предмет лучше, чем у вас", "red"},
        {true, kHelm, kSword, -1, "Экипированный предмет хуже, чем у вас", "green"},
        {false, kSword, kSword, 0, "", nullptr},
        {true, kHelm, kHelm, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other << " " << c.shownTpl << " " << c.comparedTpl);
        user()->getBag().clear();
        const ItemData shown = item("x1", c.shownTpl, {{"slots", 1}}, kBody);
        const ItemData compared = item("y1", c.comparedTpl, {{"slots", 1}}, kBody);
        // The user's doll reads the bag and the other character's doll reads the public items, so
        // the shown and the compared item swap places with c.other. For {true, kSword, kHelm} the
        // helm goes into the bag and the sword into the public items.
        addToBag(c.other ? compared : shown);
        setPubItems({c.other ? shown : compared});
        TestDoll doll(410, 402, c.other, true);
        doll.refreshItems();
        HeroSlotCell& cell = *doll.body;
        EXPECT_EQ(cell.getItemId(), c.shownTpl);
        // Stops the test before the icon is dereferenced below. Only an equal pair may have no
        // icon at all, and a hidden one is accepted there as well.
        ASSERT_TRUE(cell.getRewardIcon() || c.mark == 0);
        if (c.mark == 0) {
            EXPECT_TRUE(!cell.getRewardIcon() || !cell.getRewardIcon()->isVisible());
        } else {
            EXPECT_TRUE(cell.getRewardIcon()->isVisible());
        }
        EXPECT_EQ(cell.getCompareText(), c.text);
        EXPECT_EQ(cell.getCompareItem().getId(), "y1");  // stored also when equal
        const EventParams& alt = cell.getAltParams();
        if (c.colour) {
            const cocos2d::ccColor3B want = Gui::getNamedColor(c.colour);
            EXPECT_EQ(cell.getCompareColor().r, want.r);
            EXPECT_EQ(boost::any_cast<std::string>(alt.at("compareText")), c.text);
            // boost::any_cast needs the exact stored type, so the colour parts must be stored as
            // int; a colour byte put in unchanged would make the cast throw.
            EXPECT_EQ(boost::any_cast<int>(alt.at("compareTextColorR")), want.r);
            EXPECT_EQ(boost::any_cast<int>(alt.at("compareTextColorG")), want.g);
            EXPECT_EQ(boost::any_cast<int>(alt.at("compareTextColorB")), want.b);
        } else {
            // For equal items the key is absent, not present with an empty text.
            EXPECT_EQ(alt.count("compareText"), 0u);
        }
        const EventParams info = cell.buildInfoParams();
        // Unlike the alt parameters, the info parameters carry the text for equal items too, where
        // it is empty; at() would throw if the key were missing.
        EXPECT_EQ(boost::any_cast<std::string>(info.at("msgText")), c.text);
        EXPECT_EQ(boost::any_cast<ItemData>(info.at("compareItem")).getId(), "y1");
    }
}

TEST_F(PaperDollTest, NoComparisonForHealerItemsOrWithoutACounterpart) {
    // The template has a skill value, so a missing comparison cannot be put down to an item
    // without skills.
    putTemplate(kElixir, {{"title", "Аптечка"}, {"slotId", 1}, {"kindId", kHealerKind},
                          {"skills", object({{"Сила", 9.0}})}});
    // Sword against helm sets up a real comparison first. Without it, the later checks for an
    // empty text would pass on a cell that had never compared anything.
    addToBag(item("x1", kSword, {{"slots", 1}}, kBody));
    setPubItems({item("y1", kHelm, {{"slots", 1}}, kBody)});
    TestDoll doll(410, 402, false, true);
    doll.refreshItems();
    ASSERT_FALSE(doll.body->getCompareText().empty());

    // The other side takes the item off: the previous comparison is gone.
    setPubItems({});
    doll.refreshItems();
    EXPECT_TRUE(doll.body->getCompareText().empty());
    // The text, the compared item and both parameter sets must all be emptied; a leftover in one
    // of them would show the old counterpart in a popup.
    EXPECT_TRUE(doll.body->getCompareItem().isEmpty());
    EXPECT_EQ(doll.body->getAltParams().count("compareText"), 0u);
    EXPECT_EQ(doll.body->getAltParams().count("compareItem"), 0u);
    EXPECT_EQ(doll.body->buildInfoParams().count("compareItem"), 0u);

    // A healer item on the shown side is not compared.
    user()->getBag().clear();
    addToBag(item("h1", kElixir, {{"slots", 1}}, kBody));
    // The helm is worn on the other side again, so a counterpart exists and only the healer kind
    // can prevent the comparison.
    setPubItems({item("y1", kHelm, {{"slots", 1}}, kBody)});
    doll.refreshItems();
    EXPECT_EQ(doll.body->getItemId(), kElixir);
    EXPECT_TRUE(doll.body->getCompareText().empty());
    EXPECT_TRUE(doll.body->getCompareItem().isEmpty());
}

TEST_F(PaperDollTest, QuestionIconsOfNewSlots) {
    markSeen("leftHand");
    TestDoll own(410, 402, false, false);
    // The icon exists as soon as the doll is built. The body's flag was never stored, while the
    // left hand was marked and gets no icon.
    ASSERT_TRUE(own.body->getQuestionIcon());
    EXPECT_TRUE(own.body->getQuestionIcon()->isVisible());
    EXPECT_FALSE(own.left()->getQuestionIcon());  // seen before

    // The click hides the icon at once and sends a single store request, whose value carries the
    // flag of the clicked slot under "slotMask".
    own.body->activate();
    EXPECT_FALSE(own.body->getQuestionIcon()->isVisible());
    const auto stored = sentWith("storeCustomData");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get("key").toString(), "slots_mobile");
    const core::Amf value = storedValue(stored[0]);
    EXPECT_TRUE(value.get("slotMask").get("body").toBool());

    // Bus 345 re-evaluates: still seen.
    Model::getInstance()->dispatch(BusEvent::kPersWindowToggled, {});
    EXPECT_FALSE(own.body->getQuestionIcon()->isVisible());

    TestDoll other(410, 402, true, false);
    // The right hand is checked because it is still unseen, whereas the body and the left hand are
    // marked by now. The missing icon can therefore come only from the doll being the other
    // character's.
    EXPECT_FALSE(other.right()->getQuestionIcon());

    // Again the user's own doll with an unseen right hand, so only the survival setting can keep
    // the icon away. It must be set before the doll is built.
    setSettings({{"survival", 1.0}});
    TestDoll survival(410, 402, false, false);
    EXPECT_FALSE(survival.right()->getQuestionIcon());
}

TEST_F(PaperDollTest, ClicksOpenTheCardOrTheEmptySlotPopup) {
    markSeen("body");
    markSeen("head");
    addToBag(item("s1", kSword, {{"slots", 1}}, kBody));
    TestDoll own(410, 402, false, false);
    own.refreshItems();
    // The count is compared with its value before the click, so the check does not depend on how
    // many cards were opened earlier.
    const int before = gui->getItemInfoCount();
    own.body->activate();
    EXPECT_EQ(gui->getItemInfoCount(), before + 1);
    EXPECT_EQ(boost::any_cast<std::string>(gui->getLastItemInfo().at("place")), "slots");
    EXPECT_EQ(boost::any_cast<int>(gui->getLastItemInfo().at("itemTplId")), kSword);
    // Closes the card so that nothing of the first click is left open when the next one is
    // checked.
    if (auto info = card()) info->close();

    user()->getBag().clear();
    // Without this refresh the cell would still hold the sword, and the click would concern the
    // item instead of the empty slot.
    own.refreshItems();
    own.body->activate();
    EXPECT_TRUE(gui->getPopupManager()->hasOpenPopup());
    // The remaining checks expect no open popup, so this one has to be gone before the next
    // clicks.
    Gui::closePopups(Gui::kPopupAll);
    flush();

    TestDoll other(410, 402, true, false);
    // This cell is empty and its slot has a template, just as in the click before; only the side
    // differs, and on the other character's doll nothing opens.
    other.body->activate();
    EXPECT_FALSE(gui->getPopupManager()->hasOpenPopup());

    // A cell of a slot no template describes opens nothing.
    own.left()->activate();
    EXPECT_FALSE(gui->getPopupManager()->hasOpenPopup());
}

TEST_F(PaperDollTest, BackgroundByPlace) {
    EXPECT_EQ(CharacterViewBase::backgroundPathFor("slots"), "static/data/gui/userInfo/userInfoHall.jpg");
    EXPECT_EQ(CharacterViewBase::backgroundPathFor("mount_7"), "static/data/gui/userInfo/mountBg.jpg");
    TestDoll doll(410, 402, false, false);
    // The place is set before show(), and the background shown afterwards is the one
    // backgroundPathFor() gives for it.
    doll.setPlace("mount_7");
    doll.show();
    EXPECT_EQ(doll.getBackgroundSprite()->getPath(), "static/data/gui/userInfo/mountBg.jpg");
    ASSERT_TRUE(doll.getFigure());
    // The spinner is brought up to date by update(), so a call is needed before its visibility can
    // be read.
    doll.update(0.f);
    EXPECT_TRUE(doll.getGear()->isVisible());  // the figure has no body yet: loading
    doll.hide();
    EXPECT_EQ(doll.getEffect()->getState(), 0);
}

// Leads one figure through a failed load and then a good one. No real resource is read: the test
// posts the answer itself and then pumps the background work until the figure leaves its loading
// state.
TEST_F(PaperDollTest, TheSpinnerFollowsTheFiguresLoad) {
    TestDoll doll(410, 402, false, false);
    doll.show();
    auto figure = doll.getFigure();
    ASSERT_TRUE(figure);
    auto loadUntilSettled = [&] {
        // The loop ends after 2000 rounds of at least a millisecond each, so a stuck load ends in
        // the failed state check after it instead of hanging the test. The sleep gives other
        // threads time to work.
        for (int i = 0; i < 2000 && figure->getState() == BattleSprite::kLoading; ++i) {
            BackgroundTasks::getInstance()->update(0.f);
            tickFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // Plays the part of the resource reader: the url ties the answer to the path given to
    // setBody(), and data is added only on success. post() merely queues the event; flush()
    // delivers it.
    auto answer = [](const std::string& path, bool success, const bodies::Bytes& bytes) {
        EventParams params;
        params["url"] = path;
        params["success"] = success;
        if (success) params["data"] = bodyData(bytes);
        Model::getInstance()->post(BusEvent::kResourceDataRead, params);
        Model::getInstance()->flush();
    };
    // The good body below carries a .ccz texture, so the inflater has to be set before that body
    // is read.
    Utils::setCCZInflater(&cocos2d::inflateCCZBuffer);
    // A body that cannot be read: the spinner goes.
    ASSERT_EQ(figure->setBody("fighters/doll_missing.tar", nullptr), 2);
    doll.update(0.f);
    EXPECT_TRUE(doll.getGear()->isVisible());
    // Fails the read for the path just requested; the figure must end in kFailed and not stay in
    // loading.
    answer("fighters/doll_missing.tar", false, {});
    loadUntilSettled();
    ASSERT_EQ(figure->getState(), BattleSprite::kFailed);
    doll.update(0.f);
    EXPECT_FALSE(doll.getGear()->isVisible());
    // A body that loads: the spinner shows while it loads, goes when it is ready, and the idle
    // animation starts.
    bodies::BafDescription idle = onePartPerTrack({"body"}, {record(0, 0, 0), record(1, 0, 0)});
    // The image name must equal the frame name in the atlas built below, as that is how the part
    // finds its picture.
    idle.imageNames = {{0, "skin_torso.png"}};
    // This is the only named action in the body, so it is the one that has to play for the figure
    // to be visible at the end.
    idle.actionNames = {{"userinfo", 1}};
    const bodies::AtlasFiles skin = bodies::atlasFiles(flatFrames({"skin_torso.png"}));
    // Packs the animation, the texture and the frame list into one archive. The texture and the
    // list share the base name "skin", and the list is copied from text into bytes.
    const bodies::Bytes file = bodies::ustarArchive(
        {{"actions.baf", bodies::writeBaf(idle)},
         {"skin.pvr.ccz", skin.texture},
         {"skin.pvr.plist", bodies::Bytes(skin.plist.begin(), skin.plist.end())}});
    // The same figure takes a new body after the failed one, so the earlier failure must not stick
    // to it.
    ASSERT_EQ(figure->setBody("fighters/doll_ready.tar", nullptr), 2);
    doll.update(0.f);
    EXPECT_TRUE(doll.getGear()->isVisible());
    answer("fighters/doll_ready.tar", true, file);
    loadUntilSettled();
    ASSERT_EQ(figure->getState(), BattleSprite::kReady);
    doll.update(0.f);
    EXPECT_FALSE(doll.getGear()->isVisible());
    EXPECT_TRUE(figure->isVisible()) << "the idle animation plays";
    // The doll is hidden before the managers are emptied. They are shared, so the body loaded here
    // would otherwise still be there for the next test.
    doll.hide();
    BinaryBattleManager::getInstance()->clear();
    SkeletonAnimationManager::getInstance()->clear();
    SkeletonDecorationManager::getInstance()->clear();
}

TEST_F(PaperDollTest, TheBackgroundsReportStartsTheEffect) {
    // An unknown effect: the load fails and changes nothing else (the doll still shows).
    {
        TestDoll doll(410, 402, false, false);
        doll.show();
        ASSERT_TRUE(doll.getEffect());
        EXPECT_FALSE(doll.getEffect()->isLoaded());
        EXPECT_EQ(doll.getEffect()->getState(), 0);
        EXPECT_EQ(doll.getBackgroundSprite()->getPath(), "static/data/gui/userInfo/userInfoHall.jpg");
        EXPECT_TRUE(doll.getFigure());
        doll.hide();
    }
    // The manager gets only a raw pointer to the device, so this variable owns it and must outlive
    // the doll in the block below.
    auto device = std::make_unique<MP_Device_WRAP>(410, 402);
    device->create();
    MP_Manager::getInstance().clear();
    MP_Manager::getInstance().configure(device.get());
    // The effect in this file is named "userinfo_bg". Once it is loaded, a new doll reports its
    // effect as loaded, which the first doll did not.
    MP_Manager::getInstance().loadFile(ptcData(plainFile("userinfo_bg", 0).write()));
    MP_Manager::getInstance().closeFiles();
    Model::getInstance()->flush();
    {
        TestDoll doll(410, 402, false, false);
        doll.show();
        ASSERT_TRUE(doll.getEffect()->isLoaded());
        // Started at once when the background already has its size, else by its 326.
        const bool sized = doll.getBackgroundSprite()->getWidth() > 0 && doll.getBackgroundSprite()->getHeight() > 0;
        // Whether the picture already has a size depends on its loading, so the expected state is
        // worked out from the size and not fixed.
        EXPECT_EQ(doll.getEffect()->getState(), sized ? 1 : 0);
        // Puts the effect back to 0 so that only the event sent next can explain a state of 1.
        doll.getEffect()->setState(0, false);
        doll.getBackgroundSprite()->dispatch(GUISprite::kImageChangedEvent, {});
        EXPECT_EQ(doll.getEffect()->getState(), 1);
        EXPECT_TRUE(doll.getEffect()->isLoop());
        // Hidden: stopped, and the background's reports no longer start it.
        doll.hide();
        EXPECT_EQ(doll.getEffect()->getState(), 0);
        doll.getBackgroundSprite()->dispatch(GUISprite::kImageChangedEvent, {});
        EXPECT_EQ(doll.getEffect()->getState(), 0);
    }
    // The block has ended and its doll is destroyed, so no doll uses the effect when the device
    // goes.
    device->destroy();
    device.reset();
    MP_Manager::getInstance().clear();
    Model::getInstance()->flush();
}

TEST_F(PaperDollTest, HidingPurgesOnlyTheUnheldSkeletons) {
    auto animations = SkeletonAnimationManager::getInstance();
    // Starts from an empty manager, because the test counts entries exactly: two before the doll
    // is hidden, one after.
    animations->clear();
    const auto bytes = bodies::writeBaf(onePartPerTrack({"body"}, {record(0, 0, 0)}));
    auto held = SkeletonAnimation::create(bodyData(bytes));
    animations->add("fighters/held.tar", held);
    // The manager is given the only reference to this skeleton, while the local variable also
    // refers to the first one. hide() therefore drops this entry and keeps the other.
    animations->add("fighters/counted.tar", SkeletonAnimation::create(bodyData(bytes)));
    ASSERT_EQ(animations->size(), 2u);
    TestDoll doll(410, 402, false, false);
    doll.show();
    doll.hide();
    EXPECT_EQ(animations->size(), 1u);
    EXPECT_TRUE(animations->find("fighters/held.tar"));
    EXPECT_FALSE(animations->find("fighters/counted.tar"));
    animations->clear();
}

TEST_F(PaperDollTest, AMountPlaceShowsTheMountHall) {
    for (const char* place : {"mount_7", "slots"}) {
        SCOPED_TRACE(place);
        TestDoll doll(410, 402, false, false);
        doll.setPlace(place);
        doll.show();
        for (int i = 0; i < 5; ++i) doll.update(0.f);
        doll.getGear()->setVisible(false);  // the spinner of the loading figure covers the centre
        render(doll, doll.getWidth(), doll.getHeight());
        // The array holds red, green and blue. Comparing green with blue tells the two halls apart
        // without depending on exact pixel values.
        const std::array<int, 3> centre = at(doll.getWidth() / 2, doll.getHeight() / 2);
        // The mount hall is green, the hero's hall violet.
        if (std::string(place) == "mount_7")
            EXPECT_GT(centre[1], centre[2]) << centre[0] << "," << centre[1] << "," << centre[2];
        else
            EXPECT_GT(centre[2], centre[1]) << centre[0] << "," << centre[1] << "," << centre[2];
        doll.hide();
    }
}

TEST_F(PaperDollTest, HeroViewMakesACellPerSlotAndTheLongCell) {
    addToBag(item("s1", kSword, {{"slots", 1}}, kBody));
    // The cells do not come from the fixture's data, which describes just four masks and two
    // templates; the view brings its own list of slots.
    auto view = GUIHeroView::create(820, 402, false, false);
    // The 26 slots and the two-handed cell.
    EXPECT_EQ(view->getCells().size(), 27u);
    ASSERT_TRUE(view->findCell("dualHand"));
    ASSERT_TRUE(view->findCell("body"));
    view->show();
    // No refreshItems() call was made: show() itself takes in the worn items.
    EXPECT_EQ(view->findCell("body")->getItemId(), kSword);
    user()->getBag().clear();
    // While the view is shown, the bag event and the flush are enough to empty the cell.
    Model::getInstance()->dispatch(BusEvent::kBagItemChanged, {});
    flush();
    EXPECT_TRUE(view->findCell("body")->isEmpty());
    view->hide();
    addToBag(item("s1", kSword, {{"slots", 1}}, kBody));
    Model::getInstance()->dispatch(BusEvent::kBagItemChanged, {});
    flush();
    EXPECT_TRUE(view->findCell("body")->isEmpty());  // not shown: no refresh
}

}  // namespace
}  // namespace qm::test
