/*
 * Builds a column of widgets once in the constructor and refills it for each item shown. update()
 * empties the old content, then hands the item and its pending metas to the stat list and the
 * socket panel and rebuilds the item row. The socket panel gets this frame as its event target, so
 * clicks on its cells come back to onWidgetEvent(). There a filled socket leads to the meta's card
 * and an empty one to the recommended metas, both for the item template that the socket panel
 * holds.
 */
#include "modules/spellbook/enchants/GUIEnchantsLeftPanel.h"

#include <set>
#include <string>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/enchants/GUIEnchantCell.h"
#include "modules/spellbook/enchants/GUIEnchantedItem.h"
#include "modules/spellbook/enchants/GUIEnchantedStats.h"
#include "modules/spellbook/enchants/MetaBlocks.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "data/AchievementToItemRecords.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPanelKindTitle = 1;  // "title" of an "itemKinds" record
constexpr const char* kPanelCellBackground = "static/data/gui/userInfo/cellBig.png";
constexpr const char* kPanelPointer = "static/data/gui/panels/panel13Pointer.png";

}  // namespace

GUIEnchantsLeftPanel::GUIEnchantsLeftPanel(int width) : GUIFrame(width, 0) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    // Read after setPadding(), because the padding narrows the inner width that the children are
    // built with.
    const int iw = getInnerWidth();

    m_itemRow = GUIFrame::create(iw, 0);
    m_itemRow->setLayout(kLayoutHorizontal, S(20.f));
    m_itemRow->setLayoutAlign(kAlignLeft | kAlignTop);
    m_itemRow->setAutoHeight(true);
    m_itemRow->setPadding(S(20.f), S(10.f), 0, 0);

    // The pointer reaches 4 (s) into the socket panel's top edge and is drawn over it.
    auto socketBlock = GUIFrame::createAutoSized();
    socketBlock->setLayout(kLayoutVertical, 0);
    socketBlock->setLayoutAlign(kAlignLeft | kAlignCenterY);
    auto pointer = GUIFrame::createAutoSized();
    pointer->setLayout(kLayoutVertical, 0);
    pointer->setLayoutAlign(kAlignLeft | kAlignCenterY);
    pointer->setPadding(S(64.f), -S(4.f), 0, 0);
    pointer->addChild(GUISprite::create(kPanelPointer));
    m_socketPanel = std::make_shared<GUIEnchantedItem>(iw);
    m_socketPanel->init();
    socketBlock->addChild(m_socketPanel);
    socketBlock->addChild(pointer, 10.f);

    auto heading = GUILabel::create(localize("Характеристики") + ":", Gui::getLargeFontPath(), 0, 0, false);
    heading->setColor(Gui::getNamedColor("title"));

    m_stats = std::make_shared<GUIEnchantedStats>(iw);
    m_stats->init();

    // The column is added from the bottom up, as the first child of a vertical layout ends lowest:
    // the stats at the bottom, then the heading, the sockets and the item row on top.
    addChild(m_stats);
    addChild(heading);
    addChild(socketBlock);
    addChild(m_itemRow);
}

GUIEnchantsLeftPanel::~GUIEnchantsLeftPanel() = default;

// Leaves the item row alone: its old cell and title stay until showItemRow() replaces them. The
// world and the main GUI may both be absent, and then only the panel's own widgets are emptied.
void GUIEnchantsLeftPanel::clear() {
    m_stats->removeAllChildren(true);
    m_socketPanel->clear();
    if (World* world = World::getInstance())
        if (auto gui = world->getMainGUI()) gui->hideItemInfo();
}

void GUIEnchantsLeftPanel::update(const ItemData& item, const PropertyBag& pending) {
    clear();
    m_stats->removeAllChildren(true);
    appendItemMetaBlocks(*m_stats, item, pending, 0, 0, false);
    // Passing this is what routes the clicks on the socket cells to onWidgetEvent() below.
    m_socketPanel->update(item, pending, this);
    showItemRow(item);
}

