#include "modules/main_screen/hud/GUIRenameWindow.h"

#include <algorithm>
#include <list>

#include "base/PlatformFiles.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/NameWindowLayout.h"
#include "world/World.h"

GUIRenameWindow::GUIRenameWindow() : RecordableWindow<GUIWindow2>("GUIRenameWindow", "renameWindow", 1, 0) {
    MainScreen::NameWindow::setUpWindow(*this, localize("Окно переименования"));
    setReleaseWithoutPress(true);
}

GUIRenameWindow::~GUIRenameWindow() = default;

void GUIRenameWindow::setup(const std::string& name, const std::string& title,
                            std::function<void(const std::string&)> callback) {
    logCall("setup", name + "," + title);
    m_currentName = utf8ToUtf16(name);
    m_callback = std::move(callback);
    setTitle(localizeCopy(title), 0);
    // Set up again while open, the window is built anew: the edit shows the name it compares with.
    if (isOpen()) close();
    open();
}

void GUIRenameWindow::onOpen() {
    build();
    MainScreen::NameWindow::placeAtTop(*this);
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUIRenameWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    clear();
}

void GUIRenameWindow::clear() {
    MainScreen::NameWindow::removeParts(*this, m_edit.get(), m_content, m_buttonsRow);
    m_label.reset();
    m_edit.reset();
    m_buttonsRow.reset();
    m_renameButton.reset();
    m_cancelButton.reset();
    m_content.reset();
}

void GUIRenameWindow::build() {
    clear();
    setAutoHeight(true);

    m_content = MainScreen::NameWindow::createContent(getInnerWidth());
    m_label = MainScreen::NameWindow::createCaption(localize("Введите название"));
    m_edit = GUIRichTextEdit::createNameField(m_content->getInnerWidth());
    m_edit->setWideText(m_currentName);
    MainScreen::NameWindow::appendBelow(*m_content, m_label);
    MainScreen::NameWindow::appendBelow(*m_content, m_edit);
    MainScreen::NameWindow::appendBelow(*this, m_content);

    m_buttonsRow = MainScreen::NameWindow::createButtonRow(getInnerWidth());
    m_renameButton = GUIFrameButton::createWithText(localize("Переименовать"), "Green");
    m_cancelButton = GUIFrameButton::createWithText(localize("Отменить"), "Red");
    m_renameButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    m_buttonsRow->addChild(m_renameButton);
    m_buttonsRow->addChild(m_cancelButton);
    MainScreen::NameWindow::appendBelow(*this, m_buttonsRow);
}

void GUIRenameWindow::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                    const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (m_renameButton && sender == m_renameButton.get()) {
        if (apply()) close();
    } else if (m_cancelButton && sender == m_cancelButton.get()) {
        close();
    }
}

bool GUIRenameWindow::apply() {
    const std::u16string name = m_edit ? m_edit->getWideText() : std::u16string();
    // The whole name is compared: a longer name that begins with the current one is a new name.
    if (!name.empty() && name != m_currentName) {
        // A copy: the callback may set the window up again.
        const std::function<void(const std::string&)> callback = m_callback;
        if (callback) callback(utf16ToUtf8(name));
        return true;
    }
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize("Переименование"), localize("Введите новое название"), {}, false, true,
                       nullptr);
    return false;
}
