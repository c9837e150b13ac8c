#pragma once
// The bot attack of the location: the link's action when the bot has a link, else joining its
// fight, else attacking the bot; then the bot panel hides.

#include <string>

#include "game/script/ScriptClient.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

inline void attackBot(const std::string& fightId, int botId, int linkId) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (linkId != 0) {
        if (gui)
            if (auto area = gui->getAreaMap()) area->runAction(linkId, core::Amf(core::AmfKind::Array));
    } else if (!fightId.empty()) {
        ScriptClient::attack(fightId, 0, 0);
    } else if (botId != 0) {
        ScriptClient::attackBot(botId);
    }
    if (gui) gui->hideBotPanel();
}

/// attackBot; the question on low health comes with the arena.
inline void attackBotWithHealthCheck(const std::string& fightId, int botId, int linkId) {
    attackBot(fightId, botId, linkId);
}
