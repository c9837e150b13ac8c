/*
 * Drives the main screen's question, text input and info windows from opening to closing. Each
 * test opens a window through the main screen, finds its buttons in the content frame, posts a
 * click and runs the updates that deliver it and close the window. The windows are reused between
 * openings, so the tests also check that one use leaves nothing behind for the next. Callbacks
 * append to a local log, whose order shows what was answered and what was dismissed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "tests/support/world/MainScreenToolkitTest.h"

using qm::test::rgb;
using qm::test::MainScreenToolkitTest;

namespace {

class MessageWindowTest : public MainScreenToolkitTest {
protected:
    /// The two buttons of a window's button row (the content frame's first child).
    static std::vector<std::shared_ptr<GUIWidget>> buttons(GUIFrame& content) {
        // If the first child is not a frame the list comes back empty, so a size check in the test
        // reports it instead of a null pointer being followed.
        auto row = std::dynamic_pointer_cast<GUIFrame>(content.getChildAt(0));
        return row ? row->getChildren() : std::vector<std::shared_ptr<GUIWidget>>{};
    }
    /// A click on the button, delivered, and the window's close run.
    void click(const std::shared_ptr<GUIWidget>& button, GUIWidget& window) {
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        // The button is updated first to send the click, then the window, then the main screen, so
        // one call carries the click through to the closed window.
        updateAll({button.get(), &window, gui.get()});
    }
};

TEST_F(MessageWindowTest, QuestionWindowClosesOnEitherButtonWithoutCallbacks) {
    // Pass 0 clicks yes and pass 1 clicks no, each with fresh parameters and neither callback set:
    // an unset callback must still let the window close.
    for (int which = 0; which < 2; ++which) {
        Gui::Message::MessageParams params;
        params.yesCaption = "Да";
        // The long caption needs far more room than the short one, which makes the equal width
        // check below meaningful: both buttons share one width.
        params.noCaption = "Нет, ни в коем случае, никогда";
        gui->showMessage(params);
        auto window = gui->getMessageWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isOpen());
        // Centred on the screen, as every message window opens.
        const cocos2d::CCRect box = window->getBoundingBox();
        EXPECT_NEAR(box.y + box.height / 2, gui->getHeight() / 2.f, 1.f);
        EXPECT_GT(box.height, 0.f);
        EXPECT_EQ(window->getX(), 560);
        // No title was given, so the window shows its default one.
        EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ИНФОРМАЦИЯ");
        EXPECT_FALSE(window->isCloseButtonVisible());
        EXPECT_EQ(window->getContentFrame()->getChildCount(), 1);  // no content: the buttons only
        auto both = buttons(*window->getContentFrame());
        ASSERT_EQ(both.size(), 2u);
        EXPECT_EQ(both[0]->getWidth(), both[1]->getWidth());
        EXPECT_GE(both[0]->getWidth(), S(200.f));
        click(both[static_cast<std::size_t>(which)], *window);
        EXPECT_FALSE(window->isOpen());
    }
}

TEST_F(MessageWindowTest, QuestionWindowRunsTheAnswerAndShowsTheContentAboveTheButtons) {
    std::vector<std::string> answers;
    Gui::Message::MessageParams params;
    // With content present the frame has two children. The button row stays at index 0, which
    // buttons() relies on, and the content is at index 1.
    params.content = GUILabel::create("Продать?", "static/data/font/normal.fnt", 0, 0, false);
    params.onYes = [&answers] { answers.push_back("yes"); };
    params.onNo = [&answers] { answers.push_back("no"); };
    gui->showMessage(params);
    auto window = gui->getMessageWindow();
    auto content = window->getContentFrame();
    ASSERT_EQ(content->getChildCount(), 2);
    // The content's lower edge lies above the row's upper edge, with one unit allowed for
    // rounding.
    EXPECT_GT(content->getChildAt(1)->getBottom(), content->getChildAt(0)->getTop() - 1);
    click(buttons(*content)[1], *window);
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    gui->showMessage(params);
    EXPECT_EQ(gui->getMessageWindow(), window);  // reused
    click(buttons(*window->getContentFrame())[0], *window);
    EXPECT_EQ(answers, (std::vector<std::string>{"no", "yes"}));
}

TEST_F(MessageWindowTest, InputWindowAnswersInUtf8AndReportsDismissal) {
    std::vector<std::string> log;
    Gui::Message::EditTextParams params;
    // Only the dismissal callback is set at first; onOk is added further down, so the first click
    // on ok has nothing to answer to.
    params.onDismiss = [&log] { log.push_back("dismiss"); };
    gui->openEditTextWindow(params);
    auto window = gui->getEditTextWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "ЗАГОЛОВОК");
    EXPECT_EQ(window->getX(), 560);
    EXPECT_EQ(window->getY(), 540);
    auto both = buttons(*window->getContentFrame());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->getWidth(), both[1]->getWidth());
    EXPECT_GE(both[0]->getWidth(), S(100.f));
    // ok without an on-ok: closed, not answered, so dismissed
    click(both[0], *window);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(log, std::vector<std::string>{"dismiss"});

    params.onOk = [&log](const std::string& text) { log.push_back("ok " + text); };
    gui->openEditTextWindow(params);
    // The field holds UTF-16 while the callback receives UTF-8. The log gains a single entry,
    // because an answered window does not report a dismissal as well.
    window->getInput()->setWideText(u"Привет");
    click(buttons(*window->getContentFrame())[0], *window);
    EXPECT_EQ(log, (std::vector<std::string>{"dismiss", "ok Привет"}));

    // The window is reused: an answered use does not silence the next one's dismissal.
    gui->openEditTextWindow(params);
    EXPECT_FALSE(window->isAnswered());
    click(std::shared_ptr<GUIWidget>(window->getCloseButton()), *window);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"dismiss", "ok Привет", "dismiss"}));

    // Typed text arrives through the IME dispatcher.
    gui->openEditTextWindow(params);
    auto input = window->getInput();
    input->setWideText(u"");
    // The dispatcher hands typed text to the attached field, so attaching has to come before the
    // insert.
    ASSERT_TRUE(input->attachWithIME());
    const std::string typed = "Ёж";
    // The length is in bytes, not letters: the two Cyrillic letters take four bytes in UTF-8 and
    // become two UTF-16 units in the field.
    cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText(typed.data(), static_cast<int>(typed.size()));
    EXPECT_EQ(input->getWideText(), u"Ёж");
    click(buttons(*window->getContentFrame())[0], *window);
    EXPECT_EQ(log.back(), "ok Ёж");
    // The dispatcher is shared by the whole process, so the field is detached before the test
    // ends.
    input->detachWithIME();
}

TEST_F(MessageWindowTest, InfoWindowShowsTheWrappedTextCentred) {
    std::string text;
    // Sixty words of five letters and a space make 360 characters, far too many for one line of
    // the allowed width.
    for (int i = 0; i < 60; ++i) text += "слово ";
    gui->showInfoMessage("Заголовок", text);
    auto window = gui->getInfoWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isOpen());
    auto label = std::dynamic_pointer_cast<GUILabel>(window->getContentFrame()->getChildAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->getWidth(), S(700.f) + 1);
    // Being taller than two single-line labels proves that the text was wrapped, not cut off or
    // squeezed into one line.
    EXPECT_GT(label->getHeight(),
              2 * GUILabel::create("слово", Gui::getNormalFontPath(), 0, 0, false)->getHeight());
    EXPECT_EQ(rgb(label->getColor()), rgb(Gui::getNamedColor("standart")));
    // The centre is computed from the edges and may be one unit off, because halving an odd size
    // rounds down.
    EXPECT_NEAR(window->getLeft() + window->getWidth() / 2, 560, 1);
    EXPECT_NEAR(window->getBottom() + window->getHeight() / 2, 360, 1);
}

}  // namespace
