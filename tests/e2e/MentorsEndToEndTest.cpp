// The mentors and the support form against the double. As a mentor (--mentor): a player's
// question is listed, copied, answered with a prepared answer, a player is invited, joins and is
// removed. As a plain player: the question to the mentors, and the bug report from the settings
// window stored by the double's support endpoint without the session's secrets; with a failing
// endpoint (--support_status=500) the report ends in "Внимание" and the message stays.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUIWindow2.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/mentors/GUIMentors.h"
#include "modules/mentors/GUIMentorsListPage.h"
#include "modules/mentors/GUIMentorsSupport.h"
#include "modules/mentors/GUIMentorsTicketsPage.h"
#include "modules/service/bug_report/GUIBugReport.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace mentors_e2e {
namespace {

namespace dc = qm::devcontent;
// The nick is both passed to the double as `--mentor=` and entered by the test, so the two uses
// have to stay the same string for the player to be a mentor.
const std::string kMentor = "Наставник";
const std::string kPlayer = "Вопрошатель";
// Also searched for in the bytes of the stored bug report, so it has to be a text that a report
// could not contain by chance.
const std::string kPassword = "secret-pass-57";

// Shared steps for the mentor and the player tests. Commands are judged from the double's log
// lines and messages from the recorded alerts; the helpers only run frames and read those two
// records.
class MentorsEndToEndBase : public EndToEndOnLocation {
protected:
    explicit MentorsEndToEndBase(const char* title) : EndToEndOnLocation(title, "mentors_") {
        stepsLimit = std::chrono::seconds(30);
    }
    // Posts the click to the widget itself, past the touch routing, so it says nothing about
    // whether the button can be reached on the screen. The two frames let the posted event be
    // handled. A null button ends only this helper, not the calling test.
    void press(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint());
        for (int i = 0; i < 2; ++i) step();
    }
    // A fixed ten frames for windows and pages to take their state. It waits for no condition, so
    // anything that depends on a server answer needs `stepsUntil` instead.
    void settle() {
        for (int i = 0; i < 10; ++i) step();
    }
    // Counts the log lines of one command that were answered with " ok". The space after the name
    // keeps a longer command name with the same beginning out of the count; refused calls are left
    // out as well.
    std::size_t accepted(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& line : commandsWith("cmd " + name + " "))
            if (line.find(" ok") != std::string::npos) ++n;
        return n;
    }
    // Compares the whole "title: text" string and looks through all alerts recorded so far, so an
    // equal alert from an earlier step also satisfies it. Where that matters, the tests compare
    // `alerts.size()` with a count taken before.
    bool alerted(const std::string& text) const {
        for (const std::string& a : alerts)
            if (a == text) return true;
        return false;
    }
    // Signs a new player up and returns once the start area is shown and ten more frames have run.
    // Callers look at the user's data and open windows right after it.
    void enterOnLocation(const std::string& email, const std::string& nick) {
        enterAsNewPlayer(email, kPassword, nick);
        ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
        settle();
    }
};

// ---- as a mentor --------------------------------------------------------------------------------

