// The text fields and the chat line, driven as the desktop shell drives them: the IME
// dispatcher for typed text, Backspace, Delete, Enter and Tab; bus events 3, 6, 12 and 13; the
// real SDL clipboard.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/director/CCDirector.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIPushButton.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/gui_glue/tests/RichTextTestContext.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace {

using cocos2d::CCIMEDispatcher;
using cocos2d::CCPoint;
using cocos2d::CCSize;

// Scan codes of the arrow keys, sent by key() under "keyCode".
constexpr int kRight = 79;
constexpr int kLeft = 80;

/// A widget that records the UI events it receives, with their sender.
class RecordingTarget : public GUIWidget {
public:
    // The sender is kept as a bare address for comparison only; it must not be dereferenced, as a
    // field may be destroyed while its events remain listed.
    struct Event {
        GUIWidget* sender;
        int id;
        int code;
    };
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) override {
        events.push_back(Event{sender, eventId, code});
    }
    /// The field's own events (333 to 335).
    std::vector<int> codes() const {
        // Clicks and other UI events reach the target as well and are left out. Of the codes kept,
        // 333 marks the start of editing, 334 its end and 335 a submission.
        std::vector<int> out;
        for (const auto& e : events)
            if (e.code >= 333 && e.code <= 335) out.push_back(e.code);
        return out;
    }
    std::vector<int> codesFrom(const GUIWidget* sender) const {
        // Two chained fields report to the same target with the same id, so only the sender tells
        // their events apart.
        std::vector<int> out;
        for (const auto& e : events)
            if (e.sender == sender && e.code >= 333 && e.code <= 335) out.push_back(e.code);
        return out;
    }
    // Grows during the whole test. Tests usually deliver and clear it after attaching, so that the
    // 333 from the start of editing does not appear in later expectations.
    std::vector<Event> events;
};

/// A field whose caret and selection a test can set directly.
class TestEdit : public GUIRichTextEdit {
public:
    using GUIRichTextEdit::GUIRichTextEdit;
    // Field and label each keep their own caret and selection end, so both pairs are set together.
    // The end may lie before or after the caret, and -1 means no selection.
    void select(int caret, int end) {
        m_caret = caret;
        m_selectionEnd = end;
        m_label->setCursor(caret);
        m_label->setSelectionAnchor(end);
    }
    void caretTo(int caret) {
        // Leaves an existing selection end as it is, so a test step that needs a selection sets
        // the caret first and the end afterwards.
        m_caret = caret;
        m_label->setCursor(caret);
    }
};

class RichTextEditTest : public RichTextTest {
protected:
    void SetUp() override {
        RichTextTest::SetUp();
        target = std::make_shared<RecordingTarget>();
        // The clipboard outlives a single test, so it is emptied here and again in TearDown; tests
        // that expect "" after a refused copy depend on this.
        Platform::setClipboardText("");
    }
    void TearDown() override {
        Platform::setClipboardText("");
        // World is a singleton: its enums go back to an empty map so that they do not carry over
        // into the next test.
        World::getInstance()->setEnum(AmfMap<AmfMap<int>>());
        RichTextTest::TearDown();
    }

    static CCIMEDispatcher& ime() { return *CCIMEDispatcher::getInstance(); }

    // Built from a size, the field is single-line: a line break or a Tab submits it. The target is
    // passed as a raw pointer, which holds because the fixture's target outlives the fields local
    // to a test.
    std::shared_ptr<TestEdit> single(int width = 300, bool detachOnSubmit = false, int height = 40) {
        auto edit = std::make_shared<TestEdit>(CCSize(static_cast<float>(width), static_cast<float>(height)),
                                               detachOnSubmit, RichTextStyle());
        edit->init();
        edit->setTarget(target.get(), 7);
        return edit;
    }
    std::shared_ptr<TestEdit> multi(int width = 300, int height = 200) {
        // Built from a font path and two measures, the field is multi-line: it keeps line breaks
        // and never submits on Tab.
        auto edit = std::make_shared<TestEdit>(std::string("static/data/font/normal.fnt"), width, height);
        edit->init();
        edit->setTarget(target.get(), 7);
        return edit;
    }

    static void type(const std::string& text) {
        // The length is in bytes of UTF-8, and the whole string goes in as one insertion: "go\n"
        // arrives as a single piece of text, not as three key strokes.
        ime().dispatchInsertText(text.data(), static_cast<int>(text.size()));
    }
    static void bus(int id, const EventParams& params = EventParams()) {
        // Posting queues the event and the flush delivers it, so a field has already reacted when
        // this returns.
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    }
    static void key(int scanCode) { bus(BusEvent::kKeyDown, {{"keyCode", scanCode}}); }
    static void paste(const std::string& text) {
        // The clipboard is what gets pasted. The event carries a different text on purpose, which
        // would show up in the field if it were used.
        Platform::setClipboardText(text);
        bus(BusEvent::kPaste, {{"text", std::string("not this")}});
    }
    /// Delivers the queued UI events of the widgets to the recording target.
    void deliver(std::initializer_list<GUIWidget*> widgets) {
        // UI events wait in queues until update(). Three rounds let an event pass from an inner
        // widget to the field and on to the target, which is updated last in each round. The time
        // step is 0, so neither the password reveal nor the caret's blinking moves on.
        std::vector<GUIWidget*> all(widgets);
        all.push_back(target.get());
        for (int i = 0; i < 3; ++i)
            for (GUIWidget* w : all) w->update(0.f);
    }

    std::shared_ptr<RecordingTarget> target;
};

std::string label(const GUIRichTextEdit& edit) {
    // What the editing label shows, which differs from getText() in password mode, where it holds
    // the mask.
    return edit.getLabel()->getStoredText();
}

// ---- editing ----------------------------------------------------------------------------------

