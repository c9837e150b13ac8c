/*
 * Gives the character's control its side buttons and three stance buttons, then hands each stance
 * its attack id when a turn is prepared. The stance kinds come from the world's fight constants,
 * and the ids from the fight model.
 */
#include "modules/fight_screen/GUIFightPersControl.h"

#include "data/AchievementToItemRecords.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "world/World.h"

namespace {
namespace pers {

// A stance record's "id".
constexpr PropertyBag::Field kStandId = 0;

}  // namespace pers
}  // namespace

GUIFightPersControl::GUIFightPersControl(int width, int height) : GUIFightBaseControl(width, height) {
    World* world = World::getInstance();
    const int types[] = {world->getFightConst("standType", "attack"),
                         world->getFightConst("standType", "defend"),
                         world->getFightConst("standType", "magic")};
    createSideButtons(width, height);
    std::shared_ptr<GUIFightAttackButton>* slots[] = {&m_button1, &m_button2, &m_button3};
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<GUIPersAttackButton>(types[i]);
        button->init();
        *slots[i] = addAttackButton(button);
    }
}

GUIFightPersControl::~GUIFightPersControl() = default;

// Entries are applied in turn, so a later one overwrites an earlier one. With 5 and then 9 both
// naming stance record 2, that button ends with 9. The break leaves only the slot loop, and slots
// without a stance record are skipped.
void GUIFightPersControl::prepareTurn() {
    for (const auto& [attackId, standId] : FightModel::getInstance()->getNextStands()) {
        for (const auto& slot : {m_button1, m_button2, m_button3}) {
            auto* stance = dynamic_cast<GUIPersAttackButton*>(slot.get());
            if (!stance || !stance->getStand() ||
                stance->getStand()->m_fields.getInt(pers::kStandId) != standId)
                continue;
            stance->applyAttackId(attackId);
            break;
        }
    }
}

void GUIFightPersControl::resize(int width, int height) {
    GUIFightBaseControl::resize(width, height);
    placeSideButtons(width);
}
