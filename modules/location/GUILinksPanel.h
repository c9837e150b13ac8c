#pragma once
// The drop-down list of the links bar: one button per way out of the player's location (area
// links, the clan-hall entry, ships and ship invitations), filtered to one category's kinds, with
// the vigour gauge for walks and the follow marks of the travel target and the followed task.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class AreaLink;
class GUIAreaLinks;
class GUILabel;
class GUILinkButton;
class GUIListPanel;
class GUIProgressBar;

class GUILinksPanel : public GUIFrame {
public:
    explicit GUILinksPanel(GUIAreaLinks* owner);
    ~GUILinksPanel() override;

    void init() override;
    /// Rebuilds the list from the player's area-link map (link id -> quest status).
    void rebuild(const std::map<int, int>& userLinks);
    /// Shows only the buttons of those kinds, sizes the list and opens the panel.
    void showKinds(const std::vector<std::string>& kinds);
    /// Link buttons of that kind, hidden ones included.
    int countLinks(const std::string& kind) const;
    /// The vigour gauge; runs only while the gauge is shown.
    void updateStamina();

    void onTaskGoalChanged(int goalId);
    void onTaskChanged(int taskId);
    void updateFollowMarks(int taskId);
    void clearMarks();
    void markLink(int tag, const std::string& markName);

    void update(float dt) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;

    /// Kind -> icon path of the latest follow mark of that kind.
    const std::map<std::string, std::string>& getMarks() const { return m_marks; }
    int getFollowedTaskId() const { return m_followedTaskId; }
    int getHoveredLinkId() const { return m_hoveredLinkId; }
    void setHoveredLinkId(int linkId) { m_hoveredLinkId = linkId; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getStaminaFrame() const { return m_staminaFrame; }
    const std::shared_ptr<GUIProgressBar>& getStaminaBar() const { return m_staminaBar; }
    const std::shared_ptr<GUIProgressBar>& getPreviewBar() const { return m_previewBar; }
    const std::shared_ptr<GUILabel>& getWaitLabel() const { return m_waitLabel; }
    /// The link buttons in list order.
    std::vector<std::shared_ptr<GUILinkButton>> getButtons() const;

    /// The list order of two area links (group rank, "order", direction of "locIcon").
    static bool linkBefore(const AreaLink& a, const AreaLink& b);

private:
    std::shared_ptr<GUILinkButton> addButton(int tag, const std::string& kind, bool hover,
                                             const std::string& shipKey = std::string());

    GUIAreaLinks* m_owner;
    std::shared_ptr<GUIListPanel> m_list;
    std::map<std::string, std::string> m_marks;
    int m_followedTaskId = 0;
    int m_hoveredLinkId = 0;
    std::shared_ptr<GUIFrame> m_staminaFrame;
    std::shared_ptr<GUILabel> m_staminaLabel;
    std::shared_ptr<GUIProgressBar> m_staminaBar;
    std::shared_ptr<GUIProgressBar> m_previewBar;
    std::shared_ptr<GUILabel> m_waitLabel;
};
