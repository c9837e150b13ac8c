#include "modules/chat/GUIChatSettingsFrame.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUsersList.h"

using Gui::Units::S;

GUIChatSettingsFrame::GUIChatSettingsFrame(const std::shared_ptr<GUIChatUsersList>& list) : m_list(list) {
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto decoration = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
        addDecoration(decoration);
    // The buttons close the popup; the filters themselves come with the list's settings.
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(Gui::Units::kCentre);
    const auto closePopup = [] {
        Gui::closePopups(Gui::kPopupChatB);
    };
    row->addChild(Gui::Default::createLightGreenTextButton(Utils::localizeText("Сохранить"), closePopup));
    row->addChild(Gui::Default::createLightYellowTextButton(Utils::localizeText("Отменить"), closePopup));
    row->addChild(Gui::Default::createLightYellowTextButton(Utils::localizeText("Сбросить"), closePopup));
    addChild(row);
}

GUIChatSettingsFrame::~GUIChatSettingsFrame() = default;

std::shared_ptr<GUIChatSettingsFrame> GUIChatSettingsFrame::create(const std::shared_ptr<GUIChatUsersList>& list) {
    auto frame = std::make_shared<GUIChatSettingsFrame>(list);
    frame->init();
    return frame;
}
