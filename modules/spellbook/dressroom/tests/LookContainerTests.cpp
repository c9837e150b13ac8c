// The look preview: the picture scale, the totals and buttons after a refresh, the body's
// appearance and cache purges, the load-state loop, the purchase's checks and command, the reset
// and the colour events.

#include <gtest/gtest.h>

#include <functional>

#include "core/events/BusEventIds.h"
#include "effects/fighters/BattleSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/tests/DressRoomTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "user/UserLooks.h"
#include "world/World.h"

namespace {

using qm::test::DressRoomTest;

/// Records what the preview does to its body; the load state is set by the test.
class RecordingContainer : public GUILookContainer {
public:
    using GUILookContainer::GUILookContainer;

    // The arguments of one dressBody call, held as copies, so that later changes to the edited
    // looks don't alter what was recorded.
    struct Dressing {
        int gender;
        std::list<int> lookIds;
        int hairColor;
        std::map<int, int> items;
    };
    std::vector<Dressing> dressings;
    std::vector<std::string> actions;
    int purges = 0;
    // Starts as loading, so update() keeps the spinner up until a test moves the state on.
    int state = BattleSprite::kLoading;
    bool finished = false;

protected:
    // None of these overrides calls the base class, so the body is never really dressed or played
    // and the tests depend on no fighter resources. They check the recorded calls instead.
    void dressBody(int gender, const UserLooks& looks, const std::map<int, int>& items) override {
        dressings.push_back({gender, looks.getLookIds(), looks.getHairColor(), items});
    }
    void purgeCaches() override { ++purges; }
    void playBody(const std::string& action) override { actions.push_back(action); }
    int bodyState() const override { return state; }
    bool bodyFinished() const override { return finished; }
};

class LookContainerTest : public DressRoomTest {
protected:
    // The refresh here already leaves one dressing, one purge and one played action behind. Tests
    // that count calls have to include these or clear them first.
    std::shared_ptr<RecordingContainer> preview() {
        auto c = make<RecordingContainer>(600);
        c->refresh();
        return c;
    }
    // Changes only the edited looks and tells nobody, so the preview shows the choice after a
    // refresh or an event. The look is dereferenced unchecked, so the id must have a record.
    static void choose(int lookId) { edited().putOn(*World::getInstance()->getLook(lookId)); }
    // Expects both buttons to be in the same state: interactive at opacity 255, or inactive at
    // 128.
    static void expectButtons(const GUILookContainer& c, bool active) {
        for (const auto& b : {c.getBuyButton(), c.getResetButton()}) {
            EXPECT_EQ(b->isInteractive(), active);
            ASSERT_NE(b->getBackground(), nullptr);
            EXPECT_EQ(b->getBackground()->getOpacity(), active ? 255 : 128);
            // The caption dims with the face.
            int captions = 0;
            // A std::function, because the lambda has to call itself for the children of each
            // node.
            std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& node) {
                for (const auto& child : node.getChildren()) {
                    if (auto label = std::dynamic_pointer_cast<GUILabel>(child)) {
                        EXPECT_EQ(label->getOpacity(), active ? 255 : 128);
                        ++captions;
                    }
                    walk(*child);
                }
            };
            walk(*b);
            // Without this count a button whose caption was not found would pass, as the opacity
            // check would never run.
            EXPECT_EQ(captions, 1);
        }
    }
    static EventParams colour(int c) {
        EventParams p;
        p["color"] = c;
        return p;
    }
};

TEST_F(LookContainerTest, ThePictureScaleFollowsTheScreenScaleSetting) {
    // From 100 downwards each 25 points add 0.7 to the scale: 1.25, 1.95, 2.65. A setting of 0
    // would give 4.05 by that rule, but zero and negative settings fall back to 1.
    const struct {
        int setting;
        float k;
    } cases[] = {{100, 1.25f}, {75, 1.95f}, {50, 2.65f}, {0, 1.f}, {-20, 1.f}};
    for (const auto& c : cases) EXPECT_NEAR(GUILookContainer::pictureScale(c.setting), c.k, 1e-4) << c.setting;
}

// The character stands on the picture at the picture's own scale (2 screen units times k), never
// shrunk to nothing where two screen units are less than a pixel.
TEST_F(LookContainerTest, TheCharacterIsDrawnAtThePicturesScale) {
    auto c = preview();
    ASSERT_NE(c->getBody(), nullptr);
    EXPECT_GT(c->getBody()->getScale(), 0.f);
    EXPECT_FLOAT_EQ(c->getBody()->getScale(), c->getBackground()->getScale());
}

