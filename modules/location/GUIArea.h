#pragma once
// A location screen (the main location or a sub-location) showing one area map, with the two
// decisions every location screen shares: what using an area link does (runAction) and what a
// click on a map object does (onMapObjectClick). Main thread only.

#include <memory>

#include "core/amf/Amf.h"
#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class AreaMap;
class MapObject;
class UserVO;

class GUIArea : public GUIFrame {
public:
    explicit GUIArea(std::shared_ptr<AreaMap> map);
    ~GUIArea() override;

    /// The map of the location's objects (may be empty).
    std::shared_ptr<AreaMap> getMap() const { return m_map; }

    /// Runs the link's action with the parameters ("ignoreConfirm", "ignoreActionDuration",
    /// "bot", "npc"). False only without the link, or when a click on a bot that is not an NPC
    /// reached the sending of the link; every other outcome is true.
    bool runAction(int linkId, const core::Amf& params);
    /// A click on a map object (alternate: another mouse button than the left one). A
    /// battleground slot opens the attack panel for the player it shows, or the location's fights
    /// for its fight, without running the link that holds it.
    void onMapObjectClick(const std::shared_ptr<MapObject>& object, bool alternate);
    /// A click on the map object of the area link (the tutorial pad); false when there is none.
    bool clickObjectById(int id);
    /// The map object of the area link at the main screen's coordinates; false when there is
    /// none (out is then unchanged).
    bool getObjectPositionById(int id, cocos2d::CCPoint& out);
    /// The objects of the map take the tint of the player's area again.
    void refreshObjects();
    /// Clears the pressed state of the map's objects.
    void resetObjectStates();
    /// The template id of the last task goal (tasks and goals in id order) that targets the link;
    /// 0 when none does. The sub-location window opens with it.
    static int goalTemplateForLink(const UserVO& user, int linkId);

private:
    std::shared_ptr<AreaMap> m_map;
};
