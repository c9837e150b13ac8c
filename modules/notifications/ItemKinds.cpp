/*
 * Builds notices about single items: a broken one, a unique one, one running out of time, a
 * recipe's product and a used-up one. The broken and unique kinds keep only a bag item's id and
 * look the item up at each use, so an item that has left the bag gives an empty notice or a click
 * without effect. The others hold their data by value. Most rows place the cell and button first,
 * because the text column gets the width they leave. The unique and expiring kinds refresh a time
 * label from update().
 */
#include "modules/notifications/ItemKinds.h"

#include <algorithm>
#include <cmath>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Notifications {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

constexpr PropertyBag::Field kRecipeItemTplId = 3;  // "recipes" "itemTplId"
constexpr PropertyBag::Field kRecipeItemCnt = 4;    // "recipes" "itemCnt"
constexpr PropertyBag::Field kProductPicture = 21;  // "itemTpls" "picture"

constexpr const char* kItemCellBackground = "static/data/gui/icons/notification/iconbg.png";
constexpr const char* kItemCellOverlay = "static/data/gui/userInfo/item_info_overlay_41_41.png";
constexpr const char* kBigCellBackground = "static/data/gui/userInfo/cellBig.png";

// A null colour leaves the label its own colour, for callers that set one themselves. The result
// may be null.
std::shared_ptr<GUILabel> itemKindLabel(const std::string& text, const std::string& font, int width,
                                        const char* colour) {
    auto label = GUILabel::create(text, font, width, 0, false);
    if (label && colour) label->setColor(Gui::getNamedColor(colour));
    return label;
}

/// The template of a bag item: its own, else the one the records know.
const ItemTpl* templateOfItem(const ItemData& item) {
    // Can still be null if neither source has the template, so callers test it before reading
    // fields.
    return item.getItemTpl() ? item.getItemTpl() : records::lookupItemTpl(item.getItemTplId());
}

/// The template's title in double quotes, in its quality's colour (the label's own without one).
std::shared_ptr<GUILabel> quotedTitle(const ItemTpl& tpl, const std::string& font, int width) {
    auto label = itemKindLabel("\"" + tpl.m_fields.getString(ItemTplBase::kTitle) + "\"", font, width, nullptr);
    if (label)
        if (const Quality* quality = World::getInstance()->getQuality(tpl.m_fields.getInt(ItemTplBase::kQuality)))
            label->setColor(Utils::colorFromInt(quality->getColor().value));
    return label;
}

// Points into the player's bag, so callers fetch it anew for each use instead of storing it. Null
// while there is no world or user, which callers treat like an item that isn't there.
const ItemData* bagItem(const std::string& itemId) {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->getBag().findItem(itemId) : nullptr;
}

/// The content row of the item kinds: the item its own target and as high as its content;
/// horizontal, packed left and centred.
void prepareItemRow(Gui::Notification::Item::Frame& item, int spacing) {
    item.setTarget(&item, 0);
    item.setAutoHeight(true);
    auto content = item.getContent();
    // The spacing arrives unscaled and S() is applied here; a caller that scaled it first would
    // scale it twice.
    content->setLayout(GUIFrame::kLayoutHorizontal, S(spacing));
    content->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    content->setAutoHeight(true);
}

/// The text column of the broken and unique items: vertical, left-aligned from the top.
std::shared_ptr<GUIFrame> itemTextColumn() {
    auto column = GUIFrame::create();
    column->setLayout(GUIFrame::kLayoutVertical, 0);
    column->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignTop);
    column->setAutoHeight(true);
    return column;
}

// Shows the template, not a particular bag item, so the cell needs nothing from the bag.
std::shared_ptr<GUIItemCell> templateCell(int itemTplId) {
    auto cell = GUIItemCell::create(kItemCellBackground, "repUp", kItemCellOverlay);
    if (cell) cell->setItemId(itemTplId, 0.f);
    return cell;
}

}  // namespace

// ---- BrokenItem ----

