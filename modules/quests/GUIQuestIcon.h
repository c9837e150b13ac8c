#pragma once
// The round icon of one of the player's tasks, in the quest journal's tiles and the followed-task
// strip: the NPC's portrait inside a circle in the colour of the task's type, with a tick while
// the task can be finished, an exclamation sign while it is new, an eye while one of its goals is
// followed, and a countdown while it has an expiry ahead. The parts are engine children (not laid
// out). Its node tag is the task id. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIBatchSprite;
class GUILabel;
class GUILazySprite;
class GUISprite;
class TaskVO;

class GUIQuestIcon : public GUIFrame {
public:
    static constexpr const char* kImageFolder = "static/data/gui/quests/";
    static constexpr const char* kEyeImage = "static/data/gui/quests/eye3.png";

    /// Makes the parts; the icon has no size until a refresh finds the task.
    explicit GUIQuestIcon(int taskId);
    ~GUIQuestIcon() override;

    /// Stores the id, draws the icon and starts loading the NPC's portrait.
    void init() override;
    void update(float dt) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;

    /// Redraws the icon from the user's task; a task the player does not have changes nothing.
    virtual void refresh();
    /// The opacity of the circle and of every other part.
    virtual void setPartsOpacity(std::uint8_t opacity);

    /// The colour word of the task: "Gold", the type's "color" when the type exists, "Red" for an
    /// important tutorial task.
    static std::string colourWord(const TaskVO& task);
    /// "static/data/gui/quests/" + base + colour + ".png".
    static std::string imagePath(const std::string& base, const std::string& colour);

    int getTaskId() const { return m_taskId; }
    const std::shared_ptr<GUIBatchSprite>& getCircle() const { return m_circle; }
    const std::shared_ptr<GUILazySprite>& getPortrait() const { return m_portrait; }
    const std::shared_ptr<GUISprite>& getTick() const { return m_tick; }
    const std::shared_ptr<GUISprite>& getEye() const { return m_eye; }
    const std::shared_ptr<GUISprite>& getExclamation() const { return m_exclamation; }
    const std::shared_ptr<GUILabel>& getCountdown() const { return m_countdown; }
    /// The image names last set on the circle and on the shown marks.
    const std::string& getCircleImage() const { return m_circleImage; }
    const std::string& getTickImage() const { return m_tickImage; }
    const std::string& getEyeImage() const { return m_eyeImage; }
    const std::string& getExclamationImage() const { return m_exclamationImage; }

private:
    void applyTint();

    std::shared_ptr<GUIBatchSprite> m_circle;
    std::shared_ptr<GUILazySprite> m_portrait;
    std::shared_ptr<GUISprite> m_tick;
    std::shared_ptr<GUISprite> m_eye;
    std::shared_ptr<GUISprite> m_exclamation;
    std::shared_ptr<GUILabel> m_countdown;
    int m_lastRemaining = 0;
    int m_expireAt = 0;
    int m_taskId = 0;
    std::string m_countdownText;
    std::string m_circleImage;
    std::string m_tickImage;
    std::string m_eyeImage;
    std::string m_exclamationImage;
};