TEST_F(RichTextEditTest, EditingStepsGiveContentAndCaret) {
    // One row is a list of steps run on a new field, followed by the content and caret they must
    // leave behind.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string content;
        // Counted in UTF-16 units, not bytes: "aб" takes three bytes but gives 2, and a four-byte
        // sequence stored as "?" counts as one.
        int caret;
    };
    // Steps: "t:" types, "p:" pastes, "set:" sets the text, "max:" the maximum length, "c:" the
    // caret, "s:" the selection end, "<" Backspace, ">" Delete, "R" and "L" the arrows.
    const std::vector<Case> cases = {
        {"typing", {"t:a", "t:б"}, "aб", 2},
        {"backspace at the end", {"set:abc", "<"}, "ab", 2},
        {"backspace at 0", {"set:abc", "c:0", "<"}, "abc", 0},
        {"backspace inside", {"set:abc", "c:2", "<"}, "ac", 1},
        {"backspace on a selection", {"set:abcd", "c:3", "s:1", "<"}, "ad", 1},
        {"delete at the end", {"set:abc", ">"}, "abc", 3},
        {"delete inside", {"set:abc", "c:1", ">"}, "ac", 1},
        {"delete a selection", {"set:abcd", "c:1", "s:3", ">"}, "ad", 1},
        {"right at the end", {"set:abc", "s:1", "R"}, "abc", 3},
        {"left at 0", {"set:abc", "c:0", "s:2", "L"}, "abc", 0},
        {"arrows move", {"set:abc", "L", "L", "R"}, "abc", 2},
        {"typing replaces a selection", {"set:abcd", "c:1", "s:3", "t:x"}, "axd", 2},
        {"full field keeps its content", {"max:5", "set:abcde", "c:2", "t:x"}, "abcde", 2},
        {"paste cut to the room left", {"max:5", "set:abc", "c:1", "p:wxyz"}, "awxbc", 3},
        {"room counted after the selection goes", {"max:4", "set:abcd", "c:0", "s:2", "t:xyz"}, "xycd", 2},
        {"set text cut to the maximum", {"max:3", "set:abcdef"}, "abc", 3},
        {"a 4-byte sequence becomes one unit", {"t:a", "t:\xF0\x9F\x98\x80"}, "a?", 2},
    };
    // Two rows traced. Maximum 5 with "abc" leaves room for 2, so pasting "wxyz" at caret 1 gives
    // "awxbc" and caret 3. Maximum 4 with "abcd" and units 0 to 2 selected: "ab" goes first, which
    // makes room for 2, so "xyz" is cut to "xy", giving "xycd" and caret 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = single();
        // Typed text goes to the dispatcher's current delegate, so the field has to be attached
        // before any step runs.
        ASSERT_TRUE(edit->attachWithIME());
        for (const std::string& step : c.steps) {
            // Everything after the first colon is the argument; the one-character steps have none.
            const std::string arg = step.size() > 2 ? step.substr(step.find(':') + 1) : std::string();
            // rfind with position 0 tests for a prefix. Setting the text while editing puts the
            // caret at its end, which is why rows without a "c:" step start from there.
            if (step.rfind("t:", 0) == 0)
                type(arg);
            else if (step.rfind("p:", 0) == 0)
                paste(arg);
            else if (step.rfind("set:", 0) == 0)
                edit->setText(arg);
            else if (step.rfind("max:", 0) == 0)
                edit->setMaxLength(std::stoi(arg));
            else if (step.rfind("c:", 0) == 0)
                edit->caretTo(std::stoi(arg));
            else if (step.rfind("s:", 0) == 0)
                edit->select(edit->getCaret(), std::stoi(arg));
            else if (step == "<")
                ime().dispatchDeleteBackward();
            else if (step == ">")
                ime().dispatchDeleteForward();
            else if (step == "R")
                key(kRight);
            else if (step == "L")
                key(kLeft);
        }
        EXPECT_EQ(edit->getText(), c.content);
        EXPECT_EQ(edit->getCaret(), c.caret);
        // No row may end with a selection: typing and deleting consume it, and an arrow drops it
        // even where the caret cannot move, as in "left at 0".
        EXPECT_EQ(edit->getSelectionEnd(), -1);
        // The label has to mirror the field, or the caret would be drawn in a place other than
        // where text goes in.
        EXPECT_EQ(edit->getLabel()->getCursor(), c.caret);
        EXPECT_EQ(label(*edit), c.content);
        // Frees the dispatcher before the next row attaches its own field.
        edit->detachWithIME();
    }
}

TEST_F(RichTextEditTest, TextIsExchangedAsUtf8AndHeldAsUtf16) {
    auto edit = single();
    edit->setText("\xEF\xBB\xBFЩит");  // the byte-order mark is skipped
    // The literal is three UTF-16 units long, while the UTF-8 form takes six bytes.
    EXPECT_EQ(edit->getWideText(), u"Щит");
    EXPECT_EQ(edit->getText(), "Щит");
    EXPECT_STREQ(edit->getContentText(), "Щит");
    edit->setWideText(u"меч");
    EXPECT_EQ(edit->getText(), "меч");

    // replaceText: the whole content becomes the text (through the input rules).
    ASSERT_TRUE(edit->attachWithIME());
    // The length is in bytes. "меч" is replaced, not extended, and the caret ends up after the new
    // text.
    edit->replaceText("ab", 2);
    EXPECT_EQ(edit->getText(), "ab");
    EXPECT_EQ(edit->getCaret(), 2);
}

TEST_F(RichTextEditTest, CopyPutsTheSelectionOnTheClipboard) {
    auto edit = single();
    ASSERT_TRUE(edit->attachWithIME());
    edit->setText("Привет");
    bus(BusEvent::kCopy);  // no selection: the clipboard stays
    EXPECT_EQ(Platform::getClipboardText(), "");
    // The selection covers units 1 up to but not including 4: "р", "и" and "в". A byte-based range
    // would cut these two-byte letters apart.
    edit->select(1, 4);
    EXPECT_EQ(edit->getSelectedText(), "рив");
    bus(BusEvent::kCopy);
    EXPECT_EQ(Platform::getClipboardText(), "рив");
}

TEST_F(RichTextEditTest, MouseSetsTheCaretAndExtendsTheSelection) {
    auto edit = multi();
    ASSERT_TRUE(edit->attachWithIME());
    edit->setText("abcdef");
    auto labelNode = edit->getLabel();
    auto pointOf = [&](int index) {
        // Takes a point slightly inside the character, 1 to the right and 2 up from its position,
        // narrowed to the 16-bit coordinates of UiEventPoint.
        const CCPoint p = labelNode->getCharPosition(index);
        return UiEventPoint{static_cast<std::int16_t>(p.x + 1.f), static_cast<std::int16_t>(p.y + 2.f), 0.f};
    };
    edit->onWidgetEvent(labelNode.get(), 0, GUIWidget::kUiPressed, pointOf(1));
    const int pressed = edit->getCaret();
    // The point lies close to the boundary before character 1, so either neighbouring caret
    // position is accepted, and later checks compare with the position actually found.
    EXPECT_GE(pressed, 1);
    EXPECT_LE(pressed, 2);
    // The drag is reported by the inner frame while the press came from the label, so the field
    // has to accept both as senders.
    edit->onWidgetEvent(edit->getInnerFrame().get(), 0, GUIWidget::kUiMovedWhilePressed, pointOf(4));
    // Dragging moves only the selection end; the caret stays where the button went down.
    EXPECT_EQ(edit->getCaret(), pressed);
    EXPECT_GT(edit->getSelectionEnd(), pressed);
    EXPECT_EQ(labelNode->getSelectionAnchor(), edit->getSelectionEnd());
    EXPECT_FALSE(edit->getSelectedText().empty());
    // Without a sender nothing happens.
    edit->onWidgetEvent(nullptr, 0, GUIWidget::kUiPressed, pointOf(0));
    EXPECT_EQ(edit->getCaret(), pressed);
}

