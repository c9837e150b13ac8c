#include "modules/main_screen/hud/GUIRenameWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/hud/NameWindowLayout.h"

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
    m_form.clear(*this);
    m_renameButton.reset();
    m_cancelButton.reset();
}

void GUIRenameWindow::build() {
    clear();
    m_form.build(*this, localize("Введите название"), m_currentName);
    m_renameButton = GUIFrameButton::createWithText(localize("Переименовать"), "Green");
    m_cancelButton = GUIFrameButton::createWithText(localize("Отменить"), "Red");
    m_form.addButtons(*this, {m_renameButton, m_cancelButton});
}

void GUIRenameWindow::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                    const UiEventPoint& /*point*/) {
    MainScreen::NameWindow::handleClick(*this, sender, code, m_renameButton.get(), m_cancelButton.get(),
                                        [this] { return apply(); });
}

bool GUIRenameWindow::apply() {
    const std::u16string name = m_form.field ? m_form.field->getWideText() : std::u16string();
    // The whole name is compared: a longer name that begins with the current one is a new name.
    if (!name.empty() && name != m_currentName) {
        // A copy: the callback may set the window up again.
        const std::function<void(const std::string&)> callback = m_callback;
        if (callback) callback(utf16ToUtf8(name));
        return true;
    }
    MainScreen::NameWindow::showRefusal(localize("Переименование"), localize("Введите новое название"));
    return false;
}
