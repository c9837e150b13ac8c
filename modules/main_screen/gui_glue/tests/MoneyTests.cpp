// The money display (gold, silver and bronze parts or real money, editing by pad and wheel, the
// plate) and every way the game shows an amount through it: the money frame of a "moneyTypes"
// record, the rich-text money elements and the purse label; the experience and badge displays.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/GUINumpad.h"
#include "gui/GUISprite.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/style/MoneyFrame.h"
#include "gui/tests/GuiTestSupport.h"
#include "modules/money/GUIMoneyLabel.h"
#include "resources/AmfLoader.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"

using qm::test::rgb;
using qm::test::MainScreenToolkitTest;

namespace {

class MoneyTest : public MainScreenToolkitTest {
protected:
    // The user's amounts live in the shared World and outlast a test, so they are zeroed both
    // before and after each one.
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        setOwn(0, 0);
    }
    void TearDown() override {
        setOwn(0, 0);
        // Badge tables stored by a test are replaced with an empty one, so that later tests do not
        // find their templates.
        World::getInstance()->setBadges(AmfLongMap<Badge>());
        MainScreenToolkitTest::TearDown();
    }
    static void setOwn(int money, int real) {
        World::getInstance()->getUserVO()->getData().m_money = money;
        World::getInstance()->getUserVO()->getData().m_real = real;
    }
    static void wheel(GUIMoney& money, GUIInputNumber& field, float amount) {
        // Calls the handler directly, so the effect is immediate and no flush or update is needed.
        // The third value of the point is the wheel's turn, whose sign gives the direction.
        money.onWidgetEvent(&field, 0, GUIWidget::kUiWheel, UiEventPoint{0, 0, amount});
    }
    static void click(GUIMoney& money, GUIInputNumber& field) {
        money.onWidgetEvent(&field, 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    static std::string shown(const std::shared_ptr<GUIInputNumber>& field) {
        // "-" stands for a hidden field, so the expected tables can tell "not shown" from a
        // visible "0".
        return field->isVisible() ? field->getText() : "-";
    }
    // Returns a copy of the fields, which outlives the temporary record.
    static PropertyBag moneyType(int code) {
        return MoneyType(qm::test::object({{"id", code}, {"title", "Валюта"}, {"code", code}})).m_fields;
    }
    /// The money displays under the widget, in drawing order.
    static std::vector<GUIMoney*> displaysIn(cocos2d::CCNode& root) {
        std::vector<GUIMoney*> found;
        // A std::function rather than auto, because the lambda calls itself. A display that is
        // found is not searched further, and the root itself is not tested, only its descendants.
        std::function<void(cocos2d::CCNode&)> walk = [&](cocos2d::CCNode& node) {
            for (const auto& child : node.getChildren()) {
                if (auto* money = dynamic_cast<GUIMoney*>(child.get()))
                    found.push_back(money);
                else
                    walk(*child);
            }
        };
        walk(root);
        return found;
    }
    /// Whether the colour is drawn in the field's columns of the last render: a pixel within a few
    /// steps of it, since an outlined figure's thin strokes are smoothed into their rim.
    bool drawnIn(const GUIInputNumber& field, const cocos2d::ccColor3B& colour, int width, int height) const {
        const std::array<int, 3> wanted = rgb(colour);
        // The columns are clipped to the rendered picture, since a field may reach past its edge
        // and reading there would go out of bounds.
        for (int x = std::max(0, field.getLeft()); x < field.getLeft() + field.getWidth() && x < width; ++x)
            for (int y = 0; y < height; ++y) {
                // Each channel may differ by up to 8; one matching pixel anywhere in the columns
                // is enough.
                const std::array<int, 3> drawn = at(x, y);
                if (std::abs(drawn[0] - wanted[0]) <= 8 && std::abs(drawn[1] - wanted[1]) <= 8 &&
                    std::abs(drawn[2] - wanted[2]) <= 8)
                    return true;
            }
        return false;
    }
};

TEST_F(MoneyTest, SetMoneySplitsThePartsAndHidesZeros) {
    struct Case {
        int amount;
        bool hideZeroParts;
        std::string gold, silver, bronze;
    };
    // One gold is 10000 and one silver 100, so 1234567 splits into 123, 45 and 67. Division rounds
    // towards zero, so -150 gives 0, -1 and -50. With zeros hidden, 1000000 shows gold alone,
    // while 0 still shows its bronze "0" so that the display is not blank.
    const Case cases[] = {
        {1234567, false, "123", "45", "67"}, {1000000, true, "100", "-", "-"}, {0, true, "-", "-", "0"},
        {-150, false, "0", "-1", "-50"},     {10203, true, "1", "2", "3"},     {5, false, "0", "0", "5"},
    };
    auto money = GUIMoney::create(false, false, nullptr);
    for (const Case& c : cases) {
        money->setMoney(c.amount, c.hideZeroParts);
        EXPECT_EQ(shown(money->getGoldField()), c.gold) << c.amount;
        EXPECT_EQ(shown(money->getSilverField()), c.silver) << c.amount;
        EXPECT_EQ(shown(money->getBronzeField()), c.bronze) << c.amount;
        // A coin is visible exactly when its figure is, so no coin is left standing alone.
        EXPECT_EQ(money->getGoldCoinIcon()->isVisible(), money->getGoldField()->isVisible());
        EXPECT_EQ(money->getBronzeCoinIcon()->isVisible(), money->getBronzeField()->isVisible());
        EXPECT_FALSE(money->getRealField()->isVisible());
    }
    // Hiding bronze also hides the spacer after silver, but affects only what is shown: the stored
    // amount keeps its last 67.
    money->hideBronze = true;
    money->setMoney(1234567, false);
    EXPECT_FALSE(money->getBronzeField()->isVisible());
    EXPECT_FALSE(money->getSilverSpacer()->isVisible());
    EXPECT_EQ(money->getMoney(), 1234567);
}

TEST_F(MoneyTest, SetRealShowsADecimal) {
    // Amounts are in hundredths. Trailing zeros are dropped, so 150 reads 1.5 and 100 reads 1, but
    // an inner zero stays, as in 1.05. Negative amounts show as 0.
    const std::pair<int, std::string> cases[] = {{0, "0"},     {7, "0.07"},        {-5, "0"},
                                                 {150, "1.5"}, {155, "1.55"},      {105, "1.05"},
                                                 {100, "1"},   {123456, "1234.56"}};
    auto money = GUIMoney::create(false, false, nullptr);
    for (const auto& c : cases) {
        money->setReal(c.first);
        EXPECT_EQ(money->getRealField()->getText(), c.second) << c.first;
        EXPECT_TRUE(money->getRealField()->isVisible());
        EXPECT_TRUE(money->getRealCoinIcon()->isVisible());
        EXPECT_FALSE(money->getGoldField()->isVisible());
        EXPECT_FALSE(money->getGoldSpacer()->isVisible());
    }
    // The purse holds game money first and real money second, so the limit here is 1234.
    GUIMoney::Purse own{0, 1234};
    int reads = 0;
    // The limit is a function, not a number. It captures the purse by reference, so the change
    // below is seen at the next call, and the counter proves one read per setReal().
    money->setLimitToOwn([&own, &reads] {
        ++reads;
        return own;
    });
    money->setReal(5000);
    EXPECT_EQ(money->getRealField()->getText(), "12.34");
    EXPECT_EQ(money->getReal(), 1234);
    own.real = 250;  // read again at each limit: what the player owns now
    money->setReal(5000);
    EXPECT_EQ(money->getReal(), 250);
    EXPECT_EQ(reads, 2);
    // A null function lifts the purse limit. The fixed maximum then applies alone and cuts 5000 to
    // 300, shown as 3.
    money->setLimitToOwn(nullptr);
    money->setRealMax(300);
    money->setReal(5000);
    EXPECT_EQ(money->getRealField()->getText(), "3");
}

TEST_F(MoneyTest, WheelStaysWithinTheLimits) {
    int changes = 0;
    // The second argument makes the display editable, and the callback counts the edits.
    auto money = GUIMoney::create(false, true, [&changes] { ++changes; });
    money->setMoney(990099, false);  // gold 99, silver 0, bronze 99
    // Bronze is already at 99 and does not carry into silver; in the same way silver stops at 0
    // instead of borrowing from gold.
    wheel(*money, *money->getBronzeField(), 1.f);
    EXPECT_EQ(money->getBronzeField()->getText(), "99");
    wheel(*money, *money->getSilverField(), -1.f);
    EXPECT_EQ(money->getSilverField()->getText(), "0");
    // A turn of 3 still moves the figure by a single step.
    wheel(*money, *money->getSilverField(), 3.f);
    EXPECT_EQ(money->getSilverField()->getText(), "1");
    // All three turns are reported, including the two that left the figure at its limit.
    EXPECT_EQ(changes, 3);

    // Less than one gold of one's own: the gold limit is 0, and it holds.
    money->setLimitToOwn([] { return GUIMoney::Purse{9999, 0}; });
    money->setMoney(0, false);
    wheel(*money, *money->getGoldField(), 1.f);
    EXPECT_EQ(money->getGoldField()->getText(), "0");
    // The click opens a request for the gold field. The confirmation is then posted by hand with a
    // value of 5, above the limit, to show that the pad's answer is capped just like the wheel.
    click(*money, *money->getGoldField());
    Model::getInstance()->post(BusEvent::kNumpadConfirmed,
                               EventParams{{"name", std::string("money")}, {"value", 5}});
    Model::getInstance()->flush();
    EXPECT_EQ(money->getGoldField()->getText(), "0");

    // A display that cannot be edited ignores the wheel.
    auto fixed = GUIMoney::create(false, false, nullptr);
    fixed->setMoney(5, false);
    // The handler is called directly, so it is the display that refuses the change, not the
    // delivery of the event.
    wheel(*fixed, *fixed->getBronzeField(), 1.f);
    EXPECT_EQ(fixed->getBronzeField()->getText(), "5");
}

TEST_F(MoneyTest, PadAmountReachesTheEditedFieldWhileTheRequestIsPending) {
    int changes = 0;
    auto money = GUIMoney::create(false, true, [&changes] { ++changes; });
    // The display is placed under the main screen, which owns the number pad that the click opens.
    gui->addChild(money);
    money->setReal(0);
    click(*money, *money->getRealField());
    auto pad = gui->getNumpad();
    ASSERT_NE(pad, nullptr);
    // The request is named after the currency, and the answer comes back on the bus under that
    // name, which is how a display recognises its own.
    EXPECT_EQ(pad->getRequestName(), "real");
    EXPECT_EQ(pad->getMaxValue(), 200000);
    // The keys append digits, 4 and then 2 making 42. The pad counts whole units, so the field
    // reads 42 and not 0.42.
    pad->pressKey(4);
    pad->pressKey(2);
    pad->pressKey(kNumpadConfirm);
    // Confirming only posts the amount; the field changes when the bus is flushed.
    Model::getInstance()->flush();
    EXPECT_EQ(money->getRealField()->getText(), "42");
    EXPECT_EQ(changes, 1);
    // The pad closed: later amounts are not for this display.
    Model::getInstance()->post(BusEvent::kNumpadConfirmed,
                               EventParams{{"name", std::string("real")}, {"value", 7}});
    Model::getInstance()->flush();
    EXPECT_EQ(money->getRealField()->getText(), "42");
}

TEST_F(MoneyTest, DotsJoinThePartsUnderOneCoin) {
    auto money = GUIMoney::create(false, false, nullptr);
    // 123456 is 12 gold, 34 silver and 56 bronze, which with dots reads 12.34.56 beside the gold
    // coin alone.
    money->setMoney(123456, true);
    money->useDots();
    EXPECT_EQ(money->getGoldField()->getText(), "12");
    EXPECT_EQ(money->getGoldSpacer()->getText(), ".");
    EXPECT_EQ(money->getSilverSpacer()->getText(), ".");
    EXPECT_TRUE(money->getGoldCoinIcon()->isVisible());
    EXPECT_FALSE(money->getSilverCoinIcon()->isVisible());
    EXPECT_FALSE(money->getBronzeCoinIcon()->isVisible());
    // Each dot takes the colour of the part after it: the one behind gold is silver and the one
    // behind silver is bronze.
    EXPECT_EQ(money->getGoldSpacer()->getColor().r, GUIMoney::kSilverColour.r);
    EXPECT_EQ(money->getSilverSpacer()->getColor().g, GUIMoney::kBronzeColour.g);
}

TEST_F(MoneyTest, BadgeStaysEmptyWithoutTemplateOrCount) {
    // The table has no entry for 5 yet, so the badge is created without children instead of
    // failing.
    EXPECT_EQ(GUIBadge::create(5, 3, false)->getChildCount(), 0);
    AmfLongMap<Badge> badges;
    badges[5].m_fields[3] = std::string("test_white.png");
    badges[5].m_fields[4] = std::string("test_red.png");
    World::getInstance()->setBadges(std::move(badges));
    // A count of -1 at creation means no badge at all, even though the template now exists.
    EXPECT_EQ(GUIBadge::create(5, -1, false)->getChildCount(), 0);
    auto empty = GUIBadge::create(6, 3, false);
    // Without a template for 6, setting a count later does not fill the badge either.
    empty->setCount(4);
    EXPECT_EQ(empty->getChildCount(), 0);
    auto badge = GUIBadge::create(5, 3, true);
    // The two children are the picture and the count label.
    ASSERT_EQ(badge->getChildCount(), 2);
    EXPECT_EQ(badge->getLabel()->getText(), "3");
    // A badge that already exists shows a negative count as it stands, unlike one created with -1.
    badge->setCount(-7);
    EXPECT_EQ(badge->getLabel()->getText(), "-7");
}

TEST_F(MoneyTest, BadgePicturesFollowEachLoadOfTheBadgeTable) {
    // The table stored as the game load stores a downloaded one.
    const auto loadBadges = [](const char* normal, const char* big) {
        // The table is keyed by the badge id as text. ASSERT_TRUE returns from the lambda alone,
        // which is why the lambda has no return value.
        core::Amf table(core::AmfKind::Array);
        table["5"] = qm::test::object({{"id", 5}, {"pictureMobile", normal}, {"pictureBigMobile", big}});
        ASSERT_TRUE(AmfLoader::storeTable("badges", std::move(table)));
    };
    const auto pictureOf = [](const std::shared_ptr<GUIBadge>& badge) {
        // A filled badge has its picture at index 0. The child count is checked first, so an empty
        // badge answers "none" without an index being read.
        auto icon = badge->getChildCount() == 2 ? std::dynamic_pointer_cast<GUILazySprite>(badge->getChildAt(0))
                                                : nullptr;
        return icon ? icon->getPath() : std::string("none");
    };
    loadBadges("test_white.png", "test_red.png");
    auto before = GUIBadge::create(5, 3, false);
    // The last argument of create() chooses the picture: false takes the normal one, true the big
    // one.
    EXPECT_EQ(pictureOf(before), "test_white.png");
    EXPECT_EQ(pictureOf(GUIBadge::create(5, 3, true)), "test_red.png");
    EXPECT_EQ(pictureOf(GUIBadge::create(6, 3, true)), "none");
    // A later load reaches the badges made after it; one made before keeps its picture.
    loadBadges("test_blue.png", "test_green.png");
    EXPECT_EQ(pictureOf(GUIBadge::create(5, 1, false)), "test_blue.png");
    EXPECT_EQ(pictureOf(GUIBadge::create(5, 1, true)), "test_green.png");
    EXPECT_EQ(pictureOf(before), "test_white.png");
    // Storing an empty table replaces the earlier one rather than merging with it, so badge 5 is
    // no longer known.
    ASSERT_TRUE(AmfLoader::storeTable("badges", core::Amf(core::AmfKind::Array)));
    EXPECT_EQ(pictureOf(GUIBadge::create(5, 1, false)), "none");
}

TEST_F(MoneyTest, PartsDrawInTheirColours) {
    auto money = GUIMoney::create(false, false, nullptr);
    // 888888 puts 88 in each of the three parts, so every field is visible and has plenty of
    // painted pixels to find.
    money->setMoney(888888, false);
    // The layout has to run before the size is read, because the render target is made from that
    // size.
    money->updateLayout();
    const int w = money->getWidth(), h = money->getHeight();
    ASSERT_GT(w, 0);
    render(*money, w, h);
    auto hasColour = [&](const std::shared_ptr<GUIInputNumber>& field, const cocos2d::ccColor3B& c) {
        // Only the field's own columns are searched, cut off at the picture's width, so a colour
        // found there belongs to that part.
        for (int x = field->getLeft(); x < field->getLeft() + field->getWidth() && x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (at(x, y) == rgb(c)) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(money->getGoldField(), GUIMoney::kGoldColour));
    EXPECT_TRUE(hasColour(money->getSilverField(), GUIMoney::kSilverColour));
    EXPECT_TRUE(hasColour(money->getBronzeField(), GUIMoney::kBronzeColour));
    // The counter check: bronze must be absent from the gold columns, or the matches above could
    // come from a neighbouring part.
    EXPECT_FALSE(hasColour(money->getGoldField(), GUIMoney::kBronzeColour));
}

// A plated display stands on the editable fields' dark frame, with room around its figures: the
// margin left of the first coin shows the tinted frame, and the figures keep their colours on it.
TEST_F(MoneyTest, APlateLaysTheDarkFieldFrameUnderTheFigures) {
    auto money = GUIMoney::create(false, false, nullptr);
    money->setMoney(888888, false);
    money->updateLayout();
    // Measured before the plate is added, as the base for checking that the plate enlarges the
    // display both ways.
    const int bareWidth = money->getWidth(), bareHeight = money->getHeight();
    money->addPlate();
    const int w = money->getWidth(), h = money->getHeight();
    EXPECT_GT(w, bareWidth);
    EXPECT_GT(h, bareHeight);
    // The margin is sampled in column 1, so the first coin has to start further right or it would
    // cover the samples.
    ASSERT_GT(money->getGoldCoinIcon()->getLeft(), 1);
    render(*money, w, h);
    // The frame's side piece (182, 166, 136) in the light text tint (16, 16, 16).
    const std::array<int, 3> plate = rgb(11, 10, 9);
    // The tint multiplies each channel and divides by 255: 182 * 16 / 255 is about 11, 166 gives
    // 10 and 136 gives 9. The two outermost rows at the top and bottom are left out, and two steps
    // of rounding are allowed.
    for (int y = 2; y < h - 2; ++y) {
        const std::array<int, 3> margin = at(1, y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(margin[i], plate[i], 2) << "y " << y;
    }
    auto hasColour = [&](const std::shared_ptr<GUIInputNumber>& field, const cocos2d::ccColor3B& c) {
        for (int x = field->getLeft(); x < field->getLeft() + field->getWidth() && x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (at(x, y) == rgb(c)) return true;
        return false;
    };
    // The figures must keep their full colours: the dark tint belongs to the plate and must not
    // spread to what stands on it.
    EXPECT_TRUE(hasColour(money->getGoldField(), GUIMoney::kGoldColour));
    EXPECT_TRUE(hasColour(money->getSilverField(), GUIMoney::kSilverColour));
    EXPECT_TRUE(hasColour(money->getBronzeField(), GUIMoney::kBronzeColour));
}

// The money frame: the record's code picks the currency, and the frame takes the display's size.
TEST_F(MoneyTest, FrameCodePicksTheCurrencyAndTheFrameFollowsTheDisplay) {
    // 12345 is 1 gold, 23 silver and 45 bronze under code 1, and 123.45 under code 2, which counts
    // hundredths.
    auto game = Gui::Money::Frame::create(moneyType(1), 12345, false);
    auto money = game->getMoney();
    ASSERT_TRUE(money);
    EXPECT_EQ(shown(money->getGoldField()), "1");
    EXPECT_EQ(shown(money->getSilverField()), "23");
    EXPECT_EQ(shown(money->getBronzeField()), "45");
    EXPECT_FALSE(money->getRealField()->isVisible());

    auto real = Gui::Money::Frame::create(moneyType(2), 12345, false);
    EXPECT_TRUE(real->isReal());
    EXPECT_EQ(real->getMoney()->getRealField()->getText(), "123.45");

    // A code that is neither 1 nor 2 does not set the amount, so the display equals a newly made
    // one in visibility and value.
    auto other = Gui::Money::Frame::create(moneyType(3), 12345, false);
    auto fresh = GUIMoney::create(false, false, nullptr);
    EXPECT_EQ(other->getMoney()->getGoldField()->isVisible(), fresh->getGoldField()->isVisible());
    EXPECT_EQ(other->getMoney()->getRealField()->isVisible(), fresh->getRealField()->isVisible());
    EXPECT_EQ(other->getMoney()->getMoney(), fresh->getMoney());
    EXPECT_EQ(other->getWidth(), other->getMoney()->getWidth());

    // Checked for both sizes, because the frame has to follow whichever display it holds.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        auto frame = Gui::Money::Frame::create(moneyType(1), 12345, large);
        EXPECT_EQ(frame->getWidth(), frame->getMoney()->getWidth());
        EXPECT_EQ(frame->getHeight(), frame->getMoney()->getHeight());
    }
}

// Every way a window shows an amount draws it with the one money display: the display itself
// (small and big), the money frame of a "moneyTypes" record, the rich-text elements and the purse
// label. Each shows the same parts beside their coins, each part drawn in its colour.
TEST_F(MoneyTest, EveryWayOfShowingAnAmountDrawsTheSameParts) {
    // The expected texts use "-" for a hidden field. A game amount expects no real text, and a
    // real amount no coin parts.
    struct Case {
        int amount;
        bool real;
        std::string gold, silver, bronze, realText;
    };
    // 2147483647 is the largest int and checks that no step overflows: it splits into 214748 gold,
    // 36 silver and 47 bronze, or reads 21474836.47 as real money, more digits than a float can
    // hold.
    const Case cases[] = {
        {1234567, false, "123", "45", "67", "-"},
        {10000, false, "1", "-", "-", "-"},
        {0, false, "-", "-", "0", "-"},
        {10203, false, "1", "2", "3", "-"},
        {2147483647, false, "214748", "36", "47", "-"},
        {150, true, "-", "-", "-", "1.5"},
        {0, true, "-", "-", "-", "0"},
        {2147483647, true, "-", "-", "-", "21474836.47"},
    };
    struct Way {
        const char* name;
        std::function<std::shared_ptr<GUIFrame>(const Case&)> make;
    };
    // Every entry turns a case into a widget, so a further way of showing money needs only one
    // more entry here. The game amounts expect zero parts to be hidden, which the first two ways
    // request themselves and the others must do on their own.
    const Way ways[] = {
        {"display",
         [](const Case& c) -> std::shared_ptr<GUIFrame> {
             auto money = GUIMoney::create(false, false, nullptr);
             if (c.real)
                 money->setReal(c.amount);
             else
                 money->setMoney(c.amount, true);
             return money;
         }},
        {"big display",
         [](const Case& c) -> std::shared_ptr<GUIFrame> {
             // The same steps as above with the first argument true, which selects the big
             // display.
             auto money = GUIMoney::create(true, false, nullptr);
             if (c.real)
                 money->setReal(c.amount);
             else
                 money->setMoney(c.amount, true);
             return money;
         }},
        {"frame", [](const Case& c) { return Gui::Money::Frame::create(moneyType(c.real ? 2 : 1), c.amount, false); }},
        {"large frame",
         [](const Case& c) { return Gui::Money::Frame::create(moneyType(c.real ? 2 : 1), c.amount, true); }},
        {"markup",
         [](const Case& c) -> std::shared_ptr<GUIFrame> {
             auto view = GUICustomRichTextView::create(0.f, 0.f);
             // The view is created with no width of its own, so it must grow with its text.
             view->setAutoWidth(true);
             // The amount travels as markup, for example {money 1234567} or {real 150}, and the
             // view turns the element into a display.
             view->setText(std::string(c.real ? "{real " : "{money ") + std::to_string(c.amount) + "}");
             return view;
         }},
        {"purse label",
         [](const Case& c) -> std::shared_ptr<GUIFrame> {
             // The label takes no amount: it shows what the user owns, so the case is written into
             // the user's data before the label is made. The other currency is zeroed.
             setOwn(c.real ? 0 : c.amount, c.real ? c.amount : 0);
             return GUIMoneyLabel::create(!c.real, c.real);
         }},
    };
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + (c.real ? " real " : " money ") + std::to_string(c.amount));
            // The widget owns the display that the raw pointers below refer to, so it has to stay
            // alive until the end of the pass.
            std::shared_ptr<GUIFrame> widget = way.make(c);
            widget->updateLayout();
            const std::vector<GUIMoney*> displays = displaysIn(*widget);
            // The first two ways return the display itself, which displaysIn() does not report
            // because it looks only below the root. For the others the display is searched inside,
            // and exactly one must be found.
            GUIMoney* money = dynamic_cast<GUIMoney*>(widget.get());
            if (!money) {
                ASSERT_EQ(displays.size(), 1u);
                money = displays.front();
            }
            EXPECT_EQ(money->isRealMode(), c.real);
            EXPECT_EQ(shown(money->getGoldField()), c.gold);
            EXPECT_EQ(shown(money->getSilverField()), c.silver);
            EXPECT_EQ(shown(money->getBronzeField()), c.bronze);
            EXPECT_EQ(shown(money->getRealField()), c.realText);
            // Every figure and its coin appear and disappear together, whichever way the display
            // was made.
            EXPECT_EQ(money->getGoldCoinIcon()->isVisible(), money->getGoldField()->isVisible());
            EXPECT_EQ(money->getSilverCoinIcon()->isVisible(), money->getSilverField()->isVisible());
            EXPECT_EQ(money->getBronzeCoinIcon()->isVisible(), money->getBronzeField()->isVisible());
            EXPECT_EQ(money->getRealCoinIcon()->isVisible(), money->getRealField()->isVisible());
            // Each shown part in its colour, on the drawn display.
            const int w = money->getWidth(), h = money->getHeight();
            ASSERT_GT(w, 0);
            ASSERT_GT(h, 0);
            // The display is rendered on its own, without the widget around it, so the fields'
            // left edges can be used directly as columns of the picture.
            render(*money, w, h);
            const std::pair<std::shared_ptr<GUIInputNumber>, cocos2d::ccColor3B> parts[] = {
                {money->getGoldField(), GUIMoney::kGoldColour},
                {money->getSilverField(), GUIMoney::kSilverColour},
                {money->getBronzeField(), GUIMoney::kBronzeColour},
                {money->getRealField(), GUIMoney::kRealColour}};
            // Hidden parts draw nothing and are skipped. The others are matched with a tolerance,
            // because thin outlined strokes may contain no pixel of the exact colour.
            for (const auto& part : parts)
                if (part.first->isVisible()) EXPECT_TRUE(drawnIn(*part.first, part.second, w, h)) << part.first->getText();
        }
    }
}

}  // namespace
