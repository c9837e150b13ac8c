/*
 * Runs the form for sending a gift: recipient, note, gift preview, an anonymity box and the two
 * buttons. init() builds the fixed widgets once, and setup() must follow to create the buttons and
 * listen for a chosen gift. A choice arrives over the bus and goes through setGift(), which
 * switches the whole form between its empty and its filled state. send() checks the input, sends
 * the command and remembers its number, and onEvent() shows the success alert once the reply with
 * that number comes in. The number and the alert text are held only between those two steps.
 */
#include "modules/service/gifts/GUIGiftPanel.h"

#include <algorithm>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kPanelAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;   // 0x11
constexpr std::uint32_t kPanelRowAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;    // 6
constexpr std::uint32_t kPanelBarAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;     // 0x24
// The one event code onWidgetEvent() reacts to.
constexpr int kPanelPressCode = 310;
constexpr int kPanelBankTag = MainGUI::kOpenBankTag;
constexpr const char* kPanelButtonTileset = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
constexpr const char* kPanelSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
constexpr const char* kPanelButtons = "static/data/gui/tilesets/general/buttons/";

std::string recipientCaptionText(bool forClan) {
    return (forClan ? localize("Название клана") : localize("Имя получателя")) + ":";
}

// Does nothing when there is no main screen. The alert is passed no target of its own.
void showPanelAlert(const std::string& title, const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    if (auto gui = World::getInstance()->getMainGUI()) gui->showAlert(title, text, buttons, false, true, nullptr);
}

}  // namespace

GUIGiftPanel::GUIGiftPanel(int width, int height) : GUIFrame(width, height) {}

// setup() and send() register this object with Model, which would go on calling a destroyed panel.
// Both listeners are removed here whatever state the form is in.
GUIGiftPanel::~GUIGiftPanel() {
    Model::getInstance()->removeListener(BusEvent::kGiftChosen, this);
    Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
    m_preview.reset();
    m_choosePrompt.reset();
    m_anonymous.reset();
    m_recipientEdit.reset();
    m_noteEdit.reset();
    m_sendButton.reset();
    m_clearButton.reset();
    m_recipientCaption.reset();
    m_buttonBar.reset();
}

// Builds a caption with a text field below it and returns the row; the new field is handed back
// through edit, so that the caller can keep it as a member.
std::shared_ptr<GUIFrame> GUIGiftPanel::editRow(int width, std::shared_ptr<GUIRichTextEdit>& edit,
                                                const std::shared_ptr<GUILabel>& caption) const {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(kLayoutVertical, S(4.f));
    row->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    row->setLayoutAlign(kPanelRowAlign);
    row->setAutoHeight(true);
    // Created after the padding is set, because the field takes the row's inner width.
    edit = GUIRichTextEdit::createNameField(row->getInnerWidth());
    // A vertical frame stacks upwards: the caption stands above the field.
    row->addChild(edit);
    row->addChild(caption);
    row->updateLayout();
    return row;
}

void GUIGiftPanel::init() {
    GUIFrame::init();
    const int pad = S(8.f);
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kPanelAlign);
    setPadding(pad, pad, pad, pad);

    // The button bar along the bottom, as high as a standard button with its paddings.
    const auto buttonFace = Tileset::create(0, kPanelButtonTileset, 8);
    // With no tileset the face counts as 0 and the bar is only its paddings. For a pad of 8 and a
    // face of 34 the bar is 2 * 8 + 34 = 50 high.
    const int barHeight = 2 * pad + (buttonFace ? buttonFace->getBordersHeight() : 0);
    m_buttonBar = GUIFrame::create(std::max(0, getWidth() - 2 * pad), barHeight);
    m_buttonBar->setLayout(kLayoutJustified, 0);
    m_buttonBar->setPadding(pad, pad, pad, pad);
    // The bar is pinned to the bottom left by hand, so the panel's vertical layout must pass over
    // it.
    m_buttonBar->setLayoutIgnored(true);
    m_buttonBar->setPosition(pad, pad, kPanelBarAlign);
    addChild(m_buttonBar);

    auto form = GUIListPanel::create(false, false);
    // The form gets what the paddings, one spacing and the bar leave. With a height of 400, a pad
    // of 8, a spacing of 4 and a bar of 50 that is 400 - 16 - 4 - 50 = 330. A panel too small for
    // this gives 0, not a negative size.
    form->setSize(std::max(0, getWidth() - 2 * pad), std::max(0, getHeight() - 2 * pad - getSpacing() - barHeight));
    const int itemWidth = form->getItemWidth();

    m_recipientCaption = GUILabel::create(recipientCaptionText(false), Gui::getNormalBoldFontPath(), 0, 0, false);
    m_recipientCaption->setColor(Gui::getNamedColor("title"));
    form->addItem(editRow(itemWidth, m_recipientEdit, m_recipientCaption));

    auto noteCaption = GUILabel::create(localize("Подпись к подарку (опционально)") + ":",
                                        Gui::getNormalBoldFontPath(), 0, 0, false);
    noteCaption->setColor(Gui::getNamedColor("title"));
    form->addItem(editRow(itemWidth, m_noteEdit, noteCaption));

    m_preview = std::make_shared<GUIGiftsRoomCell>(itemWidth);
    m_preview->init();
    // Hidden until a gift is chosen; setGift() shows either this cell or the prompt, never both.
    m_preview->setVisible(false);
    // The height is fixed from the cell, so the rows around it do not move when the prompt and the
    // cell change places.
    auto giftArea = GUIFrame::create(itemWidth, m_preview->getHeight() + S(4.f));
    giftArea->setLayout(kLayoutVertical, 0);
    m_choosePrompt = GUILabel::create(localize("Выберите подарок"), Gui::getLargeBoldFontPath(), 0, 0, false);
    m_choosePrompt->setColor(Gui::getNamedColor("title"));
    giftArea->addChild(m_preview);
    giftArea->addChild(m_choosePrompt);
    giftArea->updateLayout();
    form->addItem(giftArea);

    form->addItem(GUISeparator::create(kPanelSeparatorImage, 0, false));

    m_anonymous = Gui::Default::createTextCheckBox(
        std::string(kPanelButtons) + "btn_light_yellow_shadow_h34_", std::string(kPanelButtons) + "btn_light_yellow_pressed_h34_",
        "static/data/gui/buttons/check_box_check_green.png", "static/data/gui/buttons/check_box_yellow_normal.png",
        "static/data/gui/buttons/check_box_yellow_pressed.png", localize("Отправить анонимно"),
        std::max(0, itemWidth - S(16.f)));
    form->addItem(m_anonymous);

    // Added before the form because the frame stacks upwards: the line ends up below the form,
    // just above the buttons.
    addChild(GUISeparator::create(kPanelSeparatorImage, 0, false));
    addChild(form);
    updateLayout();
}

