/*
 * Lets the player turn a bag item into an auction lot: it shows the item, collects count and
 * prices, checks them and hands them to the page. The form stores just the item's id and looks the
 * item up in the bag whenever it needs it, so an item that has gone is noticed at the next use.
 * Count changes flow from GUILotInfo to the form's updateFee(), which renews the fee text and puts
 * the start price back to the minimum. GUILotTime calls the same method without touching the
 * price. Creating a lot runs validate(), then stores the values on the page, starts the lot and
 * returns to the bag.
 */
#include "modules/store/GUIAuctionLot.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionButton.h"
#include "modules/store/GUIAuctionPages.h"
#include "records/ItemTpl.h"
#include "user/Bag.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// These are positions inside different records: picture and price belong to the item template, the
// title to the item kind and the duration to the world settings. An index is meaningful only with
// its own record.
constexpr PropertyBag::Field kLotTplPicture = 21;
constexpr PropertyBag::Field kLotTplPrice = 24;
constexpr PropertyBag::Field kLotKindTitle = 1;
constexpr PropertyBag::Field kSettingsLotDuration = 61;  // "auctionLotDuration"
const char* const kLotButtonFace = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h38_";
const char* const kLotButtonPressedFace = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h38_";
const char* const kLotSmallBoldFont = "static/data/font/small_bold.fnt";
const char* const kLotInvertFont = "static/data/font/invert.fnt";
const char* const kLotSeparator = "static/data/gui/separators/horizontal_yellow.png";
const cocos2d::ccColor3B kLotBrown{64, 32, 0};

// Returns null for an empty id, when there is no user yet, or when the bag has no such item. The
// result is meant for immediate use: callers here look it up again and do not keep it.
const ItemData* findBagItem(const std::string& itemId) {
    if (itemId.empty()) return nullptr;
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getBag().findItem(itemId) : nullptr;
}

// Prefers the template attached to the item and falls back to the world's table by template id.
// The result can be null even for an existing item, so callers test both.
const ItemTpl* templateOf(const ItemData* item) {
    if (!item) return nullptr;
    if (item->getItemTpl()) return item->getItemTpl();
    return World::getInstance()->getItemTpl(item->getItemTplId());
}

// The colon is added after translation, so the translation key is the text without it.
std::shared_ptr<GUILabel> caption(const std::string& text) {
    auto label = GUILabel::create(localizeCopy(text) + ":", kLotSmallBoldFont, 0, 0, false);
    label->setColor(kLotBrown);
    return label;
}

std::shared_ptr<GUIWidget> separator() { return GUISeparator::create(kLotSeparator, 0, false); }

std::string durationLabel(int seconds) {
    std::string text = Utils::formatDuration(seconds, false, 1);
    return Utils::trim(text);
}

void showAuctionAlert(const std::string& text) {
    if (auto gui = World::getInstance()->getMainGUI()) gui->showAlert(localize("Аукцион"), text, {}, false, true, nullptr);
}

}  // namespace

// ---- the item ----------------------------------------------------------------------------------

