/*
 * Lets the player turn an item into another template by paying ingredients and money. The page's
 * init() picks the upgrade records of the item's template and makes one row for each, handing it a
 * copy of the item and the upgrade's id. A row gathers its ingredients once in init(), and
 * rebuild() then redraws everything from those copies, the upgrade record and the player's current
 * state. Bag and money events lead back to rebuild(). A click checks the balance, sends the
 * request through ScriptClient and closes the window.
 */
#include "modules/spellbook/enchants/GUIUpgradePage.h"

#include <algorithm>
#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

namespace UpgradeRecordField {
// Positions of the values in an upgrade record's field bag; they have to match the order in which
// the table stores them. Position 7 is not read here.
constexpr PropertyBag::Field kId = 0, kItemTplId = 1, kOrder = 2, kToItemTplId = 3, kPrice = 4, kMoneyType = 5,
                             kCondCraft = 6, kAdmin = 8;
}
namespace UpgradeIngredientField {
// Positions in an ingredient record; kUpgradeId ties the ingredient to its upgrade.
constexpr PropertyBag::Field kId = 0, kUpgradeId = 1, kOrder = 2, kItemTplId = 3, kAmount = 4;
}
constexpr PropertyBag::Field kUpgradeKindTitle = 1;

constexpr std::uint32_t kUpgradeLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;          // 0x14
constexpr std::uint32_t kUpgradeCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3

const char* const kUpgradeCell = "static/data/gui/userInfo/cellBig.png";
const char* const kUpgradePlus = "static/data/gui/userInfo/plus.png";
const char* const kUpgradeArrow = "static/data/gui/userInfo/arrow.png";
const char* const kUpgradeMoneyGreen = "static/data/gui/userInfo/cellBgGreen.png";
const char* const kUpgradeMoneyRed = "static/data/gui/userInfo/cellBgRed.png";
const char* const kUpgradePanelTiles = "static/data/gui/tilesets/general/frames/panel_yellow_";
const char* const kUpgradeModule = "enchants";

/// Ascending "order"; equal orders keep the order given (the tables' id order).
template <class Record>
void sortUpgradeRecords(std::vector<const Record*>& records, PropertyBag::Field orderField) {
    // Stability matters for equal orders: ids 5, 6 and 7 with orders 2, 1 and 2 come out as 6, 5,
    // 7. Only the pointers move, so the records in the table stay where they are.
    std::stable_sort(records.begin(), records.end(), [orderField](const Record* a, const Record* b) {
        return a->m_fields.getInt(orderField) < b->m_fields.getInt(orderField);
    });
}

std::shared_ptr<GUIFrame> upgradeFrame(int mode, int spacing, std::uint32_t align) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(mode, spacing);
    frame->setLayoutAlign(align);
    return frame;
}

// Used for both the header's item and the result of an upgrade, so the two look alike.
std::shared_ptr<GUIItemCell> upgradeItemCell(const ItemData& item) {
    auto cell = GUIItemCell::create(kUpgradeCell, "", Gui::getItemInfoOverlayPath());
    cell->assignItem(item, 0.f);
    return cell;
}

}  // namespace

// ---- the button -------------------------------------------------------------------------------

std::shared_ptr<GUIWidget> createUpgradeButton(const std::string& caption, UpgradePageItem* row) {
    // The row holds the button by shared_ptr, so a shared_ptr to the row inside the action would
    // close a cycle and neither would be freed. The plain pointer requires that the button takes
    // no click after its row is gone.
    auto button = Gui::Default::createTextButton(
        "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h44_",
        Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), Gui::getNormalFontPath(),
        Gui::getNamedColor("title"), caption, [row] { row->onUpgradeClicked(); });
    button->setName("button_upgrade_item");
    return button;
}

// ---- one upgrade ------------------------------------------------------------------------------

UpgradePageItem::UpgradePageItem(const ItemData& item, int upgradeId, int width)
    : m_upgradeId(upgradeId), m_item(item) {
    // Only the width is fixed here; the height follows the content once init() turns auto height
    // on.
    setWidth(width);
}

UpgradePageItem::~UpgradePageItem() = default;

