/*
 * Draws one collection as a row: its title, a line leading from the parts and activators to the
 * reward, and a panel with the description. The whole content is built in one go from the record,
 * the player's bag and the shared buy controller, whose counts have to be fresh before that. Bus
 * events that can change the result throw the children away and build them again. The reward's
 * column holds two buttons of which one shows: collecting sends the exchange, buying opens a
 * window that works on the same controller.
 */
#include "modules/spellbook/collections/CollectionPageItem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/spellbook/collections/CollectionExchange.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Collections {

namespace {

// The collections page's face under the rows' titles.
const cocos2d::ccColor3B kCollectionRowFace{210, 190, 150};

constexpr PropertyBag::Field kRowActivators = 0;  // "activators": template id (decimal) -> count
constexpr PropertyBag::Field kRowId = 2;
constexpr PropertyBag::Field kRowImpactDesc = 3;
constexpr PropertyBag::Field kRowItems = 4;
constexpr PropertyBag::Field kRowTargetItem = 5;
constexpr PropertyBag::Field kRowTitle = 7;
constexpr PropertyBag::Field kRowCondExchange = 13;
// An index into the payment settings, not into the collection, so it may equal kRowActivators.
constexpr PropertyBag::Field kRowDiscountCollection = 0;  // PaymentSettings "discountCollection"
const char* const kRowCellImage = "static/data/gui/userInfo/cellBig.png";
const char* const kRowPanel = "static/data/gui/tilesets/general/frames/panel_yellow_";

// The constructor subscribes to this list and onEvent has a branch for each entry, so an event
// added here needs one there too.
const int kRowEvents[] = {BusEvent::kBagItemChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemsChanged,
                          BusEvent::kAttrsChanged,   BusEvent::kActiveEventsChanged, BusEvent::kMoneyBonusChanged};

// Gives 0 for an empty key or one with anything after the number, so "12a" becomes 0 and not 12.
int rowTemplateKey(const std::string& key) {
    char* end = nullptr;
    const long value = std::strtol(key.c_str(), &end, 10);
    return (key.empty() || *end != '\0') ? 0 : static_cast<int>(value);
}

std::shared_ptr<GUICustomRichTextView> rowTextView(float width, const cocos2d::ccColor3B& colour) {
    auto view = GUICustomRichTextView::create(width, 0.f);
    RichTextStyle style = view->currentStyle();
    style.m_color = colour;
    style.m_fontPath = Gui::getLargeFontPath();
    // The style is pushed before a caller sets the text, so the text takes its colour and font.
    view->pushStyle(style);
    return view;
}

}  // namespace

// Without a height the row grows with its content; with one it keeps that height and the
// description panel is held to two lines. The controller is made before build, which reads its
// readiness, its maximum and its complete sets.
PageItem::PageItem(const Template::Collection& collection, int width, std::optional<int> height, bool highlighted)
    : GUIFrame(width, height.value_or(0)),
      m_collection(collection),
      m_highlighted(highlighted),
      m_autoHeight(!height),
      m_controller(std::make_shared<CollectionBuyController>(collection)) {
    build();
    for (int id : kRowEvents) Model::getInstance()->addListener(id, this);
}

PageItem::~PageItem() = default;

// Eight columns share what two signs of S(64) leave, up to S(200) each. At one pixel per unit an
// inner width of 1128 gives 1000 / 8 = 125, and the cap is reached at 1728.
int PageItem::getColumnWidth(int innerWidth) {
    return static_cast<int>(std::min((innerWidth - 2 * S(64.f)) * 0.125f, static_cast<float>(S(200.f))));
}

// The templates are cleared because build collects them again, and the refresh comes before build
// so the new widgets show new counts. The controller is refreshed and not replaced: an open buy
// window shares it and must see the same numbers.
void PageItem::rebuild() {
    removeAllChildren(true);
    m_pointer.reset();
    m_partTemplates.clear();
    m_controller->refresh();
    build();
}