// Drops the old row first, so repeated calls do not pile up cells. The new row holds the cell on
// the left and a text column beside it.
void GUIEnchantsLeftPanel::showItemRow(const ItemData& item) {
    m_itemRow->removeAllChildren(true);
    auto cell = GUIItemCell::create(kPanelCellBackground, "", Gui::getItemInfoOverlayPath());
    cell->assignItem(item, 0.f);
    cell->setEnchantRowsVisible(true);
    m_itemRow->addChild(cell);

    auto text = GUIFrame::createAutoSized();
    text->setLayout(kLayoutVertical, S(4.f));
    text->setLayoutAlign(kAlignLeft | kAlignTop);
    m_itemRow->addChild(text);

    // A missing template or quality shows an empty or plain title; a missing kind no kind line.
    World* world = World::getInstance();
    const ItemTpl* tpl = world ? world->getItemTpl(item.getItemTplId()) : nullptr;
    const Quality* quality = tpl ? world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)) : nullptr;
    const ItemKind* kind = tpl ? world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)) : nullptr;
    // The title gets what the cell and one gap leave of the row: with a row of 400, a cell of 100
    // and a gap of 20 it is 280. The floor of 1 keeps the width positive in a very narrow row; 0
    // is what the labels without a set width pass.
    const int titleWidth = std::max(1, m_itemRow->getWidth() - cell->getWidth() - S(20.f));
    auto title = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                  Gui::getLargeBoldFontPath(), titleWidth, 0, false);
    title->setColor(quality ? Utils::colorFromInt(quality->getColor().value) : Gui::getNamedColor("standart"));
    // From the top: the title, then the kind (a vertical layout puts its first child lowest).
    if (kind) {
        auto kindLabel = GUILabel::create(kind->m_fields.getString(kPanelKindTitle), Gui::getNormalBoldFontPath(), 0, 0,
                                          false);
        kindLabel->setColor(Gui::getNamedColor("standart"));
        text->addChild(kindLabel);
    }
    text->addChild(title);
}

void GUIEnchantsLeftPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
    // Other codes and other senders' ids end here, after the base class has had the event. The
    // cast below then guards against a widget that carries one of these ids but is not a socket
    // cell.
    if (code != kUiClicked || (eventId != GUIEnchantCell::kRow1Id && eventId != GUIEnchantCell::kRow2Id)) return;
    auto* cell = dynamic_cast<GUIEnchantCell*>(sender);
    if (!cell) return;
    World* world = World::getInstance();
    if (!world) return;
    const std::string code2 = cell->getSocketCode();
    // The icon is hidden and the socket code stored under "enchant_slot" before the main GUI is
    // looked up, so the socket counts as seen even when no card or list can be opened.
    cell->hideQuestionIcon();
    if (UserVO* user = world->getUserVO()) user->setSlotsSetting("enchant_slot", code2);
    const std::shared_ptr<MainGUI> gui = world->getMainGUI();
    if (!gui) return;
    if (!cell->isEmpty()) {
        // Two templates travel together: "itemTplId" is the meta in the socket,
        // "enchantedItemTplId" the item that carries it. "enchantAdd" tells a pending meta from an
        // installed one.
        gui->showItemInfo({{"itemTplId", cell->getItemId()},
                           {"enchantCode", code2},
                           {"enchantedItemTplId", m_socketPanel->getItemTpl()},
                           {"enchantAdd", cell->isPending()},
                           {"enchantLine", cell->getRow()},
                           {"place", std::string("enchant_slot")}});
    } else if (!isEnchantSurvivalMode()) {
        // The list is asked for this one socket code only. In survival mode a click on an empty
        // socket ends with the icon hidden and the setting stored.
        gui->openRecommendedEnchants(std::set<std::string>{code2}, m_socketPanel->getItemTpl());
    }
}