// Call it once, before any rebuild(): it fills the ingredient copies that rebuild() walks through.
// The listeners are added last, so an event cannot reach a half-built row.
void UpgradePageItem::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kUpgradeCentred);
    setAutoHeight(true);
    std::vector<const ItemUpgradeIngredient*> ingredients;
    for (const auto& entry : World::getInstance()->getItemUpgradeIngredients()) {
        const PropertyBag& f = entry.second.m_fields;
        // The table holds the ingredients of all upgrades, so the whole of it is scanned and
        // filtered by the upgrade's id.
        if (f.getInt(UpgradeIngredientField::kUpgradeId) != m_upgradeId) continue;
        ingredients.push_back(&entry.second);
        m_watchedTemplates.insert(f.getInt(UpgradeIngredientField::kItemTplId));
    }
    sortUpgradeRecords(ingredients, UpgradeIngredientField::kOrder);
    m_ingredients.clear();
    // The sorted pointers lead into the world's table and serve only within this call; the row
    // keeps whole records instead.
    for (const ItemUpgradeIngredient* ingredient : ingredients) m_ingredients.push_back(*ingredient);
    rebuild();
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kBagItemChanged, this);
    bus->addListener(BusEvent::kBagItemDropped, this);
    bus->addListener(BusEvent::kMoneyChanged, this);
}

