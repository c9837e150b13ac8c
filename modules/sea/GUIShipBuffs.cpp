/*
 * Fills the ship buffs window: the buffs acting on the player's crew ship above, the buff items to
 * use or buy below. Opening reads the player's party ship for the upper block and builds one line
 * per item kind from the item templates; closing empties both. A line listens to the bus by itself
 * and rebuilds when the player's data or one of its items changes, while the window listens from
 * opening to closing. What counts as a ship buff hangs on the group id in the seaport settings,
 * read anew at each rebuild.
 */
#include "modules/sea/GUIShipBuffs.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/store/StoreFilter.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/ItemTplFields.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSeaportBuffGroupId = 13;  // "seaportSettings" "buffGroupId"
constexpr PropertyBag::Field kBuffKindTitle = 1;        // "itemKinds" "title"
// An id added here also needs a branch in the line's onEvent, since rebuild only registers it.
constexpr int kBuffLineEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};
// Serves both adding and removing, so that onClose takes off just what onOpen put on.
constexpr int kBuffWindowEvents[] = {BusEvent::kShipBuffAdded, BusEvent::kShipBuffDropped};
const char* const kBuffCellBackground = "static/data/gui/userInfo/cellBig.png";

int shipBuffGroup() {
    return World::getInstance()->getSeaportSettings().m_fields.getInt(kSeaportBuffGroupId);
}

/// A ship buff template: in the seaport's (non-zero) buff group.
bool isShipBuff(const PropertyBag& tpl, int group) {
    // The zero test keeps ungrouped templates out when the settings hold 0 as well: own 0 and
    // group 0 give false, own 5 and group 5 give true.
    const int own = tpl.getInt(ItemTplField::kBuffGroupId);
    return own != 0 && own == group;
}

std::shared_ptr<GUILabel> blockTitle(const std::string& text) {
    auto label = GUILabel::create(localize(std::string(text)), Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

}  // namespace

// The id breaks ties so the order does not depend on the template map: (quality, id) pairs (2, 7),
// (1, 9), (1, 4) come out as (1, 4), (1, 9), (2, 7).
bool compareBuffItemsByQuality(const PropertyBag& a, const PropertyBag& b) {
    const int qa = a.getInt(ItemTplBase::kQuality);
    const int qb = b.getInt(ItemTplBase::kQuality);
    if (qa != qb) return qa < qb;
    return a.getInt(ItemTplBase::kId) < b.getInt(ItemTplBase::kId);
}

// ---- GUIShipBuffsLine ----

GUIShipBuffsLine::GUIShipBuffsLine(int width, int kindId) : m_kindId(kindId) {
    setSize(width, 0);
    m_title = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_title->setColor(Gui::getNamedColor("title"));
    m_row = GUIFrame::create();
    // The clamp keeps a line narrower than its paddings from getting a negative row width.
    m_row->setWidth(std::max(0, width - getPaddingLeft() - getPaddingRight() - S(8.f)));
    m_row->setLayout(kLayoutHorizontal, S(8.f));
    m_row->setAutoHeight(true);
    // The row first, the title after it: the vertical layout puts the title above.
    addChild(m_row);
    addChild(m_title);
    rebuild();
}

void GUIShipBuffsLine::rebuild() {
    // Height and layout are off while the children change and come back at the end. An unknown
    // kind returns early, leaving an empty title and row with both still off.
    setAutoHeight(false);
    setLayout(kLayoutNone, S(8.f));
    m_title->setText(std::string());
    m_row->removeAllChildren(true);
    // Removing first keeps one registration however often rebuild runs. This comes before the kind
    // check, so that a line whose kind is not known yet still hears the events that can fill it.
    for (int id : kBuffLineEvents) {
        Model::getInstance()->removeListener(id, this);
        Model::getInstance()->addListener(id, this);
    }
    World* world = World::getInstance();
    const ItemKind* kind = world->getItemKind(m_kindId);
    if (!kind) return;
    m_title->setText(kind->m_fields.getString(kBuffKindTitle));

    const int group = shipBuffGroup();
    std::vector<PropertyBag> tpls;
    for (const auto& entry : world->getItemTpls()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (fields.getInt(ItemTplBase::kKindId) == m_kindId && isShipBuff(fields, group)) tpls.push_back(fields);
    }
    std::stable_sort(tpls.begin(), tpls.end(), compareBuffItemsByQuality);

    UserVO* user = world->getUserVO();
    for (const PropertyBag& tpl : tpls) {
        const int tplId = tpl.getInt(ItemTplBase::kId);
        const int count = user ? user->getBagItemCount(tplId, "bag") : 0;
        const NpcItem* offer = world->findGlobalStoreItem(tplId, true);
        // An owned item without a store offer keeps this true and is drawn plain; an offered one
        // turns red when unavailable, even if the bag holds some.
        bool available = true;
        if (offer) {
            available = isNpcItemAvailable(*offer, offer->m_fields.getInt(NpcItem::kNpcId), 0, nullptr, 0,
                                           user ? user->getLevel() : 0, nullptr, false, false);
        } else if (count == 0) {
            continue;  // neither sold nor owned
        }
        auto cell = GUIItemCell::create(kBuffCellBackground, "bag", Gui::getItemInfoOverlayPath());
        cell->showBagItemRequired(tplId, 1, "bag", 0.f);
        if (!available) cell->showOverlay(cocos2d::ccColor3B{255, 0, 0});
        m_row->addChild(cell);
    }
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
}

void GUIShipBuffsLine::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied) {
        rebuild();
    } else if (eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped) {
        const auto it = params.find("itemTplId");
        // The pointer form of any_cast gives null instead of throwing when the value is not an
        // int, so a missing or mistyped "itemTplId" just causes no rebuild.
        const int* tplId = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
        const ItemTpl* tpl = tplId ? World::getInstance()->getItemTpl(*tplId) : nullptr;
        if (tpl && tpl->m_fields.getInt(ItemTplBase::kKindId) == m_kindId && isShipBuff(tpl->m_fields, shipBuffGroup()))
            rebuild();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- GUIAvailableBuffsPanel ----

GUIAvailableBuffsPanel::GUIAvailableBuffsPanel(int width) {
    setSize(width, 0);
}

void GUIAvailableBuffsPanel::rebuild() {
    setLayout(kLayoutNone, 0);
    removeAllChildren(true);
    const int group = shipBuffGroup();
    std::vector<int> kinds;
    std::set<int> seen;
    for (const auto& entry : World::getInstance()->getItemTpls()) {
        const PropertyBag& fields = entry.second.m_fields;
        if (!isShipBuff(fields, group)) continue;
        const int kind = fields.getInt(ItemTplBase::kKindId);
        // The set lets a kind through once while the vector keeps the order: templates of kinds 4,
        // 2, 4 give 4, 2.
        if (seen.insert(kind).second) kinds.push_back(kind);
    }
    // Rising orders go down the vertical layout: each line below the ones before it.
    int order = 0;
    for (int kind : kinds) {
        // The constructor has already run rebuild, so the row can be tested right below; a line
        // without cells is left out and uses up no order number.
        auto line = std::make_shared<GUIShipBuffsLine>(getInnerWidth() - 4, kind);
        line->init();
        if (!line->getRow()->getChildren().empty()) addChild(line, 0.f, ++order);
    }
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(16.f));
}

