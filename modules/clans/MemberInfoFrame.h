#pragma once
// One line of the clan roster: the member's online dot, name with an info icon, vote share,
// rank (a button opening the rank chooser when the player may change it) and the remove icon
// (leaving the clan on the player's own line). Built once from the member record.

#include <memory>
#include <string>
#include <vector>

#include "gui/GUIFrame.h"

class BaseUser;
class GUIChatUser;
class GUIFrameButton;
class GUILabel;
class GUISpriteButton;

class MemberInfoFrame : public GUIFrame {
public:
    MemberInfoFrame(const BaseUser& member, int width);
    ~MemberInfoFrame() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The five column widths (status, name, vote share, rank, remove) for the width and the info
    /// icon's width.
    static std::vector<int> columnWidths(int width, int infoIconWidth);
    /// The info icon's width on screen.
    static int infoIconWidth();

    const std::shared_ptr<GUIFrame>& getStatusCell() const { return m_statusCell; }
    const std::shared_ptr<GUIFrame>& getRemoveCell() const { return m_removeCell; }
    const std::shared_ptr<GUISpriteButton>& getInfoButton() const { return m_infoButton; }
    const std::shared_ptr<GUIChatUser>& getUserLine() const { return m_userLine; }
    const std::shared_ptr<GUILabel>& getVoteLabel() const { return m_voteLabel; }
    const std::shared_ptr<GUISpriteButton>& getRemoveButton() const { return m_removeButton; }
    const std::shared_ptr<GUIFrameButton>& getRankButton() const { return m_rankButton; }
    const std::shared_ptr<GUILabel>& getRankLabel() const { return m_rankLabel; }
    /// The confirmation of the remove icon.
    void confirmRemove();

private:
    std::shared_ptr<GUIFrame> m_statusCell;
    std::shared_ptr<GUISpriteButton> m_infoButton;
    std::shared_ptr<GUIChatUser> m_userLine;
    std::shared_ptr<GUILabel> m_voteLabel;
    std::shared_ptr<GUIFrame> m_removeCell;
    std::shared_ptr<GUISpriteButton> m_removeButton;
    std::shared_ptr<GUIFrameButton> m_rankButton;
    std::shared_ptr<GUILabel> m_rankLabel;
};
