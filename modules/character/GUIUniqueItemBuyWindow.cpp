/*
 * Lists the NPC shops that sell one item and lets the player pay to travel to one of them. The
 * setup call rebuilds the content from the world's records, keeps a ShopRow for every shop it can
 * place in an area, and ends by opening the window. Each move button carries the price and route
 * worked out at that moment, and moveToShop weighs them against the player's state at the click
 * before it sends a request, offers the teleport item or shows a message. Closing empties the
 * content frame but keeps it, so a later setup fills the same frame again.
 */
#include "modules/character/GUIUniqueItemBuyWindow.h"

#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Serves both as the window's name in the constructor and as the key given to closeModule, so the
// two uses must stay equal.
const char* const kUbWindowName = "uniqueItemBuyWindow";
const char* const kUbSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kUbCellBig = "static/data/gui/userInfo/cellBig.png";

constexpr std::uint32_t kUbAlignCentred = 3;
constexpr std::uint32_t kUbAlignLeftMiddle = 6;
constexpr int kUbBankTag = MainGUI::kOpenBankTag;

// "npcs"
constexpr PropertyBag::Field kUbNpcTitle = 1, kUbNpcShopDescr = 9, kUbNpcLocShopSadar = 10, kUbNpcLocShopValor = 11;
// "areas"
constexpr PropertyBag::Field kUbAreaTitle = 25;
// "itemKinds"
constexpr PropertyBag::Field kUbKindTitle = 1;
// "settings"
constexpr PropertyBag::Field kUbSettingsMinTeleportLevel = 20;

std::shared_ptr<GUILabel> ubLabel(const std::string& text, bool bold, int width, const char* colour) {
    auto label = GUILabel::create(text, bold ? Gui::getNormalBoldFontPath() : Gui::getNormalFontPath(), width, 0,
                                  false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

// A positive width is fixed; zero or less lets the width follow the children, as the texts column
// beside the item cell does. The height follows the children in both cases.
std::shared_ptr<GUIFrame> ubFrame(int layout, int spacing, std::uint32_t align, int width) {
    auto frame = GUIFrame::create();
    frame->setLayout(layout, spacing);
    frame->setLayoutAlign(align);
    if (width > 0)
        frame->setSize(width, 0);
    else
        frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    return frame;
}

/// "Caption:" on the left, the value in bold on the right.
std::shared_ptr<GUIFrame> ubPair(const std::string& caption, const std::string& value, int width) {
    // The caption is a localisation key, translated here before the colon is added, while the
    // value is shown as it comes from the records. The justified layout needs a fixed width to
    // push the two labels apart.
    auto pair = ubFrame(GUIFrame::kLayoutJustified, 0, kUbAlignLeftMiddle, width);
    pair->addChild(ubLabel(localizeCopy(caption) + ":", false, 0, "standart"), 0.f, 0);
    pair->addChild(ubLabel(value, true, 0, "standart"), 0.f, 0);
    return pair;
}

}  // namespace

GUIUniqueItemBuyWindow::GUIUniqueItemBuyWindow()
    : RecordableWindow<GUIWindow2>("GUIUniqueItemBuyWindow", kUbWindowName, 1, 0) {
    setTitle(localize("Покупка"), 1);
    setHelpVisible(false);
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    // Without a main GUI the raw screen size stands in for its width.
    const int screenWidth = gui ? gui->getWidth() : static_cast<int>(MainGUI::screenSize().width);
    // The multiplication comes first because this is integer arithmetic: 1000 * 2 / 3 gives 666,
    // while 2 / 3 on its own would give 0.
    setSize(screenWidth * 2 / 3, getHeight());
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kUbAlignCentred);
    addFlags(kFlagClosedBySiblings);
}

void GUIUniqueItemBuyWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    // Done here and not in the constructor, because shared_from_this needs a shared_ptr that
    // already owns the window.
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kUbAlignCentred);
}