// ---- submission --------------------------------------------------------------------------------

TEST_F(RichTextEditTest, PastedLinesSubmitASingleLineFieldAndStayInAMultiLineOne) {
    auto line = single();
    ASSERT_TRUE(line->attachWithIME());
    // Delivering before clearing removes the 333 of the attach, so the list below holds only what
    // the paste caused.
    deliver({line.get()});
    target->events.clear();
    paste("one\ntwo");
    deliver({line.get()});
    // The line break ends the insertion: "one" goes in, the field submits once, and "two" is
    // dropped.
    EXPECT_EQ(line->getText(), "one");
    EXPECT_EQ(target->codes(), std::vector<int>{335});
    EXPECT_TRUE(line->isAttached());  // without detach on submit

    auto area = multi();
    ASSERT_TRUE(area->attachWithIME());
    // The first field is included so that anything it still has queued arrives before the list is
    // cleared.
    deliver({line.get(), area.get()});
    target->events.clear();
    paste("one\ntwo");
    deliver({area.get()});
    // In a multi-line field the break is ordinary content, so no submission is reported.
    EXPECT_EQ(area->getText(), "one\ntwo");
    EXPECT_TRUE(target->codes().empty());
}

TEST_F(RichTextEditTest, TabSubmitsASingleLineFieldAndDoesNothingInAMultiLineOne) {
    for (bool singleLine : {true, false}) {
        SCOPED_TRACE(singleLine);
        auto edit = singleLine ? single() : multi();
        ASSERT_TRUE(edit->attachWithIME());
        edit->setText("ab");
        deliver({edit.get()});
        target->events.clear();
        type("\t");
        // A Tab inside a longer text rejects the whole insertion: neither "x" nor "y" goes in, yet
        // a single-line field submits. Together with the bare Tab that makes two 335 events.
        type("x\ty");
        deliver({edit.get()});
        EXPECT_EQ(edit->getText(), "ab");
        EXPECT_EQ(target->codes(), singleLine ? std::vector<int>({335, 335}) : std::vector<int>());
        edit->detachWithIME();
    }
}

TEST_F(RichTextEditTest, EnterMovesToTheNextFieldUntilItIsGone) {
    auto first = single();
    auto next = single();
    // With a next field set, Enter hands editing over instead of submitting, so no 335 is expected
    // from the first field.
    first->setNextEdit(next);
    ASSERT_TRUE(first->attachWithIME());
    deliver({first.get(), next.get()});
    target->events.clear();

    type("\n");
    deliver({first.get(), next.get()});
    EXPECT_FALSE(first->isAttached());
    EXPECT_TRUE(next->isAttached());
    // The first field reports only the end of its editing and the next one only its start;
    // checking by sender keeps the order between the two out of the test.
    EXPECT_EQ(target->codesFrom(first.get()), std::vector<int>{334});
    EXPECT_EQ(target->codesFrom(next.get()), std::vector<int>{333});

    // The chain holds the next field weakly: once it is gone, Enter submits.
    ASSERT_TRUE(first->attachWithIME());
    // The local pointer is the only owner, so the field is destroyed here and getNextEdit() gives
    // null.
    next.reset();
    EXPECT_EQ(first->getNextEdit(), nullptr);
    deliver({first.get()});
    target->events.clear();
    type("\n");
    deliver({first.get()});
    EXPECT_EQ(target->codes(), std::vector<int>{335});

    // setNextEdit(nullptr) restores the plain submission too.
    auto other = single();
    first->setNextEdit(other);
    first->setNextEdit(nullptr);
    target->events.clear();
    type("\n");
    deliver({first.get(), other.get()});
    EXPECT_EQ(target->codes(), std::vector<int>{335});
    // Without detach on submit, Enter leaves the field in editing, ready for more text.
    EXPECT_TRUE(first->isAttached());
}

TEST_F(RichTextEditTest, DetachOnSubmitEndsEditingAfterTheSubmission) {
    auto edit = single(300, true);
    ASSERT_TRUE(edit->attachWithIME());
    deliver({edit.get()});
    target->events.clear();
    // The text before the line break goes in first and the submission follows, so a target reading
    // the field on 335 finds "go".
    type("go\n");
    deliver({edit.get()});
    EXPECT_EQ(edit->getText(), "go");
    // The order is part of the contract: the target learns of the submission before it learns that
    // editing has ended.
    EXPECT_EQ(target->codes(), (std::vector<int>{335, 334}));
    EXPECT_FALSE(edit->isAttached());
    // Nothing takes over from the field, so text typed afterwards has no receiver.
    EXPECT_EQ(ime().getCurrentDelegate(), nullptr);
}

// ---- digit mode --------------------------------------------------------------------------------

TEST_F(RichTextEditTest, DigitFilterKeepsTheDigitsThatEndEachLine) {
    // On each line only the digits after the last other character count, and the lines are then
    // joined. "12a34" loses "12" because of the letter and gives "34"; "12\n34" has no such
    // character and gives "1234"; "12a\n" has nothing after the letter and gives an empty text.
    // Both \r and \n end a line, while a Tab counts as another character.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"12a34", u"34"},  {u"12\n34", u"1234"},   {u"a", u""},     {u"\t", u""},
        {u"7", u"7"},       {u"1\r\n2\r3", u"123"}, {u"12a\n", u""}, {u"", u""},
        {u"4\n\n5", u"45"}, {u"١٢", u""},  // only ASCII digits count
    };
    for (const auto& c : cases) EXPECT_EQ(GUIRichTextEdit::filterDigits(c.first), c.second);
}

