#pragma once
// One fighter in the team lists, the target panel and the observer card: the fighter's name line,
// a health bar, a mana bar and, for a fighter whose exact values the client knows, its health as
// text. A clickable line asks the server to make its fighter the target of its side, or to drop
// it when it already is. The line holds the fighter's id only and looks the fighter up in the
// fight when it needs it. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class FightUserVO;
class GUIChatUser;
class GUILabel;
class GUIProgressBar;

class GUITeamUser : public GUIFrame {
public:
    GUITeamUser(int persId, bool clickable, bool showHpText, bool framed, int height);
    ~GUITeamUser() override;

    static std::shared_ptr<GUITeamUser> create(int persId, bool clickable, bool showHpText, bool framed,
                                               int height);

    /// The name and level the line shows for the fighter (also what the list's search reads);
    /// the level is written when the pointer is given.
    static std::string displayName(const FightUserVO& fighter, int* level = nullptr);

    /// The row's width: the bars follow it and the line refreshes; the same width does nothing.
    void setRowWidth(int width);
    /// Visible unless the fighter is dead and dead fighters are not shown.
    void setShowDead(bool showDead);
    void refresh();
    void updateBars();
    void updateHighlight();
    void onTargetChanged(int persId);
    /// Asks for the fighter as its side's target (or drops it) while the fight runs.
    void selectTarget();

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getFighterId() const { return m_persId; }
    int getRowWidth() const { return m_rowWidth; }
    bool isClickable() const { return m_clickable; }
    bool getShowDead() const { return m_showDead; }
    int getRefreshCount() const { return m_refreshCount; }
    const std::shared_ptr<GUIProgressBar>& getHealthBar() const { return m_healthBar; }
    const std::shared_ptr<GUIProgressBar>& getManaBar() const { return m_manaBar; }
    const std::shared_ptr<GUILabel>& getHpText() const { return m_hpText; }
    const std::shared_ptr<GUIChatUser>& getNameLine() const { return m_nameLine; }
    const std::shared_ptr<GUIWidget>& getOverlay() const { return m_overlay; }

private:
    std::shared_ptr<FightUserVO> fighter() const;
    void setUser(const std::string& name, int level);

    bool m_clickable;
    int m_persId;
    int m_rowWidth = 0;
    std::shared_ptr<GUIProgressBar> m_healthBar;
    std::shared_ptr<GUIProgressBar> m_manaBar;
    std::shared_ptr<GUILabel> m_hpText;
    std::shared_ptr<GUIChatUser> m_nameLine;
    std::shared_ptr<GUIWidget> m_overlay;
    bool m_showDead = true;
    int m_refreshCount = 0;
};
