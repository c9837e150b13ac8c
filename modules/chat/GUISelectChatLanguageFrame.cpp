/*
 * Offers the player's other chat languages as flags and passes the clicked one to the chat panel.
 * The languages are bits of one mask, and each entry carries its own as the widget tag, which the
 * click handler reads back. The choice is worked out once, in the constructor, so a new frame is
 * needed after the language or the player's languages change.
 */
#include "modules/chat/GUISelectChatLanguageFrame.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatlanguages {

constexpr const char* kPanelPrefix = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// Null while there is no world or main screen; callers have to check.
std::shared_ptr<GUIChatPanel> languageChatPanel() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    return gui ? gui->getChatPanel() : nullptr;
}

}  // namespace chatlanguages

GUISelectChatLanguageFrame::GUISelectChatLanguageFrame() {
    setLayout(kLayoutVertical, S(6.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(12.f), S(8.f), S(12.f), S(8.f));
    if (auto decoration = Tileset::create(0, chatlanguages::kPanelPrefix, 8)) addDecoration(decoration);
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const std::shared_ptr<GUIChatPanel> panel = chatlanguages::languageChatPanel();
    const int chosen = panel ? panel->getChatLanguage() : 0;
    // Removes the chosen bit and splits the rest: languages 7 with 2 chosen leave 5. Without a
    // chat panel chosen is 0 and nothing is left out.
    if (user)
        for (int language : Utils::splitBits(user->getChatLangs() & ~chosen)) addLanguage(language);
}

GUISelectChatLanguageFrame::~GUISelectChatLanguageFrame() = default;

std::shared_ptr<GUISelectChatLanguageFrame> GUISelectChatLanguageFrame::create() {
    auto frame = std::make_shared<GUISelectChatLanguageFrame>();
    frame->init();
    return frame;
}

void GUISelectChatLanguageFrame::addLanguage(int language) {
    auto entry = GUIFrame::createAutoSized();
    entry->setLayout(kLayoutHorizontal, 0);
    entry->setLayoutAlign(Gui::Units::kCentre);
    // The tag is the only link from a clicked flag back to its language.
    entry->setTag(language);
    entry->setTarget(this, kLanguageId);
    World* world = World::getInstance();
    const std::string name = world ? world->getEnumName("langs", language) : std::string();
    entry->addChild(GUISprite::create("static/data/gui/flags/flag_" + name + ".png"));
    addChild(entry);
}

void GUISelectChatLanguageFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) {
    if (code != kUiClicked || eventId != kLanguageId || !sender) return;
    if (const std::shared_ptr<GUIChatPanel> panel = chatlanguages::languageChatPanel()) panel->setChatLanguage(sender->getTag());
    // The popup closes even if there was no chat panel to take the choice.
    Gui::closePopups(Gui::kPopupChatC);
}
