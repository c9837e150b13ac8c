/*
 * Shows the player's loan from the bank and lets the player take or repay one. The widgets live
 * only while the page is shown: showing it builds two sections, fills them from the user record
 * and starts listening for user updates, and hiding it drops the widgets and the listener. Each
 * refresh compares the loan amount with its limits and opens the take section, the current loan
 * section, both or neither. Clicks send the request or call the user object, and a later user
 * update redraws the page.
 */
#include "modules/bank/GUICreditPage.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/bank/BankArrows.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kCreditLoanAmount = 0;
constexpr PropertyBag::Field kCreditLoanMax = 1;
constexpr PropertyBag::Field kCreditLoanExpire = 3;
// Index into the settings' fields, unlike the three above, which index the user's loan record.
constexpr PropertyBag::Field kCreditLoanValidity = 58;
const char* const kCreditSeparator = "static/data/gui/separators/horizontal_yellow.png";

// The width is fixed by the caller, while the height starts at 0 and follows the content. If the
// tileset can't be created, the section simply has no background.
std::shared_ptr<GUIFrame> creditSection(int width) {
    auto section = GUIFrame::create(width, 0);
    section->setAutoHeight(true);
    if (auto face = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8))
        section->addDecoration(face);
    section->setLayout(GUIFrame::kLayoutVertical, S(16.f));
    section->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    return section;
}

// The style is pushed while the view is still empty, so that refresh can later set plain strings
// without repeating the font and colour. These views, not labels, take the lines that carry {real
// N} markup.
std::shared_ptr<GUICustomRichTextView> creditText() {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    RichTextStyle style = view->currentStyle();
    style.setFont(Gui::getNormalFontPath());
    style.setBold(true);
    style.m_color = Gui::getNamedColor("title");
    view->pushStyle(style);
    return view;
}

void creditAppend(GUIFrame& frame, const std::shared_ptr<GUIWidget>& child) {
    frame.addChild(child, 0.f, frame.getChildCount());
}

// A term that has already passed counts as 0: with expire 1000 and now 1600 the argument is -600
// and the text is that of a zero duration.
std::string creditDuration(double seconds) {
    return Utils::formatDuration(seconds > 0.0 ? Utils::serverInt(seconds) : 0, false, 2);
}

}  // namespace

// Sets up only the frame; the sections are built when the page is shown. The caption label sits
// outside the page's own content and may be null, so refresh tests it before each use.
GUICreditPage::GUICreditPage(std::shared_ptr<GUILabel> captionLabel)
    : GUIPropertyPage("static/data/gui/icons/bank_icon.png", localize(std::string("Кредит")), nullptr),
      m_captionLabel(std::move(captionLabel)) {
    setPadding(S(40.f), S(40.f), S(40.f), S(40.f));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
}

GUICreditPage::~GUICreditPage() = default;

// Resetting the pointers matters as much as removing the children: refresh and onWidgetEvent take
// a null pointer to mean that the content isn't built.
void GUICreditPage::clearContent() {
    removeAllChildren(true);
    m_list.reset();
    m_takeSection.reset();
    m_maximumText.reset();
    m_periodText.reset();
    m_amount.reset();
    m_takeButton.reset();
    m_currentSection.reset();
    m_toPayText.reset();
    m_dueText.reset();
    m_repayButton.reset();
    // Also reached when nothing is registered, since build starts with this method on the first
    // show.
    Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
}

void GUICreditPage::build() {
    clearContent();
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setSpacing(S(40.f));
    addChild(m_list, 0.f, 0);
    // Read after setSize, because both sections take their width from the sized list.
    const int width = m_list->getItemWidth();

    m_takeSection = creditSection(width);
    auto takeHeading = GUILabel::create(localize(std::string("Вы можете взять кредит!")),
                                        Gui::getHugeFontPath(), 0, 0, false);
    takeHeading->setColor(Gui::getNamedColor("green"));
    creditAppend(*m_takeSection, takeHeading);
    creditAppend(*m_takeSection, GUISeparator::create(kCreditSeparator, 0, false));
    m_maximumText = creditText();
    creditAppend(*m_takeSection, m_maximumText);
    m_periodText = creditText();
    creditAppend(*m_takeSection, m_periodText);
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(16.f));
    row->addChild(createBankArrowButton(this, kMinusId, false), 0.f, 0);
    // The change callback does nothing: the amount is read from the field when the take button is
    // clicked.
    m_amount = GUIMoney::create(true, true, [] {});
    m_amount->setReal(0);
    m_amount->setNumpadOffset(cocos2d::CCPoint(static_cast<float>(-S(24.f)), 0.f));
    row->addChild(m_amount, 0.f, 0);
    row->addChild(createBankArrowButton(this, kPlusId, true), 0.f, 0);
    m_takeButton = GUIFrameButton::createWithText(localize(std::string("Взять деньги")) + "!", "Green");
    // Both this button and the repay button use id 0, so onWidgetEvent tells them apart by sender;
    // the arrows are told apart by their ids.
    m_takeButton->setTarget(this, 0);
    row->addChild(m_takeButton, 0.f, 0);
    row->updateLayout();
    creditAppend(*m_takeSection, row);
    m_takeSection->updateLayout();
    m_list->addItem(m_takeSection);

    m_currentSection = creditSection(width);
    auto currentHeading = GUILabel::create(localize(std::string("Ваш текущий кредит")) + ":",
                                           Gui::getHugeFontPath(), 0, 0, false);
    currentHeading->setColor(Gui::getNamedColor("red"));
    creditAppend(*m_currentSection, currentHeading);
    creditAppend(*m_currentSection, GUISeparator::create(kCreditSeparator, 0, false));
    m_toPayText = creditText();
    creditAppend(*m_currentSection, m_toPayText);
    m_dueText = creditText();
    creditAppend(*m_currentSection, m_dueText);
    m_repayButton = GUIFrameButton::createWithText(localize(std::string("Погасить кредит")), "Green");
    m_repayButton->setTarget(this, 0);
    creditAppend(*m_currentSection, m_repayButton);
    m_currentSection->updateLayout();
    m_list->addItem(m_currentSection);
}

