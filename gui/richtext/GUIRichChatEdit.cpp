/*
 * Drives a row in which flag, recipients, text and toolbar share one width. Adding or clearing
 * recipients, changing the flag and building the toolbar each end in fitContent, which works out
 * the places again from the current widths. m_recipientsWidth carries the width taken by the
 * recipients from one such call to the next. Text, caret and keyboard handling stay in the base
 * class. Toolbar and flag clicks go to the target given to addToolbar, except paste, which travels
 * over the bus.
 */
#include "gui/richtext/GUIRichChatEdit.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIPushButton.h"
#include "gui/widgets/GUIListPanel.h"

using Gui::Units::S;

namespace {

// The row's fixed lengths: the room kept for the text beside the recipients, the gaps before and
// after the text, and the text's least width when the recipients overflow.
constexpr int kTextRoom = 80;
constexpr int kTextGap = 10;
// One kTextGap on either side of the text when the recipients fit: 10 before it and 10 between it
// and the toolbar.
constexpr int kTextGaps = 20;
// Equals kTextRoom less both gaps, 80 - 20 = 60, so the narrowest text still fills the room kept
// for it.
constexpr int kTextMinWidth = 60;
constexpr int kScrollToEnd = 100500;

constexpr const char* kFlagPrefix = "static/data/gui/flags/chat/flag_chat_";
constexpr const char* kPasteImage = "static/data/gui/clans/copy_clipboard.png";

struct ToolbarButton {
    const char* normal;
    const char* pressed;
    bool toggle;
    int eventId;
};

/// A language name is a file-name part: nothing that could leave the flags folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

GUIRichChatEdit::GUIRichChatEdit(const cocos2d::CCSize& size, bool detachOnSubmit, const RichTextStyle& style)
    : GUIRichTextEdit(size, detachOnSubmit, style) {
    // No automatic layout: fitContent places the parts by hand, so the inner frame made by the
    // base class is taken out of the layout too.
    setLayout(kLayoutNone, 0);
    m_frame->setLayoutIgnored(true);
    const int h = getHeight();

    m_flagFrame = GUIFrame::create();
    m_flagFrame->setLayout(kLayoutHorizontal, 0);
    m_flagFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_flagFrame->setAutoWidth(true);
    m_flagFrame->setAutoHeight(true);
    m_flagFrame->setPadding(S(10.f), 0, 0, 0);
    m_flagFrame->setLayoutIgnored(true);
    m_flagFrame->setIgnoreInput(false);
    m_flagFrame->setPosition(0, h / 2, kAlignLeft | kAlignCenterY);

    m_recipientList = GUIListPanel::create(true, false);
    m_recipientList->setLeadingEdgeWidgets(nullptr, nullptr);
    m_recipientList->setEndShadows(nullptr, nullptr);
    m_recipientList->scrollTo(0);
    m_recipientList->setPadding(S(10.f), 0, 0, 0);
    m_recipientList->setSpacing(S(4.f));
    m_recipientList->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_recipientList->setLayoutIgnored(true);
    m_recipientList->setPosition(m_flagFrame->getWidth(), h / 2, kAlignLeft | kAlignCenterY);

    addChild(m_flagFrame);
    addChild(m_recipientList);
    fitContent();
}

GUIRichChatEdit::~GUIRichChatEdit() = default;

std::shared_ptr<GUIRichChatEdit> GUIRichChatEdit::create(const cocos2d::CCSize& size, bool detachOnSubmit,
                                                         const RichTextStyle& style) {
    // The line must be owned by a shared_ptr before addToolbar runs, since that takes a weak
    // pointer from getSharedPtr.
    auto edit = std::make_shared<GUIRichChatEdit>(size, detachOnSubmit, style);
    edit->init();
    return edit;
}

void GUIRichChatEdit::onTextChanged() {
    // The base class also calls this when it refreshes the view of an idle field; the attached
    // check keeps those calls off the bus. Starting to edit refreshes too, and does post.
    if (m_attached && !m_password) Model::getInstance()->post(BusEvent::kChatInputChanged, EventParams());
}

void GUIRichChatEdit::addToolbar(GUIWidget* target) {
    if (m_toolbar) return;
    m_toolbar = GUIFrame::createAutoSized();
    m_toolbar->setPadding(0, S(6.f), 0, 0);
    m_toolbar->setLayoutIgnored(true);
    m_toolbar->setLayout(kLayoutHorizontal, 0);
    m_toolbar->setLayoutAlign(kAlignCenterX | kAlignCenterY);

    static const ToolbarButton kButtons[] = {
        {"static/data/gui/chat/buttons/lockButtonUnpressed.png",
         "static/data/gui/chat/buttons/lockButtonPressed.png", true, kLockButtonId},
        {"static/data/gui/chat/buttons/smilesButtonUnpressed.png",
         "static/data/gui/chat/buttons/smilesButtonPressed.png", true, kSmilesButtonId},
        {"static/data/gui/chat/buttons/onlyMyMessagesButtonUnpressed.png",
         "static/data/gui/chat/buttons/onlyMyMessagesButtonPressed.png", true, kOnlyMyMessagesButtonId},
        {"static/data/gui/chat/buttons/clearButtonUnpressed.png",
         "static/data/gui/chat/buttons/clearButtonPressed.png", false, kClearButtonId},
    };

    auto paste = GUISpriteButton::create(kPasteImage);
    paste->setAltText(Utils::localizeText("Вставить текст из буфера обмена"), true);
    // The line owns the toolbar, which owns the paste button and its action. A strong pointer in
    // the action would close that ring and keep the line alive for good.
    std::weak_ptr<GUIRichChatEdit> weak =
        std::static_pointer_cast<GUIRichChatEdit>(GUIWidget::getSharedPtr());
    paste->setAction([weak] {
        if (auto line = weak.lock()) line->pasteFromClipboard();
    });
    m_toolbar->addChild(paste);

    for (const ToolbarButton& entry : kButtons) {
        auto button = GUIPushButton::create(entry.normal, entry.pressed, entry.toggle);
        button->setTarget(target, entry.eventId);
        m_toolbar->addChild(button);
        if (entry.eventId == kLockButtonId) m_lockButton = button;
        if (entry.eventId == kSmilesButtonId) m_smilesButton = button;
        if (entry.eventId == kOnlyMyMessagesButtonId) m_onlyMyMessagesButton = button;
    }
    m_toolbar->setPosition(getWidth(), getHeight() / 2, kAlignRight | kAlignCenterY);
    addChild(m_toolbar);

    m_flagFrame->setTarget(target, kFlagFrameId);
    fitContent();
}

void GUIRichChatEdit::pasteFromClipboard() {
    // Attaching has to come first: the line listens for kPaste only while it is being edited, so
    // an idle line would miss the event posted below. Its handler reads the clipboard itself and
    // does not use the "text" parameter.
    if (!m_attached) attachWithIME();
    EventParams params;
    params["text"] = Platform::getClipboardText();
    Model::getInstance()->post(BusEvent::kPaste, params);
}

void GUIRichChatEdit::addRecipient(const std::shared_ptr<GUIWidget>& box, bool focus) {
    if (!box) return;
    m_recipients.push_back(box);
    m_recipientList->addItem(box);
    // Read after addItem, so that the new box counts in the width fitContent reserves.
    m_recipientsWidth = m_recipientList->getContentWidth();
    fitContent();
    if (!m_attached && focus) attachWithIME();
}

void GUIRichChatEdit::removeRecipient(const std::shared_ptr<GUIWidget>& box) {
    if (!box) return;
    auto it = std::remove(m_recipients.begin(), m_recipients.end(), box);
    if (it == m_recipients.end()) return;  // not a recipient: the reserved width stays
    m_recipients.erase(it, m_recipients.end());
    m_recipientList->removeItem(box, true);
    m_recipientsWidth -= box->getWidth() + 2;
    fitContent();
}

void GUIRichChatEdit::clearRecipients() {
    m_recipients.clear();
    m_recipientList->clear();
    m_recipientsWidth = 0;
    fitContent();
}

void GUIRichChatEdit::deleteBackward() {
    if (m_text.empty() && !m_recipients.empty()) removeRecipient(m_recipients.back());
    GUIRichTextEdit::deleteBackward();
}

void GUIRichChatEdit::setLanguageFlag(const std::string& language) {
    // The old flag goes first, so a refused name leaves the frame empty. With "ru" the picture
    // loaded is flag_chat_ru.png.
    m_flagFrame->removeAllChildren(true);
    if (isPlainName(language)) m_flagFrame->addChild(GUISprite::create(kFlagPrefix + language + ".png"));
    fitContent();
}

void GUIRichChatEdit::setFlagVisible(bool on) {
    m_flagFrame->setVisible(on);
    fitContent();
}

void GUIRichChatEdit::fitContent() {
    // The base pass gives the inner frame the whole inner width; the code below then narrows it to
    // what the other parts leave, so this order matters.
    GUIRichTextEdit::fitContent();
    if (!m_frame || !m_flagFrame || !m_recipientList) return;
    const int w = getWidth();
    const int h = getHeight();
    if (m_recipientList->getHeight() != h) m_recipientList->setSize(m_recipientList->getWidth(), h);

    const int t = m_toolbar ? m_toolbar->getWidth() : 0;
    const int f = m_flagFrame->isVisible() ? m_flagFrame->getWidth() : 0;
    const int room = w - (kTextRoom + t) - f;
    int x = 0;
    // The recipients fit. With w = 600, toolbar 100, flag 40, recipients 190 and paddings 10, room
    // is 380 and reserved 200. The text gets 600 - 200 - 40 - 100 - 20 = 240 and starts at 250,
    // ending at 490, a gap short of the toolbar at 500.
    if (m_recipientsWidth < room) {
        const std::shared_ptr<GUIFrame> content = m_recipientList->getContent();
        const int paddings = content ? content->getPaddingLeft() + content->getPaddingRight() : 0;
        const int reserved = paddings + m_recipientsWidth;
        m_recipientList->fitToContent(true, true);
        m_recipientList->scrollTo(kScrollToEnd);
        m_recipientList->setPosition(f, h / 2, kAlignLeft | kAlignCenterY);
        m_frame->setSize(w - reserved - f - t - kTextGaps, h);
        x = kTextGap + reserved + f;
    } else {
        // The recipients overflow, so the list is held to the room and scrolled. With the same
        // 600, 100 and 40 it spans 40 to 420, and the text takes 430 to 490.
        m_recipientList->setSize(room, m_recipientList->getHeight());
        m_recipientList->scrollTo(kScrollToEnd);
        m_recipientList->setPosition(f, h / 2, kAlignLeft | kAlignCenterY);
        m_frame->setSize(kTextMinWidth, h);
        x = kTextGap + (w - (kTextRoom + t));
    }
    m_frame->setPosition(x, 0, kAlignLeft | kAlignBottom);
    if (m_toolbar) m_toolbar->setPosition(w, h / 2, kAlignRight | kAlignCenterY);
    // The base pass placed the text for the wider frame, so it is placed again for the final size.
    positionContent();
}
