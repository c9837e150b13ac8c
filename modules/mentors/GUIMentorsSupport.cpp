/*
 * Runs the window in which a player writes a question to the mentors. Opening builds the form,
 * send() swaps it for a "sending" label, and the command reply with the matching sequence number
 * closes the window either way. Two strings outlive the form: m_sentText is the question on its
 * way, m_keptText is what the next opening puts back in the field. onClose decides which text is
 * kept by looking at m_listening, so the order in which listening stops and the window closes
 * matters throughout.
 */
#include "modules/mentors/GUIMentorsSupport.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/mentors/ReplyListening.h"
#include "world/World.h"

using Gui::Units::S;

// The window's own close button is hidden, so the form offers Cancel as its way out.
GUIMentorsSupport::GUIMentorsSupport() : RecordableWindow("GUIMentorsSupport", "mentors_support", 1, 0) {
    setTitle(localize("Поддержка"), 0);
    setHelpVisible(false);
    setCloseButtonVisible(false);
}

GUIMentorsSupport::~GUIMentorsSupport() { listenForReply(false); }

// Hands m_listening to the helper shared with the invitation page. onClose later reads that flag
// as "a reply is still awaited".
void GUIMentorsSupport::listenForReply(bool on) { Mentors::listenForReply(this, m_listening, on); }

// Removes the two top-level children from the window, then drops the pointers to them and to the
// widgets inside. The checks let it run before the first build. The kept and sent texts are left
// alone.
void GUIMentorsSupport::clear() {
    if (m_content) removeChild(m_content);
    if (m_sendingLabel) removeChild(m_sendingLabel);
    m_sendButton.reset();
    m_cancelButton.reset();
    m_edit.reset();
    m_content.reset();
    m_sendingLabel.reset();
}

// Clears first, so a second opening doesn't add a second form.
void GUIMentorsSupport::build() {
    clear();
    fitToScreen(2);
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    // Without a main GUI the screen size reported by MainGUI stands in for its width and height.
    const cocos2d::CCSize screen =
        gui ? cocos2d::CCSize(static_cast<float>(gui->getWidth()), static_cast<float>(gui->getHeight()))
            : MainGUI::screenSize();
    // Half the screen in whole units: a height of 721 gives 360.
    setHeight(static_cast<int>(screen.height) / 2);
    // Hanging from the top of the screen, centred.
    setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height), kAlignCenterX | kAlignTop);
    setLayout(kLayoutVertical, 0);

    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_content->setLayout(kLayoutVertical, 0);
    const int inner = m_content->getInnerWidth();

    auto caption = GUIFrame::create(inner, 0);
    caption->setLayout(kLayoutJustified, 0);
    caption->setLayoutAlign(kAlignLeft | kAlignCenterY);
    caption->setAutoHeight(true);
    caption->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    auto label = GUILabel::create(localize("Задать вопрос Хранителю Мудрости") + ":", "static/data/font/huge.fnt", 0,
                                  0, false);
    label->setColor(Gui::getNamedColor("standart"));
    auto buttons = GUIFrame::create(0, 0);
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    buttons->setLayout(kLayoutHorizontal, S(20.f));
    buttons->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    auto send = Gui::Default::createLightYellowTextButton(localize("Отправить"));
    send->setTarget(this, 0);
    m_sendButton = send;
    auto cancel = Gui::Default::createLightYellowTextButton(localize("Отмена"));
    cancel->setTarget(this, 0);
    m_cancelButton = cancel;
    buttons->addChild(m_sendButton, 0.f, 0);
    buttons->addChild(m_cancelButton, 0.f, 0);
    buttons->updateLayout();
    caption->addChild(label, 0.f, 0);
    caption->addChild(buttons, 0.f, 0);
    // The caption's height is automatic, so it must be laid out before getHeight() is used to size
    // the list below.
    caption->updateLayout();
    m_content->addChild(caption, 0.f, 0);

    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false);
    m_content->addChild(separator, 0.f, 2);

    auto list = GUIListPanel::create(false, false);
    list->setLayoutAlign(kAlignLeft | kAlignTop);
    list->setPadding(S(16.f), 0, S(16.f), 0);
    list->setStickMode(2);
    // The list takes what the caption and separator leave. With 300 inside, a separator of 4 and a
    // caption of 60 it gets 236; if they need more than there is, the height stops at 0 instead of
    // going negative.
    list->setSize(inner, std::max(0, m_content->getInnerHeight() - separator->getHeight() - caption->getHeight()));
    m_edit = GUIRichTextEdit::create(Gui::getLargeFontPath(), list->getItemWidth(), 0);
    m_edit->applyPanelStyle();
    // Pressing elsewhere leaves the field attached, so send() and onClose() detach it themselves.
    m_edit->setDetachOnOutsidePress(false);
    // Brings back the text of an earlier question that was not delivered; it is empty after a
    // success or a cancel.
    m_edit->setText(m_keptText);
    list->addItem(m_edit);
    m_content->addChild(list, 0.f, 3);
    m_content->updateLayout();
    addChild(m_content);
    m_edit->attachWithIME();

    m_sendingLabel = GUILabel::create(localize("Отправка сообщения..."), Gui::getLargeFontPath(), 0, 0, false);
    m_sendingLabel->setColor(Gui::getNamedColor("title"));
    // Kept out of the vertical layout, so the label sits in the middle of the window and can be
    // shown or hidden without moving the form.
    m_sendingLabel->setLayoutIgnored(true);
    m_sendingLabel->setPosition(getInnerWidth() / 2, getInnerHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_sendingLabel->setHidden(true);
    addChild(m_sendingLabel);
}