class MentorsAsMentorEndToEnd : public MentorsEndToEndBase {
protected:
    MentorsAsMentorEndToEnd() : MentorsEndToEndBase("mentors") {}
    // Names the mentor by nick before any player exists; the account is created later by
    // `enterOnLocation` with the same nick.
    std::vector<std::string> extraServerArguments() const override { return {"--mentor=" + kMentor}; }
    std::shared_ptr<GUIMentors> mentors() const { return window<GUIMentors>("mentors"); }
    // Finds a tab by its page class rather than by its position, so the order of the tabs may
    // change. Gives null while the window or its sheet is missing, or when no page has the class.
    template <class Page>
    std::shared_ptr<Page> page() const {
        auto w = mentors();
        if (!w || !w->getSheet()) return nullptr;
        for (int i = 0; i < w->getSheet()->getPageCount(); ++i)
            if (auto p = std::dynamic_pointer_cast<Page>(w->getSheet()->getPage(i))) return p;
        return nullptr;
    }
    // The window has to be present already: `mentors()` is dereferenced without a check here, only
    // the page is tested.
    void select(const std::shared_ptr<GUIPropertyPage>& p) {
        ASSERT_TRUE(p);
        mentors()->getSheet()->selectPage(p);
        settle();
    }
    /// Clicks on the chat panel's "MTR" through the world's touch routing, once the panel draws
    /// it; the mentors' window is left open.
    void clickMentorsButton() {
        using ServiceButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame;
        std::shared_ptr<ServiceButton> mtr;
        // Return without a text field opens the chat.
        Model::getInstance()->dispatch(BusEvent::kEnterPressed, EventParams());
        // The button is looked up afresh on each poll, and `mtr` is cleared first, so a button
        // from an earlier state of the panel is not kept. Being drawn is part of the condition
        // because the click below goes to a screen point, not to the widget.
        ASSERT_TRUE(stepsUntil([&] {
            auto chat = gui()->getChatPanel();
            mtr.reset();
            if (!chat || !chat->getTabStrip()) return false;
            for (const auto& child : chat->getTabStrip()->getChildren())
                if (auto button = std::dynamic_pointer_cast<ServiceButton>(child))
                    if (button->getLabel()->getStoredText() == "MTR") mtr = button;
            return mtr && chat->isOpen() && drawn(*mtr);
        })) << "no \"MTR\" drawn on the chat panel: found " << (mtr != nullptr) << ", chat open "
            << (gui()->getChatPanel() && gui()->getChatPanel()->isOpen());
        // The position is measured after ten more frames, so that it is not read in the very frame
        // the chat opened.
        settle();
        // A pointer's pixel on the button's face, in its upper half: the chat's tab strip lies
        // beside the buttons there, and its side padding must leave the click to them.
        const cocos2d::CCPoint face = mtr->nodeToWorld(cocos2d::CCPoint(mtr->getWidth() / 2.f, mtr->getHeight() * 0.75f));
        // Moves the point to the centre of its pixel: a face at 103.7 gives 103 + 0.5 = 103.5.
        const cocos2d::CCPoint at(std::floor(face.x) + 0.5f, std::floor(face.y) + 0.5f);
        hover(at);
        click(at);
        ASSERT_TRUE(stepsUntil([this] { return mentors() && mentors()->isOpen(); }))
            << "\"MTR\" opened no window: " << testing::PrintToString(commands());
    }
    PeerPlayer peerA{server};
    PeerPlayer peerB{server};
};

