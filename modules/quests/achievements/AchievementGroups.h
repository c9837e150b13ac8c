#pragma once
// The achievements window's groups tree: a row per group (by "order", then id), opening into its
// subgroup rows; every row counts the player's received achievements. The rows follow the
// achievements selection (bus 378): the selected group opens, the selected subgroup is
// highlighted, and during a search rows without a match are hidden. A click posts 378. Main
// thread only.

#include <list>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class GUIAuctionButton;
class GUILabel;
class GUIListPanel;
class GUIProgressBar;
class GUISprite;

namespace Achievements {
/// Received and counted achievements of the list ("condAvailable" 0 not counted).
std::pair<int, int> countReceived(const std::list<PropertyBag>& achievements);
}  // namespace Achievements

class GUIAchievementSubgroupItem : public GUIFrame {
public:
    GUIAchievementSubgroupItem(int width, const PropertyBag& record);
    ~GUIAchievementSubgroupItem() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void updateProgress();
    /// The lowest row shows the end connector.
    void setEnd(bool end);

    int getSubgroupId() const;
    const std::shared_ptr<GUIAuctionButton>& getRowButton() const { return m_rowButton; }
    const std::shared_ptr<GUILabel>& getProgressLabel() const { return m_progressLabel; }
    const std::shared_ptr<GUISprite>& getDoneIcon() const { return m_doneIcon; }
    const std::shared_ptr<GUISprite>& getEndConnector() const { return m_endConnector; }
    const std::shared_ptr<GUISprite>& getConnector() const { return m_connector; }
    const std::list<PropertyBag>& getAchievements() const { return m_achievements; }

private:
    PropertyBag m_record;
    int m_width;
    std::shared_ptr<GUISprite> m_endConnector;
    std::shared_ptr<GUISprite> m_connector;
    std::shared_ptr<GUIAuctionButton> m_rowButton;
    std::shared_ptr<GUILabel> m_progressLabel;
    std::shared_ptr<GUISprite> m_doneIcon;
    std::list<PropertyBag> m_achievements;
    std::string m_filter;
};

class GUIAchievementsGroupItem : public GUIFrame {
public:
    GUIAchievementsGroupItem(int width, const PropertyBag& record);
    ~GUIAchievementsGroupItem() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The counts of the group and of its subgroup rows.
    void updateProgress();

    int getGroupId() const;
    bool isSelected() const { return m_selected; }
    const std::shared_ptr<GUIAuctionButton>& getHeadButton() const { return m_headButton; }
    const std::shared_ptr<GUIFrame>& getSubgroupsColumn() const { return m_subgroupsColumn; }
    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_progressBar; }
    const std::shared_ptr<GUILabel>& getCountLabel() const { return m_countLabel; }
    const std::list<PropertyBag>& getAchievements() const { return m_achievements; }
    /// The subgroup rows, top to bottom.
    std::list<std::shared_ptr<GUIAchievementSubgroupItem>> subgroupItems() const;

private:
    bool m_selected = false;
    PropertyBag m_record;
    int m_width;
    std::shared_ptr<GUIAuctionButton> m_headButton;
    std::shared_ptr<GUIFrame> m_subgroupsColumn;
    std::shared_ptr<GUIProgressBar> m_progressBar;
    std::shared_ptr<GUILabel> m_countLabel;
    std::list<PropertyBag> m_achievements;
    std::string m_filter;
};

class GUIAchievementsGroupsList : public GUIFrame {
public:
    GUIAchievementsGroupsList();
    ~GUIAchievementsGroupsList() override;
    /// The rows of the groups the player may see, sized to the list.
    void fillGroups();
    const std::shared_ptr<GUIListPanel>& getListPanel() const { return m_listPanel; }
    /// The group rows, top to bottom.
    std::list<std::shared_ptr<GUIAchievementsGroupItem>> groupItems() const;

private:
    std::shared_ptr<GUIListPanel> m_listPanel;
};
