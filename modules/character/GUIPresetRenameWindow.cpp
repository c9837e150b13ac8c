#include "modules/character/GUIPresetRenameWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

constexpr PropertyBag::Field kRenamePresetId = 0;
constexpr PropertyBag::Field kRenamePresetTitle = 1;
constexpr PropertyBag::Field kRenamePresetPlace = 2;

UserVO* renameUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace

GUIPresetRenameWindow::GUIPresetRenameWindow()
    : LeastForm<GUIWindow2>("GUIPresetRenameWindow", "presetWindow", 1, 0) {
    setSize(static_cast<int>(MainGUI::screenSize().width) / 3, getHeight());
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(12.f));
    setTitle(localize("Переименовать комплект"), 0);
    setHelpVisible(true);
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
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height), kAlignCenterX | kAlignTop);
    Model::getInstance()->addListener(BusEvent::kPersWindowToggled, this);
    LeastForm<GUIWindow2>::onOpen();
}

void GUIPresetRenameWindow::onClose() {
    LeastForm<GUIWindow2>::onClose();
    clear();
    Model::getInstance()->removeListener(BusEvent::kPersWindowToggled, this);
}

void GUIPresetRenameWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPersWindowToggled && isOpen()) close();
    LeastForm<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIPresetRenameWindow::clear() {
    if (m_nameField) m_nameField->detachWithIME();
    setAutoHeight(false);
    if (m_content) removeChild(m_content, true);
    if (m_buttons) removeChild(m_buttons, true);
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

    m_content = GUIFrame::create(getInnerWidth(), 0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, S(12.f));
    m_content->setLayoutAlign(6);
    const int padding = S(16.f);
    m_content->setPadding(padding, padding, padding, padding);

    static const std::string labelFont = "static/data/font/normal_bold.fnt";
    m_label = GUILabel::create(localize("Название комплекта") + ":", labelFont, 0, 0, false);
    m_label->setColor(Gui::getNamedColor("title"));

    m_nameField = GUIRichTextEdit::createNameField(m_content->getInnerWidth());
    m_nameField->setWideText(m_oldTitle);

    m_content->addChild(m_label, 0.f, m_content->getChildCount());
    m_content->addChild(m_nameField, 0.f, m_content->getChildCount());
    addChild(m_content, 0.f, getChildCount());

    m_buttons = GUIFrame::create(getInnerWidth(), 0);
    m_buttons->setAutoHeight(true);
    m_buttons->setLayout(kLayoutHorizontal, S(8.f));
    m_buttons->setPadding(0, S(16.f), 0, 0);
    m_renameButton = Gui::Default::createColorButton(localize("Переименовать"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    m_renameButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    m_buttons->addChild(m_renameButton);
    m_buttons->addChild(m_cancelButton);
    addChild(m_buttons, 0.f, getChildCount());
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
    LeastForm<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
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
