/*
 * Builds the page shared by the moderation forms and runs their send cycle. onPageShown() lays out
 * the header, the name and the reason, then lets the derived form add its rows and, if it wants
 * one, a chooser. A click on the send button leads to onSend(); the derived form sends its command
 * and passes the sequence number to startWaiting(), which locks the button until the matching
 * reply arrives on the Model bus. onSendSucceeded() then cleans up or reports. m_waiting mirrors
 * the listener registration and must change with it.
 */
#include "modules/moderation/ModerationForm.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kFormClick = 310;

std::shared_ptr<GUILabel> formCaption(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

}  // namespace

GUIModerationForm::GUIModerationForm(const std::string& title) : GUIPropertyPage(std::string(), title, nullptr) {
    m_content = GUIFrame::create(0, 0);
    m_content->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(kAlignLeft | kAlignTop);
    addChild(m_content);
}

GUIModerationForm::~GUIModerationForm() {
    // A form that waits on after being cleared can still be registered at this point.
    if (m_waiting) Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
}

// A throwaway label does the fitting: it is created with the item's width less S(20), and the text
// it ends up holding is returned.
std::string GUIModerationForm::fitCaption(const std::string& text, int itemWidth) {
    auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), itemWidth - S(20.f), 0, false);
    return label->getText();
}

// Also used by the punishment page. Without a world or a main GUI the message is dropped.
void GUIModerationForm::supportAlert(const std::string& text) {
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(Utils::localizeText("Поддержка"), text, {}, false, true, nullptr);
}

