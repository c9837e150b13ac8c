/*
 * Builds the mentors' window and its answers page, where a mentor replies to one ticket. A ticket
 * event hands the window an id, which it stores in the answers page before bringing that page
 * forward; the page then looks the ticket up and builds its form. Sending goes out through
 * ScriptClient, and the returned sequence number is matched against command replies on the bus.
 * The window rebuilds its whole sheet when it is collapsed or expanded, but keeps it between
 * closing and reopening.
 */
#include "modules/mentors/GUIMentors.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/mentors/GUIMentorsListPage.h"
#include "modules/mentors/GUIMentorsTicketsPage.h"
#include "modules/mentors/ReplyListening.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers count per record type: 2 is the nick in a mentor member but the text in a prepared
// answer. The readers below test count() first, so an absent field falls back to a default.
constexpr PropertyBag::Field kWindowMemberNick = 2;
constexpr PropertyBag::Field kWindowMemberLeader = 15;
constexpr PropertyBag::Field kAnswerId = 0;
constexpr PropertyBag::Field kAnswerTitle = 1;
constexpr PropertyBag::Field kAnswerText = 2;
constexpr const char* kAnswerEditTiles = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";

// Takes the unlocalized text and localizes it here. Without a world or a main GUI the message is
// dropped silently.
void mentorsAlert(const std::string& text) {
    World* world = World::getInstance();
    if (const auto gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(localize("Поддержка"), localize(std::string(text)), {}, false, true, nullptr);
}

}  // namespace

// ---- the answers page -------------------------------------------------------------------------

GUIMentorsAnswersPage::GUIMentorsAnswersPage()
    : GUIPropertyPage(std::string(), Utils::localizeText("Ответы"), nullptr) {
    // Created once with no size and kept for the life of the page; onPageShown gives it the page's
    // inner size, and reset() empties it without dropping it.
    m_content = GUIFrame::create(0, 0);
    m_content->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_content->setLayout(GUIFrame::kLayoutVertical, 0);
    addChild(m_content);
}

// The page must not stay registered for replies after it is gone.
GUIMentorsAnswersPage::~GUIMentorsAnswersPage() { listenForReply(false); }

void GUIMentorsAnswersPage::listenForReply(bool on) { Mentors::listenForReply(this, m_listening, on); }

// Drops everything onPageShown built. The ticket id, the pending sequence number and the reply
// listening survive, so a reply can still arrive when the form no longer exists; that is why
// showHint() and onEvent() test the widgets before using them.
void GUIMentorsAnswersPage::reset() {
    m_answerId = -1;
    if (!m_content) return;
    // Text input is detached while the field still exists, before its parent removes it.
    if (m_edit && m_edit->isAttached()) m_edit->detachWithIME();
    m_content->removeAllChildren(true);
    m_answerFrame.reset();
    m_hint.reset();
    m_edit.reset();
    m_sendButton.reset();
    m_pasteButton.reset();
    m_answerButtons.reset();
    m_answerChoices.clear();
    m_questionText.clear();
    m_authorText.clear();
}

// Only swaps visibility: the form stays built and the ticket id stays set. Either widget may be
// absent, for instance when the ticket was unknown and no form was made.
void GUIMentorsAnswersPage::showHint() {
    m_answerId = -1;
    if (m_answerFrame) m_answerFrame->setHidden(true);
    if (m_hint) m_hint->setHidden(false);
}