void PageItem::build() {
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAlignTop | kAlignLeft);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (m_autoHeight) setAutoHeight(true);
    const int inner = getInnerWidth();
    const int id = m_collection.m_fields.getInt(kRowId);

    auto title = createTitle();
    auto line = GUIFrame::create();
    line->setLayout(kLayoutHorizontal, 0);
    line->setLayoutAlign(kAlignTop | kAlignLeft);
    line->setAutoWidth(true);
    line->setAutoHeight(true);

    // The exchange condition: a message left in the context blocks the collection.
    std::string blockedText;
    {
        // The condition is evaluated for the message it leaves in the context; its result is not
        // used. The player serves as both users of the context.
        UserVO* user = World::getInstance()->getUserVO();
        ExpressionContext context(user, user, 0);
        m_collection.m_fields.getExpression(kRowCondExchange).evaluate(context);
        blockedText = context.getMessage();
    }
    m_blocked = !blockedText.empty();

    // Made even when the row is blocked and they are not shown: creating the parts also records
    // their templates, so a change of one still rebuilds the row.
    auto parts = createParts(inner);
    std::shared_ptr<GUIFrame> plus;
    // The plus sign is set only together with the activators; a collection without activators
    // leaves both null.
    auto activators = createActivators(inner, plus);
    auto arrow = createSign("static/data/gui/userInfo/bigArrowRight.png");

    // Copied into the button's handler, so a click acts on the state the row was drawn with; a
    // rebuild makes a new button with a new value.
    const bool ready = m_controller->isReady();
    // The light green text buttons: the normal font in "title", dark on the light face.
    auto collectButton =
        Gui::Default::createLightGreenTextButton(localize("Собрать"), [this, id, ready] { collect(id, ready); });
    collectButton->setName("button_collection_get_" + std::to_string(id));
    auto buyButton = Gui::Default::createLightGreenTextButton(localize("Купить"), [this] { openBuyWindow(); });
    buyButton->setName("button_collection_buy_" + std::to_string(id));
    const int columnWidth = getColumnWidth(inner);

    auto rewardColumn = createColumn(inner);
    m_targetCell = createTargetCell();
    for (const auto& button : {std::static_pointer_cast<GUIWidget>(collectButton),
                               std::static_pointer_cast<GUIWidget>(buyButton)}) {
        // Automatic width is turned off so that the button keeps the width set next: the largest
        // of the reward's cell, the column and what its own caption needs.
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(button)) frame->setAutoWidth(false);
        button->setSize(std::max({m_targetCell->getWidth(), columnWidth, button->getWidth()}), button->getHeight());
    }
    const std::optional<int> maximum = m_controller->getMaxCollectable();
    // An empty maximum means no limit and so allows buying; a maximum of 0 means that not even one
    // set can be reached.
    const bool canBuy = !ready && (!maximum || *maximum != 0);
    buyButton->setVisible(false);
    collectButton->setVisible(true);
    // A ready and unblocked row keeps the collect button as it is. A row that is not ready offers
    // buying when at least one set can be reached, even if it is blocked. The rest, a ready but
    // blocked row or one that cannot be completed, shows the collect button faded and dead.
    if (!ready || m_blocked) {
        if (canBuy) {
            buyButton->setVisible(true);
            collectButton->setVisible(false);
        } else {
            collectButton->setOpacity(127);
            // The faded face tells the button is off; its dark caption keeps full strength to read.
            for (const auto& child : collectButton->getChildren()) child->setOpacity(255);
            collectButton->setInteractive(false);
        }
    }
    // Vertical layouts stack from the bottom, so the buttons lie under the reward's cell.
    rewardColumn->addChild(collectButton, 0.f, 0);
    rewardColumn->addChild(buyButton, 0.f, 0);
    rewardColumn->addChild(m_targetCell, 0.f, 0);
    m_collectButton = collectButton;
    m_buyButton = buyButton;

    m_pointer = ActionPointer::create(2, static_cast<float>(S(2.f)));
    m_pointer->setIcon("static/data/gui/follow/mouseActionIcon.png");
    // Left out of the layout so that it takes no place in the column and can be put over the
    // button by hand.
    m_pointer->setLayoutIgnored(true);
    m_pointer->startAnimation();
    // The pointer lies over the button, so it must let the clicks through.
    m_pointer->setIgnoreInput(true);
    rewardColumn->addChild(m_pointer, 0.f, 0);
    m_pointer->setPosition(rewardColumn->getWidth() / 2, collectButton->getHeight() - S(20.f),
                           kAlignCenterX | kAlignBottom);
    // The pointer is always made and merely hidden in a row that is not highlighted.
    m_pointer->setVisible(m_highlighted);

    auto panel = GUIFrame::create();
    panel->setLayout(kLayoutVertical, 0);
    panel->setLayoutAlign(kAlignLeft | kAlignCenterY);
    panel->setAutoHeight(true);
    panel->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto face = Tileset::create(0, kRowPanel, 8)) panel->addDecoration(face);

    std::shared_ptr<GUIFrame> blockedPanel;
    std::shared_ptr<GUICustomRichTextView> blockedView;
    if (m_blocked) {
        blockedPanel = GUIFrame::create();
        blockedPanel->setLayout(kLayoutVertical, 0);
        blockedPanel->setLayoutAlign(kAlignTop | kAlignLeft);
        blockedPanel->setAutoHeight(true);
        blockedPanel->setPadding(S(20.f), 0, S(20.f), S(30.f));
        // The width is not known yet, since it depends on the arrow, the reward column and the
        // gap; it is set at the end of build.
        blockedView = rowTextView(0.f, Gui::getNamedColor("red"));
        blockedPanel->addChild(blockedView, 0.f, 0);
        line->addChild(blockedPanel, 0.f, 0);
    } else {
        line->addChild(parts, 0.f, 0);
        // Both are added or neither, as they were created together.
        if (activators) {
            line->addChild(plus, 0.f, 0);
            line->addChild(activators, 0.f, 0);
        }
    }
    line->addChild(arrow, 0.f, 0);
    line->addChild(rewardColumn, 0.f, 0);
    // Added from the bottom up: the description panel lowest, the line above it and the title on
    // top.
    addChild(panel, 0.f, 0);
    addChild(line, 0.f, 0);
    addChild(title, 0.f, 0);

    // Whatever the eight columns and two signs leave is split into nine gaps. Up to the column cap
    // nothing is left and the gap is 0; beyond it, at one pixel per unit, an inner width of 1928
    // gives (1928 - 1600 - 128) / 9 = 22. The three layouts are set again here with the final
    // spacing.
    const int gap = static_cast<int>((inner - 8 * columnWidth - 2 * S(64.f)) / 9.0);
    line->setLayout(kLayoutHorizontal, std::max(gap, 0));
    parts->setLayout(kLayoutHorizontal, std::max(gap, 0));
    if (activators) activators->setLayout(kLayoutHorizontal, std::max(gap, 0));

    // The panel gets its width before the description is made, because the text wraps at the
    // panel's inner width.
    panel->setSize(inner, panel->getHeight());
    auto description = rowTextView(static_cast<float>(panel->getInnerWidth()), cocos2d::ccColor3B{0, 0, 0});
    panel->addChild(description, 0.f, 0);
    // With a fixed row height the panel is measured on two short lines and its automatic height is
    // then turned off, so the real description, however long, does not change the panel's height.
    if (!m_autoHeight) {
        description->setText("0\n0");
        panel->setAutoHeight(false);
    }
    description->setText(m_collection.m_fields.getString(kRowImpactDesc));

    if (m_blocked) {
        // The line stops fitting its content and takes the full inner width, so that the message
        // can fill what the arrow and the reward leave.
        line->setAutoWidth(false);
        line->setSize(inner, line->getHeight());
        // Three children stand in the line when it is blocked, the message, the arrow and the
        // reward, hence two gaps.
        blockedPanel->setSize(inner - rewardColumn->getWidth() - arrow->getWidth() - 2 * std::max(gap, 0),
                              blockedPanel->getHeight());
        blockedView->setSize(blockedPanel->getInnerWidth(), blockedView->getHeight());
        // Set last, when the view has its final width, so the message wraps to it.
        blockedView->setText(blockedText);
    }
}

