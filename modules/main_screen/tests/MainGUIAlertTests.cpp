// The alert window as the main screen shows it: the screened texts, blocking alerts, the close
// button and its callback, the button kinds, the layout and the pixels.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "tests/support/MainThreadPump.h"
#include "world/World.h"

namespace {

using Gui::Units::S;
using qm::test::drainMainThread;

// Gives each test a new main screen in the created state, registered in the World singleton. A
// test calls show() to raise an alert through the screen and click() to press something in it,
// then reads the outcome from alert(). Settings and CrossShard are shared by the whole process, so
// set-up puts both back to their defaults.
class MainGUIAlert : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    void SetUp() override {
        auto director = cocos2d::CCDirector::getInstance();
        // The fixed size matters to the layout test, which expects the alert's centre at half of
        // it: 560, 360.
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        director->setOrientation(0);
        resetScreenScaleFactor();  // the scale of this window, not of an earlier test's
        World::getInstance()->setSettings(Settings());
        CrossShard::getInstance()->reset();
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        gui->setState(MainGUI::kStateCreated);
        drainMainThread();
    }
    void TearDown() override {
        // Queued work runs while the screen still exists and the World still returns it.
        drainMainThread();
        gui->setState(MainGUI::kStateTornDown);
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        // Flushed once the screen has gone, so that no event of this test waits on the bus for the
        // next test's screen.
        Model::getInstance()->flush();
        CrossShard::getInstance()->reset();
    }

    // Asked from the screen at each use. It can be null before the first show, which the tests
    // check where it matters.
    std::shared_ptr<GUIAlert> alert() { return gui->getAlert(); }

    // The title is the same for all alerts shown here, so a different one, such as "Информация",
    // proves that the screen put its own text in place of the caller's.
    void show(const std::string& text, std::list<GUIAlertButtonWithTag> buttons = {}, bool blocking = false,
              bool closeOnButton = true, std::function<void()> onClose = nullptr) {
        gui->showAlert("Заголовок", text, buttons, blocking, closeOnButton, std::move(onClose));
    }

    /// A real click: the entry posts it, the alert passes it on, the main screen acts.
    void click(const std::shared_ptr<GUIWidget>& widget) {
        widget->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
        // The chain is held first: the click may close the alert and drop its panels.
        std::vector<std::shared_ptr<GUIWidget>> chain;
        // Runs from the clicked widget up to its outermost frame, children first.
        for (GUIWidget* w = widget.get(); w; w = w->getParentFrame()) chain.push_back(w->getSharedPtr());
        // Posted events are handled in update, and handling one can post the next to a parent, so
        // several rounds are needed to bring a click all the way up. The zero step lets no time
        // pass.
        for (int i = 0; i < 4; ++i)
            for (const auto& w : chain) w->update(0.f);
    }
    /// The plain button inside an entry (a callback entry holds its button).
    static std::shared_ptr<GUIWidget> buttonOf(const std::shared_ptr<GUIWidget>& entry) {
        if (dynamic_cast<GUIFrameButton*>(entry.get())) return entry;
        auto* frame = dynamic_cast<GUIFrame*>(entry.get());
        // Only direct children are looked at. An entry with no frame button among them, such as a
        // check box, is returned as it is.
        for (const auto& child : frame->getChildren())
            if (dynamic_cast<GUIFrameButton*>(child.get())) return child;
        return entry;
    }

    std::shared_ptr<MainGUI> gui;
};

