/*
 * Lets the player choose an amount of reals, shows the coins it would bring and sends the exchange
 * request. Input comes from the amount field's callback or from the arrows, and both paths
 * recompute the coin figure from the amount. Nothing is deducted locally: the player's own figure
 * changes when the bus reports new user data. The widgets are rebuilt on each show, and build()
 * also adds the bus listener that onPageHidden() removes.
 */
#include "modules/bank/GUIExchangePage.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/bank/BankArrows.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// A width of 0 is for a box that gets its width later, as the amount box does. The height comes
// from the tileset's borders, so without the tileset the box keeps the size it was created with.
std::shared_ptr<GUIFrame> exchangeBox(int width) {
    auto box = GUIFrame::create(width, 0);
    box->setLayout(GUIFrame::kLayoutHorizontal, S(4.f));
    box->setPadding(S(20.f), 0, S(20.f), 0);
    auto face = Tileset::create(0, Gui::Default::getLightYellowShadowH74Tileset(), 8);
    if (face) {
        box->addDecoration(face);
        box->setSize(width, face->getBordersHeight());
    }
    return box;
}

std::shared_ptr<GUIFrame> exchangeColumn(const char* caption, const std::shared_ptr<GUIWidget>& box) {
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(20.f));
    // The colon is added after the translation, so captions are looked up without it.
    auto label = GUILabel::create(localize(std::string(caption)) + ":", Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    column->addChild(label, 0.f, 0);
    column->addChild(box, 0.f, 1);
    column->updateLayout();
    return column;
}

/// The player's own money, which the exchanged amount may not pass.
GUIMoney::Purse exchangerOwnPurse() {
    const UserVO* user = World::getInstance() ? World::getInstance()->getUserVO() : nullptr;
    return user ? GUIMoney::Purse{user->getMoney(), user->getReal()} : GUIMoney::Purse{};
}

}  // namespace

GUIExchangePage::GUIExchangePage(std::shared_ptr<GUILabel> captionLabel)
    : GUIPropertyPage("static/data/gui/bank/icon_bank2.png", localize(std::string("Обмен")), nullptr),
      m_captionLabel(std::move(captionLabel)) {
    setPadding(S(40.f), S(40.f), S(40.f), S(40.f));
    setLayout(kLayoutVertical, S(40.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    build();
}

GUIExchangePage::~GUIExchangePage() = default;

// Called by the constructor and again by onPageShown(). It replaces every widget member, so a
// pointer taken from a getter earlier refers to a removed widget afterwards.
void GUIExchangePage::build() {
    removeAllChildren(true);
    const int w5 = getWidth() / 5;
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(80.f));

    auto ownBox = exchangeBox(w5);
    // Both figures on the field plate: the real's and the coins' light colours fade on the box.
    m_ownReal = GUIMoney::create(true, false, {});
    m_ownReal->addPlate();
    ownBox->addChild(m_ownReal);
    ownBox->updateLayout();

    auto amountBox = exchangeBox(0);
    amountBox->setAutoWidth(true);
    m_minus = createBankArrowButton(this, kMinusId, false);
    amountBox->addChild(m_minus, 0.f, 0);
    // On the first build m_coins is still null here and during setReal(0) below, which is why
    // onAmountChanged() checks both fields.
    m_amount = GUIMoney::create(true, true, [this] { onAmountChanged(); });
    m_amount->setReal(0);
    // The function itself is passed, not its result, so each call reads the player's current money
    // instead of the figure at build time.
    m_amount->setLimitToOwn(exchangerOwnPurse);
    m_amount->setNumpadOffset(cocos2d::CCPoint(static_cast<float>(-S(24.f)), 0.f));
    amountBox->addChild(m_amount, 0.f, 0);
    m_plus = createBankArrowButton(this, kPlusId, true);
    amountBox->addChild(m_plus, 0.f, 0);
    amountBox->updateLayout();
    // The first layout measures the arrows and the field. Automatic width is then switched off so
    // that the box can be widened to a fifth of the page, and the second layout places the
    // children in the final width. With a fifth of 200, content of 150 gives 200 and content of
    // 260 stays 260.
    amountBox->setAutoWidth(false);
    amountBox->setSize(std::max(amountBox->getWidth(), w5), amountBox->getHeight());
    amountBox->updateLayout();

    auto coinsBox = exchangeBox(w5);
    m_coins = GUIMoney::create(true, false, {});
    m_coins->addPlate();
    coinsBox->addChild(m_coins);
    coinsBox->updateLayout();

    row->addChild(exchangeColumn("У Вас сейчас", ownBox), 0.f, 0);
    row->addChild(exchangeColumn("Обменять", amountBox), 0.f, 0);
    row->addChild(exchangeColumn("Вы получите", coinsBox), 0.f, 0);
    row->updateLayout();
    addChild(row, 0.f, getChildCount());

    m_exchangeButton = GUIFrameButton::createWithText(localize(std::string("Обменять")), "Green");
    m_exchangeButton->setTarget(this, 0);
    addChild(m_exchangeButton, 0.f, getChildCount());
    updateLayout();
    updateOwnReal();
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
}

void GUIExchangePage::updateOwnReal() {
    UserVO* user = World::getInstance()->getUserVO();
    if (m_ownReal && user) m_ownReal->setReal(user->getReal());
}

void GUIExchangePage::onAmountChanged() {
    // The product is formed in 64 bits before it is narrowed: 30,000,000 * 100 = 3,000,000,000
    // would not fit a 32-bit int.
    if (m_amount && m_coins) m_coins->setMoney(Utils::clampedInteger<int>(std::int64_t{m_amount->getReal()} * 100), true);
}

void GUIExchangePage::onPageShown() {
    // Must come before the resets below, because it creates the fields they act on.
    build();
    if (m_captionLabel)
        m_captionLabel->setText(
            localize(std::string("Укажите, сколько реалов Вы хотете обменять на монеты")) + ":");
    if (m_amount) m_amount->setReal(0);
    if (m_coins) m_coins->setMoney(0, true);
}

void GUIExchangePage::onPageHidden() {
    removeAllChildren(true);
    // The numeric pad is a module of its own and is not among the children removed above, so it
    // has to be closed separately.
    if (auto gui = World::getInstance()->getMainGUI()) gui->closeModule("numpad");
    Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
}

void GUIExchangePage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied) updateOwnReal();
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIExchangePage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender && m_exchangeButton && sender == m_exchangeButton.get()) {
        // An amount of zero sends nothing. After a request the amount is cleared at once, so a
        // second click does not repeat it; the player has to enter a new amount.
        if (m_amount && m_amount->getReal() > 0) {
            ScriptClient::exchange(m_amount->getReal());
            m_amount->setReal(0);
            if (m_coins) m_coins->setMoney(0, true);
        }
        return;
    }
    if ((eventId == kPlusId || eventId == kMinusId) && m_amount) {
        // Both arrows share this line and differ only in the event id. From 250, plus asks for 350
        // and minus for 150.
        m_amount->setReal(Utils::clampedInteger<int>(std::int64_t{m_amount->getReal()} + (eventId == kPlusId ? 100 : -100)));
        // Reads the amount back instead of reusing the requested one, so the coins match whatever
        // the field accepted. An amount of 350 shows 35,000.
        if (m_coins) m_coins->setMoney(Utils::clampedInteger<int>(std::int64_t{m_amount->getReal()} * 100), true);
    }
}
