#pragma once
// The main screen's dialog for entering a new name: an edit prefilled with the current name and
// the buttons "Переименовать" and "Отменить". Opened by module name ("renameWindow" with "name",
// "title" and "callback"); the callback receives the new name when it is not empty and differs
// from the current one. The window records its lifetime, openings, closings and set-ups in the
// main screen's window call recorder.

#include <functional>
#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "modules/main_screen/hud/NameWindowLayout.h"

class GUIFrameButton;
class GUILabel;
class GUIRichTextEdit;

class GUIRenameWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIRenameWindow();
    ~GUIRenameWindow() override;

    /// The current name (UTF-8), the title and the callback that receives the new name; then the
    /// window opens.
    void setup(const std::string& name, const std::string& title,
               std::function<void(const std::string&)> callback);
    /// Hands a new name to the callback (true), or shows why it is refused (false).
    bool apply();

    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::u16string& getCurrentName() const { return m_currentName; }
    const std::shared_ptr<GUIRichTextEdit>& getEdit() const { return m_form.field; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_form.caption; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_form.content; }
    const std::shared_ptr<GUIFrame>& getButtonsRow() const { return m_form.buttons; }
    const std::shared_ptr<GUIFrameButton>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUIFrameButton>& getCancelButton() const { return m_cancelButton; }

private:
    void build();
    void clear();

    std::function<void(const std::string&)> m_callback;
    MainScreen::NameWindow::Form m_form;
    std::shared_ptr<GUIFrameButton> m_renameButton;
    std::shared_ptr<GUIFrameButton> m_cancelButton;
    std::u16string m_currentName;
};
