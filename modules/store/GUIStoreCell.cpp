/*
 * Shows one store offer as a card and turns its button into a bus event or a purchase, depending
 * on the mode. The constructor fixes only size, mode and background; setup drops the earlier
 * children and builds two columns from its own copy of the offer, so a card can be set up again. A
 * discount picture may change height after that, and update watches for it to redo the layout. In
 * the add and remove modes the button posts the offer id for a listener to act on, while in buy
 * mode it leads to buy, with a question first if the user's level is too low.
 */
#include "modules/store/GUIStoreCell.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/Purchase.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSettingsGlobalStoreNpc = 8;
const char* const kSlotPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kBestBuyImage = "static/data/gui/store/best_buy.png";
const char* const kCellFont = "static/data/font/normal.fnt";

int cellLen(float n) { return static_cast<int>(S(n)); }

// One row of button appearance per mode. The pointers refer to string literals, so nothing has to
// be freed.
struct ButtonLook {
    const char* tileset;
    const char* text;
    const char* icon;
    const char* colour;
};

// The mode is used directly as the row index, so the row order has to stay in step with the mode
// values. Any other mode gives null, which setup turns into a button without caption that does not
// react.
const ButtonLook* lookOf(int mode) {
    static const ButtonLook kLooks[] = {
        {"static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_", "Купить",
         "static/data/gui/iteminfo/buttons/icon_coin.png", "standart"},
        {"static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_", "Корзина",
         "static/data/gui/iteminfo/buttons/icon_buy.png", "standart"},
        {"static/data/gui/tilesets/general/buttons/btn_light_red_shadow_h34_", "Удалить",
         "static/data/gui/iteminfo/buttons/icon_cancel_yellow.png", "lightYellow"},
    };
    // The bound 2 belongs to the three rows above and has to grow with the table.
    return mode >= 0 && mode <= 2 ? &kLooks[mode] : nullptr;
}

// The current user is passed for both of the context's user arguments. Any nonzero result counts
// as true, so 0.5 or -1 would do as well as 1.
bool evaluates(const ExpressionTree& condition) {
    UserVO* user = World::getInstance()->getUserVO();
    ExpressionContext context(user, user, 0);
    return condition.evaluate(context) != 0.0;
}

}  // namespace

int GUIStoreCell::slotHeight() { return cellLen(320.f); }

// The card stays hidden until setup finds the item template of its offer.
GUIStoreCell::GUIStoreCell(int width, int mode) : m_mode(mode) {
    setSize(width, slotHeight());
    setHidden(true);
    if (auto face = Tileset::create(0, kSlotPanel, 8)) addDecoration(face);
}

GUIStoreCell::~GUIStoreCell() = default;

void GUIStoreCell::update(float dt) {
    GUIFrame::update(dt);
    // The height is compared with the last one seen, so a picture that has settled costs only this
    // test and no new layout.
    if (!m_discountImage || !m_leftColumn || m_discountImage->getHeight() == m_discountHeight) return;
    m_discountHeight = m_discountImage->getHeight();
    // The column is laid out before the card, so that the card is arranged around the column's new
    // size.
    m_leftColumn->updateLayout();
    updateLayout();
}

// Works before and after setup: the callback is stored for the count control that setup creates
// and handed on at once if one exists. The member is passed on because the parameter has been
// moved from.
void GUIStoreCell::setOnChange(std::function<void(int)> onChange) {
    m_onChange = std::move(onChange);
    if (m_count) m_count->setOnChange(m_onChange);
}

