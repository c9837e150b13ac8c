#include "modules/spellbook/enchants/GUIEnchantCell.h"

#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"

GUIEnchantCell::GUIEnchantCell(const std::string& backgroundPath, const std::string& /*socketPicture*/,
                               const std::string& code)
    : GUICell(backgroundPath, "enchant_slot", Gui::getItemInfoOverlayPath()), m_code(code) {}

GUIEnchantCell::~GUIEnchantCell() = default;

void GUIEnchantCell::showActions() { GUICell::showActions(); }

bool GUIEnchantCell::runAction(GUICellButton& button) { return GUICell::runAction(button); }

void GUIEnchantCell::hideQuestionIcon() {
    if (m_questionIcon) m_questionIcon->setVisible(false);
}
