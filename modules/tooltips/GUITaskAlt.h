#pragma once
// The tooltip of a followed task ("task"): its title and its goals, one line each, coloured by
// state, with the counter of goals that count something. It stands to the right of the widget
// that asked for it and does not follow the pointer. Main thread only.

#include <memory>

#include "gui/tooltips/GUIBaseAlt.h"

class GUILabel;

class GUITaskAlt : public GUIBaseAlt {
public:
    explicit GUITaskAlt(const EventParams& params);

    /// Its left edge 8 px right of the anchor's right edge, centred on the anchor's middle.
    void placeAt(cocos2d::CCNode* anchor) override;

    /// The goals frame (empty for an unknown task); its labels are the goal lines.
    std::shared_ptr<GUIFrame> getGoals() const { return m_goals; }
    std::shared_ptr<GUILabel> getTitle() const { return m_title; }

private:
    std::shared_ptr<GUIFrame> m_goals;
    std::shared_ptr<GUILabel> m_title;
};