std::shared_ptr<GUIFrame> PageItem::createTitle() {
    auto frame = GUIFrame::create();
    frame->setLayout(kLayoutVertical, 0);
    frame->setLayoutAlign(kAlignTop | kAlignLeft);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    frame->setPadding(S(20.f), 0, S(20.f), S(30.f));
    auto label = GUILabel::create(m_collection.m_fields.getString(kRowTitle), Gui::getLargeBoldFontPath(), 0, 0, false);
    World* world = World::getInstance();
    // The default stays when the reward's template or its quality is unknown.
    cocos2d::ccColor3B colour = Gui::getNamedColor("standart");
    if (const ItemTpl* tpl = world->getItemTpl(m_collection.m_fields.getInt(kRowTargetItem)))
        if (const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
            colour = Utils::colorFromInt(static_cast<uint32_t>(quality->getColor().value));
    // The quality's colour darkened in its hue where the page's face would swallow it.
    label->setColor(Gui::readableOn(colour, kCollectionRowFace));
    frame->addChild(label, 0.f, 0);
    return frame;
}

// The width passed in is the row's inner width, from which the column's own is worked out; the
// height follows the content.
std::shared_ptr<GUIFrame> PageItem::createColumn(int width) {
    auto column = GUIFrame::create(getColumnWidth(width), 0);
    column->setLayout(kLayoutVertical, S(10.f));
    column->setLayoutAlign(kAlignTop | kAlignCenterX);
    column->setAutoHeight(true);
    column->setPadding(0, 0, 0, S(6.f));
    return column;
}

// One column for each item of the collection, with the cell above its buy button. An owned item
// shows its data and count, a missing one shows what is required.
std::shared_ptr<GUIFrame> PageItem::createParts(int width) {
    auto frame = GUIFrame::create();
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(kAlignTop | kAlignLeft);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    UserVO* user = World::getInstance()->getUserVO();
    float delay = 0.f;
    for (const auto& [key, tpl] : m_collection.m_fields.getIntMap(kRowItems)) {
        auto cell = GUIItemCell::create(kRowCellImage, "collections", Gui::getItemInfoOverlayPath());
        // Recorded before the bag is looked at, so an item the player does not own yet still
        // rebuilds the row when it arrives.
        m_partTemplates.insert(tpl);
        const ItemData* item = user ? user->getBag().findByTemplate(tpl, std::string()) : nullptr;
        if (item) {
            int n = item->getPlace("bag");
            // The same order as in the controller: the bag's count first, the collections' count
            // only when the bag has none.
            if (n < 1) n = item->getPlace("collections");
            // An item record may exist with nothing in either place; it is then shown as required,
            // like a missing one.
            if (n != 0)
                cell->setItemData(*item, n, delay);
            else
                cell->showBagItemRequired(tpl, 1, std::string(), delay);
            // After the item: a stacked item's data shows the count again.
            if (n < 2) cell->setCountVisible(false);
        } else {
            cell->setCountVisible(false);
            cell->showBagItemRequired(tpl, 1, "bag", delay);
        }
        cell->setLevelOverride(0);
        const NpcItem* offer = World::getInstance()->findGlobalStoreItem(tpl, true);
        // Without a store offer the button gets an empty set of fields instead of none, so the
        // column keeps its shape.
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            tpl, offer ? offer->m_fields : PropertyBag(), 0, getColumnWidth(width), 0);
        buy->init();
        auto column = createColumn(width);
        column->addChild(buy, 0.f, 0);
        column->addChild(cell, 0.f, 0);
        frame->addChild(column, 0.f, 0);
        // The cells start one after another, a tenth of a second apart: the third begins at 0.2.
        delay += 0.1f;
    }
    return frame;
}