// Some server texts never reach the player as they are: two kinds are dropped and one is turned
// into a reconnect alert. The first alert stays open as the witness, since its unchanged text
// shows that a dropped one left it alone.
TEST_F(MainGUIAlert, ScreensServerErrorTexts) {
    show("Первое");
    ASSERT_TRUE(alert());
    ASSERT_TRUE(alert()->isOpen());

    show("Request error: timeout");
    EXPECT_TRUE(alert()->isOpen());
    EXPECT_EQ(alert()->getText(), "Первое");
    show("x Undefined error message");
    EXPECT_EQ(alert()->getText(), "Первое");

    // Asks for a non-blocking alert that stays open on its button. The checks below expect both
    // flags true, because the reconnect alert overrides what the caller passed.
    show("Server: Unhandled request 12", {}, false, false);
    EXPECT_EQ(alert()->getTitle(), "Информация");
    EXPECT_EQ(alert()->getText(),
              "Ошибка авторизации пользователя, необходимо восстановить соединение. Нажмите восстановить.");
    ASSERT_EQ(alert()->getButtons().size(), 1u);
    EXPECT_EQ(alert()->getButtons().front().text, "Восстановить");
    EXPECT_EQ(alert()->getButtons().front().style, "Green");
    EXPECT_EQ(alert()->getButtons().front().tag, GUIAlert::kReconnectTag);
    EXPECT_TRUE(alert()->isBlocking());
    EXPECT_TRUE(alert()->isCloseOnButton());
    EXPECT_FALSE(alert()->isCloseButtonVisible());

    // Blocking: a new alert is dropped.
    show("Другое");
    EXPECT_EQ(alert()->getTitle(), "Информация");

    // Its button reaches the main screen with -66, and the alert closes.
    click(buttonOf(alert()->getEntries().front()));
    EXPECT_FALSE(alert()->isOpen());
    // The same call was dropped while the blocking alert was open. Now that it is closed, the text
    // gets through.
    show("Другое");
    EXPECT_TRUE(alert()->isOpen());
    EXPECT_EQ(alert()->getText(), "Другое");
}

