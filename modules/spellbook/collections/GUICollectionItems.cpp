/*
 * Turns a collection record into a row of columns and keeps that row in step with what the player
 * owns. The constructor copies the record, builds the row once and only then registers on the
 * shared Model bus. Each of the three bus events discards the whole row and builds it from fresh
 * owned counts, so the cells and the completeness flag change together. A click on a cell returns
 * through the widget callback, which passes the cell's source and template id to the main GUI.
 */
#include "modules/spellbook/collections/GUICollectionItems.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "records/AmfContainers.h"
#include "records/NpcShopRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kStripCollectionItems = 4;  // "items"
const char* const kStripButtonFace = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
const cocos2d::ccColor3B kStripMissingGrey{128, 128, 128};

}  // namespace

GUICollectionItems::GUICollectionItems(const Template::Collection* collection, std::string cellImage)
    : m_cellImage(std::move(cellImage)) {
    if (collection) m_collection = *collection;
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(4.f));
    rebuild();
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kUserInfoApplied, this);
    bus->addListener(BusEvent::kBagItemChanged, this);
    bus->addListener(BusEvent::kBagItemDropped, this);
}

GUICollectionItems::~GUICollectionItems() {
    // The bus was given this object's address three times; a registration left behind would
    // outlive the strip it points to.
    Model* bus = Model::getInstance();
    bus->removeListener(BusEvent::kUserInfoApplied, this);
    bus->removeListener(BusEvent::kBagItemChanged, this);
    bus->removeListener(BusEvent::kBagItemDropped, this);
}

void GUICollectionItems::rebuild() {
    removeAllChildren(true);
    m_complete = true;
    // Without a record the strip stays empty and reports complete, because the flag was set to
    // true just above.
    if (!m_collection) return;
    World* world = World::getInstance();
    const auto face = Tileset::create(0, kStripButtonFace, 9);
    // The face is loaded only for its border height, which serves as the least room kept for a
    // button.
    const int faceHeight = face ? face->getBordersHeight() : 0;
    for (const auto& [key, tpl] : m_collection->m_fields.getIntMap(kStripCollectionItems)) {
        auto cell = GUIGameCell::create(m_cellImage, std::string(), Gui::getItemInfoOverlayPath());
        const int owned = CollectionBuyController::ownedCount(tpl);
        if (owned < 1) m_complete = false;
        cell->setItemId(tpl, 0.f);
        cell->setCount(owned);
        if (owned < 2) cell->setCountVisible(false);
        if (owned < 1) cell->showOverlay(kStripMissingGrey);
        cell->setTarget(this, kPartCellId);

        const NpcItem* offer = world->findGlobalStoreItem(tpl, true);
        // A part without a global store offer still gets its button, built on an empty property
        // bag.
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            cell->getItemId(), offer ? offer->m_fields : PropertyBag(), 0, cell->getWidth(), 0);
        buy->init();

        auto column = GUIFrame::create();
        column->setAutoWidth(true);
        // Takes the taller of face and button: a cell of 60, a face of 34 and a button of 20 give
        // 94 plus the gap.
        column->setSize(column->getWidth(), cell->getHeight() + std::max(faceHeight, buy->getHeight()) + S(4.f));
        column->setLayoutAlign(kAlignCenterX | kAlignTop);
        column->setLayout(kLayoutVertical, S(4.f));
        // Added before the cell because the vertical layout stacks from the bottom up.
        column->addChild(buy, 0.f, 0);
        column->addChild(cell, 0.f, 0);
        addChild(column, 0.f, 0);
    }
}

void GUICollectionItems::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped)
        rebuild();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUICollectionItems::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    // The id given to setTarget comes back as eventId, so other widgets' events stop here.
    if (code != kUiClicked || eventId != kPartCellId) return;
    auto* cell = dynamic_cast<GUICell*>(sender);
    if (!cell) return;
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    EventParams params;
    params["place"] = cell->getSource();
    params["itemTplId"] = cell->getItemId();
    params["maxLevel"] = 0;
    gui->showItemInfo(params);
}