void GUICreditPage::refresh() {
    if (m_captionLabel) m_captionLabel->setText(localize(std::string("Информация по кредиту")) + ":");
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // The caption is already set by now, so it changes even when there is no user or the sections
    // aren't built.
    if (!user || !m_takeSection || !m_currentSection) return;
    const PropertyBag& loan = user->getLoan();
    const int amount = loan.getInt(kCreditLoanAmount);
    const int max = loan.getInt(kCreditLoanMax);
    const double expire = loan.getDouble(kCreditLoanExpire);
    const int maxLoan = user->getMaxLoan();
    const double now = getServerTime();
    // Shared by the two branches with a debt. It captures locals by reference, so it must not
    // outlive this call.
    auto showCurrent = [&] {
        m_currentSection->open();
        m_toPayText->setText(localize(std::string("Сумма к оплате")) + ": {real " + std::to_string(amount) +
                             "}");
        m_dueText->setText(localize(std::string("Срок погашения")) + ": " + creditDuration(expire - now));
    };
    if (amount == 0 && maxLoan == 0) {
        m_takeSection->close();
        m_currentSection->close();
        if (m_captionLabel) m_captionLabel->setText(localize(std::string("Вы не можете взять кредит")));
    } else if (amount == 0 && maxLoan > 0) {
        m_currentSection->close();
        m_takeSection->open();
        m_maximumText->setText(localize(std::string("Максимальная сумма")) + ": {real " +
                               std::to_string(maxLoan) + "}");
        // Without a loan there is no expiry to count down to, so the period comes from the
        // settings.
        m_periodText->setText(localize(std::string("На период")) + ": " +
                              creditDuration(world->getSettings().m_fields.getDouble(kCreditLoanValidity)));
        m_amount->setReal(maxLoan);
        m_amount->setRealMax(maxLoan);
    } else if (amount > 0 && amount < max) {
        // Part of the limit is used and the rest is still on offer: with 300 owed out of 1000, the
        // field gets 700 as both value and maximum. Both sections are open, and the period shown
        // is the time left on the existing loan, not a new full term.
        const int free = max - amount;
        m_takeSection->open();
        m_maximumText->setText(localize(std::string("Максимальная сумма")) + ": {real " +
                               std::to_string(free) + "}");
        m_periodText->setText(localize(std::string("На период")) + ": " + creditDuration(expire - now));
        m_amount->setReal(free);
        m_amount->setRealMax(free);
        showCurrent();
    } else if (amount >= 1 && amount == max) {
        // The limit is used up, so only repayment is offered.
        m_takeSection->close();
        showCurrent();
    }
    // Needed after the branches above, which open and close sections within the list.
    if (m_list) m_list->updateLayout();
}

// The listener must be added after build, because build calls clearContent, which removes it.
void GUICreditPage::onPageShown() {
    build();
    refresh();
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
}

void GUICreditPage::onPageHidden() {
    clearContent();
}

void GUICreditPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A refresh puts the offered maximum back into the amount field, replacing what the player has
    // entered.
    if (eventId == BusEvent::kUserInfoApplied) refresh();
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUICreditPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    UserVO* user = World::getInstance()->getUserVO();
    auto alert = [](const char* text) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showAlert(localize(std::string("Кредит")), localize(std::string(text)), {}, false, true, {});
    };
    if (sender && m_takeButton && sender == m_takeButton.get()) {
        // Zero or negative amounts are dropped without a message, which covers the field's initial
        // 0.
        if (!m_amount || m_amount->getReal() <= 0 || !user) return;
        if (user->hasPunishments()) {
            alert("Невозможно выполнить данное действие, на Вас наложено наказание");
            return;
        }
        // Nothing on the page changes here; new figures appear when kUserInfoApplied arrives.
        ScriptClient::getLoan(m_amount->getReal());
        return;
    }
    if (sender && m_repayButton && sender == m_repayButton.get()) {
        if (!user) return;
        // Repayment is for the whole debt, and an exact balance is enough: with 500 owed, 499
        // raises the alert and 500 goes on. Punishments block taking a loan but aren't checked
        // here.
        if (user->getReal() < user->getLoan().getInt(kCreditLoanAmount)) {
            alert("У Вас не хватает реалов для погашения кредита.");
            return;
        }
        user->payOffLoanIfAffordable();
        return;
    }
    // Each arrow click moves the amount by 100, so 250 becomes 350 or 150. The sum is done in 64
    // bits so that a value near the int limit can't overflow before it is narrowed.
    if ((eventId == kPlusId || eventId == kMinusId) && m_amount)
        m_amount->setReal(Utils::clampedInteger<int>(std::int64_t{m_amount->getReal()} + (eventId == kPlusId ? 100 : -100)));
}