// May be called again for another recipient: reset() first drops the old buttons and the
// kGiftChosen listener, so neither is there twice.
void GUIGiftPanel::setup(const std::string& recipient) {
    reset();
    if (!m_sendButton) {
        m_sendButton = GUIFrameButton::createWithText(localize("Отправить"), "Green");
        m_sendButton->setTarget(this, 0);
        if (m_buttonBar) m_buttonBar->addChild(m_sendButton);
    }
    if (!m_clearButton) {
        m_clearButton = GUIFrameButton::createWithText(localize("Очистить"), "Red");
        m_clearButton->setTarget(this, 0);
        if (m_buttonBar) m_buttonBar->addChild(m_clearButton);
    }
    if (m_buttonBar) m_buttonBar->updateLayout();
    // Must come after reset(), which empties both the member and the field.
    m_recipient = recipient;
    if (m_recipientEdit) m_recipientEdit->setText(recipient);
    Model::getInstance()->addListener(BusEvent::kGiftChosen, this);
}

// Empties the form and takes it out of use until the next setup(). The kCommandReply listener and
// the pending number stay, so a gift already sent still gets its success alert.
void GUIGiftPanel::reset() {
    clear(false);
    if (m_buttonBar) {
        // The buttons are dropped from the bar and from the members together; setup() makes new
        // ones only where the members are null.
        m_buttonBar->removeAllChildren(true);
        m_sendButton.reset();
        m_clearButton.reset();
    }
    // Lets go of the keyboard, which would otherwise stay tied to a field of a form no longer in
    // use.
    if (m_recipientEdit) m_recipientEdit->detachWithIME();
    if (m_noteEdit) m_noteEdit->detachWithIME();
    Model::getInstance()->removeListener(BusEvent::kGiftChosen, this);
}

// With notify set the bus is told that the choice is gone. The Clear button asks for that; reset()
// does not.
void GUIGiftPanel::clear(bool notify) {
    m_recipient.clear();
    m_giftTplId = 0;
    // Id 0 stands for no gift and brings back the prompt, the personal caption and the disabled
    // Send button.
    setGift(0);
    if (m_anonymous) m_anonymous->setChecked(false);
    if (m_recipientEdit) m_recipientEdit->setText(std::string());
    if (m_noteEdit) m_noteEdit->setText(std::string());
    if (notify) Model::getInstance()->post(BusEvent::kGiftChoiceCleared, EventParams());
}

void GUIGiftPanel::setSendEnabled(bool on) {
    // There is no button before the first setup() and after a reset().
    if (!m_sendButton) return;
    m_sendButton->setInteractive(on);
    // 128 of 255 draws the disabled button at about half opacity.
    m_sendButton->setFrameOpacity(on ? 255 : 128);
}