namespace BrokenItem {

ItemFrame::ItemFrame(std::string itemId)
    : Frame({}, Lifetime{true, defaultLifetime()}, true, std::string()), m_itemId(std::move(itemId)) {}

void ItemFrame::init() {
    Frame::init();
    prepareItemRow(*this, 20);
    auto content = getContent();
    auto column = itemTextColumn();
    const ItemData* item = bagItem(m_itemId);
    const ItemTpl* tpl = item ? templateOfItem(*item) : nullptr;
    // If the item left the bag before this point, the notice keeps an empty row: no cell, text or
    // button.
    if (!tpl) return;
    const std::string& bold = Gui::getNormalBoldFontPath();
    auto name = quotedTitle(*tpl, bold, 0);
    auto cell = templateCell(tpl->m_fields.getInt(ItemTplBase::kId));
    auto button = Gui::Default::createLightYellowActionButtonH44(localize("Починить и надеть"),
                                                                 [this] { repair(); });
    m_button = button;
    if (cell) content->addChild(cell, 0.f, 0);
    content->addChild(column, 0.f, 0);
    content->addChild(button, 0.f, 0);
    // Cell and button must already be in the row, as the column gets what they leave. The text
    // label is created after this for the same reason: it takes the column's inner width.
    Gui::fillRemainingWidth(column);
    auto text = itemKindLabel(localize("Предмет полностью сломался"), bold,
                              static_cast<int>(column->getInnerWidth()), "brown");
    // Stacked upward: the text above the name.
    if (name) column->addChild(name, 0.f, 0);
    if (text) column->addChild(text, 0.f, 0);
    column->updateLayout();
    content->updateLayout();
}

// The bag is searched again because the item may have gone since the notice was built; the click
// then does nothing. Opening the repair window doesn't close the notice.
void ItemFrame::repair() {
    const ItemData* item = bagItem(m_itemId);
    if (!item) return;
    if (auto gui = World::getInstance()->getMainGUI()) gui->openRepairWindow(*item, true);
}

}  // namespace BrokenItem

// ---- UniqueItem ----

namespace UniqueItem {

ItemFrame::ItemFrame(std::string itemId)
    : Frame({}, Lifetime{true, defaultLifetime()}, true, std::string()), m_itemId(std::move(itemId)) {}

void ItemFrame::init() {
    Frame::init();
    prepareItemRow(*this, 20);
    auto content = getContent();
    auto column = itemTextColumn();
    const ItemData* item = bagItem(m_itemId);
    const ItemTpl* tpl = item ? templateOfItem(*item) : nullptr;
    if (!tpl) return;
    const std::string& bold = Gui::getNormalBoldFontPath();
    // Only an item with an expiry time gets this label, and its absence is what makes update()
    // skip the countdown. It starts empty and is filled by the first refresh.
    if (item->getExpireTime() > 0) m_lifetimeLabel = itemKindLabel(std::string(), bold, 0, "standart");
    const int tplId = tpl->m_fields.getInt(ItemTplBase::kId);
    auto cell = templateCell(tplId);
    // The click needs only the template id, copied into the handler, and calls a static method; it
    // uses neither this notice nor the bag item.
    auto button = Gui::Default::createGreenActionButtonH44(localize("В рюкзак"), [tplId] { showInBag(tplId); });
    m_button = button;
    if (cell) content->addChild(cell, 0.f, 0);
    content->addChild(column, 0.f, 0);
    content->addChild(button, 0.f, 0);
    // The name and text labels are created after this line because both are given the column's
    // final width.
    Gui::fillRemainingWidth(column);
    const int width = static_cast<int>(column->getInnerWidth());
    auto name = quotedTitle(*tpl, bold, width);
    auto text = itemKindLabel(localize("Вам выпал уникальный предмет"), bold, width, "brown");
    // Stacked upward: the lifetime lowest, the name, the text on top.
    if (m_lifetimeLabel) column->addChild(m_lifetimeLabel, 0.f, 0);
    if (name) column->addChild(name, 0.f, 0);
    if (text) column->addChild(text, 0.f, 0);
    column->updateLayout();
    content->updateLayout();
}

// Rewrites the time about once a second, and only while the item is open. The timer is set back to
// 1 rather than having 1 added: with steps of 0.3 s it goes 0.7, 0.4, 0.1, -0.2, so the refresh
// comes after 1.2 s. This doesn't build up an error, since the seconds are computed each time from
// the expiry time and the server clock.
void ItemFrame::update(float dt) {
    if (m_lifetimeLabel && isOpen()) {
        m_refresh -= dt;
        if (m_refresh < 0.f) {
            if (const ItemData* item = bagItem(m_itemId)) {
                const int seconds = Utils::secondsUntil(item->getExpireTime(), Utils::serverTime());
                m_lifetimeLabel->setText(localize("Оставшееся время жизни") + ": " +
                                         Utils::formatDuration(seconds, false, 2));
            } else {
                // The item has left the bag, so the old time is cleared instead of standing still.
                m_lifetimeLabel->setText(std::string());
            }
            m_refresh = 1.f;
        }
    }
    // Runs on every call, whether or not there is a time label.
    Frame::update(dt);
}

// The window is opened first and then asked to show the item. Without a main screen or character
// window nothing happens.
void ItemFrame::showInBag(int itemTplId) {
    auto gui = World::getInstance()->getMainGUI();
    auto window = gui ? gui->getPersWindow() : nullptr;
    if (!window) return;
    window->open();
    window->showItemInBag(itemTplId);
}

}  // namespace UniqueItem