// One run through four dependent steps: the ticket made in step 1 is answered in step 2, and the
// member who joins in step 3 is removed in step 4. The peers act over the wire while the client
// under test is the mentor, so each result is checked on both sides where both can see it.
TEST_F(MentorsAsMentorEndToEnd, AQuestionIsAnsweredAndTheGroupChanges) {
    enterOnLocation("mentor@example.org", kMentor);
    // The location can be shown before the mentors' group is known; the question is asked only
    // after the client holds it.
    ASSERT_TRUE(stepsUntil([this] { return !user()->getMentors().empty(); }));
    peerA.useServer(server);
    peerB.useServer(server);
    ASSERT_TRUE(peerA.signUp("asker@example.org", "Спрашивающий")) << peerA.lastError().dump();
    ASSERT_TRUE(peerA.enter());
    ASSERT_TRUE(peerB.signUp("newcomer@example.org", "Новичок")) << peerB.lastError().dump();
    ASSERT_TRUE(peerB.enter());

    // 1. A asks; "MTR" opens the window with four tabs; the question is listed with A's link.
    core::Amf question(core::AmfKind::Array);
    question["msg"] = "Где кузнец?";
    question["lang"] = "ru";
    // The reply tells only that the server took the question. Its arrival at the mentor's client
    // is a separate event, hence the wait on the tickets after it.
    const auto asked = peerA.call("addMentorsTicket", question);
    ASSERT_TRUE(asked && asked->get("status").toBool());
    ASSERT_TRUE(stepsUntil([this] { return !user()->getMentorTickets().empty(); }));
    clickMentorsButton();
    // A failed assertion inside a helper returns from the helper alone; without this check the
    // test would go on and dereference a window that never opened.
    if (HasFatalFailure()) return;
    settle();
    ASSERT_EQ(mentors()->getSheet()->getPageCount(), 4);
    const auto questions = page<GUIMentorsTicketsPage>();
    ASSERT_TRUE(questions);
    ASSERT_EQ(questions->getRows().size(), 1u);
    // The rows are keyed by ticket id, and with exactly one row the first key is the id of A's
    // question.
    const int ticketId = questions->getRows().begin()->first;
    // Read only before the answer is sent: step 2 ends with the ticket gone from the user's
    // tickets.
    const PropertyBag& ticket = user()->getMentorTickets().at(ticketId);
    EXPECT_NE(Mentors::ticketMarkup(ticket).find("{usermenu " + peerA.nick() + ",0,"), std::string::npos);
    // Emptied first, so that a text left in the clipboard earlier cannot satisfy the check below.
    Platform::setClipboardText("");
    GUIMentorsTicketsPage::copyTicket(ticketId);
    EXPECT_NE(Platform::getClipboardText().find("Где кузнец?// автор вопроса: " + peerA.nick()), std::string::npos);

    // 2. "Ответить", the first prepared answer, "Отправить".
    GUIMentorsTicketsPage::requestAnswer(ticketId);
    settle();
    const auto answers = mentors()->getAnswersPage();
    // The test selects no tab here: `requestAnswer` itself has to bring the answers page to the
    // front.
    ASSERT_EQ(mentors()->getSheet()->getCurrentPage(), answers);
    // One button stands before the prepared answers, so button 1 carries `kMentorAnswers[0]` and
    // sets answer id 1. With three prepared answers there would be four buttons.
    ASSERT_EQ(answers->getAnswerButtons().size(), 1u + std::size(dc::kMentorAnswers));
    press(answers->getAnswerButtons()[1]);
    EXPECT_EQ(answers->getAnswerId(), 1);
    // The mentor edits the prepared text: the edit goes with the answer's id.
    ASSERT_TRUE(answers->getEdit());
    // Appends instead of replacing, so the line received by A can be compared with the prepared
    // text plus this ending.
    answers->getEdit()->setText(answers->getEdit()->getText() + " Кузнец у ворот.");
    press(answers->getSendButton());
    ASSERT_TRUE(stepsUntil([this] { return alerted("Поддержка: Ответ успешно отправлен"); }));
    // The alert shows what the client believes; the log shows that the double accepted the command
    // exactly once and saw the answer as an edited form of number 1.
    EXPECT_EQ(accepted("closeMentorsTicket"), 1u);
    EXPECT_EQ(commandsWith("prepared answer 1 edited").size(), 1u) << ::testing::PrintToString(commands());
    // The asker receives the edited answer as the mentor's private line.
    const auto answered = peerA.waitFor("chatMessage", std::chrono::seconds(10), [](const core::Amf& line) {
        // Picks the answer by its added sentence, since other chat lines may reach A as well.
        return line.get("msg").toString().find("Кузнец у ворот.") != std::string::npos;
    });
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->get("from").toString(), kMentor);
    EXPECT_EQ(answered->get("msg").toString(), std::string(dc::kMentorAnswers[0].answer) + " Кузнец у ворот.");
    EXPECT_FALSE(answers->getHint()->isHidden());
    // The ticket leaves the user's data by a server update, so the empty list is awaited here
    // before the page's rows are checked.
    ASSERT_TRUE(stepsUntil([this] { return user()->getMentorTickets().empty(); }));
    select(questions);
    EXPECT_TRUE(questions->getRows().empty());

    // 3. The invitation: B is asked, accepts on the wire and is listed.
    const auto invite = page<GUIMentorsAddPage>();
    select(invite);
    ASSERT_TRUE(invite->getEdit());
    invite->getEdit()->setText(peerB.nick());
    press(invite->getInviteButton());
    ASSERT_TRUE(stepsUntil([this] { return alerted("Поддержка: Приглашение успешно отправлено!"); }));
    EXPECT_EQ(accepted("sendMentorsRequest"), 1u);
    EXPECT_EQ(invite->getEdit()->getText(), "");
    // B may accept only after the invitation has reached it, so the acceptance is sent after this
    // event.
    ASSERT_TRUE(peerB.waitFor("mentorsRequest"));
    const auto joined = peerB.call("acceptMentorsRequest");
    ASSERT_TRUE(joined && joined->get("status").toBool());
    const auto list = page<GUIMentorsListPage>();
    select(list);
    // The row for B comes from a server update to the mentor's client, not from the reply that B
    // got, hence a wait and not a direct check.
    ASSERT_TRUE(stepsUntil([&] { return list->getRows().size() == 2u; }));

    // 4. "Удалить" on B: one row is left.
    std::shared_ptr<GUIMentorListItem> rowB;
    // Found by nick, because the order of the rows is not part of what is tested.
    for (const auto& row : list->getRows())
        if (row->getNick() == peerB.nick()) rowB = row;
    ASSERT_TRUE(rowB);
    // Checked on its own because `press` hands the event straight to the button and does not show
    // that a real touch would be let through.
    EXPECT_TRUE(rowB->getRemoveButton()->isInteractive());
    press(rowB->getRemoveButton());
    ASSERT_TRUE(stepsUntil([&] { return list->getRows().size() == 1u; }));
    EXPECT_EQ(accepted("removeMentorsMember"), 1u);
    mentors()->close();
    settle();
}

