/*
 * Shows one enchant socket as a game cell and offers actions on the enchant in it. The slot code
 * given at construction decides the tooltip title and the question mark, while the item template
 * now in the cell decides which buttons appear. showActions describes each button by an Amf record
 * and runAction reads the "action" name back from it, so the names must match in both.
 */
#include "modules/spellbook/enchants/GUIEnchantCell.h"

#include <set>

#include "core/amf/Amf.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/cells/GUICellButton.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kCellSlotTitle = 1;  // "title" of an "enchantSlots" record
constexpr PropertyBag::Field kCellSlotCode = 2;   // "code"
constexpr const char* kCellQuestionIcon = "static/data/gui/slots/smallQuestionIcon.png";
constexpr const char* kCellBestIcon = "static/data/gui/cells/cellButtonBest.png";

}  // namespace

GUIEnchantCell::GUIEnchantCell(const std::string& backgroundPath, const std::string& socketPicture,
                               const std::string& code)
    : GUIGameCell(backgroundPath, "enchant_slot", Gui::getItemInfoOverlayPath()), m_code(code) {
    const std::uint32_t centre = kAlignCenterX | kAlignCenterY;
    m_socketPicture = GUILazySprite::create(socketPicture, 0.f);
    m_socketPicture->setLayoutIgnored(true);
    m_socketPicture->setPosition(getWidth() / 2, getHeight() / 2, centre);
    addChild(m_socketPicture);

    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    // The mark appears only when the user's setting lacks this slot, and never in survival mode.
    // Otherwise m_questionIcon stays null.
    if (user && user->slotsSettingLacks("enchant_slot", m_code) && !isEnchantSurvivalMode()) {
        m_questionIcon = GUISprite::create(kCellQuestionIcon);
        m_questionIcon->setLayoutIgnored(true);
        m_questionIcon->setPosition(getWidth() / 2, getHeight() / 2, centre);
        addChild(m_questionIcon);
    }
    if (const EnchantSlot* slot = world ? world->getEnchantSlot(m_code) : nullptr)
        setAltText(slot->m_fields.getString(kCellSlotTitle), true);
}

GUIEnchantCell::~GUIEnchantCell() = default;

void GUIEnchantCell::showActions() {
    // Rebuilds only an open frame whose content is out of date. Code that changes what the buttons
    // depend on must set m_actionsDirty, or the old ones stay.
    if (!m_actionsFrame || !m_actionsFrame->isOpen() || !m_actionsDirty) return;
    m_actionsDirty = false;
    m_actionsFrame->removeAllChildren(true);
    core::Amf cover(core::AmfKind::Array);
    if (getItemTemplate()) {
        cover["action"] = "removeEnchant";
        cover["color"] = "Red";
        cover["title"] = localize("удалить");
    }
    // Set for an empty cell too: its cover button then has the cell's size but no action.
    cover["default"] = true;
    cover["width"] = getWidth();
    cover["height"] = getHeight();
    addActionButton(cover, 3);
    if (getItemTemplate() && !isEnchantSurvivalMode()) {
        core::Amf best(core::AmfKind::Array);
        best["icon"] = kCellBestIcon;
        best["action"] = "bestEnchant";
        best["title"] = localize("лучшее");
        addActionButton(best, 33);
    }
}

bool GUIEnchantCell::runAction(GUICellButton& button) {
    // The base class goes first; only actions it does not handle are compared below.
    if (GUIGameCell::runAction(button)) return true;
    const core::Amf& params = button.getParams();
    const std::string action = params.hasKey("action") ? params.get("action").toString() : std::string();
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (action == "removeEnchant") {
        if (gui) gui->confirmRemoveMeta(getItemId(), m_pending ? 1 : 0, m_row);
        setHovered(false);
        return true;
    }
    if (action == "bestEnchant") {
        // The slot comes from the enchant's own template, not from m_code. If template, slot or
        // GUI is missing, nothing opens, but the action still counts as handled.
        const ItemTpl* meta = getItemTemplate();
        const EnchantSlot* slot =
            meta && world ? world->getEnchantSlot(meta->m_fields.getString(ItemTplBase::kEnchantSlot)) : nullptr;
        if (slot && gui)
            gui->openRecommendedEnchants(std::set<std::string>{slot->m_fields.getString(kCellSlotCode)},
                                         m_enchantedItemTpl);
        setHovered(false);
        return true;
    }
    return false;
}

void GUIEnchantCell::hideQuestionIcon() {
    if (m_questionIcon) m_questionIcon->setVisible(false);
}
