// The share bonus window against "shareBonuses", the bonus announcement (208), the fight deferral,
// the picture's arrival and "getBonus" as sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/NameKeyedRecords.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "modules/character/GUIBonusInfoWindow.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/support/world/PictureReads.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Drives share bonus windows through the message queue and checks what they open, show and send.
// SetUp stores one "killedBots" record, make builds and attaches a window, and announce posts a
// bonus message and flushes it, so the outcome can be checked right after the call. A window is
// made for kind 0, "killedBots", or kind 1, "killedUsers", which has no record here. The fixture
// holds on to the windows it makes, because TearDown has to close and detach them.
class BonusInfoWindowTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        storeBonuses(kGame);
    }
    void TearDown() override {
        for (auto& w : windows) {
            if (w->isOpen()) w->close();
            if (w->getParentFrame()) w->getParentFrame()->removeChild(w, true);
        }
        windows.clear();
        // Drops the recorder a test may have set: its lambda refers to a vector local to that
        // test, which is gone by now.
        qm::test::recordPictureReads(nullptr);
        store(&World::setShareBonuses, AmfMap<ShareBonus>());
        if (gui->getState() != MainGUI::kStateWorld) gui->setState(MainGUI::kStateWorld);
        ItemCardTest::TearDown();
    }
    void storeBonuses(int moneyType) {
        AmfMap<ShareBonus> bonuses;
        // The amount fills the %d of the congratulation, so 10 gives "Вы победили 10
        // противников!"; the money of 500 is the same for both money types, which moves it between
        // the two getters.
        bonuses["killedBots"] = ShareBonus(object({{"code", "killedBots"},
                                                   {"amount", 10},
                                                   {"moneyType", moneyType},
                                                   {"money", 500},
                                                   {"picture", "static/data/gui/bonus/bots.png"},
                                                   {"congratulation", "Вы победили %d противников!"}}));
        store(&World::setShareBonuses, std::move(bonuses));
    }
    // The window shows the record as stored when it is made, so a test that needs another money
    // type calls storeBonuses first and then makes a new window.
    std::shared_ptr<GUIBonusInfoWindow> make(int forPlayers) {
        auto w = std::make_shared<GUIBonusInfoWindow>(forPlayers);
        w->init();
        gui->addChild(w);
        windows.push_back(w);
        return w;
    }
    // A null type leaves the key out of the message altogether, which is a different case from a
    // "type" of the wrong kind.
    static void announce(const char* type) {
        EventParams params{{"noMoney", false}};
        if (type) params["type"] = std::string(type);
        Model::getInstance()->post(BusEvent::kBonusInfo, params);
        Model::getInstance()->flush();
    }
    std::vector<std::shared_ptr<GUIBonusInfoWindow>> windows;
};

TEST_F(BonusInfoWindowTest, TheAnnouncementOpensOnlyTheInstanceOfItsType) {
    auto bots = make(0);
    auto users = make(1);
    EXPECT_EQ(bots->getType(), "killedBots");
    EXPECT_EQ(users->getType(), "killedUsers");
    announce("killedUsers");
    EXPECT_FALSE(bots->isOpen());
    EXPECT_TRUE(users->isOpen());
    users->close();
    // Without a string "type" nothing opens.
    announce(nullptr);
    // Zero is also the constructor argument of the bots window, so this catches a number being
    // taken for a window's kind.
    Model::getInstance()->post(BusEvent::kBonusInfo, EventParams{{"type", 0}});
    Model::getInstance()->flush();
    EXPECT_FALSE(bots->isOpen());
    EXPECT_FALSE(users->isOpen());
}

TEST_F(BonusInfoWindowTest, DuringAFightTheWindowOpensWhenTheFightEnds) {
    auto bots = make(0);
    gui->setState(MainGUI::kStateFight);
    Model::getInstance()->flush();
    // The bonus is announced once, during the fight, and not repeated afterwards; the window has
    // to remember it until the state returns to world.
    announce("killedBots");
    EXPECT_FALSE(bots->isOpen());
    gui->setState(MainGUI::kStateWorld);
    Model::getInstance()->flush();
    EXPECT_TRUE(bots->isOpen());
}

