/*
 * Declares a row widget and the block that lists such rows. A row keeps a queue id and a team id
 * beside its widgets, so code handed a row can tell which queue and team it stands for. The block
 * takes its queue id at construction and holds a team id of its own, which setJoined() receives
 * together with the joined flag.
 */
#pragma once
// The battleground block of a queue with teams: one row per team with its own join and leave
// buttons; joined, the level group line, the search or countdown line and every team's players.
// Main thread only.

#include <memory>
#include <string>

#include "modules/arena/GUIBgBlocks.h"

// A forward declaration is enough for the shared pointers below; code that calls the label
// returned by a getter has to include the label's own header.
class GUILabel;

// The constructor takes only the width: both ids stay 0 until setQueueId() and setTeamId() are
// called.
class GUIBgTeamItem : public GUIFrame {
public:
    explicit GUIBgTeamItem(int width);
    ~GUIBgTeamItem() override;

    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setJoined(bool joined);
    void setActionIcon(const std::string& name);
    void updateCount();

    // The two id setters only store the number and refresh nothing on screen.
    void setQueueId(int id) { m_queueId = id; }
    void setTeamId(int id) { m_teamId = id; }
    int getQueueId() const { return m_queueId; }
    int getTeamId() const { return m_teamId; }
    bool isJoined() const { return m_joined; }
    // The getters hand out shared pointers by value, so a caller that keeps one keeps the widget
    // alive after the row is gone.
    std::shared_ptr<GUIWidget> getJoinButton() const { return m_joinButton; }
    std::shared_ptr<GUIWidget> getLeaveButton() const { return m_leaveButton; }
    std::shared_ptr<GUILabel> getTitleLabel() const { return m_titleLabel; }
    std::shared_ptr<GUILabel> getCountLabel() const { return m_countLabel; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }

private:
    int m_teamId = 0;
    bool m_joined = false;
    int m_queueId = 0;
    std::shared_ptr<GUIWidget> m_joinButton;
    std::shared_ptr<GUIWidget> m_leaveButton;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_countLabel;
    std::shared_ptr<ActionPointer> m_pointer;
};

class GUIBgTeamBlock : public GUIBgBaseBlock {
public:
    GUIBgTeamBlock(int width, int queueId);
    ~GUIBgTeamBlock() override;

    void init() override;
    void update(float dt) override;

    void applyTarget() override;
    void setup() override;
    void setJoined(bool joined, int teamId) override;
    void reset() override;
    void refresh() override;
    void updateCountdown(bool force);

    void addTeam(int teamId);
    void setActionIcon(const std::string& name);

    int getTeamId() const { return m_teamId; }
    std::shared_ptr<GUIFrame> getTeamList() const { return m_teamList; }
    /// The rows in the order they were added.
    std::vector<std::shared_ptr<GUIBgTeamItem>> getRows() const;
    std::shared_ptr<GUICustomRichTextView> getStatusText() const { return m_statusText; }
    std::shared_ptr<GUICustomRichTextView> getGroupText() const { return m_groupText; }

private:
    // Takes a reference, so the row must exist before it is placed.
    void placeRow(GUIBgTeamItem& row);

    int m_teamId = 0;
    std::shared_ptr<GUIFrame> m_teamList;
    std::shared_ptr<GUICustomRichTextView> m_statusText;
    std::shared_ptr<GUICustomRichTextView> m_groupText;
};