TEST_F(RichTextEditTest, DigitModeDropsLettersButStillSubmits) {
    auto edit = single();
    // Mode 1 passes insertions through the digit filter.
    edit->setInputMode(1);
    ASSERT_TRUE(edit->attachWithIME());
    edit->setText("5678");
    // Selects units 1 and 2, the "67" of "5678"; "58" remains with the caret at 1.
    edit->select(1, 3);
    type("a");  // the selection goes, nothing comes in
    EXPECT_EQ(edit->getText(), "58");
    EXPECT_EQ(edit->getCaret(), 1);
    // The filter turns "12ab34" into "34", which goes in at caret 1: "5" + "34" + "8", caret 3.
    paste("12ab34");
    EXPECT_EQ(edit->getText(), "5348");
    EXPECT_EQ(edit->getCaret(), 3);

    deliver({edit.get()});
    target->events.clear();
    type("\t");  // filtered away: no submission
    deliver({edit.get()});
    EXPECT_TRUE(target->codes().empty());
    // Enter still submits in digit mode, whereas Tab, which submits an ordinary single-line field,
    // does not.
    type("\n");
    deliver({edit.get()});
    EXPECT_EQ(target->codes(), std::vector<int>{335});
    EXPECT_EQ(edit->getText(), "5348");
}

// ---- password mode -----------------------------------------------------------------------------

TEST_F(RichTextEditTest, PasswordShowsTheLastCharacterForOneSecond) {
    auto edit = single();
    edit->setPassword(true);
    ASSERT_TRUE(edit->attachWithIME());
    type("a");
    type("b");
    type("c");
    // Only the character typed last is readable; typing the next one masks it at once.
    EXPECT_EQ(label(*edit), "**c");
    // Two steps of 0.5 add up to exactly 1 in floating point, so the first check falls within the
    // reveal time and the second right at its end.
    edit->update(0.5f);
    EXPECT_EQ(label(*edit), "**c");
    edit->update(0.5f);
    EXPECT_EQ(label(*edit), "***");
    EXPECT_FALSE(edit->isRevealing());

    type("d");
    EXPECT_EQ(label(*edit), "***d");
    ime().dispatchDeleteBackward();  // masked at once
    EXPECT_EQ(label(*edit), "***");
    // The mask never touches the content: deleting takes "d" off the real text and "abc" remains.
    EXPECT_EQ(edit->getText(), "abc");

    // Idle, the view shows the mask too.
    edit->detachWithIME();
    // The view has its own text, so the mask has to be applied there as well as on the label.
    EXPECT_EQ(edit->getView()->getText(), "***");
}

TEST_F(RichTextEditTest, PasswordIgnoresArrowsClipboardAndMouseCaret) {
    auto edit = single();
    edit->setPassword(true);
    // Set while idle. The caret checked below is at 6 because editing starts at the end of the
    // text.
    edit->setText("secret");
    // A click still starts editing.
    edit->onWidgetEvent(edit->getInnerFrame().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(edit->isAttached());
    EXPECT_EQ(edit->getCaret(), 6);
    key(kLeft);
    EXPECT_EQ(edit->getCaret(), 6);
    // The selection is forced in directly, past the field's own input handling, to show that even
    // then getSelectedText() gives nothing away.
    edit->select(6, 0);
    EXPECT_EQ(edit->getSelectedText(), "");
    bus(BusEvent::kCopy);
    // Still the empty string written by SetUp, so the copy did not put anything there.
    EXPECT_EQ(Platform::getClipboardText(), "");
    paste("more");
    EXPECT_EQ(edit->getText(), "secret");
    EXPECT_EQ(label(*edit), "******");
    // A point next to the second character: outside password mode a press there would move the
    // caret away from 6.
    const CCPoint p = edit->getLabel()->getCharPosition(1);
    edit->caretTo(6);
    edit->onWidgetEvent(edit->getLabel().get(), 0, GUIWidget::kUiPressed,
                        UiEventPoint{static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), 0.f});
    EXPECT_EQ(edit->getCaret(), 6);

    // A press outside still ends editing; inside it does not.
    auto root = cocos2d::CCNode::create();
    // Inside and outside are decided by position, so the field needs a parent and a place before
    // the presses are sent.
    root->addChild(edit);
    edit->setPosition(0, 0, GUIWidget::kAlignDefault);
    // Mouse events count y from the top of the window and widgets from the bottom, so winHeight -
    // 5 is 5 above the lower edge, within the field's height of 40.
    const int winHeight = static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height);
    bus(BusEvent::kMouseDown, {{"x", 5}, {"y", winHeight - 5}});
    EXPECT_TRUE(edit->isAttached());
    // The same height, but 10 past the field's right edge at 300, so only x makes this press an
    // outside one.
    bus(BusEvent::kMouseDown, {{"x", 310}, {"y", winHeight - 5}});
    EXPECT_FALSE(edit->isAttached());
    root->removeChild(edit, true);
}

TEST_F(RichTextEditTest, OutsidePressKeepsEditingWhenTurnedOff) {
    auto edit = single();
    edit->setDetachOnOutsidePress(false);
    ASSERT_TRUE(edit->attachWithIME());
    // Far outside a 300 by 40 field: with the setting left on, a press like this ends editing.
    bus(BusEvent::kMouseDown, {{"x", 1000}, {"y", 1000}});
    EXPECT_TRUE(edit->isAttached());
}

// ---- idle and editing faces --------------------------------------------------------------------

TEST_F(RichTextEditTest, IdleFieldRendersMarkupAndEditingShowsItRaw) {
    auto edit = multi();
    // The placeholder goes through the same markup as content: the tag vanishes from the words and
    // shows up as a bold font.
    edit->setPlaceholder(u"<b>Введите</b>");
    // The field has two faces, the view for the idle state and the label for editing, and just one
    // of them is visible at a time.
    EXPECT_TRUE(edit->getView()->isVisible());
    EXPECT_FALSE(edit->getLabel()->isVisible());
    EXPECT_EQ(richTextWordsText(*edit->getView()), "Введите");
    auto lines = richTextLines(*edit->getView());
    ASSERT_EQ(lines.size(), 1u);
    auto word = std::dynamic_pointer_cast<GUILabel>(richTextWords(*lines[0]).at(0));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getFontPath(), "static/data/font/normal_bold.fnt");

    ASSERT_TRUE(edit->attachWithIME());
    EXPECT_FALSE(edit->getView()->isVisible());
    EXPECT_TRUE(edit->getLabel()->isVisible());
    // The placeholder is not content, so editing starts from an empty label with the caret at 0.
    EXPECT_EQ(label(*edit), "");
    EXPECT_EQ(edit->getCaret(), 0);

    type("{item 17}");
    EXPECT_EQ(label(*edit), "{item 17}");
    edit->detachWithIME();
    // The view keeps the raw source it was given, even though it draws the markup and not these
    // characters.
    EXPECT_EQ(edit->getView()->getText(), "{item 17}");
    EXPECT_TRUE(edit->getView()->isVisible());

    // Idle, a paste request and typed text change nothing.
    Platform::setClipboardText("x");
    // The clipboard holds "x" by now, so an idle field that reacted to the event would have
    // something to insert.
    bus(BusEvent::kPaste);
    type("y");
    EXPECT_EQ(edit->getText(), "{item 17}");
}