// Clears every widget reference before anything can fail. If the item template is unknown, the
// early return leaves an empty, hidden card with m_notSetUp still true, and no member refers to
// widgets of the previous offer.
void GUIStoreCell::setup(const NpcItem& offer, int count, float iconDelay, const std::string& beltPlace) {
    setHidden(true);
    m_notSetUp = true;
    removeAllChildren();
    m_cell.reset();
    m_count.reset();
    m_button.reset();
    m_levelLabel.reset();
    m_titleLabel.reset();
    m_bestBuyLabel.reset();
    m_discountLabel.reset();
    m_discountImage.reset();
    m_leftColumn.reset();
    m_discountHeight = 0;
    // The copy lets the button action and a later purchase work without the caller's offer; f
    // below refers to this copy.
    m_offer = offer;
    m_iconDelay = iconDelay;

    setPadding(cellLen(8.f), cellLen(12.f), cellLen(8.f), cellLen(8.f));
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);

    World* world = World::getInstance();
    const PropertyBag& f = m_offer.m_fields;
    const int tplId = f.getInt(NpcItem::kItemTplId);
    const ItemTpl* tpl = world->getItemTpl(tplId);
    if (!tpl) return;

    setName("store_slot_" + std::to_string(tplId));
    m_notSetUp = false;
    setHidden(false);

    // For the NPC named in the settings the buy condition decides, and having no condition means
    // the offer can be bought. For other NPCs an empty restriction text is what allows it.
    if (f.getInt(NpcItem::kNpcId) == world->getSettings().m_fields.getInt(kSettingsGlobalStoreNpc)) {
        const ExpressionTree& condition = f.getExpression(NpcItem::kCondBuy);
        m_buyable = condition.kind == ExpressionTree::KindNone || evaluates(condition);
    } else {
        m_buyable = f.getString(NpcItem::kRestricted).empty();
    }

    // Left column, top to bottom (vertical layouts stack upwards: children go in bottom first).
    auto left = std::make_shared<GUIFrame>();
    left->init();
    left->setAutoHeight(true);
    left->setLayout(kLayoutVertical, cellLen(4.f));
    left->setLayoutAlign(kAlignCenterX | kAlignTop);
    // Gathered in reading order, because the parts below are optional, and added in reverse once
    // all are known.
    std::vector<std::shared_ptr<GUIWidget>> leftItems;

    m_cell = GUIItemCell::create("static/data/gui/bagtile.png", "store",
                                 "static/data/gui/userInfo/item_info_overlay.png");
    m_cell->setItemId(tplId, iconDelay);
    m_cell->setNpcItem(m_offer, true);
    m_cell->setActionMask(0);
    // An offer that cannot be bought keeps its card and gets a red overlay on the item cell.
    if (m_buyable)
        m_cell->hideOverlay();
    else
        m_cell->showOverlay(cocos2d::ccColor3B{255, 0, 0});
    leftItems.push_back(m_cell);
    // Starts at the cell's width and grows only for the best-buy badge; the right column gets what
    // remains.
    int leftWidth = m_cell->getWidth();

    const int level = tpl->m_fields.getInt(ItemTplBase::kLevel);
    if (level > 0) {
        m_levelLabel = GUILabel::create(formatString(localize("%s ур."), std::to_string(level)), kCellFont, 0, 1,
                                        false);
        m_levelLabel->setColor(Gui::getNamedColor("standart"));
        leftItems.push_back(m_levelLabel);
    }

    const ExpressionTree& bestDeal = f.getExpression(NpcItem::kCondBestDeal);
    // Unlike the buy condition, a missing condition here means no: the badge appears only if a
    // condition exists and holds.
    if (bestDeal.kind != ExpressionTree::KindNone && evaluates(bestDeal)) {
        if (auto image = GUISprite::create(kBestBuyImage)) {
            m_bestBuyLabel = GUILabel::create(localizeCopy("лучшая покупка"), "static/data/font/small_gradient.fnt",
                                              image->getWidth(), 1, false);
            auto badge = std::make_shared<GUIFrame>();
            badge->init();
            badge->setSize(image->getWidth(), image->getHeight());
            // Picture and text are taken out of the layout so that they can overlap, which is why
            // the frame was given the picture's size by hand. On a picture of 120 by 40 the text
            // is centred at 60, 20.
            image->setLayoutIgnored(true);
            m_bestBuyLabel->setLayoutIgnored(true);
            badge->addChild(image);
            badge->addChild(m_bestBuyLabel);
            image->setPosition(0, 0, kAlignLeft | kAlignBottom);
            m_bestBuyLabel->setPosition(badge->getWidth() / 2, badge->getHeight() / 2, kAlignCenterX | kAlignCenterY);
            leftItems.push_back(badge);
            leftWidth = std::max(leftWidth, badge->getWidth());
        }
    }

    const int discount = f.getInt(NpcItem::kDiscount);
    const std::string& discountIcon = f.getString(NpcItem::kDiscountBgIcon);
    // Both a discount and an icon name are needed. If the name has no chat picture, or the sprite
    // cannot be created, the percentage is left out too, since its label hangs on the picture.
    if (discount != 0 && !discountIcon.empty()) {
        if (const ChatPicture* picture = world->getChatPicture(discountIcon)) {
            // Loaded through the resource manager only: an address or a path outside the data
            // folders shows no picture.
            auto image = GUILazySprite::create(picture->m_fields.getString(1), 0.f);
            if (image) {
                // Outlined: the gradient's yellow reads at 4:1 on the badge's red, its outline does.
                m_discountLabel = GUILabel::create("-" + std::to_string(discount) + "%",
                                                   Gui::getNormalOutlinedFontPath(), 0, 1, false);
                m_discountLabel->setColor(Gui::getNamedColor("lightYellow"));
                m_discountLabel->setLayoutIgnored(true);
                // Above the picture, which the sprite draws at depth 1.
                image->addChild(m_discountLabel, 2.f);
                m_discountLabel->setPosition(cellLen(60.f), cellLen(52.f), kAlignCenterX | kAlignCenterY);
                leftItems.push_back(image);
                m_discountImage = image;
                // The starting height for update, which notices when the lazily loaded picture
                // changes it.
                m_discountHeight = image->getHeight();
            }
        }
    }
    left->setWidth(leftWidth);
    for (auto it = leftItems.rbegin(); it != leftItems.rend(); ++it) left->addChild(*it);
    addChild(left);
    m_leftColumn = left;

    // Right column: the title block over the action block.
    const int innerWidth = getWidth() - getPaddingLeft() - getPaddingRight();
    const int innerHeight = getHeight() - getPaddingTop() - getPaddingBottom();
    // An inner width of 400 with a left column of 130 leaves 270; the result stays at 1 or more
    // even when the left column takes everything.
    const int rightWidth = std::max(1, innerWidth - leftWidth);
    auto right = std::make_shared<GUIFrame>();
    right->init();
    right->setSize(rightWidth, innerHeight);
    right->setLayout(kLayoutVertical, 0);
    right->setLayoutAlign(kAlignLeft | kAlignTop);

    auto titleBlock = std::make_shared<GUIFrame>();
    titleBlock->init();
    titleBlock->setSize(rightWidth, cellLen(64.f));
    titleBlock->setLayout(kLayoutVertical, 0);
    titleBlock->setLayoutAlign(kAlignLeft | kAlignTop);
    titleBlock->setPadding(cellLen(8.f), 0, 0, 0);
    // The width given to the label subtracts the same 8 units as the block's left padding, so the
    // two values have to change together.
    m_titleLabel = GUILabel::create(tpl->m_fields.getString(ItemTplBase::kTitle), "static/data/font/normal_bold.fnt",
                                    rightWidth - cellLen(8.f), 0, false);
    m_titleLabel->setLineSpacing(-8);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    // An unknown quality, or one whose colour value is 0, keeps the title colour set just before.
    if (const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
        if (quality->getColor().value != 0)
            // In the quality's hue, darkened where the cell's face would swallow it.
            m_titleLabel->setColor(
                Gui::readableOn(Utils::colorFromInt(quality->getColor().value), cocos2d::ccColor3B{240, 225, 165}));
    titleBlock->addChild(m_titleLabel);

    auto actions = std::make_shared<GUIFrame>();
    actions->init();
    // Takes the height the title block leaves, for instance 300 - 64 = 236, and never goes below
    // zero.
    actions->setSize(rightWidth, std::max(0, innerHeight - titleBlock->getHeight()));
    actions->setLayout(kLayoutVertical, 0);
    actions->setLayoutAlign(kAlignRight | kAlignBottom);

    const ButtonLook* look = lookOf(m_mode);
    auto content = GUIFrame::createAutoSized();
    content->setLayout(kLayoutHorizontal, cellLen(6.f));
    content->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    content->setPadding(cellLen(10.f), 0, cellLen(10.f), 0);
    if (look) {
        if (auto icon = GUISprite::create(look->icon)) content->addChild(icon);
        auto text = GUILabel::create(localizeCopy(look->text), kCellFont, 0, 1, false);
        text->setColor(Gui::getNamedColor(look->colour));
        content->addChild(text);
    }
    m_button = GUIFrameButton::create(look ? look->tileset : "", content);
    m_button->setStateTinting(true);
    // Not being buyable disables the button only in add mode, so an entry can still be removed
    // from the basket whatever its condition says now.
    const bool interactive = look && (m_mode != kModeAdd || m_buyable);
    m_button->setInteractive(interactive);
    const int requiredLevel = level;
    // Copied for the lambda, because the parameter is no longer there when the click comes.
    const std::string belt = beltPlace;
    m_button->setAction([this, belt, requiredLevel] { runButtonAction(*this, belt, requiredLevel); });

    m_count = GUIItemCount::create(rightWidth);
    int maximum = f.getBool(NpcItem::kSingle) ? 1 : world->getUserVO()->getPurchasesLeft(m_offer);
    // Everything below 1 reaches the count control as 0, including the negative values that the
    // basket treats as no limit.
    if (maximum < 1) maximum = 0;
    m_count->setup(false, f.getInt(NpcItem::kPrice), false, f.getInt(NpcItem::kMoneyType), maximum, count, false,
                   f.getInt(NpcItem::kBadge));
    // The control is new on each setup, so a callback stored earlier has to be attached again.
    if (m_onChange) m_count->setOnChange(m_onChange);

    // The button goes in first and so sits below the count control; in the same way the action
    // block goes in before the title block.
    actions->addChild(m_button);
    actions->addChild(m_count);
    right->addChild(actions);
    right->addChild(titleBlock);
    addChild(right);
    updateLayout();
}

