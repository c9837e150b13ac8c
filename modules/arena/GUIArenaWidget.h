#pragma once
// One row of the arena's queue list: the queue's thumbnail and title, the search or countdown
// line, the players line, the tick of a joined queue, the task stars and the follow pointer.
// Everything shown is read from the player's queue record and the queue template. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUILabel;
class GUILazySprite;
class GUISprite;

/// A row of filled stars followed by empty ones; hidden while the total is 0.
class GUIArenaStarsWidget : public GUIFrame {
public:
    GUIArenaStarsWidget(std::string filledPath, std::string emptyPath);
    ~GUIArenaStarsWidget() override;

    void setStars(int filled, int total);
    int getFilled() const { return m_filled; }
    int getTotal() const { return m_total; }

private:
    std::string m_filledPath;
    std::string m_emptyPath;
    int m_filled = 0;
    int m_total = 0;
};

class GUIArenaWidget : public GUIFrame {
public:
    /// The tabs of the rows: battles, instances, dice.
    static constexpr int kTabBattles = 1;
    static constexpr int kTabInstances = 8;
    static constexpr int kTabDice = 16;

    GUIArenaWidget(int queueId, int width);
    ~GUIArenaWidget() override;

    void init() override;
    void update(float dt) override;
    void setSelected(bool on) override;

    void setQueue(int queueId);
    void setJoined(bool joined, int teamId);
    void updatePlayersText();
    void updatePointer();
    void updateCountdown();
    void updateStars();
    /// The follow icon's name ("" for none), then updatePointer.
    void setPointerName(const std::string& name);
    /// The players text of the row's queue for its joined team (the kind flag is kept).
    std::string getPlayersText();

    int getQueueId() const { return m_queueId; }
    bool isJoined() const { return m_joined; }
    int getTeamId() const { return m_teamId; }
    bool isKindMode() const { return m_kindMode; }
    int getTab() const { return m_tab; }
    const std::string& getImagePath() const { return m_imagePath; }
    std::shared_ptr<GUILazySprite> getImage() const { return m_image; }
    std::shared_ptr<GUIArenaStarsWidget> getStars() const { return m_stars; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }
    std::shared_ptr<GUILabel> getStatus() const { return m_status; }
    std::shared_ptr<GUILabel> getPlayers() const { return m_players; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    std::shared_ptr<GUISprite> getTick() const { return m_tick; }

private:
    int m_queueId;
    bool m_joined = false;
    int m_teamId = 0;
    bool m_kindMode = false;
    int m_tab = kTabBattles;
    int m_shownSeconds = -1;
    std::string m_pointerName;
    std::string m_imagePath;
    std::shared_ptr<GUILazySprite> m_image;
    std::shared_ptr<GUIArenaStarsWidget> m_stars;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILabel> m_status;
    std::shared_ptr<GUILabel> m_players;
    std::shared_ptr<ActionPointer> m_pointer;
    std::shared_ptr<GUISprite> m_tick;
};
