#pragma once
// The small window "presetWindow" that gives an equipment preset a new name: the name field and
// the "Переименовать" and "Отменить" buttons; the name goes out with the rename-only form of the
// preset save. It closes whenever the character window opens or closes. The window records its
// lifetime, openings, closings and set-ups in the main screen's window call recorder.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "modules/main_screen/hud/NameWindowLayout.h"

class GUIRichTextEdit;

class GUIPresetRenameWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIPresetRenameWindow();
    ~GUIPresetRenameWindow() override;

    /// Keeps the preset and its item place, then opens.
    void setup(int presetId, const std::string& place);
    /// Sends a changed, non-empty name (true when the user model took the command), or shows
    /// why it is refused (false).
    bool apply();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPresetId() const { return m_presetId; }
    const std::string& getPlace() const { return m_place; }
    const std::u16string& getOldTitle() const { return m_oldTitle; }
    const std::shared_ptr<GUIRichTextEdit>& getNameField() const { return m_form.field; }
    const std::shared_ptr<GUIWidget>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }

private:
    void build();
    void clear();

    MainScreen::NameWindow::Form m_form;
    std::shared_ptr<GUIWidget> m_renameButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::u16string m_oldTitle;
    int m_presetId = 0;
    std::string m_place;
};