// Starts from nothing each time, so it can run after any event. The steps depend on each other:
// the ingredients and the condition decide m_blocked, and only then can the reason text and the
// colour behind the price be made.
void UpgradePageItem::rebuild() {
    World* world = World::getInstance();
    removeAllChildren(true);
    // These handles are dropped with the old widgets. m_moneyBox must be null here, since further
    // down it being set means that this build found a price.
    m_recipeLine.reset();
    m_moneyBox.reset();
    m_blocked = false;
    m_blockedText.clear();

    m_button = createUpgradeButton(localize(std::string("Улучшить предмет")), this);
    // Added before the panel, which puts it below the panel in the vertical layout.
    addChild(m_button, 0.f, 0);

    auto panel = GUIFrame::create(getInnerWidth(), 0);
    panel->setAutoHeight(true);
    panel->setLayout(kLayoutVertical, S(20.f));
    panel->setLayoutAlign(kUpgradeCentred);
    panel->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto tiles = Tileset::create(0, kUpgradePanelTiles, 8)) panel->addDecoration(tiles);

    m_recipeLine = upgradeFrame(kLayoutHorizontal, S(10.f), kUpgradeCentred);
    bool enough = true;
    for (const ItemUpgradeIngredient& ingredient : m_ingredients) {
        const PropertyBag& f = ingredient.m_fields;
        auto cell = GUICellForCollections::create(f.getInt(UpgradeIngredientField::kItemTplId),
                                                  f.getInt(UpgradeIngredientField::kAmount), 0.f, "itemUpgrade", kUpgradeCell,
                                                  false);
        cell->setMarkVisible(true);
        // One short ingredient is enough to clear the flag, and later ones cannot set it again.
        if (enough && !cell->isCountSufficient()) enough = false;
        // A plus goes before each ingredient but the first, so two ingredients give cell, plus,
        // cell.
        if (m_recipeLine->getChildCount() > 0) m_recipeLine->addChild(GUISprite::create(kUpgradePlus), 0.f, 0);
        m_recipeLine->addChild(cell, 0.f, 0);
    }

    std::string message;
    const ItemUpgrade* upgrade = world->getItemUpgrade(m_upgradeId);
    if (upgrade) {
        const PropertyBag& f = upgrade->m_fields;
        if (f.getInt(UpgradeRecordField::kPrice) != 0) {
            m_recipeLine->addChild(GUISprite::create(kUpgradePlus), 0.f, 0);
            // The box stays empty for now: its background is green or red depending on m_blocked,
            // which is not known until the condition has been evaluated.
            m_moneyBox = upgradeFrame(kLayoutHorizontal, 0, kUpgradeCentred);
            m_recipeLine->addChild(m_moneyBox, 0.f, 0);
        }
        const int resultTplId = f.getInt(UpgradeRecordField::kToItemTplId);
        // The preview is a copy of the player's item with another template, so the rest of the
        // item's data carries over and m_item itself is unchanged. The id and the template pointer
        // are set together to keep them in agreement.
        ItemData result = m_item;
        result.setItemTplId(resultTplId);
        result.setItemTpl(world->getItemTpl(resultTplId));
        auto resultCell = upgradeItemCell(result);

        auto arrowBox = upgradeFrame(kLayoutHorizontal, 0, kUpgradeCentred);
        arrowBox->setPadding(S(10.f), 0, S(10.f), 0);
        arrowBox->addChild(GUISprite::create(kUpgradeArrow), 0.f, 0);
        m_recipeLine->addChild(arrowBox, 0.f, 0);

        UserVO* user = world->getUserVO();
        ExpressionContext context(user, user, 0);
        const ExpressionTree& condition = f.getExpression(UpgradeRecordField::kCondCraft);
        // A record without a condition has KindNone and is not evaluated. A result of 0 means that
        // the condition failed, and the context then supplies the text shown to the player.
        if (condition.kind != ExpressionTree::KindNone && condition.evaluate(context) == 0.0)
            message = context.getMessage();

        m_recipeLine->addChild(resultCell, 0.f, 0);
        // Lack of money is deliberately not part of this flag: the button stays active for a
        // player who is short of it, and onUpgradeClicked() answers with the offer to open the
        // bank.
        m_blocked = !enough || !message.empty();
        if (m_blocked) resultCell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
        // The result's template is watched as well as the ingredients', so a change to such an
        // item in the bag also redraws the row. Repeated builds add nothing, as this is a set.
        m_watchedTemplates.insert(resultTplId);
    }

    if (m_blocked) {
        m_button->setOpacity(127);
        m_button->setInteractive(false);
        m_blockedText = localize(std::string("Улучшение невозможно")) + ": ";
        if (!enough) m_blockedText += localize(std::string("Недостаточно ресурсов"));
        // The separator appears only when both reasons apply. With too few resources and a message
        // X the text ends in "Недостаточно ресурсов; X"; with the message alone, X follows the
        // colon directly.
        if (!message.empty()) m_blockedText += (enough ? "" : "; ") + message;
        auto text = GUICustomRichTextView::create(static_cast<float>(panel->getInnerWidth()), 0.f);
        text->setAutoHeight(true);
        RichTextStyle style(true, Gui::getNamedColor("redred"), Gui::getNormalFontPath());
        style.m_hAlign = 2;
        text->pushStyle(style);
        text->setText(m_blockedText);
        // Added before the recipe line, so the reason stands under it.
        panel->addChild(text, 0.f, 0);
    }

    // The box exists only if the upgrade was found and its price is not 0, which is why upgrade
    // can be used here without another null check.
    if (m_moneyBox) {
        const PropertyBag& f = upgrade->m_fields;
        auto back = GUISprite::create(m_blocked ? kUpgradeMoneyRed : kUpgradeMoneyGreen);
        back->setScaleX(scaleToScreen(4.4f));
        m_moneyBox->addChild(back, 0.f, 0);
        // The box has to take its size from the background first, because the position of the
        // money is computed from its inner width and height below.
        m_moneyBox->updateLayout();
        const RichTextStyle bold(true, cocos2d::ccColor3B{255, 255, 255}, Gui::getLargeFontPath());
        auto money = GUIMoney::createWithStyle(true, bold);
        const int price = f.getInt(UpgradeRecordField::kPrice);
        // The "real" currency is recognised by its enum value; any other type is shown as ordinary
        // money.
        if (f.getInt(UpgradeRecordField::kMoneyType) == world->getEnumValue("moneyType", "real"))
            money->setReal(price);
        else
            money->setMoney(price, true);
        // Without this the horizontal layout would set the amount beside the background. Left out
        // of the layout, it is centred by hand and drawn over it.
        money->setLayoutIgnored(true);
        m_moneyBox->addChild(money, 1.f, 0);
        money->setPosition(m_moneyBox->getInnerWidth() / 2, m_moneyBox->getInnerHeight() / 2, kUpgradeCentred);
    }

    panel->addChild(m_recipeLine, 0.f, 0);
    // Laid out from the inside out: the panel's height has to be known before the row around it is
    // arranged.
    panel->updateLayout();
    addChild(panel, 0.f, 0);
    updateLayout();
}

