// The trade's condition windows (send, read-only, closing) and its offered-item rows (cell, title
// colour, close button and the deferred removal).

#include <gtest/gtest.h>

#include "core/thread/MainThreadQueue.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/Tileset.h"
#include "gui/GUILazySprite.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/tests/DrawnContrast.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeItem.h"
#include "modules/store/tests/AuctionFixture.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Drives the trade's small widgets directly: an event goes to a widget's handler with a chosen
// sender and code, and the outcome is read from getters, a callback or the event bus. Sender and
// code together decide the reaction, so the tests vary both. Work that a widget puts off shows
// only after an explicit step: flush() for bus events, draining the main thread queue for a row's
// removal. The money test measures the drawing instead.
class TradeWidgetsTest : public AuctionTest {
protected:
    static ItemData item(const std::string& id, int tplId) {
        return ItemData(object({{"id", id}, {"itemTplId", tplId}}));
    }
    static void click(GUIWidget& target, GUIWidget* sender) { target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, {}); }
};

TEST_F(TradeWidgetsTest, OwnConditionSendsItsTextEmptyTooAndCloses) {
    std::vector<std::string> sentTexts;
    // True makes this the player's own window, which has a send button and its own name. The
    // callback keeps every text in order, so the final comparison also catches a send too many.
    auto window = std::make_shared<GUITradeCondition>(true, [&](const std::string& text) { sentTexts.push_back(text); });
    gui->addChild(window);
    EXPECT_EQ(window->getName(), "myTradeCondition");
    ASSERT_TRUE(window->getSendButton());
    EXPECT_TRUE(window->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    EXPECT_TRUE(window->isLayoutIgnored());

    // Markup has to arrive unchanged, and an empty text is sent like any other rather than
    // skipped.
    for (const std::string& text : {std::string("Только за <b>золото</b>"), std::string()}) {
        window->open();
        window->getTextBox()->setText(text);
        click(*window, window->getSendButton().get());
        EXPECT_FALSE(window->isOpen());
        EXPECT_EQ(window->getTextBox()->getText(), text);  // the text stays after closing
    }
    window->open();
    window->getTextBox()->setText("сабмит");
    // Submitting from the text box is the second way to send; it takes this sender together with
    // this code.
    window->onWidgetEvent(window->getTextBox().get(), 0, GUIRichTextEdit::kUiSubmitted, {});
    // Other senders and codes send nothing.
    window->open();
    click(*window, window->getTextBox().get());
    window->onWidgetEvent(window->getSendButton().get(), 0, GUIWidget::kUiClicked + 1, {});
    // A send closes the window, so its being open shows that neither event was taken for one.
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(sentTexts, (std::vector<std::string>{"Только за <b>золото</b>", "", "сабмит"}));
    window->close();
}

// The money the other player offers reads on the trade window's face, every figure measured on
// the drawing against what lies under it, and no figure runs into a coin.
TEST_F(TradeWidgetsTest, TheOfferedMoneyReadsOnTheWindowsFace) {
    auto window = GUIFrame::create(520, 640);
    if (auto face = Tileset::create(0, "static/data/gui/tilesets/windows/big_general_", 8)) window->addDecoration(face);
    auto half = std::make_shared<GUIOppTradeFrame>(nullptr, 500, 600);
    half->init();
    window->addChild(half);
    half->setPosition(10, 20, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    half->setMoney(10203);
    auto money = half->getMoneyDisplay();
    ASSERT_TRUE(money);
    EXPECT_EQ(money->getMoney(), 10203);
    const int w = window->getWidth(), h = window->getHeight();
    expectFiguresReadable(*window, *money, w, h, "the offered money");
    std::vector<DrawnBox> parts;
    // The parts keep the order of the children, which the overlap check below takes as left to
    // right; hidden children are left out.
    for (const auto& child : money->getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(child); widget && widget->isVisible()) {
            // A figure as its glyphs are drawn.
            auto field = std::dynamic_pointer_cast<GUIInputNumber>(widget);
            parts.push_back(drawnBoxOf(*window, field ? static_cast<GUIWidget&>(*field->getLabel()) : *widget));
        }
    // With fewer than two parts the loop below would compare nothing and pass, so the number is
    // checked first.
    ASSERT_GE(parts.size(), 6u);
    // Parts may touch but not overlap: after a part that ends at 40 the next may start at 40, not
    // at 39.
    for (std::size_t i = 1; i < parts.size(); ++i)
        EXPECT_LE(parts[i - 1].x + parts[i - 1].width, parts[i].x) << "part " << i;
}

TEST_F(TradeWidgetsTest, OpponentConditionHasNoButtonAndTakesNoInput) {
    auto window = std::make_shared<GUITradeCondition>(false, nullptr);
    gui->addChild(window);
    EXPECT_EQ(window->getName(), "oppTradeCondition");
    EXPECT_FALSE(window->getSendButton());
    EXPECT_FALSE(window->getTextBox()->isInteractive());
    EXPECT_FALSE(window->getTextBox()->canAttachWithIME());
    window->open();
    window->getTextBox()->setText("x");
    // Attaching is tried for real here, with the window open and text set from code, since neither
    // may make the box editable.
    EXPECT_FALSE(window->getTextBox()->attachWithIME());
    window->close();
}

TEST_F(TradeWidgetsTest, ClosingAConditionWindowAnnouncesItsName) {
    BusRecorder bus({BusEvent::kWindowClosed});
    for (bool own : {true, false}) {
        auto window = std::make_shared<GUITradeCondition>(own, nullptr);
        gui->addChild(window);
        window->open();
        flush();
        // Drops whatever opening has put on the bus, so that the one event counted below comes
        // from close().
        bus.events.clear();
        window->close();
        flush();
        ASSERT_EQ(bus.count(BusEvent::kWindowClosed), 1u);
        EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kWindowClosed)[0].at("module")),
                  own ? "myTradeCondition" : "oppTradeCondition");
        gui->removeChild(window, true);
    }
}

