/*
 * Shows the text of one chat message in a window and lets the player copy it, put it into the chat
 * input, complain about it or hand it to the mentors. The widgets are built once in the
 * constructor and reused: setMessage stores the message, fills them and opens the window. A click
 * acts on the stored message and then closes the window. onClose drops the message and the text,
 * so m_message also tells whether clicks have anything to act on.
 */
#include "modules/chat/GUIChatMessageWindow.h"

#include <set>

#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/WorldEvents.h"
#include "user/ChatLines.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatmessagewindow {

constexpr const char* kSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
// "gameModerator", "gameSuperModerator", "guard", "superGuard".
constexpr PropertyBag::Field kStaffRights[] = {0, 1, 2, 3};

// Empty without a world or a main screen; the callers then skip the step that needs it.
std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

/// Mentors and the holders of one of the four staff rights may hand a line to the mentors.
bool mayForwardToMentors() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return false;
    // A non-empty list is enough by itself; the staff rights are looked at only when it is empty.
    if (!user->getMentors().empty()) return true;
    for (PropertyBag::Field field : kStaffRights)
        if (user->getAccess().getBool(field)) return true;
    return false;
}

}  // namespace chatmessagewindow

GUIChatMessageWindow::GUIChatMessageWindow()
    : MainScreen::RecordableWindow<GUIWindow2>("GUIChatMessageWindow", "chatMessageWindow", 1, 0) {
    setSize(S(1400.f), S(600.f));
    setLayout(kLayoutVertical, S(4.f));
    // Adds to the padding the base window already has, in the order left, bottom, right, top. The
    // inner width is computed after this, since it depends on the result: side paddings of 24
    // leave 1352 of a width of 1400.
    setPadding(getPaddingLeft() + S(4.f), getPaddingBottom() + S(4.f), getPaddingRight() + S(4.f),
               getPaddingTop() + S(4.f));
    const int innerWidth = getWidth() - getPaddingLeft() - getPaddingRight();

    m_buttonRow = GUIFrame::create(innerWidth, S(92.f));
    m_buttonRow->setLayout(kLayoutHorizontal, S(8.f));
    m_buttonRow->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    auto makeButton = [this](const char* caption, const char* style) {
        auto button = GUIFrameButton::createWithText(Utils::localizeText(caption), style);
        button->setTarget(this, 0);
        m_buttonRow->addChild(button);
        return button;
    };
    m_copyButton = makeButton("Копировать в буффер", "Yellow");
    m_copyToChatButton = makeButton("Копировать в чат", "Yellow");
    m_mentorsButton = makeButton("Хранителям мудрости", "Green");
    // Hidden until setMessage has checked the player's rights.
    m_mentorsButton->setVisible(false);
    m_complainButton = makeButton("Пожаловаться", "Red");
    m_buttonRow->setAutoHeight(true);
    // Laid out at once because the height of the text frame is computed below from the final
    // height of this row.
    m_buttonRow->updateLayout();
    addChild(m_buttonRow);

    addChild(GUISeparator::create(chatmessagewindow::kSeparatorImage, 0, false));

    // Takes what the button row leaves. At a height of 600 with paddings of 24 each, a spacing of
    // 4 and a row of 92, that is 456.
    auto textFrame = GUIFrame::create(innerWidth, getHeight() - getPaddingTop() - getPaddingBottom() -
                                                      getSpacing() - m_buttonRow->getHeight());
    textFrame->setPadding(S(16.f), S(16.f), S(16.f), S(4.f));
    textFrame->setLayout(kLayoutVertical, 0);
    textFrame->setLayoutAlign(kAlignLeft | kAlignTop);
    // The inner size depends on the padding, which is therefore set before the editor is created.
    m_textEdit = GUIRichTextEdit::create("static/data/font/normal.fnt", textFrame->getInnerWidth(),
                                         textFrame->getInnerHeight());
    m_textEdit->applyPanelStyle();
    m_textEdit->setDetachOnOutsidePress(true);
    textFrame->addChild(m_textEdit);
    addChild(textFrame);
}

GUIChatMessageWindow::~GUIChatMessageWindow() {
    // The buttons are shared and hold a plain pointer to this window. Clearing it keeps a button
    // that outlives the window from reporting to a destroyed target.
    for (const auto& button : {m_copyButton, m_copyToChatButton, m_mentorsButton, m_complainButton})
        if (button) button->setTarget(nullptr, 0);
}

void GUIChatMessageWindow::setMessage(const std::shared_ptr<ChatMessage>& message) {
    logCall("setMessage");
    if (!message) return;
    m_message = message;
    // A message without a sender is titled with a fixed localized name.
    const std::string sender =
        message->getFrom().empty() ? Utils::localizeText("Глас Небесный") : message->getFrom();
    setTitle(sender + ":", 0);
    m_textEdit->setText(message->getMsg());
    if (const std::shared_ptr<MainGUI> gui = chatmessagewindow::mainGui())
        setPosition(gui->getWidth() / 2, gui->getHeight(), kAlignCenterX | kAlignTop);
    // Checked for each message, as the window is reused and the rights may have changed. The row
    // is laid out again afterwards, because showing or hiding the button changes the places of the
    // others.
    m_mentorsButton->setVisible(chatmessagewindow::mayForwardToMentors());
    m_buttonRow->updateLayout();
    open();
}

void GUIChatMessageWindow::onClose() {
    MainScreen::RecordableWindow<GUIWindow2>::onClose();
    // From here until the next setMessage, onWidgetEvent ignores clicks.
    m_message.reset();
    if (m_textEdit) {
        m_textEdit->setText(std::string());
        m_textEdit->detachWithIME();
    }
}

void GUIChatMessageWindow::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!sender || code != kUiClicked || !m_message) return;
    // The window closes after the action, which may need the message: keep it until then.
    const std::shared_ptr<ChatMessage> message = m_message;
    if (sender == m_copyButton.get()) {
        // Copies the text as it stands in the editor, while the ticket for the mentors below uses
        // the message's own text.
        Platform::setClipboardText(formatChatMessagePlain(message, m_textEdit->getText()));
    } else if (sender == m_copyToChatButton.get()) {
        const std::shared_ptr<MainGUI> gui = chatmessagewindow::mainGui();
        if (const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr) {
            // Without a panel or an input nothing is copied, but the window still closes.
            if (const auto& input = panel->getInput()) {
                if (!input->isAttached()) input->attachWithIME();
                input->setWideText(m_textEdit->getWideText());
            }
        }
    } else if (sender == m_complainButton.get()) {
        const std::shared_ptr<MainGUI> gui = chatmessagewindow::mainGui();
        if (const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr)
            panel->confirmChatMessageComplaint(message);
    } else if (sender == m_mentorsButton.get()) {
        // The set holds each recipient value once, in sorted order: entries with the values "b",
        // "a" and "b" give "a" and "b".
        std::set<std::string> to;
        for (const auto& entry : message->getTo()) to.insert(entry.second);
        World* world = World::getInstance();
        ScriptClient::addMentorsTicketFromChat(message->getChannel(), message->getFrom(), message->getMsg(), to,
                                               message->getMsgTime(), message->getKey(),
                                               world ? world->getSessionLanguage() : std::string());
    } else {
        // Any other sender leaves the window open; only the four buttons reach the close below.
        return;
    }
    close();
}
