#pragma once
// The awards of a task as the task window shows them: experience, honour of two kinds, money,
// fixed items, items to choose from and a free text, with a bag icon telling whether they can be
// taken now and the value they would fetch when sold. And the event task's frame: the NPC shop
// items that can be bought for the event with the purchases left, and the time the event still
// runs. Built from the static tables and the user model; they send no command themselves.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Countdown.h"
#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUIItemCells;
class GUILabel;
class GUISeparator;
class GUISprite;

namespace TaskAwards {
/// The (item template id, count) pairs of an award item list "12,13:5,,0:4,14:": an entry
/// without ":" counts 1, empty parts read 0, empty entries and id 0 are dropped.
std::vector<std::pair<int, int>> parseAwardItems(const std::string& text);
/// A decimal integer as atoi reads it, except that a value out of the int range reads 0.
int parseBoundedInt(const std::string& text);
/// int(factor × norm), clamped to the int range before truncation.
int scaledAward(double factor, double norm);
/// The bag icon of the main award list.
const char* getBagIconPath(bool canTake, bool allAwards);
}  // namespace TaskAwards

class GUIAwardList : public GUIFrame {
public:
    static constexpr int kCellsEventId = -17;

    GUIAwardList(int width, std::string title);
    ~GUIAwardList() override;
    void init() override;

    virtual void clear();
    virtual void setTask(int taskId, bool additional, bool canTake, bool allAwards);
    void placeBagIcon();
    int getSellPrice() const;
    bool hasChoice() const { return static_cast<bool>(m_choiceCells); }
    int getChosenItemTplId() const { return m_chosenAward; }

    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const std::shared_ptr<GUIItemCells>& getChoiceCells() const { return m_choiceCells; }
    const std::shared_ptr<GUIItemCells>& getFixedCells() const { return m_fixedCells; }
    const std::shared_ptr<GUIFrame>& getItemsFrame() const { return m_itemsFrame; }
    const std::shared_ptr<GUICustomRichTextView>& getTextView() const { return m_textView; }
    const std::shared_ptr<GUISprite>& getBagIcon() const { return m_bagIcon; }
    int getHighlightIndex() const { return m_highlightIndex; }
    bool canTake() const { return m_canTake; }
    /// How many award cells one grid shows: as many big cells as the list's inner width holds
    /// beside `besides` pixels of the grid's row, at least one.
    int awardCellCapacity(int besides = 0) const;

private:
    std::string m_title;
    int m_chosenAward = 0;
    std::shared_ptr<GUISprite> m_bagIcon;
    std::shared_ptr<GUIFrame> m_itemsFrame;
    std::shared_ptr<GUICustomRichTextView> m_textView;
    std::shared_ptr<GUIItemCells> m_choiceCells;
    std::shared_ptr<GUIItemCells> m_fixedCells;
    int m_taskId = 0;
    bool m_additional = false;
    bool m_canTake = false;
    int m_highlightIndex = 0;
    float m_highlightTimer = 0.5f;
};

/// One buyable NPC shop item of an event task: its cell, the purchases left and the buy button.
class GUIEventTaskBuyItemFrame : public GUIFrame {
public:
    explicit GUIEventTaskBuyItemFrame(int npcItemId);
    ~GUIEventTaskBuyItemFrame() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<GUILabel>& getLimitLabel() const { return m_limitLabel; }
    int getNpcItemId() const { return m_npcItemId; }

private:
    std::shared_ptr<GUILabel> m_limitLabel;
    int m_npcItemId;
};

/// The event task's popup frame.
class GUIEventTaskFrame : public GUIFrame {
public:
    explicit GUIEventTaskFrame(int taskId);
    ~GUIEventTaskFrame() override;
    void init() override;
    void refresh();
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    const std::shared_ptr<GUIFrame>& getBuyBlock() const { return m_buyBlock; }
    const std::shared_ptr<GUILabel>& getStatusLabel() const { return m_statusLabel; }
    std::vector<std::shared_ptr<GUIEventTaskBuyItemFrame>> getBuyItems() const;

private:
    void showTimeLeft(int seconds);

    std::shared_ptr<GUIFrame> m_buyBlock;
    std::shared_ptr<GUIFrame> m_buyRow;
    std::shared_ptr<GUILabel> m_statusLabel;
    std::shared_ptr<GUISeparator> m_separator;
    Utils::Countdown m_countdown;
    int m_taskId;
};