GUILotInfo::GUILotInfo(GUIAuctionLot* form, int width) : GUIFrame(width, S(260.f)), m_form(form) {
    const int margin = S(8.f);
    setPadding(margin, margin, margin, margin);

    // The children of this frame ignore the layout and are placed by hand. Positions count from
    // the bottom left corner, which is why the top edge is written as getHeight() - margin further
    // down.
    m_decrease = GUISpriteButton::create("static/data/gui/scroll/scroll_button_small.png");
    auto left = GUISprite::create("static/data/gui/scroll/scroll_left.png");
    left->setPosition(m_decrease->getWidth() / 2, m_decrease->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    // The qualified call goes straight to cocos2d's own addChild, past any version the widget
    // classes declare, and attaches the arrow as a plain scene node of the button.
    m_decrease->cocos2d::CCNode::addChild(left, 1.f);
    m_decrease->setTarget(this, kDecreaseId);
    m_decrease->setLayoutIgnored(true);
    m_decrease->setPosition(margin, margin, kAlignLeft | kAlignBottom);
    addChild(m_decrease);

    m_increase = GUISpriteButton::create("static/data/gui/scroll/scroll_button_small.png");
    auto right = GUISprite::create("static/data/gui/scroll/scroll_left.png");
    // The same left arrow picture is mirrored to point right.
    right->setFlipX(true);
    right->setPosition(m_increase->getWidth() / 2, m_increase->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_increase->cocos2d::CCNode::addChild(right, 1.f);
    m_increase->setTarget(this, kIncreaseId);
    m_increase->setLayoutIgnored(true);
    m_increase->setPosition(width - margin, margin, kAlignRight | kAlignBottom);
    addChild(m_increase);

    // The count field takes what the two buttons leave, less S(40) of air. With a width of 400, a
    // margin of 8, buttons 40 wide and S(40) equal to 40, that is 400 - 16 - 80 - 40 = 264;
    // centred, it starts at 68, a gap of 20 after the left button. Narrow forms still get at least
    // S(40).
    const int fieldWidth =
        std::max(S(40.f), width - 2 * margin - m_decrease->getWidth() - m_increase->getWidth() - S(40.f));
    m_countField = GUIInputNumber::createSized(static_cast<float>(fieldWidth),
                                               static_cast<float>(m_decrease->getHeight()),
                                               Gui::getNormalBoldFontPath(), cocos2d::ccColor3B{255, 255, 255}, true);
    m_countField->setTarget(this, kCountFieldId);
    m_countField->setLayoutIgnored(true);
    m_countField->setPosition((width - m_countField->getWidth()) / 2, margin, kAlignLeft | kAlignBottom);
    addChild(m_countField);

    m_icon = GUILazySprite::create("", 0.f);
    m_icon->setLayoutIgnored(true);
    m_icon->setPosition(margin, getHeight() - margin, kAlignLeft | kAlignTop);
    addChild(m_icon);

    // The text column stands right of a picture area S(128) wide. Both labels share this width and
    // wrap inside it; setItem() uses the same offset for their position.
    const int textWidth = std::max(0, width - 2 * margin - S(128.f));
    m_title = GUILabel::create("", kLotSmallBoldFont, textWidth, 0, false);
    m_title->setLayoutIgnored(true);
    addChild(m_title);
    m_description = GUILabel::create("", kLotSmallBoldFont, textWidth, 0, false);
    m_description->setColor(kLotBrown);
    m_description->setLayoutIgnored(true);
    addChild(m_description);
}

// The bus is a singleton that outlives this widget, so the registration has to end here or events
// would be delivered to a destroyed object.
GUILotInfo::~GUILotInfo() { listenToNumpad(false); }

// Removing before adding makes repeated calls harmless: turning it on twice still leaves one
// registration per event. m_listening mirrors the registration and is tested again in onEvent().
void GUILotInfo::listenToNumpad(bool on) {
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kNumpadConfirmed, this);
    bus->removeListener(BusEvent::kNumpadReleased, this);
    m_listening = on;
    if (!on) return;
    bus->addListener(BusEvent::kNumpadConfirmed, this);
    bus->addListener(BusEvent::kNumpadReleased, this);
}

void GUILotInfo::clear() {
    m_count = 0;
    m_bagCount = 0;
    m_countField->setText("");
    m_icon->load("", 0.f);
    m_title->setText("");
    m_description->setText("");
    listenToNumpad(false);
}

// Clearing first means that an item missing from the bag, or one without a template, leaves the
// panel empty with a count of 0. The form is not told; GUIAuctionLot::setItem() renews the fee
// itself afterwards.
void GUILotInfo::setItem(const std::string& itemId, int count) {
    clear();
    const ItemData* item = findBagItem(itemId);
    const ItemTpl* tpl = templateOf(item);
    if (!item || !tpl) return;
    const int margin = S(8.f);
    World* world = World::getInstance();
    m_icon->load(tpl->m_fields.getString(kLotTplPicture), 0.f);

    m_title->setText(tpl->m_fields.getString(ItemTplBase::kTitle));
    const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality));
    // Without a known quality the title falls back to brown. The colour is set on each call, so
    // the one of the previous item does not linger.
    m_title->setColor(quality ? Utils::colorFromInt(quality->getColor().value) : kLotBrown);
    m_title->setPosition(margin + S(128.f), getHeight() - margin, kAlignLeft | kAlignTop);

    std::string description;
    if (const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)))
        description = localize("Тип") + ": " + kind->m_fields.getString(kLotKindTitle);
    const int maxDurability = item->getMaxDurability();
    // Items without durability report a maximum of 0 and get no such line; others show current and
    // maximum, such as 12/40.
    if (maxDurability > 0)
        description += "\n" + localize("Прочность") + ": " + Utils::intToString(item->getDurability()) + "/" +
                       Utils::intToString(maxDurability);
    m_description->setText(description);
    // The title may wrap to several lines, so its text has to be set before its height is used to
    // place the description under it.
    m_description->setPosition(margin + S(128.f), getHeight() - margin - m_title->getHeight() - S(8.f),
                               kAlignLeft | kAlignTop);

    // The count is cut to what the bag holds: a remembered count of 10 with 3 units in the bag
    // shows 3.
    m_bagCount = item->getPlace("bag");
    m_count = m_bagCount < count ? m_bagCount : count;
    m_countField->setText(Utils::intToString(m_count));
}