// The close button is missing in one row only: a blocking alert with a button and no callback.
// With no buttons it must stay, or a blocking alert could not be dismissed at all.
TEST_F(MainGUIAlert, CloseButtonAndBlockingRules) {
    const struct {
        const char* what;
        bool blocking;
        int buttons;
        bool callback;
        bool closeButton;
    } cases[] = {
        {"blocking, a button, no callback", true, 1, false, false},
        {"blocking, a button, a callback", true, 1, true, true},
        {"blocking, no buttons", true, 0, false, true},
        {"not blocking", false, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A blocking alert left by the previous row would drop this row's alert. In the first row
        // there is no alert yet, hence the null check.
        if (alert() && alert()->isOpen()) alert()->close();
        std::list<GUIAlertButtonWithTag> buttons;
        for (int i = 0; i < c.buttons; ++i) buttons.emplace_back(nullptr, "Да", "Green", 5);
        // An empty std::function means no callback, while the lambda that does nothing still
        // counts as one.
        show("Текст", buttons, c.blocking, true, c.callback ? [] {} : std::function<void()>());
        EXPECT_EQ(alert()->isCloseButtonVisible(), c.closeButton);
        // A second alert probes the blocking flag: it replaces the text of a non-blocking alert
        // and is dropped by a blocking one.
        show("Второй");
        EXPECT_EQ(alert()->getText(), c.blocking ? "Текст" : "Второй");
    }
}

TEST_F(MainGUIAlert, TheCloseCallbackRunsOnlyThroughTheCloseButton) {
    int runs = 0;
    auto count = [&runs] { ++runs; };

    // A button closes the alert: the callback is dropped.
    show("a", {GUIAlertButtonWithTag(nullptr, "Ок", "Green", 0)}, false, true, count);
    click(buttonOf(alert()->getEntries().front()));
    EXPECT_FALSE(alert()->isOpen());
    // A new alert replaces this one silently.
    show("b", {}, false, true, count);
    show("c");
    // The close callback is posted, not called directly, so a count of zero means something only
    // after a drain.
    drainMainThread();
    EXPECT_EQ(runs, 0);

    // The close button: posted, run once at the next drain.
    show("d", {}, false, true, count);
    auto closeButton = alert()->getCloseButton();
    ASSERT_TRUE(closeButton);
    click(closeButton);
    EXPECT_FALSE(alert()->isOpen());
    EXPECT_EQ(runs, 0);
    drainMainThread();
    EXPECT_EQ(runs, 1);
    // A second drain shows that the callback was queued once and is not run again.
    drainMainThread();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainGUIAlert, CallbackButtonsCloseByTheirFlagOrTheAlertDefault) {
    const struct {
        const char* what;
        // The low byte says whether the button has a flag of its own, the next byte is its value:
        // 1 is present and false, 0x101 present and true, 0 absent. In the first two rows the
        // alert's default is the opposite of the flag, so the result shows that the flag wins.
        int second;  // the record's fifth constructor argument
        bool closeOnButton;
        bool staysOpen;
    } cases[] = {
        {"flag present and false (the version check's button)", 1, true, true},
        {"flag present and true", 0x101, false, false},
        {"no flag, the alert closes on buttons", 0, true, false},
        {"no flag, the alert keeps open", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        show("Текст", {GUIAlertButtonWithTag([&runs] { ++runs; }, "Обновить", "Green", 7, c.second)}, false,
             c.closeOnButton);
        click(buttonOf(alert()->getEntries().front()));
        // No drain is needed here: a button's callback runs during the click, unlike the close
        // callback.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(alert()->isOpen(), c.staysOpen);
    }
}

TEST_F(MainGUIAlert, ACheckBoxEntryReportsItsStateAndNeverCloses) {
    std::vector<bool> states;
    show("Текст", {GUIAlertButtonWithTag::makeToggle([&states](bool on) { states.push_back(on); },
                                                     "Не показывать", true)});
    auto* box = dynamic_cast<Gui::Default::CheckBox*>(alert()->getEntries().front().get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // Building the box with its initial state reports nothing; only a change does.
    EXPECT_TRUE(states.empty());
    // The entry is itself the check box, so it is clicked without buttonOf. The box started
    // checked, so the first report is false.
    click(alert()->getEntries().front());
    EXPECT_EQ(states, std::vector<bool>{false});
    EXPECT_TRUE(alert()->isOpen());
    // Pressing through the alert toggles the box in the same way, back to checked, and leaves the
    // alert open too.
    alert()->pressButton(0);
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(alert()->isOpen());
}

TEST_F(MainGUIAlert, LayoutTextAreaWideningAndCentre) {
    show("Коротко", {GUIAlertButtonWithTag(nullptr, "Ок", "Green", 0)});
    ASSERT_TRUE(alert()->getTextPanel());
    EXPECT_EQ(alert()->getTextPanel()->getHeight(), S(400.f));
    EXPECT_EQ(alert()->getWidth(), S(720.f));
    const cocos2d::CCPoint origin = alert()->getPosition();
    // Half of the 1120 by 720 window, with one pixel allowed for rounding.
    EXPECT_NEAR(origin.x + alert()->getWidth() / 2.f, 560.f, 1.f);
    EXPECT_NEAR(origin.y + alert()->getHeight() / 2.f, 360.f, 1.f);

    // Four buttons of at least s(200) do not fit: the alert widens once.
    std::list<GUIAlertButtonWithTag> row;
    for (int i = 0; i < 4; ++i) row.emplace_back(nullptr, "Кнопка", "Green", i);
    show("Широко", row);
    // Four buttons of S(200) need S(800) before any gaps, more than the normal S(720).
    const int wide = alert()->getWidth();
    EXPECT_GT(wide, S(720.f));
    EXPECT_GE(alert()->getInnerWidth(), alert()->getButtonPanel()->getWidth());

    show("Снова", {GUIAlertButtonWithTag(nullptr, "Ок", "Green", 0)});
    // The widening belongs to one alert: the next one with a short row is back at the normal
    // width.
    EXPECT_EQ(alert()->getWidth(), S(720.f));
    show("Пусто", {});
    // An empty text gets no text panel, and the panel of an earlier alert must not linger.
    show("", {GUIAlertButtonWithTag(nullptr, "Ок", "Green", 0)});
    EXPECT_FALSE(alert()->getTextPanel());
}

}  // namespace