// The width S(64) is also subtracted in getColumnWidth and in the gap of build, so the three must
// change together.
std::shared_ptr<GUIFrame> PageItem::createSign(const char* picture) {
    auto sign = GUIFrame::create(S(64.f), S(168.f));
    sign->setLayout(kLayoutVertical, 0);
    sign->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    sign->addChild(GUILazySprite::create(picture, 0.f), 0.f, 0);
    return sign;
}

// Returns null and leaves plus untouched when the collection has no activators, which is why build
// checks the frame before using either.
std::shared_ptr<GUIFrame> PageItem::createActivators(int width, std::shared_ptr<GUIFrame>& plus) {
    const auto& entries = m_collection.m_fields.getIntMap(kRowActivators);
    if (entries.empty()) return nullptr;
    plus = createSign("static/data/gui/userInfo/bigPlus.png");
    auto frame = GUIFrame::create();
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(kAlignTop | kAlignLeft);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    float delay = 0.25f;
    // The number of sets the items alone would allow, so the activators are offered for as many
    // sets.
    const int sets = m_controller->getCompleteSets();
    for (const auto& [key, required] : entries) {
        const int tpl = rowTemplateKey(key);
        auto cell = GUICellForCollections::create(tpl, required, delay, "collections", kRowCellImage, false);
        cell->setShadeEnabled(true);
        m_partTemplates.insert(tpl);
        const NpcItem* offer = World::getInstance()->findGlobalStoreItem(tpl, true);
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            tpl, offer ? offer->m_fields : PropertyBag(), 0, getColumnWidth(width), -1);
        buy->init();
        const int shown = cell->getCount();
        // Asks for what all complete sets need beyond the count shown: 5 required, 3 sets and 4
        // shown give 15 - 4 = 11. With no complete set it counts for one, here 5 - 4 = 1. The
        // product is taken in 64 bits so that a large count does not overflow before it is
        // clamped.
        buy->setCount(Utils::clampedInteger<int>(std::int64_t{required} * (sets != 0 ? sets : 1) - shown));
        buy->setName("button_collection_item_" + std::to_string(tpl));
        auto column = createColumn(width);
        column->addChild(buy, 0.f, 0);
        column->addChild(cell, 0.f, 0);
        frame->addChild(column, 0.f, 0);
        delay += 0.05f;
    }
    return frame;
}

