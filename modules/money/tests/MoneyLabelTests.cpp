// The money label: the markup it hands its view, following the player's record while open, and
// the money row's placement.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/AchievementToItemRecords.h"
#include "engine/base/CCAffineTransform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/money/GUIMoneyLabel.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

using qm::test::object;
using qm::test::MainScreenToolkitTest;

namespace {

// Gives the player a known purse and bag, and the world three badges whose counts come from items
// held. setPurse and hold change the record silently; userInfoApplied then announces the change,
// so a test can place either step before or after opening a label.
class MoneyLabelTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        user()->getBag().clear();
        setPurse(1500, 20);
        // Badge 3 is paid in item 300 (2 + 5 held), badge 7 in item 700 (4 held), badge 9 in 900.
        AmfLongMap<Badge> badges;
        badges[3].m_fields.setInt(2, 300);
        badges[7].m_fields.setInt(2, 700);
        badges[9].m_fields.setInt(2, 900);
        World::getInstance()->setBadges(std::move(badges));
        // Two stacks of item 300 must be added together, giving badge 3 a count of 7; nothing is
        // held of item 900, so badge 9 counts 0.
        hold("a", 300, 2);
        hold("b", 300, 5);
        hold("c", 700, 4);
    }
    // The player and the world are singletons, so the purse, the bag and the badges are emptied
    // for whatever runs next.
    void TearDown() override {
        user()->getBag().clear();
        setPurse(0, 0);
        World::getInstance()->setBadges(AmfLongMap<Badge>());
        MainScreenToolkitTest::TearDown();
    }
    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void setPurse(int money, int real) {
        user()->getData().m_money = money;
        user()->getData().m_real = real;
    }
    static void hold(const std::string& id, int tpl, int count) {
        user()->getBag().addItem(
            ItemData(object({{"id", id}, {"itemTplId", tpl}, {"place", object({{"bag", count}})}})));
    }
    static std::string text(const GUIMoneyLabel& label) { return label.getView()->getText(); }
    // The post only queues the event; the flush delivers it before the next check.
    static void userInfoApplied() {
        Model::getInstance()->post(BusEvent::kUserInfoApplied, EventParams());
        Model::getInstance()->flush();
    }
};