// Rebuilds the page from nothing on each showing, so it reflects the ticket and the prepared
// answers of that moment. The hint comes first and hidden, because showHint() needs it both here
// and later, after an answer was sent or the ticket expired.
void GUIMentorsAnswersPage::onPageShown() {
    reset();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    m_hint = GUILabel::create(Utils::localizeText("Выберите вопрос во вкладке вопросы"), Gui::getLargeFontPath(), 0,
                              0, false);
    m_hint->setColor(Gui::getNamedColor("title"));
    // Kept out of the vertical layout, so it can sit in the centre and takes no room from the
    // form.
    m_hint->setLayoutIgnored(true);
    m_hint->setPosition(m_content->getWidth() / 2, m_content->getHeight() / 2,
                        GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    m_hint->setHidden(true);
    m_content->addChild(m_hint);

    // The pointer is used only during this build. sendAnswer() looks the ticket up again, since it
    // may be gone by then.
    const PropertyBag* ticket = Mentors::findTicket(m_ticketId);
    if (!ticket) {
        showHint();
        return;
    }
    m_answerFrame = GUIFrame::create(m_content->getInnerWidth(), m_content->getInnerHeight());
    m_answerFrame->setLayout(GUIFrame::kLayoutVertical, S(20.f));
    m_answerFrame->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);

    // The input row: the field, and right of it "Отправить" over "Вставить".
    auto input = GUIFrame::create(m_answerFrame->getInnerWidth(), 0);
    input->setAutoHeight(true);
    input->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    input->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    auto column = GUIFrame::create(0, 0);
    column->setAutoWidth(true);
    column->setAutoHeight(true);
    column->setLayout(GUIFrame::kLayoutVertical, S(10.f));
    auto send = Gui::Default::createColorButton(Utils::localizeText("Отправить"), "Green");
    send->setTag(m_ticketId);
    // Both buttons report to this page, and onWidgetEvent tells them apart by pointer.
    send->setTarget(this, 0);
    m_sendButton = send;
    auto pasteButton = Gui::Default::createColorButton(Utils::localizeText("Вставить"), "Yellow");
    pasteButton->setTarget(this, 0);
    // Pasting starts disabled and is enabled by choosing an own answer.
    pasteButton->setInteractive(false);
    m_pasteButton = pasteButton;
    // The vertical layout stacks upward: "Вставить" first stands lowest.
    column->addChild(m_pasteButton, 0.f, 0);
    column->addChild(m_sendButton, 0.f, 0);
    column->updateLayout();
    // The field takes what the button column leaves: with an inner width of 900, a gap of 10 and a
    // button 150 wide, it gets 740. The send button must therefore exist before the field.
    m_edit = GUIRichTextEdit::create(Gui::getLargeFontPath(),
                                     input->getInnerWidth() - static_cast<int>(S(10.f)) - m_sendButton->getWidth(),
                                     getHeight() / 4);
    m_edit->applyPanelStyle();
    m_edit->setDetachOnOutsidePress(true);
    // The same tile prefix serves both states, index 0 for the normal background and 1 for the
    // focused one. If a tileset cannot be made, that background is left as it was.
    if (auto normal = Tileset::create(0, kAnswerEditTiles, 8)) m_edit->setBackground(normal);
    if (auto focused = Tileset::create(1, kAnswerEditTiles, 8)) m_edit->setFocusBackground(focused);
    input->addChild(m_edit, 0.f, 0);
    input->addChild(column, 0.f, 0);
    // The row's height is automatic and has to be settled here, because the height of the answer
    // list below is computed from it.
    input->updateLayout();

    // The info row: the question and its author, and the answer choice.
    auto info = GUIFrame::create(m_answerFrame->getInnerWidth(), 0);
    info->setAutoHeight(true);
    info->setLayout(GUIFrame::kLayoutHorizontal, 0);
    info->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    auto left = GUIFrame::create(info->getInnerWidth() / 2, 0);
    left->setAutoHeight(true);
    left->setLayout(GUIFrame::kLayoutVertical, S(20.f));
    left->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    const std::string msg = ticket->count(Mentors::kTicketMsg) ? ticket->getString(Mentors::kTicketMsg) : std::string();
    m_questionText = RichText::markupMessage(msg);
    auto question = GUICustomRichTextView::create(static_cast<float>(left->getInnerWidth()), 0.f);
    question->setAutoHeight(true);
    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    style.m_color = Gui::getNamedColor("grey");
    question->pushStyle(style);
    question->setText(m_questionText);
    m_authorText = formatString("%s: %s", localize("Имя пользователя"),
                                Mentors::ticketNick(*ticket, Mentors::kTicketUser));
    auto author = GUILabel::create(m_authorText, Gui::getLargeBoldFontPath(), 0, 0, false);
    author->setColor(Gui::getNamedColor("standart"));
    // Added first, so the author line stands under the question.
    left->addChild(author, 0.f, 0);
    left->addChild(question, 0.f, 0);
    left->updateLayout();
    m_answerButtons = GUIListPanel::create(false, false);
    // The list gets the height left under the input row: 600 inside, less the 20 gap and a row of
    // 180, gives 400. The lower bound of 0 keeps a small page from producing a negative height.
    m_answerButtons->setSize(info->getInnerWidth() / 2,
                             std::max(0, m_answerFrame->getInnerHeight() - static_cast<int>(S(20.f)) -
                                             input->getHeight()));
    m_answerButtons->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    m_answerButtons->setSpacing(S(20.f));
    m_answerChoices.push_back(
        Gui::Default::createTabCaptionButton(Utils::localizeText("Свой ответ"), [this] { chooseOwnAnswer(); }));
    if (World* world = World::getInstance()) {
        for (const auto& entry : world->getMentorAnswers()) {
            // Copied, and copied again into the click handler, so the button does not depend on
            // the world's map staying unchanged.
            const MentorAnswer answer = entry.second;
            const std::string title = answer.m_fields.count(kAnswerTitle) ? answer.m_fields.getString(kAnswerTitle)
                                                                          : std::string();
            auto button = Gui::Default::createTabCaptionButton(title, [this, answer] { chooseTemplateAnswer(answer); });
            button->setAutoWidth(true);
            button->updateLayout();
            m_answerChoices.push_back(button);
        }
    }
    for (const auto& choice : m_answerChoices) m_answerButtons->addItem(choice);
    info->addChild(left, 0.f, 0);
    info->addChild(m_answerButtons, 0.f, 0);
    info->updateLayout();

    // Stacked upward: the info row stands below the input row.
    m_answerFrame->addChild(info, 0.f, 0);
    m_answerFrame->addChild(input, 0.f, 0);
    m_answerFrame->updateLayout();
    m_content->addChild(m_answerFrame);
    m_content->updateLayout();
}