// The id is stored even when no template is found for it; the form then shows its empty state, and
// send() looks the template up again before it does anything.
void GUIGiftPanel::setGift(int giftTplId) {
    m_giftTplId = giftTplId;
    if (!m_preview) return;
    if (const GiftTpl* gift = World::getInstance()->getGiftTpl(giftTplId)) {
        m_preview->setGift(*gift, 0.f);
        m_preview->setVisible(true);
        if (m_choosePrompt) m_choosePrompt->setVisible(false);
        setSendEnabled(true);
        if (m_recipientCaption) m_recipientCaption->setText(recipientCaptionText(Gifts::tplForClan(*gift)));
        if (m_anonymous) {
            // A tick made for the last gift must not carry over, least of all to a gift that hides
            // the box, where the player could not take it off.
            m_anonymous->setChecked(false);
            m_anonymous->setVisible(!Gifts::tplDenyAnonym(*gift));
        }
    } else {
        m_preview->setVisible(false);
        if (m_choosePrompt) m_choosePrompt->setVisible(true);
        setSendEnabled(false);
        if (m_recipientCaption) m_recipientCaption->setText(recipientCaptionText(false));
    }
    // The prompt and the cell have just changed visibility, so their shared frame has to place
    // them anew.
    if (m_preview->getParentFrame()) m_preview->getParentFrame()->updateLayout();
}

// Stops at the first problem, in the order empty name, own name, too little money, and leaves the
// form as it is so that the player can correct it. Nothing goes out until all three checks have
// passed.
void GUIGiftPanel::send() {
    World* world = World::getInstance();
    const GiftTpl* gift = world->getGiftTpl(m_giftTplId);
    if (!gift || !m_recipientEdit) return;
    // Without a user the checks for the own name and for money are skipped.
    const UserVO* user = world->getUserVO();
    const std::u16string& typed = m_recipientEdit->getWideText();
    std::string problem;
    if (typed.empty())
        problem = localize("Не указано имя получателя");
    else if (user && typed == utf8ToUtf16(user->getData().name))
        problem = localize("Отправлять подарок себе нельзя");
    if (!problem.empty()) {
        showPanelAlert(localize("Покупка подарка"), problem, {});
        return;
    }
    const int price = Gifts::tplPrice(*gift);
    const int moneyType = Gifts::tplMoneyType(*gift);
    // Each kind of money is compared only with its own balance. An exact match is enough: with a
    // price of 100, a balance of 100 passes and 99 gives the alert.
    const bool shortOfMoney =
        user && ((moneyType == world->getEnumValue("moneyType", "game") && user->getMoney() < price) ||
                 (moneyType == world->getEnumValue("moneyType", "real") && user->getReal() < price));
    if (shortOfMoney) {
        showPanelAlert(localize("Покупка подарка"),
                       localize("Недостаточно денег для покупки подарка. Воспользуйтесь банком для пополнения "
                                "своего счета."),
                       {GUIAlertButtonWithTag(nullptr, localize("Банк"), "Green", kPanelBankTag, 0)});
        return;
    }
    m_recipient = utf16ToUtf8(typed);
    const std::string note = m_noteEdit ? utf16ToUtf8(m_noteEdit->getWideText()) : std::string();
    const bool anonym = m_anonymous && m_anonymous->isChecked();
    // Put together now, because the gift and the recipient on the form may have changed by the
    // time the reply comes.
    const std::string successText = formatString(
        Gifts::tplForClan(*gift) ? localize("Подарок %s отправлен клану %s")
                                 : localize("Подарок %s отправлен пользователю %s"),
        Gifts::tplTitle(*gift), m_recipient);
    // The number the command went out with; a refused command leaves nothing to wait for.
    const int seq = ScriptClient::gift(m_giftTplId, m_recipient, note, anonym);
    if (seq > 0) {
        m_pendingSeq = seq;
        m_successText = successText;
        // Replies are listened for only while one is awaited; onEvent() removes the listener
        // again.
        Model::getInstance()->addListener(BusEvent::kCommandReply, this);
    } else {
        m_pendingSeq = 0;
        m_successText.clear();
        Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
    }
}

void GUIGiftPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kGiftChosen) {
        const auto found = params.find("giftId");
        // The pointer form of any_cast gives null for a value of another type instead of throwing.
        // A missing or mistyped giftId therefore counts as 0 and empties the choice.
        const int* id = found == params.end() ? nullptr : boost::any_cast<int>(&found->second);
        setGift(id ? *id : 0);
    } else if (eventId == BusEvent::kCommandReply) {
        const auto seqIt = params.find("seq");
        const auto statusIt = params.find("status");
        const int* seq = seqIt == params.end() ? nullptr : boost::any_cast<int>(&seqIt->second);
        const bool* status = statusIt == params.end() ? nullptr : boost::any_cast<bool>(&statusIt->second);
        // Replies to other commands pass by here too, so the number has to match the one sent.
        // Zero never matches, since m_pendingSeq is 0 when nothing is awaited.
        if (seq && *seq != 0 && *seq == m_pendingSeq) {
            // A failed reply, or one without a status, shows no alert here but still ends the wait
            // below.
            if (status && *status)
                showPanelAlert(localize("Подарок"), m_successText,
                               {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0, 0)});
            m_successText.clear();
            m_pendingSeq = 0;
            Model::getInstance()->removeListener(BusEvent::kCommandReply, this);
        }
    }
    // The base class gets every event, including the ones handled above.
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIGiftPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // With a null sender let through, a button not yet created would compare equal to it and count
    // as pressed.
    if (!sender || code != kPanelPressCode) return;
    if (sender == m_sendButton.get())
        send();
    else if (sender == m_clearButton.get())
        clear(true);
}
