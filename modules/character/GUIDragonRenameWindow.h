#pragma once
// The small window "dragonRenameWindow" that names the player's dragon: the name field, the
// price line in reals and the "Переименовать" and "Отменить" buttons, or "Пополнить счет" (the
// bank) when the player cannot pay. The first naming is free; each later one costs the dragon
// settings' "renamePrice". It closes whenever the character window opens or closes. The window
// records its lifetime, openings and closings in the main screen's window call recorder.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"
#include "modules/main_screen/hud/NameWindowLayout.h"

class GUICustomRichTextView;
class GUIRichTextEdit;

class GUIDragonRenameWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The most UTF-16 units of a dragon's name, and the fewest.
    static constexpr int kMaxNameLength = 20;
    static constexpr int kMinNameLength = 3;

    GUIDragonRenameWindow();
    ~GUIDragonRenameWindow() override;

    /// The player's reals reach the rename price.
    static bool canAfford();
    /// Shows the dragon's name, the price line and the button that fits.
    void update();
    using GUIWindow2::update;
    /// Sends the typed name (true), or shows why it is refused (false).
    bool apply();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isFirstName() const { return m_firstName; }
    const std::u16string& getOldName() const { return m_oldName; }
    const std::shared_ptr<GUIRichTextEdit>& getNameField() const { return m_form.field; }
    const std::shared_ptr<GUICustomRichTextView>& getCostView() const { return m_costView; }
    const std::shared_ptr<GUIWidget>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIWidget>& getTopUpButton() const { return m_topUpButton; }

private:
    void build();
    void clear();

    MainScreen::NameWindow::Form m_form;
    std::shared_ptr<GUICustomRichTextView> m_costView;
    std::shared_ptr<GUIWidget> m_renameButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIWidget> m_topUpButton;
    std::u16string m_oldName;
    bool m_firstName = false;
};