// ---- ExpiredItem ----

namespace ExpiredItem {

// The sign of the seconds selects the form of the notice: above 0 the item is about to expire and
// gets a countdown, while 0 or less means that it already has.
ItemFrame::ItemFrame(int itemTplId, double secondsLeft)
    : Frame({}, Lifetime{true, kLifetime}, true, std::string()), m_itemTplId(itemTplId), m_secondsLeft(secondsLeft) {}

void ItemFrame::init() {
    Frame::init();
    prepareItemRow(*this, 20);
    auto content = getContent();
    auto clock = GUISprite::create(kClockIcon);
    auto cell = GUIItemCell::create(kBigCellBackground, "bestAmunit", Gui::getItemInfoOverlayPath());
    if (cell) cell->setItemId(m_itemTplId, 0.f);
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(14));
    column->setLayoutAlign(GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY);
    // The column sizes itself to its labels, so their width is worked out by hand: S(40) stands
    // for the two gaps of 20 between clock, column and cell. With an inner width of 400, a clock
    // of 40, a cell of 60 and S(40) equal to 40, the labels get 260. The lower bound of 0 keeps a
    // narrow content from giving a negative width.
    const int width = std::max(0, static_cast<int>(content->getInnerWidth()) - (clock ? clock->getWidth() : 0) -
                                      (cell ? cell->getWidth() : 0) - static_cast<int>(S(40)));
    const std::string& bold = Gui::getNormalBoldFontPath();
    // Chosen once when the content is built; update() changes only the countdown label.
    m_title = itemKindLabel(localizeCopy(m_secondsLeft > 0 ? "Заканчивается время жизни одного из ваших предметов"
                                                           : "Закончилось время жизни одного из ваших предметов"),
                            bold, width, "standart");
    if (m_secondsLeft > 0) {
        m_countdown = itemKindLabel(std::string(), bold, width, "standart");
        // Added before the title so that it stands below it, as the vertical layout stacks upward.
        if (m_countdown) column->addChild(m_countdown, 0.f, 0);
    }
    if (m_title) column->addChild(m_title, 0.f, 0);
    column->updateLayout();
    if (clock) content->addChild(clock, 0.f, 0);
    content->addChild(column, 0.f, 0);
    if (cell) content->addChild(cell, 0.f, 0);
    content->updateLayout();
}

void ItemFrame::update(float dt) {
    if (m_secondsLeft > 0 && m_countdown) {
        m_refresh -= dt;
        // The time left is counted down from the frame steps, not read from a clock, and it runs
        // whether the item is open or not.
        m_secondsLeft -= dt;
        // The second test keeps a count that has just reached zero or gone below it in this step
        // from being formatted.
        if (m_refresh < 0 && m_secondsLeft > 0) {
            m_countdown->setText(formatString(localize("Оставшееся время жизни %s"),
                                              Utils::formatDuration(Utils::serverInt(m_secondsLeft), true, 2)));
            m_refresh = 1.0;
        }
    }
    Frame::update(dt);
}

}  // namespace ExpiredItem

// ---- FinishRecipe ----