// The add and remove modes do not touch the basket directly. The keys npcItemId, count and remove
// are the ones GUIStoreBasket::onEvent reads, so a renamed key has to change on both sides.
void GUIStoreCell::runButtonAction(GUIStoreCell& slot, const std::string& beltPlace, int requiredLevel) {
    const int id = slot.m_offer.m_fields.getInt(NpcItem::kId);
    if (slot.m_mode == kModeAdd) {
        EventParams params;
        params["npcItemId"] = id;
        // The count is read at the click, and 1 is used when there is no count control. Without a
        // remove key the basket treats the event as an addition.
        params["count"] = slot.m_count ? slot.m_count->getCount() : 1;
        Model::getInstance()->post(BusEvent::kStoreBasketChange, params);
        return;
    }
    if (slot.m_mode == kModeRemove) {
        EventParams params;
        params["npcItemId"] = id;
        params["remove"] = true;
        Model::getInstance()->post(BusEvent::kStoreBasketChange, params);
        return;
    }
    if (slot.m_mode != kModeBuy) return;
    World* world = World::getInstance();
    // Only a level below the required one raises the question: with 12 required, level 11 is asked
    // and level 12 buys at once.
    if (world->getUserVO()->getLevel() < requiredLevel) {
        Gui::Message::MessageParams message;
        auto text = GUILabel::create(localizeCopy("Вы уверены, что хотите купить предмет, не подходящий вам по уровню?"),
                                     kCellFont, cellLen(600.f), 1, false);
        text->setColor(Gui::getNamedColor("standart"));
        message.content = text;
        message.title = localizeCopy("Магазин");
        message.yesCaption = localizeCopy("Да");
        message.noCaption = localizeCopy("Нет");
        // The question may still be open when the card is destroyed, so the answer holds a weak
        // pointer and does nothing once the card is gone.
        std::weak_ptr<GUIWidget> weak = slot.getSharedPtr();
        message.onYes = [weak, beltPlace] {
            if (auto alive = std::static_pointer_cast<GUIStoreCell>(weak.lock())) alive->buy(beltPlace);
        };
        // Without a main GUI the question cannot be shown, and the method returns without buying.
        if (auto gui = world->getMainGUI()) gui->showMessage(message);
        return;
    }
    slot.buy(beltPlace);
}

// A belt place given by the caller wins; an empty one is replaced by a lookup on the item template
// id. The count is read here, not when the button was pressed, so a change made while the question
// was open is included.
void GUIStoreCell::buy(const std::string& beltPlace) {
    const std::string belt =
        beltPlace.empty() ? getBeltPlaceForPurchase(m_offer.m_fields.getInt(NpcItem::kItemTplId)) : beltPlace;
    World::getInstance()->getUserVO()->checkPurchaseLimit(m_offer, m_count ? m_count->getCount() : 1, belt);
}
