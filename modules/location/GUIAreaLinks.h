#pragma once
// The location links bar: four category buttons ("Персонажи", "Корабли", "Переходы", "Объекты")
// that open the links panel above themselves, carry the follow marks, and grey the movement
// buttons for the area-change delay. Its calls from the main screen also go to the window call
// log. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class GUIAreaLinksButton;
class GUILinksPanel;
class Tileset;

class GUIAreaLinks : public MainScreen::RecordableFrame {
public:
    GUIAreaLinks();
    ~GUIAreaLinks() override;

    void init() override;

    /// Closes the panel and deselects the category buttons (the flag has no further effect).
    void closePanel(bool clearChoice);
    /// Whether the point (world coordinates) lies in the open panel.
    bool isInsidePanel(const cocos2d::CCPoint& point) const;
    /// Greys "Переходы" and "Корабли" for that many seconds.
    void setMoveCooldown(int seconds);
    /// A task or a task goal changed: the follow marks are found again.
    void onTaskChanged(int taskId);
    void onTaskGoalChanged(int goalId);

    /// Re-reads which categories have entries.
    void refresh();
    void showLocationLinks();
    void showNpcLinks();
    void showObjectLinks();
    void showShipLinks();
    /// Marks the category buttons from the panel's kind -> icon map.
    void applyFollowMarks(const std::map<std::string, std::string>& marks);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUILinksPanel>& getPanel() const { return m_panel; }
    const std::shared_ptr<GUIAreaLinksButton>& getNpcButton() const { return m_npcButton; }
    const std::shared_ptr<GUIAreaLinksButton>& getShipsButton() const { return m_shipsButton; }
    const std::shared_ptr<GUIAreaLinksButton>& getLocationsButton() const { return m_locationsButton; }
    const std::shared_ptr<GUIAreaLinksButton>& getObjectsButton() const { return m_objectsButton; }

private:
    void closeAndDeselect();
    void openCategory(const std::shared_ptr<GUIAreaLinksButton>& button, int anchorX,
                      const std::vector<std::string>& kinds);
    void closeQuestDialogs();
    void onLinkPressed(GUIWidget* sender);

    std::shared_ptr<GUILinksPanel> m_panel;
    std::shared_ptr<GUIAreaLinksButton> m_npcButton;
    std::shared_ptr<GUIAreaLinksButton> m_shipsButton;
    std::shared_ptr<GUIAreaLinksButton> m_locationsButton;
    std::shared_ptr<GUIAreaLinksButton> m_objectsButton;
    std::shared_ptr<Tileset> m_background;
};