namespace FinishRecipe {

// Static because the constructor calls it before the members exist. A missing recipe or an unknown
// product template gives an empty icon path.
std::string ItemFrame::iconOf(const boost::optional<PropertyBag>& recipe) {
    if (!recipe) return std::string();
    const ItemTpl* tpl = World::getInstance()->getItemTpl(recipe->getInt(kRecipeItemTplId));
    return tpl ? tpl->m_fields.getString(kProductPicture) : std::string();
}

// The only kind here that hands the base a false lifetime flag with 0 seconds. The recipe is read
// for the icon before it is moved into the member.
ItemFrame::ItemFrame(int recipeId, boost::optional<PropertyBag> recipe)
    : Frame({}, Lifetime{false, 0.f}, true, iconOf(recipe)), m_recipeId(recipeId), m_recipe(std::move(recipe)) {}

void ItemFrame::init() {
    Frame::init();
    auto content = getContent();
    content->setLayout(kLayoutHorizontal, 0);
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    if (!m_recipe) return;
    // The product is written as markup for the rich text view: template 12 with a count of 3
    // becomes "{item 12} (3)" after the localized word. Without a recipe the method has already
    // returned and m_text isn't set here.
    m_text = localize("Получено") + ": {item " + std::to_string(m_recipe->getInt(kRecipeItemTplId)) + "} (" +
             std::to_string(m_recipe->getInt(kRecipeItemCnt)) + ")";
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = view->currentStyle();
    style.setFont("static/data/font/large.fnt");
    style.setBold(true);
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setAutoWidth(true);
    view->setAutoHeight(true);
    view->setText(m_text);
    content->addChild(view, 0.f, 0);
    content->updateLayout();
}

}  // namespace FinishRecipe

// ---- OutForItem ----

namespace OutForItem {

// Holds the item itself rather than its id, because the notice is about something used up and must
// not depend on finding it in the bag.
ItemFrame::ItemFrame(ItemData item, bool first, bool second)
    : Frame({}, Lifetime{true, defaultLifetime()}, true, std::string()),
      m_item(std::move(item)),
      m_first(first),
      m_second(second) {
    // The tag is the item's template id and is set here so that it already holds before init()
    // runs.
    setTag(m_item.getItemTplId());
}

void ItemFrame::init() {
    Frame::init();
    prepareItemRow(*this, 20);
    auto content = getContent();
    auto column = GUIFrame::create();
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kAlignLeft | kAlignTop);
    column->setAutoHeight(true);
    const int tplId = m_item.getItemTplId();
    const std::string& bold = Gui::getNormalBoldFontPath();
    const ItemTpl* tpl = templateOfItem(m_item);
    std::shared_ptr<GUILabel> name;
    // An unknown template costs only the name; the heading, cell and button are still built,
    // unlike in the broken and unique kinds.
    if (tpl) name = quotedTitle(*tpl, bold, 0);
    std::shared_ptr<GUILabel> stock;
    // The two flags are independent: this one adds the line about a reserve, while m_first only
    // chooses between the two headings.
    if (m_second) {
        stock = itemKindLabel(localize("У вас есть запас в комнате в таверне."), bold, 0, nullptr);
        if (stock) stock->setColor(cocos2d::ccColor3B{0, 170, 119});
    }
    auto cell = templateCell(tplId);
    auto button = Gui::Default::createGreenActionButtonH44(localize("Купить"), [this] { buy(); });
    m_button = button;
    if (cell) content->addChild(cell, 0.f, 0);
    content->addChild(column, 0.f, 0);
    content->addChild(button, 0.f, 0);
    Gui::fillRemainingWidth(column);
    // Created after the column has its width, as the longer heading may need to wrap within it.
    auto heading = itemKindLabel(
        localize(m_first ? "Закончился предмет:" : "Закончился предмет, настроенный на автоиспользование:"), bold,
        static_cast<int>(column->getInnerWidth()), "brown");
    // Stacked upward: heading on top, the name, the stock line lowest.
    if (stock) column->addChild(stock, 0.f, 0);
    if (name) column->addChild(name, 0.f, 0);
    if (heading) column->addChild(heading, 0.f, 0);
    column->updateLayout();
    content->updateLayout();
    setTag(tplId);
}

// Asks the store for this one template and then closes the notice, even when there is no main
// screen to open the store.
void ItemFrame::buy() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->openStoreForItems({m_item.getItemTplId()});
    close();
}

}  // namespace OutForItem

}  // namespace Modules::Notifications
