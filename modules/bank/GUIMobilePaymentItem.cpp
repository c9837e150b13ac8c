/*
 * Shows an amount of money for sale with its bonus, earned items and price, and opens the payment
 * when the button is clicked. Everything visible comes from rebuild, which derives it from
 * m_amount, the user, the settings and the payment record; init calls it first, and events, the
 * end of the bonus and a typed amount call it again. It also fills m_wholeUnits, which payUrl
 * sends as the sum, so a rebuild has to come before a payment. Clicks on the button and on the
 * bonus cell come back through onWidgetEvent.
 */
#include "modules/bank/GUIMobilePaymentItem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/MobilePaymentCatalogue.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "modules/bank/MobilePayUrl.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/Payment.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Settings map from a threshold in whole units to the template id of the item given for it.
constexpr PropertyBag::Field kOfferStandartSums = 8;
constexpr PropertyBag::Field kOfferFixUserPayment = 9;
constexpr PropertyBag::Field kOfferRecordBundleId = 1;
constexpr PropertyBag::Field kOfferRecordPrice = 4;
constexpr PropertyBag::Field kOfferRecordChest = 5;
// m_amount counts 10000 to a whole unit in gold mode and 100 otherwise, so 50000 in gold and 500
// in reals both make 5 units.
constexpr int kOfferGoldUnit = 10000;
constexpr int kOfferRealUnit = 100;
constexpr int kOfferMaxTyped = 9999;

const char* const kOfferCellImage = "static/data/gui/bank/cell_small.png";

std::shared_ptr<GUILabel> offerGreenLabel(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("green"));
    return label;
}

}  // namespace

GUIMobilePaymentItem::GUIMobilePaymentItem(int amount, int width, int userId, int payTypeId, bool goldMode,
                                           double rate, double ante, std::string currencyFormat,
                                           bool phoneRequired, std::string phone)
    : m_userId(userId),
      m_payTypeId(payTypeId),
      m_goldMode(goldMode),
      m_rate(rate),
      m_ante(ante),
      m_currencyFormat(std::move(currencyFormat)),
      m_phoneRequired(phoneRequired),
      m_phone(std::move(phone)),
      m_amount(amount) {
    int height = 0;
    if (auto background = Tileset::create(0, Gui::Default::getYellowGradientButtonTilesetRef(), 8)) {
        addDecoration(background);
        height = background->getBordersHeight();
    }
    setSize(width, height);
    setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    setLayout(kLayoutHorizontal, S(16.f));
    setLayoutAlign(6);
    // Gold comes in at 100 to the unit and is kept at 10000. The product is formed in 64 bits, so
    // a large amount is clamped to the int range instead of overflowing.
    if (m_goldMode) m_amount = Utils::clampedInteger<int>(std::int64_t{m_amount} * 100);
    // Scaling keeps the sign, so a negative amount still marks the typed row here. It is then
    // replaced by the starting sum from the settings, which needs the same gold scaling because it
    // was not part of the step above.
    m_typedAmount = m_amount < 0;
    if (m_typedAmount) {
        const int first = World::getInstance()->getPaymentSettings().m_fields.getInt(kOfferFixUserPayment);
        m_amount = m_goldMode ? Utils::clampedInteger<int>(std::int64_t{first} * 100) : first;
    }
    // Both listeners are removed in the destructor; otherwise the model would keep a pointer to a
    // destroyed row.
    Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
    Model::getInstance()->addListener(BusEvent::kPaymentProducts, this);
}

GUIMobilePaymentItem::~GUIMobilePaymentItem() {
    Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
    Model::getInstance()->removeListener(BusEvent::kPaymentProducts, this);
}

void GUIMobilePaymentItem::init() {
    GUIFrame::init();
    rebuild();
}

// Integer division drops the rest: 1999 in reals gives 19 units.
int GUIMobilePaymentItem::wholeUnitsOfAmount() const {
    return m_goldMode ? m_amount / kOfferGoldUnit : m_amount / kOfferRealUnit;
}

