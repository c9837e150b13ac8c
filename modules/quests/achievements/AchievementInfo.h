#pragma once
// The right-hand page of the achievements window: the selected subgroup's or group's title, the
// received count over a bar, and the entries the selection or the search yields, received ones
// first; a gear opens a popup with two check boxes choosing which entries are listed. It follows
// the achievements selection (bus 378). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIListPanel.h"

class GUILabel;
class GUIProgressBar;
class GUISpriteButton;

/// The entries' list panel.
class GUIAchievementList : public GUIListPanel {
public:
    GUIAchievementList(int width, int height);
};

class GUIAchievementInfo : public GUIFrame {
public:
    GUIAchievementInfo();
    ~GUIAchievementInfo() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void clear();
    void build();
    /// Counts and lists the achievements of the selection or the search.
    void showAchievements();
    /// The records showAchievements lists, in order, with the counts (received, total).
    std::vector<PropertyBag> selectAchievements(int& received, int& total) const;

    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getCountLabel() const { return m_countLabel; }
    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_progressBar; }
    const std::shared_ptr<GUIAchievementList>& getList() const { return m_list; }
    const std::shared_ptr<GUISpriteButton>& getGearButton() const { return m_gearButton; }
    const std::shared_ptr<GUIFrame>& getFilterFrame() const { return m_filterFrame; }
    const std::shared_ptr<Gui::Default::CheckBox>& getReceivedBox() const { return m_receivedBox; }
    const std::shared_ptr<Gui::Default::CheckBox>& getNotReceivedBox() const { return m_notReceivedBox; }

private:
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_countLabel;
    std::shared_ptr<GUIProgressBar> m_progressBar;
    std::shared_ptr<GUIAchievementList> m_list;
    std::shared_ptr<GUISpriteButton> m_gearButton;
    std::shared_ptr<GUIFrame> m_filterFrame;
    std::shared_ptr<Gui::Default::CheckBox> m_receivedBox;
    std::shared_ptr<Gui::Default::CheckBox> m_notReceivedBox;
    int m_groupId = 0;
    int m_subgroupId = 0;
    std::string m_filter;
};
