#pragma once
// The ship rename window: asks for a ship's name, to rename a ship of the dock or to name a new
// ship before it is built, and shows the price. Its widgets live only while it is open; the calls
// made on it go to the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

class GUICustomRichTextView;
class GUIFrame;
class GUILabel;
class GUIRichTextEdit;
class GUIWidget;

class GUIShipRenameWindow : public MainScreen::LeastForm<GUIWindow2> {
public:
    GUIShipRenameWindow();
    ~GUIShipRenameWindow() override;

    void onClose() override;

    /// The ship to rename; the name is emptied.
    void setShipId(const std::string& shipId) {
        m_shipId = shipId;
        m_name.clear();
        logCall("setShipId", shipId);
    }
    void setName(const std::string& name) {
        m_name = name;
        logCall("setName", name);
    }
    /// The ship template to build (0: renaming).
    void setTemplateId(int templateId) { m_templateId = templateId; }

    /// Whether the player has the price: the template's price in its money type when a known
    /// template is to be built, otherwise the rename price in real money.
    bool canAfford() const;
    /// Detaches the input, removes the form and the buttons and drops every widget; the ship and
    /// template ids stay.
    void clear();

    const std::string& getShipId() const { return m_shipId; }
    const std::string& getName() const { return m_name; }
    int getTemplateId() const { return m_templateId; }
    const std::shared_ptr<GUIRichTextEdit>& getNameEdit() const { return m_nameEdit; }
    const std::shared_ptr<GUIFrame>& getForm() const { return m_form; }
    const std::shared_ptr<GUIFrame>& getButtonsRow() const { return m_buttonsRow; }

protected:
    std::shared_ptr<GUILabel> m_nameCaption;
    std::shared_ptr<GUIRichTextEdit> m_nameEdit;
    std::shared_ptr<GUICustomRichTextView> m_priceText;
    std::shared_ptr<GUIFrame> m_buttonsRow;
    std::shared_ptr<GUIWidget> m_confirmButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIFrame> m_form;

private:
    std::string m_name;
    std::string m_shipId;
    int m_templateId = 0;
};
