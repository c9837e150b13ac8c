/*
 * Drives a number pad through its keys, its keyboard delegate and the GUI's showNumpad(), and
 * checks the text, the value, the posted events, the layout and the drawing. The fixture's own pad
 * stands alone; a test that shows a pad through the GUI points pad at that one, or reads it from
 * the GUI directly. Confirming and closing queue their events on the Model, so a test has to flush
 * before it reads the recorder. The release of an old request by a new setup() is the exception
 * and arrives at once.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/render/CCRenderTexture.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUINumpad.h"
#include "gui/Tileset.h"
#include "gui/tests/DrawnContrast.h"
#include "gui/tests/GuiTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using qm::test::BusRecorder;
using qm::test::MainScreenToolkitTest;

namespace {

class NumpadTest : public MainScreenToolkitTest {
protected:
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        // This pad has no place in the GUI. A test that calls gui->showNumpad() and then uses
        // type() or text() must first reassign pad to gui->getNumpad(), or the helpers would act
        // on the wrong pad.
        pad = GUINumpad::create();
    }
    // Keys go straight to pressKey(), with no button click and no update in between. A digit is
    // its own key code; the other keys use the kNumpad constants.
    void type(std::initializer_list<int> keys) {
        for (int key : keys) pad->pressKey(key);
    }
    int fieldOpacity() const { return pad->getField()->getLabel()->getOpacity(); }
    std::string text() const { return pad->getField()->getText(); }

    std::shared_ptr<GUINumpad> pad;
};

TEST_F(NumpadTest, FreshValueIsDimmedAndReplacedByTheFirstDigit) {
    pad->setup("Сколько?", "", 250, 0, "money");
    EXPECT_EQ(text(), "250");
    // About half of the full 255: the dimming marks an offered value that the next digit replaces.
    EXPECT_EQ(fieldOpacity(), 128);
    EXPECT_TRUE(pad->isFresh());
    type({0});  // a leading 0 is ignored
    EXPECT_EQ(text(), "250");
    EXPECT_TRUE(pad->isFresh());
    // The 7 takes the place of 250 instead of making 2507, and ends the fresh state.
    type({7});
    EXPECT_EQ(text(), "7");
    EXPECT_EQ(pad->getValue(), 7);
    EXPECT_EQ(fieldOpacity(), 255);
    EXPECT_FALSE(pad->isFresh());
}

// The pad's question stands whole on its light face, wrapped to the pad's width, and reads there,
// measured on the drawing.
TEST_F(NumpadTest, TheQuestionReadsWholeOnThePad) {
    for (const char* question : {"Укажите сумму", "Сколько?"}) {
        SCOPED_TRACE(question);
        pad->setup(question, "", 50, 0, "money");
        const qm::test::DrawnBox box = qm::test::drawnBoxOf(*pad, *pad->getTitle());
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.width, pad->getWidth());
        // Y grows upward here, so a box that starts at or above the field's top edge does not
        // overlap the field.
        EXPECT_GE(box.y, pad->getField()->getTop());
        EXPECT_LE(box.y + box.height, pad->getHeight());
        qm::test::expectReadable(*pad, *pad->getTitle(), pad->getWidth(), pad->getHeight(), "the question");
    }
}

TEST_F(NumpadTest, TypingRespectsTheBounds) {
    struct Case {
        int maximum;
        std::vector<int> keys;
        std::string text;
    };
    // A maximum of 0 sets no limit of its own, and 1000000 holds in every case. Passing the
    // caller's maximum drops the digit: with 100, the keys 1, 2, 3 stop at 12, as 123 is too much.
    // Passing the general limit gives the limit itself: the seventh 9 would make 9999999 and
    // leaves 1000000, and an eighth changes nothing.
    const Case cases[] = {
        {0, {1, 2, 3}, "123"},
        {100, {1, 2, 3}, "12"},
        {0, {9, 9, 9, 9, 9, 9, 9}, "1000000"},
        {0, {9, 9, 9, 9, 9, 9, 9, 9}, "1000000"},
        {5000000, {9, 9, 9, 9, 9, 9, 9}, "1000000"},
    };
    for (const Case& c : cases) {
        pad->setup("", "", 0, c.maximum, "x");
        for (int key : c.keys) pad->pressKey(key);
        EXPECT_EQ(text(), c.text) << c.maximum;
        EXPECT_EQ(pad->getValue(), std::stoi(c.text));
    }
    // The last case asked for 5000000, so the limit is already lowered when it is stored or read,
    // not just while typing.
    EXPECT_EQ(pad->getMaxValue(), 1000000);
}

TEST_F(NumpadTest, DeleteEmptiesAFreshFieldAndThenRemovesDigits) {
    qm::test::BusRecorder bus({BusEvent::kNumpadConfirmed});
    gui->showNumpad("gold", "", "", 250, 0, cocos2d::CCPoint(500, 300));
    pad = gui->getNumpad();
    // On a fresh field one delete clears the whole 250; it does not leave 25.
    type({kNumpadDelete});
    EXPECT_EQ(text(), "");
    EXPECT_EQ(pad->getValue(), 0);
    EXPECT_EQ(fieldOpacity(), 255);
    type({4, 2, kNumpadDelete});
    EXPECT_EQ(text(), "4");
    // The first of these removes the 4, and the second finds an empty field and must do no harm.
    type({kNumpadDelete, kNumpadDelete});
    EXPECT_EQ(text(), "");
    type({kNumpadConfirm});
    Model::getInstance()->flush();
    ASSERT_EQ(bus.count(BusEvent::kNumpadConfirmed), 1u);
    // An empty field is still confirmed, with the value 0. The cast needs exactly an int in the
    // event and throws on any other type.
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kNumpadConfirmed)[0].at("value")), 0);
}

TEST_F(NumpadTest, KeyboardTypesTheFirstCharacterOnly) {
    qm::test::BusRecorder bus({BusEvent::kNumpadConfirmed, BusEvent::kLogRecord});
    gui->showNumpad("gold", "", "", 0, 0, cocos2d::CCPoint(500, 300));
    pad = gui->getNumpad();
    GUINumpadIMEDelegate* keyboard = pad->getIMEDelegate();
    EXPECT_TRUE(keyboard->canAttachWithIME());
    EXPECT_TRUE(keyboard->canDetachWithIME());
    // Two characters arrive in one call, but just the 4 is typed.
    keyboard->insertText("42", 2);
    EXPECT_EQ(text(), "4");
    keyboard->insertText("a", 1);
    // A null text is refused even with a length given, and in the next call a zero length is
    // refused even with a text given.
    keyboard->insertText(nullptr, 3);
    keyboard->insertText("7", 0);
    EXPECT_EQ(text(), "4");
    keyboard->deleteBackward();
    EXPECT_EQ(text(), "");
    keyboard->insertText("9", 1);
    // A carriage return acts as the confirm key, which also closes the pad.
    keyboard->insertText("\r", 1);
    qm::test::drainMainThreadAndBus();
    ASSERT_EQ(bus.count(BusEvent::kNumpadConfirmed), 1u);
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kNumpadConfirmed)[0].at("value")), 9);
    EXPECT_FALSE(pad->isOpen());

    // The typed text never reaches the log: only its length.
    auto success = bus.records("GUINumpadIMEDelegate::insertText() SUCCESS");
    // The first success record belongs to the "42" call, so its message is the length, 2. Later
    // calls add their own records, hence no exact count.
    ASSERT_GE(success.size(), 1u);
    EXPECT_EQ(success[0]->getMessage(), "2");
    EXPECT_EQ(success[0]->getCategory(), 0);
    auto failed = bus.records("GUINumpadIMEDelegate::insertText() FAILED");
    // Just the null text and the zero length count as failures; the letter "a" is ignored without
    // such a record.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0]->getMessage(), "text==nullptr");
    EXPECT_EQ(failed[1]->getMessage(), "len==0");
    auto opened = bus.records("GUINumpad");
    bool sawOpen = false;
    for (const auto& r : opened)
        if (r->getMessage() == "onOpen: numpad" && r->getCategory() == 2) sawOpen = true;
    EXPECT_TRUE(sawOpen);
}

TEST_F(NumpadTest, ConfirmAndCancelPostTheirEventsInOrder) {
    qm::test::BusRecorder bus(
        {BusEvent::kNumpadConfirmed, BusEvent::kWindowClosed, BusEvent::kNumpadReleased});
    struct Case {
        int key;
        std::vector<int> events;
    };
    // Confirming adds one event in front and then closes the way the close key does. Comparing the
    // whole list also proves that the close key sends no confirmation.
    const Case cases[] = {
        {kNumpadConfirm, {BusEvent::kNumpadConfirmed, BusEvent::kWindowClosed, BusEvent::kNumpadReleased}},
        {kNumpadClose, {BusEvent::kWindowClosed, BusEvent::kNumpadReleased}},
    };
    for (const Case& c : cases) {
        gui->showNumpad("gold", "", "", 5, 0, cocos2d::CCPoint(500, 300));
        // Showing the pad may queue events too; they are flushed and dropped here so that the
        // lists hold what the key caused.
        Model::getInstance()->flush();
        bus.events.clear();
        // The key arrives as a click of its button.
        auto key = gui->getNumpad()->findChildByTag(c.key);
        ASSERT_NE(key, nullptr);
        auto button = std::dynamic_pointer_cast<GUIWidget>(key);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        // Both need an update: the button passes its click on, and the pad then acts on it.
        updateAll({button.get(), gui->getNumpad().get()});
        EXPECT_TRUE(bus.events.empty());  // queued until the flush
        Model::getInstance()->flush();
        std::vector<int> ids;
        for (const auto& e : bus.events) ids.push_back(e.first);
        EXPECT_EQ(ids, c.events) << c.key;
        EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kNumpadReleased)[0].at("name")), "gold");
        EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kWindowClosed)[0].at("module")), "numpad");
    }
}

TEST_F(NumpadTest, NewRequestReleasesTheOldOneAtOnce) {
    qm::test::BusRecorder bus({BusEvent::kNumpadReleased});
    pad->setup("", "", 1, 0, "old");
    bus.events.clear();
    pad->setup("", "", 2, 0, "new");
    // There is no flush before this check, so a queued release would fail it.
    ASSERT_EQ(bus.count(BusEvent::kNumpadReleased), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kNumpadReleased)[0].at("name")), "old");
    EXPECT_EQ(pad->getRequestName(), "new");
}

TEST_F(NumpadTest, ShowNumpadMakesOnePadAndPlacesItInsideTheScreen) {
    gui->showNumpad("a", "", "", 1, 0, cocos2d::CCPoint(10, 700));
    auto first = gui->getNumpad();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(first->getParentFrame(), gui.get());
    // The point's x of 10 is too near the edge for the pad, which is held at the margin of S(4).
    // With the point in the upper half, the pad's top edge lies S(40) below it.
    EXPECT_EQ(first->getLeft(), S(4));
    EXPECT_EQ(first->getTop(), 700 - S(40));
    // Lower half: bottom edge above the point, kept inside the top edge.
    gui->showNumpad("b", "", "", 1, 0, cocos2d::CCPoint(1115, 20));
    EXPECT_EQ(gui->getNumpad(), first);
    EXPECT_EQ(first->getBottom(), 20 + S(40));
    EXPECT_EQ(first->getLeft() + first->getWidth(), gui->getWidth() - S(4));
}

TEST_F(NumpadTest, KeysSitInRowsFromTheBottom) {
    // The bottom row is close, 0, confirm. The keys 1 and 3 must lie in a higher row, in the
    // columns of close and confirm.
    auto x = pad->findChildByTag(kNumpadClose), zero = pad->findChildByTag(0),
         v = pad->findChildByTag(kNumpadConfirm);
    auto one = pad->findChildByTag(1), three = pad->findChildByTag(3);
    auto widget = [](const std::shared_ptr<cocos2d::CCNode>& node) {
        return std::dynamic_pointer_cast<GUIWidget>(node);
    };
    ASSERT_TRUE(x && zero && v && one && three);
    EXPECT_EQ(widget(x)->getBottom(), pad->getPaddingBottom());
    EXPECT_EQ(widget(zero)->getBottom(), widget(x)->getBottom());
    EXPECT_LT(widget(x)->getLeft(), widget(zero)->getLeft());
    EXPECT_LT(widget(zero)->getLeft(), widget(v)->getLeft());
    EXPECT_GT(widget(one)->getBottom(), widget(x)->getBottom());
    EXPECT_EQ(widget(one)->getLeft(), widget(x)->getLeft());
    EXPECT_EQ(widget(three)->getLeft(), widget(v)->getLeft());
    // The same name is sent as "module" when the pad closes.
    EXPECT_EQ(pad->getName(), "numpad");
    EXPECT_FALSE(pad->isOpen());
}

TEST_F(NumpadTest, FramedFieldTakesTheFrameHeightAndClipsItsText) {
    // Built just to learn the height of its borders. The field is asked for a height of 90 but
    // must take this one.
    auto frame = Tileset::create(0, Gui::Default::getSmallNormalEditTileset(), 8);
    auto field = GUIInputNumber::createSized(30.f, 90.f, Gui::getNormalFontPath(),
                                             cocos2d::ccColor3B{255, 0, 0}, true);
    EXPECT_EQ(field->getWidth(), 30);
    EXPECT_EQ(field->getHeight(), frame->getBordersHeight());
    field->setText("8888888888");
    EXPECT_EQ(field->getWidth(), 30);
    // The text has to be wider than the field, or the clipping check below would prove nothing.
    EXPECT_GT(field->getLabel()->getWidth(), 30);

    auto root = make<GUIFrame>();
    // Leaves 90 pixels to the right of the field where unclipped text would show.
    root->setSize(120, 40);
    root->addChild(field);
    field->setPosition(0, 0, GUIWidget::kAlignDefault);
    render(*root, 120, 40);
    int redInside = 0, redOutside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (at(x, y)[0] > 200 && at(x, y)[1] < 60) (x < 30 ? redInside : redOutside)++;
    // Guards against a blank drawing, which would pass the check for red outside the field.
    EXPECT_GT(redInside, 0);
    EXPECT_EQ(redOutside, 0);

    // An auto-sized field grows with its text.
    field->autoSize = true;
    field->updateSize(true);
    EXPECT_GE(field->getWidth(), field->getLabel()->getWidth());
}

}  // namespace