void GUIModerationForm::onPageShown() {
    // Removes the widgets of an earlier showing. For a form that does not wait when cleared, this
    // also gives up a pending reply.
    clearContent();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    const int inner = m_content->getInnerWidth();

    auto header = GUIFrame::create(inner, 0);
    header->setLayout(kLayoutJustified, 0);
    header->setLayoutAlign(kAlignLeft | kAlignCenterY);
    header->setAutoHeight(true);
    header->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    header->addChild(formCaption(Utils::localizeText("Имя пользователя") + ":"), 0.f, 0);
    auto group = GUIFrame::create(0, 0);
    group->setLayout(kLayoutHorizontal, S(20.f));
    group->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    group->setAutoWidth(true);
    group->setAutoHeight(true);
    auto buttons = GUIFrame::create(0, 0);
    buttons->setLayout(kLayoutHorizontal, S(10.f));
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    auto paste = Gui::Default::createColorButton(Utils::localizeText("Вставить"), "Yellow");
    paste->setTarget(this, 0);
    m_pasteButton = paste;
    auto send = Gui::Default::createLightYellowTextButton(Utils::localizeText("Отправить"));
    send->setTarget(this, 0);
    m_sendButton = send;
    buttons->addChild(m_pasteButton, 0.f, 0);
    buttons->addChild(m_sendButton, 0.f, 0);
    buttons->updateLayout();
    group->addChild(buttons, 0.f, 0);
    group->updateLayout();
    header->addChild(group, 0.f, 0);
    header->updateLayout();
    m_content->addChild(header, 0.f, 0);

    m_content->addChild(GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false), 0.f, 2);

    // The small edit field, large bold text in "title", as tall as its background's borders. No
    // target: Return in the name field sends nothing.
    m_nameEdit = GUIRichTextEdit::createNameField(inner);
    // The nick is kept apart from the field, so a name set before the page was built appears here.
    m_nameEdit->setText(m_nick);
    m_content->addChild(m_nameEdit, 0.f, 3);

    m_content->addChild(formCaption(Utils::localizeText("Причина") + ":"), 0.f, 4);

    m_reasonEdit = GUIRichTextEdit::create(Gui::getLargeFontPath(), inner, getHeight() / 4);
    m_reasonEdit->applyPanelStyle();
    // A click on "Вставить" leaves the keyboard with the field.
    m_reasonEdit->setDetachOnOutsidePress(false);
    if (auto normal = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8)) m_reasonEdit->setBackground(normal);
    if (auto focused = Tileset::create(1, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_reasonEdit->setFocusBackground(focused);
    m_content->addChild(m_reasonEdit, 0.f, 5);

    // Comes before the heights are summed, so that the derived form's rows are counted and the
    // chooser does not overlap them.
    buildOwnRows();
    m_content->updateLayout();
    if (!hasChooser()) return;

    int used = 0;
    for (const auto& child : m_content->getChildren()) used += child->getHeight();
    // The chooser gets the height left over: 600 inside with 420 used leaves 180, and 0 when the
    // rows already fill the page. Its left frame and its list take half the width each.
    auto chooser = GUIFrame::create(inner, std::max(0, m_content->getInnerHeight() - used));
    chooser->setLayout(kLayoutHorizontal, 0);
    chooser->setLayoutAlign(kAlignLeft | kAlignTop);
    auto left = GUIFrame::create(chooser->getInnerWidth() / 2, chooser->getInnerHeight());
    left->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    auto list = GUIListPanel::create(false, false);
    list->setSize(chooser->getInnerWidth() / 2, chooser->getInnerHeight());
    list->setLayoutAlign(kAlignLeft | kAlignTop);
    list->setSpacing(S(20.f));
    chooser->addChild(left, 0.f, 0);
    chooser->addChild(list, 0.f, 0);
    // The derived form fills both halves before their layouts are updated and the chooser joins
    // the page.
    buildChooser(left, list);
    left->updateLayout();
    chooser->updateLayout();
    m_content->addChild(chooser, 0.f, 7);
    m_content->updateLayout();
}

void GUIModerationForm::onPageHidden() { clearContent(); }

void GUIModerationForm::clearContent() {
    // The keyboard is released first, while the fields still exist.
    for (const auto& edit : {m_nameEdit, m_reasonEdit})
        if (edit && edit->isAttached()) edit->detachWithIME();
    m_nameEdit.reset();
    m_reasonEdit.reset();
    if (m_sendButton) m_sendButton->setTarget(nullptr, 0);
    if (m_pasteButton) m_pasteButton->setTarget(nullptr, 0);
    m_sendButton.reset();
    m_pasteButton.reset();
    // Lets the derived form drop its own widget pointers before the children are removed.
    clearOwnContent();
    m_content->removeAllChildren();
    // A reply to the last send can no longer free a button that is gone (unless the form waits on).
    if (!waitsWhenCleared()) stopWaiting();
}

// Empty as well when the page is not built, so a check for empty input covers that case too.
std::string GUIModerationForm::nickText() const { return m_nameEdit ? m_nameEdit->getText() : std::string(); }
std::string GUIModerationForm::reasonText() const { return m_reasonEdit ? m_reasonEdit->getText() : std::string(); }

// Takes the result of the send as it is, with -1 meaning a refusal. A further send while waiting
// replaces m_seq but does not register a second time, so the form then answers to the newest
// number.
void GUIModerationForm::startWaiting(int seq) {
    for (const auto& edit : {m_nameEdit, m_reasonEdit})
        if (edit && edit->isAttached()) edit->detachWithIME();
    m_seq = seq;
    if (seq == -1) {
        // The command sender refused the send and showed why: no reply will come.
        if (m_sendButton) m_sendButton->setInteractive(true);
        stopWaiting();
        return;
    }
    if (m_sendButton) m_sendButton->setInteractive(false);
    if (!m_waiting) Model::getInstance()->addListener(BusEvent::kCommandReply, this);
    m_waiting = true;
}

void GUIModerationForm::stopWaiting() {
    if (m_waiting) Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
    m_waiting = false;
}

void GUIModerationForm::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply && m_waiting) {
        const auto seq = params.find("seq");
        const auto status = params.find("status");
        const int* seqValue = seq == params.end() ? nullptr : boost::any_cast<int>(&seq->second);
        // Command replies for other senders arrive here too, and the number tells them apart. Zero
        // is not accepted as a match.
        if (seqValue && *seqValue != 0 && *seqValue == m_seq) {
            // The button is freed whatever the status, so a failed send can be repeated with the
            // fields still filled in.
            if (m_sendButton) m_sendButton->setInteractive(true);
            const bool* ok = status == params.end() ? nullptr : boost::any_cast<bool>(&status->second);
            // A missing status or one of another type counts as failure and leaves the input
            // alone.
            if (ok && *ok) onSendSucceeded();
            stopWaiting();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIModerationForm::onSendSucceeded() {
    // With the page hidden, this default does nothing and keeps m_nick.
    if (!m_nameEdit) return;
    // Both copies are cleared; otherwise the next onPageShown() would put the handled name back
    // into the field. The reason stays.
    m_nick.clear();
    m_nameEdit->setText(std::string());
}

void GUIModerationForm::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
    if (code != kFormClick || !sender) return;
    if (m_sendButton && sender == m_sendButton.get()) {
        World* world = World::getInstance();
        UserVO* user = world ? world->getUserVO() : nullptr;
        if (!user) return;
        // Checked here once, before onSend(), so a derived form's send through this button does
        // not have to repeat it.
        if (user->isInvisible()) {
            supportAlert(Utils::localizeText("Нельзя накладывать кляп находясь под действием заклятия морока"));
            return;
        }
        onSend();
    } else if (m_pasteButton && sender == m_pasteButton.get()) {
        // Posts the clipboard text on the bus instead of writing it into a field; the form itself
        // does not choose where it lands.
        Model::getInstance()->post(BusEvent::kPaste, {{"text", Platform::getClipboardText()}});
    }
}