TEST_F(TradeWidgetsTest, RowShowsItemCountAndQualityColour) {
    // Without a removal callback the row gets no close button; this is the form the opponent's
    // rows take.
    GUITradeItem row(item("a1", kSword), 3, 600, nullptr);
    EXPECT_EQ(row.getItemId(), "a1");
    EXPECT_EQ(row.getCount(), 3);
    EXPECT_EQ(row.getCell()->getCount(), 3);
    EXPECT_EQ(row.getCell()->getActionMask(), 0);
    EXPECT_EQ(row.getTitleLabel()->getText(), "Меч");
    const cocos2d::ccColor3B colour = row.getTitleLabel()->getColor();
    EXPECT_EQ(colour.r, 0x00);
    EXPECT_EQ(colour.g, 0xFF);
    EXPECT_EQ(colour.b, 0x00);
    EXPECT_FALSE(row.getCloseButton());
    row.setCount(5);
    EXPECT_EQ(row.getCount(), 5);
    EXPECT_EQ(row.getCell()->getCount(), 5);

    // Even a callback that does nothing brings the button. Both rows are 600 wide, so their titles
    // can be compared.
    GUITradeItem own(item("a2", kShield), 1, 600, [] {});
    ASSERT_TRUE(own.getCloseButton());
    EXPECT_LT(own.getTitleLabel()->getWidth(), row.getTitleLabel()->getWidth());  // the button takes room
}

TEST_F(TradeWidgetsTest, CloseClickFlagsTheRowAndDefersTheCallback) {
    int calls = 0;
    auto row = std::make_shared<GUITradeItem>(item("a1", kSword), 1, 600, [&] { ++calls; });
    click(*row, row->getCell().get());  // not the close button
    EXPECT_FALSE(row->isRemoveRequested());
    click(*row, row->getCloseButton().get());
    // The flag stays set on a second click, yet each click posts its own callback. Whoever owns
    // the row must therefore cope with being called again for a row already removed.
    click(*row, row->getCloseButton().get());
    EXPECT_TRUE(row->isRemoveRequested());
    EXPECT_EQ(calls, 0);  // posted, not run inside the click
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace qm::test