TEST_F(MoneyLabelTest, WritesTheShownCurrenciesAsElementsJoinedByThreeSpaces) {
    struct Case {
        bool money, real;
        std::set<int> badges;
        std::string expected;
    };
    // The badges {7, 3} come out with 3 first because std::set sorts them. A badge with a count of
    // 0 is still written, and with nothing to show the text is empty.
    const Case cases[] = {
        {true, true, {}, "{money 1500}   {real 20}"},
        {false, true, {}, "{real 20}"},
        {false, false, {7, 3}, "{badge 3, 7}   {badge 7, 4}"},
        {true, false, {9}, "{money 1500}   {badge 9, 0}"},
        {false, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto label = GUIMoneyLabel::create(c.money, c.real);
        label->setBadges(c.badges);
        EXPECT_EQ(text(*label), c.expected);
    }
}

TEST_F(MoneyLabelTest, AnEmptyBadgeSetRemovesTheBadges) {
    auto label = GUIMoneyLabel::create(true, false);
    label->setBadges({3});
    EXPECT_EQ(text(*label), "{money 1500}   {badge 3, 7}");
    label->setBadges(label->getBadges());  // its own set
    EXPECT_EQ(text(*label), "{money 1500}   {badge 3, 7}");
    label->setBadges({});
    EXPECT_EQ(text(*label), "{money 1500}");
}

TEST_F(MoneyLabelTest, FollowsThePlayersRecordOnlyWhileOpen) {
    auto label = GUIMoneyLabel::create(true, true);
    // Closing first makes sure that the open below starts from a closed label and registers it on
    // the bus.
    label->close();
    label->open();
    setPurse(1600, 25);
    userInfoApplied();
    EXPECT_EQ(text(*label), "{money 1600}   {real 25}");

    label->close();
    setPurse(1700, 30);
    userInfoApplied();
    // The closed label has left the bus, so the old figures stay although the record has changed.
    EXPECT_EQ(text(*label), "{money 1600}   {real 25}");

    label->open();
    // No event is posted here: opening refreshes by itself and catches up with the purse of 1700
    // and 30.
    EXPECT_EQ(text(*label), "{money 1700}   {real 30}");

    // listen refreshes at once, even while the label has not been opened through onOpen.
    auto other = GUIMoneyLabel::create(true, false);
    setPurse(42, 0);
    // The text dates from the label's creation, when the purse held 1700; changing the record
    // alone does not touch it.
    EXPECT_EQ(text(*other), "{money 1700}");
    other->listen();
    EXPECT_EQ(text(*other), "{money 42}");
    other->stopListening();
}

TEST_F(MoneyLabelTest, PlacementCentresTheRowBelowThePanelsTopBorder) {
    auto panel = Tileset::create(0, "static/data/gui/panels/ListFrame", 8);
    ASSERT_NE(panel, nullptr);
    // With a border of 0 the placement check below would pass even if the border were never
    // subtracted.
    ASSERT_GT(panel->getTopBorder(), 0);
    auto label = GUIMoneyLabel::create(true, true);
    label->setSize(100, 20);
    placeMoneyLabel(label, 200, panel, 40);
    EXPECT_TRUE(label->isLayoutIgnored());
    EXPECT_EQ(label->getLeft(), S(80.f));
    // The row's centre is compared, not its bottom edge, so the label's own height of 20 does not
    // matter: 200 + 20 less the border.
    EXPECT_EQ(label->getBottom() + label->getHeight() / 2, 200 + 40 / 2 - panel->getTopBorder());
}

// The purse as the trade window's title shows it, on a 1120 x 720 screen: every coin mark and
// figure keeps clear of its neighbours by more than a figure's one-pixel outline.
TEST_F(MoneyLabelTest, FiguresAndCoinMarksDoNotOverlap) {
    struct Case {
        int money, real;
    };
    // The amounts run from one digit to six, since the width of the figures is what pushes the
    // pieces together.
    for (const Case& c : {Case{10, 10}, Case{1500, 20}, Case{123456, 1234}, Case{0, 0}}) {
        setPurse(c.money, c.real);
        auto label = GUIMoneyLabel::create(true, true);
        label->open();
        // No frame runs in the test, so the layout is brought up to date by hand before positions
        // are read.
        label->updateLayout();
        SCOPED_TRACE(label->getView()->getText());
        // The pieces sit under different parents, so each box is carried from its own node's space
        // into world space before any two are compared.
        const auto worldRect = [](cocos2d::CCNode& node) {
            const cocos2d::CCSize size = node.getContentSize();
            return cocos2d::applyAffineToRect(cocos2d::CCRect(0.f, 0.f, size.width, size.height),
                                              node.getWorldTransform());
        };
        // The drawn pieces: coin images and the figures' labels (blank spacers left out).
        std::vector<std::pair<std::string, cocos2d::CCRect>> pieces;
        // A std::function is used because the lambda calls itself for nested nodes.
        std::function<void(cocos2d::CCNode&)> collect = [&](cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                // Skipping a hidden node also skips everything below it.
                if (!child->isVisible() || child->isOutOfSight()) continue;
                if (auto* label = dynamic_cast<GUILabel*>(child.get())) {
                    std::string text = label->getText();
                    if (text.find_first_not_of(' ') != std::string::npos) pieces.emplace_back(text, worldRect(*label));
                    // A label or sprite counts as one piece and its children are not visited, so a
                    // piece is never compared with its own parts.
                    continue;
                }
                if (dynamic_cast<GUISprite*>(child.get())) {
                    pieces.emplace_back("coin", worldRect(*child));
                    continue;
                }
                collect(*child);
            }
        };
        collect(*label);
        // Starting j after i compares each pair once and no piece with itself.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                // Each box grown by the outline's pixel: the two must not meet.
                const cocos2d::CCRect& a = pieces[i].second;
                const cocos2d::CCRect& b = pieces[j].second;
                // Both boxes grow by one pixel sideways only, so neighbours need a gap of two:
                // edges at 10 and 12 give 11 < 11, which is clear, while 10 and 11 give 10 < 11,
                // an overlap. Pieces on separate lines do not count.
                const bool overlaps = a.getMinX() - 1.f < b.getMaxX() + 1.f && b.getMinX() - 1.f < a.getMaxX() + 1.f &&
                                      a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
                EXPECT_FALSE(overlaps) << "\"" << pieces[i].first << "\" at x " << a.getMinX() << ".." << a.getMaxX()
                                       << " over \"" << pieces[j].first << "\" at x " << b.getMinX() << ".."
                                       << b.getMaxX();
            }
    }
}

}  // namespace
