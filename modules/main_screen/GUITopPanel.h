#pragma once
// The top bar of the HUD: it makes and shows the player's and the opponent's portrait panels and
// the battle button. Placeholder panel: it records the calls made on it in the window call log.

#include <memory>

#include "modules/main_screen/GUIBattleButton.h"
#include "modules/main_screen/LeastForm.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"

class GUITopPanel : public MainScreen::LeastPanel {
public:
    GUITopPanel() : LeastPanel("GUITopPanel", "GUITopPanel") {}

    void init() override {
        LeastPanel::init();
        m_persPanel = GUIPersPanel::create();
        m_oppPanel = std::make_shared<GUIOppPanel>();
        m_oppPanel->init();
        m_battleButton = std::make_shared<GUIBattleButton>();
        m_battleButton->init();
        addChild(m_persPanel);
        addChild(m_oppPanel);
        addChild(m_battleButton);
    }

    const std::shared_ptr<GUIPersPanel>& getPersPanel() const { return m_persPanel; }
    const std::shared_ptr<GUIOppPanel>& getOppPanel() const { return m_oppPanel; }
    const std::shared_ptr<GUIBattleButton>& getBattleButton() const { return m_battleButton; }

    /// The fight layout (true) or the world layout (false).
    void setFightMode(bool on) { logCall("setFightMode", arg(on)); }
    void setShipButtonsVisible(bool visible) { logCall("setShipButtonsVisible", arg(visible)); }
    /// Shows (true) or hides the sea-journey display.
    void setSeaJourneyShown(bool shown) { logCall("setSeaJourneyShown", arg(shown)); }
    /// Brings the battle button up to date; resetBattleButton returns it to its idle look.
    void refreshBattleButton() { logCall("refreshBattleButton"); }
    void resetBattleButton() { logCall("resetBattleButton"); }
    /// Refreshes the highlights of the open modules' buttons.
    void refreshHighlights() { logCall("refreshHighlights"); }
    /// The height of the buffs strip; 0 while it is hidden.
    int getBuffsHeight() const { return m_buffsHeight; }
    void setBuffsHeight(int height) { m_buffsHeight = height; }

private:
    std::shared_ptr<GUIPersPanel> m_persPanel;
    std::shared_ptr<GUIOppPanel> m_oppPanel;
    std::shared_ptr<GUIBattleButton> m_battleButton;
    int m_buffsHeight = 0;
};
