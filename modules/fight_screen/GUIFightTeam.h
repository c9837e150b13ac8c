#pragma once
// One side's column of the fight screen ("my" the player's side, "opp" the other): from top to
// bottom the side's target panel, a search row (a text field with a clear button) and the
// side's fighter list with its show-dead box and counts. Filled by the fight model's events: the
// fighters list (86) clears and refills it, a fight state (74) reloads the show-dead setting and
// the top inset, the fight's end (76) clears it. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIFightTeamUsers;
class GUIFightTopControls;
class GUIRichTextEdit;
class GUISpriteButton;

class GUIFightTeam : public GUIFrame {
public:
    /// The UI code of a text field whose text changed.
    static constexpr int kUiTextChanged = 335;

    GUIFightTeam(const std::string& team, int topInset, int bottomExtra, int height);
    ~GUIFightTeam() override;

    static std::shared_ptr<GUIFightTeam> create(const std::string& team, int topInset, int bottomExtra,
                                                int height);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void setSize(int width, int height) override;
    using GUIWidget::setSize;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void updateCounts();
    void clear();
    void fill();
    void onFightState();

    const std::string& getTeam() const { return m_team; }
    int getTeamId() const { return m_teamId; }
    int getBottomExtra() const { return m_bottomExtra; }
    const std::shared_ptr<GUIFightTeamUsers>& getUsers() const { return m_users; }
    const std::shared_ptr<GUIFightTopControls>& getTargetPanel() const { return m_targetPanel; }
    const std::shared_ptr<GUIRichTextEdit>& getSearchField() const { return m_searchField; }
    const std::shared_ptr<GUISpriteButton>& getClearButton() const { return m_clearButton; }

private:
    void fitUsers();

    std::string m_team;
    std::shared_ptr<GUIFightTeamUsers> m_users;
    std::shared_ptr<GUIFightTopControls> m_targetPanel;
    std::shared_ptr<GUIRichTextEdit> m_searchField;
    std::shared_ptr<GUISpriteButton> m_clearButton;
    int m_teamId = 0;
    int m_bottomExtra;
    int m_topInset;
    bool m_sizing = false;
};