void GUIMentorsSupport::showForm() {
    if (m_content) m_content->setHidden(false);
    if (m_sendingLabel) m_sendingLabel->setHidden(true);
}

// Checks the text, switches to the "sending" view and sends. The field is hidden rather than
// emptied, so its text is still there if the request is refused.
void GUIMentorsSupport::send() {
    if (!m_edit) return;
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    const std::string text = m_edit->getText();
    if (text.empty()) {
        if (gui) gui->showAlert(localize("Поддержка"), localize("Введите текст сообщения"), {}, false, true, nullptr);
        return;
    }
    if (m_edit->isAttached()) m_edit->detachWithIME();
    if (m_content) m_content->setHidden(true);
    if (m_sendingLabel) m_sendingLabel->setHidden(false);
    // Stored before sending, because onClose and a failed reply take the text from here.
    m_sentText = text;
    const int seq = ScriptClient::addMentorsTicket(text, world ? world->getSessionLanguage() : std::string());
    // A negative number means no request is under way, so no reply is awaited.
    if (seq < 0) {
        // Refused before it left: the form comes back with the text.
        m_pendingSeq = 0;
        showForm();
        return;
    }
    m_pendingSeq = seq;
    listenForReply(true);
}

// Clears every trace of the delivered question before closing.
void GUIMentorsSupport::onSent() {
    m_pendingSeq = 0;
    // Must come before close(): while listening, onClose would keep m_sentText, and the delivered
    // question would reappear at the next opening.
    listenForReply(false);
    m_keptText.clear();
    // The field is emptied as well as m_keptText, since onClose copies the field back into
    // m_keptText.
    if (m_edit) m_edit->setText(std::string());
    World* world = World::getInstance();
    if (const auto gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(localize("Поддержка"),
                       localize("Вы отправили вопрос Хранителям Мудрости. Если кто-то из них сейчас онлайн, то вы "
                                "получите ответ в ближайшее время."),
                       {}, false, true, nullptr);
    close();
}

void GUIMentorsSupport::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply) {
        const int seq = getParam<int>(params, "seq", 0);
        // Replies to other commands arrive here too. Zero stands for "nothing pending", so a reply
        // without "seq" can't match.
        if (seq != 0 && seq == m_pendingSeq) {
            if (getParam<bool>(params, "status", false)) {
                onSent();
            } else {
                m_pendingSeq = 0;
                listenForReply(false);
                // A failed question is kept for the next opening. onClose then reads the field,
                // which was only hidden and still holds the same text.
                m_keptText = m_sentText;
                close();
            }
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

// The form is built before the base class opens the window, so it is already complete at that
// point.
void GUIMentorsSupport::onOpen() {
    build();
    GUIWindow2::onOpen();
}

void GUIMentorsSupport::onClose() {
    GUIWindow2::onClose();
    // Whatever was typed and not delivered comes back at the next opening.
    if (m_edit && m_edit->isAttached()) m_edit->detachWithIME();
    // Closing while a reply is awaited keeps the sent text, as its delivery is not yet confirmed.
    // Otherwise the field's current text is kept.
    if (m_listening)
        m_keptText = m_sentText;
    else if (m_edit)
        m_keptText = m_edit->getText();
    // Only now may the form go, as the field was read just above.
    clear();
    if (World* world = World::getInstance()) world->endTextInput();
    closeModule("numpad");
    // Comes after the m_listening test above, which needs the flag as it was when the window
    // closed.
    listenForReply(false);
}

void GUIMentorsSupport::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && code == kUiClicked) {
        if (m_sendButton && sender == m_sendButton.get()) {
            send();
        } else if (m_cancelButton && sender == m_cancelButton.get()) {
            // Cancel discards the text. Both copies are emptied, because onClose would otherwise
            // restore m_keptText from the field.
            m_keptText.clear();
            if (m_edit) m_edit->setText(std::string());
            close();
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
