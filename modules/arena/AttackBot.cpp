/*
 * Starts a fight with a bot in one of three ways and can put a question in front of it. The
 * question's yes handler holds copies of the ids and calls attackBot later, so nothing of the
 * caller has to outlive the message.
 */
#include "modules/arena/AttackBot.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

void attackBot(const std::string& fightId, int botId, int linkId) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    // A link wins even when a fight or bot id is given too. Without a main GUI or an area map its
    // action is not run, and the other ways are not tried instead.
    if (linkId != 0) {
        if (gui)
            if (auto area = gui->getAreaMap()) area->runAction(linkId, core::Amf(core::AmfKind::Array));
    } else if (!fightId.empty()) {
        ScriptClient::attack(fightId, 0, 0);
    } else if (botId != 0) {
        ScriptClient::attackBot(botId);
    }
    // Reached from each branch, even when no id was given.
    if (gui) gui->hideBotPanel();
}

void attackBotWithHealthCheck(const std::string& fightId, int botId, int linkId) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    // Without a user or a GUI the question cannot be decided or shown, so the attack goes ahead
    // unasked.
    if (!user || !gui || !user->shouldWarnLowHealth()) return attackBot(fightId, botId, linkId);
    auto text = GUICustomRichTextView::create(static_cast<float>(S(660.f)), 0.f);
    text->setAutoHeight(true);
    text->setLayoutAlign(3);
    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("standart");
    style.m_hAlign = 2;
    text->pushStyle(style);
    text->setText(localize("Невысокий уровень здоровья! Восстановить его можно с помощью провианта, продаваемого в "
                           "разделе магазина «еда».\nВсе еще хотите атаковать?"));
    Gui::Message::MessageParams params;
    params.content = text;
    params.title = localize("Внимание");
    params.yesCaption = localize("Да");
    params.noCaption = localize("Нет");
    params.onYes = [fightId, botId, linkId] { attackBot(fightId, botId, linkId); };
    gui->showMessage(params);
}
