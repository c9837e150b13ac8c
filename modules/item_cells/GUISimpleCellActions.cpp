/*
 * Turns a press on a simple cell's button into a call on the main window or the script client,
 * taking its arguments from the cell's custom data. Missing data falls back to 0 or an empty
 * string, and without a main window no branch does anything.
 */
#include "modules/item_cells/GUISimpleCellActions.h"

#include <list>
#include <string>

#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace ItemCells {

void runSimpleCellAction(const GUISimpleCell& cell, const std::string& action) {
    const GUISimpleCell::CustomData& data = cell.getCustomData();
    auto gui = World::getInstance()->getMainGUI();
    if (action == "dropGift") {
        const int id = getParam<int>(data, "dropGift", 0);
        // An id of 0, also the fallback for a missing key, means there is no gift to drop.
        if (id == 0 || !gui) return;
        std::list<GUIAlertButtonWithTag> buttons;
        // The id is captured by value because the player answers after this function has returned.
        buttons.emplace_back([id] { ScriptClient::dropGift(id); }, localize(std::string("Да")), "Red", 0, 0);
        buttons.emplace_back(nullptr, localize(std::string("Нет")), "Green", 0, 0);
        gui->showAlert(localize(std::string("Выкидывание подарка")),
                       localize(std::string("Вы уверены, что хотите выкинуть подарок?")), buttons, false,
                       true, nullptr);
    } else if (action == "replyGift") {
        if (gui) gui->openGiftsWindow(getParam<std::string>(data, "replyGift", std::string()), false);
    } else if (action == "toChat") {
        std::shared_ptr<GUIRichChatEdit> input;
        if (gui)
            if (auto panel = gui->getChatPanel()) input = panel->getInput();
        if (!input) return;
        const std::string element = getParam<std::string>(data, "chatButton", std::string());
        const int id = getParam<int>(data, "id", 0);
        // Appends to what the player has typed: "hi" with element "gift" and id 7 becomes "hi{gift
        // 7}".
        input->setText(input->getText() + formatString("{%s %d}", element, id));
    }
}

}  // namespace ItemCells
