/*
 * Lets the player choose how many times to buy the missing parts of a collection, and shows the
 * total price for that number. setup() takes a controller, fills in the texts and opens the
 * window; the controller supplies the limit and the cost and carries out the purchase. The arrows,
 * the wheel and the numpad all change m_count, after which refresh() rewrites the field and the
 * cost. The numpad answers over the event bus, to which the window listens only from opening the
 * numpad until its release, another press or its own closing.
 */
#include "modules/spellbook/collections/GUICollectionBuyWnd.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kBuyArrowButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kBuyArrowIcon = "static/data/gui/scroll/scroll_left.png";
const char* const kBuyLargeFont = "static/data/font/large.fnt";
const char* const kBuyNormalFont = "static/data/font/normal.fnt";
const char* const kBuyCountFont = "static/data/font/invert.fnt";
constexpr PropertyBag::Field kBuyCollectionTarget = 5;  // "targetItem"
constexpr PropertyBag::Field kBuyCollectionTitle = 7;   // "title"

// Both arrows use the same picture, flipped for one of them. Clicks reach the target's
// onWidgetEvent() under the given id.
std::shared_ptr<GUISpriteButton> buyArrow(GUIWidget* target, int id, bool mirrored) {
    auto button = GUISpriteButton::create(kBuyArrowButton);
    auto icon = GUISprite::create(kBuyArrowIcon);
    icon->setFlipX(mirrored);
    icon->setPosition(button->getWidth() / 2, button->getHeight() / 2,
                      GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    // The qualified name picks the base node's addChild() and not the button's own, so the icon
    // stays where setPosition() put it, in the middle of the button.
    button->cocos2d::CCNode::addChild(icon, 1.f);
    button->setTarget(target, id);
    return button;
}

// Starts from the view's current style and changes only the font, weight, colour and alignment.
// The view is created with no size and takes its width from the text.
std::shared_ptr<GUICustomRichTextView> buyTextView(const char* font, bool secondFace) {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = view->currentStyle();
    style.setFont(font);
    if (secondFace) style.setBold(true);
    style.m_color = Gui::getNamedColor("title");
    style.m_hAlign = 1;
    view->pushStyle(style);
    view->setAutoWidth(true);
    return view;
}

}  // namespace

// Builds the widgets once, with the texts that depend on a collection left empty; setup() fills
// them.
GUICollectionBuyWnd::GUICollectionBuyWnd()
    : RecordableWindow<GUIWindow2>("GUICollectionBuyWnd", "collectionBuyWindow", 0, 0) {
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    const int pad = S(24.f);
    setPadding(pad, pad, pad, pad);
    setAutoWidth(true);
    setAutoHeight(true);
    setCloseButtonVisible(false);
    setReleaseWithoutPress(true);

    // Laid out from the bottom: the buttons, the cost, the limit, the count row, the heading.
    auto buttons = GUIFrame::create();
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    buttons->setLayout(kLayoutHorizontal, S(16.f));
    buttons->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_buyButton = GUIFrameButton::createWithText(localize("Купить"), "Green");
    // Both buttons get id 0, so onWidgetEvent() tells them apart by pointer, while the arrows and
    // the count field have ids of their own.
    m_buyButton->setTarget(this, 0);
    m_cancelButton = GUIFrameButton::createWithText(localize("Отменить"), "Yellow");
    m_cancelButton->setTarget(this, 0);
    buttons->addChild(m_buyButton, 0.f, 2);
    buttons->addChild(m_cancelButton, 0.f, 1);
    addChild(buttons, 0.f, 0);

    m_costText = buyTextView(kBuyNormalFont, false);
    addChild(m_costText, 0.f, 0);

    m_maxLabel = GUILabel::create(std::string(), kBuyNormalFont, 0, 0, false);
    m_maxLabel->setColor(Gui::getNamedColor("red"));
    m_maxLabel->setVisible(false);
    addChild(m_maxLabel, 0.f, 0);

    auto row = GUIFrame::create();
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(4.f));
    row->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    row->setPadding(S(20.f), 0, S(20.f), getTitleBarsHeight());
    m_lessButton = buyArrow(this, kLessId, false);
    m_moreButton = buyArrow(this, kMoreId, true);
    // Takes its height from the arrow, so the arrows must be made first.
    m_countField = GUIInputNumber::createSized(static_cast<float>(S(200.f)),
                                               static_cast<float>(m_lessButton->getHeight()), kBuyCountFont,
                                               cocos2d::ccColor3B{255, 255, 255}, true);
    m_countField->setTarget(this, kCountFieldId);
    // Without this the wheel branch of onWidgetEvent() would have nothing to act on.
    m_countField->setWheelEnabled(true);
    row->addChild(m_lessButton, 0.f, 3);
    row->addChild(m_countField, 0.f, 2);
    row->addChild(m_moreButton, 0.f, 1);
    addChild(row, 0.f, 0);

    m_title = buyTextView(kBuyLargeFont, true);
    addChild(m_title, 0.f, 0);
}

// The bus holds a plain pointer to this window, which must not stay registered after it is
// destroyed.
GUICollectionBuyWnd::~GUICollectionBuyWnd() {
    stopListening();
}

// Called without checking whether the window is listening, for instance on each close.
void GUICollectionBuyWnd::stopListening() {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kNumpadConfirmed, this);
    bus->removeListener(BusEvent::kNumpadReleased, this);
}