TEST_F(RichTextEditTest, ClickOnTheIdleViewStartsEditingAndAClickWhileEditingRestartsIt) {
    auto edit = multi();
    edit->setText("abc");
    // The click is handed straight to the field's handler; the test after this one goes through
    // real touches.
    edit->onWidgetEvent(edit->getView().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(edit->isAttached());
    deliver({edit.get()});
    EXPECT_EQ(target->codes(), std::vector<int>{333});
    // Attaching again: detached and attached, so 334 then 333.
    edit->attachWithIME();
    deliver({edit.get()});
    EXPECT_EQ(target->codes(), (std::vector<int>{333, 334, 333}));
}

TEST_F(RichTextEditTest, ARealClickOnTheFieldStartsEditing) {
    for (bool singleLine : {true, false}) {
        SCOPED_TRACE(singleLine);
        auto edit = singleLine ? single() : multi(300, 60);
        edit->setText("abc");
        auto root = cocos2d::CCNode::create();
        // The touch has to hit the field by position, which takes a parent node and a placement.
        root->addChild(edit);
        edit->setPosition(0, 0, GUIWidget::kAlignDefault);
        const int winHeight = static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height);
        // Touches count y from the top, so the vertical middle of a field at y = 0 is winHeight
        // minus half its height.
        auto touch =
            std::make_shared<cocos2d::CCTouch>(edit->getWidth() / 2.f, winHeight - edit->getHeight() / 2.f);
        const cocos2d::TouchSet set{touch};
        ASSERT_TRUE(edit->onTouchBegan(set));
        edit->onTouchEnded(set);
        // A touch may land on any of the inner widgets, which queues the click there first. All of
        // them are updated so that it reaches the field, and the field's own 333 reaches the
        // target.
        deliver({edit.get(), edit->getInnerFrame().get(), edit->getView().get(), edit->getLabel().get()});
        EXPECT_TRUE(edit->isAttached());
        EXPECT_EQ(target->codes(), std::vector<int>{333});
        // The second pass uses the same dispatcher and target, so editing is ended and the
        // recorded events are dropped.
        edit->detachWithIME();
        target->events.clear();
        root->removeChild(edit, true);
    }
}

TEST_F(RichTextEditTest, DestroyingAnAttachedFieldLeavesTheDispatcherWithoutADelegate) {
    auto edit = single();
    ASSERT_TRUE(edit->attachWithIME());
    deliver({edit.get()});
    target->events.clear();
    // The only owner lets go, so the field is destroyed while still attached; its destruction has
    // to undo the registration with the dispatcher and the bus.
    edit.reset();
    EXPECT_EQ(ime().getCurrentDelegate(), nullptr);
    // Typed text, deletion, key, paste and press cover the ways in that an attached field reacts
    // to. A registration left behind would call into the destroyed field here.
    type("x");
    ime().dispatchDeleteBackward();
    bus(BusEvent::kKeyDown, {{"keyCode", kLeft}});
    bus(BusEvent::kPaste);
    bus(BusEvent::kMouseDown, {{"x", 1}, {"y", 1}});
    // The target is updated by itself to bring out anything still queued for it, including an
    // end-of-editing event.
    target->update(0.f);
    EXPECT_TRUE(target->events.empty());
}

TEST_F(RichTextEditTest, InvisibleFieldDoesNotAttach) {
    auto edit = single();
    edit->setVisible(false);
    // Attaching reports the refusal by its result, which is why the other tests assert it before
    // they go on typing.
    EXPECT_FALSE(edit->attachWithIME());
    EXPECT_FALSE(edit->isAttached());
}

TEST_F(RichTextEditTest, BackgroundsSwapWithEditing) {
    auto edit = single();
    auto idle = std::make_shared<Tileset>(0);
    auto focus = std::make_shared<Tileset>(0);
    edit->setBackground(idle);
    edit->setFocusBackground(focus);
    // Each background has a fixed decoration slot, 0 for idle and 1 for editing. Both stay in
    // place, and only their visibility changes.
    EXPECT_EQ(edit->getDecoration(0), idle);
    EXPECT_EQ(edit->getDecoration(1), focus);
    EXPECT_TRUE(idle->isVisible());
    EXPECT_FALSE(focus->isVisible());
    ASSERT_TRUE(edit->attachWithIME());
    EXPECT_FALSE(idle->isVisible());
    EXPECT_TRUE(focus->isVisible());
    edit->detachWithIME();
    EXPECT_TRUE(idle->isVisible());
    EXPECT_FALSE(focus->isVisible());
}