TEST_F(LookContainerTest, NothingChangedMeansZeroTotalsAndInactiveButtons) {
    auto c = preview();
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);
    EXPECT_EQ(c->getRealCost()->getReal(), 0);
    expectButtons(*c, false);

    // Look 11 is already part of the worn set, so the edited looks still equal the current ones
    // and there is nothing to buy.
    choose(11);  // worn already
    c->refresh();
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);
    expectButtons(*c, false);

    // The buttons follow the change and not the price: a free look leaves the total at 0 but can
    // still be bought.
    choose(12);  // free
    c->refresh();
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);
    expectButtons(*c, true);

    // Look 13 takes the place of 12 and costs 25 in game money; 23 costs 300 in real money. The
    // two currencies are summed apart.
    choose(13);
    choose(23);
    c->refresh();
    EXPECT_EQ(c->getGameCost()->getMoney(), 25);
    EXPECT_EQ(c->getRealCost()->getReal(), 300);
}

TEST_F(LookContainerTest, ColoursAddTheirPricesAndChangingBackRemovesThem) {
    auto c = preview();
    // onEvent is called directly, so the refresh has happened when it returns and no flush is
    // needed.
    c->onEvent(BusEvent::kHairColorChosen, nullptr, colour(0xFF0000));
    EXPECT_EQ(c->getGameCost()->getMoney(), kHairPrice);
    // This is the hair colour worn now. Picking it again is no change, so its price drops out of
    // the total.
    c->onEvent(BusEvent::kHairColorChosen, nullptr, colour(0x102030));
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);

    // The event carries a colour, while the looks keep a tint id: the container has to find the
    // tint with this colour, here number 2.
    c->onEvent(BusEvent::kSkinTintChosen, nullptr, colour(0xC68642));
    EXPECT_EQ(edited().getSkinTint(), 2);
    EXPECT_EQ(c->getGameCost()->getMoney(), kTintPrice);
    // An unknown colour must leave the earlier choice and its price alone instead of clearing
    // them.
    c->onEvent(BusEvent::kSkinTintChosen, nullptr, colour(0x123456));  // no tint has it
    EXPECT_EQ(edited().getSkinTint(), 2);
    EXPECT_EQ(c->getGameCost()->getMoney(), kTintPrice);
    c->onEvent(BusEvent::kSkinTintChosen, nullptr, colour(0xF1C27D));
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);

    // Each refresh dresses the body once, so an unchanged number of dressings proves that none
    // took place.
    const auto before = c->dressings.size();
    c->onEvent(BusEvent::kHairColorChosen, nullptr, EventParams());
    EXPECT_EQ(c->dressings.size(), before) << "no colour, no refresh";
}

TEST_F(LookContainerTest, TheBodyWearsTheEditedLooksWithoutTheHeadItemAndWeapons) {
    auto c = preview();
    choose(13);
    // The event carries no data. It only asks for a refresh, since the choice is already in the
    // edited looks.
    c->onEvent(BusEvent::kLookChosen, nullptr, EventParams());
    ASSERT_EQ(c->dressings.size(), 2u);
    const auto& last = c->dressings.back();
    EXPECT_EQ(last.gender, 1);
    // 13 has replaced 11 of the same group, while 21 of the other group stays.
    EXPECT_EQ(last.lookIds, (std::list<int>{13, 21}));
    EXPECT_EQ(last.items, (std::map<int, int>{{303, 2}})) << "head 301, weapon 302 and unknown 399 left off";
    EXPECT_EQ(c->purges, 2) << "once per refresh";
    EXPECT_EQ(c->actions, (std::vector<std::string>{"userinfo", "userinfo"}));
}

TEST_F(LookContainerTest, TheSpinnerAndTheLoopFollowTheBodysLoadState) {
    auto c = preview();
    // Drops the action played by the refresh in preview(), so the list below holds only what
    // update() starts.
    c->actions.clear();
    c->update(0.1f);
    EXPECT_TRUE(c->getSpinner()->isVisible());
    c->state = BattleSprite::kReady;
    c->update(0.1f);
    EXPECT_FALSE(c->getSpinner()->isVisible());
    // Ready alone starts nothing; the action is played again only once the body reports that it
    // has finished.
    EXPECT_TRUE(c->actions.empty());
    c->finished = true;
    c->update(0.1f);
    EXPECT_EQ(c->actions, (std::vector<std::string>{"userinfo"}));
    c->state = BattleSprite::kFailed;
    // The ready state has hidden the spinner already, so it is shown by hand to prove that the
    // failed state hides it too.
    c->getSpinner()->setVisible(true);
    c->update(0.1f);
    EXPECT_FALSE(c->getSpinner()->isVisible());
}

