#pragma once
// The achievements window ("achievements"): on the left the search row (the field, "Сбросить"
// and the points counter) over the groups tree, on the right the info page of the selected
// group or subgroup, or the hint while nothing is selected. Group, subgroup and entry are chosen
// through the achievements selection (bus 378); the search fills the one result table the tree
// and the page read. A view only: it sends no command. Main thread only.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUIAchievementInfo;
class GUIAchievementsGroupsList;
class GUILabel;
class GUIPointsCounter;
class GUIRichTextEdit;
class GUISeparator;

class GUIAchievementsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIAchievementsWindow();
    ~GUIAchievementsWindow() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Builds the content; may run again.
    void init() override;
    void onOpen() override;
    void onClose() override;
    /// Enter in the search field searches.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Searches titles and descriptions for the text (upper-cased); an empty text ends the search.
    void setFilter(const std::string& text);
    /// The counts, the page's list and the points.
    void refresh();
    void showInfo(bool show);
    void updatePoints();
    /// The reset button's action.
    void resetFilter();

    const std::string& getFilter() const { return m_filter; }
    int getGroupId() const { return m_groupId; }
    int getSubgroupId() const { return m_subgroupId; }
    bool needsRefresh() const { return m_needsRefresh; }
    const std::shared_ptr<GUIAchievementsGroupsList>& getGroupsList() const { return m_groupsList; }
    const std::shared_ptr<GUIAchievementInfo>& getInfo() const { return m_info; }
    const std::shared_ptr<GUIPointsCounter>& getPointsCounter() const { return m_pointsCounter; }
    const std::shared_ptr<GUILabel>& getHint() const { return m_hint; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchEdit() const { return m_searchEdit; }
    const std::shared_ptr<GUIFrame>& getSearchRow() const { return m_searchRow; }
    const std::shared_ptr<GUIWidget>& getResetButton() const { return m_resetButton; }

private:
    std::shared_ptr<GUIFrame> m_leftColumn;
    std::shared_ptr<GUIFrame> m_searchRow;
    std::shared_ptr<GUIAchievementsGroupsList> m_groupsList;
    std::shared_ptr<GUIAchievementInfo> m_info;
    std::shared_ptr<GUIPointsCounter> m_pointsCounter;
    std::shared_ptr<GUISeparator> m_verticalSeparator;
    std::shared_ptr<GUISeparator> m_horizontalSeparator;
    std::shared_ptr<GUILabel> m_hint;
    std::shared_ptr<GUIRichTextEdit> m_searchEdit;
    std::shared_ptr<GUIWidget> m_resetButton;
    std::string m_filter;
    int m_groupId = 0;
    int m_subgroupId = 0;
    bool m_needsRefresh = true;
};