TEST_F(RichTextEditTest, PanelStyleShowsThePanelOnlyWhileEditing) {
    auto edit = multi();
    edit->setPassword(true);
    edit->setText("pw");
    edit->applyPanelStyle();
    // The panel is the first decoration of the inner frame, not of the field, so it does not take
    // a background's slot.
    auto panel = edit->getInnerFrame()->getDecoration(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(edit->getView()->getText(), "**");  // never the password itself
    ASSERT_TRUE(edit->attachWithIME());
    EXPECT_TRUE(panel->isVisible());
    edit->detachWithIME();
    EXPECT_FALSE(panel->isVisible());
}

// ---- single-line scrolling ---------------------------------------------------------------------

TEST_F(RichTextEditTest, SingleLineScrollsByHalfAndBackByAWholeInnerWidth) {
    // The field has this padding on each side, so adding it twice leaves exactly 100 inside; the
    // ASSERT below confirms it before the scroll distances are checked.
    const int padding = S(16.f);
    auto edit = single(100 + 2 * padding);
    ASSERT_EQ(edit->getInnerFrame()->getInnerWidth(), 100);
    ASSERT_TRUE(edit->attachWithIME());
    auto labelNode = edit->getLabel();
    EXPECT_EQ(labelNode->getLeft(), padding);

    // Stops at the first shift, so nothing depends on how wide an "m" is in the font; 60 letters
    // are the upper limit.
    int moved = 0;
    for (int i = 0; i < 60 && moved == 0; ++i) {
        const int before = labelNode->getLeft();
        type("m");
        moved = labelNode->getLeft() - before;
    }
    // Half of the inner width of 100, to the left, so the caret has room again for further typing.
    EXPECT_EQ(moved, -50);

    // Left until the caret passes the left bound: back by 100, never past the padding.
    int back = 0;
    for (int i = 0; i < 80 && back == 0; ++i) {
        const int before = labelNode->getLeft();
        key(kLeft);
        back = labelNode->getLeft() - before;
        // The label stands at padding - 50 after the one shift. Going back by 100 would put it at
        // padding + 50, so it is held at the padding and the real movement is 50.
        if (back != 0) EXPECT_EQ(labelNode->getLeft(), std::min(before + 100, padding));
    }
    EXPECT_GT(back, 0);
    // At most 60 letters were typed, so 80 steps are sure to reach the start; the surplus ones
    // must change nothing.
    for (int i = 0; i < 80; ++i) key(kLeft);
    EXPECT_EQ(edit->getCaret(), 0);
    EXPECT_EQ(labelNode->getLeft(), padding);
}

// ---- pixels ------------------------------------------------------------------------------------

// The pixel checks compare two renders of the same label, so the glyphs cancel out.

TEST_F(RichTextEditTest, CaretBlinksInTheLabelColour) {
    auto edit = multi(120, 60);
    ASSERT_TRUE(edit->attachWithIME());
    type("ab");
    auto labelNode = edit->getLabel();
    const auto colour = rgb(Gui::getNamedColor("title"));
    // A row a few pixels above the caret's lower end, so that it crosses the bar.
    const int y = labelNode->getBottom() + static_cast<int>(labelNode->getCursorPoint().y) + 3;
    const int width = 120;

    labelNode->update(0.7f);                    // second half of the second: no caret
    render(*edit->getInnerFrame(), width, 60);  // the first draw loads the glyphs
    render(*edit->getInnerFrame(), width, 60);
    std::vector<std::array<int, 3>> off;
    // The row without a caret is the reference; any pixel that differs later belongs to the caret.
    for (int i = 0; i < width; ++i) off.push_back(at(i, y));
    // 0.7 + 0.4 = 1.1, which wraps to about 0.1 and so falls into the half second in which the
    // caret shows.
    labelNode->update(0.4f);  // past the second: the first half again
    ASSERT_LT(labelNode->getBlinkTime(), 0.5f);
    render(*edit->getInnerFrame(), width, 60);
    std::vector<int> bar;
    for (int i = 0; i < width; ++i)
        if (at(i, y) != off[static_cast<std::size_t>(i)]) bar.push_back(i);
    ASSERT_FALSE(bar.empty());
    EXPECT_LE(bar.back() - bar.front(), 2);  // one bar of two pixels (edges blended)
    int exact = 0;
    // Blended edges miss the exact colour, so a single exact pixel is enough to prove it.
    for (int i : bar) exact += at(i, y) == colour ? 1 : 0;
    EXPECT_GE(exact, 1);
}

TEST_F(RichTextEditTest, SelectionAcrossTwoLinesIsHalfBlue) {
    auto edit = multi(160, 80);
    ASSERT_TRUE(edit->attachWithIME());
    edit->setText("abcdef\nghijkl");
    auto labelNode = edit->getLabel();
    // With the caret hidden, the selection is the only difference between the renders.
    labelNode->update(0.7f);  // the caret is off
    const int width = 160;
    const int bottom = labelNode->getBottom();
    // Set for a moment just to learn the two rows. The first line with its break takes units 0 to
    // 6, so 2 is on the upper line and 10 on the lower one, after "ghi".
    edit->select(2, 10);
    const int topY = bottom + static_cast<int>(labelNode->getCursorPoint().y) + 3;
    const int lowY = bottom + static_cast<int>(labelNode->getSelectionAnchorPoint().y) + 3;
    // y grows upwards, so the upper line has the larger value; equal rows would mean that the
    // selection does not span two lines.
    ASSERT_GT(topY, lowY);

    // Same caret without a selection, to render the plain reference.
    edit->select(2, -1);
    render(*edit->getInnerFrame(), width, 80);  // the first draw loads the glyphs
    render(*edit->getInnerFrame(), width, 80);
    std::vector<std::array<int, 3>> plain;
    for (int y : {topY, lowY})
        for (int i = 0; i < width; ++i) plain.push_back(at(i, y));
    edit->select(2, 10);
    render(*edit->getInnerFrame(), width, 80);
    // Runs on over both rows in the order in which the reference was filled: the upper row first,
    // then the lower.
    std::size_t index = 0;
    int covered[2] = {0, 0};
    for (int row = 0; row < 2; ++row) {
        const int y = row == 0 ? topY : lowY;
        for (int i = 0; i < width; ++i, ++index) {
            const auto before = plain[index];
            const auto after = at(i, y);
            if (after == before) continue;
            ++covered[row];
            // Half blue means the average with (0, 0, 255): a grey of (127, 127, 127) becomes
            // about (63, 63, 191). The tolerance of 2 absorbs rounding.
            EXPECT_NEAR(after[0], before[0] / 2, 2) << row << " " << i;
            EXPECT_NEAR(after[1], before[1] / 2, 2) << row << " " << i;
            EXPECT_NEAR(after[2], (before[2] + 255) / 2, 2) << row << " " << i;
        }
    }
    // Checked for each line, so a highlight that stops at the line break fails.
    EXPECT_GT(covered[0], 5);
    EXPECT_GT(covered[1], 5);
}

// ---- the chat line -----------------------------------------------------------------------------

class ChatLineTest : public RichTextEditTest {
protected:
    std::shared_ptr<GUIRichChatEdit> line(int width = 840, int height = 72) {
        auto edit = GUIRichChatEdit::create(CCSize(static_cast<float>(width), static_cast<float>(height)),
                                            false, RichTextStyle());
        edit->setTarget(target.get(), 0);
        return edit;
    }
    // A bare frame of known width serves as a recipient, so the expected widths can be worked out
    // by hand.
    static std::shared_ptr<GUIFrame> box(int width) { return GUIFrame::create(width, 20); }
};

TEST_F(ChatLineTest, BackspaceInAnEmptyLineTakesOffTheRecipientsLastFirst) {
    auto edit = line();
    auto first = box(50);
    auto second = box(40);
    // The second argument tells whether adding also starts editing; with false the line stays
    // idle.
    edit->addRecipient(first, false);
    edit->addRecipient(second, false);
    EXPECT_FALSE(edit->isAttached());
    ASSERT_TRUE(edit->attachWithIME());
    ime().dispatchDeleteBackward();
    EXPECT_EQ(edit->getRecipients(), std::vector<std::shared_ptr<GUIWidget>>{first});
    ime().dispatchDeleteBackward();
    EXPECT_TRUE(edit->getRecipients().empty());
    EXPECT_EQ(edit->getRecipientList()->getItemCount(), 0);
    // With no text and no recipients left, another Backspace must do nothing.
    ime().dispatchDeleteBackward();
    EXPECT_TRUE(edit->getRecipients().empty());

    // With text, Backspace edits the text and keeps the recipients.
    edit->addRecipient(first, false);
    // Text takes precedence: the recipients come into play only when Backspace finds the text
    // already empty.
    type("x");
    ime().dispatchDeleteBackward();
    EXPECT_EQ(edit->getText(), "");
    EXPECT_EQ(edit->getRecipients().size(), 1u);
}

TEST_F(ChatLineTest, ReservedWidthFollowsTheRecipientsAndPlacesTheText) {
    auto edit = line();
    edit->addToolbar(target.get());
    const int w = edit->getWidth();
    const int t = edit->getToolbar()->getWidth();
    const int f = edit->getFlagFrame()->getWidth();
    auto list = edit->getRecipientList();
    // The list's own paddings are reserved along with the recipients, even when there are none.
    const int paddings = list->getContent()->getPaddingLeft() + list->getContent()->getPaddingRight();

    auto a = box(50);
    edit->addRecipient(a, true);
    EXPECT_TRUE(edit->isAttached());  // the focus flag starts editing
    EXPECT_EQ(edit->getRecipientsWidth(), list->getContentWidth());
    const int reserved = paddings + edit->getRecipientsWidth();
    // The text begins at 10 + reserved + f. Taking off a total of 20 leaves the second 10 as a gap
    // before the toolbar, so the text ends at w - t - 10.
    EXPECT_EQ(edit->getInnerFrame()->getWidth(), w - reserved - f - t - 20);
    EXPECT_EQ(edit->getInnerFrame()->getLeft(), 10 + reserved + f);
    EXPECT_EQ(list->getLeft(), f);

    auto b = box(30);
    edit->addRecipient(b, false);
    const int before = edit->getRecipientsWidth();
    edit->removeRecipient(b);
    // A recipient takes 2 more than its own width: removing the box of 30 gives back 32, and the
    // box of 50 below gives back 52.
    EXPECT_EQ(edit->getRecipientsWidth(), before - 32);
    edit->removeRecipient(b);  // not a recipient any more: nothing changes
    EXPECT_EQ(edit->getRecipientsWidth(), before - 32);
    edit->removeRecipient(a);
    EXPECT_EQ(edit->getRecipientsWidth(), before - 32 - 52);

    edit->clearRecipients();
    EXPECT_EQ(edit->getRecipientsWidth(), 0);
    // Without recipients the text still starts after the margin, the list's paddings and the flag.
    EXPECT_EQ(edit->getInnerFrame()->getLeft(), 10 + paddings + f);
}

TEST_F(ChatLineTest, ManyRecipientsLeaveTheTextItsLeastWidth) {
    auto edit = line(840);
    edit->addToolbar(target.get());
    const int t = edit->getToolbar()->getWidth();
    // Twenty boxes at 50 + 2 each come to 1040, more than the whole line of 840, so the list has
    // to give way.
    for (int i = 0; i < 20; ++i) edit->addRecipient(box(50), false);
    EXPECT_EQ(edit->getInnerFrame()->getWidth(), 60);
    // The 80 is the least text width of 60 plus the two gaps of 10. The text starts at 770 - t and
    // ends at 830 - t, 10 before the toolbar.
    EXPECT_EQ(edit->getInnerFrame()->getLeft(), 10 + (840 - (80 + t)));
    const int f = edit->getFlagFrame()->getWidth();
    // The list gets what is left after text, toolbar and flag, and scrolls to reach the rest.
    EXPECT_EQ(edit->getRecipientList()->getWidth(), 840 - (80 + t) - f);
    EXPECT_EQ(edit->getToolbar()->getX(), 840);
    EXPECT_GT(edit->getRecipientList()->getScrollPosition(), 0);  // scrolled to its end
}

TEST_F(ChatLineTest, LanguageFlagIsTheFileOfItsCode) {
    auto edit = line();
    // None, or a code that would leave the flags folder.
    for (const char* code : {"", "../x", "a/b", "a\\b"}) {
        SCOPED_TRACE(code);
        edit->setLanguageFlag(code);
        // A refused code leaves the frame empty instead of keeping or guessing a picture.
        EXPECT_EQ(edit->getFlagFrame()->getChildCount(), 0);
    }

    edit->setLanguageFlag("ru");
    ASSERT_EQ(edit->getFlagFrame()->getChildCount(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<GUISprite>(edit->getFlagFrame()->getChildAt(0)), nullptr);
    EXPECT_EQ(edit->getRecipientList()->getLeft(), edit->getFlagFrame()->getWidth());

    edit->setFlagVisible(false);
    // Hiding the flag frees its width as well, so the list moves to the left edge.
    EXPECT_EQ(edit->getRecipientList()->getLeft(), 0);
    EXPECT_EQ(edit->getInnerFrame()->getLeft(),
              10 + edit->getRecipientList()->getContent()->getPaddingLeft());
}

TEST_F(ChatLineTest, ToolbarIsBuiltOnceAndItsClicksReachThePanel) {
    auto edit = line();
    edit->setLanguageFlag("");
    edit->addToolbar(target.get());
    auto toolbar = edit->getToolbar();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->getChildCount(), 5);
    // The second call must neither rebuild the buttons nor drop the target given first: the clicks
    // further down still reach it.
    edit->addToolbar(nullptr);
    EXPECT_EQ(edit->getToolbar(), toolbar);
    EXPECT_EQ(toolbar->getChildCount(), 5);

    auto paste = std::dynamic_pointer_cast<GUISpriteButton>(toolbar->getChildAt(0));
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->getPath(), "static/data/gui/clans/copy_clipboard.png");
    EXPECT_EQ(paste->getAltParams().count("text"), 1u);
    EXPECT_EQ(toolbar->getChildAt(1), edit->getLockButton());
    EXPECT_EQ(toolbar->getChildAt(2), edit->getSmilesButton());
    EXPECT_EQ(toolbar->getChildAt(3), edit->getOnlyMyMessagesButton());

    std::vector<std::shared_ptr<GUIWidget>> senders{toolbar->getChildAt(1), toolbar->getChildAt(2),
                                                    toolbar->getChildAt(3), toolbar->getChildAt(4),
                                                    edit->getFlagFrame()};
    // Each click is delivered before the next is posted, so the recorded ids follow the order of
    // the senders.
    for (const auto& sender : senders) {
        sender->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        deliver({sender.get()});
    }
    std::vector<int> ids;
    for (const auto& e : target->events)
        if (e.code == GUIWidget::kUiClicked) ids.push_back(e.id);
    // In order: lock, smiles, only-my-messages, the fifth toolbar button and the flag frame. The
    // paste button, child 0, is not among the senders.
    EXPECT_EQ(ids, (std::vector<int>{-157, -156, -155, -154, -168}));
}

