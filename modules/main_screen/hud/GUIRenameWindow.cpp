#include "modules/main_screen/hud/GUIRenameWindow.h"

#include <algorithm>
#include <list>

#include "base/PlatformFiles.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

constexpr std::uint32_t kAlignCentreTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;  // 0x11

}  // namespace

GUIRenameWindow::GUIRenameWindow() : LeastForm<GUIWindow2>("GUIRenameWindow", "renameWindow", 1, 0) {
    setSize(static_cast<int>(MainGUI::screenSize().width) / 3, getHeight());
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(12.f));
    setTitle(localize("Окно переименования"), 0);
    setHelpVisible(true);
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
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setPosition(static_cast<int>(screen.width) / 2, static_cast<int>(screen.height), kAlignCentreTop);
    LeastForm<GUIWindow2>::onOpen();
}

void GUIRenameWindow::onClose() {
    LeastForm<GUIWindow2>::onClose();
    clear();
}

void GUIRenameWindow::clear() {
    if (m_edit) m_edit->detachWithIME();
    setAutoHeight(false);
    if (m_content) removeChild(m_content, true);
    if (m_buttonsRow) removeChild(m_buttonsRow, true);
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

    m_content = GUIFrame::create(getInnerWidth(), 0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, S(12.f));
    m_content->setLayoutAlign(6);
    const int padding = S(16.f);
    m_content->setPadding(padding, padding, padding, padding);

    static const std::string labelFont = "static/data/font/normal_bold.fnt";
    m_label = GUILabel::create(localize("Введите название") + ":", labelFont, 0, 0, false);
    m_label->setColor(Gui::getNamedColor("title"));

    m_edit = GUIRichTextEdit::createNameField(m_content->getInnerWidth());
    m_edit->setWideText(m_currentName);

    // Each child goes below the previous one.
    m_content->addChild(m_label, 0.f, m_content->getChildCount());
    m_content->addChild(m_edit, 0.f, m_content->getChildCount());
    addChild(m_content, 0.f, getChildCount());

    m_buttonsRow = GUIFrame::create(getInnerWidth(), 0);
    m_buttonsRow->setAutoHeight(true);
    m_buttonsRow->setLayout(kLayoutHorizontal, S(8.f));
    m_buttonsRow->setPadding(0, S(16.f), 0, 0);
    m_renameButton = GUIFrameButton::createWithText(localize("Переименовать"), "Green");
    m_cancelButton = GUIFrameButton::createWithText(localize("Отменить"), "Red");
    m_renameButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    m_buttonsRow->addChild(m_renameButton);
    m_buttonsRow->addChild(m_cancelButton);
    addChild(m_buttonsRow, 0.f, getChildCount());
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