TEST_F(BonusInfoWindowTest, CollectingSendsTheTypeAndClosesUnlessRefused) {
    auto bots = make(0);
    announce("killedBots");
    ASSERT_TRUE(bots->isOpen());

    // A refused command keeps the window open so the bonus can still be collected.
    CommandSender::setSendSink([this](const core::Amf& command, bool) {
        // The command is recorded even though -1 refuses it, so sent grows by one in both rounds
        // and the second request is sent[1].
        sent.push_back(command);
        return -1;
    });
    bots->collect();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "getBonus");
    EXPECT_EQ(sent[0].get("type").toString(), "killedBots");
    EXPECT_TRUE(bots->isOpen());

    CommandSender::setSendSink([this](const core::Amf& command, bool) {
        sent.push_back(command);
        return 7;
    });
    bots->collect();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].get("type").toString(), "killedBots");
    EXPECT_FALSE(bots->isOpen());
}

TEST_F(BonusInfoWindowTest, TheRewardFollowsTheRecord) {
    auto bots = make(0);
    EXPECT_EQ(bots->getCongratulation(), "Вы победили 10 противников!");
    ASSERT_TRUE(bots->getMoney());
    EXPECT_EQ(bots->getMoney()->getMoney(), 500);
    EXPECT_FALSE(bots->getMoney()->isRealMode());
    storeBonuses(kReal);
    auto real = make(0);
    ASSERT_TRUE(real->getMoney());
    EXPECT_TRUE(real->getMoney()->isRealMode());
    EXPECT_EQ(real->getMoney()->getReal(), 500);

    // An unknown money type: the label stays, the money display is empty.
    storeBonuses(99);
    auto odd = make(0);
    ASSERT_TRUE(odd->getMoney());
    EXPECT_EQ(odd->getMoney()->getMoney(), 0);
    EXPECT_EQ(odd->getMoney()->getReal(), 0);

    // No record: no reward, an empty congratulation, the button still collects.
    auto users = make(1);
    // Without a record the money widget itself is missing, whereas the unknown money type above
    // keeps the widget with zero in it.
    EXPECT_FALSE(users->getMoney());
    EXPECT_EQ(users->getCongratulation(), "");
    announce("killedUsers");
    ASSERT_TRUE(users->isOpen());
    users->collect();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().get("type").toString(), "killedUsers");
}

TEST_F(BonusInfoWindowTest, TheRibbonStandsAboveTheContentOnceThePictureIsSet) {
    std::vector<std::string> reads;
    qm::test::recordPictureReads([&](const std::string& path) { reads.push_back(path); });
    auto bots = make(0);
    EXPECT_EQ(bots->getRibbon()->getX(), 0);
    EXPECT_EQ(bots->getRibbon()->getY(), 0);
    announce("killedBots");
    ASSERT_TRUE(bots->isOpen());
    EXPECT_EQ(bots->getBonusPicture()->getPath(), "static/data/gui/bonus/bots.png");
    // The picture's event is raised by hand instead of waiting for a load; until then the ribbon
    // stays at 0, 0.
    bots->getBonusPicture()->dispatch(GUISprite::kImageChangedEvent, {});
    const auto ribbon = bots->getRibbon();
    EXPECT_EQ(ribbon->getAlignment(), 17u);
    EXPECT_EQ(bots->getTitleImage()->getAlignment(), 17u);
    EXPECT_EQ(ribbon->getX(), bots->getInnerWidth() / 2);
    EXPECT_EQ(bots->getTitleImage()->getY(), bots->getInnerHeight() + S(90.f));
    // The ribbon and the title are both measured from the inner height, which puts the ribbon
    // S(120) - S(90) further up than the title.
    EXPECT_EQ(ribbon->getY(), bots->getInnerHeight() + S(120.f));
}

}  // namespace
}  // namespace qm::test