TEST_F(ChatLineTest, PushButtonTakesARealClick) {
    auto button = GUIPushButton::create(kSmilePicture, kSmilePicture, true);
    button->setTarget(target.get(), GUIRichChatEdit::kLockButtonId);
    // The size comes from the picture, and without one the computed centre would fall on the
    // button's corner.
    ASSERT_GT(button->getWidth(), 0);
    auto root = cocos2d::CCNode::create();
    root->addChild(button);
    button->setPosition(10, 10, GUIWidget::kAlignDefault);
    const CCPoint centre =
        root->nodeToWorld(CCPoint(10.f + button->getWidth() / 2.f, 10.f + button->getHeight() / 2.f));
    // The node's world y counts from the bottom and the touch's from the top, hence the
    // subtraction.
    const int winHeight = static_cast<int>(cocos2d::CCDirector::getInstance()->getWinSize().height);
    auto touch = std::make_shared<cocos2d::CCTouch>(centre.x, winHeight - centre.y);
    const cocos2d::TouchSet set{touch};
    ASSERT_TRUE(button->onTouchBegan(set));
    EXPECT_TRUE(button->isDown());  // shown pressed while held
    button->onTouchEnded(set);
    deliver({button.get()});
    std::vector<int> clicks;
    for (const auto& e : target->events)
        if (e.code == GUIWidget::kUiClicked) clicks.push_back(e.id);
    EXPECT_EQ(clicks, std::vector<int>{GUIRichChatEdit::kLockButtonId});
    root->removeChild(button, true);
}