// A maximum of 0 is raised to 1, so that the upper bound never falls below the lower bound of 1
// used in setCount(). No controller counts as no limit.
int GUICollectionBuyWnd::highestCount() const {
    const std::optional<int> max = m_controller ? m_controller->getMaxCollectable() : std::nullopt;
    if (!max) return kUnlimitedMaxCount;
    return std::max(1, *max);
}

// With a maximum of 5, a request for 9 becomes 5 and one for 0 becomes 1. The wide parameter lets
// large values arrive whole before they are cut to range.
void GUICollectionBuyWnd::setCount(long long count) {
    m_count = Utils::clampedInteger<int>(count, 1, highestCount());
}

// A null controller leaves the window unopened. The window must already be owned by a shared
// pointer, as shared_from_this() below needs one.
void GUICollectionBuyWnd::setup(const std::shared_ptr<CollectionBuyController>& controller) {
    logCall("setup");
    if (!controller) return;
    // Stored before setCount(), whose upper bound is read from it.
    m_controller = controller;
    World* world = World::getInstance();
    const PropertyBag& fields = controller->getCollection().m_fields;
    // Black stays when the reward item or its quality is not found.
    std::string colour = "#000000";
    if (const ItemTpl* reward = world->getItemTpl(fields.getInt(kBuyCollectionTarget)))
        if (const Quality* quality = world->getQuality(reward->m_fields.getInt(ItemTplBase::kQuality)))
            // The quality's colour, darkened where the window's cream (246,232,196) would wash it out.
            colour = Utils::colorToString(
                Utils::colorToInt(Gui::readableOn(Utils::colorFromInt(quality->getColor().value),
                                                  cocos2d::ccColor3B{246, 232, 196})),
                2);
    m_title->setText(formatString(localize("Покупка недостающих частей коллекций {sys \"%s\", %s}"),
                                  fields.getString(kBuyCollectionTitle), colour));
    const std::optional<int> max = controller->getMaxCollectable();
    if (max) {
        m_maxLabel->setText(formatString(localize("(макс. %d)"), *max));
        m_maxLabel->setVisible(true);
    } else {
        m_maxLabel->setText(std::string());
        m_maxLabel->setVisible(false);
    }
    // Starts at the most that can be collected: a maximum of 4 gives 4, no maximum gives 1.
    setCount(max ? *max : 1);
    // The texts come before the centring, since the window sizes itself to its contents.
    refresh();
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), Gui::Units::kCentre);
    open();
}

void GUICollectionBuyWnd::refresh() {
    if (!m_countField) return;
    m_countField->setText(formatString("%i", m_count));
    updateCost();
}

// Without a controller both sums stay 0.
void GUICollectionBuyWnd::updateCost() {
    int real = 0;
    int game = 0;
    if (m_controller) m_controller->getMissingPartsCost(m_count, real, game);
    std::string cost;
    // Real 0 and game 50 show money only, 3 and 50 show both, 3 and 0 show real only. When both
    // are 0 the first case applies, so the line still shows a zero sum.
    if (real == 0)
        cost = formatString("{money %ld}", static_cast<long>(game));
    else if (game != 0)
        cost = formatString(localize("{real %ld} и {money %ld}"), static_cast<long>(real), static_cast<long>(game));
    else
        cost = formatString("{real %ld}", static_cast<long>(real));
    m_costText->setText(formatString(localize("Общая стоимость покупаемых частей: %s"), cost));
}

void GUICollectionBuyWnd::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked) {
        // The purchase goes before close(), because onClose() lets go of the controller.
        if (sender && sender == m_buyButton.get()) {
            if (m_controller) m_controller->buyMissingParts(m_count);
            close();
        } else if (sender && sender == m_cancelButton.get()) {
            close();
        } else if (eventId == kMoreId) {
            // The limit is asked of the controller at each press, and at either end of the range
            // the press changes nothing.
            if (m_count < highestCount()) {
                ++m_count;
                refresh();
            }
        } else if (eventId == kLessId) {
            if (m_count > 1) {
                --m_count;
                refresh();
            }
        } else if (eventId == kCountFieldId && m_countField) {
            // A second press while the numpad is still up would otherwise register the window
            // twice. An absent limit is passed to the numpad as 0.
            stopListening();
            const std::optional<int> max = m_controller ? m_controller->getMaxCollectable() : std::nullopt;
            if (auto gui = World::getInstance()->getMainGUI())
                gui->showNumpad("collectionBuy", localize("Количество:"), std::string(), m_count, max ? *max : 0,
                                m_countField->getCenterInMainGui());
            Model* bus = Model::getInstance();
            bus->addListener(BusEvent::kNumpadConfirmed, this);
            bus->addListener(BusEvent::kNumpadReleased, this);
        }
    } else if (code == kUiWheel && sender && sender == m_countField.get()) {
        // Only the sign of the wheel value counts: each event moves the count by one, however
        // large the value.
        if (point.value > 0.f && m_count < highestCount()) {
            ++m_count;
            refresh();
        } else if (point.value < 0.f && m_count > 1) {
            --m_count;
            refresh();
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

// A confirmed value passes through setCount(), so a number typed beyond the limit is cut to it; an
// event without "value" counts as 1. Confirming does not end the listening, the release does.
void GUICollectionBuyWnd::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNumpadConfirmed) {
        if (m_countField) {
            setCount(getParam<int>(params, "value", 1));
            refresh();
        }
    } else if (eventId == BusEvent::kNumpadReleased) {
        stopListening();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

// After this the window has no limit and no price, so it takes another setup() to be used again.
void GUICollectionBuyWnd::onClose() {
    m_controller.reset();
    stopListening();
    RecordableWindow<GUIWindow2>::onClose();
}
