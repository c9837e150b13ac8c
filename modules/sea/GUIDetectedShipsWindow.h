#pragma once
// The ships in sight while sailing: one row per detected ship of the dock, with its picture, its
// kind, how full its hold is and a button that attacks it. The window follows the dock's map
// while open and closes itself once the map is empty.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIListPanel;
class GUIWidget;
class ShipDetectedVO;

/// One detected ship; its node tag is the ship's id.
class GUIDetectedShipUnit : public GUIFrame {
public:
    GUIDetectedShipUnit(const ShipDetectedVO& ship, int width);
    /// The attack button's click attacks the ship of the tag.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// "Мало", "Средне" or "Много" for a hold fill level.
    static std::string cargoText(int level);
    const std::shared_ptr<GUIWidget>& getAttackButton() const { return m_attackButton; }

private:
    std::shared_ptr<GUIWidget> m_attackButton;
};

class GUIDetectedShipsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIDetectedShipsWindow();
    ~GUIDetectedShipsWindow() override;

    void onOpen() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// Rebuilds the rows from the dock's map and fits the window's height.
    void refresh();

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    int getMaxListHeight() const { return m_maxListHeight; }

private:
    std::shared_ptr<GUIListPanel> m_list;
    int m_maxListHeight = 0;
};
