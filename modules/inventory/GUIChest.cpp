/*
 * Lays out one house's chest beside the bag and warns when a rent has run out with items inside.
 * open or store keeps the house id and the view flag, and onOpen calls setup, which builds the
 * panels for that pair; onClose removes them again. The rent hint of a quest goal is kept apart
 * from the panels, so it survives a closing.
 */
#include "modules/inventory/GUIChest.h"

#include <algorithm>

#include <boost/format.hpp>

#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "modules/inventory/GUIChestBag.h"
#include "modules/inventory/GUIChestPanel.h"
#include "modules/inventory/GUIClanChestPanel.h"
#include "modules/inventory/HouseFields.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace chestwin {
const char* const kSeparatorImage = "static/data/gui/panels/defaultV.png";
const char* const kRentHintGoal = "buyOrRentChest";
}  // namespace chestwin

GUIChest::GUIChest() : RecordableWindow<GUIWindow2>("GUIChest", "chest", 2, 0) {
    setExclusive(true);
    setLayoutAlign(kAlignLeft | kAlignTop);  // 20: stretch, top
    setSubtitle(localizeCopy("Сундук"));
}

GUIChest::~GUIChest() = default;

void GUIChest::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    if (target.getSubType() != chestwin::kRentHintGoal) return;
    m_rentHint = true;
    if (m_roomPanel) m_roomPanel->setButtonsBlinking(true);
}

void GUIChest::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_rentHint = false;
    if (m_roomPanel) m_roomPanel->setButtonsBlinking(false);
}

void GUIChest::open(int houseId, bool viewOnly) {
    logCall("open", arg(houseId) + "," + arg(viewOnly));
    // Closing first drops the old house's panels and makes the open below a real opening, whose
    // onOpen builds the new ones.
    close();
    m_houseId = houseId;
    m_viewOnly = viewOnly;
    open();
}

void GUIChest::store(int houseId, bool flag) {
    logCall("store", arg(houseId) + "," + arg(flag));
    m_houseId = houseId;
    m_viewOnly = flag;
}

void GUIChest::setup() {
    // Starting empty keeps a second setup from adding panels twice. An unknown house then leaves
    // the window without panels, and onOpen shows no alert because m_roomPanel is null.
    clear();
    World* world = World::getInstance();
    const House* house = world ? world->getHouse(m_houseId) : nullptr;
    if (!house) return;
    setExclusive(!m_viewOnly);
    setLayout(kLayoutHorizontal, 0);
    setAutoWidth(false);
    m_houseTitle = house->m_fields.getString(HouseField::kTitle);
    setSubtitle(m_houseTitle);
    fitToScreen(2.0f);

    m_separator = GUISeparator::create(chestwin::kSeparatorImage, 0, true);
    const int separatorWidth = m_separator ? m_separator->getWidth() : 0;
    // Both sides share the width beside the line: 1000 inside with a line of 11 gives 989 / 2 =
    // 494 each and one pixel over. A view-only chest keeps this half width, and the auto width is
    // turned on at the end.
    const int side = std::max(1, (getInnerWidth() - separatorWidth) / 2);
    const int height = std::max(1, getInnerHeight());
    if (!m_viewOnly) {
        m_bag = std::make_shared<GUIChestBag>(side, height);
        m_bag->init();
        m_bag->setHouse(m_houseId);
        addChild(m_bag, 3.f, 0);
    }
    if (m_separator) {
        m_separator->setLength(height);
        addChild(m_separator, 2.f, 0);
    }
    if (house->m_fields.getBool(HouseField::kClan)) {
        m_clanPanel = std::make_shared<GUIClanChestPanel>(side, height);
        m_clanPanel->init();
        m_clanPanel->setup(m_houseId, m_viewOnly);
        addChild(m_clanPanel, 1.f, 0);
    } else {
        m_roomPanel = std::make_shared<GUIChestPanel>(side, height);
        m_roomPanel->init();
        m_roomPanel->setup(m_houseId, m_viewOnly);
        m_roomPanel->setButtonsBlinking(m_rentHint);
        addChild(m_roomPanel, 1.f, 0);
    }
    if (m_viewOnly) setAutoWidth(true);
    updateLayout();
}

void GUIChest::onOpen() {
    setup();
    RecordableWindow<GUIWindow2>::onOpen();
    if (m_viewOnly || !m_roomPanel) return;
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    // A state of 2 or more needs no alert, nor does an empty chest, which has nothing to take out.
    // The panel's cells can be counted because setup ran first.
    if (!user || user->getChestRentState(m_houseId, false) >= 2) return;
    if (m_roomPanel->getCells()->countFilledCells() <= 0) return;
    if (auto gui = world->getMainGUI())
        gui->showAlert(localizeCopy("Срок аренды истек"),
                       (boost::format(localizeCopy("Продлите срок аренды, чтобы получить возможность %s")) %
                        localizeCopy("забрать предметы из хранилища"))
                           .str(),
                       {}, false, true, nullptr);
}

void GUIChest::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    clear();
}

void GUIChest::clear() {
    setSubtitle(localizeCopy("Сундук"));
    setLayout(kLayoutNone, 0);
    // The copies in this list share the common base type and keep each widget alive through its
    // removal. Null entries are skipped, so clear also works on an empty window, as at the start
    // of setup.
    for (const std::shared_ptr<GUIWidget>& side :
         {std::static_pointer_cast<GUIWidget>(m_bag), std::static_pointer_cast<GUIWidget>(m_roomPanel),
          std::static_pointer_cast<GUIWidget>(m_clanPanel), std::static_pointer_cast<GUIWidget>(m_separator)})
        if (side) removeChild(side, true);
    m_bag.reset();
    m_roomPanel.reset();
    m_clanPanel.reset();
    m_separator.reset();
}
