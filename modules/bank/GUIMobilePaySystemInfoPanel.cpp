/*
 * Shows how to pay through the payment system picked in the list and starts the payment. A press
 * event from the list leads to showPaySystem, which drops the old children and lays out new ones
 * from top to bottom, working down from the bottom edge of what already stands above. The row's
 * flags then choose one of three endings and set m_mode. A typed phone travels in two ways: in
 * offers mode the end of editing hands it to m_offers, while in link mode openPayment reads the
 * field when the button is pressed and paymentUrl puts it into the address.
 */
#include "modules/bank/GUIMobilePaySystemInfoPanel.h"

#include "base/PlatformFiles.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/GUIBankCollections.h"
#include "modules/bank/GUIMobilePaySystemList.h"
#include "modules/bank/GUIMobilePaySystemListLabel.h"
#include "modules/bank/GUIMobilePayments.h"
#include "modules/bank/MobilePayUrl.h"
#include "modules/login/LoginWidgets.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Number of the field in the pay type record that holds the text shown under the player's id in
// terminal mode.
constexpr PropertyBag::Field kInfoPayTypeDescription = 2;
const char* const kInfoSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kInfoPhoneFrame = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";

std::shared_ptr<GUILabel> infoLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

std::shared_ptr<GUIWidget> infoGreenButton(const std::string& caption, std::function<void()> action) {
    auto label = GUILabel::create(caption, Gui::getSmallGradientFontPath(), 0, 0, false);
    Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
    return Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
        label, std::nullopt, std::move(action), Gui::Default::getGreenButtonTilesetRef(),
        Gui::Button::PressedLook(cocos2d::ccColor3B{191, 191, 191}), form);
}

// Gives 0 while there is no user, so the offers, the terminal id and the payment URL can still be
// built without a null check at the call.
int infoUserId() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getId() : 0;
}

}  // namespace

GUIMobilePaySystemInfoPanel::GUIMobilePaySystemInfoPanel() = default;

GUIMobilePaySystemInfoPanel::~GUIMobilePaySystemInfoPanel() = default;

void GUIMobilePaySystemInfoPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code,
                                                const UiEventPoint& point) {
    // The list stores its new current row before it notifies, so getCurrentLabel already returns
    // the row just pressed. The return stands outside the cast, so a press with this id ends here
    // even when the sender is not the list.
    if (code == kUiPressed && eventId == GUIMobilePaySystemList::kListId) {
        if (auto* list = dynamic_cast<GUIMobilePaySystemList*>(sender))
            if (GUIMobilePaySystemListLabel* row = list->getCurrentLabel()) showPaySystem(*row);
        return;
    }
    // The sender is compared with the present field, so events from other edits, or any event
    // while no phone box is shown, go on to the base class.
    if (sender && m_phoneInput && sender == m_phoneInput.get() &&
        (code == GUIRichTextEdit::kUiEditingEnded || code == GUIRichTextEdit::kUiSubmitted)) {
        // m_offers exists in offers mode alone. In link mode nothing needs storing, because
        // openPayment reads the field itself.
        if (m_offers) m_offers->setPhone(utf16ToUtf8(m_phoneInput->getWideText()));
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// Builds the whole panel anew from the row. The shared pointers are reset together with the
// children, so the getters and onWidgetEvent can't reach widgets of the previous payment system; a
// branch below that doesn't create a widget leaves its pointer null.
void GUIMobilePaySystemInfoPanel::showPaySystem(const GUIMobilePaySystemListLabel& row) {
    ++m_showCount;
    removeAllChildren(true);
    m_phoneInput.reset();
    m_offers.reset();
    m_continueButton.reset();
    m_mode = Mode::None;
    const int innerW = getInnerWidth();
    const int innerH = getInnerHeight();

    // Copies, not references: the button actions below capture them and run later, when the row
    // passed in may no longer be there.
    const std::string title = row.getAdditionalTitle();
    const std::string link = row.getLink();
    auto more = infoGreenButton(localize(std::string("Подробнее")), [title, link] {
        MainGUI::openUrl(World::getInstance()->getMainGUI(), title, link, true, true);
    });
    more->setName("more");
    more->setPosition(innerW - S(20.f), innerH - S(20.f), kAlignRight | kAlignTop);
    addChild(more);

    auto titleLabel = infoLabel(title, Gui::getLargeFontPath());
    // Top minus half the height is the button's middle line, so the title stands level with the
    // button whatever their font heights are.
    titleLabel->setPosition(S(20.f), more->getTop() - more->getHeight() / 2, kAlignLeft | kAlignCenterY);
    addChild(titleLabel);

    auto separator = GUISeparator::create(kInfoSeparator, innerW - S(80.f), false);
    separator->setPosition(innerW / 2, more->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
    addChild(separator);

    // Reads from left to right as one equation: a real icon, "1 =", a gold icon, "1 =", then the
    // row's rate written in its currency format. The layout is updated before the frame is placed,
    // since centring needs its final width.
    auto rate = GUIFrame::createAutoSized();
    rate->setName("rate");
    rate->setLayout(kLayoutHorizontal, S(10.f));
    rate->setLayoutAlign(3);
    rate->addChild(infoLabel(localize(std::string("Курс:")), Gui::getLargeFontPath()), 0.f, 0);
    rate->addChild(GUISprite::create("static/data/gui/icons/money/moneyRealBig.png"), 0.f, 0);
    rate->addChild(infoLabel(localize(std::string("1 = ")), Gui::getLargeFontPath()), 0.f, 0);
    rate->addChild(GUISprite::create("static/data/gui/icons/money/moneyGoldBig.png"), 0.f, 0);
    rate->addChild(infoLabel(localize(std::string("1 = ")), Gui::getLargeFontPath()), 0.f, 0);
    auto price = infoLabel(formatString(row.getCurrencyFormat(), row.getRate()), Gui::getLargeFontPath());
    price->setName("ratePrice");
    rate->addChild(price, 0.f, 0);
    rate->updateLayout();
    rate->setPosition(innerW / 2, separator->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
    addChild(rate);

    // Lowest widget so far. The three endings below hang from its bottom edge, so they need not
    // know whether a phone box was added.
    std::shared_ptr<GUIWidget> upper = rate;
    if (row.needsPhone()) {
        auto box = GUIFrame::create();
        box->setName("phoneBox");
        // m_phoneInput is handed over to be filled with the edit inside the field; it was reset
        // above, so the check that follows tells whether one was made.
        auto field = Modules::Login::createPhoneField(innerW - S(120.f), S(400.f),
                                                      localize(std::string("Номер телефона (без +7 или 8)")),
                                                      m_phoneInput);
        if (m_phoneInput) {
            // Enter reports 335 to the panel.
            m_phoneInput->setNextEdit(nullptr);
            // Makes the panel the receiver of the edit's events; without it onWidgetEvent would
            // not get the typed phone and the offers would keep an empty one.
            m_phoneInput->setTarget(this, 0);
        }
        box->addChild(field);
        // The extra height is shared out around the field: of the 60 units, 16 lie above it and
        // about 44 remain below, where the red note stands 16 units from the bottom.
        box->setSize(innerW - S(80.f), field->getHeight() + S(60.f));
        field->setPosition(box->getWidth() / 2, box->getHeight() - S(16.f), kAlignCenterX | kAlignTop);
        if (auto frame = Tileset::create(0, kInfoPhoneFrame, 8)) box->addDecoration(frame);
        auto note = GUILabel::create(localize(std::string("указывать обязательно")), Gui::getNormalFontPath(), 0, 0,
                                     false);
        note->setColor(cocos2d::ccColor3B{225, 0, 0});
        note->setPosition(S(28.f), S(16.f), kAlignLeft | kAlignBottom);
        box->addChild(note);
        box->setPosition(innerW / 2, rate->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
        addChild(box);
        upper = box;
    }

    // Terminal outranks the hidden flag: a terminal row shows the id whatever the other flag says,
    // a row with neither flag shows offers, and a row with the hidden flag alone gets the link
    // button.
    if (!row.isTerminal() && !row.isRealSelectHidden()) {
        m_mode = Mode::Offers;
        auto list = GUIListPanel::create(false, false);
        list->setName("offers");
        // The list stands on the panel's bottom edge and reaches up to 20 units below the upper
        // widget, so a phone box makes it shorter instead of being covered.
        list->setSize(innerW, upper->getBottom() - S(20.f));
        list->setPosition(innerW / 2, 0, kAlignCenterX | kAlignBottom);
        // The phone starts empty because the box has just been created; it arrives later through
        // setPhone when editing ends.
        m_offers = std::make_shared<GUIMobilePayments>(list->getItemWidth(), infoUserId(), row.getPayTypeId(), false,
                                                       row.getRate(), row.getAnte(), row.getCurrencyFormat(),
                                                       row.needsPhone(), std::string());
        m_offers->init();
        list->addItem(m_offers);
        list->addItem(GUIBankCollections::create(list->getItemWidth()));
        addChild(list);
    } else if (row.isTerminal()) {
        m_mode = Mode::Terminal;
        auto first = infoLabel(localize(std::string("При оплате в терминале используйте ID персонажа:")),
                               Gui::getLargeFontPath());
        first->setPosition(getWidth() / 2, upper->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
        addChild(first);
        auto id = GUILabel::create(formatString("%i", infoUserId()), Gui::getHugeBoldFontPath(), 0, 0, false);
        id->setName("playerId");
        id->setColor(cocos2d::ccColor3B{225, 0, 0});
        id->setPosition(getWidth() / 2, first->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
        addChild(id);
        // An unknown pay type gives a null record, and the panel then ends with the id and no
        // description.
        if (const PayType* record = World::getInstance()->getPayType(row.getPayTypeId())) {
            auto view = GUICustomRichTextView::create(0.f, 0.f);
            view->setName("description");
            view->setWidth(innerW);
            view->setAutoHeight(true);
            view->pushStyle(RichTextStyle(false, Gui::getNamedColor("standart"), Gui::getLargeFontPath()));
            view->setText(record->m_fields.getString(kInfoPayTypeDescription));
            view->setPosition(getWidth() / 2, id->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
            addChild(view);
        }
    } else {
        m_mode = Mode::Link;
        auto label = infoLabel(localize(std::string("Переход на сайт платежной системы:")), Gui::getLargeFontPath());
        label->setPosition(10, upper->getBottom() - S(20.f), kAlignLeft | kAlignTop);
        addChild(label);
        // The action holds its own pointer to this field. It keeps the edit alive as long as the
        // action lives and doesn't follow later changes of m_phoneInput.
        std::shared_ptr<GUIRichTextEdit> phoneInput = m_phoneInput;
        const int payTypeId = row.getPayTypeId();
        m_continueButton = infoGreenButton(localize(std::string("Продолжить оплату")),
                                           [this, title, phoneInput, payTypeId] {
                                               openPayment(title, phoneInput, payTypeId);
                                           });
        m_continueButton->setName("continue");
        m_continueButton->setPosition(innerW / 2, label->getBottom() - S(20.f), kAlignCenterX | kAlignTop);
        addChild(m_continueButton);
    }
}

// An empty result means that there is nothing to open. An empty phone is a valid case and gives a
// URL without the phone parameter, as for a system with no phone box; a phone that is given must
// pass checkedPhone, and the checked form is what goes into the URL.
std::string GUIMobilePaySystemInfoPanel::paymentUrl(const std::string& phone, int payTypeId) {
    std::string url = MobilePay::baseUrl();
    if (url.empty()) return url;
    if (phone.empty()) return url + formatString("?uid=%i&payType=%i", infoUserId(), payTypeId);
    const std::string checked = MobilePay::checkedPhone(phone);
    if (checked.empty()) return std::string();
    return url + formatString("?uid=%i&payType=%i&params[phone]=%s", infoUserId(), payTypeId, checked);
}

void GUIMobilePaySystemInfoPanel::openPayment(const std::string& title,
                                              const std::shared_ptr<GUIRichTextEdit>& phoneInput, int payTypeId) {
    // The text is taken before the edit is detached, and input ends before either the alert or the
    // page comes up.
    const std::string phone = phoneInput ? utf16ToUtf8(phoneInput->getWideText()) : std::string();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (phoneInput) phoneInput->detachWithIME();
    // Tested here although paymentUrl tests it again: its empty string could also mean a missing
    // base URL, so it could not tell when the phone alert is due.
    if (!phone.empty() && MobilePay::checkedPhone(phone).empty()) {
        if (gui)
            gui->showAlert(localize(std::string("Банк")), localize(std::string("Неверно указан номер телефона")), {},
                           false, true, nullptr);
        return;
    }
    MainGUI::openUrl(gui, title, paymentUrl(phone, payTypeId), false, true);
}
