#pragma once
// The fighter list of one side of the fight screen: the virtualized rows of the side's fighters
// (the team-users provider picks, filters and orders them), the show-dead box whose state is kept
// as a user setting per side, and the alive and dead counts. Every change only marks the list
// dirty; the rows are rebuilt at most once a frame. Main thread only.

#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"

class GUILabel;
class GUIVirtualizedListPanel;
class TeamUsersProvider;

class GUIFightTeamUsers : public GUIFrame {
public:
    explicit GUIFightTeamUsers(const std::string& team) : m_team(team) {}
    ~GUIFightTeamUsers() override;

    static std::shared_ptr<GUIFightTeamUsers> create(const std::string& team);

    void update(float dt) override;
    void init() override;
    void setSize(int width, int height) override;
    using GUIWidget::setSize;

    /// The search text (bytes, case-sensitive).
    void setFilterText(const std::string& text);
    /// A fighter joined: the rows are rebuilt in the next frame.
    bool addUser(int persId);
    void invalidate();
    /// Empties the provider and the list at once.
    void clear();
    /// "Живых:%s/Мертвых:%s".
    void setCounts(int alive, int dead);
    /// Reads the side's stored show-dead flag.
    void loadShowDead();
    void onShowDeadToggled(bool on);

    bool isDirty() const { return m_dirty; }
    bool isShowDead() const { return m_showDead; }
    int getRebuildCount() const { return m_rebuilds; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<TeamUsersProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUILabel>& getCountsLabel() const { return m_countsLabel; }
    const std::shared_ptr<Gui::Default::CheckBox>& getShowDeadBox() const { return m_showDeadBox; }

private:
    void rebuild();

    std::string m_team;
    bool m_showDead = false;
    bool m_dirty = false;
    int m_rowHeight = 0;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<TeamUsersProvider> m_provider;
    std::shared_ptr<GUILabel> m_countsLabel;
    std::shared_ptr<Gui::Default::CheckBox> m_showDeadBox;
    int m_rebuilds = 0;
    bool m_sizing = false;
    int m_rowWidth = -1;
    int m_narrowWidth = -1;
};