// Any count change made by the player passes through here. It overwrites a start price typed
// earlier, because the minimum depends on the count; the buyout stays as it is.
void GUILotInfo::updateCount() {
    m_countField->setText(Utils::intToString(m_count));
    if (m_form) m_form->updateFee(true);
}

// Moves by one unit whatever the size of delta; only its sign counts. With 5 units in the bag the
// count stops at 5 going up and at 1 going down. At a stop updateCount() is not called, so the
// start price keeps its value.
void GUILotInfo::step(int delta) {
    if (delta > 0 && (m_bagCount == 0 || m_count < m_bagCount)) {
        ++m_count;
        updateCount();
    } else if (delta < 0 && m_count >= 2) {
        --m_count;
        updateCount();
    }
}

// The arrow buttons are recognised by the ids given to setTarget(), the count field by its
// address. Clicking the field opens the number pad, and the wheel over it steps the count.
void GUILotInfo::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && eventId == kIncreaseId) return step(1);
    if (code == kUiClicked && eventId == kDecreaseId) return step(-1);
    if (sender != m_countField.get()) return;
    if (code == kUiClicked) {
        // Not subscribed while the pad is being opened, so pad events sent during showNumpad() do
        // not reach this panel. The subscription starts afterwards and lasts until the pad is
        // released.
        listenToNumpad(false);
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showNumpad("lot", localize("Количество:"), "", m_count, m_bagCount,
                            m_countField->getCenterInMainGui());
        listenToNumpad(true);
    } else if (code == kUiWheel) {
        if (point.value > 0.f) step(1);
        else if (point.value < 0.f) step(-1);
    }
}

void GUILotInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kNumpadConfirmed && m_listening && m_countField) {
        auto value = params.find("value");
        // The parameter is a boost::any, and any_cast by value throws on another type, so an
        // absent or non-int value is skipped and the count stays.
        if (value != params.end() && value->second.type() == typeid(int)) {
            m_count = boost::any_cast<int>(value->second);
            updateCount();
        }
    } else if (eventId == BusEvent::kNumpadReleased) {
        // The pad events are shared on the bus. Ending the subscription here keeps a later pad
        // opened for another field from changing this count.
        listenToNumpad(false);
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- the duration ------------------------------------------------------------------------------

GUILotTime::GUILotTime(GUIAuctionLot* form, int width) : GUIFrame(width, S(200.f)), m_form(form) {
    setLayout(kLayoutHorizontal, S(8.f));
    // The duration is read once, when the form is built; a later change of the setting does not
    // alter the button's text.
    const int seconds = World::getInstance()->getSettings().m_fields.getInt(kSettingsLotDuration);
    auto button = GUIAuctionButton::createWithLabel(S(120.f), durationLabel(seconds),
                                                    kLotButtonFace, kLotButtonPressedFace);
    // The tag identifies the choice in select(). It must match the 1 passed at the end of this
    // constructor and in GUIAuctionLot::setItem(), otherwise no button would be highlighted.
    button->setTag(1);
    button->setTarget(this, 0);
    addChild(button);
    setAutoHeight(true);
    // select() does not call the form, which matters because the form is still inside its own
    // constructor at this point.
    select(1);
}

GUILotTime::~GUILotTime() = default;

// Works like a radio group: the button with the given tag is toggled on and the other buttons off.
// A tag that no button has turns all of them off. The choice is for display, as the tag is not
// among the values passed to startLot().
void GUILotTime::select(int tag) {
    m_selectedTag = tag;
    for (const auto& child : getChildren())
        if (auto* button = dynamic_cast<GUIAuctionButton*>(child.get())) button->setToggled(button->getTag() == tag);
}

void GUILotTime::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // Only direct children count, since their tags are the ones select() compares.
    if (code != kUiClicked || !sender || sender->getParent() != this) return;
    select(sender->getTag());
    // False keeps the start price the player has entered, as the duration has no part in the
    // minimum.
    if (m_form) m_form->updateFee(false);
}