// ---- GUIShipBuffs ----

GUIShipBuffs::GUIShipBuffs() : RecordableWindow<GUIWindow2>("GUIShipBuffs", "shipBuffsWindow", 3, 0) {
    fitToScreen(2.f);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x11);
    setSubtitle(localize(std::string("Корабельные усиления")));

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setSpacing(S(8.f));
    addChild(m_list);

    const int blockWidth = getInnerWidth() - S(16.f);
    m_activeBlock = GUIFrame::create();
    m_activeBlock->setWidth(blockWidth);
    m_activePanel = std::make_shared<GUIShipBuffsPanel>(m_activeBlock->getInnerWidth(), S(128.f));
    m_activePanel->init();
    m_activeTitle = blockTitle("Действующие усиления");
    m_activeBlock->addChild(m_activePanel);
    m_activeBlock->addChild(m_activeTitle);
    m_activeBlock->setAutoHeight(true);
    m_activeBlock->setLayout(kLayoutVertical, S(8.f));

    m_availableBlock = GUIFrame::create();
    m_availableBlock->setWidth(blockWidth);
    m_availableBlock->setPadding(S(8.f), S(8.f), S(8.f), S(16.f));
    m_availablePanel = std::make_shared<GUIAvailableBuffsPanel>(m_availableBlock->getInnerWidth());
    m_availablePanel->init();
    m_availableTitle = blockTitle("Усиления, доступные для покупки");
    m_availableBlock->addChild(m_availablePanel);
    m_availableBlock->addChild(m_availableTitle);
    m_availableBlock->setAutoHeight(true);
    m_availableBlock->setLayout(kLayoutVertical, S(8.f));
    if (auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8))
        m_availableBlock->addDecoration(panel);

    placeBlocks(false);
}

// The window's members also own both blocks, so they outlive the emptying of the list.
void GUIShipBuffs::placeBlocks(bool active) {
    // The list shows what it holds (it culls by the hidden flag): a hidden block leaves it.
    m_list->clear();
    m_activeBlock->setHidden(!active);
    if (active) m_list->addItem(m_activeBlock);
    m_list->addItem(m_availableBlock);
    m_list->relayout();
}

// refresh lays out the list before the available panel is filled, so the last relayout is needed
// to take in the panel's new height.
void GUIShipBuffs::onOpen() {
    refresh();
    m_availablePanel->rebuild();
    for (int id : kBuffWindowEvents) Model::getInstance()->addListener(id, this);
    GUIWindow2::onOpen();
    m_list->relayout();
}

void GUIShipBuffs::onClose() {
    GUIWindow2::onClose();
    for (int id : kBuffWindowEvents) Model::getInstance()->removeListener(id, this);
    m_activePanel->clear();
    placeBlocks(false);
    // rebuild switches the layout on again at the next opening.
    m_availablePanel->setLayout(kLayoutNone, 0);
    m_availablePanel->removeAllChildren(true);
}

void GUIShipBuffs::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The event's ship is not looked at: refresh reads the crew ship anew, so a buff on another
    // ship leads to the same picture.
    if (eventId == BusEvent::kShipBuffAdded || eventId == BusEvent::kShipBuffDropped) {
        refresh();
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

// Without player data the ship id is empty. The buff count decides whether the block shows, so
// setShip has to run before placeBlocks.
void GUIShipBuffs::refresh() {
    m_activePanel->clear();
    UserVO* user = World::getInstance()->getUserVO();
    m_activePanel->setShip(user ? user->getPartyShipId() : std::string());
    placeBlocks(m_activePanel->getBuffFrame() && m_activePanel->getBuffFrame()->getBuffCount() > 0);
}