void GUIUniqueItemBuyWindow::setup(const std::set<int>& sellerNpcIds, int itemTplId) {
    std::string ids;
    // A set iterates in ascending order, so the sellers 12 and 7 are logged as "7,12".
    for (int id : sellerNpcIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    logCall("setup", ids + " " + arg(itemTplId));
    // The call is logged even for an empty set, but nothing else happens: earlier content stays
    // and the window is not opened.
    if (sellerNpcIds.empty()) return;

    // Created on the first setup only. It stays a child of the window after onClose, so later
    // calls skip this block and just refill it.
    if (!m_content) {
        m_content = GUIFrame::create();
        m_content->setSize(getInnerWidth(), 0);
        m_content->setAutoHeight(true);
        m_content->setLayout(kLayoutVertical, S(20.f));
        m_content->setLayoutAlign(kUbAlignCentred);
        m_content->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
        addChild(m_content, 0.f, 0);
    }
    // The rows hold shared pointers to their move buttons, so they are cleared together with the
    // widgets; otherwise the old buttons would live on and getRows would mix old shops with new
    // ones.
    m_content->removeAllChildren(true);
    m_rows.clear();

    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    // An unknown template leaves kind and quality null. The window still opens, with item id 0, an
    // empty title and an empty type.
    const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
    const Quality* quality = tpl ? world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)) : nullptr;
    const int playerKind = user ? user->getKind() : 0;
    const int playerArea = user ? user->getAreaId() : 0;
    // Selects which of the NPC's two location fields is read below; every kind other than "sadar"
    // uses the valor one.
    const bool sadar = playerKind == world->getEnumValue("kind", "sadar");
    const int innerWidth = m_content->getInnerWidth();

    // The vertical layout puts the first child lowest: cancel, shops, caption, separator, item.
    m_cancelButton = GUIFrameButton::createWithText(localize("Отменить"), "Red");
    m_cancelButton->setAction([] { closeModule(kUbWindowName); });
    m_content->addChild(m_cancelButton, 0.f, 0);

    m_shopList = GUIListPanel::create(false, false);
    m_shopList->setSize(innerWidth, 0);
    const int itemWidth = m_shopList->getItemWidth();
    const bool onShip = user && !user->getPartyShipId().empty();
    // Shops come in ascending NPC id. One whose NPC or area record is missing is skipped with no
    // row and no separator, so the list can end up empty while the window still opens.
    for (int npcId : sellerNpcIds) {
        const Npc* npc = world->getNpc(npcId);
        if (!npc) continue;
        const int areaId = npc->m_fields.getInt(sadar ? kUbNpcLocShopSadar : kUbNpcLocShopValor);
        const Area* area = world->getArea(areaId);
        if (!area) continue;
        ShopRow row;
        row.npcId = npcId;
        row.areaId = areaId;
        // The row's route is still empty here and is handed over to receive the path that belongs
        // to this price. With no user the price is 0, which counts as no route below.
        row.price = user ? Teleport::routeCost(*user, areaId, row.route) : 0;

        std::shared_ptr<GUIWidget> action;
        // The cases are tried in order: on a ship the text replaces any move, in another area
        // there is a button or a refusal, and in the player's own area the action stays null and
        // the row shows neither.
        if (onShip) {
            row.actionText = localizeCopy("Невозможно телепортироваться к магазину \nнаходясь на корабле.");
        } else if (areaId != playerArea) {
            if (row.price > 0) {
                auto text = GUICustomRichTextView::create(0.f, 0.f);
                text->setLayoutAlign(kUbAlignCentred);
                text->setAutoWidth(true);
                text->setAutoHeight(true);
                RichTextStyle style = text->currentStyle();
                style.setFont(Gui::getNormalFontPath());
                style.m_color = Gui::getNamedColor("standart");
                text->pushStyle(style);
                // A price of 250 ends the text with "{MONEY 250}", a tag meant for the rich text
                // view, which is why the button holds such a view and not a plain caption.
                text->setText(localizeCopy("Переместиться") + " {MONEY " + std::to_string(row.price) + "}");
                row.moveButton = GUIFrameButton::createWithWidget(text, "Green");
                // The action needs its own copies, since row is moved into m_rows at the end of
                // this pass and the click comes much later.
                const std::list<int> route = row.route;
                const int price = row.price;
                row.moveButton->setAction(
                    [this, areaId, price, route] { GUIUniqueItemBuyWindow::moveToShop(this, areaId, price, route); });
                action = row.moveButton;
            } else {
                row.actionText = localizeCopy("Перемещение невозможно");
            }
        }
        // Only the ship and no-route cases set a text, so this label never replaces a move button.
        if (!row.actionText.empty()) action = ubLabel(row.actionText, true, itemWidth, "brown");

        auto details = ubFrame(kLayoutVertical, S(20.f), kUbAlignCentred, itemWidth);
        // The description goes in before its caption, because the first child of a vertical frame
        // lies lowest.
        details->addChild(ubLabel(npc->m_fields.getString(kUbNpcShopDescr), false, details->getInnerWidth(), "standart"),
                          0.f, 0);
        details->addChild(ubLabel(localizeCopy("Описание") + ":", true, 0, "standart"), 0.f, 0);

        auto place = ubFrame(kLayoutVertical, S(30.f), kUbAlignCentred, itemWidth);
        // Added first and so shown below the shop's name.
        place->addChild(ubPair("Локация", area->m_fields.getString(kUbAreaTitle), place->getInnerWidth()), 0.f, 0);
        place->addChild(ubPair("Магазин", npc->m_fields.getString(kUbNpcTitle), place->getInnerWidth()), 0.f, 0);

        // A shop takes three list items, or four with an action, so an item's index in the list is
        // not its index in m_rows.
        m_shopList->addItem(place);
        m_shopList->addItem(details);
        if (action) m_shopList->addItem(action);
        m_shopList->addItem(GUISeparator::create(kUbSeparator, 0, false));
        m_rows.push_back(std::move(row));
    }
    m_shopList->fitToContent(true, true);
    const int screenHeight = gui ? gui->getHeight() : static_cast<int>(MainGUI::screenSize().height);
    // The list is first fitted to its content and then capped at half the screen. On a height of
    // 1080 a list of 700 is cut to 540, while one of 300 keeps its size.
    if (m_shopList->getHeight() > screenHeight / 2) m_shopList->setSize(m_shopList->getWidth(), screenHeight / 2);
    m_content->addChild(m_shopList, 0.f, 0);

    m_content->addChild(
        ubLabel(localizeCopy("Предмет отсутствует в основном магазине.\nЕго можно приобрести:"), true, innerWidth,
                "brown"),
        0.f, 0);
    m_content->addChild(GUISeparator::create(kUbSeparator, 0, false), 0.f, 0);

    auto header = ubFrame(kLayoutHorizontal, S(20.f), kUbAlignLeftMiddle, innerWidth);
    auto cell = GUIItemCell::create(kUbCellBig, "emptyPlace", Gui::getItemInfoOverlayPath());
    cell->setItemId(tpl ? tpl->m_fields.getInt(ItemTplBase::kId) : 0, 0.f);
    auto texts = ubFrame(kLayoutVertical, S(10.f), kUbAlignLeftMiddle, 0);
    texts->addChild(ubLabel(localizeCopy("Тип") + ": " + (kind ? kind->m_fields.getString(kUbKindTitle) : std::string()),
                            false, 0, "standart"),
                    0.f, 0);
    // The title's width leaves 120 units of the header for the cell and the gap beside it.
    auto title = ubLabel(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(), true,
                         header->getWidth() - S(120.f), "standart");
    // A known quality overrides the standard colour set when the label was made.
    if (quality) title->setColor(Utils::colorFromInt(quality->getColor().value));
    texts->addChild(title, 0.f, 0);
    // Equal orders keep the adding order, left to right.
    header->addChild(cell, 0.f, 0);
    header->addChild(texts, 0.f, 0);
    m_content->addChild(header, 0.f, 0);

    open();
}

