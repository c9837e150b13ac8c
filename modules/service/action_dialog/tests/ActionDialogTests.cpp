// The action dialog on the main screen in the world state: the area-link hand-off, the price
// check, the never-show choice (remembered only when applied), the inputs and the question.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/CheckBox.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/service/action_dialog/GUIActionDialog.h"
#include "protocol/events/NotificationEvents.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// Drives the main screen's own dialog through the event bus and reads the outcome from the
// inherited lists of sent commands and shown alerts.
class ActionDialogTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        // Delivers the events queued by the state changes before the dialog is fetched and the
        // lists are cleared, so that start-up traffic is not counted in a test.
        flush();
        dialog = gui->getActionDialog();
        ASSERT_TRUE(dialog);
        sent.clear();
        alerts.clear();
    }
    void TearDown() override {
        // Drops the test's reference first, so that it does not keep the dialog alive through the
        // teardown of the main screen.
        dialog.reset();
        gui->setState(MainGUI::kStateTornDown);
        UserModelFixture::TearDown();
    }
    /// Bus event 157 with the dialog record of those members.
    void ask(std::initializer_list<std::pair<std::string, Amf>> members) {
        Amf record = object(members);
        // Tests that do not care about the token get "t1"; one that passes its own keeps it.
        if (!record.hasKey("token")) record["token"] = "t1";
        // post() queues the event and flush() delivers it, so expectations can follow ask()
        // directly.
        Model::getInstance()->post(BusEvent::kActionDialog, {{"data", ActionDialog(record)}});
        flush();
    }
    void click(const std::shared_ptr<GUIWidget>& button) {
        // A fatal assertion leaves just this helper, not the calling test, but it keeps a null
        // button from being clicked.
        ASSERT_TRUE(button);
        dialog->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    // Filters by command name, because the list can hold other commands too.
    std::vector<Amf> actions() const {
        std::vector<Amf> out;
        for (const Amf& command : sent)
            if (command.get("cmd").toString() == "processAction") out.push_back(command);
        return out;
    }
    std::shared_ptr<GUIActionDialog> dialog;
};

// The missing Apply button shows that setup() returned before it built anything, and the price in
// the client data is not looked at.
TEST_F(ActionDialogTest, AreaLinkConfirmationLeavesTheWindowAlone) {
    ask({{"title", "вопрос"}, {"confirmationId", 5}, {"clientData", "money:1"}});
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(dialog->getApplyButton());
    EXPECT_TRUE(actions().empty());
}

// Runs each price through a real click on Apply and expects either one command or one alert, never
// both.
TEST_F(ActionDialogTest, PriceCheckByRealThenMoney) {
    struct Case {
        const char* clientData;
        int real;
        int money;
        bool sent;
    };
    // Row one has 1000 money but 99 real against a price of 100 real, so it is refused: money does
    // not stand in for real. An empty "real:" falls through to 50 money, where 49 fails and 50
    // passes. "real:abc" reads as 0, which a balance of 0 covers, and "itemTplId:3" names no
    // price.
    const Case cases[] = {
        {"real:100,money:50", 99, 1000, false}, {"real:100,money:50", 100, 0, true},
        {"money:50", 1000, 49, false},          {"money:50", 0, 50, true},
        {"real:,money:50", 1000, 49, false},    {"real:,money:50", 0, 50, true},
        {"real:abc", 0, 0, true},               {"itemTplId:3", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clientData) + " real " + std::to_string(c.real) + " money " +
                     std::to_string(c.money));
        // The cases share one fixture, so the lists are emptied for each.
        sent.clear();
        alerts.clear();
        data().m_real = c.real;
        data().m_money = c.money;
        ask({{"title", "купить?"}, {"clientData", c.clientData}});
        ASSERT_TRUE(dialog->isOpen());
        click(dialog->getApplyButton());
        // The window closes after Apply even when the price check refused the action.
        EXPECT_FALSE(dialog->isOpen());
        EXPECT_EQ(actions().size(), c.sent ? 1u : 0u);
        ASSERT_EQ(alerts.size(), c.sent ? 0u : 1u);
        if (!c.sent) {
            EXPECT_EQ(alerts[0].title, "Сражение");
            ASSERT_EQ(alerts[0].buttons.size(), 2u);
            EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
            EXPECT_EQ(alerts[0].buttons.front().tag, -255);
            EXPECT_EQ(alerts[0].buttons.back().text, "Банк");
            // Pins the number behind MainGUI::kOpenBankTag, which apply() gives to this button.
            EXPECT_EQ(alerts[0].buttons.back().tag, -63);
        }
    }
}