// Starts from an empty field with the keyboard attached. The answer id −1 marks a text that comes
// from no prepared answer.
void GUIMentorsAnswersPage::chooseOwnAnswer() {
    if (m_edit) {
        m_edit->setText(std::string());
        m_edit->attachWithIME();
        m_answerId = -1;
    }
    if (m_pasteButton) m_pasteButton->setInteractive(true);
}

// Fills in the prepared text and remembers its id. Editing the text afterwards does not clear the
// id here, so both go out together. An answer without an id counts as an own one, −1.
void GUIMentorsAnswersPage::chooseTemplateAnswer(const MentorAnswer& answer) {
    if (m_edit) {
        m_edit->setText(answer.m_fields.count(kAnswerText) ? answer.m_fields.getString(kAnswerText) : std::string());
        m_answerId = answer.m_fields.count(kAnswerId) ? answer.m_fields.getInt(kAnswerId) : -1;
    }
    if (m_pasteButton) m_pasteButton->setInteractive(false);
}

// Does not touch this page's field; the text travels over the bus.
void GUIMentorsAnswersPage::paste() {
    Model::getInstance()->post(BusEvent::kPaste, {{"text", Platform::getClipboardText()}});
}

// Checks the ticket's age before sending. With a time of 1000 and a lifetime of 3600, an answer
// still goes out at 4600 and is refused after that. A ticket without a time counts from 0.
void GUIMentorsAnswersPage::sendAnswer() {
    const PropertyBag* ticket = Mentors::findTicket(m_ticketId);
    if (!ticket) return;
    const double time = ticket->count(Mentors::kTicketTime) ? ticket->getDouble(Mentors::kTicketTime) : 0.0;
    if (getServerTime() > time + Mentors::ticketLifetime()) {
        mentorsAlert("Срок годности текущего тикета истек");
        World* world = World::getInstance();
        // The time was copied above, and the ticket pointer is not read again once the ticket is
        // removed.
        if (UserVO* user = world ? world->getUserVO() : nullptr) user->removeMentorsTicket(m_ticketId);
        if (m_edit) m_edit->setText(std::string());
        showHint();
        return;
    }
    const std::string text = m_edit ? m_edit->getText() : std::string();
    // Listening begins before the command leaves; the number it returns then picks out its reply
    // in onEvent.
    listenForReply(true);
    m_pendingSeq = ScriptClient::closeMentorsTicket(m_ticketId, text, m_answerId);
}

void GUIMentorsAnswersPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply) {
        const int seq = getParam<int>(params, "seq", 0);
        // 0 stands both for "nothing pending" and for a reply without a number, so it must not
        // match; otherwise an idle page would accept a foreign reply.
        if (seq != 0 && seq == m_pendingSeq) {
            if (getParam<bool>(params, "status", false)) {
                mentorsAlert("Ответ успешно отправлен");
                if (m_edit) m_edit->setText(std::string());
                m_answerId = -1;
                showHint();
            }
            // Reached on failure too: waiting ends, but the text and the form stay, so the mentor
            // can send again.
            m_pendingSeq = 0;
            listenForReply(false);
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIMentorsAnswersPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && code == kUiClicked) {
        // The buttons are null after reset(), hence the tests before comparing.
        if (m_sendButton && sender == m_sendButton.get())
            sendAnswer();
        else if (m_pasteButton && sender == m_pasteButton.get())
            paste();
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

// ---- the window -------------------------------------------------------------------------------

GUIMentors::GUIMentors() : RecordableWindow("GUIMentors", "mentors", 2, 0) {
    setSubtitle(localize("Хранители мудрости"));
    setHelpVisible(false);
}

// Covers a window destroyed without onClose(), which otherwise removes the listener and clears the
// flag.
GUIMentors::~GUIMentors() {
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kMentorsTicketAnswer, this);
}

// The division by 4 is done in whole numbers before scaling: (1003 − 100) / 4 gives 225, and at
// scale 0.5 the result is 225 − 50 = 175.
int GUIMentors::captionWidth(int windowWidth, int titleButtons, float scale) {
    return static_cast<int>(static_cast<float>((windowWidth - titleButtons) / 4) - 100.f * scale);
}

bool GUIMentors::isViewerLeader() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return false;
    // The first member flagged as leader decides, and later ones are not looked at. A leader
    // without a nick yields false.
    for (const PropertyBag& member : user->getMentors()) {
        if (member.count(kWindowMemberLeader) && member.getBool(kWindowMemberLeader))
            return member.count(kWindowMemberNick) && user->isMyNick(member.getString(kWindowMemberNick));
    }
    return false;
}

