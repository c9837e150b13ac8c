#pragma once
// The ammunition panel: the crew's orders that need a choice. The gunner picks the shell he
// fires at a part of the enemy ship, the captain the shell he recommends to his gunners or the
// defenders he recommends a shield to, and anyone buys real shells. Rebuilt at each opening in
// one of four modes; the shells come from the embedded selection pad.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUIAmmoSelectionPad;
class GUIFrameButton;
class GUIListPanel;

/// What the panel asks for: 0 buy shells, 1 the captain recommends a shell for a target part, 2
/// the captain recommends a shield on a part, 3 a crew member fires at a target part.
enum class GUIAmmoPanelMode : int { Buy = 0, RecommendShell = 1, RecommendShield = 2, Fire = 3 };

class GUIAmmoPanel : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIAmmoPanel();
    ~GUIAmmoPanel() override;

    /// Rebuilds the panel for the ship part and the mode, and opens.
    void setMode(int part, GUIAmmoPanelMode mode);
    /// Empties the panel and stops listening (mode and part back to 0).
    void reset();
    /// Enables or disables the action button from the selected shell (and the bag).
    void updateActionButton();
    /// Sends the action button's requests: the fire order, or one recommendation per checked
    /// teammate.
    void sendOrders();
    /// Opens the item card of the selected shell's store offer.
    void showStoreOffer();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getPart() const { return m_part; }
    GUIAmmoPanelMode getMode() const { return m_mode; }
    int getSelectedAmmo() const { return m_selectedAmmo; }
    const std::shared_ptr<GUIFrame>& getBody() const { return m_body; }
    const std::shared_ptr<GUIAmmoSelectionPad>& getPad() const { return m_pad; }
    const std::shared_ptr<GUIFrameButton>& getActionButton() const { return m_actionButton; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIListPanel>& getPlayersList() const { return m_playersList; }

private:
    void stopListening();
    void placeCentred();

    GUIAmmoPanelMode m_mode = GUIAmmoPanelMode::Buy;
    int m_part = 0;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIAmmoSelectionPad> m_pad;
    std::shared_ptr<GUIFrameButton> m_actionButton;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIListPanel> m_playersList;
    int m_selectedAmmo = -1;
};
