/*
 * Keeps a preset id and place from setup, opens, and turns a confirmed name into a preset command.
 * Opening rebuilds the form from the user's current presets, so the old title is read at that
 * moment and not handed in by the caller. Clicks go through the shared name window helper, which
 * gets apply as its callback; apply compares the typed name with the old title and either calls
 * the user model or shows a refusal.
 */
#include "modules/character/GUIPresetRenameWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/richtext/GUIRichTextEdit.h"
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
    // Covers a window destroyed while open: without this the bus would keep a pointer to a dead
    // listener.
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
    // Also forgets the old title, but m_presetId and m_place stay until the next setup.
    clear();
    Model::getInstance()->removeListener(BusEvent::kPersWindowToggled, this);
}

void GUIPresetRenameWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPersWindowToggled && isOpen()) close();
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIPresetRenameWindow::clear() {
    m_form.clear(*this);
    m_renameButton.reset();
    m_cancelButton.reset();
    m_oldTitle.clear();
}

void GUIPresetRenameWindow::build() {
    clear();
    // A missing user or an id no longer in the map leaves the old title empty, as clear has just
    // emptied it.
    if (UserVO* user = renameUser()) {
        const auto& presets = user->getItemPresets();
        const auto it = presets.find(m_presetId);
        if (it != presets.end()) m_oldTitle = utf8ToUtf16(it->second.getString(kRenamePresetTitle));
    }
    m_form.build(*this, localize("Название комплекта"), m_oldTitle);
    m_renameButton = Gui::Default::createColorButton(localize("Переименовать"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    m_form.addButtons(*this, {m_renameButton, m_cancelButton});
}

void GUIPresetRenameWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (MainScreen::NameWindow::handleClick(*this, sender, code, m_renameButton.get(), m_cancelButton.get(),
                                            [this] { return apply(); }))
        return;
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

bool GUIPresetRenameWindow::apply() {
    const std::u16string name = m_form.field ? m_form.field->getWideText() : std::u16string();
    // The comparison is exact and in UTF-16: with the old title "Arena", "Arena" and an empty
    // field are refused, while "arena" is sent.
    if (!name.empty() && name != m_oldTitle) {
        PropertyBag preset;
        // Only id, title and place are filled; the item list is left out because the true below
        // asks for the rename-only save.
        preset.setInt(kRenamePresetId, m_presetId);
        preset[kRenamePresetTitle] = utf16ToUtf8(name);
        preset[kRenamePresetPlace] = m_place;
        UserVO* user = renameUser();
        // Refused while another preset command is in flight: the window stays with the name.
        return user && user->saveItemPreset(preset, true);
    }
    MainScreen::NameWindow::showRefusal(localize("Переименование комплекта"), localize("Введите новое название"));
    return false;
}
