#pragma once
// One clan row of the clan list: emblem, title and level; member count; the leader line with an
// info button; the status cell (the application button or why there is none, or the clan's war).

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/ClanRecords.h"

class GUIChatUser;
class GUILabel;
class GUISpriteButton;
class TableRow;

/// The four column widths of the clan table for the row width: clan, members, leader, status.
std::vector<int> clanColumnWidths(int width, int infoButtonWidth);
/// The width of the info button's picture.
int clanInfoButtonWidth();

class ClanInfoFrame : public GUIFrame {
public:
    ClanInfoFrame(const ClanType& clan, int width, bool applied);
    ~ClanInfoFrame() override;

    /// Rebuilds the status cell.
    void updateStatus();
    /// 175: the reply to this row's application.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const ClanType& getClan() const { return m_clan; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUIChatUser>& getLeaderLine() const { return m_leader; }
    const std::shared_ptr<GUIFrame>& getStatusCell() const { return m_statusCell; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<GUIWidget>& getApplyButton() const { return m_applyButton; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }
    const std::shared_ptr<TableRow>& getRow() const { return m_row; }
    int getPendingApplySeq() const { return m_pendingApplySeq; }
    /// What the apply button does.
    void apply();

private:
    void openLeaderMenu(const std::shared_ptr<GUIWidget>& anchor);
    void openClanPage();

    ClanType m_clan;
    bool m_applied;
    bool m_own = false;
    int m_pendingApplySeq = 0;
    std::shared_ptr<TableRow> m_row;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIChatUser> m_leader;
    std::shared_ptr<GUIFrame> m_statusCell;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<GUIWidget> m_applyButton;
    std::shared_ptr<GUISpriteButton> m_infoButton;
};
