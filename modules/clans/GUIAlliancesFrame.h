#pragma once
// The alliances category of the diplomacy page: whether the clan is in an alliance, the allied
// clans' emblems and the leave button, and the invitation panel (the eligible clans of the same
// faction in a sideways table, the pending marks, the cooldown after the last entry and the
// server's answers to invitations).

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "records/ClanRecords.h"

class GUIClanEmblem;
class GUILabel;
namespace Gui::ScrollableTable {
class Widget;
}

/// "Вы уверены, что хотите пригласить выбранный клан в альянс?": "Да" sends the invitation.
void showAllianceInviteConfirmation(int clanId);
/// "Вы уверены, что хотите покинуть альянс?": "Выйти из альянса" sends the leave.
void showAllianceLeaveConfirmation();

/// A candidate clan's cell: its emblem; a click runs the callback with the cell.
class GUIAlliance : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    using Callback = std::function<void(std::shared_ptr<GUIAlliance>)>;
    GUIAlliance(const ClanType& clan, Callback onClick);
    ~GUIAlliance() override;
    /// Makes the cell and points its action at itself (held weakly).
    static std::shared_ptr<GUIAlliance> create(const ClanType& clan, Callback onClick);

    const std::shared_ptr<ClanType>& getClan() const { return m_clan; }
    bool isInvited() const { return m_invited; }
    void setInvited(bool on) { m_invited = on; }
    const std::shared_ptr<GUIClanEmblem>& getEmblem() const { return m_emblem; }

private:
    std::shared_ptr<ClanType> m_clan;
    bool m_invited = false;
    std::shared_ptr<GUIClanEmblem> m_emblem;
    Callback m_onClick;
};

/// A table row that builds its content only while it is visible and drops it when hidden.
class FrameWithDelayAddableWidgetOnSetIsVisible : public GUIFrame {
public:
    using Factory = std::function<std::shared_ptr<GUIWidget>()>;
    FrameWithDelayAddableWidgetOnSetIsVisible();
    ~FrameWithDelayAddableWidgetOnSetIsVisible() override;

    void setVisible(bool visible) override;
    void setFactory(Factory factory) { m_factory = std::move(factory); }
    bool isAdded() const { return m_added; }
    /// The built content; null while none.
    std::shared_ptr<GUIWidget> getContent() const;

private:
    Factory m_factory;
    bool m_added = false;
};

/// The invitation panel.
class GUIAllianceCells : public GUIFrame {
public:
    explicit GUIAllianceCells(int width);
    ~GUIAllianceCells() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    void refresh();
    void rebuildPendingIds();
    void showPage();
    void onAllianceSelected(const std::shared_ptr<GUIAlliance>& alliance,
                            const std::shared_ptr<GUIWidget>& row);
    void setInviteState(bool invited);

    const std::vector<std::shared_ptr<ClanType>>& getCandidates() const { return m_candidates; }
    const std::set<int>& getPendingIds() const { return m_pendingIds; }
    double getCountdown() const { return m_countdown; }
    const std::shared_ptr<Gui::Button::ClickableTilesetButton>& getInviteButton() const { return m_inviteButton; }
    const std::shared_ptr<GUILabel>& getSentLabel() const { return m_sentLabel; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<Gui::ScrollableTable::Widget>& getTable() const { return m_table; }

private:
    void rebuildCandidates(const EventParams& params);

    double m_cooldown = 0;
    double m_countdown = 0;
    double m_tick = 0;
    std::set<int> m_pendingIds;
    std::vector<std::shared_ptr<ClanType>> m_candidates;
    std::shared_ptr<Gui::Button::ClickableTilesetButton> m_inviteButton;
    std::shared_ptr<GUILabel> m_sentLabel;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<Gui::ScrollableTable::Widget> m_table;
};

class GUIAlliancesFrame : public GUIFrame {
public:
    explicit GUIAlliancesFrame(int width);
    ~GUIAlliancesFrame() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void refresh();

    const std::shared_ptr<GUIAllianceCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    const std::shared_ptr<GUIFrame>& getEmblems() const { return m_emblems; }
    const std::shared_ptr<Gui::Button::ClickableTilesetButton>& getLeaveButton() const { return m_leaveButton; }
    const std::shared_ptr<GUIFrame>& getLevelFrame() const { return m_levelFrame; }

private:
    std::shared_ptr<GUIAllianceCells> m_cells;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<GUIFrame> m_statusFrame;
    std::shared_ptr<GUIFrame> m_emblems;
    std::shared_ptr<Gui::Button::ClickableTilesetButton> m_leaveButton;
    std::shared_ptr<GUIFrame> m_levelFrame;
};
