#pragma once
// The clan window's members tab ("Состав"): the leader-vote panel above a sortable table of the
// clan's members (a header row, then one MemberInfoFrame per member). The page follows the clan
// events of the user model and sends the two vote commands.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/ItemsProvider.h"
#include "modules/clans/ClanPages.h"
#include "records/UserRecords.h"

class GUIFrameButton;
class GUILabel;
class GUIVirtualizedListPanel;

class ClanMembersProvider : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    enum SortMode { kByStatus = 0, kByName = 1, kByAuthority = 2, kByRank = 3 };

    explicit ClanMembersProvider(int width) : m_width(width) {}
    virtual ~ClanMembersProvider() = default;

    /// The members and the header.
    int getCount() override { return static_cast<int>(m_members.size()) + 1; }
    /// 0: the header row; 1 .. count - 1: a member line; else empty.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    void clear() override { m_members.clear(); }
    /// A stable sort by the sort mode, then the list is told.
    void sort();
    /// The rank of the first member of the nick, then sorted; nothing for an unknown nick.
    void setMemberRole(const std::string& nick, const std::string& roleId);
    void notify() { notifyChanged(1, {}); }

    /// Whether a sorts before b in the mode.
    static bool before(int mode, const BaseUser& a, const BaseUser& b);

    void setMembers(std::vector<BaseUser> members) { m_members = std::move(members); }
    std::vector<BaseUser>& members() { return m_members; }
    const std::vector<BaseUser>& members() const { return m_members; }
    BaseUser* findMember(const std::string& nick);
    void setSortMode(int mode) { m_sortMode = mode; }
    int getSortMode() const { return m_sortMode; }
    int getWidth() const { return m_width; }

private:
    int m_width;
    int m_sortMode = kByRank;
    std::vector<BaseUser> m_members;
};

class GUIMembersPage : public GUIClanPage {
public:
    GUIMembersPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                   GUIClanInfoWindow* window, const std::shared_ptr<GUIPropertySheet>& sheet);
    ~GUIMembersPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onPageShown() override;
    void onPageHidden() override;

    /// The provider refilled from the clan's members (only while the clan window is open).
    void refreshList();
    /// The vote panel for the clan's vote state and the player's standing.
    void rebuildVotePanel();

    const std::shared_ptr<ClanMembersProvider>& getProvider() const { return m_provider; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getVotePanel() const { return m_votePanel; }
    const std::shared_ptr<GUILabel>& getCandidateLabel() const { return m_candidateLabel; }
    const std::shared_ptr<GUILabel>& getCountdownLabel() const { return m_countdownLabel; }
    const std::shared_ptr<GUIFrameButton>& getCandidateButton() const { return m_candidateButton; }
    const std::shared_ptr<GUIWidget>& getVoteButton() const { return m_voteButton; }
    const std::shared_ptr<GUIWidget>& getStartButton() const { return m_startButton; }
    const std::shared_ptr<GUILabel>& getVotedLabel() const { return m_votedLabel; }
    double getVoteEndsIn() const { return m_voteEndsIn; }
    double getVoteAvailableIn() const { return m_voteAvailableIn; }
    int getVisibleRows() const { return m_visibleRows; }

private:
    void layoutList();

    GUIClanInfoWindow* m_window;
    std::shared_ptr<GUIFrame> m_votePanel;
    std::shared_ptr<GUILabel> m_candidateLabel;
    std::shared_ptr<GUILabel> m_countdownLabel;
    std::shared_ptr<GUILabel> m_votedLabel;
    std::shared_ptr<GUIFrameButton> m_candidateButton;
    std::shared_ptr<GUIWidget> m_voteButton;
    std::shared_ptr<GUIWidget> m_startButton;
    double m_voteEndsIn = -1.0;
    double m_voteAvailableIn = -1.0;
    std::shared_ptr<ClanMembersProvider> m_provider;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    int m_visibleRows = 0;
};
