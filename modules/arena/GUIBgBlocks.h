#pragma once
// The battleground blocks: the lower part of the arena info panel through which the player joins
// and leaves the queue it shows. The base block, the plain (instance) block with its join and
// leave buttons, and the tileset button with a rich-text caption they use. A block never changes
// its joined view on a click: only setJoined does, after the server's queue events. Main thread
// only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class ActionPointer;
class GUICustomRichTextView;
class Tileset;
class UserQueue;
struct QueueTpl;

/// A tileset button with a rich-text caption: "Red" in the small gradient font and white, any
/// other style in the normal font and "title", centred; width 0 follows the caption.
class GUISignButton : public GUIFrame {
public:
    GUISignButton(const std::string& style, int width);
    ~GUISignButton() override;

    void init() override;
    void setPressed(bool on) override;

    /// The caption's markup.
    void setCaption(const std::string& markup);
    const std::string& getStyle() const { return m_style; }
    std::shared_ptr<GUICustomRichTextView> getCaption() const { return m_caption; }
    std::shared_ptr<Tileset> getBackground() const { return m_background; }

private:
    std::string m_style;
    int m_requestedWidth;
    std::shared_ptr<GUICustomRichTextView> m_caption;
    std::shared_ptr<Tileset> m_background;
};

class GUIBgBaseBlock : public GUIFrame {
public:
    GUIBgBaseBlock(int width, int queueId);
    ~GUIBgBaseBlock() override;

    virtual void applyTarget() = 0;
    virtual void setup() = 0;
    virtual void setJoined(bool joined, int teamId) = 0;
    virtual void reset() { m_queueId = 0; }
    virtual void refresh() = 0;

    /// The task-goal target the player is led to (copied from the info panel).
    void setTargetObject(const TargetObjectVO& target) { m_target = target; }
    const TargetObjectVO& getTargetObject() const { return m_target; }
    int getQueueId() const { return m_queueId; }
    bool isJoined() const { return m_joined; }

protected:
    /// The target names this queue.
    bool targetsQueue() const;
    const UserQueue* queue() const;
    /// The template of the queue's record; null without either.
    const QueueTpl* queueTemplate() const;
    /// The template forbids joining here ("notAvailableMobile").
    bool notAvailable() const;
    /// Shows or hides the pointer beside a join button.
    void pointAt(ActionPointer& pointer, bool on) const;
    /// The countdown to the queue's start in `status`, once its start is known, when the second
    /// changed or `force`.
    void showCountdown(GUICustomRichTextView& status, bool force);

    TargetObjectVO m_target;
    double m_lastSeconds = -1;  // the second the countdown shows
    bool m_joined = false;
    int m_queueId;
};

/// The shared texts of the blocks.
namespace BgBlockText {
/// "<b>{sys N, 0x4F321E}</b>"-style emphasis of a number.
std::string number(int value, int colour);
/// The level line: an instance queue's level, else the level group holding the player's level;
/// noGroup when none fits.
std::string levelLine(int queueId, const std::string& noGroup);
/// The players line of a queue (split by kind for a "kind" template).
std::string countLine(int queueId);
/// "Попытка старта через ..." in red from 10 s down, else in brown.
std::string countdownLine(int seconds);
}  // namespace BgBlockText

class GUIBgInstanceBlock : public GUIBgBaseBlock {
public:
    GUIBgInstanceBlock(int width, int queueId);
    ~GUIBgInstanceBlock() override;

    void init() override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void applyTarget() override;
    void setup() override;
    void setJoined(bool joined, int teamId) override;
    void reset() override;
    void refresh() override;
    void updateCountdown(bool force);

    std::shared_ptr<GUISignButton> getJoinButton() const { return m_joinButton; }
    std::shared_ptr<GUISignButton> getLeaveButton() const { return m_leaveButton; }
    std::shared_ptr<GUICustomRichTextView> getStatusText() const { return m_statusText; }
    std::shared_ptr<GUICustomRichTextView> getLevelText() const { return m_levelText; }
    std::shared_ptr<GUICustomRichTextView> getCountText() const { return m_countText; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    bool isInstance() const { return m_isInstance; }

private:
    std::shared_ptr<GUISignButton> m_joinButton;
    std::shared_ptr<GUISignButton> m_leaveButton;
    bool m_isInstance = false;
    std::shared_ptr<GUICustomRichTextView> m_statusText;
    std::shared_ptr<GUICustomRichTextView> m_levelText;
    std::shared_ptr<GUICustomRichTextView> m_countText;
    std::shared_ptr<ActionPointer> m_pointer;
};

/// A queue line of the blocks: a rich-text view of the width in the colour (32, 32, 0), hidden.
std::shared_ptr<GUICustomRichTextView> makeBgBlockLine(int width);
