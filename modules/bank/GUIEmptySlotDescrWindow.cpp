/*
 * Builds a frame that sizes itself to its content: the empty-slot text of the first slot and, when
 * two conditions hold, a button that leads to the recommended items. The constructor makes its
 * decision once, from the player's level and from what the world finds for the slots, so a later
 * change of level needs a new window. The constructor and the click handler both pass the slots
 * through slotRecords().
 */
#include "modules/bank/GUIEmptySlotDescrWindow.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr std::uint32_t kEmptySlotCentred = 3;
constexpr PropertyBag::Field kEmptySlotLevelCap = 39;  // settings "recomendedItemsLevelCap"
}  // namespace

GUIEmptySlotDescrWindow::GUIEmptySlotDescrWindow(std::vector<Slot> slots) : m_slots(std::move(slots)) {
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(kEmptySlotCentred);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto face = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
        addDecoration(face);
    setInteractive(true);

    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.setBold(true);  // the family's second face
    style.m_color = Gui::getNamedColor("standart");
    // Without slots the frame stays childless, and the front() calls below are never made on an
    // empty vector.
    if (m_slots.empty()) return;

    m_description = GUICustomRichTextView::create(static_cast<float>(S(700.f)), 0.f);
    m_description->pushStyle(style);
    m_description->setText(m_slots.front().getEmptyDescr());

    World* world = World::getInstance();
    const int level = world->getUserVO()->getLevel();
    // The level is compared first, so the item search is skipped for players below the cap: with a
    // cap of 10, level 9 gets no button and level 10 gets one if the search finds something.
    if (level >= world->getSettings().m_fields.getInt(kEmptySlotLevelCap) &&
        !world->findBestItemsForSlots(slotRecords()).empty()) {
        // The first slot alone picks the caption, even when the window holds several.
        auto button = Gui::Default::createLightYellowTextButton(
            localize(std::string(m_slots.front().getShipMask() != 0 ? "Лучшая оснастка" : "Лучшая амуниция")));
        button->setTarget(this, 0);
        m_button = button;
        addChild(m_button);
    }
    addChild(m_description);
    updateLayout();
}

GUIEmptySlotDescrWindow::~GUIEmptySlotDescrWindow() = default;

// Returns one pointer per slot, in the order of m_slots. A slot the world does not know is
// represented by the window's own copy, so such a pointer is valid only while this window lives.
std::vector<const Slot*> GUIEmptySlotDescrWindow::slotRecords() const {
    World* world = World::getInstance();
    std::vector<const Slot*> records;
    for (const Slot& slot : m_slots) {
        const Slot* record = world->getSlot(slot.getId());
        records.push_back(record ? record : &slot);
    }
    return records;
}

void GUIEmptySlotDescrWindow::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                            const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender || !m_button || sender != m_button.get()) return;
    if (auto gui = World::getInstance()->getMainGUI()) gui->openRecommendedItems(slotRecords());
    // Comes after openRecommendedItems(), because the pointers passed there may lead into m_slots
    // of this window.
    Gui::closePopups(Gui::kPopupHeroSlot);
}
