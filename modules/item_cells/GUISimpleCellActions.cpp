// The simple cell's action menu and actions, driven by its custom data: "dropGift" (the gift id
// the player may throw away), "replyGift" (the author to answer), "chatButton" and "id" (the chat
// element that quotes the cell), "info" (an info button).

#include <list>
#include <string>

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/cells/GUICellActionFrame.h"
#include "gui/cells/GUICellButton.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

core::Amf simpleAction_params(const char* action, const char* icon, const char* title, const char* color) {
    core::Amf params(core::AmfKind::Array);
    if (action) params["action"] = std::string(action);
    params["icon"] = std::string(icon);
    params["title"] = localize(std::string(title));
    params["color"] = std::string(color);
    return params;
}

}  // namespace

void GUISimpleCell::showActions() {
    if (!m_actionsFrame || !m_actionsFrame->isOpen() || !m_actionsDirty) return;
    m_actionsDirty = false;
    m_actionsFrame->removeAllChildren(true);

    const int dropGift = getParam<int>(m_customData, "dropGift", 0);
    const bool info = getParam<bool>(m_customData, "info", false);
    const std::string replyGift = getParam<std::string>(m_customData, "replyGift", std::string());
    const std::string chatButton = getParam<std::string>(m_customData, "chatButton", std::string());

    if (dropGift != 0)
        addActionButton(
            simpleAction_params("dropGift", "static/data/gui/cells/cellButtonRemove.png", "удалить", "Red"),
            0x18);
    if (!replyGift.empty())
        addActionButton(
            simpleAction_params("replyGift", "static/data/gui/cells/cellButtonBack.png", "ответить", "Red"),
            0x28);
    if (!chatButton.empty())
        addActionButton(
            simpleAction_params("toChat", "static/data/gui/cells/cellButtonLink.png", "в чат", "Red"), 0x24);
    if (info) {
        core::Amf params =
            simpleAction_params(nullptr, "static/data/gui/cells/cellButtonInfo.png", "инф.", "Blue");
        params["default"] = true;
        addActionButton(params, 0x14);
    }

    addActionButton(
        cellactions::defaultButtonParams(getWidth(), getHeight(), m_defaultButtonTitle, m_defaultButtonColor), 3);
}

void GUISimpleCell::runAction(GUICellButton& button) {
    const core::Amf& params = button.getParams();
    const std::string action = params.hasKey("action") ? params.get("action").toString() : std::string();
    if (cellactions::runDefaultClick(*this, m_target, button)) return;
    auto gui = World::getInstance()->getMainGUI();
    if (action == "dropGift") {
        const int id = getParam<int>(m_customData, "dropGift", 0);
        if (id == 0 || !gui) return;
        std::list<GUIAlertButtonWithTag> buttons;
        buttons.emplace_back([id] { ScriptClient::dropGift(id); }, localize(std::string("Да")), "Red", 0, 0);
        buttons.emplace_back(nullptr, localize(std::string("Нет")), "Green", 0, 0);
        gui->showAlert(localize(std::string("Выкидывание подарка")),
                       localize(std::string("Вы уверены, что хотите выкинуть подарок?")), buttons, false,
                       true, nullptr);
    } else if (action == "replyGift") {
        if (gui) gui->openGiftsWindow(getParam<std::string>(m_customData, "replyGift", std::string()), false);
    } else if (action == "toChat") {
        std::shared_ptr<GUIRichChatEdit> input;
        if (gui)
            if (auto panel = gui->getChatPanel()) input = panel->getInput();
        if (!input) return;
        const std::string element = getParam<std::string>(m_customData, "chatButton", std::string());
        const int id = getParam<int>(m_customData, "id", 0);
        input->setText(input->getText() + formatString("{%s %d}", element, id));
    }
}