// Safe order matters here: the old sheet goes first, then the window is placed and its title
// button added, and only then are the sheet and captions measured. The new answers page starts
// with ticket id 0, so a chosen ticket does not carry over a rebuild.
void GUIMentors::setup() {
    if (m_sheet) {
        m_sheet->hideCurrentPage();
        removeChild(m_sheet);
    }
    m_sheet.reset();
    // The window holds the answers page separately from the sheet, so this reference has to be
    // released as well.
    m_answersPage.reset();
    hideTitleExtra();
    // Applies to both states; the collapsed branch below then sets its own size and position.
    fitToScreen(2);
    const float s = scaleToScreen(1.f);
    if (m_collapsed) {
        World* world = World::getInstance();
        auto gui = world ? world->getMainGUI() : nullptr;
        const cocos2d::CCSize screen =
            gui ? cocos2d::CCSize(static_cast<float>(gui->getWidth()), static_cast<float>(gui->getHeight()))
                : MainGUI::screenSize();
        // On a 1120 by 720 screen at scale 1 this gives 560 by 328, with the right edge at 1110
        // and the top at 688.
        setSize(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height / 2 - 32.f * s));
        // Right edge 10·s from the screen's right, top edge 32·s below its top.
        setPosition(static_cast<int>(screen.width - 10.f * s), static_cast<int>(screen.height - 32.f * s),
                    kAlignRight | kAlignTop);
        addTitleButton(localize("Развернуть"), [this] { setCollapsed(false); });
    } else {
        addTitleButton(localize("Свернуть"), [this] { setCollapsed(true); });
    }
    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), false, 0, 0, 0, 0);
    // Through the widget's own placement, which its drawing follows (the node's alone would leave
    // it drawn at the window's corner, under the margins).
    m_sheet->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(m_sheet);
    // Read after the title button was added, since its width reduces the room for captions.
    m_captionWidth = captionWidth(getWidth(), getTitleButtonsWidth(), s);
    auto add = [this](const std::shared_ptr<GUIPropertyPage>& page) {
        page->init();
        m_sheet->addTab(page, m_captionWidth, std::string(), 0);
    };
    add(std::make_shared<GUIMentorsTicketsPage>());
    add(m_answersPage = std::make_shared<GUIMentorsAnswersPage>());
    add(std::make_shared<GUIMentorsListPage>());
    // Decided only during setup, so a change of leader shows after the next rebuild.
    if (isViewerLeader()) add(std::make_shared<GUIMentorsAddPage>());
}

// The flag changes at once but the rebuild waits: the call comes from the title button's own
// handler, and setup() replaces that button. setup() shows no page itself, so the deferred action
// does it.
void GUIMentors::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    addDeferredAction(0.f, [this] {
        setup();
        m_sheet->showCurrentPage();
    });
}

void GUIMentors::onOpen() {
    World* world = World::getInstance();
    if (UserVO* user = world ? world->getUserVO() : nullptr) user->setMentorsWindowSeen();
    // An existing sheet is reused, so reopening does not rebuild the pages.
    if (!m_sheet) setup();
    m_sheet->showCurrentPage();
    // The flag keeps a repeated opening from registering the window twice.
    if (!m_listening) Model::getInstance()->addListener(BusEvent::kMentorsTicketAnswer, this);
    m_listening = true;
    GUIWindow2::onOpen();
}

void GUIMentors::onClose() {
    GUIWindow2::onClose();
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kMentorsTicketAnswer, this);
    m_listening = false;
    // The page is hidden but the sheet is kept for the next opening.
    if (m_sheet) m_sheet->hideCurrentPage();
    World* world = World::getInstance();
    if (world) world->endTextInput();
    closeModule("numpad");
}

void GUIMentors::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMentorsTicketAnswer) {
        const int id = getParam<int>(params, "ticketId", 0);
        // An id of 0 means the event carried no ticket, and before the first setup there is no
        // page to receive one.
        if (id != 0 && m_sheet && m_answersPage) {
            // Set before the page is selected, because onPageShown() looks the ticket up by this
            // id.
            m_answersPage->setTicketId(id);
            if (m_sheet->getCurrentPage() != m_answersPage) m_sheet->selectPage(m_answersPage);
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIMentors::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
