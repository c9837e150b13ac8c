#pragma once
// The achievement pieces other windows show: the cell of one achievement and the points counter.
// Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

struct Achievement;
class GUILabel;
class GUISimpleCell;

/// A cell on the big cell frame with the achievement's picture and the custom data {"icon",
/// "title"}; width and height 0 keep the frame's size. Empty for no record.
std::shared_ptr<GUISimpleCell> createAchievementCell(const Achievement* record, int width, int height);

/// The achievement points of a player: one label.
class GUIPointsCounter : public GUIFrame {
public:
    GUIPointsCounter();
    static std::shared_ptr<GUIPointsCounter> create();
    void setValue(int points);
    int getValue() const { return m_value; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }

private:
    int m_value = 0;
    std::shared_ptr<GUILabel> m_label;
};