// Rebuilds only for templates this row depends on, while a money event always rebuilds. The event
// goes on to the base class in every case.
void UpgradePageItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemChanged) {
        const std::string id = getParam<std::string>(params, "itemId", std::string());
        // This event names an item by its id, so the template has to be looked up in the bag. An
        // id that is no longer there is ignored.
        const ItemData* item = World::getInstance()->getUserVO()->getBag().findItem(id);
        if (item && m_watchedTemplates.count(item->getItemTplId())) rebuild();
    } else if (eventId == BusEvent::kBagItemDropped) {
        const auto it = params.find("itemTplId");
        if (it != params.end()) {
            // The pointer form of any_cast gives null for a value of another type, where the
            // reference form would throw.
            const int* tplId = boost::any_cast<int>(&it->second);
            if (tplId && m_watchedTemplates.count(*tplId)) rebuild();
        }
    } else if (eventId == BusEvent::kMoneyChanged) {
        rebuild();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// Looks the upgrade up again by its id, so the price and currency are those of the table at the
// time of the click. If the record is gone, nothing happens. Resources and the condition are not
// tested here, since a blocked row has its button made non-interactive.
void UpgradePageItem::onUpgradeClicked() {
    World* world = World::getInstance();
    const ItemUpgrade* upgrade = world->getItemUpgrade(m_upgradeId);
    if (!upgrade) return;
    const PropertyBag& f = upgrade->m_fields;
    const int price = f.getInt(UpgradeRecordField::kPrice);
    // A price of 0 skips the money check altogether.
    if (price != 0) {
        const UserVO* user = world->getUserVO();
        const bool real = f.getInt(UpgradeRecordField::kMoneyType) == world->getEnumValue("moneyType", "real");
        const int balance = real ? user->getReal() : user->getMoney();
        // An exact balance is enough: with a price of 100, 100 goes through and 99 brings up the
        // alert. The early return leaves the window open and sends nothing.
        if (balance < price) {
            if (auto gui = world->getMainGUI()) {
                std::list<GUIAlertButtonWithTag> buttons;
                buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Red", -255);
                buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", MainGUI::kOpenBankTag);
                gui->showAlert(localize(std::string("Улучшение предмета")),
                               localize(std::string("Недостаточно денег для улучшения предмета. Воспользуйтесь "
                                                    "банком для пополнения своего счета.")),
                               buttons, false, true, {});
            }
            return;
        }
    }
    ScriptClient::upgradeItem(m_item.getId(), f.getInt(UpgradeRecordField::kId));
    // Closes at once, without waiting for an answer to the request. It stands last because closing
    // the window may take this row down with it.
    closeModule(kUpgradeModule);
}

// ---- the page ---------------------------------------------------------------------------------

GUIUpgradePage::GUIUpgradePage(const std::string& name, const std::shared_ptr<GUIPropertySheet>& sheet,
                               const ItemData& item)
    : GUIPropertyPage(name, std::string(), nullptr), m_sheet(sheet), m_item(item) {}

GUIUpgradePage::~GUIUpgradePage() = default;

// Builds the page a single time, as the item is given up at the end. The order follows the sizes:
// page, then header, then the list in the space that remains.
void GUIUpgradePage::init() {
    GUIPropertyPage::init();
    World* world = World::getInstance();
    // The page holds its sheet weakly, so the sheet may be gone; the page then keeps the size it
    // had. The size has to be set before the inner width is read below.
    if (auto sheet = m_sheet.lock())
        if (const auto& pages = sheet->getPages()) setSize(pages->getInnerWidth(), pages->getInnerHeight());
    setLayout(kLayoutVertical, S(30.f));
    setLayoutAlign(kUpgradeLeftTop);
    setPadding(S(40.f), S(20.f), S(40.f), S(30.f));
    const int innerWidth = getInnerWidth();

    m_header = GUIFrame::create(innerWidth, 0);
    m_header->setAutoHeight(true);
    m_header->setLayout(kLayoutHorizontal, S(20.f));
    m_header->setLayoutAlign(kUpgradeLeftTop);
    auto cell = upgradeItemCell(m_item);
    cell->setEnchantRowsVisible(true);
    m_header->addChild(cell, 0.f, 0);
    auto text = upgradeFrame(kLayoutVertical, S(4.f), kUpgradeLeftTop);
    // A missing template or quality shows an empty title in "standart"; a missing kind no line.
    const ItemTpl* tpl = world->getItemTpl(m_item.getItemTplId());
    const Quality* quality = tpl ? world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)) : nullptr;
    // The title takes the width left beside the cell and one gap: 500 inside, less a cell of 100
    // and a gap of 20, leaves 380.
    auto title = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                  Gui::getLargeBoldFontPath(), innerWidth - cell->getWidth() - S(20.f), 0, false);
    title->setColor(quality ? Utils::colorFromInt(quality->getColor().value) : Gui::getNamedColor("standart"));
    const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
    if (kind) {
        auto kindLabel = GUILabel::create(kind->m_fields.getString(kUpgradeKindTitle), Gui::getNormalBoldFontPath(), 0, 0,
                                          false);
        kindLabel->setColor(Gui::getNamedColor("standart"));
        text->addChild(kindLabel, 0.f, 0);
    }
    // Added after the kind, so the title stands above it.
    text->addChild(title, 0.f, 0);
    text->updateLayout();
    m_header->addChild(text, 0.f, 0);
    // Settles the header's height, which the list's height below is computed from.
    m_header->updateLayout();

    auto list = GUIListPanel::create(false, false);
    list->setSpacing(S(30.f));
    // The list fills what is left under the header: a page of 600 with vertical paddings of 20 and
    // 30, a spacing of 30 and a header of 100 leaves 420. A page too low for this gives 0 instead
    // of a negative height.
    list->setSize(innerWidth, std::max(0, getHeight() - getPaddingTop() - getPaddingBottom() - getSpacing() -
                                              m_header->getHeight()));
    m_list = list;

    std::vector<const ItemUpgrade*> upgrades;
    const bool admin = world->getUserVO()->isAdmin();
    for (const auto& entry : world->getItemUpgrades()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(UpgradeRecordField::kItemTplId) != m_item.getItemTplId()) continue;
        // Upgrades marked for administrators are left out for other players, so no row is made for
        // them.
        if (f.getBool(UpgradeRecordField::kAdmin) && !admin) continue;
        upgrades.push_back(&entry.second);
    }
    sortUpgradeRecords(upgrades, UpgradeRecordField::kOrder);
    for (const ItemUpgrade* upgrade : upgrades) {
        auto row = std::make_shared<UpgradePageItem>(m_item, upgrade->m_fields.getInt(UpgradeRecordField::kId), innerWidth);
        // init() is a separate step after construction; it fills the row and starts its listening,
        // and has to come before the row joins the list.
        row->init();
        list->addItem(row);
        m_rows.push_back(row);
    }
    // Each row has its own copy by now, so the page lets go of the item. A second init() would
    // therefore no longer find the item's upgrades.
    m_item = ItemData();

    // The list goes in first and so ends below the header.
    addChild(m_list, 0.f, 0);
    addChild(m_header, 0.f, 0);
    updateLayout();
}

// Runs on each showing, so the old caption is removed before the new one is added. The help topic
// is posted even when the sheet is gone.
void GUIUpgradePage::onPageShown() {
    if (auto sheet = m_sheet.lock()) {
        if (const auto& caption = sheet->getCaption()) {
            caption->removeAllChildren(true);
            auto label = GUILabel::create(localize(std::string("Усиливаемый предмет")), Gui::getLargeFontPath(), 0, 0,
                                          false);
            label->setColor(Gui::getNamedColor("dark"));
            caption->addChild(label, 0.f, 0);
            caption->updateLayout();
        }
    }
    EventParams params;
    params["window"] = std::string(kUpgradeModule);
    params["state"] = std::string("window_upgrade_item");
    Model::getInstance()->post(BusEvent::kWindowHelpTopic, params);
}
