#include "modules/moderation/GUIUngagPage.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/ModerationForm.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kUngagClick = 310;

std::shared_ptr<GUILabel> ungagCaption(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

}  // namespace

GUIUngagPage::GUIUngagPage() : GUIPropertyPage(std::string(), localize("Снять кляп"), nullptr) {
    m_content = GUIFrame::create(0, 0);
    m_content->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(20);
    addChild(m_content);
}

GUIUngagPage::~GUIUngagPage() {
    stopWaiting();
}

void GUIUngagPage::setNick(const std::string& nick) {
    m_nick = nick;
    if (m_nameEdit) m_nameEdit->setText(nick);
}

void GUIUngagPage::onPageShown() {
    if (!m_content) return;
    clearContent();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    const int inner = m_content->getInnerWidth();

    auto header = GUIFrame::create(inner, 0);
    header->setLayout(kLayoutJustified, 0);
    header->setLayoutAlign(kAlignLeft | kAlignCenterY);
    header->setAutoHeight(true);
    header->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    header->addChild(ungagCaption(localize("Имя пользователя") + ":"), 0.f, 0);
    auto group = GUIFrame::create(0, 0);
    group->setLayout(kLayoutHorizontal, S(20.f));
    group->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    group->setAutoWidth(true);
    group->setAutoHeight(true);
    auto buttons = GUIFrame::create(0, 0);
    buttons->setLayout(kLayoutHorizontal, S(10.f));
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    auto paste = Gui::Default::createColorButton(localize("Вставить"), "Yellow");
    paste->setTarget(this, 0);
    m_pasteButton = paste;
    auto send = Gui::Default::createLightYellowTextButton(localize("Отправить"));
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

    m_content->addChild(
        GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false), 0.f, 2);

    // No target: Return in the name field sends nothing.
    m_nameEdit = GUIRichTextEdit::createNameField(inner);
    m_nameEdit->setText(m_nick);
    m_content->addChild(m_nameEdit, 0.f, 3);

    m_content->addChild(ungagCaption(localize("Причина") + ":"), 0.f, 4);

    m_reasonEdit = GUIRichTextEdit::create(Gui::getLargeFontPath(), inner, getHeight() / 4);
    m_reasonEdit->applyPanelStyle();
    // A click on "Вставить" leaves the keyboard with the field.
    m_reasonEdit->setDetachOnOutsidePress(false);
    if (auto normal = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_reasonEdit->setBackground(normal);
    if (auto focused = Tileset::create(1, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_reasonEdit->setFocusBackground(focused);
    m_content->addChild(m_reasonEdit, 0.f, 5);
    m_content->updateLayout();
}

void GUIUngagPage::onPageHidden() {
    clearContent();
}

void GUIUngagPage::clearContent() {
    for (const auto& edit : {m_nameEdit, m_reasonEdit})
        if (edit && edit->isAttached()) edit->detachWithIME();
    m_nameEdit.reset();
    m_reasonEdit.reset();
    if (m_sendButton) m_sendButton->setTarget(nullptr, 0);
    if (m_pasteButton) m_pasteButton->setTarget(nullptr, 0);
    m_sendButton.reset();
    m_pasteButton.reset();
    if (m_content) m_content->removeAllChildren();
    // A send under way keeps its subscription: its success is still shown.
}

void GUIUngagPage::stopWaiting() {
    if (m_waiting) Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
    m_waiting = false;
}

void GUIUngagPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
    if (code != kUngagClick || !sender) return;
    if (m_sendButton && sender == m_sendButton.get()) {
        World* world = World::getInstance();
        UserVO* user = world ? world->getUserVO() : nullptr;
        if (!user) return;
        if (user->isInvisible()) {
            GUIModerationForm::supportAlert(
                localize("Нельзя накладывать кляп находясь под действием заклятия морока"));
            return;
        }
        sendUngag();
    } else if (m_pasteButton && sender == m_pasteButton.get()) {
        Model::getInstance()->post(BusEvent::kPaste, {{"text", Platform::getClipboardText()}});
    }
}

void GUIUngagPage::sendUngag() {
    const std::string nick = m_nameEdit ? m_nameEdit->getText() : std::string();
    const std::string reason = m_reasonEdit ? m_reasonEdit->getText() : std::string();
    if (nick.empty() || reason.empty()) {
        GUIModerationForm::supportAlert(localize("Введите данные"));
        return;
    }
    for (const auto& edit : {m_nameEdit, m_reasonEdit})
        if (edit && edit->isAttached()) edit->detachWithIME();
    if (m_sendButton) m_sendButton->setInteractive(false);
    if (!m_waiting) Model::getInstance()->addListener(BusEvent::kCommandReply, this);
    m_waiting = true;
    m_seq = ScriptClient::unsetGag(nick, reason);
    if (m_seq == -1) {
        // Refused by the sender, which said why: no reply will come.
        if (m_sendButton) m_sendButton->setInteractive(true);
        stopWaiting();
    }
}

void GUIUngagPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCommandReply && m_waiting) {
        const auto seqIt = params.find("seq");
        const int* seq = seqIt == params.end() ? nullptr : boost::any_cast<int>(&seqIt->second);
        if (seq && *seq != 0 && *seq == m_seq) {
            if (m_sendButton) m_sendButton->setInteractive(true);
            const auto statusIt = params.find("status");
            const bool* ok = statusIt == params.end() ? nullptr : boost::any_cast<bool>(&statusIt->second);
            if (ok && *ok) {
                const std::string nick = m_nameEdit ? m_nameEdit->getText() : m_nick;
                // The Latin "C" of this text is the translation key's own.
                GUIModerationForm::supportAlert(
                    formatString(localize("C пользователя \"%s\" снят кляп"), nick));
                if (m_nameEdit) m_nameEdit->setText(std::string());
                m_nick.clear();
            }
            stopWaiting();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}
