#include "modules/character/GUIPresetRenameWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/NameWindowLayout.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kRenamePresetId = 0;
constexpr PropertyBag::Field kRenamePresetTitle = 1;
constexpr PropertyBag::Field kRenamePresetPlace = 2;

UserVO* renameUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

GUIPresetRenameWindow::GUIPresetRenameWindow()
    : RecordableWindow<GUIWindow2>("GUIPresetRenameWindow", "presetWindow", 1, 0) {
    MainScreen::NameWindow::setUpWindow(*this, localize("Переименовать комплект"));
}

GUIPresetRenameWindow::~GUIPresetRenameWindow() {
    Model::getInstance()->removeListener(BusEvent::kPersWindowToggled, this);
}

void GUIPresetRenameWindow::setup(int presetId, const std::string& place) {
    logCall("setup", arg(presetId) + "," + place);
    m_presetId = presetId;
    m_place = place;
    open();
}

void GUIPresetRenameWindow::onOpen() {
    build();
    MainScreen::NameWindow::placeAtTop(*this);
    Model::getInstance()->addListener(BusEvent::kPersWindowToggled, this);
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUIPresetRenameWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    clear();
    Model::getInstance()->removeListener(BusEvent::kPersWindowToggled, this);
}

void GUIPresetRenameWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPersWindowToggled && isOpen()) close();
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIPresetRenameWindow::clear() {
    MainScreen::NameWindow::removeParts(*this, m_nameField.get(), m_content, m_buttons);
    m_label.reset();
    m_nameField.reset();
    m_buttons.reset();
    m_renameButton.reset();
    m_cancelButton.reset();
    m_content.reset();
    m_oldTitle.clear();
}

void GUIPresetRenameWindow::build() {
    clear();
    setAutoHeight(true);
    if (UserVO* user = renameUser()) {
        const auto& presets = user->getItemPresets();
        const auto it = presets.find(m_presetId);
        if (it != presets.end()) m_oldTitle = utf8ToUtf16(it->second.getString(kRenamePresetTitle));
    }

    m_content = MainScreen::NameWindow::createContent(getInnerWidth());
    m_label = MainScreen::NameWindow::createCaption(localize("Название комплекта"));
    m_nameField = GUIRichTextEdit::createNameField(m_content->getInnerWidth());
    m_nameField->setWideText(m_oldTitle);
    MainScreen::NameWindow::appendBelow(*m_content, m_label);
    MainScreen::NameWindow::appendBelow(*m_content, m_nameField);
    MainScreen::NameWindow::appendBelow(*this, m_content);

    m_buttons = MainScreen::NameWindow::createButtonRow(getInnerWidth());
    m_renameButton = Gui::Default::createColorButton(localize("Переименовать"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    m_renameButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    m_buttons->addChild(m_renameButton);
    m_buttons->addChild(m_cancelButton);
    MainScreen::NameWindow::appendBelow(*this, m_buttons);
}

void GUIPresetRenameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_renameButton && sender == m_renameButton.get()) {
            if (apply()) close();
            return;
        }
        if (m_cancelButton && sender == m_cancelButton.get()) {
            close();
            return;
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

bool GUIPresetRenameWindow::apply() {
    const std::u16string name = m_nameField ? m_nameField->getWideText() : std::u16string();
    if (!name.empty() && name != m_oldTitle) {
        PropertyBag preset;
        preset.setInt(kRenamePresetId, m_presetId);
        preset[kRenamePresetTitle] = utf16ToUtf8(name);
        preset[kRenamePresetPlace] = m_place;
        UserVO* user = renameUser();
        // Refused while another preset command is in flight: the window stays with the name.
        return user && user->saveItemPreset(preset, true);
    }
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Переименование комплекта"), localize("Введите новое название"), {}, false, true,
                       nullptr);
    return false;
}