// The first failing check decides the message, in the order fight, level, teleport item, money.
// The price and route date from setup, but the player's state is read now, as it may have changed
// while the window was open.
void GUIUniqueItemBuyWindow::moveToShop(GUIUniqueItemBuyWindow* window, int areaId, int price,
                                        const std::list<int>& route) {
    (void)window;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    auto gui = world->getMainGUI();
    if (!user) return;
    // The minimum itself is enough: with a limit of 10, level 10 may travel and level 9 gets the
    // message naming 10.
    const int minLevel = world->getSettings().m_fields.getInt(kUbSettingsMinTeleportLevel);
    std::string message;
    bool bank = false;
    const bool hasItem = Teleport::hasTeleportItem(*user);
    if (gui && gui->isInFight()) {
        message = localizeCopy("Перемещение в режиме боя невозможно");
    } else if (user->getLevel() < minLevel) {
        message = formatString(localizeCopy("Перемещение доступно с %s уровня"), Utils::intToString(minLevel));
    } else if (hasItem) {
        // Having exactly the price is enough to travel.
        if (user->getMoney() < price) {
            message = localizeCopy(
                "Недостаточно денег для перемещения. Воспользуйтесь банком для пополнения своего счета.");
            // Makes the alert offer the bank button, tagged with MainGUI's bank tag, in place of
            // the plain close button.
            bank = true;
        } else {
            ScriptClient::teleport(areaId, price, std::vector<int>(route.begin(), route.end()));
        }
    } else if (gui) {
        // The message stays empty on this path, so no alert is shown on top of the purchase
        // dialog.
        gui->openTeleportItemBuyDialog(areaId, 1, 0, 0, 0);
    }
    if (!message.empty()) {
        if (gui) {
            std::list<GUIAlertButtonWithTag> buttons;
            if (bank)
                buttons.emplace_back(nullptr, localizeCopy("Банк"), "Green", kUbBankTag);
            else
                buttons.emplace_back(nullptr, localizeCopy("Закрыть"), "Green", 0);
            gui->showAlert(localizeCopy("Сообщение"), message, buttons, false, true, nullptr);
        }
    } else if (Teleport::hasTeleportItem(*user)) {
        // Reached only when there was no message and the player holds a teleport item; opening the
        // item's purchase or showing an alert leaves the bag as it is.
        closeModule("bag");
    }
    // Kept as the last step because closing leads to onClose, which releases the buttons, and the
    // route parameter refers to the copy held by the clicked button's action. Only the early
    // return for a missing user skips it.
    closeModule(kUbWindowName);
}

void GUIUniqueItemBuyWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // Removing the children is not enough to free them: the members below hold references of their
    // own and are dropped too. The frame itself is kept for the next setup.
    if (m_content) m_content->removeAllChildren(true);
    m_shopList.reset();
    m_cancelButton.reset();
    m_rows.clear();
}
