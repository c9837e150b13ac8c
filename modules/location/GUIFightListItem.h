#pragma once
// A row of the location's fight list: the fight's title and running time over its two teams
// (three members each, highest level on top), the fight's icon, a show-all button per team and
// the join or help buttons. Built from the fight record alone; the row source makes a fresh row
// whenever the list needs one. Main thread only.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

class BaseUser;
class GUILabel;

class GUIFightListItem : public GUIFrame {
public:
    // Fight record fields.
    static constexpr PropertyBag::Field kId = 0;
    static constexpr PropertyBag::Field kTitle = 1;
    static constexpr PropertyBag::Field kStarted = 4;
    static constexpr PropertyBag::Field kPvp = 5;
    static constexpr PropertyBag::Field kAssaultId = 9;
    static constexpr PropertyBag::Field kDeathmatch = 10;
    static constexpr PropertyBag::Field kEpic = 11;
    static constexpr PropertyBag::Field kClosed = 12;
    static constexpr PropertyBag::Field kIconId = 13;
    static constexpr PropertyBag::Field kPersList = 14;
    static constexpr PropertyBag::Field kFarmPointId = 15;

    GUIFightListItem(const PropertyBag& record, int width);
    ~GUIFightListItem() override;

    static std::shared_ptr<GUIFightListItem> create(const PropertyBag& record, int width) {
        auto row = std::make_shared<GUIFightListItem>(record, width);
        row->init();
        return row;
    }

    void update(float dt) override;
    void setSelected(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// true: the members of team 1; false: those of team 2.
    int countTeamMembers(bool firstTeam) const;
    /// The id of the first "assaults" record whose item the player lists for automatic use and
    /// holds in the bag; 0 when there is none.
    static int findAutoUseAssault();
    /// A participant's name: its nick, else its monster template's title, else empty.
    static std::string participantName(const PropertyBag& person);
    /// The member line record of a participant: monsters carry the name, level and "online" only.
    static BaseUser memberRecord(const PropertyBag& person, bool withInvis);

    const PropertyBag& getRecord() const { return m_record; }
    const std::shared_ptr<GUIFrame>& getBody() const { return m_body; }
    const std::shared_ptr<GUIFrame>& getFirstTeamColumn() const { return m_firstTeam; }
    const std::shared_ptr<GUIFrame>& getSecondTeamColumn() const { return m_secondTeam; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getTimeLabel() const { return m_timeLabel; }
    const std::shared_ptr<GUILabel>& getClosedLabel() const { return m_closedLabel; }
    const std::string& getIconPath() const { return m_iconPath; }
    const std::shared_ptr<GUIWidget>& getHelpButton(int team) const { return team == 1 ? m_help1 : m_help2; }
    const std::shared_ptr<GUIWidget>& getJoinButton() const { return m_join; }
    const std::shared_ptr<GUIWidget>& getShowAllButton(int team) const {
        return team == 1 ? m_showAll1 : m_showAll2;
    }
    bool hasAssault() const { return m_assault; }

private:
    struct ButtonPlan {
        bool help = false;
        bool show1 = true;
        bool show2 = true;
        bool assault = false;
    };

    void buildBody(int innerWidth);
    std::shared_ptr<GUIFrame> buildTeamColumn(int innerWidth, bool first);
    std::shared_ptr<GUIFrame> buildCentreColumn();
    void addMemberLines();
    void buildTitleBar(int innerWidth);
    std::string chooseIcon() const;
    /// False when the fight's farm point has none of its four records: the defaults stand.
    bool checkFarmPointFight(ButtonPlan& plan) const;
    std::string elapsedText() const;
    std::shared_ptr<GUIWidget> makeButton(const std::string& text);
    void requestHelp(int team);
    /// Sends "attack" and, when the command sender took it, asks the list window to close.
    void attackAndClose(int team, int assaultId);

    PropertyBag m_record;
    double m_countdown = 1.0;
    bool m_assault = false;
    std::string m_iconPath;
    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIFrame> m_firstTeam;
    std::shared_ptr<GUIFrame> m_secondTeam;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_timeLabel;
    std::shared_ptr<GUILabel> m_closedLabel;
    std::shared_ptr<GUIWidget> m_help1;
    std::shared_ptr<GUIWidget> m_help2;
    std::shared_ptr<GUIWidget> m_join;
    std::shared_ptr<GUIWidget> m_showAll1;
    std::shared_ptr<GUIWidget> m_showAll2;
};
