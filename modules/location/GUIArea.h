#pragma once
// A location screen (the main location or a sub-location) showing one area map, with the two
// decisions every location screen shares: what using an area link does (runAction) and what a
// click on a map object does (onMapObjectClick). Main thread only.

#include <memory>

#include "core/amf/Amf.h"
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
    /// A click on a map object (alternate: another mouse button than the left one).
    void onMapObjectClick(const std::shared_ptr<MapObject>& object, bool alternate);
    /// The template id of the last task goal (tasks and goals in id order) that targets the link;
    /// 0 when none does. The sub-location window opens with it.
    static int goalTemplateForLink(const UserVO& user, int linkId);

private:
    std::shared_ptr<AreaMap> m_map;
};
