/*
 * Puts a text into the chat panel's input, either at once or after the player agrees in an alert.
 * The agreeing button calls the direct function, so the panel is looked up when the button is
 * pressed, not when the alert opens.
 */
#include "modules/chat/CopyToChat.h"

#include <list>
#include <memory>

#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

// Does nothing when the world, the main interface, the chat panel or its input is absent.
void copyToChatInput(const std::string& text) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    const std::shared_ptr<GUIChatPanel> chat = gui ? gui->getChatPanel() : nullptr;
    if (!chat || !chat->getInput()) return;
    chat->getInput()->setText(text);
}

void confirmCopyToChat(const std::string& text) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    // Without the main interface nothing is asked and nothing is copied.
    if (!gui) return;
    // Each button holds its own copy: the alert outlives the row that asked.
    const std::list<GUIAlertButtonWithTag> buttons = {
        GUIAlertButtonWithTag([text] { copyToChatInput(text); }, localize("Да"), "Green", 0, 0),
        GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0, 0),
    };
    gui->showAlert(localize("Внимание"), localize("Вы действительно хотите скопировать запись в поле ввода чата?"),
                   buttons, false, true, nullptr);
}