TEST_F(LookContainerTest, BuyChecksTransformationAndMoneyByTheShownTotals) {
    const std::string title = "Цирюльня|";
    const std::string poor =
        title + "Недостаточно денег для смены образа. Воспользуйтесь банком для пополнения своего счета.";
    // Each price is tried at its limit: 24 of 25 is refused and 25 is enough, likewise 299 and
    // 300. The transformed row has plenty of both currencies, so only m_botTplId can cause its
    // alert. The last row has no game money at all, which must not matter while the game total is
    // 0.
    const struct {
        const char* name;
        int botTplId;
        int money;
        int real;
        std::vector<int> looks;
        std::string alert;  // empty: sent
    } cases[] = {
        {"transformed", 7, 1000, 1000, {13}, title + "В перевоплощенном состоянии изменить образ невозможно"},
        {"game one below", 0, 24, 1000, {13}, poor},
        {"game exactly", 0, 25, 0, {13}, ""},
        {"real one below", 0, 1000, 299, {23}, poor},
        {"real exactly, no game", 0, 0, 300, {23}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each round has to start from the worn set. If 13 were left over from an earlier round,
        // the last row would also owe 25 in game money and be refused.
        wear({11, 21}, 0x102030, 1);
        auto& d = user()->getData();
        d.m_botTplId = k.botTplId;
        d.m_money = k.money;
        d.m_real = k.real;
        for (int id : k.looks) choose(id);
        // Built after money and choices are set, because the check uses the totals of the last
        // refresh.
        auto c = preview();
        alerts.clear();
        sent.clear();
        c->onWidgetEvent(c->getBuyButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        if (k.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
            // Stops the test here if nothing was sent, as the next line reads the first entry.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].get("cmd").toString(), "setLook");
        } else {
            EXPECT_EQ(alerts, (std::vector<std::string>{k.alert}));
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(LookContainerTest, TheCommandCarriesOnlyWhatChanged) {
    auto c = preview();
    choose(13);
    c->refresh();
    c->buy();
    ASSERT_EQ(sent.size(), 1u);
    // The edited looks hold 13 and 21, but 21 is worn already and so is not sent.
    EXPECT_EQ(sent[0].get("looks").size(), 1u);
    EXPECT_EQ(sent[0].get("looks").elementsBegin()->toInt(), 13);
    EXPECT_FALSE(sent[0].hasKey("hairColor"));
    EXPECT_FALSE(sent[0].hasKey("skinTint"));
    EXPECT_EQ(edited().getLookIds(), (std::list<int>{13, 21})) << "the choices stay until the answer";

    sent.clear();
    // Puts the looks back to the worn ones, so that the second command differs by the hair colour
    // alone.
    edited() = user()->getLooks();
    c->onHairColor(colour(0x00FF00));
    c->buy();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("hairColor").toInt(), 0x00FF00);
    EXPECT_FALSE(sent[0].hasKey("looks"));
    EXPECT_FALSE(sent[0].hasKey("skinTint"));
}

TEST_F(LookContainerTest, ResetBringsBackTheCurrentLooksAndPostsTheReset) {
    auto c = preview();
    // Starts recording before the click, so that the one reset counted at the end comes from the
    // button.
    qm::test::BusRecorder bus({BusEvent::kLooksReset});
    choose(13);
    c->onHairColor(colour(0x00FF00));
    EXPECT_EQ(c->getGameCost()->getMoney(), 25 + kHairPrice);
    c->onWidgetEvent(c->getResetButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Looks, total and buttons are checked before the flush: the reset acts at once, and only the
    // event for other widgets waits in the queue.
    EXPECT_EQ(edited().getLookIds(), user()->getLooks().getLookIds());
    EXPECT_EQ(edited().getHairColor(), 0x102030);
    EXPECT_EQ(c->getGameCost()->getMoney(), 0);
    expectButtons(*c, false);
    flush();
    EXPECT_EQ(bus.count(BusEvent::kLooksReset), 1u);
}

}  // namespace
