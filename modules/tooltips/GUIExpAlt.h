#pragma once
// The tooltip of the top panel's ladders: "exp" (levels), "rank" (valour ranks) and "rank2"
// (heroism titles). A title line, a bar between the pictures of the current and the next step,
// and a line telling what is missing to the next step; it refreshes itself while shown when the
// player's values change on the bus. Follows the pointer. Main thread only.

#include <memory>
#include <string>

#include "gui/tooltips/GUIBaseAlt.h"

class GUILabel;
class GUILazySprite;
class GUIProgressBar;

class GUIExpAlt : public GUIBaseAlt {
public:
    /// Pictures of a step without its own "bigIcon".
    static constexpr const char* kRankQuestionMark = "static/data/gui/toppanel/questionPurple.png";
    static constexpr const char* kTitleQuestionMark = "static/data/gui/toppanel/questionOrange.png";

    explicit GUIExpAlt(const EventParams& params);
    ~GUIExpAlt() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// Fills the tooltip from the player's values and the ladder of its type.
    void refresh();
    /// The bar at current of maximum, with its caption; nothing for a maximum of 0 or less or a
    /// negative current value.
    void setProgress(int maximum, int current);

    std::shared_ptr<GUIProgressBar> getBar() const { return m_bar; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }
    std::shared_ptr<GUILazySprite> getLeftIcon() const { return m_leftIcon; }
    std::shared_ptr<GUILazySprite> getRightIcon() const { return m_rightIcon; }
    std::shared_ptr<GUILabel> getText() const { return m_text; }

private:
    void refreshExp();
    template <class Record>
    void refreshLadder(const Record* (*find)(int), int step, int points, const std::string& textFormat,
                       const std::string& questionMark);

    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILazySprite> m_leftIcon;
    std::shared_ptr<GUILazySprite> m_rightIcon;
    std::shared_ptr<GUILabel> m_text;
    std::string m_type;
};