// ---- as a player --------------------------------------------------------------------------------

class MentorsAsPlayerEndToEnd : public MentorsEndToEndBase {
protected:
    MentorsAsPlayerEndToEnd() : MentorsEndToEndBase("mentors support") {}
    std::shared_ptr<GUIBugReport> bugReport() const { return window<GUIBugReport>("bugReportWindow"); }
    // Takes the player's way through the settings window, whose title button 0 leads to the
    // report. The assertions end only this helper; the tests then use `bugReport()` directly.
    void openBugReportFromSettings() {
        gui()->openModule("settings", EventParams());
        settle();
        auto settings = gui()->getGlobalSettingsWindow();
        ASSERT_TRUE(settings && settings->isOpen());
        press(settings->getTitleButton(0));
        settle();
        ASSERT_TRUE(bugReport() && bugReport()->isOpen());
    }
    // Reads the n-th report, counted from 1, as raw bytes. A file that does not exist gives an
    // empty string, because the iterators of a failed stream are equal at once; the failure test
    // relies on this to show that nothing was stored.
    std::string storedReport(int n) const {
        std::ifstream in(server.dataDir() + "/support/" + std::to_string(n) + ".amf", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// The question comes before the report on purpose: the command it sends is later looked for in the
// log that goes along with the report.
TEST_F(MentorsAsPlayerEndToEnd, AQuestionAndABugReport) {
    enterOnLocation("player@example.org", kPlayer);

    // 5. The question form: refused empty, sent typed, thanked and closed.
    gui()->openModule("mentors_support", EventParams());
    settle();
    auto form = window<GUIMentorsSupport>("mentors_support");
    ASSERT_TRUE(form && form->isOpen());
    // The empty form is refused within the client: the alert is expected right after the press,
    // with no wait for the server.
    press(form->getSendButton());
    EXPECT_TRUE(alerted("Поддержка: Введите текст сообщения"));
    form->getEdit()->setText("Как пройти в лес?");
    press(form->getSendButton());
    ASSERT_TRUE(stepsUntil([&] { return !form->isOpen(); }));
    EXPECT_EQ(accepted("addMentorsTicket"), 1u);
    // `rfind(text, 0) == 0` is a test for a beginning, so whatever follows the first sentence is
    // left open.
    EXPECT_EQ(alerts.back().rfind("Поддержка: Вы отправили вопрос Хранителям Мудрости.", 0), 0u);

    // 6. The bug report from the settings window, stored by the double.
    openBugReportFromSettings();
    auto report = bugReport();
    // A signed-in player is not asked for an address; the one found in the stored report below is
    // the address of the account.
    EXPECT_FALSE(report->getEmailEdit());
    report->getMessageEdit()->setText("Кнопка не нажимается");
    // Step 5 has already left alerts in the list, so the answer to the report is recognised by the
    // count growing past this value.
    const std::size_t before = alerts.size();
    press(report->getSendButton());
    // Looked at before any wait for the answer: while the report is on its way both buttons are
    // off, so it cannot be sent twice or cancelled.
    EXPECT_FALSE(report->getSendButton()->isInteractive());
    EXPECT_FALSE(report->getCancelButton()->isInteractive());
    EXPECT_EQ(report->getWarningLabel()->getText(), "Отправка сообщения...");
    ASSERT_TRUE(stepsUntil([&] { return alerts.size() > before; }));
    EXPECT_EQ(alerts.back().rfind("Сообщение разработчикам: Спасибо", 0), 0u) << alerts.back();
    EXPECT_FALSE(report->isOpen());

    const std::string bytes = storedReport(1);
    ASSERT_FALSE(bytes.empty());
    core::Amf stored;
    // A result of zero or less means the bytes did not decode, and the test stops before reading
    // fields from an empty value.
    ASSERT_GT(stored.decode(bytes.data(), static_cast<int>(bytes.size())), 0);
    // Nine fields are checked by name below and the rest only by this count, so a field added to
    // the report fails here and has to be considered for secrets.
    EXPECT_EQ(stored.members().size(), 12u);
    EXPECT_FALSE(stored.hasKey("screenshot"));
    EXPECT_EQ(stored.get("supportType").toString(), "varnok");
    EXPECT_EQ(stored.get("guest").toString(), "false");
    EXPECT_EQ(stored.get("email").toString(), "player@example.org");
    EXPECT_EQ(stored.get("support_ID_number").toString().rfind("local.", 0), 0u) << stored.get("support_ID_number").toString();
    EXPECT_EQ(stored.get("platform").toString(), "desktop");
    EXPECT_EQ(stored.get("idevice").toString(), "desktop");
    EXPECT_EQ(stored.get("game_version").toString(), "3.8.9");
    EXPECT_EQ(stored.get("message").toString(), "Кнопка не нажимается");
    // The log in the report names the command sent in step 5, which shows that it is the log of
    // this session and not an empty field.
    EXPECT_NE(stored.get("log").toString().find("addMentorsTicket"), std::string::npos);
    // No secret of the session went along.
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    const auto& session = CommandSender::getInstance()->getSession();
    ASSERT_TRUE(session);
    const std::string key = session->getString(SessionDescriptor::Key);
    // An empty key has to be skipped: searching for an empty string finds it at position 0, which
    // is not `npos`, and the check would fail for no reason.
    if (!key.empty()) EXPECT_EQ(bytes.find(key), std::string::npos);
    // Values under eight characters are passed over, since something like "1" can stand in any
    // report without coming from the cookie.
    for (const auto& cookie : ScriptClient::getInstance()->getCookieSet())
        if (cookie.value.size() >= 8) EXPECT_EQ(bytes.find(cookie.value), std::string::npos) << cookie.name;
    // The message text itself must not show up in the lines the double prints.
    EXPECT_EQ(serverLines("Кнопка").size(), 0u);
}

// ---- a failing support endpoint -----------------------------------------------------------------

class BugReportFailureEndToEnd : public MentorsAsPlayerEndToEnd {
protected:
    // Only the double's start argument differs; the windows and the reading of stored reports are
    // inherited from the player's fixture.
    std::vector<std::string> extraServerArguments() const override { return {"--support_status=500"}; }
};

// Follows the same way as the successful report up to the press, then checks what has to differ:
// one warning, no stored file, and the typed text kept.
TEST_F(BugReportFailureEndToEnd, TheReportEndsInTheWarningAndTheMessageStays) {
    enterOnLocation("failing@example.org", kPlayer);
    const std::size_t before = alerts.size();
    openBugReportFromSettings();
    bugReport()->getMessageEdit()->setText("Снова ошибка");
    press(bugReport()->getSendButton());
    ASSERT_TRUE(stepsUntil([&] { return alerts.size() > before; }));
    EXPECT_EQ(alerts.back().rfind("Внимание: ", 0), 0u) << alerts.back();
    // Together with the wait above this allows one alert only: the warning must not be followed or
    // preceded by the thanks.
    EXPECT_EQ(alerts.size(), before + 1);
    EXPECT_TRUE(storedReport(1).empty());
    // Opened again by its module name, without the settings window; the text has to outlast the
    // failed sending and this reopening.
    gui()->openModule("bugReportWindow", EventParams());
    settle();
    EXPECT_EQ(bugReport()->getMessageEdit()->getText(), "Снова ошибка");
}

}  // namespace
}  // namespace mentors_e2e
}  // namespace qm::test
