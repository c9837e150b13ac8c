#include "modules/sea/shipyard/GUIShipRenameWindow.h"

#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kRenameTplMoneyType = 5, kRenameTplPrice = 6;  // "shipTpls"
constexpr PropertyBag::Field kSeaportShipRenamePrice = 7;                   // "seaportSettings"
}  // namespace

GUIShipRenameWindow::GUIShipRenameWindow()
    : LeastForm<GUIWindow2>("GUIShipRenameWindow", "shipRenameWindow", 1, 0) {
    if (auto gui = World::getInstance()->getMainGUI()) setWidth(gui->getWidth() / 3);
    setAutoHeight(true);
    setLayout(kLayoutVertical, Gui::Units::S(12.f));
    setHelpVisible(true);
}

GUIShipRenameWindow::~GUIShipRenameWindow() = default;

void GUIShipRenameWindow::onClose() {
    GUIWindow2::onClose();
    clear();
}

bool GUIShipRenameWindow::canAfford() const {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return false;
    if (m_templateId != 0) {
        if (const ShipTpl* tpl = world->getShipTpl(m_templateId)) {
            const int price = tpl->m_fields.getInt(kRenameTplPrice);
            const int real = world->getEnumValue("moneyType", "real");
            if (tpl->m_fields.getInt(kRenameTplMoneyType) != real) return user->getMoney() >= price;
            return user->getReal() >= price;
        }
    }
    return user->getReal() >= world->getSeaportSettings().m_fields.getInt(kSeaportShipRenamePrice);
}

void GUIShipRenameWindow::clear() {
    if (m_nameEdit) m_nameEdit->detachWithIME();
    setAutoHeight(false);
    if (m_form) removeChild(m_form, true);
    if (m_buttonsRow) removeChild(m_buttonsRow, true);
    m_nameCaption.reset();
    m_nameEdit.reset();
    m_priceText.reset();
    m_buttonsRow.reset();
    m_confirmButton.reset();
    m_cancelButton.reset();
    m_form.reset();
    m_name.clear();
}
