/*
 * Builds the three attack buttons of the dragonform from the spell ids in the dragonform settings
 * and keeps the side buttons in place when the width changes.
 */
#include "modules/fight_screen/GUIDragonformControl.h"

#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "records/AmfContainers.h"
#include "records/Settings.h"
#include "world/World.h"

namespace {
namespace form {

// "dragonformSettings" "spellPersonalId": key -> spell id.
constexpr PropertyBag::Field kDragonformSpellIds = 3;

// A key absent from the settings gives spell id 0; its button is still created, so the three slots
// are filled in any case.
int formSpellId(const AmfMap<int>& ids, const char* key) {
    auto it = ids.find(key);
    return it == ids.end() ? 0 : it->second;
}

}  // namespace form
}  // namespace

GUIDragonformControl::GUIDragonformControl(int width, int height) : GUIFightBaseControl(width, height) {
    const AmfMap<int>& ids =
        World::getInstance()->getDragonformSettings().m_fields.getIntMap(form::kDragonformSpellIds);
    const int spells[] = {form::formSpellId(ids, "attack"), form::formSpellId(ids, "bite"),
                          form::formSpellId(ids, "magic")};
    createSideButtons(width, height);
    // The slots pair with the spells by index: attack goes to the first button, bite to the
    // second, magic to the third.
    std::shared_ptr<GUIFightAttackButton>* slots[] = {&m_button1, &m_button2, &m_button3};
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<GUIDragonformAttackButton>(spells[i]);
        button->init();
        *slots[i] = addAttackButton(button);
    }
}

void GUIDragonformControl::resize(int width, int height) {
    GUIFightBaseControl::resize(width, height);
    placeSideButtons(width);
}
