/*
 * Puts up one of two alerts through the main GUI: a refusal during a fight, otherwise a
 * confirmation whose red button carries the caller's id. No item is touched here.
 */
#include "modules/character/UndressQuestion.h"

#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

void askUndressQuestion(const std::string& title, int answerId) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    // Without a world or its main GUI the question is dropped silently.
    if (!gui) return;
    FightModel* fight = FightModel::getInstance();
    if (fight && fight->isInProgress()) {
        gui->showAlert(localize(std::string(title)), localize("Невозможно выполнить данное действие, находясь в бою"),
                       {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)}, false, true, nullptr);
        return;
    }
    // The keeping button is tagged 0, so answerId must differ from 0 for a listener to tell the
    // answers apart.
    gui->showAlert(localize(std::string(title)), localize("Вы уверены, что хотите снять вещи?"),
                   {GUIAlertButtonWithTag(nullptr, localize("Снять"), "Red", answerId),
                    GUIAlertButtonWithTag(nullptr, localize("Оставить"), "Green", 0)},
                   false, true, nullptr);
}