TEST_F(ChatLineTest, PasteButtonStartsEditingAndPastesAtTheEnd) {
    auto edit = line();
    edit->addToolbar(target.get());
    edit->setText("ab");
    Platform::setClipboardText("вставка");
    auto paste = std::dynamic_pointer_cast<GUISpriteButton>(edit->getToolbar()->getChildAt(0));
    ASSERT_NE(paste, nullptr);
    paste->onWidgetEvent(paste.get(), paste->getEventId(), GUIWidget::kUiClicked, UiEventPoint{});
    // The click does its work in two stages: the drain runs the queued call, which starts editing,
    // and the paste itself waits on the bus until the flush. Checking the text before the flush
    // would still find "ab".
    MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(edit->isAttached());
    Model::getInstance()->flush();
    EXPECT_EQ(edit->getText(), "abвставка");
    // 2 units of old text and 7 pasted ones; editing starts with the caret at the end, so the
    // paste goes behind "ab".
    EXPECT_EQ(edit->getCaret(), 9);
}

TEST_F(ChatLineTest, TextChangesWhileEditingPostBusEvent306) {
    auto edit = line();
    BusRecorder recorder({BusEvent::kChatInputChanged});
    // Flushes, counts and empties the recorder, so each call covers only the actions since the one
    // before.
    auto count = [&recorder] {
        Model::getInstance()->flush();
        const std::size_t n = recorder.count(BusEvent::kChatInputChanged);
        recorder.events.clear();
        return n;
    };
    edit->setText("idle");
    EXPECT_EQ(count(), 0u);  // idle change
    ASSERT_TRUE(edit->attachWithIME());
    // At least one event is asked for, not an exact number, since a single action may post
    // several.
    EXPECT_GE(count(), 1u);  // start of editing
    type("a");
    EXPECT_GE(count(), 1u);
    type("\n");  // Enter sends and counts as a change
    EXPECT_GE(count(), 1u);
    ime().dispatchDeleteBackward();
    EXPECT_GE(count(), 1u);
    edit->setText("");
    EXPECT_GE(count(), 1u);
    ime().dispatchDeleteBackward();  // nothing to remove
    ime().dispatchDeleteForward();
    EXPECT_EQ(count(), 0u);
    for (const auto& p : recorder.events) EXPECT_TRUE(p.second.empty());
    edit->detachWithIME();
    EXPECT_EQ(count(), 0u);  // end of editing

    // In password mode neither starting to edit nor typing nor deleting is announced on the bus.
    edit->setPassword(true);
    ASSERT_TRUE(edit->attachWithIME());
    type("x");
    ime().dispatchDeleteBackward();
    EXPECT_EQ(count(), 0u);
}

TEST_F(ChatLineTest, TabSendsLikeEnter) {
    auto edit = line();
    ASSERT_TRUE(edit->attachWithIME());
    deliver({edit.get()});
    target->events.clear();
    // Tab and Enter each give one 335, and neither leaves a character in the line's events.
    type("\t");
    type("\n");
    deliver({edit.get()});
    EXPECT_EQ(target->codes(), (std::vector<int>{335, 335}));
    EXPECT_TRUE(edit->isAttached());  // the chat line keeps editing after sending
}

TEST_F(ChatLineTest, PushButtonImagesFollowPressAndSelection) {
    // The last argument decides whether the button can be selected: with true a selection holds it
    // down, with false setSelected has no visible effect.
    auto toggle = GUIPushButton::create("static/data/gui/chat/buttons/lockButtonUnpressed.png",
                                        "static/data/gui/chat/buttons/lockButtonPressed.png", true);
    EXPECT_FALSE(toggle->isDown());
    toggle->setPressed(true);
    EXPECT_TRUE(toggle->isDown());
    toggle->setSelected(true);
    // Selected before the release, so the press and the selection overlap and only the selection
    // is left holding the button down.
    toggle->setPressed(false);
    EXPECT_TRUE(toggle->isDown());  // selected: stays down after release
    // The normal picture is hidden while the button is down and comes back only when neither press
    // nor selection remains.
    EXPECT_FALSE(toggle->getNormalImage()->isVisible());
    toggle->setSelected(false);
    EXPECT_FALSE(toggle->isDown());
    EXPECT_TRUE(toggle->getNormalImage()->isVisible());

    auto clear = GUIPushButton::create("static/data/gui/chat/buttons/clearButtonUnpressed.png",
                                       "static/data/gui/chat/buttons/clearButtonPressed.png", false);
    clear->setSelected(true);
    EXPECT_FALSE(clear->isDown());
    clear->setSelected(false);
    // Pressing works the same for a button that cannot be selected; it comes up again as soon as
    // it is released.
    clear->setPressed(true);
    EXPECT_TRUE(clear->isDown());
    clear->setPressed(false);
    EXPECT_FALSE(clear->isDown());
}

}  // namespace
}  // namespace qm::test