void GUIMobilePaymentItem::rebuild() {
    removeAllChildren(true);
    m_bonusCell.reset();
    m_buyButton.reset();
    m_amountWidget.reset();
    m_bonusItems.clear();
    m_wholeUnits = 0.0;
    m_bonusShown = false;
    // The price caption gets 45% of the inner width, less one spacing and the left padding. A very
    // narrow row can bring this to zero or below, and the caption's own width is used instead.
    const int captionWidth = static_cast<int>(static_cast<float>(getInnerWidth()) * 0.45f -
                                              static_cast<float>(getSpacing()) -
                                              static_cast<float>(getPaddingLeft()));

    m_amountWidget = GUIMoney::create(true, m_typedAmount, [this] { onAmountChanged(); });
    if (m_goldMode) {
        m_amountWidget->setMoney(m_amount, true);
    } else {
        m_amountWidget->setReal(m_amount);
        if (m_typedAmount) m_amountWidget->setRealMax(kOfferMaxTyped);
    }
    addChild(m_amountWidget, 0.f, 0);

    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (user) {
        const UserMoneyBonus& bonus = user->getMoneyBonus();
        if (bonus.getExpireTime() > getServerTime()) {
            // The bonus is a percentage, and the last division turns hundredths into whole units.
            // With a bonus of 20, an amount of 500 gives 500 * 0.2 / 100 = 1.00; in gold mode
            // 50000 needs one more division by 100 to give the same 1.00.
            float value = static_cast<float>(m_amount) * (static_cast<float>(bonus.getValue()) / 100.f) / 100.f;
            if (m_goldMode) value /= 100.f;
            auto label = offerGreenLabel(" + " + Utils::formatFloat(value, 2));
            // A fixed row reserves the width of a three-digit bonus, so what follows the label
            // starts at the same place whatever its digits.
            if (!m_typedAmount) {
                auto probe = GUILabel::create(" + 000.00 ", Gui::getLargeFontPath(), 0, 0, false);
                label->setSize(probe->getWidth(), label->getHeight());
            }
            addChild(label, 0.f, 0);
            m_bonusShown = true;
        }
    }

    const int chest = m_paymentRecord.getInt(kOfferRecordChest);
    // An item named by the payment record replaces the ones computed from the amount.
    if (chest != 0) {
        m_bonusItems.emplace_back(chest, 1);
    } else if (m_amount > 0) {
        const auto& sums =
            world->getPaymentSettings().m_fields.getIntMap<AmfLongMap<int>>(kOfferStandartSums);
        int units = wholeUnitsOfAmount();
        // Splits the units greedily, taking the largest threshold that still fits each time. With
        // thresholds 5 and 10, 27 units give 10, 10 and 5; the remaining 2 fit nothing and the
        // loop ends. The scan looks for the maximum, so the order of the map doesn't matter.
        while (units > 0) {
            int key = 0;
            int tpl = 0;
            for (const auto& [threshold, tplId] : sums)
                if (threshold > 0 && threshold <= units && threshold > key) {
                    key = threshold;
                    tpl = tplId;
                }
            // Nothing fits any more; without this exit the units would stop falling and the loop
            // would not end.
            if (key == 0) break;
            units -= key;
            // A threshold without an item still uses up its units, it just adds nothing to the
            // list.
            if (tpl <= 0) continue;
            bool found = false;
            for (auto& entry : m_bonusItems)
                if (entry.first == tpl) {
                    ++entry.second;
                    found = true;
                }
            if (!found) m_bonusItems.emplace_back(tpl, 1);
        }
    }
    for (const auto& [tpl, count] : m_bonusItems) {
        addChild(offerGreenLabel(" + "), 0.f, 0);
        auto cell = GUIGameCell::create(kOfferCellImage, std::string(), Gui::getItemInfoOverlayPath());
        cell->setItemId(tpl, 0.f);
        if (count > 1) cell->setCount(count);
        cell->setTarget(this, 0);
        addChild(cell, 0.f, 0);
        m_bonusCell = cell;
    }

    // A rate of -1 means that the price is not computed from the units but looked up: first in the
    // catalogue by bundle id, then, if that has no text, in the payment record.
    if (m_rate != -1.0) {
        const double value = static_cast<double>(wholeUnitsOfAmount()) * m_rate + m_ante;
        m_priceText = !m_currencyFormat.empty() ? formatString(m_currencyFormat, value) : formatString("$%i", value);
    } else {
        m_priceText = MobilePaymentCatalogue::getInstance()->getPrice(m_paymentRecord.getString(kOfferRecordBundleId));
        if (m_priceText.empty()) {
            const int price = m_paymentRecord.getInt(kOfferRecordPrice);
            // The record's price is in hundredths, and the padding keeps two digits after the
            // comma: 1205 becomes $12,05.
            m_priceText = formatString("$%i,%02i", price / 100, price % 100);
        }
    }
    // Zeroed at the top of rebuild, so repeated rebuilds don't add up.
    m_wholeUnits += wholeUnitsOfAmount();

    auto caption = GUILabel::create(localize(std::string("Купить за")) + " " + m_priceText,
                                    Gui::getNormalFontPath(), 0, 0, false);
    caption->setColor(cocos2d::ccColor3B{255, 255, 255});
    auto captionFrame = GUIFrame::create(captionWidth > 0 ? captionWidth : caption->getWidth(), caption->getHeight());
    caption->setPosition(captionFrame->getWidth() / 2, captionFrame->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    captionFrame->addChild(caption);
    m_buyButton = GUIFrameButton::createWithWidget(captionFrame, m_goldMode ? "DarkGreen" : "Blue");
    m_buyButton->setStateTinting(true);
    // The button is placed by hand at the right edge, so the horizontal layout must leave it
    // alone.
    m_buyButton->setLayoutIgnored(true);
    // A face lower than the row's content would let the rows overlap: the row takes its content.
    int tallest = m_buyButton->getHeight();
    // The button is not among the children yet, which is why the search starts from its height.
    // The row grows before the button is placed, because its position is taken from the inner
    // height.
    for (const auto& child : m_children) tallest = std::max(tallest, child->getHeight());
    if (tallest + getPaddingTop() + getPaddingBottom() > getHeight())
        setSize(getWidth(), tallest + getPaddingTop() + getPaddingBottom());
    m_buyButton->setPosition(getWidth() - getPaddingRight(), getPaddingBottom() + getInnerHeight() / 2,
                             kAlignRight | kAlignCenterY);
    m_buyButton->setTarget(this, 0);
    // An amount of zero, as after clearing the typed field, leaves the button visible but not
    // clickable.
    m_buyButton->setInteractive(m_amount > 0);
    addChild(m_buyButton, 0.f, 0);
    updateLayout();
}

void GUIMobilePaymentItem::onAmountChanged() {
    if (!m_amountWidget) return;
    // Whole units only: the field shows what is priced and paid.
    if (m_goldMode)
        m_amount = m_amountWidget->getMoney() / kOfferGoldUnit * kOfferGoldUnit;
    else
        m_amount = m_amountWidget->getReal() / kOfferRealUnit * kOfferRealUnit;
    // This runs inside the amount widget's own callback, and rebuild removes that widget, so the
    // work waits until the callback has returned.
    addDeferredAction(0.f, [this] { rebuild(); });
}

void GUIMobilePaymentItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied) {
        rebuild();
    } else if (eventId == BusEvent::kPaymentProducts) {
        const auto it = params.find("success");
        // The pointer form of any_cast gives null for a value of another type, so a missing or odd
        // "success" counts as no success and the row stays as it is.
        const bool* success = it != params.end() ? boost::any_cast<bool>(&it->second) : nullptr;
        if (success && *success) rebuild();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIMobilePaymentItem::update(float dt) {
    // The flag limits the check to rows that show a bonus. Once it is cleared, an expired bonus no
    // longer causes a rebuild on every frame.
    if (m_bonusShown) {
        UserVO* user = World::getInstance()->getUserVO();
        if (!user || user->getMoneyBonus().getExpireTime() <= getServerTime()) {
            rebuild();
            m_bonusShown = false;
        }
    }
    GUIFrame::update(dt);
}

// Returns an empty string when there is no base URL or when a required phone fails the check. The
// phone is left out altogether for systems that don't ask for one.
std::string GUIMobilePaymentItem::payUrl() const {
    std::string url = MobilePay::baseUrl();
    if (url.empty()) return url;
    url += formatString("?uid=%i&payType=%i&goldMode=%s&sum=%f", m_userId, m_payTypeId,
                        std::string(m_goldMode ? "true" : "false"), m_wholeUnits);
    if (m_phoneRequired) {
        const std::string phone = MobilePay::checkedPhone(m_phone);
        if (phone.empty()) return std::string();
        url += formatString("&params[phone]=%s", phone);
    }
    url += formatString("&mobilePlatform=%s", Platform::getDeviceType());
    return url;
}

void GUIMobilePaymentItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                         const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (m_bonusCell && sender == m_bonusCell.get()) {
        if (gui)
            gui->showItemInfo({{"place", m_bonusCell->getSource()}, {"itemTplId", m_bonusCell->getItemId()}});
        return;
    }
    if (!m_buyButton || sender != m_buyButton.get()) return;
    // Checked before payUrl is called, so that a wrong phone brings an alert, which the empty URL
    // alone could not explain.
    if (m_phoneRequired && MobilePay::checkedPhone(m_phone).empty()) {
        if (gui)
            gui->showAlert(localize(std::string("Банк")), localize(std::string("Неверно указан номер телефона")), {},
                           false, true, nullptr);
        return;
    }
    MainGUI::openUrl(gui, localize(std::string("Оплата")), payUrl(), false, true);
}