// Walks one item's action through Cancel, the close control and Apply, and then sends it again to
// see the window skipped.
TEST_F(ActionDialogTest, NeverShowIsRememberedOnlyWhenApplied) {
    data().m_money = 1000;
    // Holds both marks that bring up the box, and a price of 50 for the balance check at the end.
    const char* const data = "neverShow,itemTplId:7,money:50";
    // Without "itemTplId" there is no item to remember, so the row of the box stays hidden.
    ask({{"title", "использовать?"}, {"clientData", "neverShow,money:50"}});
    EXPECT_FALSE(dialog->getNeverShowCheckBox());
    EXPECT_FALSE(dialog->getCheckRow()->isVisible());
    click(dialog->getCancelButton());

    ask({{"title", "использовать?"}, {"clientData", data}});
    ASSERT_TRUE(dialog->getNeverShowCheckBox());
    EXPECT_FALSE(dialog->getNeverShowCheckBox()->isChecked());
    dialog->getNeverShowCheckBox()->setChecked(true);
    click(dialog->getCancelButton());
    EXPECT_TRUE(actions().empty());
    EXPECT_TRUE(dialog->getSuppressedActions().empty());

    // Refused with the tick: asked again; the close control forgets the tick as well.
    ask({{"title", "использовать?"}, {"clientData", data}});
    ASSERT_TRUE(dialog->isOpen());
    dialog->getNeverShowCheckBox()->setChecked(true);
    // Closes without a button click, so m_applied is still false when onClose() looks at the tick.
    dialog->close();
    EXPECT_TRUE(dialog->getSuppressedActions().empty());

    ask({{"title", "использовать?"}, {"clientData", data}, {"params", object({{"nick", true}})}});
    ASSERT_TRUE(dialog->isOpen());
    dialog->getNeverShowCheckBox()->setChecked(true);
    click(dialog->getApplyButton());
    ASSERT_EQ(actions().size(), 1u);

    // Applied with the tick: the next one goes at once, without inputs, still price-checked.
    sent.clear();
    // The new token proves that this request is sent and not the remembered one. The name and
    // player it asks for are left out, because the dialog applies before building their widgets.
    ask({{"title", "использовать?"}, {"token", "t2"}, {"clientData", data}, {"params", object({{"nick", true}})},
         {"confirmTo", object({{"nick", "Петя"}, {"level", 3}})}});
    EXPECT_FALSE(dialog->isOpen());
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].get("token").toString(), "t2");
    EXPECT_FALSE(actions()[0].hasKey("params"));
    EXPECT_FALSE(actions()[0].hasKey("confirmTo"));

    sent.clear();
    // The local constant "data" hides the fixture's data(), hence this->. A balance of 10 against
    // 50 raises the alert although the action is suppressed.
    this->data().m_money = 10;
    ask({{"title", "использовать?"}, {"clientData", data}});
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(alerts.size(), 1u);
}

// Covers the name field and the concerned player in three requests: a field left empty, both
// filled, and neither.
TEST_F(ActionDialogTest, InputsAndConcernedPlayer) {
    ask({{"title", "вызвать?"}, {"clientData", ""}, {"params", object({{"nick", false}})}});
    ASSERT_TRUE(dialog->getNickEdit());
    EXPECT_TRUE(dialog->getNickRow()->isVisible());
    click(dialog->getApplyButton());
    ASSERT_EQ(actions().size(), 1u);
    // An untouched field is still sent, as an empty string under its key.
    EXPECT_EQ(actions()[0].get("params").get("nick").toString(), "");
    EXPECT_FALSE(actions()[0].hasKey("confirmTo"));

    sent.clear();
    ask({{"title", "вызвать?"},
         {"params", object({{"nick", true}})},
         {"confirmTo", object({{"nick", "Петя"}, {"kind", 2}, {"level", 9}, {"rank", 1}, {"rank2", 4}})}});
    ASSERT_TRUE(dialog->getConfirmUser());
    // Text that looks like markup has to reach the server exactly as typed.
    dialog->getNickEdit()->setText("<b>Вася</b>");
    click(dialog->getApplyButton());
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].get("params").get("nick").toString(), "<b>Вася</b>");
    const Amf to = actions()[0].get("confirmTo");
    EXPECT_EQ(to.get("nick").toString(), "Петя");
    EXPECT_EQ(to.get("level").toInt(), 9);
    EXPECT_EQ(to.get("rank2").toInt(), 4);

    sent.clear();
    // A level without a nick does not make a player, so neither the widget nor "confirmTo"
    // appears.
    ask({{"title", "вызвать?"}, {"confirmTo", object({{"level", 9}})}});
    EXPECT_FALSE(dialog->getConfirmUser());
    EXPECT_FALSE(dialog->getNickEdit());
    EXPECT_FALSE(dialog->getNickRow()->isVisible());
    click(dialog->getApplyButton());
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_FALSE(actions()[0].hasKey("confirmTo"));
    EXPECT_FALSE(actions()[0].hasKey("params"));
}

TEST_F(ActionDialogTest, QuestionAndLayout) {
    ask({{"title", "  проверка связи  "}});
    EXPECT_EQ(dialog->getQuestion(), "Проверка связи");
    EXPECT_EQ(dialog->getName(), "actionDialog");
    // 800 design units at least, and never narrower than 1.7 times the window's height.
    EXPECT_GE(dialog->getContent()->getWidth(), Gui::Units::S(800.f));
    ask({{"title", "ещё раз"}});
    EXPECT_GE(dialog->getContent()->getWidth(), static_cast<int>(1.7 * dialog->getHeight()) - 2);
    EXPECT_TRUE(dialog->isOpen());
    // A new request rebuilds the buttons from scratch.
    const auto apply = dialog->getApplyButton();
    ask({{"title", "ещё"}});
    // The test still holds the old button, so the new one cannot be allocated at the same address
    // and the comparison means something.
    EXPECT_NE(dialog->getApplyButton(), apply);
    // Two and not four or six: reset() empties the bar before each rebuild.
    EXPECT_EQ(dialog->getButtonBar()->getChildren().size(), 2u);
}

}  // namespace
}  // namespace qm::test
