#pragma once
// The ship rename window: asks for a ship's name, to rename a ship of the dock ("renameShip") or
// to name a new ship before it is built ("startShipBuilding"), and shows the price. It checks the
// name and the money before sending; the server decides the rest. Its widgets live only while it
// is open; the calls made on it go to the window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUICustomRichTextView;
class GUIFrame;
class GUILabel;
class GUIRichTextEdit;
class GUIWidget;

class GUIShipRenameWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIShipRenameWindow();
    ~GUIShipRenameWindow() override;

    /// Builds the content and centres the window on the main screen.
    void onOpen() override;
    void onClose() override;
    /// "OK" sends (and closes once sent), "Отменить" closes.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Renames that ship of the dock: no template, then opens.
    void openForRename(const std::string& shipId);
    /// Names a new ship of that template: no ship, then opens.
    void openForNaming(int templateId);
    /// The ship template to build (0: renaming).
    void setTemplateId(int templateId) { m_templateId = templateId; }

    /// The caption, the name edit holding the ship's name (empty for a new ship), the price and
    /// the two buttons.
    void build();
    /// Checks the typed name (changed, not empty, at least 4 UTF-16 units) and the money, each
    /// refusal an alert; then sends the UTF-8 name. True when a command was sent.
    bool submit();

    /// Whether the player has the price: the template's price in its money type when a known
    /// template is to be built, otherwise the rename price in real money.
    bool canAfford() const;
    /// Detaches the input, removes the form and the buttons and drops every widget; the ship and
    /// template ids stay.
    void clear();

    const std::string& getShipId() const { return m_shipId; }
    const std::u16string& getInitialName() const { return m_initialName; }
    int getTemplateId() const { return m_templateId; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIFrame>& getForm() const { return m_form; }
    const std::shared_ptr<GUIFrame>& getButtonsRow() const { return m_buttonsRow; }
    const std::shared_ptr<GUICustomRichTextView>& getPriceText() const { return m_priceText; }
    const std::shared_ptr<GUIWidget>& getConfirmButton() const { return m_confirmButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }

protected:
    std::shared_ptr<GUILabel> m_nameCaption;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUICustomRichTextView> m_priceText;
    std::shared_ptr<GUIFrame> m_buttonsRow;
    std::shared_ptr<GUIWidget> m_confirmButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIFrame> m_form;

private:
    std::u16string m_initialName;
    std::string m_shipId;
    int m_templateId = 0;
};
