/*
 * Builds the dragon's three attack buttons from spell ids held in the world's fight constants; the
 * base control does the rest.
 */
#include "modules/fight_screen/GUIFightDragonControl.h"

#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "world/World.h"

GUIFightDragonControl::GUIFightDragonControl(int width, int height) : GUIFightBaseControl(width, height) {
    World* world = World::getInstance();
    const int spells[] = {world->getFightConst("spellDragonPersonalId", "attack"),
                          world->getFightConst("spellDragonPersonalId", "bite"),
                          world->getFightConst("spellDragonPersonalId", "magic")};
    // These point at the button members the shown code fills here, in the order of spells: attack
    // goes to m_button1, magic to m_button3.
    std::shared_ptr<GUIFightAttackButton>* slots[] = {&m_button1, &m_button2, &m_button3};
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<GUIDragonAttackButton>(spells[i]);
        button->init();
        *slots[i] = addAttackButton(button);
    }
}

GUIFightDragonControl::~GUIFightDragonControl() = default;