// ---- the form ----------------------------------------------------------------------------------

GUIAuctionLot::GUIAuctionLot(GUIMyLotsPage* page, int width, int height) : GUIFrame(width, height), m_page(page) {
    const int margin = S(8.f);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setPadding(margin, margin, margin, 0);

    // The two buttons are made before the list because the list's height and position are worked
    // out from the cancel button's height. They sit outside the list and so stay in place when it
    // scrolls.
    m_createButton = GUIAuctionButton::createWithLabel(S(200.f), localize("Создать"), kLotButtonFace, kLotButtonPressedFace);
    m_createButton->setName("button_lot_create");
    m_createButton->setTarget(this, 0);
    m_createButton->setLayoutIgnored(true);
    m_createButton->setPosition(width / 2 - S(8.f), S(8.f), kAlignRight | kAlignBottom);
    addChild(m_createButton);
    m_cancelButton = GUIAuctionButton::createWithLabel(S(200.f), localize("Отменить"), kLotButtonFace, kLotButtonPressedFace);
    m_cancelButton->setName("button_lot_cancel");
    m_cancelButton->setTarget(this, 0);
    m_cancelButton->setLayoutIgnored(true);
    m_cancelButton->setPosition(width / 2 + S(8.f), S(8.f), kAlignLeft | kAlignBottom);
    addChild(m_cancelButton);

    const int inner = width - 2 * margin;
    m_list = GUIListPanel::create(false, false);
    // The list fills the form from above the buttons to the top edge. With a height of 600, a
    // margin and S(8) of 8 and a button 38 high, it is 600 - 8 - 38 - 8 = 546 high and starts at
    // 54, ending at 600.
    m_list->setSize(inner, std::max(0, height - margin - m_cancelButton->getHeight() - S(8.f)));
    m_list->setLayoutIgnored(true);
    m_list->setPosition(margin, margin + m_cancelButton->getHeight() + S(8.f), kAlignLeft | kAlignBottom);
    addChild(m_list);

    auto header = GUIFrame::create(inner, S(80.f));
    if (auto face = Tileset::createVertical(0, "static/data/gui/panels/panel11B.png",
                                            "static/data/gui/panels/panel11C.png",
                                            "static/data/gui/panels/panel11T.png", 8)) {
        // As the lots' column headers at rest: dense enough for the white caption to read.
        face->setOpacity(208, false);
        header->addDecoration(face);
    }
    auto title = GUILabel::create(localize("Создание лота"), kLotInvertFont, 0, 0, false);
    title->setLayoutIgnored(true);
    title->setPosition(header->getWidth() / 2, header->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    header->addChild(title);
    m_list->addItem(header);

    // The item panel and the duration panel get a raw pointer back to the form and own nothing of
    // it, so they must not handle events after the form is gone.
    m_info = std::make_shared<GUILotInfo>(this, inner);
    m_info->init();
    m_list->addItem(m_info);
    m_list->addItem(separator());

    m_list->addItem(caption("Начальная цена"));
    m_startPrice = GUIMoney::create(true, true, nullptr);
    m_startPrice->setMoney(0, false);
    m_list->addItem(m_startPrice);
    auto copyBuyout = GUIFrameButton::createWithText(localize("Уравнять с ценой выкупа"), "Green");
    // Capturing the raw pointer avoids an ownership loop from the form through the list and button
    // back to itself. The copy happens once per click; later edits of one price do not follow the
    // other. Copying a buyout of 0 gives a start price that validate() refuses.
    copyBuyout->setAction([this] {
        if (m_startPrice && m_buyout) m_startPrice->setMoney(m_buyout->getMoney(), false);
    });
    m_list->addItem(copyBuyout);
    m_list->addItem(separator());

    m_list->addItem(caption("Выкуп (0 — без выкупа)"));
    m_buyout = GUIMoney::create(true, true, nullptr);
    m_buyout->setMoney(0, false);
    m_list->addItem(m_buyout);
    auto copyStart = GUIFrameButton::createWithText(localize("Уравнять с начальной ценой"), "Green");
    // The resulting equal prices pass validate(), which refuses a buyout only when it is below the
    // start price.
    copyStart->setAction([this] {
        if (m_startPrice && m_buyout) m_buyout->setMoney(m_startPrice->getMoney(), false);
    });
    m_list->addItem(copyStart);
    m_list->addItem(separator());

    // Their number pad opens beside the form, over the lot list, not over the form's buttons and
    // duration under the fields.
    const cocos2d::CCPoint besideTheForm(static_cast<float>(width), 0.f);
    m_startPrice->setNumpadOffset(besideTheForm);
    m_buyout->setNumpadOffset(besideTheForm);

    m_list->addItem(caption("Длительность аукциона"));
    m_duration = std::make_shared<GUILotTime>(this, inner);
    m_duration->init();
    m_list->addItem(m_duration);
    m_list->addItem(separator());

    m_feeText = GUICustomRichTextView::create(static_cast<float>(std::max(0, inner - S(20.f))), 0.f);
    // The brown colour is pushed as a style once, before the first text is set in updateFee().
    RichTextStyle style = m_feeText->currentStyle();
    style.m_color = cocos2d::ccColor3B{100, 50, 0};
    m_feeText->pushStyle(style);
    m_list->addItem(m_feeText);
}

GUIAuctionLot::~GUIAuctionLot() = default;

const ItemData* GUIAuctionLot::bagItem() const { return findBagItem(m_itemId); }

// The template price times the count, adjusted by refundPrice() for the item's broken value.
// setItem() uses it for the first suggestion, updateFee() for the reset and validate() as the
// lower bound, so the three agree.
int GUIAuctionLot::getMinStartPrice(int count) const {
    const ItemData* item = bagItem();
    const ItemTpl* tpl = templateOf(item);
    if (!item || !tpl) return 0;
    // Widening to 64 bits before multiplying keeps large lots from overflowing: a price of 50000
    // times 100000 units is 5000000000, which is then clamped to the int range.
    const int amount = Utils::clampedInteger<int>(std::int64_t{tpl->m_fields.getInt(kLotTplPrice)} * count);
    return Utils::serverInt(refundPrice(amount, item->getBroken()));
}

// Without remembered settings the form offers one unit at its minimum price, with the preset as
// buyout or, when that is 0, the minimum again. Remembered settings replace all three: with {5,
// 300, 900} stored, a preset of 1000 is ignored and the buyout is 900.
void GUIAuctionLot::setItem(const std::string& itemId, int buyoutPreset, bool showPointer) {
    // Set first, because getMinStartPrice() and bagItem() read it.
    m_itemId = itemId;
    const int minimum = getMinStartPrice(1);
    int count = 1;
    int start = minimum;
    int buyout = buyoutPreset != 0 ? buyoutPreset : minimum;
    const ItemData* item = bagItem();
    if (const ItemTpl* tpl = templateOf(item)) {
        // One branch is a temporary, so the whole expression yields a temporary map, kept alive by
        // the const reference. The iterator found below is valid inside this block only.
        const auto& presets = m_page ? m_page->getLotSettings() : std::map<int, LotSettings>();
        auto preset = presets.find(tpl->m_fields.getInt(ItemTplBase::kId));
        if (preset != presets.end()) {
            count = preset->second.count;
            start = preset->second.price;
            buyout = preset->second.buyout;
        }
    }
    // Has to come before updateFee(), which takes the count from this panel. The false passed
    // there keeps the start price set in between from being replaced by the minimum.
    m_info->setItem(itemId, count);
    m_startPrice->setMoney(start, false);
    m_buyout->setMoney(buyout, false);
    m_duration->select(1);
    updateFee(false);
    if (showPointer) m_createButton->showActionPointer();
    else m_createButton->hideActionPointer();
}

// Without the item or its template it returns before any change, so the previous text and start
// price stay on screen.
void GUIAuctionLot::updateFee(bool resetStartPrice) {
    const ItemData* item = bagItem();
    const ItemTpl* tpl = templateOf(item);
    if (!item || !tpl) return;
    const int amount = Utils::clampedInteger<int>(std::int64_t{tpl->m_fields.getInt(kLotTplPrice)} * m_info->getCount());
    // The fee is rounded down but never below 1: a computed 12.7 shows 12, and 0.4 shows 1. It is
    // based on the full template price, without the refundPrice() adjustment used for the minimum
    // start price.
    const int fee = std::max(1, Utils::serverInt(std::floor(auctionFee(amount))));
    m_feeMarkup = formatString(localize("В случае если аукцион состоится, аукционный сбор составит {money %s}.\nТакже "
                                        "с Вас будет дополнительно удержан налог в размере %s от суммы продажи."),
                               Utils::intToString(fee), std::string("1%"));
    m_feeText->setText(m_feeMarkup);
    if (resetStartPrice) m_startPrice->setMoney(getMinStartPrice(m_info->getCount()), false);
}

// The checks form one chain and the first that fails supplies the message. The missing item comes
// first, since the minimum is 0 without it and the price test would mean nothing.
bool GUIAuctionLot::validate(bool showAlert) {
    const int minimum = getMinStartPrice(m_info->getCount());
    const int start = m_startPrice->getMoney();
    const int buyout = m_buyout->getMoney();
    const UserVO* user = World::getInstance()->getUserVO();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // A buyout of 0 means no buyout and skips the comparison. With a minimum of 120, a start of
    // 100 and a buyout of 100, the buyout test passes because the prices are equal, and the
    // minimum test then refuses the lot. The user and window checks are skipped when either object
    // is absent.
    std::string message;
    if (!bagItem())
        message = localize("Объект не выбран");
    else if (start == 0)
        message = localize("Стартовая цена не может быть нулевой");
    else if (buyout > 0 && buyout < start)
        message = localize("Цена выкупа должна быть\nбольше стартовой цены");
    else if (start < minimum)
        message = formatString(localize("Минимальная стартовая цена лота {money %s}"), Utils::intToString(minimum));
    else if (user && user->isInvisible())
        message = localize("Невозможно создать лот, находясь под действием заклятия морока");
    else if (gui && gui->isInFight())
        message = localize("Невозможно создать лот, находясь в бою");
    else if (user && user->isDropOrSellDenied())
        message = localize("Невозможно создать лот, находясь на этом поле битвы");
    if (message.empty()) return true;
    if (showAlert) showAuctionAlert(message);
    return false;
}

void GUIAuctionLot::hideActionPointer() { m_createButton->hideActionPointer(); }

void GUIAuctionLot::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender == m_createButton.get()) {
        // On failure the alert is shown and the form stays open with the entered values.
        if (!validate(true)) return;
        // Read once into locals, so the values remembered for the template and those sent with the
        // lot are the same.
        const int count = m_info->getCount();
        const int start = m_startPrice->getMoney();
        const int buyout = m_buyout->getMoney();
        // The settings are stored before the lot is started and are therefore kept whatever
        // becomes of it. The braces fill the structure in the order count, price, buyout, the
        // fields setItem() reads back.
        if (const ItemTpl* tpl = templateOf(bagItem()); tpl && m_page)
            m_page->storeLotSettings(tpl->m_fields.getInt(ItemTplBase::kId), {count, start, buyout});
        if (m_page) {
            m_page->startLot(m_itemId, count, start, buyout);
            m_page->showBag();
        }
    } else if (sender == m_cancelButton.get()) {
        // Cancelling goes back without storing the entered values.
        if (m_page) m_page->showBag();
    }
}
