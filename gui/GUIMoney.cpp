/*
 * Shows an amount as a row of number fields and coin icons, and reads it back from those same
 * fields, which are the only store of the value. setMoney and setReal switch between the two
 * displays by writing all fields and changing visibility. In an editable display a click opens the
 * number pad, whose answer comes back through the Model bus, while the wheel changes a field
 * directly. Both ways respect limitOf and then call the change callback.
 */
#include "gui/GUIMoney.h"

#include <cmath>

#include "core/utils/ServerNumbers.h"
#include "gui/GuiUnits.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/events/Model.h"
#include "core/events/BusEventIds.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFigurePlate.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/WidgetServices.h"

const cocos2d::ccColor3B GUIMoney::kRealColour{90, 180, 255};
const cocos2d::ccColor3B GUIMoney::kGoldColour{255, 255, 0};
const cocos2d::ccColor3B GUIMoney::kSilverColour{220, 220, 220};
const cocos2d::ccColor3B GUIMoney::kBronzeColour{255, 190, 100};

namespace {

using Gui::Units::kCentre;

constexpr int kMinPartSpacing = 2;

// For example, "Gold" with big set gives "static/data/gui/icons/money/moneyGoldBig.png".
std::string coinIcon(const char* part, bool big) {
    return std::string("static/data/gui/icons/money/money") + part + (big ? "Big" : "") + ".png";
}

std::shared_ptr<GUILabel> makeLabel(const std::string& text, const std::string& font) {
    return GUILabel::create(text, font, 0, 0, false);
}

void showWith(const std::shared_ptr<GUIWidget>& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

}  // namespace

// ---- money ------------------------------------------------------------------------------------

GUIMoney::GUIMoney(bool big, bool editable, std::function<void()> onChange, const RichTextStyle& style)
    : m_big(big), m_editable(editable), m_onChange(std::move(onChange)) {
    const std::string& font = style.m_fontPath;
    m_realCoinIcon = GUISprite::create(coinIcon("Real", big));
    m_realCoinIcon->setVisible(false);
    m_realField = makeField("000.00", kRealColour, font);
    // The real-money pair starts hidden, so a new display is in game-money mode, matching the
    // initial m_realMode.
    m_realField->setVisible(false);
    m_goldCoinIcon = GUISprite::create(coinIcon("Gold", big));
    m_goldField = makeField("0000", kGoldColour, font);
    m_goldSpacer = makeLabel(" ", font);
    m_goldSpacer->setColor(kSilverColour);
    m_silverCoinIcon = GUISprite::create(coinIcon("Silver", big));
    m_silverField = makeField("00", kSilverColour, font);
    m_silverSpacer = makeLabel(" ", font);
    m_silverSpacer->setColor(kBronzeColour);
    m_bronzeCoinIcon = GUISprite::create(coinIcon("Bronze", big));
    m_bronzeField = makeField("00", kBronzeColour, font);
    // The order here is the order in the horizontal layout: each icon stands before its field, and
    // each spacer before the next coin.
    for (const std::shared_ptr<GUIWidget>& child : std::initializer_list<std::shared_ptr<GUIWidget>>{
             m_realCoinIcon, m_realField, m_goldCoinIcon, m_goldField, m_goldSpacer, m_silverCoinIcon,
             m_silverField, m_silverSpacer, m_bronzeCoinIcon, m_bronzeField})
        addChild(child);
    setAutoWidth(true);
    setAutoHeight(true);
    // Two pixels at least: on a small screen the scaled spacing truncates to none and an outlined
    // figure's rim then lies on its coin mark.
    setLayout(kLayoutHorizontal, std::max(kMinPartSpacing, static_cast<int>(scaleToScreen(2.f))));
    setLayoutAlign(kCentre);
}

// The bus was given a plain pointer to this object, so it must be taken off before the object goes
// away.
GUIMoney::~GUIMoney() {
    stopListening();
}

std::shared_ptr<GUIInputNumber> GUIMoney::makeField(const std::string& placeholder,
                                                    const cocos2d::ccColor3B& colour,
                                                    const std::string& font) {
    auto field = GUIInputNumber::create(placeholder, font, colour, m_editable);
    field->autoSize = true;
    field->updateSize(true);
    // Makes the display the target of its fields, so their clicks and wheel turns arrive in
    // onWidgetEvent.
    field->setTarget(this, 0);
    return field;
}

std::shared_ptr<GUIMoney> GUIMoney::create(bool big, bool editable, std::function<void()> onChange) {
    RichTextStyle style;
    style.setFont(big ? Gui::getLargeFontPath() : Gui::getNormalFontPath());
    style.setBold(true);
    auto money = std::make_shared<GUIMoney>(big, editable, std::move(onChange), style);
    money->init();
    return money;
}

std::shared_ptr<GUIMoney> GUIMoney::createWithStyle(bool big, const RichTextStyle& style) {
    auto money = std::make_shared<GUIMoney>(big, false, nullptr, style);
    money->init();
    return money;
}

// Splits the bronze total: 1234567 gives gold 123, silver 45 and bronze 67. Hidden parts get their
// text as well, so getMoney still returns the full amount. The spacers and icons are reset too,
// which undoes useDots; call that again after each setMoney.
void GUIMoney::setMoney(int amount, bool hideZeroParts) {
    m_realMode = false;
    m_goldSpacer->setText(" ");
    m_silverSpacer->setText(" ");
    const int bronze = amount % 100, silver = (amount / 100) % 100, gold = amount / 10000;
    m_goldField->setText(Utils::intToString(gold));
    m_silverField->setText(Utils::intToString(silver));
    m_bronzeField->setText(Utils::intToString(bronze));
    m_realField->setText("0");
    bool showGold = true, showSilver = true, showBronze = true;
    if (hideZeroParts) {
        showGold = gold != 0;
        showSilver = silver != 0;
        // An amount of 0 keeps its bronze part, so the display shows "0" rather than nothing.
        showBronze = bronze != 0 || (gold == 0 && silver == 0);
    }
    // Applied last, so it also overrides the exception for a zero amount.
    if (hideBronze) showBronze = false;
    showWith(m_goldField, showGold);
    showWith(m_goldCoinIcon, showGold);
    showWith(m_silverField, showSilver);
    showWith(m_silverCoinIcon, showSilver);
    // A spacer belongs to the part after it: the gold spacer follows silver and the silver spacer
    // follows bronze. With zero parts hidden, 50000 shows just 5 and its coin, with no trailing
    // gap.
    showWith(m_goldSpacer, showSilver);
    showWith(m_bronzeField, showBronze);
    showWith(m_bronzeCoinIcon, showBronze);
    showWith(m_silverSpacer, showBronze);
    showWith(m_realField, false);
    showWith(m_realCoinIcon, false);
}

// The purse takes precedence over m_realMax, which counts only when above 0. A negative result
// becomes 0 after the cap.
void GUIMoney::setReal(int cents) {
    if (m_ownPurse)
        cents = std::min(cents, m_ownPurse().real);
    else if (m_realMax > 0)
        cents = std::min(cents, m_realMax);
    m_realMode = true;
    const int d = std::max(cents, 0), c = d % 100;
    // Trailing zeros are dropped: 1200 gives "12", 1230 gives "12.3", 1234 gives "12.34".
    // Hundredths below 10 need the leading zero, so 1205 gives "12.05" and not "12.5".
    std::string text;
    if (c == 0)
        text = formatString("%i", d / 100);
    else if (c >= 10)
        text = formatString("%i.%i", d / 100, c % 10 == 0 ? c / 10 : c);
    else
        text = formatString("%i.0%i", d / 100, c);
    // Zeroes the game-money fields so that getMoney returns 0 in this mode; setMoney does the same
    // for the real field.
    m_goldField->setText("0");
    m_silverField->setText("0");
    m_bronzeField->setText("0");
    m_realField->setText(text);
    for (const std::shared_ptr<GUIWidget>& child : getChildren())
        child->setVisible(child == m_realField || child == m_realCoinIcon);
}

void GUIMoney::useDots() {
    if (m_realMode) return;
    // The highest visible coin is kept and stands for the whole figure; the lower ones give way to
    // dots. With bronze alone there is nothing to separate.
    if (m_goldCoinIcon->isVisible()) {
        m_goldSpacer->setText(".");
        m_silverSpacer->setText(".");
        m_silverCoinIcon->setVisible(false);
        m_bronzeCoinIcon->setVisible(false);
    } else if (m_silverCoinIcon->isVisible()) {
        m_silverSpacer->setText(".");
        m_bronzeCoinIcon->setVisible(false);
    }
}

void GUIMoney::setFieldsAutoSize(bool on) {
    for (const auto& field : {m_goldField, m_silverField, m_bronzeField, m_realField}) {
        field->autoSize = on;
        if (on) field->updateSize(true);
    }
}

void GUIMoney::addPlate() {
    auto plate = GUIFigurePlate::createTiles();
    if (!plate) return;
    addDecoration(plate);
    // The side padding is the mean of the plate's two borders, rounded down: 7 and 8 give 7. Using
    // it on both sides keeps the figures centred.
    const int side = (plate->getLeftBorder() + plate->getRightBorder()) / 2;
    const int rim = std::max(1, Gui::Units::S(2.f));
    setPadding(side, rim, side, rim);
    updateLayout();
}

int GUIMoney::getMoney() const {
    // Fields of 12, 34 and 56 give 123456. Visibility plays no part, so hidden parts count.
    return m_goldField->getInt() * 10000 + m_silverField->getInt() * 100 + m_bronzeField->getInt();
}

int GUIMoney::getReal() const {
    // Hundredths by rounding: through float and truncation "2.3" would read 229.
    return Utils::serverInt(std::round(m_realField->getFloat() * 100.0));
}

int GUIMoney::limitOf(const GUIInputNumber* field) const {
    // Whole gold only: a purse of 25000 bronze allows 2.
    if (field == m_goldField.get()) return m_ownPurse ? m_ownPurse().money / 10000 : 200000;
    if (field == m_realField.get()) {
        if (m_ownPurse) return m_ownPurse().real / 100;
        return m_realMax > 0 ? m_realMax : 200000;
    }
    // Silver and bronze stop at 99, since 100 of either is one unit of the next part.
    return 99;
}

// Compares addresses, and so guarantees that the cast to GUIInputNumber in onWidgetEvent is valid.
bool GUIMoney::isOwnField(const GUIWidget* widget) const {
    return widget && (widget == m_goldField.get() || widget == m_silverField.get() ||
                      widget == m_bronzeField.get() || widget == m_realField.get());
}

void GUIMoney::stopListening() {
    Model::getInstance()->removeListener(BusEvent::kNumpadConfirmed, this);
    Model::getInstance()->removeListener(BusEvent::kNumpadReleased, this);
}

void GUIMoney::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (!m_editable || !isOwnField(sender)) return;
    auto* field = static_cast<GUIInputNumber*>(sender);
    const int limit = limitOf(field);
    if (code == kUiClicked) {
        // Remembers which field the pad's answer is for, since the event carries just a value, and
        // keeps that field alive meanwhile.
        m_editedField = std::static_pointer_cast<GUIInputNumber>(field->shared_from_this());
        const cocos2d::CCPoint centre = field->getCenterInMainGui();
        const cocos2d::CCPoint at(centre.x + m_numpadOffset.x, centre.y + m_numpadOffset.y);
        const char* part = field == m_realField.get()     ? "Real"
                           : field == m_goldField.get()   ? "Gold"
                           : field == m_silverField.get() ? "Silver"
                                                          : "Bronze";
        const int value = field == m_realField.get() ? Utils::serverInt(field->getFloat()) : field->getInt();
        // Listeners from an earlier click go before the pad opens and new ones come after it, so a
        // release event sent while showNumpad runs does not end this edit.
        stopListening();
        WidgetServices::get().showNumpad(field == m_realField.get() ? "real" : "money",
                                         localize("Укажите сумму"), coinIcon(part, true), value, limit, at);
        Model::getInstance()->addListener(BusEvent::kNumpadConfirmed, this);
        Model::getInstance()->addListener(BusEvent::kNumpadReleased, this);
        return;
    }
    if (code == kUiWheel) {
        int v = field->getInt();
        // Limited to one's own, a limit of 0 (less than one unit of one's own) is a real limit.
        const bool limited = limit != 0 || m_ownPurse;
        // One step per event, whatever the size of the turn. A field stops at its limit or at 0
        // and does not carry over: silver at 99 stays there and gold is unchanged.
        if (point.value > 0.f) {
            if (!(limited && v >= limit)) ++v;
        } else if (point.value < 0.f && v > 0) {
            --v;
        }
        field->setText(Utils::intToString(v));
        // Called even when the value stayed at its limit.
        if (m_onChange) m_onChange();
    }
}

void GUIMoney::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNumpadConfirmed && m_editedField) {
        // The event must carry "value" as an int; at and the value form of any_cast throw
        // otherwise.
        int value = boost::any_cast<int>(params.at("value"));
        // Worked out anew, as the purse may have changed while the pad was open.
        const int limit = limitOf(m_editedField.get());
        if (limit != 0 || m_ownPurse) value = std::min(value, limit);
        m_editedField->setText(Utils::intToString(value));
        if (m_onChange) m_onChange();
    } else if (eventId == BusEvent::kNumpadReleased) {
        // Confirming alone keeps the listeners; they go when the pad is released, so several
        // confirmations can reach the same field.
        stopListening();
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIMoney::onClose() {
    // A closed display may still be held by others, so it stops reacting to the pad here and does
    // not wait for the destructor.
    stopListening();
    GUIFrame::onClose();
}
