#pragma once
// The quest journal (module "taskslog"): the player's current tasks by type, one tab per task
// type, each task a tile with its icon, title, level and, for a repeatable task not yet available
// again, a countdown; a tile's click opens the task window on the task. It only reads the user
// model and the static tables. Its opening, closing and the main screen's calls are written to
// the window call recorder as "GUIQuestsWindow". Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUICustomRichTextView;
class GUILabel;
class GUIListPanel;
class GUIMoneyLabel;
class GUIQuestIcon;
class GUITabPanel;
class TaskVO;

/// True when task a's template level is higher than task b's.
bool compareQuestTasks(const TaskVO& a, const TaskVO& b);

/// One task tile; clickable while the task is not finished.
class GUIQuestItem : public GUISpriteButton {
public:
    static constexpr const char* kBackImage = "static/data/gui/quests/questItemBack.png";
    static constexpr float kBackScale = 1.2f;

    explicit GUIQuestItem(int taskId);
    ~GUIQuestItem() override;
    void init() override;
    /// Counts the availability down.
    void update(float dt) override;

    int getTaskId() const { return m_taskId; }
    const std::shared_ptr<GUILabel>& getAvailabilityLabel() const { return m_availabilityLabel; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getLevelLabel() const { return m_levelLabel; }
    const std::shared_ptr<GUIQuestIcon>& getIcon() const { return m_icon; }

private:
    static std::string availabilityText(int remaining);

    int m_taskId = 0;
    int m_lastRemaining = 0;
    int m_availableAt = 0;
    std::string m_availabilityText;
    std::shared_ptr<GUILabel> m_availabilityLabel;
    std::shared_ptr<GUIQuestIcon> m_icon;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_levelLabel;
};

/// The journal's list of tiles, in rows spread over its width.
class GUIQuestsFrame : public GUIFrame {
public:
    static constexpr int kItemEventId = -55;
    static constexpr int kTileSpacing = 16;

    GUIQuestsFrame(int width, int height);
    ~GUIQuestsFrame() override;
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Remembers the scroll position and empties the list.
    virtual void clear();
    /// The listed tasks of the type, highest level first, or the type's empty text.
    void fill(int type);
    static bool isTaskListed(const TaskVO& task, int type);

    int getTilesPerRow() const { return m_tilesPerRow; }
    int getTileWidth() const { return m_tileWidth; }
    int getTileHeight() const { return m_tileHeight; }
    int getRememberedScroll() const { return m_rememberedScroll; }
    void setRememberedScroll(int position) { m_rememberedScroll = position; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUICustomRichTextView>& getEmptyText() const { return m_emptyText; }
    /// The tile of the task; empty when it is not listed.
    std::shared_ptr<GUIQuestItem> findTile(int taskId) const;

private:
    int m_initialWidth;
    int m_initialHeight;
    int m_tilesPerRow = 1;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_rememberedScroll = 0;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUICustomRichTextView> m_emptyText;
};

class GUIQuestsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    static constexpr int kTabsEventId = 255;

    GUIQuestsWindow();
    ~GUIQuestsWindow() override;
    void init() override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Bus events 119 and 120 while open: refills the list.
    void refresh();
    /// Refills the list of the selected type and sets the caption, when open or forced.
    void refresh(bool force);
    /// Bus event 121: refills an open journal (the journal keeps no selected task).
    void clearSelection();
    /// One tab per task type in id order; the first type is chosen while none is.
    void buildTypeTabs();

    int getSelectedType() const { return m_selectedType; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<GUIQuestsFrame>& getTaskList() const { return m_taskList; }
    const std::shared_ptr<GUIMoneyLabel>& getMoneyLabel() const { return m_moneyLabel; }

private:
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_captionBar;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIQuestsFrame> m_taskList;
    std::shared_ptr<GUIMoneyLabel> m_moneyLabel;
    int m_selectedType = 0;
};
