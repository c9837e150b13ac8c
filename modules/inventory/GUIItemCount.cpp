/*
 * Lets the player pick a number of pieces and shows the total for it. setup tears down the old
 * rows, stores price and limits and builds new rows, so one section can serve several items in
 * turn. The arrows, the wheel and setCount move the number, while the numpad's answer comes back
 * as a bus event. Each accepted change ends in refresh, which rewrites the field and the total and
 * tells the owner through the callback. The bus listeners are added by a click on the number and
 * dropped when the numpad is released or the section closes or is destroyed.
 */
#include "modules/inventory/GUIItemCount.h"

#include <cstdint>
#include <limits>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "world/widgets/GUIBadge.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "user/Bag.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kCountArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kCountArrowIcon = "static/data/gui/scroll/scroll_left.png";
// Ceiling for a total price, a little under the int maximum of 2147483647. setup divides it by the
// price of one piece to get a limit for the count.
constexpr int kCountPriceLimit = 2000000000;

std::shared_ptr<GUISpriteButton> countArrow(GUIWidget* target, int id, bool mirrored) {
    auto button = GUISpriteButton::create(kCountArrowButton);
    auto icon = GUISprite::create(kCountArrowIcon);
    icon->setFlipX(mirrored);
    icon->setPosition(button->getWidth() / 2, button->getHeight() / 2,
                      GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    // The qualified name goes straight to the CCNode version, bypassing any addChild that the
    // button's own classes declare.
    button->cocos2d::CCNode::addChild(icon, 1.f);
    button->setTarget(target, id);
    return button;
}

std::shared_ptr<GUILabel> countLabel(const std::string& text, const std::string& font, const char* colour) {
    auto label = GUILabel::create(text, font, 0, 0, false);
    if (label) label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

GUIItemCount::GUIItemCount(int width) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setPadding(S(8.f), S(4.f), S(8.f), S(4.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
}

GUIItemCount::~GUIItemCount() {
    // The bus keeps a pointer to this section, so the listeners have to go here even if onClose
    // has not run.
    stopListening();
}

std::shared_ptr<GUIItemCount> GUIItemCount::create(int width) {
    auto section = std::make_shared<GUIItemCount>(width);
    section->init();
    return section;
}

int GUIItemCount::getEffectiveMax() const {
    // Zero means "no limit" on either side, so a plain minimum would turn one missing limit into a
    // maximum of 0. Limits of 50 and 666 give 50, 0 and 666 give 666, and two zeros give 0, which
    // is why callers test for max > 0 before they clamp.
    if (m_affordableMax == 0) return m_maxCount;
    if (m_maxCount == 0) return m_affordableMax;
    return std::min(m_maxCount, m_affordableMax);
}

void GUIItemCount::setup(bool refundPrice, int pricePerPiece, bool broken, int moneyType, int maxCount,
                         int initialCount, bool hideCaptionRow, int badgeId) {
    removeAllChildren(true);
    // The members still own the old widgets after the rows are removed. refresh decides what to
    // write by testing these pointers, so a leftover one would receive a total although the new
    // use has no price row.
    m_money.reset();
    m_badge.reset();
    m_priceLabel.reset();
    m_countField.reset();
    m_lessButton.reset();
    m_moreButton.reset();
    m_maxLabel.reset();

    m_pricePerPiece = pricePerPiece;
    m_moneyType = moneyType;
    m_badgeId = badgeId;
    m_maxCount = maxCount;
    // A price below 1 sets no limit and avoids a division by zero. A price of 3000000 gives
    // 2000000000 / 3000000 = 666 pieces.
    m_affordableMax = pricePerPiece < 1 ? 0 : kCountPriceLimit / pricePerPiece;
    m_count = initialCount < 1 ? 1 : initialCount;
    const int max = getEffectiveMax();
    // The start value obeys the same limits as later changes: 20 asked for with a limit of 5
    // starts at 5.
    if (max > 0 && max < m_count) m_count = max;
    m_broken = broken;
    m_refundPrice = refundPrice;

    const int inner = getInnerWidth();
    // Price row (laid out lowest).
    if (moneyType != 0 || badgeId != 0) {
        auto row = GUIFrame::create(inner, 0);
        row->setAutoHeight(true);
        row->setLayout(kLayoutJustified, 0);
        m_priceLabel = countLabel(localize("Цена") + ":", Gui::getNormalBoldFontPath(), "standart");
        row->addChild(m_priceLabel, 0.f, 0);
        // A badge wins over money when both are given; refresh tests them in the same order.
        if (badgeId != 0) {
            m_badge = GUIBadge::create(badgeId, 0, true);
            row->addChild(m_badge, 0.f, 0);
        } else {
            m_money = GUIMoney::create(true, false, nullptr);
            // The section's light face carries the dark captions: the figures get their plate.
            m_money->addPlate();
            row->addChild(m_money, 0.f, 0);
        }
        addChild(row, 0.f, 0);
    }

    // Count row.
    auto row = GUIFrame::create(inner, 0);
    row->setAutoHeight(true);
    const int spacing = S(12.f);
    row->setLayout(kLayoutHorizontal, spacing);
    m_lessButton = countArrow(this, kLessId, false);
    m_moreButton = countArrow(this, kMoreId, true);
    // The field takes what the two arrows and two gaps leave: an inner width of 400 with gaps of
    // 12 and arrows of 40 gives 400 - 24 - 80 = 296.
    const int fieldWidth =
        row->getInnerWidth() - 2 * spacing - m_lessButton->getWidth() - m_moreButton->getWidth();
    m_countField = GUIInputNumber::createSized(static_cast<float>(fieldWidth),
                                               static_cast<float>(m_lessButton->getHeight()),
                                               "static/data/font/invert.fnt", cocos2d::ccColor3B{255, 255, 255},
                                               true);
    m_countField->setTarget(this, kFieldId);
    m_countField->setWheelEnabled(true);
    row->addChild(m_lessButton, 0.f, 3);
    row->addChild(m_countField, 0.f, 2);
    row->addChild(m_moreButton, 0.f, 1);
    // With a caller's maximum of exactly 1 there is nothing to choose, so the three controls are
    // switched off. 0 means no limit and keeps them on.
    const bool interactive = m_maxCount != 1;
    m_lessButton->setInteractive(interactive);
    m_countField->setInteractive(interactive);
    m_moreButton->setInteractive(interactive);
    addChild(row, 0.f, 0);

    // Caption row (laid out on top).
    if (!hideCaptionRow) {
        auto caption = GUIFrame::create(inner, 0);
        caption->setAutoHeight(true);
        caption->setLayout(kLayoutJustified, 0);
        caption->addChild(countLabel(localize("Количество") + ":", Gui::getNormalBoldFontPath(), "standart"), 0.f, 0);
        if (m_maxCount > 0) {
            m_maxLabel = countLabel(formatString(localize("макс. %s"), Utils::intToString(m_maxCount)),
                                    Gui::getNormalFontPath(), "brown");
            caption->addChild(m_maxLabel, 0.f, 0);
        }
        addChild(caption, 0.f, 0);
    }
    // Comes last because it fills the widgets built above. It also calls the change callback, so
    // the owner hears the starting count before setup returns.
    refresh();
}

void GUIItemCount::refresh() {
    if (m_money || m_badge) {
        // The product is formed in 64 bits, because an int multiplication could overflow before
        // clampedInteger sees the result.
        int total = Utils::clampedInteger<int>(std::int64_t{m_count} * m_pricePerPiece);
        if (m_refundPrice) total = saleRefund(total, m_broken);
        if (total < 2) total = 1;
        World* world = World::getInstance();
        if (m_badgeId != 0) {
            if (m_badge) m_badge->setCount(total);
        } else if (m_money) {
            if (m_moneyType == world->getEnumValue("moneyType", "game"))
                m_money->setMoney(total, true);
            else if (m_moneyType == world->getEnumValue("moneyType", "real"))
                m_money->setReal(total);
        }
    }
    if (m_countField) m_countField->setText(Utils::intToString(m_count));
    // Called even when the count has not changed. A callback that calls setCount unconditionally
    // would come straight back here and recurse without end.
    if (m_onChange) m_onChange(m_count);
}

void GUIItemCount::setCount(int count) {
    m_count = count < 1 ? 1 : count;
    const int max = getEffectiveMax();
    if (max > 0 && max < m_count) m_count = max;
    refresh();
}

void GUIItemCount::less() {
    if (m_count <= 1) return;
    --m_count;
    refresh();
}

void GUIItemCount::more() {
    const int max = getEffectiveMax();
    // At the limit it returns without a refresh, so the callback stays silent. Without a limit the
    // next test still stops at the int maximum, since one more step would overflow a signed int.
    if (max > 0 && m_count >= max) return;
    if (m_count == std::numeric_limits<int>::max()) return;
    ++m_count;
    refresh();
}

void GUIItemCount::stopListening() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kNumpadReleased, this);
    bus->removeListener(BusEvent::kNumpadConfirmed, this);
}

void GUIItemCount::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked) {
        if (eventId == kLessId) {
            less();
        } else if (eventId == kMoreId) {
            more();
        } else if (eventId == kFieldId && m_countField) {
            // Drops the registration of an earlier click first, so reopening the numpad does not
            // register this section twice.
            stopListening();
            if (auto gui = World::getInstance()->getMainGUI())
                gui->showNumpad("itemCount", localize("Количество:"), std::string(), m_count, getEffectiveMax(),
                                m_countField->getCenterInMainGui());
            Model* bus = Model::getInstance();
            bus->addListener(BusEvent::kNumpadReleased, this);
            bus->addListener(BusEvent::kNumpadConfirmed, this);
        }
        return;
    }
    if (code == kUiWheel && sender && sender == m_countField.get()) {
        if (point.value > 0.f)
            more();
        else if (point.value < 0.f)
            less();
    }
}

void GUIItemCount::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNumpadConfirmed && m_countField) {
        const int value = getParam<int>(params, "value", 0);
        // A missing value reads as 0 and becomes 1. The listeners stay in place after a
        // confirmation; the release event removes them.
        m_count = value <= 0 ? 1 : value;
        refresh();
    } else if (eventId == BusEvent::kNumpadReleased) {
        stopListening();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIItemCount::onClose() {
    GUIFrame::onClose();
    // The listeners go before the numpad is closed, so a release event raised by that close no
    // longer reaches this section.
    stopListening();
    closeModule("numpad");
}