// Shows the reward with the count in the collections place alone; unlike for the parts, the bag's
// count is not read.
std::shared_ptr<GUIItemCell> PageItem::createTargetCell() {
    const int reward = m_collection.m_fields.getInt(kRowTargetItem);
    auto cell = GUIItemCell::create(kRowCellImage, "targets", Gui::getItemInfoOverlayPath());
    UserVO* user = World::getInstance()->getUserVO();
    const ItemData* item = user ? user->getBag().findByTemplate(reward, std::string()) : nullptr;
    const int n = item ? item->getPlace("collections") : 0;
    cell->setItemId(reward, 0.35f);
    cell->setCount(n);
    cell->setRequiredCount(1);
    // A count of 0 or 1 is not written. This comes after the count is set, in the same order as
    // for the parts.
    if (n < 2) cell->setCountVisible(false);
    cell->updateRequiredOverlay();
    // The reward counts as one of the row's templates, so receiving it rebuilds the row.
    m_partTemplates.insert(reward);
    return cell;
}

void PageItem::collect(int collectionId, bool ready) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    // The collection named in the payment settings cannot be exchanged while the player's money
    // bonus runs. The check is made at the click, because the bonus may expire while the row is on
    // screen.
    if (collectionId == world->getPaymentSettings().m_fields.getInt(kRowDiscountCollection) && user &&
        user->getMoneyBonus().getExpireTime() > getServerTime()) {
        if (auto gui = world->getMainGUI())
            gui->showAlert(localize("Коллекция"),
                           localize("Невозможно собрать коллекцию, время действия текущего бонуса не истекло"), {},
                           false, true, {});
        // Leaves without sending even when there is no main screen to show the alert on.
        return;
    }
    if (ready) sendCollectionExchange(collectionId);
}

void PageItem::openBuyWindow() {
    // The window shares the controller, so a rebuild of this row renews the window's counts too.
    if (auto gui = World::getInstance()->getMainGUI()) gui->openCollectionBuyWindow(m_controller);
}

void PageItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // This event carries an item id, and the template is found through the bag. An item no longer
    // there cannot be looked up and rebuilds nothing here.
    if (eventId == BusEvent::kBagItemChanged) {
        const auto it = params.find("itemId");
        const std::string* itemId = it == params.end() ? nullptr : boost::any_cast<std::string>(&it->second);
        UserVO* user = World::getInstance()->getUserVO();
        const ItemData* item = (itemId && user) ? user->getBag().findItem(*itemId) : nullptr;
        if (item && m_partTemplates.count(item->getItemTplId())) rebuild();
    } else if (eventId == BusEvent::kBagItemDropped) {
        const auto it = params.find("itemTplId");
        const int* tpl = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
        // A dropped item may be gone from the bag, so this event brings the template id itself and
        // no lookup is needed.
        if (tpl && m_partTemplates.count(*tpl)) rebuild();
    } else if (eventId == BusEvent::kBagItemsChanged || eventId == BusEvent::kAttrsChanged ||
               eventId == BusEvent::kActiveEventsChanged || eventId == BusEvent::kMoneyBonusChanged) {
        // These events name no single item this row could compare with its templates, so it
        // rebuilds each time.
        rebuild();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

}  // namespace Collections
}  // namespace Modules
